/*
 * Implements a drop-down list built from a dock layout: a clipped text box holding a label on the
 * left, a square button on the right, and a popup holding a scroll container around a vertical
 * stack of items. Controls added as items are wrapped in tDropDownListItem by mPrepareItem, and
 * each item keeps a pointer back to its list. A click on the list or on its button toggles the
 * popup. While the popup is open, moving the mouse or the wheel moves the highlight, a click on an
 * item selects the highlighted item and closes the popup, and a click outside cancels. Selecting
 * writes the "Text" property, and mOnPropertyChanged copies each declared property into the child
 * controls or into cached fields such as fMaxPopupHeight and fInitialSelection.
 */
#include "UserInterface/Controls/tDropDownList.h"

#include "Graphics/tUIGraphicsInterface.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Controls/tScrollableContainerControl.h"
#include "UserInterface/Core/tCommonControlRenderer.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tDockLayout.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <algorithm>

// Loaded onto the button only when a UI manager and a graphics interface exist at construction.
tString kDefaultDropDownListButtonImagePath("res://default_dropdown.png");

namespace
{

// Each generated function returns a function-local static string, so the name exists whenever the
// function is first called, whatever the order of static initialisation.
#define DROPDOWN_PROPERTY_NAME(function, text)                                                     \
    const tString& function()                                                                      \
    {                                                                                              \
        static const tString name(text);                                                           \
        return name;                                                                               \
    }

// These names are used both to declare properties and to recognise them in mOnPropertyChanged, so
// the two must match exactly. "List Item" is the name given to each item's label, and the items
// find their label by it.
DROPDOWN_PROPERTY_NAME(kSelected, "Selected")
DROPDOWN_PROPERTY_NAME(kHorizontalTextAlignment, "HorizontalTextAlignment")
DROPDOWN_PROPERTY_NAME(kHorizontalTextOffset, "HorizontalTextOffset")
DROPDOWN_PROPERTY_NAME(kButtonBackgroundSource, "ButtonBackgroundSource")
DROPDOWN_PROPERTY_NAME(kHighlightColor, "HighlightColor")
DROPDOWN_PROPERTY_NAME(kHighlightFont, "HighlightFont")
DROPDOWN_PROPERTY_NAME(kInitialSelection, "InitialSelection")
DROPDOWN_PROPERTY_NAME(kText, "Text")
DROPDOWN_PROPERTY_NAME(kTextBoxBorderThickness, "TextBoxBorderThickness")
DROPDOWN_PROPERTY_NAME(kTextBoxBorderColor, "TextBoxBorderColor")
DROPDOWN_PROPERTY_NAME(kTextBoxColor, "TextBoxColor")
DROPDOWN_PROPERTY_NAME(kPopupBorderThickness, "PopupBorderThickness")
DROPDOWN_PROPERTY_NAME(kPopupBorderColor, "PopupBorderColor")
DROPDOWN_PROPERTY_NAME(kPopupColor, "PopupColor")
DROPDOWN_PROPERTY_NAME(kPopupHasShadow, "PopupHasShadow")
DROPDOWN_PROPERTY_NAME(kPopupShadowDepth, "PopupShadowDepth")
DROPDOWN_PROPERTY_NAME(kMaxPopupHeight, "MaxPopupHeight")
DROPDOWN_PROPERTY_NAME(kDisplayPopupAbove, "DisplayPopupAbove")
DROPDOWN_PROPERTY_NAME(kListItem, "List Item")

#undef DROPDOWN_PROPERTY_NAME

constexpr int32_t kVerticalWheel = 11;
const tColor kWhite(255, 255, 255, 255);

// Compares the whole of both names, since the length passed is -1.
bool Is(const tUIProperty* property, const char* name)
{
    return tString::mStrCmp(property->mGetName(), name, -1) == 0;
}

bool Is(const tUIProperty* property, const tString& name)
{
    return tString::mStrCmp(property->mGetName(), name, -1) == 0;
}

eKeyModifiers Modifiers(uint32_t bits)
{
    return static_cast<eKeyModifiers>(bits);
}

// The default font in white.
tFont WhiteFont()
{
    tFont font;
    font.fColor = kWhite;
    return font;
}

// The label is named kListItem() so that tDropDownListItem can find it with mFindControlByName. It
// fills its parent and centres its text vertically.
tLabel* ItemLabel(const tString& text)
{
    auto* label = new tLabel();
    label->mSetText(text);
    label->mSetName(kListItem());
    label->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    label->mSetVerticalTextAlignment(kVertTextAlignmentMiddle);
    return label;
}

// Sets a property by its name through the control's own metadata, for popup properties that have
// no setter used here. A null control is ignored.
template <class V>
void SetNamed(tUIControl* control, const char* name, const V& value)
{
    if (control != nullptr)
        control->mGetMetaData()->mSetPropertyValue<V>(control, tString(name), value);
}

// The text alignment and offset of the list and of its items, with their
// fall-backs.
eHorzTextAlignment ReadAlignment(const tUIControl* control)
{
    // The fallback of left alignment is returned when the read does not fill the value.
    eHorzTextAlignment alignment = kHorzTextAlignmentLeft;
    control->mGetMetaData()->mGetPropertyValue<eHorzTextAlignment>(
        control, kHorizontalTextAlignment(), alignment);
    return alignment;
}

long ReadOffset(const tUIControl* control)
{
    // The fallback offset of 2 matches the declared default in both metadata tables.
    int32_t offset = 2;
    control->mGetMetaData()->mGetPropertyValue<int32_t>(control, kHorizontalTextOffset(), offset);
    return offset;
}

} // namespace

// tDropDownListItem

