/*
 * Builds the library screen from layout files and wires its controls to this class's handlers.
 * mCreate loads the main layout and attaches it to the centre of the shell. It then finds named
 * controls in that tree and hooks up their events: the tab buttons, page buttons, view-mode list,
 * tile container, list view, information box, sort buttons, search field and tunnel history. The
 * later layout passes depend on this: mFinishAttachingToUI sizes the list view, information panel
 * and search field, and size changes, view-mode switches and tab switches lay the screen out
 * again. List rows are made of three label cells and a rating image whose skin is the rating
 * prefix followed by the title's rating.
 */
#include "Source/Library/tComicDisplayBase.h"

#include "Files/tIOUtils.h"
#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Source/Library/tPageNumberButton.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tColumnListBoxScrollableContainer.h"
#include "Source/Spine/tComboBox.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tRadioButton.h"
#include "UserInterface/Controls/tScrollBar.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <algorithm>
#include <cstdio>

std::vector<int32_t> tComicDisplayBase::gSortIndexes;
// Default issue label; the constructor replaces it with the "IssueStr" string when the string
// manager has one, and since it is static this applies to every instance.
tString tComicDisplayBase::kIssueStr("ISSUE");

namespace
{

// Null for a null root, and also null when the named control exists but is not a T, because of the
// dynamic_cast.
template <class T>
T* Find(tUIControl* root, const char* name)
{
    return root != nullptr ? dynamic_cast<T*>(root->mFindControlByName(name)) : nullptr;
}

// A missing control measures 0, so the layout arithmetic below treats it as taking no room.
long Width(const tUIControl* control)
{
    return control != nullptr ? control->mGetActualWidth(true) : 0;
}

// Null when there is no graphics interface, when the path is empty or when it does not resolve;
// the caller stores the result in a unique_ptr and so owns it.
tUIBitmapData* LoadBitmap(const tString& path)
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (graphics == nullptr || path.mIsEmpty())
        return nullptr;
    tString resolved;
    tUIManager::mGetActualPath(path, resolved);
    return resolved.mIsEmpty() ? nullptr : graphics->mLoadBitmap(resolved, false);
}

} // namespace

// The fade-in delay comes from the preferences and defaults to 0 seconds; a placeholder title
// record is made for this screen.
tComicDisplayBase::tComicDisplayBase(tMainGameLoop* loop)
    : tKvdScreen(loop), fPlaceholderTitle(std::make_unique<tTitleData>())
{
    if (gSettings != nullptr)
        fFadeInDelay = float(gSettings->mGetPrefsDouble(tString("FadeInDelayTimeInSec"), 0.0));
    tString issue;
    if (gStringManager.mGetString(issue, tString("IssueStr")))
        kIssueStr = issue;
}

tComicDisplayBase::~tComicDisplayBase()
{
    // A popup that still has a parent is not deleted here; only a detached one is.
    if (fRollOverPopup != nullptr && fRollOverPopup->mGetParent() == nullptr)
        delete fRollOverPopup;
    fRollOverPopup = nullptr;
}

// Building

std::string tComicDisplayBase::mReadLayout(const char* path)
{
    // Returns the whole file as bytes, or an empty string after a message on stderr when the path
    // does not resolve or the read fails; the buffer is freed in both cases.
    tString resolved;
    tUIManager::mGetActualPath(tString(path), resolved);
    unsigned char* data = nullptr;
    unsigned long long size = 0;
    std::string bytes;
    if (!resolved.mIsEmpty() && tIOUtils::mFindAndReadInEntireFile(resolved, data, size, true) &&
        data != nullptr)
        bytes.assign(reinterpret_cast<const char*>(data), size_t(size));
    else
        std::fprintf(stderr, "ComicReader: cannot read the layout %s\n", path);
    delete[] data;
    return bytes;
}

tUIControl* tComicDisplayBase::mLoadLayoutControl(const char* path)
{
    tUIXmlSerializer serializer;
    tUIControl* control = serializer.mLoadControlFromFile(tString(path));
    gPrintLayoutLog(serializer);
    // The serializer's own log is printed first, so this message is added only when that log is
    // empty and the failure would otherwise go unreported.
    if (control == nullptr && serializer.mGetErrorLog().empty())
        std::fprintf(stderr, "ComicReader: cannot load the layout %s\n", path);
    return control;
}

