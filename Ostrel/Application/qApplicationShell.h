#pragma once

// The platform shell's functions for the engine and the application: menu
// items by tag, the splash window, the borderless full-screen window, the usable
// area of a display, hiding, the resource folder, the system version and the
// window's position. Screen coordinates here have their origin at the
// bottom-left corner of display 0 and grow upwards, as the application expects.
//
// There is no menu bar: every menu command of the application also has its
// keyboard shortcut, which the application handles from key events; the menu
// callback still receives the tags of mHandleMenuItem.

void SetHandleCocoaMenuItemCallbackFunction(void (*callback)(int tag));

// Shows the encoded image (PNG, JPEG, ...) in the main window, which becomes
// visible: centred on black, scaled down to fit, over everything drawn until
// DismissSplashWindow. Meanwhile keys and the mouse reach nothing.
void SetSplashWindowImage(void* bytes, unsigned long length);
void DismissSplashWindow();

void SetBorderlessTopmostState(bool on);
bool GetBorderlessTopmostState();
void ToggleFullScreen();

// The display's area without panels and docks, its height reduced by the main
// window's title bar. A display that does not exist leaves the outputs as they
// are.
void GetUsableAreaOfDisplay(long& x, long& y, unsigned long& width, unsigned long& height,
                            unsigned long display);

// Leave captured full screen first (it comes back on reactivation), then
// minimise the window. The window system offers no way to hide the other
// programs, so HideOtherApplications only leaves full screen.
void HideApplication();
void HideOtherApplications();

// The folder with the program's own resources ("builddate.txt"): the folder of
// the executable.
const char* PathToResourceDirectory();

// The kernel's release numbers ("6.1.0-9-amd64" gives 6, 1, 0); 10.0.0 when
// they cannot be read. Any output may be null.
void GetSystemVersion(unsigned* major, unsigned* minor, unsigned* bugFix);
// The numbers at the start of a release text; false when it starts with none.
bool qParseSystemVersion(const char* release, unsigned& major, unsigned& minor, unsigned& bugFix);

// Whether a termination signal (SIGTERM, SIGINT) has asked the program to end:
// the system's request, which no dialog can put to the user.
bool QuitWasSignalled();

// Moves the main window's bottom-left corner to (x, y).
void PositionWindowAtPoint(long x, long y);

// Moves the main window, and shrinks it when it must, so that its frame (the
// drawing area with its borders) lies wholly inside the main display's usable
// area; a window already inside is left where it is.
void KeepWindowInsideUsableArea();

// The about box: the program's name and "Version" with the text of the
// resource "builddate.txt".
void OpenAboutPanel();
