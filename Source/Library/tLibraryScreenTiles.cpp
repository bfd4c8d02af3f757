// The library screen's tiles: the grid that fits the tile area, the tiles
// built from their layout, a tile or the information box filled with one
// title, the cover frame under the mouse, the roll-over pop-up over the tile
// under the mouse, and clicks on the tiles.

#include "Source/Library/tLibraryScreen.h"

#include "Application/tMouseEvent.h"
#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tKvdGlobals.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Files/tUIXmlSerializer.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{

// True only when the comparison returns zero and the lengths also match, so both tests must pass.
bool Same(const tString& a, const char* b)
{
    return tString::mStrCmp(a, b) == 0 && a.mStrLen() == long(std::char_traits<char>::length(b));
}

// Calls the setter only when the visibility differs; a null control is ignored.
void Show(tUIControl* control, eVisibility visibility)
{
    if (control != nullptr && control->mGetVisibility() != visibility)
        control->mSetVisibility(visibility);
}

// Sets the skin only when it differs from the current one, so a skin that is already set is not
// applied again; a null control is ignored.
void Skin(tUIControl* control, const char* skin)
{
    if (control != nullptr && !Same(control->mGetSkin(), skin))
        control->mSetSkin(tString(skin));
}

// Replaces the tool tip only when its length or text differs; an empty text clears a tip left over
// from an earlier title.
void ToolTip(tUIControl* control, const tString& text)
{
    tString current;
    control->mGetToolTipText(current);
    if (!(current.mStrLen() == text.mStrLen() && tString::mStrCmp(current, text) == 0))
        control->mSetToolTipText(text);
}

// A label's or a button's text, with the text as its tool tip when it is cut.
void SetTextOf(tUIControl* control, const tString& text)
{
    if (auto* label = dynamic_cast<tLabel*>(control))
    {
        label->mSetText(text);
        // An untrimmed text gets an empty tool tip, which clears the tip of a longer text shown
        // before.
        ToolTip(label, label->mTextWillBeTrimmed() ? text : tString());
    }
    else if (auto* button = dynamic_cast<tButtonBase*>(control))
    {
        button->mSetLabel(text);
        ToolTip(button, button->mLabelWillBeTrimmed() ? text : tString());
    }
    else if (control != nullptr)
        control->mSetText(text);
}

// Returns null when there is no graphics interface, when the path is empty or when the manager
// resolves it to an empty path; otherwise the graphics interface loads the resolved file.
tUIBitmapData* LoadBitmap(const tString& path)
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (graphics == nullptr || path.mIsEmpty())
        return nullptr;
    tString resolved;
    tUIManager::mGetActualPath(path, resolved);
    return resolved.mIsEmpty() ? nullptr : graphics->mLoadBitmap(resolved, false);
}

// Hands the bitmap over only when it differs from the one shown, so refilling a box with the same
// title leaves the image alone.
void SetImage(tImageControl* image, tUIBitmapData* bitmap)
{
    if (image != nullptr && image->mGetImage() != bitmap)
        image->mSetImage(bitmap, false);
}

// The first creator in a label (Collapsed without one) or a button (Hidden
// without one, or when it is the empty list's text).
void ShowCreator(tUIControl* control, const std::vector<tString>& creators)
{
    if (control == nullptr)
        return;
    // Buttons and labels differ in how they hide and in which text counts as no creator.
    const bool button = dynamic_cast<tButtonBase*>(control) != nullptr;
    // An empty name shows nothing either.
    const bool none = creators.empty() || creators.front().mIsEmpty() ||
                      (button && Same(creators.front(), "||"));
    if (none)
    {
        Show(control, button ? kVisibilityHidden : kVisibilityCollapsed);
        return;
    }
    Show(control, kVisibilityVisible);
    SetTextOf(control, creators.front());
}

} // namespace

// The grid

