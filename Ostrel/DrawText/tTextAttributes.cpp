/*
 * Holds the process-wide defaults for new attribute sets, the two equality helpers, and the
 * tTextAttributes members that build, copy, compare and edit the look of one run. The per-flag
 * setters route through mSwitch or mSwitchExclusive into the virtual mSetFlag and mClearFlag.
 * mTextAttributeFlags and mClearNonTextAttributes bypass that path and write fFlags directly. The
 * colour getters fall back to values derived from fColor when no selection colour was set.
 */
#include "DrawText/tTextAttributes.h"

#include "UserInterface/Core/tFont.h"

// The default constructor reads these statics every time it runs. Changing them affects only
// attribute sets built afterwards.
tString tTextAttributes::fDefaultFontToUse("Arial");
tString tTextAttributes::fDefaultStyleToUse("");
unsigned long tTextAttributes::fDefaultFontSizeToUse = 14;

// The lengths must match before the character comparison runs, and both tests must pass for the
// strings to count as equal.
bool gSameText(const tString& a, const tString& b)
{
    return a.mStrLen() == b.mStrLen() && tString::mStrCmp(a, b) == 0;
}

// Hands tFraction::mCompare an exact equality test on its long long operands.
bool gSameFraction(const tFraction& a, const tFraction& b)
{
    return a.mCompare([](long long x, long long y) { return x == y; }, b);
}

// The unsigned default size is converted to the double that fPointSize stores.
tTextAttributes::tTextAttributes()
    : fFontName(fDefaultFontToUse), fStyle(fDefaultStyleToUse),
      fPointSize(double(fDefaultFontSizeToUse))
{
}

// Weight, selection colours and link keep their member defaults, because tFont supplies none of
// them.
tTextAttributes::tTextAttributes(const tFont& font)
    : fFontName(font.fFamilyName), fStyle(font.fStyleName), fPointSize(font.fSize),
      fColor(font.fColor.mGet32BitColorARGB(false)),
      fShadowColor(font.fShadowColor.mGet32BitColorARGB(false)), fCase(font.fCase),
      fTracking(font.fTracking), fLineSpacing(font.fLineSpacing)
{
    // Each table row maps one tFont style bit to a text flag. Font bits missing from the table are
    // dropped. fFlags starts at zero from its initializer, so only mapped bits end up set, and
    // they are written directly rather than through mSetFlag.
    static const struct
    {
        uint32_t fontBit;
        uint32_t textBit;
    } kStyleMap[] = {
        {tFont::kBold, kTextBold},
        {tFont::kItalic, kTextItalic},
        {tFont::kShadow, kTextShadow},
        {tFont::kStruckOut, kTextStruckOut},
        {tFont::kUnderlined, kTextUnderline},
    };
    for (const auto& m : kStyleMap)
        if (font.fStyleBits & m.fontBit)
            fFlags |= m.textBit;
}

// Copies each of the thirteen data members. The early return skips the field copies when an object
// is assigned to itself.
tTextAttributes& tTextAttributes::operator=(const tTextAttributes& other)
{
    if (this == &other)
        return *this;
    fFontName = other.fFontName;
    fStyle = other.fStyle;
    fFlags = other.fFlags;
    fWeight = other.fWeight;
    fPointSize = other.fPointSize;
    fColor = other.fColor;
    fShadowColor = other.fShadowColor;
    fSelectedColor = other.fSelectedColor;
    fSelectedBackgroundColor = other.fSelectedBackgroundColor;
    fCase = other.fCase;
    fTracking = other.fTracking;
    fLineSpacing = other.fLineSpacing;
    fLink = other.fLink;
    return *this;
}

// Cheap integer and double tests come first, so && can stop before the fraction and string
// comparisons. Point size is compared with exact double equality.
bool tTextAttributes::operator==(const tTextAttributes& other) const
{
    return fFlags == other.fFlags && fWeight == other.fWeight && fPointSize == other.fPointSize &&
           fColor == other.fColor && fSelectedColor == other.fSelectedColor &&
           fSelectedBackgroundColor == other.fSelectedBackgroundColor &&
           fShadowColor == other.fShadowColor && fCase == other.fCase && fLink == other.fLink &&
           gSameFraction(fTracking, other.fTracking) &&
           gSameFraction(fLineSpacing, other.fLineSpacing) &&
           gSameText(fFontName, other.fFontName) && gSameText(fStyle, other.fStyle);
}

void tTextAttributes::mFontName(const tString& name)
{
    fFontName = name;
}

void tTextAttributes::mFontName(const char* name)
{
    fFontName.mSetString(name, -1, kStringEncodingChar);
}

void tTextAttributes::mStyle(const tString& name)
{
    fStyle = name;
}

void tTextAttributes::mStyle(const char* name)
{
    fStyle.mSetString(name, -1, kStringEncodingChar);
}

void tTextAttributes::mSetFlag(eTextAttributeFlags bits)
{
    fFlags |= bits;
}

void tTextAttributes::mClearFlag(eTextAttributeFlags bits)
{
    fFlags &= ~uint32_t(bits);
}

// This replaces every bit at once without calling mSetFlag or mClearFlag.
void tTextAttributes::mTextAttributeFlags(unsigned long flags)
{
    fFlags = uint32_t(flags);
}

