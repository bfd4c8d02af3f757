/*
 * Tests tImage's bookkeeping apart from copying. That covers how depth and width set the storage
 * depth and the 4-byte-padded row width, how the buffer helpers refuse sizes that overflow, how
 * key colours pack and unpack for each depth and for palettes, and what mReset restores. Ownership
 * is tested through mSetImage, which either copies another image's buffers or only borrows them,
 * and through the alpha mask and pixel setters. Further tests cover per-pixel transparency, grey
 * palettes, palette detection and depth conversion. The last two tests load by path: a plain
 * tImage reads no format, while tBytesImage overrides mLoadImageFromOpenFile so that a name found
 * through the global gFindFile index can be read back.
 */
#include "Files/tFindFile.h"
#include "Image/ImageBuffers.h"
#include "Image/tImage.h"
#include "ImageTestSupport.h"

#include "IOInterface/tIOInterface.h"
#include "StringsAndText/tString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using namespace ImageTest;

// Depth 15 is stored in 16 bits, and every row is rounded up to a multiple of 4 bytes. Five 15-bit
// pixels make 10 bytes, so 12; 33 one-bit pixels make 5 bytes, so 8; nine 4-bit pixels make 5
// bytes, so 8. The constructor allocates no pixels.
TEST(tImageModel, DepthsAndRowWidths)
{
    struct
    {
        unsigned long width, depth, storage, rowWidth;
    } const cases[] = {
        {5, 15, 16, 12}, {3, 15, 16, 8}, {5, 24, 24, 16}, {1, 24, 24, 4},
        {3, 24, 24, 12}, {33, 1, 1, 8},  {32, 1, 1, 4},   {1, 1, 1, 4},
        {9, 4, 4, 8},    {5, 8, 8, 8},   {1, 32, 32, 4},  {7, 16, 16, 16},
    };
    for (const auto& c : cases)
    {
        tImage image(c.width, 2, c.depth);
        EXPECT_EQ(image.mGetBitDepth(), c.storage);
        EXPECT_EQ(image.mGetBitDepthOfRealDataOnly(), c.depth);
        EXPECT_EQ(image.mGetRowWidthInBytes(), c.rowWidth) << c.width << " x " << c.depth;
        EXPECT_EQ(image.mGetFullImage(), nullptr);
    }
    // A row width of 0 is derived on the first read.
    tImage image;
    image.mSetWidth(5);
    image.mSetBitDepth(24);
    EXPECT_EQ(image.mGetRowWidthInBytes(), 16u);
}

// A 0 result means the size does not fit. 0xFFFFFFFF pixels of 4 bytes overflow 32 bits, but the
// same count at 1 bit is 0x20000000 bytes. A 2^21 × 2^21 buffer and any zero size give no buffer
// at all.
TEST(tImageModel, SizesThatDoNotFitAreRefused)
{
    EXPECT_EQ(gImageRowBytes(0xFFFFFFFFull, 32), 0u);
    EXPECT_EQ(gImageRowBytes(1ull << 62, 32), 0u);
    EXPECT_EQ(gImageRowBytes(0xFFFFFFFFull, 1), 0x20000000u);
    EXPECT_EQ(gImageBufferBytes(0xFFFFFFFFull, 0xFFFFFFFFull), 0u);
    EXPECT_EQ(gNewImageBuffer(1ull << 21, 1ull << 21), nullptr);
    EXPECT_EQ(gNewImageBuffer(0, 16), nullptr);
    EXPECT_EQ(gNewUnclearedImageBuffer(1ull << 21, 1ull << 21, 1), nullptr);
    EXPECT_EQ(gNewUnclearedImageBuffer(4, 0, 0), nullptr);

    tImage wide(0xFFFFFFFFul, 1, 32); // a row would not fit in 32 bits
    EXPECT_EQ(wide.mGetRowWidthInBytes(), 0u);
    auto image = makeImage(2, 2, 24);
    // Each stretch or rotation that would need an impossible buffer fails and leaves the image at
    // 2 × 2.
    EXPECT_FALSE(image->mStretchImage(0x7FFFFFFFl, 1, 0));
    EXPECT_FALSE(image->mStretchImage(0x7FFFFFFFl, 0x7FFFFFFFl, 0)); // 2^31 rows of 6 GB
    EXPECT_FALSE(image->mStretchImage(1 << 20, 1 << 21, 0));         // 6 TB
    EXPECT_FALSE(image->mRotateImage90DegreesCW(0xFFFFFFFFFFl));
    EXPECT_EQ(image->mGetWidth(), 2u);
    EXPECT_EQ(image->mGetHeight(), 2u);
}

