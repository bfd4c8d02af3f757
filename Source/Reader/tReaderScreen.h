#pragma once

// The screen a comic is read on. The sources are split by concern:
//   tReaderScreen.cpp            fields, layouts, attaching and detaching,
//                                preferences and the per-frame work
//   tReaderScreenModes.cpp       UI modes and the hint, side pages, screen
//                                rectangles, size changes, the shelf by mouse
//   tReaderScreenHistory.cpp     the reading history and its drop-down
//   tReaderScreenOpening.cpp     the file dialog, opening books and chapters,
//                                drops, the load polling, errors, closing
//   tReaderScreenPages.cpp       showing a page, the end of a page change,
//                                the arrows, the pairing rule
//   tReaderScreenNavigation.cpp  buttons, keys, hot keys, wheel, page turns
//   tReaderScreenShelf.cpp       the shelf's contents
//   tReaderScreenZoom.cpp        the zoom bar and its menu
//   tReaderScreenBookmarks.cpp   the bookmarks panel and ribbon

#include "MathAndNumbers/rect2D.h"
#include "MemoryAndData/tAutoPtr.h"
#include "Source/ComicBook/tBookReader.h"
#include "Source/Reader/tReaderPaging.h"
#include "Source/Reader/tReaderShelf.h"
#include "Source/Spine/tKvdScreen.h"
#include "StringsAndText/tString.h"
#include "SystemInterface/tMutex.h"
#include "UserInterface/Core/tUIRect.h"

#include <memory>
#include <vector>

class tBookmark;
class tChapterLoadManager;
class tComicBook;
class tComicBookChapter;
class tComicBookLibrary;
class tDropDownList;
class tIconBar;
class tImage;
class tJXQMovieControl;
class tLabel;
class tPageDisplay;
class tPopupControl;
class tReaderScreenLink;
class tRichText;
class tStackLayout;
class tUIKeyEventArgs;
class tUIMouseEventArgs;
class tZoomBar;

// Four layouts in the shell's areas with the page display, the shelf, the
// navigation buttons and the arrows; the open book and the reading position;
// the one book or chapter load that runs; the reading history; three UI modes.
//
// A load, polled each frame (the status is tChapterLoadManager::mLoadStatus):
//
//   manager made  -> 31 -> 32: the book is taken over, the page load starts
//                 -> 17 while pages arrive (loading movie, arrows hidden)
//                 -> 0: history, bookmarks, arrows; the manager goes
//                 -> any other: one error dialog; the manager goes
//   a new open stops a running load (17 -> 18) and waits for it first.
class tReaderScreen : public tKvdScreen, public tBookReader
{
public:
    static constexpr long kDefaultArrowButtonMargin = 10;
    static constexpr long kDefaultIconLabelTop = tReaderShelf::kDefaultIconLabelTop;
    static constexpr double kHintTextDelay = 2.0;
    static constexpr double kHintTextFadeTime = 1.0;
    static constexpr const char* kReaderUIModeKey = "ReaderUIModeOnStart";
    static constexpr const char* kReaderPageEffectKey = "ReaderPageEffect";
    static constexpr const char* kShelfPopupXMLPath = tReaderShelf::kShelfPopupXMLPath;
    static constexpr const char* kDefaultThumbnailImage = tReaderShelf::kDefaultThumbnailImage;
    static constexpr const char* kBrokenThumbnailImage = tReaderShelf::kBrokenThumbnailImage;
    static constexpr const char* kShelfLabelSkin = tReaderShelf::kShelfLabelSkin;
    static const char* const kZoomMenuButtonNames[3];
    static const char* const kZoomMenuLayoutNames[3];
    // String ids of the error texts by load status; empty: no text of its own.
    static constexpr long kChapterLoadErrorCount = 31;
    static const char* const kChapterLoadErrors[kChapterLoadErrorCount];
    // The file dialog's message and filter.
    static constexpr const char* kOpenDialogMessage = "Comic Book Archives (*.cbz, *.cbr, *.kvdi)";
    static constexpr const char* kOpenDialogFilter = "*.cbz;*.cbr;*.zip;*.rar;*.kvdi";

