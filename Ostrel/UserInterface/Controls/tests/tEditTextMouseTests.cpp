// Mouse placement and drag selection, focus, caret blink and the font that
// follows the enabled state.

#include "tEditTextTestFixture.h"

#include "UserInterface/Core/tUIProperty.h"

#include "Application/tMouseEvent.h"
#include "DrawText/tTextAttributes.h"
#include "Platform/qEngineKeys.h"

namespace
{

// Event types and the button mask handed to mMouse; kLeftHeld is passed on downs and on moves that
// should drag.
constexpr int32_t kDown = 1;
constexpr int32_t kUp = 2;
constexpr int32_t kMove = 12;
constexpr int32_t kLeftHeld = 1;

// The field's first character starts at screen x 13 (10 + border 1 + padding
// 2); each is 8 wide. A point just right of boundary n.
int32_t At(long n)
{
    // With the default field left of 10, At(2) = 13 + 16 + 1 = 30, one pixel past the boundary
    // between b and c, so a click there lands on position 2.
    return int32_t(13 + 8 * n + 1);
}

// Adds nothing to the shared fixture; it only gives these tests their own suite name.
class tEditTextMouse : public tEditTextTest
{
};

TEST_F(tEditTextMouse, ClickShiftClickAndDragSelect)
{
    tEditText* edit = mAddField();
    mSetState(*edit, "abcdef|");
    // The press takes the mouse capture for the field and the release gives it up, which the next
    // lines check.
    EXPECT_TRUE(mMouse(kDown, At(2), 20, kLeftHeld));
    EXPECT_EQ(tUIManager::mGetControlWithMouseCapture(), edit);
    EXPECT_TRUE(mMouse(kUp, At(2), 20));
    EXPECT_EQ(mState(*edit), "ab|cdef");
    EXPECT_EQ(tUIManager::mGetControlWithMouseCapture(), nullptr);

    // Shift extends from the caret left at 2, which becomes the anchor, to the click at 4.
    EXPECT_TRUE(mMouse(kDown, At(4), 20, kLeftHeld, kModifierLeftShift));
    mMouse(kUp, At(4), 20, 0, kModifierLeftShift);
    EXPECT_EQ(mState(*edit), "ab[cd|ef");

    // A drag: the anchor stays where the button went down.
    mMouse(kDown, At(1), 20, kLeftHeld);
    // Counts are reset here so that only the drag's own value events are counted.
    fCounts = tEditCounts();
    EXPECT_TRUE(mMouse(kMove, At(3), 20, kLeftHeld));
    EXPECT_EQ(mState(*edit), "a[bc|def");
    EXPECT_EQ(fCounts.fValue, 1);
    // y 22 is still on the first line and x is unchanged, so the hit position is the same and no
    // second value event follows.
    mMouse(kMove, At(3), 22, kLeftHeld); // the same position: no event
    EXPECT_EQ(fCounts.fValue, 1);
    mMouse(kUp, At(3), 20);
    // Without the button held a move selects nothing.
    mMouse(kMove, At(5), 20);
    // The selection left by the drag stays as it was.
    EXPECT_EQ(mState(*edit), "a[bc|def");
}

TEST_F(tEditTextMouse, FirstClickWithSelectAllOnFocusSelectsAllAndPlacesNoCaret)
{
    // Created without focus, so the first click is the one that gives it.
    tEditText* edit = mAddField(10, 10, 200, 24, false);
    edit->mSetSelectAllOnFocus(true);
    mSetState(*edit, "ab|cd");
    // That focusing click selects everything and takes no capture, so the held-button move after
    // it does not start a drag.
    EXPECT_TRUE(mMouse(kDown, At(1), 20, kLeftHeld));
    EXPECT_TRUE(edit->mHasFocus());
    EXPECT_EQ(mState(*edit), "[abcd|");
    EXPECT_EQ(tUIManager::mGetControlWithMouseCapture(), nullptr);
    // No drag from that click.
    mMouse(kMove, At(3), 20, kLeftHeld);
    mMouse(kUp, At(3), 20);
    EXPECT_EQ(mState(*edit), "[abcd|");
    // The next click places the caret.
    mMouse(kDown, At(3), 20, kLeftHeld);
    mMouse(kUp, At(3), 20);
    EXPECT_EQ(mState(*edit), "abc|d");
}

TEST_F(tEditTextMouse, AClickBelowTheLastLineGivesTheLastPosition)
{
    // Height 100 leaves room below the text: lines are 16 high from y 13, so two lines end at 45
    // and y 90 lies below them both.
    tEditText* edit = mAddField(10, 10, 200, 100);
    // With one-line mode off the newline makes a second line.
    edit->mGetMetaData()->mSetPropertyValue<bool>(edit, tString("OneLineOnly"), false);
    mSetState(*edit, "|ab\ncd");
    mMouse(kDown, At(1), 90, kLeftHeld);
    mMouse(kUp, At(1), 90);
    EXPECT_EQ(mState(*edit), "ab\ncd|");
}

// One expected caret state at a frame time: whether the caret is shown at all, and whether it is
// in its hidden blink phase.
struct tBlinkRow
{
    double fTime;
    bool fShown;
    bool fInvisible;
};

TEST_F(tEditTextMouse, CaretBlinksWithAOneSecondPeriodWhileFocused)
{
    tEditText* edit = mAddField(10, 10, 200, 24, false);
    mFrameAt(0.2);
    EXPECT_FALSE(edit->mGetContentText().mIsCursorShown()) << "unfocused";
    tUIManager::mSetFocus(edit);
    // The focus at 0.3 begins the first cycle.
    const std::vector<tBlinkRow> rows = {
        {0.3, true, false}, {0.7, true, false}, {0.8, true, false}, {0.81, true, true},
        {1.29, true, true}, {1.3, true, false}, {1.8, true, false}, {1.9, true, true},
    };
    // The rows show the caret visible from 0.3 to 0.8, hidden from just after 0.8 to 1.29, and
    // visible again at 1.3: half a second in each phase.
    for (const tBlinkRow& row : rows)
    {
        SCOPED_TRACE(row.fTime);
        mFrameAt(row.fTime);
        EXPECT_EQ(edit->mGetContentText().mIsCursorShown(), row.fShown);
        EXPECT_EQ(edit->mGetContentText().mIsCursorInvisible(), row.fInvisible);
    }
    // A key in the hidden phase shows the caret at once.
    mType('x');
    mFrameAt(1.95);
    EXPECT_FALSE(edit->mGetContentText().mIsCursorInvisible());
    mFrameAt(2.46);
    EXPECT_TRUE(edit->mGetContentText().mIsCursorInvisible());

    // Losing the focus clears both flags, not just the blink.
    tUIManager::mSetFocus(nullptr);
    mFrameAt(2.5);
    EXPECT_FALSE(edit->mGetContentText().mIsCursorShown());
    EXPECT_FALSE(edit->mGetContentText().mIsCursorInvisible());
}

TEST_F(tEditTextMouse, ReadOnlyFieldShowsNoCaret)
{
    tEditText* edit = mAddField();
    // The field has the focus from mAddField, yet being read-only it shows no caret.
    edit->mGetMetaData()->mSetPropertyValue<bool>(edit, tString("ReadOnly"), true);
    mFrameAt(0.1);
    EXPECT_FALSE(edit->mGetContentText().mIsCursorShown());
}

double PointSize(const tEditText& edit)
{
    // The point size of the attributes in force at the first character, which tells which of the
    // two fonts is applied.
    return edit.mGetContentText().mGetTextAttributes(0, 0).mPointSize();
}

TEST_F(tEditTextMouse, TheFontFollowsTheEffectiveEnabledState)
{
    tEditText* edit = mAddField();
    mSetState(*edit, "ab|");
    tFont font;
    edit->mGetFont(font);
    font.fSize = 20;
    // Font and DisabledFont are given different sizes, 20 and 10, so each reading shows which one
    // is in use.
    edit->mGetMetaData()->mSetPropertyValue<tFont>(edit, tString("Font"), font);
    font.fSize = 10;
    edit->mGetMetaData()->mSetPropertyValue<tFont>(edit, tString("DisabledFont"), font);
    EXPECT_EQ(PointSize(*edit), 20);
    edit->mSetEnabled(false);
    EXPECT_EQ(PointSize(*edit), 10);
    edit->mSetEnabled(true);
    EXPECT_EQ(PointSize(*edit), 20);
    // An ancestor's change reaches the field by the next frame.
    fLayout->mSetEnabled(false);
    mFrame();
    EXPECT_EQ(PointSize(*edit), 10);
    fLayout->mSetEnabled(true);
    mFrame();
    EXPECT_EQ(PointSize(*edit), 20);
}

TEST_F(tEditTextMouse, TextPropertyReplacesTheContentAndReadsItBack)
{
    tEditText* edit = mAddField();
    tUIMetaData* table = edit->mGetMetaData();
    // The Text property is set through its string form, as a markup reader would set it.
    EXPECT_TRUE(
        table->mGetPropertyByName(tString("Text"))->mSetFromString(edit, tString("one\ntwo")));
    EXPECT_EQ(mState(*edit), "one\ntwo|");
    EXPECT_EQ(edit->mGetContentText().mGetNumLines(), 2);
    // Setting the property clears the content first and then sets it, so two content events
    // arrive.
    EXPECT_EQ(fCounts.fContent, 2); // cleared, then set
    tString back;
    table->mGetPropertyValue<tString>(edit, tString("Text"), back);
    EXPECT_EQ(gUTF8(back), "one\ntwo");
    tString name;
    edit->mGetTagNameImpl(name);
    EXPECT_EQ(gUTF8(name), "EditText");
}

} // namespace
