/*
 * tButtonBase is the shared behaviour of buttons. It declares the button properties and caches
 * each value in a field when mOnPropertyChanged reports it. Keyboard, mouse and the per-frame
 * flash all move fButtonState through mSetButtonState, which requests a redraw. A click is raised
 * through mOnClick on key release, on mouse release inside the button, or on mouse press when
 * ClickOnPress is on. The caption is a tLabel child found by a name derived from the button's
 * address. mLoadUnhandledSerializeContent creates it, and mUpdateCaptionGreying greys its text
 * while the button is disabled. The constructor registers for updates, so mOnUpdate drives the
 * highlight and the timed flash.
 */
#include "UserInterface/Controls/tButtonBase.h"

#include "Graphics/tUIGraphicsInterface.h"
#include "Graphics/tUIStretchyBitmapDesc.h"
#include "Sound/tSoundFileManager.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"

#include <cstdio>

// When this path is empty, no default button image is loaded.
tString kDefaultButtonImagePath("res://default_button.png");

// Compared with the caption's colour on re-enable, to tell whether the grey is still showing.
const tColor tButtonBase::kGreyedTextColor(128, 128, 128, 255);

namespace
{

// Each property name is a function-local static, built on first use, so lookups from other files'
// static initialisers never see an unconstructed string.
const tString& kClickOnPress()
{
    static const tString name("ClickOnPress");
    return name;
}

const tString& kClickSoundDown()
{
    static const tString name("ClickSoundDown");
    return name;
}

const tString& kClickSoundUp()
{
    static const tString name("ClickSoundUp");
    return name;
}

const tString& kMouseOverSound()
{
    static const tString name("MouseOverSound");
    return name;
}

const tString& kTrimText()
{
    static const tString name("TrimText");
    return name;
}

const tString& kCellCountX()
{
    static const tString name("BackgroundCellCountX");
    return name;
}

const tString& kCellCountY()
{
    static const tString name("BackgroundCellCountY");
    return name;
}

const tString& kUseHiliteFont()
{
    static const tString name("UseHiliteFont");
    return name;
}

const tString& kHiliteFont()
{
    static const tString name("HiliteFont");
    return name;
}

const tString& kTextColor()
{
    static const tString name("TextColor");
    return name;
}

const tString& kWidthAutoSizeMode()
{
    static const tString name("WidthAutoSizeMode");
    return name;
}

const tString& kHeightAutoSizeMode()
{
    static const tString name("HeightAutoSizeMode");
    return name;
}

// True when the property name equals the literal.
bool Is(const tString& name, const char* literal)
{
    return tString::mStrCmp(name, literal, -1) == 0;
}

// Both edges are inclusive: a rect with left 10 and width 20 accepts x from 10 through 30.
bool Contains(const tUIRect& rect, long x, long y)
{
    return rect.fLeft <= x && x <= rect.fLeft + rect.fWidth && rect.fTop <= y &&
           y <= rect.fTop + rect.fHeight;
}

// Writes that must not count as set: the source goes back to none.
void Unset(tUIControl* control, const tString& name)
{
    // Does nothing for a name that the control's table does not declare.
    if (tUIProperty* property = control->mGetMetaData()->mGetPropertyByName(name))
        property->mChangeValueSource(control, tUIProperty::kValueSourceUnset);
}

} // namespace

// Returns null without a graphics interface or with an empty path. The image is loaded as a
// stretchy bitmap with 2-pixel edges on every side, from the resolved form of the path.
tUIBitmapData* GetDefaultButtonImage()
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (graphics == nullptr || kDefaultButtonImagePath.mIsEmpty())
        return nullptr;
    tString path;
    tUIManager::mGetActualPath(kDefaultButtonImagePath, path);
    tUIStretchyBitmapDesc desc;
    desc.fLeftEdgeWidth = 2;
    desc.fTopEdgeHeight = 2;
    desc.fRightEdgeWidth = 2;
    desc.fBottomEdgeHeight = 2;
    desc.fStretchFlags = 0x1F;
    return graphics->mLoadStretchyBitmap(path, desc, false);
}

