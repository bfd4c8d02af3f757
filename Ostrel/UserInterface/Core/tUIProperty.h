#pragma once

#include "StringsAndText/tString.h"

#include <cstdint>
#include <unordered_map>

class tUIObject;
class tUIPropertyReader;

// Flag bits of a property.
enum eUIPropertyFlags : uint32_t
{
    // An unset value read by name asks the object's parent.
    kPropertyInherited = 0x1,
    // Declared by one class, given to objects of others (the dock's "Dock").
    kPropertyAttached = 0x2,
    // The object hears of each change before and after it.
    kPropertyNotifyOwner = 0x4,
    // With kPropertyNotifyOwner: a change invalidates rendering, or layout.
    kPropertyAffectsRendering = 0x8,
    kPropertyAffectsLayout = 0x10,
};

// One named property of a class table. It describes the property and keeps the
// values of every object that has one, keyed by object id, each with the source
// it came from; objects store nothing themselves.
class tUIProperty
{
public:
    // Where a value came from. A skin never replaces code or layout values.
    enum eValueSource : int32_t
    {
        kValueSourceUnset = 0,
        kValueSourceCode = 1,
        kValueSourceLayout = 2,
        kValueSourceSkin = 3,
    };

    tUIProperty(const tString& name, uint32_t flags, const tString& documentation,
                const tString& typeName);
    tUIProperty(const tUIProperty&) = delete;
    tUIProperty& operator=(const tUIProperty&) = delete;
    virtual ~tUIProperty();

    // A new reader for the value elements of this property's type; the caller
    // deletes it.
    virtual tUIPropertyReader* mCreateReader() = 0;
    // Changes the source of an existing value; never the value, never notifies.
    virtual void mChangeValueSource(tUIObject* obj, eValueSource source);
    // Drops one object's value, or every object's; nobody is notified.
    virtual void mClearValue(uint32_t id) = 0;
    virtual void mClearScreenValues() = 0;
    // The same kind of property with the same description and default, no values.
    virtual tUIProperty* mDuplicateProperty() = 0;
    virtual bool mGetAsString(const tUIObject* obj, tString& out) const = 0;
    virtual eValueSource mGetValueSource(const tUIObject* obj) const;
    // Whether the object has an entry at all, whatever its source.
    virtual bool mHasValue(const tUIObject* obj) const;
    virtual void mSetFromReader(tUIObject* obj, tUIPropertyReader* reader) = 0;
    // Whether the text was accepted; a refused text changes nothing.
    virtual bool mSetFromString(tUIObject* obj, const tString& text) = 0;

    void mOnInstancePropertyChanging(tUIObject* obj) const;
    void mOnInstancePropertyChanged(tUIObject* obj) const;
    bool mNotifiesOwner() const { return (fFlags & kPropertyNotifyOwner) != 0; }

    const tString& mGetName() const { return fName; }
    const tString& mGetDocumentationString() const { return fDocumentation; }
    const tString& mGetTypeName() const { return fTypeName; }

    uint32_t fFlags;
    tString fName;
    tString fDocumentation;
    tString fTypeName;

protected:
    // Erases one object's entry. The same object is cleared through every table
    // that shares the property: after the first time, one comparison.
    template <class tEntries>
    static void mClearEntry(tEntries& entries, uint32_t id, uint32_t& lastClearedId)
    {
        if (id == lastClearedId)
            return;
        lastClearedId = id;
        entries.erase(id);
    }

    // Sources of handler properties, whose values live in the objects. Every
    // control has entries in many properties: looked up by id in constant time.
    std::unordered_map<uint32_t, eValueSource> fValueSources;
};
