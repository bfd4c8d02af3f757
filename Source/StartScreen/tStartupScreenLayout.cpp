// The start screen's moving and self-arranging parts: the slider of featured
// titles, the news box's rotation, and the layout pass that shows or hides the
// blackbox, shares the news column's height and builds the grid of news
// articles with as many columns and rows as fit.
//
// The grid's columns, rows and articles are made on demand and kept for the
// screen's life: a column that no longer fits leaves "NewsArticleLayout" with
// its articles, a row that no longer fits leaves its columns, and both come
// back as they were. Articles of a row not in use stay out of the columns.

#include "Source/StartScreen/tStartupScreen.h"

#include "HTML/tRSSFeed.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/StartScreen/tFeaturedBook.h"
#include "Source/StartScreen/tNewsFeedItem.h"
#include "SystemInterface/tScopedLock.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Layout/tStackLayout.h"


namespace
{

template <class T>
T* Find(tUIControl* root, const char* name)
{
    return root != nullptr ? dynamic_cast<T*>(root->mFindControlByName(name)) : nullptr;
}

tFraction Fraction(long numerator, long denominator)
{
    tFraction fraction;
    fraction.mSetComponents(numerator, denominator);
    return fraction;
}

// 1/n, or 0/1 for none.
tFraction Share(unsigned long n)
{
    return n == 0 ? Fraction(0, 1) : Fraction(1, long(n));
}

} // namespace

// ---------------------------------------------------------------------------
// The slider

void tStartupScreen::mInitializeSliderControls()
{
    tControls& c = fControls;
    if (c.fOutgoingSlide != nullptr)
    {
        // The outgoing slide gets the current title's cover and text before it is pinned at the
        // left edge.
        mShowCurrentSlide();
        c.fOutgoingSlide->mSetLeft(0);
    }
    // The incoming slide waits just right of what shows.
    if (c.fIncomingSlide != nullptr)
        c.fIncomingSlide->mSetLeft(c.fIncomingSlide->mGetActualWidth(true));
    // Each of the five slider buttons sends its clicks to mOnControlClick; a button that is
    // missing is skipped.
    for (tButton* button : {c.fSliderLeftButton, c.fSliderRightButton, c.fSliderDetailsButton,
                            c.fSliderPreviewButton, c.fSliderCartButton})
        if (button != nullptr)
            button->fClickEvent.mAddHandler<tStartupScreen>(this, &tStartupScreen::mOnControlClick);
}

// Puts the cover of fFeaturedBooks[fCurrentSlide] on the outgoing slide and refreshes the labels.
// An index out of range or an empty entry leaves the slide as it was.
void tStartupScreen::mShowCurrentSlide()
{
    tImageControl* outgoing = fControls.fOutgoingSlide;
    if (outgoing == nullptr)
        return;
    tScopedLock lock(fMutex);
    // The index is checked under fMutex, the lock that guards fFeaturedBooks everywhere in this
    // code.
    if (fCurrentSlide < fFeaturedBooks.size() && fFeaturedBooks[fCurrentSlide] != nullptr)
    {
        mUpdateSliderText(fCurrentSlide);
        outgoing->mSetImage(fFeaturedBooks[fCurrentSlide]->mGetCoverImage(), true);
    }
}

// Copies the title, publisher, writer, artist and long text of one featured title into whichever
// slider labels exist. An index out of range changes nothing, not even the layout.
void tStartupScreen::mUpdateSliderText(unsigned long index)
{
    const tControls& c = fControls;
    {
        tScopedLock lock(fMutex);
        if (index >= fFeaturedBooks.size() || fFeaturedBooks[index] == nullptr)
            return;
        const tFeaturedBook& book = *fFeaturedBooks[index];
        const std::pair<tLabel*, tFeaturedBook::eAttribute> labels[] = {
            {c.fSliderTitleLabel, tFeaturedBook::TITLE},
            {c.fSliderPublisherLabel, tFeaturedBook::PUBLISHER},
            {c.fSliderWriterLabel, tFeaturedBook::WRITER},
            {c.fSliderArtistLabel, tFeaturedBook::ARTIST}};
        for (const auto& [label, attribute] : labels)
            if (label != nullptr)
                label->mSetText(book.mGetData(attribute));
        if (c.fSliderDetailsRichText != nullptr)
            c.fSliderDetailsRichText->mSetText(book.mGetData(tFeaturedBook::TEXT));
    }
    // The info layout is invalidated after the lock is released, once all its texts are set.
    if (c.fSliderInfoTextLayout != nullptr)
        c.fSliderInfoTextLayout->mInvalidateEntireControlTree();
}

