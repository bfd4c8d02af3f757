/*
 * The store screen's catalogue side. Download workers hand finished title blocks and cover ids to
 * the live screen through the statics, under the instance lock. Each frame, mProcessArrivals takes
 * the raised flags. It either loads the current blocks or asks the download manager for the
 * missing ones. Current blocks are derived from the shown page and stamped with a generation so
 * that stale replies are dropped. Replies are written to cache files named by block index, sort
 * mode and catalogue stamp, and read back on a later pass. Loaded blocks fill the database's
 * StoreTable and are parsed into the catalogue tab's owned records, each keyed to its catalogue
 * position, which drives the cover requests in image blocks of ten.
 */
#include "Source/Store/tStoreScreen.h"

#include "Database/tDBDataset.h"
#include "Database/tDBValue.h"
#include "Files/FileSystem.h"
#include "Files/tIOUtils.h"
#include "Graphics/tUIBitmapData.h"
#include "Source/Database/tKVDDatabaseInterface.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Store/tCheckoutWindow.h"
#include "Source/Store/tDownloadManager.h"
#include "Source/Store/tKVDAccount.h"
#include "Source/Store/tStoreTitleBlockInfo.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/tScopedLock.h"
#include "UserInterface/Controls/tColumnListBox.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

tStoreScreen* tStoreScreen::fInstance = nullptr;
// Zero until a block reply is taken in; while the stamp is zero, mUpdateCurrentTitleBlocks looks
// for no cache files.
std::atomic<uint64_t> tStoreScreen::fLastCatalogueStamp{0};

namespace
{

// A null buffer from mUTF8Str gives an empty string, since constructing a std::string from a null
// pointer is undefined.
std::string UTF8(const tString& text)
{
    const unsigned char* bytes = text.mUTF8Str();
    return bytes != nullptr ? reinterpret_cast<const char*>(bytes) : std::string();
}

// Callers treat an empty result as "no cache folder" and then neither write nor read cache files.
std::string CacheFolder()
{
    tString folder;
    FS_GetSystemDir(kFSTemporaryDir, folder);
    return UTF8(folder);
}

// Writes the bytes under the name in the cache folder, replacing a file of that
// name through a file beside it.
void WriteCacheFile(const std::string& name, const char* data, uint64_t size)
{
    // A name with a '/' or ".." is refused, so the file always lands directly in the cache folder.
    const std::string folder = CacheFolder();
    if (folder.empty() || name.empty() || name.find('/') != std::string::npos ||
        name.find("..") != std::string::npos)
        return;
    const std::string path = folder + "/" + name;
    const std::string part = path + ".part";
    std::FILE* out = std::fopen(part.c_str(), "wb");
    if (out == nullptr)
        return;
    // With size 0 the write is skipped, so data may then be null.
    bool ok = size == 0 || std::fwrite(data, 1, size, out) == size;
    // fclose comes first in the expression, so the file is closed even when the write failed.
    ok = std::fclose(out) == 0 && ok;
    // On any failure only the ".part" file is removed; an earlier file of that name stays as it
    // was.
    if (!ok || std::rename(part.c_str(), path.c_str()) != 0)
        std::remove(part.c_str());
}

bool SameText(const tString& a, const tString& b)
{
    // Compares the UTF-8 bytes exactly, so case and composition must match.
    return UTF8(a) == UTF8(b);
}

} // namespace

tMutex& tStoreScreen::mInstanceLock()
{
    // A function-local static is built on first use, so workers can take it whatever the order of
    // static construction.
    static tMutex lock;
    return lock;
}

tStoreScreen::tStoreScreen(tMainGameLoop* loop) : tComicDisplayBase(loop)
{
    fDatabaseType = tKVDDatabaseInterface::kDatabaseStore;
    fTitleLists.assign(kStoreTabCount, {});
    fTabPages.assign(kStoreTabCount, 0);
    fCurrentTab = kNewTitlesTab;
    // The store table holds the catalogue's loaded titles: a search shows its
    // hits among them, on whichever tab it was started.
    fSearchTab = kCatalogueTab;
    fCatalogueStamp = fLastCatalogueStamp.load();
    fRollOverFadeFinished = &tStoreScreen::mOnFinishedStoreControlFadeChange;
    if (gSettings != nullptr)
        fMouseOverDelay =
            float(gSettings->mGetPrefsDouble(tString("StoreMouseOverDelayTimeInSec"), 0.0));
    // fInstance is published last and under the lock, so a hand-over never reaches a screen whose
    // members are not set up.
    tScopedLock lock(mInstanceLock());
    fInstance = this;
}

