/*
 * Checks what a comic book chapter gives for the pages of a CBZ or CBR archive written into the
 * test's own folder: the order of its pages, their bytes, format and side, decoded images, panels,
 * thumbnails and bookmarks. Most tests write an archive with WriteComic or the ZIP and RAR
 * writers, open it through OpenBook and take the book's current chapter. The page bytes are read
 * by mLoadPage and freed by mDoneReading, while thumbnails and bookmarks stay until the chapter is
 * opened again with mOpenForReading.
 */
#include "tComicBookTestSupport.h"

#include "Files/Archives/tests/tArchiveTestSupport.h"
#include "IOInterface/tIOBuffer.h"

#include <cstring>
#include <memory>
#include <stdexcept>

namespace
{

using namespace ComicTest;

class tComicBookChapterTest : public tBookFolderTest
{
protected:
    // The book's chapter, or a failure.
    tComicBookChapter& mChapterOf(std::unique_ptr<tComicBook>& book, const std::string& name,
                                  const tMembers& members)
    {
        EXPECT_TRUE(WriteComic(mPath(name), members));
        book.reset(OpenBook(mPath(name)));
        if (book == nullptr || book->mGetCurrentChapter() == nullptr)
            throw std::runtime_error("no chapter");
        return *book->mGetCurrentChapter();
    }
};

TEST_F(tComicBookChapterTest, PagesComeInFileNameOrder)
{
    struct Case
    {
        std::vector<std::string> members;
        std::vector<std::string> pages;
    };
    // Digits compare by their value and other characters by byte, case kept, so "B/1.png" comes
    // before "a/2.png" and "Vol10" sorts after "Vol2" but before every lowercase "vol1" member.
    const Case cases[] = {
        {{"page10.jpg", "page2.jpg", "page1.jpg"}, {"page1.jpg", "page2.jpg", "page10.jpg"}},
        {{"p003.png", "p001.png", "p010.png", "p002.png"},
         {"p001.png", "p002.png", "p003.png", "p010.png"}},
        {{"a/10.png", "a/2.png", "B/1.png"}, {"B/1.png", "a/2.png", "a/10.png"}},
        {{"Vol1/Page 12.PNG", "vol1/page 3.png", "Vol1/Page 3.PNG", "Vol10/Page 1.PNG",
          "Vol2/Page 1.PNG"},
         {"Vol1/Page 3.PNG", "Vol1/Page 12.PNG", "Vol2/Page 1.PNG", "Vol10/Page 1.PNG",
          "vol1/page 3.png"}},
        // Numbers of equal value: byte order.
        {{"p1.png", "p01.png", "p001.png"}, {"p001.png", "p01.png", "p1.png"}},
        // Not pages: names that begin with ".", and formats no reader knows.
        {{"readme.txt", "p2.png", ".DS_Store", "__MACOSX/._p1.png", "p1.png", "notes/", "scan.pdf"},
         {"p1.png", "p2.png"}},
    };
    // Each case runs once as a ZIP and once as a RAR, and every member is a 4 x 4 PNG, so only its
    // name decides whether and where it becomes a page.
    for (const char* extension : {"cbz", "cbr"})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << extension << ": " << c.members[0]);
            tMembers members;
            for (const std::string& name : c.members)
                members.push_back({name, PngPage(4, 4)});
            std::unique_ptr<tComicBook> book;
            tComicBookChapter& chapter =
                mChapterOf(book, std::string("book.") + extension, members);
            EXPECT_EQ(PageNames(chapter), c.pages);
            // Each page knows where its member stands in the archive.
            for (unsigned long i = 0; i < c.pages.size(); ++i)
                EXPECT_EQ(c.members[chapter.mGetMemberPlace(i)], c.pages[i]);
        }
}

