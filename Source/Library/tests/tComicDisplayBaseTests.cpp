// The title browser on the recording renderer: building from the layouts,
// pages and tiles, the rating filter, sorting, the list view's layout and the
// search field's width, keys, column-header history, tab and view switches,
// and layouts that lack files or controls.

#include "tTitleBrowserTestSupport.h"

#include "Source/Library/tPageNumberButton.h"
#include "Source/Spine/tColumnListBoxScrollableContainer.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tRadioButton.h"
#include "UserInterface/Controls/tScrollBar.h"

#include <string>
#include <vector>

using namespace TitleBrowserTest;

namespace
{

class tComicDisplayBaseTest : public tTitleBrowserTest
{
};

} // namespace

// Builds with a 120 by 180 cover image and checks that every named part of the test layout is
// found, wired and set to its default state.
TEST_F(tComicDisplayBaseTest, TheTestLayoutGivesEveryPartItsControl)
{
    // The image size is registered before the build, so both the cover control and the default
    // cover are sized from it when the layout loads.
    mSetImageSize("res://cover.png", 120, 180);
    mBuild();
    tTestDisplay& display = *fDisplay;
    ASSERT_NE(display.mGetMainControl(), nullptr);
    EXPECT_EQ(display.mGetMainControl()->mGetParent(), fCenter);
    ASSERT_EQ(display.fTabButtons.size(), 3u);
    EXPECT_EQ(U(display.fTabButtons[2]->mGetName()), "SubscriptionAndWishListButton");

    // Ten buttons of 40 + 10 fit from the container's left of 100 to its width
    // of 600; numbered from 1, tagged from 0, the first one current.
    ASSERT_NE(display.mGetPageButtonContainer(), nullptr);
    // Every button in the row is visible before any titles are given, and the marker follows the
    // first one, which is the current page.
    EXPECT_EQ(display.mPageButtons(), "V*VVVVVVVVV");
    auto* tenth =
        dynamic_cast<tPageNumberButton*>(display.mGetPageButtonContainer()->mGetControlAt(9));
    ASSERT_NE(tenth, nullptr);
    EXPECT_EQ(tenth->mGetPageNumber(), 10);
    EXPECT_EQ(tenth->mGetTag(), 9);

    EXPECT_EQ(display.mGetViewMode(), tComicDisplayBase::kViewModeTiles);
    EXPECT_EQ(display.mGetDisplayByMode(), tComicDisplayBase::kDisplayByTitleOrder);
    EXPECT_NE(display.mGetTileContainer(), nullptr);
    EXPECT_EQ(display.mGetTileContainer()->mGetControlCount(), 10u);
    ASSERT_NE(display.mGetColumnListBox(), nullptr);
    // Each of the five column header buttons carries its own column index as its tag, and header
    // clicks are told apart by that tag.
    for (unsigned long column = 0; column < 5; ++column)
        EXPECT_EQ(display.mGetColumnListBox()->mGetColumnButtonAt(column)->mGetTag(), long(column));
    auto* scroll = mFind<tColumnListBoxScrollableContainer>("ListViewScrollBox");
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->mGetVerticalScrollBar(), nullptr);
    // With the test sizes, the list scroll box pages by 180 and steps by 18, a tenth of a page.
    EXPECT_EQ(scroll->mGetVerticalScrollBar()->mGetLargeChange(), 180);
    EXPECT_EQ(scroll->mGetVerticalScrollBar()->mGetSmallChange(), 18);
    EXPECT_NE(display.mGetListViewInfoBox(), nullptr);
    EXPECT_NE(display.mGetSearchField(), nullptr);
    EXPECT_NE(display.mGetSearchTextEntry(), nullptr);
    EXPECT_NE(display.mGetTunnelHistory(), nullptr);
    // The information tab starts with tag 1, which is the state in which the box is attached
    // beside the list.
    EXPECT_EQ(mFind<tButtonBase>("ListViewInfoTab")->mGetTag(), 1);
    EXPECT_TRUE(mFind<tRadioButton>("SortBy0")->mIsChecked());
    EXPECT_TRUE(mFind<tRadioButton>("DisplayByAlpha")->mIsChecked());

    // The cover is sized to its image, which is also the default cover.
    auto* cover = mFind<tImageControl>("Cover");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->mGetActualWidth(true), 120);
    EXPECT_EQ(cover->mGetActualHeight(true), 180);
    ASSERT_NE(display.mGetDefaultCover(), nullptr);
    EXPECT_EQ(display.mGetDefaultCover()->mGetWidth(), 120u);
}

