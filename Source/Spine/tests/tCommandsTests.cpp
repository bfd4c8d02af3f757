// The application's commands through the main game loop on the headless
// platform: menu tags, shortcuts, the folder import on its thread with a
// stand-in dialog program, the help page through a recording opener, the quit
// confirmation and the shut-down.

#include "tShellFixture.h"

#include "Application/qApplicationShell.h"
#include "Application/tLinuxFileDlgMgr.h"
#include "Files/tests/tLaunchRecorder.h"
#include "IOInterface/tests/tScopedEnvironment.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Source/Library/tComicBookLibrary.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tWorkerCount.h"
#include "Source/Store/tDownloadManager.h"
#include "UserInterface/Modals/tMessageDialog.h"
#include "UserInterface/Modals/tModalManager.h"
#include "support/tStandInDialogProgram.h"

#include <csignal>

namespace
{

// Drives the application's commands end to end. One table test checks mGetHotKeyAction for every
// key and modifier mix. The other tests start the UI, post keys, call the hot-key handler or raise
// menu tags, advance frames with mTick, and then read back the screen id, the window state, the
// quit dialog and the stored preferences. kScreen, kQuit and kNone are the three outcomes that run
// no numbered command: the key is offered to the current screen, the application quits, or the key
// is no shortcut. A test that starts the UI again finishes the engine and calls mCloseStores
// first.
constexpr int kScreen = tMainGameLoop::kHotKeyScreen;
constexpr int kQuit = tMainGameLoop::kHotKeyQuit;
constexpr int kNone = tMainGameLoop::kHotKeyNone;

// Each row gives the action of one key with Ctrl or Super only, with Shift added, and with Alt
// added. For example, 'H' gives 9 plain and 10 with Alt, but Shift sends it to the screen. Upper
// and lower case letters give the same result.
TEST(HotKeys, EachKeyWithCtrlOrSuperAndTheOtherModifiersGivesItsCommand)
{
    const struct
    {
        uint32_t fKey;
        int fPlain;  // with Ctrl or Super only
        int fShift;  // and Shift
        int fOption; // and Alt
    } rows[] = {
        {'F', 11, kScreen, kScreen},
        {'f', 11, kScreen, kScreen},
        {'1', 4, kScreen, kScreen},
        {'2', 5, kScreen, kScreen},
        {'3', 6, kScreen, kScreen},
        {'4', 7, kScreen, kScreen},
        {'5', kScreen, kScreen, kScreen},
        // "?" is Shift with the slash key: help either way.
        {kEngineKeySlash, 8, 8, kScreen},
        {'?', 8, 8, kScreen},
        {'Q', kQuit, kScreen, kScreen},
        {'O', 2, kScreen, kScreen},
        {kEngineKeyComma, 1, kScreen, kScreen},
        {'I', 3, kScreen, kScreen},
        {'H', 9, kScreen, 10},
        {'h', 9, kScreen, 10},
        {'Z', kScreen, kScreen, kScreen},
        {'B', kScreen, kScreen, kScreen},
        {kEngineKeyArrowRight, kScreen, kScreen, kScreen},
    };
    // Both sides of Control and of Command, and both held together, must act alike. Each row is
    // checked under all five.
    const uint32_t commandKeys[] = {kModifierLeftControl, kModifierRightControl,
                                    kModifierLeftCommand, kModifierRightCommand,
                                    kModifierControl | kModifierCommand};
    for (const auto& row : rows)
    {
        for (uint32_t command : commandKeys)
        {
            EXPECT_EQ(tMainGameLoop::mGetHotKeyAction(row.fKey, command), row.fPlain)
                << row.fKey << " " << command;
            // Caps Lock and the keypad bit change nothing.
            EXPECT_EQ(tMainGameLoop::mGetHotKeyAction(row.fKey, command | kModifierCapsLock |
                                                                    kModifierKeypad),
                      row.fPlain)
                << row.fKey;
            // Left and right Shift must give the same answer.
            for (uint32_t shift : {kModifierLeftShift, kModifierRightShift})
                EXPECT_EQ(tMainGameLoop::mGetHotKeyAction(row.fKey, command | shift), row.fShift)
                    << row.fKey << " " << command;
            EXPECT_EQ(tMainGameLoop::mGetHotKeyAction(row.fKey, command | kModifierAlt),
                      row.fOption)
                << row.fKey << " " << command;
            // Alt and Shift together always send the key to the screen. This holds even for 'H',
            // whose Alt form alone is command 10.
            EXPECT_EQ(tMainGameLoop::mGetHotKeyAction(row.fKey,
                                                      command | kModifierAlt | kModifierLeftShift),
                      kScreen)
                << row.fKey;
        }
        // Without Ctrl or Super no key is a shortcut.
        for (uint32_t other : {0u, unsigned(kModifierLeftShift), unsigned(kModifierAlt),
                               unsigned(kModifierCapsLock)})
            EXPECT_EQ(tMainGameLoop::mGetHotKeyAction(row.fKey, other), kNone) << row.fKey;
    }
}

// Runs the shut-down phase with no UI manager, modal manager or user preferences. Unconfirmed, the
// first pass can only mark the quit confirmed. The second pass then reaches kGameLoopFinished.
// Confirmed, one pass is enough.
TEST(ShutDown, PhaseTwoWithEveryObjectAbsentFinishes)
{
    ASSERT_EQ(gUIManager, nullptr);
    ASSERT_EQ(gModalManager, nullptr);
    ASSERT_EQ(gUserPrefs, nullptr);
    for (bool confirmed : {true, false})
    {
        tMainGameLoop loop;
        loop.mSetQuitConfirmed(confirmed);
        tGameLoopParams params;
        params.fCurrentState = kGameLoopShutDown;
        params.fNextState = kGameLoopShutDown;
        loop.mProcessGameLoop(&params);
        if (!confirmed)
        {
            // Nothing to ask on: confirmed, and the next phase 2 shuts down.
            EXPECT_EQ(params.fNextState, kGameLoopShutDown);
            EXPECT_TRUE(loop.mGetQuitConfirmed());
            loop.mProcessGameLoop(&params);
        }
        EXPECT_EQ(params.fNextState, kGameLoopFinished) << confirmed;
    }
    // Each loop has left scope at the end of its iteration, and the static instance pointer is
    // expected to be null again.
    EXPECT_EQ(tMainGameLoop::fMainGameLoop, nullptr);
    // No loop: a menu command does nothing.
    tMainGameLoop::mHandleCocoaMenuItem(5);
}

} // namespace

