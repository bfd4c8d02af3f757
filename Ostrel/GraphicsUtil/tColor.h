#pragma once

#include "StringsAndText/tString.h"

#include <cstdint>

// A colour with alpha, packed 0xAABBGGRR (red in the low byte), and a tag that
// says whether it was set at all. An unset colour reads as all components 0 but
// differs from a set colour of value 0.
class tColor
{
public:
    enum ePredefinedColor
    {
        kBlack = 0,
        kWhite,
        kBlue,
        kRed,
        kGreen,
        kCyan,
        kGrey,
        kNumPredefinedColors
    };

    tColor() = default;
    tColor(const tColor& other) = default;
    explicit tColor(uint32_t value) : fValue(value), fSet(kSetTag) {}
    tColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
        : fValue(mPack(r, g, b, a)), fSet(kSetTag)
    {
    }
    virtual ~tColor() = default;

    tColor& operator=(const tColor& other) = default;
    bool operator==(const tColor& other) const
    {
        return fSet == other.fSet && fValue == other.fValue;
    }
    bool operator!=(const tColor& other) const { return !(*this == other); }

    bool mIsSet() const { return fSet == kSetTag; }

    void mSetTo32BitColor(uint32_t value);
    void mSetRGBInt8us(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
    // Only the alpha byte; an unset colour stays unset.
    void mSetAlpha(unsigned char a);
    void mSetTo16BitColor(unsigned short value, bool is565);
    // "#AARRGGBB" or "AARRGGBB" (hexadecimal, read leniently).
    void mSetToXMLString(const tString& text);

    uint32_t mGet32BitColor(bool opaque) const;
    // 0xAARRGGBB, the form of text and image buffers.
    uint32_t mGet32BitColorARGB(bool opaque) const;
    void mGetRGBAInt8us(unsigned char& r, unsigned char& g, unsigned char& b,
                        unsigned char& a) const;
    void mGetRGBInt8us(unsigned char& r, unsigned char& g, unsigned char& b) const;
    void mGetRGBAFloats(float& r, float& g, float& b, float& a) const;
    void mGetRGBFloats(float& r, float& g, float& b) const;
    unsigned char mGetAlpha() const { return static_cast<unsigned char>(fValue >> 24); }
    // Only a set colour with alpha 0 is transparent.
    bool mColorIsTransparent() const { return mIsSet() && mGetAlpha() == 0; }
    unsigned short mGet16BitColor(bool is565) const;
    uint32_t mGetGARBColor(bool withAlpha, bool force16) const;
    double mGetBrightness() const;
    void mGetXMLString(tString& out) const;

    static uint32_t mSwapRedBlue(uint32_t value);
    static const tColor& mGetPredefinedColor(ePredefinedColor which);
    static void mSetupPredefinedColors();

    static tColor fPredefinedColors[kNumPredefinedColors];

private:
    static constexpr int32_t kSetTag = 4;

    static uint32_t mPack(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
    {
        return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
    }
    // The value as it reads: 0 while unset, whatever the alpha byte holds.
    uint32_t mReadValue() const { return mIsSet() ? fValue : 0; }

    uint32_t fValue = 0;
    int32_t fSet = 0;
};
