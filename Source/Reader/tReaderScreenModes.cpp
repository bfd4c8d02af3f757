// The reader's UI modes and their hint, the side pages' skins, the screen
// rectangles, size changes and the shelf shown and hidden by the mouse.

#include "Source/Reader/tReaderScreen.h"

#include "Application/tMouseEvent.h"
#include "Source/Reader/qReaderScreenSupport.h"
#include "Source/Reader/tIconBar.h"
#include "Source/Reader/tPageDisplay.h"
#include "Source/Reader/tZoomBar.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"

#include <algorithm>

using namespace ReaderScreen;

namespace
{

// The opacity at once. A fade under way would go on from where it was (an
// instant change does not end it): it is replaced by one that arrives at the
// value at the next update, without the fade's end step.
void SetOpacityNow(tUIControl* control, unsigned long opacity)
{
    if (control->mIsOpacityAnimating())
    {
        control->mSetOpacity(opacity > 0 ? opacity - 1 : 1, 0.0f);
        control->mSetOpacity(opacity, 0.001f);
        return;
    }
    control->mSetOpacity(opacity, 0.0f);
}

tUIRect ScreenRect(tUIControl* control)
{
    tUIRect rect;
    if (control == nullptr)
        return rect;
    control->mGetActualSize(true);
    control->mGetControlScreenRect(rect);
    return rect;
}

bool Contains(const tUIRect& rect, long x, long y)
{
    return x >= rect.fLeft && y >= rect.fTop && x <= long(rect.fLeft) + rect.fWidth &&
           y <= long(rect.fTop) + rect.fHeight;
}

} // namespace

// UI modes: 0 both shell bars, 1 the bottom bar only, 2 neither (and no
// shelf); the hint tells how to change them.
void tReaderScreen::mChangeUIMode(long mode)
{
    tUIControl* top = tUIManager::mFindControlByName(tString("Shell_Top"));
    tUIControl* bottom = tUIManager::mFindControlByName(tString("Shell_Bottom"));
    if (top == nullptr || bottom == nullptr)
        return;
    if (mode < 0)
        mode = fUIMode + 1;
    if (mode >= 3)
        mode = 0;
    fUIMode = mode;
    mShowControl(top, mode == 0);
    mShowControl(bottom, mode != 2);
    fShelfAutoShow = mode != 2;
    if (mode == 2 && fShelf != nullptr)
    {
        fShelf->mSetVisibility(kVisibilityCollapsed);
        fShelf->mSetPopupVisibility(kVisibilityCollapsed);
        fShelf->mMarkHidden();
    }
    if (gUserPrefs != nullptr)
        gUserPrefs->mSetPrefsInt32s(tString(kReaderUIModeKey), fUIMode);
    mUpdateUIRects();
    if (fHintText == nullptr)
        return;
    if (fUIMode != 0)
    {
        fHintText->mSetText(Text("Hint_UIMode_Mac"));
        mShowHint();
        return;
    }
    fHintText->mSetVisibility(kVisibilityHidden);
    SetOpacityNow(fHintText, 0);
    fDelayFadeUntilTime = 0.0;
    fHintFading = false;
}

// Shown again, the hint starts its cycle again: its 2 s from the next frame,
// whatever a cycle before had reached.
void tReaderScreen::mShowHint()
{
    if (fHintText == nullptr)
        return;
    fHintText->mSetVisibility(kVisibilityVisible);
    SetOpacityNow(fHintText, 255);
    fDelayFadeUntilTime = 0.0;
    fHintFading = false;
}

void tReaderScreen::mRunHintCycle(double now)
{
    if (fHintText == nullptr || fHintText->mGetOpacity() != 255)
        return;
    if (fDelayFadeUntilTime == 0.0)
    {
        fHintText->mSetVisibility(kVisibilityVisible);
        fDelayFadeUntilTime = now + kHintTextDelay;
    }
    if (now > fDelayFadeUntilTime && !fHintFading)
    {
        fHintText->mSetOpacity(0, float(kHintTextFadeTime), &tReaderScreen::mOnFinishedFadeChange,
                               this);
        fHintFading = true;
    }
}

void tReaderScreen::mOnFinishedFadeChange(tUIControl* control, void* screen)
{
    if (control == nullptr || control->mGetOpacity() != 0)
        return;
    // The fade's end already took the control off the updates.
    control->mSetVisibility(kVisibilityHidden);
    fDelayFadeUntilTime = 0.0;
    if (screen != nullptr)
        static_cast<tReaderScreen*>(screen)->fHintFading = false;
}

void tReaderScreen::mShowSidePages(bool show)
{
    if (fPageDisplay == nullptr || tUIManager::mGetScreen() == nullptr)
        return;
    fPageDisplay->mSetSkin(
        tString(show ? "Reader_PageDisplay_Sides" : "Reader_PageDisplay_NoSides"));
}

