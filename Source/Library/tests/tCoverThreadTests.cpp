// Covers made by the catalogue's thread from archives the tests write: the
// first image by sorted name at the set size and name, RAR archives, another
// extension, archives that give none (no image, a broken image, sizes stated
// far beyond what they hold), archives of one name in two folders, and the
// catalogue taken down while a large picture is being made into a cover.

#include "tLibraryTestSupport.h"

#include "Files/tIOUtils.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/tFreeImageLibImage.h"
#include "SystemInterface/Settings/tPreferences.h"

#include <filesystem>

namespace
{

// A picture of one colour in the codec's format (blue, green, red bytes).
template <class tCodec>
CodecTest::tBytes Solid(uint32_t width, uint32_t height, unsigned red, unsigned green,
                        unsigned blue)
{
    tCodec picture;
    CodecTest::fill(picture, width, height, 24, 1, true);
    unsigned char* pixels = picture.mGetFullImage();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            // Rows are stepped by the codec's row width rather than 3 * width, so any bytes at a
            // row's end beyond its pixels are left alone.
            unsigned char* p = pixels + y * picture.mGetRowWidthInBytes() + 3 * x;
            p[0] = static_cast<unsigned char>(blue);
            p[1] = static_cast<unsigned char>(green);
            p[2] = static_cast<unsigned char>(red);
        }
    // The encoded bytes go straight into an archive as a member's contents.
    return CodecTest::encode(picture);
}

struct tCover
{
    unsigned long fWidth = 0;
    unsigned long fHeight = 0;
    uint32_t fCentre = 0; // 0xAARRGGBB
};

// Opens and decodes a cover. Width, height and centre stay zero when the file is missing or does
// not decode. The centre is at index (height / 2) * width + width / 2; for 248 × 385 that is 192 *
// 248 + 124 = 47740.
tCover ReadCover(const std::string& path)
{
    tCover cover;
    tIOInterface* stream = tIOUtils::mOpenFileForRead(T(path));
    tFreeImageLibImage image;
    if (stream != nullptr && image.mLoadImageFromOpenFile(stream))
    {
        cover.fWidth = image.mGetWidth();
        cover.fHeight = image.mGetHeight();
        const std::vector<uint32_t> colors = CodecTest::colorsOf(image);
        cover.fCentre = colors[(cover.fHeight / 2) * cover.fWidth + cover.fWidth / 2];
    }
    // The stream is released on both paths, whether or not the image loaded.
    tIOUtils::mDeleteIOInterface(stream);
    return cover;
}

// Each channel may differ by up to 23, because the colours pass through JPEG and resizing. For
// example, a red of 0xE6 (230) against 230 passes, and a green of 0x10 (16) against 0 passes.
bool Near(uint32_t color, unsigned red, unsigned green, unsigned blue)
{
    const auto channel = [&](int shift) { return int((color >> shift) & 0xFF); };
    return std::abs(channel(16) - int(red)) < 24 && std::abs(channel(8) - int(green)) < 24 &&
           std::abs(channel(0) - int(blue)) < 24;
}

class tCoverTest : public tLibraryTest
{
protected:
    // The expected path comes from the library's own naming function, so the tests follow whatever
    // names it gives; the default extension is ".jpg".
    std::string mCoverOf(const std::string& archive, const char* extension = ".jpg")
    {
        return mCovers() + "/" + U(tComicBookLibrary::mCoverFileName(T(archive), T(extension)));
    }
    // The paths come back unchanged so a call can import and keep the list in one step.
    std::vector<std::string> mImport(const std::vector<std::string>& paths)
    {
        std::vector<tString> list;
        for (const std::string& path : paths)
            list.push_back(T(path));
        fLibrary->mImportFoldersAndFiles(list);
        return paths;
    }
};

} // namespace

