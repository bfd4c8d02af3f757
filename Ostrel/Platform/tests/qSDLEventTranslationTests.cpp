/*
 * Checks qTranslateSDLEvent and qEngineModifiersFromSDL against hand-built SDL events: keys, typed
 * text, mouse buttons, motion, wheel, window, quit and drop news. Key, Text and Button fill only
 * the fields the translation reads on a zeroed event, and Translate runs one event with main
 * window 7 and returns what it appended. The expected engine values are written as literals, so
 * any change to the engine's key, mouse or modifier values shows up as a failing row.
 */
#include "Platform/qSDLEventTranslation.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

// The modifiers go into the event's own keysym; the key rows expect them even though Translate's
// state has none, so key events take modifiers from the event.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

// Window ID 7 is the main window here; the window test uses 8 for another window.
std::vector<tPlatformEvent> Translate(const SDL_Event& event, Uint16 modState = KMOD_NONE,
                                      bool altGr = false)
{
    tSDLInputState state;
    state.fModState = modState;
    state.fRightAltIsAltGr = altGr;
    state.fMainWindowID = 7;
    std::vector<tPlatformEvent> out;
    qTranslateSDLEvent(event, state, out);
    return out;
}

// One row: the SDL key and its modifiers, and the engine value and modifier flags expected for
// both press and release.
struct tKeyCase
{
    SDL_Keycode fKey;
    Uint16 fMod;
    uint32_t fValue;
    uint32_t fModifiers;
};

// Letters come out as capitals with or without Shift and a shifted 2 stays 2, so the shifted
// character reaches the engine only through text events. Every key is marked as having its
// character come as text.
TEST(SDLEventTranslation, KeysBecomeTheEngineValues)
{
    const tKeyCase cases[] = {
        {SDLK_a, KMOD_NONE, 'A', 0},
        {SDLK_z, KMOD_LSHIFT, 'Z', 0x30},
        {SDLK_q, KMOD_CAPS, 'Q', 0x02},
        {SDLK_7, KMOD_NONE, '7', 0},
        {SDLK_2, KMOD_RSHIFT, '2', 0x30},
        {SDLK_BACKSPACE, KMOD_NONE, 1001, 0},
        {SDLK_TAB, KMOD_NONE, 1002, 0},
        {SDLK_RETURN, KMOD_NONE, 1003, 0},
        {SDLK_ESCAPE, KMOD_NONE, 1004, 0},
        {SDLK_SPACE, KMOD_NONE, 1005, 0},
        {SDLK_PAGEUP, KMOD_NONE, 1006, 0},
        {SDLK_PAGEDOWN, KMOD_NONE, 1007, 0},
        {SDLK_END, KMOD_NONE, 1008, 0},
        {SDLK_HOME, KMOD_NONE, 1009, 0},
        {SDLK_LEFT, KMOD_NONE, 1010, 0},
        {SDLK_UP, KMOD_NONE, 1011, 0},
        {SDLK_RIGHT, KMOD_NONE, 1012, 0},
        {SDLK_DOWN, KMOD_NONE, 1013, 0},
        {SDLK_INSERT, KMOD_NONE, 1014, 0},
        {SDLK_DELETE, KMOD_NONE, 1015, 0},
        {SDLK_F1, KMOD_NONE, 1016, 0},
        {SDLK_F12, KMOD_NONE, 1027, 0},
        {SDLK_BACKQUOTE, KMOD_NONE, 1029, 0},
        {SDLK_MINUS, KMOD_NONE, 1030, 0},
        {SDLK_EQUALS, KMOD_NONE, 1031, 0},
        {SDLK_LEFTBRACKET, KMOD_NONE, 1032, 0},
        {SDLK_RIGHTBRACKET, KMOD_NONE, 1033, 0},
        {SDLK_SEMICOLON, KMOD_NONE, 1034, 0},
        {SDLK_QUOTE, KMOD_NONE, 1035, 0},
        {SDLK_COMMA, KMOD_LGUI, 1036, 0xC0},
        {SDLK_PERIOD, KMOD_NONE, 1037, 0},
        {SDLK_SLASH, KMOD_NONE, 1038, 0},
        {SDLK_BACKSLASH, KMOD_NONE, 1039, 0},
        {SDLK_SCROLLLOCK, KMOD_NONE, 1049, 0},
        {SDLK_PAUSE, KMOD_NONE, 1050, 0},
        // The keypad: digits stay digits, the operators take the keypad codes.
        {SDLK_KP_5, KMOD_NONE, '5', 0x100},
        {SDLK_KP_MULTIPLY, KMOD_NONE, 1062, 0x100},
        {SDLK_KP_PLUS, KMOD_NONE, 1063, 0x100},
        {SDLK_KP_MINUS, KMOD_NONE, 1064, 0x100},
        {SDLK_KP_PERIOD, KMOD_NONE, 1065, 0x100},
        {SDLK_KP_DIVIDE, KMOD_NONE, 1066, 0x100},
        {SDLK_KP_ENTER, KMOD_NONE, 1003, 0x100},
        // Modifier bits: Control either side, Alt, Super as Command.
        {SDLK_o, KMOD_RCTRL, 'O', 0x0C},
        {SDLK_h, KMOD_LALT | KMOD_LGUI, 'H', 0xC1},
        // A character of another layout stays that character.
        {0xE9, KMOD_NONE, 0xE9, 0},
    };
    // The key code is printed with a failing check so the table row can be found.
    for (const tKeyCase& c : cases)
    {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
        {
            const auto out = Translate(Key(type, c.fKey, c.fMod));
            ASSERT_EQ(out.size(), 1u) << c.fKey;
            EXPECT_EQ(out[0].fKind, tPlatformEvent::kKey);
            EXPECT_EQ(out[0].fType, type == SDL_KEYDOWN ? kKeyEventDown : kKeyEventUp);
            EXPECT_EQ(out[0].fValue, c.fValue) << c.fKey;
            EXPECT_EQ(out[0].fModifiers, c.fModifiers) << c.fKey;
            EXPECT_TRUE(out[0].fCharacterComesAsText);
        }
    }
}

