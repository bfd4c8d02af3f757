// The page display's turns as tables: where a turn ends and what it brings
// in, where its start puts every slot, the speeds of the slots' categories,
// the tints moving toward theirs; and the textures made ahead for the pages
// the next turn either way brings in.

#include "tPageDisplayTestSupport.h"

#include "Graphics/tUIBitmapData.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace
{

using namespace ReaderTest;

// Counts the graphics log's upload entries, so a check can tell how many textures a step made.
long Uploads(const std::vector<std::string>& log)
{
    // rfind from position 0 can only match at the start, so this is a prefix test: a line counts
    // only when it begins with "upload".
    return std::count_if(log.begin(), log.end(),
                         [](const std::string& line) { return line.rfind("upload", 0) == 0; });
}

// Adds a loop to the laid-out display fixture that drives frames until the display stops asking
// for updates.
class tPageDisplayTurnTest : public tLaidOutDisplayTest
{
protected:
    // Frames until the display wants none, a millisecond apart so that the
    // caching thread gets on; false when it still wants them after many.
    bool mFramesUntilUnregistered(tPageDisplay& display)
    {
        // 5000 rounds with a millisecond's sleep each give the caching thread at least five
        // seconds before the loop gives up.
        for (int i = 0; i < 5000; ++i)
        {
            // The frame runs before the check, so at least one frame is always driven, even for a
            // display that has already unregistered.
            mFrame();
            if (!tUIManager::mIsControlRegisteredForUpdates(&display))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

// Current page 10 in a twenty-page document; each table cell is read at row kind - 3 and column m.
TEST_F(tPageDisplayTurnTest, TheTablesOfTheNewCurrentPageAndTheNextSidePage)
{
    // By kind and the page-mode change m: single to single, single to a
    // pair, a pair to single, a pair to a pair.
    const long newCurrent[4][4] = {{11, 11, 12, 12}, {9, 8, 9, 8}, {11, 12, 11, 12}, {9, 9, 8, 8}};
    // For kind 3 from a single page to a single page, the new current is 11 and the next side page
    // is 12, the one after it; from the pair (10, 11) to a pair, the new pair is (12, 13) and the
    // side page is 14.
    const long nextSide[4][4] = {{12, 13, 13, 14}, {8, 7, 8, 7}, {12, 13, 12, 13}, {8, 7, 7, 6}};
    mMakePages(20);
    tRecordingDisplay& display = mPlace();
    mDeliver(display, mAll(), 10);
    // Before any page is set current, nothing is laid out and both calculations give 0.
    EXPECT_EQ(display.mCalculateNewCurrentPage(), 0) << "nothing laid out";
    EXPECT_EQ(display.mCalculateNextSidePage(3), 0);
    display.mSetCurrentPage(10);
    // With no turn running, the new current page is simply the current one.
    EXPECT_EQ(display.mCalculateNewCurrentPage(), 10) << "no turn runs";
    for (long kind = 3; kind <= 6; ++kind)
        for (long m = 0; m < 4; ++m)
        {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", m " + std::to_string(m));
            // m carries the current view in its 2 bit and the target mode in its 1 bit, which the
            // next check confirms against mGetPageModeTransition.
            display.twoPageView = m >= 2;
            display.targetPageMode = (m & 1) != 0 ? kPageFormatSpreadHalf : kPageFormatSingle;
            EXPECT_EQ(display.mGetPageModeTransition(display.targetPageMode), m);
            display.transition = kind;
            EXPECT_EQ(display.mCalculateNewCurrentPage(), newCurrent[kind - 3][m]);
            EXPECT_EQ(display.mCalculateNextSidePage(kind), nextSide[kind - 3][m]);
        }
    // Clears the turn and the two-page view left by the last table cell, so the finishing checks
    // start from a single page at 10.
    display.transition = 0;
    display.twoPageView = false;

    // Finishing a turn that runs lays out where it ends.
    int finished = 0;
    // The callback counts finishes through the pointer passed as user data.
    display.pageChangeFinishedCallback = CountFinished;
    display.pageChangeFinishedUserData = &finished;
    // With transition 0 nothing runs, so finishing does nothing and the callback is not called.
    display.mFinishAnimatingPageTransition();
    EXPECT_EQ(finished, 0) << "none runs";
    display.targetPageMode = kPageFormatSpreadHalf;
    // Kind 4 from a single page to a pair is cell [1][1] of the first table, so the turn ends at 8
    // and leaves the view showing a pair.
    display.transition = 4;
    display.mFinishAnimatingPageTransition();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(display.currentPage, 8);
    EXPECT_TRUE(display.twoPageView);
    // Ending also clears the turn kind, the target mode and the shared static centre speed, so
    // that speed does not carry into the next turn.
    EXPECT_EQ(display.transition, 0);
    EXPECT_EQ(display.targetPageMode, 0);
    EXPECT_FALSE(tPageDisplay::fCurrentCenterPageSpeed.has_value());
}

// Pages of 300 + 20 i by 768 (odd i) or 700 (even i), paired even with odd,
// fitted at 1 into a 1024 x 768 display at (30, 20) whose side pages show
// 100 pixels at half size: every texture is its page's picture.
class tPageDisplayTurnSetUpTest : public tPageDisplayTurnTest
{
protected:
    // Page 5, for example, is 400 wide and 768 high; page 4 is 380 by 700.
    static uint32_t mWidthOf(long page) { return uint32_t(300 + 20 * page); }
    static uint32_t mHeightOf(long page) { return page % 2 != 0 ? 768u : 700u; }

    // Lays out twelve pages with the sizes, the pairing and the side scale described above.
    tRecordingDisplay& mPlaceTwelvePages()
    {
        mMakePages(12);
        tRecordingDisplay& display = mPlace(1024, 768);
        // These sizes replace the pages' default size, so each slot's texture width can be checked
        // against its own page.
        for (long page = 0; page < 12; ++page)
            display.fSizes[static_cast<unsigned long>(page)] = {mWidthOf(page), mHeightOf(page)};
        // Pairs even with odd, so in a two-page view page 4 shows beside page 5.
        display.partnerPageCallback = PairEvenWithOdd;
        // Side pages are drawn at half size, which gives them the 0.5 scale checked below.
        display.mGetMetaData()->mSetPropertyValue<float>(&display, tString("SideImageScale"), 0.5f);
        mDeliver(display, mAll(), 4);
        return display;
    }
    // Laid out anew at current in that view, no turn running.
    static void mShow(tPageDisplay& display, long current, bool twoPages, bool reversed)
    {
        display.mFinishAnimatingPageTransition();
        display.twoPageView = twoPages;
        display.reversedOrder = reversed ? 1 : 0;
        display.layoutValid = false;
        display.mSetCurrentPage(static_cast<unsigned long>(current));
    }
};

TEST_F(tPageDisplayTurnSetUpTest, TheStartPlacesEverySlotWhereTheTurnTakesIt)
{
    // One expected slot: its page, where the start of the turn puts it, and the x it is heading
    // for.
    struct tSlot
    {
        long page; // -1: empty
        float x, y, targetX;
    };
    struct Case
    {
        const char* what;
        long current;
        bool twoPages, reversed;
        long direction;
        ePageFormatType mode;
        long kind, newCurrent;
        // Indexed like displaySlots: left side, right side, incoming partner, next side, centre,
        // centre partner.
        tSlot slots[tPageDisplay::kDisplaySlots];
    };
    constexpr tSlot kNone = {-1, 0, 0, 0};
    // The first case, worked through: centre page 4 is 380 by 700, so x = (1024 - 380) / 2 = 322
    // and y = (768 - 700) / 2 = 34. Page 3 at half size is 180 by 384, so x = -80 leaves 100
    // pixels showing and y = 192. Page 5, 200 wide, sits at 1024 - 100 = 924 and heads for (1024 -
    // 400) / 2 = 312. Page 4 heads for -90, where its 190 half-size pixels leave 100 showing.
    const Case cases[] = {
        {"4 forward, one page to one: 5, side 6",
         4,
         false,
         false,
         1,
         kPageFormatSingle,
         3,
         5,
         {{3, -80, 192, -180},
          {5, 924, 192, 312},
          kNone,
          {6, 1134, 209, 924},
          {4, 322, 34, -90},
          kNone}},
        {"4 forward, one page to a pair",
         4,
         false,
         false,
         1,
         kPageFormatSpreadHalf,
         3,
         5,
         {{3, -80, 192, -180},
          {5, 924, 192, 102},
          {6, 1324, 209, 502},
          {7, 1144, 192, 924},
          {4, 322, 34, -90},
          kNone}},
        {"(4, 5) forward to a pair: 6, 7 beside it, side 8",
         4,
         true,
         false,
         1,
         kPageFormatSpreadHalf,
         3,
         6,
         {{3, -80, 192, -180},
          {6, 924, 209, 82},
          {7, 1344, 192, 502},
          {8, 1154, 209, 924},
          {4, 122, 34, -290},
          {5, 502, 0, -100}}},
        {"(4, 5) forward to one page",
         4,
         true,
         false,
         1,
         kPageFormatSingle,
         3,
         6,
         {{3, -80, 192, -180},
          {6, 924, 209, 302},
          kNone,
          {7, 1144, 192, 924},
          {4, 122, 34, -290},
          {5, 502, 0, -100}}},
        {"4 back, one page to one",
         4,
         false,
         false,
         2,
         kPageFormatSingle,
         4,
         3,
         {{3, -80, 192, 332},
          {5, 924, 192, 1024},
          kNone,
          {2, -240, 209, -70},
          {4, 322, 34, 924},
          kNone}},
        {"4 back, one page to a pair",
         4,
         false,
         false,
         2,
         kPageFormatSpreadHalf,
         4,
         2,
         {{3, -80, 192, 502},
          {5, 924, 192, 1024},
          {2, -420, 209, 162},
          {1, -220, 192, -60},
          {4, 322, 34, 924},
          kNone}},
        {"(4, 5) back to a pair",
         4,
         true,
         false,
         2,
         kPageFormatSpreadHalf,
         4,
         2,
         {{3, -80, 192, 502},
          {6, 924, 209, 1024},
          {2, -420, 209, 162},
          {1, -220, 192, -60},
          {4, 122, 34, 924},
          {5, 502, 0, 1114}}},
        {"(4, 5) back to one page",
         4,
         true,
         false,
         2,
         kPageFormatSingle,
         4,
         3,
         {{3, -80, 192, 332},
          {6, 924, 209, 1024},
          kNone,
          {2, -240, 209, -70},
          {4, 122, 34, 924},
          {5, 502, 0, 1114}}},
        {"5 forward right to left, one page to one",
         5,
         false,
         true,
         1,
         kPageFormatSingle,
         5,
         6,
         {{6, -110, 209, 302},
          {4, 924, 209, 1024},
          kNone,
          {7, -340, 192, -120},
          {5, 312, 0, 924},
          kNone}},
        {"5 forward right to left, one page to a pair",
         5,
         false,
         true,
         1,
         kPageFormatSpreadHalf,
         5,
         7,
         {{6, -110, 209, 522},
          {4, 924, 209, 1024},
          {7, -550, 192, 82},
          {8, -360, 209, -130},
          {5, 312, 0, 924},
          kNone}},
        {"(5, 4) forward to a pair",
         5,
         true,
         true,
         1,
         kPageFormatSpreadHalf,
         5,
         7,
         {{6, -110, 209, 522},
          {3, 924, 192, 1024},
          {7, -550, 192, 82},
          {8, -360, 209, -130},
          {5, 122, 0, 924},
          {4, 522, 34, 1124}}},
        {"(5, 4) forward to one page",
         5,
         true,
         true,
         1,
         kPageFormatSingle,
         5,
         6,
         {{6, -110, 209, 302},
          {3, 924, 192, 1024},
          kNone,
          {7, -340, 192, -120},
          {5, 122, 0, 924},
          {4, 522, 34, 1124}}},
        {"5 back right to left, one page to one",
         5,
         false,
         true,
         2,
         kPageFormatSingle,
         6,
         4,
         {{6, -110, 209, -210},
          {4, 924, 209, 322},
          kNone,
          {3, 1104, 192, 924},
          {5, 312, 0, -100},
          kNone}},
        {"5 back right to left, one page to a pair",
         5,
         false,
         true,
         2,
         kPageFormatSpreadHalf,
         6,
         4,
         {{6, -110, 209, -210},
          {4, 924, 209, 142},
          {3, 1304, 192, 522},
          {2, 1094, 209, 924},
          {5, 312, 0, -100},
          kNone}},
        {"(5, 4) back to a pair: 3, side 1",
         5,
         true,
         true,
         2,
         kPageFormatSpreadHalf,
         6,
         3,
         {{6, -110, 209, -210},
          {3, 924, 192, 162},
          {2, 1284, 209, 522},
          {1, 1084, 192, 924},
          {5, 122, 0, -290},
          {4, 522, 34, -90}}},
        {"(5, 4) back to one page",
         5,
         true,
         true,
         2,
         kPageFormatSingle,
         6,
         3,
         {{6, -110, 209, -210},
          {3, 924, 192, 332},
          kNone,
          {2, 1094, 209, 924},
          {5, 122, 0, -290},
          {4, 522, 34, -90}}},
    };
    // The tint expected on side slots; centre slots expect kResetTintColor.
    const tColor side = tPageDisplay::kPageDisplayDefaultTint;
    tRecordingDisplay& display = mPlaceTwelvePages();
    // A pair's two centre pages are centred together: for (4, 5), 380 + 400 = 780 gives x = (1024
    // - 780) / 2 = 122 for page 4 and 122 + 380 = 502 for page 5.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mShow(display, c.current, c.twoPages, c.reversed);
        // Every expected coordinate assumes the 1024-pixel width, so a different width stops the
        // case before its numbers are compared.
        ASSERT_EQ(display.mGetActualWidth(false), 1024);
        ASSERT_TRUE(display.layoutValid);
        // Direction 1 turns forward and 2 turns back, as the cases' new current pages show; the
        // mode is the view the turn ends in.
        display.mSetCurrentPage(c.direction, c.mode);
        EXPECT_EQ(display.transition, c.kind);
        // Kinds 3 and 6 move the pages leftward, which the display records as direction -1; in the
        // first case the centre page heads from 322 to -90.
        const bool rightToLeft = c.kind == 3 || c.kind == 6;
        EXPECT_EQ(display.direction, rightToLeft ? -1 : 1);
        EXPECT_EQ(display.targetPageMode, c.mode);
        // A lastUpdateTime of 0 shows that no frame of the new turn has run yet.
        EXPECT_EQ(display.lastUpdateTime, 0.0);
        EXPECT_EQ(display.mCalculateNewCurrentPage(), c.newCurrent);
        EXPECT_TRUE(tUIManager::mIsControlRegisteredForUpdates(&display));
        // Only the page coming to the centre and its partner move at first.
        const bool moving[] = {!rightToLeft, rightToLeft, true, false, false, false};
        // The incoming side page and the incoming partner head for full size, and every other slot
        // heads for half size, the leaving centre slots included.
        const float targetScales[] = {
            rightToLeft ? 0.5f : 1.0f, rightToLeft ? 1.0f : 0.5f, 1.0f, 0.5f, 0.5f, 0.5f};
        for (long i = 0; i < tPageDisplay::kDisplaySlots; ++i)
        {
            SCOPED_TRACE("slot " + std::to_string(i));
            const tPageDisplay::tDisplayInfo& slot = display.displaySlots[i];
            const tSlot& want = c.slots[i];
            EXPECT_EQ(display.slotMoving[i], moving[i]);
            // A slot the turn leaves empty has no bitmap, and nothing else about it is checked.
            if (want.page < 0)
            {
                EXPECT_EQ(slot.bitmap, nullptr);
                continue;
            }
            ASSERT_NE(slot.bitmap, nullptr);
            // Each slot holds the texture already made for its page, not a new one.
            EXPECT_EQ(slot.bitmap, display.mTextureOf(static_cast<unsigned long>(want.page)));
            EXPECT_EQ(slot.bitmap->mGetWidth(), mWidthOf(want.page)) << "fitted at 1";
            EXPECT_FLOAT_EQ(slot.x, want.x);
            EXPECT_FLOAT_EQ(slot.y, want.y);
            EXPECT_FLOAT_EQ(slot.targetX, want.targetX);
            const bool centre = i >= tPageDisplay::kCenterPage;
            EXPECT_FLOAT_EQ(slot.scale, centre ? 1.0f : 0.5f);
            EXPECT_FLOAT_EQ(slot.targetScale, targetScales[i]);
            // Width and height are the page's size times the slot's current scale, truncated: page
            // 5 on a side is 400 × 0.5 = 200 wide.
            EXPECT_EQ(slot.width, static_cast<unsigned long>(mWidthOf(want.page) * slot.scale));
            EXPECT_EQ(slot.height, static_cast<unsigned long>(mHeightOf(want.page) * slot.scale));
            // The float channels hold byte values from 0 to 255, so they are compared with the
            // tint's byte form.
            const tColor tint = centre ? tPageDisplay::kResetTintColor : side;
            unsigned char r = 0, g = 0, b = 0, a = 0;
            tint.mGetRGBAInt8us(r, g, b, a);
            EXPECT_FLOAT_EQ(slot.red, r);
            EXPECT_FLOAT_EQ(slot.green, g);
            EXPECT_FLOAT_EQ(slot.blue, b);
            EXPECT_FLOAT_EQ(slot.alpha, a);
            // The start of the turn sets the bitmap's own tint too, not only the slot's channels.
            EXPECT_EQ(slot.bitmap->fTintColor, tint);
        }
    }
}

TEST_F(tPageDisplayTurnSetUpTest, NoTurnStartsWithoutALayoutOrADirection)
{
    tRecordingDisplay& display = mPlaceTwelvePages();
    mShow(display, 4, false, false);
    int finished = 0;
    display.pageChangeFinishedCallback = CountFinished;
    display.pageChangeFinishedUserData = &finished;
    // 0, 3 and -1 are neither 1 nor 2, the directions the turns above use, and none of them starts
    // a turn.
    for (long turnDirection : {0L, 3L, -1L})
    {
        display.mSetCurrentPage(turnDirection, kPageFormatSingle);
        EXPECT_EQ(display.transition, 0) << turnDirection;
    }
    // Without a valid layout, neither entry point starts a turn and no finish is reported.
    display.layoutValid = false;
    display.mSetCurrentPage(1, kPageFormatSingle);
    display.mSetupPageTransition(1, kPageFormatSingle);
    EXPECT_EQ(display.transition, 0);
    EXPECT_EQ(finished, 0);

    // A turn asked for while one runs: the first ends at once, then the
    // second starts from where it ended.
    display.mResetCurrentPage();
    display.mSetCurrentPage(1, kPageFormatSingle);
    // The second request ends the first turn at once, which the callback counts, then starts a
    // kind 3 turn from 5 to 6.
    display.mSetCurrentPage(1, kPageFormatSingle);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(display.currentPage, 5);
    EXPECT_EQ(display.transition, 3);
    EXPECT_EQ(display.mCalculateNewCurrentPage(), 6);
}

TEST_F(tPageDisplayTurnTest, SpeedsStartAtMinAndGrowByTheFactorWithinMax)
{
    struct Case
    {
        const char* what;
        uint32_t least, most;
        float factor;
        // Seeds the shared static speed before the first call; when it is empty, the first call
        // returns Min itself.
        std::optional<uint32_t> reached; // before the first computation
        std::vector<uint32_t> speeds;
    };
    // Each call multiplies the last speed by the factor and clamps the result, with Max winning
    // when Min is above it. Doubling from 100 gives 200, 400, 800, then 1600 held at 1000. Seeded
    // at 3 with a factor of 1.5, the products 4.5, 6, 9, 13.5 and 19.5 truncate to 4, 6, 9, 13 and
    // 19. Doubling 3000000000 yields UINT32_MAX rather than wrapping.
    const Case cases[] = {
        {"doubling from Min to Max", 100, 1000, 2.0f, {}, {100, 200, 400, 800, 1000, 1000}},
        {"Min above Max gives Max", 1000, 100, 2.0f, {}, {100, 100, 100}},
        {"a factor of a half slows to Min", 100, 1000, 0.5f, 800, {400, 200, 100, 100}},
        {"a factor of 0 holds Min", 100, 1000, 0.0f, {}, {100, 100, 100}},
        {"a factor below 0 holds Min", 100, 1000, -3.0f, 500, {100, 100}},
        {"the table's defaults: 0 always", 0, 0, 0.0f, {}, {0, 0, 0}},
        {"fractions are truncated", 0, 1000, 1.5f, 3, {4, 6, 9, 13, 19}},
        {"a speed held at the largest value stays there",
         0,
         UINT32_MAX,
         2.0f,
         3000000000u,
         {UINT32_MAX, UINT32_MAX, UINT32_MAX}},
    };
    // One slot of each category: the incoming partner, the next side page, the
    // centre page.
    struct tCategory
    {
        const char* name;
        unsigned long slot;
        // A reference to the category's static speed, so each case seeds and reads the value that
        // every display of the class shares.
        std::optional<uint32_t>& reached;
        // Pointers to members let one loop set Min, Max and the factor of whichever category is
        // under test.
        uint32_t tPageDisplay::*least;
        uint32_t tPageDisplay::*most;
        float tPageDisplay::*factor;
    };
    const tCategory categories[] = {
        {"incoming", tPageDisplay::kIncomingPartnerPage, tPageDisplay::fCurrentIncomingPageSpeed,
         &tPageDisplay::minIncomingPageSpeed, &tPageDisplay::maxIncomingPageSpeed,
         &tPageDisplay::incomingSpeedFactor},
        {"outgoing", tPageDisplay::kNextSidePage, tPageDisplay::fCurrentOutgoingPageSpeed,
         &tPageDisplay::minOutgoingPageSpeed, &tPageDisplay::maxOutgoingPageSpeed,
         &tPageDisplay::outgoingSpeedFactor},
        {"centre", tPageDisplay::kCenterPage, tPageDisplay::fCurrentCenterPageSpeed,
         &tPageDisplay::minCenterPageSpeed, &tPageDisplay::maxCenterPageSpeed,
         &tPageDisplay::centerSpeedFactor},
    };
    // A display built directly, never placed or laid out, is enough, since only its settings and
    // the static speeds are read.
    tPageDisplay display;
    for (const tCategory& category : categories)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(category.name) + ": " + c.what);
            display.*category.least = c.least;
            display.*category.most = c.most;
            display.*category.factor = c.factor;
            // The cases run one after another on the same statics, so each case seeds its own
            // start instead of carrying the previous case's last speed.
            category.reached = c.reached;
            for (uint32_t speed : c.speeds)
            {
                // Kind 3 is passed throughout; the slot chosen fixes the category.
                EXPECT_EQ(display.mCalculatePageSpeed(category.slot, 3), speed);
                // Each result is stored back as the category's current speed, which the next call
                // grows from.
                EXPECT_EQ(category.reached, std::optional<uint32_t>(speed));
            }
        }
    // Clears the statics so later tests do not start from these speeds.
    tPageDisplay::fCurrentIncomingPageSpeed.reset();
    tPageDisplay::fCurrentOutgoingPageSpeed.reset();
    tPageDisplay::fCurrentCenterPageSpeed.reset();
}