// Ten tiles make a page. The count of titles sets the page count, how many page buttons stay
// visible, and which tiles the last page shows.
TEST_F(tComicDisplayBaseTest, PagesAndTilesFollowTheCountOfTitles)
{
    const struct
    {
        int fTitles;
        unsigned long fMaxPages;
        // One V for each page, then h for each remaining hidden button; with 0 titles there is
        // still one page but no button is visible.
        std::string fButtons; // after the count is given to the buttons
        long fLastPage;       // clicked
        std::vector<std::string> fLastTiles;
    } cases[] = {
        {0, 1, "h*hhhhhhhhh", 0, {}},
        {1, 1, "V*hhhhhhhhh", 0, {"T00"}},
        {10,
         1,
         "V*hhhhhhhhh",
         0,
         {"T00", "T01", "T02", "T03", "T04", "T05", "T06", "T07", "T08", "T09"}},
        {11, 2, "V*Vhhhhhhhh", 1, {"T10"}},
        // The third page shows tiles 0 to 2 and hides tiles 3 to 9.
        {23, 3, "V*VVhhhhhhh", 2, {"T20", "T21", "T22"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fTitles);
        mBuild();
        mFillNumbered(c.fTitles);
        // Switching away and back makes the display refresh from the filled lists; a switch to the
        // tab that is already current refreshes nothing.
        fDisplay->mSwitchToNewTab(1);
        fDisplay->mSwitchToNewTab(0);
        EXPECT_EQ(fDisplay->mGetTotalTitlesWithValidRating(), (unsigned long)c.fTitles);
        EXPECT_EQ(fDisplay->mGetMaxPages(), c.fMaxPages);
        EXPECT_EQ(fDisplay->mPageButtons(), c.fButtons);
        // Clicking a page button by its index makes that index the current page. Index 0 is
        // clicked in the cases with at most one page.
        mClick(fDisplay->mGetPageButtonContainer()->mGetControlAt((unsigned long)c.fLastPage));
        EXPECT_EQ(fDisplay->mGetCurrentPage(), c.fLastPage);
        EXPECT_EQ(fDisplay->mShownTiles(), c.fLastTiles);
        // Each case builds a new display, so the old one is detached from the UI before it is
        // released.
        fDisplay->mOnDetachFromUI();
        fDisplay.reset();
    }
}

// Page 5 is beyond the three pages of 23 titles: no tile is shown, the three page buttons stay
// visible, and the marker sits where the current page falls, past them.
TEST_F(tComicDisplayBaseTest, APageBeyondTheLastShowsNoTilesAndNoButtonAsCurrent)
{
    mBuild();
    mFillNumbered(23);
    // The page is set directly, bypassing the buttons. The refresh must then run by hand so the
    // tiles follow.
    fDisplay->mSetCurrentPage(5);
    fDisplay->mUpdateTitleInformation();
    EXPECT_TRUE(fDisplay->mShownTiles().empty());
    fDisplay->mUpdatePageButtons(fDisplay->mGetTotalTitlesWithValidRating());
    EXPECT_EQ(fDisplay->mPageButtons(), "VVVhhh*hhhh");
}

// Each known rating code maps to one bit of the 5-bit filter mask. "C-17" shares the AO bit, an
// empty rating passes under any mask, and any other text fails even under 0xFF.
TEST_F(tComicDisplayBaseTest, TheRatingFilterPassesEachCodeByItsBitAndNoOtherText)
{
    mBuild();
    const struct
    {
        const char* fRating;
        uint8_t fBit; // 0: passes with every mask
    } codes[] = {
        {"E", tComicDisplayBase::kRatingE},
        {"C-7", tComicDisplayBase::kRatingC7},
        {"C-13", tComicDisplayBase::kRatingC13},
        {"MA", tComicDisplayBase::kRatingMA},
        {"AO", tComicDisplayBase::kRatingAO},
        {"C-17", tComicDisplayBase::kRatingAO},
        {"", 0},
    };
    for (const auto& code : codes)
        for (uint8_t bit = 1; bit != 0 && bit <= 16; bit = uint8_t(bit << 1))
        {
            fDisplay->fRatingFilter = bit;
            // With a single bit set, a code passes only when it is that bit or the empty rating;
            // for example "MA" passes only with kRatingMA.
            EXPECT_EQ(fDisplay->mIsRatingValid(T(code.fRating)), code.fBit == 0 || code.fBit == bit)
                << code.fRating << " " << int(bit);
            // The inverse mask holds every bit but the one tested, so a code fails only when its
            // own bit is the missing one.
            fDisplay->fRatingFilter = uint8_t(0xFF & ~bit);
            EXPECT_EQ(fDisplay->mIsRatingValid(T(code.fRating)), code.fBit != bit)
                << code.fRating << " without " << int(bit);
        }
    fDisplay->fRatingFilter = 0xFF;
    // Matching is exact: lower case, a trailing space and unknown codes such as "PG" all fail.
    for (const char* other : {"PG", "e", "c-7", "E ", "X"})
        EXPECT_FALSE(fDisplay->mIsRatingValid(T(other))) << other;

    // Titles rated "PG" or "e" are never shown, counted or listed; an empty
    // rating always is.
    mFill({{{"Comic_Title", "A"}, {"Rating", "E"}},
           {{"Comic_Title", "B"}, {"Rating", "PG"}},
           {{"Comic_Title", "C"}, {"Rating", ""}},
           {{"Comic_Title", "D"}, {"Rating", "e"}},
           {{"Comic_Title", "E"}, {"Rating", "MA"}}});
    fDisplay->mUpdateTitleInformation();
    // B ("PG") and D ("e") fail the full mask, leaving A, C and E for the count, the tiles and,
    // after the switch, the list rows.
    EXPECT_EQ(fDisplay->mGetTotalTitlesWithValidRating(), 3u);
    EXPECT_EQ(fDisplay->mShownTiles(), (std::vector<std::string>{"A", "C", "E"}));
    mFind<tDropDownList>("ViewModeDropDown")->mSelectItem(1L);
    EXPECT_EQ(fDisplay->mGetViewMode(), tComicDisplayBase::kViewModeList);
    EXPECT_EQ(fDisplay->mRows(), (std::vector<std::string>{"A", "C", "E"}));
}

// The sort-by field orders the titles and the display-by order breaks ties. In this data SortBy1
// to SortBy4 group by publisher, artist, writer and genre.
TEST_F(tComicDisplayBaseTest, TitlesSortByTheSortByFieldWithTiesInDisplayByOrder)
{
    mBuild();
    // Alpha and Gamma share a publisher, Beta and The Delta another; three
    // share an artist, pairs share a writer, all share the genre.
    mFill({{{"Comic_Title", "Beta"},
            {"RELEASE_DATE", "2009-03-01"},
            {"PUBLISHER", "P2"},
            {"ARTIST", "X"},
            {"WRITER", "W1"},
            {"GENRE", "|G|"}},
           {{"Comic_Title", "Alpha"},
            {"RELEASE_DATE", "2009-05-01"},
            {"PUBLISHER", "P1"},
            {"ARTIST", "X"},
            {"WRITER", "W2"},
            {"GENRE", "|G|"}},
           {{"Comic_Title", "Gamma"},
            {"RELEASE_DATE", "2009-01-01"},
            {"PUBLISHER", "P1"},
            {"ARTIST", "Y"},
            {"WRITER", "W1"},
            {"GENRE", "|G|"}},
           {{"Comic_Title", "The Delta"},
            {"RELEASE_DATE", "2009-02-01"},
            {"PUBLISHER", "P2"},
            {"ARTIST", "X"},
            {"WRITER", "W2"},
            {"GENRE", "|G|"}}});
    // In the title order "The Delta" falls between Beta and Gamma, so its leading article is not
    // part of the key.
    const std::vector<std::string> byTitle = {"Alpha", "Beta", "The Delta", "Gamma"};
    // Dates ascending: Gamma 01, The Delta 02, Beta 03, Alpha 05.
    const std::vector<std::string> byDate = {"Gamma", "The Delta", "Beta", "Alpha"};
    const struct
    {
        const char* fDisplayBy;
        const char* fSortBy;
        std::vector<std::string> fOrder;
    } cases[] = {
        // Without a sort-by field the display-by order stands.
        {"DisplayByAlpha", "SortBy0", byTitle},
        {"DisplayByReleaseDate", "SortBy0", byDate},
        {"DisplayByAlpha", "SortBy1", {"Alpha", "Gamma", "Beta", "The Delta"}},
        {"DisplayByReleaseDate", "SortBy1", {"Gamma", "Alpha", "The Delta", "Beta"}},
        {"DisplayByAlpha", "SortBy2", {"Alpha", "Beta", "The Delta", "Gamma"}},
        {"DisplayByReleaseDate", "SortBy2", {"The Delta", "Beta", "Alpha", "Gamma"}},
        {"DisplayByAlpha", "SortBy3", {"Beta", "Gamma", "Alpha", "The Delta"}},
        {"DisplayByReleaseDate", "SortBy3", {"Gamma", "Beta", "The Delta", "Alpha"}},
        // Equal keys everywhere: the display-by order stands.
        {"DisplayByAlpha", "SortBy4", byTitle},
        {"DisplayByReleaseDate", "SortBy4", byDate},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.fDisplayBy) + " " + c.fSortBy);
        // The sort-by field is clicked first so that the display-by click, which sorts, sees it.
        // The explicit sort then checks the stored list of tab 0.
        mClick(c.fSortBy);
        mClick(c.fDisplayBy);
        fDisplay->mSortTitles();
        EXPECT_EQ(NamesOf(fDisplay->fTitleLists[0]), c.fOrder);
    }
    // The display-by click sorts and shows on its own.
    mClick("SortBy0");
    mClick("DisplayByAlpha");
    EXPECT_EQ(fDisplay->mGetDisplayByMode(), kSortComicTitle);
    EXPECT_EQ(fDisplay->mShownTiles(), byTitle);
}

