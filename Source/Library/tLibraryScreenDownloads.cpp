// The library screen's downloads tab: one row per item of the download
// manager, the panel of buttons over the checked rows, the confirmation before
// a running download is removed, and the books the manager delivered, which
// become library rows and titles.

#include "Source/Library/tLibraryScreen.h"

#include "Source/Library/qLibraryCells.h"

#include "Application/tGameLoopParams.h"
#include "Application/tKeyEvent.h"
#include "Database/tDBDataset.h"
#include "Files/FileSystem.h"
#include "Platform/qEngineKeys.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/Database/tKVDDatabaseInterface.h"
#include "Source/Library/tComicBookLibrary.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Store/tDownloadManager.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tGauge.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tScrollBar.h"
#include "UserInterface/Controls/tScrollableContainerControl.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Modals/tMessageDialog.h"
#include "UserInterface/Modals/tModalManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{

constexpr unsigned long kDownloadRowHeight = 18;
// Cell indexes of a download row, in the order mAddRowToDownloadsColumnListBox adds them: check
// box, date, title, publisher, issue, speed, progress, Read button.
// mHandleColumnListBoxLeftMouseButtonDown uses the literal 7 for the Read cell, so the Read button
// has to stay the eighth cell.
constexpr unsigned long kCheckCell = 0;
constexpr unsigned long kDateCell = 1;
constexpr unsigned long kTitleCell = 2;
constexpr unsigned long kPublisherCell = 3;
constexpr unsigned long kIssueCell = 4;
constexpr unsigned long kSpeedCell = 5;
constexpr unsigned long kProgressCell = 6;
constexpr unsigned long kReadCell = 7;
// The lowest width mUpdateDownloadsColumnListBoxWidth gives the title column. The title column
// stays at 140 even when the other columns already fill the whole list width.
constexpr long kMinTitleColumnWidth = 140;

using qLibraryCells::Same;
using qLibraryCells::SetLabel;

// Converts through the string's UTF-8 bytes. A null byte pointer gives an empty string, so callers
// can use find and substr without checking.
std::string UTF8(const tString& text)
{
    const unsigned char* bytes = text.mUTF8Str();
    return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes)) : std::string();
}

// Builds a tString from the bytes and the explicit length, so the input need not end in a NUL, as
// substr results from UTF8 may not.
tString Text(const std::string& utf8)
{
    tString out;
    out.mSetString(reinterpret_cast<const unsigned char*>(utf8.data()), long(utf8.size()),
                   kStringEncodingUTF8);
    return out;
}


// Gives true only for a label cell whose text is empty. A missing cell or a cell that is not a
// label gives false, so mSetDownloadRowData never writes into it.
bool IsEmptyLabel(tUIControl* cell)
{
    auto* label = dynamic_cast<tLabel*>(cell);
    return label != nullptr && label->mGetText().mIsEmpty();
}

// "title|publisher|issue": the title, the publisher and the rest.
void SplitDisplayData(const tString& data, tString& title, tString& publisher, tString& issue)
{
    const std::string text = UTF8(data);
    const size_t first = text.find('|');
    const size_t second = first == std::string::npos ? std::string::npos : text.find('|', first + 1);
    // If there is no bar, substr(0, npos) keeps the whole text and publisher and issue stay empty.
    // Example: "A|B|3|x" gives title "A", publisher "B" and issue "3|x"; "A|B" gives an empty
    // issue.
    title = Text(text.substr(0, first));
    publisher = first == std::string::npos
                    ? tString()
                    : Text(text.substr(first + 1, second == std::string::npos
                                                      ? std::string::npos
                                                      : second - first - 1));
    issue = second == std::string::npos ? tString() : Text(text.substr(second + 1));
}

// The check box of a row's first cell.
tCheckBox* RowCheckBox(tColumnListBoxRow* row)
{
    // The check box has to be the first child of the first cell, as
    // mAddRowToDownloadsColumnListBox places it. A null row, an empty cell or another child type
    // gives null.
    tUIControl* cell = row != nullptr ? row->mGetCellAt(kCheckCell) : nullptr;
    return cell != nullptr && cell->mGetControlCount() > 0
               ? dynamic_cast<tCheckBox*>(cell->mGetControlAt(0))
               : nullptr;
}

// Fixed progress text for each state; queued and pending both read "Pending". Downloading and any
// other state give null, so mSetDownloadRowData shows the percentage instead.
const char* StateText(eDownloadState state)
{
    switch (state)
    {
    case kDownloadQueued:
    case kDownloadPending:
        return "Pending";
    case kDownloadPaused:
        return "Paused";
    case kDownloadCanceled:
        return "Canceled";
    case kDownloadFailed:
        return "Failed";
    case kDownloadCompleted:
        return "Completed";
    default:
        return nullptr;
    }
}

} // namespace

// Building

