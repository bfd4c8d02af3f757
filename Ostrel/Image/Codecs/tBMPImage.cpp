/*
 * Reads and writes BMP pictures for tBMPImage. Loading reads the file header and the header-size
 * word, then either a 12-byte core header or an information header of 40 bytes or more. It checks
 * the depth, fills the image's size and depth fields, reads the palette or the 16-bit masks, seeks
 * to the pixel data, and either reads the rows as they are or runs them through decodeRLE for RLE8
 * and RLE4. gRunLengthBMPIsPlausible peeks at the same header fields and puts the stream back, so
 * a run-length file whose coded size cannot fill its pixels can be turned away early. Writing
 * always emits an information header, a palette for depths of 8 or less, 5-6-5 masks for real
 * 16-bit data, and the rows bottom-up; toHostOrder converts pixel bytes on big-endian hosts in
 * both directions.
 */
#include "Image/Codecs/tBMPImage.h"

#include "IOInterface/tIOInterface.h"
#include "Image/Codecs/CodecSupport.h"
#include "Image/ImageBuffers.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace
{

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
// Headers from 52 bytes on hold the red, green and blue masks themselves.
constexpr uint32_t kHeaderWithMasksSize = 52;
constexpr uint32_t kMaskBytes = 12;

enum eCompression : uint32_t
{
    kCompressionNone = 0,
    kCompressionRLE8 = 1,
    kCompressionRLE4 = 2,
    kCompressionBitFields = 3,
};

// Decodes BMP run-length data into a buffer of rows rows of rowBytes bytes, with y counting rows
// in file order. A nonzero byte starts a run: the next byte is repeated (RLE8), or its two nibbles
// alternate (RLE4). A zero byte starts an escape: 0 ends the line, 1 ends the picture, 2 moves by
// the next two bytes, and 3 or more starts a literal of that many pixels. The result is false for
// anything that would write outside the buffer and for a cut-off escape.
template <bool kFourBits>
bool decodeRLE(unsigned char* pixels, unsigned long rowBytes, unsigned long rows,
               const unsigned char* data, unsigned long length)
{
    const uint64_t total = uint64_t(rows) * rowBytes;
    // The buffer is cleared first, because runs, deltas and an early end leave pixels unwritten;
    // those pixels read as index 0.
    std::memset(pixels, 0, total);
    // Pixels per row include the row's padding: a 4-bit row of 6 bytes holds 12 nibble pixels, so
    // runs may reach into the padding but no further.
    const uint64_t rowPixels = kFourBits ? uint64_t(rowBytes) * 2 : rowBytes;
    uint64_t x = 0, y = 0, at = 0;
    // For RLE4, an even column goes to the high nibble and an odd column to the low one, keeping
    // the other nibble of the byte.
    auto put = [&](uint64_t column, unsigned value)
    {
        unsigned char* row = pixels + y * rowBytes;
        if (!kFourBits)
            row[column] = static_cast<unsigned char>(value);
        else if (column % 2 == 0)
            row[column / 2] = static_cast<unsigned char>((row[column / 2] & 0x0F) | value << 4);
        else
            row[column / 2] = static_cast<unsigned char>((row[column / 2] & 0xF0) | value);
    };
    while (at < length && y < rows)
    {
        const unsigned count = data[at++];
        if (count > 0)
        {
            // A count whose value never came: the data is used up.
            if (at >= length)
                return true;
            const unsigned value = data[at++];
            // A run that would pass the row's end fails instead of wrapping into the next row:
            // with rowPixels 10 and x 8, a count of 3 fails.
            if (x + count > rowPixels)
                return false;
            for (unsigned i = 0; i < count; ++i)
                put(x + i, kFourBits ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            x += count;
            continue;
        }
        // A zero byte with no escape code after it is a cut-off escape and fails.
        if (at >= length)
            return false;
        const unsigned code = data[at++];
        if (code == 0)
        {
            // At end of line the next row starts at column 0; after the last row, y reaches rows
            // and the loop stops.
            x = 0;
            ++y;
        }
        else if (code == 1)
            return true;
        else if (code == 2)
        {
            if (length - at < 2)
                return false;
            // A delta moves right and down. y may land exactly on rows only at column 0, which
            // ends the loop like a final end of line.
            x += data[at];
            y += data[at + 1];
            at += 2;
            if (x > rowPixels || y > rows || (y == rows && x > 0))
                return false;
        }
        else
        {
            // A 4-bit literal of 5 pixels takes 3 bytes; an 8-bit literal of 3 pixels takes 3
            // bytes.
            const uint64_t bytes = kFourBits ? (code + 1) / 2 : code;
            if (length - at < bytes || x + code > rowPixels)
                return false;
            for (unsigned i = 0; i < code; ++i)
            {
                const unsigned byte = data[at + (kFourBits ? i / 2 : i)];
                put(x + i, kFourBits ? (i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte);
            }
            x += code;
            // Literals are padded to an even number of bytes.
            at = std::min<uint64_t>(length, at + bytes + (bytes & 1));
        }
    }
    // The loop ends when every row has been visited or the data is used up; rows it never reached
    // stay zero.
    return true;
}

// 16-bit bit fields: 5-6-5 for either order of the masks (the engine once wrote
// blue first), otherwise 5-5-5.
uint32_t realDepthOf16BitMasks(const unsigned char* masks)
{
    // The masks are three little-endian words in red, green, blue order. Only green 0x07E0 with
    // 0xF800 and 0x001F in the red and blue places, in either order, counts as 16 bits; any other
    // set, 5-5-5 or not, gives 15.
    const uint32_t first = gGetLE32(masks), second = gGetLE32(masks + 4),
                   third = gGetLE32(masks + 8);
    if (second == 0x07E0 &&
        ((first == 0xF800 && third == 0x001F) || (first == 0x001F && third == 0xF800)))
        return 16;
    return 15;
}

// Memory holds little-endian words; a big-endian host turns them round (and
// 24-bit pixels' red and blue) on the way in and out.
void toHostOrder(unsigned char* row, uint32_t width, uint32_t depth)
{
    // On a little-endian host the data is already in memory order, so nothing changes. Each swap
    // is its own inverse, so the same call serves both reading and writing.
    if constexpr (std::endian::native == std::endian::big)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            if (depth == 16)
                std::swap(row[2 * x], row[2 * x + 1]);
            else if (depth == 24)
                std::swap(row[3 * x], row[3 * x + 2]);
            else if (depth == 32)
            {
                std::swap(row[4 * x], row[4 * x + 3]);
                std::swap(row[4 * x + 1], row[4 * x + 2]);
            }
        }
    }
    else
    {
        (void)row;
        (void)width;
        (void)depth;
    }
}

// Moves forward to the pixel data, offset bytes after the file's start; a
// bad offset that points backwards leaves the position where it is.
bool skipTo(tIOInterface& stream, uint64_t start, uint64_t offset)
{
    const uint64_t here = stream.mGetPosition();
    // The offset counts from start, the stream position where the BMP began, not from the
    // beginning of the stream.
    if (start + offset <= here)
        return true;
    return stream.mSetPosition(start + offset);
}

} // namespace