TEST_F(tComicBookChapterTest, PagesReadTheirMembersWhole)
{
    for (const char* name : {"bytes.cbz", "bytes.cbr"})
    {
        SCOPED_TRACE(name);
        const tMembers members = PngMembers({"p1.png", "p2.png", "p3.png"});
        std::unique_ptr<tComicBook> book;
        tComicBookChapter& chapter = mChapterOf(book, name, members);
        // Pages are loaded out of order, 2 then 0 then 1, to check that each page lands at its own
        // index and not at the next free slot.
        for (unsigned long i : {2ul, 0ul, 1ul})
            ASSERT_EQ(chapter.mLoadPage(i), kChapterLoadSuccess);
        ASSERT_EQ(chapter.mGetPageListSize(), 3u);
        for (unsigned long i = 0; i < 3; ++i)
        {
            const tComicBookPage* page = chapter.mGetPage(i);
            EXPECT_EQ(
                tBytes(page->mGetImageBytes(), page->mGetImageBytes() + page->mGetImageSize()),
                members[i].second);
            EXPECT_EQ(page->mGetImageType(), kImageSupported);
            // Page 0 is expected to be a single page and the others normal, and only page 2 of the
            // three to be on side 1.
            EXPECT_EQ(page->mGetFormat(), i == 0 ? kPageFormatSingle : kPageFormatNormal);
            EXPECT_EQ(page->mGetSide(), i == 2 ? 1u : 0u);
            // The page name is its 1-based number, not the member name, so "p1.png" is named "1".
            EXPECT_EQ(U(page->mGetName()), std::to_string(i + 1));
        }
        // Index 3 is one past the last of three pages.
        EXPECT_EQ(chapter.mLoadPage(3), kArchiveUnreadable);
        // Leaving the chapter frees the bytes and keeps the thumbnails.
        chapter.mDoneReading();
        EXPECT_EQ(chapter.mGetPage(1)->mGetImageSize(), 0u);
        EXPECT_NE(chapter.mGetPageThumbnail(1), nullptr);
        // Once reading is done the chapter no longer loads page bytes until it is opened again.
        EXPECT_EQ(chapter.mLoadPage(1), kChapterFileNotFound);
    }
}

TEST_F(tComicBookChapterTest, MembersThatCannotBeReadLeaveThePageEmpty)
{
    std::vector<tZipMember> members;
    members.push_back(ZipMember("p1.png", PngPage(4, 4)));
    // States 100 MiB and holds a few bytes.
    tZipMember lying = ZipMember("p2.png", std::string(300, 'x'), 0);
    // 100 << 20 is 104857600 bytes stated, against 300 bytes actually stored.
    lying.fStatedSize = 100ull << 20;
    members.push_back(lying);
    tZipMember huge = ZipMember("p3.png", std::string(300, 'y'), 0);
    huge.fStatedSize = 0xFFFFFFFFull;
    members.push_back(huge);
    tZipMember locked = ZipMember("p4.png", PngPage(4, 4));
    locked.fPassword = "secret";
    members.push_back(locked);
    ASSERT_TRUE(WriteZip(mPath("bad.cbz"), members));
    std::unique_ptr<tComicBook> book(OpenBook(mPath("bad.cbz")));
    ASSERT_NE(book, nullptr);
    tComicBookChapter& chapter = *book->mGetCurrentChapter();
    ASSERT_EQ(chapter.mGetNumberOfPages(), 4u);
    EXPECT_EQ(chapter.mLoadPage(0), kChapterLoadSuccess);
    for (unsigned long i : {1ul, 2ul, 3ul})
    {
        SCOPED_TRACE(i);
        long status = -1;
        // HeapPeakOf records the heap's highest use while the load runs, so the stated size must
        // not drive an allocation.
        const long long peak = HeapPeakOf([&] { status = chapter.mLoadPage(i); });
        EXPECT_EQ(status, kArchiveUnreadable);
        // Nothing near the stated size is ever allocated.
        EXPECT_LT(peak, 16ll << 20);
        // A member that fails may leave no page object at all or one without bytes; either counts.
        EXPECT_TRUE(chapter.mGetPage(i) == nullptr || chapter.mGetPage(i)->mGetImageSize() == 0);
        EXPECT_EQ(chapter.mGetPageThumbnail(i), nullptr);
    }

    tRar4Writer rar;
    tRar4Writer::tMember encrypted;
    encrypted.fName = "p1.png";
    encrypted.fData = PngPage(4, 4);
    encrypted.fEncrypted = true;
    rar.mAdd(encrypted);
    ASSERT_TRUE(rar.mWrite(mPath("bad.cbr")));
    std::unique_ptr<tComicBook> rarBook(OpenBook(mPath("bad.cbr")));
    ASSERT_NE(rarBook, nullptr);
    // The only member of the RAR is encrypted, so its first page must fail the same way the ZIP's
    // password member does.
    EXPECT_EQ(rarBook->mGetCurrentChapter()->mLoadPage(0), kArchiveUnreadable);
}

