/*
 * Implements the model half of tImage: construction, the three buffers with their owner flags, the
 * row width cached on first read, translation of key colours to and from the image's pixel format,
 * the per-pixel transparency test, and lazy extraction of an alpha mask from 32-bit pixels. Each
 * buffer setter first calls the matching clear, which frees only an owned buffer, so a newly
 * installed buffer starts borrowed unless it goes through mInstallOwnedPixels or
 * mInstallOwnedAlphaMask. Key colours are stored in the image's own format, so both
 * mSetTransparentColor and mGetTransparentColor go through fRealBitDepth, and a palette, when
 * present, is consulted first.
 */
#include "Image/tImage.h"

#include "BasicEngine/qdelete.h"
#include "Image/ImageBitMasks.h"
#include "Image/ImageBuffers.h"
#include "Image/PixelLayouts.h"

#include <algorithm>
#include <cstring>

namespace
{

// Depth 15 is stored in 16-bit pixels; every other depth is stored as given.
uint32_t storageDepthOf(unsigned long depth)
{
    return depth == 15 ? 16 : uint32_t(depth);
}

// A mask row of one byte per pixel, padded to four bytes.
uint32_t maskRowBytesFor(uint32_t width)
{
    return gImageRowBytes(width, 8);
}

// Copies rows × rowBytes into a new buffer handed to the caller; null data or a failed allocation
// gives nullptr.
unsigned char* duplicate(const unsigned char* data, uint64_t rows, uint64_t rowBytes)
{
    if (data == nullptr)
        return nullptr;
    // Every byte is copied over, padding included.
    unsigned char* copy = gNewUnclearedImageBuffer(rows, rowBytes, rowBytes);
    if (copy != nullptr)
        std::memcpy(copy, data, gImageBufferBytes(rows, rowBytes));
    return copy;
}

} // namespace

tImage::tImage() = default;

// fRealBitDepth keeps the requested depth and fBitDepth the storage depth, so a 15-bit image gets
// the row width of 16-bit pixels. No pixel buffer is allocated.
tImage::tImage(unsigned long width, unsigned long height, unsigned long depth)
    : fWidth(uint32_t(width)), fHeight(uint32_t(height)),
      fRowWidthInBytes(gImageRowBytes(uint32_t(width), storageDepthOf(depth))),
      fRealBitDepth(uint32_t(depth)), fBitDepth(storageDepthOf(depth))
{
}

tImage::tImage(unsigned char* pixels, unsigned long width, unsigned long height,
               unsigned long depth)
    : tImage(width, height, depth)
{
    // fDeleteImageData stays false, so these pixels are borrowed and never freed by this image.
    fImageData = pixels;
}

tImage::~tImage()
{
    // Each clear frees its buffer only when its owner flag is set.
    mClearImageData();
    mClearColorData();
    mClearAlphaMask();
}

void tImage::mReset()
{
    // The clears run first, while the owner flags still describe the buffers; then every field
    // returns to its member default.
    mClearImageData();
    mClearColorData();
    mClearAlphaMask();
    fWidth = fHeight = fRowWidthInBytes = 0;
    fRealBitDepth = fBitDepth = 0;
    fTransparentColor = 0;
    fHasTransparentColor = false;
    fTopDown = true;
    fStretchQuality = kImageStretchQualityNormal;
    fOverlayPercent = 100;
    fMaxAlphaValue = 255;
    fContainsAlphaMask = false;
}

void tImage::mClearImageData()
{
    // The pointer and flag are reset whether or not the buffer was freed, so a second clear cannot
    // free it again.
    if (fDeleteImageData)
        qdelete(fImageData, true);
    fImageData = nullptr;
    fDeleteImageData = false;
}

void tImage::mClearColorData()
{
    if (fDeleteColorData)
        qdelete(fColorData, true);
    fColorData = nullptr;
    fDeleteColorData = false;
    // Dropping the count with the palette makes mUsesPalette false.
    fNumColors = 0;
}

void tImage::mClearAlphaMask()
{
    if (fDeleteAlphaMask)
        qdelete(fAlphaMask, true);
    fAlphaMask = nullptr;
    fDeleteAlphaMask = false;
    fAlphaMaskRowWidth = 0;
}

unsigned long tImage::mGetRowWidthInBytes() const
{
    // 0 means not yet known. A nonzero value is kept even after mSetWidth or mSetBitDepth, so it
    // must be set to 0 to be recomputed.
    if (fRowWidthInBytes == 0)
        fRowWidthInBytes = gImageRowBytes(fWidth, fBitDepth);
    return fRowWidthInBytes;
}

