/*
 * Runs the conformance suite over four codecs: BMP, JPEG, Ots1 and PNG. Each Make function fills
 * one tCodecUnderTest with a factory, the depths it writes and the flags that loosen the suite's
 * checks. Its fHugeHeader forges a file that claims the given size but holds little or no pixel
 * data.
 */
#include "CodecConformance.h"

#include "Image/Codecs/tBMPImage.h"
#include "Image/Codecs/tJPEGImage.h"
#include "Image/Codecs/tOts1Image.h"
#include "Image/Codecs/tPNGImage.h"

#include "JPEGTestFiles.h"
#include "PNGTestFiles.h"

namespace
{

using CodecTest::putLE;
using CodecTest::tBytes;

tCodecUnderTest MakeBMPCodec()
{
    tCodecUnderTest codec;
    codec.fName = "BMP";
    codec.fMake = [] { return std::make_unique<tBMPImage>(); };
    codec.fDepths = {1, 4, 8, 15, 16, 24, 32};
    // The fourth byte of 32-bit pixels comes back, but not as alpha.
    codec.fKeepsAlpha = false;
    // 'BM', 8 zero bytes for file size and reserved, pixel offset 54, a 40-byte info header
    // (width, height, 1 plane, 24 bits, then 24 zero bytes) and no pixels.
    codec.fHugeHeader = [](uint32_t width, uint32_t height)
    {
        tBytes out{'B', 'M'};
        putLE(out, 0, 8);
        putLE(out, 54, 4);
        putLE(out, 40, 4);
        putLE(out, width, 4);
        putLE(out, height, 4);
        putLE(out, 1, 2);
        putLE(out, 24, 2);
        putLE(out, 0, 24);
        return out;
    };
    return codec;
}

tCodecUnderTest MakeJPEGCodec()
{
    tCodecUnderTest codec;
    codec.fName = "JPEG";
    codec.fMake = []
    {
        auto image = std::make_unique<tJPEGImage>();
        // At quality 95 the round trips must stay within a mean of 2 and a largest difference of
        // 12 per channel.
        image->mSetQuality(95);
        return image;
    };
    codec.fDepths = {15, 16, 24, 32};
    codec.fMeanTolerance = 2.0;
    codec.fLargestTolerance = 12;
    codec.fKeepsAlpha = false;
    codec.fTruncatedFails = false;
    // A JPEG frame header stores each side in two bytes, so the suite skips forged sizes above
    // 65535.
    codec.fMaxSide = 65535;
    codec.fHugeHeader = [](uint32_t width, uint32_t height)
    { return JPEGTest::withSize(JPEGTest::smallFile(), width, height); };
    return codec;
}

tCodecUnderTest MakeOts1Codec()
{
    tCodecUnderTest codec;
    codec.fName = "Ots1";
    codec.fMake = [] { return std::make_unique<tOts1Image>(); };
    // Every picture is stored as 32 bits; palettes of these tests carry alpha 0.
    codec.fDepths = {15, 16, 24, 32};
    codec.fClearsTransparentColors = true;
    codec.fConvertsOnWrite = true;
    codec.fWritesEmptyPictures = true;
    codec.fHugeHeader = [](uint32_t width, uint32_t height)
    {
        tBytes out{'0', 'T', 'S', '1', 'J', 'X', 'Q', '2', 0};
        // Each value becomes 7-bit groups, lowest first, with the high bit set while more follow;
        // 300 becomes 0xAC, 0x02.
        for (uint64_t v :
             {uint64_t(width), uint64_t(height), uint64_t(1), uint64_t(100), uint64_t(100)})
            while (true)
            {
                out.push_back(static_cast<unsigned char>((v & 0x7F) | (v >= 128 ? 0x80 : 0)));
                if ((v >>= 7) == 0)
                    break;
            }
        return out;
    };
    return codec;
}

tCodecUnderTest MakePNGCodec()
{
    tCodecUnderTest codec;
    codec.fName = "PNG";
    codec.fMake = [] { return std::make_unique<tPNGImage>(); };
    // 15- and 16-bit pictures go through 24 bits and come back with their colours.
    codec.fDepths = {1, 4, 8, 15, 16, 24, 32};
    codec.fHugeHeader = PNGTest::headerOnly;
    return codec;
}

} // namespace

// mCodecName turns each codec's fName into the test name suffix.
INSTANTIATE_TEST_SUITE_P(Codecs, tCodecConformanceTest,
                         ::testing::Values(MakeBMPCodec(), MakeJPEGCodec(), MakeOts1Codec(),
                                           MakePNGCodec()),
                         tCodecConformanceTest::mCodecName);