void tLibraryScreen::mLoadDownloadsTab()
{
    // The parent is looked up before the layout loads. A loaded tab with no "Titles" control to
    // hold it is deleted, because nothing would own it.
    tUIControl* titles =
        fMainControl != nullptr ? fMainControl->mFindControlByName(tString("Titles")) : nullptr;
    tUIControl* tab = mLoadLayoutControl(kDownloadsTabLayout);
    if (tab == nullptr)
        return;
    if (titles == nullptr)
    {
        delete tab;
        return;
    }
    fDownloadsTabControl = tab;
    titles->mAddControl(tab);
    tab->mSetVisibility(kVisibilityCollapsed);

    // fDownloadsList stays null when the layout has no control of that name, and every later
    // method checks it before use.
    fDownloadsList = dynamic_cast<tColumnListBox*>(tab->mFindControlByName(tString(kDownloadsListName)));
    if (fDownloadsList != nullptr)
    {
        // The key handler moves the single selected row with the arrow keys. The mouse handler
        // turns a double click on a row into a click on its Read button.
        fDownloadsList->fKeyDownEvent.mAddHandler<tLibraryScreen>(
            this, &tLibraryScreen::mHandleKeyDownEvent);
        fDownloadsList->fMouseLeftButtonDownEvent.mAddHandler<tLibraryScreen>(
            this, &tLibraryScreen::mHandleColumnListBoxLeftMouseButtonDown);
        fDownloadsList->mSetMultipleSelectionsEnabled(false);
        // Every header gets the header skin, and its caption label copies the header's normal and
        // disabled fonts so that the caption text matches the skinned header.
        for (unsigned long column = 0; column < fDownloadsList->mGetColumnCount(); ++column)
            if (tButton* header = fDownloadsList->mGetColumnButtonAt(column))
            {
                header->mSetSkin(tString(kHeaderButtonSkin));
                if (tLabel* caption = header->mGetCaptionLabel())
                {
                    tFont font;
                    header->mGetFont(font);
                    caption->mSetFont(font);
                    header->mGetDisabledFont(font);
                    caption->mSetDisabledFont(font);
                }
            }
        // The guard stops a second load from adding a second select-all box. The first header's
        // own children are deleted and replaced by the box. Hit mode children lets clicks reach
        // the box.
        if (fAllCheckBox == nullptr)
            if (tButton* header = fDownloadsList->mGetColumnButtonAt(0))
            {
                auto* box = new tCheckBox();
                box->mSetSkin(tString(kDownloadCheckBoxSkin));
                box->mSetName(tString(kAllCheckBoxName));
                box->mSetHorizontalAlignment(kHorzAlignmentCenter);
                box->mSetVerticalAlignment(kVertAlignmentMiddle);
                box->fValueChangedEvent.mAddHandler<tLibraryScreen>(
                    this, &tLibraryScreen::mHandleDownloadCheckBoxValueChange);
                header->mDeleteControls();
                header->mAddControl(box);
                header->mSetHitMode(kHitModeChildren);
                // Enabled once a row is there.
                box->mSetEnabled(false);
                fAllCheckBox = box;
            }
    }
    // The six panel buttons share mButtonEventHandler, which tells them apart by name. Names
    // missing from the layout are skipped.
    for (const char* name : {kDownloadButton, kCancelDownloadButton, kRetryDownloadButton,
                             kResumeDownloadButton, kRemoveDownloadButton,
                             kClearAllDownloadsButton})
        if (tButtonBase* button = mDownloadsButton(name))
            button->fClickEvent.mAddHandler<tLibraryScreen>(this,
                                                           &tLibraryScreen::mButtonEventHandler);
    // Disables the download, cancel, remove and retry buttons until a check box selects a row. The
    // resume and clear-all buttons are not touched by this call.
    mEnableDownloadControlPanelButtons(false);
}

// Finds a panel button by name inside the tab. Gives null before the tab is loaded, or when the
// named control is not a button.
tButtonBase* tLibraryScreen::mDownloadsButton(const char* name) const
{
    return fDownloadsTabControl != nullptr
               ? dynamic_cast<tButtonBase*>(fDownloadsTabControl->mFindControlByName(tString(name)))
               : nullptr;
}

// Frees the rows that mDeleteRowFromDownloadsColumnListBox detached from the list. From their
// removal until this call, the rows are held only by fRemovedDownloadRows.
void tLibraryScreen::mDeleteRemovedDownloadRows()
{
    for (tUIControl* row : fRemovedDownloadRows)
        delete row;
    fRemovedDownloadRows.clear();
}

// Refresh

void tLibraryScreen::mUpdateDownloadsTab(bool withSpeed)
{
    if (fDownloadsList == nullptr || gDownloadManager == nullptr)
        return;
    // Copies: a row's update never changes the lists, but a callback might.
    const std::vector<tDownloadItem*> running = gDownloadManager->mGetConcurrentList();
    const std::vector<tDownloadItem*> pending = gDownloadManager->mGetPendingList();
    mUpdateDownloadsTab(running, withSpeed);
    mUpdateDownloadsTab(pending, withSpeed);
}

// Each non-null item either refreshes the row whose user data is that item, or gets a new row.
// Column widths are refitted after every call, so the two-list overload refits twice.
void tLibraryScreen::mUpdateDownloadsTab(const std::vector<tDownloadItem*>& items, bool withSpeed)
{
    if (fDownloadsList == nullptr)
        return;
    for (tDownloadItem* item : items)
    {
        if (item == nullptr)
            continue;
        if (tColumnListBoxRow* row = mGetMatchingDownloadRow(item))
            mSetDownloadRowData(row, item, withSpeed);
        else
            mAddRowToDownloadsColumnListBox(item);
    }
    fDownloadsList->mResizeColumnsToFitHeaders();
}

