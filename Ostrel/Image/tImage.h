/*
 * Declares tImage, which implements tImageBase, inherited virtually, with its own fields, and adds
 * one virtual worker per depth and mode for copying, for area-averaged stretching and for the
 * visible-pixel rectangle. The blit mode enum is only declared here, opaque with an int base, so
 * that the private blit templates can name it without its defining header. Private helpers decide
 * from the caller's tImageCopyInfo whether alpha, overlay and key take part, install buffers this
 * image allocated as owned, and take a borrowed palette into ownership before it is changed. The
 * fields keep both the requested and the storage depth, so a 15-bit image stores 16-bit pixels
 * while key handling still sees 15.
 */
#pragma once

#include "Image/tImageBase.h"

#include <cstddef>
#include <cstdint>

namespace ImageKernels
{
// An opaque declaration must repeat the int base given where the enum is defined.
enum class eBlitMode : int;
}

// The engine's software raster image: pixels of depth 1, 4, 8, 15 (stored in 16
// bits), 16, 24 or 32 in rows padded to four bytes, an optional palette of
// blue, green, red, alpha entries, an optional 8-bit alpha mask, an optional
// key colour, an overlay percentage that fades the image when it is copied,
// and the row order. Each of the three buffers is owned or borrowed by its own
// flag; an owned buffer is freed when it is replaced, cleared or the image is
// destroyed, a borrowed one never.
//
// Copying, stretching and the bounding rectangle are split into one virtual
// worker per depth and mode, so that no inner loop tests the depth or the mode
// and a derived image can replace any worker. Their implementations live in
// tImageCopying.cpp, tImageStretching.cpp, tImageConversions.cpp and
// tImageBounds.cpp; the model itself in tImage.cpp.
class tImage : public virtual tImageBase
{
public:
    // No buffers, and every field at its member default.
    tImage();
    // An empty image of that size: no pixel buffer yet.
    tImage(unsigned long width, unsigned long height, unsigned long depth);
    // The same with the given pixels installed, borrowed.
    tImage(unsigned char* pixels, unsigned long width, unsigned long height, unsigned long depth);
    // Frees each buffer whose owner flag is set; borrowed buffers stay with their owners.
    ~tImage() override;

    // The model.
    void mReset() override;
    // Each clear frees its buffer only when owned, then drops the pointer and the ownership; the
    // palette clear also sets the count to 0 and the mask clear the mask row width.
    void mClearImageData() override;
    void mClearColorData() override;
    void mClearAlphaMask() override;

    unsigned long mGetWidth() const override { return fWidth; }
    // Changes only the field: neither the buffer nor a cached row width follows.
    void mSetWidth(unsigned long width) override { fWidth = uint32_t(width); }
    unsigned long mGetHeight() const override { return fHeight; }
    void mSetHeight(unsigned long height) override { fHeight = uint32_t(height); }
    // Computed from the width and the storage depth on the first read when 0.
    unsigned long mGetRowWidthInBytes() const override;
    // Setting 0 makes the next read recompute the row width from the width and the storage depth.
    void mSetRowWidthInBytes(unsigned long rowWidth) override
    {
        fRowWidthInBytes = uint32_t(rowWidth);
    }
    // The storage depth, 16 for a 15-bit image.
    unsigned long mGetBitDepth() const override { return fBitDepth; }
    void mSetBitDepth(unsigned long depth) override { fBitDepth = uint32_t(depth); }
    // The requested depth, which key colour conversion and the key test go by.
    unsigned long mGetBitDepthOfRealDataOnly() const override { return fRealBitDepth; }
    void mSetBitDepthOfRealDataOnly(unsigned long depth) override
    {
        fRealBitDepth = uint32_t(depth);
    }
    // Integer division of the storage depth: 2 for 15 and 16 bits, 3 for 24, 0 for 1 and 4 bits.
    unsigned long mGetBytesPerPixel() const override { return fBitDepth / 8; }

