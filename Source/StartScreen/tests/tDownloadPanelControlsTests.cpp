/*
 * Tests of the download panel, which shows one of three layouts (downloading, failed, content)
 * over four controls found under a root by a name prefix. A layout asked for by a worker or a
 * click waits until the panel's next mUpdate, which applies it and, in the downloading layout,
 * starts a worker through the replaceable starter fCreateThread. Here that starter is TestStarter,
 * which can hold, run at once or refuse a worker, and the Worker function ends as the feeds'
 * workers do. The fixture saves the running-worker count and restores the real starter, so each
 * test checks only its own workers.
 */
#include "Source/StartScreen/tDownloadPanelControls.h"

#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tWorkerCount.h"
#include "Source/StartScreen/tStartupScreen.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "support/tStartupFeedFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace StartupTest;
using tLayout = tDownloadPanelControls::eDownloadPanelLayout;

namespace
{

// How the test's starter treats a worker: kept for the test to end, run at
// once (it ends before the start returns), or refused.
enum eStart
{
    kStartHold,
    kStartInline,
    kStartRefuse,
};

// Reset to kStartHold in each SetUp, so a test that changes it does not affect the next.
eStart gStart = kStartHold;
// The argument of each accepted start in order, which is the panel; its size counts the starts.
std::vector<void*> gStarted;

// Returns false to report a start that failed; the thread handle is never filled in.
bool TestStarter(tThreadEntry entry, void* argument, pthread_t*)
{
    if (gStart == kStartRefuse)
        return false;
    gStarted.push_back(argument);
    if (gStart == kStartInline)
        entry(argument);
    return true;
}

// The worker as the feeds' workers end: a layout, then no thread.
tLayout gWorkerLayout = tDownloadPanelControls::kLayoutContent;
void* Worker(void* argument)
{
    auto* panel = static_cast<tDownloadPanelControls*>(argument);
    panel->mSetLayout(gWorkerLayout);
    // Clearing the ID also lowers the count of running workers; after Worker, mWorkers() is back
    // to 0.
    panel->mSetThreadID(nullptr);
    return nullptr;
}

class tDownloadPanelTest : public tUIManagerTest
{
protected:
    void SetUp() override
    {
        tUIManagerTest::SetUp();
        gStart = kStartHold;
        gStarted.clear();
        gWorkerLayout = tDownloadPanelControls::kLayoutContent;
        tDownloadPanelControls::fCreateThread = TestStarter;
        // Counts from here, so mWorkers() sees only this test's workers even if others run in the
        // program.
        fWorkersBefore = tMainGameLoop::mGetWorkers().mGetRunning();
    }
    void TearDown() override
    {
        // A held worker would leave the count raised, so it is ended before the check for zero.
        mEndHeldWorker();
        EXPECT_EQ(mWorkers(), 0);
        fPanel.reset();
        // The real starter goes back for the tests that follow.
        tDownloadPanelControls::fCreateThread = qCreateThread;
        tUIManagerTest::TearDown();
    }

    // A held worker of the current panel ends without a layout, so that the
    // count of running workers is as it was.
    void mEndHeldWorker()
    {
        if (fPanel != nullptr && fPanel->mIsDownloadThreadRunning())
            fPanel->mSetThreadID(nullptr);
    }
    // Ends any held worker and drops the old panel before new controls replace the ones that panel
    // points into; a new panel starts in kLayoutDownloading.
    tDownloadPanelControls& mMake(const std::vector<std::string>& leftOut = {})
    {
        mEndHeldWorker();
        fPanel.reset();
        fControls = std::make_unique<tPanelControls>("Test", leftOut);
        fPanel.reset(tStartupScreen::mCreateDownloadPanelControls(fControls->fRoot.get(), Worker,
                                                                  tString("Test")));
        fPanel->mSetDownloadingMessage(tString("Downloading"));
        fPanel->mSetDownloadFailedMessage(tString("Failed"));
        return *fPanel;
    }
    // A click on the retry button as the button reports it.
    void mClickRetry()
    {
        tUINotifyEventArgs args(fControls->fRetry, eKeyModifiers(0));
        fControls->fRetry->mOnClick(&args);
    }
    // What the controls show: content, download, retry ('V'isible or
    // 'C'ollapsed), then the label's text.
    std::string mShown() const
    {
        // For example, content collapsed, download visible, retry collapsed and label
        // "Downloading" give "CVC Downloading"; a left-out control shows '-'.
        std::string shown;
        for (tUIControl* control : {fControls->fContent, fControls->fDownload,
                                    static_cast<tUIControl*>(fControls->fRetry)})
            shown += control == nullptr                                ? '-'
                     : control->mGetVisibility() == kVisibilityVisible ? 'V'
                                                                       : 'C';
        return shown + " " +
               (fControls->fInfo != nullptr ? Str(fControls->fInfo->mGetText()) : "-");
    }
    long mWorkers() const { return tMainGameLoop::mGetWorkers().mGetRunning() - fWorkersBefore; }

