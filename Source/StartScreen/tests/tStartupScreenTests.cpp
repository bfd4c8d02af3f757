// The start screen in the application: the main game loop on the headless
// platform with the recording renderer, the built application folder, a HOME
// and cache of the test's own and the feeds from the local content server.
// Frames of a screen's own are driven with times the tests choose.

#include "../../Reader/tests/tReaderScreenTestFixture.h"

#include "Files/tFindFile.h"
#include "Files/tests/tLaunchRecorder.h"
#include "HTML/tRSSFeed.h"
#include "IOInterface/tests/tScopedEnvironment.h"
#include "Source/Spine/tScrollBox.h"
#include "Source/Spine/tWorkerCount.h"
#include "UserInterface/Core/tUIScreen.h"
#include "Source/Spine/tScrollingListBox.h"
#include "Source/Spine/tTickerControl.h"
#include "Source/Spine/tests/tSpineTestFiles.h"
#include "Source/StartScreen/tFeaturedBook.h"
#include "Source/StartScreen/tNewComicBook.h"
#include "Source/StartScreen/tNewsFeedItem.h"
#include "Source/StartScreen/tStartupScreen.h"
#include "Source/tests/support/tLocalServices.h"
#include "SystemInterface/tScopedLock.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <gtest/gtest.h>

namespace
{

// Formats a fraction as numerator, slash and denominator, so a width scale of two thirds reads
// 2/3.
std::string Share(const tFraction& f)
{
    return std::to_string(f.mGetNumerator()) + "/" + std::to_string(f.mGetDenominator());
}

// The program's screen factory: the startup id gets a new start screen on the loop, and every
// other id goes to the reader tests' maker.
inline tKvdScreen* MakeScreens(tMainGameLoop* loop, long id)
{
    if (id == tMainGameLoop::kStartupScreen)
        return new tStartupScreen(loop);
    return ReaderTest::MakeReader(loop, id);
}

// One content server for the program.
tLocalServices& Server()
{
    // Function statics, built and started on the first call only and shared by every test in this
    // program; the folder is constructed before the server and so destroyed after it.
    static tTestTempFolder folder;
    static tLocalServices server;
    // The start's result is kept only so it runs once; SetUp checks mIsRunning instead.
    static const bool started = server.mStart(folder.mPathOf("state"), "Content");
    (void)started;
    return server;
}

std::string Document(const std::string& root, const std::string& records)
{
    // Wraps records in a root with a fixed stamp right after its opening, the place the parsers
    // read the remote stamp from.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + root +
           "><LastUpdate>2026-12-01-00:00:00</LastUpdate>" + records + "</" + root + ">";
}

// Titles named Featured 0, Featured 1 and so on; with images each names a cover f0.png, f1.png,
// matching the files SetUp serves. Example: FeaturedDocument(2) holds Featured 0 and Featured 1.
std::string FeaturedDocument(int titles, bool images = true)
{
    std::string records;
    for (int i = 0; i < titles; ++i)
        records += "<Title><TITLE>Featured " + std::to_string(i) + "</TITLE>" +
                   (images ? "<IMAGE>f" + std::to_string(i) + ".png</IMAGE>" : "") +
                   "<PUBLISHER>Northwind</PUBLISHER><TEXT>Text</TEXT></Title>";
    return Document("Titles", records);
}

// News items named News 0, News 1 and so on, each with a short text.
std::string NewsDocument(int items)
{
    std::string records;
    for (int i = 0; i < items; ++i)
        records += "<News><TITLE_-_LEAD>News " + std::to_string(i) +
                   "</TITLE_-_LEAD><TEXT>Text</TEXT></News>";
    return Document("NewsFeed", records);
}

// Reads any file as raw bytes; it is used for covers and also for the shipped layout XML.
std::string PngBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

} // namespace

class tStartupScreenTest : public tReaderScreenTest
{
protected:
    void SetUp() override
    {
        // The base fixture's SetUp runs first; the server's state is then cleared so no test sees
        // another's files.
        tReaderScreenTest::SetUp();
        ASSERT_TRUE(Server().mIsRunning());
        Server().mClearState();
        // HOME and the cache folder point into the test's own folder; mStartProgram registers the
        // fetched covers under that cache.
        fEnvironment.mSet("HOME", fFolder.mPathOf("home"));
        fEnvironment.mSet("XDG_CACHE_HOME", fFolder.mPathOf("cache"));
        std::filesystem::create_directories(fFolder.mPathOf("home"));
        // Program screens come from MakeScreens, and books load through the reader helpers.
        tMainGameLoop::tScreenFactory factory;
        factory.fCreate = MakeScreens;
        factory.fLoadComicBook = ReaderTest::LoadIntoReader;
        factory.fOpenFileForReading = ReaderTest::OpenInReader;
        tMainGameLoop::mSetScreenFactory(factory);
        const std::string cover = std::string(COMIC_READER_APP_FOLDER) +
                                  "/Assets/Storefront/SkywardCouriers1.png";
        // All three served covers are copies of one shipped picture.
        for (int i = 0; i < 3; ++i)
            mServe("f" + std::to_string(i) + ".png", PngBytes(cover));
        mServe("FeaturedBooks.xml", FeaturedDocument(3));
        mServe("ComicNews.xml", NewsDocument(3));
    }
    void TearDown() override
    {
        // Own screens go first, each removing its root from its parent, before the base teardown
        // runs.
        fOwn.clear();
        tReaderScreenTest::TearDown();
    }

    void mServe(const std::string& name, const std::string& bytes)
    {
        Server().mWriteFile("KVD_Content/" + name, bytes);
    }

