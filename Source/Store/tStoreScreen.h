#pragma once

// The store screen's hand-over side: the catalogue, cover and preview fetches
// and the log-in worker reach the one store screen only through these statics,
// which queue what arrived and raise a flag that the screen's next frame acts
// on. The statics and the destructor's clearing of fInstance share one lock, so
// no worker hands over to a screen being destroyed.

#include "StringsAndText/tString.h"
#include "SystemInterface/tMutex.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class tStoreTitleBlockInfo;
class tTitleData;

class tStoreScreen
{
public:
    tStoreScreen();
    virtual ~tStoreScreen();
    tStoreScreen(const tStoreScreen&) = delete;
    tStoreScreen& operator=(const tStoreScreen&) = delete;

    static tStoreScreen* fInstance;

    // Closes the store's top-most window; false when none was open.
    bool mCloseVisibleWindow() { return false; }
    static void ShowWishlistTab() {}

    // From any thread; nothing while no store screen exists (the blocks handed
    // over are then deleted).
    static void mSetDonwloadedTitleXMLs(const std::vector<tStoreTitleBlockInfo*>& blocks);
    static void mSetDonwloadedTitleImages(const std::vector<tString>& bookIDs);
    static void mSetDownloadedPreviewImages();
    // From the log-in worker once logged in: blocks that wait for an account
    // may be asked for.
    static void mSetLoadTitlesFromDatabase();
    // The store's titles of that name and book id.
    static void GetTitleDataGivenName(std::vector<tTitleData*>& out, const tString& name,
                                      const tString& bookID);

    // The main thread's side of the hand-over. A flag is cleared before what it
    // announces is taken, so an arrival meanwhile is seen the next frame.
    bool mTakeTitlesArrived() { return fTitlesArrived.exchange(0) != 0; }
    bool mTakeCoversArrived() { return fCoversArrived.exchange(0) != 0; }
    bool mTakePreviewsArrived() { return fPreviewsArrived.exchange(0) != 0; }
    void mRaiseTitlesArrived() { fTitlesArrived.store(1); }
    std::vector<std::unique_ptr<tStoreTitleBlockInfo>> mTakeArrivedBlocks();
    std::vector<tString> mTakeArrivedCoverIDs();

protected:
    tMutex fBlocksLock;
    tMutex fCoversLock;

private:
    static tMutex& mInstanceLock();

    std::vector<tStoreTitleBlockInfo*> fArrivedBlocks;
    std::vector<tString> fArrivedCoverIDs;
    std::atomic<uint8_t> fTitlesArrived{0};
    std::atomic<uint8_t> fCoversArrived{0};
    std::atomic<uint8_t> fPreviewsArrived{0};
};
