#pragma once

// tFSFileSystemObject: one path on disk, a file (tFSFileObject) or a folder
// (tFSDirectory). Objects are short-lived: made for one operation or one opening
// and deleted by their maker (mGetFileObject makes the right kind for a path).
// Results are the codes of eFSerr (FileSystem.h). An object is used by one thread.
//
// Attributes (size, dates, write access) are read from the platform on first need
// and kept until the object changes the file. This platform has no type and
// creator codes: they read as 0.

#include "Files/FileSystem.h"
#include "StringsAndText/tString.h"
#include "SystemInterface/tUTM.h"

#include <string>
#include <sys/stat.h>

class tFSFileSystemObject
{
public:
    virtual ~tFSFileSystemObject();

    // Birth time where the file system records one, else the modification time.
    virtual tUTM mGetCreationDate();
    virtual tUTM mGetModificationDate();
    // Sets the modification date to now; 0.
    virtual int mSetModificationDate();
    virtual long long mGetSize() = 0;
    virtual long mGetFileCount() { return -1; }
    virtual bool mIsOpen() { return fOpenMode != kClosed && fOpenMode != kFolder; }
    virtual bool mIsReadOnly();
    virtual unsigned long mGetFileType() { return 0; }
    virtual int mSetFileType(unsigned long* code) = 0;
    virtual int mSetCreateCode(unsigned long* code) = 0;
    virtual unsigned long mGetCreateCode() { return 0; }
    virtual int mDeleteFromDisk(bool recursive) = 0;
    virtual int mOpen(const char* mode) = 0;
    virtual int mClose() = 0;
    virtual int mRead(long count, void* buffer, long* got) = 0;
    virtual int mRead(long count, void* buffer, long long offset, long* got) = 0;
    virtual int mWrite(long count, const void* buffer) = 0;
    virtual int mWrite(long count, const void* buffer, long long offset) = 0;
    virtual long long mGetFileLoc() = 0;
    virtual long long mSetFileLoc(long long position) = 0;

    // The read with the count delivered by reference.
    int mRead(long count, void* buffer, long& got) { return mRead(count, buffer, &got); }

    const tString& mGetNativePath() const { return fNativePath; }
    const tString& mGetNeutralPath() const { return fNeutralPath; }
    // Something was at the path when the object was made (kept up to date by
    // creating and deleting).
    bool mExists() const { return fExists; }
    // The platform's attributes of the path; null when nothing is there.
    const struct stat* mGetFileAttributesDictionary();
    // Translates a platform error number into a result code and keeps it.
    int mMapSystemError(long code);
    long mGetLastSystemError() const { return fLastSystemError; }

    // A new tFSDirectory when a folder is at the path, otherwise a new tFSFileObject
    // (also when nothing is there); null for an empty path. The caller deletes it.
    static tFSFileSystemObject* mGetFileObject(const tString& path);
    // The same from a path as the platform gives it.
    static tFSFileSystemObject* mGetFileObject(const char* platformPath);

protected:
    enum eOpenMode : int
    {
        kFolder = -1,
        kClosed = 0,
        kReading = 2,
        kWriting = 3,
        kUpdating = 4,
    };

    explicit tFSFileSystemObject(const tString& path);
    tFSFileSystemObject(const tFSFileSystemObject&) = delete;
    tFSFileSystemObject& operator=(const tFSFileSystemObject&) = delete;

    // Whether anything is at the path now.
    bool mLookExists() const;
    void mDropAttributes() { fHaveAttributes = false; }
    const char* mPlatformPath() const { return fPlatformPath.c_str(); }

    tString fNativePath;
    tString fNeutralPath;
    bool fExists = false;
    int fOpenMode = kClosed;
    long fLastSystemError = 0;
    // The open file, -1 while closed.
    int fFile = -1;

private:
    bool fHaveAttributes = false;
    struct stat fAttributes;
    std::string fPlatformPath;
};
