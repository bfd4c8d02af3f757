/*
 * Implements tool-tip popups that show a rich-text child below the mouse and decide on every
 * update whether to open or close. The static members hold state shared by all tips: the active
 * tip, and the control last under the mouse together with its id. mOnUpdate refreshes that state:
 * when the control under the mouse changes while the mouse moves, the nearest tip up that
 * control's parent chain becomes the active one. A tip registers for updates when attached and
 * unregisters when detached or destroyed. Text, font and width changes only mark a resize, which
 * runs just before the tip turns visible.
 */
#include "UserInterface/Controls/tToolTipControl.h"

#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Text/tUIWrappedText.h"

#include <cstdlib>

// Shared by every tip: a tip that is not this one hides itself on its next update.
tToolTipControl* tToolTipControl::fActiveToolTip = nullptr;
tUIControl* tToolTipControl::fLastControlUnderMouse = nullptr;
// Zero stands for "no control" and pairs with a null fLastControlUnderMouse.
uint32_t tToolTipControl::fLastControlUnderMouseId = 0;

namespace
{

const tString& kAppearanceDelay()
{
    static const tString name("AppearanceDelay");
    return name;
}

const tString& kDisappearDelay()
{
    static const tString name("DisappearDelay");
    return name;
}

const tString& kMaxMouseMotion()
{
    static const tString name("MaxMouseMotion");
    return name;
}

const tString& kMaxWidth()
{
    static const tString name("MaxWidth");
    return name;
}

bool Is(const tString& name, const char* literal)
{
    return tString::mStrCmp(name, literal, -1) == 0;
}

// Makes tips of this class for the control base.
class tToolTipHook : public tUIToolTipHook
{
public:
    tUIControl* mCreateToolTip(tUIControl* target, const tString& text) override
    {
        auto* tip = new tToolTipControl();
        tip->mSetTarget(target);
        tip->mSetText(text);
        return tip;
    }
    bool mIsToolTip(const tUIControl* control) const override
    {
        return dynamic_cast<const tToolTipControl*>(control) != nullptr;
    }
    void mReleaseToolTip(tUIControl* tip) override
    {
        // Clearing the target is enough to retire the tip: mOnUpdate hides any tip whose target is
        // null.
        if (auto* popup = dynamic_cast<tToolTipControl*>(tip))
            popup->mSetTarget(nullptr);
    }
};

} // namespace

tToolTipControl::tToolTipControl()
{
    // Starts collapsed, like the Visibility default declared below, so nothing shows before the
    // first update has weighed the delays.
    fVisibility = kVisibilityCollapsed;
    fPadding = tUIThickness(2);
}

tToolTipControl::~tToolTipControl()
{
    // Runs before unregistering, so no shared pointer is left naming a destroyed tip.
    mForgetActive();
    tUIManager::mUnregisterControlFromUpdates(this);
}

// The next move over the same control finds its tip afresh (a tip that
// replaced this one, say), as if the mouse had just come.
void tToolTipControl::mForgetActive()
{
    // Only the active tip clears the shared state, so destroying an inactive tip leaves the
    // current one in place.
    if (fActiveToolTip != this)
        return;
    fActiveToolTip = nullptr;
    fLastControlUnderMouse = nullptr;
    fLastControlUnderMouseId = 0;
}

tUIMetaData* tToolTipControl::mStaticGetMetaData()
{
    return tObjectMetaData<tToolTipControl>::mGetInstance();
}

tUIMetaData* tToolTipControl::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tToolTipControl::mDeclareMetaData(tUIMetaData& table)
{
    // The second argument carries property flags and the third the default. The getters below seed
    // the same numbers (1000, 10000, 2) before reading.
    table.mDeclareProperty<int32_t>(kAppearanceDelay(), 0, 1000);
    table.mDeclareProperty<int32_t>(kDisappearDelay(), 0, 10000);
    table.mDeclareProperty<int32_t>(kMaxMouseMotion(), 0, 2);
    // Only MaxWidth notifies its owner, which lets mOnPropertyChanged copy it into fMaxWidth and
    // mark the tip for resizing.
    table.mDeclareProperty<int32_t>(
        kMaxWidth(), kPropertyNotifyOwner | kPropertyAffectsRendering | kPropertyAffectsLayout,
        300);
    table.mOverridePropertyDefaultValue<tColor>(tString("Color"), tColor(255, 255, 225, 255));
    table.mOverridePropertyDefaultValue<tUIThickness>(tString("Padding"), tUIThickness(2));
    table.mOverridePropertyDefaultValue<eLocation>(tString("PopupLocation"), kLocationMousePos);
    table.mOverridePropertyDefaultValue<eVisibility>(tString("Visibility"), kVisibilityCollapsed);
    table.mOverridePropertyDefaultValue<int32_t>(tString("YOffset"), 25);
}