// Left arrow gives -1, right arrow 1, and anything else gives 0, including null and the details,
// preview and cart buttons.
int tStartupScreen::mDirectionOf(const tUIControl* arrow) const
{
    if (arrow != nullptr && arrow == fControls.fSliderLeftButton)
        return -1;
    if (arrow != nullptr && arrow == fControls.fSliderRightButton)
        return 1;
    return 0;
}

void tStartupScreen::mSetupSlides(tUIControl* arrow)
{
    mSetupSlidesBy(mDirectionOf(arrow));
}

// Steps fCurrentSlide by direction, wrapping at both ends, and loads the old cover on the outgoing
// slide and the new one on the incoming slide. With 5 titles (last = 4), 0 stepped back gives 4
// and 4 stepped forward gives 0. With direction 0 both slides get the same cover; with no titles
// neither slide changes.
void tStartupScreen::mSetupSlidesBy(int direction)
{
    const tControls& c = fControls;
    tScopedLock lock(fMutex);
    const unsigned long count = fFeaturedBooks.size();
    const unsigned long last = count > 0 ? count - 1 : 0;
    // A newer document may hold fewer titles than the index had come to.
    if (fCurrentSlide > last)
        fCurrentSlide = last;
    const unsigned long old = fCurrentSlide;
    if (direction < 0)
        fCurrentSlide = old == 0 ? last : old - 1;
    else if (direction > 0)
        fCurrentSlide = old < last ? old + 1 : 0;
    const auto show = [&](tImageControl* slide, unsigned long index)
    {
        if (slide != nullptr && index < count && fFeaturedBooks[index] != nullptr)
            slide->mSetImage(fFeaturedBooks[index]->mGetCoverImage(), true);
    };
    show(c.fOutgoingSlide, old);
    show(c.fIncomingSlide, fCurrentSlide);
    // Both flags are cleared so that only the arrivals of the move that follows can finish it.
    fOutgoingArrived = false;
    fIncomingArrived = false;
}

void tStartupScreen::mMoveSlides(tUIControl* arrow)
{
    mMoveSlidesBy(mDirectionOf(arrow));
}

// Runs one slide change and needs both slides. Going forward with 400-wide slides, the outgoing
// slide goes from 0 to -400 while the incoming one goes from 400 to 0; going back mirrors this.
// Direction 0 leaves both targets at 0. mUpdateSlider finishes the change once both slides have
// arrived.
void tStartupScreen::mMoveSlidesBy(int direction)
{
    tImageControl* outgoing = fControls.fOutgoingSlide;
    tImageControl* incoming = fControls.fIncomingSlide;
    if (outgoing == nullptr || incoming == nullptr)
        return;
    mSetupSlidesBy(direction);
    long outgoingTarget = 0;
    long incomingStart = 0;
    if (direction < 0)
    {
        outgoingTarget = outgoing->mGetActualWidth(true);
        incomingStart = -incoming->mGetActualWidth(true);
    }
    else if (direction > 0)
    {
        outgoingTarget = -outgoing->mGetActualWidth(true);
        incomingStart = incoming->mGetActualWidth(true);
    }
    // A speed of 0 moves at once, and a move at once calls nobody back.
    const bool animated = fSlideSpeed > 0;
    const unsigned long speed = animated ? static_cast<unsigned long>(fSlideSpeed) : 0;
    // The outgoing slide restarts from the visible spot, because mSetupSlidesBy has just given it
    // the cover that was showing.
    outgoing->mSetLeft(0);
    outgoing->mSetLocation(outgoingTarget, outgoing->mGetTop(), speed,
                           &tStartupScreen::mOnFinishedOutgoingSlideChange, this);
    outgoing->mInvalidateRendering();
    outgoing->mInvalidateLayout(false);
    incoming->mSetLeft(incomingStart);
    incoming->mSetLocation(0, incoming->mGetTop(), speed,
                           &tStartupScreen::mOnFinishedIncomingSlideChange, this);
    incoming->mInvalidateRendering();
    incoming->mInvalidateLayout(false);
    // With no callbacks coming, the flags are set here, so the next mUpdateSlider tick finishes
    // the change.
    if (!animated)
    {
        fOutgoingArrived = true;
        fIncomingArrived = true;
    }
    // The info text fades out during the move and fades back in from mOnFinishedFadeChange once
    // the move is finished.
    if (fControls.fSliderInfoTextLayout != nullptr)
        fControls.fSliderInfoTextLayout->mSetOpacity(0, fSlideFadeOutTime);
    // Stays true until mUpdateSlider has finished the change; until then, automatic slides are
    // held back.
    fSlideChangeInProgress = true;
}