TEST_F(tCoverTest, TheFirstImageBySortedNameBecomesTheCoverAtTheSetSize)
{
    mMakeLibrary();
    const std::string zip =
        mComic("zip/Comic.cbz", {{"10.jpg", Solid<tJPEGImage>(60, 90, 0, 0, 230)},
                                 {"01.txt", CodecTest::tBytes{'t', 'e', 'x', 't'}},
                                 {"02.jpg", Solid<tJPEGImage>(60, 90, 230, 0, 0)},
                                 {"Pages/00.png", Solid<tPNGImage>(30, 40, 0, 230, 0)}});
    const std::string rar =
        mComic("rar/Comic.CBR", {{"b.png", Solid<tPNGImage>(20, 30, 0, 0, 230)},
                                 {"a.png", Solid<tPNGImage>(20, 30, 230, 230, 0)}});
    mImport({zip, rar});
    // mWaitForCovers lists the archives that got covers, in the order the thread finished them.
    EXPECT_EQ(mWaitForCovers(2), (std::vector<std::string>{zip, rar}));

    // "02.jpg" sorts before "Pages/00.png" and "10.jpg".
    const tCover first = ReadCover(mCoverOf(zip));
    // The set size applies whatever the page's size: the 60 × 90 and 20 × 30 pages both come out
    // 248 wide.
    EXPECT_EQ(first.fWidth, 248u);
    EXPECT_EQ(first.fHeight, 385u);
    EXPECT_TRUE(Near(first.fCentre, 230, 0, 0)) << std::hex << first.fCentre;
    const tCover second = ReadCover(mCoverOf(rar));
    EXPECT_EQ(second.fWidth, 248u);
    EXPECT_TRUE(Near(second.fCentre, 230, 230, 0)) << std::hex << second.fCentre;
    // The record names the same file; nothing half written is left.
    std::vector<tTitleData*> files;
    fLibrary->mCopySupportedFiles(files);
    // substr(16) drops the 16-character "Supported Files/" prefix the record stores, which leaves
    // the cover's file name.
    EXPECT_EQ(mCovers() + "/" + U(files[0]->mGetData(tTitleData::Cover_Name)).substr(16),
              mCoverOf(zip));
    // Counting regular files shows no temporary or partial file sits beside the two covers.
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(mCovers()))
        entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 2u);
}

TEST_F(tCoverTest, TheSettingsGiveTheCoversSizeAndFormat)
{
    tPreferences settings(static_cast<const char*>(nullptr));
    settings.mSetPrefsString(T("GeneratedCoverExtension"), T(".png"));
    settings.mSetPrefsInt32s(T("GeneratedCoverWidth"), 100);
    settings.mSetPrefsInt32s(T("GeneratedCoverHeight"), 150);
    // gSettings points at the local settings only while the library is made. The sizes must
    // therefore be taken then, since the import happens after the restore. Restoring also keeps
    // the global from pointing at a local that goes out of scope.
    tPreferences* saved = gSettings;
    gSettings = &settings;
    mMakeLibrary();
    gSettings = saved;
    const std::string comic = mComic("Comic.cbz");
    mImport({comic});
    ASSERT_EQ(mWaitForCovers(1).size(), 1u);
    const std::string cover = mCoverOf(comic, ".png");
    EXPECT_EQ(cover.substr(cover.size() - 4), ".png");
    const tCover read = ReadCover(cover);
    EXPECT_EQ(read.fWidth, 100u);
    EXPECT_EQ(read.fHeight, 150u);
    const std::vector<unsigned char> bytes = tTestTempFolder::mReadPath(cover);
    ASSERT_GT(bytes.size(), 4u);
    // A PNG file starts with 0x89 followed by "PNG", so byte 1 is 'P'.
    EXPECT_EQ(bytes[1], 'P');
    std::vector<tTitleData*> files;
    fLibrary->mCopySupportedFiles(files);
    EXPECT_EQ(U(files[0]->mGetData(tTitleData::Cover_Name)),
              "Supported Files/" + cover.substr(mCovers().size() + 1));
}

