// The library screen: building it from its layouts, attaching, the frame's
// work, tabs, buttons, imports and their report, and the covers the cover
// thread finished.

#include "Source/Library/tLibraryScreen.h"

#include "Source/Library/qLibraryCells.h"

#include "Application/tGameLoopParams.h"
#include "Files/tIOUtils.h"
#include "Graphics/tUIBitmapData.h"
#include "Source/Library/tComicBookLibrary.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tFrameTrace.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Store/tDownloadManager.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Modals/tMessageDialog.h"
#include "UserInterface/Modals/tModalManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>

// Builds and runs the library screen on top of tComicDisplayBase. The constructor sizes the
// per-tab lists and loads strings, mCreate loads the layouts and wires their handlers, and
// mFinishAttachingToUI draws the tiles once the screen is attached. The store books tab is built
// from the library contents, with series folded into stack titles owned by fStacks. The
// supported-files tab is recopied from the library when the atomic fSupportedFilesChanged is
// raised. Each frame applies bindings, refreshes files and layout, takes finished covers and runs
// the current tab's work, while buttons are dispatched by name in mButtonEventHandler and a
// frame-trace observer marks changes in the shown tiles and the lit button.
const tUIThickness tLibraryScreen::kAvailableTitlesLayoutPadding(10, 0, 10, 10);
// These defaults are shared by every instance; the constructor replaces them with gStringManager's
// texts when it has them.
tString tLibraryScreen::kReadStr("Read");
tString tLibraryScreen::kDownloadStr("Download");

namespace
{

std::string UTF8(const tString& text)
{
    // A null UTF-8 buffer gives an empty string, which then serves as an ordinary map key.
    const unsigned char* bytes = text.mUTF8Str();
    return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes)) : std::string();
}

using qLibraryCells::Same;

void Show(tUIControl* control, eVisibility visibility)
{
    // Sets the visibility only when it differs from the current one.
    if (control != nullptr && control->mGetVisibility() != visibility)
        control->mSetVisibility(visibility);
}

void Skin(tUIControl* control, const tString& skin)
{
    // Sets the skin only when it differs, as judged by qLibraryCells::Same.
    if (control != nullptr && !Same(control->mGetSkin(), skin))
        control->mSetSkin(skin);
}

// The conversions of a printf format, in order: one letter each ('%%' is
// none); '?' for one with a precision, a length or a '*'.
std::string Conversions(const std::string& format)
{
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] != '%')
            continue;
        // A lone '%' at the end of the format counts as '?'.
        if (++i >= format.size())
        {
            out += '?';
            break;
        }
        if (format[i] == '%')
            continue;
        // Flags and a numeric width are skipped before the conversion letter is read.
        while (i < format.size() && std::string("-+ #0").find(format[i]) != std::string::npos)
            ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9')
            ++i;
        // A '.', a length letter or a '*' lands here, as in "%ld" or "%.2f", giving '?'. The rest
        // of such a conversion is then skipped as plain text, so "%d of %5s %%" gives "ds" and
        // "%ld" gives "?".
        if (i >= format.size() || !std::isalpha(static_cast<unsigned char>(format[i])))
        {
            out += '?';
            continue;
        }
        out += format[i];
    }
    return out;
}

} // namespace

tLibraryScreen::tLibraryScreen(tMainGameLoop* loop) : tComicDisplayBase(loop)
{
    fDatabaseType = tKVDDatabaseInterface::kDatabaseLibrary;
    // One title list and one page per tab; the screen opens on the store books tab.
    fTitleLists.assign(kLibraryTabCount, {});
    fTabPages.assign(kLibraryTabCount, 0);
    fCurrentTab = kStoreBooksTab;
    fRollOverFadeFinished = &tLibraryScreen::mOnFinishedLibraryRollOverFadeChange;
    tString text;
    if (gStringManager.mGetString(text, tString("ReadStr")))
        kReadStr = text;
    if (gStringManager.mGetString(text, tString("Download")))
        kDownloadStr = text;
    // Registered with this screen as context; the destructor clears it with the same pointer.
    tFrameTrace::mSetSwapObserver(&tLibraryScreen::mTraceSwap, this);
}

