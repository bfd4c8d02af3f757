// The store screen's cart and wish list kept in step with the rows' toggles
// and the information box, the selected titles, the list's column order, and
// the screen's small pure rules (button values, the tile grid, prices, where
// the big title box goes).

#include "Source/Database/tests/tDatabaseTestFixture.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Store/tStoreScreen.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tToggleButton.h"
#include "UserInterface/Layout/tDirectLayout.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

std::string S(const tString& text)
{
    const unsigned char* bytes = text.mUTF8Str();
    return bytes != nullptr ? reinterpret_cast<const char*>(bytes) : "";
}

// The screen in the list view over a column list and an information box of
// the test's own.
class tCartScreen : public tStoreScreen
{
public:
    using tStoreScreen::tStoreScreen;

    void mUseList(tColumnListBox* list, tUIControl* info)
    {
        fColumnListBox = list;
        fListViewInfoBox = info;
        fViewMode = kViewModeList;
    }
    void mShowTab(long tab) { fCurrentTab = tab; }
    void mSetLastBoxed(tTitleData* title) { fLastBoxedTitle = title; }
    void mAddTabTitle(long tab, tTitleData* title) { fTitleLists[tab].push_back(title); }
};

class tStoreCartTest : public tDatabaseTest
{
protected:
    void SetUp() override
    {
        tDatabaseTest::SetUp();
        gKvdGlobals.mRemoveAllTitlesFromCart();
        gKvdGlobals.mRemoveAllTitlesFromWishlist();
        tComicDisplayBase::gSortIndexes.clear();
        fLoop = std::make_unique<tMainGameLoop>();
        fScreen = std::make_unique<tCartScreen>(fLoop.get());
        fList = std::make_unique<tColumnListBox>();
        fInfo = std::make_unique<tDirectLayout>();
        auto* buy = new tToggleButton();
        buy->mSetName(tString("BuyButton"));
        buy->mSetTag(tStoreScreen::kCartToggleTag);
        buy->fValueChangedEvent.mAddHandler<tStoreScreen>(fScreen.get(),
                                                          &tStoreScreen::mHandleValueChanged);
        fInfo->mAddControl(buy);
        fInfoBuy = buy;
        fScreen->mUseList(fList.get(), fInfo.get());
        for (int i = 0; i < 3; ++i)
            mTitle("Title " + std::to_string(i), "B" + std::to_string(i));
        for (tTitleData* title : fTitles)
            fScreen->mAddRowToColumnListBox(title);
    }
    void TearDown() override
    {
        gKvdGlobals.mRemoveAllTitlesFromCart();
        gKvdGlobals.mRemoveAllTitlesFromWishlist();
        fScreen.reset();
        fList.reset();
        fInfo.reset();
        fLoop.reset();
        tComicDisplayBase::gSortIndexes.clear();
        for (tTitleData* title : fTitles)
            delete title;
        tDatabaseTest::TearDown();
    }

    tTitleData* mTitle(const std::string& name, const std::string& id)
    {
        auto* title = new tTitleData();
        title->mAddData(tTitleData::Comic_Title, name.c_str());
        title->mAddData(tTitleData::BOOK_PAGEVALE_ID, id.c_str());
        fTitles.push_back(title);
        return title;
    }
    tToggleButton* mToggle(unsigned long row)
    {
        return dynamic_cast<tToggleButton*>(
            fList->mGetRowAt(row)->mGetCellAt(tStoreScreen::kCartCell));
    }
    std::string mToggleLabel(unsigned long row)
    {
        auto* label = dynamic_cast<tLabel*>(
            mToggle(row)->mFindControlByName(tStoreScreen::kBuyButtonLabelName));
        return label != nullptr ? S(label->mGetText()) : "<none>";
    }
    std::vector<std::string> mCartIDs()
    {
        std::vector<std::string> ids;
        for (const tTitleData* title : gKvdGlobals.mGetCart())
            ids.push_back(S(title->mGetData(tTitleData::BOOK_PAGEVALE_ID)));
        return ids;
    }
    std::vector<bool> mChecked()
    {
        std::vector<bool> checked;
        for (unsigned long row = 0; row < fList->mGetRowCount(); ++row)
            checked.push_back(mToggle(row)->mIsChecked());
        return checked;
    }

    std::unique_ptr<tMainGameLoop> fLoop;
    std::unique_ptr<tCartScreen> fScreen;
    std::unique_ptr<tColumnListBox> fList;
    std::unique_ptr<tDirectLayout> fInfo;
    tToggleButton* fInfoBuy = nullptr;
    std::vector<tTitleData*> fTitles;
};

