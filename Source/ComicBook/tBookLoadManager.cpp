/*
 * Extends the chapter loader to open a whole tComicBook. When a chapter load starts, it also
 * launches a thread that runs the book's thumbnail work. The thread's running flag is an atomic
 * shared by the manager and the thread, so either one can outlive the other. The thread is counted
 * among the main loop's workers through mStarted and mEnded.
 */
#include "Source/ComicBook/tBookLoadManager.h"

#include "Source/ComicBook/tComicBook.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tWorkerCount.h"
#include "SystemInterface/qThread.h"

#include <functional>

namespace
{

// The hand-off to the icon thread: the work to run and the flag to clear. The thread deletes it.
struct tIconWork
{
    std::function<void()> fWork;
    std::shared_ptr<std::atomic<bool>> fRunning;
};

} // namespace

tBookLoadManager::tBookLoadManager(tBookReader* reader, tPageReceiver* pageDisplay, tIconBar* shelf)
    : tChapterLoadManager(reader, pageDisplay, shelf, 0)
{
}

tBookLoadManager::~tBookLoadManager() = default;

tComicBook* tBookLoadManager::mOpenBookForReading(const tString& path, eChapterLoadStatus& status)
{
    fBook = tComicBook::mOpenComicBook(path, status);
    long result = status;
    if (fBook != nullptr && result == kChapterLoadSuccess)
        result = fBook->mOpenForReading(this);
    // The reader waits for a published end; an unknown kind would leave 31.
    else if (fBook == nullptr && result == kChapterLoadSuccess)
        result = kChapterUnknownKind;
    // On success, ownership of the book passes to the caller. On any failure, the book is deleted
    // here and the failure is published through mPublishEnd.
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
    if (fBook != nullptr && !mIsIconThreadRunning())
        if (std::function<void()> work = fBook->mMakeChapterThumbnailWork())
        {
            auto running = std::make_shared<std::atomic<bool>>(true);
            auto* thread = new tIconWork{std::move(work), running};
            // The worker is counted before the thread exists and uncounted if creation fails, so
            // the thread is counted from before it can run until its own last act.
            tMainGameLoop::mGetWorkers().mStarted();
            if (qCreateThread(mLoadChapterIcons, thread, nullptr))
                fIconThreadRunning = running;
            else
            {
                tMainGameLoop::mGetWorkers().mEnded();
                delete thread;
            }
        }
    tChapterLoadManager::mStartChapterLoad();
}

void* tBookLoadManager::mLoadChapterIcons(void* work)
{
    std::shared_ptr<std::atomic<bool>> running;
    {
        // The unique_ptr deletes the tIconWork, and with it whatever the work captured, at the end
        // of this block. The flag is moved out first so that it survives that deletion.
        const std::unique_ptr<tIconWork> thread(static_cast<tIconWork*>(work));
        thread->fWork();
        running = std::move(thread->fRunning);
    }
    // Once the work and what it held are gone.
    *running = false;
    // The last act: nothing of the thread's runs after it.
    tMainGameLoop::mGetWorkers().mEnded();
    return nullptr;
}
