#pragma once

#include "StringsAndText/tString.h"
#include "UserInterface/tManagedList.h"
#include "UserInterface/tUIRect.h"

#include <cstdint>
#include <map>
#include <vector>

class tConsole;
class tEventManager;
class tUIKeyEventArgs;
class tUIMouseEventArgs;
class tUIPoint;
struct tKeyEvent;
struct tMouseEvent;
class tSoundFileManager;
class tUIControl;
class tUIGraphicsInterface;
class tUIRenderer;
class tUIScreen;

// The one object that runs the UI. Almost every operation is static, works on
// the singleton and does nothing (returning null, 0 or false) without one.
//
// Sources by concern: tUIManager.cpp (lifetime, singleton, UI paths),
// tUIManagerProperties.cpp (values of destroyed objects), tUIManagerTree.cpp
// (the records of the control tree: screen, focus, capture, the control under
// the mouse, top-most layers, updates, listeners, pending layouts).
class tUIManager
{
public:
    // Becomes the singleton when there is none.
    tUIManager(tUIGraphicsInterface* graphics, tConsole* console,
               tSoundFileManager* soundFileManager);
    tUIManager(const tUIManager&) = delete;
    tUIManager& operator=(const tUIManager&) = delete;
    virtual ~tUIManager();

    static tUIManager* mGetUIManager() { return fInstance; }
    static void mSetUIManager(tUIManager* manager) { fInstance = manager; }
    static tUIGraphicsInterface* mGetGraphicsInterface();
    static tSoundFileManager* mGetSoundFileManager();

    // Values of destroyed objects: queued (one is cleared per frame), or at
    // once through every table of the control libraries.
    static void mClearProperties(uint32_t id, bool now);
    // Most recent last.
    static const std::vector<uint32_t>* mGetPendingPropertyClears();

    // UI paths: "res://" paths point into the asset folder.
    static void mSetAssetsPath(const tString& path);
    // Untouched without a manager.
    static void mGetAssetsPath(tString& out);
    // An absolute path stays; "res://" is looked up by the rest and falls back
    // to the asset folder; any other path is looked up as written and falls
    // back to base (with leading "./" and "../" applied). An empty path leaves
    // result untouched.
    static void mGetActualPath(const tString& path, const tString& base, tString& result);
    // Relative to the application root folder.
    static void mGetActualPath(const tString& path, tString& result);

    // The current screen, owned: installing another deletes it. Its sizing
    // comes with the layout pass.
    static void mSetScreen(tUIScreen* screen, unsigned long width, unsigned long height);
    static tUIScreen* mGetScreen();

    static tUIControl* mGetControlWithFocus();
    static bool mHasFocus(const tUIControl* control);
    // The control losing the focus, then the one gaining it, are redrawn and told.
    static void mSetFocus(tUIControl* control);
    static tUIControl* mGetControlWithMouseCapture();
    // Null releases the capture.
    static void mSetControlWithMouseCapture(tUIControl* control);
    static tUIControl* mGetControlUnderMouse();
    // The old control, then the new one, hear of the change.
    static void mSetControlUnderMouse(tUIControl* control);
    static void mClearControlUnderMouse();

    // Appended (again) as the topmost layer.
    static void mAddTopMostControl(tUIControl* control);
    static void mRemoveTopMostControl(tUIControl* control);
    const std::vector<tUIControl*>& mGetTopMostControls() const;

    // Registration waits in pending lists until the update pass synchronises.
    static void mRegisterControlForUpdates(tUIControl* control);
    static void mUnregisterControlFromUpdates(tUIControl* control);
    static bool mIsControlRegisteredForUpdates(tUIControl* control);
    void mSyncControlUpdateRegistration();
    const std::vector<tUIControl*>& mGetUpdateControls() const;

    // Listener lists; a null control is ignored.
    static void mAddMouseListener(tUIControl* control);
    static void mRemoveMouseListener(tUIControl* control);
    static bool mIsMouseListener(tUIControl* control);
    static void mAddKeyboardListener(tUIControl* control);
    static void mRemoveKeyboardListener(tUIControl* control);
    static bool mIsKeyboardListener(tUIControl* control);

    // Controls whose layout the next pass redoes, once each.
    static void mInvalidateLayout(tUIControl* control);
    static void mClearInvalidationFlags(tUIControl* control);
    static bool mHasInvalidLayouts();
    static bool mIsLayoutRecorded(const tUIControl* control);
    static std::size_t mGetInvalidLayoutCount();

