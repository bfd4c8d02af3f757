// The control libraries, the named renderers and the resource list.

#include "UserInterface/Core/tAutoUIBitmapDataWrapper.h"
#include "UserInterface/Core/tUIControlLibrary.h"
#include "UserInterface/Core/tUIFontDataWrapper.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIPropertyReaderHelper.h"
#include "UserInterface/Core/tUITypedProperty.h"

// Renderers

bool tUIManager::mRegisterRenderer(const tString& name, tUIRenderer* renderer)
{
    // Fails without a manager or when the name is already taken: an existing renderer is never
    // replaced, so swapping one means unregistering its name first.
    if (!fInstance || fInstance->fRenderers.count(name) != 0)
        return false;
    fInstance->fRenderers[name] = renderer;
    return true;
}

// Only the name's entry goes, and an unknown name changes nothing; the renderer object itself is
// not deleted here.
void tUIManager::mUnregisterRenderer(const tString& name)
{
    if (fInstance)
        fInstance->fRenderers.erase(name);
}

tUIRenderer* tUIManager::mGetRendererByName(const tString& name)
{
    if (!fInstance)
        return nullptr;
    // Null both for an unknown name and, above, when no manager exists.
    auto it = fInstance->fRenderers.find(name);
    return it != fInstance->fRenderers.end() ? it->second : nullptr;
}

// Resources

void tUIManager::mRemoveResource(void* object)
{
    if (fInstance)
        fInstance->fResources.mDestroyResource(object);
}

// The pointer leads into the manager's own resource list and is null when no manager exists.
tUIResourceManager* tUIManager::mGetResources()
{
    return fInstance ? &fInstance->fResources : nullptr;
}

// Control libraries

void tUIManager::mAddControlLibrary(tUIControlLibrary* library)
{
    // Order matters: the lookups below ask libraries in the order they were added, so the first
    // one to know a tag wins it. A null library is ignored.
    if (fInstance && library)
        fInstance->fControlLibraries.push_back(library);
}

void tUIManager::mReleaseUIControlLibraries()
{
    tUIManager* manager = fInstance;
    if (!manager)
        return;
    // Each shared wrapper is reset to null right after its delete, so a later release finds
    // nothing to delete twice.
    delete tUIPropertyReaderHelper<tFont>::fDataWrapper;
    tUIPropertyReaderHelper<tFont>::fDataWrapper = nullptr;
    delete tUIPropertyReaderHelper<tAutoPtr<tUIBitmapData>>::fDataWrapper;
    tUIPropertyReaderHelper<tAutoPtr<tUIBitmapData>>::fDataWrapper = nullptr;
    // The two wrappers just queued their own ids: they go with the rest.
    while (!manager->fPendingPropertyClears.empty())
        manager->mClearOnePendingProperty();
    // The class tables outlive the libraries and the graphics context, and their
    // default bitmaps with them: those give their textures (and texture cache
    // entries) back now, while the context lives. A later library that draws
    // one fetches it again.
    for (tUIControlLibrary* library : manager->fControlLibraries)
        for (auto table = library->mEnumerateMetaData(); table != library->mEndOfMetaData();
             ++table)
            for (const auto& entry : (*table)->mGetOwnProperties())
                if (const auto* images =
                        dynamic_cast<const tUITypedProperty<tAutoPtr<tUIBitmapData>>*>(
                            entry.second))
                    if (tUIBitmapData* image = images->mGetDefaultValue().mGetPtr())
                        image->mFreeFromVRAM();
    // Newest library first; each is popped right after its delete, so the list never holds a freed
    // library.
    while (!manager->fControlLibraries.empty())
    {
        delete manager->fControlLibraries.back();
        manager->fControlLibraries.pop_back();
    }
}

// True when any library knows the tag; false without a manager or without libraries.
bool tUIManager::mIsControlTag(const tString& tag)
{
    if (!fInstance)
        return false;
    for (tUIControlLibrary* library : fInstance->fControlLibraries)
        if (library->mIsObjectTag(tag))
            return true;
    return false;
}

tUIMetaData* tUIManager::mGetMetaData(const tString& tag)
{
    if (!fInstance)
        return nullptr;
    for (tUIControlLibrary* library : fInstance->fControlLibraries)
        if (tUIMetaData* table = library->mGetMetaData(tag))
            return table;
    return nullptr;
}

// The first library that makes an object for the tag supplies it; null when none does.
tUIObject* tUIManager::mCreateObject(const tString& tag)
{
    if (!fInstance)
        return nullptr;
    for (tUIControlLibrary* library : fInstance->fControlLibraries)
        if (tUIObject* object = library->mCreateObject(tag))
            return object;
    return nullptr;
}

// Sounds

bool tUIManager::mGetPlayUISounds()
{
    // Sounds count as on when no manager exists.
    return fInstance ? fInstance->fPlayUISounds : true;
}

void tUIManager::mSetPlayUISounds(bool on)
{
    if (fInstance)
        fInstance->fPlayUISounds = on;
}
