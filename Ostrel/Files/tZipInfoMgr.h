#pragma once

// tZipInfoMgr: the index of one resource archive (".qar"), a plain ZIP file whose
// members are stored without compression. The central directory is read once: a
// table of members sorted by path (ASCII letters without regard to case) with
// the place of each member's data, and a name index from file names to member
// paths. The archive file is not kept open; tIOFileInZip reads members in place.
//
// Member paths are 8-bit text; backslashes in stored paths become '/'. The data
// offsets are computed from the central directory alone, so an archive must be
// written with the same name and extra-field lengths in each local header.
//
// A manager is built on one thread and only read afterwards, by any thread.

#include "IOInterface/tIOInterface.h"
#include "StringsAndText/tString.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The end-of-central-directory record, as read from the archive.
struct tZipEndHdr
{
    static constexpr uint32_t kSig = 0x06054B50;

    uint32_t fSignature = 0;
    uint16_t fDiskNumber = 0;
    uint16_t fDirectoryDisk = 0;
    uint16_t fEntriesOnDisk = 0;
    uint16_t fTotalEntries = 0;
    uint32_t fDirectorySize = 0;
    uint32_t fDirectoryOffset = 0;
    uint16_t fCommentLength = 0;
};

// Finds the record in the last 282 bytes of an open stream (the record and a
// comment of up to 260 bytes) and checks it: one disk, every entry on it, the
// directory inside the file. False when there is none or it does not hold.
bool GetDirectoryEndHdr(tIOInterface* stream, tZipEndHdr* record);

class tZipInfoMgr
{
public:
    struct tEntry
    {
        std::string fPath;
        uint32_t fDataOffset = 0;
        uint32_t fCompressedSize = 0;
        uint32_t fUncompressedSize = 0;
        uint32_t fMethod = 0;
    };

    // Archive paths and member paths of this many characters or more do not fit.
    static constexpr size_t kMaxPath = 260;

    tZipInfoMgr() = default;
    ~tZipInfoMgr();
    tZipInfoMgr(const tZipInfoMgr&) = delete;
    tZipInfoMgr& operator=(const tZipInfoMgr&) = delete;

    // Indexes the archive at path; false when it is missing, its path is too long,
    // or its directory is not sound. A null path names no archive here.
    bool mInit(const char* path);
    // Frees the entry table.
    void mDone();
    // The member at path (backslashes taken as '/'), ASCII letters compared
    // without regard to case; null when there is none. Of members differing only
    // in case, the one spelt as asked, else the first in directory order.
    const tEntry* mFindEntry(const char* path) const;
    // The member path a resource name resolves to: among the members whose file
    // name is the name's last component, the first in directory order whose path
    // ends with the name (or that the name ends with, when the path is shorter).
    bool mGetPathWithFilename(tString& out, const tString& name) const;
    bool mGetPathWithFilename(tString& out, const char* name) const;
    // Lists members by folder and endings. Flags: 'a' append (else out is
    // cleared), 'r' members of sub-folders too, 'n' file names, 'p' member paths
    // (neither: names, or paths with 'r'), 'c' leave out names out already holds.
    // 0, or 15 for 'n' with 'p'.
    int mGetFiles(tString& folder, std::vector<tString>* extensions, const char* flags,
                  std::vector<tString>& out) const;
    // name ends with ending (case-sensitive).
    bool mHasExtension(const tString& name, const tString& ending) const;
    // Files the path under its file name; false for a folder entry or null.
    bool mCacheFileName(const char* path);
    int mGetNumFilesCached() const { return fCachedNames; }

    const char* mGetArchivePath() const { return fArchivePath.c_str(); }

private:
    // File name to member path, ordered by byte value; paths under one name keep
    // the order of the central directory.
    std::multimap<std::string, std::string> fNames;
    std::vector<tEntry> fEntries;
    std::string fArchivePath;
    int fCachedNames = 0;
};