// A linear search that compares each row's fUserData with the item pointer. Pointer identity
// decides the match, not the download ID; the first match wins and no match gives null.
tColumnListBoxRow* tLibraryScreen::mGetMatchingDownloadRow(const tDownloadItem* item) const
{
    if (fDownloadsList == nullptr || item == nullptr)
        return nullptr;
    for (unsigned long i = 0; i < fDownloadsList->mGetRowCount(); ++i)
        if (tColumnListBoxRow* row = fDownloadsList->mGetRowAt(i))
            if (row->fUserData == item)
                return row;
    return nullptr;
}

void tLibraryScreen::mAddRowToDownloadsColumnListBox(tDownloadItem* item)
{
    if (fDownloadsList == nullptr)
        return;
    // The cells are built in kCheckCell to kReadCell order, and other code reads them by those
    // indexes. Adding or reordering cells means changing the constants as well.
    auto* row = new tColumnListBoxRow();
    row->mSetHeightAutoSizeMode(kAutoSizeModeNone);
    row->mSetHeight(kDownloadRowHeight);
    // The row keeps the item pointer, and mGetMatchingDownloadRow finds the row again through it.
    row->fUserData = item;

    auto* checkCell = new tDirectLayout();
    checkCell->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    auto* check = new tCheckBox();
    check->mSetSkin(tString(kDownloadCheckBoxSkin));
    check->mSetHorizontalAlignment(kHorzAlignmentCenter);
    check->mSetVerticalAlignment(kVertAlignmentMiddle);
    // The box also carries the item, so mHandleDownloadCheckBoxValueChange can map a toggle back
    // to its item.
    check->fUserData = item;
    check->fValueChangedEvent.mAddHandler<tLibraryScreen>(
        this, &tLibraryScreen::mHandleDownloadCheckBoxValueChange);
    checkCell->mAddControl(check);
    row->mAddCell(checkCell);
    // Date, title, publisher, issue and speed label cells, in that order; only the title and
    // publisher cells are created with argument 1.
    row->mAddCell(mCreateLabelCell(0));
    row->mAddCell(mCreateLabelCell(1));
    row->mAddCell(mCreateLabelCell(1));
    row->mAddCell(mCreateLabelCell(0));
    row->mAddCell(mCreateLabelCell(0));

    // The progress cell holds the gauge as child 0 and the state label as child 1, and
    // mSetDownloadRowData finds them by those positions. A gauge maximum of 100 matches the
    // percentage that is clamped there.
    auto* progress = new tDirectLayout();
    progress->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    progress->mSetPadding(tUIThickness(30, 0, 30, 0));
    auto* gauge = new tGauge();
    gauge->mSetSkin(tString(kDownloadItemGaugeSkin));
    gauge->mSetMax(100);
    progress->mAddControl(gauge);
    auto* state = new tLabel();
    state->mSetSkin(tString(kDownloadItemGaugeLabelSkin));
    state->mSetHorizontalAlignment(kHorzAlignmentCenter);
    state->mSetVerticalAlignment(kVertAlignmentMiddle);
    progress->mAddControl(state);
    row->mAddCell(progress);

    // The Read button starts hidden and carries the item. mSetDownloadRowData shows it, and points
    // it at a library title, once the item completes.
    tButtonBase* read = mNewListViewButton();
    read->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    read->mSetVisibility(kVisibilityHidden);
    read->fUserData = item;
    read->fClickEvent.mAddHandler<tLibraryScreen>(this, &tLibraryScreen::mButtonEventHandler);
    row->mAddCell(read);

    fDownloadsList->mAddRow(row, false, true);
    // The select-all box becomes usable with the first row. mDeleteRowFromDownloadsColumnListBox
    // disables it again when the last row goes.
    if (fAllCheckBox != nullptr && !fAllCheckBox->mIsEnabled())
        fAllCheckBox->mSetEnabled(true);
    // A new row is filled with speed at once, rather than waiting for the next once-a-second
    // refresh.
    mSetDownloadRowData(row, item, true);
}

