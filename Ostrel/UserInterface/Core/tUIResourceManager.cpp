/*
 * Owns the resource records: the destructor deletes every record in tracking order, and
 * mDestroyResource unlinks the record holding an object, releases it and deletes it.
 */
#include "UserInterface/Core/tUIResourceManager.h"

tUIResourceManager::~tUIResourceManager()
{
    for (tUIResource* record : fResources)
        delete record;
}

tUIResourceManager::tResourceList::iterator tUIResourceManager::mFindResource(void* object)
{
    for (auto it = fResources.begin(); it != fResources.end(); ++it)
        if ((*it)->mIsMyResource(object))
            return it;
    return fResources.end();
}

void tUIResourceManager::mDestroyResource(void* object)
{
    auto it = mFindResource(object);
    if (it == fResources.end())
        return;
    tUIResource* record = *it;
    // Erased before mRelease, so a search made during the release no longer finds this record.
    fResources.erase(it);
    record->mRelease();
    delete record;
}
