#pragma once

// The base of every control: a node of the control tree with its base
// properties, layout invalidation and drawing state. The sources are split by
// concern:
//   tUIControl.cpp            construction, destruction, the tree, attachment
//   tUIControlProperties.cpp  the property table, setters, getters, reactions
//   tUIControlLayout.cpp      measure and arrange, invalidation, the size caches
//   tUIControlRender.cpp      rendering state, drawing groups, background
//   tUIControlInput.cpp       focus events, mouse capture, rotation corners

#include "Graphics/tDistortionPoints.h"
#include "Graphics/tUIBitmapData.h"
#include "GraphicsUtil/tColor.h"
#include "MathAndNumbers/tFraction.h"
#include "MathAndNumbers/tVector3D.h"
#include "MemoryAndData/tAutoPtr.h"
#include "StringsAndText/tString.h"
#include "UserInterface/Core/UIEnums.h"
#include "UserInterface/Core/tFont.h"
#include "UserInterface/Core/tUIDragDropEventArgs.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Core/tUIMulticastEventHandler.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIObjectWithParent.h"
#include "UserInterface/Core/tUIPoint.h"
#include "UserInterface/Core/tUIRect.h"
#include "UserInterface/Core/tUISize.h"
#include "UserInterface/Core/tUIThickness.h"

#include <cstdint>
#include <memory>
#include <vector>

class tUIBitmapData;
class tUIManager;
class tUIProperty;
class tUIRenderer;
class tUIScreen;
class tUIStretchyBitmapDesc;

class tUIControl : public tUIObjectWithParent
{
public:
    using tControlList = std::vector<tUIControl*>;
    using tAnimationCallback = void (*)(tUIControl* control, void* data);

    // Bits of fInvalidationFlags.
    static constexpr uint32_t kRenderingInvalid = 0x1;
    static constexpr uint32_t kLayoutInvalid = 0x2;
    // fOffsetFromRoot's "not computed".
    static constexpr int32_t kOffsetNotComputed = 2147483647;

    using tMetaDataParent = tUIObjectWithParent;
    static constexpr const char* kClassName = "tUIControl";

    tUIControl();
    ~tUIControl() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mOnPropertyChanged(const tUIProperty* property) override;

    // Tree queries.
    // Only controls are parents of controls.
    tUIControl* mGetParent() const { return static_cast<tUIControl*>(fParent); }
    void mSetParent(tUIControl* parent);
    tUIControl* mGetRootControl();
    unsigned long mGetControlCount() const { return fControls.size(); }
    tUIControl* mGetControlAt(unsigned long index) const;
    tControlList::iterator mGetControlIterator() { return fControls.begin(); }
    tControlList::iterator mEndOfControlsIterator() { return fControls.end(); }
    tControlList::const_iterator mGetControlIterator() const { return fControls.begin(); }
    tControlList::const_iterator mEndOfControlsIterator() const { return fControls.end(); }
    bool mIsParentOf(tUIControl* control) const;
    bool mIsAncestorOf(tUIControl* control) const;
    bool mIsDescendantOf(tUIControl* control) const;
    bool mIsAncestorOf_SearchParentToChild(tUIControl* control) const;
    virtual tUIControl* mFindControlByName(const tString& name);
    virtual tUIControl* mFindControlByName(const char* name);
    bool mIsEnabled() const { return fEnabled && fAllAncestorsEnabled; }
    bool mIsVisible() const { return fAllAncestorsVisible && fVisibility == kVisibilityVisible; }
    bool mIsAttachedToUI() const { return fAttachedToUI; }
    virtual tUIManager* mGetUIManager() const;
    virtual tUIScreen* mGetScreen();

    // Changing the tree. The adds refuse a null child, the control itself and
    // its ancestors, and return whether the child was added; adding a present
    // child changes nothing and returns false.
    virtual bool mAddControl(tUIControl* child, tUIScreen* screen = nullptr);
    bool mInsertControlAt(tUIControl* child, unsigned long index);
    bool mInsertControlBefore(tUIControl* child, tUIControl* reference);
    bool mInsertControlAfter(tUIControl* child, tUIControl* reference);
    virtual void mRemoveControl(tUIControl* child);
    void mRemoveControlAt(unsigned long index);
    void mInternalRemoveControl(tUIControl* child);
    void mClearControls();
    void mDeleteControls();

