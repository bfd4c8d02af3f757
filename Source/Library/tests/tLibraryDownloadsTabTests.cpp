// The library's downloads tab in the application: the rows of the download
// manager's items, the speed refreshed once a second, the panel's buttons on
// the checked rows, the keys, the title column's width, delivered books
// becoming one library row and one title, a refused database write, the tab-0
// Download button and the downloads' busy dialog.

#include "Source/Reader/tests/tReaderScreenTestFixture.h"

#include "Application/tKeyEvent.h"
#include "Database/tDBDataset.h"
#include "Platform/qEngineKeys.h"
#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "Source/Database/tKVDDatabaseInterface.h"
#include "Source/Library/tComicBookLibrary.h"
#include "Source/Library/tLibraryScreen.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tBusyModal.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Store/tDownloadManager.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tGauge.h"
#include "UserInterface/Controls/tScrollBar.h"
#include "UserInterface/Controls/tScrollableContainerControl.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/Modals/tModalManager.h"

#include <gtest/gtest.h>

namespace
{

tKvdScreen* MakeScreen(tMainGameLoop* loop, long id)
{
    if (id == tMainGameLoop::kLibraryScreen)
        return new tLibraryScreen(loop);
    return ReaderTest::MakeReader(loop, id);
}

std::string S(const tString& text)
{
    return ReaderTest::Str(text);
}

} // namespace

class tLibraryDownloadsTabTest : public tReaderScreenTest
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
        tMainGameLoop::mSetScreenFactory(factory);
        mStartReader();
        ASSERT_TRUE(mTickUntil([] { return gKvdGlobals.mGetLibrary() != nullptr; }));
        ASSERT_NE(gDownloadManager, nullptr);
    }
    void TearDown() override
    {
        tReaderScreenTest::TearDown();
        unsetenv("XDG_DOCUMENTS_DIR");
    }

    tLibraryScreen& mLibrary()
    {
        return *dynamic_cast<tLibraryScreen*>(mLoop().mGetScreen(tMainGameLoop::kLibraryScreen));
    }
    // The library on its downloads tab.
    void mShowDownloads()
    {
        mLibrary();
        mLoop().mChangeScreens(tMainGameLoop::kLibraryScreen);
        mTick(fNow);
        mLibrary().mSwitchToNewTab(tLibraryScreen::kDownloadsTab);
        mTick(fNow);
    }
    // An item of the manager's running list (as once started; no worker runs
    // before a log-in), in the state given.
    tDownloadItem* mRunning(const char* id, eDownloadState state, const char* display = "Hero|Dark Ink|3")
    {
        auto* item = new tDownloadItem;
        item->mSetDownloadID(tString(id));
        item->mSetDisplayData(tString(display));
        EXPECT_TRUE(gDownloadManager->mAddDownloadItem(item));
        gDownloadManager->mMoveItemFromPendingToConcurrent(item);
        item->mSetDownloadState(state);
        return item;
    }
    tColumnListBox& mList() { return *mLibrary().mGetDownloadsList(); }
    tColumnListBoxRow* mRow(const tDownloadItem* item)
    {
        return mLibrary().mGetMatchingDownloadRow(item);
    }
    std::string mCell(const tDownloadItem* item, unsigned long cell)
    {
        tColumnListBoxRow* row = mRow(item);
        tUIControl* control = row != nullptr ? row->mGetCellAt(cell) : nullptr;
        if (cell == 6 && control != nullptr)
            control = control->mGetControlAt(1);
        auto* label = dynamic_cast<tLabel*>(control);
        return label != nullptr ? S(label->mGetText()) : "<none>";
    }
    tCheckBox* mCheck(const tDownloadItem* item)
    {
        tColumnListBoxRow* row = mRow(item);
        return row != nullptr ? dynamic_cast<tCheckBox*>(row->mGetCellAt(0)->mGetControlAt(0))
                              : nullptr;
    }
    tButtonBase* mPanel(const char* name)
    {
        return dynamic_cast<tButtonBase*>(
            mLibrary().mGetDownloadsTabControl()->mFindControlByName(tString(name)));
    }
    void mClick(tButtonBase* button)
    {
        ASSERT_NE(button, nullptr);
        tUINotifyEventArgs click(button, eKeyModifiers(0));
        button->mOnClick(&click);
    }
    // A store book of the id in the library's contents folder, as a delivery
    // leaves it.
    void mDeliver(const std::string& id, const std::string& name)
    {
        StoreBook::tBookData book;
        book.fTexts = {{"LXI", id}, {"BKN", name}, {"BPU", "Dark Ink"}, {"BGE", "Adventure"},
                       {"BAR", "A. Artist"}, {"BAU", "W. Writer"}, {"BRT", "E"},
                       {"BPD", "2024-03-01"}};
        book.fChapters = {StoreBook::PlainChapter("chapter1.kvd", 1)};
        const std::string folder =
            S(gKvdGlobals.mGetLibrary()->mGetContentsFolder()) + "/" + id;
        ASSERT_FALSE(StoreBook::WriteStoreBook(folder, book).empty());
    }
    long long mLibraryRows(const std::string& id)
    {
        tKVDDatabaseInterface* database =
            gKvdGlobals.mGetDatabase(tKVDDatabaseInterface::kDatabaseLibrary);
        tDBDataset rows;
        if (database == nullptr ||
            !database->mSqlQuery(tString("SELECT COUNT(*) FROM LibraryTable WHERE BOOK_PAGEVALE_ID = ?"),
                                 {tDBValue(tString(id.c_str()))}, &rows) ||
            rows.mGetNumRows() == 0)
            return -1;
        return rows.mGetInt(0, 0);
    }
    size_t mTitlesOf(const std::string& id)
    {
        size_t count = 0;
        for (tTitleData* title : gKvdGlobals.mGetLibrary()->mGetLibraryContents())
            count += S(title->mGetData(tTitleData::BOOK_PAGEVALE_ID)) == id;
        return count;
    }
    void mKey(unsigned long code)
    {
        tKeyEvent key;
        key.fTranslation = kKeyTranslationEngine;
        key.fValue = code;
        tUIKeyEventArgs args(&mList(), key);
        mLibrary().mHandleKeyDownEvent(&mList(), &args);
    }
};

