// The store screen in the program over a catalogue of 1,000 titles from the
// local store servers: the title boxes, hover tracking and the roll-over, the
// big title box's states on the frame clock, the toggles mirrored between
// roll-over, big title box and rows, the previews, the top bar, Escape, the
// featured-titles window and layouts that are missing.

#include "support/tStoreScreenFixture.h"

#include "Files/tests/tLaunchRecorder.h"
#include "Platform/qEngineKeys.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tScrollableContainerControl.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tDockLayout.h"

#include "UserInterface/Core/tUIRect.h"
#include <set>

#include <gtest/gtest.h>

using namespace StoreScreenTest;

namespace
{

std::string S(const tString& text)
{
    return gStr(text);
}

tUIRect ScreenRect(tUIControl* control)
{
    tUIRect rect;
    if (control != nullptr)
        control->mGetControlScreenRect(rect);
    return rect;
}

bool Inside(const tUIRect& inner, const tUIRect& outer)
{
    return inner.fLeft >= outer.fLeft && inner.fTop >= outer.fTop &&
           inner.fLeft + inner.fWidth <= outer.fLeft + outer.fWidth &&
           inner.fTop + inner.fHeight <= outer.fTop + outer.fHeight;
}

} // namespace

class tStoreScreenViewTest : public tStoreScreenTest
{
protected:
    tTitleData* mTitleAt(unsigned long index)
    {
        return static_cast<tTitleData*>(mTile(index)->fUserData);
    }
    tToggleButton* mRollOverBuy()
    {
        return mIn<tToggleButton>(mStore().mGetRollOver(), "BuyButton");
    }
    tToggleButton* mBigBuy() { return mIn<tToggleButton>(mStore().mGetBigTitleBox(), "BuyButton"); }
    bool mInCart(tTitleData* title)
    {
        return title != nullptr &&
               gKvdGlobals.mGetCartTitleByKVDBookID(
                   title->mGetData(tTitleData::BOOK_PAGEVALE_ID)) != gKvdGlobals.mGetCart().end();
    }
    // The roll-over's activate button on the tile, then the frames of the
    // animation.
    void mEnlarge(unsigned long index)
    {
        mHoverUntilRollOver(index);
        mClickOn(mIn<tUIControl>(mStore().mGetRollOver(), "Store_ActivateButton"));
        mRunFor(0.6);
        ASSERT_NE(mStore().mGetBigTitleBox(), nullptr);
        ASSERT_TRUE(mStore().mGetBigTitleBox()->mIsVisible());
        ASSERT_EQ(mStore().mGetBigTitleBox()->mGetTag(), long(index));
    }
    // A tile whose cover's middle lies outside the rectangle; -1 for none.
    long mTileOutside(const tUIRect& rect)
    {
        for (unsigned long i = 0; mTile(i) != nullptr; ++i)
        {
            const tUIRect cover = ScreenRect(mIn<tUIControl>(mTile(i), "Cover"));
            const long x = cover.fLeft + cover.fWidth / 2, y = cover.fTop + cover.fHeight / 3;
            if (x < rect.fLeft || x > rect.fLeft + rect.fWidth || y < rect.fTop ||
                y > rect.fTop + rect.fHeight)
                return long(i);
        }
        return -1;
    }
};

// The tiles of the first catalogue page carry their titles, filled from the
// catalogue's fields; the grid is what the tile area holds.
TEST_F(tStoreScreenViewTest, TheFirstPageShowsFilledTitleBoxes)
{
    mStartProgram();
    mShowStore();
    tStoreScreen& store = mStore();
    EXPECT_GT(store.mGetTileWidth(), 0);
    ASSERT_GT(store.mGetTilesPerPage(), 0u);
    EXPECT_EQ(store.mGetTileContainer()->mGetControlCount(), store.mGetTilesPerPage());
    tTitleData* first = mTitleAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mText(mTile(0), "Name"), S(first->mGetData(tTitleData::Comic_Title)));
    EXPECT_EQ(mText(mTile(0), "Price"),
              S(tStoreScreen::mPriceText(first->mGetData(tTitleData::PRICE))));
    EXPECT_EQ(mText(mTile(0), "IssueNumber"), "#" + S(first->mGetData(tTitleData::ISSUE_Num)));
}

