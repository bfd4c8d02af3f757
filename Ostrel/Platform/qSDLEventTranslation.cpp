/*
 * Converts SDL events into the engine's tPlatformEvent values. qTranslateSDLEvent switches on the
 * event type and hands each kind to one Append helper, which pushes nothing or one event, except
 * text input, which pushes one per character. Key values come from qEngineKeyValueFromSDL: the
 * keypad table, then the key table, then letters folded to upper case; AppendKey then remaps
 * keypad values. Text and mouse events take their modifiers from the caller's tSDLInputState
 * rather than from the event, and nothing is kept between calls.
 */
#include "Platform/qSDLEventTranslation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// One lookup row: an SDL key code and the engine value it yields. Both tables are searched
// linearly, and the first match wins.
struct tKeyRow
{
    SDL_Keycode fKey;
    uint32_t fValue;
};

// Keys whose engine value is not the character they type.
constexpr tKeyRow kKeyTable[] = {
    {SDLK_BACKSPACE, kEngineKeyBackSpace},
    {SDLK_TAB, kEngineKeyTab},
    {SDLK_RETURN, kEngineKeyReturn},
    {SDLK_RETURN2, kEngineKeyReturn},
    {SDLK_ESCAPE, kEngineKeyEscape},
    {SDLK_SPACE, kEngineKeySpace},
    {SDLK_PAGEUP, kEngineKeyPageUp},
    {SDLK_PAGEDOWN, kEngineKeyPageDown},
    {SDLK_END, kEngineKeyEnd},
    {SDLK_HOME, kEngineKeyHome},
    {SDLK_LEFT, kEngineKeyArrowLeft},
    {SDLK_UP, kEngineKeyArrowUp},
    {SDLK_RIGHT, kEngineKeyArrowRight},
    {SDLK_DOWN, kEngineKeyArrowDown},
    {SDLK_INSERT, kEngineKeyInsert},
    {SDLK_DELETE, kEngineKeyDelete},
    {SDLK_F1, kEngineKeyF1},
    {SDLK_F2, kEngineKeyF1 + 1},
    {SDLK_F3, kEngineKeyF1 + 2},
    {SDLK_F4, kEngineKeyF1 + 3},
    {SDLK_F5, kEngineKeyF1 + 4},
    {SDLK_F6, kEngineKeyF1 + 5},
    {SDLK_F7, kEngineKeyF1 + 6},
    {SDLK_F8, kEngineKeyF1 + 7},
    {SDLK_F9, kEngineKeyF1 + 8},
    {SDLK_F10, kEngineKeyF1 + 9},
    {SDLK_F11, kEngineKeyF1 + 10},
    {SDLK_F12, kEngineKeyF12},
    {SDLK_BACKQUOTE, kEngineKeyTildy},
    {'~', kEngineKeyTildy},
    {SDLK_MINUS, kEngineKeyMinus},
    {SDLK_EQUALS, kEngineKeyPlus},
    {SDLK_PLUS, kEngineKeyPlus},
    {SDLK_LEFTBRACKET, kEngineKeyLeftBracket},
    {SDLK_RIGHTBRACKET, kEngineKeyRightBracket},
    {SDLK_SEMICOLON, kEngineKeySemiColon},
    {SDLK_QUOTE, kEngineKeySingleQuote},
    {SDLK_COMMA, kEngineKeyComma},
    {SDLK_PERIOD, kEngineKeyPeriod},
    {SDLK_SLASH, kEngineKeySlash},
    {SDLK_BACKSLASH, kEngineKeyBackSlash},
    {SDLK_SCROLLLOCK, kEngineKeyScrollLock},
    {SDLK_PAUSE, kEngineKeyPause},
};

// Keypad keys: the value before the keypad remapping of the event conversion.
constexpr tKeyRow kKeypadTable[] = {
    {SDLK_KP_0, '0'},
    {SDLK_KP_1, '1'},
    {SDLK_KP_2, '2'},
    {SDLK_KP_3, '3'},
    {SDLK_KP_4, '4'},
    {SDLK_KP_5, '5'},
    {SDLK_KP_6, '6'},
    {SDLK_KP_7, '7'},
    {SDLK_KP_8, '8'},
    {SDLK_KP_9, '9'},
    {SDLK_KP_MULTIPLY, '*'},
    {SDLK_KP_PLUS, kEngineKeyPlus},
    {SDLK_KP_MINUS, kEngineKeyMinus},
    {SDLK_KP_PERIOD, kEngineKeyPeriod},
    {SDLK_KP_DECIMAL, kEngineKeyPeriod},
    {SDLK_KP_DIVIDE, kEngineKeySlash},
    {SDLK_KP_ENTER, kEngineKeyReturn},
    {SDLK_KP_EQUALS, '='},
};

