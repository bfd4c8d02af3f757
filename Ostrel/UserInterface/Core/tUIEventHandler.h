#pragma once

// One entry of an event's handler list: calls a function or a member function
// with the sender and the event's arguments.
template <class Args>
class tUIEventHandler
{
public:
    tUIEventHandler() = default;
    tUIEventHandler(const tUIEventHandler&) = delete;
    tUIEventHandler& operator=(const tUIEventHandler&) = delete;
    virtual ~tUIEventHandler() = default;

    virtual void mInvoke(void* sender, Args* args) = 0;
};
