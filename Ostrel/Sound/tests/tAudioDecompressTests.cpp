#include "Sound/tAudioDecompress.h"
#include "Sound/tAudioFile.h"

#include "tAudioTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{

using AudioTest::tBytes;

// Hands out stored bytes as a reader's sample data does.
class tByteSource : public tAudioFileBase
{
public:
    explicit tByteSource(tBytes bytes) : fBytes(std::move(bytes)) {}

    long mReadBytes(unsigned char* buffer, long count) override
    {
        const long n = std::min<long>(count, static_cast<long>(fBytes.size() - fAt));
        std::memcpy(buffer, fBytes.data() + fAt, static_cast<size_t>(n));
        fAt += static_cast<size_t>(n);
        return n;
    }
    void mClear() override {}
    bool mLoadFile(tIOInterface*, tAudioFileHeaderInfo*, bool) override { return false; }
    bool mGetAudioFileHeaderInfo(tAudioFileHeaderInfo&) override { return false; }
    long mGetNumSamples() override { return -1; }
    long mGetSampleSize() override { return 2; }
    long mGetNumChannels() override { return 0; }
    long mGetFrequency() override { return 0; }
    bool mResetSamplePosition() override { return false; }
    long mGetSamples(unsigned char*, unsigned long) override { return 0; }

private:
    tBytes fBytes;
    size_t fAt = 0;
};

using tMakeDecoder = std::function<std::unique_ptr<tAudioDecompressBase>(tAudioFileBase&)>;

template <class tDecoder>
tMakeDecoder Make()
{
    return [](tAudioFileBase& file) { return std::make_unique<tDecoder>(file); };
}

// Every sample the decoder gives, asked perCall at a time into blocks of just
// 2 × perCall bytes.
std::vector<int16_t> DecodeAll(tAudioDecompressBase& decoder, long perCall)
{
    std::vector<int16_t> out;
    for (;;)
    {
        std::unique_ptr<unsigned char[]> block(new unsigned char[2 * perCall]);
        const long n = decoder.mGetSamples(block.get(), perCall);
        if (n <= 0)
            return out;
        EXPECT_LE(n, perCall);
        const size_t at = out.size();
        out.resize(at + static_cast<size_t>(n));
        std::memcpy(out.data() + at, block.get(), 2 * static_cast<size_t>(n));
    }
}

TEST(tAudioDecompress, SampleDecodersWidenEachStoredSample)
{
    struct tCase
    {
        const char* fName;
        tMakeDecoder fMake;
        tBytes fStored;
        std::vector<int16_t> fExpected;
    };
    const tCase cases[] = {
        {"unsigned 8-bit",
         Make<tDecompressPcm8Unsigned>(),
         {0, 127, 128, 255},
         {-32385, 0, 255, 32640}},
        {"signed 8-bit", Make<tDecompressPcm8Signed>(), {0x80, 0, 1, 127}, {-32640, 0, 255, 32385}},
        {"16-bit big-endian",
         Make<tDecompressPcm16BigEndianSigned>(),
         {0x12, 0x34, 0xFF, 0xFE},
         {0x1234, -2}},
        {"16-bit little-endian",
         Make<tDecompressPcm16LittleEndianSigned>(),
         {0x34, 0x12, 0xFE, 0xFF},
         {0x1234, -2}},
        {"16-bit, odd byte dropped",
         Make<tDecompressPcm16BigEndianSigned>(),
         {0x12, 0x34, 0x56},
         {0x1234}},
        {"mu-law", Make<tDecompressG711MuLaw>(), {0xFF, 0x80, 0x00, 0x7F}, {0, 32124, -32124, 0}},
    };
    for (const tCase& c : cases)
        for (long perCall : {1L, 3L, 64L})
        {
            tByteSource source(c.fStored);
            std::unique_ptr<tAudioDecompressBase> decoder = c.fMake(source);
            EXPECT_EQ(DecodeAll(*decoder, perCall), c.fExpected) << c.fName << ", " << perCall;
        }
}