// Title boxes from records of the test's own: writers past four end in
// " et al", prices are whole CB (an empty one keeps the text), a publisher
// code of other than three characters shows "PUB".
TEST_F(tStoreScreenViewTest, TitleBoxesShowWritersPricesAndPublisherCodes)
{
    mStartProgram();
    mShowStore();
    tUIControl* box = mStore().mGetBigTitleBox();
    ASSERT_NE(box, nullptr);
    const struct
    {
        std::vector<const char*> fWriters;
        const char *fPrice, *fPublisher;
        const char *fWriterList, *fPriceText, *fCode;
    } cases[] = {
        {{"A", "B", "C", "D", "E", "F"}, "250", "", "Writer(s): A, B, C, D et al", "2CB", "PUB"},
        {{"A", "B"}, "-250", "Four Code Press", "Writer(s): A, B", "-2CB", "PUB"},
        {{""}, "", "", "Writer(s): A, B", "-2CB", "PUB"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fPrice);
        tTitleData title;
        title.mAddData(tTitleData::Comic_Title, "Boxed");
        for (const char* writer : c.fWriters)
            title.mAddData(tTitleData::WRITER, writer);
        title.mAddData(tTitleData::PRICE, c.fPrice);
        title.mAddData(tTitleData::PUBLISHER, c.fPublisher);
        title.mAddData(tTitleData::BOOK_PAGEVALE_ID, "000001_KvdStoreTitle99");
        mStore().mUpdateTitleBox(box, &title);
        EXPECT_EQ(mText(box, "WriterList"), c.fWriterList);
        EXPECT_EQ(mText(box, "Price"), c.fPriceText);
        EXPECT_EQ(mText(box, "Publisher"), c.fPublisher);
        EXPECT_EQ(box->fUserData, &title);
        EXPECT_EQ(mStore().mGetLastBoxedTitle(), &title);
        box->fUserData = nullptr;
    }
}

// A box that showed a rated title, then one without a rating: no chip is
// left from before, and a rating shows again.
TEST_F(tStoreScreenViewTest, ATitleWithoutARatingShowsNoChipLeftFromBefore)
{
    mStartProgram();
    mShowStore();
    tUIControl* box = mStore().mGetBigTitleBox();
    ASSERT_NE(box, nullptr);
    tUIControl* chip = box->mFindControlByName("TitleRating");
    ASSERT_NE(chip, nullptr);
    tTitleData rated, unrated;
    rated.mAddData(tTitleData::Rating, "E");
    for (tTitleData* title : {&rated, &unrated, &rated})
    {
        mStore().mUpdateTitleBox(box, title);
        EXPECT_EQ(chip->mGetVisibility(),
                  title == &rated ? kVisibilityVisible : kVisibilityHidden);
    }
    box->fUserData = nullptr;
}

// The roll-over fades in over the cover of the tile under the mouse, moves
// with the mouse to another tile and stays out while the mouse is off the
// tiles.
TEST_F(tStoreScreenViewTest, TheRollOverFollowsTheTileUnderTheMouse)
{
    mStartProgram();
    mShowStore();
    tUIControl* rollOver = mStore().mGetRollOver();
    ASSERT_NE(rollOver, nullptr);
    EXPECT_EQ(rollOver->mGetOpacity(), 0u);
    for (unsigned long index : {0ul, 2ul})
    {
        SCOPED_TRACE(index);
        mHoverUntilRollOver(index);
        EXPECT_TRUE(rollOver->mIsDescendantOf(mTile(index)));
        EXPECT_TRUE(Inside(ScreenRect(rollOver), ScreenRect(mTile(index))));
        EXPECT_EQ(mRollOverBuy()->fUserData, mTitleAt(index));
        EXPECT_TRUE(mStore().mIsHoverTrackingAllowed());
    }
    mMoveOffTiles();
    mRunFor(1.0);
    EXPECT_EQ(mStore().mGetTileUnderMouse(), -1);
    EXPECT_EQ(rollOver->mGetOpacity(), 0u);
}

