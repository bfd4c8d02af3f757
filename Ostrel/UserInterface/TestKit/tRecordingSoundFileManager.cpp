/*
 * Appends each play request with all its arguments to fCalls and returns null, so no sound ever
 * plays.
 */
#include "UserInterface/TestKit/tRecordingSoundFileManager.h"

tSoundData* tRecordingSoundFileManager::mPlaySound(const tString& name, bool loop, bool streaming,
                                                   tFinishedCallback finished, void* userData)
{
    fCalls.push_back(
        {reinterpret_cast<const char*>(name.mUTF8Str()), loop, streaming, finished, userData});
    return nullptr;
}