// Registration makes the manager call mOnUpdate, which keeps the highlight and the flash running.
tButtonBase::tButtonBase()
{
    tUIManager::mRegisterControlForUpdates(this);
}

tButtonBase::~tButtonBase() = default;

tUIMetaData* tButtonBase::mStaticGetMetaData()
{
    return tObjectMetaData<tButtonBase>::mGetInstance();
}

tUIMetaData* tButtonBase::mGetMetaData() const
{
    return mStaticGetMetaData();
}

// The sound names are inherited and notify the owner, so mOnPropertyChanged can cache them.
// ClickOnPress notifies nobody and is read from the table on each use. The cell counts default to
// 1 here, and derived buttons override that.
void tButtonBase::mDeclareMetaData(tUIMetaData& table)
{
    constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering;
    constexpr uint32_t kInheritedNotify = kPropertyInherited | kPropertyNotifyOwner;
    table.mDeclareProperty<bool>(kClickOnPress(), 0, false);
    table.mDeclareProperty<tString>(kClickSoundDown(), kInheritedNotify, tString());
    table.mDeclareProperty<tString>(kClickSoundUp(), kInheritedNotify, tString());
    table.mDeclareProperty<tString>(kMouseOverSound(), kInheritedNotify, tString());
    table.mDeclareProperty<bool>(kTrimText(), kRendering, false);
    table.mDeclareProperty<uint32_t>(kCellCountX(), kRendering | kPropertyInherited, 1u);
    table.mDeclareProperty<uint32_t>(kCellCountY(), kRendering | kPropertyInherited, 1u);
    table.mDeclareProperty<bool>(kUseHiliteFont(), kRendering, false);
    table.mDeclareProperty<tFont>(
        kHiliteFont(), kRendering | kPropertyInherited | kPropertyAffectsLayout, tFont());
    table.mOverridePropertyDefaultValue<tAutoPtr<tUIBitmapData>>(
        tString("Background"), tAutoPtr<tUIBitmapData>(GetDefaultButtonImage()));
    table.mOverridePropertyDefaultValue<eHorzAlignment>(tString("HorizontalContentAlignment"),
                                                        kHorzAlignmentCenter);
}

// Defaults shared by button classes: a light grey face, 4-pixel padding and centred content.
void tButtonBase::mOverrideButtonLookDefaults(tUIMetaData& table)
{
    table.mOverridePropertyDefaultValue<tColor>(tString("Color"), tColor(224, 224, 224, 255));
    table.mOverridePropertyDefaultValue<tUIThickness>(tString("Padding"), tUIThickness(4));
    table.mOverridePropertyDefaultValue<eHorzAlignment>(tString("HorizontalContentAlignment"),
                                                        kHorzAlignmentCenter);
    table.mOverridePropertyDefaultValue<eVertAlignment>(tString("VerticalContentAlignment"),
                                                        kVertAlignmentMiddle);
}

