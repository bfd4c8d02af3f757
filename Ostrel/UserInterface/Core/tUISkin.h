#pragma once

#include "StringsAndText/tString.h"
#include "UserInterface/Core/tSkinValue.h"

// A named bundle of property values for one control type (tag); the empty
// name makes it the type's default skin.
class tUISkin
{
public:
    explicit tUISkin(const tString& type) : fType(type) {}
    tUISkin(const tString& type, const tString& name) : fType(type), fName(name) {}
    tUISkin(const tUISkin&) = delete;
    tUISkin& operator=(const tUISkin&) = delete;
    virtual ~tUISkin() = default;

    const tString& mGetType() const { return fType; }
    const tString& mGetName() const { return fName; }
    bool mIsDefaultSkin() const { return fName.mIsEmpty(); }
    // Takes ownership; the same object twice is kept once, two of one name
    // both stay and apply in order.
    void mAddProperty(tSkinProperty* property) { fProperties.mAdd(property); }
    unsigned long mGetPropertyCount() const { return fProperties.mGetCount(); }
    tSkinProperty* mGetProperty(unsigned long index) const { return fProperties.mGetAt(index); }

private:
    tString fType;
    tString fName;
    tSkinPropertyList fProperties;
};