    // Frame time at which the hint starts to fade; 0 while none is set.
    static double fDelayFadeUntilTime;
    // Frame count of the last page turn by the wheel.
    static long fLastWheelFrameCount;

    explicit tReaderScreen(tMainGameLoop* loop);
    // Stops the load, closes the book as a new book would (its position and
    // marks are saved), then the rest.
    ~tReaderScreen() override;

    void mCreate() override;
    void mProcessGameLoop(tGameLoopParams* params) override;
    bool mHandleHotKey(tKeyEvent* event) override;
    void mHandleDragDropEvent(void* paths) override;
    void mLoadTopRight(tUIXmlSerializer& serializer, tUIControl* parent) override;
    void mLoadTopCenter(tUIXmlSerializer& serializer) override;
    void mLoadBottom(tUIXmlSerializer& serializer) override;
    void mFinishAttachingToUI() override;
    void mWillDetachFromUI() override;
    void mButtonEventHandler(void* sender, tUINotifyEventArgs* args) override;

    // The chapter loader handed the start page over: it is shown.
    void mStartPageStored(unsigned long page, long chapterIndex) override;

    void mLoadReaderPage(tUIXmlSerializer& serializer);

    // Preferences and UI modes.
    void mLoadUserPrefs();
    void mSaveUserPrefs();
    // A negative mode is the next one; 3 and above are 0.
    void mChangeUIMode(long mode);
    // The mode the next attach applies (while the reader is off show its bars
    // are the shell's, not its own to change).
    void mSetUIMode(long mode) { fUIMode = mode < 0 || mode >= 3 ? 0 : mode; }
    void mShowSidePages(bool show);
    void mRestoreFocusToPageArea();
    static void mOnFinishedFadeChange(tUIControl* control, void* screen);

    // History.
    void mUpdateReaderHistory(const tString& path);
    void mHistoryDropDownHandler(void* sender, tUINotifyEventArgs* args);

    // Screen rectangles, sizes and the shelf by mouse.
    void mUpdateUIRects();
    void mSizeChangedEventHandler(void* sender, tUINotifyEventArgs* args);
    void mMouseMoveHandler(void* sender, tUIMouseEventArgs* args);
    long mGetMaxAllowedPageWidth();

    // Opening. mOpenFileForReading starts the dialog thread and returns at
    // once; the chosen path is opened by the next frame.
    bool mOpenFileForReading();
    static void* GetFileForReading(void* request);
    // The dialog and its outcome, stored in the request the thread was given.
    static void mChooseFileForReading(void* request);
    // Always false: the outcome arrives through the load status.
    bool mLoadComicBook(const tString& path, bool force);
    bool mLoadChapter(long chapter, long startPage);
    void mWaitForNextPageToFinishLoading();
    void mTearDownPreviousComicBook();
    void mPlayLoadingMovie();
    void mPauseLoadingMovie();
    void mLoadStoredBookmarks();
    // The error dialog of a load that ended with status: its text by the
    // table, "Error_Unknown" when the table gives none.
    void mShowLoadError(long status);

    // Showing pages.
    long mGetPartnerPage(long page);
    static long gHandleGetPartnerPage(void* screen, long page);
    bool mSetCurrentPage(unsigned long page, long direction);
    // How page shows when turned to without the animation: moved to its
    // pair's anchor, in the view its format asks for (count 1 or 2, forced
    // for a single page or a spread half), with its partner when it has one.
    struct tShownPages
    {
        unsigned long fPage = 0;
        long fCount = 1;
        bool fForced = false;
        bool fPair = false;
    };
    tShownPages mShownPages(tComicBookChapter& chapter, unsigned long page);
    // The display's animated turn toward page, ending on a pair or one page;
    // false when the display could not start it.
    bool mStartAnimatedTurn(unsigned long page, long direction, bool pair);
    void mOnFinishedPageChange();
    static void mOnFinishedPageChange(tUIControl* display, void* screen);
    // The arrows follow the pages when a stand-in gives way to its page.
    static void mOnStandInReplaced(tUIControl* display, void* screen);
    static void mOnPageNotCached(void* screen);
    void mRepositionArrowButtons();
    void mSetNumOfPagesButton(unsigned long count, bool forced);
    void mGetPagesInCenter(std::pair<long, long>& pages);
    long mGetActualNumberOfDisplayedCenterPages();
    bool mIsPageInCenter(long page);

