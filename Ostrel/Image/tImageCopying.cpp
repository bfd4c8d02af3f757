/*
 * Copies a rectangle of the image's pixels into a caller's buffer, either one to one or through
 * nearest-pixel index tables. mCopyImage clips the rectangle and picks a mode from the options and
 * the image's state: alpha blend, overlay fade, key skipping or a raw copy. It then calls a
 * per-depth worker from a slot-indexed table, or copies bytes itself. Every blending worker goes
 * through mBlit, which builds the kernel's source, target and blend descriptions from the image's
 * fields and hands them to gBlit with linear row and column maps. mNearestStretch reaches the same
 * mBlit through mBlitMode with precomputed index tables instead. The worker tables and the stretch
 * switch both depend on workerSlot's order of depths.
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
#include <type_traits>

// mCopyImage and its workers, one per mode and depth, and the nearest-pixel
// sampler of the stretches, which writes its pixels the same way. Blended
// pixels go through the process-wide blend tables.

using namespace ImageKernels;

namespace
{

// Bits of the pixel positions first .. first + count − 1 of a packed byte.
template <int kBits>
unsigned spanMask(uint32_t first, uint32_t count)
{
    unsigned mask = 0;
    // Positions run 0..7 at one bit and 0..1 at four bits; both callers keep first + count within
    // one byte, so the table index stays in range.
    for (uint32_t i = first; i < first + count; ++i)
        mask |= kBits == 1 ? g1BitMask[i] : g4BitMask[i];
    return mask;
}

// Packed pixels copied bit-exactly; destination bits outside the span keep
// their values. When source and destination share their offset inside a byte,
// the whole bytes move at once and only the end bytes are merged.
template <int kBits, class D>
void copyPackedRows(const unsigned char* pixels, size_t rowWidth, uint32_t srcX, uint32_t srcY,
                    unsigned char* dst, size_t dstRowWidth, uint32_t dstX, uint32_t width,
                    uint32_t height)
{
    // Pixels per byte: 8 at one bit, 2 at four bits.
    constexpr uint32_t kPerByte = 8 / kBits;
    // With different offsets inside a byte, source bytes would need shifting before whole bytes
    // could move, so such rows go pixel by pixel through the generic kernel instead.
    if (srcX % kPerByte != dstX % kPerByte)
    {
        gPlainBlit<D, false>(tBlitSource{pixels, rowWidth, nullptr, 0, 0},
                             tBlitTarget{dst, dstRowWidth, dstX}, tLinearMap{srcY},
                             tLinearMap{srcX}, width, height);
        return;
    }
    for (uint32_t y = 0; y < height; ++y)
    {
        const unsigned char* s = pixels + (srcY + y) * rowWidth;
        // dst already points at the first destination row; only the source rows are offset by
        // srcY.
        unsigned char* d = dst + y * dstRowWidth;
        uint32_t sp = srcX, dp = dstX, left = width;
        // sp and dp advance together from the same offset inside a byte, so the source byte at sp
        // holds the wanted pixels in the same bit positions as the destination byte at dp.
        auto merge = [&](unsigned mask)
        {
            unsigned char& b = d[dp / kPerByte];
            b = static_cast<unsigned char>((b & ~mask) | (s[sp / kPerByte] & mask));
        };
        // Example at one bit, dstX 3, width 20: offset 3 and take 5 merge positions 3..7; 15
        // remain, whole is one byte of 8 pixels, and the last 7 merge as positions 0..6.
        const uint32_t offset = dp % kPerByte;
        if (offset != 0)
        {
            // The min keeps a span that starts and ends inside one byte, such as offset 3 with
            // width 2, to positions 3..4, and leaves nothing for the later steps.
            const uint32_t take = std::min(left, kPerByte - offset);
            merge(spanMask<kBits>(offset, take));
            sp += take;
            dp += take;
            left -= take;
        }
        const uint32_t whole = left / kPerByte;
        std::memcpy(d + dp / kPerByte, s + sp / kPerByte, whole);
        sp += whole * kPerByte;
        dp += whole * kPerByte;
        left -= whole * kPerByte;
        if (left != 0)
            merge(spanMask<kBits>(0, left));
    }
}

// Position of a depth in the worker tables: storage depth 8 first, then real
// depths 15 and 16, storage depths 24 and 32, real depths 1 and 4.
int workerSlot(uint32_t storageDepth, uint32_t realDepth)
{
    // The order of the checks matters: storage depth 8 wins over any real depth, and real depths
    // 15 and 16 are decided before storage depths 24 and 32 are tested. A depth that matches none
    // gives -1, which both callers treat as nothing to copy.
    if (storageDepth == 8)
        return 0;
    if (realDepth == 15)
        return 1;
    if (realDepth == 16)
        return 2;
    if (storageDepth == 24)
        return 3;
    if (storageDepth == 32)
        return 4;
    if (realDepth == 1)
        return 5;
    if (realDepth == 4)
        return 6;
    return -1;
}

using tCopyWorker = bool (tImage::*)(unsigned char*, uint32_t, uint32_t, uint32_t, uint32_t,
                                     uint32_t, uint32_t);

// Each table is indexed by workerSlot, so its entries must stay in the order 8, 15, 16, 24, 32, 1,
// 4.
#define Q_WORKERS_BY_SLOT(family)                                                                  \
    {                                                                                              \
        &tImage::family##8Bit, &tImage::family##15Bit, &tImage::family##16Bit,                     \
            &tImage::family##24Bit, &tImage::family##32Bit, &tImage::family##1Bit,                 \
            &tImage::family##4Bit                                                                  \
    }
const tCopyWorker kAlphaKeyWorkers[7] = Q_WORKERS_BY_SLOT(mAlphaCopyTransparentImage);
const tCopyWorker kAlphaWorkers[7] = Q_WORKERS_BY_SLOT(mAlphaCopyImage);
const tCopyWorker kOverlayKeyWorkers[7] = Q_WORKERS_BY_SLOT(mOverlayCopyTransparentImage);
const tCopyWorker kOverlayWorkers[7] = Q_WORKERS_BY_SLOT(mOverlayCopyImage);
const tCopyWorker kKeyWorkers[7] = Q_WORKERS_BY_SLOT(mCopyTransparentImage);
#undef Q_WORKERS_BY_SLOT

} // namespace

bool tImage::mCopyImage(unsigned char* dst, unsigned long dstX, unsigned long dstRowWidth,
                        tImageCopyInfo* info, unsigned long srcX, unsigned long srcY,
                        unsigned long width, unsigned long height)
{
    const uint32_t rowWidth = uint32_t(mGetRowWidthInBytes());
    // An empty buffer or a missing image or destination fails before any range check fires.
    if (gImageBufferBytes(fHeight, rowWidth) == 0 || fImageData == nullptr || dst == nullptr)
        return false;
    Q_CHECK_RETURN(srcX < fWidth && srcY < fHeight, false);
    Q_CHECK_RETURN(dstX <= UINT32_MAX && dstRowWidth <= UINT32_MAX, false);
    // A zero destination row width means the destination is laid out like the image.
    if (dstRowWidth == 0)
        dstRowWidth = rowWidth;
    // Zero or oversized extents are clipped to what remains right of and below the start: with
    // fWidth 100 and srcX 30, a width of 0 or 90 both become 70.
    if (width == 0 || width > fWidth - srcX)
        width = fWidth - srcX;
    if (height == 0 || height > fHeight - srcY)
        height = fHeight - srcY;

    const tCopyWorker* family = nullptr;
    // Alpha blending outranks the overlay fade, which outranks key skipping; each of the two
    // blending modes has a keyed and an unkeyed table.
    const bool key = mHonoursKey(info);
    if (mBlendsThroughAlpha(info))
    {
        family = key ? kAlphaKeyWorkers : kAlphaWorkers;
    }
    else if (mFadesByOverlay(info))
    {
        // A fade at its minimum changes nothing, so the call succeeds without writing.
        if (mIsOverlayAtMinValue())
            return true;
        family = key ? kOverlayKeyWorkers : kOverlayWorkers;
    }
    else if (key)
    {
        family = kKeyWorkers;
    }

    auto args = [&](tCopyWorker worker)
    {
        return (this->*worker)(dst, uint32_t(dstX), uint32_t(dstRowWidth), uint32_t(srcX),
                               uint32_t(srcY), uint32_t(width), uint32_t(height));
    };
    if (family != nullptr)
    {
        const int slot = workerSlot(fBitDepth, fRealBitDepth);
        // An unknown depth writes nothing yet still reports success, and the worker's own result
        // is ignored.
        if (slot >= 0)
            args(family[slot]);
        return true;
    }
    // Only a copy of the whole image into an identically laid-out buffer is a single memcpy of the
    // full buffer, padding included.
    if (dstX == 0 && srcX == 0 && srcY == 0 && width == fWidth && height == fHeight &&
        dstRowWidth == rowWidth)
    {
        std::memcpy(dst, fImageData, gImageBufferBytes(fHeight, rowWidth));
        return true;
    }
    // Plain copies of 8 bits and more move bytes. Packed depths are chosen by real depth, and any
    // other depth writes nothing.
    if (fBitDepth >= 8)
        args(&tImage::mCopyImage8BitOrHigher);
    else if (fRealBitDepth == 4)
        args(&tImage::mCopyImage4Bit);
    else if (fRealBitDepth == 1)
        args(&tImage::mCopyImage1Bit);
    return true;
}

template <class D, eBlitMode kMode, bool kKey, class Rows, class Cols>
void tImage::mBlit(unsigned char* firstRow, uint32_t dstX, size_t dstRowWidth, Rows rows, Cols cols,
                   uint32_t width, uint32_t height)
{
    // The source starts without a mask; alpha mode adds the separate mask only where the pixels
    // carry no alpha of their own.
    tBlitSource src{fImageData, mGetRowWidthInBytes(), nullptr, 0, fTransparentColor};
    const tBlitTarget target{firstRow, dstRowWidth, dstX};
    // The kernel gets half the overlay percentage.
    const tBlitBlend blend{fMaxAlphaValue, uint32_t(fOverlayPercent / 2)};
    if constexpr (kMode == eBlitMode::kAlpha)
    {
        // 32-bit pixels that carry alpha blend by their fourth byte; every other
        // image through its separate mask.
        if (!(std::is_same_v<D, tDepth32> && fContainsAlphaMask))
        {
            // With no mask there is nothing to blend by, so the pixels are copied plainly, still
            // honouring the key when kKey is set.
            if (fAlphaMask == nullptr)
            {
                gBlit<D, eBlitMode::kPlain, kKey>(src, target, rows, cols, width, height, blend);
                return;
            }
            src.mask = fAlphaMask;
            src.maskRowWidth = fAlphaMaskRowWidth;
        }
    }
    gBlit<D, kMode, kKey>(src, target, rows, cols, width, height, blend);
}

// Each worker reads rows from srcY and columns from srcX one to one and always reports success.
#define Q_COPY_WORKER(name, depth, mode, key)                                                      \
    bool tImage::name(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth, uint32_t srcX,      \
                      uint32_t srcY, uint32_t width, uint32_t height)                              \
    {                                                                                              \
        mBlit<depth, eBlitMode::mode, key>(dst, dstX, dstRowWidth, tLinearMap{srcY},               \
                                           tLinearMap{srcX}, width, height);                       \
        return true;                                                                               \
    }
#define Q_COPY_FAMILY(family, mode, key)                                                           \
    Q_COPY_WORKER(family##1Bit, tDepth1, mode, key)                                                \
    Q_COPY_WORKER(family##4Bit, tDepth4, mode, key)                                                \
    Q_COPY_WORKER(family##8Bit, tDepth8, mode, key)                                                \
    Q_COPY_WORKER(family##15Bit, tDepth15, mode, key)                                              \
    Q_COPY_WORKER(family##16Bit, tDepth16, mode, key)                                              \
    Q_COPY_WORKER(family##24Bit, tDepth24, mode, key)                                              \
    Q_COPY_WORKER(family##32Bit, tDepth32, mode, key)

// Plain unkeyed copying has no family here; mCopyImage handles it with the byte-level copiers
// below.
Q_COPY_FAMILY(mAlphaCopyTransparentImage, kAlpha, true)
Q_COPY_FAMILY(mAlphaCopyImage, kAlpha, false)
Q_COPY_FAMILY(mOverlayCopyTransparentImage, kOverlay, true)
Q_COPY_FAMILY(mOverlayCopyImage, kOverlay, false)
Q_COPY_FAMILY(mCopyTransparentImage, kPlain, true)

#undef Q_COPY_FAMILY
#undef Q_COPY_WORKER

bool tImage::mCopyImage8BitOrHigher(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                    uint32_t srcX, uint32_t srcY, uint32_t width, uint32_t height)
{
    // Bytes per pixel come from the storage depth, so the real depths 15 and 16 copy two bytes
    // each when stored in 16 bits.
    const size_t bytesPerPixel = fBitDepth / 8;
    const size_t rowWidth = mGetRowWidthInBytes();
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(dst + y * size_t(dstRowWidth) + dstX * bytesPerPixel,
                    fImageData + (srcY + y) * rowWidth + srcX * bytesPerPixel,
                    width * bytesPerPixel);
    return true;
}

bool tImage::mCopyImage4Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth, uint32_t srcX,
                            uint32_t srcY, uint32_t width, uint32_t height)
{
    // Destination bits outside the rectangle keep their values; see copyPackedRows.
    copyPackedRows<4, tDepth4>(fImageData, mGetRowWidthInBytes(), srcX, srcY, dst, dstRowWidth,
                               dstX, width, height);
    return true;
}

bool tImage::mCopyImage1Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth, uint32_t srcX,
                            uint32_t srcY, uint32_t width, uint32_t height)
{
    copyPackedRows<1, tDepth1>(fImageData, mGetRowWidthInBytes(), srcX, srcY, dst, dstRowWidth,
                               dstX, width, height);
    return true;
}

template <class D>
void tImage::mBlitMode(eBlitMode mode, bool key, unsigned char* firstRow, uint32_t dstX,
                       size_t dstRowWidth, const uint32_t* rows, const uint32_t* cols,
                       uint32_t width, uint32_t height)
{
    // Turns the runtime mode and key into template arguments, and samples through the precomputed
    // row and column tables instead of linear maps.
    const tTableMap r{rows}, c{cols};
    switch (mode)
    {
    case eBlitMode::kAlpha:
        if (key)
            mBlit<D, eBlitMode::kAlpha, true>(firstRow, dstX, dstRowWidth, r, c, width, height);
        else
            mBlit<D, eBlitMode::kAlpha, false>(firstRow, dstX, dstRowWidth, r, c, width, height);
        break;
    case eBlitMode::kOverlay:
        if (key)
            mBlit<D, eBlitMode::kOverlay, true>(firstRow, dstX, dstRowWidth, r, c, width, height);
        else
            mBlit<D, eBlitMode::kOverlay, false>(firstRow, dstX, dstRowWidth, r, c, width, height);
        break;
    case eBlitMode::kPlain:
        if (key)
            mBlit<D, eBlitMode::kPlain, true>(firstRow, dstX, dstRowWidth, r, c, width, height);
        else
            mBlit<D, eBlitMode::kPlain, false>(firstRow, dstX, dstRowWidth, r, c, width, height);
        break;
    }
}

// Nearest-pixel sampling: destination column i takes source column
// floor(srcX + sx / 2 + i sx), the step sx in single precision and the
// positions summed in double precision; rows the same with a double step.
// Positions are kept inside the image.
bool tImage::mNearestStretch(unsigned char* dst, long dstX, long dstY, long dstWidth,
                             long dstHeight, unsigned long dstRowWidth, eBlitMode mode, bool key,
                             long srcX, long srcY, long srcWidth, long srcHeight)
{
    Q_CHECK_RETURN(dstX >= 0 && dstY >= 0 && dstX <= UINT32_MAX && dstWidth <= UINT32_MAX &&
                       dstHeight <= UINT32_MAX,
                   false);
    // As in mCopyImage, a depth with no slot is skipped and still reports success.
    const int slot = workerSlot(fBitDepth, fRealBitDepth);
    if (slot < 0)
        return true;
    // One allocation holds the dstWidth column indices followed by the dstHeight row indices; if
    // it fails, the call returns false.
    std::unique_ptr<uint32_t[]> maps(new (std::nothrow)
                                         uint32_t[size_t(dstWidth) + size_t(dstHeight)]);
    if (!maps)
        return false;
    uint32_t* cols = maps.get();
    uint32_t* rows = cols + dstWidth;
    auto fill = [](uint32_t* map, long count, double first, double step, uint32_t limit)
    {
        // Sampling at the centre of each destination pixel: srcX 0, srcWidth 10 and dstWidth 4
        // give step 2.5, positions 1.25, 3.75, 6.25 and 8.75, and columns 1, 3, 6 and 8.
        double position = first + step / 2;
        for (long i = 0; i < count; ++i, position += step)
            map[i] = uint32_t(std::clamp(std::floor(position), 0.0, double(limit - 1)));
    };
    // The column step is computed in float and only then widened, while the row step is double
    // throughout; changing either can change which pixels are picked.
    fill(cols, dstWidth, double(srcX), double(float(srcWidth) / float(dstWidth)), fWidth);
    fill(rows, dstHeight, double(srcY), double(srcHeight) / double(dstHeight), fHeight);

    // firstRow is the destination row at dstY; dstX stays a pixel offset that the kernel applies
    // for each depth.
    unsigned char* firstRow = dst + size_t(dstY) * dstRowWidth;
    const uint32_t x = uint32_t(dstX), w = uint32_t(dstWidth), h = uint32_t(dstHeight);
    // The cases follow workerSlot's numbering, with slot 6 (real depth 4) as the default branch.
    switch (slot)
    {
    case 0:
        mBlitMode<tDepth8>(mode, key, firstRow, x, dstRowWidth, rows, cols, w, h);
        break;
    case 1:
        mBlitMode<tDepth15>(mode, key, firstRow, x, dstRowWidth, rows, cols, w, h);
        break;
    case 2:
        mBlitMode<tDepth16>(mode, key, firstRow, x, dstRowWidth, rows, cols, w, h);
        break;
    case 3:
        mBlitMode<tDepth24>(mode, key, firstRow, x, dstRowWidth, rows, cols, w, h);
        break;
    case 4:
        mBlitMode<tDepth32>(mode, key, firstRow, x, dstRowWidth, rows, cols, w, h);
        break;
    case 5:
        mBlitMode<tDepth1>(mode, key, firstRow, x, dstRowWidth, rows, cols, w, h);
        break;
    default:
        mBlitMode<tDepth4>(mode, key, firstRow, x, dstRowWidth, rows, cols, w, h);
        break;
    }
    return true;
}
