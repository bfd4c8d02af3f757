#pragma once

// The reader in the application: the main game loop on the headless platform
// with the UI kit's recording renderer, the built application folder (its
// skin, layouts, strings and settings), the program's screens and control
// library, and a preferences folder of the test's own. Books are written into
// the test's folder; a stand-in file dialog on the PATH answers from files the
// test writes. Loads run on their real threads: the waits tick frames until
// what they wait for holds (a hang ends in CTest's timeout).

#include "Source/Spine/tests/tStartUpFixture.h"

#include "Application/tDropTarget.h"
#include "Application/tEventManager.h"
#include "Application/tKeyEvent.h"
#include "Source/ComicBook/tChapterLoadManager.h"
#include "Source/ComicBook/tests/tComicBookTestSupport.h"
#include "Source/ControlLibrary/tApplicationControlLibrary.h"
#include "Source/Reader/qReaderScreenSupport.h"
#include "Source/Reader/tPageDisplay.h"
#include "Source/Reader/tReaderScreen.h"
#include "Source/Spine/tUIShell.h"
#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Modals/tMessageDialog.h"
#include "UserInterface/Modals/tModalManager.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"
#include "UserInterface/TestKit/tUITestInput.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <thread>

namespace ReaderTest
{

inline tKvdScreen* MakeReader(tMainGameLoop* loop, long id)
{
    return id == tMainGameLoop::kReaderScreen ? new tReaderScreen(loop) : nullptr;
}
inline void LoadIntoReader(tKvdScreen* reader, const tString& path)
{
    if (auto* screen = dynamic_cast<tReaderScreen*>(reader))
        screen->mLoadComicBook(path, false);
}
inline bool OpenInReader(tKvdScreen* reader)
{
    auto* screen = dynamic_cast<tReaderScreen*>(reader);
    return screen != nullptr && screen->mOpenFileForReading();
}
inline void AddLibrary()
{
    gAddApplicationControlLibrary();
}

inline std::string Str(const tString& text)
{
    return gStr(text);
}

// The display shows page of the open book in its centre.
inline bool ShowsPage(tReaderScreen& reader, long page)
{
    tPageDisplay* display = reader.mGetPageDisplay();
    return display != nullptr && display->layoutValid &&
           display->displaySlots[tPageDisplay::kCenterPage].bitmap != nullptr &&
           display->mGetPageNumberGivenPosition(tPageDisplay::kCenterPage) == page;
}

} // namespace ReaderTest

