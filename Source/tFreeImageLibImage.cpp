#include "Source/tFreeImageLibImage.h"

#include "IOInterface/tIOInterface.h"
#include "Image/Codecs/CodecSupport.h"
#include "Image/Codecs/tJPEGImage.h"
#include "Image/ImageBuffers.h"
#include "StringsAndText/tString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <FreeImage.h>

static_assert(FREEIMAGE_COLORORDER == FREEIMAGE_COLORORDER_BGR,
              "tImage pixels are blue, green, red: FreeImage must store them so");

namespace
{

// The name as FreeImage takes it; only its extension matters, which is ASCII.
const char* utf8Of(const tString& name)
{
    const unsigned char* utf8 = name.mUTF8Str();
    return utf8 != nullptr ? reinterpret_cast<const char*>(utf8) : "";
}

// FreeImage's stream callbacks; the handle is the tIOInterface.
unsigned DLL_CALLCONV ReadFromIOInterface(void* buffer, unsigned size, unsigned count,
                                          fi_handle handle)
{
    if (size == 0)
        return 0;
    auto* stream = static_cast<tIOInterface*>(handle);
    return unsigned(stream->mRead(buffer, uint64_t(size) * count) / size);
}

unsigned DLL_CALLCONV WriteToIOInterface(void* buffer, unsigned size, unsigned count,
                                         fi_handle handle)
{
    if (size == 0)
        return 0;
    auto* stream = static_cast<tIOInterface*>(handle);
    return unsigned(stream->mWrite(buffer, uint64_t(size) * count) / size);
}

// 0 on success and non-zero on failure, as fseek answers. Like fseek it lets
// a reader move past the end, where reads give nothing: plugins that skip
// blocks by seeking would otherwise read the same bytes again for ever.
int DLL_CALLCONV SeekInIOInterface(fi_handle handle, long offset, int origin)
{
    auto* stream = static_cast<tIOInterface*>(handle);
    const uint64_t size = stream->mGetSize();
    uint64_t base = 0;
    switch (origin)
    {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        base = stream->mGetPosition();
        break;
    case SEEK_END:
        base = size;
        break;
    default:
        return -1;
    }
    if (offset < 0 && uint64_t(-offset) > base)
        return -1;
    const uint64_t target = base + uint64_t(offset);
    return stream->mSetPosition(std::min(target, size)) ? 0 : -1;
}

long DLL_CALLCONV TellIOInterface(fi_handle handle)
{
    return long(static_cast<tIOInterface*>(handle)->mGetPosition());
}

FreeImageIO gFreeImageIOFunctions = {ReadFromIOInterface, WriteToIOInterface, SeekInIOInterface,
                                     TellIOInterface};

// The depth a bitmap's pixels have: 16-bit bitmaps of 5-bit fields are 15.
uint32_t realDepthOf(FIBITMAP* bitmap)
{
    const uint32_t bpp = FreeImage_GetBPP(bitmap);
    if (bpp == 16 && FreeImage_GetRedMask(bitmap) == FI16_555_RED_MASK &&
        FreeImage_GetGreenMask(bitmap) == FI16_555_GREEN_MASK)
        return 15;
    return bpp;
}

// Whether the pixels of a bitmap of that size stay within what a decoder may
// allocate.
bool sizeFits(FIBITMAP* bitmap)
{
    return gDecodedRowBytes(FreeImage_GetWidth(bitmap), FreeImage_GetHeight(bitmap),
                            FreeImage_GetBPP(bitmap)) != 0;
}

// Samples of more than 8 bits (16-bit grey and colour, floating point) become
// the standard depths the rest of the engine knows. Takes the bitmap over.
FIBITMAP* toStandardBitmap(FIBITMAP* bitmap)
{
    FIBITMAP* converted = nullptr;
    switch (FreeImage_GetImageType(bitmap))
    {
    case FIT_BITMAP:
        return bitmap;
    case FIT_RGB16:
        converted = FreeImage_ConvertTo24Bits(bitmap);
        break;
    case FIT_RGBA16:
        converted = FreeImage_ConvertTo32Bits(bitmap);
        break;
    case FIT_UINT16:
        converted = FreeImage_ConvertTo8Bits(bitmap);
        break;
    default:
        converted = FreeImage_ConvertToStandardType(bitmap, TRUE);
        break;
    }
    FreeImage_Unload(bitmap);
    return converted;
}

// FreeImage widens grey PNGs of 1, 2 and 4 bits to 8 bits but marks the
// transparent grey level of the tRNS chunk unwidened: the level is read again
// from the file, where it comes before the image data.
void restoreGreyTransparency(tIOInterface& stream, uint64_t start, FIBITMAP* bitmap)
{
    if (FreeImage_GetBPP(bitmap) != 8 || !FreeImage_IsTransparent(bitmap))
        return;
    const uint64_t position = stream.mGetPosition();
    unsigned greyDepth = 0;
    uint64_t at = start + 8;
    for (int chunks = 0; chunks < 64 && stream.mSetPosition(at); ++chunks)
    {
        unsigned char header[8], body[13];
        if (!gReadExactly(stream, header, 8))
            break;
        const uint32_t length =
            uint32_t(header[0]) << 24 | header[1] << 16 | header[2] << 8 | header[3];
        if (std::memcmp(header + 4, "IHDR", 4) == 0 && length == 13 &&
            gReadExactly(stream, body, 13))
            greyDepth = body[9] == 0 && body[8] < 8 ? body[8] : 0;
        else if (std::memcmp(header + 4, "tRNS", 4) == 0 && length == 2 && greyDepth > 0 &&
                 gReadExactly(stream, body, 2))
        {
            const unsigned maximum = (1u << greyDepth) - 1;
            BYTE table[256];
            std::memset(table, 255, sizeof table);
            table[(body[1] & maximum) * 255 / maximum] = 0;
            FreeImage_SetTransparencyTable(bitmap, table, 256);
            break;
        }
        else if (std::memcmp(header + 4, "IDAT", 4) == 0 || std::memcmp(header + 4, "IEND", 4) == 0)
            break;
        at += 12 + uint64_t(length);
    }
    stream.mSetPosition(position);
}

// The rows of a JPEG page, the bottom row first as in every FreeImage bitmap,
// in a buffer that the adapter takes over. libjpeg hands over every row or
// the decode fails, so only the padding at the end of each row is cleared.
class tBottomUpRows final : public tJPEGPictureTarget
{
public:
    ~tBottomUpRows() override { delete[] fBits; }

