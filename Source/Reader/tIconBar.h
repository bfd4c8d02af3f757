#pragma once

// The reader's shelf. The sources are split by concern:
//   tIconBar.cpp        parts, properties, icons, sizes, magnification,
//                       the icon label, the selection, skew and the popup
//   tIconBarMotion.cpp  scrolling by drag, wheel and arrows, coasting and
//                       bounces, hiding and showing

#include "Graphics/tDistortionPoints.h"
#include "GraphicsUtil/tColor.h"
#include "UserInterface/Controls/tRangedControl.h"
#include "UserInterface/Core/tUIValueTraits.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <cstdint>
#include <vector>

class tButton;
class tDirectLayout;
class tDockLayout;
class tLabel;
class tPopupControl;

// How icons under the mouse grow: the one under it alone, or those around it
// by their distance from the pointer.
enum eMouseOverEffect : int32_t
{
    kMouseOverEffectPlateau = 0,
    kMouseOverEffectBubble = 1,
};

template <>
struct tUIValueTraits<eMouseOverEffect>
{
    static constexpr const char* kTypeName = "eMouseOverEffect";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eMouseOverEffect> kNames[] = {
        {kMouseOverEffectPlateau, "Plateau"},
        {kMouseOverEffectBubble, "Bubble"},
    };
};

// The order of the icons in the stack: as added, or any other value for the
// reverse (the reader passes its page direction).
enum eIconOrder : int32_t
{
    kIconOrderAsAdded = 0,
    kIconOrderReversed = 1,
};

// A strip of small icons, one per page or chapter, scrolled by dragging, the
// horizontal wheel or two arrow buttons; icons under the mouse grow, a drag
// coasts on when released and bounces at the ends, the strip slides out of
// view and back, and the selected icons stand enlarged and centred. Value is
// the number of pixels the icons are scrolled (Min 0, Max the scroll range).
//
// Shelf states:
//   0 shown, idle  -> 2 on a scroll, coast, hide or show
//   2 moving       -> 0 when a scroll, coast or show ends, 1 when a hide ends;
//                     a press stops a scroll or coast where it is (0)
//   1 hidden       -> 2 on a show
// A move that cannot run (speed 0) ends at once with its end-of-move step, so
// a scroll, placement, coasting step or show never leaves the state at 2.
//
// The icon label is not part of the bar's tree: it moves into the icon the
// mouse is over, and the bar deletes it exactly once, whichever icon holds it.
class tIconBar : public tRangedControl
{
public:
    using tMetaDataParent = tRangedControl;
    static constexpr const char* kClassName = "tIconBar";
    static constexpr const char* kTagName = "IconBar";

    enum eShelfState : int32_t
    {
        kShelfShown = 0,
        kShelfHidden = 1,
        kShelfMoving = 2,
    };

    static constexpr long kDefaultIconWidth = 20;
    static constexpr long kDefaultIconHeight = 20;
    static constexpr double kIconBarValueModifier = 0.5;
    static constexpr long kDefaultStopCoastingThreshold = 10;
    static constexpr long kDefaultMouseDragMax = 500;
    static constexpr long kDefaultMouseDragThreshold = 30;
    static constexpr long kDefaultLabelTop = -20;
    static constexpr double kDefaultLabelFontSize = 10.0;
    static constexpr uint32_t kDefaultLabelFontStyle = 2;
    static constexpr eIconOrder kDefaultIconOrder = kIconOrderAsAdded;
    static constexpr const char* kDefaultLabelFontName = "Roboto";
    static const tColor kDefaultLabelFontColor;
    static const tDistortionPoints kZeroDistortion;

    // MaxIconWidth / MaxIconHeight of the bar that last set both above 0.
    static float fIconAspectRatio;
    // Direction of the next bounce at an end: 0 not chosen yet, 1 or -1.
    static long fOscillatingDir;

    // The icon stack: a stack layout whose glide can be stopped where it is.
    class tIconStack : public tStackLayout
    {
    public:
        void mStopMoving();
    };

    tIconBar();
    ~tIconBar() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    void mDeviceChanged() override;
    void mFinishedLoading() override;
    void mOnValueChanged(tUIRangeEventArgs* args) override;
    void mArrangeChildren(tUIRect& rect) override;

    // Moves the stack to -Value at the scroll speed.
    virtual void mScrollContent();
    // The dock layout arranged in (0, 0, size); out is the size it took.
    virtual void mArrangeChildrenWithinControl(const tUISize& size, tUISize& out);

    // Icons. The scroll range follows added icons at the next layout of the
    // bar (or the next operation that needs it), not one layout per icon.
    void mAddIcon(tUIControl* icon);
    long mGetNumberOfIcons() const;
    void mClearAllIcons();
    void mSetIconOrder(eIconOrder order);
    void mReverseIconOrder();
    eIconOrder mGetIconOrder() const { return fIconOrder; }

    // Selection.
    void mClearSelectedIcons();
    // Adds an icon of the stack to the selection (the reader marks the pages
    // on screen); others are ignored.
    void mAddSelectedIcon(tUIControl* icon);
    void mEnlargeSelectedIcons();
    void mCenterSelectedIcons(bool animate);
    bool mIsSelectedIcon(tUIControl* control) const;
    const std::vector<tUIControl*>& mGetSelectedIcons() const { return fSelectedIcons; }

