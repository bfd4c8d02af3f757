// The page display's layout on a 400 x 300 display at (30, 20): slots, fit
// scales, centring inside border and padding, both orders and views, the
// pages it frees, its properties, size changes, the turn that ends at once
// and the textures it makes ahead of the next turn.

#include "tPageDisplayTestSupport.h"

#include "Graphics/tUIBitmapData.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <variant>

namespace
{

using namespace ReaderTest;
using tSize = std::pair<uint32_t, uint32_t>;

// How a display is set up: the chapter's length and the page laid out, the
// view, the width pages are fitted into, and the side pages' pixels and scale.
struct tView
{
    // The chapter's length, i.e. how many pages mMakePages makes.
    unsigned long pages;
    long current;
    bool twoPages;
    bool reversed;
    unsigned long maxWidth; // 0: the control's width
    // 60 and 0.5, not the properties' defaults of 100 and 0.9; every case sets both through
    // SetSideProperties.
    uint32_t visible = 60;
    float sideScale = 0.5f;
};

// The four slots a layout at rest fills; slots 2 and 3 are used only during a turn.
const long kShownSlots[] = {tPageDisplay::kLeftSidePage, tPageDisplay::kRightSidePage,
                            tPageDisplay::kCenterPage, tPageDisplay::kCenterPartnerPage};

// The page whose texture a slot draws; -1 for none.
long PageIn(tRecordingDisplay& display, long slot)
{
    const tUIBitmapData* bitmap = display.displaySlots[slot].bitmap;
    for (unsigned long i = 0; bitmap != nullptr && i < display.pages.size(); ++i)
        if (display.mTextureOf(i) == bitmap)
            return long(i);
    return -1;
}

// Slots 0, 1, 4 and 5: "page at x,y widthxheight", or "-" when empty.
std::string Shows(tRecordingDisplay& display)
{
    std::ostringstream out;
    for (long slot : kShownSlots)
    {
        const tPageDisplay::tDisplayInfo& info = display.displaySlots[slot];
        if (slot != kShownSlots[0])
            out << " | ";
        if (info.bitmap == nullptr)
            out << "-";
        else
            out << PageIn(display, slot) << " at " << info.x << "," << info.y << " "
                << info.bitmap->mGetWidth() << "x" << info.bitmap->mGetHeight();
    }
    return out.str();
}

// Set through the metadata, not the fields, so the properties' setters run; a later test shows
// that these setters lay the page out again.
void SetSideProperties(tPageDisplay& display, uint32_t visible, float scale)
{
    tUIMetaData* table = display.mGetMetaData();
    table->mSetPropertyValue<uint32_t>(&display, tString("VisibleSideImagePixels"), visible);
    table->mSetPropertyValue<float>(&display, tString("SideImageScale"), scale);
}

class tPageDisplayLayoutTest : public tLaidOutDisplayTest
{
};

TEST_F(tPageDisplayLayoutTest, SlotsShowTheirPagesFittedCentredAndAtTheEdges)
{
    struct Case
    {
        const char* what;
        tView view;
        const char* shows;
        std::map<unsigned long, tSize> sizes = {}; // others 100 x 150
        std::set<unsigned long> undelivered = {};
        tUIThickness border = {}, padding = {};
    };
    // 100 x 150 pages fit the 400 x 300 display at 2 (200 x 300); a side page
    // shows its visible pixels at the edge. Pairs from page 1 on.
    const tUIThickness kBorder(5), kPadding(10, 4, 6, 8);
    // Two pages at width 300: each 150 x 225, page 3 at 50 and page 4 at 200, y 37.5. A side page
    // at 0.5 is 75 x 112.5, so it sits at 60 - 75 = -15; its y of (300 - 112.5) / 2 = 93.75 shows
    // as 93, while the centre pages keep their half pixel. The 800 x 600 case gives 400 x 300
    // textures at 0,0 and sides 200 wide at -140. Border and padding move only the centre pages.
    const Case cases[] = {
        {"one page, the defaults: 100 pixels at 0.9",
         {6, 2, false, false, 0, 100, 0.9f},
         "1 at -80,15 200x300 | 3 at 300,15 200x300 | 2 at 100,0 200x300 | -"},
        {"one page inside border and padding",
         {6, 2, false, false, 0},
         "1 at -40,75 200x300 | 3 at 340,75 200x300 | 2 at 102,-2 200x300 | -",
         {},
         {},
         kBorder,
         kPadding},
        {"pages twice the area drawn at 0.5",
         {3, 1, false, false, 0},
         "0 at -140,75 400x300 | 2 at 340,75 400x300 | 1 at 0,0 400x300 | -",
         {{0, {800, 600}}, {1, {800, 600}}, {2, {800, 600}}}},
        {"two pages fitted together into the page width",
         {8, 3, true, false, 300},
         "2 at -15,93 150x225 | 5 at 340,93 150x225 | 3 at 50,37.5 150x225 | 4 at 200,37.5 "
         "150x225"},
        {"two pages inside border and padding",
         {8, 3, true, false, 300},
         "2 at -15,93 150x225 | 5 at 340,93 150x225 | 3 at 52,35.5 150x225 | 4 at 202,35.5 150x225",
         {},
         {},
         kBorder,
         kPadding},
        {"two pages, right to left",
         {8, 4, true, true, 300},
         "5 at -15,93 150x225 | 2 at 340,93 150x225 | 4 at 50,37.5 150x225 | 3 at 200,37.5 "
         "150x225"},
        {"the first page has no left side page",
         {6, 0, false, false, 0},
         "- | 1 at 340,75 200x300 | 0 at 100,0 200x300 | -"},
        {"the last page has no right side page",
         {6, 5, false, false, 0},
         "4 at -40,75 200x300 | - | 5 at 100,0 200x300 | -"},
        {"right to left, the first page has no right side page",
         {6, 0, false, true, 0},
         "1 at -40,75 200x300 | - | 0 at 100,0 200x300 | -"},
        {"a page without an image takes the place of the page before it",
         {6, 2, false, false, 0},
         "1 at -40,75 200x300 | 3 at 340,75 200x300 | 2 at 100,0 200x300 | -",
         {{2, {0, 0}}}},
        {"a page without an image and none before it: the place of the page after it",
         {6, 0, false, false, 0},
         "- | 1 at 340,75 200x300 | 0 at 100,0 200x300 | -",
         {{0, {0, 0}}}},
        {"a partner without an image takes its pair's place",
         {8, 3, true, false, 300},
         "2 at -15,93 150x225 | 5 at 340,93 150x225 | 3 at 50,37.5 150x225 | 4 at 200,37.5 "
         "150x225",
         {{4, {0, 0}}}},
        {"a side page not delivered leaves its slot empty",
         {6, 2, false, false, 0},
         "1 at -40,75 200x300 | - | 2 at 100,0 200x300 | -",
         {},
         {3}},
    };
    // Each case builds a fresh chapter and display, deleting the display at the end, so no layout
    // carries over between cases.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const tView& view = c.view;
        fPages.clear();
        mMakePages(view.pages);
        tRecordingDisplay& display = mPlace();
        display.fSize = {100, 150};
        // Overrides the delivered image size per page index; a 0 x 0 entry makes a page without an
        // image.
        display.fSizes = c.sizes;
        display.twoPageView = view.twoPages;
        display.reversedOrder = view.reversed ? 1 : 0;
        display.partnerPageCallback = view.twoPages ? PairAfterTheFirstPage : nullptr;
        display.maxPageWidth = view.maxWidth;
        display.mSetBorderThickness(c.border);
        display.mSetPadding(c.padding);
        SetSideProperties(display, view.visible, view.sideScale);
        // Pages named in undelivered are held back, so their slot has no texture to show.
        std::vector<tComicBookPage*> delivered;
        for (tComicBookPage* page : mAll())
            if (c.undelivered.count(page->mGetIndex()) == 0)
                delivered.push_back(page);
        mDeliver(display, delivered, 0);

        display.mSetCurrentPage(static_cast<unsigned long>(view.current));
        EXPECT_TRUE(display.layoutValid);
        EXPECT_EQ(display.currentPage, view.current);
        // A maxWidth of 0 is replaced by the control's width of 400.
        EXPECT_EQ(display.maxPageWidth, view.maxWidth != 0 ? view.maxWidth : 400u);
        EXPECT_EQ(Shows(display), c.shows);
        for (long slot : kShownSlots)
        {
            SCOPED_TRACE(slot);
            const tPageDisplay::tDisplayInfo& info = display.displaySlots[slot];
            if (info.bitmap == nullptr)
                continue;
            // Side slots are the ones numbered below kCenterPage, here 0 and 1.
            const bool side = slot < tPageDisplay::kCenterPage;
            // Textures are made at the fitted size, so centre pages draw at 1 and only side pages
            // carry a scale.
            EXPECT_FLOAT_EQ(info.scale, side ? view.sideScale : 1.0f);
            // Side textures take the side tint; centre textures carry the reset tint.
            EXPECT_EQ(info.bitmap->fTintColor,
                      side ? tPageDisplay::kPageDisplayDefaultTint : tPageDisplay::kResetTintColor);
            EXPECT_EQ(display.mGetPageNumberGivenPosition(tPageDisplay::eDisplayPage(slot)),
                      PageIn(display, slot));
        }
        // A turn's slots stay empty.
        EXPECT_EQ(display.displaySlots[tPageDisplay::kIncomingPartnerPage].bitmap, nullptr);
        EXPECT_EQ(display.displaySlots[tPageDisplay::kNextSidePage].bitmap, nullptr);
        fLayout->mRemoveControl(&display);
        delete &display;
    }
}