void tImage::mSetFullImage(unsigned char* pixels)
{
    // Installing the current buffer again keeps its owner flag; a new buffer replaces the old one,
    // freed if owned, and is itself borrowed.
    if (pixels == fImageData)
        return;
    mClearImageData();
    fImageData = pixels;
}

void tImage::mSetColorData(unsigned char* palette, unsigned long count)
{
    // A new palette is borrowed; the count is stored even when the pointer is unchanged.
    if (palette != fColorData)
    {
        mClearColorData();
        fColorData = palette;
    }
    fNumColors = uint32_t(count);
}

void tImage::mSetAlphaMask(unsigned char* mask, unsigned long rowWidth)
{
    // The mask already installed keeps its owner flag.
    if (mask != fAlphaMask)
    {
        mClearAlphaMask();
        fAlphaMask = mask;
    }
    // rowWidth 0 with a mask means one byte per pixel at the padded row width; a null mask always
    // leaves 0.
    fAlphaMaskRowWidth = uint32_t(rowWidth);
    if (rowWidth == 0 && mask != nullptr)
        fAlphaMaskRowWidth = maskRowBytesFor(fWidth);
    if (mask == nullptr)
        fAlphaMaskRowWidth = 0;
}

unsigned char* tImage::mMakeDuplicateOfImageData()
{
    // fHeight rows of the full row width, padding included.
    return duplicate(fImageData, fHeight, mGetRowWidthInBytes());
}

unsigned char* tImage::mMakeDuplicateOfColorData()
{
    // Four bytes per palette entry.
    return duplicate(fColorData, fNumColors, 4);
}

unsigned char* tImage::mMakeDuplicateOfAlphaMask()
{
    // A separate mask is copied as it stands; otherwise only a 32-bit image marked as carrying
    // alpha yields one, built from byte 3 of each pixel.
    if (fAlphaMask != nullptr)
        return duplicate(fAlphaMask, fHeight, fAlphaMaskRowWidth);
    if (fBitDepth != 32 || !fContainsAlphaMask || fImageData == nullptr)
        return nullptr;
    const uint32_t maskRow = maskRowBytesFor(fWidth);
    unsigned char* mask = gNewImageBuffer(fHeight, maskRow);
    if (mask == nullptr)
        return nullptr;
    const size_t rowWidth = mGetRowWidthInBytes();
    for (uint32_t y = 0; y < fHeight; ++y)
    {
        const unsigned char* p = fImageData + y * rowWidth + 3;
        unsigned char* m = mask + size_t(y) * maskRow;
        for (uint32_t x = 0; x < fWidth; ++x, p += 4)
            m[x] = *p;
        // The padding past the last pixel of each mask row is zeroed.
        std::memset(m + fWidth, 0, maskRow - fWidth);
    }
    return mask;
}

void tImage::mSetTransparentColor(unsigned long packed)
{
    // Stored with no conversion, so the value must already be a palette index or a pixel in this
    // image's format.
    fTransparentColor = uint32_t(packed);
    fHasTransparentColor = true;
}

void tImage::mSetTransparentColor(unsigned char red, unsigned char green, unsigned char blue)
{
    // A palette image first looks for an entry whose blue, green and red bytes all match; the
    // first match's index becomes the key, and with no match the depth conversion below runs.
    if (mUsesPalette())
    {
        for (uint32_t i = 0; i < fNumColors; ++i)
        {
            const unsigned char* entry = fColorData + 4 * i;
            if (entry[0] == blue && entry[1] == green && entry[2] == red)
            {
                mSetTransparentColor(i);
                return;
            }
        }
    }
    // Rounds an 8-bit channel to 5 bits: 128 gives (128 + 4) >> 3 = 16, and 255 gives 262 >> 3 =
    // 32, clamped to 31.
    auto to5 = [](uint32_t c) { return std::min(31u, (c + c / 32) >> 3); };
    switch (fRealBitDepth)
    {
    // Depths 1, 4 and 8 use red alone. At 1 bit red 128 gives 192 >> 7 = 1 and red 85 gives 127 >>
    // 7 = 0; at 4 bits red 255 gives 270 >> 4 = 16, clamped to 15.
    case 1:
        mSetTransparentColor(std::min(1u, (red + red / 2u) >> 7));
        break;
    case 4:
        mSetTransparentColor(std::min(15u, (red + red / 16u) >> 4));
        break;
    // An 8-bit image uses red itself, palette or not, once no entry matched.
    case 8:
        mSetTransparentColor(red);
        break;
    case 15:
        mSetTransparentColor(to5(blue) | to5(green) << 5 | to5(red) << 10);
        break;
    case 16:
        // Green keeps 6 bits here: 255 gives 258 >> 2 = 64, clamped to 63.
        mSetTransparentColor(to5(blue) | std::min(63u, (green + green / 64u) >> 2) << 5 |
                             to5(red) << 11);
        break;
    case 24:
    case 32:
        mSetTransparentColor(uint32_t(blue) | uint32_t(green) << 8 | uint32_t(red) << 16);
        break;
    // Any other depth leaves the key and its flag unchanged.
    default:
        break;
    }
}

