/*
 * Reads and writes PNG files through libpng with an engine stream as source and sink, the stream
 * reached through the image passed to libpng as its I/O pointer. Loading checks the signature,
 * then mDecode creates the read structures, installs the stream callback and the limits of
 * gLimitPngReading, asks libpng for transforms that turn every file into 8-bit grey or 24- or
 * 32-bit blue-green-red rows, and reads them into a buffer the image owns. Writing checks the
 * picture, routes 15- and 16-bit pictures through a 24-bit copy, and lets mEncode write the rows;
 * the write callback adds to fAmountWritten, which becomes the result. Both paths destroy the
 * libpng structures whether or not they succeeded.
 */
#include "Image/Codecs/tPNGImage.h"

#include "Files/tIOUtils.h"
#include "IOInterface/tIOFS.h"
#include "Image/Codecs/CodecSupport.h"
#include "Image/ImageBuffers.h"
#include "StringsAndText/tString.h"

#include <algorithm>
#include <cstring>

#include <png.h>

// libpng reports errors by jumping: reading jumps to libpng's own jump buffer,
// writing to the image's through writepng_error_handler. mDecode and mEncode
// set the jump points and hold no object with a destructor; the libpng
// structures are members, destroyed by the caller on either way out.

namespace
{

// The PNG signature is 8 bytes.
constexpr unsigned kSignatureSize = 8;

// A short read raises a libpng error, which jumps back into mDecode and fails the load.
void gDefaultPngReadData(png_structp png, png_bytep data, size_t length)
{
    auto* image = static_cast<tPNGImage*>(png_get_io_ptr(png));
    if (!gReadExactly(*image->mIOInterface(), data, length))
        png_error(png, "Read Error");
}

// The bytes of a short write are still counted before the error is raised.
void gDefaultPngWriteData(png_structp png, png_bytep data, size_t length)
{
    auto* image = static_cast<tPNGImage*>(png_get_io_ptr(png));
    const unsigned long written =
        static_cast<unsigned long>(image->mIOInterface()->mWrite(data, length));
    image->mIncrementAmountWritten(written);
    if (written < length)
        png_error(png, "Write Error");
}

// libpng's flush requests do nothing; flushing is left to the stream.
void gDefaultPngFlush(png_structp)
{
}

// The error pointer is the image given to png_create_write_struct; the jump lands at the setjmp on
// fErrorJump in mEncode, and the message is dropped.
void writepng_error_handler(png_structp png, png_const_charp)
{
    auto* image = static_cast<tPNGImage*>(png_get_error_ptr(png));
    longjmp(image->fErrorJump, 1);
}

// A load that fails says so by its result; nothing is printed.
void gSilentPngError(png_structp png, png_const_charp)
{
    // Jumps to libpng's own buffer, set by setjmp in mDecode.
    png_longjmp(png, 1);
}

void gSilentPngWarning(png_structp, png_const_charp)
{
}

// A background sample at the file's bit depth, as 8 bits.
uint32_t backgroundSample(uint32_t value, int bitDepth)
{
    // A 16-bit sample keeps its high byte (0xABCD gives 0xAB); a sample below 8 bits is scaled to
    // 0..255 (2 at 2 bits gives 2 * 255 / 3 = 170); an 8-bit sample keeps its low byte.
    if (bitDepth == 16)
        return value >> 8;
    if (bitDepth < 8)
        return value * 255 / ((1u << bitDepth) - 1);
    return value & 0xFF;
}

} // namespace

