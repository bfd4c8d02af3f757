// Compares consecutive pictures of a numbered PNG sequence:
//   CompareSpriteFrames walk0001.png
// prints how alike each picture is to the next and writes their difference as
// walk1_to_2.png, walk2_to_3.png, ...

#include "Image/Codecs/SpriteMovieTools.h"
#include "Image/Codecs/tPNGImage.h"
#include "StringsAndText/tString.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s first.png\n", argv[0]);
        return 2;
    }
    const tString first(argv[1], kStringEncodingUTF8);
    const tPngSequence sequence(first);
    for (unsigned long n = sequence.fFirst; !sequence.mIsSingle(); ++n)
    {
        tPNGImage a, b;
        if (!a.mLoadImage(sequence.mFileName(n)) || !b.mLoadImage(sequence.mFileName(n + 1)))
            break;
        std::printf("%lu to %lu: %.4f alike\n", n, n + 1, gCompareImages(&a, &b));
    }
    const int written = gComparePngs(first);
    std::printf("%d difference pictures written\n", written);
    return written > 0 ? 0 : 1;
}