// Even an uncleared buffer has the padding byte after the 15 data bytes of each 16-byte row set to
// zero.
TEST(tImageModel, BuffersLeftToTheDecoderKeepTheirPaddingZero)
{
    // Rows of five 24-bit pixels: 15 bytes and one of padding.
    std::unique_ptr<unsigned char[]> buffer(gNewUnclearedImageBuffer(3, 16, 15));
    ASSERT_TRUE(buffer);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(buffer[y * 16 + 15], 0) << y;
}

// Every setting is changed away from its default first, so the checks show that mReset itself
// restores each one.
TEST(tImageModel, ResetRestoresEveryMember)
{
    auto image = makeImage(4, 4, 32);
    image->mSetTopDown(false);
    image->mSetStretchQuality(kImageStretchQualityBest);
    image->mSetMaxAlphaValue(17);
    image->mSetOverlayPercent(30);
    image->mSetTransparentColor(5ul);
    image->m32BitImageContainsAlphaMask(true);
    image->mSetColorData(tImage::mCreateGrayScalePalette(2), 4);
    image->mSetDeleteColorDataDataOnExit(true);
    image->mReset();
    EXPECT_TRUE(image->mGetTopDown());
    EXPECT_EQ(image->mGetStretchQuality(), kImageStretchQualityNormal);
    EXPECT_EQ(image->mGetMaxAlphaValue(), 255);
    EXPECT_EQ(image->mGetOverlayPercent(), 100);
    EXPECT_EQ(image->mGetBitDepth(), 0u);
    EXPECT_EQ(image->mGetBitDepthOfRealDataOnly(), 0u);
    EXPECT_EQ(image->mGetWidth(), 0u);
    EXPECT_FALSE(image->mHasTransparentColor());
    EXPECT_FALSE(image->m32BitImageContainsAlphaMask());
    EXPECT_EQ(image->mGetFullImage(), nullptr);
    EXPECT_EQ(image->mGetColorData(), nullptr);
    EXPECT_EQ(image->mGetNumColors(), 0u);
}

// Values are clamped to 0–100. An overlay of 1 already counts as the minimum, as the copy tests
// rely on.
TEST(tImageModel, OverlayPercentIsClamped)
{
    tImage image;
    for (auto [given, stored] : {std::pair{150L, 100L}, {-5L, 0L}, {42L, 42L}})
    {
        image.mSetOverlayPercent(given);
        EXPECT_EQ(image.mGetOverlayPercent(), stored);
    }
    image.mSetOverlayPercent(1);
    EXPECT_TRUE(image.mIsOverlayAtMinValue());
    image.mSetOverlayPercent(100);
    EXPECT_TRUE(image.mIsOverlayAtMaxValue());
}

// Components are reduced to the depth's fields: 16-bit 255, 0, 255 is 0xF81F and 15-bit 8, 16, 24
// is 1, 2, 3. 1-bit switches between red 85 and 86, and 4-bit gives 1 for 17. Without a palette,
// 8-bit keeps red alone, and 32-bit packs like 24-bit. Depth 12 sets no key at all.
TEST(tImageModel, KeyColourIsPackedForTheDepth)
{
    struct
    {
        unsigned long depth;
        unsigned char r, g, b;
        unsigned long packed;
    } const cases[] = {
        {16, 255, 255, 255, 0xFFFF},
        {15, 255, 255, 255, 0x7FFF},
        {24, 255, 255, 255, 0xFFFFFF},
        {32, 255, 255, 255, 0xFFFFFF},
        {1, 255, 255, 255, 1},
        {4, 255, 255, 255, 15},
        {8, 200, 1, 2, 200},
        {1, 85, 0, 0, 0},
        {1, 86, 0, 0, 1},
        {4, 17, 0, 0, 1},
        {24, 1, 2, 3, 0x010203},
        {16, 255, 0, 255, 0xF81F},
        {15, 8, 16, 24, 1 << 10 | 2 << 5 | 3},
    };
    for (const auto& c : cases)
    {
        tImage image(2, 2, c.depth);
        image.mSetTransparentColor(c.r, c.g, c.b);
        EXPECT_TRUE(image.mHasTransparentColor());
        EXPECT_EQ(image.mGetTransparentColor(), c.packed) << c.depth;
    }
    tImage odd(2, 2, 12);
    odd.mSetTransparentColor(1, 2, 3);
    EXPECT_FALSE(odd.mHasTransparentColor());
}

