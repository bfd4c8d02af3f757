// The paging rules over chapters written as format strings, a character a
// page: 'S' single, '0' ordinary, '2' a spread half, '.' a missing page.

#include "Source/Reader/tReaderPaging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Turns a format string into the lookup the paging rules take. The lambda answers false for a page
// before the chapter, past its end, or marked '.', and then leaves format untouched; otherwise it
// sets format and answers true.
tReaderPaging::tFormatOf Formats(const std::string& pages)
{
    // The string is captured by value, so the lookup stays valid after the caller's string is
    // gone, as when State stores it inside fPartnerOf.
    return [pages](long page, ePageFormatType& format)
    {
        if (page < 0 || page >= long(pages.size()) || pages[size_t(page)] == '.')
            return false;
        const char c = pages[size_t(page)];
        // Only 'S' and '2' are special; '0' and any other character read as an ordinary page.
        format = c == 'S'   ? kPageFormatSingle
                 : c == '2' ? kPageFormatSpreadHalf
                            : kPageFormatNormal;
        return true;
    };
}

// The partner of each page of the chapter in the given mode, indexed by page, with -1 where a page
// has none. A fresh lookup is built for each page, so the result does not depend on the order of
// the walk.
std::vector<long> Partners(const std::string& pages, long mode)
{
    std::vector<long> partners;
    for (long page = 0; page < long(pages.size()); ++page)
        partners.push_back(tReaderPaging::mPartnerPage(Formats(pages), page, mode));
    return partners;
}

// In one-page view only spread halves pair. For "S00002220" pages 5 and 6 pair both ways, and 7
// names 8, but 8 names nobody. In two-page view 8 names 7 back, so the last ordinary page
// completes the pair.
TEST(ReaderPaging, EachPagesPartnerInBothModes)
{
    const struct
    {
        const char* fCase;
        const char* fPages;
        std::vector<long> fOnePage;
        std::vector<long> fTwoPages;
    } cases[] = {
        {"the cover alone, then pairs", "S0000", {-1, -1, -1, -1, -1}, {-1, 2, 1, 4, 3}},
        {"an odd page left over", "S00000", {-1, -1, -1, -1, -1, -1}, {-1, 2, 1, 4, 3, -1}},
        {"no cover", "0000", {-1, -1, -1, -1}, {1, 0, 3, 2}},
        // Three spread halves pair from their run's start; the last takes the
        // ordinary page after it (which pairs back in two-page view only).
        {"a run of three halves",
         "S00002220",
         {-1, -1, -1, -1, -1, 6, 5, 8, -1},
         {-1, 2, 1, 4, 3, 6, 5, 8, 7}},
        {"a run of three halves, then a single",
         "S2220S",
         {-1, 2, 1, 4, -1, -1},
         {-1, 2, 1, 4, 3, -1}},
        {"a half before a single stays alone",
         "S000002S",
         {-1, -1, -1, -1, -1, -1, -1, -1},
         {-1, 2, 1, 4, 3, -1, -1, -1}},
        // A missing page closes the pair in the walk, which goes on.
        {"a missing page", "S00.000", {-1, -1, -1, -1, -1, -1, -1}, {-1, 2, 1, -1, 5, 4, -1}},
        {"a missing page before the half",
         "S0.2200",
         {-1, -1, -1, 4, 3, -1, -1},
         {-1, -1, -1, 4, 3, 6, 5}},
        // An ordinary page that would open a pair just before a half stays alone.
        {"an ordinary page before a half", "S00022", {-1, -1, -1, -1, 5, 4}, {-1, 2, 1, -1, 5, 4}},
        {"singles break the pairs",
         "S0S00S0",
         {-1, -1, -1, -1, -1, -1, -1},
         {-1, -1, -1, 4, 3, -1, -1}},
        {"nothing", "", {}, {}},
    };
    // Both modes run on the same string, so one row pins the pairing in each view.
    for (const auto& c : cases)
    {
        EXPECT_EQ(Partners(c.fPages, 1), c.fOnePage) << c.fCase;
        EXPECT_EQ(Partners(c.fPages, 2), c.fTwoPages) << c.fCase;
    }
    // Outside the chapter, and without formats.
    EXPECT_EQ(tReaderPaging::mPartnerPage(Formats("S00"), -1, 2), -1);
    EXPECT_EQ(tReaderPaging::mPartnerPage(Formats("S00"), 3, 2), -1);
    // A missing format lookup also gives -1 rather than failing.
    EXPECT_EQ(tReaderPaging::mPartnerPage(nullptr, 1, 2), -1);
}

