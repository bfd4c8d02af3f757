// The store screen's view: building it from its layouts, the top bar,
// attaching, tabs and view modes, the tile grid and the list view's rows.

#include "Source/Store/tStoreScreen.h"

#include "Source/Library/qLibraryCells.h"

#include "Files/tIOUtils.h"
#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Source/Database/tKVDDatabaseInterface.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tColumnListBoxScrollableContainer.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tUIShell.h"
#include "Source/Store/tCheckoutWindow.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tScrollBar.h"
#include "UserInterface/Controls/tToggleButton.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tDockLayout.h"
#include "UserInterface/Layout/tStackLayout.h"
#include "UserInterface/Modals/tModalManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace
{

using qLibraryCells::Same;
using qLibraryCells::SetLabel;

// Each list view row is made this many units high, through mNewTitleRow in mAddRowToColumnListBox.
constexpr unsigned long kRowHeight = 18;
// The height given to every column header button that mCreate adds.
constexpr unsigned long kHeaderHeight = 25;

// Handlers call this before opening windows from the top bar, so those buttons do nothing while a
// modal is up; a missing modal manager counts as no modal.
bool ModalActive()
{
    return gModalManager != nullptr && gModalManager->mHasActiveModal();
}

// Sets the visibility only when it differs, so repeated calls do not touch a control already in
// that state; null controls are skipped.
void Show(tUIControl* control, eVisibility visibility)
{
    if (control != nullptr && control->mGetVisibility() != visibility)
        control->mSetVisibility(visibility);
}

// Returns null when there is no graphics interface, the path is empty, or it resolves to an empty
// path, so callers need only test the result.
tUIBitmapData* LoadBitmap(const tString& path)
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (graphics == nullptr || path.mIsEmpty())
        return nullptr;
    tString resolved;
    tUIManager::mGetActualPath(path, resolved);
    return resolved.mIsEmpty() ? nullptr : graphics->mLoadBitmap(resolved, false);
}

// Yields null both when no control has the name and when the control found is not a T, so callers
// cannot tell the two cases apart.
template <class T>
T* Find(tUIControl* root, const char* name)
{
    return root != nullptr ? dynamic_cast<T*>(root->mFindControlByName(name)) : nullptr;
}

} // namespace

// Layout files

tUIControl* tStoreScreen::mLoadLayoutFromBuffer(const std::string& bytes)
{
    // An empty buffer gives null without running the serializer; callers such as mMeasureTileSize
    // treat null as a failed load.
    if (bytes.empty())
        return nullptr;
    tUIXmlSerializer serializer;
    // The serializer takes a mutable pointer, hence the const_cast; the returned control has no
    // parent, and the caller owns it.
    tUIControl* control = serializer.mLoadControlFromBuffer(
        reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())), bytes.size());
    // The serializer's log is printed whether or not the load succeeded.
    gPrintLayoutLog(serializer);
    return control;
}

tUIControl* tStoreScreen::mGetTopLevelControl()
{
    tUIScreen* screen = tUIManager::mGetScreen();
    // The top level control is the screen's first child, or null when there is no screen.
    return screen != nullptr ? screen->mGetControlAt(0) : nullptr;
}

// Building