// Fixture over tShellTest. It writes the strings the quit dialog and start-up read, and it adds
// helpers to post shortcuts, call the hot-key handler directly, and find and press quit-dialog
// buttons. It also resets the preference stores, so one test can run the engine more than once.
class tCommandsTest : public tShellTest
{
protected:
    void SetUp() override
    {
        tShellTest::SetUp();
        // The default strings are written before any test starts the UI. Tests that need more
        // lines write the file again before their mStartUI.
        mWriteStrings({});
    }
    // The fixed lines come first and the caller's lines are appended after them. The file is
    // written in UTF-16.
    void mWriteStrings(const std::vector<std::string>& more)
    {
        std::vector<std::string> lines = {
            "Dialog_OKButton=OK",
            "Dialog_YesButton=Yes",
            "Dialog_NoButton=No",
            "QuitStr=Quit now?",
            "QuitStrDownload=One download runs. Quit?",
            "QuitStrDownloads=Downloads run. Quit?",
            "StartupError_SkinManifestFileMissing=Skin unusable",
        };
        lines.insert(lines.end(), more.begin(), more.end());
        mWrite("Data/Strings.txt", gUTF16File(lines));
    }

    // The key goes into the event queue as an engine-translated key-down. It reaches the hot-key
    // table only on the next mTick.
    void mPostShortcut(uint32_t key, uint32_t modifiers = kModifierLeftControl)
    {
        mPostKey(key, kKeyEventDown, kKeyTranslationEngine, modifiers);
    }
    // Calls mHandleHotKeyCombination synchronously, bypassing the queue and the frame. The result
    // says whether anyone handled the key.
    bool mHotKey(uint32_t key, uint32_t modifiers)
    {
        tKeyEvent event;
        event.fType = kKeyEventDown;
        event.fTranslation = kKeyTranslationEngine;
        event.fValue = key;
        event.fModifiers = modifiers;
        return mLoop().mHandleHotKeyCombination(&event);
    }
    // Returns null before the UI exists, after it is torn down, or when the active modal is not a
    // message dialog.
    tMessageDialog* mQuitDialog()
    {
        return gModalManager != nullptr
                   ? dynamic_cast<tMessageDialog*>(gModalManager->mGetActiveModal())
                   : nullptr;
    }
    std::string mQuitText()
    {
        tMessageDialog* dialog = mQuitDialog();
        // "(none)" makes a missing dialog show as a readable mismatch in EXPECT_EQ instead of a
        // null dereference.
        return dialog != nullptr ? gStr(dialog->mGetMessage()) : std::string("(none)");
    }
    // Finds the named button in the dialog's control tree and calls its mOnClick, as a click
    // would. A failed ASSERT here returns only from this helper, so the calling test goes on.
    void mPress(const char* name)
    {
        ASSERT_NE(mQuitDialog(), nullptr) << name;
        tUIControl* base = mQuitDialog()->mGetBaseControl();
        ASSERT_NE(base, nullptr);
        auto* button = dynamic_cast<tButtonBase*>(base->mFindControlByName(tString(name)));
        ASSERT_NE(button, nullptr) << name;
        tUINotifyEventArgs args(button, eKeyModifiers(0));
        button->mOnClick(&args);
    }
    long mLastScreenStored() const
    {
        // -1 comes back when the key was never stored. The "no screen yet" case expects exactly
        // that.
        return gUserPrefs->mGetPrefsInt32s(tString("LastScreenAccessed"), -1);
    }
    // Once the engine has ended: the preference stores closed unsaved, for
    // another run in this process.
    void mCloseStores()
    {
        // Each store is closed without saving and its global is set to null, so the next start
        // opens fresh ones. The user preferences file is removed too, so nothing stored by this
        // run carries over.
        for (tPreferences** store : {&gSettings, &gUserPrefs})
        {
            gPreferencesManager.mCloseWithoutSavingPrefs(*store);
            *store = nullptr;
        }
        std::filesystem::remove(fUserPrefsPath);
        // The next run opens where the fixture's runs open, as the first did.
        mSetStartScreen(3);
    }
};

