#pragma once

#include "Image/tImageCopyInfo.h"

class tIOInterface;
class tString;

// Stored on every image and copied with it; no operation depends on it.
enum eImageStretchQuality
{
    kImageStretchQualityFast = 0,
    kImageStretchQualityNormal = 1,
    kImageStretchQualityBest = 2,
};

// The image interface. Everything is virtual so that the codecs and the
// FreeImage adapter can replace what they do differently; mSetImage and
// mConvertImageToBitDepth are written once here in terms of the rest.
class tImageBase
{
public:
    // Levels per channel of mCompressColorSpace: 176 (level 1) down to 50 (level 9).
    enum eColorCompressionLevel
    {
        kColorCompressionNone = 0,
        kColorCompressionLevel1,
        kColorCompressionLevel2,
        kColorCompressionLevel3,
        kColorCompressionLevel4,
        kColorCompressionLevel5,
        kColorCompressionLevel6,
        kColorCompressionLevel7,
        kColorCompressionLevel8,
        kColorCompressionLevel9,
    };

    tImageBase() = default;
    tImageBase(const tImageBase&) = delete;
    tImageBase& operator=(const tImageBase&) = delete;
    virtual ~tImageBase() = default;

    virtual void mReset() = 0;
    virtual void mClearImageData() = 0;
    virtual void mClearColorData() = 0;
    virtual void mClearAlphaMask() = 0;
    // Takes over the source's description and its buffers: private copies, or
    // (copy false) the source's own buffers, borrowed. A null source changes
    // nothing.
    virtual void mSetImage(tImageBase* source, bool copy);

    virtual unsigned long mGetWidth() const = 0;
    virtual void mSetWidth(unsigned long width) = 0;
    virtual unsigned long mGetHeight() const = 0;
    virtual void mSetHeight(unsigned long height) = 0;
    virtual unsigned long mGetRowWidthInBytes() const = 0;
    virtual void mSetRowWidthInBytes(unsigned long rowWidth) = 0;
    virtual unsigned long mGetBitDepth() const = 0;
    virtual void mSetBitDepth(unsigned long depth) = 0;
    virtual unsigned long mGetBitDepthOfRealDataOnly() const = 0;
    virtual void mSetBitDepthOfRealDataOnly(unsigned long depth) = 0;
    virtual unsigned long mGetBytesPerPixel() const = 0;

    virtual unsigned char* mGetFullImage() = 0;
    virtual void mSetFullImage(unsigned char* pixels) = 0;
    virtual void mSetDeleteFullImageDataOnExit(bool owns) = 0;
    virtual bool mDeleteFullImageDataOnExit() = 0;
    virtual unsigned char* mMakeDuplicateOfImageData() = 0;
    virtual unsigned char* mMakeDuplicateOfColorData() = 0;
    virtual unsigned char* mMakeDuplicateOfAlphaMask() = 0;
    virtual unsigned char* mGetColorData() = 0;
    virtual void mSetColorData(unsigned char* palette, unsigned long count) = 0;
    virtual unsigned long mGetNumColors() = 0;
    virtual void mSetDeleteColorDataDataOnExit(bool owns) = 0;
    virtual bool mDeleteColorDataDataOnExit() = 0;

    virtual void mSetTransparentColor(unsigned long packed) = 0;
    virtual void mSetTransparentColor(unsigned char red, unsigned char green,
                                      unsigned char blue) = 0;
    virtual unsigned long mGetTransparentColor() = 0;
    virtual void mGetTransparentColor(unsigned char& red, unsigned char& green,
                                      unsigned char& blue) = 0;
    virtual bool mHasTransparentColor() = 0;
    virtual void mHasTransparentColor(bool has) = 0;
    virtual bool mGetNonTransparentBoundingRect(long& x, long& y, long& width, long& height) = 0;
    virtual bool mIsTransparent(long x, long y) = 0;
    virtual void mSetOverlayPercent(long percent) = 0;
    virtual long mGetOverlayPercent() = 0;