    // Notifications; overrides call the base.
    virtual void mOnControlAdded(tUIControl* child, tUIScreen* screen);
    virtual void mOnControlRemoved(tUIControl* child);
    virtual void mOnAddedToParent(tUIControl* parent);
    virtual void mOnRemovedFromParent(tUIControl* parent);
    virtual void mOnAttachedToUI();
    virtual void mOnDetachedFromUI();
    void mSetAllAncestorsEnabled(bool enabled);
    void mSetAllAncestorsVisible(bool visible);
    bool mGetAllAncestorsEnabled() const { return fAllAncestorsEnabled; }
    bool mGetAllAncestorsVisible() const { return fAllAncestorsVisible; }

    // Hooks that later layers fill.
    virtual void mSetText(const tString& text);
    virtual void mHilite(bool on);
    virtual void mApplySkin(bool recursive, tUIScreen* screen);
    virtual void mSetFirstFocus();
    virtual void mGetDefaultRendererName(tString& name) const = 0;
    virtual bool mHasSomethingToDraw() const { return true; }

    // Base properties: setters write through the metadata, getters read the
    // mirror or the metadata.
    void mSetLeft(long left);
    void mSetTop(long top);
    long mGetLeft() const { return fLeft; }
    long mGetTop() const { return fTop; }
    void mSetWidth(unsigned long width);
    void mSetHeight(unsigned long height);
    void mSetSize(unsigned long width, unsigned long height);
    unsigned long mGetWidth() const { return fWidth; }
    unsigned long mGetHeight() const { return fHeight; }
    void mSetWidthMin(unsigned long value);
    void mSetWidthMax(unsigned long value);
    void mSetHeightMin(unsigned long value);
    void mSetHeightMax(unsigned long value);
    unsigned long mGetWidthMin() const { return fWidthMin; }
    unsigned long mGetWidthMax() const { return fWidthMax; }
    unsigned long mGetHeightMin() const { return fHeightMin; }
    unsigned long mGetHeightMax() const { return fHeightMax; }
    void mSetWidthScale(const tFraction& scale);
    void mSetHeightScale(const tFraction& scale);
    const tFraction& mGetWidthScale() const { return fWidthScale; }
    const tFraction& mGetHeightScale() const { return fHeightScale; }
    void mSetWidthAutoSizeMode(eAutoSizeMode mode);
    void mSetHeightAutoSizeMode(eAutoSizeMode mode);
    void mSetAutoSizeModes(eAutoSizeMode width, eAutoSizeMode height);
    eAutoSizeMode mGetWidthAutoSizeMode() const { return fWidthAutoSizeMode; }
    eAutoSizeMode mGetHeightAutoSizeMode() const { return fHeightAutoSizeMode; }
    virtual eAutoSizeMode mGetDefaultAutoSizeMode() const { return kAutoSizeModeFillParent; }
    // The text of modes 1 to 5; false for any other.
    static bool mGetStringForAutoSizeMode(eAutoSizeMode mode, tString& out);
    void mSetHorizontalAlignment(eHorzAlignment alignment);
    void mSetVerticalAlignment(eVertAlignment alignment);
    eHorzAlignment mGetHorizontalAlignment() const { return fHorizontalAlignment; }
    eVertAlignment mGetVerticalAlignment() const { return fVerticalAlignment; }
    long mGetHorzAlignmentOffset() const { return fHorzAlignmentOffset; }
    long mGetVertAlignmentOffset() const { return fVertAlignmentOffset; }
    void mSetMargin(const tUIThickness& margin);
    void mSetPadding(const tUIThickness& padding);
    void mSetBorderThickness(const tUIThickness& thickness);
    tUIThickness mGetMargin() const { return fMargin; }
    tUIThickness mGetPadding() const { return fPadding; }
    tUIThickness mGetBorderThickness() const { return fBorderThickness; }
    void mSetTopMost(bool topMost);
    bool mIsTopMost() const { return fTopMost; }
    void mSetVisibility(eVisibility visibility);
    eVisibility mGetVisibility() const { return fVisibility; }
    void mSetEnabled(bool enabled);
    bool mGetOwnEnabled() const { return fEnabled; }
    void mSetHitMode(eHitMode mode);
    eHitMode mGetHitMode() const { return fHitMode; }
    void mSetFocusOnClick(bool on);
    bool mGetFocusOnClick() const { return fFocusOnClick; }
    void mSetClippingEnabled(bool on);
    bool mIsClippingEnabled() const { return fClippingEnabled; }
    void mSetAlphaBlendingEnabled(bool on);
    bool mGetAlphaBlendingEnabled() const { return fAlphaBlendingEnabled; }
    void mSetFilterMode(eFilterMode mode);
    eFilterMode mGetFilterMode() const { return fFilterMode; }
    bool mHasShadow() const { return fHasShadow; }
    long mGetShadowDepth() const { return fShadowDepth; }
    unsigned long mGetOpacity() const { return fOpacity; }
    float mGetRotation() const { return fRotation; }
    void mSetTag(long tag);
    long mGetTag() const;
    void mSetSkin(const tString& skin);
    tString mGetSkin() const;
    void mSetRendererName(const tString& name);
    void mGetRendererName(tString& name) const;
    void mSetToolTipText(const tString& text);
    void mGetToolTipText(tString& text) const;
    void mSetChildWithFirstFocus(const tString& name);
    tString mGetChildWithFirstFocus() const;
    virtual void mSetNextControlWithFocus(const tString& name);
    virtual tString mGetNextControlWithFocus() const;
    void mSetColor(const tColor& color);
    void mSetColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha);
    tColor mGetColor() const;
    long mGetColor(long& packed) const;
    void mSetFocusColor(const tColor& color);
    tColor mGetFocusColor() const;
    void mSetBorderColor(const tColor& color);
    tColor mGetBorderColor() const;
    void mSetTextColor(const tColor& color);
    void mSetTextColor(unsigned char red, unsigned char green, unsigned char blue,
                       unsigned char alpha);
    tColor mGetTextColor() const;
    void mSetFont(const tFont& font);
    void mGetFont(tFont& font) const;
    void mSetDisabledFont(const tFont& font);
    void mGetDisabledFont(tFont& font) const;
    unsigned long mGetCurrentOpacity() const;
    bool mIsBackgroundCentered() const;

    // Layout invalidation and the size caches.
    virtual void mInvalidateLayout(bool fromParent);
    void mChildLayoutInvalidated(tUIControl* child);
    virtual void mInvalidateEntireControlTree();
    bool mIsLayoutInvalid() const { return (fInvalidationFlags & kLayoutInvalid) != 0; }
    // Inside its own mArrange: asking it to arrange again does nothing.
    bool mIsArranging() const { return fArranging; }
    virtual bool mLayoutDependsOnChildren() const;
    virtual bool mLayoutDependsOnParent();
    virtual bool mChildLayoutDependsOnSiblings();
    void mSizeChanged();
    void mPositionChanged();
    virtual void mOnSizeChanged(tUINotifyEventArgs* args);
    bool mIsContentSizeValid() const { return fContentSizeValid; }
    bool mIsChildrenSizeValid() const { return fChildrenSizeValid; }
    void mSetContentSizeValid(bool valid) { fContentSizeValid = valid; }
    void mSetChildrenSizeValid(bool valid) { fChildrenSizeValid = valid; }
    tUIPoint mGetCachedOffsetFromRoot() const { return fOffsetFromRoot; }

    // Measure and arrange (tUIControlLayout.cpp). A control sizes itself on
    // demand inside the area its parent offers, arranges its children in its
    // client area and aligns itself; the result is its actual rect, relative to
    // the parent's outer corner.
    void mArrange(const tUIRect& area);
    virtual void mArrangeOverride(const tUIRect& area, tUIRect& result);
    virtual void mArrangeChildren(tUIRect& rect);
    long mGetDesiredWidth(long availWidth, long availHeight);
    long mGetDesiredHeight(long availWidth, long availHeight);
    // Asked by a parent that fits its children: a FillParent axis under a
    // FitChildren parent measures what the control holds instead.
    long mGetDesiredWidthAsChild(long availWidth, long availHeight, eAutoSizeMode parentMode);
    long mGetDesiredHeightAsChild(long availWidth, long availHeight, eAutoSizeMode parentMode);
    virtual void mGetSizeContainingChildren(long& width, long& height);
    // Outputs left as they are when there is nothing to measure.
    virtual void mGetContentSize(long& width, long& height);
    long mGetWidthContainingChildren();
    long mGetHeightContainingChildren();
    long mGetContentWidth();
    long mGetContentHeight();
    static void mAlignControlInArea(tUIControl* control, const tUIRect& area, long width,
                                    long height, long& left, long& top);
    void mGetClientArea(const tUIRect& rect, tUIRect& out) const;
    // With update, an invalid layout is done first.
    tUISize mGetActualSize(bool update) const;
    long mGetActualWidth(bool update) const;
    long mGetActualHeight(bool update) const;
    tUIPoint mGetActualPosition(bool update) const;
    long mGetActualLeft(bool update) const;
    long mGetActualTop(bool update) const;
    const tUIRect& mGetActualRect() const { return fActualRect; }
    // Moves the arranged rect, as a panel places an arranged child.
    void mMoveActualRectTo(long left, long top);
    void mGetControlRect(tUIRect& out) const;
    tUIPoint mGetOffsetFromRoot() const;
    void mGetOffsetFromRoot(long& x, long& y) const;
    void mGetControlScreenRect(tUIRect& out) const;
    void mScreenToClientRect(const tUIRect& screen, tUIRect& client) const;
    void mScreenToClientPoint(const tUIPoint& screen, tUIPoint& client) const;
    void mClientToScreenRect(const tUIRect& client, tUIRect& screen) const;
    void mClientToScreenPoint(const tUIPoint& client, tUIPoint& screen) const;
    long mScaleWidth(long value) const;
    long mScaleHeight(long value) const;
    long mScaleContentWidthToScreen();
    long mScaleContentHeightToScreen();

    // Rendering state.
    bool mIsRenderingInvalid() const { return (fInvalidationFlags & kRenderingInvalid) != 0; }
    void mClearRenderingInvalid();
    virtual void mInvalidateRendering();
    virtual void mDeviceChanged();
    // True when this control and its whole subtree have been told of the
    // current device and none of them has been drawn or taken out of its
    // parent since: telling them again would change nothing.
    bool mIsDeviceCurrent() const { return fDeviceCurrentIn == sDeviceGeneration; }
    // The graphics device is a new one: every control is to be told again.
    static void mNoteNewDevice();
    void mForgetDeviceCurrent();
    virtual void mFreeFromVRAM();
    void mRemovePrimitiveGroup(bool recursive);
    bool mHasPrimitiveGroup() const { return fHasPrimitiveGroup; }
    void mSetHasPrimitiveGroup(bool has) { fHasPrimitiveGroup = has; }
    tUIRenderer* mGetRendererPointer() const { return fRenderer; }
    void mSetRenderer(tUIRenderer* renderer) { fRenderer = renderer; }
    void mSetBackground(tUIBitmapData* bitmap);
    void mSetBackground(const tAutoPtr<tUIBitmapData>& bitmap);
    void mSetBackground(const tString& path, tUIStretchyBitmapDesc* desc);
    tUIBitmapData* mGetBackground() const;
    // A visible colour, a background, or a visible border: the panels' test of
    // every frame, read by name only again after one of them changed.
    bool mHasPanelPaint() const;
    static void mSetDefaultFreeDetachedFromVRAM(bool on);
    static bool mGetDefaultFreeDetachedFromVRAM() { return fByDefaultFreeDetachedFromVRAM; }

    // Drawing, skins, opacity and animations (tUIControlRender.cpp).
    // The renderer, looked up by the default name while none is stored.
    tUIRenderer* mGetRenderer();
    // Asks for the lines the render and layout passes read of this control,
    // ahead of its turn.
    void mPrefetch() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&fVisibility);
        __builtin_prefetch(&fClippingEnabled);
        __builtin_prefetch(&fActualRect);
        __builtin_prefetch(&fControls);
    }
    // The same with what an arrangement reads besides: the parent and the
    // size-changed event.
    void mPrefetchForArrange() const
    {
        mPrefetch();
        __builtin_prefetch(&fParent);
        __builtin_prefetch(&fSizeChangedEvent);
        __builtin_prefetch(reinterpret_cast<const char*>(&fSizeChangedEvent + 1) - 1);
    }
    // The same for the layout pass's look at the invalid and attached flags.
    void mPrefetchForLayoutCheck() const
    {
        __builtin_prefetch(&fInvalidationFlags);
        __builtin_prefetch(&fAttachedToUI);
    }
    // In screen coordinates: the own (or overriding) rect within the parent's
    // clip rect; a top-most or parentless control's is its own.
    void mGetClipRect(tUIRect& out) const;
    void mOverrideClippingRect(const tUIRect& rect);
    bool mIsClippingRectOverridden() const { return fClipRectOverridden; }
    // At once (seconds 0, also a negative or NaN duration), else a fade.
    virtual void mSetOpacity(unsigned long opacity, float seconds,
                             tAnimationCallback callback = nullptr, void* data = nullptr);
    virtual void mChangeOpacity(double now);
    // An opacity given in a layout reaches fonts, colours and children.
    virtual void mFinishedLoading();
    // At once with speed 0, else at speed pixels a second along the x axis.
    void mSetLocation(long left, long top, unsigned long speed,
                      tAnimationCallback callback = nullptr, void* data = nullptr);
    virtual void mAnimatePositionChange(double now);
    virtual void mSetSizeOverTime(const tUIRect& target, float seconds,
                                  tAnimationCallback callback = nullptr, void* data = nullptr);
    virtual void mAnimateSizeChange(double now);
    // Each frame while registered for updates: one step of each running animation.
    virtual void mOnUpdate(double now);
    bool mIsOpacityAnimating() const { return fAnimations && fAnimations->fOpacity.fStep != 0.0f; }
    bool mIsPositionAnimating() const { return fAnimations && fAnimations->fPosition.fSpeed != 0; }
    bool mIsSizeAnimating() const
    {
        return fAnimations &&
               (fAnimations->fSize.fWidthSpeed != 0 || fAnimations->fSize.fHeightSpeed != 0);
    }
    // Null unless set.
    const tDistortionPoints* mGetDistortionPoints() const
    {
        return fHasDistortionPoints ? &fDistortionPoints : nullptr;
    }

    // Focus events, mouse capture and the rotated corners.
    virtual void mOnMouseOverChanged(tUINotifyEventArgs* args);
    virtual void mRaiseFocusSetEvent();
    virtual void mRaiseFocusUnsetEvent();
    bool mHasFocus() const;
    void mCaptureMouse();
    void mReleaseMouse();
    void mSetRotation(float degrees);
    const tVector3D& mGetCorner(unsigned index) const { return fCorners[index & 3]; }

    // Input: hit tests, the operations the UI manager calls (overrides call the
    // base to keep the events), focus and its chain (tUIControlInput.cpp).
    // The deepest control of this subtree at (x, y) in this control's
    // coordinates; inputOnly skips children that cannot receive input.
    virtual tUIControl* mHitTest(long x, long y, bool inputOnly);
    tUIControl* mHitTest(const tUIPoint& point, bool inputOnly);
    virtual void mOnDrop(tUIDragDropEventArgs* args);
    virtual void mOnKeyDown(tUIKeyEventArgs* args);
    virtual void mOnKeyUp(tUIKeyEventArgs* args);
    virtual void mOnMouseLeftButtonDown(tUIMouseEventArgs* args);
    virtual void mOnMouseLeftButtonUp(tUIMouseEventArgs* args);
    virtual void mOnMouseMove(tUIMouseEventArgs* args);
    virtual void mOnMouseRightButtonDown(tUIMouseEventArgs* args);
    virtual void mOnMouseRightButtonUp(tUIMouseEventArgs* args);
    virtual void mOnMouseWheel(tUIMouseEventArgs* args);
    virtual void mOnPreviewKeyDown(tUIKeyEventArgs* args);
    virtual void mOnPreviewKeyUp(tUIKeyEventArgs* args);
    virtual void mOnPreviewMouseLeftButtonDown(tUIMouseEventArgs* args);
    virtual void mOnPreviewMouseLeftButtonUp(tUIMouseEventArgs* args);
    virtual void mOnPreviewMouseRightButtonDown(tUIMouseEventArgs* args);
    virtual void mOnPreviewMouseRightButtonUp(tUIMouseEventArgs* args);
    virtual void mOnPreviewMouseMove(tUIMouseEventArgs* args);
    virtual void mOnPreviewMouseWheel(tUIMouseEventArgs* args);
    virtual void mSetFocus();
    tUIControl* mFindChildWithFocus() const;
    virtual void mOnTab();
    virtual void mOnShiftTab();
    // Focuses the first control along the chain from the one named that can
    // take the focus; a chain that returns to a visited name changes nothing.
    void mSetFocusRecursive(const tString& name);
    tUIControl* mGetPrevControlWithFocus(tUIControl* start, bool enabledOnly);
    tUIControl* mGetLastControlWithFocus(bool enabledOnly);
    tUIControl* mFindFirstControlWithFocusUpTree();
    tUIControl* mFindControlWithNextFocus(const tString& name) const;

    // The "Enabled" handler's access to the own flag.
    void mSetOwnEnabledFlag(bool enabled) { fEnabled = enabled; }

    // A control that others point at without owning it (a popup at its
    // target) is marked by them; its destructor first tells the watchers, so
    // that no such pointer outlives it. Each watcher is added once.
    using tDestroyedWatcher = void (*)(tUIControl* destroyed);
    static void mAddDestroyedWatcher(tDestroyedWatcher watcher);
    void mMarkWatched() { fWatched = true; }

    tUIMulticastEventHandler<tUIDragDropEventArgs> fDropEvent;
    tUIMulticastEventHandler<tUIKeyEventArgs> fKeyDownEvent;
    tUIMulticastEventHandler<tUIKeyEventArgs> fKeyUpEvent;
    tUIMulticastEventHandler<tUIMouseEventArgs> fMouseLeftButtonDownEvent;
    tUIMulticastEventHandler<tUIMouseEventArgs> fMouseLeftButtonUpEvent;
    tUIMulticastEventHandler<tUIMouseEventArgs> fMouseMoveEvent;
    tUIMulticastEventHandler<tUIMouseEventArgs> fMouseRightButtonDownEvent;
    tUIMulticastEventHandler<tUIMouseEventArgs> fMouseRightButtonUpEvent;
    tUIMulticastEventHandler<tUIMouseEventArgs> fMouseWheelEvent;
    tUIMulticastEventHandler<tUINotifyEventArgs> fMouseOverChangedEvent;
    tUIMulticastEventHandler<tUIKeyEventArgs> fPreviewKeyDownEvent;
    tUIMulticastEventHandler<tUIKeyEventArgs> fPreviewKeyUpEvent;
    tUIMulticastEventHandler<tUIMouseEventArgs> fPreviewMouseLeftButtonDownEvent;
    tUIMulticastEventHandler<tUIMouseEventArgs> fPreviewMouseLeftButtonUpEvent;
    tUIMulticastEventHandler<tUIMouseEventArgs> fPreviewMouseRightButtonDownEvent;
    tUIMulticastEventHandler<tUIMouseEventArgs> fPreviewMouseRightButtonUpEvent;
    tUIMulticastEventHandler<tUIMouseEventArgs> fPreviewMouseMoveEvent;
    tUIMulticastEventHandler<tUIMouseEventArgs> fPreviewMouseWheelEvent;
    tUIMulticastEventHandler<tUINotifyEventArgs> fSizeChangedEvent;
    tUIMulticastEventHandler<tUINotifyEventArgs> fFocusSetEvent;
    tUIMulticastEventHandler<tUINotifyEventArgs> fFocusUnsetEvent;

    // The application's own record for this control (a title, a download);
    // the toolkit never reads, owns or frees it.
    void* fUserData = nullptr;