void tStoreScreen::mCreate()
{
    // The base class builds the shared controls first; everything below looks them up in the tree
    // it made.
    tComicDisplayBase::mCreate();
    // The tunnel history control from the base is not used on this screen.
    Show(fTunnelHistory, kVisibilityHidden);
    // The store table holds the titles the search reads: those of this screen.
    if (tKVDDatabaseInterface* store = gKvdGlobals.mGetDatabase(fDatabaseType))
        if (store->mGetNumEntries() > 0)
            store->mSqlQuery(tString("DELETE FROM StoreTable;"), nullptr, false);

    // Each tab under TabStack gets its own skin: kStoreTabSkin is formatted with the tab's index,
    // so the first tab gets index 0, the second 1, and so on.
    if (fMainControl != nullptr)
        if (tUIControl* tabs = fMainControl->mFindControlByName("TabStack"))
            for (unsigned long i = 0; i < tabs->mGetControlCount(); ++i)
            {
                tString skin;
                skin.mStringPrintf(32, kStoreTabSkin, int(i));
                tabs->mGetControlAt(i)->mSetSkin(skin);
            }
    if (tUIControl* info = mFindControl("DisplayInfoText"))
        info->mSetSkin(tString(kStoreInfoTextSkin));

    // This runs before the list and tile setup below because it records the small title box layout
    // and the tile size that mDrawTiles and mUpdateTileDimensions later use.
    mMeasureTileSize();

    if (fColumnListBox != nullptr)
    {
        mSetColumnListBoxSkinWithItsColumns(tString(kStoreColumnListBoxSkin));
        if (fColumnListBox->mGetColumnCount() == 0)
        {
            // When the skin brought no columns, each header is one eighth of the list's width,
            // rounded: an 800 wide list gives trunc(100.5) = 100. A negative result is clamped to
            // 0.
            const long width = std::max(
                long(std::trunc(double(fColumnListBox->mGetActualWidth(true)) * 0.125 + 0.5)), 0L);
            for (unsigned long column = 0; column < kListCellCount; ++column)
            {
                auto* header = new tButton();
                header->mSetLabel(tString("Hello"));
                header->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
                header->mSetSize((unsigned long)width, kHeaderHeight);
                fColumnListBox->mAddColumn(header, &tStoreScreen::mColumnSortMethod, this);
            }
        }
        // Columns that came with the skin are included here, so every column sorts through
        // mColumnSortMethod whichever way it was made.
        for (unsigned long column = 0; column < fColumnListBox->mGetColumnCount(); ++column)
            fColumnListBox->mSetColumnCompareFunction(column, &tStoreScreen::mColumnSortMethod,
                                                      this);
    }

    mLoadInfoBoxButtons();
    mSetUpRollOver();
    mSetUpBigTitleBox();
    if (tUIControl* stack = mFindControl("DisplayBase_Stack"))
        stack->fMouseMoveEvent.mAddHandler<tStoreScreen>(this, &tStoreScreen::mHandleMouseEvent);
    mSetUpPreviewWindow();

    // One serializer is shared by both top bar loads; neither method reads it.
    tUIXmlSerializer serializer;
    mLoadTopCenter(serializer);
    mLoadTopRight(serializer, nullptr);
}

void tStoreScreen::mMeasureTileSize()
{
    // The layout text is kept in fSmallTitleBoxLayout even when there is no tile container.
    fSmallTitleBoxLayout = mReadLayout(kSmallTitleBoxLayout);
    if (fSmallTitleBoxLayout.empty() || fTileContainer == nullptr)
        return;
    // Both handlers are attached before the trial load below, so they stay in place even when that
    // load fails.
    fTileContainer->fMouseLeftButtonUpEvent.mAddHandler<tStoreScreen>(
        this, &tStoreScreen::mHandleMouseEvent);
    fTileContainer->fMouseLeftButtonDownEvent.mAddHandler<tStoreScreen>(
        this, &tStoreScreen::mHandleTileDoubleClickEvent);
    // One throwaway tile is loaded only to read its size; the unique_ptr deletes it on return.
    std::unique_ptr<tUIControl> box(mLoadLayoutFromBuffer(fSmallTitleBoxLayout));
    if (box == nullptr)
    {
        std::fprintf(stderr, "ComicReader: cannot load the layout %s\n", kSmallTitleBoxLayout);
        return;
    }
    // A failed load leaves fTileWidth and fTileHeight as they were; mTileGrid then falls back to a
    // 5 by 2 grid if they are still 0.
    fTileWidth = box->mGetActualWidth(true);
    fTileHeight = box->mGetActualHeight(true);
}

void tStoreScreen::mLoadInfoBoxButtons()
{
    // The loaded layout has no parent yet, so it must either be added to the info box or deleted.
    tUIControl* buttons = mLoadLayoutControl(kInfoBoxButtonsLayout);
    if (buttons == nullptr)
        return;
    if (fListViewInfoBox == nullptr)
    {
        // Without an info box nothing would own the buttons, so they are freed here.
        delete buttons;
        return;
    }
    fListViewInfoBox->mAddControl(buttons);
    // The buy and wishlist toggles share mHandleValueChanged, and the preview button uses
    // mHandleTitleBoxButton; their tags are how those handlers tell the controls apart.
    if (auto* buy = Find<tToggleButton>(buttons, "BuyButton"))
    {
        buy->mSetTag(kCartToggleTag);
        buy->fValueChangedEvent.mAddHandler<tStoreScreen>(this, &tStoreScreen::mHandleValueChanged);
    }
    if (auto* wish = Find<tToggleButton>(buttons, "WishlistCheckBox"))
    {
        wish->mSetTag(kWishlistCheckBoxTag);
        wish->fValueChangedEvent.mAddHandler<tStoreScreen>(this,
                                                           &tStoreScreen::mHandleValueChanged);
    }
    if (auto* preview = Find<tButtonBase>(buttons, "PreviewButton"))
    {
        preview->mSetTag(kPreviewButtonTag);
        preview->fClickEvent.mAddHandler<tStoreScreen>(this, &tStoreScreen::mHandleTitleBoxButton);
    }
    // The info box starts with no title attached.
    fListViewInfoBox->fUserData = nullptr;
}

