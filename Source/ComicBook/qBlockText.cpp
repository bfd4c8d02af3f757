/*
 * Reads one block of a tIFFParser container as text. Each well-formed UTF-8 sequence is copied
 * unchanged, and any other byte is re-encoded as the two-byte UTF-8 form of its Latin-1 character.
 */
#include "Source/ComicBook/qBlockText.h"

#include "Database/tIFFParser.h"
#include "StringsAndText/qUnicode.h"

#include <algorithm>
#include <string>
#include <vector>

tString qBlockText(const tIFFParser& container, const char* tag, unsigned long offset,
                   unsigned long length)
{
    std::vector<unsigned char> bytes(length);
    unsigned long got = 0;
    tString text;
    // A zero length or any failure from mGetBlock returns the empty string. Only the got bytes are
    // scanned, so a short read ends the text early.
    if (length == 0 || container.mGetBlock(tag, offset, length, &got, bytes.data()) != 0)
        return text;
    const size_t end = size_t(std::find(bytes.begin(), bytes.begin() + long(got), 0) - bytes.begin());
    // Bytes of no UTF-8 character (a text written under another encoding) are
    // read as Latin-1 characters rather than ending the text there.
    std::string utf8;
    utf8.reserve(end);
    for (size_t i = 0; i < end;)
    {
        uint32_t c = 0;
        const size_t n = qWellFormedUTF8(bytes.data() + i, end - i, c);
        if (n > 0)
        {
            utf8.append(reinterpret_cast<const char*>(bytes.data() + i), n);
            i += n;
            continue;
        }
        // The byte's Latin-1 code point is written as two UTF-8 bytes: 0xE9 becomes 0xC3 0xA9.
        utf8.push_back(static_cast<char>(0xC0 | (bytes[i] >> 6)));
        utf8.push_back(static_cast<char>(0x80 | (bytes[i] & 0x3F)));
        ++i;
    }
    text.mSetString(reinterpret_cast<const unsigned char*>(utf8.data()), long(utf8.size()),
                    kStringEncodingUTF8);
    return text;
}
