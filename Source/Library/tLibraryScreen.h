#pragma once

// tLibraryScreen: the titles the user owns, on the title browser. The sources
// are split by concern:
//   tLibraryScreen.cpp       building, attaching, the frame's work, tabs,
//                            buttons, imports and their report, new covers
//   tLibraryScreenTiles.cpp  the tile grid, the tiles, the title box, the
//                            cover frame under the mouse, the roll-over
//                            pop-up and clicks on the tiles
//   tLibraryScreenRows.cpp   the list view's rows, their column order and the
//                            page controller
//   tLibraryScreenDownloads.cpp  the downloads tab: its rows, selection,
//                            panel buttons and confirmation, and the books
//                            the download manager delivered
//
// Tab 0 shows the store books of the catalogue, the issues of a series
// gathered into a stack; tab 1 the user's imported files; tab 2 the download
// manager's items, one row each, the item in the row's user data.
// Tiles, rows, row cells and Read buttons carry their title in the control's
// user data. The stacks are the screen's; every other title is the
// catalogue's.
//
// Main thread only, but for mRaiseSupportedFilesChanged.

#include "Source/Library/tComicDisplayBase.h"
#include "UserInterface/Core/tUIRect.h"
#include "UserInterface/Core/tUIThickness.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class tButtonBase;
class tCheckBox;
class tDownloadItem;
class tModalDialog;
class tMouseEvent;

class tLibraryScreen : public tComicDisplayBase
{
public:
    enum eLibraryTab : long
    {
        kStoreBooksTab = 0,
        kSupportedFilesTab = 1,
        kDownloadsTab = 2,
        kLibraryTabCount = 3,
    };

    enum eClearDownloadsAction : long
    {
        kClearAllDownloads = 0,
        kClearSelectedDownloads = 1,
    };

    static const tUIThickness kAvailableTitlesLayoutPadding;

    static constexpr const char* kTopCenterLayout = "res://UIXML/LibraryScreen_TopCenter.xml";
    static constexpr const char* kTopRightLayout = "res://UIXML/LibraryScreen_TopRight.xml";
    static constexpr const char* kPageControllerLayout =
        "res://UIXML/LibraryScreen_PageController.xml";
    static constexpr const char* kInfoBoxButtonsLayout =
        "res://UIXML/LibraryScreen_ListViewInfoBoxButtons.xml";
    static constexpr const char* kRollOverLayout = "res://UIXML/LibraryScreen_RollOverLayout.xml";
    static constexpr const char* kTileLayout = "res://UIXML/LibraryScreen_Tile_v2.xml";
    static constexpr const char* kListViewButtonPath = "res://UIXML/LibraryScreen_ListViewButton.xml";
    static constexpr const char* kDownloadsTabLayout = "res://UIXML/LibraryScreen_DownloadsTab.xml";
    static constexpr const char* kDownloadsListName = "DownloadsColumnListBox";
    static constexpr const char* kDownloadsScrollBoxName = "DownloadsScrollBox";
    static constexpr const char* kAllCheckBoxName = "AllCheckBox";

    static constexpr const char* kReadButton = "ReadButton";
    static constexpr const char* kInfoButton = "InfoButton";
    static constexpr const char* kDownloadButton = "DownloadSelectedButton";
    static constexpr const char* kResumeDownloadButton = "ResumeDownloadButton";
    static constexpr const char* kCancelDownloadButton = "CancelSelectedButton";
    static constexpr const char* kRetryDownloadButton = "RetrySelectedButton";
    static constexpr const char* kRemoveDownloadButton = "RemoveSelectedButton";
    static constexpr const char* kClearAllDownloadsButton = "ClearAllButton";
    static constexpr const char* kHelpButton = "HelpButton";
    static constexpr const char* kPreviousPageButton = "PreviousPageButton";
    static constexpr const char* kNextPageButton = "NextPageButton";
    static constexpr const char* kPageInputEditText = "PageInput";
    static constexpr const char* kPageCounterLabel = "PageCounter";

