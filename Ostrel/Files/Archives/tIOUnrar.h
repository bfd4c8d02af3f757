#pragma once

// tIOUnrar: the archive stream over a RAR file (comic books ".cbr"/".rar"), RAR 4
// and RAR 5, solid archives too, on libarchive. The library reads an archive only
// forwards, so opening a member walks to it and decompresses it whole into memory;
// reads are then served from that block.
//
// Results are the RAR library's codes (eRarResult): 0 success, 10 the end of the
// archive, others errors. Member names are exact (case-sensitive) and come in full
// Unicode as stored.
//
// State:
//   constructed      the archive open in list mode (valid) or not at all (invalid)
//   walking          mGoToFirstFile and mOpenForRead reopen it in extract mode,
//                    mGetFilesInArchive in list mode
//   member open      its whole content in memory; mClose of an open member closes
//                    the archive as far as callers see: mIsValid is false until
//                    the next mGoToFirstFile, mOpenForRead or mGetFilesInArchive
// Underneath, the reader keeps its place in the archive across a close: opening a
// member that lies ahead of the last one goes on from there, so reading members in
// archive order costs one pass. A member is only found ahead when no earlier member
// has its name, so the member found is always the first of that name.
//
// Members larger than kMaxMemberSize, encrypted members (the library cannot decrypt
// them) and members whose block cannot be allocated do not open. A multi-volume
// archive whose next volume is missing ends with an error. One thread uses a
// reader at a time.

#include "IOInterface/tIOBuffer.h"
#include "IOInterface/tIOUnarchive.h"
#include "StringsAndText/tString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct archive;
struct archive_entry;

enum eRarResult : int
{
    kRarSuccess = 0,
    kRarEndArchive = 10,
    kRarNoMemory = 11,
    kRarBadData = 12,
    kRarBadArchive = 13,
    kRarUnknownFormat = 14,
    kRarOpenError = 15,
    kRarReadError = 18,
    kRarUnknown = 21,
    kRarMissingPassword = 22,
    kRarBadPassword = 24,
};

class tIOUnrar : public tIOUnarchive
{
public:
    // Far above any comic page; a member stated larger is refused before any of it
    // is decompressed.
    static constexpr unsigned long long kMaxMemberSize = 128ull << 20;

    enum eOpenMode : long
    {
        kOpenList = 0,
        kOpenExtract = 1,
    };

    explicit tIOUnrar(const tString& path);
    // With the file name preset.
    tIOUnrar(const tString& name, const tString& path);
    ~tIOUnrar() override;

    // Closes any handle and opens the archive anew; the open result.
    int mOpenRarFile(const tString& path, long mode);
    // Reads the next member header: the name into name and the size; 10 after the
    // last member.
    int mGetFilenameFromHeaderData(tString* name);

    bool mIsValid() override { return fArchive != nullptr && fHandleShown; }
    bool mOpenForRead() override;
    int mOpenCurrentFile() override;
    unsigned long long mRead(void* dst, unsigned long long count) override;
    unsigned long long mGetPosition() const override;
    bool mClose() override;
    bool mExists() const override;
    int mGoToFirstFile(tString* name) override;
    int mGoToNextFile(tString* name) override;
    int mGetCurrentFilename(tString* name) override;
    bool mGetFilesInArchive(std::vector<tString>& out,
                            const std::vector<tString>& extensions) override;

private:
    // The library's handle on the archive, positioned before its first header;
    // null with the result code when it does not open.
    struct tOpened
    {
        struct archive* fArchive = nullptr;
        int fResult = kRarSuccess;
    };
    tOpened mOpenHandle() const;
    void mCloseHandle();
    void mReleaseMemberBuffer();
    // A block of at least size bytes for the member; false when it cannot be had.
    bool mMakeBlock(size_t size);

    // Where a walk to the first member named wanted starts: from the first member,
    // from the header the walk stands on (the member lies ahead), or nowhere (the
    // walk went through the whole archive without meeting the name).
    enum eWalkFrom
    {
        kWalkFromStart,
        kWalkFromHere,
        kNotInArchive,
    };
    eWalkFrom mWhereIsWanted(const tString& wanted) const;
    // The library's error as a result code, code when it names no better one.
    int mResultOf(struct archive* handle, long code) const;

    tString fArchivePath;
    struct archive* fArchive = nullptr;
    struct archive_entry* fEntry = nullptr;
    // False after the close of an open member: the handle is kept for the next
    // open, but callers see no archive until then.
    bool fHandleShown = false;
    long fMode = kOpenList;
    // The names of the headers read on this handle since it opened, the current
    // one last; complete when the walk reached the end.
    std::vector<tString> fNamesSeen;
    bool fAllNamesSeen = false;
    // The library reported an error on this handle: it is not walked on.
    bool fFailed = false;
    // The current member's data went through the library (decompressed or
    // skipped), so the next header needs no skip.
    bool fProcessed = false;
    unsigned char* fBlock = nullptr;
    size_t fBlockCapacity = 0;
    tIOBuffer* fMemberBuffer = nullptr;
};

// The constructor the application registers for "cbr" and "rar", for every path.
// Never null (mIsValid tells whether the archive opened).
tIOUnarchive* gCreateIOUnrar(const tString& path);
