/*
 * Tests text attributes and text runs. It covers the defaults, the conversion from a UI font, flag
 * groups that clear one another, and how link and wrap bits decide whether a run is atomic. It
 * also checks that every flag setter passes through the virtual hooks, how selected colours are
 * derived, and what counts as equal. For runs it checks that case changes only the displayed text,
 * and how many cursor positions each kind of run spans.
 */
#include "DrawText/tTextString.h"
#include "UserInterface/Core/tFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

TEST(tTextAttributes, Defaults)
{
    const tTextAttributes a;
    // Point size 14, opaque black text and a translucent shadow colour are the values other code
    // gets when it sets nothing.
    EXPECT_STREQ(a.mFontName().mCharStr(), "Arial");
    EXPECT_TRUE(a.mStyle().mIsEmpty());
    EXPECT_EQ(a.mPointSize(), 14.0);
    EXPECT_EQ(a.mColor(), 0xFF000000u);
    EXPECT_EQ(a.mShadowColor(), 0x30000000u);
    EXPECT_EQ(a.mTextAttributeFlags(), 0u);
    // Line spacing 0/1: text with default attributes has no line height.
    EXPECT_EQ(a.mLineSpacing().mGetNumerator(), 0);
    EXPECT_EQ(a.mTracking().mGetNumerator(), 0);
}

TEST(tTextAttributes, FromFontRemapsStyleBits)
{
    struct
    {
        uint32_t fontBits;
        uint32_t textBits;
    } const cases[] = {
        {tFont::kBold, kTextBold},
        {tFont::kItalic, kTextItalic},
        {tFont::kShadow, kTextShadow},
        {tFont::kStruckOut, kTextStruckOut},
        {tFont::kUnderlined, kTextUnderline},
        {0x1F, kTextBold | kTextItalic | kTextShadow | kTextStruckOut | kTextUnderline},
        {0x20 | 0x100, 0},
    };
    // Each single font bit maps to its own text flag, 0x1F maps to all five, and bits outside
    // those map to nothing.
    for (const auto& c : cases)
    {
        tFont font;
        font.fStyleBits = c.fontBits;
        EXPECT_EQ(tTextAttributes(font).mTextAttributeFlags(), c.textBits) << c.fontBits;
    }

    tFont font(tString("Georgia"), 9.5, tColor(10, 20, 30, 40), 0, tColor(1, 2, 3, 4),
               tString("Light"), kCaseUpper, tFraction(1, 10), tFraction(3, 2));
    const tTextAttributes a(font);
    EXPECT_STREQ(a.mFontName().mCharStr(), "Georgia");
    EXPECT_STREQ(a.mStyle().mCharStr(), "Light");
    EXPECT_EQ(a.mPointSize(), 9.5);
    // Colour bytes are packed as alpha, red, green, blue: tColor(10, 20, 30, 40) becomes 0x28 0x0A
    // 0x14 0x1E.
    EXPECT_EQ(a.mColor(), 0x280A141Eu);
    EXPECT_EQ(a.mShadowColor(), 0x04010203u);
    EXPECT_EQ(a.mCase(), kCaseUpper);
    EXPECT_EQ(a.mLineSpacing().mGetNumerator(), 3);
    EXPECT_EQ(a.mTracking().mGetDenominator(), 10);
    // A default font carries the normal line spacing.
    EXPECT_EQ(tTextAttributes(tFont()).mLineSpacing().mGetNumerator(), 1);
}

TEST(tTextAttributes, ExclusiveRunKinds)
{
    tTextAttributes a;
    a.mField(true);
    a.mBold(true);
    // A soft line break clears the field bit but leaves bold set.
    a.mSoftLineBreak(true);
    EXPECT_TRUE(a.mIsSoftLineBreak());
    EXPECT_FALSE(a.mIsField());
    EXPECT_TRUE(a.mIsBold());
    // Converted-to-text also belongs to the group, so it clears the soft line break.
    a.mFieldConvertedToText(true);
    EXPECT_FALSE(a.mIsSoftLineBreak());
    EXPECT_TRUE(a.mIsFieldConvertedToText());
    a.mField(false); // clears only its own bit
    EXPECT_TRUE(a.mIsFieldConvertedToText());
}

TEST(tTextAttributes, AtomicAndWrappableMasks)
{
    tTextAttributes neverModify;
    neverModify.mNeverModify(true);
    // Marking a run never-modify leaves it non-atomic and wrappable. Disabling wrapping makes it
    // atomic.
    EXPECT_FALSE(neverModify.mIsAtomic());
    EXPECT_TRUE(neverModify.mCanBeWordWrapped());

    tTextAttributes neverWrap;
    neverWrap.mCanBeWordWrapped(false);
    EXPECT_TRUE(neverWrap.mIsAtomic());
    EXPECT_FALSE(neverWrap.mCanBeWordWrapped());

    tTextAttributes link;
    link.mSetLink(77);
    // A link makes the run atomic yet still wrappable.
    EXPECT_TRUE(link.mIsAtomic());
    EXPECT_TRUE(link.mCanBeWordWrapped());
    EXPECT_EQ(link.mLink(), 77u);
    // Clearing non-text attributes removes the link, and mClearLink also resets its id to 0.
    link.mClearNonTextAttributes();
    EXPECT_FALSE(link.mHasLink());
    link.mSetLink(5);
    link.mClearLink();
    EXPECT_FALSE(link.mHasLink());
    EXPECT_EQ(link.mLink(), 0u);

    tTextAttributes kerning;
    kerning.mUseKerning(false);
    EXPECT_TRUE(kerning.mIsKerningDisabled());
    kerning.mUseKerning(true);
    EXPECT_FALSE(kerning.mIsKerningDisabled());
}