// The field's width is the row width less 170, kept between 100 and 250. Row widths of 220, 350
// and 570 give 50, 180 and 400, which become 100, 180 and 250.
TEST_F(tComicDisplayBaseTest, TheSearchFieldTakesItsRoomWithinOneHundredAndTwoHundredFifty)
{
    // The row's width less the field's left (its margin, 10), its margins (20),
    // the search button with its margins (40) and the display-by stack (100).
    const struct
    {
        long fRowWidth;
        long fWidth;
    } cases[] = {{220, 100}, {350, 180}, {570, 250}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fRowWidth);
        // The row width is a test size, so it must be set before each build for the layout to use
        // it.
        fSizes.fSearchRowWidth = c.fRowWidth;
        mBuild();
        EXPECT_EQ(fDisplay->mGetSearchField()->mGetActualWidth(true), c.fWidth);
        fDisplay->mOnDetachFromUI();
        fDisplay.reset();
    }
}

// The information tab toggles the box beside the list. When detached the box moves to the
// container's right edge and the list may widen up to 980.
TEST_F(tComicDisplayBaseTest, TheInformationTabShowsAndHidesTheBoxBesideTheList)
{
    mBuild();
    mFillNumbered(3);
    auto* scroll = mFind<tUIControl>("ListViewScrollBox");
    tUIControl* box = fDisplay->mGetListViewInfoBox();
    // Attached: the container's 1000 less the box's 300 and the list's left.
    EXPECT_EQ(scroll->mGetActualWidth(true), 690);
    mFind<tDropDownList>("ViewModeDropDown")->mSelectItem(1L);
    // A frame is run so the pending layout is applied before positions are read.
    mFrame();
    EXPECT_EQ(fDisplay->fListLayouts, 1);
    EXPECT_EQ(box->mGetActualLeft(true), 700);
    // The five columns' 800 are more than the room beside the box.
    EXPECT_EQ(scroll->mGetActualWidth(true), 700);

    auto* tab = mFind<tButtonBase>("ListViewInfoTab");
    mClick(tab);
    mFrame();
    // Each click flips the tab's tag between 1 (attached) and 0 (detached), and the box's left
    // follows: 700 or 1000.
    EXPECT_EQ(tab->mGetTag(), 0);
    EXPECT_EQ(box->mGetActualLeft(true), 1000);
    long width = 0, height = 0;
    dynamic_cast<tColumnListBoxScrollableContainer*>(scroll)->mGetContentSize(width, height);
    EXPECT_GE(width, 800);
    // Detached, the scroll box is as wide as its content, but never wider than 980.
    EXPECT_EQ(scroll->mGetActualWidth(true), std::min(980L, width + 0));

    mClick(tab);
    mFrame();
    EXPECT_EQ(tab->mGetTag(), 1);
    EXPECT_EQ(box->mGetActualLeft(true), 700);
    EXPECT_EQ(scroll->mGetActualWidth(true), 700);
}

