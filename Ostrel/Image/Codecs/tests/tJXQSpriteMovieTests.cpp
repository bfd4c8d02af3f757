/*
 * Checks tJXQSpriteMovie. makeMovie builds three 32-bit frames with offsets, and mCompress swaps
 * each frame's pixels for a compressed payload of one type. written sends mAppendToOpenFile's
 * header, frame table and payloads into a growing memory stream. mLoadFromOpenFile reads them
 * back, decoding every frame at once or each one when mGetFrame first asks for it. Other tests
 * cover refused files, which decoded frames are kept, the zlib payload layout, payloads cut short,
 * and loading from disk or through gFindFile.
 */
#include "CodecTestSupport.h"
#include "Files/tFindFile.h"
#include "Image/Codecs/tJXQSpriteMovie.h"
#include "Image/Codecs/tZLibCompressedMovieFrame.h"
#include "StringsAndText/tString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <zlib.h>

namespace
{

using CodecTest::tBytes;

// The four compression types that each round-trip and truncation test loops over.
const eJXQMovieCompressionType kCompressions[] = {kJXQMovieCompressionPNG, kJXQMovieCompressionZLib,
                                                  kJXQMovieCompressionJPEG,
                                                  kJXQMovieCompressionOts1};

// A movie of three frames of 32-bit pictures with alpha at their offsets.
void makeMovie(tJXQSpriteMovie& movie)
{
    movie.fWidth = 64;
    movie.fHeight = 48;
    movie.fFlags = 0x80000000u; // bits other than bit 0 are carried along
    const long offsets[3][2] = {{0, 0}, {10, 5}, {-3, 20}};
    for (int i = 0; i < 3; ++i)
    {
        auto* frame = new tJXQMovieFrame;
        // Frames are 9, 10 and 11 pixels wide, 7 high, each filled from a different seed.
        CodecTest::fill(*frame, 9 + i, 7, 32, unsigned(i + 1), true);
        frame->m32BitImageContainsAlphaMask(true);
        frame->mSetTopLeftOffset(offsets[i][0], offsets[i][1]);
        movie.fFrames.push_back(frame);
    }
}

tBytes written(tJXQSpriteMovie& movie, eJXQMovieCompressionType compression, int* header = nullptr)
{
    // A stream with no block of its own; the default write callback grows it as bytes arrive.
    tIOBuffer out(nullptr, 0, DefaultRefillIOBufferForWritingCallback);
    out.mOpenForWrite();
    // The return value is handed back through header so the round-trip test can check it.
    const int answer = movie.mAppendToOpenFile(&out, compression);
    if (header != nullptr)
        *header = answer;
    out.mClose();
    unsigned long length = 0;
    // The test owns the block returned by mGetBuffer and frees it with delete[] once the bytes are
    // copied.
    std::unique_ptr<unsigned char[]> block(out.mGetBuffer(&length));
    return tBytes(block.get(), block.get() + length);
}

// A memory stream that outlives the movie reading from it.
struct tMovieSource
{
    // fBytes is declared before fStream, so it is built first and the stream points into bytes
    // this object owns; swapping the two members would leave the stream pointing at moved-from
    // storage.
    explicit tMovieSource(tBytes bytes)
        : fBytes(std::move(bytes)), fStream(fBytes.data(), fBytes.size())
    {
        fStream.mOpenForRead();
    }
    tBytes fBytes;
    tIOBuffer fStream;
};

// Reads a 32-bit little-endian word at the given offset.
uint32_t le32(const tBytes& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

TEST(tJXQSpriteMovie, EveryCompressionRoundTrips)
{
    for (eJXQMovieCompressionType compression : kCompressions)
    {
        SCOPED_TRACE(compression);
        tJXQSpriteMovie movie;
        makeMovie(movie);
        std::vector<std::vector<uint32_t>> before;
        for (tJXQMovieFrame* frame : movie.fFrames)
            before.push_back(CodecTest::colorsOf(*frame));
        movie.mCompress(compression);
        for (tJXQMovieFrame* frame : movie.fFrames)
        {
            EXPECT_EQ(frame->mGetCompressionType(), compression);
            // The pixels went with the compression.
            EXPECT_EQ(frame->tImage::mGetFullImage(), nullptr);
        }
        int header = 0;
        const tBytes file = written(movie, compression, &header);
        // 22 header bytes, 12 per table entry for 3 frames, and 4 more: 62.
        EXPECT_EQ(header, 22 + 3 * 12 + 4);
        // The four-byte magic; byte 4 holds the compression type.
        EXPECT_EQ(le32(file, 0), 0x00716D76u);
        EXPECT_EQ(file[4], compression);
        EXPECT_EQ(le32(file, 22 + 36), 0u); // no movie data

        // Both loading modes must give the same frames.
        for (bool loadAllNow : {true, false})
        {
            tMovieSource source(file);
            tJXQSpriteMovie loaded;
            ASSERT_TRUE(loaded.mLoadFromOpenFile(&source.fStream, loadAllNow));
            EXPECT_EQ(loaded.fFlags, 0x80000000u);
            EXPECT_EQ(loaded.fWidth, 64u);
            EXPECT_EQ(loaded.fHeight, 48u);
            ASSERT_EQ(loaded.fFrames.size(), 3u);
            for (long i = 0; i < 3; ++i)
            {
                tJXQMovieFrame* frame = loaded.mGetFrame(i);
                ASSERT_NE(frame, nullptr);
                EXPECT_EQ(frame->mGetOffsetX(), movie.fFrames[size_t(i)]->mGetOffsetX());
                EXPECT_EQ(frame->mGetOffsetY(), movie.fFrames[size_t(i)]->mGetOffsetY());
                ASSERT_NE(frame->mGetFullImage(), nullptr);
                // JPEG payloads come back as 24-bit pictures; the other types keep 32 bits and
                // every pixel.
                EXPECT_EQ(frame->mGetBitDepth(),
                          compression == kJXQMovieCompressionJPEG ? 24u : 32u);
                std::vector<uint32_t> after = CodecTest::colorsOf(*frame);
                std::vector<uint32_t> expected = before[size_t(i)];
                if (compression == kJXQMovieCompressionJPEG)
                {
                    // JPEG keeps no alpha and loses detail, so expected colours get a 0xFF top
                    // byte and a mean difference of up to 2 is allowed.
                    for (uint32_t& c : expected)
                        c |= 0xFF000000u;
                    EXPECT_LE(CodecTest::meanDifference(after, expected), 2.0);
                }
                else
                    EXPECT_EQ(after, expected);
            }
        }
    }
}

TEST(tJXQSpriteMovie, RefusedAndEmptyFiles)
{
    tJXQSpriteMovie movie;
    makeMovie(movie);
    movie.mCompress(kJXQMovieCompressionZLib);
    tBytes file = written(movie, kJXQMovieCompressionZLib);
    tBytes unknown = file;
    // 5 is not one of the compression types; the load fails and leaves no frames.
    unknown[4] = 5;
    tMovieSource source(unknown);
    tJXQSpriteMovie loaded;
    EXPECT_FALSE(loaded.mLoadFromOpenFile(&source.fStream, true));
    EXPECT_TRUE(loaded.fFrames.empty());

    tBytes magic = file;
    // Changes one byte of the magic word.
    magic[3] = 1;
    tMovieSource wrongMagic(magic);
    EXPECT_FALSE(loaded.mLoadFromOpenFile(&wrongMagic.fStream, true));

    // A table that the file cannot hold.
    tBytes table(file.begin(), file.begin() + 26);
    table[18] = 0xFF;
    table[19] = 0xFF;
    tMovieSource bigTable(table);
    EXPECT_FALSE(loaded.mLoadFromOpenFile(&bigTable.fStream, false));
    // A null stream is refused.
    EXPECT_FALSE(loaded.mLoadFromOpenFile(nullptr, false));

    // A movie with no frames still writes a file; reading it into the same object keeps its width
    // and an empty frame list.
    tJXQSpriteMovie none;
    none.fWidth = 3;
    tMovieSource empty(written(none, kJXQMovieCompressionPNG));
    ASSERT_TRUE(loaded.mLoadFromOpenFile(&empty.fStream, false));
    EXPECT_TRUE(loaded.fFrames.empty());
    EXPECT_EQ(loaded.fWidth, 3u);
}

TEST(tJXQSpriteMovie, FramesDecodeWhenAskedForAndGoWhenLeft)
{
    tJXQSpriteMovie movie;
    makeMovie(movie);
    movie.mCompress(kJXQMovieCompressionPNG);
    const tBytes file = written(movie, kJXQMovieCompressionPNG);
    tMovieSource source(file);
    tJXQSpriteMovie loaded;
    ASSERT_TRUE(loaded.mLoadFromOpenFile(&source.fStream, false));
    // Indices outside 0 to 2 give null, and no frame is current before the first request.
    EXPECT_EQ(loaded.mGetFrame(-1), nullptr);
    EXPECT_EQ(loaded.mGetFrame(3), nullptr);
    EXPECT_EQ(loaded.mGetCurrentFrame(), nullptr);

    tJXQMovieFrame* first = loaded.mGetFrame(0);
    unsigned char* pixels = first->tImage::mGetFullImage();
    ASSERT_NE(pixels, nullptr);
    // Asked again, the frame is not decoded again.
    EXPECT_EQ(loaded.mGetFrame(0)->tImage::mGetFullImage(), pixels);
    EXPECT_EQ(loaded.mGetCurrentFrame(), first);

    // Moving on lets the frame's pixels and, read on demand, its bytes go.
    loaded.mGetFrame(1);
    EXPECT_EQ(first->tImage::mGetFullImage(), nullptr);
    EXPECT_TRUE(first->mLoadCompressedDataIntoMemory());
    first->mUnloadCompressedDataFromMemory();
    EXPECT_NE(loaded.mGetFrame(0)->tImage::mGetFullImage(), nullptr);

    // Keeping frames in memory sets bit 0 of fFlags. After that, moving to frame 1 no longer frees
    // frame 0's pixels.
    loaded.mKeepFramesInMemory(true);
    EXPECT_EQ(loaded.fFlags & 1, 1u);
    loaded.mGetFrame(1);
    EXPECT_NE(first->tImage::mGetFullImage(), nullptr);
    EXPECT_NE(loaded.fFrames[1]->tImage::mGetFullImage(), nullptr);
}

TEST(tJXQSpriteMovie, ZLibPayloadsHoldDifferencePlanes)
{
    tJXQMovieFrame frame;
    CodecTest::fill(frame, 2, 1, 32, 1);
    // Two pixels of four bytes each; the second has alpha 0.
    const unsigned char pixels[8] = {10, 20, 30, 255, 12, 20, 29, 0};
    std::memcpy(frame.tImage::mGetFullImage(), pixels, 8);
    tZLibCompressedMovieFrame payload(&frame);
    EXPECT_EQ(payload.mGetWidth(), 2u);
    EXPECT_EQ(payload.mGetHeight(), 1u);
    tIOBuffer out(nullptr, 0, DefaultRefillIOBufferForWritingCallback);
    out.mOpenForWrite();
    EXPECT_EQ(payload.mAppendToOpenFile(&out), 0u);
    out.mClose();
    unsigned long length = 0;
    std::unique_ptr<unsigned char[]> block(out.mGetBuffer(&length));
    ASSERT_EQ(length, payload.mAppendToOpenFileSizeInBytes());
    const tBytes bytes(block.get(), block.get() + length);
    // The payload starts with width and height as 32-bit words, followed by a zlib stream.
    EXPECT_EQ(le32(bytes, 0), 2u);
    EXPECT_EQ(le32(bytes, 4), 1u);
    unsigned char planes[8];
    uLongf size = sizeof planes;
    ASSERT_EQ(uncompress(planes, &size, bytes.data() + 8, uLong(bytes.size() - 8)), Z_OK);
    // Each channel is one plane: its first value, then each difference from the previous pixel
    // modulo 256. For blue, 29 - 30 = -1 becomes 255; for alpha, 0 - 255 becomes 1.
    EXPECT_EQ(tBytes(planes, planes + size), (tBytes{10, 2, 20, 0, 30, 255, 255, 1}));
}

TEST(tJXQSpriteMovie, PayloadsPastTheEndLeaveTheirFramesWithoutPixels)
{
    for (eJXQMovieCompressionType compression : kCompressions)
    {
        tJXQSpriteMovie movie;
        makeMovie(movie);
        movie.mCompress(compression);
        tBytes file = written(movie, compression);
        // Dropping the last 10 bytes leaves the last frame's payload running past the end. The
        // load still succeeds, but frame 2 has no pixels while frame 0 does.
        file.resize(file.size() - 10);
        for (bool loadAllNow : {true, false})
        {
            tMovieSource source(file);
            tJXQSpriteMovie loaded;
            ASSERT_TRUE(loaded.mLoadFromOpenFile(&source.fStream, loadAllNow));
            EXPECT_NE(loaded.mGetFrame(0)->mGetFullImage(), nullptr);
            EXPECT_EQ(loaded.mGetFrame(2)->mGetFullImage(), nullptr) << compression;
        }
    }
}

TEST(tJXQSpriteMovie, MovieFilesOnDisk)
{
    // The process id in the folder name keeps simultaneous runs apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qmv-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "walk.qmv").string();
    tJXQSpriteMovie movie;
    makeMovie(movie);
    movie.mCompress(kJXQMovieCompressionOts1);
    ASSERT_TRUE(movie.mWriteMovieFile(tString(path.c_str()), kJXQMovieCompressionOts1));

    for (bool loadAllNow : {true, false})
    {
        tJXQSpriteMovie loaded;
        ASSERT_TRUE(loaded.mLoadMovieFile(tString(path.c_str()), loadAllNow));
        ASSERT_EQ(loaded.fFrames.size(), 3u);
        EXPECT_NE(loaded.mGetFrame(2)->mGetFullImage(), nullptr);
        // Frame 2 was built 9 + 2 = 11 pixels wide.
        EXPECT_EQ(loaded.mGetFrame(2)->mGetWidth(), 11u);
    }
    // A short name goes through the resource lookup, here the file index.
    gFindFile = new tFindFile;
    ASSERT_EQ(gFindFile->mAddFilePathsOnly(tString(folder.string().c_str()), -1, true),
              kFindFileFound);
    tJXQSpriteMovie indexed;
    const bool found = indexed.mLoadMovieFile(tString("walk.qmv"), false);
    delete gFindFile;
    gFindFile = nullptr;
    ASSERT_TRUE(found);
    ASSERT_EQ(indexed.fFrames.size(), 3u);
    EXPECT_NE(indexed.mGetFrame(1)->mGetFullImage(), nullptr);

    tJXQSpriteMovie missing;
    // A path to a file that does not exist fails.
    EXPECT_FALSE(missing.mLoadMovieFile(tString((folder / "none.qmv").string().c_str()), true));
    std::filesystem::remove_all(folder);
}

} // namespace
