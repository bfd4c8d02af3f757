/*
 * Shows the cart or the wish list held by gKvdGlobals in a column list box inside a modal dialog,
 * lets the user tick rows to move or remove titles through the store screen, totals the prices of
 * the purchase types picked in each row, and on confirmation queues downloads and empties the
 * cart. mOnCreated finds the named controls, hooks their events, builds the columns and fills the
 * box with empty rows before choosing the cart tab. Changes to either list set fListDirty, and the
 * rows are refilled in the next mUpdate, which also handles the size flags set by mOnSizeChanged.
 * Rows drop their title pointers whenever the lists may change, so they get titles back only from
 * a refill.
 */
#include "Source/Store/tCheckoutWindow.h"

#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Store/tDownloadManager.h"
#include "Source/Store/tStoreScreen.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tRadioButton.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Modals/tMessageDialog.h"
#include "UserInterface/Modals/tModalManager.h"

#include <algorithm>
#include <iterator>

const char* const tCheckoutListBoxRow::kLayoutFile = "res://UIXML/CheckoutWindow_ListBoxItem.xml";
const char* const tCheckoutWindow::kLayoutFile = "res://UIXML/CheckoutWindow.xml";
const char* const tCheckoutWindow::kHeaderButtonLayoutFile =
    "res://UIXML/CheckoutWindow_HeaderButton.xml";
// Each purchase type's shown name and price. Every row's drop-down lists them in this order and
// starts on the first one; picking "Subscription" makes mOnSelectionChanged match its name and set
// the row's price to 3.
const tCheckoutWindow::tPurchaseType tCheckoutWindow::kPurchaseTypes[3] = {
    {"Single Issue", 1}, {"Subscription", 3}, {"Special", 5}};

namespace
{

// One constant header row, turned into an element of the map that gCartInfo builds.
struct tCartInfoInitializer
{
    eCartInfo fId;
    const char* fText;
    operator std::pair<const eCartInfo, tString>() const { return {fId, tString(fText)}; }
};

// Rating and Price have a width of their own; the others share the rest.
constexpr long kFixedColumnWidth = 100;
// The right margin of every tac icon but the last.
constexpr unsigned long kTacIconSpacing = 8;
// The download-start text's longest form, in characters.
constexpr long kDownloadStartedLength = 64;

// Returns null when root is null, when no control has that name, or when the control found is of
// another type.
template <class tControl>
tControl* Find(tUIControl* root, const char* name)
{
    return root != nullptr ? dynamic_cast<tControl*>(root->mFindControlByName(name)) : nullptr;
}

void SetVisibility(tUIControl* control, eVisibility visibility)
{
    if (control != nullptr)
        control->mSetVisibility(visibility);
}

void SetText(tLabel* label, const tString& text)
{
    if (label != nullptr)
        label->mSetText(text);
}

// Joined("Issue #", "12") gives "Issue #12".
tString Joined(const char* prefix, const tString& value)
{
    tString text(prefix);
    text.mAppendString(value);
    return text;
}

// The value as text, which mSetPriceLabel reads back with mGetInt32s.
tString Number(int32_t value)
{
    tString text;
    text.mAppendInt32s(value);
    return text;
}

tString StringTableText(const char* id)
{
    return tMainGameLoop::mGetText(tString(id));
}

// Dialogs are parented to the current screen's first control. Returns null when there is no UI
// manager, no screen, or an empty screen, and the caller then shows nothing.
tUIControl* DialogParent()
{
    tUIScreen* screen = tUIManager::mGetUIManager() != nullptr ? tUIManager::mGetScreen() : nullptr;
    return screen != nullptr && screen->mGetControlCount() > 0 ? screen->mGetControlAt(0) : nullptr;
}

// The store screen's cart and wish-list operations, which also tell this
// window what changed.
void RemoveFromCart(tStoreScreen* store, tCheckoutWindow*, tTitleData* title)
{
    store->mRemoveTitleFromCart(title, true, true);
}

void AddToCart(tStoreScreen* store, tCheckoutWindow*, tTitleData* title)
{
    store->mAddTitleToCart(title, true, true);
}

void RemoveFromWishlist(tStoreScreen* store, tCheckoutWindow*, tTitleData* title)
{
    store->mRemoveTitleFromWishlist(title);
}

void AddToWishlist(tStoreScreen* store, tCheckoutWindow*, tTitleData* title)
{
    store->mAddTitleToWishlist(title);
}

// The window is marked for a refill only when the cart tab is shown, because force is false.
void RemoveAllFromCart(tStoreScreen* store, tCheckoutWindow* window)
{
    store->mRemoveAllTitlesFromCart(true, true);
    window->mInvalidateListBoxData(true, false);
}

} // namespace

// Column headers, keyed by the column's eCartInfo value. The table is built from kRows on the
// first call. Columns are added in the map's ascending key order, and mSetColumnListboxWidths uses
// each key as the index of its column.
const std::map<eCartInfo, tString>& gCartInfo()
{
    static const tCartInfoInitializer kRows[] = {
        {kCartInfoTitle, "Title"},
        {kCartInfoRating, "Rating"},
        {kCartInfoPublisher, "Publisher"},
        {kCartInfoPurchaseType, "Purchase Type"},
        {kCartInfoPrice, "Price"},
    };
    static const std::map<eCartInfo, tString> table(std::begin(kRows), std::end(kRows));
    return table;
}

// ---------------------------------------------------------------------------
// Rows

