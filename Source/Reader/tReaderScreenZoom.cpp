// The zoom bar and its menu: the bar of the page layout, the image it zooms
// (the centre pages side by side), showing and hiding it with the panel it
// opens on, clicks in it that reach the pages' hot spots, the pages' place on
// the screen it measures against, the zoom button's look, and the menu under
// the zoom button with its panel entry.

#include "Source/Reader/tReaderScreen.h"

#include "Image/tImage.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/ComicBook/tComicBookPage.h"
#include "Source/ComicBook/tHotSpot.h"
#include "Source/Reader/qReaderScreenSupport.h"
#include "Source/Reader/tPageDisplay.h"
#include "Source/Reader/tZoomBar.h"
#include "Source/tFreeImageLibImage.h"
#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <algorithm>
#include <cstdio>

using namespace ReaderScreen;

namespace
{

constexpr const char* kZoomMenuXMLPath = "res://UIXML/ZoomBarMenu.xml";
constexpr const char* kZoomButtonName = "ZoomButton";

// The button is looked up by name on each call; the result is null when no such control exists or
// it is not a tButtonBase.
tButtonBase* ZoomButton()
{
    return dynamic_cast<tButtonBase*>(tUIManager::mFindControlByName(tString(kZoomButtonName)));
}

// The zoom button's sheet: row 1 while the bar is open.
void ShowZoomButtonOpen(bool open)
{
    if (tButtonBase* button = ZoomButton())
    {
        button->mSetImageIndexOverride(open ? 0 : -1, open ? 1 : 0);
        button->mInvalidateRendering();
    }
}

// The menu hangs from the zoom button's left edge; by the window's right
// edge it would run out of the window, so it moves left as far as it must.
void KeepZoomMenuInWindow(tPopupControl* menu)
{
    // Only a visible menu has a place on the screen to measure.
    if (menu->mGetVisibility() != kVisibilityVisible)
        return;
    // The offset is reset first, so the menu is measured at its natural place.
    menu->mSetXOffset(0);
    tUIRect shown;
    menu->mGetControlScreenRect(shown);
    const long excess =
        long(shown.fLeft) + long(shown.fWidth) - long(tUIManager::mGetScreenWidth());
    // For example, with left 700, width 200 and a screen 800 wide, the excess is 100 and the
    // offset is -100. With left 50, width 900 and the same screen, the excess is 150, but the
    // offset stops at -50, so the menu never passes the window's left edge.
    if (excess > 0)
        menu->mSetXOffset(-std::min(excess, long(shown.fLeft)));
}

} // namespace

void tReaderScreen::mLoadZoomBar(tUIControl* layout)
{
    fZoomBar = layout != nullptr
                   ? dynamic_cast<tZoomBar*>(layout->mFindControlByName(tString("ZoomBar")))
                   : nullptr;
    // Without a control named ZoomBar there is no zoom bar, and every zoom method here checks
    // fZoomBar first.
    if (fZoomBar == nullptr)
        return;
    // No book is open yet: the mode is set, nothing is shown.
    fZoomBar->mSetZoomMode(eZoomMode(UserInt("ZoomMode", kZoomModeMagnifier)));
    fZoomBar->mSetVisibility(kVisibilityCollapsed);
    // The bar calls these static functions with the screen as user data: on a click in its image,
    // and to ask where the pages sit.
    fZoomBar->clickCallback = &tReaderScreen::mZoomImageClickedCallback;
    fZoomBar->clickUserData = this;
    fZoomBar->imageRectCallback = &tReaderScreen::mGetImageOnScreenRect;
    fZoomBar->imageRectUserData = this;
}

