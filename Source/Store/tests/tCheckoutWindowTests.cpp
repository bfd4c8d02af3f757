// The checkout window in the application: the shell's one window on the built
// skin's layouts, over the globals' cart and wish list, linked to a store
// screen; the column widths and the rows that fill the list, the totals, the
// ticks, both tabs, and orders handed to the download manager, which buys and
// delivers them from the local store servers into the library.

#include "Source/Reader/tests/tReaderScreenTestFixture.h"

#include "Database/tDBDataset.h"
#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "Source/Database/tKVDDatabaseInterface.h"
#include "Source/Library/tComicBookLibrary.h"
#include "Source/Library/tLibraryScreen.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Store/tCheckoutWindow.h"
#include "Source/Store/tDownloadManager.h"
#include "Source/Store/tKVDAccount.h"
#include "Source/Store/tStoreScreen.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tRadioButton.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Modals/tMessageDialog.h"
#include "UserInterface/Modals/tModalManager.h"
#include "support/tStoreWebFixture.h"

#include <gtest/gtest.h>

#include <memory>

using StoreWeb::Servers;
using StoreWeb::Users;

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
void UpdateDownloads(tKvdScreen* library, bool withSpeed)
{
    if (auto* screen = dynamic_cast<tLibraryScreen*>(library))
        screen->mUpdateDownloadsTab(withSpeed);
}

std::string S(const tString& text)
{
    return ReaderTest::Str(text);
}

struct tTitle
{
    std::string fName;
    std::string fId;
    const char* fRating = "E";
};

} // namespace

