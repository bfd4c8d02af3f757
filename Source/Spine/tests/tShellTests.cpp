// Screens, the shell and the frame on the headless platform: the main game
// loop runs its phases tick by tick over the UI kit's recording renderer, with
// screens from a fixture factory and a fixture shell layout.

#include "tShellFixture.h"

#include "Application/tScreenResizedEvent.h"
#include "Files/FileSystem.h"
#include "Source/Spine/tKvdLoadingScreen.h"
#include "Source/Spine/tSplashDialog.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Modals/tModalManager.h"

#include <fstream>
#include <iterator>

TEST_F(tShellTest, TheFirstFrameMakesTheUIAndOpensTheStartScreenWithItsButtonSelected)
{
    mStartUI();
    ASSERT_NE(gUIManager, nullptr);
    ASSERT_NE(mLoop().mGetShell(), nullptr);
    EXPECT_EQ(tUIManager::mGetScreen(), mShell().mGetShellScreen());
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), 3);
    EXPECT_EQ(mLoop().mGetPreviousScreenId(), 0);
    EXPECT_EQ(gLog.fCreated[3], 1);
    EXPECT_EQ(gLog.fAttached[3], 1);
    EXPECT_EQ(gLog.fDetached[3], 0);
    EXPECT_EQ(mShell().mGetSelectedScreenId(), 3);
    EXPECT_EQ(mForcedColumn("ReaderButton"), 3);
    EXPECT_EQ(mForcedColumn("HomeButton"), -1);
    // The screen's centre control sits in the shell's centre, which has the focus.
    tUIControl* centre = tUIManager::mFindControlByName(tString("Shell_Center"));
    ASSERT_NE(centre, nullptr);
    EXPECT_NE(centre->mFindControlByName(tString("ScreenButton")), nullptr);
    EXPECT_EQ(tUIManager::mGetControlWithFocus(), centre);
    // The Mac layout of the fixture manifest looks up the wish-list and cart buttons.
    EXPECT_NE(mShell().mGetShellButton(tUIShell::kCheckoutButton), nullptr);
    EXPECT_EQ(mShell().mGetShellButton(tUIShell::kFeaturedTitlesButton), nullptr);
}

TEST_F(tShellTest, SwitchingScreens)
{
    mStartUI();
    // To the current screen: true, nothing detached or attached.
    EXPECT_TRUE(mLoop().mChangeScreens(3));
    EXPECT_EQ(gLog.fAttached[3], 1);
    EXPECT_EQ(gLog.fDetached[3], 0);
    // The library for the first time makes the store too.
    EXPECT_TRUE(mLoop().mChangeScreens(1));
    EXPECT_EQ(gLog.fCreated[1], 1);
    EXPECT_EQ(gLog.fCreated[2], 1);
    EXPECT_EQ(gLog.fDetached[3], 1);
    EXPECT_EQ(mLoop().mGetPreviousScreenId(), 3);
    EXPECT_EQ(mShell().mGetSelectedScreenId(), 1);
    EXPECT_EQ(mForcedColumn("LibraryButton"), 3);
    EXPECT_EQ(mForcedColumn("ReaderButton"), -1);
    // The store comes from the library made before.
    EXPECT_TRUE(mLoop().mChangeScreens(2));
    EXPECT_EQ(gLog.fCreated[2], 1);
    EXPECT_EQ(gLog.fAttached[2], 1);
    // A request to open a comic goes to the reader (its dialog from the
    // factory, none here) and answers false; an id past the screens is
    // refused after the previous id has moved on.
    EXPECT_FALSE(mLoop().mChangeScreens(4));
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), 3);
    EXPECT_EQ(mLoop().mGetPreviousScreenId(), 2);
    EXPECT_FALSE(mLoop().mChangeScreens(7));
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), 3);
    EXPECT_EQ(mLoop().mGetPreviousScreenId(), 3);
    // A screen the factory cannot make: refused at once, the current one stays.
    gLog.fMakes[0] = false;
    EXPECT_FALSE(mLoop().mChangeScreens(0));
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), 3);
    EXPECT_EQ(gLog.fDetached[3], 1);
}