// Hovering stops while the preview window or a shell window shows, and
// while a modal dialog is up.
TEST_F(tStoreScreenViewTest, HoveringStopsUnderThePreviewWindowAndShellWindows)
{
    mStartProgram();
    mShowStore();
    tUIControl* featured = mLoop().mGetShell()->mGetFeaturedTitlesWindow();
    ASSERT_NE(featured, nullptr);
    tUIControl* preview = mStore().mGetPreviewWindow();
    ASSERT_NE(preview, nullptr);
    const std::function<void(bool)> blockers[] = {
        [&](bool on) { featured->mSetVisibility(on ? kVisibilityVisible : kVisibilityCollapsed); },
        [&](bool on) { preview->mSetVisibility(on ? kVisibilityVisible : kVisibilityCollapsed); },
    };
    for (const auto& block : blockers)
    {
        mMoveOffTiles();
        mRunFor(0.8);
        block(true);
        mMoveOverTile(1);
        mRunFor(0.5);
        EXPECT_EQ(mStore().mGetTileUnderMouse(), -1);
        block(false);
        mMoveOverTile(1);
        mRunFor(0.5);
        EXPECT_EQ(mStore().mGetTileUnderMouse(), 1);
    }
}

// The big title box grows out of its tile to its full size inside the
// window, shows the tile's title and shrinks back on Escape; the roll-over
// is reset when the shrink ends.
TEST_F(tStoreScreenViewTest, TheBigTitleBoxEnlargesInsideTheWindowAndShrinksOnEscape)
{
    mStartProgram();
    mShowStore();
    const unsigned long last = mStore().mGetTilesPerRow() - 1;
    mHoverUntilRollOver(last);
    tStoreScreen& store = mStore();
    tUIControl* box = store.mGetBigTitleBox();
    ASSERT_NE(box, nullptr);
    const tUIRect tile = ScreenRect(mTile(last));
    mClickOn(mIn<tUIControl>(store.mGetRollOver(), "Store_ActivateButton"));
    EXPECT_TRUE(store.mIsEnlargeRequested());
    mTick(fNow += 0.02);
    mTick(fNow += 0.02);
    EXPECT_TRUE(store.mIsEnlarging());
    EXPECT_FALSE(store.mIsHoverTrackingAllowed());
    const tUIRect growing = ScreenRect(box);
    EXPECT_GT(growing.fWidth, tile.fWidth - 1);
    mRunFor(0.5);
    EXPECT_FALSE(store.mIsEnlarging());
    EXPECT_TRUE(store.mIsHoverTrackingAllowed());
    EXPECT_EQ(box->mGetTag(), long(last));
    EXPECT_EQ(box->fUserData, mTitleAt(last));
    EXPECT_EQ(mText(box, "Name"), mText(mTile(last), "Name"));
    const tUIRect enlarged = ScreenRect(box);
    const tUIRect window = ScreenRect(box->mGetParent());
    EXPECT_GT(enlarged.fWidth, tile.fWidth);
    EXPECT_TRUE(Inside(enlarged, window))
        << enlarged.fLeft << "," << enlarged.fTop << " " << enlarged.fWidth << "x"
        << enlarged.fHeight << " in " << window.fLeft << "," << window.fTop << " " << window.fWidth
        << "x" << window.fHeight;
    if (tUIControl* stack = box->mFindControlByName(tString("RightStack")))
    {
        EXPECT_EQ(stack->mGetOpacity(), 255u);
    }
    EXPECT_EQ(store.mGetSelectedTitles(), std::vector<tTitleData*>{mTitleAt(last)});

    EXPECT_TRUE(store.mCloseVisibleWindow());
    mTick(fNow += 0.02);
    mTick(fNow += 0.02);
    EXPECT_TRUE(store.mIsShrinking());
    for (int frame = 0; frame < 60 && store.mIsShrinking(); ++frame)
        mTick(fNow += 1.0 / 60);
    EXPECT_FALSE(store.mIsShrinking());
    EXPECT_FALSE(box->mIsVisible());
    EXPECT_EQ(box->mGetTag(), -1);
    // Reset as the shrink ends, before it fades in again.
    mTick(fNow += 1.0 / 60);
    EXPECT_EQ(store.mGetRollOver()->mGetOpacity(), 0u);
    EXPECT_FALSE(store.mCloseVisibleWindow());
}

