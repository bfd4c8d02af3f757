/*
 * Stretches direct-colour images in three ways: a nearest-pixel stretch for 24 bits, a two-pass
 * area-averaging stretch and a one-line span stretch walked in 1/32-pixel steps. The public
 * functions pick a tPixelLayout for their depth and pass it to the templates in the anonymous
 * namespace. Those templates read and write channels only through gGetChannel and gWithChannel, so
 * one body serves 15, 16, 24 and 32 bits. slowStretch first runs resampleLine along each source
 * row into a scratch image of dstWidth × srcHeight pixels, then down each scratch column into the
 * destination.
 */
#include "Image/ImageBuffers.h"
#include "Image/PixelLayouts.h"
#include "Image/PixelUtilities.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace
{

// Column or row map of the corner-keeping stretch: round(i × (from − 1) / (to − 1)).
// A destination of one pixel takes the first source pixel.
void fillCornerMap(long* map, long to, long from)
{
    // Example: to 3, from 5 gives 0, 2 and 4, so the first and last destination pixels take the
    // first and last source pixels. Adding 0.5 before truncation rounds, because the values are
    // never negative.
    for (long i = 0; i < to; ++i)
        map[i] = to == 1 ? 0 : long(double(i) * double(from - 1) / double(to - 1) + 0.5);
}

// One line of the area-averaging stretch: destination pixel k covers the source
// interval [k s, (k + 1) s); every source pixel adds its channels times its
// overlap with that interval, times 1 / s. Accumulators start at 0.5 and are
// truncated.
template <class L>
void resampleLine(const unsigned char* src, ptrdiff_t srcStep, long srcLength, unsigned char* dst,
                  ptrdiff_t dstStep, long dstLength)
{
    // scale is the number of source pixels per destination pixel. Multiplying each overlap by
    // inverse makes the weights that feed one destination pixel add up to scale × (1 / scale) = 1.
    const double scale = double(srcLength) / double(dstLength);
    const double inverse = 1.0 / scale;
    double acc[4] = {0.5, 0.5, 0.5, 0.5};
    auto emit = [&](long k)
    {
        uint32_t out = 0;
        for (int c = 0; c < L::kChannels; ++c)
            out = gWithChannel<L>(out, c, gClampChannel(long(acc[c]), L::kMax[c]));
        L::store(dst + k * dstStep, out);
    };
    long k = 0;
    double end = scale;
    for (long i = 0; i < srcLength && k < dstLength; ++i)
    {
        const uint32_t v = L::load(src + i * srcStep);
        double value[4];
        for (int c = 0; c < L::kChannels; ++c)
            value[c] = gGetChannel<L>(v, c);
        double left = double(i);
        const double right = double(i + 1);
        // A source pixel that straddles end is split: the part up to end closes pixel k, which is
        // emitted and reset, and the rest, from left = end, goes to the next pixel. Example, 3
        // source to 2 destination, scale 1.5: pixel 0 adds 2/3; pixel 1 adds 1/3, emits k 0, then
        // adds 1/3 to k 1; pixel 2 adds 2/3.
        while (k < dstLength && right > end)
        {
            const double weight = (end - left) * inverse;
            for (int c = 0; c < L::kChannels; ++c)
                acc[c] += value[c] * weight;
            emit(k);
            for (double& a : acc)
                a = 0.5;
            left = end;
            ++k;
            end = double(k + 1) * scale;
        }
        if (k < dstLength)
        {
            const double weight = (right - left) * inverse;
            for (int c = 0; c < L::kChannels; ++c)
                acc[c] += value[c] * weight;
        }
    }
    // The last destination interval ends exactly at srcLength, which the strict right > end test
    // never crosses, so that pixel and any others still open are emitted here.
    for (; k < dstLength; ++k)
        emit(k);
}

template <class L>
bool slowStretch(unsigned char* dst, long dstWidth, long dstHeight, long dstRowBytes,
                 const unsigned char* src, long srcWidth, long srcHeight, long srcRowBytes)
{
    if (dst == nullptr || src == nullptr || dstWidth <= 0 || dstHeight <= 0 || srcWidth <= 0 ||
        srcHeight <= 0)
        return false;
    // The scratch rows are packed with no padding, so the vertical pass steps down a column by
    // scratchRow. The unique_ptr frees the scratch on each return.
    const size_t scratchRow = size_t(dstWidth) * L::kBytes;
    std::unique_ptr<unsigned char[]> scratch(gNewImageBuffer(uint64_t(srcHeight), scratchRow));
    if (!scratch)
        return false;
    for (long y = 0; y < srcHeight; ++y)
        resampleLine<L>(gRowAt(src, y, srcRowBytes), L::kBytes, srcWidth,
                        scratch.get() + size_t(y) * scratchRow, L::kBytes, dstWidth);
    // The second pass reads each scratch column, srcHeight pixels one scratchRow apart, and writes
    // dstHeight pixels one dstRowBytes apart. It needs every scratch row from the first pass to be
    // finished.
    for (long x = 0; x < dstWidth; ++x)
        resampleLine<L>(scratch.get() + size_t(x) * L::kBytes, ptrdiff_t(scratchRow), srcHeight,
                        dst + size_t(x) * L::kBytes, dstRowBytes, dstHeight);
    return true;
}

// The span in 32nds of a pixel: source pixel i covers [begin + i × span ÷ count,
// begin + (i + 1) × span ÷ count); each target pixel sums its 32 steps.
template <class L>
void stretchSpanX(unsigned char* target, float start, float length, long targetWidth,
                  const unsigned char* source, long count, uint32_t background)
{
    // Nothing is written for a null buffer, an empty source or target, a length that is not
    // positive (including NaN), or an infinite position.
    if (target == nullptr || source == nullptr || count <= 0 || targetWidth <= 0 ||
        !(length > 0.0f) || !std::isfinite(start) || !std::isfinite(length))
        return;
    // Example: start 1.25, length 2 gives begin 40, span 64 and end 104. A length under 1/64 pixel
    // rounds to span 0 and writes nothing.
    const long long begin = std::llround(double(start) * 32.0);
    const long long span = std::llround(double(length) * 32.0);
    if (span <= 0)
        return;
    const long long end = begin + span;
    // floorDiv rounds toward minus infinity (−1 gives −1), so a span starting left of 0 is clipped
    // rather than landing on pixel 0. In the example, first is 1 and last is floorDiv(103) + 1 =
    // 4, clipped to targetWidth.
    auto floorDiv = [](long long a) { return a >= 0 ? a / 32 : -((-a + 31) / 32); };
    const long long first = std::max(0LL, floorDiv(begin));
    const long long last = std::min<long long>(targetWidth, floorDiv(end - 1) + 1);
    double back[4];
    for (int c = 0; c < L::kChannels; ++c)
        back[c] = gGetChannel<L>(background, c);
    for (long long p = first; p < last; ++p)
    {
        // The sums are in 32nds of a pixel; the 16 makes the final division by 32 round to
        // nearest.
        long acc[4] = {16, 16, 16, 16};
        long long q = p * 32;
        const long long stop = q + 32;
        // Steps before and after the span take the background.
        const long long lead = std::clamp(begin - q, 0LL, 32LL);
        const long long trail = std::clamp(stop - end, 0LL, 32LL);
        for (int c = 0; c < L::kChannels; ++c)
            acc[c] += long(back[c] * double(lead + trail));
        for (q = std::max(q, begin); q < std::min(stop, end);)
        {
            // i is the source pixel under step q, and next is where that pixel's share ends,
            // rounded up. Example, count 4, span 64: q 40 gives i 0 and 16 steps up to 56; q 56
            // gives i 1, capped at stop 64 for 8 steps. Adding lead 8 fills all 32 steps.
            const long long i = (q - begin) * count / span;
            // The steps this source pixel covers within the target pixel.
            const long long next =
                std::min({stop, end, begin + ((i + 1) * span + count - 1) / count});
            // Taking at least 1 step keeps the loop advancing even if rounding puts next at q.
            const long long steps = std::max(1LL, next - q);
            const uint32_t v = L::load(source + size_t(i) * L::kBytes);
            for (int c = 0; c < L::kChannels; ++c)
                acc[c] += long(gGetChannel<L>(v, c)) * long(steps);
            q += steps;
        }
        uint32_t out = 0;
        for (int c = 0; c < L::kChannels; ++c)
            out = gWithChannel<L>(out, c, gClampChannel(acc[c] / 32, L::kMax[c]));
        L::store(target + size_t(p) * L::kBytes, out);
    }
}

} // namespace