void tReaderScreen::mLoadZoomMenu(tUIControl* layout)
{
    tUIControl* button =
        layout != nullptr ? layout->mFindControlByName(tString(kZoomButtonName)) : nullptr;
    // The menu is built only once, and only when the layout has a zoom button.
    if (button == nullptr || fZoomMenu != nullptr)
        return;
    tUIXmlSerializer serializer;
    tUIControl* root = serializer.mLoadControlFromFile(tString(kZoomMenuXMLPath));
    auto* menu = dynamic_cast<tPopupControl*>(root);
    // A file whose root is not a popup is reported on stderr and the loaded control is freed.
    if (menu == nullptr)
    {
        std::fprintf(stderr, "%s holds no popup\n", kZoomMenuXMLPath);
        delete root;
        return;
    }
    // Each label takes the text named by its own control name; when no text exists for that name,
    // the layout's text stays.
    for (const char* name : kZoomMenuButtonNames)
        if (auto* label = dynamic_cast<tLabel*>(menu->mFindControlByName(tString(name))))
        {
            const tString text = Text(name);
            if (!text.mIsEmpty())
                label->mSetText(text);
        }
    for (const char* name : kZoomMenuLayoutNames)
        if (auto* entry = dynamic_cast<tStackLayout*>(menu->mFindControlByName(tString(name))))
            entry->fMouseLeftButtonDownEvent.mAddHandler<tReaderScreen>(
                this, &tReaderScreen::mOnZoomBarMenuButtonDown);
    menu->mSetTarget(button);
    // If the button does not take the menu, the menu is freed and fZoomMenu stays null, so a later
    // call tries again.
    if (!button->mAddControl(menu))
    {
        delete menu;
        return;
    }
    menu->mSetVisibility(kVisibilityCollapsed);
    fZoomMenu = menu;
    // Looked up once: the frame asks for them every time.
    fZoomMenuPanelEntry = -1;
    for (int i = 0; i < 3; ++i)
    {
        fZoomMenuEntries[i] =
            dynamic_cast<tStackLayout*>(menu->mFindControlByName(kZoomMenuLayoutNames[i]));
        fZoomMenuLabels[i] = menu->mFindControlByName(kZoomMenuButtonNames[i]);
        // The panel entry is the first entry whose tag is 3; it stays -1 when there is none.
        if (fZoomMenuPanelEntry < 0 && fZoomMenuEntries[i] != nullptr &&
            fZoomMenuEntries[i]->mGetTag() == 3)
            fZoomMenuPanelEntry = i;
    }
}

void tReaderScreen::mUpdateZoomMenu()
{
    if (fZoomMenu == nullptr)
        return;
    // The panel entry and its label are enabled only for a book that supports panels. With no
    // book, they keep their state.
    if (fBook != nullptr && fZoomMenuPanelEntry >= 0)
    {
        const bool panels = fBook->mSupportsPanels();
        fZoomMenuEntries[fZoomMenuPanelEntry]->mSetEnabled(panels);
        if (tUIControl* label = fZoomMenuLabels[fZoomMenuPanelEntry])
            label->mSetEnabled(panels);
    }
    if (fZoomMenu->mGetVisibility() != kVisibilityVisible)
        return;
    // The entry under the mouse is marked, else the one of the bar's mode;
    // a skin is given only when it changes, so that an open menu at rest
    // draws nothing.
    const long mode = fZoomBar != nullptr ? long(fZoomBar->mGetZoomMode()) : 0;
    tUIControl* under = tUIManager::mGetControlUnderMouse();
    for (int i = 0; i < 3; ++i)
    {
        tStackLayout* entry = fZoomMenuEntries[i];
        if (entry == nullptr)
            continue;
        const bool hilited = entry->mIsEnabled() && under != nullptr &&
                             (under == entry || entry->mIsAncestorOf(under));
        const char* skin = hilited                          ? "ZoomMenuEntryHilite"
                           : entry->mGetTag() + 1 == mode ? "ZoomMenuEntryCurrent"
                                                            : "ZoomMenuEntry";
        if (fZoomMenuEntrySkins[i] != skin)
        {
            fZoomMenuEntrySkins[i] = skin;
            entry->mSetSkin(tString(skin));
        }
    }
}

