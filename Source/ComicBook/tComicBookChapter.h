#pragma once

#include "MathAndNumbers/point2D.h"
#include "MathAndNumbers/rect2D.h"
#include "MemoryAndData/tAutoPtr.h"
#include "Source/ComicBook/eChapterLoadStatus.h"
#include "Source/ComicBook/eImageType.h"
#include "Source/ComicBook/ePageFormatType.h"
#include "Source/ComicBook/tBookMarkData.h"
#include "StringsAndText/tString.h"

#include <memory>
#include <vector>

class tChapterLoadManager;
class tComicBookPage;
class tIFFParser;
class tImage;
class tIOInterface;

// One readable sequence of page images taken from one file. Opening lists the
// image members (page i is member name i); the pages are then read one by one
// by the chapter loader, which keeps each page's encoded bytes. Leaving the
// chapter frees the bytes; the pages keep their thumbnails and marks, and
// pages may exist before the chapter is opened (made by the user-data reader).
//
// A chapter has no lock: its loader works on it while the main thread reads
// only pages the loader has handed over.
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
    // Takes the thumbnail over, deleting the one before.
    void mSetChapterThumbnail(tImage* thumbnail);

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

    bool fOpen = false;
    tString fPath;
    unsigned long fPageCount = 0;
    std::vector<tComicBookPage*> fPages;
    std::unique_ptr<tIFFParser> fUserData;
    bool fRead = false;
    std::vector<tString> fMemberNames;
    // Parallel to fMemberNames when mGetFilenames reorders, else empty.
    std::vector<unsigned long> fMemberPlaces;
    unsigned long fChapterIndex;
    tString fTitle;
    tImage* fThumbnail = nullptr;
};
