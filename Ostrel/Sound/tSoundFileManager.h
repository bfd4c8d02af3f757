#pragma once

#include "StringsAndText/tString.h"

class tSoundData;

// The engine's sound file manager. Sounds are not loaded yet: every sound is
// one that cannot be loaded, so nothing plays.
class tSoundFileManager
{
public:
    using tFinishedCallback = void (*)(tSoundData* sound, void* userData);

    tSoundFileManager() = default;
    tSoundFileManager(const tSoundFileManager&) = delete;
    tSoundFileManager& operator=(const tSoundFileManager&) = delete;
    virtual ~tSoundFileManager();

    // Loads the named sound when it is not loaded yet and plays it; the sound,
    // or null when it cannot be loaded (then nothing plays).
    virtual tSoundData* mPlaySound(const tString& name, bool loop, bool streaming,
                                   tFinishedCallback finished, void* userData);
};