void tLibraryScreen::mTileGrid(long width, long height, const tUIThickness& padding,
                               const tUIRect& pitch, long& columns, long& rows)
{
    // Padding is read as whole pixels; the grid counts how many pitches fit inside it.
    const long left = long(padding.fLeft), top = long(padding.fTop);
    const long right = long(padding.fRight), bottom = long(padding.fBottom);
    const long w = pitch.fWidth, h = pitch.fHeight;
    columns = 5;
    if (w > 0)
    {
        // Example: width 1000, padding 10 on each side, pitch 190: 980 / 190 gives 5 columns; 1000
        // - 5 * 190 = 50 is under 95, so 4 columns remain. A pitch of zero or less keeps 5.
        columns = std::max(width - left - right, 0L) / w;
        if (columns != 0 && width - columns * w < w / 2)
            --columns;
    }
    rows = 2;
    if (h > 0)
    {
        // Example: height 740, no padding, pitch 180: 740 / 180 gives 4 rows; 740 - 720 = 20 is
        // under 45, so 3 rows remain. The drop only applies above 3 rows, and a zero pitch keeps
        // 2.
        rows = std::max(height - top - bottom, 0L) / h;
        if (rows > 3 && height - rows * h < h / 4)
            --rows;
    }
}

// Measures the tile container's parent and stores the grid; returns whether either count changed,
// and returns false without touching the counts when there is no parent.
bool tLibraryScreen::mUpdateTileDimensions()
{
    tUIControl* parent = fTileContainer != nullptr ? fTileContainer->mGetParent() : nullptr;
    if (parent == nullptr)
        return false;
    long columns = 0, rows = 0;
    mTileGrid(parent->mGetActualWidth(true), parent->mGetActualHeight(true), fTilesPadding,
              fTilePitch, columns, rows);
    // The stored counts are unsigned, so the new ones are cast before comparing.
    const bool changed =
        (unsigned long)columns != fTilesPerRow || (unsigned long)rows != fTileRowsPerPage;
    fTilesPerRow = (unsigned long)columns;
    fTileRowsPerPage = (unsigned long)rows;
    return changed;
}

// Rebuilds every tile from the layout text on each call; an empty layout returns early and keeps
// the tiles already there.
void tLibraryScreen::mDrawTiles()
{
    if (fTileContainer == nullptr)
        return;
    const std::string layout = mReadLayout(kTileLayout);
    if (layout.empty())
        return;
    // The pop-up goes with the tile it sits in.
    if (fRollOverPopup != nullptr)
        if (tUIControl* parent = fRollOverPopup->mGetParent())
        {
            parent->mRemoveControl(fRollOverPopup);
            // Opacity drops to zero at once and the shown flag clears, so mStepRollOver can bring
            // the pop-up back over a new tile.
            fRollOverPopup->mSetOpacity(0, 0.0f, nullptr, nullptr);
            fRollOverShown = false;
        }
    fTileContainer->mDeleteControls();
    // The old tile indexes are gone with the tiles.
    fTileUnderMouse = -1;
    // The same buffer is parsed again for each tile, so every tile is a fresh copy of the layout.
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(layout.data()));
    tUIXmlSerializer serializer;
    // Only the top padding offsets the rows; each row starts at x zero.
    long y = long(fTilesPadding.fTop);
    long number = 0;
    for (unsigned long row = 0; row < fTileRowsPerPage; ++row)
    {
        long x = 0;
        long height = 0;
        tUIControl* last = nullptr;
        for (unsigned long column = 0; column < fTilesPerRow; ++column)
        {
            tUIControl* tile = serializer.mLoadControlFromBuffer(bytes, layout.size());
            // A failed parse ends the row; a row that gets no tile at all ends the loop below.
            if (tile == nullptr)
                break;
            if (auto* read = dynamic_cast<tButtonBase*>(tile->mFindControlByName(kReadButton)))
            {
                // The Read button's click goes to the common button handler, and its mouse-over
                // change lights the cover frame.
                read->fClickEvent.mAddHandler<tLibraryScreen>(
                    this, &tLibraryScreen::mButtonEventHandler);
                read->fMouseOverChangedEvent.mAddHandler<tLibraryScreen>(
                    this, &tLibraryScreen::mHandleMouseOverBookTile);
            }
            // Each of these four controls is passed on when it is a tButton; a missing one gives
            // null.
            for (const char* name : {"Name", "Publisher", "Writers", "Artists"})
                mAttachButtonLinkEventHandler(dynamic_cast<tButton*>(tile->mFindControlByName(name)));
            // The default cover is loaded once, from the first tile's Cover source, and
            // mUpdateTitleBox later uses it for titles without a cover image.
            if (fDefaultCover == nullptr)
                if (auto* cover = dynamic_cast<tImageControl*>(tile->mFindControlByName("Cover")))
                    fDefaultCover.reset(LoadBitmap(cover->mGetSource()));
            // Measured on its own: in the container it takes the size the
            // container's own layout gives it, which may not be done yet.
            const long width = tile->mGetActualWidth(true);
            // The row keeps the last tile's height as its step down.
            height = tile->mGetActualHeight(true);
            tile->mSetLeft(x);
            tile->mSetTop(y);
            // Tags run 0, 1, 2... across each row and then down, the same order
            // mGetTileIndexUnderMouse computes.
            tile->mSetTag(number++);
            fTileContainer->mAddControl(tile);
            // Width plus right margin is the horizontal pitch that mGetTileIndexUnderMouse reads
            // back from the first tile.
            x += width + long(tile->mGetMargin().fRight);
            last = tile;
        }
        if (last == nullptr)
            break;
        y += height + long(last->mGetMargin().fBottom);
    }
    gPrintLayoutLog(serializer);
}