class tCheckoutWindowTest : public tReaderScreenTest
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
        factory.fUpdateDownloadsTab = UpdateDownloads;
        tMainGameLoop::mSetScreenFactory(factory);
        mStartReader();
        ASSERT_TRUE(mTickUntil([] { return gKvdGlobals.mGetLibrary() != nullptr; }));
        ASSERT_NE(gDownloadManager, nullptr);
        ASSERT_NE(mLoop().mGetShell(), nullptr);
        ASSERT_NE(mLoop().mGetShell()->mGetCheckoutWindow(), nullptr);
        fStore = std::make_unique<tStoreScreen>(&mLoop());
        mWindow().mSetStoreScreen(fStore.get());
    }
    void TearDown() override
    {
        gKvdGlobals.mRemoveAllTitlesFromCart();
        gKvdGlobals.mRemoveAllTitlesFromWishlist();
        if (tMainGameLoop::fMainGameLoop != nullptr && mLoop().mGetShell() != nullptr)
            if (tCheckoutWindow* window = mLoop().mGetShell()->mGetCheckoutWindow())
                window->mSetStoreScreen(nullptr);
        fStore.reset();
        tReaderScreenTest::TearDown();
        unsetenv("XDG_DOCUMENTS_DIR");
        gKvdGlobals.mGetAccount()->mSetUserName(tString());
        gKvdGlobals.mGetAccount()->mSetPassword(tString());
    }

    tCheckoutWindow& mWindow() { return *mLoop().mGetShell()->mGetCheckoutWindow(); }
    tColumnListBox& mList() { return *mWindow().mGetListBox(); }
    tLibraryScreen& mLibrary()
    {
        return *dynamic_cast<tLibraryScreen*>(mLoop().mGetScreen(tMainGameLoop::kLibraryScreen));
    }
    template <class tControl>
    tControl* mControl(const char* name)
    {
        tUIControl* base = mWindow().mGetBaseControl();
        return base != nullptr ? dynamic_cast<tControl*>(base->mFindControlByName(name)) : nullptr;
    }
    std::string mLabel(const char* name)
    {
        auto* label = mControl<tLabel>(name);
        return label != nullptr ? S(label->mGetText()) : "<none>";
    }
    void mClickWindow(const char* name)
    {
        auto* button = mControl<tButtonBase>(name);
        ASSERT_NE(button, nullptr) << name;
        tUINotifyEventArgs args(button, eKeyModifiers(0));
        button->mOnClick(&args);
    }

    // Titles put into the cart or the wish list as the store screen's
    // records would be.
    static std::unique_ptr<tTitleData> mRecord(const tTitle& title)
    {
        auto record = std::make_unique<tTitleData>();
        record->mAddData(tTitleData::Comic_Title, title.fName.c_str());
        record->mAddData(tTitleData::PUBLISHER, "Dark Ink");
        record->mAddData(tTitleData::ISSUE_Num, "3");
        record->mAddData(tTitleData::WRITER, "W. Writer");
        record->mAddData(tTitleData::ARTIST, "A. Artist");
        record->mAddData(tTitleData::Rating, title.fRating);
        record->mAddData(tTitleData::BOOK_PAGEVALE_ID, title.fId.c_str());
        return record;
    }
    void mFillCart(const std::vector<tTitle>& titles)
    {
        for (const tTitle& title : titles)
            EXPECT_TRUE(gKvdGlobals.mAddTitleToCart(mRecord(title).get()));
        mWindow().mInvalidateListBoxData(true, false);
    }
    void mFillWishlist(const std::vector<tTitle>& titles)
    {
        for (const tTitle& title : titles)
            EXPECT_TRUE(gKvdGlobals.mAddTitleToWishlist(mRecord(title).get()));
        mWindow().mInvalidateListBoxData(false, false);
    }
    // The window shown with room for the rows asked for, and a frame.
    void mShow(unsigned long rows = 8)
    {
        mWindow().mShowWindow(true);
        tButton* header = mWindow().mGetHeaderButton(kCartInfoTitle);
        ASSERT_NE(header, nullptr);
        mList().mSetHeight((unsigned long)(header->mGetActualHeight(true) + 40 * long(rows)));
        mTick();
        mWindow().mUpdate(0);
        mTick();
    }
    tCheckoutListBoxRow& mRow(size_t i) { return *mWindow().mGetRows().at(i); }
    std::vector<std::string> mTitles()
    {
        std::vector<std::string> titles;
        for (tCheckoutListBoxRow* row : mWindow().mGetRows())
            titles.push_back(row->mGetTitle() != nullptr
                                 ? S(row->mGetTitle()->mGetData(tTitleData::Comic_Title))
                                 : "");
        return titles;
    }
    tMessageDialog* mDialog()
    {
        return gModalManager != nullptr
                   ? dynamic_cast<tMessageDialog*>(gModalManager->mGetActiveModal())
                   : nullptr;
    }
    // The active dialog's text, the dialog then closed by its button.
    std::string mAnswer(const char* button)
    {
        tMessageDialog* dialog = mDialog();
        if (dialog == nullptr)
            return "<no dialog>";
        const std::string text = S(dialog->mGetMessage());
        auto* control = dynamic_cast<tButtonBase*>(
            dialog->mGetBaseControl()->mFindControlByName(tString(button)));
        if (control == nullptr)
            return "<no " + std::string(button) + ">";
        tUINotifyEventArgs args(control, eKeyModifiers(0));
        control->mOnClick(&args);
        mTick();
        return text;
    }

    std::unique_ptr<tStoreScreen> fStore;
};

// The widths of the columns: Rating and Price 100 each, the other three
// sharing what is left beside the corner; a list narrower than 100 gives
// Rating all of it and sets nothing else.
TEST_F(tCheckoutWindowTest, ColumnsShareTheWidthBesideTheCorner)
{
    ASSERT_EQ(mList().mGetColumnCount(), 5u);
    tUIControl* corner = mList().mGetCornerImageControl();
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(S(corner->mGetSkin()), "Checkout_ColumnListBoxCornerButton");
    mShow();
    ASSERT_EQ(corner->mGetActualWidth(true), 16);
    auto width = [&](eCartInfo column)
    { return mWindow().mGetHeaderButton(column)->mGetActualWidth(true); };

    mList().mSetWidth(400);
    mWindow().mSetColumnListboxWidths();
    EXPECT_EQ(width(kCartInfoRating), 100);
    EXPECT_EQ(width(kCartInfoPrice), 100);
    for (eCartInfo shared : {kCartInfoTitle, kCartInfoPublisher, kCartInfoPurchaseType})
        EXPECT_EQ(width(shared), 61) << int(shared);

    mList().mSetWidth(90 + 16);
    mWindow().mSetColumnListboxWidths();
    EXPECT_EQ(width(kCartInfoRating), 90);
    EXPECT_EQ(width(kCartInfoPrice), 100);
    EXPECT_EQ(width(kCartInfoTitle), 61);

    // The headers carry the columns' texts in the label the window puts in.
    std::vector<std::string> captions;
    for (const auto& [column, text] : gCartInfo())
    {
        auto* label = dynamic_cast<tLabel*>(mWindow().mGetHeaderButton(column)->mGetControlAt(0));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(S(label->mGetSkin()), "BlankSquareLabel");
        captions.push_back(S(label->mGetText()));
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Title", "Rating", "Publisher", "Purchase Type",
                                                  "Price"}));
}

