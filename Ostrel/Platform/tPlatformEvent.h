#pragma once

#include "Platform/qEngineKeys.h"

#include <cstdint>
#include <string>

// One piece of input or window news from the platform, already in the engine's
// values (qEngineKeys.h). The application object turns the input kinds into the
// engine's events; the window kinds go to the application delegate.
struct tPlatformEvent
{
    enum eKind
    {
        kNone,
        kKey,           // fType (eKeyEventTypes), fValue, fModifiers
        kText,          // one typed character in fValue (Unicode)
        kMouse,         // fType (eMouseEventTypes), fButtons, fX, fY, fWheelX, fWheelY, fModifiers
        kQuit,          // the platform asks the program to quit
        kWindowClose,   // the main window's close box
        kWindowResized, // the main window's drawing area is now fWidth x fHeight
        kWindowExposed, // the main window's contents were lost and must be drawn again
        kActivated,     // the program became the active one
        kDropBegin,     // something is being dropped on the window
        kDropFile,      // one dropped file: fText is its path (UTF-8)
        kDropText,      // dropped text in fText (UTF-8)
        kDropComplete,  // the drop begun by kDropBegin is over
    };

    eKind fKind = kNone;
    int32_t fType = 0;
    uint32_t fValue = 0;
    uint32_t fModifiers = 0;
    int32_t fButtons = 0;
    int32_t fX = 0;
    int32_t fY = 0;
    int32_t fWheelX = 0;
    int32_t fWheelY = 0;
    int32_t fWidth = 0;
    int32_t fHeight = 0;
    // A key whose character the platform delivers as a separate kText event.
    bool fCharacterComesAsText = false;
    std::string fText;
};
