#pragma once

// The application frame: the shell layout around the screens.
class tUIShell
{
public:
    // The download manager's completion callback, on the main thread.
    static void mHandleCompletedDownloads(void* data);
    // Files dropped on the window: (type, phase, the dropped paths).
    static void mHandleFilenamesDrop(long type, long phase, void* data);
};