TEST_F(tPageDisplayLayoutTest, ALayoutIsDoneOnceAndAPagePastTheEndKeepsIt)
{
    mMakePages(6);
    tRecordingDisplay& display = mPlace();
    mDeliver(display, mAll(), 0);
    // Before any layout, the centre position reports page 0.
    EXPECT_EQ(display.mGetPageNumberGivenPosition(tPageDisplay::kCenterPage), 0)
        << "nothing laid out yet";
    display.mSetCurrentPage(2);
    ASSERT_NE(display.displaySlots[tPageDisplay::kCenterPage].bitmap, nullptr);
    // A marker to tell whether the next call lays the page out again.
    display.displaySlots[tPageDisplay::kCenterPage].x = -999;
    display.mSetCurrentPage(2);
    EXPECT_EQ(display.displaySlots[tPageDisplay::kCenterPage].x, -999) << "laid out again";
    // 6 and 99 are past the last index, 5: both are ignored, leaving the page and the layout as
    // they were.
    display.mSetCurrentPage(6);
    display.mSetCurrentPage(99);
    EXPECT_EQ(display.currentPage, 2);
    EXPECT_EQ(display.displaySlots[tPageDisplay::kCenterPage].x, -999);
    // Unlike mSetCurrentPage with the same page, this forces a new layout.
    display.mResetCurrentPage();
    EXPECT_NE(display.displaySlots[tPageDisplay::kCenterPage].x, -999);
    EXPECT_EQ(display.currentPage, 2);
}