TEST_F(tCoverTest, ArchivesWithoutAReadableImageGetNoneAndABrokenImageIsPassedOver)
{
    mMakeLibrary();
    // Both members hold a few bytes but state sizes of 4 GiB and 64 MiB plus one byte; neither
    // archive may yield a cover.
    tZipMember huge = ZipMember("01.jpg", std::string("\xFF\xD8\xFF tiny"), 0);
    huge.fStatedSize = 4ull << 30;
    tZipMember large = ZipMember("01.jpg", std::string("\xFF\xD8\xFF tiny"), 0);
    large.fStatedSize = (64ull << 20) + 1;
    const std::string stated4GiB = fFolder.mPathOf("disk/stated4GiB.cbz");
    const std::string stated65MiB = fFolder.mPathOf("disk/stated65MiB.cbz");
    std::filesystem::create_directories(fFolder.mPathOf("disk"));
    ASSERT_TRUE(WriteZip(stated4GiB, {huge}));
    ASSERT_TRUE(WriteZip(stated65MiB, {large}));
    const std::string textOnly = mComic("text.cbz", {{"a.txt", {'a'}}, {"b.xml", {'<'}}});
    // Six bytes that open like a JPEG and then stop. passedOver pairs them with a readable PNG,
    // which must become its cover instead.
    const std::string broken = mComic("broken.cbz", {{"01.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 1, 2}}});
    const std::string passedOver =
        mComic("passedOver.cbz", {{"01.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 1, 2}},
                                  {"02.png", Solid<tPNGImage>(10, 10, 0, 230, 0)}});
    const std::string empty = mComic("empty.cbz", {});
    const std::string notAnArchive = fFolder.mPathOf("disk/notAnArchive.zip");
    // The file starts like a zip but holds nothing more.
    fFolder.mWriteFile("disk/notAnArchive.zip", "PK but no more");
    const std::string last = mComic("last.cbz");
    // The good archives sit among the failing ones, so the failures must not stop the thread.
    mImport({stated4GiB, stated65MiB, textOnly, broken, passedOver, empty, notAnArchive, last});
    // One thread in order: when the last is done, so are the others.
    EXPECT_EQ(mWaitForCovers(2), (std::vector<std::string>{passedOver, last}));
    // Every archive without a usable image must leave no cover file at all.
    for (const std::string& none : {stated4GiB, stated65MiB, textOnly, broken, empty, notAnArchive})
        EXPECT_FALSE(std::filesystem::exists(mCoverOf(none))) << none;
    EXPECT_TRUE(Near(ReadCover(mCoverOf(passedOver)).fCentre, 0, 230, 0));
}

// Both archives are named Comic.cbz, so cover names built from the file name alone would collide;
// the colours show each cover came from its own archive.
TEST_F(tCoverTest, ArchivesOfOneNameInTwoFoldersGetACoverEach)
{
    mMakeLibrary();
    const std::string first =
        mComic("one/Comic.cbz", {{"p.png", Solid<tPNGImage>(8, 8, 230, 0, 0)}});
    const std::string second =
        mComic("two/Comic.cbz", {{"p.png", Solid<tPNGImage>(8, 8, 0, 0, 230)}});
    mImport({first, second});
    EXPECT_EQ(mWaitForCovers(2).size(), 2u);
    EXPECT_NE(mCoverOf(first), mCoverOf(second));
    EXPECT_TRUE(Near(ReadCover(mCoverOf(first)).fCentre, 230, 0, 0));
    EXPECT_TRUE(Near(ReadCover(mCoverOf(second)).fCentre, 0, 0, 230));
}

TEST_F(tCoverTest, TakingTheCatalogueDownWaitsForTheCoverInHand)
{
    mMakeLibrary();
    // A 1000 × 1500 page keeps the thread busy decoding long enough for the catalogue to be taken
    // down mid-cover.
    const std::string large = mComic("large.cbz", {{"page.png", ComicTest::PngPage(1000, 1500)}});
    const std::string queued = mComic("queued.cbz");
    mImport({large, queued});
    // Taken by the thread, most likely while it decodes.
    while (fLibrary->mGetCoverQueueLength() > 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Destroying the library must wait for the cover in hand before returning.
    fLibrary.reset();
    EXPECT_TRUE(std::filesystem::exists(mCoverOf(large)));
    // The thread stops after the archive in hand; the rest waits for the next run.
    EXPECT_FALSE(std::filesystem::exists(mCoverOf(queued)));
}
