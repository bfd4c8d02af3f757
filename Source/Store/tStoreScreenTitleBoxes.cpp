// The store screen's title boxes: filling a box, hover tracking, the
// roll-over over the tile under the mouse, the big title box that grows out
// of a tile and shrinks back into it, and the preview window.
//
// Enlargements and shrinks are asked for and carried out in a later frame:
// a shrink before an enlargement, so that activating another tile while one
// is enlarged first closes the one, then opens the other.

#include "Source/Store/tStoreScreen.h"

#include "Source/Library/qLibraryCells.h"

#include "Application/tGameLoopParams.h"
#include "Graphics/tUIBitmapData.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tUIShell.h"
#include "Source/Store/tCheckoutWindow.h"
#include "Source/Store/tDownloadManager.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tToggleButton.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Core/tUIThickness.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Modals/tModalManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace
{

using qLibraryCells::Same;

// Finds a named descendant of root and casts it to T; a null root, an unknown name or a control of
// another type gives null.
template <class T>
T* Find(tUIControl* root, const char* name)
{
    return root != nullptr ? dynamic_cast<T*>(root->mFindControlByName(name)) : nullptr;
}

// Sets visibility only when it differs; a null control is ignored.
void Show(tUIControl* control, eVisibility visibility)
{
    if (control != nullptr && control->mGetVisibility() != visibility)
        control->mSetVisibility(visibility);
}

// A label's text, or a button's label with the text as its tool tip while
// the label is trimmed.
void SetNameText(tUIControl* control, const tString& text)
{
    if (auto* label = dynamic_cast<tLabel*>(control))
    {
        if (!Same(label->mGetText(), text))
            label->mSetText(text);
    }
    else if (auto* button = dynamic_cast<tButtonBase*>(control))
    {
        if (!Same(button->mGetLabel(), text))
            button->mSetLabel(text);
        // The tool tip holds the full text only while the caption label would be trimmed;
        // otherwise it is cleared.
        tLabel* caption = button->mGetCaptionLabel();
        button->mSetToolTipText(caption != nullptr && caption->mTextWillBeTrimmed() ? text
                                                                                    : tString());
    }
}

void SetLabelText(tUIControl* control, const tString& text)
{
    // Only labels are written; unlike SetNameText, buttons and other controls are left unchanged.
    if (auto* label = dynamic_cast<tLabel*>(control))
        if (!Same(label->mGetText(), text))
            label->mSetText(text);
}

// "Writer(s): a, b, c, d et al": the first names, at most max.
tString CreatorsText(const char* lead, const std::vector<tString>& names, unsigned long max)
{
    // Example: names {A, B, C, D, E} with max 4 give "Writer(s): A, B, C, D et al"; three names
    // give "Writer(s): A, B, C" with no " et al".
    tString text(lead);
    for (size_t i = 0; i < names.size() && i < max; ++i)
    {
        if (i > 0)
            text.mAppendString(tString(", "));
        text.mAppendString(names[i]);
    }
    if (names.size() > max)
        text.mAppendString(tString(" et al"));
    return text;
}

// A record of no creators may hold one empty name.
void DropEmpty(std::vector<tString>& names)
{
    // Erase-remove idiom: every empty name is dropped and the rest keep their order.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const tString& name) { return name.mIsEmpty(); }),
                names.end());
}

bool InRect(const tUIRect& rect, long x, long y)
{
    // Both edges are inclusive: with fLeft 10 and fWidth 100, x 110 is inside and x 111 is
    // outside.
    return long(rect.fLeft) <= x && x <= long(rect.fLeft) + long(rect.fWidth) &&
           long(rect.fTop) <= y && y <= long(rect.fTop) + long(rect.fHeight);
}

bool InCart(const tTitleData* title)
{
    // The title is looked up in the globals' cart by book id, so another record of the same book
    // counts as in the cart.
    return title != nullptr &&
           gKvdGlobals.mGetCartTitleByKVDBookID(title->mGetData(tTitleData::BOOK_PAGEVALE_ID)) !=
               gKvdGlobals.mGetCart().end();
}

// The big box's child stacks that are faded out while it grows or shrinks and faded back in once
// it is enlarged.
const char* const kBigBoxStacks[] = {"RightStack", "BottomStack", "LeftBottomStack"};

} // namespace

tString tStoreScreen::mPriceText(const tString& price)
{
    // An empty price gives an empty text.
    if (price.mIsEmpty())
        return tString();
    const unsigned char* bytes = price.mUTF8Str();
    // strtoll reads the leading decimal integer and gives 0 when none is found. The value is
    // clamped to the int32 range, then divided by 100 with truncation toward zero. Example: "1999"
    // gives "19CB", "-150" gives "-1CB" and "abc" gives "0CB".
    const long long read =
        std::strtoll(bytes != nullptr ? reinterpret_cast<const char*>(bytes) : "", nullptr, 10);
    const auto value = int32_t(std::clamp<long long>(read, INT32_MIN, INT32_MAX));
    tString text;
    text.mStringPrintf(16, "%dCB", int(value / 100));
    return text;
}

// Filling a title box

