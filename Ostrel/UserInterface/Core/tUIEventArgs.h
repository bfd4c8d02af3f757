#pragma once

class tUIObject;

// The arguments every control event carries: the object that raised it and a
// handled flag, which stops the remaining handlers and the routing through the
// tree. Records are built on the raiser's stack and live for that one call.
class tUIEventArgs
{
public:
    explicit tUIEventArgs(tUIObject* source) : fSource(source) {}
    // Only the build's non-virtual-destructor check needs it: records are never
    // deleted through a base pointer.
    virtual ~tUIEventArgs() = default;

    tUIObject* mGetSource() const { return fSource; }

    virtual bool mIsHandled() const = 0;
    virtual void mSetHandled(bool handled) = 0;

protected:
    tUIEventArgs(const tUIEventArgs&) = default;
    tUIEventArgs& operator=(const tUIEventArgs&) = default;

private:
    tUIObject* fSource; // not owned
};
