/*
 * Opens books by file extension, decodes their pictures within the pixel limit, and keeps the
 * chapter list and the reading position. The chapter list changes only while the thumbnail
 * hand-over is held, so the chapter-icon thread never sees it half changed. The destructor closes
 * that hand-over before any chapter is deleted. mOpenForReading must succeed before mLoadChapter
 * does anything but range-check. Bookmark changes go to the current chapter and save the user data
 * each time.
 */
#include "Source/ComicBook/tComicBook.h"

#include "BasicEngine/qCheck.h"
#include "Files/FileSystem.h"
#include "Files/tFSFileSystemObject.h"
#include "IOInterface/tIOInterface.h"
#include "IOInterface/tIOStreamBytes.h"
#include "Image/ImageBuffers.h"
#include "Source/ComicBook/tChapterLoadManager.h"
#include "Source/ComicBook/tChapterThumbnailHandOver.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/ComicBook/tCompressedFileComicChapter.h"
#include "Source/ComicBook/tFolderComicBook.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/tFreeImageLibImage.h"

#include <algorithm>
#include <memory>

tComicBook* tComicBook::mOpenComicBook(const tString& path, eChapterLoadStatus& status)
{
    status = kChapterLoadSuccess;
    tString extension;
    FS_GetExtension(path, extension);
    extension.mAllAsciiLower();
    if (tString::mStrCmp(extension, "kvdi") == 0)
    {
        tComicBook* book = new tFolderComicBook(path);
        if (book->mIsValid())
            return book;
        delete book;
        status = kStoreBookUnusable;
        return nullptr;
    }
    // The extension was lower-cased above, so "Book.CBZ" matches "cbz". The single archive chapter
    // gets index 0 and nothing is read from it yet.
    for (const char* archive : {"cbz", "zip", "cbr", "rar"})
        if (tString::mStrCmp(extension, archive) == 0)
        {
            tComicBook* book = new tComicBook(path);
            book->mAppendChapter(new tCompressedFileComicChapter(path, 0));
            return book;
        }
    return nullptr;
}

tImage* tComicBook::mLoadImage(tIOInterface* stream, eImageType)
{
    if (stream == nullptr || !stream->mIsOpenForRead())
        return nullptr;
    // The limit holds while this scope lives, which covers the decode below.
    const tImagePixelLimitScope limit(kMaxPicturePixels);
    tFreeImageLibImage* image = new tFreeImageLibImage();
    if (!image->mLoadImageFromOpenFile(stream))
    {
        delete image;
        return nullptr;
    }
    return image;
}

tImage* tComicBook::mLoadImage(tIOInterface* stream, uint32_t minimumHeight, uint32_t& width,
                               uint32_t& height)
{
    // The sizes are zeroed first so a caller never reads them after a skipped decode. The second
    // reset clears whatever a failed decode left in them.
    width = height = 0;
    if (stream == nullptr || !stream->mIsOpenForRead())
        return nullptr;
    const tImagePixelLimitScope limit(kMaxPicturePixels);
    // The unique_ptr frees the image on the failure path; release passes ownership to the caller
    // only on success.
    auto image = std::make_unique<tFreeImageLibImage>();
    if (!image->mLoadScaledImageFromOpenFile(stream, minimumHeight, width, height))
    {
        width = height = 0;
        return nullptr;
    }
    return image.release();
}

eImageType tComicBook::mDetermineImageType(const tString& fileName)
{
    return tFreeImageLibImage::mFileIsSupportedByFreeImage(fileName) ? kImageSupported
                                                                     : kImageNotAnImage;
}

// The hand-over points into this object's fChapters and may outlive the book through the shared
// pointer. That is why the destructor closes it before deleting the chapters.
tComicBook::tComicBook(const tString& path)
    : fPath(path), fThumbnailHandOver(std::make_shared<tChapterThumbnailHandOver>(&fChapters))
{
}

tComicBook::~tComicBook()
{
    // Closed first, so that from now on the icon thread's mGive deletes its thumbnail instead of
    // finding a chapter that is being deleted.
    fThumbnailHandOver->mClose();
    for (tComicBookChapter* chapter : fChapters)
        delete chapter;
}

