#pragma once

#include "Image/Codecs/tCompressedMovieFrameBase.h"
#include "Image/tImage.h"

#include <cstdint>

// One frame of a sprite movie: a picture at an offset inside the movie's
// rectangle, kept compressed until its pixels are asked for.
class tJXQMovieFrame : public tImage
{
public:
    using tImage::tImage;
    ~tJXQMovieFrame() override;

    void mSetTopLeftOffset(long x, long y);
    long mGetOffsetX() const { return fOffsetX; }
    long mGetOffsetY() const { return fOffsetY; }

    // Takes the payload over, deleting the one held before.
    void mSetCompressedImageData(tCompressedMovieFrameBase* payload);
    tCompressedMovieFrameBase* mGetCompressedImageData() { return fCompressedData; }

    // Decodes the payload first when the frame has no pixels: every reader of
    // the pixels gets them. Null when decoding failed.
    unsigned char* mGetFullImage() override;

    bool mLoadCompressedDataIntoMemory();
    bool mUnloadCompressedDataFromMemory();
    // 0 without a payload.
    long mGetCompressionType();
    unsigned long mAppendToOpenFileSizeInBytes();
    unsigned long mAppendToOpenFile(tIOInterface* stream);

private:
    int32_t fOffsetX = 0;
    int32_t fOffsetY = 0;
    tCompressedMovieFrameBase* fCompressedData = nullptr;
};
