// Popup placement on a 640 x 480 screen, the popup's hooks against its target
// and parent in both orders of destruction, and the tool tip with the kit's
// frames and injected mouse moves.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "UserInterface/Controls/tLabelBase.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Controls/tToolTipControl.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Text/tUIWrappedText.h"

namespace
{

// A fixed-size panel to place against.
tDirectLayout* Panel(long left, long top, unsigned long width, unsigned long height)
{
    // The panel is positioned with its own left and top and given a fixed size. The caller adds it
    // to a parent.
    auto* panel = new tDirectLayout();
    panel->mSetLeft(left);
    panel->mSetTop(top);
    panel->mSetSize(width, height);
    return panel;
}

// Sets a property by name from text. Returns false when the property is missing or refuses the
// text.
bool SetText(tUIObject* object, const char* name, const char* text)
{
    tUIProperty* property = object->mGetMetaData()->mGetPropertyByName(tString(name));
    return property != nullptr && property->mSetFromString(object, tString(text));
}

// Reads a property back as text. The result is empty when the property does not exist.
std::string Text(tUIObject* object, const char* name)
{
    tString out;
    tUIProperty* property = object->mGetMetaData()->mGetPropertyByName(tString(name));
    if (property != nullptr)
        property->mGetAsString(object, out);
    return out.mCharStr();
}

class tPopupTest : public tButtonTest
{
protected:
    void SetUp() override
    {
        tButtonTest::SetUp();
        // A fixed 640 x 480 screen gives every edge case in the tables known bounds. The frame
        // applies the new size.
        tUIManager::mSetScreenSize(640, 480);
        mFrame();
    }

    // A closed 100 x 50 popup in parent.
    tPopupControl* mPopup(tUIControl* parent)
    {
        // The popup is created collapsed and is placed only when made visible. Its 100 x 50 size
        // is what all the expected positions are computed from.
        auto* popup = new tPopupControl();
        popup->mSetVisibility(kVisibilityCollapsed);
        popup->mSetSize(100, 50);
        parent->mAddControl(popup);
        return popup;
    }