TEST(tImageModel, KeyColourOfAPaletteImage)
{
    auto image = makeImage(2, 2, 8);
    // The palette entries are stored blue, green, red, then a zero byte, so entries 1 and 2 both
    // hold red 10, green 20, blue 30.
    unsigned char palette[3 * 4] = {0, 0, 0, 0, 30, 20, 10, 0, 30, 20, 10, 0};
    image->mSetColorData(palette, 3);
    image->mSetTransparentColor(10, 20, 30); // entry 1 is the first match
    EXPECT_EQ(image->mGetTransparentColor(), 1u);
    unsigned char r, g, b;
    image->mGetTransparentColor(r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{10, 20, 30}));
    image->mSetTransparentColor(77, 0, 0); // not in the palette: the 8-bit packing
    EXPECT_EQ(image->mGetTransparentColor(), 77u);
}

// Unpacking scales each field back to 0–255. 4-bit 9 becomes 153, 15-bit 31 becomes 255 and 1
// becomes 8. 1-bit 2 reads as 0, 8-bit uses only the low byte, and 32-bit ignores the top byte.
// Depth 12 writes zeros over the 9s.
TEST(tImageModel, KeyColourExpandsToComponents)
{
    struct
    {
        unsigned long depth, packed;
        int r, g, b;
    } const cases[] = {
        {16, 0xFFFF, 255, 255, 255},
        {4, 9, 153, 153, 153},
        {1, 1, 255, 255, 255},
        {1, 2, 0, 0, 0},
        {8, 0x1A7, 0xA7, 0xA7, 0xA7},
        {15, 0x7FFF, 255, 255, 255},
        {15, 0x0421, 8, 8, 8},
        {16, 0xF81F, 255, 0, 255},
        {24, 0x102030, 0x10, 0x20, 0x30},
        {32, 0xFF102030, 0x10, 0x20, 0x30},
        {12, 0xFFFF, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        tImage image(2, 2, c.depth);
        image.mSetTransparentColor(c.packed);
        unsigned char r = 9, g = 9, b = 9;
        image.mGetTransparentColor(r, g, b);
        EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{c.r, c.g, c.b})) << c.depth;
    }
}

