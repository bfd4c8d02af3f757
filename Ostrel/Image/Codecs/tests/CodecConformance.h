#pragma once

// The conformance suite every image codec passes: round trips of every depth it
// writes, odd widths and one-pixel pictures in both row orders, truncated files
// at many lengths, forged headers with huge sizes, noise, and writes that must
// write nothing. A test program includes this header in one source file and
// instantiates the suite with its codecs:
//
//   INSTANTIATE_TEST_SUITE_P(Codecs, tCodecConformanceTest,
//                            ::testing::Values(MakeBMPCodec()),
//                            tCodecConformanceTest::mCodecName);

#include "CodecTestSupport.h"
#include "StringsAndText/tString.h"

#include <unistd.h>

#include <filesystem>

#include <functional>
#include <ostream>
#include <string>

struct tCodecUnderTest
{
    std::string fName;
    // A fresh image of the codec.
    std::function<std::unique_ptr<tImage>()> fMake;
    // Readers that write no files of their own: the codec that writes what
    // they read back.
    std::function<std::unique_ptr<tImage>()> fMakeWriter;
    // The real depths it writes; each comes back with the same colours.
    std::vector<uint32_t> fDepths;
    // Lossy codecs: the mean and largest difference per channel allowed on a
    // smooth picture. 0 for codecs that keep every bit.
    double fMeanTolerance = 0;
    int fLargestTolerance = 0;
    // The largest difference per channel allowed for 15- and 16-bit pictures,
    // for readers that widen 5-bit fields by rounding instead of repeating bits.
    int fFiveBitTolerance = 0;
    // Whether 32-bit pictures come back with their alpha.
    bool fKeepsAlpha = true;
    // Whether the writer converts the picture itself to the depth it stores.
    bool fConvertsOnWrite = false;
    // Whether a picture of no pixels is written (as an empty picture).
    bool fWritesEmptyPictures = false;
    // Whether pixels of alpha 0 lose their colour.
    bool fClearsTransparentColors = false;
    // Whether a cut-off file always fails to load (else it may load what is
    // there, at its full size).
    bool fTruncatedFails = true;
    // A file whose header claims width x height pixels, with little or no data.
    std::function<CodecTest::tBytes(uint32_t width, uint32_t height)> fHugeHeader;
    // The largest side the format's header can state.
    uint32_t fMaxSide = 0xFFFFFFFF;
};

inline void PrintTo(const tCodecUnderTest& codec, std::ostream* out)
{
    *out << codec.fName;
}

class tCodecConformanceTest : public ::testing::TestWithParam<tCodecUnderTest>
{
public:
    static std::string mCodecName(const ::testing::TestParamInfo<tCodecUnderTest>& info)
    {
        return info.param.fName;
    }

protected:
    const tCodecUnderTest& mCodec() const { return GetParam(); }
    std::unique_ptr<tImage> mMakeWriter() const
    {
        return mCodec().fMakeWriter ? mCodec().fMakeWriter() : mCodec().fMake();
    }

    // The decoded picture's colours, after the image itself became 32 bits
    // (an adapter may hold its palette where a copy cannot see it).
    static std::vector<uint32_t> mDecodedColors(tImage& image)
    {
        EXPECT_TRUE(image.mConvertImageTo32Bits());
        return CodecTest::colorsOf(image);
    }

    void mExpectRoundTrip(uint32_t width, uint32_t height, uint32_t depth, bool topDown,
                          unsigned seed)
    {
        SCOPED_TRACE(::testing::Message() << width << "x" << height << " depth " << depth
                                          << (topDown ? " top-down" : " bottom-up"));
        const bool lossy = mCodec().fMeanTolerance > 0;
        std::unique_ptr<tImage> original = mMakeWriter();
        CodecTest::fill(*original, width, height, depth, seed, lossy);
        original->mSetTopDown(topDown);
        if (!mCodec().fKeepsAlpha && depth == 32)
            original->m32BitImageContainsAlphaMask(false);
        std::vector<uint32_t> before = CodecTest::colorsOf(*original);
        if (mCodec().fClearsTransparentColors)
            for (uint32_t& c : before)
                c = (c >> 24) == 0 ? 0 : c;
        const CodecTest::tBytes pixelsBefore(original->mGetFullImage(),
                                             original->mGetFullImage() +
                                                 height * original->mGetRowWidthInBytes());

        unsigned long written = 0;
        const CodecTest::tBytes file = CodecTest::encode(*original, &written);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(written, file.size());
        // Writing leaves the picture as it was.
        if (!mCodec().fConvertsOnWrite)
        {
            EXPECT_EQ(CodecTest::tBytes(original->mGetFullImage(),
                                        original->mGetFullImage() +
                                            height * original->mGetRowWidthInBytes()),
                      pixelsBefore);
        }

        std::unique_ptr<tImage> loaded = mCodec().fMake();
        ASSERT_TRUE(CodecTest::decode(*loaded, file));
        ASSERT_EQ(loaded->mGetWidth(), width);
        ASSERT_EQ(loaded->mGetHeight(), height);
        std::vector<uint32_t> after = mDecodedColors(*loaded);
        if (!mCodec().fKeepsAlpha || depth != 32)
            for (uint32_t& c : after)
                c |= 0xFF000000u;
        if (!lossy && (depth == 15 || depth == 16) && mCodec().fFiveBitTolerance > 0)
            EXPECT_LE(CodecTest::largestDifference(before, after), mCodec().fFiveBitTolerance);
        else if (lossy)
        {
            EXPECT_LE(CodecTest::meanDifference(before, after), mCodec().fMeanTolerance);
            EXPECT_LE(CodecTest::largestDifference(before, after), mCodec().fLargestTolerance);
        }
        else
            EXPECT_EQ(after, before);
    }
};

