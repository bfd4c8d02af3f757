#pragma once

#include "Source/ComicBook/ePageFormatType.h"

#include <functional>
#include <utility>

// The reader's paging rules, apart from the screen that applies them: which
// page shows beside which, and where a page turn goes.
class tReaderPaging
{
public:
    // Page's format; false when the chapter has no such page.
    using tFormatOf = std::function<bool(long page, ePageFormatType& format)>;
    using tPartnerOf = std::function<long(long page)>;

    // The page shown beside page in the pages mode (1 or 2), or -1. Spread
    // halves pair two by two from the start of their run in both modes;
    // ordinary pages pair, in mode 2 only, two by two from the chapter's start
    // or its last single page, and stay alone just before a spread half.
    static long mPartnerPage(const tFormatOf& formatOf, long page, long pagesMode);

    // What a turn sees of the reader.
    struct tTurnState
    {
        long fCurrentPage = 0;
        long fCurrentChapter = 0;
        long fChapterCount = 0;
        long fPageCount = 0;
        long fPagesMode = 1;
        long fPageDirection = 0; // 0 left to right, 1 right to left
        // The centre pages shown (second -1 when one) and their number.
        std::pair<long, long> fCenter{0, -1};
        long fShownCenterPages = 1;
        tPartnerOf fPartnerOf;
    };

    // Where the turn goes.
    struct tTurnPlan
    {
        enum eKind
        {
            kNothing = 0,
            // Show fPage with the animation fAnimation (0 at once, 1 forward,
            // 2 back); fJump for the turns to either end.
            kShowPage = 1,
            // Load chapter fChapter at fStartPage (-1 its last page).
            kChangeChapter = 2,
        };
        eKind fKind = kNothing;
        long fPage = 0;
        long fAnimation = 0;
        bool fJump = false;
        long fChapter = 0;
        long fStartPage = 0;
    };

    // A turn by one page or pair (step), or to the first or last page. A turn
    // past either end first lands on that end when it is not in the centre,
    // and only then changes chapter.
    static tTurnPlan mPlanTurn(const tTurnState& state, bool forward, bool step);

    // Where the panel shown panel by panel is: on which centre page, which of
    // its panels, and where the next zoom is to start (1 the first panel, 2
    // the last, after a turn ran off the page).
    struct tPanelPlace
    {
        long fOnSecondPage = 0;
        long fPanel = 0;
        long fPendingAction = 0;
    };
    // A turn panel by panel over the centre pages, which hold firstPanels and
    // secondPanels panels (second: whether there is a second page). True when
    // it stays on the centre pages; false when the page turn is to follow
    // (the pending action then says where its zoom opens).
    static bool mTurnPanel(tPanelPlace& place, bool forward, bool step, long pageDirection,
                           bool second, long firstPanels, long secondPanels);

    // The navigation buttons for the page shown or turned to.
    struct tNavigationState
    {
        bool fBookOpen = false;
        long fPage = 0;
        long fChapter = 0;
        long fChapterCount = 0;
        long fPageCount = 0;
        long fPageDirection = 0;
        bool fSecondShown = false; // a centre partner is shown
        bool fPanelZoom = false;
        bool fTurning = false;
    };
    struct tNavigationButtons
    {
        bool fBack2End = false;
        bool fBack = false;
        bool fForward = false;
        bool fForward2End = false;
        bool fLeftArrow = false;
        bool fRightArrow = false;
        bool fArrowsVisible = false;
    };
    // Back and to the start off on the first page of the first chapter,
    // forward and to the end off on the last of the last (or its last pair,
    // left to right), with the arrow that moves that way; no jumps to an end
    // while panel by panel; no arrows during a turn or without a book.
    static tNavigationButtons mNavigationButtons(const tNavigationState& state);
};