    std::unique_ptr<tPanelControls> fControls;
    std::unique_ptr<tDownloadPanelControls> fPanel;
    long fWorkersBefore = 0;
};

} // namespace

TEST_F(tDownloadPanelTest, TheFirstUpdateShowsDownloadingAndStartsTheWorkerOnce)
{
    tDownloadPanelControls& panel = mMake();
    EXPECT_EQ(panel.mGetCurLayout(), tDownloadPanelControls::kLayoutDownloading);
    // The first frame applies the waiting layout and starts one worker; the second finds nothing
    // to apply.
    EXPECT_TRUE(panel.mUpdate());
    EXPECT_EQ(mShown(), "CVC Downloading");
    ASSERT_EQ(gStarted.size(), 1u);
    EXPECT_EQ(gStarted[0], &panel);
    EXPECT_TRUE(panel.mIsDownloadThreadRunning());
    EXPECT_EQ(mWorkers(), 1);
    EXPECT_FALSE(panel.mUpdate());

    // The layout it has already: nothing changes, nothing is waiting.
    EXPECT_FALSE(panel.mSetLayout(tDownloadPanelControls::kLayoutDownloading));
    EXPECT_FALSE(panel.mUpdate());

    // Of two layouts between frames only the last shows.
    Worker(&panel);
    EXPECT_TRUE(panel.mSetLayout(tDownloadPanelControls::kLayoutFailed));
    EXPECT_TRUE(panel.mSetLayout(tDownloadPanelControls::kLayoutContent));
    EXPECT_FALSE(panel.mIsDownloadThreadRunning());
    EXPECT_EQ(mWorkers(), 0);
    // Content, the last of the two, is what the frame applies.
    EXPECT_TRUE(panel.mUpdate());
    EXPECT_EQ(mShown(), "VCC Downloading");
    EXPECT_FALSE(panel.mUpdate());
    // A worker that ended in content is not started again.
    EXPECT_EQ(gStarted.size(), 1u);
}

TEST_F(tDownloadPanelTest, EachLayoutShowsItsRow)
{
    struct tRow
    {
        tLayout fLayout;
        const char* fShown;
    };
    // The state table of the panel, row by row; layout 0 leaves the label's text.
    const tRow rows[] = {
        {tDownloadPanelControls::kLayoutFailed, "CVV Failed"},
        {tDownloadPanelControls::kLayoutContent, "VCC Failed"},
        {tDownloadPanelControls::kLayoutDownloading, "CVC Downloading"},
    };
    tDownloadPanelControls& panel = mMake();
    for (const tRow& row : rows)
    {
        // mShowLayout changes the controls at once, with no frame; the content row keeps the label
        // text "Failed" from the row before.
        panel.mShowLayout(row.fLayout);
        EXPECT_EQ(mShown(), row.fShown) << row.fLayout;
    }
}

TEST_F(tDownloadPanelTest, ARetryClickCountsOnlyInTheFailedLayout)
{
    tDownloadPanelControls& panel = mMake();
    panel.mUpdate();
    mClickRetry();
    // A click while downloading changes nothing, and a click in content (below) changes nothing
    // either.
    EXPECT_EQ(panel.mGetCurLayout(), tDownloadPanelControls::kLayoutDownloading);
    EXPECT_FALSE(panel.mUpdate());
    Worker(&panel);
    panel.mUpdate();
    mClickRetry();
    EXPECT_EQ(panel.mGetCurLayout(), tDownloadPanelControls::kLayoutContent);

    panel.mSetLayout(tDownloadPanelControls::kLayoutFailed);
    panel.mUpdate();
    // Another button's click is not the retry.
    tButton other;
    tUINotifyEventArgs args(&other, eKeyModifiers(0));
    // The panel tells the retry button by the sender, so another button's click is ignored.
    panel.mOnControlClick(&other, &args);
    EXPECT_EQ(panel.mGetCurLayout(), tDownloadPanelControls::kLayoutFailed);

    mClickRetry();
    EXPECT_EQ(panel.mGetCurLayout(), tDownloadPanelControls::kLayoutDownloading);
    EXPECT_TRUE(panel.mUpdate());
    EXPECT_EQ(mShown(), "CVC Downloading");
    // Only the click in the failed layout started a second worker.
    EXPECT_EQ(gStarted.size(), 2u);
}

