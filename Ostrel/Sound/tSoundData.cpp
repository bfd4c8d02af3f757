/*
 * A sound locks through its manager's lock; without a manager, locking does nothing.
 */
#include "Sound/tSoundData.h"

#include "Sound/tSoundFileManager.h"

void tSoundData::mLock() const
{
    if (fManager != nullptr)
        fManager->mLock();
}

void tSoundData::mUnlock() const
{
    if (fManager != nullptr)
        fManager->mUnlock();
}
