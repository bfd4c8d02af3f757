/*
 * Implements an editable text control that keeps its text in fContent, a tText holding lines, a
 * cursor and a selection, and changes it through typing, deleting, pasting and property writes.
 * Property values declared in the metadata table are copied into member fields by
 * mOnPropertyChanged, and the editing code reads those fields rather than the table. A key press
 * goes to mOnKeyDown, which first tries mConvertKeyValueToControlAction for editing and movement
 * keys and otherwise turns the key into a character for mTypeCharacter. Each edit ends in
 * mAfterEdit or mAfterMove, which drop the cached texture and raise the value-changed and, for
 * edits, content-changed events. Vertical moves and Home/End work on fDrawn, the laid-out text
 * that mCalculateDrawnText builds, and map the result back to positions in fContent. While the
 * control is in a parent it is registered for updates, and mOnUpdate blinks the caret and tracks
 * the enabled state.
 */
#include "UserInterface/Controls/tEditText.h"

#include "Application/tClipboard.h"
#include "Application/tEventManager.h"
#include "Application/tKeyEvent.h"
#include "Application/tMouseEvent.h"
#include "DrawText/tFontManagerBase.h"
#include "DrawText/tTextAttributes.h"
#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Platform/qEngineKeys.h"
#include "StringsAndText/TextScanning.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Core/tUIProperty.h"

#include <algorithm>
#include <vector>

