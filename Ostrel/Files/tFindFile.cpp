/*
 * Public face of the asset index: each method takes the right lock on tFindFileData and hands the
 * work over to it. Adds and replacements are serialized by fAddLock. Lookups take fLock shared,
 * and it is taken exclusively to merge entries or to store read bytes. A lookup succeeds only when
 * mFindEntry reports exactly one entry. mGetFileFromDiskAndCache reads the disk with no lock held,
 * then stores the bytes under the exclusive lock.
 */
#include "Files/tFindFile.h"

#include "Files/tFindFileData.h"

#include <cstring>
#include <mutex>
#include <new>
#include <shared_mutex>

tFindFile* gFindFile = nullptr;

tFindFile::tFindFile() : fData(new tFindFileData)
{
}

tFindFile::~tFindFile()
{
    delete fData;
}

eFindFileValue tFindFile::mAddFilePathsOnly(const tString& folder, long count, bool start)
{
    // The pending listing lives in fData, so an add with start false resumes whatever listing the
    // last start began, whoever made it.
    std::lock_guard lock(fData->fAddLock);
    return fData->mAdd(folder, count, start, false);
}

eFindFileValue tFindFile::mAddFilePathsAndCache(const tString& folder, long count, bool start)
{
    std::lock_guard lock(fData->fAddLock);
    return fData->mAdd(folder, count, start, true);
}

eFindFileValue tFindFile::mReplaceFilePaths(const tString& oldFolder, const tString& newFolder)
{
    std::lock_guard lock(fData->fAddLock);
    return fData->mReplace(oldFolder, newFolder);
}

eFindFileValue tFindFile::mGetFilePath(const tString& name, tString& path) const
{
    std::shared_lock lock(fData->fLock);
    // With retry, a name that is not found as given is tried once more in its neutral form.
    const tFindFileData::tFound found = fData->mFindEntry(name, true);
    // An ambiguous name, with two entries ending with it, is reported here as not found.
    if (found.mValue() != kFindFileFound)
        return kFindFileNotFound;
    path = fData->fEntries[found.mOnly()]->mFullPath();
    return kFindFileFound;
}

eFindFileValue tFindFile::mGetFileCacheCopy(const tString& name, unsigned char*& data,
                                            long& length) const
{
    data = nullptr;
    length = 0;
    std::shared_lock lock(fData->fLock);
    const tFindFileData::tFound found = fData->mFindEntry(name, true);
    if (found.mValue() != kFindFileFound)
        return kFindFileNotFound;
    const tFFEntry* entry = fData->fEntries[found.mOnly()];
    if (entry->fCachedData == nullptr || entry->fCachedLength <= 0)
        return kFindFileNotFound;
    // The extra byte holds the trailing zero. Failing to allocate answers not found instead of
    // throwing.
    unsigned char* copy =
        new (std::nothrow) unsigned char[static_cast<size_t>(entry->fCachedLength) + 1];
    if (copy == nullptr)
        return kFindFileNotFound;
    std::memcpy(copy, entry->fCachedData, static_cast<size_t>(entry->fCachedLength));
    copy[entry->fCachedLength] = 0;
    data = copy;
    length = entry->fCachedLength;
    return kFindFileFound;
}

eFindFileValue tFindFile::mGetFileCache(const tString& name, unsigned char*& data,
                                        long& length) const
{
    std::shared_lock lock(fData->fLock);
    const tFindFileData::tFound found = fData->mFindEntry(name, true);
    if (found.mValue() != kFindFileFound)
        return kFindFileNotFound;
    const tFFEntry* entry = fData->fEntries[found.mOnly()];
    // The pointer is the index's own and must not be freed by the caller. A result of 1 with null
    // data means the entry exists but holds no bytes.
    data = entry->fCachedData;
    length = entry->fCachedData != nullptr ? entry->fCachedLength : 0;
    return kFindFileFound;
}

eFindFileValue tFindFile::mGetFileFromDisk(const tString& name, unsigned char*& data,
                                           long& length) const
{
    data = nullptr;
    length = 0;
    tString path;
    // The lookup holds the shared lock only inside mGetFilePath, so the file is read with no lock
    // held.
    const eFindFileValue value = mGetFilePath(name, path);
    if (value != kFindFileFound)
        return value;
    const tFindFileData::tWholeFile whole = tFindFileData::mReadWholeFile(path);
    // The code is stored even on success, so mGetLastError describes this read.
    fData->fLastError = whole.fCode;
    if (whole.fData == nullptr)
        return kFindFileError;
    data = whole.fData;
    length = whole.fLength;
    return kFindFileFound;
}

eFindFileValue tFindFile::mGetFileFromDiskAndCache(const tString& name, unsigned char*& data,
                                                   long& length)
{
    tFFEntry* entry = nullptr;
    tString path;
    {
        std::shared_lock lock(fData->fLock);
        const tFindFileData::tFound found = fData->mFindEntry(name, true);
        // Unlike the other lookups, this one passes an ambiguous result on as it is.
        if (found.mValue() != kFindFileFound)
            return found.mValue();
        entry = fData->fEntries[found.mOnly()];
        // Returns before setting data and length, which keep the caller's values.
        if (entry->fCachedData != nullptr)
            return kFindFileHasBytes;
        path = entry->mFullPath();
    }
    // Entries live as long as the index; the disk is read without holding the lock.
    const tFindFileData::tWholeFile whole = tFindFileData::mReadWholeFile(path);
    fData->fLastError = whole.fCode;
    length = 0;
    data = nullptr;
    if (whole.fData == nullptr)
        return kFindFileError;
    std::unique_lock lock(fData->fLock);
    // Checked again because another thread may have stored bytes while no lock was held.
    if (entry->fCachedData == nullptr)
    {
        entry->fCachedData = whole.fData;
        entry->fCachedLength = whole.fLength;
    }
    else
    {
        // Another thread cached it meanwhile.
        delete[] whole.fData;
    }
    data = entry->fCachedData;
    length = entry->fCachedLength;
    return kFindFileFound;
}

int tFindFile::mStartFileNameSearch(const tString& name, tFindFileSearch& search) const
{
    // Cleared first so that a reused search starts afresh.
    search.fPaths.clear();
    search.fNext = 0;
    std::shared_lock lock(fData->fLock);
    const tFindFileData::tFound found = fData->mFindEntry(name, true);
    // Full paths are copied while the lock is held, so the walk needs no lock and is not changed
    // by later adds.
    found.mEach([&](size_t i) { search.fPaths.push_back(fData->fEntries[i]->mFullPath()); });
    return 0;
}

int tFindFile::mGetNextFileNameSearch(tFindFileSearch& search, tString& path) const
{
    // Past the end, every call gives the empty path and 0; the empty path is the only sign that
    // the walk is over.
    if (search.fNext >= search.fPaths.size())
    {
        path = tString();
        return 0;
    }
    path = search.fPaths[search.fNext++];
    return 0;
}

int tFindFile::mGetLastError() const
{
    // Read without a lock, so it shows the last value any thread stored.
    return fData->fLastError;
}