void tStoreScreen::mUpdateTitleBox(tUIControl* box, tTitleData* title)
{
    // Each part is looked up by name and filled only when the box has it, so one method fills the
    // roll-over, the big box and the list's info box. fLastBoxedTitle records the title for the
    // wish-list handler.
    if (box == nullptr || title == nullptr)
        return;
    fLastBoxedTitle = title;
    SetNameText(box->mFindControlByName("Name"), title->mGetData(tTitleData::Comic_Title));
    const tString& publisher = title->mGetData(tTitleData::PUBLISHER);
    SetNameText(box->mFindControlByName("Publisher"), publisher);
    // The code button shows "PUB" unless the globals know a code of exactly three characters for
    // the publisher; its tool tip holds the full publisher name.
    if (auto* code = Find<tButtonBase>(box, "PublisherCode"))
    {
        tString shown("PUB");
        if (!publisher.mIsEmpty())
        {
            const tString& known = gKvdGlobals.mGetPublisherCode(publisher);
            if (known.mStrLen() == 3)
                shown = known;
        }
        if (!Same(code->mGetLabel(), shown))
            code->mSetLabel(shown);
        code->mSetToolTipText(publisher);
    }
    if (tUIControl* number = box->mFindControlByName("IssueNumber"))
    {
        // An issue "12" shows "#12"; an empty issue shows "--".
        const tString& issue = title->mGetData(tTitleData::ISSUE_Num);
        tString text("--");
        if (!issue.mIsEmpty())
        {
            text = tString("#");
            text.mAppendString(issue);
        }
        SetLabelText(number, text);
    }
    if (auto* cover = Find<tImageControl>(box, "Cover"))
    {
        // A title without a cover shows the screen's default cover, and the image is set only when
        // the pointer changes.
        tUIBitmapData* image = title->mGetCoverImage(false);
        if (image == nullptr)
            image = mGetDefaultCover();
        if (cover->mGetImage() != image)
            cover->mSetImage(image, false);
    }
    if (tUIControl* description = box->mFindControlByName("Description"))
        description->mSetText(title->mGetData(tTitleData::SOLICIT_TEXT));
    if (tUIControl* genres = box->mFindControlByName("Genres"))
    {
        tString text = title->mGetData(tTitleData::GENRE);
        // A button gets the raw GENRE value; a label gets the value after mProcessRawDBValueList
        // has reworked it in place.
        if (dynamic_cast<tButtonBase*>(genres) != nullptr)
            dynamic_cast<tButtonBase*>(genres)->mSetLabel(text);
        else
        {
            tTitleData::mProcessRawDBValueList(text, tTitleData::GENRE);
            SetLabelText(genres, text);
        }
    }
    if (auto* rating = Find<tImageControl>(box, "TitleRating"))
    {
        const tString& value = title->mGetData(tTitleData::Rating);
        // The skin is the prefix taken from the big box's TitleRating at set-up, followed by the
        // rating text.
        tString skin = fRatingSkinPrefix;
        skin.mAppendString(value);
        if (!Same(rating->mGetSkin(), skin))
            rating->mSetSkin(skin);
        rating->mResizeControlToImageDimensions();
        // The prefix alone has no picture and leaves the image in place: a
        // title without a rating would wear the chip of the one shown before.
        const eVisibility shown = value.mIsEmpty() ? kVisibilityHidden : kVisibilityVisible;
        if (rating->mGetVisibility() != shown)
            rating->mSetVisibility(shown);
    }
    if (tUIControl* price = box->mFindControlByName("Price"))
    {
        // The stored price is shown through mPriceText, in whole units after dividing by 100.
        const tString& stored = title->mGetData(tTitleData::PRICE);
        if (!stored.mIsEmpty())
            SetLabelText(price, mPriceText(stored));
    }
    // Set quietly, so filling the box does not add the title to the wish list or remove it.
    if (auto* wish = Find<tToggleButton>(box, "WishlistCheckBox"))
        mSetToggleQuietly(wish, gKvdGlobals.mGetWishlistTitleByKVDBookID(
                                    title->mGetData(tTitleData::BOOK_PAGEVALE_ID)) !=
                                    gKvdGlobals.mGetWishlist().end());
    // One vector serves both creator lists; it is cleared before the artists are read.
    std::vector<tString> names;
    if (tUIControl* writers = box->mFindControlByName("WriterList"))
    {
        title->mGetWriters(names);
        DropEmpty(names);
        if (!names.empty())
            SetLabelText(writers, CreatorsText("Writer(s): ", names, kMaxCreatorNames));
    }
    if (tUIControl* artists = box->mFindControlByName("ArtistList"))
    {
        names.clear();
        title->mGetArtists(names);
        DropEmpty(names);
        if (!names.empty())
            SetLabelText(artists, CreatorsText("Artist(s): ", names, kMaxCreatorNames));
    }
    // The icon stack is hidden for a title with no associations. When the association and
    // icon-path counts match, each child up to that count is named after its association, shown
    // and given its icon, and children beyond it are hidden.
    if (tUIControl* icons = box->mFindControlByName("AssociatedIconsStack"))
    {
        std::vector<tString> associations;
        title->mGetAssociations(associations);
        if (associations.empty())
            Show(icons, kVisibilityHidden);
        else
        {
            Show(icons, kVisibilityVisible);
            std::vector<tString> paths;
            title->mGetAssociationIcons(paths);
            if (paths.size() == associations.size())
                for (unsigned long i = 0; i < icons->mGetControlCount(); ++i)
                {
                    tUIControl* icon = icons->mGetControlAt(i);
                    if (i < paths.size())
                    {
                        icon->mSetName(associations[i]);
                        Show(icon, kVisibilityVisible);
                        icon->mSetBackground(paths[i], nullptr);
                    }
                    else
                        Show(icon, kVisibilityHidden);
                }
        }
    }
    // The cart toggle of a box that shows one title says whether it is in
    // the cart; the roll-over's follows the tile under the mouse.
    if (box != fRollOverPopup)
        if (auto* buy = Find<tToggleButton>(box, "BuyButton"))
        {
            mSetToggleQuietly(buy, InCart(title));
            if (box == fBigTitleBox)
                buy->mSetLabel(tString(buy->mIsChecked() ? "Remove From Cart" : "Add to Cart"));
        }
    // A newly shown title in the big box or info box starts its preview at the first page.
    if (box == fBigTitleBox || box == fListViewInfoBox)
        fPreviewPage = 0;
    // The placeholder is stored as null, so mGetInfoBoxTitle and the wish-list tests see no title.
    box->fUserData = title != mGetPlaceholderTitle() ? title : nullptr;
}

// Hover tracking

void tStoreScreen::mHandleMouseEvent(void*, tUIMouseEventArgs* args)
{
    // Passes the event data to mOnMouseEvent and marks the event handled.
    if (args == nullptr)
        return;
    mOnMouseEvent(nullptr, args->mGetEventData());
    args->mSetHandled(true);
}