tStoreScreen::~tStoreScreen()
{
    if (tCheckoutWindow* checkout = mGetCheckoutWindow())
        checkout->mRemoveAllTitlesFromListBox();
    {
        // Cleared before anything is freed; from here on, the statics delete or drop what workers
        // hand over.
        tScopedLock lock(mInstanceLock());
        if (fInstance == this)
            fInstance = nullptr;
    }
    if (fBigTitleBoxLayout != nullptr)
    {
        if (tUIControl* parent = fBigTitleBoxLayout->mGetParent())
            parent->mRemoveControl(fBigTitleBoxLayout);
        // The roll-over may sit on the big title box's cover.
        if (fRollOverPopup != nullptr && fRollOverPopup->mIsDescendantOf(fBigTitleBoxLayout))
            fRollOverPopup->mGetParent()->mRemoveControl(fRollOverPopup);
        delete fBigTitleBoxLayout;
        fBigTitleBoxLayout = nullptr;
        fBigTitleBox = nullptr;
    }
    // Tabs 0 and 2 and the search results hold pointers into the catalogue records, so they are
    // emptied before mDeleteCatalogueTitles frees them.
    fTitleLists[kNewTitlesTab].clear();
    fTitleLists[kWishlistTab].clear();
    fSearchResults.clear();
    mDeleteCatalogueTitles();
    mClearPreviewImages();
    fCurrentBlocks.clear();
    // Over everything, the preview window outlives the screen's areas: it
    // goes with the screen.
    if (fPreviewWindow != nullptr)
    {
        // A window under the top-level control is detached and deleted, and one with no parent is
        // deleted; a window under any other parent is left to that parent.
        tUIControl* parent = fPreviewWindow->mGetParent();
        if (parent != nullptr && parent == mGetTopLevelControl())
        {
            parent->mRemoveControl(fPreviewWindow);
            parent = nullptr;
        }
        if (parent == nullptr)
            delete fPreviewWindow;
    }
    fPreviewWindow = nullptr;
    // Blocks handed over but never taken in are still raw pointers owned here; no worker can add
    // more once fInstance is null.
    tScopedLock lock(fBlocksLock);
    for (tStoreTitleBlockInfo* block : fArrivedBlocks)
        delete block;
    fArrivedBlocks.clear();
}

void tStoreScreen::mDeleteCatalogueTitles()
{
    for (tTitleData* title : fTitleLists[kCatalogueTab])
        delete title;
    fTitleLists[kCatalogueTab].clear();
    // The position map is keyed by the records just deleted, so it must be cleared with them.
    fCataloguePositions.clear();
}

// The frame's arrivals

void tStoreScreen::mProcessArrivals()
{
    // Arrivals under search results were taken in without rebuilding the
    // lists: once the results are gone, the lists catch up.
    const bool searching = mIsSearchActive();
    if (fWasSearching && !searching)
        fTitlesArrived.store(1);
    fWasSearching = searching;
    // exchange takes and clears the flag in one step; a hand-over landing after this is seen by
    // the next frame.
    if (fTitlesArrived.exchange(0) != 0)
    {
        // True means every current block has data: load them. Otherwise ask for the blocks that
        // are neither held nor already requested.
        if (mUpdateCurrentTitleBlocks())
        {
            mLoadTitles();
            if (tDownloadManager::fInstance != nullptr)
                tDownloadManager::fInstance->mLoadDownloadsListFromDatabase();
        }
        else
            mDownloadTitleXMLs();
    }
    if (fCoversArrived.exchange(0) != 0)
        mUpdateCoverImagesDownloaded();
}

// The hand-over statics

void tStoreScreen::mSetDonwloadedTitleXMLs(const std::vector<tStoreTitleBlockInfo*>& blocks)
{
    // The instance lock is held for the whole hand-over, so the destructor cannot clear fInstance
    // partway through. Ownership of the blocks passes in either way.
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
    // The flag is raised only after the blocks are queued, so a frame that sees it finds them.
    fInstance->fTitlesArrived.store(1);
}