void tLibraryScreen::mUpdateTileLayout()
{
    // While tiles are being filled, the rebuild is only marked as pending.
    if (fFillingTiles)
    {
        fTileLayoutPending = true;
        return;
    }
    // When the grid is unchanged, the tiles stay as they are.
    if (!mUpdateTileDimensions())
        return;
    mDrawTiles();
    // When the new page size leaves the current page at or past the page count, it moves to the
    // last page, or to page 0 when there are no pages.
    if ((unsigned long)mGetCurrentPage() >= mGetMaxPages())
        mSetCurrentPage(std::max(long(mGetMaxPages()) - 1, 0L));
    mUpdatePageController();
    mUpdateTitleInformation();
}

// Returns the tile's index on the current page, or -1 when the point is outside the tiles or past
// the last title shown.
long tLibraryScreen::mGetTileIndexUnderMouse(const tMouseEvent* event) const
{
    if (event == nullptr || fTileContainer == nullptr)
        return -1;
    // The manager learns the control under the mouse after the move's
    // handlers have run: the point itself tells it.
    tUIScreen* screen = tUIManager::mGetScreen();
    tUIControl* under = screen != nullptr ? screen->mHitTest(long(event->fX), long(event->fY), true)
                                          : tUIManager::mGetControlUnderMouse();
    // Points over some other control drawn on top of the tiles do not count.
    if (under == nullptr || !(under == fTileContainer || under->mIsDescendantOf(fTileContainer)))
        return -1;
    tUIRect area;
    fTileContainer->mGetControlScreenRect(area);
    if (event->fX < area.fLeft || event->fY < area.fTop ||
        event->fX >= long(area.fLeft) + long(area.fWidth) ||
        event->fY >= long(area.fTop) + long(area.fHeight))
        return -1;
    const long columns = long(fTilesPerRow), rows = long(fTileRowsPerPage);
    if (columns <= 0 || rows <= 0)
        return -1;
    // With no first tile or a pitch of zero, index 0 is used.
    long index = 0;
    if (tUIControl* first = fTileContainer->mGetControlAt(0))
    {
        const long pitchX = first->mGetActualWidth(true) + long(first->mGetMargin().fRight);
        const long pitchY = first->mGetActualHeight(true) + long(first->mGetMargin().fBottom);
        if (pitchX > 0 && pitchY > 0)
        {
            // Rows are measured below the top padding; a point above it hits no tile.
            const long down = long(event->fY) - long(area.fTop) - long(fTilesPadding.fTop);
            if (down < 0)
                return -1;
            // Points in the space left over past the last row or column clamp to it. Example:
            // pitch 200 by 300, 4 columns, 2 rows, top padding 10, point 450 across and 320 down:
            // down is 310, row 1, column 2, so the index is 6.
            const long row = std::min(down / pitchY, rows - 1);
            const long column = std::min((long(event->fX) - long(area.fLeft)) / pitchX, columns - 1);
            index = column + row * columns;
        }
    }
    const std::vector<tTitleData*>* shown = mGetShownList();
    const long count = shown != nullptr ? long(shown->size()) : 0;
    const long perPage = columns * rows;
    // Example: 23 titles, 10 per page, page 2: only 3 tiles hold titles, so index 5 gives -1.
    const long onPage = std::min(perPage, count - perPage * mGetCurrentPage());
    return index < onPage ? index : -1;
}

