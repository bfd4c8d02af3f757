/*
 * Checks tColor's byte order and how an unset colour differs from a set zero. Also covers alpha
 * writes on unset colours, hex round trips, 16-bit and premultiplied forms, floats, brightness and
 * the predefined table. ExpectComponents and XML read a colour back through mGetRGBAInt8us and
 * mGetXMLString.
 */
#include "GraphicsUtil/tColor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

void ExpectComponents(const tColor& c, int r, int g, int b, int a)
{
    unsigned char cr, cg, cb, ca;
    c.mGetRGBAInt8us(cr, cg, cb, ca);
    EXPECT_EQ(cr, r);
    EXPECT_EQ(cg, g);
    EXPECT_EQ(cb, b);
    EXPECT_EQ(ca, a);
}

std::string XML(const tColor& c)
{
    tString s;
    c.mGetXMLString(s);
    return s.mCharStr();
}

TEST(tColor, PacksRedLowAndAlphaHigh)
{
    // Red lands in the low byte: 0x28 is alpha 40, 0x1E blue 30, 0x14 green 20 and 0x0A red 10.
    // The ARGB form swaps red and blue to give 0x280A141E.
    tColor c(10, 20, 30, 40);
    EXPECT_EQ(c.mGet32BitColor(false), 0x281E140Au);
    EXPECT_EQ(c.mGet32BitColorARGB(false), 0x280A141Eu);
    EXPECT_EQ(c.mGet32BitColorARGB(true), 0xFF0A141Eu);
    EXPECT_EQ(c.mGet32BitColor(true), 0xFF1E140Au);
    EXPECT_EQ(XML(c), "#280A141E");
    ExpectComponents(c, 10, 20, 30, 40);
    EXPECT_EQ(tColor(0x281E140Au), c);
}

// An unset colour is not transparent and differs from a set zero. Even so, the opaque getters
// still OR in 0xFF000000.
TEST(tColor, UnsetDiffersFromSetZero)
{
    tColor unset;
    EXPECT_FALSE(unset.mIsSet());
    EXPECT_NE(unset, tColor(0u));
    EXPECT_FALSE(unset.mColorIsTransparent());
    EXPECT_TRUE(tColor(0u).mColorIsTransparent());
    EXPECT_EQ(unset.mGetAlpha(), 0);
    EXPECT_EQ(unset.mGet32BitColor(true), 0xFF000000u);
    EXPECT_EQ(unset.mGet32BitColorARGB(true), 0xFF000000u);
    EXPECT_EQ(unset.mGet32BitColorARGB(false), 0u);
    EXPECT_EQ(unset.mGet16BitColor(true), 0);
    EXPECT_EQ(XML(unset), "#00000000");
}

TEST(tColor, SetAlphaKeepsTheTag)
{
    tColor c;
    // The alpha byte goes into fValue but the tag stays unset. So mGetAlpha sees 0x80 while
    // mGet32BitColor reads 0. The changed fValue also makes it unequal to a default colour.
    c.mSetAlpha(0x80);
    EXPECT_FALSE(c.mIsSet());
    EXPECT_EQ(c.mGetAlpha(), 0x80);
    EXPECT_NE(c, tColor());
    // Still reads as unset in every other form.
    EXPECT_EQ(c.mGet32BitColor(false), 0u);

    tColor red(255, 0, 0, 255);
    red.mSetAlpha(7);
    ExpectComponents(red, 255, 0, 0, 7);
}

TEST(tColor, XMLStringRoundTrip)
{
    for (const char* text : {"#80FF0000", "80FF0000"})
    {
        tColor c;
        // The leading "#" is optional.
        c.mSetToXMLString(tString(text));
        EXPECT_TRUE(c.mIsSet()) << text;
        ExpectComponents(c, 255, 0, 0, 128);
        EXPECT_EQ(XML(c), "#80FF0000");
    }
    tColor lower;
    // Lower-case digits parse too: alpha ff, red 10, green 20, blue 30.
    lower.mSetToXMLString(tString("#ff102030"));
    ExpectComponents(lower, 0x10, 0x20, 0x30, 0xFF);
}

