#pragma once

// tStoreScreen: the store's title browser. Its catalogue comes in blocks of 200
// titles fetched by the download manager's workers (kept as cache files in the
// private cache folder while the catalogue's stamp stays), its covers in image
// blocks of ten.
//
// Workers reach the one store screen only through the hand-over statics, which
// queue what arrived and raise a flag that the screen's next frame acts on. The
// statics and the destructor's clearing of fInstance share one lock, so no
// worker hands over to a screen being destroyed.
//
// Tabs: 0 the first ten titles of block 0, 1 the titles of the current blocks
// (owned here), 2 the wish list (the globals' records).
//
// The sources are split by concern:
//   tStoreScreen.cpp           the catalogue blocks, covers and hand-overs
//   tStoreScreenCart.cpp       the cart and the wish list, the selected titles
//   tStoreScreenView.cpp       building, the top bar, attaching, tabs, tiles
//                              and the list view's rows
//   tStoreScreenTitleBoxes.cpp filling title boxes, hover tracking, the
//                              roll-over, the big title box and the previews

#include "Source/Library/tComicDisplayBase.h"
#include "StringsAndText/tString.h"
#include "SystemInterface/tMutex.h"
#include "UserInterface/Controls/tToggleButton.h"
#include "UserInterface/Core/tUIPoint.h"
#include "UserInterface/Core/tUIRect.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class tCheckoutWindow;
class tStoreTitleBlockInfo;
class tTitleData;
class tUIBitmapData;
struct tMouseEvent;

class tStoreScreen : public tComicDisplayBase
{
public:
    enum eStoreTabs : long
    {
        kNewTitlesTab = 0,
        kCatalogueTab = 1,
        kWishlistTab = 2,
        kStoreTabCount = 3,
    };
    static constexpr unsigned long kTitlesPerBlock = 200;
    static constexpr unsigned long kTitlesPerImageBlock = 10;
    static constexpr unsigned long kNewTitlesCount = 10;

    explicit tStoreScreen(tMainGameLoop* loop);
    ~tStoreScreen() override;

    static tStoreScreen* fInstance;
    // The catalogue stamp last taken in, so that a new screen finds the cache
    // files of the same catalogue.
    static std::atomic<uint64_t> fLastCatalogueStamp;

    // tKvdScreen.
    void mCreate() override;
    void mProcessGameLoop(tGameLoopParams* params) override;

    static constexpr const char* kTopCenterLayout = "res://UIXML/StoreScreen_TopCenter.xml";
    static constexpr const char* kTopRightLayout = "res://UIXML/StoreScreen_TopRight.xml";
    static constexpr const char* kSmallTitleBoxLayout =
        "res://UIXML/StoreScreen_SmallTitleBox_v2.xml";
    static constexpr const char* kInfoBoxButtonsLayout =
        "res://UIXML/StoreScreen_ListViewInfoBoxButtons.xml";
    static constexpr const char* kRollOverLayout = "res://UIXML/StoreScreen_RollOverLayout.xml";
    static constexpr const char* kBigTitleBoxLayout = "res://UIXML/StoreScreen_BigTitleBox_v2.xml";
    static constexpr const char* kPreviewWindowLayout =
        "res://UIXML/StoreScreen_PreviewWindow_v2.xml";

    static constexpr const char* kStoreTabSkin = "Store_TabButton%d";
    static constexpr const char* kStoreInfoTextSkin = "Store_InfoText";
    static constexpr const char* kStoreColumnListBoxSkin = "Store_TitlesColumnListBox";
    static constexpr const char* kListViewToggleButtonSkin = "BlankSquareToggleButton";
    static constexpr const char* kListViewToggleLabelSkin = "BlankSquareLabel";
    static constexpr const char* kBuyButtonLabelName = "BuyButtonLabel";
    static constexpr const char* kOwnedIconSkin = "Store_StatusIcon";

