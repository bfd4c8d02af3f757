/*
 * Adds one recording command, "record", which answers "recorded".
 */
#include "UserInterface/TestKit/tUITestConsole.h"

tUITestConsole::tUITestConsole()
    : fRecord(new tRecordingConsoleCommand(tString("record"), tString("recorded")))
{
    mAddCommand(fRecord);
}
