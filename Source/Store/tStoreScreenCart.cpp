// The store screen's cart and wish list: the globals' lists, the checkout
// window, the rows' cart toggles, the information box and the title boxes'
// toggles kept in step; the selected titles; the list's column order.

#include "Source/Store/tStoreScreen.h"

#include "Source/Library/qLibraryCells.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tUIShell.h"
#include "Source/Store/tCheckoutWindow.h"
#include "StringsAndText/NaturalSort.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tToggleButton.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"

#include <algorithm>

namespace
{

using qLibraryCells::Same;

// Returns the title's BOOK_PAGEVALE_ID data, the key that rows, boxes and the globals' cart are
// matched by in this file; matches go through Same on this id rather than on pointers, since the
// cart may hold its own record of the same book.
const tString& BookID(const tTitleData* title)
{
    return title->mGetData(tTitleData::BOOK_PAGEVALE_ID);
}

// Walks up the parent chain from control, the control itself included, and reports whether
// ancestor is met on the way; a null control gives false.
bool IsInside(const tUIControl* control, const tUIControl* ancestor)
{
    for (const tUIControl* at = control; at != nullptr; at = at->mGetParent())
        if (at == ancestor)
            return true;
    return false;
}

// Writes the text only when Same finds it different from the label's text or the button's label,
// so an unchanged text makes no set call; controls that are neither a label nor a button are left
// alone.
void SetText(tUIControl* control, const char* text)
{
    if (auto* label = dynamic_cast<tLabel*>(control))
    {
        if (!Same(label->mGetText(), tString(text)))
            label->mSetText(tString(text));
    }
    else if (auto* button = dynamic_cast<tButtonBase*>(control))
    {
        if (!Same(button->mGetLabel(), tString(text)))
            button->mSetLabel(tString(text));
    }
}

} // namespace

// Reaches the checkout window through the main game loop's shell and gives null when the loop, the
// shell or the window is missing, so every caller tests the result before using it.
tCheckoutWindow* tStoreScreen::mGetCheckoutWindow() const
{
    tUIShell* shell = fMainGameLoop != nullptr ? fMainGameLoop->mGetShell() : nullptr;
    return shell != nullptr ? shell->mGetCheckoutWindow() : nullptr;
}

// The info box keeps the title it shows in fUserData; the placeholder title counts as none, so
// callers get null instead of the placeholder.
tTitleData* tStoreScreen::mGetInfoBoxTitle() const
{
    if (fListViewInfoBox == nullptr)
        return nullptr;
    auto* title = static_cast<tTitleData*>(fListViewInfoBox->fUserData);
    return title != mGetPlaceholderTitle() ? title : nullptr;
}

// Linear search of the list box's rows for the first whose title has this book id; rows without a
// title are skipped, and null comes back when no row matches or there is no list box.
tColumnListBoxRow* tStoreScreen::mGetRowForBookID(const tString& id) const
{
    if (fColumnListBox == nullptr)
        return nullptr;
    for (unsigned long i = 0; i < fColumnListBox->mGetRowCount(); ++i)
        if (tColumnListBoxRow* row = fColumnListBox->mGetRowAt(i))
            if (const auto* title = static_cast<const tTitleData*>(row->fUserData))
                if (Same(BookID(title), id))
                    return row;
    return nullptr;
}

tToggleButton* tStoreScreen::mGetRollOverBuyButton() const
{
    return fRollOverPopup != nullptr
               ? dynamic_cast<tToggleButton*>(fRollOverPopup->mFindControlByName("BuyButton"))
               : nullptr;
}

tToggleButton* tStoreScreen::mGetBigTitleBoxBuyButton() const
{
    return fBigTitleBox != nullptr
               ? dynamic_cast<tToggleButton*>(fBigTitleBox->mFindControlByName("BuyButton"))
               : nullptr;
}

// Raises fSettingToggle around the set so mHandleValueChanged returns at once and the cart and
// wish list stay as they are. The earlier flag value is restored rather than cleared, so a quiet
// set made inside another leaves the outer one still quiet.
void tStoreScreen::mSetToggleQuietly(tToggleButton* toggle, bool checked)
{
    if (toggle == nullptr)
        return;
    const bool was = fSettingToggle;
    fSettingToggle = true;
    toggle->mSetValue(checked ? kToggleStateChecked : kToggleStateUnchecked);
    fSettingToggle = was;
}

// The cart

void tStoreScreen::mAddTitleToCart(tTitleData* title, bool updateRow, bool updateInfoBox)
{
    mChangeCart(title, true, updateRow, updateInfoBox);
}

void tStoreScreen::mRemoveTitleFromCart(tTitleData* title, bool updateRow, bool updateInfoBox)
{
    mChangeCart(title, false, updateRow, updateInfoBox);
}

