#pragma once

// One block of the store's catalogue: 200 titles from catalogue position
// 200 * block index in the block set's sort order. The store screen makes one
// for each block its page needs; the catalogue fetch makes one for each reply.
// The block owns its data: the title XML followed by one zero byte, the size
// not counting that byte.

#include "Source/Library/tSortModes.h"
#include "StringsAndText/tString.h"

#include <cstdint>
#include <memory>

class tStoreTitleBlockInfo
{
public:
    static constexpr uint32_t kTitlesPerBlock = 200;

    tStoreTitleBlockInfo(uint32_t generation, uint32_t blockIndex, char* data,
                         eSortTitleMode sortMode, const tString& searchTerm, uint64_t timeStamp,
                         const tString& cacheFileName);
    tStoreTitleBlockInfo(const tStoreTitleBlockInfo&) = delete;
    tStoreTitleBlockInfo& operator=(const tStoreTitleBlockInfo&) = delete;

    // Takes the buffer over (new[]); size counts the XML bytes only.
    void mSetData(char* data, uint64_t size);
    // Copies the bytes and adds the terminating zero.
    void mSetDataCopy(const char* bytes, uint64_t size);
    // Moves the other block's data here, the other left without.
    void mTakeDataFrom(tStoreTitleBlockInfo& other);
    void mFreeData();
    const char* mGetData() const { return fData.get(); }
    bool mHasData() const { return fData != nullptr; }
    uint64_t mGetSize() const { return fSize; }

    // The cache file name of block index in the sort mode under the stamp:
    // "StoreQuery_STORE_<first>_<first + 200>_<key>_<stamp>.query", the key
    // "NoSort" for mode 0; empty for a mode without a key.
    static tString mFormCacheFileName(uint32_t blockIndex, eSortTitleMode sortMode,
                                      uint64_t timeStamp);
    // The stamp an entry name carries: the ten characters that start sixteen
    // before its end, all digits; 0 when the name is shorter or they are not.
    static uint64_t mStampOfEntryName(const tString& name);

    uint32_t fGeneration;
    uint32_t fBlockIndex;
    eSortTitleMode fSortMode;
    tString fSearchTerm;
    uint64_t fTimeStamp;
    tString fCacheFileName;
    bool fRequested = false;

private:
    std::unique_ptr<char[]> fData;
    uint64_t fSize = 0;
};
