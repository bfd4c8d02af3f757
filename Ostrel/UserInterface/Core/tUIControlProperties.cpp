// The property table every control inherits, the reactions to its changes,
// the typed setters and getters, and the two handlers that keep "Width",
// "Height" and "Enabled" inside the control.

#include "StringsAndText/qCountedText.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIControlPropertyHandlers.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUITypedPropertyWithHandler.h"

#include <cstdint>
#include <cstdio>

namespace
{

// Built afresh on each call, so Font and DisabledFont each receive their own default value; the
// text colour is opaque black.
tFont DefaultFont()
{
    return tFont(kDefaultFontName, kDefaultFontSize, tColor(0, 0, 0, 255), 0,
                 kDefaultFontShadowColor, kDefaultFontStyleName, kDefaultFontCase,
                 kDefaultFontTracking, kDefaultFontLineSpacing);
}

// Process-wide and null until tUIToolTipHook::mSetHook is called; while it is null,
// mReplaceToolTip returns at once and tool-tip text changes show nothing.
tUIToolTipHook* gToolTipHook = nullptr;

// Property names, built once.
#define UI_NAME(identifier, text)                                                                  \
    const tString& identifier()                                                                    \
    {                                                                                              \
        static const tString name(text);                                                           \
        return name;                                                                               \
    }

// Each name is a function whose local static is built on its first call rather than at static
// initialisation, so calls from other statics' initialisers do not depend on the order of
// translation units.
UI_NAME(kLeft, "Left")
UI_NAME(kTop, "Top")
UI_NAME(kWidth, "Width")
UI_NAME(kHeight, "Height")
UI_NAME(kWidthMin, "WidthMin")
UI_NAME(kHeightMin, "HeightMin")
UI_NAME(kWidthMax, "WidthMax")
UI_NAME(kHeightMax, "HeightMax")
UI_NAME(kTopMost, "TopMost")
UI_NAME(kMargin, "Margin")
UI_NAME(kPadding, "Padding")
UI_NAME(kHorizontalAlignment, "HorizontalAlignment")
UI_NAME(kVerticalAlignment, "VerticalAlignment")
UI_NAME(kWidthAutoSizeMode, "WidthAutoSizeMode")
UI_NAME(kHeightAutoSizeMode, "HeightAutoSizeMode")
UI_NAME(kWidthScale, "WidthScale")
UI_NAME(kHeightScale, "HeightScale")
UI_NAME(kHorzAlignmentOffset, "HorzAlignmentOffset")
UI_NAME(kVertAlignmentOffset, "VertAlignmentOffset")
UI_NAME(kBackground, "Background")
UI_NAME(kBorderColor, "BorderColor")
UI_NAME(kBorderThickness, "BorderThickness")
UI_NAME(kColor, "Color")
UI_NAME(kFocusColor, "FocusColor")
UI_NAME(kEnabled, "Enabled")
UI_NAME(kFont, "Font")
UI_NAME(kDisabledFont, "DisabledFont")
UI_NAME(kRendererName, "RendererName")
UI_NAME(kSkin, "Skin")
UI_NAME(kVisibility, "Visibility")
UI_NAME(kHitMode, "HitMode")
UI_NAME(kFocusOnClick, "FocusOnClick")
UI_NAME(kClippingEnabled, "ClippingEnabled")
UI_NAME(kHasShadow, "HasShadow")
UI_NAME(kShadowDepth, "ShadowDepth")
UI_NAME(kToolTipText, "ToolTipText")
UI_NAME(kCenterBackground, "CenterBackground")
UI_NAME(kOpacity, "Opacity")
UI_NAME(kFilterMode, "FilterMode")
UI_NAME(kChildWithFirstFocus, "ChildWithFirstFocus")
UI_NAME(kNextControlWithFocus, "NextControlWithFocus")
UI_NAME(kAlphaBlendingEnabled, "AlphaBlendingEnabled")
UI_NAME(kTag, "Tag")
UI_NAME(kRotation, "Rotation")
UI_NAME(kTextColor, "TextColor")

#undef UI_NAME

} // namespace

// The table

tUIMetaData* tUIControl::mStaticGetMetaData()
{
    // The same instance is returned on every call, so all tUIControl objects share one table.
    return tObjectMetaData<tUIControl>::mGetInstance();
}

