// Writes every frame of a sprite movie as a BMP file beside it:
//   ExportSpriteMovieFrames walk.qmv   gives walk0000.bmp, walk0001.bmp, ...

#include "Image/Codecs/SpriteMovieTools.h"
#include "StringsAndText/tString.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s movie.qmv\n", argv[0]);
        return 2;
    }
    if (!gPrintOutJXQSpriteMovieImages(tString(argv[1], kStringEncodingUTF8)))
    {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    return 0;
}