void tLibraryScreen::mSetDownloadRowData(tColumnListBoxRow* row, tDownloadItem* item,
                                         bool withSpeed)
{
    if (row == nullptr || item == nullptr)
        return;
    tString title, publisher, issue;
    SplitDisplayData(item->mGetDisplayData(), title, publisher, issue);
    // Only sets the check box's item when it has none; a box built by
    // mAddRowToDownloadsColumnListBox already carries its item.
    if (tCheckBox* check = RowCheckBox(row))
        if (check->fUserData == nullptr)
            check->fUserData = item;

    // Date, title, publisher and issue are written only while their labels are empty. Later
    // refreshes keep the first text, and an empty value is tried again on every refresh.
    if (IsEmptyLabel(row->mGetCellAt(kDateCell)))
    {
        const std::string date = UTF8(item->mGetDownloadStartDate());
        // Keeps the text before the first space, so "X Y" gives "X". With no space, find gives
        // npos and the whole text is kept.
        SetLabel(row->mGetCellAt(kDateCell), Text(date.substr(0, date.find(' '))));
    }
    if (IsEmptyLabel(row->mGetCellAt(kTitleCell)))
        SetLabel(row->mGetCellAt(kTitleCell), title, true);
    if (IsEmptyLabel(row->mGetCellAt(kPublisherCell)))
        SetLabel(row->mGetCellAt(kPublisherCell), publisher, true);
    if (IsEmptyLabel(row->mGetCellAt(kIssueCell)))
        SetLabel(row->mGetCellAt(kIssueCell), issue);

    const eDownloadState state = item->mGetDownloadState();
    // Speed changes only when withSpeed is set, which mDownloadsFrame does once a second. Any
    // state other than downloading writes an empty label. The value has two decimals: 1.5 shows as
    // "1.50".
    if (withSpeed)
    {
        tString speed;
        if (state == kDownloadDownloading)
            speed.mStringPrintf(32, "%.2f", double(item->mGetSpeed()));
        SetLabel(row->mGetCellAt(kSpeedCell), speed);
    }

    if (tUIControl* progress = row->mGetCellAt(kProgressCell))
    {
        auto* gauge = progress->mGetControlCount() > 0
                          ? dynamic_cast<tGauge*>(progress->mGetControlAt(0))
                          : nullptr;
        auto* label = progress->mGetControlCount() > 1
                          ? dynamic_cast<tLabel*>(progress->mGetControlAt(1))
                          : nullptr;
        // Progress is clamped to 0..100, so 130 shows 100 and -5 shows 0. The gauge is written
        // only when its value changes.
        const long percent = std::clamp(item->mGetProgress(), 0L, 100L);
        if (gauge != nullptr && gauge->mGetValue() != percent)
            gauge->mSetValue(percent);
        // States with fixed text show that text; otherwise the percentage is shown, so 42 gives
        // "42%".
        const char* text = StateText(state);
        SetLabel(label, text != nullptr ? tString(text)
                                        : Text(std::to_string(percent) + "%"));
        // A completed item collapses the gauge and centres the label, so the state text shows
        // alone in the cell.
        if (state == kDownloadCompleted)
        {
            if (label != nullptr)
            {
                label->mSetHorizontalAlignment(kHorzAlignmentCenter);
                label->mSetHorizontalTextAlignment(kHorzTextAlignmentCenter);
            }
            if (gauge != nullptr && gauge->mGetVisibility() != kVisibilityCollapsed)
                gauge->mSetVisibility(kVisibilityCollapsed);
        }
        else if (gauge != nullptr && gauge->mGetVisibility() != kVisibilityVisible)
            // A completed item that is downloaded again shows its progress.
            gauge->mSetVisibility(kVisibilityVisible);
    }

    if (auto* read = dynamic_cast<tButtonBase*>(row->mGetCellAt(kReadCell)))
    {
        if (state == kDownloadCompleted)
        {
            if (!Same(read->mGetLabel(), kReadStr))
                read->mSetLabel(kReadStr);
            read->mSetName(tString(kReadButton));
            if (read->mGetVisibility() != kVisibilityVisible)
                read->mSetVisibility(kVisibilityVisible);
            // On completion, the button's user data moves from the download item to the
            // store-books title with the same download ID. If no title is found yet, the search
            // runs again on each refresh until one is.
            if (read->fUserData == item)
            {
                std::vector<tTitleData*> found;
                mGetTitleDataGivenName(found, tString(), item->mGetDownloadID(), false,
                                       kStoreBooksTab);
                if (!found.empty())
                    read->fUserData = found.front();
            }
        }
        else
        {
            // In any state other than completed, the pointer goes back to the item, so a completed
            // item that downloads again hides its Read button.
            read->fUserData = item;
            if (read->mGetVisibility() != kVisibilityHidden)
                read->mSetVisibility(kVisibilityHidden);
        }
    }
}

// Removal

bool tLibraryScreen::mDeleteRowFromDownloadsColumnListBox(tDownloadItem* item)
{
    // Gives false when the item has no row; otherwise gives the manager's result. The row leaves
    // the list even when the manager is absent or refuses to delete the item.
    tColumnListBoxRow* row = mGetMatchingDownloadRow(item);
    if (row == nullptr)
        return false;
    const bool deleted =
        gDownloadManager != nullptr && gDownloadManager->mDeleteDownloadItem(item, true);
    // Its button may be the sender of the click that removes it: deleted at
    // the next tab switch.
    fDownloadsList->mRemoveRow(row);
    // The detached row is kept until mDeleteRemovedDownloadRows frees it.
    fRemovedDownloadRows.push_back(row);
    if (fAllCheckBox != nullptr)
    {
        // The select-all box follows the row count. With no rows left it is disabled and
        // unchecked.
        const bool rows = fDownloadsList->mGetRowCount() > 0;
        fAllCheckBox->mSetEnabled(rows);
        if (!rows && fAllCheckBox->mIsChecked())
            fAllCheckBox->mUnCheck();
    }
    return deleted;
}

