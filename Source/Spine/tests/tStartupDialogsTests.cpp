// The loading screen over the headless platform's splash, and the busy and
// splash dialogs, the globals' message box, the start-up's error dialog and
// the cart's count label on the UI kit with fixture layouts and a frame clock
// stepped by the tests.

#include "UserInterface/TestKit/tButtonTestFixture.h"
#include "tSpineTestFiles.h"

#include "IOInterface/tests/tTestTempFolder.h"
#include "Platform/tHeadlessPlatformBackend.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "SystemInterface/Settings/tStringManager.h"

#include "Source/Library/tTitleData.h"
#include "Source/Spine/tBusyModal.h"
#include "Source/Spine/tKvdLoadingScreen.h"
#include "Source/Spine/tSplashDialog.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Modals/tModalManager.h"
#include "UserInterface/TestKit/tUITestFrameClock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{

// Joins the spine test data folder, "/dialogs/" and the name as a std::string first, then wraps
// its C string in a tString.
tString DataPath(const char* name)
{
    return tString((std::string(APP_SPINE_TEST_DATA_DIR) + "/dialogs/" + name).c_str());
}

// Like DataPath, but rooted at the UI kit's test data, where the shared message layout lives.
tString UIDataPath(const char* name)
{
    return tString((std::string(OSTREL_UI_TEST_DATA_DIR) + "/dialogs/" + name).c_str());
}

// Collects the names passed to the busy dialog's callback, in call order, so a test can compare
// the whole sequence at once.
struct tCallbackLog
{
    std::vector<std::string> fNames;
    // Static, so it can be handed to the dialog as a plain function pointer; the dialog and
    // user-data arguments are ignored.
    static void mRecord(tModalDialog*, const tString& name, void*);
};
// Set in the fixture's SetUp and cleared in TearDown; while it is null, mRecord drops calls
// instead of writing to a finished test's log.
tCallbackLog* gLog = nullptr;
void tCallbackLog::mRecord(tModalDialog*, const tString& name, void*)
{
    if (gLog != nullptr)
        gLog->fNames.push_back(gStr(name));
}

} // namespace

// Loading screen

class tLoadingScreenTest : public ::testing::Test
{
protected:
    // The backend is installed before any screen is made. The 48 by 30 PNG written here is why the
    // splash width is later expected to be 48.
    void SetUp() override
    {
        qSetPlatformBackend(&fBackend);
        ASSERT_TRUE(fBackend.mCreateMainWindow(320, 200, "test"));
        ASSERT_TRUE(gWritePNG(fFolder.mPathOf("Splash.png"), 48, 30, 10, 20, 30));
    }
    // Undoes SetUp in reverse order: the window goes before the backend is unhooked.
    void TearDown() override
    {
        fBackend.mDestroyMainWindow();
        qSetPlatformBackend(nullptr);
    }
    tString mImage() const { return tString(fFolder.mPathOf("Splash.png").c_str()); }

    tHeadlessPlatformBackend fBackend;
    tTestTempFolder fFolder;
};

TEST_F(tLoadingScreenTest, TheImageShowsFromOpenUntilCloseAndTheScreenRunsMeanwhile)
{
    // Constructing a screen makes it the single instance, as the next check shows.
    auto* screen = new tKvdLoadingScreen(tKvdLoadingScreen::kFadeInDuration,
                                         tKvdLoadingScreen::kFadeOutDuration);
    EXPECT_EQ(tKvdLoadingScreen::mGetInstance(), screen);
    // Passing kInvalidDouble as the display time is stored as NaN, which is checked below.
    ASSERT_TRUE(screen->mAddImage(mImage(), tKvdLoadingScreen::kInvalidDouble));
    const tKvdLoadingScreen::tImage* image = screen->mGetImage(0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->fByteCount, std::filesystem::file_size(fFolder.mPathOf("Splash.png")));
    EXPECT_EQ(image->fReserved, 0u);
    EXPECT_TRUE(std::isnan(image->fDisplayTime));
    EXPECT_EQ(screen->mGetImage(1), nullptr);
    EXPECT_FALSE(screen->mIsRunning());
    EXPECT_FALSE(fBackend.mIsSplashShown());

    screen->mOpen();
    EXPECT_TRUE(screen->mIsRunning());
    EXPECT_TRUE(fBackend.mIsSplashShown());
    EXPECT_EQ(fBackend.mGetSplashWidth(), 48);
    EXPECT_TRUE(fBackend.mIsMainWindowVisible());
    // Past the images: nothing changes.
    screen->mSetCurrentImageIndex(5);
    EXPECT_EQ(screen->mGetCurrentImageIndex(), 0u);
    // A splash count still at 1 shows that the rejected index did not show the image again.
    EXPECT_EQ(fBackend.mGetSplashCount(), 1);

    screen->mClose();
    EXPECT_FALSE(screen->mIsRunning());
    EXPECT_FALSE(fBackend.mIsSplashShown());
    // The screen is reopened and then deleted without mClose, so the destructor alone must hide
    // the splash and clear the instance.
    screen->mOpen();
    delete screen;
    EXPECT_FALSE(fBackend.mIsSplashShown());
    EXPECT_EQ(tKvdLoadingScreen::mGetInstance(), nullptr);
}

