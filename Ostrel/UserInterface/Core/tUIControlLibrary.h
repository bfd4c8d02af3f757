#pragma once

#include "StringsAndText/tString.h"
#include "UserInterface/Core/tUIObject.h"
#include "UserInterface/Core/tUIObjectData.h"

#include <map>
#include <memory>
#include <vector>

class tUIMetaData;

// The tags of layout files mapped to the classes they stand for: each tag's
// table and factory. Also every table a registered class reads through (its
// own and its ancestors', once each), which the UI manager walks to clear the
// values of destroyed objects.
class tUIControlLibrary
{
public:
    using tObjectMap = std::map<tString, tUIObjectData*>;
    using tMetaDataList = std::vector<tUIMetaData*>;

    tUIControlLibrary() = default;
    tUIControlLibrary(const tUIControlLibrary&) = delete;
    tUIControlLibrary& operator=(const tUIControlLibrary&) = delete;
    // Deletes the records and their factories; the tables are the classes'.
    virtual ~tUIControlLibrary();

    // Under T's tag; false when the tag is already registered here (the first
    // registration stays).
    template <class T>
    bool mRegisterObject();

    // The table, then its ancestors, each unless already listed.
    void mAddMetaData(tUIMetaData* table);
    // Whether a registered tag uses the table.
    bool mIsRegistered(tUIMetaData* table) const;
    bool mIsObjectTag(const tString& tag) const;
    tUIMetaData* mGetMetaData(const tString& tag) const;
    // A new object owned by the caller; null for an unknown tag.
    tUIObject* mCreateObject(const tString& tag) const;

    tObjectMap::const_iterator mEnumerateObjects() const { return fObjects.begin(); }
    tObjectMap::const_iterator mEndOfObjects() const { return fObjects.end(); }
    tMetaDataList::const_iterator mEnumerateMetaData() const { return fMetaData.begin(); }
    tMetaDataList::const_iterator mEndOfMetaData() const { return fMetaData.end(); }

    // The tag T's layouts use: T::kTagName when it names one, else what an
    // instance reports.
    template <class T>
    static tString mGetTagOf();

private:
    bool mAddObject(const tString& tag, tUIObjectData* data);

    tObjectMap fObjects;
    tMetaDataList fMetaData;
};

template <class T>
tString tUIControlLibrary::mGetTagOf()
{
    if constexpr (requires { T::kTagName; })
        return tString(T::kTagName);
    else
    {
        const std::unique_ptr<T> probe(new T);
        tString tag;
        probe->mGetTagNameImpl(tag);
        return tag;
    }
}

template <class T>
bool tUIControlLibrary::mRegisterObject()
{
    const tString tag = mGetTagOf<T>();
    if (fObjects.count(tag) != 0)
        return false;
    return mAddObject(tag,
                      new tUIObjectData(T::mStaticGetMetaData(), new tUITypedObjectFactory<T>));
}