tCheckoutListBoxRow::tCheckoutListBoxRow()
{
    tUIXmlSerializer loader;
    tUIControl* root = loader.mLoadControlFromFile(tString(kLayoutFile));
    gPrintLayoutLog(loader);
    // When the layout's root is not a list box row, it is deleted and the row is left without
    // controls. Every use of the row's controls checks for null.
    fRowControl = dynamic_cast<tColumnListBoxRow*>(root);
    if (fRowControl == nullptr)
    {
        delete root;
        return;
    }
    fCheckBox = Find<tCheckBox>(fRowControl, "Checkout_ListBoxItemCheckBox");
    fTypeList = Find<tDropDownList>(fRowControl, "Checkout_ListBoxItemTypeDropDown");
    fRatingImage = Find<tImageControl>(fRowControl, "Checkout_ListBoxItemRatingImage");
    fPreviewButton = Find<tButton>(fRowControl, "Checkout_ListBoxItemPreviewButton");
    fTitleLabel = Find<tLabel>(fRowControl, "Checkout_ListBoxItemTitleLabel");
    fPublisherLabel = Find<tLabel>(fRowControl, "Checkout_ListBoxItemPublisherLabel");
    fPriceLabel = Find<tLabel>(fRowControl, "Checkout_ListBoxItemPriceLabel");
    fPriceLayout = Find<tUIControl>(fRowControl, "Checkout_PriceLayout");
    // The layout's skin name is kept as a base, and mSetTitleData appends the title's rating text
    // to it.
    if (fRatingImage != nullptr)
        fRatingSkinBase = fRatingImage->mGetSkin();
    // This handler is added before the one that mAddEmptyRowToListBox adds for the window on the
    // same event.
    if (fTypeList != nullptr)
        fTypeList->fSelectedItemChangedEvent.mAddHandler<tCheckoutListBoxRow>(
            this, &tCheckoutListBoxRow::mOnSelectionChanged);
}

tCheckoutListBoxRow::~tCheckoutListBoxRow()
{
    // Unticking raises the check box's value-changed event for whatever listens to it, before the
    // control goes away.
    if (fCheckBox != nullptr && fCheckBox->mIsChecked())
        fCheckBox->mUnCheck();
    // The control is detached from the list box's container before it is deleted.
    if (fRowControl != nullptr)
        if (tUIControl* parent = fRowControl->mGetParent())
            parent->mRemoveControl(fRowControl);
    delete fRowControl;
}

void tCheckoutListBoxRow::mSetTitleData(tTitleData* title)
{
    SetText(fTitleLabel, title != nullptr ? title->mGetData(tTitleData::Comic_Title) : tString());
    SetText(fPublisherLabel, title != nullptr ? title->mGetData(tTitleData::PUBLISHER) : tString());
    if (fRatingImage != nullptr)
    {
        // The skin name is the base followed by the title's rating text; with no title it is the
        // base alone.
        tString skin = fRatingSkinBase;
        if (title != nullptr)
            skin.mAppendString(title->mGetData(tTitleData::Rating));
        fRatingImage->mSetSkin(skin);
        // The base skin names no picture, so the one before would stay.
        fRatingImage->mSetVisibility(title != nullptr ? kVisibilityVisible : kVisibilityHidden);
    }
    // The title is known before the type list's selection asks the window
    // for its totals.
    fTitle = title;
    // The type list shows only for a titled row. mUpdateColumnListBox hides it again on the
    // wish-list tab.
    SetVisibility(fTypeList, title != nullptr ? kVisibilityVisible : kVisibilityHidden);
    if (title != nullptr)
    {
        // The list is rebuilt, which resets the row to the first purchase type and its price. As a
        // result, every refill returns each titled row to "Single Issue".
        mInitializeTypeDropDownList();
        SetVisibility(fCheckBox, kVisibilityVisible);
        SetVisibility(fPriceLayout, kVisibilityVisible);
        if (fRowControl != nullptr)
            fRowControl->mSetEnabled(true);
        return;
    }
    // An empty row hides its controls, loses its tick, cannot be selected and costs 0, so totals
    // over all rows count only titled rows.
    SetVisibility(fPreviewButton, kVisibilityHidden);
    if (fCheckBox != nullptr)
    {
        fCheckBox->mSetVisibility(kVisibilityHidden);
        if (fCheckBox->mIsChecked())
            fCheckBox->mUnCheck();
    }
    SetVisibility(fPriceLayout, kVisibilityHidden);
    if (fRowControl != nullptr)
        fRowControl->mSetEnabled(false);
    mSetPriceLabel(tString());
}

// Rebuilt on each call, so duplicates never pile up. Selecting item 0 raises the selection event,
// which sets the price for that type.
void tCheckoutListBoxRow::mInitializeTypeDropDownList()
{
    if (fTypeList == nullptr)
        return;
    if (tButton* button = fTypeList->mGetDropDownButton())
        button->mSetSkin(tString("Checkout_DropDownListButton"));
    fTypeList->mClearItems();
    for (const tCheckoutWindow::tPurchaseType& type : tCheckoutWindow::kPurchaseTypes)
        fTypeList->mAddItem(tString(type.fName));
    fTypeList->mSelectItem(0L);
}

void tCheckoutListBoxRow::mSetPriceLabel(const tString& text)
{
    SetText(fPriceLabel, text);
    // The price is the label's number: "3" gives 3, and an empty text gives 0.
    fPrice = text.mIsEmpty() ? 0 : text.mGetInt32s();
}

void tCheckoutListBoxRow::mOnSelectionChanged(void* sender, tUINotifyEventArgs*)
{
    // Only this row's own type list may change its price.
    if (sender == nullptr || sender != fTypeList)
        return;
    const tString& selected = fTypeList->mGetText();
    // The price is found by matching the shown text with the type names. A text that matches no
    // name leaves the price as it was.
    for (const tCheckoutWindow::tPurchaseType& type : tCheckoutWindow::kPurchaseTypes)
        if (tString::mStrCmp(selected, type.fName) == 0)
            mSetPriceLabel(Number(type.fPrice));
}

// ---------------------------------------------------------------------------
// The window

tCheckoutWindow::tCheckoutWindow(tUIControl* parent)
    : tModalDialog(parent, tString(kLayoutFile), nullptr, nullptr, nullptr, nullptr)
{
}

tCheckoutWindow::~tCheckoutWindow()
{
    // The rows go first, and their removal recomputes totals while the labels inside fBaseControl
    // still exist.
    mRemoveAllTitlesFromListBox();
    // Icons still in the tac icon layout are left to go with it. Only detached icons are deleted
    // here.
    for (tImageControl* icon : fTacIcons)
        if (icon != nullptr && icon->mGetParent() == nullptr)
            delete icon;
    fTacIcons.clear();
    // The preview shows the default bitmap without owning it.
    if (fWishlistPreviewImage != nullptr && fWishlistPreviewImage->mGetImage() == fDefaultPreviewBitmap)
        fWishlistPreviewImage->mSetImage(nullptr, false);
    // The default bitmap is owned by the window. It is deleted only once the preview no longer
    // shows it.
    delete fDefaultPreviewBitmap;
    fDefaultPreviewBitmap = nullptr;
    if (fBaseControl != nullptr)
    {
        // Detached from its parent layout before deletion.
        if (tUIControl* parent = fBaseControl->mGetParent())
            parent->mRemoveControl(fBaseControl);
        delete fBaseControl;
        fBaseControl = nullptr;
    }
}

