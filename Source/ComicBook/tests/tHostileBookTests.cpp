// Books made to cost the reader as much as they can: pictures that state far
// more pixels than they hold, chapter thumbnails of the same kind, an index
// that names one chapter tens of thousands of times, a file whose name is
// not UTF-8. Each is made here, small where the fault shows small, and each
// ends in a clean failure or a correct read.

#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "tComicBookTestSupport.h"
#include "tLoadingTestSupport.h"

#include "IOInterface/qNativePath.h"
#include "IOInterface/tIOBuffer.h"
#include "Source/ComicBook/tBookLoadManager.h"
#include "Source/ComicBook/tFolderComicBook.h"
#include "Source/ComicBook/tKVDFileComicChapter.h"

#include <zlib.h>

#include <filesystem>
#include <memory>

namespace
{

using namespace ComicTest;
using StoreBook::tBookData;

void PutBE(tBytes& bytes, size_t at, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + size_t(i)] = static_cast<unsigned char>(value >> (8 * (count - 1 - i)));
}

// A small JPEG whose frame header states width × height: the scan ends long
// before, and libjpeg would fill the rest.
tBytes StatingJpeg(uint32_t width, uint32_t height)
{
    tBytes file = JpegPage(16, 16);
    for (size_t i = 0; i + 8 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xC0)
        {
            PutBE(file, i + 5, height, 2);
            PutBE(file, i + 7, width, 2);
            return file;
        }
    return {};
}

// A small PNG whose header chunk states width × height, with its check value.
tBytes StatingPng(uint32_t width, uint32_t height)
{
    tBytes file = PngPage(16, 16);
    PutBE(file, 16, width, 4);
    PutBE(file, 20, height, 4);
    PutBE(file, 29, uint32_t(crc32(0, file.data() + 12, 17)), 4);
    return file;
}

struct tStatingPicture
{
    const char* fName;
    tBytes fFile;
};

// Pictures over the book's limit of 8192 x 8192, and bytes that are no
// picture, which the others must end like.
std::vector<tStatingPicture> PicturesThatComeToNothing()
{
    return {
        {"not a picture", StoreBook::Bytes("no picture here, only text")},
        {"JPEG stating 16384 x 16384", StatingJpeg(16384, 16384)},
        {"PNG stating 16384 x 16384", StatingPng(16384, 16384)},
        {"JPEG stating 8193 x 8192", StatingJpeg(8193, 8192)},
        {"PNG stating 65535 x 1100", StatingPng(65535, 1100)},
    };
}

using tHostileBookTest = tBookFolderTest;

TEST_F(tHostileBookTest, PagesStatingTooManyPixelsEndAsPagesThatDoNotDecode)
{
    for (const tStatingPicture& picture : PicturesThatComeToNothing())
    {
        SCOPED_TRACE(picture.fName);
        ASSERT_FALSE(picture.fFile.empty());
        EXPECT_LT(picture.fFile.size(), 2048u);
        tIOBuffer stream(const_cast<unsigned char*>(picture.fFile.data()), picture.fFile.size());
        ASSERT_TRUE(stream.mOpenForRead());
        EXPECT_EQ(std::unique_ptr<tImage>(tComicBook::mLoadImage(&stream, kImageSupported)),
                  nullptr);

        const std::string path = mPath("Stating.cbz");
        ASSERT_TRUE(WriteComic(path, {{"p1.png", PngPage(8, 12)},
                                      {"p2.jpg", picture.fFile},
                                      {"p3.png", PngPage(8, 12, 3)}}));
        std::unique_ptr<tComicBook> book(OpenBook(path));
        ASSERT_NE(book, nullptr);
        LoadAllPages(*book);
        tComicBookChapter& chapter = *book->mGetCurrentChapter();
        // Read, but neither thumbnail, picture nor size: the page's place
        // stays, for the reader to draw as a page that could not be read.
        ASSERT_NE(chapter.mGetPage(1), nullptr);
        EXPECT_EQ(chapter.mGetPage(1)->mGetImageSize(), picture.fFile.size());
        EXPECT_EQ(chapter.mGetPageThumbnail(1), nullptr);
        EXPECT_FALSE(chapter.mGetPageImage(1));
        rect2D<long> rect;
        EXPECT_FALSE(chapter.mGetPanelRect(1, 0, rect));
        EXPECT_NE(chapter.mGetPageThumbnail(2), nullptr);
        EXPECT_TRUE(chapter.mGetPageImage(2));
        book->mDoneReading();
    }
}

