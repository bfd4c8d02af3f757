/*
 * Represents one chapter of a comic book: a file of page images, each held by a page object, plus
 * the chapter's read flag, bookmarks, panels and thumbnail. mChapterFactory picks the concrete
 * kind from the file's extension. mOpenForReading lists the image members through the subclass's
 * mGetFilenames and sets the page count; page objects are then appended by mAddNewPage as pages
 * are read, or earlier by mLoadUserData so that saved marks have a page to live on. mGetUserData
 * and mLoadUserData write and read the same nested block layout (NPAG, READ, then one PAGE block
 * per page), and the per-page getters and setters return a neutral value for any page with no page
 * object.
 */
#include "Source/ComicBook/tComicBookChapter.h"

#include "Database/tIFFParser.h"
#include "Files/FileSystem.h"
#include "IOInterface/tIOUnarchive.h"
#include "Image/tImage.h"
#include "Source/ComicBook/qUserDataBlocks.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tComicBookPage.h"
#include "Source/ComicBook/tCompressedFileComicChapter.h"
#include "Source/ComicBook/tKVDFileComicChapter.h"

#include <algorithm>

std::vector<tString> tComicBookChapter::fExtensions;

namespace
{

// Page and page-count values are 16 bits wide in the user-data file.
constexpr unsigned long kLargestCount = 0xFFFF;

// Returns a reference to a function-local static so that mGetBookmarkName can return a reference
// for a missing page that outlives the call.
const tString& EmptyBookmarkName()
{
    static const tString kEmptyBookmarkName;
    return kEmptyBookmarkName;
}

const tString& EmptyBookmarkText()
{
    static const tString kEmptyBookmarkText;
    return kEmptyBookmarkText;
}

} // namespace

tComicBookChapter* tComicBookChapter::mChapterFactory(const tString& path,
                                                      unsigned long chapterIndex,
                                                      eChapterLoadStatus& status)
{
    // Any result other than kFSNoErr, including a path that names a directory, counts as a missing
    // file.
    if (FS_IsAFile(path) != kFSNoErr)
    {
        status = kChapterFileNotFound;
        return nullptr;
    }
    tString extension;
    FS_GetExtension(path, extension);
    extension.mAllAsciiLower();
    // The extension was lower-cased first, so "CBZ" or "Rar" also match.
    for (const char* archive : {"cbz", "zip", "cbr", "rar"})
        if (tString::mStrCmp(extension, archive) == 0)
            return new tCompressedFileComicChapter(path, chapterIndex);
    if (tString::mStrCmp(extension, "kvd") == 0)
        return new tKVDFileComicChapter(path, chapterIndex);
    status = kChapterUnknownKind;
    return nullptr;
}

tComicBookChapter::tComicBookChapter(const tString& path, unsigned long chapterIndex)
    : fPath(path), fChapterIndex(chapterIndex)
{
    // The title defaults to the index's digits, e.g. chapter 3 gets "3", until mSetTitle replaces
    // it.
    fTitle.mSetInt64u(chapterIndex);
}

tComicBookChapter::~tComicBookChapter()
{
    // The chapter owns its pages, the current thumbnail and every thumbnail it has replaced, so
    // all are deleted here.
    for (tComicBookPage* page : fPages)
        delete page;
    delete fThumbnail.load();
    for (tImage* replaced : fReplacedThumbnails)
        delete replaced;
}

long tComicBookChapter::mOpenForReading(tChapterLoadManager*)
{
    // A second open returns success without listing the members again.
    if (fOpen)
        return kChapterLoadSuccess;
    // Cleared before listing so that a reordering left from an earlier open cannot outlive it; the
    // subclass's mGetFilenames may fill it again.
    fMemberPlaces.clear();
    const long status = mGetFilenames(fPath, fExtensions, fMemberNames);
    if (status != kChapterLoadSuccess)
    {
        fOpen = false;
        return status;
    }
    // A place list that is not parallel to the names is dropped, and mGetMemberPlace then falls
    // back to the page number itself.
    if (fMemberPlaces.size() != fMemberNames.size())
        fMemberPlaces.clear();
    fPageCount = static_cast<unsigned long>(fMemberNames.size());
    // Page objects that mLoadUserData made past the real member count are deleted, e.g. saved
    // marks for page 40 of a 30-page archive.
    while (fPages.size() > fPageCount)
    {
        delete fPages.back();
        fPages.pop_back();
    }
    fOpen = true;
    return kChapterLoadSuccess;
}

void tComicBookChapter::mDoneReading()
{
    fOpen = false;
    // Bounded by both values because fewer page objects than the count may exist while pages are
    // still being read.
    const size_t count = std::min<size_t>(fPageCount, fPages.size());
    for (size_t i = 0; i < count; ++i)
        fPages[i]->mDoneReading();
    mCloseBackReader();
}

tComicBookPage* tComicBookChapter::mPageAt(unsigned long page) const
{
    return page < fPages.size() ? fPages[page] : nullptr;
}

