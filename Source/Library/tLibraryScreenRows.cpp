// The library screen's list view and paging: the titles list's rows with
// their Read and Download buttons, the list's column order, double clicks on
// a row, and the page controller under the tiles.

#include "Source/Library/tLibraryScreen.h"

#include "Source/Library/qLibraryCells.h"

#include "Application/tKeyEvent.h"
#include "Platform/qEngineKeys.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Store/tDownloadManager.h"
#include "StringsAndText/NaturalSort.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Layout/tDirectLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

constexpr unsigned long kRowHeight = 18;
// Indexes of a title row's rating, status and button cells, as mSetRowData and
// mApplySkinToCellsInRows read them.
constexpr unsigned long kRatingCell = 3;
constexpr unsigned long kStatusCell = 4;
constexpr unsigned long kButtonCell = 5;

using qLibraryCells::Same;
using qLibraryCells::SetLabel;


// The text a row's cell sorts by: the title's Rating in the rating column,
// else the label's text.
tString SortKey(tColumnListBoxRow* row, unsigned long column)
{
    if (row == nullptr)
        return tString();
    if (column == kRatingCell)
    {
        const auto* title = static_cast<const tTitleData*>(row->fUserData);
        return title != nullptr ? title->mGetData(tTitleData::Rating) : tString();
    }
    // Any other column sorts by its label's text; a cell that is not a label sorts as empty text.
    const auto* label = dynamic_cast<const tLabel*>(row->mGetCellAt(column));
    return label != nullptr ? label->mGetText() : tString();
}

// Converts through the string's UTF-8 bytes; a null byte pointer gives an empty string.
std::string UTF8(const tString& text)
{
    const unsigned char* bytes = text.mUTF8Str();
    return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes)) : std::string();
}

} // namespace

// Rows

void tLibraryScreen::mAddRowToColumnListBox(tTitleData* title)
{
    if (fColumnListBox == nullptr)
        return;
    tColumnListBoxRow* row = mNewTitleRow(kRowHeight);
    // A title row is mNewTitleRow's cells, then one more label cell, then the list-view button. A
    // null title leaves the row blank until mSetRowData fills it.
    row->mAddCell(mCreateLabelCell(1));

    tButtonBase* button = mNewListViewButton();
    button->fClickEvent.mAddHandler<tLibraryScreen>(this, &tLibraryScreen::mButtonEventHandler);
    row->mAddCell(button);

    fColumnListBox->mAddRow(row, false, true);
    if (title != nullptr)
        mSetRowData(row, title);
}

tButtonBase* tLibraryScreen::mNewListViewButton()
{
    // The button layout is read from disk only once and cached. Every call parses the cached
    // buffer again, so each row gets its own button.
    if (!fListViewButtonLayoutRead)
    {
        fListViewButtonLayoutRead = true;
        fListViewButtonLayout = mReadLayout(kListViewButtonPath);
    }
    tButtonBase* button = nullptr;
    if (!fListViewButtonLayout.empty())
    {
        tUIXmlSerializer serializer;
        tUIControl* loaded = serializer.mLoadControlFromBuffer(
            reinterpret_cast<unsigned char*>(const_cast<char*>(fListViewButtonLayout.data())),
            fListViewButtonLayout.size());
        button = dynamic_cast<tButtonBase*>(loaded);
        if (button == nullptr)
        {
            // Said once: the rows go on with plain buttons.
            delete loaded;
            gPrintLayoutLog(serializer);
            std::fprintf(stderr, "ComicReader: the layout %s gives no button\n",
                         kListViewButtonPath);
            // Clearing the cache sends later calls straight to a plain tButton, so the log and the
            // message appear only once.
            fListViewButtonLayout.clear();
        }
    }
    if (button == nullptr)
        button = new tButton();
    return button;
}

void tLibraryScreen::mSetRowData(tColumnListBoxRow* row, tTitleData* title)
{
    if (row == nullptr || title == nullptr)
        return;
    SetLabel(row->mGetCellAt(0), title->mGetData(tTitleData::Comic_Title), true);
    SetLabel(row->mGetCellAt(1), title->mGetData(tTitleData::ISSUE_Num), false);
    SetLabel(row->mGetCellAt(2), title->mGetData(tTitleData::PUBLISHER), false);
    mSetRatingCell(row->mGetCellAt(kRatingCell), title);
    // A title counts as downloading only when the manager has an item for its ID that is queued or
    // downloading.
    bool downloading = false;
    if (gDownloadManager != nullptr)
        if (const tDownloadItem* item = gDownloadManager->mGetDownloadItemGivenDownloadID(
                title->mGetData(tTitleData::BOOK_PAGEVALE_ID)))
        {
            const eDownloadState state = item->mGetDownloadState();
            downloading = state == kDownloadQueued || state == kDownloadDownloading;
        }
    // Present wins over downloading: the status reads "Ready", else "Downloading", else "Missing".
    // Stacks get no status text.
    const bool present = tTitleData::mGetTitleState(title) == tTitleData::kTitlePresent;
    if (!title->mIsStack())
        SetLabel(row->mGetCellAt(kStatusCell),
                 tString(present ? "Ready" : downloading ? "Downloading" : "Missing"), false);
    // Stacks hide the button. A present title gets Read; otherwise it gets Download, disabled
    // while its download is queued or running. The name is what the click handlers act on.
    if (auto* button = dynamic_cast<tButtonBase*>(row->mGetCellAt(kButtonCell)))
    {
        if (title->mIsStack())
            button->mSetVisibility(kVisibilityHidden);
        else if (present)
        {
            button->mSetLabel(kReadStr);
            button->mSetName(tString(kReadButton));
            button->mSetEnabled(true);
        }
        else
        {
            button->mSetLabel(kDownloadStr);
            button->mSetName(tString(kDownloadButton));
            button->mSetEnabled(!downloading);
        }
        button->fUserData = title;
    }
    row->fUserData = title;
}

