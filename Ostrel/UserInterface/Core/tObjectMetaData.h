#pragma once

#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tVoidObject.h"

// The table of class T, built on first use and left alive at exit, so that no
// property (and no bitmap a default holds) is destroyed after the graphics
// context has gone. T names its table's parent class (tMetaDataParent), its
// class name (kClassName), optionally its object type (kObjectType), and
// declares its properties in mDeclareMetaData.
template <class T>
class tObjectMetaData : public tUIMetaData
{
public:
    static tObjectMetaData* mGetInstance()
    {
        // Guarded one-time construction; the parent tables are built on demand
        // while the declarations ask the chain.
        static tObjectMetaData* table = new tObjectMetaData();
        return table;
    }

    tUIMetaData* mGetParentMetaData() override { return T::tMetaDataParent::mStaticGetMetaData(); }

    tString mGetClassName() const override { return tString(T::kClassName); }

    eUIObjectType mGetObjectType() override
    {
        // A class states its kind once; the classes below it inherit the
        // statement with the name.
        if constexpr (requires { T::kObjectType; })
            return T::kObjectType;
        else
            return tUIMetaData::mGetObjectType();
    }

    tUIMetaData* mGetOwnerOfProperty(const tString& name) override
    {
        if (fProperties.count(name) != 0)
            return this;
        tUIMetaData* parent = mGetParentMetaData();
        return parent != nullptr ? parent->mGetOwnerOfProperty(name) : nullptr;
    }

private:
    tObjectMetaData() { T::mDeclareMetaData(*this); }
};