// A row's toggle puts its title into the cart and out again, labelled to
// say so; the information box is refilled only when it shows a title of the
// same book id, a copy included.
TEST_F(tStoreCartTest, ARowToggleRefillsTheInformationBoxOnlyForItsBookID)
{
    tTitleData copyOfFirst;
    copyOfFirst.mCopyTitleData(fTitles[0]);
    const struct
    {
        unsigned long fRow;
        tTitleData* fShown;
        bool fRefilled;
    } cases[] = {
        {0, fTitles[0], true},
        {1, fTitles[0], false},
        {0, &copyOfFirst, true},
        {2, nullptr, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fRow);
        fInfo->fUserData = c.fShown;
        fScreen->mSetLastBoxed(nullptr);
        mToggle(c.fRow)->mCheck();
        EXPECT_EQ(mCartIDs(), std::vector<std::string>{"B" + std::to_string(c.fRow)});
        EXPECT_EQ(mToggleLabel(c.fRow), "In Cart");
        EXPECT_EQ(fScreen->mGetLastBoxedTitle() != nullptr, c.fRefilled);
        fScreen->mSetLastBoxed(nullptr);
        mToggle(c.fRow)->mUnCheck();
        EXPECT_TRUE(gKvdGlobals.mGetCart().empty());
        EXPECT_EQ(mToggleLabel(c.fRow), "Buy");
        EXPECT_EQ(fScreen->mGetLastBoxedTitle() != nullptr, c.fRefilled);
    }
}

// The information box's own toggle acts on the title it shows and checks
// that title's row.
TEST_F(tStoreCartTest, TheInformationBoxToggleChecksTheRowOfItsTitle)
{
    fInfo->fUserData = fTitles[1];
    fInfoBuy->mCheck();
    EXPECT_EQ(mCartIDs(), std::vector<std::string>{"B1"});
    EXPECT_EQ(mChecked(), (std::vector<bool>{false, true, false}));
    fInfoBuy->mUnCheck();
    EXPECT_TRUE(gKvdGlobals.mGetCart().empty());
    EXPECT_EQ(mChecked(), (std::vector<bool>{false, false, false}));
}