void tStoreScreen::mChangeCart(tTitleData* title, bool add, bool updateRow, bool updateInfoBox)
{
    if (title == nullptr)
        return;
    // The title may be the cart's own copy, which a removal deletes.
    const tString id = BookID(title);
    // Both global calls report whether the cart changed; when they report no change, the checkout
    // window, row and info box are left untouched.
    if (!(add ? gKvdGlobals.mAddTitleToCart(title) : gKvdGlobals.mRemoveTitleFromCart(title)))
        return;
    // Cart changes pass true as the first argument here, where the wish-list changes below pass
    // false.
    if (tCheckoutWindow* checkout = mGetCheckoutWindow())
        checkout->mInvalidateListBoxData(true, false);
    // Rows and the info box are only kept in step in the list view; in other views only the
    // globals and the checkout window change.
    if (fViewMode != kViewModeList)
        return;
    // This set is not made through mSetToggleQuietly, so the row toggle's value-changed handler is
    // not held off.
    if (updateRow)
        if (tColumnListBoxRow* row = mGetRowForBookID(id))
            if (auto* toggle = dynamic_cast<tToggleButton*>(row->mGetCellAt(kCartCell)))
                toggle->mSetValue(add ? kToggleStateChecked : kToggleStateUnchecked);
    // The info box is refilled only when it shows the same book, compared by id because the shown
    // record may be a different object from title.
    if (updateInfoBox)
        if (tTitleData* shown = mGetInfoBoxTitle())
            if (Same(BookID(shown), id))
                mUpdateTitleBox(fListViewInfoBox, shown);
}

void tStoreScreen::mRemoveAllTitlesFromCart(bool updateRow, bool updateInfoBox)
{
    // Unchecking a row's toggle takes its title out of the cart through the
    // toggle's handler: the book ids are read first.
    std::vector<tString> ids;
    for (const tTitleData* title : gKvdGlobals.mGetCart())
        if (title != nullptr)
            ids.push_back(BookID(title));
    // For each book once in the cart, unchecks its row in the list view and refills the info box
    // if it shows that book.
    for (const tString& id : ids)
    {
        if (fViewMode == kViewModeList && updateRow)
            if (tColumnListBoxRow* row = mGetRowForBookID(id))
                if (auto* toggle = dynamic_cast<tToggleButton*>(row->mGetCellAt(kCartCell)))
                    toggle->mSetValue(kToggleStateUnchecked);
        if (updateInfoBox)
            if (tTitleData* shown = mGetInfoBoxTitle())
                if (Same(BookID(shown), id))
                    mUpdateTitleBox(fListViewInfoBox, shown);
    }
    // The globals' cart is emptied only after every row and the info box have been dealt with.
    gKvdGlobals.mRemoveAllTitlesFromCart();
}

void tStoreScreen::mUpdateCartButton(tTitleData* title, eToggleState state)
{
    // Sets the row's cart toggle to state directly, without touching the globals' cart; nothing
    // happens when no row holds the title.
    if (title == nullptr)
        return;
    if (tColumnListBoxRow* row = mGetRowForBookID(BookID(title)))
        if (auto* toggle = dynamic_cast<tToggleButton*>(row->mGetCellAt(kCartCell)))
            toggle->mSetValue(state);
}

// The wish list

void tStoreScreen::mAddTitleToWishlist(tTitleData* title)
{
    // The checkout window's lists are invalidated only when the globals report that the wish list
    // changed.
    if (!gKvdGlobals.mAddTitleToWishlist(title))
        return;
    if (tCheckoutWindow* checkout = mGetCheckoutWindow())
        checkout->mInvalidateListBoxData(false, false);
}

