#pragma once

// tIOUnzip: the archive stream over a ZIP file (comic books ".cbz"/".zip", the
// store's ".kvd" chapters and downloads), on minizip. It reads a file by path or
// any other stream (a disk stream for paths that do not fit 8-bit characters, a
// memory block just downloaded); the stream itself is minizip's file handle.
//
// Status results are minizip's codes: 0 success, -100 the end of the member list,
// other negative values errors. Member names are read whole: as UTF-8 when they are
// flagged so or are well-formed UTF-8, otherwise as code page 437. Members are
// found by those names without regard to the case of ASCII letters; the first
// member in archive order wins. Encrypted members are listed but never open.
//
// A reader is valid (the archive opened) or not for its whole life, and has at
// most one open member; opening another, mSetFileName, mClose and the destructor
// close it. One thread uses a reader at a time.

#include "IOInterface/tIOUnarchive.h"
#include "StringsAndText/tString.h"

#include <minizip/unzip.h>

#include <string>
#include <unordered_map>
#include <vector>

class tIOUnzip : public tIOUnarchive
{
public:
    // mOpenCurrentFile's result for an encrypted member (not one of minizip's codes).
    static constexpr int kEncryptedMember = -190;

    // Over a stream; with takeOwnership the stream is deleted with the reader.
    tIOUnzip(tIOInterface* source, bool takeOwnership);
    explicit tIOUnzip(const tString& path);
    // By path, with the file name preset.
    tIOUnzip(const tString& name, const tString& path);
    ~tIOUnzip() override;

    bool mIsValid() override { return fZip != nullptr || fEmptyArchive; }
    bool mOpenForRead() override;
    int mOpenCurrentFile() override;
    unsigned long long mRead(void* dst, unsigned long long count) override;
    unsigned long long mGetPosition() const override;
    bool mClose() override;
    // Makes the member found the current one.
    bool mExists() const override;
    int mGoToFirstFile(tString* name) override;
    int mGoToNextFile(tString* name) override;
    int mGetCurrentFilename(tString* name) override;
    bool mGetFilesInArchive(std::vector<tString>& out,
                            const std::vector<tString>& extensions) override;

    // Writes every member that is not a folder entry into destination (the ZIP
    // file's folder when null), creating folders and replacing files, through a
    // fixed-size buffer whatever size a member states. Names that are absolute or
    // climb with ".." are never written, nor encrypted members, nor members whose
    // data ends before their stated size. False when the archive does not open or
    // any member could not be read or written; the others are still written.
    static bool mExpandZipFile(const tString& zipPath, const tString* destination,
                               const tString* password);

private:
    void mOpenPath(const tString& path);
    // After a move of the walk (minizip's result): the member's name into the file
    // name and name; 1 at the end of the list, other failures unchanged.
    int mTakeCurrentName(int moved, tString* name);
    // Makes the first member whose name matches the file name current.
    bool mLocateFileName() const;

    unzFile fZip = nullptr;
    tIOInterface* fOwnedSource = nullptr;
    zlib_filefunc_def* fFileFunctions = nullptr;
    // A valid archive without members, which minizip gives no handle for.
    bool fEmptyArchive = false;

    // Where each member name (ASCII letters lower-cased) first occurs, made by one
    // walk of the central directory on the first lookup.
    mutable std::unordered_map<std::string, unz64_file_pos> fNameIndex;
    mutable bool fNameIndexMade = false;
};

// The constructors the application registers for "kvd", "zip" and "cbz".
// A reader by path; never null (mIsValid tells whether the archive opened).
tIOUnarchive* gCreateIOUnzip(const tString& path);
// A reader over the stream, which it takes over.
tIOUnarchive* gCreateIOUnzipInt(tIOInterface* source);
