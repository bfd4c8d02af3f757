// Loads the input through the FreeImage adapter, whatever format FreeImage
// recognises in it, and exercises what loaded: turns, a stretch and a join.

#include "ImageCodecFuzz.h"
#include "Source/tFreeImageLibImage.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tFreeImageLibImage image;
    tIOBuffer in(const_cast<unsigned char*>(data), size);
    in.mOpenForRead();
    if (!image.mLoadImageFromOpenFile(&in))
    {
        qRequire(image.mGetFullImage() == nullptr);
        return 0;
    }
    qRequire(image.mGetFullImage() != nullptr);
    image.mRotateImage90DegreesCW(0);
    image.mConvertImageToTopDown();
    image.mStretchImage(long(image.mGetWidth() / 2 + 1), long(image.mGetHeight() / 2 + 1), 0);
    std::unique_ptr<tImage> joined(tFreeImageLibImage::mAppendImages(&image, nullptr));
    image.mConvertImageTo32Bits();
    return 0;
}