// Tags 4 to 7 switch to screens 0 to 3. Tags 1, 0, 12 and -1 change nothing. Tag 11 toggles
// desktop full screen on each use. Tag 10 leaves both the screen and full screen as they were. Tag
// 9, checked last, minimises the window.
TEST_F(tCommandsTest, MenuTagsSwitchScreensHideAndToggleTheFullScreenWindow)
{
    mStartUI();
    const struct
    {
        int fTag;
        long fScreen;
        bool fDesktopFullScreen;
    } steps[] = {
        {5, 1, false},
        {6, 2, false},
        {4, 0, false},
        {7, 3, false},
        // No options window to show; unknown tags.
        {1, 3, false},
        {0, 3, false},
        {12, 3, false},
        {-1, 3, false},
        {11, 3, true},
        {11, 3, false},
        {11, 3, true},
        {10, 3, true},
    };
    for (const auto& step : steps)
    {
        // Through the platform's menu callback, which phase 0 registered.
        OstrelController::mShared().mHandleMenuItem(step.fTag);
        EXPECT_EQ(mLoop().mGetCurrentScreenId(), step.fScreen) << step.fTag;
        EXPECT_EQ(fBackend.mIsDesktopFullScreen(), step.fDesktopFullScreen) << step.fTag;
        EXPECT_FALSE(fBackend.mIsMinimized()) << step.fTag;
    }
    // Minimising opens no dialog.
    OstrelController::mShared().mHandleMenuItem(9);
    EXPECT_TRUE(fBackend.mIsMinimized());
    EXPECT_FALSE(gModalManager->mHasActiveModal());
}

