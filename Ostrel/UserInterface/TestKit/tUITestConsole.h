#pragma once

#include "Console/tConsole.h"
#include "UserInterface/TestKit/tRecordingConsoleCommand.h"

// A real console with one recording command, "record", which answers
// "recorded".
class tUITestConsole : public tConsole
{
public:
    tUITestConsole();

    // Owned by the console.
    tRecordingConsoleCommand* fRecord;
};
