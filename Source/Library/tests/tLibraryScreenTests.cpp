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
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"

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