// The arrow keys move the list selection one row within 0 and the last row. Only arrow keys sent
// by the column list box act.
TEST_F(tComicDisplayBaseTest, UpAndDownMoveTheSelectionWithinTheRows)
{
    mBuild();
    mFillNumbered(3);
    mFind<tDropDownList>("ViewModeDropDown")->mSelectItem(1L);
    tColumnListBox* list = fDisplay->mGetColumnListBox();
    ASSERT_EQ(list->mGetRowCount(), 3u);

    // No selected row: nothing.
    mKey(list, kEngineKeyArrowDown);
    EXPECT_EQ(list->mGetIndexOfSelectedRow(), -1);
    const struct
    {
        long fFrom;
        uint32_t fKey;
        long fTo;
    } cases[] = {
        {0, kEngineKeyArrowUp, 0},   {0, kEngineKeyArrowDown, 1}, {1, kEngineKeyArrowUp, 0},
        {2, kEngineKeyArrowDown, 2}, {1, kEngineKeyArrowDown, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.fFrom) + " " + std::to_string(c.fKey));
        list->mSelectRow(list->mGetRowAt(c.fFrom), true);
        fDisplay->fSkinCalls.clear();
        mKey(list, c.fKey);
        EXPECT_EQ(list->mGetIndexOfSelectedRow(), c.fTo);
        // The selection's skins follow a change, and are put again on row 0.
        if (c.fTo == c.fFrom && c.fTo != 0)
        {
            EXPECT_TRUE(fDisplay->fSkinCalls.empty());
            continue;
        }
        ASSERT_FALSE(fDisplay->fSkinCalls.empty());
        EXPECT_EQ(fDisplay->fSkinCalls.back().second, tComicDisplayBase::kLabelCellSelectedSkin);
        // The information box gets the title of the row the selection ended on, for example "T01"
        // after down from 0.
        EXPECT_EQ(NameOf(fDisplay->fBoxCalls.back().second), "T0" + std::to_string(c.fTo));
    }
    // Other keys and other senders: nothing.
    list->mSelectRow(list->mGetRowAt(1L), true);
    // Return and an arrow sent by the tile container both leave row 1 selected.
    mKey(list, kEngineKeyReturn);
    mKey(fDisplay->mGetTileContainer(), kEngineKeyArrowDown);
    EXPECT_EQ(list->mGetIndexOfSelectedRow(), 1);
}

