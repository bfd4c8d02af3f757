/*
 * Holds the default font values and tFont's construction, assignment and comparison. A
 * default-built tFont copies each global as it stands at that moment, so later changes to the
 * globals reach only fonts made afterwards.
 */
#include "UserInterface/Core/tFont.h"

tString kDefaultFontName("Times New Roman");
uint32_t kDefaultFontStyle = 0;
double kDefaultFontSize = 12.0;
tColor kDefaultFontColor(0, 0, 0, 255);
tColor kDefaultFontShadowColor(0, 0, 0, 255);
tString kDefaultFontStyleName("");
eCase kDefaultFontCase = kCaseNormal;
tFraction kDefaultFontTracking(0, 1);
tFraction kDefaultFontLineSpacing(1, 1);

namespace
{

bool EqualStrings(const tString& a, const tString& b)
{
    // The length check keeps apart strings that differ only after an embedded NUL, since the
    // string comparison stops there.
    return a.mStrLen() == b.mStrLen() && tString::mStrCmp(a, b) == 0;
}

bool EqualFractions(const tFraction& a, const tFraction& b)
{
    // Equality through mCompare, so the by-value rule holds for tracking and line spacing.
    return a.mCompare([](long long x, long long y) { return x == y; }, b);
}

} // namespace

// Each member starts from the global of the same kind, read at this moment.
tFont::tFont()
    : fFamilyName(kDefaultFontName), fStyleBits(kDefaultFontStyle), fSize(kDefaultFontSize),
      fColor(kDefaultFontColor), fShadowColor(kDefaultFontShadowColor),
      fStyleName(kDefaultFontStyleName), fCase(kDefaultFontCase), fTracking(kDefaultFontTracking),
      fLineSpacing(kDefaultFontLineSpacing)
{
}

tFont::tFont(const tString& familyName, double size, const tColor& color, uint32_t styleBits,
             const tColor& shadowColor, const tString& styleName, eCase letterCase,
             const tFraction& tracking, const tFraction& lineSpacing)
    : fFamilyName(familyName), fStyleBits(styleBits), fSize(size), fColor(color),
      fShadowColor(shadowColor), fStyleName(styleName), fCase(letterCase), fTracking(tracking),
      fLineSpacing(lineSpacing)
{
}

tFont& tFont::operator=(const tFont& other)
{
    if (this == &other)
        return *this;
    fFamilyName = other.fFamilyName;
    fStyleBits = other.fStyleBits;
    fSize = other.fSize;
    fColor = other.fColor;
    fShadowColor = other.fShadowColor;
    fStyleName = other.fStyleName;
    fCase = other.fCase;
    fTracking = other.fTracking;
    fLineSpacing = other.fLineSpacing;
    return *this;
}

bool tFont::operator==(const tFont& other) const
{
    // Sizes compare as doubles, so a NaN size never equals itself; style bits and colours must
    // match exactly.
    return EqualStrings(fFamilyName, other.fFamilyName) && fSize == other.fSize &&
           fStyleBits == other.fStyleBits && fColor == other.fColor &&
           fShadowColor == other.fShadowColor && EqualStrings(fStyleName, other.fStyleName) &&
           fCase == other.fCase && EqualFractions(fTracking, other.fTracking) &&
           EqualFractions(fLineSpacing, other.fLineSpacing);
}
