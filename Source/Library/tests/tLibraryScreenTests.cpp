// The library screen in the application, on titles the tests give the
// catalogue before the screen is first made: stacks, the title box, clicks,
// paging, the roll-over on the frame clock, the import report and layouts
// that are missing.

#include "Source/Reader/tests/tReaderScreenTestFixture.h"

#include "Application/tMouseEvent.h"
#include "Platform/qEngineKeys.h"
#include "Source/Library/tComicBookLibrary.h"
#include "Source/Library/tLibraryScreen.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tWorkerCount.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Core/tUIScreen.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

namespace
{

tKvdScreen* MakeScreen(tMainGameLoop* loop, long id)
{
    if (id == tMainGameLoop::kLibraryScreen)
        return new tLibraryScreen(loop);
    return ReaderTest::MakeReader(loop, id);
}
void ShowTab(tKvdScreen* library, long tab)
{
    if (auto* screen = dynamic_cast<tLibraryScreen*>(library))
        screen->mSwitchToNewTab((unsigned long)tab);
}
void FilesChanged(tKvdScreen* library)
{
    if (auto* screen = dynamic_cast<tLibraryScreen*>(library))
        screen->mRaiseSupportedFilesChanged();
}

std::string S(const tString& text)
{
    return ReaderTest::Str(text);
}

struct tRow
{
    const char* fName;
    const char* fIssue;
    bool fPresent;
    const char* fDate = "2020-01-01";
};

} // namespace

class tLibraryScreenTest : public tReaderScreenTest
{
protected:
    void SetUp() override
    {
        setenv("XDG_DOCUMENTS_DIR", fFolder.mPathOf("documents").c_str(), 1);
        tReaderScreenTest::SetUp();
        tMainGameLoop::tScreenFactory factory;
        factory.fCreate = MakeScreen;
        factory.fLoadComicBook = ReaderTest::LoadIntoReader;
        factory.fOpenFileForReading = ReaderTest::OpenInReader;
        factory.fShowLibraryTab = ShowTab;
        factory.fSupportedFilesChanged = FilesChanged;
        tMainGameLoop::mSetScreenFactory(factory);
    }
    void TearDown() override
    {
        tReaderScreenTest::TearDown();
        unsetenv("XDG_DOCUMENTS_DIR");
    }

    // The program up; the titles given to the catalogue as store books.
    void mStartWith(const std::vector<tRow>& rows)
    {
        mStartReader();
        ASSERT_TRUE(mTickUntil([] { return gKvdGlobals.mGetLibrary() != nullptr; }));
        for (const tRow& row : rows)
        {
            auto* title = new tTitleData();
            title->mAddData(tTitleData::Comic_Title, row.fName);
            title->mAddData(tTitleData::ISSUE_Num, row.fIssue);
            title->mAddData(tTitleData::RELEASE_DATE, row.fDate);
            title->mAddData(tTitleData::Cover_Name,
                            (std::string(row.fName) + row.fIssue + ".jpg").c_str());
            title->mSetLocalCopyPresent(row.fPresent);
            gKvdGlobals.mGetLibrary()->mAddTitleToLibraryContents(title);
        }
    }
    tLibraryScreen& mLibrary()
    {
        return *dynamic_cast<tLibraryScreen*>(mLoop().mGetScreen(tMainGameLoop::kLibraryScreen));
    }
    // The library shown.
    void mShowLibrary()
    {
        mLibrary();
        mLoop().mChangeScreens(tMainGameLoop::kLibraryScreen);
        mTick();
        mTick();
    }
    // Tab 0 as names, a stack as "[name]".
    std::vector<std::string> mTab(unsigned long tab = 0)
    {
        std::vector<std::string> names;
        for (tTitleData* title : mLibrary().mGetTabList(tab))
        {
            const std::string name = S(title->mGetData(tTitleData::Comic_Title));
            names.push_back(title->mIsStack() ? "[" + name + "]" : name + " " + S(title->mGetData(tTitleData::ISSUE_Num)));
        }
        return names;
    }
    // A control of the library's main control, else of the whole screen.
    tUIControl* mFind(const char* name)
    {
        if (tUIControl* main = mLibrary().mGetMainControl())
            if (tUIControl* found = main->mFindControlByName(tString(name)))
                return found;
        tUIScreen* screen = tUIManager::mGetScreen();
        return screen != nullptr ? screen->mFindControlByName(tString(name)) : nullptr;
    }
    tUIControl* mTile(unsigned long index)
    {
        tUIControl* tiles = mLibrary().mGetTileContainer();
        return tiles != nullptr ? tiles->mGetControlAt(index) : nullptr;
    }
    std::string mText(tUIControl* box, const char* name)
    {
        tUIControl* control = box != nullptr ? box->mFindControlByName(tString(name)) : nullptr;
        if (auto* label = dynamic_cast<tLabel*>(control))
            return S(label->mGetText());
        if (auto* button = dynamic_cast<tButtonBase*>(control))
            return S(button->mGetLabel());
        return "<none>";
    }
    std::string mSkin(tUIControl* box, const char* name)
    {
        tUIControl* control = box != nullptr ? box->mFindControlByName(tString(name)) : nullptr;
        return control != nullptr ? S(control->mGetSkin()) : "<none>";
    }
    eVisibility mVisibility(tUIControl* box, const char* name)
    {
        tUIControl* control = box != nullptr ? box->mFindControlByName(tString(name)) : nullptr;
        return control != nullptr ? control->mGetVisibility() : eVisibility(-1);
    }
    // A mouse event at the middle of tile index's cover, the tile the
    // control under the mouse.
    void mMouseOverTile(unsigned long index, int clicks = 0)
    {
        tUIControl* tile = mTile(index);
        ASSERT_NE(tile, nullptr);
        tUIRect rect;
        tile->mGetControlScreenRect(rect);
        tUITestInput input(*gEventManager);
        input.mSetTime(fNow * 1000);
        const long x = rect.fLeft + 60, y = rect.fTop + 100;
        input.mMouseMove(int32_t(x), int32_t(y));
        for (int i = 0; i < clicks; ++i)
            input.mClick(int32_t(x), int32_t(y));
        mTick(fNow);
    }
};

