// Opening books and chapters: the file dialog, the other ways a book
// arrives, the load polled each frame, the loading movie, the error dialog
// and closing the book before.

#include "Source/Reader/tReaderScreen.h"

#include "Files/FileSystem.h"
#include "Files/tFSFileSystemObject.h"
#include "Files/tFileDlgMgr.h"
#include "Graphics/tSurfaceManager.h"
#include "Source/ComicBook/tBookLoadManager.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/Library/tComicBookLibrary.h"
#include "Source/Reader/qReaderScreenSupport.h"
#include "Source/Reader/tBookmark.h"
#include "Source/Reader/tPageDisplay.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tWorkerCount.h"
#include "SystemInterface/qThread.h"
#include "SystemInterface/tScopedLock.h"
#include "UserInterface/Controls/tJXQMovieControl.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Modals/tMessageDialog.h"
#include "UserInterface/Modals/tModalManager.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace ReaderScreen;

namespace
{

// Returns the native form of a path, the form in which mLoadComicBook and mHandleDragDropEvent
// compare a requested path with fBookPath.
tString NativePath(const tString& path)
{
    tString native;
    FS_GetNativePath(path, native);
    return native;
}

// Equality is mStrCmp returning zero; here it tests whether a requested path is the book already
// open.
bool Same(const tString& a, const tString& b)
{
    return tString::mStrCmp(a, b) == 0;
}

} // namespace

// The file dialog

// The dialog runs on its own thread; the start folder is read here and the
// chosen path comes back through the request, which the next frame opens, so
// that the load manager and the preferences stay on the interface thread.
// One dialog at a time.
bool tReaderScreen::mOpenFileForReading()
{
    // While a dialog is open, no second one starts, and false tells the caller nothing was
    // started. A finished request still held in fDialog is not running, so a new dialog may start,
    // and it replaces that request.
    if (mIsFileDialogRunning())
        return false;
    auto request = std::make_shared<tDialogRequest>();
    const tString root = tMainGameLoop::mGetApplicationFolder();
    // The application folder is passed as the default, so it is the start folder when there are no
    // preferences or no stored entry.
    request->fStartFolder =
        gUserPrefs != nullptr
            ? gUserPrefs->mGetPrefsString(tString("LastDirectoryPathOpened"), root)
            : root;
    request->fWindow = gSurfaceManager != nullptr ? gSurfaceManager->mGetWindowPtr() : nullptr;
    // The flag is set before the thread exists, so the thread's own fRunning = false at the end
    // cannot be overwritten afterwards by this thread.
    request->fRunning = true;
    // The thread gets its own heap copy of the shared pointer, so the request outlives a reset of
    // fDialog; mChooseFileForReading takes ownership of the copy.
    auto* handle = new std::shared_ptr<tDialogRequest>(request);
    // The shut-down waits for the thread (and ends its dialog program).
    tMainGameLoop::mGetWorkers().mStarted();
    // If no thread starts, the worker count is undone and the copy is freed here, since nothing
    // else will own it.
    if (!qCreateThread(&tReaderScreen::GetFileForReading, handle, nullptr))
    {
        tMainGameLoop::mGetWorkers().mEnded();
        delete handle;
        return false;
    }
    // fDialog is kept only after the thread has started; the frame reads the result through it.
    fDialog = request;
    return true;
}

void* tReaderScreen::GetFileForReading(void* argument)
{
    mChooseFileForReading(argument);
    // The last act: nothing of the thread's runs after it.
    tMainGameLoop::mGetWorkers().mEnded();
    return nullptr;
}