    // The popup's top-left corner on the screen.
    static std::string mScreenPos(tPopupControl* popup)
    {
        // The popup's left and top are relative to its parent, so the parent's screen origin is
        // added to get screen coordinates.
        long x = popup->mGetLeft();
        long y = popup->mGetTop();
        if (tUIControl* parent = popup->mGetParent())
        {
            tUIRect origin;
            parent->mGetControlScreenRect(origin);
            x += origin.fLeft;
            y += origin.fTop;
        }
        return std::to_string(x) + "," + std::to_string(y);
    }
};

struct tPlacement
{
    const char* fName;
    eLocation fLocation;
    eOverflowAdjustment fOverflow;
    tUIRect fTarget;   // in the full-screen layout
    tUIPoint fMouse;   // for MousePos
    const char* fWant; // screen position of the popup's corner
};

TEST_F(tPopupTest, PlacementByLocationAndOverflowTable)
{
    // Each row traces through the 100 x 50 popup. "bottom nudged": the target ends at 480, so the
    // popup is pulled up to 480 - 50 = 430, and flipping instead puts it at 440 - 50 = 390. "right
    // nudged": 640 - 100 = 540. "center at the bottom-right corner": centring on the target would
    // give (570, 445), but the popup stays 15 pixels inside the screen, at 640 - 115 = 525 and 480
    // - 65 = 415. "mouse near the bottom": 15 below the mouse does not fit, so the popup goes
    // above it, at 460 - 15 - 50 = 395.
    const tPlacement cases[] = {
        {"bottom", kLocationBottom, kOverflowNudge, {100, 100, 80, 20}, {}, "100,120"},
        {"bottom flip with room",
         kLocationBottom,
         kOverflowFlip,
         {100, 100, 80, 20},
         {},
         "100,120"},
        {"bottom nudged to the screen's bottom edge",
         kLocationBottom,
         kOverflowNudge,
         {100, 440, 80, 40},
         {},
         "100,430"},
        {"bottom flipped above", kLocationBottom, kOverflowFlip, {100, 440, 80, 40}, {}, "100,390"},
        {"bottom flipped without room above: the top edge",
         kLocationBottom,
         kOverflowFlip,
         {100, 20, 80, 450},
         {},
         "100,0"},
        {"right", kLocationRight, kOverflowNudge, {100, 100, 80, 20}, {}, "180,100"},
        {"right nudged", kLocationRight, kOverflowNudge, {580, 100, 60, 20}, {}, "540,100"},
        {"right flipped to the left",
         kLocationRight,
         kOverflowFlip,
         {580, 100, 60, 20},
         {},
         "480,100"},
        {"right flipped without room: the left edge",
         kLocationRight,
         kOverflowFlip,
         {50, 100, 590, 20},
         {},
         "0,100"},
        {"top", kLocationTop, kOverflowNudge, {100, 100, 80, 20}, {}, "100,50"},
        {"top nudged", kLocationTop, kOverflowNudge, {100, 20, 80, 20}, {}, "100,0"},
        {"top flipped below", kLocationTop, kOverflowFlip, {100, 20, 80, 20}, {}, "100,40"},
        {"top flipped below, cut by the bottom",
         kLocationTop,
         kOverflowFlip,
         {100, 20, 80, 440},
         {},
         "100,430"},
        {"left", kLocationLeft, kOverflowNudge, {300, 100, 80, 20}, {}, "200,100"},
        {"left nudged", kLocationLeft, kOverflowNudge, {20, 100, 80, 20}, {}, "0,100"},
        {"left flipped right", kLocationLeft, kOverflowFlip, {20, 100, 80, 20}, {}, "100,100"},
        {"left flipped right, cut by the right",
         kLocationLeft,
         kOverflowFlip,
         {20, 100, 600, 20},
         {},
         "540,100"},
        {"center", kLocationCenter, kOverflowNudge, {200, 200, 100, 50}, {}, "200,200"},
        {"center odd", kLocationCenter, kOverflowFlip, {200, 200, 101, 51}, {}, "200,200"},
        {"center at the top-left corner",
         kLocationCenter,
         kOverflowFlip,
         {0, 0, 40, 20},
         {},
         "15,15"},
        {"center at the bottom-right corner",
         kLocationCenter,
         kOverflowNudge,
         {600, 460, 40, 20},
         {},
         "525,415"},
        {"screen position", kLocationScreenPos, kOverflowNudge, {100, 100, 80, 20}, {}, "15,15"},
        {"screen position flip",
         kLocationScreenPos,
         kOverflowFlip,
         {100, 100, 80, 20},
         {},
         "15,15"},
        {"mouse: moved below it", kLocationMousePos, kOverflowNudge, {}, {300, 200}, "300,215"},
        {"mouse near the bottom: pushed up, then above it",
         kLocationMousePos,
         kOverflowFlip,
         {},
         {300, 460},
         "300,395"},
        {"mouse at the top-left corner", kLocationMousePos, kOverflowNudge, {}, {0, 0}, "15,15"},
    };
    for (const tPlacement& c : cases)
    {
        SCOPED_TRACE(c.fName);
        // The target sits in the full-screen layout, so its rectangle in the table is also its
        // screen rectangle. The mouse position matters only for the MousePos rows.
        tDirectLayout* target =
            Panel(c.fTarget.fLeft, c.fTarget.fTop, c.fTarget.fWidth, c.fTarget.fHeight);
        fLayout->mAddControl(target);
        tPopupControl* popup = mPopup(fLayout);
        popup->mSetTarget(target);
        popup->mSetPopupLocation(c.fLocation);
        popup->mSetOverflow(c.fOverflow);
        tUIManager::mSetMousePosition(c.fMouse);
        mFrame();
        // Opening places the popup at once, and the position is checked before any further frame.
        popup->mSetVisibility(kVisibilityVisible);
        EXPECT_EQ(mScreenPos(popup), c.fWant);
        // A layout pass never moves it.
        mFrame();
        EXPECT_EQ(mScreenPos(popup), c.fWant);
        // The laid-out rectangle must agree with the left and top set by placement.
        EXPECT_EQ(popup->mGetActualRect().fLeft, popup->mGetLeft());
        EXPECT_EQ(popup->mGetActualRect().fTop, popup->mGetTop());
        // Deleted per row, so each row starts without the previous popup or target.
        delete popup;
        delete target;
    }
}

TEST_F(tPopupTest, OffsetsApplyWhenOpenAndAtTheNextOpening)
{
    tDirectLayout* target = Panel(100, 100, 80, 20);
    fLayout->mAddControl(target);
    tPopupControl* popup = mPopup(fLayout);
    popup->mSetTarget(target);
    popup->mSetVisibility(kVisibilityVisible);
    EXPECT_EQ(mScreenPos(popup), "100,120");
    // Changing an offset while the popup is open places it again at once, 100 + 5.
    popup->mSetXOffset(5); // open: placed again from scratch
    EXPECT_EQ(mScreenPos(popup), "105,120");
    // Setting the same offset again gives the same position. Offsets do not accumulate, because
    // placement starts from scratch.
    popup->mSetXOffset(5);
    EXPECT_EQ(mScreenPos(popup), "105,120");
    popup->mSetVisibility(kVisibilityHidden);
    // While the popup is hidden, offsets are only stored. They apply when it is shown: 100 - 3 =
    // 97 and 120 + 7 = 127.
    popup->mSetYOffset(7);
    popup->mSetXOffset(-3);
    EXPECT_EQ(mScreenPos(popup), "105,120"); // hidden: not moved
    popup->mSetVisibility(kVisibilityVisible);
    EXPECT_EQ(mScreenPos(popup), "97,127");
}

TEST_F(tPopupTest, TargetNameNobodyOrItselfPlacesAgainstTheParent)
{
    // With an unknown name, or the popup's own name, there is no usable target. The popup is then
    // placed below its parent, at 100,100 + 100.
    tDirectLayout* parent = Panel(100, 100, 200, 100);
    fLayout->mAddControl(parent);
    tDirectLayout* named = Panel(400, 50, 40, 40);
    named->mSetName(tString("Named"));
    fLayout->mAddControl(named);
    mFrame();
    tPopupControl* popup = mPopup(parent);
    popup->mSetName(tString("ThePopup"));
    const char* names[] = {"NoSuchControl", "ThePopup"};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SetText(popup, "TargetName", name));
        popup->mSetVisibility(kVisibilityVisible);
        EXPECT_EQ(mScreenPos(popup), "100,200");
        popup->mSetVisibility(kVisibilityCollapsed);
    }
    // A matching name finds the control. The popup opens below it, at 50 + 40 = 90.
    EXPECT_TRUE(SetText(popup, "TargetName", "Named"));
    EXPECT_EQ(popup->mGetTarget(), named);
    popup->mSetVisibility(kVisibilityVisible);
    EXPECT_EQ(mScreenPos(popup), "400,90");
    EXPECT_EQ(popup->mGetFollowedTarget(), named);
    // Another name unhooks the old target at once.
    EXPECT_TRUE(SetText(popup, "TargetName", "NoSuchControl"));
    // The old target's size-changed handler is removed as soon as the name changes, not at the
    // next placement.
    EXPECT_EQ(named->fSizeChangedEvent.mGetHandlerCount(), 0u);
    EXPECT_EQ(popup->mGetFollowedTarget(), nullptr);
}

