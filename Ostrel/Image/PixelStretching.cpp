#include "Image/ImageBuffers.h"
#include "Image/PixelLayouts.h"
#include "Image/PixelUtilities.h"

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
    const size_t scratchRow = size_t(dstWidth) * L::kBytes;
    std::unique_ptr<unsigned char[]> scratch(gNewImageBuffer(uint64_t(srcHeight), scratchRow));
    if (!scratch)
        return false;
    for (long y = 0; y < srcHeight; ++y)
        resampleLine<L>(gRowAt(src, y, srcRowBytes), L::kBytes, srcWidth,
                        scratch.get() + size_t(y) * scratchRow, L::kBytes, dstWidth);
    for (long x = 0; x < dstWidth; ++x)
        resampleLine<L>(scratch.get() + size_t(x) * L::kBytes, ptrdiff_t(scratchRow), srcHeight,
                        dst + size_t(x) * L::kBytes, dstRowBytes, dstHeight);
    return true;
}

} // namespace

bool gDo24BitStretch(unsigned char* dst, long dstWidth, long dstHeight, long dstRowBytes,
                     const unsigned char* src, long srcWidth, long srcHeight, long srcRowBytes)
{
    if (dst == nullptr || src == nullptr || dstWidth <= 0 || dstHeight <= 0 || srcWidth <= 0 ||
        srcHeight <= 0)
        return false;
    std::unique_ptr<long[]> map(new (std::nothrow) long[size_t(dstWidth) + size_t(dstHeight)]);
    if (!map)
        return false;
    long* columns = map.get();
    long* rows = columns + dstWidth;
    fillCornerMap(columns, dstWidth, srcWidth);
    fillCornerMap(rows, dstHeight, srcHeight);
    for (long x = 0; x < dstWidth; ++x)
        columns[x] *= 3;
    for (long y = 0; y < dstHeight; ++y)
    {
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
