/*
 * Abstract base for objects that contain others. It answers every file operation with a folder
 * code and gives -1 for positions. Finding and listing the children is left to subclasses through
 * mFindFile and mGetFiles.
 */
#pragma once

// tFSHierarchicalFileObject: a file-system object that holds others (a folder).
// It is never opened: the file operations answer 7, type codes 14.

#include "Files/tFSFileSystemObject.h"

#include <vector>

class tFSHierarchicalFileObject : public tFSFileSystemObject
{
public:
    int mSetFileType(unsigned long*) override { return kFSNotForFolders; }
    int mSetCreateCode(unsigned long*) override { return kFSNotForFolders; }
    int mOpen(const char*) override { return kFSIsAFolder; }
    // Closing answers not-open rather than a folder code, because a folder never reaches an open
    // mode.
    int mClose() override { return kFSNotOpen; }
    int mRead(long, void*, long* got) override;
    int mRead(long, void*, long long, long* got) override;
    int mWrite(long, const void*) override { return kFSIsAFolder; }
    int mWrite(long, const void*, long long) override { return kFSIsAFolder; }
    long long mGetFileLoc() override { return -1; }
    long long mSetFileLoc(long long) override { return -1; }

    using tFSFileSystemObject::mRead;

    virtual int mFindFile(const tString& name, const char* options, tString& found) = 0;
    virtual int mGetFiles(const std::vector<tString>& extensions,
                          const std::vector<unsigned long>& types, const char* options,
                          std::vector<tString>& out) = 0;

protected:
    explicit tFSHierarchicalFileObject(const tString& path) : tFSFileSystemObject(path)
    {
        // kFolder makes mIsOpen false for the whole life of the object, since no method here
        // changes the mode.
        fOpenMode = kFolder;
    }
};
