// What input changes on screen: a focus change moved by a click redraws the
// control losing the focus and the one taking it in the next frame, and the
// focus outline moves with it; a key let go makes a frame due only when a
// control takes it.

#include "Application/tKeyEvent.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/TestKit/tUITestInput.h"
#include "tUIFrameFixture.h"

#include <algorithm>

namespace
{

class tUIInputDrawingTest : public tUIFrameTest
{
protected:
    tUITestInput fInput;

    void mRoute()
    {
        tUIManager::mProcessEvents(&fInput.mGetEventManager());
        fInput.mGetEventManager().mReleaseHandledAndOldEvents(1e300, 0);
    }
};

TEST_F(tUIInputDrawingTest, AFocusChangeRedrawsBothControlsAndMovesTheOutline)
{
    tTestPanel* a = mPanel("A", 10, 10, 40, 20);
    tTestPanel* b = mPanel("B", 100, 50, 30, 30);
    mPanel("C", 200, 10, 20, 20);
    for (tTestPanel* panel : {a, b})
        panel->mSetFocusColor(tColor(1, 2, 3, 255));
    a->mSetFocus();
    EXPECT_EQ(gLinesWith(mFrame(), "outline"),
              (std::vector<std::string>{"rect outline 0,0 40x20 010203ff +10+10"}));
    fNoting->fRendered.clear();
    mFrame();
    EXPECT_TRUE(fNoting->fRendered.empty()); // nothing changed: replayed, not recorded

    fInput.mLeftDown(110, 60);
    fInput.mLeftUp(110, 60);
    mRoute();
    ASSERT_TRUE(b->mHasFocus());
    fNoting->fRendered.clear();
    const std::vector<std::string> next = mFrame();
    std::vector<std::string> redrawn = fNoting->fRendered;
    std::sort(redrawn.begin(), redrawn.end());
    EXPECT_EQ(redrawn, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(gLinesWith(next, "outline"),
              (std::vector<std::string>{"rect outline 0,0 30x30 010203ff +100+50"}));
}

// Takes the key-up of 'B' only.
class tKeyUpPanel : public tTestPanel
{
public:
    using tTestPanel::tTestPanel;
    void mOnKeyUp(tUIKeyEventArgs* args) override
    {
        if (args->mGetEventData()->fValue == 'B')
            args->mSetHandled(true);
        tTestPanel::mOnKeyUp(args);
    }
};

TEST_F(tUIInputDrawingTest, AKeyLetGoMakesAFrameDueOnlyWhenAControlTakesIt)
{
    auto* panel = new tKeyUpPanel("P", "Noting");
    panel->mPlace(10, 10, 40, 20);
    fScreen->mAddControl(panel);
    panel->mSetFocus();
    const struct
    {
        const char* fName;
        eKeyEventTypes fType;
        uint32_t fCode;
        bool fDue;
    } cases[] = {
        {"a key pressed", kKeyEventDown, 'A', true},
        {"a key let go that nothing takes", kKeyEventUp, 'A', false},
        {"a key let go that the panel takes", kKeyEventUp, 'B', true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fName);
        mFrame();
        ASSERT_FALSE(tUIManager::mIsFrameDue());
        fInput.mKey(c.fType, c.fCode);
        mRoute();
        EXPECT_EQ(tUIManager::mIsFrameDue(), c.fDue);
    }
}

} // namespace
