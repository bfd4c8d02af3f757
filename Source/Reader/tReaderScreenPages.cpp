// Showing a page: the page display laid out on it, the end of a page change,
// the arrows beside the pages, and the page shown beside another.

#include "Source/Reader/tReaderScreen.h"

#include "Graphics/tUIBitmapData.h"
#include "Source/ComicBook/tChapterLoadManager.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/ComicBook/tComicBookPage.h"
#include "Source/Reader/qReaderScreenSupport.h"
#include "Source/Reader/tIconBar.h"
#include "Source/Reader/tPageDisplay.h"
#include "Source/Reader/tReaderPaging.h"
#include "UserInterface/Controls/tButtonBase.h"

using namespace ReaderScreen;

namespace
{

// A slot's drawn width, as the renderer scales its bitmap.
long DrawnWidth(const tPageDisplay::tDisplayInfo& slot)
{
    if (slot.bitmap == nullptr)
        return 0;
    return long(float(slot.bitmap->mGetWidth()) * slot.scale + 0.5f);
}

} // namespace

void tReaderScreen::mStartPageStored(unsigned long page, long chapterIndex)
{
    mSetCurrentPage(page, 0);
    if (fShelfContents->shelfMode == 1 || fShelfContents->shelfMode == 2)
    {
        mClearShelf();
        mRepopulateShelf(3);
    }
    fCurrentChapter = chapterIndex;
}

bool tReaderScreen::mSetCurrentPage(unsigned long page, long direction)
{
    if (fPageDisplay != nullptr && fPageDisplay->transition != 0)
        return false;
    tComicBookChapter* chapter =
        fBook != nullptr && fCurrentChapter >= 0
            ? fBook->mGetChapter(static_cast<unsigned long>(fCurrentChapter))
            : nullptr;
    if (chapter == nullptr || page >= chapter->mGetNumberOfPages())
        return false;
    if (long(page) != fCurrentPage)
        mHideZoomBar(true);
    if (fPageDisplay == nullptr)
        return true;
    const tComicBookPage* shown = chapter->mGetPage(page);
    if (shown == nullptr)
        return true;
    const tShownPages at = mShownPages(*chapter, page);
    if (direction != 0 && UserInt(kReaderPageEffectKey, 1) != 0 &&
        mStartAnimatedTurn(page, direction, at.fCount > 1 && mGetPartnerPage(long(page)) >= 0))
    {
        mSetNumOfPagesButton(static_cast<unsigned long>(at.fCount), at.fForced);
        return true;
    }
    page = at.fPage;
    if (at.fPair != fPageDisplay->twoPageView)
    {
        fPageDisplay->twoPageView = at.fPair;
        fPageDisplay->layoutValid = false;
        fPageDisplay->transition = 0;
    }
    fCurrentPage = long(page);
    fPageDisplay->mSetCurrentPage(page);
    mOnFinishedPageChange();
    mSetNumOfPagesButton(static_cast<unsigned long>(at.fCount), at.fForced);
    return true;
}

tReaderScreen::tShownPages tReaderScreen::mShownPages(tComicBookChapter& chapter,
                                                      unsigned long page)
{
    tShownPages at;
    at.fPage = page;
    const tComicBookPage* shown = chapter.mGetPage(page);
    if (shown == nullptr)
        return at;
    const ePageFormatType format = shown->mGetFormat();
    at.fForced = format == kPageFormatSingle || format == kPageFormatSpreadHalf;
    at.fCount = format == kPageFormatSingle ? 1 : format == kPageFormatSpreadHalf ? 2 : fPagesMode;
    // Without the animation a turn ends at once as an animated one would: on
    // the pair's anchor and in the view the page's format asks for. Keeping
    // the old view would show a spread reached in one-page view as one page.
    // A pair is shown from its anchor: the lower page left to right, the
    // higher right to left.
    if (at.fCount > 1)
    {
        if (fPageDirection == 0 && shown->mGetSide() == 1 && page > 0)
            --at.fPage;
        else if (fPageDirection == 1 && shown->mGetSide() == 0 &&
                 page + 1 < chapter.mGetNumberOfPages())
            ++at.fPage;
    }
    // A page without a partner shows alone: in two-page view the display
    // would put the neighbouring page, of another pair, beside it.
    at.fPair = at.fCount > 1 && mGetPartnerPage(long(at.fPage)) >= 0;
    return at;
}

bool tReaderScreen::mStartAnimatedTurn(unsigned long page, long direction, bool pair)
{
    fCurrentPage = long(page);
    // A page without a partner ends alone, as a turn without the animation
    // shows it.
    fPageDisplay->mSetCurrentPage(direction, pair ? kPageFormatSpreadHalf : kPageFormatSingle);
    // A display that cannot turn (no layout yet) shows the page at once.
    if (fPageDisplay->transition == 0)
        return false;
    fAnimatedTurnRuns = true;
    ++fTurnsStarted;
    fPageChangeDone = false;
    mHideBookmark(false);
    mEnableNavigationButtons();
    return true;
}

