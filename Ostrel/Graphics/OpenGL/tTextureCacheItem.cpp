/*
 * Keeps one cache item for each image file name in a static map whose keys point at each item's
 * own fFileName, so a lookup with any string of equal text finds it. Finding or creating adds the
 * caller to the item's set of users. Releasing removes the caller, and once the last user is gone
 * it drops the map entry and deletes the item; the item's destructor then deletes the texture.
 * Loading reads the file, decodes it with FreeImage and uploads it through CreateNewTexture.
 */
#include "Graphics/OpenGL/tTextureCacheItem.h"

#include "BasicEngine/qdelete.h"
#include "Files/tIOUtils.h"
#include "Graphics/OpenGL/FreeImageLoaders.h"
#include "Graphics/OpenGL/tTextureDevice.h"

std::map<const tString*, tTextureCacheItem*, tStringPtrCompare>
    tTextureCacheItem::fTextureCacheItems;

tTextureCacheItem::~tTextureCacheItem()
{
    DeleteTexture(fTextureName);
}

tTextureCacheItem* tTextureCacheItem::mFindTextureCacheItem(const tString& name)
{
    // The map compares the strings pointed to, so the address of the caller's string works as a
    // lookup key.
    const auto found = fTextureCacheItems.find(&name);
    return found == fTextureCacheItems.end() ? nullptr : found->second;
}

tTextureCacheItem* tTextureCacheItem::mFindorCreateTextureCacheItem(const tString& name,
                                                                    tOpenGLBitmapData* user)
{
    if (tTextureCacheItem* item = mFindTextureCacheItem(name))
    {
        // The users form a set, so adding the same user again changes nothing and a single release
        // removes it.
        item->fUsers.insert(user);
        return item;
    }
    auto* item = new tTextureCacheItem;
    // On failure the item is deleted; its destructor passes on a texture name only when an upload
    // made one.
    if (!item->mLoad(name))
    {
        qdelete(item);
        return nullptr;
    }
    item->fUsers.insert(user);
    // The key is the address of the item's own name, which lives exactly as long as the entry.
    fTextureCacheItems[&item->fFileName] = item;
    return item;
}

void tTextureCacheItem::mReleaseTextureCacheItem(const tString& name, tOpenGLBitmapData* user)
{
    const auto found = fTextureCacheItems.find(&name);
    if (found == fTextureCacheItems.end())
        return;
    tTextureCacheItem* item = found->second;
    item->fUsers.erase(user);
    if (!item->fUsers.empty())
        return;
    // The entry is erased before the item is deleted, because its key points into the item.
    fTextureCacheItems.erase(found);
    qdelete(item);
}

bool tTextureCacheItem::mLoad(const tString& name)
{
    fFileName = name;
    // A second load into the same item is refused, and so is an empty name; the name is still
    // recorded in fFileName.
    if (fTextureName != 0 || name.mIsEmpty())
        return false;
    unsigned char* bytes = nullptr;
    unsigned long long size = 0;
    // By name: the file index, the resource archives, then the disk.
    if (!tIOUtils::mFindAndReadInEntireFile(name, bytes, size, false))
        return false;
    FIBITMAP* bitmap = GenericLoaderFromBuffer(bytes, size, 0);
    qdelete(bytes, true);
    if (bitmap == nullptr)
        return false;
    const unsigned bitsPerPixel = FreeImage_GetBPP(bitmap);
    // Only plain colour bitmaps: 16-bit channels and floating-point pixels are refused.
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP || (bitsPerPixel != 24 && bitsPerPixel != 32))
    {
        FreeImage_Unload(bitmap);
        return false;
    }
    fWidth = FreeImage_GetWidth(bitmap);
    fHeight = FreeImage_GetHeight(bitmap);
    const bool uploaded = CreateNewTexture(
        fTextureName, FreeImage_GetBits(bitmap), fWidth, fHeight, FreeImage_GetPitch(bitmap),
        gTextureFormatForDepth(bitsPerPixel, kFreeImageDeliversRGB));
    FreeImage_Unload(bitmap);
    return uploaded;
}
