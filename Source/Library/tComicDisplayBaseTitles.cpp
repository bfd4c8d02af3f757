// The title browser's titles: sorting, the rating filter, pages and page
// buttons, filling the tiles and the list, the selection, keys and column
// headers.

#include "Source/Library/tComicBookLibrary.h"
#include "Source/Library/tComicDisplayBase.h"
#include "Source/Library/tPageNumberButton.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tKvdGlobals.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <utility>

namespace
{

// Sorts, filters by rating, pages and shows the titles of the current tab or of the search
// results, either in tiles or in a column list box. A tab's list lives in fTitleLists at
// fCurrentTab, and its page lives in fTabPages; during a search, fSearchResults takes the list's
// place. A tab can hold a window of a larger set: fTabFirstPositions and fTabTotals give the
// window's first position and the set's total, and the page arithmetic subtracts the one and
// counts with the other. Handlers change a mode or the page, then call mSortTitles or
// mUpdateTitleInformation. The tiles are filled page by page, skipping titles the rating filter
// rejects, and the list rows are rebuilt with each stack expanded into its members.
tTitleData::eTitleAttribute SortByAttribute(eSortTitleMode mode)
{
    switch (mode)
    {
    case kSortPublisher:
        return tTitleData::PUBLISHER;
    case kSortArtists:
        return tTitleData::ARTIST;
    case kSortAuthors:
        return tTitleData::WRITER;
    case kSortGenre:
        return tTitleData::GENRE;
    default:
        return tTitleData::Comic_Title;
    }
}

// The list in the order of a stable sort with tTitleData::mTitleCompare by
// the display-by attribute followed by one by the sort-by attribute, done as
// one stable sort by both. Each title's keys are had once, not twice per
// comparison: a column not yet read is read for all the titles in one query,
// the title's collation text is kept by the title, a price read as a number.
void SortBy(std::vector<tTitleData*>& list, tTitleData::eTitleAttribute displayBy,
            tTitleData::eTitleAttribute sortBy, bool sorted)
{
    // fFirst is the primary key and fSecond the tie-break. Both point at strings the titles return
    // by reference, so the titles must outlive the sort; fPrice is used only when sorting by
    // price.
    struct tKeyed
    {
        const tString* fFirst;
        const tString* fSecond;
        float fPrice;
        tTitleData* fTitle;
    };
    // The title column compares by the title's kept sort key; any other attribute compares by its
    // stored text.
    auto keyOf = [](const tTitleData* title, tTitleData::eTitleAttribute attribute)
    {
        return attribute == tTitleData::Comic_Title ? &title->mGetTitleSortKey()
                                                    : &title->mGetData(attribute);
    };
    tTitleData::mLoadColumn(list, displayBy);
    // Without a sort-by, only the display-by column is needed, because both keys below are then
    // the same string.
    if (sorted)
        tTitleData::mLoadColumn(list, sortBy);
    std::vector<tKeyed> keyed;
    keyed.reserve(list.size());
    for (tTitleData* title : list)
    {
        // A null title keeps null keys; the comparator tests fTitle before it dereferences any
        // key.
        tKeyed key{nullptr, nullptr, 0.0f, title};
        if (title != nullptr)
        {
            key.fSecond = keyOf(title, displayBy);
            // When unsorted, primary and secondary are the same string, so the order is by
            // display-by alone.
            key.fFirst = sorted ? keyOf(title, sortBy) : key.fSecond;
            // Compared as a number, because in a character-by-character text comparison "10.00"
            // would come before "9.99".
            if (sorted && sortBy == tTitleData::PRICE)
                key.fPrice = float(key.fFirst->mStrToDouble());
        }
        keyed.push_back(key);
    }
    const bool byPrice = sorted && sortBy == tTitleData::PRICE;
    std::stable_sort(keyed.begin(), keyed.end(),
                     [byPrice](const tKeyed& a, const tKeyed& b)
                     {
                         // Null titles go first, and two nulls compare equal, which keeps the
                         // ordering strict and weak; stable_sort then leaves the nulls in their
                         // input order.
                         if (a.fTitle == nullptr || b.fTitle == nullptr)
                             return a.fTitle == nullptr && b.fTitle != nullptr;
                         // Only a tie on the primary key, whether price or text, falls through to
                         // the display-by key; a tie on both keeps the input order.
                         if (byPrice ? a.fPrice < b.fPrice : *a.fFirst < *b.fFirst)
                             return true;
                         if (byPrice ? b.fPrice < a.fPrice : *b.fFirst < *a.fFirst)
                             return false;
                         return *a.fSecond < *b.fSecond;
                     });
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = keyed[i].fTitle;
    // Records which attribute now orders the list: the sort-by one when sorting, otherwise the
    // display-by one.
    tTitleData::fCurrentSortType = sorted ? sortBy : displayBy;
}

bool IsEngineKey(const tUIKeyEventArgs* args, uint32_t code)
{
    // Returns false for null args or null event data, and for keys not translated by the engine.
    const tKeyEvent* key = args != nullptr ? args->mGetEventData() : nullptr;
    return key != nullptr && key->fTranslation == kKeyTranslationEngine && key->fValue == code;
}

} // namespace

