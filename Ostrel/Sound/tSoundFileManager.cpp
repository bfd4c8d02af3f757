/*
 * Owns every loaded sound in a map from name to sound, and keeps a list of active sounds with
 * their finished callbacks, each entry carrying a rising id. Initializing opens an OpenAL device
 * and context, and in threaded mode starts a thread that calls each active sound's mUpdate every
 * 20 ms under the manager's lock. mUpdateSounds, called by the host, removes entries whose sounds
 * have stopped, runs their callbacks and advances the playlist of handles. Shutting down clears
 * the active flag, wakes and joins the thread, and only then deletes the sounds and disconnects
 * the device.
 */
#include "Sound/tSoundFileManager.h"

#include "Files/tIOUtils.h"
#include "IOInterface/tIOInterface.h"
#include "Sound/tMP3SoundData.h"
#include "Sound/tOggSoundData.h"
#include "Sound/tOpenALSoundData.h"
#include "Sound/tSpeexSoundData.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

// gSoundFileManagerActive is the flag the update thread and mUpdateSounds check under the lock;
// gSoundUpdateThreadKilled is set once no update thread is running.
std::atomic<bool> gSoundFileManagerActive{false};
std::atomic<bool> gSoundUpdateThreadKilled{false};

namespace
{

constexpr auto kUpdatePeriod = std::chrono::milliseconds(20);

class tLock
{
public:
    explicit tLock(tSoundFileManager& manager) : fManager(manager) { fManager.mLock(); }
    ~tLock() { fManager.mUnlock(); }
    tLock(const tLock&) = delete;
    tLock& operator=(const tLock&) = delete;

private:
    tSoundFileManager& fManager;
};

bool Contains(const tString& name, const char* text)
{
    // The text may appear anywhere in the name, not only at its end.
    return name.mFindPositionReversed(text) >= 0;
}

// Which sound class plays a name; the three ways in test the names differently.
enum class eSoundKind
{
    kOpenAL,
    kOgg,
    kSpeex,
    kMP3
};

eSoundKind KindForLoad(const tString& name)
{
    if (Contains(name, ".ogg") || Contains(name, ".OGG"))
        return eSoundKind::kOgg;
    if (Contains(name, ".spx") || Contains(name, ".SPX"))
        return eSoundKind::kSpeex;
    if (Contains(name, ".mp3") || Contains(name, ".MP3"))
        return eSoundKind::kMP3;
    return eSoundKind::kOpenAL;
}

eSoundKind KindForHandle(const tString& name)
{
    // Only lowercase .ogg and .spx pick a decoder here; any other name, .mp3 included, goes to the
    // generic reader.
    if (Contains(name, ".ogg"))
        return eSoundKind::kOgg;
    if (Contains(name, ".spx"))
        return eSoundKind::kSpeex;
    return eSoundKind::kOpenAL;
}

eSoundKind KindForStream(const tString& name)
{
    const eSoundKind kind = KindForLoad(name);
    // A sound loaded from a stream never uses the MP3 class; an .mp3 name goes to the generic
    // reader.
    return kind == eSoundKind::kMP3 ? eSoundKind::kOpenAL : kind;
}

tSoundData* MakeSound(eSoundKind kind, tSoundFileManager* manager, const tString& name,
                      bool streaming)
{
    switch (kind)
    {
    case eSoundKind::kOgg:
        return new tOggSoundData(manager, name, streaming);
    case eSoundKind::kSpeex:
        return new tSpeexSoundData(manager, name, streaming);
    case eSoundKind::kMP3:
        return new tMP3SoundData(manager, name, streaming);
    case eSoundKind::kOpenAL:
        break;
    }
    // The generic reader is the fallback for every kind not handled above.
    return new tOpenALSoundData(manager, name, streaming);
}

tSoundData* MakeSound(eSoundKind kind, tSoundFileManager* manager, const tString& name,
                      tIOInterface* stream, bool streaming, bool ownsStream)
{
    switch (kind)
    {
    case eSoundKind::kOgg:
        return new tOggSoundData(manager, name, stream, streaming, ownsStream);
    case eSoundKind::kSpeex:
        return new tSpeexSoundData(manager, name, stream, streaming, ownsStream);
    case eSoundKind::kMP3:
        return new tMP3SoundData(manager, name, stream, streaming, ownsStream);
    case eSoundKind::kOpenAL:
        break;
    }
    return new tOpenALSoundData(manager, name, stream, streaming, ownsStream);
}

} // namespace

