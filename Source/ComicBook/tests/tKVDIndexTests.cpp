/*
 * Tests the readers of KVD index data: book indexes opened from an in-memory file, chapter indexes
 * read from a memory stream, and book and chapter enhanced-content indexes found on disk. Most
 * tests build blocks with tIndexWriter, or spell them out as literal bytes, and open them through
 * BookIndexOf or ChapterIndexOf. They then check the load status, tag lookups, name lists, page
 * format data, page blocks and pictures. The literal-byte tests also compare the writer's output
 * with the same bytes, so the reader and the writer are pinned to one layout. Two fixtures add
 * owned chapters for thumbnail hand-out and a folder of written files for the index search.
 */
#include "Source/ComicBook/tests/support/tMemoryFileObject.h"
#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "tComicBookTestSupport.h"

#include "Database/tIFFParser.h"
#include "Files/tFSFileSystemObject.h"
#include "IOInterface/tIOBuffer.h"
#include "Source/ComicBook/tCompressedFileComicChapter.h"
#include "Source/ComicBook/tHotSpot.h"
#include "Source/ComicBook/tKVDBookECIndex.h"
#include "Source/ComicBook/tKVDBookIndex.h"
#include "Source/ComicBook/tKVDChapterECIndex.h"
#include "Source/ComicBook/tKVDChapterIndex.h"

#include <filesystem>
#include <memory>