// A shrink asked for while the box grows is dropped; another tile activated
// while one is enlarged shrinks the one, then enlarges the other; on the
// wish-list tab, taking the title off the wish list shrinks its box.
TEST_F(tStoreScreenViewTest, TheBigTitleBoxTakesRequestsInItsOrder)
{
    mStartProgram();
    mShowStore();
    tStoreScreen& store = mStore();
    tUIControl* box = store.mGetBigTitleBox();
    ASSERT_NE(box, nullptr);
    mHoverUntilRollOver(0);
    mClickOn(mIn<tUIControl>(store.mGetRollOver(), "Store_ActivateButton"));
    mTick(fNow += 0.02);
    mTick(fNow += 0.02);
    ASSERT_TRUE(store.mIsEnlarging());
    store.mRequestShrink();
    mRunFor(0.6);
    EXPECT_FALSE(store.mIsShrinkRequested());
    EXPECT_TRUE(box->mIsVisible());
    EXPECT_EQ(box->mGetTag(), 0);

    const long other = mTileOutside(ScreenRect(box));
    ASSERT_GE(other, 0) << "every tile lies under the big title box";
    mHoverUntilRollOver((unsigned long)other);
    mClickOn(mIn<tUIControl>(store.mGetRollOver(), "Store_ActivateButton"));
    EXPECT_TRUE(store.mIsEnlargeRequested());
    EXPECT_TRUE(store.mIsShrinkRequested());
    mTick(fNow += 0.02);
    mTick(fNow += 0.02);
    EXPECT_TRUE(store.mIsShrinking());
    EXPECT_EQ(box->mGetTag(), 0);
    mRunFor(1.0);
    EXPECT_TRUE(box->mIsVisible());
    EXPECT_EQ(box->mGetTag(), other);
    EXPECT_EQ(box->fUserData, mTitleAt((unsigned long)other));
}

TEST_F(tStoreScreenViewTest, RemovingTheEnlargedTitleFromTheWishlistTabShrinksItsBox)
{
    mStartProgram();
    mShowStore();
    for (unsigned long i = 0; i < 3; ++i)
        mStore().mAddTitleToWishlist(mTitleAt(i));
    mStore().mSwitchToNewTab(tStoreScreen::kWishlistTab);
    mRunFor(0.2);
    ASSERT_EQ(mStore().mGetTab(tStoreScreen::kWishlistTab).size(), 3u);
    mEnlarge(1);
    tUIControl* box = mStore().mGetBigTitleBox();
    auto* title = static_cast<tTitleData*>(box->fUserData);
    ASSERT_NE(title, nullptr);
    mStore().mRemoveTitleFromWishlist(title);
    mRunFor(0.6);
    EXPECT_FALSE(box->mIsVisible());
    EXPECT_EQ(mStore().mGetTab(tStoreScreen::kWishlistTab).size(), 2u);
    EXPECT_EQ(gKvdGlobals.mGetWishlist().size(), 2u);
}

// The cart toggles of the roll-over and the big title box mirror one
// another and come to rest; the big box's says what a click would do.
TEST_F(tStoreScreenViewTest, CartTogglesMirrorBetweenRollOverAndBigTitleBox)
{
    mStartProgram();
    mShowStore();
    mEnlarge(0);
    // The mouse on the enlarged box: its tile is the tile under the mouse.
    tUIControl* box = mStore().mGetBigTitleBox();
    const tUIRect rect = ScreenRect(box);
    mMoveTo(rect.fLeft + rect.fWidth / 2, rect.fTop + rect.fHeight / 2);
    mRunFor(0.2);
    ASSERT_EQ(mStore().mGetTileUnderMouse(), 0);
    ASSERT_NE(mBigBuy(), nullptr);
    ASSERT_NE(mRollOverBuy(), nullptr);
    mRollOverBuy()->fUserData = mTitleAt(0);
    EXPECT_FALSE(mBigBuy()->mIsChecked());

    mRollOverBuy()->mCheck();
    EXPECT_TRUE(mInCart(mTitleAt(0)));
    EXPECT_TRUE(mBigBuy()->mIsChecked());
    EXPECT_EQ(mText(box, "BuyButton"), "Remove From Cart");
    mBigBuy()->mUnCheck();
    EXPECT_FALSE(mInCart(mTitleAt(0)));
    EXPECT_FALSE(mRollOverBuy()->mIsChecked());
    EXPECT_EQ(mText(box, "BuyButton"), "Add to Cart");
    EXPECT_TRUE(gKvdGlobals.mGetCart().empty());
}

