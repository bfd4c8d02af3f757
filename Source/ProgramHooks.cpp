// The engine's start and end hooks for the program; tests link their own.

#include "Application/qMain.h"
#include "Source/Spine/tMainGameLoop.h"

tGameLoopBase* DefineToStartProgram(tGameLoopBase*&, tGameLoopParams*&)
{
    return new tMainGameLoop;
}

void DefineToEndProgram()
{
}
