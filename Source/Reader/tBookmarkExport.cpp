/*
 * Exports a book's bookmarks to a file chosen by the user without blocking the caller. mStart
 * writes the text into a memory buffer and hands it to a new thread. That thread asks for a path,
 * writes the bytes, and remembers the chosen folder. fRunning and the application's worker count
 * track live threads. fStopping, set by mStopExports, keeps pending exports from writing anything,
 * mWaitForExports spins until none is running, and mAllowExports lets later exports write again.
 */
#include "Source/Reader/tBookmarkExport.h"

#include "Files/FileSystem.h"
#include "Files/tFileDlgMgr.h"
#include "Files/tIOUtils.h"
#include "Graphics/tSurfaceManager.h"
#include "IOInterface/tIOBuffer.h"
#include "IOInterface/tIOStreamBytes.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tWorkerCount.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/qThread.h"

#include <chrono>
#include <memory>
#include <thread>

std::atomic<long> tBookmarkExport::fRunning = 0;
std::atomic<bool> tBookmarkExport::fStopping = false;

bool tBookmarkExport::mStart(tComicBook* book)
{
    if (book == nullptr)
        return false;
    auto stream = std::make_unique<tIOBuffer>(nullptr, 0, DefaultRefillIOBufferForWritingCallback);
    if (!stream->mOpenForWrite())
        return false;
    book->mExportBookmarkText(stream.get());
    stream->mClose();
    // Counted before the thread exists, so a wait that follows sees it; the
    // shut-down waits for it among the application's workers.
    ++fRunning;
    tMainGameLoop::mGetWorkers().mStarted();
    if (!qCreateThread(&tBookmarkExport::mSaveThread, stream.get(), nullptr))
    {
        --fRunning;
        tMainGameLoop::mGetWorkers().mEnded();
        // No thread owns the stream yet, so the buffer is freed here and the stream goes with the
        // unique_ptr.
        delete[] stream->mGetBuffer(nullptr);
        return false;
    }
    // From here on the thread owns the stream.
    stream.release();
    return true;
}

void* tBookmarkExport::mSaveThread(void* argument)
{
    std::unique_ptr<tIOBuffer> stream(static_cast<tIOBuffer*>(argument));
    if (stream != nullptr)
    {
        mSave(*stream);
        delete[] stream->mGetBuffer(nullptr);
    }
    stream.reset();
    // The last things the worker touches.
    --fRunning;
    tMainGameLoop::mGetWorkers().mEnded();
    return nullptr;
}

void tBookmarkExport::mSave(tIOBuffer& stream)
{
    std::unique_ptr<tFileDlgMgr> dialogs(tFileDlgMgr::mGetNewFileDlgMgr(
        gSurfaceManager ? gSurfaceManager->mGetWindowPtr() : nullptr));
    // fStopping is checked both before and after the dialog, because a shut-down can begin while
    // the user is still picking a path.
    if (dialogs == nullptr || fStopping)
        return;
    const tString key(kDirectoryKey);
    tString folder = gKvdGlobals.mGetUserDataFolder();
    if (gUserPrefs != nullptr)
        folder = gUserPrefs->mGetPrefsString(key, folder);
    tString nativeFolder;
    FS_GetNativePath(folder, nativeFolder);
    const tString description(kDescription);
    const tString filter(kFilter);
    tString path;
    dialogs->mGetFilePathForWrite(path, &description, &filter, &nativeFolder);
    // An empty path, as from a cancelled dialog, writes nothing and keeps the remembered folder.
    if (path.mIsEmpty() || fStopping)
        return;
    tIOInterface* file = tIOUtils::mOpenFileForWrite(path);
    if (file == nullptr)
        return;
    unsigned long length = 0;
    const unsigned char* bytes = stream.mGetBuffer(&length);
    if (length > 0)
        gWriteExactly(*file, bytes, length);
    tIOUtils::mDeleteIOInterface(file);
    // The parent folder is stored in neutral form and becomes the starting folder for the next
    // export.
    if (gUserPrefs != nullptr)
    {
        tString neutral;
        FS_GetNeutralPath(path, neutral);
        tString parent;
        FS_GetParentPath(neutral, parent);
        gUserPrefs->mSetPrefsString(key, parent);
    }
}

void tBookmarkExport::mStopExports()
{
    fStopping = true;
}

void tBookmarkExport::mWaitForExports()
{
    // This polls every millisecond. Without a prior mStopExports, it also waits for users still in
    // the file dialog.
    while (fRunning.load() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void tBookmarkExport::mAllowExports()
{
    fStopping = false;
}