// The top bar

void tStoreScreen::mLoadTopCenter(tUIXmlSerializer&)
{
    // The same layout is not loaded when kTopCenterLayout is absent; nothing else happens in that
    // case.
    if (tUIControl* layout = mLoadLayoutControl(kTopCenterLayout))
        mAttachToUIShell(kShellAreaTopCenter, layout);
}

void tStoreScreen::mLoadTopRight(tUIXmlSerializer&, tUIControl*)
{
    // With the Mac layout the top right bar is never loaded, but the checkout window below is
    // still linked to this screen.
    if (!gKvdGlobals.mIsMacLayout())
        if (tUIControl* layout = mLoadLayoutControl(kTopRightLayout))
        {
            mAttachToUIShell(kShellAreaTopRight, layout);
            // Each button found by name gets its tag and mHandleTopRightButton; buttons missing
            // from the layout are skipped.
            const struct
            {
                const char* fName;
                long fTag;
            } buttons[] = {{"HelpButton", kHelpTag},
                           {"FeaturedTitlesButton", kFeaturedTitlesTag},
                           {"CheckoutButton", kCheckoutTag}};
            for (const auto& entry : buttons)
                if (auto* button = Find<tButtonBase>(layout, entry.fName))
                {
                    button->mSetTag(entry.fTag);
                    button->fClickEvent.mAddHandler<tStoreScreen>(
                        this, &tStoreScreen::mHandleTopRightButton);
                }
            // The wishlist button is wired as a tab button rather than through
            // mHandleTopRightButton, with its own tag.
            if (auto* wish = Find<tButton>(layout, "WishlistButton"))
            {
                wish->mSetTag(kWishlistButtonTag);
                mAttachTabButtonEventHandler(wish);
            }
        }
    // The checkout window gets this screen whenever it exists, even when the top right layout is
    // not loaded.
    if (tCheckoutWindow* checkout = mGetCheckoutWindow())
        checkout->mSetStoreScreen(this);
}

// Maps a tab button's name to its tab value, for example "FullCatalogButton" to 1. Any other name
// gives 100.
unsigned long tStoreScreen::mGetButtonValue(const tString& name)
{
    const struct
    {
        const char* fName;
        unsigned long fValue;
    } values[] = {
        {"NewTitlesButton", 0}, {"FullCatalogButton", 1}, {"SubscriptionAndWishListButton", 2}};
    for (const auto& entry : values)
        if (Same(name, tString(entry.fName)))
            return entry.fValue;
    return 100;
}

void tStoreScreen::mHandleStoreButtons(unsigned long value)
{
    // Values above kWishlistTab, such as the 100 for an unknown name, switch nothing.
    if (value <= kWishlistTab)
        mSwitchToNewTab(value);
}

void tStoreScreen::mButtonEventHandler(void* sender, tUINotifyEventArgs* args)
{
    // Unnamed senders switch no tab, but the event is still marked handled.
    if (tUIControl* control = mSenderControl(sender, args))
        if (!control->mGetName().mIsEmpty())
            mHandleStoreButtons(mGetButtonValue(control->mGetName()));
    if (args != nullptr)
        args->mSetHandled(true);
}