void tStoreScreen::mSetDonwloadedTitleImages(const std::vector<tString>& bookIDs)
{
    tScopedLock lock(mInstanceLock());
    if (fInstance == nullptr)
        return;
    {
        tScopedLock queue(fInstance->fCoversLock);
        // Ids are appended, so several hand-overs before a frame accumulate.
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

void tStoreScreen::GetTitleDataGivenName(std::vector<tTitleData*>& out, const tString& name,
                                         const tString& bookID)
{
    // Adds nothing when no screen exists; only the catalogue tab is searched.
    if (fInstance != nullptr)
        fInstance->mGetTitleDataGivenName(out, name, bookID, false, kCatalogueTab);
}

// Blocks

bool tStoreScreen::mSetCurrentTitleBlocks()
{
    const unsigned long tiles = mGetTilesPerPage();
    // No tiles or an unknown sort mode means no set can be formed; reported as "stayed".
    if (tiles == 0 || gSortModes.find(fSortByMode) == gSortModes.end())
        return true;
    // Search results stand in for the catalogue: the set they came from stays.
    if (mIsSearchActive() && !fCurrentBlocks.empty())
        return true;
    // A negative page counts as page 0.
    const unsigned long page = static_cast<unsigned long>(std::max(0L, mGetCurrentPage()));
    const long first = static_cast<long>(tiles * page / kTitlesPerBlock);
    // Example: 24 tiles on page 8 cover titles 192 to 215, so first = 192/200 = 0 and last =
    // 215/200 = 1: two blocks.
    const long last = static_cast<long>((tiles * page + tiles - 1) / kTitlesPerBlock);
    if (!fCurrentBlocks.empty() && fCurrentBlocks.front()->fSortMode == fSortByMode &&
        first == fFirstBlock && last == fLastBlock)
        return true;
    if (!fCurrentBlocks.empty() && fCurrentBlocks.front()->fSortMode != fSortByMode)
        fCatalogueEnd = -1;
    fCurrentBlocks.clear();
    for (long index = first; index <= last; ++index)
        fCurrentBlocks.push_back(std::make_unique<tStoreTitleBlockInfo>(
            fGeneration, static_cast<uint32_t>(index), nullptr, fSortByMode, fSearchTerm,
            fCatalogueStamp, tString()));
    fFirstBlock = first;
    fLastBlock = last;
    // Requests are made with the bumped value, so only replies to requests for this set pass the
    // generation check in mUpdateCurrentTitleBlocks. The blocks themselves keep the earlier
    // number.
    ++fGeneration;
    return false;
}

void tStoreScreen::mClearCurrentTitleBlocks()
{
    fCurrentBlocks.clear();
}

bool tStoreScreen::mUpdateCurrentTitleBlocks()
{
    tScopedLock lock(fBlocksLock);
    // Wrapping every reply in a unique_ptr frees each one at the end of this function, matched or
    // not.
    std::vector<std::unique_ptr<tStoreTitleBlockInfo>> arrived;
    for (tStoreTitleBlockInfo* block : fArrivedBlocks)
        arrived.emplace_back(block);
    fArrivedBlocks.clear();
    for (const auto& reply : arrived)
    {
        // A reply to a request made for an earlier set is dropped.
        if (reply->fGeneration != fGeneration)
            continue;
        for (const auto& block : fCurrentBlocks)
        {
            if (block->fBlockIndex != reply->fBlockIndex || !reply->mHasData())
                continue;
            // A block is cached under the name its index, mode and stamp give;
            // the reply's entry name only says that it may be.
            if (!reply->fCacheFileName.mIsEmpty())
                WriteCacheFile(UTF8(tStoreTitleBlockInfo::mFormCacheFileName(
                                   block->fBlockIndex, block->fSortMode, reply->fTimeStamp)),
                               reply->mGetData(), reply->mGetSize());
            // The data moves into the current block; clearing fRequested lets the block be asked
            // for again if it later loses its data.
            block->mTakeDataFrom(*reply);
            block->fRequested = false;
            block->fTimeStamp = reply->fTimeStamp;
            // A different stamp means the server's catalogue changed: the shared stamp follows,
            // the length is unknown again, and blocks holding the older catalogue lose their data.
            if (block->fTimeStamp != fCatalogueStamp)
            {
                fCatalogueStamp = block->fTimeStamp;
                fLastCatalogueStamp.store(fCatalogueStamp);
                fCatalogueEnd = -1;
                mInvalidateCurrentTitleBlocksByTimestamp();
            }
        }
    }
    // Without a stamp there is no cache name to look for, so false sends the caller to ask for
    // blocks.
    if (fCatalogueStamp == 0)
        return false;
    const std::string folder = CacheFolder();
    bool missing = false;
    for (const auto& block : fCurrentBlocks)
    {
        if (block->mHasData() || folder.empty())
        {
            // A block with data counts as present. Without a cache folder, a block lacking data
            // counts as missing.
            missing = missing || !block->mHasData();
            continue;
        }
        const tString name = tStoreTitleBlockInfo::mFormCacheFileName(
            block->fBlockIndex, block->fSortMode, fCatalogueStamp);
        tString path;
        const std::string native = folder + "/" + UTF8(name);
        path.mSetString(reinterpret_cast<const unsigned char*>(native.data()),
                        static_cast<long>(native.size()), kStringEncodingUTF8);
        // A non-zero answer from FS_IsAFile is taken as "no cache file": the block stays missing
        // and gets requested.
        if (FS_IsAFile(path) != 0)
        {
            missing = true;
            continue;
        }
        unsigned char* data = nullptr;
        unsigned long long size = 0;
        if (tIOUtils::mReadInEntireFile(path, data, size) && data != nullptr)
        {
            block->mSetDataCopy(reinterpret_cast<const char*>(data), size);
            block->fTimeStamp = fCatalogueStamp;
        }
        // The buffer from mReadInEntireFile is freed here whether or not it was copied; delete[]
        // on null does nothing.
        delete[] data;
    }
    return !missing;
}

void tStoreScreen::mInvalidateCurrentTitleBlocksByTimestamp()
{
    for (const auto& block : fCurrentBlocks)
        if (block->fTimeStamp != fCatalogueStamp)
        {
            // Freed blocks take the current stamp; they now lack data, so mDownloadTitleXMLs asks
            // for them again unless they are still marked as requested.
            block->mFreeData();
            block->fTimeStamp = fCatalogueStamp;
        }
}

bool tStoreScreen::mIsCurrentTitlesReadyToLoad() const
{
    // An empty set counts as ready; a block awaiting its reply does not.
    for (const auto& block : fCurrentBlocks)
        if (block == nullptr || !block->mHasData() || block->fRequested)
            return false;
    return true;
}

bool tStoreScreen::mDownloadTitleXMLs()
{
    tKVDAccount* account = gKvdGlobals.mGetAccount();
    // Block requests need a user name, a password and the download manager.
    if (account == nullptr || account->mGetUserName().mIsEmpty() ||
        account->mGetPassword().mIsEmpty() || tDownloadManager::fInstance == nullptr)
        return false;
    // Only what is neither here nor asked for: an error page leaves its block
    // asked for until the set changes.
    std::vector<unsigned long> indexes;
    for (const auto& block : fCurrentBlocks)
        if (!block->fRequested && !block->mHasData())
        {
            block->fRequested = true;
            indexes.push_back(block->fBlockIndex);
        }
    if (indexes.empty())
        return false;
    if (tDownloadManager::fInstance->mDownloadStoreTitleXMLBlocks(indexes, fSortByMode, fSearchTerm,
                                                                  fGeneration))
        return true;
    // When the request could not be made, the marks are lifted so a later frame can try again.
    for (const auto& block : fCurrentBlocks)
        if (std::find(indexes.begin(), indexes.end(), block->fBlockIndex) != indexes.end())
            block->fRequested = false;
    return false;
}

void tStoreScreen::mLoadTitles()
{
    if (tKVDDatabaseInterface* store = gKvdGlobals.mGetDatabase(fDatabaseType))
    {
        // The search reads the loaded set: its rows replace the table's at once.
        // Once per loaded set and stamp.
        bool any = false;
        for (const auto& block : fCurrentBlocks)
            any = any || block->mHasData();
        // The table is rewritten only when at least one block has data, every block is ready, and
        // this set and stamp have not been written yet.
        if (any && mIsCurrentTitlesReadyToLoad() &&
            (fStoreTableGeneration != fGeneration || fStoreTableStamp != fCatalogueStamp))
        {
            fStoreTableGeneration = fGeneration;
            fStoreTableStamp = fCatalogueStamp;
            // Under the database lock, the savepoint groups the delete and all inserts into one
            // unit; the queries' results are not checked.
            tScopedLock database(tKVDDatabaseInterface::mGetDatabaseLock());
            store->mSqlQuery(tString("SAVEPOINT StoreTitles;"), nullptr, false);
            store->mSqlQuery(tString("DELETE FROM StoreTable;"), nullptr, false);
            for (const auto& block : fCurrentBlocks)
                if (block->mHasData())
                    store->mAddEntriesFromXMLData(block->mGetData(), false);
            store->mSqlQuery(tString("RELEASE StoreTitles;"), nullptr, false);
            store->mSetDateLastUpdate();
        }
    }
    // While a search is shown, its results stand in for the lists; mProcessArrivals catches up
    // once the search ends.
    if (!mIsCurrentTitlesReadyToLoad() || mIsSearchActive())
        return;
    // Boxes drop the records before those records are deleted below.
    mUnloadImages();
    fTitleLists[kNewTitlesTab].clear();
    fTitleLists[kWishlistTab].clear();
    mDeleteCatalogueTitles();
    for (const auto& block : fCurrentBlocks)
    {
        const size_t before = fTitleLists[kCatalogueTab].size();
        mParseAvailableTitlesData(block->mGetData());
        std::vector<tTitleData*>& titles = fTitleLists[kCatalogueTab];
        for (size_t i = before; i < titles.size(); ++i)
            fCataloguePositions[titles[i]] =
                static_cast<long>(block->fBlockIndex * kTitlesPerBlock + (i - before));
        // A short block ends the catalogue. Example: block 2 returning 37 titles sets the end to
        // 437.
        if (titles.size() - before < kTitlesPerBlock)
            fCatalogueEnd =
                static_cast<long>(block->fBlockIndex * kTitlesPerBlock + (titles.size() - before));
    }
    // Tab 1 is a window of the catalogue: until its end is known, one page
    // past what is loaded.
    const long first = std::max(0L, fFirstBlock) * long(kTitlesPerBlock);
    // Example: with blocks 0 to 1 loaded and the end unknown, the window is 0 to 401; the one
    // title past the loaded range keeps a next page available.
    mSetTabWindow(kCatalogueTab, static_cast<unsigned long>(first),
                  fCatalogueEnd >= 0 ? fCatalogueEnd
                                     : (fLastBlock + 1) * long(kTitlesPerBlock) + 1);
    // When the window shrank, the page is clamped to the last one.
    if (fCurrentTab == kCatalogueTab && mGetCurrentPage() >= long(mGetMaxPages()))
        mSetCurrentPage(long(mGetMaxPages()) - 1);
    mUpdatePageButtons(mGetTotalTitlesWithValidRating());
    // The new titles are block 0's first ten; a later set has none of them.
    if (fFirstBlock == 0)
    {
        const std::vector<tTitleData*>& titles = fTitleLists[kCatalogueTab];
        fTitleLists[kNewTitlesTab].assign(
            titles.begin(),
            titles.begin() + static_cast<long>(std::min<size_t>(kNewTitlesCount, titles.size())));
    }
    if (fViewMode == kViewModeTiles)
        mUpdateTileLayout();
    else
        mUpdateListViewLayout();
    mSortTitles();
    mUpdateTitleInformation();
}

bool tStoreScreen::mParseAvailableTitlesData(const char* xml)
{
    if (xml == nullptr)
        return false;
    TiXmlDocument document;
    document.Parse(xml);
    if (document.Error())
        return false;
    const TiXmlElement* root = document.RootElement();
    // Anything but a parsable document with a "Titles" root adds nothing.
    if (root == nullptr || std::strcmp(root->Value(), "Titles") != 0)
        return false;
    bool any = false;
    std::vector<tTitleData*>& titles = fTitleLists[kCatalogueTab];
    // After the first "Title", every following sibling element is read as a title, whatever its
    // name.
    for (const TiXmlElement* element = root->FirstChildElement("Title"); element != nullptr;
         element = element->NextSiblingElement())
    {
        auto* title = new tTitleData();
        // Each child's text is stored under its tag name; children without text are skipped.
        for (const TiXmlElement* field = element->FirstChildElement(); field != nullptr;
             field = field->NextSiblingElement())
            if (const char* text = field->GetText())
                title->mAddData(field->Value(), text);
        // Titles are appended to the catalogue tab, so mLoadTitles can parse block after block
        // into one list.
        titles.push_back(title);
        any = true;
    }
    if (!titles.empty())
    {
        fTitleLists[kNewTitlesTab].reserve(titles.size());
        fTitleLists[kWishlistTab].reserve(titles.size());
    }
    return any;
}

void tStoreScreen::mUnloadImages()
{
    // Every box lets go of the records (and their covers) about to go.
    if (fTileContainer != nullptr)
        for (unsigned long i = 0; i < fTileContainer->mGetControlCount(); ++i)
            mUpdateTitleBox(fTileContainer->mGetControlAt(i), mGetPlaceholderTitle());
    if (fListViewInfoBox != nullptr)
        mUpdateTitleBox(fListViewInfoBox, mGetPlaceholderTitle());
    mForgetBigTitleBoxTitle();
    if (tToggleButton* buy = mGetRollOverBuyButton())
        buy->fUserData = nullptr;
    // Selected titles point at the records about to be deleted.
    fSelectedTitles.clear();
}

void tStoreScreen::mForgetBigTitleBoxTitle()
{
    if (fBigTitleBox == nullptr)
        return;
    mUpdateTitleBox(fBigTitleBox, mGetPlaceholderTitle());
    // Collapsed only when visible and not in the middle of a shrink.
    if (fBigTitleBoxLayout != nullptr && fBigTitleBoxLayout->mIsVisible() && fNotShrinking)
        mCollapseBigTitleBox();
}

bool tStoreScreen::mIsTitlePurchased(tTitleData* title)
{
    tKVDDatabaseInterface* library =
        gKvdGlobals.mGetDatabase(tKVDDatabaseInterface::kDatabaseLibrary);
    if (library == nullptr || title == nullptr)
        return false;
    tDBDataset rows;
    // The book id is bound as a parameter rather than spliced into the SQL text. A failed query
    // counts as not owned.
    const std::vector<tDBValue> bound{tDBValue(title->mGetData(tTitleData::BOOK_PAGEVALE_ID))};
    if (!library->mSqlQuery(
            tString("SELECT UNIQUE_ID FROM LibraryTable WHERE BOOK_PAGEVALE_ID = ?;"), bound, &rows,
            false))
        return false;
    // A book the library holds twice is owned all the same.
    return rows.mGetNumRows() >= 1;
}

std::vector<std::unique_ptr<tStoreTitleBlockInfo>> tStoreScreen::mTakeArrivedBlocks()
{
    std::vector<std::unique_ptr<tStoreTitleBlockInfo>> out;
    tScopedLock lock(fBlocksLock);
    // Ownership of each queued block passes to the caller, and the queue is left empty.
    for (tStoreTitleBlockInfo* block : fArrivedBlocks)
        out.emplace_back(block);
    fArrivedBlocks.clear();
    return out;
}

std::vector<tString> tStoreScreen::mTakeArrivedCoverIDs()
{
    tScopedLock lock(fCoversLock);
    std::vector<tString> out;
    // Swapping empties the queue under the lock in one step.
    out.swap(fArrivedCoverIDs);
    return out;
}

long tStoreScreen::mGetCataloguePosition(const tTitleData* title) const
{
    const auto found = fCataloguePositions.find(title);
    return found != fCataloguePositions.end() ? found->second : -1;
}

// Covers

bool tStoreScreen::mGetShownTitles(std::vector<tTitleData*>& out) const
{
    // Titles are appended to out without clearing it; boxes with null user data are skipped.
    if (fViewMode == kViewModeTiles)
    {
        if (fTileContainer == nullptr)
            return false;
        for (unsigned long i = 0; i < fTileContainer->mGetControlCount(); ++i)
            if (auto* title = static_cast<tTitleData*>(fTileContainer->mGetControlAt(i)->fUserData))
                out.push_back(title);
        return true;
    }
    if (fViewMode == kViewModeList)
    {
        if (fColumnListBox == nullptr)
            return false;
        for (unsigned long i = 0; i < fColumnListBox->mGetRowCount(); ++i)
            if (tColumnListBoxRow* row = fColumnListBox->mGetRowAt(i))
                if (auto* title = static_cast<tTitleData*>(row->fUserData))
                    out.push_back(title);
        return true;
    }
    return false;
}

bool tStoreScreen::mUpdateCoverImagesCached()
{
    std::vector<tTitleData*> shown;
    // With no view control there is nothing to load, which counts as success.
    if (!mGetShownTitles(shown))
        return true;
    bool all = true;
    for (tTitleData* title : shown)
    {
        if (title == mGetPlaceholderTitle())
            continue;
        const int32_t state = title->mGetCoverState();
        // Titles in states 1, 3 and 4 are skipped: mUpdateCoverImageCache sets 4 on titles whose
        // image block it asked for, and mUpdateCoverImagesDownloaded sets 3 when a downloaded
        // cover failed to load.
        if (state == 3 || state == 4 || state == 1)
            continue;
        // The load is evaluated before "&& all", so every title is tried even after a failure.
        all = title->mLoadCoverImage(false) && all;
    }
    return all;
}

bool tStoreScreen::mUpdateCoverImageCache()
{
    if (tDownloadManager::fInstance == nullptr)
        return false;
    std::vector<tTitleData*> shown;
    if (!mGetShownTitles(shown))
        return false;
    // The image blocks of the shown titles that lack a cover, by their place
    // in the catalogue; records from elsewhere have none and are not asked for.
    std::set<unsigned long> blocks;
    for (tTitleData* title : shown)
    {
        const int32_t state = title->mGetCoverState();
        const long position = mGetCataloguePosition(title);
        if ((state == 0 || state == 2) && position >= 0)
            blocks.insert(static_cast<unsigned long>(position) / kTitlesPerImageBlock);
    }
    if (blocks.empty())
        return false;
    for (tTitleData* title : fTitleLists[kCatalogueTab])
    {
        const long position = mGetCataloguePosition(title);
        if (position >= 0 &&
            blocks.count(static_cast<unsigned long>(position) / kTitlesPerImageBlock) != 0)
            title->mSetCoverState(4);
    }
    tDownloadManager::fInstance->mDownloadStoreCoverImageBlock(
        std::vector<unsigned long>(blocks.begin(), blocks.end()), fSortByMode, fSearchTerm);
    return true;
}

void tStoreScreen::mUpdateCoverImagesDownloaded()
{
    // The cover lock is held for the whole pass, so a worker's hand-over waits until it finishes.
    tScopedLock lock(fCoversLock);
    for (const tString& id : fArrivedCoverIDs)
    {
        tTitleData* found = nullptr;
        for (tTitleData* title : fTitleLists[kCatalogueTab])
            if (SameText(title->mGetData(tTitleData::BOOK_PAGEVALE_ID), id))
            {
                found = title;
                break;
            }
        if (found == nullptr)
            continue;
        // State 0 before the load; a failure sets 3, so the title is neither loaded from cache nor
        // asked for again.
        found->mSetCoverState(0);
        if (!found->mLoadCoverImage(false))
        {
            found->mSetCoverState(3);
            continue;
        }
        if (fViewMode == kViewModeTiles)
        {
            // In list view, the information box is refreshed with its own title, whichever id
            // arrived.
            if (tUIControl* tile = mGetUIControlGivenKVDBookID(id))
                mUpdateTitleBox(tile, found);
        }
        else if (fListViewInfoBox != nullptr && fListViewInfoBox->fUserData != nullptr)
            mUpdateTitleBox(fListViewInfoBox,
                            static_cast<tTitleData*>(fListViewInfoBox->fUserData));
    }
    fArrivedCoverIDs.clear();
}

void tStoreScreen::mUpdateTitleInformation()
{
    // The base's full update runs once, on the first call, before any store work.
    if (!fInitialised)
    {
        fInitialised = true;
        tComicDisplayBase::mUpdateTitleInformation();
    }
    if (fCurrentTab == kWishlistTab)
    {
        std::vector<tTitleData*>& list = fTitleLists[kWishlistTab];
        // Tab 2 holds the globals' wish list records, copied afresh each time this tab is shown.
        list.assign(gKvdGlobals.mGetWishlist().begin(), gKvdGlobals.mGetWishlist().end());
        for (tTitleData* title : list)
            if (title != nullptr && title->mGetCoverState() != 1)
                title->mLoadCoverImage(false);
        tComicDisplayBase::mUpdateTitleInformation();
    }
    else if (mSetCurrentTitleBlocks())
    {
        tComicDisplayBase::mUpdateTitleInformation();
        if (!mUpdateCoverImagesCached())
            mUpdateCoverImageCache();
    }
    else
        fTitlesArrived.store(1);
    // Runs on every path. When the cached pass already asked, the titles it marked are in state 4,
    // so no block is asked for twice.
    mUpdateCoverImageCache();
}
