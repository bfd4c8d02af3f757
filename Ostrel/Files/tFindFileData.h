#pragma once

// The inside of tFindFile: the sorted entries, the paths of an add in progress and
// the lock that lets lookups run beside an add.

#include "Files/tFindFile.h"
#include "StringsAndText/tString.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <shared_mutex>
#include <vector>

// One indexed file.
class tFFEntry
{
public:
    // fullPath is stored reversed, as UTF-16 (so lookups on several threads only
    // read it).
    explicit tFFEntry(const tString& fullPath);
    virtual ~tFFEntry();
    tFFEntry(const tFFEntry&) = delete;
    tFFEntry& operator=(const tFFEntry&) = delete;

    const unsigned short* mUnits() const { return fPath.mWideStr(); }
    size_t mLength() const { return fPath.mGetByteLength() / 2; }
    // The full path the right way round.
    tString mFullPath() const;

    tString fPath;
    // The file's bytes with a zero byte after them, or null; owned.
    unsigned char* fCachedData = nullptr;
    long fCachedLength = 0;
};

class tFindFileData
{
public:
    tFindFileData() = default;
    ~tFindFileData();
    tFindFileData(const tFindFileData&) = delete;
    tFindFileData& operator=(const tFindFileData&) = delete;

    // The entries that match a name, in table order: the one equal to the name's
    // key (when there is one), then a run of neighbours.
    struct tFound
    {
        long fExact = -1;
        size_t fFirst = 0;
        size_t fCount = 0;

        size_t mCount() const { return fCount + (fExact >= 0 ? 1 : 0); }
        // The entry when there is exactly one.
        size_t mOnly() const { return fExact >= 0 ? static_cast<size_t>(fExact) : fFirst; }
        eFindFileValue mValue() const
        {
            const size_t n = mCount();
            return n == 0 ? kFindFileNotFound : n == 1 ? kFindFileFound : kFindFileAmbiguous;
        }
        template <class F>
        void mEach(F f) const
        {
            if (fExact >= 0)
                f(static_cast<size_t>(fExact));
            for (size_t i = fFirst; i < fFirst + fCount; ++i)
                f(i);
        }
    };
    // Under fLock (shared or exclusive); with retry, a name that is not found is
    // tried once more in its neutral form.
    tFound mFindEntry(const tString& name, bool retry) const;
    // A file's bytes into new[] with a zero byte after them.
    struct tWholeFile
    {
        unsigned char* fData = nullptr;
        long fLength = 0;
        // The code of the last file operation: 0 when the bytes came, and for an
        // empty file (which gives no bytes).
        int fCode = 0;
        // The file opened and was not empty, but its bytes did not come.
        bool fReadFailed = false;
    };
    static tWholeFile mReadWholeFile(const tString& path);

    // Under fAddLock: the add of both public forms.
    eFindFileValue mAdd(const tString& folder, long count, bool start, bool withBytes);
    // Under fAddLock: the folder replacement.
    eFindFileValue mReplace(const tString& oldFolder, const tString& newFolder);

    std::vector<tFFEntry*> fEntries;
    std::atomic<int> fLastError{0};
    mutable std::shared_mutex fLock;

    // An add in progress (one at a time): paths listed and not yet added, and the
    // entries made from them, published together when the add ends.
    std::mutex fAddLock;
    std::vector<tString> fPending;
    size_t fPendingCursor = 0;
    std::vector<tFFEntry*> fStaged;
    int fAddError = 0;
    // Entries replaced by a folder replacement whose bytes callers may hold;
    // deleted with the index.
    std::vector<tFFEntry*> fRetired;
    // A content add skipped a ".zip" file.
    bool fArchiveSeen = false;

private:
    // The entries whose stored path begins with the units of key.
    std::pair<size_t, size_t> mPrefixRun(const std::u16string& key) const;
    tFound mFindUnits(const std::u16string& key) const;
    void mPublishStaged();
};