// Every flag setter reaches the virtual hooks.
class tCountingAttributes : public tTextAttributes
{
public:
    // Records the bits, then forwards to the base class, so the flags still change.
    void mSetFlag(eTextAttributeFlags bits) override
    {
        fSeen.push_back(bits);
        tTextAttributes::mSetFlag(bits);
    }
    void mClearFlag(eTextAttributeFlags bits) override
    {
        fSeen.push_back(bits);
        tTextAttributes::mClearFlag(bits);
    }
    std::vector<uint32_t> fSeen;
};

TEST(tTextAttributes, FlagSettersGoThroughTheVirtualHooks)
{
    tCountingAttributes a;
    a.mBold(true);
    a.mCanBeModified(false);
    a.mSelectedColor(0x11223344);
    a.mSoftLineBreak(true);
    // mCanBeModified(false) sets the never-modify bit and mSelectedColor sets a
    // has-selected-colour bit. The soft line break makes two hook calls: it clears the whole
    // exclusive group, then sets its own bit.
    const std::vector<uint32_t> expected = {kTextBold, kTextNeverModify, kTextHasSelectedColor,
                                            tTextAttributes::kExclusiveRunKinds,
                                            kTextSoftLineBreak};
    EXPECT_EQ(a.fSeen, expected);
}

TEST(tTextAttributes, SelectedColoursDefaultToInverted)
{
    tTextAttributes a;
    EXPECT_EQ(a.mSelectedColor(), 0xFFFFFFFFu);
    EXPECT_EQ(a.mSelectedBackgroundColor(), 0xFF000000u);
    a.mColor(0x80123456);
    // Without explicit colours the selected text colour is the text colour with RGB inverted and
    // alpha forced opaque (0x12 0x34 0x56 becomes 0xED 0xCB 0xA9), and the selected background is
    // the text colour itself.
    EXPECT_EQ(a.mSelectedColor(), 0xFFEDCBA9u);
    EXPECT_EQ(a.mSelectedBackgroundColor(), 0x80123456u);
    a.mSelectedColor(0x01020304);
    a.mSelectedBackgroundColor(0x05060708);
    EXPECT_EQ(a.mSelectedColor(), 0x01020304u);
    EXPECT_EQ(a.mSelectedBackgroundColor(), 0x05060708u);
}

TEST(tTextAttributes, Equality)
{
    tTextAttributes a, b;
    EXPECT_EQ(a, b);
    // Tracking 0/5 compares equal to the default zero tracking.
    b.mTracking(tFraction(0, 5));
    EXPECT_EQ(a, b);
    // Font names compare case-sensitively.
    b.mFontName("arial");
    EXPECT_NE(a, b);
    b = a;
    b.mWeight(700);
    EXPECT_NE(a, b);
    b = a;
    b.mPointSize(std::nan(""));
    tTextAttributes c = b;
    // A NaN point size makes a copy unequal to its source, since NaN never equals NaN.
    EXPECT_NE(b, c);
    EXPECT_FALSE(b == c);
}

TEST(tTextString, CaseChangesOnlyTheDisplayedText)
{
    tTextString run(tString("Hello, world"));
    run.mCase(kCaseUpper);
    // The stored text keeps its case; only the displayed form is converted.
    EXPECT_STREQ(run.mGetStr().mCharStr(), "Hello, world");
    EXPECT_STREQ(run.mGetDisplayedStr().mCharStr(), "HELLO, WORLD");
    // Appending and truncating both show up in the displayed form under the current case.
    run.mAppendStr(tString(" again"));
    EXPECT_STREQ(run.mGetDisplayedStr().mCharStr(), "HELLO, WORLD AGAIN");
    run.mEndStrAt(5);
    EXPECT_STREQ(run.mGetDisplayedStr().mCharStr(), "HELLO");
    run.mCase(kCaseLower);
    EXPECT_STREQ(run.mGetDisplayedStr().mCharStr(), "hello");
    run.mCase(kCaseNormal);
    EXPECT_STREQ(run.mGetDisplayedStr().mCharStr(), "Hello");

    tTextAttributes upper;
    upper.mCase(kCaseUpper);
    // A case that arrives through a whole attribute set applies just as a direct call does.
    run.mSetTextAttributes(upper);
    EXPECT_STREQ(run.mGetDisplayedStr().mCharStr(), "HELLO");
    // Replacing characters changes the stored text as well as the displayed text.
    run.mReplaceAllCharacters('*');
    EXPECT_STREQ(run.mGetStr().mCharStr(), "*****");
    EXPECT_STREQ(run.mGetDisplayedStr().mCharStr(), "*****");
}

TEST(tTextString, CursorSpans)
{
    tTextString plain(tString("abc"));
    EXPECT_EQ(plain.mGetLastCursorPos(), 3);
    tTextString link(tString("abc"));
    // A link spans one cursor position whatever its length, and none when its text is empty.
    link.mSetLink(1);
    EXPECT_EQ(link.mGetLastCursorPos(), 1);
    tTextString emptyLink(tString(""));
    emptyLink.mSetLink(1);
    EXPECT_EQ(emptyLink.mGetLastCursorPos(), 0);
    tTextString soft(tString("xy"));
    // A soft line break spans no cursor position.
    soft.mSoftLineBreak(true);
    EXPECT_EQ(soft.mGetLastCursorPos(), 0);
}

TEST(tTextString, EqualityNeedsTextAndAttributes)
{
    tTextString a(tString("x")), b(tString("x"));
    EXPECT_EQ(a, b);
    b.mBold(true);
    EXPECT_NE(a, b);
    tTextString wide(tString("x", kStringEncodingWide));
    // Text in wide encoding equals the same text in the default encoding.
    EXPECT_EQ(a, wide);
}

} // namespace