// Lists and pages

std::vector<tTitleData*>* tComicDisplayBase::mGetCurrentTitleList()
{
    // Null when fCurrentTab is negative or past fTitleLists, so every caller checks the result.
    return fCurrentTab >= 0 && std::size_t(fCurrentTab) < fTitleLists.size()
               ? &fTitleLists[std::size_t(fCurrentTab)]
               : nullptr;
}

const std::vector<tTitleData*>* tComicDisplayBase::mGetCurrentTitleList() const
{
    // Shares the bounds check of the non-const overload and hands back the same list read-only.
    return const_cast<tComicDisplayBase*>(this)->mGetCurrentTitleList();
}

const std::vector<tTitleData*>* tComicDisplayBase::mGetSearchedTitleList() const
{
    // Falls back to the current tab's list when fSearchTab names no list.
    if (fSearchTab >= 0 && std::size_t(fSearchTab) < fTitleLists.size())
        return &fTitleLists[std::size_t(fSearchTab)];
    return mGetCurrentTitleList();
}

const std::vector<tTitleData*>* tComicDisplayBase::mGetShownList() const
{
    // During a search the results replace the tab's list.
    return mIsSearchActive() ? &fSearchResults : mGetCurrentTitleList();
}

long tComicDisplayBase::mGetCurrentPage() const
{
    // An out-of-range tab reads as page 0.
    return fCurrentTab >= 0 && std::size_t(fCurrentTab) < fTabPages.size()
               ? fTabPages[std::size_t(fCurrentTab)]
               : 0;
}

void tComicDisplayBase::mSetCurrentPage(long page)
{
    // Ignored for an out-of-range tab; the page is stored as int32_t.
    if (fCurrentTab >= 0 && std::size_t(fCurrentTab) < fTabPages.size())
        fTabPages[std::size_t(fCurrentTab)] = int32_t(page);
}

unsigned long tComicDisplayBase::mGetFirstShownIndexOfPage() const
{
    const long page = mGetCurrentPage();
    const unsigned long position = page > 0 ? (unsigned long)page * mGetTilesPerPage() : 0;
    const unsigned long first = mIsSearchActive() ? 0 : mGetTabFirstPosition(fCurrentTab);
    // The page's absolute position minus the window's start gives the index within the held list.
    // For example, page 3 with 12 tiles is position 36, and a window starting at 30 gives index 6.
    // A position before the window gives 0, and searches start at 0.
    return position > first ? position - first : 0;
}

unsigned long tComicDisplayBase::mGetTabFirstPosition(long tab) const
{
    // A tab with no recorded window starts at position 0.
    return tab >= 0 && size_t(tab) < fTabFirstPositions.size() ? fTabFirstPositions[size_t(tab)]
                                                               : 0;
}

long tComicDisplayBase::mGetTabTotal(long tab) const
{
    // -1 means the total is unknown, so callers count the held list instead.
    return tab >= 0 && size_t(tab) < fTabTotals.size() ? fTabTotals[size_t(tab)] : -1;
}