TEST_F(tPopupTest, ScreenPositionInAnOffsetParent)
{
    tDirectLayout* parent = Panel(50, 40, 300, 300);
    fLayout->mAddControl(parent);
    mFrame();
    tPopupControl* popup = mPopup(parent);
    popup->mSetPopupLocation(kLocationScreenPos);
    popup->mSetVisibility(kVisibilityVisible);
    // A screen position of 15,15 inside a parent at (50, 40) becomes -35,-25 relative to that
    // parent.
    EXPECT_EQ(popup->mGetLeft(), -35);
    EXPECT_EQ(popup->mGetTop(), -25);
    EXPECT_EQ(mScreenPos(popup), "15,15");
}

TEST_F(tPopupTest, UnknownEnumerationTextsAreRefused)
{
    tPopupControl* popup = mPopup(fLayout);
    // Only exact spellings are accepted. Refused texts, whether they differ in case, carry extra
    // spaces, add a newline, are empty or are numbers, keep the last accepted value, as the checks
    // below confirm.
    EXPECT_TRUE(SetText(popup, "PopupLocation", "TargetPos"));
    EXPECT_TRUE(SetText(popup, "Overflow", "Flip"));
    for (const char* bad : {"bottom", "", " Top", "Flips", "8", "Nudge\n"})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SetText(popup, "PopupLocation", bad));
        EXPECT_FALSE(SetText(popup, "Overflow", bad));
    }
    EXPECT_EQ(Text(popup, "PopupLocation"), "TargetPos");
    EXPECT_EQ(Text(popup, "Overflow"), "Flip");
}

