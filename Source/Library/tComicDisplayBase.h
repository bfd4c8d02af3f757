#pragma once

// tComicDisplayBase: the title browser under the library and the store. The
// sources are split by concern:
//   tComicDisplayBase.cpp        fields, building from the layouts, attaching,
//                                list-view layout, view and tab switches
//   tComicDisplayBaseTitles.cpp  sorting, the rating filter, pages and page
//                                buttons, filling the tiles and the list,
//                                selection, keys and column headers
//   tComicDisplayBaseSearch.cpp  the search query, suggestions, narrowing,
//                                links and the breadcrumb trail
//
// A row of tabs, each with its own list of titles, shown either as a page of
// tiles with page-number buttons or as a column list with a sliding
// information box. The derived screen fills the tab lists, draws the tiles
// and rows and lays the tiles out; the base decides which titles are shown, in
// which order and on which page.
//
// A search is active exactly while its results are not empty: the results
// then stand in for the current tab's list. Tiles, list rows and the
// information box carry their title in the control's user data.
//
// Main thread only; searches query the database synchronously.

#include "Source/Database/tKVDDatabaseInterface.h"
#include "Source/Library/tSortModes.h"
#include "Source/Spine/tKvdScreen.h"
#include "StringsAndText/tString.h"
#include "UserInterface/Core/tUIControl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class tButton;
class tColumnListBox;
class tColumnListBoxRow;
class tColumnListBoxScrollableContainer;
class tComboBox;
class tEditText;
class tImageControl;
class tLabel;
class tTitleData;
class tUIBitmapData;
class tUIKeyEventArgs;
class tUIMouseEventArgs;
class tUINotifyEventArgs;

class tComicDisplayBase : public tKvdScreen
{
public:
    // Bits of the rating filter.
    enum eRatingFilters : uint8_t
    {
        kRatingE = 1,
        kRatingC7 = 2,
        kRatingC13 = 4,
        kRatingMA = 8,
        kRatingAO = 16, // "AO" and "C-17"
    };

    enum eViewMode : int
    {
        kViewModeTiles = 0,
        kViewModeList = 1,
    };

    // The display-by mode at construction: no table row, it sorts by title.
    static constexpr eSortTitleMode kDisplayByTitleOrder = eSortTitleMode(6);

    static constexpr const char* kMainLayout = "res://UIXML/ComicDisplayBase_Main.xml";
    static constexpr const char* kPageButtonLayout = "res://UIXML/ComicDisplayBase_PageButton.xml";
    static constexpr const char* kLabelCellSelectedSkin = "DisplayBase_LabelCellSelected";
    static constexpr const char* kLabelCellNotSelectedSkin = "DisplayBase_LabelCellLeftNotSelected";
    static constexpr const char* kLabelCellLeftSkin = "DisplayBase_LabelCellLeft";
    static constexpr const char* kLabelCellCenterSkin = "DisplayBase_LabelCell";
    static constexpr const char* kImageCellSkin = "DisplayBase_ImageCell";
    static constexpr const char* kTunnelHistoryItemSkin = "DisplayBase_TunnelHistoryItem";
    // The column headers.
    static constexpr const char* kColumnHeaderSkin = "DisplayBase_ColumnHeader";
    static constexpr const char* kTitleBoxInfoLayout = "InformationLayout";
    static constexpr const char* kBrokenCoverPath = "res://UIXML/Common/ComicBrokenCover.png";
    static constexpr const char* kPageButtonName = "TitlePageButton";
    // One keystroke adds at most this many suggestions to the search field.
    static constexpr unsigned long kMaxSuggestionsPerSearch = 50;
    // Page buttons built at most, whatever the layout's sizes say.
    static constexpr unsigned long kMaxPageButtons = 100;

    // The most recent column-header clicks of any title list, at most three,
    // latest last; the derived screens' compare functions break ties with it.
    static std::vector<int32_t> gSortIndexes;
    // "ISSUE", or the string table's "IssueStr" once a screen was made.
    static tString kIssueStr;

    explicit tComicDisplayBase(tMainGameLoop* loop);
    // Frees the covers, the placeholder and a roll-over pop-up without a
    // parent; the titles of the lists are not this screen's.
    ~tComicDisplayBase() override;

