// Rich text on the kit's fixed metrics (8 pixels a character, 16 a line): the
// wrap width each sizing gives, parsing without attachment, white space, list
// indents following the font, the text colour, drawing, and the layout
// settling after changes.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Text/tUIWrapLine.h"
#include "UserInterface/Text/tUIWrappedText.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

// Appends piece count times, so a count of zero or less gives an empty string; Repeat("a ", 39) +
// "a" is forty one-letter words in 79 characters.
std::string Repeat(const char* piece, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

// Reads each wrapped line back from index 0 up to the wrapped line count, so a control that has
// not been wrapped yields an empty vector.
std::vector<std::string> Lines(const tRichText* text)
{
    std::vector<std::string> lines;
    const tUIWrappedText* wrapped = text->mGetWrappedText();
    for (long i = 0; i < wrapped->mGetWrappedLines(); ++i)
    {
        tString line;
        wrapped->mGetTextFromWrappedLine(i, line);
        lines.push_back(line.mCharStr());
    }
    return lines;
}

// An opaque black Arial font of the given size, for the tests whose list indents and colours
// follow the control's font.
tFont SizedFont(double size)
{
    tFont font;
    font.fFamilyName = tString("Arial");
    font.fSize = size;
    font.fColor = tColor(0, 0, 0, 255);
    return font;
}

// Depth-first over the control tree, checking a control before its children and stopping at the
// first one whose layout is still invalid.
bool AnyLayoutInvalid(tUIControl* control)
{
    if (control->mIsLayoutInvalid())
        return true;
    for (auto it = control->mGetControlIterator(); it != control->mEndOfControlsIterator(); ++it)
        if (AnyLayoutInvalid(*it))
            return true;
    return false;
}

} // namespace

class tRichTextTest : public tButtonTest
{
protected:
    // Layout passes run one by one until nothing is invalid; the count, or
    // the manager's cap plus one when it never settles.
    int mPassesToSettle()
    {
        tUIManager* manager = tUIManager::mGetUIManager();
        // The manager's flag and every control's flag must both be clear before the tree counts as
        // settled; a return of 0 means nothing was invalid before the first pass.
        for (int passes = 0; passes <= tUIManager::kMaxLayoutPasses; ++passes)
        {
            if (!manager->mIsLayoutInvalid() && !AnyLayoutInvalid(fScreen))
                return passes;
            manager->mUpdateLayouts(fNow);
        }
        return tUIManager::kMaxLayoutPasses + 1;
    }
};

TEST_F(tRichTextTest, TheSizingDecidesTheWrapWidth)
{
    // Forty one-letter words: n of them take 16n - 8 pixels, so the widest
    // line tells the wrap width to 16 pixels.
    const std::string text = Repeat("a ", 39) + "a";
    struct tCase
    {
        const char* fWhat;
        eAutoSizeMode fWidthMode;
        unsigned long fWidth;
        unsigned long fMargin;
        unsigned long fPadding;
        long fWrappedWidth;
        long fLines;
    };
    // n words take 16n - 8 pixels. At width 200, 13 words fit (16 x 13 - 8 = 200), so 40 words
    // need 4 lines of 13, 13, 13 and 1. At 190, 12 words fit (184), so 4 lines of 12, 12, 12 and
    // 4. Unwrapped, all 40 take 632. A padding of 15 on each side of 20 leaves no positive width,
    // so nothing wraps.
    const tCase cases[] = {
        {"default sizing, no width: not wrapped", kAutoSizeModeNone, 0, 0, 0, 632, 1},
        {"width 200, padding 5: wraps at 190", kAutoSizeModeNone, 200, 0, 5, 184, 4},
        {"width 200, margins 5: wraps at 190", kAutoSizeModeNone, 200, 5, 0, 184, 4},
        {"width 200 alone: wraps at 200", kAutoSizeModeNone, 200, 0, 0, 200, 4},
        {"fitting the content never wraps", kAutoSizeModeFitContent, 100, 0, 0, 632, 1},
        {"padding wider than the width: no wrapping", kAutoSizeModeNone, 20, 0, 15, 632, 1},
    };
    for (const tCase& c : cases)
    {
        auto* rich = new tRichText();
        // A width of 0 leaves the width unset. The width goes first because setting it resets the
        // mode, so the case's own mode is applied after it.
        if (c.fWidth != 0)
            rich->mSetWidth(c.fWidth); // which sets the mode None
        rich->mSetWidthAutoSizeMode(c.fWidthMode);
        rich->mSetMargin(tUIThickness(c.fMargin));
        rich->mSetPadding(tUIThickness(c.fPadding));
        rich->mSetText(tString(text.c_str()));
        mAdd(rich, 0, 0);
        EXPECT_EQ(rich->mGetWrappedText()->mGetWrappedWidth(), c.fWrappedWidth) << c.fWhat;
        EXPECT_EQ(rich->mGetWrappedText()->mGetWrappedLines(), c.fLines) << c.fWhat;
        // Only padding adds to the height, margins do not: 4 lines with padding 5 give 16 x 4 + 10
        // = 74.
        EXPECT_EQ(rich->mGetActualHeight(false), 16 * c.fLines + 2 * long(c.fPadding)) << c.fWhat;
        // The control leaves the fixture's layout before it is deleted, so each case starts on an
        // empty layout.
        fLayout->mRemoveControl(rich);
        delete rich;
    }
}