TEST_F(tShellTest, AScreenWiredAgainClicksItsHandlerOnce)
{
    mStartUI();
    ASSERT_TRUE(mLoop().mChangeScreens(1));
    ASSERT_TRUE(mLoop().mChangeScreens(3));
    ASSERT_TRUE(mLoop().mChangeScreens(1));
    ASSERT_TRUE(mLoop().mChangeScreens(3));
    mClick("ScreenButton");
    EXPECT_EQ(gLog.fClicks[3], 1);
    EXPECT_EQ(gLog.fAttached[3], 3);
}

TEST_F(tShellTest, OpeningAComicInTheReader)
{
    mSetStartScreen(1);
    mStartUI();
    ASSERT_EQ(mLoop().mGetCurrentScreenId(), 1);
    // No path: the reader is made and stays hidden.
    mLoop().mOpenComicInReader(tString());
    EXPECT_EQ(gLog.fCreated[3], 1);
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), 1);
    EXPECT_TRUE(gLog.fLoaded.empty());
    mLoop().mOpenComicInReader(tString("/books/One.cbz"));
    EXPECT_EQ(gLog.fLoaded, std::vector<std::string>{"/books/One.cbz"});
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), 3);
    EXPECT_EQ(mLoop().mGetPreviousScreenId(), 0);
    EXPECT_EQ(mShell().mGetSelectedScreenId(), 3);
    EXPECT_EQ(mForcedColumn("ReaderButton"), 3);
}

TEST_F(tShellTest, ShellButtons)
{
    mSetStartScreen(0);
    mStartUI();
    ASSERT_EQ(mLoop().mGetCurrentScreenId(), 0);
    const struct
    {
        const char* fButton;
        long fScreenAfter;
        long fSelectedAfter;
        bool fHandled;
    } presses[] = {
        // Home on the start screen: nothing changes, and the press counts.
        {"HomeButton", 0, 0, true},
        {"StoreButton", 2, 2, true},
        // The store again: not handled, nothing changes.
        {"StoreButton", 2, 2, false},
        {"ReaderButton", 3, 3, true},
        // The reader again asks for a comic to open, which is not a switch.
        {"ReaderButton", 3, 3, false},
        // No options window, help file or checkout window yet.
        {"OptionsButton", 3, 3, false},
        {"HelpButton", 3, 3, false},
        {"CheckoutButton", 3, 3, false},
        {"LibraryButton", 1, 1, true},
    };
    for (const auto& press : presses)
    {
        const unsigned long value = tUIShell::mGetButtonValue(tString(press.fButton));
        EXPECT_EQ(mShell().mHandleShellButtons(value), press.fHandled) << press.fButton;
        EXPECT_EQ(mLoop().mGetCurrentScreenId(), press.fScreenAfter) << press.fButton;
        EXPECT_EQ(mShell().mGetSelectedScreenId(), press.fSelectedAfter) << press.fButton;
    }
    // A click takes the look only when the press was handled: Options never.
    mClick("OptionsButton");
    EXPECT_EQ(mForcedColumn("OptionsButton"), -1);
    mClick("HomeButton");
    EXPECT_EQ(mForcedColumn("HomeButton"), 3);
    EXPECT_EQ(mForcedColumn("LibraryButton"), -1);
    EXPECT_EQ(tUIShell::mGetButtonValue(tString("FeaturedTitlesButton")), 6u);
    EXPECT_EQ(tUIShell::mGetButtonValue(tString("ScreenButton")), 9u);
    EXPECT_FALSE(mShell().mIsAnyWindowVisible());
}

