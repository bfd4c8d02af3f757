/*
 * Run-length codes image rows whose pixels are 1 to 4 bytes long. A header byte below 128 repeats
 * the one pixel after it that many times, and a header of 128 + n is followed by n literal pixels,
 * with n at most 127. codeRow splits a row into runs and literals and feeds them to a sink, so one
 * pass either counts the coded size or writes the bytes. A whole image becomes one block: 32-bit
 * header words, a table of rows + 1 offsets from the block start, then the coded rows. Decoding
 * checks header and table before it allocates, then decodes every row or a clamped range of rows.
 */
#include "Image/Codecs/RunLengthImages.h"

#include "Image/ImageBuffers.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace
{

// Longest run or literal one packet holds; longer groups split, so a literal of 300 pixels becomes
// packets of 127, 127 and 46.
constexpr unsigned kMaxPacket = 127;
// Added to a literal's count in its header; run headers stay below it, so the top bit alone tells
// the two kinds apart.
constexpr unsigned kLiteralFlag = 128;

// Field positions of the block header, in 32-bit words.
enum eHeaderField
{
    // Word 0 holds the header size in bytes, which readShape requires to equal
    // kRLEContainerHeaderSize.
    kFieldHeaderSize,
    kFieldVersion,
    kFieldDepth,
    kFieldWidth,
    kFieldRows,
    kFieldRowBytes,
};

// Copied through memcpy so the word need not be aligned; values keep native byte order.
uint32_t readWord(const unsigned char* block, uint64_t index)
{
    uint32_t v;
    std::memcpy(&v, block + index * 4, 4);
    return v;
}

void writeWord(unsigned char* block, uint64_t index, uint32_t v)
{
    std::memcpy(block + index * 4, &v, 4);
}

// Byte offset of the table entry for row; the entry for rows, one past the last, holds where the
// coded data ends, so row y spans entries y and y + 1.
uint64_t tableOffset(uint64_t row)
{
    return kRLEContainerHeaderSize + 4 * row;
}

// Splits one row into runs and literals: a pixel equal to the one before it
// grows a run (ending a literal), a different one grows a literal (a run of one
// pixel turns into a literal of two).
template <unsigned B, class Sink>
void codeRow(const unsigned char* row, unsigned long count, Sink& sink)
{
    // An empty row emits nothing and so codes to zero bytes.
    if (count == 0)
        return;
    auto same = [row](unsigned long a, unsigned long b)
    { return std::memcmp(row + a * B, row + b * B, B) == 0; };
    // start is the first pixel of the pending group, length its pixel count and literal its kind;
    // a group begins as a run of one.
    unsigned long start = 0;
    unsigned long length = 1;
    bool literal = false;
    for (unsigned long i = 1; i < count; ++i)
    {
        if (same(i, i - 1))
        {
            if (literal)
            {
                // The literal's last pixel matches the current one, so it leaves the literal and
                // opens a run of two: A B B emits a literal of A, then a run of two B.
                sink.literal(row + start * B, length - 1);
                start = i - 1;
                length = 2;
                literal = false;
            }
            else
                ++length;
        }
        else if (literal)
            ++length;
        else if (length >= 2)
        {
            sink.run(row + start * B, length);
            start = i;
            length = 1;
        }
        else
        {
            literal = true;
            length = 2;
        }
    }
    // The pending group is always flushed; a row of one pixel ends as a run of length 1.
    if (literal)
        sink.literal(row + start * B, length);
    else
        sink.run(row + start * B, length);
}

template <unsigned B>
struct tSizeSink
{
    unsigned long fBytes = 0;
    void run(const unsigned char*, unsigned long length)
    {
        // A run of length L takes ceil(L / 127) packets of one header plus one pixel; 300 pixels
        // at B = 3 take 3 packets, 12 bytes.
        fBytes += ((length - 1) / kMaxPacket + 1) * (1 + B);
    }
    void literal(const unsigned char*, unsigned long count)
    {
        // One header per started 127 pixels plus every pixel verbatim; 130 pixels at B = 1 cost 2
        // + 130 = 132 bytes.
        fBytes += (count + kMaxPacket - 1) / kMaxPacket + count * B;
    }
};

template <unsigned B>
struct tWriteSink
{
    // Must have room for the size calculateRow reports for the same row; writes here are not
    // bounded.
    unsigned char* fOut;
    unsigned long fBytes = 0;
    void packet(unsigned header, const unsigned char* pixels, unsigned long pixelBytes)
    {
        fOut[fBytes++] = static_cast<unsigned char>(header);
        std::memcpy(fOut + fBytes, pixels, pixelBytes);
        fBytes += pixelBytes;
    }
    void run(const unsigned char* pixel, unsigned long length)
    {
        // Full packets of 127 first, then the remainder as 1 to 127, which matches the packet
        // count tSizeSink gives.
        for (unsigned long full = (length - 1) / kMaxPacket; full > 0; --full)
            packet(kMaxPacket, pixel, B);
        packet(unsigned((length - 1) % kMaxPacket + 1), pixel, B);
    }
    void literal(const unsigned char* pixels, unsigned long count)
    {
        while (count > 0)
        {
            const unsigned long n = std::min<unsigned long>(count, kMaxPacket);
            packet(unsigned(kLiteralFlag + n), pixels, n * B);
            pixels += n * B;
            count -= n;
        }
    }
};

// calculateRow and compressRow drive the same codeRow, so the counted size equals the bytes
// compressRow writes.
template <unsigned B>
unsigned long calculateRow(const unsigned char* row, unsigned long count)
{
    tSizeSink<B> sink;
    codeRow<B>(row, count, sink);
    return sink.fBytes;
}

template <unsigned B>
unsigned long compressRow(unsigned char* out, const unsigned char* row, unsigned long count)
{
    tWriteSink<B> sink{out};
    codeRow<B>(row, count, sink);
    return sink.fBytes;
}

template <unsigned B>
unsigned long uncompressRow(unsigned char* out, const unsigned char* coded, unsigned long codedSize,
                            unsigned long maxPixels)
{
    unsigned long produced = 0;
    unsigned long at = 0;
    // out must hold maxPixels * B bytes; decoding stops at a packet cut short by codedSize or one
    // that would pass maxPixels, so the result can fall short of a full row.
    while (at < codedSize)
    {
        const unsigned header = coded[at++];
        if (header < kLiteralFlag)
        {
            // A run needs its one pixel present; a header of 0 consumes a pixel and adds none.
            if (codedSize - at < B || maxPixels - produced < header)
                break;
            for (unsigned i = 0; i < header; ++i)
                std::memcpy(out + (produced + i) * B, coded + at, B);
            at += B;
            produced += header;
        }
        else
        {
            const unsigned long n = header - kLiteralFlag;
            // Counts whole pixels left, so a trailing partial pixel counts as absent.
            if ((codedSize - at) / B < n || maxPixels - produced < n)
                break;
            std::memcpy(out + produced * B, coded + at, n * B);
            at += n * B;
            produced += n;
        }
    }
    // Bytes, not pixels: a complete 8-bit row of width 100 returns 100, a 32-bit one 400.
    return produced * B;
}

template <unsigned B>
unsigned long calculateImage(const unsigned char* pixels, unsigned long width, unsigned long height,
                             unsigned long rowBytes)
{
    // Coded rows only; compressImage adds header and table. Rows are read at rowBytes stride, so
    // padding past width * B is never coded.
    unsigned long total = 0;
    for (unsigned long y = 0; y < height; ++y)
        total += calculateRow<B>(pixels + y * rowBytes, width);
    return total;
}

template <unsigned B>
unsigned char* compressImage(const unsigned char* pixels, unsigned long width, unsigned long height,
                             unsigned long rowBytes, uint32_t depth)
{
    constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
    // Every stored field and offset is a 32-bit word, so larger sizes are refused here and the
    // full block size is checked against the same limit below.
    if (width > kMax || height >= kMax / 4 || rowBytes > kMax)
        return nullptr;
    // Coded rows begin after the header and height + 1 table entries; for 10 rows, that is the
    // header size plus 44 bytes.
    const uint64_t rowsStart = tableOffset(uint64_t(height) + 1);
    const uint64_t total = rowsStart + calculateImage<B>(pixels, width, height, rowBytes);
    if (total > kMax)
        return nullptr;
    // nothrow turns an allocation failure into a null return; the block comes from new[], so the
    // caller frees it with delete[].
    unsigned char* block = new (std::nothrow) unsigned char[total];
    if (block == nullptr)
        return nullptr;
    writeWord(block, kFieldHeaderSize, kRLEContainerHeaderSize);
    writeWord(block, kFieldVersion, kRLEContainerVersion);
    writeWord(block, kFieldDepth, depth);
    writeWord(block, kFieldWidth, uint32_t(width));
    writeWord(block, kFieldRows, uint32_t(height));
    writeWord(block, kFieldRowBytes, uint32_t(rowBytes));
    uint64_t at = rowsStart;
    for (unsigned long y = 0; y < height; ++y)
    {
        writeWord(block, tableOffset(y) / 4, uint32_t(at));
        at += compressRow<B>(block + at, pixels + y * rowBytes, width);
    }
    // The extra entry records where the last row ends, letting the decoder size each row as the
    // difference of two neighbouring entries.
    writeWord(block, tableOffset(height) / 4, uint32_t(at));
    return block;
}

// The header of a block made for this depth, checked for being whole and
// self-consistent: a table that only grows and row widths that hold a row.
struct tBlockShape
{
    uint32_t fWidth = 0;
    uint32_t fRows = 0;
    uint32_t fRowBytes = 0;
};

template <unsigned B>
bool readShape(const unsigned char* block, uint32_t depth, tBlockShape& shape)
{
    // Size field, version and depth must all match; 15- and 16-bit blocks share B = 2, so only the
    // depth keeps one from decoding as the other.
    if (block == nullptr || readWord(block, kFieldHeaderSize) != kRLEContainerHeaderSize ||
        readWord(block, kFieldVersion) != kRLEContainerVersion ||
        readWord(block, kFieldDepth) != depth)
        return false;
    shape.fWidth = readWord(block, kFieldWidth);
    shape.fRows = readWord(block, kFieldRows);
    shape.fRowBytes = readWord(block, kFieldRowBytes);
    // A zero width or a stride shorter than one row of pixels is refused, since decoded rows are
    // laid out at that stride.
    if (shape.fWidth == 0 || uint64_t(shape.fWidth) * B > shape.fRowBytes)
        return false;
    // The first offset may not point inside header or table, and offsets may not decrease, which
    // keeps end - begin in uncompressRows from wrapping.
    uint64_t previous = tableOffset(uint64_t(shape.fRows) + 1);
    if (previous > std::numeric_limits<uint32_t>::max())
        return false;
    for (uint64_t row = 0; row <= shape.fRows; ++row)
    {
        const uint32_t offset = readWord(block, tableOffset(row) / 4);
        if (offset < previous)
            return false;
        previous = offset;
    }
    return true;
}

template <unsigned B>
unsigned char* uncompressRows(const unsigned char* block, uint32_t depth, long& firstRow,
                              long& rowCount)
{
    tBlockShape shape;
    if (!readShape<B>(block, depth, shape))
        return nullptr;
    // The range is clamped into the block and written back, so the caller learns what was decoded:
    // with 10 rows, first 8 and count 5 become 8 and 2; a negative first becomes 0.
    firstRow = std::clamp<long>(firstRow, 0, shape.fRows);
    rowCount = std::clamp<long>(rowCount, 0, long(shape.fRows) - firstRow);
    // An empty range, or one beyond the image pixel limit, yields null before anything is
    // allocated.
    if (rowCount == 0 || !gImagePixelsFit(shape.fWidth, uint64_t(rowCount)))
        return nullptr;
    // A row that does not come out whole fails the decoding.
    const uint64_t pixelBytes = uint64_t(shape.fWidth) * B;
    unsigned char* pixels =
        gNewUnclearedImageBuffer(uint64_t(rowCount), shape.fRowBytes, pixelBytes);
    if (pixels == nullptr)
        return nullptr;
    // Decoded row i lands at i * fRowBytes; bytes between width * B and the stride are not written
    // here.
    for (long i = 0; i < rowCount; ++i)
    {
        const uint64_t row = uint64_t(firstRow + i);
        const uint32_t begin = readWord(block, tableOffset(row) / 4);
        const uint32_t end = readWord(block, tableOffset(row + 1) / 4);
        const unsigned long produced = uncompressRow<B>(pixels + uint64_t(i) * shape.fRowBytes,
                                                        block + begin, end - begin, shape.fWidth);
        if (produced != pixelBytes)
        {
            // Freed with delete[], so nothing partial is returned.
            delete[] pixels;
            return nullptr;
        }
    }
    return pixels;
}

template <unsigned B>
unsigned char* uncompressImage(const unsigned char* block, uint32_t depth)
{
    long first = 0;
    // Starts at LONG_MAX so the clamp reduces it to every row of the block.
    long count = std::numeric_limits<long>::max();
    return uncompressRows<B>(block, depth, first, count);
}

} // namespace