void tComicDisplayBase::mCreate()
{
    tUIXmlSerializer serializer;
    tUIControl* main = serializer.mLoadControlFromFile(tString(kMainLayout));
    gPrintLayoutLog(serializer);
    // Without the main layout nothing is found or hooked up, and fMainControl is left unset.
    if (main == nullptr)
    {
        if (serializer.mGetErrorLog().empty())
            std::fprintf(stderr, "ComicReader: cannot load the layout %s\n", kMainLayout);
        return;
    }
    fMainControl = main;
    mAttachToUIShell(kShellAreaCenter, main);

    // Only direct children of TabStack that are tButtons count; fTabButtons keeps them in child
    // order, and mSwitchToNewTab matches them by tag.
    if (tUIControl* tabs = main->mFindControlByName("TabStack"))
        for (unsigned long i = 0; i < tabs->mGetControlCount(); ++i)
            if (auto* button = dynamic_cast<tButton*>(tabs->mGetControlAt(i)))
            {
                fTabButtons.push_back(button);
                mAttachTabButtonEventHandler(button);
            }

    // Must follow the assignment of fMainControl above, because mLoadPageButtons searches from it.
    mLoadPageButtons();

    if (auto* views = Find<tDropDownList>(main, "ViewModeDropDown"))
    {
        views->fSelectedItemChangedEvent.mAddHandler<tComicDisplayBase>(
            this, &tComicDisplayBase::mHandleSwitchViewMode);
        // The initial view mode is taken from the list's selection only when that selection is the
        // tile view or the list view.
        const long index = views->mGetIndexOfSelectedItem();
        if (index == kViewModeTiles || index == kViewModeList)
            fViewMode = index;
    }

    fTileContainer = main->mFindControlByName("AvailableTitles");
    if (fTileContainer != nullptr)
        if (tUIControl* parent = fTileContainer->mGetParent())
            parent->fSizeChangedEvent.mAddHandler<tComicDisplayBase>(
                this, &tComicDisplayBase::mHandleSizeChangedEvent);

    mTakeListView();
    mTakeInformationBox();

    if (auto* tab = Find<tButtonBase>(main, "ListViewInfoTab"))
    {
        tab->fClickEvent.mAddHandler<tComicDisplayBase>(
            this, &tComicDisplayBase::mHandleListViewInfoTabButton);
        // Tag 1 marks the information box as shown; mUpdateListViewLayout reads this tag and
        // mHandleListViewInfoTabButton toggles it.
        tab->mSetTag(1);
    }

    // Looks for SortBy0 to SortBy4 and skips any that are missing; SortBy0 starts checked when it
    // is a radio button.
    for (int i = 0; i <= 4; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof name, "SortBy%d", i);
        auto* button = Find<tButtonBase>(main, name);
        if (button == nullptr)
            continue;
        if (i == 0)
            if (auto* radio = dynamic_cast<tRadioButton*>(button))
                radio->mCheck();
        button->fClickEvent.mAddHandler<tComicDisplayBase>(
            this, &tComicDisplayBase::mHandleSetSortByButton);
    }

    if (auto* go = Find<tButtonBase>(main, "DoShowOnly"))
        go->fClickEvent.mAddHandler<tComicDisplayBase>(this,
                                                       &tComicDisplayBase::mHandleGoSearchButton);
    for (const char* name : {"DisplayByReleaseDate", "DisplayByAlpha"})
        if (auto* button = Find<tButtonBase>(main, name))
            button->fClickEvent.mAddHandler<tComicDisplayBase>(
                this, &tComicDisplayBase::mHandleDisplayByButton);
    // Both display buttons share one handler; alphabetical display starts checked.
    if (auto* alpha = Find<tRadioButton>(main, "DisplayByAlpha"))
        alpha->mCheck();

    mTakeSearchField();
    mTakeTunnelHistory();
}