void tCheckoutWindow::mOnCreated()
{
    // When the layout did not load, the window stays empty and mIsVisible keeps reporting false.
    if (fBaseControl == nullptr)
        return;
    fBaseControl->mSetColor(0, 0, 0, 32);
    fBaseControl->mSetEnabled(true);
    fBaseControl->mSetTopMost(false);
    // Added to the parent layout first so the controls are in place before they are looked up by
    // name.
    if (fParentLayout != nullptr)
        fParentLayout->mAddControl(fBaseControl, nullptr);
    // The order matters: handlers need the found controls, the columns need the list box, and the
    // row count in mInitializeColumnListBox needs the title header button.
    mFindControlsByName();
    mRegisterEventHandlers();
    mInitializeColumnListBox();
    mSwitchToTab(kCheckoutTabCart);
}

void tCheckoutWindow::mOnActivated()
{
    if (fBaseControl != nullptr)
        fBaseControl->mSetColor(0, 0, 0, 32);
    tModalDialog::mOnActivated();
}

void tCheckoutWindow::mOnDestroyed()
{
    tModalDialog::mOnDestroyed();
}

// Any name missing from the layout leaves its field null, and every user of these fields checks
// for null.
void tCheckoutWindow::mFindControlsByName()
{
    tUIControl* root = fBaseControl;
    fListBox = Find<tColumnListBox>(root, "Checkout_CartColumnListBox");
    fCartTabButton = Find<tRadioButton>(root, "Checkout_CheckoutTabRadioButton");
    fWishlistTabButton = Find<tRadioButton>(root, "Checkout_WishlistTabRadioButton");
    fCloseButton = Find<tButton>(root, "Checkout_CloseButton");
    fMoveToButton = Find<tButton>(root, "Checkout_MoveToButton");
    fRemoveFromButton = Find<tButton>(root, "Checkout_RemoveFromButton");
    fConfirmOrderButton = Find<tButton>(root, "Checkout_ConfirmOrderButton");
    fRedeemCodeButton = Find<tButton>(root, "Checkout_RedeemCodeButton");
    fAddComicBlocksButton = Find<tButton>(root, "Checkout_AddComicBlocksButton");
    fMoveToLabel = Find<tLabel>(root, "Checkout_MoveToLabel");
    fRemoveFromLabel = Find<tLabel>(root, "Checkout_RemoveFromLabel");
    fCartTotalLabel = Find<tLabel>(root, "Checkout_CartTotalLabel");
    fPromotionTotalLabel = Find<tLabel>(root, "Checkout_PromotionTotalLabel");
    fCodeTotalLabel = Find<tLabel>(root, "Checkout_CodeTotalLabel");
    fChargeTotalLabel = Find<tLabel>(root, "Checkout_ChargeTotalLabel");
    fCheckoutDataLayout = Find<tUIControl>(root, "Checkout_CheckoutDataLayout");
    fWishlistDataLayout = Find<tUIControl>(root, "Checkout_WishlistDataLayout");
    fWishlistTitleLabel = Find<tLabel>(root, "Checkout_WishlistTitleLabel");
    fWishlistIssueLabel = Find<tLabel>(root, "Checkout_WishlistIssueLabel");
    fWishlistPublisherLabel = Find<tLabel>(root, "Checkout_WishlistPublisherLabel");
    fWishlistWriterLabel = Find<tLabel>(root, "Checkout_WishlistWriterLabel");
    fWishlistArtistLabel = Find<tLabel>(root, "Checkout_WishlistArtistLabel");
    fWishlistPreviewImage = Find<tImageControl>(root, "Checkout_WishlistPreviewImage");
    fWishlistTacIconLayout = Find<tUIControl>(root, "Checkout_WishlistTacIconLayout");
}

void tCheckoutWindow::mRegisterEventHandlers()
{
    // All six buttons share mOnControlClick, which tells them apart by sender.
    for (tButton* button : {fCloseButton, fMoveToButton, fRemoveFromButton, fConfirmOrderButton,
                            fRedeemCodeButton, fAddComicBlocksButton})
        if (button != nullptr)
            button->fClickEvent.mAddHandler<tCheckoutWindow>(this,
                                                             &tCheckoutWindow::mOnControlClick);
    // Both tab buttons share mOnValueChanged with the rows' check boxes, so that handler checks
    // for the tabs first.
    for (tRadioButton* tab : {fCartTabButton, fWishlistTabButton})
        if (tab != nullptr)
            tab->fValueChangedEvent.mAddHandler<tCheckoutWindow>(this,
                                                                 &tCheckoutWindow::mOnValueChanged);
    if (fListBox != nullptr)
    {
        // The list box's selection shares mOnSelectionChanged with every row's type list.
        fListBox->fSelectionChangedEvent.mAddHandler<tCheckoutWindow>(
            this, &tCheckoutWindow::mOnSelectionChanged);
        // Size events only set flags; the layout work runs in mUpdate.
        fListBox->fSizeChangedEvent.mAddHandler<tCheckoutWindow>(this,
                                                                 &tCheckoutWindow::mOnSizeChanged);
    }
    if (fWishlistDataLayout != nullptr)
        fWishlistDataLayout->fSizeChangedEvent.mAddHandler<tCheckoutWindow>(
            this, &tCheckoutWindow::mOnSizeChanged);
}

// Columns and rows