    // The program started, its settings naming the server (and any others),
    // the engine's splash gone.
    void mRun(const std::vector<std::string>& arguments = {},
              const std::vector<std::pair<std::string, std::string>>& settings = {})
    {
        mStartProgram(arguments, settings);
    }
    // The program on the reader without a book, for screens of the test's own.
    void mRunBare(const std::vector<std::pair<std::string, std::string>>& settings = {})
    {
        // StartScreen=3 makes screen 3 the first one, as the preference test expects for that
        // value.
        mWriteUserPrefs({"StartScreen=3"});
        mStartProgram({}, settings);
    }
    void mStartProgram(const std::vector<std::string>& arguments,
                       const std::vector<std::pair<std::string, std::string>>& settings)
    {
        // The backend clock and fNow restart at 0 for each run.
        fBackend.mSetClock(0);
        fNow = 0;
        mStart(arguments);
        ASSERT_NE(gSettings, nullptr);
        // Settings are written after the start, into the running program's gSettings: both feeds
        // at the server's content folder, the site feed with ten items and no splash time; the
        // given pairs come last and override these.
        const std::string base = Server().mAddress() + "/KVD_Content/";
        mSet("FeaturedBooksSource", base);
        mSet("ComicNewsSource", base);
        mSet("SiteNewsFeedURL", Server().mAddress() + "/feed.php?items=10");
        mSet("StartupSplashVisibleTime", "0");
        for (const auto& [key, value] : settings)
            mSet(key.c_str(), value);
        // The renderer is replaced by a recording one of 1280 by 800, which is told the sizes of
        // the bitmaps it may load.
        delete gGraphics;
        auto* graphics = new tUITestGraphicsInterface(1280, 800);
        gGraphics = graphics;
        // The pictures the recording renderer may load: the covers fetched
        // into the cache and those that ship.
        for (int i = 0; i < 3; ++i)
            graphics->mSetBitmapSize(
                tString(fFolder.mPathOf("cache/PageVale/FeaturedBooks/f" + std::to_string(i) + ".png")
                            .c_str()),
                300, 450);
        // Every shipped storefront file is given the same 300 by 450 size as the fetched covers.
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::string(COMIC_READER_APP_FOLDER) + "/Assets/Storefront"))
            graphics->mSetBitmapSize(tString(entry.path().string().c_str()), 300, 450);
        mTick(0);
        // Ticks in steps of 0.1 s until the engine's splash is gone, failing after ten seconds; a
        // run with arguments skips this wait.
        for (fNow = 0.1; arguments.empty() && fBackend.mIsSplashShown(); fNow += 0.1)
        {
            ASSERT_LT(fNow, 10.0) << "the splash stays";
            mTick(fNow);
        }
    }
    void mSet(const char* key, const std::string& value)
    {
        gSettings->mSetPrefsString(tString(key), tString(value.c_str()));
    }
    tStartupScreen* mHome()
    {
        // Null when no game loop exists; otherwise the existing start screen, or null if none was
        // made.
        return tMainGameLoop::fMainGameLoop == nullptr
                   ? nullptr
                   : dynamic_cast<tStartupScreen*>(
                         mLoop().mGetExistingScreen(tMainGameLoop::kStartupScreen));
    }
    bool mAllContent(tStartupScreen& screen)
    {
        // True only when all three panels exist, show their content layout and run no download.
        for (int kind = 0; kind < 3; ++kind)
        {
            tDownloadPanelControls* panel =
                screen.mGetDownloadPanel(tStartupScreen::eStartupData(kind));
            if (panel == nullptr ||
                panel->mGetCurLayout() != tDownloadPanelControls::kLayoutContent ||
                panel->mIsDownloadThreadRunning())
                return false;
        }
        return true;
    }

    // A screen of the test's own over the running program's UI, its root in
    // the UI's tree (so attached) when attach is set; its workers run to their
    // end and its panels are applied, all at frame time 0.
    tStartupScreen& mOwnScreen(bool attach = true, bool runWorkers = true)
    {
        // Each own screen lives in fOwn until the list is cleared, at the latest in TearDown.
        fOwn.push_back(std::make_unique<tOwnScreen>());
        tOwnScreen& own = *fOwn.back();
        own.fScreen = std::make_unique<tStartupScreen>(&mLoop());
        // The workers fill the screen they reach.
        tStartupScreen::fInstance = own.fScreen.get();
        own.fScreen->mCreate();
        tUIControl* root = own.fScreen->mGetRoot();
        // Hung under the first control of the UI's screen, and remembered so the destructor can
        // unhook it.
        if (attach && root != nullptr)
        {
            own.fParent = tUIManager::mGetScreen()->mGetControlAt(0);
            own.fParent->mAddControl(root);
            own.fRoot = root;
        }
        if (runWorkers)
            mRunWorkers(*own.fScreen);
        return *own.fScreen;
    }
    void mRunWorkers(tStartupScreen& screen)
    {
        // A do-while, so at least one pass runs; passes go on while any panel downloads, for at
        // most a minute.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        do
        {
            screen.mSyncFeedPreferences();
            for (int kind = 0; kind < 3; ++kind)
                if (tDownloadPanelControls* panel =
                        screen.mGetDownloadPanel(tStartupScreen::eStartupData(kind)))
                    panel->mUpdate();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (mRunning(screen) && std::chrono::steady_clock::now() < end);
        // After the pool drains, one more sync and panel update apply what the last workers left.
        ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(60));
        screen.mSyncFeedPreferences();
        for (int kind = 0; kind < 3; ++kind)
            if (tDownloadPanelControls* panel =
                    screen.mGetDownloadPanel(tStartupScreen::eStartupData(kind)))
                panel->mUpdate();
    }
    static bool mRunning(tStartupScreen& screen)
    {
        for (int kind = 0; kind < 3; ++kind)
            if (tDownloadPanelControls* panel =
                    screen.mGetDownloadPanel(tStartupScreen::eStartupData(kind)))
                if (panel->mIsDownloadThreadRunning())
                    return true;
        return false;
    }
    static void mFrame(tStartupScreen& screen, double t)
    {
        // One frame of the screen alone at time t; the UI itself is not updated here.
        tGameLoopParams params;
        params.fFrameTime = t;
        screen.mProcessGameLoop(&params);
    }
    // The UI's update at t: the screens' controls animate.
    static void mUpdateUI(double t)
    {
        tUIManager::mUpdate(t);
    }
    template <class T>
    static T* mFind(tStartupScreen& screen, const char* name)
    {
        return screen.mGetRoot() != nullptr
                   ? dynamic_cast<T*>(screen.mGetRoot()->mFindControlByName(tString(name)))
                   : nullptr;
    }
    static void mClickOn(tStartupScreen& screen, tUIControl* control)
    {
        ASSERT_NE(control, nullptr);
        tUINotifyEventArgs args(control, eKeyModifiers(0));
        screen.mOnControlClick(control, &args);
    }
    static void mPressSpace(tStartupScreen& screen)
    {
        // A space key press already translated by the engine, sent straight to the root's key
        // handler.
        tKeyEvent key;
        key.fType = kKeyEventDown;
        key.fTranslation = kKeyTranslationEngine;
        key.fValue = kEngineKeySpace;
        tUIKeyEventArgs args(screen.mGetRoot(), key);
        screen.mKeyDownEventHandler(screen.mGetRoot(), &args);
    }
    // Lays the root out at a size.
    static void mLayOut(tStartupScreen& screen, long width, long height)
    {
        tUIControl* root = screen.mGetRoot();
        // Fixed size modes so the given width and height stick; the layout is then invalidated and
        // the UI updated at time 0.
        root->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
        root->mSetSize(width, height);
        root->mInvalidateLayout(true);
        tUIManager::mUpdate(0);
        root->mGetActualWidth(true);
    }

    struct tOwnScreen
    {
        // Unhooks the root only when it was attached, then destroys the screen.
        ~tOwnScreen()
        {
            if (fParent != nullptr && fRoot != nullptr)
                fParent->mRemoveControl(fRoot);
            // Its destructor leaves no screen to the workers.
            fScreen.reset();
        }
        std::unique_ptr<tStartupScreen> fScreen;
        tUIControl* fParent = nullptr;
        tUIControl* fRoot = nullptr;
    };
    // Own screens in creation order; the vector owns them.
    std::vector<std::unique_ptr<tOwnScreen>> fOwn;
    tScopedEnvironment fEnvironment;
};

// ---------------------------------------------------------------------------
// The program

