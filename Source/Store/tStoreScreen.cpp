#include "Source/Store/tStoreScreen.h"

#include "Source/Store/tStoreTitleBlockInfo.h"
#include "SystemInterface/tScopedLock.h"

tStoreScreen* tStoreScreen::fInstance = nullptr;

tMutex& tStoreScreen::mInstanceLock()
{
    static tMutex lock;
    return lock;
}

tStoreScreen::tStoreScreen()
{
    tScopedLock lock(mInstanceLock());
    fInstance = this;
}

tStoreScreen::~tStoreScreen()
{
    {
        tScopedLock lock(mInstanceLock());
        if (fInstance == this)
            fInstance = nullptr;
    }
    for (tStoreTitleBlockInfo* block : fArrivedBlocks)
        delete block;
}

void tStoreScreen::mSetDonwloadedTitleXMLs(const std::vector<tStoreTitleBlockInfo*>& blocks)
{
    tScopedLock lock(mInstanceLock());
    if (fInstance == nullptr)
    {
        for (tStoreTitleBlockInfo* block : blocks)
            delete block;
        return;
    }
    {
        tScopedLock queue(fInstance->fBlocksLock);
        for (tStoreTitleBlockInfo* block : blocks)
            if (block != nullptr)
                fInstance->fArrivedBlocks.push_back(block);
    }
    fInstance->fTitlesArrived.store(1);
}

void tStoreScreen::mSetDonwloadedTitleImages(const std::vector<tString>& bookIDs)
{
    tScopedLock lock(mInstanceLock());
    if (fInstance == nullptr)
        return;
    {
        tScopedLock queue(fInstance->fCoversLock);
        fInstance->fArrivedCoverIDs.insert(fInstance->fArrivedCoverIDs.end(), bookIDs.begin(),
                                           bookIDs.end());
    }
    fInstance->fCoversArrived.store(1);
}

void tStoreScreen::mSetDownloadedPreviewImages()
{
    tScopedLock lock(mInstanceLock());
    if (fInstance != nullptr)
        fInstance->fPreviewsArrived.store(1);
}

void tStoreScreen::mSetLoadTitlesFromDatabase()
{
    tScopedLock lock(mInstanceLock());
    if (fInstance != nullptr)
        fInstance->fTitlesArrived.store(1);
}

void tStoreScreen::GetTitleDataGivenName(std::vector<tTitleData*>&, const tString&,
                                         const tString&)
{
}

std::vector<std::unique_ptr<tStoreTitleBlockInfo>> tStoreScreen::mTakeArrivedBlocks()
{
    std::vector<std::unique_ptr<tStoreTitleBlockInfo>> out;
    tScopedLock lock(fBlocksLock);
    for (tStoreTitleBlockInfo* block : fArrivedBlocks)
        out.emplace_back(block);
    fArrivedBlocks.clear();
    return out;
}

std::vector<tString> tStoreScreen::mTakeArrivedCoverIDs()
{
    tScopedLock lock(fCoversLock);
    std::vector<tString> out;
    out.swap(fArrivedCoverIDs);
    return out;
}
