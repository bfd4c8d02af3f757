// The title browser drawn by the real renderer in a window of the virtual X
// server with the built skin: the test screen over 23 titles of a library
// database of the test's own, first with its page buttons (the current page,
// one under the mouse, one plain, their digits read back), then narrowed by a
// trail of three breadcrumbs, then in list view with the information box.

#include "tTestDisplay.h"

#include "UserInterface/TestKit/tUIRealDisplayFixture.h"

#include "Application/tEventManager.h"
#include "Application/tMouseEvent.h"
#include "Source/ControlLibrary/tApplicationControlLibrary.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tRadioButton.h"
#include "UserInterface/Controls/tScrollBar.h"
#include "UserInterface/Core/tUIScreen.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace TitleBrowserTest;

namespace
{

// The window, the shell and its centre area are all this size, and the bottom-right corner (kWidth
// - 4, kHeight - 4) is where the mouse is moved to keep it off every control.
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// Alpha is dropped.
struct tRGB
{
    int r, g, b;
};

// A read-back pixel, 0xRRGGBBAA.
tRGB Channels(uint32_t pixel)
{
    // For example, 0xAEB8C6FF gives 174, 184, 198.
    return {int(pixel >> 24), int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF)};
}

// The weights are 3, 6 and 1, summed and divided by 10 with integer division. White gives 255, and
// 174, 184, 198 gives 1824 / 10 = 182.
int Brightness(uint32_t pixel)
{
    const tRGB c = Channels(pixel);
    return (c.r * 3 + c.g * 6 + c.b) / 10;
}