    bool mBeginPicture(uint32_t width, uint32_t height) override
    {
        fPitch = gDecodedRowBytes(width, height, 24);
        if (fPitch == 0)
            return false;
        fBits = gNewUnclearedImageBuffer(height, fPitch, 3 * uint64_t(width));
        fWidth = width;
        fHeight = height;
        return fBits != nullptr;
    }

    unsigned char* mRow(uint32_t y) override { return fBits + uint64_t(fHeight - 1 - y) * fPitch; }

    // A bitmap over the rows, which the caller now owns (new[]).
    FIBITMAP* mWrap(unsigned char*& bits)
    {
        FIBITMAP* bitmap = FreeImage_ConvertFromRawBitsEx(
            FALSE, fBits, FIT_BITMAP, int(fWidth), int(fHeight), int(fPitch), 24, FI_RGBA_RED_MASK,
            FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
        if (bitmap != nullptr)
        {
            bits = fBits;
            fBits = nullptr;
        }
        return bitmap;
    }

private:
    unsigned char* fBits = nullptr;
    uint32_t fWidth = 0, fHeight = 0, fPitch = 0;
};

} // namespace

int tFreeImageLibImage::fRescaleFilter = FILTER_BOX;

tFreeImageLibImage::tFreeImageLibImage() = default;

tFreeImageLibImage::~tFreeImageLibImage()
{
    mReleaseFIResources();
    mReset();
}

bool tFreeImageLibImage::mIsWrapped()
{
    return fBitmap != nullptr && FreeImage_GetBits(fBitmap) == mGetFullImage();
}

void tFreeImageLibImage::mUnloadBitmap()
{
    FIBITMAP* bitmap = fBitmap;
    unsigned char* bits = fBitmapBits;
    fBitmap = nullptr;
    fBitmapBits = nullptr;
    FreeImage_Unload(bitmap);
    delete[] bits;
}

void tFreeImageLibImage::mClearImageData()
{
    // The pixels may lie in the bitmap: both go together. Wrapped pixels are
    // never the image's own, so the order does not matter.
    tImage::mClearImageData();
    if (fBitmap != nullptr)
        mUnloadBitmap();
}

void tFreeImageLibImage::mReleaseFIResources()
{
    if (fBitmap == nullptr)
        return;
    if (mIsWrapped())
        tImage::mClearImageData();
    mUnloadBitmap();
}

void tFreeImageLibImage::mUpdateToNewFIBitmap(FIBITMAP* bitmap)
{
    const uint32_t real = realDepthOf(bitmap);
    mSetWidth(FreeImage_GetWidth(bitmap));
    mSetHeight(FreeImage_GetHeight(bitmap));
    mSetBitDepthOfRealDataOnly(real);
    mSetBitDepth(real == 15 ? 16 : real);
    mSetRowWidthInBytes(FreeImage_GetPitch(bitmap));
    // Installing the pixels must not unload the bitmap they lie in.
    FIBITMAP* attached = fBitmap;
    fBitmap = nullptr;
    mSetFullImage(FreeImage_GetBits(bitmap));
    fBitmap = attached;
    mSetDeleteFullImageDataOnExit(false);

    mClearColorData();
    const unsigned colors = real <= 8 ? FreeImage_GetColorsUsed(bitmap) : 0;
    const RGBQUAD* palette = FreeImage_GetPalette(bitmap);
    if (colors == 0 || palette == nullptr)
        return;
    // Entries are blue, green, red in both; the fourth byte becomes the
    // entry's alpha from the transparency table.
    unsigned char* entries = new unsigned char[4 * colors];
    const BYTE* alpha =
        FreeImage_IsTransparent(bitmap) ? FreeImage_GetTransparencyTable(bitmap) : nullptr;
    const unsigned alphaCount = alpha ? FreeImage_GetTransparencyCount(bitmap) : 0;
    for (unsigned i = 0; i < colors; ++i)
    {
        entries[4 * i] = palette[i].rgbBlue;
        entries[4 * i + 1] = palette[i].rgbGreen;
        entries[4 * i + 2] = palette[i].rgbRed;
        entries[4 * i + 3] = i < alphaCount ? alpha[i] : 255;
    }
    mSetColorData(entries, colors);
    mSetDeleteColorDataDataOnExit(true);
}

bool tFreeImageLibImage::mReplaceBitmap(FIBITMAP* result)
{
    if (result == nullptr)
        return false;
    const bool topDown = mGetTopDown();
    mClearImageData();
    fBitmap = result;
    mUpdateToNewFIBitmap(result);
    mSetTopDown(topDown);
    return true;
}

bool tFreeImageLibImage::mLoadImageFromOpenFile(tIOInterface* stream)
{
    mReset();
    if (stream == nullptr || !stream->mIsOpen())
        return false;
    const FREE_IMAGE_FORMAT format =
        FreeImage_GetFileTypeFromHandle(&gFreeImageIOFunctions, stream, 0);
    fFormat = format;
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format))
        return false;
    // JPEG pages are decoded by libjpeg-turbo straight into the bitmap's rows:
    // FreeImage's own reader clears the bitmap and copies every row once more.
    if (format == FIF_JPEG)
    {
        tBottomUpRows rows;
        unsigned char* bits = nullptr;
        FIBITMAP* bitmap = gDecodeJPEG(stream, rows) ? rows.mWrap(bits) : nullptr;
        if (bitmap == nullptr)
            return false;
        fBitmap = bitmap;
        fBitmapBits = bits;
        mUpdateToNewFIBitmap(bitmap);
        mSetTopDown(false);
        return true;
    }
    // Where the format can give its header alone, the size is checked before
    // any pixel is allocated.
    const uint64_t start = stream->mGetPosition();
    if (FreeImage_FIFSupportsNoPixels(format))
    {
        FIBITMAP* header =
            FreeImage_LoadFromHandle(format, &gFreeImageIOFunctions, stream, FIF_LOAD_NOPIXELS);
        if (header == nullptr)
            return false;
        const bool fits = sizeFits(header);
        FreeImage_Unload(header);
        if (!fits || !stream->mSetPosition(start))
            return false;
    }
    // FreeImage corrects the gamma of colour PNGs but not of palettised ones:
    // every PNG page is read with its samples as they are stored.
    const int flags = format == FIF_PNG ? PNG_IGNOREGAMMA : 0;
    FIBITMAP* bitmap = FreeImage_LoadFromHandle(format, &gFreeImageIOFunctions, stream, flags);
    if (bitmap != nullptr && !sizeFits(bitmap))
    {
        FreeImage_Unload(bitmap);
        bitmap = nullptr;
    }
    if (bitmap != nullptr && format == FIF_PNG)
        restoreGreyTransparency(*stream, start, bitmap);
    if (bitmap == nullptr || (bitmap = toStandardBitmap(bitmap)) == nullptr)
        return false;
    fBitmap = bitmap;
    mUpdateToNewFIBitmap(bitmap);
    mSetTopDown(false);
    return true;
}

