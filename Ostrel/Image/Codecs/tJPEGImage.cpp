#include "Image/Codecs/tJPEGImage.h"

#include "IOInterface/tIOInterface.h"
#include "Image/Codecs/CodecSupport.h"
#include "Image/ImageBuffers.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg reports fatal errors by calling the error manager's exit routine,
// which jumps back to the operation that called the library. Everything that
// runs between the jump point and the library calls lives in decode() and
// encode() below: plain structures and the image reached through a reference,
// no object with a destructor, so a jump leaves nothing behind. Buffers that
// libjpeg needs come from its own pools and go with the decompressor; the
// reading source alone is owned by the caller of decode(), outside the jump.

static_assert(JPEG_LIB_VERSION == 62, "the reader is written for libjpeg's interface 62");

namespace
{

constexpr size_t kStreamBufferSize = 4096;
// libjpeg-turbo takes its fast entropy decoder only while a whole MCU's worth
// of the most a block can take (512 bytes a block) is in the buffer, so reads
// come in blocks large against that.
constexpr size_t kSourceBufferSize = 64 * 1024;
// Progressive files of damaged or hostile make can hold endless scans; real
// ones have a dozen.
constexpr int kMaxScans = 1000;
// Each scan of a progressive file walks every block of the picture, however
// few bytes it has: the work is scans × pixels. A normal page has about ten
// scans; this lets a picture at the pixel limit have 32.
constexpr uint64_t kScansAtThePixelLimit = 32;

uint64_t scanPixelBudget()
{
    return kScansAtThePixelLimit * gImagePixelLimit();
}

// The most scans a progressive picture of that size may have.
uint64_t scansAllowed(const jpeg_decompress_struct& cinfo)
{
    const uint64_t pixels = uint64_t(cinfo.image_width) * cinfo.image_height;
    return pixels == 0 ? 0 : std::min<uint64_t>(kMaxScans, scanPixelBudget() / pixels);
}

constexpr unsigned char kSOI = 0xD8, kSOS = 0xDA;

// Reads a stream byte by byte through a block buffer.
class tByteReader
{
public:
    explicit tByteReader(tIOInterface& stream) : fStream(stream) {}

    bool mNext(unsigned char& byte)
    {
        if (fAt == fEnd)
        {
            fEnd = size_t(fStream.mRead(fBuffer, sizeof fBuffer));
            fAt = 0;
            if (fEnd == 0)
                return false;
        }
        byte = fBuffer[fAt++];
        return true;
    }

    bool mSkip(uint64_t count)
    {
        const uint64_t buffered = fEnd - fAt;
        if (count <= buffered)
        {
            fAt += size_t(count);
            return true;
        }
        fAt = fEnd = 0;
        return fStream.mSetPositionFromCurrent(int64_t(count - buffered));
    }

private:
    tIOInterface& fStream;
    unsigned char fBuffer[kStreamBufferSize];
    size_t fAt = 0, fEnd = 0;
};

// The start-of-scan markers of the file from start, counted up to one past
// limit: marker segments are skipped by their lengths and the coded data
// between them is passed over, so nothing is decoded. The stream's position
// is kept.
uint64_t countScans(tIOInterface& stream, uint64_t start, uint64_t limit)
{
    const uint64_t position = stream.mGetPosition();
    uint64_t scans = 0;
    if (stream.mSetPosition(start))
    {
        tByteReader reader(stream);
        unsigned char byte = 0;
        while (scans <= limit && reader.mNext(byte))
        {
            if (byte != 0xFF)
                continue;
            unsigned char marker = 0xFF;
            while (marker == 0xFF && reader.mNext(marker))
            {
            }
            // Stuffed bytes and restart markers belong to the coded data.
            if (marker == 0xFF || marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7) ||
                marker == 0x01 || marker == kSOI)
                continue;
            if (marker == JPEG_EOI)
                break;
            unsigned char high = 0, low = 0;
            if (!reader.mNext(high) || !reader.mNext(low))
                break;
            const unsigned length = unsigned(high) << 8 | low;
            if (length < 2 || !reader.mSkip(length - 2))
                break;
            if (marker == kSOS)
                ++scans;
        }
    }
    stream.mSetPosition(position);
    return scans;
}

struct tSourceManager
{
    jpeg_source_mgr fPublic;
    tIOInterface* fStream;
    JOCTET fBuffer[kSourceBufferSize];
    uint64_t fBytesRead;
};

struct tDestinationManager
{
    jpeg_destination_mgr fPublic;
    tIOInterface* fStream;
    JOCTET fBuffer[kStreamBufferSize];
    uint64_t fTotal;
};

struct tErrorManager
{
    jpeg_error_mgr fPublic;
    jmp_buf fJump;
};

