#pragma once

// tFindFile: the in-memory index of every file under the application's asset
// folders. Resources are named by short names (a file name, or the last components
// of its path such as UIXML/StartupScreen.xml); the index turns such a name into
// the one full path that ends with it. A name matches a path when the path ends
// with it and the match begins at a path component; a name that begins with '.'
// or '/' matches wherever the path ends with it. Optionally the index also holds
// whole files in memory.
//
// Paths are stored reversed and sorted, so the paths ending with a name are
// neighbours found by binary search; a lookup never touches the disk.
//
// Threads: any thread may look names up while the main thread adds folders (a
// skin switch). Adds and lookups share a lock; the paths of an add become visible
// together when the add is complete, and a name search keeps its state with the
// caller (tFindFileSearch).

#include "StringsAndText/tString.h"

#include <cstddef>
#include <vector>

class tFindFileData;

enum eFindFileValue : int
{
    kFindFileFound = 1,    // exactly one entry; an add is done
    kFindFileError = 2,    // a file or listing error (see mGetLastError)
    kFindFileHasBytes = 3, // the entry already holds its bytes
    kFindFileNotFound = 4,
    kFindFileMorePending = 5, // call the add again with start false
    kFindFileAmbiguous = 6,   // more than one entry ends with the name
};

// The state of one walk over the paths that end with a name.
class tFindFileSearch
{
public:
    tFindFileSearch() = default;

private:
    friend class tFindFile;
    std::vector<tString> fPaths;
    size_t fNext = 0;
};

class tFindFile
{
public:
    tFindFile();
    virtual ~tFindFile();
    tFindFile(const tFindFile&) = delete;
    tFindFile& operator=(const tFindFile&) = delete;

    // With start, lists every file under folder; then adds up to count of the
    // listed paths (-1: all). 1 when all are added (they become visible then), 5
    // when more are pending, 2 when the listing failed (nothing is added).
    eFindFileValue mAddFilePathsOnly(const tString& folder, long count, bool start);
    // The same, each file added with its bytes (followed by a zero byte). Files
    // ending ".zip", empty files and files that do not open get no entry; a failed
    // read ends the add.
    eFindFileValue mAddFilePathsAndCache(const tString& folder, long count, bool start);
    // One skin's folder for another's in a single step: every file under
    // oldFolder leaves the index and every file under newFolder comes in, seen
    // by lookups together. 1 when done; 2 when newFolder cannot be listed (the
    // index is unchanged). Bytes the index held for the files that left stay
    // valid as long as the index.
    eFindFileValue mReplaceFilePaths(const tString& oldFolder, const tString& newFolder);

    // 1 and the full path when exactly one entry matches; otherwise 4.
    eFindFileValue mGetFilePath(const tString& name, tString& path) const;
    // 1 with a new[] copy of the held bytes and a zero byte after them, when exactly
    // one entry matches and holds bytes (data null and length 0 otherwise: 4).
    eFindFileValue mGetFileCacheCopy(const tString& name, unsigned char*& data, long& length) const;
    // 1 with the index's own bytes (null and 0 when it holds none) when exactly one
    // entry matches; otherwise 4. The bytes live as long as the index.
    eFindFileValue mGetFileCache(const tString& name, unsigned char*& data, long& length) const;
    // The matching file read from disk into new[] (a zero byte after the bytes): 1;
    // 2 when it cannot be read (data null); the finding otherwise.
    eFindFileValue mGetFileFromDisk(const tString& name, unsigned char*& data, long& length) const;
    // As mGetFileFromDisk, and the entry keeps the bytes (the index owns them): 1;
    // 3 when it held bytes already; 4 or 6 as found.
    eFindFileValue mGetFileFromDiskAndCache(const tString& name, unsigned char*& data,
                                            long& length);

    // Starts a walk over every entry that ends with name; mGetNextFileNameSearch
    // gives their full paths in index order, then the empty string. Both 0.
    int mStartFileNameSearch(const tString& name, tFindFileSearch& search) const;
    int mGetNextFileNameSearch(tFindFileSearch& search, tString& path) const;

    // The file-system result code of the last listing or file operation; 0 when
    // none failed.
    int mGetLastError() const;

private:
    tFindFileData* fData;
};

// The application's index of its asset folders; null until the application makes
// it and after shut-down.
extern tFindFile* gFindFile;