TEST_F(tPageDisplayTurnTest, EachSlotTakesTheSpeedOfItsCategory)
{
    tPageDisplay display;
    // Setting Min equal to Max fixes each category's speed, so the returned value names the
    // category: 10 incoming, 20 outgoing, 30 centre.
    display.minIncomingPageSpeed = display.maxIncomingPageSpeed = 10;
    display.minOutgoingPageSpeed = display.maxOutgoingPageSpeed = 20;
    display.minCenterPageSpeed = display.maxCenterPageSpeed = 30;
    // Rows: slots 0 to 5; columns: kinds 3 to 6, then no turn.
    const uint32_t speeds[6][5] = {
        {20, 10, 10, 20, 20}, // left side page: incoming when pages move right
        {10, 20, 20, 10, 20}, // right side page: incoming when they move left
        {10, 10, 10, 10, 10}, // incoming partner
        {20, 20, 20, 20, 20}, // next side page
        {30, 30, 30, 30, 30}, // centre page
        {30, 30, 30, 30, 30}, // centre partner
    };
    const long kinds[] = {3, 4, 5, 6, 0};
    for (unsigned long slot = 0; slot < 6; ++slot)
        for (int k = 0; k < 5; ++k)
        {
            SCOPED_TRACE("slot " + std::to_string(slot) + ", kind " + std::to_string(kinds[k]));
            // Clearing all three statics before each call lets the checks below see which one the
            // call set.
            tPageDisplay::fCurrentIncomingPageSpeed.reset();
            tPageDisplay::fCurrentOutgoingPageSpeed.reset();
            tPageDisplay::fCurrentCenterPageSpeed.reset();
            const uint32_t speed = speeds[slot][k];
            EXPECT_EQ(display.mCalculatePageSpeed(slot, kinds[k]), speed);
            // Only that category has moved.
            EXPECT_EQ(tPageDisplay::fCurrentIncomingPageSpeed.has_value(), speed == 10);
            EXPECT_EQ(tPageDisplay::fCurrentOutgoingPageSpeed.has_value(), speed == 20);
            EXPECT_EQ(tPageDisplay::fCurrentCenterPageSpeed.has_value(), speed == 30);
        }
    tPageDisplay::fCurrentIncomingPageSpeed.reset();
    tPageDisplay::fCurrentOutgoingPageSpeed.reset();
    tPageDisplay::fCurrentCenterPageSpeed.reset();
}

