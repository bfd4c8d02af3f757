#pragma once

// The smallest pictures the splash tests show.

#include <vector>

// A 2 x 1 picture as a 24-bit BMP file: red, then blue.
inline std::vector<unsigned char> gTwoPixelBMP()
{
    std::vector<unsigned char> bmp = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0,
                                      0,   40,  0,  0, 0, 2, 0, 0, 0, 1, 0,  0, 0,
                                      1,   0,   24, 0, 0, 0, 0, 0, 8, 0, 0,  0};
    bmp.resize(54, 0);
    for (unsigned char b : {0, 0, 255, 255, 0, 0, 0, 0})
        bmp.push_back(b);
    return bmp;
}