namespace
{

// Returned by mConvertKeyValueToWideChar when a key has no character; paste skips this value and
// mTypeCharacter refuses it.
constexpr unsigned short kNoCharacter = 0xFFFF;
// Default masking character for hidden text; also used when "HiddenCharacter" is set to an empty
// string.
constexpr unsigned short kBullet = 0x2022;

// True when the property name equals text; mOnPropertyChanged uses this to pick which field to
// refresh.
bool Is(const tString& name, const char* text)
{
    return tString::mStrCmp(name, text, -1) == 0;
}

// UTF-16 high (leading) surrogate range; a character above U+FFFF is a high unit followed by a low
// unit.
bool IsHighSurrogate(unsigned short c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(unsigned short c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool HasShift(uint32_t m)
{
    return (m & kModifierShift) != 0;
}

bool HasAlt(uint32_t m)
{
    return (m & kModifierAlt) != 0;
}

// Ctrl and Command both count where the map asks for either.
bool HasCommand(uint32_t m)
{
    return (m & (kModifierControl | kModifierCommand)) != 0;
}

// mFindPosition gives a negative result when the unit is absent.
bool Contains(const tString& text, unsigned short c)
{
    return text.mFindPosition(c) >= 0;
}

// The engine's conversion of a key to a character needs no queue of events.
int KeyCharacter(const tKeyEvent& key)
{
    // Built on first use and then shared by every edit control.
    static const tEventManager converter;
    return converter.mConvertKeyEventToCharacter(&key);
}

} // namespace

// Construction and metadata

tEditText::tEditText()
{
    // The class's own defaults, left unset so that skins and layouts apply.
    fBorderThickness = tUIThickness(1);
    fPadding = tUIThickness(2);
    fClippingEnabled = true;
    fContent.fVerticalJustification = kTextJustifyTop;
    fContent.mSet(tString());
    fContent.mHorizontalJustify(kTextJustifyLeft);
    // Records which enabled state the current attributes were made for; mOnUpdate compares against
    // it to catch a change made on an ancestor.
    fFontEnabled = mIsEnabled();
    mApplyTextAttributes();
}

tEditText::~tEditText()
{
    // Also unregisters here, so a control destroyed while still inside a parent is not left
    // registered for updates.
    tUIManager::mUnregisterControlFromUpdates(this);
    delete fTexture;
    fTexture = nullptr;
}

tUIMetaData* tEditText::mStaticGetMetaData()
{
    return tObjectMetaData<tEditText>::mGetInstance();
}

tUIMetaData* tEditText::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tEditText::mDeclareMetaData(tUIMetaData& table)
{
    // kNotify only calls back mOnPropertyChanged; kRender also marks rendering dirty;
    // kInheritedRender also lets the value come from ancestors.
    constexpr uint32_t kNotify = kPropertyNotifyOwner;
    constexpr uint32_t kRender = kPropertyNotifyOwner | kPropertyAffectsRendering;
    constexpr uint32_t kInheritedRender = kRender | kPropertyInherited;
    table.mSetDefaultProperty(tString("Text"));
    // "Text" has no stored value: tEditTextPropertyHandler reads it from and writes it to the
    // control's content.
    table.mDeclareHandlerProperty<tString, tEditTextPropertyHandler>(
        tString("Text"), kPropertyInherited | kPropertyNotifyOwner | kPropertyAffectsLayout);
    table.mDeclareProperty<bool>(tString("WordWrap"), kInheritedRender, false);
    table.mDeclareProperty<bool>(tString("ReadOnly"), kInheritedRender, false);
    // OneLineOnly starts on and WordWrap off; mOnPropertyChanged turns one off when the other is
    // turned on.
    table.mDeclareProperty<bool>(tString("OneLineOnly"), kInheritedRender, true);
    table.mDeclareProperty<bool>(tString("TextHidden"), kInheritedRender, false);
    table.mDeclareProperty<tString>(tString("HiddenCharacter"), kInheritedRender, tString(kBullet));
    table.mDeclareProperty<int32_t>(tString("PageSize"), kInheritedRender, 0);
    table.mDeclareProperty<eTextHorizontalJustify>(tString("HorizontalJustify"), kInheritedRender,
                                                   kTextJustifyLeft);
    table.mDeclareProperty<eTextVerticalJustify>(tString("VerticalJustify"), kInheritedRender,
                                                 kTextJustifyTop);
    table.mDeclareProperty<tString>(tString("ValidCharacters"), kNotify, tString());
    table.mDeclareProperty<tString>(tString("InvalidCharacters"), kNotify, tString());
    table.mDeclareProperty<bool>(tString("DigitsOnly"), kNotify, false);
    table.mDeclareProperty<bool>(tString("SelectAllOnFocus"), kNotify, false);
    table.mDeclareProperty<int32_t>(tString("InputSizeLimit"), kNotify, -1);
    table.mDeclareProperty<bool>(tString("AllowEnterKey"), kNotify, true);
    // mMakeTextAttributes applies a selection colour only when its 32-bit value differs from
    // kUnsetSelectionColor.
    table.mDeclareProperty<tColor>(tString("SelectedTextColor"), kRender, tColor(10, 11, 15, 17));
    table.mDeclareProperty<tColor>(tString("SelectedBackgroundColor"), kRender,
                                   tColor(10, 11, 15, 17));
    table.mDeclareProperty<tColor>(tString("CursorColor"), kRender, tColor(0, 0, 0, 255));
    table.mOverridePropertyDefaultValue<tColor>(tString("BorderColor"), tColor(0, 0, 0, 255));
    table.mOverridePropertyDefaultValue<tUIThickness>(tString("Padding"), tUIThickness(2, 2, 2, 2));
    table.mOverridePropertyDefaultValue<tUIThickness>(tString("BorderThickness"),
                                                      tUIThickness(1, 1, 1, 1));
    table.mOverridePropertyDefaultValue<tColor>(tString("Color"), tColor(255, 255, 255, 255));
    table.mOverridePropertyDefaultValue<bool>(tString("ClippingEnabled"), true);
}

void tEditText::mGetTagNameImpl(tString& out) const
{
    out = tString("EditText");
}

void tEditText::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultEditText");
}

void tEditText::mOnAddedToParent(tUIControl* parent)
{
    tUIControl::mOnAddedToParent(parent);
    // Registration is what makes mOnUpdate run, so the caret blinks only while the control has a
    // parent.
    tUIManager::mRegisterControlForUpdates(this);
}

void tEditText::mOnRemovedFromParent(tUIControl* parent)
{
    tUIControl::mOnRemovedFromParent(parent);
    tUIManager::mUnregisterControlFromUpdates(this);
}

// Properties

void tEditText::mMakeTextAttributes(tTextAttributes& attributes) const
{
    tFont font;
    // A disabled control draws with the disabled font, so the attributes must be rebuilt whenever
    // the enabled state changes.
    if (mIsEnabled())
        mGetFont(font);
    else
        mGetDisabledFont(font);
    attributes = tTextAttributes(font);
    const tColor selected = mGetSelectedTextColorPropertyValue();
    // When the colour equals kUnsetSelectionColor, no selected colour is set and the attributes
    // keep their own.
    if (selected.mGet32BitColor(0) != kUnsetSelectionColor)
    {
        attributes.mSelectedColor(selected.mGet32BitColorARGB(false));
        attributes.mHasSelectedColor(true);
    }
    const tColor background = mGetSelectedBackgroundColorPropertyValue();
    if (background.mGet32BitColor(0) != kUnsetSelectionColor)
    {
        attributes.mSelectedBackgroundColor(background.mGet32BitColorARGB(false));
        attributes.mHasSelectedBackgroundColor(true);
    }
}

void tEditText::mApplyTextAttributes()
{
    tTextAttributes attributes;
    mMakeTextAttributes(attributes);
    // The cursor colour lives on the content, not in the attributes, so it is set separately.
    fContent.fCursorColor = mGetCursorColor().mGet32BitColorARGB(false);
    fContent.fFirstLine.mSetTextAttributes(attributes);
    fContent.mSetTextAttributes(attributes);
    fFontEnabled = mIsEnabled();
}

void tEditText::mOnPropertyChanged(const tUIProperty* property)
{
    // The base class handles the property first; a null property stops here after that.
    tUIControl::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    const tString& name = property->mGetName();
    tUIMetaData* table = mGetMetaData();
    // readBool overwrites the mirror field with whatever the table gives back; readLong keeps the
    // old value when the read fails, since it writes only on success.
    auto readBool = [&](bool& mirror) { table->mGetPropertyValue<bool>(this, name, mirror); };
    auto readLong = [&](long& mirror)
    {
        int32_t value = int32_t(mirror);
        if (table->mGetPropertyValue<int32_t>(this, name, value))
            mirror = value;
    };
    // Enabled changes the font choice in mMakeTextAttributes, so the attributes are rebuilt.
    if (Is(name, "Enabled"))
    {
        mApplyTextAttributes();
        mInvalidateRendering();
    }
    else if (Is(name, "ReadOnly"))
        readBool(fReadOnly);
    else if (Is(name, "TextHidden"))
        readBool(fTextHidden);
    else if (Is(name, "PageSize"))
        readLong(fPageSize);
    else if (Is(name, "DigitsOnly"))
        readBool(fDigitsOnly);
    else if (Is(name, "SelectAllOnFocus"))
        readBool(fSelectAllOnFocus);
    else if (Is(name, "InputSizeLimit"))
        readLong(fInputSizeLimit);
    else if (Is(name, "AllowEnterKey"))
        readBool(fAllowEnterKey);
    else if (Is(name, "ValidCharacters"))
        table->mGetPropertyValue<tString>(this, name, fValidCharacters);
    else if (Is(name, "InvalidCharacters"))
        table->mGetPropertyValue<tString>(this, name, fInvalidCharacters);
    else if (Is(name, "WordWrap"))
    {
        readBool(fWordWrap);
        // Turning WordWrap on clears OneLineOnly, and the branch below does the reverse; turning
        // either off leaves the other unchanged.
        if (fWordWrap)
            table->mSetPropertyValue<bool>(this, tString("OneLineOnly"), false);
    }
    else if (Is(name, "OneLineOnly"))
    {
        readBool(fOneLineOnly);
        if (fOneLineOnly)
            table->mSetPropertyValue<bool>(this, tString("WordWrap"), false);
    }
    else if (Is(name, "HiddenCharacter"))
    {
        tString value;
        table->mGetPropertyValue<tString>(this, name, value);
        // Only the first UTF-16 unit of the string is used, so a character above U+FFFF would give
        // only its high half.
        fHiddenCharacter = value.mIsEmpty() ? kBullet : value.mGetCharAt(0);
    }
    else if (Is(name, "HorizontalJustify"))
    {
        eTextHorizontalJustify justify = kTextJustifyLeft;
        table->mGetPropertyValue<eTextHorizontalJustify>(this, name, justify);
        fContent.mHorizontalJustify(justify);
    }
    else if (Is(name, "VerticalJustify"))
    {
        eTextVerticalJustify justify = kTextJustifyTop;
        table->mGetPropertyValue<eTextVerticalJustify>(this, name, justify);
        fContent.fVerticalJustification = justify;
    }
    else if (Is(name, "CursorColor"))
        fContent.fCursorColor = mGetCursorColor().mGet32BitColorARGB(false);
    else if (Is(name, "Font") || Is(name, "SelectedTextColor") ||
             Is(name, "SelectedBackgroundColor"))
    {
        // The font changes the size of the text, so besides rebuilding the attributes, layout is
        // invalidated here and in the parent, whose arrangement may depend on this control's size.
        mApplyTextAttributes();
        mInvalidateRendering();
        mInvalidateLayout(false);
        if (tUIControl* parent = mGetParent())
            parent->mInvalidateLayout(false);
    }
}

tColor tEditText::mGetCursorColor() const
{
    // Used when the property cannot be read; it matches the declared default.
    tColor color(0, 0, 0, 255);
    mGetMetaData()->mGetPropertyValue<tColor>(this, tString("CursorColor"), color);
    return color;
}

tColor tEditText::mGetSelectedTextColorPropertyValue() const
{
    tColor color(10, 11, 15, 17);
    mGetMetaData()->mGetPropertyValue<tColor>(this, tString("SelectedTextColor"), color);
    return color;
}

tColor tEditText::mGetSelectedBackgroundColorPropertyValue() const
{
    tColor color(10, 11, 15, 17);
    mGetMetaData()->mGetPropertyValue<tColor>(this, tString("SelectedBackgroundColor"), color);
    return color;
}

void tEditText::mSetValidCharacters(const tString& characters)
{
    mGetMetaData()->mSetPropertyValue<tString>(this, tString("ValidCharacters"), characters);
    // The mirror is set at once as well as through mOnPropertyChanged; mSetDigitsOnly and
    // mSetInputSizeLimit leave their fields to that callback alone.
    fValidCharacters = characters;
}

void tEditText::mSetInvalidCharacters(const tString& characters)
{
    mGetMetaData()->mSetPropertyValue<tString>(this, tString("InvalidCharacters"), characters);
    fInvalidCharacters = characters;
}

void tEditText::mSetDigitsOnly(bool on)
{
    mGetMetaData()->mSetPropertyValue<bool>(this, tString("DigitsOnly"), on);
}

void tEditText::mSetSelectAllOnFocus(bool on)
{
    mGetMetaData()->mSetPropertyValue<bool>(this, tString("SelectAllOnFocus"), on);
    fSelectAllOnFocus = on;
}

void tEditText::mSetInputSizeLimit(long limit)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, tString("InputSizeLimit"), int32_t(limit));
}

