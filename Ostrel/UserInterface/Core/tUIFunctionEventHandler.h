#pragma once

#include "UserInterface/Core/tUIEventHandler.h"

// A handler that calls a free function. Final: an event tells its handlers
// apart by their exact class.
template <class Args>
class tUIFunctionEventHandler final : public tUIEventHandler<Args>
{
public:
    using tFunction = void (*)(void* sender, Args* args);

    explicit tUIFunctionEventHandler(tFunction function) : fFunction(function) {}

    void mInvoke(void* sender, Args* args) override
    {
        if (fFunction)
            fFunction(sender, args);
    }

    tFunction mGetFunction() const { return fFunction; }

private:
    tFunction fFunction;
};