void tComicDisplayBase::mLoadPageButtons()
{
    // Reads the button layout once and parses the same buffer again for each button, so every
    // button is a fresh control.
    tUIControl* container = fMainControl->mFindControlByName("TitlePageButtons");
    if (container == nullptr)
        return;
    tString resolved;
    tUIManager::mGetActualPath(tString(kPageButtonLayout), resolved);
    unsigned char* data = nullptr;
    unsigned long long size = 0;
    if (resolved.mIsEmpty() || !tIOUtils::mFindAndReadInEntireFile(resolved, data, size, true) ||
        data == nullptr)
    {
        delete[] data;
        std::fprintf(stderr, "ComicReader: cannot load the layout %s\n", kPageButtonLayout);
        return;
    }
    fPageButtonContainer = container;
    // The running position starts at the container's left inside its parent,
    // as the layouts were drawn for.
    long position = container->mGetActualLeft(true);
    // Example: a left of 100, a limit of 400 and buttons 60 wide with a right margin of 4 give
    // positions 164, 228, 292, 356 and then 420; the fifth button crosses the limit and is
    // removed, which leaves four buttons.
    const long limit = container->mGetActualWidth(true);
    tUIXmlSerializer serializer;
    for (unsigned long k = 0; k < kMaxPageButtons; ++k)
    {
        tUIControl* control = serializer.mLoadControlFromBuffer(data, size);
        if (control == nullptr)
            break;
        auto* button = dynamic_cast<tButton*>(control);
        // A parsed control that is not a button, or that the container refuses, is deleted and
        // ends the loop.
        if (button == nullptr || !container->mAddControl(button))
        {
            delete control;
            break;
        }
        if (auto* page = dynamic_cast<tPageNumberButton*>(button))
        {
            // Page numbers start at 1 while tags start at 0; the first button is marked as the
            // current page.
            page->mSetPageNumber(long(k) + 1);
            page->mSetIsCurrentPage(k == 0);
        }
        button->mSetTag(long(k));
        button->fClickEvent.mAddHandler<tComicDisplayBase>(
            this, &tComicDisplayBase::mHandleTitlePageChange);
        const long step = button->mGetActualWidth(true) + long(button->mGetMargin().fRight);
        position += step;
        // The button that crosses the limit has already been added and hooked up, so it is taken
        // out of the container and deleted.
        if (position > limit)
        {
            container->mRemoveControl(button);
            delete button;
            break;
        }
        // A button that takes no room would never reach the limit.
        if (step <= 0)
            break;
    }
    // One log for all the parses, printed after the loop ends.
    gPrintLayoutLog(serializer);
    delete[] data;
}

void tComicDisplayBase::mTakeListView()
{
    fListViewScrollBox = Find<tColumnListBoxScrollableContainer>(fMainControl, "ListViewScrollBox");
    fColumnListBox = Find<tColumnListBox>(fMainControl, "TitlesColumnListBox");
    // The list view is wired only when both its scroll box and its column list are found.
    if (fListViewScrollBox == nullptr || fColumnListBox == nullptr)
        return;
    mResetColumnListBoxAutosizeModes(fColumnListBox);
    fColumnListBox->fSelectionChangedEvent.mAddHandler<tComicDisplayBase>(
        this, &tComicDisplayBase::mHandleSelectedTitleChange);
    fColumnListBox->fKeyDownEvent.mAddHandler<tComicDisplayBase>(
        this, &tComicDisplayBase::mHandleKeyDownEvent);
    if (tScrollBar* bar = fListViewScrollBox->mGetVerticalScrollBar())
    {
        bar->mSetLargeChange(180);
        bar->mSetSmallChange(18);
    }
    // Each column header is given its skin, font, tag and click handler.
    mTakeColumnHeaders();
}

void tComicDisplayBase::mTakeColumnHeaders()
{
    for (unsigned long column = 0; column < fColumnListBox->mGetColumnCount(); ++column)
        if (tButton* header = fColumnListBox->mGetColumnButtonAt(column))
        {
            // Each header's tag is its column index, which lets one click handler serve every
            // column.
            header->mSetSkin(tString(kColumnHeaderSkin));
            // The caption was made with the font of before.
            if (tLabel* caption = header->mGetCaptionLabel())
            {
                tFont font;
                header->mGetFont(font);
                caption->mSetFont(font);
            }
            header->mSetTag(long(column));
            header->fClickEvent.mAddHandler<tComicDisplayBase>(
                this, &tComicDisplayBase::mHandleSortColumnClick);
        }
}