TEST_P(tCodecConformanceTest, EveryDepthRoundTripsInBothRowOrders)
{
    unsigned seed = 1;
    for (uint32_t depth : mCodec().fDepths)
        for (bool topDown : {true, false})
            mExpectRoundTrip(37, 23, depth, topDown, seed++);
}

TEST_P(tCodecConformanceTest, OddWidthsAndOnePixelPicturesRoundTrip)
{
    const std::pair<uint32_t, uint32_t> sizes[] = {{1, 1}, {1, 9}, {9, 1}, {3, 2}, {5, 7}, {33, 3}};
    unsigned seed = 100;
    for (uint32_t depth : mCodec().fDepths)
        for (auto [width, height] : sizes)
        {
            mExpectRoundTrip(width, height, depth, seed % 2 == 0, seed);
            ++seed;
        }
}

TEST_P(tCodecConformanceTest, TruncatedFilesFailCleanlyOrLoadWhatIsThere)
{
    std::unique_ptr<tImage> original = mMakeWriter();
    CodecTest::fill(*original, 41, 30, 24, 7, true);
    const CodecTest::tBytes file = CodecTest::encode(*original);
    ASSERT_GT(file.size(), 64u);
    for (size_t length :
         {size_t(0), size_t(1), size_t(4), size_t(8), size_t(13), size_t(20), size_t(33),
          size_t(60), file.size() / 3, file.size() / 2, file.size() - 9, file.size() - 1})
    {
        SCOPED_TRACE(length);
        const CodecTest::tBytes cut(file.begin(), file.begin() + long(length));
        std::unique_ptr<tImage> loaded = mCodec().fMake();
        const bool ok = CodecTest::decode(*loaded, cut);
        if (mCodec().fTruncatedFails || !ok)
        {
            EXPECT_FALSE(ok);
            CodecTest::expectEmpty(*loaded);
        }
        else
        {
            EXPECT_EQ(loaded->mGetWidth(), 41u);
            EXPECT_EQ(loaded->mGetHeight(), 30u);
            EXPECT_NE(loaded->mGetFullImage(), nullptr);
        }
    }
}

TEST_P(tCodecConformanceTest, HugeSizesInTheHeaderAreRefused)
{
    const std::pair<uint32_t, uint32_t> sizes[] = {
        {65000, 65000}, {1u << 20, 1u << 20}, {0x7FFFFFFF, 3}, {3, 0x7FFFFFFF}, {0, 5}, {5, 0}};
    for (auto [width, height] : sizes)
    {
        if (width > mCodec().fMaxSide || height > mCodec().fMaxSide)
            continue;
        SCOPED_TRACE(::testing::Message() << width << "x" << height);
        std::unique_ptr<tImage> loaded = mCodec().fMake();
        EXPECT_FALSE(CodecTest::decode(*loaded, mCodec().fHugeHeader(width, height)));
        CodecTest::expectEmpty(*loaded);
    }
}

TEST_P(tCodecConformanceTest, NoiseIsNoPicture)
{
    std::mt19937 random(3);
    for (size_t length : {1, 16, 100, 5000})
    {
        CodecTest::tBytes noise(length);
        for (unsigned char& b : noise)
            b = static_cast<unsigned char>(random());
        std::unique_ptr<tImage> loaded = mCodec().fMake();
        EXPECT_FALSE(CodecTest::decode(*loaded, noise));
        CodecTest::expectEmpty(*loaded);
    }
}

TEST_P(tCodecConformanceTest, PicturesGoByPath)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("codec-" + mCodec().fName + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const tString path((folder / "picture").string().c_str());
    std::unique_ptr<tImage> original = mMakeWriter();
    CodecTest::fill(*original, 12, 7, 24, 3, true);
    ASSERT_TRUE(original->mWriteImage(path));
    std::unique_ptr<tImage> loaded = mCodec().fMake();
    ASSERT_TRUE(loaded->mLoadImage(path));
    EXPECT_EQ(loaded->mGetWidth(), 12u);
    EXPECT_EQ(loaded->mGetHeight(), 7u);
    // Nothing opens: the picture loaded before stays.
    EXPECT_FALSE(loaded->mLoadImage(tString((folder / "missing").string().c_str())));
    EXPECT_EQ(loaded->mGetWidth(), 12u);
    std::filesystem::remove_all(folder);
}

TEST_P(tCodecConformanceTest, NothingIsWrittenWithoutAStreamOrPixels)
{
    std::unique_ptr<tImage> image = mCodec().fMake();
    CodecTest::fill(*image, 4, 4, 24, 1);
    EXPECT_EQ(image->mAppendImageToOpenFile(nullptr), 0u);
    tIOBuffer closed(nullptr, 0, DefaultRefillIOBufferForWritingCallback);
    EXPECT_EQ(image->mAppendImageToOpenFile(&closed), 0u);
    std::unique_ptr<tImage> empty = mCodec().fMake();
    if (!mCodec().fWritesEmptyPictures)
    {
        EXPECT_EQ(CodecTest::encode(*empty).size(), 0u);
    }
    EXPECT_FALSE(empty->mLoadImageFromOpenFile(nullptr));
}
