#pragma once

#include <cstdint>

// Where text stands across its box: labels, rich text and wrapped text.
enum eHorzTextAlignment : int32_t
{
    kHorzTextAlignmentLeft = 0,
    kHorzTextAlignmentCenter = 1,
    kHorzTextAlignmentRight = 2,
    kHorzTextAlignmentJustify = 3,
};

// Where text stands down its box.
enum eVertTextAlignment : int32_t
{
    kVertTextAlignmentTop = 0,
    kVertTextAlignmentMiddle = 1,
    kVertTextAlignmentBottom = 2,
};
