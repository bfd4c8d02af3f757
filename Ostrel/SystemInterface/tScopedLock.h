#pragma once

#include "SystemInterface/tMutex.h"

// Holds a tMutex from construction to destruction, so that no early return can
// leave it held. mUnlock and mLock let go of it and take it back in between (for
// a wait); the destructor releases it only when it is held.
class tScopedLock
{
public:
    explicit tScopedLock(tMutex& mutex) : fMutex(mutex) { fMutex.mLock(); }
    ~tScopedLock()
    {
        if (fHeld)
            fMutex.mUnlock();
    }
    tScopedLock(const tScopedLock&) = delete;
    tScopedLock& operator=(const tScopedLock&) = delete;

    void mUnlock()
    {
        if (fHeld)
            fMutex.mUnlock();
        fHeld = false;
    }
    void mLock()
    {
        if (!fHeld)
            fMutex.mLock();
        fHeld = true;
    }

private:
    tMutex& fMutex;
    bool fHeld = true;
};
