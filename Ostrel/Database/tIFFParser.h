#pragma once

// tIFFParser: reader and writer of tagged chunk containers in memory.
//
// A container is zero or more blocks laid end to end, nothing before, between or
// after them:
//   tag      tag width bytes     ASCII name padded with spaces, no terminator
//   length   length width bytes  payload size, unsigned big-endian (width 1 to 4)
//   payload  length bytes        the data; a nested block holds a whole container
//
// The containers come from downloaded store books and from files on disk, so the
// readers trust nothing: every offset, tag and length is checked against the used
// bytes, and a block whose header or payload does not lie wholly inside them is
// not there (code 5, or 1 for mFindBlock, which does not find it); the walk never
// passes such a block. A nested container is read in a child parser whose bytes
// end where its block's payload ends, so an inner block cannot reach past it.
//
// Result codes:
//   0  success
//   1  the tag at the offset is not the one asked for; mFindBlock: no such block
//   2  the tag name is longer than the tag width
//   3  read-only, no buffer, or (mReplaceBlock) the payload length differs
//   4  the block is larger than the caller's maximum
//   5  there is no further block, or no whole block at the offset
//
// Buffers that a parser owns are allocated with new unsigned char[]; a buffer
// handed over with mSetBuffer as owned must be allocated that way too.

#include <cstdint>

class tIFFParser
{
public:
    enum eResult : int
    {
        kOK = 0,
        kWrongTag = 1,
        kTagTooLong = 2,
        kNotWritable = 3,
        kTooLarge = 4,
        kNoBlock = 5,
    };

    // Tag width 1 to 255 bytes, length width 1 to 4 bytes; other widths make a
    // parser that refuses everything with 3. A growth quantum of 0 counts as 1.
    tIFFParser(unsigned long tagWidth, unsigned long lengthWidth, unsigned long growthQuantum);
    ~tIFFParser();

    tIFFParser(const tIFFParser&) = delete;
    tIFFParser& operator=(const tIFFParser&) = delete;

    // Buffers

    // Frees the current buffer when owned, then adopts this one. A used length
    // above the allocated size is cut to it.
    void mSetBuffer(void* buffer, unsigned long allocatedSize, unsigned long usedLength, bool owns,
                    bool readOnly);
    // The buffer and, through usedLength (may be null), the bytes of blocks in it.
    void* mGetBuffer(unsigned long* usedLength) const;
    // Makes room for extra more bytes, growing to a multiple of the quantum and
    // at least twice the room before; false when the size would pass 4 GiB or
    // memory runs out (the buffer stays).
    bool mResizeBuffer(unsigned long extra);

    unsigned long mGetTagWidth() const { return fTagWidth; }
    unsigned long mGetLengthWidth() const { return fLengthWidth; }
    unsigned long mGetUsedLength() const { return fUsed; }
    unsigned long mGetAllocatedSize() const { return fAllocated; }
    bool mIsReadOnly() const { return fReadOnly; }

    // Writing: 3 when read-only (or out of memory), then 2 for a name too long.

    int mAddBlock(const char* tag, unsigned long length, const void* data);
    int mAddNestedBlock(const char* tag, const tIFFParser& child);
    // count values, each written big-endian in its low bytesPerValue bytes (1 to 4).
    int mAddBlockFrom32BitData(const char* tag, unsigned long bytesPerValue, unsigned long count,
                               const uint32_t* values);
    int mAdd16BitDataBlock(const char* tag, unsigned long count, const uint16_t* values);
    // Overwrites the payload of the block at offset, whose stored length must be
    // length.
    int mReplaceBlock(const char* tag, unsigned long offset, unsigned long length,
                      const void* data);

    // Reading. Offsets are those of a block's tag from the buffer start. Tags
    // written out take tag width + 1 bytes (a NUL ends them).

    // 0 when a buffer with an allocated size above 0 is set, else 3.
    int mStartParse() const;
    // The first block's tag and payload length; 5 when there is no whole block.
    int mStartParse(char* tag, unsigned long* length) const;
    // Moves *offset past the block there and gives the next block's tag and length.
    int mGetNextBlockInfo(char* tag, unsigned long* length, unsigned long* offset) const;
    // The first block at or after startOffset whose tag is the padded name.
    int mFindBlock(const char* tag, unsigned long* length, unsigned long* offset,
                   unsigned long startOffset) const;
    // Copies the payload when it is at most maxLength bytes.
    int mGetBlock(const char* tag, unsigned long offset, unsigned long maxLength,
                  unsigned long* length, void* destination) const;
    // Payload length / bytesPerValue values (set even when 4 follows), each read
    // big-endian from bytesPerValue bytes (1 to 4); 4 above maxCount.
    int mGetDataBlockIntoIntArray(const char* tag, unsigned long offset, unsigned long maxCount,
                                  unsigned long bytesPerValue, unsigned long* count,
                                  uint32_t* values) const;
    // 4 when the payload is longer than 2 × maxCount bytes.
    int mGet16BitDataBlock(const char* tag, unsigned long offset, unsigned long maxCount,
                           unsigned long* count, uint16_t* values) const;
    // Makes child parse the payload of the block at offset: copied into the
    // child's own buffer when it owns one that is large enough; otherwise copied
    // into a new owned buffer (copy) or borrowed read-only from this parser, which
    // must then outlive the child. inheritWidths takes this parser's widths in the
    // last two cases.
    int mGetNestedBlock(const char* tag, unsigned long offset, tIFFParser& child,
                        bool inheritWidths, bool copy) const;
    int mGetBlockTag(char* tag, unsigned long offset) const;
    // The payload length of the block at offset; 0 when there is no whole block.
    unsigned long mBlockLen(unsigned long offset) const;

    // The name padded with spaces to the tag width and ended with a NUL.
    int mCopyTag(const char* name, char* padded) const;

private:
    bool mValid() const { return fTagWidth != 0; }
    unsigned long mHeaderSize() const { return fTagWidth + fLengthWidth; }
    // The payload length of the block at offset when the whole block lies inside
    // the used bytes.
    bool mBlockAt(unsigned long offset, uint32_t* length) const;
    // Whether the tag at offset is the padded name (the block must be whole).
    bool mTagMatches(const char* paddedTag, unsigned long offset) const;
    // The checks every positioned read makes: widths, buffer, name, whole block,
    // tag. Gives the payload length.
    int mCheckBlock(const char* tag, unsigned long offset, uint32_t* length) const;
    int mCheckWritable(const char* tag) const;
    void mFreeBuffer();
    // Appends a block whose payload is written by fill (length bytes); data that
    // lies in this parser's own buffer is read before the old buffer goes.
    template <class tFill>
    int mAppend(const char* tag, unsigned long length, tFill&& fill);

    uint32_t fTagWidth;
    uint32_t fLengthWidth;
    unsigned char* fBuffer = nullptr;
    uint32_t fAllocated = 0;
    uint32_t fUsed = 0;
    uint32_t fGrowthQuantum;
    bool fOwnsBuffer = true;
    bool fReadOnly = false;
};
