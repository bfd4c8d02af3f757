/*
 * Implements a typed property whose value lives outside it. Each read or write builds a fresh H
 * and passes it the object and the property's name, so nothing is kept in H between calls. The
 * property itself records, per object id, where each value came from, and every write through it
 * marks that source as code. Writes are wrapped in the owner's changing and changed notifications
 * when mNotifiesOwner is true. A write is skipped when the new value already equals what the
 * object shows.
 */
#pragma once

#include "UserInterface/Core/qUIValueEquality.h"
#include "UserInterface/Core/tUIObject.h"
#include "UserInterface/Core/tUIPropertyWithHandler.h"
#include "UserInterface/Core/tUITypedPropertyReader.h"

// A handler property: every operation asks a fresh H, a tUIPropertyHandler<T>.
template <class T, class H>
class tUITypedPropertyWithHandler : public tUIPropertyWithHandler<T>
{
public:
    using tUIPropertyWithHandler<T>::tUIPropertyWithHandler;

    // The reader points back at this property, so its mSetProperty lands in mSetFromReader below.
    tUIPropertyReader* mCreateReader() override { return new tUITypedPropertyReader<T>(this); }

    tUIProperty* mDuplicateProperty() override
    {
        // Passes on name, flags, documentation and type name only; the per-object value sources
        // are not handed to the copy.
        return new tUITypedPropertyWithHandler<T, H>(this->fName, this->fFlags,
                                                     this->fDocumentation, this->fTypeName);
    }

    bool mGetAsString(const tUIObject* obj, tString& out) const override
    {
        H handler;
        return handler.mWriteToString(obj, this->fName, out);
    }

    void mSetFromReader(tUIObject* obj, tUIPropertyReader* reader) override
    {
        // Only a reader of exactly this T supplies a value; any other reader is ignored without
        // error.
        if (auto* typed = dynamic_cast<tUITypedPropertyReader<T>*>(reader))
            mSetValue(obj, typed->mGetValue());
    }

    // The text it already shows changes nothing; any other text is handed to
    // the handler and recorded as a code write, even when the handler refuses.
    bool mSetFromString(tUIObject* obj, const tString& text) override
    {
        if (obj == nullptr)
            return false;
        H handler;
        tString current;
        // A handler that cannot write the current text fails the comparison, so the new text is
        // still handed over.
        if (handler.mWriteToString(obj, this->fName, current) && qUIValuesEqual(current, text))
            return true;
        if (this->mNotifiesOwner())
            this->mOnInstancePropertyChanging(obj);
        const bool accepted = handler.mReadFromString(obj, this->fName, text);
        mRecordWrite(obj);
        if (this->mNotifiesOwner())
            this->mOnInstancePropertyChanged(obj);
        return accepted;
    }

    T mGetValue(const tUIObject* obj) const override
    {
        H handler;
        T value{};
        handler.mGetValue(obj, this->fName, value);
        return value;
    }

    // Without an entry it always writes, even the value the object holds.
    void mSetValue(tUIObject* obj, const T& value) override
    {
        if (obj == nullptr)
            return;
        // The shortcut needs a stored entry because mGetValue ignores whether the handler found a
        // value, so without one it yields a default T that could match by chance.
        if (this->mHasValue(obj) && qUIValuesEqual(mGetValue(obj), value))
            return;
        if (this->mNotifiesOwner())
            this->mOnInstancePropertyChanging(obj);
        H handler;
        handler.mSetValue(obj, this->fName, value);
        mRecordWrite(obj);
        if (this->mNotifiesOwner())
            this->mOnInstancePropertyChanged(obj);
    }

private:
    void mRecordWrite(const tUIObject* obj)
    {
        // Keyed by object id, so one property object keeps a separate source for every instance.
        // Clearing fLastClearedId makes a new write end any earlier clear.
        this->fValueSources[gGetUIObjectId(obj)] = tUIProperty::kValueSourceCode;
        this->fLastClearedId = 0;
    }
};