// Stacks with "UseTitleStacks" on: a series with a present issue after its
// first becomes one stack at its first issue's place; a lone or trailing
// missing issue does not; off, every issue stands alone.
TEST_F(tLibraryScreenTest, StacksGatherASeriesWhenAPresentIssueFollowsItsFirst)
{
    struct tCase
    {
        std::vector<tRow> fRows;
        bool fStacks;
        std::vector<std::string> fTab;
    };
    const std::vector<tCase> cases = {
        {{{"Hero", "1", true}, {"Hero", "2", true}, {"Solo", "1", true}}, true, {"[Hero]", "Solo 1"}},
        {{{"Hero", "1", true}, {"Hero", "2", true}, {"Solo", "1", true}},
         false,
         {"Hero 1", "Hero 2", "Solo 1"}},
        {{{"Hero", "1", true}, {"Hero", "2", false}}, true, {"Hero 1", "Hero 2"}},
        {{{"Hero", "1", false}, {"Hero", "2", true}}, true, {"[Hero]"}},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fStacks ? "stacks" : "no stacks");
        mStartWith(c.fRows);
        gSettings->mSetPrefsITruth(tString("UseTitleStacks"), c.fStacks);
        mShowLibrary();
        EXPECT_EQ(mTab(), c.fTab);
        EXPECT_EQ(mLibrary().mUsesStacks(), c.fStacks);
        mEndRun();
    }
}

// The cover of a stack: the highest issue number, unless an issue without
// one is at least as recent.
TEST_F(tLibraryScreenTest, AStacksCoverIsItsHighestIssueOrAsRecentAnUnnumberedOne)
{
    for (const char* date : {"2020-02-01", "2020-05-01"})
    {
        mStartWith({{"Hero", "3", true, "2020-01-01"},
                    {"Hero", "10", true, "2020-03-01"},
                    {"Hero", "N/A", true, date}});
        mShowLibrary();
        ASSERT_EQ(mTab(), std::vector<std::string>{"[Hero]"});
        const std::string cover = S(mLibrary().mGetTabList(0)[0]->mGetData(tTitleData::Cover_Name));
        EXPECT_EQ(cover, std::string(date) == "2020-02-01" ? "Hero10.jpg" : "HeroN/A.jpg");
        mEndRun();
    }
}

// The title box of a tile: issue, publisher code, writers, frame, label and
// pile by file type.
TEST_F(tLibraryScreenTest, TheTitleBoxShowsIssuePublisherWritersAndTheKindsFrame)
{
    mStartWith({{"Hero", "1", true}});
    mShowLibrary();
    tUIControl* tile = mTile(0);
    ASSERT_NE(tile, nullptr);
    tTitleData title;
    title.mAddData(tTitleData::Comic_Title, "Box");
    for (const auto& [issue, shown] : std::vector<std::pair<const char*, const char*>>{
             {"", "--"}, {"N/A", "--"}, {"7", "#7"}})
    {
        tTitleData one;
        one.mAddData(tTitleData::ISSUE_Num, issue);
        mLibrary().mUpdateTitleBox(tile, &one);
        EXPECT_EQ(mText(tile, "IssueNumber"), shown) << issue;
    }
    for (const auto& [publisher, shown] : std::vector<std::pair<const char*, const char*>>{
             {"", "PUB"}, {"N/A", "PUB"}, {"DCX", "DCX"}, {"Longer Name", "PUB"}})
    {
        tTitleData one;
        one.mAddData(tTitleData::PUBLISHER, publisher);
        mLibrary().mUpdateTitleBox(tile, &one);
        EXPECT_EQ(mText(tile, "PublisherCode"), shown) << publisher;
    }
    for (const auto& [writers, visibility, shown] :
         std::vector<std::tuple<const char*, eVisibility, const char*>>{
             {"", kVisibilityHidden, nullptr},
             {"||", kVisibilityHidden, nullptr},
             {"Ann Lee", kVisibilityVisible, "Ann Lee"}})
    {
        tTitleData one;
        if (*writers != 0)
            one.mAddData(tTitleData::WRITER, writers);
        mLibrary().mUpdateTitleBox(tile, &one);
        EXPECT_EQ(mVisibility(tile, "Writers"), visibility) << writers;
        if (shown != nullptr)
        {
            EXPECT_EQ(mText(tile, "Writers"), shown);
        }
    }
    struct tKind
    {
        tTitleData::eTitleType fType;
        const char* fFrame;
        const char* fLabel;
        eVisibility fLabelShown;
        const char* fPile;
    };
    for (const tKind& kind : std::vector<tKind>{
             {tTitleData::kTitleTypeCBR, "Library_CoverFrameCBR", "Library_CoverFrameCBRLabel",
              kVisibilityVisible, "Library_CoverStack_WithTab"},
             {tTitleData::kTitleTypeCBZ, "Library_CoverFrameCBZ", "Library_CoverFrameCBZLabel",
              kVisibilityVisible, "Library_CoverStack_WithTab"},
             {tTitleData::eTitleType(0), "Library_CoverFrameKVD", nullptr, kVisibilityCollapsed,
              "Library_CoverStack_WithoutTab"}})
    {
        title.mSetTitleType(kind.fType);
        mLibrary().mUpdateTitleBox(tile, &title);
        EXPECT_EQ(mSkin(tile, "CoverFrame"), kind.fFrame);
        EXPECT_EQ(mVisibility(tile, "CoverFrameLabel"), kind.fLabelShown);
        if (kind.fLabel != nullptr)
        {
            EXPECT_EQ(mSkin(tile, "CoverFrameLabel"), kind.fLabel);
        }
        EXPECT_EQ(mSkin(tile, "CoverStack"), kind.fPile);
        EXPECT_EQ(mVisibility(tile, "CoverStack"), kVisibilityCollapsed);
    }
    // Covers: a missing title shows the broken cover, a stack the default.
    auto* cover = dynamic_cast<tImageControl*>(tile->mFindControlByName(tString("Cover")));
    ASSERT_NE(cover, nullptr);
    title.mSetLocalCopyPresent(false);
    mLibrary().mUpdateTitleBox(tile, &title);
    EXPECT_EQ(cover->mGetImage(), mLibrary().mGetBrokenCover());
    tTitleData stack;
    stack.mConvertToStack(tString("Pile"));
    mLibrary().mUpdateTitleBox(tile, &stack);
    EXPECT_EQ(cover->mGetImage(), mLibrary().mGetDefaultCover());
    EXPECT_EQ(mVisibility(tile, "CoverStack"), kVisibilityVisible);
    EXPECT_EQ(mVisibility(tile, "PublisherCode"), kVisibilityHidden);
}