// The reader as a turn sees it, on page current of the chapter, its centre
// pages as the pairing and the order give them.
tReaderPaging::tTurnState State(const std::string& pages, long mode, long direction, long current,
                                long chapter = 1, long chapters = 3)
{
    // The state a turn plan is made from, built as the reader would hold it. By default it is
    // chapter 1 of 3, so a chapter change can go either way.
    tReaderPaging::tTurnState state;
    state.fCurrentPage = current;
    state.fCurrentChapter = chapter;
    state.fChapterCount = chapters;
    state.fPageCount = long(pages.size());
    state.fPagesMode = mode;
    state.fPageDirection = direction;
    // The partner function captures the pages and mode by value, so the state carries its own
    // pairing rule.
    state.fPartnerOf = [pages, mode](long page)
    { return tReaderPaging::mPartnerPage(Formats(pages), page, mode); };
    const long partner = state.fPartnerOf(current);
    // The page that would sit beside current is the next one left to right and the previous one
    // right to left.
    const long second = direction == 0 ? current + 1 : current - 1;
    // The centre is shown as a pair only when current's partner is that neighbour. For
    // State("S00000", 2, 1, 4) the partner of 4 is 3, and 3 equals 4 - 1, so the centre is {4, 3}
    // with two pages shown. With direction 0 the neighbour would be 5, so only page 4 would be
    // shown.
    state.fCenter = {current, partner == second ? second : -1};
    state.fShownCenterPages = partner == second ? 2 : 1;
    return state;
}

TEST(ReaderPaging, TurnsGoToTheNextPageOrPairThenTheEndThenTheNextChapter)
{
    using tPlan = tReaderPaging::tTurnPlan;
    // Page direction 1 reads right to left; 0, the default in State, reads left to right.
    const long kRTL = 1;
    const struct
    {
        const char* fCase;
        tReaderPaging::tTurnState fState;
        bool fStep;
        bool fForward;
        tPlan::eKind fKind;
        long fPage;      // or the chapter
        long fAnimation; // or the start page
    } cases[] = {
        {"forward from the cover", State("S0000", 2, 0, 0), true, true, tPlan::kShowPage, 1, 1},
        {"forward from a pair by two", State("S0000", 2, 0, 1), true, true, tPlan::kShowPage, 3, 1},
        {"forward in one-page view by one", State("S0000", 1, 0, 1), true, true, tPlan::kShowPage,
         2, 1},
        {"back from a pair by two", State("S0000", 2, 0, 3), true, false, tPlan::kShowPage, 1, 2},
        {"back onto the cover", State("S0000", 2, 0, 1), true, false, tPlan::kShowPage, 0, 2},
        {"back from 2 when 0 and 1 do not pair", State("SS00", 2, 0, 2), true, false,
         tPlan::kShowPage, 1, 2},
        // The last pair shown: the next chapter at its first page.
        {"forward from the last pair", State("S0000", 2, 0, 3), true, true, tPlan::kChangeChapter,
         2, 0},
        {"forward from the last page", State("S0000", 1, 0, 4), true, true, tPlan::kChangeChapter,
         2, 0},
        {"back from the first page", State("S0000", 1, 0, 0), true, false, tPlan::kChangeChapter, 0,
         -1},
        // Right to left the anchor is the higher page: past the end of the
        // pair (3, 4) lies page 6; first the unshown last page 5.
        {"right to left, the pair before the end", State("S00000", 2, kRTL, 4), true, true,
         tPlan::kShowPage, 5, 1},
        {"right to left, the last page", State("S00000", 2, kRTL, 5), true, true,
         tPlan::kChangeChapter, 2, 0},
        {"right to left, back from a pair", State("S00000", 2, kRTL, 4), true, false,
         tPlan::kShowPage, 2, 2},
        {"spread halves in one-page view", State("S0220", 1, 0, 2), true, true, tPlan::kShowPage, 4,
         1},
        // No chapter beyond the first or the last.
        {"back in the first chapter", State("S0000", 1, 0, 0, 0), true, false, tPlan::kNothing, 0,
         0},
        {"forward in the last chapter", State("S0000", 2, 0, 3, 2), true, true, tPlan::kNothing, 0,
         0},
        // To either end, at once; a pair there is shown by its anchor.
        {"to the end", State("S0000", 2, 0, 1), false, true, tPlan::kShowPage, 3, 0},
        {"to the end in one-page view", State("S0000", 1, 0, 1), false, true, tPlan::kShowPage, 4,
         0},
        {"to the end right to left", State("S0000", 2, kRTL, 2), false, true, tPlan::kShowPage, 4,
         0},
        {"to the start", State("0000", 2, 0, 3), false, false, tPlan::kShowPage, 0, 0},
        {"to the start right to left", State("0000", 2, kRTL, 3), false, false, tPlan::kShowPage, 1,
         0},
        {"to the start right to left, one page", State("0000", 1, kRTL, 3), false, false,
         tPlan::kShowPage, 0, 0},
        {"to the start right to left, the cover", State("S0000", 2, kRTL, 4), false, false,
         tPlan::kShowPage, 0, 0},
        {"a chapter without pages", State("", 2, 0, 0), true, true, tPlan::kNothing, 0, 0},
        {"a chapter without pages, to the end", State("", 2, 0, 0), false, true, tPlan::kNothing, 0,
         0},
    };
    // The plan comes from the state alone, so each row stands apart from the others.
    for (const auto& c : cases)
    {
        const tPlan plan = tReaderPaging::mPlanTurn(c.fState, c.fForward, c.fStep);
        EXPECT_EQ(plan.fKind, c.fKind) << c.fCase;
        // Page and animation are checked only for a shown page. Per the rows, the animation is 1
        // for a forward step, 2 for a backward step and 0 for a jump to either end. fJump must be
        // set exactly when the turn is not a single step.
        if (plan.fKind == tPlan::kShowPage)
        {
            EXPECT_EQ(plan.fPage, c.fPage) << c.fCase;
            EXPECT_EQ(plan.fAnimation, c.fAnimation) << c.fCase;
            EXPECT_EQ(plan.fJump, !c.fStep) << c.fCase;
        }
        else if (plan.fKind == tPlan::kChangeChapter)
        {
            EXPECT_EQ(plan.fChapter, c.fPage) << c.fCase;
            EXPECT_EQ(plan.fStartPage, c.fAnimation) << c.fCase;
        }
    }
}