// Selection

void tLibraryScreen::mAddDownloadItemToSelectedList(tDownloadItem* item)
{
    // Adds an item only once; null and duplicates are ignored, so the selection keeps each item
    // once, in the order it was checked.
    if (item != nullptr &&
        std::find(fSelectedDownloads.begin(), fSelectedDownloads.end(), item) ==
            fSelectedDownloads.end())
        fSelectedDownloads.push_back(item);
}

void tLibraryScreen::mRemoveDownloadItemFromSelectedList(tDownloadItem* item)
{
    // Erase-remove drops every copy of the item; an absent item changes nothing.
    fSelectedDownloads.erase(std::remove(fSelectedDownloads.begin(), fSelectedDownloads.end(), item),
                             fSelectedDownloads.end());
}

void tLibraryScreen::mSelectAllDownloads()
{
    if (fDownloadsList == nullptr)
        return;
    for (unsigned long i = 0; i < fDownloadsList->mGetRowCount(); ++i)
    {
        tColumnListBoxRow* row = fDownloadsList->mGetRowAt(i);
        if (row == nullptr)
            continue;
        // If checking the box below also fires mHandleDownloadCheckBoxValueChange, the second add
        // is ignored as a duplicate.
        mAddDownloadItemToSelectedList(static_cast<tDownloadItem*>(row->fUserData));
        if (tCheckBox* check = RowCheckBox(row))
            if (!check->mIsChecked())
                check->mCheck();
    }
}

void tLibraryScreen::mDeselectAllDownloads()
{
    if (fDownloadsList != nullptr)
        for (unsigned long i = 0; i < fDownloadsList->mGetRowCount(); ++i)
            if (tCheckBox* check = RowCheckBox(fDownloadsList->mGetRowAt(i)))
                if (check->mIsChecked())
                    check->mUnCheck();
    // The list is cleared outright after the boxes are unchecked, so it ends empty whatever the
    // box handlers did.
    fSelectedDownloads.clear();
}

void tLibraryScreen::mClearSelectedDownloads()
{
    // The back item is popped before its row is deleted, so the loop shrinks the list on every
    // pass, even when the deletion fails.
    while (!fSelectedDownloads.empty())
    {
        tDownloadItem* item = fSelectedDownloads.back();
        fSelectedDownloads.pop_back();
        mDeleteRowFromDownloadsColumnListBox(item);
    }
    mEnableDownloadControlPanelButtons(false);
}

void tLibraryScreen::mClearAllDownloads()
{
    // Counts down, since each deletion removes row i and shifts the rows after it. With 3 rows,
    // i-- > 0 visits 2, 1 and 0, then stops without wrapping the unsigned index.
    if (fDownloadsList != nullptr)
        for (unsigned long i = fDownloadsList->mGetRowCount(); i-- > 0;)
            if (tColumnListBoxRow* row = fDownloadsList->mGetRowAt(i))
                mDeleteRowFromDownloadsColumnListBox(static_cast<tDownloadItem*>(row->fUserData));
    fSelectedDownloads.clear();
    mEnableDownloadControlPanelButtons(false);
}

// True if any selected item is queued or downloading. The Remove button uses this to decide
// whether to ask for confirmation first.
bool tLibraryScreen::mSelectedDownloadsStillInProgress() const
{
    for (const tDownloadItem* item : fSelectedDownloads)
    {
        const eDownloadState state = item->mGetDownloadState();
        if (state == kDownloadQueued || state == kDownloadDownloading)
            return true;
    }
    return false;
}

bool tLibraryScreen::mSelectedDownloadHasFailed() const
{
    for (const tDownloadItem* item : fSelectedDownloads)
    {
        const eDownloadState state = item->mGetDownloadState();
        if (state == kDownloadCanceled || state == kDownloadFailed)
            return true;
    }
    return false;
}

// The three plain buttons follow the enable flag. Retry also needs at least one selected item that
// is canceled or failed.
void tLibraryScreen::mEnableDownloadControlPanelButtons(bool enable)
{
    for (const char* name : {kDownloadButton, kCancelDownloadButton, kRemoveDownloadButton})
        if (tButtonBase* button = mDownloadsButton(name))
            button->mSetEnabled(enable);
    if (tButtonBase* retry = mDownloadsButton(kRetryDownloadButton))
        retry->mSetEnabled(enable && mSelectedDownloadHasFailed());
}

void tLibraryScreen::mHandleDownloadCheckBoxValueChange(void* sender, tUINotifyEventArgs* args)
{
    // The sender is either the header's select-all box or a row's box. A box with no item pointer
    // changes only the button state.
    auto* box = dynamic_cast<tCheckBox*>(mSenderControl(sender, args));
    if (box == nullptr)
        return;
    if (box == fAllCheckBox)
    {
        if (box->mIsChecked())
            mSelectAllDownloads();
        else
            mDeselectAllDownloads();
    }
    else if (auto* item = static_cast<tDownloadItem*>(box->fUserData))
    {
        if (box->mIsChecked())
            mAddDownloadItemToSelectedList(item);
        else
            mRemoveDownloadItemFromSelectedList(item);
    }
    // After every toggle, the panel follows whether anything is selected.
    mEnableDownloadControlPanelButtons(!fSelectedDownloads.empty());
}