void tCheckoutWindow::mInitializeColumnListBox()
{
    if (fListBox == nullptr)
        return;
    // The list box's corner image gets its checkout skin before any columns are added.
    if (tUIControl* corner = fListBox->mGetCornerImageControl())
        corner->mSetSkin(tString("Checkout_ColumnListBoxCornerButton"));
    // Each column gets a freshly loaded header button with a centered, parent-filling label
    // holding the column's text. A button that fails to load skips its column.
    for (const auto& [column, text] : gCartInfo())
    {
        tButton* button = mLoadHeaderButton();
        if (button == nullptr)
            continue;
        auto* label = new tLabel;
        label->mSetSkin(tString("BlankSquareLabel"));
        label->mSetWidthAutoSizeMode(kAutoSizeModeFillParent);
        label->mSetHorizontalTextAlignment(kHorzTextAlignmentCenter);
        label->mSetText(text);
        button->mAddControl(label);
        fListBox->mAddColumn(button, nullptr, nullptr);
        fHeaderButtons[column] = button;
    }
    mSetColumnListBoxRowCount();
    mSetColumnListboxWidths();
}

// Each call loads a new copy of the header layout. A root that is not a button is deleted, and
// null is returned.
tButton* tCheckoutWindow::mLoadHeaderButton()
{
    tUIXmlSerializer loader;
    tUIControl* root = loader.mLoadControlFromFile(tString(kHeaderButtonLayoutFile));
    gPrintLayoutLog(loader);
    auto* button = dynamic_cast<tButton*>(root);
    if (button == nullptr)
        delete root;
    return button;
}

tButton* tCheckoutWindow::mGetHeaderButton(eCartInfo column) const
{
    auto found = fHeaderButtons.find(column);
    return found != fHeaderButtons.end() ? found->second : nullptr;
}

void tCheckoutWindow::mSetColumnListboxWidths()
{
    if (fListBox == nullptr)
        return;
    // The room for the columns is the list's width minus the corner image.
    long width = fListBox->mGetActualWidth(true);
    if (tUIControl* corner = fListBox->mGetCornerImageControl())
        width -= corner->mGetActualWidth(true);
    const unsigned long columns = fListBox->mGetColumnCount();
    // Every column present in the box counts toward the share, starting from the box's column
    // count.
    long left = long(columns);
    // Rating and Price each get 100, or whatever width is left if that is smaller. For example,
    // 700 wide with five columns: both get 100, which leaves 500 for three columns, so each gets
    // 166.
    for (const auto& entry : gCartInfo())
    {
        const eCartInfo column = entry.first;
        if (column != kCartInfoRating && column != kCartInfoPrice)
            continue;
        const long share = std::min(width, kFixedColumnWidth);
        if (share > 0 && (unsigned long)column < columns)
            fListBox->mSetColumnWidth((unsigned long)column, share);
        --left;
        // A negative share sets no width and takes nothing away.
        width -= std::max(share, 0L);
    }
    if (left <= 0 || width <= 0)
        return;
    // Integer division leaves the remainder unused, so 500 / 3 leaves 2 pixels over.
    const long share = width / left;
    if (share == 0)
        return;
    for (const auto& entry : gCartInfo())
    {
        const eCartInfo column = entry.first;
        if (column != kCartInfoRating && column != kCartInfoPrice &&
            (unsigned long)column < columns)
            fListBox->mSetColumnWidth((unsigned long)column, share);
    }
}

// Returns null without a store screen. Any tab other than the wish list reads the cart.
const std::vector<tTitleData*>* tCheckoutWindow::mShownTitles() const
{
    if (fStoreScreen == nullptr)
        return nullptr;
    return fCurrentTab == kCheckoutTabWishlist ? &gKvdGlobals.mGetWishlist()
                                               : &gKvdGlobals.mGetCart();
}

void tCheckoutWindow::mSetColumnListBoxRowCount()
{
    tButton* header = mGetHeaderButton(kCartInfoTitle);
    if (fListBox == nullptr || header == nullptr)
        return;
    tUIControl* container = fListBox->mGetItemsContainer();
    if (container == nullptr)
        return;
    // The rows may fill the list's height minus the header's height.
    const long room = fListBox->mGetActualHeight(true) - header->mGetActualHeight(true);
    // A row that adds no height (its layout missing) ends the filling.
    for (long height = container->mGetActualHeight(true); height < room;)
    {
        mAddEmptyRowToListBox();
        const long taller = container->mGetActualHeight(true);
        if (taller <= height)
            break;
        height = taller;
    }
    const std::vector<tTitleData*>* titles = mShownTitles();
    const size_t kept = titles != nullptr ? titles->size() : 0;
    // Trailing rows are removed while they overflow, but the count never drops below the number of
    // titles the shown list holds.
    while (container->mGetActualHeight(true) > room && fRows.size() > kept)
        mRemoveRowFromListBox((unsigned long)-1);
}

void tCheckoutWindow::mAddEmptyRowToListBox()
{
    if (fListBox == nullptr)
        return;
    // The row is kept even when its layout failed to load, and such a row has no control in the
    // box.
    auto* row = new tCheckoutListBoxRow;
    fRows.push_back(row);
    if (tColumnListBoxRow* control = row->mGetRowControl())
    {
        fListBox->mAddRow(control, false, true);
        // Selecting or deselecting a row ticks or unticks its check box through
        // mOnRowSelectionStateChanged.
        control->fSelectedEvent.mAddHandler<tCheckoutWindow>(
            this, &tCheckoutWindow::mOnRowSelectionStateChanged);
        control->fDeselectedEvent.mAddHandler<tCheckoutWindow>(
            this, &tCheckoutWindow::mOnRowSelectionStateChanged);
    }
    if (tCheckBox* check = row->mGetCheckBox())
        check->fValueChangedEvent.mAddHandler<tCheckoutWindow>(this,
                                                               &tCheckoutWindow::mOnValueChanged);
    if (tDropDownList* types = row->mGetTypeList())
        types->fSelectedItemChangedEvent.mAddHandler<tCheckoutWindow>(
            this, &tCheckoutWindow::mOnSelectionChanged);
    // An empty row shows nothing but its place.
    row->mSetTitleData(nullptr);
}

void tCheckoutWindow::mRemoveRowFromListBox(unsigned long index)
{
    if (fListBox == nullptr || fRows.empty())
        return;
    // (unsigned long)-1 stands for the last row. Any other index past the end does nothing.
    if (index == (unsigned long)-1)
        index = fRows.size() - 1;
    if (index >= fRows.size())
        return;
    tCheckoutListBoxRow* row = fRows[index];
    fRows.erase(fRows.begin() + long(index));
    if (tCheckBox* check = row->mGetCheckBox(); check != nullptr && check->mIsChecked())
        check->mUnCheck();
    fListBox->mRemoveRow(row->mGetRowControl());
    delete row;
}