void tComicDisplayBase::mSetColumnListBoxSkinWithItsColumns(const tString& skin)
{
    if (fColumnListBox == nullptr)
        return;
    // The old headers are cleared and the new skin is set before the headers are taken again, so
    // each new header gets its skin, font, tag and handler.
    fColumnListBox->mClearHeaderButtons();
    fColumnListBox->mSetSkin(skin);
    mTakeColumnHeaders();
}

void tComicDisplayBase::mTakeInformationBox()
{
    fListViewInfoBox = fMainControl->mFindControlByName("ListViewInfo");
    if (fListViewInfoBox != nullptr)
        if (auto* cover = Find<tImageControl>(fListViewInfoBox, "Cover"))
        {
            // The cover control gets a fixed size equal to its layout image's size and stops
            // autosizing.
            if (tUIBitmapData* image = cover->mGetImage())
            {
                cover->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
                cover->mSetSize(image->mGetWidth(), image->mGetHeight());
            }
            // The default and broken covers are each loaded only once; a later call keeps the
            // bitmaps already loaded.
            if (fDefaultCover == nullptr)
                fDefaultCover.reset(LoadBitmap(cover->mGetSource()));
        }
    if (fBrokenCover == nullptr)
        fBrokenCover.reset(LoadBitmap(tString(kBrokenCoverPath)));
}

void tComicDisplayBase::mTakeSearchField()
{
    // The text entry is the combo box's edit field; both stay null when either is missing, and no
    // handlers are attached then.
    fSearchField = Find<tComboBox>(fMainControl, "SearchTerm");
    fSearchTextEntry = fSearchField != nullptr ? fSearchField->mGetEditText() : nullptr;
    if (fSearchTextEntry == nullptr)
        return;
    fSearchTextEntry->fKeyDownEvent.mAddHandler<tComicDisplayBase>(
        this, &tComicDisplayBase::mHandleKeyDownEvent);
    // After the combo box's own handler, which empties the list for a new text.
    fSearchTextEntry->fValueChangedEvent.mAddHandler<tComicDisplayBase>(
        this, &tComicDisplayBase::mHandleSearchTermChange);
}

void tComicDisplayBase::mTakeTunnelHistory()
{
    fTunnelHistory = fMainControl->mFindControlByName("TunnelHistory");
    auto* root = Find<tButton>(fTunnelHistory, "TunnelHistoryRoot");
    if (root == nullptr)
        return;
    root->fClickEvent.mAddHandler<tComicDisplayBase>(
        this, &tComicDisplayBase::mHandleTunnelHistoryButton);
    // The root button's label is replaced only when the string manager has a "TunnelHistoryRoot"
    // string.
    tString label;
    if (gStringManager.mGetString(label, tString("TunnelHistoryRoot")))
        root->mSetLabel(label);
    // The skin again, over the label just made.
    root->mSetSkin(root->mGetSkin());
}

void tComicDisplayBase::mProcessGameLoop(tGameLoopParams*)
{
}

// Attaching and the list-view layout

void tComicDisplayBase::mFinishAttachingToUI()
{
    // Example: room 1000, box left 700 and box width 300, scroll left 0 with no margin, tab 20:
    // the width is 1000 - 300 = 700, and since 700 is not less than 700 the tab is not subtracted.
    // A box whose left lies outside the parent counts as 0 wide.
    if (fListViewScrollBox != nullptr && fListViewInfoBox != nullptr && fMainControl != nullptr)
    {
        tUIControl* parent = fListViewScrollBox->mGetParent();
        const long room = Width(parent);
        const long tab = Width(fMainControl->mFindControlByName("ListViewInfoTab"));
        const long boxLeft = fListViewInfoBox->mGetActualLeft(true);
        const long box = boxLeft >= 0 && boxLeft < room ? Width(fListViewInfoBox) : 0;
        long width = room - box - fListViewScrollBox->mGetLeft() -
                     long(fListViewScrollBox->mGetMargin().fLeft);
        if (boxLeft < width)
            width -= tab;
        fListViewScrollBox->mSetWidth((unsigned long)std::max(width, 0L));
        if (fColumnListBox != nullptr)
            if (tUIControl* outer = fColumnListBox->mGetControlAt(0))
                if (tUIControl* inner = outer->mGetControlAt(0))
                    inner->mSetWidth((unsigned long)std::max(room - tab, 0L));
        tUIControl* information = fListViewInfoBox->mFindControlByName(kTitleBoxInfoLayout);
        tUIControl* cover = fListViewInfoBox->mFindControlByName("Cover");
        if (information != nullptr && cover != nullptr)
        {
            // Places the information block 10 units above the cover's bottom edge, measured from
            // the top of the box.
            information->mSetTop(cover->mGetActualTop(true) + cover->mGetActualHeight(true) -
                                 fListViewInfoBox->mGetActualTop(true) - 10);
            if (tUIControl* description = information->mFindControlByName("Description"))
            {
                const long rest = tStackLayout::mGetRemainingHeightInStackForControl(description);
                // The description takes whatever height is left in its stack, and only when that
                // height is positive.
                if (rest > 0)
                    description->mSetHeight((unsigned long)rest);
            }
        }
    }
    mLayOutSearchField();
}

