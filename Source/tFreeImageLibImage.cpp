#include "Source/tFreeImageLibImage.h"

#include "IOInterface/tIOInterface.h"
#include "Image/Codecs/CodecSupport.h"
#include "Image/Codecs/tBMPImage.h"
#include "Image/Codecs/tJPEGImage.h"
#include "Image/Codecs/tPNGImage.h"
#include "Image/ImageBuffers.h"
#include "StringsAndText/tString.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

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

// Whether a bitmap of that size stays within the pixel limit. Samples wider
// than 8 bits (16-bit and floating-point pictures) count a pixel for every 32
// bits, as FreeImage holds them at that width until they are converted.
bool sizeFits(FIBITMAP* bitmap)
{
    const uint64_t words = std::max<uint64_t>(1, (uint64_t(FreeImage_GetBPP(bitmap)) + 31) / 32);
    return gImagePixelsFit(uint64_t(FreeImage_GetWidth(bitmap)) * words,
                           FreeImage_GetHeight(bitmap));
}

// The sizes that the headers of formats without FreeImage's header-only load
// state, read before FreeImage allocates anything. Each reader is given the
// stream at the file's start and answers whether every size it finds fits the
// pixel limit; a header that cannot be read does not fit.
class tHeaderReader
{
public:
    tHeaderReader(tIOInterface& stream, uint64_t start)
        : fStream(stream), fStart(start), fSize(stream.mGetSize())
    {
    }

    // length bytes at offset from the start of the file.
    bool mRead(uint64_t offset, unsigned char* bytes, uint64_t length)
    {
        return offset <= fSize - std::min(fSize, fStart) &&
               gReadExactlyAt(fStream, fStart + offset, bytes, length);
    }

    uint64_t mFileSize() const { return fSize > fStart ? fSize - fStart : 0; }

private:
    tIOInterface& fStream;
    uint64_t fStart, fSize;
};

bool fits(uint64_t width, uint64_t height)
{
    return gImagePixelsFit(width, height);
}

// The logical screen and the first frame, which FreeImage allocates.
bool gifFits(tHeaderReader& file)
{
    unsigned char screen[13];
    if (!file.mRead(0, screen, 13) || !fits(gGetLE16(screen + 6), gGetLE16(screen + 8)))
        return false;
    uint64_t at = 13;
    if (screen[10] & 0x80)
        at += 3u << ((screen[10] & 7) + 1);
    unsigned char block[10];
    while (file.mRead(at, block, 1))
    {
        if (block[0] == 0x2C)
            return file.mRead(at, block, 10) && fits(gGetLE16(block + 5), gGetLE16(block + 7));
        if (block[0] != 0x21)
            return false;
        // An extension: its label, then sub-blocks up to an empty one.
        at += 2;
        while (file.mRead(at, block, 1) && block[0] != 0)
            at += 1 + uint64_t(block[0]);
        ++at;
    }
    return false;
}

// A JPEG 2000 code stream's size marker at offset: the grid less its offset,
// counted once for each component, as the decoder holds every sample in its
// own 32-bit word.
bool codestreamFits(tHeaderReader& file, uint64_t offset)
{
    unsigned char siz[42];
    if (!file.mRead(offset, siz, sizeof siz) || gGetBE16(siz) != 0xFF4F ||
        gGetBE16(siz + 2) != 0xFF51)
        return false;
    const uint32_t right = gGetBE32(siz + 8), bottom = gGetBE32(siz + 12);
    const uint32_t left = gGetBE32(siz + 16), top = gGetBE32(siz + 20);
    const uint32_t components = gGetBE16(siz + 40);
    return right > left && bottom > top && components != 0 &&
           fits(uint64_t(right - left) * components, bottom - top);
}