void tComicDisplayBase::mSetTabWindow(long tab, unsigned long firstPosition, long total)
{
    if (tab < 0)
        return;
    // Both vectors grow together; new slots start at position 0 and total -1, which means unknown.
    if (fTabFirstPositions.size() <= size_t(tab))
        fTabFirstPositions.resize(size_t(tab) + 1, 0);
    if (fTabTotals.size() <= size_t(tab))
        fTabTotals.resize(size_t(tab) + 1, -1);
    fTabFirstPositions[size_t(tab)] = firstPosition;
    fTabTotals[size_t(tab)] = total;
}

unsigned long tComicDisplayBase::mGetPagesForCount(unsigned long count, unsigned long perPage)
{
    // Zero tiles per page yields zero pages rather than a division by zero.
    if (perPage == 0)
        return 0;
    // Rounds up: 25 titles at 12 per page gives 3 pages.
    return (unsigned long)std::ceil(float(count) / float(perPage));
}

unsigned long tComicDisplayBase::mGetTotalTitlesWithValidRating() const
{
    // A known window total is taken as is; it is not passed through the rating filter.
    if (!mIsSearchActive() && mGetTabTotal(fCurrentTab) >= 0)
        return (unsigned long)mGetTabTotal(fCurrentTab);
    const std::vector<tTitleData*>* list = mGetShownList();
    if (list == nullptr)
        return 0;
    unsigned long count = 0;
    // A title with an empty rating counts, since mIsRatingValid accepts empty text.
    for (const tTitleData* title : *list)
        if (title != nullptr && mIsRatingValid(title->mGetData(tTitleData::Rating)))
            ++count;
    return count;
}

unsigned long tComicDisplayBase::mGetMaxPages() const
{
    // An empty list still has one page.
    return std::max(1ul, mGetPagesForCount(mGetTotalTitlesWithValidRating(), mGetTilesPerPage()));
}

void tComicDisplayBase::mUpdatePageButtons(unsigned long count)
{
    // Looks the container up by name when the field is not set.
    tUIControl* container =
        fPageButtonContainer != nullptr ? fPageButtonContainer : mFindControl("TitlePageButtons");
    if (container == nullptr)
        return;
    const unsigned long pages = mGetPagesForCount(count, mGetTilesPerPage());
    const long page = mGetCurrentPage();
    const tString name(kPageButtonName);
    unsigned long buttons = 0;
    // Only children carrying the page button name count; other children of the container are
    // skipped in both loops.
    for (unsigned long i = 0; i < container->mGetControlCount(); ++i)
        if (tString::mStrCmp(container->mGetControlAt(i)->mGetName(), name) == 0)
            ++buttons;
    // More pages than buttons: the buttons show a window of pages around the
    // current one, so the last number shown always leads on.
    long first = 0;
    // The window centres the current page: with 20 pages, 5 buttons and page 9, first = clamp(7,
    // 0, 15) = 7, so the buttons read 8 to 12. Page 19 gives clamp(17, 0, 15) = 15, so they read
    // 16 to 20.
    if (pages > buttons && buttons > 0)
        first = std::clamp(page - long(buttons / 2), 0L, long(pages - buttons));
    fFirstPageOfButtons = (unsigned long)first;
    unsigned long k = 0;
    for (unsigned long i = 0; i < container->mGetControlCount(); ++i)
    {
        tUIControl* child = container->mGetControlAt(i);
        if (tString::mStrCmp(child->mGetName(), name) != 0)
            continue;
        // Buttons past the last page hide, as with 3 pages and 5 buttons. The tag holds the
        // zero-based page, and the label shows it plus one.
        child->mSetVisibility(k >= pages ? kVisibilityHidden : kVisibilityVisible);
        child->mSetTag(first + long(k));
        if (auto* button = dynamic_cast<tPageNumberButton*>(child))
        {
            button->mSetPageNumber(first + long(k) + 1);
            button->mSetIsCurrentPage(first + long(k) == page);
        }
        ++k;
    }
}