// An animation callback. screen is the this passed to mSetLocation; the callback only records the
// arrival, and mUpdateSlider does the rest.
void tStartupScreen::mOnFinishedOutgoingSlideChange(tUIControl*, void* screen)
{
    if (screen != nullptr)
        static_cast<tStartupScreen*>(screen)->fOutgoingArrived = true;
}

void tStartupScreen::mOnFinishedIncomingSlideChange(tUIControl*, void* screen)
{
    if (screen != nullptr)
        static_cast<tStartupScreen*>(screen)->fIncomingArrived = true;
}

// A per-frame tick that runs the automatic slide timer and finishes a slide change once both
// slides report arrival.
void tStartupScreen::mUpdateSlider(double t)
{
    // Titles that came after the slider was prepared: the first one shows
    // now, not at the first automatic slide.
    bool arrived = false;
    {
        tScopedLock lock(fMutex);
        arrived = fFeaturedBooksArrived;
        fFeaturedBooksArrived = false;
    }
    if (arrived && !fSlideChangeInProgress && fControls.fOutgoingSlide != nullptr &&
        fControls.fOutgoingSlide->mGetImage() == nullptr)
        mShowCurrentSlide();
    // A zero time means nothing is scheduled yet. With an interval of 5 and t = 100, the first
    // automatic slide comes after 105.
    if (fNextSlideTime == 0)
        fNextSlideTime = t + fSlideInterval;
    if (t > fNextSlideTime)
    {
        // The next time is set even when the slide is skipped, so a skipped slide waits a whole
        // interval.
        fNextSlideTime = t + fSlideInterval;
        // A slide is not started over one under way: the first move's
        // arrivals would end the second early.
        if (!fSlideChangeInProgress)
            mMoveSlidesBy(1);
    }
    if (!fOutgoingArrived || !fIncomingArrived)
        return;
    // Both flags are cleared first, so the finishing steps below run once for each change.
    fOutgoingArrived = false;
    fIncomingArrived = false;
    tImageControl* outgoing = fControls.fOutgoingSlide;
    tImageControl* incoming = fControls.fIncomingSlide;
    bool none = false;
    {
        tScopedLock lock(fMutex);
        none = fFeaturedBooks.empty();
    }
    // With no titles the slides have no covers to swap. They return to their places and trade
    // colours instead.
    if (none)
    {
        if (outgoing != nullptr && incoming != nullptr)
        {
            incoming->mSetLeft(incoming->mGetActualWidth(true));
            outgoing->mSetLeft(0);
            const tColor colour = incoming->mGetColor();
            incoming->mSetColor(outgoing->mGetColor());
            outgoing->mSetColor(colour);
        }
    }
    else
    {
        // The new cover is taken out of the incoming slide and given to the outgoing slide, which
        // is back at 0. The incoming slide waits again off to the right. With no outgoing slide,
        // the taken bitmap is deleted here.
        tUIBitmapData* bitmap = nullptr;
        if (incoming != nullptr)
        {
            incoming->mSetLeft(incoming->mGetActualWidth(true));
            bitmap = incoming->mStealImage();
        }
        if (outgoing != nullptr)
        {
            outgoing->mSetLeft(0);
            outgoing->mSetImage(bitmap, true);
        }
        else
            delete bitmap;
    }
    // Starts the info text's fade-in and fills the text for the new index.
    mOnFinishedFadeChange();
    fSlideChangeInProgress = false;
}