void tCheckoutWindow::mRemoveAllTitlesFromListBox()
{
    while (!fRows.empty())
    {
        tCheckoutListBoxRow* row = fRows.back();
        fRows.pop_back();
        if (fListBox != nullptr)
            fListBox->mRemoveRow(row->mGetRowControl());
        delete row;
    }
    // The rows went without being unticked, so the ticked count is reset directly. The totals then
    // show 0, because no rows remain.
    fTickedCount = 0;
    mUpdateTotal();
}

void tCheckoutWindow::mUpdateColumnListBox()
{
    // Cleared first, so a change raised during the refill marks the list again for the next frame.
    fListDirty = false;
    const std::vector<tTitleData*>* titles = mShownTitles();
    if (fListBox == nullptr || titles == nullptr)
        return;
    // The rows grow to hold every title but never shrink here. Rows past the list's end are made
    // empty.
    while (fRows.size() < titles->size())
        mAddEmptyRowToListBox();
    const bool cart = fCurrentTab != kCheckoutTabWishlist;
    for (size_t i = 0; i < fRows.size(); ++i)
    {
        tCheckoutListBoxRow* row = fRows[i];
        tTitleData* title = i < titles->size() ? (*titles)[i] : nullptr;
        row->mSetTitleData(title);
        if (title == nullptr)
            continue;
        // The purchase type shows only on the cart tab, and the preview button only on the wish
        // list.
        SetVisibility(row->mGetTypeList(), cart ? kVisibilityVisible : kVisibilityHidden);
        SetVisibility(row->mGetPreviewButton(), cart ? kVisibilityHidden : kVisibilityVisible);
    }
    if (cart)
        mUpdateTotal();
}

void tCheckoutWindow::mClearColumnListBoxData()
{
    // Rows are blanked at once and refilled with the new tab's list in the next mUpdate.
    for (tCheckoutListBoxRow* row : fRows)
        row->mSetTitleData(nullptr);
    fListDirty = true;
}

void tCheckoutWindow::mInvalidateListBoxData(bool cart, bool force)
{
    // Only a change to the shown list marks it, unless force is set.
    const bool shown = cart ? fCurrentTab == kCheckoutTabCart : fCurrentTab == kCheckoutTabWishlist;
    if (!force && !shown)
        return;
    fListDirty = true;
    // The list's entries may be gone by now; the rows show them until the
    // next update refills them, but no longer refer to them.
    for (tCheckoutListBoxRow* row : fRows)
        row->mForgetTitle();
}

// Showing

void tCheckoutWindow::mShowWindow(bool show)
{
    if (fBaseControl == nullptr)
        return;
    // Hiding returns without touching the rows or tabs.
    fBaseControl->mSetVisibility(show ? kVisibilityVisible : kVisibilityCollapsed);
    if (!show)
        return;
    // Showing brings the confirm button up to date with the cart.
    if (fStoreScreen != nullptr)
        mUpdateConfirmButton();
    // Checking the cart tab button is how the window returns to the cart; mOnValueChanged switches
    // tabs from that button's change.
    if (fCartTabButton != nullptr)
        fCartTabButton->mCheck();
}

bool tCheckoutWindow::mIsVisible() const
{
    // A window whose layout did not load never shows, so never stands in the
    // way of what Escape or the shell's buttons would do.
    return fBaseControl != nullptr && fBaseControl->mGetVisibility() == kVisibilityVisible;
}

void tCheckoutWindow::mUpdate(double frameTime)
{
    // Work requested by events runs here, once a frame.
    tModalDialog::mUpdate(frameTime);
    if (fListDirty)
        mUpdateColumnListBox();
    if (fListSizeChanged)
    {
        // Each flag is cleared before its work, so a size change raised by that work is handled in
        // the next frame.
        fListSizeChanged = false;
        mSetColumnListboxWidths();
        mSetColumnListBoxRowCount();
    }
    if (fWishlistSizeChanged)
    {
        fWishlistSizeChanged = false;
        mUpdateTacIconCount();
    }
}

// Tabs

void tCheckoutWindow::mSwitchToTab(eCheckoutTab tab)
{
    // A repeat of the current tab, or any value other than the two tabs, changes nothing.
    if (tab == fCurrentTab || (tab != kCheckoutTabCart && tab != kCheckoutTabWishlist))
        return;
    const bool cart = tab == kCheckoutTabCart;
    SetVisibility(fCheckoutDataLayout, cart ? kVisibilityVisible : kVisibilityHidden);
    SetVisibility(fWishlistDataLayout, cart ? kVisibilityHidden : kVisibilityVisible);
    mShowPurchaseTypeHeader(cart);
    if (!cart)
    {
        // The wish-list detail panel starts blank until a row is selected.
        mUpdateWishlistLayoutDisplay(nullptr);
        // The icons are counted once the panel shows its width.
        fWishlistSizeChanged = true;
    }
    // Blanked while fCurrentTab still names the old tab. The refill reads fCurrentTab after the
    // switch.
    mClearColumnListBoxData();
    fCurrentTab = tab;
    mUpdateTabButtonLabels();
    // Every tick from the previous tab is dropped.
    mClearSelection();
}

void tCheckoutWindow::mUpdateTabButtonLabels()
{
    const bool cart = fCurrentTab != kCheckoutTabWishlist;
    SetText(fMoveToLabel, tString(cart ? "Move to Wishlist" : "Move to Cart"));
    SetText(fRemoveFromLabel, tString(cart ? "Remove from Cart" : "Remove from Wishlist"));
}

void tCheckoutWindow::mShowPurchaseTypeHeader(bool show)
{
    // Only the header's labels are hidden on the wish list; the button and its column stay.
    tButton* header = mGetHeaderButton(kCartInfoPurchaseType);
    if (header == nullptr)
        return;
    for (unsigned long i = 0; i < header->mGetControlCount(); ++i)
        if (auto* label = dynamic_cast<tLabel*>(header->mGetControlAt(i)))
            label->mSetVisibility(show ? kVisibilityVisible : kVisibilityHidden);
}