// The title box

void tLibraryScreen::mUpdateTitleBox(tUIControl* box, tTitleData* title)
{
    if (box == nullptr || title == nullptr)
        return;
    box->fUserData = title;
    const bool stack = title->mIsStack();
    const bool present = tTitleData::mGetTitleState(title) == tTitleData::kTitlePresent;

    if (tUIControl* name = box->mFindControlByName("Name"))
        SetTextOf(name, title->mGetData(tTitleData::Comic_Title));

    if (auto* code = dynamic_cast<tButtonBase*>(box->mFindControlByName("PublisherCode")))
    {
        // The button's text keeps the full publisher name, while its label shows a three-letter
        // code or the fallback "PUB".
        const tString& publisher = title->mGetData(tTitleData::PUBLISHER);
        code->mSetText(publisher);
        tString shown("PUB");
        if (!publisher.mIsEmpty() && !Same(publisher, tTitleData::kNotApplicable))
        {
            const tString& known = gKvdGlobals.mGetPublisherCode(publisher);
            // Only a code of exactly three characters replaces the fallback.
            if (known.mStrLen() == 3)
                shown = known;
        }
        code->mSetLabel(shown);
        ToolTip(code, publisher);
        // Stacks hide the publisher code.
        Show(code, stack ? kVisibilityHidden : kVisibilityVisible);
    }

    if (tUIControl* issue = box->mFindControlByName("IssueStr"))
        issue->mSetText(kIssueStr);
    if (tUIControl* number = box->mFindControlByName("IssueNumber"))
    {
        const tString& issue = title->mGetData(tTitleData::ISSUE_Num);
        tString text("--");
        // Example: issue "12" shows "#12"; an empty or not-applicable issue shows "--".
        if (!issue.mIsEmpty() && !Same(issue, tTitleData::kNotApplicable))
        {
            text = tString("#");
            text.mAppendString(issue);
        }
        number->mSetText(text);
    }
    if (tUIControl* description = box->mFindControlByName("Description"))
        description->mSetText(title->mGetData(tTitleData::SOLICIT_TEXT));
    if (tUIControl* genres = box->mFindControlByName("Genres"))
    {
        tString text = title->mGetData(tTitleData::GENRE);
        // The raw list from the database is turned into display form in place before it is shown.
        tTitleData::mProcessRawDBValueList(text, tTitleData::GENRE);
        genres->mSetText(text);
    }
    if (auto* rating = dynamic_cast<tImageControl*>(box->mFindControlByName("TitleRating")))
    {
        const tString& value = title->mGetData(tTitleData::Rating);
        // The skin name is the prefix followed by the rating value; the control is resized only
        // when the skin changes.
        tString skin = fRatingSkinPrefix;
        skin.mAppendString(value);
        if (!(skin.mStrLen() == rating->mGetSkin().mStrLen() &&
              tString::mStrCmp(skin, rating->mGetSkin()) == 0))
        {
            rating->mSetSkin(skin);
            rating->mResizeControlToImageDimensions();
        }
        // A skin without a picture leaves the image in place: a title without
        // a rating would wear the chip of the one the box showed before.
        Show(rating, value.mIsEmpty() ? kVisibilityHidden : kVisibilityVisible);
    }
    if (tUIControl* read = box->mFindControlByName(kReadButton))
    {
        read->fUserData = title;
        // Only the list view's information box ties the Read button to whether the title is
        // present; in tiles, mStepRollOver sets it on the pop-up.
        if (box == fListViewInfoBox)
            Show(read, present ? kVisibilityVisible : kVisibilityHidden);
    }
    if (tUIControl* date = box->mFindControlByName("ReleaseDate"))
    {
        const tString& release = title->mGetData(tTitleData::RELEASE_DATE);
        // A not-applicable date shows as empty text.
        date->mSetText(Same(release, tTitleData::kNotApplicable) ? tString() : release);
    }

    std::vector<tString> creators;
    if (tUIControl* writers = box->mFindControlByName("Writers"))
    {
        title->mGetWriters(creators);
        ShowCreator(writers, creators);
    }
    if (tUIControl* artists = box->mFindControlByName("Artists"))
    {
        title->mGetArtists(creators);
        ShowCreator(artists, creators);
    }

    if (tUIControl* icons = box->mFindControlByName("AssociatedIcons"))
    {
        std::vector<tString> associations, pictures;
        title->mGetAssociations(associations);
        title->mGetAssociationIcons(pictures);
        // The icons' parent is hidden when the title has no associations.
        Show(icons->mGetParent(), associations.empty() ? kVisibilityHidden : kVisibilityVisible);
        // Icons are used only when every association has a picture; otherwise all icons collapse.
        const bool paired = !associations.empty() && pictures.size() == associations.size();
        for (unsigned long i = 0; i < icons->mGetControlCount(); ++i)
        {
            tUIControl* icon = icons->mGetControlAt(i);
            if (!paired || i >= associations.size())
            {
                Show(icon, kVisibilityCollapsed);
                continue;
            }
            // The icon's name holds the association, which mHandleAssociatedIconButton follows;
            // the background is set again only when that name changes.
            if (!(icon->mGetName().mStrLen() == associations[i].mStrLen() &&
                  tString::mStrCmp(icon->mGetName(), associations[i]) == 0))
            {
                icon->mSetName(associations[i]);
                icon->mSetBackground(pictures[i], nullptr);
            }
            Show(icon, kVisibilityVisible);
            if (auto* button = dynamic_cast<tButtonBase*>(icon))
                button->fClickEvent.mAddHandler<tLibraryScreen>(
                    this, &tLibraryScreen::mHandleAssociatedIconButton);
        }
    }

    auto* cover = dynamic_cast<tImageControl*>(box->mFindControlByName("Cover"));
    if (cover != nullptr)
    {
        // A stack shows the cover of the issue chosen for it.
        tUIBitmapData* bitmap = nullptr;
        // A present title or a stack shows its cover, or the default cover when it has none; any
        // other title shows the broken cover.
        if (present || stack)
        {
            bitmap = title->mGetCoverImage(true);
            if (bitmap == nullptr)
                bitmap = fDefaultCover.get();
        }
        else
            bitmap = fBrokenCover.get();
        SetImage(cover, bitmap);
    }
    tUIControl* frame = box->mFindControlByName("CoverFrame");
    tUIControl* label = box->mFindControlByName("CoverFrameLabel");
    tUIControl* pile = box->mFindControlByName("CoverStack");
    // The frame skins are changed only when all four parts exist.
    if (cover != nullptr && frame != nullptr && label != nullptr && pile != nullptr)
    {
        const tTitleData::eTitleType type = title->mGetTitleType();
        // CBR and CBZ titles get the tabbed cover with a labelled frame; any other type gets the
        // plain frame with no label.
        if (type == tTitleData::kTitleTypeCBR || type == tTitleData::kTitleTypeCBZ)
        {
            const bool cbr = type == tTitleData::kTitleTypeCBR;
            Skin(cover, kCoverImageSkinWithTab);
            Show(label, kVisibilityVisible);
            Skin(label, cbr ? kCoverFrameSkinCbrLabel : kCoverFrameSkinCbzLabel);
            Skin(frame, cbr ? kCoverFrameSkinCbr : kCoverFrameSkinCbz);
            Skin(pile, kCoverStackSkinWithTab);
        }
        else
        {
            Skin(cover, kCoverImageSkinWithoutTab);
            Skin(frame, kCoverFrameSkinKvd);
            Show(label, kVisibilityCollapsed);
            Skin(pile, kCoverStackSkinWithoutTab);
        }
        // The pile behind the cover shows only for a stack.
        Show(pile, stack ? kVisibilityVisible : kVisibilityCollapsed);
    }
}