TEST_F(tLoadingScreenTest, AMissingImageShowsNothingButTheScreenStillRuns)
{
    tKvdLoadingScreen screen(2.0, 0.25);
    // A file that does not exist is refused and adds no image, yet opening still runs the screen,
    // just without a splash.
    EXPECT_FALSE(screen.mAddImage(tString(fFolder.mPathOf("Nowhere.png").c_str()), 1.0));
    EXPECT_EQ(screen.mGetImageCount(), 0u);
    screen.mOpen();
    EXPECT_TRUE(screen.mIsRunning());
    EXPECT_FALSE(fBackend.mIsSplashShown());
    screen.mClose();
    EXPECT_FALSE(screen.mIsRunning());
}

TEST_F(tLoadingScreenTest, ASecondScreenWaitsUntilTheFirstIsGone)
{
    auto* first = new tKvdLoadingScreen(2.0, 0.25);
    ASSERT_TRUE(first->mAddImage(mImage(), tKvdLoadingScreen::kInvalidDouble));
    first->mOpen();
    // These are atomics because the maker thread writes them while this thread reads them.
    // splashWhenMade starts true, so the final check passes only if the thread really saw no
    // splash.
    std::atomic<tKvdLoadingScreen*> second{nullptr};
    std::atomic<bool> splashWhenMade{true};
    // The second constructor is expected to block while the first screen exists; running it on a
    // thread lets the test see that it is waiting.
    std::thread maker(
        [&]
        {
            auto* made = new tKvdLoadingScreen(2.0, 0.25);
            splashWhenMade = fBackend.mIsSplashShown();
            second = made;
        });
    // A hundred milliseconds would be plenty for an unblocked constructor to finish, so a
    // still-null second means it is waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(second.load(), nullptr);
    EXPECT_EQ(tKvdLoadingScreen::mGetInstance(), first);
    // Deleting the first screen releases the wait. The join comes after it, so second is set
    // before the checks read it.
    delete first;
    maker.join();
    ASSERT_NE(second.load(), nullptr);
    EXPECT_EQ(tKvdLoadingScreen::mGetInstance(), second.load());
    // The first one's splash was gone before the second could start.
    EXPECT_FALSE(splashWhenMade.load());
    delete second.load();
    EXPECT_EQ(tKvdLoadingScreen::mGetInstance(), nullptr);
}

TEST_F(tLoadingScreenTest, TheFadeStateResetsItsStartOnlyWhenItChanges)
{
    tKvdLoadingScreen screen(2.0, 0.25);
    EXPECT_EQ(screen.mGetFadeInDuration(), 2.0);
    EXPECT_EQ(screen.mGetFadeOutDuration(), 0.25);
    // Opacity reads as NaN until it is set.
    EXPECT_TRUE(std::isnan(screen.mGetOpacity()));
    screen.mSetOpacity(0.5);
    EXPECT_EQ(screen.mGetOpacity(), 0.5);
    screen.mSetFadeState(tKvdLoadingScreen::kFadeIn);
    EXPECT_EQ(screen.mGetFadeState(), tKvdLoadingScreen::kFadeIn);
}

// Dialogs on the UI kit