tLibraryScreen::~tLibraryScreen()
{
    // The observer goes first, so no trace call reaches a screen that is being torn down.
    tFrameTrace::mClearSwapObserver(this);
    // The lists and results are emptied before fStacks releases the stack titles they point at.
    for (std::vector<tTitleData*>& list : fTitleLists)
        list.clear();
    fSearchResults.clear();
    // The tiles and rows still point at the stacks: they never read them again.
    fStacks.clear();
    mDeleteRemovedDownloadRows();
}

// Building

void tLibraryScreen::mCreate()
{
    tComicDisplayBase::mCreate();
    // Read before mBuildStoreBooksTab, which stacks series only when this is set; the default is
    // true.
    if (gSettings != nullptr)
        fUseStacks = gSettings->mGetPrefsITruth(tString("UseTitleStacks"), true);
    // The store tab is built before the supported-files tab is copied.
    mBuildStoreBooksTab();
    mUpdateSupportedFiles();

    tUIXmlSerializer serializer;
    mLoadTopCenter(serializer);
    mLoadTopRight(serializer, nullptr);
    mLoadDownloadsTab();

    if (fMainControl != nullptr)
    {
        if (fTunnelHistory != nullptr && fTileContainer != nullptr)
        {
            // The tiles' top padding clears the tunnel history: 30 pixels high plus margins of 5
            // and 5 gives 40, floored at 0.
            const tUIThickness margin = fTunnelHistory->mGetMargin();
            fTilesPadding.fTop = uint32_t(std::max(
                fTunnelHistory->mGetActualHeight(true) + long(margin.fTop) + long(margin.fBottom),
                0L));
        }
        if (tUIControl* tabs = fMainControl->mFindControlByName("TabStack"))
            for (unsigned long i = 0; i < tabs->mGetControlCount(); ++i)
            {
                tUIControl* tab = tabs->mGetControlAt(i);
                tString skin;
                // Each tab gets a skin formatted with its index; the current tab, if it is at or
                // before the supported-files tab, gets an image index override and is redrawn.
                skin.mStringPrintf(32, kLibraryTabSkin, int(i));
                tab->mSetSkin(skin);
                if (long(i) == fCurrentTab && fCurrentTab <= kSupportedFilesTab)
                    if (auto* button = dynamic_cast<tButtonBase*>(tab))
                    {
                        button->mSetImageIndexOverride(0, 1);
                        button->mInvalidateRendering();
                    }
            }
    }

    mLoadPageController();
    mLoadInfoBoxButtons();

    if (tUIControl* info = mFindControl("DisplayInfoText"))
        info->mSetSkin(tString(kLibraryInfoTextSkin));
    if (fColumnListBox != nullptr)
    {
        fColumnListBox->mSetSkin(tString(kTitlesColumnListBoxSkin));
        fColumnListBox->fMouseLeftButtonDownEvent.mAddHandler<tLibraryScreen>(
            this, &tLibraryScreen::mHandleColumnListBoxLeftMouseButtonDown);
        // Only the first five columns get mColumnSortMethod, with this screen as its context.
        for (unsigned long column = 0; column < 5 && column < fColumnListBox->mGetColumnCount();
             ++column)
            fColumnListBox->mSetColumnCompareFunction(column, &tLibraryScreen::mColumnSortMethod,
                                                      this);
    }
    if (tUIControl* titles = fMainControl != nullptr
                                 ? fMainControl->mFindControlByName("Titles")
                                 : nullptr)
    {
        // Mouse moves and left clicks over the titles area drive the roll-over popup and tile
        // clicks.
        titles->fMouseMoveEvent.mAddHandler<tLibraryScreen>(this,
                                                            &tLibraryScreen::mHandleMouseEvent);
        titles->fMouseLeftButtonDownEvent.mAddHandler<tLibraryScreen>(
            this, &tLibraryScreen::mHandleTileMouseClickEvent);
    }

    mLoadRollOverPopup();
    mMeasureTilePitch();
    // The tiles load it from their own layout.
    fDefaultCover.reset();
}