// Each of the four span entry points instantiates stretchSpanX for its own depth; the 16- and
// 32-bit forms differ only in the layout.
void gDoHighQuality15BitSlowStretchX(unsigned char* target, float start, float length,
                                     long targetWidth, const unsigned char* source, long count,
                                     uint32_t background)
{
    stretchSpanX<tPixelLayout<15>>(target, start, length, targetWidth, source, count, background);
}

void gDoHighQuality16BitSlowStretchX(unsigned char* target, float start, float length,
                                     long targetWidth, const unsigned char* source, long count,
                                     uint32_t background)
{
    stretchSpanX<tPixelLayout<16>>(target, start, length, targetWidth, source, count, background);
}

void gDoHighQuality24BitSlowStretchX(unsigned char* target, float start, float length,
                                     long targetWidth, const unsigned char* source, long count,
                                     uint32_t background)
{
    stretchSpanX<tPixelLayout<24>>(target, start, length, targetWidth, source, count, background);
}

void gDoHighQuality32BitSlowStretchX(unsigned char* target, float start, float length,
                                     long targetWidth, const unsigned char* source, long count,
                                     uint32_t background)
{
    stretchSpanX<tPixelLayout<32>>(target, start, length, targetWidth, source, count, background);
}

bool gDo24BitStretch(unsigned char* dst, long dstWidth, long dstHeight, long dstRowBytes,
                     const unsigned char* src, long srcWidth, long srcHeight, long srcRowBytes)
{
    if (dst == nullptr || src == nullptr || dstWidth <= 0 || dstHeight <= 0 || srcWidth <= 0 ||
        srcHeight <= 0)
        return false;
    // One allocation holds the column map (dstWidth entries) followed by the row map.
    std::unique_ptr<long[]> map(new (std::nothrow) long[size_t(dstWidth) + size_t(dstHeight)]);
    if (!map)
        return false;
    long* columns = map.get();
    long* rows = columns + dstWidth;
    fillCornerMap(columns, dstWidth, srcWidth);
    fillCornerMap(rows, dstHeight, srcHeight);
    // This turns pixel indices into byte offsets. Example: dstWidth 3 from srcWidth 5 gives 0, 6
    // and 12.
    for (long x = 0; x < dstWidth; ++x)
        columns[x] *= 3;
    for (long y = 0; y < dstHeight; ++y)
    {
        // Each destination row copies one whole source row chosen by the row map, 3 bytes at a
        // time through memcpy.
        const unsigned char* s = gRowAt(src, rows[y], srcRowBytes);
        unsigned char* d = gRowAt(dst, y, dstRowBytes);
        for (long x = 0; x < dstWidth; ++x, d += 3)
            std::memcpy(d, s + columns[x], 3);
    }
    return true;
}

