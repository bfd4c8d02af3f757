/*
 * Reads one member of a resource archive as a stream of its own. mOpenForRead asks the manager for
 * the member's entry, keeps or reopens a disk stream on the archive file in fArchive, and places
 * it at the member's data offset. The read and position methods then map member positions (0 to
 * fMemberSize) onto archive positions (fDataOffset onward) and refuse anything outside that
 * window. fArchive survives mClose and is deleted only by the destructor or when it will not
 * reopen.
 */
#include "Files/tIOFileInZip.h"

#include "Files/tIOUtils.h"

tIOFileInZip::tIOFileInZip(tZipInfoMgr* manager) : fManager(manager)
{
}

tIOFileInZip::tIOFileInZip(const tString& name, tZipInfoMgr* manager)
    : fFileName(name), fManager(manager)
{
}

tIOFileInZip::~tIOFileInZip()
{
    tIOUtils::mDeleteIOInterface(fArchive);
}

bool tIOFileInZip::mOpenForRead()
{
    mClose();
    if (fManager == nullptr)
        return false;
    tString path;
    if (!fManager->mGetPathWithFilename(path, fFileName) || !path.mCanBeCharStr())
        return false;
    const tZipInfoMgr::tEntry* entry = fManager->mFindEntry(path.mCharStr());
    // Only members stored without compression (method 0, both sizes equal) open, because their
    // bytes are read straight from the archive file.
    if (entry == nullptr || entry->fMethod != 0 ||
        entry->fCompressedSize != entry->fUncompressedSize)
        return false;
    // The stream kept from an earlier open reopens the archive file by its path;
    // one that will not is replaced.
    if (fArchive != nullptr && !fArchive->mOpenForRead())
        tIOUtils::mDeleteIOInterface(fArchive);
    if (fArchive == nullptr)
    {
        tString archive;
        archive.mSetString(reinterpret_cast<const unsigned char*>(fManager->mGetArchivePath()), -1,
                           kStringEncodingUTF8);
        fArchive = tIOUtils::mOpenFileForRead(archive);
        if (fArchive == nullptr)
            return false;
    }
    fMemberSize = entry->fUncompressedSize;
    fDataOffset = entry->fDataOffset;
    // A member whose bytes would run past the file's end is not there to read.
    if (static_cast<unsigned long long>(fDataOffset) + fMemberSize > fArchive->mGetSize() ||
        !fArchive->mSetPosition(fDataOffset))
    {
        fArchive->mClose();
        return false;
    }
    return true;
}

bool tIOFileInZip::mOpenForWrite()
{
    mClose();
    return false;
}

bool tIOFileInZip::mExists() const
{
    if (mIsOpen())
        return true;
    if (fManager == nullptr)
        return false;
    tString path;
    return fManager->mGetPathWithFilename(path, fFileName);
}

bool tIOFileInZip::mIsOpen() const
{
    return fArchive != nullptr && fArchive->mIsOpen();
}

bool tIOFileInZip::mIsOpenForRead() const
{
    return fArchive != nullptr && fArchive->mIsOpenForRead();
}

bool tIOFileInZip::mIsOpenForWrite() const
{
    return fArchive != nullptr && fArchive->mIsOpenForWrite();
}

bool tIOFileInZip::mClose()
{
    return fArchive == nullptr || fArchive->mClose();
}

bool tIOFileInZip::mFlush()
{
    return fArchive == nullptr || fArchive->mFlush();
}

unsigned long long tIOFileInZip::mRead(void* dst, unsigned long long count)
{
    if (!mIsOpenForRead())
        return 0;
    const unsigned long long at = fArchive->mGetPosition();
    const unsigned long long end = static_cast<unsigned long long>(fDataOffset) + fMemberSize;
    // Outside the member window nothing is read. Otherwise the count is cut to the bytes left:
    // offset 100, size 50, archive position 140 and count 20 read 10.
    if (at < fDataOffset || at >= end)
        return 0;
    const unsigned long long n = count < end - at ? count : end - at;
    return fArchive->mRead(dst, n);
}

unsigned long long tIOFileInZip::mGetPosition() const
{
    if (!mIsOpen())
        return 0;
    const unsigned long long at = fArchive->mGetPosition();
    // Member position is the archive position less the offset; a position before the member's
    // start reads as 0.
    return at > fDataOffset ? at - fDataOffset : 0;
}

bool tIOFileInZip::mSetPosition(unsigned long long position)
{
    if (!mIsOpen() || position > fMemberSize)
        return false;
    return fArchive->mSetPosition(fDataOffset + position);
}

bool tIOFileInZip::mSetPositionFromCurrent(long long distance)
{
    if (!mIsOpen())
        return false;
    unsigned long long target = 0;
    const unsigned long long at = fArchive->mGetPosition();
    // The target is checked against the member window before the archive stream moves, so a
    // refused move leaves the position unchanged.
    if (!mRelativePosition(at, distance, target) || target < fDataOffset ||
        target > static_cast<unsigned long long>(fDataOffset) + fMemberSize)
        return false;
    return fArchive->mSetPositionFromCurrent(distance);
}

unsigned long long tIOFileInZip::mGetSize() const
{
    return fArchive != nullptr ? fMemberSize : 0;
}

void tIOFileInZip::mSetFileName(const tString& name)
{
    // Closed first so reading stops in the old member; the new name is looked up only at the next
    // open.
    mClose();
    fFileName = name;
}
