#pragma once

#include "StringsAndText/tString.h"

// The application's process-wide state, reached through gKvdGlobals. Built
// before main by a static initialiser.
class tKvdGlobals
{
public:
    tKvdGlobals();

    // The application's folder inside the user's preferences folder, ending
    // with the path separator: per-book user data and the reading history.
    const tString& mGetUserDataFolder() const { return fUserDataFolder; }

private:
    tString fUserDataFolder;
};

extern tKvdGlobals gKvdGlobals;
