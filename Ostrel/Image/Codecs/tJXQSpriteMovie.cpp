/*
 * Reads and writes the sprite movie format. Loading checks the magic, reads the fixed header and
 * frame table, then builds one frame per entry, each with a payload that knows its size and offset
 * in the stream. mGetFrame decodes frames lazily and releases the previous frame unless flag bit 0
 * is set. Writing lays out header and table in one buffer, then the movie-level data, then each
 * payload in order, checking every length.
 */
#include "Image/Codecs/tJXQSpriteMovie.h"

#include "Files/tIOUtils.h"
#include "IOInterface/tIOFS.h"
#include "Image/Codecs/CodecSupport.h"
#include "Image/Codecs/tCodecCompressedMovieFrame.h"
#include "Image/Codecs/tCompressedMovieBase.h"
#include "Image/Codecs/tZLibCompressedMovieFrame.h"
#include "StringsAndText/tString.h"

#include <vector>

namespace
{

constexpr uint32_t kMagic = 0x00716D76;
constexpr uint32_t kFixedHeaderSize = 22;
constexpr uint32_t kTableEntrySize = 12;

// Relies on the four codes being consecutive in the enumeration, PNG first and Ots1 last.
bool knownCompression(uint32_t compression)
{
    return compression >= kJXQMovieCompressionPNG && compression <= kJXQMovieCompressionOts1;
}

tCompressedMovieBase* newMovieData(eJXQMovieCompressionType compression)
{
    switch (compression)
    {
    case kJXQMovieCompressionPNG:
        return new tPNGCompressedMovie;
    case kJXQMovieCompressionZLib:
        return new tZLibCompressedMovie;
    case kJXQMovieCompressionJPEG:
        return new tJPEGCompressedMovie;
    case kJXQMovieCompressionOts1:
        return new tOts1CompressedMovie;
    }
    return nullptr;
}

// Builds a payload for size bytes at offset in the stream; with loadNow it is read at once, else
// when its frame is wanted.
tCompressedMovieFrameBase* newPayload(eJXQMovieCompressionType compression, tIOInterface* stream,
                                      uint32_t size, uint32_t offset, bool loadNow)
{
    switch (compression)
    {
    case kJXQMovieCompressionPNG:
        return new tPNGCompressedMovieFrame(stream, size, offset, loadNow);
    case kJXQMovieCompressionZLib:
        return new tZLibCompressedMovieFrame(stream, size, offset, loadNow);
    case kJXQMovieCompressionJPEG:
        return new tJPEGCompressedMovieFrame(stream, size, offset, loadNow);
    case kJXQMovieCompressionOts1:
        return new tOts1CompressedMovieFrame(stream, size, offset, loadNow);
    }
    return nullptr;
}

tCompressedMovieFrameBase* encodePayload(eJXQMovieCompressionType compression, tImageBase* image)
{
    switch (compression)
    {
    case kJXQMovieCompressionPNG:
        return new tPNGCompressedMovieFrame(image);
    case kJXQMovieCompressionZLib:
        return new tZLibCompressedMovieFrame(image);
    case kJXQMovieCompressionJPEG:
        return new tJPEGCompressedMovieFrame(image);
    case kJXQMovieCompressionOts1:
        return new tOts1CompressedMovieFrame(image);
    }
    return nullptr;
}

} // namespace

bool OnBigEndianArch()
{
    // 256 is stored as bytes 01 00 on a big-endian host and 00 01 on a little-endian one, so the
    // first byte is 1 only on big-endian.
    static const uint16_t gEndianFlag = 256;
    return *reinterpret_cast<const unsigned char*>(&gEndianFlag) == 1;
}

tJXQSpriteMovie::tJXQSpriteMovie() = default;

tJXQSpriteMovie::~tJXQSpriteMovie()
{
    // The payloads were built on the kept stream, so they are deleted before it is closed.
    mClearFrames();
    mCloseKeptStream();
}

void tJXQSpriteMovie::mCloseKeptStream()
{
    if (fKeptStream != nullptr)
        fKeptStream->mClose();
    tIOUtils::mDeleteIOInterface(fKeptStream);
}

void tJXQSpriteMovie::mClearFrames()
{
    for (tJXQMovieFrame* frame : fFrames)
        delete frame;
    fFrames.clear();
    delete fMovieData;
    fMovieData = nullptr;
}