TEST_F(tRichTextTest, FillingAParentWrapsInsideItsClientArea)
{
    auto* parent = new tDirectLayout();
    parent->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
    parent->mSetPadding(tUIThickness(10));
    // The parent's 220-pixel width less 10 of padding on each side leaves a 200-pixel client area.
    mAdd(parent, 0, 0, 220, 200);
    auto* rich = new tRichText();
    rich->mSetWidthAutoSizeMode(kAutoSizeModeFillParent);
    rich->mSetText(tString((Repeat("a ", 39) + "a").c_str()));
    parent->mAddControl(rich);
    // A FillParent width is only known after a layout pass, which is what the frame runs.
    mFrame();
    EXPECT_EQ(rich->mGetWrappedText()->mGetWrappedWidth(), 200); // 13 words a line
    EXPECT_EQ(rich->mGetWrappedText()->mGetWrappedLines(), 4);

    // With padding 30 the client area is 160 wide, so 10 words (152 pixels) fit on a line.
    parent->mSetPadding(tUIThickness(30));
    mFrame();
    EXPECT_EQ(rich->mGetWrappedText()->mGetWrappedWidth(), 152); // 10 words in 160
}

TEST_F(tRichTextTest, NeverAttachedItIsParsedButMeasuresNothing)
{
    tRichText rich;
    rich.mSetText(tString("<b>bold</b> and plain"));
    EXPECT_GT(rich.mGetWrappedText()->mGetBaseElementCount(), 0);
    EXPECT_EQ(rich.mGetWrappedText()->mGetWrappedLines(), 0);
    // The -1 starting values make a call that writes nothing fail the zero checks below.
    long width = -1;
    long height = -1;
    rich.mGetContentSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(tRichTextTest, TheClassTableAndTheLibraryKnowIt)
{
    // The control is made by its class name through the manager's table, not by its constructor.
    std::unique_ptr<tUIObject> object(tUIManager::mCreateObject(tString("RichText")));
    auto* rich = dynamic_cast<tRichText*>(object.get());
    ASSERT_NE(rich, nullptr);
    EXPECT_NE(rich->mGetRenderer(), nullptr);
    tString renderer;
    rich->mGetDefaultRendererName(renderer);
    EXPECT_STREQ(renderer.mCharStr(), "DefaultRichText");
    EXPECT_EQ(rich->mGetWidthAutoSizeMode(), kAutoSizeModeNone);
    EXPECT_EQ(rich->mGetHeightAutoSizeMode(), kAutoSizeModeFitContent);
    EXPECT_FALSE(rich->mGetPreserveWhitespace());
    EXPECT_EQ(rich->mGetWrapOptions(), 0u);
    tUIProperty* text = rich->mGetMetaData()->mGetDefaultProperty();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->mGetName().mCharStr(), "Text");

    tUIProperty* preserve = rich->mGetMetaData()->mGetPropertyByName(tString("PreserveWhitespace"));
    ASSERT_NE(preserve, nullptr);
    EXPECT_STREQ(preserve->mGetTypeName().mCharStr(), "iTruth");
    // Setting the property from its text form sets both the wrap option bit and the parse option
    // bit to 1.
    ASSERT_TRUE(preserve->mSetFromString(rich, tString("True")));
    EXPECT_TRUE(rich->mGetPreserveWhitespace());
    EXPECT_EQ(rich->mGetWrapOptions(), 1u);
    EXPECT_EQ(rich->mGetParseOptions(), 1u);
}

