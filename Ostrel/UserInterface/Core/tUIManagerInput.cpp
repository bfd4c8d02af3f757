// The UI manager's input routing: mouse events to the control under the pointer
// (or the one holding the capture), key events to the focused control, each
// previewed from the root down, bubbled up from the target until handled and
// then offered to the listeners.
//
// A handler may destroy any control, its own included. Every control a walk is
// about to touch again sits in a watched slot, which the destructor clears
// (through mForgetControl), so a walk never reaches a destroyed control.

#include "Application/tEventManager.h"
#include "Application/tKeyEvent.h"
#include "Application/tMouseEvent.h"
#include "Application/tScreenResizedEvent.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

// Registers slots for the scope's lifetime; scopes nest.
class tUIDeliveryWatch
{
public:
    tUIDeliveryWatch(tUIManager* manager, tUIControl** slots, std::size_t count) : fManager(manager)
    {
        fManager->fWatchedSlots.push_back({slots, count});
    }
    ~tUIDeliveryWatch() { fManager->fWatchedSlots.pop_back(); }
    tUIDeliveryWatch(const tUIDeliveryWatch&) = delete;
    tUIDeliveryWatch& operator=(const tUIDeliveryWatch&) = delete;

private:
    tUIManager* fManager;
};

namespace
{

using tMouseOperation = void (tUIControl::*)(tUIMouseEventArgs*);

struct tMouseKind
{
    int32_t fType;
    uint32_t fClickButton; // 0: not a press
    tMouseOperation fOperation;
    tMouseOperation fPreview;
};

constexpr tMouseKind kMouseKinds[] = {
    {kMouseLeftButtonDown, 1, &tUIControl::mOnMouseLeftButtonDown,
     &tUIControl::mOnPreviewMouseLeftButtonDown},
    {kMouseLeftButtonUp, 0, &tUIControl::mOnMouseLeftButtonUp,
     &tUIControl::mOnPreviewMouseLeftButtonUp},
    {kMouseMiddleButtonDown, 2, nullptr, nullptr},
    {kMouseMiddleButtonUp, 0, nullptr, nullptr},
    {kMouseRightButtonDown, 4, &tUIControl::mOnMouseRightButtonDown,
     &tUIControl::mOnPreviewMouseRightButtonDown},
    {kMouseRightButtonUp, 0, &tUIControl::mOnMouseRightButtonUp,
     &tUIControl::mOnPreviewMouseRightButtonUp},
    {kMouseXButton1Down, 8, nullptr, nullptr},
    {kMouseXButton2Down, 16, nullptr, nullptr},
    {kMouseWheel, 0, &tUIControl::mOnMouseWheel, &tUIControl::mOnPreviewMouseWheel},
    {kMouseMove, 0, &tUIControl::mOnMouseMove, &tUIControl::mOnPreviewMouseMove},
    {kMouseHorizontalWheel, 0, &tUIControl::mOnMouseWheel, &tUIControl::mOnPreviewMouseWheel},
};

const tMouseKind* FindMouseKind(const tUIMouseEventArgs* args)
{
    const tMouseEvent* event = args ? args->mGetEventData() : nullptr;
    if (!event)
        return nullptr;
    for (const tMouseKind& kind : kMouseKinds)
        if (kind.fType == event->fType)
            return &kind;
    return nullptr;
}

tMouseOperation OperationFor(const tUIMouseEventArgs* args, bool preview)
{
    const tMouseKind* kind = FindMouseKind(args);
    if (!kind)
        return nullptr;
    return preview ? kind->fPreview : kind->fOperation;
}

bool Contains(const std::vector<tUIControl*>& list, const tUIControl* control)
{
    return std::find(list.begin(), list.end(), control) != list.end();
}

// Each listener that accept takes gets the event with the handled flag
// cleared; the flag ends set when it was set before or any listener set it.
// While walking, the elements stay as they are and changes wait; a listener
// removed (or destroyed) during the walk is skipped from then on.
template <class tArgs, class tAccept, class tSend>
void WalkListeners(tManagedList<tUIControl*>& list, tArgs* args, tAccept accept, tSend send)
{
    list.mResyncElementList();
    if (list.mIsEmpty())
        return;
    bool handled = args->mIsHandled();
    list.mSetWalking(true);
    const std::vector<tUIControl*>& listeners = list.mGetElements();
    for (std::size_t i = 0; i < listeners.size(); ++i)
    {
        tUIControl* listener = listeners[i];
        if (!list.mWillBeInList(listener) || !accept(listener))
            continue;
        args->mSetHandled(false);
        send(listener);
        if (args->mIsHandled())
            handled = true;
    }
    list.mSetWalking(false);
    // A listener destroyed during the walk must leave now: a control made
    // later at its address would otherwise inherit its place in the list.
    list.mResyncElementList();
    args->mSetHandled(handled);
}

} // namespace