TEST_F(tShellTest, EscapeGoesBackOneScreenAndQuitsFromTheStart)
{
    mSetStartScreen(3);
    mStartUI();
    const struct
    {
        long fFrom;
        long fTo;
    } steps[] = {{3, 1}, {1, 0}};
    for (const auto& step : steps)
    {
        ASSERT_EQ(mLoop().mGetCurrentScreenId(), step.fFrom);
        mPostKey(kEngineKeyEscape, kKeyEventDown);
        mTick();
        EXPECT_EQ(mLoop().mGetCurrentScreenId(), step.fTo);
        EXPECT_FALSE(mLoop().mGetQuitConfirmed());
    }
    // An active dialog takes the Escape first.
    gModalManager->mAddToQueue(new tSplashDialog(tUIManager::mGetScreen()->mGetControlAt(0),
                                                 tString("res://UIXML/ModalDialog.xml"), 60));
    ASSERT_TRUE(gModalManager->mHasActiveModal());
    mPostKey(kEngineKeyEscape, kKeyEventDown);
    mTick();
    mTick();
    EXPECT_FALSE(gModalManager->mHasActiveModal());
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), 0);
    // On the start screen Escape asks whether to quit.
    mPostKey(kEngineKeyEscape, kKeyEventDown);
    mTick();
    EXPECT_TRUE(gModalManager->mHasActiveModal());
    EXPECT_FALSE(mLoop().mGetQuitConfirmed());
    EXPECT_EQ(mState(), kGameLoopRun);
}

TEST_F(tShellTest, AnyKeyUpClosesTheSplashDialogButAKeyDownDoesNot)
{
    mWrite("Skins/Midnight/UIXML/Splash.xml",
           "<UserInterface><DirectLayout Name=\"ForceField\"><DirectLayout Name=\"StartupSplash\"/>"
           "</DirectLayout></UserInterface>");
    mStartUI();
    gModalManager->mAddToQueue(new tSplashDialog(tUIManager::mGetScreen()->mGetControlAt(0),
                                                 tString("res://UIXML/Splash.xml"), 60));
    ASSERT_TRUE(gModalManager->mHasActiveModal());
    mPostKey('A', kKeyEventDown);
    mTick();
    mTick();
    EXPECT_TRUE(gModalManager->mHasActiveModal());
    mPostKey('A', kKeyEventUp);
    mTick();
    mTick();
    EXPECT_FALSE(gModalManager->mHasActiveModal());
}

TEST_F(tShellTest, AResizeReachesTheScreenSizeBeforeAndAfterTheUI)
{
    mStart();
    for (uint32_t width : {900u, 1100u})
    {
        auto* resized = new tScreenResizedEvent;
        resized->fWidth = width;
        resized->fHeight = width / 2;
        gEventManager->mAddMessage(resized);
        if (gUIManager == nullptr)
        {
            delete gGraphics;
            gGraphics = new tUITestGraphicsInterface(1024, 768);
        }
        mTick();
        EXPECT_EQ(gScreenWidth, int32_t(width));
        EXPECT_EQ(gScreenHeight, int32_t(width / 2));
    }
    EXPECT_EQ(tUIManager::mGetScreenWidth(), 1100u);
}

// The start screen named but not made: the shell stays empty, its button
// marked.
TEST_F(tShellTest, AStartScreenNotMadeLeavesTheShellEmptyAndEscapeAsksToQuit)
{
    mSetStartScreen(-1);
    mStartUI();
    ASSERT_NE(mLoop().mGetShell(), nullptr);
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), 4);
    EXPECT_EQ(mShell().mGetSelectedScreenId(), 0);
    EXPECT_TRUE(gLog.fCreated.empty());
    mPostKey(kEngineKeyEscape, kKeyEventDown);
    mTick();
    EXPECT_TRUE(gModalManager->mHasActiveModal());
    EXPECT_FALSE(mLoop().mGetQuitConfirmed());
}