void tComicBook::mAppendChapter(tComicBookChapter* chapter)
{
    // Held for the whole append, so the icon thread's search never sees the vector while push_back
    // may reallocate it.
    const auto hold = fThumbnailHandOver->mHold();
    fChapters.push_back(chapter);
    fChapterCount = static_cast<unsigned long>(fChapters.size());
    if (fCurrentChapter == nullptr)
    {
        fCurrentChapter = chapter;
        fCurrentChapterIndex = 0;
        fCurrentPageIndex = 0;
    }
}

long tComicBook::mOpenForReading(tChapterLoadManager* manager)
{
    Q_CHECK_RETURN(manager != nullptr, kNoChapterToLoad);
    tString baseName;
    FS_GetBaseName(fPath, baseName);
    // mPreload sees the path without ".dat" and may extend it. ".dat" is appended even when
    // mPreload fails.
    FS_JoinPaths(gKvdGlobals.mGetUserDataFolder(), baseName, fUserDataPath);
    long result = mPreload();
    fUserDataPath.mAppendString(".dat");
    if (result == kChapterLoadSuccess)
    {
        mLoadUserData();
        // The position passed on is whatever mLoadUserData left in the current-chapter and page
        // fields.
        result = manager->mOpenForReading(fCurrentChapter, long(fCurrentChapterIndex),
                                          long(fCurrentPageIndex));
    }
    // Any failure, including one from mPreload, leaves the book closed, so later mLoadChapter
    // calls return 16.
    fOpenForReading = result == kChapterLoadSuccess;
    return result;
}

long tComicBook::mLoadChapter(unsigned long chapter, tChapterLoadManager* manager)
{
    // The range is checked before the open state, so a chapter past the end gives -1 even on a
    // closed book.
    if (chapter >= fChapterCount)
        return -1;
    if (!fOpenForReading)
        return kBookNotOpenForReading;
    Q_CHECK_RETURN(manager != nullptr, kNoChapterToLoad);
    tComicBookChapter* next = fChapters[chapter];
    const long status = manager->mOpenForReading(next, long(chapter), manager->mGetStartPage());
    if (status != kChapterLoadSuccess)
        return status;
    // The book changes only after the manager has accepted the chapter. The chapter left gets
    // mDoneReading unless the same chapter was reloaded.
    fCurrentChapterIndex = chapter;
    if (fCurrentChapter != nullptr && fCurrentChapter != next)
        fCurrentChapter->mDoneReading();
    fCurrentChapter = next;
    return kChapterLoadSuccess;
}

void tComicBook::mDoneReading()
{
    // Saved first: once the chapters are gone, mSaveUserData writes nothing.
    mSaveUserData();
    fChapterCount = 0;
    fOpenForReading = false;
    const auto hold = fThumbnailHandOver->mHold();
    while (!fChapters.empty())
    {
        // Deleted under the hold, so the icon thread cannot find a chapter after it has been
        // freed.
        delete fChapters.back();
        fChapters.pop_back();
    }
    fCurrentChapter = nullptr;
}

void tComicBook::mCloseChapter(long chapter)
{
    if (chapter < 0)
    {
        if (fCurrentChapter != nullptr)
            fCurrentChapter->mDoneReading();
    }
    else if (static_cast<unsigned long>(chapter) < fChapterCount)
        fChapters[static_cast<size_t>(chapter)]->mDoneReading();
}

long tComicBook::mGetEnhancedContentTypes(long chapter)
{
    if (chapter < 0)
        return fCurrentChapter != nullptr ? fCurrentChapter->mGetEnhancedContentTypes() : 0;
    if (static_cast<unsigned long>(chapter) >= fChapterCount)
        return 0;
    return fChapters[static_cast<size_t>(chapter)]->mGetEnhancedContentTypes();
}

bool tComicBook::mGetAssociatedAudioURL(long chapter, tString& url)
{
    if (chapter < 0)
        return fCurrentChapter != nullptr && fCurrentChapter->mGetAssociatedAudioURL(url);
    if (static_cast<unsigned long>(chapter) >= fChapterCount)
        return false;
    return fChapters[static_cast<size_t>(chapter)]->mGetAssociatedAudioURL(url);
}