// gSortIndexes is a static history of header clicks: a repeat of the last column is dropped, it
// never holds more than three, and the oldest falls off.
TEST_F(tComicDisplayBaseTest, ColumnHeaderClicksKeepTheLastThreeDistinctInARow)
{
    mBuild();
    tColumnListBox* list = fDisplay->mGetColumnListBox();
    mClick(list->mGetColumnButtonAt(1));
    mClick(list->mGetColumnButtonAt(1));
    EXPECT_EQ(tComicDisplayBase::gSortIndexes, (std::vector<int32_t>{1}));
    for (unsigned long column : {2ul, 3ul, 4ul})
        mClick(list->mGetColumnButtonAt(column));
    EXPECT_EQ(tComicDisplayBase::gSortIndexes, (std::vector<int32_t>{2, 3, 4}));
    mClick(list->mGetColumnButtonAt(2));
    // Clicking column 2 again when it is not last moves it to the end: {2, 3, 4} becomes {3, 4,
    // 2}.
    EXPECT_EQ(tComicDisplayBase::gSortIndexes, (std::vector<int32_t>{3, 4, 2}));
}

TEST_F(tComicDisplayBaseTest, ASwitchToAnotherTabRefreshesAndMarksItsButton)
{
    mBuild();
    // The second argument fills the title list of that tab; tab 0 is given its titles unsorted.
    mFill({{{"Comic_Title", "Zero B"}}, {{"Comic_Title", "Zero A"}}}, 0);
    mFill({{{"Comic_Title", "One"}}}, 1);
    fDisplay->mSwitchToNewTab(0);
    // Already current without a search: no refresh.
    EXPECT_TRUE(fDisplay->fBoxCalls.empty());
    // With no refresh, tab 0 still holds the fill order and has not been sorted.
    EXPECT_EQ(NamesOf(fDisplay->fTitleLists[0]), (std::vector<std::string>{"Zero B", "Zero A"}));

    mClick(fDisplay->fTabButtons[1]);
    EXPECT_EQ(fDisplay->mGetCurrentTab(), 1);
    EXPECT_EQ(fDisplay->mShownTiles(), (std::vector<std::string>{"One"}));
    EXPECT_EQ(fDisplay->mPageButtons(), "V*hhhhhhhhh");
    // The current tab's button is forced to cell column 0 and row 1; every other button gets
    // column -1 and row 0.
    const long chosen[3][2] = {{-1, 0}, {0, 1}, {-1, 0}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(fDisplay->fTabButtons[i]->mGetForcedCellColumn(), chosen[i][0]) << i;
        EXPECT_EQ(fDisplay->fTabButtons[i]->mGetForcedCellRow(), chosen[i][1]) << i;
    }
    mClick(fDisplay->fTabButtons[0]);
    // Returning to tab 0 refreshes it, so its titles now appear sorted by title.
    EXPECT_EQ(fDisplay->mShownTiles(), (std::vector<std::string>{"Zero A", "Zero B"}));
    EXPECT_EQ(fDisplay->fTabButtons[0]->mGetForcedCellColumn(), 0);
    EXPECT_EQ(fDisplay->fTabButtons[1]->mGetForcedCellColumn(), -1);
    // A tab beyond the lists is ignored.
    fDisplay->mSwitchToNewTab(3);
    EXPECT_EQ(fDisplay->mGetCurrentTab(), 0);
}