// Commands posted through the queue switch screens and toggle full screen without being offered to
// the screen. For example, Ctrl+2 gives command 5, which switches to screen 1.
TEST_F(tCommandsTest, ShortcutsRunTheirCommandsAndOfferTheRestToTheCurrentScreen)
{
    mStartUI();
    ASSERT_EQ(mLoop().mGetCurrentScreenId(), 3);
    // Posted keys reach the table through the frame.
    mPostShortcut('2');
    mTick();
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), 1);
    mPostShortcut('4', kModifierLeftCommand);
    mTick();
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), 3);
    mPostShortcut('F', kModifierRightControl);
    mTick();
    EXPECT_TRUE(fBackend.mIsDesktopFullScreen());
    EXPECT_TRUE(gLog.fHotKeys.empty());

    // fAnswer is what the screen's handler returns (through gLog.fHotKeyAnswer). fHandled is the
    // handler's result. fOffered says whether the screen saw the key as the entry {screen id, key,
    // modifiers}. For example, Ctrl+Z is offered to screen 3, and the screen answering false
    // leaves it unhandled.
    const struct
    {
        uint32_t fKey;
        uint32_t fModifiers;
        bool fAnswer; // the screen's
        bool fHandled;
        bool fOffered;
    } cases[] = {
        {'Z', kModifierLeftControl, false, false, true},
        {'Z', kModifierLeftCommand, true, true, true},
        // Ctrl+Shift+Q is no quit: the screen's.
        {'Q', kModifierLeftControl | kModifierLeftShift, true, true, true},
        {'H', kModifierLeftControl | kModifierLeftShift | kModifierAlt, false, false, true},
        // Not a shortcut without Ctrl or Super, whatever the screen says.
        {'Z', 0, true, false, false},
        {'Q', kModifierAlt, true, false, false},
        // A command: handled, the screen not asked.
        {'3', kModifierLeftControl, true, true, false},
    };
    for (const auto& c : cases)
    {
        gLog.fHotKeys.clear();
        gLog.fHotKeyAnswer = c.fAnswer;
        // Each case starts on screen 3, because the Ctrl+3 case runs command 6 and switches
        // screens.
        mLoop().mChangeScreens(3);
        EXPECT_EQ(mHotKey(c.fKey, c.fModifiers), c.fHandled) << c.fKey << " " << c.fModifiers;
        if (c.fOffered)
        {
            ASSERT_EQ(gLog.fHotKeys.size(), 1u) << c.fKey;
            EXPECT_EQ(gLog.fHotKeys[0], (std::vector<long>{3, long(c.fKey), long(c.fModifiers)}));
        }
        else
            EXPECT_TRUE(gLog.fHotKeys.empty()) << c.fKey;
    }
    // With no current screen the key is nobody's.
    mFinish();
    mCloseStores();
    // With no start screen the loop reports id 4, and no screen takes the key. So even a screen
    // answer of true leaves Ctrl+Z unhandled.
    mSetStartScreen(-1);
    mStartUI();
    ASSERT_EQ(mLoop().mGetCurrentScreenId(), 4);
    gLog.fHotKeyAnswer = true;
    EXPECT_FALSE(mHotKey('Z', kModifierLeftControl));
}

// Downloads the manager counts as running: started items (in its running list)
// queued or downloading, beside a completed one that does not count. Nobody is
// logged in, so no worker ever starts.
void RunDownloads(long count)
{
    // Both lists are emptied first, so each case counts only its own items.
    gDownloadManager->mDeleteAllPendingDownloads();
    gDownloadManager->mDeleteAllConcurrentDownloads();
    // Makes count + 1 items, and the last one is completed. For count 2: book0 is queued, book1 is
    // downloading and book2 is completed, and the manager is expected to count 2.
    for (long i = 0; i <= count; ++i)
    {
        auto* item = new tDownloadItem;
        tString id("book");
        id.mAppendInt64s(i);
        item->mSetDownloadID(id);
        gDownloadManager->mResumeDownload(item);
        // The item is resumed into the pending list and then moved to the running list. Its state
        // is set only after the move.
        gDownloadManager->mMoveItemFromPendingToConcurrent(item);
        item->mSetDownloadState(i == count ? kDownloadCompleted
                                           : (i % 2 == 0 ? kDownloadQueued : kDownloadDownloading));
    }
}