// The code stream box of a JPEG 2000 file.
bool jp2Fits(tHeaderReader& file)
{
    uint64_t at = 0;
    unsigned char box[16];
    while (file.mRead(at, box, 8))
    {
        uint64_t length = gGetBE32(box), header = 8;
        if (length == 1)
        {
            if (!file.mRead(at + 8, box + 8, 8))
                return false;
            length = uint64_t(gGetBE32(box + 8)) << 32 | gGetBE32(box + 12);
            header = 16;
        }
        if (std::memcmp(box + 4, "jp2c", 4) == 0)
            return codestreamFits(file, at + header);
        if (length < header)
            return false;
        at += length;
    }
    return false;
}

// Chunks of the PNG kind: MNG's header and those of the pictures it holds.
bool mngFits(tHeaderReader& file)
{
    uint64_t at = 8;
    unsigned char chunk[16];
    bool sized = false;
    while (file.mRead(at, chunk, 8))
    {
        const uint64_t length = gGetBE32(chunk);
        if (std::memcmp(chunk + 4, "MHDR", 4) == 0 || std::memcmp(chunk + 4, "IHDR", 4) == 0 ||
            std::memcmp(chunk + 4, "JHDR", 4) == 0)
        {
            if (!file.mRead(at + 8, chunk + 8, 8) ||
                !fits(gGetBE32(chunk + 8), gGetBE32(chunk + 12)))
                return false;
            sized = true;
        }
        if (std::memcmp(chunk + 4, "MEND", 4) == 0)
            break;
        at += 12 + length;
    }
    return sized;
}

// The bitmap header chunk of an IFF picture.
bool iffFits(tHeaderReader& file)
{
    uint64_t at = 12;
    unsigned char chunk[12];
    while (file.mRead(at, chunk, 8))
    {
        const uint64_t length = gGetBE32(chunk);
        if (std::memcmp(chunk, "BMHD", 4) == 0)
            return file.mRead(at + 8, chunk + 8, 4) &&
                   fits(gGetBE16(chunk + 8), gGetBE16(chunk + 10));
        at += 8 + length + (length & 1);
    }
    return false;
}

// Wireless bitmaps give their sides as numbers of seven bits a byte.
bool wbmpFits(tHeaderReader& file)
{
    unsigned char bytes[32];
    const uint64_t available = std::min<uint64_t>(sizeof bytes, file.mFileSize());
    if (!file.mRead(0, bytes, available))
        return false;
    size_t at = 0;
    auto number = [&](uint64_t& value)
    {
        value = 0;
        for (int digits = 0; at < available && digits < 5; ++digits)
        {
            const unsigned char byte = bytes[at++];
            value = value << 7 | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                return true;
        }
        return false;
    };
    uint64_t type = 0, width = 0, height = 0;
    if (!number(type) || at >= available)
        return false;
    // The fixed header, and extension headers when its top bit is set, are
    // not used by the plain type-0 pictures FreeImage reads.
    if (bytes[at++] & 0x80)
        return false;
    return number(width) && number(height) && fits(width, height);
}

// X bitmaps state their sides in "#define name_width 16" lines.
bool xbmFits(tHeaderReader& file)
{
    char text[4096];
    const uint64_t available = std::min<uint64_t>(sizeof text - 1, file.mFileSize());
    if (!file.mRead(0, reinterpret_cast<unsigned char*>(text), available))
        return false;
    text[available] = 0;
    auto side = [&](const char* name)
    {
        const char* at = std::strstr(text, name);
        return at != nullptr ? std::strtoull(at + std::strlen(name), nullptr, 10) : 0;
    };
    return fits(side("_width"), side("_height"));
}