// The panel

bool tLibraryScreen::mHandleDownloadsButton(tUIControl* button)
{
    const tString& name = button->mGetName();
    // Acting may stop or delete items: the selection as it was.
    const std::vector<tDownloadItem*> selected = fSelectedDownloads;
    // Title rows in list view use the same Download name (see mSetRowData), so that name counts as
    // a panel action only on the downloads tab. Retry requeues the selection from any tab.
    if ((Same(name, tString(kDownloadButton)) && fCurrentTab == kDownloadsTab) ||
        Same(name, tString(kRetryDownloadButton)))
    {
        if (gDownloadManager != nullptr)
            for (tDownloadItem* item : selected)
            {
                // Each selected item goes back to queued and is handed to the manager again.
                item->mSetDownloadState(kDownloadQueued);
                gDownloadManager->mAddDownloadItem(item);
            }
    }
    else if (Same(name, tString(kCancelDownloadButton)))
    {
        if (gDownloadManager != nullptr)
            for (tDownloadItem* item : selected)
                gDownloadManager->mStopDownloadItem(item);
    }
    else if (Same(name, tString(kResumeDownloadButton)))
    {
        if (gDownloadManager != nullptr)
            for (tDownloadItem* item : selected)
                gDownloadManager->mResumeDownload(item);
    }
    else if (Same(name, tString(kRemoveDownloadButton)))
    {
        // Remove asks first only while a selected item is queued or downloading. Clear all asks
        // first while the manager has any concurrent download, whatever is selected.
        if (mSelectedDownloadsStillInProgress())
            mShowClearDownloadsDialog(kClearSelectedDownloads);
        else
            mClearSelectedDownloads();
    }
    else if (Same(name, tString(kClearAllDownloadsButton)))
    {
        if (gDownloadManager != nullptr && gDownloadManager->mGetNumOfConcurrentDownloads() > 0)
            mShowClearDownloadsDialog(kClearAllDownloads);
        else
            mClearAllDownloads();
    }
    else
        return false;
    // Runs right after a dialog is queued too, before the user answers; the dialog's callbacks do
    // the clearing later.
    mUpdateDownloadsTab(false);
    mEnableDownloadControlPanelButtons(!fSelectedDownloads.empty());
    return true;
}

void tLibraryScreen::mShowClearDownloadsDialog(eClearDownloadsAction action)
{
    tUIScreen* screen = tUIManager::mGetScreen();
    // The dialog needs the modal manager and a screen with at least one control, which becomes its
    // parent. Without them nothing is shown and nothing is cleared.
    if (gModalManager == nullptr || screen == nullptr || screen->mGetControlCount() == 0)
        return;
    const tString message = tMainGameLoop::mGetText(
        tString(action == kClearAllDownloads ? "ClearAllDownloadsStr" : "ClearSelectedDownloadsStr"));
    const tString yes = tMainGameLoop::mGetText(tString("Dialog_YesButton"));
    const tString no = tMainGameLoop::mGetText(tString("Dialog_NoButton"));
    // The callback is chosen by the action, and this is passed as the context pointer that the
    // static callbacks cast back. Yes is Button0 and No is Button1.
    auto* dialog = new tMessageDialog(
        screen->mGetControlAt(0), gMessageDialogLayoutFile, message, &yes, &no, nullptr,
        action == kClearAllDownloads ? &tLibraryScreen::HandleClearAllDownloadsDialog
                                     : &tLibraryScreen::HandleClearSelectedDownloadsDialog,
        this, nullptr, nullptr, tString("Button0"), tString("Button1"), tString("Button2"));
    gModalManager->mAddToQueue(dialog);
    // Escape closes the dialog as index 1, the No button, so Escape clears nothing.
    dialog->mSetEscapeCloseIndex(1);
    dialog->mSetAllowEscapeKey(true);
}

void tLibraryScreen::HandleClearAllDownloadsDialog(tModalDialog*, const tString& button,
                                                   void* screen)
{
    // Only Button0, the Yes button, clears. Any other button, or a null context, does nothing.
    if (screen != nullptr && Same(button, tString("Button0")))
        static_cast<tLibraryScreen*>(screen)->mClearAllDownloads();
}

void tLibraryScreen::HandleClearSelectedDownloadsDialog(tModalDialog*, const tString& button,
                                                        void* screen)
{
    if (screen != nullptr && Same(button, tString("Button0")))
        static_cast<tLibraryScreen*>(screen)->mClearSelectedDownloads();
}

// Layout and keys

