/*
 * Owns the engine's input event queue and turns events into characters and debug text. Main-thread
 * events go straight into a list; events from other threads wait in a deque under a mutex and join
 * the list only when mMergeInterruptMessages runs. One stored cursor walks the list through
 * mScanEventsBegin and mScanEventsNext, and mReleaseHandledAndOldEvents deletes handled or expired
 * events and parks the cursor at the end. Key events map to characters through a US layout, and
 * the debug functions return new[] arrays filled with snprintf.
 */
#include "Application/tEventManager.h"

#include "Application/tKeyEvent.h"
#include "Application/tMouseEvent.h"
#include "Application/tOtherEvent.h"
#include "Application/tScreenResizedEvent.h"
#include "SystemInterface/tMutex.h"

#include <cstdio>
#include <cstring>

namespace
{

// Names of the engine key codes 1001 to 1066; null where the table has none.
const char* const kKeyNames[] = {"back space",
                                 "tab",
                                 "return",
                                 "escape",
                                 "space",
                                 "page up",
                                 "page down",
                                 "end",
                                 "home",
                                 "arrow left",
                                 "arrow up",
                                 "arrow right",
                                 "arrow down",
                                 "insert",
                                 "delete",
                                 "F1",
                                 "F2",
                                 "F3",
                                 "F4",
                                 "F5",
                                 "F6",
                                 "F7",
                                 "F8",
                                 "F9",
                                 "F10",
                                 "F11",
                                 "F12",
                                 "clear",
                                 "tildy",
                                 "minus",
                                 "plus",
                                 "left bracket",
                                 "right bracket",
                                 "semi colon",
                                 "single quote",
                                 "comma",
                                 "period",
                                 "slash",
                                 "back slash",
                                 "left shift",
                                 "right shift",
                                 "shift",
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 "caps lock",
                                 "scroll lock",
                                 "pause",
                                 "numpad 0",
                                 "numpad 1",
                                 "numpad 2",
                                 "numpad 3",
                                 "numpad 4",
                                 "numpad 5",
                                 "numpad 6",
                                 "numpad 7",
                                 "numpad 8",
                                 "numpad 9",
                                 "num lock",
                                 "numpad multiply",
                                 "numpad plus",
                                 "numpad minnus",
                                 "numpad decimal",
                                 "numpad devide"};
// The names table is indexed by code minus kEngineKeyFirst; this check stops the build if a key
// code is added without a matching entry.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == kEngineKeyLast - kEngineKeyFirst + 1);

const char* KeyName(unsigned long code)
{
    // The range is checked before indexing, so any code outside the table, ASCII values included,
    // gives "Unknown" instead of reading past it; the null entries give "Unknown" too.
    if (code < kEngineKeyFirst || code > kEngineKeyLast)
        return "Unknown";
    const char* name = kKeyNames[code - kEngineKeyFirst];
    return name != nullptr ? name : "Unknown";
}

const char* MouseKindName(int32_t kind)
{
    static const char* const names[] = {
        "Left Button Down",  "Left Button Up",  "Middle Button Down", "Middle Button up",
        "Right Button Down", "Right Button Up", "X Button 1 Down",    "X Button 1 Up",
        "X Button 2 Down",   "X Button 2 Up",   "Mouse Wheel",        "Mouse Move",
        "Horiz Wheel"};
    // Kinds run from 1 to 13 in table order; for example kind 12 reads names[11], "Mouse Move",
    // while 0 or 14 gives "Unknown".
    if (kind < 1 || kind > 13)
        return "Unknown";
    return names[kind - 1];
}

const char* OtherTypeName(int32_t type)
{
    switch (type)
    {
    case kOtherEventDestroy:
        return "Destroy";
    case kOtherEventQuit:
        return "Quit";
    case kOtherEventWindowMove:
        return "WindowMove";
    case kOtherEventWindowSize:
        return "WindowSize";
    case kOtherEventActivate:
        return "Activate";
    default:
        // Null for unlisted types, so the caller can print the number instead.
        return nullptr;
    }
}

bool IsLetter(uint32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The US keyboard: what the digit keys type with Shift.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// Numpad digits ignore Shift, for example numpad 3 gives '0' + 3, '3'; -1 marks a key that types
// nothing, which the caller tells apart from any character.
int EngineCodeCharacter(uint32_t value, bool shift)
{
    if (value >= kEngineKeyNumpad0 && value <= kEngineKeyNumpad9)
        return '0' + static_cast<int>(value - kEngineKeyNumpad0);
    switch (value)
    {
    case kEngineKeySpace:
        return ' ';
    case kEngineKeyTildy:
        return shift ? '~' : '`';
    case kEngineKeyMinus:
        return shift ? '_' : '-';
    case kEngineKeyPlus:
        return shift ? '+' : '=';
    case kEngineKeyNumpadPlus:
        return '+';
    case kEngineKeyLeftBracket:
        return shift ? '{' : '[';
    case kEngineKeyRightBracket:
        return shift ? '}' : ']';
    case kEngineKeySemiColon:
        return shift ? ':' : ';';
    case kEngineKeySingleQuote:
        return shift ? '"' : '\'';
    case kEngineKeyComma:
        return shift ? '<' : ',';
    case kEngineKeyPeriod:
        return shift ? '>' : '.';
    case kEngineKeySlash:
        return shift ? '?' : '/';
    case kEngineKeyBackSlash:
        return shift ? '|' : '\\';
    case kEngineKeyNumpadMultiply:
        return '*';
    case kEngineKeyNumpadMinus:
        return '-';
    case kEngineKeyNumpadDecimal:
        return '.';
    case kEngineKeyNumpadDivide:
        return '/';
    default:
        return -1;
    }
}

const char* Held(uint32_t modifiers, uint32_t bits, const char* text)
{
    // Returns an empty string rather than null, so the result can always go to a %s.
    return (modifiers & bits) ? text : "";
}

int ConvertKeyEventToCharacter(const tKeyEvent* event)
{
    // With Alt, Control or Command held the key types nothing here, whatever else it is.
    if (event == nullptr ||
        (event->fModifiers & (kModifierAlt | kModifierControl | kModifierCommand)))
        return 0;
    // A value the OS already translated is returned as the character unchanged.
    if (event->fTranslation == kKeyTranslationOS)
        return static_cast<int>(event->fValue);
    if (event->fCharacterComesAsText)
        return 0;
    const uint32_t value = event->fValue;
    // Values past the last engine key are returned as they stand, taken as character codes.
    if (value > kEngineKeyLast)
        return static_cast<int>(value);
    const bool shift = (event->fModifiers & kModifierShift) != 0;
    // Shift and Caps Lock cancel each other: 'A' with both or neither held gives 'a', with only
    // one it stays 'A'; a lowercase value is returned unchanged.
    if (value < 1000 && IsLetter(value))
    {
        const bool caps = (event->fModifiers & kModifierCapsLock) != 0;
        if (value >= 'A' && value <= 'Z' && shift == caps)
            return static_cast<int>(value - 'A' + 'a');
        return static_cast<int>(value);
    }
    // Shift with '1' gives kShiftedDigits[1], '!'.
    if (value >= '0' && value <= '9')
        return shift ? kShiftedDigits[value - '0'] : static_cast<int>(value);
    const int character = EngineCodeCharacter(value, shift);
    if (character >= 0)
        return character;
    // Other printable ASCII passes through; control codes and engine keys without a character give
    // 0.
    if (value >= 32 && value < 127)
        return static_cast<int>(value);
    return 0;
}

} // namespace

// The cursor starts at the end, so calling next before any begin returns null.
tEventManager::tEventManager() : fCursor(fQueue.end()), fInterruptLock(new tMutex)
{
}

tEventManager::~tEventManager()
{
    // Merging first brings events still waiting from other threads into the list, so the loop
    // below deletes them as well.
    mMergeInterruptMessages();
    for (tEventBase* event : fQueue)
        delete event;
    fQueue.clear();
    delete fInterruptLock;
}

bool tEventManager::mAddMessage(tEventBase* event)
{
    if (event == nullptr)
        return false;
    // Takes ownership without locking, which is why only the main thread may call this.
    fQueue.push_back(event);
    return true;
}

bool tEventManager::mAddMessageDuringInterrupt(tEventBase* event)
{
    if (event == nullptr)
        return false;
    // The lock guards only the interrupt deque; fQueue is never touched under it.
    fInterruptLock->mLock();
    fInterruptQueue.push_back(event);
    fInterruptLock->mUnlock();
    return true;
}

void tEventManager::mMergeInterruptMessages()
{
    // Merged events follow those already queued; a scan still in progress reaches them, but one
    // that already hit the end keeps returning null until begin is called again.
    fInterruptLock->mLock();
    for (tEventBase* event : fInterruptQueue)
        fQueue.push_back(event);
    fInterruptQueue.clear();
    fInterruptLock->mUnlock();
}

tEventBase* tEventManager::mScanEventsBegin()
{
    fCursor = fQueue.begin();
    return mScanEventsNext();
}

tEventBase* tEventManager::mScanEventsNext()
{
    // Returns the event at the cursor and steps past it; at the end the cursor stays put and every
    // call returns null.
    if (fCursor == fQueue.end())
        return nullptr;
    tEventBase* event = *fCursor;
    ++fCursor;
    return event;
}

void tEventManager::mReleaseHandledAndOldEvents(double now, double maxAge)
{
    for (auto at = fQueue.begin(); at != fQueue.end();)
    {
        tEventBase* event = *at;
        // Example: an event made at 1000 with maxAge 1000 goes once now passes 2000; one whose
        // fTime was never set (0) goes as soon as now exceeds maxAge.
        if (event->fHandled || event->fTime + maxAge < now)
        {
            delete event;
            at = fQueue.erase(at);
        }
        else
            ++at;
    }
    // Erasing can leave the cursor on a deleted node, so it is parked at the end; a scan must
    // restart with begin.
    fCursor = fQueue.end();
}

int tEventManager::mConvertKeyEventToCharacter(const tKeyEvent* event) const
{
    return ConvertKeyEventToCharacter(event);
}

char* tEventManager::mCreateEngineKeyDescriptionDebugStr(unsigned long code)
{
    char* text = new char[32];
    // Codes 33 to 97 print as the character itself, all others through KeyName; the caller frees
    // the array with delete[].
    if (code >= 33 && code <= 97)
        snprintf(text, 32, "%c", static_cast<int>(code));
    else
        snprintf(text, 32, "%s", KeyName(code));
    return text;
}

char* tEventManager::mCreateEventDebugDescriptionString(tEventBase* event)
{
    // Room for 1024 characters and the terminator; text starts empty so a null event yields an
    // empty string.
    constexpr size_t kSize = 1025;
    char* text = new char[kSize];
    text[0] = 0;
    if (event == nullptr)
        return text;
    switch (event->fEventType)
    {
    case kEventTypeKey:
    {
        const tKeyEvent* key = static_cast<const tKeyEvent*>(event);
        // An OS-translated value is printed both as a character and as its number, without
        // modifiers.
        if (key->fTranslation == kKeyTranslationOS)
        {
            snprintf(text, kSize, "tKeyEvent:  OS Translation: %c (%d)", int(key->fValue),
                     int(key->fValue));
            break;
        }
        const int c = ConvertKeyEventToCharacter(key);
        const uint32_t m = key->fModifiers;
        // If both sides are held only the left one is named; the same holds for Control below.
        const char* shift = (m & kModifierLeftShift)    ? "LShift"
                            : (m & kModifierRightShift) ? "RShift"
                                                        : "";
        const char* control = (m & kModifierLeftControl)    ? "LCtrl"
                              : (m & kModifierRightControl) ? "RCtrl"
                                                            : "";
        char name[32];
        if (key->fValue >= 33 && key->fValue <= 97)
            snprintf(name, sizeof(name), "%c", int(key->fValue));
        else
            snprintf(name, sizeof(name), "%s", KeyName(key->fValue));
        const int n =
            snprintf(text, kSize, "tKeyEvent:  Engine: %d (%s) %s:  modifiers = <%s %s %s %s>",
                     int(key->fValue), name, key->fType == kKeyEventUp ? "Up" : "Down", shift,
                     Held(m, kModifierCapsLock, "Caps"), control, Held(m, kModifierAlt, "Alt"));
        // snprintf returns the length it wanted; a negative or too-long result means the buffer
        // failed or is full, so nothing is appended at text + n.
        if (n < 0 || size_t(n) >= kSize)
            break;
        // c is 0 for keys that type nothing, which prints an empty quoted character instead of
        // writing a NUL into the text.
        if (c != 0)
            snprintf(text + n, kSize - n, " character = '%c' (%d)  time = %f", c, c, key->fTime);
        else
            snprintf(text + n, kSize - n, " character = '' (0)");
        break;
    }
    case kEventTypeMouse:
    {
        const tMouseEvent* mouse = static_cast<const tMouseEvent*>(event);
        const uint32_t m = mouse->fModifiers;
        // Only Shift, Control and Alt are reported for mouse events, each as a word or an empty
        // string.
        snprintf(text, kSize, "tMouseEvent: %s x,y = (%d,%d) wd = (%d,%d) %s %s %s",
                 MouseKindName(mouse->fType), mouse->fX, mouse->fY, mouse->fWheelX, mouse->fWheelY,
                 Held(m, kModifierShift, "Shift"), Held(m, kModifierControl, "Ctrl"),
                 Held(m, kModifierAlt, "Alt"));
        break;
    }
    case kEventTypeOther:
    {
        const tOtherEvent* other = static_cast<const tOtherEvent*>(event);
        char name[32];
        const char* known = OtherTypeName(other->fType);
        // Unlisted types print their number instead, for example "No Str Set for 7".
        if (known != nullptr)
            snprintf(name, sizeof(name), "%s", known);
        else
            snprintf(name, sizeof(name), "No Str Set for %d", other->fType);
        snprintf(text, kSize, "tOtherEvent: %s  fLParam = %d  fWParam = %d", name, other->fLParam,
                 other->fWParam);
        break;
    }
    case kEventTypeScreenResized:
    {
        const tScreenResizedEvent* resized = static_cast<const tScreenResizedEvent*>(event);
        snprintf(text, kSize, "tScreenResizedEvent: %d, %d", int(resized->fWidth),
                 int(resized->fHeight));
        break;
    }
    default:
        // Event kinds without a case print only their numeric type.
        snprintf(text, kSize, "No Description Available: EventType = %d", int(event->fEventType));
        break;
    }
    return text;
}