namespace
{

using namespace ComicTest;
using StoreBook::tIndexWriter;

// The file object is a local that dies on return, so the returned index can only hold what its
// constructor read. The check below makes sure the constructor also closes the file it opened.
// openResult lets a test make the open itself fail.
std::unique_ptr<tKVDBookIndex> BookIndexOf(const tBytes& bytes, int openResult = kFSNoErr)
{
    tMemoryFileObject file(bytes, openResult);
    auto index = std::make_unique<tKVDBookIndex>(&file);
    EXPECT_FALSE(file.mIsOpenNow()) << "the file is closed again";
    return index;
}

std::unique_ptr<tKVDChapterIndex> ChapterIndexOf(const tBytes& bytes)
{
    // An empty byte list is passed as a null buffer rather than the data pointer of an empty
    // vector. const_cast is needed only because tIOBuffer takes a non-const pointer; the stream is
    // local too, so the index must read it during construction.
    tIOBuffer stream(bytes.empty() ? nullptr : const_cast<unsigned char*>(bytes.data()),
                     bytes.size());
    return std::make_unique<tKVDChapterIndex>(&stream);
}

std::vector<std::string> Names(const tKVDIndex& index, const char* tag)
{
    std::vector<tString> names;
    // The bool result must agree with whether any name came back. The EXPECT below checks this on
    // every call, so each name-list test also tests the return value.
    const bool any = index.mBuildMemberFileList(T(tag), names);
    std::vector<std::string> out;
    for (const tString& name : names)
        out.push_back(U(name));
    EXPECT_EQ(any, !out.empty());
    return out;
}

// The name of the page the block makes.
std::string PageNameOf(tIFFParser* block)
{
    tComicBookPage page(0);
    // The page is built with index 0 only to read the block's name back; the block comes from
    // mGetPageBlock in the callers and may be null there only where a test expects no name.
    page.mProcessPageInfo(block);
    return U(page.mGetName());
}

// Each case pairs how the file opens and what it holds with the expected status, and with whether
// a tagged parser exists. The first byte is the form: 0 and 2 are tagged, 3 and above are a newer
// format, and a space starts a text list, which loads without a parser.
TEST(tKVDIndexTest, AFileGivesItsStatusByHowItOpensAndItsFirstByte)
{
    struct Case
    {
        const char* what;
        tBytes bytes;
        int openResult;
        long long statedSize;
        eChapterLoadStatus status;
        bool tagged;
    };
    for (const Case& c : {
             Case{"missing", {0}, kFSNotFound, -1, kIndexMissing, false},
             Case{"a folder", {0}, kFSIsAFolder, -1, kIndexMissing, false},
             Case{"not to be read", {0}, kFSNoAccess, -1, kIndexNoPermission, false},
             Case{"empty", {}, kFSNoErr, -1, kIndexEmpty, false},
             Case{"stating a size it does not give", {}, kFSNoErr, 10, kIndexEmpty, false},
             // Refused unread: allocating a terabyte would end the test.
             Case{"far too large", {0}, kFSNoErr, 1ll << 40, kIndexEmpty, false},
             Case{"just too large", {0}, kFSNoErr, (64ll << 20) + 1, kIndexEmpty, false},
             Case{"form 0", {0}, kFSNoErr, -1, kChapterLoadSuccess, true},
             Case{"form 2", {2}, kFSNoErr, -1, kChapterLoadSuccess, true},
             Case{"form 3", {3}, kFSNoErr, -1, kIndexNewerFormat, false},
             Case{"form 0xFF", {0xFF}, kFSNoErr, -1, kIndexNewerFormat, false},
             Case{"a text list", {' '}, kFSNoErr, -1, kChapterLoadSuccess, false},
         })
    {
        SCOPED_TRACE(c.what);
        tMemoryFileObject file(c.bytes, c.openResult);
        // statedSize lets a case claim a size different from the bytes it holds; -1 is the table's
        // value for cases that do not test this.
        file.fStatedSize = c.statedSize;
        tKVDBookIndex index(&file);
        EXPECT_EQ(index.mGetStatus(), c.status);
        EXPECT_EQ(index.mGetParser() != nullptr, c.tagged);
    }
    // A null file is reported as a missing index, not as a crash or an empty one.
    tKVDBookIndex none(nullptr);
    EXPECT_EQ(none.mGetStatus(), kIndexMissing);
}

TEST(tKVDIndexTest, AChapterIndexReadsAnyFormByteAsTagged)
{
    // mFile(3) writes form byte 3, which a book index would report as kIndexNewerFormat (see "form
    // 3" above), yet the chapter index still reads it as tagged.
    const tBytes blocks = tIndexWriter().mText("CST", "Title").mFile(3);
    const std::unique_ptr<tKVDChapterIndex> index = ChapterIndexOf(blocks);
    EXPECT_EQ(index->mGetStatus(), kChapterLoadSuccess);
    tString title;
    EXPECT_TRUE(index->mGetStringFromTag("CST", title));
    EXPECT_EQ(U(title), "Title");
    // Nothing to read is an index without blocks, not a failure.
    const std::unique_ptr<tKVDChapterIndex> empty = ChapterIndexOf({});
    EXPECT_EQ(empty->mGetStatus(), kChapterLoadSuccess);
    EXPECT_FALSE(empty->mGetStringFromTag("CST", title));
    EXPECT_TRUE(Names(*empty, "PGF").empty());
}

TEST(tKVDIndexTest, ATextListHoldsTheLinesLongerThanTwoCharactersInAnyLineBreakStyle)
{
    for (const char* lineBreak : {"\r\n", "\n\r", "\n", "\r"})
    {
        SCOPED_TRACE(testing::PrintToString(std::string(lineBreak)));
        // The empty line and "x" fall below three characters and are dropped, leaving the two
        // chapter names.
        const tBytes list = StoreBook::TextList({"ch1.kvd", "", "x", "ch2.kvd"}, lineBreak);
        const std::unique_ptr<tKVDBookIndex> index = BookIndexOf(list);
        ASSERT_EQ(index->mGetStatus(), kChapterLoadSuccess);
        EXPECT_TRUE(index->mIsTextList());
        // The tag is not used in this form.
        EXPECT_EQ(Names(*index, "CHF"), (std::vector<std::string>{"ch1.kvd", "ch2.kvd"}));
        EXPECT_EQ(Names(*index, "PGF"), (std::vector<std::string>{"ch1.kvd", "ch2.kvd"}));
        tString text;
        EXPECT_FALSE(index->mGetStringFromTag("CHF", text));
    }
    // Each line ends at its own break, whatever the others use; the last line
    // needs none.
    const tBytes mixed = StoreBook::Bytes(" one.kvd\ntwo.kvd\r\nthree.kvd\rfour.kvd\n\rfive.kvd");
    EXPECT_EQ(
        Names(*BookIndexOf(mixed), "CHF"),
        (std::vector<std::string>{"one.kvd", "two.kvd", "three.kvd", "four.kvd", "five.kvd"}));
    // The leading space only marks the text-list form. The lines are then "ab" (two characters),
    // an empty line between "\n\r" and "\n", and "x", so none is long enough and the list is
    // empty.
    EXPECT_TRUE(Names(*BookIndexOf(StoreBook::Bytes(" ab\n\r\nx")), "CHF").empty());
}

TEST(tKVDIndexTest, NameListsAreEntriesOfTheirLengthByte)
{
    // Builds a CHF payload: one width byte L, then the entries, each read as L bytes.
    auto payload = [](unsigned char width, const std::string& entries)
    {
        tBytes bytes(entries.size() + 1, width);
        std::copy(entries.begin(), entries.end(), bytes.begin() + 1);
        return bytes;
    };
    struct Case
    {
        const char* what;
        tBytes payload;
        std::vector<std::string> names;
    };
    // Two 12-character names, so the payload is 1 + 24 = 25 bytes.
    const std::string twelve = std::string("page-001.png") + std::string("page-002.png");
    for (const Case& c : {
             Case{"L = 12 and 25 bytes", payload(12, twelve), {"page-001.png", "page-002.png"}},
             Case{"zero-padded",
                  payload(8, std::string("a.png\0\0\0b.png\0x\0", 16)),
                  {"a.png", "b.png"}},
             Case{"a last entry cut short", payload(12, twelve.substr(0, 17)), {"page-001.png"}},
             Case{"L = 0", payload(0, "abc"), {}},
             Case{"nothing", {}, {}},
             Case{"UTF-8", payload(9, "\xC3\xA9t\xC3\xA9.png"), {"\xC3\xA9t\xC3\xA9.png"}},
         })
    {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<tKVDBookIndex> index =
            BookIndexOf(tIndexWriter().mBlock("CHF", c.payload).mFile());
        EXPECT_EQ(Names(*index, "CHF"), c.names);
        // A tag that is absent gives an empty list and a false result.
        EXPECT_TRUE(Names(*index, "CEP").empty());
    }
}

TEST(tKVDIndexTest, TheVersionIsUsableUpToTwoInEachByte)
{
    struct Case
    {
        std::optional<tBytes> version;
        bool usable;
    };
    // Only the first two VR1 bytes are checked against 2, so {1, 2, 9} passes, and {3, 0} or {0,
    // 3} fails. A missing block, or one shorter than two bytes, counts as usable. Book and chapter
    // indexes must agree on every case.
    for (const Case& c : {Case{tBytes{2, 2}, true}, Case{tBytes{3, 0}, false},
                          Case{tBytes{0, 3}, false}, Case{std::nullopt, true},
                          Case{tBytes{9}, true}, Case{tBytes{}, true}, Case{tBytes{1, 2, 9}, true}})
    {
        SCOPED_TRACE(testing::PrintToString(c.version));
        tIndexWriter blocks;
        if (c.version)
            blocks.mBlock("VR1", *c.version);
        EXPECT_EQ(BookIndexOf(blocks.mFile())->mIsValidVersion(), c.usable);
        EXPECT_EQ(ChapterIndexOf(blocks.mFile())->mIsValidVersion(), c.usable);
    }
}

TEST(tKVDIndexTest, FormatsAndSidesComeAByteAPage)
{
    std::vector<ePageFormatType> formats;
    std::vector<unsigned long> sides;
    const auto index =
        ChapterIndexOf(tIndexWriter().mText("PGL", "1020").mText("PGO", "LRLRx").mFile());
    EXPECT_TRUE(index->mBuildFormatData(formats, sides));
    EXPECT_EQ(formats, (std::vector<ePageFormatType>{kPageFormatSingle, kPageFormatNormal,
                                                     kPageFormatSpreadHalf, kPageFormatNormal}));
    EXPECT_EQ(sides, (std::vector<unsigned long>{0, 1, 0, 1, 0x78 - 0x30}));

    // PGL without PGO fails, yet keeps the formats it read, two for "10".
    EXPECT_FALSE(ChapterIndexOf(tIndexWriter().mText("PGL", "10").mFile())
                     ->mBuildFormatData(formats, sides));
    EXPECT_EQ(formats.size(), 2u) << "the formats stay without sides";
    EXPECT_TRUE(sides.empty());
    // PGO without PGL fails and leaves both vectors empty, though formats still held two entries
    // from the call before; each call starts by clearing its outputs.
    EXPECT_FALSE(ChapterIndexOf(tIndexWriter().mText("PGO", "LR").mFile())
                     ->mBuildFormatData(formats, sides));
    EXPECT_TRUE(formats.empty() && sides.empty());
}

TEST(tKVDIndexTest, PageBlocksAreFoundByTheirTags)
{
    // Page n is written under 'P', '0' + ((n + 48) >> 8), (n + 48) & 0xFF;
    // pages 208 and 240 both end in a space.
    StoreBook::tChapterData chapter;
    for (unsigned n = 0; n < 480; ++n)
        chapter.fPages.push_back({"p.png", {}, std::to_string(n), {}});
    const auto index = ChapterIndexOf(StoreBook::ChapterIndex(chapter).mFile());
    for (long page : {0l, 9l, 10l, 207l, 208l, 209l, 239l, 240l, 241l, 463l, 464l, 479l})
        EXPECT_EQ(PageNameOf(index->mGetPageBlock(page)), std::to_string(page)) << page;
    EXPECT_EQ(index->mGetPageBlock(480), nullptr) << "past the end of PDT";
    EXPECT_EQ(index->mGetPageBlock(-1), nullptr);
    EXPECT_EQ(ChapterIndexOf(tIndexWriter().mText("CST", "x").mFile())->mGetPageBlock(0), nullptr)
        << "no PDT";
}

TEST(tKVDIndexTest, PageBlockTagsAsLiteralBytes)
{
    // Form byte 0, then one PDT block of 57 bytes. Each nested block is a three-letter tag, a
    // three-byte length and its payload: 'P','0','9' holds a 7-byte PNM block naming "9", so 6 + 7
    // = 13 bytes, and the four page blocks come to 13 + 14 + 15 + 15 = 57.
    const tBytes index = {0,   'P', 'D', 'T', 0,   0,   57,  'P', '0', '9', 0,   0,   7,
                          'P', 'N', 'M', 0,   0,   1,   '9', 'P', '0', ':', 0,   0,   8,
                          'P', 'N', 'M', 0,   0,   2,   '1', '0', 'P', '1', ' ', 0,   0,
                          9,   'P', 'N', 'M', 0,   0,   3,   '2', '0', '8', 'P', '1', ' ',
                          0,   0,   9,   'P', 'N', 'M', 0,   0,   3,   '2', '4', '0'};
    const auto chapter = ChapterIndexOf(index);
    for (long page : {9l, 10l, 208l, 240l})
        EXPECT_EQ(PageNameOf(chapter->mGetPageBlock(page)), std::to_string(page)) << page;
    // Pages whose tags are not in the PDT block give null, not a neighbouring page.
    for (long page : {0l, 11l, 209l})
        EXPECT_EQ(chapter->mGetPageBlock(page), nullptr) << page;
}

TEST(tKVDIndexTest, ABookIndexAsLiteralBytes)
{
    // Layout as traced: form 0; VR1 of 2 bytes {2, 1}; LXI "123"; BKN "Title". CHF has 13 bytes:
    // width 6 and two 6-byte zero-padded names. CDT has 17 bytes, holding CH# (3 bytes naming
    // chapter 1) and CHI "xy", so 9 + 8 = 17.
    const tBytes literal = {
        0,   'V', 'R', '1', 0,   0, 2,   2,   1,   'L', 'X', 'I', 0,   0,   3,   '1', '2', '3',
        'B', 'K', 'N', 0,   0,   5, 'T', 'i', 't', 'l', 'e', 'C', 'H', 'F', 0,   0,   13,  6,
        'a', '.', 'k', 'v', 'd', 0, 'b', '.', 'k', 'v', 'd', 0,   'C', 'D', 'T', 0,   0,   17,
        'C', 'H', '#', 0,   0,   3, 0,   0,   1,   'C', 'H', 'I', 0,   0,   2,   'x', 'y'};
    const std::unique_ptr<tKVDBookIndex> index = BookIndexOf(literal);
    ASSERT_EQ(index->mGetStatus(), kChapterLoadSuccess);
    EXPECT_TRUE(index->mIsValidVersion());
    tString id, title;
    EXPECT_TRUE(index->mGetStringFromTag("LXI", id));
    EXPECT_TRUE(index->mGetStringFromTag("BKN", title));
    EXPECT_EQ(U(id), "123");
    EXPECT_EQ(U(title), "Title");
    EXPECT_EQ(Names(*index, "CHF"), (std::vector<std::string>{"a.kvd", "b.kvd"}));

    StoreBook::tBookData book;
    book.fVersion = tBytes{2, 1};
    book.fTexts = {{"LXI", "123"}, {"BKN", "Title"}};
    book.fChapterFiles = std::vector<std::string>{"a.kvd", "b.kvd"};
    book.fChapterThumbnails = {{1, StoreBook::Bytes("xy")}};
    // The writer must put VR1, the texts, CHF and the CDT blocks in this same order, because the
    // bytes are compared whole.
    EXPECT_EQ(StoreBook::BookIndex(book).mFile(), literal) << "the writer lays it out the same";
}

TEST(tKVDIndexTest, APageBlockAsLiteralBytes)
{
    // A bare block list without a form byte. PN1 carries 18 bytes, an NPB of four 3-byte values
    // 10, 20, 110 and 220. HWB carries 37 bytes, an NPB of 5 and 6 plus a 19-byte HNM text, so 6 +
    // 6 + 6 + 19 = 37.
    const tBytes literal = {'P', 'N', 'M', 0,   0,   3,   'T', 'w', 'o', 'P', 'N', '1', 0,
                            0,   18,  'N', 'P', 'B', 0,   0,   12,  0,   0,   10,  0,   0,
                            20,  0,   0,   110, 0,   0,   220, 'H', 'W', 'B', 0,   0,   37,
                            'N', 'P', 'B', 0,   0,   6,   0,   0,   5,   0,   0,   6,   'H',
                            'N', 'M', 0,   0,   19,  'h', 't', 't', 'p', 's', ':', '/', '/',
                            'e', 'x', 'a', 'm', 'p', 'l', 'e', '.', 'o', 'r', 'g'};
    auto block = std::make_unique<tIFFParser>(3, 3, 256);
    block->mSetBuffer(const_cast<unsigned char*>(literal.data()), literal.size(), literal.size(),
                      false, true);
    tComicBookPage page(1);
    // release() hands the parser to the page; the unique_ptr no longer owns it after this call.
    page.mProcessPageInfo(block.release());
    EXPECT_EQ(U(page.mGetName()), "Two");
    rect2D<long> rect;
    ASSERT_EQ(page.mGetNumPanels(), 2u);
    EXPECT_TRUE(page.mGetPanelRect(1, rect));
    EXPECT_EQ(rect, rect2D<long>(10, 20, 110, 220));
    ASSERT_EQ(page.mGetOtherHotSpots().size(), 1u);
    // The web-link hot spot is found by the point 5, 6 stored in its NPB block.
    EXPECT_EQ(page.mGetHotSpot(5, 6), page.mGetOtherHotSpots()[0]);
    EXPECT_EQ(page.mGetOtherHotSpots()[0]->mGetType(), tHotSpot::kWebLink);

    StoreBook::tPageData data{"p.png", {}, "Two", {}};
    data.fHotSpots = {{"PN1", {10, 20, 110, 220}, {}, {}},
                      {"HWB", {5, 6}, "https://example.org", {}}};
    EXPECT_EQ(StoreBook::PageBlock(data).mBlocks(), literal) << "the writer lays it out the same";
}

TEST(tKVDIndexTest, TextsEndAtTheirFirstZeroAndMissingOnesLeaveTheDefault)
{
    // BKN is written raw so that its text can hold a zero byte, which mText would not show.
    const auto index = BookIndexOf(tIndexWriter()
                                       .mBlock("BKN", StoreBook::Bytes(std::string("Ti\0tle", 6)))
                                       .mText("BAU", "\xC3\x89mile")
                                       .mText("BAR", "")
                                       .mFile());
    tString text("unchanged");
    // A missing tag returns false and leaves the caller's string as it was, so callers can preset
    // a default.
    EXPECT_FALSE(index->mGetStringFromTag("BPU", text));
    EXPECT_EQ(U(text), "unchanged");
    EXPECT_TRUE(index->mGetStringFromTag("BKN", text));
    EXPECT_EQ(U(text), "Ti");
    EXPECT_TRUE(index->mGetStringFromTag("BAU", text));
    EXPECT_EQ(U(text), "\xC3\x89mile");
    EXPECT_TRUE(index->mGetStringFromTag("BAR", text));
    // An empty text block is found and returns true with an empty string, which is not the same as
    // a missing tag.
    EXPECT_EQ(U(text), "");
}

TEST(tKVDIndexTest, TheAudioIsTheEnhancedContent)
{
    tString url;
    const auto withAudio = ChapterIndexOf(tIndexWriter().mText("AUR", "https://a/x.ogg").mFile());
    // An AUR block alone makes the content type count 1, and its text is the audio URL.
    EXPECT_EQ(withAudio->mGetEnhancedContentTypes(), 1);
    EXPECT_TRUE(withAudio->mGetAssociatedAudioURL(url));
    EXPECT_EQ(U(url), "https://a/x.ogg");
    const auto without = ChapterIndexOf(tIndexWriter().mText("CST", "t").mFile());
    EXPECT_EQ(without->mGetEnhancedContentTypes(), 0);
    EXPECT_FALSE(without->mGetAssociatedAudioURL(url));
}

TEST(tKVDIndexTest, OnlyTheChapterIndexHasAPictureOfItsOwn)
{
    const tBytes picture = PngPage(6, 9);
    const tBytes blocks = tIndexWriter().mBlock("CHI", picture).mFile();
    std::unique_ptr<tImage> image(ChapterIndexOf(blocks)->mGetThumbnailImage());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mGetWidth(), 6u);
    EXPECT_EQ(image->mGetHeight(), 9u);
    // A book index gives no thumbnail of its own even when a CHI block is present, but
    // mGetImageFromTag still decodes that same block.
    EXPECT_EQ(BookIndexOf(blocks)->mGetThumbnailImage(), nullptr);
    std::unique_ptr<tImage> byTag(BookIndexOf(blocks)->mGetImageFromTag("CHI"));
    EXPECT_NE(byTag, nullptr);
    EXPECT_EQ(
        ChapterIndexOf(tIndexWriter().mText("CHI", "not a picture").mFile())->mGetThumbnailImage(),
        nullptr);
}

