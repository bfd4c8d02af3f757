#pragma once

// The engine's sound system: the OpenAL device and context, every loaded sound
// by name, the sounds playing with their finished callbacks, a playlist, the
// master volume and, in threaded mode, the update thread that keeps streaming
// sounds fed (every 20 ms; it holds the lock only while refilling).
//
// One manager at a time: the two process-wide flags below belong to it.
//
// Locking: in threaded mode every operation of the manager and of its sounds
// runs under one recursive mutex, so the thread's refills never overlap a play,
// stop or pause. Finished callbacks run with the mutex held, on the thread that
// removes the entry. A handle that plays passes its own address to its sound,
// so a playing handle (a playlist entry too) must stay where it is.

#include "Sound/tSoundHandle.h"
#include "StringsAndText/tString.h"
#include "SystemInterface/tMutex.h"

#include <AL/alc.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class tIOInterface;
class tSoundData;

// Set from a successful mInitialize until mShutDown; the update thread runs and
// mUpdateSounds works only while it is set.
extern std::atomic<bool> gSoundFileManagerActive;
// Set by the update thread as its last action (and by mInitialize in
// non-threaded mode).
extern std::atomic<bool> gSoundUpdateThreadKilled;

class tSoundFileManager
{
public:
    using tFinishedCallback = void (*)(tSoundData* sound, void* userData);

    // Not threaded.
    tSoundFileManager();
    explicit tSoundFileManager(bool threaded);
    tSoundFileManager(const tSoundFileManager&) = delete;
    tSoundFileManager& operator=(const tSoundFileManager&) = delete;
    virtual ~tSoundFileManager();

    // Opens the named output device (null: the default one). False, with one
    // line on the log, when none opens: every call still answers, no sound is
    // valid, and the master volume is kept.
    bool mInitialize(const char* deviceName);
    // The same over a device the caller opened (a loopback device, with the
    // attributes its context needs); the manager takes it and closes it.
    bool mInitialize(ALCdevice* device, const ALCint* contextAttributes);
    bool mSetSoundDevice(const char* deviceName);
    bool mDisconnectFromSoundDevice();
    bool mGetAvailableSoundDevices(std::vector<tString>& names);
    // Stops the update thread, deletes every sound and closes the device; true
    // at once when not initialised.
    bool mShutDown();

    // The named sound, loaded (and kept under its name) when unknown, even when
    // it cannot be loaded; a known sound that is not valid is loaded again and
    // null returned for this call.
    tSoundData* mLoadSound(const tString& name, bool streaming);
    // A sound over the stream, in the name's place; null for a null stream or one
    // that cannot be read. With ownsStream the stream is taken in every case
    // (deleted when it is not used).
    tSoundData* mLoadSound(const tString& name, tIOInterface* stream, bool streaming,
                           bool ownsStream);
    // The named sound (loaded when unknown) started; the sound, also when it did
    // not start, or null.
    virtual tSoundData* mPlaySound(const tString& name, bool loop, bool streaming,
                                   tFinishedCallback finished, void* userData);
    // A handle on the named sound, made when unknown and its file exists; a new
    // sound that is not valid is not kept (the handle is then not valid).
    tSoundHandle mGetSoundHandle(const tString& name, bool streaming);
    // One handle fewer; the last one deletes the sound. The handle's own playing
    // entry goes with it. The handle is emptied.
    void mReleaseSoundHandle(tSoundHandle& handle);
    void mUnloadSound(tSoundData* sound);
    // Deletes every sound, without callbacks.
    void mUnloadAllSounds();
    bool mSoundDataIsValid(tSoundData* sound);

    // Stops every playing sound that does not ignore stop-all; the next update
    // drops them.
    void mStopAllSounds();
    void mPauseAllSounds();
    // Stops the sound and drops its playing entry without its callback.
    void mDeactivateSound(tSoundData* sound);
    void mDeactivateSound(tSoundHandle& handle);
    // A sound that started: its entry goes first in the playing list, replacing
    // an earlier one (whose callback is called).
    void mAddToActiveSounds(tSoundData* sound, tFinishedCallback finished, void* userData);

    // The listener gain, 1.0 for full volume.
    void mSetMasterVolume(float gain);
    float mGetMasterVolume();

    void mLock();
    void mUnlock();

    // Per frame: drops the sounds that ended (calling their callbacks; in
    // non-threaded mode after feeding them) and moves the playlist on.
    void mUpdateSounds();
    // The update thread's work: feeds every playing sound.
    void mThreadUpdate();

    void mAddSoundToPlaylist(tSoundHandle& handle);
    void mPlayPlaylist(bool loop);
    void mStopPlaylist();
    void mPausePlaylist();
    bool mIsPlaylistPlaying();
    long mGetPlaylistIndex() const { return fPlaylistIndex; }

    bool mIsThreaded() const { return fThreaded; }
    bool mIsInitialized() const { return fInitialized; }

private:
    struct tActiveSound
    {
        tSoundData* fSound;
        tFinishedCallback fFinished;
        void* fUserData;
        uint64_t fId;
    };

    friend void* UpdateSoundFileManager(void* manager);

    // A context on the device made current; the device is closed when that fails.
    bool mConnect(ALCdevice* device, const ALCint* contextAttributes);
    bool mStart();
    // Drops the sound's playing entry; with call its callback runs after.
    bool mRemoveActiveEntry(tSoundData* sound, bool call);
    tSoundHandle* mPlaylistEntry(long index);
    // Waits up to the update thread's period, or until shut-down begins.
    void mSleepBetweenUpdates();

    tMutex fMutex;
    std::map<tString, tSoundData*> fSounds;
    std::list<tActiveSound> fActiveSounds;
    uint64_t fNextActiveId = 0;
    std::thread fUpdateThread;
    std::mutex fWakeMutex;
    std::condition_variable fWake;
    std::list<tSoundHandle> fPlaylist;
    long fPlaylistIndex = -1;
    bool fPlaylistLoop = false;
    bool fInitialized = false;
    bool fThreaded = false;
    float fMasterVolume = 1.0f;
};

// The update thread's body; a null manager ends it at once.
void* UpdateSoundFileManager(void* manager);

// Reads (and so clears) the current device's error and the OpenAL error; true
// when neither reports one.
bool checkForNoOpenALErrors();
