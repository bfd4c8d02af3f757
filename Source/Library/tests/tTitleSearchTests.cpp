// The title browser's search on the test's library database: hits standing
// for whole series, the columns each sort-by mode searches, terms matched as
// text, failures that leave the whole tab shown, suggestions while typing,
// stacks, and the breadcrumb trail of followed links.

#include "tTitleBrowserTestSupport.h"

#include "Source/Library/tComicBookLibrary.h"
#include "UserInterface/Controls/tDropDownList.h"

#include <string>
#include <vector>

using namespace TitleBrowserTest;

namespace
{

// Fixture that adds readers for the search field's suggestions, the search results, link buttons
// and breadcrumbs on top of the shared title-browser fixture; the tests read the display's state
// only through these and the base helpers.
class tTitleSearchTest : public tTitleBrowserTest
{
protected:
    // The search field's items, in order.
    std::vector<std::string> mSuggestions() const
    {
        // Items without a child control are recorded as "<no label>", so a missing label shows up
        // in the compared vector instead of being skipped.
        std::vector<std::string> items;
        tComboBox* field = fDisplay->mGetSearchField();
        for (unsigned long i = 0; i < field->mGetItemCount(); ++i)
            if (tUIControl* item = field->mGetItemAt(long(i)))
                items.push_back(item->mGetControlCount() > 0 ? LabelOf(item->mGetControlAt(0))
                                                             : "<no label>");
        return items;
    }

    // Names of the display's search results in the order the display holds them, one per issue, so
    // a series with two hits appears twice.
    std::vector<std::string> mResults() const { return NamesOf(fDisplay->mGetSearchResults()); }

    // "name #issue" of each result.
    std::vector<std::string> mIssues() const
    {
        std::vector<std::string> out;
        // Pairs each result's name with its issue number so tests can check which issues of a
        // series came back and in what order.
        for (const tTitleData* title : fDisplay->mGetSearchResults())
            out.push_back(NameOf(title) + " #" + U(title->mGetData(tTitleData::ISSUE_Num)));
        return out;
    }

    // A link button of the derived screens, with that label.
    tButton* mLink(const std::string& label)
    {
        // Attaching the display's link handler lets a click on this button start a link search
        // with the label as its term; fLinks owns the button so it stays alive until the fixture
        // is destroyed.
        auto* link = new tButton();
        link->mSetLabel(T(label));
        fDisplay->mAttachButtonLinkEventHandler(link);
        fLinks.emplace_back(link);
        return link;
    }

    tButton* mCrumb(unsigned long index) const
    {
        // Index 0 of the tunnel history is the root crumb and links start at 1; the cast yields
        // null if the control at that index is not a button.
        return dynamic_cast<tButton*>(fDisplay->mGetTunnelHistory()->mGetControlAt(index));
    }

    // Owns every button made by mLink, freeing them when the fixture is destroyed.
    std::vector<std::unique_ptr<tButton>> fLinks;
};

} // namespace

TEST_F(tTitleSearchTest, AHitOnOneIssueShowsTheWholeSeriesOfTheTabInTabOrder)
{
    mBuild();
    mFill({{{"Comic_Title", "Bats"}, {"ISSUE_Num", "2"}, {"WRITER", "Other"}},
           {{"Comic_Title", "Cats"}, {"ISSUE_Num", "1"}, {"WRITER", "Bob Batson"}},
           {{"Comic_Title", "Bats"}, {"ISSUE_Num", "1"}, {"WRITER", "Bob Batson|Ann Lee"}},
           {{"Comic_Title", "BATS"}, {"ISSUE_Num", "3"}, {"Rating", "PG"}},
           {{"Comic_Title", "Dogs"}, {"ISSUE_Num", "1"}}});
    // In the other tab a series of the same name.
    mFill({{{"Comic_Title", "Bats"}, {"ISSUE_Num", "9"}}}, 1);
    // "Ann" hits only the Bats #1 row through its writer list, yet both Bats issues of tab 0 come
    // back; the Bats #9 row in tab 1 and the Cats and Dogs rows do not.
    mSearch("Ann");
    // The stored term is lower-cased from what was typed.
    EXPECT_EQ(U(fDisplay->mGetSearchTerm()), "ann");
    EXPECT_EQ(mIssues(), (std::vector<std::string>{"Bats #2", "Bats #1"}));
    EXPECT_EQ(fDisplay->mShownTiles(), (std::vector<std::string>{"Bats", "Bats"}));
    // Hits in their order, each series once.
    mSearch("batson");
    // "batson" first hits the Cats row and then Bats #1, so Cats leads; Bats then expands to its
    // whole series in tab order, #2 before #1, and appears only once.
    EXPECT_EQ(mIssues(), (std::vector<std::string>{"Cats #1", "Bats #2", "Bats #1"}));
    EXPECT_EQ(fDisplay->mPageButtons(), "V*hhhhhhhhh");
}