bool tJXQSpriteMovie::mLoadMovieFile(const tString& path, bool loadAllNow)
{
    // Old frames and any kept stream go before the new file opens, so a failed load leaves no
    // frames.
    mClearFrames();
    mCloseKeptStream();
    // Through the resource lookup: a movie may lie loose, in the file index or
    // in a resource archive.
    tIOInterface* stream = tIOUtils::mFindAndOpenFileForRead(path);
    if (stream == nullptr)
        return false;
    // The reader starts at the stream's position, so the stream is rewound to the file's start
    // first.
    if (!stream->mSetPosition(0) || !mLoadFromOpenFile(stream, loadAllNow))
    {
        stream->mClose();
        tIOUtils::mDeleteIOInterface(stream);
        return false;
    }
    // With every payload read the stream is no longer needed; otherwise the movie keeps it for its
    // frames and closes it when destroyed or reloaded.
    if (loadAllNow)
    {
        stream->mClose();
        tIOUtils::mDeleteIOInterface(stream);
    }
    else
        fKeptStream = stream;
    return true;
}

bool tJXQSpriteMovie::mLoadFromOpenFile(tIOInterface* stream, bool loadAllNow)
{
    if (stream == nullptr || !stream->mIsOpen())
        return false;
    unsigned char header[kFixedHeaderSize];
    if (!gReadExactly(*stream, header, 4) || gGetLE32(header) != kMagic ||
        !gReadExactly(*stream, header + 4, kFixedHeaderSize - 4))
        return false;
    const uint32_t compression = gGetLE16(header + 4);
    fFlags = gGetLE32(header + 6);
    fWidth = gGetLE32(header + 10);
    fHeight = gGetLE32(header + 14);
    const uint32_t count = gGetLE32(header + 18);

    // The frame table must lie within the stream before anything is allocated.
    if (uint64_t(count) * kTableEntrySize + 4 > gBytesLeft(*stream))
        return false;
    std::vector<unsigned char> table(size_t(count) * kTableEntrySize);
    unsigned char dataSize[4];
    if (!gReadExactly(*stream, table.data(), table.size()) || !gReadExactly(*stream, dataSize, 4))
        return false;
    // Payloads begin after the movie-data block, whose M bytes are skipped, not read. With 3
    // frames and M = 0, the table ends at 58, the size field at 62, so payloads start at 62.
    const uint64_t payloadStart = stream->mGetPosition() + gGetLE32(dataSize);
    // A failure from here on leaves the old frames in place, though flags, width and height
    // already hold the new header's values.
    if (!knownCompression(compression))
        return false;
    // Offsets are 32-bit: a table whose payloads would lie past that is refused.
    uint64_t end = payloadStart;
    // With sizes 100, 200 and 50 after a start of 62, end is 412.
    for (uint32_t i = 0; i < count; ++i)
        end += gGetLE32(table.data() + i * kTableEntrySize + 8);
    if (end > UINT32_MAX)
        return false;

    const auto type = eJXQMovieCompressionType(compression);
    mClearFrames();
    fMovieData = newMovieData(type);
    fCurrentFrame = -1;
    uint64_t offset = payloadStart;
    fFrames.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const unsigned char* entry = table.data() + i * kTableEntrySize;
        const uint32_t size = gGetLE32(entry + 8);
        auto* frame = new tJXQMovieFrame;
        fFrames.push_back(frame);
        // Payloads that run past the end of the stream leave their frames
        // without pixels.
        frame->mSetCompressedImageData(
            newPayload(type, stream, size, uint32_t(offset), loadAllNow));
        // Offsets are written as unsigned words and read back as signed, so 0xFFFFFFFF gives -1.
        frame->mSetTopLeftOffset(int32_t(gGetLE32(entry)), int32_t(gGetLE32(entry + 4)));
        offset += size;
    }
    return true;
}

tJXQMovieFrame* tJXQSpriteMovie::mGetFrame(long index) const
{
    if (index < 0 || index >= long(fFrames.size()))
        return nullptr;
    // Asking again for the current frame neither releases nor decodes anything.
    if (index != fCurrentFrame)
    {
        // Without the keep flag only one frame holds decoded pixels at a time. The range check
        // also covers a list changed since that frame was made current.
        if (!mKeepFramesInMemory() && fCurrentFrame >= 0 && fCurrentFrame < long(fFrames.size()) &&
            fFrames[size_t(fCurrentFrame)] != nullptr)
        {
            tJXQMovieFrame* previous = fFrames[size_t(fCurrentFrame)];
            previous->mClearImageData();
            previous->mUnloadCompressedDataFromMemory();
        }
        fCurrentFrame = int32_t(index);
        // The decode result is not checked: the frame is returned even when it has no pixels.
        if (fFrames[size_t(index)] != nullptr)
            fFrames[size_t(index)]->mGetFullImage();
    }
    return fFrames[size_t(index)];
}