// In the list view a row's cart toggle, the information box's toggle and
// the owned icon; a double click does nothing there.
TEST_F(tStoreScreenViewTest, TheListViewShowsCartTogglesAndTheOwnedIcon)
{
    mStartProgram();
    mShowStore();
    auto* views = dynamic_cast<tDropDownList*>(mFind("ViewModeDropDown"));
    ASSERT_NE(views, nullptr);
    views->mSelectItem(long(tComicDisplayBase::kViewModeList));
    mRunFor(0.2);
    ASSERT_EQ(mStore().mGetViewMode(), tComicDisplayBase::kViewModeList);
    tColumnListBox* list = mStore().mGetColumnListBox();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->mGetRowCount(), 2u);
    // The skin's columns, each header tagged with its column so that a click sorts by it.
    ASSERT_EQ(list->mGetColumnCount(), static_cast<unsigned long>(tStoreScreen::kListCellCount));
    for (unsigned long column = 0; column < list->mGetColumnCount(); ++column)
        EXPECT_EQ(list->mGetColumnButtonAt(column)->mGetTag(), static_cast<long>(column));
    auto* toggle =
        dynamic_cast<tToggleButton*>(list->mGetRowAt(1ul)->mGetCellAt(tStoreScreen::kCartCell));
    ASSERT_NE(toggle, nullptr);
    toggle->mCheck();
    EXPECT_TRUE(mInCart(static_cast<tTitleData*>(list->mGetRowAt(1ul)->fUserData)));
    EXPECT_EQ(mText(toggle, tStoreScreen::kBuyButtonLabelName), "In Cart");
    auto* price = dynamic_cast<tLabel*>(list->mGetRowAt(1ul)->mGetCellAt(tStoreScreen::kPriceCell));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(S(price->mGetText()),
              S(tStoreScreen::mPriceText(static_cast<tTitleData*>(list->mGetRowAt(1ul)->fUserData)
                                             ->mGetData(tTitleData::PRICE))));

    tUITestInput input(*gEventManager);
    input.mSetTime(fNow * 1000);
    const tUIRect row = ScreenRect(list->mGetRowAt(0ul));
    input.mClick(int32_t(row.fLeft + 10), int32_t(row.fTop + 5));
    input.mClick(int32_t(row.fLeft + 10), int32_t(row.fTop + 5));
    mRunFor(0.5);
    EXPECT_FALSE(mStore().mIsEnlargeRequested());
    EXPECT_FALSE(mStore().mGetBigTitleBox()->mIsVisible());
}