TEST_F(tTitleSearchTest, ASearchWithoutHitsShowsTheWholeTab)
{
    mBuild();
    // 23 numbered titles plus "Rated" give 24 titles, enough for more than one page, so the
    // current and saved pages can be told apart.
    mFillNumbered(23);
    mFill({{{"Comic_Title", "Rated"}, {"Rating", "PG"}}});
    fDisplay->mSetCurrentPage(1);
    mSearch("nothing like it");
    EXPECT_FALSE(fDisplay->mIsSearchActive());
    // A search with no hits leaves search inactive, yet the page still goes to 0 and page 1 is
    // kept as the saved page.
    EXPECT_EQ(fDisplay->mGetCurrentPage(), 0);
    EXPECT_EQ(fDisplay->mGetSavedPage(), 1);
    EXPECT_EQ(fDisplay->mShownTiles().size(), 10u);
    EXPECT_EQ(fDisplay->mPageButtons(), "V*VVhhhhhhh");
    // An empty term runs the search with nothing.
    mSearch("t01");
    ASSERT_TRUE(fDisplay->mIsSearchActive());
    // Typing an empty term after a successful search ends it and brings the tab's first ten tiles
    // back.
    mType("");
    EXPECT_FALSE(fDisplay->mIsSearchActive());
    EXPECT_EQ(fDisplay->mShownTiles().size(), 10u);
}

TEST_F(tTitleSearchTest, EachSortByModeSearchesItsColumns)
{
    mBuild();
    mFill({{{"Comic_Title", "Moon"},
            {"PUBLISHER", "Acme"},
            {"WRITER", "Wanda"},
            {"ARTIST", "Arty"},
            {"GENRE", "|Horror|"},
            {"ASSOCIATION", "Guild"}},
           {{"Comic_Title", "Sun"},
            {"PUBLISHER", "Zeta"},
            {"WRITER", "Zed"},
            {"ARTIST", "Zoe"},
            {"GENRE", "|Drama|"}}});
    // Each case clicks a sort-by button and then searches; SortBy0 reaches title, publisher,
    // writer, artist, genre and association, while SortBy1 to SortBy4 reach only publisher,
    // artist, writer and genre respectively.
    const struct
    {
        const char* fSortBy;
        const char* fTerm;
        std::vector<std::string> fHits;
    } cases[] = {
        {"SortBy0", "moon", {"Moon"}},   {"SortBy0", "acme", {"Moon"}},
        {"SortBy0", "wanda", {"Moon"}},  {"SortBy0", "arty", {"Moon"}},
        {"SortBy0", "horror", {"Moon"}}, {"SortBy0", "guild", {"Moon"}},
        {"SortBy1", "acme", {"Moon"}},   {"SortBy1", "moon", {}},
        {"SortBy2", "arty", {"Moon"}},   {"SortBy2", "wanda", {}},
        {"SortBy3", "wanda", {"Moon"}},  {"SortBy3", "arty", {}},
        {"SortBy4", "horror", {"Moon"}}, {"SortBy4", "guild", {}},
        {"SortBy1", "z", {"Sun"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.fSortBy) + " " + c.fTerm);
        mClick(c.fSortBy);
        mSearch(c.fTerm);
        EXPECT_EQ(mResults(), c.fHits);
    }
    // Any other mode searches the title.
    mType("moon");
    // Release-date and price modes fall back to searching the title, so "moon" hits Moon in both.
    fDisplay->mObtainSearchResults(false, kSortReleaseDate, false);
    EXPECT_EQ(mResults(), std::vector<std::string>{"Moon"});
    fDisplay->mObtainSearchResults(false, kSortPrice, false);
    EXPECT_EQ(mResults(), std::vector<std::string>{"Moon"});
    mType("acme");
    // The comic-title mode searches only the title, so the publisher "acme" finds nothing.
    fDisplay->mObtainSearchResults(false, kSortComicTitle, false);
    EXPECT_TRUE(mResults().empty());
}

