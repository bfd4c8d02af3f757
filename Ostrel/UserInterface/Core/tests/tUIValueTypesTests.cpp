/*
 * Checks construction order of the plain UI value types, two enum values, and tFont's defaults,
 * equality and copying. tUIRect keeps negative positions but turns sizes below one into zero, so
 * widths of -5 and heights of -1 become 0. tUIThickness takes one value for all four sides, or two
 * values as left/right then top/bottom, or four in left, top, right, bottom order. tFont reads
 * kDefaultFontName when constructed, so changing that setting changes later defaults.
 */
#include "UserInterface/Core/UIEnums.h"
#include "UserInterface/Core/tFont.h"
#include "UserInterface/Core/tUIPoint.h"
#include "UserInterface/Core/tUIRect.h"
#include "UserInterface/Core/tUISize.h"
#include "UserInterface/Core/tUIThickness.h"

#include <gtest/gtest.h>

namespace
{

TEST(tUIRect, PositionAndSizeWithSizesBelowOneAsZero)
{
    const tUIRect empty;
    EXPECT_EQ(empty.fLeft, 0);
    EXPECT_EQ(empty.fHeight, 0);

    tUIRect r(-3, 4, 10, 20);
    EXPECT_EQ(r.fLeft, -3);
    EXPECT_EQ(r.fTop, 4);
    EXPECT_EQ(r.fWidth, 10);
    EXPECT_EQ(r.fHeight, 20);

    r.mSetSize(-5, 10);
    EXPECT_EQ(r.fWidth, 0);
    EXPECT_EQ(r.fHeight, 10);
    EXPECT_EQ(tUIRect(1, 2, 0, -1).fHeight, 0);

    const tUIRect copy(r);
    EXPECT_EQ(copy.fLeft, -3);
    EXPECT_EQ(copy.fHeight, 10);
}

TEST(tUIValueTypes, ConstructorArgumentOrder)
{
    EXPECT_EQ(tUIPoint().fX, 0);
    EXPECT_EQ(tUIPoint(7).fY, 7);
    EXPECT_EQ(tUIPoint(1, 2).fY, 2);
    EXPECT_EQ(tUISize().fWidth, 0);
    EXPECT_EQ(tUISize(3, 4).fHeight, 4);

    const tUIThickness one(5);
    // One value fills all four sides: 5 × 4 = 20.
    EXPECT_EQ(one.fLeft + one.fTop + one.fRight + one.fBottom, 20u);
    const tUIThickness two(4, 2);
    EXPECT_EQ(two.fLeft, 4u);
    EXPECT_EQ(two.fTop, 2u);
    EXPECT_EQ(two.fRight, 4u);
    EXPECT_EQ(two.fBottom, 2u);
    const tUIThickness four(1, 2, 3, 4);
    EXPECT_EQ(four.fLeft, 1u);
    EXPECT_EQ(four.fTop, 2u);
    EXPECT_EQ(four.fRight, 3u);
    EXPECT_EQ(four.fBottom, 4u);

    // Pins the numeric values of two enum constants.
    EXPECT_EQ(kFilterModeAnisotropic, 2);
    EXPECT_EQ(kCaseLower, 2);
}

TEST(tFont, Defaults)
{
    const tFont font;
    EXPECT_STREQ(font.fFamilyName.mCharStr(), "Times New Roman");
    EXPECT_EQ(font.fSize, 12.0);
    EXPECT_EQ(font.fStyleBits, 0u);
    EXPECT_EQ(font.fColor, tColor(0, 0, 0, 255));
    EXPECT_EQ(font.fShadowColor, tColor(0, 0, 0, 255));
    EXPECT_TRUE(font.fStyleName.mIsEmpty());
    EXPECT_EQ(font.fCase, kCaseNormal);
    EXPECT_EQ(font.fTracking.mGetNumerator(), 0);
    EXPECT_EQ(font.fLineSpacing.mGetNumerator(), 1);
    EXPECT_EQ(font.fLineSpacing.mGetDenominator(), 1);
}

// Fractions compare by value, so 0/2 equals the default tracking 0/1 while 1/2 does not. Each
// remaining field is then changed alone to show it takes part in equality. Assigning the changed
// font back over a default one shows assignment copies that field.
TEST(tFont, EqualityComparesFractionsByValue)
{
    const tFont standard;
    const tFont built(tString("Times New Roman"), 12.0, tColor(0, 0, 0, 255), 0,
                      tColor(0, 0, 0, 255), tString(""), kCaseNormal, tFraction(0, 1),
                      tFraction(1, 1));
    EXPECT_EQ(standard, built);

    tFont f = standard;
    f.fTracking = tFraction(0, 2);
    EXPECT_EQ(f, standard);
    f.fTracking = tFraction(1, 2);
    EXPECT_NE(f, standard);

    struct
    {
        const char* what;
        void (*change)(tFont&);
    } const changes[] = {
        {"family", [](tFont& x) { x.fFamilyName = tString("Arial"); }},
        {"size", [](tFont& x) { x.fSize = 12.5; }},
        {"style bits", [](tFont& x) { x.fStyleBits = tFont::kBold; }},
        {"colour", [](tFont& x) { x.fColor = tColor(1, 0, 0, 255); }},
        {"shadow colour", [](tFont& x) { x.fShadowColor = tColor(); }},
        {"style name", [](tFont& x) { x.fStyleName = tString("Bold"); }},
        {"case", [](tFont& x) { x.fCase = kCaseUpper; }},
        {"line spacing", [](tFont& x) { x.fLineSpacing = tFraction(3, 2); }},
    };
    for (const auto& c : changes)
    {
        tFont changed = standard;
        c.change(changed);
        EXPECT_NE(changed, standard) << c.what;
        tFont back;
        back = changed;
        EXPECT_EQ(back, changed) << c.what;
    }
}

TEST(tFont, DefaultsFollowTheSettingsInForce)
{
    const tString saved = kDefaultFontName;
    // kDefaultFontName is a mutable global read by the tFont constructor. It is restored
    // afterwards so later tests see the original default.
    kDefaultFontName = tString("Arial");
    EXPECT_STREQ(tFont().fFamilyName.mCharStr(), "Arial");
    kDefaultFontName = saved;
}

} // namespace