// Each state's row: the texts of the display data once, the speed while
// downloading and refreshed at most once a second, the progress or the
// state's word, and the completed row's centred label, hidden gauge and Read
// button.
TEST_F(tLibraryDownloadsTabTest, RowsShowTheItemsStateSpeedAndProgress)
{
    tDownloadItem* downloading = mRunning("book-a", kDownloadDownloading, "Hero|Dark Ink|3");
    downloading->mSetDownloadSpeed(45.678f);
    downloading->mSetProgress(37);
    struct tCase
    {
        eDownloadState fState;
        const char* fText;
    };
    const tCase cases[] = {{kDownloadQueued, "Pending"},  {kDownloadPending, "Pending"},
                           {kDownloadPaused, "Paused"},   {kDownloadCanceled, "Canceled"},
                           {kDownloadFailed, "Failed"},   {kDownloadCompleted, "Completed"}};
    std::vector<tDownloadItem*> others;
    for (const tCase& c : cases)
        others.push_back(mRunning(("book-" + std::to_string(int(c.fState))).c_str(), c.fState,
                                  "Title with | bars|Pub|Annual | 2"));
    fNow += 5;
    mShowDownloads();
    ASSERT_NE(mLibrary().mGetDownloadsTabControl(), nullptr);
    EXPECT_EQ(mLibrary().mGetDownloadsTabControl()->mGetVisibility(), kVisibilityVisible);
    ASSERT_EQ(mList().mGetRowCount(), 7u);

    EXPECT_EQ(mCell(downloading, 2), "Hero");
    EXPECT_EQ(mCell(downloading, 3), "Dark Ink");
    EXPECT_EQ(mCell(downloading, 4), "3");
    EXPECT_EQ(mCell(downloading, 5), "45.68");
    EXPECT_EQ(mCell(downloading, 6), "37%");
    for (size_t i = 0; i < others.size(); ++i)
    {
        SCOPED_TRACE(cases[i].fText);
        EXPECT_EQ(mCell(others[i], 2), "Title with ");
        EXPECT_EQ(mCell(others[i], 3), " bars");
        EXPECT_EQ(mCell(others[i], 4), "Pub|Annual | 2");
        EXPECT_EQ(mCell(others[i], 5), "");
        EXPECT_EQ(mCell(others[i], 6), cases[i].fText);
    }
    tColumnListBoxRow* completed = mRow(others.back());
    auto* gauge = dynamic_cast<tGauge*>(completed->mGetCellAt(6)->mGetControlAt(0));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->mGetVisibility(), kVisibilityCollapsed);
    EXPECT_EQ(completed->mGetCellAt(6)->mGetControlAt(1)->mGetHorizontalAlignment(),
              kHorzAlignmentCenter);
    auto* read = dynamic_cast<tButtonBase*>(completed->mGetCellAt(7));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->mGetVisibility(), kVisibilityVisible);
    EXPECT_EQ(S(read->mGetName()), "ReadButton");
    EXPECT_EQ(mRow(downloading)->mGetCellAt(7)->mGetVisibility(), kVisibilityHidden);
    // A Read click on a book whose title is not there opens nothing.
    mClick(read);
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), tMainGameLoop::kLibraryScreen);

    // Half a second on: the progress follows, the speed not yet.
    downloading->mSetDownloadSpeed(12.5f);
    downloading->mSetProgress(60);
    mTick(fNow += 0.5);
    EXPECT_EQ(mCell(downloading, 5), "45.68");
    EXPECT_EQ(mCell(downloading, 6), "60%");
    mTick(fNow += 0.6);
    EXPECT_EQ(mCell(downloading, 5), "12.50");
    downloading->mSetDownloadState(kDownloadPaused);
    mTick(fNow += 1.1);
    EXPECT_EQ(mCell(downloading, 5), "");
    EXPECT_EQ(mCell(downloading, 6), "Paused");
}

