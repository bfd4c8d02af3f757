#pragma once

#include "Image/tImage.h"

#include <cstdint>

// Windows bitmap files. The reader takes uncompressed files of 1, 4, 8, 16, 24
// and 32 bits with the 12-byte core header or the 40-byte information header
// and its longer successors, bit-field masks of 16-bit files, and 4- and 8-bit
// run-length compression; the writer writes uncompressed files with a 40-byte
// header, the bottom row first.
class tBMPImage : public tImage
{
public:
    using tImage::tImage;
    ~tBMPImage() override;

    bool mLoadImageFromOpenFile(tIOInterface* stream) override;
    // The bytes written: fewer than the file's size when a write falls short, 0
    // when nothing can be written.
    unsigned long mAppendImageToOpenFile(tIOInterface* stream) override;
};

// Run-length data fills at most this many pixels for each of its bytes (a
// move skips 255 × 255 pixels for four bytes, a row end the rest of a row of
// up to 32768 pixels for two): a run-length file that states a larger picture
// than that for the data it holds, beyond a small picture, is refused before
// anything is allocated. An end of the picture after a few bytes could leave
// any size unwritten; no encoder writes such files.
inline constexpr uint64_t kMaxRunLengthPixelsPerByte = 16384;
bool gRunLengthSizeIsPlausible(uint64_t width, uint64_t height, uint64_t codedBytes);

// For a run-length BMP file at the stream's position, whether its stated size
// is plausible for the data it holds (above); true for other files. For
// readers that take their own path; the position is kept.
bool gRunLengthBMPIsPlausible(tIOInterface& stream);

// Run-length decoding of BMP data into rows of rowBytes bytes, from the first
// row on; pixels skipped by an end of line or a move, and all after the end,
// are 0. False when a run, literal or move would pass the end of a row or of
// the output, or the data ends inside an escape or a literal.
bool gDecodeRLE8(unsigned char* pixels, unsigned long rowBytes, unsigned long rows,
                 const unsigned char* data, unsigned long length);
bool gDecodeRLE4(unsigned char* pixels, unsigned long rowBytes, unsigned long rows,
                 const unsigned char* data, unsigned long length);
