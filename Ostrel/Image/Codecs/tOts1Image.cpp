/*
 * Reads and writes a palette image format. An 8-byte signature names version 1 or 2. Six varint
 * fields follow: swap flag, width, height, colour count, and the compressed sizes of the palette
 * and code blocks. The two blocks come last, each compressed with a CRC. The loader inflates both
 * blocks before allocating pixels, then decodes one variable-length palette index per pixel into
 * 32-bit pixels with alpha. The writer turns the picture's colours into a palette, codes each
 * pixel's index the same way, and emits version 2 with the swap flag 0.
 */
#include "Image/Codecs/tOts1Image.h"

#include "IOInterface/tIOBuffer.h"
#include "IOInterface/tIOFS.h"
#include "IOInterface/tIOUtilsCoding.h"
#include "Image/Codecs/CodecSupport.h"
#include "Image/Codecs/Ots1Codes.h"
#include "Image/ImageBuffers.h"
#include "Image/PixelLayouts.h"
#include "StringsAndText/tString.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace
{

constexpr unsigned kSignatureSize = 8;
constexpr char kSignature[] = "0TS1JXQ";

// The version a signature names, 0 for none.
int versionOf(const unsigned char* signature)
{
    // The first seven bytes must match; the eighth picks the version, a space for 1 and '2' for 2,
    // anything else none.
    if (std::memcmp(signature, kSignature, 7) != 0)
        return 0;
    return signature[7] == ' ' ? 1 : signature[7] == '2' ? 2 : 0;
}

// An unsigned varint of at most 32 bits; false when the stream ends inside it
// or it says more.
bool readField(tIOInterface& stream, uint32_t& field)
{
    uint64_t value = 0;
    // got is the number of bytes the varint took, 0 when the stream ended inside it.
    const unsigned long long got = tIOUtilsCoding::mReadUnsignedCompressed(stream, value);
    // More than ten bytes would lose bits beyond 64.
    if (got == 0 || got > 10 || value > UINT32_MAX)
        return false;
    field = uint32_t(value);
    return true;
}

struct tArrayDeleter
{
    void operator()(unsigned char* p) const { delete[] p; }
};
using tBlock = std::unique_ptr<unsigned char, tArrayDeleter>;

// Reads a compressed block of size bytes and inflates it.
bool readBlock(tIOInterface& stream, uint32_t size, tBlock& content, unsigned long& length)
{
    length = 0;
    // An absent block reads as empty, length 0 and content null; the callers' length checks then
    // refuse it where data is needed.
    if (size == 0)
        return true;
    // The size is checked against the stream before allocating, and the allocation yields null
    // rather than throwing, so a huge stated size fails the load.
    if (size > gBytesLeft(stream))
        return false;
    std::unique_ptr<unsigned char[]> packed(new (std::nothrow) unsigned char[size]);
    if (!packed || !gReadExactly(stream, packed.get(), size))
        return false;
    unsigned char* out = nullptr;
    if (!tIOUtilsCoding::mUncompressBufferWithCRC(out, length, packed.get(), size))
        return false;
    content.reset(out);
    return true;
}

bool writeVarint(tIOInterface& stream, uint64_t value)
{
    unsigned char bytes[10];
    // Ten bytes hold the longest encoding a 64-bit value can take at seven bits a byte.
    tIOBuffer out(bytes, sizeof bytes);
    out.mOpenForWrite();
    const unsigned long long n = tIOUtilsCoding::mWriteUnsignedCompressed(out, value);
    return n > 0 && gWriteExactly(stream, bytes, n);
}

// The compressed form of a block; an empty block compresses to nothing.
bool compressBlock(const std::vector<unsigned char>& data, tBlock& packed, unsigned long& size)
{
    size = 0;
    if (data.empty())
        return true;
    unsigned char* out = nullptr;
    if (!tIOUtilsCoding::mCompressBufferWithCRC(out, size, data.data(), data.size()))
        return false;
    packed.reset(out);
    return true;
}

} // namespace

tOts1Image::tOts1Image() = default;

tOts1Image::~tOts1Image()
{
    // Only the pointer and count are cleared; the stream is not closed here.
    fIOInterface = nullptr;
    fAmountWritten = 0;
}

void tOts1Image::mReset()
{
    tImage::mReset();
    fIOInterface = nullptr;
    fAmountWritten = 0;
}

