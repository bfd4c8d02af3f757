/*
 * Keeps the tag-to-record map and the list of tables those records reach. Registering a class
 * stores its record and appends its table chain to fMetaData. Lookups by tag return the table or a
 * new object. The destructor deletes every record the map holds.
 */
#include "UserInterface/Core/tUIControlLibrary.h"

#include "UserInterface/Core/tUIMetaData.h"

#include <algorithm>

tUIControlLibrary::~tUIControlLibrary()
{
    for (auto& entry : fObjects)
        delete entry.second;
}

bool tUIControlLibrary::mAddObject(const tString& tag, tUIObjectData* data)
{
    fObjects[tag] = data;
    mAddMetaData(data->mGetMetaData());
    return true;
}

void tUIControlLibrary::mAddMetaData(tUIMetaData* table)
{
    // Each table is listed once, so an ancestor shared by several registered classes appears a
    // single time in fMetaData.
    for (; table; table = table->mGetParentMetaData())
        if (std::find(fMetaData.begin(), fMetaData.end(), table) == fMetaData.end())
            fMetaData.push_back(table);
}

bool tUIControlLibrary::mIsRegistered(tUIMetaData* table) const
{
    for (const auto& entry : fObjects)
        if (entry.second->mGetMetaData() == table)
            return true;
    return false;
}

bool tUIControlLibrary::mIsObjectTag(const tString& tag) const
{
    return fObjects.count(tag) != 0;
}

tUIMetaData* tUIControlLibrary::mGetMetaData(const tString& tag) const
{
    auto it = fObjects.find(tag);
    return it != fObjects.end() ? it->second->mGetMetaData() : nullptr;
}

tUIObject* tUIControlLibrary::mCreateObject(const tString& tag) const
{
    auto it = fObjects.find(tag);
    return it != fObjects.end() ? it->second->mGetFactory()->mCreateObject() : nullptr;
}