    // Navigation and input (tReaderScreenNavigation.cpp).
    static unsigned long mGetButtonValue(const tString& name);
    void mHandlePageTurn(bool forward, bool step);
    // Count turns by a page or pair at once: the page count turns without
    // the animation would end on, shown in one layout.
    void mHandlePageTurns(bool forward, long count);
    tReaderPaging::tTurnState mTurnState(tComicBookChapter& chapter);
    bool mHandlePanelTurn(bool forward, bool step);
    bool mGetCurrentPanelRect(rect2D<long>& rect);
    bool mHandleTopRightButtons(unsigned long value);
    void mHandleNavigationButtons(unsigned long value);
    void mKeyDownEventHandler(void* sender, tUIKeyEventArgs* args);
    void mMouseWheelHandler(void* sender, tUIMouseEventArgs* args);
    void mEnableNavigationButtons();
    void mTogglePageDirectionButton();
    void mPlayMovieFile(const tString& path);

    // Shelf contents (tReaderScreenShelf.cpp), kept by the shelf's contents
    // object: the mode, the icons, the selection and the two labels.
    void mCreateShelfPopup();
    void mClearShelf();
    void mRepopulateShelf(long mode);
    void mUpdateSelectedThumbnails();
    long mGetThumbnailIndexOfSelectedBook();
    tReaderShelf& mGetShelfContents() const { return *fShelfContents; }
    long mGetShelfMode() const { return fShelfContents->shelfMode; }

    // Zoom bar (tReaderScreenZoom.cpp). The bar of the page layout starts in
    // the stored mode, collapsed, with the reader's callbacks; the menu is a
    // popup of the top-right "ZoomButton". Showing builds the image to zoom
    // from the centre pages (two side by side); hiding for good lets it go.
    void mShowZoomBar(bool animate, long mode);
    void mHideZoomBar(bool reopen);
    // The menu's panel entry follows the book, each frame.
    void mUpdateZoomMenu();
    void mLoadZoomBar(tUIControl* layout);
    void mLoadZoomMenu(tUIControl* layout);
    tAutoPtr<tImage> mCreateZoomedImage(long mode);
    void mZoomImageClicked(long x, long y);
    bool mGetImageOnScreenRect(rect2D<long>& rect);
    static void mZoomImageClickedCallback(void* screen, long x, long y);
    static bool mGetImageOnScreenRect(void* screen, rect2D<long>& rect);
    void mOnZoomBarMenuButtonDown(void* sender, tUIMouseEventArgs* args);
    // Buttons 3 ("ZoomButton") and 4 ("ZoomButtonMenu"), and the Z key with
    // or without Shift; true when handled.
    bool mHandleZoomButton(unsigned long value);
    bool mHandleZoomKey(bool shift);

    // Bookmarks (tReaderScreenBookmarks.cpp).
    bool mBookmarkHasFocus();
    void mOnBookmarkButtonClick();
    void mPositionBookmark();
    void mAutoShowOrHideBookmark();
    void mHideBookmark(bool animate);
    void mBookmarkPage(long page, bool on);
    void mSaveBookmarkNote();
    void mDeleteBookmark();
    void mJumpToBookmarkAt(long chapter, long page);
    tBookmark* mGetBookmarkPanel() const { return fBookmarkPanel; }