// G.711's mu-law: sign, 3-bit segment and 4-bit step, stored inverted; the 14-bit
// magnitude is ((2 step + 33) << segment) - 33, taken to 16 bits.
TEST(tAudioDecompress, MuLawTableIsTheG711Expansion)
{
    for (int byte = 0; byte < 256; ++byte)
    {
        const int u = ~byte & 0xFF;
        const int magnitude = (((2 * (u & 0x0F) + 33) << ((u >> 4) & 7)) - 33) * 4;
        const int expected = (u & 0x80) != 0 ? -magnitude : magnitude;
        const unsigned char b = static_cast<unsigned char>(byte);
        ASSERT_EQ(tDecompressG711MuLaw::gMuLawDecode(b), expected) << byte;
        // Both zeros encode as 0xFF.
        EXPECT_EQ(tDecompressG711MuLaw::gMuLawEncode(static_cast<short>(expected)),
                  byte == 0x7F ? 0xFF : byte)
            << byte;
    }
    EXPECT_EQ(tDecompressG711MuLaw::gMuLawEncode(32767), 0x80);
    EXPECT_EQ(tDecompressG711MuLaw::gMuLawEncode(-32768), 0x00);
    EXPECT_EQ(tDecompressG711MuLaw::gNumBitsNeeded[0], 0);
    EXPECT_EQ(tDecompressG711MuLaw::gNumBitsNeeded[3], 2);
    EXPECT_EQ(tDecompressG711MuLaw::gNumBitsNeeded[128], 8);
}

TEST(tAudioDecompress, ByteSwapTurnsEachValue)
{
    unsigned short values[] = {0x1234, 0xFF00, 0x0001};
    gByteSwapInt16us(values, 3);
    EXPECT_EQ(values[0], 0x3412);
    EXPECT_EQ(values[1], 0x00FF);
    EXPECT_EQ(values[2], 0x0100);
}

TEST(tAudioDecompress, ImaStepFollowsTheStandard)
{
    struct tCase
    {
        long fIndex, fPredictor;
        unsigned char fNibble;
        long fSample, fNextIndex;
    };
    const tCase cases[] = {
        {0, 0, 0, 0, 0},           // step 7: 7/8 rounds to 0, index stays at 0
        {0, 0, 7, 11, 8},          // 0 + 1 + 3 + 7
        {0, 0, 15, -11, 8},        // the same, negative
        {88, 32000, 7, 32767, 88}, // clamped at both ends
        {88, -32000, 15, -32768, 88},
        {9, 100, 4, 100 + 2 + 17, 11}, // step 17: 17/8 + 17
    };
    for (const tCase& c : cases)
    {
        tImaState state{c.fIndex, c.fPredictor};
        EXPECT_EQ(tDecompressImaAdpcmWinOS::gImaAdpcmDecode(c.fNibble, state), c.fSample);
        EXPECT_EQ(state.fPredictor, c.fSample);
        EXPECT_EQ(state.fStepIndex, c.fNextIndex);
    }
}

TEST(tAudioDecompress, ImaEncodingThenDecodingKeepsASineWithinItsError)
{
    const std::vector<int16_t> sine = AudioTest::Sine(4000, 80, 30000);
    tImaState encoder, decoder;
    double error = 0, signal = 0;
    for (size_t i = 0; i < sine.size(); ++i)
    {
        const unsigned char nibble = tDecompressImaAdpcmMacOS::gImaAdpcmEncode(sine[i], encoder);
        ASSERT_LT(nibble, 16);
        const short decoded = tDecompressImaAdpcmMacOS::gImaAdpcmDecode(nibble, decoder);
        ASSERT_EQ(decoded, encoder.fPredictor);
        if (i >= 100) // once the step has grown to the signal
        {
            error += std::pow(double(decoded) - sine[i], 2);
            signal += std::pow(double(sine[i]), 2);
        }
    }
    // 4-bit ADPCM keeps such a sine some 30 dB above its error.
    EXPECT_GT(10 * std::log10(signal / error), 30.0);
}

// Nibbles of a ramp, encoded from state, packed two a byte, low first.
tBytes EncodedBytes(size_t count, tImaState& state, int16_t from, int16_t by,
                    std::vector<int16_t>* decoded)
{
    tBytes out;
    for (size_t i = 0; i < count; i += 2)
    {
        const unsigned char low = tDecompressImaAdpcmBase::gImaAdpcmEncode(
            static_cast<int16_t>(from + by * int(i)), state);
        decoded->push_back(static_cast<int16_t>(state.fPredictor));
        const unsigned char high = tDecompressImaAdpcmBase::gImaAdpcmEncode(
            static_cast<int16_t>(from + by * int(i + 1)), state);
        decoded->push_back(static_cast<int16_t>(state.fPredictor));
        out.push_back(static_cast<unsigned char>(low | high << 4));
    }
    return out;
}

