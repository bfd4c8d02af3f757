// Loads the input as a JPEG file through tJPEGImage and exercises what loaded.

#include "Image/Codecs/tJPEGImage.h"
#include "ImageCodecFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tJPEGImage image;
    qExerciseDecoder(image, data, size);
    return 0;
}
