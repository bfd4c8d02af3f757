#pragma once

// tFSFileObject: a file opened with a mode string in the C library's manner:
//   r  reading            w  writing (created, or emptied)
//   rw reading and writing (created when missing, kept otherwise)
//   a  writing at the end (created when missing)
//   n  must be new (2 when something exists)   e  must exist (1 when nothing does)
// Reading a missing file gives 1. A failed open leaves the object closed.

#include "Files/tFSFileSystemObject.h"

class tFSFileObject : public tFSFileSystemObject
{
public:
    explicit tFSFileObject(const tString& path);
    ~tFSFileObject() override;

    // The end position while appending and before the first write; otherwise the
    // size attribute (0 when nothing is there).
    long long mGetSize() override;
    int mSetFileType(unsigned long* code) override;
    int mSetCreateCode(unsigned long* code) override;
    // Removes the file: 0, or 16 when refused (a missing file included).
    int mDeleteFromDisk(bool recursive) override;
    int mOpen(const char* mode) override;
    int mClose() override;
    // got = the bytes delivered; 12 when fewer than count, 9 when not open or count < 1.
    int mRead(long count, void* buffer, long* got) override;
    int mRead(long count, void* buffer, long long offset, long* got) override;
    int mWrite(long count, const void* buffer) override;
    int mWrite(long count, const void* buffer, long long offset) override;
    long long mGetFileLoc() override;
    long long mSetFileLoc(long long position) override;

    using tFSFileSystemObject::mRead;

private:
    long long fEndPosition = -1;
    bool fEndKnown = false;
};
