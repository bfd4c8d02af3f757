#pragma once

// A box in bitmap pixels, edges exclusive on the right and at the bottom.
struct tTextRect
{
    long fLeft = 0;
    long fTop = 0;
    long fRight = 0;
    long fBottom = 0;
};