TEST_F(tPopupTest, ResizedTargetOrParentPlacesAnOpenPopupAgain)
{
    tDirectLayout* target = Panel(100, 100, 80, 20);
    fLayout->mAddControl(target);
    tPopupControl* popup = mPopup(fLayout);
    popup->mSetTarget(target);
    popup->mSetVisibility(kVisibilityVisible);
    // An open popup follows its target's new height, to 100 + 60 = 160.
    target->mSetSize(80, 60);
    mFrame();
    EXPECT_EQ(mScreenPos(popup), "100,160");
    popup->mSetVisibility(kVisibilityCollapsed);
    // A closed popup ignores the resize and stays where it was last placed.
    target->mSetSize(80, 30);
    mFrame();
    EXPECT_EQ(mScreenPos(popup), "100,160"); // closed: not moved
}

// Both orders of destruction, each followed by a resize of the survivor.
TEST_F(tPopupTest, DestroyingTargetOrPopupFirstLeavesNothingDangling)
{
    {
        SCOPED_TRACE("target first");
        tDirectLayout* target = Panel(100, 100, 80, 20);
        tDirectLayout* parent = Panel(0, 0, 640, 480);
        fLayout->mAddControl(parent);
        fLayout->mAddControl(target);
        tPopupControl* popup = mPopup(parent);
        popup->mSetTarget(target);
        popup->mSetVisibility(kVisibilityVisible);
        EXPECT_EQ(popup->mGetFollowedTarget(), target);
        // Deleting the target clears both the popup's target and the target it follows.
        delete target;
        EXPECT_EQ(popup->mGetTarget(), nullptr);
        EXPECT_EQ(popup->mGetFollowedTarget(), nullptr);
        // With no target, the popup is placed below its parent, which is now 400 high, so it lands
        // at 0,400.
        parent->mSetSize(600, 400); // the popup is placed against its parent now
        mFrame();
        EXPECT_EQ(mScreenPos(popup), "0,400");
        // Placing again with no target must still work.
        popup->mPositionPopup();
        delete parent; // the parent, holding the popup, goes too
        mFrame();
    }
    {
        SCOPED_TRACE("popup first");
        tDirectLayout* target = Panel(100, 100, 80, 20);
        tDirectLayout* parent = Panel(0, 0, 640, 480);
        fLayout->mAddControl(parent);
        fLayout->mAddControl(target);
        tPopupControl* popup = mPopup(parent);
        popup->mSetTarget(target);
        popup->mSetVisibility(kVisibilityVisible);
        // An open popup hooks one size-changed handler on its target and one on its parent.
        // Deleting the popup removes both, so the later resizes reach nothing freed.
        EXPECT_EQ(target->fSizeChangedEvent.mGetHandlerCount(), 1u);
        EXPECT_EQ(parent->fSizeChangedEvent.mGetHandlerCount(), 1u);
        delete popup;
        EXPECT_EQ(target->fSizeChangedEvent.mGetHandlerCount(), 0u);
        EXPECT_EQ(parent->fSizeChangedEvent.mGetHandlerCount(), 0u);
        target->mSetSize(90, 30);
        parent->mSetSize(500, 400);
        mFrame();
        delete target;
        delete parent;
    }
    {
        SCOPED_TRACE("popup inside its target, the target deleted");
        tDirectLayout* target = Panel(100, 100, 80, 20);
        fLayout->mAddControl(target);
        // The popup is a child of its own target, so deleting the target takes the popup with it.
        // The layout resize afterwards must reach none of its hooks.
        tPopupControl* popup = mPopup(target);
        popup->mSetTarget(target);
        popup->mSetVisibility(kVisibilityVisible);
        EXPECT_EQ(mScreenPos(popup), "100,120");
        delete target;
        fLayout->mSetSize(600, 400);
        mFrame();
    }
}

