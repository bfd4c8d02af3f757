#include "Files/tFindFileData.h"

#include "Files/FileSystem.h"
#include "Files/tFSFileSystemObject.h"

#include <algorithm>
#include <iterator>
#include <cstddef>
#include <memory>
#include <new>

namespace
{

// Stored paths in the order of their UTF-16 units, the order mStrCmp gives them.
bool Before(const tFFEntry* a, const tFFEntry* b)
{
    return std::lexicographical_compare(a->mUnits(), a->mUnits() + a->mLength(), b->mUnits(),
                                        b->mUnits() + b->mLength());
}

std::u16string UnitsOf(const tString& text)
{
    const tString copy(text);
    const unsigned short* units = copy.mWideStr();
    return std::u16string(units, units + copy.mGetByteLength() / 2);
}

} // namespace

tFindFileData::tWholeFile tFindFileData::mReadWholeFile(const tString& path)
{
    tWholeFile whole;
    eFSerr code = kFSNoErr;
    std::unique_ptr<tFSFileSystemObject> file(FS_FileOpen(path, "r", &code));
    whole.fCode = code;
    if (file == nullptr || code != kFSNoErr)
        return whole;
    const long long size = file->mGetSize();
    // An empty file opened well: no bytes, and no error of a file operation.
    if (size <= 0)
        return whole;
    unsigned char* bytes = new (std::nothrow) unsigned char[static_cast<size_t>(size) + 1];
    long got = 0;
    const int read = bytes != nullptr ? file->mRead(static_cast<long>(size), bytes, &got)
                                      : static_cast<int>(kFSOtherError);
    if (read != kFSNoErr || got != size)
    {
        delete[] bytes;
        whole.fCode = read != kFSNoErr ? read : kFSEndOfFile;
        whole.fReadFailed = true;
        return whole;
    }
    bytes[size] = 0;
    whole.fData = bytes;
    whole.fLength = static_cast<long>(size);
    return whole;
}

tFFEntry::tFFEntry(const tString& fullPath) : fPath(fullPath)
{
    fPath.mReverse();
    fPath.mMakeWideStr();
}

tFFEntry::~tFFEntry()
{
    delete[] fCachedData;
}

tString tFFEntry::mFullPath() const
{
    tString path(fPath);
    path.mReverse();
    return path;
}

tFindFileData::~tFindFileData()
{
    for (tFFEntry* entry : fEntries)
        delete entry;
    for (tFFEntry* entry : fStaged)
        delete entry;
    for (tFFEntry* entry : fRetired)
        delete entry;
}

std::pair<size_t, size_t> tFindFileData::mPrefixRun(const std::u16string& key) const
{
    const size_t k = key.size();
    // Entries compare by their first k units: those before key, those equal, after.
    auto prefixBefore = [k](const tFFEntry* entry, const std::u16string& value)
    {
        const size_t n = std::min(entry->mLength(), k);
        return std::lexicographical_compare(entry->mUnits(), entry->mUnits() + n, value.begin(),
                                            value.end());
    };
    auto prefixAfter = [k](const std::u16string& value, const tFFEntry* entry)
    {
        const size_t n = std::min(entry->mLength(), k);
        return std::lexicographical_compare(value.begin(), value.end(), entry->mUnits(),
                                            entry->mUnits() + n);
    };
    const auto first = std::lower_bound(fEntries.begin(), fEntries.end(), key, prefixBefore);
    const auto last = std::upper_bound(first, fEntries.end(), key, prefixAfter);
    return {static_cast<size_t>(first - fEntries.begin()), static_cast<size_t>(last - first)};
}

tFindFileData::tFound tFindFileData::mFindUnits(const std::u16string& key) const
{
    tFound found;
    if (key.empty())
        return found;
    // A name beginning with '.' or '/' (the key's last unit) matches wherever a
    // path ends with it: every entry that begins with the key.
    const char16_t lead = key.back();
    if (lead == u'.' || lead == u'/')
    {
        const auto run = mPrefixRun(key);
        found.fFirst = run.first;
        found.fCount = run.second;
        return found;
    }
    // Otherwise the match must begin at a component: the path is the key itself or
    // goes on with '/'. Entries going on with other characters (such as '-', which
    // sorts before '/') may lie between the two, so each is found on its own.
    const auto exact = mPrefixRun(key);
    if (exact.second > 0 && fEntries[exact.first]->mLength() == key.size())
        found.fExact = static_cast<long>(exact.first);
    const auto slash = mPrefixRun(key + u'/');
    found.fFirst = slash.first;
    found.fCount = slash.second;
    return found;
}

tFindFileData::tFound tFindFileData::mFindEntry(const tString& name, bool retry) const
{
    tString reversed(name);
    reversed.mReverse();
    const tFound found = mFindUnits(UnitsOf(reversed));
    if (found.mCount() > 0 || !retry)
        return found;
    tString neutral;
    FS_GetNeutralPath(name, neutral);
    if (tString::mStrCmp(neutral, name) == 0)
        return found;
    return mFindEntry(neutral, false);
}