void tTextAttributes::mSwitch(uint32_t bit, bool on)
{
    if (on)
        mSetFlag(eTextAttributeFlags(bit));
    else
        mClearFlag(eTextAttributeFlags(bit));
}

// Turning a kind on first clears all three run-kind bits, while turning it off clears only the
// named bit. For example, a field made a soft line break goes from 0x100000 to 0 and then to
// 0x400000.
void tTextAttributes::mSwitchExclusive(uint32_t bit, bool on)
{
    if (on)
        mClearFlag(eTextAttributeFlags(kExclusiveRunKinds));
    mSwitch(bit, on);
}

void tTextAttributes::mBold(bool on)
{
    mSwitch(kTextBold, on);
}

void tTextAttributes::mItalic(bool on)
{
    mSwitch(kTextItalic, on);
}

void tTextAttributes::mShadow(bool on)
{
    mSwitch(kTextShadow, on);
}

void tTextAttributes::mStruckOut(bool on)
{
    mSwitch(kTextStruckOut, on);
}

void tTextAttributes::mUnderline(bool on)
{
    mSwitch(kTextUnderline, on);
}

void tTextAttributes::mDisableKerning(bool on)
{
    mSwitch(kTextDisableKerning, on);
}

// The sense is inverted, so turning kerning on clears kTextDisableKerning. mCanBeWordWrapped and
// mCanBeModified invert their flags the same way.
void tTextAttributes::mUseKerning(bool on)
{
    mSwitch(kTextDisableKerning, !on);
}

void tTextAttributes::mHasSelectedColor(bool on)
{
    mSwitch(kTextHasSelectedColor, on);
}

void tTextAttributes::mHasSelectedBackgroundColor(bool on)
{
    mSwitch(kTextHasSelectedBackgroundColor, on);
}

void tTextAttributes::mNeverWordWrap(bool on)
{
    mSwitch(kTextNeverWordWrap, on);
}

void tTextAttributes::mCanBeWordWrapped(bool on)
{
    mSwitch(kTextNeverWordWrap, !on);
}

void tTextAttributes::mNeverModify(bool on)
{
    mSwitch(kTextNeverModify, on);
}

void tTextAttributes::mCanBeModified(bool on)
{
    mSwitch(kTextNeverModify, !on);
}

void tTextAttributes::mField(bool on)
{
    mSwitchExclusive(kTextField, on);
}

void tTextAttributes::mFieldConvertedToText(bool on)
{
    mSwitchExclusive(kTextFieldConvertedToText, on);
}

void tTextAttributes::mSoftLineBreak(bool on)
{
    mSwitchExclusive(kTextSoftLineBreak, on);
}

void tTextAttributes::mWeight(unsigned long weight)
{
    fWeight = uint32_t(weight);
}

void tTextAttributes::mPointSize(double size)
{
    fPointSize = size;
}

void tTextAttributes::mColor(unsigned long argb)
{
    fColor = uint32_t(argb);
}

void tTextAttributes::mShadowColor(unsigned long argb)
{
    fShadowColor = uint32_t(argb);
}

// Storing the colour also sets kTextHasSelectedColor, so the getter returns this colour from then
// on instead of the fallback.
void tTextAttributes::mSelectedColor(unsigned long argb)
{
    fSelectedColor = uint32_t(argb);
    mHasSelectedColor(true);
}

void tTextAttributes::mSelectedBackgroundColor(unsigned long argb)
{
    fSelectedBackgroundColor = uint32_t(argb);
    mHasSelectedBackgroundColor(true);
}

void tTextAttributes::mCase(eCase letterCase)
{
    fCase = letterCase;
}

void tTextAttributes::mTracking(const tFraction& tracking)
{
    fTracking = tracking;
}

void tTextAttributes::mLineSpacing(const tFraction& spacing)
{
    fLineSpacing = spacing;
}

// The link bit and the stored value change together, and mClearLink resets both.
void tTextAttributes::mSetLink(unsigned long link)
{
    mHasLink(true);
    fLink = uint32_t(link);
}

void tTextAttributes::mClearLink()
{
    mHasLink(false);
    fLink = 0;
}

// Keeps only the bits inside kTextAttributeMask, dropping field, converted field, soft line break
// and link. For example, 0x1100001 becomes 0x1.
void tTextAttributes::mClearNonTextAttributes()
{
    fFlags &= kTextAttributeMask;
}

// Masking clears the alpha byte, and the complement then makes it 0xFF while inverting the RGB.
// For example, 0xFF000000 becomes 0xFFFFFFFF, and 0x80123456 becomes 0xFFEDCBA9.
uint32_t tTextAttributes::mSelectedColor() const
{
    if (fFlags & kTextHasSelectedColor)
        return fSelectedColor;
    return ~(fColor & 0xFFFFFFu);
}

uint32_t tTextAttributes::mSelectedBackgroundColor() const
{
    // Without kTextHasSelectedBackgroundColor, the text colour is returned unchanged, alpha
    // included.
    return (fFlags & kTextHasSelectedBackgroundColor) ? fSelectedBackgroundColor : fColor;
}
