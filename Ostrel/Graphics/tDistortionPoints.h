#pragma once

#include <cstdint>

// Offsets that move the four corners of a drawn bitmap, in pixels. Each word
// holds a signed x offset in its low 16 bits and a signed y offset in its high
// 16 bits.
class tDistortionPoints
{
public:
    enum eCorner
    {
        kTopLeft = 0,
        kTopRight = 1,
        kBottomLeft = 2,
        kBottomRight = 3,
    };

    tDistortionPoints() = default;
    tDistortionPoints(const tDistortionPoints&) = default;
    tDistortionPoints& operator=(const tDistortionPoints&) = default;
    virtual ~tDistortionPoints() = default;

    static uint32_t mPack(int dx, int dy)
    {
        return uint32_t(uint16_t(int16_t(dx))) | uint32_t(uint16_t(int16_t(dy))) << 16;
    }
    void mSet(eCorner corner, int dx, int dy) { fPoints[corner] = mPack(dx, dy); }
    int mGetX(eCorner corner) const { return int16_t(uint16_t(fPoints[corner] & 0xFFFF)); }
    int mGetY(eCorner corner) const { return int16_t(uint16_t(fPoints[corner] >> 16)); }

    uint32_t fPoints[4] = {};
};