// The text depends on how many downloads run: none, one, or two or more (7 reads like 2). The
// dialog always has Yes, No and an empty third button, and Escape is bound to Button1, the No
// button.
TEST_F(tCommandsTest, TheQuitTextFollowsTheDownloadsRunning)
{
    mStartUI();
    const struct
    {
        long fDownloads;
        const char* fText;
    } cases[] = {{0, "Quit now?"},
                 {1, "One download runs. Quit?"},
                 {2, "Downloads run. Quit?"},
                 {7, "Downloads run. Quit?"}};
    for (const auto& c : cases)
    {
        RunDownloads(c.fDownloads);
        ASSERT_EQ(gDownloadManager->mGetNumOfConcurrentDownloads(), unsigned(c.fDownloads));
        EXPECT_TRUE(mHotKey('Q', kModifierLeftCommand));
        EXPECT_EQ(mQuitText(), c.fText) << c.fDownloads;
        tMessageDialog* dialog = mQuitDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->mGetCloseButtonCount(), 3u);
        EXPECT_EQ(gStr(dialog->mGetCloseButtonTextAt(0)), "Yes");
        EXPECT_EQ(gStr(dialog->mGetCloseButtonTextAt(1)), "No");
        EXPECT_EQ(gStr(dialog->mGetCloseButtonTextAt(2)), "");
        EXPECT_TRUE(dialog->mGetAllowEscapeKey());
        EXPECT_EQ(gStr(dialog->mGetCloseButtonNameAt(dialog->mGetEscapeCloseIndex())), "Button1");
        // Answering No closes the dialog, so the next case's Ctrl+Q opens a fresh one.
        mPress("Button1");
        mTick();
        EXPECT_FALSE(gModalManager->mHasActiveModal());
    }
    EXPECT_FALSE(mLoop().mGetQuitConfirmed());
}

TEST_F(tCommandsTest, EscapeOrNoKeepsTheApplicationRunningAndYesEndsItWithTheScreenStored)
{
    mStartUI();
    RunDownloads(2);
    // Escape and No must both close the dialog, leave the quit unconfirmed, keep the loop in
    // kGameLoopRun and keep both downloads.
    for (const char* answer : {"Escape", "Button1"})
    {
        mPostShortcut('Q');
        mTick();
        ASSERT_EQ(mQuitText(), "Downloads run. Quit?") << answer;
        if (std::string(answer) == "Escape")
            mPostKey(kEngineKeyEscape, kKeyEventDown);
        else
            mPress(answer);
        mTick();
        mTick();
        EXPECT_FALSE(gModalManager->mHasActiveModal()) << answer;
        EXPECT_FALSE(mLoop().mGetQuitConfirmed()) << answer;
        EXPECT_EQ(mState(), kGameLoopRun) << answer;
        EXPECT_EQ(gDownloadManager->mGetNumOfConcurrentDownloads(), 2u);
    }
    mPostShortcut('Q', kModifierRightCommand);
    mTick();
    // Yes sets the confirmation on the click itself. The move to the shut-down state waits for the
    // next frame.
    mPress("Button0");
    EXPECT_TRUE(mLoop().mGetQuitConfirmed());
    mTick();
    EXPECT_EQ(mState(), kGameLoopShutDown);
    mTickToTheEnd();
    // The reader screen, current when quitting, is stored as the last screen accessed.
    EXPECT_EQ(mLastScreenStored(), 3);
}

// The quit question from the keyboard: Yes holds the focus, so Return and
// Space answer it; Escape answers No.
TEST_F(tCommandsTest, TheQuitQuestionAnswersFromTheKeyboard)
{
    // Each key starts its own UI run and closes the stores afterwards, because every case ends the
    // engine.
    const struct
    {
        const char* fKey;
        uint32_t fValue;
        bool fQuits;
    } cases[] = {
        {"Return", kEngineKeyReturn, true},
        {"Space", kEngineKeySpace, true},
        {"Escape", kEngineKeyEscape, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fKey);
        mStartUI();
        mPostShortcut('Q');
        mTick();
        ASSERT_EQ(mQuitText(), "Quit now?");
        ASSERT_NE(mQuitDialog()->mGetBaseControl(), nullptr);
        EXPECT_TRUE(tUIManager::mHasFocus(
            mQuitDialog()->mGetBaseControl()->mFindControlByName(tString("Button0"))));
        // The key goes down and up with a frame after each. The confirmation is checked only after
        // the release.
        mPostKey(c.fValue, kKeyEventDown);
        mTick();
        mPostKey(c.fValue, kKeyEventUp);
        mTick();
        EXPECT_EQ(mLoop().mGetQuitConfirmed(), c.fQuits);
        // Escape needs one more frame for the dialog to close. The run is then ended by quitting
        // again with Yes, so the stores can be reset for the next key.
        if (!c.fQuits)
        {
            mTick();
            EXPECT_FALSE(gModalManager->mHasActiveModal());
            EXPECT_EQ(mState(), kGameLoopRun);
            mPostShortcut('Q');
            mTick();
            mPress("Button0");
        }
        mTickToTheEnd();
        mCloseStores();
    }
}