bool tStoreScreen::mIsOpenForHovering() const
{
    // Hovering reacts only when no modal is active, the shell has no window showing and the
    // preview window exists and is hidden.
    if (gModalManager != nullptr && gModalManager->mHasActiveModal())
        return false;
    tUIShell* shell = fMainGameLoop != nullptr ? fMainGameLoop->mGetShell() : nullptr;
    return shell != nullptr && fPreviewWindow != nullptr && !shell->mIsAnyWindowVisible() &&
           !fPreviewWindow->mIsVisible();
}

void tStoreScreen::mOnMouseEvent(tUIControl*, tMouseEvent* event)
{
    // Hover tracking is turned off while the roll-over fades in and while the big box grows or
    // shrinks; the flag comes back in their finishing callbacks.
    if (event == nullptr || !fHoverTrackingAllowed || fViewMode != kViewModeTiles ||
        !mIsOpenForHovering())
        return;
    const long index = mGetTileIndexUnderMouse(event, false);
    if (index == fTileUnderMouse)
        return;
    // On a change of tile the roll-over fades out. Entering a tile zeroes fRollOverTimer so
    // mStepRollOver restarts its delay from the next frame; leaving every tile cancels a pending
    // enlargement.
    fTileUnderMouse = index;
    if (fRollOverPopup != nullptr)
        fRollOverPopup->mSetOpacity(0, fRollOverHideTime, fRollOverFadeFinished, this);
    if (index != -1)
        fRollOverTimer = 0;
    else
        fPendingEnlargeIndex = -1;
}

long tStoreScreen::mGetTileIndexUnderMouse(tMouseEvent* event, bool ignoreBigBox)
{
    // Gives the index on the current page of the tile under the mouse, the big box's tag when the
    // mouse is over the visible big box, or -1.
    if (fTileContainer == nullptr || event == nullptr)
        return -1;
    const long x = event->fX;
    const long y = event->fY;
    tUIRect big;
    const bool useBig = !ignoreBigBox && fBigTitleBox != nullptr;
    if (useBig)
        fBigTitleBox->mGetControlScreenRect(big);
    const bool inBig = useBig && fBigTitleBox->mIsVisible() && InRect(big, x, y);
    tUIRect area;
    fTileContainer->mGetControlScreenRect(area);
    if (!InRect(area, x, y))
        return inBig ? fBigTitleBox->mGetTag() : -1;
    const long columns = long(fTilesPerRow);
    const long rows = long(fTileRowsPerPage);
    long column = 0;
    long row = 0;
    if (tUIControl* first = fTileContainer->mGetControlAt(0))
    {
        // The cell pitch is the first tile's width plus its right margin, so a margin gap counts
        // toward the tile on its left. Example: width 120 and margin 10 give 130; x 300 with the
        // container at 40 gives (300-40)/130 = 2, capped at the last column.
        const long cellWidth = first->mGetActualWidth(true) + long(first->mGetMargin().fRight);
        const long cellHeight = first->mGetActualHeight(true) + long(first->mGetMargin().fBottom);
        if (cellWidth > 0 && cellHeight > 0)
        {
            column = std::min((x - long(area.fLeft)) / cellWidth, std::max(columns - 1, 0L));
            row = std::min((y - long(area.fTop)) / cellHeight, std::max(rows - 1, 0L));
        }
    }
    // The big box lies over the tiles and wins even inside the container.
    if (inBig)
        return fBigTitleBox->mGetTag();
    // The page's titles: those of the shown list from its first tile on.
    const std::vector<tTitleData*>* shown = mGetShownList();
    const long size = shown != nullptr ? long(shown->size()) : 0;
    // A last page may be part full: with 4 by 3 tiles, 30 shown titles and a page starting at 24,
    // count is 6, so index 7 gives -1.
    const long count = std::min(columns * rows, size - long(mGetFirstShownIndexOfPage()));
    const long index = column + row * columns;
    return index < count ? index : -1;
}

void tStoreScreen::mHandleTileDoubleClickEvent(void*, tUIMouseEventArgs* args)
{
    // A double click in the tile view acts as a click on the roll-over's activate button.
    if (fViewMode != kViewModeTiles || tUIManager::mGetNumMouseClicks() != 2)
        return;
    if (auto* activate = Find<tButtonBase>(fRollOverPopup, "Store_ActivateButton"))
    {
        tUINotifyEventArgs click(activate, eKeyModifiers(0));
        activate->mOnClick(&click);
        if (args != nullptr)
            args->mSetHandled(true);
    }
}

// The roll-over

void tStoreScreen::mAddRollOverLayoutToNewTileParent(tUIControl* tile)
{
    // The roll-over is sized to the cover and moved into it. A cover without auto-sizing lends its
    // actual width; otherwise the image width is scaled as the renderer would, except in the big
    // box, where the scale stays 1.
    if (tile == nullptr || fRollOverPopup == nullptr)
        return;
    auto* cover = Find<tImageControl>(tile, "Cover");
    if (cover == nullptr)
        return;
    if (cover->mGetWidthAutoSizeMode() == kAutoSizeModeNone)
        fRollOverPopup->mSetWidth((unsigned long)std::max(cover->mGetActualWidth(true), 0L));
    else if (tUIBitmapData* image = cover->mGetImage())
    {
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        if (tile != fBigTitleBox)
            tImageControlRenderer::mCalculateScaleFactors(
                scaleX, scaleY, (unsigned long)std::max(cover->mGetActualWidth(true), 0L),
                (unsigned long)std::max(cover->mGetActualHeight(true), 0L), image,
                cover->mGetStretchMode(), cover);
        // Example: a 300-pixel image drawn at scale 0.5 gives a width of 150.
        const double width = std::trunc(double(image->mGetWidth()) * double(scaleX));
        fRollOverPopup->mSetWidth((unsigned long)std::max(width, 0.0));
    }
    // Detached from its old parent first, so the popup has one parent at a time.
    if (tUIControl* parent = fRollOverPopup->mGetParent())
        parent->mRemoveControl(fRollOverPopup);
    cover->mAddControl(fRollOverPopup);
}

