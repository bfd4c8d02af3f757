#pragma once

#include "StringsAndText/tString.h"

class tSoundData;

// The engine's sound file manager. Sounds are not loaded yet: every sound is
// one that cannot be loaded, so nothing plays, and no output device is opened.
// The settings it is given are kept, so that what the application asked for
// can be read back.
class tSoundFileManager
{
public:
    using tFinishedCallback = void (*)(tSoundData* sound, void* userData);

    tSoundFileManager() = default;
    // threaded: updates on a thread of their own, every call locked.
    explicit tSoundFileManager(bool threaded) : fThreaded(threaded) {}
    tSoundFileManager(const tSoundFileManager&) = delete;
    tSoundFileManager& operator=(const tSoundFileManager&) = delete;
    virtual ~tSoundFileManager();

    // Opens the named output device; false when none opens (always, for now).
    virtual bool mInitialize(const tString& deviceName);
    // The listener gain, 1.0 for full volume.
    virtual void mSetMasterVolume(float volume) { fMasterVolume = volume; }
    // Per frame: finishes the sounds that ended and calls their callbacks.
    virtual void mUpdateSounds() {}

    // Loads the named sound when it is not loaded yet and plays it; the sound,
    // or null when it cannot be loaded (then nothing plays).
    virtual tSoundData* mPlaySound(const tString& name, bool loop, bool streaming,
                                   tFinishedCallback finished, void* userData);

    bool mIsThreaded() const { return fThreaded; }
    float mGetMasterVolume() const { return fMasterVolume; }
    const tString& mGetDeviceName() const { return fDeviceName; }

private:
    bool fThreaded = false;
    float fMasterVolume = 1.0f;
    tString fDeviceName;
};