tDropDownListItem::tDropDownListItem()
{
    // A click on an item goes to mDropDownListItemClickHandler, which chooses the item.
    fClickEvent.mAddHandler<tDropDownListItem>(this,
                                               &tDropDownListItem::mDropDownListItemClickHandler);
    mSetWidthAutoSizeMode(kAutoSizeModeFillParent);
    mSetHeightAutoSizeMode(kAutoSizeModeFitChildren);
    mSetBorderThickness(tUIThickness(1));
    // The background is read as a grid of 4 by 2 cells. mGetContentSize divides the image by these
    // same counts.
    mSetBackgroundCellCountX(4);
    mSetBackgroundCellCountY(2);
}

tDropDownListItem::~tDropDownListItem() = default;

tUIMetaData* tDropDownListItem::mStaticGetMetaData()
{
    return tObjectMetaData<tDropDownListItem>::mGetInstance();
}

tUIMetaData* tDropDownListItem::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tDropDownListItem::mDeclareMetaData(tUIMetaData& table)
{
    // Both flags together send changes to mOnPropertyChanged and mark the control for redrawing.
    constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering;
    table.mDeclareProperty<bool>(kSelected(), kRendering, false);
    table.mDeclareProperty<eHorzTextAlignment>(kHorizontalTextAlignment(), kRendering,
                                               kHorzTextAlignmentLeft);
    table.mDeclareProperty<int32_t>(kHorizontalTextOffset(), kRendering | kPropertyAffectsLayout,
                                    2);
    // An empty default background makes the item renderer draw a plain fill rather than a button
    // image.
    table.mOverridePropertyDefaultValue<tAutoPtr<tUIBitmapData>>(tString("Background"),
                                                                 tAutoPtr<tUIBitmapData>());
    table.mOverridePropertyDefaultValue<eHorzAlignment>(tString("HorizontalContentAlignment"),
                                                        kHorzAlignmentLeft);
    table.mOverridePropertyDefaultValue<eAutoSizeMode>(tString("WidthAutoSizeMode"),
                                                       kAutoSizeModeFillParent);
    table.mOverridePropertyDefaultValue<eAutoSizeMode>(tString("HeightAutoSizeMode"),
                                                       kAutoSizeModeFitChildren);
    table.mOverridePropertyDefaultValue<uint32_t>(tString("BackgroundCellCountX"), 4);
    table.mOverridePropertyDefaultValue<uint32_t>(tString("BackgroundCellCountY"), 2);
}

void tDropDownListItem::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tDropDownListItem::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultDropDownListItem");
}

void tDropDownListItem::mOnPropertyChanged(const tUIProperty* property)
{
    // The base class handles the property first; a null property then stops here.
    tButtonBase::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    // Only a label that is this item's direct child is updated, so a deeper control with the same
    // name is left alone.
    auto* label = dynamic_cast<tLabel*>(mFindControlByName(kListItem()));
    if (label == nullptr || label->mGetParent() != this)
        return;
    if (Is(property, kHorizontalTextAlignment()))
        label->mSetHorizontalTextAlignment(mGetHorizontalTextAlignment());
    else if (Is(property, kHorizontalTextOffset()))
        label->mSetPadding(tUIThickness(
            static_cast<unsigned long>(std::max(0L, mGetHorizontalTextOffset())), 0, 0, 0));
}

void tDropDownListItem::mGetContentSize(long& width, long& height)
{
    // Without a background image the content size is 0 by 0.
    width = 0;
    height = 0;
    if (tUIBitmapData* image = mGetBackground())
    {
        // One background cell: a 128 by 64 image gives 32 by 32.
        width = long(image->mGetWidth()) / 4;
        height = long(image->mGetHeight()) / 2;
    }
}

void tDropDownListItem::mSetText(const tString& text)
{
    // Updates the existing label in place. Without one, a new label is built as the item's
    // content.
    auto* label = dynamic_cast<tLabel*>(mFindControlByName(kListItem()));
    if (label != nullptr && label->mGetParent() == this)
        label->mSetText(text);
    else
        mLoadUnhandledSerializeContent(text);
}

bool tDropDownListItem::mLoadUnhandledSerializeContent(const tString& text)
{
    // The new label takes the item's current alignment and offset. The replaced content is deleted
    // only when mSetContent left it without a parent. Always returns true.
    tLabel* label = ItemLabel(text);
    label->mSetHorizontalTextAlignment(mGetHorizontalTextAlignment());
    label->mSetPadding(tUIThickness(
        static_cast<unsigned long>(std::max(0L, mGetHorizontalTextOffset())), 0, 0, 0));
    tUIControl* old = mGetContent();
    mSetContent(label);
    if (old != nullptr && old->mGetParent() == nullptr)
        delete old;
    return true;
}

bool tDropDownListItem::mIsSelected() const
{
    // False when no value is read.
    bool selected = false;
    mGetMetaData()->mGetPropertyValue<bool>(this, kSelected(), selected);
    return selected;
}

void tDropDownListItem::mSetSelected(bool selected)
{
    mGetMetaData()->mSetPropertyValue<bool>(this, kSelected(), selected);
}

eHorzTextAlignment tDropDownListItem::mGetHorizontalTextAlignment() const
{
    return ReadAlignment(this);
}

long tDropDownListItem::mGetHorizontalTextOffset() const
{
    return ReadOffset(this);
}

tLabel* tDropDownListItem::mGetContentLabel() const
{
    return dynamic_cast<tLabel*>(mGetContent());
}

void tDropDownListItem::mDropDownListItemClickHandler(void*, tUINotifyEventArgs*)
{
    if (fList == nullptr)
        return;
    // The clicked item is the choice, whether or not the mouse moved since the
    // list opened.
    fList->mHighlightItem(this);
    // mCloseDropDown selects the highlighted item, so the highlight set just above is what becomes
    // the selection.
    fList->mCloseDropDown();
}

// tDropDownList

