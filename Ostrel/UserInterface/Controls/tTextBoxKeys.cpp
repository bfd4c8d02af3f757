// The text box's keys: commands, typing and the clipboard.

#include "UserInterface/Controls/qTextEntryKeys.h"
#include "UserInterface/Controls/tTextBox.h"

#include "Application/tEventManager.h"
#include "Application/tKeyEvent.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"

#include <algorithm>
#include <cctype>

namespace
{

// The value mConvertKeyValueToWideChar returns for no character; mTypeCharacter drops it because
// it is above 0xFFFE.
constexpr unsigned short kNoCharacter = 0xFFFF;

bool HasShift(uint32_t modifiers)
{
    return (modifiers & kModifierShift) != 0;
}

// Copy, cut and paste: Control or Command, and neither Alt nor Shift.
bool IsClipboardChord(uint32_t modifiers)
{
    return qIsControlOrCommand(modifiers) && (modifiers & (kModifierAlt | kModifierShift)) == 0;
}

// Arrows, Home and End: Shift may extend, nothing else may be held.
bool IsCaretMove(uint32_t modifiers)
{
    return (modifiers & (kModifierAlt | kModifierControl | kModifierCommand)) == 0;
}

// Built once, on the first call, and shared by every text box; mOnKeyDown uses the result as a
// character only when it is above zero.
int KeyCharacter(const tKeyEvent& key)
{
    static const tEventManager converter;
    return converter.mConvertKeyEventToCharacter(&key);
}

} // namespace

// Resets the blink first, so any key that reaches here restarts it. The numeric filter passes only
// digits, and the key <= 255 test keeps std::isdigit within the range it is defined for; any other
// filter yields no character. With no filter, values below 1000 are taken as characters as they
// stand, while larger ones are engine key codes, of which only the listed punctuation keys give a
// character, chosen by Shift.
unsigned short tTextBox::mConvertKeyValueToWideChar(unsigned long key, uint32_t modifiers)
{
    mResetBlink();
    if (fFilterType == kTextBoxFilterNumeric)
        return key <= 255 && std::isdigit(static_cast<int>(key)) ? static_cast<unsigned short>(key)
                                                                 : kNoCharacter;
    if (fFilterType != kTextBoxFilterNone)
        return kNoCharacter;
    if (key < 1000)
        return static_cast<unsigned short>(key);
    const bool shifted = HasShift(modifiers);
    switch (key)
    {
    case kEngineKeyTab:
        return 9;
    case kEngineKeySpace:
        return 32;
    case kEngineKeyTildy:
        return shifted ? 126 : 96;
    case kEngineKeyMinus:
        return shifted ? 95 : 45;
    case kEngineKeyPlus:
        return shifted ? 43 : 61;
    case kEngineKeyLeftBracket:
        return shifted ? 123 : 91;
    case kEngineKeyRightBracket:
        return shifted ? 125 : 93;
    case kEngineKeySemiColon:
        return shifted ? 58 : 59;
    case kEngineKeySingleQuote:
        return shifted ? 34 : 39;
    case kEngineKeyComma:
        return shifted ? 60 : 44;
    case kEngineKeyPeriod:
        return shifted ? 62 : 46;
    case kEngineKeySlash:
        return shifted ? 63 : 47;
    case kEngineKeyBackSlash:
        return shifted ? 124 : 92;
    default:
        return kNoCharacter;
    }
}

// Copies the span from the lower to the higher of caret and anchor; in this file it is only called
// with a non-empty selection.
void tTextBox::mCopySelection()
{
    const unsigned long lo = std::min(fCaretIndex, fAnchorIndex);
    const unsigned long hi = std::max(fCaretIndex, fAnchorIndex);
    tString selection;
    mGetSubText(lo, hi - lo, selection);
    tClipboard::mSetAsciiContent(selection);
}

// The selection is deleted before room is measured, so the removed characters count as free space:
// a limit of 10 and a 9-character text with 3 selected gives room 4.
void tTextBox::mPaste()
{
    const unsigned long lo = std::min(fCaretIndex, fAnchorIndex);
    const unsigned long hi = std::max(fCaretIndex, fAnchorIndex);
    bool changed = false;
    if (lo != hi)
    {
        mReplaceRange(lo, hi, tString());
        fCaretIndex = lo;
        changed = true;
    }
    // Only what fits under the limit is taken from the clipboard.
    const long room = fInputSizeLimit >= 0 ? std::max(0L, fInputSizeLimit - fText.mStrLen()) : -1;
    // A room of zero skips reading the clipboard; -1 means there is no limit and is passed on as
    // such.
    const tString clip = room != 0 ? qJoinPastedLines(qReadClipboardText(), room) : tString();
    if (!clip.mIsEmpty())
    {
        mReplaceRange(fCaretIndex, fCaretIndex, clip);
        fCaretIndex += static_cast<unsigned long>(clip.mStrLen());
        changed = true;
    }
    mSetFirstElementLengthToText();
    // An empty paste with no selection changes nothing and does not finish an edit.
    if (changed)
        mFinishEdit();
}