void tLibraryScreen::mBuildStoreBooksTab()
{
    tComicBookLibrary* library = gKvdGlobals.mGetLibrary();
    std::vector<tTitleData*>& tab = fTitleLists[kStoreBooksTab];
    tab.clear();
    if (library == nullptr)
        return;
    const std::vector<tTitleData*>& contents = library->mGetLibraryContents();
    // The last present issue of each series: a series is stacked when a
    // present issue follows its first one.
    std::map<std::string, std::size_t> lastPresent;
    // First pass: for each series name, the index of its last issue with a local copy.
    if (fUseStacks)
        for (std::size_t i = 0; i < contents.size(); ++i)
            if (contents[i] != nullptr && contents[i]->mIsLocalCopyPresent())
                lastPresent[UTF8(contents[i]->mGetData(tTitleData::Comic_Title))] = i;
    std::set<std::string> stacked;
    for (std::size_t i = 0; i < contents.size(); ++i)
    {
        tTitleData* title = contents[i];
        if (title == nullptr)
            continue;
        if (!fUseStacks)
        {
            tab.push_back(title);
            continue;
        }
        const tString& name = title->mGetData(tTitleData::Comic_Title);
        const std::string key = UTF8(name);
        // Later issues of a series that is already stacked are left out, because its stack stands
        // for them.
        if (stacked.count(key) != 0)
            continue;
        const auto present = lastPresent.find(key);
        // A title is listed alone unless a present issue of its series comes after it. With issues
        // at 2, 5 and 7 and issue 5 present, index 2 starts a stack and 5 and 7 are skipped; with
        // only issue 2 present, all three are listed alone.
        if (present == lastPresent.end() || present->second <= i)
        {
            tab.push_back(title);
            continue;
        }
        // The stack is owned by fStacks, while the tab keeps a raw pointer to it.
        auto stack = std::make_unique<tTitleData>();
        stack->mConvertToStack(name);
        stacked.insert(key);
        std::vector<tTitleData*> members;
        library->mFindTitlesForStack(stack.get(), members);
        if (!members.empty())
        {
            tTitleData* cover = members.front();
            for (tTitleData* member : members)
            {
                // The cover is the highest issue number when both numbers parse as positive, so
                // "3", "10" and "7" pick 10. Otherwise the member with the same or a later release
                // date wins. Ties go to the later member.
                const int a = std::atoi(UTF8(member->mGetData(tTitleData::ISSUE_Num)).c_str());
                const int b = std::atoi(UTF8(cover->mGetData(tTitleData::ISSUE_Num)).c_str());
                if (a > 0 && b > 0 ? a >= b
                                   : !(member->mGetData(tTitleData::RELEASE_DATE) <
                                       cover->mGetData(tTitleData::RELEASE_DATE)))
                    cover = member;
            }
            // The stack shows its chosen member's cover.
            stack->mAddData(tTitleData::Cover_Name,
                            reinterpret_cast<const char*>(
                                cover->mGetData(tTitleData::Cover_Name).mUTF8Str()));
        }
        tab.push_back(stack.get());
        fStacks.push_back(std::move(stack));
    }
}

void tLibraryScreen::mLoadTopCenter(tUIXmlSerializer&)
{
    if (tUIControl* layout = mLoadLayoutControl(kTopCenterLayout))
        mAttachToUIShell(kShellAreaTopCenter, layout);
}

void tLibraryScreen::mLoadTopRight(tUIXmlSerializer&, tUIControl*)
{
    tUIControl* layout = mLoadLayoutControl(kTopRightLayout);
    if (layout == nullptr)
        return;
    mAttachToUIShell(kShellAreaTopRight, layout);
    // The help button shares the common button handler, which dispatches by name.
    if (auto* help = dynamic_cast<tButtonBase*>(layout->mFindControlByName(kHelpButton)))
        help->fClickEvent.mAddHandler<tLibraryScreen>(this, &tLibraryScreen::mButtonEventHandler);
}

void tLibraryScreen::mLoadPageController()
{
    if (fPageButtonContainer == nullptr)
        return;
    // The container is emptied first, so a second call does not leave two controllers in it.
    fPageButtonContainer->mDeleteControls();
    tUIControl* controller = mLoadLayoutControl(kPageControllerLayout);
    if (controller == nullptr)
        return;
    fPageButtonContainer->mAddControl(controller);
    // Previous and next share the handler, which adds the button's tag to the page.
    for (const char* name : {kPreviousPageButton, kNextPageButton})
        if (auto* button = dynamic_cast<tButtonBase*>(controller->mFindControlByName(name)))
            button->fClickEvent.mAddHandler<tLibraryScreen>(this,
                                                           &tLibraryScreen::mButtonEventHandler);
    if (auto* input = dynamic_cast<tEditText*>(controller->mFindControlByName(kPageInputEditText)))
        input->fKeyDownEvent.mAddHandler<tLibraryScreen>(this, &tLibraryScreen::mHandlePageInput);
}