// A search resets the page to 0 and shows only matches. A switch to the current tab ends the
// search, clears the text and brings back the page in use before it.
TEST_F(tComicDisplayBaseTest, ASwitchToTheCurrentTabDuringASearchEndsItAndRestoresThePage)
{
    mBuild();
    mFillNumbered(23);
    fDisplay->mSetCurrentPage(2);
    // The search matches "t05" against "T05" regardless of case, and its single match fills one
    // page.
    mSearch("t05");
    ASSERT_TRUE(fDisplay->mIsSearchActive());
    EXPECT_EQ(fDisplay->mGetCurrentPage(), 0);
    EXPECT_EQ(fDisplay->mShownTiles(), (std::vector<std::string>{"T05"}));
    EXPECT_EQ(fDisplay->mPageButtons(), "V*hhhhhhhhh");

    fDisplay->mSwitchToNewTab(0);
    EXPECT_FALSE(fDisplay->mIsSearchActive());
    // Page 2, set before the search, is restored and its three tiles are shown again.
    EXPECT_EQ(fDisplay->mGetCurrentPage(), 2);
    EXPECT_EQ(U(fDisplay->mGetSearchTextEntry()->mGetTextAsString()), "");
    EXPECT_EQ(fDisplay->mShownTiles(), (std::vector<std::string>{"T20", "T21", "T22"}));
    EXPECT_EQ(fDisplay->mPageButtons(), "VVV*hhhhhhh");
}

// Item 1 of the drop-down shows the list and hides the tiles and page buttons, and item 0 goes
// back. Item 2 changes nothing, not even the list layout count.
TEST_F(tComicDisplayBaseTest, TheViewDropDownSwitchesBetweenTilesAndTheListOnly)
{
    mBuild();
    mFillNumbered(3);
    auto* views = mFind<tDropDownList>("ViewModeDropDown");
    tUIControl* listView = mFind<tUIControl>("ListViewContainer");
    const int tileLayouts = fDisplay->fTileLayouts;

    views->mSelectItem(1L);
    EXPECT_EQ(fDisplay->mGetViewMode(), tComicDisplayBase::kViewModeList);
    EXPECT_EQ(fDisplay->fListLayouts, 1);
    EXPECT_EQ(listView->mGetVisibility(), kVisibilityVisible);
    EXPECT_EQ(fDisplay->mGetTileContainer()->mGetVisibility(), kVisibilityCollapsed);
    EXPECT_EQ(fDisplay->mGetPageButtonContainer()->mGetVisibility(), kVisibilityCollapsed);
    EXPECT_EQ(fDisplay->mRows(), (std::vector<std::string>{"T00", "T01", "T02"}));
    // The information box shows the placeholder title.
    EXPECT_EQ(fDisplay->fBoxCalls.back(),
              std::make_pair(fDisplay->mGetListViewInfoBox(), fDisplay->mGetPlaceholderTitle()));

    views->mSelectItem(2L);
    EXPECT_EQ(fDisplay->mGetViewMode(), tComicDisplayBase::kViewModeList);
    // Staying in list mode does not lay the list out again, so the count stays at 1.
    EXPECT_EQ(fDisplay->fListLayouts, 1);

    views->mSelectItem(0L);
    EXPECT_EQ(fDisplay->mGetViewMode(), tComicDisplayBase::kViewModeTiles);
    // Returning to tiles lays the tiles out once more.
    EXPECT_EQ(fDisplay->fTileLayouts, tileLayouts + 1);
    EXPECT_EQ(listView->mGetVisibility(), kVisibilityCollapsed);
    EXPECT_EQ(fDisplay->mGetTileContainer()->mGetVisibility(), kVisibilityVisible);
    EXPECT_EQ(fDisplay->mShownTiles(), (std::vector<std::string>{"T00", "T01", "T02"}));
}

