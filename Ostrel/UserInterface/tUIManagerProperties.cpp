#include "UserInterface/tUIManager.h"

void tUIManager::mClearProperties(uint32_t id, bool now)
{
    if (fInstance == nullptr)
        return;
    if (!now)
    {
        fInstance->fPendingPropertyClears.push_back(id);
        return;
    }
    // Clearing at once walks the tables of the control libraries, which the
    // manager does not hold yet.
}

const std::vector<uint32_t>* tUIManager::mGetPendingPropertyClears()
{
    return fInstance != nullptr ? &fInstance->fPendingPropertyClears : nullptr;
}