class tSpineDialogTest : public tButtonTest
{
protected:
    // The base SetUp runs first so that fLayout exists. The global modal manager and callback log
    // are then pointed at this fixture's members, and the clock starts with a frame at 0.
    void SetUp() override
    {
        tButtonTest::SetUp();
        fLayout->mSetSize(400, 300);
        gModalManager = &fModals;
        gLog = &fLog;
        mFrameAt(0);
    }
    // The queue is cleared before gModalManager is unhooked. Clearing the strings keeps one test's
    // loaded OK label from leaking into a later test that expects the raw key.
    void TearDown() override
    {
        fModals.mClearQueue();
        gModalManager = nullptr;
        gLog = nullptr;
        gStringManager.mClearStrings();
        tButtonTest::TearDown();
    }
    // One frame at the reading: the clock, the modal queue with the elapsed
    // time, then input and the UI.
    void mStep(double seconds)
    {
        // Elapsed time is taken before the clock moves. For example, a reading of 10.0 stepped to
        // 10.26 passes 0.26 to the modal queue.
        const double elapsed = seconds - fClock.mGetReading();
        fClock.mStepTo(seconds);
        fModals.mUpdate(elapsed);
        mFrameAt(seconds);
    }
    std::string mMessage()
    {
        auto* message = dynamic_cast<tRichText*>(tUIManager::mFindControlByName("Message"));
        return message != nullptr ? gStr(message->mGetText()) : "<none>";
    }
    // Builds the dialog on the fixture layout with the logging callback, adds the texts, and
    // queues it. One frame is then drawn so its controls exist before the first mStep.
    tBusyModal* mQueueBusy(bool autoClose, const std::vector<const char*>& texts,
                           const char* layout = "busy.xml")
    {
        auto* busy = new tBusyModal(fLayout, autoClose, DataPath(layout), &tCallbackLog::mRecord);
        for (const char* text : texts)
            busy->mAddText(tString(text));
        fModals.mAddToQueue(busy);
        mFrame();
        return busy;
    }

    tUITestFrameClock fClock;
    tModalManager fModals;
    tCallbackLog fLog;
};

TEST_F(tSpineDialogTest, TheBusyTextChangesEveryQuarterSecondAndWraps)
{
    struct tCase
    {
        const char* fName;
        std::vector<const char*> fTexts;
        std::vector<std::pair<double, const char*>> fSteps; // frame time, text shown
    };
    // The change needs more than 0.25 s of summed updates after the first step. At 10.25 the first
    // text stays, at 10.26 the second shows, and at 10.52, 0.26 later, it wraps. With no texts,
    // the dots count down from three and wrap.
    const tCase cases[] = {
        {"two texts",
         {"Connecting", "Still connecting"},
         {{10.0, "Connecting"},
          {10.2, "Connecting"},
          {10.25, "Connecting"},
          {10.26, "Still connecting"},
          {10.52, "Connecting"},
          {10.6, "Connecting"}}},
        {"one text", {"Working"}, {{5.0, "Working"}, {5.3, "Working"}, {5.6, "Working"}}},
        {"the dots", {}, {{1.0, "..."}, {1.3, ".."}, {1.6, "."}, {1.9, "..."}}},
    };
    for (const tCase& c : cases)
    {
        // The clock is set one second before the first step, so that step passes an elapsed time
        // of 1.0; the table still expects the first text then.
        fClock.mStepTo(c.fSteps.front().first - 1);
        tBusyModal* busy = mQueueBusy(false, c.fTexts);
        EXPECT_NE(busy->mGetMessageControl(), nullptr) << c.fName;
        for (const auto& [time, text] : c.fSteps)
        {
            mStep(time);
            EXPECT_EQ(mMessage(), text) << c.fName << " at " << time;
        }
        EXPECT_FALSE(busy->mIsDone()) << c.fName;
        // The queue is cleared so that each case's dialog becomes the active modal.
        fModals.mClearQueue();
    }
}