bool gDecodeRLE8(unsigned char* pixels, unsigned long rowBytes, unsigned long rows,
                 const unsigned char* data, unsigned long length)
{
    return decodeRLE<false>(pixels, rowBytes, rows, data, length);
}

bool gDecodeRLE4(unsigned char* pixels, unsigned long rowBytes, unsigned long rows,
                 const unsigned char* data, unsigned long length)
{
    return decodeRLE<true>(pixels, rowBytes, rows, data, length);
}

// Accepts a width only up to (65536 + kMaxRunLengthPixelsPerByte × codedBytes) / height. This
// bounds width × height by the pixels the coded bytes could yield plus a fixed allowance, without
// multiplying width by height. A height of 0 counts as 1.
bool gRunLengthSizeIsPlausible(uint64_t width, uint64_t height, uint64_t codedBytes)
{
    constexpr uint64_t kAnySmallPicture = 65536;
    return width <= (kAnySmallPicture + kMaxRunLengthPixelsPerByte * codedBytes) / std::max<uint64_t>(height, 1);
}

bool gRunLengthBMPIsPlausible(tIOInterface& stream)
{
    // Peeks at the 54 bytes of the file and information headers, and puts the stream back at start
    // whether or not the read worked.
    const uint64_t start = stream.mGetPosition();
    unsigned char header[kFileHeaderSize + kInfoHeaderSize];
    const bool read = gReadExactly(stream, header, sizeof header);
    stream.mSetPosition(start);
    // Unreadable headers, headers under 40 bytes, and files that are neither RLE8 nor RLE4 all
    // pass here; only run-length files are judged.
    if (!read || gGetLE32(header + 14) < kInfoHeaderSize)
        return true;
    const uint32_t compression = gGetLE32(header + 30);
    if (compression != kCompressionRLE8 && compression != kCompressionRLE4)
        return true;
    // A negative height marks a top-down picture and its magnitude is used; the negation goes
    // through 64 bits so that INT32_MIN does not overflow.
    const int32_t height = int32_t(gGetLE32(header + 22));
    const uint64_t size = stream.mGetSize(), offset = start + gGetLE32(header + 10);
    // The coded size is the stated image size, capped by what the stream holds after the data
    // offset: a stated 1,000,000 with 500 bytes left counts as 500.
    const uint64_t coded = std::min<uint64_t>(gGetLE32(header + 34), offset < size ? size - offset : 0);
    return gRunLengthSizeIsPlausible(gGetLE32(header + 18),
                                     height < 0 ? uint64_t(-int64_t(height)) : uint64_t(height), coded);
}