TEST_F(tPageDisplayLayoutTest, PagesFarFromTheCurrentOneLoseImagesAndTextures)
{
    struct Case
    {
        unsigned long pages;
        long current;
        std::set<unsigned long> freed;
    };
    // Only the freed pages listed lose all three of texture, image and cached flag; every other
    // page keeps all three. Short chapters of 6 and 7 pages lose none.
    const Case cases[] = {
        {6, 5, {}},
        {7, 0, {}},
        {20, 10, {3, 4, 16}},
        {20, 0, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.pages) + " pages at " + std::to_string(c.current));
        fPages.clear();
        mMakePages(c.pages);
        tRecordingDisplay& display = mPlace();
        mDeliver(display, mAll(), c.current);
        // Every page cached and textured first.
        for (unsigned long i = 0; i < c.pages; ++i)
            ASSERT_NE(display.mGetPageBitmapData(i, 1.0f), nullptr);
        display.mSetCurrentPage(static_cast<unsigned long>(c.current));
        // The per-page arrays are read under the display's mutex.
        display.mutex.mLock();
        for (unsigned long i = 0; i < c.pages; ++i)
        {
            SCOPED_TRACE(i);
            const bool freed = c.freed.count(i) != 0;
            EXPECT_EQ(display.pageTextures[i] == nullptr, freed);
            EXPECT_EQ(display.pageImages[i].mGetPtr() == nullptr, freed);
            EXPECT_EQ(!display.pageCached[i], freed);
        }
        display.mutex.mUnlock();
        fLayout->mRemoveControl(&display);
        delete &display;
    }
}