// Fades the slider info text up to fMaxSlideInfoOpacity over fSlideFadeInTime and refills the text
// for fCurrentSlide.
void tStartupScreen::mOnFinishedFadeChange()
{
    if (fControls.fSliderInfoTextLayout == nullptr)
        return;
    fControls.fSliderInfoTextLayout->mSetOpacity(
        fMaxSlideInfoOpacity, fSlideFadeInTime,
        static_cast<tUIControl::tAnimationCallback>(&tStartupScreen::mOnFinishedFadeChange), this);
    mUpdateSliderText(fCurrentSlide);
}

// The static form used as an animation callback: screen is the this passed with it.
void tStartupScreen::mOnFinishedFadeChange(tUIControl*, void* screen)
{
    if (screen != nullptr)
        static_cast<tStartupScreen*>(screen)->mOnFinishedFadeChange();
}

// ---------------------------------------------------------------------------
// The news box

void tStartupScreen::mRotateSiteNewsFeed(double t)
{
    // A zero time means no turn is scheduled yet, so the first turn comes a whole interval after
    // the first tick.
    if (fNextNewsRotationTime == 0)
        fNextNewsRotationTime = t + fSiteNewsFeedUpdateInterval;
    if (!(t > fNextNewsRotationTime))
        return;
    // Only the count and the first item are read under the lock; the item itself is read later by
    // mUpdateSiteNewsFeedBox.
    unsigned long count = 0;
    const tNewsFeedItem* first = nullptr;
    {
        tScopedLock lock(fMutex);
        count = fNewsFeedItems.size();
        first = count > 0 ? fNewsFeedItems[0] : nullptr;
    }
    // An empty list does not move the schedule, so each tick after the deadline checks again until
    // items arrive.
    if (count == 0)
        return;
    fNextNewsRotationTime = t + fSiteNewsFeedUpdateInterval;
    if (count == 1)
    {
        // One item is shown once, without a fade, not again at every turn.
        fCurrentNewsItem = 0;
        // fShownNewsItem holds the item last put in the box, so a different single item, such as
        // one from a newer feed, is still shown. null means no fade back in.
        if (first != fShownNewsItem)
            mUpdateSiteNewsFeedBox(nullptr);
        return;
    }
    // Wraps around: with 3 items the index goes 0, 1, 2, 0.
    fCurrentNewsItem = (fCurrentNewsItem + 1) % count;
    tUIControl* box = fControls.fSiteNewsFeatureLayout;
    // The index has already moved, so turns that come while the box is hidden still step past
    // items.
    if (box == nullptr || !box->mIsVisible())
        return;
    // A fade of no time calls nobody back: the item changes at once.
    if (fSiteNewsFeedFadeInterval > 0)
        box->mSetOpacity(0, fSiteNewsFeedFadeInterval, &tStartupScreen::mOnFinishNewsFeedFade,
                         this);
    else
        mUpdateSiteNewsFeedBox(box);
}

// The fade-out's callback. control is the box that faded, and it is handed on so it fades back in.
void tStartupScreen::mOnFinishNewsFeedFade(tUIControl* control, void* screen)
{
    if (screen != nullptr)
        static_cast<tStartupScreen*>(screen)->mUpdateSiteNewsFeedBox(control);
}

// Copies the current item's image, title and text under the lock, then sets the controls after the
// lock is released. The image is fetched only when there is an image control to show it.
void tStartupScreen::mUpdateSiteNewsFeedBox(tUIControl* fading)
{
    const tControls& c = fControls;
    bool found = false;
    tUIBitmapData* image = nullptr;
    tString title;
    tString text;
    {
        tScopedLock lock(fMutex);
        if (fCurrentNewsItem < fNewsFeedItems.size() && fNewsFeedItems[fCurrentNewsItem] != nullptr)
        {
            tNewsFeedItem& item = *fNewsFeedItems[fCurrentNewsItem];
            found = true;
            if (c.fSiteNewsFeatureImage != nullptr)
                image = item.mGetImage();
            title = item.mGetTitle();
            text = item.mGetText();
            // Recorded for the single-item check in mRotateSiteNewsFeed.
            fShownNewsItem = &item;
        }
    }
    if (found)
    {
        if (c.fSiteNewsFeatureImage != nullptr)
        {
            c.fSiteNewsFeatureImage->mSetImage(image, true);
            c.fSiteNewsFeatureImage->mResizeControlToImageDimensions();
        }
        if (c.fSiteNewsFeatureTitleRichText != nullptr)
            c.fSiteNewsFeatureTitleRichText->mSetText(title);
        if (c.fSiteNewsFeatureBodyRichText != nullptr)
            c.fSiteNewsFeatureBodyRichText->mSetText(text);
    }
    // The box that faded out comes back to full opacity over the same interval; null skips the
    // fade.
    if (fading != nullptr)
        fading->mSetOpacity(255, fSiteNewsFeedFadeInterval);
}