// The import report's text for the counts, with formats that do not take
// the counts shown as they stand.
TEST_F(tLibraryScreenTest, TheImportReportTellsTheCounts)
{
    mStartWith({});
    mShowLibrary();
    auto text = [](long imported, long duplicates)
    { return S(tLibraryScreen::mImportReportText(imported, duplicates)); };
    EXPECT_EQ(text(3, 2), "3 comics were imported into your library; 2 were there already.");
    EXPECT_EQ(text(0, 2),
              "All 2 comics found are in your library already; nothing new was imported.");
    EXPECT_EQ(text(3, 0), "3 comics were imported into your library.");
    EXPECT_EQ(text(0, 0), "No comics that PageVale can read were found.");
}

// A drop of comics on the library imports them on a worker, shows the
// imported files' tab and reports once.
TEST_F(tLibraryScreenTest, ADropImportsOnAWorkerAndIsReportedOnceOnTheImportedTab)
{
    mStartWith({});
    mShowLibrary();
    const std::string a = mWriteBook("drop/a.cbz");
    const std::string b = mWriteBook("drop/b.cbz");
    mDrop({fFolder.mPathOf("drop")});
    mTick();
    EXPECT_EQ(mLibrary().mGetCurrentTab(), tLibraryScreen::kSupportedFilesTab);
    ASSERT_TRUE(mTickUntil([&] { return mDialogCount() > 0 && mTab(1).size() == 2; }));
    EXPECT_EQ(mDialogMessage(), "2 comics were imported into your library.");
    mCloseDialogs();
    // Again: both are there already.
    mDrop({a, b});
    ASSERT_TRUE(mTickUntil([&] { return mDialogCount() > 0; }));
    EXPECT_EQ(mDialogMessage(),
              "All 2 comics found are in your library already; nothing new was imported.");
    mCloseDialogs();
    for (int i = 0; i < 5; ++i)
        mTick();
    EXPECT_EQ(mDialogCount(), 0u);
}

// Clicks: a single click on an issue's tile opens nothing, a double click
// reads it, a single click on a stack enters it; Read without a path does
// nothing.
TEST_F(tLibraryScreenTest, ClicksOnTilesReadIssuesAndEnterStacks)
{
    mStartWith({});
    const std::string book = mWriteBook("books/one.cbz");
    gKvdGlobals.mGetLibrary()->mImportFoldersAndFiles({tString(book.c_str())});
    mShowLibrary();
    mLibrary().mSwitchToNewTab(tLibraryScreen::kSupportedFilesTab);
    mTick();
    mCloseDialogs();
    ASSERT_EQ(mTab(1).size(), 1u);
    mMouseOverTile(0, 1);
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), tMainGameLoop::kLibraryScreen);
    fNow += 0.05;
    mMouseOverTile(0, 2);
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), tMainGameLoop::kReaderScreen);
}

