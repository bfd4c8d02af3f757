/*
 * Checks the OpenGL texture cache through a recording graphics interface that logs every texture
 * upload, delete and refusal. The fixture writes image files into a temporary folder with the
 * FreeImage library and loads them as bitmaps. Handles that load one path share a single cached
 * item and texture until the last handle goes. TearDown requires the global cache list to be
 * empty, so every case must release all of its handles. The log is drained with mTakeLog between
 * checks, so each expectation sees only the events since the previous drain.
 */
#include "Files/tIOUtils.h"
#include "Files/tests/tQarWriter.h"
#include "Graphics/OpenGL/FreeImageLoaders.h"
#include "Graphics/OpenGL/tOpenGLBitmapData.h"
#include "Graphics/OpenGL/tTextureCacheItem.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Image/tImage.h"
#include "support/tRecordingGraphicsInterface.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

using tLog = std::vector<std::string>;

// An image file made by the image library: 8 bits (a palette, optionally with
// a transparent entry), 24, 32, or 48 (16-bit channels).
bool WriteImageFile(const std::string& path, unsigned width, unsigned height, unsigned bits,
                    FREE_IMAGE_FORMAT format = FIF_PNG, bool transparent = false)
{
    // FreeImage_Allocate covers the palette and 24/32-bit depths, but 16-bit channels need the
    // typed FIT_RGB16 allocation.
    FIBITMAP* bitmap = bits == 48 ? FreeImage_AllocateT(FIT_RGB16, int(width), int(height))
                                  : FreeImage_Allocate(int(width), int(height), int(bits));
    if (bitmap == nullptr)
        return false;
    if (bits == 8 && transparent)
    {
        // Palette entry 0 is made fully transparent and every other entry stays opaque, so the
        // file carries a transparency table.
        BYTE table[256];
        for (BYTE& entry : table)
            entry = 255;
        table[0] = 0;
        FreeImage_SetTransparencyTable(bitmap, table, 256);
    }
    // FreeImage_Save returns nonzero on success; the bitmap is unloaded whether or not the save
    // worked.
    const bool saved = FreeImage_Save(format, bitmap, path.c_str(), 0) != 0;
    FreeImage_Unload(bitmap);
    return saved;
}

class TextureCache : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fFolder.mIsValid()); }
    // Every handle created in a case must be gone by now, or an item is left in the list.
    void TearDown() override { EXPECT_TRUE(tTextureCacheItem::fTextureCacheItems.empty()); }

    // Path only builds a name in the temporary folder, while File writes the image first and fails
    // the case if the write fails.
    tString Path(const char* name) { return tString(fFolder.mPathOf(name).c_str()); }
    tString File(const char* name, unsigned width, unsigned height, unsigned bits,
                 bool transparent = false)
    {
        EXPECT_TRUE(
            WriteImageFile(fFolder.mPathOf(name), width, height, bits, FIF_PNG, transparent));
        return Path(name);
    }
    std::unique_ptr<tUIBitmapData> Load(const tString& path)
    {
        // The raw handle is wrapped so that reset releases it and the cache sees its user leave.
        return std::unique_ptr<tUIBitmapData>(fGraphics.mLoadBitmap(path, false));
    }

    tTestTempFolder fFolder;
    tRecordingGraphicsInterface fGraphics;
};

TEST_F(TextureCache, HandlesOfOneFileShareOneTextureUntilTheLastGoes)
{
    const tString path = File("button.png", 100, 60, 24);
    auto first = Load(path);
    auto second = Load(path);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* a = static_cast<tOpenGLBitmapData*>(first.get());
    auto* b = static_cast<tOpenGLBitmapData*>(second.get());
    // The second load reuses the cached texture rather than uploading again.
    EXPECT_EQ(a->mGetTextureID(), b->mGetTextureID());
    EXPECT_EQ(a->mGetWidth(), 100u);
    EXPECT_EQ(a->mGetHeight(), 60u);
    // The 100x60 image is padded to the next powers of two, 128x64.
    EXPECT_EQ(a->mGetTextureWidth(), 128u);
    EXPECT_EQ(a->mGetTextureHeight(), 64u);
    // The library's rows come bottom first, in its own byte order.
    EXPECT_FALSE(a->fTopDown);
    EXPECT_EQ(a->mIsRGBOrder(), kFreeImageDeliversRGB);
    // Two loads produce only one upload.
    EXPECT_EQ(fGraphics.mTakeLog(), tLog{std::string("upload 1 100x60 in 128x64 ") +
                                         (kFreeImageDeliversRGB ? "RGB" : "BGR")});
    tTextureCacheItem* item = tTextureCacheItem::mFindTextureCacheItem(path);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->mIsUser(a));
    EXPECT_TRUE(item->mIsUser(b));

    // Releasing a handle while another still uses the item logs nothing; only the last release
    // deletes texture 1 and removes the item from the list.
    first.reset();
    EXPECT_TRUE(fGraphics.mTakeLog().empty());
    EXPECT_FALSE(item->mIsUser(a));
    second.reset();
    EXPECT_EQ(fGraphics.mTakeLog(), tLog{"delete 1"});
    EXPECT_EQ(tTextureCacheItem::mFindTextureCacheItem(path), nullptr);
}

