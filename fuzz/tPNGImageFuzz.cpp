// Loads the input as a PNG file through tPNGImage and exercises what loaded.

#include "Image/Codecs/tPNGImage.h"
#include "ImageCodecFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tPNGImage image;
    qExerciseDecoder(image, data, size);
    return 0;
}
