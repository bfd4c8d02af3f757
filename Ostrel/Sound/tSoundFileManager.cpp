#include "Sound/tSoundFileManager.h"

tSoundFileManager::~tSoundFileManager() = default;

tSoundData* tSoundFileManager::mPlaySound(const tString&, bool, bool, tFinishedCallback, void*)
{
    return nullptr;
}