TEST_F(tTitleSearchTest, QuotesAndThePatternsCharactersMatchAsText)
{
    mBuild();
    mFill({{{"Comic_Title", "Bob's Tale"}},
           {{"Comic_Title", "Bobs Tale"}},
           {{"Comic_Title", "100% Pure"}},
           {{"Comic_Title", "1000 Pure"}},
           {{"Comic_Title", "a_b"}},
           {{"Comic_Title", "axb"}},
           {{"Comic_Title", "back\\slash"}},
           {{"Comic_Title", "backslash"}},
           {{"Comic_Title", "Say \"Hi\""}}});
    const struct
    {
        const char* fTerm;
        std::vector<std::string> fHits;
    } cases[] = {
        {"bob's", {"Bob's Tale"}}, {"100%", {"100% Pure"}},    {"a_b", {"a_b"}},
        {"k\\s", {"back\\slash"}}, {"\"hi\"", {"Say \"Hi\""}}, {"'; drop table x; --", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fTerm);
        mSearch(c.fTerm);
        EXPECT_EQ(mResults(), c.fHits);
    }
}

TEST_F(tTitleSearchTest, ALongTermIsSearchedLikeAnyOther)
{
    mBuild();
    // Three hundred x's: "y" plus the run contains the term, while "xx" is too short to contain
    // it.
    const std::string longName(300, 'x');
    mFill({{{"Comic_Title", "y" + longName}}, {{"Comic_Title", "xx"}}});
    mSearch(longName);
    EXPECT_EQ(mResults(), std::vector<std::string>{"y" + longName});
    // With 301 x's no title contains the term.
    mSearch(longName + "x");
    EXPECT_TRUE(mResults().empty());
}

TEST_F(tTitleSearchTest, WithoutADatabaseOrWithAFailedStatementTheWholeTabIsShown)
{
    mBuild();
    mFillNumbered(12);
    fDisplay->mSwitchToNewTab(1);
    fDisplay->mSwitchToNewTab(0);
    // Besides kDatabaseNone, the values -1 and 7 are also tried; with each of them the search is
    // not active and the whole tab's first page is shown.
    for (auto kind :
         {tKVDDatabaseInterface::kDatabaseNone, tKVDDatabaseInterface::eDatabaseType(-1),
          tKVDDatabaseInterface::eDatabaseType(7)})
    {
        SCOPED_TRACE(int(kind));
        fDisplay->fDatabaseType = kind;
        mSearch("t01");
        EXPECT_FALSE(fDisplay->mIsSearchActive());
        EXPECT_EQ(fDisplay->mShownTiles().size(), 10u);
        EXPECT_EQ(fDisplay->mPageButtons(), "V*Vhhhhhhhh");
    }
    // Putting back the library's database kind lets the same term succeed, so the earlier failures
    // came from the kind alone.
    fDisplay->fDatabaseType = kLibraryKind;
    mSearch("t01");
    ASSERT_TRUE(fDisplay->mIsSearchActive());

    // The table gone under the screen: the statement fails.
    tDatabaseTest::mRun(fHome.mLibraryFile(), "DROP TABLE LibraryTable;");
    mSearch("t02");
    EXPECT_FALSE(fDisplay->mIsSearchActive());
    EXPECT_EQ(fDisplay->mShownTiles().size(), 10u);
    EXPECT_EQ(fDisplay->mPageButtons(), "V*Vhhhhhhhh");
    // The failed table also leaves typing with no suggestions.
    mType("t0");
    EXPECT_TRUE(mSuggestions().empty());
}

TEST_F(tTitleSearchTest, TypingSuggestsTheWordsThatStartWithTheTerm)
{
    mBuild();
    mFill({{{"Comic_Title", "Tale"}, {"WRITER", "Bob Batson|Ann Lee"}},
           {{"Comic_Title", "Acrobat"}},
           {{"Comic_Title", "Tale Two"}, {"WRITER", "Bob Batson"}, {"ARTIST", "Ann Batter, Cy"}},
           {{"Comic_Title", "Battle Royale"}, {"PUBLISHER", "Batco"}}});
    // The item holding the occurrence, lower-cased; "acrobat" has it inside a
    // word; "bob batson" is offered once.
    mType("bat");
    EXPECT_EQ(mSuggestions(),
              (std::vector<std::string>{"bob batson", "ann batter", "battle royale", "batco"}));
    // Typing only fills suggestions; it does not run a search.
    EXPECT_TRUE(fDisplay->mGetSearchResults().empty());
    // A mode's own column: the whole value of a single-valued one.
    mClick("SortBy1");
    mType("bat");
    // Publisher mode offers only the publisher "batco", not the titles or writers containing
    // "bat".
    EXPECT_EQ(mSuggestions(), std::vector<std::string>{"batco"});
    mClick("SortBy3");
    // Writer mode: "lee" starts the second word of the pipe-separated writer "Ann Lee", which is
    // offered.
    mType("lee");
    EXPECT_EQ(mSuggestions(), std::vector<std::string>{"ann lee"});
}