tDropDownList::tDropDownList() : fHighlightFont(WhiteFont())
{
    // The list itself is transparent and borderless; the visible box is fTextBox.
    mSetBorderThickness(tUIThickness(0));
    mSetColor(tColor(0, 0, 0, 0));

    fLabel = new tLabel();
    fLabel->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    fLabel->mSetVerticalTextAlignment(kVertTextAlignmentMiddle);
    fLabel->mSetHorizontalTextAlignment(mGetHorizontalTextAlignment());
    fLabel->mSetPadding(tUIThickness(
        static_cast<unsigned long>(std::max(0L, mGetHorizontalTextOffset())), 0, 0, 0));
    // The label takes no mouse hits, so presses land on the controls around it.
    fLabel->mSetHitMode(kHitModeNone);

    fTextBox = new tDirectLayout();
    fTextBox->mSetPadding(tUIThickness(1));
    fTextBox->mSetBorderColor(tColor(0, 0, 0, 255));
    fTextBox->mSetBorderThickness(tUIThickness(1));
    fTextBox->mSetColor(kWhite);
    fTextBox->mAddControl(fLabel);
    fTextBox->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    fTextBox->mSetClippingEnabled(true);
    fTextBox->mSetHitMode(kHitModeChildren);
    tDockLayout::mSetDock(fTextBox, kDockLeft);

    fDropDownButton = new tButton();
    // Without a UI manager or graphics interface, the button gets no image until
    // ButtonBackgroundSource is set.
    if (tUIManager::mGetUIManager() != nullptr && tUIManager::mGetGraphicsInterface() != nullptr)
        fDropDownButton->mSetBackground(kDefaultDropDownListButtonImagePath, nullptr);
    fDropDownButton->mSetVerticalAlignment(kVertAlignmentMiddle);
    // A press on the button toggles the popup through mDropDownButtonMouseDownHandler, without
    // waiting for a release.
    fDropDownButton->fMouseLeftButtonDownEvent.mAddHandler<tDropDownList>(
        this, &tDropDownList::mDropDownButtonMouseDownHandler);
    // The button does not take focus when pressed, so focus stays where it was.
    fDropDownButton->mSetFocusOnClick(false);
    tDockLayout::mSetDock(fDropDownButton, kDockRight);

    auto* items = new tStackLayout();
    items->mSetOrientation(kOrientationVertical);
    items->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitChildren);
    mSetItemsContainer(items);

    fScrollContainer = new tScrollableContainerControl();
    // The width follows the popup, while the height is set explicitly by mUpdatePopupSize.
    fScrollContainer->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeNone);
    fScrollContainer->mSetHorizontalScrollBarVisibility(kScrollBarVisibilityNever);
    fScrollContainer->mSetVerticalSrollBarVisibility(kScrollBarVisibilityAsNeeded);
    fScrollContainer->mAddControl(items);

    // The popup starts collapsed with a width of 0. mUpdatePopupSize later gives it the list's
    // width. It opens below the list and flips when it overflows.
    fPopup = new tPopupControl();
    fPopup->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeFitChildren);
    fPopup->mSetWidth(0);
    fPopup->mSetOverflow(kOverflowFlip);
    fPopup->mSetPopupLocation(kLocationBottom);
    fPopup->mSetVisibility(kVisibilityCollapsed);
    fPopup->mSetFocusOnClick(false);
    // These match the declared defaults of PopupHasShadow and PopupShadowDepth.
    SetNamed<bool>(fPopup, "HasShadow", true);
    SetNamed<int32_t>(fPopup, "ShadowDepth", 5);
    fPopup->mSetContent(fScrollContainer);
    fPopup->mSetTarget(this);

    fDockPanel = new tDockLayout();
    fDockPanel->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    fDockPanel->mAddControl(fDropDownButton);
    fDockPanel->mAddControl(fTextBox);
    fDockPanel->mAddControl(fPopup);
    fDockPanel->mSetHitMode(kHitModeChildren);
    // The qualified call uses tUIControl's own mAddControl, so the dock panel becomes a plain
    // child and skips any override in the classes between.
    tUIControl::mAddControl(fDockPanel);
}

tDropDownList::~tDropDownList()
{
    // An open popup leaves the list registered as a mouse listener, so the registration is removed
    // here when it is still present.
    if (tUIManager::mGetUIManager() != nullptr && tUIManager::mIsMouseListener(this))
        tUIManager::mRemoveMouseListener(this);
    fSelectedItem = nullptr;
    fHighlightedItem = nullptr;
}

tUIMetaData* tDropDownList::mStaticGetMetaData()
{
    return tObjectMetaData<tDropDownList>::mGetInstance();
}

tUIMetaData* tDropDownList::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tDropDownList::mDeclareMetaData(tUIMetaData& table)
{
    constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering;
    // Properties declared with kLayout also affect layout. An InitialSelection of -1 selects
    // nothing, and a MaxPopupHeight of -1 or less limits the popup to the screen.
    constexpr uint32_t kLayout = kRendering | kPropertyAffectsLayout;
    table.mOverridePropertyDefaultValue<tColor>(tString("BorderColor"), tColor(0, 0, 0, 255));
    table.mOverridePropertyDefaultValue<tUIThickness>(tString("BorderThickness"), tUIThickness(1));
    table.mOverridePropertyDefaultValue<tColor>(tString("Color"), kWhite);
    table.mDeclareProperty<tString>(kButtonBackgroundSource(), kLayout, tString());
    table.mDeclareProperty<tColor>(kHighlightColor(), kRendering, tColor(64, 64, 255, 255));
    table.mDeclareProperty<tFont>(kHighlightFont(), kRendering, WhiteFont());
    table.mDeclareProperty<int32_t>(kInitialSelection(), kRendering, -1);
    table.mDeclareProperty<tString>(kText(), kRendering, tString());
    table.mDeclareProperty<tUIThickness>(kTextBoxBorderThickness(), kLayout, tUIThickness(1));
    table.mDeclareProperty<tColor>(kTextBoxBorderColor(), kLayout, tColor(0, 0, 0, 255));
    table.mDeclareProperty<tColor>(kTextBoxColor(), kLayout, kWhite);
    table.mDeclareProperty<tUIThickness>(kPopupBorderThickness(), kLayout, tUIThickness(1));
    table.mDeclareProperty<tColor>(kPopupBorderColor(), kRendering, tColor(0, 0, 0, 255));
    table.mDeclareProperty<tColor>(kPopupColor(), kRendering, kWhite);
    table.mDeclareProperty<bool>(kPopupHasShadow(), kRendering, true);
    table.mDeclareProperty<int32_t>(kPopupShadowDepth(), kRendering, 5);
    table.mDeclareProperty<int32_t>(kMaxPopupHeight(), kLayout, -1);
    table.mDeclareProperty<eHorzTextAlignment>(kHorizontalTextAlignment(), kRendering,
                                               kHorzTextAlignmentLeft);
    table.mDeclareProperty<int32_t>(kHorizontalTextOffset(), kLayout, 2);
    table.mDeclareProperty<bool>(kDisplayPopupAbove(), kPropertyNotifyOwner, false);
}

