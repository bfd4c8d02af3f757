/*
 * Implements the checked handle: each call takes the manager's lock through a scoped guard, asks
 * the manager whether the sound is still one of its own, and only then forwards to the sound.
 * Playing hands the sound a static trampoline with the handle's address as its data, and the
 * trampoline calls the callback stored on the handle, so the handle must not move while its sound
 * plays.
 */
#include "Sound/tSoundHandle.h"

#include "Sound/tSoundData.h"
#include "Sound/tSoundFileManager.h"

namespace
{

// Holds the manager's lock for a scope; nothing without a manager.
class tManagerLock
{
public:
    // With a null manager the guard does nothing, so calls on an empty handle take no lock.
    explicit tManagerLock(tSoundFileManager* manager) : fManager(manager)
    {
        if (fManager != nullptr)
            fManager->mLock();
    }
    ~tManagerLock()
    {
        if (fManager != nullptr)
            fManager->mUnlock();
    }
    tManagerLock(const tManagerLock&) = delete;
    tManagerLock& operator=(const tManagerLock&) = delete;

private:
    tSoundFileManager* fManager;
};

} // namespace

tSoundHandle::tSoundHandle(tSoundData* sound, tSoundFileManager* manager)
    : fSound(sound), fManager(manager)
{
    // The lock is taken before the check so the sound cannot be unloaded between the check and the
    // count.
    tManagerLock lock(fManager);
    if (mHandleIsValid())
        fSound->mAddHandle();
}

bool tSoundHandle::mHandleIsValid() const
{
    // The pointers are tested first, so a default-made or cleared handle never reaches the
    // manager.
    return fSound != nullptr && fManager != nullptr && fManager->mSoundDataIsValid(fSound);
}

bool tSoundHandle::mIsValid() const
{
    tManagerLock lock(fManager);
    return mHandleIsValid() && fSound->mIsValid();
}

bool tSoundHandle::mPlay(bool loop, tFinishedCallback finished, void* userData)
{
    tManagerLock lock(fManager);
    if (!mHandleIsValid())
        return false;
    // The callback and its data are kept on the handle, not given to the sound; a later mPlay
    // replaces them.
    fFinished = finished;
    fUserData = userData;
    return fSound->mPlay(loop, &tSoundHandle::mHandleSoundDataFinishedPlaying, this);
}

bool tSoundHandle::mStop()
{
    tManagerLock lock(fManager);
    return mHandleIsValid() && fSound->mStop();
}

bool tSoundHandle::mPause()
{
    tManagerLock lock(fManager);
    return mHandleIsValid() && fSound->mPause();
}

bool tSoundHandle::mIsPlaying() const
{
    tManagerLock lock(fManager);
    return mHandleIsValid() && fSound->mIsPlaying();
}

bool tSoundHandle::mIsPaused() const
{
    tManagerLock lock(fManager);
    return mHandleIsValid() && fSound->mIsPaused();
}

bool tSoundHandle::mSetVolume(float gain)
{
    tManagerLock lock(fManager);
    return mHandleIsValid() && fSound->mSetVolume(gain);
}

float tSoundHandle::mGetVolume() const
{
    tManagerLock lock(fManager);
    // An invalid handle reports 0, the same as a sound set to silence.
    return mHandleIsValid() ? fSound->mGetVolume() : 0.0f;
}

void tSoundHandle::mSetIgnoreStopAll(bool ignore)
{
    tManagerLock lock(fManager);
    if (mHandleIsValid())
        fSound->mSetIgnoreStopAll(ignore);
}

bool tSoundHandle::mGetIgnoreStopAll() const
{
    tManagerLock lock(fManager);
    return mHandleIsValid() && fSound->mGetIgnoreStopAll();
}

tSoundFileManager* tSoundHandle::mGetManager() const
{
    tManagerLock lock(fManager);
    return mHandleIsValid() ? fSound->mGetManager() : nullptr;
}

void tSoundHandle::mClear()
{
    // No lock and no count change here; fFinished and fUserData are left as they were.
    fSound = nullptr;
    fManager = nullptr;
}

void tSoundHandle::mHandleSoundDataFinishedPlaying(tSoundData*, void* handle)
{
    // The data the sound passes back is the address given in mPlay; the sound argument is ignored
    // and the user's callback gets the handle instead.
    auto* self = static_cast<tSoundHandle*>(handle);
    if (self != nullptr && self->fFinished != nullptr)
        self->fFinished(self, self->fUserData);
}