TEST_F(tPageDisplayLayoutTest, ReversingAPairKeepsItOnScreenTheOtherWayRound)
{
    mMakePages(8);
    tRecordingDisplay& display = mPlace();
    display.partnerPageCallback = PairAfterTheFirstPage;
    display.twoPageView = true;
    // With nothing laid out, the call returns 0 and leaves the order unchanged.
    EXPECT_EQ(display.mReverseTwoPageOrder(), 0) << "nothing laid out: nothing flips";
    EXPECT_EQ(display.reversedOrder, 0);
    mDeliver(display, mAll(), 0);
    display.mSetCurrentPage(3);
    tUIBitmapData* three = display.displaySlots[tPageDisplay::kCenterPage].bitmap;
    tUIBitmapData* four = display.displaySlots[tPageDisplay::kCenterPartnerPage].bitmap;
    ASSERT_NE(three, nullptr);
    ASSERT_NE(four, nullptr);
    // Returns the page now in the centre slot: page 4, with 3 beside it. The side pages swap as
    // well, 5 to the left and 2 to the right.
    EXPECT_EQ(display.mReverseTwoPageOrder(), 4);
    EXPECT_EQ(display.reversedOrder, 1);
    EXPECT_TRUE(display.layoutValid);
    EXPECT_EQ(display.displaySlots[tPageDisplay::kCenterPage].bitmap, four);
    EXPECT_EQ(display.displaySlots[tPageDisplay::kCenterPartnerPage].bitmap, three);
    EXPECT_EQ(display.displaySlots[tPageDisplay::kLeftSidePage].bitmap, display.mTextureOf(5));
    EXPECT_EQ(display.displaySlots[tPageDisplay::kRightSidePage].bitmap, display.mTextureOf(2));
    // Reversing again restores the order and returns 3.
    EXPECT_EQ(display.mReverseTwoPageOrder(), 3);
    EXPECT_EQ(display.displaySlots[tPageDisplay::kCenterPage].bitmap, three);
}

TEST_F(tPageDisplayLayoutTest, ThePropertiesReadBackWithTheirDefaults)
{
    using tValue = std::variant<uint32_t, float, int32_t, tColor>;
    struct Case
    {
        const char* name;
        const char* type;
        uint32_t flags;
        tValue value;
    };
    const Case cases[] = {
        {"VisibleSideImagePixels", "int32u", 28, uint32_t(100)},
        {"SideImageScale", "float", 12, 0.9f},
        {"SideImageTint", "tColor", 12, tColor(100, 100, 100, 255)},
        {"PageMoveSpeed", "int32u", 4, uint32_t(700)},
        {"ScaleChangeSpeed", "float", 4, 1.0f},
        {"ColorChangeSpeed", "float", 4, 250.0f},
        {"SideToCenterOverlap", "int32u", 4, uint32_t(0)},
        {"CenterToSideOverlap", "int32u", 4, uint32_t(0)},
        {"MaxIncomingPageSpeed", "int32u", 4, uint32_t(0)},
        {"MinIncomingPageSpeed", "int32u", 4, uint32_t(0)},
        {"MaxOutgoingPageSpeed", "int32u", 4, uint32_t(0)},
        {"MinOutgoingPageSpeed", "int32u", 4, uint32_t(0)},
        {"MaxCenterPageSpeed", "int32u", 4, uint32_t(0)},
        {"MinCenterPageSpeed", "int32u", 4, uint32_t(0)},
        {"IncomingSpeedFactor", "float", 4, 0.0f},
        {"OutgoingSpeedFactor", "float", 4, 0.0f},
        {"CenterSpeedFactor", "float", 4, 0.0f},
        {"BookmarkLeft", "int32", 0, int32_t(0)},
        {"BookmarkTop", "int32", 0, int32_t(0)},
    };
    tRecordingDisplay display;
    tUIMetaData* table = tPageDisplay::mStaticGetMetaData();
    EXPECT_EQ(table->mGetParentMetaData(), tUIControl::mStaticGetMetaData());
    // The metadata has one own property more than the cases: FilterMode, checked on its own below.
    EXPECT_EQ(table->mGetOwnProperties().size(), std::size(cases) + 1) << "and FilterMode";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const tString name(c.name);
        tUIProperty* property = table->mGetPropertyByName(name);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(table->mGetOwnerOfProperty(name), table);
        EXPECT_EQ(std::string(property->mGetTypeName().mCharStr()), c.type);
        EXPECT_EQ(property->fFlags, c.flags);
        std::visit(
            [&](const auto& expected)
            {
                // A default value of the expected value's type, so the getter is called with the
                // right type.
                std::decay_t<decltype(expected)> value{};
                ASSERT_TRUE(table->mGetPropertyValue(&display, name, value));
                EXPECT_EQ(value, expected);
            },
            c.value);
    }
    eFilterMode filter = kFilterModePoint;
    ASSERT_TRUE(table->mGetPropertyValue(&display, tString("FilterMode"), filter));
    EXPECT_EQ(filter, kFilterModeAnisotropic);
    // The page display has its own FilterMode property, not its parent's, which carries the
    // anisotropic default.
    EXPECT_EQ(tUIControl::mStaticGetMetaData()->mGetPropertyByName(tString("FilterMode")) ==
                  table->mGetPropertyByName(tString("FilterMode")),
              false)
        << "the default is this class's own";

    // The fields a new control works from.
    EXPECT_EQ(display.mGetFilterMode(), kFilterModeAnisotropic);
    EXPECT_EQ(display.visibleSideImagePixels, 100u);
    EXPECT_FLOAT_EQ(display.sideImageScale, 0.9f);
    EXPECT_EQ(display.sideImageTint, tPageDisplay::kPageDisplayDefaultTint);
    EXPECT_EQ(display.pageMoveSpeed, 700u);
    EXPECT_FLOAT_EQ(display.scaleChangeSpeed, 1.0f);
    EXPECT_FLOAT_EQ(display.colorChangeSpeed, 250.0f);
    EXPECT_EQ(display.targetPageMode, 1);
    EXPECT_EQ(display.transition, 0);
    EXPECT_EQ(display.requestedPage, -1);
    EXPECT_FALSE(display.layoutValid);
    EXPECT_FALSE(display.twoPageView);
    tString text;
    display.mGetTagNameImpl(text);
    EXPECT_EQ(std::string(text.mCharStr()), "PageDisplay");
    display.mGetDefaultRendererName(text);
    EXPECT_EQ(std::string(text.mCharStr()), "DefaultPageDisplay");
    EXPECT_EQ(display.mGetDefaultAutoSizeMode(), kAutoSizeModeFitContent);
    // Set to 7 first, so the 0s show that the call wrote them.
    long width = 7, height = 7;
    display.mGetContentSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