    static constexpr const char* kLibraryTabSkin = "Library_TabButton%d";
    static constexpr const char* kDownloadItemGaugeSkin = "Library_DownloadItem_Gauge";
    static constexpr const char* kDownloadItemGaugeLabelSkin = "Library_DownloadItem_GaugeLabel";
    static constexpr const char* kHeaderButtonSkin = "Library_DownloadsColumnListBoxHeader";
    static constexpr const char* kDownloadCheckBoxSkin = "Library_DownloadCheckBox";
    static constexpr const char* kLibraryInfoTextSkin = "Library_InfoText";
    static constexpr const char* kDownloadInfoTextSkin = "Library_Download_InfoText";
    static constexpr const char* kTitlesColumnListBoxSkin = "Library_TitlesColumnListBox";

    static constexpr const char* kCoverFrameSkinKvd = "Library_CoverFrameKVD";
    static constexpr const char* kCoverFrameSkinCbr = "Library_CoverFrameCBR";
    static constexpr const char* kCoverFrameSkinCbz = "Library_CoverFrameCBZ";
    static constexpr const char* kCoverFrameSkinC7z = "Library_CoverFrameC7Z";
    static constexpr const char* kCoverFrameSkinKvd_Hilite = "Library_CoverFrameKVD_Hilite";
    static constexpr const char* kCoverFrameSkinCbr_Hilite = "Library_CoverFrameCBR_Hilite";
    static constexpr const char* kCoverFrameSkinCbz_Hilite = "Library_CoverFrameCBZ_Hilite";
    static constexpr const char* kCoverFrameSkinC7z_Hilite = "Library_CoverFrameC7Z_Hilite";
    static constexpr const char* kCoverFrameSkinCbrLabel = "Library_CoverFrameCBRLabel";
    static constexpr const char* kCoverFrameSkinCbzLabel = "Library_CoverFrameCBZLabel";
    static constexpr const char* kCoverStackSkinWithTab = "Library_CoverStack_WithTab";
    static constexpr const char* kCoverStackSkinWithoutTab = "Library_CoverStack_WithoutTab";
    static constexpr const char* kCoverImageSkinWithTab = "Library_Cover_WithTab";
    static constexpr const char* kCoverImageSkinWithoutTab = "Library_Cover_WithoutTab";

    // String-table keys of the import report.
    static constexpr const char* kNoDuplicateFiles = "NoDupFiles";
    static constexpr const char* kNoSupportedFiles = "NoSupFiles";
    static constexpr const char* kSomeDuplicateFiles = "SomeDupFiles";
    static constexpr const char* kAllDuplicateFiles = "AllDupFiles";

    // "Read" and "Download", or the string table's "ReadStr" and "Download"
    // once a screen was made.
    static tString kReadStr;
    static tString kDownloadStr;

    explicit tLibraryScreen(tMainGameLoop* loop);
    ~tLibraryScreen() override;

    // tKvdScreen.
    void mCreate() override;
    void mProcessGameLoop(tGameLoopParams* params) override;
    void mHandleDragDropEvent(void* paths) override;
    void mLoadTopRight(tUIXmlSerializer& serializer, tUIControl* parent) override;
    void mLoadTopCenter(tUIXmlSerializer& serializer) override;
    void mFinishAttachingToUI() override;
    void mWillDetachFromUI() override;
    void mButtonEventHandler(void* sender, tUINotifyEventArgs* args) override;

    void mHandleCompletedDownloadsEvent(void* items) override;

    // tComicDisplayBase.
    void mHandleSizeChangedEvent(void* sender, tUINotifyEventArgs* args) override;
    void mHandleSetSortByButton(void* sender, tUINotifyEventArgs* args) override;
    void mHandleMouseEvent(void* sender, tUIMouseEventArgs* args) override;
    void mSwitchToNewTab(unsigned long tab) override;
    void mUpdateTitleInformation() override;
    void mUpdateTitleBox(tUIControl* box, tTitleData* title) override;
    bool mUpdateTileDimensions() override;
    void mDrawTiles() override;
    void mUpdateTileLayout() override;
    void mAddRowToColumnListBox(tTitleData* title) override;
    void mSetRowData(tColumnListBoxRow* row, tTitleData* title) override;
    void mApplySkinToCellsInRows(std::vector<tColumnListBoxRow*>& rows,
                                 const tString& skin) override;