void tComicDisplayBase::mLayOutSearchField()
{
    if (fSearchField == nullptr || fSearchTextEntry == nullptr)
        return;
    tUIControl* parent = fSearchField->mGetParent();
    if (parent == nullptr)
        return;
    const tUIThickness margin = fSearchField->mGetMargin();
    // Example: parent width 800, field left 500, margins 5 and 5, and DoShowOnly 60 wide with
    // margins of 2 and 2 give 800 - 500 - 10 - 64 = 226, inside the range. A result of 50 would
    // become 100.
    long room = Width(parent) - fSearchField->mGetActualLeft(true) - long(margin.fLeft) -
                long(margin.fRight);
    for (const char* name : {"DoShowOnly", "DisplayByStack"})
        if (tUIControl* other = parent->mFindControlByName(name))
        {
            const tUIThickness otherMargin = other->mGetMargin();
            room -= Width(other) + long(otherMargin.fLeft) + long(otherMargin.fRight);
        }
    fSearchField->mSetWidth((unsigned long)std::clamp(room, 100L, 250L));
}

void tComicDisplayBase::mWillDetachFromUI()
{
}

void tComicDisplayBase::mUpdateListViewLayout()
{
    if (fListViewInfoBox == nullptr || fListViewScrollBox == nullptr)
        return;
    auto* tab =
        fMainControl != nullptr
            ? dynamic_cast<tButtonBase*>(fMainControl->mFindControlByName("ListViewInfoTab"))
            : nullptr;
    // With no tab button the box is always treated as shown.
    const bool shown = tab == nullptr || tab->mGetTag() == 1;
    const long tabWidth = Width(tab);
    const long boxWidth = Width(fListViewInfoBox);
    const long parentWidth = Width(fListViewInfoBox->mGetParent());
    const long room = Width(fListViewScrollBox->mGetParent());
    // Pinned where it stands, then moved by hand.
    fListViewInfoBox->mSetLeft(fListViewInfoBox->mGetActualLeft(true));
    fListViewInfoBox->mSetHorizontalAlignment(kHorzAlignmentLeft);
    long width;
    if (shown)
    {
        // Shown, the box sits against the parent's right edge; hidden, its left edge is at the
        // parent's width, just past the right edge.
        fListViewInfoBox->mSetLeft(parentWidth - boxWidth);
        width = room - boxWidth;
    }
    else
    {
        fListViewInfoBox->mSetLeft(parentWidth);
        width = room - tabWidth;
    }
    long contentWidth = 0;
    long contentHeight = 0;
    fListViewScrollBox->mGetContentSize(contentWidth, contentHeight);
    if (tScrollBar* bar = fListViewScrollBox->mGetVerticalScrollBar())
        contentWidth += Width(bar);
    // The scroll box is no wider than its content plus the vertical bar, and never wider than the
    // room left beside the box or the tab; it is never negative.
    fListViewScrollBox->mSetWidth((unsigned long)std::max(std::min(width, contentWidth), 0L));
}

void tComicDisplayBase::mHandleListViewInfoTabButton(void* sender, tUINotifyEventArgs* args)
{
    auto* tab = dynamic_cast<tButtonBase*>(mSenderControl(sender, args));
    if (tab == nullptr)
        return;
    // Any tag other than 1, including the tag a button starts with, becomes 1, which shows the
    // box.
    tab->mSetTag(tab->mGetTag() == 1 ? 0 : 1);
    mUpdateListViewLayout();
}

// Size changes, views and tabs