// Each side property lays the page out again as soon as it is set. With 100 x 150 pages fitted at
// 2, a side page is 200 wide at 0.5.
TEST_F(tPageDisplayLayoutTest, SidePagePropertiesLayThePageOutAgainAtOnce)
{
    mMakePages(6);
    tRecordingDisplay& display = mPlace();
    display.fSize = {100, 150};
    mDeliver(display, mAll(), 0);
    SetSideProperties(display, 60, 0.5f);
    display.mSetCurrentPage(2);
    const tPageDisplay::tDisplayInfo& left = display.displaySlots[tPageDisplay::kLeftSidePage];
    const tPageDisplay::tDisplayInfo& right = display.displaySlots[tPageDisplay::kRightSidePage];
    ASSERT_NE(left.bitmap, nullptr);
    // 60 visible of 100 wide gives 60 - 100 = -40.
    EXPECT_FLOAT_EQ(left.x, -40);

    tUIMetaData* table = display.mGetMetaData();
    table->mSetPropertyValue<uint32_t>(&display, tString("VisibleSideImagePixels"), 80);
    EXPECT_EQ(display.visibleSideImagePixels, 80u);
    // With 80 visible: left 80 - 100 = -20, right 400 - 80 = 320.
    EXPECT_FLOAT_EQ(left.x, -20);
    EXPECT_FLOAT_EQ(right.x, 320);

    table->mSetPropertyValue<float>(&display, tString("SideImageScale"), 0.25f);
    // At 0.25 the side page is 50 x 75: x 80 - 50 = 30, y (300 - 75) / 2 = 112.5, kept as 112.
    EXPECT_FLOAT_EQ(left.scale, 0.25f);
    EXPECT_FLOAT_EQ(left.x, 30);
    EXPECT_FLOAT_EQ(left.y, 112);

    const tColor tint(10, 20, 30, 255);
    // Set from its string form, the colour must equal tint, both in the field and on both side
    // textures; the centre keeps the reset tint.
    ASSERT_TRUE(table->mGetPropertyByName(tString("SideImageTint"))
                    ->mSetFromString(&display, tString("#0A141EFF")));
    EXPECT_EQ(display.sideImageTint, tint);
    ASSERT_NE(left.bitmap, nullptr);
    EXPECT_EQ(left.bitmap->fTintColor, tint);
    EXPECT_EQ(right.bitmap->fTintColor, tint);
    EXPECT_EQ(display.displaySlots[tPageDisplay::kCenterPage].bitmap->fTintColor,
              tPageDisplay::kResetTintColor);

    // A property that changes nothing drawn is only kept.
    display.displaySlots[tPageDisplay::kCenterPage].x = -999;
    table->mSetPropertyValue<uint32_t>(&display, tString("MaxCenterPageSpeed"), 1200);
    EXPECT_EQ(display.maxCenterPageSpeed, 1200u);
    EXPECT_EQ(display.displaySlots[tPageDisplay::kCenterPage].x, -999);
}