// Each row places the reader on a panel of the centre pages and expects the place after one step,
// or after a jump to the first or last panel.
TEST(ReaderPaging, PanelTurnsStayOnTheCentrePagesUntilTheyRunOffThem)
{
    using tPlace = tReaderPaging::tPanelPlace;
    const long kRTL = 1;
    const struct
    {
        const char* fCase;
        tPlace fBefore;
        bool fStep;
        bool fForward;
        long fDirection;
        bool fSecond;
        // The panel counts of the first and second centre pages; the second count matters only
        // when fSecond is set.
        long fFirstPanels, fSecondPanels;
        // True when the move stays among the centre pages' panels; false when it runs off them and
        // the page itself has to turn.
        bool fConsumed;
        tPlace fAfter;
    } cases[] = {
        {"the next panel", {0, 1, 0}, true, true, 0, true, 4, 3, true, {0, 2, 0}},
        {"the last panel of the first page: the second's first",
         {0, 3, 0},
         true,
         true,
         0,
         true,
         4,
         3,
         true,
         {1, 0, 0}},
        {"the last panel of the second page: the page turns",
         {1, 2, 0},
         true,
         true,
         0,
         true,
         4,
         3,
         false,
         {1, 2, 1}},
        {"the last panel of a lone page", {0, 3, 0}, true, true, 0, false, 4, 0, false, {0, 3, 1}},
        {"right to left the second page comes first",
         {1, 2, 0},
         true,
         true,
         kRTL,
         true,
         4,
         3,
         true,
         {0, 0, 0}},
        {"right to left off the first page",
         {0, 3, 0},
         true,
         true,
         kRTL,
         true,
         4,
         3,
         false,
         {0, 3, 1}},
        {"the panel before", {1, 2, 0}, true, false, 0, true, 4, 3, true, {1, 1, 0}},
        {"the first panel of the second page: the first's last",
         {1, 0, 0},
         true,
         false,
         0,
         true,
         4,
         3,
         true,
         {0, 3, 0}},
        {"the first panel of the first page: back a page",
         {0, 0, 0},
         true,
         false,
         0,
         true,
         4,
         3,
         false,
         {0, 0, 2}},
        {"right to left back onto the second page",
         {0, 0, 0},
         true,
         false,
         kRTL,
         true,
         4,
         3,
         true,
         {1, 2, 0}},
        {"right to left back off the second page",
         {1, 0, 0},
         true,
         false,
         kRTL,
         true,
         4,
         3,
         false,
         {1, 0, 2}},
        {"to the last panel", {0, 0, 0}, false, true, 0, true, 4, 3, true, {1, 2, 0}},
        {"to the last panel right to left",
         {1, 0, 0},
         false,
         true,
         kRTL,
         true,
         4,
         3,
         true,
         {0, 3, 0}},
        {"to the last panel of a lone page",
         {0, 0, 0},
         false,
         true,
         0,
         false,
         5,
         0,
         true,
         {0, 4, 0}},
        {"to the first panel", {1, 2, 0}, false, false, 0, true, 4, 3, true, {0, 0, 0}},
        {"to the first panel right to left",
         {0, 2, 0},
         false,
         false,
         kRTL,
         true,
         4,
         3,
         true,
         {1, 0, 0}},
        // A page without panels: each step runs off it.
        {"no panels forward", {0, 0, 0}, true, true, 0, false, 0, 0, false, {0, 0, 1}},
        {"no panels to the end", {0, 0, 0}, false, true, 0, false, 0, 0, true, {0, 0, 0}},
    };
    // The place is copied because mTurnPanel changes it in place; the copy is then compared field
    // by field with the expected place.
    for (const auto& c : cases)
    {
        tPlace place = c.fBefore;
        // As the rows show, when the move runs off the pages the page and panel stay put and only
        // the pending action is set: 1 going forward, 2 going back. Right to left, the second
        // page's panels come before the first page's.
        EXPECT_EQ(tReaderPaging::mTurnPanel(place, c.fForward, c.fStep, c.fDirection, c.fSecond,
                                            c.fFirstPanels, c.fSecondPanels),
                  c.fConsumed)
            << c.fCase;
        EXPECT_EQ(place.fOnSecondPage, c.fAfter.fOnSecondPage) << c.fCase;
        EXPECT_EQ(place.fPanel, c.fAfter.fPanel) << c.fCase;
        EXPECT_EQ(place.fPendingAction, c.fAfter.fPendingAction) << c.fCase;
    }
}