// Row wrappers fix B at 1 to 4 bytes per pixel; pixelCount is in pixels, not bytes.
unsigned long gCalculate8BitRLECompressOnARow(const unsigned char* row, unsigned long pixelCount)
{
    return calculateRow<1>(row, pixelCount);
}
unsigned long gCalculate16BitRLECompressOnARow(const unsigned char* row, unsigned long pixelCount)
{
    return calculateRow<2>(row, pixelCount);
}
unsigned long gCalculate24BitRLECompressOnARow(const unsigned char* row, unsigned long pixelCount)
{
    return calculateRow<3>(row, pixelCount);
}
unsigned long gCalculate32BitRLECompressOnARow(const unsigned char* row, unsigned long pixelCount)
{
    return calculateRow<4>(row, pixelCount);
}

unsigned long gDo8BitRLECompressOnARow(unsigned char* out, const unsigned char* row,
                                       unsigned long pixelCount)
{
    return compressRow<1>(out, row, pixelCount);
}
unsigned long gDo16BitRLECompressOnARow(unsigned char* out, const unsigned char* row,
                                        unsigned long pixelCount)
{
    return compressRow<2>(out, row, pixelCount);
}
unsigned long gDo24BitRLECompressOnARow(unsigned char* out, const unsigned char* row,
                                        unsigned long pixelCount)
{
    return compressRow<3>(out, row, pixelCount);
}
unsigned long gDo32BitRLECompressOnARow(unsigned char* out, const unsigned char* row,
                                        unsigned long pixelCount)
{
    return compressRow<4>(out, row, pixelCount);
}

