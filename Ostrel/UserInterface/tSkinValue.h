#pragma once

#include "StringsAndText/tString.h"

#include <vector>

class tSkinProperty;

// A skin property's value: its text form, or, with sub-properties, the name of
// a value type ("Font", "Image") whose object the sub-properties fill.
class tSkinValue
{
public:
    explicit tSkinValue(const tString& text) : fValue(text) {}
    tSkinValue(const tSkinValue&) = delete;
    tSkinValue& operator=(const tSkinValue&) = delete;
    virtual ~tSkinValue();

    const tString& mGetValue() const { return fValue; }
    // Takes ownership; the same object twice is kept once.
    void mAddProperty(tSkinProperty* property);
    unsigned long mGetPropertyCount() const { return fProperties.size(); }
    // Null past the end.
    tSkinProperty* mGetProperty(unsigned long index) const;

private:
    tString fValue;
    std::vector<tSkinProperty*> fProperties; // owned
};