TEST_F(TextureCache, NamesDifferingInCaseAreTwoItemsAndPowersOfTwoStay)
{
    // The names differ only in case, which gives two files and two cache items; 64 is already a
    // power of two, so no padding is added.
    const tString lower = File("page.png", 64, 64, 32);
    const tString upper = File("Page.png", 64, 64, 32);
    auto a = Load(lower);
    auto b = Load(upper);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // 32-bit files upload with an alpha channel in the library's byte order.
    const char* format = kFreeImageDeliversRGB ? "RGBA" : "BGRA";
    EXPECT_EQ(fGraphics.mTakeLog(), (tLog{std::string("upload 1 64x64 in 64x64 ") + format,
                                          std::string("upload 2 64x64 in 64x64 ") + format}));
    EXPECT_EQ(tTextureCacheItem::fTextureCacheItems.size(), 2u);
}

TEST_F(TextureCache, SmallDepthsAreWidenedAndOthersRefused)
{
    const tString grey = File("grey.png", 3, 2, 8);
    const tString keyed = File("keyed.png", 3, 2, 8, true);
    const tString deep = File("deep.png", 3, 2, 48);
    // The bytes start like a PNG signature but stop short, so the image library cannot decode
    // them.
    std::vector<unsigned char> junk = {0x89, 'P', 'N', 'G', 0, 1, 2};
    fFolder.mWriteFile("junk.png", junk);
    {
        auto g = Load(grey);
        auto k = Load(keyed);
        ASSERT_NE(g, nullptr);
        ASSERT_NE(k, nullptr);
        const tLog log = fGraphics.mTakeLog();
        ASSERT_EQ(log.size(), 2u);
        // The 8-bit grey palette is widened to three channels, and the palette with a transparent
        // entry gets four.
        EXPECT_EQ(log[0].substr(log[0].size() - 4), kFreeImageDeliversRGB ? " RGB" : " BGR");
        EXPECT_EQ(log[1].substr(log[1].size() - 4), kFreeImageDeliversRGB ? "RGBA" : "BGRA");
    }
    // Drains the deletes logged when the scoped handles went away.
    fGraphics.mTakeLog();
    // A 48-bit file, a corrupt file, a missing file and an empty path are all refused: Load
    // returns null, a handle built directly has height 0 and texture 0, and nothing is uploaded.
    for (const tString& refused : {deep, Path("junk.png"), Path("missing.png"), tString()})
    {
        EXPECT_EQ(Load(refused), nullptr);
        auto handle = std::make_unique<tOpenGLBitmapData>(refused, kEmptyStretchyDesc);
        EXPECT_EQ(handle->mGetHeight(), 0u);
        EXPECT_EQ(handle->mGetTextureID(), 0u);
    }
    EXPECT_TRUE(fGraphics.mTakeLog().empty());
}

TEST_F(TextureCache, FilesAreFoundByNameInTheResourceArchives)
{
    const tString loose = File("loose.png", 4, 2, 24);
    std::FILE* file = std::fopen(fFolder.mPathOf("loose.png").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::vector<unsigned char> png(4096);
    // Reads up to 4096 bytes, then shrinks the vector to the count actually read.
    png.resize(std::fread(png.data(), 1, png.size(), file));
    std::fclose(file);
    tQarWriter archive;
    archive.mAdd("Skins/Default/button.png", png);
    fFolder.mWriteFile("A0.qar", archive.mBytes());
    ASSERT_TRUE(tIOUtils::mAddZipToSearch(Path("A0.qar")));

    auto texture = Load(tString("Skins/Default/button.png"));
    // The archive is cleared before the assertion, so an early return cannot leave it in the
    // search list for later cases.
    tIOUtils::mClearAllZipsToSearch();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->mGetWidth(), 4u);
    EXPECT_EQ(texture->mGetHeight(), 2u);
}

