/*
 * Most operations here check that pixels exist, build any new buffer first, and run a
 * pixel-utility routine on it. Only after that do they hand the buffer over with
 * mInstallOwnedPixels or mInstallOwnedAlphaMask. mConvertTo carries the checks shared by the depth
 * changes, and mAdjustColors those shared by the colour edits. Rotation and clipping repeat their
 * work on an alpha mask by wrapping it in a temporary 8-bit tImage and taking over the result.
 * Images of 8 bits or less are edited through their palette, which these functions only change
 * when this image owns it.
 */
#include "Image/tImage.h"

#include "BasicEngine/qdelete.h"
#include "Image/ImageBuffers.h"
#include "Image/PixelLayouts.h"
#include "Image/PixelUtilities.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Depth conversions, row order, colour adjustments, filters, fading, level
// reduction, quarter turns and clipping: what the image does around the pixel
// arithmetic of the pixel utilities.

namespace
{

// 15-bit pixels are stored in 16-bit words; every other depth is stored as it is.
uint32_t storageDepthOf(uint32_t depth)
{
    return depth == 15 ? 16 : depth;
}

bool isKnownDepth(uint32_t depth)
{
    switch (depth)
    {
    case 1:
    case 4:
    case 8:
    case 15:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

using tConversion = void (*)(const unsigned char*, long, long, long, long, long,
                             const unsigned char*, unsigned char*, long);

} // namespace

template <class Convert>
bool tImage::mConvertTo(uint32_t realDepth, Convert convert)
{
    if (fImageData == nullptr)
        return false;
    // Already at the target depth counts as success with nothing done.
    if (fRealBitDepth == realDepth)
        return true;
    if (!isKnownDepth(fRealBitDepth))
        return false;
    if (!gImagePixelsFit(fWidth, fHeight))
        return false;
    const uint32_t storage = storageDepthOf(realDepth);
    const uint32_t newRowWidth = gImageRowBytes(fWidth, storage);
    // Held by unique_ptr so that every early return frees it; it leaves only into
    // mInstallOwnedPixels.
    std::unique_ptr<unsigned char[]> buffer(gNewImageBuffer(fHeight, newRowWidth));
    if (!buffer)
        return false;
    // Palettised images without a palette are grey levels.
    std::unique_ptr<unsigned char[]> grey;
    const unsigned char* palette = fColorData;
    long colors = long(fNumColors);
    if (fRealBitDepth <= 8 && !mUsesPalette())
    {
        grey.reset(mCreateGrayScalePalette(fRealBitDepth));
        palette = grey.get();
        // e.g. a 4-bit image gets 16 grey entries.
        colors = 1L << fRealBitDepth;
    }
    // The key colour is saved as components before the depth changes and set again from them
    // afterwards.
    unsigned char red, green, blue;
    mGetTransparentColor(red, green, blue);
    convert(fImageData, long(fWidth), long(fHeight), long(mGetRowWidthInBytes()),
            long(fRealBitDepth), colors, palette, buffer.get(), long(newRowWidth));
    // The old palette is dropped, since every target depth here holds colours in the pixels.
    mClearColorData();
    fBitDepth = storage;
    fRealBitDepth = realDepth;
    mInstallOwnedPixels(buffer.release(), fWidth, fHeight, newRowWidth);
    if (fHasTransparentColor)
        mSetTransparentColor(red, green, blue);
    return true;
}

bool tImage::mConvertImageTo24Bits()
{
    return mConvertTo(24, gConvertImageTo24Bits);
}

bool tImage::mConvertImageTo32Bits()
{
    return mConvertTo(32, gConvertImageTo32Bits);
}

bool tImage::mConvertImageTo15Bits()
{
    return mConvertTo(15, gConvertImageTo15Bits);
}

bool tImage::mConvertImageTo16Bits()
{
    // Owned 15-bit pixels are widened in place: the words keep their size.
    if (fImageData != nullptr && fRealBitDepth == 15 && fDeleteImageData)
    {
        unsigned char red, green, blue;
        mGetTransparentColor(red, green, blue);
        const long rowWidth = long(mGetRowWidthInBytes());
        gConvertImageTo16Bits(fImageData, long(fWidth), long(fHeight), rowWidth, 15, 0, nullptr,
                              fImageData, rowWidth);
        // Storage was already 16 bits, so both fields become 16; borrowed 15-bit pixels instead go
        // through mConvertTo, which writes a new buffer and leaves the lender's as they were.
        fRealBitDepth = fBitDepth = 16;
        if (fHasTransparentColor)
            mSetTransparentColor(red, green, blue);
        return true;
    }
    return mConvertTo(16, gConvertImageTo16Bits);
}

bool tImage::mFlipRows(bool topDown)
{
    if (fImageData == nullptr)
        return false;
    // Already in the requested order counts as success.
    if (fTopDown == topDown)
        return true;
    // The mask first, so that a failure leaves both as they were.
    if (fAlphaMask != nullptr &&
        !gFlipImageRows(fAlphaMask, long(fHeight), long(fAlphaMaskRowWidth), fAlphaMask))
        return false;
    if (!gFlipImageRows(fImageData, long(fHeight), long(mGetRowWidthInBytes()), fImageData))
    {
        // Flipping the mask a second time restores it, since a row flip undoes itself.
        if (fAlphaMask != nullptr)
            gFlipImageRows(fAlphaMask, long(fHeight), long(fAlphaMaskRowWidth), fAlphaMask);
        return false;
    }
    fTopDown = topDown;
    return true;
}

bool tImage::mConvertImageToTopDown()
{
    return mFlipRows(true);
}

bool tImage::mConvertImageToBottomUp()
{
    return mFlipRows(false);
}

bool tImage::mSwapRedForBlue()
{
    // The utility gets the palette and its count along with the pixels; this method reports
    // success without checking anything.
    gSwapRedForBlue(fImageData, long(fWidth), long(fHeight), long(mGetRowWidthInBytes()),
                    long(fRealBitDepth), long(fNumColors), fColorData);
    return true;
}

template <class Adjust>
bool tImage::mAdjustColors(Adjust adjust)
{
    if (fImageData == nullptr)
        return false;
    // For these depths adjust is not called unless the palette is present, non-empty and owned.
    if (fRealBitDepth <= 8)
    {
        // The palette's lender keeps its colours.
        if (fColorData == nullptr || fNumColors == 0 || !mOwnPalette())
            return false;
    }
    adjust(fImageData, long(fWidth), long(fHeight), long(mGetRowWidthInBytes()),
           long(fRealBitDepth), long(fNumColors), fColorData);
    return true;
}

bool tImage::mAdjustImageBrightness(long amount)
{
    return mAdjustColors(
        [&](unsigned char* p, long w, long h, long rw, long d, long n, unsigned char* palette)
        {
            if (fHasTransparentColor)
                gAdjustBrightnessKeepTransparency(p, w, h, rw, d, n, palette, amount,
                                                  fTransparentColor);
            else
                gAdjustBrightness(p, w, h, rw, d, n, palette, amount);
        });
}

bool tImage::mAdjustImageContrast(long amount)
{
    return mAdjustColors(
        [&](unsigned char* p, long w, long h, long rw, long d, long n, unsigned char* palette)
        {
            if (fHasTransparentColor)
                gAdjustContrastKeepTransparency(p, w, h, rw, d, n, palette, amount,
                                                fTransparentColor);
            else
                gAdjustContrast(p, w, h, rw, d, n, palette, amount);
        });
}

bool tImage::mAdjustImageChannel(long red, long green, long blue)
{
    return mAdjustColors(
        [&](unsigned char* p, long w, long h, long rw, long d, long n, unsigned char* palette)
        {
            if (fHasTransparentColor)
                gAdjustChannelKeepTransparency(p, w, h, rw, d, n, palette, red, green, blue,
                                               fTransparentColor);
            else
                gAdjustChannel(p, w, h, rw, d, n, palette, red, green, blue);
        });
}

bool tImage::mReplaceColor(long red, long green, long blue, long newRed, long newGreen,
                           long newBlue)
{
    // Replacement uses one utility whether or not a key colour is set.
    return mAdjustColors(
        [&](unsigned char* p, long w, long h, long rw, long d, long n, unsigned char* palette) {
            gReplaceColor(p, w, h, rw, d, n, palette, red, green, blue, newRed, newGreen, newBlue);
        });
}

bool tImage::mBlurImage()
{
    // Blur and sharpen work only on depths above 8 bits; palette depths return false.
    if (fRealBitDepth <= 8 || fImageData == nullptr)
        return false;
    gBlurImage(fImageData, long(fWidth), long(fHeight), long(mGetRowWidthInBytes()),
               long(fRealBitDepth));
    return true;
}

bool tImage::mSharpenImage()
{
    if (fRealBitDepth <= 8 || fImageData == nullptr)
        return false;
    gSharpenImage(fImageData, long(fWidth), long(fHeight), long(mGetRowWidthInBytes()),
                  long(fRealBitDepth));
    return true;
}

bool tImage::mFadeToBlack(float factor)
{
    // Factors at or above this cutoff count as no change and succeed without further checks.
    if (factor >= 0.9980469f)
        return true;
    if ((fRealBitDepth <= 8 && (fColorData == nullptr || fNumColors == 0)) || fImageData == nullptr)
        return false;
    // e.g. at factor 0.5 a value of 200 becomes 100; at the lower clamp 0.0001 it becomes 0.
    factor = std::clamp(factor, 0.0001f, 0.9999f);
    auto faded = [factor](int v) { return static_cast<int>(float(v) * factor + 0.5f); };

    if (fRealBitDepth <= 8)
    {
        if (!mOwnPalette())
            return false;
        // Only the first three bytes of each 4-byte entry are faded; the entry whose index equals
        // fTransparentColor is skipped when a key is set.
        for (uint32_t i = 0; i < fNumColors; ++i)
        {
            if (fHasTransparentColor && i == fTransparentColor)
                continue;
            for (int c = 0; c < 3; ++c)
                fColorData[4 * i + c] = static_cast<unsigned char>(faded(fColorData[4 * i + c]));
        }
        return true;
    }

    // Borrowed pixels are faded in a copy, so that their lender keeps them.
    unsigned char* pixels = fImageData;
    if (!fDeleteImageData)
    {
        pixels = mMakeDuplicateOfImageData();
        if (pixels == nullptr)
            return false;
    }
    // Tables for 8-, 6- and 5-bit channels, picked per channel by its maximum: 255, 63, or
    // anything else for the 5-bit table; e.g. 5-bit value 20 at 0.5 becomes 10.
    int lookup8[256], lookup6[64], lookup5[32];
    for (int v = 0; v < 256; ++v)
        lookup8[v] = faded(v);
    for (int v = 0; v < 64; ++v)
        lookup6[v] = faded(v);
    for (int v = 0; v < 32; ++v)
        lookup5[v] = faded(v);
    const long rowWidth = long(mGetRowWidthInBytes());
    const bool hasKey = fHasTransparentColor;
    const uint32_t key = fTransparentColor;
    gWithPixelLayout(fRealBitDepth,
                     [&](auto layout)
                     {
                         using L = decltype(layout);
                         auto isKey = [&](uint32_t v)
                         {
                             // 15-bit keys compare only the low 15 bits, so the unused top bit
                             // never hides a match.
                             if constexpr (L::kDepth == 15)
                                 return ((v ^ key) & 0x7FFF) == 0;
                             else
                                 return v == key; // 24 bits load as blue | green << 8 | red << 16
                         };
                         for (uint32_t y = 0; y < fHeight; ++y)
                         {
                             unsigned char* p = gRowAt(pixels, long(y), rowWidth);
                             for (uint32_t x = 0; x < fWidth; ++x, p += L::kBytes)
                             {
                                 uint32_t v = L::load(p);
                                 if (hasKey && isKey(v))
                                     continue;
                                 for (int c = 0; c < 3; ++c)
                                 {
                                     const int* lookup = L::kMax[c] == 255  ? lookup8
                                                         : L::kMax[c] == 63 ? lookup6
                                                                            : lookup5;
                                     v = gWithChannel<L>(v, c, lookup[gGetChannel<L>(v, c)]);
                                 }
                                 L::store(p, v);
                             }
                         }
                     });
    // The faded copy becomes this image's own buffer in place of the borrowed one.
    if (pixels != fImageData)
        mInstallOwnedPixels(pixels, fWidth, fHeight, uint32_t(rowWidth));
    return true;
}

bool tImage::mCompressColorSpace(eColorCompressionLevel level)
{
    static constexpr int kLevels[10] = {0, 176, 136, 116, 102, 90, 80, 70, 60, 50};
    // No level or an out-of-range level fails; depths other than 24 and 32 succeed unchanged.
    if (level <= kColorCompressionNone || level > kColorCompressionLevel9 || fImageData == nullptr)
        return false;
    if (fBitDepth != 24 && fBitDepth != 32)
        return true;
    // N levels evenly spaced in the square of the intensity.
    const double steps = kLevels[level] - 1;
    unsigned char lookup[256];
    for (int v = 0; v < 256; ++v)
    {
        const double unit = v / 255.0;
        // Example, level 9: steps 49; v 128 gives unit 0.502, squared 0.252, times 49 is 12.35,
        // rounded to 12; the square root of 12/49 times 255 is 126.2, which rounds to 126.
        const double q = std::trunc(unit * unit * steps + 0.5);
        lookup[v] = static_cast<unsigned char>(std::sqrt(q / steps) * 255 + 0.5);
    }
    // Every byte of each row's pixels is mapped, the fourth byte of 32-bit pixels included; row
    // padding is left alone.
    const size_t rowBytes = size_t(fWidth) * (fBitDepth / 8);
    const size_t rowWidth = mGetRowWidthInBytes();
    for (uint32_t y = 0; y < fHeight; ++y)
    {
        unsigned char* p = fImageData + y * rowWidth;
        for (size_t i = 0; i < rowBytes; ++i)
            p[i] = lookup[p[i]];
    }
    return true;
}

bool tImage::mRotate(long rowWidth, bool clockwise)
{
    if (!gImagePixelsFit(fWidth, fHeight) || fImageData == nullptr || rowWidth > long(UINT32_MAX))
        return false;
    const uint32_t minimum = gImageRowBytes(fHeight, fBitDepth);
    if (minimum == 0)
        return false;
    // The caller's row width is used when at least the minimum for a turned row, else the minimum;
    // 0 or a negative value takes the minimum.
    const uint32_t newRowWidth = std::max<uint32_t>(uint32_t(std::max(rowWidth, 0L)), minimum);
    // fWidth rows, because the old columns become the new rows.
    std::unique_ptr<unsigned char[]> buffer(gNewImageBuffer(fWidth, newRowWidth));
    if (!buffer)
        return false;
    const auto turn = clockwise ? gRotateBitmap90DegreesCW : gRotateBitmap90DegreesCCW;
    if (!turn(fImageData, long(fWidth), long(fHeight), long(mGetRowWidthInBytes()),
              long(fRealBitDepth), fTopDown, buffer.get(), long(newRowWidth)))
        return false;
    if (fAlphaMask != nullptr)
    {
        // The mask turns as a temporary 8-bit image with the same row order. Its delete flag is
        // cleared before this image takes over the turned buffer.
        tImage mask(fAlphaMask, fWidth, fHeight, 8);
        mask.mSetRowWidthInBytes(fAlphaMaskRowWidth);
        mask.mSetTopDown(fTopDown);
        const bool turned =
            clockwise ? mask.mRotateImage90DegreesCW(0) : mask.mRotateImage90DegreesCCW(0);
        if (!turned)
            return false;
        mask.mSetDeleteFullImageDataOnExit(false);
        mInstallOwnedAlphaMask(mask.mGetFullImage(), uint32_t(mask.mGetRowWidthInBytes()));
    }
    // Width and height are passed swapped.
    mInstallOwnedPixels(buffer.release(), fHeight, fWidth, newRowWidth);
    return true;
}

bool tImage::mRotateImage90DegreesCW(long rowWidth)
{
    return mRotate(rowWidth, true);
}

bool tImage::mRotateImage90DegreesCCW(long rowWidth)
{
    return mRotate(rowWidth, false);
}

bool tImage::mClipImage(long x, long y, long width, long height, long rowWidth)
{
    // Zero or less means up to the right or bottom edge; e.g. fWidth 100, x 30 and width 0 give
    // 70.
    if (width <= 0)
        width = long(fWidth) - x;
    if (height <= 0)
        height = long(fHeight) - y;
    if (x < 0 || y < 0 || fImageData == nullptr || rowWidth > long(UINT32_MAX))
        return false;
    const long clippedWidth = std::min(width, long(fWidth) - x);
    const long clippedHeight = std::min(height, long(fHeight) - y);
    if (clippedWidth <= 0 || clippedHeight <= 0)
        return false;
    const uint32_t minimum = gImageRowBytes(uint64_t(width), fBitDepth);
    if (minimum == 0)
        return false;
    const uint32_t newRowWidth = std::max<uint32_t>(uint32_t(std::max(rowWidth, 0L)), minimum);
    // Allocated before the mask is clipped, so that a failure changes nothing.
    std::unique_ptr<unsigned char[]> buffer(gNewImageBuffer(uint64_t(clippedHeight), newRowWidth));
    if (!buffer)
        return false;
    if (fAlphaMask != nullptr)
    {
        tImage mask(fAlphaMask, fWidth, fHeight, 8);
        mask.mSetRowWidthInBytes(fAlphaMaskRowWidth);
        mask.mSetTopDown(fTopDown);
        // The mask is clipped with the same rectangle and the pixel buffer's row width, so both
        // end with one stride.
        if (!mask.mClipImage(x, y, clippedWidth, clippedHeight, newRowWidth))
            return false;
        mask.mSetDeleteFullImageDataOnExit(false);
        mInstallOwnedAlphaMask(mask.mGetFullImage(), uint32_t(mask.mGetRowWidthInBytes()));
    }
    tImageCopyInfo info = tImageCopyInfo::sPlain(3);
    // Copies the clipped rectangle to the start of the new buffer; on failure the mask is already
    // clipped and installed.
    if (!mCopyImage(buffer.get(), 0, newRowWidth, &info, uint32_t(x), uint32_t(y),
                    uint32_t(clippedWidth), uint32_t(clippedHeight)))
        return false;
    mInstallOwnedPixels(buffer.release(), uint32_t(clippedWidth), uint32_t(clippedHeight),
                        newRowWidth);
    return true;
}