    // tKvdScreen.
    void mCreate() override;
    void mProcessGameLoop(tGameLoopParams* params) override;
    void mFinishAttachingToUI() override;
    void mWillDetachFromUI() override;

    // The slots the derived screens override.
    virtual void mHandleSizeChangedEvent(void* sender, tUINotifyEventArgs* args);
    virtual void mHandleSwitchViewMode(void* sender, tUINotifyEventArgs* args);
    virtual void mHandleSelectedTitleChange(void* sender, tUINotifyEventArgs* args);
    virtual void mHandleSetSortByButton(void* sender, tUINotifyEventArgs* args);
    virtual void mHandleMouseEvent(void* sender, tUIMouseEventArgs* args) = 0;
    // A tab outside the title lists is ignored.
    virtual void mSwitchToNewTab(unsigned long tab);
    virtual void mObtainSearchResults(bool suggestionsOnly, eSortTitleMode mode, bool refine);
    // Narrows the results by the breadcrumbs up to and including the one
    // whose label is term.
    virtual void mRefineSearchResults(const tString& term);
    // Keeps the titles of results in which term (lower case) occurs.
    virtual void mRefineSearchResults(const tString& term, std::vector<tTitleData*>& results);
    virtual void mUpdateTitleInformation();
    virtual void mUpdateTitleBox(tUIControl* box, tTitleData* title) = 0;
    // True when the number of tiles changed.
    virtual bool mUpdateTileDimensions() = 0;
    virtual void mDrawTiles() = 0;
    virtual void mUpdateTileLayout() = 0;
    virtual void mUpdateListViewLayout();
    virtual void mClearListViewInfoBox();
    virtual void mAddRowToColumnListBox(tTitleData* title) = 0;
    virtual void mSetRowData(tColumnListBoxRow* row, tTitleData* title) = 0;
    virtual void mApplySkinToCellsInRows(std::vector<tColumnListBoxRow*>& rows,
                                         const tString& skin) = 0;

    // Sorting and the rating filter.
    void mSortTitles();
    bool mIsRatingValid(const tString& rating) const;

    // Pages.
    void mUpdatePageButtons(unsigned long count);
    unsigned long mGetTotalTitlesWithValidRating() const;
    // At least 1.
    unsigned long mGetMaxPages() const;
    unsigned long mGetTilesPerPage() const { return fTilesPerRow * fTileRowsPerPage; }

    // A tab whose list holds a window of a longer catalogue: the catalogue
    // position of its first title (0 while unset) and the catalogue's length
    // (-1 while unset: the list's count). Pages count catalogue positions.
    unsigned long mGetTabFirstPosition(long tab) const;
    long mGetTabTotal(long tab) const;
    void mSetTabWindow(long tab, unsigned long firstPosition, long total);
    // The page-number buttons' first page: with more pages than buttons they
    // slide so that the current page stays near the middle.
    unsigned long mGetFirstPageOfButtons() const { return fFirstPageOfButtons; }

    // Tiles.
    tTitleData* mGetTitleDataAtTileIndex(unsigned long index) const;
    tUIControl* mGetUIControlGivenKVDBookID(const tString& id) const;

    // Wiring of the derived screens' buttons; null is ignored.
    void mAttachTabButtonEventHandler(tButton* button);
    void mAttachButtonLinkEventHandler(tButton* button);

    // List cells, owned by the caller.
    static tImageControl* mCreateImageCell();
    static tLabel* mCreateLabelCell(long column);
    // A list row of that height holding the cells both screens' rows start
    // with: title, issue, publisher and the rating picture.
    tColumnListBoxRow* mNewTitleRow(unsigned long height) const;
    // Fills a row's rating cell from the title; a title without a rating
    // shows no chip (the prefix alone has no picture and would keep the last).
    void mSetRatingCell(tUIControl* cell, tTitleData* title) const;
    static void mResetColumnListBoxAutosizeModes(tColumnListBox* list);
    // Gives the titles list the skin of a screen whose list skin names columns
    // of its own: the layout's columns go first (a header string adds to the
    // columns there are), and the new headers are taken as the layout's were.
    // A skin that names none leaves the list without columns.
    void mSetColumnListBoxSkinWithItsColumns(const tString& skin);

