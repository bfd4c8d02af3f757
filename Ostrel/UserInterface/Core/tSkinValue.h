#pragma once

#include "StringsAndText/tString.h"

#include <vector>

class tSkinProperty;

// An ordered list of skin properties, owned; the same object is kept once.
class tSkinPropertyList
{
public:
    tSkinPropertyList() = default;
    tSkinPropertyList(const tSkinPropertyList&) = delete;
    tSkinPropertyList& operator=(const tSkinPropertyList&) = delete;
    ~tSkinPropertyList();

    void mAdd(tSkinProperty* property);
    unsigned long mGetCount() const { return fProperties.size(); }
    // Null past the end.
    tSkinProperty* mGetAt(unsigned long index) const;

private:
    std::vector<tSkinProperty*> fProperties;
};

// A skin property's value: its text form, or, with sub-properties, the name of
// a value type ("Font", "Image") whose object the sub-properties fill.
class tSkinValue
{
public:
    explicit tSkinValue(const tString& text) : fValue(text) {}
    tSkinValue(const tSkinValue&) = delete;
    tSkinValue& operator=(const tSkinValue&) = delete;
    virtual ~tSkinValue() = default;

    const tString& mGetValue() const { return fValue; }
    // Takes ownership; the same object twice is kept once.
    void mAddProperty(tSkinProperty* property) { fProperties.mAdd(property); }
    unsigned long mGetPropertyCount() const { return fProperties.mGetCount(); }
    // Null past the end.
    tSkinProperty* mGetProperty(unsigned long index) const { return fProperties.mGetAt(index); }

private:
    tString fValue;
    tSkinPropertyList fProperties;
};
