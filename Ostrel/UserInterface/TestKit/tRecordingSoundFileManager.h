#pragma once

#include "Sound/tSoundFileManager.h"

#include <string>
#include <vector>

// Notes every sound asked for and plays none (null, as for a sound that cannot
// be loaded).
class tRecordingSoundFileManager : public tSoundFileManager
{
public:
    struct tCall
    {
        std::string fName;
        bool fLoop;
        bool fStreaming;
        tFinishedCallback fFinished;
        void* fUserData;
    };

    tSoundData* mPlaySound(const tString& name, bool loop, bool streaming,
                           tFinishedCallback finished, void* userData) override;

    std::vector<tCall> fCalls;
};
