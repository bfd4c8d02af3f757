#pragma once

#include "StringsAndText/tString.h"

#include <cstdint>

class tUIMetaData;
class tUIProperty;
class tVoidObject;

// The base of everything configurable by name: controls and the value objects
// of layout elements. Property values live in the class tables' property
// objects under the object's id, never in the object.
//
// A class with a table of its own names it with these members:
//   using tMetaDataParent = tBase;            // whose table is the parent table
//   static constexpr const char* kClassName = "tFoo";
//   static tUIMetaData* mStaticGetMetaData(); // tObjectMetaData<tFoo>::mGetInstance()
//   tUIMetaData* mGetMetaData() const override;
//   static void mDeclareMetaData(tUIMetaData& table); // its properties and overrides
// and optionally `static constexpr eUIObjectType kObjectType`.
class tUIObject
{
public:
    using tMetaDataParent = tVoidObject;
    static constexpr const char* kClassName = "tUIObject";

    tUIObject();
    tUIObject(const tUIObject&) = delete;
    tUIObject& operator=(const tUIObject&) = delete;

    virtual void mGetTagNameImpl(tString& out) const;
    virtual tUIMetaData* mGetMetaData() const;
    // Hands the id to the UI manager, which clears the values stored under it.
    virtual ~tUIObject();
    // Overrides call this first: it keeps the name mirror current.
    virtual void mOnPropertyChanged(const tUIProperty* property);
    virtual void mOnPropertyChanging(const tUIProperty* property);

    static tUIMetaData* mStaticGetMetaData();
    static void mDeclareMetaData(tUIMetaData& table);

    const tString& mGetName() const { return fName; }
    void mSetName(const tString& name);
    uint32_t mGetId() const { return fId; }

    // The next id to hand out; 0 is never an id.
    static uint32_t fNextUIObjectId;

protected:
    tString fName;
    uint32_t fId;
};

uint32_t gGetUIObjectId(const tUIObject* object);
