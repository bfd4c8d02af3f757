/*
 * gBlit picks, at compile time, the depth's alpha or overlay table for the mode. It then runs
 * gBlendBlit or gPlainBlit. Both walk destination rows and columns, mapping each to a source index
 * through a Rows or Cols functor: a linear offset or a lookup table. Key pixels are skipped when
 * kKey is set. A blender holds a pointer to level 0 of a table and its maximum, and an alpha
 * source gives the level of each pixel. The tables are globals prepared inside gBlit itself, and
 * when preparing one fails the pixels are copied unblended.
 */
#pragma once

// Pixel kernels of the copies and the nearest-pixel stretch, one template per
// mode instantiated per depth, so that the loops test neither. Included only by
// the image's own sources.
//
//   depth accessors   read, write and the key comparison of each depth
//   blenders          one blended pixel through the blend tables
//   alpha sources     mask byte, the pixel's fourth byte, or a fixed level
//   gBlit             the row and column walk shared by copies and stretches

#include "Image/ImageBitMasks.h"
#include "Image/PixelLayouts.h"
#include "Image/tAlphaBlend8Table.h"
#include "Image/tAlphaBlendTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace ImageKernels
{

// Blenders ---------------------------------------------------------------------

template <int kValues>
struct tTripleBlender
{
    // The table is indexed [level][destination][source], with kValues entries per value. For
    // 4-bit, level 3, destination 5 and source 9 give entry (3 × 16 + 5) × 16 + 9 = 857.
    const int32_t* table;
    uint32_t maximum;
    uint32_t blend(uint32_t dst, uint32_t src, uint32_t alpha) const
    {
        const uint32_t level = std::min(alpha, maximum);
        return uint32_t(table[(level * kValues + dst) * kValues + src]);
    }
};

// 8-bit channels: entry [a][source] + entry [m − a][destination].
struct tByteBlender
{
    const int32_t* table;
    uint32_t maximum;
    uint32_t blend(uint32_t dst, uint32_t src, uint32_t alpha) const
    {
        // Alpha above the maximum counts as the maximum. With maximum 255 and alpha 64, this adds
        // entry 64 × 256 + src to entry 191 × 256 + dst.
        const uint32_t level = std::min(alpha, maximum);
        return uint32_t(table[level * 256 + src] + table[(maximum - level) * 256 + dst]);
    }
};

// Blue, green and red bytes of 24- and 32-bit pixels; the fourth byte becomes 0.
struct tColorBlender
{
    const int32_t* table;
    uint32_t maximum;
    uint32_t blend(uint32_t dst, uint32_t src, uint32_t alpha) const
    {
        const uint32_t level = std::min(alpha, maximum);
        // Passes the source's weight row and the destination's weight row for the complementary
        // level.
        return tAlphaBlend8Table::sBlend32(table + level * 256, table + (maximum - level) * 256,
                                           dst, src);
    }
};

// 15- and 16-bit words: alpha 0 keeps the destination, 255 stores the source.
template <class Table>
struct tWordBlender
{
    const int32_t* table;
    uint32_t maximum;
    uint32_t blend(uint32_t dst, uint32_t src, uint32_t alpha) const
    {
        // The two ends bypass the table. The levels in between use rows of 1024 entries.
        if (alpha == 0)
            return dst;
        if (alpha == 255)
            return src;
        return Table::sBlend(table + std::min(alpha, maximum) * 1024, dst, src);
    }
};

template <class Table, class Blender>
Blender gBlenderOf(const Table& table)
{
    // The blenders add level offsets to this pointer, so the table's levels must lie one after
    // another in memory.
    return Blender{table.mGetLevel(0), uint32_t(table.mGetMaximum())};
}

// Depth accessors --------------------------------------------------------------

struct tDepth1
{
    using tTable = tAlphaBlend1Table;
    using tBlender = tTripleBlender<2>;
    static tTable& alphaTable() { return gAlphaBlend1Table; }
    static tTable& overlayTable() { return gOverlayBlend1Table; }
    static uint32_t read(const unsigned char* row, uint32_t x)
    {
        // Pixel x sits in byte x / 8 at bit x mod 8. Pixel 10, for example, is in byte 1 under
        // mask 0x20.
        return (row[x >> 3] & g1BitMask[x & 7]) ? 1 : 0;
    }
    static void write(unsigned char* row, uint32_t x, uint32_t v)
    {
        unsigned char& b = row[x >> 3];
        b = v ? (b | g1BitMask[x & 7]) : (b & g1BitInverseMask[x & 7]);
    }
    static bool isKey(uint32_t v, uint32_t key) { return v == (key & 1); }
};

struct tDepth4
{
    using tTable = tAlphaBlend4Table;
    using tBlender = tTripleBlender<16>;
    static tTable& alphaTable() { return gAlphaBlend4Table; }
    static tTable& overlayTable() { return gOverlayBlend4Table; }
    static uint32_t read(const unsigned char* row, uint32_t x)
    {
        const unsigned char b = row[x >> 1];
        // An even x reads the high nibble and an odd x the low one.
        return (x & 1) ? (b & 0x0F) : (b >> 4);
    }
    static void write(unsigned char* row, uint32_t x, uint32_t v)
    {
        unsigned char& b = row[x >> 1];
        // v must fit in four bits.
        b = static_cast<unsigned char>((b & g4BitInverseMask[x & 1]) | ((x & 1) ? v : v << 4));
    }
    static bool isKey(uint32_t v, uint32_t key) { return v == (key & 15); }
};

struct tDepth8
{
    using tTable = tAlphaBlend8Table;
    using tBlender = tByteBlender;
    static tTable& alphaTable() { return gAlphaBlend8Table; }
    static tTable& overlayTable() { return gOverlayBlend8Table; }
    static uint32_t read(const unsigned char* row, uint32_t x) { return row[x]; }
    static void write(unsigned char* row, uint32_t x, uint32_t v)
    {
        row[x] = static_cast<unsigned char>(v);
    }
    static bool isKey(uint32_t v, uint32_t key) { return v == (key & 255); }
};

struct tDepth15
{
    using tTable = tAlphaBlend15Table;
    using tBlender = tWordBlender<tAlphaBlend15Table>;
    static tTable& alphaTable() { return gAlphaBlend15Table; }
    static tTable& overlayTable() { return gOverlayBlend15Table; }
    static uint32_t read(const unsigned char* row, uint32_t x)
    {
        return gLoadPixel16(row + 2 * size_t(x));
    }
    static void write(unsigned char* row, uint32_t x, uint32_t v)
    {
        gStorePixel16(row + 2 * size_t(x), v);
    }
    // Only the low 15 bits take part in the comparison.
    static bool isKey(uint32_t v, uint32_t key) { return (v & 0x7FFF) == (key & 0x7FFF); }
};

struct tDepth16
{
    using tTable = tAlphaBlend16Table;
    using tBlender = tWordBlender<tAlphaBlend16Table>;
    static tTable& alphaTable() { return gAlphaBlend16Table; }
    static tTable& overlayTable() { return gOverlayBlend16Table; }
    static uint32_t read(const unsigned char* row, uint32_t x)
    {
        return gLoadPixel16(row + 2 * size_t(x));
    }
    static void write(unsigned char* row, uint32_t x, uint32_t v)
    {
        gStorePixel16(row + 2 * size_t(x), v);
    }
    static bool isKey(uint32_t v, uint32_t key) { return v == key; }
};

struct tDepth24
{
    using tTable = tAlphaBlend8Table;
    using tBlender = tColorBlender;
    static tTable& alphaTable() { return gAlphaBlend8Table; }
    static tTable& overlayTable() { return gOverlayBlend8Table; }
    static uint32_t read(const unsigned char* row, uint32_t x)
    {
        return gLoadPixel24(row + 3 * size_t(x));
    }
    static void write(unsigned char* row, uint32_t x, uint32_t v)
    {
        gStorePixel24(row + 3 * size_t(x), v);
    }
    static bool isKey(uint32_t v, uint32_t key) { return v == (key & 0xFFFFFF); }
};

// In copies and stretches the 32-bit key compares the low 24 bits.
struct tDepth32
{
    using tTable = tAlphaBlend8Table;
    using tBlender = tColorBlender;
    static tTable& alphaTable() { return gAlphaBlend32Table; }
    static tTable& overlayTable() { return gOverlayBlend32Table; }
    static uint32_t read(const unsigned char* row, uint32_t x)
    {
        return gLoadPixel32(row + 4 * size_t(x));
    }
    static void write(unsigned char* row, uint32_t x, uint32_t v)
    {
        gStorePixel32(row + 4 * size_t(x), v);
    }
    // The fourth byte is ignored.
    static bool isKey(uint32_t v, uint32_t key) { return ((v ^ key) & 0xFFFFFF) == 0; }
};

// Alpha sources, made per source row ------------------------------------------

struct tMaskAlpha
{
    const unsigned char* row;
    // The mask is indexed by source column, from the row picked by the source row.
    uint32_t at(uint32_t x, uint32_t) const { return row[x]; }
};

struct tPixelAlpha
{
    // The level is the pixel's fourth byte.
    uint32_t at(uint32_t, uint32_t src) const { return src >> 24; }
};

struct tFixedAlpha
{
    uint32_t level;
    uint32_t at(uint32_t, uint32_t) const { return level; }
};

struct tMaskAlphaRows
{
    const unsigned char* mask;
    size_t rowWidth;
    tMaskAlpha row(uint32_t y) const { return {mask + y * rowWidth}; }
};

struct tPixelAlphaRows
{
    tPixelAlpha row(uint32_t) const { return {}; }
};

struct tFixedAlphaRows
{
    uint32_t level;
    tFixedAlpha row(uint32_t) const { return {level}; }
};

// Row and column maps ---------------------------------------------------------

struct tLinearMap
{
    uint32_t first;
    // Copies map index i to a fixed offset plus i.
    uint32_t operator()(uint32_t i) const { return first + i; }
};

struct tTableMap
{
    const uint32_t* map;
    // Stretches look up a precomputed source index for each destination index.
    uint32_t operator()(uint32_t i) const { return map[i]; }
};

// The walk ----------------------------------------------------------------------

struct tBlitSource
{
    const unsigned char* pixels;
    size_t rowWidth;
    const unsigned char* mask; // null unless blending through a separate mask
    size_t maskRowWidth;
    uint32_t key;
};

struct tBlitTarget
{
    // The target row for j = 0; later rows step by rowWidth. x is the left column of the walk.
    unsigned char* firstRow; // destination row 0 of the walk
    size_t rowWidth;
    uint32_t x;
};

template <class D, bool kKey, class Rows, class Cols>
void gPlainBlit(const tBlitSource& src, const tBlitTarget& dst, Rows rows, Cols cols,
                uint32_t width, uint32_t height)
{
    // Width and height count destination pixels. The maps turn them into source positions.
    for (uint32_t j = 0; j < height; ++j)
    {
        const unsigned char* s = src.pixels + rows(j) * src.rowWidth;
        unsigned char* d = dst.firstRow + j * dst.rowWidth;
        for (uint32_t i = 0; i < width; ++i)
        {
            const uint32_t v = D::read(s, cols(i));
            // A key pixel leaves the destination pixel as it was.
            if constexpr (kKey)
                if (D::isKey(v, src.key))
                    continue;
            D::write(d, dst.x + i, v);
        }
    }
}

template <class D, bool kKey, class AlphaRows, class Rows, class Cols>
void gBlendBlit(const tBlitSource& src, const tBlitTarget& dst, Rows rows, Cols cols,
                uint32_t width, uint32_t height, const typename D::tBlender& blender,
                AlphaRows alphaRows)
{
    for (uint32_t j = 0; j < height; ++j)
    {
        const uint32_t sy = rows(j);
        const unsigned char* s = src.pixels + sy * src.rowWidth;
        unsigned char* d = dst.firstRow + j * dst.rowWidth;
        // The alpha row follows the source row, so mask positions stay tied to source pixels in
        // stretches as well.
        const auto alpha = alphaRows.row(sy);
        for (uint32_t i = 0; i < width; ++i)
        {
            const uint32_t sx = cols(i);
            const uint32_t v = D::read(s, sx);
            if constexpr (kKey)
                if (D::isKey(v, src.key))
                    continue;
            const uint32_t dx = dst.x + i;
            // Reads the destination pixel, blends the source over it at the level of this pixel,
            // and writes it back.
            D::write(d, dx, blender.blend(D::read(d, dx), v, alpha.at(sx, v)));
        }
    }
}

enum class eBlitMode : int
{
    kPlain,
    kAlpha, // through the separate mask, or the fourth byte when src.mask is null
    kOverlay,
};

struct tBlitBlend
{
    uint8_t maxAlpha;      // alpha mode: the image's maximum alpha value
    // A level out of 50 fixes one weight for every pixel.
    uint32_t overlayLevel; // overlay mode: overlay percent / 2, of 50
};

// One copy or stretch of a given depth and mode. A table that cannot be built
// (a maximum alpha of 0) leaves the pixels unblended.
template <class D, eBlitMode kMode, bool kKey, class Rows, class Cols>
void gBlit(const tBlitSource& src, const tBlitTarget& dst, Rows rows, Cols cols, uint32_t width,
           uint32_t height, const tBlitBlend& blend)
{
    if constexpr (kMode == eBlitMode::kAlpha)
    {
        auto& table = D::alphaTable();
        // The table is built for the image's maximum alpha. If that fails, control falls through
        // to the plain copy.
        if (table.mInitAlphaTable(blend.maxAlpha))
        {
            const auto blender = gBlenderOf<typename D::tTable, typename D::tBlender>(table);
            // Without a separate mask, the alpha comes from each pixel's fourth byte.
            if (src.mask != nullptr)
                gBlendBlit<D, kKey>(src, dst, rows, cols, width, height, blender,
                                    tMaskAlphaRows{src.mask, src.maskRowWidth});
            else
                gBlendBlit<D, kKey>(src, dst, rows, cols, width, height, blender,
                                    tPixelAlphaRows{});
            return;
        }
    }
    else if constexpr (kMode == eBlitMode::kOverlay)
    {
        auto& table = D::overlayTable();
        // The overlay table is set to a fixed level out of 50.
        if (table.mSetFixedAlphaValue(static_cast<unsigned char>(blend.overlayLevel), 50))
        {
            const auto blender = gBlenderOf<typename D::tTable, typename D::tBlender>(table);
            gBlendBlit<D, kKey>(src, dst, rows, cols, width, height, blender,
                                tFixedAlphaRows{blend.overlayLevel});
            return;
        }
    }
    // Reached in plain mode, and whenever a blend table could not be prepared.
    gPlainBlit<D, kKey>(src, dst, rows, cols, width, height);
}

} // namespace ImageKernels
