/*
 * Converts images of 1, 4, 8, 15, 16, 24 or 32 bits per pixel into a 15-, 16-, 24- or 32-bit copy.
 * Each tOut type supplies its depth and bytes per pixel, converters from a palette entry and from
 * each direct-colour depth, and a store. convertImage chooses a path by source depth and then
 * calls convertPalettised, copies rows as they are, or calls convertDirectRow. The public
 * functions fix the output type, and only gExpandto24BitsBottomUpBitmap computes its own padded
 * row size and can write rows in reverse order.
 */
#include "Image/PixelLayouts.h"
#include "Image/PixelUtilities.h"

#include <algorithm>
#include <cstring>

// Depth conversions. Each output format says how it forms its pixel from a
// palette entry and from each direct-colour source word; one driver walks the
// rows for all of them. Palettised sources go through a 256-entry lookup of
// output pixels built once per call.

namespace
{

// Scales an 8-bit value to 5 bits with rounding; subtracting (c+4)>>5 keeps the top of the range
// from passing 31. So 0 gives 0, 4 gives 1, 128 gives (132-4)>>3 = 16 and 255 gives (259-8)>>3 =
// 31, and the min caps anything larger.
uint32_t round8To5(uint32_t c)
{
    return std::min(31u, ((c + 4) - ((c + 4) >> 5)) >> 3);
}

// Moves green and red up one bit to make room for a sixth green bit, and fills that new low bit
// with green's top bit (bit 9). Full-scale input then maps to full scale: green 31 becomes 63, 16
// becomes 33 and 0 stays 0.
uint32_t upConvert15To16(uint32_t v)
{
    return (v & 0x1F) | ((v >> 5) << 6) | ((v >> 4) & 0x20);
}

// Produces 3-byte pixels with blue in the low byte, green in the middle and red in the high byte.
struct tOut24
{
    static constexpr int kDepth = 24;
    static constexpr int kBytes = 3;
    static uint32_t fromEntry(const unsigned char* e)
    {
        // Bytes 0, 1 and 2 of the palette entry are taken as blue, green and red; byte 3 is
        // dropped.
        return uint32_t(e[0]) | uint32_t(e[1]) << 8 | uint32_t(e[2]) << 16;
    }
    static uint32_t from15(uint32_t v)
    {
        return gExpand5To8(v & 31) | gExpand5To8((v >> 5) & 31) << 8 |
               gExpand5To8((v >> 10) & 31) << 16;
    }
    static uint32_t from16(uint32_t v)
    {
        return gExpand5To8(v & 31) | gExpand6To8((v >> 5) & 63) << 8 |
               gExpand5To8((v >> 11) & 31) << 16;
    }
    static uint32_t from24(uint32_t v) { return v; }
    // 32-bit sources lose their top byte.
    static uint32_t from32(uint32_t v) { return v & 0xFFFFFF; }
    static void store(unsigned char* p, uint32_t v) { gStorePixel24(p, v); }
};

// Produces 4-byte pixels. Each direct-colour converter sets the top byte to 0xFF, while palette
// entries keep their own fourth byte.
struct tOut32
{
    static constexpr int kDepth = 32;
    static constexpr int kBytes = 4;
    static uint32_t fromEntry(const unsigned char* e) { return gLoadPixel32(e); }
    static uint32_t from15(uint32_t v) { return tOut24::from15(v) | 0xFF000000u; }
    static uint32_t from16(uint32_t v) { return tOut24::from16(v) | 0xFF000000u; }
    static uint32_t from24(uint32_t v) { return v | 0xFF000000u; }
    static uint32_t from32(uint32_t v) { return v; }
    static void store(unsigned char* p, uint32_t v) { gStorePixel32(p, v); }
};

// Produces 5-5-5 pixels. Palette entries truncate each byte to 5 bits, while 24- and 32-bit
// sources round through round8To5.
struct tOut15
{
    static constexpr int kDepth = 15;
    static constexpr int kBytes = 2;
    static uint32_t fromEntry(const unsigned char* e)
    {
        return uint32_t(e[2] >> 3) << 10 | uint32_t(e[1] >> 3) << 5 | uint32_t(e[0] >> 3);
    }
    static uint32_t from15(uint32_t v) { return v; }
    // Drops the lowest of the six green bits and shifts red down from bits 11-15 to 10-14.
    static uint32_t from16(uint32_t v) { return (v & 0x1F) | ((v >> 6) << 5); }
    static uint32_t from24(uint32_t v)
    {
        return round8To5(v & 255) | round8To5((v >> 8) & 255) << 5 |
               round8To5((v >> 16) & 255) << 10;
    }
    static uint32_t from32(uint32_t v) { return from24(v); }
    static void store(unsigned char* p, uint32_t v) { gStorePixel16(p, v); }
};

// Produces 5-6-5 pixels; palette and 24- or 32-bit sources are truncated, keeping 5 bits for blue
// and red and 6 for green.
struct tOut16
{
    static constexpr int kDepth = 16;
    static constexpr int kBytes = 2;
    static uint32_t fromEntry(const unsigned char* e)
    {
        return uint32_t(e[2] >> 3) << 11 | uint32_t(e[1] >> 2) << 5 | uint32_t(e[0] >> 3);
    }
    static uint32_t from15(uint32_t v) { return upConvert15To16(v); }
    static uint32_t from16(uint32_t v) { return v; }
    static uint32_t from24(uint32_t v)
    {
        return ((v >> 16) & 255) >> 3 << 11 | ((v >> 8) & 255) >> 2 << 5 | (v & 255) >> 3;
    }
    static uint32_t from32(uint32_t v) { return from24(v); }
    static void store(unsigned char* p, uint32_t v) { gStorePixel16(p, v); }
};

// Writes one row of palette indices as looked-up output pixels. Depth 8 reads one byte per pixel,
// depth 4 reads two pixels per byte with the high nibble first, and any other depth is handled as
// 1 bit.
template <class Out>
void convertPalettised(const unsigned char* srcRow, long width, long depth, const uint32_t* lut,
                       unsigned char* dstRow)
{
    unsigned char* d = dstRow;
    if (depth == 8)
    {
        for (long x = 0; x < width; ++x, d += Out::kBytes)
            Out::store(d, lut[srcRow[x]]);
        return;
    }
    if (depth == 4)
    {
        const long pairs = width / 2;
        for (long i = 0; i < pairs; ++i, d += 2 * Out::kBytes)
        {
            const unsigned char b = srcRow[i];
            Out::store(d, lut[b >> 4]);
            Out::store(d + Out::kBytes, lut[b & 15]);
        }
        // An odd width leaves one pixel in the high nibble of the byte after the full pairs. For
        // width 5, the two pairs cover bytes 0-1, and the fifth pixel comes from byte 2 >> 4.
        if (width & 1)
            Out::store(d, lut[srcRow[pairs] >> 4]);
        return;
    }
    // 1 bit: a whole byte of eight pixels per step, the leftmost in bit 7.
    const long bytes = width / 8;
    for (long i = 0; i < bytes; ++i)
    {
        const unsigned b = srcRow[i];
        for (int bit = 7; bit >= 0; --bit, d += Out::kBytes)
            Out::store(d, lut[(b >> bit) & 1]);
    }
    if (width % 8 == 0)
        return;
    const unsigned last = srcRow[bytes];
    // The remaining width % 8 pixels come from the top bits of the next byte, so width 10 reads
    // bits 7 and 6 of byte 1.
    for (long x = bytes * 8, bit = 7; x < width; ++x, --bit, d += Out::kBytes)
        Out::store(d, lut[(last >> bit) & 1]);
}

// Load reads one source word and Convert maps it to the output word; the source advances by
// srcBytes and the destination by Out::kBytes.
template <class Out, class Load, class Convert>
void convertDirectRow(const unsigned char* srcRow, long width, int srcBytes, unsigned char* dstRow,
                      Load load, Convert convert)
{
    const unsigned char* s = srcRow;
    unsigned char* d = dstRow;
    for (long x = 0; x < width; ++x, s += srcBytes, d += Out::kBytes)
        Out::store(d, convert(load(s)));
}

template <class Out>
void convertImage(const unsigned char* src, long width, long height, long rowBytes, long depth,
                  long numColors, const unsigned char* palette, unsigned char* dst,
                  long dstRowBytes, bool flip)
{
    if (src == nullptr || dst == nullptr || width <= 0 || height <= 0)
        return;
    // With flip, source row y goes to destination row height-1-y, so the picture is written upside
    // down.
    auto dstRowOf = [&](long y) { return gRowAt(dst, flip ? height - 1 - y : y, dstRowBytes); };

    if (depth == 1 || depth == 4 || depth == 8)
    {
        if (palette == nullptr)
            return;
        // The table starts zeroed, so indices past the palette's colours produce a zero pixel.
        uint32_t lut[256] = {};
        // The count is clamped to the range 0 to 2^depth: numColors 300 builds 256 entries at
        // depth 8 and only 16 at depth 4, and a negative count builds none.
        const long entries = std::min<long>(std::max<long>(numColors, 0), 1L << depth);
        for (long i = 0; i < entries; ++i)
            lut[i] = Out::fromEntry(palette + 4 * i);
        for (long y = 0; y < height; ++y)
            convertPalettised<Out>(gRowAt(src, y, rowBytes), width, depth, lut, dstRowOf(y));
        return;
    }

    const int srcDepth = static_cast<int>(depth);
    // Equal depths need no conversion; memmove copies each row and still gives the right result
    // when source and destination rows overlap.
    if (srcDepth == Out::kDepth)
    {
        // Identical buffers return at once, with no copy and no flip.
        if (src == dst)
            return;
        for (long y = 0; y < height; ++y)
            std::memmove(dstRowOf(y), gRowAt(src, y, rowBytes), size_t(width) * Out::kBytes);
        return;
    }
    for (long y = 0; y < height; ++y)
    {
        const unsigned char* s = gRowAt(src, y, rowBytes);
        unsigned char* d = dstRowOf(y);
        switch (srcDepth)
        {
        case 15:
            // A 16-bit output goes through gUpConvert15To16, and every other output uses its own
            // from15.
            if constexpr (Out::kDepth == 16)
                gUpConvert15To16(s, d, width);
            else
                convertDirectRow<Out>(s, width, 2, d, gLoadPixel16, Out::from15);
            break;
        case 16:
            convertDirectRow<Out>(s, width, 2, d, gLoadPixel16, Out::from16);
            break;
        case 24:
            convertDirectRow<Out>(s, width, 3, d, gLoadPixel24, Out::from24);
            break;
        case 32:
            convertDirectRow<Out>(s, width, 4, d, gLoadPixel32, Out::from32);
            break;
        // Any other depth returns on the first row before writing, so dst is left untouched.
        default:
            return;
        }
    }
}

} // namespace