    // The list view's cells.
    enum eListCells : unsigned long
    {
        kTitleCell = 0,
        kIssueCell = 1,
        kPublisherCell = 2,
        kRatingCell = 3,
        kPriceCell = 4,
        kEmptyCell = 5,
        kCartCell = 6,
        kOwnedCell = 7,
        kListCellCount = 8,
    };

    // Tags of the title boxes' buttons and toggles.
    enum eTitleBoxTags : long
    {
        kCartToggleTag = 0,
        kWishlistCheckBoxTag = 1,
        kPreviewButtonTag = 2,
        kPreviousPreviewTag = 3,
        kNextPreviewTag = 4,
        kActivateTag = 5,
    };

    // Tags of the top-right buttons.
    enum eTopRightTags : long
    {
        kWishlistButtonTag = 2,
        kFeaturedTitlesTag = 3,
        kCheckoutTag = 4,
        kHelpTag = 5,
    };

    static constexpr unsigned long kPreviewWindowPadding = 50;
    static constexpr unsigned long kMaxCreatorNames = 4;
    // Preview pages looked for at most.
    static constexpr unsigned long kMaxPreviewPages = 99;
    static constexpr float kAnimationTime = 0.25f;
    static constexpr float kStackFadeInTime = 0.025f;
    static constexpr float kPreviewFadeInTime = 0.025f;
    static constexpr float kPreviewFadeOutTime = 0.075f;

    // Closes the store's top-most window; false when none was open.
    bool mCloseVisibleWindow();
    static void ShowWishlistTab();

    // tKvdScreen.
    void mLoadTopRight(tUIXmlSerializer& serializer, tUIControl* parent) override;
    void mLoadTopCenter(tUIXmlSerializer& serializer) override;
    void mFinishAttachingToUI() override;
    void mWillDetachFromUI() override;
    void mButtonEventHandler(void* sender, tUINotifyEventArgs* args) override;

    // tComicDisplayBase.
    void mHandleSwitchViewMode(void* sender, tUINotifyEventArgs* args) override;
    void mHandleSelectedTitleChange(void* sender, tUINotifyEventArgs* args) override;
    void mHandleSetSortByButton(void* sender, tUINotifyEventArgs* args) override;
    void mSwitchToNewTab(unsigned long tab) override;
    void mUpdateListViewLayout() override;
    void mClearListViewInfoBox() override;

    // The top bar.
    // "NewTitlesButton" 0, "FullCatalogButton" 1, "SubscriptionAndWishListButton"
    // 2, any other name 100.
    static unsigned long mGetButtonValue(const tString& name);
    void mHandleStoreButtons(unsigned long value);
    void mHandleTopRightButton(void* sender, tUINotifyEventArgs* args);
    void mOnShowFeaturedTitlesWindow(tUIControl* window);
    void mOnHideFeaturedTitlesWindow(tUIControl* window);

    // The cart and the wish list: the globals' lists, the checkout window,
    // the rows' toggles and the information box kept in step. Titles may be
    // the cart's or the wish list's own copies; they are matched by book id.
    tCheckoutWindow* mGetCheckoutWindow() const;
    void mAddTitleToCart(tTitleData* title, bool updateRow, bool updateInfoBox);
    void mRemoveTitleFromCart(tTitleData* title, bool updateRow, bool updateInfoBox);
    void mRemoveAllTitlesFromCart(bool updateRow, bool updateInfoBox);
    void mUpdateCartButton(tTitleData* title, eToggleState state);
    void mAddTitleToWishlist(tTitleData* title);
    void mRemoveTitleFromWishlist(tTitleData* title);
    void mHandleValueChanged(void* sender, tUINotifyEventArgs* args);
    // No nulls, no duplicates; removal takes the first equal entry.
    void mAddSelectedTitle(tTitleData* title);
    void mRemoveSelectedTitle(tTitleData* title);
    // Whether row A sorts before row B in the column.
    static bool mColumnSortMethod(tColumnListBoxRow* rowA, tUIControl* cellA,
                                  tColumnListBoxRow* rowB, tUIControl* cellB, unsigned long column,
                                  void* screen);