tUIMetaData* tUIControl::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tUIControl::mDeclareMetaData(tUIMetaData& table)
{
    // mOnPropertyChanged invalidates layout or rendering only when a property has
    // kPropertyNotifyOwner together with an affects flag. Names declared with 0, such as
    // ChildWithFirstFocus and NextControlWithFocus, trigger neither.
    constexpr uint32_t kLayout = kPropertyNotifyOwner | kPropertyAffectsLayout;       // 0x14
    constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering; // 0x0C
    constexpr uint32_t kInheritedBoth = kPropertyInherited | kLayout | kPropertyAffectsRendering;
    constexpr uint32_t kInheritedNotify = kPropertyInherited | kPropertyNotifyOwner; // 0x05

    table.mDeclareProperty<int32_t>(tString("Left"), kLayout, 0);
    table.mDeclareProperty<int32_t>(tString("Top"), kLayout, 0);
    // Width and Height take no default: their values live in the control's fields and are reached
    // through tSizePropertyHandler, which also reads auto-size keywords such as "FitContent" from
    // layout text.
    table.mDeclareHandlerProperty<uint32_t, tSizePropertyHandler>(tString("Width"), kLayout);
    table.mDeclareHandlerProperty<uint32_t, tSizePropertyHandler>(tString("Height"), kLayout);
    table.mDeclareProperty<uint32_t>(tString("WidthMin"), kLayout, 0);
    table.mDeclareProperty<uint32_t>(tString("HeightMin"), kLayout, 0);
    // The default cap is 2147483647, the largest signed 32-bit value, not the largest value a
    // uint32_t can hold.
    table.mDeclareProperty<uint32_t>(tString("WidthMax"), kLayout, 2147483647u);
    table.mDeclareProperty<uint32_t>(tString("HeightMax"), kLayout, 2147483647u);
    table.mDeclareProperty<bool>(tString("TopMost"), kPropertyNotifyOwner, false);
    table.mDeclareProperty<tUIThickness>(tString("Margin"), kLayout, tUIThickness());
    table.mDeclareProperty<tUIThickness>(tString("Padding"), kLayout, tUIThickness());
    table.mDeclareProperty<eHorzAlignment>(tString("HorizontalAlignment"), kLayout,
                                           kHorzAlignmentLeft);
    table.mDeclareProperty<eVertAlignment>(tString("VerticalAlignment"), kLayout,
                                           kVertAlignmentTop);
    table.mDeclareProperty<eAutoSizeMode>(tString("WidthAutoSizeMode"), kLayout,
                                          kAutoSizeModeFitContent);
    table.mDeclareProperty<eAutoSizeMode>(tString("HeightAutoSizeMode"), kLayout,
                                          kAutoSizeModeFitContent);
    table.mDeclareProperty<tFraction>(tString("WidthScale"), kLayout, tFraction(1, 1));
    table.mDeclareProperty<tFraction>(tString("HeightScale"), kLayout, tFraction(1, 1));
    table.mDeclareProperty<int32_t>(tString("HorzAlignmentOffset"), kLayout, 0);
    table.mDeclareProperty<int32_t>(tString("VertAlignmentOffset"), kLayout, 0);
    table.mDeclareProperty<tAutoPtr<tUIBitmapData>>(tString("Background"), kRendering,
                                                    tAutoPtr<tUIBitmapData>());
    table.mDeclareProperty<tColor>(tString("BorderColor"), kRendering, tColor(0, 0, 0, 255));
    table.mDeclareProperty<tUIThickness>(tString("BorderThickness"), kLayout, tUIThickness());
    table.mDeclareProperty<tColor>(tString("Color"), kRendering, tColor(255, 255, 255, 255));
    table.mDeclareProperty<tColor>(tString("FocusColor"), kRendering, tColor(128, 128, 128, 255));
    // Enabled goes through tEnabledPropertyHandler, which reads and writes only the control's own
    // flag, not the state combined with its ancestors.
    table.mDeclareHandlerProperty<bool, tEnabledPropertyHandler>(tString("Enabled"), kRendering);
    // Font, DisabledFont and Visibility are inherited, and a change to any of them invalidates
    // both layout and rendering.
    table.mDeclareProperty<tFont>(tString("Font"), kInheritedBoth, DefaultFont());
    table.mDeclareProperty<tFont>(tString("DisabledFont"), kInheritedBoth, DefaultFont());
    table.mDeclareProperty<tString>(tString("RendererName"), kRendering, tString());
    table.mDeclareProperty<tString>(tString("Skin"), kPropertyNotifyOwner, tString());
    table.mDeclareProperty<eVisibility>(tString("Visibility"), kInheritedBoth, kVisibilityVisible);
    table.mDeclareProperty<eHitMode>(tString("HitMode"), kInheritedNotify, kHitModeAll);
    table.mDeclareProperty<bool>(tString("FocusOnClick"), kInheritedNotify, true);
    table.mDeclareProperty<bool>(tString("ClippingEnabled"), kRendering, false);
    table.mDeclareProperty<bool>(tString("HasShadow"), kRendering, false);
    table.mDeclareProperty<int32_t>(tString("ShadowDepth"), kRendering, 5);
    table.mDeclareProperty<tString>(tString("ToolTipText"), kPropertyNotifyOwner, tString());
    table.mDeclareProperty<bool>(tString("CenterBackground"), kRendering, false);
    table.mDeclareProperty<uint32_t>(tString("Opacity"), kRendering, 255u);
    table.mDeclareProperty<eFilterMode>(tString("FilterMode"), kRendering, kFilterModePoint);
    table.mDeclareProperty<tString>(tString("ChildWithFirstFocus"), 0, tString());
    table.mDeclareProperty<tString>(tString("NextControlWithFocus"), 0, tString());
    table.mDeclareProperty<bool>(tString("AlphaBlendingEnabled"), kRendering, true);
    // Tag is inherited but carries no notify flag, so changing it never invalidates anything.
    table.mDeclareProperty<int32_t>(tString("Tag"), kPropertyInherited, 0);
    // Rotation is the only non-inherited property here that is marked for both layout and
    // rendering.
    table.mDeclareProperty<float>(tString("Rotation"), kLayout | kPropertyAffectsRendering, 0.0f);
}