TEST_F(tStartupScreenTest, WithoutABookTheStartScreenComesFirstAndShowsTheFirstCoverOnceTheFeedsArrive)
{
    // The default run lands on the start screen, which the shell also shows as selected.
    mRun();
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), tMainGameLoop::kStartupScreen);
    ASSERT_NE(mLoop().mGetShell(), nullptr);
    EXPECT_EQ(mLoop().mGetShell()->mGetSelectedScreenId(), tMainGameLoop::kStartupScreen);
    ASSERT_NE(mHome(), nullptr);
    // Waits until all three feeds are downloaded and shown.
    ASSERT_TRUE(mTickUntil([&] { return mAllContent(*mHome()); }));
    // The next automatic slide brings the featured titles in.
    mRunTo(fNow + 12);
    // Twelve seconds on, the outgoing slide shows a cover and the slider's title begins with
    // Featured.
    auto* outgoing = mFind<tImageControl>(*mHome(), "OutgoingSlide");
    ASSERT_NE(outgoing, nullptr);
    EXPECT_NE(outgoing->mGetImage(), nullptr);
    EXPECT_EQ(ReaderTest::Str(mFind<tLabel>(*mHome(), "SliderTitleLabel")->mGetText()).rfind("Featured ", 0),
              0u);
    // Home from the reader and back.
    mClick("ReaderButton");
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), tMainGameLoop::kReaderScreen);
    mClick("HomeButton");
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), tMainGameLoop::kStartupScreen);
}

TEST_F(tStartupScreenTest, ABookNamedAtLaunchOpensInTheReaderAndHomeReturns)
{
    // A book named on the command line opens in the reader at its first page; home still reaches
    // the start screen, which then exists.
    const std::string book = mWriteBook("Book.cbz");
    mRun({book});
    ASSERT_TRUE(mTickUntil([&] { return mReaderOrNull() != nullptr && ReaderTest::ShowsPage(mReader(), 0); }));
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), tMainGameLoop::kReaderScreen);
    mClick("HomeButton");
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), tMainGameLoop::kStartupScreen);
    EXPECT_NE(mHome(), nullptr);
}

TEST_F(tStartupScreenTest, TheStartScreenPreferenceChoosesTheFirstScreen)
{
    // The table: 3 picks screen 3 and 0 picks screen 0, while the values 7 and -1 fall back to
    // screen 0.
    const struct
    {
        const char* fValue;
        long fScreen;
    } kCases[] = {{"3", 3}, {"0", 0}, {"7", 0}, {"-1", 0}};
    for (const auto& c : kCases)
    {
        mWriteUserPrefs({std::string("StartScreen=") + c.fValue});
        mRun();
        EXPECT_EQ(mLoop().mGetCurrentScreenId(), c.fScreen) << c.fValue;
        // Each case ends its run, so the next starts a fresh program with the new preference.
        mEndRun();
    }
}

// ---------------------------------------------------------------------------
// Splash and ticker

TEST_F(tStartupScreenTest, TheSplashCollapsesAtItsTimeOrOnSpaceAndTheTickerFollows)
{
    mRunBare();
    struct tCase
    {
        const char* fName;
        bool fAttached;
        double fVisible;
        double fSpaceAt; // -1 for none; before the first frame when 0
        double fHiddenBy;
        double fTickerAt;
    };
    // Times are frame times. With visible 7 the first frame at 1 stamps the splash, which
    // collapses from 1 + 7 = 8, and the ticker starts 3 s later, at 11; space at 2 collapses it at
    // once, yet the ticker still waits for 11. Space before any frame, or no splash in the UI,
    // lets the ticker start at 3; visible 0 collapses at the first frame and starts the ticker at
    // 4.
    const tCase kCases[] = {
        {"no splash in the UI", false, 7, -1, -1, 3.0},
        {"visible 7", true, 7, -1, 8.0, 11.0},
        {"space after the stamp was set", true, 7, 2.0, 2.0, 11.0},
        {"space before any frame", true, 7, 0, 0, 3.0},
        {"visible 0", true, 0, -1, 1.0, 4.0},
    };
    for (const tCase& c : kCases)
    {
        SCOPED_TRACE(c.fName);
        mSet("StartupSplashVisibleTime", std::to_string(c.fVisible));
        // An unattached screen has no splash in the UI; no workers run, as only the splash and the
        // ticker matter here.
        tStartupScreen& screen = mOwnScreen(c.fAttached, false);
        auto* splash = mFind<tUIControl>(screen, "StartupSplash");
        auto* ticker = mFind<tTickerControl>(screen, "Ticker");
        ASSERT_NE(splash, nullptr);
        ASSERT_NE(ticker, nullptr);
        if (c.fSpaceAt == 0)
            mPressSpace(screen);
        // Half-second steps are exact in binary, so comparing t with fSpaceAt for equality is
        // reliable.
        for (double t = 1.0; t <= 12.0; t += 0.5)
        {
            if (c.fSpaceAt > 0 && t == c.fSpaceAt)
                mPressSpace(screen);
            mFrame(screen, t);
            // A negative fHiddenBy skips the splash check.
            if (c.fHiddenBy >= 0)
            {
                EXPECT_EQ(splash->mGetVisibility() == kVisibilityCollapsed, t >= c.fHiddenBy) << t;
            }
            EXPECT_EQ(ticker->mIsScrolling(), t >= c.fTickerAt) << t;
        }
    }
}

TEST_F(tStartupScreenTest, TheTickerTakesTheNumberedTextsUpToTheFirstMissingKey)
{
    mRunBare();
    // Two keys: TickerText0 and 1 are taken, and the gap at 2 ends the count, so 3 is ignored;
    // without TickerText0 nothing is taken.
    const struct
    {
        const char* fName;
        std::vector<std::string> fLines;
        unsigned long fTexts;
    } kCases[] = {
        {"two keys", {"TickerText0=a", "TickerText1=b", "TickerText3=d"}, 2},
        {"no first key", {"TickerText1=b", "TickerText2=c"}, 0},
    };
    for (const auto& c : kCases)
    {
        const std::string path = fFolder.mPathOf("strings.txt");
        // A strings file in UTF-16 is written and loaded in place of the program's strings.
        const std::vector<unsigned char> bytes = gUTF16File(c.fLines);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
        gStringManager.mClearStrings();
        ASSERT_TRUE(gStringManager.mLoadStrings(tString(path.c_str())));
        tStartupScreen& screen = mOwnScreen(false, false);
        auto* ticker = mFind<tTickerControl>(screen, "Ticker");
        ASSERT_NE(ticker, nullptr);
        EXPECT_EQ(ticker->mGetTextCount(), c.fTexts) << c.fName;
    }
}

// ---------------------------------------------------------------------------
// Achievements and the shell's buttons

