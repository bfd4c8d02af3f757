/*
 * Resamples a source rectangle of the image into a caller's buffer, or replaces the image's own
 * pixels with a resampled copy. mStretchCopy tries the per-depth area-averaging worker and falls
 * back to mNearestStretch when that worker declines or fails. mHighQualityStretch first reduces
 * large shrinks through a temporary image, then builds tap tables with tTaps. It wraps the final
 * write in a put functor for keying and the overlay fade and runs areaAverage, which caches
 * horizontal sums in a ring of lines. mStretchImage resamples the pixels and any alpha mask into
 * new buffers and installs them only after both have succeeded.
 */
#include "Image/tImage.h"

#include "BasicEngine/qCheck.h"
#include "Image/ImageBuffers.h"
#include "Image/ImageKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

// Stretching: mStretchCopy chooses between the area-averaging sampler (15- and
// 24-bit images not blended through a mask) and the nearest-pixel sampler of
// tImageCopying.cpp; mStretchImage resamples the image in place.
//
// The area-averaging sampler weighs coverage in sixteenths of a destination
// pixel: source column k covers span[k] sixteenths, the spans adding up to 16
// per destination pixel, and likewise for rows. A destination channel is
// (128 + Σ v × vertical weight × horizontal weight) >> 8. The sum is formed in
// two separable passes, a horizontal one per source row (kept in a small ring
// for the destination rows that share it) and a vertical one per destination
// row; the integers are the same as summing the products pixel by pixel.

using namespace ImageKernels;

namespace
{

template <class T>
std::unique_ptr<T[]> newArray(uint64_t count)
{
    // A zero count, a byte size beyond SIZE_MAX and a failed allocation all give null, so callers
    // test only for null.
    if (count == 0 || count > SIZE_MAX / sizeof(T))
        return nullptr;
    return std::unique_ptr<T[]>(new (std::nothrow) T[size_t(count)]);
}

// For each destination pixel of a line, the source positions it covers and
// their weights in sixteenths. Positions outside [0, limit) get weight 0.
struct tTaps
{
    std::unique_ptr<uint32_t[]> start;   // destination i: taps start[i] .. start[i + 1] − 1
    std::unique_ptr<uint32_t[]> ordinal; // the source position, counted from the first
    std::unique_ptr<uint32_t[]> weight;
    uint32_t maxPerTarget = 0;