void tStoreScreen::mOnFinishedStoreControlFadeChange(tUIControl* control, void* screen)
{
    // Shared fade-end callback of the roll-over and the preview window; steps that end at an
    // opacity other than 0 or 255 are ignored.
    auto* self = static_cast<tStoreScreen*>(screen);
    if (self == nullptr || control == nullptr)
        return;
    const unsigned long opacity = control->mGetOpacity();
    if (opacity != 0 && opacity != 255)
        return;
    tUIManager::mUnregisterControlFromUpdates(control);
    if (control == self->fRollOverPopup)
    {
        self->fRollOverShown = false;
        // A fill colour does not fade: a transparent roll-over is hidden.
        if (opacity == 0)
            Show(control, kVisibilityHidden);
    }
    else if (control == self->fPreviewWindow && opacity == 0)
        Show(control, kVisibilityCollapsed);
    // Hover tracking, turned off while the roll-over shows, is allowed again.
    self->fHoverTrackingAllowed = true;
}

// The frame

void tStoreScreen::mProcessGameLoop(tGameLoopParams* params)
{
    // The base step runs first. The roll-over, shrink and enlarge steps follow in that order, so a
    // shrink due this frame is carried out before an enlargement is tried.
    tComicDisplayBase::mProcessGameLoop(params);
    const double now = params != nullptr ? params->fFrameTime : 0.0;
    mStepRollOver(now);
    mStepShrink(now);
    mStepEnlarge(now);
    mProcessArrivals();
    // When previews arrive while one is shown, the catalogue title with the shown book id is
    // previewed again so the new pages appear.
    if (mTakePreviewsArrived() && !fShownPreviewID.mIsEmpty())
        for (tTitleData* title : fTitleLists[kCatalogueTab])
            if (title != nullptr &&
                Same(title->mGetData(tTitleData::BOOK_PAGEVALE_ID), fShownPreviewID))
            {
                mPreviewTitle(title);
                break;
            }
}

void tStoreScreen::mStepRollOver(double now)
{
    // Runs only while the roll-over is fully transparent; a zero timer is first set to now plus
    // fFadeInDelay.
    if (fRollOverPopup == nullptr || fRollOverPopup->mGetOpacity() != 0)
        return;
    if (fRollOverTimer == 0)
        fRollOverTimer = double(fFadeInDelay) + now;
    // The roll-over appears once the delay has passed and no enlargement is running, but not over
    // the big box while that box is visible and not shrinking.
    if (!(now > fRollOverTimer) || fRollOverShown || !fNotEnlarging || fBigTitleBox == nullptr)
        return;
    if (fBigTitleBox->mGetTag() == fTileUnderMouse && fBigTitleBox->mIsVisible() && fNotShrinking)
        return;
    // Only over a tile: a roll-over faded out as the mouse left the tiles
    // stays out.
    tUIControl* tile = fTileContainer != nullptr && fTileUnderMouse >= 0
                           ? fTileContainer->mGetControlAt((unsigned long)fTileUnderMouse)
                           : nullptr;
    if (tile == nullptr)
        return;
    mAddRollOverLayoutToNewTileParent(tile);
    // During a pending shrink the roll-over is moved into the tile but stays hidden.
    if (fShrinkRequested)
        return;
    Show(fRollOverPopup, kVisibilityVisible);
    fRollOverPopup->mSetOpacity(255, fRollOverShowTime, fRollOverFadeFinished, this);
    fRollOverShown = true;
    // Tracking stays off until the fade-in ends in mOnFinishedStoreControlFadeChange.
    fHoverTrackingAllowed = false;
    if (tToggleButton* buy = mGetRollOverBuyButton())
    {
        // The buy toggle gets the tile's title and a value matching the cart, for
        // mHandleValueChanged and mHandleTitleBoxButton.
        tTitleData* title = mGetTitleDataAtTileIndex((unsigned long)fTileUnderMouse);
        buy->fUserData = title;
        buy->mSetValue(InCart(title) ? kToggleStateChecked : kToggleStateUnchecked);
    }
}

void tStoreScreen::mStepShrink(double now)
{
    // A zero due time is set to now, or to now plus fMouseOverDelay when the shrink is delayed.
    if (fShrinkDueTime == 0)
        fShrinkDueTime = now + (fShrinkDelayed ? double(fMouseOverDelay) : 0.0);
    if (!(now > fShrinkDueTime) || !fShrinkRequested)
        return;
    // The big box shrinks back into the tile its tag names, and the request is cleared even when
    // there is no such tile.
    if (fTileContainer != nullptr && fBigTitleBox != nullptr && fBigTitleBox->mGetTag() >= 0)
        if (tUIControl* tile =
                fTileContainer->mGetControlAt((unsigned long)fBigTitleBox->mGetTag()))
            mShrinkBigTitleBox(tile);
    fShrinkRequested = false;
}

void tStoreScreen::mStepEnlarge(double now)
{
    // Same due-time scheme as mStepShrink; the enlargement also waits for any shrink to end,
    // through fNotShrinking.
    if (fEnlargeDueTime == 0)
        fEnlargeDueTime = now + (fEnlargeDelayed ? double(fMouseOverDelay) : 0.0);
    if (!(now > fEnlargeDueTime) || !fEnlargeRequested || !fNotShrinking ||
        fPendingEnlargeIndex == -1 || fBigTitleBoxLayout == nullptr || fBigTitleBox == nullptr)
        return;
    if (fTileContainer == nullptr || fPendingEnlargeIndex < 0)
        return;
    tTitleData* title = mGetTitleDataAtTileIndex((unsigned long)fPendingEnlargeIndex);
    if (title == nullptr)
        return;
    tUIControl* tile = fTileContainer->mGetControlAt((unsigned long)fPendingEnlargeIndex);
    // With no tile at the index the layout is collapsed and the request stays.
    if (tile == nullptr)
    {
        Show(fBigTitleBoxLayout, kVisibilityCollapsed);
        return;
    }
    // The box is filled and tagged with its tile index before it grows; hover tests and the shrink
    // rely on the tag.
    mUpdateTitleBox(fBigTitleBox, title);
    fBigTitleBox->mSetTag(fPendingEnlargeIndex);
    mEnlargeBigTitleBox(tile);
}