    // What a look from outside needs.
    const tString& mGetBookPath() const { return fBookPath; }
    tComicBook* mGetBook() const { return fBook; }
    tChapterLoadManager* mGetLoadManager() const { return fLoadManager; }
    const std::vector<tString>& mGetHistoryPaths() const { return fHistoryPaths; }
    tDropDownList* mGetHistoryDropDown() const { return fHistoryDropDown; }
    tPageDisplay* mGetPageDisplay() const { return fPageDisplay; }
    tZoomBar* mGetZoomBar() const { return fZoomBar; }
    tPopupControl* mGetZoomMenu() const { return fZoomMenu; }
    long mGetFirstPageWidth() const { return fFirstPageWidth; }
    tIconBar* mGetShelf() const { return fShelf; }
    tRichText* mGetHintText() const { return fHintText; }
    tUIControl* mGetLeftArrow() const { return fLeftArrow; }
    tUIControl* mGetRightArrow() const { return fRightArrow; }
    tJXQMovieControl* mGetLoadingMovie() const { return fLoadingMovie; }
    long mGetCurrentPage() const { return fCurrentPage; }
    long mGetCurrentChapter() const { return fCurrentChapter; }
    long mGetPageDirection() const { return fPageDirection; }
    // Panel by panel: the zoom bar turns it on and off.
    bool mIsPanelZoomActive() const { return fPanelZoomActive; }
    void mSetPanelZoomActive(bool active) { fPanelZoomActive = active; }
    unsigned long mGetCurrentPanel() const { return fCurrentPanel; }
    long mGetPanelOnSecondPage() const { return fPanelOnSecondPage; }
    long mGetPendingPanelAction() const { return fPendingPanelAction; }
    long mGetUIMode() const { return fUIMode; }
    long mGetPagesMode() const { return fPagesMode; }
    bool mIsBookShown() const { return fBookShown; }
    bool mIsPageChangeDone() const { return fPageChangeDone; }
    long mGetAnimatedTurnsStarted() const { return fTurnsStarted; }
    bool mGetShelfHideRequest() const { return fShelfHideRequest; }
    bool mGetShelfAutoShow() const { return fShelfAutoShow; }
    bool mIsHintFading() const { return fHintFading; }
    long mGetShelfTop() const { return fShelfTop; }
    long mGetShelfRevealLine() const { return fShelfRevealLine; }
    long mGetShelfHideRate() const { return fShelfHideRate; }
    const tUIRect& mGetShellBottomRect() const { return fShellBottomRect; }
    const tUIRect& mGetBottomCenterRect() const { return fBottomCenterRect; }
    const tUIRect& mGetBottomLeftRect() const { return fBottomLeftRect; }
    const tUIRect& mGetTopRightRect() const { return fTopRightRect; }
    // A path the file dialog chose that the next frame opens.
    bool mHasPendingDialogPath();
    bool mIsFileDialogRunning();

private:
    // The shelf's contents and the bookmarks panel see the screen through it.
    friend class tReaderScreenLink;

    // The bookmarks panel on "PageArea" of the page layout, with the layout's
    // "BookmarksDropDown" as its list (tReaderScreenBookmarks.cpp).
    void mCreateBookmarkPanel(tUIControl* layout);
    // The list at the bookmark button, under it (over it with the Mac layout).
    void mPlaceBookmarkList();

    // What the file-dialog thread shares with the screen; the thread keeps it
    // alive, so the screen may go while a dialog is up.
    struct tDialogRequest
    {
        tMutex fLock;
        tString fStartFolder;
        void* fWindow = nullptr;
        bool fRunning = false;
        bool fChosen = false;
        tString fPath;        // native
        tString fNeutralPath; // of the chosen file
    };

    // The layout loaded from path, with its log printed; null when none.
    tUIControl* mLoadLayout(tUIXmlSerializer& serializer, const char* path);
    // Collapsed or visible; nothing for null.
    static void mShowControl(tUIControl* control, bool show);
    void mShowArrows(bool show);
    // The hint at full opacity with its fade not yet scheduled.
    void mShowHint();
    // The hint's 2 s and fade, each frame.
    void mRunHintCycle(double now);
    void mReadHistoryFile();
    static tString mHistoryFilePath();
    // "HistorySize", kept to 1 to 1,000 entries.
    static long mHistorySize();
    // What each frame does with the load status (a step of mProcessGameLoop).
    void mPollLoad();
    void mTakeDialogPath();
    // Deletes the manager, and a book it opened that no frame took over.
    void mDropLoadManager();
    // Right before each swap: the centre pages about to be shown, marked in
    // the frame trace when they change, with the page bytes held.
    void mTraceCenterPages();
    static void mTraceSwap(void* screen);
    // The current chapter of the open book; null without one.
    tComicBookChapter* mGetCurrentChapterObject() const;
    // The control of that name in the screen's areas; null when none has it.
    tUIControl* mFindAreaControl(const char* name) const;
    // The button's pressed look for a moment, as a hot key gives it.
    void mFlashButton(const char* name);
    tUIControl* mFindShellControl(const char* name) const;