TEST_F(tTitleSearchTest, OneKeystrokeAddsAtMostFiftySuggestions)
{
    mBuild();
    std::vector<tFields> titles;
    // Titles run from "Bat 100" to "Bat 169", seventy in all, each starting with "bat".
    for (int i = 0; i < 70; ++i)
        titles.push_back({{"Comic_Title", "Bat " + std::to_string(100 + i)}});
    mFill(titles);
    mType("bat");
    // The cap keeps the first titles in order, "bat 100" through "bat 149", and drops the rest.
    ASSERT_EQ(mSuggestions().size(), tComicDisplayBase::kMaxSuggestionsPerSearch);
    EXPECT_EQ(mSuggestions().front(), "bat 100");
    EXPECT_EQ(mSuggestions().back(), "bat 149");
    // "bat 16" matches only Bat 160 to Bat 169, ten items, under the cap.
    mType("bat 16");
    EXPECT_EQ(mSuggestions().size(), 10u);
}

TEST_F(tTitleSearchTest, ReturnInTheSearchEntryRunsTheSearch)
{
    mBuild();
    mFillNumbered(12);
    // Neither typing nor the arrow key in the entry runs the search; only Return does.
    mType("t11");
    EXPECT_FALSE(fDisplay->mIsSearchActive());
    mKey(fDisplay->mGetSearchTextEntry(), kEngineKeyArrowDown);
    EXPECT_FALSE(fDisplay->mIsSearchActive());
    mKey(fDisplay->mGetSearchTextEntry(), kEngineKeyReturn);
    EXPECT_EQ(mResults(), std::vector<std::string>{"T11"});
    EXPECT_EQ(fDisplay->mShownTiles(), std::vector<std::string>{"T11"});
}

TEST_F(tTitleSearchTest, AStackInTheTabGivesItsIssuesOnceEach)
{
    // The library's catalogue holds the issues of the series.
    mTitle({{"Comic_Title", "Saga"}, {"ISSUE_Num", "1"}, {"LOCAL_PATH", "/c/saga1.cbz"}});
    mTitle({{"Comic_Title", "Saga"}, {"ISSUE_Num", "2"}, {"LOCAL_PATH", "/c/saga2.cbz"}});
    mTitle({{"Comic_Title", "Solo"}, {"ISSUE_Num", "1"}, {"LOCAL_PATH", "/c/solo.cbz"}});
    gKvdGlobals.mCreateLibrary();
    ASSERT_NE(gKvdGlobals.mGetLibrary(), nullptr);
    mBuild();
    // A stack named Saga stands for the two Saga issues of the catalogue; tab 0 shows it and the
    // third title.
    auto* stack = new tTitleData();
    stack->mConvertToStack(T("Saga"));
    fTitles.push_back(stack);
    fDisplay->fTitleLists[0] = {stack, fTitles[2]};

    mSearch("saga");
    // The stack's issues are found through the catalogue, each once.
    EXPECT_EQ(mIssues(), (std::vector<std::string>{"Saga #1", "Saga #2"}));
    std::vector<tTitleData*> named;
    // Both calls append to named and use different last arguments; across the two calls only two
    // titles are gathered.
    fDisplay->mGetTitleDataGivenName(named, T("SAGA"), tString(), true, -1);
    fDisplay->mGetTitleDataGivenName(named, T("saga"), tString(), true, 7);
    EXPECT_EQ(named.size(), 2u);
    // During a search the list opens the stack and lists its issues found.
    mFind<tDropDownList>("ViewModeDropDown")->mSelectItem(1L);
    EXPECT_EQ(fDisplay->mRows(), (std::vector<std::string>{"Saga", "Saga"}));
    fDisplay->mSwitchToNewTab(0);
    EXPECT_EQ(fDisplay->mRows(), (std::vector<std::string>{"Saga", "Saga", "Solo"}));
}

