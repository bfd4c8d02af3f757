// Loads the input as a Ots1 file through tOts1Image and exercises what loaded.

#include "Image/Codecs/tOts1Image.h"
#include "ImageCodecFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tOts1Image image;
    qExerciseDecoder(image, data, size);
    return 0;
}
