#pragma once

// How a page is laid out in two-page view.
enum ePageFormatType : int
{
    kPageFormatNormal = 0,     // paired with its neighbour
    kPageFormatSingle = 1,     // never paired
    kPageFormatSpreadHalf = 2, // half of a ready-made two-page spread
};
