#pragma once

#include "UserInterface/Core/tUITypedResource.h"

#include <list>

// Objects that live as long as the UI: renderers and themes above all. Each is
// tracked once and destroyed with the list, in the order it was tracked.
class tUIResourceManager
{
public:
    using tResourceList = std::list<tUIResource*>;

    tUIResourceManager() = default;
    tUIResourceManager(const tUIResourceManager&) = delete;
    tUIResourceManager& operator=(const tUIResourceManager&) = delete;
    virtual ~tUIResourceManager();

    // Unless a record already holds it.
    template <class T>
    void mTrackResource(T* object)
    {
        if (object && mFindResource(object) == fResources.end())
            fResources.push_back(new tUITypedResource<T>(object));
    }
    tResourceList::iterator mFindResource(void* object);
    tResourceList::iterator mEndOfResources() { return fResources.end(); }
    // Forgets the object without destroying it: it is the caller's again.
    void mDestroyResource(void* object);
    std::size_t mGetResourceCount() const { return fResources.size(); }

private:
    tResourceList fResources;
};