// The base handler runs first. Each branch then copies the new value into its cached field, or
// acts on it.
void tButtonBase::mOnPropertyChanged(const tUIProperty* property)
{
    tUIContentControl::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    const tString& name = property->mGetName();
    tUIMetaData* table = mGetMetaData();
    if (Is(name, "ClickSoundDown"))
        table->mGetPropertyValue<tString>(this, name, fPressSound);
    else if (Is(name, "ClickSoundUp"))
        table->mGetPropertyValue<tString>(this, name, fReleaseSound);
    else if (Is(name, "MouseOverSound"))
        table->mGetPropertyValue<tString>(this, name, fMouseOverSound);
    else if (Is(name, "Enabled"))
    {
        // Disabling or hiding a button ends any press and drops mouse capture, so no later release
        // can click a button that is no longer usable.
        if (!fEnabled)
            mCleanUpDownState();
        // Runs on every Enabled change. fCaptionGreyed makes repeated calls harmless.
        mUpdateCaptionGreying();
    }
    else if (Is(name, "Visibility"))
    {
        if (fVisibility == kVisibilityHidden || fVisibility == kVisibilityCollapsed)
            mCleanUpDownState();
    }
    else if (Is(name, "Skin"))
    {
        if (tLabel* label = mGetCaptionLabel())
            label->mSetSkin(mGetSkin());
    }
    else if (Is(name, "TrimText"))
    {
        if (tLabel* label = mGetCaptionLabel())
        {
            bool on = false;
            table->mGetPropertyValue<bool>(this, name, on);
            label->mSetTrimText(on);
        }
    }
    else if (Is(name, "BackgroundCellCountX"))
        table->mGetPropertyValue<uint32_t>(this, name, fCellCountX);
    else if (Is(name, "BackgroundCellCountY"))
        table->mGetPropertyValue<uint32_t>(this, name, fCellCountY);
    else if (Is(name, "UseHiliteFont"))
        table->mGetPropertyValue<bool>(this, name, fUseHiliteFont);
    else if (Is(name, "HiliteFont"))
        table->mGetPropertyValue<tFont>(this, name, fHiliteFont);
    else if (Is(name, "Font"))
        table->mGetPropertyValue<tFont>(this, name, fNormalFont);
}

// Sets the caption, creating the label when there is none.
void tButtonBase::mSetText(const tString& text)
{
    mSetLabel(text);
}

// Greys the caption while the button is disabled and undoes it on re-enable. fCaptionGreyed
// records that this method applied the grey, so each direction acts at most once.
void tButtonBase::mUpdateCaptionGreying()
{
    tLabel* label = mGetCaptionLabel();
    if (label == nullptr)
        return;
    tUIMetaData* table = label->mGetMetaData();
    if (!fEnabled && !fCaptionGreyed)
    {
        // A colour given by code, layout or skin is never greyed.
        if (table->mIsPropertySet(label, kTextColor()))
            return;
        // The previous colour is saved so that re-enabling can put it back.
        fSavedTextColor = label->mGetTextColor();
        label->mSetTextColor(kGreyedTextColor);
        fCaptionGreyed = true;
    }
    else if (fEnabled && fCaptionGreyed)
    {
        fCaptionGreyed = false;
        // A colour given while disabled stays; the grey goes, and a colour
        // nobody had set is cleared again, so later disablings grey it too.
        if (!(label->mGetTextColor() == kGreyedTextColor))
            return;
        // Clearing the label's value returns TextColor to unset. Otherwise the grey written by
        // mSetTextColor would count as set, and the next disable would skip greying.
        if (tUIProperty* property = table->mGetPropertyByName(kTextColor()))
            property->mClearValue(label->mGetId());
        if (fSavedTextColor.mIsSet())
            label->mSetTextColor(fSavedTextColor);
        label->mInvalidateRendering();
    }
}

// Each update first recomputes the highlight from the control under the mouse. A requested flash
// then runs as a small state machine: the press is shown, held for 0.2 s, then released, with the
// press and release sounds.
void tButtonBase::mOnUpdate(double now)
{
    tUIContentControl::mOnUpdate(now);
    tUIControl* under = tUIManager::mGetControlUnderMouse();
    // Up from the control under the mouse: a few parents, where a search of
    // the button's own subtree would visit all of it every frame.
    mHilite(under != nullptr && (under == this || mIsAncestorOf(under)));
    if (!fFlashRequested)
        return;
    if (!fFlashing)
    {
        // Held down by the mouse or a key: the flash is dropped, the press stays.
        if (fButtonState != kButtonStateReleased)
        {
            fFlashRequested = false;
            return;
        }
        mSetButtonState(kButtonStatePressed);
        fFlashing = true;
        // Started at now = 10.0, the release happens on the first update after 10.2.
        fFlashEndTime = now + 0.2;
        mPlayButtonClickSound();
    }
    else if (now > fFlashEndTime)
    {
        mSetButtonState(kButtonStateReleased);
        fFlashing = false;
        fFlashRequested = false;
        mPlayButtonClickSound();
    }
}