    bool build(long srcLength, long dstLength)
    {
        start = newArray<uint32_t>(uint64_t(dstLength) + 1);
        // Every tap uses up either what is left of a source span or the rest of a destination
        // pixel's 16 sixteenths, so there are at most srcLength + dstLength taps.
        ordinal = newArray<uint32_t>(uint64_t(srcLength) + uint64_t(dstLength));
        weight = newArray<uint32_t>(uint64_t(srcLength) + uint64_t(dstLength));
        if (!start || !ordinal || !weight)
            return false;
        // span[k] = trunc(C − sum), C running from B + 0.5 in steps of B.
        const double step = double(dstLength) * 16.0 / double(srcLength);
        // The running totals are rounded multiples of the step: for source 3 and destination 2 the
        // step is 32/3 ≈ 10.67, the spans are 11, 10 and 11, and the totals 11, 21 and 32 end at
        // exactly 16 × dstLength.
        double running = step + 0.5;
        long sum = 0;
        auto nextSpan = [&]
        {
            const long span = long(running - double(sum));
            sum += span;
            running += step;
            return span;
        };
        long k = 0;
        long left = nextSpan();
        uint32_t n = 0;
        // Continuing that example: destination 0 takes 11 from column 0 and 5 from column 1;
        // destination 1 takes the remaining 5 of column 1 and 11 from column 2.
        for (long i = 0; i < dstLength; ++i)
        {
            start[i] = n;
            long need = 16;
            while (need > 0)
            {
                // Zero-width spans, which occur when srcLength exceeds 16 × dstLength, are
                // skipped. The loop also moves k on once a source span is used up.
                while (left == 0 && k < srcLength)
                    left = ++k < srcLength ? nextSpan() : 0;
                if (k >= srcLength)
                    break; // the source ran out: the rest reads as 0
                const long take = std::min(left, need);
                ordinal[n] = uint32_t(k);
                weight[n] = uint32_t(take);
                ++n;
                left -= take;
                need -= take;
            }
            // maxPerTarget sizes the row cache in areaAverage.
            maxPerTarget = std::max(maxPerTarget, n - start[i]);
        }
        // The closing entry lets start[i + 1] bound the last pixel's taps.
        start[dstLength] = n;
        return true;
    }
};

// The two high-quality formats: three channels of 8 or 5 bits.
struct tQuality24
{
    static constexpr int kBytes = 3;
    // Weights run 0..16 and channels 0..255 here, 0..31 in tQuality15; this bounds the sums in
    // areaAverage.
    static void add(const unsigned char* p, uint32_t w, uint32_t& c0, uint32_t& c1, uint32_t& c2)
    {
        c0 += w * p[0];
        c1 += w * p[1];
        c2 += w * p[2];
    }
    static uint32_t pack(uint32_t c0, uint32_t c1, uint32_t c2) { return c0 | c1 << 8 | c2 << 16; }
    static uint32_t load(const unsigned char* p) { return gLoadPixel24(p); }
    static void store(unsigned char* p, uint32_t v) { gStorePixel24(p, v); }
    // Only the low 24 bits are compared, so anything the key holds above them is ignored.
    static bool isKey(uint32_t v, uint32_t key) { return v == (key & 0xFFFFFF); }
    // The worker mHighQualityStretch calls for its reduction passes, on this image and on the
    // temporary one.
    static constexpr auto kWorker = &tImage::mHighQuality24BitStretchCopy;
};

struct tQuality15
{
    static constexpr int kBytes = 2;
    static void add(const unsigned char* p, uint32_t w, uint32_t& c0, uint32_t& c1, uint32_t& c2)
    {
        const uint32_t v = gLoadPixel16(p);
        c0 += w * (v & 31);
        c1 += w * ((v >> 5) & 31);
        c2 += w * ((v >> 10) & 31);
    }
    static uint32_t pack(uint32_t c0, uint32_t c1, uint32_t c2) { return c0 | c1 << 5 | c2 << 10; }
    static uint32_t load(const unsigned char* p) { return gLoadPixel16(p); }
    static void store(unsigned char* p, uint32_t v) { gStorePixel16(p, v); }
    // Bit 15 is ignored on both sides.
    static bool isKey(uint32_t v, uint32_t key) { return ((v ^ key) & 0x7FFF) == 0; }
    static constexpr auto kWorker = &tImage::mHighQuality15BitStretchCopy;
};

// How a result reaches the destination.
template <class F>
struct tPlainPut
{
    void operator()(unsigned char* p, uint32_t v) const { F::store(p, v); }
};

template <class F, class Put>
struct tKeyPut
{
    uint32_t key;
    Put put;
    // The key is compared with the averaged result, not with a source pixel, so a destination
    // pixel whose average comes out key-coloured keeps its old value.
    void operator()(unsigned char* p, uint32_t v) const
    {
        if (!F::isKey(v, key))
            put(p, v);
    }
};

struct tOverlayPut24
{
    const int32_t* srcRow;
    const int32_t* dstRow;
    void operator()(unsigned char* p, uint32_t v) const
    {
        // Blends the new value into what the destination already holds, through the fixed rows
        // that mHighQualityStretch fetches after setting the level.
        gStorePixel24(p, tAlphaBlend8Table::sBlend32(srcRow, dstRow, gLoadPixel24(p), v));
    }
};

struct tOverlayPut15
{
    const int32_t* level;
    void operator()(unsigned char* p, uint32_t v) const
    {
        gStorePixel16(p, tAlphaBlend15Table::sBlend(level, gLoadPixel16(p), v));
    }
};

// The source rectangle is in image coordinates and may reach outside the image; width and height
// bound the reads.
struct tQualityJob
{
    const unsigned char* pixels;
    size_t rowWidth;
    uint32_t width, height; // of the image
    long srcX, srcY, srcWidth, srcHeight;
    unsigned char* dst;
    size_t dstRowWidth;
    long dstX, dstY, dstWidth, dstHeight;
};

template <class F, class Put>
bool areaAverage(const tQualityJob& job, const Put& put)
{
    tTaps cols, rows;
    if (!cols.build(job.srcWidth, job.dstWidth) || !rows.build(job.srcHeight, job.dstHeight))
        return false;
    // Column taps as byte offsets into a source row; outside the image, weight 0.
    const uint32_t colTaps = cols.start[job.dstWidth];
    // Columns outside the image keep their tap with weight 0 and offset 0, so the inner loop reads
    // inside the row without a branch.
    for (uint32_t t = 0; t < colTaps; ++t)
    {
        const long x = job.srcX + long(cols.ordinal[t]);
        const bool inside = x >= 0 && x < long(job.width);
        cols.ordinal[t] = inside ? uint32_t(x) * F::kBytes : 0;
        cols.weight[t] = inside ? cols.weight[t] : 0;
    }
    const size_t lineValues = size_t(job.dstWidth) * 3;
    // The ring holds one horizontal line for each source row a destination row can touch; one more
    // line after the ring serves as the accumulator.
    const uint32_t ringSize = std::max(rows.maxPerTarget, 1u);
    auto ring = newArray<uint16_t>(uint64_t(ringSize) * lineValues + lineValues);
    auto tags = newArray<long>(ringSize);
    if (!ring || !tags)
        return false;
    uint16_t* acc = ring.get() + size_t(ringSize) * lineValues;
    // -1 marks an empty slot; row indices counted from the first are never negative.
    std::fill_n(tags.get(), ringSize, -1L);

    // Σ horizontal weight × value of one source row for every destination pixel.
    auto horizontal = [&](long k) -> const uint16_t*
    {
        // Slots are k modulo ringSize. A source row shared by neighbouring destination rows is
        // found by its tag and summed only once.
        const uint32_t slot = uint32_t(k % ringSize);
        uint16_t* line = ring.get() + slot * lineValues;
        if (tags[slot] == k)
            return line;
        tags[slot] = k;
        const long y = job.srcY + k;
        // Rows above or below the image contribute zeros.
        if (y < 0 || y >= long(job.height))
        {
            std::fill_n(line, lineValues, uint16_t(0));
            return line;
        }
        const unsigned char* row = job.pixels + size_t(y) * job.rowWidth;
        const uint32_t* start = cols.start.get();
        const uint32_t* offset = cols.ordinal.get();
        const uint32_t* weight = cols.weight.get();
        for (long i = 0; i < job.dstWidth; ++i)
        {
            uint32_t c0 = 0, c1 = 0, c2 = 0;
            for (uint32_t t = start[i]; t < start[i + 1]; ++t)
                F::add(row + offset[t], weight[t], c0, c1, c2);
            // Each horizontal sum is at most 16 × 255 = 4080, which fits 16 bits.
            line[3 * i] = uint16_t(c0);
            line[3 * i + 1] = uint16_t(c1);
            line[3 * i + 2] = uint16_t(c2);
        }
        return line;
    };

    for (long j = 0; j < job.dstHeight; ++j)
    {
        // 128 is the rounding half of the final >> 8. The worst case is 128 + 16 × 4080 = 65408
        // for 24-bit pixels, so the 16-bit accumulator does not wrap; at 15 bits the worst case is
        // 8064.
        std::fill_n(acc, lineValues, uint16_t(128));
        for (uint32_t t = rows.start[j]; t < rows.start[j + 1]; ++t)
        {
            const uint16_t* line = horizontal(long(rows.ordinal[t]));
            const uint16_t w = uint16_t(rows.weight[t]);
            for (size_t n = 0; n < lineValues; ++n)
                acc[n] = uint16_t(acc[n] + w * line[n]);
        }
        // Example: a channel of 200 everywhere sums to 16 × 16 × 200 = 51200; adding 128 and
        // shifting right by 8 gives 200.
        unsigned char* d =
            job.dst + size_t(job.dstY + j) * job.dstRowWidth + size_t(job.dstX) * F::kBytes;
        for (long i = 0; i < job.dstWidth; ++i, d += F::kBytes)
            put(d, F::pack(acc[3 * i] >> 8, acc[3 * i + 1] >> 8, acc[3 * i + 2] >> 8));
    }
    return true;
}

template <class F, class Put>
bool areaAverageKeyed(const tQualityJob& job, bool key, uint32_t keyColor, const Put& put)
{
    // Keying wraps whichever put the caller chose, so a keyed overlay fade skips key-coloured
    // results before blending.
    if (key)
        return areaAverage<F>(job, tKeyPut<F, Put>{keyColor, put});
    return areaAverage<F>(job, put);
}

} // namespace