void tFindFileData::mPublishStaged()
{
    if (fStaged.empty())
        return;
    // fStaged belongs to the add (fAddLock): sorted first, lookups wait only for
    // the merge.
    std::sort(fStaged.begin(), fStaged.end(), Before);
    // A path that is indexed already (its folder added again, as when a skin is
    // shown a second time) takes the place of its old entry: kept twice, every
    // name in that folder would be ambiguous.
    std::vector<tFFEntry*> merged;
    merged.reserve(fEntries.size() + fStaged.size());
    std::vector<tFFEntry*> replaced;
    std::unique_lock lock(fLock);
    auto old = fEntries.begin();
    for (tFFEntry* entry : fStaged)
    {
        while (old != fEntries.end() && Before(*old, entry))
            merged.push_back(*old++);
        if (old != fEntries.end() && !Before(entry, *old))
        {
            // Bytes read before stay (callers may hold them) unless new ones came.
            if (entry->fCachedData == nullptr)
            {
                std::swap(entry->fCachedData, (*old)->fCachedData);
                std::swap(entry->fCachedLength, (*old)->fCachedLength);
            }
            replaced.push_back(*old++);
        }
        merged.push_back(entry);
    }
    merged.insert(merged.end(), old, fEntries.end());
    fEntries.swap(merged);
    fStaged.clear();
    lock.unlock();
    for (tFFEntry* entry : replaced)
        delete entry;
}

eFindFileValue tFindFileData::mAdd(const tString& folder, long count, bool start, bool withBytes)
{
    if (start)
    {
        mPublishStaged();
        fPending.clear();
        fPendingCursor = 0;
        fAddError = FS_GetFiles(folder, {}, {}, "arpf", fPending);
        fLastError = fAddError;
        if (fAddError != kFSNoErr)
        {
            fPending.clear();
            return kFindFileError;
        }
        fStaged.reserve(fPending.size());
    }
    size_t todo = fPending.size() - std::min(fPendingCursor, fPending.size());
    if (count >= 0)
        todo = std::min(todo, static_cast<size_t>(count));
    for (; todo > 0; --todo)
    {
        const tString& path = fPending[fPendingCursor++];
        if (!withBytes)
        {
            fStaged.push_back(new tFFEntry(path));
            continue;
        }
        const long n = path.mStrLen();
        if (n >= 4 &&
            tString::mStrCmp(path.mSubStr(static_cast<unsigned long>(n - 4)), ".zip") == 0)
        {
            fArchiveSeen = true;
            continue;
        }
        const tWholeFile whole = mReadWholeFile(path);
        fAddError = whole.fCode;
        fLastError = fAddError;
        if (whole.fData != nullptr)
        {
            tFFEntry* entry = new tFFEntry(path);
            entry->fCachedData = whole.fData;
            entry->fCachedLength = whole.fLength;
            fStaged.push_back(entry);
        }
        else if (whole.fReadFailed)
        {
            // The rest of the listing is dropped.
            fPendingCursor = fPending.size();
            break;
        }
    }
    const bool more = fPendingCursor < fPending.size();
    if (more && fAddError == kFSNoErr)
        return kFindFileMorePending;
    // A caller stops at any other value: what was added so far becomes visible.
    if (!more)
    {
        fPending.clear();
        fPendingCursor = 0;
    }
    mPublishStaged();
    return fAddError != kFSNoErr ? kFindFileError : kFindFileFound;
}

eFindFileValue tFindFileData::mReplace(const tString& oldFolder, const tString& newFolder)
{
    mPublishStaged();
    std::vector<tString> listed;
    const int code = FS_GetFiles(newFolder, {}, {}, "arpf", listed);
    fLastError = code;
    if (code != kFSNoErr)
        return kFindFileError;
    std::vector<tFFEntry*> incoming;
    incoming.reserve(listed.size());
    for (const tString& path : listed)
        incoming.push_back(new tFFEntry(path));
    std::sort(incoming.begin(), incoming.end(), Before);

    // A stored path is reversed: the folder's files are those whose full path
    // begins with the folder and a separator.
    tString prefix(oldFolder);
    if (prefix.mIsEmpty() || prefix[prefix.mStrLen() - 1] != '/')
        prefix.mAppendString("/");
    const long prefixLength = prefix.mStrLen();
    std::vector<tFFEntry*> kept;
    std::vector<tFFEntry*> leaving;
    std::unique_lock lock(fLock);
    kept.reserve(fEntries.size() + incoming.size());
    for (tFFEntry* entry : fEntries)
    {
        const tString full = entry->mFullPath();
        if (tString::mStrCmp(full, prefix, prefixLength) == 0)
            leaving.push_back(entry);
        else
            kept.push_back(entry);
    }
    std::vector<tFFEntry*> merged;
    merged.reserve(kept.size() + incoming.size());
    std::merge(kept.begin(), kept.end(), incoming.begin(), incoming.end(),
               std::back_inserter(merged), Before);
    // A file under both folders (the new one inside the old) is kept once.
    merged.erase(std::unique(merged.begin(), merged.end(),
                             [&](const tFFEntry* a, const tFFEntry* b)
                             {
                                 if (Before(a, b) || Before(b, a))
                                     return false;
                                 leaving.push_back(const_cast<tFFEntry*>(b));
                                 return true;
                             }),
                 merged.end());
    fEntries.swap(merged);
    lock.unlock();
    for (tFFEntry* entry : leaving)
    {
        if (entry->fCachedData != nullptr)
            fRetired.push_back(entry);
        else
            delete entry;
    }
    return kFindFileFound;
}