// The panel: Retry only with a canceled or failed item checked; Remove asks
// first while a checked item is queued or downloading and removes failed ones
// at once; Clear All without running downloads clears every row at once; the
// all-rows box checks every row.
TEST_F(tLibraryDownloadsTabTest, ThePanelActsOnTheCheckedRowsAndAsksBeforeRemovingRunningOnes)
{
    tDownloadItem* queued = mRunning("book-q", kDownloadQueued);
    tDownloadItem* failed = mRunning("book-f", kDownloadFailed);
    tDownloadItem* done = mRunning("book-d", kDownloadCompleted);
    mShowDownloads();
    ASSERT_EQ(mList().mGetRowCount(), 3u);
    tButtonBase* retry = mPanel("RetrySelectedButton");
    tButtonBase* remove = mPanel("RemoveSelectedButton");
    ASSERT_NE(retry, nullptr);
    EXPECT_FALSE(remove->mIsEnabled());

    mCheck(queued)->mCheck();
    EXPECT_TRUE(remove->mIsEnabled());
    EXPECT_FALSE(retry->mIsEnabled());
    mCheck(failed)->mCheck();
    EXPECT_TRUE(retry->mIsEnabled());
    EXPECT_EQ(mLibrary().mGetSelectedDownloads(), (std::vector<tDownloadItem*>{queued, failed}));

    // A queued item checked: the question first; No keeps both.
    mClick(remove);
    ASSERT_TRUE(gModalManager->mHasActiveModal());
    tLibraryScreen::HandleClearSelectedDownloadsDialog(nullptr, tString("Button1"), &mLibrary());
    EXPECT_EQ(mList().mGetRowCount(), 3u);
    tLibraryScreen::HandleClearSelectedDownloadsDialog(nullptr, tString("Button0"), &mLibrary());
    EXPECT_EQ(mList().mGetRowCount(), 1u);
    EXPECT_FALSE(gDownloadManager->mDoesDownloadItemExist(tString("book-q")));
    EXPECT_FALSE(gDownloadManager->mDoesDownloadItemExist(tString("book-f")));
    EXPECT_TRUE(mLibrary().mGetSelectedDownloads().empty());
    EXPECT_EQ(mLibrary().mGetRemovedDownloadRowCount(), 2u);
    mLibrary().mSwitchToNewTab(tLibraryScreen::kStoreBooksTab);
    EXPECT_EQ(mLibrary().mGetRemovedDownloadRowCount(), 0u);
    mLibrary().mSwitchToNewTab(tLibraryScreen::kDownloadsTab);

    // Only a failed one checked: removed at once.
    tDownloadItem* failed2 = mRunning("book-f2", kDownloadFailed);
    mTick();
    mCheck(failed2)->mCheck();
    const bool dialogBefore = gModalManager->mHasActiveModal();
    mClick(remove);
    EXPECT_EQ(mRow(failed2), nullptr);
    EXPECT_EQ(gModalManager->mHasActiveModal(), dialogBefore);

    // Retry of a canceled item queues it again.
    tDownloadItem* canceled = mRunning("book-c", kDownloadCanceled);
    mTick();
    mCheck(canceled)->mCheck();
    mClick(retry);
    EXPECT_EQ(canceled->mGetDownloadState(), kDownloadQueued);
    EXPECT_EQ(gDownloadManager->mGetNextItemReadyForDownload(), canceled);
    mCheck(canceled)->mUnCheck();

    // The all-rows box, then Clear All with nothing downloading.
    canceled->mSetDownloadState(kDownloadCanceled);
    mLibrary().mGetAllCheckBox()->mCheck();
    EXPECT_EQ(mLibrary().mGetSelectedDownloads().size(), mList().mGetRowCount());
    mLibrary().mGetAllCheckBox()->mUnCheck();
    EXPECT_TRUE(mLibrary().mGetSelectedDownloads().empty());
    mClick(mPanel("ClearAllButton"));
    EXPECT_EQ(mList().mGetRowCount(), 0u);
    EXPECT_EQ(mRow(done), nullptr);
    EXPECT_FALSE(mLibrary().mGetAllCheckBox()->mIsEnabled());
    EXPECT_TRUE(gDownloadManager->mGetConcurrentList().empty());
    EXPECT_TRUE(gDownloadManager->mGetPendingList().empty());
}

