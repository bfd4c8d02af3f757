#pragma once

#include "MathAndNumbers/tFraction.h"
#include "StringsAndText/tString.h"
#include "UserInterface/Core/UIEnums.h"

#include <cstdint>

class tFont;

enum eTextAttributeFlags : uint32_t
{
    kTextBold = 0x1,
    kTextItalic = 0x2,
    kTextShadow = 0x4,
    kTextStruckOut = 0x8,
    kTextUnderline = 0x10,
    kTextDisableKerning = 0x100,
    kTextHasSelectedColor = 0x1000,
    kTextHasSelectedBackgroundColor = 0x2000,
    kTextNeverWordWrap = 0x10000,
    kTextNeverModify = 0x20000,
    kTextField = 0x100000,
    kTextFieldConvertedToText = 0x200000,
    kTextSoftLineBreak = 0x400000,
    kTextHasLink = 0x1000000,
};

// How one run of rich text looks and behaves. Colours are ARGB words (alpha in
// the top byte). Every flag setter goes through the virtual mSetFlag and
// mClearFlag, so a subclass sees each change there.
class tTextAttributes
{
public:
    static tString fDefaultFontToUse;
    static tString fDefaultStyleToUse;
    static unsigned long fDefaultFontSizeToUse;
    // Runs with any of these bits are never wrapped inside.
    static const uint32_t fCanNotBeWordWrappedFlags = 0x310000;
    // Runs with any of these bits are atomic: one cursor position, never split,
    // edited or merged.
    static const uint32_t fCanNotBeModifiedFlags = 0x1310000;
    // The bits a line keeps of its attributes.
    static const uint32_t kTextAttributeMask = 0xFFFFF;
    // Field, converted field and soft line break exclude each other.
    static const uint32_t kExclusiveRunKinds = 0x700000;

    tTextAttributes();
    explicit tTextAttributes(const tFont& font);
    tTextAttributes(const tTextAttributes& other) = default;
    tTextAttributes& operator=(const tTextAttributes& other);
    virtual ~tTextAttributes() = default;

    bool operator==(const tTextAttributes& other) const;
    bool operator!=(const tTextAttributes& other) const { return !(*this == other); }

    virtual void mFontName(const tString& name);
    virtual void mFontName(const char* name);
    virtual void mStyle(const tString& name);
    virtual void mStyle(const char* name);
    virtual void mSetFlag(eTextAttributeFlags bits);
    virtual void mClearFlag(eTextAttributeFlags bits);
    virtual void mTextAttributeFlags(unsigned long flags);
    virtual void mBold(bool on);
    virtual void mItalic(bool on);
    virtual void mShadow(bool on);
    virtual void mStruckOut(bool on);
    virtual void mUnderline(bool on);
    virtual void mDisableKerning(bool on);
    virtual void mUseKerning(bool on);
    virtual void mHasSelectedColor(bool on);
    virtual void mHasSelectedBackgroundColor(bool on);
    virtual void mNeverWordWrap(bool on);
    virtual void mCanBeWordWrapped(bool on);
    virtual void mNeverModify(bool on);
    virtual void mCanBeModified(bool on);
    virtual void mField(bool on);
    virtual void mFieldConvertedToText(bool on);
    virtual void mSoftLineBreak(bool on);
    virtual void mWeight(unsigned long weight);
    virtual void mPointSize(double size);
    virtual void mColor(unsigned long argb);
    virtual void mShadowColor(unsigned long argb);
    virtual void mSelectedColor(unsigned long argb);
    virtual void mSelectedBackgroundColor(unsigned long argb);
    virtual void mCase(eCase letterCase);
    virtual void mTracking(const tFraction& tracking);
    virtual void mLineSpacing(const tFraction& spacing);
    virtual void mSetLink(unsigned long link);
    virtual void mClearLink();
    virtual void mClearNonTextAttributes();

    void mHasLink(bool on) { mSwitch(kTextHasLink, on); }

    const tString& mFontName() const { return fFontName; }
    const tString& mStyle() const { return fStyle; }
    uint32_t mTextAttributeFlags() const { return fFlags; }
    bool mHasFlag(uint32_t bits) const { return (fFlags & bits) != 0; }
    bool mIsBold() const { return mHasFlag(kTextBold); }
    bool mIsItalic() const { return mHasFlag(kTextItalic); }
    bool mHasShadow() const { return mHasFlag(kTextShadow); }
    bool mIsStruckOut() const { return mHasFlag(kTextStruckOut); }
    bool mIsUnderlined() const { return mHasFlag(kTextUnderline); }
    bool mIsKerningDisabled() const { return mHasFlag(kTextDisableKerning); }
    bool mIsSoftLineBreak() const { return mHasFlag(kTextSoftLineBreak); }
    bool mIsField() const { return mHasFlag(kTextField); }
    bool mIsFieldConvertedToText() const { return mHasFlag(kTextFieldConvertedToText); }
    bool mHasLink() const { return mHasFlag(kTextHasLink); }
    bool mIsAtomic() const { return mHasFlag(fCanNotBeModifiedFlags); }
    bool mCanBeWordWrapped() const { return !mHasFlag(fCanNotBeWordWrappedFlags); }
    uint32_t mWeight() const { return fWeight; }
    double mPointSize() const { return fPointSize; }
    uint32_t mColor() const { return fColor; }
    uint32_t mShadowColor() const { return fShadowColor; }
    // Without a colour of its own: the text colour inverted, opaque.
    uint32_t mSelectedColor() const;
    // Without a colour of its own: the text colour.
    uint32_t mSelectedBackgroundColor() const;
    eCase mCase() const { return fCase; }
    const tFraction& mTracking() const { return fTracking; }
    const tFraction& mLineSpacing() const { return fLineSpacing; }
    uint32_t mLink() const { return fLink; }

private:
    void mSwitch(uint32_t bit, bool on);
    void mSwitchExclusive(uint32_t bit, bool on);

    tString fFontName;
    tString fStyle;
    uint32_t fFlags = 0;
    uint32_t fWeight = 0;
    double fPointSize;
    uint32_t fColor = 0xFF000000u;
    uint32_t fShadowColor = 0x30000000u;
    uint32_t fSelectedColor = 0;
    uint32_t fSelectedBackgroundColor = 0;
    eCase fCase = kCaseNormal;
    tFraction fTracking{0, 1};
    tFraction fLineSpacing{0, 1};
    uint32_t fLink = 0;
};

// Equality of text as characters, whatever the storage of either side.
bool gSameText(const tString& a, const tString& b);
// Equality of fractions by value.
bool gSameFraction(const tFraction& a, const tFraction& b);