void tLibraryScreen::mLoadInfoBoxButtons()
{
    tUIControl* buttons = mLoadLayoutControl(kInfoBoxButtonsLayout);
    if (buttons == nullptr)
        return;
    // With no info box to own them, the loaded buttons are deleted.
    if (fListViewInfoBox == nullptr)
    {
        delete buttons;
        return;
    }
    fListViewInfoBox->mAddControl(buttons);
    if (auto* read = dynamic_cast<tButtonBase*>(buttons->mFindControlByName(kReadButton)))
        read->fClickEvent.mAddHandler<tLibraryScreen>(this, &tLibraryScreen::mButtonEventHandler);
}

void tLibraryScreen::mLoadRollOverPopup()
{
    tUIControl* popup = mLoadLayoutControl(kRollOverLayout);
    if (popup == nullptr)
        return;
    // An old popup is deleted only while it has no parent; one that has a parent is left in place.
    if (fRollOverPopup != nullptr && fRollOverPopup->mGetParent() == nullptr)
        delete fRollOverPopup;
    fRollOverPopup = popup;
    // The popup starts fully transparent.
    popup->mSetOpacity(0, 0.0f, nullptr, nullptr);
    for (const char* name : {kReadButton, kInfoButton})
        if (auto* button = dynamic_cast<tButtonBase*>(popup->mFindControlByName(name)))
            button->fClickEvent.mAddHandler<tLibraryScreen>(this,
                                                           &tLibraryScreen::mButtonEventHandler);
}

void tLibraryScreen::mMeasureTilePitch()
{
    const std::string layout = mReadLayout(kTileLayout);
    if (layout.empty())
        return;
    tUIXmlSerializer serializer;
    // A throwaway tile is loaded only to be measured and is freed when the unique_ptr goes out of
    // scope.
    std::unique_ptr<tUIControl> tile(serializer.mLoadControlFromBuffer(
        reinterpret_cast<unsigned char*>(const_cast<char*>(layout.data())), layout.size()));
    gPrintLayoutLog(serializer);
    if (tile == nullptr)
    {
        // From a buffer the serializer's lines do not name the file.
        std::fprintf(stderr, "ComicReader: cannot load the layout %s\n", kTileLayout);
        return;
    }
    const tUIThickness margin = tile->mGetMargin();
    // The pitch is size plus trailing margin: 150 wide with a right margin of 10 gives 160.
    fTilePitch.fWidth = int32_t(tile->mGetActualWidth(true) + long(margin.fRight));
    fTilePitch.fHeight = int32_t(tile->mGetActualHeight(true) + long(margin.fBottom));
}

// Attaching

void tLibraryScreen::mFinishAttachingToUI()
{
    tComicDisplayBase::mFinishAttachingToUI();
    // Set before the tiles are drawn, so the swap observer starts tracing from here.
    fAttached = true;
    // The grid is redrawn when the tile dimensions changed or when no tiles exist yet.
    if (fTileContainer != nullptr &&
        (mUpdateTileDimensions() || fTileContainer->mGetControlCount() == 0))
        mDrawTiles();
    mSetColumnZeroWidth();
    mUpdateTitleInformation();
    // A request made before attaching is honoured once and then cleared.
    if (gKvdGlobals.fGoToDownloads)
    {
        mSwitchToNewTab(kDownloadsTab);
        gKvdGlobals.fGoToDownloads = false;
    }
}

void tLibraryScreen::mSetColumnZeroWidth()
{
    if (fListViewScrollBox == nullptr || fListViewInfoBox == nullptr || fMainControl == nullptr ||
        fColumnListBox == nullptr)
        return;
    tUIControl* parent = fColumnListBox->mGetParent();
    // Column 0 takes what is left of the parent's width after headers 1 to 5, the info tab and any
    // visible corner image. For example, 900 - 500 - 200 - 16 gives 184, floored at 0.
    long width = parent != nullptr ? parent->mGetActualWidth(true) : 0;
    for (unsigned long column = 1; column <= 5 && column < fColumnListBox->mGetColumnCount();
         ++column)
        if (tButton* header = fColumnListBox->mGetColumnButtonAt(column))
            width -= header->mGetActualWidth(true);
    if (tUIControl* tab = fMainControl->mFindControlByName("ListViewInfoTab"))
        width -= tab->mGetActualWidth(true);
    if (tUIControl* corner = fColumnListBox->mGetCornerImageControl())
        if (corner->mGetVisibility() != kVisibilityCollapsed)
            width -= corner->mGetActualWidth(true);
    if (fColumnListBox->mGetColumnCount() > 0)
        fColumnListBox->mSetColumnWidth(0, std::max(width, 0L));
}

