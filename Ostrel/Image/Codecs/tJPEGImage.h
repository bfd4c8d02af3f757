#pragma once

#include "Image/tImage.h"

#include <cstdint>

// JPEG files through libjpeg (interface version 62) over the engine's streams.
// Pictures load as 24-bit top-down images; greyscale files become 24-bit grey
// and CMYK (or YCCK) files are converted to colour. Writing takes any depth:
// pictures that are not 24-bit are written through a 24-bit copy, and the
// image's own pixels are never changed.
class tJPEGImage : public tImage
{
public:
    tJPEGImage();
    tJPEGImage(unsigned char* pixels, unsigned long width, unsigned long height,
               unsigned long depth);
    ~tJPEGImage() override;

    bool mLoadImageFromOpenFile(tIOInterface* stream) override;
    // The bytes written; 0 when nothing could be written.
    unsigned long mAppendImageToOpenFile(tIOInterface* stream) override;

    // 0 to 100 for writing; -1 leaves libjpeg's default quality.
    void mSetQuality(long quality)
    {
        fQuality = int32_t(quality < -1 ? -1 : quality > 100 ? 100 : quality);
    }
    long mGetQuality() const { return fQuality; }

private:
    int32_t fQuality = -1;
};
