// Labels on the kit's fixed metrics (8 pixels a character, 16 a line):
// trimming with the ellipsis (drawn as "~" here), alignments, fonts, sizes and
// the text colour.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tUIProperty.h"

namespace
{

// The family name is what the tests use to tell which font measured or drew the text.
tFont NamedFont(const char* family, const tColor& color = tColor(0, 0, 0, 255))
{
    tFont font;
    font.fFamilyName = tString(family);
    font.fColor = color;
    return font;
}

// Returns the first draw call of kind "text", or null if the label drew none.
const tDrawCall* TextCall(const std::vector<tDrawCall>& calls)
{
    for (const tDrawCall& call : calls)
        if (call.fKind == "text")
            return &call;
    return nullptr;
}

} // namespace

using tLabelTest = tButtonTest;

TEST_F(tLabelTest, TrimmingKeepsTheLongestBeginningThatFitsWithTheEllipsis)
{
    struct tCase
    {
        const char* fWhat;
        const char* fText;
        unsigned long fWidth;
        bool fTrim;
        const char* fDrawn;
    };
    // At 8 pixels a character: "abc~" is 32 pixels and fits both 32 and 39, while "abcd~" needs
    // 40; a box of 4 still gets a lone "~"; with trimming off all 48 pixels are drawn in a
    // 16-pixel box.
    const tCase cases[] = {
        {"exactly as wide as the box: unchanged", "abcdef", 48, true, "abcdef"},
        {"room for three letters and the ellipsis", "abcdef", 32, true, "abc~"},
        {"one pixel short of four and the ellipsis", "abcdef", 39, true, "abc~"},
        {"narrower than the ellipsis alone", "abcdef", 4, true, "~"},
        {"an empty text fits", "", 4, true, ""},
        {"trimming off: drawn whole, past the box", "abcdef", 16, false, "abcdef"},
    };
    for (const tCase& c : cases)
    {
        auto* label = mAdd(new tLabel(), 0, 0, c.fWidth, 16);
        label->mSetTrimText(c.fTrim);
        label->mSetText(tString(c.fText));
        mFrame();
        const tDrawCall* text = TextCall(mRender(label));
        ASSERT_NE(text, nullptr) << c.fWhat;
        EXPECT_EQ(text->fText, c.fDrawn) << c.fWhat;
        // The drawn rectangle stays the box width even when the text runs past it.
        EXPECT_EQ(text->fRect.fWidth, long(c.fWidth)) << c.fWhat;
        fLayout->mRemoveControl(label);
        delete label;
    }
}

TEST_F(tLabelTest, AHundredThousandCharacterTextTrimsWithFewMeasurements)
{
    std::string longText(100000, 'x');
    auto* label = mAdd(new tLabel(), 0, 0, 100, 16);
    label->mSetTrimText(true);
    label->mSetText(tString(longText.c_str()));
    mFrame();
    // The counter is reset after the layout pass so only measurements made while drawing are
    // counted, at most 40 for 100000 characters.
    fGraphics.fStringWidthCalls = 0;
    const tDrawCall* text = TextCall(mRender(label));
    EXPECT_LE(fGraphics.fStringWidthCalls, 40);
    ASSERT_NE(text, nullptr);
    // 11 characters and the ellipsis make 96 pixels; 12 would make 104.
    EXPECT_EQ(text->fText, std::string(11, 'x') + "~");
}

TEST_F(tLabelTest, AlignmentsMapOntoTheGraphicsJustificationsAndRefuseOtherTexts)
{
    struct tCase
    {
        const char* fHorizontal;
        const char* fVertical;
        eTextHorizontalJustify fJustify;
        eTextVerticalJustify fVerticalJustify;
    };
    // "Justify" has no graphics counterpart and draws left-justified.
    const tCase cases[] = {
        {"Left", "Top", kTextJustifyLeft, kTextJustifyTop},
        {"Center", "Middle", kTextJustifyCenter, kTextJustifyMiddle},
        {"Right", "Bottom", kTextJustifyRight, kTextJustifyBottom},
        {"Justify", "Middle", kTextJustifyLeft, kTextJustifyMiddle},
    };
    auto* label = mAdd(new tLabel(), 0, 0, 100, 40);
    label->mSetText(tString("text"));
    tUIMetaData* table = label->mGetMetaData();
    tUIProperty* horizontal = table->mGetPropertyByName(tString("HorizontalTextAlignment"));
    tUIProperty* vertical = table->mGetPropertyByName(tString("VerticalTextAlignment"));
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    // A new label centres its text vertically.
    EXPECT_EQ(label->mGetVerticalTextAlignment(), kVertTextAlignmentMiddle);
    for (const tCase& c : cases)
    {
        EXPECT_TRUE(horizontal->mSetFromString(label, tString(c.fHorizontal)));
        EXPECT_TRUE(vertical->mSetFromString(label, tString(c.fVertical)));
        const tDrawCall* text = TextCall(mRender(label));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->fHorizontal, c.fJustify) << c.fHorizontal;
        EXPECT_EQ(text->fVertical, c.fVerticalJustify) << c.fVertical;
    }
    // Names are matched exactly: "justify" is refused, "Center" is not a vertical value, and
    // refused strings leave the last accepted Justify and Middle in place.
    EXPECT_FALSE(horizontal->mSetFromString(label, tString("justify")));
    EXPECT_FALSE(vertical->mSetFromString(label, tString("Center")));
    EXPECT_EQ(label->mGetHorizontalTextAlignment(), kHorzTextAlignmentJustify);
    EXPECT_EQ(label->mGetVerticalTextAlignment(), kVertTextAlignmentMiddle);
}