tIOInterface* tOts1Image::mIOInterface()
{
    return fIOInterface;
}

// Adds to the running count and passes the amount back, so a caller can return it directly.
unsigned long tOts1Image::mIncrementAmountWritten(unsigned long amount)
{
    fAmountWritten += amount;
    return amount;
}

bool tOts1Image::mLoadImageFromOpenFile(tIOInterface* stream)
{
    mReset();
    if (stream == nullptr || !stream->mIsOpen())
        return false;
    unsigned char signature[kSignatureSize];
    if (!gReadExactly(*stream, signature, kSignatureSize))
        return false;
    const int version = versionOf(signature);
    if (version == 0)
        return false;
    // The stream is recorded once the signature is known; every later failure goes through fail,
    // which resets and clears it.
    fIOInterface = stream;

    auto fail = [this]
    {
        mReset();
        return false;
    };
    uint32_t swap = 0, width = 0, height = 0, count = 0, paletteSize = 0, codeSize = 0;
    if (!readField(*stream, swap) || !readField(*stream, width) || !readField(*stream, height) ||
        !readField(*stream, count) || !readField(*stream, paletteSize) ||
        !readField(*stream, codeSize))
        return fail();
    // The swap flag is read into one byte.
    const bool swapped = (swap & 0xFF) != 0;
    mSetWidth(width);
    mSetHeight(height);
    mSetBitDepth(32);
    mSetBitDepthOfRealDataOnly(32);
    // A picture with no rows or no columns still loads, with the blocks stepped over and no pixel
    // buffer.
    if (width == 0 || height == 0)
    {
        // An empty picture needs neither block; step over any that are there.
        mSetRowWidthInBytes(gImageRowBytes(width, 32));
        const uint64_t blocks = uint64_t(paletteSize) + codeSize;
        if (blocks > gBytesLeft(*stream) || !stream->mSetPosition(stream->mGetPosition() + blocks))
            return fail();
        return true;
    }
    const uint32_t rowBytes = gDecodedRowBytes(width, height, 32);
    tOts1Thresholds thresholds;
    // A row size of 0, a palette of no colours or a count the index coding refuses fails the load.
    if (rowBytes == 0 || count == 0 || !gOts1Thresholds(count, version, thresholds))
        return fail();
    mSetRowWidthInBytes(rowBytes);

    // Both blocks first: no pixel buffer for a picture the data cannot hold.
    tBlock palette, codes;
    unsigned long paletteLength = 0, codeLength = 0;
    // The palette needs four bytes per colour and the codes at least one byte per pixel. For
    // example, a 10 x 10 picture of 3 colours needs 12 palette bytes and 100 code bytes.
    if (!readBlock(*stream, paletteSize, palette, paletteLength) || paletteLength / 4 < count ||
        !readBlock(*stream, codeSize, codes, codeLength) || codeLength < uint64_t(width) * height)
        return fail();

    std::vector<uint32_t> colors(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const unsigned char* p = palette.get() + 4 * i;
        // With the swap flag the bytes are taken high byte first: 11 22 33 44 gives 0x11223344,
        // not 0x44332211.
        colors[i] = swapped ? uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 |
                                  uint32_t(p[0]) << 24
                            : gGetLE32(p);
    }
    // Every pixel is stored below or the load fails.
    unsigned char* pixels = gNewUnclearedImageBuffer(height, rowBytes, uint64_t(width) * 4);
    if (pixels == nullptr)
        return fail();
    mSetFullImage(pixels);
    mSetDeleteFullImageDataOnExit(true);
    // The format exists for pictures with alpha: the fourth byte is alpha.
    m32BitImageContainsAlphaMask(true);
    const unsigned char* code = codes.get();
    size_t left = codeLength;
    for (uint32_t y = 0; y < height; ++y)
    {
        unsigned char* row = pixels + uint64_t(y) * rowBytes;
        for (uint32_t x = 0; x < width; ++x)
        {
            uint32_t index = 0;
            // The decoder sees only the code bytes still unread; 0 bytes used, or an index past
            // the palette, fails the load.
            const unsigned used = gOts1DecodeIndex(code, left, thresholds, index);
            if (used == 0 || index >= count)
                return fail();
            code += used;
            left -= used;
            gStorePixel32(row + 4 * x, colors[index]);
        }
    }
    return true;
}