unsigned long gDo8BitRLEUncompressOnARow(unsigned char* out, const unsigned char* coded,
                                         unsigned long codedSize, unsigned long maxPixels)
{
    return uncompressRow<1>(out, coded, codedSize, maxPixels);
}
unsigned long gDo16BitRLEUncompressOnARow(unsigned char* out, const unsigned char* coded,
                                          unsigned long codedSize, unsigned long maxPixels)
{
    return uncompressRow<2>(out, coded, codedSize, maxPixels);
}
unsigned long gDo24BitRLEUncompressOnARow(unsigned char* out, const unsigned char* coded,
                                          unsigned long codedSize, unsigned long maxPixels)
{
    return uncompressRow<3>(out, coded, codedSize, maxPixels);
}
unsigned long gDo32BitRLEUncompressOnARow(unsigned char* out, const unsigned char* coded,
                                          unsigned long codedSize, unsigned long maxPixels)
{
    return uncompressRow<4>(out, coded, codedSize, maxPixels);
}

unsigned long gCalculate8BitRLECompressSize(const unsigned char* pixels, unsigned long width,
                                            unsigned long height, unsigned long rowBytes)
{
    return calculateImage<1>(pixels, width, height, rowBytes);
}
unsigned long gCalculate15BitRLECompressSize(const unsigned char* pixels, unsigned long width,
                                             unsigned long height, unsigned long rowBytes)
{
    return calculateImage<2>(pixels, width, height, rowBytes);
}
unsigned long gCalculate16BitRLECompressSize(const unsigned char* pixels, unsigned long width,
                                             unsigned long height, unsigned long rowBytes)
{
    return calculateImage<2>(pixels, width, height, rowBytes);
}
unsigned long gCalculate24BitRLECompressSize(const unsigned char* pixels, unsigned long width,
                                             unsigned long height, unsigned long rowBytes)
{
    return calculateImage<3>(pixels, width, height, rowBytes);
}
unsigned long gCalculate32BitRLECompressSize(const unsigned char* pixels, unsigned long width,
                                             unsigned long height, unsigned long rowBytes)
{
    return calculateImage<4>(pixels, width, height, rowBytes);
}

