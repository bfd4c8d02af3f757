#pragma once

#include "MathAndNumbers/tFraction.h"
#include "StringsAndText/tString.h"
#include "UserInterface/Core/tManagedList.h"
#include "UserInterface/Core/tUIRect.h"
#include "UserInterface/Core/tUIResourceManager.h"

#include <cstdint>
#include <map>
#include <memory_resource>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class tConsole;
class tEventManager;
class tUIKeyEventArgs;
class tUIMouseEventArgs;
class tUIPoint;
struct tKeyEvent;
struct tMouseEvent;
struct tScreenResizedEvent;
class tUIControlLibrary;
class tUIMetaData;
class tUIObject;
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
// the mouse, top-most layers, updates, listeners, pending layouts),
// tUIManagerLayout.cpp (laying a control out, the screen size).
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

    // The current screen, owned: installing another deletes it. A new screen
    // is sized even at the stored size; the current one again only applies
    // the size.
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

    // Registration waits in pending lists until the update pass synchronises;
    // each call takes constant time (a shelf registers thousands of icons).
    static void mRegisterControlForUpdates(tUIControl* control);
    static void mUnregisterControlFromUpdates(tUIControl* control);
    static bool mIsControlRegisteredForUpdates(tUIControl* control);
    void mSyncControlUpdateRegistration();
    // In the order of registration.
    const std::vector<tUIControl*>& mGetUpdateControls();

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
    // Whether a control or listener took it.
    bool mProcessKeyEvent(tKeyEvent* event);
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
    // Layout and the screen size (tUIManagerLayout.cpp): a control laid out at
    // once, from its outermost invalid ancestor, in its parent's client area or
    // the screen's rect; the size last given to the screen (0 x 0 until then)
    // and its scale factors against the screen's design size (1/1 until then,
    // kOneOverOne without a manager).
    static void mUpdateLayout(tUIControl* control);
    static unsigned long mGetScreenWidth();
    static unsigned long mGetScreenHeight();
    static tFraction mGetScreenWidthScaleFactor();
    static tFraction mGetScreenHeightScaleFactor();
    static const tFraction kOneOverOne;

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

    // Frames, screen size, renderers, libraries and resources
    // (tUIManagerUpdate.cpp, tUIManagerRender.cpp, tUIManagerLibraries.cpp).
    // Per-frame updates, layout passes (at most kMaxLayoutPasses, the rest
    // waits for the next frame), then up to kMaxPropertyClearsPerFrame
    // pending property clears, newest first.
    static void mUpdate(double now);
    void mUpdateControls(double now);
    // One pass over the recorded controls, in ascending id; what it
    // invalidates waits for the next pass.
    void mUpdateLayouts(double now);
    // Skipped while a layout is pending; force uses render instead of fRenderFlag.
    // A frame drawn clears the manager's rendering-invalid bit.
    static void mRender(bool force, bool render);
    // A frame is due when something the screen shows may have changed since
    // the last one drawn: a control of the tree invalidated or dropped its
    // drawing, a layout pass arranged, input came, the layers, the screen or
    // its size changed, or mInvalidateFrame was called for what the tree does
    // not see (the window's contents lost). A program that draws only due
    // frames presents nothing while the UI is at rest.
    static bool mIsFrameDue();
    // Changes made while the render pass runs are drawn by that pass.
    static void mInvalidateFrame();
    static void mRenderControl(tUIControl* control, const tUIRect& clip, const tUIRect& parentRect,
                               long offsetX, long offsetY);
    static void mSetRenderFlag(bool on);
    // Whose mOnUpdate, hit tests and drawing alone run; null ends it.
    static void mSetExclusiveControl(tUIControl* control);
    static tUIControl* mGetExclusiveControl();
    static int32_t mGetPassState();
    bool mIsLayoutInvalid() const { return (fManagerFlags & kManagerLayoutInvalid) != 0; }
    bool mIsRenderingInvalid() const { return (fManagerFlags & kManagerRenderingInvalid) != 0; }

    // Nothing without a screen or at the stored size.
    static void mSetScreenSize(unsigned long width, unsigned long height);
    void mProcessScreenResizeEvent(tScreenResizedEvent* event);
    static void mGraphicsChangeCallbackFunction(tUIGraphicsInterface* graphics);
    static tUIControl* mFindControlByName(const tString& name);
    static tUIControl* mFindControlByName(const char* name);

    // Named renderers, not owned (track them as resources first); the first
    // registration of a name stays.
    static bool mRegisterRenderer(const tString& name, tUIRenderer* renderer);
    static void mUnregisterRenderer(const tString& name);
    static tUIRenderer* mGetRendererByName(const tString& name);
    // Destroyed with the manager; not tracked without one.
    template <class T>
    static void mTrackResource(T* object)
    {
        if (fInstance)
            fInstance->fResources.mTrackResource(object);
    }
    // The object is the caller's again.
    static void mRemoveResource(void* object);
    static tUIResourceManager* mGetResources();

    // Owned from here until mReleaseUIControlLibraries; searched in order.
    static void mAddControlLibrary(tUIControlLibrary* library);
    static void mCreateAndAddDefaultUIControlLibrary();
    // The shared value objects of the readers, every pending property clear,
    // then the libraries, the last added first.
    static void mReleaseUIControlLibraries();
    static bool mIsControlTag(const tString& tag);
    static tUIMetaData* mGetMetaData(const tString& tag);
    static tUIObject* mCreateObject(const tString& tag);
    static void mClearPropertiesRecursive(tUIControl* control);
    static void mClearAllProperties();

    static bool mGetPlayUISounds();
    static void mSetPlayUISounds(bool on);

    static constexpr int kMaxLayoutPasses = 16;
    static constexpr std::size_t kMaxPropertyClearsPerFrame = 256;
    static constexpr uint32_t kManagerRenderingInvalid = 0x1;
    static constexpr uint32_t kManagerLayoutInvalid = 0x2;
    static bool fRenderFlag;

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
    // Both record maps draw their nodes from one pool, kept together in
    // memory: a pass walks and empties thousands of them.
    std::pmr::unsynchronized_pool_resource fLayoutRecordPool;
    std::pmr::map<uint32_t, tUIControl*> fInvalidLayouts{&fLayoutRecordPool};
    std::pmr::map<uint32_t, tUIControl*> fDeferredInvalidLayouts{&fLayoutRecordPool};
    tUIControl* fFocusedControl = nullptr;
    tUIControl* fCaptureControl = nullptr;
    // The controls updated each frame, in the order they came, with their
    // places; a control that goes leaves a null place, dropped when the list
    // is next compacted (at the latest when half of it is such places).
    std::vector<tUIControl*> fUpdateControls;
    std::unordered_map<tUIControl*, std::size_t> fUpdatePlaces;
    std::size_t fEmptyUpdatePlaces = 0;
    // Additions in order; the set says which entries still stand (one taken
    // back leaves its entry behind).
    std::vector<tUIControl*> fPendingUpdateAdditions;
    std::unordered_set<tUIControl*> fPendingUpdateAdditionSet;
    std::unordered_set<tUIControl*> fPendingUpdateRemovals;
    void mDropFromUpdates(tUIControl* control);
    void mCompactUpdateControls();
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
    // Frames, screen size, renderers, libraries and resources.
    void mApplyScreenSize(unsigned long width, unsigned long height);
    void mClearOnePendingProperty();
    // One line on standard error for a control left invalid by the pass cap.
    void mReportStillInvalid();
    uint32_t fManagerFlags = 0;
    std::vector<tUIControlLibrary*> fControlLibraries; // owned
    std::map<tString, tUIRenderer*> fRenderers;
    tUIControl* fExclusiveControl = nullptr;
    tUIResourceManager fResources;
    bool fPlayUISounds = true;
    std::set<uint32_t> fReportedInvalidControls;

    // Layout and the screen size.
    uint32_t fScreenWidth = 0;
    uint32_t fScreenHeight = 0;
    tFraction fWidthScaleFactor{1, 1};
    tFraction fHeightScaleFactor{1, 1};
};
