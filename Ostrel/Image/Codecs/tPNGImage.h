#pragma once

#include "Image/tImage.h"

#include <csetjmp>
#include <cstdint>

class tString;
struct png_struct_def;
struct png_info_def;

// PNG files through libpng over the engine's streams. Pictures load top-down
// as 8-bit grey, 24-bit colour or 32-bit colour with alpha: palettes, grey
// levels below 8 bits and transparency chunks are expanded, 16-bit channels
// cut to 8, and a gamma chunk is corrected for a display of gamma 2.2.
// Writing stores 32 bits as colour with alpha, 24 as colour, 8 bits and fewer
// as a palette (or grey without one), and 15- and 16-bit pictures through a
// 24-bit copy; the rows go out from the top of the picture.
class tPNGImage : public tImage
{
public:
    tPNGImage();
    ~tPNGImage() override;

    void mReset() override;
    bool mLoadImageFromOpenFile(tIOInterface* stream) override;
    // Compression level 9.
    unsigned long mAppendImageToOpenFile(tIOInterface* stream) override;

    // The stream being read or written (not owned).
    virtual tIOInterface* mIOInterface();
    virtual unsigned long mIncrementAmountWritten(unsigned long amount);
    // Compression level 0 to 9; the bytes written, 0 on failure.
    virtual unsigned long mAppendImageToOpenFile(tIOInterface* stream, long compressionLevel);

    // The picture as a PNG file at the (neutral) path, compression level 9;
    // false, and no file left, when it cannot be written.
    static bool mWriteFile(tImageBase* image, const tString& path);

    // Whether the writer writes Adam7-interlaced files.
    void mSetInterlace(bool interlace) { fInterlace = interlace; }
    bool mGetInterlace() const { return fInterlace; }

    // Where libpng's errors during a write jump to.
    jmp_buf fErrorJump;

private:
    bool mDecode();
    bool mEncode(long compressionLevel);
    void mDestroyStructures(bool reading);

    png_struct_def* fPng = nullptr;
    png_info_def* fInfo = nullptr;
    tIOInterface* fIOInterface = nullptr;
    unsigned long fAmountWritten = 0;
    bool fInterlace = false;
};

// The largest chunk other than image data that a PNG reader allocates, and
// the most a compressed text or profile chunk may expand to; a larger one is
// skipped by libpng. Real files keep their profiles and texts far below.
inline constexpr uint32_t kMaxPngChunkBytes = uint32_t(8) << 20;

// Sets the limits of the engine's PNG reading on a libpng read structure: the
// chunk size above and sides within the image pixel limit.
void gLimitPngReading(png_struct_def* png);

// Walks the chunks of the PNG file at the stream's position (its signature
// first) without reading their data; false when one states a length that runs
// past the end of the stream or, outside the image data, over
// kMaxPngChunkBytes. For readers that cannot take the limits themselves. The
// stream's position is kept.
bool gPngChunksFit(tIOInterface& stream);

// True when the disk file at path starts with the PNG signature.
bool gIsPngFile(tString& path);
// gIsPngFile and a complete load of the file.
bool gIsValidPng(tString& path);