void tStoreScreen::mHandleTopRightButton(void* sender, tUINotifyEventArgs* args)
{
    tUIControl* control = mSenderControl(sender, args);
    // The event is marked handled before any check, so it never goes on to other handlers, even
    // when the sender is unknown.
    if (args != nullptr)
        args->mSetHandled(true);
    if (control == nullptr)
        return;
    tUIShell* shell = fMainGameLoop != nullptr ? fMainGameLoop->mGetShell() : nullptr;
    switch (control->mGetTag())
    {
    // Ignored while a modal is up or without a shell; otherwise each click toggles the featured
    // titles window between shown and hidden.
    case kFeaturedTitlesTag:
        if (ModalActive() || shell == nullptr)
            return;
        if (tUIControl* window = shell->mGetFeaturedTitlesWindow())
        {
            if (window->mIsVisible())
                mOnHideFeaturedTitlesWindow(window);
            else
                mOnShowFeaturedTitlesWindow(window);
        }
        return;
    // A visible checkout window is closed and the show-after-login flag cleared. When logged in,
    // the window opens. When not, the login screen is created and the flag set so checkout can
    // follow the login.
    case kCheckoutTag:
    {
        if (ModalActive())
            return;
        tCheckoutWindow* checkout = mGetCheckoutWindow();
        if (checkout != nullptr && checkout->mIsVisible())
        {
            checkout->mShowWindow(false);
            gKvdGlobals.fShowCheckoutAfterLogin = false;
        }
        else if (fMainGameLoop != nullptr && fMainGameLoop->mIsLoggedIn())
        {
            if (checkout != nullptr)
                checkout->mShowWindow(true);
        }
        else if (fMainGameLoop != nullptr)
        {
            fMainGameLoop->mCreateLoginScreen();
            gKvdGlobals.fShowCheckoutAfterLogin = true;
        }
        return;
    }
    case kHelpTag:
        // Help opens with no check for modals.
        tMainGameLoop::mOpenHelpFile();
        return;
    default:
        return;
    }
}

void tStoreScreen::mOnShowFeaturedTitlesWindow(tUIControl* window)
{
    // The display options, page buttons and view mode drop-down are hidden while the featured
    // titles window shows; mOnHideFeaturedTitlesWindow shows the same three again.
    for (const char* name : {"DisplayOptionsLayout", "TitlePageButtons", "ViewModeDropDown"})
        if (fMainControl != nullptr)
            Show(fMainControl->mFindControlByName(name), kVisibilityHidden);
    Show(window, kVisibilityVisible);
}

void tStoreScreen::mOnHideFeaturedTitlesWindow(tUIControl* window)
{
    for (const char* name : {"DisplayOptionsLayout", "TitlePageButtons", "ViewModeDropDown"})
        if (fMainControl != nullptr)
            Show(fMainControl->mFindControlByName(name), kVisibilityVisible);
    // The window is collapsed, not just hidden.
    Show(window, kVisibilityCollapsed);
}

// Attaching

void tStoreScreen::mFinishAttachingToUI()
{
    // The base attaches first, so the sizes read below are the attached ones.
    tComicDisplayBase::mFinishAttachingToUI();
    // Tiles are rebuilt only when the grid's column or row count changed, or when there are no
    // tiles yet.
    if (fTileContainer != nullptr &&
        (mUpdateTileDimensions() || fTileContainer->mGetControlCount() == 0))
        mDrawTiles();
    mSetColumnZeroWidth();
    mSizeBigTitleBoxDescription();
    // The wishlist request in fGoToWishlist is used once and cleared, so a later attach opens New
    // Titles.
    const bool wishlist = gKvdGlobals.fGoToWishlist;
    gKvdGlobals.fGoToWishlist = false;
    mSwitchToNewTab(wishlist ? kWishlistTab : kNewTitlesTab);
    // A switch to the tab already current marks no button: the current
    // tab's button is drawn held down here.
    for (tButton* button : fTabButtons)
        if (button->mGetTag() == fCurrentTab)
        {
            // Image index 1 is forced for the button whose tag is the current tab.
            button->mSetImageIndexOverride(0, 1);
            button->mInvalidateRendering();
        }
}