unsigned long tOts1Image::mAppendImageToOpenFile(tIOInterface* stream)
{
    // The count and stream are set first, so a write that fails leaves fAmountWritten at 0.
    fAmountWritten = 0;
    fIOInterface = stream;
    if (stream == nullptr || !stream->mIsOpen())
        return 0;
    const uint64_t start = stream->mGetPosition();
    const unsigned long width = mGetWidth(), height = mGetHeight();
    const bool empty = width == 0 || height == 0;
    // A picture with pixels must be made 32-bit first; an empty one is written as the header with
    // two empty blocks.
    if (!empty && !mPrepare32BitPixels())
        return 0;

    std::vector<unsigned char> palette, codes;
    uint64_t colorCount = 0;
    if (!empty)
    {
        // The colours mCountColors returns become the palette in that order, and fHistogram maps
        // each back to its position.
        const std::vector<uint32_t> colors = mCountColors();
        colorCount = colors.size();
        tOts1Thresholds thresholds;
        if (!gOts1Thresholds(colorCount, 2, thresholds))
            return 0;
        palette.resize(4 * colors.size());
        for (size_t i = 0; i < colors.size(); ++i)
        {
            gPutLE32(palette.data() + 4 * i, colors[i]);
            fHistogram[colors[i]] = uint32_t(i);
        }
        codes.reserve(size_t(width) * height);
        const unsigned char* pixels = mGetFullImage();
        const size_t rowBytes = mGetRowWidthInBytes();
        // Neighbouring pixels mostly share their colour: look up changes only.
        uint32_t lastColor = colors[0], lastIndex = 0;
        // The format has no row order of its own: it is read as top-down, so
        // a bottom-up picture is written from its last row in memory.
        const bool topDown = mGetTopDown();
        for (unsigned long i = 0; i < height; ++i)
        {
            // With height 4, a bottom-up picture is written from rows 3, 2, 1, 0.
            const unsigned long y = topDown ? i : height - 1 - i;
            const unsigned char* row = pixels + y * rowBytes;
            for (unsigned long x = 0; x < width; ++x)
            {
                uint32_t color = gLoadPixel32(row + 4 * x);
                // Every fully transparent pixel becomes colour 0, whatever its other bytes.
                if ((color >> 24) == 0)
                    color = 0;
                // The map is consulted only when the colour changes; lastColor starts at the first
                // palette colour, whose index is 0.
                if (color != lastColor)
                {
                    lastColor = color;
                    lastIndex = fHistogram[color];
                }
                unsigned char code[3];
                const unsigned n = gOts1EncodeIndex(lastIndex, thresholds, code);
                codes.insert(codes.end(), code, code + n);
            }
        }
    }
    tBlock packedPalette, packedCodes;
    unsigned long paletteSize = 0, codeSize = 0;
    // Both blocks are compressed before anything is written, so a failed compression leaves the
    // stream untouched.
    if (!compressBlock(palette, packedPalette, paletteSize) ||
        !compressBlock(codes, packedCodes, codeSize))
        return 0;

    // The swap flag is written as 0, matching the little-endian palette gPutLE32 built.
    const bool written = gWriteExactly(*stream, "0TS1JXQ2", kSignatureSize) &&
                         writeVarint(*stream, 0) && writeVarint(*stream, width) &&
                         writeVarint(*stream, height) && writeVarint(*stream, colorCount) &&
                         writeVarint(*stream, paletteSize) && writeVarint(*stream, codeSize) &&
                         gWriteExactly(*stream, packedPalette.get(), paletteSize) &&
                         gWriteExactly(*stream, packedCodes.get(), codeSize);
    if (!written)
        return 0;
    // The result is the byte count from the starting position to the end of the code block.
    return mIncrementAmountWritten(stream->mGetPosition() - start);
}

bool gIsOts1File(tString& path)
{
    // Checks the signature only; gIsValidOts also loads the picture.
    tIOFS file(path);
    unsigned char signature[kSignatureSize];
    return file.mOpenForRead() && gReadExactly(file, signature, kSignatureSize) &&
           versionOf(signature) != 0;
}

bool gIsValidOts(tString& path)
{
    tOts1Image image;
    return gIsOts1File(path) && image.mLoadImage(path);
}