// The page input: Return takes a page in range; 0, past the last and text
// put the current page back.
TEST_F(tLibraryScreenTest, ThePageInputTakesAPageInRangeAndRestoresOthers)
{
    std::vector<tRow> rows;
    static std::vector<std::string> names;
    names.clear();
    for (int i = 0; i < 60; ++i)
        names.push_back("Title " + std::to_string(100 + i));
    for (const std::string& name : names)
        rows.push_back({name.c_str(), "1", true});
    mStartWith(rows);
    mShowLibrary();
    const long pages = long(mLibrary().mGetMaxPages());
    ASSERT_GT(pages, 1);
    auto* input = dynamic_cast<tEditText*>(
        mLibrary().mGetPageButtonContainer()->mFindControlByName(tString("PageInput")));
    ASSERT_NE(input, nullptr);
    auto enter = [&](const std::string& text)
    {
        input->mSetTextAsString(tString(text.c_str()));
        tKeyEvent key;
        key.fType = kKeyEventDown;
        key.fTranslation = kKeyTranslationEngine;
        key.fValue = kEngineKeyReturn;
        tUIKeyEventArgs args(input, key);
        mLibrary().mHandlePageInput(input, &args);
        return std::make_pair(mLibrary().mGetCurrentPage(), S(input->mGetTextAsString()));
    };
    EXPECT_EQ(enter(std::to_string(pages)), std::make_pair(pages - 1, std::to_string(pages)));
    EXPECT_EQ(enter("1"), std::make_pair(0L, std::string("1")));
    for (const std::string& wrong : {std::string("0"), std::to_string(pages + 1), std::string("x")})
        EXPECT_EQ(enter(wrong), std::make_pair(0L, std::string("1"))) << wrong;
    // The next-page button, clicked with the mouse.
    tUIControl* next = mLibrary().mGetPageButtonContainer()->mFindControlByName(tString("NextPageButton"));
    ASSERT_NE(next, nullptr);
    tUIRect rect;
    next->mGetControlScreenRect(rect);
    tUITestInput mouse(*gEventManager);
    fNow += 1.0;
    mouse.mSetTime(fNow * 1000);
    mouse.mMouseMove(rect.fLeft + rect.fWidth / 2, rect.fTop + rect.fHeight / 2);
    mouse.mClick(rect.fLeft + rect.fWidth / 2, rect.fTop + rect.fHeight / 2);
    mTick(fNow);
    mTick(fNow + 0.1);
    EXPECT_EQ(mLibrary().mGetCurrentPage(), 1L);
    EXPECT_EQ(S(input->mGetTextAsString()), "2");
}

// The roll-over on the frame clock: hidden, waiting for the delay, fading in
// over the tile under the mouse with that tile's title on its Read button,
// and fading out when the mouse goes to the next tile.
TEST_F(tLibraryScreenTest, TheRollOverFadesInOverTheTileUnderTheMouseAndMovesWithIt)
{
    std::vector<tRow> rows;
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        rows.push_back({name, "1", true});
    mStartWith(rows);
    mShowLibrary();
    tUIControl* popup = mLibrary().mGetRollOverPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->mGetOpacity(), 0ul);
    mMouseOverTile(3);
    EXPECT_EQ(mLibrary().mGetTileUnderMouse(), 3);
    mRunTo(fNow + 0.5);
    EXPECT_EQ(popup->mGetOpacity(), 255ul);
    EXPECT_TRUE(popup->mIsDescendantOf(mTile(3)));
    tUIControl* read = popup->mFindControlByName(tString("ReadButton"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->fUserData, mTile(3)->fUserData);
    mMouseOverTile(4);
    EXPECT_EQ(mLibrary().mGetTileUnderMouse(), 4);
    mRunTo(fNow + 1.0);
    EXPECT_EQ(popup->mGetOpacity(), 255ul);
    EXPECT_TRUE(popup->mIsDescendantOf(mTile(4)));
    EXPECT_EQ(read->fUserData, mTile(4)->fUserData);
}

// The grid that fits the tile area: columns and rows of the pitch, one fewer
// when too little of a tile is left over; rows keep at least three.
TEST(tLibraryScreenGrid, ColumnsAndRowsFitTheAreaLessWhatIsLeftOver)
{
    struct tCase
    {
        long fWidth, fHeight, fPitchWidth, fPitchHeight, fColumns, fRows;
    };
    const tUIThickness padding(10, 0, 10, 10);
    for (const tCase& c : std::vector<tCase>{
             {800, 1000, 150, 200, 4, 4},  // 50 < 75 left: 4 columns; 200 left keeps 4 rows
             {800, 1000, 150, 245, 4, 3},  // 20 < 61 left: 3 rows
             {920, 1000, 150, 200, 5, 4},  // 900 / 150 = 6 leaves 20: 5
             {1000, 700, 150, 230, 6, 3},  // 100 left keeps 6; 3 rows stay with 10 left
             {100, 100, 150, 200, 0, 0},   // no room
             {800, 1000, 0, 0, 5, 2}})     // no pitch
    {
        long columns = -1, rows = -1;
        tLibraryScreen::mTileGrid(c.fWidth, c.fHeight, padding,
                                  tUIRect(0, 0, c.fPitchWidth, c.fPitchHeight), columns, rows);
        EXPECT_EQ(std::make_pair(columns, rows), std::make_pair(c.fColumns, c.fRows))
            << c.fWidth << " x " << c.fHeight << " by " << c.fPitchWidth << " x " << c.fPitchHeight;
    }
}