    // Returns the pointer only; the owner flag is unchanged.
    unsigned char* mGetFullImage() override { return fImageData; }
    // Installs a borrowed buffer and frees an owned old one; passing the current buffer keeps its
    // flag.
    void mSetFullImage(unsigned char* pixels) override;
    // Setting true on a borrowed buffer makes this image free it on the next clear, replacement or
    // destruction.
    void mSetDeleteFullImageDataOnExit(bool owns) override { fDeleteImageData = owns; }
    bool mDeleteFullImageDataOnExit() override { return fDeleteImageData; }
    // Each returns a new buffer for the caller, or null when there is nothing to copy or
    // allocation fails; the mask copy can be built from 32-bit pixels that carry alpha.
    unsigned char* mMakeDuplicateOfImageData() override;
    unsigned char* mMakeDuplicateOfColorData() override;
    unsigned char* mMakeDuplicateOfAlphaMask() override;
    unsigned char* mGetColorData() override { return fColorData; }
    // count is stored even when the palette pointer is the current one; a new pointer is borrowed.
    void mSetColorData(unsigned char* palette, unsigned long count) override;
    unsigned long mGetNumColors() override { return fNumColors; }
    void mSetDeleteColorDataDataOnExit(bool owns) override { fDeleteColorData = owns; }
    bool mDeleteColorDataDataOnExit() override { return fDeleteColorData; }

    // Stored as given, as a palette index or a pixel in this image's format, and marked as set.
    void mSetTransparentColor(unsigned long packed) override;
    // Matches palette entries first, then packs the colour for the requested depth; an unhandled
    // depth leaves the key unchanged.
    void mSetTransparentColor(unsigned char red, unsigned char green, unsigned char blue) override;
    // The raw key, in the image's own format.
    unsigned long mGetTransparentColor() override { return fTransparentColor; }
    // Decodes the key to 8-bit channels; a 15- or 16-bit key is widened through gExpand5To8 and
    // gExpand6To8, and any depth not handled gives black.
    void mGetTransparentColor(unsigned char& red, unsigned char& green,
                              unsigned char& blue) override;
    bool mHasTransparentColor() override { return fHasTransparentColor; }
    // Clearing the flag keeps the key value for later use.
    void mHasTransparentColor(bool has) override { fHasTransparentColor = has; }
    // True for zero alpha, for an overlay below 2 percent when there is no alpha, or for a key
    // match; palette images are tested by key only, and points outside the image are never
    // transparent.
    bool mIsTransparent(long x, long y) override;
    // Clamped into 0 to 100.
    void mSetOverlayPercent(long percent) override;
    long mGetOverlayPercent() override { return fOverlayPercent; }

    // rowWidth 0 takes the padded one-byte-per-pixel width; a new mask is borrowed and a null one
    // clears the current mask.
    void mSetAlphaMask(unsigned char* mask, unsigned long rowWidth) override;
    // Only stored and returned by these accessors.
    void mSetMaxAlphaValue(unsigned char maximum) override { fMaxAlphaValue = maximum; }
    unsigned char mGetMaxAlphaValue() override { return fMaxAlphaValue; }
    // May allocate: a 32-bit image that carries alpha gets an owned mask extracted from its pixels
    // on the first call.
    unsigned char* mGetAlphaMask() override;
    // True for a separate mask or for alpha carried in 32-bit pixels.
    bool mHasAlphaMask() override;
    // Only marks the pixels; nothing is converted. The mark counts only while the storage depth is
    // 32.
    void m32BitImageContainsAlphaMask(bool carries) override { fContainsAlphaMask = carries; }
    bool m32BitImageContainsAlphaMask() override { return fContainsAlphaMask; }
    // The separate mask's row width, or for alpha carried in pixels the width an extracted mask
    // would have; 0 with no alpha.
    unsigned long mGetAlphaMaskRowWidthInBytes() override;
    void mSetDeleteAlphaMaskOnExit(bool owns) override { fDeleteAlphaMask = owns; }
    bool mDeleteAlphaMaskOnExit() override { return fDeleteAlphaMask; }