unsigned long tFreeImageLibImage::mAppendImageToOpenFile(tIOInterface* stream)
{
    if (stream == nullptr || !stream->mIsOpen() || fBitmap == nullptr || fFormat < 0 ||
        !FreeImage_FIFSupportsWriting(FREE_IMAGE_FORMAT(fFormat)))
        return 0;
    // FreeImage writes its bitmap as the bottom-up picture it takes it for: a
    // bitmap turned top-down is turned back for the time of the write.
    const bool turned = mGetTopDown() && mIsWrapped();
    if (turned && !FreeImage_FlipVertical(fBitmap))
        return 0;
    const uint64_t before = stream->mGetSize();
    const bool saved = FreeImage_SaveToHandle(FREE_IMAGE_FORMAT(fFormat), fBitmap,
                                              &gFreeImageIOFunctions, stream, 0);
    if (turned)
        FreeImage_FlipVertical(fBitmap);
    if (!saved)
        return 0;
    const uint64_t after = stream->mGetSize();
    return after > before ? static_cast<unsigned long>(after - before) : 0;
}

int tFreeImageLibImage::mSetFIFormatFromFilename(const tString& fileName)
{
    fFormat = FreeImage_GetFIFFromFilename(utf8Of(fileName));
    return fFormat;
}

bool tFreeImageLibImage::mFileIsSupportedByFreeImage(const tString& fileName)
{
    return FreeImage_GetFIFFromFilename(utf8Of(fileName)) != FIF_UNKNOWN;
}

