#pragma once

#include "MathAndNumbers/point2D.h"
#include "MathAndNumbers/rect2D.h"
#include "MemoryAndData/tAutoPtr.h"
#include "Source/ComicBook/eChapterLoadStatus.h"
#include "Source/ComicBook/eImageType.h"
#include "Source/ComicBook/ePageFormatType.h"
#include "Source/ComicBook/tBookMarkData.h"
#include "StringsAndText/tString.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class tChapterLoadManager;
class tComicBookPage;
class tIFFParser;
class tImage;
class tIOInterface;
class tIOUnarchive;

// One readable sequence of page images taken from one file. Opening lists the
// image members (page i is member name i); the pages are then read one by one
// by the chapter loader, which keeps each page's encoded bytes. Leaving the
// chapter frees the bytes; the pages keep their thumbnails and marks, and
// pages may exist before the chapter is opened (made by the user-data reader).
//
// A chapter has no lock over its pages: its loader works on it while the main
// thread reads only pages the loader has handed over. What several threads do
// touch has locks of its own: the page bytes, which the pages keep within a
// budget (given back far from the reader, read again near it), and the
// chapter thumbnail, which the chapter-icon thread may swap.
class tComicBookChapter
{
public:
    // Stays empty: the extension filter handed to mGetFilenames (empty = none).
    static std::vector<tString> fExtensions;

    // By the path's lower-cased extension: "cbz", "zip", "cbr" and "rar" make
    // an archive chapter, "kvd" a store chapter. A path that is no file gives
    // status 7, any other kind 1; the status is not touched on success. The
    // caller owns the chapter.
    static tComicBookChapter* mChapterFactory(const tString& path, unsigned long chapterIndex,
                                              eChapterLoadStatus& status);

    tComicBookChapter(const tString& path, unsigned long chapterIndex);
    virtual ~tComicBookChapter();

    tComicBookChapter(const tComicBookChapter&) = delete;
    tComicBookChapter& operator=(const tComicBookChapter&) = delete;

    // Lists the members once (0 at once when open): the page count becomes
    // their number and pages beyond it are deleted. A status (0 success).
    virtual long mOpenForReading(tChapterLoadManager* manager);
    // Frees the bytes of every page and closes the chapter.
    virtual void mDoneReading();
    virtual tComicBookPage* mGetPage(unsigned long page);
    virtual tImage* mGetChapterThumbnail() = 0;
    // The chapter's user-data block (page count, read flag, page blocks), kept
    // and owned by the chapter.
    virtual tIFFParser* mGetUserData();
    // Takes the block over and applies it.
    virtual void mLoadUserData(tIFFParser* block);
    // Bit 1: the chapter has an associated audio URL.
    virtual long mGetEnhancedContentTypes();
    virtual bool mGetAssociatedAudioURL(tString& url);
    // The names of the chapter's image members in page order; a status.
    virtual long mGetFilenames(const tString& path, const std::vector<tString>& extensions,
                               std::vector<tString>& names) = 0;
    virtual eImageType mDetermineImageType(const tString& name, long page) const;
    // Reads page page into its page object; a status (0 success).
    virtual long mLoadPage(unsigned long page) = 0;

    // Appends page objects up to page; with a stream, reads its bytes into
    // page page (format single for page 0, sides alternating from page 2 on)
    // and, unless it has one, makes its thumbnail. True when the page now
    // holds bytes.
    bool mAddNewPage(unsigned long page, tIOInterface* stream, eImageType type);

    unsigned long mGetNumberOfPages() const { return fPageCount; }
    // Page objects made so far.
    unsigned long mGetPageListSize() const { return static_cast<unsigned long>(fPages.size()); }

    // The chapter is read, and the page when it exists.
    void mSetCurrentContext(unsigned long page);
    // page < 0: the chapter's read flag.
    bool mCheckReadStatus(long page) const;

    // Marks of pages past the end are ignored.
    void mSetBookmark(unsigned long page, bool on);
    void mSetBookmarkName(unsigned long page, const tString& name);
    void mSetBookmarkText(unsigned long page, const tString& note);
    bool mIsBookmarked(unsigned long page) const;
    const tString& mGetBookmarkName(unsigned long page) const;
    const tString& mGetBookmarkText(unsigned long page) const;
    // Appends the bookmarked pages in page order.
    void mGetBookMarkList(std::vector<tBookMarkData>& out) const;

    unsigned long mGetNumPanels(unsigned long page) const;
    bool mGetPanelRect(unsigned long page, unsigned long panel, rect2D<long>& rect) const;
    bool mGetPanelPolygonPoints(unsigned long page, unsigned long panel,
                                std::vector<point2D<unsigned long>>& points) const;
    tAutoPtr<tImage> mGetPageImage(unsigned long page) const;
    // Owned by the page; null without one.
    tImage* mGetPageThumbnail(unsigned long page) const;
    // Takes the thumbnail over. The one before stays until the chapter is
    // deleted, as the main thread may still draw it.
    void mSetChapterThumbnail(tImage* thumbnail);
    // Runs use on the chapter's thumbnail (null without one) while no other
    // thread can swap it, as the chapter-icon thread may be doing.
    template <class F>
    void mWithChapterThumbnail(F&& use)
    {
        const std::lock_guard<std::recursive_mutex> lock(fThumbnailLock);
        use(mGetChapterThumbnail());
    }

