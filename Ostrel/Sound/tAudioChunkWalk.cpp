/*
 * Walks the nested chunks of a RIFF or IFF stream with a fixed stack of open chunks. Each chunk
 * counts its fUnconsumed bytes. mReadPart, mReadWhole and mMakeContainer take bytes from the top
 * chunk. mNext skips whatever the top chunk left unread, pops finished chunks and takes their size
 * plus header off their parent, then pushes the next header. Every failure calls mEnd, so each
 * later mNext gives null until mStart.
 */
#include "Sound/tAudioChunkWalk.h"

#include "IOInterface/tIOInterface.h"
#include "IOInterface/tIOStreamBytes.h"
#include "Sound/qAudioStream.h"

#include <algorithm>
#include <cstring>

bool tAudioChunk::mIs(const char* id) const
{
    return std::memcmp(fId, id, 4) == 0;
}

bool tAudioChunk::mIsForm(const char* formType) const
{
    return fContainer && std::memcmp(fFormType, formType, 4) == 0;
}

void tAudioChunkWalk::mStart()
{
    // The stack entries are left as they are; each slot is reset when it is pushed again.
    fTop = -1;
    fEnded = false;
}

void tAudioChunkWalk::mEnd()
{
    fTop = -1;
    fEnded = true;
}

// Popping the bottom chunk ends the walk, and so does a parent that is not a container.
bool tAudioChunkWalk::mPop(uint64_t size)
{
    --fTop;
    if (fTop < 0)
    {
        mEnd();
        return false;
    }
    tAudioChunk& parent = fStack[fTop];
    if (!parent.fContainer)
    {
        mEnd();
        return false;
    }
    // The child's header of 8 bytes counts against the parent too, with the result kept at zero or
    // more. For example, a parent with 100 bytes left and a child of 11 bytes padded to 12 leaves
    // 100 - 20 = 80.
    parent.fUnconsumed -= std::min(parent.fUnconsumed, size + 8);
    return true;
}

tAudioChunk* tAudioChunkWalk::mNext(tIOInterface& stream)
{
    if (fEnded)
        return nullptr;
    if (fTop >= 0 && !fStack[fTop].fContainer)
    {
        tAudioChunk& top = fStack[fTop];
        // Both values grow by one, so the pad byte is skipped now and also taken off the parent by
        // mPop.
        if (top.fSize % 2 == 1)
        {
            ++top.fSize;
            ++top.fUnconsumed;
        }
        if (!qAudioSkip(stream, top.fUnconsumed) || !mPop(top.fSize))
        {
            mEnd();
            return nullptr;
        }
    }
    // A container with no room for another chunk header is done.
    while (fTop >= 0 && fStack[fTop].fUnconsumed <= 7)
    {
        const tAudioChunk& container = fStack[fTop];
        qAudioSkip(stream, container.fUnconsumed);
        if (!mPop(container.fSize))
            return nullptr;
    }

    unsigned char header[8];
    // With five levels already open, a sixth header is not read, and the walk ends.
    if (fTop + 1 >= kMaxDepth || !gReadExactly(stream, header, 8))
    {
        mEnd();
        return nullptr;
    }
    tAudioChunk& chunk = fStack[++fTop];
    // The slot is reset so that a container flag or form type left from an earlier chunk does not
    // carry over.
    chunk = tAudioChunk();
    std::memcpy(chunk.fId, header, 4);
    chunk.fSize = fBigEndian ? gGetBE32(header + 4) : gGetLE32(header + 4);
    chunk.fUnconsumed = chunk.fSize;
    return &chunk;
}

bool tAudioChunkWalk::mMakeContainer(tIOInterface& stream)
{
    tAudioChunk* top = mTop();
    // The 4-byte form type is part of the chunk's own bytes, so it is taken off fUnconsumed.
    if (top == nullptr || top->fUnconsumed < 4 || !gReadExactly(stream, top->fFormType, 4))
    {
        mEnd();
        return false;
    }
    top->fContainer = true;
    top->fUnconsumed -= 4;
    return true;
}

bool tAudioChunkWalk::mFits(const tIOInterface& stream) const
{
    return fTop >= 0 && fStack[fTop].fUnconsumed <= gBytesLeft(stream);
}

bool tAudioChunkWalk::mReadWhole(tIOInterface& stream, std::vector<unsigned char>& bytes,
                                 uint64_t limit)
{
    tAudioChunk* top = mTop();
    // The limit and the stream's length are checked before resizing, so a false size in the header
    // allocates nothing.
    if (top == nullptr || top->fUnconsumed > limit || !mFits(stream))
    {
        mEnd();
        return false;
    }
    bytes.resize(top->fUnconsumed);
    return mReadPart(stream, bytes.data(), bytes.size());
}

bool tAudioChunkWalk::mReadPart(tIOInterface& stream, unsigned char* bytes, uint64_t count)
{
    tAudioChunk* top = mTop();
    // Asking for more than the chunk has left ends the walk, even when the stream holds more.
    if (top == nullptr || top->fUnconsumed < count || !gReadExactly(stream, bytes, count))
    {
        mEnd();
        return false;
    }
    top->fUnconsumed -= count;
    return true;
}
