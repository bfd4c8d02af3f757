/*
 * Turns the drop-down list into a box the user can type into. The constructor swaps the label for
 * an edit text and collapses the drop-down button. Property changes are passed on to that edit
 * text. Typed text trashes the current items, sets "Text" and, while the field has focus, opens
 * the popup for the owner to fill. Key presses move the highlight or close the list. Trashed items
 * are deleted only on the next click or at destruction, and selected or highlighted pointers into
 * the trash are cleared first.
 */
#include "Source/Spine/tComboBox.h"

#include "DrawText/tTextAttributes.h"
#include "Platform/qEngineKeys.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Layout/tDirectLayout.h"

#include <algorithm>

// Alpha zero, so the box and field backgrounds and borders draw nothing.
const tColor kTransparentColor(0, 0, 0, 0);

namespace
{

// Expands to an accessor that returns a function-local static name.
#define COMBO_PROPERTY_NAME(function, text)                                                        \
    const tString& function()                                                                      \
    {                                                                                              \
        static const tString name(text);                                                           \
        return name;                                                                               \
    }

COMBO_PROPERTY_NAME(kEditTextFont, "EditTextFont")
COMBO_PROPERTY_NAME(kVerticalTextOffset, "VerticalTextOffset")
COMBO_PROPERTY_NAME(kVerticalTextAlignment, "VerticalTextAlignment")
COMBO_PROPERTY_NAME(kHorizontalTextOffset, "HorizontalTextOffset")
COMBO_PROPERTY_NAME(kHorizontalTextAlignment, "HorizontalTextAlignment")
COMBO_PROPERTY_NAME(kText, "Text")

#undef COMBO_PROPERTY_NAME

bool Is(const tUIProperty* property, const tString& name)
{
    return tString::mStrCmp(property->mGetName(), name, -1) == 0;
}

// The engine's default font in opaque black, without style bits.
tFont EditTextDefaultFont()
{
    // Colour components 0, 0, 0, 255 give opaque black, and the other values come from the engine
    // defaults.
    return tFont(kDefaultFontName, kDefaultFontSize, tColor(0, 0, 0, 255), 0,
                 kDefaultFontShadowColor, kDefaultFontStyleName, kDefaultFontCase,
                 kDefaultFontTracking, kDefaultFontLineSpacing);
}

// 1 gives centre, 2 gives right, and any other value gives left; for example 5 maps to left.
eTextHorizontalJustify HorizontalJustify(int32_t alignment)
{
    return alignment == 1   ? kTextJustifyCenter
           : alignment == 2 ? kTextJustifyRight
                            : kTextJustifyLeft;
}

eTextVerticalJustify VerticalJustify(int32_t alignment)
{
    return alignment == 1   ? kTextJustifyMiddle
           : alignment == 2 ? kTextJustifyBottom
                            : kTextJustifyTop;
}

// Only an engine-translated key with that code matches, and a null key never does.
bool IsEngineKey(const tKeyEvent* key, uint32_t code)
{
    return key != nullptr && key->fTranslation == kKeyTranslationEngine && key->fValue == code;
}

} // namespace

tComboBox::tComboBox()
{
    // Without a label or text box the control stays a plain drop-down list with fEditText null,
    // which every handler below checks.
    if (fLabel == nullptr || fTextBox == nullptr)
        return;
    // The label leaves the text box before it is deleted, so the box holds no pointer to freed
    // memory.
    fTextBox->mRemoveControl(fLabel);
    fTextBox->mSetBorderThickness(tUIThickness(0));
    delete fLabel;
    fLabel = nullptr;

    fEditText = new tEditText();
    fEditText->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    // The field starts at the current horizontal text offset, which later changes update.
    fEditText->mSetLeft(mGetHorizontalTextOffset());
    fEditText->mSetHorizontalJustify(kTextJustifyLeft);
    fEditText->mSetVerticalJustify(kTextJustifyMiddle);
    fEditText->mSetColor(kTransparentColor);
    fEditText->mSetBorderColor(kTransparentColor);
    fEditText->mSetSelectAllOnFocus(true);
    fEditText->fValueChangedEvent.mAddHandler<tComboBox>(this, &tComboBox::mOnEditTextChanged);
    // Typing and key presses on the field reach this combo box through these two handlers.
    fEditText->fKeyDownEvent.mAddHandler<tComboBox>(this, &tComboBox::mHandleKeyDownEvent);

    fTextBox->mSetColor(kTransparentColor);
    fTextBox->mAddControl(fEditText);
    if (fDropDownButton != nullptr)
        fDropDownButton->mSetVisibility(kVisibilityCollapsed);
}

tComboBox::~tComboBox()
{
    // Items still waiting in the trash are deleted with the combo box.
    mDeleteAllItemsInTrash();
}