int tFreeImageLibImage::mSetRescaleFilter(int filter)
{
    if (unsigned(filter) <= FILTER_LANCZOS3)
        fRescaleFilter = filter;
    return fRescaleFilter;
}

bool tFreeImageLibImage::mConvertImageTo24Bits()
{
    if (mGetBitDepthOfRealDataOnly() == 24)
        return true;
    if (mIsWrapped())
        return mReplaceBitmap(FreeImage_ConvertTo24Bits(fBitmap));
    return tImage::mConvertImageTo24Bits();
}

bool tFreeImageLibImage::mConvertImageTo32Bits()
{
    if (mGetBitDepthOfRealDataOnly() == 32)
        return true;
    if (mIsWrapped())
        return mReplaceBitmap(FreeImage_ConvertTo32Bits(fBitmap));
    return tImage::mConvertImageTo32Bits();
}

bool tFreeImageLibImage::mFlipTo(bool topDown)
{
    if (!FreeImage_FlipVertical(fBitmap))
        return false;
    mUpdateToNewFIBitmap(fBitmap);
    mSetTopDown(topDown);
    return true;
}

bool tFreeImageLibImage::mConvertImageToBottomUp()
{
    if (!mGetTopDown())
        return true;
    return mIsWrapped() ? mFlipTo(false) : tImage::mConvertImageToBottomUp();
}

bool tFreeImageLibImage::mConvertImageToTopDown()
{
    if (mGetTopDown())
        return true;
    return mIsWrapped() ? mFlipTo(true) : tImage::mConvertImageToTopDown();
}