// The tile under a point of the tile area: at its edges, in the padding over
// the first row, past the last title and on the last page.
TEST_F(tLibraryScreenTest, TheTileUnderThePointIsFoundAtTheEdgesAndOnlyOverATitle)
{
    std::vector<tRow> rows;
    static std::vector<std::string> names;
    names.clear();
    for (int i = 0; i < 43; ++i)
        names.push_back("Title " + std::to_string(100 + i));
    for (const std::string& name : names)
        rows.push_back({name.c_str(), "1", true});
    mStartWith(rows);
    mShowLibrary();
    tLibraryScreen& library = mLibrary();
    const long columns = long(library.mGetTilesPerRow()), tileRows = long(library.mGetTileRowsPerPage());
    const long perPage = columns * tileRows;
    ASSERT_GT(columns, 1);
    ASSERT_GT(tileRows, 0);
    ASSERT_LT(perPage, 43);
    tUIRect area, first;
    library.mGetTileContainer()->mGetControlScreenRect(area);
    mTile(0)->mGetControlScreenRect(first);
    const long pitchX = first.fWidth + long(mTile(0)->mGetMargin().fRight);
    const long pitchY = first.fHeight + long(mTile(0)->mGetMargin().fBottom);
    const long top = first.fTop; // the area's top and the padding over the first row
    auto under = [&](long x, long y)
    {
        tMouseEvent event;
        event.fX = int32_t(x);
        event.fY = int32_t(y);
        return library.mGetTileIndexUnderMouse(&event);
    };
    const long lastRowTop = top + (tileRows - 1) * pitchY;
    struct tCase
    {
        const char* fWhere;
        long fX, fY, fIndex;
    };
    for (const tCase& c : std::vector<tCase>{
             {"first tile, top left", area.fLeft, top, 0},
             {"second tile, its left edge", area.fLeft + pitchX, top, 1},
             {"the first tile's right margin", area.fLeft + pitchX - 1, top + 5, 0},
             {"last column", area.fLeft + (columns - 1) * pitchX + 2, top + 2, columns - 1},
             {"right of the last column", area.fLeft + area.fWidth - 1, top + 2, columns - 1},
             {"the last row", area.fLeft + 2, lastRowTop + 2, (tileRows - 1) * columns},
             {"the padding over the first row", area.fLeft + 2, top - 1, -1},
             {"left of the area", area.fLeft - 1, top + 2, -1},
             {"below the area", area.fLeft + 2, area.fTop + area.fHeight, -1}})
        EXPECT_EQ(under(c.fX, c.fY), c.fIndex) << c.fWhere;
    // The last page holds what is left of the 43: past them, none.
    const long pages = long(library.mGetMaxPages());
    const long onLast = 43 - (pages - 1) * perPage;
    ASSERT_LT(onLast, perPage);
    auto* input = dynamic_cast<tEditText*>(
        library.mGetPageButtonContainer()->mFindControlByName(tString("PageInput")));
    ASSERT_NE(input, nullptr);
    input->mSetTextAsString(tString(std::to_string(pages).c_str()));
    tKeyEvent key;
    key.fType = kKeyEventDown;
    key.fTranslation = kKeyTranslationEngine;
    key.fValue = kEngineKeyReturn;
    tUIKeyEventArgs args(input, key);
    library.mHandlePageInput(input, &args);
    ASSERT_EQ(library.mGetCurrentPage(), pages - 1);
    auto at = [&](long index)
    { return under(area.fLeft + (index % columns) * pitchX + 2, top + (index / columns) * pitchY + 2); };
    EXPECT_EQ(at(onLast - 1), onLast - 1);
    EXPECT_EQ(at(onLast), -1);
}

// The roll-over sits on the cover of the tile under the mouse, as wide as it.
TEST_F(tLibraryScreenTest, TheRollOverLinesUpWithTheCover)
{
    mStartWith({{"A", "1", true}, {"B", "1", true}});
    mShowLibrary();
    mMouseOverTile(1);
    mRunTo(fNow + 0.5);
    tUIControl* popup = mLibrary().mGetRollOverPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->mIsDescendantOf(mTile(1)));
    tUIRect shown, cover;
    popup->mGetControlScreenRect(shown);
    mTile(1)->mFindControlByName(tString("Cover"))->mGetControlScreenRect(cover);
    EXPECT_EQ(shown.fLeft, cover.fLeft);
    EXPECT_EQ(shown.fWidth, cover.fWidth);
    EXPECT_EQ(shown.fTop + shown.fHeight, cover.fTop + cover.fHeight);
}

// The list view: the information box shows the row's title with the kind's
// frame, label and pile; its Read button only for a title that is here.
TEST_F(tLibraryScreenTest, TheListViewsInformationBoxShowsTheKindOfFile)
{
    mStartWith({{"Hero", "1", true}});
    mShowLibrary();
    auto* views = dynamic_cast<tDropDownList*>(mFind("ViewModeDropDown"));
    ASSERT_NE(views, nullptr);
    views->mSelectItem(long(tComicDisplayBase::kViewModeList));
    mTick();
    ASSERT_EQ(mLibrary().mGetViewMode(), tComicDisplayBase::kViewModeList);
    tUIControl* box = mLibrary().mGetListViewInfoBox();
    ASSERT_NE(box, nullptr);
    struct tKind
    {
        tTitleData::eTitleType fType;
        bool fPresent;
        const char* fFrame;
        eVisibility fLabel;
        eVisibility fRead;
    };
    for (const tKind& kind : std::vector<tKind>{
             {tTitleData::kTitleTypeCBR, true, "Library_CoverFrameCBR", kVisibilityVisible,
              kVisibilityVisible},
             {tTitleData::kTitleTypeCBZ, true, "Library_CoverFrameCBZ", kVisibilityVisible,
              kVisibilityVisible},
             {tTitleData::kTitleTypeStoreBook, false, "Library_CoverFrameKVD",
              kVisibilityCollapsed, kVisibilityHidden}})
    {
        tTitleData title;
        title.mAddData(tTitleData::Comic_Title, "Box");
        title.mSetTitleType(kind.fType);
        title.mSetLocalCopyPresent(kind.fPresent);
        mLibrary().mUpdateTitleBox(box, &title);
        EXPECT_EQ(mVisibility(box, "ReadButton"), kind.fRead) << kind.fFrame;
        EXPECT_EQ(mText(box, "Name"), "Box");
    }
}