TEST_F(tLabelTest, ContentSizeFollowsTextFontPaddingBorderAndTheEnabledState)
{
    auto* panel = mAdd(new tDirectLayout(), 0, 0, 300, 200);
    auto* label = new tLabel();
    panel->mAddControl(label);
    label->mSetText(tString("abcd"));
    label->mSetPadding(tUIThickness(1, 2, 3, 4));
    label->mSetBorderThickness(tUIThickness(1));
    mFrame();
    EXPECT_EQ(label->mGetActualWidth(true), 1 + 1 + 32 + 3 + 1);
    EXPECT_EQ(label->mGetActualHeight(true), 1 + 2 + 16 + 4 + 1);

    // A line feed: two lines measured, one call drawn without line splitting.
    label->mSetText(tString("ab\ncdef"));
    mFrame();
    // The longer line "cdef" is 32 wide and two lines are 32 high; padding and border add 6 across
    // and 8 down.
    EXPECT_EQ(label->mGetActualWidth(true), 6 + 32);
    EXPECT_EQ(label->mGetActualHeight(true), 8 + 32);

    // A disabled parent: the disabled font measures and draws.
    label->mSetFont(NamedFont("Enabled"));
    label->mSetDisabledFont(NamedFont("Disabled"));
    const tDrawCall* text = TextCall(mRender(label));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->fFont.fFamilyName.mCharStr(), "Enabled");
    // Disabling the parent panel, not the label itself, is enough for the disabled font to be
    // used.
    panel->mSetEnabled(false);
    text = TextCall(mRender(label));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->fFont.fFamilyName.mCharStr(), "Disabled");
}

TEST_F(tLabelTest, TextColorReplacesTheFontColourOnlyWhenSet)
{
    auto* label = mAdd(new tLabel(), 0, 0, 100, 20);
    label->mSetText(tString("abc"));
    label->mSetFont(NamedFont("Arial", tColor(1, 2, 3, 255)));
    const tDrawCall* text = TextCall(mRender(label));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fFont.fColor, tColor(1, 2, 3, 255));
    // Until a text colour is set, the font's own colour is drawn.
    EXPECT_FALSE(label->mGetTextColor().mIsSet());
    label->mSetTextColor(tColor(9, 8, 7, 255));
    text = TextCall(mRender(label));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fFont.fColor, tColor(9, 8, 7, 255));

    tUIProperty* property = label->mGetMetaData()->mGetPropertyByName(tString("TextColor"));
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->fFlags, 0x0Cu);
    EXPECT_STREQ(property->mGetTypeName().mCharStr(), "tColor");
}

TEST_F(tLabelTest, SomethingToDrawAndTrimmedAtTheEdge)
{
    auto* label = mAdd(new tLabel(), 0, 0, 32, 16);
    // With no text and a fully transparent colour there is nothing to draw; an alpha of 1 is
    // already enough.
    EXPECT_FALSE(label->mHasSomethingToDraw());
    label->mSetColor(tColor(0, 0, 0, 1));
    EXPECT_TRUE(label->mHasSomethingToDraw());
    label->mSetColor(tColor(0, 0, 0, 0));
    label->mSetText(tString("abcd"));
    EXPECT_TRUE(label->mHasSomethingToDraw());

    // With trimming off text is never reported as trimmed; "abcd" is 32 pixels in a 32-pixel box,
    // "abcde" is 40.
    EXPECT_FALSE(label->mTextWillBeTrimmed()); // trimming off
    label->mSetTrimText(true);
    EXPECT_FALSE(label->mTextWillBeTrimmed()); // exactly as wide
    label->mSetText(tString("abcde"));
    EXPECT_TRUE(label->mTextWillBeTrimmed());

    // Built in place, then published.
    label->mGetTextDirectly() = tString("xy");
    label->mUpdateFromTextCache();
    tString stored;
    label->mGetMetaData()->mGetPropertyValue<tString>(label, tString("Text"), stored);
    EXPECT_STREQ(stored.mCharStr(), "xy");
}

TEST_F(tLabelTest, TheTableDeclaresTextAsDefaultAndOverridesTheBaseDefaults)
{
    tUIMetaData* table = tLabel::mStaticGetMetaData();
    ASSERT_NE(table->mGetDefaultProperty(), nullptr);
    EXPECT_STREQ(table->mGetDefaultProperty()->mGetName().mCharStr(), "Text");
    EXPECT_EQ(table->mGetObjectType(), kObjectTypeLeaf);
    EXPECT_STREQ(table->mGetParentMetaData()->mGetClassName().mCharStr(), "tLabelBase");
    tLabel label;
    // Labels default to a fully transparent colour and size to their content both ways.
    EXPECT_EQ(label.mGetColor(), tColor(0, 0, 0, 0));
    EXPECT_EQ(label.mGetWidthAutoSizeMode(), kAutoSizeModeFitContent);
    EXPECT_EQ(label.mGetHeightAutoSizeMode(), kAutoSizeModeFitContent);
    tString tag;
    label.mGetTagNameImpl(tag);
    EXPECT_STREQ(tag.mCharStr(), "Label");
    // Text from the property system reaches the cache.
    table->mGetPropertyByName(tString("Text"))->mSetFromString(&label, tString("from text"));
    EXPECT_STREQ(label.mGetText().mCharStr(), "from text");
}