// Previews: asked for once, "1 / 0" while they come, three pages paged
// both ways and the buttons enabled to match; none present after a fetch
// leaves "1 / 0".
TEST_F(tStoreScreenViewTest, PreviewsArePagedOnceTheyArrive)
{
    mStartProgram();
    mShowStore();
    tTitleData* title = mTitleAt(0);
    const std::string id = S(title->mGetData(tTitleData::BOOK_PAGEVALE_ID));
    for (int page = 1; page <= 3; ++page)
    {
        const std::string name = id + "_0" + std::to_string(page) + ".jpg";
        StoreWeb::Users().mWriteFile("previews/" + id + "/" + name, "page " + std::to_string(page));
        mPictureSize(fFolder.mPathOf("cache") + "/PageVale/" + id.substr(0, 3) + "/" + id + "/" +
                     name);
    }
    mHoverUntilRollOver(0);
    tUIControl* window = mStore().mGetPreviewWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(mStore().mPreviewTitle(title));
    EXPECT_EQ(mText(window, "PreviewCounter"), "1 / 0");
    EXPECT_FALSE(mStore().mPreviewTitle(title)); // asked for already
    mStore().mShowPreviewWindow(title->mGetData(tTitleData::BOOK_PAGEVALE_ID));
    ASSERT_TRUE(mFramesUntil([&] { return mStore().mGetPreviewImageCount() == 3; }));
    EXPECT_EQ(StoreWeb::Users().mRequestCount("/kvd/QueryTitles.cgi") > 0, true);
    EXPECT_EQ(mText(window, "PreviewCounter"), "1 / 3");
    auto* left = mIn<tButtonBase>(window, "LeftPreviewButton");
    auto* right = mIn<tButtonBase>(window, "RightPreviewButton");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    const struct
    {
        tButtonBase* fButton;
        const char* fCounter;
        bool fLeft, fRight;
    } steps[] = {
        {right, "2 / 3", true, true}, {right, "3 / 3", true, false}, {right, "3 / 3", true, false},
        {left, "2 / 3", true, true},  {left, "1 / 3", false, true},  {left, "1 / 3", false, true},
    };
    for (const auto& step : steps)
    {
        mClickOn(step.fButton);
        EXPECT_EQ(mText(window, "PreviewCounter"), step.fCounter);
        EXPECT_EQ(left->mIsEnabled(), step.fLeft) << step.fCounter;
        EXPECT_EQ(right->mIsEnabled(), step.fRight) << step.fCounter;
    }
    EXPECT_TRUE(mStore().mCloseVisibleWindow());
    mRunFor(0.3);
    EXPECT_FALSE(window->mIsVisible());

    // A title without previews on the server: after the fetch, none.
    tTitleData* bare = mTitleAt(1);
    EXPECT_TRUE(mStore().mPreviewTitle(bare));
    mStore().mShowPreviewWindow(bare->mGetData(tTitleData::BOOK_PAGEVALE_ID));
    mSettle();
    mRunFor(0.3);
    EXPECT_EQ(mStore().mGetPreviewImageCount(), 0u);
    EXPECT_EQ(mText(window, "PreviewCounter"), "1 / 0");
    mClickOn(right);
    EXPECT_EQ(mStore().mGetPreviewPage(), 0u);
}

// A preview archive with entries that climb out of the cache folder writes
// nothing outside it.
TEST_F(tStoreScreenViewTest, APreviewArchiveWithEscapingEntriesStaysInTheCache)
{
    mStartProgram();
    mShowStore();
    tTitleData* title = mTitleAt(2);
    const std::string id = S(title->mGetData(tTitleData::BOOK_PAGEVALE_ID));
    StoreWeb::Users().mWriteFile("previews/" + id + "/" + id + "_01.jpg", "page");
    StoreWeb::UseServers("", "zipslip");
    const fs::path cache = fFolder.mPathOf("cache");
    std::set<std::string> before;
    for (const auto& entry : fs::recursive_directory_iterator(fFolder.mPath()))
        before.insert(entry.path().string());
    EXPECT_TRUE(mStore().mPreviewTitle(title));
    mStore().mShowPreviewWindow(title->mGetData(tTitleData::BOOK_PAGEVALE_ID));
    mSettle();
    mRunFor(0.3);
    for (const auto& entry : fs::recursive_directory_iterator(fFolder.mPath()))
    {
        const std::string path = entry.path().string();
        if (before.count(path) == 0)
        {
            EXPECT_EQ(path.rfind(cache.string(), 0), 0u) << path;
        }
    }
    EXPECT_FALSE(fs::exists("/abs"));
}

// Escape closes one overlay at a time, the top-most first.
TEST_F(tStoreScreenViewTest, EscapeClosesOneOverlayAtATime)
{
    mStartProgram();
    mShowStore();
    mEnlarge(0);
    tUIControl* window = mStore().mGetPreviewWindow();
    mStore().mShowPreviewWindow(tString("x"));
    mRunFor(0.2);
    ASSERT_TRUE(window->mIsVisible());
    EXPECT_TRUE(mStore().mCloseVisibleWindow());
    mRunFor(0.3);
    EXPECT_FALSE(window->mIsVisible());
    EXPECT_TRUE(mStore().mGetBigTitleBox()->mIsVisible());
    EXPECT_TRUE(mStore().mCloseVisibleWindow());
    mRunFor(0.6);
    EXPECT_FALSE(mStore().mGetBigTitleBox()->mIsVisible());
    EXPECT_FALSE(mStore().mCloseVisibleWindow());
}