// The argument is not used. The result is empty when there is no book, chapter, centre page or
// first-page image.
tAutoPtr<tImage> tReaderScreen::mCreateZoomedImage(long)
{
    if (fBook == nullptr || fCurrentChapter < 0)
        return tAutoPtr<tImage>();
    const tComicBookChapter* chapter =
        fBook->mGetChapter(static_cast<unsigned long>(fCurrentChapter));
    std::pair<long, long> centre;
    mGetPagesInCenter(centre);
    if (chapter == nullptr || centre.first < 0)
        return tAutoPtr<tImage>();
    tAutoPtr<tImage> first = chapter->mGetPageImage(static_cast<unsigned long>(centre.first));
    if (!first)
        return tAutoPtr<tImage>();
    // The first page's width is stored so that mZoomImageClicked can split a click between the two
    // appended pages.
    fFirstPageWidth = long(first->mGetWidth());
    tAutoPtr<tImage> second =
        centre.second >= 0 ? chapter->mGetPageImage(static_cast<unsigned long>(centre.second))
                           : tAutoPtr<tImage>();
    // With one page shown, or without the second page's image, the zoomed image is the first page
    // alone.
    if (!second)
        return first;
    return tAutoPtr<tImage>(tFreeImageLibImage::mAppendImages(first.mGetPtr(), second.mGetPtr()));
}

void tReaderScreen::mShowZoomBar(bool, long mode)
{
    tAutoPtr<tImage> image;
    if (fPageDisplay != nullptr && fZoomBar != nullptr)
        image = mCreateZoomedImage(mode);
    // A missing or empty image shows nothing, but the navigation buttons are still refreshed
    // below.
    if (image && image->mGetFullImage() != nullptr && image->mGetWidth() > 0 &&
        image->mGetHeight() > 0)
    {
        rect2D<long> rect(0, 0, 0, 0);
        // Panel zoom applies when it is asked for, or when the bar is kept in the mode it already
        // has and that mode is panel.
        const bool panel = mode == kZoomModePanel ||
                           (mode == kZoomModeKeep && fZoomBar->mGetZoomMode() == kZoomModePanel);
        fPanelZoomActive = panel;
        if (panel)
        {
            std::pair<long, long> centre;
            mGetPagesInCenter(centre);
            const bool second = centre.second >= 0;
            const bool panels = fBook != nullptr && fBook->mSupportsPanels();
            const tComicBookChapter* chapter =
                fBook != nullptr && fCurrentChapter >= 0
                    ? fBook->mGetChapter(static_cast<unsigned long>(fCurrentChapter))
                    : nullptr;
            // Gives the last panel's index: 5 panels give 4. No panels, or no chapter, give 0.
            const auto lastPanel = [chapter](long page) -> unsigned long
            {
                const unsigned long count =
                    chapter != nullptr && page >= 0
                        ? chapter->mGetNumPanels(static_cast<unsigned long>(page))
                        : 0;
                return count > 0 ? count - 1 : 0;
            };
            // A pending action is used for one show only and reset to 0 after it.
            switch (fPendingPanelAction)
            {
            case 1: // the first panel in reading order
                // Right to left, with two pages and panels, the first panel in reading order is on
                // the second page.
                fPanelOnSecondPage = fPageDirection == 1 && second && panels ? 1 : 0;
                fCurrentPanel = 0;
                break;
            case 2: // the last panel in reading order
                fPanelOnSecondPage = 0;
                fCurrentPanel = lastPanel(centre.first);
                // Left to right, the last panel in reading order is the second page's last panel.
                if (fPageDirection == 0 && second && panels)
                {
                    fPanelOnSecondPage = 1;
                    fCurrentPanel = lastPanel(centre.second);
                }
                break;
            case 3: // the pages mode changed
                // The panel stays on the second page when that page is the one shown before
                // two-page view.
                fPanelOnSecondPage = second && fPageBeforeTwoPages == centre.second ? 1 : 0;
                break;
            case 4: // the page direction changed
                // With a partner page shown, swapping the direction moves the current panel to the
                // other page.
                if (fPageDisplay->displaySlots[tPageDisplay::kCenterPartnerPage].bitmap != nullptr)
                    fPanelOnSecondPage = fPanelOnSecondPage != 0 ? 0 : 1;
                break;
            default:
                break;
            }
            fPendingPanelAction = 0;
            // Without a panel rectangle, the bar gets an empty one.
            if (!mGetCurrentPanelRect(rect))
                rect = rect2D<long>(0, 0, 0, 0);
        }
        fZoomBar->mSetImage(image, &rect);
        fZoomBar->mShowBar(eZoomMode(mode), &rect);
        fShelfHideRequest = !fShelfHideRequest;
        mHideBookmark(false);
        ShowZoomButtonOpen(true);
    }
    mEnableNavigationButtons();
}