// Selecting a row puts the not-selected skin, then the selected skin, and shows the row's title in
// the information box.
TEST_F(tComicDisplayBaseTest, SelectingARowShowsItsTitleAndSkinsTheSelection)
{
    mBuild();
    mFillNumbered(3);
    mFind<tDropDownList>("ViewModeDropDown")->mSelectItem(1L);
    tColumnListBox* list = fDisplay->mGetColumnListBox();
    fDisplay->fSkinCalls.clear();
    list->mSelectRow(list->mGetRowAt(2L), true);
    ASSERT_GE(fDisplay->fSkinCalls.size(), 2u);
    // The first call carries 0 with the not-selected skin and the second carries 1 with the
    // selected skin.
    EXPECT_EQ(
        fDisplay->fSkinCalls[0],
        std::make_pair(std::size_t(0), std::string(tComicDisplayBase::kLabelCellNotSelectedSkin)));
    EXPECT_EQ(
        fDisplay->fSkinCalls[1],
        std::make_pair(std::size_t(1), std::string(tComicDisplayBase::kLabelCellSelectedSkin)));
    EXPECT_EQ(fDisplay->fBoxCalls.back().first, fDisplay->mGetListViewInfoBox());
    EXPECT_EQ(NameOf(fDisplay->fBoxCalls.back().second), "T02");
    EXPECT_EQ(U(list->mGetRowAt(2L)->mGetCellAt(0)->mGetSkin()),
              tComicDisplayBase::kLabelCellSelectedSkin);
    // Selecting another row puts the not-selected skin back on the first cell of the row left
    // behind.
    list->mSelectRow(list->mGetRowAt(0L), true);
    EXPECT_EQ(U(list->mGetRowAt(2L)->mGetCellAt(0)->mGetSkin()),
              tComicDisplayBase::kLabelCellNotSelectedSkin);
}

// With a null main layout nothing is added to the center, and every handler and update must return
// without a control to work on.
TEST_F(tComicDisplayBaseTest, WithoutTheMainLayoutTheScreenHasNoControlsAndStaysUsable)
{
    mBuild(nullptr, "");
    mFillNumbered(3);
    EXPECT_EQ(fDisplay->mGetMainControl(), nullptr);
    EXPECT_EQ(fCenter->mGetControlCount(), 0u);
    fDisplay->mSwitchToNewTab(1);
    fDisplay->mSwitchToNewTab(0);
    fDisplay->mUpdateTitleInformation();
    fDisplay->mUpdatePageButtons(3);
    fDisplay->mUpdateListViewLayout();
    // Handlers are called with null sender and arguments, as no control exists to send them.
    fDisplay->mHandleSwitchViewMode(nullptr, nullptr);
    fDisplay->mHandleSizeChangedEvent(nullptr, nullptr);
    fDisplay->mHandleSelectedTitleChange(nullptr, nullptr);
    fDisplay->mHandleSearchTermChange(nullptr, nullptr);
    fDisplay->mHandleGoSearchButton(nullptr, nullptr);
    fDisplay->mAddToTunnelHistory(T("a"));
    fDisplay->mFollowButtonLink(T("t01"));
    fDisplay->mSetButtonLinkVisibility();
    fDisplay->mFinishAttachingToUI();
    EXPECT_EQ(fDisplay->mGetTitleDataAtTileIndex(0), nullptr);
    EXPECT_EQ(fDisplay->mGetUIControlGivenKVDBookID(T("1")), nullptr);
    // The search needs no control.
    EXPECT_EQ(NamesOf(fDisplay->mGetSearchResults()), std::vector<std::string>{"T01"});
}