// mSetImage with true gives copy buffers of its own, so it keeps every setting and all its data
// after the source is freed. With false, borrowed shares the source's pointers and owns none of
// them.
TEST(tImageModel, TakingOverAnotherImage)
{
    auto source = makeImage(3, 2, 8);
    fillRandom(*source, 1);
    source->mSetColorData(tImage::mCreateGrayScalePalette(8), 256);
    source->mSetDeleteColorDataDataOnExit(true);
    // Two mask rows of 4 bytes each, handed over to the source to free.
    unsigned char* mask = new unsigned char[2 * 4]{1, 2, 3, 0, 4, 5, 6, 0};
    source->mSetAlphaMask(mask, 4);
    source->mSetDeleteAlphaMaskOnExit(true);
    source->mSetTransparentColor(7ul);
    source->mSetTopDown(false);
    source->mSetOverlayPercent(40);
    source->mSetMaxAlphaValue(6);
    // Saved before the source is freed: two rows of three 8-bit pixels, each padded to 4 bytes.
    const std::vector<unsigned char> pixels(source->mGetFullImage(),
                                            source->mGetFullImage() + 2 * 4);

    tImage copy;
    copy.mSetImage(nullptr, true);
    EXPECT_EQ(copy.mGetWidth(), 0u);
    copy.mSetImage(source.get(), true);
    tImage borrowed;
    borrowed.mSetImage(source.get(), false);
    EXPECT_EQ(borrowed.mGetFullImage(), source->mGetFullImage());
    EXPECT_EQ(borrowed.mGetAlphaMask(), mask);
    EXPECT_FALSE(borrowed.mDeleteFullImageDataOnExit());
    {
        // Destroying a borrower leaves the source's buffers alone.
        tImage second;
        second.mSetImage(source.get(), false);
    }
    EXPECT_EQ(source->mGetAlphaMask()[4], 4);
    source.reset();

    EXPECT_EQ(copy.mGetWidth(), 3u);
    EXPECT_EQ(copy.mGetHeight(), 2u);
    EXPECT_EQ(copy.mGetBitDepth(), 8u);
    EXPECT_EQ(copy.mGetRowWidthInBytes(), 4u);
    EXPECT_TRUE(copy.mHasTransparentColor());
    EXPECT_EQ(copy.mGetTransparentColor(), 7u);
    EXPECT_FALSE(copy.mGetTopDown());
    EXPECT_EQ(copy.mGetOverlayPercent(), 40);
    EXPECT_EQ(copy.mGetMaxAlphaValue(), 6);
    EXPECT_EQ(copy.mGetNumColors(), 256u);
    // Entry 255 of the 8-bit grey palette starts with 255.
    EXPECT_EQ(copy.mGetColorData()[4 * 255], 255);
    EXPECT_EQ(std::vector<unsigned char>(copy.mGetFullImage(), copy.mGetFullImage() + 8), pixels);
    ASSERT_NE(copy.mGetAlphaMask(), nullptr);
    EXPECT_EQ(copy.mGetAlphaMaskRowWidthInBytes(), 4u);
    EXPECT_EQ(copy.mGetAlphaMask()[5], 5);
    EXPECT_TRUE(copy.mDeleteFullImageDataOnExit());
    EXPECT_TRUE(copy.mDeleteColorDataDataOnExit());
    EXPECT_TRUE(copy.mDeleteAlphaMaskOnExit());
    borrowed.mReset(); // it must not touch the freed buffers
}

// Setting the flag builds a mask from each pixel's top byte, with rows of 5 bytes rounded up to 8,
// and the image owns that mask. A copy keeps the flag, and clearing it removes the mask.
TEST(tImageModel, PixelsThatCarryAlpha)
{
    auto image = makeImage(5, 2, 32);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            setPixel(*image, x, y, (x + 10 * y) << 24 | 0x123456);
    EXPECT_FALSE(image->mHasAlphaMask());
    image->m32BitImageContainsAlphaMask(true);
    EXPECT_TRUE(image->mHasAlphaMask());
    EXPECT_EQ(image->mGetAlphaMaskRowWidthInBytes(), 8u);
    unsigned char* mask = image->mGetAlphaMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(image->mDeleteAlphaMaskOnExit());
    EXPECT_EQ(image->mGetAlphaMaskRowWidthInBytes(), 8u);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            EXPECT_EQ(mask[y * 8 + x], x + 10 * y);
    // Copying an image whose pixels carry alpha takes no separate mask.
    tImage copy;
    copy.mSetImage(image.get(), true);
    EXPECT_TRUE(copy.m32BitImageContainsAlphaMask());
    EXPECT_TRUE(copy.mHasAlphaMask());
    copy.m32BitImageContainsAlphaMask(false);
    EXPECT_FALSE(copy.mHasAlphaMask());
}

TEST(tImageModel, AlphaMaskRowWidthAndOwnership)
{
    tImage image(5, 1, 24);
    unsigned char borrowed[8] = {};
    // A mask row width of 0 is derived from the image width: 5 gives 8. A mask set from outside is
    // not owned.
    image.mSetAlphaMask(borrowed, 0);
    EXPECT_EQ(image.mGetAlphaMaskRowWidthInBytes(), 8u);
    EXPECT_FALSE(image.mDeleteAlphaMaskOnExit());
    image.mSetAlphaMask(new unsigned char[16], 16);
    image.mSetDeleteAlphaMaskOnExit(true);
    // Passing the current mask again keeps the ownership flag instead of freeing the mask.
    image.mSetAlphaMask(image.mGetAlphaMask(), 16); // the same mask stays owned
    EXPECT_TRUE(image.mDeleteAlphaMaskOnExit());
    image.mSetAlphaMask(nullptr, 0); // frees the owned mask
    EXPECT_FALSE(image.mHasAlphaMask());
    // With no mask, and with no pixels or palette yet, each duplicate comes back null.
    EXPECT_EQ(image.mMakeDuplicateOfAlphaMask(), nullptr);
    EXPECT_EQ(image.mMakeDuplicateOfImageData(), nullptr);
    EXPECT_EQ(image.mMakeDuplicateOfColorData(), nullptr);
    // Replacing owned pixels frees them; borrowed ones are left alone.
    image.mSetFullImage(new unsigned char[16]);
    image.mSetDeleteFullImageDataOnExit(true);
    unsigned char lent[16] = {};
    image.mSetFullImage(lent);
    EXPECT_FALSE(image.mDeleteFullImageDataOnExit());
}