void tDropDownList::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tDropDownList::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultSimplePanel");
}

void tDropDownList::mOnPropertyChanged(const tUIProperty* property)
{
    // The base class runs first. Each recognised property is then read back from the table and
    // copied to a cached field or child control. The read lambda returns its fallback when the
    // table does not fill the value.
    tUIItemsControl::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    tUIMetaData* table = mGetMetaData();
    auto read = [&]<class V>(const tString& name, V fallback)
    {
        table->mGetPropertyValue<V>(this, name, fallback);
        return fallback;
    };
    if (Is(property, kButtonBackgroundSource()))
    {
        if (fDropDownButton != nullptr)
        {
            fDropDownButton->mSetBackground(read(kButtonBackgroundSource(), tString()), nullptr);
            fDropDownButton->mInvalidateRendering();
        }
    }
    else if (Is(property, kHighlightColor()))
        fHighlightColor = read(kHighlightColor(), fHighlightColor);
    else if (Is(property, kHighlightFont()))
        fHighlightFont = read(kHighlightFont(), fHighlightFont);
    else if (Is(property, kInitialSelection()))
        fInitialSelection = read(kInitialSelection(), int32_t(-1));
    else if (Is(property, kText()))
    {
        if (fLabel != nullptr)
            fLabel->mSetText(read(kText(), tString()));
        // A new text unselects the current item. mSelectItem sets the text before marking the new
        // item, so the new item stays selected.
        if (fSelectedItem != nullptr)
            fSelectedItem->mSetSelected(false);
    }
    else if (Is(property, kTextBoxBorderThickness()))
    {
        if (fTextBox != nullptr)
            fTextBox->mSetBorderThickness(read(kTextBoxBorderThickness(), tUIThickness(1)));
    }
    else if (Is(property, kTextBoxBorderColor()))
    {
        if (fTextBox != nullptr)
            fTextBox->mSetBorderColor(read(kTextBoxBorderColor(), tColor(0, 0, 0, 255)));
    }
    else if (Is(property, kTextBoxColor()))
    {
        if (fTextBox != nullptr)
            fTextBox->mSetColor(read(kTextBoxColor(), kWhite));
    }
    else if (fPopup == nullptr)
        ;
    else if (Is(property, kPopupBorderThickness()))
        fPopup->mSetBorderThickness(read(kPopupBorderThickness(), tUIThickness(1)));
    else if (Is(property, kPopupBorderColor()))
        fPopup->mSetBorderColor(read(kPopupBorderColor(), tColor(0, 0, 0, 255)));
    else if (Is(property, kPopupColor()))
        fPopup->mSetColor(read(kPopupColor(), kWhite));
    else if (Is(property, kPopupHasShadow()))
        SetNamed<bool>(fPopup, "HasShadow", read(kPopupHasShadow(), true));
    else if (Is(property, kPopupShadowDepth()))
        SetNamed<int32_t>(fPopup, "ShadowDepth", read(kPopupShadowDepth(), int32_t(5)));
    else if (Is(property, kDisplayPopupAbove()))
        fPopup->mSetPopupLocation(read(kDisplayPopupAbove(), false) ? kLocationTop
                                                                    : kLocationBottom);
    else if (Is(property, "Skin"))
        fPopup->mSetSkin(mGetSkin());
    // This second chain is independent of the first one and runs even when fPopup is null.
    if (Is(property, kMaxPopupHeight()))
        fMaxPopupHeight = read(kMaxPopupHeight(), int32_t(-1));
    else if (Is(property, kHorizontalTextAlignment()))
    {
        if (fLabel != nullptr)
            fLabel->mSetHorizontalTextAlignment(mGetHorizontalTextAlignment());
    }
    else if (Is(property, kHorizontalTextOffset()))
    {
        if (fLabel != nullptr)
            fLabel->mSetPadding(tUIThickness(
                static_cast<unsigned long>(std::max(0L, mGetHorizontalTextOffset())), 0, 0, 0));
    }
}

// "Width" and "Height" arrive here, not as property changes: the button stays
// square at the list's height. The list raises no size event.
void tDropDownList::mOnSizeChanged(tUINotifyEventArgs*)
{
    // The button is made square at the list's height. A fixed height is used directly, otherwise
    // the actual height is used, floored at 0. For example, a fixed height of 24 gives a 24 by 24
    // button.
    if (fDropDownButton == nullptr)
        return;
    // A fixed height is known before the layout that would show it.
    const long side = std::max(
        0L, fHeightAutoSizeMode == kAutoSizeModeNone ? long(fHeight) : mGetActualHeight(true));
    fDropDownButton->mSetHeight(static_cast<unsigned long>(side));
    fDropDownButton->mSetWidth(static_cast<unsigned long>(side));
}

void tDropDownList::mSetText(const tString& text)
{
    mGetMetaData()->mSetPropertyValue<tString>(this, kText(), text);
}