// Three titles with room for eight rows: eight rows, the five below the
// titles empty, disabled and without tick box; the rows show title,
// publisher and rating and start at "Single Issue" for 1 each. "Special" and
// "Subscription" make a total of 9; taking a title out refills the list and
// every type goes back to the first.
TEST_F(tCheckoutWindowTest, TheCartFillsItsRowsAndTotalsThePurchaseTypes)
{
    mFillCart({{"Hero", "book-1", "C-13"}, {"Moon", "book-2"}, {"Tide", "book-3"}});
    mShow(8);
    ASSERT_EQ(mWindow().mGetRows().size(), 8u);
    EXPECT_EQ(mTitles(), (std::vector<std::string>{"Hero", "Moon", "Tide", "", "", "", "", ""}));
    for (size_t i = 3; i < 8; ++i)
    {
        EXPECT_FALSE(mRow(i).mGetRowControl()->mIsEnabled()) << i;
        EXPECT_EQ(mRow(i).mGetCheckBox()->mGetVisibility(), kVisibilityHidden) << i;
        EXPECT_EQ(mRow(i).mGetPriceLayout()->mGetVisibility(), kVisibilityHidden) << i;
        EXPECT_EQ(mRow(i).mGetPrice(), 0) << i;
    }
    EXPECT_EQ(S(mRow(0).mGetTitleLabel()->mGetText()), "Hero");
    EXPECT_EQ(S(mRow(0).mGetPublisherLabel()->mGetText()), "Dark Ink");
    EXPECT_EQ(S(mRow(0).mGetRatingImage()->mGetSkin()), "Checkout_RatingC-13");
    EXPECT_EQ(S(mRow(4).mGetRatingImage()->mGetSkin()), "Checkout_Rating");
    EXPECT_EQ(S(mRow(0).mGetTypeList()->mGetDropDownButton()->mGetSkin()),
              "Checkout_DropDownListButton");
    EXPECT_EQ(mLabel("Checkout_CartTotalLabel"), "3");
    EXPECT_TRUE(mControl<tButton>("Checkout_ConfirmOrderButton")->mIsEnabled());

    mRow(0).mGetTypeList()->mSelectItem(tString("Special"));
    mRow(1).mGetTypeList()->mSelectItem(tString("Subscription"));
    EXPECT_EQ(S(mRow(0).mGetPriceLabel()->mGetText()), "5");
    EXPECT_EQ(mLabel("Checkout_CartTotalLabel"), "9");
    EXPECT_EQ(mLabel("Checkout_PromotionTotalLabel"), "0");
    EXPECT_EQ(mLabel("Checkout_CodeTotalLabel"), "0");
    EXPECT_EQ(mLabel("Checkout_ChargeTotalLabel"), "9");

    mRow(2).mGetCheckBox()->mCheck();
    mClickWindow("Checkout_RemoveFromButton");
    mWindow().mUpdate(0);
    EXPECT_EQ(gKvdGlobals.mGetCart().size(), 2u);
    EXPECT_EQ(mTitles(), (std::vector<std::string>{"Hero", "Moon", "", "", "", "", "", ""}));
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(S(mRow(i).mGetTypeList()->mGetText()), "Single Issue") << i;
    EXPECT_EQ(mLabel("Checkout_ChargeTotalLabel"), "2");
}