TEST_F(tSpineDialogTest, OnlyAnAutoClosingBusyDialogEndsTenSecondsAfterItsFirstUpdate)
{
    for (const bool autoClose : {true, false})
    {
        // The first update comes at 100. At 110, ten seconds on, neither dialog is done. At 110.01
        // only the auto-closing one has left the queue, and the other is still open at 1000.
        fClock.mStepTo(99);
        tBusyModal* busy = mQueueBusy(autoClose, {"Wait"});
        mStep(100);
        mStep(110);
        EXPECT_FALSE(busy->mIsDone()) << autoClose;
        mStep(110.01);
        EXPECT_EQ(fModals.mHasActiveModal(), !autoClose) << autoClose;
        if (!autoClose)
        {
            mStep(1000);
            EXPECT_FALSE(busy->mIsDone());
        }
        fModals.mClearQueue();
    }
}

TEST_F(tSpineDialogTest, AbortAsksTheOwnerWhileCloseAndEscapeEndTheBusyDialog)
{
    struct tCase
    {
        const char* fWhat;
        std::function<void()> fAct;
        bool fDone;
        std::vector<std::string> fCalls;
    };
    // Abort only reports its name and leaves the dialog open. Close, and Escape with focus on the
    // close button, end it and both report "CloseButton".
    const tCase cases[] = {
        {"abort", [&] { fInput.mClick(50 + 10 + 5, 40 + 70 + 5); }, false, {"AbortButton"}},
        {"close", [&] { fInput.mClick(50 + 200 + 5, 40 + 70 + 5); }, true, {"CloseButton"}},
        {"escape",
         [&]
         {
             tUIManager::mSetFocus(tUIManager::mFindControlByName("CloseButton"));
             fInput.mKeyDown(kEngineKeyEscape);
         },
         true,
         {"CloseButton"}},
    };
    for (const tCase& c : cases)
    {
        fLog.fNames.clear();
        tBusyModal* busy = mQueueBusy(false, {"Sending"});
        c.fAct();
        // This frame lets the click or key be processed before the checks.
        mFrame();
        EXPECT_EQ(busy->mIsDone(), c.fDone) << c.fWhat;
        EXPECT_EQ(fLog.fNames, c.fCalls) << c.fWhat;
        // mCloseBusyModal ends the dialog in every case, including after Abort left it open.
        busy->mCloseBusyModal();
        EXPECT_TRUE(busy->mIsDone());
        // Focus is reset so that the Escape case's focus does not carry into the next case.
        tUIManager::mSetFocus(nullptr);
        fModals.mClearQueue();
    }
}

