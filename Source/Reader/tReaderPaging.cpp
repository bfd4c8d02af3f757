/*
 * Paging rules for the reader screen that work only on the state structs and callbacks passed in.
 * mPartnerPage decides from page formats which page shares the screen with a given page. mPlanTurn
 * asks for partners through the tPartnerOf callback in its state when stepping by pairs or jumping
 * to an end, and turns the request into showing a page or changing chapter. mTurnPanel moves
 * through the panels of the centre pages until a page turn has to follow. mNavigationButtons
 * derives from the position which buttons are enabled.
 */
#include "Source/Reader/tReaderPaging.h"

long tReaderPaging::mPartnerPage(const tFormatOf& formatOf, long page, long pagesMode)
{
    ePageFormatType format = kPageFormatNormal;
    // No format callback, a negative page, a page the chapter lacks, or a single page all mean no
    // partner.
    if (!formatOf || page < 0 || !formatOf(page, format) || format == kPageFormatSingle)
        return -1;
    ePageFormatType next = kPageFormatNormal;
    const bool hasNext = formatOf(page + 1, next);
    if (format == kPageFormatSpreadHalf)
    {
        long halvesBefore = 0;
        ePageFormatType before = kPageFormatNormal;
        // Counts the run of spread halves directly before page. Example with halves at 4, 5 and 6:
        // page 5 has one half before it, so it is the second of a pair and partners 4. Page 6 has
        // two, so it starts a new pair with 7, unless 7 is missing or single.
        for (long p = page - 1; p >= 0 && formatOf(p, before) && before == kPageFormatSpreadHalf;
             --p)
            ++halvesBefore;
        if (halvesBefore % 2 == 1)
            return page - 1;
        return hasNext && next != kPageFormatSingle ? page + 1 : -1;
    }
    // Ordinary pages pair only in the two-page mode.
    if (pagesMode != 2)
        return -1;
    // Whether a page waits for its partner, and whether that page is a
    // spread half.
    bool open = false;
    bool spreadOpen = false;
    // Replays the chapter from page 0, where open is true after a page that still waits for its
    // partner. A missing or single page breaks the count, two spread halves close their own pair,
    // and each ordinary page toggles open. Example with ordinary pages 0 to 3: after page 0 open
    // is true, so page 1 partners 0. After pages 0 and 1 it is false, so page 2 partners 3 if 3 is
    // ordinary.
    for (long p = 0; p < page; ++p)
    {
        ePageFormatType each = kPageFormatNormal;
        if (!formatOf(p, each))
        {
            open = false;
            continue;
        }
        if (each == kPageFormatSingle)
        {
            open = false;
            spreadOpen = false;
        }
        else if (each == kPageFormatSpreadHalf)
        {
            open = !spreadOpen;
            spreadOpen = !spreadOpen;
        }
        else
        {
            open = !open;
            spreadOpen = false;
        }
    }
    if (open)
        return page - 1;
    // An unpaired page takes the next one only when that page is ordinary, so a page just before a
    // spread half or a single page stays alone.
    return hasNext && next == kPageFormatNormal ? page + 1 : -1;
}

namespace
{

long PartnerOf(const tReaderPaging::tTurnState& state, long page)
{
    // Without a callback every page counts as unpaired.
    return state.fPartnerOf ? state.fPartnerOf(page) : -1;
}

bool InCenter(const tReaderPaging::tTurnState& state, long page)
{
    // Whether page is one of the centre pages now shown. A -1 in fCenter.second never matches,
    // because of the range test.
    return page >= 0 && page < state.fPageCount &&
           (page == state.fCenter.first || page == state.fCenter.second);
}

} // namespace

tReaderPaging::tTurnPlan tReaderPaging::mPlanTurn(const tTurnState& state, bool forward, bool step)
{
    tTurnPlan plan;
    // No page to land on, nor an end page to be shown first.
    if (state.fPageCount <= 0)
        return plan;
    const long last = state.fPageCount - 1;
    const long current = state.fCurrentPage;
    // Forward steps count the centre pages actually shown. Backward steps and jumps use the
    // configured pages mode.
    const long shown = forward ? state.fShownCenterPages : state.fPagesMode;
    const bool rightToLeft = state.fPageDirection == 1;
    long target = 0;
    if (step && forward)
    {
        // Example: current 4 partnered with 5 while two pages show gives target 6. Going back, the
        // partner of current - 1 decides, so from 6 with 4 and 5 paired the target is 4.
        target = current + (shown == 2 && PartnerOf(state, current) != -1 ? 2 : 1);
        plan.fAnimation = 1;
    }
    else if (step)
    {
        target = current - (shown == 2 && PartnerOf(state, current - 1) != -1 ? 2 : 1);
        plan.fAnimation = 2;
    }
    else
    {
        plan.fJump = true;
        const long end = forward ? last : 0;
        // The end's pair is shown by its anchor: the lower page left to
        // right, the higher right to left.
        const bool anchorIsPartner = forward ? !rightToLeft : rightToLeft;
        const long partner = PartnerOf(state, end);
        // Example, left to right, with ten pages and 8 and 9 paired: a jump forward lands on 8,
        // the lower page, so the pair shows. In single-page mode it lands on the end itself.
        target = anchorIsPartner && partner != -1 && shown != 1 ? partner : end;
    }
    if (target >= 0 && target <= last)
    {
        plan.fKind = tTurnPlan::kShowPage;
        plan.fPage = target;
        return plan;
    }
    // The target lies past an end, so the jump flag no longer applies. The end itself is shown
    // first unless it is already in the centre.
    plan.fJump = false;
    const long end = target < 0 ? 0 : last;
    if (!InCenter(state, end))
    {
        plan.fKind = tTurnPlan::kShowPage;
        plan.fPage = end;
        return plan;
    }
    // Only from a centre that already holds the end does the turn move to the neighbouring
    // chapter, entering its last page when going back. Past the first or last chapter the kind
    // stays kNothing.
    const long chapter = state.fCurrentChapter + (target < 0 ? -1 : 1);
    if (chapter < 0 || chapter >= state.fChapterCount)
        return plan;
    plan.fKind = tTurnPlan::kChangeChapter;
    plan.fChapter = chapter;
    plan.fStartPage = target < 0 ? -1 : 0;
    return plan;
}