void tLibraryScreen::mHandleAssociatedIconButton(void* sender, tUINotifyEventArgs*)
{
    // The icon's name was set to its association when the box was filled.
    auto* icon = static_cast<tUIControl*>(sender);
    if (icon == nullptr)
        return;
    const tString name = icon->mGetName();
    // The name goes into the tunnel history before the link is followed.
    mAddToTunnelHistory(name);
    mFollowButtonLink(name);
}

// The cover frame lights while the mouse is over the tile's Read button.

void tLibraryScreen::mHandleMouseOverBookTile(void* sender, tUINotifyEventArgs*)
{
    // The frame is looked for among the controls under the Read button's parent, which is the
    // tile.
    auto* button = static_cast<tUIControl*>(sender);
    tUIControl* parent = button != nullptr ? button->mGetParent() : nullptr;
    tUIControl* frame = parent != nullptr ? parent->mFindControlByName("CoverFrame") : nullptr;
    if (frame == nullptr)
        return;
    struct tKind
    {
        const char* fKey;
        const char* fPlain;
        const char* fLit;
    };
    static const tKind kKinds[] = {
        {"KVD", kCoverFrameSkinKvd, kCoverFrameSkinKvd_Hilite},
        {"CBR", kCoverFrameSkinCbr, kCoverFrameSkinCbr_Hilite},
        {"CBZ", kCoverFrameSkinCbz, kCoverFrameSkinCbz_Hilite},
        {"C7Z", kCoverFrameSkinC7z, kCoverFrameSkinC7z_Hilite},
    };
    // The kind is found by its key appearing in the current skin name, so it works for both the
    // plain and the lit skin; example: a skin containing "CBZ" switches between the two CBZ skins.
    const tString skin = frame->mGetSkin();
    const tKind* kind = nullptr;
    for (const tKind& candidate : kKinds)
        if (skin.mFindPosition(candidate.fKey) >= 0)
        {
            kind = &candidate;
            break;
        }
    // A frame whose skin matches no key is left as it is.
    if (kind == nullptr)
        return;
    // The event comes before the button's own hilite follows the mouse: the
    // control under the mouse tells where the mouse is now.
    tUIControl* under = tUIManager::mGetControlUnderMouse();
    const bool lit = under != nullptr && (under == button || under->mIsDescendantOf(button));
    Skin(frame, lit ? kind->fLit : kind->fPlain);
}