unsigned char* gDo8BitRLECompress(const unsigned char* pixels, unsigned long width,
                                  unsigned long height, unsigned long rowBytes)
{
    return compressImage<1>(pixels, width, height, rowBytes, 8);
}
// Same coding as the 16-bit block; only the depth word, 15, differs.
unsigned char* gDo15BitRLECompress(const unsigned char* pixels, unsigned long width,
                                   unsigned long height, unsigned long rowBytes)
{
    return compressImage<2>(pixels, width, height, rowBytes, 15);
}
unsigned char* gDo16BitRLECompress(const unsigned char* pixels, unsigned long width,
                                   unsigned long height, unsigned long rowBytes)
{
    return compressImage<2>(pixels, width, height, rowBytes, 16);
}
unsigned char* gDo24BitRLECompress(const unsigned char* pixels, unsigned long width,
                                   unsigned long height, unsigned long rowBytes)
{
    return compressImage<3>(pixels, width, height, rowBytes, 24);
}
unsigned char* gDo32BitRLECompress(const unsigned char* pixels, unsigned long width,
                                   unsigned long height, unsigned long rowBytes)
{
    return compressImage<4>(pixels, width, height, rowBytes, 32);
}

// Each decoder passes the depth its encoder wrote, so a block decodes only through its matching
// function.
unsigned char* gDo8BitRLEUncompress(const unsigned char* block)
{
    return uncompressImage<1>(block, 8);
}
unsigned char* gDo8BitRLEUncompress(const unsigned char* block, long& firstRow, long& rowCount)
{
    return uncompressRows<1>(block, 8, firstRow, rowCount);
}
unsigned char* gDo15BitRLEUncompress(const unsigned char* block)
{
    return uncompressImage<2>(block, 15);
}
unsigned char* gDo15BitRLEUncompress(const unsigned char* block, long& firstRow, long& rowCount)
{
    return uncompressRows<2>(block, 15, firstRow, rowCount);
}
unsigned char* gDo16BitRLEUncompress(const unsigned char* block)
{
    return uncompressImage<2>(block, 16);
}
unsigned char* gDo16BitRLEUncompress(const unsigned char* block, long& firstRow, long& rowCount)
{
    return uncompressRows<2>(block, 16, firstRow, rowCount);
}
unsigned char* gDo24BitRLEUncompress(const unsigned char* block)
{
    return uncompressImage<3>(block, 24);
}
unsigned char* gDo24BitRLEUncompress(const unsigned char* block, long& firstRow, long& rowCount)
{
    return uncompressRows<3>(block, 24, firstRow, rowCount);
}
unsigned char* gDo32BitRLEUncompress(const unsigned char* block)
{
    return uncompressImage<4>(block, 32);
}
unsigned char* gDo32BitRLEUncompress(const unsigned char* block, long& firstRow, long& rowCount)
{
    return uncompressRows<4>(block, 32, firstRow, rowCount);
}