void gConvertImageTo24Bits(const unsigned char* src, long width, long height, long rowBytes,
                           long depth, long numColors, const unsigned char* palette,
                           unsigned char* dst, long dstRowBytes)
{
    convertImage<tOut24>(src, width, height, rowBytes, depth, numColors, palette, dst, dstRowBytes,
                         false);
}

void gConvertImageTo32Bits(const unsigned char* src, long width, long height, long rowBytes,
                           long depth, long numColors, const unsigned char* palette,
                           unsigned char* dst, long dstRowBytes)
{
    convertImage<tOut32>(src, width, height, rowBytes, depth, numColors, palette, dst, dstRowBytes,
                         false);
}

void gConvertImageTo15Bits(const unsigned char* src, long width, long height, long rowBytes,
                           long depth, long numColors, const unsigned char* palette,
                           unsigned char* dst, long dstRowBytes)
{
    convertImage<tOut15>(src, width, height, rowBytes, depth, numColors, palette, dst, dstRowBytes,
                         false);
}

void gConvertImageTo16Bits(const unsigned char* src, long width, long height, long rowBytes,
                           long depth, long numColors, const unsigned char* palette,
                           unsigned char* dst, long dstRowBytes)
{
    convertImage<tOut16>(src, width, height, rowBytes, depth, numColors, palette, dst, dstRowBytes,
                         false);
}

void gExpandto24BitsBottomUpBitmap(const unsigned char* src, long width, long height, long rowBytes,
                                   long depth, bool flip, long numColors,
                                   const unsigned char* palette, unsigned char* dst)
{
    // Destination rows are padded to a multiple of 4 bytes: width 5 gives (15+3)&~3 = 16, and
    // width 4 gives 12.
    const long dstRowBytes = (3 * width + 3) & ~3L;
    convertImage<tOut24>(src, width, height, rowBytes, depth, numColors, palette, dst, dstRowBytes,
                         flip);
}

void gUpConvert15To16(const unsigned char* src, unsigned char* dst, long pixelCount)
{
    if (src == nullptr || dst == nullptr)
        return;
    // Word by word: the loads and stores go through memcpy, so any alignment
    // works and the compiler is free to widen the loop.
    for (long i = 0; i < pixelCount; ++i)
        gStorePixel16(dst + 2 * i, upConvert15To16(gLoadPixel16(src + 2 * i)));
}

// Works in place because each word is read before the same position is written.
void gUpConvert15To16(unsigned char* pixels, long pixelCount)
{
    gUpConvert15To16(pixels, pixels, pixelCount);
}