// A 1-bit key matches only pixel 3, and coordinates outside the 9 × 2 image are never transparent.
// The 15-bit comparison drops bit 15, while the 32-bit one compares the whole word.
TEST(tImageModel, TransparencyOfOnePixel)
{
    auto image = makeImage(9, 2, 1);
    setPixel(*image, 3, 0, 1);
    image->mSetTransparentColor(1ul);
    EXPECT_TRUE(image->mIsTransparent(3, 0));
    EXPECT_FALSE(image->mIsTransparent(2, 0));
    EXPECT_FALSE(image->mIsTransparent(-1, 0));
    EXPECT_FALSE(image->mIsTransparent(9, 0));
    EXPECT_FALSE(image->mIsTransparent(0, 2));

    auto wide = makeImage(3, 1, 15);
    setPixel(*wide, 0, 0, 0x8000 | 0x1234);
    wide->mSetTransparentColor(0x1234ul);
    EXPECT_TRUE(wide->mIsTransparent(0, 0)); // bit 15 is ignored
    auto full = makeImage(3, 1, 32);
    setPixel(*full, 0, 0, 0xFF123456);
    full->mSetTransparentColor(0x123456ul);
    EXPECT_FALSE(full->mIsTransparent(0, 0)); // 32 bits compare the whole word
    full->mSetTransparentColor(0xFF123456ul);
    EXPECT_TRUE(full->mIsTransparent(0, 0));

    // Alpha decides first; then a faded-out image is wholly transparent.
    auto masked = makeImage(2, 1, 24, 0x40);
    unsigned char mask[4] = {0, 9, 0, 0};
    // A zero mask value makes a pixel transparent, and a nonzero one keeps it visible. Once the
    // mask is gone, an overlay of 1 makes the whole image transparent, but 2 does not.
    masked->mSetAlphaMask(mask, 4);
    EXPECT_TRUE(masked->mIsTransparent(0, 0));
    EXPECT_FALSE(masked->mIsTransparent(1, 0));
    masked->mSetAlphaMask(nullptr, 0);
    masked->mSetOverlayPercent(1);
    EXPECT_TRUE(masked->mIsTransparent(1, 0));
    masked->mSetOverlayPercent(2);
    EXPECT_FALSE(masked->mIsTransparent(1, 0));

    // With the alpha flag, a top byte of 0 marks the pixel transparent even though no key matches
    // it.
    full->m32BitImageContainsAlphaMask(true);
    setPixel(*full, 1, 0, 0x00FFFFFF);
    EXPECT_TRUE(full->mIsTransparent(1, 0));
}

// Each palette has 2^bits entries of blue, green, red and a zero byte. The step appears to be 255
// / (2^bits − 1) truncated, then multiplied by the index: 3 bits gives a step of 36, so the last
// level is 252 and not 255. Sizes above 8 bits and 0 are refused.
TEST(tImageModel, GreyPalettes)
{
    struct
    {
        long bits;
        std::vector<int> levels;
    } const cases[] = {
        {1, {0, 255}},
        {2, {0, 85, 170, 255}},
        {3, {0, 36, 72, 108, 144, 180, 216, 252}},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<unsigned char[]> palette(tImage::mCreateGrayScalePalette(c.bits));
        ASSERT_TRUE(palette);
        for (size_t i = 0; i < c.levels.size(); ++i)
        {
            EXPECT_EQ(palette[4 * i], c.levels[i]);
            EXPECT_EQ(palette[4 * i + 1], c.levels[i]);
            EXPECT_EQ(palette[4 * i + 2], c.levels[i]);
            EXPECT_EQ(palette[4 * i + 3], 0);
        }
    }
    std::unique_ptr<unsigned char[]> eight(tImage::mCreateGrayScalePalette(8));
    EXPECT_EQ(eight[4 * 200], 200);
    EXPECT_EQ(tImage::mCreateGrayScalePalette(9), nullptr);
    EXPECT_EQ(tImage::mCreateGrayScalePalette(0), nullptr);
}

