#pragma once

// tDownloadPanelControls: one content area of the start screen whose data a
// worker thread fetches first. It owns no controls: it switches four controls
// of the screen's layout between three layouts, starts the area's worker when
// the area enters the downloading layout, and lets the user retry a failure.
//
//   layout          content    download   retry      info label
//   0 content       Visible    Collapsed  Collapsed  unchanged
//   1 downloading   Collapsed  Visible    Collapsed  downloading message; starts
//                                                    the worker unless one runs
//   2 failed        Collapsed  Visible    Visible    failed message
//
// States: 1 (initial) -> 0 or 2, set by the worker; 2 -> 1 on a retry click; a
// worker that cannot start -> 2, so that the retry button offers another try.
//
// Threads: the worker calls mSetLayout and mSetThreadID, the main thread all
// the rest, and only the main thread touches the controls. The lock guards the
// current layout, the dirty flag and the running flag. A started worker is
// counted in tMainGameLoop::mGetWorkers() until its mSetThreadID(nullptr).

#include "StringsAndText/tString.h"
#include "SystemInterface/qThread.h"
#include "SystemInterface/tMutex.h"

#include <cstdint>
#include <pthread.h>

class tButton;
class tLabel;
class tUIControl;
class tUINotifyEventArgs;

class tDownloadPanelControls
{
public:
    enum eDownloadPanelLayout : int32_t
    {
        kLayoutNone = -1,
        kLayoutContent = 0,
        kLayoutDownloading = 1,
        kLayoutFailed = 2,
    };

    // The worker's body: given the panel, returns null.
    using tWorker = void* (*)(void* panel);
    // How a worker's thread is started: qCreateThread unless a test puts its own.
    using tThreadStarter = bool (*)(tThreadEntry entry, void* argument, pthread_t* thread);
    static tThreadStarter fCreateThread;

    // Any control may be null. Sets the initial layout (so the panel is dirty)
    // and listens to the retry button's clicks.
    tDownloadPanelControls(tWorker worker, tUIControl* content, tUIControl* download,
                           tButton* retry, tLabel* info, eDownloadPanelLayout initial);
    virtual ~tDownloadPanelControls();
    tDownloadPanelControls(const tDownloadPanelControls&) = delete;
    tDownloadPanelControls& operator=(const tDownloadPanelControls&) = delete;

    // Any thread: false, and nothing changes, for the current layout.
    bool mSetLayout(eDownloadPanelLayout layout);
    eDownloadPanelLayout mGetCurLayout() const;

    // Main thread, once a frame: applies a layout set since the last call (the
    // last of several); whether one was applied.
    bool mUpdate();
    void mShowLayout(eDownloadPanelLayout layout);
    void mSetDownloadingMessage(const tString& text);
    void mSetDownloadFailedMessage(const tString& text);
    const tString& mGetDownloadingMessage() const { return fDownloadingMessage; }
    const tString& mGetDownloadFailedMessage() const { return fFailedMessage; }
    // The retry button's click: layout 1 again, from layout 2 only.
    void mOnControlClick(void* sender, tUINotifyEventArgs* args);

    // Any thread: a thread marks a worker running, null marks none. The worker's
    // last act is mSetThreadID(nullptr).
    void mSetThreadID(const pthread_t* thread);
    bool mIsDownloadThreadRunning() const;

    tUIControl* mGetContentLayout() const { return fContent; }
    tUIControl* mGetDownloadLayout() const { return fDownload; }
    tButton* mGetRetryButton() const { return fRetry; }
    tLabel* mGetInfoLabel() const { return fInfo; }

private:
    void mStartWorker();

    tWorker fWorker;
    tUIControl* fContent;
    tUIControl* fDownload;
    tButton* fRetry;
    tLabel* fInfo;
    mutable tMutex fLock;
    tString fDownloadingMessage;
    tString fFailedMessage;
    eDownloadPanelLayout fCurrentLayout = kLayoutNone;
    bool fWorkerRunning = false;
    bool fDirty = false;
};
