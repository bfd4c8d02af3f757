#pragma once

#include "Source/ComicBook/eChapterLoadStatus.h"
#include "Source/ComicBook/eImageType.h"
#include "Source/ComicBook/tBookMarkData.h"
#include "StringsAndText/tString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class tChapterLoadManager;
class tChapterThumbnailHandOver;
class tComicBookChapter;
class tFSFileSystemObject;
class tIFFParser;
class tImage;
class tIOInterface;

// An open comic book: its path, its chapters in reading order, the reading
// position and the per-book user-data file, which keeps from one run to the
// next the position, the read marks and the bookmarks. An archive of images
// is a book of one chapter. The book has no lock: it is opened on whatever
// thread asks and then belongs to the main thread.
//
// The user-data file lives in the user-data folder under the book's base
// name: for an archive book followed by "-" and the CRC-32 of its absolute
// path (eight lower-case hex digits), so books of one base name in two folders
// keep apart; for a store book followed by its store id (tFolderComicBook). It is a tagged-chunk
// file, 4-character tags and 4-byte big-endian lengths at every level; the reader walks each level,
// so the order of blocks does not matter, and skips blocks of the wrong size (a file that does not
// end with a whole block is damaged and read not at all):
//
//   UDVR  1 byte: format version 1 (a missing or other version: file ignored)
//   CLOC  2 + 2 bytes: current chapter and page index
//   CHAP  per chapter: CIDX (2 bytes: its index in the book), NPAG (2 bytes:
//         its page count), READ (1 byte), and per page that is read or
//         bookmarked a PAGE block: PIDX (2 bytes: its index), READ (1 byte,
//         when read), BMRK and BMKN (the bookmark's note and name, UTF-8,
//         when bookmarked)
//
// Values are big-endian; indexes above 65,535 are not written.
class tComicBook
{
public:
    // By the path's lower-cased extension: "cbz", "zip", "cbr" and "rar" make
    // a book of one archive chapter (nothing is read yet); "kvdi" a store book
    // (tFolderComicBook), which reads its index now: status 18 (and null)
    // when it has no usable one; any other null with status 0. The caller
    // owns the book.
    static tComicBook* mOpenComicBook(const tString& path, eChapterLoadStatus& status);

    // The most pixels a picture of a book (a page, a thumbnail, a chapter's
    // picture) may state, 8192 x 8192: far above any scan of a page or a
    // spread, and a quarter of what the image library takes. Every decode of
    // a book's picture is held to it by the size the file states, before its
    // pixels are allocated; a picture over it decodes as nothing, as a
    // damaged one does.
    static constexpr uint64_t kMaxPicturePixels = uint64_t(1) << 26;

    // A picture decoded from the stream, owned by the caller; null when the
    // stream is not open for reading, does not decode or states more than
    // kMaxPicturePixels. The type is not used.
    static tImage* mLoadImage(tIOInterface* stream, eImageType type);
    // The same for a picture wanted at least minimumHeight rows high: a JPEG
    // comes reduced by the decoder to the smallest eighth of its size still
    // that high, any other picture whole; its own size goes to width and
    // height.
    static tImage* mLoadImage(tIOInterface* stream, uint32_t minimumHeight, uint32_t& width,
                              uint32_t& height);
    // 2 for a name whose format the image library knows, else 3.
    static eImageType mDetermineImageType(const tString& fileName);

    virtual ~tComicBook();

    tComicBook(const tComicBook&) = delete;
    tComicBook& operator=(const tComicBook&) = delete;

    // Names the user-data file, runs mPreload, reads the user data and opens
    // the current chapter through the manager; a status (0 success), after
    // which the book is open for reading or not.
    long mOpenForReading(tChapterLoadManager* manager);
    // Switches to another chapter through the manager: -1 past the end, 16
    // when not open for reading, the chapter's opening status when that fails
    // (nothing changes then), else 0; the chapter left frees its page bytes.
    long mLoadChapter(unsigned long chapter, tChapterLoadManager* manager);