void tDropDownList::mFinishedLoading()
{
    tUIItemsControl::mFinishedLoading();
    // Runs after the base class finishes loading. An InitialSelection of -1, or one out of range,
    // leaves the selection unchanged.
    mSelectItem(fInitialSelection);
}

// Items

tDropDownListItem* tDropDownList::mPrepareItem(tUIControl* item, tUIControl* container)
{
    // A control that is not already an item is wrapped in a new item. The wrapper replaces the
    // control in both fItems and fItemSet, so index and membership lookups return the wrapper. An
    // existing item only gets its list pointer.
    auto* prepared = dynamic_cast<tDropDownListItem*>(item);
    if (prepared == nullptr)
    {
        prepared = new tDropDownListItem();
        prepared->mSetContent(item);
        prepared->mSetDropDownList(this);
        prepared->mSetSkin(mGetSkin());
        // The item list holds the wrapper in the given control's place.
        auto it = std::find(fItems.begin(), fItems.end(), item);
        if (it != fItems.end())
        {
            fItemSet.erase(item);
            *it = prepared;
            fItemSet.insert(prepared);
        }
    }
    else
        prepared->mSetDropDownList(this);
    (void)container;
    // The item itself takes mouse hits, not its label, and it does not take focus when clicked.
    prepared->mSetHitMode(kHitModeSelf);
    prepared->mSetFocusOnClick(false);
    return prepared;
}

void tDropDownList::mAddItemToContainer(tUIControl* container, tUIControl* item)
{
    if (container == nullptr || item == nullptr)
        return;
    // The container receives the wrapper, not the given control, when a wrapper was made.
    container->mAddControl(mPrepareItem(item, container));
    // Sized when it opens: measuring the items on every add would lay the
    // container out once per item.
    if (fPopupOpen)
        mUpdatePopupSize();
}

void tDropDownList::mInsertItemInContainerAt(tUIControl* container, tUIControl* item,
                                             unsigned long index)
{
    if (container == nullptr || item == nullptr)
        return;
    container->mInsertControlAt(mPrepareItem(item, container), index);
    if (fPopupOpen)
        mUpdatePopupSize();
}

void tDropDownList::mRemoveItemFromContainer(tUIControl* container, tUIControl* item)
{
    // There are two cases. An item placed directly in the container is removed but not deleted,
    // and it loses its list. A control wrapped by an item is detached from its wrapper, and the
    // wrapper is deleted.
    if (container == nullptr || item == nullptr || item->mGetParent() == nullptr)
        return;
    tDropDownListItem* leaving = nullptr;
    if (item->mGetParent() == container)
    {
        leaving = dynamic_cast<tDropDownListItem*>(item);
        container->mRemoveControl(item);
    }
    else if (auto* wrapper = dynamic_cast<tUIContentControl*>(item->mGetParent());
             wrapper && wrapper->mGetParent() == container)
    {
        leaving = dynamic_cast<tDropDownListItem*>(wrapper);
        container->mRemoveControl(wrapper);
        wrapper->mSetContent(nullptr);
        // The highlight and the selection drop the wrapper before it is deleted. Setting leaving
        // to null afterwards keeps the block below away from the deleted wrapper.
        if (leaving == fHighlightedItem)
            fHighlightedItem = nullptr;
        if (leaving == fSelectedItem)
            mSelectItem(nullptr);
        delete wrapper;
        leaving = nullptr;
    }
    if (leaving != nullptr)
    {
        // Whatever leaves keeps no highlight, selection or list.
        if (leaving == fHighlightedItem)
            mHighlightItem(nullptr);
        if (leaving == fSelectedItem)
            mSelectItem(nullptr);
        leaving->mSetDropDownList(nullptr);
    }
}

void tDropDownList::mAttachItemsContainer()
{
    // The items container is attached only when the popup and the scroll container also exist.
    if (fItemsContainer != nullptr && fPopup != nullptr && fScrollContainer != nullptr)
        fScrollContainer->mAddControl(fItemsContainer);
}

void tDropDownList::mDetachItemsContainer()
{
    if (fItemsContainer == nullptr || fScrollContainer == nullptr)
        return;
    tUIControl* content = fScrollContainer->mGetContentContainer();
    // Detaches the items container only when it is a direct child of the scroll container's
    // content.
    if (content != nullptr && fItemsContainer->mGetParent() == content)
        content->mRemoveControl(fItemsContainer);
}

void tDropDownList::mClearItems()
{
    // Clearing the selection first empties the text and raises the selection event. The highlight
    // is cleared both before and after the base clear.
    mSelectItem(nullptr);
    fHighlightedItem = nullptr;
    tUIItemsControl::mClearItems();
    fHighlightedItem = nullptr;
}

void tDropDownList::mAddItem(const tString& text)
{
    // The label gets its wrapper when the base class places it in the container.
    tUIItemsControl::mAddItem(ItemLabel(text));
}

void tDropDownList::mInsertItemAt(const tString& text, unsigned long index)
{
    tUIItemsControl::mInsertItemAt(ItemLabel(text), index);
}

void tDropDownList::mRemoveItem(const tString& text, bool destroy)
{
    // Acts on the first item whose label text matches. The selection is cleared before removal,
    // and the item is deleted only when destroy is true. The text is emptied whenever no items
    // remain, even when nothing matched.
    tDropDownListItem* item = mGetItemGivenText(text);
    if (item != nullptr)
    {
        if (item == fSelectedItem)
            mSelectItem(nullptr);
        tUIItemsControl::mRemoveItem(item);
        mUpdatePopupSize();
        if (destroy)
            delete item;
    }
    if (mGetItemCount() == 0)
        mSetText(tString());
}