TEST_F(tPageDisplayLayoutTest, ASizeChangeRemakesTexturesWithoutDecodingAgain)
{
    mMakePages(6);
    tRecordingDisplay& display = mPlace();
    display.fSize = {100, 150};
    int finished = 0;
    display.pageChangeFinishedCallback = [](tUIControl*, void* user)
    { ++*static_cast<int*>(user); };
    display.pageChangeFinishedUserData = &finished;
    mDeliver(display, mAll(), 2);
    display.mSetCurrentPage(2);
    // Waits until background caching holds all six pages, so the decode count taken next is final.
    WaitUntil([&] { return display.mCachedPages().size() == 6; });
    const size_t decodes = display.mDecoded().size();
    ASSERT_EQ(display.displaySlots[tPageDisplay::kCenterPage].bitmap->mGetWidth(), 200u);

    // Half the height: the page fits at 1.
    display.mSetSize(400, 150);
    // The layout pass applies the new size to the display.
    tUIManager::mUpdateLayout(&display);
    EXPECT_GE(finished, 1);
    EXPECT_TRUE(display.layoutValid);
    const tUIBitmapData* center = display.displaySlots[tPageDisplay::kCenterPage].bitmap;
    ASSERT_NE(center, nullptr);
    // 100 x 150 into 400 x 150 fits at min(4, 1) = 1.
    EXPECT_EQ(center->mGetWidth(), 100u);
    EXPECT_EQ(center->mGetHeight(), 150u);
    EXPECT_EQ(display.displaySlots[tPageDisplay::kLeftSidePage].bitmap->mGetHeight(), 150u);
    // All six pages stay cached and none is decoded again; the textures are rebuilt from the
    // cached images.
    EXPECT_EQ(display.mCachedPages().size(), 6u);
    EXPECT_EQ(display.mDecoded().size(), decodes);
    // Pages not on screen have no texture until asked for again.
    EXPECT_EQ(display.mTextureOf(5), nullptr);

    // A new device: the same, textures made again.
    mGraphics().mTakeLog();
    const int before = finished;
    // A device change rebuilds the layout and reports one more finished page change.
    display.mDeviceChanged();
    EXPECT_EQ(finished, before + 1);
    EXPECT_EQ(display.displaySlots[tPageDisplay::kCenterPage].bitmap->mGetWidth(), 100u);
    const std::vector<std::string> log = mGraphics().mTakeLog();
    // Three uploads, as many as the slots the one-page layout at page 2 fills, and still no new
    // decodes.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.rfind("upload", 0) == 0; }),
              3);
    EXPECT_EQ(display.mDecoded().size(), decodes);
}

TEST_F(tPageDisplayLayoutTest, ClearingEmptiesTheSlotsAndForgetsTheLayout)
{
    mMakePages(6);
    tRecordingDisplay& display = mPlace();
    mDeliver(display, mAll(), 0);
    display.mSetCurrentPage(3);
    // Clearing resets the current page to 0, drops the layout, stops the transition and takes the
    // control off the update list.
    display.mClearAllImages();
    for (const tPageDisplay::tDisplayInfo& slot : display.displaySlots)
        EXPECT_EQ(slot.bitmap, nullptr);
    EXPECT_EQ(display.currentPage, 0);
    EXPECT_FALSE(display.layoutValid);
    EXPECT_EQ(display.transition, 0);
    EXPECT_FALSE(tUIManager::mIsControlRegisteredForUpdates(&display));
    // Nothing to lay out, nothing drawn.
    display.mSetCurrentPage(0);
    EXPECT_FALSE(display.layoutValid);
}