// ---------------------------------------------------------------------------
// The layout pass

void tStartupScreen::mArrangeBottomBar()
{
    const tControls& c = fControls;
    tUIControl* area = c.fAchievementLayout;
    tUIControl* row = c.fAchievementRow;
    if (area == nullptr || row == nullptr || c.fStatsLayout == nullptr ||
        c.fUsernameLayout == nullptr || area->mGetParent() == nullptr)
        return;
    tUIControl* bar = row->mGetParent();
    if (bar == nullptr || bar->mGetActualWidth(true) <= 0)
        return;
    const auto outer = [](const tUIControl* control)
    {
        const tUIThickness margin = control->mGetMargin();
        return control->mGetActualWidth(true) + long(margin.fLeft) + long(margin.fRight);
    };
    const tUIThickness margin = area->mGetMargin();
    // With a 1000-wide bar, stats 300 plus 10 of margin, username 250 plus 10, and 20 of area
    // margin, room is 410. The area gets its own row when 410 is below kAchievementMinWidth.
    const long room = bar->mGetActualWidth(true) - outer(c.fStatsLayout) -
                      outer(c.fUsernameLayout) - long(margin.fLeft) - long(margin.fRight);
    const bool ownRow = room < kAchievementMinWidth;
    // Nothing moves when the area already sits where it belongs, so the bar's height changes only
    // on a real move and does not drift over repeated calls.
    if (ownRow == (area->mGetParent() == row))
        return;
    // The row's laid-out height if it has one, else its set height.
    const long grown = row->mGetActualHeight(true) > 0 ? row->mGetActualHeight(true)
                                                        : long(row->mGetHeight());
    area->mGetParent()->mRemoveControl(area);
    if (ownRow)
    {
        row->mAddControl(area);
        row->mSetVisibility(kVisibilityVisible);
        bar->mSetHeight(bar->mGetHeight() + (unsigned long)grown);
    }
    else
    {
        // Last in the bar: the part that fills what the others leave.
        bar->mAddControl(area);
        row->mSetVisibility(kVisibilityCollapsed);
        bar->mSetHeight(bar->mGetHeight() - (unsigned long)grown);
    }
}