TEST(tAudioDecompress, MicrosoftBlockGivesItsSamplesPerBlock)
{
    // One channel, 505 samples per block: a 4-byte header (predictor 0x80 0x00,
    // so 128), then 252 bytes of 504 samples.
    std::vector<int16_t> expected = {128};
    tImaState state{0, 128};
    tBytes block = {0x80, 0x00, 0, 0};
    AudioTest::append(block, EncodedBytes(504, state, 128, 40, &expected));
    ASSERT_EQ(block.size(), 256u);
    ASSERT_EQ(tDecompressImaAdpcmWinOS::fBlockBytes(505, 1), 256);

    tBytes twoBlocks = block;
    AudioTest::append(twoBlocks, block);
    twoBlocks.resize(twoBlocks.size() + 100); // a partial block is not decoded
    tByteSource source(twoBlocks);
    tDecompressImaAdpcmWinOS decoder(source, 505, 1);
    const std::vector<int16_t> got = DecodeAll(decoder, 300);
    ASSERT_EQ(got.size(), 1010u);
    EXPECT_EQ(std::vector<int16_t>(got.begin(), got.begin() + 505), expected);
    // Each block starts again from its own header.
    EXPECT_EQ(std::vector<int16_t>(got.begin() + 505, got.end()), expected);
}

TEST(tAudioDecompress, MicrosoftStereoBlockInterleavesItsChannels)
{
    // 9 samples per block: headers of both channels, then 4 bytes of each.
    std::vector<int16_t> left = {-5}, right = {1000};
    tImaState leftState{20, -5}, rightState{30, 1000};
    tBytes block = {0xFB, 0xFF, 20, 0, 0xE8, 0x03, 30, 0};
    AudioTest::append(block, EncodedBytes(8, leftState, 0, 100, &left));
    AudioTest::append(block, EncodedBytes(8, rightState, 900, -50, &right));
    tByteSource source(block);
    tDecompressImaAdpcmWinOS decoder(source, 9, 2);
    const std::vector<int16_t> got = DecodeAll(decoder, 4);
    ASSERT_EQ(got.size(), 18u);
    for (size_t i = 0; i < 9; ++i)
    {
        EXPECT_EQ(got[2 * i], left[i]) << i;
        EXPECT_EQ(got[2 * i + 1], right[i]) << i;
    }
}

// A packet of Apple's layout: the predictor's top 9 bits and the step index, then
// 64 samples of a ramp.
tBytes ApplePacket(uint16_t predictor, unsigned index, tImaState& state, int16_t from,
                   std::vector<int16_t>* decoded)
{
    tBytes packet = {static_cast<unsigned char>(predictor >> 8),
                     static_cast<unsigned char>((predictor & 0x80) | index)};
    AudioTest::append(packet, EncodedBytes(64, state, from, 25, decoded));
    return packet;
}

TEST(tAudioDecompress, ApplePacketsKeepTheRunningPredictor)
{
    std::vector<int16_t> expected;
    tImaState state{0, 0x1280};
    tBytes packets = ApplePacket(0x1280, 0, state, 0x1290, &expected);
    // The next header holds the top bits of where the last packet ended: the
    // running predictor goes on with its own low bits.
    const uint16_t top = static_cast<uint16_t>(state.fPredictor & 0xFF80);
    state.fStepIndex = 5;
    AudioTest::append(packets, ApplePacket(top, 5, state, int16_t(state.fPredictor), &expected));
    // A predictor of other top bits starts the packet there.
    state.fPredictor = -256;
    state.fStepIndex = 0;
    AudioTest::append(packets, ApplePacket(0xFF00, 0, state, -200, &expected));
    // Index 89 ends the data, though a good packet follows.
    tImaState ignored;
    std::vector<int16_t> after;
    tBytes bad = ApplePacket(0, 0, ignored, 0, &after);
    bad[1] = 0x59;
    AudioTest::append(packets, bad);
    AudioTest::append(packets, ApplePacket(0, 0, ignored, 0, &after));

    tByteSource source(packets);
    tDecompressImaAdpcmMacOS decoder(source, 1);
    EXPECT_EQ(DecodeAll(decoder, 50), expected);
}

TEST(tAudioDecompress, ImaOfThreeChannelsDeliversNothing)
{
    const tBytes bytes(4096, 0x11);
    tByteSource apple(bytes), microsoft(bytes);
    tDecompressImaAdpcmMacOS appleDecoder(apple, 3);
    tDecompressImaAdpcmWinOS microsoftDecoder(microsoft, 505, 3);
    unsigned char block[600];
    EXPECT_EQ(appleDecoder.mGetSamples(block, 300), 0);
    EXPECT_EQ(microsoftDecoder.mGetSamples(block, 300), 0);
}

} // namespace
