/*
 * Keeps one value per object in a map keyed by the object's id, each with the source that set it;
 * objects without an entry read the single default. Text and readers both lead into mSetValue,
 * which skips equal writes, wraps a real change in the owner's changing and changed notifications,
 * and marks the value as set by code. Callers such as skins then change the source through
 * mChangeValueSource. fLastClearedId is reset whenever an entry is added or a source changes, and
 * mClearEntry gets it when a value is cleared.
 */
#pragma once

#include "UserInterface/Core/qUIValueEquality.h"
#include "UserInterface/Core/tUIObject.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Core/tUIPropertyValueConverter.h"
#include "UserInterface/Core/tUITypedPropertyReader.h"

#include <cstdint>
#include <unordered_map>

// A property of value type T that stores every object's value with its source.
// Text goes through tUIPropertyValueConverter<T>.
template <class T>
class tUITypedProperty : public tUIProperty
{
public:
    // One object's value and its source; a pair built by default is unset and holds a
    // value-initialised T.
    struct tSourceValuePair
    {
        tSourceValuePair() = default;
        tSourceValuePair(eValueSource source, const T& value) : fSource(source), fValue(value) {}
        tSourceValuePair(const tSourceValuePair&) = default;
        tSourceValuePair& operator=(const tSourceValuePair&) = default;
        virtual ~tSourceValuePair() = default;

        eValueSource fSource = kValueSourceUnset;
        T fValue{};
    };

    tUITypedProperty(const tString& name, uint32_t flags, T defaultValue,
                     const tString& documentation, const tString& typeName)
        : tUIProperty(name, flags, documentation, typeName), fDefaultValue(std::move(defaultValue))
    {
    }

    tUIPropertyReader* mCreateReader() override { return new tUITypedPropertyReader<T>(this); }

    // Only changes an existing entry; an object with no stored value gets none.
    void mChangeValueSource(tUIObject* obj, eValueSource source) override
    {
        auto entry = fValues.find(gGetUIObjectId(obj));
        if (entry == fValues.end())
            return;
        entry->second.fSource = source;
        fLastClearedId = 0;
    }

    void mClearValue(uint32_t id) override { mClearEntry(fValues, id, fLastClearedId); }

    void mClearScreenValues() override
    {
        fLastClearedId = 0;
        fValues.clear();
    }

    // Copies the name, flags, default and texts, but none of the stored values.
    tUIProperty* mDuplicateProperty() override
    {
        return new tUITypedProperty<T>(fName, fFlags, fDefaultValue, fDocumentation, fTypeName);
    }

    // Writes the stored value or the default; the converter decides whether there is a text form.
    bool mGetAsString(const tUIObject* obj, tString& out) const override
    {
        T value = mGetValue(obj);
        return tUIPropertyValueConverter<T>::mConvertFrom(out, value);
    }

    eValueSource mGetValueSource(const tUIObject* obj) const override
    {
        auto entry = fValues.find(gGetUIObjectId(obj));
        return entry != fValues.end() ? entry->second.fSource : kValueSourceUnset;
    }

    bool mHasValue(const tUIObject* obj) const override
    {
        return fValues.count(gGetUIObjectId(obj)) != 0;
    }

    void mSetFromReader(tUIObject* obj, tUIPropertyReader* reader) override
    {
        if (auto* typed = dynamic_cast<tUITypedPropertyReader<T>*>(reader))
            mSetValue(obj, typed->mGetValue());
    }

    // Starts from the current value, so a converter that refuses the text leaves it as it was and
    // nothing is stored.
    bool mSetFromString(tUIObject* obj, const tString& text) override
    {
        T value = mGetValue(obj);
        if (!tUIPropertyValueConverter<T>::mConvertTo(value, text))
            return false;
        mSetValue(obj, value);
        return true;
    }

    // The stored value, else the default; valid until the values change.
    const T& mGetValue(const tUIObject* obj) const
    {
        auto entry = fValues.find(gGetUIObjectId(obj));
        return entry != fValues.end() ? entry->second.fValue : fDefaultValue;
    }

    // The first write always stores and notifies, even the default; an equal
    // write does nothing, not even to the source; a different one stores it
    // with source code.
    void mSetValue(tUIObject* obj, const T& value)
    {
        if (obj == nullptr)
            return;
        const uint32_t id = gGetUIObjectId(obj);
        auto entry = fValues.find(id);
        if (entry != fValues.end() && qUIValuesEqual(entry->second.fValue, value))
            return;
        const bool notify = mNotifiesOwner();
        // The value is copied first: it may be a reference into this map.
        T copy(value);
        if (notify)
            mOnInstancePropertyChanging(obj);
        // Looked up again, since the changing notification may add or remove entries, and either
        // could make the earlier iterator invalid.
        entry = fValues.find(id);
        if (entry == fValues.end())
        {
            fValues.emplace(id, tSourceValuePair(kValueSourceCode, copy));
            fLastClearedId = 0;
        }
        else
        {
            entry->second.fValue = copy;
            entry->second.fSource = kValueSourceCode;
        }
        if (notify)
            mOnInstancePropertyChanged(obj);
    }

    const T& mGetDefaultValue() const { return fDefaultValue; }
    void mSetDefaultValue(const T& value) { fDefaultValue = value; }

private:
    std::unordered_map<uint32_t, tSourceValuePair> fValues;
    T fDefaultValue;
    uint32_t fLastClearedId = 0;
};
