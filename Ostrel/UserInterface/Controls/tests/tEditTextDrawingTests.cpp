// The window of the rendered text that an edit text shows, where its texture
// goes and when it is made, on the recording renderer.

#include "tEditTextTestFixture.h"

#include "Platform/qEngineKeys.h"

#include <algorithm>
#include <cstdio>

namespace
{

// Checks how an edit text picks and places the part of its rendered text image that it draws, on
// the fixture's recording graphics, which keeps each texture made and each quad drawn. The window
// rule is tested directly through the static mChooseWindow. The other tests build a field, set its
// text and caret with mSetState and render it through mQuad, then read back the quad, the texture
// widths, the drawn text or the window stored by the render.
struct tWindowRow
{
    const char* fName;
    long fInner, fImage, fCaretStart, fCaretEnd;
    long fStart, fEnd;       // the stored window
    long fNewStart, fNewEnd; // the chosen one
};

// Each row gives, along one axis, the inner size, the full image size, the caret's span and the
// stored window, and expects the chosen window back. In "caret past the right edge" the caret ends
// at 77, beyond the stored end 70, so the window moves to end there: 77 - 30 = 47 ... 77. In
// "resized" the stored 30 ... 70 is 40 wide, not 30, so it is rebuilt on the caret's right edge:
// 62 - 30 = 32 ... 62.
TEST(tEditTextWindow, ChoiceTable)
{
    // An image no wider than the inner size is shown whole from 0. A stored 0 ... 0 is rebuilt on
    // the caret's right edge and clamped into 0 ... image: in "clamped at the start" -28 ... 2
    // becomes 0 ... 30. A caret wider than the window keeps its right edge, 45, at the window's
    // right. No room, or a negative image, gives 0 ... 0.
    const std::vector<tWindowRow> rows = {
        {"fits", 100, 50, 48, 50, 0, 0, 0, 50},
        {"fits exactly", 50, 50, 48, 50, 10, 20, 0, 50},
        {"first build", 30, 80, 78, 80, 0, 0, 50, 80},
        {"stays", 30, 80, 60, 62, 40, 70, 40, 70},
        {"caret at the left edge stays", 30, 80, 40, 42, 40, 70, 40, 70},
        {"caret past the left edge", 30, 80, 20, 22, 40, 70, 20, 50},
        {"caret past the right edge", 30, 80, 75, 77, 40, 70, 47, 77},
        {"resized", 30, 80, 60, 62, 30, 70, 32, 62},
        {"clamped at the start", 30, 80, 0, 2, 0, 0, 0, 30},
        {"clamped at the end", 30, 80, 79, 81, 40, 70, 50, 80},
        {"caret wider than the window", 10, 80, 30, 45, 35, 45, 35, 45},
        {"vertical: caret below", 48, 96, 64, 80, 0, 48, 32, 80},
        {"vertical: caret above", 48, 96, 16, 32, 32, 80, 16, 64},
        {"no room", 0, 80, 10, 12, 0, 30, 0, 0},
        {"less than no room", -4, 80, 10, 12, 0, 30, 0, 0},
        {"negative image", 30, -5, 0, 2, 0, 0, 0, 0},
    };
    for (const tWindowRow& row : rows)
    {
        SCOPED_TRACE(row.fName);
        // mChooseWindow updates start and end in place, so the stored window is copied out of the
        // const row first.
        long start = row.fStart, end = row.fEnd;
        tEditText::mChooseWindow(row.fInner, row.fImage, row.fCaretStart, row.fCaretEnd, start,
                                 end);
        EXPECT_EQ(start, row.fNewStart);
        EXPECT_EQ(end, row.fNewEnd);
    }
}

class tEditTextDrawing : public tEditTextTest
{
protected:
    // The one quad of a render, as "x,y wxh"; "none" without one.
    std::string mQuad(tEditText* edit)
    {
        // The render is what builds the drawn text, its texture and the stored window, so every
        // test reads these only after a call of mQuad.
        mRender(edit);
        if (fGraphics.fQuads.empty())
            return "none";
        // More than one quad fails the test, but the last one is still described.
        EXPECT_EQ(fGraphics.fQuads.size(), 1u);
        const tEditTextGraphics::tQuad& q = fGraphics.fQuads.back();
        char text[64];
        // %g prints the float coordinates without trailing zeros, so 3.0 reads as 3 in the
        // expected strings.
        std::snprintf(text, sizeof text, "%g,%g %gx%g", q.fX, q.fY, q.fWidth, q.fHeight);
        return text;
    }
    // Returns only the horizontal span of the stored window, as "left-right" in image pixels; the
    // tests that use it scroll a single line.
    std::string mView(const tEditText& edit)
    {
        long l, t, r, b;
        edit.mGetView(l, t, r, b);
        return std::to_string(l) + "-" + std::to_string(r);
    }
};

struct tPlacementRow
{
    eTextHorizontalJustify fHorizontal;
    eTextVerticalJustify fVertical;
    const char* fQuad;
};

// The 200 x 24 field with border 1 and padding 2 has its inner box at 3,3, sized 194 x 18. So
// right gives 3 + 194 - 26 = 171, center 3 + (194 - 26) / 2 = 87, bottom 3 + 18 - 16 = 5 and
// middle 3 + 1 = 4.
TEST_F(tEditTextDrawing, JustificationsPlaceTheTexture)
{
    // "abc" with the caret at its end: 26 x 16 (the caret's two pixels
    // included), in a 200 x 24 field with border 1 and padding 2.
    const std::vector<tPlacementRow> rows = {
        {kTextJustifyLeft, kTextJustifyTop, "3,3 26x16"},
        {kTextJustifyRight, kTextJustifyTop, "171,3 26x16"},
        {kTextJustifyCenter, kTextJustifyTop, "87,3 26x16"},
        {kTextJustifyLeft, kTextJustifyBottom, "3,5 26x16"},
        {kTextJustifyLeft, kTextJustifyMiddle, "3,4 26x16"},
    };
    for (const tPlacementRow& row : rows)
    {
        tEditText* edit = mAddField();
        edit->mSetHorizontalJustify(row.fHorizontal);
        edit->mSetVerticalJustify(row.fVertical);
        mSetState(*edit, "abc|");
        EXPECT_EQ(mQuad(edit), row.fQuad);
        // Each row builds its own field and drops it here, so no justification from one row
        // carries into the next.
        fLayout->mRemoveControl(edit);
        delete edit;
    }
}

// Ten 8-pixel characters plus the 2-pixel caret make an 82-pixel image, wider than this 40-pixel
// field's 34-pixel inner width. Centering then gives way to the window: the quad starts at the
// inner left, and both the quad and the texture are 34 wide.
TEST_F(tEditTextDrawing, CenterWiderThanTheFieldFillsTheInnerWidth)
{
    tEditText* edit = mAddField(10, 10, 40, 24);
    edit->mSetHorizontalJustify(kTextJustifyCenter);
    mSetState(*edit, "abcdefghij|");
    EXPECT_EQ(mQuad(edit), "3,3 34x16");
    ASSERT_FALSE(fGraphics.fTextures.empty());
    EXPECT_EQ(fGraphics.fTextures.back().fWidth, 34u);
}

// A width of 5 is less than the 6 pixels of border and padding, so the inner width is negative,
// the window is 0 ... 0 and neither a quad nor a texture is made.
TEST_F(tEditTextDrawing, AFieldNarrowerThanBorderAndPaddingDrawsNoText)
{
    tEditText* edit = mAddField(10, 10, 5, 24);
    mSetState(*edit, "abc|");
    EXPECT_EQ(mQuad(edit), "none");
    EXPECT_TRUE(fGraphics.fTextures.empty());
}

// While it has focus, an empty field still draws an image as wide as the caret, 2 x 16; once focus
// is cleared, nothing is left to draw.
TEST_F(tEditTextDrawing, AnEmptyFocusedFieldShowsItsCaret)
{
    tEditText* edit = mAddField();
    mFrameAt(0.1);
    EXPECT_EQ(mQuad(edit), "3,3 2x16");
    tUIManager::mSetFocus(nullptr);
    mFrameAt(0.2);
    EXPECT_EQ(mQuad(edit), "none");
}

TEST_F(tEditTextDrawing, ScrollingKeepsTheCaretInView)
{
    // Inner width 34: four characters and a bit.
    tEditText* edit = mAddField(10, 10, 40, 24);
    for (char c : std::string("abcdefgh"))
        mType(uint32_t(c));
    mQuad(edit);
    // Eight 8-pixel characters plus the caret make a 66-pixel image. The first window ends on the
    // caret's right edge at 66 and starts 34 before it.
    EXPECT_EQ(mView(*edit), "32-66") << "caret's right edge at the window's right";
    mPress(kEngineKeyArrowLeft);
    mQuad(edit);
    EXPECT_EQ(mView(*edit), "32-66") << "moving inside the window does not scroll";
    for (int i = 0; i < 2; ++i)
        mPress(kEngineKeyArrowLeft);
    mQuad(edit);
    EXPECT_EQ(mView(*edit), "32-66");
    mPress(kEngineKeyArrowLeft); // caret at 32, the window's left edge
    mQuad(edit);
    EXPECT_EQ(mView(*edit), "32-66");
    mPress(kEngineKeyArrowLeft); // one past it
    mQuad(edit);
    EXPECT_EQ(mView(*edit), "24-58") << "the character's left edge at the window's left";
    mPress(kEngineKeyHome);
    mQuad(edit);
    EXPECT_EQ(mView(*edit), "0-34");
    mPress(kEngineKeyEnd);
    mQuad(edit);
    EXPECT_EQ(mView(*edit), "32-66");
    // Resized: realigned on the caret's right edge.
    mPress(kEngineKeyHome);
    mQuad(edit);
    // Width 30 leaves an inner width of 24, so the stored 34-wide window no longer matches and the
    // next render rebuilds it on the caret, which Home put at 0 ... 2.
    edit->mSetWidth(30);
    mFrame();
    mQuad(edit);
    EXPECT_EQ(mView(*edit), "0-24") << "the caret at 0 ... 2, clamped at the start";
    EXPECT_EQ(mQuad(edit), "3,3 24x16");
    mPress(kEngineKeyEnd);
    mQuad(edit);
    // The caret at 64 ... 66 lies past the stored 0 ... 24, so the window moves to end on it: 66 -
    // 24 = 42.
    EXPECT_EQ(mView(*edit), "42-66");
    mPress(kEngineKeyArrowLeft);
    mPress(kEngineKeyArrowLeft);
    mQuad(edit);
    EXPECT_EQ(mView(*edit), "42-66");
    // The two Left presses put the caret at 48 ... 50, inside 42 ... 66. Width 36 gives an inner
    // width of 30, so the window is rebuilt as 50 - 30 = 20 ... 50.
    edit->mSetWidth(36);
    mFrame();
    mQuad(edit);
    EXPECT_EQ(mView(*edit), "20-50") << "realigned on the caret's right edge (48 ... 50)";
}

TEST_F(tEditTextDrawing, MaskedTextIsWhatIsWrapped)
{
    // Wrap width 32: four characters. Unmasked, "a bcdefg" breaks after the
    // blank; masked, the blank is a bullet and the text breaks by width.
    tEditText* edit = mAddField(10, 10, 39, 100);
    tUIMetaData* table = edit->mGetMetaData();
    table->mSetPropertyValue<bool>(edit, tString("WordWrap"), true);
    mSetState(*edit, "a bcdefg|");
    mQuad(edit);
    // The unmasked line count is taken before masking, so both wraps are of the same content.
    const long unmaskedLines = edit->mGetDrawnText().mGetNumLines();
    table->mSetPropertyValue<bool>(edit, tString("TextHidden"), true);
    mQuad(edit);
    // Eight masks at four per line give exactly two lines.
    EXPECT_EQ(edit->mGetDrawnText().mGetNumLines(), 2);
    EXPECT_GT(unmaskedLines, 2);
    tString drawn;
    edit->mGetDrawnText().mGetAsString(drawn);
    EXPECT_EQ(gUTF8(drawn), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\n"
                            "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    // The content is not masked.
    EXPECT_EQ(mState(*edit), "a bcdefg|");
}

TEST_F(tEditTextDrawing, TheHiddenCharacterMasksOnlyTheDrawnText)
{
    tEditText* edit = mAddField();
    tUIMetaData* table = edit->mGetMetaData();
    table->mSetPropertyValue<bool>(edit, tString("TextHidden"), true);
    // Only the first character of the value is used: "*#" masks each of the three characters with
    // "*", including the third, which takes two UTF-8 bytes.
    table->mSetPropertyValue<tString>(edit, tString("HiddenCharacter"), tString("*#"));
    mSetState(*edit, "ab\xC3\xA9|");
    mQuad(edit);
    tString drawn;
    edit->mGetDrawnText().mGetAsString(drawn);
    EXPECT_EQ(gUTF8(drawn), "***");
    EXPECT_EQ(gUTF8(edit->mGetTextAsString()), "ab\xC3\xA9");
    // Empty: the bullet again.
    table->mSetPropertyValue<tString>(edit, tString("HiddenCharacter"), tString());
    // An empty value falls back to the default mask, one bullet per character.
    mQuad(edit);
    edit->mGetDrawnText().mGetAsString(drawn);
    EXPECT_EQ(gUTF8(drawn), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
}

TEST_F(tEditTextDrawing, SelectAllOnFocusUnfocusedDrawsNoSelectionNorCaret)
{
    tEditText* edit = mAddField(10, 10, 200, 24, false);
    edit->mSetSelectAllOnFocus(true);
    mSetState(*edit, "a[bc|");
    // Without focus, the drawn text gets an empty selection at 0 and no caret, while the content
    // keeps its selection a[bc|.
    mQuad(edit);
    EXPECT_TRUE(edit->mGetDrawnText().fSelection.mIsEmpty());
    EXPECT_EQ(edit->mGetDrawnText().fSelection.fEnd, 0);
    EXPECT_FALSE(edit->mGetDrawnText().mIsCursorShown());
    EXPECT_EQ(mState(*edit), "a[bc|");
}

TEST_F(tEditTextDrawing, PageSizeComesFromTheFirstWindow)
{
    // Inner height 48: three lines of six.
    tEditText* edit = mAddField(10, 10, 200, 54);
    edit->mGetMetaData()->mSetPropertyValue<bool>(edit, tString("OneLineOnly"), false);
    mSetState(*edit, "|a\nb\nc\nd\ne\nf");
    mFrame();
    mQuad(edit);
    EXPECT_EQ(edit->mGetPageSize(), 3);
    mPress(kEngineKeyPageDown);
    EXPECT_EQ(mState(*edit), "a\nb\nc\n|d\ne\nf");
}

TEST_F(tEditTextDrawing, AnIdleFocusedFieldMakesOneTexturePerBlinkPhase)
{
    tEditText* edit = mAddField();
    mSetState(*edit, "abc|");
    // Textures made while the state was set are cleared, so only those of the idle frames count.
    fGraphics.fTextures.clear();
    // Frames every 0.05 s for two seconds: four phases.
    for (int frame = 1; frame <= 40; ++frame)
    {
        mFrameAt(0.05 * frame);
        mRender(edit);
    }
    // Forty frames span two seconds. Four textures mean a new one is made only when the blink
    // phase flips, here every half second, not on each frame.
    EXPECT_EQ(fGraphics.fTextures.size(), 4u);
}

TEST_F(tEditTextDrawing, AnImageThatCannotBeMadeDrawsNothing)
{
    tEditText* edit = mAddField();
    mSetState(*edit, "abc|");
    // Only the next image is refused, so the first render fails and a later one succeeds.
    fGraphics.mFonts().fRefuseNextImage = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(mQuad(edit), "none");
    const std::string errors = testing::internal::GetCapturedStderr();
    // The failure is reported once on stderr, as a single line starting with "[Ostrel] ".
    EXPECT_EQ(errors.rfind("[Ostrel] ", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
    // The field stays usable and draws again once the image can be made.
    EXPECT_TRUE(mType('d'));
    // Typing "d" gives "abcd|": four 8-pixel characters plus the caret, 34 wide.
    EXPECT_EQ(mQuad(edit), "3,3 34x16");
}

TEST_F(tEditTextDrawing, TheClassDefaults)
{
    tEditText edit;
    EXPECT_EQ(edit.mGetPadding(), tUIThickness(2));
    EXPECT_EQ(edit.mGetBorderThickness(), tUIThickness(1));
    EXPECT_TRUE(edit.mIsClippingEnabled());
    EXPECT_EQ(edit.mGetColor(), tColor(255, 255, 255, 255));
    EXPECT_EQ(edit.mGetCursorColor(), tColor(0, 0, 0, 255));
    // -1 means no limit, the value the paste tests use for a field that takes all of the
    // clipboard.
    EXPECT_EQ(edit.mGetInputSizeLimit(), -1);
    EXPECT_TRUE(edit.mIsEmpty());
    bool oneLine = false;
    edit.mGetMetaData()->mGetPropertyValue<bool>(&edit, tString("OneLineOnly"), oneLine);
    EXPECT_TRUE(oneLine);
}

TEST_F(tEditTextDrawing, ContentSizeIsTheTextWithBorderAndPadding)
{
    tEditText* edit = mAddField();
    mSetState(*edit, "abcd|");
    long width = 0, height = 0;
    edit->mGetContentSize(width, height);
    // 16 is one line and 6 is border 1 plus padding 2 on each side. The width is only bounded from
    // below, by four 8-pixel characters.
    EXPECT_EQ(height, 16 + 6);
    EXPECT_GE(width, 32 + 6);
}

} // namespace
