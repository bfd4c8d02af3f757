#pragma once

#include "UserInterface/Core/tUIEventHandler.h"

// A handler that calls a member function on an object it does not own; whoever
// adds it for an object that can die first removes it before then. Final: an
// event tells its handlers apart by their exact class.
template <class C, class Args>
class tUIMethodEventHandler final : public tUIEventHandler<Args>
{
public:
    using tMethod = void (C::*)(void* sender, Args* args);

    tUIMethodEventHandler(C* object, tMethod method) : fObject(object), fMethod(method) {}

    void mInvoke(void* sender, Args* args) override
    {
        if (fObject && fMethod)
            (fObject->*fMethod)(sender, args);
    }

    C* mGetObject() const { return fObject; }
    tMethod mGetMethod() const { return fMethod; }

private:
    C* fObject;
    tMethod fMethod;
};