TEST_F(tCommandsTest, AnExitRequestAsksFirstAndStoresTheLastScreen)
{
    // fStart is the start screen, fSwitchTo an optional later switch, and fStored the expected
    // stored screen. A run that starts with no screen stores nothing, and reading back gives the
    // -1 default.
    const struct
    {
        const char* fCase;
        long fStart;
        long fSwitchTo; // -1: none
        long fStored;   // -1: nothing
    } cases[] = {
        {"reader", 3, -1, 3},
        {"store", 3, 2, 2},
        {"no screen yet", -1, -1, -1},
    };
    for (const auto& c : cases)
    {
        mSetStartScreen(c.fStart);
        mStartUI();
        if (c.fSwitchTo >= 0)
        {
            ASSERT_TRUE(mLoop().mChangeScreens(c.fSwitchTo));
        }
        // The close box: phase 2 asks and the frames go on.
        OstrelController::mShared().mWindowShouldClose();
        mTick();
        EXPECT_EQ(mQuitText(), "Quit now?") << c.fCase;
        EXPECT_EQ(mState(), kGameLoopRun) << c.fCase;
        // The question stays open for another frame until Yes is pressed.
        mTick();
        mPress("Button0");
        mTickToTheEnd();
        EXPECT_EQ(mLastScreenStored(), c.fStored) << c.fCase;
        mCloseStores();
    }
}

// mStart, unlike mStartUI, runs no frame, so the close request finds no UI and the run ends
// without asking or storing a screen.
TEST_F(tCommandsTest, WithNothingToAskOnOrOnATerminationSignalTheApplicationEndsAtOnce)
{
    // Before the first frame there is no UI to ask on.
    mStart();
    OstrelController::mShared().mWindowShouldClose();
    mTickToTheEnd();
    EXPECT_EQ(mLastScreenStored(), -1);
    mCloseStores();

    // The system's request is not put to the user (the last run of the test:
    // the controller keeps the signal in mind until it is reset).
    mSetStartScreen(3);
    mStartUI();
    // Installs the controller's quit handlers before SIGTERM is raised in this process. The next
    // frame must end the run without opening a dialog.
    OstrelController::mInstallQuitSignalHandlers();
    std::raise(SIGTERM);
    mTick();
    EXPECT_FALSE(gModalManager != nullptr && gModalManager->mHasActiveModal());
    mTickToTheEnd();
    // Both signals go back to their default handling once the run has ended.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    EXPECT_EQ(mLastScreenStored(), 3);
}

TEST_F(tCommandsTest, ImportingAFolderHandsItToTheLibraryOnItsThread)
{
    // A library and its database of this test's own.
    tTestTempFolder library;
    // The documents folder and the library location both point into this test's temporary folder,
    // so the import writes only there.
    tScopedEnvironment environment;
    environment.mSet("XDG_DOCUMENTS_DIR", library.mPathOf("Documents"));
    mWriteUserPrefs({"LibraryContentLocation=" + library.mPathOf("Library")});
    for (const char* file : {"new/one.cbz", "new/two.cbr", "more stuff/three.zip"})
        library.mWriteFile(file, "not read here");
    tStandInDialogProgram dialog;
    mSetStartScreen(1);
    mStartUI();
    tComicBookLibrary* catalogue = gKvdGlobals.mGetLibrary();
    ASSERT_NE(catalogue, nullptr);
    const struct
    {
        std::string fAnswer;
        int fStatus;
        bool fReported;
        long fImported;
        int32_t fRows;
    } runs[] = {
        {library.mPathOf("new") + "\n", 0, true, 2, 2},
        // Cancelled: nothing imported or written.
        {"", 1, false, 0, 2},
        {library.mPathOf("more stuff") + "\n", 0, true, 1, 3},
    };
    int n = 0;
    for (const auto& run : runs)
    {
        ++n;
        // Sets the reply for the n-th launch of the dialog program.
        dialog.mAnswer(n, run.fAnswer, run.fStatus);
        // The library is already current: the import still runs.
        mPostShortcut('I', n == 2 ? kModifierLeftCommand : kModifierLeftControl);
        mTick();
        EXPECT_EQ(mLoop().mGetCurrentScreenId(), 1);
        // The import runs on a worker thread. Waiting until no worker is left ensures the report
        // and the rows are final before the checks.
        ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20)) << n;
        // The program gets its arguments one per line: a directory selection with a fixed title.
        EXPECT_EQ(dialog.mArgs(n), "--file-selection\n--directory\n"
                                   "--title=Choose a folder with supported files to import\n");
        long imported = -1, duplicates = -1;
        EXPECT_EQ(catalogue->mImportReport(imported, duplicates), run.fReported) << n;
        EXPECT_EQ(imported, run.fImported) << n;
        EXPECT_EQ(duplicates, 0) << n;
        EXPECT_EQ(
            gKvdGlobals.mGetDatabase(tKVDDatabaseInterface::kDatabaseLibrary)->mGetNumEntries(),
            run.fRows)
            << n;
    }
    // The menu tag does the same from another screen.
    dialog.mAnswer(4, "", 1);
    ASSERT_TRUE(mLoop().mChangeScreens(3));
    OstrelController::mShared().mHandleMenuItem(3);
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), 1);
    ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
    EXPECT_TRUE(dialog.mHasStarted(4));
}