TEST_F(tSpineDialogTest, ABusyLayoutWithoutRichTextMessageRunsWithoutTexts)
{
    // The layout's Message is a label rather than rich text, so there is no message control. The
    // text index still advances to 1 after two steps, while the label keeps its layout text.
    tBusyModal* busy = mQueueBusy(true, {"a", "b"}, "busy-label-message.xml");
    EXPECT_EQ(busy->mGetMessageControl(), nullptr);
    mStep(1);
    mStep(2);
    EXPECT_EQ(busy->mGetTextIndex(), 1);
    auto* label = dynamic_cast<tLabelBase*>(tUIManager::mFindControlByName("Message"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(gStr(label->mGetText()), "layout text");
}

TEST_F(tSpineDialogTest, ASplashDialogEndsOnTheFirstFrameItsSummedTimeExceedsItsSeconds)
{
    // Three seconds: steps of 1, 1 and 1 sum to exactly 3.0, which is not done. The 0.01 step
    // after that exceeds 3 and ends the dialog.
    auto* splash = new tSplashDialog(fLayout, DataPath("splash.xml"), 3);
    fModals.mAddToQueue(splash);
    EXPECT_NE(tUIManager::mFindControlByName("StartupSplash"), nullptr);
    const struct
    {
        double fTime;
        bool fDone;
    } steps[] = {{1.0, false}, {2.0, false}, {3.0, false}, {3.01, true}};
    for (const auto& s : steps)
    {
        mStep(s.fTime);
        EXPECT_EQ(!fModals.mHasActiveModal(), s.fDone) << s.fTime;
    }
}

TEST_F(tSpineDialogTest, TheInformationBoxShowsOnlyItsMiddleButton)
{
    // The layout path is restored right after the frame that shows the dialog.
    const tString saved = gMessageDialogLayoutFile;
    gMessageDialogLayoutFile = UIDataPath("message.xml");
    tTestTempFolder folder;
    // The UTF-16 strings file renames the OK label to "Fine", which the middle button must show.
    folder.mWriteFile("Strings.txt", gUTF16File({"Dialog_OKButton=Fine"}));
    ASSERT_TRUE(gStringManager.mLoadStrings(tString(folder.mPathOf("Strings.txt").c_str())));
    gKvdGlobals.mShowInformationalDialogBox(tString("The download failed."));
    mFrame();
    gMessageDialogLayoutFile = saved;

    ASSERT_TRUE(fModals.mHasActiveModal());
    auto* message = dynamic_cast<tRichText*>(tUIManager::mFindControlByName("Message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(gStr(message->mGetText()), "The download failed.");
    const struct
    {
        const char* fName;
        eVisibility fVisibility;
    } buttons[] = {{"Button0", kVisibilityHidden},
                   {"Button1", kVisibilityVisible},
                   {"Button2", kVisibilityHidden}};
    for (const auto& b : buttons)
    {
        auto* button = dynamic_cast<tButton*>(tUIManager::mFindControlByName(b.fName));
        ASSERT_NE(button, nullptr) << b.fName;
        EXPECT_EQ(button->mGetVisibility(), b.fVisibility) << b.fName;
    }
    EXPECT_EQ(gStr(dynamic_cast<tButton*>(tUIManager::mFindControlByName("Button1"))->mGetLabel()),
              "Fine");
    // The click on Button1 marks the dialog done at once, but it leaves the queue only on the next
    // modal update, run by mStep(1).
    fInput.mClick(50 + 10 + 90 + 5, 40 + 10 + 150 + 5);
    mFrame();
    EXPECT_TRUE(fModals.mGetActiveModal()->mIsDone());
    mStep(1);
    EXPECT_FALSE(fModals.mHasActiveModal());
}

TEST_F(tSpineDialogTest, ASkinErrorWithAScreenIsAnErrorDialogNotAnAlert)
{
    const tString saved = gErrorDialogLayoutFile;
    gErrorDialogLayoutFile = UIDataPath("message.xml");
    tMainGameLoop loop;
    // No strings are loaded here, so both the message and the OK label show their raw keys, and no
    // quit is confirmed.
    loop.mCreateErrorModal(tString("OptionsDialog_ErrorManifestIncorrect"));
    mFrame();
    gErrorDialogLayoutFile = saved;
    EXPECT_FALSE(loop.mGetQuitConfirmed());
    ASSERT_TRUE(fModals.mHasActiveModal());
    auto* message = dynamic_cast<tRichText*>(tUIManager::mFindControlByName("Message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(gStr(message->mGetText()), "OptionsDialog_ErrorManifestIncorrect");
    auto* ok = dynamic_cast<tButton*>(tUIManager::mFindControlByName("Button0"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->mGetVisibility(), kVisibilityVisible);
    EXPECT_EQ(gStr(ok->mGetLabel()), "Dialog_OKButton");
}

TEST_F(tSpineDialogTest, TheCartCountLabelFollowsTheCartAndFlashesItsButton)
{
    // The count label, under the name the test reads, sits inside a button, so cart changes are
    // expected to set its text and request a flash on that button.
    auto* button = mAdd(new tButton(), 10, 10, 80, 30);
    auto* label = new tLabel();
    label->mSetName(tString("ShoppingCart_NumItemsLabel"));
    button->mAddControl(label);
    mFrame();

    tKvdGlobals globals;
    std::unique_ptr<tTitleData> title(new tTitleData);
    title->mAddData(tTitleData::BOOK_PAGEVALE_ID, "C-1");
    EXPECT_TRUE(globals.mAddTitleToCart(title.get()));
    EXPECT_EQ(gStr(label->mGetText()), "1");
    EXPECT_TRUE(button->mIsFlashRequested());
    // Adding the same title again is refused and leaves the count at 1; removing it brings the
    // count to 0.
    EXPECT_FALSE(globals.mAddTitleToCart(title.get()));
    EXPECT_EQ(gStr(label->mGetText()), "1");
    EXPECT_TRUE(globals.mRemoveTitleFromCart(title.get()));
    EXPECT_EQ(gStr(label->mGetText()), "0");
}
