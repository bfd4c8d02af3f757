#pragma once

#include "Image/tImage.h"

#include <cstdint>

// JPEG files through libjpeg (interface version 62) over the engine's streams.
// Pictures load as 24-bit top-down images; greyscale files become 24-bit grey
// and CMYK (or YCCK) files are converted to colour. Writing takes any depth:
// pictures that are not 24-bit are written through a 24-bit copy, and the
// image's own pixels are never changed.
// Where a JPEG decode puts its picture: asked once for a picture of that size
// (false refuses it), then for the place of each row from the top, which
// receives width x 3 bytes of blue, green and red.
class tJPEGPictureTarget
{
public:
    virtual ~tJPEGPictureTarget() = default;
    virtual bool mBeginPicture(uint32_t width, uint32_t height) = 0;
    virtual unsigned char* mRow(uint32_t y) = 0;
};

// Decodes a JPEG stream from its position into the target; grey and CMYK files
// come as colour. False for a stream that is no JPEG, a picture over the
// decoders' limit or refused by the target, or a fatal error of libjpeg.
// With a minimum height the picture comes reduced in the decoder (DCT scaling)
// by the smallest of the scales 1/8 to 8/8 whose height is still at least that
// (whole when none is); the size the file states goes to statedWidth and
// statedHeight when given. The limit applies to the stated size.
bool gDecodeJPEG(tIOInterface* stream, tJPEGPictureTarget& target, uint32_t minimumHeight = 0,
                 uint32_t* statedWidth = nullptr, uint32_t* statedHeight = nullptr);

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
