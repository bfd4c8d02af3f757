// Moving through a book: button values and their handlers, keys, hot keys,
// the wheel, page and panel turns, and the navigation buttons' states.

#include "Source/Reader/tReaderScreen.h"

#include "Application/tKeyEvent.h"
#include "Application/tMouseEvent.h"
#include "Platform/qEngineKeys.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/Reader/tIconBar.h"
#include "Source/Reader/tPageDisplay.h"
#include "Source/Reader/tReaderPaging.h"
#include "Source/Reader/tZoomBar.h"
#include "SystemInterface/tFrameTimeManager.h"
#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"

namespace
{

// Pairs a button's control name with the number the button handlers switch on.
struct tButtonValue
{
    const char* fName;
    unsigned long fValue;
};

// The values fall in the bands that mButtonEventHandler dispatches on: 0-9 top-right buttons,
// 10-19 notation buttons, 20-29 page turns, 30-34 shelf popup. Names are matched exactly.
const tButtonValue kButtonValues[] = {
    {"BookmarkButton", 0},
    {"NumOfPagesButton", 1},
    {"PageDirectionButton", 2},
    {"ZoomButton", 3},
    {"ZoomButtonMenu", 4},
    {"AudioButton", 5},
    {"TextNotationButton", 10},
    {"AudioNotationButton", 11},
    {"PageStagesButton", 12},
    {"Back2EndButton", 20},
    {"BackButton", 21},
    {"BigForwardButton", 22},
    {"ForwardButton", 23},
    {"Forward2EndButton", 24},
    {"LeftArrow", 25},
    {"RightArrow", 26},
    {"ShelfPopup_DownArrow", 30},
    {"ShelfPopup_UpArrow", 31},
    {"ShelfPopup_LibraryButton", 32},
    {"ShelfPopup_ChaptersButton", 33},
    {"ShelfPopup_PagesButton", 34},
};

// Returned for a name not in the table; it lies past every band, so the button handler leaves such
// an event unhandled.
constexpr unsigned long kNoButton = 100;

// A control absent from the layout is passed over.
void Enable(tUIControl* control, bool enabled)
{
    if (control != nullptr)
        control->mSetEnabled(enabled);
}

} // namespace

// Linear search by tString::mStrCmp: "BackButton" gives 21, and a name not listed gives kNoButton
// (100).
unsigned long tReaderScreen::mGetButtonValue(const tString& name)
{
    for (const tButtonValue& entry : kButtonValues)
        if (tString::mStrCmp(name, entry.fName) == 0)
            return entry.fValue;
    return kNoButton;
}

// The event is marked handled for every value up to 39, including the bands that do nothing; only
// values from 40, such as kNoButton, leave it unhandled.
void tReaderScreen::mButtonEventHandler(void* sender, tUINotifyEventArgs* args)
{
    auto* control = static_cast<tUIControl*>(sender);
    // A nameless control is ignored and its event stays unhandled.
    if (control == nullptr || control->mGetName().mIsEmpty())
        return;
    const unsigned long value = mGetButtonValue(control->mGetName());
    bool handled = true;
    if (value <= 9)
        mHandleTopRightButtons(value);
    else if (value <= 19 || (value >= 35 && value <= 39))
    {
        // The note buttons and BigForwardButton's neighbours do nothing.
    }
    else if (value <= 29)
        mHandleNavigationButtons(value);
    else if (value <= 34)
    {
        // Buttons 30-34 choose a shelf mode from the current one; the shelf selection is cleared
        // before the shelf is filled again.
        const long mode = tReaderShelf::mModeForButtonValue(long(value), fShelfContents->shelfMode);
        fShelfContents->selectedShelfIndex = -1;
        mRepopulateShelf(mode);
    }
    else
        handled = false;
    if (handled && args != nullptr)
        args->mSetHandled(true);
}