bool checkForNoOpenALErrors()
{
    // Without a current context, alcGetError gets a null device. Both error states are read, so
    // each call also clears them.
    ALCcontext* context = alcGetCurrentContext();
    ALCdevice* device = context != nullptr ? alcGetContextsDevice(context) : nullptr;
    const ALCenum deviceError = alcGetError(device);
    const ALenum error = alGetError();
    return deviceError == ALC_NO_ERROR && error == AL_NO_ERROR;
}

tSoundFileManager::tSoundFileManager() : tSoundFileManager(false) {}

tSoundFileManager::tSoundFileManager(bool threaded) : fThreaded(threaded) {}

tSoundFileManager::~tSoundFileManager()
{
    mShutDown();
    // Sounds loaded without a device are still here.
    mUnloadAllSounds();
    fPlaylist.clear();
}

void tSoundFileManager::mLock()
{
    if (fThreaded)
        fMutex.mLock();
}

void tSoundFileManager::mUnlock()
{
    if (fThreaded)
        fMutex.mUnlock();
}

bool tSoundFileManager::mInitialize(const char* deviceName)
{
    tLock lock(*this);
    // A second call with a device name succeeds without doing anything, while the device overload
    // below refuses when already initialized.
    if (fInitialized)
        return true;
    if (!mSetSoundDevice(deviceName))
    {
        std::fprintf(stderr, "[Ostrel] No sound output: the device %s%s%s could not be opened.\n",
                     deviceName != nullptr ? "\"" : "",
                     deviceName != nullptr ? deviceName : "by default",
                     deviceName != nullptr ? "\"" : "");
        return false;
    }
    return mStart();
}

bool tSoundFileManager::mInitialize(ALCdevice* device, const ALCint* contextAttributes)
{
    tLock lock(*this);
    if (fInitialized || !mConnect(device, contextAttributes))
        return false;
    return mStart();
}

