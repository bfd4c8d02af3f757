#include "SystemInterface/tMutex.h"

tMutex::tMutex()
{
    pthread_mutex_init(&fLock, nullptr);
    pthread_mutex_init(&fGuard, nullptr);
}

tMutex::~tMutex()
{
    pthread_mutex_destroy(&fGuard);
    pthread_mutex_destroy(&fLock);
}

// Called with the guard held; the owner is only meaningful while the count is
// above 0.
bool tMutex::mHeldByCallerLocked() const
{
    return fCount > 0 && pthread_equal(fOwner, pthread_self()) != 0;
}

bool tMutex::mLock()
{
    pthread_mutex_lock(&fGuard);
    if (mHeldByCallerLocked())
    {
        ++fCount;
        pthread_mutex_unlock(&fGuard);
        return true;
    }
    ++fWaiters;
    pthread_mutex_unlock(&fGuard);

    pthread_mutex_lock(&fLock);

    pthread_mutex_lock(&fGuard);
    --fWaiters;
    fCount = 1;
    fOwner = pthread_self();
    pthread_mutex_unlock(&fGuard);
    return true;
}

bool tMutex::mTryToLock()
{
    bool locked = false;
    pthread_mutex_lock(&fGuard);
    if (fCount > 0)
    {
        if (pthread_equal(fOwner, pthread_self()) != 0)
        {
            ++fCount;
            locked = true;
        }
    }
    else if (fWaiters == 0)
    {
        // Nobody holds or waits for the lock, so it is free; trying keeps the
        // guard from ever blocking on it.
        if (pthread_mutex_trylock(&fLock) == 0)
        {
            fCount = 1;
            fOwner = pthread_self();
            locked = true;
        }
    }
    pthread_mutex_unlock(&fGuard);
    return locked;
}

void tMutex::mUnlock()
{
    pthread_mutex_lock(&fGuard);
    if (mHeldByCallerLocked())
    {
        --fCount;
        if (fCount == 0)
            pthread_mutex_unlock(&fLock);
    }
    pthread_mutex_unlock(&fGuard);
}

void tMutex::mLockInternalMutex()
{
    pthread_mutex_lock(&fGuard);
}

void tMutex::mUnlockInternalMutex()
{
    pthread_mutex_unlock(&fGuard);
}