void tEditText::mSetHorizontalJustify(eTextHorizontalJustify justify)
{
    mGetMetaData()->mSetPropertyValue<eTextHorizontalJustify>(this, tString("HorizontalJustify"),
                                                              justify);
}

void tEditText::mSetVerticalJustify(eTextVerticalJustify justify)
{
    mGetMetaData()->mSetPropertyValue<eTextVerticalJustify>(this, tString("VerticalJustify"),
                                                            justify);
}

void tEditText::mSetCursorColor(const tColor& color)
{
    mGetMetaData()->mSetPropertyValue<tColor>(this, tString("CursorColor"), color);
}

void tEditText::mSetSelectedTextColorPropertyValue(const tColor& color)
{
    mGetMetaData()->mSetPropertyValue<tColor>(this, tString("SelectedTextColor"), color);
}

void tEditText::mSetSelectedBackgroundColorPropertyValue(const tColor& color)
{
    mGetMetaData()->mSetPropertyValue<tColor>(this, tString("SelectedBackgroundColor"), color);
}

// Content

void tEditText::mSetTextAsString(const tString& text)
{
    const tString copy(text); // may be this field's own buffer
    // Line feeds start new lines, so that the text reads back as it was set.
    fContent.mSet(tString());
    // pos tracks the insertion point and is moved past each insert. For "ab\ncd": "ab" goes in at
    // 0 (pos 2), a break follows (pos 3), then "cd" (pos 5). An empty string leaves the content
    // empty, and a trailing "\n" leaves an empty last line.
    long pos = 0;
    unsigned long from = 0;
    for (;;)
    {
        const long at = copy.mFindPosition(static_cast<unsigned short>('\n'), from);
        const unsigned long end =
            at < 0 ? static_cast<unsigned long>(copy.mStrLen()) : static_cast<unsigned long>(at);
        if (end > from)
            fContent.mInsertStr(copy.mSubStr(from, end - from), pos, &pos);
        if (at < 0)
            break;
        fContent.mInsertLineBreak(pos, &pos);
        from = end + 1;
    }
    // The caret is placed at the end of the text with nothing selected.
    const long last = fContent.mGetLastCursorPos();
    fContent.fSelection = tTextSelectionRange(last, last);
    // A new text voids the remembered column for up/down moves.
    fRememberedX = -1;
    mInvalidateRendering();
    mRaiseValueChangedEvent();
    mRaiseContentChangedEvent();
}

void tEditText::mSetText(const tString& text)
{
    mSetTextAsString(text);
}