    // The encoded bytes a chapter's pages hold at most (settable for tests).
    static std::atomic<uint64_t> fImageByteBudget;
    // The bytes of page thumbnails made from the pages' own pictures a
    // chapter holds at most (settable for tests): once they are reached, a
    // page read later gets none and the shelf shows the cover for it. The
    // loader reads the pages nearest the reading position first.
    static std::atomic<uint64_t> fThumbnailByteBudget;
    // Those bytes held now; a page adds the difference its new thumbnail makes.
    uint64_t mGetThumbnailBytes() const { return fThumbnailBytes; }
    void mAddThumbnailBytes(int64_t bytes) { fThumbnailBytes += uint64_t(bytes); }
    // Pages this near the focus keep their bytes whatever the budget.
    static constexpr unsigned long kBytesKeptAroundFocus = 2;

    // The page the reader is on, or will start on: the budget keeps the
    // pages nearest it.
    void mSetBudgetFocus(long page) { fBudgetFocus = page; }
    long mGetBudgetFocus() const { return fBudgetFocus; }
    uint64_t mGetHeldImageBytes() const;
    // Gives back the bytes of the pages farthest from the focus, never focus
    // ± kBytesKeptAroundFocus nor pages a decode reads, until the held bytes
    // fit the budget.
    void mKeepImageBytesWithinBudget();
    // mLoadPage, within the budget: first pages farther from the focus than
    // page give their bytes back to make room for expected more (never focus
    // ± kBytesKeptAroundFocus, nor pages a decode reads); when the pages as
    // near or nearer leave no room, the page is read for its thumbnail and
    // keeps no bytes. The status of mLoadPage.
    long mLoadPageWithinBudget(unsigned long page, uint64_t expected);
    // Reads the bytes a page gave back again, through an archive reader of the
    // chapter's own (the loader's never moves). A chapter read forwards only
    // takes back, in the same pass and in archive order, the pages nearest the
    // focus that the budget holds. True when the page holds bytes.
    virtual bool mReadImageBytesBack(unsigned long page);
    // The archive is read forwards only (RAR): pages load in archive order.
    virtual bool mReadsForwardOnly() const { return false; }
    // The page list's length becomes the page count (the loader, when done).
    void mCountPagesMade() { fPageCount = static_cast<unsigned long>(fPages.size()); }

    bool mIsOpen() const { return fOpen; }
    bool mIsRead() const { return fRead; }
    const tString& mGetPath() const { return fPath; }
    unsigned long mGetChapterIndex() const { return fChapterIndex; }
    const tString& mGetTitle() const { return fTitle; }
    void mSetTitle(const tString& title) { fTitle = title; }
    const std::vector<tString>& mGetMemberNames() const { return fMemberNames; }
    // Where the member of page page stands in the archive's own listing, so
    // that pages can be read in archive order (a RAR archive is read forwards
    // only); the page itself for a chapter that does not reorder its members.
    unsigned long mGetMemberPlace(unsigned long page) const;

protected:
    // The page object, or null past the end of the list.
    tComicBookPage* mPageAt(unsigned long page) const;
    // Appends empty page objects until page page exists.
    void mMakePagesUpTo(unsigned long page);
    // Reads the stream's bytes into the existing page page with the format and
    // side and, unless it has one, makes its thumbnail; true when the page now
    // holds bytes (false without a stream).
    bool mReadPageBytes(unsigned long page, tIOInterface* stream, eImageType type,
                        ePageFormatType format, unsigned long side);
    // The reader through which bytes are read back, owned by the caller; null
    // when the archive does not open.
    virtual tIOUnarchive* mOpenBackReader();
    // Pages whose bytes a forwards-only read back takes with page, in archive
    // order.
    std::vector<unsigned long> mPagesToTakeBack(unsigned long page) const;
    void mCloseBackReader();
    // With the budget's lock: gives back pages farther from the focus than
    // distance (ULONG_MAX: any beyond the kept ones) until room more fits
    // beside the bytes held and those reads under way will bring.
    void mGiveBackFartherThan(unsigned long distance, uint64_t room);

    bool fOpen = false;
    tString fPath;
    // The loader sets it while the main thread reads it.
    std::atomic<unsigned long> fPageCount = 0;
    std::vector<tComicBookPage*> fPages;
    std::unique_ptr<tIFFParser> fUserData;
    bool fRead = false;
    std::vector<tString> fMemberNames;
    // Parallel to fMemberNames when mGetFilenames reorders, else empty.
    std::vector<unsigned long> fMemberPlaces;
    unsigned long fChapterIndex;
    tString fTitle;
    // Read without the lock; swapped under it.
    std::atomic<tImage*> fThumbnail = nullptr;
    std::atomic<uint64_t> fThumbnailBytes = 0;

private:
    // Recursive: finding the thumbnail may set it.
    std::recursive_mutex fThumbnailLock;
    std::vector<tImage*> fReplacedThumbnails;
    std::atomic<long> fBudgetFocus = 0;
    // The page mLoadPageWithinBudget reads without keeping its bytes, or -1.
    long fPageReadWithoutBytes = -1;
    // The bytes reads under way will bring, under the budget's lock.
    uint64_t fBytesComing = 0;
    // One give-back decision at a time, and one read back at a time.
    mutable std::mutex fBudgetLock;
    std::mutex fBackReadLock;
    std::unique_ptr<tIOUnarchive> fBackReader;
};
