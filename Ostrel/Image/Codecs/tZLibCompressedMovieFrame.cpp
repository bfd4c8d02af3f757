/*
 * Holds one movie frame as zlib-compressed planes of delta-coded 32-bit pixels, stored behind an
 * 8-byte header of little-endian width and height. A frame comes either from a place in a stream,
 * read at once or on demand by mLoadIntoMemory, or from an image, encoded in the constructor.
 * mGetMovieFrame inflates the data, rebuilds the pixels and hands them to a tJXQMovieFrame;
 * mAppendToOpenFile writes header and data back out.
 */
#include "Image/Codecs/tZLibCompressedMovieFrame.h"

#include "IOInterface/tIOInterface.h"
#include "Image/Codecs/CodecSupport.h"
#include "Image/Codecs/tJXQMovieFrame.h"
#include "Image/ImageBuffers.h"

#include <memory>
#include <new>

#include <zlib.h>

namespace
{

constexpr uint32_t kSizesBytes = 8;

} // namespace

// size counts the 8 header bytes, so the base gets only the compressed data's length; a size under
// 8 becomes 0, which mLoadIntoMemory refuses.
tZLibCompressedMovieFrame::tZLibCompressedMovieFrame(tIOInterface* stream, uint32_t size,
                                                     uint32_t offset, bool loadNow)
    : tCompressedMovieFrameBase(stream, size >= kSizesBytes ? size - kSizesBytes : 0, offset)
{
    if (loadNow)
    {
        mLoadIntoMemory();
        mForgetSource();
    }
}

tZLibCompressedMovieFrame::tZLibCompressedMovieFrame(tImageBase* image)
{
    if (image == nullptr || image->mGetFullImage() == nullptr || !image->mConvertImageTo32Bits() ||
        !image->mConvertImageToTopDown())
        return;
    const uint64_t width = image->mGetWidth(), height = image->mGetHeight();
    const uint64_t count = width * height;
    // Keeping 4 * count within 32 bits lets the sizes fit the uint32_t fields and zlib's lengths.
    if (count == 0 || 4 * count > UINT32_MAX)
        return;
    std::unique_ptr<unsigned char[]> planes(new (std::nothrow) unsigned char[4 * count]);
    const uLong bound = compressBound(uLong(4 * count));
    std::unique_ptr<unsigned char[]> packed(new (std::nothrow) unsigned char[bound]);
    if (!planes || !packed)
        return;
    const unsigned char* pixels = image->mGetFullImage();
    const uint64_t rowWidth = image->mGetRowWidthInBytes();
    unsigned char previous[4] = {0, 0, 0, 0};
    uint64_t i = 0;
    // Byte c of pixel i goes to plane c at index i, as its difference from the same byte of the
    // pixel before in row-major order, carried across row ends: blue bytes 10, 12, 12 become 10,
    // 2, 0.
    for (uint64_t y = 0; y < height; ++y)
        for (uint64_t x = 0; x < width; ++x, ++i)
            for (int c = 0; c < 4; ++c)
            {
                const unsigned char byte = pixels[y * rowWidth + 4 * x + c];
                planes[c * count + i] = static_cast<unsigned char>(byte - previous[c]);
                previous[c] = byte;
            }
    uLongf packedSize = bound;
    if (compress2(packed.get(), &packedSize, planes.get(), uLong(4 * count), 9) != Z_OK)
        return;
    // The data is copied into a buffer of exactly the compressed size.
    fData = new (std::nothrow) unsigned char[packedSize];
    if (fData == nullptr)
        return;
    std::copy(packed.get(), packed.get() + packedSize, fData);
    fSize = uint32_t(packedSize);
    fWidth = uint32_t(width);
    fHeight = uint32_t(height);
}

tZLibCompressedMovieFrame::~tZLibCompressedMovieFrame() = default;

bool tZLibCompressedMovieFrame::mLoadIntoMemory()
{
    // Once data is in memory, later calls return at once.
    if (fData != nullptr)
        return true;
    if (fStream == nullptr || fSize == 0 || !fStream->mIsOpen() || !fStream->mSetPosition(fOffset))
        return false;
    unsigned char sizes[kSizesBytes];
    if (!gReadExactly(*fStream, sizes, kSizesBytes))
        return false;
    fWidth = gGetLE32(sizes);
    fHeight = gGetLE32(sizes + 4);
    // The compressed data follows the 8 header bytes.
    return mReadBytes(uint64_t(fOffset) + kSizesBytes);
}

long tZLibCompressedMovieFrame::mGetMovieFrame(tJXQMovieFrame* frame)
{
    if (frame == nullptr || !mLoadIntoMemory())
        return 0;
    const uint64_t count = uint64_t(fWidth) * fHeight;
    // Sizes whose pixels would not fit 32 bits are not decoded.
    if (count == 0 || 4 * count > UINT32_MAX || gDecodedRowBytes(fWidth, fHeight, 32) == 0)
        return 0;
    std::unique_ptr<unsigned char[]> planes(new (std::nothrow) unsigned char[4 * count]);
    // Rows without padding, every byte rebuilt from the planes.
    unsigned char* pixels =
        gNewUnclearedImageBuffer(fHeight, uint64_t(fWidth) * 4, uint64_t(fWidth) * 4);
    // The buffer is freed on every early return and handed to the frame only at the end.
    std::unique_ptr<unsigned char[]> owned(pixels);
    uLongf inflated = uLongf(4 * count);
    // The inflated size must be exactly four bytes per pixel.
    if (!planes || pixels == nullptr || uncompress(planes.get(), &inflated, fData, fSize) != Z_OK ||
        inflated != 4 * count)
        return 0;
    // A running sum per plane undoes the deltas, wrapping at 256: 10, 2, 0 gives 10, 12, 12, and
    // 250 followed by 10 gives 4.
    for (int c = 0; c < 4; ++c)
    {
        unsigned char running = 0;
        const unsigned char* plane = planes.get() + c * count;
        for (uint64_t i = 0; i < count; ++i)
        {
            running = static_cast<unsigned char>(running + plane[i]);
            pixels[4 * i + c] = running;
        }
    }
    frame->mSetWidth(fWidth);
    frame->mSetHeight(fHeight);
    frame->mSetBitDepth(32);
    frame->mSetBitDepthOfRealDataOnly(32);
    frame->mSetRowWidthInBytes(uint64_t(fWidth) * 4);
    frame->mSetFullImage(owned.release());
    frame->mSetDeleteFullImageDataOnExit(true);
    frame->mSetTopDown(true);
    frame->m32BitImageContainsAlphaMask(true);
    return 0;
}

unsigned long tZLibCompressedMovieFrame::mAppendToOpenFile(tIOInterface* stream)
{
    if (stream == nullptr || !mLoadIntoMemory())
        return 0;
    unsigned char sizes[kSizesBytes];
    gPutLE32(sizes, fWidth);
    gPutLE32(sizes + 4, fHeight);
    // The data is written only after the whole header went out.
    if (gWriteExactly(*stream, sizes, kSizesBytes))
        stream->mWrite(fData, fSize);
    return 0;
}

unsigned long tZLibCompressedMovieFrame::mAppendToOpenFileSizeInBytes()
{
    // Compressed size plus the 8 header bytes.
    return mLoadIntoMemory() ? fSize + kSizesBytes : 0;
}
