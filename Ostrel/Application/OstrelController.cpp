#include "Application/OstrelController.h"

#include "Application/OstrelApplication.h"
#include "Application/qMain.h"
#include "Application/qUIManagerServices.h"
#include "Application/tDropTarget.h"
#include "Application/tGameLoopManager.h"
#include "Application/tShellView.h"
#include "Files/FileSystem.h"
#include "IOInterface/qNativePath.h"
#include "Platform/qEngineKeys.h"
#include "Platform/tPlatformBackend.h"
#include "Platform/tPlatformEvent.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace
{

// The thread that runs static initialisation is the main thread.
const pthread_t gMainThread = pthread_self();

volatile std::sig_atomic_t gQuitSignalled = 0;

void RaiseQuitFlag(int)
{
    gQuitSignalled = 1;
}

// The folder that holds the program: the working folder of the engine.
std::string ProgramFolder(const char* programPath)
{
    std::string program = FS_GetExecutablePath();
    if (program.empty() && programPath != nullptr)
        program = programPath;
    const size_t slash = program.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : program.substr(0, slash);
}

// A key or a mouse button going down (the wheel too): what a person waits
// to see answered.
bool IsPress(const tPlatformEvent& event)
{
    if (event.fKind == tPlatformEvent::kKey)
        return event.fType == kKeyEventDown;
    if (event.fKind != tPlatformEvent::kMouse)
        return false;
    switch (event.fType)
    {
    case kMouseLeftButtonDown:
    case kMouseMiddleButtonDown:
    case kMouseRightButtonDown:
    case kMouseXButton1Down:
    case kMouseXButton2Down:
    case kMouseWheel:
    case kMouseHorizontalWheel:
        return true;
    default:
        return false;
    }
}

} // namespace

OstrelController& OstrelController::mShared()
{
    static OstrelController controller;
    return controller;
}

bool OstrelController::mIsMainThread()
{
    return pthread_equal(pthread_self(), gMainThread) != 0;
}

void OstrelController::mOpenFiles(const std::vector<std::string>& paths)
{
    if (fLaunched)
        return;
    // Launching changes into the program's folder, so names relative to the
    // folder the program was started from are made absolute while it is current.
    char current[PATH_MAX];
    const std::string folder = getcwd(current, sizeof(current)) != nullptr ? current : "";
    for (const std::string& path : paths)
    {
        if (path.empty() || path[0] == '/' || folder.empty())
            fOpenWithFilesList.push_back(path);
        else
            fOpenWithFilesList.push_back(folder + (folder.back() == '/' ? "" : "/") + path);
    }
}

void OstrelController::mApplicationDidFinishLaunching(const char* programPath)
{
    const std::string folder = ProgramFolder(programPath);
    if (!folder.empty() && chdir(folder.c_str()) != 0)
        fprintf(stderr, "[Ostrel] Unable to change to the folder %s\n", folder.c_str());

    memset(gModKeysDown, 0, sizeof(gModKeysDown));

    std::vector<tString> args;
    args.push_back(qPathFromNativeBytes(programPath != nullptr ? programPath : ""));
    for (const std::string& path : fOpenWithFilesList)
        args.push_back(qPathFromNativeBytes(path.data(), static_cast<long>(path.size())));
    fOpenWithFilesList.clear();
    fLaunched = true;

    qMainInitialize(args);
}

void OstrelController::mRun()
{
    tPlatformBackend* backend = qGetPlatformBackend();
    if (backend == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(fTaskLock);
        fRunning = true;
    }
    std::vector<tPlatformEvent> events;
    double next = backend->mMilliseconds();
    while (!fTerminated)
    {
        const double now = backend->mMilliseconds();
        if (now >= next)
        {
            mGameLoopCallback();
            // A late tick is not made up for: the next one is a full tick away.
            next += kTickMs;
            if (next <= now)
                next = now + kTickMs;
            if (fTerminated)
                break;
        }
        // Input is taken between every two ticks, without a wait when they run
        // late: frames longer than a tick would otherwise never let it in.
        events.clear();
        backend->mWaitForEvents(std::max(0.0, next - backend->mMilliseconds()), events);
        bool pressed = false;
        for (const tPlatformEvent& event : events)
        {
            mDispatch(event);
            pressed = pressed || IsPress(event);
        }
        // A key or a button pressed is answered at once, not at the next
        // tick; the tick after that comes a full tick later. (A moving mouse
        // keeps the ticks' pace.)
        if (pressed)
            next = std::min(next, backend->mMilliseconds());
        mRunHandedOverWork();
    }
    {
        // Under the lock, so that no work is handed over after the last run.
        std::lock_guard<std::mutex> lock(fTaskLock);
        fRunning = false;
    }
    mRunHandedOverWork();
}

void OstrelController::mGameLoopCallback()
{
    mRunHandedOverWork();
    if (gQuitSignalled != 0)
    {
        gQuitSignalled = 0;
        fQuitSignalTaken = true;
        mWindowShouldClose();
    }
    PostModifierKeyChanges();
    const bool goesOn = qMainLoop();
    ++fTicks;
    if (!goesOn)
    {
        qMainShutdown();
        mTerminate();
        return;
    }
    if (fTicks == 1)
        mShowMainWindowAfterFirstTick();
}

void OstrelController::mShowMainWindowAfterFirstTick()
{
    // The first tick ran the application's start-up. One that ended by asking
    // to exit (a tool mode, a start-up error) never shows the window.
    if (gGameLoopManager != nullptr && gGameLoopManager->mGetState() == kGameLoopShutDown)
        return;
    tPlatformBackend* backend = qGetPlatformBackend();
    if (backend != nullptr && backend->mHasMainWindow())
        backend->mSetMainWindowVisible(true);
}

