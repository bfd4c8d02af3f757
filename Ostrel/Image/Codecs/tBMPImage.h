#pragma once

#include "Image/tImage.h"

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

// Run-length decoding of BMP data into rows of rowBytes bytes, from the first
// row on; pixels skipped by an end of line or a move, and all after the end,
// are 0. False when a run, literal or move would pass the end of a row or of
// the output, or the data ends inside an escape or a literal.
bool gDecodeRLE8(unsigned char* pixels, unsigned long rowBytes, unsigned long rows,
                 const unsigned char* data, unsigned long length);
bool gDecodeRLE4(unsigned char* pixels, unsigned long rowBytes, unsigned long rows,
                 const unsigned char* data, unsigned long length);