void tComicBook::mGetBookData(std::vector<tString>&)
{
}

tImage* tComicBook::mGetBookThumbnail()
{
    return mGetChapterThumbnail(0);
}

tImage* tComicBook::mGetChapterThumbnail(unsigned long chapter) const
{
    return chapter < fChapterCount ? fChapters[chapter]->mGetChapterThumbnail() : nullptr;
}

void tComicBook::mGetBookID(tString& id) const
{
    id = tString();
}

tComicBookChapter* tComicBook::mGetChapter(unsigned long index) const
{
    return index < fChapterCount ? fChapters[index] : nullptr;
}

void tComicBook::mSetCurrentContext(unsigned long chapter, unsigned long page)
{
    if (chapter >= fChapterCount)
        return;
    fCurrentPageIndex = page;
    fCurrentChapterIndex = chapter;
    fChapters[chapter]->mSetCurrentContext(page);
}

bool tComicBook::mCheckReadStatus(unsigned long chapter, long page) const
{
    return chapter < fChapterCount && fChapters[chapter]->mCheckReadStatus(page);
}

bool tComicBook::mSupportsPanels() const
{
    if (fCurrentChapter == nullptr)
        return false;
    const unsigned long pages = fCurrentChapter->mGetNumberOfPages();
    // minimum starts at 2, so it is capped there. With panel counts 1, 1, 1, minimum is 1 and sum
    // 3 equals 3 × 1, giving false. With 1, 3, 1, sum 5 differs from 3, giving true. With every
    // count 2 or more, minimum stays 2, giving true. A chapter with no pages also keeps minimum 2
    // and gives true.
    unsigned long minimum = 2, sum = 0;
    for (unsigned long i = 0; i < pages; ++i)
    {
        const unsigned long panels = fCurrentChapter->mGetNumPanels(i);
        sum += panels;
        minimum = std::min(minimum, panels);
    }
    return minimum > 1 || sum != pages * minimum;
}

void tComicBook::mSetBookmark(unsigned long page, bool on)
{
    if (fCurrentChapter == nullptr)
        return;
    fCurrentChapter->mSetBookmark(page, on);
    mSaveUserData();
}

void tComicBook::mSetBookmarkText(unsigned long page, const tString& note)
{
    if (fCurrentChapter == nullptr)
        return;
    fCurrentChapter->mSetBookmarkText(page, note);
    mSaveUserData();
}

void tComicBook::mSetBookmarkName(unsigned long page, const tString& name)
{
    if (fCurrentChapter == nullptr)
        return;
    fCurrentChapter->mSetBookmarkName(page, name);
    mSaveUserData();
}

void tComicBook::mGetBookMarkList(std::vector<tBookMarkData>& out) const
{
    // Cleared first; each chapter then appends its own bookmarks, in chapter order.
    out.clear();
    for (const tComicBookChapter* chapter : fChapters)
        chapter->mGetBookMarkList(out);
}

void tComicBook::mExportBookmarkText(tIOInterface* stream)
{
    if (stream == nullptr || !stream->mIsOpenForWrite())
        return;
    std::vector<tBookMarkData> bookmarks;
    mGetBookMarkList(bookmarks);
    for (const tBookMarkData& bookmark : bookmarks)
    {
        // UTF-8: a title or note may hold characters beyond 8 bits.
        tString line;
        line.mSetInt64u(bookmark.fChapterIndex);
        line.mAppendString("\t");
        line.mAppendString(bookmark.fChapterTitle);
        line.mAppendString("\t");
        line.mAppendInt64u(bookmark.fPageIndex);
        line.mAppendString("\t");
        line.mAppendString(bookmark.fBookmarkNote);
        line.mAppendString("\n");
        // Stops at the first incomplete write; the lines written before it stay in the stream.
        if (!gWriteExactly(*stream, line.mUTF8Str(), line.mGetUTF8Size()))
            return;
    }
}
