/*
 * Changes pixel data in place: it swaps red and blue, blurs or sharpens with a four-neighbour
 * filter, shifts brightness, contrast or single channels, and replaces one exact colour. Images of
 * 8 bits or less are changed only through their palette, whose 4-byte entries hold blue, green and
 * red in their first three bytes. Deeper images are walked row by row through gRowAt, with the
 * layout type chosen by gWithPixelLayout. Each public adjustment builds a channel function and
 * hands it to adjust, which routes it to adjustPalette or adjustPixels. The filters pass through
 * filter to filterImage, which keeps original rows in scratch so that written results never feed
 * into their neighbours.
 */
#include "Image/PixelLayouts.h"
#include "Image/PixelUtilities.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

// Red and blue swapping, the four-neighbour filters and the colour adjustments.
// The adjustments share one driver: a channel function gets the channel (0
// blue, 1 green, 2 red), its value, its maximum and the multiplier of the
// amount (2 for the 6-bit green of 16-bit pixels), and its result is clamped.

namespace
{

// Runs the channel function over the first three bytes of each 4-byte palette entry, with maximum
// 255 and multiplier 1, and leaves the fourth byte as it is; a null palette changes nothing.
template <class F>
void adjustPalette(unsigned char* palette, long numColors, F&& adjust)
{
    if (palette == nullptr)
        return;
    for (long i = 0; i < numColors; ++i)
    {
        unsigned char* entry = palette + 4 * i;
        for (int c = 0; c < 3; ++c)
            entry[c] = static_cast<unsigned char>(gClampChannel(adjust(c, entry[c], 255, 1), 255));
    }
}

// Applies the channel function to each pixel of a direct-colour image of layout L; each pixel is
// loaded as a whole word and written back once all three channels are changed.
template <class L, class F>
void adjustPixels(unsigned char* pixels, long width, long height, long rowBytes, bool keepKey,
                  uint32_t key, F&& adjust)
{
    for (long y = 0; y < height; ++y)
    {
        unsigned char* p = gRowAt(pixels, y, rowBytes);
        for (long x = 0; x < width; ++x, p += L::kBytes)
        {
            uint32_t v = L::load(p);
            // The key is compared with the whole loaded word, so a pixel is kept only when every
            // bit matches key, not just its colour channels.
            if (keepKey && v == key)
                continue;
            for (int c = 0; c < 3; ++c)
                v = gWithChannel<L>(
                    v, c,
                    gClampChannel(adjust(c, gGetChannel<L>(v, c), L::kMax[c], L::kScale[c]),
                                  L::kMax[c]));
            L::store(p, v);
        }
    }
}

// Only 15- and 24-bit images leave their key-coloured pixels alone.
template <class F>
void adjust(unsigned char* pixels, long width, long height, long rowBytes, long depth,
            long numColors, unsigned char* palette, bool keepKey, uint32_t key, F&& f)
{
    // Depths of 8 or less count as palettised, so only the palette changes and pixels is not
    // touched even when it is non-null.
    if (depth <= 8)
    {
        adjustPalette(palette, numColors, f);
        return;
    }
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    gWithPixelLayout(depth,
                     [&](auto layout)
                     {
                         using L = decltype(layout);
                         const bool keep = keepKey && (L::kDepth == 15 || L::kDepth == 24);
                         adjustPixels<L>(pixels, width, height, rowBytes, keep, key, f);
                     });
}

// Adds amount times the channel's multiplier. For example, amount 10 turns a 16-bit green of 20
// into 40 and a 5-bit red of 20 into 30, before clamping.
auto brightness(long amount)
{
    return [amount](int, int v, int, int scale) { return long(v) + amount * scale; };
}

// A value above half the maximum gains amount times the multiplier, and any other value loses it.
// With maximum 255 the split falls at 127, so 128 rises and 127 falls; a negative amount reverses
// both directions.
auto contrast(long amount)
{
    return [amount](int, int v, int maximum, int scale)
    { return v > maximum / 2 ? long(v) + amount * scale : long(v) - amount * scale; };
}

// Picks the amount by channel index, so blue goes with channel 0 and red with channel 2, as in the
// byte order of palette entries.
auto channel(long red, long green, long blue)
{
    return [=](int c, int v, int, int scale)
    {
        const long amount = c == 0 ? blue : c == 1 ? green : red;
        return long(v) + amount * scale;
    };
}

// Inner pixels from the unmodified values of themselves and their four direct
// neighbours; two scratch rows keep the originals of the current row and the
// row above.
template <class L, class F>
void filterImage(unsigned char* pixels, long width, long height, long rowBytes, F&& combine)
{
    // Scratch holds two rows of original pixels: above starts as a copy of row 0, and current
    // receives a copy of each row before that row is overwritten.
    const size_t rowSize = size_t(width) * L::kBytes;
    std::unique_ptr<unsigned char[]> scratch(new (std::nothrow) unsigned char[2 * rowSize]);
    // If the scratch allocation fails, the image is left unchanged.
    if (!scratch)
        return;
    unsigned char* above = scratch.get();
    unsigned char* current = above + rowSize;
    std::memcpy(above, pixels, rowSize);
    // The first and last rows and columns are never written, so every pixel read has all four
    // neighbours inside the image.
    for (long y = 1; y < height - 1; ++y)
    {
        unsigned char* row = gRowAt(pixels, y, rowBytes);
        // The row below has not been processed yet, so reading it straight from pixels still gives
        // its original values.
        const unsigned char* below = gRowAt(pixels, y + 1, rowBytes);
        std::memcpy(current, row, rowSize);
        for (long x = 1; x < width - 1; ++x)
        {
            const size_t at = size_t(x) * L::kBytes;
            const uint32_t c = L::load(current + at);
            const uint32_t l = L::load(current + at - L::kBytes);
            const uint32_t r = L::load(current + at + L::kBytes);
            const uint32_t u = L::load(above + at);
            const uint32_t d = L::load(below + at);
            // For 15-bit pixels the top bit of the result is copied from the pixel above; other
            // layouts start from zero and fill only the L::kChannels channels.
            uint32_t out = L::kDepth == 15 ? (u & 0x8000) : 0;
            for (int ch = 0; ch < L::kChannels; ++ch)
            {
                const int value =
                    combine(gGetChannel<L>(c, ch), gGetChannel<L>(l, ch), gGetChannel<L>(r, ch),
                            gGetChannel<L>(u, ch), gGetChannel<L>(d, ch));
                out = gWithChannel<L>(out, ch, gClampChannel(value, L::kMax[ch]));
            }
            L::store(row + at, out);
        }
        // After the swap, above points at the original copy of the row just written, and the old
        // above buffer is reused for the next row.
        std::swap(above, current);
    }
}

template <class F>
void filter(unsigned char* pixels, long width, long height, long rowBytes, long depth, F&& f)
{
    // Images narrower or shorter than 3 pixels have no inner pixel, so they are left unchanged.
    if (pixels == nullptr || width <= 2 || height <= 2 || rowBytes <= 0)
        return;
    gWithPixelLayout(depth, [&](auto layout)
                     { filterImage<decltype(layout)>(pixels, width, height, rowBytes, f); });
}

} // namespace

