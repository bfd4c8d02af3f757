#pragma once

#include <cstdint>

// The values of the engine's input model that every input layer produces: key
// event types, modifier bits, engine key codes and mouse kinds. The event records
// that carry them are the engine's (Application/tEventBase.h); the values live
// here so that the platform layer can produce them without knowing the records.

enum eKeyEventTypes
{
    kKeyEventDown = 1,
    kKeyEventUp = 2,
};

// How the value of a key event is to be read.
enum eKeyTranslation
{
    kKeyTranslationOS = 1,     // a character typed through the platform's text input
    kKeyTranslationEngine = 2, // an engine key code, or a plain character of a key
};

// A left/right pair is set together: the platform's modifier state is read whole.
enum eKeyModifiers
{
    kModifierAlt = 0x01,
    kModifierCapsLock = 0x02,
    kModifierLeftControl = 0x04,
    kModifierRightControl = 0x08,
    kModifierLeftShift = 0x10,
    kModifierRightShift = 0x20,
    kModifierLeftCommand = 0x40,
    kModifierRightCommand = 0x80,
    kModifierKeypad = 0x100, // the key is on the keypad

    kModifierShift = kModifierLeftShift | kModifierRightShift,
    kModifierControl = kModifierLeftControl | kModifierRightControl,
    kModifierCommand = kModifierLeftCommand | kModifierRightCommand,
};

enum eEngineKeyCodes
{
    kEngineKeyBackSpace = 1001,
    kEngineKeyTab = 1002,
    kEngineKeyReturn = 1003,
    kEngineKeyEscape = 1004,
    kEngineKeySpace = 1005,
    kEngineKeyPageUp = 1006,
    kEngineKeyPageDown = 1007,
    kEngineKeyEnd = 1008,
    kEngineKeyHome = 1009,
    kEngineKeyArrowLeft = 1010,
    kEngineKeyArrowUp = 1011,
    kEngineKeyArrowRight = 1012,
    kEngineKeyArrowDown = 1013,
    kEngineKeyInsert = 1014,
    kEngineKeyDelete = 1015,
    kEngineKeyF1 = 1016, // F1 to F12 follow in order
    kEngineKeyF12 = 1027,
    kEngineKeyClear = 1028,
    kEngineKeyTildy = 1029,
    kEngineKeyMinus = 1030,
    kEngineKeyPlus = 1031,
    kEngineKeyLeftBracket = 1032,
    kEngineKeyRightBracket = 1033,
    kEngineKeySemiColon = 1034,
    kEngineKeySingleQuote = 1035,
    kEngineKeyComma = 1036,
    kEngineKeyPeriod = 1037,
    kEngineKeySlash = 1038,
    kEngineKeyBackSlash = 1039,
    kEngineKeyLeftShift = 1040,
    kEngineKeyRightShift = 1041,
    kEngineKeyShift = 1042,
    kEngineKeyCommand = 1047,
    kEngineKeyCapsLock = 1048,
    kEngineKeyScrollLock = 1049,
    kEngineKeyPause = 1050,
    kEngineKeyNumpad0 = 1051, // numpad 0 to 9 follow in order
    kEngineKeyNumpad9 = 1060,
    kEngineKeyNumLock = 1061,
    kEngineKeyNumpadMultiply = 1062,
    kEngineKeyNumpadPlus = 1063,
    kEngineKeyNumpadMinus = 1064,
    kEngineKeyNumpadDecimal = 1065,
    kEngineKeyNumpadDivide = 1066,

    kEngineKeyFirst = kEngineKeyBackSpace,
    kEngineKeyLast = kEngineKeyNumpadDivide,
};

enum eMouseEventTypes
{
    kMouseLeftButtonDown = 1,
    kMouseLeftButtonUp = 2,
    kMouseMiddleButtonDown = 3,
    kMouseMiddleButtonUp = 4,
    kMouseRightButtonDown = 5,
    kMouseRightButtonUp = 6,
    kMouseXButton1Down = 7,
    kMouseXButton1Up = 8,
    kMouseXButton2Down = 9,
    kMouseXButton2Up = 10,
    kMouseWheel = 11,
    kMouseMove = 12,
    kMouseHorizontalWheel = 13,
};

enum eMouseButtons
{
    kMouseButtonLeft = 1,
    kMouseButtonMiddle = 2,
    kMouseButtonRight = 4,
};
