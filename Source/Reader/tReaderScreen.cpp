// The reader screen: its fields, layouts and named controls, attaching and
// detaching, preferences, and the work of each frame.

#include "Source/Reader/tReaderScreen.h"

#include "Application/tGameLoopParams.h"
#include "Graphics/OpenGL/tTextureDevice.h"
#include "Image/Codecs/tJXQSpriteMovie.h"
#include "Image/tImage.h"
#include "Source/ComicBook/tBookLoadManager.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/ComicBook/tComicBookPage.h"
#include "Source/Reader/qReaderScreenSupport.h"
#include "Source/Reader/tBookmark.h"
#include "Source/Reader/tIconBar.h"
#include "Source/Reader/tPageDisplay.h"
#include "Source/Reader/tReaderScreenLink.h"
#include "Source/Reader/tZoomBar.h"
#include "Source/Spine/tFrameTrace.h"
#include "Source/Spine/tKvdGlobals.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tJXQMovieControl.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Files/tUIXmlSerializer.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace ReaderScreen;

double tReaderScreen::fDelayFadeUntilTime = 0.0;
long tReaderScreen::fLastWheelFrameCount = 0;

const char* const tReaderScreen::kZoomMenuButtonNames[3] = {
    "Reader_ZoomBarButton1", "Reader_ZoomBarButton2", "Reader_ZoomBarButton3"};
const char* const tReaderScreen::kZoomMenuLayoutNames[3] = {
    "Reader_ZoomBarMenu_1", "Reader_ZoomBarMenu_2", "Reader_ZoomBarMenu_3"};

// By status: 0 to 19 as the loader gives them, 20 to 30 without a text.
// clang-format off
const char* const tReaderScreen::kChapterLoadErrors[kChapterLoadErrorCount] = {
    /*  0 */ "", "", "", "Error_Permission", "Error_BadIndex",
    /*  5 */ "Error_BigVers", "", "Error_FNF", "Error_Permission", "Error_BadFile",
    /* 10 */ "Error_BadFile", "Error_BadFile", "Error_FNF", "Error_NoFiles", "Error_Permission",
    /* 15 */ "Error_FNF", "", "", "", "Error_FNF",
    /* 20 */ "ChapterLoadError_NotAComic", "", "", "", "",
    /* 25 */ "", "", "", "", "",
    /* 30 */ ""};
// clang-format on

namespace
{

// Layout files loaded by mLoadTopRight, mLoadTopCenter, mLoadBottom and mLoadReaderPage, in that
// order.
const char* const kTopRightLayout = "res://UIXML/ReaderScreen_TopRight.xml";
const char* const kTopCenterLayout = "res://UIXML/ReaderScreen_TopCenter.xml";
const char* const kBottomLayout = "res://UIXML/ReaderScreen_Bottom.xml";
const char* const kPagesLayout = "res://UIXML/ReaderScreen_Pages.xml";

// Looks up a named control under root and casts it. A null root, a missing name or a control of
// another type all give nullptr, so callers test only the result and not whether the layout
// loaded.
template <class T>
T* Find(tUIControl* root, const char* name)
{
    return root != nullptr ? dynamic_cast<T*>(root->mFindControlByName(tString(name))) : nullptr;
}

// The process's resident size now; 0 when it cannot be read.
uint64_t ResidentBytes()
{
    // /proc/self/statm gives sizes in pages, total program size first and resident set second. The
    // resident count times the system page size gives bytes. A file that cannot be opened or
    // parsed leaves resident at 0.
    unsigned long long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%llu %llu", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return uint64_t(resident) * uint64_t(sysconf(_SC_PAGESIZE));
}

} // namespace

tReaderScreen::tReaderScreen(tMainGameLoop* loop)
    : tKvdScreen(loop), fLink(std::make_unique<tReaderScreenLink>(*this)),
      fShelfContents(std::make_unique<tReaderShelf>(fLink.get()))
{
    // Reserves room for the full history length, so adding paths up to that size does not
    // reallocate.
    fHistoryPaths.reserve(static_cast<size_t>(mHistorySize()));
    // The swap observer receives this screen as its argument, and mTraceSwap casts it back. The
    // destructor clears the observer before anything else is torn down.
    tFrameTrace::mSetSwapObserver(&tReaderScreen::mTraceSwap, this);
}

