#pragma once

// tIOFileInZip: the stream over one stored member of a resource archive. Every
// open opens the archive file anew and reads the member's bytes in place, so many
// member streams of one archive can be open at once. Members stored with
// compression do not open (the lookup then goes on elsewhere). The manager is not
// owned and must outlive the stream.

#include "Files/tZipInfoMgr.h"
#include "IOInterface/tIOInterface.h"
#include "StringsAndText/tString.h"

#include <cstdint>

class tIOFileInZip : public tIOInterface
{
public:
    explicit tIOFileInZip(tZipInfoMgr* manager);
    tIOFileInZip(const tString& name, tZipInfoMgr* manager);
    ~tIOFileInZip() override;

    bool mOpenForRead() override;
    // Closes, refuses.
    bool mOpenForWrite() override;
    // Open, or the name resolves through the manager (the member may be
    // compressed).
    bool mExists() const override;
    bool mDelete() override { return false; }
    bool mIsOpen() const override;
    bool mIsOpenForRead() const override;
    bool mIsOpenForWrite() const override;
    // The archive stream is kept for the next open.
    bool mClose() override;
    bool mFlush() override;
    unsigned long long mRead(void* dst, unsigned long long count) override;
    unsigned long long mWrite(const void*, unsigned long long) override { return 0; }
    unsigned long long mGetPosition() const override;
    // Positions from 0 to the member size.
    bool mSetPosition(unsigned long long position) override;
    bool mSetPositionFromCurrent(long long distance) override;
    // The member size while an archive stream is held.
    unsigned long long mGetSize() const override;

    // Closes, then names the member of later openings.
    virtual void mSetFileName(const tString& name);
    const tString& mGetFileName() const { return fFileName; }

private:
    tString fFileName;
    tIOInterface* fArchive = nullptr;
    uint32_t fMemberSize = 0;
    uint32_t fDataOffset = 0;
    tZipInfoMgr* fManager = nullptr;
};
