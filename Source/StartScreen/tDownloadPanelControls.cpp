/*
 * Switches one start-screen area among the content, downloading and failed layouts. A worker
 * thread sets the layout and the main thread applies it. mSetLayout records a layout and marks the
 * panel dirty under the lock. mUpdate, once a frame, takes the latest layout, and mShowLayout sets
 * the controls' visibility; entering the downloading layout starts the worker. fWorkerRunning is
 * raised by mStartWorker and lowered by mSetThreadID(nullptr). It keeps one worker at a time and
 * pairs each start counted in tMainGameLoop::mGetWorkers() with one end.
 */
#include "Source/StartScreen/tDownloadPanelControls.h"

#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tWorkerCount.h"
#include "SystemInterface/tScopedLock.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tUIControl.h"

#include <cstdio>

// mStartWorker starts every worker through this pointer, so a test can replace it.
tDownloadPanelControls::tThreadStarter tDownloadPanelControls::fCreateThread = qCreateThread;

namespace
{

// Hiding uses kVisibilityCollapsed; null controls are skipped.
void Show(tUIControl* control, bool visible)
{
    if (control != nullptr)
        control->mSetVisibility(visible ? kVisibilityVisible : kVisibilityCollapsed);
}

} // namespace

tDownloadPanelControls::tDownloadPanelControls(tWorker worker, tUIControl* content,
                                               tUIControl* download, tButton* retry, tLabel* info,
                                               eDownloadPanelLayout initial)
    : fWorker(worker), fContent(content), fDownload(download), fRetry(retry), fInfo(info)
{
    // fCurrentLayout starts as kLayoutNone, so any real initial layout differs, marks the panel
    // dirty, and is shown by the first mUpdate.
    mSetLayout(initial);
    if (fRetry != nullptr)
        fRetry->fClickEvent.mAddHandler<tDownloadPanelControls>(
            this, &tDownloadPanelControls::mOnControlClick);
}

tDownloadPanelControls::~tDownloadPanelControls()
{
    // The button may outlive the panel in the layout tree.
    if (fRetry != nullptr)
        fRetry->fClickEvent.mRemoveHandler<tDownloadPanelControls>(
            this, &tDownloadPanelControls::mOnControlClick);
}

bool tDownloadPanelControls::mSetLayout(eDownloadPanelLayout layout)
{
    tScopedLock lock(fLock);
    // Repeating the current layout neither marks the panel dirty nor starts another worker.
    if (layout == fCurrentLayout)
        return false;
    fCurrentLayout = layout;
    fDirty = true;
    return true;
}

tDownloadPanelControls::eDownloadPanelLayout tDownloadPanelControls::mGetCurLayout() const
{
    tScopedLock lock(fLock);
    return fCurrentLayout;
}

bool tDownloadPanelControls::mUpdate()
{
    eDownloadPanelLayout layout = kLayoutNone;
    {
        tScopedLock lock(fLock);
        // The lock is released before the controls are touched, so a worker calling mSetLayout
        // never waits on UI work. A layout set in between is applied on the next frame.
        if (!fDirty)
            return false;
        fDirty = false;
        layout = fCurrentLayout;
    }
    mShowLayout(layout);
    return true;
}

void tDownloadPanelControls::mShowLayout(eDownloadPanelLayout layout)
{
    switch (layout)
    {
    case kLayoutContent:
        Show(fContent, true);
        Show(fDownload, false);
        Show(fRetry, false);
        break;
    case kLayoutDownloading:
        Show(fContent, false);
        Show(fDownload, true);
        Show(fRetry, false);
        if (fInfo != nullptr)
            fInfo->mSetText(fDownloadingMessage);
        // Runs only after the downloading controls are shown. A failed start sets layout 2, which
        // the next mUpdate applies.
        mStartWorker();
        break;
    case kLayoutFailed:
        Show(fContent, false);
        Show(fDownload, true);
        Show(fRetry, true);
        if (fInfo != nullptr)
            fInfo->mSetText(fFailedMessage);
        break;
    default:
        break;
    }
}

void tDownloadPanelControls::mStartWorker()
{
    {
        tScopedLock lock(fLock);
        // Entering layout 1 again while a worker runs starts nothing.
        if (fWorkerRunning)
            return;
        fWorkerRunning = true;
    }
    // The worker is counted before its thread exists, so the worker's own mSetThreadID(nullptr)
    // always has a counted start to end.
    tMainGameLoop::mGetWorkers().mStarted();
    // The id is not kept: the flag alone says a worker runs, and a worker that
    // ends before the start returns has already cleared it.
    pthread_t thread{};
    if (fWorker != nullptr && fCreateThread != nullptr && fCreateThread(fWorker, this, &thread))
        return;
    // The flag is still up here, so this lowers it and ends the count taken above.
    mSetThreadID(nullptr);
    std::fprintf(stderr, "ComicReader: a download panel's worker did not start\n");
    // Downloading for good would offer nothing: the failed layout offers a retry.
    mSetLayout(kLayoutFailed);
}

void tDownloadPanelControls::mSetDownloadingMessage(const tString& text)
{
    // Equal text and equal length mean nothing changes, so the label is left alone.
    if (tString::mStrCmp(text, fDownloadingMessage) == 0 &&
        text.mStrLen() == fDownloadingMessage.mStrLen())
        return;
    fDownloadingMessage = text;
    // The label shows the new text at once only in layout 1; otherwise mShowLayout applies it when
    // that layout is entered.
    if (fInfo != nullptr && mGetCurLayout() == kLayoutDownloading)
        fInfo->mSetText(fDownloadingMessage);
}

void tDownloadPanelControls::mSetDownloadFailedMessage(const tString& text)
{
    if (tString::mStrCmp(text, fFailedMessage) == 0 && text.mStrLen() == fFailedMessage.mStrLen())
        return;
    fFailedMessage = text;
    if (fInfo != nullptr && mGetCurLayout() == kLayoutFailed)
        fInfo->mSetText(fFailedMessage);
}

void tDownloadPanelControls::mOnControlClick(void* sender, tUINotifyEventArgs*)
{
    // Ignores clicks from any sender but the retry button, compared as its tButtonBase pointer.
    if (fRetry == nullptr || sender != static_cast<void*>(static_cast<tButtonBase*>(fRetry)))
        return;
    tScopedLock lock(fLock);
    if (fCurrentLayout == kLayoutFailed)
        mSetLayout(kLayoutDownloading);
}

void tDownloadPanelControls::mSetThreadID(const pthread_t* thread)
{
    bool ended = false;
    {
        tScopedLock lock(fLock);
        // A worker that reports a thread while no worker is flagged is counted now, so every
        // flagged worker is counted once.
        if (!fWorkerRunning && thread != nullptr)
            tMainGameLoop::mGetWorkers().mStarted();
        // For example, running with null gives ended = true and the count drops once; a second
        // null finds the flag down and ends nothing.
        ended = fWorkerRunning && thread == nullptr;
        fWorkerRunning = thread != nullptr;
    }
    // Nothing of the panel is touched from here on: the screen may delete it as
    // soon as the flag is down.
    if (ended)
        tMainGameLoop::mGetWorkers().mEnded();
}

bool tDownloadPanelControls::mIsDownloadThreadRunning() const
{
    tScopedLock lock(fLock);
    return fWorkerRunning;
}