// Each row's nine state values feed mNavigationButtons. The expected string has seven characters,
// in the order the loop below builds them.
TEST(ReaderPaging, NavigationButtonsAtTheStartTheEndTheLastPairAndBetween)
{
    using tState = tReaderPaging::tNavigationState;
    // Expected: back to start, back, forward, forward to end, left arrow,
    // right arrow, arrows shown; 1 on, 0 off.
    const struct
    {
        const char* fCase;
        tState fState;
        const char* fButtons;
    } cases[] = {
        {"no book", {false, 0, 0, 2, 5, 0, false, false, false}, "0000000"},
        {"the start", {true, 0, 0, 2, 5, 0, false, false, false}, "0011011"},
        {"the start right to left", {true, 0, 0, 2, 5, 1, false, false, false}, "0011101"},
        {"page 0 of a later chapter", {true, 0, 1, 2, 5, 0, false, false, false}, "1111111"},
        {"between", {true, 2, 0, 2, 5, 0, true, false, false}, "1111111"},
        {"the last page of a chapter before the last",
         {true, 4, 0, 2, 5, 0, false, false, false},
         "1111111"},
        {"the end", {true, 4, 1, 2, 5, 0, false, false, false}, "1100101"},
        {"the end right to left", {true, 4, 1, 2, 5, 1, false, false, false}, "1100011"},
        {"the last pair", {true, 3, 1, 2, 5, 0, true, false, false}, "1100101"},
        {"the last pair's anchor, alone", {true, 3, 1, 2, 5, 0, false, false, false}, "1111111"},
        {"the pair before the last right to left",
         {true, 3, 1, 2, 5, 1, true, false, false},
         "1111111"},
        {"panel by panel", {true, 2, 0, 2, 5, 0, false, true, false}, "0110111"},
        {"panel by panel at the start", {true, 0, 0, 2, 5, 0, false, true, false}, "0010011"},
        {"during a turn", {true, 2, 0, 2, 5, 0, false, false, true}, "1111110"},
        {"a one-page book", {true, 0, 0, 1, 1, 0, false, false, false}, "0011011"},
    };
    for (const auto& c : cases)
    {
        // The buttons are judged from the state alone, with no screen or book involved.
        const tReaderPaging::tNavigationButtons b = tReaderPaging::mNavigationButtons(c.fState);
        std::string got;
        // This order must match the comment above the table. Reordering it would shift every
        // expected string.
        for (bool on : {b.fBack2End, b.fBack, b.fForward, b.fForward2End, b.fLeftArrow,
                        b.fRightArrow, b.fArrowsVisible})
            got += on ? '1' : '0';
        // Each row reads as a mask. For example, "0011101" for the start read right to left means
        // both back buttons are off, both forward buttons and the left arrow are on, the right
        // arrow is off, and the arrows are shown.
        EXPECT_EQ(got, c.fButtons) << c.fCase;
    }
}

} // namespace