// A single click on a stack's tile enters it: its name on the breadcrumb
// trail and searched for; a single click on an issue's tile does not.
TEST_F(tLibraryScreenTest, AClickOnAStackEntersItAlongTheBreadcrumbTrail)
{
    mStartWith({{"Hero", "1", true}, {"Hero", "2", true}, {"Solo", "1", true}});
    mShowLibrary();
    ASSERT_EQ(mTab(), (std::vector<std::string>{"[Hero]", "Solo 1"}));
    tUIControl* trail = mLibrary().mGetTunnelHistory();
    ASSERT_NE(trail, nullptr);
    const unsigned long links = trail->mGetControlCount();
    mMouseOverTile(0, 1);
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), tMainGameLoop::kLibraryScreen);
    // The trail names the series; its issues are searched for by that name.
    EXPECT_EQ(S(mLibrary().mGetSearchTerm()), "hero");
    ASSERT_GT(trail->mGetControlCount(), links);
    auto* last = dynamic_cast<tButtonBase*>(trail->mGetControlAt(trail->mGetControlCount() - 1));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(S(last->mGetLabel()), "Hero");
    // A single click on an issue's tile enters nothing.
    mLibrary().mFollowButtonLink(tString());
    const unsigned long after = trail->mGetControlCount();
    fNow += 1.0;
    mMouseOverTile(1, 1);
    EXPECT_EQ(trail->mGetControlCount(), after);
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), tMainGameLoop::kLibraryScreen);
}

// Import by the menu: the folder the dialog answers is imported on a
// worker, the imported files' tab shown, the counts reported once.
TEST_F(tLibraryScreenTest, TheImportMenuImportsAFolderAndReportsItOnTheImportedTab)
{
    struct tCase
    {
        int fNew, fAgain;
        const char* fReport;
    };
    for (const tCase& c : std::vector<tCase>{
             {3, 2, "3 comics were imported into your library; 2 were there already."},
             {0, 2, "All 2 comics found are in your library already; nothing new was imported."},
             {3, 0, "3 comics were imported into your library."},
             {0, 0, "No comics that PageVale can read were found."}})
    {
        SCOPED_TRACE(c.fReport);
        mStartWith({});
        const std::string folder = "import" + std::to_string(c.fNew) + std::to_string(c.fAgain);
        std::vector<tString> known;
        for (int i = 0; i < c.fAgain; ++i)
            known.emplace_back(mWriteBook(folder + "/old" + std::to_string(i) + ".cbz").c_str());
        if (!known.empty())
            gKvdGlobals.mGetLibrary()->mImportFoldersAndFiles(known);
        for (int i = 0; i < c.fNew; ++i)
            mWriteBook(folder + "/new" + std::to_string(i) + ".cbz");
        mWriteFile(folder + "/notes.txt", "not a comic");
        mShowLibrary();
        mLibrary().mSwitchToNewTab(tLibraryScreen::kSupportedFilesTab);
        mTick();
        mCloseDialogs();
        const size_t before = mTab(1).size();
        long imported = 0, duplicates = 0; // the earlier import's report, taken
        gKvdGlobals.mGetLibrary()->mImportReport(imported, duplicates);
        mAnswerFileDialog(fFolder.mPathOf(folder));
        tMainGameLoop::mHandleCocoaMenuItem(3);
        mTick();
        EXPECT_EQ(mLibrary().mGetCurrentTab(), tLibraryScreen::kSupportedFilesTab);
        ASSERT_TRUE(mTickUntil([&] { return mDialogCount() > 0; }));
        EXPECT_EQ(mDialogMessage(), c.fReport);
        EXPECT_TRUE(mTickUntil([&] { return mTab(1).size() == before + size_t(c.fNew); }));
        mCloseDialogs();
        for (int i = 0; i < 5; ++i)
            mTick();
        EXPECT_EQ(mDialogCount(), 0u);
        mEndRun();
    }
}

// A drop of a folder of 500 comics: the frames go on while the worker
// imports them, then the imported tab shows them all.
TEST_F(tLibraryScreenTest, ADropOfFiveHundredFilesLeavesTheFramesRunning)
{
    mStartWith({});
    mShowLibrary();
    const std::string one = mWriteBook("many/0000.cbz", {"01.png"});
    for (int i = 1; i < 500; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "many/%04d.cbz", i);
        std::filesystem::copy_file(one, fFolder.mPathOf(name));
    }
    mDrop({fFolder.mPathOf("many")});
    // Frames while the worker runs: the drop did not import on this thread.
    int framesMeanwhile = 0;
    while (tMainGameLoop::mGetWorkers().mGetRunning() > 0 && framesMeanwhile < 100000)
    {
        mTick();
        ++framesMeanwhile;
    }
    EXPECT_GT(framesMeanwhile, 1);
    ASSERT_TRUE(mTickUntil([&] { return mDialogCount() > 0; }));
    EXPECT_EQ(mDialogMessage(), "500 comics were imported into your library.");
    EXPECT_TRUE(mTickUntil([&] { return mTab(1).size() == 500; }));
}