void tStoreScreen::mRemoveTitleFromWishlist(tTitleData* title)
{
    if (title == nullptr)
        return;
    // On the wish-list tab the boxes show the wish list's own records, one of
    // which the removal deletes.
    const tString id = BookID(title);
    // True when the box's fUserData title has the removed book's id; a null box or a box with no
    // title gives false.
    const auto shows = [&id](tUIControl* box)
    {
        const auto* shown =
            box != nullptr ? static_cast<const tTitleData*>(box->fUserData) : nullptr;
        return shown != nullptr && Same(BookID(shown), id);
    };
    // Both tests are made before the removal, while the shown records may still be read.
    const bool bigBoxShows = shows(fBigTitleBox);
    const bool infoBoxShows = shows(fListViewInfoBox);
    // The roll-over's cart toggle may hold the wish-list record about to be deleted; its fUserData
    // is cleared so mHandleValueChanged and mHandleTitleBoxButton no longer read it.
    if (fCurrentTab == kWishlistTab)
        if (tToggleButton* buy = mGetRollOverBuyButton())
            if (buy->fUserData != nullptr &&
                Same(BookID(static_cast<tTitleData*>(buy->fUserData)), id))
                buy->fUserData = nullptr;
    if (!gKvdGlobals.mRemoveTitleFromWishlist(title))
        return;
    if (fCurrentTab == kWishlistTab)
    {
        // The selected pointers may point at the deleted record, so the whole selection is dropped
        // on this tab.
        fSelectedTitles.clear();
        if (bigBoxShows && fBigTitleBox != nullptr)
        {
            // The big box falls back to the placeholder and keeps no title in fUserData.
            mUpdateTitleBox(fBigTitleBox, mGetPlaceholderTitle());
            fBigTitleBox->fUserData = nullptr;
        }
        if (infoBoxShows && fListViewInfoBox != nullptr)
            mUpdateTitleBox(fListViewInfoBox, mGetPlaceholderTitle());
    }
    if (tCheckoutWindow* checkout = mGetCheckoutWindow())
        checkout->mInvalidateListBoxData(false, false);
    if (fCurrentTab != kWishlistTab)
        return;
    // In the tile view an open big box is asked to shrink; mStepShrink carries this out in a later
    // frame.
    if (fViewMode == kViewModeTiles && fBigTitleBox != nullptr && fBigTitleBox->mIsVisible())
        mRequestShrink();
    if (fViewMode == kViewModeTiles || fViewMode == kViewModeList)
        mUpdateTitleInformation();
}

// The toggles

void tStoreScreen::mHandleValueChanged(void* sender, tUINotifyEventArgs* args)
{
    // Raised by mSetToggleQuietly: values set while filling boxes must not reach the cart or wish
    // list.
    if (fSettingToggle)
        return;
    tUIControl* control = mSenderControl(sender, args);
    if (control == nullptr)
        return;
    // The wish-list box acts only on a selected title that is also fLastBoxedTitle, the title
    // mUpdateTitleBox filled in last. Example: with A and B selected and B boxed last, checking
    // the box adds only B.
    if (control->mGetTag() == kWishlistCheckBoxTag)
    {
        auto* box = dynamic_cast<tCheckBox*>(control);
        if (box == nullptr)
            return;
        const bool checked = box->mIsChecked();
        // Copies: a removal on the wish-list tab rebuilds the shown titles.
        const std::vector<tTitleData*> selected = fSelectedTitles;
        for (tTitleData* title : selected)
        {
            if (title == nullptr || title != fLastBoxedTitle)
                continue;
            if (checked)
                mAddTitleToWishlist(title);
            else
                mRemoveTitleFromWishlist(title);
        }
        return;
    }
    // Controls with any other tag are ignored.
    if (control->mGetTag() != kCartToggleTag)
        return;
    auto* toggle = dynamic_cast<tToggleButton*>(control);
    if (toggle == nullptr)
        return;
    const bool checked = toggle->mIsChecked();
    tToggleButton* rollOverToggle = mGetRollOverBuyButton();
    // The roll-over's toggle is given its tile's title by mStepRollOver; a placeholder title
    // counts as none.
    auto* title = static_cast<tTitleData*>(toggle->fUserData);
    if (title == mGetPlaceholderTitle())
        title = nullptr;
    // In the tile view a toggle with no title of its own falls back to the one the roll-over's
    // toggle holds.
    if (title == nullptr && fViewMode == kViewModeTiles && rollOverToggle != nullptr)
        title = static_cast<tTitleData*>(rollOverToggle->fUserData);
    bool updateRow = true;
    bool updateInfoBox = true;
    // A row's cart toggle has a child label named kBuyButtonLabelName whose text follows the
    // toggle's state.
    if (fViewMode == kViewModeList)
        SetText(toggle->mFindControlByName(kBuyButtonLabelName), checked ? "In Cart" : "Buy");
    // When an info box exists, a toggle inside it refreshes the row and not the box, and any other
    // toggle refreshes the box and not its row, so each side updates the other and leaves the
    // sender as it is; a toggle still without a title takes the info box's.
    if (fListViewInfoBox != nullptr)
    {
        const bool inInfoBox = IsInside(toggle, fListViewInfoBox);
        updateRow = inInfoBox;
        updateInfoBox = !inInfoBox;
        if (title == nullptr)
            title = mGetInfoBoxTitle();
    }
    if (title != nullptr)
    {
        if (checked)
            mAddTitleToCart(title, updateRow, updateInfoBox);
        else
            mRemoveTitleFromCart(title, updateRow, updateInfoBox);
    }
    // The rest keeps the roll-over's and the big box's cart toggles in step in the tile view.
    if (fViewMode != kViewModeTiles)
        return;
    tToggleButton* bigToggle = mGetBigTitleBoxBuyButton();
    // The big box's toggle follows the roll-over's only when the big box holds the tile under the
    // mouse, the box's tag being that tile's index.
    if (toggle == rollOverToggle)
    {
        if (bigToggle != nullptr && fBigTitleBox->mGetTag() == fTileUnderMouse)
            bigToggle->mSetValue(toggle->mGetValue());
        return;
    }
    // For any other toggle the roll-over's toggle copies its value, and the big box's toggle label
    // is set from its own state.
    if (rollOverToggle != nullptr)
        rollOverToggle->mSetValue(toggle->mGetValue());
    if (bigToggle != nullptr)
        SetText(bigToggle, bigToggle->mIsChecked() ? "Remove From Cart" : "Add to Cart");
}

