/*
 * Tests Linux alerts against the headless platform backend, which records each message box it is
 * asked to show. The text a dialog builds from its body lines and conclusion is checked directly.
 * An alert raised on a worker thread is checked three ways: handed to the main thread while the
 * controller ticks, run by a main thread that waits inside a tick and pumps handed-over work, and
 * shown by the worker itself when nothing ticks.
 */
#include "Application/tLinuxDialog.h"

#include "Application/OstrelController.h"
#include "Platform/tHeadlessPlatformBackend.h"
#include "support/tEngineStandIns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

namespace
{

class AlertOnHeadless : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tEngineStandIns::mGet().mReset();
        OstrelController::mShared().mReset();
        qSetPlatformBackend(&fBackend);
    }
    void TearDown() override
    {
        qSetPlatformBackend(nullptr);
        OstrelController::mShared().mReset();
        tEngineStandIns::mGet().mReset();
    }

    // A new alert titled "Title" with body lines "a" and "b"; the returned pointer owns it.
    static std::unique_ptr<tOSDialog> mAlert()
    {
        std::unique_ptr<tOSDialog> alert(tOSDialog::mGetNewDialog());
        alert->mSetMessageTitle(tString("Title"));
        alert->mAddMessageBodyText(tString("a"));
        alert->mAddMessageBodyText(tString("b"));
        return alert;
    }

    tHeadlessPlatformBackend fBackend;
};

TEST_F(AlertOnHeadless, BodyLinesAreJoinedWithLineBreaksAndTheConclusionFollows)
{
    auto alert = mAlert();
    auto* dialog = static_cast<tLinuxDialog*>(alert.get());
    EXPECT_EQ(dialog->mGetMessageText(), "a\nb");
    alert->mSetMessageConclusion(tString("Try again."));
    // A blank line separates the conclusion from the body.
    EXPECT_EQ(dialog->mGetMessageText(), "a\nb\n\nTry again.");
    alert->mClearStrings();
    // Clearing drops the body lines but keeps the conclusion.
    EXPECT_EQ(dialog->mGetMessageText(), "Try again.");

    alert->mShowDialog();
    const auto shown = fBackend.mGetMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].fTitle, "Title");
    EXPECT_EQ(shown[0].fMessage, "Try again.");
}

TEST_F(AlertOnHeadless, AnAlertFromAWorkerIsShownByTheMainThreadWhileTheWorkerWaits)
{
    std::atomic<bool> started{false};
    std::atomic<bool> returned{false};
    std::atomic<bool> shownBeforeReturn{false};
    std::thread worker;
    auto* loop = new tScriptedLoop({1});
    loop->fOnCall = [&](tGameLoopParams* params)
    {
        // exchange returns the previous value, so only the first tick starts the worker.
        if (!started.exchange(true))
            worker = std::thread(
                [&]
                {
                    mAlert()->mShowDialog();
                    // True only if the main thread recorded the box while the worker was still
                    // inside mShowDialog.
                    shownBeforeReturn = fBackend.mGetMessageBoxes().size() == 1;
                    returned = true;
                });
        // Until the worker is back the loop keeps answering 1; then it answers 3, which ends the
        // loop and lets mRun return.
        if (returned)
            params->fNextState = 3;
    };
    tEngineStandIns::mGet().fStartLoop = loop;
    OstrelController& controller = OstrelController::mShared();
    controller.mApplicationDidFinishLaunching("/opt/ostrel/ComicReader");
    controller.mRun();
    worker.join();
    EXPECT_TRUE(shownBeforeReturn);
    EXPECT_EQ(fBackend.mGetMessageBoxes().size(), 1u);
}

// A main thread that waits inside a tick for a worker which alerts (as the
// shut-down waits for the application's workers) runs the alert itself.
TEST_F(AlertOnHeadless, AMainThreadWaitingOnAWorkerRunsItsAlert)
{
    std::atomic<bool> returned{false};
    bool started = false;
    auto* loop = new tScriptedLoop({1});
    loop->fOnCall = [&](tGameLoopParams* params)
    {
        if (std::exchange(started, true))
            return;
        std::thread worker(
            [&]
            {
                mAlert()->mShowDialog();
                returned = true;
            });
        // Without mRunHandedOverWork this tick would wait forever, because the worker's alert
        // waits for the main thread, which is itself waiting here.
        while (!returned)
        {
            OstrelController::mShared().mRunHandedOverWork();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        worker.join();
        params->fNextState = 3;
    };
    tEngineStandIns::mGet().fStartLoop = loop;
    OstrelController& controller = OstrelController::mShared();
    controller.mApplicationDidFinishLaunching("/opt/ostrel/ComicReader");
    controller.mRun();
    EXPECT_EQ(fBackend.mGetMessageBoxes().size(), 1u);
}

TEST_F(AlertOnHeadless, WithoutTicksAWorkerShowsItsAlertItself)
{
    // No controller is running, so nothing takes the alert from the worker, and the box is still
    // recorded.
    std::thread worker([] { mAlert()->mShowDialog(); });
    worker.join();
    EXPECT_EQ(fBackend.mGetMessageBoxes().size(), 1u);
}

} // namespace
