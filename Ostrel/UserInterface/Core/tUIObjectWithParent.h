#pragma once

#include "UserInterface/Core/tUIMulticastEventHandler.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIObject.h"

// An object with a parent object, whose inherited properties it reads when it
// has no value of its own.
class tUIObjectWithParent : public tUIObject
{
public:
    using tMetaDataParent = tUIObject;
    static constexpr const char* kClassName = "tUIObjectWithParent";

    tUIMetaData* mGetMetaData() const override;
    static tUIMetaData* mStaticGetMetaData();
    static void mDeclareMetaData(tUIMetaData& table);

    tUIObject* mGetParent() const { return fParent; }
    // Raises fParentChangedEvent even when the parent stays the same.
    void mSetParent(tUIObject* parent);

    tUIMulticastEventHandler<tUINotifyEventArgs> fParentChangedEvent;

protected:
    tUIObject* fParent = nullptr; // not owned
};