    // The book and the reading position.
    tString fBookPath;
    tComicBook* fBook = nullptr; // owned
    long fCurrentPage = 0;
    long fCurrentChapter = 0;
    long fPagesMode = 1;
    long fPageDirection = 0;
    // History, newest first.
    std::vector<tString> fHistoryPaths;
    tDropDownList* fHistoryDropDown = nullptr;
    // The drop-down's items are being moved by the screen itself.
    bool fUpdatingHistory = false;

    // Controls of the layouts, owned by the control tree.
    tPageDisplay* fPageDisplay = nullptr;
    tIconBar* fShelf = nullptr;
    tZoomBar* fZoomBar = nullptr;
    tRichText* fHintText = nullptr;
    tUIControl* fBack2EndButton = nullptr;
    tUIControl* fBackButton = nullptr;
    tUIControl* fForwardButton = nullptr;
    tUIControl* fForward2EndButton = nullptr;
    tUIControl* fLeftArrow = nullptr;
    tUIControl* fRightArrow = nullptr;
    tJXQMovieControl* fLoadingMovie = nullptr;
    tPopupControl* fZoomMenu = nullptr;
    // The menu's entries and their labels by index, as loaded.
    tStackLayout* fZoomMenuEntries[3] = {};
    tUIControl* fZoomMenuLabels[3] = {};
    // The first entry with tag 3, the panels; -1 for none.
    int fZoomMenuPanelEntry = -1;
    // Each entry's skin as last given: plain, the current mode or under the mouse.
    const char* fZoomMenuEntrySkins[3] = {};
    // Owned; made with the page layout when it has a "PageArea".
    tBookmark* fBookmarkPanel = nullptr;
    tComicBookLibrary* fLibrary = nullptr; // the globals'

    bool fHintFading = false;
    bool fBookShown = false;
    bool fPageChangeDone = true;
    bool fReopenZoomBar = false;
    bool fShelfHideRequest = false;
    bool fShelfShownByMouse = false;
    bool fShelfAutoShow = true;
    long fShelfTop = 0;
    long fShelfRevealLine = 0;
    long fUIMode = 0;

    // Panel zoom.
    long fPendingPanelAction = 0;
    bool fPanelZoomActive = false;
    unsigned long fCurrentPanel = 0;
    long fFirstPageWidth = 0;
    long fPanelOnSecondPage = 0;
    long fPageBeforeTwoPages = 0;

    long fShelfHideRate = 10;
    long fShelfMaxScrollRate = 10;

    // Shelf contents: made with the screen, the link first.
    std::unique_ptr<tReaderScreenLink> fLink;
    std::unique_ptr<tReaderShelf> fShelfContents;

    // Owned: the running load, or null.
    tChapterLoadManager* fLoadManager = nullptr;

    tUIRect fShellBottomRect;
    tUIRect fBottomLeftRect;
    tUIRect fBottomCenterRect;
    tUIRect fTopRightRect;

    std::shared_ptr<tDialogRequest> fDialog;
    // The centre pages last marked in the frame trace.
    std::pair<long, long> fTracedCenter{-1, -1};
    // Animated turns started and ended, and those counts last marked in the
    // frame trace.
    bool fAnimatedTurnRuns = false;
    long fTurnsStarted = 0;
    long fTurnsEnded = 0;
    std::pair<long, long> fTracedTurns{0, 0};
    // The key event the reader last took and the frame it came in: the shell
    // gets a key twice when the focus is inside it (on its way up from the
    // focused control, then as a keyboard listener), and it turns once.
    const void* fLastKeyTaken = nullptr;
    long fLastKeyFrame = -1;
    // Turn keys: the frame the last one turned in, and those that came after
    // it in that frame (forward ones +1, back ones -1), for the end of the
    // frame to turn by.
    long fTurnKeyFrame = -1;
    long fPendingTurns = 0;
    // The centre pages last marked were drawn by stand-ins.
    bool fTracedStandIn = false;
};
