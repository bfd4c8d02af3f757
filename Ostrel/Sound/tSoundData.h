#pragma once

#include "StringsAndText/tString.h"

class tSoundFileManager;

// One loaded sound. Sounds are made, owned and deleted by their manager; every
// operation locks through it (its recursive mutex in threaded mode, nothing
// otherwise, nor without a manager).
class tSoundData
{
public:
    using tFinishedCallback = void (*)(tSoundData* sound, void* userData);

    explicit tSoundData(tSoundFileManager* manager) : fManager(manager) {}
    virtual ~tSoundData() = default;
    tSoundData(const tSoundData&) = delete;
    tSoundData& operator=(const tSoundData&) = delete;

    // Starts from the beginning (looping or not), or resumes a paused sound;
    // finished is called with userData when the sound leaves the manager's list
    // of playing sounds.
    virtual bool mPlay(bool loop, tFinishedCallback finished, void* userData) = 0;
    virtual bool mStop() = 0;
    virtual bool mPause() = 0;
    virtual bool mIsPlaying() const = 0;
    virtual bool mIsPaused() const = 0;
    // The periodic service call; false once the sound has nothing more to do.
    virtual bool mUpdate() { return true; }
    // The sound's own gain, 1.0 for full volume.
    virtual bool mSetVolume(float) { return false; }
    virtual float mGetVolume() const { return 1.0f; }
    virtual bool mIsValid() const { return fValid; }
    virtual bool mLoadFile(const tString& name) = 0;
    // A sound that ignores stop-all keeps playing through mStopAllSounds.
    virtual void mSetIgnoreStopAll(bool ignore) { fIgnoreStopAll = ignore; }
    virtual bool mGetIgnoreStopAll() const { return fIgnoreStopAll; }
    virtual void mLock() const;
    virtual void mUnlock() const;

    tSoundFileManager* mGetManager() const { return fManager; }
    // Handles given out for this sound; the manager deletes the sound when the
    // last is released.
    long mGetHandleCount() const { return fHandleCount; }
    void mAddHandle() { ++fHandleCount; }
    // One handle fewer; the count left.
    long mRemoveHandle() { return fHandleCount > 0 ? --fHandleCount : 0; }

protected:
    bool fLoop = false;
    bool fValid = false;
    long fHandleCount = 0;
    bool fIgnoreStopAll = false;
    tSoundFileManager* fManager;
};

// Holds a sound's lock for a scope.
class tSoundLock
{
public:
    explicit tSoundLock(const tSoundData& sound) : fSound(sound) { fSound.mLock(); }
    ~tSoundLock() { fSound.mUnlock(); }
    tSoundLock(const tSoundLock&) = delete;
    tSoundLock& operator=(const tSoundLock&) = delete;

private:
    const tSoundData& fSound;
};
