// The start screen drawn by the real renderer in a window of the virtual X
// server with the built skin, its feeds from the local content server: with
// its content (a slide mid-move, the news grid, the blackbox links, a release
// selected), at a width where the blackbox folds away and fewer columns fit,
// and with panels downloading and failed. Each frame is written as a PNG.

#include "UserInterface/TestKit/tUIRealDisplayFixture.h"

#include "IOInterface/Web/tIOCurlWebFile.h"
#include "IOInterface/tests/tScopedEnvironment.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Source/ControlLibrary/tApplicationControlLibrary.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tScrollingListBox.h"
#include "Source/Spine/tTickerControl.h"
#include "Source/Spine/tWorkerCount.h"
#include "Source/StartScreen/tStartupScreen.h"
#include "Source/tests/support/tLocalServices.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace
{

// The shell's top bar and centre area, as the shell frames a screen.
const char kShell[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<UserInterface Theme="res://UIXML/Theme.xml">
  <DockLayout Name="Area" Width="FillParent" Height="FillParent" Color="#0D1117">
    <DockLayout Name="Shell_Top" DockLayout.Dock="Top" Width="FillParent" Height="57"
                Skin="ShellTopBar">
      <DirectLayout Name="Shell_TopRight" DockLayout.Dock="Right" Width="FitChildren"
                    Height="FillParent" Margin="0,0,12,0"/>
      <DirectLayout Name="Shell_TopCenter" Width="FillParent" Height="FillParent"/>
    </DockLayout>
    <DirectLayout Name="Shell_Center" Width="FillParent" Height="FillParent" ClippingEnabled="True"/>
  </DockLayout>
</UserInterface>)";

// Reads a whole file as raw bytes; a file that cannot be opened yields an empty string, since the
// stream iterator meets its end at once.
std::string Bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Sums the absolute differences of red, green and blue between a frame pixel packed with red in
// its top byte and an RGB value with red in its third byte; the pixel's low byte is ignored.
// Example: pixel 0x111620FF against 0x0D1117 gives 4 + 5 + 9 = 18, so a bound of 6 accepts only
// near matches.
int Distance(uint32_t pixel, uint32_t rgb)
{
    return std::abs(int(pixel >> 24) - int(rgb >> 16)) +
           std::abs(int((pixel >> 16) & 0xFF) - int((rgb >> 8) & 0xFF)) +
           std::abs(int((pixel >> 8) & 0xFF) - int(rgb & 0xFF));
}

// Returns the control's rectangle in screen coordinates, by value, for comparing with pixel
// positions.
tUIRect ScreenRect(const tUIControl* control)
{
    tUIRect rect;
    control->mGetControlScreenRect(rect);
    return rect;
}

// Puts a start screen into the shell layout in a real window of the given size, with its feeds
// served locally, and offers frame driving, shots and pixel checks; each window size is a
// subclass.
class tStartupScreenPixels : public tUIRealDisplayFixture
{
protected:
    tStartupScreenPixels(int width, int height) : tUIRealDisplayFixture(width, height, "start screen")
    {
    }
    void SetUp() override
    {
        // The UI font family is set before the base SetUp runs, and the old name is restored in
        // TearDown.
        fPreviousFont = kDefaultFontName;
        kDefaultFontName = tString(tMainGameLoop::kUIFontFamily);
        tUIRealDisplayFixture::SetUp();
        // When the base fixture skips, nothing else is set up; TearDown copes because fScreen
        // stays null and the preference globals were never swapped.
        if (IsSkipped())
            return;
        tIOCurlWebFile::mInitializeLibrary();
        ASSERT_TRUE(fServer.mStart(fFolder.mPathOf("state"), "Content"));
        fEnvironment.mSet("HOME", fFolder.mPathOf("home"));
        fEnvironment.mSet("XDG_CACHE_HOME", fFolder.mPathOf("cache"));
        // The global preference pointers are saved and pointed at this fixture's own preferences,
        // so the settings below reach no preference file of the user's; TearDown puts them back.
        fPreviousPrefs = gUserPrefs;
        fPreviousSettings = gSettings;
        gUserPrefs = &fPrefs;
        gSettings = &fSettings;
        // Both feed sources are the same folder on the local server, where the two documents below
        // are written.
        const std::string base = fServer.mAddress() + "/KVD_Content/";
        mSet("FeaturedBooksSource", base);
        mSet("ComicNewsSource", base);
        mSet("SiteNewsFeedURL", fServer.mAddress() + "/feed.php?items=8");
        mSet("StartupSplashVisibleTime", "0");
        const std::string app = COMIC_READER_APP_FOLDER;
        const char* const covers[] = {"SkywardCouriers1", "NinthHarborNights1", "ClockworkOrchard1"};
        std::string records;
        // Three featured records, each naming a shipped cover copied onto the server under its own
        // name, all wrapped in one Titles document with a stamp.
        for (int i = 0; i < 3; ++i)
        {
            const std::string name = std::string(covers[i]) + ".png";
            fServer.mWriteFile("KVD_Content/" + name, Bytes(app + "/Assets/Storefront/" + name));
            records += "<Title><TITLE>Featured title " + std::to_string(i + 1) + "</TITLE><IMAGE>" +
                       name + "</IMAGE><TEXT>A story of the week, told in twelve chapters.</TEXT>"
                       "<PUBLISHER>Northwind Studio</PUBLISHER><WRITER>Juno Castellan</WRITER>"
                       "<ARTIST>Rafe Amsel</ARTIST></Title>";
        }
        fServer.mWriteFile("KVD_Content/FeaturedBooks.xml",
                           "<?xml version=\"1.0\"?><Titles><LastUpdate>2026-12-01-00:00:00"
                           "</LastUpdate>" + records + "</Titles>");
        // The news item's image is served from a copy of a shipped skin picture.
        fServer.mWriteFile("KVD_Content/news.png",
                           Bytes(app + "/Skins/Midnight/UI/StartScreen/blackbox.png"));
        fServer.mWriteFile(
            "KVD_Content/ComicNews.xml",
            "<?xml version=\"1.0\"?><NewsFeed><LastUpdate>2026-12-01-00:00:00</LastUpdate>"
            "<News><TITLE_-_LEAD>The Blackbox opens this week</TITLE_-_LEAD><IMAGE>news.png</IMAGE>"
            "<TEXT>Five series picked by the editors, with first issues to read now.</TEXT></News>"
            "<News><TITLE_-_LEAD>Saltmarsh returns</TITLE_-_LEAD><TEXT>The second issue is out."
            "</TEXT></News></NewsFeed>");

        // Loads the two font files before any control measures text.
        for (const char* font : {"Roboto-Medium.ttf", "Roboto-Bold.ttf"})
            mLoadFontFile(app + "/Assets/Fonts/" + font);
        // res:// names the skin's folder and the shipped storefront beside it.
        std::filesystem::create_directories(fFolder.mPathOf("assets"));
        for (const char* part : {"UIXML", "UI"})
            std::filesystem::create_directory_symlink(app + "/Skins/Midnight/" + part,
                                                      fFolder.mPathOf(std::string("assets/") + part));
        std::filesystem::create_directory_symlink(app + "/Assets/Storefront",
                                                  fFolder.mPathOf("assets/Storefront"));
        // Points the UI's asset path at the folder of links, so resources resolve through it.
        tUIManager::mSetAssetsPath(tString(fFolder.mPathOf("assets").c_str()));
        ASSERT_NE(gAddApplicationControlLibrary(), nullptr);
        // A mutable copy of the shell, because the loader takes a non-const byte pointer.
        std::string layout = kShell;
        tUIXmlSerializer serializer;
        tUIScreen* screen = serializer.mLoadFromBuffer(
            reinterpret_cast<unsigned char*>(layout.data()), layout.size());
        ASSERT_NE(screen, nullptr);
        // The loaded shell becomes the UI's screen at the window's size.
        tUIManager::mSetScreen(screen, fWidth, fHeight);

        // The screen is made without a game loop, built, and its root hung in Shell_Center; its
        // feeds are downloaded and applied before it finishes attaching, and half a second of
        // frames runs so the first shot shows a laid-out screen.
        fScreen = std::make_unique<tStartupScreen>(nullptr);
        fScreen->mCreate();
        ASSERT_NE(fScreen->mGetRoot(), nullptr);
        screen->mFindControlByName("Shell_Center")->mAddControl(fScreen->mGetRoot());
        mRunWorkers();
        fScreen->mFinishAttachingToUI();
        mFrames(0.5);
    }
    void TearDown() override
    {
        if (fScreen != nullptr)
        {
            // Waits up to a minute for every worker before the root is unhooked and the screen
            // destroyed, so none runs against a freed screen.
            EXPECT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(60));
            if (tUIControl* root = fScreen->mGetRoot())
                if (tUIControl* parent = root->mGetParent())
                    parent->mRemoveControl(root);
            fScreen.reset();
        }
        tUIRealDisplayFixture::TearDown();
        kDefaultFontName = fPreviousFont;
        // The globals are put back only when SetUp swapped them: a skipped SetUp leaves
        // fPreviousSettings null and gSettings not pointing at fSettings.
        if (fPreviousSettings != nullptr || gSettings == &fSettings)
        {
            gUserPrefs = fPreviousPrefs;
            gSettings = fPreviousSettings;
        }
    }

    void mSet(const char* key, const std::string& value)
    {
        fSettings.mSetPrefsString(tString(key), tString(value.c_str()));
    }
    // Polls for up to a minute: each pass syncs the feed preferences, updates the three download
    // panels and goes on while any panel's download thread still runs; afterwards the worker pool
    // must drain.
    void mRunWorkers()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool running = true;
        while (running && std::chrono::steady_clock::now() < end)
        {
            fScreen->mSyncFeedPreferences();
            running = false;
            // The three data kinds are the enum's values 0 to 2.
            for (int kind = 0; kind < 3; ++kind)
                if (tDownloadPanelControls* panel =
                        fScreen->mGetDownloadPanel(tStartupScreen::eStartupData(kind)))
                {
                    panel->mUpdate();
                    running = running || panel->mIsDownloadThreadRunning();
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(60));
    }
    // The UI and the screen's frame at steps of a tenth of a second.
    void mFrames(double seconds)
    {
        // Each step first advances fNow by 0.1 and updates the UI before running the screen's
        // frame, so mFrames(0.3) from 0 drives frames near 0.1, 0.2 and 0.3.
        const double end = fNow + seconds;
        while (fNow < end)
        {
            fNow += 0.1;
            tUIManager::mUpdate(fNow);
            tGameLoopParams params;
            params.fFrameTime = fNow;
            fScreen->mProcessGameLoop(&params);
        }
    }
    const tPixelImage& mShot(const std::string& name)
    {
        // A small time step gives the UI an update just before rendering; the returned image is
        // the renderer's own frame, overwritten by the next shot.
        tUIManager::mUpdate(fNow += 0.01);
        tUIManager::mRender(false, false);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // Each shot is also saved as a PNG in the test output folder under the given name.
        fGraphics->fFrame.Save(std::string(OSTREL_TEST_OUTPUT_DIR) + "/" + name);
        return fGraphics->fFrame;
    }
    // A headline that starts at the strip's right edge and moves some way in:
    // what lies right of the strip (the date, the margins) never changes and
    // shows only the bar and the date, while the strip itself does change.
    void mExpectTickerKeepsToItsStrip(const std::string& name)
    {
        auto* ticker = mFind<tTickerControl>("Ticker");
        auto* date = mFind<tUIControl>("DateLabel");
        ASSERT_NE(ticker, nullptr);
        ASSERT_NE(date, nullptr);
        ticker->mAddText(tString("New this week: a headline long enough to cross the whole date"));
        // Runs frames until fNow reaches 3.4, whatever time SetUp and the test have already used;
        // the ticker must be moving by then.
        mFrames(3.4 - fNow);
        ASSERT_TRUE(ticker->mIsScrolling());
        // Copied, because the next shot overwrites the frame that mShot returns; the later shot
        // can stay a reference.
        const tPixelImage before = mShot(name + "-ticker-before.png");
        mFrames(1.0);
        const tPixelImage& after = mShot(name + "-ticker-after.png");
        const tUIRect strip = ScreenRect(ticker);
        const tUIRect bar = ScreenRect(ticker->mGetParent());
        const tUIRect label = ScreenRect(date);
        // The strip must end left of the date, so there is a stretch of bar between them to check.
        ASSERT_LT(strip.fLeft + strip.fWidth, label.fLeft);
        int moved = 0;
        // Over the bar's full height, pixels that changed inside the strip are counted, while
        // every pixel from the strip's right edge to the bar's must be identical in both shots,
        // and those left of the date must also be within 6 of 0x111620.
        for (int y = int(bar.fTop); y < int(bar.fTop + bar.fHeight); ++y)
        {
            for (int x = int(strip.fLeft); x < int(strip.fLeft + strip.fWidth); ++x)
                moved += before.At(x, y) != after.At(x, y);
            for (int x = int(strip.fLeft + strip.fWidth); x < int(bar.fLeft + bar.fWidth); ++x)
            {
                ASSERT_EQ(before.At(x, y), after.At(x, y)) << x << "," << y;
                if (x < int(label.fLeft))
                {
                    ASSERT_LE(Distance(after.At(x, y), 0x111620), 6) << x << "," << y;
                }
            }
        }
        EXPECT_GT(moved, 0);
    }
    // The four statistics' captions are whole, in boxes apart from each
    // other, with the bar between them.
    void mExpectStatisticsApart(const tPixelImage& frame)
    {
        auto* stats = mFind<tUIControl>("StatsLayout");
        ASSERT_NE(stats, nullptr);
        // Exactly four statistics; each one's caption is its second control, at index 1.
        ASSERT_EQ(stats->mGetControlCount(), 4u);
        tUIRect previous;
        for (unsigned long i = 0; i < 4; ++i)
        {
            auto* caption = dynamic_cast<tLabel*>(stats->mGetControlAt(i)->mGetControlAt(1));
            ASSERT_NE(caption, nullptr) << i;
            long width = 0;
            long height = 0;
            caption->mGetContentSize(width, height);
            // The caption's content fits its laid-out width, so its text is not cut.
            EXPECT_LE(width, caption->mGetActualWidth(true)) << i;
            const tUIRect box = ScreenRect(caption);
            if (i > 0)
            {
                // The previous caption's right edge; the column checked lies halfway to this
                // caption's left. Example: a previous caption at 100 with width 80 ends at 180,
                // this one starts at 200, so column 190 is sampled down the caption's height.
                const long gap = previous.fLeft + previous.fWidth;
                ASSERT_LT(gap, box.fLeft) << i;
                const int x = int((gap + box.fLeft) / 2);
                for (int y = int(box.fTop); y < int(box.fTop + box.fHeight); ++y)
                    EXPECT_LE(Distance(frame.At(x, y), 0x111620), 6) << i << " at " << x << "," << y;
            }
            previous = box;
        }
    }
    template <class T>
    T* mFind(const char* name)
    {
        // Null when no control has the name or it is not of type T.
        return dynamic_cast<T*>(fScreen->mGetRoot()->mFindControlByName(tString(name)));
    }
    void mClick(const char* name)
    {
        tUIControl* control = mFind<tUIControl>(name);
        ASSERT_NE(control, nullptr) << name;
        // The screen's click handler is called directly with notify arguments, without any input
        // event.
        tUINotifyEventArgs args(control, eKeyModifiers(0));
        fScreen->mOnControlClick(control, &args);
    }

    tTestTempFolder fFolder;
    tScopedEnvironment fEnvironment;
    tLocalServices fServer;
    tPreferences fPrefs{static_cast<const char*>(nullptr)};
    tPreferences fSettings{static_cast<const char*>(nullptr)};
    // The globals saved in SetUp, restored in TearDown.
    tPreferences* fPreviousPrefs = nullptr;
    tPreferences* fPreviousSettings = nullptr;
    tString fPreviousFont;
    std::unique_ptr<tStartupScreen> fScreen;
    // The fixture's clock in seconds, advanced by mFrames, mShot and the tests' own UI updates.
    double fNow = 0;
};