struct tProgressMonitor
{
    jpeg_progress_mgr fPublic;
    j_decompress_ptr fDecompressor;
};

void gErrorExit(j_common_ptr cinfo)
{
    (*cinfo->err->output_message)(cinfo);
    longjmp(reinterpret_cast<tErrorManager*>(cinfo->err)->fJump, 1);
}

// The count of scans made before decoding covers files read from their
// start; this bounds the rest as the scans come.
void gLimitScans(j_common_ptr cinfo)
{
    const auto* monitor = reinterpret_cast<tProgressMonitor*>(cinfo->progress);
    const j_decompress_ptr decompressor = monitor->fDecompressor;
    if (decompressor->progressive_mode &&
        uint64_t(decompressor->input_scan_number) > scansAllowed(*decompressor))
        ERREXIT(cinfo, JERR_NOTIMPL);
}

void gInitSource(j_decompress_ptr cinfo)
{
    reinterpret_cast<tSourceManager*>(cinfo->src)->fBytesRead = 0;
}

boolean gFillInputBuffer(j_decompress_ptr cinfo)
{
    auto* source = reinterpret_cast<tSourceManager*>(cinfo->src);
    const uint64_t n = source->fStream->mRead(source->fBuffer, kSourceBufferSize);
    if (n == 0)
    {
        if (source->fBytesRead == 0)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // A file cut short ends as if its end-of-image code had come.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->fBuffer[0] = 0xFF;
        source->fBuffer[1] = JPEG_EOI;
        source->fPublic.next_input_byte = source->fBuffer;
        source->fPublic.bytes_in_buffer = 2;
        return TRUE;
    }
    source->fBytesRead += n;
    source->fPublic.next_input_byte = source->fBuffer;
    source->fPublic.bytes_in_buffer = size_t(n);
    return TRUE;
}

void gSkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = cinfo->src;
    while (size_t(count) > source->bytes_in_buffer)
    {
        count -= long(source->bytes_in_buffer);
        (*source->fill_input_buffer)(cinfo);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= size_t(count);
}

void gTermSource(j_decompress_ptr)
{
}

// The source lives outside libjpeg's pools, so that its buffer does not count
// against the memory a decode may use.
void gJpegSrc(j_decompress_ptr cinfo, tSourceManager* source, tIOInterface* stream)
{
    cinfo->src = &source->fPublic;
    source->fPublic.init_source = gInitSource;
    source->fPublic.fill_input_buffer = gFillInputBuffer;
    source->fPublic.skip_input_data = gSkipInputData;
    source->fPublic.resync_to_restart = jpeg_resync_to_restart;
    source->fPublic.term_source = gTermSource;
    source->fPublic.bytes_in_buffer = 0;
    source->fPublic.next_input_byte = nullptr;
    source->fStream = stream;
    source->fBytesRead = 0;
}

void gInitDestinationMgr(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<tDestinationManager*>(cinfo->dest);
    dest->fPublic.next_output_byte = dest->fBuffer;
    dest->fPublic.free_in_buffer = kStreamBufferSize;
    dest->fTotal = 0;
}

boolean gEmptyOutputBuffer(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<tDestinationManager*>(cinfo->dest);
    const uint64_t n = dest->fStream->mWrite(dest->fBuffer, kStreamBufferSize);
    dest->fTotal += n;
    if (n != kStreamBufferSize)
        ERREXIT(cinfo, JERR_FILE_WRITE);
    dest->fPublic.next_output_byte = dest->fBuffer;
    dest->fPublic.free_in_buffer = kStreamBufferSize;
    return TRUE;
}

void gTermDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<tDestinationManager*>(cinfo->dest);
    const size_t pending = kStreamBufferSize - dest->fPublic.free_in_buffer;
    if (pending == 0)
        return;
    const uint64_t n = dest->fStream->mWrite(dest->fBuffer, pending);
    dest->fTotal += n;
    if (n != pending)
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

void gJPEGDest(j_compress_ptr cinfo, tIOInterface* stream)
{
    if (cinfo->dest == nullptr)
        cinfo->dest = static_cast<jpeg_destination_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(tDestinationManager)));
    auto* dest = reinterpret_cast<tDestinationManager*>(cinfo->dest);
    dest->fPublic.init_destination = gInitDestinationMgr;
    dest->fPublic.empty_output_buffer = gEmptyOutputBuffer;
    dest->fPublic.term_destination = gTermDestination;
    dest->fStream = stream;
    dest->fTotal = 0;
}

// CMYK as libjpeg hands it over (Adobe files store the inks inverted) to
// blue, green, red.
void cmykToBGR(const JSAMPLE* cmyk, unsigned char* bgr, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3)
    {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted)
        {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bgr[0] = static_cast<unsigned char>((y * k + 127) / 255);
        bgr[1] = static_cast<unsigned char>((m * k + 127) / 255);
        bgr[2] = static_cast<unsigned char>((c * k + 127) / 255);
    }
}