// True for shift, control, alt, GUI, caps lock, num lock and mode-switch keys, which AppendKey
// drops before any lookup.
bool IsModifierKey(SDL_Keycode key)
{
    switch (key)
    {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_MODE:
        return true;
    default:
        return false;
    }
}

// The keypad remapping of the engine's key conversion.
uint32_t RemapKeypad(uint32_t value)
{
    // Only the operator and decimal keys change. Digits, Return and '=' keep their plain values,
    // so the keypad bit alone tells them from the main keys. Example: SDLK_KP_MINUS looks up
    // kEngineKeyMinus, which becomes kEngineKeyNumpadMinus here.
    switch (value)
    {
    case '*':
        return kEngineKeyNumpadMultiply;
    case kEngineKeyPlus:
        return kEngineKeyNumpadPlus;
    case kEngineKeyMinus:
        return kEngineKeyNumpadMinus;
    case kEngineKeyPeriod:
        return kEngineKeyNumpadDecimal;
    case kEngineKeySlash:
        return kEngineKeyNumpadDivide;
    default:
        return value;
    }
}

// Decodes one UTF-8 sequence at text; 0 at the end or for a malformed one
// (which is skipped byte by byte).
uint32_t NextCodePoint(const unsigned char*& text)
{
    // The lead byte gives the sequence length, then each continuation byte adds six bits, and text
    // is advanced past everything consumed. Example: bytes C3 A9 give extra 1 and cp 0x03, then
    // (0x03 << 6) | 0x29 = 0xE9.
    const unsigned char lead = *text;
    if (lead == 0)
        return 0;
    int extra = 0;
    uint32_t cp = 0;
    if (lead < 0x80)
        cp = lead;
    else if ((lead & 0xE0) == 0xC0)
        extra = 1, cp = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, cp = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, cp = lead & 0x07;
    else
    {
        // A stray continuation byte or an invalid lead is consumed on its own and reported as
        // U+FFFD, so decoding resumes at the next byte.
        ++text;
        return 0xFFFD;
    }
    ++text;
    for (int i = 0; i < extra; ++i)
    {
        // A missing continuation byte, the terminating nul included, gives U+FFFD without being
        // consumed, so the next call starts a fresh sequence at that byte.
        if ((*text & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (*text & 0x3F);
        ++text;
    }
    return cp;
}

void AppendKey(const SDL_KeyboardEvent& key, const tSDLInputState& state,
               std::vector<tPlatformEvent>& out)
{
    if (IsModifierKey(key.keysym.sym))
        return;
    bool keypad = false;
    uint32_t value = qEngineKeyValueFromSDL(key.keysym.sym, keypad);
    if (value == 0)
        return;
    // Key events use the event's own keysym.mod, unlike text and mouse events, which use the
    // polled state.
    uint32_t modifiers = qEngineModifiersFromSDL(key.keysym.mod, state.fRightAltIsAltGr);
    // Keypad keys are looked up in their plain form, remapped here, and given kModifierKeypad.
    // Example: SDLK_KP_PLUS yields kEngineKeyNumpadPlus with the keypad bit set.
    if (keypad)
    {
        modifiers |= kModifierKeypad;
        value = RemapKeypad(value);
    }
    tPlatformEvent event;
    event.fKind = tPlatformEvent::kKey;
    event.fType = key.type == SDL_KEYDOWN ? kKeyEventDown : kKeyEventUp;
    event.fValue = value;
    event.fModifiers = modifiers;
    // Set on every key event built here; the typed character, if any, reaches the engine
    // separately as kText events from AppendText.
    event.fCharacterComesAsText = true;
    out.push_back(event);
}

void AppendText(const SDL_TextInputEvent& text, const tSDLInputState& state,
                std::vector<tPlatformEvent>& out)
{
    // With AltGr enabled, right Alt does not count as Alt, so characters typed with AltGr still
    // get through this check.
    const uint32_t modifiers = qEngineModifiersFromSDL(state.fModState, state.fRightAltIsAltGr);
    if (modifiers & (kModifierAlt | kModifierControl | kModifierCommand))
        return;
    const unsigned char* at = reinterpret_cast<const unsigned char*>(text.text);
    // strnlen, bounded by the array size, stops at the nul or at the end of SDL's fixed buffer,
    // whichever comes first.
    const unsigned char* end = at + strnlen(text.text, sizeof(text.text));
    while (at < end)
    {
        const uint32_t cp = NextCodePoint(at);
        if (cp == 0)
            break;
        // Control characters and DEL are dropped; U+FFFD from malformed bytes is still delivered
        // as a character.
        if (cp < 32 || cp == 127)
            continue;
        tPlatformEvent event;
        event.fKind = tPlatformEvent::kText;
        event.fType = kKeyEventDown;
        event.fValue = cp;
        out.push_back(event);
    }
}

// Shared builder for button, motion and wheel events; modifiers come from the polled state.
tPlatformEvent MouseEvent(int32_t type, int32_t buttons, int32_t x, int32_t y,
                          const tSDLInputState& state)
{
    tPlatformEvent event;
    event.fKind = tPlatformEvent::kMouse;
    event.fType = type;
    event.fButtons = buttons;
    event.fX = x;
    event.fY = y;
    event.fModifiers = qEngineModifiersFromSDL(state.fModState, state.fRightAltIsAltGr);
    return event;
}

void AppendButton(const SDL_MouseButtonEvent& button, const tSDLInputState& state,
                  std::vector<tPlatformEvent>& out)
{
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    int32_t type;
    int32_t bit;
    switch (button.button)
    {
    case SDL_BUTTON_LEFT:
        type = down ? kMouseLeftButtonDown : kMouseLeftButtonUp;
        bit = kMouseButtonLeft;
        break;
    case SDL_BUTTON_RIGHT:
        type = down ? kMouseRightButtonDown : kMouseRightButtonUp;
        bit = kMouseButtonRight;
        break;
    default: // the middle and any further button are the "other" button
        type = down ? kMouseMiddleButtonDown : kMouseMiddleButtonUp;
        bit = kMouseButtonMiddle;
        break;
    }
    // Only a press carries the button bit. A release names the button through its type and passes
    // 0 in fButtons.
    out.push_back(MouseEvent(type, down ? bit : 0, button.x, button.y, state));
}

void AppendMotion(const SDL_MouseMotionEvent& motion, const tSDLInputState& state,
                  std::vector<tPlatformEvent>& out)
{
    // One drag kind per event, as the platform reports drags: left, then right,
    // then the other buttons.
    int32_t buttons = 0;
    // Example: with left and right both held, only kMouseButtonLeft is reported; a lone X1 button
    // falls through to kMouseButtonMiddle.
    if (motion.state & SDL_BUTTON_LMASK)
        buttons = kMouseButtonLeft;
    else if (motion.state & SDL_BUTTON_RMASK)
        buttons = kMouseButtonRight;
    else if (motion.state != 0)
        buttons = kMouseButtonMiddle;
    out.push_back(MouseEvent(kMouseMove, buttons, motion.x, motion.y, state));
}

// Tenths of a notch, truncated; a delta beyond 32 bits (or not a number) from a
// misbehaving device saturates instead of overflowing. INT32_MIN is left out so
// that every delta has a magnitude.
int32_t WheelTenths(double notches)
{
    // Example: 1.25 notches give 12.5, truncated to 12; -0.37 gives -3.7, truncated to -3.
    const double tenths = std::trunc(notches * 10);
    // Only NaN compares unequal to itself; infinities pass this check and are clamped to plus or
    // minus 2147483647.
    if (!(tenths == tenths))
        return 0;
    return static_cast<int32_t>(std::clamp(tenths, -2147483647.0, 2147483647.0));
}

void AppendWheel(const SDL_MouseWheelEvent& wheel, const tSDLInputState& state,
                 std::vector<tPlatformEvent>& out)
{
    tPlatformEvent event = MouseEvent(kMouseWheel, 0, wheel.mouseX, wheel.mouseY, state);
    // The engine's horizontal delta is positive towards the left, SDL's towards
    // the right.
    event.fWheelY = WheelTenths(wheel.preciseY);
    event.fWheelX = WheelTenths(-double(wheel.preciseX));
    // The larger magnitude picks the kind, and ties stay vertical. Example: preciseY 0.5 and
    // preciseX -1.0 give fWheelY 5 and fWheelX 10, so the event becomes kMouseHorizontalWheel with
    // both deltas still set.
    if (std::abs(event.fWheelY) < std::abs(event.fWheelX))
        event.fType = kMouseHorizontalWheel;
    out.push_back(event);
}

void AppendWindow(const SDL_WindowEvent& window, const tSDLInputState& state,
                  std::vector<tPlatformEvent>& out)
{
    // Events of any other window are dropped before their kind is looked at.
    if (window.windowID != state.fMainWindowID)
        return;
    tPlatformEvent event;
    // Only size changes, close requests, exposure and focus gain are reported; moves, minimising,
    // focus loss and the rest return without appending.
    switch (window.event)
    {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        event.fKind = tPlatformEvent::kWindowResized;
        event.fWidth = window.data1;
        event.fHeight = window.data2;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        event.fKind = tPlatformEvent::kWindowClose;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        event.fKind = tPlatformEvent::kWindowExposed;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        event.fKind = tPlatformEvent::kActivated;
        break;
    default:
        return;
    }
    out.push_back(event);
}

void AppendDrop(const SDL_DropEvent& drop, std::vector<tPlatformEvent>& out)
{
    tPlatformEvent event;
    switch (drop.type)
    {
    case SDL_DROPBEGIN:
        event.fKind = tPlatformEvent::kDropBegin;
        break;
    case SDL_DROPFILE:
        event.fKind = tPlatformEvent::kDropFile;
        break;
    case SDL_DROPTEXT:
        event.fKind = tPlatformEvent::kDropText;
        break;
    // Any other drop type ends the batch; qTranslateSDLEvent routes only SDL_DROPCOMPLETE here.
    default:
        event.fKind = tPlatformEvent::kDropComplete;
        break;
    }
    // The string is taken whatever the kind, so begin and complete also keep one when SDL supplies
    // it.
    if (drop.file != nullptr)
        event.fText = drop.file;
    // A file or text item that has no string is dropped; begin and complete are appended either
    // way.
    if ((event.fKind == tPlatformEvent::kDropFile || event.fKind == tPlatformEvent::kDropText) &&
        drop.file == nullptr)
        return;
    out.push_back(event);
}

} // namespace

uint32_t qEngineModifiersFromSDL(uint16_t modState, bool rightAltIsAltGr)
{
    uint32_t flags = 0;
    if (modState & KMOD_SHIFT)
        flags |= kModifierShift;
    if (modState & KMOD_CAPS)
        flags |= kModifierCapsLock;
    if (modState & KMOD_CTRL)
        flags |= kModifierControl;
    // Left Alt always counts as Alt, right Alt only when the layout does not use it as AltGr.
    // Example: KMOD_RALT with rightAltIsAltGr true yields no kModifierAlt.
    if ((modState & KMOD_LALT) || ((modState & KMOD_RALT) && !rightAltIsAltGr))
        flags |= kModifierAlt;
    if (modState & KMOD_GUI)
        flags |= kModifierCommand;
    return flags;
}

uint32_t qEngineKeyValueFromSDL(SDL_Keycode key, bool& keypad)
{
    keypad = false;
    // The keypad table is searched first, so keypad codes never reach the character rules below,
    // and keypad is set only on this path.
    for (const tKeyRow& row : kKeypadTable)
        if (row.fKey == key)
        {
            keypad = true;
            return row.fValue;
        }
    for (const tKeyRow& row : kKeyTable)
        if (row.fKey == key)
            return row.fValue;
    // Letters are folded to upper case: 'q' gives 'Q'.
    if (key >= 'a' && key <= 'z')
        return static_cast<uint32_t>(key - 'a' + 'A');
    // Other keys of the layout type their character; keys without one (SDL's
    // scancode-based codes) give no key event.
    if (key <= 32 || key == 127 || (key & SDLK_SCANCODE_MASK) != 0)
        return 0;
    // The remaining printable codes pass through unchanged: '1' gives '1', and a layout key typing
    // é gives 0xE9.
    return static_cast<uint32_t>(key);
}

void qTranslateSDLEvent(const SDL_Event& event, const tSDLInputState& state,
                        std::vector<tPlatformEvent>& out)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        AppendKey(event.key, state, out);
        break;
    case SDL_TEXTINPUT:
        AppendText(event.text, state, out);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Mouse events that SDL synthesises from touch carry SDL_TOUCH_MOUSEID and are skipped;
        // wheel events are not filtered this way.
        if (event.button.which != SDL_TOUCH_MOUSEID)
            AppendButton(event.button, state, out);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            AppendMotion(event.motion, state, out);
        break;
    case SDL_MOUSEWHEEL:
        AppendWheel(event.wheel, state, out);
        break;
    case SDL_WINDOWEVENT:
        AppendWindow(event.window, state, out);
        break;
    case SDL_QUIT:
    {
        tPlatformEvent quit;
        quit.fKind = tPlatformEvent::kQuit;
        out.push_back(quit);
        break;
    }
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
        AppendDrop(event.drop, out);
        break;
    default:
        break;
    }
}