void tEditText::mSetText(const tText& text)
{
    // The whole tText is taken, selection included.
    fContent = text;
    fRememberedX = -1;
    mInvalidateRendering();
    mRaiseValueChangedEvent();
    mRaiseContentChangedEvent();
}

void tEditText::mClearText()
{
    fRememberedX = -1;
    fContent.mSet(tString());
    mInvalidateRendering();
    mRaiseValueChangedEvent();
    mRaiseContentChangedEvent();
}

void tEditText::mInsertText(const tString& text)
{
    // Unlike typing and paste, this applies no character filter and no size limit.
    fContent.mInsertStrAtCursor(text);
    mAfterEdit();
}

const tString& tEditText::mGetTextAsString() const
{
    // The returned reference is to fTextBuffer, which each call rewrites, so a caller that needs
    // the text after a later edit must copy it.
    fContent.mGetAsString(fTextBuffer);
    return fTextBuffer;
}

bool tEditText::mIsEmpty() const
{
    // This builds the full string to answer.
    return mGetTextAsString().mIsEmpty();
}

void tEditText::mSelectAll()
{
    // Anchor at 0 and caret at the end; only the value-changed event is raised because the text
    // itself is unchanged.
    fContent.fSelection = tTextSelectionRange(0, fContent.mGetLastCursorPos());
    mInvalidateRendering();
    mRaiseValueChangedEvent();
}

void tEditText::mSetSelection(long anchor, long caret)
{
    const long last = fContent.mGetLastCursorPos();
    // Out-of-range values are clamped first (with last = 5, an anchor of 9 becomes 5), then pulled
    // back to the start of any surrogate pair they split.
    anchor = mSnap(std::clamp(anchor, 0L, last), -1);
    caret = mSnap(std::clamp(caret, 0L, last), -1);
    fContent.fSelection = tTextSelectionRange(anchor, caret);
    mInvalidateRendering();
    mRaiseValueChangedEvent();
}

// A position between the halves of a surrogate pair moves to the pair's
// start (direction < 0) or end.
long tEditText::mSnap(long pos, int direction) const
{
    const tString& text = mGetTextAsString();
    // Position 0 and the end cannot fall inside a pair. For a text of 'a' followed by one pair,
    // units 1 and 2 are the halves; position 2 moves to 1 when direction < 0 and to 3 otherwise.
    if (pos <= 0 || pos >= text.mStrLen())
        return pos;
    if (IsHighSurrogate(text.mGetCharAt(static_cast<unsigned long>(pos - 1))) &&
        IsLowSurrogate(text.mGetCharAt(static_cast<unsigned long>(pos))))
        return direction < 0 ? pos - 1 : pos + 1;
    return pos;
}

long tEditText::mFindNextWordPosition() const
{
    long result = mGetCaret();
    // SkipWord moves result past the word from the caret; the snap keeps the caret from landing
    // inside a pair.
    SkipWord(mGetTextAsString(), mGetCaret(), result);
    return mSnap(result, 1);
}

long tEditText::mFindPreviousWordPosition() const
{
    long result = mGetCaret();
    SkipWordReversed(mGetTextAsString(), mGetCaret(), result);
    return mSnap(result, -1);
}

bool tEditText::mIsValidChar(unsigned short c) const
{
    // Every filter must pass; empty ValidCharacters or InvalidCharacters impose nothing. Codes 13
    // and 10 are carriage return and line feed.
    if (fOneLineOnly && (c == 13 || c == 10))
        return false;
    if (fDigitsOnly && !(c >= '0' && c <= '9'))
        return false;
    if (!fValidCharacters.mIsEmpty() && !Contains(fValidCharacters, c))
        return false;
    if (!fInvalidCharacters.mIsEmpty() && Contains(fInvalidCharacters, c))
        return false;
    return true;
}

bool tEditText::mHasRoomForOneMore() const
{
    // A negative limit means no limit; with a limit of 3 and 3 characters already present, there
    // is no room.
    return fInputSizeLimit < 0 || fContent.mGetNumCharacters() < fInputSizeLimit;
}

// Events and redraws

void tEditText::mRaiseValueChangedEvent()
{
    // Asks mOnUpdate to restart the blink cycle, so the caret shows at once after any change or
    // move.
    fBlinkRestart = true;
    tUINotifyEventArgs args(this, eKeyModifiers(0));
    fValueChangedEvent.mInvoke(this, &args);
}

void tEditText::mRaiseContentChangedEvent()
{
    tUINotifyEventArgs args(this, eKeyModifiers(0));
    fContentChangedEvent.mInvoke(this, &args);
}

void tEditText::mAfterEdit()
{
    // Edits raise both events; mAfterMove below raises only value-changed because the text is the
    // same.
    mInvalidateRendering();
    mRaiseValueChangedEvent();
    mRaiseContentChangedEvent();
}

void tEditText::mAfterMove()
{
    mRaiseValueChangedEvent();
    mInvalidateRendering();
}

void tEditText::mInvalidateRendering()
{
    tUIControl::mInvalidateRendering();
    // Dropping the cached texture makes the next draw rebuild it from the current content.
    delete fTexture;
    fTexture = nullptr;
}

void tEditText::mDeviceChanged()
{
    mInvalidateRendering();
    tUIControl::mDeviceChanged();
}

void tEditText::mInvalidateLayout(bool fromParent)
{
    // PageSize is reread here, so a new value takes effect at the next layout pass.
    int32_t pageSize = int32_t(fPageSize);
    if (mGetMetaData()->mGetPropertyValue<int32_t>(this, tString("PageSize"), pageSize))
        fPageSize = pageSize;
    tUIControl::mInvalidateLayout(fromParent);
}

bool tEditText::mHasSomethingToDraw() const
{
    // A focused control still draws, to show its caret; an empty unfocused one draws only if it
    // has a visible colour or a background.
    if (!mIsEmpty() || mHasFocus())
        return true;
    return mGetColor().mGetAlpha() != 0 || mGetBackground() != nullptr;
}