// Ticks: two rows ticked enable move and remove and select their rows;
// unticking both disables them again. Moving the ticked cart titles puts
// them on the wish list and takes them out of the cart.
TEST_F(tCheckoutWindowTest, TicksEnableMoveAndRemoveAndMoveToTheWishlist)
{
    mFillCart({{"Hero", "book-1"}, {"Moon", "book-2"}, {"Tide", "book-3"}});
    mShow(8);
    auto* move = mControl<tButton>("Checkout_MoveToButton");
    auto* remove = mControl<tButton>("Checkout_RemoveFromButton");
    ASSERT_NE(move, nullptr);
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(move->mIsEnabled());
    EXPECT_EQ(mLabel("Checkout_MoveToLabel"), "Move to Wishlist");
    EXPECT_EQ(mLabel("Checkout_RemoveFromLabel"), "Remove from Cart");

    mRow(0).mGetCheckBox()->mCheck();
    mRow(2).mGetCheckBox()->mCheck();
    EXPECT_EQ(mWindow().mGetTickedCount(), 2);
    EXPECT_TRUE(move->mIsEnabled());
    EXPECT_TRUE(remove->mIsEnabled());
    EXPECT_TRUE(mRow(0).mGetRowControl()->mIsSelected());
    EXPECT_TRUE(mRow(2).mGetRowControl()->mIsSelected());
    mRow(0).mGetCheckBox()->mUnCheck();
    mRow(2).mGetCheckBox()->mUnCheck();
    EXPECT_EQ(mWindow().mGetTickedCount(), 0);
    EXPECT_FALSE(move->mIsEnabled());
    EXPECT_FALSE(remove->mIsEnabled());
    EXPECT_FALSE(mRow(0).mGetRowControl()->mIsSelected());

    // A row selected in the list ticks its box.
    mList().mSelectRow(mRow(1).mGetRowControl(), true);
    EXPECT_TRUE(mRow(1).mGetCheckBox()->mIsChecked());
    mClickWindow("Checkout_MoveToButton");
    mWindow().mUpdate(0);
    EXPECT_EQ(mTitles()[0], "Hero");
    EXPECT_EQ(mTitles()[1], "Tide");
    ASSERT_EQ(gKvdGlobals.mGetWishlist().size(), 1u);
    EXPECT_EQ(S(gKvdGlobals.mGetWishlist()[0]->mGetData(tTitleData::Comic_Title)), "Moon");
    EXPECT_FALSE(move->mIsEnabled());
}

// The wish-list tab: the purchase-type header's caption hidden, rows with a
// preview button and no type list, the captions of the buttons, the details
// of the selected title, and tac icons across the details panel.
TEST_F(tCheckoutWindowTest, TheWishlistTabShowsTheSelectedTitlesDetails)
{
    mFillWishlist({{"Hero", "book-1"}, {"Moon", "book-2"}});
    mShow(8);
    auto* tab = mControl<tRadioButton>("Checkout_WishlistTabRadioButton");
    ASSERT_NE(tab, nullptr);
    tab->mCheck();
    EXPECT_EQ(mWindow().mGetCurrentTab(), kCheckoutTabWishlist);
    mTick();
    mWindow().mUpdate(0);
    mTick();
    mWindow().mUpdate(0);
    EXPECT_EQ(mTitles()[0], "Hero");
    EXPECT_EQ(mTitles()[1], "Moon");
    auto* header = mWindow().mGetHeaderButton(kCartInfoPurchaseType);
    EXPECT_EQ(header->mGetControlAt(0)->mGetVisibility(), kVisibilityHidden);
    EXPECT_EQ(mRow(0).mGetPreviewButton()->mGetVisibility(), kVisibilityVisible);
    EXPECT_EQ(mRow(0).mGetTypeList()->mGetVisibility(), kVisibilityHidden);
    EXPECT_EQ(mLabel("Checkout_MoveToLabel"), "Move to Cart");
    EXPECT_EQ(mLabel("Checkout_RemoveFromLabel"), "Remove from Wishlist");
    EXPECT_EQ(mControl<tUIControl>("Checkout_WishlistDataLayout")->mGetVisibility(),
              kVisibilityVisible);
    EXPECT_EQ(mControl<tUIControl>("Checkout_CheckoutDataLayout")->mGetVisibility(),
              kVisibilityHidden);

    mList().mSelectRow(mRow(1).mGetRowControl(), true);
    EXPECT_EQ(mLabel("Checkout_WishlistTitleLabel"), "Moon");
    EXPECT_EQ(mLabel("Checkout_WishlistIssueLabel"), "Issue #3");
    EXPECT_EQ(mLabel("Checkout_WishlistPublisherLabel"), "Dark Ink");
    EXPECT_EQ(mLabel("Checkout_WishlistWriterLabel"), "Written by W. Writer");
    EXPECT_EQ(mLabel("Checkout_WishlistArtistLabel"), "Art by A. Artist");
    // No cover of its own: the default picture (which the recording renderer
    // does not draw; the pixel test shows it).
    EXPECT_EQ(mControl<tImageControl>("Checkout_WishlistPreviewImage")->mGetImage(),
              mWindow().mGetDefaultPreviewBitmap());

    // As many tac icons as fit across the panel, each 8 apart.
    const std::vector<tImageControl*>& icons = mWindow().mGetTacIcons();
    ASSERT_GT(icons.size(), 3u);
    tUIControl* iconRow = mControl<tUIControl>("Checkout_WishlistTacIconLayout");
    tUIControl* panel = mControl<tUIControl>("Checkout_WishlistDataLayout");
    EXPECT_LE(iconRow->mGetActualWidth(true), panel->mGetActualWidth(true));
    EXPECT_GT(iconRow->mGetActualWidth(true) + 14 + 8, panel->mGetActualWidth(true));
    EXPECT_EQ(icons.front()->mGetMargin().fRight, 8u);
    EXPECT_EQ(icons.back()->mGetMargin().fRight, 0u);
    EXPECT_EQ(S(icons.front()->mGetSkin()), "Checkout_WishlistTacIcon");

    // Moving back to the cart: the row selected alone is the one ticked.
    mList().mSelectRow(mRow(0).mGetRowControl(), true);
    EXPECT_FALSE(mRow(1).mGetCheckBox()->mIsChecked());
    mClickWindow("Checkout_MoveToButton");
    mWindow().mUpdate(0);
    EXPECT_EQ(gKvdGlobals.mGetCart().size(), 1u);
    EXPECT_EQ(mTitles()[0], "Moon");
    EXPECT_EQ(mTitles()[1], "");
}

