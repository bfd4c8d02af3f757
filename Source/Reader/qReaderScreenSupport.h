#pragma once

// What the reader screen's sources share: its preference and setting reads,
// which take the default when the store is missing, and string-table texts.

#include "Source/Spine/tMainGameLoop.h"
#include "StringsAndText/tString.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/Settings/tStringManager.h"

namespace ReaderScreen
{

inline long UserInt(const char* key, long fallback)
{
    return gUserPrefs != nullptr ? gUserPrefs->mGetPrefsInt32s(tString(key), fallback) : fallback;
}

inline bool UserTruth(const char* key, bool fallback)
{
    return gUserPrefs != nullptr ? gUserPrefs->mGetPrefsITruth(tString(key), fallback) : fallback;
}

inline long SettingInt(const char* key, long fallback)
{
    return gSettings != nullptr ? gSettings->mGetPrefsInt32s(tString(key), fallback) : fallback;
}

inline tString SettingString(const char* key)
{
    return gSettings != nullptr ? gSettings->mGetPrefsString(tString(key), tString()) : tString();
}

// The text of a string id; empty when the table lacks it.
inline tString Text(const char* id)
{
    tString text;
    if (id == nullptr || *id == '\0' || !gStringManager.mGetString(text, tString(id)))
        return tString();
    return text;
}

} // namespace ReaderScreen