template <class F>
bool tImage::mHighQualityStretch(unsigned char* dst, long dstX, long dstY, long dstWidth,
                                 long dstHeight, unsigned long dstRowWidth, tImageCopyInfo* info,
                                 long srcX, long srcY, long srcWidth, long srcHeight)
{
    // A negative source size means the rest of the image from srcX or srcY.
    if (srcWidth < 0)
        srcWidth = long(fWidth) - srcX;
    if (srcHeight < 0)
        srcHeight = long(fHeight) - srcY;
    if (gImageBufferBytes(fHeight, mGetRowWidthInBytes()) == 0 || dst == nullptr || dstWidth <= 0 ||
        dstHeight <= 0 || srcWidth <= 0 || srcHeight <= 0 || fImageData == nullptr)
        return false;
    Q_CHECK_RETURN(dstX >= 0 && dstY >= 0, false);

    // Reductions by more than four go through a temporary image a quarter the
    // size in that direction, so that no destination pixel gathers too much.
    if (srcWidth > 4 * dstWidth || srcHeight > 4 * dstHeight)
    {
        // Example: reducing 2000 columns to 100 first makes a 500-wide image; its own call is
        // again a reduction by more than four and goes to 125 columns, which are then averaged
        // directly.
        const long width = srcWidth > 4 * dstWidth ? long(std::ceil(srcWidth * 0.25)) : srcWidth;
        const long height =
            srcHeight > 4 * dstHeight ? long(std::ceil(srcHeight * 0.25)) : srcHeight;
        tImage reduced(uint32_t(width), uint32_t(height), fRealBitDepth);
        const unsigned long reducedRowWidth = reduced.mGetRowWidthInBytes();
        unsigned char* buffer = gNewImageBuffer(uint64_t(height), reducedRowWidth);
        if (buffer != nullptr)
        {
            reduced.mSetFullImage(buffer);
            reduced.mSetDeleteFullImageDataOnExit(true);
            // The temporary takes the key colour and overlay percentage, so the second pass, run
            // with the caller's options, keys and fades as this image would.
            if (fHasTransparentColor)
                reduced.mSetTransparentColor(fTransparentColor);
            reduced.mSetOverlayPercent(fOverlayPercent);
            // The first pass ignores key, mask and overlay, so each of them applies only once, in
            // the second pass.
            tImageCopyInfo plain = tImageCopyInfo::sPlain(2);
            // If the buffer or the first pass fails, control falls through to averaging the full
            // source directly; the second pass's result is returned as it is.
            if ((this->*F::kWorker)(buffer, 0, 0, width, height, reducedRowWidth, &plain, srcX,
                                    srcY, srcWidth, srcHeight))
                return (reduced.*F::kWorker)(dst, dstX, dstY, dstWidth, dstHeight, dstRowWidth,
                                             info, 0, 0, width, height);
        }
    }

    // The fade applies only below 100 percent and never to palette images, unless the options
    // ignore it.
    const bool overlay =
        (info == nullptr || !info->fIgnoreOverlay) && fOverlayPercent < 100 && !mUsesPalette();
    if (overlay && mIsOverlayAtMinValue())
        return true;
    const bool key = mHonoursKey(info);
    const tQualityJob job{
        fImageData, mGetRowWidthInBytes(), fWidth, fHeight, srcX,     srcY,     srcWidth, srcHeight,
        dst,        dstRowWidth,           dstX,   dstY,    dstWidth, dstHeight};
    if (!overlay)
        return areaAverageKeyed<F>(job, key, fTransparentColor, tPlainPut<F>{});
    // The level is set in the process-wide table on every fading call; if it cannot be set, the
    // stretch fails.
    const unsigned char level = static_cast<unsigned char>(fOverlayPercent / 2);
    if constexpr (std::is_same_v<F, tQuality24>)
    {
        if (!gOverlayBlend8Table.mSetFixedAlphaValue(level, 50))
            return false;
        return areaAverageKeyed<F>(job, key, fTransparentColor,
                                   tOverlayPut24{gOverlayBlend8Table.mGetFixedSourceRow(),
                                                 gOverlayBlend8Table.mGetFixedDestinationRow()});
    }
    else
    {
        if (!gOverlayBlend15Table.mSetFixedAlphaValue(level, 50))
            return false;
        return areaAverageKeyed<F>(job, key, fTransparentColor,
                                   tOverlayPut15{gOverlayBlend15Table.mGetFixedLevel()});
    }
}