TEST_F(TextureCache, FreeingVideoMemoryRefetchesOnTheNextUse)
{
    const tString path = File("icon.png", 20, 10, 24);
    auto first = Load(path);
    auto* a = static_cast<tOpenGLBitmapData*>(first.get());
    fGraphics.mTakeLog();

    a->mFreeFromVRAM();
    // Freeing twice logs a single delete.
    a->mFreeFromVRAM();
    EXPECT_TRUE(a->mIsReleased());
    EXPECT_EQ(a->mGetHeldTextureName(), 0u);
    EXPECT_EQ(fGraphics.mTakeLog(), tLog{"delete 1"});
    // Decoded again, same size.
    EXPECT_EQ(a->mGetTextureID(), 2u);
    EXPECT_FALSE(a->mIsReleased());
    EXPECT_EQ(a->mGetWidth(), 20u);
    EXPECT_EQ(a->mGetHeight(), 10u);
    EXPECT_EQ(fGraphics.mTakeLog().size(), 1u);

    // Another handle keeps the texture: no upload, the same name again.
    auto second = Load(path);
    // While a second handle holds the texture, freeing logs no delete, and the ID stays 2 without
    // a new upload.
    a->mFreeFromVRAM();
    EXPECT_EQ(a->mGetTextureID(), 2u);
    EXPECT_TRUE(fGraphics.mTakeLog().empty());

    // Gone from disk while released: nothing to draw.
    second.reset();
    a->mFreeFromVRAM();
    // Once the file is removed, the refetch fails: the ID and height become 0, and the handle is
    // no longer marked released.
    std::remove(fFolder.mPathOf("icon.png").c_str());
    EXPECT_EQ(a->mGetTextureID(), 0u);
    EXPECT_EQ(a->mGetHeight(), 0u);
    EXPECT_FALSE(a->mIsReleased());
}

TEST_F(TextureCache, TexturesFromPixelsBelongToTheirHandle)
{
    tImage image(5, 3, 24);
    // The zero-filled pixel buffer is owned by the image and deleted along with it.
    image.mSetFullImage(new unsigned char[image.mGetRowWidthInBytes() * 3]());
    image.mSetDeleteFullImageDataOnExit(true);
    std::unique_ptr<tUIBitmapData> texture(fGraphics.mCreateTexture(&image, false));
    ASSERT_NE(texture, nullptr);
    // Freeing a texture built from pixels deletes nothing; the texture stays 1 until the handle
    // itself is destroyed.
    texture->mFreeFromVRAM();
    EXPECT_EQ(static_cast<tOpenGLBitmapData*>(texture.get())->mGetTextureID(), 1u);
    texture.reset();
    // 5x3 is padded to 8x4, and a non-library image uploads in BGR order.
    EXPECT_EQ(fGraphics.mTakeLog(), (tLog{"upload 1 5x3 in 8x4 BGR", "delete 1"}));

    // A refused upload leaves a handle of size 0 that deletes nothing.
    fGraphics.fTextures.fRefuseUploads = true;
    // A refused upload still returns a handle, but it has size 0 and its release logs no delete.
    texture.reset(fGraphics.mCreateTexture(&image, false));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->mGetWidth(), 0u);
    EXPECT_EQ(texture->mGetTextureWidth(), 0u);
    texture.reset();
    EXPECT_EQ(fGraphics.mTakeLog(), tLog{"refuse 5x3"});
}

TEST_F(TextureCache, CreatingATextureConvertsTheImageInPlace)
{
    struct tCase
    {
        unsigned long fDepth;
        bool fAlpha;
        bool fImageLibrary;
        unsigned long fConvertedDepth;
        const char* fFormat;
    };
    const char* libraryRGB = kFreeImageDeliversRGB ? "RGB" : "BGR";
    const char* libraryRGBA = kFreeImageDeliversRGB ? "RGBA" : "BGRA";
    // A 32-bit image without alpha becomes 24-bit, 8- and 16-bit images are widened to 24, and the
    // library flag selects the library's byte order.
    const tCase cases[] = {
        {32, false, false, 24, "BGR"},     {32, true, false, 32, "BGRA"},
        {24, false, false, 24, "BGR"},     {8, false, false, 24, "BGR"},
        {16, false, false, 24, "BGR"},     {24, false, true, 24, libraryRGB},
        {32, true, true, 32, libraryRGBA},
    };
    for (const tCase& c : cases)
    {
        tImage image(6, 2, c.fDepth);
        image.mSetFullImage(new unsigned char[image.mGetRowWidthInBytes() * 2]());
        image.mSetDeleteFullImageDataOnExit(true);
        image.m32BitImageContainsAlphaMask(c.fAlpha);
        // Every depth except 24 is marked top-down, and the texture must keep that flag.
        image.mSetTopDown(c.fDepth != 24);
        std::unique_ptr<tUIBitmapData> texture(fGraphics.mCreateTexture(&image, c.fImageLibrary));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(image.mGetBitDepth(), c.fConvertedDepth) << c.fDepth;
        EXPECT_EQ(texture->fTopDown, c.fDepth != 24) << c.fDepth;
        texture.reset();
        const tLog log = fGraphics.mTakeLog();
        ASSERT_EQ(log.size(), 2u);
        // The texture number is copied from the log because it changes from one case to the next;
        // the rest must show 6 wide padded to 8, with a height of 2 already a power of two.
        EXPECT_EQ(log[0], std::string("upload ") + log[0].substr(7, log[0].find(' ', 7) - 7) +
                              " 6x2 in 8x2 " + c.fFormat)
            << c.fDepth;
    }
    // A null image gives no texture and no handle.
    EXPECT_EQ(fGraphics.mCreateTexture(nullptr, false), nullptr);
}

} // namespace
