/*
 * Shared base of file and folder objects. The constructor turns the neutral path into a native
 * path and then into platform bytes, and every stat, statx, access and utimensat call here uses
 * those bytes. An empty byte path makes each query report nothing there. The stat result is kept
 * in fAttributes until mDropAttributes is called. mMapSystemError turns errno values into eFSerr
 * codes, and the factories use FS_IsAFile to choose between a folder object and a file object.
 */
#include "Files/tFSFileSystemObject.h"

#include "Files/tFSDirectory.h"
#include "Files/tFSFileObject.h"
#include "IOInterface/qNativePath.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// Adds the seconds, scaled by kTicksPerSecond, and the nanoseconds divided by 100 to the epoch
// offset. For example, tv_sec 1 and tv_nsec 250 give kUnixEpochTicks + kTicksPerSecond + 2; the 50
// left over is dropped.
tUTM StampOf(const struct timespec& when)
{
    const long long ticks =
        static_cast<long long>(tUTM::kUnixEpochTicks) +
        static_cast<long long>(when.tv_sec) * static_cast<long long>(tUTM::kTicksPerSecond) +
        when.tv_nsec / 100;
    // Ticks 0 would mean now; dates before 1601 do not occur on disk.
    return tUTM(static_cast<unsigned long long>(ticks > 0 ? ticks : 1), tUTM::kLocalZone);
}

} // namespace

tFSFileSystemObject::tFSFileSystemObject(const tString& path) : fNeutralPath(path)
{
    // The conversion's result is kept as the last system error, so a path that fails to convert
    // shows through mGetLastSystemError.
    fLastSystemError = FS_GetNativePath(fNeutralPath, fNativePath);
    // An empty byte path makes mLookExists false, the attributes null and mIsReadOnly true.
    fPlatformPath = qNativePathBytes(fNativePath);
}

tFSFileSystemObject::~tFSFileSystemObject()
{
    // An object deleted while still open closes its descriptor here without calling mClose, so no
    // error is reported.
    if (fFile >= 0)
        ::close(fFile);
}

bool tFSFileSystemObject::mLookExists() const
{
    struct stat info;
    return !fPlatformPath.empty() && ::stat(fPlatformPath.c_str(), &info) == 0;
}

const struct stat* tFSFileSystemObject::mGetFileAttributesDictionary()
{
    // A success is kept, but a failure is not, so a file created after a failed call is seen on
    // the next call.
    if (!fHaveAttributes)
        fHaveAttributes =
            !fPlatformPath.empty() && ::stat(fPlatformPath.c_str(), &fAttributes) == 0;
    return fHaveAttributes ? &fAttributes : nullptr;
}

tUTM tFSFileSystemObject::mGetCreationDate()
{
    struct statx info;
    if (!fPlatformPath.empty() &&
        ::statx(AT_FDCWD, fPlatformPath.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) == 0)
    {
        // stx_mask says whether the file system filled in the birth time; when it did not, the
        // modification time is used.
        const struct statx_timestamp& t =
            (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
        return StampOf(timespec{static_cast<time_t>(t.tv_sec), static_cast<long>(t.tv_nsec)});
    }
    return mGetModificationDate();
}

tUTM tFSFileSystemObject::mGetModificationDate()
{
    const struct stat* info = mGetFileAttributesDictionary();
    // Tick 1 is the earliest stamp there is, because 0 would mean now.
    return info != nullptr ? StampOf(info->st_mtim) : tUTM(1ull, tUTM::kLocalZone);
}

int tFSFileSystemObject::mSetModificationDate()
{
    // Null times set both the access and the modification time to now. A failure is ignored, so
    // the result is always kFSNoErr.
    if (!fPlatformPath.empty())
        ::utimensat(AT_FDCWD, fPlatformPath.c_str(), nullptr, 0);
    mDropAttributes();
    return kFSNoErr;
}

bool tFSFileSystemObject::mIsReadOnly()
{
    // A missing file counts as read-only, because access then fails as well.
    return fPlatformPath.empty() || ::access(fPlatformPath.c_str(), W_OK) != 0;
}

int tFSFileSystemObject::mMapSystemError(long code)
{
    // The code is kept even when it is 0, so a success clears the earlier error.
    fLastSystemError = code;
    switch (code)
    {
    case 0:
        return kFSNoErr;
    case ENOENT:
        return kFSNotFound;
    case EEXIST:
        return kFSAlreadyExists;
    case EACCES:
    case EPERM:
    case EROFS:
        return kFSNoAccess;
    case ENAMETOOLONG:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
        return kFSBadName;
    case EBUSY:
    case ENOTEMPTY:
    case ETXTBSY:
        return kFSBusy;
    case EISDIR:
        return kFSIsAFolder;
    case ENOSPC:
    case EDQUOT:
        return kFSDiskFull;
    default:
        return kFSOtherError;
    }
}

tFSFileSystemObject* tFSFileSystemObject::mGetFileObject(const tString& path)
{
    tString native;
    FS_GetNativePath(path, native);
    if (native.mIsEmpty())
        return nullptr;
    // Any other answer, including not found, gives a file object.
    if (FS_IsAFile(path) == kFSIsAFolder)
        return new tFSDirectory(path);
    return new tFSFileObject(path);
}

tFSFileSystemObject* tFSFileSystemObject::mGetFileObject(const char* platformPath)
{
    tString neutral;
    FS_GetNeutralPath(qPathFromNativeBytes(platformPath), neutral);
    return mGetFileObject(neutral);
}