TEST_F(tComicBookChapterTest, ReopeningAShorterArchiveDropsTheSurplusPages)
{
    ASSERT_TRUE(WriteComic(mPath("shrinks.cbz"), PngMembers({"p1.png", "p2.png", "p3.png"})));
    std::unique_ptr<tComicBook> book(OpenBook(mPath("shrinks.cbz")));
    ASSERT_NE(book, nullptr);
    LoadAllPages(*book);
    tComicBookChapter& chapter = *book->mGetCurrentChapter();
    // The bookmark and the thumbnail pointer are taken before the archive shrinks, to be compared
    // after the chapter is reopened.
    chapter.mSetBookmark(1, true);
    tImage* thumbnail = chapter.mGetPageThumbnail(1);
    chapter.mDoneReading();
    EXPECT_FALSE(chapter.mIsOpen());

    // The same path is rewritten with one page fewer while the chapter object lives on.
    ASSERT_TRUE(WriteComic(mPath("shrinks.cbz"), PngMembers({"p1.png", "p2.png"})));
    tTestManager manager;
    ASSERT_EQ(chapter.mOpenForReading(&manager), kChapterLoadSuccess);
    EXPECT_EQ(chapter.mGetNumberOfPages(), 2u);
    EXPECT_EQ(chapter.mGetPageListSize(), 2u);
    EXPECT_EQ(chapter.mGetPage(2), nullptr);
    EXPECT_TRUE(chapter.mIsBookmarked(1));
    // Bytes read again keep the thumbnail made the first time.
    ASSERT_EQ(chapter.mLoadPage(1), kChapterLoadSuccess);
    EXPECT_EQ(chapter.mGetPageThumbnail(1), thumbnail);
    // Opening a chapter that is already open is expected to succeed again.
    EXPECT_EQ(chapter.mOpenForReading(&manager), kChapterLoadSuccess);
}

TEST_F(tComicBookChapterTest, PageImagesComeTopDown)
{
    // A red row above a blue one, in a PNG and in a (large enough) JPEG.
    tPNGImage picture;
    CodecTest::fill(picture, 16, 16, 24, 1);
    picture.mSetTopDown(true);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
        {
            // Bytes are in blue, green, red order: rows 0 to 7 get red 255 and blue 0, rows 8 to
            // 15 the reverse, so a flipped image shows blue at the top.
            const unsigned char bgr[3] = {static_cast<unsigned char>(y < 8 ? 0 : 255), 0,
                                          static_cast<unsigned char>(y < 8 ? 255 : 0)};
            std::memcpy(picture.mGetFullImage() + y * picture.mGetRowWidthInBytes() + 3 * x, bgr,
                        3);
        }
    tJPEGImage jpeg;
    jpeg.mSetImage(&picture, false);
    // Quality 100 keeps the JPEG colours within the 50 and 200 bounds tested below.
    jpeg.mSetQuality(100);
    const tMembers members = {{"p1.png", CodecTest::encode(picture)},
                              {"p2.jpg", CodecTest::encode(jpeg)}};
    std::unique_ptr<tComicBook> book;
    tComicBookChapter& chapter = mChapterOf(book, "updown.cbz", members);
    LoadAllPages(*book);
    for (unsigned long i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        tAutoPtr<tImage> image = chapter.mGetPageImage(i);
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->mGetTopDown());
        const unsigned char* top = image->mGetFullImage();
        const unsigned char* bottom = top + 15 * image->mGetRowWidthInBytes();
        // Byte 2 of the first pixel is red and byte 0 is blue, so a top-down image has red above
        // and blue below.
        EXPECT_GT(top[2], 200);
        EXPECT_LT(top[0], 50);
        EXPECT_GT(bottom[0], 200);
        EXPECT_LT(bottom[2], 50);
        // Each call decodes anew.
        EXPECT_NE(chapter.mGetPageImage(i).mGetPtr(), image.mGetPtr());
    }
    // The chapter has two pages, so index 2 gives no image.
    EXPECT_FALSE(chapter.mGetPageImage(2));
}