    // Title boxes, hover tracking, the big title box and the previews.
    void mOnMouseEvent(tUIControl* control, tMouseEvent* event);
    long mGetTileIndexUnderMouse(tMouseEvent* event, bool ignoreBigBox);
    void mHandleTileDoubleClickEvent(void* sender, tUIMouseEventArgs* args);
    void mAddRollOverLayoutToNewTileParent(tUIControl* tile);
    void mEnlargeBigTitleBox(tUIControl* tile);
    void mShrinkBigTitleBox(tUIControl* tile);
    void mGetTitleBoxScreenCenterPoint(tUIControl* tile, tUIPoint& out);
    void mGetBigTitleBoxShrunkenLocation(tUIControl* tile, tUIPoint& out);
    void mGetBigTitleBoxEnlargedLocation(tUIControl* tile, tUIPoint& out);
    // Where the big title box of the size goes so that its cover's centre lies
    // on (centreX, centreY), inside a parent of the size where it fits.
    static tUIPoint mEnlargedLocation(long centreX, long centreY, long parentWidth,
                                      long parentHeight, const tUIRect& cover, long width,
                                      long height);
    static void mOnFinishedEnlargeTitleBox(tUIControl* control, void* screen);
    static void mOnFinishedShrinkTitleBox(tUIControl* control, void* screen);
    static void mOnFinishedStoreControlFadeChange(tUIControl* control, void* screen);
    void mHandleTitleBoxButton(void* sender, tUINotifyEventArgs* args);
    // False while the title's previews are being fetched.
    bool mPreviewTitle(tTitleData* title);
    void mShowPreviewWindow(const tString& bookID);
    void mHidePreviewWindow();
    void mHandleClosePreviewWindow(void* sender, tUINotifyEventArgs* args);
    // An enlargement of the tile under the mouse, or a shrink, carried out in
    // a later frame.
    void mRequestEnlarge();
    void mRequestShrink();
    // A price in whole CB as title boxes show it ("%dCB"); empty for an empty
    // price.
    static tString mPriceText(const tString& price);
    // The tile grid that fits an area of the size.
    static void mTileGrid(long width, long height, long tileWidth, long tileHeight,
                          unsigned long& columns, unsigned long& rows);

    // From any thread; nothing while no store screen exists (the blocks handed
    // over are then deleted).
    static void mSetDonwloadedTitleXMLs(const std::vector<tStoreTitleBlockInfo*>& blocks);
    static void mSetDonwloadedTitleImages(const std::vector<tString>& bookIDs);
    static void mSetDownloadedPreviewImages();
    // From the log-in worker once logged in: blocks that wait for an account
    // may be asked for.
    static void mSetLoadTitlesFromDatabase();
    // The catalogue tab's titles of that name (and book id when given).
    static void GetTitleDataGivenName(std::vector<tTitleData*>& out, const tString& name,
                                      const tString& bookID);

    // The blocks of the page shown. True when the set stayed (or none can be
    // formed), false when a new one was made.
    bool mSetCurrentTitleBlocks();
    void mClearCurrentTitleBlocks();
    // Takes in arrived blocks and fills blocks from cache files; true when the
    // current blocks may be loaded.
    bool mUpdateCurrentTitleBlocks();
    void mInvalidateCurrentTitleBlocksByTimestamp();
    bool mIsCurrentTitlesReadyToLoad() const;
    // Asks for the blocks without data that are not asked for yet.
    bool mDownloadTitleXMLs();
    void mLoadTitles();
    bool mParseAvailableTitlesData(const char* xml);
    void mUnloadImages();
    bool mIsTitlePurchased(tTitleData* title);
    bool mUpdateCoverImagesCached();
    bool mUpdateCoverImageCache();
    void mUpdateCoverImagesDownloaded();
    void mUpdateTitleInformation() override;

    // The one frame's store work: what the workers announced is taken in.
    void mProcessArrivals();