tReaderScreen::~tReaderScreen()
{
    // Cleared first, so no frame swap can trace a screen that is being destroyed.
    tFrameTrace::mClearSwapObserver(this);
    mWaitForNextPageToFinishLoading();
    // Restores the thumbnail height that mLoadReaderPage may have lowered to fit the shelf's
    // icons.
    tComicBookPage::fThumbnailHeight = tComicBookPage::kThumbnailHeight;
    if (fPageDisplay != nullptr)
    {
        // The display outlives this body; it must not call back.
        fPageDisplay->pageChangeFinishedCallback = nullptr;
        fPageDisplay->pageNotCachedCallback = nullptr;
        fPageDisplay->partnerPageCallback = nullptr;
    }
    // A load the frames never finished: its threads end with the manager, and
    // a book it opened but nobody took over goes with it.
    if (fLoadManager != nullptr)
    {
        if (fPageDisplay != nullptr)
            fPageDisplay->mClearAllImages();
        mDropLoadManager();
    }
    // Closed as a new book closes the old one, so quitting keeps the position
    // and the marks.
    mTearDownPreviousComicBook();
    delete fBookmarkPanel;
    fBookmarkPanel = nullptr;
    // The shelf's labels without a parent go with the shelf's contents (a
    // label in an icon goes with the control tree).
}

tUIControl* tReaderScreen::mLoadLayout(tUIXmlSerializer& serializer, const char* path)
{
    // Clearing before the load means the printed log holds only this file's messages. The fallback
    // message appears only when the serializer logged nothing itself, and the log is cleared again
    // so later loads start empty.
    serializer.mClearErrorLog();
    tUIControl* control = serializer.mLoadControlFromFile(tString(path));
    gPrintLayoutLog(serializer);
    if (control == nullptr && serializer.mGetErrorLog().empty())
        std::fprintf(stderr, "ComicReader: cannot load the layout %s\n", path);
    serializer.mClearErrorLog();
    return control;
}

tUIControl* tReaderScreen::mFindShellControl(const char* name) const
{
    // Controls are looked up only inside the UIShell control. With no shell the result is nullptr.
    tUIControl* shell = tUIManager::mFindControlByName(tString("UIShell"));
    return shell != nullptr ? shell->mFindControlByName(tString(name)) : nullptr;
}

void tReaderScreen::mShowControl(tUIControl* control, bool show)
{
    if (control != nullptr)
        control->mSetVisibility(show ? kVisibilityVisible : kVisibilityCollapsed);
}

void tReaderScreen::mCreate()
{
    fLibrary = gKvdGlobals.mGetLibrary();
    tUIXmlSerializer serializer;
    // The Mac layout puts its top-right controls inside the bottom bar instead, through
    // mLoadBottom.
    if (!gKvdGlobals.mIsMacLayout())
        mLoadTopRight(serializer, nullptr);
    mLoadTopCenter(serializer);
    mLoadBottom(serializer);
    mLoadReaderPage(serializer);
    // The stored UI mode is only read here. It is applied once the screen is attached, in
    // mFinishAttachingToUI.
    fUIMode = UserInt(kReaderUIModeKey, 0);
}

void tReaderScreen::mLoadTopRight(tUIXmlSerializer& serializer, tUIControl* parent)
{
    tUIControl* layout = mLoadLayout(serializer, kTopRightLayout);
    if (layout == nullptr)
        return;
    // With a parent, the layout goes first among the parent's children. Without one, it fills the
    // shell's top-right area.
    if (parent != nullptr)
    {
        if (!parent->mInsertControlAt(layout, 0))
            delete layout;
    }
    else
        mAttachToUIShell(kShellAreaTopRight, layout);
    mLoadZoomMenu(layout);
    mUpdateZoomMenu();
}

void tReaderScreen::mLoadTopCenter(tUIXmlSerializer& serializer)
{
    tUIControl* layout = mLoadLayout(serializer, kTopCenterLayout);
    if (layout != nullptr)
        mAttachToUIShell(kShellAreaTopCenter, layout);
    // The Mac layout keeps the history list in the shell. Otherwise it is looked up in the
    // top-centre layout, and Find gives nullptr when that layout failed to load.
    fHistoryDropDown = gKvdGlobals.mIsMacLayout()
                           ? dynamic_cast<tDropDownList*>(
                                 tUIManager::mFindControlByName(tString("UIShell_HistoryDropDown")))
                           : Find<tDropDownList>(layout, "ComicHistoryDropDown");
    if (fHistoryDropDown != nullptr)
        fHistoryDropDown->fSelectedItemChangedEvent.mAddHandler<tReaderScreen>(
            this, &tReaderScreen::mHistoryDropDownHandler);
    // The history file is read even when no drop-down was found.
    mReadHistoryFile();
}