void tStoreScreen::mSetColumnZeroWidth()
{
    // Nothing is sized until every control involved exists and the list has at least one column.
    if (fListViewScrollBox == nullptr || fListViewInfoBox == nullptr || fMainControl == nullptr ||
        fColumnListBox == nullptr || fColumnListBox->mGetColumnCount() == 0)
        return;
    tButton* title = fColumnListBox->mGetColumnButtonAt(0);
    if (title == nullptr)
        return;
    // The skin's width is the least the title column keeps; narrower rooms scroll.
    if (fTitleColumnLeastWidth < 0)
        fTitleColumnLeastWidth = title->mGetActualWidth(true);
    // The room the list is shown in: beside the information box while it shows,
    // beside its tab while the box is slid away, less the list's vertical bar.
    tUIControl* parent = fListViewScrollBox->mGetParent();
    // An info tab tagged 1, or no tab at all, counts as the box being shown.
    auto* tab = dynamic_cast<tButtonBase*>(fMainControl->mFindControlByName("ListViewInfoTab"));
    const bool boxShown = tab == nullptr || tab->mGetTag() == 1;
    long width = parent != nullptr ? parent->mGetActualWidth(true) : 0;
    width -= boxShown ? fListViewInfoBox->mGetActualWidth(true)
                      : (tab != nullptr ? tab->mGetActualWidth(true) : 0);
    // The list's own left offset and left margin are taken from the room as well.
    width -= fListViewScrollBox->mGetLeft() + long(fListViewScrollBox->mGetMargin().fLeft);
    if (tScrollBar* bar = fListViewScrollBox->mGetVerticalScrollBar())
        width -= bar->mGetActualWidth(true);
    // The visible width is kept before the other columns are taken off; the header row is sized
    // from it below.
    const long visible = std::max(width, 0L);
    // Columns 1 and up, as far as kListCellCount, take their header widths from what is left for
    // the title column.
    for (unsigned long column = 1;
         column < kListCellCount && column < fColumnListBox->mGetColumnCount(); ++column)
        if (tButton* header = fColumnListBox->mGetColumnButtonAt(column))
            width -= header->mGetActualWidth(true);
    if (tUIControl* corner = fColumnListBox->mGetCornerImageControl())
        width -= corner->mGetActualWidth(true);
    // For example, in a room of 1000 with a 250 info box, left 10 and a 16 bar, 724 is visible.
    // Less 300 of other headers and a 16 corner, the title gets 408 if its least width is smaller.
    const long titleWidth = std::max(width, fTitleColumnLeastWidth);
    fColumnListBox->mSetColumnWidth(0, titleWidth);
    // The header row spans what shows, and no more, so nothing scrolls sideways
    // while the columns fit.
    if (tUIControl* header = fColumnListBox->mGetHeaderRow())
        header->mSetWidth((unsigned long)(visible + titleWidth - width));
}

void tStoreScreen::mSizeBigTitleBoxDescription()
{
    if (fBigTitleBox == nullptr)
        return;
    if (tUIControl* description = fBigTitleBox->mFindControlByName("Description"))
    {
        // The description gets whatever height its stack has left; a result of 0 or less leaves
        // its height as it was.
        const long rest = tStackLayout::mGetRemainingHeightInStackForControl(description);
        if (rest > 0)
            description->mSetHeight((unsigned long)rest);
    }
}

void tStoreScreen::mWillDetachFromUI()
{
    tComicDisplayBase::mWillDetachFromUI();
    // A preview left open would otherwise stay up after the screen leaves the UI.
    if (fPreviewWindow != nullptr && fPreviewWindow->mIsVisible())
        mHidePreviewWindow();
}

// This static method acts on fInstance, so it does nothing before a store screen exists.
void tStoreScreen::ShowWishlistTab()
{
    if (fInstance == nullptr)
        return;
    if (gKvdGlobals.fGoToWishlist)
    {
        fInstance->mSwitchToNewTab(kWishlistTab);
        gKvdGlobals.fGoToWishlist = false;
    }
    else if (fInstance->fCurrentTab >= 0)
        fInstance->mSwitchToNewTab((unsigned long)fInstance->fCurrentTab);
}

// Tabs and views

void tStoreScreen::mSwitchToNewTab(unsigned long tab)
{
    // The base updates fCurrentTab, and the checks below read the new value.
    tComicDisplayBase::mSwitchToNewTab(tab);
    if (fBigTitleBox == nullptr)
        return;
    if (fViewMode == kViewModeTiles && fCurrentTab != kWishlistTab)
    {
        if (fTileContainer == nullptr)
            return;
        // The big title box's tag holds the index of the tile it describes, and -1 means none. The
        // box is refreshed from that tile's title, or collapsed when the index or tile is gone.
        const long index = fBigTitleBox->mGetTag();
        tUIControl* tile =
            index >= 0 ? fTileContainer->mGetControlAt((unsigned long)index) : nullptr;
        tTitleData* title = index >= 0 ? mGetTitleDataAtTileIndex((unsigned long)index) : nullptr;
        if (tile != nullptr && title != nullptr)
            mUpdateTitleBox(fBigTitleBox, title);
        else
            mCollapseBigTitleBox();
    }
    else if (fBigTitleBox->mIsVisible())
        mCollapseBigTitleBox();
}

