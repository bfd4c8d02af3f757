// The animated page turn in the reader, through the loop on the stepped
// frame clock: the speeds the page layout gives, turns that run frame by
// frame and end on the page the navigation chose, input while one runs, the
// arrows and buttons during a turn, and turns without the animation.

#include "tReaderNavigationTestFixture.h"

#include "Source/Reader/tests/tPageTurnValues.h"

namespace
{

class tReaderTurnTest : public tReaderNavigationTest
{
protected:
    void mOpenAnimated(const std::string& path)
    {
        mWriteUserPrefs({"ReaderPageEffect=1"});
        mOpen(path);
    }
    bool mTurning() { return mReader().mGetPageDisplay()->transition != 0; }
    // The page the display shows or turns to, and the reader's page.
    std::string mTarget()
    {
        return std::to_string(mReader().mGetPageDisplay()->mCalculateNewCurrentPage()) + "/" +
               std::to_string(mReader().mGetCurrentPage());
    }
    // A turn started by input, ended frame by frame.
    void mTurn(const std::string& input)
    {
        const long started = mReader().mGetAnimatedTurnsStarted();
        mInput(input);
        ASSERT_EQ(mReader().mGetAnimatedTurnsStarted(), started + 1) << input;
        ASSERT_GE(mTickUntilPageChangeDone(), 0) << input;
        EXPECT_FALSE(mTurning()) << input;
    }
};

} // namespace

TEST_F(tReaderTurnTest, ThePageLayoutGivesTheTurnItsSpeeds)
{
    mStartReader();
    ASSERT_NE(mReader().mGetPageDisplay(), nullptr);
    EXPECT_EQ(ReaderTest::GetTurnValues(*mReader().mGetPageDisplay()),
              ReaderTest::kAuthoredTurnValues);
}

// A turn runs over frames with the arrows hidden and the buttons set for the
// page it turns to; it ends on that page, the arrows back, once.
TEST_F(tReaderTurnTest, ATurnRunsFrameByFrameAndEndsOnItsPage)
{
    mOpenAnimated(mWriteBook("Book.cbz", {"1.png", "2.png", "3.png"}));
    ASSERT_TRUE(mArrowsVisible());
    ASSERT_EQ(mEnabledStates(), "001101");
    mClick("Forward2EndButton");
    mClick("BackButton");
    ASSERT_TRUE(mTurning());
    ASSERT_GE(mTickUntilPageChangeDone(), 0);
    ASSERT_EQ(Describe(mCentre()), "1,-1");

    mKey(kEngineKeyArrowRight);
    EXPECT_TRUE(mTurning());
    EXPECT_FALSE(mReader().mIsPageChangeDone());
    EXPECT_EQ(mTarget(), "2/2");
    EXPECT_EQ(Describe(mCentre()), "1,-1");
    EXPECT_FALSE(mReader().mGetLeftArrow()->mGetVisibility() == kVisibilityVisible);
    EXPECT_FALSE(mReader().mGetRightArrow()->mGetVisibility() == kVisibilityVisible);
    // Toward the last page: forward is off while the turn runs.
    EXPECT_EQ(mEnabledStates(), "110010");
    // The side page comes in first.
    const float startX = mReader().mGetPageDisplay()->displaySlots[tPageDisplay::kRightSidePage].x;
    mTick(fNow += 0.01);
    mTick(fNow += 0.01);
    EXPECT_TRUE(mTurning());
    EXPECT_LT(mReader().mGetPageDisplay()->displaySlots[tPageDisplay::kRightSidePage].x, startX);
    const int frames = mTickUntilPageChangeDone();
    EXPECT_GT(frames, 5);
    EXPECT_LT(frames, 100);
    EXPECT_EQ(Describe(mCentre()), "2,-1");
    EXPECT_EQ(mTarget(), "2/2");
    EXPECT_TRUE(mArrowsVisible());
    EXPECT_EQ(mEnabledStates(), "110010");
    EXPECT_EQ(mReader().mGetBook()->mGetCurrentPageIndex(), 2u);
    EXPECT_EQ(mReader().mGetAnimatedTurnsStarted(), 2);
}