void tReaderScreen::mHideZoomBar(bool reopen)
{
    if (fZoomBar != nullptr && fZoomBar->mGetVisibility() == kVisibilityVisible)
    {
        fZoomBar->mHideBar();
        // With reopen set, mOnFinishedPageChange shows the bar again after a page change and panel
        // zoom is kept; otherwise panel zoom ends.
        if (reopen)
            fReopenZoomBar = true;
        else
            fPanelZoomActive = false;
        mAutoShowOrHideBookmark();
        ShowZoomButtonOpen(false);
    }
    // A closed bar keeps no source of up to two full pages behind it; every
    // show sets a new one.
    if (fZoomBar != nullptr && !reopen)
        fZoomBar->mReleaseImage();
    mEnableNavigationButtons();
}

void tReaderScreen::mZoomImageClicked(long x, long y)
{
    if (fBook == nullptr || fCurrentChapter < 0)
        return;
    tComicBookChapter* chapter = fBook->mGetChapter(static_cast<unsigned long>(fCurrentChapter));
    std::pair<long, long> centre;
    mGetPagesInCenter(centre);
    if (chapter == nullptr || centre.first < 0)
        return;
    // Click coordinates are in the zoomed image. For pages 1000 and 980 wide, x 1200 goes to the
    // second page at x 200.
    long page = centre.first;
    if (x > fFirstPageWidth && centre.second >= 0)
    {
        page = centre.second;
        x -= fFirstPageWidth;
    }
    const tComicBookPage* target = chapter->mGetPage(static_cast<unsigned long>(page));
    // Only a click on a hot spot does anything.
    if (tHotSpot* spot = target != nullptr ? target->mGetHotSpot(x, y) : nullptr)
        spot->mInvoke();
}

bool tReaderScreen::mGetImageOnScreenRect(rect2D<long>& rect)
{
    if (fPageDisplay == nullptr || fZoomBar == nullptr)
        return false;
    rect2D<long> first;
    if (fPageDisplay->displaySlots[tPageDisplay::kCenterPage].bitmap == nullptr ||
        !fPageDisplay->mGetOnScreenRect(tPageDisplay::kCenterPage, first))
        return false;
    rect2D<long> second;
    // The partner's rectangle is joined in only when the display reports one, giving the bounds
    // around both centre pages.
    if (fPageDisplay->mGetOnScreenRect(tPageDisplay::kCenterPartnerPage, second))
    {
        first.left = std::min(first.left, second.left);
        first.top = std::min(first.top, second.top);
        first.right = std::max(first.right, second.right);
        first.bottom = std::max(first.bottom, second.bottom);
    }
    // The page display's place, in the bar's coordinates.
    tUIPoint topLeft, bottomRight;
    // The bounds go from display-client to screen coordinates, then to the bar's client
    // coordinates.
    fPageDisplay->mClientToScreenPoint(tUIPoint(first.left, first.top), topLeft);
    fPageDisplay->mClientToScreenPoint(tUIPoint(first.right, first.bottom), bottomRight);
    tUIPoint barTopLeft, barBottomRight;
    fZoomBar->mScreenToClientPoint(topLeft, barTopLeft);
    fZoomBar->mScreenToClientPoint(bottomRight, barBottomRight);
    rect = rect2D<long>(barTopLeft.fX, barTopLeft.fY, barBottomRight.fX, barBottomRight.fY);
    return true;
}