// The featured-titles window over the store hides the display options, the
// page buttons and the view list, and gives them back when it hides; while
// a modal dialog shows, help still opens and the other buttons do nothing.
TEST_F(tStoreScreenViewTest, TheTopRightButtonsAndTheFeaturedTitlesWindow)
{
    mStartProgram();
    // The store's own top-right buttons come with a skin of the other layout.
    gKvdGlobals.mSetMacLayout(false);
    mShowStore();
    tUIControl* featured = mLoop().mGetShell()->mGetFeaturedTitlesWindow();
    ASSERT_NE(featured, nullptr);
    tUIControl* topRight = mStore().mGetAreaControl(tKvdScreen::kShellAreaTopRight);
    ASSERT_NE(topRight, nullptr);
    const auto find = [topRight](const char* name)
    { return topRight->mFindControlByName(tString(name)); };
    tUIControl* button = find("FeaturedTitlesButton");
    ASSERT_NE(button, nullptr);
    const char* hidden[] = {"DisplayOptionsLayout", "TitlePageButtons", "ViewModeDropDown"};
    mClickOn(button);
    EXPECT_TRUE(featured->mIsVisible());
    for (const char* name : hidden)
        EXPECT_EQ(mFind(name)->mGetVisibility(), kVisibilityHidden) << name;
    mClickOn(button);
    EXPECT_FALSE(featured->mIsVisible());
    for (const char* name : hidden)
        EXPECT_EQ(mFind(name)->mGetVisibility(), kVisibilityVisible) << name;

    gKvdGlobals.mShowInformationalDialogBox(tString("busy"));
    mTick(fNow += 0.02);
    ASSERT_TRUE(gModalManager->mHasActiveModal());
    mClickOn(button);
    EXPECT_FALSE(featured->mIsVisible());
    const bool loginBefore = mLoop().mIsLoggedIn();
    mClickOn(find("CheckoutButton"));
    EXPECT_FALSE(gKvdGlobals.fShowCheckoutAfterLogin);
    EXPECT_EQ(mLoop().mIsLoggedIn(), loginBefore);
    tLaunchRecorder opener;
    mClickOn(find("HelpButton"));
    EXPECT_NE(opener.mHandedOver(), "");
}

// The show-wish-list flag raised before the store attaches makes the wish
// list the first tab shown, and is cleared.
TEST_F(tStoreScreenViewTest, TheShowWishlistFlagOpensTheWishlistTab)
{
    mStartProgram();
    gKvdGlobals.fGoToWishlist = true;
    ASSERT_TRUE(mLoop().mChangeScreens(tMainGameLoop::kStoreScreen));
    mRunFor(0.1);
    EXPECT_EQ(mStore().mGetCurrentTab(), tStoreScreen::kWishlistTab);
    EXPECT_FALSE(gKvdGlobals.fGoToWishlist);
}

// Without the store's own layouts the screen still works with what exists.
TEST_F(tStoreScreenViewTest, MissingLayoutsLeaveAWorkingScreen)
{
    mStartProgram({"StoreScreen_BigTitleBox_v2.xml", "StoreScreen_PreviewWindow_v2.xml",
                   "StoreScreen_RollOverLayout.xml", "StoreScreen_TopRight.xml",
                   "StoreScreen_ListViewInfoBoxButtons.xml"});
    mShowStore();
    EXPECT_EQ(mStore().mGetBigTitleBox(), nullptr);
    EXPECT_EQ(mStore().mGetPreviewWindow(), nullptr);
    mMoveOverTile(0);
    mRunFor(0.5);
    EXPECT_FALSE(mStore().mCloseVisibleWindow());
    EXPECT_FALSE(mStore().mPreviewTitle(mTitleAt(0)));
    mStore().mSwitchToNewTab(tStoreScreen::kNewTitlesTab);
    mRunFor(0.2);
    EXPECT_EQ(mStore().mGetCurrentTab(), tStoreScreen::kNewTitlesTab);
}