// Returns false only when the page display or the shelf is missing. While a page transition runs,
// the click is reported as handled but does nothing.
bool tReaderScreen::mHandleTopRightButtons(unsigned long value)
{
    if (fPageDisplay == nullptr || fShelf == nullptr)
        return false;
    if (fPageDisplay->transition != 0)
        return true;
    switch (value)
    {
    case 0:
        mOnBookmarkButtonClick();
        break;
    case 1:
    {
        if (fBook == nullptr)
            break;
        long page = fCurrentPage;
        // Toggles between one page and two pages shown.
        fPagesMode = fPagesMode == 1 ? 2 : 1;
        // Under panel zoom the page to show keeps the zoomed panel in view: entering two-page mode
        // remembers the current page, and leaving it goes to whichever centre page holds the
        // panel. Pending action 3 is left for the panel logic.
        if (fZoomBar != nullptr && fPanelZoomActive)
        {
            fPendingPanelAction = 3;
            std::pair<long, long> centre;
            mGetPagesInCenter(centre);
            if (fPagesMode == 2)
                fPageBeforeTwoPages = page;
            else if (fCurrentPage == centre.second && fPanelOnSecondPage == 0)
                page = centre.first;
            else if (fCurrentPage != centre.second && fPanelOnSecondPage == 1)
                page = centre.second;
        }
        // A negative page, such as an empty centre slot of -1, is not shown.
        if (page >= 0)
            mSetCurrentPage(static_cast<unsigned long>(page), 0);
        mUpdateSelectedThumbnails();
        mRepositionArrowButtons();
        if (fZoomBar != nullptr && fZoomBar->mGetVisibility() == kVisibilityVisible)
            mShowZoomBar(false, kZoomModeKeep);
        break;
    }
    case 2:
        if (fBook == nullptr)
            break;
        mTogglePageDirectionButton();
        // The reversed order yields the new current page, which replaces fCurrentPage before the
        // shelf icons are reversed to match and the thumbnails are reselected.
        fCurrentPage = fPageDisplay->mReverseTwoPageOrder();
        fShelf->mReverseIconOrder();
        mUpdateSelectedThumbnails();
        mEnableNavigationButtons();
        if (fZoomBar != nullptr && fPanelZoomActive)
            fPendingPanelAction = 4;
        if (fZoomBar != nullptr && fZoomBar->mGetVisibility() == kVisibilityVisible)
            mShowZoomBar(false, kZoomModeKeep);
        break;
    case 3:
    case 4:
        mHandleZoomButton(value);
        break;
    default:
        // 5, the audio button, plays nothing.
        break;
    }
    return true;
}

void tReaderScreen::mHandleNavigationButtons(unsigned long value)
{
    // The arrows step toward their side: the left one forward in right-to-left
    // order, the right one in left-to-right order. 22 does nothing.
    const struct
    {
        unsigned long fValue;
        bool fForward;
        bool fStep;
    } turns[] = {
        {20, false, false},
        {21, false, true},
        {23, true, true},
        {24, true, false},
        {25, fPageDirection == 1, true},
        {26, fPageDirection == 0, true},
    };
    // Buttons 20 and 24 pass fStep false, the others true; the flag reaches
    // tReaderPaging::mPlanTurn unchanged.
    for (const auto& turn : turns)
        if (turn.fValue == value)
        {
            mHandlePageTurn(turn.fForward, turn.fStep);
            return;
        }
}

