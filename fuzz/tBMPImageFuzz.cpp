// Loads the input as a BMP file through tBMPImage and exercises what loaded.

#include "Image/Codecs/tBMPImage.h"
#include "ImageCodecFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tBMPImage image;
    qExerciseDecoder(image, data, size);
    return 0;
}