TEST_F(tPageDisplayTurnTest, TintsMoveTowardTheirTargetWithoutPassingIt)
{
    struct Case
    {
        const char* what;
        // Float channels from 0 to 255, so a channel can sit between bytes; the texture's tint
        // takes their integer parts, so 160.5 gives 160.
        float from[4];
        tColor target;
        double delta;
        float to[4];
        tColor tint;
    };
    const tColor grey(100, 100, 100, 255);
    const tColor white(255, 255, 255, 255);
    // A channel moves by delta toward its target and stops there: 255 down by 50 gives 205, but
    // 120 down by 50 would pass 100, so it stops at 100. A channel already on the far side for the
    // delta's sign jumps straight to the target, while 100.75 stays because its integer part
    // already equals the target's 100.
    const Case cases[] = {
        {"down toward the side tint",
         {255, 255, 255, 255},
         grey,
         -50,
         {205, 205, 205, 255},
         tColor(205, 205, 205, 255)},
        {"down, stopping at it",
         {120, 255, 130, 255},
         grey,
         -50,
         {100, 205, 100, 255},
         tColor(100, 205, 100, 255)},
        {"up toward white",
         {100, 100, 100, 255},
         white,
         60.5,
         {160.5f, 160.5f, 160.5f, 255},
         tColor(160, 160, 160, 255)},
        {"a channel below its target with a negative delta jumps to it",
         {100, 150, 255, 255},
         white,
         -5,
         {255, 255, 255, 255},
         white},
        {"a channel above its target with a positive delta jumps to it",
         {200, 100, 90, 255},
         grey,
         10,
         {100, 100, 100, 255},
         grey},
        {"a channel whose integer part is the target's stays",
         {100.75f, 255, 99.5f, 255},
         grey,
         -20,
         {100.75f, 235, 100, 255},
         tColor(100, 235, 100, 255)},
        {"no time, no change",
         {180, 180, 180, 255},
         grey,
         0,
         {180, 180, 180, 255},
         tColor(180, 180, 180, 255)},
        {"alpha moves too",
         {255, 255, 255, 0},
         white,
         100,
         {255, 255, 255, 100},
         tColor(255, 255, 255, 100)},
    };
    // A real texture is needed, since the update also writes the bitmap's tint.
    mMakePages(3);
    tRecordingDisplay& display = mPlace();
    mDeliver(display, mAll(), 1);
    display.mSetCurrentPage(1);
    tUIBitmapData* texture = display.mTextureOf(1);
    ASSERT_NE(texture, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh slot per case, sharing page 1's texture, so each case starts from its own
        // channels.
        tPageDisplay::tDisplayInfo slot;
        slot.bitmap = texture;
        slot.mSetCurrentColorValue(c.from[0], c.from[1], c.from[2], c.from[3]);
        slot.mUpdateImageTintColor(c.target, c.delta);
        EXPECT_FLOAT_EQ(slot.red, c.to[0]);
        EXPECT_FLOAT_EQ(slot.green, c.to[1]);
        EXPECT_FLOAT_EQ(slot.blue, c.to[2]);
        EXPECT_FLOAT_EQ(slot.alpha, c.to[3]);
        EXPECT_EQ(texture->fTintColor, c.tint);
    }

    // A slot without a bitmap is left alone.
    tPageDisplay::tDisplayInfo empty;
    empty.mSetCurrentColorValue(1, 2, 3, 4);
    empty.mUpdateImageTintColor(white, 50);
    EXPECT_FLOAT_EQ(empty.red, 1);
    EXPECT_FLOAT_EQ(empty.alpha, 4);
}