TEST_F(tRichTextTest, PreserveWhitespaceKeepsRunsOfSpacesAndLineBreaks)
{
    auto* rich = new tRichText();
    rich->mSetWidthAutoSizeMode(kAutoSizeModeFitContent);
    rich->mSetText(tString("a   b\nc"));
    mAdd(rich, 0, 0);
    // By default the run of spaces and the line break each collapse to one space, which gives a
    // single line.
    EXPECT_EQ(Lines(rich), (std::vector<std::string>{"a b c"}));

    rich->mSetPreserveWhitespace(true);
    mFrame();
    EXPECT_EQ(Lines(rich), (std::vector<std::string>{"a   b", "c"}));
    // Two preserved lines at 16 pixels each.
    EXPECT_EQ(rich->mGetActualHeight(false), 32);

    // This clears only the option bits and leaves the property true; the next wrap follows the
    // bits, so the text collapses again.
    rich->mUpdateWrapAndHTMLFlags(false); // the bits alone, the property kept
    EXPECT_TRUE(rich->mGetPreserveWhitespace());
    mFrame();
    EXPECT_EQ(Lines(rich), (std::vector<std::string>{"a b c"}));
}

TEST_F(tRichTextTest, AFontChangeMovesTheListIndents)
{
    auto* rich = new tRichText();
    rich->mSetWidthAutoSizeMode(kAutoSizeModeFitContent);
    rich->mSetFont(SizedFont(10));
    rich->mSetText(tString("<ul><li>item</li></ul>"));
    mAdd(rich, 0, 0);
    // The left edge of the first text draw call reading "item", or -1 if none was drawn.
    auto itemLeft = [&]() -> long
    {
        for (const tDrawCall& call : mRender(rich))
            if (call.fKind == "text" && call.fText == "item")
                return call.fRect.fLeft;
        return -1;
    };
    const long small = itemLeft();
    EXPECT_EQ(small, 30 + 20); // one level of 3 x 10, the bullet's 2 x 10

    rich->mSetFont(SizedFont(20));
    mFrame();
    // At size 20 both parts double: 3 x 20 of indent and 2 x 20 for the bullet.
    EXPECT_EQ(itemLeft(), 60 + 40);
}

TEST_F(tRichTextTest, TextColorIsTheBaseStyleColourWhenSet)
{
    auto* rich = new tRichText();
    rich->mSetWidthAutoSizeMode(kAutoSizeModeFitContent);
    rich->mSetFont(SizedFont(12));
    rich->mSetText(tString("plain <b>bold</b>"));
    mAdd(rich, 0, 0);
    // Each text call is written as its text followed by its red and alpha values; "plain " keeps
    // its trailing space, which gives the double space in the expected strings.
    auto colours = [&]
    {
        std::vector<std::string> out;
        for (const tDrawCall& call : mRender(rich))
            if (call.fKind == "text")
            {
                unsigned char r = 0, g = 0, b = 0, a = 0;
                call.fFont.fColor.mGetRGBAInt8us(r, g, b, a);
                out.push_back(call.fText + " " + std::to_string(r) + "," + std::to_string(a));
            }
        return out;
    };
    EXPECT_EQ(colours(), (std::vector<std::string>{"plain  0,255", "bold 0,255"}));

    rich->mSetTextColor(tColor(200, 0, 0, 255));
    mFrame();
    // The set colour replaces the font colour for every run, the bold one included.
    EXPECT_EQ(colours(), (std::vector<std::string>{"plain  200,255", "bold 200,255"}));
}

TEST_F(tRichTextTest, TheRendererDrawsTheLinesInThePaddedBoxAligned)
{
    auto* rich = new tRichText();
    rich->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
    rich->mSetPadding(tUIThickness(4));
    rich->mSetColor(tColor(0, 0, 255, 255));
    rich->mSetText(tString("ab cd"));
    // A 40 x 60 box less padding 4 on each side leaves a 32 x 52 content box, and each line draws
    // as 16 x 16.
    mAdd(rich, 10, 10, 40, 60); // wraps at 32: "ab " / "cd"
    struct tCase
    {
        eHorzTextAlignment fHorizontal;
        eVertTextAlignment fVertical;
        const char* fLines; // the two lines' rectangles
    };
    // Right: 40 - 4 - 16 = 20. Bottom: 60 - 4 - 32 = 24, then 40. Centre: 4 + (32 - 16) / 2 = 12.
    // Middle: 4 + (52 - 32) / 2 = 14. Justify places both one-word lines at 20, the same as Right.
    const tCase cases[] = {
        {kHorzTextAlignmentLeft, kVertTextAlignmentTop, "4,4 16x16 4,20 16x16"},
        {kHorzTextAlignmentRight, kVertTextAlignmentBottom, "20,24 16x16 20,40 16x16"},
        {kHorzTextAlignmentCenter, kVertTextAlignmentMiddle, "12,14 16x16 12,30 16x16"},
        {kHorzTextAlignmentJustify, kVertTextAlignmentTop, "20,4 16x16 20,20 16x16"},
    };
    for (const tCase& c : cases)
    {
        rich->mSetHorizontalTextAlignment(c.fHorizontal);
        rich->mSetVerticalTextAlignment(c.fVertical);
        mFrame();
        const std::vector<tDrawCall>& calls = mRender(rich);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front().fKind, "rect"); // the background first
        std::string lines;
        for (const tDrawCall& call : calls)
            if (call.fKind == "text")
                lines += (lines.empty() ? "" : " ") + gRectText(call.fRect);
        EXPECT_EQ(lines, c.fLines);
    }
}

