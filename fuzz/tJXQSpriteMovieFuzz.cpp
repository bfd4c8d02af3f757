// Reads the input as a sprite movie, once with every payload read at once and
// once on demand, and decodes every frame, forwards and back.

#include "Image/Codecs/tJXQSpriteMovie.h"
#include "ImageCodecFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (bool loadAllNow : {true, false})
    {
        tIOBuffer in(const_cast<unsigned char*>(data), size);
        in.mOpenForRead();
        tJXQSpriteMovie movie;
        if (!movie.mLoadFromOpenFile(&in, loadAllNow))
            continue;
        const long frames = long(movie.fFrames.size());
        for (long i = 0; i < frames; ++i)
            if (tJXQMovieFrame* frame = movie.mGetFrame(i); frame != nullptr)
            {
                const unsigned char* pixels = frame->mGetFullImage();
                if (pixels != nullptr)
                {
                    const unsigned long last =
                        (frame->mGetHeight() - 1) * frame->mGetRowWidthInBytes() +
                        frame->mGetRowWidthInBytes() - 1;
                    volatile unsigned char keep = pixels[last];
                    (void)keep;
                }
            }
        if (frames > 0)
            movie.mGetFrame(0);
    }
    return 0;
}