// Runs each resize pass only when its flag is set, and clears every flag, even when a pass finds
// its controls missing.
void tStartupScreen::mUpdateLayouts()
{
    const tControls& c = fControls;
    mArrangeBottomBar();
    if (fBlackboxResized && c.fBlackBoxLayout != nullptr)
    {
        if (tUIControl* parent = c.fBlackBoxLayout->mGetParent())
        {
            const double width = double(parent->mGetActualWidth(true));
            // A parent 900 wide gives 300 for a third. When that is above kBlackboxMinWidth the
            // blackbox shows and the news column takes 2/3; otherwise the news takes the whole
            // width.
            const bool shown = width / 3.0 > kBlackboxMinWidth;
            const eVisibility visibility = shown ? kVisibilityVisible : kVisibilityCollapsed;
            const tFraction share = shown ? Fraction(2, 3) : Fraction(1, 1);
            for (tUIControl* part : {c.fBlackBoxLayout, c.fBlackboxMoreLayout})
                if (part != nullptr)
                    part->mSetVisibility(visibility);
            for (tUIControl* part : {c.fNewsFeedLayout, c.fNewsMoreLayout})
                if (part != nullptr)
                    part->mSetWidthScale(share);
            if (shown)
                mUpdateBlackboxComicLinks();
        }
    }
    fBlackboxResized = false;

    if (fNewsFeatureResized && c.fSiteNewsFeatureLayout != nullptr)
    {
        if (tUIControl* parent = c.fSiteNewsFeatureLayout->mGetParent())
        {
            const double height = double(parent->mGetActualHeight(true));
            // A parent 500 high gives 200 for two fifths. When that is above
            // kSiteFeaturedComicMinHeight, the feature box takes 2/5 and the article grid shows;
            // otherwise the box takes it all and the grid collapses.
            const bool grid = height * 2.0 / 5.0 > kSiteFeaturedComicMinHeight;
            c.fSiteNewsFeatureLayout->mSetHeightScale(grid ? Fraction(2, 5) : Fraction(1, 1));
            if (c.fNewsArticleLayout != nullptr)
                c.fNewsArticleLayout->mSetVisibility(grid ? kVisibilityVisible
                                                          : kVisibilityCollapsed);
        }
    }
    fNewsFeatureResized = false;

    if (fNewsGridResized)
    {
        // Columns come first: the row pass reads the grid's column count and the first column's
        // height, and the links pass fills the grid that results.
        mCalculateNewsArticleColumns();
        mCalculateNewsArticleRows();
        mUpdateSiteLinksLayout();
    }
    fNewsGridResized = false;

    // The new comics list is rebuilt only when mTakeNewComicsDataInvalidated reports true.
    if (mTakeNewComicsDataInvalidated())
        mPopulateNewComicsListBox();
}

// Shows the blackbox link buttons, in order, that fit under the heading and collapses the rest.
void tStartupScreen::mUpdateBlackboxComicLinks()
{
    tUIControl* links = fControls.fBlackboxLinksLayout;
    tUIControl* heading = fControls.fBlackboxLinkTitleLabel;
    if (fLinks.empty() || links == nullptr || heading == nullptr)
        return;
    // With 100 of room and buttons 40, 70 and 30 high: the first shows, leaving 60; the second
    // collapses, since 70 is not below 60; the third shows, leaving 30.
    long room = links->mGetActualHeight(true) - heading->mGetActualHeight(true);
    // A lower link may still show after a higher one did not fit.
    for (const auto& link : fLinks)
    {
        tButton* button = link.first;
        if (button == nullptr)
            continue;
        const long height = button->mGetActualHeight(true);
        if (height < room)
        {
            button->mSetVisibility(kVisibilityVisible);
            room -= height;
        }
        else
            button->mSetVisibility(kVisibilityCollapsed);
    }
}

// ---------------------------------------------------------------------------
// The news grid

void tStartupScreen::mCalculateNewsArticleColumns()
{
    tUIControl* grid = fControls.fNewsArticleLayout;
    if (grid == nullptr)
        return;
    const long width = grid->mGetActualWidth(true);
    const unsigned long wanted = width > 0 ? static_cast<unsigned long>(width) / kMinNewsColumnWidth : 0;
    const unsigned long held = grid->mGetControlCount();
    if (held < wanted)
    {
        // Columns come back in their kept order, and new ones are made only past the end of
        // fNewsColumns, so a column's position in the grid matches its index in the list.
        for (unsigned long p = held; p < wanted; ++p)
            if (p < fNewsColumns.size())
                grid->mAddControl(fNewsColumns[p]);
            else
                mAddNewsArticleColumn();
    }
    else if (wanted < held)
    {
        while (grid->mGetControlCount() > wanted)
            mRemoveNewsArticleColumn();
    }
    else
        return;
    mUpdateNewsColumnWidthScale(wanted);
}

// Makes a vertical column at least kMinNewsColumnWidth wide, with a right margin of 6. It is added
// to both the grid and fNewsColumns, so list index and grid position stay the same.
void tStartupScreen::mAddNewsArticleColumn()
{
    tUIControl* grid = fControls.fNewsArticleLayout;
    if (grid == nullptr)
        return;
    auto* column = new tStackLayout;
    column->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    column->mSetWidthMin(kMinNewsColumnWidth);
    column->mSetOrientation(kOrientationVertical);
    column->mSetMargin(tUIThickness(0, 0, 6, 0));
    grid->mAddControl(column);
    fNewsColumns.push_back(column);
}