void tDropDownList::mRemoveItem(long index, bool destroy)
{
    auto* item = dynamic_cast<tDropDownListItem*>(mGetItemAt(index));
    if (item == nullptr)
        return;
    // When the selected item is removed, a neighbour is selected first. With three items, removing
    // selected index 2 selects item 0, and removing selected index 0 selects item 1, which then
    // becomes index 0.
    if (item == fSelectedItem)
    {
        // The first item takes over; when it is the one leaving, the next does.
        if (index != 0)
            mSelectItem(0L);
        else if (mGetItemCount() > 1)
            mSelectItem(1L);
        else
            mSelectItem(nullptr);
    }
    tUIItemsControl::mRemoveItem(item);
    mUpdatePopupSize();
    if (destroy)
        delete item;
    if (mGetItemCount() == 0)
        mSetText(tString());
}

// Selecting

void tDropDownList::mSelectItem(tDropDownListItem* item)
{
    // The order matters. The old item is unselected, the text is taken from the new item's label
    // (empty when there is none), and setting "Text" unselects fSelectedItem, which is already the
    // new item. The new item is then marked selected. The event is raised every time, even for the
    // same item or for null.
    if (fSelectedItem != nullptr)
        fSelectedItem->mSetSelected(false);
    fSelectedItem = item;
    tString text;
    if (item != nullptr && fLabel != nullptr)
        if (tLabel* label = item->mGetContentLabel())
            text = label->mGetText();
    mSetText(text);
    // After the text: a new "Text" unselects the selected item.
    if (item != nullptr)
        item->mSetSelected(true);
    fSelectedText = text;
    tUINotifyEventArgs args(this, Modifiers(0));
    mOnSelectedItemChanged(&args);
}

void tDropDownList::mSelectItem(long index)
{
    // A negative or out-of-range index is ignored, and no event is raised.
    if (index >= 0 && static_cast<unsigned long>(index) < mGetItemCount())
        mSelectItem(dynamic_cast<tDropDownListItem*>(mGetItemAt(index)));
}

void tDropDownList::mSelectItem(const tString& text)
{
    // The first item with equal text is selected. When nothing matches, nothing happens.
    if (tDropDownListItem* item = mGetItemGivenText(text))
        mSelectItem(item);
}

void tDropDownList::mSelectItemWithName(const tString& name)
{
    if (auto* item = dynamic_cast<tDropDownListItem*>(mGetItemWithName(name)))
        mSelectItem(item);
}

long tDropDownList::mGetIndexOfSelectedItem() const
{
    // Returns -1 when nothing is selected or when the selected item is no longer in the list.
    if (fSelectedItem == nullptr)
        return -1;
    const unsigned long index = mGetItemIndex(fSelectedItem);
    return index == kNoItem ? -1 : long(index);
}

tDropDownListItem* tDropDownList::mGetItemGivenText(const tString& text) const
{
    // Only items whose content is a label are checked, in fItems order. The comparison and the two
    // lengths must both agree.
    for (tUIControl* control : fItems)
        if (auto* item = dynamic_cast<tDropDownListItem*>(control))
            if (tLabel* label = item->mGetContentLabel();
                label != nullptr && tString::mStrCmp(label->mGetText(), text, -1) == 0 &&
                label->mGetText().mStrLen() == text.mStrLen())
                return item;
    return nullptr;
}

void tDropDownList::mUpdateItemTagValues()
{
    // Each item's tag becomes its current index in fItems.
    for (unsigned long i = 0; i < fItems.size(); ++i)
        fItems[i]->mSetTag(long(i));
}

void tDropDownList::mOnClick(tUINotifyEventArgs* args)
{
    // The list takes focus and then toggles the popup. Closing by a click cancels, so the
    // selection stays. The click event is raised after the toggle.
    if (!mHasFocus())
        tUIManager::mSetFocus(this);
    if (!fPopupOpen)
        mOpenDropDown();
    else
        mCancelDropDown();
    fClickEvent.mInvoke(this, args);
}

void tDropDownList::mOnSelectedItemChanged(tUINotifyEventArgs* args)
{
    fSelectedItemChangedEvent.mInvoke(this, args);
}

// Opening and closing

void tDropDownList::mSetPopupVisibility(bool visible)
{
    if (fPopup == nullptr)
        return;
    // fPopupOpen changes only when a popup exists, so it always reflects the popup's visibility.
    fPopupOpen = visible;
    fPopup->mSetVisibility(visible ? kVisibilityVisible : kVisibilityCollapsed);
}

void tDropDownList::mOpenDropDown()
{
    // The popup is shown before mUpdatePopupSize so that the flag is set and the popup is
    // positioned again with its new height. The current selection starts highlighted, and the list
    // listens to the mouse while the popup is open.
    if (fPopup != nullptr)
        mSetPopupVisibility(true);
    mUpdatePopupSize();
    mHighlightItem(fSelectedItem);
    mUpdateLabel(false);
    tUIManager::mAddMouseListener(this);
}

void tDropDownList::mCancelDropDown()
{
    // The selection is kept. The highlight is dropped, which restores the item's colour and font,
    // and the label returns to its focused closed look.
    if (fPopup != nullptr)
        mSetPopupVisibility(false);
    mHighlightItem(nullptr);
    mUpdateLabel(true);
    tUIManager::mRemoveMouseListener(this);
}

void tDropDownList::mCloseDropDown()
{
    // The list selects before cancelling, because mCancelDropDown clears the highlight. With no
    // highlight, the selection is cleared.
    mSelectItem(fHighlightedItem);
    mCancelDropDown();
}

// Look and size