void tLibraryScreen::mWillDetachFromUI()
{
    // Cleared before the base detaches, so mTraceSwap ignores this screen from then on.
    fAttached = false;
    tComicDisplayBase::mWillDetachFromUI();
}

// Tabs

void tLibraryScreen::mSwitchToNewTab(unsigned long tab)
{
    // Leaving any tab other than downloads remembers it, so mShowPreviousTab returns to the last
    // tab that was not downloads.
    if (fCurrentTab != kDownloadsTab && fCurrentTab >= 0)
        fPreviousTab = (unsigned long)fCurrentTab;
    // Entering downloads from another tab resets the login-asked flag.
    if (tab == kDownloadsTab && fCurrentTab != kDownloadsTab)
        fLoginAskedOnDownloads = false;
    tComicDisplayBase::mSwitchToNewTab(tab);
    if (tab == kDownloadsTab)
    {
        mUpdateDownloadsTab(true);
        mUpdateDownloadsColumnListBoxWidth();
    }
    mDeleteRemovedDownloadRows();
}

void tLibraryScreen::mShowPreviousTab()
{
    mSwitchToNewTab(fPreviousTab);
}

void tLibraryScreen::mUpdateSupportedFiles()
{
    // Cleared before the copy, so a raise during it causes another update on the next frame.
    fSupportedFilesChanged.store(false);
    tComicBookLibrary* library = gKvdGlobals.mGetLibrary();
    if (library == nullptr)
        return;
    library->mApplyPendingBindings();
    std::vector<tTitleData*> files;
    library->mCopySupportedFiles(files);
    std::vector<tTitleData*>& tab = fTitleLists[kSupportedFilesTab];
    // The list is replaced only when the count changed, and is then marked for sorting on the next
    // refresh.
    if (files.size() != tab.size())
    {
        tab.swap(files);
        fSupportedFilesUnsorted = true;
    }
    if (fCurrentTab == kSupportedFilesTab)
        mUpdateTitleInformation();
}

void tLibraryScreen::mRaiseSupportedFilesChanged()
{
    fSupportedFilesChanged.store(true);
}

// Refresh

void tLibraryScreen::mUpdateTitleInformation()
{
    if (fCurrentTab == kSupportedFilesTab)
    {
        // Records are only ever added: a list of the same length is the same.
        tComicBookLibrary* library = gKvdGlobals.mGetLibrary();
        std::vector<tTitleData*> files;
        if (library != nullptr)
            library->mCopySupportedFiles(files);
        std::vector<tTitleData*>& tab = fTitleLists[kSupportedFilesTab];
        if (files.size() != tab.size())
        {
            tab.swap(files);
            fSupportedFilesUnsorted = true;
        }
        // In the order chosen, like the other tab.
        if (fSupportedFilesUnsorted && !mIsSearchActive())
        {
            fSupportedFilesUnsorted = false;
            mSortTitles();
        }
    }
    {
        // Filling a tile lays it out, which can tell the tile area its new
        // size: the grid is redrawn after the tiles are filled, not under them.
        fFillingTiles = true;
        tComicDisplayBase::mUpdateTitleInformation();
        fFillingTiles = false;
    }
    // The tunnel history shows only in tile mode.
    Show(fTunnelHistory, fViewMode == kViewModeTiles ? kVisibilityVisible : kVisibilityCollapsed);
    mUpdatePageController();

    const bool downloads = fCurrentTab == kDownloadsTab;
    if (fDownloadsTabControl != nullptr)
    {
        Show(fDownloadsTabControl, downloads ? kVisibilityVisible : kVisibilityCollapsed);
        Skin(mFindControl("DisplayInfoText"),
             tString(downloads ? kDownloadInfoTextSkin : kLibraryInfoTextSkin));
    }
    // The downloads tab hides the title views, the history and the page buttons that the base
    // refresh showed.
    if (downloads)
    {
        Show(fTunnelHistory, kVisibilityCollapsed);
        Show(fPageButtonContainer, kVisibilityCollapsed);
        Show(mFindControl("ListViewContainer"), kVisibilityCollapsed);
    }
    const eVisibility options = downloads ? kVisibilityCollapsed : kVisibilityVisible;
    Show(mFindControl("DisplayOptionsLayout"), options);
    Show(mFindControl("ViewModeDropDown"), options);
}