void gLimitPngReading(png_structp png)
{
    // No side can be longer than the pixel limit allows a whole picture; the
    // product is checked once the header is read.
    const uint64_t side = std::min<uint64_t>(gImagePixelLimit(), PNG_UINT_31_MAX);
    // Width and height are each capped to side.
    png_set_user_limits(png, png_uint_32(side), png_uint_32(side));
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    // libpng only warns about a chunk over that size and then allocates it
    // whole. The chunks the reader has no use for are passed over unread,
    // so no stated length makes it allocate anything; those it uses are of
    // a few bytes.
    static const png_byte unused[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0tIME\0pCAL\0sCAL\0"
                                     "hIST\0oFFs\0pHYs\0sBIT\0sTER\0cHRM";
    // With no list, the call sets the handling of every chunk libpng does not know; the second
    // call names known chunks so that libpng treats them the same way and skips them.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, unused, int(sizeof unused / 5));
}

// Each chunk is a 4-byte length, a 4-byte type, its data and a 4-byte checksum, 12 bytes plus the
// length; after the signature, an IHDR of length 13 at offset 8 puts the next chunk at 33. A walk
// that reaches the end of the stream, or a header that cannot be read, stops with true.
bool gPngChunksFit(tIOInterface& stream)
{
    const uint64_t start = stream.mGetPosition();
    const uint64_t size = stream.mGetSize();
    bool fits = true;
    uint64_t at = start + kSignatureSize;
    unsigned char header[8];
    while (fits && at < size && stream.mSetPosition(at) && gReadExactly(stream, header, 8))
    {
        const uint64_t length = gGetBE32(header);
        const bool imageData = std::memcmp(header + 4, "IDAT", 4) == 0;
        // The loop only runs while at is below size, so size - at cannot wrap, and a 32-bit length
        // plus 12 fits 64 bits.
        fits = length + 12 <= size - at && (imageData || length <= kMaxPngChunkBytes);
        if (std::memcmp(header + 4, "IEND", 4) == 0)
            break;
        at += 12 + length;
    }
    // The position is restored on every way out of the loop.
    stream.mSetPosition(start);
    return fits;
}

tPNGImage::tPNGImage() = default;

// The stream is not owned, so only the pointer is dropped.
tPNGImage::~tPNGImage()
{
    fIOInterface = nullptr;
}

// Only forgets the libpng pointers; mDestroyStructures is what frees them.
void tPNGImage::mReset()
{
    tImage::mReset();
    fPng = nullptr;
    fInfo = nullptr;
    fIOInterface = nullptr;
    fAmountWritten = 0;
    fInterlace = false;
}

tIOInterface* tPNGImage::mIOInterface()
{
    return fIOInterface;
}

unsigned long tPNGImage::mIncrementAmountWritten(unsigned long amount)
{
    fAmountWritten += amount;
    return amount;
}

// The reading flag must match the kind of structures mDecode or mEncode created.
void tPNGImage::mDestroyStructures(bool reading)
{
    if (reading)
        png_destroy_read_struct(&fPng, &fInfo, nullptr);
    else
        png_destroy_write_struct(&fPng, &fInfo);
    fPng = nullptr;
    fInfo = nullptr;
}

// The signature is read here, before any libpng structure exists; mDecode then tells libpng those
// bytes are already consumed.
bool tPNGImage::mLoadImageFromOpenFile(tIOInterface* stream)
{
    mReset();
    if (stream == nullptr || !stream->mIsOpen())
        return false;
    unsigned char signature[kSignatureSize];
    if (!gReadExactly(*stream, signature, kSignatureSize) ||
        png_sig_cmp(signature, 0, kSignatureSize) != 0)
        return false;
    fIOInterface = stream;
    const bool decoded = mDecode();
    mDestroyStructures(true);
    if (!decoded)
    {
        // mDecode may have set sizes and handed over a pixel buffer before it failed; resetting
        // again drops them.
        mReset();
        return false;
    }
    return true;
}

bool tPNGImage::mDecode()
{
    fPng =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, gSilentPngError, gSilentPngWarning);
    if (fPng == nullptr)
        return false;
    fInfo = png_create_info_struct(fPng);
    if (fInfo == nullptr)
        return false;
    // From here on every png_error, from the read callback, libpng or the checks below, returns
    // here with false.
    if (setjmp(png_jmpbuf(fPng)))
        return false;
    png_set_read_fn(fPng, this, gDefaultPngReadData);
    gLimitPngReading(fPng);
    png_set_sig_bytes(fPng, kSignatureSize);
    png_read_info(fPng, fInfo);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(fPng, fInfo, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);

    const bool transparency = png_get_valid(fPng, fInfo, PNG_INFO_tRNS) != 0;
    // Palettes become colour, grey below 8 bits becomes 8-bit grey, and a transparency chunk
    // becomes a full alpha channel.
    if (colorType == PNG_COLOR_TYPE_PALETTE || (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) ||
        transparency)
        png_set_expand(fPng);
    png_set_strip_16(fPng);
    // Grey with alpha, or grey whose transparency chunk was just expanded, is widened to colour,
    // so every picture with alpha ends with four channels; plain grey stays one channel.
    if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA ||
        (colorType == PNG_COLOR_TYPE_GRAY && transparency))
        png_set_gray_to_rgb(fPng);
    double gamma = 0;
    // Only a file with a gamma chunk is corrected, towards a display gamma of 2.2.
    if (png_get_gAMA(fPng, fInfo, &gamma) != 0)
        png_set_gamma(fPng, 2.2, gamma);
    // Memory holds blue, green, red (and alpha).
    png_set_bgr(fPng);
    // 7 passes for an Adam7 file, 1 otherwise; each pass reads every row again.
    const int passes = png_set_interlace_handling(fPng);
    png_read_update_info(fPng, fInfo);

    const int channels = png_get_channels(fPng, fInfo);
    // Any other channel count gives depth 0, which the check below refuses.
    const uint32_t depth = channels == 3 ? 24 : channels == 4 ? 32 : channels == 1 ? 8 : 0;
    const uint32_t rowBytes = depth ? gDecodedRowBytes(width, height, depth) : 0;
    // A zero row size, or a libpng row longer than the buffer row, ends the load through
    // png_error.
    if (rowBytes == 0 || png_get_rowbytes(fPng, fInfo) > rowBytes)
        png_error(fPng, "Image too large");
    mSetWidth(width);
    mSetHeight(height);
    mSetBitDepth(depth);
    mSetBitDepthOfRealDataOnly(depth);
    mSetRowWidthInBytes(rowBytes);
    m32BitImageContainsAlphaMask(depth == 32);

    png_color_16p background = nullptr;
    // The background colour becomes the image's transparent-colour key; palette files give 8-bit
    // values.
    if (depth >= 24 && png_get_bKGD(fPng, fInfo, &background) != 0)
    {
        // The key's value only: the flag stays as it was.
        const int sampleDepth = colorType == PNG_COLOR_TYPE_PALETTE ? 8 : bitDepth;
        const uint32_t red = backgroundSample(background->red, sampleDepth);
        const uint32_t green = backgroundSample(background->green, sampleDepth);
        const uint32_t blue = backgroundSample(background->blue, sampleDepth);
        const bool had = mHasTransparentColor();
        // Red 0x12, green 0x34, blue 0x56 give the key 0x123456.
        mSetTransparentColor(red << 16 | green << 8 | blue);
        mHasTransparentColor(had);
    }

    // libpng fills every pixel of every row (over all passes) or raises an
    // error that fails the load.
    unsigned char* pixels =
        gNewUnclearedImageBuffer(height, rowBytes, png_get_rowbytes(fPng, fInfo));
    if (pixels == nullptr)
        png_error(fPng, "Out of memory");
    // The image owns the buffer before any row is read, so a failing read leaves it to the reset
    // in mLoadImageFromOpenFile.
    mSetFullImage(pixels);
    mSetDeleteFullImageDataOnExit(true);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(fPng, pixels + uint64_t(y) * rowBytes, nullptr);
    png_read_end(fPng, nullptr);
    return true;
}