void tCheckoutWindow::mUpdateWishlistLayoutDisplay(tTitleData* title)
{
    // Every attribute reads as empty when there is no title.
    auto value = [title](tTitleData::eTitleAttribute attribute)
    { return title != nullptr ? title->mGetData(attribute) : tString(); };
    SetText(fWishlistTitleLabel, value(tTitleData::Comic_Title));
    // Prefixes are added only for a title, so a blank panel shows no stray "Issue #".
    SetText(fWishlistIssueLabel,
            title != nullptr ? Joined("Issue #", value(tTitleData::ISSUE_Num)) : tString());
    SetText(fWishlistPublisherLabel, value(tTitleData::PUBLISHER));
    SetText(fWishlistWriterLabel,
            title != nullptr ? Joined("Written by ", value(tTitleData::WRITER)) : tString());
    SetText(fWishlistArtistLabel,
            title != nullptr ? Joined("Art by ", value(tTitleData::ARTIST)) : tString());
    if (fWishlistPreviewImage == nullptr)
        return;
    // The cover stays the title's, and the default picture stands in for a
    // title without one; the image control owns neither bitmap.
    tUIBitmapData* cover = title != nullptr ? title->mGetCoverImage(false) : nullptr;
    fWishlistPreviewImage->mSetImage(cover != nullptr ? cover : mLoadDefaultPreviewBitmap(), false);
}

tUIBitmapData* tCheckoutWindow::mLoadDefaultPreviewBitmap()
{
    // Loaded on first use: the window is made before the renderer may load.
    if (fDefaultPreviewBitmap != nullptr || fWishlistPreviewImage == nullptr)
        return fDefaultPreviewBitmap;
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    // The default picture is the preview control's own source path from the layout, resolved to a
    // real path.
    const tString source = fWishlistPreviewImage->mGetSource();
    tString resolved;
    if (graphics != nullptr && !source.mIsEmpty())
        tUIManager::mGetActualPath(source, resolved);
    // When there is no graphics interface or the path does not resolve, the bitmap stays null, and
    // loading is tried again on the next call.
    if (!resolved.mIsEmpty())
        fDefaultPreviewBitmap = graphics->mLoadBitmap(resolved, false);
    return fDefaultPreviewBitmap;
}

// Totals

void tCheckoutWindow::mUpdateCartTotal()
{
    // Sums every row's price, with empty rows counting 0. One "Single Issue" row and one
    // "Subscription" row give 1 + 3 = 4.
    fCartTotal = 0;
    for (tCheckoutListBoxRow* row : fRows)
        fCartTotal += row->mGetPrice();
    SetText(fCartTotalLabel, Number(fCartTotal));
}

void tCheckoutWindow::mUpdatePromotionTotal()
{
    // Always shows 0.
    SetText(fPromotionTotalLabel, Number(0));
}

void tCheckoutWindow::mUpdateRedeemedCodeTotal()
{
    // Always shows 0.
    SetText(fCodeTotalLabel, Number(0));
}

void tCheckoutWindow::mUpdateTotal()
{
    mUpdateCartTotal();
    mUpdatePromotionTotal();
    mUpdateRedeemedCodeTotal();
    // The charge shown equals the cart total.
    SetText(fChargeTotalLabel, Number(fCartTotal + 0 + 0));
}

void tCheckoutWindow::mUpdateConfirmButton()
{
    // Confirming is possible only while the global cart holds titles.
    if (fConfirmOrderButton != nullptr)
        fConfirmOrderButton->mSetEnabled(!gKvdGlobals.mGetCart().empty());
}

// Selection

tCheckoutListBoxRow* tCheckoutWindow::mGetCheckoutRow(tColumnListBoxRow* control) const
{
    if (control == nullptr)
        return nullptr;
    // A linear search for the row that owns this control. An unknown or null control gives null.
    for (tCheckoutListBoxRow* row : fRows)
        if (row->mGetRowControl() == control)
            return row;
    return nullptr;
}

tCheckoutListBoxRow* tCheckoutWindow::mGetSelectedCheckoutRow() const
{
    return fListBox != nullptr ? mGetCheckoutRow(fListBox->mGetCurrentRow()) : nullptr;
}

void tCheckoutWindow::mSelectRow(tCheckBox* checkBox)
{
    if (fListBox == nullptr || checkBox == nullptr)
        return;
    // Mirrors a check box's state into the list's selection. The selection event that follows
    // finds the box already matching and stops there.
    for (tCheckoutListBoxRow* row : fRows)
        if (row->mGetCheckBox() == checkBox)
        {
            if (checkBox->mIsChecked())
                fListBox->mSelectRow(row->mGetRowControl(), false);
            else
                fListBox->mDeselectRow(row->mGetRowControl());
            return;
        }
}

void tCheckoutWindow::mClearSelection()
{
    // Unticks each ticked box, and each raises its own value-changed event.
    for (tCheckoutListBoxRow* row : fRows)
        if (tCheckBox* check = row->mGetCheckBox(); check != nullptr && check->mIsChecked())
            check->mUnCheck();
}

std::vector<tTitleData*> tCheckoutWindow::mTakeTickedTitles()
{
    std::vector<tTitleData*> titles;
    // Titles are collected in row order before anything is unticked.
    for (tCheckoutListBoxRow* row : fRows)
        if (tCheckBox* check = row->mGetCheckBox();
            check != nullptr && check->mIsChecked() && row->mGetTitle() != nullptr)
            titles.push_back(row->mGetTitle());
    mClearSelection();
    // The store calls that follow change the lists these rows point into, so the rows drop their
    // titles and wait for a refill.
    fListDirty = true;
    for (tCheckoutListBoxRow* row : fRows)
        row->mForgetTitle();
    return titles;
}

void tCheckoutWindow::mRemoveSelectedTitles()
{
    if (fStoreScreen == nullptr)
        return;
    const bool cart = fCurrentTab != kCheckoutTabWishlist;
    // Each taken title goes to the store screen. The rows no longer refer to them.
    for (tTitleData* title : mTakeTickedTitles())
    {
        if (cart)
            RemoveFromCart(fStoreScreen, this, title);
        else
            RemoveFromWishlist(fStoreScreen, this, title);
    }
    // Removing from the cart may leave it empty.
    mUpdateConfirmButton();
    mClearSelection();
}