TEST(tColor, SixteenBitForms)
{
    tColor c;
    // The low bits of each channel are lost, so full 16-bit white comes back as 248, 252, 248
    // rather than 255.
    c.mSetTo16BitColor(0xFFFF, true);
    ExpectComponents(c, 248, 252, 248, 0);
    EXPECT_TRUE(c.mIsSet());
    c.mSetTo16BitColor(0x7FFF, false);
    ExpectComponents(c, 248, 248, 248, 0);
    c.mSetTo16BitColor(0x001F, false);
    ExpectComponents(c, 0, 0, 248, 0);

    struct
    {
        unsigned char r, g, b;
        unsigned short v565, v555;
    } const cases[] = {
        {255, 255, 255, 0xFFFF, 0x7FFF}, {255, 0, 0, 0xF800, 0x7C00}, {0, 255, 0, 0x07E0, 0x03E0},
        {0, 0, 255, 0x001F, 0x001F},     {8, 4, 8, 0x0821, 0x0401},
    };
    for (const auto& k : cases)
    {
        tColor x(k.r, k.g, k.b, 255);
        EXPECT_EQ(x.mGet16BitColor(true), k.v565) << int(k.r) << "," << int(k.g);
        EXPECT_EQ(x.mGet16BitColor(false), k.v555) << int(k.r) << "," << int(k.g);
        // Without alpha, or with force16, the GARB form equals the 555 value.
        EXPECT_EQ(x.mGetGARBColor(false, false), k.v555);
        EXPECT_EQ(x.mGetGARBColor(true, true), k.v555);
    }
}

TEST(tColor, GARBWithAlpha)
{
    tColor c(255, 128, 64, 255);
    const uint32_t v = c.mGetGARBColor(true, false);
    EXPECT_EQ(v >> 31, 1u);
    // 255 * 255 >> 11 is 31, 128 * 255 >> 11 is 15, 64 * 255 >> 11 is 7, and 255 >> 3 is 31.
    EXPECT_EQ((v >> 10) & 0x1F, (255u * 255) >> 11);
    EXPECT_EQ((v >> 21) & 0x1F, (128u * 255) >> 11);
    EXPECT_EQ(v & 0x1F, (64u * 255) >> 11);
    EXPECT_EQ((v >> 15) & 0x1F, 255u >> 3);
    // Half transparent: premultiplied channels.
    EXPECT_EQ((tColor(255, 0, 0, 128).mGetGARBColor(true, false) >> 10) & 0x1F, (255u * 128) >> 11);
}

TEST(tColor, FloatsAndBrightness)
{
    float r, g, b, a;
    // 51 / 255 is 0.2 and 102 / 255 is 0.4.
    tColor(255, 0, 51, 102).mGetRGBAFloats(r, g, b, a);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(g, 0.0f);
    EXPECT_FLOAT_EQ(b, 0.2f);
    EXPECT_FLOAT_EQ(a, 0.4f);
    EXPECT_NEAR(tColor(255, 255, 255, 255).mGetBrightness(), 1.0, 1e-9);
    EXPECT_EQ(tColor(0, 0, 0, 255).mGetBrightness(), 0.0);
    // Pure green contributes only its 0.691 weight before the square root.
    EXPECT_NEAR(tColor(0, 255, 0, 255).mGetBrightness(), std::sqrt(0.691), 1e-6);
}

TEST(tColor, SwapRedBlue)
{
    EXPECT_EQ(tColor::mSwapRedBlue(0xAABBCCDDu), 0xAADDCCBBu);
    EXPECT_EQ(tColor::mSwapRedBlue(tColor::mSwapRedBlue(0x12345678u)), 0x12345678u);
}

TEST(tColor, PredefinedColorsStartUnset)
{
    // This holds only while nothing in the test process has yet called mSetupPredefinedColors.
    EXPECT_FALSE(tColor::mGetPredefinedColor(tColor::kRed).mIsSet());
    tColor::mSetupPredefinedColors();
    ExpectComponents(tColor::mGetPredefinedColor(tColor::kBlack), 0, 0, 0, 255);
    ExpectComponents(tColor::mGetPredefinedColor(tColor::kBlue), 0, 0, 255, 255);
    ExpectComponents(tColor::mGetPredefinedColor(tColor::kRed), 255, 0, 0, 255);
    ExpectComponents(tColor::mGetPredefinedColor(tColor::kCyan), 0, 255, 255, 255);
    ExpectComponents(tColor::mGetPredefinedColor(tColor::kGrey), 127, 127, 127, 255);
}

} // namespace
