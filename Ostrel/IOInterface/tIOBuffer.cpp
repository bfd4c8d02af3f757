/*
 * Implements a byte stream over a memory block that the caller supplies. fPosition is the cursor,
 * fLength the block size and fEnd the end of the content: the block length while reading, or the
 * furthest byte written while writing. mRead and mWrite copy in place. When they run past the
 * block and a refill callback is set, they call it and loop, because the callback may install a
 * different block through mSetBuffer. DefaultRefillIOBufferForWritingCallback grows blocks made
 * with new[] for that purpose.
 */
#include "IOInterface/tIOBuffer.h"

#include "BasicEngine/qCheck.h"

#include <algorithm>
#include <cstring>
#include <new>

tIOBuffer::tIOBuffer(unsigned char* data, unsigned long length, tRefillIOBufferFunction refill)
    : fRefill(refill)
{
    if (length <= kMaxLength)
    {
        fData = data;
        fLength = static_cast<uint32_t>(length);
    }
}

tIOBuffer::~tIOBuffer()
{
    mClose();
}

unsigned char* tIOBuffer::mSetBuffer(unsigned char* data, unsigned long length,
                                     unsigned long position)
{
    Q_CHECK_RETURN(length <= kMaxLength && position <= length, nullptr);
    fData = data;
    fLength = static_cast<uint32_t>(length);
    fPosition = static_cast<uint32_t>(position);
    // While writing, the end becomes the position, so a callback that passes the old length as
    // position keeps the bytes already written as content. While reading, the whole new block
    // becomes readable.
    fEnd = fOpenForRead ? fLength : fPosition;
    return data;
}

void tIOBuffer::mSetRefillIOBufferFunction(tRefillIOBufferFunction refill)
{
    fRefill = refill;
}

unsigned char* tIOBuffer::mGetBuffer(unsigned long* length)
{
    if (length != nullptr)
        *length = fLength;
    return fData;
}

bool tIOBuffer::mExists() const
{
    // A refill callback alone counts as content, so a null block with the default callback can
    // still be opened for writing.
    return (fData != nullptr && fLength > 0) || fRefill != nullptr;
}

bool tIOBuffer::mOpenForRead()
{
    // Reopening for reading only rewinds; the block and fEnd stay as they are.
    if (fOpenForRead)
    {
        fPosition = 0;
        return true;
    }
    mClose();
    fOpenForRead = mExists();
    if (fOpenForRead)
        fEnd = fLength;
    return fOpenForRead;
}

bool tIOBuffer::mOpenForWrite()
{
    mClose();
    fOpenForWrite = mExists();
    // fEnd is reset even when the open fails.
    fEnd = 0;
    return fOpenForWrite;
}

bool tIOBuffer::mClose()
{
    // After writing, the block's length is cut to the furthest byte written. fEnd is kept, so
    // mGetSize still reports that count after closing.
    if (fOpenForWrite)
        fLength = fEnd;
    fOpenForRead = false;
    fOpenForWrite = false;
    fPosition = 0;
    return true;
}

bool tIOBuffer::mDelete()
{
    mClose();
    return true;
}

unsigned long long tIOBuffer::mRead(void* dst, unsigned long long count)
{
    if (!fOpenForRead || dst == nullptr)
        return 0;
    unsigned char* out = static_cast<unsigned char*>(dst);
    unsigned long long got = 0;
    for (;;)
    {
        // n is what fits between the position and the block end. For example, count 100 at
        // position 90 in a 120-byte block copies 30 bytes and asks the callback for the remaining
        // 70.
        const unsigned long long n = std::min<unsigned long long>(count - got, fLength - fPosition);
        if (n > 0)
            std::memcpy(out + got, fData + fPosition, n);
        fPosition += static_cast<uint32_t>(n);
        got += n;
        // The loop ends when the request is met, when no callback is set or the callback declines,
        // or when the callback accepted but left nothing past the position. Otherwise it copies
        // again from the block now installed.
        if (got == count || fRefill == nullptr ||
            !fRefill(this, fData, fLength, static_cast<unsigned long>(count - got)) ||
            fPosition >= fLength)
            return got;
    }
}

unsigned long long tIOBuffer::mWrite(const void* src, unsigned long long count)
{
    if (!fOpenForWrite || src == nullptr)
        return 0;
    const unsigned char* in = static_cast<const unsigned char*>(src);
    unsigned long long done = 0;
    for (;;)
    {
        const unsigned long long n =
            std::min<unsigned long long>(count - done, fLength - fPosition);
        if (n > 0)
            std::memcpy(fData + fPosition, in + done, n);
        fPosition += static_cast<uint32_t>(n);
        // fEnd only grows, so writing after a backwards seek never shrinks the content.
        fEnd = std::max(fEnd, fPosition);
        done += n;
        if (done == count || fRefill == nullptr ||
            !fRefill(this, fData, fLength, static_cast<unsigned long>(count - done)) ||
            fPosition >= fLength)
            return done;
    }
}

unsigned long long tIOBuffer::mGetPosition() const
{
    return mIsOpen() ? fPosition : 0;
}

bool tIOBuffer::mSetPosition(unsigned long long position)
{
    // Positions past fEnd are refused, so while writing the cursor cannot move into bytes not yet
    // written.
    if (!mIsOpen() || position > fEnd)
        return false;
    fPosition = static_cast<uint32_t>(position);
    return true;
}

bool tIOBuffer::mSetPositionFromCurrent(long long distance)
{
    unsigned long long target;
    // mRelativePosition rejects moves below 0 or past the 64-bit range before mSetPosition checks
    // the target against fEnd.
    return mRelativePosition(fPosition, distance, target) && mSetPosition(target);
}

unsigned long long tIOBuffer::mGetSize() const
{
    return mExists() ? fEnd : 0;
}

bool DefaultRefillIOBufferForWritingCallback(tIOBuffer* stream, unsigned char* data,
                                             unsigned long length, unsigned long needed)
{
    if (stream == nullptr || !stream->mIsOpenForWrite())
        return false;
    // In 64 bits: a block must stay below 4 GiB, and the sum must not wrap.
    if (length > tIOBuffer::kMaxLength || needed > tIOBuffer::kMaxLength)
        return false;
    // Example: length 0 with needed 100 gives need 4196 and an 8192-byte block. Length 16384 with
    // needed 1 gives need 20481, which doubles from 16384 to 32768.
    const unsigned long long need = static_cast<unsigned long long>(length) + needed + 4096;
    unsigned long long size;
    if (need <= 8192)
    {
        size = 8192;
    }
    else if (need < 1048576)
    {
        size = 16384;
        while (size <= need)
            size <<= 1;
    }
    else
    {
        // Above 1 MiB, need is rounded down to a multiple of 64 KiB and 1 MiB is added. For
        // example, need 2000000 gives 1966080 + 1048576 = 3014656.
        size = (need & ~0xFFFFULL) + 1048576;
    }
    if (size > tIOBuffer::kMaxLength)
        return false;
    unsigned char* block = new (std::nothrow) unsigned char[size];
    if (block == nullptr)
        return false;
    if (length > 0 && data != nullptr)
        std::memcpy(block, data, length);
    // The old block is freed with delete[], so a block handed to this callback must come from
    // new[] or be null.
    delete[] data;
    // The position is the old length, so writing resumes right after the copied bytes and fEnd
    // becomes that length.
    stream->mSetBuffer(block, size, length);
    return true;
}