// Clipboard

void tEditText::mCopy()
{
    // Hidden text is not copied out, and an empty selection leaves the clipboard as it is.
    if (fTextHidden || fContent.fSelection.mIsEmpty())
        return;
    tString selection;
    fContent.mGetSelectionAsString(selection);
    tClipboard::mSetAsciiContent(selection);
}

void tEditText::mCut()
{
    if (fTextHidden || fContent.fSelection.mIsEmpty())
        return;
    tString selection;
    fContent.mGetSelectionAsString(selection);
    tClipboard::mSetAsciiContent(selection);
    // After the selection is removed the edit is reported in the same way as mAfterEdit does.
    fContent.mDeleteSelectedBlock();
    mRaiseValueChangedEvent();
    mRaiseContentChangedEvent();
    mInvalidateRendering();
}

void tEditText::mPaste()
{
    bool deleted = false;
    // The selection is removed before the clipboard is read, so even an empty clipboard deletes it
    // and reports the edit.
    if (!fContent.fSelection.mIsEmpty())
    {
        fContent.mDeleteSelectedBlock();
        deleted = true;
    }
    // The clipboard leaves the text as it is when it holds none.
    tString clip;
    tClipboard::mGetAsciiContent(clip);
    if (clip.mIsEmpty())
    {
        if (deleted)
            mAfterEdit();
        return;
    }
    // room counts how many characters may still go in, with -1 meaning unlimited: a limit of 10
    // with 7 characters present gives 3. The count is taken after the selection has been removed.
    long room =
        fInputSizeLimit < 0 ? -1 : std::max(0L, fInputSizeLimit - fContent.mGetNumCharacters());
    const long length = clip.mStrLen();
    const unsigned short* units = clip.mWideStr();
    // The kept characters of each line, the lines that end in a line break in
    // between run together into one piece; a piece is inserted whole, so a
    // paste costs what it inserts.
    std::vector<std::vector<unsigned short>> pieces(1);
    long at = 0;
    // Lines are read until the clipboard is used up or the room runs out.
    while (at < length && room != 0)
    {
        // One line and its break: CR LF, LF or a lone CR.
        long end = at;
        while (end < length && units[end] != 10 && units[end] != 13)
            ++end;
        long breakLength = 0;
        if (end < length)
            breakLength = units[end] == 13 && end + 1 < length && units[end + 1] == 10 ? 2 : 1;
        bool overflowed = false;
        for (long i = at; i < end; ++i)
        {
            const unsigned short c = units[i];
            // Characters above U+FFFF are not taken: both halves go.
            if (IsHighSurrogate(c) || IsLowSurrogate(c) || c == kNoCharacter)
                continue;
            if (!mIsValidChar(c))
                continue;
            // A character that passes the filters but has no room ends this line and, since room
            // is then 0, the whole loop.
            if (room == 0)
            {
                overflowed = true;
                break;
            }
            pieces.back().push_back(c);
            if (room > 0)
                --room;
        }
        at = end + breakLength;
        // With "ab\r\ncd" and multi-line text the pieces are "ab" and "cd". In one-line mode no
        // new piece starts, so the lines run together as "abcd".
        if (breakLength > 0 && !overflowed && !fOneLineOnly)
            pieces.emplace_back();
    }
    // Text is inserted at the caret; the selection is empty by now.
    long pos = fContent.fSelection.fEnd;
    mInsertPastedPieces(pieces, pos);
    fContent.fSelection = tTextSelectionRange(pos, pos);
    mAfterEdit();
}

void tEditText::mInsertPastedPieces(const std::vector<std::vector<unsigned short>>& pieces,
                                    long& pos)
{
    auto text = [](const std::vector<unsigned short>& units)
    {
        tString piece;
        piece.mSetString(units.data(), long(units.size()), kStringEncodingWide);
        return piece;
    };
    // The first piece extends the line at the caret; a single piece means the clipboard held no
    // line break.
    if (!pieces.front().empty())
        fContent.mInsertStr(text(pieces.front()), pos, &pos);
    if (pieces.size() == 1)
        return;
    // The first break splits the line at the caret; the lines between the first
    // and the last piece then go in before the split-off rest at once, each as
    // a break after its text would have left it: in the look and the line
    // settings of that rest.
    fContent.mInsertLineBreak(pos, &pos);
    // pos now sits at the start of the split-off rest, whose line index becomes the point where
    // the middle lines go in.
    long line = 0, run = 0, character = 0;
    fContent.mGetLineStrCharFromCursorPosition(pos, line, run, character, false);
    const tTextLine& rest = fContent.fLines[std::size_t(line)];
    std::vector<tTextLine> lines;
    lines.reserve(pieces.size() - 2);
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i)
    {
        // Each middle line takes the attributes of the run found at the start of the rest.
        tTextLine added(text(pieces[i]), rest.mGetTextAttributes(run));
        added.fJustification = rest.fJustification;
        added.fFlags = rest.fFlags;
        lines.push_back(std::move(added));
        // Each added line ends in a break, hence the +1. For pieces "ab","cd","ef": "ab" goes at
        // the caret, the break splits the line, "cd" becomes a whole new line before the rest, and
        // "ef" is inserted at the start of the rest.
        pos += long(pieces[i].size()) + 1;
    }
    // Inserting at index line pushes the rest below the new lines.
    fContent.mInsertTextLines(lines, line);
    if (!pieces.back().empty())
        fContent.mInsertStr(text(pieces.back()), pos, &pos);
}

// Keys