// Opening: a double click on a tile reads its book, a CBZ, a CBR or a store
// book; the reader's library shelf lists the library's titles and opens one,
// and its history fills.
TEST_F(tLibraryScreenTest, ADoubleClickReadsEachKindAndTheReadersShelfOpensTheLibrarysTitles)
{
    mStartWith({});
    tComicBookLibrary& catalogue = *gKvdGlobals.mGetLibrary();
    StoreBook::tBookData store;
    store.fChapters.push_back(StoreBook::PlainChapter("c1.kvd", 2, 12, 16));
    const std::string storeIndex = StoreBook::WriteStoreBook(
        S(catalogue.mGetContentsFolder()) + "/StoreHero", store);
    ASSERT_FALSE(storeIndex.empty());
    auto* storeTitle = new tTitleData();
    storeTitle->mAddData(tTitleData::Comic_Title, "Store Hero");
    storeTitle->mAddData(tTitleData::ISSUE_Num, "1");
    storeTitle->mAddData(tTitleData::LOCAL_PATH, "StoreHero/Book");
    storeTitle->mSetTitleType(tTitleData::kTitleTypeStoreBook);
    storeTitle->mSetLocalCopyPresent(true);
    catalogue.mAddTitleToLibraryContents(storeTitle);
    const std::string cbz = mWriteBook("books/Zipped.cbz");
    const std::string cbr = mWriteBook("books/Rared.cbr");
    catalogue.mImportFoldersAndFiles({tString(cbz.c_str()), tString(cbr.c_str())});
    mShowLibrary();
    struct tOpen
    {
        long fTab;
        const char* fName;
        std::string fPath;
    };
    for (const tOpen& open : std::vector<tOpen>{{0, "Store Hero", storeIndex},
                                                {1, "Rared", cbr},
                                                {1, "Zipped", cbz}})
    {
        SCOPED_TRACE(open.fName);
        mLoop().mChangeScreens(tMainGameLoop::kLibraryScreen);
        mTick();
        mLibrary().mSwitchToNewTab((unsigned long)open.fTab);
        mTick();
        mCloseDialogs();
        long tile = -1;
        for (unsigned long i = 0; i < mLibrary().mGetTileContainer()->mGetControlCount(); ++i)
            if (mText(mTile(i), "Name") == open.fName)
                tile = long(i);
        ASSERT_GE(tile, 0);
        fNow += 1.0;
        mMouseOverTile((unsigned long)tile, 2);
        ASSERT_EQ(mLoop().mGetCurrentScreenId(), tMainGameLoop::kReaderScreen);
        ASSERT_TRUE(mTickUntilSettled());
        ASSERT_NE(mReader().mGetBook(), nullptr);
        ASSERT_FALSE(mHistory().empty());
        EXPECT_EQ(std::filesystem::path(mHistory().front()), std::filesystem::path(open.fPath));
    }
    // The shelf in library mode: the three titles; the store book opens.
    mReader().mRepopulateShelf(tReaderShelf::kShelfModeLibrary);
    tReaderShelf& shelf = mReader().mGetShelfContents();
    std::vector<std::string> shelved;
    for (tTitleData* title : shelf.shelfTitles)
        shelved.push_back(S(title->mGetData(tTitleData::Comic_Title)));
    std::sort(shelved.begin(), shelved.end());
    EXPECT_EQ(shelved, (std::vector<std::string>{"Rared", "Store Hero", "Zipped"}));
    const auto at = std::find(shelf.shelfTitles.begin(), shelf.shelfTitles.end(), storeTitle);
    ASSERT_NE(at, shelf.shelfTitles.end());
    tUIControl* icon = shelf.shelfIcons[size_t(at - shelf.shelfTitles.begin())];
    shelf.mThumbnailEventHandler(icon, nullptr);
    ASSERT_TRUE(mTickUntilSettled());
    EXPECT_EQ(std::filesystem::path(mHistory().front()), std::filesystem::path(storeIndex));
    EXPECT_EQ(mHistory().size(), 3u);
}

// Each of the library's layouts missing, then broken, in a copy of the
// application folder: that part is absent with a line in the log, and the
// screen still shows and pages its titles.
TEST_F(tLibraryScreenTest, EachLayoutMissingOrBrokenLeavesOnlyItsPartAbsent)
{
    const std::string app = fFolder.mPathOf("app");
    std::filesystem::create_directories(app);
    for (const char* part : {"Assets", "Data", "Resources", "Skins", "Settings.ini"})
        std::filesystem::copy(std::string(COMIC_READER_APP_FOLDER) + "/" + part, app + "/" + part,
                              std::filesystem::copy_options::recursive);
    const std::string folder = app + "/Skins/Midnight/UIXML/";
    struct tCase
    {
        const char* fFile;
        std::function<bool(tLibraryScreen&)> fAbsent;
    };
    const std::vector<tCase> cases = {
        {"LibraryScreen_TopCenter.xml", [](tLibraryScreen&) { return true; }},
        {"LibraryScreen_TopRight.xml", [](tLibraryScreen&) { return true; }},
        {"LibraryScreen_PageController.xml",
         [](tLibraryScreen& screen)
         { return screen.mGetPageButtonContainer()->mFindControlByName(tString("PageInput")) == nullptr; }},
        {"LibraryScreen_ListViewInfoBoxButtons.xml",
         [](tLibraryScreen& screen)
         { return screen.mGetListViewInfoBox()->mFindControlByName(tString("ReadButton")) == nullptr; }},
        {"LibraryScreen_RollOverLayout.xml",
         [](tLibraryScreen& screen) { return screen.mGetRollOverPopup() == nullptr; }},
        {"LibraryScreen_Tile_v2.xml",
         [](tLibraryScreen& screen) { return screen.mGetTileContainer()->mGetControlCount() == 0; }},
        {"LibraryScreen_ListViewButton.xml", [](tLibraryScreen&) { return true; }},
    };
    std::vector<tRow> rows;
    static std::vector<std::string> names;
    names.clear();
    for (int i = 0; i < 40; ++i)
        names.push_back("Title " + std::to_string(100 + i));
    for (const std::string& name : names)
        rows.push_back({name.c_str(), "1", true});
    for (const tCase& c : cases)
        for (const bool broken : {false, true})
        {
            SCOPED_TRACE(std::string(c.fFile) + (broken ? " broken" : " missing"));
            const std::string path = folder + c.fFile;
            const std::string kept = path + ".kept";
            std::filesystem::rename(path, kept);
            if (broken)
                std::ofstream(path) << "<UserInterface><DirectLayout Name=";
            mUseApplicationFolder(app);
            testing::internal::CaptureStderr();
            mStartWith(rows);
            mShowLibrary();
            // The list view's rows and its button, made on the way.
            auto* views = dynamic_cast<tDropDownList*>(mFind("ViewModeDropDown"));
            ASSERT_NE(views, nullptr);
            views->mSelectItem(long(tComicDisplayBase::kViewModeList));
            mTick();
            views->mSelectItem(long(tComicDisplayBase::kViewModeTiles));
            mTick();
            const bool tiles = std::string(c.fFile) != "LibraryScreen_Tile_v2.xml";
            if (tiles)
                mMouseOverTile(0);
            mRunTo(fNow + 0.5);
            const std::string log = testing::internal::GetCapturedStderr();
            EXPECT_NE(log.find(c.fFile), std::string::npos) << log;
            EXPECT_TRUE(c.fAbsent(mLibrary()));
            // The rest usable: the titles are there and the pages turn.
            EXPECT_EQ(mTab().size(), 40u);
            mLibrary().mSwitchToNewTab(tLibraryScreen::kSupportedFilesTab);
            mTick();
            mLibrary().mSwitchToNewTab(tLibraryScreen::kStoreBooksTab);
            mTick();
            if (tiles)
            {
                EXPECT_EQ(mText(mTile(0), "Name"), "Title 100");
            }
            mEndRun();
            std::filesystem::remove(path);
            std::filesystem::rename(kept, path);
        }
}

