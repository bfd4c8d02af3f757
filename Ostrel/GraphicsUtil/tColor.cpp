/*
 * Keeps a colour in 0xAABBGGRR order with a set tag. It converts to and from 16-bit, hex text,
 * floats, ARGB and a premultiplied alpha form. Every reader goes through mReadValue, so an unset
 * colour reads as zero. The static predefined table stays unset until mSetupPredefinedColors fills
 * it.
 */
#include "GraphicsUtil/tColor.h"

#include <cmath>
#include <cstdio>

// These are default-constructed, so every entry is unset until mSetupPredefinedColors runs.
tColor tColor::fPredefinedColors[kNumPredefinedColors];

void tColor::mSetTo32BitColor(uint32_t value)
{
    fValue = value;
    // Every setter that goes through here marks the colour as set, even for value 0.
    fSet = kSetTag;
}

void tColor::mSetRGBInt8us(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    mSetTo32BitColor(mPack(r, g, b, a));
}

void tColor::mSetAlpha(unsigned char a)
{
    // Leaves fSet untouched.
    fValue = (fValue & 0x00FFFFFFu) | uint32_t(a) << 24;
}

void tColor::mSetTo16BitColor(unsigned short value, bool is565)
{
    // Five-bit channels are scaled by 8 and six-bit green by 4, so 0xFFFF in 565 gives 248, 252,
    // 248. Alpha is always 0.
    const unsigned red = ((value >> (is565 ? 11 : 10)) & 0x1F) * 8;
    const unsigned green = is565 ? ((value >> 5) & 0x3F) * 4 : ((value >> 5) & 0x1F) * 8;
    const unsigned blue = (value & 0x1F) * 8;
    mSetRGBInt8us(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                  static_cast<unsigned char>(blue), 0);
}

void tColor::mSetToXMLString(const tString& text)
{
    tString digits(text);
    if (!digits.mIsEmpty() && digits.mGetCharAt(0) == '#')
        digits.mBeginStrAt(1);
    // The hex is read as ARGB and swapped to the stored order: "#80FF0000" becomes 0x800000FF,
    // which is red 255 with alpha 0x80.
    const auto argb = static_cast<uint32_t>(digits.mGetInt64sHex());
    mSetTo32BitColor(mSwapRedBlue(argb));
}

uint32_t tColor::mGet32BitColor(bool opaque) const
{
    return mReadValue() | (opaque ? 0xFF000000u : 0u);
}

uint32_t tColor::mGet32BitColorARGB(bool opaque) const
{
    return mSwapRedBlue(mReadValue()) | (opaque ? 0xFF000000u : 0u);
}

void tColor::mGetRGBAInt8us(unsigned char& r, unsigned char& g, unsigned char& b,
                            unsigned char& a) const
{
    const uint32_t v = mReadValue();
    r = static_cast<unsigned char>(v);
    g = static_cast<unsigned char>(v >> 8);
    b = static_cast<unsigned char>(v >> 16);
    a = static_cast<unsigned char>(v >> 24);
}

void tColor::mGetRGBInt8us(unsigned char& r, unsigned char& g, unsigned char& b) const
{
    unsigned char a;
    mGetRGBAInt8us(r, g, b, a);
}

void tColor::mGetRGBAFloats(float& r, float& g, float& b, float& a) const
{
    unsigned char r8, g8, b8, a8;
    mGetRGBAInt8us(r8, g8, b8, a8);
    r = r8 / 255.0f;
    g = g8 / 255.0f;
    b = b8 / 255.0f;
    a = a8 / 255.0f;
}

void tColor::mGetRGBFloats(float& r, float& g, float& b) const
{
    float a;
    mGetRGBAFloats(r, g, b, a);
}

unsigned short tColor::mGet16BitColor(bool is565) const
{
    if (!mIsSet())
        return 0;
    unsigned char r, g, b;
    mGetRGBInt8us(r, g, b);
    // Keeps the top 5 bits of each channel (6 for 565 green): (8, 4, 8) gives 0x0821 in 565 and
    // 0x0401 in 555.
    if (is565)
        return static_cast<unsigned short>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    return static_cast<unsigned short>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}

uint32_t tColor::mGetGARBColor(bool withAlpha, bool force16) const
{
    // Without alpha, or when forced, the result is the 555 form.
    if (!withAlpha || force16)
        return mGet16BitColor(false);
    unsigned char r, g, b, a;
    mGetRGBAInt8us(r, g, b, a);
    // Bit 31 marks the alpha form. Each channel is multiplied by alpha and shifted right 11 to 5
    // bits, so red 255 at alpha 128 gives 32640 >> 11 = 15. Alpha keeps its top 5 bits at bit 15.
    return 0x80000000u | ((uint32_t(r) * a) >> 11) << 10 | ((uint32_t(g) * a) >> 11) << 21 |
           ((uint32_t(b) * a) >> 11) | uint32_t(a >> 3) << 15;
}

double tColor::mGetBrightness() const
{
    float r, g, b;
    mGetRGBFloats(r, g, b);
    // The weights add up to 1, so white gives 1.0 and black gives 0.0.
    return std::sqrt(0.241 * r * r + 0.691 * g * g + 0.068 * b * b);
}

void tColor::mGetXMLString(tString& out) const
{
    char text[16];
    // Eight upper-case hex digits in ARGB order, with alpha as stored.
    std::snprintf(text, sizeof(text), "#%.8X", unsigned(mGet32BitColorARGB(false)));
    out = text;
}

uint32_t tColor::mSwapRedBlue(uint32_t value)
{
    // Exchanges bytes 0 and 2 only, so applying it twice restores the value.
    return (value & 0xFF00FF00u) | (value & 0xFFu) << 16 | (value >> 16 & 0xFFu);
}

const tColor& tColor::mGetPredefinedColor(ePredefinedColor which)
{
    // which must be below kNumPredefinedColors.
    return fPredefinedColors[which];
}

void tColor::mSetupPredefinedColors()
{
    // Listed in enum order and in the stored byte order, with blue in byte 2.
    static const uint32_t kValues[kNumPredefinedColors] = {
        0xFF000000u, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u, 0xFFFFFF00u, 0xFF7F7F7Fu,
    };
    for (int i = 0; i < kNumPredefinedColors; ++i)
        fPredefinedColors[i].mSetTo32BitColor(kValues[i]);
}
