/*
 * Supplies the device operations of a cached stream for one disk file, through a POSIX descriptor
 * held in fFile. mOpenDevice does the shared opening work for the read, write and append hooks: it
 * takes the native path made in mSetFileName and turns away folders. Reads and writes loop over
 * bounded system calls until the count is met, the file ends or an error other than EINTR occurs.
 * The file size comes from fstat and is cached in mutable fields. Opening, writing and closing
 * each clear that cache.
 */
#include "IOInterface/tIOFS.h"

#include "IOInterface/qNativePath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

tIOFS::tIOFS(const tString& path)
{
    mSetFileName(path);
}

tIOFS::~tIOFS()
{
    mClose();
    // A device whose close failed is still released.
    if (fFile >= 0)
        ::close(fFile);
}

void tIOFS::mSetFileName(const tString& path)
{
    // The stream is closed before the name changes. The native path is converted once here and
    // reused by every later opening and by mDoDelete.
    mClose();
    fFileName = path;
    fNativePath = qNativePathBytes(path);
}

bool tIOFS::mOpenDevice(int flags) const
{
    // Fails when a descriptor is already open or when the path converted to nothing.
    if (fFile >= 0 || fNativePath.empty())
        return false;
    int file;
    // The open is retried when a signal interrupts it. O_CLOEXEC keeps the descriptor out of
    // programs started through exec, and 0666 is the mode of a created file before the umask
    // applies.
    do
        file = ::open(fNativePath.c_str(), flags | O_CLOEXEC, 0666);
    while (file < 0 && errno == EINTR);
    if (file < 0)
        return false;
    struct stat info;
    // A folder is not a file to stream.
    if (::fstat(file, &info) != 0 || S_ISDIR(info.st_mode))
    {
        ::close(file);
        return false;
    }
    // Each opening marks the size unknown, so the first mDoGetSize afterwards asks the file
    // system.
    fFile = file;
    fSizeKnown = false;
    return true;
}

bool tIOFS::mDoOpenForRead() const
{
    // The sequential-access hint that follows is advisory and its result is ignored, so it cannot
    // make the open fail.
    if (!mOpenDevice(O_RDONLY))
        return false;
    ::posix_fadvise(fFile, 0, 0, POSIX_FADV_SEQUENTIAL);
    return true;
}

bool tIOFS::mDoOpenForWrite()
{
    // O_TRUNC empties an existing file, so writing starts from zero bytes.
    return mOpenDevice(O_WRONLY | O_CREAT | O_TRUNC);
}

bool tIOFS::mDoOpenForAppend()
{
    // Without O_TRUNC the file keeps its content, and one seek places writing after it. No
    // O_APPEND is set, so a later seek moves where writes land.
    if (!mOpenDevice(O_WRONLY | O_CREAT))
        return false;
    if (::lseek(fFile, 0, SEEK_END) < 0)
    {
        // A failed seek closes the new descriptor, leaving the stream closed.
        mDoClose();
        return false;
    }
    return true;
}

bool tIOFS::mDoDelete()
{
    // Deletes by path, whether or not the file is open.
    return !fNativePath.empty() && ::unlink(fNativePath.c_str()) == 0;
}

bool tIOFS::mDoClose()
{
    fSizeKnown = false;
    if (fFile < 0)
        return true;
    const int result = ::close(fFile);
    // The descriptor is gone whatever close reports.
    fFile = -1;
    return result == 0;
}

bool tIOFS::mDoFlush()
{
    // Writes go straight to the file.
    return true;
}

unsigned long long tIOFS::mDoRead(void* dst, unsigned long long count)
{
    if (fFile < 0)
        return 0;
    unsigned char* out = static_cast<unsigned char*>(dst);
    unsigned long long got = 0;
    // read() delivers at most about 2 GiB at a time; loop until the end of the file.
    while (got < count)
    {
        // Each call asks for at most 1 GiB (1 << 30).
        const size_t ask = static_cast<size_t>(std::min<unsigned long long>(count - got, 1u << 30));
        const ssize_t n = ::read(fFile, out + got, ask);
        if (n < 0 && errno == EINTR)
            continue;
        // 0 means the end of the file, and a negative result other than EINTR is an error. Both
        // end the loop with the bytes read so far.
        if (n <= 0)
            break;
        got += static_cast<unsigned long long>(n);
    }
    return got;
}

unsigned long long tIOFS::mDoWrite(const void* src, unsigned long long count)
{
    if (fFile < 0)
        return 0;
    // Any write may change the file's size, so the cached size is dropped first.
    fSizeKnown = false;
    const unsigned char* in = static_cast<const unsigned char*>(src);
    unsigned long long done = 0;
    while (done < count)
    {
        const size_t ask =
            static_cast<size_t>(std::min<unsigned long long>(count - done, 1u << 30));
        const ssize_t n = ::write(fFile, in + done, ask);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that stores nothing, or fails with anything but EINTR, stops the loop instead of
        // retrying.
        if (n <= 0)
            break;
        done += static_cast<unsigned long long>(n);
    }
    // A partial count keeps the cached stream's device position in step with the file.
    return done;
}

unsigned long long tIOFS::mDoGetPosition() const
{
    if (fFile < 0)
        return 0;
    const off_t position = ::lseek(fFile, 0, SEEK_CUR);
    // A failed lseek reports position 0.
    return position < 0 ? 0 : static_cast<unsigned long long>(position);
}

bool tIOFS::mDoSetPosition(unsigned long long position)
{
    // Positions above LLONG_MAX would turn negative as off_t, so they are refused.
    if (fFile < 0 || position > static_cast<unsigned long long>(LLONG_MAX))
        return false;
    const off_t target = static_cast<off_t>(position);
    // Succeeds only when the file lands exactly on the target.
    return ::lseek(fFile, target, SEEK_SET) == target;
}

unsigned long long tIOFS::mDoGetSize() const
{
    if (!fSizeKnown && fFile >= 0)
    {
        struct stat info;
        // A failed fstat or a size that is not positive gives 0. The value is kept until an open,
        // write or close clears fSizeKnown.
        fFileSize = ::fstat(fFile, &info) == 0 && info.st_size > 0
                        ? static_cast<unsigned long long>(info.st_size)
                        : 0;
        fSizeKnown = true;
    }
    return fFileSize;
}
