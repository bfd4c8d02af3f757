// The control libraries, the named renderers and the resource list.

#include "UserInterface/tAutoUIBitmapDataWrapper.h"
#include "UserInterface/tCheckBox.h"
#include "UserInterface/tColumnListBox.h"
#include "UserInterface/tConsoleControl.h"
#include "UserInterface/tDirectLayout.h"
#include "UserInterface/tDockLayout.h"
#include "UserInterface/tDropDownList.h"
#include "UserInterface/tEditText.h"
#include "UserInterface/tFPSLabel.h"
#include "UserInterface/tFileViewer.h"
#include "UserInterface/tGauge.h"
#include "UserInterface/tImageControl.h"
#include "UserInterface/tJXQMovieControl.h"
#include "UserInterface/tLabel.h"
#include "UserInterface/tListBox.h"
#include "UserInterface/tPopupControl.h"
#include "UserInterface/tRadioButton.h"
#include "UserInterface/tRepeatingButton.h"
#include "UserInterface/tRichText.h"
#include "UserInterface/tScrollableContainerControl.h"
#include "UserInterface/tSimplePanelRenderer.h"
#include "UserInterface/tSlider.h"
#include "UserInterface/tStackLayout.h"
#include "UserInterface/tTextBox.h"
#include "UserInterface/tToolTipControl.h"
#include "UserInterface/tTreeView.h"
#include "UserInterface/tUIControlLibrary.h"
#include "UserInterface/tUIFontDataWrapper.h"
#include "UserInterface/tUIManager.h"
#include "UserInterface/tUIPropertyReaderHelper.h"
#include "UserInterface/tUITypedProperty.h"
#include "UserInterface/tZoomableImageControl.h"

// Renderers

namespace
{

// One shared instance, owned by the manager's resources.
template <class R>
R* Track()
{
    // Each call makes a new R; the pointer stays valid until the resource list destroys it, so
    // callers must not delete it.
    auto* renderer = new R();
    tUIManager::mTrackResource(renderer);
    return renderer;
}

} // namespace

// The first registration of a name wins: a second one returns false and keeps the earlier
// renderer. Without a manager it also returns false.
bool tUIManager::mRegisterRenderer(const tString& name, tUIRenderer* renderer)
{
    if (!fInstance || fInstance->fRenderers.count(name) != 0)
        return false;
    fInstance->fRenderers[name] = renderer;
    return true;
}

// Erasing a name that is not registered does nothing, and the renderer itself is not destroyed
// here.
void tUIManager::mUnregisterRenderer(const tString& name)
{
    if (fInstance)
        fInstance->fRenderers.erase(name);
}

// Returns null both when there is no manager and when the name is unknown.
tUIRenderer* tUIManager::mGetRendererByName(const tString& name)
{
    if (!fInstance)
        return nullptr;
    auto it = fInstance->fRenderers.find(name);
    return it != fInstance->fRenderers.end() ? it->second : nullptr;
}

// Resources

void tUIManager::mRemoveResource(void* object)
{
    if (fInstance)
        fInstance->fResources.mDestroyResource(object);
}

tUIResourceManager* tUIManager::mGetResources()
{
    // The pointer points into the manager and is only good while that manager lives.
    return fInstance ? &fInstance->fResources : nullptr;
}

// Control libraries

void tUIManager::mAddControlLibrary(tUIControlLibrary* library)
{
    // A null library is ignored; a library added twice is searched twice, and each new one goes
    // behind those already added.
    if (fInstance && library)
        fInstance->fControlLibraries.push_back(library);
}