// Up and Down move a selected row within the list and do nothing without
// one; the title column gets what the others leave, at least 140.
TEST_F(tLibraryDownloadsTabTest, KeysMoveTheSelectionAndTheTitleColumnKeepsItsLeast)
{
    tDownloadItem* items[] = {mRunning("book-1", kDownloadPending), mRunning("book-2", kDownloadPending),
                              mRunning("book-3", kDownloadPending)};
    mShowDownloads();
    ASSERT_EQ(mList().mGetRowCount(), 3u);
    mKey(kEngineKeyArrowDown);
    mKey(kEngineKeyArrowUp);
    EXPECT_EQ(mList().mGetIndexOfSelectedRow(), -1);
    mList().mSelectRow(mRow(items[2]), true);
    mKey(kEngineKeyArrowDown);
    EXPECT_EQ(mList().mGetIndexOfSelectedRow(), 2);
    mKey(kEngineKeyArrowUp);
    mKey(kEngineKeyArrowUp);
    mKey(kEngineKeyArrowUp);
    EXPECT_EQ(mList().mGetIndexOfSelectedRow(), 0);

    // Headers of 520 beside the title's, in a tab 600 wide.
    const long widths[] = {40, 100, 0, 100, 60, 60, 100, 60};
    for (unsigned long column = 0; column < 8; ++column)
        if (column != 2)
            mList().mSetColumnWidth(column, widths[column]);
    tUIControl* tab = mLibrary().mGetDownloadsTabControl();
    tab->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeFillParent);
    tab->mSetWidth(600);
    mTick();
    mLibrary().mUpdateDownloadsColumnListBoxWidth();
    mTick();
    EXPECT_EQ(mList().mGetColumnButtonAt(2)->mGetActualWidth(true), 140);
    tab->mSetWidth(900);
    mTick();
    mLibrary().mUpdateDownloadsColumnListBoxWidth();
    mTick();
    // Less the scroll bar while it shows.
    auto* scroll = dynamic_cast<tScrollableContainerControl*>(
        tab->mFindControlByName(tString("DownloadsScrollBox")));
    ASSERT_NE(scroll, nullptr);
    tScrollBar* bar = scroll->mGetVerticalScrollBar();
    const long barWidth = bar != nullptr && bar->mGetVisibility() == kVisibilityVisible
                              ? bar->mGetActualWidth(true)
                              : 0;
    EXPECT_EQ(mList().mGetColumnButtonAt(2)->mGetActualWidth(true), 900 - barWidth - 520);
    EXPECT_EQ(mList().mGetActualWidth(true), 900 - barWidth);
}

