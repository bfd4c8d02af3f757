#pragma once

#include <cstdint>

class tGameLoopParams;
class tMainGameLoop;
class tUIControl;
class tUINotifyEventArgs;
class tUIXmlSerializer;
struct tKeyEvent;

// One of the application's screens below its frame: up to four control trees,
// one per area of the shell layout, put into the shell's containers while the
// screen is current. Not a control itself; it owns its area controls.
class tKvdScreen
{
public:
    // The areas and, in this order, the shell containers they go into:
    // "Shell_TopRight", "Shell_TopCenter", "Shell_Bottom", "Shell_Center".
    enum eShellArea : int
    {
        kShellAreaTopRight = 0,
        kShellAreaTopCenter = 1,
        kShellAreaBottom = 2,
        kShellAreaCenter = 3,
        kShellAreaCount = 4,
    };

    explicit tKvdScreen(tMainGameLoop* loop);
    virtual ~tKvdScreen();
    tKvdScreen(const tKvdScreen&) = delete;
    tKvdScreen& operator=(const tKvdScreen&) = delete;

    virtual void mCreate() = 0;
    virtual void mProcessGameLoop(tGameLoopParams* params) = 0;
    virtual bool mHandleHotKey(tKeyEvent* event);
    virtual void mHandleDragDropEvent(void* paths);
    virtual void mHandleCompletedDownloadsEvent(void* data);
    virtual void mLoadTopRight(tUIXmlSerializer& serializer, tUIControl* parent);
    virtual void mLoadTopCenter(tUIXmlSerializer& serializer);
    virtual void mLoadBottom(tUIXmlSerializer& serializer);
    virtual void mFinishAttachingToUI();
    virtual void mWillDetachFromUI();
    // Adds mButtonEventHandler to the clicks of every button in the tree,
    // looking no deeper than a button; wiring a tree twice adds nothing.
    virtual void mAttachButtonEvents(tUIControl* control);
    virtual void mButtonEventHandler(void* sender, tUINotifyEventArgs* args);

    // Keeps the control for the area, deleting the one it held before.
    void mAttachToUIShell(eShellArea area, tUIControl* control);
    tUIControl* mGetAreaControl(eShellArea area) const;
    void mOnAttachToUI();
    void mOnDetachFromUI();

    // The container name of an area; null for any other value.
    static const char* mGetShellAreaName(long area);

protected:
    tMainGameLoop* fMainGameLoop;
    tUIControl* fAreaControls[kShellAreaCount] = {};
    // The skin switch the area controls were last dressed for.
    uint32_t fSkinGeneration = 0;
};