// The libjpeg state of one operation, kept by the caller of the function that
// sets the jump point, so that nothing the jump returns to has changed in a
// register since.
struct tDecodeState
{
    jpeg_decompress_struct fInfo;
    tErrorManager fError;
    tProgressMonitor fProgress;
    tSourceManager* fSource;
};

struct tEncodeState
{
    jpeg_compress_struct fInfo;
    tErrorManager fError;
};

// The eighths of the picture a decode delivers: the fewest whose height is
// still at least minimumHeight, 8 for none or a picture not taller than that.
unsigned scaleInEighths(JDIMENSION height, uint32_t minimumHeight)
{
    for (unsigned eighths = 1; minimumHeight > 0 && eighths < 8; ++eighths)
        if ((uint64_t(height) * eighths + 7) / 8 >= minimumHeight)
            return eighths;
    return 8;
}

bool decode(tDecodeState& state, tJPEGPictureTarget& target, tIOInterface* stream, uint64_t start,
            uint32_t minimumHeight, uint32_t* statedWidth, uint32_t* statedHeight)
{
    jpeg_decompress_struct& cinfo = state.fInfo;
    cinfo.err = jpeg_std_error(&state.fError.fPublic);
    state.fError.fPublic.error_exit = gErrorExit;
    if (setjmp(state.fError.fJump))
    {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_CreateDecompress(&cinfo, JPEG_LIB_VERSION, sizeof cinfo);
    state.fProgress.fPublic.progress_monitor = gLimitScans;
    state.fProgress.fDecompressor = &cinfo;
    cinfo.progress = &state.fProgress.fPublic;
    // Work arrays (the coefficients of a progressive file) stay within the
    // bytes the pixel limit allows a picture.
    cinfo.mem->max_memory_to_use = long(gImageBufferLimit());
    gJpegSrc(&cinfo, state.fSource, stream);
    jpeg_read_header(&cinfo, TRUE);
    if (statedWidth != nullptr)
        *statedWidth = cinfo.image_width;
    if (statedHeight != nullptr)
        *statedHeight = cinfo.image_height;
    // A progressive file with more scans than its size allows is refused
    // before any scan is decoded.
    if (cinfo.progressive_mode)
    {
        const uint64_t allowed = scansAllowed(cinfo);
        if (countScans(*stream, start, allowed) > allowed)
        {
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
    }

    // Colour, grey and CMYK files all become blue, green, red; any other
    // colour space is refused by libjpeg itself.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    if (gDecodedRowBytes(cinfo.image_width, cinfo.image_height, 24) == 0)
        ERREXIT(&cinfo, JERR_IMAGE_TOO_BIG);
    cinfo.scale_num = scaleInEighths(cinfo.image_height, minimumHeight);
    cinfo.scale_denom = 8;
    jpeg_calc_output_dimensions(&cinfo);
    const JDIMENSION width = cinfo.output_width, height = cinfo.output_height;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != (cmyk ? 4 : 3) || cinfo.output_width != width ||
        cinfo.output_height != height)
        ERREXIT(&cinfo, JERR_CONVERSION_NOTIMPL);
    if (!target.mBeginPicture(cinfo.output_width, cinfo.output_height))
        ERREXIT1(&cinfo, JERR_OUT_OF_MEMORY, 0);

    JSAMPARRAY inks = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                        JPOOL_IMAGE, cinfo.output_width * 4, 1)
                           : nullptr;
    while (cinfo.output_scanline < cinfo.output_height)
    {
        unsigned char* row = target.mRow(cinfo.output_scanline);
        JSAMPROW destination = cmyk ? inks[0] : row;
        if (jpeg_read_scanlines(&cinfo, &destination, 1) != 1)
        {
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
        if (cmyk)
            cmykToBGR(inks[0], row, cinfo.output_width, cinfo.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Rows into the image's own top-down buffer, which the image owns from the
// moment it is allocated. Every row is written or the load fails: only the
// padding is cleared.
class tImageTarget final : public tJPEGPictureTarget
{
public:
    explicit tImageTarget(tImage& image) : fImage(image) {}

    bool mBeginPicture(uint32_t width, uint32_t height) override
    {
        fRowBytes = gDecodedRowBytes(width, height, 24);
        unsigned char* pixels =
            fRowBytes ? gNewUnclearedImageBuffer(height, fRowBytes, 3 * uint64_t(width)) : nullptr;
        if (pixels == nullptr)
            return false;
        fImage.mSetWidth(width);
        fImage.mSetHeight(height);
        fImage.mSetBitDepth(24);
        fImage.mSetBitDepthOfRealDataOnly(24);
        fImage.mSetRowWidthInBytes(fRowBytes);
        fImage.mSetTopDown(true);
        fImage.mSetFullImage(pixels);
        fImage.mSetDeleteFullImageDataOnExit(true);
        fPixels = pixels;
        return true;
    }

    unsigned char* mRow(uint32_t y) override { return fPixels + uint64_t(y) * fRowBytes; }

private:
    tImage& fImage;
    unsigned char* fPixels = nullptr;
    uint32_t fRowBytes = 0;
};

} // namespace

bool gDecodeJPEG(tIOInterface* stream, tJPEGPictureTarget& target, uint32_t minimumHeight,
                 uint32_t* statedWidth, uint32_t* statedHeight)
{
    if (stream == nullptr || !stream->mIsOpen())
        return false;
    tDecodeState state;
    std::memset(&state, 0, sizeof state);
    const auto source = std::make_unique<tSourceManager>();
    state.fSource = source.get();
    return decode(state, target, stream, stream->mGetPosition(), minimumHeight, statedWidth,
                  statedHeight);
}

namespace
{

// Writes a 24-bit picture, the top row first; the bytes written, 0 after a
// fatal error.
unsigned long encode(tEncodeState& state, tImage& image, tIOInterface* stream, int quality)
{
    jpeg_compress_struct& cinfo = state.fInfo;
    cinfo.err = jpeg_std_error(&state.fError.fPublic);
    state.fError.fPublic.error_exit = gErrorExit;
    if (setjmp(state.fError.fJump))
    {
        jpeg_destroy_compress(&cinfo);
        return 0;
    }
    jpeg_CreateCompress(&cinfo, JPEG_LIB_VERSION, sizeof cinfo);
    gJPEGDest(&cinfo, stream);
    cinfo.image_width = JDIMENSION(image.mGetWidth());
    cinfo.image_height = JDIMENSION(image.mGetHeight());
    cinfo.input_components = 3;
    // The pixels are read as they lie: blue, green, red.
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    if (quality >= 0)
        jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);

    unsigned char* pixels = image.mGetFullImage();
    const uint64_t rowWidth = image.mGetRowWidthInBytes();
    const bool topDown = image.mGetTopDown();
    const JDIMENSION height = cinfo.image_height;
    while (cinfo.next_scanline < height)
    {
        const JDIMENSION y = topDown ? cinfo.next_scanline : height - 1 - cinfo.next_scanline;
        JSAMPROW row = pixels + y * rowWidth;
        if (jpeg_write_scanlines(&cinfo, &row, 1) != 1)
        {
            const unsigned long written =
                reinterpret_cast<tDestinationManager*>(cinfo.dest)->fTotal;
            jpeg_destroy_compress(&cinfo);
            return written;
        }
    }
    jpeg_finish_compress(&cinfo);
    const unsigned long written = reinterpret_cast<tDestinationManager*>(cinfo.dest)->fTotal;
    jpeg_destroy_compress(&cinfo);
    return written;
}

} // namespace

tJPEGImage::tJPEGImage() = default;

tJPEGImage::tJPEGImage(unsigned char* pixels, unsigned long width, unsigned long height,
                       unsigned long depth)
    : tImage(pixels, width, height, depth)
{
}

tJPEGImage::~tJPEGImage() = default;

bool tJPEGImage::mLoadImageFromOpenFile(tIOInterface* stream)
{
    mReset();
    if (stream == nullptr || !stream->mIsOpen())
        return false;
    tImageTarget target(*this);
    if (!gDecodeJPEG(stream, target))
    {
        mReset();
        return false;
    }
    return true;
}

unsigned long tJPEGImage::mAppendImageToOpenFile(tIOInterface* stream)
{
    unsigned char* pixels = mGetFullImage();
    if (stream == nullptr || !stream->mIsOpen() || mGetHeight() == 0 || mGetWidth() == 0 ||
        pixels == nullptr || (mGetNumColors() != 0 && mGetColorData() == nullptr))
        return 0;
    if (mGetBitDepthOfRealDataOnly() == 24)
    {
        tEncodeState state;
        std::memset(&state, 0, sizeof state);
        return encode(state, *this, stream, fQuality);
    }
    // Other depths go through a 24-bit copy; the pixels here stay as they are.
    tJPEGImage copy(pixels, mGetWidth(), mGetHeight(), mGetBitDepthOfRealDataOnly());
    copy.mSetRowWidthInBytes(mGetRowWidthInBytes());
    copy.mSetTopDown(mGetTopDown());
    copy.fQuality = fQuality;
    if (mGetBitDepth() <= 8 && mGetColorData() != nullptr)
        copy.mSetColorData(mGetColorData(), mGetNumColors());
    if (!copy.mConvertImageTo24Bits())
        return 0;
    return copy.mAppendImageToOpenFile(stream);
}