// A delivered book reported three times is one LibraryTable row and one
// title of tab 0, present; the row's Read button carries the title and opens
// the book in the reader.
TEST_F(tLibraryDownloadsTabTest, ADeliveredBookReportedThriceIsOneRowAndOneTitleAndReads)
{
    mDeliver("book-77", "Delivered");
    tDownloadItem* item = mRunning("book-77", kDownloadCompleted, "Delivered|Dark Ink|1");
    mShowDownloads();
    std::vector<tDownloadItem*> report{item};
    for (int i = 0; i < 3; ++i)
        mLibrary().mHandleCompletedDownloadsEvent(&report);
    EXPECT_EQ(item->mGetDownloadState(), kDownloadCompleted);
    EXPECT_EQ(mLibraryRows("book-77"), 1);
    EXPECT_EQ(mTitlesOf("book-77"), 1u);
    size_t inTab = 0;
    tTitleData* title = nullptr;
    for (tTitleData* one : mLibrary().mGetTabList(tLibraryScreen::kStoreBooksTab))
        if (S(one->mGetData(tTitleData::BOOK_PAGEVALE_ID)) == "book-77")
        {
            ++inTab;
            title = one;
        }
    ASSERT_EQ(inTab, 1u);
    EXPECT_TRUE(title->mIsLocalCopyPresent());
    EXPECT_EQ(S(title->mGetData(tTitleData::LOCAL_PATH)), "book-77/Book");
    EXPECT_EQ(S(title->mGetData(tTitleData::Cover_Name)), "book-77/Cover.jpg");
    EXPECT_EQ(S(title->mGetData(tTitleData::PUBLISHER)), "Dark Ink");
    auto* read = dynamic_cast<tButtonBase*>(mRow(item)->mGetCellAt(7));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->fUserData, static_cast<void*>(title));
    mClick(read);
    EXPECT_TRUE(mTickUntil([this] { return mLoop().mGetCurrentScreenId() == tMainGameLoop::kReaderScreen; }));
}

// A write the library database refuses: the book id and the database's text
// are logged and the item fails, so that a retry adds it again.
TEST_F(tLibraryDownloadsTabTest, ARefusedDatabaseWriteFailsTheItemWithItsLogLine)
{
    tKVDDatabaseInterface* database =
        gKvdGlobals.mGetDatabase(tKVDDatabaseInterface::kDatabaseLibrary);
    ASSERT_NE(database, nullptr);
    ASSERT_TRUE(database->mSqlQuery(
        tString("CREATE TRIGGER RefuseBooks BEFORE INSERT ON LibraryTable BEGIN "
                "SELECT RAISE(ABORT, 'database is locked'); END"),
        nullptr, false));
    mDeliver("book-88", "Refused");
    tDownloadItem* item = mRunning("book-88", kDownloadCompleted);
    mShowDownloads();
    std::vector<tDownloadItem*> report{item};
    testing::internal::CaptureStderr();
    mLibrary().mHandleCompletedDownloadsEvent(&report);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("book-88"), std::string::npos) << log;
    EXPECT_NE(log.find("constraint"), std::string::npos) << log;
    EXPECT_EQ(item->mGetDownloadState(), kDownloadFailed);
    EXPECT_EQ(mCell(item, 6), "Failed");
    EXPECT_EQ(mLibraryRows("book-88"), 0);

    // Taken again once the database takes it.
    ASSERT_TRUE(database->mSqlQuery(tString("DROP TRIGGER RefuseBooks"), nullptr, false));
    item->mSetDownloadState(kDownloadCompleted);
    mLibrary().mHandleCompletedDownloadsEvent(&report);
    EXPECT_EQ(item->mGetDownloadState(), kDownloadCompleted);
    EXPECT_EQ(mLibraryRows("book-88"), 1);
    EXPECT_EQ(mTitlesOf("book-88"), 1u);
}

