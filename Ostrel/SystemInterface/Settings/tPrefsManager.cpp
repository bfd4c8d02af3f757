/*
 * Keeps a list of open tPreferences stores. Each store is created on the first request for its
 * file name and found again afterwards by an exact name match. Every operation locks the list, and
 * a pointer that is no longer in the list is ignored by the save, discard and close calls.
 */
#include "SystemInterface/Settings/tPrefsManager.h"

#include "SystemInterface/tScopedLock.h"

#include "BasicEngine/qdelete.h"
#include "SystemInterface/Settings/tPreferences.h"

#include <algorithm>

tPrefsManager gPreferencesManager;

tPrefsManager::~tPrefsManager()
{
    mDeInit();
}

tPreferences* tPrefsManager::mGetPrefs(const tString& fileName)
{
    tScopedLock lock(fLock);
    for (tPreferences* prefs : fStores)
    {
        const tString& name = prefs->mGetFileName();
        // Comparing lengths first skips mStrCmp for names that cannot be equal.
        if (name.mStrLen() == fileName.mStrLen() && tString::mStrCmp(name, fileName) == 0)
            return prefs;
    }
    // The store is built and loaded while the lock is held, so two threads asking for a new name
    // get one store.
    auto* prefs = new tPreferences(fileName);
    fStores.push_back(prefs);
    return prefs;
}

bool tPrefsManager::mIsOpen(const tPreferences* prefs) const
{
    return prefs != nullptr && std::find(fStores.begin(), fStores.end(), prefs) != fStores.end();
}

tPreferences* tPrefsManager::mTakeOut(tPreferences* prefs)
{
    const auto found = std::find(fStores.begin(), fStores.end(), prefs);
    if (prefs == nullptr || found == fStores.end())
        return nullptr;
    fStores.erase(found);
    return prefs;
}

bool tPrefsManager::mSavePrefs(tPreferences* prefs)
{
    tScopedLock lock(fLock);
    return mIsOpen(prefs) && prefs->mSave();
}

void tPrefsManager::mClosePrefs(tPreferences* prefs)
{
    tScopedLock lock(fLock);
    if (mTakeOut(prefs) == nullptr)
        return;
    // The save result is ignored; the store is deleted either way.
    prefs->mSave();
    qdelete(prefs);
}

void tPrefsManager::mCloseWithoutSavingPrefs(tPreferences* prefs)
{
    tScopedLock lock(fLock);
    if (mTakeOut(prefs) != nullptr)
        qdelete(prefs);
}

void tPrefsManager::mDiscardAllPrefs(tPreferences* prefs)
{
    tScopedLock lock(fLock);
    if (mIsOpen(prefs))
        prefs->mDiscardAllPrefs();
}

void tPrefsManager::mDeInit()
{
    tScopedLock lock(fLock);
    for (tPreferences* prefs : fStores)
    {
        if (prefs->mGetSaveOnExit())
            prefs->mSave();
        qdelete(prefs);
    }
    fStores.clear();
}