void tReaderScreen::mLoadBottom(tUIXmlSerializer& serializer)
{
    tUIControl* layout = mLoadLayout(serializer, kBottomLayout);
    if (layout == nullptr)
        return;
    mAttachToUIShell(kShellAreaBottom, layout);
    if (tUIControl* centre = layout->mFindControlByName(tString("Reader_BottomCenter")))
    {
        // The four end and step buttons stay null when Reader_BottomCenter is missing.
        fBack2EndButton = centre->mFindControlByName(tString("Back2EndButton"));
        fBackButton = centre->mFindControlByName(tString("BackButton"));
        fForwardButton = centre->mFindControlByName(tString("ForwardButton"));
        fForward2EndButton = centre->mFindControlByName(tString("Forward2EndButton"));
    }
    if (gKvdGlobals.mIsMacLayout())
        if (tUIControl* right = layout->mFindControlByName(tString("Reader_BottomRight")))
            mLoadTopRight(serializer, right);
}

void tReaderScreen::mLoadReaderPage(tUIXmlSerializer& serializer)
{
    tUIControl* layout = mLoadLayout(serializer, kPagesLayout);
    if (layout == nullptr)
        return;
    layout->fSizeChangedEvent.mAddHandler<tReaderScreen>(this,
                                                         &tReaderScreen::mSizeChangedEventHandler);
    mAttachToUIShell(kShellAreaCenter, layout);

    fLeftArrow = Find<tButton>(layout, "LeftArrow");
    fRightArrow = Find<tButton>(layout, "RightArrow");

    fPageDisplay = Find<tPageDisplay>(layout, "PageDisplay");
    if (fPageDisplay != nullptr)
    {
        // A turn shows what is there and never waits for a page.
        fPageDisplay->mSetWaitForPages(false);
        mShowSidePages(UserTruth("ShowSidePages", true));
        // Each callback is a static member that receives this screen through the matching
        // user-data field.
        fPageDisplay->pageChangeFinishedCallback = &tReaderScreen::mOnFinishedPageChange;
        fPageDisplay->pageChangeFinishedUserData = this;
        fPageDisplay->standInReplacedCallback = &tReaderScreen::mOnStandInReplaced;
        fPageDisplay->standInReplacedUserData = this;
        fPageDisplay->pageNotCachedCallback = &tReaderScreen::mOnPageNotCached;
        fPageDisplay->pageNotCachedUserData = this;
        fPageDisplay->partnerPageCallback = &tReaderScreen::gHandleGetPartnerPage;
        fPageDisplay->partnerPageUserData = this;
    }

    fShelf = Find<tIconBar>(layout, "Shelf");
    if (fShelf != nullptr)
    {
        // Collapsed is hidden: the mouse shows it from there.
        fShelf->mSetVisibility(kVisibilityCollapsed);
        fShelf->mMarkHidden();
        // Negative settings are clamped to 0 wherever they are passed on as unsigned, here and
        // when the shelf is hidden in mProcessGameLoop.
        fShelfHideRate = SettingInt("ShelfHideRate", 200);
        fShelfMaxScrollRate = SettingInt("ShelfMaxScrollRate", 500);
        fShelf->mSetMaxScrollRate(static_cast<unsigned long>(std::max(fShelfMaxScrollRate, 0L)));
        fShelf->mSetIconSkew(SettingInt("ThumbnailXAxisSkew", 10),
                             SettingInt("ThumbnailYAxisSkew", 5));
        // Page thumbnails are made no higher than the shelf draws its icons.
        if (fShelf->mGetMaxIconHeight() > 0)
            tComicBookPage::fThumbnailHeight = std::min<unsigned long>(
                tComicBookPage::kThumbnailHeight,
                static_cast<unsigned long>(fShelf->mGetMaxIconHeight()));
        mCreateShelfPopup();
    }
    // The shelf is cleared and its labels are made even when no shelf was found.
    mClearShelf();
    fShelfContents->mMakeShelfLabels();

    fHintText = Find<tRichText>(layout, "HintText");
    mLoadZoomBar(layout);
    mCreateBookmarkPanel(layout);

    fLoadingMovie = Find<tJXQMovieControl>(layout, "LoadingMovie");
    if (fLoadingMovie != nullptr)
    {
        if (fShelf != nullptr)
        {
            // With a shelf, the loading movie leaves its layout parent and becomes the shelf's
            // first child.
            if (tUIControl* parent = fLoadingMovie->mGetParent())
                parent->mRemoveControl(fLoadingMovie);
            fShelf->mInsertControlAt(fLoadingMovie, 0);
        }
        const tString name = SettingString("LoadingMovieName");
        if (!name.mIsEmpty())
        {
            tString path;
            tUIManager::mGetActualPath(tString("res://UI/Reader/") + name, path);
            // The control takes the movie's own size only when the movie loads. An empty setting
            // loads nothing.
            if (fLoadingMovie->mLoadMovie(path))
                if (const tJXQSpriteMovie* movie = fLoadingMovie->mGetMovie())
                    fLoadingMovie->mSetSize(movie->fWidth, movie->fHeight);
        }
        // Whatever loaded, the movie starts collapsed at frame 0 and plays at 60 frames a second.
        fLoadingMovie->mSetFramesPerSecond(60.0);
        fLoadingMovie->mSetCurrentMovieFrame(0);
        fLoadingMovie->mSetVisibility(kVisibilityCollapsed);
    }
}