    // Tab 1 becomes a copy of the catalogue's supported files, shown again
    // when it is the current tab; the supported-files-changed flag is cleared.
    void mUpdateSupportedFiles();
    // An import finished: the next frame shows tab 1 again. Any thread.
    void mRaiseSupportedFilesChanged();
    bool mSupportedFilesChanged() const { return fSupportedFilesChanged.load(); }
    // The tab shown before the last switch away from a tab other than 2.
    void mShowPreviousTab();
    unsigned long mGetPreviousTab() const { return fPreviousTab; }

    // The downloads tab: the manager's running list, then its pending list;
    // the speeds only withSpeed.
    void mUpdateDownloadsTab(bool withSpeed);
    void mUpdateDownloadsTab(const std::vector<tDownloadItem*>& items, bool withSpeed);
    void mAddRowToDownloadsColumnListBox(tDownloadItem* item);
    void mSetDownloadRowData(tColumnListBoxRow* row, tDownloadItem* item, bool withSpeed);
    tColumnListBoxRow* mGetMatchingDownloadRow(const tDownloadItem* item) const;
    // The manager deletes the item and its history row; its row leaves the
    // list. False when the item has no row or the manager did not have it.
    bool mDeleteRowFromDownloadsColumnListBox(tDownloadItem* item);
    void mAddDownloadItemToSelectedList(tDownloadItem* item);
    void mRemoveDownloadItemFromSelectedList(tDownloadItem* item);
    void mSelectAllDownloads();
    void mDeselectAllDownloads();
    void mClearSelectedDownloads();
    void mClearAllDownloads();
    // A selected item is queued or downloading.
    bool mSelectedDownloadsStillInProgress() const;
    // A selected item is canceled or failed.
    bool mSelectedDownloadHasFailed() const;
    void mEnableDownloadControlPanelButtons(bool enable);
    void mShowClearDownloadsDialog(eClearDownloadsAction action);
    static void HandleClearAllDownloadsDialog(tModalDialog* dialog, const tString& button,
                                              void* screen);
    static void HandleClearSelectedDownloadsDialog(tModalDialog* dialog, const tString& button,
                                                   void* screen);
    void mUpdateDownloadsColumnListBoxWidth();
    // Up and Down move the downloads list's selection.
    void mHandleKeyDownEvent(void* sender, tUIKeyEventArgs* args);
    void mHandleDownloadCheckBoxValueChange(void* sender, tUINotifyEventArgs* args);
    // The delivered book of the folder (or of its index file) becomes a
    // LibraryTable row and a title of tab 0; false, logged, when the database
    // did not take it.
    bool mAddTitleToLibraryAndDatabase(const tString& path);

    tUIControl* mGetDownloadsTabControl() const { return fDownloadsTabControl; }
    tColumnListBox* mGetDownloadsList() const { return fDownloadsList; }
    tCheckBox* mGetAllCheckBox() const { return fAllCheckBox; }
    const std::vector<tDownloadItem*>& mGetSelectedDownloads() const { return fSelectedDownloads; }
    size_t mGetRemovedDownloadRowCount() const { return fRemovedDownloadRows.size(); }

    // Tiles.
    // The grid that fits a tile area of that size: columns of the pitch's
    // width in the width less the side padding, one fewer when less than half
    // a tile is left over; rows likewise, one fewer past three rows when less
    // than a quarter of a tile is left (5 and 2 without a pitch).
    static void mTileGrid(long width, long height, const tUIThickness& padding,
                          const tUIRect& pitch, long& columns, long& rows);
    // The tile under the mouse event's point: -1 unless the control under the
    // mouse lies in the tile container and the point in its rectangle, or
    // when no title of the current page stands there.
    long mGetTileIndexUnderMouse(const tMouseEvent* event) const;
    void mAddRollOverLayoutToNewTileParent(tUIControl* tile);
    static void mOnFinishedLibraryRollOverFadeChange(tUIControl* control, void* screen);
    void mUpdatePageController();