void tDropDownList::mHighlightItem(tDropDownListItem* item)
{
    // Only one saved colour exists, so the highlight must always move through this method. The old
    // item gets back its saved colour and the list's font. The new item's colour is saved before
    // it is painted with fHighlightColor and fHighlightFont.
    bool labelChanged = false;
    if (fHighlightedItem != nullptr)
    {
        // Its own colour again, as its skin gave it: white would be a light
        // entry in a dark list.
        fHighlightedItem->mSetColor(fHighlightedItemColor);
        if (tLabel* label = fHighlightedItem->mGetContentLabel())
        {
            tFont font;
            mGetFont(font);
            label->mSetFont(font);
            label->mInvalidateRendering();
            labelChanged = true;
        }
    }
    fHighlightedItem = item;
    if (item != nullptr)
    {
        fHighlightedItemColor = item->mGetColor();
        item->mSetColor(fHighlightColor);
        if (tLabel* label = item->mGetContentLabel())
        {
            label->mSetFont(fHighlightFont);
            label->mInvalidateRendering();
            labelChanged = true;
        }
    }
    // Only a change of label font invalidates the popup's layout.
    if (labelChanged && fPopup != nullptr)
        fPopup->mInvalidateLayout(false);
}

tDropDownListItem* tDropDownList::mFindListItemByCoordinates(long x, long y)
{
    // Works only while the popup is open. Point and rectangles are in screen coordinates, edges
    // are inclusive, and the last item that contains the point wins.
    if (!fPopupOpen || fItemsContainer == nullptr)
        return nullptr;
    tDropDownListItem* found = nullptr;
    for (auto it = fItemsContainer->mGetControlIterator();
         it != fItemsContainer->mEndOfControlsIterator(); ++it)
    {
        auto* item = dynamic_cast<tDropDownListItem*>(*it);
        if (item == nullptr)
            continue;
        tUIRect rect;
        item->mGetControlScreenRect(rect);
        if (rect.fLeft <= x && x <= rect.fLeft + rect.fWidth && rect.fTop <= y &&
            y <= rect.fTop + rect.fHeight)
            found = item;
    }
    return found;
}

void tDropDownList::mUpdatePopupSize()
{
    if (fPopup == nullptr || fScrollContainer == nullptr || fItemsContainer == nullptr)
        return;
    // The popup is as wide as the list.
    const long width = mGetActualWidth(true);
    if (long(fPopup->mGetWidth()) != width)
        fPopup->mSetWidth(static_cast<unsigned long>(std::max(0L, width)));
    const long content = fItemsContainer->mGetActualHeight(true);
    // The height is the smaller of the content height and a limit. The limit is fMaxPopupHeight
    // when it is positive, otherwise the screen height minus the popup's vertical border and
    // padding. For example, screen 600, border 1+1 and padding 2+2 give 594, so content of 800
    // shows 594 and scrolls, while a limit of 150 with content of 90 gives 90.
    long limit = fMaxPopupHeight;
    if (limit <= 0)
    {
        const tUIThickness border = fPopup->mGetBorderThickness();
        const tUIThickness padding = fPopup->mGetPadding();
        limit = long(tUIManager::mGetScreenHeight()) - long(border.fTop + border.fBottom) -
                long(padding.fTop + padding.fBottom);
    }
    const unsigned long height = std::min(static_cast<unsigned long>(std::max(0L, limit)),
                                          static_cast<unsigned long>(std::max(0L, content)));
    fScrollContainer->mSetHeight(height);
    // Placed when it opened, before it had its height: placed again, so that
    // a popup without room below flips above.
    if (fPopupOpen)
        fPopup->mPositionPopup();
}

void tDropDownList::mUpdateLabel(bool highlighted)
{
    if (fLabel == nullptr)
        return;
    // When true, the label uses the highlight colour, a 1-pixel border in the focus colour and the
    // highlight font. When false, it uses the list's colour, no border and the list's font.
    // Opening the popup passes false, and cancelling passes true.
    if (highlighted)
    {
        fLabel->mSetColor(mGetHightlightColor());
        fLabel->mSetBorderColor(mGetFocusColor());
        fLabel->mSetBorderThickness(tUIThickness(1));
        tFont font;
        mGetHighlightFont(font);
        fLabel->mSetFont(font);
    }
    else
    {
        fLabel->mSetColor(mGetColor());
        fLabel->mSetBorderThickness(tUIThickness(0));
        tFont font;
        mGetFont(font);
        fLabel->mSetFont(font);
    }
}

void tDropDownList::mSetMaxPopupHeight(long height)
{
    // The cache is also set here, so it holds the value before any notification arrives.
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kMaxPopupHeight(), int32_t(height));
    fMaxPopupHeight = height;
}

void tDropDownList::mSetHighlightColor(const tColor& color)
{
    mGetMetaData()->mSetPropertyValue<tColor>(this, kHighlightColor(), color);
}

void tDropDownList::mSetHighlightFont(const tFont& font)
{
    mGetMetaData()->mSetPropertyValue<tFont>(this, kHighlightFont(), font);
}

tColor tDropDownList::mGetHightlightColor() const
{
    // The cached field is the fallback when the table gives no value.
    tColor color = fHighlightColor;
    mGetMetaData()->mGetPropertyValue<tColor>(this, kHighlightColor(), color);
    return color;
}

void tDropDownList::mGetHighlightFont(tFont& out) const
{
    out = fHighlightFont;
    mGetMetaData()->mGetPropertyValue<tFont>(this, kHighlightFont(), out);
}

eHorzTextAlignment tDropDownList::mGetHorizontalTextAlignment() const
{
    return ReadAlignment(this);
}

long tDropDownList::mGetHorizontalTextOffset() const
{
    return ReadOffset(this);
}

// Mouse and focus

bool tDropDownList::mIsInside(const tUIControl* control) const
{
    // True only for strict descendants. The popup and its items count as inside, but the list
    // itself does not.
    return control != nullptr && control != this &&
           const_cast<tUIControl*>(control)->mIsDescendantOf(const_cast<tDropDownList*>(this));
}

