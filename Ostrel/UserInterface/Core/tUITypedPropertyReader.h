/*
 * Adapts a property of type T to the reader interface. Whether T has element support is decided at
 * compile time by whether tUIPropertyReaderHelper<T> declares kTag. With it, tag checks and object
 * creation go to the helper. Without it, no tag is supported, no object is created and mGetValue
 * returns T{}.
 */
#pragma once

#include "StringsAndText/tString.h"
#include "UserInterface/Core/qUIValueEquality.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Core/tUIPropertyReader.h"
#include "UserInterface/Core/tUIPropertyReaderHelper.h"

// The reader of a property of type T. Only fonts and bitmaps have value
// elements; every other type supports no tag and builds a default T.
template <class T>
class tUITypedPropertyReader : public tUIPropertyReader, public tUIPropertyReaderHelper<T>
{
    using tHelper = tUIPropertyReaderHelper<T>;
    // True exactly when the helper for T declares kTag; each if constexpr below picks its branch
    // from this alone.
    static constexpr bool kHasElement = requires { tHelper::kTag; };

public:
    explicit tUITypedPropertyReader(tUIProperty* property) : tUIPropertyReader(property) {}

    tUIObject* mCreateObjectFromTag(const tString& tag) override
    {
        if constexpr (kHasElement)
            return tHelper::mCreateObjectFromTag(tag);
        else
            return nullptr;
    }

    bool mIsTypeSupported(const tString& tag) override
    {
        if constexpr (kHasElement)
            return qUIValuesEqual(tag, tString(tHelper::kTag));
        else
            return false;
    }

    void mSetProperty(tUIObject* target) override
    {
        // With no property this does nothing; for a handler property the call comes back through
        // mGetValue below.
        if (fProperty != nullptr)
            fProperty->mSetFromReader(target, this);
    }

    bool mSetValue(tUIObject*) override { return false; }

    T mGetValue()
    {
        T value{};
        if constexpr (kHasElement)
            tHelper::mGetValue(value);
        return value;
    }
};