void tReaderScreen::mFinishAttachingToUI()
{
    if (tUIControl* shell = tUIManager::mFindControlByName(tString("UIShell")))
    {
        // These handlers are registered on the shell and removed in mWillDetachFromUI with the
        // same member pointers, so attaching and detaching must come in pairs.
        shell->fMouseMoveEvent.mAddHandler<tReaderScreen>(this, &tReaderScreen::mMouseMoveHandler);
        shell->fKeyDownEvent.mAddHandler<tReaderScreen>(this, &tReaderScreen::mKeyDownEventHandler);
        shell->fMouseWheelEvent.mAddHandler<tReaderScreen>(this,
                                                           &tReaderScreen::mMouseWheelHandler);
        tUIManager::mAddKeyboardListener(shell);
    }
    if (gKvdGlobals.mIsMacLayout())
    {
        mShowControl(mFindShellControl("UIShell_SearchBarLayout"), false);
        mShowControl(mFindShellControl("UIShell_ReaderHistoryLayout"), true);
    }
    mUpdateUIRects();
    if (fPageDisplay != nullptr)
    {
        // A negative actual height becomes 0 before the unsigned cast.
        fPageDisplay->maxPageHeight =
            static_cast<unsigned long>(std::max(fPageDisplay->mGetActualHeight(true), 0L));
        fPageDisplay->maxPageWidth = static_cast<unsigned long>(mGetMaxAllowedPageWidth());
        // A book that is already open is shown again at its current page under the new limits.
        if (fBook != nullptr && fCurrentPage >= 0)
            mSetCurrentPage(static_cast<unsigned long>(fCurrentPage), 0);
    }
    mAutoShowOrHideBookmark();
    mLoadUserPrefs();
    // mLoadUserPrefs may first apply the stored mode when a reader start mode is pending. The mode
    // in fUIMode is then applied in any case, and a hint is shown for any mode other than 0.
    mChangeUIMode(fUIMode);
    if (fUIMode != 0 && fHintText != nullptr)
    {
        fHintText->mSetText(Text("Hint_UIMode_Mac"));
        mShowHint();
    }
}

void tReaderScreen::mWillDetachFromUI()
{
    // Saved first, so the zoom mode is written to the user preferences on every detach.
    mSaveUserPrefs();
    if (tUIControl* shell = tUIManager::mFindControlByName(tString("UIShell")))
    {
        shell->fMouseMoveEvent.mRemoveHandler<tReaderScreen>(this,
                                                             &tReaderScreen::mMouseMoveHandler);
        shell->fKeyDownEvent.mRemoveHandler<tReaderScreen>(this,
                                                           &tReaderScreen::mKeyDownEventHandler);
        shell->fMouseWheelEvent.mRemoveHandler<tReaderScreen>(this,
                                                              &tReaderScreen::mMouseWheelHandler);
        tUIManager::mRemoveKeyboardListener(shell);
    }
    mHideBookmark(false);
    if (gKvdGlobals.mIsMacLayout())
    {
        mShowControl(mFindShellControl("UIShell_SearchBarLayout"), true);
        mShowControl(mFindShellControl("UIShell_ReaderHistoryLayout"), false);
    }
    if (fZoomMenu != nullptr && fZoomMenu->mIsVisible())
        fZoomMenu->mSetVisibility(kVisibilityCollapsed);
}

