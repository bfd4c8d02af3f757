/*
 * Tests pages that give back their image bytes to keep a chapter under its byte budget and read
 * them back later. The first test drives one tComicBookPage by hand through load, give-back,
 * read-back and done-reading. The other tests open real .cbz and .cbr files through
 * tRecordingBook, whose single tRecordingChapter wraps each back-reader in a tRecordingReader.
 * That reader adds each member name it opens to the chapter's fOpened, and on every close it keeps
 * in fMostHeld the largest held byte count seen. Tests can then check both the order of reads and
 * that the budget held partway through a read-back.
 */
#include "tLoadingTestSupport.h"

#include "Files/Archives/tIOUnrar.h"
#include "Source/ComicBook/tCompressedFileComicChapter.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace
{

using namespace ComicTest;

// One page by hand, without a chapter, so every step of giving back and reading back is driven
// directly.
TEST(tPageBytes, GivenBackBytesAreReadAgainAndNothingElseChanges)
{
    const tBytes picture = PngPage(20, 30);
    // Same size as picture but different bytes, so the test can tell that a read-back replaced the
    // bytes rather than kept the old ones.
    const tBytes other = PngPage(20, 30, 7);
    tComicBookPage page(3);
    tIOBuffer first(const_cast<unsigned char*>(picture.data()), picture.size());
    first.mOpenForRead();
    // Giving back fails while the page holds nothing.
    EXPECT_FALSE(page.mGiveBackBytes());
    ASSERT_TRUE(page.mLoadMainImage(&first, kImageSupported, kPageFormatSingle, 1));
    ASSERT_TRUE(page.mLoadThumbnail(nullptr, kImageSupported));
    const tImage* thumbnail = page.mGetThumbnail();

    // The first give-back succeeds and a second fails; the known size stays the original byte
    // count while the held size drops to zero.
    ASSERT_TRUE(page.mGiveBackBytes());
    EXPECT_FALSE(page.mGiveBackBytes());
    EXPECT_EQ(page.mGetImageSize(), 0u);
    EXPECT_EQ(page.mGetKnownImageSize(), picture.size());
    EXPECT_TRUE(page.mHasGivenBackBytes());
    // Without a chapter there is nothing to read them from.
    EXPECT_FALSE(page.mGetImage());

    tIOBuffer again(const_cast<unsigned char*>(other.data()), other.size());
    again.mOpenForRead();
    // The read-back takes whatever the reader yields, so the page now holds other's bytes;
    // thumbnail pointer, format, side and name all survive unchanged.
    ASSERT_TRUE(page.mReadBytesBack(&again));
    EXPECT_FALSE(page.mHasGivenBackBytes());
    EXPECT_EQ(tBytes(page.mGetImageBytes(), page.mGetImageBytes() + page.mGetImageSize()), other);
    EXPECT_EQ(page.mGetThumbnail(), thumbnail);
    EXPECT_EQ(page.mGetFormat(), kPageFormatSingle);
    EXPECT_EQ(page.mGetSide(), 1u);
    // The page built with index 3 is named "4".
    EXPECT_EQ(U(page.mGetName()), "4");
    EXPECT_TRUE(page.mGetImage());

    // Bytes a page holds, or freed with its chapter, are not read back.
    tIOBuffer unused(const_cast<unsigned char*>(other.data()), other.size());
    unused.mOpenForRead();
    // The page still holds the read-back bytes, and this call succeeds without it having given
    // anything back.
    EXPECT_TRUE(page.mReadBytesBack(&unused));
    // After mDoneReading the page neither holds bytes nor counts as given back, so a further
    // read-back fails and the size stays zero.
    page.mDoneReading();
    EXPECT_FALSE(page.mHasGivenBackBytes());
    EXPECT_FALSE(page.mReadBytesBack(&unused));
    EXPECT_EQ(page.mGetImageSize(), 0u);
}

// An archive reader that writes down the members it opens, over the real one,
// and calls closed as each is closed.
class tRecordingReader : public tIOUnarchive
{
public:
    // Takes ownership of inner through fInner; opened is held by reference, so the vector must
    // outlive the reader.
    tRecordingReader(tIOUnarchive* inner, std::vector<std::string>& opened,
                     std::function<void()> closed)
        : fInner(inner), fOpened(opened), fClosed(std::move(closed))
    {
    }
    // Records the member name before forwarding it, since the inner reader is only told which
    // member to open through mSetFileName.
    bool mOpenForRead() override
    {
        fOpened.push_back(U(fFileName));
        fInner->mSetFileName(fFileName);
        return fInner->mOpenForRead();
    }
    bool mExists() const override { return fInner->mExists(); }
    // The hook runs before the inner close, so it samples the bytes held while this member's read
    // is still counted.
    bool mClose() override
    {
        fClosed();
        return fInner->mClose();
    }
    // The remaining members forward unchanged, so recording alters no read.
    unsigned long long mRead(void* dst, unsigned long long count) override
    {
        return fInner->mRead(dst, count);
    }
    unsigned long long mGetPosition() const override { return fInner->mGetPosition(); }
    unsigned long long mGetSize() const override { return fInner->mGetSize(); }
    bool mIsOpen() const override { return fInner->mIsOpen(); }
    bool mIsOpenForRead() const override { return fInner->mIsOpenForRead(); }
    bool mGetFilesInArchive(std::vector<tString>& out,
                            const std::vector<tString>& extensions) override
    {
        return fInner->mGetFilesInArchive(out, extensions);
    }
    bool mIsValid() override { return fInner->mIsValid(); }
    int mGoToFirstFile(tString* name) override { return fInner->mGoToFirstFile(name); }
    int mGoToNextFile(tString* name) override { return fInner->mGoToNextFile(name); }
    int mGetCurrentFilename(tString* name) override { return fInner->mGetCurrentFilename(name); }
    int mOpenCurrentFile() override { return fInner->mOpenCurrentFile(); }

private:
    // Owned: deleting the recording reader deletes the real one.
    std::unique_ptr<tIOUnarchive> fInner;
    std::vector<std::string>& fOpened;
    std::function<void()> fClosed;
};

// An archive chapter whose bytes are read back through a recording reader,
// with the most bytes its pages held as a member read back was closed.
class tRecordingChapter : public tCompressedFileComicChapter
{
public:
    explicit tRecordingChapter(const std::string& path) : tCompressedFileComicChapter(T(path), 0) {}
    // Wraps the base class's reader; a null reader passes through unwrapped. The lambda captures
    // this, so the chapter must outlive every reader it returns.
    tIOUnarchive* mOpenBackReader() override
    {
        tIOUnarchive* reader = tComicBookChapter::mOpenBackReader();
        if (reader == nullptr)
            return nullptr;
        return new tRecordingReader(
            reader, fOpened, [this] { fMostHeld = std::max(fMostHeld, mGetHeldImageBytes()); });
    }
    std::vector<std::string> fOpened;
    // Largest mGetHeldImageBytes seen at any reader close; zero until a member read back is
    // closed.
    uint64_t fMostHeld = 0;
};

class tRecordingBook : public tComicBook
{
public:
    explicit tRecordingBook(const std::string& path) : tComicBook(T(path))
    {
        // The book's only chapter, over the same file.
        mAppendChapter(new tRecordingChapter(path));
    }
    tRecordingChapter& mChapter() const
    {
        // Safe to cast only while the current chapter is the one appended in the constructor.
        return *static_cast<tRecordingChapter*>(mGetCurrentChapter());
    }
};

class tPageBytesTest : public tBookFolderTest
{
protected:
    // Opened and loaded to the end through a manager without a display.
    std::unique_ptr<tRecordingBook> mLoad(const std::string& name, const tMembers& members,
                                          long start)
    {
        // EXPECT rather than ASSERT, since gtest's ASSERT macros can only return from functions
        // that return void.
        EXPECT_TRUE(WriteComic(mPath(name), members));
        auto book = std::make_unique<tRecordingBook>(mPath(name));
        // No display objects; start is the page loading begins from.
        tChapterLoadManager manager(nullptr, nullptr, nullptr, start);
        EXPECT_EQ(book->mOpenForReading(&manager), kChapterLoadSuccess);
        // Chapter 0, beginning at start, then loaded until the manager has no more to do.
        manager.mOpenForReading(book->mGetCurrentChapter(), 0, start);
        LoadToTheEnd(manager);
        return book;
    }
};

// Pages of equal size, the same picture under names given in archive order.
tMembers SamePictures(const std::vector<std::string>& names)
{
    // One picture for every member, so each page costs the same bytes and a budget of n times that
    // size holds exactly n pages.
    const tBytes picture = PngPage(16, 24);
    tMembers members;
    for (const std::string& name : names)
        members.push_back({name, picture});
    return members;
}

// Names "page0.png" to "page<count-1>.png"; the number is recovered later by substr(4), e.g.
// "page14.png" gives 14.
std::vector<std::string> Numbered(unsigned long count)
{
    std::vector<std::string> names;
    for (unsigned long i = 0; i < count; ++i)
        names.push_back("page" + std::to_string(i) + ".png");
    return names;
}

// Thirty pages with room for ten, loaded from page 0, so page 25 lies outside the budget and has
// given back its bytes.
TEST_F(tPageBytesTest, AFarPageReadsItsBytesBackWhenDecoded)
{
    const tMembers members = SamePictures(Numbered(30));
    // A static budget, set before loading so the chapter sizes its holdings by it from the start.
    tComicBookChapter::fImageByteBudget = members[0].second.size() * 10;
    const std::unique_ptr<tRecordingBook> book = mLoad("thirty.cbz", members, 0);
    tRecordingChapter& chapter = book->mChapter();
    EXPECT_LE(chapter.mGetHeldImageBytes(), tComicBookChapter::fImageByteBudget);
    tComicBookPage* far = chapter.mGetPage(25);
    ASSERT_TRUE(far->mHasGivenBackBytes());
    const tImage* thumbnail = far->mGetThumbnail();
    ASSERT_NE(thumbnail, nullptr);
    const unsigned long panels = far->mGetNumPanels();

    // The reader moved there: page 25 decodes from its member, read again.
    chapter.mSetBudgetFocus(25);
    // Decoding the given-back page triggers exactly one read-back: fOpened shows only its own
    // member.
    const tAutoPtr<tImage> image = far->mGetImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mGetWidth(), 16u);
    EXPECT_EQ(chapter.fOpened, (std::vector<std::string>{"page25.png"}));
    EXPECT_EQ(tBytes(far->mGetImageBytes(), far->mGetImageBytes() + far->mGetImageSize()),
              members[25].second);
    EXPECT_EQ(far->mGetThumbnail(), thumbnail);
    EXPECT_EQ(far->mGetNumPanels(), panels);
    // Index 25 carries the name "26".
    EXPECT_EQ(U(far->mGetName()), "26");
    // What the read adds is paid for first, by the pages farthest from 25.
    EXPECT_LE(chapter.fMostHeld, tComicBookChapter::fImageByteBudget);
    EXPECT_LE(chapter.mGetHeldImageBytes(), tComicBookChapter::fImageByteBudget);
    // Page 0, the farthest from the new focus, gave back to make room.
    EXPECT_TRUE(chapter.mGetPage(0)->mHasGivenBackBytes());
    // Panel 0 reads the bytes back the same way.
    ASSERT_TRUE(chapter.mGetPage(15)->mHasGivenBackBytes());
    rect2D<long> whole;
    // Page 15 also gave back; asking for its panel 0 reads the bytes again, and the whole-page
    // rectangle comes out 16 wide, the picture's width.
    ASSERT_TRUE(chapter.mGetPanelRect(15, 0, whole));
    EXPECT_EQ(whole.right - whole.left, 16);
}