void tStoreScreen::mRequestEnlarge()
{
    // Targets the tile under the mouse at full size, undelayed; the zeroed due time makes
    // mStepEnlarge set it to the next frame's time.
    fPendingEnlargeIndex = fTileUnderMouse;
    fEnlargeWidth = fFullWidth;
    fEnlargeHeight = fFullHeight;
    fEnlargeRequested = true;
    fEnlargeDelayed = false;
    fEnlargeDueTime = 0;
}

void tStoreScreen::mRequestShrink()
{
    // Undelayed shrink; the next mStepShrink sets the due time to that frame's time and carries it
    // out.
    fShrinkRequested = true;
    fShrinkDelayed = false;
    fShrinkDueTime = 0;
}

// The big title box

void tStoreScreen::mGetTitleBoxScreenCenterPoint(tUIControl* tile, tUIPoint& out)
{
    // Tile centre in the big box parent's client coordinates, rounded half up: left 10 and width
    // 101 give trunc(10 + 50.5 + 0.5) = 61.
    if (tile == nullptr)
        return;
    tUIRect rect;
    tile->mGetControlScreenRect(rect);
    out.fX = int32_t(std::trunc(double(rect.fLeft) + double(rect.fWidth) * 0.5 + 0.5));
    out.fY = int32_t(std::trunc(double(rect.fTop) + double(rect.fHeight) * 0.5 + 0.5));
    if (tUIControl* parent = fBigTitleBox != nullptr ? fBigTitleBox->mGetParent() : nullptr)
    {
        tUIPoint client;
        parent->mScreenToClientPoint(out, client);
        out = client;
    }
}

void tStoreScreen::mGetBigTitleBoxShrunkenLocation(tUIControl* tile, tUIPoint& out)
{
    // Tile's top-left in the same coordinates: where an enlargement starts and a shrink ends.
    if (tile == nullptr)
        return;
    tUIRect rect;
    tile->mGetControlScreenRect(rect);
    out = tUIPoint(rect.fLeft, rect.fTop);
    if (tUIControl* parent = fBigTitleBox != nullptr ? fBigTitleBox->mGetParent() : nullptr)
    {
        tUIPoint client;
        parent->mScreenToClientPoint(out, client);
        out = client;
    }
}

tUIPoint tStoreScreen::mEnlargedLocation(long centreX, long centreY, long parentWidth,
                                         long parentHeight, const tUIRect& cover, long width,
                                         long height)
{
    // Places the box so its cover is centred on the tile's centre, then keeps it inside the
    // parent. Example: centre 500, cover width 200 at left 20 gives trunc(380.5) = 380; a 600-wide
    // box in a 900-wide parent then moves to 300.
    long x =
        long(std::trunc(double(centreX) - double(cover.fWidth) * 0.5 + 0.5 - double(cover.fLeft)));
    long y =
        long(std::trunc(double(centreY) - double(cover.fHeight) * 0.5 + 0.5 - double(cover.fTop)));
    if (x + width > parentWidth)
        x = parentWidth - width;
    else if (x < 0)
        x = 0;
    // Its top, where the close button is, stays inside the parent too.
    if (y + height > parentHeight)
        y = parentHeight - height;
    // The top clamp comes last, so when the box is taller than the parent its top edge stays in
    // view.
    if (y < 0)
        y = 0;
    return tUIPoint(x, y);
}

void tStoreScreen::mGetBigTitleBoxEnlargedLocation(tUIControl* tile, tUIPoint& out)
{
    if (tile == nullptr || fBigTitleBox == nullptr)
        return;
    tUIPoint centre;
    mGetTitleBoxScreenCenterPoint(tile, centre);
    tUIControl* parent = fBigTitleBox->mGetParent();
    // Parent size 0 when the box has no parent.
    const long width = parent != nullptr ? parent->mGetActualWidth(true) : 0;
    const long height = parent != nullptr ? parent->mGetActualHeight(true) : 0;
    tUIRect cover;
    if (tUIControl* image = fBigTitleBox->mFindControlByName("Cover"))
    {
        tUIRect screen;
        image->mGetControlScreenRect(screen);
        // The cover's rectangle in the big box's own coordinates, used by mEnlargedLocation to
        // offset the centring.
        fBigTitleBox->mScreenToClientRect(screen, cover);
    }
    out = mEnlargedLocation(centre.fX, centre.fY, width, height, cover, fEnlargeWidth,
                            fEnlargeHeight);
}

void tStoreScreen::mEnlargeBigTitleBox(tUIControl* tile)
{
    // Nothing happens when the layout is already visible or a shrink is running.
    if (tile == nullptr || fBigTitleBoxLayout == nullptr || fBigTitleBox == nullptr ||
        fBigTitleBoxLayout->mGetVisibility() == kVisibilityVisible || !fNotShrinking)
        return;
    fEnlargeRequested = false;
    fNotEnlarging = false;
    fHoverTrackingAllowed = false;
    Show(fBigTitleBoxLayout, kVisibilityVisible);
    tUIPoint start;
    mGetBigTitleBoxShrunkenLocation(tile, start);
    fBigTitleBox->mSetLeft(start.fX);
    fBigTitleBox->mSetTop(start.fY);
    // The box starts at the tile's place and size, and its stacks turn invisible at once.
    fBigTitleBox->mSetSize((unsigned long)std::max(fTileWidth, 0L),
                           (unsigned long)std::max(fTileHeight, 0L));
    for (const char* name : kBigBoxStacks)
        if (tUIControl* stack = fBigTitleBox->mFindControlByName(name))
            stack->mSetOpacity(0, 0.0f);
    tUIPoint end;
    mGetBigTitleBoxEnlargedLocation(tile, end);
    // The end point is saved for mOnFinishedEnlargeTitleBox, which snaps the box onto it.
    fEnlargedAt = end;
    fBigTitleBox->mSetSizeOverTime(tUIRect(end.fX, end.fY, fEnlargeWidth, fEnlargeHeight),
                                   kAnimationTime, &tStoreScreen::mOnFinishedEnlargeTitleBox, this);
    // A box already of its size does not animate: it is done at once.
    if (!fBigTitleBox->mIsSizeAnimating())
    {
        fBigTitleBox->mSetLeft(end.fX);
        fBigTitleBox->mSetTop(end.fY);
        mOnFinishedEnlargeTitleBox(fBigTitleBox, this);
    }
}