// Pure modifier keys, lock keys, the mode key, Print Screen and unknown keys yield no event, not
// even an empty one.
TEST(SDLEventTranslation, ModifierAndUnknownKeysGiveNothing)
{
    for (SDL_Keycode key :
         {SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RALT, SDLK_LGUI, SDLK_CAPSLOCK,
          SDLK_NUMLOCKCLEAR, SDLK_MODE, SDLK_PRINTSCREEN, SDLK_UNKNOWN})
        EXPECT_TRUE(Translate(Key(SDL_KEYDOWN, key)).empty()) << key;
}

// Right Alt alone gives the same flag as Alt only where the layout leaves it as Alt; the mode and
// Num Lock states add nothing.
TEST(SDLEventTranslation, RightAltIsAltOnlyWhereTheLayoutDoesNotUseItAsAltGr)
{
    EXPECT_EQ(qEngineModifiersFromSDL(KMOD_RALT, false), 0x01u);
    EXPECT_EQ(qEngineModifiersFromSDL(KMOD_RALT, true), 0u);
    EXPECT_EQ(qEngineModifiersFromSDL(KMOD_MODE, false), 0u);
    EXPECT_EQ(qEngineModifiersFromSDL(KMOD_NUM, false), 0u);
}

// SDL_strlcpy cuts the text to the event's fixed buffer.
SDL_Event Text(const char* utf8)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
    return event;
}

// Three UTF-8 bytes make the one character U+20AC, so three characters give three events. Shift
// held while typing gives no modifiers, since it already shaped the character.
TEST(SDLEventTranslation, TextInputGivesOneCharacterEventPerCharacter)
{
    const auto out = Translate(Text("a@\xE2\x82\xAC"), KMOD_LSHIFT);
    ASSERT_EQ(out.size(), 3u);
    const uint32_t expected[] = {'a', '@', 0x20AC};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(out[i].fKind, tPlatformEvent::kText);
        EXPECT_EQ(out[i].fType, kKeyEventDown);
        EXPECT_EQ(out[i].fValue, expected[i]);
        EXPECT_EQ(out[i].fModifiers, 0u);
    }
}

// Text arrives under AltGr or the mode key, and is dropped under Control, left Alt, right Alt that
// is not AltGr, or Super.
TEST(SDLEventTranslation, TextTypedWithAltGrArrivesButNotWithControlAltOrCommand)
{
    EXPECT_EQ(Translate(Text("@"), KMOD_RALT, true).size(), 1u);
    EXPECT_EQ(Translate(Text("{"), KMOD_MODE, false).size(), 1u);
    EXPECT_TRUE(Translate(Text("a"), KMOD_LCTRL).empty());
    EXPECT_TRUE(Translate(Text("a"), KMOD_LALT).empty());
    EXPECT_TRUE(Translate(Text("a"), KMOD_RALT, false).empty());
    EXPECT_TRUE(Translate(Text("o"), KMOD_LGUI).empty());
}