void gSwapRedForBlue(unsigned char* pixels, long width, long height, long rowBytes, long depth,
                     long numColors, unsigned char* palette)
{
    // Palette entries store blue in byte 0 and red in byte 2, so swapping those two bytes is
    // enough.
    if (depth <= 8)
    {
        if (palette != nullptr)
            for (long i = 0; i < numColors; ++i)
                std::swap(palette[4 * i], palette[4 * i + 2]);
        return;
    }
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    for (long y = 0; y < height; ++y)
    {
        unsigned char* p = gRowAt(pixels, y, rowBytes);
        // The switch sits inside the row loop, so an unsupported depth returns on the first row
        // before anything is written.
        switch (depth)
        {
        case 15:
            for (long x = 0; x < width; ++x, p += 2)
            {
                const uint32_t v = gLoadPixel16(p);
                // 15-bit words hold blue in bits 0-4, green in 5-9 and red in 10-14. Blue and red
                // trade places, and bit 15 is not carried into the result.
                gStorePixel16(p, ((v & 31) << 10) | (v & 0x03E0) | ((v >> 10) & 31));
            }
            break;
        case 16:
            for (long x = 0; x < width; ++x, p += 2)
            {
                const uint32_t v = gLoadPixel16(p);
                // In 5-6-5 words green keeps its 6 bits at 5-10, while the 5-bit fields at 0-4 and
                // 11-15 swap.
                gStorePixel16(p, ((v & 31) << 11) | (v & 0x07E0) | (v >> 11));
            }
            break;
        case 24:
            for (long x = 0; x < width; ++x, p += 3)
                std::swap(p[0], p[2]);
            break;
        case 32:
            // For 32-bit pixels byte 3 stays in place.
            for (long x = 0; x < width; ++x, p += 4)
                std::swap(p[0], p[2]);
            break;
        default:
            return;
        }
    }
}