    virtual bool mIsValid() { return fValid; }
    // Saves the user data and deletes every chapter; no chapter is current
    // afterwards.
    virtual void mDoneReading();
    // The current chapter for chapter < 0.
    virtual void mCloseChapter(long chapter);
    // Of the current chapter for chapter < 0; 0 past the end.
    virtual long mGetEnhancedContentTypes(long chapter);
    virtual bool mGetAssociatedAudioURL(long chapter, tString& url);
    // Nothing for an archive book; a store book gives its eight data texts.
    virtual void mGetBookData(std::vector<tString>& data);
    virtual tImage* mGetBookThumbnail();
    // Owned by the chapter or its page; null past the end.
    virtual tImage* mGetChapterThumbnail(unsigned long chapter) const;
    // Empty for an archive book.
    virtual void mGetBookID(tString& id) const;
    // Writes the whole user-data file, replacing the last one only once the
    // new one is complete. Nothing before mLoadUserData made the file object,
    // nor for a book without chapters (whose marks are gone).
    virtual void mSaveUserData();
    // Reads the user-data file; a missing, empty or damaged one leaves the
    // defaults (chapter 0, page 0, nothing read or bookmarked).
    virtual void mLoadUserData();
    // Run by mOpenForReading after the user-data path has the base name and
    // before ".dat" and the user data: appends the archive book's path key.
    virtual long mPreload();
    // The work of the chapter-icon thread, which runs while the first chapter
    // loads: made here, it holds what it reads and gives the thumbnails to
    // the chapters through the hand-over, so that it may outlive the book
    // and nobody waits for it. A store book reads its chapters' thumbnails
    // from its index; an archive book has none to read (no work).
    virtual std::function<void()> mMakeChapterThumbnailWork() { return {}; }
    const std::shared_ptr<tChapterThumbnailHandOver>& mGetThumbnailHandOver() const
    {
        return fThumbnailHandOver;
    }

    // Applies a user-data file's bytes (see above); the defaults stay for
    // whatever the bytes do not give.
    void mApplyUserData(const unsigned char* bytes, unsigned long length);
    // The bytes mSaveUserData writes.
    std::vector<unsigned char> mMakeUserData();

    tComicBookChapter* mGetChapter(unsigned long index) const;
    // Records the position when chapter exists: the chapter is marked read,
    // and the page when it exists. The current chapter is not changed.
    void mSetCurrentContext(unsigned long chapter, unsigned long page);
    // page < 0: the chapter's read flag.
    bool mCheckReadStatus(unsigned long chapter, long page) const;
    // Whether the pages of the current chapter can be read panel by panel:
    // every page has panels, or some have and some have not.
    bool mSupportsPanels() const;

    // On the current chapter; each change saves the user data at once.
    void mSetBookmark(unsigned long page, bool on);
    void mSetBookmarkText(unsigned long page, const tString& note);
    void mSetBookmarkName(unsigned long page, const tString& name);
    // Chapter by chapter, page by page.
    void mGetBookMarkList(std::vector<tBookMarkData>& out) const;
    // One line per bookmark: chapter index, TAB, chapter title, TAB, page
    // index, TAB, note, LF, in UTF-8. Nothing unless the stream is open for
    // writing.
    void mExportBookmarkText(tIOInterface* stream);

    bool mIsOpenForReading() const { return fOpenForReading; }
    const tString& mGetPath() const { return fPath; }
    const tString& mGetUserDataPath() const { return fUserDataPath; }
    unsigned long mGetChapterCount() const { return fChapterCount; }
    tComicBookChapter* mGetCurrentChapter() const { return fCurrentChapter; }
    unsigned long mGetCurrentChapterIndex() const { return fCurrentChapterIndex; }
    unsigned long mGetCurrentPageIndex() const { return fCurrentPageIndex; }

protected:
    explicit tComicBook(const tString& path);

    // Takes the chapter over as the last one; the first becomes current.
    void mAppendChapter(tComicBookChapter* chapter);

    bool fValid = true;
    bool fOpenForReading = false;
    tString fPath;
    tString fUserDataPath;
    std::unique_ptr<tFSFileSystemObject> fUserDataFile;
    unsigned long fChapterCount = 0;
    std::vector<tComicBookChapter*> fChapters;
    tComicBookChapter* fCurrentChapter = nullptr;
    unsigned long fCurrentChapterIndex = 0;
    unsigned long fCurrentPageIndex = 0;
    // Over fChapters, which change only under its hold.
    std::shared_ptr<tChapterThumbnailHandOver> fThumbnailHandOver;
};