void tReaderScreen::mKeyDownEventHandler(void*, tUIKeyEventArgs* args)
{
    tKeyEvent* key = args != nullptr ? args->mGetEventData() : nullptr;
    // Only key codes from back space to arrow down are looked at, and an event some other handler
    // already took is left alone.
    if (key == nullptr || args->mIsHandled() || key->fValue < kEngineKeyBackSpace ||
        key->fValue > kEngineKeyArrowDown)
        return;
    const long frame = gMainTime != nullptr ? gMainTime->mGetCurrentFrameCount() : 0;
    // The same key event seen a second time in one frame is swallowed without turning again.
    if (key == fLastKeyTaken && frame == fLastKeyFrame)
    {
        args->mSetHandled(true);
        return;
    }
    // Records the event and its frame so a repeat is caught above, and marks the event handled.
    auto take = [&]
    {
        fLastKeyTaken = key;
        fLastKeyFrame = frame;
        args->mSetHandled(true);
    };
    switch (key->fValue)
    {
    case kEngineKeyBackSpace:
    case kEngineKeyArrowLeft:
    case kEngineKeySpace:
    case kEngineKeyArrowRight:
    {
        // While the bookmark has focus these keys are left to it, unhandled.
        if (mBookmarkHasFocus())
            return;
        const bool towardsLeft =
            key->fValue == kEngineKeyBackSpace || key->fValue == kEngineKeyArrowLeft;
        // Left keys go forward in right-to-left order (direction 1) and right keys in
        // left-to-right order (0), as the arrow buttons do.
        const bool forward = towardsLeft ? fPageDirection == 1 : fPageDirection == 0;
        // The first turn key of a frame turns at once; those after it in the
        // same frame are counted, and the frame's end turns by their count.
        if (frame == fTurnKeyFrame)
            fPendingTurns += forward ? 1 : -1;
        else
        {
            fTurnKeyFrame = frame;
            mHandlePageTurn(forward, true);
        }
        take();
        return;
    }
    case kEngineKeyArrowUp:
    case kEngineKeyArrowDown:
    {
        // The up and down keys are taken only while the shelf popup shows.
        tPopupControl* popup = fShelf != nullptr ? fShelf->mGetPopup() : nullptr;
        if (popup == nullptr || !popup->mIsVisible())
            return;
        // Up steps as the popup's up arrow does, Down as its down arrow.
        const long mode = tReaderShelf::mModeForButtonValue(
            key->fValue == kEngineKeyArrowUp ? 31 : 30, fShelfContents->shelfMode);
        fShelfContents->selectedShelfIndex = -1;
        mRepopulateShelf(mode);
        take();
        return;
    }
    default:
        return;
    }
}

// Letters compare without case. B reports the key handled, Z reports what the zoom handler
// returns, and M changes the UI mode but returns false.
bool tReaderScreen::mHandleHotKey(tKeyEvent* event)
{
    if (event == nullptr)
        return false;
    uint32_t key = event->fValue;
    if (key >= 'a' && key <= 'z')
        key = key - 'a' + 'A';
    switch (key)
    {
    case 'B':
        mOnBookmarkButtonClick();
        mFlashButton("BookmarkButton");
        return true;
    case 'M':
        // -1 steps to the next mode, wrapping from 2 back to 0.
        mChangeUIMode(-1);
        return false;
    case 'Z':
        return mHandleZoomKey((event->fModifiers & kModifierShift) != 0);
    default:
        return false;
    }
}

// Only horizontal wheel events are taken, and each one is marked handled, even when it is then
// ignored during a page change or while the bookmark has focus.
void tReaderScreen::mMouseWheelHandler(void*, tUIMouseEventArgs* args)
{
    tMouseEvent* wheel = args != nullptr ? args->mGetEventData() : nullptr;
    if (wheel == nullptr || wheel->fType != kMouseHorizontalWheel)
        return;
    args->mSetHandled(true);
    if (!fPageChangeDone || mBookmarkHasFocus())
        return;
    const long frame = gMainTime != nullptr ? gMainTime->mGetCurrentFrameCount() : 0;
    // After a turn, the wheel rests for five frames: with the last turn at frame 100, frames
    // 100-104 are ignored and frame 105 turns again.
    if (frame >= fLastWheelFrameCount && frame < fLastWheelFrameCount + 5)
        return;
    fLastWheelFrameCount = frame;
    // Scrolling right (positive fWheelX) is forward in left-to-right order; scrolling left is
    // forward in right-to-left order.
    mHandlePageTurn(fPageDirection == 1 ? wheel->fWheelX < 0 : wheel->fWheelX > 0, true);
}

