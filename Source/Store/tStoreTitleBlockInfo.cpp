/*
 * Keeps one store catalogue block's XML text and makes the names of its cache files. The block
 * owns a zero-terminated buffer whose size does not count the zero; mSetData, mSetDataCopy and
 * mTakeDataFrom each replace the buffer and set the size with it. mFormCacheFileName builds a file
 * name from the block's position, sort key and stamp, and mStampOfEntryName reads the stamp back
 * out of such a name.
 */
#include "Source/Store/tStoreTitleBlockInfo.h"

#include <cstring>
#include <string>
#include <utility>

tStoreTitleBlockInfo::tStoreTitleBlockInfo(uint32_t generation, uint32_t blockIndex, char* data,
                                           eSortTitleMode sortMode, const tString& searchTerm,
                                           uint64_t timeStamp, const tString& cacheFileName)
    : fGeneration(generation), fBlockIndex(blockIndex), fSortMode(sortMode),
      fSearchTerm(searchTerm), fTimeStamp(timeStamp), fCacheFileName(cacheFileName),
      fData(data)
{
    // Without data the size stays 0; with data it is the length up to the first zero byte.
    if (data != nullptr)
        fSize = std::strlen(data);
}

void tStoreTitleBlockInfo::mSetData(char* data, uint64_t size)
{
    fData.reset(data);
    // A null buffer always gives size 0, whatever size is passed.
    fSize = data != nullptr ? size : 0;
}

void tStoreTitleBlockInfo::mSetDataCopy(const char* bytes, uint64_t size)
{
    auto* data = new char[size + 1];
    if (size > 0)
        std::memcpy(data, bytes, size);
    // One byte past the copied bytes holds the zero.
    data[size] = 0;
    mSetData(data, size);
}

void tStoreTitleBlockInfo::mTakeDataFrom(tStoreTitleBlockInfo& other)
{
    fData = std::move(other.fData);
    // The other block keeps no size, so it matches its now empty buffer.
    fSize = fData != nullptr ? other.fSize : 0;
    other.fSize = 0;
}

void tStoreTitleBlockInfo::mFreeData()
{
    fData.reset();
    fSize = 0;
}

tString tStoreTitleBlockInfo::mFormCacheFileName(uint32_t blockIndex, eSortTitleMode sortMode,
                                                 uint64_t timeStamp)
{
    std::string key;
    if (sortMode == kSortNoSort)
        key = "NoSort";
    else
    {
        const auto found = gSortModes.find(sortMode);
        // A sort mode with no entry in gSortModes gives an empty name.
        if (found == gSortModes.end())
            return tString();
        tString text = found->second;
        const unsigned char* bytes = text.mUTF8Str();
        key = bytes != nullptr ? reinterpret_cast<const char*>(bytes) : "";
    }
    // Block 3 covers titles 600 to 800: "StoreQuery_STORE_600_800_NoSort_<stamp>.query" when
    // unsorted.
    const uint64_t first = uint64_t(blockIndex) * kTitlesPerBlock;
    const std::string name = "StoreQuery_STORE_" + std::to_string(first) + "_" +
                             std::to_string(first + kTitlesPerBlock) + "_" + key + "_" +
                             std::to_string(timeStamp) + ".query";
    tString out;
    out.mSetString(reinterpret_cast<const unsigned char*>(name.data()),
                   static_cast<long>(name.size()), kStringEncodingUTF8);
    return out;
}

uint64_t tStoreTitleBlockInfo::mStampOfEntryName(const tString& name)
{
    const long length = name.mStrLen();
    if (length < 16)
        return 0;
    uint64_t stamp = 0;
    // Reads the ten characters before the last six, which is where a ten-digit stamp sits ahead of
    // ".query".
    for (long i = length - 16; i < length - 6; ++i)
    {
        const unsigned short c = name.mGetCharAt(static_cast<unsigned long>(i));
        if (c < '0' || c > '9')
            return 0;
        stamp = stamp * 10 + (c - '0');
    }
    return stamp;
}