void gBlurImage(unsigned char* pixels, long width, long height, long rowBytes, long depth)
{
    // Weights of 4 for the centre and 1 for each neighbour sum to 8, and adding 2 before the shift
    // by 3 rounds. A flat area stays the same: all 100 gives (400+400+2)>>3 = 100.
    filter(pixels, width, height, rowBytes, depth,
           [](int c, int l, int r, int u, int d) { return (4 * c + l + r + u + d + 2) >> 3; });
}

void gSharpenImage(unsigned char* pixels, long width, long height, long rowBytes, long depth)
{
    // The weights sum to 2, so flat areas stay the same: all 100 gives (600-400+1)>>1 = 100. A
    // centre of 120 among 100s gives (720-400+1)>>1 = 160 before clamping.
    filter(pixels, width, height, rowBytes, depth,
           [](int c, int l, int r, int u, int d) { return (6 * c - l - r - u - d + 1) >> 1; });
}

void gAdjustBrightness(unsigned char* pixels, long width, long height, long rowBytes, long depth,
                       long numColors, unsigned char* palette, long amount)
{
    // Passing false makes every pixel eligible, so the key value 0 is never consulted.
    adjust(pixels, width, height, rowBytes, depth, numColors, palette, false, 0,
           brightness(amount));
}

void gAdjustContrast(unsigned char* pixels, long width, long height, long rowBytes, long depth,
                     long numColors, unsigned char* palette, long amount)
{
    adjust(pixels, width, height, rowBytes, depth, numColors, palette, false, 0, contrast(amount));
}

void gAdjustChannel(unsigned char* pixels, long width, long height, long rowBytes, long depth,
                    long numColors, unsigned char* palette, long red, long green, long blue)
{
    adjust(pixels, width, height, rowBytes, depth, numColors, palette, false, 0,
           channel(red, green, blue));
}

void gAdjustBrightnessKeepTransparency(unsigned char* pixels, long width, long height,
                                       long rowBytes, long depth, long numColors,
                                       unsigned char* palette, long amount, uint32_t key)
{
    // Works like gAdjustBrightness, except that 15- and 24-bit pixels equal to key are skipped;
    // other depths still change every pixel.
    adjust(pixels, width, height, rowBytes, depth, numColors, palette, true, key,
           brightness(amount));
}

void gAdjustContrastKeepTransparency(unsigned char* pixels, long width, long height, long rowBytes,
                                     long depth, long numColors, unsigned char* palette,
                                     long amount, uint32_t key)
{
    adjust(pixels, width, height, rowBytes, depth, numColors, palette, true, key, contrast(amount));
}

void gAdjustChannelKeepTransparency(unsigned char* pixels, long width, long height, long rowBytes,
                                    long depth, long numColors, unsigned char* palette, long red,
                                    long green, long blue, uint32_t key)
{
    adjust(pixels, width, height, rowBytes, depth, numColors, palette, true, key,
           channel(red, green, blue));
}

void gReplaceColor(unsigned char* pixels, long width, long height, long rowBytes, long depth,
                   long numColors, unsigned char* palette, long red, long green, long blue,
                   long newRed, long newGreen, long newBlue)
{
    // Channels are indexed 0 blue, 1 green and 2 red, so the requested colours are reordered to
    // match.
    const long from[3] = {blue, green, red};
    const long to[3] = {newBlue, newGreen, newRed};
    if (depth <= 8)
    {
        if (palette == nullptr)
            return;
        for (long i = 0; i < numColors; ++i)
        {
            unsigned char* entry = palette + 4 * i;
            // A palette entry must match all three bytes exactly. Every matching entry is
            // replaced, not just the first, and its fourth byte is kept.
            if (entry[0] != from[0] || entry[1] != from[1] || entry[2] != from[2])
                continue;
            for (int c = 0; c < 3; ++c)
                entry[c] = static_cast<unsigned char>(gClampChannel(to[c], 255));
        }
        return;
    }
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    gWithPixelLayout(
        depth,
        [&](auto layout)
        {
            using L = decltype(layout);
            for (long y = 0; y < height; ++y)
            {
                unsigned char* p = gRowAt(pixels, y, rowBytes);
                for (long x = 0; x < width; ++x, p += L::kBytes)
                {
                    uint32_t v = L::load(p);
                    bool match = true;
                    for (int c = 0; c < 3; ++c)
                        match = match && gGetChannel<L>(v, c) == from[c] * L::kScale[c];
                    if (!match)
                        continue;
                    for (int c = 0; c < 3; ++c)
                        v = gWithChannel<L>(v, c, gClampChannel(to[c] * L::kScale[c], L::kMax[c]));
                    L::store(p, v);
                }
            }
        });
}
