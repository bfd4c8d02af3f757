#pragma once

// The byte-level encodings of the engine, reached as static members of tIOUtils
// (which derives from this class):
//
//   1. Compressed buffers and checksums
//   2. Variable-length integers
//   3. Base64
//   4. Percent-encoding and hexadecimal digits
//
// 1. Compressed buffer: the uncompressed length (unsigned varint, 32-bit value),
// the CRC-32 of the uncompressed data (unsigned varint), then zlib's compress
// output at its default level to the end of the buffer. The engine's image and
// sprite-movie formats store their blocks in this form byte for byte.
//
// 2. Unsigned varint: 7 bits per byte, lowest group first, bit 7 set when another
// byte follows. Signed varint (sign-magnitude): the first byte holds bit 7 = more,
// bit 6 = negative and the low 6 bits of the magnitude; the magnitude shifted
// right by 6 follows as an unsigned varint. Each byte is its own one-byte read or
// write on the stream; a read that ends early keeps what was decoded.
//
// 3. Base64: the RFC 4648 alphabet without '=' padding (a last group of one byte
// gives two characters, of two bytes three).
//
// 4. Percent-encoding: bytes outside gUnreservedChars (the RFC 2396 unreserved
// characters) become '%' and two upper-case hex digits.
//
// Buffers handed out are new[] and belong to the caller (delete[]).

#include "IOInterface/tIOInterface.h"

#include <climits>
#include <cstdint>
#include <type_traits>

extern const char* const gUnreservedChars;

class tIOUtilsCoding
{
public:
    tIOUtilsCoding() = delete;

    // 1. Compressed buffers and checksums. Lengths above 32 bits are refused.
    static bool mCompressBufferWithCRC(unsigned char*& out, unsigned long& outLength,
                                       const unsigned char* data, unsigned long length);
    // Refused: a stated length above 100 x length + 1000000 (before allocating), or
    // one the data does not inflate to exactly, or a checksum that does not match.
    static bool mUncompressBufferWithCRC(unsigned char*& out, unsigned long& outLength,
                                         const unsigned char* data, unsigned long length);
    static unsigned long mCalculateCRC(const unsigned char* data, unsigned long length);
    static unsigned long mCalculateAdler(const unsigned char* data, unsigned long length);

    // 2. Variable-length integers; each gives the bytes written or read.
    template <class T>
    static unsigned long long mWriteUnsignedCompressed(tIOInterface& stream, T value);
    template <class T>
    static unsigned long long mReadUnsignedCompressed(tIOInterface& stream, T& value);
    template <class T>
    static unsigned long long mWriteSignedCompressed(tIOInterface& stream, T value);
    template <class T>
    static unsigned long long mReadSignedCompressed(tIOInterface& stream, T& value);

    // 3. Base64. out holds 4 x ceil(length / 3) + 1 characters, zero-terminated.
    static bool mBase64EncodeData(char*& out, unsigned long& outLength, const unsigned char* data,
                                  unsigned long length);
    // Any character outside the alphabet ('=', blanks and line breaks included) or a
    // last group of one character refuses the text: out null, outLength 0. out is
    // zero-terminated.
    static bool mBase64DecodeData(unsigned char*& out, unsigned long& outLength, const char* text,
                                  unsigned long length);

    // 4. Percent-encoding of text up to its terminator (at most kMaxURIText bytes).
    // out holds three times the input plus one. escapeAll escapes unreserved bytes too.
    static constexpr unsigned long kMaxURIText = 8096;
    static void mURIEncodeString(char* out, const char* text, bool escapeAll);
    // Each 16-bit unit as its low byte, then its high byte, both encoded; out holds
    // six times the units plus one.
    static void mURIEncodeString(char* out, const unsigned short* text, bool escapeAll);
    // '%' and two more characters become the byte of those hex digits; the bytes
    // written (terminator excluded).
    static long mURIDecodeString(char* out, const char* text);
    // The decoded bytes paired into units, low byte first (a missing last byte is 0);
    // the units written.
    static long mURIDecodeString(unsigned short* out, const char* text);
    // Two upper-case hex digits, no terminator.
    static void mNumHexToSringHex(char* out, unsigned char byte);
    static unsigned char mStringHexToNumHex(const char* text);
    // '0'-'9', 'A'-'F', 'a'-'f' give 0-15; anything else 0.
    static unsigned char mCharHexToNum(char c);
    // 0-15 give '0'-'9', 'A'-'F'; anything else '0'.
    static char mNumHexAsChar(unsigned char value);
    static bool mIsEscapedChar(char c);
};