void tLibraryScreen::mUpdateDownloadsColumnListBoxWidth()
{
    if (fDownloadsTabControl == nullptr || fDownloadsList == nullptr)
        return;
    // The usable width is the tab's width, less a visible vertical scroll bar. The title column
    // gets what the other columns leave, but at least 140. Example: tab 800, scroll bar 16 and
    // other columns 500 give a title column of 284; other columns of 700 give 140.
    long width = fDownloadsTabControl->mGetActualWidth(true);
    if (auto* scroll = dynamic_cast<tScrollableContainerControl*>(
            fDownloadsTabControl->mFindControlByName(tString(kDownloadsScrollBoxName))))
        if (tScrollBar* bar = scroll->mGetVerticalScrollBar())
            if (bar->mGetVisibility() == kVisibilityVisible)
                width -= bar->mGetActualWidth(true);
    long others = 0;
    for (unsigned long column = 0; column < fDownloadsList->mGetColumnCount(); ++column)
        if (column != kTitleCell)
            if (tButton* header = fDownloadsList->mGetColumnButtonAt(column))
                others += header->mGetActualWidth(true);
    if (fDownloadsList->mGetColumnCount() > kTitleCell)
        fDownloadsList->mSetColumnWidth(kTitleCell,
                                        std::max(width - others, kMinTitleColumnWidth));
    // A negative width is clamped to 0 before the unsigned cast, so it cannot wrap to a huge
    // value.
    fDownloadsList->mSetWidth((unsigned long)std::max(width, 0L));
    fDownloadsList->mResizeColumnsToFitHeaders();
}

void tLibraryScreen::mHandleKeyDownEvent(void* sender, tUIKeyEventArgs* args)
{
    // Only engine-translated keys sent by the downloads list itself are handled.
    if (fDownloadsList == nullptr || sender != static_cast<void*>(fDownloadsList) ||
        args == nullptr || args->mGetEventData() == nullptr)
        return;
    const tKeyEvent* key = args->mGetEventData();
    if (key->fTranslation != kKeyTranslationEngine)
        return;
    const long count = long(fDownloadsList->mGetRowCount());
    long index = fDownloadsList->mGetIndexOfSelectedRow();
    // Nothing moves without a selected row.
    if (index < 0)
        return;
    // Up on the first row or down on the last row keeps the index and selects the same row again;
    // with 3 rows and index 2, down stays at 2. Any other key returns.
    if (key->fValue == kEngineKeyArrowUp && index > 0)
        --index;
    else if (key->fValue == kEngineKeyArrowDown && index < count - 1)
        ++index;
    else if (key->fValue != kEngineKeyArrowUp && key->fValue != kEngineKeyArrowDown)
        return;
    if (index >= 0 && index < count)
        fDownloadsList->mSelectRow(fDownloadsList->mGetRowAt(index), true);
}

// The frame on tab 2

void tLibraryScreen::mDownloadsFrame(double now)
{
    // Unfinished downloads of earlier runs wait for a log-in: asked for once
    // each time the tab is shown, so that the user can turn it down.
    if (!fLoginAskedOnDownloads && fMainGameLoop != nullptr && !fMainGameLoop->mIsLoggedIn() &&
        tDownloadManager::mDownloadsToBeLoadedFromDatabase() > 0)
    {
        // The flag is set before the login screen opens, so later frames do not open it again.
        fLoginAskedOnDownloads = true;
        fMainGameLoop->mCreateLoginScreen();
    }
    // Speed refreshes at most once a second. At now 10.2 the next deadline is 11.2, and frames
    // before then refresh the rows without speed.
    if (now > fNextSpeedRefresh)
    {
        fNextSpeedRefresh = now + 1.0;
        mUpdateDownloadsTab(true);
    }
    else
        mUpdateDownloadsTab(false);
}

// Delivered books

void tLibraryScreen::mHandleCompletedDownloadsEvent(void* items)
{
    // The event data is a pointer to a vector of download items. A null pointer skips straight to
    // the title refresh.
    const auto* list = static_cast<const std::vector<tDownloadItem*>*>(items);
    tComicBookLibrary* library = gKvdGlobals.mGetLibrary();
    if (list != nullptr)
        for (tDownloadItem* item : *list)
        {
            if (item == nullptr)
                continue;
            tString folder;
            // The book's folder is the library contents folder joined with the download ID. With
            // no library the folder stays empty, nothing is added, and the item's state stands.
            if (library != nullptr)
                FS_JoinPaths(library->mGetContentsFolder(), item->mGetDownloadID(), folder);
            // A book the library could not keep would be gone at the next
            // start: the item fails, so that a retry adds it again.
            if (!folder.mIsEmpty() && !mAddTitleToLibraryAndDatabase(folder))
                item->mSetDownloadState(kDownloadFailed);
            // The row refresh shows the completed state, or the failed state set just above.
            if (tColumnListBoxRow* row = mGetMatchingDownloadRow(item))
                mSetDownloadRowData(row, item, true);
        }
    // Titles are refreshed once for the whole batch.
    mUpdateTitleInformation();
}