bool statedSizeFits(FREE_IMAGE_FORMAT format, tIOInterface& stream, uint64_t start)
{
    tHeaderReader file(stream, start);
    unsigned char header[20];
    switch (format)
    {
    case FIF_GIF:
        return gifFits(file);
    case FIF_SGI:
        return file.mRead(0, header, 10) && fits(gGetBE16(header + 6), gGetBE16(header + 8));
    case FIF_DDS:
        return file.mRead(0, header, 20) && fits(gGetLE32(header + 16), gGetLE32(header + 12));
    case FIF_PICT:
    {
        // The frame of the picture, after the 512 bytes that precede it.
        if (!file.mRead(514, header, 8))
            return false;
        const int top = int16_t(gGetBE16(header)), left = int16_t(gGetBE16(header + 2));
        const int bottom = int16_t(gGetBE16(header + 4)), right = int16_t(gGetBE16(header + 6));
        return right > left && bottom > top && fits(uint64_t(right - left), uint64_t(bottom - top));
    }
    case FIF_J2K:
        return codestreamFits(file, 0);
    case FIF_JP2:
        return jp2Fits(file);
    case FIF_MNG:
        return mngFits(file);
    case FIF_IFF:
        return iffFits(file);
    case FIF_WBMP:
        return wbmpFits(file);
    case FIF_XBM:
        return xbmFits(file);
    case FIF_KOALA:
        // Always 320 by 200.
        return true;
    default:
        // A format of neither kind that this reader has not met is refused.
        return false;
    }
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
        const uint32_t length = gGetBE32(header);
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

// A BMP file read by the engine's codec, as a bitmap over the decoded rows,
// which the caller then owns (new[]).
FIBITMAP* engineBMP(tIOInterface& stream, unsigned char*& bits)
{
    tBMPImage page;
    if (!page.mLoadImageFromOpenFile(&stream) || !page.mConvertImageToBottomUp())
        return nullptr;
    const unsigned depth = unsigned(page.mGetBitDepth());
    const bool fiveBits = page.mGetBitDepthOfRealDataOnly() == 15;
    const unsigned red = depth != 16 ? FI_RGBA_RED_MASK
                         : fiveBits  ? FI16_555_RED_MASK
                                     : FI16_565_RED_MASK;
    const unsigned green = depth != 16 ? FI_RGBA_GREEN_MASK
                           : fiveBits  ? FI16_555_GREEN_MASK
                                       : FI16_565_GREEN_MASK;
    const unsigned blue = depth != 16 ? FI_RGBA_BLUE_MASK
                          : fiveBits  ? FI16_555_BLUE_MASK
                                      : FI16_565_BLUE_MASK;
    FIBITMAP* bitmap = FreeImage_ConvertFromRawBitsEx(
        FALSE, page.mGetFullImage(), FIT_BITMAP, int(page.mGetWidth()), int(page.mGetHeight()),
        int(page.mGetRowWidthInBytes()), depth, red, green, blue, FALSE);
    if (bitmap == nullptr)
        return nullptr;
    RGBQUAD* palette = FreeImage_GetPalette(bitmap);
    const unsigned char* colors = page.mGetColorData();
    if (palette != nullptr)
    {
        const unsigned entries =
            std::min<unsigned>(FreeImage_GetColorsUsed(bitmap), unsigned(page.mGetNumColors()));
        for (unsigned i = 0; colors != nullptr && i < entries; ++i)
            palette[i] = {colors[4 * i], colors[4 * i + 1], colors[4 * i + 2], 0};
    }
    bits = page.mGetFullImage();
    page.mSetDeleteFullImageDataOnExit(false);
    return bitmap;
}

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
    return mLoad(stream, 0, nullptr, nullptr);
}

bool tFreeImageLibImage::mLoadScaledImageFromOpenFile(tIOInterface* stream, uint32_t minimumHeight,
                                                      uint32_t& statedWidth, uint32_t& statedHeight)
{
    statedWidth = statedHeight = 0;
    if (!mLoad(stream, minimumHeight, &statedWidth, &statedHeight))
        return false;
    if (statedHeight == 0)
    {
        statedWidth = uint32_t(mGetWidth());
        statedHeight = uint32_t(mGetHeight());
    }
    return true;
}