    // Only stored here; mIsTransparent addresses row y at y × the row width either way.
    void mSetTopDown(bool topDown) override { fTopDown = topDown; }
    bool mGetTopDown() override { return fTopDown; }
    void mSetStretchQuality(eImageStretchQuality quality) override { fStretchQuality = quality; }
    eImageStretchQuality mGetStretchQuality() override { return fStretchQuality; }

    // In tImage loading from a stream returns false and appending returns 0.
    bool mLoadImageFromOpenFile(tIOInterface* stream) override;
    unsigned long mAppendImageToOpenFile(tIOInterface* stream) override;
    // Loading and writing by path (tImageFiles.cpp).
    bool mLoadImage(const tString& path) override;
    bool mWriteImage(const tString& path) override;

    // True only with a palette of at least one entry and a storage depth of 8 bits or less.
    bool mUsesPalette();
    // A grey palette of 2^bits entries for 1 to 8 bits (the caller owns it).
    static unsigned char* mCreateGrayScalePalette(long bits);

    // Conversions, adjustments and geometry (tImageConversions.cpp).
    bool mConvertImageTo24Bits() override;
    bool mConvertImageTo15Bits() override;
    bool mConvertImageTo16Bits() override;
    bool mConvertImageTo32Bits() override;
    bool mConvertImageToBottomUp() override;
    bool mConvertImageToTopDown() override;
    bool mSwapRedForBlue() override;
    bool mAdjustImageBrightness(long amount) override;
    bool mAdjustImageContrast(long amount) override;
    bool mAdjustImageChannel(long red, long green, long blue) override;
    bool mSharpenImage() override;
    bool mBlurImage() override;
    bool mReplaceColor(long red, long green, long blue, long newRed, long newGreen,
                       long newBlue) override;
    bool mFadeToBlack(float factor) override;
    bool mCompressColorSpace(eColorCompressionLevel level) override;
    bool mRotateImage90DegreesCW(long rowWidth) override;
    bool mRotateImage90DegreesCCW(long rowWidth) override;
    bool mClipImage(long x, long y, long width, long height, long rowWidth) override;

    // Copying (tImageCopying.cpp).
    bool mCopyImage(unsigned char* dst, unsigned long dstX, unsigned long dstRowWidth,
                    tImageCopyInfo* info, unsigned long srcX, unsigned long srcY,
                    unsigned long width, unsigned long height) override;
    // The overlay is clamped to 0 to 100, so this means 0 or 1 percent, the level at which
    // mIsTransparent counts every pixel of a non-palette image without alpha as transparent.
    bool mIsOverlayAtMinValue() { return fOverlayPercent < 2; }
    // After clamping this means exactly 100.
    bool mIsOverlayAtMaxValue() { return fOverlayPercent >= 100; }