    // The base's slots.
    void mHandleMouseEvent(void* sender, tUIMouseEventArgs* args) override;
    void mUpdateTitleBox(tUIControl* box, tTitleData* title) override;
    bool mUpdateTileDimensions() override;
    void mDrawTiles() override;
    void mUpdateTileLayout() override;
    void mAddRowToColumnListBox(tTitleData* title) override;
    void mSetRowData(tColumnListBoxRow* row, tTitleData* title) override;
    void mApplySkinToCellsInRows(std::vector<tColumnListBoxRow*>& rows,
                                 const tString& skin) override;

    // State, for the tests.
    const std::vector<std::unique_ptr<tStoreTitleBlockInfo>>& mGetCurrentBlocks() const
    {
        return fCurrentBlocks;
    }
    uint32_t mGetGeneration() const { return fGeneration; }
    uint64_t mGetCatalogueStamp() const { return fCatalogueStamp; }
    long mGetCatalogueEnd() const { return fCatalogueEnd; }
    long mGetFirstCurrentBlock() const { return fFirstBlock; }
    long mGetLastCurrentBlock() const { return fLastBlock; }
    const std::vector<tTitleData*>& mGetTab(long tab) const { return fTitleLists[tab]; }
    // A catalogue record's position, 200 * block + its place in the block; -1
    // for a record from elsewhere.
    long mGetCataloguePosition(const tTitleData* title) const;
    bool mTitlesArrivedRaised() const { return fTitlesArrived.load() != 0; }
    bool mCoversArrivedRaised() const { return fCoversArrived.load() != 0; }
    bool mTakeTitlesArrived() { return fTitlesArrived.exchange(0) != 0; }
    bool mTakeCoversArrived() { return fCoversArrived.exchange(0) != 0; }
    bool mTakePreviewsArrived() { return fPreviewsArrived.exchange(0) != 0; }
    const std::vector<tTitleData*>& mGetSelectedTitles() const { return fSelectedTitles; }
    tTitleData* mGetLastBoxedTitle() const { return fLastBoxedTitle; }
    tUIControl* mGetRollOver() const { return fRollOverPopup; }
    tUIControl* mGetBigTitleBoxLayout() const { return fBigTitleBoxLayout; }
    tUIControl* mGetBigTitleBox() const { return fBigTitleBox; }
    tUIControl* mGetPreviewWindow() const { return fPreviewWindow; }
    const tString& mGetShownPreviewID() const { return fShownPreviewID; }
    unsigned long mGetPreviewPage() const { return fPreviewPage; }
    size_t mGetPreviewImageCount() const { return fPreviewImages.size(); }
    long mGetTileWidth() const { return fTileWidth; }
    long mGetTileHeight() const { return fTileHeight; }
    long mGetTileUnderMouse() const { return fTileUnderMouse; }
    long mGetPendingEnlargeIndex() const { return fPendingEnlargeIndex; }
    bool mIsEnlarging() const { return !fNotEnlarging; }
    bool mIsShrinking() const { return !fNotShrinking; }
    bool mIsHoverTrackingAllowed() const { return fHoverTrackingAllowed; }
    bool mIsEnlargeRequested() const { return fEnlargeRequested; }
    bool mIsShrinkRequested() const { return fShrinkRequested; }
    unsigned long mGetTilesPerRow() const { return fTilesPerRow; }
    unsigned long mGetTileRowsPerPage() const { return fTileRowsPerPage; }
    // What the workers handed over and the frame has not taken in.
    std::vector<std::unique_ptr<tStoreTitleBlockInfo>> mTakeArrivedBlocks();
    std::vector<tString> mTakeArrivedCoverIDs();

protected:
    // A control of the layout's bytes; null when they give none.
    static tUIControl* mLoadLayoutFromBuffer(const std::string& bytes);
    // The information box's title; null for none or the placeholder.
    tTitleData* mGetInfoBoxTitle() const;
    void mChangeCart(tTitleData* title, bool add, bool updateRow, bool updateInfoBox);
    // The first row whose title has the book id.
    tColumnListBoxRow* mGetRowForBookID(const tString& id) const;
    // The roll-over's cart toggle.
    tToggleButton* mGetRollOverBuyButton() const;
    tToggleButton* mGetBigTitleBoxBuyButton() const;
    // The top-level control (the UI manager screen's first child).
    static tUIControl* mGetTopLevelControl();
    bool mIsOpenForHovering() const;
    void mCollapseBigTitleBox();
    // The big title box shows the placeholder (collapsed unless it shrinks):
    // the record it showed goes.
    void mForgetBigTitleBoxTitle();
    void mSetUpRollOver();
    void mSetUpBigTitleBox();
    void mSetUpPreviewWindow();
    void mLoadInfoBoxButtons();
    void mMeasureTileSize();
    void mSetColumnZeroWidth();
    void mSizeBigTitleBoxDescription();
    void mStepRollOver(double now);
    void mStepShrink(double now);
    void mStepEnlarge(double now);
    void mClearPreviewImages();
    // The opacity at once, a fade under way taken over.
    void mSetOpacityNow(tUIControl* control, unsigned long opacity);
    // Sets a toggle as the screen, raising no handling of the change.
    void mSetToggleQuietly(tToggleButton* toggle, bool checked);