void tReaderScreen::mUpdateUIRects()
{
    tUIControl* shell = tUIManager::mFindControlByName(tString("UIShell"));
    if (shell == nullptr)
        return;
    tUIControl* bottom = shell->mFindControlByName(tString("Shell_Bottom"));
    fShellBottomRect = ScreenRect(bottom);
    fBottomCenterRect = ScreenRect(
        bottom != nullptr ? bottom->mFindControlByName(tString("Reader_BottomCenter")) : nullptr);
    fBottomLeftRect = ScreenRect(
        bottom != nullptr ? bottom->mFindControlByName(tString("Reader_BottomLeft")) : nullptr);
    fTopRightRect = ScreenRect(shell->mFindControlByName(tString("Reader_TopRight")));

    tUIControl* pageArea =
        mGetAreaControl(kShellAreaCenter) != nullptr
            ? mGetAreaControl(kShellAreaCenter)->mFindControlByName(tString("PageArea"))
            : nullptr;
    if (fShelf != nullptr && pageArea != nullptr)
    {
        const long areaHeight = pageArea->mGetActualHeight(true);
        const long shelfHeight = fShelf->mGetActualHeight(true);
        fShelfRevealLine = ScreenRect(pageArea).fTop + areaHeight - shelfHeight;
        fShelfTop = pageArea->mGetActualTop(true) + areaHeight - shelfHeight;
        fShelf->mSetTop(fShelfTop);
        fShelf->mSetShownTop(fShelfTop);
    }
    mPlaceBookmarkList();
}

long tReaderScreen::mGetMaxAllowedPageWidth()
{
    tUIControl* centre = mGetAreaControl(kShellAreaCenter);
    tUIControl* pageArea =
        centre != nullptr ? centre->mFindControlByName(tString("PageArea")) : nullptr;
    if (pageArea == nullptr || fLeftArrow == nullptr || fRightArrow == nullptr)
        return 0;
    const long arrows = fLeftArrow->mGetActualWidth(true) + kDefaultArrowButtonMargin +
                        fRightArrow->mGetActualWidth(true) + kDefaultArrowButtonMargin;
    const long width = pageArea->mGetActualWidth(true);
    return arrows >= width ? 1 : width - arrows;
}

void tReaderScreen::mSizeChangedEventHandler(void*, tUINotifyEventArgs*)
{
    // The page display arranged itself before its parent: it is fitted again
    // when its limits move.
    if (fPageDisplay != nullptr)
    {
        const unsigned long height =
            static_cast<unsigned long>(std::max(fPageDisplay->mGetActualHeight(false), 0L));
        const unsigned long width = static_cast<unsigned long>(mGetMaxAllowedPageWidth());
        const bool changed =
            height != fPageDisplay->maxPageHeight || width != fPageDisplay->maxPageWidth;
        fPageDisplay->maxPageHeight = height;
        fPageDisplay->maxPageWidth = width;
        if (changed && fPageDisplay->layoutValid && fPageDisplay->transition == 0)
        {
            fPageDisplay->layoutValid = false;
            fPageDisplay->mSetCurrentPage(
                static_cast<unsigned long>(long(fPageDisplay->currentPage)));
        }
    }
    mRepositionArrowButtons();
    mUpdateUIRects();
    if (fShelf != nullptr)
    {
        if (tPopupControl* popup = fShelf->mGetPopup())
            if (popup->mIsVisible())
                popup->mPositionPopup();
        // A shelf out of its place slides away; a hidden one needs nothing,
        // and a stale request would hide it as soon as the mouse shows it.
        fShelfHideRequest = fShelf->mGetShelfState() != tIconBar::kShelfHidden;
    }
}

void tReaderScreen::mMouseMoveHandler(void*, tUIMouseEventArgs* args)
{
    if (args == nullptr)
        return;
    args->mSetHandled(true);
    // The zoom bar keeps the shelf away while it shows.
    if (fShelf == nullptr || (fZoomBar != nullptr && fZoomBar->mIsVisible()))
        return;
    const tIconBar::eShelfState state = fShelf->mGetShelfState();
    if (fShelfShownByMouse || !fPageChangeDone)
    {
        fShelfShownByMouse = state == tIconBar::kShelfMoving;
        return;
    }
    if (!fShelfAutoShow)
        return;
    const tMouseEvent* event = args->mGetEventData();
    if (event == nullptr)
        return;
    const long x = event->fX;
    const long y = event->fY;
    const unsigned long rate = static_cast<unsigned long>(std::max(fShelfHideRate, 0L));
    const bool inBand = y >= fShellBottomRect.fTop && !Contains(fBottomCenterRect, x, y) &&
                        !Contains(fBottomLeftRect, x, y) && !Contains(fTopRightRect, x, y);
    if (inBand)
    {
        if (state == tIconBar::kShelfHidden)
        {
            fShelfContents->mBringUpToDate();
            fShelf->mShowBar(rate);
            fShelfShownByMouse = true;
        }
        return;
    }
    if (state == tIconBar::kShelfShown && y < fShelfRevealLine)
        fShelfHideRequest = true;
    else if (state == tIconBar::kShelfMoving && y >= fShelfRevealLine)
    {
        fShelfContents->mBringUpToDate();
        fShelf->mShowBar(rate);
        fShelfShownByMouse = true;
    }
}