    // Search and breadcrumbs.
    // Appends to out the titles of a tab (the current one when tab is not a
    // tab) whose Comic_Title equals name ignoring case, or, with a non-empty
    // id, whose BOOK_PAGEVALE_ID equals id ignoring case; stacks give their
    // members; nothing is appended twice.
    void mGetTitleDataGivenName(std::vector<tTitleData*>& out, const tString& name,
                                const tString& id, bool onlyValidRating, long tab);
    void mAddToTunnelHistory(const tString& label);
    void mFollowButtonLink(const tString& label);
    void mSetButtonLinkVisibility();

    // Event handlers.
    void mHandleSwitchToNewTab(void* sender, tUINotifyEventArgs* args);
    void mHandleTitlePageChange(void* sender, tUINotifyEventArgs* args);
    void mHandleKeyDownEvent(void* sender, tUIKeyEventArgs* args);
    void mHandleSortColumnClick(void* sender, tUINotifyEventArgs* args);
    void mHandleListViewInfoTabButton(void* sender, tUINotifyEventArgs* args);
    void mHandleDisplayByButton(void* sender, tUINotifyEventArgs* args);
    void mHandleButtonLink(void* sender, tUINotifyEventArgs* args);
    void mHandleTunnelHistoryButton(void* sender, tUINotifyEventArgs* args);
    void mHandleSearchTermChange(void* sender, tUINotifyEventArgs* args);
    void mHandleGoSearchButton(void* sender, tUINotifyEventArgs* args);

    // State, for the derived screens and the tests.
    long mGetCurrentTab() const { return fCurrentTab; }
    long mGetViewMode() const { return fViewMode; }
    eSortTitleMode mGetSortByMode() const { return fSortByMode; }
    eSortTitleMode mGetDisplayByMode() const { return fDisplayByMode; }
    // The current tab's page; 0 without a current tab.
    long mGetCurrentPage() const;
    long mGetSavedPage() const { return fSavedPage; }
    const tString& mGetSearchTerm() const { return fSearchTerm; }
    const std::vector<tTitleData*>& mGetSearchResults() const { return fSearchResults; }
    bool mIsSearchActive() const { return !fSearchResults.empty(); }
    tUIControl* mGetMainControl() const { return fMainControl; }
    tUIControl* mGetPageButtonContainer() const { return fPageButtonContainer; }
    tUIControl* mGetTileContainer() const { return fTileContainer; }
    tColumnListBox* mGetColumnListBox() const { return fColumnListBox; }
    tUIControl* mGetListViewInfoBox() const { return fListViewInfoBox; }
    tComboBox* mGetSearchField() const { return fSearchField; }
    tEditText* mGetSearchTextEntry() const { return fSearchTextEntry; }
    tUIControl* mGetTunnelHistory() const { return fTunnelHistory; }
    tUIBitmapData* mGetDefaultCover() const { return fDefaultCover.get(); }
    tUIBitmapData* mGetBrokenCover() const { return fBrokenCover.get(); }
    tTitleData* mGetPlaceholderTitle() const { return fPlaceholderTitle.get(); }

protected:
    // The layout file's bytes through the asset lookup; empty when it cannot
    // be read (logged).
    static std::string mReadLayout(const char* path);
    // A control of the layout file; null when it does not load (logged).
    static tUIControl* mLoadLayoutControl(const char* path);
    // The current tab's list; null without a current tab.
    std::vector<tTitleData*>* mGetCurrentTitleList();
    const std::vector<tTitleData*>* mGetCurrentTitleList() const;
    // What the view shows: the results during a search, else the tab's list.
    const std::vector<tTitleData*>* mGetShownList() const;
    // The list a search looks among and the list view lists while results
    // show: the search tab's when the screen names one, else the current tab's.
    const std::vector<tTitleData*>* mGetSearchedTitleList() const;
    void mSetCurrentPage(long page);
    // The position, among the shown titles, of tile 0 of the current page.
    unsigned long mGetFirstShownIndexOfPage() const;
    static unsigned long mGetPagesForCount(unsigned long count, unsigned long perPage);
    // The control a handler was raised for: the arguments' source, else the
    // sender (always the raising control).
    static tUIControl* mSenderControl(void* sender, tUINotifyEventArgs* args);
    // A control of the main control, else of the current screen; null for
    // neither.
    tUIControl* mFindControl(const char* name) const;
    // A click on the control named, as if the user had clicked it.
    void mClickControlNamed(const char* name);
    void mAddTitlesToColumnListBox(const std::vector<tTitleData*>& list, bool clear);
    // Appends title (a stack: its members) to out unless seen holds it; seen
    // follows out.
    void mAppendTitleOrStack(tTitleData* title, std::vector<tTitleData*>& out,
                             std::unordered_set<const tTitleData*>& seen);