// The roll-over pop-up

void tLibraryScreen::mHandleMouseEvent(void*, tUIMouseEventArgs* args)
{
    // Only the tile view responds; every move in it is marked as handled.
    if (fViewMode != kViewModeTiles || args == nullptr)
        return;
    const long index = mGetTileIndexUnderMouse(args->mGetEventData());
    // On a change of tile, the pop-up fades out and, when the mouse is over a tile, the timer is
    // disarmed so mStepRollOver starts the delay again.
    if (index != fTileUnderMouse)
    {
        fTileUnderMouse = index;
        if (fRollOverPopup != nullptr)
            fRollOverPopup->mSetOpacity(0, fRollOverHideTime, fRollOverFadeFinished, this);
        if (index != -1)
            fRollOverTimer = 0;
    }
    args->mSetHandled(true);
}

// Called with the current time; it shows the pop-up over the tile under the mouse once the pop-up
// has fully faded out and the delay has passed.
void tLibraryScreen::mStepRollOver(double now)
{
    if (fViewMode != kViewModeTiles || fCurrentTab > kSupportedFilesTab ||
        fRollOverPopup == nullptr || fTileContainer == nullptr)
        return;
    // The mouse left the tiles without a move over them to say so.
    if (fTileUnderMouse != -1)
    {
        tUIControl* under = tUIManager::mGetControlUnderMouse();
        if (under == nullptr || !(under == fTileContainer || under->mIsDescendantOf(fTileContainer)))
        {
            fTileUnderMouse = -1;
            fRollOverPopup->mSetOpacity(0, fRollOverHideTime, fRollOverFadeFinished, this);
        }
    }
    // Nothing happens while the pop-up is visible or still fading.
    if (fRollOverPopup->mGetOpacity() != 0 || fRollOverPopup->mIsOpacityAnimating())
        return;
    // A timer of 0 means it is unarmed. Example: now 10.0 and a delay of 0.5 show the pop-up at
    // 10.5 or later.
    if (fRollOverTimer == 0)
        fRollOverTimer = now + double(fFadeInDelay);
    // fRollOverShown blocks a second show until the fade-finished callback clears it.
    if (now < fRollOverTimer || fRollOverShown || fTileUnderMouse < 0 ||
        (unsigned long)fTileUnderMouse >= fTileContainer->mGetControlCount())
        return;
    tUIControl* tile = fTileContainer->mGetControlAt((unsigned long)fTileUnderMouse);
    // Moves the pop-up into this tile and sets the title its Read button carries, before fading
    // in.
    mAddRollOverLayoutToNewTileParent(tile);
    fRollOverPopup->mSetOpacity(255, fRollOverShowTime, fRollOverFadeFinished, this);
    fRollOverShown = true;
    // The Read button shows only when the tile's title is present.
    if (tUIControl* read = fRollOverPopup->mFindControlByName(kReadButton))
        Show(read, tTitleData::mGetTitleState(mGetTitleDataAtTileIndex(
                       (unsigned long)fTileUnderMouse)) == tTitleData::kTitlePresent
                       ? kVisibilityVisible
                       : kVisibilityHidden);
}