    // Sizes: normal, magnified and selected.
    tUISize mGetModifiedIconSize(bool normal) const;
    tUISize mGetSelectedIconSize() const;
    // Icons not selected sized by their distance from the pointer at screen x.
    void mSizeIconsWithinBubble(long x);
    // Horizontal middle of the icon's screen rectangle.
    static long mGetMidpointOfIcon(const tUIControl* icon);

    // Hiding and showing (tIconBarMotion.cpp).
    void mHideBar(unsigned long speed);
    void mShowBar(unsigned long speed);
    eShelfState mGetShelfState() const { return eShelfState(fShelfState); }
    // Hidden without a move, as when the reader collapses the bar itself.
    void mMarkHidden();
    void mSetShownTop(long top);
    long mGetShownTop() const { return fShownTop; }
    void mSetMaxScrollRate(unsigned long rate);
    unsigned long mGetMaxScrollRate() const { return fMaxScrollRate; }

    // Scrolling (tIconBarMotion.cpp). Positions are the stack's Left (Top when
    // vertical): 0 at the start, -range at the end.
    void mSetIconStackPosition(long pos, bool animate);
    long mGetScrollMax();
    void mUpdateValueGivenStackLocation(long pos);
    void mUpdateValueFromStackLocation();
    void mEnableArrowButtons();
    void mAnimateScroll();
    void mScrollWithMouseMovement(long position);
    void mAnimateMouseRelease();
    void mAnimateBoundaryBounce(long boundary, unsigned long speed, long step);
    void mResetReleaseDistanceToGo();
    void mStopMouseAnimation();
    long mGetStackPosition() const;

    // The popup placed against the dock layout; returns the previous one,
    // which the caller owns again.
    tPopupControl* mSetPopup(tPopupControl* popup);
    tPopupControl* mGetPopup() const { return fPopup; }
    void mSetPopupVisibility(eVisibility visibility);
    void mSetIconLabelVisibility(eVisibility visibility);

    // Property setters, through the class table.
    void mSetIconSkew(long x, long y);
    void mSetIconPrefix(const tString& prefix);
    void mSetMouseOverEffect(eMouseOverEffect effect);
    void mSetBubbleFluidity(float fluidity);
    void mSetStoppingDistanceFactor(float factor);
    void mSetBubbleRadius(long radius);
    void mSetMaxStoppingDistance(unsigned long distance);
    void mSetIconSpacing(long spacing);
    void mSetScrollChange(long change);
    void mSetMaxIconHeight(long height);
    void mSetMaxIconWidth(long width);
    void mSetCloseButtonImage(const tString& path);
    void mSetForwardArrowImage(const tString& path);
    void mSetBackArrowImage(const tString& path);
    float mGetBookmarkScaleSize() const;
    eHorzAlignment mGetBookmarkHorizontalAlignment() const;
    eVertAlignment mGetBookmarkVerticalAlignment() const;

    // The control itself when it is a bar, else its nearest bar ancestor.
    static tIconBar* mGetParentIconBar(tUIControl* control);

    // Raises the drag event with the bar as the sender.
    void mOnMouseDrag(tUIMouseEventArgs* args);

    // Handlers: the bar's own mouse events and drag event, the arrows' and
    // the close button's clicks, and the icons' clicks (bound by the reader).
    void mMouseLeftButtonDownHandler(void* sender, tUIMouseEventArgs* args);
    void mMouseLeftButtonUpHandler(void* sender, tUIMouseEventArgs* args);
    void mMouseOverHandler(void* sender, tUIMouseEventArgs* args);
    void mMouseWheelHandler(void* sender, tUIMouseEventArgs* args);
    void mMouseDragHandler(void* sender, tUIMouseEventArgs* args);
    void mBackArrowClickHandler(void* sender, tUINotifyEventArgs* args);
    void mForwardArrowClickHandler(void* sender, tUINotifyEventArgs* args);
    void mCloseButtonClickHandler(void* sender, tUINotifyEventArgs* args);
    void mMouseClickEventHandler(void* sender, tUINotifyEventArgs* args);

    // End-of-move steps of the stack's and the bar's moves.
    static void mOnFinishedScrolling(tUIControl* control, void* data);
    static void mOnFinishedDragging(tUIControl* control, void* data);
    static void mOnFinishedShowing(tUIControl* control, void* data);
    static void mOnFinishedHiding(tUIControl* control, void* data);

    // The parts.
    tDockLayout* mGetDockLayout() const { return fDockLayout; }
    tButton* mGetBackArrowButton() const { return fBackArrowButton; }
    tButton* mGetForwardArrowButton() const { return fForwardArrowButton; }
    tButton* mGetCloseButton() const { return fCloseButton; }
    tDirectLayout* mGetIconArea() const { return fIconArea; }
    tDirectLayout* mGetLeftPanel() const { return fLeftPanel; }
    tDirectLayout* mGetRightPanel() const { return fRightPanel; }
    tIconStack* mGetIconStack() const { return fIconStack; }
    tLabel* mGetIconLabel() const { return fIconLabel; }
    tUIControl* mGetHoveredIcon() const { return fHoveredIcon; }

