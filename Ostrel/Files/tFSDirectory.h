#pragma once

// tFSDirectory: a folder. Creates (its parent must exist), deletes (recursively
// when asked), counts and lists its entries.

#include "Files/tFSHierarchicalFileObject.h"

class tFSDirectory : public tFSHierarchicalFileObject
{
public:
    explicit tFSDirectory(const tString& path);

    long long mGetSize() override { return -2; }
    // The entries directly inside the folder.
    long mGetFileCount() override;
    // 1 when nothing is there, 6 for a folder with entries unless recursive, else
    // 0 (removed with everything in it) or 16.
    int mDeleteFromDisk(bool recursive) override;
    // 2 when something is at the path; 0 created, or 16.
    virtual int mCreate();
    // The listing of FS_GetFiles on this folder; 0, or 15 for 'n' with 'p'.
    int mGetFiles(const std::vector<tString>& extensions, const std::vector<unsigned long>& types,
                  const char* options, std::vector<tString>& out) override;
    // Matches nothing: found emptied, 1 (15 for 'n' with 'p').
    int mFindFile(const tString& name, const char* options, tString& found) override;
};