void tCheckoutWindow::mMoveSelectedTitles()
{
    if (fStoreScreen == nullptr)
        return;
    const bool cart = fCurrentTab != kCheckoutTabWishlist;
    for (tTitleData* title : mTakeTickedTitles())
    {
        // A title is added to the other list before it is removed from this one.
        if (cart)
        {
            AddToWishlist(fStoreScreen, this, title);
            RemoveFromCart(fStoreScreen, this, title);
        }
        else
        {
            AddToCart(fStoreScreen, this, title);
            RemoveFromWishlist(fStoreScreen, this, title);
        }
    }
    mUpdateConfirmButton();
    mClearSelection();
}

// Events

void tCheckoutWindow::mOnControlClick(void* sender, tUINotifyEventArgs* args)
{
    if (sender == nullptr)
        return;
    if (sender == fRemoveFromButton)
        mRemoveSelectedTitles();
    else if (sender == fMoveToButton)
        mMoveSelectedTitles();
    else if (sender == fConfirmOrderButton)
        mFinishOrder();
    else if (sender == fCloseButton)
        mShowWindow(false);
    else if (sender != fAddComicBlocksButton && sender != fRedeemCodeButton)
        return;
    if (args != nullptr)
        args->mSetHandled(true);
}

void tCheckoutWindow::mOnValueChanged(void* sender, tUINotifyEventArgs*)
{
    if (sender == nullptr)
        return;
    // Both radio buttons raise the event when the pair changes, so only the one now checked
    // switches the tab.
    if (sender == fCartTabButton || sender == fWishlistTabButton)
    {
        auto* tab = static_cast<tRadioButton*>(sender);
        if (tab->mIsChecked())
            mSwitchToTab(sender == fCartTabButton ? kCheckoutTabCart : kCheckoutTabWishlist);
        return;
    }
    for (tCheckoutListBoxRow* row : fRows)
        if (row->mGetCheckBox() == sender)
        {
            tCheckBox* check = row->mGetCheckBox();
            // The count never drops below 0. Move and Remove are enabled while at least one row is
            // ticked.
            fTickedCount = std::max(0, fTickedCount + (check->mIsChecked() ? 1 : -1));
            for (tButton* button : {fMoveToButton, fRemoveFromButton})
                if (button != nullptr)
                    button->mSetEnabled(fTickedCount != 0);
            mSelectRow(check);
            return;
        }
}

void tCheckoutWindow::mOnSelectionChanged(void* sender, tUINotifyEventArgs*)
{
    if (sender == nullptr)
        return;
    if (sender == fListBox)
    {
        // On the wish list, the detail panel follows the selected row. An empty or forgotten row
        // blanks the panel.
        if (fCurrentTab == kCheckoutTabWishlist)
        {
            tCheckoutListBoxRow* row = mGetSelectedCheckoutRow();
            mUpdateWishlistLayoutDisplay(row != nullptr ? row->mGetTitle() : nullptr);
        }
        return;
    }
    // Any other sender is taken to be a row's type list. The row's own handler, added earlier, has
    // already set its price.
    auto* types = static_cast<tUIControl*>(sender);
    for (tCheckoutListBoxRow* row : fRows)
        if (row->mGetTypeList() == types)
        {
            if (row->mGetTypeList()->mGetSelectedItem() != nullptr)
                mUpdateTotal();
            return;
        }
}

void tCheckoutWindow::mOnRowSelectionStateChanged(void* sender, tUINotifyEventArgs*)
{
    auto* control = static_cast<tColumnListBoxRow*>(sender);
    tCheckoutListBoxRow* row = mGetCheckoutRow(control);
    tCheckBox* check = row != nullptr ? row->mGetCheckBox() : nullptr;
    // Stops the echo between a box and its row's selection, since mSelectRow leads straight back
    // here.
    if (check == nullptr || check->mIsChecked() == control->mIsSelected())
        return;
    // An empty row has nothing to tick.
    if (row->mGetTitle() == nullptr && control->mIsSelected())
        return;
    if (control->mIsSelected())
        check->mCheck();
    else
        check->mUnCheck();
}

void tCheckoutWindow::mOnSizeChanged(void* sender, tUINotifyEventArgs*)
{
    // Only flags are set here; mUpdate does the work.
    if (sender != nullptr && sender == fListBox)
        fListSizeChanged = true;
    else if (sender != nullptr && sender == fWishlistDataLayout)
        fWishlistSizeChanged = true;
}

// The order

void tCheckoutWindow::mFinishOrder()
{
    // The rows are the cart's only on the cart tab, and only once refilled.
    if (fCurrentTab != kCheckoutTabCart)
        return;
    // The refill makes the rows hold the cart's current titles.
    if (fListDirty)
        mUpdateColumnListBox();
    int32_t started = 0;
    int32_t found = 0;
    // mDownloadPurchasedItem gives 1 for a started download, 0 for a title already in the
    // downloads, and -1 otherwise, which includes empty rows. For example, two new titles and one
    // already listed give started 2 and found 1.
    for (tCheckoutListBoxRow* row : fRows)
    {
        const int result = mDownloadPurchasedItem(row);
        started += result == 1;
        found += result == 0;
    }
    if (fStoreScreen != nullptr)
    {
        // The cart is emptied whatever the results, whenever there is a store screen.
        RemoveAllFromCart(fStoreScreen, this);
        mUpdateColumnListBox();
        mUpdateConfirmButton();
    }
    // With both counts above zero, the repurchase note comes as an information box beside the
    // download dialog. With found alone, the note takes the download dialog's place.
    if (found > 0)
    {
        const tString repurchase = StringTableText("Checkout_Repurchase");
        if (started > 0)
            gKvdGlobals.mShowInformationalDialogBox(repurchase);
        else
            mShowDownloadStartDialog(repurchase);
    }
    if (started > 0)
        mShowDownloadStartDialog(
            mFormatDownloadStarted(StringTableText("Download_Started"), started));
    // The window closes only when some row had a title that was started or already listed.
    if (started > 0 || found > 0)
        mShowWindow(false);
}