// Returns false for keys it does not take, or takes only with other modifiers, and mOnKeyDown then
// tries the key as a typed character; every consumed key ends in one repaint at the bottom.
bool tTextBox::mConvertKeyValueToControlAction(unsigned long key, uint32_t modifiers)
{
    const uint32_t held = qCommandModifiers(modifiers);
    const unsigned long length = static_cast<unsigned long>(fText.mStrLen());
    const unsigned long lo = std::min(fCaretIndex, fAnchorIndex);
    const unsigned long hi = std::max(fCaretIndex, fAnchorIndex);
    const bool shift = HasShift(held);
    switch (key)
    {
    // The first four values share the copy path; 88 and 120 also cut, removing the selection and
    // putting the caret at its low end.
    case 67:
    case 99:
    case 88:
    case 120:
    {
        if (!IsClipboardChord(held))
            return false;
        // A hidden text never leaves the box.
        if (lo != hi && !fTextHidden)
        {
            mCopySelection();
            if (key == 88 || key == 120)
            {
                mReplaceRange(lo, hi, tString());
                fCaretIndex = lo;
                mSetFirstElementLengthToText();
                mFinishEdit();
            }
        }
        break;
    }
    case 86:
    case 118:
        if (!IsClipboardChord(held))
            return false;
        mPaste();
        break;
    case kEngineKeyBackSpace:
        if (held != 0)
            return false;
        // A selection is deleted whole; otherwise the character before the caret goes, so caret 3
        // leaves caret 2. The blink resets even when nothing could be removed.
        if (fBackspaceEnabled && (lo != hi || fCaretIndex > 0))
        {
            if (lo == hi)
            {
                if (fCaretIndex <= length)
                    mReplaceRange(fCaretIndex - 1, fCaretIndex, tString());
                --fCaretIndex;
            }
            else
            {
                mReplaceRange(lo, hi, tString());
                fCaretIndex = lo;
            }
            mSetFirstElementLengthToText();
            mFinishEdit();
        }
        mResetBlink();
        break;
    case kEngineKeyDelete:
        if (held != 0)
            return false;
        // Without a selection the character at the caret goes and the caret index stays: caret 2
        // in "abcd" leaves "abd" with the caret still at 2.
        if (lo != hi || fCaretIndex < length)
        {
            if (lo == hi)
                mReplaceRange(fCaretIndex, fCaretIndex + 1, tString());
            else
            {
                mReplaceRange(lo, hi, tString());
                fCaretIndex = lo;
            }
            mSetFirstElementLengthToText();
            mReCalcCaretPos();
            mSetCaretLineLengthToText();
            mRaiseValueChangedEvent();
            mSetHighlightInfoToCaretInfo();
        }
        mResetBlink();
        break;
    case kEngineKeyArrowLeft:
    case kEngineKeyArrowRight:
    {
        if (!IsCaretMove(held))
            return false;
        const bool left = key == kEngineKeyArrowLeft;
        // At either end of the text the key only restarts the blink.
        if (left ? fCaretIndex == 0 : fCaretIndex >= length)
        {
            mResetBlink();
            break;
        }
        // Without Shift a selection collapses to the key's side: caret 5 and anchor 2 with Left
        // puts the caret at 2, not 4. With Shift the caret steps by one and the highlight is not
        // reset, so the selection grows or shrinks.
        const bool towardsAnchor = left ? fAnchorIndex < fCaretIndex : fAnchorIndex > fCaretIndex;
        if (towardsAnchor && !shift)
            fCaretIndex = fAnchorIndex;
        else
            fCaretIndex = left ? fCaretIndex - 1 : fCaretIndex + 1;
        mReCalcCaretPos();
        mSetCaretLineLengthToText();
        if (!shift)
            mSetHighlightInfoToCaretInfo();
        mResetBlink();
        break;
    }
    case kEngineKeyHome:
    case kEngineKeyEnd:
    {
        if (!IsCaretMove(held))
            return false;
        // A missing caret line counts as starting at 0 with no length, so both keys then put the
        // caret at 0.
        const tTextBoxStringElement* line = mGetStringElementAt(fCaretLine);
        const unsigned long start = line != nullptr ? line->fStart : 0;
        // The caret line's length is the whole text between commands.
        fCaretIndex = key == kEngineKeyHome ? start : start + (line != nullptr ? line->fLength : 0);
        mReCalcCaretPos();
        mSetCaretLineLengthToText();
        if (!shift)
            mSetHighlightInfoToCaretInfo();
        mResetBlink();
        break;
    }
    default:
        return false;
    }
    mInvalidateRendering();
    return true;
}

