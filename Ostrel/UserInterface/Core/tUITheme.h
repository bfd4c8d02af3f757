#pragma once

#include "StringsAndText/tString.h"

#include <map>

class tUISkin;

// A set of skins, owned: by name (several types may share one; default skins
// under the empty name) and the default skin of each type.
class tUITheme
{
public:
    tUITheme() = default;
    tUITheme(const tUITheme&) = delete;
    tUITheme& operator=(const tUITheme&) = delete;
    virtual ~tUITheme();

    // False, and the caller keeps the skin, when one of its type and name (or
    // its type's default) is already here.
    bool mAddSkin(tUISkin* skin);
    // Null for an empty name.
    tUISkin* mGetSkinByName(const tString& type, const tString& name) const;
    tUISkin* mGetDefaultSkinByType(const tString& type) const;
    // In the order of their names.
    unsigned long mGetSkinCount() const { return fSkins.size(); }
    tUISkin* mGetSkinAt(unsigned long index) const;

private:
    std::multimap<tString, tUISkin*> fSkins; // owned
    std::map<tString, tUISkin*> fDefaultSkins;
};