tBMPImage::~tBMPImage() = default;

bool tBMPImage::mLoadImageFromOpenFile(tIOInterface* stream)
{
    // The image is reset first, so a failed load keeps no fields of an earlier picture.
    mReset();
    if (stream == nullptr || !stream->mIsOpen())
        return false;
    // Offsets in the file count from this position, so a BMP inside a larger stream also loads.
    const uint64_t start = stream->mGetPosition();
    // Reads the 14-byte file header plus the 4-byte size of the next header, which selects the
    // core or the information layout.
    unsigned char header[kFileHeaderSize + 4];
    if (!gReadExactly(*stream, header, sizeof header))
        return false;
    const uint32_t dataOffset = gGetLE32(header + 10);
    const uint32_t headerSize = gGetLE32(header + 14);

    // Every failure from here on resets the image, dropping the fields and buffers set so far.
    auto fail = [this]
    {
        mReset();
        return false;
    };
    uint64_t width = 0, height = 0;
    uint32_t bitsPerPixel = 0;
    bool topDown = false;
    uint32_t compression = kCompressionNone;
    uint32_t imageSize = 0;
    uint32_t colorsUsed = 0;
    const bool core = headerSize == kCoreHeaderSize;
    // A core header has an unsigned 16-bit width and height, a planes word that is skipped, and
    // the depth. It has no compression field and is always bottom-up.
    if (core)
    {
        unsigned char fields[8];
        if (!gReadExactly(*stream, fields, sizeof fields))
            return fail();
        width = gGetLE16(fields);
        height = gGetLE16(fields + 2);
        bitsPerPixel = gGetLE16(fields + 6);
    }
    else
    {
        // Headers between the core and the information header are no format
        // this reader knows.
        if (headerSize < kInfoHeaderSize)
            return fail();
        unsigned char fields[kInfoHeaderSize - 4];
        if (!gReadExactly(*stream, fields, sizeof fields))
            return fail();
        const int32_t signedWidth = int32_t(gGetLE32(fields));
        const int32_t signedHeight = int32_t(gGetLE32(fields + 4));
        // Negative widths fail, and INT32_MIN fails because its negation does not fit in 32 bits.
        if (signedWidth < 0 || signedHeight == INT32_MIN)
            return fail();
        width = uint32_t(signedWidth);
        topDown = signedHeight < 0;
        height = uint32_t(topDown ? -signedHeight : signedHeight);
        bitsPerPixel = gGetLE16(fields + 10);
        compression = gGetLE32(fields + 12);
        imageSize = gGetLE32(fields + 16);
        colorsUsed = gGetLE32(fields + 28);
        // Only none, RLE8, RLE4 and bit fields are accepted; higher codes fail.
        if (compression > kCompressionBitFields)
            return fail();
    }
    switch (bitsPerPixel)
    {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return fail();
    }
    const uint32_t rowBytes = gDecodedRowBytes(width, height, bitsPerPixel);
    // A zero row width fails the load before any size or depth field is set.
    if (rowBytes == 0)
        return fail();
    mSetWidth(width);
    mSetHeight(height);
    mSetBitDepth(bitsPerPixel);
    // 16-bit pixels start as 15 real bits, which is what 16-bit data means without masks; masks
    // read below can raise this to 16.
    mSetBitDepthOfRealDataOnly(bitsPerPixel == 16 ? 15 : bitsPerPixel);
    mSetRowWidthInBytes(rowBytes);
    mSetTopDown(topDown);

    // The palette: 3-byte entries after a core header, 4-byte ones otherwise;
    // entries past what the depth can address are skipped with the rest.
    const uint32_t addressable = bitsPerPixel <= 8 ? 1u << bitsPerPixel : 0;
    // A core header or a colour count of 0 means the full palette, and a larger count is clipped.
    // So 8 bits with 300 colours gives 256 entries, 4 bits with 0 gives 16, and 16 bits or more
    // give none.
    const uint32_t stated = core || colorsUsed == 0 ? addressable : colorsUsed;
    const uint32_t entries = std::min(stated, addressable);
    if (!core && headerSize > kInfoHeaderSize)
    {
        // The rest of a longer header is skipped; from 52 bytes on it starts
        // with the masks.
        const uint64_t rest = headerSize - kInfoHeaderSize;
        // A header longer than the rest of the stream fails here instead of at the seek.
        if (rest > gBytesLeft(*stream))
            return fail();
        const uint64_t restStart = stream->mGetPosition();
        unsigned char masks[kMaskBytes];
        // Masks are read only for 16-bit bit fields without a palette; the position is then set to
        // the header's end either way.
        if (entries == 0 && compression == kCompressionBitFields && bitsPerPixel == 16 &&
            headerSize >= kHeaderWithMasksSize)
        {
            if (!gReadExactly(*stream, masks, sizeof masks))
                return fail();
            mSetBitDepthOfRealDataOnly(realDepthOf16BitMasks(masks));
        }
        if (!stream->mSetPosition(restStart + rest))
            return fail();
    }
    if (entries > 0)
    {
        const uint32_t entryBytes = core ? 3 : 4;
        // Core entries are 3 bytes and information entries are 4. Both end up as 4-byte entries,
        // with the zero-filled fourth byte completing the core ones.
        std::vector<unsigned char> file(size_t(entries) * entryBytes);
        if (!gReadExactly(*stream, file.data(), file.size()))
            return fail();
        unsigned char* palette = new (std::nothrow) unsigned char[size_t(entries) * 4]();
        if (palette == nullptr)
            return fail();
        for (uint32_t i = 0; i < entries; ++i)
            std::memcpy(palette + 4 * i, file.data() + i * entryBytes, entryBytes);
        // The image is set to delete the palette, so the palette belongs to the image from here
        // on.
        mSetColorData(palette, entries);
        mSetDeleteColorDataDataOnExit(true);
    }
    else if (!core && compression == kCompressionBitFields && headerSize < kHeaderWithMasksSize)
    {
        // With a header of 40 to 51 bytes, the masks follow it. They are read past for any depth,
        // but only 16 bits looks at them.
        unsigned char masks[kMaskBytes];
        if (!gReadExactly(*stream, masks, sizeof masks))
            return fail();
        if (bitsPerPixel == 16)
            mSetBitDepthOfRealDataOnly(realDepthOf16BitMasks(masks));
    }
    if (!skipTo(*stream, start, dataOffset))
        return fail();

    // For uncompressed and bit-field data, the whole pixel area must be in the stream before
    // anything is allocated, so a header cannot demand more memory than the file could fill.
    const uint64_t pixelBytes = uint64_t(height) * rowBytes;
    const bool runLength = compression == kCompressionRLE8 || compression == kCompressionRLE4;
    if (runLength)
    {
        // RLE8 needs 8-bit pixels and RLE4 needs 4-bit pixels. A zero or over-long coded size, or
        // an implausible width, fails before the buffer is allocated.
        const uint32_t needed = compression == kCompressionRLE8 ? 8 : 4;
        if (imageSize == 0 || bitsPerPixel != needed || imageSize > gBytesLeft(*stream) ||
            !gRunLengthSizeIsPlausible(width, height, imageSize))
            return fail();
    }
    else if (pixelBytes > gBytesLeft(*stream))
        return fail();

    // Every byte comes from the file, or from the run-length decoder, which
    // clears what the runs leave out; a short read fails the load.
    unsigned char* pixels = gNewUnclearedImageBuffer(height, rowBytes, rowBytes);
    if (pixels == nullptr)
        return fail();
    // The buffer goes to the image at once, with deletion on exit, so every later failure leaves
    // it with the image that fail resets.
    mSetFullImage(pixels);
    mSetDeleteFullImageDataOnExit(true);
    if (runLength)
    {
        // The coded bytes are read whole and decoded in one pass; a decoding error fails the whole
        // load.
        std::unique_ptr<unsigned char[]> coded(new (std::nothrow) unsigned char[imageSize]);
        if (!coded || !gReadExactly(*stream, coded.get(), imageSize))
            return fail();
        const bool decoded = compression == kCompressionRLE8
                                 ? gDecodeRLE8(pixels, rowBytes, height, coded.get(), imageSize)
                                 : gDecodeRLE4(pixels, rowBytes, height, coded.get(), imageSize);
        if (!decoded)
            return fail();
    }
    else
    {
        // Rows are read in file order in a single read; the top-down flag set earlier says which
        // way they run.
        if (!gReadExactly(*stream, pixels, pixelBytes))
            return fail();
        // Only the width's pixels are converted; padding bytes stay as read.
        for (uint64_t y = 0; y < height; ++y)
            toHostOrder(pixels + y * rowBytes, uint32_t(width), bitsPerPixel);
    }
    return true;
}

