#pragma once

// The walk through the chunks of a RIFF (WAVE) or IFF (AIFF) file, one chunk a
// step, as a stack of at most five open chunks. A step first finishes the top
// chunk (skips what of it was not read, and its pad byte when its size is odd)
// and every container left with no room for another chunk, then reads the next
// chunk header. The format's reader handles the chunk it gets: makes it a
// container, reads it, or leaves it to be skipped by the next step.

#include <cstdint>
#include <vector>

class tIOInterface;

struct tAudioChunk
{
    char fId[4] = {};
    uint64_t fSize = 0;
    uint64_t fUnconsumed = 0;
    char fFormType[4] = {};
    bool fContainer = false;

    bool mIs(const char* id) const;
    bool mIsForm(const char* formType) const;
};

class tAudioChunkWalk
{
public:
    static constexpr int kMaxDepth = 5;

    // Sizes big-endian (IFF) or little-endian (RIFF).
    explicit tAudioChunkWalk(bool bigEndian) : fBigEndian(bigEndian) {}

    void mStart();
    // Finishes the top chunk and reads the next header; the new top chunk, or null
    // when the walk ended (the stream or the bottom chunk ended, or a sixth level).
    tAudioChunk* mNext(tIOInterface& stream);
    // Ends the walk: the next mNext gives null.
    void mEnd();

    // The top chunk and its depth (0 the bottom); null and -1 when none is open.
    tAudioChunk* mTop() { return fTop >= 0 ? &fStack[fTop] : nullptr; }
    int mDepth() const { return fTop; }
    const tAudioChunk* mBottom() const { return fTop >= 0 ? &fStack[0] : nullptr; }

    // Makes the top chunk a container and reads its form type; false (the walk
    // ended) when the stream ends first.
    bool mMakeContainer(tIOInterface& stream);
    // Reads the whole top chunk into bytes (its size at most limit and within the
    // stream); false (the walk ended) otherwise.
    bool mReadWhole(tIOInterface& stream, std::vector<unsigned char>& bytes, uint64_t limit);
    // Reads count bytes of the top chunk into bytes; false (the walk ended) when
    // the chunk or the stream holds fewer.
    bool mReadPart(tIOInterface& stream, unsigned char* bytes, uint64_t count);
    // The top chunk's unread bytes are all in the stream.
    bool mFits(const tIOInterface& stream) const;

private:
    // Takes a finished chunk of size bytes off the stack; false when the walk
    // ends with it.
    bool mPop(uint64_t size);

    bool fBigEndian;
    bool fEnded = false;
    int fTop = -1;
    tAudioChunk fStack[kMaxDepth];
};