bool tFreeImageLibImage::mLoad(tIOInterface* stream, uint32_t minimumHeight, uint32_t* statedWidth,
                               uint32_t* statedHeight)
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
        FIBITMAP* bitmap = gDecodeJPEG(stream, rows, minimumHeight, statedWidth, statedHeight)
                               ? rows.mWrap(bits)
                               : nullptr;
        return bitmap != nullptr && mAttach(bitmap, bits);
    }
    // The size the file states is checked before any pixel is allocated:
    // through the header alone where FreeImage can load it, else from the
    // format's own header.
    const uint64_t start = stream->mGetPosition();
    // libpng in FreeImage takes no limits: a chunk stating more than the file
    // holds would have it allocate all that was stated, even for the header.
    if (format == FIF_PNG && !gPngChunksFit(*stream))
        return false;
    if (format == FIF_BMP && !gRunLengthBMPIsPlausible(*stream))
        return false;
    bool headerRead = true;
    if (FreeImage_FIFSupportsNoPixels(format))
    {
        FIBITMAP* header =
            FreeImage_LoadFromHandle(format, &gFreeImageIOFunctions, stream, FIF_LOAD_NOPIXELS);
        headerRead = header != nullptr;
        const bool fits = headerRead && sizeFits(header);
        FreeImage_Unload(header);
        if ((headerRead && !fits) || !stream->mSetPosition(start))
            return false;
    }
    else if (!statedSizeFits(format, *stream, start) || !stream->mSetPosition(start))
        return false;
    FIBITMAP* bitmap = nullptr;
    if (headerRead)
    {
        // FreeImage corrects the gamma of colour PNGs but not of palettised
        // ones: every PNG page is read with its samples as they are stored.
        const int flags = format == FIF_PNG ? PNG_IGNOREGAMMA : 0;
        bitmap = FreeImage_LoadFromHandle(format, &gFreeImageIOFunctions, stream, flags);
        if (bitmap != nullptr && !sizeFits(bitmap))
        {
            FreeImage_Unload(bitmap);
            return false;
        }
    }
    // FreeImage refuses BMP headers that the engine's reader knows (56 and
    // 124 bytes among them): such pages are read by the engine.
    if (bitmap == nullptr && format == FIF_BMP)
    {
        unsigned char* bits = nullptr;
        bitmap = stream->mSetPosition(start) ? engineBMP(*stream, bits) : nullptr;
        return bitmap != nullptr && mAttach(bitmap, bits);
    }
    if (bitmap != nullptr && format == FIF_PNG)
        restoreGreyTransparency(*stream, start, bitmap);
    if (bitmap == nullptr || (bitmap = toStandardBitmap(bitmap)) == nullptr)
        return false;
    return mAttach(bitmap, nullptr);
}

bool tFreeImageLibImage::mAttach(FIBITMAP* bitmap, unsigned char* bits)
{
    fBitmap = bitmap;
    fBitmapBits = bits;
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
    // The library decides by the extension (the whole name without a dot),
    // walking every format's list each time: a book's hundreds of members
    // share a few, so the answers are kept, by the extension in lower case.
    const char* utf8 = utf8Of(fileName);
    const char* dot = std::strrchr(utf8, '.');
    std::string key(dot != nullptr ? dot + 1 : utf8);
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static std::mutex lock;
    static std::unordered_map<std::string, bool> known;
    {
        const std::lock_guard<std::mutex> held(lock);
        if (const auto found = known.find(key); found != known.end())
            return found->second;
    }
    const bool supported = FreeImage_GetFIFFromFilename(utf8) != FIF_UNKNOWN;
    constexpr size_t kMostKept = 256;
    const std::lock_guard<std::mutex> held(lock);
    if (known.size() < kMostKept)
        known.emplace(std::move(key), supported);
    return supported;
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
    // A target over the pixel limit is refused before FreeImage allocates it.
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