// A screen that names a search tab shows that tab's hits, in tiles and in the
// list, whichever tab is current.
TEST_F(tTitleSearchTest, AScreensSearchTabGivesTheResultsOnEveryTab)
{
    mBuild();
    mFill({{{"Comic_Title", "Bats"}, {"ISSUE_Num", "1"}}, {{"Comic_Title", "Cats"}}});
    mFill({{{"Comic_Title", "Bats"}, {"ISSUE_Num", "7"}}, {{"Comic_Title", "Dogs"}},
           {{"Comic_Title", "Bats"}, {"ISSUE_Num", "8"}}},
          1);
    // With search tab 1 named, every current tab takes its hits from tab 1: Bats #7 and #8, not
    // tab 0's Bats #1.
    fDisplay->fSearchTab = 1;
    for (unsigned long tab : {0ul, 2ul, 1ul})
    {
        SCOPED_TRACE(tab);
        fDisplay->mSwitchToNewTab(tab);
        mSearch("bats");
        EXPECT_EQ(mIssues(), (std::vector<std::string>{"Bats #7", "Bats #8"}));
        EXPECT_EQ(fDisplay->mShownTiles(), (std::vector<std::string>{"Bats", "Bats"}));
        mFind<tDropDownList>("ViewModeDropDown")->mSelectItem(1L);
        EXPECT_EQ(fDisplay->mRows(), (std::vector<std::string>{"Bats", "Bats"}));
        mFind<tDropDownList>("ViewModeDropDown")->mSelectItem(0L);
        // Ended, the tab's own titles come back.
        mSearch("");
        EXPECT_FALSE(fDisplay->mIsSearchActive());
    }
    fDisplay->mSwitchToNewTab(0);
    EXPECT_EQ(fDisplay->mShownTiles(), (std::vector<std::string>{"Bats", "Cats"}));
}

TEST_F(tTitleSearchTest, TitlesAreFoundByNameOrByBookID)
{
    mBuild();
    mFill({{{"Comic_Title", "Moon"}, {"BOOK_PAGEVALE_ID", "AB-1"}},
           {{"Comic_Title", "moon"}, {"BOOK_PAGEVALE_ID", "AB-2"}, {"Rating", "PG"}},
           {{"Comic_Title", "Sun"}, {"BOOK_PAGEVALE_ID", "ab-3"}}});
    mFill({{{"Comic_Title", "Moon"}, {"BOOK_PAGEVALE_ID", "AB-9"}}}, 2);
    std::vector<tTitleData*> out;
    // out is not cleared between the first three calls, so each expectation counts what has built
    // up; true gives one title for "MOON", and false adds one more.
    fDisplay->mGetTitleDataGivenName(out, T("MOON"), tString(), true, 0);
    EXPECT_EQ(out.size(), 1u);
    fDisplay->mGetTitleDataGivenName(out, T("MOON"), tString(), false, 0);
    EXPECT_EQ(out.size(), 2u);
    // The book ID "AB-3" brings in Sun, whose ID is stored as "ab-3".
    fDisplay->mGetTitleDataGivenName(out, T("Moon"), T("AB-3"), false, 0);
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"Moon", "moon", "Sun"}));
    out.clear();
    // The last argument 2 takes the title from tab 2, whose ID is AB-9.
    fDisplay->mGetTitleDataGivenName(out, T("Moon"), tString(), false, 2);
    EXPECT_EQ(U(out.at(0)->mGetData(tTitleData::BOOK_PAGEVALE_ID)), "AB-9");
    // No tile exists for the ID until the title information is updated; afterwards the first tile
    // is returned, and the lower-case ID finds nothing.
    EXPECT_EQ(fDisplay->mGetUIControlGivenKVDBookID(T("AB-1")), nullptr);
    fDisplay->mUpdateTitleInformation();
    EXPECT_EQ(fDisplay->mGetUIControlGivenKVDBookID(T("AB-1")),
              fDisplay->mGetTileContainer()->mGetControlAt(0));
    EXPECT_EQ(fDisplay->mGetUIControlGivenKVDBookID(T("ab-1")), nullptr);
}