void tStoreScreen::mCollapseBigTitleBox()
{
    if (fBigTitleBoxLayout != nullptr)
        Show(fBigTitleBoxLayout, kVisibilityCollapsed);
    // A tag of -1 makes the next tab switch collapse the box instead of refreshing it.
    if (fBigTitleBox != nullptr)
        fBigTitleBox->mSetTag(-1);
}

void tStoreScreen::mHandleSetSortByButton(void* sender, tUINotifyEventArgs* args)
{
    tComicDisplayBase::mHandleSetSortByButton(sender, args);
    // The title information is redrawn after the base has applied the new sort.
    mUpdateTitleInformation();
}

void tStoreScreen::mHandleSwitchViewMode(void* sender, tUINotifyEventArgs* args)
{
    tComicDisplayBase::mHandleSwitchViewMode(sender, args);
    // The selection is emptied on every view mode change.
    fSelectedTitles.clear();
}

void tStoreScreen::mUpdateListViewLayout()
{
    // The big title box is collapsed and the title column resized before the base lays out the
    // list.
    if (fBigTitleBox != nullptr && fBigTitleBox->mIsVisible())
        mCollapseBigTitleBox();
    mSetColumnZeroWidth();
    tComicDisplayBase::mUpdateListViewLayout();
}

void tStoreScreen::mClearListViewInfoBox()
{
    tComicDisplayBase::mClearListViewInfoBox();
    // Clearing the info box also closes an open preview.
    if (fPreviewWindow != nullptr && fPreviewWindow->mIsVisible())
        mHidePreviewWindow();
}

void tStoreScreen::mHandleSelectedTitleChange(void* sender, tUINotifyEventArgs* args)
{
    // Any open preview is closed before the base handles the change.
    if (fPreviewWindow != nullptr && fPreviewWindow->mIsVisible())
        mHidePreviewWindow();
    tComicDisplayBase::mHandleSelectedTitleChange(sender, args);
    // Gathers the title of each selected row, skipping rows without one.
    std::vector<tTitleData*> rows;
    if (fColumnListBox != nullptr)
        for (unsigned long i = 0; i < fColumnListBox->mGetRowCount(); ++i)
            if (tColumnListBoxRow* row = fColumnListBox->mGetRowAt(i))
                if (row->mIsSelected() && row->fUserData != nullptr)
                    rows.push_back(static_cast<tTitleData*>(row->fUserData));
    // Titles no longer selected, and null entries, are dropped; the remaining ones keep their
    // earlier order.
    fSelectedTitles.erase(std::remove_if(fSelectedTitles.begin(), fSelectedTitles.end(),
                                         [&rows](tTitleData* title) {
                                             return title == nullptr ||
                                                    std::find(rows.begin(), rows.end(), title) ==
                                                        rows.end();
                                         }),
                          fSelectedTitles.end());
    // Every selected row's title is then passed to mAddSelectedTitle, the ones already kept
    // included.
    for (tTitleData* title : rows)
        mAddSelectedTitle(title);
}

// Tiles

void tStoreScreen::mTileGrid(long width, long height, long tileWidth, long tileHeight,
                             unsigned long& columns, unsigned long& rows)
{
    // Both counts keep 50 units of the room free and round down: an 850 by 450 room with 160 by
    // 200 tiles gives 800/160 = 5 columns and 400/200 = 2 rows. An unmeasured tile size gives 5 by
    // 2, and a room smaller than 50 gives 0.
    columns = tileWidth > 0 ? (unsigned long)std::max((width - 50) / tileWidth, 0L) : 5;
    rows = tileHeight > 0 ? (unsigned long)std::max((height - 50) / tileHeight, 0L) : 2;
}

bool tStoreScreen::mUpdateTileDimensions()
{
    tUIControl* parent = fTileContainer != nullptr ? fTileContainer->mGetParent() : nullptr;
    if (parent == nullptr)
        return false;
    unsigned long columns = 0;
    unsigned long rows = 0;
    mTileGrid(parent->mGetActualWidth(true), parent->mGetActualHeight(true), fTileWidth,
              fTileHeight, columns, rows);
    // Reports whether either count changed; callers use that to decide whether to redraw the
    // tiles.
    const bool changed = columns != fTilesPerRow || rows != fTileRowsPerPage;
    fTilesPerRow = columns;
    fTileRowsPerPage = rows;
    return changed;
}