void tStoreScreen::mOnFinishedEnlargeTitleBox(tUIControl*, void* screen)
{
    auto* self = static_cast<tStoreScreen*>(screen);
    if (self == nullptr)
        return;
    // The enlarge flags are reset and hover tracking is allowed again.
    self->fNotEnlarging = true;
    self->fHoverTrackingAllowed = true;
    self->fEnlargeRequested = false;
    // The animation's last step may round its place a pixel off.
    if (self->fBigTitleBox != nullptr)
    {
        self->fBigTitleBox->mSetLeft(self->fEnlargedAt.fX);
        self->fBigTitleBox->mSetTop(self->fEnlargedAt.fY);
    }
    // A delayed shrink is timed again from this moment.
    if (self->fShrinkDelayed)
        self->fShrinkDueTime = 0;
    // Once the box is full size, its stacks fade back in.
    if (self->fBigTitleBox != nullptr)
        for (const char* name : kBigBoxStacks)
            if (tUIControl* stack = self->fBigTitleBox->mFindControlByName(name))
                stack->mSetOpacity(255, kStackFadeInTime);
}

void tStoreScreen::mShrinkBigTitleBox(tUIControl* tile)
{
    // Shrinks only a visible box that is not growing; the preview window is hidden first.
    if (tile == nullptr || fBigTitleBox == nullptr || !fBigTitleBox->mIsVisible() || !fNotEnlarging)
        return;
    mHidePreviewWindow();
    fNotShrinking = false;
    fHoverTrackingAllowed = false;
    // The box is reset to the enlarged size before the animation, so the shrink always starts from
    // it.
    fBigTitleBox->mSetSize((unsigned long)std::max(fEnlargeWidth, 0L),
                           (unsigned long)std::max(fEnlargeHeight, 0L));
    for (const char* name : kBigBoxStacks)
        if (tUIControl* stack = fBigTitleBox->mFindControlByName(name))
            stack->mSetOpacity(0, 0.0f);
    tUIPoint end;
    mGetBigTitleBoxShrunkenLocation(tile, end);
    fBigTitleBox->mSetSizeOverTime(
        tUIRect(end.fX, end.fY, tile->mGetActualWidth(true), tile->mGetActualHeight(true)),
        kAnimationTime, &tStoreScreen::mOnFinishedShrinkTitleBox, this);
    // When the animation does not run, the shrink finishes at once.
    if (!fBigTitleBox->mIsSizeAnimating())
        mOnFinishedShrinkTitleBox(fBigTitleBox, this);
}

void tStoreScreen::mOnFinishedShrinkTitleBox(tUIControl*, void* screen)
{
    auto* self = static_cast<tStoreScreen*>(screen);
    if (self == nullptr)
        return;
    // The box is collapsed and tagged -1, so no tile counts as enlarged; a delayed enlargement is
    // timed from now.
    self->fNotShrinking = true;
    self->fHoverTrackingAllowed = true;
    if (self->fEnlargeDelayed)
        self->fEnlargeDueTime = 0;
    Show(self->fBigTitleBoxLayout, kVisibilityCollapsed);
    if (self->fBigTitleBox != nullptr)
        self->fBigTitleBox->mSetTag(-1);
    // The roll-over is made transparent and its timer zeroed, so mStepRollOver may show it again
    // over the tile under the mouse.
    self->fRollOverTimer = 0;
    if (self->fRollOverPopup != nullptr)
        self->mSetOpacityNow(self->fRollOverPopup, 0);
}

void tStoreScreen::mSetOpacityNow(tUIControl* control, unsigned long opacity)
{
    if (control == nullptr)
        return;
    // A control that is not fading takes the opacity at once, and a transparent roll-over is
    // hidden.
    if (!control->mIsOpacityAnimating())
    {
        control->mSetOpacity(opacity, 0.0f);
        if (control == fRollOverPopup && opacity == 0)
            Show(control, kVisibilityHidden);
        return;
    }
    // A fade under way would carry on from a value set at once: it is given
    // a new end that it reaches in the next step.
    control->mSetOpacity(opacity == 0 ? 1 : opacity - 1, 0.0f);
    control->mSetOpacity(opacity, 0.001f, fRollOverFadeFinished, this);
}

// The title-box buttons

void tStoreScreen::mHandleTitleBoxButton(void* sender, tUINotifyEventArgs* args)
{
    tUIControl* control = mSenderControl(sender, args);
    if (control == nullptr)
        return;
    // In the tile view the title is the one the roll-over's toggle holds; in the list view it is
    // the info box's.
    tTitleData* title = nullptr;
    if (fViewMode == kViewModeTiles)
    {
        if (tToggleButton* buy = mGetRollOverBuyButton())
            title = static_cast<tTitleData*>(buy->fUserData);
    }
    else if (fViewMode == kViewModeList)
        title = mGetInfoBoxTitle();
    switch (control->mGetTag())
    {
    case kPreviewButtonTag:
        // The preview button toggles the window: it hides a visible or opaque window, and
        // otherwise shows it only when mPreviewTitle succeeds.
        if (fPreviewWindow != nullptr &&
            (fPreviewWindow->mIsVisible() || fPreviewWindow->mGetOpacity() == 255))
            mHidePreviewWindow();
        else if (title != nullptr && mPreviewTitle(title))
            mShowPreviewWindow(title->mGetData(tTitleData::BOOK_PAGEVALE_ID));
        break;
    case kPreviousPreviewTag:
        // The page buttons step within the loaded pages and redraw the same title.
        if (fPreviewPage > 0)
        {
            --fPreviewPage;
            mPreviewTitle(title);
        }
        break;
    case kNextPreviewTag:
        if (fPreviewPage + 1 < fPreviewImages.size())
        {
            ++fPreviewPage;
            mPreviewTitle(title);
        }
        break;
    case kActivateTag:
        // Activate fades out the roll-over. It asks for an enlargement when the big box holds
        // another tile, and a shrink when the box is visible. On a second tile while one is open
        // both are asked; the shrink runs first and the enlargement waits on fNotShrinking.
        if (fRollOverPopup != nullptr)
            fRollOverPopup->mSetOpacity(0, fRollOverHideTime, fRollOverFadeFinished, this);
        if (fBigTitleBox != nullptr && fBigTitleBox->mGetTag() != fTileUnderMouse)
        {
            mRequestEnlarge();
            mAddSelectedTitle(title);
        }
        if (fBigTitleBox != nullptr && fBigTitleBox->mIsVisible())
        {
            mRequestShrink();
            mRemoveSelectedTitle(title);
        }
        break;
    default:
        break;
    }
    // Every click is marked handled, whatever the tag.
    if (args != nullptr)
        args->mSetHandled(true);
}