TEST_F(tPopupTest, ChangingTargetOrParentUnhooksTheOldOne)
{
    tDirectLayout* first = Panel(100, 100, 80, 20);
    tDirectLayout* second = Panel(300, 100, 80, 20);
    tDirectLayout* otherParent = Panel(0, 0, 640, 480);
    fLayout->mAddControl(first);
    fLayout->mAddControl(second);
    fLayout->mAddControl(otherParent);
    tPopupControl* popup = mPopup(fLayout);
    popup->mSetTarget(first);
    popup->mSetVisibility(kVisibilityVisible);
    EXPECT_EQ(first->fSizeChangedEvent.mGetHandlerCount(), 1u);
    popup->mSetTarget(second);
    // Switching targets unhooks the first target at once. After placement the second target holds
    // the one handler, and the popup sits below it at 300,120.
    EXPECT_EQ(first->fSizeChangedEvent.mGetHandlerCount(), 0u);
    popup->mPositionPopup();
    EXPECT_EQ(second->fSizeChangedEvent.mGetHandlerCount(), 1u);
    EXPECT_EQ(mScreenPos(popup), "300,120");
    const std::size_t layoutHandlers = fLayout->fSizeChangedEvent.mGetHandlerCount();
    // Moving the popup to another parent moves the parent hook: the layout loses one handler and
    // the new parent gains one.
    otherParent->mAddControl(popup);
    EXPECT_EQ(fLayout->fSizeChangedEvent.mGetHandlerCount(), layoutHandlers - 1);
    EXPECT_EQ(otherParent->fSizeChangedEvent.mGetHandlerCount(), 1u);
    // Still drawn above the tree in its new place.
    const std::vector<tUIControl*>& layers = tUIManager::mGetUIManager()->mGetTopMostControls();
    EXPECT_NE(std::find(layers.begin(), layers.end(), popup), layers.end());
    // Deleting otherParent also deletes the popup it now holds, before the remaining panels are
    // deleted.
    delete otherParent;
    delete first;
    delete second;
    mFrame();
}

// The tool tip

class tToolTipTest : public tButtonTest
{
protected:
    void SetUp() override
    {
        tButtonTest::SetUp();
        // mAdd places the panel at (100, 100), 100 x 50. Setting tool-tip text creates the tip as
        // a child of the panel, which mGetToolTipChild finds.
        fPanel = mAdd(Panel(100, 100, 100, 50), 100, 100);
        fPanel->mSetToolTipText(tString("Hello"));
        fTip = tToolTipControl::mGetToolTipChild(fPanel);
        ASSERT_NE(fTip, nullptr);
        // Away from where an earlier test left the mouse.
        mMoveTo(1, 1, 0.0);
        mMoveTo(2, 2, 0.0);
    }

    void mMoveTo(long x, long y, double seconds)
    {
        // Injects the move, then runs a frame at the given clock time in seconds, so each delay is
        // measured against these times.
        fInput.mMouseMove(int32_t(x), int32_t(y));
        mFrameAt(seconds);
    }
    bool mShown() const { return fTip->mGetVisibility() == kVisibilityVisible; }

    tDirectLayout* fPanel = nullptr;
    tToolTipControl* fTip = nullptr;
};

TEST_F(tToolTipTest, ShowsAfterTheDelayBelowTheMouseAndTimesOut)
{
    EXPECT_EQ(fTip->mGetTarget(), fPanel);
    EXPECT_EQ(fTip->mGetVisibility(), kVisibilityCollapsed);
    // The mouse rests from 1.0, so the tip appears at 2.0 and not at 1.99, 25 pixels below the
    // mouse at (120, 145). It closes at 12.0, ten seconds after opening, and stays closed.
    mMoveTo(120, 120, 1.0);
    mFrameAt(1.5);
    EXPECT_FALSE(mShown());
    mFrameAt(1.99);
    EXPECT_FALSE(mShown());
    mFrameAt(2.0);
    ASSERT_TRUE(mShown());
    tUIRect rect;
    fTip->mGetControlScreenRect(rect);
    EXPECT_EQ(rect.fLeft, 120);
    EXPECT_EQ(rect.fTop, 145);
    // Up for 10000 ms from the opening.
    mFrameAt(11.99);
    EXPECT_TRUE(mShown());
    mFrameAt(12.0);
    EXPECT_FALSE(mShown());
    mFrameAt(20.0);
    EXPECT_FALSE(mShown());
    // Back only once the mouse moved beyond the allowance and rested again.
    mMoveTo(122, 122, 21.0);
    mFrameAt(23.0);
    EXPECT_FALSE(mShown());
    mMoveTo(125, 122, 24.0);
    mFrameAt(24.5);
    EXPECT_FALSE(mShown());
    mFrameAt(25.0);
    EXPECT_TRUE(mShown());
}