// The texts of the download-start dialog from the shipped table: the number
// and "title" or "titles", never more than 64 characters, and a text with
// other placeholders is filled in without reading what is not there.
TEST_F(tCheckoutWindowTest, TheDownloadStartedTextFormatsTheShippedText)
{
    const tString shipped = tMainGameLoop::mGetText(tString("Download_Started"));
    ASSERT_NE(S(shipped), "Download_Started");
    EXPECT_EQ(S(tCheckoutWindow::mFormatDownloadStarted(shipped, 2)).rfind("2 titles ", 0), 0u);
    EXPECT_EQ(S(tCheckoutWindow::mFormatDownloadStarted(shipped, 1)).rfind("1 title ", 0), 0u);
    EXPECT_LE(tCheckoutWindow::mFormatDownloadStarted(shipped, 1000000).mStrLen(), 64);
    EXPECT_EQ(S(tCheckoutWindow::mFormatDownloadStarted(tString("%s%n%s %d"), 3)), "%s%n%s 3");
    EXPECT_EQ(S(tCheckoutWindow::mFormatDownloadStarted(tString("%d %s, %d %s"), 3)),
              "3 titles, %d %s");
    EXPECT_EQ(tCheckoutWindow::mFormatDownloadStarted(tString(std::string(100, 'x').c_str()), 1)
                  .mStrLen(),
              64);
    for (const char* key : {"Checkout_Repurchase", "Dialog_ViewDownloads"})
        EXPECT_NE(S(tMainGameLoop::mGetText(tString(key))), key);
}

