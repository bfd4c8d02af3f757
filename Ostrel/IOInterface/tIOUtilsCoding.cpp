/*
 * Byte-coding helpers over plain buffers: zlib checksums, a zlib block prefixed with its length
 * and CRC-32, unpadded Base64, and percent-encoding with its hexadecimal helpers. The compress
 * pair writes or reads the two header numbers through a tIOBuffer over the output or input block,
 * using mWriteUnsignedCompressed and mReadUnsignedCompressed, so both sides share that layout.
 * Each producer first sets out to null and the length to 0, so a failure leaves nothing to free. A
 * success hands the caller a block made with new[].
 */
#include "IOInterface/tIOUtilsCoding.h"

#include "IOInterface/tIOBuffer.h"

#include <zlib.h>

#include <cstring>
#include <new>

// The bytes that EncodeByte passes through unchanged; any other byte becomes a percent sign and
// two hex digits.
const char* const gUnreservedChars =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.!~*()";

namespace
{

constexpr unsigned long kMax32 = 0xFFFFFFFFul;

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0-63 for alphabet characters, -1 for anything else.
struct tBase64Values
{
    signed char fValue[256];
    tBase64Values()
    {
        std::memset(fValue, -1, sizeof fValue);
        for (int i = 0; i < 64; ++i)
            fValue[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<signed char>(i);
    }
};

// Built once at static initialisation: memset fills every entry with -1, then the 64 alphabet
// characters get their indexes.
const tBase64Values kBase64Values;

} // namespace

// 1. Compressed buffers and checksums

unsigned long tIOUtilsCoding::mCalculateCRC(const unsigned char* data, unsigned long length)
{
    // crc32 with Z_NULL returns the starting value, so empty or null data gives the CRC of
    // nothing.
    uLong crc = crc32(0L, Z_NULL, 0);
    if (data != nullptr && length > 0)
        crc = crc32_z(crc, data, length);
    return crc;
}

unsigned long tIOUtilsCoding::mCalculateAdler(const unsigned char* data, unsigned long length)
{
    uLong adler = adler32(0L, Z_NULL, 0);
    if (data != nullptr && length > 0)
        adler = adler32_z(adler, data, length);
    return adler;
}

bool tIOUtilsCoding::mCompressBufferWithCRC(unsigned char*& out, unsigned long& outLength,
                                            const unsigned char* data, unsigned long length)
{
    out = nullptr;
    outLength = 0;
    // The header holds the length as a 32-bit value.
    if (length == 0 || data == nullptr || length > kMax32)
        return false;
    // The checksum covers the uncompressed data, so the reader checks it after inflating.
    const uint32_t crc = static_cast<uint32_t>(mCalculateCRC(data, length));
    // Room for the header plus the deflated data, e.g. 1000 input bytes give a 1041-byte block.
    // The value is clamped so it fits the 32-bit header length.
    double wanted = static_cast<double>(length) * 1.001 + 40.0;
    if (wanted > static_cast<double>(kMax32))
        wanted = static_cast<double>(kMax32);
    const unsigned long bound = static_cast<unsigned long>(wanted);
    unsigned char* buffer = new (std::nothrow) unsigned char[bound];
    if (buffer == nullptr)
        return false;
    // No refill is set, so the header writes stay inside the block; the position afterwards is the
    // header's length.
    tIOBuffer header(buffer, bound);
    header.mOpenForWrite();
    mWriteUnsignedCompressed(header, static_cast<uint32_t>(length));
    mWriteUnsignedCompressed(header, crc);
    const unsigned long headerLength = static_cast<unsigned long>(header.mGetPosition());
    uLongf room = bound - headerLength;
    // compress sets room to the deflated size and fails when the data does not fit the space left
    // after the header. The block is then freed.
    if (compress(buffer + headerLength, &room, data, length) != Z_OK)
    {
        delete[] buffer;
        return false;
    }
    out = buffer;
    // The header length plus the deflated size; the block itself may be larger.
    outLength = headerLength + room;
    return true;
}

bool tIOUtilsCoding::mUncompressBufferWithCRC(unsigned char*& out, unsigned long& outLength,
                                              const unsigned char* data, unsigned long length)
{
    out = nullptr;
    outLength = 0;
    if (length == 0 || data == nullptr || length > kMax32)
        return false;
    // The memory stream only reads the block.
    tIOBuffer header(const_cast<unsigned char*>(data), length);
    header.mOpenForRead();
    uint32_t stated = 0;
    uint32_t checksum = 0;
    mReadUnsignedCompressed(header, stated);
    mReadUnsignedCompressed(header, checksum);
    // The deflated data starts right after the header numbers.
    const unsigned long headerLength = static_cast<unsigned long>(header.mGetPosition());
    // In 64 bits: the 32-bit form of this guard wraps for large buffers.
    if (static_cast<unsigned long long>(stated) >
        static_cast<unsigned long long>(length) * 100 + 1000000)
        return false;
    // One byte is allocated for a stated length of 0, so new[] is never asked for zero bytes.
    unsigned char* buffer = new (std::nothrow) unsigned char[stated > 0 ? stated : 1];
    if (buffer == nullptr)
        return false;
    // The stated length caps how far uncompress may write.
    uLongf inflated = stated;
    const int result = uncompress(buffer, &inflated, data + headerLength, length - headerLength);
    // The data must inflate to exactly the stated length and match the checksum.
    if (result != Z_OK || inflated != stated || mCalculateCRC(buffer, inflated) != checksum)
    {
        delete[] buffer;
        return false;
    }
    out = buffer;
    outLength = inflated;
    return true;
}

// 3. Base64

bool tIOUtilsCoding::mBase64EncodeData(char*& out, unsigned long& outLength,
                                       const unsigned char* data, unsigned long length)
{
    out = nullptr;
    outLength = 0;
    // The 2^60 limit keeps 4 * ((length + 2) / 3) from overflowing a 64-bit unsigned long.
    if (data == nullptr || length > (1ul << 60))
        return false;
    char* text = new (std::nothrow) char[4 * ((length + 2) / 3) + 1];
    if (text == nullptr)
        return false;
    char* at = text;
    for (unsigned long i = 0; i < length; i += 3)
    {
        const unsigned long n = length - i < 3 ? length - i : 3;
        // Packs up to 3 bytes into 24 bits, with missing bytes as zero, so each 6-bit slice
        // indexes the alphabet.
        const uint32_t group = (uint32_t(data[i]) << 16) |
                               (n > 1 ? uint32_t(data[i + 1]) << 8 : 0) |
                               (n > 2 ? uint32_t(data[i + 2]) : 0);
        *at++ = kBase64Alphabet[(group >> 18) & 0x3F];
        *at++ = kBase64Alphabet[(group >> 12) & 0x3F];
        if (n > 1)
            *at++ = kBase64Alphabet[(group >> 6) & 0x3F];
        if (n > 2)
            *at++ = kBase64Alphabet[group & 0x3F];
    }
    *at = 0;
    out = text;
    outLength = static_cast<unsigned long>(at - text);
    return true;
}

bool tIOUtilsCoding::mBase64DecodeData(unsigned char*& out, unsigned long& outLength,
                                       const char* text, unsigned long length)
{
    out = nullptr;
    outLength = 0;
    // A remainder of 1 character is refused because 6 bits cannot make a whole byte.
    if (text == nullptr || length % 4 == 1 || length > (1ul << 60))
        return false;
    unsigned char* bytes =
        new (std::nothrow) unsigned char[3 * (length / 4) + (length % 4 != 0 ? 3 : 0) + 1];
    if (bytes == nullptr)
        return false;
    unsigned char* at = bytes;
    for (unsigned long i = 0; i < length; i += 4)
    {
        const unsigned long n = length - i < 4 ? length - i : 4;
        uint32_t group = 0;
        for (unsigned long k = 0; k < 4; ++k)
        {
            int value = 0;
            if (k < n)
            {
                // A character outside the alphabet, '=' included, frees the buffer and fails the
                // whole decode.
                value = kBase64Values.fValue[static_cast<unsigned char>(text[i + k])];
                if (value < 0)
                {
                    delete[] bytes;
                    return false;
                }
            }
            // Missing characters shift in as zero so the group stays aligned to 24 bits.
            group = (group << 6) | static_cast<uint32_t>(value);
        }
        *at++ = static_cast<unsigned char>(group >> 16);
        // n characters give n - 1 bytes: 2 give 1, 3 give 2, 4 give 3.
        if (n > 2)
            *at++ = static_cast<unsigned char>(group >> 8);
        if (n > 3)
            *at++ = static_cast<unsigned char>(group);
    }
    *at = 0;
    out = bytes;
    outLength = static_cast<unsigned long>(at - bytes);
    return true;
}

// 4. Percent-encoding and hexadecimal digits

namespace
{

// Returns the position after what it wrote, 1 or 3 characters, so the caller's buffer needs up to
// 3 characters per byte. Hex digits are upper case.
char* EncodeByte(char* out, unsigned char byte, bool escapeAll)
{
    if (!escapeAll && !tIOUtilsCoding::mIsEscapedChar(static_cast<char>(byte)))
    {
        *out++ = static_cast<char>(byte);
        return out;
    }
    *out++ = '%';
    tIOUtilsCoding::mNumHexToSringHex(out, byte);
    return out + 2;
}

// Decodes text (bounded as the encoders are) and hands each byte to put.
template <class Put>
void DecodeBytes(const char* text, Put&& put)
{
    if (text == nullptr)
        return;
    // Only the first kMaxURIText characters are looked at.
    const unsigned long length =
        static_cast<unsigned long>(strnlen(text, tIOUtilsCoding::kMaxURIText));
    for (unsigned long i = 0; i < length;)
    {
        // A percent sign needs two characters after it inside the text; otherwise it is copied as
        // a plain character.
        if (text[i] == '%' && i + 2 < length)
        {
            // Characters that are not hex digits count as 0, e.g. "%G1" gives byte 0x01.
            put(tIOUtilsCoding::mStringHexToNumHex(text + i + 1));
            i += 3;
        }
        else
        {
            put(static_cast<unsigned char>(text[i]));
            ++i;
        }
    }
}

} // namespace

// Stops after kMaxURIText bytes, so out must hold 3 * kMaxURIText + 1 characters.
void tIOUtilsCoding::mURIEncodeString(char* out, const char* text, bool escapeAll)
{
    if (out == nullptr)
        return;
    if (text != nullptr)
    {
        for (unsigned long i = 0; i < kMaxURIText && text[i] != 0; ++i)
            out = EncodeByte(out, static_cast<unsigned char>(text[i]), escapeAll);
    }
    *out = 0;
}

// Each 16-bit unit is encoded low byte first. A zero high byte counts as escaped, so L"A" gives
// "A%00". This loop has no kMaxURIText bound.
void tIOUtilsCoding::mURIEncodeString(char* out, const unsigned short* text, bool escapeAll)
{
    if (out == nullptr)
        return;
    if (text != nullptr)
    {
        for (; *text != 0; ++text)
        {
            out = EncodeByte(out, static_cast<unsigned char>(*text & 0xFF), escapeAll);
            out = EncodeByte(out, static_cast<unsigned char>(*text >> 8), escapeAll);
        }
    }
    *out = 0;
}

long tIOUtilsCoding::mURIDecodeString(char* out, const char* text)
{
    if (out == nullptr)
        return 0;
    long written = 0;
    // Returns the bytes written before the terminator, so out needs one more byte than that count.
    DecodeBytes(text, [&](unsigned char byte) { out[written++] = static_cast<char>(byte); });
    out[written] = 0;
    return written;
}

long tIOUtilsCoding::mURIDecodeString(unsigned short* out, const char* text)
{
    if (out == nullptr)
        return 0;
    long bytes = 0;
    DecodeBytes(text,
                [&](unsigned char byte)
                {
                    // Bytes pair up little-endian into units. An odd count leaves the last unit
                    // holding only its low byte.
                    if (bytes % 2 == 0)
                        out[bytes / 2] = byte;
                    else
                        out[bytes / 2] = static_cast<unsigned short>(out[bytes / 2] | (byte << 8));
                    ++bytes;
                });
    // Rounds up, e.g. 3 bytes give 2 units, and the terminator goes after them.
    const long units = (bytes + 1) / 2;
    out[units] = 0;
    return units;
}

void tIOUtilsCoding::mNumHexToSringHex(char* out, unsigned char byte)
{
    // Writes two characters and no terminator.
    out[0] = mNumHexAsChar(static_cast<unsigned char>(byte >> 4));
    out[1] = mNumHexAsChar(static_cast<unsigned char>(byte & 0x0F));
}

unsigned char tIOUtilsCoding::mStringHexToNumHex(const char* text)
{
    // Reads exactly two characters, which the caller must provide.
    return static_cast<unsigned char>((mCharHexToNum(text[0]) << 4) | mCharHexToNum(text[1]));
}

unsigned char tIOUtilsCoding::mCharHexToNum(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned char>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned char>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned char>(c - 'a' + 10);
    return 0;
}

char tIOUtilsCoding::mNumHexAsChar(unsigned char value)
{
    if (value < 10)
        return static_cast<char>('0' + value);
    if (value < 16)
        return static_cast<char>('A' + value - 10);
    // Values of 16 and above give '0'.
    return '0';
}

bool tIOUtilsCoding::mIsEscapedChar(char c)
{
    // 0 is checked first because strchr finds the string's own terminator for it, which would
    // class it as unreserved.
    return c == 0 || std::strchr(gUnreservedChars, c) == nullptr;
}
