#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class tShellView;
struct tPlatformEvent;

// The application delegate: starts the engine once launching is done, drives it
// with a tick every 0.01 seconds (waiting on the platform's input in between, so
// that an idle program sleeps; a key or button pressed brings the tick forward
// to at once), turns quit requests and the window's close box
// into an exit request of the current game loop, follows the window's size and
// the borderless full-screen window, forwards menu items by tag, and runs on the
// main thread what other threads hand over (alerts).
class OstrelController
{
public:
    static constexpr double kTickMs = 10;

    static OstrelController& mShared();

    // application:openFiles: before launching finished; later calls add nothing.
    void mOpenFiles(const std::vector<std::string>& paths);
    // Working folder, argument list, qMainInitialize.
    void mApplicationDidFinishLaunching(const char* programPath);
    // Ticks until the program terminates. The platform backend must be installed.
    void mRun();
    // One tick: handed-over work, modifier keys, qMainLoop; shuts the engine down
    // and terminates once no loop is left.
    void mGameLoopCallback();
    // Platform news that is not input goes here; input goes to the application
    // object.
    void mDispatch(const tPlatformEvent& event);

    // The platform's terminate: the program ends once applicationShouldTerminate
    // agrees.
    void mTerminate();
    // True: terminate now. With a loop manager: the current loop gets its
    // shut-down phase, and the answer is to cancel.
    bool mApplicationShouldTerminate();
    // The close box asks for termination; the window itself never closes.
    bool mWindowShouldClose();
    bool mApplicationShouldTerminateAfterLastWindowClosed() const { return true; }
    bool mIsTerminated() const { return fTerminated; }
    bool mIsRunning() const { return fRunning; }
    int mGetTickCount() const { return fTicks; }

    // The user resized the main window.
    void mWindowDidResize(int width, int height);

    // SIGTERM and SIGINT end the program as closing the window does: the
    // handler only raises a flag, which the next tick turns into the request.
    static void mInstallQuitSignalHandlers();
    // Whether a quit signal arrived and was not yet taken (any thread).
    static bool mQuitSignalPending();
    // Whether a tick has taken a quit signal since launch: the exit request it
    // made is the system's, with no one there to confirm it.
    bool mQuitWasSignalled() const { return fQuitSignalTaken; }

    void mSetView(tShellView* view) { fView = view; }
    tShellView* mGetView() const { return fView; }

    void mSetMenuCallback(void (*callback)(int)) { fMenuCallback = callback; }
    void mHandleMenuItem(int tag);

    // The borderless full-screen window (the desktop's own mode).
    void mSetBorderlessTopmostState(bool on);
    bool mGetBorderlessTopmostState() const { return fFullScreen; }
    void mFullScreen();

    // Runs work on the main thread and returns when it is done: at once on the
    // main thread or while no tick runs, else at the next tick (any thread).
    void mPerformOnMainThread(const std::function<void()>& work);
    static bool mIsMainThread();
    // Runs what was handed over so far; for the main thread, also while it
    // waits on a worker that may be waiting on it.
    void mRunHandedOverWork();

    // Back to the state before launch, for the next run in the same process.
    void mReset();

private:
    OstrelController() = default;

    struct tTask
    {
        std::function<void()> fWork;
        bool fDone = false;
    };

    void mShowMainWindowAfterFirstTick();

    tShellView* fView = nullptr;
    void (*fMenuCallback)(int) = nullptr;
    bool fLaunched = false;
    std::atomic<bool> fRunning{false};
    bool fTerminated = false;
    bool fFullScreen = false;
    bool fQuitSignalTaken = false;
    int fTicks = 0;
    std::vector<std::string> fOpenWithFilesList;
    std::vector<std::string> fDroppedFiles; // of the drop in progress

    std::mutex fTaskLock;
    std::condition_variable fTaskDone;
    std::deque<tTask*> fTasks;
};