    // The copy workers take the rectangle already cut to the image.
    virtual bool mAlphaCopyTransparentImage1Bit(unsigned char* dst, uint32_t dstX,
                                                uint32_t dstRowWidth, uint32_t srcX, uint32_t srcY,
                                                uint32_t width, uint32_t height);
    virtual bool mAlphaCopyTransparentImage4Bit(unsigned char* dst, uint32_t dstX,
                                                uint32_t dstRowWidth, uint32_t srcX, uint32_t srcY,
                                                uint32_t width, uint32_t height);
    virtual bool mAlphaCopyTransparentImage8Bit(unsigned char* dst, uint32_t dstX,
                                                uint32_t dstRowWidth, uint32_t srcX, uint32_t srcY,
                                                uint32_t width, uint32_t height);
    virtual bool mAlphaCopyTransparentImage15Bit(unsigned char* dst, uint32_t dstX,
                                                 uint32_t dstRowWidth, uint32_t srcX, uint32_t srcY,
                                                 uint32_t width, uint32_t height);
    virtual bool mAlphaCopyTransparentImage16Bit(unsigned char* dst, uint32_t dstX,
                                                 uint32_t dstRowWidth, uint32_t srcX, uint32_t srcY,
                                                 uint32_t width, uint32_t height);
    virtual bool mAlphaCopyTransparentImage24Bit(unsigned char* dst, uint32_t dstX,
                                                 uint32_t dstRowWidth, uint32_t srcX, uint32_t srcY,
                                                 uint32_t width, uint32_t height);
    virtual bool mAlphaCopyTransparentImage32Bit(unsigned char* dst, uint32_t dstX,
                                                 uint32_t dstRowWidth, uint32_t srcX, uint32_t srcY,
                                                 uint32_t width, uint32_t height);
    // The same seven depths without Transparent in the name. 15 and 16 bits keep separate workers
    // although both are stored in 16 bits, since their channel layouts differ: three 5-bit fields
    // with a spare top bit against 5, 6 and 5 bits.
    virtual bool mAlphaCopyImage1Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                     uint32_t srcX, uint32_t srcY, uint32_t width, uint32_t height);
    virtual bool mAlphaCopyImage4Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                     uint32_t srcX, uint32_t srcY, uint32_t width, uint32_t height);
    virtual bool mAlphaCopyImage8Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                     uint32_t srcX, uint32_t srcY, uint32_t width, uint32_t height);
    virtual bool mAlphaCopyImage15Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                      uint32_t srcX, uint32_t srcY, uint32_t width,
                                      uint32_t height);
    virtual bool mAlphaCopyImage16Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                      uint32_t srcX, uint32_t srcY, uint32_t width,
                                      uint32_t height);
    virtual bool mAlphaCopyImage24Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                      uint32_t srcX, uint32_t srcY, uint32_t width,
                                      uint32_t height);
    virtual bool mAlphaCopyImage32Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                      uint32_t srcX, uint32_t srcY, uint32_t width,
                                      uint32_t height);
    virtual bool mOverlayCopyTransparentImage1Bit(unsigned char* dst, uint32_t dstX,
                                                  uint32_t dstRowWidth, uint32_t srcX,
                                                  uint32_t srcY, uint32_t width, uint32_t height);
    virtual bool mOverlayCopyTransparentImage4Bit(unsigned char* dst, uint32_t dstX,
                                                  uint32_t dstRowWidth, uint32_t srcX,
                                                  uint32_t srcY, uint32_t width, uint32_t height);
    virtual bool mOverlayCopyTransparentImage8Bit(unsigned char* dst, uint32_t dstX,
                                                  uint32_t dstRowWidth, uint32_t srcX,
                                                  uint32_t srcY, uint32_t width, uint32_t height);
    virtual bool mOverlayCopyTransparentImage15Bit(unsigned char* dst, uint32_t dstX,
                                                   uint32_t dstRowWidth, uint32_t srcX,
                                                   uint32_t srcY, uint32_t width, uint32_t height);
    virtual bool mOverlayCopyTransparentImage16Bit(unsigned char* dst, uint32_t dstX,
                                                   uint32_t dstRowWidth, uint32_t srcX,
                                                   uint32_t srcY, uint32_t width, uint32_t height);
    virtual bool mOverlayCopyTransparentImage24Bit(unsigned char* dst, uint32_t dstX,
                                                   uint32_t dstRowWidth, uint32_t srcX,
                                                   uint32_t srcY, uint32_t width, uint32_t height);
    virtual bool mOverlayCopyTransparentImage32Bit(unsigned char* dst, uint32_t dstX,
                                                   uint32_t dstRowWidth, uint32_t srcX,
                                                   uint32_t srcY, uint32_t width, uint32_t height);
    virtual bool mOverlayCopyImage1Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                       uint32_t srcX, uint32_t srcY, uint32_t width,
                                       uint32_t height);
    virtual bool mOverlayCopyImage4Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                       uint32_t srcX, uint32_t srcY, uint32_t width,
                                       uint32_t height);
    virtual bool mOverlayCopyImage8Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                       uint32_t srcX, uint32_t srcY, uint32_t width,
                                       uint32_t height);
    virtual bool mOverlayCopyImage15Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                        uint32_t srcX, uint32_t srcY, uint32_t width,
                                        uint32_t height);
    virtual bool mOverlayCopyImage16Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                        uint32_t srcX, uint32_t srcY, uint32_t width,
                                        uint32_t height);
    virtual bool mOverlayCopyImage24Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                        uint32_t srcX, uint32_t srcY, uint32_t width,
                                        uint32_t height);
    virtual bool mOverlayCopyImage32Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                        uint32_t srcX, uint32_t srcY, uint32_t width,
                                        uint32_t height);
    virtual bool mCopyTransparentImage1Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                           uint32_t srcX, uint32_t srcY, uint32_t width,
                                           uint32_t height);
    virtual bool mCopyTransparentImage4Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                           uint32_t srcX, uint32_t srcY, uint32_t width,
                                           uint32_t height);
    virtual bool mCopyTransparentImage8Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                           uint32_t srcX, uint32_t srcY, uint32_t width,
                                           uint32_t height);
    virtual bool mCopyTransparentImage15Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                            uint32_t srcX, uint32_t srcY, uint32_t width,
                                            uint32_t height);
    virtual bool mCopyTransparentImage16Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                            uint32_t srcX, uint32_t srcY, uint32_t width,
                                            uint32_t height);
    virtual bool mCopyTransparentImage24Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                            uint32_t srcX, uint32_t srcY, uint32_t width,
                                            uint32_t height);
    virtual bool mCopyTransparentImage32Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                            uint32_t srcX, uint32_t srcY, uint32_t width,
                                            uint32_t height);
    // Depths of 8 bits and above share one worker; at 4 and 1 bits several pixels share a byte, so
    // each of these depths has its own.
    virtual bool mCopyImage8BitOrHigher(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                        uint32_t srcX, uint32_t srcY, uint32_t width,
                                        uint32_t height);
    virtual bool mCopyImage4Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                uint32_t srcX, uint32_t srcY, uint32_t width, uint32_t height);
    virtual bool mCopyImage1Bit(unsigned char* dst, uint32_t dstX, uint32_t dstRowWidth,
                                uint32_t srcX, uint32_t srcY, uint32_t width, uint32_t height);

    // Stretching (tImageStretching.cpp).
    bool mStretchImage(long width, long height, long rowWidth) override;
    bool mStretchCopy(unsigned char* dst, long dstX, long dstY, long dstWidth, long dstHeight,
                      unsigned long dstRowWidth, tImageCopyInfo* info, long srcX, long srcY,
                      long srcWidth, long srcHeight) override;
    // The same stretch copy with float coordinates and sizes.
    bool mStretchCopyEx(unsigned char* dst, float dstX, float dstY, float dstWidth, float dstHeight,
                        unsigned long dstRowWidth, tImageCopyInfo* info, float srcX, float srcY,
                        float srcWidth, float srcHeight) override;
    bool mStretchTransparent(unsigned char* dst, long dstX, long dstY, long width, long height,
                             unsigned long dstRowWidth, tImageCopyInfo* info);

    // The area-averaging sampler; false sends the call to the nearest-pixel one.
    virtual bool mHighQuality1BitStretchCopy(unsigned char* dst, long dstX, long dstY,
                                             long dstWidth, long dstHeight,
                                             unsigned long dstRowWidth, tImageCopyInfo* info,
                                             long srcX, long srcY, long srcWidth, long srcHeight);
    virtual bool mHighQuality4BitStretchCopy(unsigned char* dst, long dstX, long dstY,
                                             long dstWidth, long dstHeight,
                                             unsigned long dstRowWidth, tImageCopyInfo* info,
                                             long srcX, long srcY, long srcWidth, long srcHeight);
    virtual bool mHighQuality8BitStretchCopy(unsigned char* dst, long dstX, long dstY,
                                             long dstWidth, long dstHeight,
                                             unsigned long dstRowWidth, tImageCopyInfo* info,
                                             long srcX, long srcY, long srcWidth, long srcHeight);
    virtual bool mHighQuality15BitStretchCopy(unsigned char* dst, long dstX, long dstY,
                                              long dstWidth, long dstHeight,
                                              unsigned long dstRowWidth, tImageCopyInfo* info,
                                              long srcX, long srcY, long srcWidth, long srcHeight);
    virtual bool mHighQuality16BitStretchCopy(unsigned char* dst, long dstX, long dstY,
                                              long dstWidth, long dstHeight,
                                              unsigned long dstRowWidth, tImageCopyInfo* info,
                                              long srcX, long srcY, long srcWidth, long srcHeight);
    virtual bool mHighQuality24BitStretchCopy(unsigned char* dst, long dstX, long dstY,
                                              long dstWidth, long dstHeight,
                                              unsigned long dstRowWidth, tImageCopyInfo* info,
                                              long srcX, long srcY, long srcWidth, long srcHeight);
    virtual bool mHighQuality32BitStretchCopy(unsigned char* dst, long dstX, long dstY,
                                              long dstWidth, long dstHeight,
                                              unsigned long dstRowWidth, tImageCopyInfo* info,
                                              long srcX, long srcY, long srcWidth, long srcHeight);

    // Visible-pixel bounds and drawing (tImageBounds.cpp).
    bool mGetNonTransparentBoundingRect(long& x, long& y, long& width, long& height) override;
    // Seven plain and seven AlphaMask workers, one per depth, and two more for 32-bit pixels that
    // carry alpha.
    virtual bool mGetNonTransparentBoundingRect1Bit(long& x, long& y, long& width, long& height);
    virtual bool mGetNonTransparentBoundingRect4Bit(long& x, long& y, long& width, long& height);
    virtual bool mGetNonTransparentBoundingRect8Bit(long& x, long& y, long& width, long& height);
    virtual bool mGetNonTransparentBoundingRect15Bit(long& x, long& y, long& width, long& height);
    virtual bool mGetNonTransparentBoundingRect16Bit(long& x, long& y, long& width, long& height);
    virtual bool mGetNonTransparentBoundingRect24Bit(long& x, long& y, long& width, long& height);
    virtual bool mGetNonTransparentBoundingRect32Bit(long& x, long& y, long& width, long& height);
    virtual bool mGetNonTransparentBoundingRectAlphaMask1Bit(long& x, long& y, long& width,
                                                             long& height);
    virtual bool mGetNonTransparentBoundingRectAlphaMask4Bit(long& x, long& y, long& width,
                                                             long& height);
    virtual bool mGetNonTransparentBoundingRectAlphaMask8Bit(long& x, long& y, long& width,
                                                             long& height);
    virtual bool mGetNonTransparentBoundingRectAlphaMask15Bit(long& x, long& y, long& width,
                                                              long& height);
    virtual bool mGetNonTransparentBoundingRectAlphaMask16Bit(long& x, long& y, long& width,
                                                              long& height);
    virtual bool mGetNonTransparentBoundingRectAlphaMask24Bit(long& x, long& y, long& width,
                                                              long& height);
    virtual bool mGetNonTransparentBoundingRectAlphaMask32Bit(long& x, long& y, long& width,
                                                              long& height);
    virtual bool mGetNonTransparentBoundingRectAlpha32Bit(long& x, long& y, long& width,
                                                          long& height);
    virtual bool mGetNonTransparentBoundingRectAlphaOnly32Bit(long& x, long& y, long& width,
                                                              long& height);
    bool mSetPixel(long x, long y, unsigned char red, unsigned char green, unsigned char blue);
    bool mDrawLine(long x0, long y0, long x1, long y1, unsigned char red, unsigned char green,
                   unsigned char blue);