TEST_F(tRichTextTest, MalformedAndHugeTextsStillShowText)
{
    // 20000 words give 100000 characters.
    const std::string huge = Repeat("word ", 20000);
    const char* texts[] = {"<b><i>unclosed <", "a</br>b<<<>>><li>x</ol></ul>", "<", "</b>",
                           huge.c_str()};
    for (const char* text : texts)
    {
        auto* rich = new tRichText();
        rich->mSetText(tString(text));
        // A width of 300 makes the huge text wrap over many lines.
        mAdd(rich, 0, 0, 300);
        bool drew = false;
        for (const tDrawCall& call : mRender(rich))
            drew = drew || (call.fKind == "text" && !call.fText.empty());
        EXPECT_TRUE(drew) << text;
        EXPECT_GT(rich->mGetActualHeight(false), 0) << text;
        fLayout->mRemoveControl(rich);
        delete rich;
    }
}

// Every pair of sizing modes: a Scale axis reports a size change each time it
// is measured, and wrapping for FillParent measures, so a wrap that wrapped
// again on every reported change would never end.
TEST_F(tRichTextTest, ItSettlesWithinThreeLayoutPassesForEveryPairOfSizings)
{
    // Two parents times six width modes times six height modes give 72 combinations.
    const eAutoSizeMode modes[] = {kAutoSizeModeNone,       kAutoSizeModeFitContent,
                                   kAutoSizeModeFillParent, kAutoSizeModeFitChildren,
                                   kAutoSizeModeUniform,    kAutoSizeModeScale};
    const std::string text = Repeat("word ", 30);
    for (bool fitting : {false, true})
        for (eAutoSizeMode widthMode : modes)
            for (eAutoSizeMode heightMode : modes)
            {
                const std::string what = "modes " + std::to_string(int(widthMode)) + " x " +
                                         std::to_string(int(heightMode)) +
                                         (fitting ? " in a fitting parent" : "");
                auto* parent = new tDirectLayout();
                parent->mSetSize(300, 200);
                if (fitting)
                    parent->mSetAutoSizeModes(kAutoSizeModeFitChildren, kAutoSizeModeFitChildren);
                parent->mSetPadding(tUIThickness(6));
                fLayout->mAddControl(parent);
                auto* rich = new tRichText();
                // The size goes first because it resets both modes; the modes under test are
                // applied after it.
                rich->mSetSize(200, 100); // which sets both modes None
                rich->mSetAutoSizeModes(widthMode, heightMode);
                rich->mSetPadding(tUIThickness(3));
                parent->mAddControl(rich);
                rich->mSetText(tString(text.c_str()));
                const int first = mPassesToSettle();
                // Attaching the control with its text must invalidate the layout, so at least one
                // pass is needed.
                EXPECT_GE(first, 1) << what << ", attached";
                EXPECT_LE(first, 3) << what << ", attached";
                rich->mSetText(tString((text + "<b>more</b> <ul><li>one</li></ul>").c_str()));
                EXPECT_LE(mPassesToSettle(), 3) << what << ", new text";
                rich->mSetFont(SizedFont(20));
                EXPECT_LE(mPassesToSettle(), 3) << what << ", new font";
                // Setting the sizes resets the modes again, so the parent's fitting modes and the
                // control's modes are applied once more after each size.
                parent->mSetSize(150, 120);
                if (fitting)
                    parent->mSetAutoSizeModes(kAutoSizeModeFitChildren, kAutoSizeModeFitChildren);
                rich->mSetSize(120, 80);
                rich->mSetAutoSizeModes(widthMode, heightMode);
                EXPECT_LE(mPassesToSettle(), 3) << what << ", new size";
                // The width mode must survive the passes the resize caused.
                EXPECT_EQ(rich->mGetWidthAutoSizeMode(), widthMode);
                fLayout->mRemoveControl(parent);
                delete parent;
            }
}