unsigned long tPNGImage::mAppendImageToOpenFile(tIOInterface* stream)
{
    // Level 9 is zlib's strongest compression.
    return mAppendImageToOpenFile(stream, 9);
}

// A failed close also fails the write, and the partly written file is then deleted.
bool tPNGImage::mWriteFile(tImageBase* image, const tString& path)
{
    tIOInterface* stream = image != nullptr ? tIOUtils::mOpenFileForWrite(path) : nullptr;
    if (stream == nullptr)
        return false;
    tPNGImage png;
    png.mSetImage(image, false);
    bool written = png.mAppendImageToOpenFile(stream) > 0;
    written = stream->mClose() && written;
    tIOUtils::mDeleteIOInterface(stream);
    if (!written)
        tIOUtils::mDeleteFileFromDisk(path);
    return written;
}

unsigned long tPNGImage::mAppendImageToOpenFile(tIOInterface* stream, long compressionLevel)
{
    fAmountWritten = 0;
    // The stream is kept even when a check below fails.
    fIOInterface = stream;
    // Refused: a closed or missing stream, an empty picture, no pixels, or a colour count without
    // colour data.
    if (stream == nullptr || !stream->mIsOpen() || mGetWidth() == 0 || mGetHeight() == 0 ||
        mGetFullImage() == nullptr || (mGetNumColors() != 0 && mGetColorData() == nullptr))
        return 0;
    const unsigned long realDepth = mGetBitDepthOfRealDataOnly();
    if (realDepth == 15 || realDepth == 16)
    {
        // PNG has no 5-bit channels: such pictures go through a 24-bit copy.
        tPNGImage copy;
        copy.mSetImage(this, false);
        copy.mSetDeleteFullImageDataOnExit(false);
        copy.mSetDeleteColorDataDataOnExit(false);
        copy.mSetDeleteAlphaMaskOnExit(false);
        copy.fInterlace = fInterlace;
        if (!copy.mConvertImageTo24Bits())
            return 0;
        // The copy wrote the file, so its byte count becomes this image's.
        fAmountWritten = copy.mAppendImageToOpenFile(stream, compressionLevel);
        fIOInterface = stream;
        return fAmountWritten;
    }
    // The structures are destroyed whether mEncode finished or jumped out.
    const bool encoded = mEncode(compressionLevel);
    mDestroyStructures(false);
    return encoded ? fAmountWritten : 0;
}