tComicBookPage* tComicBookChapter::mGetPage(unsigned long page)
{
    return mPageAt(page);
}

tIFFParser* tComicBookChapter::mGetUserData()
{
    // A new parser replaces the one kept from the previous call, so an earlier returned pointer
    // dangles after this call.
    fUserData = std::make_unique<tIFFParser>(kUserDataTagWidth, kUserDataLengthWidth, 512);
    // Pages from the count on are not told apart by the file: not written.
    const unsigned long count = std::min<unsigned long>(mGetPageListSize(), kLargestCount);
    // Clamped to fit the 16-bit field; with 70000 page objects, 65535 is written and only that
    // many PAGE blocks follow.
    const uint16_t pages = uint16_t(count);
    fUserData->mAdd16BitDataBlock("NPAG", 1, &pages);
    const unsigned char read = fRead ? 1 : 0;
    fUserData->mAddBlock("READ", 1, &read);
    // Every page of the list: a chapter not opened this time keeps the marks
    // it read from the file.
    for (unsigned long i = 0; i < count; ++i)
    {
        // Each page's block is freed once copied into the chapter block; a page that gives no
        // block is left out.
        const std::unique_ptr<tIFFParser> page(fPages[i]->mGetUserData());
        if (page != nullptr)
            fUserData->mAddNestedBlock("PAGE", *page);
    }
    return fUserData.get();
}

void tComicBookChapter::mLoadUserData(tIFFParser* block)
{
    fUserData.reset(block);
    if (block == nullptr)
        return;
    // Only the first NPAG and the first READ count; later duplicates are ignored. PAGE offsets are
    // gathered for a second pass, since their indices are checked against the count, which may
    // come after them.
    bool haveCount = false, haveRead = false;
    uint16_t count = 0;
    std::vector<unsigned long> pageBlocks;
    qForEachBlock(*block,
                  [&](const char* tag, unsigned long offset, unsigned long length)
                  {
                      unsigned char read = 0;
                      if (qIsTag(tag, "NPAG") && !haveCount)
                          haveCount = qRead16BitBlock(*block, tag, offset, length, 1, &count);
                      else if (qIsTag(tag, "READ") && !haveRead &&
                               qReadByteBlock(*block, tag, offset, length, read))
                      {
                          haveRead = true;
                          fRead = read != 0;
                      }
                      else if (qIsTag(tag, "PAGE"))
                          pageBlocks.push_back(offset);
                  });
    // Without a page count no page marks are applied, though a READ block already set the flag.
    if (!haveCount)
        return;
    for (unsigned long offset : pageBlocks)
    {
        tIFFParser page(kUserDataTagWidth, kUserDataLengthWidth, 256);
        // A PAGE block that does not parse is skipped, and the others are still read.
        if (block->mGetNestedBlock("PAGE", offset, page, true, false) != 0)
            continue;
        uint16_t index = 0;
        bool haveIndex = false;
        qForEachBlock(page,
                      [&](const char* tag, unsigned long at, unsigned long length)
                      {
                          if (qIsTag(tag, "PIDX") && !haveIndex)
                              haveIndex = qRead16BitBlock(page, tag, at, length, 1, &index);
                      });
        // An index at or past the saved count is dropped, e.g. PIDX 25 when NPAG is 20.
        if (!haveIndex || index >= count)
            continue;
        // Page objects exist before the chapter is opened, for the marks; only
        // as far as a page with marks, so a damaged count costs nothing.
        mAddNewPage(index, nullptr, kImageSupported);
        // mAddNewPage with no stream only appends page objects up to index, so this slot now
        // exists.
        fPages[index]->mLoadUserData(&page);
    }
}

long tComicBookChapter::mGetEnhancedContentTypes()
{
    return 0;
}

bool tComicBookChapter::mGetAssociatedAudioURL(tString&)
{
    return false;
}

eImageType tComicBookChapter::mDetermineImageType(const tString& name, long) const
{
    return tComicBook::mDetermineImageType(name);
}

bool tComicBookChapter::mAddNewPage(unsigned long page, tIOInterface* stream, eImageType type)
{
    mMakePagesUpTo(page);
    // Page 0 is a single page. From page 2 on, even pages get side 1 and odd pages side 0; page 1
    // gets side 0.
    const ePageFormatType format = page == 0 ? kPageFormatSingle : kPageFormatNormal;
    const unsigned long side = page >= 2 && page % 2 == 0 ? 1 : 0;
    return mReadPageBytes(page, stream, type, format, side);
}

void tComicBookChapter::mMakePagesUpTo(unsigned long page)
{
    while (fPages.size() <= page)
    {
        // Each new page is numbered by its position in the list, so indices always match slots.
        fPages.push_back(new tComicBookPage(static_cast<unsigned long>(fPages.size())));
        fPages.back()->mSetOwner(this);
    }
}