void tDropDownList::mOnMouseLeftButtonDown(tUIMouseEventArgs* args)
{
    // While the popup is open, presses inside it are left to the item click handler. Any other
    // press, including one on the list itself, cancels. When the popup is closed, only a press on
    // the list itself opens it and captures the mouse.
    if (args == nullptr || args->mIsHandled())
        return;
    tUIItemsControl::mOnMouseLeftButtonDown(args);
    auto* source = dynamic_cast<tUIControl*>(args->mGetSource());
    const uint32_t modifiers = args->mGetEventData() ? args->mGetEventData()->fModifiers : 0;
    if (fPopupOpen)
    {
        if (mIsInside(source))
            return;
        mCancelDropDown();
        args->mSetHandled(true);
    }
    else if (source == this)
    {
        tUINotifyEventArgs click(this, Modifiers(modifiers));
        mOnClick(&click);
        mCaptureMouse();
        args->mSetHandled(true);
    }
}

void tDropDownList::mOnMouseLeftButtonUp(tUIMouseEventArgs* args)
{
    if (args == nullptr || args->mIsHandled())
        return;
    tUIItemsControl::mOnMouseLeftButtonUp(args);
    // Every release that reaches this point frees the capture and is marked handled.
    mReleaseMouse();
    args->mSetHandled(true);
}

void tDropDownList::mDropDownButtonMouseDownHandler(void* sender, tUIMouseEventArgs* args)
{
    // Reacts only to fDropDownButton and toggles the popup like a click on the list, with the same
    // modifiers.
    if (args == nullptr || sender != static_cast<void*>(fDropDownButton))
        return;
    const uint32_t modifiers = args->mGetEventData() ? args->mGetEventData()->fModifiers : 0;
    tUINotifyEventArgs click(this, Modifiers(modifiers));
    mOnClick(&click);
    args->mSetHandled(true);
}

void tDropDownList::mOnMouseRightButtonDown(tUIMouseEventArgs* args)
{
    if (args == nullptr || args->mIsHandled())
        return;
    tUIItemsControl::mOnMouseRightButtonDown(args);
    // A right press outside the open popup cancels it, leaving the selection unchanged.
    if (fPopupOpen && !mIsInside(dynamic_cast<tUIControl*>(args->mGetSource())))
    {
        mCancelDropDown();
        args->mSetHandled(true);
    }
}

void tDropDownList::mOnMouseMove(tUIMouseEventArgs* args)
{
    if (args == nullptr || args->mIsHandled())
        return;
    tUIItemsControl::mOnMouseMove(args);
    // The highlight follows the pointer onto enabled items only, so disabled items and gaps keep
    // the current highlight.
    if (!fPopupOpen || args->mGetEventData() == nullptr)
        return;
    tDropDownListItem* item =
        mFindListItemByCoordinates(args->mGetEventData()->fX, args->mGetEventData()->fY);
    if (item != nullptr && item->mIsEnabled() && item != fHighlightedItem)
        mHighlightItem(item);
}

void tDropDownList::mOnMouseWheel(tUIMouseEventArgs* args)
{
    if (args == nullptr || args->mIsHandled())
        return;
    tUIItemsControl::mOnMouseWheel(args);
    if (!fPopupOpen || fScrollContainer == nullptr || args->mGetEventData() == nullptr)
        return;
    // A wheel turned over the open list has scrolled it on its way up already.
    auto* source = dynamic_cast<tUIControl*>(args->mGetSource());
    // Other wheel events are passed to the scroll container. After a vertical wheel, the item now
    // under the pointer is highlighted, because the items moved beneath it. Every wheel event is
    // marked handled while the popup is open.
    const bool scrolled = source != nullptr &&
                          (source == fScrollContainer || source->mIsDescendantOf(fScrollContainer));
    if (!scrolled)
        fScrollContainer->mOnMouseWheel(args);
    if (args->mGetEventData()->fType == kVerticalWheel)
    {
        tDropDownListItem* item =
            mFindListItemByCoordinates(args->mGetEventData()->fX, args->mGetEventData()->fY);
        if (item != nullptr && item->mIsEnabled() && item != fHighlightedItem)
            mHighlightItem(item);
    }
    args->mSetHandled(true);
}

void tDropDownList::mRaiseFocusSetEvent()
{
    tUIItemsControl::mRaiseFocusSetEvent();
    // The label takes the focused closed look only while the popup is closed.
    mUpdateLabel(!fPopupOpen);
}

void tDropDownList::mRaiseFocusUnsetEvent()
{
    tUIItemsControl::mRaiseFocusUnsetEvent();
    // Losing focus cancels, which keeps the selection. The label is reset afterwards, because
    // mCancelDropDown leaves it in the focused look.
    mCancelDropDown();
    mUpdateLabel(false);
}

// Drawing

void tDropDownListItemRenderer::mOnRender(const tUIControl* control,
                                          tUIGraphicsInterface* graphics) const
{
    // With a background image the button renderer draws the item. Otherwise the item is filled in
    // solid blue when selected and in its own colour when not. A focus frame is drawn on the
    // highlighted item only while the list or one of its descendants has focus.
    const auto* item = dynamic_cast<const tDropDownListItem*>(control);
    if (item == nullptr || graphics == nullptr)
        return;
    tUIRect rect;
    control->mGetControlRect(rect);
    if (control->mGetBackground() != nullptr)
        tButtonRenderer::mOnRender(control, graphics);
    else
    {
        tCommonControlRenderer::mApplyRenderState(control, graphics);
        const tColor fill = item->mIsSelected() ? tColor(0, 0, 255, 255) : control->mGetColor();
        graphics->mDrawRect(rect.fLeft, rect.fTop, rect.fWidth, rect.fHeight, fill, true, nullptr);
    }
    tDropDownList* list = item->mGetDropDownList();
    if (list == nullptr || list->mGetHighlightedItem() != item)
        return;
    tUIControl* focused = tUIManager::mGetControlWithFocus();
    if (focused == list || (focused != nullptr && focused->mIsDescendantOf(list)))
        tCommonControlRenderer::mRenderFocus(list, rect, graphics);
}