bool tCheckoutWindow::mIsItemInDownloadsList(tCheckoutListBoxRow* row)
{
    tDownloadManager* manager = tDownloadManager::fInstance;
    // A title counts as listed when the manager already has an item with its BOOK_PAGEVALE_ID.
    return manager != nullptr && row != nullptr && row->mGetTitle() != nullptr &&
           manager->mDoesDownloadItemExist(row->mGetTitle()->mGetData(tTitleData::BOOK_PAGEVALE_ID));
}

int tCheckoutWindow::mDownloadPurchasedItem(tCheckoutListBoxRow* row)
{
    tDownloadManager* manager = tDownloadManager::fInstance;
    // -1 when there is no row, no manager or no title.
    if (row == nullptr || manager == nullptr || row->mGetTitle() == nullptr)
        return -1;
    if (mIsItemInDownloadsList(row))
        return 0;
    tTitleData* title = row->mGetTitle();
    const tString id = title->mGetData(tTitleData::BOOK_PAGEVALE_ID);
    auto* item = new tDownloadItem;
    // URL and paths are left empty; only the id, data and display text are set here.
    item->mSetDownloadURL(tString());
    item->mSetTempDownloadPath(tString());
    item->mSetFinalDownloadPath(tString());
    item->mSetDownloadID(id);
    // The cart's copy goes with the cart in a moment: the item keeps the
    // store's own record of the book, when the catalogue has it.
    std::vector<tTitleData*> records;
    // The store's records are looked up with an empty name and the id, and the first record found
    // is used.
    tStoreScreen::GetTitleDataGivenName(records, tString(), id);
    item->mSetData(records.empty() ? nullptr : records.front());
    // Title, publisher and issue are joined with "|", such as "Name|Publisher|12".
    tString display = title->mGetData(tTitleData::Comic_Title);
    display.mAppendString("|");
    display.mAppendString(title->mGetData(tTitleData::PUBLISHER));
    display.mAppendString("|");
    display.mAppendString(title->mGetData(tTitleData::ISSUE_Num));
    item->mSetDisplayData(display);
    if (manager->mAddDownloadItem(item))
        return 1;
    delete item;
    return -1;
}

tString tCheckoutWindow::mFormatDownloadStarted(const tString& format, int32_t started)
{
    // The table's text is filled in here, not handed to printf: a text with
    // other or more placeholders cannot read what is not there.
    tString text = format;
    // With the format "%d %s started" and 2 started, the number goes in first, giving "2 %s
    // started".
    const long number = text.mFindPosition("%d");
    if (number >= 0)
        text.mReplace((unsigned long)number, number + 1, Number(started));
    // The word is sought from the number's position onward, so a "%s" placed before the "%d" stays
    // as it is. The example ends as "2 titles started", and a count of 1 gives "title".
    const long word = text.mFindPosition("%s", number >= 0 ? (unsigned long)number : 0);
    if (word >= 0)
        text.mReplace((unsigned long)word, word + 1, tString(started == 1 ? "title" : "titles"));
    // Longer results are cut to 64 characters.
    if (text.mStrLen() > kDownloadStartedLength)
        text = text.mSubStr(0, (unsigned long)kDownloadStartedLength);
    return text;
}

void tCheckoutWindow::mShowDownloadStartDialog(const tString& text)
{
    tUIControl* parent = DialogParent();
    // Without a modal manager or a parent control, nothing is shown.
    if (gModalManager == nullptr || parent == nullptr)
        return;
    const tString ok = StringTableText("Dialog_OKButton");
    const tString view = StringTableText("Dialog_ViewDownloads");
    // OK and View Downloads buttons, with tMainGameLoop::mHandleDownloadStartDialog taking the
    // choice.
    auto* dialog = new tMessageDialog(
        parent, gMessageDialogLayoutFile, text, &ok, &view, nullptr,
        &tMainGameLoop::mHandleDownloadStartDialog, nullptr, nullptr, nullptr, tString("Button0"),
        tString("Button1"), tString("Button2"));
    // Escape is OK.
    dialog->mSetAllowEscapeKey(true);
    dialog->mSetEscapeCloseIndex(0);
    // Queued rather than shown at once, so it waits behind any open modal.
    gModalManager->mAddToQueue(dialog);
}

// Tac icons

void tCheckoutWindow::mAddTacIcon()
{
    if (fWishlistTacIconLayout == nullptr)
        return;
    if (!fTacIcons.empty())
        fTacIcons.back()->mSetMargin(tUIThickness(0, 0, kTacIconSpacing, 0));
    auto* icon = new tImageControl;
    // In the layout first, so that its skin comes from the layout's screen.
    fWishlistTacIconLayout->mAddControl(icon);
    icon->mSetSkin(tString("Checkout_WishlistTacIcon"));
    fTacIcons.push_back(icon);
}

void tCheckoutWindow::mRemoveTacIcon()
{
    if (fWishlistTacIconLayout == nullptr || fTacIcons.empty())
        return;
    tImageControl* icon = fTacIcons.back();
    fTacIcons.pop_back();
    fWishlistTacIconLayout->mRemoveControl(icon);
    delete icon;
    // The new last icon loses its margin.
    if (!fTacIcons.empty())
        fTacIcons.back()->mSetMargin(tUIThickness());
}

void tCheckoutWindow::mUpdateTacIconCount()
{
    if (fWishlistTacIconLayout == nullptr || fWishlistDataLayout == nullptr)
        return;
    // Icons fill the wish-list panel's width.
    const long wanted = fWishlistDataLayout->mGetActualWidth(true);
    // Each step must change the row's width, or it ends: an icon without a
    // picture adds nothing.
    for (long width = fWishlistTacIconLayout->mGetActualWidth(true); width < wanted;)
    {
        mAddTacIcon();
        const long wider = fWishlistTacIconLayout->mGetActualWidth(true);
        if (wider <= width)
        {
            // An icon that did not widen the row is taken out again.
            mRemoveTacIcon();
            break;
        }
        width = wider;
    }
    // Icons are removed from the end while the row is wider than the panel, which also handles a
    // panel that has shrunk.
    while (!fTacIcons.empty() && fWishlistTacIconLayout->mGetActualWidth(true) > wanted)
        mRemoveTacIcon();
}