// "r,g,b", used only in failure messages.
std::string Text(uint32_t pixel)
{
    const tRGB c = Channels(pixel);
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Each channel must be within the tolerance on its own; the differences are not added up.
bool Near(uint32_t pixel, tRGB want, int tolerance)
{
    const tRGB c = Channels(pixel);
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

tUIRect Screen(const tUIControl* control)
{
    tUIRect rect;
    control->mGetControlScreenRect(rect);
    return rect;
}

// Six series: who wrote and drew them, of which genres, how many issues.
struct tSeries
{
    const char* fName;
    const char* fWriter;
    const char* fArtist;
    const char* fGenre;
    const char* fPublisher;
    int fIssues;
};

// Together the series have 5 + 4 + 3 + 3 + 4 + 4 = 23 issues, one title each, which is the 23 rows
// the list-view test expects.
const tSeries kSeries[] = {
    {"Harbour Lights", "Ann Lee", "Bo Kay", "|Drama|", "Tidewater", 5},
    {"Night Shift", "Ann Lee", "Cy Moss", "|Crime|Drama|", "Ninth Street", 4},
    {"The Long Road", "Dee Park", "Bo Kay", "|Western|", "Tidewater", 3},
    {"Copper Sky", "Ann Lee", "Eve Stone", "|Science Fiction|", "Ninth Street", 3},
    {"Paper Moons", "Fay Cole|Ann Lee", "Bo Kay", "|Drama|Romance|", "Lantern", 4},
    {"Wild Country", "Gus Hale", "Cy Moss", "|Western|Drama|", "Lantern", 4},
};

class tTitleBrowserPixels : public tUIRealDisplayFixture
{
protected:
    tTitleBrowserPixels() : tUIRealDisplayFixture(kWidth, kHeight, "title browser") {}
    void SetUp() override
    {
        tUIRealDisplayFixture::SetUp();
        // Without a virtual display nothing is built, so each test checks IsSkipped again before
        // it touches fDisplay.
        if (IsSkipped())
            return;
        ASSERT_TRUE(fHome.mIsValid());
        const std::string app = COMIC_READER_APP_FOLDER;
        for (const char* font : {"Roboto-Medium.ttf", "Roboto-Bold.ttf"})
            mLoadFontFile(app + "/Assets/Fonts/" + font);
        tUIManager::mSetAssetsPath(T(app + "/Skins/Midnight"));
        // The default pictures of the skin, as the application names them, in
        // control libraries made again.
        mSetDefaultPicture(kDefaultRadioButtonImagePath, "default_radiobutton.png");
        mSetDefaultPicture(kDefaultCheckBoxImagePath, "default_checkbox.png");
        mSetDefaultPicture(kDefaultDropDownListButtonImagePath, "default_dropdown.png");
        mSetDefaultPicture(kDefaultBackArrowImagePath, "default_back.png");
        mSetDefaultPicture(kDefaultForwardArrowImagePath, "default_forward.png");
        mSetDefaultPicture(kDefaultShaftImagePath, "default_shaft.png");
        mSetDefaultPicture(kDefaultThumbImagePath, "default_thumb.png");
        // The libraries are rebuilt only after every default picture path above has been set, so
        // the rebuilt libraries are made with those paths.
        tUIManager::mReleaseUIControlLibraries();
        tUIManager::mCreateAndAddDefaultUIControlLibrary();
        ASSERT_NE(gAddApplicationControlLibrary(), nullptr);
        // The strings and the theme are loaded before the screen is made, because the screen takes
        // the theme.
        gStringManager.mLoadStrings(T(app + "/Data/Strings.txt"));
        gKvdGlobals.mCreateUITheme();
        gKvdGlobals.mLoadUITheme(tString("res://UIXML/Theme.xml"));

        // A stand-in for the shell: its centre area fills the window.
        auto* screen = new tUIScreen();
        screen->mSetTheme(gKvdGlobals.mGetUITheme());
        auto* shell = new tDirectLayout();
        shell->mSetName(tString("UIShell"));
        shell->mSetSize(kWidth, kHeight);
        shell->mSetColor(tColor(13, 17, 23, 255));
        auto* center = new tDirectLayout();
        center->mSetName(tString("Shell_Center"));
        center->mSetSize(kWidth, kHeight);
        shell->mAddControl(center);
        screen->mAddControl(shell);
        tUIManager::mSetScreen(screen, kWidth, kHeight);
        screen->mSetTheme(gKvdGlobals.mGetUITheme());

        // The tile size is set before mCreate and mDrawTiles, so the tiles are made 150 x 205.
        fDisplay = std::make_unique<tTestDisplay>();
        fDisplay->fTileWidth = 150;
        fDisplay->fTileHeight = 205;
        fDisplay->mCreate();
        fDisplay->mOnAttachToUI();
        tUIManager::mUpdate(0.5);
        fDisplay->mDrawTiles();
        // Each issue becomes a bound row. Issues are at most 5, so "2011-0N-01" is always a valid
        // month. Even issues are rated "C-13" and odd ones "E". fTitles owns each title, and tab
        // 0's list holds the same raw pointers.
        for (const tSeries& series : kSeries)
            for (int issue = 1; issue <= series.fIssues; ++issue)
            {
                tTitleData* title =
                    BoundTitle({{"Comic_Title", series.fName},
                                {"ISSUE_Num", std::to_string(issue)},
                                {"WRITER", series.fWriter},
                                {"ARTIST", series.fArtist},
                                {"GENRE", series.fGenre},
                                {"PUBLISHER", series.fPublisher},
                                {"RELEASE_DATE", "2011-0" + std::to_string(issue) + "-01"},
                                {"Rating", issue % 2 == 0 ? "C-13" : "E"},
                                {"SOLICIT_TEXT",
                                 "Issue " + std::to_string(issue) + " of " + series.fName + "."}});
                fTitles.emplace_back(title);
                fDisplay->fTitleLists[0].push_back(title);
            }
        // Switching away and back runs the tab switch for tab 0 after its list has been filled.
        fDisplay->mSwitchToNewTab(1);
        fDisplay->mSwitchToNewTab(0);
    }
    void TearDown() override
    {
        // The display is detached and destroyed before fTitles is cleared, so it never holds freed
        // titles while it still exists.
        if (fDisplay != nullptr)
            fDisplay->mOnDetachFromUI();
        fDisplay.reset();
        fTitles.clear();
        gKvdGlobals.mClearLibrary();
        gKvdGlobals.mClearUITheme();
        tUIRealDisplayFixture::TearDown();
        // The default picture paths are restored last, after the fixture's own teardown.
        for (auto& [path, previous] : fDefaultPictures)
            *path = previous;
    }

    void mSetDefaultPicture(tString& path, const char* file)
    {
        // The address of the global path is kept along with its old value, for TearDown to write
        // back.
        fDefaultPictures.emplace_back(&path, path);
        path = T(std::string("res://DefaultUI/") + file);
    }

    // Each call queues one mouse move stamped fNow and advances fNow by a second. It then routes
    // the events through a frame and writes that frame to a PNG in the test output folder named
    // after name.
    const tPixelImage& mDraw(long mouseX, long mouseY, const char* name)
    {
        auto* event = new tMouseEvent;
        event->fType = kMouseMove;
        event->fX = int32_t(mouseX);
        event->fY = int32_t(mouseY);
        event->fTime = fNow;
        fEvents.mAddMessage(event);
        fNow += 1.0;
        return mRoutedFrame(fEvents, fNow,
                            std::string(OSTREL_TEST_OUTPUT_DIR) + "/tTitleBrowserPixels-" + name +
                                ".png");
    }

    tPageNumberButton* mPageButton(unsigned long index) const
    {
        // This is null when the control at that index is not a page-number button.
        return dynamic_cast<tPageNumberButton*>(
            fDisplay->mGetPageButtonContainer()->mGetControlAt(index));
    }

    // The brightest and the darkest pixel of the place of a one-digit number
    // on a page button: the strip's cells are 10 x 16, centred on 32 x 28.
    void mDigitExtremes(const tPixelImage& frame, const tPageNumberButton* button,
                        uint32_t& brightest, uint32_t& darkest) const
    {
        // The scan covers x from left + 11 to left + 20 and y from top + 6 to top + 21, a 10 x 16
        // box. On a 32 x 28 button that is (32 - 10) / 2 = 11 and (28 - 16) / 2 = 6.
        const tUIRect rect = Screen(button);
        // The start values are opaque black as the brightest and white as the darkest, so the
        // first pixel of the box replaces both.
        brightest = 0x000000FF;
        darkest = 0xFFFFFFFF;
        for (long y = rect.fTop + 6; y < rect.fTop + 22; ++y)
            for (long x = rect.fLeft + 11; x < rect.fLeft + 21; ++x)
            {
                const uint32_t pixel = frame.At(int(x), int(y));
                if (Brightness(pixel) > Brightness(brightest))
                    brightest = pixel;
                if (Brightness(pixel) < Brightness(darkest))
                    darkest = pixel;
            }
    }

    std::vector<std::pair<tString*, tString>> fDefaultPictures;
    tTestHome fHome;
    tEventManager fEvents;
    double fNow = 1.0;
    std::vector<std::unique_ptr<tTitleData>> fTitles;
    std::unique_ptr<tTestDisplay> fDisplay;
};

} // namespace

TEST_F(tTitleBrowserPixels, TheTilesTheirPagesAndTheBreadcrumbTrailAreDrawn)
{
    if (IsSkipped())
        return;
    ASSERT_NE(fDisplay->mGetPageButtonContainer(), nullptr);
    // Page 1 is visible and current, pages 2 to 4 are visible, and page 5 is hidden.
    EXPECT_EQ(fDisplay->mPageButtons().substr(0, 5), "V*VVh");

    // Page 1 current, the mouse on page 3, page 2 plain: each draws its
    // digit from its own row of the strip.
    const tUIRect third = Screen(mPageButton(2));
    // (16, 14) lies inside the third 32 x 28 button.
    const tPixelImage& pages = mDraw(third.fLeft + 16, third.fTop + 14, "pages");
    ASSERT_TRUE(mPageButton(2)->mIsHilited());
    uint32_t brightest = 0, darkest = 0;
    mDigitExtremes(pages, mPageButton(1), brightest, darkest);
    EXPECT_TRUE(Near(brightest, {0xAE, 0xB8, 0xC6}, 24)) << "normal " << Text(brightest);
    mDigitExtremes(pages, mPageButton(2), brightest, darkest);
    EXPECT_GE(Brightness(brightest), 235) << "under the mouse " << Text(brightest);
    mDigitExtremes(pages, mPageButton(0), brightest, darkest);
    EXPECT_TRUE(Near(darkest, {0x0B, 0x0E, 0x13}, 30)) << "current " << Text(darkest);
    // The current page's face is the accent.
    const tUIRect first = Screen(mPageButton(0));
    // x = 4 lies left of the digit's box, which starts at 11, so this samples the face and not the
    // digit.
    const tRGB face = Channels(pages.At(int(first.fLeft + 4), int(first.fTop + 14)));
    EXPECT_GT(face.b, 180) << Text(pages.At(int(first.fLeft + 4), int(first.fTop + 14)));

    // Three links followed, each narrowing the last.
    for (const char* link : {"Ann Lee", "Drama", "Bo Kay"})
    {
        tButton button;
        button.mSetLabel(T(link));
        fDisplay->mAttachButtonLinkEventHandler(&button);
        tUINotifyEventArgs args(&button, eKeyModifiers(0));
        button.mOnClick(&args);
    }
    EXPECT_EQ(fDisplay->mGetTunnelHistory()->mGetControlCount(), 4u);
    EXPECT_EQ(fDisplay->mShownTiles().size(), 9u);
    // With the mouse in the far corner, no control is under it while the trail is drawn.
    const tPixelImage& trail = mDraw(kWidth - 4, kHeight - 4, "tiles");
    for (unsigned long i = 1; i < 4; ++i)
    {
        tUIControl* crumb = fDisplay->mGetTunnelHistory()->mGetControlAt(i);
        EXPECT_EQ(crumb->mGetVisibility(), kVisibilityVisible);
        // Some text brighter than the trail's background in each breadcrumb.
        const tUIRect rect = Screen(crumb);
        int brightestText = 0;
        // The scan is inset 2 px at the top and bottom and 4 px at the sides, so it reads the
        // inside of each crumb rather than its edges.
        for (long y = rect.fTop + 2; y < rect.fTop + rect.fHeight - 2; ++y)
            for (long x = rect.fLeft + 4; x < rect.fLeft + rect.fWidth - 4; ++x)
                brightestText = std::max(brightestText, Brightness(trail.At(int(x), int(y))));
        EXPECT_GT(brightestText, 150) << i;
    }
}

TEST_F(tTitleBrowserPixels, TheListViewShowsTheRowsBesideTheInformationBox)
{
    if (IsSkipped())
        return;
    auto* views = dynamic_cast<tDropDownList*>(
        fDisplay->mGetMainControl()->mFindControlByName("ViewModeDropDown"));
    ASSERT_NE(views, nullptr);
    // Item 1 of the view drop-down switches to the list, which holds all 23 titles in row order.
    views->mSelectItem(1L);
    tColumnListBox* list = fDisplay->mGetColumnListBox();
    ASSERT_EQ(list->mGetRowCount(), 23u);
    // Row 2 is Harbour Lights issue 3.
    list->mSelectRow(list->mGetRowAt(2L), true);
    const tPixelImage& frame = mDraw(kWidth - 4, kHeight - 4, "list");

    // The box at the right edge with its panel colour, the cover in it, and
    // the list beside it.
    tUIControl* box = fDisplay->mGetListViewInfoBox();
    const tUIRect boxRect = Screen(box);
    EXPECT_EQ(boxRect.fLeft + boxRect.fWidth, long(kWidth));
    // The panel colour is read near the box's bottom-left corner, inside it.
    const uint32_t panel =
        frame.At(int(boxRect.fLeft + 10), int(boxRect.fTop + boxRect.fHeight - 6));
    EXPECT_TRUE(Near(panel, {0x16, 0x1B, 0x22}, 6)) << Text(panel);
    const tUIRect cover = Screen(fDisplay->mGetMainControl()->mFindControlByName("Cover"));
    // The cover's centre must differ from the panel colour, so something has been drawn in it.
    EXPECT_FALSE(
        Near(frame.At(int(cover.fLeft + cover.fWidth / 2), int(cover.fTop + cover.fHeight / 2)),
             {0x16, 0x1B, 0x22}, 6));
    const tUIRect scroll =
        Screen(fDisplay->mGetMainControl()->mFindControlByName("ListViewScrollBox"));
    // The list's scroll box ends at or before the left edge of the box, so the two do not overlap.
    EXPECT_LE(scroll.fLeft + scroll.fWidth, boxRect.fLeft);
    // The selected row in the selection colour.
    const tUIRect row = Screen(list->mGetRowAt(2L));
    // The sample is taken 2 px in from the row's left, at its vertical middle.
    const uint32_t selected = frame.At(int(row.fLeft + 2), int(row.fTop + row.fHeight / 2));
    EXPECT_TRUE(Near(selected, {0x25, 0x38, 0x5E}, 12)) << Text(selected);
}