// Without the page button layout the container is null and its named row stays empty, yet paging
// by mSetCurrentPage still limits the tiles to ten a page.
TEST_F(tComicDisplayBaseTest, WithoutThePageButtonLayoutTheScreenHasNoPageButtons)
{
    mBuild("", nullptr);
    mFillNumbered(23);
    EXPECT_EQ(fDisplay->mGetPageButtonContainer(), nullptr);
    EXPECT_EQ(mFind<tUIControl>("TitlePageButtons")->mGetControlCount(), 0u);
    fDisplay->mSwitchToNewTab(1);
    fDisplay->mSwitchToNewTab(0);
    EXPECT_EQ(fDisplay->mShownTiles().size(), 10u);
    fDisplay->mSetCurrentPage(2);
    fDisplay->mUpdateTitleInformation();
    EXPECT_EQ(fDisplay->mShownTiles(), (std::vector<std::string>{"T20", "T21", "T22"}));
}

// The layouts either omit the parts or give them other control types, and lookups of the wrong
// type come back null.
TEST_F(tComicDisplayBaseTest, ALayoutLackingControlsOrGivingThemOtherTypesIsUsable)
{
    const char* const layouts[] = {
        R"(<UserInterface><DirectLayout Name="DisplayBase_Stack"/></UserInterface>)",
        R"(<UserInterface><DirectLayout Name="DisplayBase_Stack">
             <Label Name="TabStack"/><Label Name="ViewModeDropDown"/>
             <Label Name="ListViewScrollBox"/><Label Name="TitlesColumnListBox"/>
             <Label Name="ListViewInfoTab"/><Label Name="SortBy0"/>
             <Label Name="SearchTerm"/><Label Name="DoShowOnly"/>
             <Label Name="TunnelHistory"/><Label Name="TitlePageButtons"/>
           </DirectLayout></UserInterface>)",
        // Page buttons that take no room would never fill their row.
        R"(<UserInterface><DirectLayout Name="DisplayBase_Stack">
             <StackLayout Name="TitlePageButtons" Width="100" Height="30"/>
             <DirectLayout Name="TunnelHistory" Width="0"/>
           </DirectLayout></UserInterface>)",
    };
    // Only the third layout has a page button template, and it is zero-sized so that a fill loop
    // must still stop.
    const char* const pageButtons[] = {
        "",
        "",
        R"(<UserInterface><PageNumberButton Name="TitlePageButton" Width="0" Height="0"/></UserInterface>)",
    };
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        mBuild(layouts[i], pageButtons[i]);
        mFillNumbered(12);
        EXPECT_NE(fDisplay->mGetMainControl(), nullptr);
        EXPECT_EQ(fDisplay->mGetColumnListBox(), nullptr);
        EXPECT_EQ(fDisplay->mGetSearchField(), nullptr);
        fDisplay->mSwitchToNewTab(1);
        fDisplay->mSwitchToNewTab(0);
        fDisplay->mHandleSwitchViewMode(nullptr, nullptr);
        fDisplay->mUpdateListViewLayout();
        fDisplay->mHandleGoSearchButton(nullptr, nullptr);
        fDisplay->mAddToTunnelHistory(T("a"));
        fDisplay->mFollowButtonLink(T("t01"));
        fDisplay->mHandleTunnelHistoryButton(nullptr, nullptr);
        fDisplay->mHandleButtonLink(nullptr, nullptr);
        fDisplay->mAttachButtonLinkEventHandler(nullptr);
        fDisplay->mAttachTabButtonEventHandler(nullptr);
        if (tUIControl* row = fDisplay->mGetPageButtonContainer())
        {
            // However small the buttons, the row never holds more than kMaxPageButtons.
            EXPECT_LE(row->mGetControlCount(), tComicDisplayBase::kMaxPageButtons);
        }
        fDisplay->mOnDetachFromUI();
        fDisplay.reset();
    }
}