// Owns the chapters it makes through raw pointers and deletes them in TearDown. The chapter index
// given to each sets which thumbnails match it, and no archive is opened.
class tChapterThumbnailTest : public ::testing::Test
{
protected:
    // Chapters of the given indexes in the book, in list order.
    void mMakeChapters(const std::vector<unsigned long>& indexes)
    {
        for (unsigned long index : indexes)
            fChapters.push_back(new tCompressedFileComicChapter(T("none.cbz"), index));
    }
    void TearDown() override
    {
        for (tComicBookChapter* chapter : fChapters)
            delete chapter;
    }
    // The height of each chapter's thumbnail, 0 without one.
    std::vector<unsigned long> mHeights() const
    {
        std::vector<unsigned long> heights;
        for (tComicBookChapter* chapter : fChapters)
        {
            tImage* thumbnail = chapter->mGetChapterThumbnail();
            heights.push_back(thumbnail != nullptr ? thumbnail->mGetHeight() : 0);
        }
        return heights;
    }

    std::vector<tComicBookChapter*> fChapters;
};

TEST_F(tChapterThumbnailTest, EachDataBlockGivesItsChapterAThumbnail)
{
    mMakeChapters({0, 1, 2});
    // A CH# of the given width (none for 0) and a CHI when there is a picture.
    auto data = [](unsigned width, uint32_t number, const tBytes& picture)
    {
        // The CH# value is written with the given byte width, so widths other than 3 let the test
        // check which widths name a chapter.
        tIndexWriter block;
        if (width > 0)
            block.mValues("CH#", width, {number});
        if (!picture.empty())
            block.mBlock("CHI", picture);
        return block;
    };
    const tBytes file = tIndexWriter()
                            .mNested("CDT", data(3, 1, PngPage(4, 11)))
                            .mText("BKN", "between the blocks")
                            .mNested("CDT", data(3, 1, PngPage(4, 12)))
                            .mNested("CDT", data(3, 5, PngPage(4, 13)))
                            .mNested("CDT", data(2, 0, PngPage(4, 14)))
                            .mNested("CDT", data(4, 0, PngPage(4, 15)))
                            .mNested("CDT", data(0, 0, PngPage(4, 16)))
                            .mNested("CDT", data(3, 2, {}))
                            .mFile();
    BookIndexOf(file)->mProcessChapterThumbnails(fChapters);
    // The later block for chapter 1 wins; 5 is no chapter; a CH# of 2 or 4
    // bytes, or none, names none; a block without CHI leaves chapter 2 alone.
    EXPECT_EQ(mHeights(), (std::vector<unsigned long>{0, 12, 0}));
}

