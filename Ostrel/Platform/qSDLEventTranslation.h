#pragma once

#include "Platform/tPlatformEvent.h"

#include <SDL.h>
#include <cstdint>
#include <vector>

// SDL input in the engine's values. Pure functions: the caller passes the state
// they depend on, so tests feed them synthetic events.
//
// Keys: letters come upper-case ('A' to 'Z'), digits as themselves, the keys of
// the key-code table as their engine codes (the punctuation keys of a US
// keyboard by position of their unshifted character: "=" gives 1031, "`" 1029),
// other characters of the layout unchanged. Keypad keys carry the keypad bit and
// the keypad codes 1062 to 1066. Modifier keys themselves give nothing: the tick
// polls them. The Super (Windows) key is Command. A right Alt key that the
// layout uses as AltGr is no modifier.
//
// Characters come from SDL's text input, one kText event per character, and
// none while Control, Alt or Command is held, as the engine types nothing then.
//
// Drops: SDL reports no drag-over or drag-exit, only a dropped batch
// (kDropBegin, kDropFile or kDropText per item, kDropComplete).
struct tSDLInputState
{
    uint16_t fModState = 0;        // SDL_GetModState() when the event is handled
    bool fRightAltIsAltGr = false; // the layout's right Alt key is AltGr
    uint32_t fMainWindowID = 0;    // window events of other windows are ignored
};

// Appends the engine's view of the event (nothing for events it has no use for).
// A drop event's file or text is copied; the caller still frees it.
void qTranslateSDLEvent(const SDL_Event& event, const tSDLInputState& state,
                        std::vector<tPlatformEvent>& out);

// eKeyModifiers bits of an SDL modifier state (never the keypad bit).
uint32_t qEngineModifiersFromSDL(uint16_t modState, bool rightAltIsAltGr);

// The engine value of a key; 0 for keys that give no key event. keypad is set
// for keys on the keypad.
uint32_t qEngineKeyValueFromSDL(SDL_Keycode key, bool& keypad);
