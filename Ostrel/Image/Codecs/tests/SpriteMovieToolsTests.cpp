/*
 * Tests the sprite-movie tools on files in a temporary folder. Numbered PNG names are parsed into
 * sequences, and a sequence of PNGs is packed into a .qmv movie with a .txt description beside it.
 * Frames are read back and exported as BMPs, and pictures are compared byte by byte or turned into
 * difference images. Inputs come from mWritePng, whose pictures are transparent except for a 3 by
 * 2 rectangle, so each expected frame is that rectangle at its offset.
 */
#include "CodecTestSupport.h"
#include "Image/Codecs/SpriteMovieTools.h"
#include "Image/Codecs/tBMPImage.h"
#include "Image/Codecs/tJXQSpriteMovie.h"
#include "Image/Codecs/tPNGImage.h"
#include "StringsAndText/tString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{

using CodecTest::tBytes;

class tSpriteMovieTools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is named by process id and test name, so concurrent runs and separate tests
        // do not share files; TearDown deletes it with all outputs.
        fFolder = std::filesystem::temp_directory_path() /
                  ("sprite-tools-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(fFolder);
    }
    void TearDown() override { std::filesystem::remove_all(fFolder); }

    std::string mPath(const std::string& name) const { return (fFolder / name).string(); }

    // A transparent picture with an opaque rectangle at (x, y).
    void mWritePng(const std::string& name, uint32_t width, uint32_t height, long x, long y)
    {
        tPNGImage picture;
        // A 32-bit picture; afterwards only the fourth byte of each pixel is set, and the other
        // bytes stay as fill made them.
        CodecTest::fill(picture, width, height, 32, 1);
        unsigned char* pixels = picture.mGetFullImage();
        for (uint32_t row = 0; row < height; ++row)
            for (uint32_t column = 0; column < width; ++column)
            {
                // The row stride comes from the image, so any row padding is skipped.
                unsigned char* p = pixels + row * picture.mGetRowWidthInBytes() + 4 * column;
                const bool inside = long(column) >= x && long(column) < x + 3 && long(row) >= y &&
                                    long(row) < y + 2;
                p[3] = inside ? 255 : 0;
            }
        const tBytes file = CodecTest::encode(picture);
        std::ofstream(mPath(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), long(file.size()));
    }

    std::string mRead(const std::string& name) const
    {
        std::ifstream in(mPath(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::filesystem::path fFolder;
};

TEST_F(tSpriteMovieTools, SequencesByTheirFirstName)
{
    // The digits before the extension give the digit count and the first number. A number wider
    // than that count is written in full, not cut.
    const tPngSequence walk(tString("/a/b/walk0001.png"));
    EXPECT_EQ(walk.fBase, "/a/b/walk");
    EXPECT_EQ(walk.fDigits, 4u);
    EXPECT_EQ(walk.fFirst, 1u);
    EXPECT_STREQ(walk.mFileName(12).mCharStr(), "/a/b/walk0012.png");
    EXPECT_STREQ(walk.mFileName(12345).mCharStr(), "/a/b/walk12345.png");
    // A name without digits is a single picture, and its name holds for any number.
    const tPngSequence logo(tString("logo.png"));
    EXPECT_TRUE(logo.mIsSingle());
    EXPECT_STREQ(logo.mFileName(0).mCharStr(), "logo.png");
}

TEST_F(tSpriteMovieTools, MovieFromTwelveNumberedPictures)
{
    for (int i = 1; i <= 12; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "walk%04d.png", i);
        mWritePng(name, 20, 10, i, i % 7);
    }
    // The movie and its text are written beside the first picture, named by the sequence base with
    // .qmv and .txt.
    ASSERT_TRUE(tJXQSpriteMovie::mMakeJXQSpriteMovieFromPngs(tString(mPath("walk0001.png").c_str()),
                                                             kJXQMovieCompressionPNG));
    tJXQSpriteMovie movie;
    ASSERT_TRUE(movie.mLoadMovieFile(tString(mPath("walk.qmv").c_str()), true));
    ASSERT_EQ(movie.fFrames.size(), 12u);
    EXPECT_EQ(movie.fWidth, 20u);
    EXPECT_EQ(movie.fHeight, 10u);
    EXPECT_EQ(movie.fFlags, 0u);
    for (int i = 1; i <= 12; ++i)
    {
        // Each frame is cropped to the opaque rectangle: 3 by 2, at the offset mWritePng gave it.
        tJXQMovieFrame* frame = movie.mGetFrame(i - 1);
        EXPECT_EQ(frame->mGetOffsetX(), i);
        EXPECT_EQ(frame->mGetOffsetY(), i % 7);
        EXPECT_EQ(frame->mGetWidth(), 3u);
        EXPECT_EQ(frame->mGetHeight(), 2u);
    }

    // The text uses CRLF lines. The envelope values 66666, 66667 and 66667 sum to 200000, which is
    // three fifteenths of 1000000, and the text ends with 66667.
    const std::string text = mRead("walk.txt");
    EXPECT_EQ(text.rfind("Global Values\r\n\r\nStreamIn\t0\r\nfile\twalk.qmv\r\n", 0), 0u);
    EXPECT_NE(text.find("fps\t15.0\r\n\r\nsequence\r\n"), std::string::npos);
    EXPECT_NE(text.find("11\t\t\t\t\t\t\r\n\r\nenvelope\r\n66666\r\n66667\r\n66667\r\n"),
              std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 7), "66667\r\n");
}