// A detached button must not keep the capture or stay drawn as pressed.
void tButtonBase::mOnDetachedFromUI()
{
    tUIContentControl::mOnDetachedFromUI();
    mCleanUpDownState();
}

// Redraws only on a real change. The font swaps only when UseHiliteFont is on and a caption
// exists.
void tButtonBase::mHilite(bool on)
{
    if (on == fHilited)
        return;
    if (fUseHiliteFont)
        if (tLabel* label = mGetCaptionLabel())
            label->mSetFont(on ? fHiliteFont : fNormalFont);
    fHilited = on;
    mInvalidateRendering();
}

// Return or Space, as engine keys.
bool tButtonBase::mIsPressKey(const tUIKeyEventArgs* args)
{
    const tKeyEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    return event != nullptr && event->fTranslation == kKeyTranslationEngine &&
           (event->fValue == kEngineKeyReturn || event->fValue == kEngineKeySpace);
}

void tButtonBase::mOnKeyDown(tUIKeyEventArgs* args)
{
    tUIContentControl::mOnKeyDown(args);
    if (!mIsPressKey(args))
        return;
    // Keypad Enter carries only the keypad bit above the low eight.
    if ((args->mGetEventData()->fModifiers & 0xFF & ~uint32_t(kModifierCapsLock)) != 0)
        return;
    mSetButtonState(kButtonStatePressed);
    args->mSetHandled(true);
}

void tButtonBase::mOnKeyUp(tUIKeyEventArgs* args)
{
    tUIContentControl::mOnKeyUp(args);
    // A release with no key press before it, or after a mouse release, clicks nothing.
    if (!mIsPressKey(args) || fButtonState != kButtonStatePressed)
        return;
    mSetButtonState(kButtonStateReleased);
    // Key clicks carry no modifiers.
    tUINotifyEventArgs click(this, eKeyModifiers(0));
    mOnClick(&click);
    args->mSetHandled(true);
}

// Capture keeps the release and moves coming here when the pointer leaves the button. The sound is
// chosen after the state change, so the press sound plays.
void tButtonBase::mOnMouseLeftButtonDown(tUIMouseEventArgs* args)
{
    tUIContentControl::mOnMouseLeftButtonDown(args);
    mCaptureMouse();
    mSetButtonState(kButtonStatePressed);
    const tMouseEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    if (event != nullptr && mIsClickOnPress())
    {
        tUINotifyEventArgs click(this, eKeyModifiers(event->fModifiers));
        mOnClick(&click);
    }
    mPlayButtonClickSound();
    if (args != nullptr)
        args->mSetHandled(true);
}

void tButtonBase::mOnMouseLeftButtonUp(tUIMouseEventArgs* args)
{
    tUIContentControl::mOnMouseLeftButtonUp(args);
    mReleaseMouse();
    tUIRect rect;
    mGetControlScreenRect(rect);
    const tMouseEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    // A click needs the release inside the screen rect and a button still shown as pressed.
    // Dragging off it releases the press in mOnMouseMove. With ClickOnPress the click already
    // happened on press.
    if (event != nullptr && Contains(rect, event->fX, event->fY) && !mIsClickOnPress() &&
        mIsPressed())
    {
        tUINotifyEventArgs click(this, eKeyModifiers(event->fModifiers));
        mOnClick(&click);
    }
    // The state is released before the sound, so the release sound is the one played.
    mSetButtonState(kButtonStateReleased);
    mPlayButtonClickSound();
    if (args != nullptr)
        args->mSetHandled(true);
}