class tStartupScreenWide : public tStartupScreenPixels
{
protected:
    tStartupScreenWide() : tStartupScreenPixels(1280, 800) {}
};

class tStartupScreenNarrow : public tStartupScreenPixels
{
protected:
    // A width at which the narrow test expects the blackbox collapsed and two news columns.
    tStartupScreenNarrow() : tStartupScreenPixels(900, 800) {}
};

// The left column beside a single news column: the narrowest the screen lays out.
class tStartupScreenNarrowest : public tStartupScreenPixels
{
protected:
    tStartupScreenNarrowest() : tStartupScreenPixels(680, 800) {}
};

} // namespace

TEST_F(tStartupScreenWide, WithContentTheIncomingCoverSlidesInAndTheGridShowsItsColumns)
{
    auto* list = mFind<tScrollingListBox>("NewComicsListBox");
    ASSERT_NE(list, nullptr);
    // Selects the third release in the list, so the shot also shows a selected release.
    list->mSetSelectedItemIndex(2);
    mFrames(0.3);
    // After 0.3 s of frames, the right arrow starts a slide change.
    mClick("SliderRightButton");
    // A fifth of a second of the 400 pixels a second move.
    tUIManager::mUpdate(fNow += 0.01);
    tUIManager::mUpdate(fNow += 0.2);
    auto* incoming = mFind<tImageControl>("IncomingSlide");
    auto* stage = mFind<tUIControl>("SliderStage");
    ASSERT_NE(incoming, nullptr);
    ASSERT_NE(stage, nullptr);
    // At 400 pixels a second, 0.2 s brings the incoming cover about 80 pixels in, so its left lies
    // between 0 and its width: partly in, partly still to come.
    const long left = incoming->mGetLeft();
    const long width = incoming->mGetActualWidth(false);
    EXPECT_GT(left, 0);
    EXPECT_LT(left, width);
    const tPixelImage& frame = mShot("tStartupScreen-1280x800-content.png");
    // The incoming cover's left is relative to the stage, so the stage's screen position is added
    // when sampling.
    const tUIRect area = ScreenRect(stage);
    // The incoming cover's dark blue sky just right of where it has come to,
    // the outgoing one's green left of it: the stage's own black at neither.
    const int y = int(area.fTop + 120);
    EXPECT_GT(Distance(frame.At(int(area.fLeft + left + 10), y), 0x0A0D13), 30);
    EXPECT_GT(Distance(frame.At(int(area.fLeft + left - 10), y), 0x0A0D13), 30);

    // The grid's columns: article panels with the background between them.
    auto* grid = mFind<tUIControl>("NewsArticleLayout");
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->mGetControlCount(), 2u);
    // At least two columns; each is sampled at its middle 4 pixels below its top, which must be
    // within 6 of the panel colour 0x161B22, and 3 pixels past its right edge, which must match
    // the Area colour 0x0D1117 given in kShell.
    for (unsigned long i = 0; i < grid->mGetControlCount(); ++i)
    {
        const tUIRect column = ScreenRect(grid->mGetControlAt(i));
        EXPECT_LE(Distance(frame.At(int(column.fLeft + column.fWidth / 2), int(column.fTop + 4)),
                           0x161B22),
                  6)
            << i;
        // The margin right of each column is the screen's background.
        EXPECT_LE(Distance(frame.At(int(column.fLeft + column.fWidth + 3), int(column.fTop + 4)),
                           0x0D1117),
                  6)
            << i;
    }
    // At 1280 wide the blackbox is shown.
    EXPECT_EQ(mFind<tUIControl>("BlackBoxLayout")->mGetVisibility(), kVisibilityVisible);
    mExpectStatisticsApart(frame);
}