// An order of two new titles and one already on the downloads list: the
// repurchase note in an informational dialog, then the download-start
// dialog with 2 and "titles"; two items queued, the cart empty, the window
// hidden. An order of a title the manager refuses (no book id) starts
// nothing, and the cart still empties.
TEST_F(tCheckoutWindowTest, AnOrderQueuesTheNewTitlesAndSaysWhatItStarted)
{
    auto* running = new tDownloadItem;
    running->mSetDownloadID(tString("book-2"));
    ASSERT_TRUE(gDownloadManager->mAddDownloadItem(running));
    mFillCart({{"Hero", "book-1"}, {"Moon", "book-2"}, {"Tide", "book-3"}});
    mShow(8);
    mClickWindow("Checkout_ConfirmOrderButton");
    EXPECT_TRUE(gKvdGlobals.mGetCart().empty());
    EXPECT_FALSE(mWindow().mIsVisible());
    EXPECT_EQ(mTitles()[0], "");
    ASSERT_EQ(gDownloadManager->mGetPendingList().size(), 3u);
    tDownloadItem* hero = gDownloadManager->mGetDownloadItemGivenDownloadID(tString("book-1"));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(S(hero->mGetDisplayData()), "Hero|Dark Ink|3");
    EXPECT_EQ(hero->mGetDownloadState(), kDownloadQueued);
    EXPECT_NE(hero->mGetDatabaseID(), -1);
    EXPECT_EQ(mAnswer("Button1"), S(tMainGameLoop::mGetText(tString("Checkout_Repurchase"))));
    const std::string started = mAnswer("Button0");
    EXPECT_EQ(started, S(tCheckoutWindow::mFormatDownloadStarted(
                           tMainGameLoop::mGetText(tString("Download_Started")), 2)));
    EXPECT_EQ(mDialog(), nullptr);

    mFillCart({{"Nameless", ""}});
    mShow(8);
    const size_t before = gDownloadManager->mGetPendingList().size();
    mClickWindow("Checkout_ConfirmOrderButton");
    EXPECT_TRUE(gKvdGlobals.mGetCart().empty());
    EXPECT_EQ(gDownloadManager->mGetPendingList().size(), before);
    EXPECT_EQ(mDialog(), nullptr);
    EXPECT_FALSE(mControl<tButton>("Checkout_ConfirmOrderButton")->mIsEnabled());
}

// An order of three titles of the local store: each bought and delivered by
// the download manager to its end state, each a library title, and the
// download-start dialog's "Button1" showing the library's downloads tab with
// the three.
TEST_F(tCheckoutWindowTest, AnOrderIsBoughtDeliveredIntoTheLibraryAndShownOnTheDownloadsTab)
{
    ASSERT_TRUE(Servers().fRunning) << "the local store servers did not start";
    Users().mClearState();
    StoreWeb::UseServers();
    Users().mAddAccount("reader", "Secret99");
    gKvdGlobals.mGetAccount()->mSetUserName(tString("reader"));
    gKvdGlobals.mGetAccount()->mSetPassword(tString("Secret99"));
    gDownloadManager->mSetRetryWait(0.002);
    std::vector<tTitle> titles;
    for (size_t i = 1; i <= 3; ++i)
    {
        const std::string id = tLocalServices::mBookID(i);
        StoreBook::tBookData book;
        book.fTexts = {{"LXI", id}, {"BKN", "Book " + std::to_string(i)}, {"BPU", "Dark Ink"}};
        book.fChapters = {StoreBook::PlainChapter("chapter1.kvd", 1)};
        ASSERT_FALSE(
            StoreBook::WriteStoreBook(Users().mStateFolder() + "/books/" + id, book).empty());
        titles.push_back({"Book " + std::to_string(i), id});
    }
    mLoop().mMarkLoggedIn();
    mFillCart(titles);
    mShow(8);
    mClickWindow("Checkout_ConfirmOrderButton");
    ASSERT_TRUE(mTickUntil(
        [&]
        {
            for (const tTitle& title : titles)
            {
                tDownloadItem* item =
                    gDownloadManager->mGetDownloadItemGivenDownloadID(tString(title.fId.c_str()));
                if (item == nullptr || item->mGetDownloadState() != kDownloadCompleted)
                    return false;
            }
            return true;
        }));
    ASSERT_TRUE(mTickUntil(
        [&]
        {
            size_t found = 0;
            for (tTitleData* title : gKvdGlobals.mGetLibrary()->mGetLibraryContents())
                for (const tTitle& bought : titles)
                    found += S(title->mGetData(tTitleData::BOOK_PAGEVALE_ID)) == bought.fId;
            return found == titles.size();
        }));
    EXPECT_EQ(Users().mRequestCount("/kvd/Purchase.cgi"), 3u);
    EXPECT_EQ(Users().mRequestCount("/kvd/Complete.cgi"), 3u);

    ASSERT_NE(mDialog(), nullptr);
    mAnswer("Button1");
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), tMainGameLoop::kLibraryScreen);
    mTick();
    EXPECT_EQ(mLibrary().mGetCurrentTab(), long(tLibraryScreen::kDownloadsTab));
    ASSERT_NE(mLibrary().mGetDownloadsList(), nullptr);
    EXPECT_EQ(mLibrary().mGetDownloadsList()->mGetRowCount(), 3u);
}
