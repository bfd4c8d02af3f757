/*
 * Implements tTextString, a text run that is also its own tTextAttributes. It keeps the stored
 * text and, when the case attribute is not normal, a case-converted copy for display. Every setter
 * that changes text, case or attributes refreshes or extends that copy so it follows the text.
 * Stored text is kept out of UTF-8 and UCS-4 so lengths and indices are direct.
 * gConvertFieldToTextFunction is null until set, and tTextLine calls it to turn field runs into
 * text.
 */
#include "DrawText/tTextString.h"

#include <vector>

tConvertFieldToTextFunction gConvertFieldToTextFunction = nullptr;

namespace
{

// Normal case leaves the text as it is; the other values use the ASCII-only conversions.
void ApplyCase(tString& text, eCase letterCase)
{
    if (letterCase == kCaseUpper)
        text.mAllAsciiUpper();
    else if (letterCase == kCaseLower)
        text.mAllAsciiLower();
}

} // namespace

tTextString::tTextString(const tString& text) : fText(text)
{
    mRefreshDisplayedText();
}

tTextString::tTextString(const tString& text, const tTextAttributes& attributes)
    : tTextAttributes(attributes), fText(text)
{
    mRefreshDisplayedText();
}

tTextString& tTextString::operator=(const tTextString& other)
{
    if (this == &other)
        return *this;
    tTextAttributes::operator=(other);
    fText = other.fText;
    fDisplayedText = other.fDisplayedText;
    return *this;
}

tTextString& tTextString::operator=(tTextString&& other) noexcept
{
    if (this == &other)
        return *this;
    // other is an lvalue here, so the base attributes are copied while both strings are moved.
    tTextAttributes::operator=(other);
    fText = std::move(other.fText);
    fDisplayedText = std::move(other.fDisplayedText);
    return *this;
}

bool tTextString::operator==(const tTextString& other) const
{
    // The displayed text is left out because it follows from the text and the case.
    return tTextAttributes::operator==(other) && gSameText(fText, other.fText);
}

void tTextString::mCase(eCase letterCase)
{
    tTextAttributes::mCase(letterCase);
    mRefreshDisplayedText();
}

void tTextString::mStr(const tString& text)
{
    fText = text;
    mRefreshDisplayedText();
}

void tTextString::mAppendStr(const tString& text)
{
    fText.mAppendString(text);
    // Storage is checked again after the append so it stays indexable.
    mKeepIndexableStorage();
    // Only the new part needs the transform.
    if (mCase() != kCaseNormal)
    {
        tString tail(text);
        ApplyCase(tail, mCase());
        fDisplayedText.mAppendString(tail);
    }
}

void tTextString::mEndStrAt(long count)
{
    fText.mEndStrAt(count);
    // With normal case the displayed text is empty and is left alone.
    if (mCase() != kCaseNormal)
        fDisplayedText.mEndStrAt(count);
}

void tTextString::mSetTextAttributes(const tTextAttributes& attributes)
{
    tTextAttributes::operator=(attributes);
    mRefreshDisplayedText();
}

void tTextString::mReplaceAllCharacters(unsigned short c)
{
    const long n = fText.mStrLen();
    // n copies of c plus a terminating 0, so the text keeps its length.
    std::vector<unsigned short> units(size_t(n) + 1, c);
    units[size_t(n)] = 0;
    fText.mSetString(units.data(), n, kStringEncodingAuto);
    mRefreshDisplayedText();
}

void tTextString::mKeepIndexableStorage()
{
    // Layout reads runs by character index; UTF-8 and UCS-4 storage would make
    // every length and index a scan.
    const eStringEncodingTypes storage = fText.mGetEncoding();
    if (storage == kStringEncodingUTF8 || storage == kStringEncodingUCS4)
        fText.mMakeWideStr();
}

long tTextString::mGetLastCursorPos() const
{
    // A soft line break spans 0 positions, an atomic run 1 (0 with empty text), and other runs one
    // per character.
    if (mIsSoftLineBreak())
        return 0;
    if (mIsAtomic())
        return fText.mIsEmpty() ? 0 : 1;
    return fText.mStrLen();
}

void tTextString::mRefreshDisplayedText()
{
    mKeepIndexableStorage();
    if (mCase() == kCaseNormal)
    {
        // Normal case keeps no copy, so the displayed text is empty.
        fDisplayedText = tString();
        return;
    }
    fDisplayedText = fText;
    ApplyCase(fDisplayedText, mCase());
}
