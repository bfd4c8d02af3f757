// The zoom bar's arithmetic on its own: rounding, sizes and fit scales, the
// part shown in each mode, the texture's part, the bar's place, the panel
// move, clicks and resizing steps, and the divisions that could meet a zero.

#include "Source/Reader/qZoomBarGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace qZoomBarGeometry;

namespace
{

// Rects and points are compared as text, so a failure shows every side at once.
std::string Text(const tRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

std::string Text(const tUIPoint& p)
{
    return std::to_string(p.fX) + "," + std::to_string(p.fY);
}

} // namespace

// mRound adds 0.5 and cuts toward zero: -0.7 becomes -0.2 and then 0, and -1.6 becomes -1.1 and
// then -1, while mWhole only cuts. Both clamp to the 32-bit range, send infinity to its top and
// send NaN to 0.
TEST(ZoomBarGeometry, RoundingAddsAHalfAndCutsTheFractionWithinThirtyTwoBits)
{
    const struct
    {
        double fValue;
        long fRound, fWhole;
    } cases[] = {
        {2.5, 3, 2},
        {2.49, 2, 2},
        {-0.7, 0, 0},
        {-1.6, -1, -1},
        {1e20, 2147483647, 2147483647},
        {-1e20, -2147483648L, -2147483648L},
        {std::numeric_limits<double>::infinity(), 2147483647, 2147483647},
        {std::nan(""), 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fValue);
        EXPECT_EQ(mRound(c.fValue), c.fRound);
        EXPECT_EQ(mWhole(c.fValue), c.fWhole);
    }
}

// The horizontal frame is both side borders plus twice the left padding (1 + 3 + 20 = 24), leaving
// out the right padding of 30; the vertical frame is both paddings plus both borders (20 + 40 + 2
// + 4 = 66).
TEST(ZoomBarGeometry, TheFrameTakesTheLeftPaddingTwice)
{
    const tUIThickness border(1, 2, 3, 4), padding(10, 20, 30, 40);
    EXPECT_EQ(mHorizontalFrame(border, padding), 1 + 3 + 2 * 10);
    EXPECT_EQ(mVerticalFrame(border, padding), 20 + 40 + 2 + 4);
}

// mLargestSide gives the backdrop side for a negative maximum, a maximum of 600 otherwise, and
// with an image the image side plus frame capped at the backdrop (400 + 20 = 420, while 4000 + 20
// stays at 1000). mBarSide then keeps the wanted side between the minimum and that largest side,
// and the largest side wins when it is below the minimum.
TEST(ZoomBarGeometry, BarSidesKeepToTheLargestAndTheMinimum)
{
    const struct
    {
        const char* fName;
        long fMaxBar, fBackdrop;
        bool fImage;
        long fImageSide, fFrame, fWanted, fMinimum, fLargest, fSide;
    } cases[] = {
        {"no limit: the backdrop", -1, 1000, false, 0, 20, 750, 50, 1000, 750},
        {"a maximum of its own", 600, 1000, false, 0, 20, 750, 50, 600, 600},
        {"image plus frame", -1, 1000, true, 400, 20, 750, 50, 420, 420},
        {"a wide image leaves the backdrop", -1, 1000, true, 4000, 20, 750, 50, 1000, 750},
        {"never under the minimum", -1, 1000, true, 4000, 20, 20, 50, 1000, 50},
        {"the largest wins over the minimum", -1, 1000, true, 10, 0, 750, 50, 10, 10},
        {"a backdrop without size", -1, 0, false, 0, 20, 750, 50, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fName);
        const long largest = mLargestSide(c.fMaxBar, c.fBackdrop, c.fImage, c.fImageSide, c.fFrame);
        EXPECT_EQ(largest, c.fLargest);
        EXPECT_EQ(mBarSide(c.fWanted, largest, c.fMinimum), c.fSide);
    }
}

TEST(ZoomBarGeometry, OnScreenSizeFitsEachMode)
{
    const struct
    {
        const char* fName;
        eZoomMode fMode;
        long fLargestW, fLargestH, fBarW, fBarH, fShownW, fShownH;
        bool fScaled;
        float fScale;
        long fOutW, fOutH, fContentW, fContentH;
    } cases[] = {
        // Frame 20 by 20 throughout.
        {"magnifier within the backdrop", kZoomModeMagnifier, 1000, 800, 750, 450, 2000, 3000,
         false, 1.0f, 750, 450, 730, 430},
        {"magnifier narrowed to a small image", kZoomModeMagnifier, 1000, 800, 750, 450, 300, 200,
         false, 1.0f, 320, 220, 300, 200},
        {"magnifier lowered to the backdrop", kZoomModeMagnifier, 1000, 300, 750, 450, 2000, 3000,
         false, 1.0f, 750, 300, 730, 280},
        {"page width: a narrow image at scale 1 narrows the bar", kZoomModePageWidth, 1000, 800,
         750, 450, 300, 900, false, 1.0f, 320, 450, 300, 430},
        {"page width: a wide image scaled to the bar", kZoomModePageWidth, 1000, 800, 750, 450,
         2000, 3000, true, 0.365f, 750, 450, 730, 430},
        {"page width: a short image lowers the bar", kZoomModePageWidth, 1000, 800, 750, 450, 730,
         100, false, 1.0f, 750, 120, 730, 100},
        {"panel: larger than the largest, the smaller scale", kZoomModePanel, 1000, 800, 750, 450,
         1960, 1000, true, 0.5f, 1000, 520, 980, 500},
        {"panel: taller than wide", kZoomModePanel, 1000, 800, 750, 450, 600, 1560, true, 0.5f, 320,
         800, 300, 780},
        {"panel: a small one at scale 1", kZoomModePanel, 1000, 800, 750, 450, 100, 80, false, 1.0f,
         120, 100, 100, 80},
        {"panel without width: no content", kZoomModePanel, 1000, 800, 750, 450, 0, 80, false, 1.0f,
         20, 100, 0, 80},
        {"panel inverted counts as empty", kZoomModePanel, 1000, 800, 750, 450, -50, -10, false,
         1.0f, 20, 20, 0, 0},
        {"page width in a bar no wider than its frame", kZoomModePageWidth, 1000, 800, 20, 450,
         2000, 3000, true, 0.0f, 20, 20, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fName);
        // The magnifier keeps the wanted bar but narrows it to image plus frame (300 x 200 gives
        // 320 x 220) and lowers it to the largest side (300 gives content 280 high).
        const tOnScreenSize s = mOnScreenSize(c.fMode, c.fLargestW, c.fLargestH, c.fBarW, c.fBarH,
                                              c.fShownW, c.fShownH, 20, 20);
        EXPECT_EQ(s.scaledToFit, c.fScaled);
        EXPECT_NEAR(s.fitScale, c.fScale, 1e-6);
        EXPECT_EQ(s.barWidth, c.fOutW);
        EXPECT_EQ(s.barHeight, c.fOutH);
        EXPECT_EQ(s.contentWidth, c.fContentW);
        EXPECT_EQ(s.contentHeight, c.fContentH);
    }
}

// The image is scaled by the smaller side ratio and centred: 1000 x 1600 into 1000 x 800 is halved
// to 500 x 800 and starts at x = 250, and 1000 x 400 stays at scale 1 and starts 200 below the
// area's top, at 205.
TEST(ZoomBarGeometry, AnImageFitsIntoTheAreaCentred)
{
    EXPECT_EQ(Text(mFitIntoArea(0, 0, 1000, 800, 1000, 1600)), "250,0-750,800");
    EXPECT_EQ(Text(mFitIntoArea(5, 5, 1000, 800, 1000, 400)), "5,205-1005,605");
    // A side of 0 fits at scale 0: an empty rectangle in the middle.
    EXPECT_EQ(Text(mFitIntoArea(0, 0, 1000, 800, 0, 400)), "500,400-500,400");
}

// The 400 x 600 page rect shows 2000 x 3000 at five image pixels per screen pixel, so the mouse at
// (300, 350) is image point (1000, 1500), and the 730 x 430 view reaches 365 and 215 around it. At
// an edge the view is pushed back inside, and centre moves to the page point under the view's
// middle: at the left, 100 + 365 / 5 = 173.
TEST(ZoomBarGeometry, TheMagnifierStopsAtTheImagesEdges)
{
    // Pages of 2000 x 3000 shown at a fifth at (100, 50); content 730 x 430.
    const tRect page(100, 50, 500, 650);
    const struct
    {
        const char* fName;
        tUIPoint fMouse;
        const char* fVisible;
        const char* fCentre;
    } cases[] = {
        {"left edge", tUIPoint(100, 350), "0,1285-730,1715", "173,350"},
        {"right edge", tUIPoint(500, 350), "1270,1285-2000,1715", "427,350"},
        {"top edge", tUIPoint(300, 50), "635,0-1365,430", "300,93"},
        {"bottom edge", tUIPoint(300, 650), "635,2570-1365,3000", "300,607"},
        {"beyond a corner", tUIPoint(-40, 900), "0,2570-730,3000", "173,607"},
        // Inside: full resolution around the image point under the mouse.
        {"inside", tUIPoint(300, 350), "635,1285-1365,1715", "300,350"},
        {"inside, off centre", tUIPoint(260, 300), "435,1035-1165,1465", "260,300"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fName);
        tView view;
        view.centre = c.fMouse;
        // ASSERT ends the case if the view is refused, so the rect checks never read a view that
        // was not made.
        ASSERT_TRUE(mViewToDraw(kZoomModeMagnifier, page, 2000, 3000, 730, 430, 1.0f, view));
        EXPECT_EQ(Text(view.visible), c.fVisible);
        EXPECT_EQ(Text(view.centre), c.fCentre);
    }
}

// Each case makes mViewToDraw return false, and the view it was given must come back untouched,
// because the caller keeps its last state in that case.
TEST(ZoomBarGeometry, ViewsThatCannotBeMadeLeaveTheViewAsItWas)
{
    const tRect before(10, 20, 30, 40);
    const struct
    {
        const char* fName;
        eZoomMode fMode;
        tRect fPage;
        long fWidth, fHeight, fContentW, fContentH;
        float fScale;
    } cases[] = {
        {"magnifier over a page without width", kZoomModeMagnifier, tRect(100, 50, 100, 650), 2000,
         3000, 730, 430, 1.0f},
        {"magnifier over a page without height", kZoomModeMagnifier, tRect(100, 50, 500, 50), 2000,
         3000, 730, 430, 1.0f},
        {"magnifier over an inverted page", kZoomModeMagnifier, tRect(500, 650, 100, 50), 2000,
         3000, 730, 430, 1.0f},
        {"magnifier without a content area", kZoomModeMagnifier, tRect(100, 50, 500, 650), 2000,
         3000, 0, 430, 1.0f},
        {"page width at scale 0", kZoomModePageWidth, tRect(100, 50, 500, 650), 2000, 3000, 730,
         430, 0.0f},
        {"page width at a negative scale", kZoomModePageWidth, tRect(100, 50, 500, 650), 2000, 3000,
         730, 430, -0.5f},
        {"page width at a NaN scale", kZoomModePageWidth, tRect(100, 50, 500, 650), 2000, 3000, 730,
         430, std::nanf("")},
        {"an empty image", kZoomModePanel, tRect(100, 50, 500, 650), 0, 0, 730, 430, 1.0f},
        {"no mode yet", kZoomModeNone, tRect(100, 50, 500, 650), 2000, 3000, 730, 430, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fName);
        tView view;
        view.visible = before;
        view.centre = tUIPoint(7, 8);
        EXPECT_FALSE(mViewToDraw(c.fMode, c.fPage, c.fWidth, c.fHeight, c.fContentW, c.fContentH,
                                 c.fScale, view));
        EXPECT_EQ(Text(view.visible), Text(before));
        EXPECT_EQ(Text(view.centre), "7,8");
    }
}

TEST(ZoomBarGeometry, PageWidthScrollsByAFifthOfHalfAViewBetweenItsClamps)
{
    // 2000 x 3000 at 0.365: 430 content rows are 1178 source rows.
    const tRect page(100, 50, 500, 650);
    // half is half the view's height as a fraction of 3000 rows, and the step is a fifth of it.
    // The position is the view's middle, clamped to [half, 1 - half]: 0.5 puts the top at 1500 -
    // 589 = 911, one step past half puts it at 117.8, rounded to 118, and the clamp at the bottom
    // gives 3000 - 1178 = 1822.
    const double half = 1178.0 / 6000.0;
    const struct
    {
        const char* fName;
        float fPosition;
        float fAfter;
        long fTop;
    } cases[] = {
        {"a new image starts at the top", 0.0f, float(half), 0},
        {"one step down", float(half + half / 5), float(half + half / 5), 118},
        {"the middle", 0.5f, 0.5f, 911},
        {"clamped at the bottom", 2.0f, float(1 - half), 1822},
        {"clamped at the top", -1.0f, float(half), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fName);
        tView view;
        view.scrollPosition = c.fPosition;
        ASSERT_TRUE(mViewToDraw(kZoomModePageWidth, page, 2000, 3000, 730, 430, 0.365f, view));
        EXPECT_NEAR(view.scrollStep, half / 5, 1e-6);
        EXPECT_NEAR(view.scrollPosition, c.fAfter, 1e-6);
        EXPECT_EQ(Text(view.visible),
                  "0," + std::to_string(c.fTop) + "-2000," + std::to_string(c.fTop + 1178));
        // In page width mode centre is the middle of the page rect, (100 + 500) / 2 by (50 + 650)
        // / 2.
        EXPECT_EQ(Text(view.centre), "300,350");
    }
    // A view a rounding taller than the image stays in the middle.
    tView tall;
    tall.scrollPosition = 0.9f;
    ASSERT_TRUE(mViewToDraw(kZoomModePageWidth, page, 3, 3, 2, 2, 0.5f, tall));
    EXPECT_FLOAT_EQ(tall.scrollPosition, 0.5f);
}

// The panel keeps the visible part as set and moves centre to its middle on the page: (1500, 2250)
// in the image is (300, 450) at a fifth, plus the page's corner (100, 50), giving (400, 500).
TEST(ZoomBarGeometry, ThePanelCentresTheBarOverItsPlaceOnThePage)
{
    tView view;
    view.visible = tRect(1000, 1500, 2000, 3000);
    ASSERT_TRUE(
        mViewToDraw(kZoomModePanel, tRect(100, 50, 500, 650), 2000, 3000, 100, 100, 1.0f, view));
    EXPECT_EQ(Text(view.centre), "400,500");
    EXPECT_EQ(Text(view.visible), "1000,1500-2000,3000");
    // A page without a span: the bar centres on its corner.
    ASSERT_TRUE(
        mViewToDraw(kZoomModePanel, tRect(100, 50, 100, 50), 2000, 3000, 100, 100, 1.0f, view));
    EXPECT_EQ(Text(view.centre), "100,50");
}

// mClampToImage cuts a rect to the image; mTextureRectFor keeps a rect that fits and narrows a
// wider one to the image's width, starting from 0.
TEST(ZoomBarGeometry, TheTextureHoldsTheVisiblePartInsideTheImage)
{
    EXPECT_EQ(Text(mClampToImage(tRect(-5, -6, 2100, 3100), 2000, 3000)), "0,0-2000,3000");
    EXPECT_EQ(Text(mTextureRectFor(tRect(100, 200, 830, 630), 2000, 3000)), "100,200-830,630");
    // Wider than the image: the image's width, from 0.
    EXPECT_EQ(Text(mTextureRectFor(tRect(0, 0, 2400, 100), 2000, 3000)), "0,0-2000,100");

    // A hardware texture serves only the exact part it was made for, so a move of one pixel or a
    // smaller part inside it needs a new one; a software texture also needs the content size it
    // was scaled to.
    const tRect held(100, 200, 830, 630);
    const struct
    {
        const char* fName;
        tRect fVisible;
        bool fSoftware;
        long fContentW, fLastW;
        bool fServes;
    } cases[] = {
        {"the same part", tRect(100, 200, 830, 630), false, 730, 0, true},
        {"moved by a pixel", tRect(101, 200, 831, 630), false, 730, 0, false},
        {"smaller, inside", tRect(110, 210, 800, 600), false, 730, 0, false},
        {"scaled in software to this content", tRect(100, 200, 830, 630), true, 730, 730, true},
        {"scaled in software to another content", tRect(100, 200, 830, 630), true, 700, 730, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fName);
        EXPECT_EQ(mTextureServes(c.fVisible, held, 2000, 3000, c.fSoftware, c.fContentW, 430,
                                 c.fLastW, 430),
                  c.fServes);
    }
}

// The magnifier centres the bar on the point and pushes it inside the backdrop (990, 790 with 300
// x 200 gives 700, 600), and a bar larger than the backdrop goes to 0, 0. Page width ignores the
// point and centres the bar in the backdrop, and the panel centres the bar on the point with half
// the side cut down, 501 - 150 = 351.
TEST(ZoomBarGeometry, TheBarStaysInsideTheBackdrop)
{
    const struct
    {
        eZoomMode fMode;
        tUIPoint fCentre;
        long fBarW, fBarH;
        const char* fCorner;
    } cases[] = {
        {kZoomModeMagnifier, tUIPoint(500, 400), 300, 200, "350,300"},
        {kZoomModeMagnifier, tUIPoint(10, 10), 300, 200, "0,0"},
        {kZoomModeMagnifier, tUIPoint(990, 790), 300, 200, "700,600"},
        {kZoomModeMagnifier, tUIPoint(500, 400), 1200, 900, "0,0"},
        {kZoomModePageWidth, tUIPoint(10, 10), 300, 200, "350,300"},
        {kZoomModePanel, tUIPoint(501, 401), 301, 201, "351,301"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(mBarPosition(c.fMode, c.fCentre, c.fBarW, c.fBarH, 1000, 800)), c.fCorner);
}

TEST(ZoomBarGeometry, ThePanelMoveStartsFastAndEndsOnTheTarget)
{
    // With a duration of 0.5, a time of 0.25 is half the move, and 0.5^(1/4) = 0.8409 puts the
    // left edge at 1600 x 0.8409, about 1345. At exactly 0.5 the rect is on the target but the
    // move is not done; only a later or negative time ends it.
    const tRect start(0, 0, 100, 100), target(1600, 800, 1700, 1000);
    const struct
    {
        double fTime;
        bool fDone;
        const char* fRect;
    } cases[] = {
        {0.0, false, "0,0-100,100"},
        // (1/4)^(1/4) = 0.7071: most of the way after a quarter of the time.
        {0.125, false, "1131,565-1231,736"},
        {0.25, false, "1345,672-1445,856"},
        {0.5, false, "1600,800-1700,1000"},
        {0.5001, true, "1600,800-1700,1000"},
        {-0.01, true, "1600,800-1700,1000"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fTime);
        // done starts opposite to the expected value, so each case proves that mPanelStep writes
        // it.
        bool done = !c.fDone;
        EXPECT_EQ(Text(mPanelStep(start, target, c.fTime, 0.5, done)), c.fRect);
        EXPECT_EQ(done, c.fDone);
    }
    // A duration of 0, below 0 or NaN ends the move on the target at once.
    for (double d : {0.0, -1.0, double(std::nan(""))})
    {
        bool done = false;
        EXPECT_EQ(Text(mPanelStep(start, target, 0.1, d, done)), Text(target));
        EXPECT_TRUE(done);
    }
}

TEST(ZoomBarGeometry, ContentPointsMapToSourcePixels)
{
    // The 400 x 300 visible part fills 200 x 150 content at two image pixels per content pixel, so
    // (199, 149) maps to 1000 + 398 and 2000 + 298; x = 200, y = 150 and x = -1 fall outside.
    const tRect visible(1000, 2000, 1400, 2300);
    const struct
    {
        long fX, fY;
        bool fInside;
        long fImageX, fImageY;
    } cases[] = {
        {0, 0, true, 1000, 2000}, {199, 149, true, 1398, 2298}, {100, 75, true, 1200, 2150},
        {200, 75, false, 0, 0},   {-1, 75, false, 0, 0},        {100, 150, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.fX) + "," + std::to_string(c.fY));
        long x = 0, y = 0;
        ASSERT_EQ(mContentToImage(c.fX, c.fY, 200, 150, visible, x, y), c.fInside);
        if (c.fInside)
        {
            EXPECT_EQ(x, c.fImageX);
            EXPECT_EQ(y, c.fImageY);
        }
    }
    long x = 0, y = 0;
    // Content without width maps no point at all.
    EXPECT_FALSE(mContentToImage(0, 0, 0, 150, visible, x, y));
    // A visible part without size maps every point to its corner.
    ASSERT_TRUE(mContentToImage(50, 50, 200, 150, tRect(5, 6, 5, 6), x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
}

// Each case starts from an anchor of 100 and a side of 500 and feeds four pointer positions in
// turn, carrying side and anchor from move to move. Smooth resizing adds the pointer's distance
// from the anchor to the start side, 219 - 100 + 500 = 619, and leaves the anchor where it is. The
// increment effect changes the side by the bar increment of 20 and moves the anchor to the pointer
// on each step, and a mouse increment of 0 or below resizes smoothly.
TEST(ZoomBarGeometry, ResizeStepsFollowTheEffect)
{
    struct tMove
    {
        long fPosition;
        long fSide;
        long fAnchor;
    };
    const struct
    {
        const char* fName;
        eResizeEffect fEffect;
        long fMouseIncrement;
        tMove fMoves[4];
    } cases[] = {
        {"smooth follows the pointer from the anchor",
         kResizeEffectSmooth,
         20,
         {{110, 510, 100}, {90, 490, 100}, {219, 619, 100}, {100, 500, 100}}},
        {"increment: a step at 19, 39 and 59 from the last step point",
         kResizeEffectIncrement,
         20,
         {{119, 520, 119}, {158, 540, 158}, {217, 560, 217}, {198, 540, 198}}},
        {"increment: no step at 20 or 38",
         kResizeEffectIncrement,
         20,
         {{120, 500, 100}, {138, 500, 100}, {100, 500, 100}, {81, 480, 81}}},
        {"increment 0 resizes smoothly",
         kResizeEffectIncrement,
         0,
         {{110, 510, 100}, {119, 519, 100}, {90, 490, 100}, {100, 500, 100}}},
        {"a negative increment resizes smoothly",
         kResizeEffectIncrement,
         -20,
         {{110, 510, 100}, {119, 519, 100}, {90, 490, 100}, {100, 500, 100}}},
        {"increment 1 steps only when the pointer moved",
         kResizeEffectIncrement,
         1,
         {{100, 500, 100}, {101, 520, 101}, {101, 520, 101}, {99, 500, 99}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fName);
        long anchor = 100, side = 500;
        for (const tMove& move : c.fMoves)
        {
            SCOPED_TRACE(move.fPosition);
            // mResizeSide updates anchor through its reference, so the anchor is declared outside
            // the inner loop to carry over between moves.
            side = mResizeSide(c.fEffect, c.fMouseIncrement, 20, move.fPosition, anchor, 500, side);
            EXPECT_EQ(side, move.fSide);
            EXPECT_EQ(anchor, move.fAnchor);
        }
    }
}