// Moves the pop-up into the tile's cover layout, makes it as wide as the cover and sets it over
// the cover's foot; it needs a "CoverLayout" part.
void tLibraryScreen::mAddRollOverLayoutToNewTileParent(tUIControl* tile)
{
    if (tile == nullptr || fRollOverPopup == nullptr)
        return;
    tUIControl* layout = tile->mFindControlByName("CoverLayout");
    if (layout == nullptr)
        return;
    tUIControl* cover = tile->mFindControlByName("Cover");
    if (cover != nullptr)
        fRollOverPopup->mSetWidth((unsigned long)std::max(cover->mGetActualWidth(true), 0L));
    if (tUIControl* parent = fRollOverPopup->mGetParent())
        parent->mRemoveControl(fRollOverPopup);
    layout->mAddControl(fRollOverPopup);
    // Over the foot of the cover wherever the layout aligns it in its box.
    if (cover != nullptr && cover->mIsDescendantOf(layout))
    {
        tUIRect box, picture;
        layout->mGetControlScreenRect(box);
        cover->mGetControlScreenRect(picture);
        fRollOverPopup->mSetLeft(long(picture.fLeft) - long(box.fLeft));
        // Example: box top 100, cover top 120 and height 300, pop-up height 60: the top is 120 +
        // 300 - 100 - 60 = 260.
        fRollOverPopup->mSetTop(long(picture.fTop) + long(picture.fHeight) - long(box.fTop) -
                                fRollOverPopup->mGetActualHeight(true));
    }
    // A click on the Read button then acts on the title under the mouse, or on none.
    if (tUIControl* read = fRollOverPopup->mFindControlByName(kReadButton))
        read->fUserData =
            fTileUnderMouse >= 0 ? mGetTitleDataAtTileIndex((unsigned long)fTileUnderMouse) : nullptr;
}

// Fade callback; screen is the tLibraryScreen passed with the fade. It acts only when the fade
// reaches fully shown or fully hidden.
void tLibraryScreen::mOnFinishedLibraryRollOverFadeChange(tUIControl* control, void* screen)
{
    auto* self = static_cast<tLibraryScreen*>(screen);
    if (self == nullptr || control == nullptr || control != self->fRollOverPopup)
        return;
    const unsigned long opacity = control->mGetOpacity();
    if (opacity != 255 && opacity != 0)
        return;
    // The pop-up stops taking updates, and clearing the flag lets mStepRollOver show it again.
    tUIManager::mUnregisterControlFromUpdates(control);
    self->fRollOverShown = false;
}

// Clicks on the tiles: a stack opens on one, any title on two.

void tLibraryScreen::mHandleTileMouseClickEvent(void*, tUIMouseEventArgs* args)
{
    if (fViewMode != kViewModeTiles || args == nullptr || fRollOverPopup == nullptr)
        return;
    const long index = mGetTileIndexUnderMouse(args->mGetEventData());
    auto* read = dynamic_cast<tButtonBase*>(fRollOverPopup->mFindControlByName(kReadButton));
    if (index < 0 || read == nullptr)
        return;
    tTitleData* title = mGetTitleDataAtTileIndex((unsigned long)index);
    if (title == nullptr)
        return;
    const bool stack = title->mIsStack();
    // A single click opens a stack; any other title needs exactly two clicks.
    if (!(stack || tUIManager::mGetNumMouseClicks() == 2))
        return;
    // The pop-up may not have come to this tile yet.
    read->fUserData = title;
    tUINotifyEventArgs click(read, eKeyModifiers(0));
    // Runs the Read button's click with the title just set on it, then marks the mouse event as
    // handled.
    read->mOnClick(&click);
    args->mSetHandled(true);
}