void tUIManager::mForgetInputControl(tUIControl* control)
{
    for (const tWatchedSlots& watched : fWatchedSlots)
        for (std::size_t i = 0; i < watched.fCount; ++i)
            if (watched.fSlots[i] == control)
                watched.fSlots[i] = nullptr;
    std::erase(fMouseReceivers, control);
    // Hit tests would otherwise ask a destroyed control.
    if (fExclusiveControl == control)
        fExclusiveControl = nullptr;
}

// Routing

void tUIManager::mProcessEvents(tEventManager* events)
{
    tUIManager* manager = fInstance;
    if (!manager || !events)
        return;
    for (tEventBase* event = events->mScanEventsBegin(); event; event = events->mScanEventsNext())
    {
        if (event->fHandled)
            continue;
        // Input may change what shows in ways no control reports.
        if (event->fEventType == kEventTypeMouse)
        {
            mInvalidateFrame();
            manager->mProcessMouseEvent(static_cast<tMouseEvent*>(event));
        }
        else if (event->fEventType == kEventTypeKey)
        {
            // A key let go that nothing takes changes nothing: holding a key
            // down and letting it go would otherwise draw two frames a press.
            auto* key = static_cast<tKeyEvent*>(event);
            const bool up = key->fType == kKeyEventUp;
            if (!up)
                mInvalidateFrame();
            if (manager->mProcessKeyEvent(key) && up && fInstance == manager)
                mInvalidateFrame();
        }
        else if (event->fEventType == kEventTypeScreenResized)
            manager->mProcessScreenResizeEvent(static_cast<tScreenResizedEvent*>(event));
        // A handler may have taken the manager away.
        if (fInstance != manager)
            return;
    }
}

bool tUIManager::mControlCanReceiveInput(tUIControl* control) const
{
    return control && control->mIsEnabled() && control->mGetVisibility() == kVisibilityVisible;
}

bool tUIManager::mCanControlReceiveEvents(tUIControl* control) const
{
    return control && fScreen && control->mGetRootControl() == fScreen;
}

// Mouse

void tUIManager::mProcessMouseEvent(tMouseEvent* event)
{
    if (!event)
        return;
    fLastMouseX = fMouseX;
    fLastMouseY = fMouseY;
    fMouseX = event->fX;
    fMouseY = event->fY;
    fMouseReceivers.clear();

    if (fCaptureControl)
    {
        tUIControl* holder = fCaptureControl;
        if (mControlCanReceiveInput(holder) && mCanControlReceiveEvents(holder))
        {
            mUpdateMouseClicks(event, holder);
            tUIMouseEventArgs args(holder, *event);
            mSendMouseEvent(&args, holder, false);
        }
        else
        {
            // Disabled, hidden or off the screen: it would swallow every event
            // until it released the capture, which it may never do.
            fCaptureControl = nullptr;
        }
        event->fHandled = true;
    }
    else
    {
        tUIControl* target = mHitTest(long(event->fX), long(event->fY), true);
        tUIMouseEventArgs args(target, *event);
        tUIDeliveryWatch watch(this, &target, 1);
        if (target)
        {
            mUpdateMouseClicks(event, target);
            tUIControl* screen = fScreen;
            if (screen && mControlCanReceiveInput(screen) && event->fX >= 0 && event->fY >= 0 &&
                event->fX < screen->mGetActualWidth(true) &&
                event->fY < screen->mGetActualHeight(true))
                mSendPreviewMouseEvent(&args, screen, true);
            if (mControlCanReceiveInput(target))
                mSendMouseEvent(&args, target, true);
        }
        event->fHandled = true;
        mSendMouseEventToListeners(&args);
        fMouseReceivers.clear();
    }
    mUpdateControlUnderMouse();
}