void tImage::mGetTransparentColor(unsigned char& red, unsigned char& green, unsigned char& blue)
{
    red = green = blue = 0;
    const uint32_t key = fTransparentColor;
    // The palette is read only for a set key that indexes an entry; otherwise the stored key is
    // decoded by depth whether or not the flag is set.
    if (mUsesPalette() && fHasTransparentColor && key < fNumColors)
    {
        const unsigned char* entry = fColorData + 4 * key;
        blue = entry[0];
        green = entry[1];
        red = entry[2];
        return;
    }
    auto set = [&](uint32_t r, uint32_t g, uint32_t b)
    {
        red = static_cast<unsigned char>(r);
        green = static_cast<unsigned char>(g);
        blue = static_cast<unsigned char>(b);
    };
    switch (fRealBitDepth)
    {
    case 1:
    {
        const uint32_t v = (key & 1) ? 255 : 0;
        set(v, v, v);
        break;
    }
    case 4:
        set((key & 15) * 17, (key & 15) * 17, (key & 15) * 17);
        break;
    case 8:
        set(key & 255, key & 255, key & 255);
        break;
    case 15:
        set(gExpand5To8((key >> 10) & 31), gExpand5To8((key >> 5) & 31), gExpand5To8(key & 31));
        break;
    case 16:
        set(gExpand5To8((key >> 11) & 31), gExpand6To8((key >> 5) & 63), gExpand5To8(key & 31));
        break;
    case 24:
    case 32:
        set((key >> 16) & 255, (key >> 8) & 255, key & 255);
        break;
    // Other depths report black.
    default:
        break;
    }
}

bool tImage::mIsTransparent(long x, long y)
{
    // Points outside the image, and an image without pixels, are never transparent.
    if (x < 0 || y < 0 || x >= long(fWidth) || y >= long(fHeight) || fImageData == nullptr)
        return false;
    const unsigned char* row = fImageData + size_t(y) * mGetRowWidthInBytes();
    // Palette images skip both the alpha and the overlay test. Alpha 0 makes the pixel
    // transparent; any other alpha still falls through to the key test.
    if (mHasAlphaMask() && !mUsesPalette())
    {
        // Alpha carried in 32-bit pixels is read before a separate mask.
        const unsigned char alpha = fBitDepth == 32 && fContainsAlphaMask
                                        ? row[size_t(x) * 4 + 3]
                                        : fAlphaMask[size_t(y) * fAlphaMaskRowWidth + size_t(x)];
        if (alpha == 0)
            return true;
    }
    else if (fOverlayPercent < 2 && !mUsesPalette())
    {
        // Without alpha, an overlay of 0 or 1 percent makes every pixel count as transparent.
        return true;
    }
    if (!fHasTransparentColor)
        return false;
    const uint32_t key = fTransparentColor;
    switch (fRealBitDepth)
    {
    case 1:
        // g1BitMask selects pixel x's bit in its byte; the pixel matches when that bit equals the
        // key's low bit.
        return ((row[x >> 3] & g1BitMask[x & 7]) != 0) == ((key & 1) != 0);
    case 4:
    {
        // Even x is the high nibble, odd x the low one.
        const uint32_t nibble = (x & 1) ? (row[x >> 1] & 15) : (row[x >> 1] >> 4);
        return nibble == (key & 15);
    }
    case 8:
        return row[x] == (key & 255);
    case 15:
        // The spare top bit of a 15-bit pixel is ignored on both sides.
        return (gLoadPixel16(row + 2 * x) & 0x7FFF) == (key & 0x7FFF);
    case 16:
        return gLoadPixel16(row + 2 * x) == key;
    case 24:
        // A 24-bit key is compared on its low three bytes only.
        return gLoadPixel24(row + 3 * x) == (key & 0xFFFFFF);
    case 32:
        return gLoadPixel32(row + 4 * x) == key;
    default:
        return false;
    }
}

