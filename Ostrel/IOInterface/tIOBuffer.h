#pragma once

// tIOBuffer: a stream over a block of memory that belongs to the caller; the stream
// never frees it. Sizes are 32-bit: a block holds at most 4 GiB - 1 bytes.
//
// Without a refill callback the stream reads or writes the block in place and stops
// at its end with short counts. With one it asks the callback for more whenever a
// read or write runs past the end; the callback may install a larger block with
// mSetBuffer. DefaultRefillIOBufferForWritingCallback makes a growable output:
//
//   tIOBuffer out(nullptr, 0, DefaultRefillIOBufferForWritingCallback);
//   out.mOpenForWrite(); out.mWrite(...); out.mClose();
//   unsigned long n; unsigned char* bytes = out.mGetBuffer(&n); // delete[] by the caller
//
// Closing after writing cuts the block's length to the bytes written, so reopening
// for reading reads exactly those bytes.

#include "IOInterface/tIOInterface.h"

#include <cstdint>

class tIOBuffer;

// Asked for `needed` more bytes beyond the block (data, length); true when the
// stream can go on (a larger block installed, or more data in place).
using tRefillIOBufferFunction = bool (*)(tIOBuffer* stream, unsigned char* data,
                                         unsigned long length, unsigned long needed);

// Grows a block that came from new[] (or null): 8192 bytes, then powers of two up
// to 1 MiB, then steps of about 1 MiB. False when the stream is not open for
// writing or the block would not fit 32 bits.
bool DefaultRefillIOBufferForWritingCallback(tIOBuffer* stream, unsigned char* data,
                                             unsigned long length, unsigned long needed);

class tIOBuffer : public virtual tIOInterface
{
public:
    static constexpr unsigned long kMaxLength = UINT32_MAX;

    // A null block and a null refill are allowed. A length above kMaxLength gives an
    // empty stream.
    tIOBuffer(unsigned char* data, unsigned long length, tRefillIOBufferFunction refill = nullptr);
    ~tIOBuffer() override;

    // Replaces the block (the old one is not freed). End becomes position, or
    // length while open for reading. Returns data; null and no change when length
    // exceeds kMaxLength or position exceeds length.
    virtual unsigned char* mSetBuffer(unsigned char* data, unsigned long length,
                                      unsigned long position);
    virtual void mSetRefillIOBufferFunction(tRefillIOBufferFunction refill);
    // The block; *length (when given) its length: after writing and mClose, the
    // number of bytes written.
    virtual unsigned char* mGetBuffer(unsigned long* length);

    bool mOpenForRead() override;
    bool mOpenForWrite() override;
    bool mExists() const override;
    bool mDelete() override;
    bool mIsOpen() const override { return fOpenForRead || fOpenForWrite; }
    bool mIsOpenForRead() const override { return fOpenForRead; }
    bool mIsOpenForWrite() const override { return fOpenForWrite; }
    bool mClose() override;
    bool mFlush() override { return true; }
    unsigned long long mRead(void* dst, unsigned long long count) override;
    unsigned long long mWrite(const void* src, unsigned long long count) override;
    unsigned long long mGetPosition() const override;
    bool mSetPosition(unsigned long long position) override;
    bool mSetPositionFromCurrent(long long distance) override;
    unsigned long long mGetSize() const override;

private:
    unsigned char* fData = nullptr;
    uint32_t fLength = 0;
    uint32_t fPosition = 0;
    uint32_t fEnd = 0;
    bool fOpenForRead = false;
    bool fOpenForWrite = false;
    tRefillIOBufferFunction fRefill = nullptr;
};