// The frame

void tLibraryScreen::mProcessGameLoop(tGameLoopParams* params)
{
    tComicDisplayBase::mProcessGameLoop(params);
    // Without params the frame time is 0.
    const double now = params != nullptr ? params->fFrameTime : 0.0;
    if (tComicBookLibrary* library = gKvdGlobals.mGetLibrary())
        library->mApplyPendingBindings();
    if (fSupportedFilesChanged.load())
        mUpdateSupportedFiles();
    // A pending tile layout runs once, and the flag is cleared first.
    if (fTileLayoutPending)
    {
        fTileLayoutPending = false;
        mUpdateTileLayout();
    }
    // The switch ends the frame's work, so covers, roll-over and tab work wait until the next
    // frame.
    if (fGoToDownloads)
    {
        mSwitchToNewTab(kDownloadsTab);
        fGoToDownloads = false;
        return;
    }
    mTakeFinishedCovers();
    mStepRollOver(now);
    if (fCurrentTab == kSupportedFilesTab)
        mShowImportReport();
    else if (fCurrentTab == kDownloadsTab)
        mDownloadsFrame(now);
}

void tLibraryScreen::mTakeFinishedCovers()
{
    tComicBookLibrary* library = gKvdGlobals.mGetLibrary();
    if (library == nullptr)
        return;
    std::vector<tString> paths;
    library->mTakeFinishedCovers(paths);
    if (paths.empty())
        return;
    // A set of the finished paths makes each title test a lookup.
    std::set<tString> finished(paths.begin(), paths.end());
    std::vector<tTitleData*> files;
    library->mCopySupportedFiles(files);
    std::set<const tTitleData*> reloaded;
    for (tTitleData* title : files)
        if (title != nullptr && finished.count(title->mGetData(tTitleData::LOCAL_PATH)) != 0 &&
            title->mGetCoverState() != tTitleData::kCoverNotTried)
        {
            // A title never shown loads its cover when it first is.
            title->mLoadCoverImage(true);
            reloaded.insert(title);
        }
    if (reloaded.empty())
        return;
    // Only visible tiles, and only in tile mode, are refilled, along with the info box if it shows
    // a reloaded title.
    if (fTileContainer != nullptr && fViewMode == kViewModeTiles)
        for (unsigned long i = 0; i < fTileContainer->mGetControlCount(); ++i)
        {
            tUIControl* tile = fTileContainer->mGetControlAt(i);
            auto* title = static_cast<tTitleData*>(tile->fUserData);
            if (reloaded.count(title) != 0 && tile->mGetVisibility() == kVisibilityVisible)
                mUpdateTitleBox(tile, title);
        }
    if (fListViewInfoBox != nullptr)
        if (auto* title = static_cast<tTitleData*>(fListViewInfoBox->fUserData))
            if (reloaded.count(title) != 0)
                mUpdateTitleBox(fListViewInfoBox, title);
}

tString tLibraryScreen::mImportReportText(long imported, long duplicates)
{
    // Imports and duplicates both nonzero give the "some duplicate" text, duplicates alone the
    // "all duplicate" text, imports alone the "no duplicate" text, and neither the "no supported
    // files" text.
    const char* id = imported != 0 && duplicates != 0 ? kSomeDuplicateFiles
                     : duplicates != 0                ? kAllDuplicateFiles
                     : imported != 0                  ? kNoDuplicateFiles
                                                      : kNoSupportedFiles;
    const tString text = tMainGameLoop::mGetText(tString(id));
    if (id == kNoSupportedFiles)
        return text;
    const std::string format = UTF8(text);
    const char* wanted = id == kSomeDuplicateFiles ? "dd" : "d";
    // The text is formatted only when its conversions are exactly "dd" or "d", so "%d of %d"
    // passes for the two-count text and "%s" does not; any other text is shown as it is.
    if (Conversions(format) != wanted)
    {
        std::fprintf(stderr,
                     "ComicReader: the text of %s does not take the import's counts; shown as it "
                     "is\n",
                     id);
        return text;
    }
    tString message;
    if (id == kSomeDuplicateFiles)
        message.mStringPrintf(128, format.c_str(), int(imported), int(duplicates));
    else
        message.mStringPrintf(128, format.c_str(), int(duplicates != 0 ? duplicates : imported));
    return message;
}