bool tImage::mHighQuality24BitStretchCopy(unsigned char* dst, long dstX, long dstY, long dstWidth,
                                          long dstHeight, unsigned long dstRowWidth,
                                          tImageCopyInfo* info, long srcX, long srcY, long srcWidth,
                                          long srcHeight)
{
    // mStretchCopy reaches this instantiation for real depth 24.
    return mHighQualityStretch<tQuality24>(dst, dstX, dstY, dstWidth, dstHeight, dstRowWidth, info,
                                           srcX, srcY, srcWidth, srcHeight);
}

bool tImage::mHighQuality15BitStretchCopy(unsigned char* dst, long dstX, long dstY, long dstWidth,
                                          long dstHeight, unsigned long dstRowWidth,
                                          tImageCopyInfo* info, long srcX, long srcY, long srcWidth,
                                          long srcHeight)
{
    return mHighQualityStretch<tQuality15>(dst, dstX, dstY, dstWidth, dstHeight, dstRowWidth, info,
                                           srcX, srcY, srcWidth, srcHeight);
}

// The other depths have no area-averaging sampler.
#define Q_NO_HIGH_QUALITY(name)                                                                    \
    bool tImage::name(unsigned char*, long, long, long, long, unsigned long, tImageCopyInfo*,      \
                      long, long, long, long)                                                      \
    {                                                                                              \
        return false;                                                                              \
    }