TEST_F(tStartupScreenTest, AchievementsPageFourAtATimeBothWays)
{
    mRunBare();
    tStartupScreen& screen = mOwnScreen(true, false);
    // Eleven achievement icons, built without running any workers.
    ASSERT_EQ(screen.mGetAchievementIcons().size(), 11u);
    auto* box = mFind<tScrollBox>(screen, "AchievementScrollBox");
    ASSERT_NE(box, nullptr);
    // Room for four whole icons of 48 pixels.
    box->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
    // 4 times 48 plus 30 is 222 pixels: room for four whole icons and not five.
    box->mSetSize(4 * 48 + 30, 56);
    mLayOut(screen, 1280, 695);
    ASSERT_EQ(box->mGetMaxItemsToScroll(), 4u);
    tUIControl* right = mFind<tUIControl>(screen, "AchievementScrollRightButton");
    tUIControl* left = mFind<tUIControl>(screen, "AchievementScrollLeftButton");
    // Each right click moves four: 0 to 4 to 8; 8 + 4 = 12 is held at 10, and a further click
    // stays there.
    for (unsigned long expected : {4ul, 8ul, 10ul, 10ul})
    {
        mClickOn(screen, right);
        EXPECT_EQ(screen.mGetFirstVisibleAchievement(), expected);
    }
    // Left clicks step back four from 10: 6, then 2, then 2 - 4 is held at 0.
    for (unsigned long expected : {6ul, 2ul, 0ul, 0ul})
    {
        mClickOn(screen, left);
        EXPECT_EQ(screen.mGetFirstVisibleAchievement(), expected);
    }
    // The first icon has a skin of its own; the second uses the generic icon skin.
    EXPECT_EQ(ReaderTest::Str(screen.mGetAchievementIcons()[0]->mGetSkin()),
              "AchievementIcon_PublicBetaUser");
    EXPECT_EQ(ReaderTest::Str(screen.mGetAchievementIcons()[1]->mGetSkin()), "AchievementIconImage");
}

TEST_F(tStartupScreenTest, ShellAreaButtonsMapByNameAndEveryClickIsHandled)
{
    mRun();
    const struct
    {
        const char* fName;
        tStartupScreen::eStartupButtons fValue;
    } kCases[] = {{"FeaturedTitlesButton", tStartupScreen::kFeaturedTitlesButton},
                  {"WishlistButton", tStartupScreen::kWishlistButton},
                  {"CheckoutButton", tStartupScreen::kCheckoutButton},
                  {"HelpButton", tStartupScreen::kHelpButton},
                  {"LeftSlideButton", tStartupScreen::kLeftSlideButton},
                  {"RightSlideButton", tStartupScreen::kRightSlideButton},
                  {"MoreButton", tStartupScreen::kMoreButton},
                  {"TopSlideButton", tStartupScreen::kTopSlideButton},
                  {"BottomSlideButton", tStartupScreen::kBottomSlideButton},
                  {"SomethingElse", tStartupScreen::kOtherButton}};
    // Each listed name maps to its button value, and any other name maps to kOtherButton.
    for (const auto& c : kCases)
        EXPECT_EQ(tStartupScreen::mGetButtonValue(tString(c.fName)), c.fValue) << c.fName;
    tStartupScreen* home = mHome();
    ASSERT_NE(home, nullptr);
    // A free button named like a slide button goes through the screen's handler, which marks the
    // event handled even though mHandleTopRightButtons does not take that button.
    tButton button;
    button.mSetName(tString("LeftSlideButton"));
    tUINotifyEventArgs args(&button, eKeyModifiers(0));
    home->mButtonEventHandler(&button, &args);
    EXPECT_TRUE(args.mIsHandled());
    EXPECT_FALSE(home->mHandleTopRightButtons(tStartupScreen::kLeftSlideButton));
}

// ---------------------------------------------------------------------------
// The slider

TEST_F(tStartupScreenTest, TheSliderWrapsBothWaysAndIgnoresArrowsDuringAChange)
{
    mRunBare();
    tStartupScreen& screen = mOwnScreen();
    // Laid out at 1280 by 695 so the slides have a size to move across.
    mLayOut(screen, 1280, 695);
    auto* left = mFind<tUIControl>(screen, "SliderLeftButton");
    auto* right = mFind<tUIControl>(screen, "SliderRightButton");
    auto* outgoing = mFind<tImageControl>(screen, "OutgoingSlide");
    auto* incoming = mFind<tImageControl>(screen, "IncomingSlide");
    ASSERT_NE(outgoing, nullptr);
    ASSERT_NE(incoming, nullptr);
    double t = 1;
    mFrame(screen, t);
    // Drives UI updates and frames in 0.05 s steps, at most 400 of them or 20 s, until the change
    // ends.
    const auto settle = [&]
    {
        for (int i = 0; i < 400 && screen.mIsSlideChangeInProgress(); ++i)
        {
            mUpdateUI(t += 0.05);
            mFrame(screen, t);
        }
        EXPECT_FALSE(screen.mIsSlideChangeInProgress());
    };
    // With three titles and slide 0 showing, left wraps to slide 2.
    mClickOn(screen, left);
    EXPECT_EQ(screen.mGetCurrentSlide(), 2u);
    EXPECT_TRUE(screen.mIsSlideChangeInProgress());
    // A click while it moves does nothing.
    mClickOn(screen, right);
    EXPECT_EQ(screen.mGetCurrentSlide(), 2u);
    // Mid-move the incoming cover lies between its two places.
    mUpdateUI(t += 0.01);
    mUpdateUI(t += 0.2);
    // Moving left, the incoming cover enters from the left: 0.21 s in, its left lies between minus
    // its width and 0.
    const long between = incoming->mGetLeft();
    EXPECT_LT(between, 0);
    EXPECT_GT(between, -long(incoming->mGetActualWidth(false)));
    settle();
    EXPECT_EQ(outgoing->mGetLeft(), 0);
    EXPECT_NE(outgoing->mGetImage(), nullptr);
    // Slide 2 shows the third title, Featured 2.
    EXPECT_EQ(ReaderTest::Str(mFind<tLabel>(screen, "SliderTitleLabel")->mGetText()), "Featured 2");
    mClickOn(screen, right);
    // Right from the last slide wraps to 0.
    EXPECT_EQ(screen.mGetCurrentSlide(), 0u);
    settle();
}

TEST_F(tStartupScreenTest, AnAutomaticSlideDuringAChangeIsSkippedAndItsStampStillMoves)
{
    // A one-second interval and a scroll rate of one pixel a second, so a slide change outlasts
    // the test.
    mRunBare({{"SlideViewUpdateInterval", "1"}, {"SlideScrollRate", "1"}});
    tStartupScreen& screen = mOwnScreen();
    mLayOut(screen, 1280, 695);
    mFrame(screen, 1.0); // stamp 2
    EXPECT_DOUBLE_EQ(screen.mGetNextSlideTime(), 2.0);
    mFrame(screen, 2.5); // the slide starts; its move takes minutes at 1 pixel a second
    EXPECT_TRUE(screen.mIsSlideChangeInProgress());
    EXPECT_EQ(screen.mGetCurrentSlide(), 1u);
    // At 4.0 the due slide is skipped because the change still runs, but the next time still moves
    // on, to 4 + 1 = 5.
    mFrame(screen, 4.0);
    EXPECT_EQ(screen.mGetCurrentSlide(), 1u);
    EXPECT_DOUBLE_EQ(screen.mGetNextSlideTime(), 5.0);
}