void tUIManager::mCreateAndAddDefaultUIControlLibrary()
{
    // Without a manager nothing is allocated.
    if (!fInstance)
        return;
    // The built-in tags in their registration order.
    auto* library = new tUIControlLibrary();
    library->mRegisterObject<tButton>();
    library->mRegisterObject<tToggleButton>();
    library->mRegisterObject<tCheckBox>();
    library->mRegisterObject<tLabel>();
    library->mRegisterObject<tFPSLabel>();
    library->mRegisterObject<tDirectLayout>();
    library->mRegisterObject<tStackLayout>();
    library->mRegisterObject<tDockLayout>();
    library->mRegisterObject<tImageControl>();
    library->mRegisterObject<tListBox>();
    library->mRegisterObject<tListBoxItem>();
    library->mRegisterObject<tTextBox>();
    library->mRegisterObject<tRadioButton>();
    library->mRegisterObject<tPopupControl>();
    library->mRegisterObject<tRepeatingButton>();
    library->mRegisterObject<tRichText>();
    library->mRegisterObject<tDropDownList>();
    library->mRegisterObject<tDropDownListItem>();
    library->mRegisterObject<tJXQMovieControl>();
    library->mRegisterObject<tEditText>();
    library->mRegisterObject<tTreeView>();
    library->mRegisterObject<tGauge>();
    library->mRegisterObject<tConsoleControl>();
    library->mRegisterObject<tSlider>();
    library->mRegisterObject<tColumnListBox>();
    library->mRegisterObject<tColumnListBoxRow>();
    library->mRegisterObject<tFileViewer>();
    library->mRegisterObject<tAutoUIBitmapDataWrapper>();
    library->mRegisterObject<tZoomableImageControl>();
    library->mRegisterObject<tScrollableContainerControl>();
    library->mRegisterObject<tToolTipControl>();
    // Controls with a "ToolTipText" get tips of the built-in class.
    tToolTipControl::mInstallToolTipHook();
    // Added first, it answers before any library the application adds; a
    // second call's library goes behind it.
    mAddControlLibrary(library);

    // Created (so tracked, so released) in one order, named in another.
    auto* panel = Track<tSimplePanelRenderer>();
    auto* button = Track<tButtonRenderer>();
    auto* label = Track<tLabelRenderer>();
    auto* image = Track<tImageControlRenderer>();
    auto* listBoxItem = Track<tListBoxItemRenderer>();
    auto* textBox = Track<tTextBoxRenderer>();
    auto* toggle = Track<tToggleButtonRenderer>();
    auto* checkBox = Track<tCheckBoxRenderer>();
    auto* radio = Track<tRadioButtonRenderer>();
    auto* richText = Track<tRichTextRenderer>();
    auto* dropDownListItem = Track<tDropDownListItemRenderer>();
    auto* movie = Track<tJXQMovieRenderer>();
    auto* editText = Track<tEditTextRenderer>();
    auto* gauge = Track<tGaugeRenderer>();
    auto* slider = Track<tSliderRenderer>();
    // Return values are ignored: if a name is already taken (by a second call, or by the
    // application), the earlier renderer stays and the new one is only tracked and released with
    // the resources.
    mRegisterRenderer(tString("DefaultSimplePanel"), panel);
    mRegisterRenderer(tString("DefaultButton"), button);
    mRegisterRenderer(tString("DefaultLabel"), label);
    mRegisterRenderer(tString("DefaultRichText"), richText);
    mRegisterRenderer(tString("DefaultImageControl"), image);
    mRegisterRenderer(tString("DefaultListBoxItem"), listBoxItem);
    mRegisterRenderer(tString("DefaultTextBox"), textBox);
    mRegisterRenderer(tString("DefaultToggleButton"), toggle);
    mRegisterRenderer(tString("DefaultCheckBox"), checkBox);
    mRegisterRenderer(tString("DefaultRadioButton"), radio);
    mRegisterRenderer(tString("DefaultDropDownListItem"), dropDownListItem);
    mRegisterRenderer(tString("DefaultMovieRenderer"), movie);
    mRegisterRenderer(tString("DefaultEditText"), editText);
    mRegisterRenderer(tString("DefaultGauge"), gauge);
    mRegisterRenderer(tString("DefaultSlider"), slider);

    // mReleaseUIControlLibraries deletes and nulls the fDataWrapper of these two helpers.
    tUIPropertyReaderHelper<tFont>::mCreateHelper();
    tUIPropertyReaderHelper<tAutoPtr<tUIBitmapData>>::mCreateHelper();
}

void tUIManager::mReleaseUIControlLibraries()
{
    tUIManager* manager = fInstance;
    if (!manager)
        return;
    delete tUIPropertyReaderHelper<tFont>::fDataWrapper;
    // Nulling after delete makes a second release delete nothing.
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
                        dynamic_cast<const tUITypedProperty<tAutoPtr<tUIBitmapData>>*>(entry.second))
                    if (tUIBitmapData* image = images->mGetDefaultValue().mGetPtr())
                        image->mFreeFromVRAM();
    // Libraries go from the back, in reverse of how they were added. The freeing loop above must
    // run first, since it reaches the tables through the libraries.
    while (!manager->fControlLibraries.empty())
    {
        delete manager->fControlLibraries.back();
        manager->fControlLibraries.pop_back();
    }
}

// Asks each library in turn; false with no manager or no libraries.
bool tUIManager::mIsControlTag(const tString& tag)
{
    if (!fInstance)
        return false;
    for (tUIControlLibrary* library : fInstance->fControlLibraries)
        if (library->mIsObjectTag(tag))
            return true;
    return false;
}

// When two libraries know the same tag, the one added earlier answers.
tUIMetaData* tUIManager::mGetMetaData(const tString& tag)
{
    if (!fInstance)
        return nullptr;
    for (tUIControlLibrary* library : fInstance->fControlLibraries)
        if (tUIMetaData* table = library->mGetMetaData(tag))
            return table;
    return nullptr;
}

// Each library is tried in order of addition until one makes the object; null if none does.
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
    // With no manager, sounds count as on.
    return fInstance ? fInstance->fPlayUISounds : true;
}

void tUIManager::mSetPlayUISounds(bool on)
{
    // A setting made with no manager is lost.
    if (fInstance)
        fInstance->fPlayUISounds = on;
}