bool tFreeImageLibImage::mRotateImage90DegreesCW(long rowWidth)
{
    if (!mIsWrapped())
        return tImage::mRotateImage90DegreesCW(rowWidth);
    // FreeImage turns its picture, which it takes as bottom-up: rows stored
    // top-down turn the other way.
    return mReplaceBitmap(FreeImage_Rotate(fBitmap, mGetTopDown() ? 90.0 : 270.0, nullptr));
}

bool tFreeImageLibImage::mRotateImage90DegreesCCW(long rowWidth)
{
    if (!mIsWrapped())
        return tImage::mRotateImage90DegreesCCW(rowWidth);
    return mReplaceBitmap(FreeImage_Rotate(fBitmap, mGetTopDown() ? 270.0 : 90.0, nullptr));
}

bool tFreeImageLibImage::mStretchImage(long width, long height, long)
{
    if (fBitmap == nullptr)
        return false;
    if (width == long(FreeImage_GetWidth(fBitmap)) && height == long(FreeImage_GetHeight(fBitmap)))
    {
        // Re-describing leaves the row order as it is.
        mUpdateToNewFIBitmap(fBitmap);
        return true;
    }
    if (width <= 0 || height <= 0 ||
        gDecodedRowBytes(uint64_t(width), uint64_t(height), FreeImage_GetBPP(fBitmap)) == 0)
        return false;
    return mReplaceBitmap(
        FreeImage_Rescale(fBitmap, int(width), int(height), FREE_IMAGE_FILTER(fRescaleFilter)));
}

tImage* tFreeImageLibImage::mAppendImages(tImage* first, tImage* second)
{
    if (first == nullptr)
        return nullptr;
    unsigned long depth = first->mGetBitDepthOfRealDataOnly();
    if (second != nullptr)
        depth = std::max(depth, second->mGetBitDepthOfRealDataOnly());
    // Two palettised pages seldom share a palette: they join as colour.
    if (depth < 15)
        depth = 24;
    for (tImage* page : {second, first})
        if (page != nullptr && page->mGetBitDepthOfRealDataOnly() != depth &&
            !page->mConvertImageToBitDepth(long(depth)))
            return nullptr;
    unsigned long width = first->mGetWidth(), height = first->mGetHeight();
    if (second != nullptr)
    {
        width += second->mGetWidth();
        height = std::max(height, second->mGetHeight());
    }
    const uint32_t storage = depth == 15 ? 16 : uint32_t(depth);
    const uint32_t rowBytes = gDecodedRowBytes(width, height, storage);
    // Zeroed, so the gaps above and below the shorter page are zero.
    std::unique_ptr<unsigned char[]> pixels(rowBytes != 0 ? gNewImageBuffer(height, rowBytes)
                                                          : nullptr);
    if (!pixels)
        return nullptr;
    // Each page's rows from the top of its picture go, centred, into the rows
    // of the joined picture, which are in the first page's order.
    const bool topDown = first->mGetTopDown();
    uint64_t left = 0;
    for (tImage* page : {first, second})
    {
        if (page == nullptr)
            continue;
        const uint64_t pageWidth = page->mGetWidth(), pageHeight = page->mGetHeight();
        const unsigned char* source = page->mGetFullImage();
        if (source != nullptr && page->mGetBitDepth() == storage)
        {
            const uint64_t top = (height - pageHeight) / 2;
            const uint64_t pageRowBytes = page->mGetRowWidthInBytes();
            const bool pageTopDown = page->mGetTopDown();
            unsigned char* target = pixels.get() + left * storage / 8;
            for (uint64_t y = 0; y < pageHeight; ++y)
            {
                const uint64_t from = pageTopDown ? y : pageHeight - 1 - y;
                const uint64_t to = topDown ? top + y : height - 1 - top - y;
                std::memcpy(target + to * rowBytes, source + from * pageRowBytes,
                            pageWidth * storage / 8);
            }
        }
        left += pageWidth;
    }
    auto result = std::make_unique<tImage>(width, height, depth);
    result->mSetFullImage(pixels.release());
    result->mSetDeleteFullImageDataOnExit(true);
    result->mSetTopDown(topDown);
    return result.release();
}