void OstrelController::mInstallQuitSignalHandlers()
{
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = RaiseQuitFlag;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool OstrelController::mQuitSignalPending()
{
    return gQuitSignalled != 0;
}

void OstrelController::mDispatch(const tPlatformEvent& event)
{
    switch (event.fKind)
    {
    case tPlatformEvent::kQuit:
        mTerminate();
        break;
    case tPlatformEvent::kWindowClose:
        mWindowShouldClose();
        break;
    case tPlatformEvent::kWindowResized:
        mWindowDidResize(event.fWidth, event.fHeight);
        break;
    case tPlatformEvent::kWindowExposed:
        qUIManagerInvalidateFrame();
        break;
    case tPlatformEvent::kActivated:
        OstrelApplication::mShared().mActivateIgnoringOtherApps();
        break;
    case tPlatformEvent::kDropBegin:
        fDroppedFiles.clear();
        break;
    case tPlatformEvent::kDropFile:
        fDroppedFiles.push_back(event.fText);
        break;
    case tPlatformEvent::kDropText:
        tDropTarget::mDropText(event.fText);
        break;
    case tPlatformEvent::kDropComplete:
    {
        // The files of one drop reach the application together.
        std::vector<std::string> files;
        files.swap(fDroppedFiles);
        tDropTarget::mDropFiles(files);
        break;
    }
    case tPlatformEvent::kKey:
    case tPlatformEvent::kText:
    case tPlatformEvent::kMouse:
        OstrelApplication::mShared().mSendEvent(event);
        break;
    default:
        break;
    }
}

void OstrelController::mTerminate()
{
    if (mApplicationShouldTerminate())
        fTerminated = true;
}

bool OstrelController::mApplicationShouldTerminate()
{
    if (gGameLoopManager == nullptr)
        return true;
    gGameLoopManager->mExitCurrentGameLoop();
    return false;
}

bool OstrelController::mWindowShouldClose()
{
    mTerminate();
    return false;
}

void OstrelController::mWindowDidResize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    if (fView != nullptr)
    {
        float w = 0, h = 0;
        fView->mGetViewSize(w, h);
        // Our own resizes come back from the window system: the layout stands,
        // but frames drawn before may have gone to a drawing area of the old
        // size, and a window at rest draws none again by itself.
        if (w == float(width) && h == float(height))
        {
            fView->mDrawingAreaCaughtUp();
            qUIManagerInvalidateFrame();
            return;
        }
        fView->mResizeToSize(width, height);
    }
    else
        OstrelApplication::mShared().mContentFrameSizeChanged(float(width), float(height));
    fprintf(stderr, "%.0f %.0f\n", double(width), double(height));
    qUIManagerReshapeScreen(static_cast<unsigned long>(width), static_cast<unsigned long>(height));
}

void OstrelController::mHandleMenuItem(int tag)
{
    if (fMenuCallback != nullptr)
        fMenuCallback(tag);
}

void OstrelController::mSetBorderlessTopmostState(bool on)
{
    if (on != fFullScreen)
        mFullScreen();
}

void OstrelController::mFullScreen()
{
    tPlatformBackend* backend = qGetPlatformBackend();
    if (backend == nullptr || !backend->mHasMainWindow())
        return;
    if (fFullScreen)
    {
        backend->mLeaveFullScreen();
        fFullScreen = false;
        backend->mRaiseMainWindow();
    }
    else
    {
        if (!backend->mEnterDesktopFullScreen())
            return;
        fFullScreen = true;
        backend->mRaiseMainWindow();
    }
    int width = 0, height = 0;
    backend->mGetDrawableSize(width, height);
    if (fView != nullptr)
        fView->mResizeToSize(width, height);
    else
        OstrelApplication::mShared().mContentFrameSizeChanged(float(width), float(height));
    fprintf(stderr, "%.0f %.0f\n", double(width), double(height));
    if (qUIManagerReshapeScreen(static_cast<unsigned long>(width),
                                static_cast<unsigned long>(height)))
        fprintf(stderr, "Reshaping the current UI manager screen.\n");
}

void OstrelController::mPerformOnMainThread(const std::function<void()>& work)
{
    if (mIsMainThread())
    {
        work();
        return;
    }
    std::unique_lock<std::mutex> lock(fTaskLock);
    if (!fRunning)
    {
        // No tick will come to run it.
        lock.unlock();
        work();
        return;
    }
    tTask task{work};
    fTasks.push_back(&task);
    if (tPlatformBackend* backend = qGetPlatformBackend())
        backend->mWakeUp();
    fTaskDone.wait(lock, [&task] { return task.fDone; });
}

void OstrelController::mRunHandedOverWork()
{
    std::unique_lock<std::mutex> lock(fTaskLock);
    while (!fTasks.empty())
    {
        tTask* task = fTasks.front();
        fTasks.pop_front();
        lock.unlock();
        task->fWork();
        lock.lock();
        task->fDone = true;
        fTaskDone.notify_all();
    }
}

void OstrelController::mReset()
{
    fView = nullptr;
    fMenuCallback = nullptr;
    fLaunched = false;
    fRunning = false;
    fTerminated = false;
    fFullScreen = false;
    fQuitSignalTaken = false;
    fTicks = 0;
    fOpenWithFilesList.clear();
    fDroppedFiles.clear();
    gQuitSignalled = 0;
}
