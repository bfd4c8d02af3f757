#include "Source/ComicBook/tBookLoadManager.h"

#include "Source/ComicBook/tComicBook.h"
#include "SystemInterface/qThread.h"

tBookLoadManager::tBookLoadManager(tBookReader* reader, tPageReceiver* pageDisplay, tIconBar* shelf)
    : tChapterLoadManager(reader, pageDisplay, shelf, 0)
{
}

tBookLoadManager::~tBookLoadManager()
{
    mWaitWhileSet(fIconThreadRunning);
}

tComicBook* tBookLoadManager::mOpenBookForReading(const tString& path, eChapterLoadStatus& status)
{
    fBook = tComicBook::mOpenComicBook(path, status);
    long result = status;
    if (fBook != nullptr && result == kChapterLoadSuccess)
        result = fBook->mOpenForReading(this);
    // The reader waits for a published end; an unknown kind would leave 31.
    else if (fBook == nullptr && result == kChapterLoadSuccess)
        result = kChapterUnknownKind;
    status = static_cast<eChapterLoadStatus>(result);
    if (result == kChapterLoadSuccess)
        return fBook;
    delete fBook;
    fBook = nullptr;
    mPublishEnd(result);
    return nullptr;
}

void tBookLoadManager::mStartChapterLoad()
{
    if (!fIconThreadRunning)
    {
        fIconThreadRunning = true;
        if (!qCreateThread(mLoadChapterIcons, this, nullptr))
            fIconThreadRunning = false;
    }
    tChapterLoadManager::mStartChapterLoad();
}

void* tBookLoadManager::mLoadChapterIcons(void* manager)
{
    tBookLoadManager* self = static_cast<tBookLoadManager*>(manager);
    if (tComicBook* book = self->fBook)
        book->mLoadChapterThumbnails();
    // The last touch of the manager.
    self->fIconThreadRunning = false;
    return nullptr;
}