void tReaderScreen::mZoomImageClickedCallback(void* screen, long x, long y)
{
    // Static trampolines for the bar's callbacks. Null user data does nothing, or returns false.
    if (screen != nullptr)
        static_cast<tReaderScreen*>(screen)->mZoomImageClicked(x, y);
}

bool tReaderScreen::mGetImageOnScreenRect(void* screen, rect2D<long>& rect)
{
    return screen != nullptr && static_cast<tReaderScreen*>(screen)->mGetImageOnScreenRect(rect);
}

void tReaderScreen::mOnZoomBarMenuButtonDown(void* sender, tUIMouseEventArgs* args)
{
    auto* entry = dynamic_cast<tStackLayout*>(static_cast<tUIControl*>(sender));
    if (entry == nullptr)
        return;
    // The event is marked handled, and the entry's tag t selects mode t + 1; the menu closes
    // afterwards.
    if (args != nullptr)
        args->mSetHandled(true);
    mShowZoomBar(true, entry->mGetTag() + 1);
    if (fZoomMenu != nullptr)
        fZoomMenu->mSetVisibility(kVisibilityCollapsed);
}

bool tReaderScreen::mHandleZoomButton(unsigned long value)
{
    // Only values 3 and 4 are handled. Value 3 toggles the bar and closes the menu when the bar
    // hides. Value 4 opens the bar if it is closed, toggles the menu and keeps it inside the
    // window.
    if (fZoomBar == nullptr || (value != 3 && value != 4))
        return false;
    const bool visible = fZoomBar->mGetVisibility() == kVisibilityVisible;
    if (value == 3)
    {
        if (!visible)
            mShowZoomBar(false, kZoomModeKeep);
        else
        {
            mHideZoomBar(false);
            if (fZoomMenu != nullptr)
                fZoomMenu->mSetVisibility(kVisibilityCollapsed);
        }
        return true;
    }
    if (!visible)
        mShowZoomBar(false, kZoomModeKeep);
    if (fZoomMenu != nullptr)
    {
        fZoomMenu->mSetVisibility(fZoomMenu->mGetVisibility() == kVisibilityVisible
                                      ? kVisibilityCollapsed
                                      : kVisibilityVisible);
        KeepZoomMenuInWindow(fZoomMenu);
    }
    return true;
}

bool tReaderScreen::mHandleZoomKey(bool shift)
{
    if (fZoomBar == nullptr)
        return false;
    const bool visible = fZoomBar->mGetVisibility() == kVisibilityVisible;
    // Without shift, the key toggles the bar. With shift and the bar open, the mode cycles: page
    // width goes to panel when the book supports panels, else to magnifier; panel goes to
    // magnifier; any other mode goes to page width.
    if (!shift)
    {
        if (!visible)
            mShowZoomBar(false, kZoomModeKeep);
        else
            mHideZoomBar(false);
    }
    else if (visible)
    {
        long mode = kZoomModePageWidth;
        switch (fZoomBar->mGetZoomMode())
        {
        case kZoomModePageWidth:
            mode = kZoomModeMagnifier;
            if (fBook != nullptr && fBook->mSupportsPanels())
            {
                mode = kZoomModePanel;
                // Panel zoom reached by the key starts at the first panel of the first centre
                // page.
                fPanelOnSecondPage = 0;
                fCurrentPanel = 0;
                fPanelZoomActive = true;
            }
            break;
        case kZoomModePanel:
            mode = kZoomModeMagnifier;
            break;
        default:
            break;
        }
        mShowZoomBar(true, mode);
    }
    // The button flashes whenever a bar exists, even when shift was held with the bar closed and
    // nothing else changed.
    if (tButtonBase* button = ZoomButton())
        button->mFlash();
    return true;
}