private:
    // Whether a copy of this image blends through its alpha mask, fades by its
    // overlay, or honours its key colour, given the caller's options.
    bool mBlendsThroughAlpha(const tImageCopyInfo* info);
    // Palette images never fade; a null info, or one without fIgnoreOverlay, lets an overlay below
    // 100 percent fade the copy.
    bool mFadesByOverlay(const tImageCopyInfo* info);
    // The key counts at any depth, palette or not, unless info asks to ignore it.
    bool mHonoursKey(const tImageCopyInfo* info);
    // Installs a buffer that this image allocated: replaces and owns it.
    void mInstallOwnedPixels(unsigned char* pixels, uint32_t width, uint32_t height,
                             uint32_t rowWidth);
    // The current mask is cleared first and freed if owned.
    void mInstallOwnedAlphaMask(unsigned char* mask, uint32_t rowWidth);
    // Replaces a borrowed palette by an owned copy before it is changed.
    bool mOwnPalette();
    // The rest of the conversions share one driver.
    template <class Convert>
    bool mConvertTo(uint32_t realDepth, Convert convert);
    template <class Adjust>
    bool mAdjustColors(Adjust adjust);
    bool mRotate(long rowWidth, bool clockwise);
    bool mFlipRows(bool topDown);
    // The walk of one copy or nearest-pixel stretch of a depth and mode, and
    // the nearest-pixel sampler (tImageCopying.cpp).
    template <class Depth, ImageKernels::eBlitMode kMode, bool kKey, class Rows, class Cols>
    void mBlit(unsigned char* firstRow, uint32_t dstX, size_t dstRowWidth, Rows rows, Cols cols,
               uint32_t width, uint32_t height);
    // Takes at run time the mode and the key flag that mBlit takes as template arguments, with
    // rows and cols as arrays of uint32_t.
    template <class Depth>
    void mBlitMode(ImageKernels::eBlitMode mode, bool key, unsigned char* firstRow, uint32_t dstX,
                   size_t dstRowWidth, const uint32_t* rows, const uint32_t* cols, uint32_t width,
                   uint32_t height);
    bool mNearestStretch(unsigned char* dst, long dstX, long dstY, long dstWidth, long dstHeight,
                         unsigned long dstRowWidth, ImageKernels::eBlitMode mode, bool key,
                         long srcX, long srcY, long srcWidth, long srcHeight);
    template <class Worker>
    bool mHighQualityStretch(unsigned char* dst, long dstX, long dstY, long dstWidth,
                             long dstHeight, unsigned long dstRowWidth, tImageCopyInfo* info,
                             long srcX, long srcY, long srcWidth, long srcHeight);

    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
    // 0 until computed; mutable so that the const getter can fill it.
    mutable uint32_t fRowWidthInBytes = 0;
    // The depth as requested, 15 included.
    uint32_t fRealBitDepth = 0;
    // The depth pixels are stored at; 16 for a 15-bit image.
    uint32_t fBitDepth = 0;
    // A palette index for palette images, otherwise a pixel in the image's own layout; it counts
    // only while fHasTransparentColor is set.
    uint32_t fTransparentColor = 0;
    bool fHasTransparentColor = false;
    // Row y starts at y × fRowWidthInBytes.
    unsigned char* fImageData = nullptr;
    // Set: this image frees fImageData when it is cleared, replaced or destroyed.
    bool fDeleteImageData = false;
    // fNumColors entries of four bytes: blue, green, red, then a byte that mCreateGrayScalePalette
    // sets to 0.
    unsigned char* fColorData = nullptr;
    uint32_t fNumColors = 0;
    bool fDeleteColorData = false;
    bool fTopDown = true;
    eImageStretchQuality fStretchQuality = kImageStretchQualityNormal;
    // 0 to 100 once set through mSetOverlayPercent.
    int32_t fOverlayPercent = 100;
    // One byte per pixel, row y at y × fAlphaMaskRowWidth; 0 marks a transparent pixel.
    unsigned char* fAlphaMask = nullptr;
    uint8_t fMaxAlphaValue = 255;
    bool fDeleteAlphaMask = false;
    uint32_t fAlphaMaskRowWidth = 0;
    // With a storage depth of 32, byte 3 of each pixel is its alpha.
    bool fContainsAlphaMask = false;
};