// Previews

void tStoreScreen::mClearPreviewImages()
{
    // The image control lets go of its page before the stored pages are cleared.
    if (auto* image = Find<tImageControl>(fPreviewWindow, "PreviewImage"))
        image->mSetImage(nullptr, false);
    fPreviewImages.clear();
}

bool tStoreScreen::mPreviewTitle(tTitleData* title)
{
    if (fPreviewWindow == nullptr || title == nullptr)
        return false;
    tUIControl* top = mGetTopLevelControl();
    // The window is moved under the top-level control, and its image is given the top's height
    // less TitleButtons and the padding, floored at 0.
    if (top != nullptr && fPreviewWindow->mGetParent() != top)
    {
        if (tUIControl* parent = fPreviewWindow->mGetParent())
            parent->mRemoveControl(fPreviewWindow);
        top->mAddControl(fPreviewWindow);
        tUIControl* image = fPreviewWindow->mFindControlByName("PreviewImage");
        tUIControl* buttons = top->mFindControlByName("TitleButtons");
        if (image != nullptr && buttons != nullptr)
            image->mSetHeight((unsigned long)std::max(top->mGetActualHeight(true) -
                                                          buttons->mGetActualHeight(true) -
                                                          long(kPreviewWindowPadding),
                                                      0L));
    }
    mClearPreviewImages();
    if (title->mPreviewImagesExist())
    {
        // Pages are numbered from 1 and read until the first missing one, at most
        // kMaxPreviewPages.
        for (unsigned long n = 1; n <= kMaxPreviewPages; ++n)
        {
            tUIBitmapData* image = title->mGetPreviewImage(n);
            if (image == nullptr)
                break;
            fPreviewImages.emplace_back(image);
        }
    }
    else if (title->mGetPreviewState() == 4)
        return false;
    else
    {
        if (tDownloadManager::fInstance != nullptr)
            tDownloadManager::fInstance->mDownloadStoreTitlePreviewImages(
                title->mGetData(tTitleData::BOOK_PAGEVALE_ID));
        title->mSetPreviewState(4);
    }
    auto* image = Find<tImageControl>(fPreviewWindow, "PreviewImage");
    // The left button is enabled past the first page and the right one until the last; the counter
    // shows the page number and the total, such as "2 / 5" for index 1 of 5.
    if (image != nullptr && fPreviewPage < fPreviewImages.size())
        image->mSetImage(fPreviewImages[fPreviewPage].get(), false);
    if (auto* left = Find<tButtonBase>(fPreviewWindow, "LeftPreviewButton"))
        left->mSetEnabled(fPreviewPage > 0);
    if (auto* right = Find<tButtonBase>(fPreviewWindow, "RightPreviewButton"))
        right->mSetEnabled(fPreviewPage + 1 != fPreviewImages.size());
    if (tUIControl* counter = fPreviewWindow->mFindControlByName("PreviewCounter"))
    {
        tString text;
        text.mStringPrintf(64, "%lu / %lu", fPreviewPage + 1, (unsigned long)fPreviewImages.size());
        if (dynamic_cast<tLabel*>(counter) != nullptr)
            SetLabelText(counter, text);
        else
            counter->mSetText(text);
    }
    return true;
}

void tStoreScreen::mShowPreviewWindow(const tString& bookID)
{
    if (fPreviewWindow == nullptr)
        return;
    Show(fPreviewWindow, kVisibilityVisible);
    // The book id lets mProcessGameLoop refresh the window when previews arrive.
    fShownPreviewID = bookID;
    fPreviewWindow->mSetOpacity(255, kPreviewFadeInTime, fRollOverFadeFinished, this);
}

void tStoreScreen::mHidePreviewWindow()
{
    if (fPreviewWindow == nullptr)
        return;
    // With the id cleared, arriving previews no longer refresh the window.
    fShownPreviewID = tString();
    // A fade-in that has not taken its first step yet is taken over.
    if (fPreviewWindow->mGetOpacity() == 0 && fPreviewWindow->mIsOpacityAnimating())
    {
        mSetOpacityNow(fPreviewWindow, 0);
        return;
    }
    fPreviewWindow->mSetOpacity(0, kPreviewFadeOutTime, fRollOverFadeFinished, this);
    // At once when nothing fades.
    if (!fPreviewWindow->mIsOpacityAnimating() && fPreviewWindow->mGetOpacity() == 0)
        Show(fPreviewWindow, kVisibilityCollapsed);
}

void tStoreScreen::mHandleClosePreviewWindow(void*, tUINotifyEventArgs* args)
{
    mHidePreviewWindow();
    if (args != nullptr)
        args->mSetHandled(true);
}

bool tStoreScreen::mCloseVisibleWindow()
{
    // Closes one thing, in this order: the checkout window, the preview, then the big box; returns
    // whether anything was closed.
    if (tCheckoutWindow* checkout = mGetCheckoutWindow())
        if (checkout->mIsVisible())
        {
            checkout->mShowWindow(false);
            return true;
        }
    if (fPreviewWindow != nullptr && fPreviewWindow->mIsVisible())
    {
        mHidePreviewWindow();
        return true;
    }
    if (fBigTitleBox != nullptr && fBigTitleBox->mIsVisible() && fRollOverPopup != nullptr)
    {
        mRequestShrink();
        return true;
    }
    return false;
}

// Setting up the boxes