template <class T>
unsigned long long tIOUtilsCoding::mWriteUnsignedCompressed(tIOInterface& stream, T value)
{
    static_assert(std::is_unsigned_v<T>);
    unsigned long long written = 0;
    while (value >= 128)
    {
        const unsigned char byte = static_cast<unsigned char>((value & 0x7F) | 0x80);
        written += stream.mWrite(&byte, 1);
        value = static_cast<T>(value >> 7);
    }
    const unsigned char last = static_cast<unsigned char>(value);
    return written + stream.mWrite(&last, 1);
}

template <class T>
unsigned long long tIOUtilsCoding::mReadUnsignedCompressed(tIOInterface& stream, T& value)
{
    static_assert(std::is_unsigned_v<T>);
    constexpr unsigned kBits = sizeof(T) * CHAR_BIT;
    value = 0;
    unsigned char byte = 0;
    if (stream.mRead(&byte, 1) != 1)
        return 0;
    unsigned long long got = 1;
    value = static_cast<T>(byte & 0x7F);
    // Groups beyond the type's width are read and lost.
    for (unsigned shift = 7; byte & 0x80; shift += 7)
    {
        if (stream.mRead(&byte, 1) != 1)
            break;
        ++got;
        if (shift < kBits)
            value = static_cast<T>(value + static_cast<T>(static_cast<T>(byte & 0x7F) << shift));
    }
    return got;
}

template <class T>
unsigned long long tIOUtilsCoding::mWriteSignedCompressed(tIOInterface& stream, T value)
{
    static_assert(std::is_signed_v<T>);
    using U = std::make_unsigned_t<T>;
    // Worked out unsigned, so the most negative value cannot overflow.
    const U magnitude = value < 0 ? static_cast<U>(U(0) - static_cast<U>(value)) : U(value);
    const unsigned char sign = value < 0 ? 0x40 : 0;
    if (magnitude < 64)
    {
        const unsigned char byte = static_cast<unsigned char>(sign | magnitude);
        return stream.mWrite(&byte, 1);
    }
    const unsigned char first = static_cast<unsigned char>(0x80 | sign | (magnitude & 0x3F));
    const unsigned long long written = stream.mWrite(&first, 1);
    return written + mWriteUnsignedCompressed(stream, static_cast<U>(magnitude >> 6));
}

template <class T>
unsigned long long tIOUtilsCoding::mReadSignedCompressed(tIOInterface& stream, T& value)
{
    static_assert(std::is_signed_v<T>);
    using U = std::make_unsigned_t<T>;
    constexpr unsigned kBits = sizeof(T) * CHAR_BIT;
    value = 0;
    unsigned char byte = 0;
    if (stream.mRead(&byte, 1) != 1)
        return 0;
    unsigned long long got = 1;
    const bool negative = (byte & 0x40) != 0;
    U magnitude = static_cast<U>(byte & 0x3F);
    for (unsigned shift = 6; byte & 0x80; shift += 7)
    {
        if (stream.mRead(&byte, 1) != 1)
            break;
        ++got;
        if (shift < kBits)
            magnitude =
                static_cast<U>(magnitude + static_cast<U>(static_cast<U>(byte & 0x7F) << shift));
    }
    value = static_cast<T>(negative ? static_cast<U>(U(0) - magnitude) : magnitude);
    return got;
}