bool tReaderPaging::mTurnPanel(tPanelPlace& place, bool forward, bool step, long pageDirection,
                               bool second, long firstPanels, long secondPanels)
{
    const bool leftToRight = pageDirection != 1;
    // Evaluated after any change to fOnSecondPage, so it always counts the panels of the page the
    // place is on now.
    auto panelsHere = [&] { return place.fOnSecondPage == 1 ? secondPanels : firstPanels; };
    if (forward && !step)
    {
        // A jump forward goes to the last panel of the page that comes last in reading order: the
        // second page left to right, the first page right to left. Without a second page only the
        // panel changes.
        if (second)
            place.fOnSecondPage = leftToRight ? 1 : 0;
        place.fPanel = panelsHere() > 0 ? panelsHere() - 1 : 0;
        return true;
    }
    if (forward)
    {
        // Example, left to right, with three panels on each of two pages: panel 2 of the first
        // page steps to panel 0 of the second. Panel 2 of the second sets the pending action to 1
        // and returns false.
        if (place.fPanel < panelsHere() - 1)
        {
            ++place.fPanel;
            return true;
        }
        // On to the other centre page when this one comes first in reading order.
        if (second && place.fOnSecondPage == (leftToRight ? 0 : 1))
        {
            place.fOnSecondPage = 1 - place.fOnSecondPage;
            place.fPanel = 0;
            return true;
        }
        place.fPendingAction = 1;
        return false;
    }
    if (!step)
    {
        // A jump back goes to panel 0 of the page that comes first in reading order.
        place.fPanel = 0;
        if (second)
            place.fOnSecondPage = leftToRight ? 0 : 1;
        return true;
    }
    if (place.fPanel > 0)
    {
        --place.fPanel;
        return true;
    }
    if (second && place.fOnSecondPage == (leftToRight ? 1 : 0))
    {
        place.fOnSecondPage = 1 - place.fOnSecondPage;
        // Stepping back into the page earlier in reading order starts at its last panel, using the
        // panel count of the page just switched to; a page with no panels gives panel 0.
        const long panels = leftToRight ? firstPanels : secondPanels;
        place.fPanel = panels > 0 ? panels - 1 : 0;
        return true;
    }
    place.fPendingAction = 2;
    return false;
}

tReaderPaging::tNavigationButtons tReaderPaging::mNavigationButtons(const tNavigationState& state)
{
    tNavigationButtons buttons;
    if (!state.fBookOpen)
        return buttons;
    const bool leftToRight = state.fPageDirection != 1;
    const long last = state.fPageCount - 1;
    const bool inLastChapter = state.fChapter == state.fChapterCount - 1;
    const bool atStart = state.fPage == 0 && state.fChapter == 0;
    // Left to right, a pair whose left page is last - 1 also counts as the end. Example: ten
    // pages, with page 8 and its partner shown in the last chapter.
    const bool atEnd =
        inLastChapter &&
        (state.fPage == last || (leftToRight && state.fSecondShown && state.fPage == last - 1));
    buttons = {true, true, true, true, true, true, true};
    // A position that is both start and end, such as a one-page book in one chapter, gets only the
    // start rules.
    if (atStart)
    {
        buttons.fBack2End = buttons.fBack = false;
        (leftToRight ? buttons.fLeftArrow : buttons.fRightArrow) = false;
    }
    else if (atEnd)
    {
        buttons.fForward = buttons.fForward2End = false;
        (leftToRight ? buttons.fRightArrow : buttons.fLeftArrow) = false;
    }
    // Jumps to either end stay off during panel zoom, whatever the position.
    if (state.fPanelZoom)
        buttons.fBack2End = buttons.fForward2End = false;
    buttons.fArrowsVisible = !state.fTurning;
    return buttons;
}