tUIMetaData* tComboBox::mStaticGetMetaData()
{
    return tObjectMetaData<tComboBox>::mGetInstance();
}

tUIMetaData* tComboBox::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tComboBox::mDeclareMetaData(tUIMetaData& table)
{
    constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering;
    constexpr uint32_t kLayout = kRendering | kPropertyAffectsLayout;
    // The font is inherited and affects layout; the offset affects layout, and the alignment
    // affects only rendering.
    table.mDeclareProperty<tFont>(kEditTextFont(), kLayout | kPropertyInherited,
                                  EditTextDefaultFont());
    table.mDeclareProperty<int32_t>(kVerticalTextOffset(), kLayout, 0);
    table.mDeclareProperty<eVertTextAlignment>(kVerticalTextAlignment(), kRendering,
                                               kVertTextAlignmentTop);
}

void tComboBox::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tComboBox::mOnPropertyChanged(const tUIProperty* property)
{
    // The base handles every property first; without an edit text nothing more applies.
    tDropDownList::mOnPropertyChanged(property);
    if (property == nullptr || fEditText == nullptr)
        return;
    tUIMetaData* table = mGetMetaData();
    if (Is(property, kText()))
    {
        tString text;
        table->mGetPropertyValue<tString>(this, kText(), text);
        // The field already showing it keeps its caret where the user types.
        if (!gSameText(fEditText->mGetTextAsString(), text))
            fEditText->mSetTextAsString(text);
        // Recording the text means a change event for this same text finds it unchanged and
        // returns early, so items are not trashed again.
        fLastEditText = text;
        if (fSelectedItem != nullptr)
            fSelectedItem->mUnSelect();
    }
    else if (Is(property, kHorizontalTextAlignment()))
    {
        eHorzTextAlignment alignment = kHorzTextAlignmentLeft;
        table->mGetPropertyValue<eHorzTextAlignment>(this, kHorizontalTextAlignment(), alignment);
        fEditText->mSetHorizontalJustify(HorizontalJustify(alignment));
    }
    else if (Is(property, kVerticalTextAlignment()))
    {
        eVertTextAlignment alignment = kVertTextAlignmentTop;
        table->mGetPropertyValue<eVertTextAlignment>(this, kVerticalTextAlignment(), alignment);
        fEditText->mSetVerticalJustify(VerticalJustify(alignment));
    }
    else if (Is(property, kHorizontalTextOffset()))
        fEditText->mSetLeft(mGetHorizontalTextOffset());
    else if (Is(property, kVerticalTextOffset()))
    {
        // An unset value leaves the offset at 0.
        int32_t offset = 0;
        table->mGetPropertyValue<int32_t>(this, kVerticalTextOffset(), offset);
        fEditText->mSetTop(offset);
    }
    else if (Is(property, kEditTextFont()))
    {
        tFont font = EditTextDefaultFont();
        table->mGetPropertyValue<tFont>(this, kEditTextFont(), font);
        fEditText->mSetFont(font);
    }
}

bool tComboBox::mIsTextUnique(const tString& text) const
{
    return mGetItemGivenText(text) == nullptr;
}

void tComboBox::mHighlightItemAtIndex(unsigned long index)
{
    // An empty container has nothing to highlight; a control that is not an item is skipped.
    if (fItemsContainer == nullptr || fItemsContainer->mGetControlCount() == 0)
        return;
    if (auto* item = dynamic_cast<tDropDownListItem*>(fItemsContainer->mGetControlAt(index)))
        mHighlightItem(item);
}

bool tComboBox::mHighlightNextItem(tDropDownListItem* item, long direction)
{
    if (fItemsContainer == nullptr || item == nullptr)
        return false;
    const unsigned long count = fItemsContainer->mGetControlCount();
    for (unsigned long i = 0; i < count; ++i)
    {
        if (fItemsContainer->mGetControlAt(i) != item)
            continue;
        // With 3 items, index 2 and direction 1 wrap to 0, and index 0 and direction -1 wrap to 2.
        const unsigned long next =
            direction == 1 ? (i + 1 < count ? i + 1 : 0) : (i > 0 ? i - 1 : count - 1);
        mHighlightItemAtIndex(next);
        return true;
    }
    return false;
}

void tComboBox::mSelectItem(tDropDownListItem* item)
{
    if (fSelectedItem != nullptr)
        fSelectedItem->mUnSelect();
    // Stored before mSetText, whose "Text" change unselects fSelectedItem; the check below then
    // reselects it.
    fSelectedItem = item;
    tString text;
    if (item != nullptr)
    {
        if (tLabel* label = item->mGetContentLabel())
        {
            text = label->mGetText();
            mSetText(text);
        }
        // After the text, as the drop-down list does: a new "Text" unselects
        // the selected item.
        if (fSelectedItem == item)
            item->mSelect();
    }
    // Empty when item is null or has no label.
    fSelectedText = text;
}