TEST_F(tDownloadPanelTest, AWorkerDoneBeforeItsStartReturnsLeavesNoneRunning)
{
    gStart = kStartInline;
    gWorkerLayout = tDownloadPanelControls::kLayoutFailed;
    tDownloadPanelControls& panel = mMake();
    panel.mUpdate();
    // The worker cleared its ID before the start returned, so the panel does not count it as
    // running.
    EXPECT_FALSE(panel.mIsDownloadThreadRunning());
    EXPECT_EQ(mWorkers(), 0);
    // The failed layout the worker left still waits for this frame.
    EXPECT_TRUE(panel.mUpdate());
    EXPECT_EQ(mShown(), "CVV Failed");
    mClickRetry();
    panel.mUpdate();
    EXPECT_EQ(gStarted.size(), 2u);
}

TEST_F(tDownloadPanelTest, AWorkerThatCannotStartLeavesTheFailedLayoutToRetry)
{
    gStart = kStartRefuse;
    tDownloadPanelControls& panel = mMake();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(panel.mUpdate());
    // A refused start is reported on stderr with "did not start".
    EXPECT_NE(testing::internal::GetCapturedStderr().find("did not start"), std::string::npos);
    EXPECT_FALSE(panel.mIsDownloadThreadRunning());
    EXPECT_EQ(mWorkers(), 0);
    // The refusal sets the failed layout itself, so the retry button is offered.
    EXPECT_EQ(panel.mGetCurLayout(), tDownloadPanelControls::kLayoutFailed);
    EXPECT_TRUE(panel.mUpdate());
    EXPECT_EQ(mShown(), "CVV Failed");

    gStart = kStartHold;
    mClickRetry();
    panel.mUpdate();
    EXPECT_EQ(gStarted.size(), 1u);
    EXPECT_TRUE(panel.mIsDownloadThreadRunning());
    // Ends the held worker before TearDown checks the count.
    Worker(&panel);
}

TEST_F(tDownloadPanelTest, AMessageShowsAtOnceOnlyInItsOwnLayout)
{
    tDownloadPanelControls& panel = mMake();
    panel.mUpdate();
    panel.mSetDownloadingMessage(tString("Still downloading"));
    // A new downloading message shows at once while the panel is downloading.
    EXPECT_EQ(mShown(), "CVC Still downloading");
    gWorkerLayout = tDownloadPanelControls::kLayoutFailed;
    Worker(&panel);
    panel.mUpdate();
    panel.mSetDownloadingMessage(tString("Once more"));
    // Set while failed, the downloading message is kept but not shown; it appears after the retry.
    EXPECT_EQ(mShown(), "CVV Failed");
    panel.mSetDownloadFailedMessage(tString("Gone"));
    EXPECT_EQ(mShown(), "CVV Gone");
    mClickRetry();
    panel.mUpdate();
    EXPECT_EQ(mShown(), "CVC Once more");
}

TEST_F(tDownloadPanelTest, EachMissingControlIsLeftOut)
{
    // Each control is left out in turn, and the panel still goes through every layout and click
    // without it.
    for (const char* missing :
         {"Layout", "DownloadLayout", "DownloadRetryButton", "DownloadInfoLabel"})
    {
        SCOPED_TRACE(missing);
        gStarted.clear();
        tDownloadPanelControls& panel = mMake({missing});
        panel.mUpdate();
        gWorkerLayout = tDownloadPanelControls::kLayoutFailed;
        Worker(&panel);
        panel.mUpdate();
        panel.mShowLayout(tDownloadPanelControls::kLayoutContent);
        panel.mShowLayout(tDownloadPanelControls::kLayoutFailed);
        if (fControls->fRetry != nullptr)
        {
            mClickRetry();
            EXPECT_EQ(panel.mGetCurLayout(), tDownloadPanelControls::kLayoutDownloading);
            panel.mUpdate();
            Worker(&panel);
        }
        // Without a retry button nothing can start a second worker.
        EXPECT_EQ(gStarted.size(), fControls->fRetry != nullptr ? 2u : 1u);
        fPanel.reset();
    }

    // A control of another type counts as missing.
    tPanelControls controls("Odd", {"DownloadRetryButton"});
    auto* label = new tLabel;
    label->mSetName(tString("OddDownloadRetryButton"));
    controls.fRoot->mAddControl(label);
    std::unique_ptr<tDownloadPanelControls> odd(
        tStartupScreen::mCreateDownloadPanelControls(controls.fRoot.get(), Worker, tString("Odd")));
    ASSERT_NE(odd, nullptr);
    // Because the label has the retry button's name but not its type, no retry button is found;
    // the other controls are found as usual.
    EXPECT_EQ(odd->mGetRetryButton(), nullptr);
    EXPECT_EQ(odd->mGetContentLayout(), controls.fContent);

    // There is no panel without a root or with an empty prefix.
    EXPECT_EQ(tStartupScreen::mCreateDownloadPanelControls(nullptr, Worker, tString("Test")),
              nullptr);
    EXPECT_EQ(tStartupScreen::mCreateDownloadPanelControls(controls.fRoot.get(), Worker, tString()),
              nullptr);
}
