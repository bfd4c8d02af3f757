#pragma once

#include <mutex>
#include <vector>

class tComicBookChapter;
class tImage;

// How the chapter-icon thread gives a book's chapters their thumbnails while
// nobody waits for it: the thread holds the hand-over and everything it
// reads, the book holds the hand-over too and closes it on its way out. From
// then on thumbnails are dropped and the thread ends at its next one; the
// book's changes to its chapter list wait at most for one thumbnail being
// handed over, never for a decode.
class tChapterThumbnailHandOver
{
public:
    // Over the book's chapter list, which the book changes only under mHold.
    explicit tChapterThumbnailHandOver(const std::vector<tComicBookChapter*>* chapters);

    tChapterThumbnailHandOver(const tChapterThumbnailHandOver&) = delete;
    tChapterThumbnailHandOver& operator=(const tChapterThumbnailHandOver&) = delete;

    // The book is still there to take thumbnails.
    bool mIsOpen() const;
    // The book still has a chapter of that index in the book.
    bool mWants(unsigned long chapterIndex) const;
    // Gives the chapter of that index in the book the thumbnail, which it
    // takes over; without such a chapter (or book) the thumbnail is deleted.
    // False once the book is gone.
    bool mGive(unsigned long chapterIndex, tImage* thumbnail);

    // The book, while it changes its chapter list.
    std::unique_lock<std::mutex> mHold() { return std::unique_lock<std::mutex>(fLock); }
    // The book, on its way out: nothing more is given.
    void mClose();

private:
    tComicBookChapter* mFind(unsigned long chapterIndex) const;

    mutable std::mutex fLock;
    const std::vector<tComicBookChapter*>* fChapters;
};
