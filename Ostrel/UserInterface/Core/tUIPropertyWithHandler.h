#pragma once

#include "UserInterface/Core/tUIProperty.h"

#include <cstdint>

// A property whose values live in the objects; it keeps only their sources.
template <class T>
class tUIPropertyWithHandler : public tUIProperty
{
public:
    tUIPropertyWithHandler(const tString& name, uint32_t flags, const tString& documentation,
                           const tString& typeName)
        : tUIProperty(name, flags, documentation, typeName)
    {
    }

    // Forgets the source only; the value stays in the object.
    void mClearValue(uint32_t id) override { mClearEntry(this->fValueSources, id, fLastClearedId); }

    void mClearScreenValues() override
    {
        fLastClearedId = 0;
        fValueSources.clear();
    }

    virtual T mGetValue(const tUIObject* obj) const = 0;
    virtual void mSetValue(tUIObject* obj, const T& value) = 0;

protected:
    uint32_t fLastClearedId = 0;
};