void tComboBox::mClearItems()
{
    mMoveAllItemsToTrash();
    mSelectItem(nullptr);
    // Cleared without condition, since the move only clears a highlight that is among the listed
    // items.
    fHighlightedItem = nullptr;
}

bool tComboBox::mIsInTrash(const tUIControl* control) const
{
    return control != nullptr && std::find(fTrash.begin(), fTrash.end(), control) != fTrash.end();
}

void tComboBox::mMoveAllItemsToTrash()
{
    // Items are kept rather than deleted, since the owner may still be handling their events.
    for (tUIControl* item : fItems)
    {
        if (item == fHighlightedItem)
            fHighlightedItem = nullptr;
        fTrash.push_back(item);
        // Only items still parented to the container are removed one by one; mClearControls then
        // empties whatever else it holds.
        if (fItemsContainer != nullptr && item->mGetParent() == fItemsContainer)
            fItemsContainer->mRemoveControl(item);
    }
    fItems.clear();
    // The set is cleared with the list, so the two stay in step.
    fItemSet.clear();
    if (fItemsContainer != nullptr)
        fItemsContainer->mClearControls();
}

void tComboBox::mDeleteAllItemsInTrash()
{
    // The list may still point at a chosen suggestion waiting here: it must
    // not point at it once it is gone.
    if (mIsInTrash(fSelectedItem))
        fSelectedItem = nullptr;
    if (mIsInTrash(fHighlightedItem))
        fHighlightedItem = nullptr;
    std::vector<tUIControl*> trash;
    // Swapping the trash into a local leaves fTrash empty while items are deleted; they go newest
    // first.
    trash.swap(fTrash);
    for (auto it = trash.rbegin(); it != trash.rend(); ++it)
        delete *it;
}

void tComboBox::mOnClick(tUINotifyEventArgs* args)
{
    tDropDownList::mOnClick(args);
    // Runs after the base has handled the click, which may be on a trashed item.
    mDeleteAllItemsInTrash();
}

void tComboBox::mOnEditTextChanged(void*, tUINotifyEventArgs*)
{
    if (fEditText == nullptr)
        return;
    const tString text = fEditText->mGetTextAsString();
    // Repeated events with unchanged text, including those raised by a "Text" change, are ignored.
    if (gSameText(text, fLastEditText))
        return;
    fLastEditText = text;
    if (!text.mIsEmpty())
    {
        mMoveAllItemsToTrash();
        mSetText(text);
        // Suggestions are for someone typing: a text a layout or the program
        // puts in the field leaves the list closed.
        if (!mGetPopupVisibility() && tUIManager::mHasFocus(fEditText))
            mOpenDropDown();
    }
    else
        mCancelDropDown();
}

void tComboBox::mHandleKeyDownEvent(void*, tUIKeyEventArgs* args)
{
    // Null args give a null key, which matches no key, so nothing happens.
    const tKeyEvent* key = args != nullptr ? args->mGetEventData() : nullptr;
    const bool down = IsEngineKey(key, kEngineKeyArrowDown);
    if (down || IsEngineKey(key, kEngineKeyArrowUp))
    {
        // Arrow keys do nothing while the list is closed.
        if (!mGetPopupVisibility())
            return;
        // A trashed highlight is stale, so the walk restarts at the first item.
        if (mIsInTrash(fHighlightedItem))
            fHighlightedItem = nullptr;
        if (fHighlightedItem != nullptr)
            mHighlightNextItem(fHighlightedItem, down ? 1 : -1);
        else
            mHighlightItemAtIndex(0);
    }
    else if (IsEngineKey(key, kEngineKeyReturn) || IsEngineKey(key, kEngineKeySpace))
        mCloseDropDown();
}

void tComboBox::mSetVerticalTextAlignment(eVertTextAlignment alignment)
{
    // Each setter goes through the property table, so mOnPropertyChanged applies the value to the
    // edit text; offsets are narrowed to int32_t.
    mGetMetaData()->mSetPropertyValue<eVertTextAlignment>(this, kVerticalTextAlignment(),
                                                          alignment);
}

void tComboBox::mSetHorizontalTextAlignment(eHorzTextAlignment alignment)
{
    mGetMetaData()->mSetPropertyValue<eHorzTextAlignment>(this, kHorizontalTextAlignment(),
                                                          alignment);
}

void tComboBox::mSetVerticalTextOffset(long offset)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kVerticalTextOffset(), int32_t(offset));
}

void tComboBox::mSetHorizontalTextOffset(long offset)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kHorizontalTextOffset(), int32_t(offset));
}

void tComboBox::mSetEditTextFont(const tFont& font)
{
    mGetMetaData()->mSetPropertyValue<tFont>(this, kEditTextFont(), font);
}
