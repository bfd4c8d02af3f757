#include "Source/Spine/tKvdGlobals.h"

#include "Files/FileSystem.h"

tKvdGlobals gKvdGlobals;

tKvdGlobals::tKvdGlobals()
{
    tString preferences;
    FS_GetSystemDir(kFSUserPreferencesDir, preferences);
    FS_JoinPaths(preferences, tString("PageVale/"), fUserDataFolder);
}