void tStartupScreen::mRemoveNewsArticleColumn()
{
    tUIControl* grid = fControls.fNewsArticleLayout;
    if (grid == nullptr || grid->mGetControlCount() == 0)
        return;
    // Kept in the column list, with its articles.
    grid->mRemoveControl(grid->mGetControlAt(grid->mGetControlCount() - 1));
}

// Gives every kept column, shown or not, an equal 1/columns share of the width; 0 columns gives
// 0/1. Nothing changes when fewer columns are kept than asked for.
void tStartupScreen::mUpdateNewsColumnWidthScale(unsigned long columns)
{
    if (fNewsColumns.size() < columns)
        return;
    for (tStackLayout* column : fNewsColumns)
        if (column != nullptr)
            column->mSetWidthScale(Share(columns));
}

// Fits as many rows as kMinNewsRowHeight allows in the first column's height, then gives any row
// that has fewer articles than the grid's columns one article for each new column.
void tStartupScreen::mCalculateNewsArticleRows()
{
    tUIControl* grid = fControls.fNewsArticleLayout;
    if (fNewsColumns.empty() || grid == nullptr || fNewsColumns[0] == nullptr)
        return;
    const unsigned long columns = grid->mGetControlCount();
    const unsigned long articles = fNewsRows.empty() ? 0 : fNewsRows[0].size();
    const long height = fNewsColumns[0]->mGetActualHeight(true);
    const unsigned long wanted = height > 0 ? static_cast<unsigned long>(height) / kMinNewsRowHeight : 0;
    const unsigned long inUse = fNewsRowsInUse;
    if (inUse < wanted)
    {
        for (unsigned long i = inUse; i < wanted; ++i)
        {
            // Counted first: a row in use puts its articles into the columns.
            ++fNewsRowsInUse;
            // An existing row i is reused, putting its kept articles back; past the end of
            // fNewsRows, a new row is made with as many articles as row 0 has.
            mAddNewsArticleRow(articles, i < fNewsRows.size(), i);
        }
    }
    else
        while (wanted < fNewsRowsInUse)
        {
            // Each step takes the last article out of every column; the articles stay in their row
            // for later use.
            mRemoveNewsArticleRow();
            --fNewsRowsInUse;
        }
    // With rows of 2 articles and 3 columns, each row gets an article at position 2, reused if
    // that row already has one.
    if (articles < columns)
        for (unsigned long p = articles; p < columns; ++p)
            for (unsigned long row = 0; row < fNewsRows.size(); ++row)
                mAddArticleToRow(row, p < fNewsRows[row].size(), p);
    // Heights are shared again only when the row count changed or articles were added.
    if (wanted != inUse || articles < columns)
        mUpdateNewsRowHeightScale(wanted);
}

// A reused row is fNewsRows[row]; otherwise a new row is appended and filled. count articles are
// put in it, by position.
void tStartupScreen::mAddNewsArticleRow(unsigned long count, bool reuse, unsigned long row)
{
    if (!reuse)
        fNewsRows.emplace_back();
    const unsigned long target = reuse ? row : fNewsRows.size() - 1;
    for (unsigned long i = 0; i < count; ++i)
        mAddArticleToRow(target, reuse, i);
}

// On reuse, puts the kept article back into its column if the row is in use. Otherwise makes a new
// article at the row's next position, which must have a column. The column argument is then not
// used.
void tStartupScreen::mAddArticleToRow(unsigned long row, bool reuse, unsigned long column)
{
    if (row >= fNewsRows.size())
        return;
    std::vector<tUIControl*>& articles = fNewsRows[row];
    // The rows at the top are the ones in use; a row beyond them keeps its
    // articles out of the columns until it is used again.
    const bool inUse = row < fNewsRowsInUse;
    if (reuse && column < fNewsColumns.size())
    {
        if (fNewsColumns[column] != nullptr && column < articles.size() && inUse)
            fNewsColumns[column]->mAddControl(articles[column]);
        return;
    }
    const unsigned long position = articles.size();
    if (position >= fNewsColumns.size() || fNewsColumns[position] == nullptr)
        return;
    // Made from the screen's own fNewsArticleLayout member, not from the grid control in
    // fControls.
    tUIControl* article = fNewsArticleLayout.mMake();
    if (article == nullptr)
        return;
    article->mSetHeightMin(kMinNewsRowHeight);
    if (inUse)
        fNewsColumns[position]->mAddControl(article);
    articles.push_back(article);
    if (auto* button = Find<tButton>(article, "NewsWebsiteButton"))
    {
        button->fClickEvent.mAddHandler<tStartupScreen>(this, &tStartupScreen::mOnControlClick);
        // The link starts empty and is filled by mUpdateNewsArticleWithData when an item lands in
        // this article.
        fWebsiteButtons.emplace_back(button, tString());
    }
}