void tStoreScreen::mSetUpRollOver()
{
    tUIControl* popup = mLoadLayoutControl(kRollOverLayout);
    if (popup == nullptr)
        return;
    // An earlier roll-over without a parent is deleted before it is replaced.
    if (fRollOverPopup != nullptr && fRollOverPopup->mGetParent() == nullptr)
        delete fRollOverPopup;
    fRollOverPopup = popup;
    // Starts transparent and hidden; activate and cart toggle are tagged and wired to the shared
    // handlers.
    popup->mSetOpacity(0, 0.0f);
    popup->mSetVisibility(kVisibilityHidden);
    if (auto* activate = Find<tButtonBase>(popup, "Store_ActivateButton"))
    {
        activate->mSetTag(kActivateTag);
        activate->fClickEvent.mAddHandler<tStoreScreen>(this, &tStoreScreen::mHandleTitleBoxButton);
    }
    if (auto* buy = Find<tToggleButton>(popup, "BuyButton"))
    {
        buy->mSetTag(kCartToggleTag);
        buy->fValueChangedEvent.mAddHandler<tStoreScreen>(this, &tStoreScreen::mHandleValueChanged);
    }
}

void tStoreScreen::mSetUpBigTitleBox()
{
    tUIControl* layout = mLoadLayoutControl(kBigTitleBoxLayout);
    if (layout == nullptr)
        return;
    tUIControl* box = layout->mFindControlByName("BigTitleBox");
    tUIControl* top = mGetTopLevelControl();
    if (box == nullptr || top == nullptr)
    {
        // When the box or the top-level control is missing, the loaded layout is deleted and
        // nothing is kept.
        delete layout;
        return;
    }
    fBigTitleBoxLayout = layout;
    fBigTitleBox = box;
    // The rating skin prefix and full size are read from the layout before the box is shrunk to
    // tile size.
    if (tUIControl* rating = box->mFindControlByName("TitleRating"))
        fRatingSkinPrefix = rating->mGetSkin();
    fFullWidth = box->mGetActualWidth(true);
    fFullHeight = box->mGetActualHeight(true);
    fEnlargeWidth = fFullWidth;
    fEnlargeHeight = fFullHeight;
    if (auto* close = Find<tButtonBase>(box, "Store_CloseButton"))
    {
        close->mSetTag(kActivateTag);
        close->fClickEvent.mAddHandler<tStoreScreen>(this, &tStoreScreen::mHandleTitleBoxButton);
    }
    // Fixed, top-left aligned sizing, so the mSetLeft, mSetTop and mSetSize calls of the
    // animations place it exactly.
    box->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
    box->mSetSize((unsigned long)std::max(fTileWidth, 0L),
                  (unsigned long)std::max(fTileHeight, 0L));
    box->mSetMargin(tUIThickness(0, 0, 0, 0));
    box->mSetHorizontalAlignment(kHorzAlignmentLeft);
    box->mSetVerticalAlignment(kVertAlignmentTop);
    box->fMouseLeftButtonUpEvent.mAddHandler<tStoreScreen>(this, &tStoreScreen::mHandleMouseEvent);
    box->fMouseMoveEvent.mAddHandler<tStoreScreen>(this, &tStoreScreen::mHandleMouseEvent);
    box->fMouseLeftButtonDownEvent.mAddHandler<tStoreScreen>(
        this, &tStoreScreen::mHandleTileDoubleClickEvent);
    if (auto* buy = Find<tToggleButton>(box, "BuyButton"))
    {
        buy->mSetTag(kCartToggleTag);
        buy->fValueChangedEvent.mAddHandler<tStoreScreen>(this, &tStoreScreen::mHandleValueChanged);
    }
    if (auto* wish = Find<tToggleButton>(box, "WishlistCheckBox"))
    {
        wish->mSetTag(kWishlistCheckBoxTag);
        wish->fValueChangedEvent.mAddHandler<tStoreScreen>(this,
                                                           &tStoreScreen::mHandleValueChanged);
    }
    if (auto* preview = Find<tButtonBase>(box, "PreviewButton"))
    {
        preview->mSetTag(kPreviewButtonTag);
        preview->fClickEvent.mAddHandler<tStoreScreen>(this, &tStoreScreen::mHandleTitleBoxButton);
    }
    // Tag -1 means no tile is enlarged.
    box->mSetTag(-1);
    // The layout spans the room the box may grow into; only the box takes
    // the mouse.
    if (layout != box)
        layout->mSetHitMode(kHitModeChildren);
    layout->mSetVisibility(kVisibilityCollapsed);
    top->mAddControl(layout);
}

void tStoreScreen::mSetUpPreviewWindow()
{
    // The preview layout is read into a buffer and built from it; on failure no window is kept.
    const std::string bytes = mReadLayout(kPreviewWindowLayout);
    tUIControl* window = mLoadLayoutFromBuffer(bytes);
    if (window == nullptr)
        return;
    fPreviewWindow = window;
    if (auto* left = Find<tButtonBase>(window, "LeftPreviewButton"))
    {
        left->mSetTag(kPreviousPreviewTag);
        left->fClickEvent.mAddHandler<tStoreScreen>(this, &tStoreScreen::mHandleTitleBoxButton);
    }
    if (auto* right = Find<tButtonBase>(window, "RightPreviewButton"))
    {
        right->mSetTag(kNextPreviewTag);
        right->fClickEvent.mAddHandler<tStoreScreen>(this, &tStoreScreen::mHandleTitleBoxButton);
    }
    // Hidden until a title is previewed; wherever it starts, a preview
    // moves it over everything.
    if (auto* close = Find<tButtonBase>(window, "ClosePreviewWindow"))
        close->fClickEvent.mAddHandler<tStoreScreen>(this,
                                                     &tStoreScreen::mHandleClosePreviewWindow);
    window->mSetOpacity(0, 0.0f);
    window->mSetVisibility(kVisibilityCollapsed);
    tUIControl* top = mGetTopLevelControl();
    // In the tile view with a big box the window goes under the top-level control, otherwise
    // inside the info box; mPreviewTitle moves it to the top later.
    if (fViewMode == kViewModeTiles && fBigTitleBox != nullptr && top != nullptr)
        top->mAddControl(window);
    else if (fListViewInfoBox != nullptr)
        fListViewInfoBox->mAddControl(window);
}
