// Makes a sprite movie and its animation description from numbered PNG files:
//   MakeSpriteMovie walk0001.png [png|zlib|jpeg|0ts1]
// writes walk.qmv and walk.txt beside the pictures (PNG frames by default).

#include "Image/Codecs/tJXQSpriteMovie.h"
#include "StringsAndText/tString.h"

#include <cstdio>
#include <cstring>

// Command-line tool that makes a sprite movie from a numbered PNG series. It looks the optional
// second argument up in a table of compression names, defaulting to PNG, and passes the first
// picture's path to tJXQSpriteMovie::mMakeJXQSpriteMovieFromPngs. It exits with 2 on a usage
// error, 1 when no movie is made, and 0 on success.
int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf(stderr, "usage: %s first.png [png|zlib|jpeg|0ts1]\n", argv[0]);
        return 2;
    }
    eJXQMovieCompressionType compression = kJXQMovieCompressionPNG;
    if (argc == 3)
    {
        const struct
        {
            const char* fName;
            eJXQMovieCompressionType fType;
        } kinds[] = {{"png", kJXQMovieCompressionPNG},
                     {"zlib", kJXQMovieCompressionZLib},
                     {"jpeg", kJXQMovieCompressionJPEG},
                     {"0ts1", kJXQMovieCompressionOts1}};
        bool known = false;
        // Names match exactly and case-sensitively. An unknown name exits with 2 before any file
        // is read.
        for (const auto& kind : kinds)
            if (std::strcmp(argv[2], kind.fName) == 0)
            {
                compression = kind.fType;
                known = true;
            }
        if (!known)
        {
            std::fprintf(stderr, "unknown compression: %s\n", argv[2]);
            return 2;
        }
    }
    // The path is taken as UTF-8.
    if (!tJXQSpriteMovie::mMakeJXQSpriteMovieFromPngs(tString(argv[1], kStringEncodingUTF8),
                                                      compression))
    {
        std::fprintf(stderr, "no movie made from %s\n", argv[1]);
        return 1;
    }
    return 0;
}