void tLibraryScreen::mShowImportReport()
{
    tComicBookLibrary* library = gKvdGlobals.mGetLibrary();
    long imported = 0;
    long duplicates = 0;
    // Nothing is shown unless the library hands over a report.
    if (library == nullptr || !library->mImportReport(imported, duplicates))
        return;
    tUIScreen* screen = tUIManager::mGetScreen();
    // The dialog needs the modal manager and the screen's first control as its parent.
    if (gModalManager == nullptr || screen == nullptr || screen->mGetControlCount() == 0)
        return;
    const tString ok = tMainGameLoop::mGetText(tString("Dialog_OKButton"));
    auto* dialog = new tMessageDialog(screen->mGetControlAt(0), gErrorDialogLayoutFile,
                                      mImportReportText(imported, duplicates), &ok, nullptr,
                                      nullptr, nullptr, nullptr, nullptr, nullptr,
                                      tString("Button0"), tString("Button1"), tString("Button2"));
    gModalManager->mAddToQueue(dialog);
    // Escape closes the dialog as button 0, the OK button.
    dialog->mSetEscapeCloseIndex(0);
    dialog->mSetAllowEscapeKey(true);
}

// Drops: the shell's worker imports them; tab 1 shows what it brings.

void tLibraryScreen::mHandleDragDropEvent(void*)
{
    // A drop moves to the supported-files tab and refreshes it.
    if (fCurrentTab != kSupportedFilesTab)
        mSwitchToNewTab(kSupportedFilesTab);
    mUpdateTitleInformation();
}

// Buttons

tTitleData* tLibraryScreen::mTitleOf(tUIControl* control) const
{
    return control != nullptr ? static_cast<tTitleData*>(control->fUserData) : nullptr;
}

void tLibraryScreen::mOpenTitle(tTitleData* title)
{
    tComicBookLibrary* library = gKvdGlobals.mGetLibrary();
    if (title == nullptr || library == nullptr)
        return;
    // A stack opens by name through the tunnel history and its link instead of the reader.
    if (title->mIsStack())
    {
        const tString name = title->mGetData(tTitleData::Comic_Title);
        mAddToTunnelHistory(name);
        mFollowButtonLink(name);
        return;
    }
    tString path;
    library->mGetPathToLocalComicBook(title, path);
    // A title with no local path opens nothing.
    if (!path.mIsEmpty() && fMainGameLoop != nullptr)
        fMainGameLoop->mOpenComicInReader(path);
}