unsigned short tEditText::mConvertKeyValueToWideChar(unsigned long code, uint32_t modifiers)
{
    const bool shifted = (modifiers & 0x30) != 0;
    // Punctuation keys give their shifted or unshifted character; other codes fall through to the
    // range test below.
    switch (code)
    {
    case kEngineKeyTab:
        return 9;
    case kEngineKeySpace:
        return ' ';
    case kEngineKeyTildy:
        return shifted ? '~' : '`';
    case kEngineKeyMinus:
        return shifted ? '_' : '-';
    case kEngineKeyPlus:
        return shifted ? '+' : '=';
    case kEngineKeyLeftBracket:
        return shifted ? '{' : '[';
    case kEngineKeyRightBracket:
        return shifted ? '}' : ']';
    case kEngineKeySemiColon:
        return shifted ? ':' : ';';
    case kEngineKeySingleQuote:
        return shifted ? '"' : '\'';
    case kEngineKeyComma:
        return shifted ? '<' : ',';
    case kEngineKeyPeriod:
        return shifted ? '>' : '.';
    case kEngineKeySlash:
        return shifted ? '?' : '/';
    case kEngineKeyBackSlash:
        return shifted ? '|' : '\\';
    default:
        break;
    }
    // Codes from 1000 to 1066 give kNoCharacter, which mTypeCharacter refuses; any other code
    // keeps its low 16 bits.
    if (code >= 1000 && code <= 1066)
        return kNoCharacter;
    return static_cast<unsigned short>(code & 0xFFFF);
}

bool tEditText::mMoveTo(long pos, bool extend)
{
    const tTextSelectionRange before = fContent.fSelection;
    // The caret always moves; the anchor follows only when not extending, so a shifted move grows
    // or shrinks the selection.
    fContent.fSelection.fEnd = pos;
    if (!extend)
        fContent.fSelection.fStart = pos;
    // No event or redraw happens when nothing changed; the caller learns that from the false
    // result.
    if (fContent.fSelection == before)
        return false;
    mAfterMove();
    return true;
}

bool tEditText::mDeleteBackward()
{
    // A selection is deleted whole; otherwise one position goes, or two for a surrogate pair.
    if (!fContent.fSelection.mIsEmpty())
        return fContent.mDeleteSelectedBlock();
    const long caret = fContent.fSelection.fEnd;
    if (caret <= 0)
        return false;
    // With a pair at units 1 and 2 and the caret at 3, caret - 1 = 2 snaps to 1, and units 1 to 3
    // are removed together.
    const long from = mSnap(caret - 1, -1);
    fContent.mDeleteBlock(from, caret);
    fContent.fSelection = tTextSelectionRange(from, from);
    return true;
}

bool tEditText::mDeleteForward()
{
    if (!fContent.fSelection.mIsEmpty())
        return fContent.mDeleteSelectedBlock();
    const long caret = fContent.fSelection.fEnd;
    if (caret >= fContent.mGetLastCursorPos())
        return false;
    // The forward twin of mDeleteBackward: a pair ahead of the caret is removed as one.
    const long to = mSnap(caret + 1, 1);
    fContent.mDeleteBlock(caret, to);
    fContent.fSelection = tTextSelectionRange(caret, caret);
    return true;
}

long tEditText::mLastPositionOfDrawnLine(long line) const
{
    // Start of the drawn line plus its length gives its end position in drawn coordinates.
    return fDrawn.mGetCursorPosition(line, 0, 0) + fDrawn.fLines[size_t(line)].mGetLastCursorPos();
}

bool tEditText::mMoveLines(long delta, bool byPixels, bool extend)
{
    // Drawn text reflects wrapping, so moves follow the lines as shown rather than the lines of
    // fContent.
    mCalculateDrawnText();
    if (fDrawn.fLines.empty())
        return false;
    long line = 0, run = 0, character = 0;
    fDrawn.mGetLineStrCharFromCursorPosition(fDrawn.fSelection.fEnd, line, run, character, true);
    const long lineCount = long(fDrawn.fLines.size());
    const long target = std::clamp(line + delta, 0L, lineCount - 1);
    // At the first or last line a move past the edge does nothing and reports false.
    if (target == line)
        return false;
    const tTextLine& current = fDrawn.fLines[size_t(line)];
    const long column = current.mGetCursorPosition(run, character);
    const tTextLine& goal = fDrawn.fLines[size_t(target)];
    long targetColumn = column;
    tFontManagerBase* fonts = mGetFontManager();
    if (byPixels && fonts != nullptr)
    {
        // fRememberedX is set only on the first of a run of vertical moves and kept until another
        // key clears it, so passing over a short line does not lose the column. If the caret edge
        // is at x 40 and the next character's at 48, it becomes 44, the middle of the character
        // after the caret.
        if (fRememberedX < 0)
        {
            long upTo = 0, next = 0, height = 0, ascent = 0;
            fonts->mGetUncurvedLineSize(upTo, height, ascent, fDrawn, line, column);
            if (column < current.mGetLastCursorPos())
                fonts->mGetUncurvedLineSize(next, height, ascent, fDrawn, line, column + 1);
            else
                next = upTo;
            fRememberedX = (upTo + next) / 2;
        }
        // Page moves pass byPixels false and keep the character index instead.
        targetColumn = fonts->mNumCharsThatWillFit(fRememberedX, goal);
    }
    targetColumn = std::clamp(targetColumn, 0L, goal.mGetLastCursorPos());
    const long drawn = fDrawn.mGetCursorPosition(target, 0, 0) + targetColumn;
    // The drawn position is mapped back to the content and kept off the middle of a pair.
    const long pos = mSnap(mConvertDrawnToTextCursorPosition(drawn), -1);
    mMoveTo(pos, extend);
    return true;
}