void tStoreScreen::mDrawTiles()
{
    if (fTileContainer == nullptr)
        return;
    // The layout is read again here rather than taken from fSmallTitleBoxLayout.
    const std::string layout = mReadLayout(kSmallTitleBoxLayout);
    if (layout.empty())
        return;
    // The roll-over goes with the tile it sits on: it is kept.
    if (fRollOverPopup != nullptr)
        if (tUIControl* parent = fRollOverPopup->mGetParent())
        {
            // The roll-over is taken out of the tile it sits in and made transparent at once, so
            // mDeleteControls below does not delete it with the tiles.
            parent->mRemoveControl(fRollOverPopup);
            mSetOpacityNow(fRollOverPopup, 0);
            fRollOverShown = false;
        }
    fTileContainer->mDeleteControls();
    // The tiles are gone, so no tile is under the mouse.
    fTileUnderMouse = -1;
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(layout.data()));
    tUIXmlSerializer serializer;
    long y = 0;
    long number = 0;
    // Tiles fill the grid row by row, each tagged with its place on the page, from 0;
    // mSwitchToNewTab reads that tag back through the big title box.
    for (unsigned long row = 0; row < fTileRowsPerPage; ++row)
    {
        long x = 0;
        tUIControl* last = nullptr;
        for (unsigned long column = 0; column < fTilesPerRow; ++column)
        {
            tUIControl* box = serializer.mLoadControlFromBuffer(bytes, layout.size());
            // A failed load ends the current row; if it was the row's first tile, no further rows
            // are made.
            if (box == nullptr)
                break;
            // The default cover is loaded once, from the Cover image source of the first tile that
            // has one.
            if (fDefaultCover == nullptr)
                if (auto* cover = Find<tImageControl>(box, "Cover"))
                    fDefaultCover.reset(LoadBitmap(cover->mGetSource()));
            for (const char* name : {"PreviewButton"})
                if (auto* button = Find<tButtonBase>(box, name))
                {
                    button->mSetTag(kPreviewButtonTag);
                    button->fClickEvent.mAddHandler<tStoreScreen>(
                        this, &tStoreScreen::mHandleTitleBoxButton);
                }
            const long width = box->mGetActualWidth(true);
            box->mSetLeft(x);
            box->mSetTop(y);
            box->mSetTag(number++);
            fTileContainer->mAddControl(box);
            // Each tile starts where the previous one ended, its right margin included.
            x += width + long(box->mGetMargin().fRight);
            last = box;
        }
        if (last == nullptr)
            break;
        // The next row starts below the row's last tile, its height and bottom margin included.
        y += last->mGetActualHeight(true) + long(last->mGetMargin().fBottom);
    }
    gPrintLayoutLog(serializer);
}

void tStoreScreen::mUpdateTileLayout()
{
    // Only a change in the grid size causes a redraw; nothing happens before a tab is chosen.
    if (fCurrentTab < 0 || !mUpdateTileDimensions())
        return;
    mDrawTiles();
    // With fewer pages now, the current page is moved to the last one: with 3 pages and page 5
    // current, it becomes page 2. With no pages it becomes 0.
    if ((unsigned long)std::max(mGetCurrentPage(), 0L) >= mGetMaxPages())
        mSetCurrentPage(std::max(long(mGetMaxPages()) - 1, 0L));
    // The page buttons count the search results while a search is active, otherwise the titles
    // with a valid rating.
    mUpdatePageButtons(mIsSearchActive() ? (unsigned long)mGetSearchResults().size()
                                         : mGetTotalTitlesWithValidRating());
    mUpdateTitleInformation();
}

// The list view