    // The state the handlers share.
    long mGetMouseDelta() const { return fMouseDelta; }
    long mGetMousePosition() const { return fMousePosition; }
    long mGetPreviousValue() const { return fPreviousValue; }
    bool mIsMouseButtonDown() const { return fMouseButtonDown; }
    bool mIsReleased() const { return fReleased; }
    long mGetReleaseDistanceToGo() const { return fReleaseDistanceToGo; }
    long mGetMouseDragThreshold() const { return fMouseDragThreshold; }
    eMouseOverEffect mGetMouseOverEffect() const { return fMouseOverEffect; }
    long mGetBubbleRadius() const { return fBubbleRadius; }
    float mGetBubbleFluidity() const { return fBubbleFluidity; }
    float mGetStoppingDistanceFactor() const { return fStoppingDistanceFactor; }
    unsigned long mGetMaxStoppingDistance() const { return fMaxStoppingDistance; }
    long mGetMaxIconWidth() const { return fMaxIconWidth; }
    long mGetMaxIconHeight() const { return fMaxIconHeight; }
    long mGetIconSpacing() const { return fIconSpacing; }
    long mGetScrollChange() const { return fScrollChange; }
    long mGetStartIndex() const { return fStartIndex; }
    const tString& mGetIconPrefix() const { return fIconPrefix; }
    const tDistortionPoints& mGetBeforeSelectionDistortion() const
    {
        return fBeforeSelectionDistortion;
    }
    const tDistortionPoints& mGetAfterSelectionDistortion() const
    {
        return fAfterSelectionDistortion;
    }

private:
    bool mIsHorizontal() const { return fOrientation == kOrientationHorizontal; }
    // The pointer along the bar's axis, in the bar's coordinates.
    long mAxisPosition(const tUIMouseEventArgs* args) const;
    // Value written without a change event (the stack is already there).
    void mSetValueDirectly(long value);
    // A size on a control, with the "Width"/"Height" setters' unsigned types.
    static void mSizeIcon(tUIControl* icon, const tUISize& size);
    void mUpdateIconLabel(tUIControl* button);
    void mTakeLabelOutOfHoveredIcon();
    void mTakeLabelOutOfParent();
    void mResetMouseFields();
    // Brings Max and the arrows up to date after icons were added.
    void mRefreshStaleRange();
    // The stack at pos on the axis at speed; at speed 0 the end step runs at once.
    void mMoveStack(long pos, unsigned long speed, tAnimationCallback finished);
    void mFinishCoasting();
    void mCoastStep();
    void mSetUpArrowDocks();
    // Icons and the label that are destroyed leave every bar's pointers.
    void mForgetControl(tUIControl* control);
    static void mControlDestroyed(tUIControl* control);

    tUIMulticastEventHandler<tUIMouseEventArgs> fMouseDragEvent;
    tDockLayout* fDockLayout = nullptr;
    tButton* fBackArrowButton = nullptr;
    tButton* fForwardArrowButton = nullptr;
    tButton* fCloseButton = nullptr;
    tDirectLayout* fIconArea = nullptr;
    tDirectLayout* fLeftPanel = nullptr;
    tDirectLayout* fRightPanel = nullptr;
    tIconStack* fIconStack = nullptr;
    tPopupControl* fPopup = nullptr; // in the dock layout's tree
    tLabel* fIconLabel = nullptr;    // owned; in an icon's tree while it shows
    eMouseOverEffect fMouseOverEffect = kMouseOverEffectPlateau;
    int32_t fBubbleRadius = 0;
    int32_t fStartIndex = 0;
    int32_t fMaxIconWidth = int32_t(kDefaultIconWidth);
    int32_t fMaxIconHeight = int32_t(kDefaultIconHeight);
    long fMouseDelta = 0;
    int32_t fScrollChange = 0;
    long fPreviousValue = 0;
    long fMousePosition = 0;
    int32_t fIconSpacing = 0;
    long fShownTop = 0;
    int32_t fShelfState = kShelfShown;
    unsigned long fMaxScrollRate = 0;
    long fMouseDragThreshold = kDefaultMouseDragThreshold;
    uint32_t fMaxStoppingDistance = 0;
    long fReleaseDistanceToGo = 0;
    float fBubbleFluidity = 5.0f;
    float fStoppingDistanceFactor = 1.0f;
    std::vector<tUIControl*> fSelectedIcons; // in the stack
    tUIControl* fHoveredIcon = nullptr;      // in the stack
    tString fIconPrefix;
    tString fBackArrowImage;
    tString fForwardArrowImage;
    tString fCloseButtonImage;
    bool fMouseButtonDown = false;
    bool fReleased = false;
    eIconOrder fIconOrder = kDefaultIconOrder;
    tDistortionPoints fBeforeSelectionDistortion;
    tDistortionPoints fAfterSelectionDistortion;
    bool fRangeStale = true;
    bool fWritingValue = false;
};