// Writes one BMP to the stream and returns the bytes written. The result is 0 when nothing could
// be started, and a partial count when a write comes up short.
unsigned long tBMPImage::mAppendImageToOpenFile(tIOInterface* stream)
{
    unsigned char* pixels = mGetFullImage();
    // Writing needs an open stream, at least one row, pixels, and colour data whenever a colour
    // count is set.
    if (stream == nullptr || !stream->mIsOpen() || mGetHeight() == 0 || pixels == nullptr ||
        (mGetNumColors() != 0 && mGetColorData() == nullptr))
        return 0;
    const uint32_t depth = uint32_t(mGetBitDepth());
    const uint32_t width = uint32_t(mGetWidth()), height = uint32_t(mGetHeight());
    const uint32_t fileRowBytes = gImageRowBytes(width, depth);
    const uint64_t imageBytes = uint64_t(height) * fileRowBytes;
    // The file row must be nonzero and fit in the memory row it is copied from, and the pixel area
    // must fit the header's 32-bit size fields.
    if (fileRowBytes == 0 || fileRowBytes > mGetRowWidthInBytes() || imageBytes > UINT32_MAX)
        return 0;

    // Images of 8 bits or fewer always get a palette: their own, or the grey
    // levels that their pixels mean without one.
    const uint32_t addressable = depth <= 8 ? 1u << depth : 0;
    std::unique_ptr<unsigned char[]> grey;
    const unsigned char* palette = mGetColorData();
    uint32_t entries = std::min<uint32_t>(uint32_t(mGetNumColors()), addressable);
    // A missing palette at 8 bits or less is replaced by a full grey ramp, for example 256 entries
    // for 8 bits; otherwise entries is clipped to what the depth can address.
    if (addressable > 0 && (palette == nullptr || entries == 0))
    {
        grey.reset(mCreateGrayScalePalette(depth));
        palette = grey.get();
        entries = addressable;
    }
    // Only real 16-bit data is written as bit fields with 5-6-5 masks; 15-bit data goes out as
    // plain 16-bit, which readers take as 5-5-5.
    const bool bitFields = mGetBitDepthOfRealDataOnly() == 16;
    const uint32_t paletteBytes = entries * 4;
    // Pixel data follows the headers, the palette and the masks: 54 + 1024 = 1078 for 8 bits with
    // 256 colours, 54 + 12 = 66 for 5-6-5, and 54 for 24 bits.
    const uint32_t dataOffset =
        kFileHeaderSize + kInfoHeaderSize + paletteBytes + (bitFields ? kMaskBytes : 0);

    unsigned char header[kFileHeaderSize + kInfoHeaderSize + kMaskBytes] = {};
    header[0] = 'B';
    header[1] = 'M';
    gPutLE32(header + 2, uint32_t(dataOffset + imageBytes));
    gPutLE32(header + 10, dataOffset);
    unsigned char* info = header + kFileHeaderSize;
    gPutLE32(info, kInfoHeaderSize);
    gPutLE32(info + 4, width);
    // The height is always positive, because files are written bottom-up whatever the order in
    // memory.
    gPutLE32(info + 8, height);
    gPutLE16(info + 12, 1);
    gPutLE16(info + 14, depth);
    gPutLE32(info + 16, bitFields ? kCompressionBitFields : kCompressionNone);
    gPutLE32(info + 20, uint32_t(imageBytes));
    // The colour count is the number of palette entries actually written.
    gPutLE32(info + 32, entries);
    if (bitFields)
    {
        // Red, green, blue, as every reader expects them.
        gPutLE32(info + 40, 0xF800);
        gPutLE32(info + 44, 0x07E0);
        gPutLE32(info + 48, 0x001F);
    }
    unsigned long written = 0;
    // put adds what each write returns to written and reports whether the whole count went out, so
    // every early return reports the bytes already in the file.
    auto put = [&](const void* data, uint64_t count)
    {
        const uint64_t n = stream->mWrite(data, count);
        written += n;
        return n == count;
    };
    if (!put(header, kFileHeaderSize + kInfoHeaderSize + (bitFields ? kMaskBytes : 0)) ||
        (paletteBytes > 0 && !put(palette, paletteBytes)))
        return written;

    // The file starts with the bottom row of the picture.
    const uint64_t rowWidth = mGetRowWidthInBytes();
    const bool topDown = mGetTopDown();
    std::vector<unsigned char> swapped;
    for (uint32_t i = 0; i < height; ++i)
    {
        // Top-down memory is written starting from its last row: for height 3, rows 2, 1, 0.
        // Bottom-up memory goes out in order.
        const uint32_t y = topDown ? height - 1 - i : i;
        const unsigned char* row = pixels + y * rowWidth;
        // Big-endian hosts convert a copy of each row, so the image's own pixels stay as they are.
        if constexpr (std::endian::native == std::endian::big)
        {
            swapped.assign(row, row + fileRowBytes);
            toHostOrder(swapped.data(), width, depth);
            row = swapped.data();
        }
        // Only fileRowBytes of each memory row is written, and a short write stops the remaining
        // rows.
        if (!put(row, fileRowBytes))
            break;
    }
    return written;
}