TEST_F(tChapterThumbnailTest, ChaptersAreNamedByTheirIndexInTheBook)
{
    // The book lost its chapter 1: the list holds chapters 0 and 2.
    mMakeChapters({0, 2});
    StoreBook::tBookData book;
    // The picture for chapter 2, 20 high, lands on the second list entry because chapters match by
    // their index, not their position; the one for chapter 1 matches nothing.
    book.fChapterThumbnails = {{2, PngPage(4, 20)}, {1, PngPage(4, 21)}};
    BookIndexOf(StoreBook::BookIndex(book).mFile())->mProcessChapterThumbnails(fChapters);
    EXPECT_EQ(mHeights(), (std::vector<unsigned long>{0, 20}));
}

TEST_F(tChapterThumbnailTest, AThumbnailThatDoesNotDecodeLeavesNone)
{
    mMakeChapters({0});
    StoreBook::tBookData book;
    // The later block for chapter 0 wins even though it does not decode, so the 20-high picture
    // read before it is dropped.
    book.fChapterThumbnails = {{0, PngPage(4, 20)}, {0, StoreBook::Bytes("no picture")}};
    BookIndexOf(StoreBook::BookIndex(book).mFile())->mProcessChapterThumbnails(fChapters);
    EXPECT_EQ(mHeights(), (std::vector<unsigned long>{0}));
}