bool tComicBookChapter::mReadPageBytes(unsigned long page, tIOInterface* stream, eImageType type,
                                       ePageFormatType format, unsigned long side)
{
    tComicBookPage* target = mPageAt(page);
    if (stream == nullptr || target == nullptr)
        return false;
    // The page mLoadPageWithinBudget chose to read without keeping bytes goes through
    // mLoadGivingBack instead.
    if (static_cast<long>(page) == fPageReadWithoutBytes)
        return target->mLoadGivingBack(stream, type, format, side);
    if (!target->mLoadMainImage(stream, type, format, side))
        return false;
    // Bytes read again (the loader may give them back and read them later)
    // keep the thumbnail made the first time.
    if (target->mGetThumbnail() == nullptr)
        target->mLoadThumbnail(nullptr, type);
    return true;
}

void tComicBookChapter::mSetCurrentContext(unsigned long page)
{
    // The chapter is marked read even when the page has no page object yet.
    fRead = true;
    if (tComicBookPage* target = mPageAt(page))
        target->mSetRead(true);
}

bool tComicBookChapter::mCheckReadStatus(long page) const
{
    if (page < 0)
        return fRead;
    const tComicBookPage* target = mPageAt(static_cast<unsigned long>(page));
    return target != nullptr && target->mIsRead();
}

void tComicBookChapter::mSetBookmark(unsigned long page, bool on)
{
    if (tComicBookPage* target = mPageAt(page))
        target->mSetBookmarked(on);
}

void tComicBookChapter::mSetBookmarkName(unsigned long page, const tString& name)
{
    if (tComicBookPage* target = mPageAt(page))
        target->mSetBookmarkName(name);
}

void tComicBookChapter::mSetBookmarkText(unsigned long page, const tString& note)
{
    if (tComicBookPage* target = mPageAt(page))
        target->mSetBookmarkNote(note);
}

bool tComicBookChapter::mIsBookmarked(unsigned long page) const
{
    const tComicBookPage* target = mPageAt(page);
    return target != nullptr && target->mIsBookmarked();
}

const tString& tComicBookChapter::mGetBookmarkName(unsigned long page) const
{
    const tComicBookPage* target = mPageAt(page);
    return target != nullptr ? target->mGetBookmarkName() : EmptyBookmarkName();
}

const tString& tComicBookChapter::mGetBookmarkText(unsigned long page) const
{
    const tComicBookPage* target = mPageAt(page);
    return target != nullptr ? target->mGetBookmarkNote() : EmptyBookmarkText();
}

void tComicBookChapter::mGetBookMarkList(std::vector<tBookMarkData>& out) const
{
    // Walks every page object made, including ones made from saved user data before opening.
    for (const tComicBookPage* page : fPages)
        if (page->mIsBookmarked())
            out.push_back({fChapterIndex, fTitle, page->mGetIndex(), page->mGetBookmarkName(),
                           page->mGetBookmarkNote()});
}

unsigned long tComicBookChapter::mGetNumPanels(unsigned long page) const
{
    const tComicBookPage* target = mPageAt(page);
    return target != nullptr ? target->mGetNumPanels() : 0;
}

bool tComicBookChapter::mGetPanelRect(unsigned long page, unsigned long panel,
                                      rect2D<long>& rect) const
{
    const tComicBookPage* target = mPageAt(page);
    return target != nullptr && target->mGetPanelRect(panel, rect);
}

bool tComicBookChapter::mGetPanelPolygonPoints(unsigned long page, unsigned long panel,
                                               std::vector<point2D<unsigned long>>& points) const
{
    const tComicBookPage* target = mPageAt(page);
    return target != nullptr && target->mGetPanelPolygonPoints(panel, points);
}

tAutoPtr<tImage> tComicBookChapter::mGetPageImage(unsigned long page) const
{
    const tComicBookPage* target = mPageAt(page);
    return target != nullptr ? target->mGetImage() : tAutoPtr<tImage>();
}

tImage* tComicBookChapter::mGetPageThumbnail(unsigned long page) const
{
    const tComicBookPage* target = mPageAt(page);
    return target != nullptr ? target->mGetThumbnail() : nullptr;
}

void tComicBookChapter::mSetChapterThumbnail(tImage* thumbnail)
{
    const std::lock_guard<std::recursive_mutex> lock(fThumbnailLock);
    // Swapped under the lock while readers may load the atomic without it.
    tImage* const before = fThumbnail.exchange(thumbnail);
    if (before == thumbnail)
        return;
    // One set again leaves the kept ones, so it is deleted once.
    std::erase(fReplacedThumbnails, thumbnail);
    if (before != nullptr)
        fReplacedThumbnails.push_back(before);
}

unsigned long tComicBookChapter::mGetMemberPlace(unsigned long page) const
{
    // With places {2, 0, 1}, page 0 is member 2 in archive order; with no place list, page 5 maps
    // to 5.
    return page < fMemberPlaces.size() ? fMemberPlaces[page] : page;
}