bool tEditText::mConvertKeyValueToControlAction(unsigned long code, uint32_t modifiers)
{
    // A read-only control takes no action keys; mOnKeyDown also stops before reaching here in that
    // case.
    if (fReadOnly)
        return false;
    // The keypad bit only says where the key is.
    modifiers &= ~uint32_t(kModifierKeypad);
    const bool shift = HasShift(modifiers);
    const bool alt = HasAlt(modifiers);
    const bool command = HasCommand(modifiers);
    // bare means no modifier at all except Caps Lock.
    const bool bare = (modifiers & ~uint32_t(kModifierCapsLock)) == 0;
    const long caret = fContent.fSelection.fEnd;
    const long last = fContent.mGetLastCursorPos();
    const bool hasSelection = !fContent.fSelection.mIsEmpty();
    // Only up and down keep the remembered column for the next vertical move.
    if (code != kEngineKeyArrowUp && code != kEngineKeyArrowDown)
        fRememberedX = -1;

    switch (code)
    {
    case 'A':
    case 'a':
    case 'C':
    case 'c':
    case 'V':
    case 'v':
    case 'X':
    case 'x':
    {
        // Shortcuts need Ctrl or Command without Shift or Alt, and work for either letter case.
        if (!command || shift || alt)
            return false;
        // Setting bit 0x20 turns an ASCII capital into its lowercase form, so 'A' and 'a' both
        // give 'a'.
        const unsigned long letter = code | 0x20;
        if (letter == 'a')
        {
            const tTextSelectionRange before = fContent.fSelection;
            fContent.fSelection = tTextSelectionRange(0, last);
            // Select-all reports only when it changed the selection.
            if (fContent.fSelection != before)
                mAfterMove();
        }
        else if (letter == 'c')
            mCopy();
        else if (letter == 'v')
            mPaste();
        else
            mCut();
        return true;
    }
    case kEngineKeyBackSpace:
        // Backspace with any modifier is left unhandled; a plain backspace is consumed even when
        // nothing was deleted.
        if (!bare)
            return false;
        if (mDeleteBackward())
            mAfterEdit();
        return true;
    case kEngineKeyReturn:
        // When refused, mOnKeyDown goes on to type the key as a character, and mIsValidChar
        // rejects CR and LF in one-line mode.
        if (!bare || fOneLineOnly || !fAllowEnterKey)
            return false;
        {
            if (hasSelection)
                fContent.mDeleteSelectedBlock();
            long pos = fContent.fSelection.fEnd;
            fContent.mInsertLineBreak(pos, &pos);
            fContent.fSelection = tTextSelectionRange(pos, pos);
            mAfterEdit();
        }
        return true;
    case kEngineKeyPageUp:
    case kEngineKeyPageDown:
    {
        if (alt || command)
            return false;
        // A page is at least one line, moved by line index rather than pixels.
        const long page = std::max(fPageSize, 1L);
        mMoveLines(code == kEngineKeyPageUp ? -page : page, false, shift);
        return true;
    }
    case kEngineKeyEnd:
    case kEngineKeyHome:
    {
        if (alt)
            return false;
        const bool end = code == kEngineKeyEnd;
        // With Ctrl or Command, Home and End go to the ends of the whole text; otherwise to the
        // ends of the drawn line holding the caret.
        if (command)
        {
            mMoveTo(end ? last : 0, shift);
            return true;
        }
        mCalculateDrawnText();
        if (fDrawn.fLines.empty())
            return true;
        long line = 0, run = 0, character = 0;
        fDrawn.mGetLineStrCharFromCursorPosition(fDrawn.fSelection.fEnd, line, run, character,
                                                 true);
        const long drawn =
            end ? mLastPositionOfDrawnLine(line) : fDrawn.mGetCursorPosition(line, 0, 0);
        mMoveTo(mConvertDrawnToTextCursorPosition(drawn), shift);
        return true;
    }
    case kEngineKeyArrowLeft:
    case kEngineKeyArrowRight:
    {
        if (alt)
            return false;
        const bool left = code == kEngineKeyArrowLeft;
        long pos = 0;
        // Ctrl or Command moves by words; otherwise by one position, two across a surrogate pair.
        if (command)
            pos = left ? mFindPreviousWordPosition() : mFindNextWordPosition();
        else if (left)
            pos = mSnap(std::max(caret - 1, 0L), -1);
        else
            pos = mSnap(std::min(caret + 1, last), 1);
        mMoveTo(pos, shift);
        return true;
    }
    case kEngineKeyArrowUp:
    case kEngineKeyArrowDown:
        if (alt || command)
            return false;
        mMoveLines(code == kEngineKeyArrowUp ? -1 : 1, true, shift);
        return true;
    case kEngineKeyInsert:
        if (alt)
            return false;
        // Ctrl+Insert copies and Shift+Insert pastes; plain Insert is not handled.
        if (command)
        {
            mCopy();
            return true;
        }
        if (shift)
        {
            mPaste();
            return true;
        }
        return false;
    case kEngineKeyDelete:
        if (alt || command)
            return false;
        // Shift+Delete cuts; plain Delete removes forward and reports an edit only when something
        // went.
        if (shift)
            mCut();
        else if (mDeleteForward())
            mAfterEdit();
        return true;
    default:
        return false;
    }
}

bool tEditText::mTypeCharacter(uint32_t c)
{
    // A character above U+FFFF would need two positions; it is not taken.
    if (c == 0 || c >= kNoCharacter || IsHighSurrogate(uint16_t(c)) || IsLowSurrogate(uint16_t(c)))
        return false;
    const auto character = static_cast<unsigned short>(c);
    if (!mIsValidChar(character) || !mHasRoomForOneMore())
        return false;
    fContent.mInsertStrAtCursor(tString(character));
    mAfterEdit();
    return true;
}

void tEditText::mOnKeyDown(tUIKeyEventArgs* args)
{
    tUIControl::mOnKeyDown(args);
    // The base handler runs first; only keys aimed at this control and not yet handled go further.
    if (args == nullptr || args->mIsHandled() || args->mGetSource() != this)
        return;
    const tKeyEvent* key = args->mGetEventData();
    if (key == nullptr || fReadOnly)
        return;
    // Only the engine's own keys can be actions: an operating-system
    // character is always text, whatever its value.
    const bool engineKey = key->fTranslation != kKeyTranslationOS;
    if (engineKey && mConvertKeyValueToControlAction(key->fValue, key->fModifiers))
    {
        args->mSetHandled(true);
        return;
    }
    // Typing voids the remembered column for vertical moves.
    fRememberedX = -1;
    const int converted = KeyCharacter(*key);
    uint32_t character = 0;
    // A conversion of 0 or less leaves character 0, which mTypeCharacter refuses. Engine keys are
    // mapped through mConvertKeyValueToWideChar with their modifiers; operating-system characters
    // are used as they are.
    if (converted > 0)
        character = engineKey ? mConvertKeyValueToWideChar(static_cast<unsigned long>(converted),
                                                           key->fModifiers)
                              : static_cast<uint32_t>(converted);
    if (mTypeCharacter(character))
        args->mSetHandled(true);
}