// A running transition is finished first, so the turn starts from settled pages. Panel zoom gets
// the turn first; only when it does not consume it is a page or chapter change planned.
void tReaderScreen::mHandlePageTurn(bool forward, bool step)
{
    if (fPageDisplay != nullptr)
        fPageDisplay->mFinishAnimatingPageTransition();
    if (mHandlePanelTurn(forward, step))
    {
        mEnableNavigationButtons();
        return;
    }
    tComicBookChapter* chapter = mGetCurrentChapterObject();
    if (chapter == nullptr)
        return;
    const tReaderPaging::tTurnState state = mTurnState(*chapter);
    const tReaderPaging::tTurnPlan plan = tReaderPaging::mPlanTurn(state, forward, step);
    switch (plan.fKind)
    {
    case tReaderPaging::tTurnPlan::kShowPage:
        mSetCurrentPage(static_cast<unsigned long>(plan.fPage), plan.fAnimation);
        // A jump also reselects the thumbnails and centres the shelf on them; single steps skip
        // that.
        if (plan.fJump)
        {
            mUpdateSelectedThumbnails();
            if (fShelf != nullptr)
                fShelf->mCenterSelectedIcons(false);
        }
        break;
    case tReaderPaging::tTurnPlan::kChangeChapter:
        // The next page's load is awaited before the chapter changes.
        mWaitForNextPageToFinishLoading();
        mLoadChapter(plan.fChapter, plan.fStartPage);
        break;
    default:
        break;
    }
}

// fBook is dereferenced, so it must be set; both callers obtain a current chapter first.
tReaderPaging::tTurnState tReaderScreen::mTurnState(tComicBookChapter& chapter)
{
    tReaderPaging::tTurnState state;
    state.fCurrentPage = fCurrentPage;
    state.fCurrentChapter = fCurrentChapter;
    state.fChapterCount = long(fBook->mGetChapterCount());
    state.fPageCount = long(chapter.mGetNumberOfPages());
    state.fPagesMode = fPagesMode;
    state.fPageDirection = fPageDirection;
    mGetPagesInCenter(state.fCenter);
    state.fShownCenterPages = mGetActualNumberOfDisplayedCenterPages();
    // The partner lookup captures this, so the state must not outlive the screen.
    state.fPartnerOf = [this](long page) { return mGetPartnerPage(page); };
    return state;
}

// Several turns are worked out on a copied state, and only the final page is set.
void tReaderScreen::mHandlePageTurns(bool forward, long count)
{
    if (fPageDisplay != nullptr)
        fPageDisplay->mFinishAnimatingPageTransition();
    tComicBookChapter* chapter = mGetCurrentChapterObject();
    // Panel by panel a turn may stay on the page: the turns go one by one.
    if (count == 1 || fPanelZoomActive || chapter == nullptr || fPageDisplay == nullptr)
    {
        for (long i = 0; i < count; ++i)
            mHandlePageTurn(forward, true);
        return;
    }
    // Where the turns end, each from where the one before it would show the
    // pages. The count stops at a turn that would change the chapter or go
    // nowhere: that one is made as a key alone would make it, and those after
    // it are dropped.
    tReaderPaging::tTurnState state = mTurnState(*chapter);
    long page = -1;
    long turned = 0;
    for (; turned < count; ++turned)
    {
        const tReaderPaging::tTurnPlan plan = tReaderPaging::mPlanTurn(state, forward, true);
        if (plan.fKind != tReaderPaging::tTurnPlan::kShowPage)
            break;
        // mShownPages gives the page actually shown and whether it has a partner. The simulated
        // centre pair follows the reading direction: page 6 shown paired gives {6, 7} left to
        // right and {6, 5} right to left.
        const tShownPages at = mShownPages(*chapter, static_cast<unsigned long>(plan.fPage));
        page = long(at.fPage);
        state.fCurrentPage = page;
        state.fCenter = {page, -1};
        if (at.fPair)
            state.fCenter.second = fPageDirection == 0 ? page + 1 : page - 1;
        state.fShownCenterPages = at.fPair ? 2 : 1;
    }
    // page stays -1 when even the first turn would show no page, so nothing is set before the turn
    // below.
    if (page >= 0)
        mSetCurrentPage(static_cast<unsigned long>(page), 0);
    // The turn that stopped the simulation is made for real, from the position just set.
    if (turned < count)
        mHandlePageTurn(forward, true);
}