TEST_F(tComicBookChapterTest, PanelZeroIsTheWholePage)
{
    std::unique_ptr<tComicBook> book;
    tComicBookChapter& chapter =
        mChapterOf(book, "panels.cbz", {{"p1.png", PngPage(30, 20)}, {"p2.png", tBytes(90, 7)}});
    LoadAllPages(*book);
    EXPECT_EQ(chapter.mGetNumPanels(0), 1u);
    rect2D<long> rect;
    ASSERT_TRUE(chapter.mGetPanelRect(0, 0, rect));
    EXPECT_EQ(rect, rect2D<long>(0, 0, 30, 20));
    // The vector starts with one element to show that the call replaces its contents with the four
    // corners rather than appending.
    std::vector<point2D<unsigned long>> points(1);
    ASSERT_TRUE(chapter.mGetPanelPolygonPoints(0, 0, points));
    const std::vector<point2D<unsigned long>> corners = {{0, 0}, {30, 0}, {30, 20}, {0, 20}};
    EXPECT_EQ(points, corners);
    EXPECT_FALSE(chapter.mGetPanelRect(0, 1, rect));
    EXPECT_FALSE(chapter.mGetPanelPolygonPoints(0, 1, points));
    // A page that does not decode has no rectangle; one past the end no panels.
    EXPECT_FALSE(chapter.mGetPanelRect(1, 0, rect));
    EXPECT_EQ(chapter.mGetNumPanels(2), 0u);
    EXPECT_FALSE(chapter.mGetPanelRect(2, 0, rect));
}

TEST_F(tComicBookChapterTest, ThumbnailsAre256HighAndAtMost1024Wide)
{
    struct Case
    {
        uint32_t width, height;
        unsigned long thumbnailWidth;
    };
    // The height is always scaled to 256 and the width by the same ratio, capped at 1024 and kept
    // at least 1: 512 x 1024 gives 512 * 256 / 1024 = 128, 600 x 900 gives 170.67 cut to 170, 4000
    // x 1 would be 1024000 and is capped to 1024, and 1 x 4000 would be 0.064 and is raised to 1.
    const Case cases[] = {
        {512, 1024, 128}, {200, 256, 200}, {4000, 1, 1024},
        {1, 4000, 1},     {600, 900, 170}, {300, 256, 300},
    };
    for (const char* kind : {"png", "jpg"})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << kind << " " << c.width << " x " << c.height);
            const std::string name = std::string("p.") + kind;
            const tBytes bytes =
                name == "p.png" ? PngPage(c.width, c.height) : JpegPage(c.width, c.height);
            std::unique_ptr<tComicBook> book;
            tComicBookChapter& chapter = mChapterOf(book, "thumbnail.cbz", {{name, bytes}});
            ASSERT_EQ(chapter.mLoadPage(0), kChapterLoadSuccess);
            const tImage* thumbnail = chapter.mGetPageThumbnail(0);
            ASSERT_NE(thumbnail, nullptr);
            EXPECT_EQ(thumbnail->mGetWidth(), c.thumbnailWidth);
            EXPECT_EQ(thumbnail->mGetHeight(), 256u);
            // With one page the chapter's thumbnail is that page's thumbnail itself, not a copy.
            EXPECT_EQ(chapter.mGetChapterThumbnail(), thumbnail);
        }
}