void tToolTipControl::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tToolTipControl::mOnPropertyChanged(const tUIProperty* property)
{
    if (property == nullptr)
    {
        tPopupControl::mOnPropertyChanged(property);
        return;
    }
    const tString& name = property->mGetName();
    // Fitted before the popup places itself.
    if (Is(name, "Visibility") && fNeedsResize)
    {
        // The value is seeded with the current visibility and then overwritten by the property's
        // new value, if there is one.
        eVisibility visibility = fVisibility;
        mGetMetaData()->mGetPropertyValue<eVisibility>(this, name, visibility);
        // The resize runs on the first change to a non-collapsed visibility after a text, font or
        // width change, before the base class reacts to the visibility.
        if (visibility != kVisibilityCollapsed)
        {
            mResizeToFitText();
            fNeedsResize = false;
        }
    }
    tPopupControl::mOnPropertyChanged(property);
    if (Is(name, "Text"))
        fNeedsResize = true;
    else if (Is(name, "Font"))
    {
        if (fTextChild != nullptr)
        {
            tFont font;
            mGetFont(font);
            // The rich-text child takes the tip's font explicitly, so a font change reaches the
            // text that is measured.
            fTextChild->mSetFont(font);
        }
        fNeedsResize = true;
    }
    else if (Is(name, "MaxWidth"))
    {
        // The value is seeded with the cached width, so fMaxWidth keeps its value if the property
        // cannot be read.
        int32_t width = int32_t(fMaxWidth);
        mGetMetaData()->mGetPropertyValue<int32_t>(this, name, width);
        fMaxWidth = width;
        fNeedsResize = true;
    }
}

void tToolTipControl::mCollapse()
{
    mSetVisibility(kVisibilityCollapsed);
    // Resetting the elapsed time makes the next delay count from zero.
    fElapsed = 0.0;
    mOnHide();
}

void tToolTipControl::mSetText(const tString& text)
{
    mSetAutoSizeModes(kAutoSizeModeFitChildren, kAutoSizeModeFitChildren);
    if (fTextChild != nullptr)
    {
        // Identical text returns before the resize mark, so setting the same tip text again costs
        // nothing.
        if (tString::mStrCmp(fTextChild->mGetText(), text, -1) == 0 &&
            fTextChild->mGetText().mStrLen() == text.mStrLen())
            return;
        fTextChild->mSetText(text);
        // An open tip whose text changed is closed rather than left showing a stale size. It opens
        // again only through the pending path in mOnUpdate.
        if (fVisibility == kVisibilityVisible)
            mCollapse();
    }
    else
    {
        // The child is created on the first text and becomes the popup's content. Whitespace is
        // preserved, so line breaks and runs of spaces in the tip text survive.
        auto* rich = new tRichText();
        rich->mSetPreserveWhitespace(true);
        rich->mSetText(text);
        fTextChild = rich;
        mSetContent(rich);
    }
    fNeedsResize = true;
    mInvalidateRendering();
    mInvalidateLayout(false);
}

