#pragma once

#include "Image/tImage.h"

#include <cstdint>

class tString;
struct FIBITMAP;

// The image through which the application decodes its comic pages and writes
// its covers: FreeImage recognises the format from the stream and decodes it,
// and the image then wraps FreeImage's own (bottom-up) pixel buffer without
// copying. While it does, conversions to 24 and 32 bits, vertical flips,
// quarter turns and rescaling are done by FreeImage; once some other operation
// has replaced the pixels, those of tImage take over. Pixels are blue, green,
// red (alpha) as in every tImage: FreeImage keeps that order on this platform.
//
// A palettised bitmap also hands its palette to the image (as an owned copy),
// so that copies and tImage operations see its colours; FreeImage's own
// conversions use FreeImage's palette. JPEG pages are decoded by libjpeg-turbo
// into the rows of a FreeImage bitmap, grey and CMYK ones as colour; BMP pages
// that FreeImage refuses are read by the engine's BMP reader.
//
// Every page is held to the image pixel limit (ImageBuffers.h) before its
// pixels are allocated: through FreeImage's header-only load where the format
// has one, else through the size its own header states; a format with
// neither is refused. PNG pages whose chunks state more than the file holds,
// or more than the engine's PNG reader takes, are refused before FreeImage
// reads them.
class tFreeImageLibImage : public tImage
{
public:
    tFreeImageLibImage();
    ~tFreeImageLibImage() override;

    void mClearImageData() override;
    bool mConvertImageTo24Bits() override;
    bool mConvertImageTo32Bits() override;
    bool mConvertImageToBottomUp() override;
    bool mConvertImageToTopDown() override;
    bool mRotateImage90DegreesCW(long rowWidth) override;
    bool mRotateImage90DegreesCCW(long rowWidth) override;
    // Through FreeImage's rescaling with the process-wide filter; the row
    // width is FreeImage's. False without a bitmap.
    bool mStretchImage(long width, long height, long rowWidth) override;
    bool mLoadImageFromOpenFile(tIOInterface* stream) override;
    // The same for a picture wanted at least minimumHeight pixels high (a
    // thumbnail): a JPEG page comes reduced by libjpeg's DCT scaling to the
    // smallest eighth of its size that is still that high, any other page
    // whole. The page's own size goes to statedWidth and statedHeight.
    bool mLoadScaledImageFromOpenFile(tIOInterface* stream, uint32_t minimumHeight,
                                      uint32_t& statedWidth, uint32_t& statedHeight);
    // Saves the bitmap in the chosen format; the number of bytes the stream
    // grew by, 0 when nothing was written.
    unsigned long mAppendImageToOpenFile(tIOInterface* stream) override;

    // The format for saving from the name's extension; -1 when FreeImage knows
    // none.
    int mSetFIFormatFromFilename(const tString& fileName);
    static bool mFileIsSupportedByFreeImage(const tString& fileName);
    // Filters 0 to 5 (box, bicubic, bilinear, B-spline, Catmull-Rom, Lanczos 3)
    // are taken; any other value leaves the filter. The filter in force.
    static int mSetRescaleFilter(int filter);

    // Unloads the bitmap; pixels that lay in it are gone with it.
    void mReleaseFIResources();
    // Describes the image from the bitmap and points it at its pixels.
    void mUpdateToNewFIBitmap(FIBITMAP* bitmap);

    // The two pages side by side in a new image that the caller owns: the
    // second right of the first, each centred vertically, at the larger depth
    // (24 bits for pages of 8 bits or fewer), in the first's row order. Both
    // pages are converted in place to that depth. Without a second page, a
    // copy of the first; null without a first.
    static tImage* mAppendImages(tImage* first, tImage* second);

    // The rescale filter of every mStretchImage, written once at start-up.
    static int fRescaleFilter;

private:
    bool mLoad(tIOInterface* stream, uint32_t minimumHeight, uint32_t* statedWidth,
               uint32_t* statedHeight);
    // A bitmap is attached and the pixels are its own.
    bool mIsWrapped();
    // Replaces the attached bitmap by the result of a FreeImage operation,
    // keeping the row order; false (and no change) for a null result.
    bool mReplaceBitmap(FIBITMAP* result);
    // Flips the wrapped bitmap to the row order.
    bool mFlipTo(bool topDown);
    // Attaches a freshly loaded bitmap, made over rows of the image's own
    // (new[]) when bits is not null, as a bottom-up picture. True.
    bool mAttach(FIBITMAP* bitmap, unsigned char* bits);
    // Unloads the bitmap and frees the rows it was made over, if any.
    void mUnloadBitmap();

    FIBITMAP* fBitmap = nullptr;
    // The rows of a bitmap made over a buffer of the image's own (JPEG pages,
    // and BMP pages read by the engine).
    unsigned char* fBitmapBits = nullptr;
    int32_t fFormat = -1;
};
