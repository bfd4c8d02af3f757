#pragma once

#include "UserInterface/Core/tUIContentControl.h"
#include "UserInterface/Core/tUIValueTraits.h"

#include <cstdint>

// Where a popup goes against its target.
enum eLocation : int32_t
{
    kLocationBottom = 0,
    kLocationRight = 1,
    kLocationTop = 2,
    kLocationLeft = 3,
    kLocationCenter = 4,
    kLocationScreenPos = 5,
    kLocationTargetPos = 6,
    kLocationMousePos = 7,
};

// How a popup placed at a side of its target stays on the screen.
enum eOverflowAdjustment : int32_t
{
    kOverflowNudge = 0,
    kOverflowFlip = 1,
};

template <>
struct tUIValueTraits<eLocation>
{
    static constexpr const char* kTypeName = "eLocation";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eLocation> kNames[] = {
        {kLocationBottom, "Bottom"},
        {kLocationRight, "Right"},
        {kLocationTop, "Top"},
        {kLocationLeft, "Left"},
        {kLocationCenter, "Center"},
        {kLocationScreenPos, "ScreenPos"},
        {kLocationTargetPos, "TargetPos"},
        {kLocationMousePos, "MousePos"},
    };
};

template <>
struct tUIValueTraits<eOverflowAdjustment>
{
    static constexpr const char* kTypeName = "eOverflowAdjustment";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eOverflowAdjustment> kNames[] = {
        {kOverflowNudge, "Nudge"},
        {kOverflowFlip, "Flip"},
    };
};

// A content control that floats above the tree (top-most) and places itself
// next to a target, at the screen's corner or at the mouse, kept on the
// screen. It places itself again whenever it opens, whenever a placement
// property changes while it is open and whenever its target or parent changes
// size while it is open. Whoever opens it (sets it Visible) closes it.
//
// The popup points at up to three controls it does not own: its target, the
// control whose size it follows as the target, and the parent whose size it
// follows. None of these pointers, nor a size handler in those controls,
// outlives either side: the popup unhooks what it no longer follows, and a
// followed control destroyed first is forgotten.
class tPopupControl : public tUIContentControl
{
public:
    using tMetaDataParent = tUIContentControl;
    static constexpr const char* kClassName = "tPopupControl";
    static constexpr const char* kTagName = "Popup";

    tPopupControl();
    ~tPopupControl() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    // The parent's layout never moves a popup: only its size is arranged.
    void mArrangeOverride(const tUIRect& area, tUIRect& result) override;
    void mOnAddedToParent(tUIControl* parent) override;
    void mOnRemovedFromParent(tUIControl* parent) override;

    // Placed against when "TargetName" is empty; not owned.
    void mSetTarget(tUIControl* target);
    tUIControl* mGetTarget() const { return fTarget; }
    long mGetXOffset() const;
    long mGetYOffset() const;
    void mSetXOffset(long offset);
    void mSetYOffset(long offset);
    eLocation mGetPopupLocation() const;
    void mSetPopupLocation(eLocation location);
    eOverflowAdjustment mGetOverflow() const;
    void mSetOverflow(eOverflowAdjustment overflow);

    // The rect to place against, in the parent's coordinates; untouched when
    // there is neither a target nor a parent.
    void mGetTargetRect(tUIRect& rect);
    void mPositionPopup();
    void mAdjustForOverflow(long& x, long& y, eLocation location, eOverflowAdjustment adjustment);
    // The size handler of the parent and the target: places an open popup again.
    void mOtherControlSizeChanged(void* sender, tUINotifyEventArgs* args);

    // The controls whose size the popup follows now (null: none).
    tUIControl* mGetFollowedTarget() const { return fFollowedTarget; }
    tUIControl* mGetFollowedParent() const { return fFollowedParent; }

private:
    // A separate handler, so that a target that is also the parent holds two
    // entries and unhooking one leaves the other.
    void mTargetSizeChanged(void* sender, tUINotifyEventArgs* args);
    void mFollowTarget(tUIControl* control);
    void mUnfollowTarget();
    void mUnfollowParent();
    // The popups pointing at a control hear of its destruction.
    static void mWatch(tUIControl* control, tPopupControl* popup);
    static void mUnwatch(tUIControl* control, tPopupControl* popup);
    static void mControlDestroyed(tUIControl* control);
    void mForget(tUIControl* control);

    tUIControl* fTarget = nullptr;         // not owned
    tUIControl* fFollowedTarget = nullptr; // not owned; holds mTargetSizeChanged
    tUIControl* fFollowedParent = nullptr; // not owned; holds mOtherControlSizeChanged
};