void tReaderScreen::mChooseFileForReading(void* argument)
{
    // Holding the handle in a unique_ptr frees the thread's copy of the shared pointer on return,
    // dropping the thread's share of the request.
    const std::unique_ptr<std::shared_ptr<tDialogRequest>> handle(
        static_cast<std::shared_ptr<tDialogRequest>*>(argument));
    tDialogRequest& request = **handle;
    const tString message(kOpenDialogMessage);
    const tString filter(kOpenDialogFilter);
    tFileDlgMgr* dialogs = tFileDlgMgr::mGetNewFileDlgMgr(request.fWindow);
    // A missing dialog manager or a cancelled dialog leaves fChosen false, but the request still
    // ends with fRunning false.
    tFSFileSystemObject* file =
        dialogs != nullptr ? dialogs->mGetFileForRead(&message, &filter, &request.fStartFolder)
                           : nullptr;
    // The lock is taken only after the blocking dialog returns, so the interface thread never
    // waits on the dialog; it covers the results and fRunning together, so a reader sees either no
    // result or the whole one.
    tScopedLock lock(request.fLock);
    if (file != nullptr)
    {
        // The native path is what gets loaded; the neutral path gives the folder stored as the
        // next start folder.
        request.fPath = file->mGetNativePath();
        request.fNeutralPath = file->mGetNeutralPath();
        request.fChosen = true;
        delete file;
    }
    delete dialogs;
    // Cleared last, under the lock: mTakeDialogPath uses it to tell a cancelled dialog from one
    // still open.
    request.fRunning = false;
}

bool tReaderScreen::mIsFileDialogRunning()
{
    if (fDialog == nullptr)
        return false;
    tScopedLock lock(fDialog->fLock);
    return fDialog->fRunning;
}

bool tReaderScreen::mHasPendingDialogPath()
{
    if (fDialog == nullptr)
        return false;
    tScopedLock lock(fDialog->fLock);
    // Stays true until mTakeDialogPath clears fChosen.
    return fDialog->fChosen;
}

void tReaderScreen::mTakeDialogPath()
{
    if (fDialog == nullptr)
        return;
    tString path;
    tString neutral;
    {
        tScopedLock lock(fDialog->fLock);
        // With no choice, a dialog still open keeps its request so a later frame asks again; a
        // dialog that ended without a choice has its request dropped.
        if (!fDialog->fChosen)
        {
            if (!fDialog->fRunning)
            {
                // The guard releases the lock before the reset, because the reset may destroy the
                // request and with it the lock the guard holds.
                lock.mUnlock();
                fDialog.reset();
            }
            return;
        }
        fDialog->fChosen = false;
        path = fDialog->fPath;
        neutral = fDialog->fNeutralPath;
    }
    fDialog.reset();
    tString folder;
    FS_GetParentPath(neutral, folder);
    if (gUserPrefs != nullptr)
        gUserPrefs->mSetPrefsString(tString("LastDirectoryPathOpened"), folder);
    // force is false, so choosing the book already open does nothing.
    mLoadComicBook(path, false);
}

// Books and chapters

void tReaderScreen::mDropLoadManager()
{
    if (fLoadManager == nullptr)
        return;
    tComicBook* orphan = nullptr;
    // A book load manager may hold a book that never became fBook, because the opening was
    // replaced before mPollLoad adopted it; that book is freed after the manager. A book already
    // adopted stays with the screen.
    if (auto* books = dynamic_cast<tBookLoadManager*>(fLoadManager))
        if (books->mGetBook() != fBook)
            orphan = books->mGetBook();
    // The manager's threads end before the book they read goes.
    delete fLoadManager;
    fLoadManager = nullptr;
    delete orphan;
}

bool tReaderScreen::mLoadComicBook(const tString& path, bool force)
{
    // Unless forced, asking for the open book again returns before anything is touched.
    if (!force && Same(NativePath(path), fBookPath))
        return false;
    mWaitForNextPageToFinishLoading();
    // An opening no frame has seen the end of yet is replaced: one load at a
    // time, and nothing of it left behind.
    mDropLoadManager();
    // The load only starts here. mPollLoad follows its progress each frame through the manager's
    // shared status.
    auto* opener = new tBookLoadManager(this, fPageDisplay, fShelf);
    fLoadManager = opener;
    eChapterLoadStatus status = kChapterLoadSuccess;
    opener->mOpenBookForReading(path, status);
    return false;
}

