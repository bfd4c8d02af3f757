#pragma once

#include "StringsAndText/tString.h"

class tSkinValue;
class tUIControl;

// One property value of a skin, by name.
class tSkinProperty
{
public:
    explicit tSkinProperty(const tString& name) : fName(name) {}
    // Takes ownership of value.
    tSkinProperty(const tString& name, tSkinValue* value) : fName(name), fValue(value) {}
    // A value of that text.
    tSkinProperty(const tString& name, const tString& text);
    tSkinProperty(const tSkinProperty&) = delete;
    tSkinProperty& operator=(const tSkinProperty&) = delete;
    virtual ~tSkinProperty();

    const tString& mGetName() const { return fName; }
    tSkinValue* mGetValue() const { return fValue; }
    // Takes ownership; an earlier value is destroyed.
    void mSetValue(tSkinValue* value);

    // Sets the control's property of this name unless code or a layout set
    // it; what the property cannot take is passed over.
    void mApplyToControl(tUIControl* control) const;

private:
    friend class tSkinPropertyList;

    tString fName;
    tSkinValue* fValue = nullptr; // owned
    bool fListed = false;         // owned by a property list, which takes it once
};