TEST_F(tComicBookChapterTest, PagesThatDoNotDecodeHaveNoThumbnail)
{
    const tBytes png = PngPage(40, 40);
    std::unique_ptr<tComicBook> book;
    tComicBookChapter& chapter = mChapterOf(
        book, "broken.cbz",
        {{"p1.jpg", tBytes(500, 0x5A)}, {"p2.png", tBytes(png.begin(), png.begin() + 60)}});
    for (unsigned long i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        // The bytes are held: whether they decode shows only when asked.
        EXPECT_EQ(chapter.mLoadPage(i), kChapterLoadSuccess);
        tComicBookPage* page = chapter.mGetPage(i);
        EXPECT_GT(page->mGetImageSize(), 0u);
        EXPECT_EQ(page->mGetThumbnail(), nullptr);
        // Without a stream the page tries its own held bytes, which do not decode.
        EXPECT_FALSE(page->mLoadThumbnail(nullptr, kImageSupported));
        EXPECT_FALSE(page->mGetImage());
    }
    EXPECT_EQ(chapter.mGetChapterThumbnail(), nullptr);

    // A thumbnail handed over as a stream is taken as it decodes.
    tBytes small = PngPage(10, 6);
    tIOBuffer stream(small.data(), small.size());
    ASSERT_TRUE(stream.mOpenForRead());
    tComicBookPage page(0);
    EXPECT_TRUE(page.mLoadThumbnail(&stream, kImageSupported));
    ASSERT_NE(page.mGetThumbnail(), nullptr);
    EXPECT_EQ(page.mGetThumbnail()->mGetWidth(), 10u);
    // This buffer is never opened for reading, so loading from it fails and also drops the
    // thumbnail taken from the first stream.
    tIOBuffer closed(small.data(), small.size());
    EXPECT_FALSE(page.mLoadThumbnail(&closed, kImageSupported));
    EXPECT_EQ(page.mGetThumbnail(), nullptr);
}

TEST_F(tComicBookChapterTest, ChapterThumbnailsAreTakenOver)
{
    std::unique_ptr<tComicBook> book;
    tComicBookChapter& chapter = mChapterOf(book, "cover.cbz", PngMembers({"p1.png"}));
    LoadAllPages(*book);
    tImage* own = new tImage();
    chapter.mSetChapterThumbnail(own);
    EXPECT_EQ(chapter.mGetChapterThumbnail(), own);
    // The book's thumbnail comes from its chapter, so it follows the one set here.
    EXPECT_EQ(book->mGetBookThumbnail(), own);
    // Setting the same image twice must not free it while it is still in use.
    chapter.mSetChapterThumbnail(own);
    chapter.mSetChapterThumbnail(nullptr);
    // Clearing the set thumbnail falls back to the thumbnail of page 0.
    EXPECT_EQ(chapter.mGetChapterThumbnail(), chapter.mGetPageThumbnail(0));
}

TEST_F(tComicBookChapterTest, MarksOfPagesPastTheEndAreIgnored)
{
    tTestChapter chapter(0, 2);
    // With two pages, mMakeAllPages adds page 1, which makes pages 0 and 1 exist.
    chapter.mMakeAllPages();
    chapter.mSetBookmark(5, true);
    chapter.mSetBookmarkName(5, T("name"));
    chapter.mSetBookmarkText(5, T("note"));
    EXPECT_FALSE(chapter.mIsBookmarked(5));
    EXPECT_TRUE(chapter.mGetBookmarkName(5).mIsEmpty());
    EXPECT_TRUE(chapter.mGetBookmarkText(5).mIsEmpty());
    chapter.mSetBookmark(1, true);
    chapter.mSetBookmarkName(1, T("Ch 0 - Pg 2"));
    // The list starts with one entry and is appended to, so the new bookmark lands at index 1 and
    // the entry already there stays at index 0.
    std::vector<tBookMarkData> list(1);
    chapter.mGetBookMarkList(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].fPageIndex, 1u);
    EXPECT_EQ(U(list[1].fBookmarkName), "Ch 0 - Pg 2");
    // The chapter title is its index, 0, written as a decimal number.
    EXPECT_EQ(U(list[1].fChapterTitle), "0");
}

} // namespace