// Gives false only when the database lookup or write fails. When there is nothing to add (no index
// file, a book that does not open, no book ID, no database), it gives true, so the item is not
// marked failed.
bool tLibraryScreen::mAddTitleToLibraryAndDatabase(const tString& path)
{
    tString extension;
    FS_GetExtension(path, extension);
    tString index;
    bool pathIsIndex = false;
    // When FS_IsAFile gives 0 and the extension is kvdi, the path itself is the index. Otherwise
    // the first kvdi file that FS_GetFiles finds under the path is used.
    if (FS_IsAFile(path) == 0 && Same(extension, tString("kvdi")))
    {
        index = path;
        pathIsIndex = true;
    }
    else
    {
        std::vector<tString> files;
        FS_GetFiles(path, {tString("kvdi")}, {}, "pf", files);
        if (!files.empty())
            index = files.front();
    }
    if (index.mIsEmpty())
        return true;

    eChapterLoadStatus status{};
    tComicBook* book = tComicBook::mOpenComicBook(index, status);
    if (book == nullptr)
        return true;
    std::vector<tString> data;
    book->mGetBookData(data);
    book->mDoneReading();
    delete book;
    // The book data is padded or cut to 8 entries, so data[0] to data[7] can be read safely and
    // missing entries are empty. The order matches the first eight column names and title
    // attributes.
    data.resize(8);
    const tString& bookID = data[0];
    if (bookID.mIsEmpty())
        return true;

    // The book folder is the index's parent when the path was the index itself, otherwise the
    // path. Local path and cover are that folder's name joined with the index's base name and with
    // Cover.jpg.
    tString folderPath = path;
    if (pathIsIndex)
        FS_GetParentPath(index, folderPath);
    tString folder, file, bookName;
    FS_GetFileName(folderPath, folder);
    FS_GetFileName(index, file);
    FS_GetBaseName(file, bookName);
    tString localPath, cover;
    FS_JoinPaths(folder, bookName, localPath);
    FS_JoinPaths(folder, tString("Cover.jpg"), cover);

    bool stored = true;
    if (tKVDDatabaseInterface* database =
            gKvdGlobals.mGetDatabase(tKVDDatabaseInterface::kDatabaseLibrary))
    {
        // The ten column names are built once and cached. They line up with the eight data values
        // plus the local path and cover pushed next.
        if (fDownloadColumnNames.empty())
            for (const char* column : {"BOOK_PAGEVALE_ID", "Comic_Title", "PUBLISHER", "GENRE",
                                       "ARTIST", "WRITER", "Rating", "RELEASE_DATE", "LOCAL_PATH",
                                       "Cover_Name"})
                fDownloadColumnNames.emplace_back(column);
        std::vector<tString> values = data;
        values.push_back(localPath);
        values.push_back(cover);

        tDBDataset rows;
        // Looks the book up by its ID. A match updates the row whose UNIQUE_ID is in the first
        // column of the first result row; otherwise a new row is added, so a book delivered twice
        // is updated rather than duplicated.
        if (!database->mSqlQuery(
                tString("SELECT UNIQUE_ID FROM LibraryTable WHERE BOOK_PAGEVALE_ID = ?"),
                {tDBValue(bookID)}, &rows))
        {
            std::fprintf(stderr,
                         "ComicReader: the library could not look up the delivered book %s: %s\n",
                         UTF8(bookID).c_str(), UTF8(database->mGetErrorString()).c_str());
            // A failed lookup returns at once, without touching the titles.
            return false;
        }
        const bool written = rows.mGetNumRows() > 0
                                 ? database->mUpdateTableEntry(rows.mGetInt(0, 0),
                                                               fDownloadColumnNames, values)
                                 : database->mAddNewTableEntry(fDownloadColumnNames, values);
        if (!written)
        {
            std::fprintf(stderr, "ComicReader: the library could not store the delivered book %s: "
                                 "%s\n",
                         UTF8(bookID).c_str(), UTF8(database->mGetErrorString()).c_str());
            // A failed write still updates the titles below, but the result becomes false.
            stored = false;
        }
    }
    else
        return true;

    std::vector<tTitleData*> found;
    mGetTitleDataGivenName(found, tString(), bookID, false, kStoreBooksTab);
    // An existing title with this ID is only marked as present locally and as a store book; no new
    // title is made.
    if (!found.empty())
    {
        found.front()->mSetLocalCopyPresent(true);
        found.front()->mSetTitleType(tTitleData::kTitleTypeStoreBook);
        return stored;
    }
    // A new title gets the eight book values, in the attribute order that matches data, plus the
    // local path and cover.
    auto* title = new tTitleData();
    const tTitleData::eTitleAttribute attributes[] = {
        tTitleData::BOOK_PAGEVALE_ID, tTitleData::Comic_Title, tTitleData::PUBLISHER,
        tTitleData::GENRE,            tTitleData::ARTIST,      tTitleData::WRITER,
        tTitleData::Rating,           tTitleData::RELEASE_DATE};
    for (size_t i = 0; i < 8; ++i)
        title->mAddData(attributes[i], UTF8(data[i]).c_str());
    title->mAddData(tTitleData::LOCAL_PATH, UTF8(localPath).c_str());
    title->mAddData(tTitleData::Cover_Name, UTF8(cover).c_str());
    title->mSetLocalCopyPresent(true);
    title->mSetTitleType(tTitleData::kTitleTypeStoreBook);
    // The library takes the title, and it is also appended to the store-books list. With no
    // library the new title is deleted and the list is left unchanged.
    if (tComicBookLibrary* library = gKvdGlobals.mGetLibrary())
        library->mAddTitleToLibraryContents(title);
    else
    {
        delete title;
        return stored;
    }
    fTitleLists[kStoreBooksTab].push_back(title);
    return stored;
}