bool tSoundFileManager::mConnect(ALCdevice* device, const ALCint* contextAttributes)
{
    // mConnect takes over the device: when no context can be made current, the device is closed
    // here.
    if (device == nullptr)
        return false;
    ALCcontext* context = alcCreateContext(device, contextAttributes);
    if (context == nullptr)
    {
        alcCloseDevice(device);
        return false;
    }
    if (!alcMakeContextCurrent(context))
    {
        alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    // Gain does not fall off with distance; the master volume set before applies.
    alDistanceModel(AL_NONE);
    // A master volume set before any context existed is applied now.
    alListenerf(AL_GAIN, fMasterVolume);
    checkForNoOpenALErrors();
    return true;
}

bool tSoundFileManager::mStart()
{
    gSoundFileManagerActive = true;
    fInitialized = true;
    if (!fThreaded)
    {
        // No thread runs in this mode, so the killed flag is set at once and the host drives
        // updates through mUpdateSounds.
        gSoundUpdateThreadKilled = true;
        return true;
    }
    gSoundUpdateThreadKilled = false;
    try
    {
        // std::thread throws std::system_error when it cannot start a thread, and everything set
        // up above is then undone.
        fUpdateThread = std::thread(&UpdateSoundFileManager, this);
    }
    catch (const std::system_error&)
    {
        std::fprintf(stderr, "[Ostrel] No sound: the update thread could not be started.\n");
        gSoundFileManagerActive = false;
        gSoundUpdateThreadKilled = true;
        mDisconnectFromSoundDevice();
        fInitialized = false;
        return false;
    }
    return true;
}

bool tSoundFileManager::mSetSoundDevice(const char* deviceName)
{
    tLock lock(*this);
    return mConnect(alcOpenDevice(deviceName), nullptr);
}

bool tSoundFileManager::mDisconnectFromSoundDevice()
{
    tLock lock(*this);
    ALCcontext* context = alcGetCurrentContext();
    if (context == nullptr)
        return false;
    ALCdevice* device = alcGetContextsDevice(context);
    // The context is released before it is destroyed, and the device only after its context is
    // gone.
    const bool released = alcMakeContextCurrent(nullptr) == ALC_TRUE;
    alcDestroyContext(context);
    if (device != nullptr)
        alcCloseDevice(device);
    return released;
}

bool tSoundFileManager::mGetAvailableSoundDevices(std::vector<tString>& names)
{
    tLock lock(*this);
    names.clear();
    if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT") != ALC_TRUE)
        return false;
    const ALCchar* list = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
    // The device list is a run of NUL-terminated names ending with an empty name, so each step
    // skips one name and its NUL.
    for (const ALCchar* name = list; name != nullptr && *name != 0; name += std::strlen(name) + 1)
        names.push_back(tString(name));
    return true;
}

bool tSoundFileManager::mShutDown()
{
    if (!fInitialized)
        return true;
    {
        tLock lock(*this);
        // The update thread reads this flag with the lock held, so clearing it under the lock
        // means the next pass leaves the loop.
        gSoundFileManagerActive = false;
    }
    if (fUpdateThread.joinable())
    {
        {
            // Taking and releasing the wake mutex before notifying means the thread is either not
            // yet waiting, and sees the cleared flag in its predicate, or already waiting, and
            // receives the notification.
            std::lock_guard<std::mutex> wake(fWakeMutex);
        }
        fWake.notify_all();
        // The thread is joined before any sound is deleted, so no update can touch a sound while
        // it is being destroyed.
        fUpdateThread.join();
    }
    tLock lock(*this);
    mUnloadAllSounds();
    if (!mDisconnectFromSoundDevice())
        return false;
    // A failed disconnect leaves the manager marked initialized.
    fInitialized = false;
    return true;
}

tSoundData* tSoundFileManager::mLoadSound(const tString& name, bool streaming)
{
    tLock lock(*this);
    auto known = fSounds.find(name);
    if (known == fSounds.end())
    {
        tSoundData* sound = MakeSound(KindForLoad(name), this, name, streaming);
        // A new sound is kept even when its load failed, so a later call can try loading it again.
        fSounds[name] = sound;
        return sound;
    }
    if (known->second->mIsValid())
        return known->second;
    // A known sound that is not valid is loaded again from its name, and this call gives back null
    // whatever that reload does.
    known->second->mLoadFile(name);
    return nullptr;
}

tSoundData* tSoundFileManager::mLoadSound(const tString& name, tIOInterface* stream,
                                          bool streaming, bool ownsStream)
{
    tLock lock(*this);
    if (stream == nullptr)
        return nullptr;
    // Until a sound takes it over, the stream belongs to this call: it is deleted here when owned
    // and cannot be opened, or when a valid sound of that name already exists.
    if (!stream->mIsOpenForRead() && !stream->mOpenForRead())
    {
        if (ownsStream)
            delete stream;
        return nullptr;
    }
    auto known = fSounds.find(name);
    if (known != fSounds.end() && known->second->mIsValid())
    {
        if (ownsStream)
            delete stream;
        return known->second;
    }
    if (known != fSounds.end())
        mUnloadSound(known->second);
    tSoundData* sound = MakeSound(KindForStream(name), this, name, stream, streaming, ownsStream);
    fSounds[name] = sound;
    return sound;
}

tSoundData* tSoundFileManager::mPlaySound(const tString& name, bool loop, bool streaming,
                                          tFinishedCallback finished, void* userData)
{
    tLock lock(*this);
    auto known = fSounds.find(name);
    // A known sound is played even when it is not valid, in which case its mPlay returns false.
    tSoundData* sound = known != fSounds.end() ? known->second : mLoadSound(name, streaming);
    if (sound != nullptr)
        sound->mPlay(loop, finished, userData);
    return sound;
}

tSoundHandle tSoundFileManager::mGetSoundHandle(const tString& name, bool streaming)
{
    tLock lock(*this);
    auto known = fSounds.find(name);
    tSoundData* sound = known != fSounds.end() ? known->second : nullptr;
    // Only a file that exists is loaded, and a sound that fails to load is deleted rather than
    // kept, so the handle may carry null.
    if (sound == nullptr && tIOUtils::mFileExists(name))
    {
        sound = MakeSound(KindForHandle(name), this, name, streaming);
        if (sound->mIsValid())
            fSounds[name] = sound;
        else
        {
            delete sound;
            sound = nullptr;
        }
    }
    return tSoundHandle(sound, this);
}

void tSoundFileManager::mReleaseSoundHandle(tSoundHandle& handle)
{
    tLock lock(*this);
    tSoundData* sound = handle.mGetSoundData();
    if (handle.mHandleIsValid())
    {
        // The last handle unloads the sound. Otherwise only a playback this handle started is
        // stopped, so its callback never reaches a handle that is gone.
        if (sound->mRemoveHandle() == 0)
            mUnloadSound(sound);
        else
        {
            // The handle goes: a sound it started must no longer call back into it.
            for (const tActiveSound& entry : fActiveSounds)
                if (entry.fSound == sound && entry.fUserData == &handle &&
                    entry.fFinished == &tSoundHandle::mHandleSoundDataFinishedPlaying)
                {
                    sound->mStop();
                    mRemoveActiveEntry(sound, true);
                    break;
                }
        }
    }
    // The handle is cleared in every case, even when it was not valid.
    handle.mClear();
}

void tSoundFileManager::mUnloadSound(tSoundData* sound)
{
    tLock lock(*this);
    if (sound == nullptr)
        return;
    for (auto it = fSounds.begin(); it != fSounds.end(); ++it)
        if (it->second == sound)
        {
            fSounds.erase(it);
            break;
        }
    // Removing the active entry runs its finished callback before the sound is deleted.
    mRemoveActiveEntry(sound, true);
    delete sound;
}

void tSoundFileManager::mUnloadAllSounds()
{
    tLock lock(*this);
    // Active entries are dropped without their callbacks. The map is swapped out first, so while
    // sounds are being destroyed, fSounds no longer lists them and mSoundDataIsValid answers
    // false.
    fActiveSounds.clear();
    std::map<tString, tSoundData*> sounds;
    sounds.swap(fSounds);
    for (auto& [name, sound] : sounds)
        delete sound;
}

bool tSoundFileManager::mSoundDataIsValid(tSoundData* sound)
{
    tLock lock(*this);
    if (sound == nullptr)
        return false;
    for (const auto& [name, known] : fSounds)
        if (known == sound)
            return true;
    return false;
}

void tSoundFileManager::mStopAllSounds()
{
    tLock lock(*this);
    for (const tActiveSound& entry : fActiveSounds)
        if (!entry.fSound->mGetIgnoreStopAll())
            entry.fSound->mStop();
}

void tSoundFileManager::mPauseAllSounds()
{
    tLock lock(*this);
    for (const tActiveSound& entry : fActiveSounds)
        entry.fSound->mPause();
}

void tSoundFileManager::mDeactivateSound(tSoundData* sound)
{
    tLock lock(*this);
    // Only a sound this manager still holds is touched; its entry is removed without running the
    // callback.
    if (!mSoundDataIsValid(sound))
        return;
    for (const tActiveSound& entry : fActiveSounds)
        if (entry.fSound == sound)
        {
            sound->mStop();
            mRemoveActiveEntry(sound, false);
            return;
        }
}

void tSoundFileManager::mDeactivateSound(tSoundHandle& handle)
{
    tLock lock(*this);
    if (handle.mHandleIsValid())
        mDeactivateSound(handle.mGetSoundData());
}

void tSoundFileManager::mAddToActiveSounds(tSoundData* sound, tFinishedCallback finished,
                                           void* userData)
{
    tLock lock(*this);
    // Each sound has at most one entry: an earlier entry is removed and its callback runs before
    // the new entry goes in front with the next id.
    mRemoveActiveEntry(sound, true);
    fActiveSounds.push_front({sound, finished, userData, ++fNextActiveId});
}

bool tSoundFileManager::mRemoveActiveEntry(tSoundData* sound, bool call)
{
    for (auto it = fActiveSounds.begin(); it != fActiveSounds.end(); ++it)
        if (it->fSound == sound)
        {
            // The entry is copied and erased before its callback runs, so the callback may change
            // the active list.
            const tActiveSound entry = *it;
            fActiveSounds.erase(it);
            if (call && entry.fFinished != nullptr)
                entry.fFinished(entry.fSound, entry.fUserData);
            return true;
        }
    return false;
}

void tSoundFileManager::mSetMasterVolume(float gain)
{
    tLock lock(*this);
    // The value is kept even without a context, so mConnect can apply it to a context made later.
    fMasterVolume = gain;
    if (alcGetCurrentContext() != nullptr)
    {
        alListenerf(AL_GAIN, gain);
        checkForNoOpenALErrors();
    }
}

float tSoundFileManager::mGetMasterVolume()
{
    tLock lock(*this);
    return fMasterVolume;
}

void tSoundFileManager::mUpdateSounds()
{
    tLock lock(*this);
    if (!gSoundFileManagerActive)
        return;
    // A callback may start, stop or unload sounds: each entry of this pass is
    // looked for again before it is handled.
    std::vector<uint64_t> pass;
    pass.reserve(fActiveSounds.size());
    for (const tActiveSound& entry : fActiveSounds)
        pass.push_back(entry.fId);
    // Looking each id up again skips entries that an earlier callback in this pass removed, and
    // ignores entries it added.
    for (uint64_t id : pass)
    {
        auto it = fActiveSounds.begin();
        while (it != fActiveSounds.end() && it->fId != id)
            ++it;
        if (it == fActiveSounds.end())
            continue;
        tSoundData* sound = it->fSound;
        const bool goesOn =
            fThreaded ? sound->mIsPlaying() || sound->mIsPaused() : sound->mUpdate();
        if (goesOn)
            continue;
        const tActiveSound entry = *it;
        fActiveSounds.erase(it);
        if (entry.fFinished != nullptr)
            entry.fFinished(entry.fSound, entry.fUserData);
    }

    if (fPlaylistIndex < 0)
        return;
    // The playlist moves on only when its current entry is neither playing nor paused. With 3
    // entries and index 2 finished, the index becomes 3, then 0 when looping or -1 otherwise.
    tSoundHandle* current = mPlaylistEntry(fPlaylistIndex);
    if (current != nullptr && (current->mIsPlaying() || current->mIsPaused()))
        return;
    ++fPlaylistIndex;
    if (fPlaylistIndex >= long(fPlaylist.size()))
        fPlaylistIndex = fPlaylistLoop && !fPlaylist.empty() ? 0 : -1;
    if (tSoundHandle* next = mPlaylistEntry(fPlaylistIndex))
        next->mPlay(false, nullptr, nullptr);
}

void tSoundFileManager::mThreadUpdate()
{
    tLock lock(*this);
    if (!gSoundFileManagerActive)
        return;
    for (const tActiveSound& entry : fActiveSounds)
        entry.fSound->mUpdate();
}

void tSoundFileManager::mSleepBetweenUpdates()
{
    std::unique_lock<std::mutex> wake(fWakeMutex);
    // The wait lasts up to one update period and ends early once shutdown clears the active flag.
    fWake.wait_for(wake, kUpdatePeriod, [] { return !gSoundFileManagerActive.load(); });
}

void* UpdateSoundFileManager(void* manager)
{
    auto* self = static_cast<tSoundFileManager*>(manager);
    if (self == nullptr)
    {
        gSoundUpdateThreadKilled = true;
        return nullptr;
    }
    for (;;)
    {
        self->mLock();
        // The loop exits with the lock still held, and the single unlock after the loop releases
        // it.
        if (!gSoundFileManagerActive)
            break;
        self->mThreadUpdate();
        self->mUnlock();
        self->mSleepBetweenUpdates();
    }
    self->mUnlock();
    gSoundUpdateThreadKilled = true;
    return nullptr;
}

tSoundHandle* tSoundFileManager::mPlaylistEntry(long index)
{
    // An index of -1, meaning no current entry, or one past the end, gives null.
    if (index < 0 || index >= long(fPlaylist.size()))
        return nullptr;
    auto it = fPlaylist.begin();
    std::advance(it, index);
    return &*it;
}

void tSoundFileManager::mAddSoundToPlaylist(tSoundHandle& handle)
{
    tLock lock(*this);
    if (handle.mHandleIsValid())
        fPlaylist.push_back(handle);
}

void tSoundFileManager::mPlayPlaylist(bool loop)
{
    tLock lock(*this);
    if (fPlaylist.empty())
        return;
    // A playlist that was not stopped starts again at its current entry rather than at the first.
    if (fPlaylistIndex < 0)
        fPlaylistIndex = 0;
    if (tSoundHandle* entry = mPlaylistEntry(fPlaylistIndex))
        entry->mPlay(false, nullptr, nullptr);
    fPlaylistLoop = loop;
}

void tSoundFileManager::mStopPlaylist()
{
    tLock lock(*this);
    if (tSoundHandle* entry = mPlaylistEntry(fPlaylistIndex))
        entry->mStop();
    // An index of -1 stops mUpdateSounds from moving on to the next entry.
    fPlaylistIndex = -1;
}

void tSoundFileManager::mPausePlaylist()
{
    tLock lock(*this);
    if (tSoundHandle* entry = mPlaylistEntry(fPlaylistIndex))
        entry->mPause();
}

bool tSoundFileManager::mIsPlaylistPlaying()
{
    tLock lock(*this);
    tSoundHandle* entry = mPlaylistEntry(fPlaylistIndex);
    return entry != nullptr && entry->mHandleIsValid() && entry->mIsPlaying();
}