TEST_F(tToolTipTest, MotionWithinTheAllowanceKeepsTheCountdown)
{
    mMoveTo(120, 120, 1.0);
    // Moving 2 pixels keeps the countdown started at 1.0, so the tip shows at 2.0. Moving 3 pixels
    // hides it and restarts the countdown, so it shows again at 2.5 + 1.0 = 3.5.
    mMoveTo(122, 118, 1.6); // 2 pixels: still resting
    mFrameAt(2.0);
    EXPECT_TRUE(mShown());
    mMoveTo(125, 118, 2.5); // 3 pixels: hidden, counted again
    EXPECT_FALSE(mShown());
    mFrameAt(3.4);
    EXPECT_FALSE(mShown());
    mFrameAt(3.5);
    EXPECT_TRUE(mShown());
}

TEST_F(tToolTipTest, DisappearDelayZeroStaysUpAndNegativeMotionIsIgnored)
{
    // A disappearance delay of 0 keeps the tip up through frame 500. A maximum motion of -1 is
    // accepted and stored, and motion inside the panel then no longer hides the tip.
    fTip->mSetDisappearanceDelay(0);
    EXPECT_TRUE(SetText(fTip, "MaxMouseMotion", "-1"));
    EXPECT_EQ(fTip->mGetMaxMouseMotion(), -1);
    mMoveTo(120, 120, 1.0);
    mFrameAt(2.0);
    ASSERT_TRUE(mShown());
    mFrameAt(500.0);
    EXPECT_TRUE(mShown());
    // Far moves inside the control no longer count as moving.
    mMoveTo(190, 140, 501.0);
    EXPECT_TRUE(mShown());
    // Leaving for a control without a tip still hides it.
    mMoveTo(300, 250, 502.0);
    EXPECT_FALSE(mShown());
}

TEST_F(tToolTipTest, NearestTipOfTheControlUnderTheMouseIsTheActiveOne)
{
    // The plain child covers screen 100..140 by 100..120, and the child with its own tip covers
    // 150..190 by 100..120.
    tDirectLayout* plain = Panel(0, 0, 40, 20);
    fPanel->mAddControl(plain);
    tDirectLayout* own = Panel(50, 0, 40, 20);
    fPanel->mAddControl(own);
    own->mSetToolTipText(tString("Own"));
    tToolTipControl* ownTip = tToolTipControl::mGetToolTipChild(own);
    ASSERT_NE(ownTip, nullptr);
    mFrame();
    mMoveTo(110, 110, 1.0); // over the child without a tip
    mFrameAt(2.0);
    EXPECT_TRUE(mShown());
    EXPECT_EQ(tToolTipControl::mGetActiveToolTip(), fTip);
    // Moving onto the child with its own tip hides the panel's tip at once. The child's tip shows
    // after its own delay and becomes the active one.
    mMoveTo(160, 110, 3.0); // over the child with its own
    EXPECT_FALSE(mShown());
    mFrameAt(4.0);
    EXPECT_FALSE(mShown());
    EXPECT_EQ(ownTip->mGetVisibility(), kVisibilityVisible);
    EXPECT_EQ(tToolTipControl::mGetActiveToolTip(), ownTip);
}

TEST_F(tToolTipTest, TextChangesReplaceOrHideTheTip)
{
    mMoveTo(120, 120, 1.0);
    mFrameAt(2.0);
    ASSERT_TRUE(mShown());
    // Changing the text of a showing tip hides the tip and updates its text child.
    fTip->mSetText(tString("Changed"));
    EXPECT_FALSE(mShown());
    ASSERT_NE(fTip->mGetTextChild(), nullptr);
    EXPECT_EQ(std::string(fTip->mGetTextChild()->mGetText().mCharStr()), "Changed");

    // Empty tool-tip text deletes the tip, and new text builds a new tip with its own text child.
    fPanel->mSetToolTipText(tString());
    EXPECT_EQ(tToolTipControl::mGetToolTipChild(fPanel), nullptr);
    fPanel->mSetToolTipText(tString("Again"));
    tToolTipControl* again = tToolTipControl::mGetToolTipChild(fPanel);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::string(again->mGetTextChild()->mGetText().mCharStr()), "Again");
    // An empty text never shows.
    again->mSetText(tString());
    mMoveTo(130, 130, 3.0);
    mFrameAt(10.0);
    EXPECT_NE(again->mGetVisibility(), kVisibilityVisible);
}

