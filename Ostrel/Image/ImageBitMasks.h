#pragma once

// Masks of the pixel positions inside a byte of a 1-bit image (position 0 is
// the leftmost pixel, bit 7) and of a 4-bit image (position 0 is the high
// nibble). Every operation on packed pixels addresses them through these.
inline constexpr unsigned char g1BitMask[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
inline constexpr unsigned char g1BitInverseMask[8] = {0x7F, 0xBF, 0xDF, 0xEF,
                                                      0xF7, 0xFB, 0xFD, 0xFE};
inline constexpr unsigned char g4BitMask[2] = {0xF0, 0x0F};
inline constexpr unsigned char g4BitInverseMask[2] = {0x0F, 0xF0};