void tReaderScreen::mOnFinishedPageChange()
{
    // The display's tables give the page a turn ends on; where the reader's
    // target was not a pair's anchor (a spread half reached in one-page
    // view), the display's page is the one shown.
    if (fAnimatedTurnRuns && fPageDisplay != nullptr && fPageDisplay->layoutValid)
        fCurrentPage = fPageDisplay->currentPage;
    if (fAnimatedTurnRuns)
        ++fTurnsEnded;
    fAnimatedTurnRuns = false;
    fPageChangeDone = true;
    mRepositionArrowButtons();
    mEnableNavigationButtons();
    mAutoShowOrHideBookmark();
    mUpdateSelectedThumbnails();
    if (fShelf != nullptr)
        fShelf->mCenterSelectedIcons(false);
    if (fReopenZoomBar)
    {
        mShowZoomBar(true, 1);
        fReopenZoomBar = false;
    }
    if (fBook != nullptr && fCurrentChapter >= 0)
    {
        std::pair<long, long> centre;
        mGetPagesInCenter(centre);
        const unsigned long chapter = static_cast<unsigned long>(fCurrentChapter);
        if (centre.first >= 0)
            fBook->mSetCurrentContext(chapter, static_cast<unsigned long>(centre.first));
        if (centre.second >= 0)
            fBook->mSetCurrentContext(chapter, static_cast<unsigned long>(centre.second));
    }
    // A book named at launch waits behind the loading screen until now.
    if (fPageDisplay != nullptr && fPageDisplay->layoutValid && fMainGameLoop != nullptr)
        fMainGameLoop->mOnBookShownInReader();
}

void tReaderScreen::mOnFinishedPageChange(tUIControl*, void* screen)
{
    if (screen != nullptr)
        static_cast<tReaderScreen*>(screen)->mOnFinishedPageChange();
}

void tReaderScreen::mOnStandInReplaced(tUIControl*, void* screen)
{
    auto* reader = static_cast<tReaderScreen*>(screen);
    if (reader != nullptr && reader->fPageChangeDone)
        reader->mRepositionArrowButtons();
}

void tReaderScreen::mOnPageNotCached(void* screen)
{
    auto* reader = static_cast<tReaderScreen*>(screen);
    if (reader != nullptr && reader->fLoadManager != nullptr)
        reader->fLoadManager->mTryToAddNextPage();
}

void tReaderScreen::mGetPagesInCenter(std::pair<long, long>& pages)
{
    pages = {-1, -1};
    if (fPageDisplay == nullptr)
        return;
    pages.first = fPageDisplay->currentPage;
    if (fPageDisplay->displaySlots[tPageDisplay::kCenterPartnerPage].bitmap != nullptr)
        pages.second = fPageDirection == 0 ? pages.first + 1 : pages.first - 1;
}

long tReaderScreen::mGetActualNumberOfDisplayedCenterPages()
{
    if (fPageDisplay == nullptr)
        return 0;
    return fPageDisplay->displaySlots[tPageDisplay::kCenterPartnerPage].bitmap != nullptr ? 2 : 1;
}

bool tReaderScreen::mIsPageInCenter(long page)
{
    if (page < 0)
        return false;
    std::pair<long, long> centre;
    mGetPagesInCenter(centre);
    return page == centre.first || page == centre.second;
}

// The arrows stand kDefaultArrowButtonMargin from the pages on either side,
// measured in the screen, so that they may sit in another panel than the
// display.
void tReaderScreen::mRepositionArrowButtons()
{
    if (fPageDisplay == nullptr || fLeftArrow == nullptr || fRightArrow == nullptr)
        return;
    const tPageDisplay::tDisplayInfo& centre =
        fPageDisplay->displaySlots[tPageDisplay::kCenterPage];
    const long width = DrawnWidth(centre) +
                       DrawnWidth(fPageDisplay->displaySlots[tPageDisplay::kCenterPartnerPage]);
    tUIRect display;
    fPageDisplay->mGetControlScreenRect(display);
    const long x = long(display.fLeft) + long(centre.x);
    for (tUIControl* arrow : {fLeftArrow, fRightArrow})
    {
        tUIRect parent;
        if (tUIControl* holder = arrow->mGetParent())
            holder->mGetControlScreenRect(parent);
        const long left = arrow == fLeftArrow
                              ? x - arrow->mGetActualWidth(true) - kDefaultArrowButtonMargin
                              : x + width + kDefaultArrowButtonMargin;
        arrow->mSetLeft(left - long(parent.fLeft));
    }
    mShowArrows(fBook != nullptr && fBookShown);
}

void tReaderScreen::mSetNumOfPagesButton(unsigned long count, bool forced)
{
    auto* button = dynamic_cast<tButtonBase*>(mFindAreaControl("NumOfPagesButton"));
    if (button == nullptr)
        return;
    button->mSetEnabled(!forced);
    button->mSetImageIndexOverride(forced ? 2 : -1, count != 1 ? 1 : 0);
    button->mInvalidateRendering();
}

long tReaderScreen::mGetPartnerPage(long page)
{
    tComicBookChapter* chapter = mGetCurrentChapterObject();
    if (chapter == nullptr)
        return -1;
    auto formatOf = [chapter](long index, ePageFormatType& format)
    {
        const tComicBookPage* each =
            index >= 0 ? chapter->mGetPage(static_cast<unsigned long>(index)) : nullptr;
        if (each == nullptr)
            return false;
        format = each->mGetFormat();
        return true;
    };
    return tReaderPaging::mPartnerPage(formatOf, page, fPagesMode);
}

long tReaderScreen::gHandleGetPartnerPage(void* screen, long page)
{
    return screen != nullptr ? static_cast<tReaderScreen*>(screen)->mGetPartnerPage(page) : -1;
}