void tUIManager::mUpdateMouseClicks(tMouseEvent* event, tUIControl* target)
{
    if (!event)
        return;
    uint32_t button = 0;
    for (const tMouseKind& kind : kMouseKinds)
        if (kind.fType == event->fType)
            button = kind.fClickButton;
    if (button == 0)
        return;
    // 64-bit differences: positions span the whole 32-bit range.
    const int64_t dx = std::llabs(int64_t(fLastClickX) - int64_t(event->fX));
    const int64_t dy = std::llabs(int64_t(fLastClickY) - int64_t(event->fY));
    const bool continues = target == fControlUnderMouse && button == fLastClickButton &&
                           dx <= fMultiClickDistance && dy <= fMultiClickDistance &&
                           event->fTime - fLastClickTime <= fMultiClickDelay;
    if (continues && fClickCount < std::numeric_limits<int32_t>::max())
        ++fClickCount;
    else if (!continues)
    {
        fClickCount = 1;
        fLastClickButton = button;
        fLastClickX = event->fX;
        fLastClickY = event->fY;
    }
    fLastClickTime = event->fTime;
}

tUIControl* tUIManager::mHitTest(long x, long y, bool enabledOnly)
{
    tUIManager* manager = fInstance;
    if (!manager)
        return nullptr;
    // Screen coordinates are 32-bit; held there, no offset below overflows.
    x = std::clamp<long>(x, std::numeric_limits<int32_t>::min(),
                         std::numeric_limits<int32_t>::max());
    y = std::clamp<long>(y, std::numeric_limits<int32_t>::min(),
                         std::numeric_limits<int32_t>::max());
    if (tUIControl* exclusive = manager->fExclusiveControl)
        return exclusive->mHitTest(x, y, enabledOnly);
    // Newest layer first; a copy, as a hit test may not change the list but a
    // layer's override might.
    const std::vector<tUIControl*> layers = manager->fTopMostControls;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
    {
        tUIControl* layer = *it;
        if (!layer->mIsAttachedToUI())
            continue;
        tUIRect rect;
        layer->mGetControlScreenRect(rect);
        // Event coordinates and rects are 32-bit: no overflow in long.
        if (tUIControl* hit = layer->mHitTest(x - rect.fLeft, y - rect.fTop, enabledOnly))
            return hit;
    }
    tUIScreen* screen = manager->fScreen;
    if (!screen || screen->mGetVisibility() != kVisibilityVisible)
        return nullptr;
    return screen->mHitTest(x, y, enabledOnly);
}

tUIControl* tUIManager::mHitTest(const tUIPoint& point, bool enabledOnly)
{
    return mHitTest(long(point.fX), long(point.fY), enabledOnly);
}

void tUIManager::mSendMouseEvent(tUIMouseEventArgs* args, tUIControl* control, bool bubble)
{
    const tMouseOperation operation = OperationFor(args, false);
    tUIControl* current = control;
    tUIDeliveryWatch watch(this, &current, 1);
    while (current && mCanControlReceiveEvents(current))
    {
        fMouseReceivers.push_back(current);
        if (operation)
            (current->*operation)(args);
        // Destroyed by its handler: the walk stops here.
        if (!current || !bubble || args->mIsHandled())
            return;
        current = current->mGetParent();
    }
}

void tUIManager::mSendPreviewMouseEvent(tUIMouseEventArgs* args, tUIControl* control, bool descend)
{
    tUIControl* current = control;
    if (!current || !mCanControlReceiveEvents(current) || !current->mIsEnabled())
        return;
    tUIDeliveryWatch watch(this, &current, 1);
    if (const tMouseOperation preview = OperationFor(args, true))
        (current->*preview)(args);
    if (!current || !descend || args->mIsHandled())
        return;
    // The children as they were before the walk: one destroyed by a handler
    // drops out, and its siblings keep their turn.
    std::vector<tUIControl*> children(current->mGetControlIterator(),
                                      current->mEndOfControlsIterator());
    tUIDeliveryWatch childrenWatch(this, children.data(), children.size());
    for (std::size_t i = 0; i < children.size() && current; ++i)
    {
        tUIControl* child = children[i];
        if (child && child->mIsEnabled() && !child->mIsTopMost())
            mSendPreviewMouseEvent(args, child, true);
    }
}

void tUIManager::mSendMouseEventToListeners(tUIMouseEventArgs* args)
{
    WalkListeners(
        fMouseListeners, args,
        [this](tUIControl* listener)
        { return !Contains(fMouseReceivers, listener) && mControlCanReceiveInput(listener); },
        [this, args](tUIControl* listener) { mSendMouseEvent(args, listener, false); });
}

// Keys