TEST_F(tShellTest, TexturesArePreloadedFromTheFirstKeyOnUntilAnEmptyOne)
{
    const struct
    {
        std::vector<std::string> fSettings;
        size_t fLoaded;
    } cases[] = {
        {{"PL0001=res://One.png", "PL0002=res://Two.png", "PL0004=res://Four.png"}, 2},
        {{"PL0001=", "PL0002=res://Two.png"}, 0},
        {{"PL0001=res://Missing.png", "PL0002=res://Two.png"}, 1},
    };
    for (const auto& c : cases)
    {
        mWrite("Settings.ini", gUTF16File(c.fSettings));
        mStart();
        delete gGraphics;
        auto* graphics = new tUITestGraphicsInterface(1024, 768);
        for (const char* name : {"One.png", "Two.png", "Four.png"})
        {
            tString path;
            FS_JoinPaths(tString(mPath("Assets").c_str()), tString(name), path);
            mWrite(std::string("Assets/") + name, "x");
            graphics->mSetBitmapSize(path, 4, 4);
        }
        gGraphics = graphics;
        mTick();
        EXPECT_EQ(mLoop().mGetPreloadedTextures().size(), c.fLoaded) << c.fSettings[0];
        mFinish();
        for (tPreferences** store : {&gSettings, &gUserPrefs})
        {
            gPreferencesManager.mCloseWithoutSavingPrefs(*store);
            *store = nullptr;
        }
    }
}

TEST_F(tShellTest, AConnectionErrorIsShownOnceWithTheUnknownTextWhenBothAreEmpty)
{
    mWrite("Data/Strings.txt",
           gUTF16File({"Dialog_OKButton=OK", "Error_ConnUnknown=No connection"}));
    mStartUI();
    gSetErrorConnectionMsg(7, tString(), tString());
    mTick();
    ASSERT_TRUE(gModalManager->mHasActiveModal());
    unsigned long code = 1;
    tString shortMsg, longMsg;
    gGetErrorConnectionMsg(code, shortMsg, longMsg);
    EXPECT_EQ(code, 0u);
    tUIControl* base = gModalManager->mGetActiveModal()->mGetBaseControl();
    ASSERT_NE(base, nullptr);
    tUIControl* message = base->mFindControlByName(tString("Message"));
    ASSERT_NE(message, nullptr);
    // Once: the next frames queue nothing more.
    gModalManager->mGetActiveModal()->mSetIsDone(true);
    mTick();
    mTick();
    EXPECT_FALSE(gModalManager->mHasActiveModal());
}

TEST_F(tShellTest, TheLoadingScreenClosesOnTimeAndIsKeptUntilAStartScreenExists)
{
    mWrite("Settings.ini", gUTF16File({"StartupSplashVisibleTime=2.0"}));
    mStartUI({}, 10);
    ASSERT_NE(mLoop().mGetLoadingScreen(), nullptr);
    EXPECT_TRUE(mLoop().mGetLoadingScreen()->mIsRunning());
    mTick(11);
    EXPECT_TRUE(mLoop().mGetLoadingScreen()->mIsRunning());
    mTick(12.1);
    // Closed on time, but kept: the reader came first, no start screen yet.
    ASSERT_NE(mLoop().mGetLoadingScreen(), nullptr);
    EXPECT_FALSE(mLoop().mGetLoadingScreen()->mIsRunning());
    mTick(13);
    EXPECT_NE(mLoop().mGetLoadingScreen(), nullptr);
    ASSERT_TRUE(mLoop().mChangeScreens(0));
    mTick(14);
    mTick(15);
    EXPECT_EQ(mLoop().mGetLoadingScreen(), nullptr);
}