void tReaderScreen::mLoadUserPrefs()
{
    // Acts once per pending request: the flag is cleared before the stored mode is applied.
    if (!gKvdGlobals.fReaderStartModePending)
        return;
    gKvdGlobals.fReaderStartModePending = false;
    mChangeUIMode(UserInt(kReaderUIModeKey, 0));
}

void tReaderScreen::mSaveUserPrefs()
{
    // Nothing is saved without a zoom bar or a preferences store.
    if (fZoomBar != nullptr && gUserPrefs != nullptr)
        gUserPrefs->mSetPrefsInt32s(tString("ZoomMode"), long(fZoomBar->mGetZoomMode()));
}

void tReaderScreen::mRestoreFocusToPageArea()
{
    if (tUIControl* display = tUIManager::mFindControlByName(tString("PageDisplay")))
        tUIManager::mSetFocus(display);
}

void tReaderScreen::mProcessGameLoop(tGameLoopParams* params)
{
    if (params == nullptr)
        return;
    // On shutdown the frame only calls mWaitForNextPageToFinishLoading and does none of the other
    // work.
    if (params->fCurrentState == kGameLoopShutDown)
    {
        mWaitForNextPageToFinishLoading();
        return;
    }
    mTakeDialogPath();
    if (fPendingTurns != 0)
    {
        // The count is cleared before the turns run, so turns queued while they run wait for the
        // next frame. The sign gives the direction and the size the count: -3 becomes a backward
        // request with a count of 3.
        const long turns = fPendingTurns;
        fPendingTurns = 0;
        mHandlePageTurns(turns > 0, std::labs(turns));
    }
    // A turn the display dropped without ending it (its pages cleared) still
    // ends the page change, so that the wheel and the arrows come back.
    if (fAnimatedTurnRuns && fPageDisplay != nullptr && fPageDisplay->transition == 0)
        mOnFinishedPageChange();
    mPollLoad();
    mUpdateZoomMenu();
    if (fShelf != nullptr && fShelfHideRequest)
    {
        // A hide request is carried out once the shelf is fully shown, and dropped when the shelf
        // is already hidden. In any other state it stays pending for a later frame.
        const tIconBar::eShelfState state = fShelf->mGetShelfState();
        if (state == tIconBar::kShelfShown)
        {
            fShelf->mHideBar(static_cast<unsigned long>(std::max(fShelfHideRate, 0L)));
            fShelfHideRequest = false;
        }
        else if (state == tIconBar::kShelfHidden)
            fShelfHideRequest = false;
    }
    // However the shelf came to show, it shows the icons of where the reader is.
    if (fShelf != nullptr && fShelf->mGetShelfState() != tIconBar::kShelfHidden)
        fShelfContents->mBringUpToDate();
    mRunHintCycle(params->fFrameTime);
}