bool tUIManager::mProcessKeyEvent(tKeyEvent* event)
{
    if (!event)
        return false;
    tUIControl* target = fFocusedControl;
    // Hidden with an ancestor counts as hidden: keys typed after a panel was
    // hidden must not reach its fields.
    if (target && !(target->mIsEnabled() && target->mIsVisible()))
        target = nullptr;
    tUIKeyEventArgs args(target, *event);
    tUIDeliveryWatch watch(this, &target, 1);
    if (target && mCanControlReceiveEvents(target))
        mSendPreviewKeyEvent(&args, target);
    if (target)
        mSendKeyEvent(&args, target);
    mSendKeyEventToListeners(&args);
    return args.mIsHandled();
}

void tUIManager::mSendPreviewKeyEvent(tUIKeyEventArgs* args, tUIControl* target)
{
    if (!args || !target)
        return;
    std::vector<tUIControl*> chain;
    for (tUIControl* up = target; up; up = up->mGetParent())
        chain.push_back(up);
    tUIDeliveryWatch watch(this, chain.data(), chain.size());
    const bool up = args->mGetEventData()->fType == kKeyEventUp;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        // Null once destroyed by an earlier handler.
        if (tUIControl* control = *it)
        {
            if (up)
                control->mOnPreviewKeyUp(args);
            else
                control->mOnPreviewKeyDown(args);
        }
    }
}

void tUIManager::mSendKeyEvent(tUIKeyEventArgs* args, tUIControl* control)
{
    if (!args)
        return;
    const eKeyEventTypes type = args->mGetEventData()->fType;
    tUIControl* current = control;
    tUIDeliveryWatch watch(this, &current, 1);
    while (current && mCanControlReceiveEvents(current))
    {
        const uint32_t id = gGetUIObjectId(current);
        if (type == kKeyEventDown)
            current->mOnKeyDown(args);
        else if (type == kKeyEventUp)
            current->mOnKeyUp(args);
        const bool handled = args->mIsHandled();
        // A control destroyed by its handler ends the walk where it stood.
        if (handled || !current || !current->mGetParent())
        {
            if (handled && args->mGetHandledById() == 0)
                args->mSetHandledById(id);
            return;
        }
        current = current->mGetParent();
    }
}

void tUIManager::mSendKeyEventToListeners(tUIKeyEventArgs* args)
{
    WalkListeners(
        fKeyboardListeners, args,
        [](tUIControl* listener)
        { return listener->mIsEnabled() && listener->mGetVisibility() == kVisibilityVisible; },
        [this, args](tUIControl* listener) { mSendKeyEvent(args, listener); });
}

// The control under the mouse

void tUIManager::mUpdateControlUnderMouse()
{
    tUIManager* manager = fInstance;
    if (!manager)
        return;
    // Disabled controls count: they still show that the mouse is over them.
    mSetControlUnderMouse(mHitTest(long(manager->fMouseX), long(manager->fMouseY), false));
}

// Mouse position and the multi-click settings

void tUIManager::mGetMousePosition(tUIPoint& point)
{
    if (fInstance)
        point = tUIPoint(fInstance->fMouseX, fInstance->fMouseY);
}

void tUIManager::mSetMousePosition(const tUIPoint& point)
{
    if (fInstance)
    {
        fInstance->fMouseX = point.fX;
        fInstance->fMouseY = point.fY;
    }
}

void tUIManager::mGetLastMousePosition(tUIPoint& point)
{
    if (fInstance)
        point = tUIPoint(fInstance->fLastMouseX, fInstance->fLastMouseY);
}

long tUIManager::mGetNumMouseClicks()
{
    return fInstance ? fInstance->fClickCount : 0;
}

void tUIManager::mSetMouseMultiClickDistance(unsigned long pixels)
{
    if (fInstance)
        fInstance->fMultiClickDistance =
            int32_t(std::min<unsigned long>(pixels, std::numeric_limits<int32_t>::max()));
}

unsigned long tUIManager::mGetMouseMultiClickDistance()
{
    return fInstance ? (unsigned long)fInstance->fMultiClickDistance : 0;
}

void tUIManager::mSetMouseMultiClickDelay(double seconds)
{
    if (fInstance)
        fInstance->fMultiClickDelay = seconds * 1000.0;
}

double tUIManager::mGetMouseMultiClickDelay()
{
    return fInstance ? fInstance->fMultiClickDelay / 1000.0 : 0;
}
