/*
 * Registers the application's control classes under their tags in a new tUIControlLibrary added to
 * the UI manager, then registers renderers under the names controls use. Track allocates each
 * renderer and hands it to the manager's resources, so the manager frees it; mRegisterRenderer
 * maps the name to it. Without a UI manager nothing is made and null is returned.
 */
#include "Source/ControlLibrary/tApplicationControlLibrary.h"

#include "Source/Library/tPageNumberButton.h"
#include "Source/Library/tPageNumberButtonRenderer.h"
#include "Source/Reader/tIconBar.h"
#include "Source/Reader/tIconBarRenderer.h"
#include "Source/Reader/tIconButton.h"
#include "Source/Reader/tIconButtonRenderer.h"
#include "Source/Reader/tPageDisplay.h"
#include "Source/Reader/tPageDisplayRenderer.h"
#include "Source/Reader/tZoomBar.h"
#include "Source/Spine/tColumnListBoxScrollableContainer.h"
#include "Source/Spine/tCombinedButton.h"
#include "Source/Spine/tComboBox.h"
#include "Source/Spine/tScrollBox.h"
#include "Source/Spine/tScrollingListBox.h"
#include "Source/Spine/tTickerControl.h"
#include "Source/Spine/tTickerControlRenderer.h"
#include "Source/StartScreen/tSlideViewer.h"
#include "UserInterface/Core/tUIControlLibrary.h"
#include "UserInterface/Core/tUIManager.h"

namespace
{

// One shared instance, owned by the manager's resources.
template <class R>
R* Track()
{
    // Each call makes a new renderer; it is shared through its registered name rather than copied
    // per control.
    auto* renderer = new R();
    tUIManager::mTrackResource(renderer);
    return renderer;
}

} // namespace

tUIControlLibrary* gAddApplicationControlLibrary()
{
    // No manager means no library list to add to and no resources to own the renderers.
    if (!tUIManager::mGetUIManager())
        return nullptr;
    // Tags in their registration order; the default library, asked first,
    // still answers "Button".
    auto* library = new tUIControlLibrary();
    // tIconButton answers the "Button" tag in this library (the tests create it from that tag), so
    // the default library must be asked first for a plain "Button" to stay a tButton.
    library->mRegisterObject<tIconButton>();
    library->mRegisterObject<tIconBar>();
    library->mRegisterObject<tZoomBar>();
    library->mRegisterObject<tScrollingListBox>();
    library->mRegisterObject<tPageDisplay>();
    library->mRegisterObject<tTickerControl>();
    library->mRegisterObject<tPageNumberButton>();
    library->mRegisterObject<tComboBox>();
    library->mRegisterObject<tColumnListBoxScrollableContainer>();
    library->mRegisterObject<tScrollBox>();
    library->mRegisterObject<tCombinedButton>();
    library->mRegisterObject<tSlideViewer>();
    // Added only after every class is registered.
    tUIManager::mAddControlLibrary(library);

    // Renderers: created (so tracked, so released) and named in this order.
    tUIManager::mRegisterRenderer(tString("DefaultIconBar"), Track<tIconBarRenderer>());
    tUIManager::mRegisterRenderer(tString("DefaultIconButton"), Track<tIconButtonRenderer>());
    tUIManager::mRegisterRenderer(tString("DefaultPageDisplay"), Track<tPageDisplayRenderer>());
    tUIManager::mRegisterRenderer(tString("DefaultPageNumberButton"),
                                  Track<tPageNumberButtonRenderer>());
    tUIManager::mRegisterRenderer(tString("DefaultTickerControl"), Track<tTickerControlRenderer>());
    return library;
}