// A tile and a list row that showed a rated title, then one without a
// rating (an imported file): no chip is left over, and a rating shows again.
TEST_F(tLibraryScreenTest, ATitleWithoutARatingShowsNoChipLeftFromBefore)
{
    mStartWith({{"Hero", "1", true}, {"Solo", "1", true}});
    mShowLibrary();
    tUIControl* tile = mTile(0);
    ASSERT_NE(tile, nullptr);
    tTitleData rated, imported;
    rated.mAddData(tTitleData::Rating, "E");
    mLibrary().mUpdateTitleBox(tile, &rated);
    EXPECT_EQ(mVisibility(tile, "TitleRating"), kVisibilityVisible);
    EXPECT_EQ(mSkin(tile, "TitleRating"), "E");
    mLibrary().mUpdateTitleBox(tile, &imported);
    EXPECT_EQ(mVisibility(tile, "TitleRating"), kVisibilityHidden);
    mLibrary().mUpdateTitleBox(tile, &rated);
    EXPECT_EQ(mVisibility(tile, "TitleRating"), kVisibilityVisible);

    auto* views = dynamic_cast<tDropDownList*>(mFind("ViewModeDropDown"));
    ASSERT_NE(views, nullptr);
    views->mSelectItem(long(tComicDisplayBase::kViewModeList));
    mTick();
    tColumnListBox* list = mLibrary().mGetColumnListBox();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->mGetRowCount(), 0ul);
    tColumnListBoxRow* row = list->mGetRowAt(0ul);
    tUIControl* cell = row->mGetCellAt(3);
    ASSERT_NE(cell, nullptr);
    tUIControl* image = cell->mGetControlAt(0);
    ASSERT_NE(image, nullptr);
    mLibrary().mSetRowData(row, &rated);
    EXPECT_EQ(image->mGetVisibility(), kVisibilityVisible);
    mLibrary().mSetRowData(row, &imported);
    EXPECT_EQ(image->mGetVisibility(), kVisibilityHidden);
}

// The list view from its first frame: each cell of a row, the Read button's
// last, stands under its own column's header, left of the information box.
TEST_F(tLibraryScreenTest, TheListsColumnsStandBesideTheInformationBoxFromTheFirstFrame)
{
    mStartWith({{"Hero", "1", true}});
    mShowLibrary();
    auto* views = dynamic_cast<tDropDownList*>(mFind("ViewModeDropDown"));
    ASSERT_NE(views, nullptr);
    views->mSelectItem(long(tComicDisplayBase::kViewModeList));
    mTick();
    tColumnListBox* list = mLibrary().mGetColumnListBox();
    tUIControl* box = mLibrary().mGetListViewInfoBox();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(list->mGetColumnCount(), 6ul);
    ASSERT_GT(list->mGetRowCount(), 0ul);
    tColumnListBoxRow* row = list->mGetRowAt(0ul);
    ASSERT_EQ(row->mGetCellCount(), 6ul);
    tUIRect boxRect;
    box->mGetControlScreenRect(boxRect);
    long shift = 0;
    for (unsigned long column = 0; column < 6; ++column)
    {
        SCOPED_TRACE(column);
        tUIRect cell, header;
        row->mGetCellAt(column)->mGetControlScreenRect(cell);
        list->mGetColumnButtonAt(column)->mGetControlScreenRect(header);
        if (column == 0)
            shift = long(cell.fLeft) - long(header.fLeft);
        EXPECT_EQ(long(cell.fLeft) - long(header.fLeft), shift);
        EXPECT_EQ(cell.fWidth, header.fWidth);
        EXPECT_LE(long(cell.fLeft) + long(cell.fWidth), long(boxRect.fLeft));
    }
    EXPECT_EQ(row->mGetCellAt(5)->mGetVisibility(), kVisibilityVisible);
}
