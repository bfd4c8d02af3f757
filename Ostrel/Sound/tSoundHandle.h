#pragma once

class tSoundData;
class tSoundFileManager;

// A checked reference to a sound of a manager: every call first asks the manager
// whether the sound still exists, so a handle whose sound was unloaded answers
// false. Copying and destroying a handle change no count; the manager's
// mGetSoundHandle and mReleaseSoundHandle do.
class tSoundHandle
{
public:
    using tFinishedCallback = void (*)(tSoundHandle* handle, void* userData);

    tSoundHandle() = default;
    // Counts one more handle on the sound when the manager knows it.
    tSoundHandle(tSoundData* sound, tSoundFileManager* manager);

    bool mHandleIsValid() const;
    // The handle and its sound are valid.
    bool mIsValid() const;
    // Plays the sound with this handle's address as its callback data: the
    // handle must stay where it is while the sound plays.
    bool mPlay(bool loop, tFinishedCallback finished, void* userData);
    bool mStop();
    bool mPause();
    bool mIsPlaying() const;
    bool mIsPaused() const;
    bool mSetVolume(float gain);
    float mGetVolume() const;
    void mSetIgnoreStopAll(bool ignore);
    bool mGetIgnoreStopAll() const;
    // The sound's manager; null when the handle is not valid.
    tSoundFileManager* mGetManager() const;
    tSoundData* mGetSoundData() const { return fSound; }
    // Forgets sound and manager (the manager's release does this).
    void mClear();

    // The sound's callback: calls the handle's own.
    static void mHandleSoundDataFinishedPlaying(tSoundData* sound, void* handle);

private:
    tSoundData* fSound = nullptr;
    tSoundFileManager* fManager = nullptr;
    tFinishedCallback fFinished = nullptr;
    void* fUserData = nullptr;
};
