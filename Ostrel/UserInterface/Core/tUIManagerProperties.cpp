/*
 * Clears an id's properties from every class table of every library, either now or later by
 * queueing the id.
 */
#include "UserInterface/Core/tUIManager.h"

#include "UserInterface/Core/tUIControlLibrary.h"
#include "UserInterface/Core/tUIMetaData.h"

void tUIManager::mClearProperties(uint32_t id, bool now)
{
    if (fInstance == nullptr)
        return;
    if (!now)
    {
        // Queued ids are not deduplicated; mReleaseUIControlLibraries drains the queue one entry
        // at a time.
        fInstance->fPendingPropertyClears.push_back(id);
        return;
    }
    for (tUIControlLibrary* library : fInstance->fControlLibraries)
        for (auto it = library->mEnumerateMetaData(); it != library->mEndOfMetaData(); ++it)
            (*it)->mClearProperties(id, false);
}

const std::vector<uint32_t>* tUIManager::mGetPendingPropertyClears()
{
    return fInstance != nullptr ? &fInstance->fPendingPropertyClears : nullptr;
}