// Mouse and focus

void tEditText::mOnMouseLeftButtonDown(tUIMouseEventArgs* args)
{
    fIgnoreDrag = false;
    const bool hadFocus = mHasFocus();
    // With SelectAllOnFocus, a click on an unfocused control leaves the select-all in place and
    // ignores the drag that follows; hadFocus is read before the base handler runs.
    const bool placesCaret = !(fSelectAllOnFocus && !hadFocus);
    if (!placesCaret)
        fIgnoreDrag = true;
    tUIControl::mOnMouseLeftButtonDown(args);
    fRememberedX = -1;
    if (placesCaret)
        tUIManager::mSetControlWithMouseCapture(this);
    if (args == nullptr || args->mIsHandled() || args->mGetSource() != this)
        return;
    const tMouseEvent* mouse = args->mGetEventData();
    if (mouse == nullptr)
        return;
    if (placesCaret)
    {
        tUIPoint client;
        mScreenToClientPoint(tUIPoint(mouse->fX, mouse->fY), client);
        const long pos = mSnap(mFindMousePositionInText(client.fX, client.fY), -1);
        // A shifted click keeps the anchor and moves only the caret, extending the selection.
        if (!HasShift(mouse->fModifiers))
            fContent.fSelection.fStart = pos;
        fContent.fSelection.fEnd = pos;
        mInvalidateRendering();
        mRaiseValueChangedEvent();
    }
    args->mSetHandled(true);
}

void tEditText::mOnMouseMove(tUIMouseEventArgs* args)
{
    tUIControl::mOnMouseMove(args);
    if (!mHasFocus() || args == nullptr)
        return;
    const tMouseEvent* mouse = args->mGetEventData();
    // A drag with the first button held moves the caret alone, so the selection runs from the
    // press point to the pointer.
    if (!fIgnoreDrag && args->mGetSource() == this && !args->mIsHandled() && mouse != nullptr &&
        (mouse->fButtons & 1) != 0)
    {
        tUIPoint client;
        mScreenToClientPoint(tUIPoint(mouse->fX, mouse->fY), client);
        const long pos = mSnap(mFindMousePositionInText(client.fX, client.fY), -1);
        if (pos != fContent.fSelection.fEnd)
        {
            fContent.fSelection.fEnd = pos;
            mInvalidateRendering();
            mRaiseValueChangedEvent();
        }
    }
    // A focused control marks every move as handled, dragging or not.
    args->mSetHandled(true);
}

void tEditText::mOnMouseLeftButtonUp(tUIMouseEventArgs* args)
{
    fRememberedX = -1;
    tUIControl::mOnMouseLeftButtonUp(args);
    // The capture is released only if this control holds it.
    if (tUIManager::mGetControlWithMouseCapture() == this)
        tUIManager::mSetControlWithMouseCapture(nullptr);
    if (args != nullptr && mHasFocus())
        args->mSetHandled(true);
}

void tEditText::mRaiseFocusSetEvent()
{
    // The selection is made before the base raises the focus event, so its handlers see the whole
    // text selected.
    if (fSelectAllOnFocus)
        mSelectAll();
    tUIControl::mRaiseFocusSetEvent();
}

// Caret blink

void tEditText::mOnUpdate(double now)
{
    tUIControl::mOnUpdate(now);
    // An ancestor's "Enabled" reaches no handler here: follow it each frame.
    if (mIsEnabled() != fFontEnabled)
    {
        mApplyTextAttributes();
        mInvalidateRendering();
    }
    const bool shown = mHasFocus() && !fReadOnly;
    bool invisible = false;
    if (shown)
    {
        // The cycle lasts one second: the caret shows for the first half and hides for the second.
        // From a start of 10.0 it is visible at 10.3, hidden at 10.7, and a new cycle starts at
        // 11.0.
        if (fBlinkRestart || now >= fBlinkStart + 1.0)
        {
            fBlinkRestart = false;
            fBlinkStart = now;
        }
        invisible = now > fBlinkStart + 0.5;
    }
    // Rendering is invalidated only when the caret's shown or hidden state actually changes.
    if (shown != fContent.mIsCursorShown() || invisible != fContent.mIsCursorInvisible())
    {
        fContent.mShowCursor(shown);
        fContent.mCursorIsInvisible(invisible);
        mInvalidateRendering();
    }
}

// The "Text" handler

void tEditTextPropertyHandler::mGetValue(const tUIObject* object, const tString&, tString& out)
{
    // An object that is not an edit control leaves out unchanged.
    if (const auto* edit = dynamic_cast<const tEditText*>(object))
        out = edit->mGetTextAsString();
}

bool tEditTextPropertyHandler::mReadFromString(tUIObject* object, const tString& name,
                                               const tString& text)
{
    // Reading from a string always reports success.
    mSetValue(object, name, text);
    return true;
}

void tEditTextPropertyHandler::mSetValue(tUIObject* object, const tString&, tString value)
{
    if (auto* edit = dynamic_cast<tEditText*>(object))
    {
        // Clearing first and then setting raises the value-changed and content-changed events
        // twice, once with the text empty.
        edit->mClearText();
        edit->mSetTextAsString(value);
    }
}

bool tEditTextPropertyHandler::mWriteToString(const tUIObject* object, const tString& name,
                                              tString& out)
{
    mGetValue(object, name, out);
    return true;
}
