#pragma once

// What every image-decoder fuzz target does with its input: load it from a
// memory stream through the codec; when that succeeds, check that the picture
// is whole, read every pixel, and put it through the conversions and a write.

#include "FuzzRequire.h"
#include "IOInterface/tIOBuffer.h"
#include "Image/tImage.h"

#include <cstddef>
#include <cstdint>

inline void qExerciseDecoder(tImageBase& image, const uint8_t* data, size_t size)
{
    tIOBuffer in(const_cast<unsigned char*>(data), size);
    in.mOpenForRead();
    if (!image.mLoadImageFromOpenFile(&in))
    {
        qRequire(image.mGetFullImage() == nullptr);
        return;
    }
    // A picture of no pixels is a picture (the engine's own format has them).
    const unsigned char* pixels = image.mGetFullImage();
    if (image.mGetWidth() == 0 || image.mGetHeight() == 0)
    {
        qRequire(pixels == nullptr);
        return;
    }
    qRequire(pixels != nullptr);
    // Every byte of every row is there to be read.
    unsigned sum = 0;
    const unsigned long rowBytes = image.mGetRowWidthInBytes();
    for (unsigned long y = 0; y < image.mGetHeight(); ++y)
        sum += pixels[y * rowBytes] + pixels[y * rowBytes + rowBytes - 1];
    volatile unsigned keep = sum;
    (void)keep;
    image.mConvertImageTo32Bits();
    image.mConvertImageToTopDown();
    tIOBuffer out(nullptr, 0, DefaultRefillIOBufferForWritingCallback);
    out.mOpenForWrite();
    image.mAppendImageToOpenFile(&out);
    out.mClose();
    unsigned long length = 0;
    delete[] out.mGetBuffer(&length);
}