// Reactions

namespace
{

template <class T>
T Read(const tUIControl* control, const tString& name, const T& fallback)
{
    // Starts from the fallback, so the caller gets the fallback back if the lookup leaves value
    // untouched.
    T value = fallback;
    control->mGetMetaData()->mGetPropertyValue<T>(control, name, value);
    return value;
}

template <class T>
void Write(tUIControl* control, const tString& name, const T& value)
{
    // Looks the name up in whatever table mGetMetaData returns for this control, so a name
    // declared only in a subclass's table reaches only that subclass.
    control->mGetMetaData()->mSetPropertyValue<T>(control, name, value);
}

} // namespace

void tUIControl::mOnPropertyChanged(const tUIProperty* property)
{
    // The base class reacts first, and it receives null too before null is turned away here.
    tUIObjectWithParent::mOnPropertyChanged(property);
    if (!property)
        return;
    const uint32_t flags = property->fFlags;
    // Both tests read the flags declared in mDeclareMetaData. For example, Left (kLayout)
    // invalidates layout, Color (kRendering) invalidates rendering, and Rotation invalidates both.
    if ((flags & kPropertyNotifyOwner) && (flags & kPropertyAffectsLayout))
        mInvalidateLayout(false);
    if ((flags & kPropertyNotifyOwner) && (flags & kPropertyAffectsRendering))
        mInvalidateRendering();

    const tString& name = property->fName;
    // Every write comes through here and most names differ in length from most
    // of these: that test, inline, spares the full comparison.
    auto is = [&name](const tString& other)
    {
        // A length difference is conclusive only when both encodings match; with different
        // encodings, equal text can have different byte lengths, so mStrCmp decides.
        if (name.mGetEncoding() == other.mGetEncoding() &&
            name.mGetByteLength() != other.mGetByteLength())
            return false;
        return tString::mStrCmp(name, other, -1) == 0;
    };

    // Background both clears fPanelPaint here and marks the content size invalid in the chain
    // below, because this test stands apart from that chain.
    if (is(kColor()) || is(kBorderColor()) || is(kBackground()))
        fPanelPaint = 0; // read again when next asked

    // Each branch copies the table's new value into the field that layout and drawing read, with
    // the old field as fallback; a name not listed leaves every field alone.
    if (is(kLeft()))
        fLeft = Read<int32_t>(this, name, fLeft);
    else if (is(kTop()))
        fTop = Read<int32_t>(this, name, fTop);
    else if (is(kWidthMin()))
        fWidthMin = Read<uint32_t>(this, name, fWidthMin);
    else if (is(kHeightMin()))
        fHeightMin = Read<uint32_t>(this, name, fHeightMin);
    else if (is(kWidthMax()))
        fWidthMax = Read<uint32_t>(this, name, fWidthMax);
    else if (is(kHeightMax()))
        fHeightMax = Read<uint32_t>(this, name, fHeightMax);
    else if (is(kTopMost()))
    {
        const bool was = fTopMost;
        fTopMost = Read<bool>(this, name, fTopMost);
        // Off to on adds the control to the manager's top-most set, and on to off removes it. On
        // to on adds it again. Off to off returns before touching the manager or the parent.
        if (fTopMost == was && !fTopMost)
            return; // off when it was off: nothing more
        if (fTopMost)
            tUIManager::mAddTopMostControl(this);
        else
            tUIManager::mRemoveTopMostControl(this);
        // Either change also invalidates the parent's layout, not only this control's.
        if (tUIControl* parent = mGetParent())
            parent->mInvalidateLayout(false);
    }
    else if (is(kMargin()))
        fMargin = Read<tUIThickness>(this, name, fMargin);
    else if (is(kPadding()))
    {
        fPadding = Read<tUIThickness>(this, name, fPadding);
        fChildrenSizeValid = false; // the size around the children includes it
    }
    else if (is(kHorizontalAlignment()))
        fHorizontalAlignment = Read<eHorzAlignment>(this, name, fHorizontalAlignment);
    else if (is(kVerticalAlignment()))
        fVerticalAlignment = Read<eVertAlignment>(this, name, fVerticalAlignment);
    else if (is(kWidthAutoSizeMode()))
        fWidthAutoSizeMode = Read<eAutoSizeMode>(this, name, fWidthAutoSizeMode);
    else if (is(kHeightAutoSizeMode()))
        fHeightAutoSizeMode = Read<eAutoSizeMode>(this, name, fHeightAutoSizeMode);
    else if (is(kWidthScale()))
        fWidthScale = Read<tFraction>(this, name, fWidthScale);
    else if (is(kHeightScale()))
        fHeightScale = Read<tFraction>(this, name, fHeightScale);
    else if (is(kHorzAlignmentOffset()))
        fHorzAlignmentOffset = Read<int32_t>(this, name, fHorzAlignmentOffset);
    else if (is(kVertAlignmentOffset()))
        fVertAlignmentOffset = Read<int32_t>(this, name, fVertAlignmentOffset);
    else if (is(kBackground()))
        fContentSizeValid = false;
    else if (is(kBorderThickness()))
    {
        fBorderThickness = Read<tUIThickness>(this, name, fBorderThickness);
        // Marked stale as for Padding, since BorderThickness also changes the space around the
        // children.
        fChildrenSizeValid = false;
    }
    else if (is(kEnabled()))
    {
        fEnabled = Read<bool>(this, name, fEnabled);
        // Called with the unchanged fAllAncestorsEnabled so that the work this call does is redone
        // with the new fEnabled.
        mSetAllAncestorsEnabled(fAllAncestorsEnabled);
    }
    else if (is(kRendererName()))
        fRenderer = tUIManager::mGetRendererByName(Read<tString>(this, name, tString()));
    else if (is(kSkin()))
        mApplySkin(false, nullptr);
    else if (is(kVisibility()))
    {
        fVisibility = Read<eVisibility>(this, name, fVisibility);
        // The same pattern as Enabled: the ancestors' flag is passed back unchanged so the new
        // fVisibility takes effect, and then the parent's layout is invalidated.
        mSetAllAncestorsVisible(fAllAncestorsVisible);
        if (tUIControl* parent = mGetParent())
            parent->mInvalidateLayout(false);
    }
    else if (is(kHitMode()))
        fHitMode = Read<eHitMode>(this, name, fHitMode);
    else if (is(kFocusOnClick()))
        fFocusOnClick = Read<bool>(this, name, fFocusOnClick);
    else if (is(kClippingEnabled()))
        fClippingEnabled = Read<bool>(this, name, fClippingEnabled);
    else if (is(kHasShadow()))
        fHasShadow = Read<bool>(this, name, fHasShadow);
    else if (is(kShadowDepth()))
        fShadowDepth = Read<int32_t>(this, name, fShadowDepth);
    else if (is(kToolTipText()))
        mReplaceToolTip();
    else if (is(kOpacity()))
        fOpacity = Read<uint32_t>(this, name, fOpacity);
    else if (is(kFilterMode()))
        fFilterMode = Read<eFilterMode>(this, name, fFilterMode);
    else if (is(kAlphaBlendingEnabled()))
        fAlphaBlendingEnabled = Read<bool>(this, name, fAlphaBlendingEnabled);
    else if (is(kRotation()))
        fRotation = Read<float>(this, name, fRotation);
}

