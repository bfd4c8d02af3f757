#include "Source/Spine/tUIShell.h"

// No screen takes downloads or dropped files yet.
void tUIShell::mHandleCompletedDownloads(void*)
{
}

void tUIShell::mHandleFilenamesDrop(long, long, void*)
{
}