TEST_F(tStartupScreenTest, WithoutFeaturedTitlesASlideOnlyExchangesTheSlidesColours)
{
    // A Titles document with no records: the featured download fails and no titles exist.
    mServe("FeaturedBooks.xml", Document("Titles", ""));
    mRunBare({{"SlideScrollRate", "0"}});
    tStartupScreen& screen = mOwnScreen();
    auto* outgoing = mFind<tImageControl>(screen, "OutgoingSlide");
    auto* incoming = mFind<tImageControl>(screen, "IncomingSlide");
    outgoing->mSetColor(tColor(10, 20, 30, 255));
    incoming->mSetColor(tColor(40, 50, 60, 255));
    // By the frame at 7.1 a slide has run: the two slides' colours are exchanged and the outgoing
    // one still has no image.
    mFrame(screen, 1.0);
    mFrame(screen, 7.0);
    mFrame(screen, 7.1);
    EXPECT_EQ(outgoing->mGetColor(), tColor(40, 50, 60, 255));
    EXPECT_EQ(incoming->mGetColor(), tColor(10, 20, 30, 255));
    EXPECT_EQ(outgoing->mGetImage(), nullptr);
}

TEST_F(tStartupScreenTest, TitlesArrivingAfterTheScreenShowsComeWithTheNextSlide)
{
    mServe("FeaturedBooks.xml", Document("Titles", ""));
    mRunBare({{"SlideScrollRate", "0"}});
    tStartupScreen& screen = mOwnScreen();
    mFrame(screen, 1.0);
    EXPECT_EQ(mFind<tImageControl>(screen, "OutgoingSlide")->mGetImage(), nullptr);
    // A retry brings the titles, in a newer document.
    std::string newer = FeaturedDocument(2);
    // The ten characters of the stamp's date are replaced by a later date, so the new document
    // carries a newer stamp.
    newer.replace(newer.find("2026-12-01"), 10, "2026-12-02");
    mServe("FeaturedBooks.xml", newer);
    // The empty document left the featured panel failed; its retry button starts a new download.
    tDownloadPanelControls* panel = screen.mGetDownloadPanel(tStartupScreen::kFeaturedBooks);
    ASSERT_EQ(panel->mGetCurLayout(), tDownloadPanelControls::kLayoutFailed);
    tUINotifyEventArgs args(mFind<tUIControl>(screen, "SlideViewerDownloadRetryButton"), eKeyModifiers(0));
    panel->mOnControlClick(mFind<tUIControl>(screen, "SlideViewerDownloadRetryButton"), &args);
    mRunWorkers(screen);
    mFrame(screen, 7.0);
    mFrame(screen, 7.1);
    // The slide at 7 shows the second title, Featured 1, with its cover.
    EXPECT_EQ(screen.mGetCurrentSlide(), 1u);
    EXPECT_NE(mFind<tImageControl>(screen, "OutgoingSlide")->mGetImage(), nullptr);
    EXPECT_EQ(ReaderTest::Str(mFind<tLabel>(screen, "SliderTitleLabel")->mGetText()), "Featured 1");
}

// ---------------------------------------------------------------------------
// The news box

TEST_F(tStartupScreenTest, TheNewsBoxShowsOneItemWithoutAFadeAndRotatesSeveral)
{
    // One item: every turn stays at 0. Three items: turns go 1, 2, then wrap to 0.
    const struct
    {
        int fItems;
        std::vector<unsigned long> fIndexes;
    } kCases[] = {{1, {0, 0, 0}}, {3, {1, 2, 0}}};
    for (const auto& c : kCases)
    {
        mServe("ComicNews.xml", NewsDocument(c.fItems));
        mRunBare();
        tStartupScreen& screen = mOwnScreen();
        auto* box = mFind<tUIControl>(screen, "SiteNewsFeatureLayout");
        auto* title = mFind<tRichText>(screen, "SiteNewsFeatureTitleRichText");
        mFrame(screen, 1.0); // stamp 6
        double t = 1.0;
        for (unsigned long expected : c.fIndexes)
        {
            // Turns come 5.5 s apart, so the first lands at 6.5, past the stamp at 6.
            mFrame(screen, t += 5.5);
            EXPECT_EQ(screen.mGetCurrentNewsItem(), expected) << c.fItems;
            // A fade runs only with more than one item.
            EXPECT_EQ(box->mGetOpacity() < 255 || c.fItems > 1, c.fItems > 1);
            // The check above is true whatever the opacity when there are several items and
            // demands full opacity for one, so no fade ran; forty UI updates of 0.05 s, two
            // seconds, then let any fade finish before the title is read.
            for (int i = 0; i < 40; ++i)
                mUpdateUI(t += 0.05);
            mFrame(screen, t);
            EXPECT_EQ(ReaderTest::Str(title->mGetText()), "News " + std::to_string(expected));
        }
        // Own screens and the run end, so the next case starts a program serving its own news
        // document.
        fOwn.clear();
        mEndRun();
    }
}

TEST_F(tStartupScreenTest, AHiddenNewsBoxStillAdvancesItsItem)
{
    mRunBare();
    tStartupScreen& screen = mOwnScreen();
    auto* box = mFind<tUIControl>(screen, "SiteNewsFeatureLayout");
    // Collapsed before the first frame; at 6.5 the item still moves to 1, and with no fade the
    // opacity stays 255.
    box->mSetVisibility(kVisibilityCollapsed);
    mFrame(screen, 1.0);
    mFrame(screen, 6.5);
    EXPECT_EQ(screen.mGetCurrentNewsItem(), 1u);
    EXPECT_EQ(box->mGetOpacity(), 255u);
}

// ---------------------------------------------------------------------------
// The layout pass

TEST_F(tStartupScreenTest, TheBlackboxAndTheNewsBoxFollowTheirParentsSize)
{
    mRunBare();
    tStartupScreen& screen = mOwnScreen();
    mLayOut(screen, 1280, 695);
    auto* blackbox = mFind<tUIControl>(screen, "BlackBoxLayout");
    auto* feature = mFind<tUIControl>(screen, "SiteNewsFeatureLayout");
    auto* grid = mFind<tUIControl>(screen, "NewsArticleLayout");
    // The blackbox's parent at 768 wide hides it and the news feed takes the whole width, 1/1; at
    // 771 it shows and the feed takes 2/3, so the threshold lies between these widths.
    const struct
    {
        long fSize;
        bool fShown;
    } kBlackbox[] = {{768, false}, {771, true}};
    for (const auto& c : kBlackbox)
    {
        tUIControl* parent = blackbox->mGetParent();
        parent->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeFillParent);
        parent->mSetWidth(c.fSize);
        mLayOut(screen, 1280, 695);
        EXPECT_EQ(parent->mGetActualWidth(true), c.fSize);
        // The size handler and the layout update are called directly, as the layout pass would
        // call them.
        screen.mOnSizeChanged(parent, nullptr);
        screen.mUpdateLayouts();
        EXPECT_EQ(blackbox->mGetVisibility() == kVisibilityVisible, c.fShown) << c.fSize;
        EXPECT_EQ(Share(mFind<tUIControl>(screen, "NewsFeedLayout")->mGetWidthScale()),
                  c.fShown ? "2/3" : "1/1");
    }
    // A feature parent 450 high hides the grid and the feature box takes all the height; at 455
    // the grid shows and the feature box takes 2/5.
    const struct
    {
        long fSize;
        bool fGrid;
    } kFeature[] = {{450, false}, {455, true}};
    for (const auto& c : kFeature)
    {
        tUIControl* parent = feature->mGetParent();
        parent->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeNone);
        parent->mSetHeight(c.fSize);
        mLayOut(screen, 1280, 695);
        EXPECT_EQ(parent->mGetActualHeight(true), c.fSize);
        screen.mOnSizeChanged(feature, nullptr);
        screen.mUpdateLayouts();
        EXPECT_EQ(grid->mGetVisibility() == kVisibilityVisible, c.fGrid) << c.fSize;
        EXPECT_EQ(Share(feature->mGetHeightScale()), c.fGrid ? "2/5" : "1/1");
    }
}

