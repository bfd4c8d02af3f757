/*
 * Checks the OpenGL view on a headless platform backend: how a display mode is chosen, how the
 * view is created, resized and moved between windowed and full screen, hiding and reactivation,
 * the splash image and input while it shows, window coordinates, program entry and system version
 * parsing. Most tests share one fixture that resets the engine state and the shared controller,
 * installs the backend and creates an 800x600 view. Teardown undoes these steps in reverse order.
 * The fixture also clears the global gFullScreenOnActivate flag, because the hiding tests set it.
 */
#include "Graphics/OpenGL/OstrelOpenGLView.h"

#include "Application/OstrelApplication.h"
#include "Application/OstrelController.h"
#include "Application/qApplicationShell.h"
#include "Application/qMain.h"
#include "Application/tEventManager.h"
#include "Graphics/OpenGL/OstrelMain.h"
#include "Platform/tHeadlessPlatformBackend.h"
#include "Platform/tests/support/qTinyBMP.h"
#include "support/tEngineStandIns.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <unistd.h>

namespace
{

using tMode = tPlatformDisplayMode;

// A mode must have the requested depth; among those, an exact size wins, then the smallest larger
// mode, and otherwise the largest one.
TEST(BestDisplayMode, PrefersTheSizeThenTheSmallestLargerModeAtTheDepth)
{
    const std::vector<tMode> modes = {
        {640, 480, 60, 32},   {1024, 768, 60, 32},  {1024, 768, 75, 32}, {1024, 768, 85, 16},
        {1280, 1024, 60, 32}, {1600, 1200, 60, 32}, {1920, 1200, 60, 16}};
    struct tCase
    {
        unsigned fWidth, fHeight;
        tMode fExpected;
    };
    // For example, 1024x768 matches both 32-bit 1024x768 modes, and the 75 Hz one is expected. The
    // 16-bit 85 Hz mode is excluded by its depth. 1100x800 fits no exact size, so it takes
    // 1280x1024, the smallest larger mode.
    const tCase cases[] = {
        {1024, 768, {1024, 768, 75, 32}},
        {1100, 800, {1280, 1024, 60, 32}},
        {1280, 1100, {1600, 1200, 60, 32}},
        {1920, 1200, {1600, 1200, 60, 32}}, // none large enough at 32 bits: the largest
        {100, 100, {640, 480, 60, 32}},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(OstrelOpenGLView::mBestDisplayMode(modes, c.fWidth, c.fHeight, 32), c.fExpected)
            << c.fWidth << "x" << c.fHeight;
    // When no mode has the requested depth, the only mode offered is still chosen.
    EXPECT_EQ(OstrelOpenGLView::mBestDisplayMode({{800, 600, 60, 16}}, 800, 600, 32),
              (tMode{800, 600, 60, 16}));
    // An empty list yields a default-constructed mode.
    EXPECT_EQ(OstrelOpenGLView::mBestDisplayMode({}, 800, 600, 32), tMode());
}

class ViewOnHeadless : public ::testing::Test
{
protected:
    // The shared state is reset before the backend is installed, so no view or record from an
    // earlier test survives; the assertion ends the test if creation fails.
    void SetUp() override
    {
        tEngineStandIns::mGet().mReset();
        OstrelController::mShared().mReset();
        qSetPlatformBackend(&fBackend);
        fView.reset(OstrelOpenGLView::mCreate(800, 600, "test"));
        ASSERT_NE(fView, nullptr);
    }
    // The view is destroyed while its backend is still installed, and the backend is removed only
    // afterwards.
    void TearDown() override
    {
        fView.reset();
        qSetPlatformBackend(nullptr);
        OstrelController::mShared().mReset();
        tEngineStandIns::mGet().mReset();
        gFullScreenOnActivate = false;
    }

    tHeadlessPlatformBackend fBackend;
    std::unique_ptr<OstrelOpenGLView> fView;
};

// Creation publishes the view both as the shared view and to the controller, and passes its size
// to the application and the viewport, while the main window stays hidden.
TEST_F(ViewOnHeadless, CreationPublishesTheViewAndAnnouncesItsSize)
{
    EXPECT_EQ(OstrelOpenGLView::mSharedView(), fView.get());
    EXPECT_EQ(OstrelController::mShared().mGetView(), fView.get());
    EXPECT_EQ(OstrelApplication::mShared().mGetScreenWidth(), 800);
    EXPECT_EQ(GetViewportWidth(), 800u);
    EXPECT_EQ(GetViewportHeight(), 600u);
    EXPECT_FALSE(fBackend.mIsMainWindowVisible());
}

// Uses a backend of its own rather than the fixture, so a failed creation leaves no shared view
// behind.
TEST(ViewCreation, FailsWithoutAWindow)
{
    tHeadlessPlatformBackend backend;
    backend.mSetWindowCreationFails(true);
    qSetPlatformBackend(&backend);
    EXPECT_EQ(OstrelOpenGLView::mCreate(800, 600, "test"), nullptr);
    EXPECT_EQ(OstrelOpenGLView::mSharedView(), nullptr);
    qSetPlatformBackend(nullptr);
}

// The window keeps its corner at 50,60 while growing, and the last size reported to the engine is
// the new one.
TEST_F(ViewOnHeadless, AResizeGrowsTheWindowFromItsTopLeftCornerAndTellsTheUI)
{
    fBackend.mSetWindowPosition(50, 60);
    ResizeOpenGLView(1024, 768);
    int x, y, w, h;
    fBackend.mGetWindowPosition(x, y);
    fBackend.mGetWindowSize(w, h);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    const auto& sizes = tEngineStandIns::mGet().fScreenSizes;
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().fWidth, 1024u);
    EXPECT_EQ(sizes.back().fHeight, 768u);
    EXPECT_EQ(OstrelApplication::mShared().mGetScreenHeight(), 768);
}

// A second full-screen request while already full screen is ignored. Windowed mode puts back the
// backend's 1280x1024 mode and the 800-wide viewport. A later request of 0x0 reuses the 1024x768
// size remembered from the first request.
TEST_F(ViewOnHeadless, EnteringFullScreenTwiceKeepsTheFirstSize)
{
    SetFullScreenMode(1024, 768);
    EXPECT_TRUE(IsFullScreen());
    EXPECT_EQ(fBackend.mGetCurrentDisplayMode(), (tMode{1024, 768, 60, 32}));
    SetFullScreenMode(640, 480);
    EXPECT_EQ(fBackend.mGetCurrentDisplayMode(), (tMode{1024, 768, 60, 32}));
    EXPECT_EQ(GetViewportWidth(), 1024u);
    SetWindowedMode();
    EXPECT_FALSE(IsFullScreen());
    EXPECT_EQ(fBackend.mGetCurrentDisplayMode(), (tMode{1280, 1024, 60, 32}));
    EXPECT_EQ(GetViewportWidth(), 800u);
    // The remembered size stays for the next time.
    SetFullScreenMode(0, 0);
    EXPECT_EQ(fBackend.mGetCurrentDisplayMode(), (tMode{1024, 768, 60, 32}));
}

// With no size remembered, 0x0 takes the display's own 1280-wide mode; resizing in full screen
// then switches the display mode itself.
TEST_F(ViewOnHeadless, AFullScreenResizePicksAnotherMode)
{
    SetFullScreenMode(0, 0);
    EXPECT_EQ(GetViewportWidth(), 1280u);
    ResizeFullScreenOpenGLView(800, 600);
    EXPECT_EQ(fBackend.mGetCurrentDisplayMode(), (tMode{800, 600, 60, 32}));
    EXPECT_EQ(GetViewportHeight(), 600u);
    RestoreOriginalDisplayMode();
    EXPECT_FALSE(fBackend.mIsFullScreen());
}

// Hiding from full screen leaves windowed mode, minimizes the window and sets the flag. Activation
// enters full screen again and clears the flag. Hiding other applications while windowed does not
// set it.
TEST_F(ViewOnHeadless, HidingFromFullScreenComesBackOnActivation)
{
    SetFullScreenMode(1024, 768);
    HideApplication();
    EXPECT_FALSE(IsFullScreen());
    EXPECT_TRUE(fBackend.mIsMinimized());
    EXPECT_TRUE(gFullScreenOnActivate);
    OstrelApplication::mShared().mActivateIgnoringOtherApps();
    EXPECT_TRUE(IsFullScreen());
    EXPECT_FALSE(gFullScreenOnActivate);

    SetWindowedMode();
    HideOtherApplications();
    EXPECT_FALSE(gFullScreenOnActivate);
}

// The 2x1 image is shown in the main window and makes that window visible, and the window stays
// visible after dismissal.
TEST_F(ViewOnHeadless, TheSplashShowsInTheMainWindowUntilDismissed)
{
    std::vector<unsigned char> image = gTwoPixelBMP();
    SetSplashWindowImage(image.data(), image.size());
    EXPECT_TRUE(fBackend.mIsSplashShown());
    EXPECT_EQ(fBackend.mGetSplashWidth(), 2);
    EXPECT_EQ(fBackend.mGetSplashHeight(), 1);
    EXPECT_TRUE(fBackend.mIsMainWindowVisible());
    DismissSplashWindow();
    EXPECT_FALSE(fBackend.mIsSplashShown());
    EXPECT_TRUE(fBackend.mIsMainWindowVisible());
}

// Undecodable bytes change nothing, so even dismissal leaves the window hidden.
TEST_F(ViewOnHeadless, BytesThatAreNoImageShowNoSplashAndLeaveTheWindowAsItWas)
{
    unsigned char junk[] = {1, 2, 3};
    SetSplashWindowImage(junk, sizeof(junk));
    EXPECT_FALSE(fBackend.mIsSplashShown());
    EXPECT_FALSE(fBackend.mIsMainWindowVisible());
    DismissSplashWindow();
    EXPECT_FALSE(fBackend.mIsMainWindowVisible());
}

// qMainInitialize is needed for gEventManager to exist; a key sent while the splash shows leaves
// the queue empty, and the same key after dismissal is queued.
TEST_F(ViewOnHeadless, InputIsNotConvertedWhileTheSplashShows)
{
    qMainInitialize({tString("program")});
    tPlatformEvent key;
    key.fKind = tPlatformEvent::kKey;
    key.fType = kKeyEventDown;
    key.fValue = 'A';
    std::vector<unsigned char> image = gTwoPixelBMP();
    SetSplashWindowImage(image.data(), image.size());
    OstrelApplication::mShared().mSendEvent(key);
    EXPECT_EQ(gEventManager->mScanEventsBegin(), nullptr);
    DismissSplashWindow();
    OstrelApplication::mShared().mSendEvent(key);
    EXPECT_NE(gEventManager->mScanEventsBegin(), nullptr);
    qMainShutdown();
}

// With a 1024-pixel-high screen and the 600-pixel window, a y of 100 counted from the bottom
// becomes 1024 - 100 - 600 = 324 counted from the top.
TEST_F(ViewOnHeadless, WindowPositionsUseABottomLeftOrigin)
{
    PositionWindowAtPoint(10, 100);
    int x, y;
    fBackend.mGetWindowPosition(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 1024 - 100 - 600);
}

// The program changes its working folder, so relative file arguments are made absolute against the
// launch folder, while the program path and absolute arguments pass through unchanged.
TEST(ProgramEntry, FilesNamedRelativeToTheLaunchFolderStillNameThemAfterTheFolderChange)
{
    tEngineStandIns::mGet().mReset();
    OstrelController::mShared().mReset();
    tHeadlessPlatformBackend backend;
    qSetPlatformBackend(&backend);
    char launch[PATH_MAX];
    ASSERT_NE(getcwd(launch, sizeof(launch)), nullptr);
    std::vector<std::string> args;
    auto* loop = new tScriptedLoop({3});
    // Captures the arguments as the game loop sees them, after OstrelApplicationMain has rewritten
    // them.
    loop->fOnCall = [&](tGameLoopParams*)
    {
        for (const tString& arg : gAppCommandLineArgs)
            args.push_back(reinterpret_cast<const char*>(arg.mUTF8Str()));
    };
    tEngineStandIns::mGet().fStartLoop = loop;
    char program[] = "/opt/ostrel/ComicReader";
    char relative[] = "books/one.cbz";
    char absolute[] = "/books/two.cbz";
    char* argv[] = {program, relative, absolute, nullptr};
    EXPECT_EQ(OstrelApplicationMain(3, argv), 0);
    EXPECT_EQ(args, (std::vector<std::string>{program, std::string(launch) + "/books/one.cbz",
                                              absolute}));
    // Goes back to the launch folder, because the program left the process in another folder.
    EXPECT_EQ(chdir(launch), 0);
    gAppCommandLineArgs.clear();
    qSetPlatformBackend(nullptr);
    OstrelController::mShared().mReset();
    tEngineStandIns::mGet().mReset();
}

// The release string is read as up to three dot-separated leading numbers, with missing ones taken
// as 0; it fails when the string is empty or does not begin with a digit.
TEST(SystemVersion, ReadsTheReleaseNumbers)
{
    struct tCase
    {
        const char* fRelease;
        bool fOk;
        unsigned fMajor, fMinor, fBugFix;
    };
    const tCase cases[] = {
        {"6.1.0-13-amd64", true, 6, 1, 0},
        {"5.15.153.1-microsoft-standard", true, 5, 15, 153},
        {"4.19", true, 4, 19, 0},
        {"7", true, 7, 0, 0},
        {"", false, 0, 0, 0},
        {"x1.2", false, 0, 0, 0},
    };
    for (const tCase& c : cases)
    {
        unsigned major = 0, minor = 0, bugFix = 0;
        EXPECT_EQ(qParseSystemVersion(c.fRelease, major, minor, bugFix), c.fOk) << c.fRelease;
        if (c.fOk)
        {
            EXPECT_EQ(major, c.fMajor);
            EXPECT_EQ(minor, c.fMinor);
            EXPECT_EQ(bugFix, c.fBugFix);
        }
    }
    unsigned major = 0;
    // Null pointers for the minor and bug-fix parts are allowed, and only the major part is
    // requested.
    GetSystemVersion(&major, nullptr, nullptr);
    EXPECT_GT(major, 0u);
}

} // namespace