// Returning false makes mStretchCopy fall back to the nearest-pixel sampler.
Q_NO_HIGH_QUALITY(mHighQuality1BitStretchCopy)
Q_NO_HIGH_QUALITY(mHighQuality4BitStretchCopy)
Q_NO_HIGH_QUALITY(mHighQuality8BitStretchCopy)
Q_NO_HIGH_QUALITY(mHighQuality16BitStretchCopy)
Q_NO_HIGH_QUALITY(mHighQuality32BitStretchCopy)
#undef Q_NO_HIGH_QUALITY

bool tImage::mStretchCopy(unsigned char* dst, long dstX, long dstY, long dstWidth, long dstHeight,
                          unsigned long dstRowWidth, tImageCopyInfo* info, long srcX, long srcY,
                          long srcWidth, long srcHeight)
{
    if (srcWidth < 0)
        srcWidth = long(fWidth) - srcX;
    if (srcHeight < 0)
        srcHeight = long(fHeight) - srcY;
    if (gImageBufferBytes(fHeight, mGetRowWidthInBytes()) == 0 || dst == nullptr || dstWidth <= 0 ||
        dstHeight <= 0 || srcWidth <= 0 || srcHeight <= 0 || fImageData == nullptr)
        return false;

    eBlitMode mode = eBlitMode::kPlain;
    // Alpha blending never uses the area averager; it goes straight to nearest-pixel sampling.
    if (mBlendsThroughAlpha(info))
    {
        mode = eBlitMode::kAlpha;
    }
    else
    {
        using tWorker = bool (tImage::*)(unsigned char*, long, long, long, long, unsigned long,
                                         tImageCopyInfo*, long, long, long, long);
        tWorker worker = nullptr;
        // The choice is made by real depth, not storage depth.
        switch (fRealBitDepth)
        {
        case 1:
            worker = &tImage::mHighQuality1BitStretchCopy;
            break;
        case 4:
            worker = &tImage::mHighQuality4BitStretchCopy;
            break;
        case 8:
            worker = &tImage::mHighQuality8BitStretchCopy;
            break;
        case 15:
            worker = &tImage::mHighQuality15BitStretchCopy;
            break;
        case 16:
            worker = &tImage::mHighQuality16BitStretchCopy;
            break;
        case 24:
            worker = &tImage::mHighQuality24BitStretchCopy;
            break;
        case 32:
            worker = &tImage::mHighQuality32BitStretchCopy;
            break;
        default:
            break;
        }
        // Any false from the averager, whether for an unsupported depth or a failed allocation,
        // falls back to nearest-pixel sampling below.
        if (worker != nullptr && (this->*worker)(dst, dstX, dstY, dstWidth, dstHeight, dstRowWidth,
                                                 info, srcX, srcY, srcWidth, srcHeight))
            return true;
        // This overlay test governs only the fallback; the averager decides on the fade by its own
        // test.
        if (mFadesByOverlay(info))
        {
            if (mIsOverlayAtMinValue())
                return true;
            mode = eBlitMode::kOverlay;
        }
    }
    return mNearestStretch(dst, dstX, dstY, dstWidth, dstHeight, dstRowWidth, mode,
                           mHonoursKey(info), srcX, srcY, srcWidth, srcHeight);
}

