#pragma once

// tPrefsManager: the owner of the open preference stores, one per file name, so
// that all code asking for the same file shares one store. The program's single
// manager, gPreferencesManager, saves the stores that want it when it is
// destroyed at exit.

#include "StringsAndText/tString.h"
#include "SystemInterface/tMutex.h"

#include <vector>

class tPreferences;

class tPrefsManager
{
public:
    tPrefsManager() = default;
    virtual ~tPrefsManager();

    tPrefsManager(const tPrefsManager&) = delete;
    tPrefsManager& operator=(const tPrefsManager&) = delete;

    // The open store of exactly that file name (case-sensitive), else a new one
    // loaded from the file. Never null.
    tPreferences* mGetPrefs(const tString& fileName);
    // Saves an open store; false for null, a store that is not open, or a failed save.
    bool mSavePrefs(tPreferences* prefs);
    // Saves an open store, then deletes it.
    void mClosePrefs(tPreferences* prefs);
    void mCloseWithoutSavingPrefs(tPreferences* prefs);
    // Removes every entry of an open store.
    void mDiscardAllPrefs(tPreferences* prefs);
    // Saves every open store that wants saving on exit, in order of opening, and
    // deletes them all.
    void mDeInit();

private:
    // The store taken out of the list, or null when it is not open. Lock held.
    tPreferences* mTakeOut(tPreferences* prefs);
    bool mIsOpen(const tPreferences* prefs) const;

    mutable tMutex fLock;
    std::vector<tPreferences*> fStores;
};

extern tPrefsManager gPreferencesManager;