void tToolTipControl::mResizeToFitText()
{
    // Nothing is resized until the text child is actually this tip's content.
    if (fTextChild == nullptr || fTextChild->mGetParent() != this)
        return;
    tRichText* child = fTextChild;
    child->mSetAutoSizeModes(kAutoSizeModeFitContent, kAutoSizeModeFitContent);
    child->mSetPadding(tUIThickness(0));
    child->mSetVerticalTextAlignment(kVertTextAlignmentMiddle);
    const long width = child->mGetActualWidth(true);
    // The text is wrapped when its natural width exceeds fMaxWidth, or when it is zero, and a
    // negative maximum counts as 0. For example, natural width 450 with the default 300, a border
    // of 1, padding of 2 and a wrapped width of 296 gives 1+2+0+296+0+2+1 = 302.
    if (width > fMaxWidth || width == 0)
    {
        child->mSetWidth(static_cast<unsigned long>(fMaxWidth < 0 ? 0 : fMaxWidth));
        // The child is measured again so that mGetWrappedWidth reflects the new width before it is
        // read.
        child->mGetActualWidth(true);
        // The panel's border too: without it the widest line would run under
        // the right edge.
        const tUIThickness own = fPadding;
        const tUIThickness border = fBorderThickness;
        const tUIThickness inner = child->mGetPadding();
        mSetWidth(static_cast<unsigned long>(
            long(border.fLeft) + long(own.fLeft) + long(inner.fLeft) +
            child->mGetWrappedText()->mGetWrappedWidth() + long(inner.fRight) + long(own.fRight) +
            long(border.fRight)));
    }
    mInvalidateLayout(false);
}

// Every registered tip runs this on each update. Whichever tip runs first records the new control
// under the mouse, so the later tips see it as unchanged and do not recompute the active tip.
void tToolTipControl::mOnUpdate(double now)
{
    tPopupControl::mOnUpdate(now);
    tUIControl* under = tUIManager::mGetControlUnderMouse();
    tUIPoint mouse;
    tUIPoint last;
    tUIManager::mGetMousePosition(mouse);
    tUIManager::mGetLastMousePosition(last);
    const bool still = mouse.fX == last.fX && mouse.fY == last.fY;
    if (!mIsLastControlUnderMouse(under))
    {
        // No tip is active when nothing is under the mouse, or when the control changed under a
        // resting mouse, for example because the layout moved.
        if (under == nullptr || still)
            fActiveToolTip = nullptr;
        else
            mUpdateActiveToolTip(under);
        fLastControlUnderMouse = under;
        // Keeping the id means a new control allocated at a freed address is not taken for the old
        // one.
        fLastControlUnderMouseId = under != nullptr ? under->mGetId() : 0;
    }
    tUIManager::mGetMousePosition(mouse);
    const long x = mouse.fX;
    const long y = mouse.fY;
    bool hide = false;
    if (mGetTarget() == nullptr)
        hide = true;
    else if (fActiveToolTip != this)
    {
        fPending = true;
        hide = true;
    }
    else
    {
        const long motion = mGetMaxMouseMotion();
        bool moved = false;
        // A negative MaxMouseMotion never counts as movement once a position is recorded.
        // Otherwise, with motion 2 and (100,100) recorded, a move to (103,100) counts as moved,
        // since 3 > 2. The first update compares against (-1,-1), which usually arms fPending.
        if (fRecordedX != -1 && fRecordedY != -1 && motion < 0)
            moved = false;
        else
            moved = std::labs(x - fRecordedX) > motion || std::labs(y - fRecordedY) > motion;
        // The first update after attaching has fLastUpdateTime at -1, so its step is zero and no
        // time is credited.
        const double step = now - (fLastUpdateTime < 0.0 ? now : fLastUpdateTime);
        if (moved)
        {
            fPending = true;
            fRecordedX = x;
            fRecordedY = y;
            hide = true;
        }
        else if (fVisibility == kVisibilityVisible)
        {
            fElapsed += step;
            const long disappear = mGetDisappearDelay();
            // fElapsed is in seconds and the delay in milliseconds. A delay of 10000 closes the
            // tip once fElapsed reaches 10.0, and 0 never closes it.
            if (disappear != 0 && fElapsed * 1000.0 >= double(disappear))
                mCollapse();
        }
        else if (fPending)
        {
            fElapsed += step;
            if (fElapsed * 1000.0 >= double(mGetAppearanceDelay()))
            {
                fPending = false;
                mOnShow();
                // A tip with no text collapses instead of opening as an empty panel.
                if (fTextChild != nullptr && !fTextChild->mGetText().mIsEmpty())
                {
                    // The disappearance delay counts from the opening.
                    fElapsed = 0.0;
                    mSetVisibility(kVisibilityVisible);
                }
                else
                    mCollapse();
            }
        }
        else
        {
            // When the tip is neither open nor pending, only a move beyond MaxMouseMotion arms it
            // again. A tip closed by its disappearance delay therefore stays closed while the
            // mouse rests.
            fRecordedX = x;
            fRecordedY = y;
            hide = true;
        }
    }
    if (hide)
    {
        if (fVisibility != kVisibilityCollapsed)
        {
            mSetVisibility(kVisibilityCollapsed);
            mOnHide();
        }
        fElapsed = 0.0;
    }
    fLastUpdateTime = now;
}