void tImage::mSetOverlayPercent(long percent)
{
    // Clamped into 0 to 100: −5 gives 0, 150 gives 100.
    fOverlayPercent = int32_t(std::clamp(percent, 0L, 100L));
}

unsigned char* tImage::mGetAlphaMask()
{
    // Alpha carried in 32-bit pixels is extracted once into an owned mask; later changes to the
    // pixels' alpha bytes do not reach it. A failed extraction returns nullptr.
    if (fContainsAlphaMask && fAlphaMask == nullptr)
    {
        unsigned char* mask = mMakeDuplicateOfAlphaMask();
        if (mask != nullptr)
            mInstallOwnedAlphaMask(mask, maskRowBytesFor(fWidth));
    }
    return fAlphaMask;
}

bool tImage::mHasAlphaMask()
{
    return fAlphaMask != nullptr || (fBitDepth == 32 && fContainsAlphaMask);
}

unsigned long tImage::mGetAlphaMaskRowWidthInBytes()
{
    if (fAlphaMask != nullptr)
        return fAlphaMaskRowWidth;
    if (fBitDepth == 32 && fContainsAlphaMask)
        return maskRowBytesFor(fWidth);
    return 0;
}

bool tImage::mLoadImageFromOpenFile(tIOInterface*)
{
    // Stream input is not handled here: every call reports failure.
    return false;
}

unsigned long tImage::mAppendImageToOpenFile(tIOInterface*)
{
    // Nothing is written; 0 is returned.
    return 0;
}

bool tImage::mUsesPalette()
{
    // A palette counts only with at least one entry and a storage depth of 8 bits or less.
    return fColorData != nullptr && fNumColors != 0 && fBitDepth <= 8;
}

unsigned char* tImage::mCreateGrayScalePalette(long bits)
{
    // bits 1 gives 2 entries with step 255, 4 gives 16 with step 17, and 3 gives 8 with step 255 /
    // 7 = 36, so its last level is 252, not 255.
    if (bits < 1 || bits > 8)
        return nullptr;
    const uint32_t count = 1u << bits;
    const uint32_t step = 255 / (count - 1);
    unsigned char* palette = new unsigned char[count * 4];
    for (uint32_t i = 0; i < count; ++i)
    {
        const unsigned char level = static_cast<unsigned char>(i * step);
        palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = level;
        // The fourth byte of each entry is 0.
        palette[4 * i + 3] = 0;
    }
    return palette;
}

bool tImage::mBlendsThroughAlpha(const tImageCopyInfo* info)
{
    // A null info honours alpha, overlay and key alike; palette images never blend through alpha
    // or fade.
    return (info == nullptr || !info->fIgnoreAlphaMask) && mHasAlphaMask() && !mUsesPalette();
}

bool tImage::mFadesByOverlay(const tImageCopyInfo* info)
{
    return (info == nullptr || !info->fIgnoreOverlay) && fOverlayPercent < 100 && !mUsesPalette();
}

bool tImage::mHonoursKey(const tImageCopyInfo* info)
{
    return fHasTransparentColor && (info == nullptr || !info->fIgnoreTransparentColor);
}

void tImage::mInstallOwnedPixels(unsigned char* pixels, uint32_t width, uint32_t height,
                                 uint32_t rowWidth)
{
    // An owned old buffer is freed. The depth fields are left alone, so the caller sets them to
    // match the new pixels.
    mClearImageData();
    fImageData = pixels;
    fDeleteImageData = true;
    fWidth = width;
    fHeight = height;
    fRowWidthInBytes = rowWidth;
}

void tImage::mInstallOwnedAlphaMask(unsigned char* mask, uint32_t rowWidth)
{
    mClearAlphaMask();
    fAlphaMask = mask;
    fDeleteAlphaMask = true;
    fAlphaMaskRowWidth = rowWidth;
}

bool tImage::mOwnPalette()
{
    // Nothing to do without a palette or with one already owned. A failed copy returns false and
    // leaves the borrowed palette in place; on success the borrowed one is dropped, not freed.
    if (fColorData == nullptr || fDeleteColorData)
        return true;
    unsigned char* copy = mMakeDuplicateOfColorData();
    if (copy == nullptr)
        return false;
    fColorData = copy;
    fDeleteColorData = true;
    return true;
}
