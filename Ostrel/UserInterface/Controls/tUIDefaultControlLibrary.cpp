// The default control library: the built-in tags and their named renderers.

#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tConsoleControl.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tFPSLabel.h"
#include "UserInterface/Controls/tFileViewer.h"
#include "UserInterface/Controls/tGauge.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tJXQMovieControl.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tListBox.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Controls/tRadioButton.h"
#include "UserInterface/Controls/tRepeatingButton.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Controls/tScrollableContainerControl.h"
#include "UserInterface/Controls/tSlider.h"
#include "UserInterface/Controls/tTextBox.h"
#include "UserInterface/Controls/tToolTipControl.h"
#include "UserInterface/Controls/tTreeView.h"
#include "UserInterface/Controls/tZoomableImageControl.h"
#include "UserInterface/Core/tAutoUIBitmapDataWrapper.h"
#include "UserInterface/Core/tSimplePanelRenderer.h"
#include "UserInterface/Core/tUIControlLibrary.h"
#include "UserInterface/Core/tUIFontDataWrapper.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIPropertyReaderHelper.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tDockLayout.h"
#include "UserInterface/Layout/tStackLayout.h"

namespace
{

// One shared instance, owned by the manager's resources.
template <class R>
R* Track()
{
    // The pointer that is tracked is the one returned, so the name registered below and the
    // tracked resource are one object; nothing in this file deletes it.
    auto* renderer = new R();
    tUIManager::mTrackResource(renderer);
    return renderer;
}

} // namespace

// Builds the library of built-in control classes, installs the tool-tip hook and adds the library.
// It then creates and names the default renderers, and last creates the property reader helpers. A
// second call repeats every step with new library and renderer objects.
void tUIManager::mCreateAndAddDefaultUIControlLibrary()
{
    // Without a manager instance it returns before anything is created, so no library, hook,
    // renderer or helper exists afterwards.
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
    // Item and row classes are registered next to their containers: list box item, drop-down list
    // item and column list box row.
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
    // The tool-tip class is registered last, just before its hook is installed.
    library->mRegisterObject<tToolTipControl>();
    // Controls with a "ToolTipText" get tips of the built-in class.
    tToolTipControl::mInstallToolTipHook();
    // Added first, it answers before any library the application adds; a
    // second call's library goes behind it.
    mAddControlLibrary(library);

    // Created (so tracked, so released) in one order, named in another.
    auto* panel = Track<tSimplePanelRenderer>();
    // The button renderer, for example, is the second created and the second named, while rich
    // text is the tenth created but the fourth named.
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
    // Each string names one tracked renderer, and that single instance serves every control asking
    // for the name; all fifteen renderers created above are named here, each once.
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
    // Unlike the other fourteen names, which are Default followed by the control's name, this one
    // ends in Renderer.
    mRegisterRenderer(tString("DefaultMovieRenderer"), movie);
    mRegisterRenderer(tString("DefaultEditText"), editText);
    mRegisterRenderer(tString("DefaultGauge"), gauge);
    mRegisterRenderer(tString("DefaultSlider"), slider);

    // Created after the renderers: the reader helpers for property values of type tFont and
    // tAutoPtr<tUIBitmapData>.
    tUIPropertyReaderHelper<tFont>::mCreateHelper();
    tUIPropertyReaderHelper<tAutoPtr<tUIBitmapData>>::mCreateHelper();
}
