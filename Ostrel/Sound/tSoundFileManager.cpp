#include "Sound/tSoundFileManager.h"

tSoundFileManager::~tSoundFileManager() = default;

bool tSoundFileManager::mInitialize(const tString& deviceName)
{
    fDeviceName = deviceName;
    return false;
}

tSoundData* tSoundFileManager::mPlaySound(const tString&, bool, bool, tFinishedCallback, void*)
{
    return nullptr;
}