bool tImage::mStretchCopyEx(unsigned char* dst, float dstX, float dstY, float dstWidth,
                            float dstHeight, unsigned long dstRowWidth, tImageCopyInfo* info,
                            float srcX, float srcY, float srcWidth, float srcHeight)
{
    // Corners rounded to the nearest pixel, the size the distance between them.
    auto corner = [](float v) { return long(v + 0.5f); };
    // Adding 0.5 and truncating rounds half up for non-negative values: dstX 1.4 and dstWidth 2.3
    // give corners 1 and 4, so the width is 3.
    const long dx0 = corner(dstX), dy0 = corner(dstY);
    const long sx0 = corner(srcX), sy0 = corner(srcY);
    // Sizes are differences of rounded corners, so two rectangles that meet at the same coordinate
    // round to the same edge.
    return mStretchCopy(dst, dx0, dy0, corner(dstX + dstWidth) - dx0,
                        corner(dstY + dstHeight) - dy0, dstRowWidth, info, sx0, sy0,
                        corner(srcX + srcWidth) - sx0, corner(srcY + srcHeight) - sy0);
}

bool tImage::mStretchTransparent(unsigned char* dst, long dstX, long dstY, long width, long height,
                                 unsigned long dstRowWidth, tImageCopyInfo*)
{
    if (gImageBufferBytes(fHeight, mGetRowWidthInBytes()) == 0 || dst == nullptr || fWidth == 0 ||
        fHeight == 0 || width <= 0 || height <= 0 || fImageData == nullptr)
        return false;
    // Key-coloured pixels are copied like the others, so that a key-coloured
    // area stays exactly key-coloured; 32-bit images leave them out.
    switch (fBitDepth)
    {
    // The choice is made by storage depth, the whole image is always the source, and the options
    // are not read.
    case 16:
    case 24:
        return mNearestStretch(dst, dstX, dstY, width, height, dstRowWidth, eBlitMode::kPlain,
                               false, 0, 0, fWidth, fHeight);
    case 32:
        return mNearestStretch(dst, dstX, dstY, width, height, dstRowWidth, eBlitMode::kPlain,
                               fHasTransparentColor, 0, 0, fWidth, fHeight);
    // Other depths write nothing and report success.
    default:
        return true;
    }
}