void tComicDisplayBase::mHandleSizeChangedEvent(void*, tUINotifyEventArgs*)
{
    // In the tile view the roll-over popup is made transparent and detached before the tiles are
    // laid out again.
    if (fViewMode == kViewModeTiles)
    {
        if (fRollOverPopup != nullptr)
        {
            fRollOverPopup->mSetOpacity(0, 0.0f);
            if (tUIControl* parent = fRollOverPopup->mGetParent())
                parent->mRemoveControl(fRollOverPopup);
        }
        mUpdateTileLayout();
    }
    else
        mUpdateListViewLayout();
}

void tComicDisplayBase::mHandleSwitchViewMode(void* sender, tUINotifyEventArgs* args)
{
    auto* views = dynamic_cast<tDropDownList*>(mSenderControl(sender, args));
    if (views == nullptr)
        return;
    const long index = views->mGetIndexOfSelectedItem();
    // Indices for other modes, and the mode already shown, are ignored; a real switch clears the
    // selected rows.
    if ((index != kViewModeTiles && index != kViewModeList) || index == fViewMode)
        return;
    fViewMode = index;
    fSelectedRows.clear();
    if (fViewMode == kViewModeTiles)
        mUpdateTileLayout();
    else
        mUpdateListViewLayout();
    mUpdateTitleInformation();
}

void tComicDisplayBase::mHandleSwitchToNewTab(void* sender, tUINotifyEventArgs* args)
{
    auto* button = dynamic_cast<tButtonBase*>(mSenderControl(sender, args));
    // Negative tags are ignored, so buttons hooked to this handler need a tag of 0 or more.
    if (button != nullptr && button->mGetTag() >= 0)
        mSwitchToNewTab((unsigned long)button->mGetTag());
}

void tComicDisplayBase::mSwitchToNewTab(unsigned long tab)
{
    // Tab indices at or beyond the number of title lists are ignored.
    if (tab >= fTitleLists.size())
        return;
    const bool searching = mIsSearchActive();
    // An active search restores the page saved before it, and the refresh below runs even when the
    // tab is unchanged.
    if (searching)
        mSetCurrentPage(fSavedPage);
    bool refresh = searching;
    if (long(tab) != fCurrentTab)
    {
        fCurrentTab = long(tab);
        // Every tab button's image override is cleared first; then every button whose tag matches
        // the new tab is highlighted.
        for (tButton* button : fTabButtons)
        {
            button->mSetImageIndexOverride(-1, 0);
            button->mInvalidateRendering();
        }
        for (tButton* button : fTabButtons)
            if (button->mGetTag() == long(tab))
            {
                button->mSetImageIndexOverride(0, 1);
                button->mInvalidateRendering();
            }
        refresh = true;
    }
    if (refresh)
    {
        fSearchResults.clear();
        // The search ends with its term, so that emptying the field does not
        // run it again (and take the restored page away).
        fSearchTerm = tString();
        mSortTitles();
        mUpdateTitleInformation();
        if (fSearchTextEntry != nullptr)
            fSearchTextEntry->mSetTextAsString(tString());
        // The page buttons are rebuilt from the count of titles with a valid rating in the
        // re-sorted list.
        mUpdatePageButtons(mGetTotalTitlesWithValidRating());
    }
    // In the list view the selection is cleared even when nothing was refreshed.
    if (fViewMode == kViewModeList)
        fSelectedRows.clear();
}

void tComicDisplayBase::mAttachTabButtonEventHandler(tButton* button)
{
    if (button != nullptr)
        button->fClickEvent.mAddHandler<tComicDisplayBase>(
            this, &tComicDisplayBase::mHandleSwitchToNewTab);
}

void tComicDisplayBase::mAttachButtonLinkEventHandler(tButton* button)
{
    if (button != nullptr)
        button->fClickEvent.mAddHandler<tComicDisplayBase>(this,
                                                           &tComicDisplayBase::mHandleButtonLink);
}

// Cells

tImageControl* tComicDisplayBase::mCreateImageCell()
{
    auto* cell = new tImageControl();
    cell->mSetSkin(tString(kImageCellSkin));
    return cell;
}

tLabel* tComicDisplayBase::mCreateLabelCell(long column)
{
    auto* cell = new tLabel();
    // The column's alignment skin is set first, then the not-selected skin; column 1 uses the left
    // skin and other columns the centre skin.
    cell->mSetSkin(tString(column == 1 ? kLabelCellLeftSkin : kLabelCellCenterSkin));
    cell->mSetSkin(tString(kLabelCellNotSelectedSkin));
    return cell;
}