    // Database kind searches query: the derived screen's (library 1, store 2).
    tKVDDatabaseInterface::eDatabaseType fDatabaseType = tKVDDatabaseInterface::kDatabaseNone;
    uint8_t fRatingFilter = 0xFF;
    unsigned long fTilesPerRow = 5;
    unsigned long fTileRowsPerPage = 2;
    long fViewMode = kViewModeTiles;
    eSortTitleMode fSortByMode = kSortNoSort;
    eSortTitleMode fDisplayByMode = kDisplayByTitleOrder;
    long fCurrentTab = -1;
    // The tab whose titles a search looks among, whichever tab is shown; -1
    // for the current tab.
    long fSearchTab = -1;
    std::vector<int32_t> fTabPages;
    std::vector<unsigned long> fTabFirstPositions;
    std::vector<long> fTabTotals;
    unsigned long fFirstPageOfButtons = 0;
    int32_t fSavedPage = 0;
    long fTileUnderMouse = -1;

    // Controls inside the main control; null where the layout lacks them.
    tUIControl* fMainControl = nullptr; // the centre area's control
    tUIControl* fPageButtonContainer = nullptr;
    tUIControl* fTileContainer = nullptr;
    tColumnListBoxScrollableContainer* fListViewScrollBox = nullptr;
    tUIControl* fListViewInfoBox = nullptr;
    tColumnListBox* fColumnListBox = nullptr;
    tEditText* fSearchTextEntry = nullptr;
    tComboBox* fSearchField = nullptr;
    tUIControl* fTunnelHistory = nullptr;

    tString fSearchTerm; // always lower case
    std::unique_ptr<tUIBitmapData> fDefaultCover;
    std::unique_ptr<tUIBitmapData> fBrokenCover;
    // Shown in the information box while no row is selected.
    std::unique_ptr<tTitleData> fPlaceholderTitle;
    std::vector<tTitleData*> fSearchResults;
    std::vector<tButton*> fTabButtons;
    // One list per tab; the titles belong to the derived screen or the
    // library catalogue.
    std::vector<std::vector<tTitleData*>> fTitleLists;
    // The rows last skinned as selected.
    std::vector<tColumnListBoxRow*> fSelectedRows;

    // The derived screens' roll-over over the tile under the mouse.
    bool fRollOverShown = false;
    float fFadeInDelay = 0.0f;
    float fRollOverShowTime = 0.25f;
    float fRollOverHideTime = 0.25f;
    double fRollOverTimer = 0.0;
    tUIControl::tAnimationCallback fRollOverFadeFinished = nullptr;
    tUIControl* fRollOverPopup = nullptr; // owned while it has no parent

    // The rating images of tiles, boxes and rows: this followed by the Rating.
    tString fRatingSkinPrefix;

private:
    void mLoadPageButtons();
    void mTakeListView();
    // Header skin, caption font, tag = column and the sort-history handler.
    void mTakeColumnHeaders();
    void mTakeInformationBox();
    void mTakeSearchField();
    void mTakeTunnelHistory();
    void mLayOutSearchField();
    // Hits by Comic_Title: each hit's series from the searched tab, in tab
    // order, the hits in their order.
    void mAddTitlesForHits(const std::vector<tString>& hits);
    void mAddSuggestions(const std::vector<std::vector<tString>>& rows, eSortTitleMode mode);
};