void tButtonBase::mOnMouseMove(tUIMouseEventArgs* args)
{
    if (tUIManager::mGetUIManager() == nullptr)
        return;
    const tMouseEvent* event = args != nullptr ? args->mGetEventData() : nullptr;
    // While captured, the pressed look follows the pointer: off the clip rect it shows released,
    // and back on it shows pressed again.
    if (event != nullptr && tUIManager::mGetControlWithMouseCapture() == this)
    {
        tUIRect clip;
        mGetClipRect(clip);
        const eButtonState state =
            Contains(clip, event->fX, event->fY) ? kButtonStatePressed : kButtonStateReleased;
        if (state != fButtonState)
            mSetButtonState(state);
    }
    // The over sound plays on entry only. This compares the manager's recorded control under the
    // mouse with a fresh hit test at the current position, and counts the content control as part
    // of the button.
    if (!fMouseOverSound.mIsEmpty())
    {
        tUIPoint position;
        tUIManager::mGetMousePosition(position);
        const tUIControl* content = mGetContent();
        const tUIControl* under = tUIManager::mGetControlUnderMouse();
        const tUIControl* hit = tUIManager::mHitTest(position, true);
        const bool wasOver = under == this || (content != nullptr && under == content);
        const bool isOver = hit == this || (content != nullptr && hit == content);
        if (!wasOver && isOver)
            mPlayButtonSound(fMouseOverSound);
    }
    tUIContentControl::mOnMouseMove(args);
}

// Goes through the property table so that mOnPropertyChanged updates fCellCountX. The count is
// narrowed to 32 bits.
void tButtonBase::mSetBackgroundCellCountX(unsigned long count)
{
    mGetMetaData()->mSetPropertyValue<uint32_t>(this, kCellCountX(), uint32_t(count));
}

void tButtonBase::mSetBackgroundCellCountY(unsigned long count)
{
    mGetMetaData()->mSetPropertyValue<uint32_t>(this, kCellCountY(), uint32_t(count));
}

// Invokes every handler attached to fClickEvent.
void tButtonBase::mOnClick(tUINotifyEventArgs* args)
{
    fClickEvent.mInvoke(this, args);
}

// Every state change requests a redraw, even when the state is unchanged.
void tButtonBase::mSetButtonState(eButtonState state)
{
    fButtonState = state;
    mInvalidateRendering();
}

// Read from the table on each call, since no field caches it.
bool tButtonBase::mIsClickOnPress() const
{
    bool on = false;
    mGetMetaData()->mGetPropertyValue<bool>(this, kClickOnPress(), on);
    return on;
}

void tButtonBase::mSetClickOnPress(bool on)
{
    mGetMetaData()->mSetPropertyValue<bool>(this, kClickOnPress(), on);
}

// Null before any label name is generated, or when the control by that name is not a tLabel.
tLabel* tButtonBase::mGetCaptionLabel() const
{
    if (fLabelName.mIsEmpty())
        return nullptr;
    return dynamic_cast<tLabel*>(const_cast<tButtonBase*>(this)->mFindControlByName(fLabelName));
}

void tButtonBase::mSetLabel(const tString& text)
{
    if (tLabel* label = mGetCaptionLabel())
        label->mSetText(text);
    else
        mLoadUnhandledSerializeContent(text);
}

// The static empty string keeps the returned reference valid when there is no caption.
const tString& tButtonBase::mGetLabel() const
{
    static const tString kNoLabel;
    if (const tLabel* label = mGetCaptionLabel())
        return label->mGetText();
    return kNoLabel;
}

bool tButtonBase::mLabelWillBeTrimmed()
{
    tLabel* label = mGetCaptionLabel();
    return label != nullptr && label->mTextWillBeTrimmed();
}

// The name comes from the object's address in hex, so it is distinct among live buttons. At
// 0x7f00a0 it is "Label7f00a0", and 32 bytes hold the prefix plus 16 digits.
void tButtonBase::mGenerateButtonLabelName()
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Label%llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)));
    fLabelName = tString(buffer);
}