TEST_F(tPageDisplayTurnTest, TexturesAheadComeOneAFrameOnlyForCachedPages)
{
    mMakePages(20);
    tRecordingDisplay& display = mPlace();
    // Every page but 12 is 100 by 150 and, fitted at 2, gets a 200-wide texture; page 12's 50 by
    // 150 gives 100 by 300.
    display.fSize = {100, 150};
    // Fitted at 2 like the others, but narrower.
    display.fSizes = {{12, {50, 150}}};
    // Nearest first: 10, 9, 11 and 8 are decoded; 12 waits at the gate.
    display.fGate.mAllow(4);
    mDeliver(display, mAll(), 10);
    // Waiting for five arrivals makes sure page 12 has reached the gate before the cached set is
    // read.
    display.fGate.mWaitForArrivals(5);
    ASSERT_EQ(display.mCachedPages(), (std::vector<unsigned long>{8, 9, 10, 11}));

    mGraphics().mTakeLog();
    // Setting the page uploads textures for 9, 10 and 11 at once and registers the display for
    // frames to make the rest.
    display.mSetCurrentPage(10);
    EXPECT_EQ(Uploads(mGraphics().mTakeLog()), 3) << "the page and its sides";
    EXPECT_TRUE(tUIManager::mIsControlRegisteredForUpdates(&display));
    // The layout's own frame only draws.
    mFrame();
    EXPECT_EQ(Uploads(mGraphics().mTakeLog()), 0);
    // The next frame makes one texture ahead, for page 8, the cached page that still has none.
    mFrame();
    EXPECT_EQ(Uploads(mGraphics().mTakeLog()), 1);
    ASSERT_NE(display.mTextureOf(8), nullptr);
    EXPECT_EQ(display.mTextureOf(8)->mGetWidth(), 200u);
    // 12 is not cached: no wait, nothing made, the display keeps asking.
    for (int i = 0; i < 3; ++i)
        mFrame();
    EXPECT_EQ(Uploads(mGraphics().mTakeLog()), 0);
    EXPECT_EQ(display.mTextureOf(12), nullptr);
    EXPECT_TRUE(tUIManager::mIsControlRegisteredForUpdates(&display));

    // Opening the gate lets page 12 decode; once it is cached, one frame uploads it, and with
    // nothing left to make the display stops asking.
    display.fGate.mOpen();
    WaitUntil([&] { return display.mIsCached(12); });
    mFrame();
    EXPECT_EQ(Uploads(mGraphics().mTakeLog()), 1);
    ASSERT_NE(display.mTextureOf(12), nullptr);
    EXPECT_EQ(display.mTextureOf(12)->mGetWidth(), 100u);
    EXPECT_EQ(display.mTextureOf(12)->mGetHeight(), 300u);
    EXPECT_FALSE(tUIManager::mIsControlRegisteredForUpdates(&display));
    mFrame();
    EXPECT_EQ(Uploads(mGraphics().mTakeLog()), 0);

    // A turn forward starts from textures already made, and ends on them.
    display.mSetCurrentPage(1, kPageFormatSingle);
    EXPECT_EQ(display.displaySlots[tPageDisplay::kNextSidePage].bitmap, display.mTextureOf(12));
    // Finishing leaves page 12 as the right side page without another upload.
    display.mFinishAnimatingPageTransition();
    EXPECT_EQ(Uploads(mGraphics().mTakeLog()), 0);
    EXPECT_EQ(display.displaySlots[tPageDisplay::kRightSidePage].bitmap, display.mTextureOf(12));
}

