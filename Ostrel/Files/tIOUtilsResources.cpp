// 7. Resources by name: the file index, the resource archives newest first, then
// the disk path.

#include "Files/tIOUtils.h"

#include "Files/FileSystem.h"
#include "Files/tFindFile.h"
#include "Files/tIOFileInZip.h"
#include "Files/tZipInfoMgr.h"
#include "IOInterface/tIOStreamBytes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

// Archives in the order they were added. Every lookup below walks the list from the back, so the
// archive added last is asked first. The list owns them: mClearAllZipsToSearch deletes them.
std::vector<tZipInfoMgr*> tIOUtils::fZipFilesToSearch;

// Tries three sources in turn: the file index, then each archive newest first, then the name as a
// disk path. It returns null when none opens. The caller owns the stream and releases it with
// mDeleteIOInterface.
tIOInterface* tIOUtils::mFindAndOpenFileForRead(const tString& name)
{
    tString path;
    if (gFindFile != nullptr && gFindFile->mGetFilePath(name, path) == kFindFileFound)
    {
        // If the index knows a path that will not open, the search goes on to the archives instead
        // of failing.
        if (tIOInterface* stream = mOpenFileForRead(path))
            return stream;
    }
    for (auto it = fZipFilesToSearch.rbegin(); it != fZipFilesToSearch.rend(); ++it)
    {
        tString member;
        if (!(*it)->mGetPathWithFilename(member, name))
            continue;
        tIOInterface* stream = new tIOFileInZip(member, *it);
        // A member that is listed but will not open is deleted, and the next older archive is
        // tried.
        if (stream->mOpenForRead())
            return stream;
        mDeleteIOInterface(stream);
    }
    return mOpenFileForRead(name);
}

bool tIOUtils::mFindAndReadInEntireFile(const tString& name, unsigned char*& data,
                                        unsigned long long& size, bool addZero)
{
    data = nullptr;
    size = 0;
    long cached = 0;
    // A hit in the index's cache is returned as it stands and no stream is opened. addZero is not
    // passed to this lookup.
    if (gFindFile != nullptr && gFindFile->mGetFileCacheCopy(name, data, cached) == kFindFileFound)
    {
        size = static_cast<unsigned long long>(cached);
        return true;
    }
    tIOInterface* stream = mFindAndOpenFileForRead(name);
    if (stream == nullptr)
        return false;
    const bool ok = mReadInEntireFile(stream, data, size, addZero);
    stream->mClose();
    mDeleteIOInterface(stream);
    return ok;
}

// Gives kBoundedReadDone with a buffer of size plus zeros bytes, the last zeros of them zero, for
// the caller to delete[]. Gives kBoundedReadTooLarge with size set to the real length and data
// left null. Gives kBoundedReadMissing when the name is not found or the allocation or read fails.
// Example: with maxBytes 100, a 150-byte file gives TooLarge and size 150.
tIOUtils::eBoundedRead tIOUtils::mFindAndReadWithin(const tString& name,
                                                    unsigned long long maxBytes, unsigned zeros,
                                                    unsigned char*& data, unsigned long long& size)
{
    data = nullptr;
    size = 0;
    auto allocate = [zeros](unsigned long long length)
    {
        const unsigned long long total = length + zeros;
        // An empty file read with zeros 0 still gets a 1-byte buffer, so a Done result never has
        // null data.
        return new (std::nothrow) unsigned char[total > 0 ? total : 1];
    };
    unsigned char* cached = nullptr;
    long cachedLength = 0;
    if (gFindFile != nullptr &&
        gFindFile->mGetFileCache(name, cached, cachedLength) == kFindFileFound && cached != nullptr)
    {
        // A negative cached length counts as 0.
        const auto length = static_cast<unsigned long long>(std::max(cachedLength, 0L));
        if (length > maxBytes)
        {
            size = length;
            return kBoundedReadTooLarge;
        }
        unsigned char* buffer = allocate(length);
        if (buffer == nullptr)
            return kBoundedReadMissing;
        std::memcpy(buffer, cached, length);
        std::memset(buffer + length, 0, zeros);
        data = buffer;
        size = length;
        return kBoundedReadDone;
    }
    tIOInterface* stream = mFindAndOpenFileForRead(name);
    if (stream == nullptr)
        return kBoundedReadMissing;
    eBoundedRead result = kBoundedReadMissing;
    const unsigned long long length = stream->mGetSize();
    // The size is checked before anything is allocated, so an oversized file never gets a buffer.
    if (length > maxBytes)
    {
        size = length;
        result = kBoundedReadTooLarge;
    }
    else if (unsigned char* buffer = allocate(length))
    {
        if (gReadExactly(*stream, buffer, length))
        {
            std::memset(buffer + length, 0, zeros);
            data = buffer;
            size = length;
            result = kBoundedReadDone;
        }
        else
            delete[] buffer;
    }
    stream->mClose();
    mDeleteIOInterface(stream);
    return result;
}

// Returns true at or below kMaxDocumentFileSize. Above it, it prints the kind, the name and both
// sizes to stderr and returns false; a name with no UTF-8 text prints as empty.
bool gDocumentFileFits(const tIOInterface& stream, const tString& name, const char* kind)
{
    const unsigned long long size = stream.mGetSize();
    if (size <= tIOUtils::kMaxDocumentFileSize)
        return true;
    const unsigned char* text = name.mUTF8Str();
    std::fprintf(stderr, "[Ostrel] %s '%s' is %llu bytes, more than the %llu allowed; not read.\n",
                 kind, text != nullptr ? reinterpret_cast<const char*>(text) : "", size,
                 tIOUtils::kMaxDocumentFileSize);
    return false;
}

// Uses the same order as mFindAndOpenFileForRead but has no disk fallback. False means neither the
// index nor any archive knows the name.
bool tIOUtils::mGetFilePath(const tString& name, tString& path)
{
    if (gFindFile != nullptr && gFindFile->mGetFilePath(name, path) == kFindFileFound)
        return true;
    for (auto it = fZipFilesToSearch.rbegin(); it != fZipFilesToSearch.rend(); ++it)
        if ((*it)->mGetPathWithFilename(path, name))
            return true;
    return false;
}

bool tIOUtils::mAddZipToSearch(const tString& path)
{
    const tString copy(path);
    tZipInfoMgr* archive = new tZipInfoMgr;
    // Takes ownership: an archive is kept only if mInit succeeds, and is deleted otherwise.
    if (!archive->mInit(reinterpret_cast<const char*>(copy.mUTF8Str())))
    {
        delete archive;
        return false;
    }
    fZipFilesToSearch.push_back(archive);
    return true;
}

void tIOUtils::mClearAllZipsToSearch()
{
    for (tZipInfoMgr* archive : fZipFilesToSearch)
        delete archive;
    fZipFilesToSearch.clear();
}

void tIOUtils::mFindAllFiles(tString& folder, std::vector<tString>& extensions, const char* options,
                             std::vector<tString>& out)
{
    // Disk names come first. The archives then append theirs newest first: 'a' keeps what is in
    // out, and 'c' skips names already listed.
    FS_GetFiles(folder, extensions, {}, options, out);
    // Appended after the disk listing, leaving out names already there.
    const std::string archiveOptions = std::string(options != nullptr ? options : "") + "ac";
    for (auto it = fZipFilesToSearch.rbegin(); it != fZipFilesToSearch.rend(); ++it)
        (*it)->mGetFiles(folder, &extensions, archiveOptions.c_str(), out);
}