// Builds a centred, fit-content caption label that copies the button's skin, fonts and trim
// setting. It makes the label the content, deleting the old content when that is left without a
// parent. Always returns true.
bool tButtonBase::mLoadUnhandledSerializeContent(const tString& text)
{
    bool trim = false;
    mGetMetaData()->mGetPropertyValue<bool>(this, kTrimText(), trim);
    mGenerateButtonLabelName();

    auto* label = new tLabel();
    label->mSetText(text);
    label->mSetName(fLabelName);
    label->mSetHorizontalTextAlignment(kHorzTextAlignmentCenter);
    label->mSetVerticalTextAlignment(kVertTextAlignmentMiddle);
    label->mSetAutoSizeModes(kAutoSizeModeFitContent, kAutoSizeModeFitContent);
    label->mSetPadding(tUIThickness(9, 0, 9, 0));
    // The layout panels place a child by its own alignment: the caption takes
    // the button's content alignments, centred unless the button says otherwise.
    label->mSetHorizontalAlignment(mGetHorizontalContentAlignment());
    label->mSetVerticalAlignment(mGetVerticalContentAlignment());
    label->mSetTrimText(trim);
    label->mSetSkin(mGetSkin());
    tFont font;
    mGetFont(font);
    label->mSetFont(font);
    mGetDisabledFont(font);
    label->mSetDisabledFont(font);
    // A trimmed caption fills the button's width so that trimming has a width to trim to.
    if (trim)
    {
        label->mSetWidthAutoSizeMode(kAutoSizeModeFillParent);
        label->mSetHorizontalTextAlignment(kHorzTextAlignmentCenter);
    }
    // A button with no fixed size grows to its caption. Unset keeps these automatic modes from
    // counting as set values.
    if (fWidth == 0 && !trim)
    {
        mSetWidthAutoSizeMode(kAutoSizeModeFitChildren);
        Unset(this, kWidthAutoSizeMode());
    }
    if (fHeight == 0)
    {
        mSetHeightAutoSizeMode(kAutoSizeModeFitChildren);
        Unset(this, kHeightAutoSizeMode());
    }
    // The button owns its content: a caption it replaces goes.
    tUIControl* previous = mGetContent();
    mSetContent(label);
    if (previous != nullptr && previous != label && previous->mGetParent() == nullptr)
        delete previous;
    // The new label has never been greyed, so the flag resets before greying it again when the
    // button is disabled.
    fCaptionGreyed = false;
    if (!fEnabled)
        mUpdateCaptionGreying();
    return true;
}

// Releases capture and shows the button released. Used when it is disabled, hidden or detached.
void tButtonBase::mCleanUpDownState()
{
    mReleaseMouse();
    mSetButtonState(kButtonStateReleased);
}

void tButtonBase::mPlayButtonSound(const tString& path)
{
    // Sounds play only when UI sounds are on and a sound manager exists. The path is resolved
    // first.
    if (!tUIManager::mGetPlayUISounds())
        return;
    tSoundFileManager* sounds = tUIManager::mGetSoundFileManager();
    if (sounds == nullptr)
        return;
    tString resolved;
    tUIManager::mGetActualPath(path, resolved);
    sounds->mPlaySound(resolved, false, false, nullptr, nullptr);
}

void tButtonBase::mPlayButtonClickSound()
{
    // The sound follows the current state, so callers change the state before calling.
    const tString& path = fButtonState == kButtonStateReleased ? fReleaseSound : fPressSound;
    if (!path.mIsEmpty())
        mPlayButtonSound(path);
}

// Ignored while a flash is pending or the button is held. mOnUpdate performs the flash on later
// frames.
void tButtonBase::mFlash()
{
    if (fFlashRequested || fButtonState != kButtonStateReleased)
        return;
    fFlashRequested = true;
}

// The renderer ignores a column outside 0 to 3, and a row of 0 or less given alone. The values are
// narrowed to 32 bits and followed by a redraw.
void tButtonBase::mSetImageIndexOverride(long column, long row)
{
    fForcedCellColumn = static_cast<int32_t>(column);
    fForcedCellRow = static_cast<int32_t>(row);
    mInvalidateRendering();
}