// The tool tip is an ordinary child of its target; only the hook knows its class.
void tUIControl::mReplaceToolTip()
{
    tUIToolTipHook* hook = gToolTipHook;
    // Without a hook no tool tip can be recognised or created, so any existing tip is left in
    // place.
    if (!hook)
        return;
    for (tUIControl* child : fControls)
        if (hook->mIsToolTip(child))
        {
            mRemoveControl(child);
            hook->mReleaseToolTip(child);
            delete child;
            // The loop stops here because mRemoveControl has just changed fControls while it was
            // being walked; only the first tip found is removed.
            break;
        }
    tString text;
    mGetToolTipText(text);
    // Empty text means no tip: the old one is already gone and nothing replaces it.
    if (text.mStrLen() == 0)
        return;
    // The hook may decline by returning null, which leaves the control without a tip.
    if (tUIControl* tip = hook->mCreateToolTip(this, text))
        mAddControl(tip, nullptr);
}

void tUIToolTipHook::mSetHook(tUIToolTipHook* hook)
{
    gToolTipHook = hook;
}

tUIToolTipHook* tUIToolTipHook::mGetHook()
{
    return gToolTipHook;
}

// Setters and getters

void tUIControl::mSetLeft(long left)
{
    // The long is narrowed to int32_t, the type the property is declared with.
    Write<int32_t>(this, kLeft(), int32_t(left));
    mPositionChanged();
}