TEST_F(tPageDisplayTurnTest, TexturesAheadCoverTheNextTurnEitherWayInEachView)
{
    struct Case
    {
        const char* what;
        bool twoPages;
        bool reversed;
        long current;
        // Pages that hold a texture once the display stops asking: the shown pages plus those the
        // next turn either way brings in.
        std::set<unsigned long> textured;
    };
    const Case cases[] = {
        {"one page", false, false, 10, {8, 9, 10, 11, 12}},
        {"one page, right to left", false, true, 10, {8, 9, 10, 11, 12}},
        {"two pages", true, false, 9, {6, 7, 8, 9, 10, 11, 12, 13}},
        {"two pages, right to left", true, true, 10, {6, 7, 8, 9, 10, 11, 12, 13}},
    };
    mMakePages(20);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh display per case, since the view and order are set before delivery; it is
        // removed from the layout and deleted at the end of the case.
        tRecordingDisplay& display = mPlace();
        display.fSize = {100, 150};
        display.twoPageView = c.twoPages;
        display.reversedOrder = c.reversed ? 1 : 0;
        // A partner callback is needed only for the two-page view.
        display.partnerPageCallback = c.twoPages ? PairAfterTheFirstPage : nullptr;
        mDeliver(display, mAll(), c.current);
        display.mSetCurrentPage(static_cast<unsigned long>(c.current));
        // Runs frames until every texture ahead is made; the assertion stops the case if the
        // display still asks after the bound.
        ASSERT_TRUE(mFramesUntilUnregistered(display));
        const std::vector<bool> textured = display.mTextured();
        for (unsigned long i = 0; i < textured.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(textured[i], c.textured.count(i) != 0);
            if (textured[i])
            {
                // Every page here is 100 wide and fitted at 2, so each texture is 200 wide.
                EXPECT_EQ(display.mTextureOf(i)->mGetWidth(), 200u) << "its own fit";
            }
        }
        fLayout->mRemoveControl(&display);
        delete &display;
    }
}

} // namespace