void tStoreScreen::mAddRowToColumnListBox(tTitleData* title)
{
    if (fColumnListBox == nullptr)
        return;
    // Cells are appended in this order after those mNewTitleRow makes. mSetRowData finds them by
    // the k…Cell indexes and checks the types of the cart and owned cells, so a changed order
    // leaves those cells unset.
    tColumnListBoxRow* row = mNewTitleRow(kRowHeight);
    row->mAddCell(mCreateLabelCell(0));
    row->mAddCell(mCreateLabelCell(0));

    auto* toggle = new tToggleButton();
    // The cart toggle fills its cell, and its label is found again by kBuyButtonLabelName when the
    // cart state changes.
    toggle->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    toggle->mSetSkin(tString(kListViewToggleButtonSkin));
    toggle->mSetTag(kCartToggleTag);
    auto* label = new tLabel();
    label->mSetName(tString(kBuyButtonLabelName));
    label->mSetSkin(tString(kListViewToggleLabelSkin));
    label->mSetHorizontalAlignment(kHorzAlignmentCenter);
    label->mSetVerticalAlignment(kVertAlignmentMiddle);
    label->mSetText(tString("Buy"));
    toggle->mAddControl(label);
    // Clicking the toggle goes to mHandleValueChanged, tagged like the info box's buy button.
    toggle->fValueChangedEvent.mAddHandler<tStoreScreen>(this, &tStoreScreen::mHandleValueChanged);
    row->mAddCell(toggle);

    // The owned icon sits in a layout that fills the cell's width and fits its child's height.
    auto* owned = new tDirectLayout();
    owned->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitChildren);
    owned->mAddControl(mCreateImageCell());
    row->mAddCell(owned);

    // A row added without a title keeps empty cells until mSetRowData is called.
    fColumnListBox->mAddRow(row, false, true);
    if (title != nullptr)
        mSetRowData(row, title);
}

void tStoreScreen::mSetRowData(tColumnListBoxRow* row, tTitleData* title)
{
    // Either argument null leaves the row unchanged.
    if (row == nullptr || title == nullptr)
        return;
    SetLabel(row->mGetCellAt(kTitleCell), title->mGetData(tTitleData::Comic_Title), true);
    SetLabel(row->mGetCellAt(kIssueCell), title->mGetData(tTitleData::ISSUE_Num));
    SetLabel(row->mGetCellAt(kPublisherCell), title->mGetData(tTitleData::PUBLISHER));
    mSetRatingCell(row->mGetCellAt(kRatingCell), title);
    SetLabel(row->mGetCellAt(kPriceCell), mPriceText(title->mGetData(tTitleData::PRICE)));
    // The toggle's fUserData links the title, so its handler knows which title to add or remove.
    if (auto* toggle = dynamic_cast<tToggleButton*>(row->mGetCellAt(kCartCell)))
    {
        toggle->fUserData = title;
        // The title counts as in the cart when the cart search by its book ID finds it before the
        // cart's end.
        const bool inCart =
            gKvdGlobals.mGetCartTitleByKVDBookID(title->mGetData(tTitleData::BOOK_PAGEVALE_ID)) !=
            gKvdGlobals.mGetCart().end();
        // The toggle and its label both follow the cart: "In Cart" when the title is in it, "Buy"
        // when it is not.
        mSetToggleQuietly(toggle, inCart);
        SetLabel(toggle->mFindControlByName(kBuyButtonLabelName),
                 tString(inCart ? "In Cart" : "Buy"));
    }
    if (tUIControl* owned = row->mGetCellAt(kOwnedCell))
    {
        if (auto* image = dynamic_cast<tImageControl*>(owned->mGetControlAt(0)))
        {
            // Owned titles get the owned icon and others the plain image skin; the skin is set
            // only when it differs.
            const tString skin(mIsTitlePurchased(title) ? kOwnedIconSkin : kImageCellSkin);
            if (!Same(image->mGetSkin(), skin))
                image->mSetSkin(skin);
            image->mSetHorizontalAlignment(kHorzAlignmentCenter);
            image->mSetVerticalAlignment(kVertAlignmentMiddle);
        }
        owned->fUserData = title;
    }
    // The row's fUserData is what mHandleSelectedTitleChange reads to find the selected titles.
    row->fUserData = title;
}

void tStoreScreen::mApplySkinToCellsInRows(std::vector<tColumnListBoxRow*>& rows,
                                           const tString& skin)
{
    // Only the text cells take the skin; the rating, cart and owned cells keep their own.
    for (tColumnListBoxRow* row : rows)
        if (row != nullptr)
            for (unsigned long cell :
                 {kTitleCell, kIssueCell, kPublisherCell, kPriceCell, kEmptyCell})
                if (tUIControl* control = row->mGetCellAt(cell))
                    control->mSetSkin(skin);
}