bool tPNGImage::mEncode(long compressionLevel)
{
    const unsigned long depth = mGetBitDepth();
    int colorType = 0, bitDepth = 8;
    if (depth == 32)
        colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    else if (depth == 24)
        colorType = PNG_COLOR_TYPE_RGB;
    else if (depth == 1 || depth == 4 || depth == 8)
    {
        bitDepth = int(depth);
        colorType = mUsesPalette() ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_GRAY;
    }
    else
        return false;
    png_color palette[256];
    // The palette is capped at 2^depth entries: a 4-bit picture with 20 colours writes 16.
    const int entries = colorType == PNG_COLOR_TYPE_PALETTE
                            ? int(std::min<unsigned long>(mGetNumColors(), 1ul << depth))
                            : 0;
    for (int i = 0; i < entries; ++i)
    {
        const unsigned char* entry = mGetColorData() + 4 * i;
        // Colour entries lie as blue, green, red and a fourth byte; PNG wants red, green, blue.
        palette[i] = {entry[2], entry[1], entry[0]};
    }

    fPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, writepng_error_handler, nullptr);
    if (fPng == nullptr)
        return false;
    fInfo = png_create_info_struct(fPng);
    if (fInfo == nullptr)
        return false;
    // Every later libpng error lands here through writepng_error_handler and returns false.
    if (setjmp(fErrorJump))
        return false;
    png_set_write_fn(fPng, this, gDefaultPngWriteData, gDefaultPngFlush);
    png_set_filter(fPng, 0, PNG_FILTER_NONE);
    // The level is held to zlib's 0..9: 12 writes at 9, -1 at 0.
    png_set_compression_level(fPng, int(std::clamp(compressionLevel, 0L, 9L)));
    const png_uint_32 width = png_uint_32(mGetWidth()), height = png_uint_32(mGetHeight());
    png_set_IHDR(fPng, fInfo, width, height, bitDepth, colorType,
                 fInterlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (entries > 0)
        png_set_PLTE(fPng, fInfo, palette, entries);
    // The transparent-colour key of a colour picture goes into the background chunk, the one
    // mDecode reads it back from.
    if (mHasTransparentColor() && depth >= 24)
    {
        const unsigned long key = mGetTransparentColor();
        png_color_16 background{};
        background.red = png_uint_16((key >> 16) & 0xFF);
        background.green = png_uint_16((key >> 8) & 0xFF);
        background.blue = png_uint_16(key & 0xFF);
        png_set_bKGD(fPng, fInfo, &background);
    }
    png_write_info(fPng, fInfo);
    // The pixels are read as they lie: blue, green, red.
    png_set_bgr(fPng);
    // Interlaced writing needs every row handed over once per pass.
    const int passes = png_set_interlace_handling(fPng);
    unsigned char* pixels = mGetFullImage();
    const uint64_t rowWidth = mGetRowWidthInBytes();
    const bool topDown = mGetTopDown();
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 i = 0; i < height; ++i)
        {
            // PNG rows run from the top of the picture.
            const png_uint_32 y = topDown ? i : height - 1 - i;
            png_write_row(fPng, pixels + y * rowWidth);
        }
    png_write_end(fPng, nullptr);
    return true;
}

bool gIsPngFile(tString& path)
{
    tIOFS file(path);
    unsigned char signature[kSignatureSize];
    // Each && stops at the first failure: an unopenable file or one shorter than 8 bytes gives
    // false.
    return file.mOpenForRead() && gReadExactly(file, signature, kSignatureSize) &&
           png_sig_cmp(signature, 0, kSignatureSize) == 0;
}

bool gIsValidPng(tString& path)
{
    tPNGImage image;
    return gIsPngFile(path) && image.mLoadImage(path);
}