TEST_F(tStartupScreenTest, TheNewsGridKeepsColumnsAndArticlesForReuseAndFillsRowByRow)
{
    mRunBare();
    tStartupScreen& screen = mOwnScreen();
    auto* grid = mFind<tUIControl>(screen, "NewsArticleLayout");
    ASSERT_NE(grid, nullptr);
    mLayOut(screen, 1280, 695);
    // Sets the grid's size and lays out so it takes effect, lets the screen rebuild its columns,
    // then lays out again so the new columns get their places.
    const auto size = [&](long width, long height)
    {
        grid->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
        grid->mSetSize(width, height);
        mLayOut(screen, 1280, 695);
        screen.mOnSizeChanged(grid, nullptr);
        screen.mUpdateLayouts();
        mLayOut(screen, 1280, 695);
    };
    size(700, 300);
    // 700 by 300 gives three columns of a third each and two rows in use.
    EXPECT_EQ(grid->mGetControlCount(), 3u);
    EXPECT_EQ(Share(screen.mGetNewsColumns()[0]->mGetWidthScale()), "1/3");
    EXPECT_EQ(screen.mGetNewsRowsInUse(), 2u);
    ASSERT_EQ(screen.mGetNewsRows().size(), 2u);
    // The article in the first row's third column, kept to check its reuse.
    tUIControl* thirdFirst = screen.mGetNewsRows()[0][2];
    // Ten items in 3 x 2: items 0 to 5, row by row.
    const auto titleAt = [&](size_t row, size_t column)
    {
        auto* text = dynamic_cast<tRichText*>(
            screen.mGetNewsRows()[row][column]->mFindControlByName(tString("NewsTitleRichText")));
        return text != nullptr ? ReaderTest::Str(text->mGetText()) : std::string();
    };
    // Filled row by row, row 1 column 0 holds item 3; its title carries underline markup.
    const std::string item3 = titleAt(1, 0);
    EXPECT_NE(item3.find("</U>"), std::string::npos);
    EXPECT_NE(titleAt(0, 0), titleAt(1, 0));
    size(500, 300);
    // At 500 wide two columns are shown, but all three column controls are kept.
    EXPECT_EQ(grid->mGetControlCount(), 2u);
    EXPECT_EQ(screen.mGetNewsColumns().size(), 3u);
    size(700, 300);
    EXPECT_EQ(grid->mGetControlCount(), 3u);
    // Back at 700 the same article control returns to the same row and column.
    EXPECT_EQ(screen.mGetNewsRows()[0][2], thirdFirst);
    EXPECT_EQ(thirdFirst->mGetParent(), screen.mGetNewsColumns()[2]);
    size(200, 300);
    // At 200 wide no column fits, and converting an item index then gives -1 for both row and
    // column.
    EXPECT_EQ(grid->mGetControlCount(), 0u);
    long row = 0;
    long column = 0;
    screen.mConvertNewsItemIndexToRowCol(0, row, column);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(column, -1);
}