// Only cells 0, 1, 2 and the status cell take the skin; the rating and button cells keep their
// own.
void tLibraryScreen::mApplySkinToCellsInRows(std::vector<tColumnListBoxRow*>& rows,
                                             const tString& skin)
{
    for (tColumnListBoxRow* row : rows)
        if (row != nullptr)
            for (unsigned long cell : {0ul, 1ul, 2ul, kStatusCell})
                if (tUIControl* control = row->mGetCellAt(cell))
                    control->mSetSkin(skin);
}

bool tLibraryScreen::mColumnSortMethod(tColumnListBoxRow* rowA, tUIControl*,
                                       tColumnListBoxRow* rowB, tUIControl*,
                                       unsigned long column, void*)
{
    // Rows compare first by the natural order of the clicked column. Equal keys fall back to the
    // other columns in gSortIndexes, from the latest click back, skipping negative entries and the
    // current column. Example: sorting by publisher after title was clicked puts two rows with the
    // same publisher in title order.
    const tString a = SortKey(rowA, column);
    const tString b = SortKey(rowB, column);
    if (NaturalSortCompare(a, b))
        return true;
    if (NaturalSortCompare(b, a))
        return false;
    // Equal: the columns clicked before decide, the latest first.
    for (auto it = gSortIndexes.rbegin(); it != gSortIndexes.rend(); ++it)
    {
        if (*it < 0 || (unsigned long)*it == column)
            continue;
        const tString c = SortKey(rowA, (unsigned long)*it);
        const tString d = SortKey(rowB, (unsigned long)*it);
        if (NaturalSortCompare(c, d))
            return true;
        if (NaturalSortCompare(d, c))
            return false;
    }
    // Rows equal in every column give false, so neither row is placed before the other.
    return false;
}

void tLibraryScreen::mHandleColumnListBoxLeftMouseButtonDown(void* sender, tUIMouseEventArgs* args)
{
    tColumnListBox* list = static_cast<tColumnListBox*>(sender);
    // Only a double click on either list counts, acting on that list's current row.
    if (list == nullptr || (list != fColumnListBox && list != fDownloadsList) ||
        tUIManager::mGetNumMouseClicks() != 2)
        return;
    // The Read button: the last cell of a title row, cell 7 of a download row.
    const unsigned long cell = list == fDownloadsList ? 7 : kButtonCell;
    tColumnListBoxRow* row = list->mGetCurrentRow();
    auto* button = row != nullptr ? dynamic_cast<tButtonBase*>(row->mGetCellAt(cell))
                                  : nullptr;
    // Only a button named Read is clicked, that is on a present title or a completed download. The
    // synthetic click runs the same handler as a real click on the button, and the mouse event is
    // marked handled.
    if (button == nullptr || !Same(button->mGetName(), tString(kReadButton)))
        return;
    tUINotifyEventArgs click(button, eKeyModifiers(0));
    button->mOnClick(&click);
    if (args != nullptr)
        args->mSetHandled(true);
}

// The page controller

void tLibraryScreen::mUpdatePageController()
{
    if (fPageButtonContainer == nullptr)
        return;
    // Pages are zero-based. Previous is disabled on page 0, and Next when page + 1 equals the page
    // count: with 3 pages, page 2 disables Next. Texts are written only when they change.
    const long page = mGetCurrentPage();
    const long pages = long(mGetMaxPages());
    if (tUIControl* previous = fPageButtonContainer->mFindControlByName(kPreviousPageButton))
        previous->mSetEnabled(page != 0);
    if (tUIControl* next = fPageButtonContainer->mFindControlByName(kNextPageButton))
        next->mSetEnabled(pages != page + 1);
    if (auto* counter = dynamic_cast<tLabel*>(
            fPageButtonContainer->mFindControlByName(kPageCounterLabel)))
    {
        const tString text(("of " + std::to_string(pages)).c_str());
        if (!Same(counter->mGetText(), text))
            counter->mSetText(text);
    }
    if (auto* input = dynamic_cast<tEditText*>(
            fPageButtonContainer->mFindControlByName(kPageInputEditText)))
    {
        const tString text(std::to_string(page + 1).c_str());
        if (!Same(input->mGetTextAsString(), text))
            input->mSetTextAsString(text);
    }
}

void tLibraryScreen::mHandlePageInput(void* sender, tUIKeyEventArgs* args)
{
    auto* input = dynamic_cast<tEditText*>(static_cast<tUIControl*>(sender));
    const tKeyEvent* key = args != nullptr ? args->mGetEventData() : nullptr;
    if (input == nullptr || key == nullptr || key->fTranslation != kKeyTranslationEngine ||
        key->fValue != kEngineKeyReturn)
        return;
    // The field is one-based: "5" gives page 4. Text that atol cannot read gives 0, which becomes
    // -1 and is rejected. With 4 pages, 4 is out of range, and the field goes back to showing the
    // current page.
    const long wanted = std::atol(UTF8(input->mGetTextAsString()).c_str()) - 1;
    if (wanted < 0 || wanted >= long(mGetMaxPages()))
    {
        input->mSetTextAsString(tString(std::to_string(mGetCurrentPage() + 1).c_str()));
        return;
    }
    mSetCurrentPage(wanted);
    mUpdateTitleInformation();
}