// Called once for each row dropped; the caller then lowers fNewsRowsInUse.
void tStartupScreen::mRemoveNewsArticleRow()
{
    // Each column's last article stays in its row.
    for (tStackLayout* column : fNewsColumns)
        if (column != nullptr && column->mGetControlCount() > 0)
            column->mRemoveControl(column->mGetControlAt(column->mGetControlCount() - 1));
}

// Gives every article of every kept row, in use or not, a 1/rows share of the height; 0 rows gives
// 0/1.
void tStartupScreen::mUpdateNewsRowHeightScale(unsigned long rows)
{
    for (std::vector<tUIControl*>& row : fNewsRows)
        for (tUIControl* article : row)
            if (article != nullptr)
                article->mSetHeightScale(Share(rows));
}

// Maps a flat item index, row by row, onto the columns in the grid and the rows in use. With 3
// columns and 2 rows, index 4 gives row 1, column 1, and index 6 gives -1, -1.
void tStartupScreen::mConvertNewsItemIndexToRowCol(unsigned long index, long& row,
                                                   long& column) const
{
    row = -1;
    column = -1;
    tUIControl* grid = fControls.fNewsArticleLayout;
    const unsigned long columns = grid != nullptr ? grid->mGetControlCount() : 0;
    if (columns == 0 || index >= columns * fNewsRowsInUse)
        return;
    row = long(index / columns);
    column = long(index % columns);
}

// Writes one feed item into the article at row and column: the title wrapped in <U> tags, the
// description, and the link kept for the article's website button. Returns false when the item is
// null or no article is at that place.
bool tStartupScreen::mUpdateNewsArticleWithData(unsigned long row, unsigned long column,
                                                const tRSSChannelItem* item)
{
    if (item == nullptr || row >= fNewsRows.size() || column >= fNewsRows[row].size() ||
        fNewsRows[row][column] == nullptr)
        return false;
    tUIControl* article = fNewsRows[row][column];
    if (auto* title = Find<tRichText>(article, "NewsTitleRichText"))
    {
        tString text("<U>");
        text.mAppendString(item->mGetTitle());
        text.mAppendString("</U>");
        title->mSetText(text);
    }
    if (auto* description = Find<tRichText>(article, "NewsDescriptionRichText"))
        description->mSetText(item->mGetDescription());
    if (auto* button = Find<tButton>(article, "NewsWebsiteButton"))
        for (auto& [known, link] : fWebsiteButtons)
            if (known == button)
                link = item->mGetLink();
    return true;
}

// Fills the grid's articles, in order, with the feed's items while the news panel shows its
// content. With 10 items and a 3 by 2 grid, 6 are filled.
void tStartupScreen::mUpdateSiteLinksLayout()
{
    tDownloadPanelControls* panel = fPanels[kComicNews];
    if (panel == nullptr || panel->mGetCurLayout() != tDownloadPanelControls::kLayoutContent)
        return;
    // No news worker runs while the panel shows its content: the feed stays.
    tRSSFeed* feed = nullptr;
    {
        tScopedLock lock(fMutex);
        feed = fRSSFeed;
    }
    if (feed == nullptr)
        return;
    const std::vector<tRSSChannelItem*>& items = feed->mGetItems();
    for (unsigned long i = 0; i < items.size(); ++i)
    {
        long row = -1;
        long column = -1;
        mConvertNewsItemIndexToRowCol(i, row, column);
        // The loop stops at the first index past the grid or the first article that cannot be
        // filled.
        if (row < 0 || !mUpdateNewsArticleWithData(static_cast<unsigned long>(row), static_cast<unsigned long>(column),
                                                   items[i]))
            break;
    }
}