bool tImage::mStretchImage(long width, long height, long rowWidth)
{
    if (width <= 0 || height <= 0 || fWidth == 0 || fHeight == 0)
        return false;
    // A target over the pixel limit is refused before anything is allocated: a
    // page one pixel high asked for a tall copy would otherwise be vast.
    if (!gImagePixelsFit(uint64_t(width), uint64_t(height)) || rowWidth > long(UINT32_MAX))
        return false;
    const uint32_t minimum = gImageRowBytes(uint64_t(width), fBitDepth);
    if (minimum == 0)
        return false;
    // A requested row width below the minimum, negative ones included, is raised to the minimum.
    const uint32_t newRowWidth = std::max<uint32_t>(uint32_t(std::max(rowWidth, 0L)), minimum);
    // Same size and the same row layout: nothing to do.
    if (uint32_t(width) == fWidth && uint32_t(height) == fHeight &&
        newRowWidth == mGetRowWidthInBytes())
        return true;
    std::unique_ptr<unsigned char[]> buffer(gNewImageBuffer(uint64_t(height), newRowWidth));
    if (!buffer)
        return false;

    // The image's own resampling ignores key, mask and overlay, so the pixels are resampled as
    // stored.
    tImageCopyInfo info = tImageCopyInfo::sPlain(3);
    const bool stretched =
        fHasTransparentColor && (fBitDepth == 16 || fBitDepth == 24)
            ? mStretchTransparent(buffer.get(), 0, 0, width, height, newRowWidth, &info)
            : mStretchCopy(buffer.get(), 0, 0, width, height, newRowWidth, &info, 0, 0, -1, -1);
    if (!stretched)
        return false;

    // The mask is resampled through a temporary 8-bit image with the mask's row width and
    // orientation, and it takes the new pixel row width as its own.
    if (fAlphaMask != nullptr)
    {
        tImage mask(fAlphaMask, fWidth, fHeight, 8);
        mask.mSetRowWidthInBytes(fAlphaMaskRowWidth);
        mask.mSetTopDown(fTopDown);
        // If the mask cannot be stretched, the call returns before anything is installed; the
        // unique_ptr frees the new buffer, and the image keeps its old pixels and mask.
        if (!mask.mStretchImage(width, height, newRowWidth))
            return false;
        // A mask that already had the new size stays as it is.
        if (mask.mGetFullImage() != fAlphaMask)
        {
            // The temporary's delete flag is cleared before its new buffer is passed to
            // mInstallOwnedAlphaMask.
            mask.mSetDeleteFullImageDataOnExit(false);
            mInstallOwnedAlphaMask(mask.mGetFullImage(), uint32_t(mask.mGetRowWidthInBytes()));
        }
    }
    // Pixels are installed last, after the mask, so a failure anywhere above leaves the image
    // unchanged; release hands the buffer to the image.
    mInstallOwnedPixels(buffer.release(), uint32_t(width), uint32_t(height), newRowWidth);
    return true;
}