bool gDoHighQuality15BitSlowStretch(unsigned char* dst, long dstWidth, long dstHeight,
                                    long dstRowBytes, const unsigned char* src, long srcWidth,
                                    long srcHeight, long srcRowBytes)
{
    return slowStretch<tPixelLayout<15>>(dst, dstWidth, dstHeight, dstRowBytes, src, srcWidth,
                                         srcHeight, srcRowBytes);
}

bool gDoHighQuality16BitSlowStretch(unsigned char* dst, long dstWidth, long dstHeight,
                                    long dstRowBytes, const unsigned char* src, long srcWidth,
                                    long srcHeight, long srcRowBytes)
{
    return slowStretch<tPixelLayout<16>>(dst, dstWidth, dstHeight, dstRowBytes, src, srcWidth,
                                         srcHeight, srcRowBytes);
}

bool gDoHighQuality24BitSlowStretch(unsigned char* dst, long dstWidth, long dstHeight,
                                    long dstRowBytes, const unsigned char* src, long srcWidth,
                                    long srcHeight, long srcRowBytes)
{
    return slowStretch<tPixelLayout<24>>(dst, dstWidth, dstHeight, dstRowBytes, src, srcWidth,
                                         srcHeight, srcRowBytes);
}

bool gDoHighQuality32BitSlowStretch(unsigned char* dst, long dstWidth, long dstHeight,
                                    long dstRowBytes, const unsigned char* src, long srcWidth,
                                    long srcHeight, long srcRowBytes)
{
    return slowStretch<tPixelLayout<32>>(dst, dstWidth, dstHeight, dstRowBytes, src, srcWidth,
                                         srcHeight, srcRowBytes);
}