TEST_F(tToolTipTest, TipDestroyedOrDetachedWhileActiveClearsIt)
{
    mMoveTo(120, 120, 1.0);
    mFrameAt(2.0);
    ASSERT_TRUE(mShown());
    ASSERT_EQ(tToolTipControl::mGetActiveToolTip(), fTip);
    // Deleting the active tip also clears the active tip, so later frames do not use it.
    fPanel->mSetToolTipText(tString()); // the tip is deleted
    EXPECT_EQ(tToolTipControl::mGetActiveToolTip(), nullptr);
    mFrameAt(3.0);

    // A new tip of the control under the mouse shows once the mouse moves.
    fPanel->mSetToolTipText(tString("New"));
    tToolTipControl* tip = tToolTipControl::mGetToolTipChild(fPanel);
    mMoveTo(130, 130, 5.0);
    mFrameAt(6.0);
    ASSERT_EQ(tip->mGetVisibility(), kVisibilityVisible);
    // Detaching the panel collapses its tip and clears the active tip. Deleting the panel that was
    // under the mouse must then be survived by the next frame and move.
    fLayout->mRemoveControl(fPanel); // detached with its tip
    EXPECT_EQ(tToolTipControl::mGetActiveToolTip(), nullptr);
    EXPECT_EQ(tip->mGetVisibility(), kVisibilityCollapsed);
    delete fPanel; // the control that was under the mouse
    mFrameAt(7.0);
    mMoveTo(10, 10, 8.0);
}

TEST_F(tToolTipTest, LastControlUnderTheMouseIsKnownByItsIdToo)
{
    mMoveTo(120, 120, 1.0);
    // The last control under the mouse is matched by its id as well as its address.
    ASSERT_TRUE(tToolTipControl::mIsLastControlUnderMouse(fPanel));
    // Another control at the same address would carry another id.
    tToolTipControl::fLastControlUnderMouseId = fPanel->mGetId() + 1;
    EXPECT_FALSE(tToolTipControl::mIsLastControlUnderMouse(fPanel));
    mFrameAt(1.5);
    EXPECT_TRUE(tToolTipControl::mIsLastControlUnderMouse(fPanel));
}

TEST_F(tToolTipTest, WideTextIsFittedToTheMaximumWidth)
{
    // 8 pixels a character: five words of 10 are 432 pixels, past the 300, so
    // the text wraps, three words a line; the panel takes the wrapped width
    // and adds its padding 2 and border 1.
    fTip->mSetText(tString("0123456789 0123456789 0123456789 0123456789 0123456789"));
    mMoveTo(120, 120, 1.0);
    mFrameAt(2.0);
    ASSERT_TRUE(mShown());
    const tUIWrappedText* wrapped = fTip->mGetTextChild()->mGetWrappedText();
    EXPECT_EQ(wrapped->mGetWrappedLines(), 2);
    EXPECT_LE(wrapped->mGetWrappedWidth(), 300);
    EXPECT_EQ(fTip->mGetActualWidth(true), wrapped->mGetWrappedWidth() + 2 * 2 + 2 * 1);
    // Under a 100-pixel limit, "short" is 5 x 8 = 40 pixels wide, plus the padding and border on
    // both sides.
    fTip->mSetMaxWidth(100);
    fTip->mSetText(tString("short"));
    mMoveTo(125, 125, 3.0);
    mFrameAt(4.0);
    ASSERT_TRUE(mShown());
    EXPECT_EQ(fTip->mGetActualWidth(true), 40 + 2 * 2 + 2 * 1);
}

} // namespace

namespace
{

TEST_F(tPopupTest, TheDefaultLibraryMakesTheThreeTagsAndNotTheBarParts)
{
    // Each tag creates an object that reports the same tag name and whose metadata marks it as
    // content. Each object is deleted straight away.
    for (const char* tag : {"Popup", "ToolTip", "ScrollableContainer"})
    {
        SCOPED_TRACE(tag);
        tUIObject* object = tUIManager::mCreateObject(tString(tag));
        ASSERT_NE(object, nullptr);
        tString name;
        object->mGetTagNameImpl(name);
        EXPECT_EQ(std::string(name.mCharStr()), tag);
        EXPECT_EQ(tUIManager::mGetMetaData(tString(tag))->mGetObjectType(), kObjectTypeContent);
        delete object;
    }
    // The bar parts exist without being registered as control tags.
    EXPECT_FALSE(tUIManager::mIsControlTag(tString("ScrollBar")));
    EXPECT_FALSE(tUIManager::mIsControlTag(tString("ThumbButton")));
}

} // namespace