TEST(tImageModel, UsesPaletteAndConvertToBitDepth)
{
    auto image = makeImage(2, 2, 8);
    // A palette counts as in use only while its colour count is nonzero.
    EXPECT_FALSE(image->mUsesPalette());
    unsigned char palette[8] = {};
    image->mSetColorData(palette, 2);
    EXPECT_TRUE(image->mUsesPalette());
    image->mSetColorData(palette, 0);
    EXPECT_FALSE(image->mUsesPalette());
    unsigned char* before = image->mGetFullImage();
    // Converting to the current depth fails and keeps the buffer; converting to 24 changes the
    // depth.
    EXPECT_FALSE(image->mConvertImageToBitDepth(8));
    EXPECT_EQ(image->mGetFullImage(), before);
    EXPECT_TRUE(image->mConvertImageToBitDepth(24));
    EXPECT_EQ(image->mGetBitDepth(), 24u);
    tImage empty;
    // A null stream neither loads nor appends anything.
    EXPECT_FALSE(empty.mLoadImageFromOpenFile(nullptr));
    EXPECT_EQ(empty.mAppendImageToOpenFile(nullptr), 0u);
}

// A plain image reads and writes no format: by path it loads and writes
// nothing, whether or not the file is there.
TEST(tImageModel, PlainImagesLoadAndWriteNothingByPath)
{
    // The process id keeps concurrent runs of the test out of each other's folders.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("image-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "picture.bin").string();
    auto image = makeImage(3, 3, 24);
    // The write reports failure, yet the file it opened is left behind.
    EXPECT_FALSE(image->mWriteImage(tString(path.c_str())));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(image->mLoadImage(tString(path.c_str())));
    EXPECT_FALSE(image->mLoadImage(tString((folder / "missing.bin").string().c_str())));
    // A path inside a folder that does not exist also fails.
    EXPECT_FALSE(image->mWriteImage(tString((folder / "missing" / "x.bin").string().c_str())));
    std::filesystem::remove_all(folder);
}

// An image whose "format" is the raw bytes of the stream.
class tBytesImage : public tImage
{
public:
    // Reads in 64-byte chunks until mRead returns 0. An empty stream counts as a failed load.
    bool mLoadImageFromOpenFile(tIOInterface* stream) override
    {
        char buffer[64];
        fBytes.clear();
        for (unsigned long long n; (n = stream->mRead(buffer, sizeof buffer)) > 0;)
            fBytes.append(buffer, n);
        return !fBytes.empty();
    }
    // The bytes of the last load.
    std::string fBytes;
};

// A short name is found through the file index, as every resource is.
TEST(tImageModel, LoadingByPathGoesThroughTheResourceLookup)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("image-lookup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Art");
    const std::string path = (folder / "Art" / "cover.bin").string();
    {
        std::ofstream(path, std::ios::binary) << "pixels";
    }
    // gFindFile must be unset on entry. The test installs its own index, then deletes it and sets
    // the pointer back to null, so later tests start from the same state.
    ASSERT_EQ(gFindFile, nullptr);
    gFindFile = new tFindFile;
    ASSERT_EQ(gFindFile->mAddFilePathsOnly(tString(folder.string().c_str()), -1, true),
              kFindFileFound);
    tBytesImage image;
    // The relative name is resolved through the index built from the folder.
    EXPECT_TRUE(image.mLoadImage(tString("Art/cover.bin")));
    EXPECT_EQ(image.fBytes, "pixels");
    EXPECT_TRUE(image.mLoadImage(tString(path.c_str()))); // a full path still opens
    // A name missing from the index and from the disk fails to load.
    EXPECT_FALSE(image.mLoadImage(tString("Art/missing.bin")));
    delete gFindFile;
    gFindFile = nullptr;
    std::filesystem::remove_all(folder);
}

} // namespace