TEST_F(tStartupScreenWide, TheTickerScrollsInsideItsStripAndLeavesTheDateAlone)
{
    // The shot names begin with the window's size, so each size keeps its own files.
    mExpectTickerKeepsToItsStrip("tStartupScreen-1280x800");
}

TEST_F(tStartupScreenNarrow, AtANarrowWidthTheBlackboxFoldsAwayAndFewerColumnsFit)
{
    mFrames(0.3);
    mExpectStatisticsApart(mShot("tStartupScreen-900x800-narrow.png"));
    // At 900 wide the blackbox is collapsed and the news grid has two columns.
    EXPECT_EQ(mFind<tUIControl>("BlackBoxLayout")->mGetVisibility(), kVisibilityCollapsed);
    EXPECT_EQ(mFind<tUIControl>("NewsArticleLayout")->mGetControlCount(), 2u);
    mExpectTickerKeepsToItsStrip("tStartupScreen-900x800");
}

TEST_F(tStartupScreenWide, PanelsDownloadingAndFailedShowTheirMessages)
{
    // The news panel is put in its failed layout and the featured one too, and frames run so both
    // show it.
    fScreen->mGetDownloadPanel(tStartupScreen::kComicNews)->mShowLayout(
        tDownloadPanelControls::kLayoutFailed);
    fScreen->mGetDownloadPanel(tStartupScreen::kFeaturedBooks)->mSetLayout(
        tDownloadPanelControls::kLayoutFailed);
    mFrames(0.2);
    // Downloading again: the worker starts and the message shows meanwhile.
    fServer.mWriteFile("KVD_Content/FeaturedBooks.xml", "");
    // With the featured document on the server now empty, the panel is set to downloading and
    // updated, and the shot below is taken while that download runs.
    fScreen->mGetDownloadPanel(tStartupScreen::kFeaturedBooks)->mSetLayout(
        tDownloadPanelControls::kLayoutDownloading);
    fScreen->mGetDownloadPanel(tStartupScreen::kFeaturedBooks)->mUpdate();
    mShot("tStartupScreen-1280x800-panels.png");
    // A failed panel shows its layout and retry button; the downloading one keeps its retry button
    // collapsed.
    EXPECT_EQ(mFind<tUIControl>("ComicNewsDownloadLayout")->mGetVisibility(), kVisibilityVisible);
    EXPECT_EQ(mFind<tUIControl>("ComicNewsDownloadRetryButton")->mGetVisibility(), kVisibilityVisible);
    EXPECT_EQ(mFind<tUIControl>("SlideViewerDownloadRetryButton")->mGetVisibility(),
              kVisibilityCollapsed);
}