void tUIControl::mSetTop(long top)
{
    Write<int32_t>(this, kTop(), int32_t(top));
    mPositionChanged();
}

void tUIControl::mSetWidth(unsigned long width)
{
    // Returns early only when the width is already fixed at that value. An equal width under an
    // auto-size mode still goes on, because setting a size turns auto-sizing off.
    if (width == fWidth && fWidthAutoSizeMode == kAutoSizeModeNone)
        return;
    // The field and the mode are set before the write, so if the write comes back here through
    // tSizePropertyHandler::mSetValue, the guard above returns at once.
    fWidth = uint32_t(width);
    mSetWidthAutoSizeMode(kAutoSizeModeNone);
    Write<uint32_t>(this, kWidth(), uint32_t(width));
    mSizeChanged();
}

void tUIControl::mSetHeight(unsigned long height)
{
    if (height == fHeight && fHeightAutoSizeMode == kAutoSizeModeNone)
        return;
    fHeight = uint32_t(height);
    mSetHeightAutoSizeMode(kAutoSizeModeNone);
    Write<uint32_t>(this, kHeight(), uint32_t(height));
    mSizeChanged();
}

void tUIControl::mSetSize(unsigned long width, unsigned long height)
{
    // Width first, then height, each followed by its own mSizeChanged call.
    mSetWidth(width);
    mSetHeight(height);
}

void tUIControl::mSetWidthMin(unsigned long value)
{
    // The field is set directly as well as through the table, so it is current before mSizeChanged
    // runs.
    Write<uint32_t>(this, kWidthMin(), uint32_t(value));
    fWidthMin = uint32_t(value);
    mSizeChanged();
}

void tUIControl::mSetWidthMax(unsigned long value)
{
    Write<uint32_t>(this, kWidthMax(), uint32_t(value));
    fWidthMax = uint32_t(value);
    mSizeChanged();
}

void tUIControl::mSetHeightMin(unsigned long value)
{
    Write<uint32_t>(this, kHeightMin(), uint32_t(value));
    fHeightMin = uint32_t(value);
    mSizeChanged();
}

void tUIControl::mSetHeightMax(unsigned long value)
{
    Write<uint32_t>(this, kHeightMax(), uint32_t(value));
    fHeightMax = uint32_t(value);
    mSizeChanged();
}

void tUIControl::mSetWidthScale(const tFraction& scale)
{
    Write<tFraction>(this, kWidthScale(), scale);
    fWidthScale = scale;
    mSizeChanged();
}

void tUIControl::mSetHeightScale(const tFraction& scale)
{
    Write<tFraction>(this, kHeightScale(), scale);
    fHeightScale = scale;
    mSizeChanged();
}

void tUIControl::mSetWidthAutoSizeMode(eAutoSizeMode mode)
{
    // Changes the mode without calling mSizeChanged; mSetWidth calls mSizeChanged itself after
    // using this.
    Write<eAutoSizeMode>(this, kWidthAutoSizeMode(), mode);
    fWidthAutoSizeMode = mode;
}

void tUIControl::mSetHeightAutoSizeMode(eAutoSizeMode mode)
{
    Write<eAutoSizeMode>(this, kHeightAutoSizeMode(), mode);
    fHeightAutoSizeMode = mode;
}

void tUIControl::mSetAutoSizeModes(eAutoSizeMode width, eAutoSizeMode height)
{
    mSetWidthAutoSizeMode(width);
    mSetHeightAutoSizeMode(height);
}

void tUIControl::mSetHorizontalAlignment(eHorzAlignment alignment)
{
    // Only the table is written; fHorizontalAlignment is updated by mOnPropertyChanged.
    Write<eHorzAlignment>(this, kHorizontalAlignment(), alignment);
}

void tUIControl::mSetVerticalAlignment(eVertAlignment alignment)
{
    Write<eVertAlignment>(this, kVerticalAlignment(), alignment);
}

void tUIControl::mSetMargin(const tUIThickness& margin)
{
    Write<tUIThickness>(this, kMargin(), margin);
    // A margin changes this control's place within its parent, so the parent's layout is
    // invalidated as well.
    if (tUIControl* parent = mGetParent())
        parent->mInvalidateLayout(false);
}