class tIndexSearchTest : public tBookFolderTest
{
protected:
    void mWriteIndex(const std::string& name, const std::string& title)
    {
        // Each index holds its title in BKN, so a test can tell which file the search opened.
        fFolder.mWriteFile(name, tIndexWriter().mText("BKN", title).mFile());
    }
};

TEST_F(tIndexSearchTest, TheIndexIsThePathTheFoldersNameOrTheFirstIndexThere)
{
    const std::string folder = mPath("Title");
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(mPath("Empty"));
    std::filesystem::create_directories(mPath("Only"));
    mWriteIndex("Title/Book.kvdi", "by path");
    mWriteIndex("Title/Title.kvdi", "by folder");
    mWriteIndex("Only/Other.kvdi", "the only one");
    fFolder.mWriteFile("Only/notes.txt", "x");
    struct Case
    {
        std::string path;
        const char* title; // null: none found
        std::string searched;
    };
    // path is rewritten in place to what was searched. An existing file is kept as given. Any
    // other path, a wrong-case name or a .kvd file among them, falls back to its folder; there the
    // index named after the folder is preferred, then the only .kvdi file. notes.txt is skipped,
    // and an empty or missing folder gives null with kIndexMissing.
    for (const Case& c : {
             Case{folder + "/Book.kvdi", "by path", folder + "/Book.kvdi"},
             Case{folder + "/Book.KVDI", "by folder", folder},
             Case{folder + "/Missing.kvdi", "by folder", folder},
             Case{folder + "/chapter1.kvd", "by folder", folder},
             Case{folder, "by folder", folder},
             Case{mPath("Only/Missing.kvdi"), "the only one", mPath("Only")},
             Case{mPath("Only"), "the only one", mPath("Only")},
             Case{mPath("Empty/Book.kvdi"), nullptr, mPath("Empty")},
             Case{mPath("Nowhere"), nullptr, mPath("Nowhere")},
         })
    {
        SCOPED_TRACE(c.path);
        tString path = T(c.path);
        eChapterLoadStatus status = kNothingOpenedYet;
        std::unique_ptr<tKVDBookIndex> index(tKVDBookIndex::mGetIndexFile(path, status));
        EXPECT_EQ(U(path), c.searched);
        if (c.title == nullptr)
        {
            EXPECT_EQ(index, nullptr);
            EXPECT_EQ(status, kIndexMissing);
            continue;
        }
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(status, kChapterLoadSuccess);
        tString title;
        index->mGetStringFromTag("BKN", title);
        EXPECT_EQ(U(title), c.title);
    }
}