    std::vector<tTitleData*> fSelectedTitles;
    tTitleData* fLastBoxedTitle = nullptr;
    long fTileWidth = 0;
    long fTileHeight = 0;
    long fFullWidth = 0;
    long fFullHeight = 0;
    long fEnlargeWidth = 0;
    long fEnlargeHeight = 0;
    // The title column's width from the list's skin, taken before it is changed.
    long fTitleColumnLeastWidth = -1;
    tUIControl* fBigTitleBoxLayout = nullptr;
    tUIControl* fBigTitleBox = nullptr;
    tUIControl* fPreviewWindow = nullptr;
    tUIPoint fEnlargedAt;
    long fPendingEnlargeIndex = -1;
    bool fNotShrinking = true;
    bool fNotEnlarging = true;
    bool fHoverTrackingAllowed = true;
    bool fEnlargeDelayed = true;
    bool fShrinkDelayed = true;
    bool fShrinkRequested = false;
    bool fEnlargeRequested = false;
    double fEnlargeDueTime = 0;
    double fShrinkDueTime = 0;
    float fMouseOverDelay = 0;
    tString fShownPreviewID;
    std::vector<std::unique_ptr<tUIBitmapData>> fPreviewImages;
    unsigned long fPreviewPage = 0;
    std::string fSmallTitleBoxLayout;
    bool fSettingToggle = false;

private:
    static tMutex& mInstanceLock();
    void mDeleteCatalogueTitles();
    // The shown titles of the tile container or the list, by view mode; false
    // when the view lacks its control.
    bool mGetShownTitles(std::vector<tTitleData*>& out) const;

    std::vector<std::unique_ptr<tStoreTitleBlockInfo>> fCurrentBlocks;
    uint32_t fGeneration = 0;
    long fFirstBlock = -1;
    long fLastBlock = -1;
    uint64_t fCatalogueStamp = 0;
    // The catalogue's length once a block came back short; -1 while unknown.
    long fCatalogueEnd = -1;
    bool fInitialised = false;
    bool fWasSearching = false;
    // The set whose titles the store table holds.
    uint32_t fStoreTableGeneration = 0;
    uint64_t fStoreTableStamp = 0;
    std::unordered_map<const tTitleData*, long> fCataloguePositions;

    tMutex fBlocksLock;
    tMutex fCoversLock;
    std::vector<tStoreTitleBlockInfo*> fArrivedBlocks;
    std::vector<tString> fArrivedCoverIDs;
    std::atomic<uint8_t> fTitlesArrived{0};
    std::atomic<uint8_t> fCoversArrived{0};
    std::atomic<uint8_t> fPreviewsArrived{0};
};