// The big title box's preview button, clicked with the mouse, shows the
// preview window for the box's title.
TEST_F(tStoreScreenViewTest, ThePreviewButtonOfTheBigTitleBoxShowsThePreviewWindow)
{
    mStartProgram();
    mShowStore();
    mEnlarge(1);
    tUIControl* preview = mIn<tUIControl>(mStore().mGetBigTitleBox(), "PreviewButton");
    ASSERT_NE(preview, nullptr);
    const tUIRect rect = ScreenRect(preview);
    mMoveTo(rect.fLeft + rect.fWidth / 2, rect.fTop + rect.fHeight / 2);
    tUITestInput input(*gEventManager);
    input.mSetTime(fNow * 1000);
    input.mClick(int32_t(rect.fLeft + rect.fWidth / 2), int32_t(rect.fTop + rect.fHeight / 2));
    mRunFor(0.3);
    EXPECT_TRUE(mStore().mGetPreviewWindow()->mIsVisible());
    EXPECT_EQ(S(mStore().mGetShownPreviewID()),
              S(mTitleAt(1)->mGetData(tTitleData::BOOK_PAGEVALE_ID)));
}

namespace StoreListColumns
{

// The list view's columns at the window's width: beside the information box
// every column shows, the title column taking what the others leave; with the
// box slid away the title column grows into its room.
TEST_F(tStoreScreenViewTest, EveryColumnShowsBesideTheInformationBox)
{
    mStartProgram();
    tUIManager::mSetScreenSize(1280, 1024);
    mShowStore();
    auto* views = dynamic_cast<tDropDownList*>(mFind("ViewModeDropDown"));
    ASSERT_NE(views, nullptr);
    views->mSelectItem(long(tComicDisplayBase::kViewModeList));
    mRunFor(0.2);
    tColumnListBox* list = mStore().mGetColumnListBox();
    auto* scroll = dynamic_cast<tScrollableContainerControl*>(mFind("ListViewScrollBox"));
    tUIControl* box = mFind("ListViewInfo");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(list->mGetColumnCount(), static_cast<unsigned long>(tStoreScreen::kListCellCount));
    const auto right = [](const tUIRect& rect) { return rect.fLeft + rect.fWidth; };
    const auto check = [&](const char* when)
    {
        const tUIRect view = ScreenRect(scroll->mGetContentContainer());
        ASSERT_GT(view.fWidth, 0) << when;
        for (unsigned long column = 0; column < list->mGetColumnCount(); ++column)
        {
            const tUIRect header = ScreenRect(list->mGetColumnButtonAt(column));
            EXPECT_GE(header.fLeft, view.fLeft) << when << ", column " << column;
            EXPECT_LE(right(header), right(view)) << when << ", column " << column;
        }
        const tUIRect cart = ScreenRect(list->mGetRowAt(0ul)->mGetCellAt(tStoreScreen::kCartCell));
        EXPECT_GT(cart.fWidth, 0) << when;
        EXPECT_LE(right(cart), right(view)) << when;
        // Nothing left to scroll to sideways.
        EXPECT_LE(right(ScreenRect(list->mGetHeaderRow())), right(view) + 1) << when;
    };
    check("beside the box");
    EXPECT_LE(right(ScreenRect(scroll)), ScreenRect(box).fLeft);
    const long beside = ScreenRect(list->mGetColumnButtonAt(0)).fWidth;
    EXPECT_GE(beside, 260);

    mClickOn(mFind("ListViewInfoTab"));
    mRunFor(0.2);
    check("with the box away");
    EXPECT_GT(ScreenRect(list->mGetColumnButtonAt(0)).fWidth, beside + 200);
}

// The first tab shown is drawn held down, as a switched-to tab is.
TEST_F(tStoreScreenViewTest, TheFirstTabShownIsDrawnHeldDown)
{
    mStartProgram();
    mShowStore(tStoreScreen::kNewTitlesTab);
    const struct
    {
        const char* fName;
        long fColumn;
    } tabs[] = {
        {"NewTitlesButton", 0}, {"FullCatalogButton", -1}, {"SubscriptionAndWishListButton", -1}};
    for (const auto& tab : tabs)
    {
        auto* button = dynamic_cast<tButtonBase*>(mFind(tab.fName));
        ASSERT_NE(button, nullptr) << tab.fName;
        EXPECT_EQ(button->mGetForcedCellColumn(), tab.fColumn) << tab.fName;
    }
}

} // namespace StoreListColumns