// A key or a click while a turn runs finishes it at once and starts the
// next turn from the page it ended on.
TEST_F(tReaderTurnTest, InputDuringATurnFinishesItAndTurnsOn)
{
    const struct
    {
        std::string fInput;
        const char* fAfter; // the new turn's page and the reader's
        const char* fEnd;
    } cases[] = {
        {kRight, "2/2", "2,-1"}, {kSpace, "2/2", "2,-1"},       {"ForwardButton", "2/2", "2,-1"},
        {kLeft, "0/0", "0,-1"},  {"BackButton", "0/0", "0,-1"},
    };
    int run = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fInput);
        // A book of its own: a book opened again shows the page it was on.
        mOpenAnimated(mWriteBook("Book" + std::to_string(++run) + ".cbz",
                                 {"1.png", "2.png", "3.png", "4.png"}));
        mKey(kEngineKeyArrowRight);
        mTick(fNow += 0.01);
        mTick(fNow += 0.01);
        ASSERT_TRUE(mTurning());
        mInput(c.fInput);
        EXPECT_TRUE(mTurning());
        EXPECT_EQ(mTarget(), c.fAfter);
        EXPECT_EQ(mReader().mGetAnimatedTurnsStarted(), 2);
        ASSERT_GE(mTickUntilPageChangeDone(), 0);
        EXPECT_EQ(Describe(mCentre()), c.fEnd);
        mEndRun();
    }
}

// While a turn runs the reader refuses to show another page, the wheel turns
// nothing and the pages-mode and direction buttons do nothing; once it ends
// they work again.
TEST_F(tReaderTurnTest, WhileATurnRunsPagesWheelAndModesAreRefused)
{
    mOpenAnimated(mWriteBook("Book.cbz", {"1.png", "2.png", "3.png", "4.png"}));
    mKey(kEngineKeyArrowRight);
    ASSERT_TRUE(mTurning());
    EXPECT_FALSE(mReader().mSetCurrentPage(3, 0));
    EXPECT_FALSE(mReader().mSetCurrentPage(3, 1));
    mInput("wheel:40");
    mClick("NumOfPagesButton");
    mClick("PageDirectionButton");
    EXPECT_TRUE(mTurning());
    EXPECT_EQ(mTarget(), "1/1");
    EXPECT_EQ(mReader().mGetAnimatedTurnsStarted(), 1);
    EXPECT_EQ(mReader().mGetPagesMode(), 1);
    EXPECT_EQ(mReader().mGetPageDirection(), 0);

    ASSERT_GE(mTickUntilPageChangeDone(), 0);
    mTurn("wheel:40");
    EXPECT_EQ(Describe(mCentre()), "2,-1");
    EXPECT_TRUE(mReader().mSetCurrentPage(0, 0));
    EXPECT_EQ(Describe(mCentre()), "0,-1");
}

// With "ReaderPageEffect" 0 every input shows its page at once: no turn ever
// starts and the page change is done by the end of the input.
TEST_F(tReaderTurnTest, WithoutTheEffectNoTurnStarts)
{
    mOpen(mWriteStoreBook({4, 3}));
    for (const std::string& input :
         {kRight, kSpace, std::string("ForwardButton"), std::string("wheel:40"), kLeft,
          std::string("BackButton"), std::string("NumOfPagesButton"), kRight, kRight})
    {
        mInput(input);
        EXPECT_FALSE(mTurning()) << input;
        ASSERT_TRUE(mTickUntilSettled()) << input;
        EXPECT_TRUE(mReader().mIsPageChangeDone()) << input;
    }
    EXPECT_EQ(mReader().mGetCurrentChapter(), 1);
    EXPECT_EQ(mReader().mGetAnimatedTurnsStarted(), 0);
}

