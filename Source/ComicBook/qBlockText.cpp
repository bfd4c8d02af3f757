#include "Source/ComicBook/qBlockText.h"

#include "Database/tIFFParser.h"

#include <vector>

tString qBlockText(const tIFFParser& container, const char* tag, unsigned long offset,
                   unsigned long length)
{
    std::vector<unsigned char> bytes(length);
    unsigned long got = 0;
    tString text;
    if (length > 0 && container.mGetBlock(tag, offset, length, &got, bytes.data()) == 0)
        text.mSetString(bytes.data(), long(got), kStringEncodingUTF8);
    return text;
}
