// Writes the sample store book of the tests' book writer into a folder, at a
// page size worth reading (scale 10 gives pages of 600 by 900 pixels).

#include "Source/ComicBook/tests/support/tStoreBookWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf(stderr, "usage: %s <folder> [scale, 1 to 40; 10 by default]\n", argv[0]);
        return 2;
    }
    const long scale = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 10;
    if (scale < 1 || scale > 40)
    {
        std::fprintf(stderr, "the scale is a whole number from 1 to 40\n");
        return 2;
    }
    const std::string index =
        StoreBook::WriteStoreBook(argv[1], StoreBook::SampleBook(uint32_t(scale)));
    if (index.empty())
    {
        std::fprintf(stderr, "could not write the book into %s\n", argv[1]);
        return 1;
    }
    std::printf("%s\n", index.c_str());
    return 0;
}