TEST_F(tStartupScreenTest, FeedItemsArrivingAfterTheLayoutStillFillTheGrid)
{
    // An RSS feed with an empty channel, so the first news download fails.
    Server().mWriteFile("feed.xml", "<rss version=\"2.0\"><channel></channel></rss>");
    mRunBare();
    tStartupScreen& screen = mOwnScreen();
    mLayOut(screen, 1280, 695);
    screen.mUpdateLayouts();
    tDownloadPanelControls* news = screen.mGetDownloadPanel(tStartupScreen::kComicNews);
    ASSERT_EQ(news->mGetCurLayout(), tDownloadPanelControls::kLayoutFailed);
    // The file is removed before the retry, so the retried download no longer gets the empty
    // channel.
    std::filesystem::remove(Server().mStateFolder() + "/feed.xml");
    tUINotifyEventArgs args(mFind<tUIControl>(screen, "ComicNewsDownloadRetryButton"), eKeyModifiers(0));
    news->mOnControlClick(mFind<tUIControl>(screen, "ComicNewsDownloadRetryButton"), &args);
    news->mUpdate();
    ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(60));
    // The frame after the worker applies the items, and the next layout and frame fill the grid
    // built earlier.
    mFrame(screen, 1.0);
    mLayOut(screen, 1280, 695);
    mFrame(screen, 1.1);
    ASSERT_FALSE(screen.mGetNewsRows().empty());
    auto* text = dynamic_cast<tRichText*>(
        screen.mGetNewsRows()[0][0]->mFindControlByName(tString("NewsTitleRichText")));
    ASSERT_NE(text, nullptr);
    EXPECT_NE(ReaderTest::Str(text->mGetText()).find("<U>"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Links

TEST_F(tStartupScreenTest, BlackboxLinksShowAsTheirRoomAllows)
{
    mRunBare();
    tStartupScreen& screen = mOwnScreen();
    // Five blackbox links, as built.
    ASSERT_EQ(screen.mGetBlackboxLinks().size(), 5u);
    auto* links = mFind<tUIControl>(screen, "BlackboxLinksLayout");
    auto* heading = mFind<tUIControl>(screen, "BlackboxLinkTitleLabel");
    mLayOut(screen, 1280, 695);
    const long headingHeight = heading->mGetActualHeight(true);
    const long button = screen.mGetBlackboxLinks()[0].first->mGetActualHeight(true);
    // The links area is given the heading's height plus room for fit buttons and one pixel more,
    // and exactly fit links show; with fit 3, a fourth button would need a button's height less
    // one pixel more.
    for (long fit : {2l, 3l, 5l})
    {
        links->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeNone);
        links->mSetHeight(headingHeight + fit * button + 1);
        mLayOut(screen, 1280, 695);
        screen.mUpdateBlackboxComicLinks();
        long shown = 0;
        for (const auto& link : screen.mGetBlackboxLinks())
            shown += link.first->mGetVisibility() == kVisibilityVisible ? 1 : 0;
        EXPECT_EQ(shown, fit);
    }
}

TEST_F(tStartupScreenTest, OnlyWebAddressesAreOpened)
{
    mRunBare();
    // Records what would be handed to the system to open, instead of opening it.
    tLaunchRecorder launches;
    tStartupScreen& screen = mOwnScreen(true, false);
    const struct
    {
        const char* fURL;
        bool fOpened;
    } kCases[] = {{"http://news.store.invalid/a", true},
                  {"https://news.store.invalid/b", true},
                  {"file:///etc/passwd", false},
                  {"javascript:alert(1)", false},
                  {"/home/u/x", false}};
    // Each case adds a link and clicks the newest; only http and https addresses are handed over,
    // and the others leave no record.
    for (const auto& c : kCases)
    {
        screen.mAddBlackboxComicLink(tString("Series"), tString(c.fURL));
        tButton* button = screen.mGetBlackboxLinks().back().first;
        mClickOn(screen, button);
        if (c.fOpened)
        {
            EXPECT_NE(launches.mHandedOver().find(c.fURL), std::string::npos) << c.fURL;
        }
        else
        {
            EXPECT_FALSE(launches.mHasRecord()) << c.fURL;
        }
    }
    // The built-in ones and the news button open the news site's home page.
    mClickOn(screen, mFind<tUIControl>(screen, "NewsMoreButton"));
    EXPECT_NE(launches.mHandedOver().find("https://news.store.invalid/"), std::string::npos);
    // The scheme is matched without regard to case.
    EXPECT_TRUE(tStartupScreen::mIsOpenableLink(tString("HTTPS://x")));
}

// ---------------------------------------------------------------------------
// New releases

TEST_F(tStartupScreenTest, TheShippedNewReleasesListAndTheirDetails)
{
    mRunBare();
    tStartupScreen& screen = mOwnScreen();
    screen.mUpdateLayouts();
    auto* list = mFind<tScrollingListBox>(screen, "NewComicsListBox");
    ASSERT_NE(list, nullptr);
    // Six shipped releases; each one selected shows its title, a byline starting with by, a cover
    // and an enabled cart button.
    ASSERT_EQ(list->mGetItemCount(), 6u);
    auto* title = mFind<tLabel>(screen, "NewComicTitle");
    auto* author = mFind<tLabel>(screen, "NewComicAuthor");
    auto* cover = mFind<tImageControl>(screen, "NewComicCover");
    auto* cart = mFind<tButton>(screen, "NewReleaseAddToCartButton");
    std::vector<std::string> titles;
    for (long i = 0; i < 6; ++i)
    {
        list->mSetSelectedItemIndex(i);
        titles.push_back(ReaderTest::Str(title->mGetText()));
        EXPECT_EQ(ReaderTest::Str(author->mGetText()).rfind("by ", 0), 0u);
        EXPECT_NE(cover->mGetImage(), nullptr) << i;
        EXPECT_TRUE(cart->mIsEnabled());
    }
    EXPECT_EQ(titles[0], "LANTERNS OF SALTMARSH #1");
    EXPECT_EQ(titles[5], "MOTH & MERIDIAN #1");
    EXPECT_EQ(ReaderTest::Str(mFind<tLabel>(screen, "NewComicPublisher")->mGetText()), "Brassleaf Comics");
    // Selecting nothing clears the title and the cover and disables the cart.
    list->mSetSelectedItemIndex(-1);
    EXPECT_EQ(ReaderTest::Str(title->mGetText()), "");
    EXPECT_EQ(cover->mGetImage(), nullptr);
    EXPECT_FALSE(cart->mIsEnabled());
    // A release without a cover name shows none.
    ASSERT_TRUE(screen.mParseNewComicBooksData(
        "<Titles><Title><Comic_Title>x</Comic_Title><Cover_Name></Cover_Name></Title></Titles>"));
    // The parsed list is applied on the sync, then the list box is rebuilt from it: one item with
    // no cover, and its title in capitals.
    screen.mSyncFeedPreferences();
    screen.mPopulateNewComicsListBox();
    EXPECT_EQ(list->mGetItemCount(), 1u);
    EXPECT_EQ(cover->mGetImage(), nullptr);
    EXPECT_EQ(ReaderTest::Str(title->mGetText()), "X");
}

// ---------------------------------------------------------------------------
// Lifecycle

TEST_F(tStartupScreenTest, DetachingReleasesTheRecordsBitmapsAndAttachingShowsThemAgain)
{
    mRun();
    ASSERT_TRUE(mTickUntil([&] { return mAllContent(*mHome()); }));
    mRunTo(fNow + 12);
    // True while any featured record holds its bitmap; the list is read under the screen's lock.
    const auto holds = [&]
    {
        bool any = false;
        tScopedLock lock(mHome()->mGetMutex());
        for (tFeaturedBook* book : mHome()->mGetFeaturedBooks())
            any = any || book->mHoldsBitmap();
        return any;
    };
    EXPECT_TRUE(holds());
    // Going to the reader detaches the start screen, which frees the bitmaps; coming home and
    // twelve more seconds bring them back.
    mClick("ReaderButton");
    EXPECT_FALSE(holds());
    mClick("HomeButton");
    mRunTo(fNow + 12);
    EXPECT_TRUE(holds());
}

TEST_F(tStartupScreenTest, DestructionWaitsForWorkersStillRunning)
{
    mRunBare();
    // A server path the test expects to keep the downloads running while the screen is destroyed.
    const std::string base = Server().mAddress() + "/slow-400/KVD_Content/";
    mSet("FeaturedBooksSource", base);
    mSet("ComicNewsSource", base);
    tStartupScreen& screen = mOwnScreen(true, false);
    screen.mSyncFeedPreferences();
    for (int kind = 0; kind < 3; ++kind)
        screen.mGetDownloadPanel(tStartupScreen::eStartupData(kind))->mUpdate();
    // Destroying the screen with downloads still running must return, and the pool must then drain
    // within a minute.
    fOwn.clear();
    EXPECT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(60));
}

TEST_F(tStartupScreenTest, WithoutItsLayoutOnlyTheTopAreasLoadAndNoWorkerRuns)
{
    mRun();
    // An asset folder with only the theme and the two top-area layouts.
    tTestTempFolder assets;
    std::filesystem::create_directories(assets.mPathOf("UIXML"));
    for (const char* file : {"Theme.xml", "StartupScreen_TopRight.xml", "StartupScreen_TopCenter.xml"})
        std::filesystem::copy_file(std::string(COMIC_READER_APP_FOLDER) + "/Skins/Midnight/UIXML/" + file,
                                   assets.mPathOf(std::string("UIXML/") + file));
    tString before;
    tUIManager::mGetAssetsPath(before);
    tUIManager::mSetAssetsPath(tString(assets.mPath().c_str()));
    // Resources come from the assets folder alone.
    tFindFile* index = gFindFile;
    // With no file index, resources come only from the asset path; the old index and path are
    // restored afterwards.
    gFindFile = nullptr;
    {
        tStartupScreen screen(&mLoop());
        screen.mCreate();
        // Without its main layout the screen has no root and no download panels, and its frames
        // still run.
        EXPECT_EQ(screen.mGetRoot(), nullptr);
        for (int kind = 0; kind < 3; ++kind)
            EXPECT_EQ(screen.mGetDownloadPanel(tStartupScreen::eStartupData(kind)), nullptr);
        mFrame(screen, 1.0);
        mFrame(screen, 9.0);
    }
    gFindFile = index;
    tUIManager::mSetAssetsPath(before);
}

