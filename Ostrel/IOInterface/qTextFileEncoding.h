#pragma once

// Byte-order marks of text files.

#include "IOInterface/tIOInterface.h"

#include <cstddef>

enum eTextEncoding : int
{
    kTextEncodingNone = 0,    // no mark: 8-bit or UTF-8 text
    kTextEncodingUTF8 = 1,    // EF BB BF
    kTextEncodingUTF16LE = 2, // FF FE
    kTextEncodingUTF16BE = 3, // FE FF
    kTextEncodingUTF32LE = 4, // FF FE 00 00
    kTextEncodingUTF32BE = 5, // 00 00 FE FF
};

// Reads the mark at the start of a stream open for reading and leaves the stream at
// the first byte after it (at 0 without a mark). False for a null or unopened
// stream, and for a stream that cannot move back over bytes that were no mark.
bool gReadTextFileEncoding(tIOInterface* stream, eTextEncoding& encoding);
// Writes the mark of encoding (nothing for kTextEncodingNone); false for a stream
// not open for writing, an unknown encoding or a mark not written whole.
bool gWriteTextFileEncoding(tIOInterface* stream, eTextEncoding encoding);

// The encoding whose mark begins bytes, and the mark's length in *markLength.
eTextEncoding gTextEncodingOfMark(const unsigned char* bytes, unsigned long long count,
                                  unsigned long long* markLength);

// Decodes count UTF-16 code units of two bytes each, in the given byte order, into
// units (16-bit words: unsigned short or char16_t).
template <typename tUnit>
void gDecodeUTF16Units(const unsigned char* bytes, size_t count, bool bigEndian, tUnit* units)
{
    for (size_t i = 0; i < count; ++i)
    {
        const unsigned char first = bytes[2 * i];
        const unsigned char second = bytes[2 * i + 1];
        units[i] = static_cast<tUnit>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
}