void tReaderScreen::mTraceCenterPages()
{
    if (!tFrameTrace::mIsOn() || fPageDisplay == nullptr)
        return;
    // Both pages start at -1 and are read only when the layout is valid and the slot holds a
    // bitmap.
    std::pair<long, long> shown{-1, -1};
    if (fPageDisplay->layoutValid)
    {
        if (fPageDisplay->displaySlots[tPageDisplay::kCenterPage].bitmap != nullptr)
            shown.first = fPageDisplay->mGetPageNumberGivenPosition(tPageDisplay::kCenterPage);
        if (fPageDisplay->displaySlots[tPageDisplay::kCenterPartnerPage].bitmap != nullptr)
            shown.second =
                fPageDisplay->mGetPageNumberGivenPosition(tPageDisplay::kCenterPartnerPage);
    }
    // Animated turns: "turn=end" with the first frame after one ended,
    // "turn=start" with the first frame of one, "turn" with every frame
    // while one runs.
    if (fTurnsEnded != fTracedTurns.second)
        tFrameTrace::mMark("turn=end");
    if (fTurnsStarted != fTracedTurns.first)
        tFrameTrace::mMark("turn=start");
    if (fPageDisplay->transition != 0)
        tFrameTrace::mMark("turn");
    fTracedTurns = {fTurnsStarted, fTurnsEnded};
    // The frame about to be shown has these: its swap carries the mark, with
    // the two pages ("centre=first,second", -1 for none) and the bytes the
    // chapter's pages (encoded), the display (decoded) and the page
    // thumbnails hold ("held=encoded,decoded,thumbnails", decoded as the
    // display's budget counts it: its page textures too), then the textures
    // of the display's pages and of its stand-ins, of the shelf's icons and of
    // the whole program, the bytes the allocator keeps free and the resident
    // size ("bytes=pageTextures,standIns,iconTextures,allTextures,heapFree,
    // resident");
    // "standin" when a
    // stand-in draws one of them, and "full" with the first frame after that
    // in which they are drawn by themselves.
    const bool standIn =
        shown.first >= 0 && (fPageDisplay->mShowsStandIn(tPageDisplay::kCenterPage) ||
                             fPageDisplay->mShowsStandIn(tPageDisplay::kCenterPartnerPage));
    if (shown == fTracedCenter && shown.first >= 0 && fTracedStandIn && !standIn)
        tFrameTrace::mMark("full");
    fTracedStandIn = standIn;
    // The byte counts are gathered only when the centre pages change, not on every frame.
    if (shown != fTracedCenter && shown.first >= 0)
    {
        tFrameTrace::mMark("pages");
        if (standIn)
            tFrameTrace::mMark("standin");
        uint64_t encoded = 0;
        uint64_t thumbnails = 0;
        if (const tComicBookChapter* chapter = mGetCurrentChapterObject())
        {
            encoded = chapter->mGetHeldImageBytes();
            // Thumbnail bytes are the row width in bytes times the height, summed over the
            // chapter's pages that have a thumbnail.
            for (unsigned long page = 0; page < chapter->mGetPageListSize(); ++page)
                if (const tImage* thumbnail = chapter->mGetPageThumbnail(page))
                    thumbnails +=
                        uint64_t(thumbnail->mGetRowWidthInBytes()) * thumbnail->mGetHeight();
        }
        const std::string centre =
            "centre=" + std::to_string(shown.first) + "," + std::to_string(shown.second);
        tFrameTrace::mMark(centre.c_str());
        const std::string held = "held=" + std::to_string(encoded) + "," +
                                 std::to_string(fPageDisplay->mGetHeldDecodedBytes()) + "," +
                                 std::to_string(thumbnails);
        tFrameTrace::mMark(held.c_str());
        // fordblks is the total free bytes the glibc allocator holds, as reported by mallinfo2.
        const struct mallinfo2 heap = mallinfo2();
        const auto [pageTextures, standIns] = fPageDisplay->mGetHeldTextureBytes();
        const std::string bytes =
            "bytes=" + std::to_string(pageTextures) + "," + std::to_string(standIns) + "," +
            std::to_string(fShelfContents->mGetHeldTextureBytes()) + "," +
            std::to_string(tTextureDevice::mGet()->mGetHeldBytes()) + "," +
            std::to_string(heap.fordblks) + "," + std::to_string(ResidentBytes());
        tFrameTrace::mMark(bytes.c_str());
    }
    fTracedCenter = shown;
}

void tReaderScreen::mTraceSwap(void* screen)
{
    // Static trampoline for the frame-trace swap observer. The pointer is the screen registered in
    // the constructor.
    if (screen != nullptr)
        static_cast<tReaderScreen*>(screen)->mTraceCenterPages();
}

tComicBookChapter* tReaderScreen::mGetCurrentChapterObject() const
{
    // Gives nullptr without a book or with a negative chapter; otherwise the book decides.
    if (fBook == nullptr || fCurrentChapter < 0)
        return nullptr;
    return fBook->mGetChapter(static_cast<unsigned long>(fCurrentChapter));
}

tUIControl* tReaderScreen::mFindAreaControl(const char* name) const
{
    // Roots are searched in fAreaControls order, null roots are skipped, and the first match wins.
    for (tUIControl* root : fAreaControls)
        if (root != nullptr)
            if (tUIControl* control = root->mFindControlByName(tString(name)))
                return control;
    return nullptr;
}

void tReaderScreen::mFlashButton(const char* name)
{
    // A name that is missing or that names something other than a button does nothing.
    if (auto* button = dynamic_cast<tButtonBase*>(mFindAreaControl(name)))
        button->mFlash();
}