TEST_F(tStartupScreenTest, EachNamedControlMissingLeavesTheRestWorking)
{
    mRunBare();
    // Every control the screen looks up by name.
    const char* const kNames[] = {
        "StartupSplash", "Ticker", "DateLabel", "SliderLeftButton", "SliderRightButton",
        "OutgoingSlide", "IncomingSlide", "SliderTitleLabel", "SliderDetailsRichText",
        "SliderInfoTextLayout", "AchievementIconLayout", "AchievementScrollBox", "NewComicCover",
        "NewComicTitle", "NewComicsListBox", "SiteNewsFeatureLayout", "SiteNewsFeatureImage",
        "NewsArticleLayout", "BlackboxLinksLayout", "BlackboxLinkTitleLabel", "BlackBoxLayout",
        "MoreButtonsLayout", "NewsFeedLayout"};
    const std::string source =
        PngBytes(std::string(COMIC_READER_APP_FOLDER) + "/Skins/Midnight/UIXML/StartupScreen.xml");
    for (const char* name : kNames)
    {
        SCOPED_TRACE(name);
        tTestTempFolder assets;
        std::filesystem::create_directories(assets.mPath());
        const std::string app = COMIC_READER_APP_FOLDER;
        // A fresh asset folder for each name: links to the skin's pictures and the storefront, and
        // copies of every layout but the start screen's.
        std::filesystem::create_directory_symlink(app + "/Skins/Midnight/UI", assets.mPathOf("UI"));
        std::filesystem::create_directory_symlink(app + "/Assets/Storefront", assets.mPathOf("Storefront"));
        std::filesystem::create_directories(assets.mPathOf("UIXML"));
        for (const auto& entry : std::filesystem::directory_iterator(app + "/Skins/Midnight/UIXML"))
            if (entry.is_regular_file() && entry.path().filename() != "StartupScreen.xml")
                std::filesystem::copy_file(entry.path(),
                                           assets.mPathOf("UIXML/" + entry.path().filename().string()));
        // The named control renamed away.
        std::string xml = source;
        const std::string attribute = std::string("Name=\"") + name + "\"";
        const size_t at = xml.find(attribute);
        // Each name must appear in the shipped layout; only its first occurrence is renamed, in a
        // copy written to the new folder.
        ASSERT_NE(at, std::string::npos);
        xml.replace(at, attribute.size(), "Name=\"Gone\"");
        std::ofstream(assets.mPathOf("UIXML/StartupScreen.xml"), std::ios::binary) << xml;
        tString before;
        tUIManager::mGetAssetsPath(before);
        tUIManager::mSetAssetsPath(tString(assets.mPath().c_str()));
        tFindFile* index = gFindFile;
        gFindFile = nullptr;
        {
            tStartupScreen& screen = mOwnScreen();
            mLayOut(screen, 1280, 695);
            // Past a slide, a news turn and the splash.
            for (double t : {1.0, 6.5, 6.6, 8.5, 12.0, 12.1})
            {
                mUpdateUI(t);
                mFrame(screen, t);
            }
            // Clicks only those buttons that are still found.
            for (const char* button : {"SliderLeftButton", "SliderRightButton",
                                       "AchievementScrollRightButton", "AchievementScrollLeftButton"})
                if (auto* control = mFind<tUIControl>(screen, button))
                    mClickOn(screen, control);
            mPressSpace(screen);
            // Detaches and reattaches, then destroys the screen while the renamed layout is in
            // use.
            screen.mWillDetachFromUI();
            screen.mFinishAttachingToUI();
            fOwn.clear();
        }
        gFindFile = index;
        tUIManager::mSetAssetsPath(before);
    }
}

TEST_F(tStartupScreenTest, FeedTextsOfAnyLengthOrMarkupAreShownOrCut)
{
    // A text of 100 KiB, and titles with opening tags that never close.
    const std::string longText(100 * 1024, 'w');
    mServe("FeaturedBooks.xml",
           Document("Titles", "<Title><TITLE>&lt;b&gt;unclosed &lt;i&gt;</TITLE><TEXT>" + longText +
                                  "</TEXT></Title><Title><TITLE>b</TITLE></Title>"));
    mServe("ComicNews.xml",
           Document("NewsFeed", "<News><TITLE_-_LEAD>&lt;U&gt;open</TITLE_-_LEAD><TEXT>" + longText +
                                    "</TEXT></News><News><TITLE_-_LEAD>x</TITLE_-_LEAD></News>"));
    // The byte limit of a million lets the long documents through, and a scroll rate of 0 is set.
    mRunBare({{"ContentFeedMaxBytes", "1000000"}, {"SlideScrollRate", "0"}});
    tStartupScreen& screen = mOwnScreen();
    mLayOut(screen, 1280, 695);
    // Thirty-eight frames half a second apart, each with a UI update and a render.
    for (double t = 1; t < 20; t += 0.5)
    {
        mUpdateUI(t);
        mFrame(screen, t);
        tUIManager::mRender(false, false);
    }
    // The records were kept despite their markup and length.
    EXPECT_FALSE(screen.mGetFeaturedBooks().empty());
}

// Featured titles arriving after the screen shows: the first one's cover and
// texts show in the frame after they came, long before the first automatic
// slide.
TEST_F(tStartupScreenTest, TheFirstFeaturedCoverShowsAsSoonAsTheTitlesArrive)
{
    mServe("FeaturedBooks.xml", Document("Titles", ""));
    mRunBare({{"SlideScrollRate", "0"}});
    tStartupScreen& screen = mOwnScreen();
    mFrame(screen, 1.0);
    auto* outgoing = mFind<tImageControl>(screen, "OutgoingSlide");
    ASSERT_NE(outgoing, nullptr);
    EXPECT_EQ(outgoing->mGetImage(), nullptr);
    std::string newer = FeaturedDocument(2);
    newer.replace(newer.find("2026-12-01"), 10, "2026-12-02");
    mServe("FeaturedBooks.xml", newer);
    tDownloadPanelControls* panel = screen.mGetDownloadPanel(tStartupScreen::kFeaturedBooks);
    ASSERT_EQ(panel->mGetCurLayout(), tDownloadPanelControls::kLayoutFailed);
    tUIControl* retry = mFind<tUIControl>(screen, "SlideViewerDownloadRetryButton");
    tUINotifyEventArgs args(retry, eKeyModifiers(0));
    panel->mOnControlClick(retry, &args);
    mRunWorkers(screen);
    // The frame at 1.5, right after the workers, already shows the first title and its cover with
    // no slide change.
    mFrame(screen, 1.5);
    EXPECT_EQ(panel->mGetCurLayout(), tDownloadPanelControls::kLayoutContent);
    EXPECT_EQ(screen.mGetCurrentSlide(), 0u);
    EXPECT_NE(outgoing->mGetImage(), nullptr);
    EXPECT_EQ(ReaderTest::Str(mFind<tLabel>(screen, "SliderTitleLabel")->mGetText()), "Featured 0");
    // The automatic slide still comes at its time, to the next title.
    mFrame(screen, 6.5);
    mFrame(screen, 6.6);
    // The slide that comes at its time goes to the second title.
    EXPECT_EQ(screen.mGetCurrentSlide(), 1u);
    EXPECT_NE(outgoing->mGetImage(), nullptr);
}