TEST_F(tCommandsTest, ADialogProgramStillOpenAtQuitIsEndedAndTheApplicationEnds)
{
    tStandInDialogProgram dialog;
    mStartUI();
    // Chosen, but not yet returned: the result is dropped.
    dialog.mAnswer(1, "/books/late\n");
    // Holding the program keeps the worker blocked. mWaitUntilStarted makes sure the program is
    // running before the quit is sent.
    dialog.mHold(1);
    mPostShortcut('I');
    mTick();
    ASSERT_TRUE(dialog.mWaitUntilStarted(1));
    EXPECT_EQ(tMainGameLoop::mGetWorkers().mGetRunning(), 1);
    tComicBookLibrary* library = gKvdGlobals.mGetLibrary();
    ASSERT_NE(library, nullptr);
    mPostShortcut('Q');
    mTick();
    mPress("Button0");
    mTick();
    // Phase 2 ends the program and waits for the thread before it takes the
    // library down.
    mTick();
    EXPECT_EQ(tMainGameLoop::mGetWorkers().mGetRunning(), 0);
    EXPECT_EQ(gKvdGlobals.mGetLibrary(), nullptr);
    mTickToTheEnd();
    // No dialog program is left to end after the run.
    EXPECT_EQ(tLinuxFileDlgMgr::mEndRunningDialogs(), 0);
}

TEST_F(tCommandsTest, TheHelpPageGoesToTheOpenerWhenItExists)
{
    tLaunchRecorder opener;
    mWriteStrings({"HelpFilePath=res://Help/Reader Help.html"});
    mWrite("Assets/Help/Reader Help.html", "<html></html>");
    mStartUI();
    const std::string page = mPath("Assets/Help/Reader Help.html");
    EXPECT_TRUE(tMainGameLoop::mOpenHelpFile());
    // Each way of asking for help must hand the same single resolved page to the opener.
    EXPECT_EQ(opener.mHandedOver(), "1\n" + page + "\n");
    // The slash key with Ctrl, with Super and Shift, and the menu tag.
    for (uint32_t modifiers :
         {unsigned(kModifierLeftControl), unsigned(kModifierLeftCommand | kModifierLeftShift)})
    {
        EXPECT_TRUE(mHotKey(kEngineKeySlash, modifiers));
        EXPECT_EQ(opener.mHandedOver(), "1\n" + page + "\n") << modifiers;
    }
    OstrelController::mShared().mHandleMenuItem(8);
    EXPECT_EQ(opener.mHandedOver(), "1\n" + page + "\n");
    // The shell's help button.
    mClick("HelpButton");
    EXPECT_EQ(opener.mHandedOver(), "1\n" + page + "\n");

    // A page that is missing, or no page named: false, and nothing opened.
    for (const char* line : {"HelpFilePath=res://Help/Missing.html", "Other=1"})
    {
        mFinish();
        mCloseStores();
        mWriteStrings({line});
        mStartUI();
        EXPECT_FALSE(tMainGameLoop::mOpenHelpFile()) << line;
        // The shortcut still counts as handled even when no page exists to open.
        EXPECT_TRUE(mHotKey(kEngineKeySlash, kModifierLeftControl)) << line;
        // Waits so that an open made off this thread would have time to be recorded before the
        // check that none was.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(opener.mHasRecord()) << line;
    }
}
