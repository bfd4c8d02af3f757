/*
 * Every public call takes fLock, so the book's mClose, or a change to its chapter list under
 * mHold, never overlaps a lookup or a thumbnail being set. mFind runs only with that lock held.
 */
#include "Source/ComicBook/tChapterThumbnailHandOver.h"

#include "Image/tImage.h"
#include "Source/ComicBook/tComicBookChapter.h"

tChapterThumbnailHandOver::tChapterThumbnailHandOver(
    const std::vector<tComicBookChapter*>* chapters)
    : fChapters(chapters)
{
}

bool tChapterThumbnailHandOver::mIsOpen() const
{
    const std::lock_guard<std::mutex> lock(fLock);
    return fChapters != nullptr;
}

tComicBookChapter* tChapterThumbnailHandOver::mFind(unsigned long chapterIndex) const
{
    // By the chapter's index in the book: a book missing a chapter has a gap
    // there, and its list positions no longer match the indexes.
    if (fChapters != nullptr)
        for (tComicBookChapter* chapter : *fChapters)
            if (chapter != nullptr && chapter->mGetChapterIndex() == chapterIndex)
                return chapter;
    return nullptr;
}

bool tChapterThumbnailHandOver::mWants(unsigned long chapterIndex) const
{
    const std::lock_guard<std::mutex> lock(fLock);
    return mFind(chapterIndex) != nullptr;
}

bool tChapterThumbnailHandOver::mGive(unsigned long chapterIndex, tImage* thumbnail)
{
    std::unique_lock<std::mutex> lock(fLock);
    const bool open = fChapters != nullptr;
    if (tComicBookChapter* chapter = mFind(chapterIndex))
    {
        chapter->mSetChapterThumbnail(thumbnail);
        return true;
    }
    // The lock is released before the delete, so the book's list changes never wait for an image
    // being freed. open was read while the lock was still held.
    lock.unlock();
    delete thumbnail;
    return open;
}

void tChapterThumbnailHandOver::mClose()
{
    const std::lock_guard<std::mutex> lock(fLock);
    fChapters = nullptr;
}