bool tReaderScreen::mLoadChapter(long chapter, long startPage)
{
    // With no book, this returns true at once; an out-of-range chapter returns false with nothing
    // changed. Otherwise the result is true when mOpenForReading reports anything but success.
    if (fBook == nullptr)
        return true;
    if (chapter < 0 || chapter >= long(fBook->mGetChapterCount()))
        return false;
    fCurrentChapter = chapter;
    fPageChangeDone = false;
    fCurrentPage = startPage;
    mDropLoadManager();
    fLoadManager = new tChapterLoadManager(this, fPageDisplay, fShelf, fCurrentPage);
    const long result = fLoadManager->mOpenForReading(fBook, chapter, fCurrentPage);
    // A start page of -1 that the manager left unresolved becomes the chapter's last page: 24
    // pages give 23. A missing chapter gives 0.
    if (fCurrentPage == -1)
    {
        const tComicBookChapter* opened = fBook->mGetChapter(static_cast<unsigned long>(chapter));
        fCurrentPage = opened != nullptr ? long(opened->mGetNumberOfPages()) - 1 : 0;
    }
    if (result == kChapterLoadSuccess)
    {
        if (fPageDisplay != nullptr)
            fPageDisplay->mClearAllImages();
        if (fShelfContents->shelfMode == 2)
            mClearShelf();
    }
    // The zoom bar is closed with reopen set, so mOnFinishedPageChange shows it again once the new
    // chapter is shown.
    mShowArrows(false);
    mHideZoomBar(true);
    return result != kChapterLoadSuccess;
}

void tReaderScreen::mHandleDragDropEvent(void* files)
{
    const auto* paths = static_cast<const std::vector<tString>*>(files);
    // Only the first dropped file is considered. An unsupported type or the book already open is
    // ignored.
    if (paths == nullptr || paths->empty())
        return;
    const tString path = paths->front();
    if (!tComicBookLibrary::mIsFileSupported(path) || Same(NativePath(path), fBookPath))
        return;
    mLoadComicBook(path, false);
}