void tToolTipControl::mOnAttachedToUI()
{
    if (fVisibility != kVisibilityCollapsed)
        mSetVisibility(kVisibilityCollapsed);
    fElapsed = 0.0;
    // A negative time marks "no previous update", which makes the first step zero in mOnUpdate.
    fLastUpdateTime = -1.0;
    tUIManager::mRegisterControlForUpdates(this);
    tPopupControl::mOnAttachedToUI();
}

void tToolTipControl::mOnDetachedFromUI()
{
    if (fVisibility != kVisibilityCollapsed)
        mSetVisibility(kVisibilityCollapsed);
    fElapsed = 0.0;
    fLastUpdateTime = -1.0;
    // The shared state is dropped so that a tip leaving the UI is no longer active and the next
    // move recomputes which tip is.
    mForgetActive();
    tUIManager::mUnregisterControlFromUpdates(this);
    tPopupControl::mOnDetachedFromUI();
}

void tToolTipControl::mOnShow()
{
}

void tToolTipControl::mOnHide()
{
}

void tToolTipControl::mSetMaxWidth(long width)
{
    // fMaxWidth is set directly, so mGetMaxWidth and mResizeToFitText see the new width even
    // before any property notification arrives.
    fMaxWidth = width;
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kMaxWidth(), int32_t(width));
}

long tToolTipControl::mGetAppearanceDelay() const
{
    int32_t value = 1000;
    mGetMetaData()->mGetPropertyValue<int32_t>(this, kAppearanceDelay(), value);
    return value;
}

void tToolTipControl::mSetAppearanceDelay(long milliseconds)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kAppearanceDelay(), int32_t(milliseconds));
}

long tToolTipControl::mGetDisappearDelay() const
{
    int32_t value = 10000;
    mGetMetaData()->mGetPropertyValue<int32_t>(this, kDisappearDelay(), value);
    return value;
}

void tToolTipControl::mSetDisappearanceDelay(long milliseconds)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kDisappearDelay(), int32_t(milliseconds));
}

long tToolTipControl::mGetMaxMouseMotion() const
{
    int32_t value = 2;
    mGetMetaData()->mGetPropertyValue<int32_t>(this, kMaxMouseMotion(), value);
    return value;
}

tToolTipControl* tToolTipControl::mGetToolTipChild(tUIControl* control)
{
    if (control == nullptr)
        return nullptr;
    // Only direct children are searched, and the first tip found wins.
    for (auto it = control->mGetControlIterator(); it != control->mEndOfControlsIterator(); ++it)
        if (auto* tip = dynamic_cast<tToolTipControl*>(*it))
            return tip;
    return nullptr;
}

void tToolTipControl::mUpdateActiveToolTip(tUIControl* control)
{
    // The nearest tip wins. A control without a tip of its own uses its closest ancestor's tip,
    // for example a button inside a panel that has one.
    for (tUIControl* up = control; up != nullptr; up = up->mGetParent())
        if (tToolTipControl* tip = mGetToolTipChild(up))
        {
            fActiveToolTip = tip;
            return;
        }
    fActiveToolTip = nullptr;
}

bool tToolTipControl::mIsLastControlUnderMouse(const tUIControl* control)
{
    if (control == nullptr)
        return fLastControlUnderMouse == nullptr;
    return control == fLastControlUnderMouse && control->mGetId() == fLastControlUnderMouseId;
}

void tToolTipControl::mInstallToolTipHook()
{
    // A single static hook serves every control and lives until the program exits.
    static tToolTipHook hook;
    tUIToolTipHook::mSetHook(&hook);
}