// Tab 0's Download button on a missing title: the item is queued, tab 2 comes
// the next frame, and the waiting download asks for the log-in.
TEST_F(tLibraryDownloadsTabTest, TheStoreBooksDownloadButtonQueuesShowsTheTabAndAsksForTheLogIn)
{
    auto* title = new tTitleData();
    title->mAddData(tTitleData::BOOK_PAGEVALE_ID, "book-5");
    title->mAddData(tTitleData::Comic_Title, "Missing One");
    title->mAddData(tTitleData::PUBLISHER, "Dark Ink");
    title->mAddData(tTitleData::ISSUE_Num, "5");
    title->mSetLocalCopyPresent(false);
    title->mSetTitleType(tTitleData::kTitleTypeStoreBook);
    gKvdGlobals.mGetLibrary()->mAddTitleToLibraryContents(title);
    mLibrary();
    mLoop().mChangeScreens(tMainGameLoop::kLibraryScreen);
    mTick();
    mLibrary().mAddRowToColumnListBox(title);
    tColumnListBox* titles = mLibrary().mGetColumnListBox();
    ASSERT_NE(titles, nullptr);
    tColumnListBoxRow* row = titles->mGetRowAt(titles->mGetRowCount() - 1);
    EXPECT_EQ(S(dynamic_cast<tLabel*>(row->mGetCellAt(4))->mGetText()), "Missing");
    mClick(dynamic_cast<tButtonBase*>(row->mGetCellAt(5)));
    tDownloadItem* item = gDownloadManager->mGetDownloadItemGivenDownloadID(tString("book-5"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->mGetDownloadState(), kDownloadQueued);
    EXPECT_EQ(S(item->mGetDisplayData()), "Missing One|Dark Ink|5");
    EXPECT_TRUE(mLibrary().mGetGoToDownloads());
    mTick();
    EXPECT_EQ(mLibrary().mGetCurrentTab(), tLibraryScreen::kDownloadsTab);
    mTick();
    EXPECT_TRUE(mLoop().mIsLoginRequested());
    EXPECT_NE(mRow(item), nullptr);
    mLibrary().mSetRowData(row, title);
    EXPECT_EQ(S(dynamic_cast<tLabel*>(row->mGetCellAt(4))->mGetText()), "Downloading");
}

// The downloads' busy dialog over the screen: its texts from
// "Download_Text0" on, closed by the first frame with no download running.
TEST_F(tLibraryDownloadsTabTest, TheBusyDialogShowsTheDownloadTextsAndClosesWhenNoneRuns)
{
    mShowDownloads();
    gDownloadManager->mDisplayBusyModal();
    mTick();
    auto* busy = dynamic_cast<tBusyModal*>(gModalManager->mGetActiveModal());
    ASSERT_NE(busy, nullptr);
    std::vector<std::string> texts;
    for (const tString& text : busy->mGetTexts())
        texts.push_back(S(text));
    EXPECT_EQ(texts, (std::vector<std::string>{"Downloading", "Downloading.", "Downloading..",
                                               "Downloading..."}));
    // Shown once only.
    gDownloadManager->mDisplayBusyModal();
    mLoop().mMarkLoggedIn();
    EXPECT_TRUE(mTickUntil([] { return !gModalManager->mHasActiveModal(); }));
}