void tReaderScreen::mWaitForNextPageToFinishLoading()
{
    // This blocks the interface thread and polls every 20 ms until page loading leaves
    // kPagesStillLoading.
    if (fBook != nullptr && tChapterLoadManager::mLoadStatus() == kPagesStillLoading)
    {
        tChapterLoadManager::fStopLoadingComic = true;
        // While pages load the stored status is still that of the start (0):
        // the load is to end as stopped, whatever it reaches.
        long stored = tChapterLoadManager::fChapterLoadStatus;
        // The compare-exchange replaces the status only if it still holds that value, so an error
        // the loader stored in the meantime is kept.
        if (stored == kChapterLoadSuccess || stored == kPagesStillLoading)
            tChapterLoadManager::fChapterLoadStatus.compare_exchange_strong(stored,
                                                                            kStoreBookUnusable);
        while (tChapterLoadManager::mLoadStatus() == kPagesStillLoading)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const long status = tChapterLoadManager::mLoadStatus();
    // A manager whose load ended in success or kStoreBookUnusable is deleted here. Any other
    // status is left for mPollLoad to report.
    if (fLoadManager != nullptr && (status == kChapterLoadSuccess || status == kStoreBookUnusable))
    {
        delete fLoadManager;
        fLoadManager = nullptr;
    }
}

void tReaderScreen::mTearDownPreviousComicBook()
{
    if (fPageDisplay != nullptr)
        fPageDisplay->mClearAllImages();
    if (fBook != nullptr)
    {
        // The position is stored in the book before mDoneReading, so a later opening can resume
        // there; negative indexes store nothing.
        if (fCurrentChapter >= 0 && fCurrentPage >= 0)
            fBook->mSetCurrentContext(static_cast<unsigned long>(fCurrentChapter),
                                      static_cast<unsigned long>(fCurrentPage));
        fBook->mDoneReading();
        delete fBook;
        fBook = nullptr;
        fCurrentPage = 0;
        fCurrentChapter = 0;
        fBookShown = false;
    }
    // The path is cleared even when no book was open.
    fBookPath = tString();
    if (fShelfContents->shelfMode != 0)
        mClearShelf();
    if (fBookmarkPanel != nullptr)
        fBookmarkPanel->mSetBookmarkNote(tString());
    mHideZoomBar(false);
    fPanelZoomActive = false;
    fCurrentPanel = 0;
    fPanelOnSecondPage = 0;
}

// The load, each frame

void tReaderScreen::mPollLoad()
{
    if (fLoadManager == nullptr)
        return;
    const long status = tChapterLoadManager::mLoadStatus();
    if (status == kChapterOpenedForLoading)
    {
        auto* opener = dynamic_cast<tBookLoadManager*>(fLoadManager);
        // The previous book is torn down only now, once the new one has opened, so it stays shown
        // while the new one opens. The new book's position comes from the book itself.
        if (opener != nullptr && opener->mGetBook() != fBook && opener->mGetBook() != nullptr)
        {
            tComicBook* book = opener->mGetBook();
            mTearDownPreviousComicBook();
            fBookPath = book->mGetPath();
            fBook = book;
            fCurrentPage = long(book->mGetCurrentPageIndex());
            fCurrentChapter = long(book->mGetCurrentChapterIndex());
        }
        mShowArrows(false);
        fLoadManager->mStartChapterLoad();
    }
    else if (status == kPagesStillLoading || status == kChapterLoadSuccess)
        fLoadManager->mRebuildPageDisplay();

    // While loading goes on, or while the status is above 30, the movie keeps playing and the
    // manager is kept for the next frame's poll.
    if (status == kPagesStillLoading || status > 30)
    {
        fBookShown = true;
        mPlayLoadingMovie();
        return;
    }
    // Every other status is final: an error dialog or the adopted book, then the movie pauses, the
    // manager is freed and the main loop is told.
    if (status != kChapterLoadSuccess)
    {
        fBookShown = false;
        if (fShelfContents->shelfMode != 0)
            mClearShelf();
        mShowLoadError(status);
        mShowArrows(false);
    }
    else
    {
        fBookShown = true;
        mUpdateReaderHistory(fBookPath);
        if (fShelfContents->shelfMode == 0)
        {
            fShelfContents->selectedShelfIndex = mGetThumbnailIndexOfSelectedBook();
            mUpdateSelectedThumbnails();
        }
        mLoadStoredBookmarks();
        mShowArrows(true);
    }
    mPauseLoadingMovie();
    delete fLoadManager;
    fLoadManager = nullptr;
    if (fMainGameLoop != nullptr)
        fMainGameLoop->mOnBookShownInReader();
}

void tReaderScreen::mShowLoadError(long status)
{
    // A status outside kChapterLoadErrors gets an empty id; whenever the looked-up text is empty,
    // the Error_Unknown text is shown.
    const char* id =
        status >= 0 && status < kChapterLoadErrorCount ? kChapterLoadErrors[status] : "";
    tString text = Text(id);
    if (text.mIsEmpty())
        text = Text("Error_Unknown");
    tUIScreen* screen = tUIManager::mGetScreen();
    // The dialog needs the modal manager and a screen with at least one control to parent it.
    // Without them the error is not shown. The dialog is queued rather than shown at once.
    if (gModalManager == nullptr || screen == nullptr || screen->mGetControlCount() == 0)
        return;
    const tString ok = Text("Dialog_OKButton");
    gModalManager->mAddToQueue(new tMessageDialog(
        screen->mGetControlAt(0), gErrorDialogLayoutFile, text, &ok, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, tString("Button0"), tString("Button1"), tString("Button2")));
}

void tReaderScreen::mShowArrows(bool show)
{
    mShowControl(fLeftArrow, show);
    mShowControl(fRightArrow, show);
}

// The loading movie

void tReaderScreen::mPlayLoadingMovie()
{
    // Called every frame while loading, so a movie already playing and not paused is left alone
    // rather than restarted.
    if (fLoadingMovie == nullptr || (fLoadingMovie->fPlaying && !fLoadingMovie->fPaused))
        return;
    fLoadingMovie->mSetVisibility(kVisibilityVisible);
    fLoadingMovie->mPlay(true, false, 0, -100);
}

void tReaderScreen::mPauseLoadingMovie()
{
    // The counterpart of mPlayLoadingMovie: the movie is collapsed and paused, unless it is
    // already stopped and paused.
    if (fLoadingMovie == nullptr || (!fLoadingMovie->fPlaying && fLoadingMovie->fPaused))
        return;
    fLoadingMovie->mSetVisibility(kVisibilityCollapsed);
    fLoadingMovie->mPause(true);
}