// The store's chapter thumbnails, from the book index and from a chapter's
// own index: those stating too much give none; a large one comes reduced to
// the height a page's thumbnail has.
TEST_F(tHostileBookTest, ChapterThumbnailsStatingTooManyPixelsGiveNone)
{
    tBookData book;
    book.fTexts = {{"LXI", "H-1"}};
    for (const char* file : {"c1.kvd", "c2.kvd", "c3.kvd"})
        book.fChapters.push_back(StoreBook::PlainChapter(file, 1));
    book.fChapters[0].fThumbnail = StatingJpeg(16384, 16384);
    book.fChapters[2].fThumbnail = PngPage(90, 600, 4);
    book.fChapterThumbnails = {{0, StatingPng(16384, 16384)},
                               {1, PngPage(600, 900, 5)},
                               {2, StatingJpeg(16384, 16384)}};
    const std::string index = StoreBook::WriteStoreBook(mPath("Hostile"), book);
    ASSERT_FALSE(index.empty());

    tBookLoadManager manager(nullptr, nullptr, nullptr);
    eChapterLoadStatus status = kNothingOpenedYet;
    std::unique_ptr<tComicBook> opened(manager.mOpenBookForReading(T(index), status));
    ASSERT_NE(opened, nullptr);
    manager.mStartChapterLoad();
    WaitUntil([&] { return !manager.mIsIconThreadRunning() && !manager.mIsLoadThreadRunning(); });
    // Chapter 0: the book index's and its own picture refused, so the
    // thumbnail of its first page, loaded meanwhile.
    const tImage* first = opened->mGetChapterThumbnail(0);
    EXPECT_EQ(first, opened->mGetChapter(0)->mGetPageThumbnail(0));
    const tImage* second = opened->mGetChapterThumbnail(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->mGetHeight(), 256u);
    EXPECT_EQ(second->mGetWidth(), 170u);
    // Chapter 2: the book index's refused; its own, 600 high, reduced.
    opened->mGetChapter(2)->mOpenForReading(nullptr);
    const tImage* third = opened->mGetChapterThumbnail(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->mGetHeight(), 256u);
    EXPECT_EQ(third->mGetWidth(), 38u);
}

// An index naming a chapter archive again names the chapter already made:
// the book has it once, and its user data are written and read in no time.
TEST_F(tHostileBookTest, AChapterNamedAgainIsOneChapter)
{
    const struct
    {
        const char* fName;
        std::vector<std::string> fFiles;
        std::vector<unsigned long> fIndexes;
    } cases[] = {
        {"twice, once spelled otherwise", {"c1.kvd", "./c1.kvd", "c2.kvd", "c1.kvd"}, {0, 2}},
        {"65,536 times", std::vector<std::string>(65536, "c1.kvd"), {0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fName);
        tBookData data;
        data.fTexts = {{"LXI", "Again"}};
        data.fChapters = {StoreBook::PlainChapter("c1.kvd", 2), StoreBook::PlainChapter("c2.kvd", 2)};
        data.fChapterFiles = c.fFiles;
        const std::string index = StoreBook::WriteStoreBook(mPath("Again"), data);
        ASSERT_FALSE(index.empty());
        {
            std::unique_ptr<tComicBook> book(OpenBook(index));
            ASSERT_NE(book, nullptr);
            std::vector<unsigned long> indexes;
            for (unsigned long i = 0; i < book->mGetChapterCount(); ++i)
                indexes.push_back(book->mGetChapter(i)->mGetChapterIndex());
            EXPECT_EQ(indexes, c.fIndexes);
            LoadAllPages(*book);
            book->mSetBookmark(1, true);
            book->mSetBookmarkText(1, T("kept"));
            book->mDoneReading();
        }
        std::unique_ptr<tComicBook> again(OpenBook(index));
        ASSERT_NE(again, nullptr);
        EXPECT_LT(std::filesystem::file_size(U(again->mGetUserDataPath())), 512u);
        std::vector<tBookMarkData> bookmarks;
        again->mGetBookMarkList(bookmarks);
        ASSERT_EQ(bookmarks.size(), 1u);
        EXPECT_EQ(U(bookmarks[0].fBookmarkNote), "kept");
        std::filesystem::remove(U(again->mGetUserDataPath()));
    }
}

// A comic whose file name is not UTF-8 (written under another locale) opens
// by its name's bytes and keeps its user data under it.
TEST_F(tHostileBookTest, ABookWhoseNameIsNotUTF8Opens)
{
    const std::string native = mPath("Sch\xF6n \xE9t\xE9.cbz");
    ASSERT_TRUE(WriteComic(native, PngMembers({"p1.png", "p2.png"})));
    const tString path = qPathFromNativeBytes(native.data(), long(native.size()));
    for (int round = 0; round < 2; ++round)
    {
        eChapterLoadStatus status = kNothingOpenedYet;
        std::unique_ptr<tComicBook> book(tComicBook::mOpenComicBook(path, status));
        ASSERT_NE(book, nullptr);
        tTestManager manager;
        ASSERT_EQ(book->mOpenForReading(&manager), kChapterLoadSuccess);
        ASSERT_EQ(book->mGetCurrentChapter()->mGetNumberOfPages(), 2u);
        LoadAllPages(*book);
        EXPECT_TRUE(book->mGetCurrentChapter()->mGetPageImage(1));
        if (round == 0)
            book->mSetBookmark(1, true);
        else
            EXPECT_TRUE(book->mGetCurrentChapter()->mIsBookmarked(1));
        book->mDoneReading();
    }
}

} // namespace