void tLibraryScreen::mButtonEventHandler(void* sender, tUINotifyEventArgs* args)
{
    tUIControl* button = mSenderControl(sender, args);
    if (button == nullptr)
        return;
    const tString& name = button->mGetName();
    // Set only when the button sits in a row of the downloads list.
    tColumnListBoxRow* downloadRow =
        fDownloadsList != nullptr ? fDownloadsList->mGetRowContainingControl(button) : nullptr;
    if (Same(name, tString(kReadButton)))
    {
        // A delivered book whose title was not found keeps its item: nothing
        // to open.
        if (downloadRow == nullptr || button->fUserData != downloadRow->fUserData)
            mOpenTitle(mTitleOf(button));
    }
    else if (Same(name, tString(kInfoButton)))
    {
        // Info toggles the AdditionalInfo panel of the tile under the mouse, when that index is a
        // tile.
        if (fTileContainer != nullptr && fTileUnderMouse >= 0 &&
            (unsigned long)fTileUnderMouse < fTileContainer->mGetControlCount())
            if (tUIControl* info = fTileContainer->mGetControlAt((unsigned long)fTileUnderMouse)
                                       ->mFindControlByName("AdditionalInfo"))
                info->mSetVisibility(info->mGetVisibility() == kVisibilityVisible
                                         ? kVisibilityHidden
                                         : kVisibilityVisible);
    }
    else if (Same(name, tString(kPreviousPageButton)) || Same(name, tString(kNextPageButton)))
    {
        const long last = long(mGetMaxPages()) - 1;
        // The button's tag is added to the page and clamped to the valid pages, so stepping past
        // either end stays on the first or last page.
        mSetCurrentPage(std::clamp(mGetCurrentPage() + button->mGetTag(), 0L, last));
        mUpdateTitleInformation();
    }
    else if (Same(name, tString(kDownloadButton)) && fCurrentTab == kStoreBooksTab)
    {
        if (gDownloadManager != nullptr)
            if (tDownloadItem* item =
                    gDownloadManager->mCreateDownloadItemFromLibraryTitleData(mTitleOf(button)))
            {
                // The switch to downloads happens on the next frame, through mProcessGameLoop.
                fGoToDownloads = true;
                // Queued, as the downloads tab queues: a pending item waits
                // for the user.
                item->mSetDownloadState(kDownloadQueued);
                if (item->mGetDisplayData().mIsEmpty())
                    if (tTitleData* title = mTitleOf(button))
                    {
                        // With no display data, the item gets the title, publisher and issue
                        // number joined by '|'.
                        tString display = title->mGetData(tTitleData::Comic_Title);
                        display.mAppendString(tString("|"));
                        display.mAppendString(title->mGetData(tTitleData::PUBLISHER));
                        display.mAppendString(tString("|"));
                        display.mAppendString(title->mGetData(tTitleData::ISSUE_Num));
                        item->mSetDisplayData(display);
                    }
                // When the manager refuses the item, the titles are refreshed.
                if (!gDownloadManager->mAddDownloadItem(item))
                    mUpdateTitleInformation();
            }
    }
    else if (mHandleDownloadsButton(button))
    {
    }
    else if (Same(name, tString(kHelpButton)))
        tMainGameLoop::mOpenHelpFile();
    // Every press that reaches here is marked handled, including one that matched no name.
    if (args != nullptr)
        args->mSetHandled(true);
}

void tLibraryScreen::mHandleSetSortByButton(void* sender, tUINotifyEventArgs* args)
{
    // The base clears the search; sorting and refreshing follow, in that order.
    tComicDisplayBase::mHandleSetSortByButton(sender, args);
    mSortTitles();
    mUpdateTitleInformation();
}

void tLibraryScreen::mHandleSizeChangedEvent(void* sender, tUINotifyEventArgs* args)
{
    tComicDisplayBase::mHandleSizeChangedEvent(sender, args);
    // The downloads list width follows the new size only while that tab is shown.
    if (fCurrentTab == kDownloadsTab)
        mUpdateDownloadsColumnListBoxWidth();
}

// The frame trace: a swap whose tiles show other titles, and one whose lit
// button under the mouse changed.

void tLibraryScreen::mTraceTiles()
{
    std::vector<const void*> shown;
    if (fTileContainer == nullptr || fViewMode != kViewModeTiles)
        return;
    shown.reserve(fTileContainer->mGetControlCount());
    for (unsigned long i = 0; i < fTileContainer->mGetControlCount(); ++i)
    {
        tUIControl* tile = fTileContainer->mGetControlAt(i);
        // A hidden tile is recorded as null, so a snapshot differs when a tile's title or its
        // visibility changes.
        shown.push_back(tile->mGetVisibility() == kVisibilityVisible ? tile->fUserData : nullptr);
    }
    // A mark is made only when the snapshot differs from the previous one.
    if (shown != fTracedTiles)
    {
        fTracedTiles.swap(shown);
        tFrameTrace::mMark("tiles");
    }
}

void tLibraryScreen::mTraceSwap(void* screen)
{
    auto* self = static_cast<tLibraryScreen*>(screen);
    // Screens not attached are not traced.
    if (self == nullptr || !self->fAttached)
        return;
    const tUIControl* lit = nullptr;
    // Walks from the control under the mouse up through its parents to the first highlighted
    // button.
    for (tUIControl* under = tUIManager::mGetControlUnderMouse(); under != nullptr && lit == nullptr;
         under = under->mGetParent())
        if (auto* button = dynamic_cast<tButtonBase*>(under))
            if (button->mIsHilited())
                lit = button;
    // A mark is made only when the lit button changed since the last swap.
    if (lit != self->fTracedHover)
    {
        self->fTracedHover = lit;
        tFrameTrace::mMark("hover");
    }
    self->mTraceTiles();
}
