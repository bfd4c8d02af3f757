#pragma once

#include "StringsAndText/tString.h"

#include <cstdint>
#include <map>
#include <set>

class tOpenGLBitmapData;

// Orders string pointers by the strings (case-sensitive).
struct tStringPtrCompare
{
    bool operator()(const tString* a, const tString* b) const { return *a < *b; }
};

// One decoded and uploaded image file, shared by every file texture of that
// name; it lives while it has users and deletes its texture with its last.
class tTextureCacheItem
{
public:
    tTextureCacheItem() = default;
    tTextureCacheItem(const tTextureCacheItem&) = delete;
    tTextureCacheItem& operator=(const tTextureCacheItem&) = delete;
    ~tTextureCacheItem();

    static tTextureCacheItem* mFindTextureCacheItem(const tString& name);
    // The item of that name with user added, loading the file when there is
    // none yet; null when it does not load.
    static tTextureCacheItem* mFindorCreateTextureCacheItem(const tString& name,
                                                            tOpenGLBitmapData* user);
    // Takes user away; the last user's release deletes the item.
    static void mReleaseTextureCacheItem(const tString& name, tOpenGLBitmapData* user);

    bool mIsUser(tOpenGLBitmapData* user) const { return fUsers.count(user) != 0; }
    // Reads, decodes and uploads the file.
    bool mLoad(const tString& name);

    uint32_t fTextureName = 0;
    tString fFileName;
    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
    std::set<tOpenGLBitmapData*> fUsers;

    // Keyed by the item's own file name.
    static std::map<const tString*, tTextureCacheItem*, tStringPtrCompare> fTextureCacheItems;
};