TEST_F(tStartupScreenNarrowest, TheStatisticsStayApartAndTheTickerInItsStrip)
{
    mFrames(0.3);
    mExpectStatisticsApart(mShot("tStartupScreen-680x800-narrowest.png"));
    // At 680 wide the grid holds a single column.
    EXPECT_EQ(mFind<tUIControl>("NewsArticleLayout")->mGetControlCount(), 1u);
    mExpectTickerKeepsToItsStrip("tStartupScreen-680x800");
}

namespace StartScreenSmallWindow
{

// The achievements in a row from the scroll box's left edge, each beside the
// one before it, the first drawn over the bar where it stands.
void ExpectAchievementsInARow(const tPixelImage& frame, tUIControl* box, tUIControl* icons)
{
    // Needs a box at least three 56-pixel slots wide, 168 pixels; the first icon starts at the
    // box's left and its centre differs by over 60 from the bar colour 0x111620, and each later
    // icon starts at or right of the previous one's right edge.
    ASSERT_NE(box, nullptr);
    ASSERT_NE(icons, nullptr);
    ASSERT_GT(icons->mGetControlCount(), 1u);
    const tUIRect area = ScreenRect(box);
    EXPECT_GE(area.fWidth, 3 * 56) << "room for a few icons";
    tUIRect previous = ScreenRect(icons->mGetControlAt(0));
    EXPECT_EQ(previous.fLeft, area.fLeft);
    const int x = int(previous.fLeft + previous.fWidth / 2), y = int(previous.fTop + previous.fHeight / 2);
    EXPECT_GT(Distance(frame.At(x, y), 0x111620), 60) << x << "," << y;
    for (unsigned long i = 1; i < icons->mGetControlCount(); ++i)
    {
        const tUIRect icon = ScreenRect(icons->mGetControlAt(i));
        EXPECT_GE(icon.fLeft, previous.fLeft + previous.fWidth) << i;
        previous = icon;
    }
}

class tStartupScreenLow : public tStartupScreenPixels
{
protected:
    // A full-width window only 680 pixels high.
    tStartupScreenLow() : tStartupScreenPixels(1280, 680) {}
};

TEST_F(tStartupScreenLow, TheAchievementsStandInARowInALowWindow)
{
    mFrames(0.3);
    const tPixelImage& frame = mShot("tStartupScreen-1280x680-low.png");
    ExpectAchievementsInARow(frame, mFind<tUIControl>("AchievementScrollBox"),
                             mFind<tUIControl>("AchievementIconLayout"));
}

// The narrowest screen: the name and the statistics leave the achievements
// no room beside them, so they take a row of their own above both, whole.
TEST_F(tStartupScreenNarrowest, TheAchievementsTakeARowOfTheirOwn)
{
    mFrames(0.3);
    const tPixelImage& frame = mShot("tStartupScreen-680x800-achievements.png");
    tUIControl* box = mFind<tUIControl>("AchievementScrollBox");
    ExpectAchievementsInARow(frame, box, mFind<tUIControl>("AchievementIconLayout"));
    // The achievements' row ends at or above the statistics' top, and the statistics end within
    // the window's height.
    const tUIRect area = ScreenRect(mFind<tUIControl>("AchievementLayout"));
    const tUIRect stats = ScreenRect(mFind<tUIControl>("StatsLayout"));
    EXPECT_LE(area.fTop + area.fHeight, stats.fTop);
    EXPECT_LE(stats.fTop + stats.fHeight, long(fHeight));
    mExpectStatisticsApart(frame);
}

} // namespace StartScreenSmallWindow