TEST_F(tSpriteMovieTools, OnePictureWithoutNumber)
{
    mWritePng("logo.png", 8, 8, 2, 3);
    ASSERT_TRUE(tJXQSpriteMovie::mMakeJXQSpriteMovieFromPngs(tString(mPath("logo.png").c_str()),
                                                             kJXQMovieCompressionZLib));
    tJXQSpriteMovie movie;
    ASSERT_TRUE(movie.mLoadMovieFile(tString(mPath("logo.qmv").c_str()), false));
    ASSERT_EQ(movie.fFrames.size(), 1u);
    EXPECT_EQ(movie.mGetFrame(0)->mGetOffsetX(), 2);
    EXPECT_TRUE(std::filesystem::exists(mPath("logo.txt")));
}

TEST_F(tSpriteMovieTools, APictureOfAnotherSizeWritesNothing)
{
    for (int i = 1; i <= 6; ++i)
        mWritePng("run" + std::to_string(i) + ".png", i == 5 ? 21 : 20, 10, 1, 1);
    EXPECT_FALSE(tJXQSpriteMovie::mMakeJXQSpriteMovieFromPngs(tString(mPath("run1.png").c_str()),
                                                              kJXQMovieCompressionPNG));
    EXPECT_FALSE(std::filesystem::exists(mPath("run.qmv")));
    EXPECT_FALSE(std::filesystem::exists(mPath("run.txt")));
}

TEST_F(tSpriteMovieTools, FramesExportAsBitmaps)
{
    mWritePng("jump00.png", 12, 9, 0, 0);
    mWritePng("jump01.png", 12, 9, 5, 4);
    // The inputs carry two digits, but the exported bitmaps are numbered with four.
    ASSERT_TRUE(tJXQSpriteMovie::mMakeJXQSpriteMovieFromPngs(tString(mPath("jump00.png").c_str()),
                                                             kJXQMovieCompressionOts1));
    ASSERT_TRUE(gPrintOutJXQSpriteMovieImages(tString(mPath("jump.qmv").c_str())));
    for (const char* name : {"jump0000.bmp", "jump0001.bmp"})
    {
        const std::string file = mRead(name);
        tBMPImage bmp;
        ASSERT_TRUE(CodecTest::decode(bmp, tBytes(file.begin(), file.end()))) << name;
        // Exported at the frame's cropped width of 3.
        EXPECT_EQ(bmp.mGetWidth(), 3u);
        EXPECT_EQ(bmp.mGetBitDepth(), 32u);
        // Opaque everywhere: the fourth bytes are the frame's alpha.
        EXPECT_EQ(bmp.mGetFullImage()[3], 255);
    }
    // A movie file that does not exist gives false.
    EXPECT_FALSE(gPrintOutJXQSpriteMovieImages(tString(mPath("none.qmv").c_str())));
}

TEST_F(tSpriteMovieTools, ComparingPictures)
{
    tImage a, b, other;
    CodecTest::fill(a, 5, 3, 24, 1);
    // b is set from a, so the two compare as 1.0.
    b.mSetImage(&a, true);
    EXPECT_DOUBLE_EQ(gCompareImages(&a, &b), 1.0);
    // Two of the 45 bytes differ by more than 7, one by exactly 7.
    b.mGetFullImage()[0] = static_cast<unsigned char>(a.mGetFullImage()[0] + 8);
    b.mGetFullImage()[17] = static_cast<unsigned char>(a.mGetFullImage()[17] + 100);
    b.mGetFullImage()[20] = static_cast<unsigned char>(a.mGetFullImage()[20] - 7);
    // The result is the share of bytes that differ by at most 7: 43 of 45, which is 5 * 3 pixels *
    // 3 bytes.
    EXPECT_DOUBLE_EQ(gCompareImages(&a, &b), 43.0 / 45.0);
    // b is replaced by b - a byte by byte, modulo 256. Differences of +8, +100 and -7 read 8, 100
    // and 249, and equal bytes read 0.
    gCreateDifferenceImage(&a, &b);
    EXPECT_EQ(b.mGetFullImage()[0], 8);
    EXPECT_EQ(b.mGetFullImage()[17], 100);
    EXPECT_EQ(b.mGetFullImage()[20], 256 - 7);
    EXPECT_EQ(b.mGetFullImage()[1], 0);
    // Pictures of other sizes or depths are not compared.
    CodecTest::fill(other, 4, 3, 24, 1);
    EXPECT_EQ(gCompareImages(&a, &other), 0.0);
    CodecTest::fill(other, 5, 3, 8, 1);
    // 8-bit pictures give 0.0, even against themselves.
    EXPECT_EQ(gCompareImages(&other, &other), 0.0);
}

TEST_F(tSpriteMovieTools, DifferencesOfConsecutivePictures)
{
    for (int i = 8; i <= 10; ++i)
        mWritePng("blink" + std::to_string(i) + ".png", 6, 6, i - 8, 0);
    // Numbers without leading zeros work too. Each consecutive pair gives a PNG named
    // first_to_second, and the number of pairs, 2, is returned.
    EXPECT_EQ(gComparePngs(tString(mPath("blink8.png").c_str())), 2);
    EXPECT_TRUE(std::filesystem::exists(mPath("blink8_to_9.png")));
    EXPECT_TRUE(std::filesystem::exists(mPath("blink9_to_10.png")));
    tPNGImage difference;
    ASSERT_TRUE(difference.mLoadImage(tString(mPath("blink8_to_9.png").c_str())));
    // The difference picture keeps the size of its inputs.
    EXPECT_EQ(difference.mGetWidth(), 6u);
}

} // namespace