tColumnListBoxRow* tComicDisplayBase::mNewTitleRow(unsigned long height) const
{
    // The row has a fixed height and four cells: left, centre and left labels, then a rating
    // layout holding one image skinned with the bare prefix.
    auto* row = new tColumnListBoxRow();
    row->mSetHeightAutoSizeMode(kAutoSizeModeNone);
    row->mSetHeight(height);
    row->mAddCell(mCreateLabelCell(1));
    row->mAddCell(mCreateLabelCell(0));
    row->mAddCell(mCreateLabelCell(1));
    auto* rating = new tDirectLayout();
    rating->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitChildren);
    tImageControl* image = mCreateImageCell();
    image->mSetSkin(fRatingSkinPrefix);
    rating->mAddControl(image);
    row->mAddCell(rating);
    return row;
}

// Needs the cell's first child to be the rating image, as mNewTitleRow builds it; null arguments
// change nothing.
void tComicDisplayBase::mSetRatingCell(tUIControl* cell, tTitleData* title) const
{
    if (cell == nullptr || title == nullptr)
        return;
    if (auto* image = dynamic_cast<tImageControl*>(cell->mGetControlAt(0)))
    {
        const tString& value = title->mGetData(tTitleData::Rating);
        // Example: a rating of 3 gives the skin fRatingSkinPrefix followed by "3"; the skin is set
        // only when it differs from the current one, and an empty rating hides the image.
        tString skin = fRatingSkinPrefix;
        skin.mAppendString(value);
        const tString& current = image->mGetSkin();
        if (!(current.mStrLen() == skin.mStrLen() && tString::mStrCmp(current, skin) == 0))
            image->mSetSkin(skin);
        image->mSetHorizontalAlignment(kHorzAlignmentCenter);
        image->mSetVerticalAlignment(kVertAlignmentMiddle);
        const eVisibility shown = value.mIsEmpty() ? kVisibilityHidden : kVisibilityVisible;
        if (image->mGetVisibility() != shown)
            image->mSetVisibility(shown);
    }
    // The cell keeps a pointer to its title so that later code can find the record from the cell.
    cell->fUserData = title;
}

void tComicDisplayBase::mResetColumnListBoxAutosizeModes(tColumnListBox* list)
{
    if (list == nullptr)
        return;
    if (tUIControl* outer = list->mGetControlAt(0))
    {
        outer->mSetAutoSizeModes(kAutoSizeModeFitChildren, kAutoSizeModeFillParent);
        if (tUIControl* inner = outer->mGetControlAt(0))
            inner->mSetAutoSizeModes(kAutoSizeModeFitChildren, kAutoSizeModeFitChildren);
    }
    // The list's own scroll box never shows a vertical bar; fListViewScrollBox carries the bar
    // whose steps mTakeListView sets.
    if (tScrollableContainerControl* scroll = list->mGetScrollBox())
        scroll->mSetVerticalSrollBarVisibility(kScrollBarVisibilityNever);
}

// Finding and clicking controls

tUIControl* tComicDisplayBase::mSenderControl(void* sender, tUINotifyEventArgs* args)
{
    // A control named as the source in the event arguments takes precedence over the sender.
    if (args != nullptr)
        if (auto* control = dynamic_cast<tUIControl*>(args->mGetSource()))
            return control;
    // Events are raised with the raising control as the sender.
    return static_cast<tUIControl*>(sender);
}

tUIControl* tComicDisplayBase::mFindControl(const char* name) const
{
    // Searches the screen's own tree first and falls back to a search of the whole UI.
    if (fMainControl != nullptr)
        if (tUIControl* control = fMainControl->mFindControlByName(name))
            return control;
    return tUIManager::mFindControlByName(name);
}

void tComicDisplayBase::mClickControlNamed(const char* name)
{
    // Only buttons can be clicked this way; the click is raised with no modifier keys, so the same
    // handlers run as for a click by the user.
    if (auto* button = dynamic_cast<tButtonBase*>(mFindControl(name)))
    {
        tUINotifyEventArgs args(button, eKeyModifiers(0));
        button->mOnClick(&args);
    }
}
