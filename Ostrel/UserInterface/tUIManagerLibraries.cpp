// The control libraries, the named renderers and the resource list.

#include "UserInterface/tAutoUIBitmapDataWrapper.h"
#include "UserInterface/tCheckBox.h"
#include "UserInterface/tDirectLayout.h"
#include "UserInterface/tDockLayout.h"
#include "UserInterface/tGauge.h"
#include "UserInterface/tColumnListBox.h"
#include "UserInterface/tConsoleControl.h"
#include "UserInterface/tDropDownList.h"
#include "UserInterface/tEditText.h"
#include "UserInterface/tFPSLabel.h"
#include "UserInterface/tFileViewer.h"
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
#include "UserInterface/tStackLayout.h"
#include "UserInterface/tToolTipControl.h"
#include "UserInterface/tUIControlLibrary.h"
#include "UserInterface/tUIFontDataWrapper.h"
#include "UserInterface/tUIManager.h"
#include "UserInterface/tUIPropertyReaderHelper.h"

// Renderers

namespace
{

// One shared instance, owned by the manager's resources.
template <class R>
void TrackAndRegister(const char* name)
{
    auto* renderer = new R();
    tUIManager::mTrackResource(renderer);
    tUIManager::mRegisterRenderer(tString(name), renderer);
}

} // namespace

bool tUIManager::mRegisterRenderer(const tString& name, tUIRenderer* renderer)
{
    if (!fInstance || fInstance->fRenderers.count(name) != 0)
        return false;
    fInstance->fRenderers[name] = renderer;
    return true;
}

void tUIManager::mUnregisterRenderer(const tString& name)
{
    if (fInstance)
        fInstance->fRenderers.erase(name);
}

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
    return fInstance ? &fInstance->fResources : nullptr;
}

// Control libraries

void tUIManager::mAddControlLibrary(tUIControlLibrary* library)
{
    if (fInstance && library)
        fInstance->fControlLibraries.push_back(library);
}

void tUIManager::mCreateAndAddDefaultUIControlLibrary()
{
    if (!fInstance)
        return;
    // The built-in tags in their registration order; the controls' own rows
    // join as the controls arrive.
    auto* library = new tUIControlLibrary();
    library->mRegisterObject<tButton>();
    library->mRegisterObject<tToggleButton>();
    library->mRegisterObject<tCheckBox>();
    library->mRegisterObject<tLabel>();
    library->mRegisterObject<tDirectLayout>();
    library->mRegisterObject<tStackLayout>();
    library->mRegisterObject<tDockLayout>();
    library->mRegisterObject<tRadioButton>();
    library->mRegisterObject<tPopupControl>();
    library->mRegisterObject<tRepeatingButton>();
    library->mRegisterObject<tGauge>();
    library->mRegisterObject<tAutoUIBitmapDataWrapper>();
    library->mRegisterObject<tRichText>();
    library->mRegisterObject<tScrollableContainerControl>();
    library->mRegisterObject<tToolTipControl>();
    // Controls with a "ToolTipText" get tips of the built-in class.
    tToolTipControl::mInstallToolTipHook();
    // Text entry and the frame-rate label.
    library->mRegisterObject<tFPSLabel>();
    library->mRegisterObject<tEditText>();
    library->mRegisterObject<tConsoleControl>();
    // Image control, list box and its items, sprite movie.
    library->mRegisterObject<tImageControl>();
    library->mRegisterObject<tListBox>();
    library->mRegisterObject<tListBoxItem>();
    library->mRegisterObject<tJXQMovieControl>();
    // Drop-down list, column list box and its rows, file viewer.
    library->mRegisterObject<tDropDownList>();
    library->mRegisterObject<tDropDownListItem>();
    library->mRegisterObject<tColumnListBox>();
    library->mRegisterObject<tColumnListBoxRow>();
    library->mRegisterObject<tFileViewer>();
    // The default library comes before any other.
    fInstance->fControlLibraries.insert(fInstance->fControlLibraries.begin(), library);

    auto* panel = new tSimplePanelRenderer();
    mTrackResource(panel);
    mRegisterRenderer(tString("DefaultSimplePanel"), panel);
    TrackAndRegister<tButtonRenderer>("DefaultButton");
    TrackAndRegister<tLabelRenderer>("DefaultLabel");
    TrackAndRegister<tToggleButtonRenderer>("DefaultToggleButton");
    TrackAndRegister<tCheckBoxRenderer>("DefaultCheckBox");
    TrackAndRegister<tRadioButtonRenderer>("DefaultRadioButton");
    TrackAndRegister<tGaugeRenderer>("DefaultGauge");
    // Image control, list box items, sprite movie.
    TrackAndRegister<tImageControlRenderer>("DefaultImageControl");
    TrackAndRegister<tListBoxItemRenderer>("DefaultListBoxItem");
    TrackAndRegister<tJXQMovieRenderer>("DefaultMovieRenderer");
    TrackAndRegister<tEditTextRenderer>("DefaultEditText");
    TrackAndRegister<tRichTextRenderer>("DefaultRichText");
    TrackAndRegister<tDropDownListItemRenderer>("DefaultDropDownListItem");

    tUIPropertyReaderHelper<tFont>::mCreateHelper();
    tUIPropertyReaderHelper<tAutoPtr<tUIBitmapData>>::mCreateHelper();
}

void tUIManager::mReleaseUIControlLibraries()
{
    tUIManager* manager = fInstance;
    if (!manager)
        return;
    delete tUIPropertyReaderHelper<tFont>::fDataWrapper;
    tUIPropertyReaderHelper<tFont>::fDataWrapper = nullptr;
    delete tUIPropertyReaderHelper<tAutoPtr<tUIBitmapData>>::fDataWrapper;
    tUIPropertyReaderHelper<tAutoPtr<tUIBitmapData>>::fDataWrapper = nullptr;
    // The two wrappers just queued their own ids: they go with the rest.
    while (!manager->fPendingPropertyClears.empty())
        manager->mClearOnePendingProperty();
    while (!manager->fControlLibraries.empty())
    {
        delete manager->fControlLibraries.back();
        manager->fControlLibraries.pop_back();
    }
}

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
    return fInstance ? fInstance->fPlayUISounds : true;
}

void tUIManager::mSetPlayUISounds(bool on)
{
    if (fInstance)
        fInstance->fPlayUISounds = on;
}
