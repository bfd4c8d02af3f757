#pragma once

// tIOFS: the disk-file stream, a cached stream whose device is one file opened on a
// path ("rb", "wb" or "ab" in the C library's manner). The file name persists across
// close and reopen, so one tIOFS can be reused on the same file and keeps its cache.
// The file system is asked for the size once per opening and again after a write.

#include "IOInterface/tCachedIOInterface.h"
#include "StringsAndText/tString.h"

#include <string>

class tIOFS : public virtual tCachedIOInterface
{
public:
    tIOFS() = default;
    explicit tIOFS(const tString& path);
    ~tIOFS() override;

    // Closes the stream, then names the file of later openings.
    virtual void mSetFileName(const tString& path);
    const tString& mGetFileName() const { return fFileName; }

    bool mDoOpenForRead() const override;
    bool mDoOpenForWrite() override;
    bool mDoOpenForAppend() override;
    bool mDoDelete() override;
    bool mDoClose() override;
    bool mDoFlush() override;
    unsigned long long mDoRead(void* dst, unsigned long long count) override;
    unsigned long long mDoWrite(const void* src, unsigned long long count) override;
    unsigned long long mDoGetPosition() const override;
    bool mDoSetPosition(unsigned long long position) override;
    unsigned long long mDoGetSize() const override;

private:
    bool mOpenDevice(int flags) const;

    // The open file, -1 while the device is closed. Opening for reading happens
    // through const access (mExists).
    mutable int fFile = -1;
    tString fFileName;
    // The path as the C library takes it, made once per file name.
    std::string fNativePath;
    mutable bool fSizeKnown = false;
    mutable unsigned long long fFileSize = 0;
};