void tComicDisplayBase::mHandleTitlePageChange(void* sender, tUINotifyEventArgs* args)
{
    tUIControl* clicked = mSenderControl(sender, args);
    if (clicked == nullptr)
        return;
    // Every page button loses its highlight before the clicked one gets it.
    if (fPageButtonContainer != nullptr)
        for (unsigned long i = 0; i < fPageButtonContainer->mGetControlCount(); ++i)
            if (auto* button =
                    dynamic_cast<tPageNumberButton*>(fPageButtonContainer->mGetControlAt(i)))
                button->mSetIsCurrentPage(false);
    if (auto* button = dynamic_cast<tPageNumberButton*>(clicked))
        button->mSetIsCurrentPage(true);
    // The tag was set to the zero-based page in mUpdatePageButtons.
    mSetCurrentPage(clicked->mGetTag());
    mUpdateTitleInformation();
    // A search counts its results unfiltered; a tab counts its titles that pass the rating filter.
    mUpdatePageButtons(mIsSearchActive() ? fSearchResults.size()
                                         : mGetTotalTitlesWithValidRating());
}

// Sorting and the rating filter

void tComicDisplayBase::mSortTitles()
{
    // A search sorts only its results; the tab's list keeps its order.
    std::vector<tTitleData*>* list = mIsSearchActive() ? &fSearchResults : mGetCurrentTitleList();
    if (list == nullptr)
        return;
    // Without a sort-by field the display-by order stands.
    SortBy(*list,
           fDisplayByMode == kSortReleaseDate ? tTitleData::RELEASE_DATE : tTitleData::Comic_Title,
           SortByAttribute(fSortByMode), fSortByMode != kSortNoSort);
}

bool tComicDisplayBase::mIsRatingValid(const tString& rating) const
{
    // An empty rating passes whatever the filter holds.
    if (rating.mIsEmpty())
        return true;
    struct tRow
    {
        const char* fRating;
        uint8_t fBit;
    };
    // A known rating passes only when its bit is set in fRatingFilter, and any text not in the
    // table fails. "C-17" is tested against the same bit as "AO".
    static const tRow kRows[] = {{"E", kRatingE},   {"C-7", kRatingC7}, {"C-13", kRatingC13},
                                 {"MA", kRatingMA}, {"AO", kRatingAO},  {"C-17", kRatingAO}};
    for (const tRow& row : kRows)
        if (rating.mStrLen() == long(std::strlen(row.fRating)) &&
            tString::mStrCmp(rating, row.fRating) == 0)
            return (fRatingFilter & row.fBit) != 0;
    return false;
}

void tComicDisplayBase::mHandleDisplayByButton(void* sender, tUINotifyEventArgs* args)
{
    tUIControl* button = mSenderControl(sender, args);
    if (button == nullptr)
        return;
    // The button's tag holds the eSortTitleMode to display by.
    fDisplayByMode = eSortTitleMode(button->mGetTag());
    mSortTitles();
    mUpdateTitleInformation();
}

void tComicDisplayBase::mHandleSetSortByButton(void* sender, tUINotifyEventArgs* args)
{
    tUIControl* button = mSenderControl(sender, args);
    if (button == nullptr)
        return;
    fSortByMode = eSortTitleMode(button->mGetTag());
    // Choosing a sort clears the search text and runs the search-term handler. Sorting itself is
    // left to callers; tLibraryScreen's override sorts and refreshes afterwards.
    if (fSearchTextEntry != nullptr)
    {
        fSearchTextEntry->mSetTextAsString(tString());
        mHandleSearchTermChange(fSearchTextEntry, nullptr);
    }
}

// Filling the view

