/*
 * Tests the coding helpers: variable-length integers written to and read from memory streams, zlib
 * compression behind a header of length and CRC, CRC-32 and Adler-32, Base64 without padding, and
 * percent encoding of byte and 16-bit strings. tMemoryOut wraps a growable tIOBuffer and copies
 * out what was written. The UnsignedBytes and SignedBytes helpers write one value and check that
 * the count returned matches the bytes produced, and the Read helpers read one value back from
 * given bytes. Refusal cases start the output arguments at non-null values to show that a failed
 * call resets them to null and zero.
 */
#include "IOInterface/tIOBuffer.h"
#include "IOInterface/tIOUtilsCoding.h"
#include "tStreamTestBytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <cstring>
#include <string>

namespace
{

// A growable memory stream and its bytes once closed.
class tMemoryOut
{
public:
    // Opened for writing at once, so the coding calls can write straight into it.
    tMemoryOut() { fStream.mOpenForWrite(); }
    // The buffer behind the stream is freed here with delete[] when tMemoryOut goes.
    ~tMemoryOut() { delete[] fStream.mGetBuffer(nullptr); }
    tIOBuffer& mStream() { return fStream; }
    // The write position, not the buffer length reported by mGetBuffer, bounds the copy, since
    // only bytes up to the position were written.
    tStreamBytes mBytes()
    {
        unsigned long length = 0;
        unsigned char* data = fStream.mGetBuffer(&length);
        const unsigned long written = static_cast<unsigned long>(fStream.mGetPosition());
        (void)length;
        return tStreamBytes(data, data + written);
    }

private:
    // Starts with a null buffer of size zero; the writing refill callback is what gives the stream
    // room as bytes arrive.
    tIOBuffer fStream{nullptr, 0, DefaultRefillIOBufferForWritingCallback};
};

template <class T>
tStreamBytes UnsignedBytes(T value)
{
    tMemoryOut out;
    const unsigned long long written =
        tIOUtilsCoding::mWriteUnsignedCompressed(out.mStream(), value);
    // The byte count the writer returns must equal the bytes that reached the stream.
    EXPECT_EQ(written, out.mBytes().size());
    return out.mBytes();
}

template <class T>
tStreamBytes SignedBytes(T value)
{
    tMemoryOut out;
    const unsigned long long written = tIOUtilsCoding::mWriteSignedCompressed(out.mStream(), value);
    EXPECT_EQ(written, out.mBytes().size());
    return out.mBytes();
}

template <class T>
T ReadUnsigned(tStreamBytes bytes, unsigned long long* count = nullptr)
{
    tIOBuffer in(bytes.data(), bytes.size());
    in.mOpenForRead();
    // The value starts at 1, not 0, so a result of 0 shows the read itself set it, even when the
    // input is empty.
    T value = 1;
    const unsigned long long n = tIOUtilsCoding::mReadUnsignedCompressed(in, value);
    if (count != nullptr)
        *count = n;
    return value;
}

template <class T>
T ReadSigned(tStreamBytes bytes)
{
    tIOBuffer in(bytes.data(), bytes.size());
    in.mOpenForRead();
    T value = 1;
    // A signed read must consume every given byte, so the input holds exactly one value.
    EXPECT_EQ(tIOUtilsCoding::mReadSignedCompressed(in, value), bytes.size());
    return value;
}

TEST(tVarintTest, UnsignedFormAndRoundTrip)
{
    // Seven bits per byte, lowest first, with 0x80 meaning more follow: 300 is 0x2C in its low
    // seven bits, written 0xAC with the flag, then 300 >> 7 = 2. 255 in an unsigned char needs two
    // bytes, 32 bits need 5 groups and 64 bits need 10.
    EXPECT_EQ(UnsignedBytes<uint32_t>(300), (tStreamBytes{0xAC, 0x02}));
    EXPECT_EQ(UnsignedBytes<uint32_t>(127), (tStreamBytes{0x7F}));
    EXPECT_EQ(UnsignedBytes<uint32_t>(128), (tStreamBytes{0x80, 0x01}));
    EXPECT_EQ(UnsignedBytes<unsigned char>(255), (tStreamBytes{0xFF, 0x01}));
    EXPECT_EQ(UnsignedBytes<uint32_t>(UINT32_MAX).size(), 5u);
    EXPECT_EQ(UnsignedBytes<unsigned long long>(ULLONG_MAX).size(), 10u);
    for (unsigned long long v : {0ull, 1ull, 127ull, 128ull, 16383ull, 16384ull, 0xFFFFFFFFull,
                                 0x123456789ABCDEFull, ULLONG_MAX})
        EXPECT_EQ(ReadUnsigned<unsigned long long>(UnsignedBytes(v)), v);
    for (uint32_t v : {0u, 300u, 0x0FFFFFFFu, 0x10000000u, UINT32_MAX})
        EXPECT_EQ(ReadUnsigned<uint32_t>(UnsignedBytes(v)), v);
}

TEST(tVarintTest, SignedFormAndRoundTrip)
{
    // The first byte holds the flag for more bytes (0x80), the sign (0x40) and six bits of
    // magnitude; later bytes hold seven. So -5 is 0x40 | 5 = 0x45, 100 is 0x80 | (100 & 63 = 0x24)
    // = 0xA4 then 100 >> 6 = 1, and -100 adds 0x40 to give 0xE4; 64 needs a second byte.
    EXPECT_EQ(SignedBytes<int32_t>(-5), (tStreamBytes{0x45}));
    EXPECT_EQ(SignedBytes<int32_t>(100), (tStreamBytes{0xA4, 0x01}));
    EXPECT_EQ(SignedBytes<int32_t>(-100), (tStreamBytes{0xE4, 0x01}));
    EXPECT_EQ(SignedBytes<int32_t>(63), (tStreamBytes{0x3F}));
    EXPECT_EQ(SignedBytes<int32_t>(64), (tStreamBytes{0x80, 0x01}));
    for (int32_t v : {0, 1, -1, 63, -63, 64, -64, 100000, -100000, INT32_MAX, -INT32_MAX})
        EXPECT_EQ(ReadSigned<int32_t>(SignedBytes(v)), v);
    for (long long v : {0ll, -1ll, 1ll << 40, -(1ll << 40), LLONG_MAX, -LLONG_MAX})
        EXPECT_EQ(ReadSigned<long long>(SignedBytes(v)), v);
}

TEST(tVarintTest, StreamEndingEarlyKeepsWhatWasRead)
{
    unsigned long long count = 9;
    // A byte asking for more when the stream then ends still counts as read, and its bits are
    // kept: 0xAC gives 0x2C, 0x80 gives 0; an empty stream reads nothing and gives 0.
    EXPECT_EQ(ReadUnsigned<uint32_t>({0x80}, &count), 0u);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(ReadUnsigned<uint32_t>({0xAC}, &count), 0x2Cu);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(ReadUnsigned<uint32_t>({}, &count), 0u);
    EXPECT_EQ(count, 0u);
    // Groups past the type's width are read and dropped.
    EXPECT_EQ(ReadUnsigned<unsigned char>({0xFF, 0xFF, 0x01}, &count), 0xFFu);
    EXPECT_EQ(count, 3u);
}

TEST(tCompressedBufferTest, HeaderHoldsLengthAndChecksum)
{
    const unsigned char abc[] = {'a', 'b', 'c'};
    unsigned char* out = nullptr;
    unsigned long outLength = 0;
    // The compressed buffer is allocated by the call and freed by the caller with delete[].
    ASSERT_TRUE(tIOUtilsCoding::mCompressBufferWithCRC(out, outLength, abc, 3));
    const tStreamBytes packed(out, out + outLength);
    delete[] out;
    // The header starts with the length as a varint, one byte for 3.
    EXPECT_EQ(packed[0], 3);
    const unsigned long crc = crc32(0, abc, 3);
    // A CRC of at least 2^28 needs five seven-bit groups, so the CRC takes bytes 1 to 5 and the
    // zlib stream starts at byte 6.
    ASSERT_GE(crc, 1ul << 28);
    EXPECT_EQ(ReadUnsigned<uint32_t>(tStreamBytes(packed.begin() + 1, packed.begin() + 6)), crc);
    // Then a zlib stream (RFC 1950 header byte).
    EXPECT_EQ(packed[6], 0x78);

    unsigned char* back = nullptr;
    unsigned long backLength = 0;
    ASSERT_TRUE(
        tIOUtilsCoding::mUncompressBufferWithCRC(back, backLength, packed.data(), packed.size()));
    EXPECT_EQ(backLength, 3u);
    EXPECT_EQ(std::memcmp(back, "abc", 3), 0);
    delete[] back;
}

TEST(tCompressedBufferTest, RoundTripOfLargeAndIncompressibleData)
{
    // One byte, a thousand bytes and 300000 bytes must each come back exactly after compressing
    // and decompressing.
    for (size_t size : {size_t(1), size_t(1000), size_t(300000)})
    {
        const tStreamBytes data = MakeStreamPattern(size, 11);
        unsigned char* packed = nullptr;
        unsigned long packedLength = 0;
        ASSERT_TRUE(
            tIOUtilsCoding::mCompressBufferWithCRC(packed, packedLength, data.data(), data.size()));
        unsigned char* back = nullptr;
        unsigned long backLength = 0;
        ASSERT_TRUE(
            tIOUtilsCoding::mUncompressBufferWithCRC(back, backLength, packed, packedLength));
        EXPECT_TRUE(tStreamBytes(back, back + backLength) == data);
        delete[] packed;
        delete[] back;
    }
}

// Packs data and lets the test change the packed bytes.
tStreamBytes Packed(const tStreamBytes& data)
{
    // The packed bytes are copied into a vector and the call's buffer freed at once, so cases can
    // change their copy.
    unsigned char* packed = nullptr;
    unsigned long packedLength = 0;
    EXPECT_TRUE(
        tIOUtilsCoding::mCompressBufferWithCRC(packed, packedLength, data.data(), data.size()));
    tStreamBytes bytes(packed, packed + packedLength);
    delete[] packed;
    return bytes;
}

// Writes a chosen length and CRC as varints before any bytes, to build headers that disagree with
// the zlib stream after them.
tStreamBytes WithHeader(uint32_t length, uint32_t crc, const tStreamBytes& rest)
{
    tMemoryOut out;
    tIOUtilsCoding::mWriteUnsignedCompressed(out.mStream(), length);
    tIOUtilsCoding::mWriteUnsignedCompressed(out.mStream(), crc);
    out.mStream().mWrite(rest.data(), rest.size());
    return out.mBytes();
}

TEST(tCompressedBufferTest, DamagedOrMismatchedBuffersAreRefused)
{
    const tStreamBytes data = MakeStreamPattern(5000, 2);
    const tStreamBytes good = Packed(data);
    // The CRC and the sizes of the two varints locate the zlib stream inside the good buffer; the
    // CRC's varint length depends on its value, so it is measured rather than fixed.
    const unsigned long crc = tIOUtilsCoding::mCalculateCRC(data.data(), data.size());
    // The zlib stream of the good buffer, after its header.
    const unsigned long long headerLength =
        UnsignedBytes<uint32_t>(5000).size() +
        UnsignedBytes<uint32_t>(static_cast<uint32_t>(crc)).size();
    const tStreamBytes zlibStream(good.begin() + static_cast<long>(headerLength), good.end());

    tStreamBytes lastByteChanged = good;
    lastByteChanged.back() ^= 0x55;
    tStreamBytes cutOff(good.begin(), good.begin() + static_cast<long>(good.size() / 2));

    struct tCase
    {
        const char* fWhat;
        tStreamBytes fBytes;
    };
    // Each case breaks one thing: the zlib stream is damaged, cut short or missing, the stated
    // length is one off either way or far beyond the data, the checksum has one bit flipped, or
    // the header itself ends early.
    const tCase cases[] = {
        {"last byte changed", lastByteChanged},
        {"cut in half", cutOff},
        {"header only", tStreamBytes(good.begin(), good.begin() + static_cast<long>(headerLength))},
        {"stated length too small", WithHeader(4999, static_cast<uint32_t>(crc), zlibStream)},
        {"stated length too large", WithHeader(5001, static_cast<uint32_t>(crc), zlibStream)},
        {"wrong checksum", WithHeader(5000, static_cast<uint32_t>(crc ^ 1), zlibStream)},
        {"2000000 stated for 5 bytes", WithHeader(2000000, 0, {})},
        {"4 GiB stated", WithHeader(UINT32_MAX, 0, zlibStream)},
        {"a lone continuation byte", {0x80}},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        // The output starts as the non-null pointer 1 and length 7, so the checks below show the
        // refusal reset both.
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        unsigned long outLength = 7;
        EXPECT_FALSE(tIOUtilsCoding::mUncompressBufferWithCRC(out, outLength, c.fBytes.data(),
                                                              c.fBytes.size()));
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(outLength, 0u);
    }
    unsigned char* out = nullptr;
    unsigned long outLength = 0;
    // Compressing refuses zero bytes and a null source; decompressing refuses a null source even
    // with a length.
    EXPECT_FALSE(tIOUtilsCoding::mCompressBufferWithCRC(out, outLength, data.data(), 0));
    EXPECT_FALSE(tIOUtilsCoding::mCompressBufferWithCRC(out, outLength, nullptr, 10));
    EXPECT_FALSE(tIOUtilsCoding::mUncompressBufferWithCRC(out, outLength, nullptr, 10));
}

TEST(tChecksumTest, CRCAndAdlerStartFromZlibsInitialValues)
{
    const unsigned char text[] = "123456789";
    // The standard check string gives CRC-32 0xCBF43926 and Adler-32 0x091E01DE; empty input
    // returns the initial values, 0 for CRC and 1 for Adler.
    EXPECT_EQ(tIOUtilsCoding::mCalculateCRC(text, 9), 0xCBF43926ul);
    EXPECT_EQ(tIOUtilsCoding::mCalculateAdler(text, 9), 0x091E01DEul);
    EXPECT_EQ(tIOUtilsCoding::mCalculateCRC(text, 0), 0ul);
    EXPECT_EQ(tIOUtilsCoding::mCalculateAdler(text, 0), 1ul);
}

// The encoder allocates length characters plus a terminating zero, freed here with delete[].
std::string Encode(const std::string& bytes)
{
    char* out = nullptr;
    unsigned long length = 0;
    EXPECT_TRUE(tIOUtilsCoding::mBase64EncodeData(
        out, length, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    std::string text(out, length);
    EXPECT_EQ(out[length], 0);
    delete[] out;
    return text;
}

TEST(tBase64Test, EncodesWithoutPadding)
{
    // With no padding, 3 bytes become 4 characters, 2 become 3 and 1 becomes 2; the last input
    // produces the two non-alphanumeric characters of the alphabet, + and /.
    EXPECT_EQ(Encode("abc"), "YWJj");
    EXPECT_EQ(Encode("ab"), "YWI");
    EXPECT_EQ(Encode("a"), "YQ");
    EXPECT_EQ(Encode(""), "");
    EXPECT_EQ(Encode(std::string("\xFB\xFF\xBF", 3)), "+/+/");
    char* out = nullptr;
    unsigned long length = 0;
    // A null source with a nonzero length is refused.
    EXPECT_FALSE(tIOUtilsCoding::mBase64EncodeData(out, length, nullptr, 3));
}

TEST(tBase64Test, DecodesAndRefusesForeignCharacters)
{
    struct tCase
    {
        std::string fText;
        bool fOk;
        std::string fBytes;
    };
    // Padding, spaces, a newline and an embedded zero are refused, as are texts of 1 or 5
    // characters, since a length of 1 modulo 4 leaves 6 bits, too few for a byte.
    const tCase cases[] = {
        {"YWJj", true, "abc"},
        {"YWI", true, "ab"},
        {"YQ", true, "a"},
        {"", true, ""},
        {"+/+/", true, "\xFB\xFF\xBF"},
        {"YWI=", false, ""},
        {"YW Jj", false, ""},
        {"YWJj\n", false, ""},
        {"Y", false, ""},
        {"YWJjY", false, ""},
        {std::string("YW\0j", 4), false, ""},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fText);
        // The same non-null start as above, so a refusal is seen to reset the pointer and length.
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        unsigned long length = 9;
        EXPECT_EQ(tIOUtilsCoding::mBase64DecodeData(out, length, c.fText.data(), c.fText.size()),
                  c.fOk);
        if (c.fOk)
        {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), c.fBytes);
            // Decoded output also ends with a zero byte just past its length.
            EXPECT_EQ(out[length], 0);
        }
        else
        {
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(length, 0u);
        }
        delete[] out;
    }
    // The count given bounds the read: a text stops where its length says.
    unsigned char* out = nullptr;
    unsigned long length = 0;
    // Only the four characters counted are decoded, so the trailing characters are never read and
    // 3 bytes come out.
    ASSERT_TRUE(tIOUtilsCoding::mBase64DecodeData(out, length, "YWJj!!!!", 4));
    EXPECT_EQ(length, 3u);
    delete[] out;
    // A thousand bytes must survive encoding and decoding unchanged.
    const tStreamBytes bytes = MakeStreamPattern(1000, 4);
    const std::string text = Encode(std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(tIOUtilsCoding::mBase64DecodeData(out, length, text.data(), text.size()));
    EXPECT_TRUE(tStreamBytes(out, out + length) == bytes);
    delete[] out;
}

TEST(tPercentEncodingTest, EncodesReservedBytes)
{
    char out[64];
    // Without the flag only reserved bytes are escaped, space as %20 and & as %26; with it every
    // byte is escaped.
    tIOUtilsCoding::mURIEncodeString(out, "a b&c", false);
    EXPECT_STREQ(out, "a%20b%26c");
    tIOUtilsCoding::mURIEncodeString(out, "a b&c", true);
    EXPECT_STREQ(out, "%61%20%62%26%63");
    // These marks pass unchanged while the byte 0xE9 is escaped in upper-case hex.
    tIOUtilsCoding::mURIEncodeString(out, "-_.!~*()\xE9", false);
    EXPECT_STREQ(out, "-_.!~*()%E9");
    // Each 16-bit unit is written as its low byte then its high byte: 'A' gives "A%00" and 0x20AC
    // gives "%AC%20".
    const unsigned short wide[] = {'A', 0x20AC, 0};
    tIOUtilsCoding::mURIEncodeString(out, wide, false);
    EXPECT_STREQ(out, "A%00%AC%20");
}

TEST(tPercentEncodingTest, DecodesEscapes)
{
    char out[64];
    // The return value is the number of bytes decoded, 5 for "a b&c".
    EXPECT_EQ(tIOUtilsCoding::mURIDecodeString(out, "a%20b%26c"), 5);
    EXPECT_STREQ(out, "a b&c");
    // A '%' without two more characters is copied.
    EXPECT_EQ(tIOUtilsCoding::mURIDecodeString(out, "50%"), 3);
    EXPECT_STREQ(out, "50%");
    // A '%' followed by only one hex digit is copied as text.
    EXPECT_EQ(tIOUtilsCoding::mURIDecodeString(out, "x%4"), 3);
    EXPECT_STREQ(out, "x%4");
    // Lower-case hex is accepted, so "%e9%41" gives 2 bytes.
    EXPECT_EQ(tIOUtilsCoding::mURIDecodeString(out, "%e9%41"), 2);
    EXPECT_EQ(static_cast<unsigned char>(out[0]), 0xE9);

    unsigned short units[16];
    // Byte pairs join low byte first into units: 'A' with 0x00 and 0xAC with 0x20; a zero unit
    // follows them.
    EXPECT_EQ(tIOUtilsCoding::mURIDecodeString(units, "A%00%AC%20"), 2);
    EXPECT_EQ(units[0], 'A');
    EXPECT_EQ(units[1], 0x20AC);
    EXPECT_EQ(units[2], 0);
    // An odd byte count leaves the last byte as a unit of its own, so "abc" gives 2 units with 'c'
    // second.
    EXPECT_EQ(tIOUtilsCoding::mURIDecodeString(units, "abc"), 2);
    EXPECT_EQ(units[1], 'c');
}

TEST(tPercentEncodingTest, HexDigitHelpers)
{
    char two[2];
    // 0xAF is written as two upper-case hex digits.
    tIOUtilsCoding::mNumHexToSringHex(two, 0xAF);
    EXPECT_EQ(two[0], 'A');
    EXPECT_EQ(two[1], 'F');
    EXPECT_EQ(tIOUtilsCoding::mStringHexToNumHex("7f"), 0x7F);
    // 'g' is not a hex digit and gives 0; 16 maps to '0'.
    EXPECT_EQ(tIOUtilsCoding::mCharHexToNum('g'), 0);
    EXPECT_EQ(tIOUtilsCoding::mNumHexAsChar(16), '0');
    // '~' is not escaped and '/' is, consistent with the encoder leaving '~' as it is.
    EXPECT_FALSE(tIOUtilsCoding::mIsEscapedChar('~'));
    EXPECT_TRUE(tIOUtilsCoding::mIsEscapedChar('/'));
}

} // namespace