// Rejects 0, 0xFFFF and the surrogate range, then any character listed in fInvalidCharacters.
void tTextBox::mTypeCharacter(unsigned short character)
{
    if (character < 1 || character > 0xFFFE || (character >= 0xD800 && character <= 0xDFFF))
        return;
    if (!fInvalidCharacters.mIsEmpty() && fInvalidCharacters.mFindPosition(character) >= 0)
        return;
    const unsigned long lo = std::min(fCaretIndex, fAnchorIndex);
    const unsigned long hi = std::max(fCaretIndex, fAnchorIndex);
    const long length = fText.mStrLen();
    // The allowance is added to the limit. At that limit, typing is refused unless a selection
    // exists and the length is exactly the limit, since replacing it cannot grow the text: limit 5
    // and a 5-character text with 2 selected gives 4 characters.
    const long limit = fInputSizeLimit + fSizeLimitAllowance;
    if (fInputSizeLimit >= 0 && length >= limit && !(lo != hi && length == limit))
        return;
    // The selection, empty or not, is replaced by the one character, and the caret lands just
    // after it.
    mReplaceRange(lo, hi, tString(character));
    fCaretIndex = lo + 1;
    mSetFirstElementLengthToText();
    mReCalcCaretPos();
    mSetCaretLineLengthToText();
    mInvalidateRendering();
    mRaiseValueChangedEvent();
    mSetHighlightInfoToCaretInfo();
}

void tTextBox::mOnKeyDown(tUIKeyEventArgs* args)
{
    tUIControl::mOnKeyDown(args);
    // The base runs first; keys it handled, or that come from another control, are left alone.
    if (args == nullptr || args->mIsHandled() || args->mGetSource() != this)
        return;
    const tKeyEvent* key = args->mGetEventData();
    if (key == nullptr)
        return;
    // The custom function edits text, caret, anchor and allowance in place; the indices are
    // clamped afterwards because it may shorten the text below them. The highlight collapses only
    // when caret and anchor meet, so a selection the function made survives.
    if (fFilterType == kTextBoxFilterCustom)
    {
        bool changed = false;
        if (fCustomFilter != nullptr)
            changed = fCustomFilter(fText, fCaretIndex, fAnchorIndex, fInputSizeLimit,
                                    fSizeLimitAllowance, *key, fBackspaceEnabled);
        mResetBlink();
        if (changed)
        {
            const auto length = static_cast<unsigned long>(fText.mStrLen());
            fCaretIndex = std::min(fCaretIndex, length);
            fAnchorIndex = std::min(fAnchorIndex, length);
            mSetFirstElementLengthToText();
            mReCalcCaretPos();
            mSetCaretLineLengthToText();
            mInvalidateRendering();
            mRaiseValueChangedEvent();
            if (fCaretIndex == fAnchorIndex)
                mSetHighlightInfoToCaretInfo();
        }
    }
    else if (key->fTranslation == kKeyTranslationOS)
    {
        // A platform character is text as it stands; only the digits pass
        // the numeric filter.
        const uint32_t value = key->fValue;
        mResetBlink();
        const bool numericOk =
            fFilterType != kTextBoxFilterNumeric || (value >= '0' && value <= '9');
        // Chords with Alt, Control or Command never type.
        if ((key->fModifiers & (kModifierAlt | kModifierControl | kModifierCommand)) == 0 &&
            numericOk && value >= 1 && value <= 0xFFFE)
            mTypeCharacter(static_cast<unsigned short>(value));
    }
    else if (!mConvertKeyValueToControlAction(key->fValue, key->fModifiers))
    {
        // A key that was not a command becomes a character; a result of zero or less becomes
        // kNoCharacter, which mTypeCharacter drops.
        const int character = KeyCharacter(*key);
        const unsigned short wide =
            character > 0
                ? mConvertKeyValueToWideChar(static_cast<unsigned long>(character), key->fModifiers)
                : kNoCharacter;
        mTypeCharacter(wide);
    }
    // Marked handled on every path past the null checks, even when nothing was typed or changed.
    args->mSetHandled(true);
}