void tUIControl::mSetPadding(const tUIThickness& padding)
{
    // The field and the invalidation come from mOnPropertyChanged, which also marks the children
    // size stale.
    Write<tUIThickness>(this, kPadding(), padding);
}

void tUIControl::mSetBorderThickness(const tUIThickness& thickness)
{
    Write<tUIThickness>(this, kBorderThickness(), thickness);
}

void tUIControl::mSetTopMost(bool topMost)
{
    // Adding to or removing from the manager's top-most set happens in mOnPropertyChanged's
    // TopMost branch.
    Write<bool>(this, kTopMost(), topMost);
}

void tUIControl::mSetVisibility(eVisibility visibility)
{
    // A collapsed control set collapsed again changes no size: a control that
    // sets its parts' visibility on every update, deep in a tree, walks up
    // only when one changes.
    if (visibility != fVisibility &&
        (visibility == kVisibilityCollapsed || fVisibility == kVisibilityCollapsed))
        for (tUIControl* up = mGetParent(); up; up = up->mGetParent())
            up->fChildrenSizeValid = false;
    // The walk has to come first, because the write updates fVisibility through mOnPropertyChanged
    // and the comparison above would then see no change. For example, Visible to Hidden walks
    // nothing, while Hidden to Collapsed marks every ancestor.
    Write<eVisibility>(this, kVisibility(), visibility);
}

void tUIControl::mSetEnabled(bool enabled)
{
    // An unchanged own flag writes nothing and skips the rendering invalidation.
    if (enabled == fEnabled)
        return;
    Write<bool>(this, kEnabled(), enabled);
    mInvalidateRendering();
}

void tUIControl::mSetHitMode(eHitMode mode)
{
    // Written to the table and stored straight into the field, as the next few setters also do.
    Write<eHitMode>(this, kHitMode(), mode);
    fHitMode = mode;
}

void tUIControl::mSetFocusOnClick(bool on)
{
    Write<bool>(this, kFocusOnClick(), on);
    fFocusOnClick = on;
}

void tUIControl::mSetClippingEnabled(bool on)
{
    Write<bool>(this, kClippingEnabled(), on);
    fClippingEnabled = on;
}

void tUIControl::mSetAlphaBlendingEnabled(bool on)
{
    Write<bool>(this, kAlphaBlendingEnabled(), on);
    fAlphaBlendingEnabled = on;
}

void tUIControl::mSetFilterMode(eFilterMode mode)
{
    Write<eFilterMode>(this, kFilterMode(), mode);
    fFilterMode = mode;
}

void tUIControl::mSetTag(long tag)
{
    // Narrowed to 32 bits, like Left and Top.
    Write<int32_t>(this, kTag(), int32_t(tag));
}

long tUIControl::mGetTag() const
{
    // Gives 0 when the table returns nothing, widened to long.
    return Read<int32_t>(this, kTag(), 0);
}

void tUIControl::mSetSkin(const tString& skin)
{
    Write<tString>(this, kSkin(), skin);
    mApplySkin(false, nullptr);
    mInvalidateRendering();
}

tString tUIControl::mGetSkin() const
{
    return Read<tString>(this, kSkin(), tString());
}

void tUIControl::mSetRendererName(const tString& name)
{
    Write<tString>(this, kRendererName(), name);
}

void tUIControl::mGetRendererName(tString& name) const
{
    name = Read<tString>(this, kRendererName(), tString());
}

void tUIControl::mSetToolTipText(const tString& text)
{
    Write<tString>(this, kToolTipText(), text);
}

void tUIControl::mGetToolTipText(tString& text) const
{
    text = Read<tString>(this, kToolTipText(), tString());
}

void tUIControl::mSetChildWithFirstFocus(const tString& name)
{
    Write<tString>(this, kChildWithFirstFocus(), name);
}

tString tUIControl::mGetChildWithFirstFocus() const
{
    return Read<tString>(this, kChildWithFirstFocus(), tString());
}

void tUIControl::mSetNextControlWithFocus(const tString& name)
{
    Write<tString>(this, kNextControlWithFocus(), name);
}

tString tUIControl::mGetNextControlWithFocus() const
{
    return Read<tString>(this, kNextControlWithFocus(), tString());
}

void tUIControl::mSetColor(const tColor& color)
{
    Write<tColor>(this, kColor(), color);
}

void tUIControl::mSetColor(unsigned char red, unsigned char green, unsigned char blue,
                           unsigned char alpha)
{
    mSetColor(tColor(red, green, blue, alpha));
}

tColor tUIControl::mGetColor() const
{
    return Read<tColor>(this, kColor(), tColor());
}

long tUIControl::mGetColor(long& packed) const
{
    // Packs the colour with mGet32BitColor(false), then both stores and returns the result.
    packed = long(mGetColor().mGet32BitColor(false));
    return packed;
}