    // Input routing (tUIManagerInput.cpp): events of the queue to the
    // controls, clicks counted, the control under the mouse kept.
    static void mProcessEvents(tEventManager* events);
    void mProcessMouseEvent(tMouseEvent* event);
    void mUpdateMouseClicks(tMouseEvent* event, tUIControl* target);
    // Screen coordinates: the top-most layers, newest first, then the screen.
    static tUIControl* mHitTest(long x, long y, bool enabledOnly);
    static tUIControl* mHitTest(const tUIPoint& point, bool enabledOnly);
    void mSendMouseEvent(tUIMouseEventArgs* args, tUIControl* control, bool bubble);
    void mSendPreviewMouseEvent(tUIMouseEventArgs* args, tUIControl* control, bool descend);
    void mSendMouseEventToListeners(tUIMouseEventArgs* args);
    void mProcessKeyEvent(tKeyEvent* event);
    void mSendPreviewKeyEvent(tUIKeyEventArgs* args, tUIControl* target);
    void mSendKeyEvent(tUIKeyEventArgs* args, tUIControl* control);
    void mSendKeyEventToListeners(tUIKeyEventArgs* args);
    // Enabled with its ancestors and Visible itself.
    bool mControlCanReceiveInput(tUIControl* control) const;
    // Part of the current screen's tree.
    bool mCanControlReceiveEvents(tUIControl* control) const;
    static void mUpdateControlUnderMouse();
    // The getters leave the point untouched without a manager.
    static void mGetMousePosition(tUIPoint& point);
    static void mSetMousePosition(const tUIPoint& point);
    static void mGetLastMousePosition(tUIPoint& point);
    static long mGetNumMouseClicks();
    // Pixels along each axis from the first press of a series.
    static void mSetMouseMultiClickDistance(unsigned long pixels);
    static unsigned long mGetMouseMultiClickDistance();
    // Seconds from the press before.
    static void mSetMouseMultiClickDelay(double seconds);
    static double mGetMouseMultiClickDelay();

    // Renderers come with the renderer registry; until then there are none.
    static tUIRenderer* mGetRendererByName(const tString& name);

    // A destroyed control leaves the update and listener lists.
    static void mForgetControl(tUIControl* control);

    // Which pass runs: invalidations during the layout pass wait for the next.
    enum ePassState : int32_t
    {
        kPassIdle = 0,
        kPassLayout = 1,
        kPassUpdate = 2,
        kPassRender = 3,
    };

    static tUIManager* fInstance;
    // The clip rectangle of the render pass, in screen coordinates.
    static tUIRect fClipRect;

private:
    tUIGraphicsInterface* fGraphics;      // not owned
    tConsole* fConsole;                   // not owned, never used here
    tSoundFileManager* fSoundFileManager; // not owned
    tString fAssetsPath;
    std::vector<uint32_t> fPendingPropertyClears;

    void mDeleteScreen();

    int32_t fPassState = kPassIdle;
    tUIScreen* fScreen = nullptr; // owned
    tUIControl* fControlUnderMouse = nullptr;
    std::map<uint32_t, tUIControl*> fInvalidLayouts;
    std::map<uint32_t, tUIControl*> fDeferredInvalidLayouts;
    tUIControl* fFocusedControl = nullptr;
    tUIControl* fCaptureControl = nullptr;
    std::vector<tUIControl*> fUpdateControls;
    std::vector<tUIControl*> fPendingUpdateAdditions;
    std::vector<tUIControl*> fPendingUpdateRemovals;
    std::vector<tUIControl*> fTopMostControls;
    tManagedList<tUIControl*> fMouseListeners;
    tManagedList<tUIControl*> fKeyboardListeners;

    // Input routing.
    friend class tUIDeliveryWatch;
    // Controls being delivered to, cleared when one of them is destroyed so
    // that the walk touches it no more.
    struct tWatchedSlots
    {
        tUIControl** fSlots;
        std::size_t fCount;
    };
    void mForgetInputControl(tUIControl* control);
    std::vector<tWatchedSlots> fWatchedSlots;
    std::vector<tUIControl*> fMouseReceivers;
    int32_t fMouseX = 0;
    int32_t fMouseY = 0;
    int32_t fLastMouseX = 0;
    int32_t fLastMouseY = 0;
    int32_t fClickCount = 0;
    uint32_t fLastClickButton = 0;
    int32_t fLastClickX = 0;
    int32_t fLastClickY = 0;
    double fLastClickTime = 0;
    int32_t fMultiClickDistance = 2;
    double fMultiClickDelay = 500.0; // milliseconds
};
