#pragma once

// The start-up tests' world: the engine on the headless platform (display
// areas and modes scripted, alerts and the splash recorded) with a main
// window, an application folder of the test's own that is also the working
// folder, and the main game loop handed to the engine by the start hook.
// Ticks run one at a time.

#include "Application/OstrelController.h"
#include "Application/qMain.h"
#include "Application/tGameLoopManager.h"
#include "Files/tIOUtils.h"
#include "Graphics/OpenGL/OstrelOpenGLView.h"
#include "Graphics/tSurfaceManager.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Platform/tHeadlessPlatformBackend.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/Settings/tPrefsManager.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "support/tEngineStandIns.h"
#include "tSpineTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

class tStartUpTest : public ::testing::Test
{
protected:
    static constexpr int kUsableX = 40, kUsableY = 24, kUsableWidth = 1400, kUsableHeight = 870;

    void SetUp() override
    {
        tEngineStandIns::mGet().mReset();
        OstrelController::mShared().mReset();
        qSetPlatformBackend(&fBackend);
        fBackend.mSetDisplayModes({}, tPlatformDisplayMode{1440, 900, 60, 32});
        fBackend.mSetUsableBounds(kUsableX, kUsableY, kUsableWidth, kUsableHeight);
        char current[4096];
        fPreviousFolder = getcwd(current, sizeof(current)) != nullptr ? current : "";
        mUseApplicationFolder(fFolder.mPath());
        // Preferences of this test alone: tests of one program run side by side.
        const char* config = std::getenv("XDG_CONFIG_HOME");
        fPreviousConfig = config != nullptr ? config : "";
        setenv("XDG_CONFIG_HOME", fConfigFolder.mPath().c_str(), 1);
        gKvdGlobals.mMakeUserDataFolder();
        fView = OstrelOpenGLView::mCreate(800, 600, "ComicReader");
        ASSERT_NE(fView, nullptr);
        fBackend.mSetMainWindowVisible(false);
        fUserPrefsPath = gStr(gKvdGlobals.mGetUserDataFolder()) + "UserPrefs.ini";
        std::filesystem::remove(fUserPrefsPath);
    }

    void TearDown() override
    {
        mFinish();
        delete fView;
        fView = nullptr;
        for (tPreferences** store : {&gSettings, &gUserPrefs})
        {
            if (*store != nullptr)
                gPreferencesManager.mCloseWithoutSavingPrefs(*store);
            *store = nullptr;
        }
        gStringManager.mClearStrings();
        std::filesystem::remove(fUserPrefsPath);
        if (fPreviousConfig.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", fPreviousConfig.c_str(), 1);
        gKvdGlobals.mMakeUserDataFolder();
        tMainGameLoop::mSetApplicationFolder(tString());
        if (!fPreviousFolder.empty())
        {
            EXPECT_EQ(chdir(fPreviousFolder.c_str()), 0);
        }
        qSetPlatformBackend(nullptr);
        OstrelController::mShared().mReset();
        tEngineStandIns::mGet().mReset();
    }

    // The application folder, also the working folder.
    void mUseApplicationFolder(const std::string& folder)
    {
        std::filesystem::create_directories(folder);
        fAppFolder = folder;
        tMainGameLoop::mSetApplicationFolder(tString(folder.c_str()));
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }

    std::string mPath(const std::string& relative) const { return fAppFolder + "/" + relative; }
    void mWrite(const std::string& relative, const std::string& text) const
    {
        mWrite(relative, std::vector<unsigned char>(text.begin(), text.end()));
    }
    void mWrite(const std::string& relative, const std::vector<unsigned char>& bytes) const
    {
        const std::filesystem::path path = mPath(relative);
        std::filesystem::create_directories(path.parent_path());
        FILE* file = fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr) << path;
        if (!bytes.empty())
        {
            EXPECT_EQ(fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        }
        fclose(file);
    }
    void mWriteUserPrefs(const std::vector<std::string>& lines) const
    {
        FILE* file = fopen(fUserPrefsPath.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const std::vector<unsigned char> bytes = gUTF16File(lines);
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }

    // What a working start needs: the string table, the default skin with
    // its manifest, the splash picture.
    void mWriteApplicationFolder()
    {
        mWrite("Data/Strings.txt",
               gUTF16File({"Dialog_OKButton=OK", "StartupError_TitleSkinDirectoryEmpty=No skins",
                           "StartupError_SkinDirectoryEmpty=The skin folder is empty.",
                           "StartupError_SkinManifestFileMissing=Skin unusable",
                           "OptionsDialog_ErrorManifestMissing=The manifest is missing.",
                           "OptionsDialog_ErrorManifestIncorrect=The manifest is wrong."}));
        mWriteManifest("Midnight", "<Manifest><Skin><Layout>mac</Layout></Skin></Manifest>");
        ASSERT_TRUE(gWritePNG(mPath("Assets/StartupSplashImage.png"), 64, 40, 20, 30, 90));
    }
    void mWriteManifest(const std::string& skin, const std::string& xml)
    {
        mWrite("Skins/" + skin + "/Manifest.xml", xml);
    }

    // Phase 0 on the first tick, the program given these arguments.
    void mStart(const std::vector<std::string>& arguments = {})
    {
        tEngineStandIns::mGet().fStartLoop = new tMainGameLoop;
        std::vector<tString> args{tString(mPath("ComicReader").c_str())};
        for (const std::string& argument : arguments)
            args.emplace_back(argument.c_str());
        qMainInitialize(args);
        mTick();
    }
    void mTick(double seconds = -1)
    {
        if (seconds >= 0)
            fBackend.mSetClock(seconds * 1000);
        OstrelController::mShared().mGameLoopCallback();
    }
    // The state the next tick runs; -1 once the engine has shut down.
    int mState() const { return gGameLoopManager != nullptr ? gGameLoopManager->mGetState() : -1; }
    // Ticks until the engine has shut down (the tick after the loop finished).
    void mTickToTheEnd()
    {
        for (int i = 0; i < 10 && gGameLoopManager != nullptr; ++i)
            mTick();
        EXPECT_EQ(gGameLoopManager, nullptr);
    }
    // Closes the window, the quit confirmed, and ticks until the engine has
    // shut down.
    void mFinish()
    {
        if (gGameLoopManager == nullptr)
            return;
        if (tMainGameLoop::fMainGameLoop != nullptr)
            tMainGameLoop::fMainGameLoop->mSetQuitConfirmed(true);
        OstrelController::mShared().mWindowShouldClose();
        mTickToTheEnd();
    }
    std::vector<std::string> mAlertTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : fBackend.mGetMessageBoxes())
            texts.push_back(box.fTitle + " | " + box.fMessage);
        return texts;
    }

    tHeadlessPlatformBackend fBackend;
    tTestTempFolder fFolder;
    tTestTempFolder fConfigFolder;
    std::string fAppFolder;
    std::string fPreviousFolder;
    std::string fUserPrefsPath;
    std::string fPreviousConfig;
    OstrelOpenGLView* fView = nullptr;
};
