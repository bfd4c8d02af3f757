/*
 * Resolves the start screen: a value set in fStartScreen wins; otherwise the user's "StartScreen"
 * preference is used, kept within 0 to 3.
 */
#include "Source/StandIns/tOptionsWindow.h"

#include "SystemInterface/Settings/tPreferences.h"

// The user's preferences, kept by the main game loop.
extern tPreferences* gUserPrefs;

tOptionsWindow::tOptionsWindow(tUIControl*, tMainGameLoop*)
{
}

tOptionsWindow::~tOptionsWindow() = default;

long tOptionsWindow::fStartScreen = kStartScreenFromPreferences;

long tOptionsWindow::mGetStartScreen()
{
    // Any value other than kStartScreenFromPreferences is returned unchecked, even one outside 0
    // to 3. For example, fStartScreen = 7 returns 7.
    if (fStartScreen != kStartScreenFromPreferences)
        return fStartScreen;
    if (gUserPrefs == nullptr)
        return 0;
    const long screen = gUserPrefs->mGetPrefsInt32s(tString("StartScreen"), 0);
    // A stored 5 or -1 becomes 0.
    return screen >= 0 && screen <= 3 ? screen : 0;
}