// The selected titles

void tStoreScreen::mAddSelectedTitle(tTitleData* title)
{
    // Appends a title once: null and a pointer already held are ignored, so the selection holds
    // distinct pointers in the order added.
    if (title != nullptr &&
        std::find(fSelectedTitles.begin(), fSelectedTitles.end(), title) == fSelectedTitles.end())
        fSelectedTitles.push_back(title);
}

void tStoreScreen::mRemoveSelectedTitle(tTitleData* title)
{
    // Removes the one occurrence that mAddSelectedTitle allows; a title not held is ignored.
    const auto found = std::find(fSelectedTitles.begin(), fSelectedTitles.end(), title);
    if (found != fSelectedTitles.end())
        fSelectedTitles.erase(found);
}

// The list's order

namespace
{

// The text a cell sorts by, with the column's stand-in for an empty text.
tString CellSortText(tColumnListBoxRow* row, tUIControl* cell, unsigned long column, bool& labels)
{
    // labels tells the caller whether the cell is a label; non-label cells give an empty text
    // here.
    auto* label = dynamic_cast<tLabel*>(cell);
    labels = label != nullptr;
    if (label == nullptr)
        return tString();
    // The price cell shows the price in whole CB; it sorts by the stored one.
    const auto* title = row != nullptr ? static_cast<const tTitleData*>(row->fUserData) : nullptr;
    const tString& text = column == tStoreScreen::kPriceCell && title != nullptr
                              ? title->mGetData(tTitleData::PRICE)
                              : label->mGetText();
    // An empty text becomes "0" in the issue and price columns and "ZZZ" in any other, so it still
    // takes part in the comparison; an empty text would make the comparator return false.
    if (!text.mIsEmpty())
        return text;
    return tString(
        column == tStoreScreen::kIssueCell || column == tStoreScreen::kPriceCell ? "0" : "ZZZ");
}

tString OtherSortText(tColumnListBoxRow* row, tUIControl* cell, unsigned long column)
{
    // For non-label cells the rating column sorts by the title's Rating data and the cart column
    // by "Checked" or "Unchecked"; any other column gives an empty text on both sides, which Same
    // treats as equal.
    if (column == tStoreScreen::kRatingCell)
    {
        const auto* title =
            row != nullptr ? static_cast<const tTitleData*>(row->fUserData) : nullptr;
        return title != nullptr ? title->mGetData(tTitleData::Rating) : tString();
    }
    if (column == tStoreScreen::kCartCell)
    {
        const auto* toggle = dynamic_cast<const tToggleButton*>(cell);
        return tString(toggle != nullptr && toggle->mIsChecked() ? "Checked" : "Unchecked");
    }
    return tString();
}

} // namespace

bool tStoreScreen::mColumnSortMethod(tColumnListBoxRow* rowA, tUIControl* cellA,
                                     tColumnListBoxRow* rowB, tUIControl* cellB,
                                     unsigned long column, void* screen)
{
    bool labelA = false;
    bool labelB = false;
    tString a = CellSortText(rowA, cellA, column, labelA);
    tString b = CellSortText(rowB, cellB, column, labelB);
    // If either cell is not a label, both sides switch to OtherSortText so the two compare like
    // with like.
    if (!labelA || !labelB)
    {
        a = OtherSortText(rowA, cellA, column);
        b = OtherSortText(rowB, cellB, column);
    }
    // A before B by natural order; when either side is empty the answer is false. Equal texts with
    // columns recorded in gSortIndexes go on to the tie-break below.
    if (!Same(a, b) || gSortIndexes.empty())
        return !a.mIsEmpty() && !b.mIsEmpty() && NaturalSortCompare(a, b);
    // Equal: the column clicked before decides, by this same order.
    const int32_t previous = gSortIndexes.back();
    gSortIndexes.pop_back();
    const auto earlier = static_cast<unsigned long>(previous);
    tUIControl* earlierA = rowA != nullptr ? rowA->mGetCellAt(earlier) : nullptr;
    tUIControl* earlierB = rowB != nullptr ? rowB->mGetCellAt(earlier) : nullptr;
    const bool before = mColumnSortMethod(rowA, earlierA, rowB, earlierB, earlier, screen);
    gSortIndexes.push_back(previous);
    return before;
}