void tUIControl::mSetFocusColor(const tColor& color)
{
    Write<tColor>(this, kFocusColor(), color);
}

tColor tUIControl::mGetFocusColor() const
{
    return Read<tColor>(this, kFocusColor(), tColor());
}

void tUIControl::mSetBorderColor(const tColor& color)
{
    Write<tColor>(this, kBorderColor(), color);
}

tColor tUIControl::mGetBorderColor() const
{
    return Read<tColor>(this, kBorderColor(), tColor());
}

// "TextColor" belongs to the text controls' tables; here it reaches only them.
void tUIControl::mSetTextColor(const tColor& color)
{
    Write<tColor>(this, kTextColor(), color);
}

void tUIControl::mSetTextColor(unsigned char red, unsigned char green, unsigned char blue,
                               unsigned char alpha)
{
    mSetTextColor(tColor(red, green, blue, alpha));
}

tColor tUIControl::mGetTextColor() const
{
    return Read<tColor>(this, kTextColor(), tColor());
}

void tUIControl::mSetFont(const tFont& font)
{
    Write<tFont>(this, kFont(), font);
    // Invalidates only while the control is enabled; mSetDisabledFont below invalidates only while
    // it is disabled.
    if (mIsEnabled())
    {
        mInvalidateRendering();
        mInvalidateLayout(false);
    }
}

void tUIControl::mGetFont(tFont& font) const
{
    // The caller's font is the fallback, so it stays as passed if the table gives back nothing.
    font = Read<tFont>(this, kFont(), font);
}

void tUIControl::mSetDisabledFont(const tFont& font)
{
    Write<tFont>(this, kDisabledFont(), font);
    if (!mIsEnabled())
    {
        mInvalidateRendering();
        mInvalidateLayout(false);
    }
}

void tUIControl::mGetDisabledFont(tFont& font) const
{
    font = Read<tFont>(this, kDisabledFont(), font);
}

unsigned long tUIControl::mGetCurrentOpacity() const
{
    // Reads the alpha channel of Color, not the Opacity property.
    return mGetColor().mGetAlpha();
}

bool tUIControl::mIsBackgroundCentered() const
{
    return Read<bool>(this, kCenterBackground(), false);
}

// Handlers

namespace
{

// The control and the axis a size handler call is about; null for any other name.
tUIControl* SizeTarget(const tUIObject* object, const tString& name, bool& width)
{
    // Full names are compared: "Width" sets width to true, "Height" leaves it false, and any other
    // name returns null.
    width = tString::mStrCmp(name, kWidth(), -1) == 0;
    if (!width && tString::mStrCmp(name, kHeight(), -1) != 0)
        return nullptr;
    // The cast drops const so the getter handlers can share this helper; an object that is not a
    // control gives null.
    return dynamic_cast<tUIControl*>(const_cast<tUIObject*>(object));
}

struct tSizeKeyword
{
    const char* fText;
    eAutoSizeMode fMode;
};

// The string's lenient unsigned reading (every character a digit, one that is
// not a digit counting as 0), false once the value passes 32 bits: the
// string's own reading wraps in 64 bits first and could land back inside.
bool ReadSize(const tString& text, uint32_t& value)
{
    // Empty text skips the loop and yields 0. For "4294967296", nine digits give 429496729 and the
    // tenth gives 4294967296, one above UINT32_MAX, so the result is false.
    const long length = text.mStrLen();
    const unsigned short* units = length > 0 ? text.mWideStr() : nullptr;
    uint64_t read = 0;
    for (long i = 0; units != nullptr && i < length; ++i)
    {
        read = read * 10 + qCountedText::DecimalDigit(units[i]);
        // Checked after every digit, so read never exceeds UINT32_MAX * 10 + 9 and cannot wrap in
        // 64 bits.
        if (read > UINT32_MAX)
            return false;
    }
    value = uint32_t(read);
    return true;
}

} // namespace

void tSizePropertyHandler::mGetValue(const tUIObject* object, const tString& name, uint32_t& out)
{
    bool width = false;
    // An unknown name or an object that is not a control leaves out as passed.
    if (tUIControl* control = SizeTarget(object, name, width))
        out = uint32_t(width ? control->mGetWidth() : control->mGetHeight());
}

void tSizePropertyHandler::mSetValue(tUIObject* object, const tString& name, uint32_t value)
{
    bool width = false;
    tUIControl* control = SizeTarget(object, name, width);
    if (!control)
        return;
    if (width)
        control->mSetWidth(value);
    else
        control->mSetHeight(value);
}