// A RAR chapter reads only forward, so both loading and read-back must follow the members' order
// in the archive.
TEST_F(tPageBytesTest, ARarChapterLoadsAndReadsBackInArchiveOrder)
{
    // The archive holds the pages out of name order.
    std::vector<std::string> names = Numbered(20);
    std::vector<std::string> archived;
    // As 7 and 20 share no factor, (i*7)%20 visits each index once: 0, 7, 14, 1, 8, 15, 2 and so
    // on.
    for (unsigned long i = 0; i < 20; ++i)
        archived.push_back(names[(i * 7) % 20]);
    const tMembers members = SamePictures(archived);
    // Room for eleven of the twenty pages, loading from page 10.
    tComicBookChapter::fImageByteBudget = members[0].second.size() * 11;
    const std::unique_ptr<tRecordingBook> book = mLoad("twenty.cbr", members, 10);
    tRecordingChapter& chapter = book->mChapter();
    ASSERT_TRUE(chapter.mReadsForwardOnly());
    // One pass: the pages in the order their members stand in the archive.
    std::vector<unsigned long> inArchiveOrder;
    for (const std::string& name : archived)
        inArchiveOrder.push_back(std::stoul(name.substr(4)));
    EXPECT_EQ(ReadyPages(), inArchiveOrder);
    EXPECT_LE(chapter.mGetHeldImageBytes(), tComicBookChapter::fImageByteBudget);

    // The reader moved to page 1: what the budget holds nearest it comes back
    // in one more pass, with page 1 itself.
    chapter.mSetBudgetFocus(1);
    // Either state is accepted for page 1 before decoding; what matters is that it decodes.
    ASSERT_TRUE(chapter.mGetPage(1)->mHasGivenBackBytes() ||
                chapter.mGetPage(1)->mGetImageSize() > 0);
    ASSERT_TRUE(chapter.mGetPage(1)->mGetImage());
    ASSERT_FALSE(chapter.fOpened.empty());
    // Each opened member's position in the archive; a sorted list means the read-back made a
    // single forward pass.
    std::vector<unsigned long> places;
    for (const std::string& name : chapter.fOpened)
        places.push_back(static_cast<unsigned long>(
            std::find(archived.begin(), archived.end(), name) - archived.begin()));
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << testing::PrintToString(places);
    EXPECT_LE(chapter.fMostHeld, tComicBookChapter::fImageByteBudget);
    // Pages 0 to 5 are among those nearest page 1 and hold bytes again.
    for (unsigned long page = 0; page <= 5; ++page)
        EXPECT_GT(chapter.mGetPage(page)->mGetImageSize(), 0u) << page;
    EXPECT_LE(chapter.mGetHeldImageBytes(), tComicBookChapter::fImageByteBudget);
    // With room for eleven pages and focus on page 1, the nearest are 1, 0 and 2 through 10, so no
    // page past 10 may hold bytes.
    for (unsigned long page = 0; page < 20; ++page)
    {
        if (chapter.mGetPage(page)->mGetImageSize() > 0)
        {
            EXPECT_LE(page, 10u);
        }
    }
}

} // namespace