TEST_F(tIndexSearchTest, AnIndexFoundButNotUsableGivesItsStatus)
{
    // A found file that cannot be used returns null but still reports why: kIndexEmpty for no
    // bytes, kIndexNewerFormat for form byte 5.
    fFolder.mWriteFile("empty.kvdi", "");
    fFolder.mWriteFile("newer.kvdi", tBytes{5, 'x'});
    for (const auto& [name, status] :
         {std::pair{"empty.kvdi", kIndexEmpty}, std::pair{"newer.kvdi", kIndexNewerFormat}})
    {
        tString path = T(mPath(name));
        eChapterLoadStatus found = kNothingOpenedYet;
        EXPECT_EQ(tKVDBookIndex::mGetIndexFile(path, found), nullptr) << name;
        EXPECT_EQ(found, status) << name;
    }
}

TEST_F(tIndexSearchTest, EnhancedContentIndexesAreReadWheneverAFileIsThere)
{
    fFolder.mWriteFile("audio.kvdec", tIndexWriter().mText("AUR", "u").mFile());
    fFolder.mWriteFile("newer.kvdec", tBytes{9});
    std::filesystem::create_directories(mPath("folder.kvdec"));
    eChapterLoadStatus status = kNothingOpenedYet;
    std::unique_ptr<tKVDChapterECIndex> audio(
        tKVDChapterECIndex::mGetIndexFile(T(mPath("audio.kvdec")), status));
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->mGetEnhancedContentTypes(), 1);
    EXPECT_EQ(audio->mGetThumbnailImage(), nullptr);
    std::unique_ptr<tKVDBookECIndex> newer(
        tKVDBookECIndex::mGetIndexFile(T(mPath("newer.kvdec")), status));
    // Unlike the book index search, an enhanced-content index is returned whatever its status, and
    // the caller checks mGetStatus.
    ASSERT_NE(newer, nullptr) << "whatever its status";
    EXPECT_EQ(newer->mGetStatus(), kIndexNewerFormat);
    // A missing file, a folder with the extension and an empty path all give null from both kinds.
    for (const std::string& path : {mPath("missing.kvdec"), mPath("folder.kvdec"), std::string()})
    {
        EXPECT_EQ(tKVDBookECIndex::mGetIndexFile(T(path), status), nullptr) << path;
        EXPECT_EQ(tKVDChapterECIndex::mGetIndexFile(T(path), status), nullptr) << path;
    }
    // None of the enhanced-content lookups above wrote status, whether the index was found or not.
    EXPECT_EQ(status, kNothingOpenedYet);
}

} // namespace