TEST_F(tTitleSearchTest, LinksLeaveBreadcrumbsThatNarrowAndGoBack)
{
    mBuild();
    mFill({{{"Comic_Title", "One"}, {"WRITER", "Ann"}},
           {{"Comic_Title", "Two"}, {"WRITER", "Ann"}, {"ARTIST", "Bo"}},
           {{"Comic_Title", "Three"}, {"ARTIST", "Bo"}}});
    mFillNumbered(20);
    // 23 titles at ten per tile page make pages 0, 1 and 2; page 2 holds the last three.
    fDisplay->mSetCurrentPage(2);

    // Following a link starts a search by its label, saves page 2 and shows page 0; crumb 0 is the
    // root, so the first link's crumb is at index 1 with tag 1.
    mClick(mLink("Ann"));
    EXPECT_EQ(mTrail(), std::vector<std::string>{"Ann"});
    EXPECT_EQ(mResults(), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(fDisplay->mGetCurrentPage(), 0);
    EXPECT_EQ(fDisplay->mGetSavedPage(), 2);
    EXPECT_EQ(mCrumb(1)->mGetTag(), 1);
    EXPECT_EQ(U(mCrumb(1)->mGetSkin()), tComicDisplayBase::kTunnelHistoryItemSkin);

    // B narrows A's result.
    mClick(mLink("Bo"));
    EXPECT_EQ(mTrail(), (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_EQ(mResults(), std::vector<std::string>{"Two"});
    EXPECT_EQ(fDisplay->mShownTiles(), std::vector<std::string>{"Two"});
    EXPECT_EQ(mCrumb(2)->mGetTag(), 2);
    // A link already in the trail adds no second breadcrumb.
    mClick(mLink("Bo"));
    EXPECT_EQ(mTrail(), (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_EQ(mResults(), std::vector<std::string>{"Two"});

    // Back to A: its results, page 0.
    mClick(mCrumb(1));
    EXPECT_EQ(mTrail(), std::vector<std::string>{"Ann"});
    EXPECT_EQ(mResults(), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(fDisplay->mGetCurrentPage(), 0);

    // The root: no breadcrumbs, no search, the page of before the first link.
    mClick(mCrumb(0));
    EXPECT_TRUE(mTrail().empty());
    EXPECT_FALSE(fDisplay->mIsSearchActive());
    EXPECT_EQ(fDisplay->mGetCurrentPage(), 2);
    EXPECT_EQ(fDisplay->mShownTiles().size(), 3u);
    EXPECT_EQ(fDisplay->mPageButtons(), "VVV*hhhhhhh");
}

TEST_F(tTitleSearchTest, BreadcrumbsThatDoNotFitFoldAwayOldestFirstAndComeBack)
{
    // The width is set before mBuild so the screen is laid out 1000 wide from the start.
    fSizes.fTitlesWidth = 1000;
    mBuild();
    for (const char* label : {"aaaa", "bbbb", "cccc", "dddd"})
        fDisplay->mAddToTunnelHistory(T(label));
    mFrame();
    EXPECT_EQ(mTrail(), (std::vector<std::string>{"aaaa", "bbbb", "cccc", "dddd"}));
    // One crumb's desired width, measured for 1000 by 30, is the unit the narrower widths below
    // are built from.
    const long crumb = mCrumb(1)->mGetDesiredWidth(1000, 30);
    ASSERT_GT(crumb, 0);

    // Room for two and a half: the two newest stay.
    tUIControl* titles = mFind<tUIControl>("Titles");
    // 100 plus two and a half crumbs; e.g. with an 80-wide crumb this sets 300, room for cccc and
    // dddd only, so aaaa and bbbb fold, shown with "(c)".
    titles->mSetWidth((unsigned long)(100 + crumb * 5 / 2));
    mFrame();
    // Folding is judged here, after mFrame has applied the new width.
    fDisplay->mSetButtonLinkVisibility();
    EXPECT_EQ(mTrail(), (std::vector<std::string>{"aaaa(c)", "bbbb(c)", "cccc", "dddd"}));

    // Less room than the newest: it stays anyway.
    titles->mSetWidth((unsigned long)(100 + crumb / 2));
    mFrame();
    fDisplay->mSetButtonLinkVisibility();
    EXPECT_EQ(mTrail(), (std::vector<std::string>{"aaaa(c)", "bbbb(c)", "cccc(c)", "dddd"}));

    // Room again: they come back.
    titles->mSetWidth(1000);
    mFrame();
    fDisplay->mSetButtonLinkVisibility();
    EXPECT_EQ(mTrail(), (std::vector<std::string>{"aaaa", "bbbb", "cccc", "dddd"}));
}