    // Event handlers.
    void mHandleMouseOverBookTile(void* sender, tUINotifyEventArgs* args);
    void mHandleAssociatedIconButton(void* sender, tUINotifyEventArgs* args);
    void mHandlePageInput(void* sender, tUIKeyEventArgs* args);
    void mHandleTileMouseClickEvent(void* sender, tUIMouseEventArgs* args);
    void mHandleColumnListBoxLeftMouseButtonDown(void* sender, tUIMouseEventArgs* args);

    // The titles list's order: the cells' texts (column 3 the Rating) in
    // natural order, ties broken by the columns clicked before.
    static bool mColumnSortMethod(tColumnListBoxRow* rowA, tUIControl* cellA,
                                  tColumnListBoxRow* rowB, tUIControl* cellB,
                                  unsigned long column, void* screen);

    // The import report's text for the counts: the string table's format for
    // them, or its text as it stands when the format does not take exactly
    // those numbers.
    static tString mImportReportText(long imported, long duplicates);

    // State, for the tests.
    bool mUsesStacks() const { return fUseStacks; }
    const tUIRect& mGetTilePitch() const { return fTilePitch; }
    const std::vector<tTitleData*>& mGetTabList(unsigned long tab) const
    {
        return fTitleLists[tab];
    }
    tUIControl* mGetRollOverPopup() const { return fRollOverPopup; }
    bool mIsRollOverShown() const { return fRollOverShown; }
    double mGetRollOverTimer() const { return fRollOverTimer; }
    long mGetTileUnderMouse() const { return fTileUnderMouse; }
    unsigned long mGetTilesPerRow() const { return fTilesPerRow; }
    unsigned long mGetTileRowsPerPage() const { return fTileRowsPerPage; }
    bool mGetGoToDownloads() const { return fGoToDownloads; }

private:
    void mBuildStoreBooksTab();
    void mTakeFinishedCovers();
    void mShowImportReport();
    void mStepRollOver(double now);
    void mTraceTiles();
    static void mTraceSwap(void* screen);
    void mLoadPageController();
    void mLoadInfoBoxButtons();
    void mLoadRollOverPopup();
    void mMeasureTilePitch();
    void mLoadDownloadsTab();
    void mDownloadsFrame(double now);
    void mDeleteRemovedDownloadRows();
    // The panel's buttons of the downloads tab; false for any other.
    bool mHandleDownloadsButton(tUIControl* button);
    tButtonBase* mDownloadsButton(const char* name) const;
    // A row's action button from the list-view button layout; a plain button
    // when the layout gives none.
    tButtonBase* mNewListViewButton();
    void mSetColumnZeroWidth();
    tTitleData* mTitleOf(tUIControl* control) const;
    void mOpenTitle(tTitleData* title);

    bool fUseStacks = true;
    tUIRect fTilePitch;
    // The padding of the tile area; its top is the breadcrumb trail's height.
    tUIThickness fTilesPadding = kAvailableTitlesLayoutPadding;
    unsigned long fPreviousTab = 0;
    bool fGoToDownloads = false;
    std::atomic<bool> fSupportedFilesChanged{false};
    // The supported files were copied anew and wait for a sort.
    bool fSupportedFilesUnsorted = false;
    // The stacks of tab 0, the only records the screen owns.
    std::vector<std::unique_ptr<tTitleData>> fStacks;
    std::string fListViewButtonLayout;
    bool fListViewButtonLayoutRead = false;
    bool fAttached = false;
    // The downloads tab.
    std::vector<tDownloadItem*> fSelectedDownloads;
    tUIControl* fDownloadsTabControl = nullptr;
    tColumnListBox* fDownloadsList = nullptr;
    tCheckBox* fAllCheckBox = nullptr;
    std::vector<tString> fDownloadColumnNames;
    double fNextSpeedRefresh = 0;
    std::vector<tUIControl*> fRemovedDownloadRows;
    // The log-in was asked for since tab 2 was last shown.
    bool fLoginAskedOnDownloads = false;
    // The tiles are being filled; a change of the grid meanwhile waits for
    // the next frame.
    bool fFillingTiles = false;
    bool fTileLayoutPending = false;
    // What the last traced frame showed: the tiles' titles and the button
    // lit under the mouse.
    std::vector<const void*> fTracedTiles;
    const tUIControl* fTracedHover = nullptr;
};
