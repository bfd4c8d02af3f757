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

#include "Source/Library/tComicDisplayBase.h"
#include "StringsAndText/tString.h"
#include "SystemInterface/tMutex.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class tStoreTitleBlockInfo;
class tTitleData;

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

    // Closes the store's top-most window; false when none was open.
    bool mCloseVisibleWindow() { return false; }
    static void ShowWishlistTab();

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

    // The base's slots, in least forms until the screen is drawn.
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
    // What the workers handed over and the frame has not taken in.
    std::vector<std::unique_ptr<tStoreTitleBlockInfo>> mTakeArrivedBlocks();
    std::vector<tString> mTakeArrivedCoverIDs();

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