void tComicDisplayBase::mUpdateTitleInformation()
{
    tUIControl* listView = mFindControl("ListViewContainer");
    // Tile mode shows the tiles and page buttons and collapses the list view; list mode does the
    // reverse.
    if (fViewMode == kViewModeTiles)
    {
        if (fTileContainer != nullptr)
            fTileContainer->mSetVisibility(kVisibilityVisible);
        if (fPageButtonContainer != nullptr)
            fPageButtonContainer->mSetVisibility(kVisibilityVisible);
        if (listView != nullptr)
            listView->mSetVisibility(kVisibilityCollapsed);
        // The visibilities above are applied even when there are no tiles to fill.
        if (fTileContainer == nullptr)
            return;
        const std::vector<tTitleData*>* shown = mGetShownList();
        const bool searching = mIsSearchActive();
        const unsigned long first = mGetFirstShownIndexOfPage();
        // One walk over the list: the shown titles before the page are skipped.
        std::size_t next = 0;
        unsigned long skipped = 0;
        for (unsigned long i = 0; i < fTileContainer->mGetControlCount(); ++i)
        {
            tUIControl* tile = fTileContainer->mGetControlAt(i);
            tTitleData* title = nullptr;
            // Search results are already filtered, so each tile indexes them directly from first.
            // A tab is walked once, with next kept across tiles: the first `first` titles that
            // pass the rating filter are skipped, then each tile takes the next one that passes.
            // For example, with first = 12, the 13th passing title fills tile 0.
            if (shown != nullptr && searching)
            {
                if (first + i < shown->size())
                    title = (*shown)[first + i];
            }
            else if (shown != nullptr)
                for (; next < shown->size() && title == nullptr; ++next)
                {
                    tTitleData* candidate = (*shown)[next];
                    if (candidate == nullptr ||
                        !mIsRatingValid(candidate->mGetData(tTitleData::Rating)))
                        continue;
                    if (skipped < first)
                        ++skipped;
                    else
                        title = candidate;
                }
            // The tile keeps its title in fUserData for clicks and lookups; a tile with no title
            // hides.
            tile->fUserData = title;
            if (title != nullptr)
            {
                tile->mSetVisibility(kVisibilityVisible);
                mUpdateTitleBox(tile, title);
            }
            else
                tile->mSetVisibility(kVisibilityHidden);
        }
        return;
    }
    if (fTileContainer != nullptr)
        fTileContainer->mSetVisibility(kVisibilityCollapsed);
    if (fPageButtonContainer != nullptr)
        fPageButtonContainer->mSetVisibility(kVisibilityCollapsed);
    if (listView != nullptr)
        listView->mSetVisibility(kVisibilityVisible);
    if (fColumnListBox != nullptr)
    {
        // A search lists the searched tab's whole list; mAddTitlesToColumnListBox keeps only the
        // results and stacks.
        if (const std::vector<tTitleData*>* list =
                mIsSearchActive() ? mGetSearchedTitleList() : mGetCurrentTitleList())
        {
            // A copy: the rows' handlers may change the tab's list.
            const std::vector<tTitleData*> titles = *list;
            mAddTitlesToColumnListBox(titles, true);
        }
        else
            mAddTitlesToColumnListBox({}, true);
        // The info box goes back to the placeholder title, since the rows were rebuilt.
        mClearListViewInfoBox();
    }
}

void tComicDisplayBase::mAddTitlesToColumnListBox(const std::vector<tTitleData*>& list, bool clear)
{
    if (fColumnListBox == nullptr)
        return;
    // The recursion for stack members passes false so that their rows append.
    if (clear)
        fColumnListBox->mClearRows();
    // The remembered selected rows are forgotten, since rows may have just been removed.
    fSelectedRows.clear();
    const bool searching = mIsSearchActive();
    std::unordered_set<const tTitleData*> results;
    // A set turns the membership test below into a hash lookup.
    if (searching)
        results.insert(fSearchResults.begin(), fSearchResults.end());
    tComicBookLibrary* library = gKvdGlobals.mGetLibrary();
    for (tTitleData* title : list)
    {
        if (title == nullptr)
            continue;
        // The results hold a stack's members, not the stack: during a search
        // a stack is opened and its members are looked for among them.
        const bool qualifies = searching ? results.count(title) != 0 || title->mIsStack()
                                         : mIsRatingValid(title->mGetData(tTitleData::Rating));
        if (!qualifies)
            continue;
        // A stack adds no row of its own: its members are fetched and listed by recursion, where
        // each member is tested again. Without a library, the stack is skipped.
        if (!title->mIsStack())
            mAddRowToColumnListBox(title);
        else if (library != nullptr)
        {
            std::vector<tTitleData*> members;
            library->mFindTitlesForStack(title, members);
            mAddTitlesToColumnListBox(members, false);
        }
    }
    // Runs after every call, including each recursive one.
    fColumnListBox->mResizeColumnsToFitHeaders();
}

tTitleData* tComicDisplayBase::mGetTitleDataAtTileIndex(unsigned long index) const
{
    // An index past the tiles, or a missing tile container, gives null.
    if (fTileContainer == nullptr || index >= fTileContainer->mGetControlCount())
        return nullptr;
    return static_cast<tTitleData*>(fTileContainer->mGetControlAt(index)->fUserData);
}