bool tSizePropertyHandler::mReadFromString(tUIObject* object, const tString& name,
                                           const tString& text)
{
    bool width = false;
    tUIControl* control = SizeTarget(object, name, width);
    if (!control)
        return false;
    // Keywords are tried before numbers. A keyword sets only the auto-size mode and leaves the
    // stored size as it is.
    static const tSizeKeyword kKeywords[] = {
        {"Auto", kAutoSizeModeNone}, // the control's default mode
        {"FillParent", kAutoSizeModeFillParent},
        {"FitChildren", kAutoSizeModeFitChildren},
        {"FitContent", kAutoSizeModeFitContent},
        {"Scale", kAutoSizeModeScale},
        {"Uniform", kAutoSizeModeUniform},
    };
    for (std::size_t i = 0; i < std::size(kKeywords); ++i)
    {
        if (tString::mStrCmp(text, kKeywords[i].fText, -1) != 0)
            continue;
        // Entry 0's fMode is never used: "Auto" takes the control's own default mode instead.
        const eAutoSizeMode mode = i == 0 ? control->mGetDefaultAutoSizeMode() : kKeywords[i].fMode;
        if (width)
            control->mSetWidthAutoSizeMode(mode);
        else
            control->mSetHeightAutoSizeMode(mode);
        return true;
    }
    uint32_t value = 0;
    // For example, "120" gives 120, and mSetWidth(120) also switches the width's mode to
    // kAutoSizeModeNone.
    if (!ReadSize(text, value))
    {
        // %.64s prints at most 64 bytes of the text; the control is left unchanged.
        std::fprintf(stderr, "UI size out of range for %s: \"%.64s\"\n", name.mUTF8Str(),
                     text.mUTF8Str());
        return false;
    }
    if (width)
        control->mSetWidth(value);
    else
        control->mSetHeight(value);
    return true;
}

bool tSizePropertyHandler::mWriteToString(const tUIObject* object, const tString& name,
                                          tString& out)
{
    bool width = false;
    tUIControl* control = SizeTarget(object, name, width);
    if (!control)
        return false;
    const eAutoSizeMode mode =
        width ? control->mGetWidthAutoSizeMode() : control->mGetHeightAutoSizeMode();
    // A named mode wins over the number. A width of 120 under FillParent writes "FillParent",
    // while under a mode without a name it writes "120".
    if (tUIControl::mGetStringForAutoSizeMode(mode, out))
        return true;
    out = tString();
    out.mAppendInt32u(width ? control->mGetWidth() : control->mGetHeight(), 1, tString());
    return true;
}

bool tUIControl::mGetStringForAutoSizeMode(eAutoSizeMode mode, tString& out)
{
    // Indexed directly by the enum value, so the array's order has to follow the enum's; slot 0
    // holds no name.
    static const char* const kNames[] = {nullptr,      "FitContent", "FitChildren",
                                         "FillParent", "Uniform",    "Scale"};
    // Any mode outside FitContent to Scale returns false and leaves out untouched, so the size
    // handler writes the number instead.
    if (mode < kAutoSizeModeFitContent || mode > kAutoSizeModeScale)
        return false;
    out = tString(kNames[mode]);
    return true;
}

// The own flag alone: the parent's state is mIsEnabled's business, so a value
// set under a disabled parent survives until the parent is enabled.
void tEnabledPropertyHandler::mGetValue(const tUIObject* object, const tString&, bool& out)
{
    if (const auto* control = dynamic_cast<const tUIControl*>(object))
        out = control->mGetOwnEnabled();
}

void tEnabledPropertyHandler::mSetValue(tUIObject* object, const tString&, bool value)
{
    // Sets only the own flag; combining it with the ancestors' state is left to the Enabled branch
    // of mOnPropertyChanged.
    if (auto* control = dynamic_cast<tUIControl*>(object))
        control->mSetOwnEnabledFlag(value);
}

bool tEnabledPropertyHandler::mReadFromString(tUIObject* object, const tString&,
                                              const tString& text)
{
    auto* control = dynamic_cast<tUIControl*>(object);
    if (!control)
        return false;
    // Only an exact "True" or "False" is accepted; anything else returns false with the flag
    // unchanged.
    if (tString::mStrCmp(text, "True", -1) == 0)
        control->mSetOwnEnabledFlag(true);
    else if (tString::mStrCmp(text, "False", -1) == 0)
        control->mSetOwnEnabledFlag(false);
    else
        return false;
    return true;
}

bool tEnabledPropertyHandler::mWriteToString(const tUIObject* object, const tString&, tString& out)
{
    const auto* control = dynamic_cast<const tUIControl*>(object);
    if (!control)
        return false;
    // Writes the own flag, so a control under a disabled parent can still write "True".
    out = tString(control->mGetOwnEnabled() ? "True" : "False");
    return true;
}