TEST_F(tPageDisplayLayoutTest, NothingToShowLaysOutWithoutACrash)
{
    // A display of size 0, a null page, no pages at all, and pages without
    // images: nothing where there is nothing, pictures of no page's size.
    tRecordingDisplay& empty = mPlace(0, 0);
    // A null page is not added.
    empty.mAddPage(nullptr, 0);
    EXPECT_TRUE(empty.pages.empty());
    empty.mSetCurrentPage(0);
    EXPECT_FALSE(empty.layoutValid);
    EXPECT_EQ(empty.mGetPageNumberGivenPosition(tPageDisplay::kCenterPage), 0);
    rect2D<long> rect;
    EXPECT_FALSE(empty.mGetOnScreenRect(tPageDisplay::kCenterPage, rect));
    tUIPoint point(10, 10);
    EXPECT_EQ(empty.mGetHotSpotAtScreenPoint(point), nullptr);
    // Moving a page forward in an empty display keeps 0 as the new current page.
    empty.mSetCurrentPage(1, kPageFormatSingle);
    EXPECT_EQ(empty.mCalculateNewCurrentPage(), 0);

    mMakePages(3);
    mDeliver(empty, mAll(), 0);
    empty.mSetCurrentPage(1);
    // A display of size 0 still gets a valid layout, though every slot stays empty.
    EXPECT_TRUE(empty.layoutValid);
    for (const tPageDisplay::tDisplayInfo& slot : empty.displaySlots)
        EXPECT_EQ(slot.bitmap, nullptr) << "a display of size 0 fits every page at 0";

    tRecordingDisplay& blank = mPlace();
    blank.fSize = {0, 0};
    mDeliver(blank, mAll(), 0);
    blank.twoPageView = true;
    blank.partnerPageCallback = PairAfterTheFirstPage;
    blank.mSetCurrentPage(1);
    EXPECT_TRUE(blank.layoutValid);
    // No page of a known size: each takes half the view (400 by 300).
    EXPECT_EQ(Shows(blank), "0 at -80,15 200x300 | - | 1 at 0,0 200x300 | 2 at 200,0 200x300");
    // Page 1 reports a scale of 1, though page 7 is past the three pages and reports 0.
    EXPECT_FLOAT_EQ(blank.mCalculatePageImageScale(1), 1.0f);
    EXPECT_FLOAT_EQ(blank.mCalculatePageImageScale(7), 0.0f) << "past the end";
}

TEST_F(tPageDisplayLayoutTest, ScalesAndCentring)
{
    struct Case
    {
        unsigned long width, height, maxWidth, maxHeight;
        float scale;
    };
    // Divided in floating point: a page larger than the area is not fitted at 0.
    const Case cases[] = {
        {0, 0, 400, 300, 0.0f},
        {0, 150, 400, 300, 1.0f},
        {100, 0, 400, 300, 1.0f},
        {100, 150, 400, 300, 2.0f},
        {2000, 3000, 400, 300, 0.1f},
        {800, 600, 400, 300, 0.5f},
        {3000, 2000, 700, 600, 0.23333333f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(
            tPageDisplay::mCalculateScaleValues(c.width, c.height, c.maxWidth, c.maxHeight),
            c.scale);

    tRecordingDisplay& display = mPlace();
    display.mSetBorderThickness(tUIThickness(2, 3, 4, 5));
    display.mSetPadding(tUIThickness(10, 20, 30, 40));
    tUIManager::mUpdateLayout(&display);
    long x = 0, y = 0;
    display.mCalculateCenterPosition(100, 51, x, y);
    // 12 + (400 - 46 - 100) / 2, 23 + (300 - 68 - 51) / 2 truncated.
    EXPECT_EQ(x, 139);
    EXPECT_EQ(y, 113);
    // The top keeps the half pixel that the long version drops: 23 + 90.5 = 113.5.
    EXPECT_FLOAT_EQ(display.mCalculateCenteredTop(51), 113.5f);
    // Larger than the area gives negative offsets: 12 + (354 - 500) / 2 = -61 and 23 + (232 - 400)
    // / 2 = -61.
    display.mCalculateCenterPosition(500, 400, x, y);
    EXPECT_EQ(x, -61);
    EXPECT_EQ(y, -61);
}

} // namespace
