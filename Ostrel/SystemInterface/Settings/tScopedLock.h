#pragma once

#include "SystemInterface/tMutex.h"

// Holds a tMutex for the life of the object.
class tScopedLock
{
public:
    explicit tScopedLock(tMutex& mutex) : fMutex(mutex) { fMutex.mLock(); }
    ~tScopedLock() { fMutex.mUnlock(); }
    tScopedLock(const tScopedLock&) = delete;
    tScopedLock& operator=(const tScopedLock&) = delete;

private:
    tMutex& fMutex;
};