// What the checkout window calls: a title twice is one entry, removing the
// cart's own copy unchecks its row, and a finished order unchecks every row
// it held while the cart empties.
TEST_F(tStoreCartTest, CheckoutCallsKeepRowsAndCartInStep)
{
    fScreen->mAddTitleToCart(fTitles[0], true, true);
    fScreen->mAddTitleToCart(fTitles[0], true, true);
    fScreen->mAddTitleToCart(fTitles[2], true, true);
    EXPECT_EQ(mCartIDs(), (std::vector<std::string>{"B0", "B2"}));
    EXPECT_EQ(mChecked(), (std::vector<bool>{true, false, true}));

    fScreen->mRemoveTitleFromCart(gKvdGlobals.mGetCart().front(), true, true);
    EXPECT_EQ(mCartIDs(), std::vector<std::string>{"B2"});
    EXPECT_EQ(mChecked(), (std::vector<bool>{false, false, true}));
    fScreen->mRemoveTitleFromCart(fTitles[1], true, true);
    EXPECT_EQ(mCartIDs(), std::vector<std::string>{"B2"});

    fScreen->mAddTitleToCart(fTitles[1], true, false);
    fScreen->mRemoveAllTitlesFromCart(true, true);
    EXPECT_TRUE(gKvdGlobals.mGetCart().empty());
    EXPECT_EQ(mChecked(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(mToggleLabel(2), "Buy");
}

// The wish list: added once, flagged; removed on the wish-list tab, the tab
// loses the title.
TEST_F(tStoreCartTest, WishlistChangesReachTheWishlistTab)
{
    fScreen->mAddTitleToWishlist(fTitles[0]);
    fScreen->mAddTitleToWishlist(fTitles[0]);
    fScreen->mAddTitleToWishlist(fTitles[1]);
    EXPECT_EQ(gKvdGlobals.mGetWishlist().size(), 2u);
    EXPECT_TRUE(fTitles[0]->mIsInWishlist());
    fScreen->mShowTab(tStoreScreen::kWishlistTab);
    fScreen->mUpdateTitleInformation();
    EXPECT_EQ(fScreen->mGetTab(tStoreScreen::kWishlistTab).size(), 2u);

    fScreen->mRemoveTitleFromWishlist(gKvdGlobals.mGetWishlist().front());
    EXPECT_EQ(gKvdGlobals.mGetWishlist().size(), 1u);
    ASSERT_EQ(fScreen->mGetTab(tStoreScreen::kWishlistTab).size(), 1u);
    EXPECT_EQ(
        S(fScreen->mGetTab(tStoreScreen::kWishlistTab)[0]->mGetData(tTitleData::BOOK_PAGEVALE_ID)),
        "B1");
    fScreen->mRemoveTitleFromWishlist(fTitles[2]);
    EXPECT_EQ(gKvdGlobals.mGetWishlist().size(), 1u);
}

// A title box's wish-list check box acts on the selected titles that are
// the title last boxed.
TEST_F(tStoreCartTest, TheWishlistCheckBoxActsOnTheSelectedBoxedTitle)
{
    auto* box = new tToggleButton();
    box->mSetTag(tStoreScreen::kWishlistCheckBoxTag);
    fInfo->mAddControl(box);
    tUINotifyEventArgs args(box, eKeyModifiers(0));
    fScreen->mAddSelectedTitle(fTitles[0]);
    fScreen->mAddSelectedTitle(fTitles[1]);
    fScreen->mSetLastBoxed(fTitles[1]);
    box->mCheck();
    fScreen->mHandleValueChanged(box, &args); // a toggle, not a check box: nothing
    EXPECT_TRUE(gKvdGlobals.mGetWishlist().empty());

    auto* check = new tCheckBox();
    check->mSetTag(tStoreScreen::kWishlistCheckBoxTag);
    check->fValueChangedEvent.mAddHandler<tStoreScreen>(fScreen.get(),
                                                        &tStoreScreen::mHandleValueChanged);
    fInfo->mAddControl(check);
    check->mCheck();
    ASSERT_EQ(gKvdGlobals.mGetWishlist().size(), 1u);
    EXPECT_EQ(S(gKvdGlobals.mGetWishlist().front()->mGetData(tTitleData::BOOK_PAGEVALE_ID)), "B1");
    check->mUnCheck();
    EXPECT_TRUE(gKvdGlobals.mGetWishlist().empty());
}

TEST_F(tStoreCartTest, SelectedTitlesHoldNoNullsNorDuplicates)
{
    fScreen->mAddSelectedTitle(nullptr);
    fScreen->mAddSelectedTitle(fTitles[0]);
    fScreen->mAddSelectedTitle(fTitles[1]);
    fScreen->mAddSelectedTitle(fTitles[0]);
    EXPECT_EQ(fScreen->mGetSelectedTitles(), (std::vector<tTitleData*>{fTitles[0], fTitles[1]}));
    fScreen->mRemoveSelectedTitle(fTitles[2]);
    fScreen->mRemoveSelectedTitle(fTitles[0]);
    EXPECT_EQ(fScreen->mGetSelectedTitles(), std::vector<tTitleData*>{fTitles[1]});
}

// The list's order: empty issue numbers and prices count as "0", other empty
// texts as "ZZZ"; the price sorts by the stored number; rows equal in the
// clicked column fall back on the columns clicked before, latest first.
TEST_F(tStoreCartTest, ColumnsSortWithStandInsAndFallBackOnEarlierColumns)
{
    std::vector<tTitleData*> rows;
    const struct
    {
        const char *fName, *fIssue, *fPublisher, *fPrice;
    } fields[] = {
        {"", "2", "Acme", "1000"},
        {"Beta", "", "Acme", "250"},
        {"Alpha", "2", "Zeta", ""},
    };
    fList->mClearRows();
    for (const auto& f : fields)
    {
        tTitleData* title = mTitle(f.fName, std::string("X") + f.fName);
        title->mAddData(tTitleData::ISSUE_Num, f.fIssue);
        title->mAddData(tTitleData::PUBLISHER, f.fPublisher);
        title->mAddData(tTitleData::PRICE, f.fPrice);
        fScreen->mAddRowToColumnListBox(title);
    }
    const auto before = [this](unsigned long a, unsigned long b, unsigned long column)
    {
        tColumnListBoxRow* rowA = fList->mGetRowAt(a);
        tColumnListBoxRow* rowB = fList->mGetRowAt(b);
        return tStoreScreen::mColumnSortMethod(rowA, rowA->mGetCellAt(column), rowB,
                                               rowB->mGetCellAt(column), column, fScreen.get());
    };
    const struct
    {
        unsigned long fA, fB, fColumn;
        std::vector<int32_t> fHistory;
        bool fBefore;
    } cases[] = {
        {2, 0, tStoreScreen::kTitleCell, {}, true}, // "Alpha" before the empty "ZZZ"
        {1, 0, tStoreScreen::kIssueCell, {}, true}, // "0" before "2"
        {0, 1, tStoreScreen::kIssueCell, {}, false},
        {1, 0, tStoreScreen::kPriceCell, {}, true},  // 250 before 1000
        {2, 1, tStoreScreen::kPriceCell, {}, true},  // empty is "0"
        {0, 2, tStoreScreen::kIssueCell, {}, false}, // a tie, no history
        {2, 0, tStoreScreen::kIssueCell, {}, false},
        {2, 0, tStoreScreen::kIssueCell, {0, 1}, true},     // then by title
        {0, 2, tStoreScreen::kIssueCell, {2, 1}, true},     // then by publisher
        {0, 2, tStoreScreen::kIssueCell, {2, 0, 1}, false}, // latest first: title
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.fA << " " << c.fB << " in " << c.fColumn);
        tComicDisplayBase::gSortIndexes = c.fHistory;
        EXPECT_EQ(before(c.fA, c.fB, c.fColumn), c.fBefore);
        EXPECT_EQ(tComicDisplayBase::gSortIndexes, c.fHistory);
    }
}

TEST(tStoreScreenRules, ButtonValuesTileGridsAndPrices)
{
    const std::pair<const char*, unsigned long> values[] = {{"NewTitlesButton", 0},
                                                            {"FullCatalogButton", 1},
                                                            {"SubscriptionAndWishListButton", 2},
                                                            {"WishlistButton", 100},
                                                            {"", 100}};
    for (const auto& [name, value] : values)
        EXPECT_EQ(tStoreScreen::mGetButtonValue(tString(name)), value) << name;

    const struct
    {
        long fWidth, fHeight, fTileWidth, fTileHeight;
        unsigned long fColumns, fRows;
    } grids[] = {
        {1030, 650, 196, 300, 5, 2}, {1030, 650, 0, 300, 5, 2},  {1030, 650, 196, 0, 5, 2},
        {40, 40, 196, 300, 0, 0},    {245, 349, 196, 300, 0, 0}, {246, 350, 196, 300, 1, 1},
    };
    for (const auto& g : grids)
    {
        unsigned long columns = 99, rows = 99;
        tStoreScreen::mTileGrid(g.fWidth, g.fHeight, g.fTileWidth, g.fTileHeight, columns, rows);
        EXPECT_EQ(columns, g.fColumns) << g.fWidth << " x " << g.fHeight;
        EXPECT_EQ(rows, g.fRows) << g.fWidth << " x " << g.fHeight;
    }

    const std::pair<const char*, const char*> prices[] = {
        {"250", "2CB"}, {"-250", "-2CB"}, {"", ""},
        {"99", "0CB"},  {"N/A", "0CB"},   {"99999999999", "21474836CB"}};
    for (const auto& [price, text] : prices)
        EXPECT_EQ(S(tStoreScreen::mPriceText(tString(price))), text) << price;
}

// The enlarged box's place: its cover's centre on the tile's centre, moved
// left and up to keep its right and bottom edges inside the parent, and never
// above or left of it; one larger than its parent keeps its top at 0.
TEST(tStoreScreenRules, TheEnlargedBoxStaysInsideItsParent)
{
    const tUIRect cover(20, 40, 100, 150);
    const struct
    {
        long fCentreX, fCentreY, fWidth, fHeight;
        long fX, fY;
    } cases[] = {
        {500, 400, 500, 400, 430, 285},  // where the cover centres
        {1000, 400, 500, 400, 500, 285}, // past the right edge
        {500, 750, 500, 400, 430, 400},  // past the bottom edge
        {10, 400, 500, 400, 0, 285},     // past the left edge
        {500, 20, 500, 400, 430, 0},     // past the top edge
        {500, 400, 1200, 900, -200, 0},  // larger than the parent
    };
    for (const auto& c : cases)
    {
        const tUIPoint at = tStoreScreen::mEnlargedLocation(c.fCentreX, c.fCentreY, 1000, 800,
                                                            cover, c.fWidth, c.fHeight);
        EXPECT_EQ(at.fX, c.fX) << c.fCentreX << ", " << c.fCentreY;
        EXPECT_EQ(at.fY, c.fY) << c.fCentreX << ", " << c.fCentreY;
    }
}

} // namespace