class tReaderScreenTest : public tStartUpTest
{
protected:
    void SetUp() override
    {
        // The user-data folder is named once; a test of its own gets its own.
        const char* config = getenv("XDG_CONFIG_HOME");
        fPreviousConfig = config != nullptr ? config : "";
        fConfig = fFolder.mPathOf("config");
        std::filesystem::create_directories(fConfig);
        setenv("XDG_CONFIG_HOME", fConfig.c_str(), 1);
        gKvdGlobals.mMakeUserDataFolder();
        tStartUpTest::SetUp();
        mUseApplicationFolder(COMIC_READER_APP_FOLDER);
        tMainGameLoop::tScreenFactory factory;
        factory.fCreate = ReaderTest::MakeReader;
        factory.fLoadComicBook = ReaderTest::LoadIntoReader;
        factory.fOpenFileForReading = ReaderTest::OpenInReader;
        tMainGameLoop::mSetScreenFactory(factory);
        tMainGameLoop::mSetControlLibraryHook(ReaderTest::AddLibrary);
        mInstallFileDialog();
    }
    void TearDown() override
    {
        tStartUpTest::TearDown();
        tMainGameLoop::mSetScreenFactory(tMainGameLoop::tScreenFactory());
        tMainGameLoop::mSetControlLibraryHook(nullptr);
        tReaderScreen::fDelayFadeUntilTime = 0;
        tChapterLoadManager::fIsDoneLoading = true;
        tChapterLoadManager::fChapterLoadStatus = kChapterLoadSuccess;
        tChapterLoadManager::fStopLoadingComic = false;
        setenv("PATH", fPreviousPath.c_str(), 1);
        if (fPreviousConfig.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", fPreviousConfig.c_str(), 1);
        gKvdGlobals.mMakeUserDataFolder();
    }

    // Phase 0, the recording renderer, the first frame at time 0; with no
    // book named, frames a tenth of a second apart until the splash is gone.
    // (Events older than a second of the clock are dropped: the tests stamp
    // theirs with the clock.)
    void mStartReader(const std::vector<std::string>& arguments = {})
    {
        fBackend.mSetClock(0);
        fNow = 0;
        mStart(arguments);
        // These runs open on the reader, the one screen their factory makes.
        if (gUserPrefs != nullptr)
            gUserPrefs->mSetPrefsInt32s(tString("StartScreen"), 3);
        delete gGraphics;
        gGraphics = new tUITestGraphicsInterface(1024, 768);
        mTick(0);
        for (fNow = 0.1; arguments.empty() && fBackend.mIsSplashShown(); fNow += 0.1)
        {
            ASSERT_LT(fNow, 10.0) << "the splash stays";
            mTick(fNow);
        }
        ASSERT_NE(mReaderOrNull(), nullptr);
    }

    // The window closed and the engine shut down; the preference stores
    // (which a process keeps open) closed, so that the next run reads the
    // files again as a new process would.
    void mEndRun()
    {
        mFinish();
        for (tPreferences** store : {&gSettings, &gUserPrefs})
        {
            if (*store != nullptr)
                gPreferencesManager.mCloseWithoutSavingPrefs(*store);
            *store = nullptr;
        }
    }

    tMainGameLoop& mLoop() { return *tMainGameLoop::fMainGameLoop; }
    tReaderScreen* mReaderOrNull()
    {
        return tMainGameLoop::fMainGameLoop == nullptr
                   ? nullptr
                   : dynamic_cast<tReaderScreen*>(
                         mLoop().mGetExistingScreen(tMainGameLoop::kReaderScreen));
    }
    tReaderScreen& mReader() { return *mReaderOrNull(); }

    // Frames (at the given time, when one is given) until done holds; false
    // when it never did within a minute.
    bool mTickUntil(const std::function<bool()>& done, double seconds = -1)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            mTick(seconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames at 60 a second from the time of the last of them (from now on)
    // to the given time.
    void mRunTo(double seconds)
    {
        while (fNow + 1.0 / 60 < seconds)
            mTick(fNow += 1.0 / 60);
        mTick(fNow = seconds);
    }

    // Frames a hundredth of a second apart on the clock until the page
    // change under way has ended; the frames it took, or -1 when it still
    // runs after frames.
    int mTickUntilPageChangeDone(int frames = 1000)
    {
        for (int frame = 0; frame <= frames; ++frame)
        {
            if (mReader().mIsPageChangeDone())
                return frame;
            mTick(fNow += 0.01);
        }
        return -1;
    }

    // Frames until no load runs and no file dialog is up or waiting.
    bool mTickUntilSettled()
    {
        return mTickUntil(
            [&]
            {
                return mReader().mGetLoadManager() == nullptr &&
                       !mReader().mIsFileDialogRunning() && !mReader().mHasPendingDialogPath();
            });
    }

    // The message of the dialog on top; empty without one.
    std::string mDialogMessage()
    {
        tModal* modal = gModalManager != nullptr ? gModalManager->mGetActiveModal() : nullptr;
        auto* dialog = dynamic_cast<tMessageDialog*>(modal);
        return dialog != nullptr ? ReaderTest::Str(dialog->mGetMessage()) : std::string();
    }
    size_t mDialogCount() { return gModalManager != nullptr ? gModalManager->mModalsInQueue() : 0; }
    void mCloseDialogs()
    {
        while (gModalManager != nullptr && gModalManager->mGetActiveModal() != nullptr)
        {
            gModalManager->mGetActiveModal()->mSetIsDone(true);
            mTick();
            mTick();
        }
    }
    static std::string mText(const char* id) { return ReaderTest::Str(ReaderScreen::Text(id)); }

    // A book of PNG pages (the default names) in the test's folder.
    std::string mWriteBook(const std::string& name,
                           const std::vector<std::string>& pages = {"01.png", "02.png", "03.png"})
    {
        const std::string path = fFolder.mPathOf(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(ComicTest::WriteComic(path, ComicTest::PngMembers(pages))) << path;
        return path;
    }
    std::string mWriteFile(const std::string& name, const std::string& bytes)
    {
        const std::string path = fFolder.mPathOf(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The files of what was dropped, as the window system gives them.
    void mDrop(const std::vector<std::string>& paths) { tDropTarget::mDropFiles(paths); }

    std::string mHistoryFilePath() const
    {
        return ReaderTest::Str(gKvdGlobals.mGetUserDataFolder()) + "history.dat";
    }
    std::string mHistoryBytes() const
    {
        std::ifstream file(mHistoryFilePath(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    }
    std::vector<std::string> mHistory()
    {
        std::vector<std::string> paths;
        for (const tString& path : mReader().mGetHistoryPaths())
            paths.push_back(ReaderTest::Str(path));
        return paths;
    }
    // The drop-down's item texts, top first.
    std::vector<std::string> mHistoryItems()
    {
        std::vector<std::string> items;
        tDropDownList* list = mReader().mGetHistoryDropDown();
        if (list == nullptr)
            return items;
        for (unsigned long i = 0; i < list->mGetItemCount(); ++i)
            if (auto* item = dynamic_cast<tDropDownListItem*>(list->mGetItemAt(long(i))))
                if (tLabel* label = item->mGetContentLabel())
                    items.push_back(ReaderTest::Str(label->mGetText()));
        return items;
    }

    // The stand-in dialog: it writes its arguments to "args", waits while
    // "hold" exists, prints "answer" and exits with "status" (1 without it).
    void mInstallFileDialog()
    {
        fDialogFolder = fFolder.mPathOf("dialog");
        std::filesystem::create_directories(fDialogFolder);
        const std::string script = fDialogFolder + "/zenity";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "PATH=/usr/bin:/bin\n"
                              << "d='" << fDialogFolder << "'\n"
                              << "n=$(cat \"$d/count\" 2>/dev/null || echo 0)\n"
                              << "echo $((n+1)) > \"$d/count\"\n"
                              << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/args\"\n"
                              << "while [ -f \"$d/hold\" ]; do sleep 0.01; done\n"
                              << "[ -f \"$d/answer\" ] && cat \"$d/answer\"\n"
                              << "exit $(cat \"$d/status\" 2>/dev/null || echo 1)\n";
        chmod(script.c_str(), 0755);
        const char* path = getenv("PATH");
        fPreviousPath = path != nullptr ? path : "";
        setenv("PATH", (fDialogFolder + ":" + fPreviousPath).c_str(), 1);
    }
    // The next dialog chooses path; an empty path cancels it.
    void mAnswerFileDialog(const std::string& path)
    {
        std::filesystem::remove(fDialogFolder + "/answer");
        std::filesystem::remove(fDialogFolder + "/status");
        if (path.empty())
            return;
        std::ofstream(fDialogFolder + "/answer") << path << "\n";
        std::ofstream(fDialogFolder + "/status") << "0";
    }
    void mHoldFileDialog(bool hold)
    {
        if (hold)
            std::ofstream(fDialogFolder + "/hold") << "";
        else
            std::filesystem::remove(fDialogFolder + "/hold");
    }
    int mFileDialogsRun() const
    {
        std::ifstream file(fDialogFolder + "/count");
        int count = 0;
        file >> count;
        return count;
    }
    std::string mFileDialogArguments() const
    {
        std::ifstream file(fDialogFolder + "/args");
        return std::string((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    }
    // The named button of the screen's layouts; null when none has it.
    tButtonBase* mButton(const char* name)
    {
        return dynamic_cast<tButtonBase*>(tUIManager::mFindControlByName(tString(name)));
    }
    // A click on the named button as the button reports it, then a frame.
    void mClick(const char* name)
    {
        tButtonBase* button = mButton(name);
        ASSERT_NE(button, nullptr) << name;
        tUINotifyEventArgs args(button, eKeyModifiers(0));
        button->mOnClick(&args);
        mTick();
    }
    // A key down and up at the test's time, then a frame at it.
    void mKey(uint32_t code)
    {
        tUITestInput input(*gEventManager);
        input.mSetTime(fNow * 1000);
        input.mPressKey(code);
        mTick(fNow);
    }
    // Control (or Command) and the key, as the platform gives it.
    void mPressHotKey(uint32_t key, uint32_t modifiers = kModifierLeftControl)
    {
        auto* event = new tKeyEvent;
        event->fType = kKeyEventDown;
        event->fTranslation = kKeyTranslationEngine;
        event->fValue = key;
        event->fModifiers = modifiers;
        event->fTime = qGetEngineMilliClockTime();
        gEventManager->mAddMessage(event);
        mTick();
    }

    double fNow = 0;
    std::string fConfig;
    std::string fPreviousConfig;
    std::string fPreviousPath;
    std::string fDialogFolder;
};