// Neither decodes nor releases; it returns what mGetFrame last made current, or null before that
// or when that index is past the list.
tJXQMovieFrame* tJXQSpriteMovie::mGetCurrentFrame() const
{
    if (fCurrentFrame < 0 || fCurrentFrame >= long(fFrames.size()))
        return nullptr;
    return fFrames[size_t(fCurrentFrame)];
}

int tJXQSpriteMovie::mAppendToOpenFile(tIOInterface* stream, eJXQMovieCompressionType compression)
{
    if (stream == nullptr || !stream->mIsOpen())
        return 0;
    const uint32_t count = uint32_t(fFrames.size());
    // Header, table and movie-data size are written in one call; for 2 frames that is 22 + 24 + 4
    // = 50 bytes.
    std::vector<unsigned char> header(kFixedHeaderSize + size_t(count) * kTableEntrySize + 4);
    gPutLE32(header.data(), kMagic);
    gPutLE16(header.data() + 4, uint32_t(compression));
    gPutLE32(header.data() + 6, fFlags);
    gPutLE32(header.data() + 10, fWidth);
    gPutLE32(header.data() + 14, fHeight);
    gPutLE32(header.data() + 18, count);
    for (uint32_t i = 0; i < count; ++i)
    {
        unsigned char* entry = header.data() + kFixedHeaderSize + i * kTableEntrySize;
        tJXQMovieFrame* frame = fFrames[i];
        const unsigned long size = frame != nullptr ? frame->mAppendToOpenFileSizeInBytes() : 0;
        // A frame without payload keeps an all-zero entry, since the buffer starts zeroed, and is
        // skipped again when payloads are written, so offsets stay in step.
        if (size == 0)
            continue;
        gPutLE32(entry, uint32_t(frame->mGetOffsetX()));
        gPutLE32(entry + 4, uint32_t(frame->mGetOffsetY()));
        gPutLE32(entry + 8, uint32_t(size));
    }
    // The size written is that of the movie-level object, so a reader's skip of M bytes lands on
    // the first payload.
    const unsigned long movieData = fMovieData ? fMovieData->mAppendToOpenFileSizeInBytes() : 0;
    gPutLE32(header.data() + header.size() - 4, uint32_t(movieData));
    if (!gWriteExactly(*stream, header.data(), header.size()) ||
        (fMovieData != nullptr && fMovieData->mAppendToOpenFile(stream) == 0))
        return 0;
    // A payload that falls short would shift every later one: the movie fails.
    for (tJXQMovieFrame* frame : fFrames)
    {
        const unsigned long size = frame != nullptr ? frame->mAppendToOpenFileSizeInBytes() : 0;
        if (size == 0)
            continue;
        // The position difference, not any returned count, decides whether the stated size was
        // written.
        const uint64_t before = stream->mGetPosition();
        frame->mAppendToOpenFile(stream);
        if (stream->mGetPosition() - before != size)
            return 0;
    }
    return int(header.size());
}

bool tJXQSpriteMovie::mWriteMovieFile(tString path, eJXQMovieCompressionType compression)
{
    tIOFS file(path);
    if (!file.mOpenForWrite() || !file.mSetPosition(0))
        return false;
    const int written = mAppendToOpenFile(&file, compression);
    // The close result counts too: a movie whose close fails is reported as not written.
    return file.mClose() && written != 0;
}

void tJXQSpriteMovie::mCompress(eJXQMovieCompressionType compression)
{
    if (!knownCompression(compression))
        return;
    delete fMovieData;
    fMovieData = newMovieData(compression);
    for (tJXQMovieFrame* frame : fFrames)
    {
        if (frame == nullptr)
            continue;
        // The frame itself is the image to encode; its pixels are released after, and
        // mGetFullImage decodes them again from the new payload.
        frame->mSetCompressedImageData(encodePayload(compression, frame));
        frame->mClearImageData();
    }
}