// Returns true when the panel logic used the turn, so the page stays; false hands the turn to page
// turning. The panel place, including any pending action from the mode and direction buttons, goes
// to mTurnPanel, and whatever it leaves is stored back.
bool tReaderScreen::mHandlePanelTurn(bool forward, bool step)
{
    if (!fPanelZoomActive || fBook == nullptr || !fBook->mSupportsPanels())
        return false;
    tComicBookChapter* chapter = mGetCurrentChapterObject();
    if (chapter == nullptr)
        return false;
    std::pair<long, long> centre;
    mGetPagesInCenter(centre);
    // A missing page (-1) counts as having no panels.
    auto panels = [chapter](long page)
    { return page >= 0 ? long(chapter->mGetNumPanels(static_cast<unsigned long>(page))) : 0L; };
    tReaderPaging::tPanelPlace place{fPanelOnSecondPage, long(fCurrentPanel), fPendingPanelAction};
    const bool consumed =
        tReaderPaging::mTurnPanel(place, forward, step, fPageDirection, centre.second != -1,
                                  panels(centre.first), panels(centre.second));
    fPanelOnSecondPage = place.fOnSecondPage;
    fCurrentPanel = static_cast<unsigned long>(place.fPanel);
    fPendingPanelAction = place.fPendingAction;
    if (consumed && fZoomBar != nullptr)
    {
        rect2D<long> rect;
        if (mGetCurrentPanelRect(rect))
            fZoomBar->mAnimateToPanelRect(rect);
        fZoomBar->mRedraw();
    }
    return consumed;
}

bool tReaderScreen::mGetCurrentPanelRect(rect2D<long>& rect)
{
    if (fBook == nullptr || !fPanelZoomActive)
        return false;
    tComicBookChapter* chapter = mGetCurrentChapterObject();
    if (chapter == nullptr)
        return false;
    std::pair<long, long> centre;
    mGetPagesInCenter(centre);
    // fPanelOnSecondPage 1 picks the second centre page, whose rect is shifted right by the first
    // page's width.
    const long page = fPanelOnSecondPage == 1 ? centre.second : centre.first;
    if (page < 0 || !chapter->mGetPanelRect(static_cast<unsigned long>(page), fCurrentPanel, rect))
        return false;
    if (fPanelOnSecondPage == 1)
    {
        rect.left += fFirstPageWidth;
        rect.right += fFirstPageWidth;
    }
    return true;
}

// With no current chapter only fBookOpen is set, to false, and the rest of the state keeps its
// defaults.
void tReaderScreen::mEnableNavigationButtons()
{
    tReaderPaging::tNavigationState state;
    tComicBookChapter* chapter = mGetCurrentChapterObject();
    state.fBookOpen = chapter != nullptr;
    if (chapter != nullptr)
    {
        // The page display's computed current page is used when there is a display; fCurrentPage
        // only otherwise.
        state.fPage =
            fPageDisplay != nullptr ? fPageDisplay->mCalculateNewCurrentPage() : fCurrentPage;
        state.fChapter = fCurrentChapter;
        state.fChapterCount = long(fBook->mGetChapterCount());
        state.fPageCount = long(chapter->mGetNumberOfPages());
        state.fPageDirection = fPageDirection;
        state.fSecondShown = mGetActualNumberOfDisplayedCenterPages() == 2;
        state.fPanelZoom = fPanelZoomActive;
        state.fTurning = fPageDisplay != nullptr && fPageDisplay->transition != 0;
    }
    const tReaderPaging::tNavigationButtons buttons = tReaderPaging::mNavigationButtons(state);
    Enable(fBack2EndButton, buttons.fBack2End);
    Enable(fBackButton, buttons.fBack);
    Enable(fForwardButton, buttons.fForward);
    Enable(fForward2EndButton, buttons.fForward2End);
    Enable(fLeftArrow, buttons.fLeftArrow);
    Enable(fRightArrow, buttons.fRightArrow);
    mShowArrows(buttons.fArrowsVisible);
}

void tReaderScreen::mTogglePageDirectionButton()
{
    // The direction alternates between 0 and 1, and the button's image index follows it.
    fPageDirection = 1 - fPageDirection;
    if (auto* button = dynamic_cast<tButtonBase*>(mFindAreaControl("PageDirectionButton")))
    {
        button->mSetImageIndexOverride(-1, fPageDirection);
        button->mInvalidateRendering();
    }
}

void tReaderScreen::mPlayMovieFile(const tString&)
{
}