// Sets only the button and position; the click count stays 0 from SDL_zero.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Presses of left, middle and right give 1, 3 and 5 with button bits 1, 2 and 4, releases give 2,
// 4 and 6 with no bits, and X1 counts as middle. Motion is 12 with the held buttons: left wins
// when left and right are both held. Mouse modifiers come from the state, here Shift, giving the
// same 0x30 as shifted keys.
TEST(SDLEventTranslation, MouseButtonsAndMoves)
{
    struct tCase
    {
        SDL_Event fEvent;
        int32_t fType;
        int32_t fButtons;
    };
    SDL_Event drag;
    SDL_zero(drag);
    drag.type = SDL_MOUSEMOTION;
    drag.motion.x = 5;
    drag.motion.y = 6;
    SDL_Event rightDrag = drag;
    rightDrag.motion.state = SDL_BUTTON_RMASK;
    SDL_Event leftDrag = drag;
    leftDrag.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK;
    SDL_Event otherDrag = drag;
    otherDrag.motion.state = SDL_BUTTON_MMASK;
    const tCase cases[] = {
        {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6), 1, 1},
        {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6), 2, 0},
        {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 6), 3, 2},
        {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 5, 6), 4, 0},
        {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6), 5, 4},
        {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 6), 6, 0},
        {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 6), 3, 2},
        {drag, 12, 0},
        {leftDrag, 12, 1},
        {rightDrag, 12, 4},
        {otherDrag, 12, 2},
    };
    for (const tCase& c : cases)
    {
        const auto out = Translate(c.fEvent, KMOD_LSHIFT);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].fKind, tPlatformEvent::kMouse);
        EXPECT_EQ(out[0].fType, c.fType);
        EXPECT_EQ(out[0].fButtons, c.fButtons);
        EXPECT_EQ(out[0].fX, 5);
        EXPECT_EQ(out[0].fY, 6);
        EXPECT_EQ(out[0].fModifiers, 0x30u);
    }
}

// Deltas are multiplied by ten and truncated toward zero (0.25 gives 2), the horizontal sign is
// flipped (0.5 gives -5), and the kind is 13 only when the horizontal size is larger. The position
// comes from mouseX and mouseY.
TEST(SDLEventTranslation, WheelDeltasTimesTenAndTheHorizontalKind)
{
    struct tCase
    {
        float fX, fY;
        int32_t fWheelX, fWheelY, fType;
    };
    const tCase cases[] = {
        {0.5f, 0.3f, -5, 3, 13}, // larger horizontal delta
        {0.0f, 1.0f, 0, 10, 11},  {0.0f, -2.0f, 0, -20, 11},
        {-0.4f, 0.4f, 4, 4, 11}, // equal sizes: vertical
        {0.0f, 0.25f, 0, 2, 11}, // truncated
        {-1.0f, 0.0f, 10, 0, 13},
        // Deltas beyond 32 bits saturate; not a number counts as none.
        {0.0f, 1e30f, 0, 2147483647, 11},
        {std::numeric_limits<float>::infinity(), 0.0f, -2147483647, 0, 13},
        {0.0f, std::numeric_limits<float>::quiet_NaN(), 0, 0, 11},
    };
    for (const tCase& c : cases)
    {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_MOUSEWHEEL;
        event.wheel.preciseX = c.fX;
        event.wheel.preciseY = c.fY;
        event.wheel.mouseX = 40;
        event.wheel.mouseY = 50;
        const auto out = Translate(event);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].fType, c.fType);
        EXPECT_EQ(out[0].fWheelX, c.fWheelX);
        EXPECT_EQ(out[0].fWheelY, c.fWheelY);
        EXPECT_EQ(out[0].fX, 40);
        EXPECT_EQ(out[0].fY, 50);
    }
}

// A resize carries data1 and data2 as the new size, and events for any window but 7 are dropped.
TEST(SDLEventTranslation, WindowQuitAndDropNews)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = 7;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.data1 = 1024;
    event.window.data2 = 768;
    auto out = Translate(event);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].fKind, tPlatformEvent::kWindowResized);
    EXPECT_EQ(out[0].fWidth, 1024);
    EXPECT_EQ(out[0].fHeight, 768);

    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    out = Translate(event);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].fKind, tPlatformEvent::kWindowExposed);

    event.window.event = SDL_WINDOWEVENT_CLOSE;
    out = Translate(event);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].fKind, tPlatformEvent::kWindowClose);

    event.window.windowID = 8; // another window, such as the splash
    EXPECT_TRUE(Translate(event).empty());

    SDL_zero(event);
    event.type = SDL_QUIT;
    out = Translate(event);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].fKind, tPlatformEvent::kQuit);

    // A stack buffer: the translation copies the path into fText and must not free it, since
    // freeing is left to mCollect.
    char path[] = "/tmp/a b.cbz";
    SDL_zero(event);
    event.type = SDL_DROPFILE;
    event.drop.file = path;
    out = Translate(event);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].fKind, tPlatformEvent::kDropFile);
    EXPECT_EQ(out[0].fText, "/tmp/a b.cbz");

    event.type = SDL_DROPCOMPLETE;
    event.drop.file = nullptr;
    out = Translate(event);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].fKind, tPlatformEvent::kDropComplete);
}

} // namespace
