#include "Image/Codecs/tests/CodecConformance.h"
#include "Image/Codecs/tests/JPEGTestFiles.h"
#include "Image/Codecs/tests/PNGTestFiles.h"

#include "Image/Codecs/tBMPImage.h"
#include "Image/Codecs/tJPEGImage.h"
#include "Image/Codecs/tPNGImage.h"
#include "Source/tFreeImageLibImage.h"

namespace
{

using CodecTest::tBytes;

// The adapter reads what the engine's own codecs write.
tCodecUnderTest MakeFreeImageCodec(const char* name,
                                   std::function<std::unique_ptr<tImage>()> writer,
                                   std::vector<uint32_t> depths)
{
    tCodecUnderTest codec;
    codec.fName = name;
    codec.fMake = [] { return std::make_unique<tFreeImageLibImage>(); };
    codec.fMakeWriter = std::move(writer);
    codec.fDepths = std::move(depths);
    // Alpha is read, but the adapter leaves the flag that says so to its callers.
    codec.fKeepsAlpha = false;
    codec.fTruncatedFails = false;
    codec.fHugeHeader = PNGTest::headerOnly;
    // FreeImage widens 5-bit fields by rounding, tImage by repeating the top bits.
    codec.fFiveBitTolerance = 1;
    return codec;
}

// JPEG pages, which the adapter decodes with libjpeg-turbo.
tCodecUnderTest MakeFreeImageJPEGCodec()
{
    tCodecUnderTest codec = MakeFreeImageCodec("FromJPEG",
                                               []
                                               {
                                                   auto writer = std::make_unique<tJPEGImage>();
                                                   writer->mSetQuality(95);
                                                   return writer;
                                               },
                                               {15, 16, 24, 32});
    codec.fMeanTolerance = 2.0;
    codec.fLargestTolerance = 12;
    codec.fHugeHeader = [](uint32_t width, uint32_t height)
    { return JPEGTest::withSize(JPEGTest::smallFile(), width, height); };
    codec.fMaxSide = 65535;
    return codec;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    FreeImage, tCodecConformanceTest,
    ::testing::Values(MakeFreeImageCodec("FromPNG", [] { return std::make_unique<tPNGImage>(); },
                                         {1, 4, 8, 15, 16, 24, 32}),
                      MakeFreeImageCodec("FromBMP", [] { return std::make_unique<tBMPImage>(); },
                                         {1, 4, 8, 15, 16, 24}),
                      MakeFreeImageJPEGCodec()),
    tCodecConformanceTest::mCodecName);
