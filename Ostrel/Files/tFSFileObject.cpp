/*
 * Implements tFSFileObject on a POSIX descriptor kept in fFile, with fOpenMode recording how it
 * was opened. Cached attributes are dropped whenever the file may change. While an append-mode
 * file stays open, fEndKnown and fEndPosition hold its end offset; any write or close clears them,
 * so mGetSize goes back to stat. Reads and writes loop in chunks of at most 2^30 bytes and retry
 * on EINTR.
 */
#include "Files/tFSFileObject.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

tFSFileObject::tFSFileObject(const tString& path) : tFSFileSystemObject(path)
{
    if (!fNativePath.mIsEmpty())
        fExists = mLookExists();
}

tFSFileObject::~tFSFileObject()
{
    if (mIsOpen())
        mClose();
}

long long tFSFileObject::mGetSize()
{
    if (fEndKnown)
        return fEndPosition;
    const struct stat* info = mGetFileAttributesDictionary();
    return info != nullptr ? static_cast<long long>(info->st_size) : 0;
}

int tFSFileObject::mSetFileType(unsigned long*)
{
    mDropAttributes();
    return kFSNoErr;
}

int tFSFileObject::mSetCreateCode(unsigned long*)
{
    mDropAttributes();
    return kFSNoErr;
}

int tFSFileObject::mDeleteFromDisk(bool)
{
    mDropAttributes();
    if (::unlink(mPlatformPath()) != 0)
    {
        fLastSystemError = errno;
        return kFSOtherError;
    }
    fExists = false;
    return kFSNoErr;
}

int tFSFileObject::mOpen(const char* mode)
{
    if (mIsOpen())
        return kFSAlreadyOpen;
    if (mode == nullptr)
        return kFSBadArgument;
    const bool read = std::strchr(mode, 'r') != nullptr;
    const bool write = std::strchr(mode, 'w') != nullptr;
    // Append counts only without 'r' or 'w'. So "ra" reads, and "a" writes from the end.
    const bool append = !read && !write && std::strchr(mode, 'a') != nullptr;
    if (!read && !write && !append)
        return kFSBadArgument;
    // Both letters mean updating, as with "rw"; "w" alone and "a" both give kWriting.
    const int openMode = read && write ? kUpdating : read ? kReading : kWriting;

    fExists = mLookExists();
    // 'n' demands a new file and 'e' an existing one; reading always needs the file to exist.
    if (fExists && std::strchr(mode, 'n') != nullptr)
        return kFSAlreadyExists;
    if (!fExists && (std::strchr(mode, 'e') != nullptr || openMode == kReading))
        return kFSNotFound;
    struct stat info;
    if (fExists && ::stat(mPlatformPath(), &info) == 0 && S_ISDIR(info.st_mode))
        return kFSIsAFolder;

    int flags = O_CLOEXEC;
    if (openMode == kReading)
        flags |= O_RDONLY;
    else if (openMode == kUpdating)
        flags |= O_RDWR | O_CREAT;
    else if (append)
        flags |= O_WRONLY | O_CREAT;
    else
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
    int file;
    do
        file = ::open(mPlatformPath(), flags, 0666);
    while (file < 0 && errno == EINTR);
    if (file < 0)
    {
        // Access refused, or the file cannot be created here.
        fLastSystemError = errno;
        return kFSNoAccess;
    }
    fFile = file;
    fOpenMode = openMode;
    fExists = true;
    mDropAttributes();
    if (append)
    {
        const off_t end = ::lseek(fFile, 0, SEEK_END);
        fEndPosition = end < 0 ? 0 : static_cast<long long>(end);
        fEndKnown = true;
    }
    return kFSNoErr;
}

int tFSFileObject::mClose()
{
    if (!mIsOpen())
        return kFSNotOpen;
    fEndKnown = false;
    fOpenMode = kClosed;
    if (fFile >= 0)
        ::close(fFile);
    fFile = -1;
    return kFSNoErr;
}

int tFSFileObject::mRead(long count, void* buffer, long* got)
{
    if (!mIsOpen() || count < 1 || buffer == nullptr)
        return kFSNotOpen;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    long done = 0;
    int result = kFSNoErr;
    while (done < count)
    {
        // Chunks are capped at 2^30 bytes; for example, a 3 GiB request takes at least three
        // reads.
        const size_t ask = static_cast<size_t>(std::min<long>(count - done, 1l << 30));
        const ssize_t n = ::read(fFile, out + done, ask);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            result = mMapSystemError(errno);
        // A system error keeps its mapped code, and 0 bytes means end of file; both end the loop
        // with got holding what arrived.
        if (n <= 0)
            break;
        done += static_cast<long>(n);
    }
    if (got != nullptr)
        *got = done;
    if (result != kFSNoErr)
        return result;
    // A short read without an error gives kFSEndOfFile.
    return done < count ? kFSEndOfFile : kFSNoErr;
}

int tFSFileObject::mRead(long count, void* buffer, long long offset, long* got)
{
    if (!mIsOpen())
        return kFSNotOpen;
    if (offset < 0)
    {
        if (got != nullptr)
            *got = 0;
        return kFSBadArgument;
    }
    // The seek moves the shared position, so it stays after the bytes read.
    if (::lseek(fFile, static_cast<off_t>(offset), SEEK_SET) < 0)
        return mMapSystemError(errno);
    return mRead(count, buffer, got);
}

int tFSFileObject::mWrite(long count, const void* buffer)
{
    if (!mIsOpen())
        return kFSNotOpen;
    // A count of 0 with a null buffer is accepted and writes nothing.
    if (count < 0 || (count > 0 && buffer == nullptr))
        return kFSBadArgument;
    fEndKnown = false;
    mDropAttributes();
    const unsigned char* in = static_cast<const unsigned char*>(buffer);
    long done = 0;
    while (done < count)
    {
        const size_t ask = static_cast<size_t>(std::min<long>(count - done, 1l << 30));
        const ssize_t n = ::write(fFile, in + done, ask);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // A write of 0 bytes is treated as the disk being full.
            const int code = mMapSystemError(n < 0 ? errno : ENOSPC);
            // Every mapped error except a full disk is reported as kFSOtherError.
            return code == kFSDiskFull ? kFSDiskFull : kFSOtherError;
        }
        done += static_cast<long>(n);
    }
    return kFSNoErr;
}

int tFSFileObject::mWrite(long count, const void* buffer, long long offset)
{
    if (!mIsOpen())
        return kFSNotOpen;
    if (offset < 0)
        return kFSBadArgument;
    if (::lseek(fFile, static_cast<off_t>(offset), SEEK_SET) < 0)
        return mMapSystemError(errno);
    return mWrite(count, buffer);
}

long long tFSFileObject::mGetFileLoc()
{
    if (!mIsOpen())
        return -1;
    // A failed lseek gives -1, the same value as a closed file.
    return static_cast<long long>(::lseek(fFile, 0, SEEK_CUR));
}

long long tFSFileObject::mSetFileLoc(long long position)
{
    if (!mIsOpen())
        return -1;
    return static_cast<long long>(::lseek(fFile, static_cast<off_t>(position), SEEK_SET));
}