protected:
    tUIThickness fMargin;
    tUIThickness fPadding;
    tUIThickness fBorderThickness;
    eHorzAlignment fHorizontalAlignment = kHorzAlignmentLeft;
    eVertAlignment fVerticalAlignment = kVertAlignmentTop;
    int32_t fHorzAlignmentOffset = 0;
    int32_t fVertAlignmentOffset = 0;
    bool fEnabled = true;
    bool fAllAncestorsEnabled = true;
    eVisibility fVisibility = kVisibilityVisible;
    bool fAllAncestorsVisible = true;
    eHitMode fHitMode = kHitModeAll;
    bool fFocusOnClick = true;
    int32_t fLeft = 0;
    int32_t fTop = 0;
    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
    uint32_t fWidthMin = 0;
    uint32_t fWidthMax = 2147483647;
    uint32_t fHeightMin = 0;
    uint32_t fHeightMax = 2147483647;
    bool fClippingEnabled = false;
    eAutoSizeMode fWidthAutoSizeMode = kAutoSizeModeFitContent;
    eAutoSizeMode fHeightAutoSizeMode = kAutoSizeModeFitContent;
    bool fAlphaBlendingEnabled = true;
    bool fHasShadow = false;
    int32_t fShadowDepth = 5;
    bool fHasPrimitiveGroup = false;
    mutable uint8_t fPanelPaint = 0; // kPaint bits of tUIControlRender.cpp; 0 unknown
    uint32_t fOpacity = 255;
    eFilterMode fFilterMode = kFilterModePoint;
    tUIRect fActualRect;
    tUIPoint fOffsetFromRoot{kOffsetNotComputed, kOffsetNotComputed};
    // True when neither this control nor any below it has an offset computed:
    // forgetting the subtree's offsets again would change nothing.
    bool fSubtreeOffsetsForgotten = false;
    bool fTopMost = false;
    tUIRect fOverrideClipRect;
    bool fClipRectOverridden = false;
    tFraction fWidthScale{1, 1};
    tFraction fHeightScale{1, 1};
    bool fAttachedToUI = false;
    tUIRenderer* fRenderer = nullptr; // not owned
    uint32_t fInvalidationFlags = kRenderingInvalid;
    // The device generation of mIsDeviceCurrent; 0 for none.
    uint32_t fDeviceCurrentIn = 0;
    static uint32_t sDeviceGeneration;
    tControlList fControls; // owned
    bool fContentSizeValid = false;
    bool fChildrenSizeValid = false;
    tVector3D fCorners[4];
    float fRotation = 0.0f;
    int32_t fContentWidth = 0;
    int32_t fContentHeight = 0;
    int32_t fChildrenWidth = 0;
    int32_t fChildrenHeight = 0;

    // The three animations a control runs by itself; idle until started. Each
    // owns the update registration when it made it.
    struct tPositionAnimation
    {
        uint32_t fSpeed = 0; // pixels a second along the horizontal axis; 0 idle
        int32_t fTargetLeft = 0;
        int32_t fTargetTop = 0;
        float fCurrentLeft = 0.0f;
        float fCurrentTop = 0.0f;
        double fLastTime = 0.0; // 0: not started
        float fSlope = 0.0f;
        bool fOwnsRegistration = true;
        tAnimationCallback fCallback = nullptr;
        void* fCallbackData = nullptr;
    };
    struct tOpacityAnimation
    {
        uint32_t fTarget = 0;
        float fStep = 0.0f; // opacity units a second; 0 idle
        float fCurrent = 0.0f;
        double fLastTime = 0.0;
        bool fOwnsRegistration = true;
        tAnimationCallback fCallback = nullptr;
        void* fCallbackData = nullptr;
    };
    struct tSizeAnimation
    {
        tUIRect fTarget;
        tUIRect fCurrent;
        tUIRect fStart;
        uint32_t fWidthSpeed = 0; // both 0: idle
        uint32_t fHeightSpeed = 0;
        float fDuration = 0.0f;
        double fLastTime = 0.0;
        bool fOwnsRegistration = true;
        tAnimationCallback fCallback = nullptr;
        void* fCallbackData = nullptr;
    };
    struct tAnimations
    {
        tPositionAnimation fPosition;
        tOpacityAnimation fOpacity;
        tSizeAnimation fSize;
    };
    // Made when the first animation starts: most controls never run one, and
    // a control kept small lays out many of its kind in less memory.
    std::unique_ptr<tAnimations> fAnimations;
    tAnimations& mAnimations()
    {
        if (!fAnimations)
            fAnimations = std::make_unique<tAnimations>();
        return *fAnimations;
    }
    tPositionAnimation& mPositionAnimation() { return mAnimations().fPosition; }
    tOpacityAnimation& mOpacityAnimation() { return mAnimations().fOpacity; }
    tSizeAnimation& mSizeAnimation() { return mAnimations().fSize; }
    // Handed to the background's drawing when set; subclasses may set it.
    tDistortionPoints fDistortionPoints;
    bool fHasDistortionPoints = false;

    // Animations (tUIControlRender.cpp): registers for updates, saying whether
    // the control was not registered yet; unregisters once every animation
    // owns the registration.
    bool mRegisterForAnimation();
    void mAnimationEnded();

    // Measure and arrange: set when every child has been invalidated while
    // this control waits for its arrangement, until a child is arranged or a
    // valid one joins, so that a run of sibling invalidations walks the
    // children once; the guard against arranging a control from inside its
    // own arrangement; and the measure of one axis.
    bool fAllChildrenLayoutInvalid = false;
    bool fArranging = false;
    long mGetDesiredOnAxis(bool horizontal, long availWidth, long availHeight);
    long mGetDesiredOnAxisAsChild(bool horizontal, long availWidth, long availHeight,
                                  eAutoSizeMode parentMode);
    int64_t mLimitOnAxis(bool horizontal, int64_t value) const;

private:
    // The reaction of the tool-tip hook to a new "ToolTipText".
    void mReplaceToolTip();
    // Adds child at index (fControls.size() appends) after the checks of the adds.
    bool mInsertChecked(tUIControl* child, std::size_t index);
    // Before reference (after 0) or behind it (after 1); nothing when it is no child.
    bool mInsertNextTo(tUIControl* child, tUIControl* reference, std::size_t after);
    bool mCanAdopt(tUIControl* child) const;

    static bool fByDefaultFreeDetachedFromVRAM;
    bool fWatched = false;
};

// Who makes, recognises and releases the tool tip that a non-empty
// "ToolTipText" gives a control. Without a hook the text is only stored.
class tUIToolTipHook
{
public:
    virtual ~tUIToolTipHook() = default;
    // A new tip for target showing text; the control adds it as its child.
    virtual tUIControl* mCreateToolTip(tUIControl* target, const tString& text) = 0;
    virtual bool mIsToolTip(const tUIControl* control) const = 0;
    // Called after the tip left its target and before it is deleted.
    virtual void mReleaseToolTip(tUIControl* tip) = 0;

    // Not owned; null removes the hook.
    static void mSetHook(tUIToolTipHook* hook);
    static tUIToolTipHook* mGetHook();
};