tUIControl* tComicDisplayBase::mGetUIControlGivenKVDBookID(const tString& id) const
{
    if (fTileContainer == nullptr)
        return nullptr;
    for (unsigned long i = 0; i < fTileContainer->mGetControlCount(); ++i)
    {
        tUIControl* tile = fTileContainer->mGetControlAt(i);
        const auto* title = static_cast<const tTitleData*>(tile->fUserData);
        if (title == nullptr)
            continue;
        // Tiles without a title are skipped, and a match requires the same length and an equal
        // comparison.
        const tString& other = title->mGetData(tTitleData::BOOK_PAGEVALE_ID);
        if (other.mStrLen() == id.mStrLen() && tString::mStrCmp(other, id) == 0)
            return tile;
    }
    return nullptr;
}

// Selection and the information box

void tComicDisplayBase::mHandleSelectedTitleChange(void*, tUINotifyEventArgs*)
{
    if (fColumnListBox == nullptr)
        return;
    // The previously selected rows get the not-selected skin before the selection is read again.
    mApplySkinToCellsInRows(fSelectedRows, tString(kLabelCellNotSelectedSkin));
    fSelectedRows.clear();
    fColumnListBox->mGetSelectedRows(fSelectedRows);
    mApplySkinToCellsInRows(fSelectedRows, tString(kLabelCellSelectedSkin));
    tColumnListBoxRow* row = fColumnListBox->mGetCurrentRow();
    // With no current row the placeholder title is shown; a stack leaves the box as it was.
    tTitleData* title =
        row != nullptr ? static_cast<tTitleData*>(row->fUserData) : fPlaceholderTitle.get();
    if (title != nullptr && !title->mIsStack() && fListViewInfoBox != nullptr)
        mUpdateTitleBox(fListViewInfoBox, title);
}

void tComicDisplayBase::mClearListViewInfoBox()
{
    if (fListViewInfoBox != nullptr)
        mUpdateTitleBox(fListViewInfoBox, fPlaceholderTitle.get());
}

// Keys and column headers

void tComicDisplayBase::mHandleKeyDownEvent(void* sender, tUIKeyEventArgs* args)
{
    auto* from = static_cast<tUIControl*>(sender);
    if (from == nullptr)
        return;
    // In the search field only Return acts, by clicking the control named "DoShowOnly"; every key
    // there ends here.
    if (fSearchTextEntry != nullptr && from == static_cast<tUIControl*>(fSearchTextEntry))
    {
        if (IsEngineKey(args, kEngineKeyReturn))
            mClickControlNamed("DoShowOnly");
        return;
    }
    if (fColumnListBox == nullptr || from != static_cast<tUIControl*>(fColumnListBox))
        return;
    // Only up and down arrows in the list move the selection, and nothing moves when no row is
    // selected.
    const bool up = IsEngineKey(args, kEngineKeyArrowUp);
    if (!up && !IsEngineKey(args, kEngineKeyArrowDown))
        return;
    const long selected = fColumnListBox->mGetIndexOfSelectedRow();
    if (selected < 0)
        return;
    const long last = long(fColumnListBox->mGetRowCount()) - 1;
    // Clamped at both ends: up on row 0 stays on row 0, and down on the last row stays there.
    const long index = up ? std::max(selected - 1, 0L) : std::min(selected + 1, last);
    fColumnListBox->mSelectRow(fColumnListBox->mGetRowAt(index), true);
    // For row 0, the selection handler is also called directly from here.
    if (index == 0)
        mHandleSelectedTitleChange(fColumnListBox, nullptr);
}

void tComicDisplayBase::mHandleSortColumnClick(void* sender, tUINotifyEventArgs* args)
{
    tUIControl* header = mSenderControl(sender, args);
    if (header == nullptr)
        return;
    const int32_t column = int32_t(header->mGetTag());
    // Clicking the column already last in the history changes nothing.
    if (!gSortIndexes.empty() && gSortIndexes.back() == column)
        return;
    // At most three columns are kept: with [1, 2, 3], a click on 4 erases down to [2, 3], and the
    // push gives [2, 3, 4].
    if (gSortIndexes.size() > 2)
        gSortIndexes.erase(gSortIndexes.begin(), gSortIndexes.end() - 2);
    gSortIndexes.push_back(column);
}