// Whole animated turns to a chapter's end, into the next chapter and back:
// the turns inside a chapter animate, a chapter change loads its page.
TEST_F(tReaderTurnTest, TurnsAcrossAChapterBoundary)
{
    mOpenAnimated(mWriteStoreBook({3, 2}));
    auto where = [&]
    { return std::to_string(mReader().mGetCurrentChapter()) + ":" + Describe(mCentre()); };
    const struct
    {
        std::string fInput;
        bool fAnimated;
        const char* fWhere;
    } steps[] = {
        {kRight, true, "0:1,-1"}, {kRight, true, "0:2,-1"},  {kRight, false, "1:0,-1"},
        {kRight, true, "1:1,-1"}, {kRight, false, "1:1,-1"}, {kLeft, true, "1:0,-1"},
        {kLeft, false, "0:2,-1"}, {kLeft, true, "0:1,-1"},
    };
    for (const auto& step : steps)
    {
        const long started = mReader().mGetAnimatedTurnsStarted();
        mInput(step.fInput);
        EXPECT_EQ(mReader().mGetAnimatedTurnsStarted(), started + (step.fAnimated ? 1 : 0))
            << step.fWhere;
        ASSERT_TRUE(mTickUntilSettled());
        ASSERT_GE(mTickUntilPageChangeDone(), 0) << step.fWhere;
        mTick();
        EXPECT_EQ(where(), step.fWhere);
        EXPECT_TRUE(mReader().mIsPageChangeDone()) << step.fWhere;
    }
}

// Whole animated turns in two-page view, in both reading orders: the pair
// after the single cover, the pairs on, a last page alone, and back.
TEST_F(tReaderTurnTest, TurnsInTwoPageViewInBothOrders)
{
    for (bool rightToLeft : {false, true})
    {
        SCOPED_TRACE(rightToLeft);
        // A single cover, four ordinary pages and a last one alone.
        mOpenAnimated(mWriteStoreBook({6}));
        mUseTwoPages();
        if (rightToLeft)
            mReadRightToLeft();
        const std::string forward = rightToLeft ? kLeft : kRight;
        const std::string back = rightToLeft ? kRight : kLeft;
        const struct
        {
            const std::string& fInput;
            const char* fCentre;
            const char* fCentreRightToLeft;
            bool fTwoPageView;
        } steps[] = {
            {forward, "1,2", "2,1", true},    {forward, "3,4", "4,3", true},
            {forward, "5,-1", "5,-1", false}, {back, "3,4", "4,3", true},
            {back, "1,2", "2,1", true},       {back, "0,-1", "0,-1", false},
        };
        for (const auto& step : steps)
        {
            mTurn(step.fInput);
            EXPECT_EQ(Describe(mCentre()), rightToLeft ? step.fCentreRightToLeft : step.fCentre);
            EXPECT_EQ(mReader().mGetPageDisplay()->twoPageView, step.fTwoPageView);
            EXPECT_EQ(mReader().mGetCurrentPage(), mCentre().first);
            EXPECT_TRUE(mArrowsVisible());
        }
        mEndRun();
    }
}

// A turn the display stops (its size or device changed) ends the page change
// on the page still shown; the next turn starts from there.
TEST_F(tReaderTurnTest, ATurnTheDisplayStopsEndsOnThePageShown)
{
    mOpenAnimated(mWriteBook("Book.cbz", {"1.png", "2.png", "3.png", "4.png"}));
    mKey(kEngineKeyArrowRight);
    mTick(fNow += 0.01);
    ASSERT_TRUE(mTurning());
    mReader().mGetPageDisplay()->mDeviceChanged();
    mTick(fNow += 0.01);
    EXPECT_FALSE(mTurning());
    EXPECT_TRUE(mReader().mIsPageChangeDone());
    EXPECT_EQ(Describe(mCentre()), "0,-1");
    EXPECT_EQ(mReader().mGetCurrentPage(), 0);
    EXPECT_TRUE(mArrowsVisible());
    mTurn(kRight);
    EXPECT_EQ(Describe(mCentre()), "1,-1");
}