TEST(MainGameLoopLaunchFile, AChapterArchiveOpensItsBookIndex)
{
    tTestTempFolder folder;
    const std::string book = folder.mPathOf("Book");
    std::filesystem::create_directories(book);
    FILE* index = fopen((book + "/Book.kvdi").c_str(), "wb");
    ASSERT_NE(index, nullptr);
    fclose(index);
    const struct
    {
        std::string fArgument;
        std::string fOpened;
    } cases[] = {
        {book + "/Book.kvd", book + "/Book.kvdi"},
        {book + "/Other.kvd", ""},
        {book + "/Book.kvdi", book + "/Book.kvdi"},
        {"/comics/Plain.cbz", "/comics/Plain.cbz"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gStr(tMainGameLoop::mLaunchFileToOpen(tString(c.fArgument.c_str()))), c.fOpened)
            << c.fArgument;
}

TEST_F(tShellTest, ALaunchFileOpensTheReaderWhateverTheStartScreen)
{
    mSetStartScreen(0);
    mStartUI({"/comics/Plain.cbz"});
    EXPECT_EQ(gLog.fLoaded, std::vector<std::string>{"/comics/Plain.cbz"});
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), 3);
    EXPECT_EQ(gLog.fCreated[0], 0);
    EXPECT_EQ(mShell().mGetSelectedScreenId(), 3);
}

TEST_F(tShellTest, BrokenShellLayoutsGiveAnEmptyWindowAndTheLoadersLines)
{
    const struct
    {
        const char* fCase;
        const char* fLayout; // null: no file
        const char* fTheme;
        const char* fLogged;
    } cases[] = {
        {"no shell layout", nullptr, "<Theme/>", "UIShellScreen.xml"},
        {"no UIShell", "<UserInterface><DirectLayout Name=\"Other\"/></UserInterface>", "<Theme/>",
         ""},
        {"an unknown tag", "<UserInterface><Nonsense/></UserInterface>", "<Theme/>", "Nonsense"},
        {"a broken theme", nullptr,
         "<Theme><Skin Type=\"Button\"><Colour>1</Colour></Skin></Theme>", "Colour"},
    };
    for (const auto& c : cases)
    {
        std::filesystem::remove(mPath("Skins/Midnight/UIShellScreen.xml"));
        if (c.fLayout != nullptr)
            mWrite("Skins/Midnight/UIShellScreen.xml", c.fLayout);
        mWrite("Skins/Midnight/UIXML/Theme.xml", c.fTheme);
        testing::internal::CaptureStderr();
        mStartUI();
        mTick();
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find(c.fLogged), std::string::npos) << c.fCase << ": " << logged;
        ASSERT_NE(mLoop().mGetShell(), nullptr) << c.fCase;
        // The reader exists, but with no shell containers there is nowhere to show it.
        EXPECT_EQ(tUIManager::mFindControlByName(tString("ScreenButton")), nullptr) << c.fCase;
        EXPECT_FALSE(mShell().mHandleShellButtons(tUIShell::kOptionsButton)) << c.fCase;
        mFinish();
        for (tPreferences** store : {&gSettings, &gUserPrefs})
        {
            gPreferencesManager.mCloseWithoutSavingPrefs(*store);
            *store = nullptr;
        }
    }
}

// The skin's featured-titles window: the shell loads it at every start without
// a line on the log, into the UI screen's first child, hidden until its button
// shows it.
TEST_F(tShellTest, TheSkinsFeaturedTitlesWindowLoadsQuietlyAndStartsHidden)
{
    std::ifstream file(std::string(COMIC_READER_SKIN_SOURCE) +
                           "/UIXML/StoreScreen_FeaturedTitles.xml",
                       std::ios::binary);
    ASSERT_TRUE(file.good());
    mWrite("Skins/Midnight/UIXML/StoreScreen_FeaturedTitles.xml",
           std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
    testing::internal::CaptureStderr();
    mStartUI();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("unable to load xml file"), std::string::npos) << log;
    tUIControl* window = mShell().mGetFeaturedTitlesWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->mGetParent(), mShell().mGetShellScreen()->mGetControlAt(0));
    EXPECT_EQ(window->mGetVisibility(), kVisibilityHidden);
    EXPECT_TRUE(mShell().mGoToFeaturedTitles());
    EXPECT_TRUE(window->mIsVisible());
    EXPECT_TRUE(mShell().mGoToFeaturedTitles());
    EXPECT_EQ(window->mGetVisibility(), kVisibilityCollapsed);
}