    virtual void mSetAlphaMask(unsigned char* mask, unsigned long rowWidth) = 0;
    virtual void mSetMaxAlphaValue(unsigned char maximum) = 0;
    virtual unsigned char mGetMaxAlphaValue() = 0;
    virtual unsigned char* mGetAlphaMask() = 0;
    virtual bool mHasAlphaMask() = 0;
    virtual void m32BitImageContainsAlphaMask(bool carries) = 0;
    virtual bool m32BitImageContainsAlphaMask() = 0;
    virtual unsigned long mGetAlphaMaskRowWidthInBytes() = 0;
    virtual void mSetDeleteAlphaMaskOnExit(bool owns) = 0;
    virtual bool mDeleteAlphaMaskOnExit() = 0;

    virtual bool mConvertImageTo24Bits() = 0;
    virtual bool mConvertImageTo15Bits() = 0;
    virtual bool mConvertImageTo16Bits() = 0;
    virtual bool mConvertImageTo32Bits() = 0;
    // 15, 16, 24 or 32 bits; any other depth is refused.
    virtual bool mConvertImageToBitDepth(long depth);
    virtual void mSetTopDown(bool topDown) = 0;
    virtual bool mGetTopDown() = 0;
    virtual bool mConvertImageToBottomUp() = 0;
    virtual bool mConvertImageToTopDown() = 0;
    virtual bool mSwapRedForBlue() = 0;
    virtual bool mAdjustImageBrightness(long amount) = 0;
    virtual bool mAdjustImageContrast(long amount) = 0;
    virtual bool mAdjustImageChannel(long red, long green, long blue) = 0;
    virtual bool mSharpenImage() = 0;
    virtual bool mBlurImage() = 0;
    virtual bool mReplaceColor(long red, long green, long blue, long newRed, long newGreen,
                               long newBlue) = 0;
    virtual bool mFadeToBlack(float factor) = 0;
    virtual bool mCompressColorSpace(eColorCompressionLevel level) = 0;
    virtual bool mRotateImage90DegreesCW(long rowWidth) = 0;
    virtual bool mRotateImage90DegreesCCW(long rowWidth) = 0;
    virtual bool mClipImage(long x, long y, long width, long height, long rowWidth) = 0;
    virtual void mSetStretchQuality(eImageStretchQuality quality) = 0;
    virtual eImageStretchQuality mGetStretchQuality() = 0;
    virtual bool mStretchImage(long width, long height, long rowWidth) = 0;
    virtual bool mCopyImage(unsigned char* dst, unsigned long dstX, unsigned long dstRowWidth,
                            tImageCopyInfo* info, unsigned long srcX, unsigned long srcY,
                            unsigned long width, unsigned long height) = 0;
    virtual bool mStretchCopy(unsigned char* dst, long dstX, long dstY, long dstWidth,
                              long dstHeight, unsigned long dstRowWidth, tImageCopyInfo* info,
                              long srcX, long srcY, long srcWidth, long srcHeight) = 0;
    virtual bool mStretchCopyEx(unsigned char* dst, float dstX, float dstY, float dstWidth,
                                float dstHeight, unsigned long dstRowWidth, tImageCopyInfo* info,
                                float srcX, float srcY, float srcWidth, float srcHeight) = 0;

    // Decoding from and encoding to an open stream: the codecs' business. The
    // append answers the number of bytes it wrote, 0 when it wrote nothing.
    virtual bool mLoadImageFromOpenFile(tIOInterface* stream) = 0;
    virtual unsigned long mAppendImageToOpenFile(tIOInterface* stream) = 0;
    // Opens the path and loads the image from it; false when nothing opens or
    // the codec refuses the data. The stream is closed and deleted either way.
    virtual bool mLoadImage(const tString& path) = 0;
    // Creates the file at path and writes the image into it; false when the
    // file cannot be written or the codec writes nothing.
    virtual bool mWriteImage(const tString& path) = 0;
};
