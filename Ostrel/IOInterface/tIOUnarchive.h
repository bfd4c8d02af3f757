#pragma once

// tIOUnarchive: an archive stream. Its current "file" is one member of an archive,
// read forwards only (no archive stream can seek or write); the walk operations
// list and visit the members. Readers for each archive kind derive from it; the
// archive registry hands them out by file extension.
//
// What a book loader relies on: open the archive once, list the pages with
// mGetFilesInArchive (false: unreadable archive; empty: no pages), then for each
// page mSetFileName, mOpenForRead, mGetSize and mRead it whole, and mClose when the
// chapter is done.

#include "IOInterface/tIOInterface.h"
#include "StringsAndText/tString.h"

#include <cstdint>
#include <vector>

class tIOUnarchive : public tIOInterface
{
public:
    ~tIOUnarchive() override = default;

    // Closes any open member, finds the member named by the file name and opens it
    // from its start; false when it cannot be found or opened.
    bool mOpenForRead() override = 0;
    // A member is open or a member with the file name exists.
    bool mExists() const override = 0;
    // Closes the open member; true when none was open.
    bool mClose() override = 0;
    // Uncompressed bytes of the open member; 0 when none is open or at its end.
    unsigned long long mRead(void* dst, unsigned long long count) override = 0;
    // Bytes read from the open member; 0 when none is open.
    unsigned long long mGetPosition() const override = 0;

    bool mOpenForWrite() override { return false; }
    bool mDelete() override { return false; }
    bool mIsOpen() const override { return fOpen; }
    bool mIsOpenForRead() const override { return fOpen; }
    bool mIsOpenForWrite() const override { return false; }
    bool mFlush() override { return false; }
    unsigned long long mWrite(const void*, unsigned long long) override { return 0; }
    bool mSetPosition(unsigned long long) override { return false; }
    bool mSetPositionFromCurrent(long long) override { return false; }
    // The uncompressed size of the current member (0 until one is visited or opened).
    unsigned long long mGetSize() const override { return fSize; }

    // Closes the open member, then names the member mOpenForRead opens.
    virtual void mSetFileName(const tString& name);
    // Used when a member is opened.
    virtual void mSetPassword(const tString& password);
    // Appends, in archive order, every member whose extension (case as stored) is
    // one of extensions, or every member when the list is empty; true when the walk
    // reached the end. A reader without an open archive lists nothing and says true.
    virtual bool mGetFilesInArchive(std::vector<tString>& out,
                                    const std::vector<tString>& extensions) = 0;
    // The archive opened; a reader whose archive did not open stays invalid.
    virtual bool mIsValid() = 0;
    // Move to the first or next member, make it the file name and copy it to name
    // when given: 0 on success; mGoToNextFile gives 1 after the last member; other
    // values are codes of the reader's library.
    virtual int mGoToFirstFile(tString* name) = 0;
    virtual int mGoToNextFile(tString* name) = 0;
    virtual int mGetCurrentFilename(tString* name) = 0;
    // Opens the member the walk stands on: 0 on success.
    virtual int mOpenCurrentFile() = 0;

    const tString& mGetFileName() const { return fFileName; }
    const tString& mGetPassword() const { return fPassword; }

protected:
    tIOUnarchive() = default;

    tString fFileName;
    tString fPassword;
    bool fOpen = false;
    // 64-bit: zip64 and RAR members may hold more than 4 GiB, and a size that
    // wrapped would pass the bounds callers check it against.
    uint64_t fSize = 0;
};
