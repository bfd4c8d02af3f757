/*
 * Builds and reads a byte buffer of consecutive blocks. Each block is a tag padded with spaces to
 * fTagWidth bytes, a big-endian payload length of fLengthWidth bytes, and the payload. Writers
 * pass mCheckWritable and a length check, then mAppend grows the buffer and writes the block.
 * Readers name a block by its offset, and mBlockAt confirms that its header and payload lie within
 * the used bytes before anything is read. fOwnsBuffer decides who frees the buffer, fReadOnly
 * stops writes, and a child parser reads a nested block's payload by copy or as a view.
 */
#include "Database/tIFFParser.h"

#include "BasicEngine/qCheck.h"
#include "BasicEngine/qdelete.h"

#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

namespace
{

// Tags are compared through stack arrays of this size plus one NUL.
constexpr unsigned long kMaxTagWidth = 255;
// Lengths are read into 32 bits, so a length field holds at most 4 bytes.
constexpr unsigned long kMaxLengthWidth = 4;
constexpr uint64_t kMaxBufferSize = std::numeric_limits<uint32_t>::max();

// Most significant byte first: bytes 01 02 with width 2 give 0x0102, which is 258.
uint32_t qReadBigEndian(const unsigned char* bytes, unsigned long width)
{
    uint32_t value = 0;
    for (unsigned long i = 0; i < width; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// Fills from the last byte backwards; bits above the width are dropped, so 258 with width 1 writes
// 02.
void qWriteBigEndian(unsigned char* bytes, unsigned long width, uint32_t value)
{
    for (unsigned long i = width; i-- > 0;)
    {
        bytes[i] = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
}

// The largest payload a length field of that width can state.
uint64_t qMaxPayload(unsigned long lengthWidth)
{
    // Width 1 gives 255, width 2 gives 65535 and width 4 gives 4294967295; the shift is done in 64
    // bits so that width 4 does not overflow.
    return (uint64_t(1) << (8 * lengthWidth)) - 1;
}

} // namespace

tIFFParser::tIFFParser(unsigned long tagWidth, unsigned long lengthWidth,
                       unsigned long growthQuantum)
    : fTagWidth(0), fLengthWidth(0), fGrowthQuantum(1)
{
    // Out-of-range widths leave both at 0 and only report the failed check; construction still
    // completes.
    if (tagWidth >= 1 && tagWidth <= kMaxTagWidth && lengthWidth >= 1 &&
        lengthWidth <= kMaxLengthWidth)
    {
        fTagWidth = static_cast<uint32_t>(tagWidth);
        fLengthWidth = static_cast<uint32_t>(lengthWidth);
    }
    else
    {
        qReportFailedCheck("tag width 1..255 and length width 1..4", __FILE__, __LINE__);
    }
    if (growthQuantum > 0 && growthQuantum <= kMaxBufferSize)
        fGrowthQuantum = static_cast<uint32_t>(growthQuantum);
}

tIFFParser::~tIFFParser()
{
    mFreeBuffer();
}

void tIFFParser::mFreeBuffer()
{
    if (fOwnsBuffer)
        qdelete(fBuffer, true);
    fBuffer = nullptr;
    fAllocated = 0;
    fUsed = 0;
}

void tIFFParser::mSetBuffer(void* buffer, unsigned long allocatedSize, unsigned long usedLength,
                            bool owns, bool readOnly)
{
    if (buffer == fBuffer)
        fOwnsBuffer = false; // adopting the same buffer again must not free it
    mFreeBuffer();
    fBuffer = static_cast<unsigned char*>(buffer);
    fOwnsBuffer = owns;
    fReadOnly = readOnly;
    if (fBuffer == nullptr)
        return;
    if (allocatedSize > kMaxBufferSize)
        allocatedSize = kMaxBufferSize;
    if (usedLength > allocatedSize)
        usedLength = allocatedSize;
    fAllocated = static_cast<uint32_t>(allocatedSize);
    fUsed = static_cast<uint32_t>(usedLength);
}

void* tIFFParser::mGetBuffer(unsigned long* usedLength) const
{
    if (usedLength != nullptr)
        *usedLength = fUsed;
    return fBuffer;
}

bool tIFFParser::mResizeBuffer(unsigned long extra)
{
    // Makes room for extra bytes past the used ones; false only when that size passes the limit or
    // allocation fails.
    return mAppend(nullptr, extra, nullptr) == kOK;
}

template <class tFill>
int tIFFParser::mAppend(const char* tag, unsigned long length, tFill&& fill)
{
    // A null tag only makes room: no header, nothing written.
    const uint64_t header = tag != nullptr ? mHeaderSize() : 0;
    const uint64_t needed = uint64_t(fUsed) + header + length;
    if (needed > kMaxBufferSize || length > kMaxBufferSize)
        return kNotWritable;

    unsigned char* target = fBuffer;
    if (needed > fAllocated)
    {
        // At least twice the room there was, in whole quanta, so that a writer
        // adding block after block copies its bytes a bounded number of times;
        // only the room needed when twice would pass the largest buffer.
        const uint64_t quantum = fGrowthQuantum;
        // The next whole quantum strictly above needed: with quantum 16, needed 40 gives 48 and
        // needed 48 gives 64.
        const uint64_t least = quantum * (needed / quantum + 1);
        if (least > kMaxBufferSize)
            return kNotWritable;
        // Twice the old room rounded up to a quantum: allocated 40 with quantum 16 gives 80, which
        // beats 48 and is taken.
        const uint64_t doubled = (2 * uint64_t(fAllocated) + quantum - 1) / quantum * quantum;
        const uint64_t size = doubled > least && doubled <= kMaxBufferSize ? doubled : least;
        // On allocation failure kNotWritable returns with the buffer and sizes as they were.
        target = new (std::nothrow) unsigned char[size];
        if (target == nullptr)
            return kNotWritable;
        // The old buffer stays in place until the block is written, so a fill reading from it
        // still finds its bytes.
        if (fUsed > 0)
            std::memcpy(target, fBuffer, fUsed);
        fAllocated = static_cast<uint32_t>(size);
    }
    if (tag != nullptr)
    {
        unsigned char* block = target + fUsed;
        std::memset(block, ' ', fTagWidth);
        // mCheckWritable has already limited the tag to fTagWidth bytes, so this copy stays inside
        // the padded tag field.
        std::memcpy(block, tag, std::strlen(tag));
        // Callers have checked the length against qMaxPayload, so the stored length is not cut
        // short.
        qWriteBigEndian(block + fTagWidth, fLengthWidth, static_cast<uint32_t>(length));
        if constexpr (!std::is_same_v<std::decay_t<tFill>, std::nullptr_t>)
            fill(block + header);
        fUsed = static_cast<uint32_t>(needed);
    }
    if (target != fBuffer)
    {
        // A borrowed buffer is left to its owner; from here on the parser owns the new one.
        if (fOwnsBuffer)
            qdelete(fBuffer, true);
        fBuffer = target;
        fOwnsBuffer = true;
    }
    return kOK;
}

int tIFFParser::mCheckWritable(const char* tag) const
{
    // The checks run in this order: tag present, parser valid and not read-only, then tag no wider
    // than fTagWidth.
    Q_CHECK_RETURN(tag != nullptr, kNotWritable);
    if (!mValid() || fReadOnly)
        return kNotWritable;
    if (std::strlen(tag) > fTagWidth)
        return kTagTooLong;
    return kOK;
}

int tIFFParser::mAddBlock(const char* tag, unsigned long length, const void* data)
{
    const int writable = mCheckWritable(tag);
    if (writable != kOK)
        return writable;
    Q_CHECK_RETURN(data != nullptr || length == 0, kNotWritable);
    // With a 1-byte length field, a payload above 255 bytes is kTooLarge.
    if (length > qMaxPayload(fLengthWidth))
        return kTooLarge;
    return mAppend(tag, length,
                   [&](unsigned char* payload)
                   {
                       if (length > 0)
                           std::memmove(payload, data, length);
                   });
}

int tIFFParser::mAddNestedBlock(const char* tag, const tIFFParser& child)
{
    return mAddBlock(tag, child.fUsed, child.fBuffer);
}

int tIFFParser::mAddBlockFrom32BitData(const char* tag, unsigned long bytesPerValue,
                                       unsigned long count, const uint32_t* values)
{
    const int writable = mCheckWritable(tag);
    if (writable != kOK)
        return writable;
    Q_CHECK_RETURN(bytesPerValue >= 1 && bytesPerValue <= 4, kNotWritable);
    Q_CHECK_RETURN(values != nullptr || count == 0, kNotWritable);
    const uint64_t length = uint64_t(bytesPerValue) * count;
    if (count > kMaxBufferSize || length > qMaxPayload(fLengthWidth))
        return kTooLarge;
    return mAppend(tag, static_cast<unsigned long>(length),
                   [&](unsigned char* payload)
                   {
                       for (unsigned long i = 0; i < count; ++i)
                           qWriteBigEndian(payload + i * bytesPerValue, bytesPerValue, values[i]);
                   });
}

int tIFFParser::mAdd16BitDataBlock(const char* tag, unsigned long count, const uint16_t* values)
{
    const int writable = mCheckWritable(tag);
    if (writable != kOK)
        return writable;
    Q_CHECK_RETURN(values != nullptr || count == 0, kNotWritable);
    const uint64_t length = uint64_t(2) * count;
    if (count > kMaxBufferSize || length > qMaxPayload(fLengthWidth))
        return kTooLarge;
    return mAppend(tag, static_cast<unsigned long>(length),
                   [&](unsigned char* payload)
                   {
                       for (unsigned long i = 0; i < count; ++i)
                           qWriteBigEndian(payload + 2 * i, 2, values[i]);
                   });
}

int tIFFParser::mReplaceBlock(const char* tag, unsigned long offset, unsigned long length,
                              const void* data)
{
    const int writable = mCheckWritable(tag);
    if (writable != kOK)
        return writable;
    uint32_t stored = 0;
    const int found = mCheckBlock(tag, offset, &stored);
    if (found != kOK)
        return found;
    // The replacement must match the stored length exactly, because the header is never rewritten.
    if (stored != length)
        return kNotWritable;
    Q_CHECK_RETURN(data != nullptr || length == 0, kNotWritable);
    if (length > 0)
        std::memmove(fBuffer + offset + mHeaderSize(), data, length);
    return kOK;
}

bool tIFFParser::mBlockAt(unsigned long offset, uint32_t* length) const
{
    if (!mValid() || fBuffer == nullptr)
        return false;
    const uint64_t header = mHeaderSize();
    // Checked before subtracting so that neither difference can wrap. With fUsed 10, tag width 4
    // and length width 2, offset 6 fails: its 6-byte header needs more than the 4 bytes left.
    if (offset > fUsed || header > fUsed - offset)
        return false;
    const uint32_t stored = qReadBigEndian(fBuffer + offset + fTagWidth, fLengthWidth);
    // The stated length must fit in the bytes after the header, so a damaged length cannot lead a
    // read past fUsed.
    if (stored > fUsed - offset - header)
        return false;
    *length = stored;
    return true;
}

bool tIFFParser::mTagMatches(const char* paddedTag, unsigned long offset) const
{
    // Both sides are fTagWidth bytes with spaces as padding, so "AB" matches a stored "AB  " of
    // width 4.
    return std::memcmp(fBuffer + offset, paddedTag, fTagWidth) == 0;
}

int tIFFParser::mCheckBlock(const char* tag, unsigned long offset, uint32_t* length) const
{
    Q_CHECK_RETURN(tag != nullptr, kWrongTag);
    if (!mValid())
        return kNotWritable;
    char padded[kMaxTagWidth + 1];
    // A tag too wide to match any block is kTagTooLong before any block is looked at; a block
    // whose tag differs is kWrongTag.
    if (mCopyTag(tag, padded) != kOK)
        return kTagTooLong;
    if (!mBlockAt(offset, length))
        return kNoBlock;
    return mTagMatches(padded, offset) ? kOK : kWrongTag;
}

int tIFFParser::mStartParse() const
{
    // Reading can start once a buffer with allocated room is present, even when no bytes are used
    // yet.
    return mValid() && fBuffer != nullptr && fAllocated > 0 ? kOK : kNotWritable;
}

int tIFFParser::mStartParse(char* tag, unsigned long* length) const
{
    Q_CHECK_RETURN(tag != nullptr && length != nullptr, kNoBlock);
    if (mStartParse() != kOK)
        return kNotWritable;
    if (mGetBlockTag(tag, 0) != kOK)
        return kNoBlock;
    *length = mBlockLen(0);
    return kOK;
}

int tIFFParser::mGetNextBlockInfo(char* tag, unsigned long* length, unsigned long* offset) const
{
    Q_CHECK_RETURN(tag != nullptr && length != nullptr && offset != nullptr, kNoBlock);
    // *offset comes in as the current block's start and goes out as the next one's; at the end it
    // is left unchanged.
    uint32_t current = 0;
    if (!mBlockAt(*offset, &current))
        return kNoBlock;
    const unsigned long next = *offset + mHeaderSize() + current;
    uint32_t nextLength = 0;
    if (next >= fUsed || !mBlockAt(next, &nextLength))
        return kNoBlock;
    std::memcpy(tag, fBuffer + next, fTagWidth);
    tag[fTagWidth] = 0;
    *length = nextLength;
    *offset = next;
    return kOK;
}

int tIFFParser::mFindBlock(const char* tag, unsigned long* length, unsigned long* offset,
                           unsigned long startOffset) const
{
    Q_CHECK_RETURN(tag != nullptr && length != nullptr && offset != nullptr, kWrongTag);
    *length = 0;
    char padded[kMaxTagWidth + 1];
    if (!mValid())
        return kWrongTag;
    if (mCopyTag(tag, padded) != kOK)
        return kTagTooLong;
    // startOffset must be a block start; the walk steps from block to block and stops at the first
    // one that does not fit in the used bytes.
    unsigned long at = startOffset;
    uint32_t stored = 0;
    while (at < fUsed && mBlockAt(at, &stored))
    {
        if (mTagMatches(padded, at))
        {
            *length = stored;
            *offset = at;
            return kOK;
        }
        at += mHeaderSize() + stored;
    }
    return kWrongTag;
}

int tIFFParser::mGetBlock(const char* tag, unsigned long offset, unsigned long maxLength,
                          unsigned long* length, void* destination) const
{
    Q_CHECK_RETURN(length != nullptr, kWrongTag);
    uint32_t stored = 0;
    const int found = mCheckBlock(tag, offset, &stored);
    if (found != kOK)
        return found;
    // If the caller's maxLength is too small, nothing is copied and *length is left unset.
    if (stored > maxLength)
        return kTooLarge;
    Q_CHECK_RETURN(destination != nullptr || stored == 0, kTooLarge);
    if (stored > 0)
        std::memcpy(destination, fBuffer + offset + mHeaderSize(), stored);
    *length = stored;
    return kOK;
}

int tIFFParser::mGetDataBlockIntoIntArray(const char* tag, unsigned long offset,
                                          unsigned long maxCount, unsigned long bytesPerValue,
                                          unsigned long* count, uint32_t* values) const
{
    Q_CHECK_RETURN(count != nullptr, kWrongTag);
    Q_CHECK_RETURN(bytesPerValue >= 1 && bytesPerValue <= 4, kNotWritable);
    uint32_t stored = 0;
    const int found = mCheckBlock(tag, offset, &stored);
    if (found != kOK)
        return found;
    *count = stored / bytesPerValue;
    // *count already holds the needed count when kTooLarge returns.
    if (*count > maxCount)
        return kTooLarge;
    Q_CHECK_RETURN(values != nullptr || *count == 0, kTooLarge);
    const unsigned char* payload = fBuffer + offset + mHeaderSize();
    for (unsigned long i = 0; i < *count; ++i)
        values[i] = qReadBigEndian(payload + i * bytesPerValue, bytesPerValue);
    return kOK;
}

int tIFFParser::mGet16BitDataBlock(const char* tag, unsigned long offset, unsigned long maxCount,
                                   unsigned long* count, uint16_t* values) const
{
    Q_CHECK_RETURN(count != nullptr, kWrongTag);
    uint32_t stored = 0;
    const int found = mCheckBlock(tag, offset, &stored);
    if (found != kOK)
        return found;
    // The room test counts an odd trailing byte as a value, while the copy reads only whole pairs:
    // 5 bytes need maxCount 3 but give count 2.
    if (maxCount < stored / 2 + stored % 2)
        return kTooLarge;
    *count = stored / 2;
    Q_CHECK_RETURN(values != nullptr || *count == 0, kTooLarge);
    const unsigned char* payload = fBuffer + offset + mHeaderSize();
    for (unsigned long i = 0; i < *count; ++i)
        values[i] = static_cast<uint16_t>(qReadBigEndian(payload + 2 * i, 2));
    return kOK;
}

int tIFFParser::mGetNestedBlock(const char* tag, unsigned long offset, tIFFParser& child,
                                bool inheritWidths, bool copy) const
{
    Q_CHECK_RETURN(&child != this, kNotWritable);
    uint32_t stored = 0;
    const int found = mCheckBlock(tag, offset, &stored);
    if (found != kOK)
        return found;
    const unsigned char* payload = fBuffer + offset + mHeaderSize();

    // A child owning enough room gets the payload copied in; its widths and recorded allocation
    // stay, and inheritWidths and copy have no effect here.
    if (child.fOwnsBuffer && child.fBuffer != nullptr && child.fAllocated >= stored)
    {
        if (stored > 0)
            std::memcpy(child.fBuffer, payload, stored);
        child.fUsed = stored;
        return kOK;
    }
    child.mFreeBuffer();
    if (copy)
    {
        child.fOwnsBuffer = true;
        child.fReadOnly = false;
        // With the child's used length now 0, this allocates room for the payload, owned by the
        // child.
        if (!child.mResizeBuffer(stored))
            return kNotWritable;
        if (stored > 0)
            std::memcpy(child.fBuffer, payload, stored);
    }
    else
    {
        // A view into this parser's buffer, usable only while that buffer is neither freed nor
        // replaced by growth; it is marked read-only, so the child's writers refuse.
        child.fBuffer = const_cast<unsigned char*>(payload);
        child.fOwnsBuffer = false;
        child.fReadOnly = true;
    }
    child.fAllocated = stored;
    child.fUsed = stored;
    if (inheritWidths)
    {
        child.fTagWidth = fTagWidth;
        child.fLengthWidth = fLengthWidth;
    }
    return kOK;
}

int tIFFParser::mGetBlockTag(char* tag, unsigned long offset) const
{
    Q_CHECK_RETURN(tag != nullptr, kNoBlock);
    uint32_t length = 0;
    if (!mBlockAt(offset, &length))
        return kNoBlock;
    // The padding spaces are kept; tag must hold fTagWidth + 1 bytes.
    std::memcpy(tag, fBuffer + offset, fTagWidth);
    tag[fTagWidth] = 0;
    return kOK;
}

unsigned long tIFFParser::mBlockLen(unsigned long offset) const
{
    uint32_t length = 0;
    // Returns 0 both for an empty payload and for no block at that offset.
    return mBlockAt(offset, &length) ? length : 0;
}

int tIFFParser::mCopyTag(const char* name, char* padded) const
{
    Q_CHECK_RETURN(name != nullptr && padded != nullptr, kTagTooLong);
    const size_t n = std::strlen(name);
    if (n > fTagWidth)
        return kTagTooLong;
    std::memcpy(padded, name, n);
    std::memset(padded + n, ' ', fTagWidth - n);
    padded[fTagWidth] = 0;
    return kOK;
}
