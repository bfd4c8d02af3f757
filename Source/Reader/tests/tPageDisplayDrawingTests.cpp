// What the page display draws, through a graphics interface of the kit that
// writes down each bitmap call's arguments, and what a click on it finds: the
// hot spots of the centre pages, and a web link launched on the button's
// release.

#include "tPageDisplayTestSupport.h"

#include "Files/tests/tLaunchRecorder.h"
#include "Graphics/tUIBitmapData.h"
#include "Source/ComicBook/tHotSpot.h"
#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "Source/Reader/tPageDisplayRenderer.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"
#include "UserInterface/TestKit/tUITestInput.h"

#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace ReaderTest;

// The arguments of each bitmap drawn.
class tBitmapCallRecorder : public tUITestGraphicsInterface
{
public:
    // One drawn bitmap's arguments. The source rectangle and tint colour are kept only as whether
    // they were passed. The distortion points are copied by value, so a later change to the
    // caller's points cannot alter a recorded call.
    struct tCall
    {
        tUIBitmapData* bitmap;
        long x, y;
        float scaleX, scaleY, rotation;
        bool source, tint;
        std::optional<tDistortionPoints> distortion;
        eFilterMode filter;
        tColor textureTint; // as it was when drawn
    };
    // Draws nothing: each call is appended to fCalls in the order the renderer makes them. The
    // final user pointer is ignored.
    void mDrawBitmap(tUIBitmapData* bitmap, long x, long y, float scaleX, float scaleY,
                     float rotation, const tUIRect* source, tColor* tint,
                     const tDistortionPoints* points, eFilterMode filter, void*) override
    {
        // A null bitmap is recorded with a default tColor, since there is no texture to read a
        // tint from.
        fCalls.push_back(
            {bitmap, x, y, scaleX, scaleY, rotation, source != nullptr, tint != nullptr,
             points != nullptr ? std::optional<tDistortionPoints>(*points) : std::nullopt, filter,
             bitmap != nullptr ? bitmap->fTintColor : tColor()});
    }
    // Calls in draw order; the tests clear it before each render.
    std::vector<tCall> fCalls;
};

class tPageDisplayDrawingTest : public tLaidOutDisplayTest
{
};

// With all pages laid out and no turn running, the renderer passes each filled slot's own texture,
// position and scale, and the display's filter and distortion, unchanged to the graphics
// interface.
TEST_F(tPageDisplayDrawingTest, TheRendererDrawsTheSlotsInOrderWithTheControlsFilter)
{
    // Made first, gone last: the textures are made and deleted while its
    // texture device is the one in place.
    tBitmapCallRecorder recorder;
    mMakePages(8);
    tRecordingDisplay& display = mPlace();
    display.fSize = {100, 150};
    display.twoPageView = true;
    // Pairs from page 1 on, so current page 3 is shown with partner 4.
    display.partnerPageCallback = PairAfterTheFirstPage;
    // Both centre pages share 300 pixels: 100 x 150 pages become 150 x 225 each.
    display.maxPageWidth = 300;
    mDeliver(display, mAll(), 3);
    display.mSetCurrentPage(3);
    tPageDisplayRenderer renderer;

    struct Case
    {
        const char* what;
        eFilterMode filter;
        bool distorted;
    };
    // Each filter is checked alone, and distortion once, to show both are passed through rather
    // than fixed in the renderer.
    const Case cases[] = {
        {"the default filter", kFilterModeAnisotropic, false},
        {"point filtering, distorted", kFilterModePoint, true},
        {"linear filtering", kFilterModeLinear, false},
    };
    tDistortionPoints points;
    // Only two corners are moved; all four are compared below, so untouched corners must arrive as
    // constructed.
    points.mSet(tDistortionPoints::kTopLeft, 3, -4);
    points.mSet(tDistortionPoints::kBottomRight, -5, 6);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        display.mSetFilterMode(c.filter);
        display.mSetDistortion(c.distorted ? &points : nullptr);
        // As a running turn fills it (the filter mode laid the page out anew).
        tPageDisplay::tDisplayInfo& next = display.displaySlots[tPageDisplay::kNextSidePage];
        next.mSet(7, 380, 12, 0.25f, display.mTextureOf(5));
        // A fractional x shows that the drawn position is truncated: 380.75 is drawn at 380.
        next.x = 380.75f;
        recorder.fCalls.clear();
        // Set to a value render never uses, so reading 1 afterwards proves the render set it.
        recorder.fRenderState = 7;
        renderer.mOnRender(&display, &recorder);
        EXPECT_EQ(recorder.fRenderState, 1) << "alpha blending";
        // Slot 2 is empty and draws nothing.
        const long drawn[] = {tPageDisplay::kLeftSidePage, tPageDisplay::kRightSidePage,
                              tPageDisplay::kNextSidePage, tPageDisplay::kCenterPage,
                              tPageDisplay::kCenterPartnerPage};
        // Five calls for six slots: the incoming partner slot has no bitmap and is skipped, and
        // the rest keep their slot order.
        ASSERT_EQ(recorder.fCalls.size(), std::size(drawn));
        for (size_t i = 0; i < std::size(drawn); ++i)
        {
            SCOPED_TRACE(drawn[i]);
            const tBitmapCallRecorder::tCall& call = recorder.fCalls[i];
            const tPageDisplay::tDisplayInfo& slot = display.displaySlots[drawn[i]];
            EXPECT_EQ(call.bitmap, slot.bitmap);
            // The float position reaches the long argument through int, so 37.5 arrives as 37.
            EXPECT_EQ(call.x, long(int(slot.x)));
            EXPECT_EQ(call.y, long(int(slot.y)));
            EXPECT_FLOAT_EQ(call.scaleX, slot.scale);
            EXPECT_FLOAT_EQ(call.scaleY, slot.scale);
            EXPECT_FLOAT_EQ(call.rotation, 0.0f);
            EXPECT_FALSE(call.source);
            // No tint pointer is passed; the tint comes from the texture's own fTintColor.
            EXPECT_FALSE(call.tint) << "the texture's own tint applies";
            EXPECT_EQ(call.filter, c.filter);
            ASSERT_EQ(call.distortion.has_value(), c.distorted);
            if (c.distorted)
            {
                for (int corner = 0; corner < 4; ++corner)
                    EXPECT_EQ(call.distortion->fPoints[corner], points.fPoints[corner]);
            }
        }
        // Where the layout put them: (int x, int y) of the floats.
        EXPECT_EQ(recorder.fCalls[0].x, -35);
        EXPECT_EQ(recorder.fCalls[0].y, 48);
        EXPECT_EQ(recorder.fCalls[2].x, 380);
        // (400 - 2 x 150) / 2 = 50 for page 3, with y (300 - 225) / 2 = 37.5, drawn at 37.
        EXPECT_EQ(recorder.fCalls[3].x, 50);
        EXPECT_EQ(recorder.fCalls[3].y, 37);
        // The partner follows directly: 50 + 150 = 200.
        EXPECT_EQ(recorder.fCalls[4].x, 200);
    }

    // Nothing laid out, nothing drawn.
    display.mClearAllImages();
    recorder.fCalls.clear();
    renderer.mOnRender(&display, &recorder);
    EXPECT_TRUE(recorder.fCalls.empty());
    // Taken out of the layout before it is deleted, so the layout keeps no pointer to it.
    fLayout->mRemoveControl(&display);
    delete &display;
}

// Mid-turn, all six slots hold a page, the renderer draws them in slot order, and each texture's
// tint shows how far its page has moved between side and centre.
TEST_F(tPageDisplayDrawingTest, AFrameInATurnDrawsEverySlotInOrderTintedOnItsWay)
{
    tBitmapCallRecorder recorder;
    mMakePages(12);
    tRecordingDisplay& display = mPlace();
    display.fSize = {100, 150};
    display.twoPageView = true;
    display.partnerPageCallback = PairEvenWithOdd;
    display.maxPageWidth = 300;
    SetTurnValues(display, kAuthoredTurnValues);
    mDeliver(display, mAll(), 4);
    display.mSetCurrentPage(4);
    // From the pair (4, 5) to the pair (6, 7): every slot holds a page.
    display.mSetCurrentPage(1, kPageFormatSpreadHalf);
    // The red channel as 0 to 255; every tint here is grey, so one channel stands for the colour.
    const auto red = [](const tColor& color)
    {
        unsigned char r = 0, g = 0, b = 0, a = 0;
        color.mGetRGBAInt8us(r, g, b, a);
        return int(r);
    };
    const tPageDisplay::tDisplayInfo* slots = display.displaySlots;
    // Until the centre pages are on their way out.
    for (int i = 0; i < 100 && red(slots[tPageDisplay::kCenterPage].bitmap->fTintColor) > 200; ++i)
        mFrame();
    // 3 is the value that marks a running turn (the hot-spot refusals below use it too), so the
    // loop ended on the tint, not at the end of the turn.
    ASSERT_EQ(display.transition, 3);

    tPageDisplayRenderer renderer;
    renderer.mOnRender(&display, &recorder);
    ASSERT_EQ(recorder.fCalls.size(), 6u) << "all six slots";
    for (size_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE("slot " + std::to_string(i));
        const tBitmapCallRecorder::tCall& call = recorder.fCalls[i];
        // With every slot filled, calls come in slot order 0 to 5, so call i belongs to slot i.
        EXPECT_EQ(call.bitmap, slots[i].bitmap);
        EXPECT_EQ(call.x, long(int(slots[i].x)));
        EXPECT_EQ(call.y, long(int(slots[i].y)));
        EXPECT_FLOAT_EQ(call.scaleX, slots[i].scale);
        EXPECT_FALSE(call.tint);
        unsigned char r = 0, g = 0, b = 0, a = 0;
        call.textureTint.mGetRGBAInt8us(r, g, b, a);
        // Tints stay grey and opaque all the way: r, g and b equal, alpha 255.
        EXPECT_EQ(r, g);
        EXPECT_EQ(g, b);
        EXPECT_EQ(a, 255);
    }
    // The outgoing pair darkens toward the side tint, the incoming pages
    // lighten toward white, the next side page keeps the side tint.
    for (long i : {tPageDisplay::kCenterPage, tPageDisplay::kCenterPartnerPage})
    {
        // The loop stopped at or below 200; the side tint's red is 100, so the outgoing pair lies
        // between the two.
        EXPECT_GT(red(recorder.fCalls[size_t(i)].textureTint), 100) << i;
        EXPECT_LE(red(recorder.fCalls[size_t(i)].textureTint), 200) << i;
    }
    for (long i : {tPageDisplay::kRightSidePage, tPageDisplay::kIncomingPartnerPage})
    {
        // Incoming pages start at the side tint and head toward white, so their red lies above 100
        // and at most 255.
        EXPECT_GT(red(recorder.fCalls[size_t(i)].textureTint), 100) << i;
        EXPECT_LE(red(recorder.fCalls[size_t(i)].textureTint), 255) << i;
    }
    EXPECT_EQ(recorder.fCalls[tPageDisplay::kNextSidePage].textureTint,
              tPageDisplay::kPageDisplayDefaultTint);
    // Under way: the incoming page between its edge and the centre.
    EXPECT_LT(slots[tPageDisplay::kRightSidePage].x, 300.0f);
    EXPECT_GT(slots[tPageDisplay::kRightSidePage].x, slots[tPageDisplay::kRightSidePage].targetX);
    fLayout->mRemoveControl(&display);
    delete &display;
}

// A pair (3, 4) of 400 x 600 pages fitted at 0.5 into the 400 x 300 display
// at (30, 20): page 3 at control x 0 to 200, page 4 at 200 to 400. Page 3
// holds a web link at image pixels (200, 300) to (210, 310), page 4 a
// commentary at (0, 0) to (40, 40).
class tPageDisplayHotSpotTest : public tLaidOutDisplayTest
{
protected:
    // The pages are 400 x 600 with no maxPageWidth, so each is fitted to half of the 400-pixel
    // width; the center bitmap width checked in the test confirms the 0.5.
    void SetUp() override
    {
        tLaidOutDisplayTest::SetUp();
        mMakePages(8);
        fPages[3]->mProcessPageInfo(StoreBook::NewPageBlockParser(
            {"p3.png", {}, {}, {{"HWB", {200, 300, 210, 310}, "https://example.org/comics", {}}}}));
        fPages[4]->mProcessPageInfo(StoreBook::NewPageBlockParser(
            {"p4.png", {}, {}, {{"HCT", {0, 0, 40, 40}, {}, "A note"}}}));
        fDisplay = &mPlace();
        fDisplay->fSize = {400, 600};
        fDisplay->twoPageView = true;
        fDisplay->partnerPageCallback = PairAfterTheFirstPage;
        mDeliver(*fDisplay, mAll(), 3);
        fDisplay->mSetCurrentPage(3);
    }
    // The first of the page's other hot spots; at() throws if the page block gave none.
    tHotSpot* mLink() const { return fPages[3]->mGetOtherHotSpots().at(0); }
    tHotSpot* mNote() const { return fPages[4]->mGetOtherHotSpots().at(0); }

    tRecordingDisplay* fDisplay = nullptr;
};

TEST_F(tPageDisplayHotSpotTest, AClickFindsTheHotSpotOfTheCentrePageUnderIt)
{
    // 200 wide confirms the fit at 0.5 that the cases' coordinates rely on.
    ASSERT_EQ(fDisplay->displaySlots[tPageDisplay::kCenterPage].bitmap->mGetWidth(), 200u);
    struct Case
    {
        const char* what;
        int32_t x, y; // screen
        char finds;   // 'L' the link, 'N' the note, '-' nothing
    };
    const Case cases[] = {
        // Control (100, 150) is image pixel (200, 300) at 0.5.
        {"on the link's corner", 130, 170, 'L'},
        {"on its far corner", 135, 175, 'L'},
        {"a pixel before it", 129, 169, '-'},
        {"on the partner's note", 240, 30, 'N'},
        {"on the partner, off its note", 300, 200, '-'},
        {"outside both pages", 440, 30, '-'},
        {"left of both pages", 20, 170, '-'},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tUIPoint point(c.x, c.y);
        // Traced: (135, 175) is control (105, 155), image (210, 310), the far corner, still
        // inside. (129, 169) is image (198, 298), outside. (240, 30) is control (210, 10), 10
        // pixels into page 4, image (20, 20), on the note. (300, 200) is image (140, 360) on page
        // 4, off the note. 440 and 20 are control x 410 and -10, off both pages.
        tHotSpot* const expected = c.finds == 'L' ? mLink() : c.finds == 'N' ? mNote() : nullptr;
        EXPECT_EQ(fDisplay->mGetHotSpotAtScreenPoint(point), expected);
        // The lookup rewrites its argument in place, subtracting the display's position (30, 20),
        // whether or not a hot spot is found.
        EXPECT_EQ(point.fX, c.x - 30) << "turned into control coordinates";
        EXPECT_EQ(point.fY, c.y - 20);
    }

    // Each entry puts the display in a state where the lookup must find nothing. restore undoes
    // it, or is null when the state cannot be undone.
    struct Refusal
    {
        const char* what;
        void (*change)(tPageDisplay&);
        void (*restore)(tPageDisplay&);
    };
    const Refusal refusals[] = {
        {"while a turn runs", [](tPageDisplay& d) { d.transition = 3; },
         [](tPageDisplay& d) { d.transition = 0; }},
        {"while the layout is not valid", [](tPageDisplay& d) { d.layoutValid = false; },
         [](tPageDisplay& d) { d.mResetCurrentPage(); }},
        {"without the current page's object",
         [](tPageDisplay& d)
         {
             // The pages are guarded by the display's mutex, so the test takes it while writing.
             d.mutex.mLock();
             d.pages[3] = nullptr;
             d.mutex.mUnlock();
         },
         nullptr},
    };
    for (const Refusal& r : refusals)
    {
        SCOPED_TRACE(r.what);
        r.change(*fDisplay);
        tUIPoint link(130, 170), note(240, 30);
        EXPECT_EQ(fDisplay->mGetHotSpotAtScreenPoint(link), nullptr);
        EXPECT_EQ(fDisplay->mGetHotSpotAtScreenPoint(note), nullptr);
        if (r.restore != nullptr)
            r.restore(*fDisplay);
        // A fresh point, because the earlier lookups turned theirs into control coordinates.
        tUIPoint again(130, 170);
        if (r.restore != nullptr)
        {
            EXPECT_EQ(fDisplay->mGetHotSpotAtScreenPoint(again), mLink());
        }
    }
}

// Page 4 is still laid out as the partner, but with no callback only the centre page's hot spots
// are searched.
TEST_F(tPageDisplayHotSpotTest, WithoutAPartnerCallbackThePartnerIsNotSearched)
{
    fDisplay->partnerPageCallback = nullptr;
    tUIPoint note(240, 30);
    EXPECT_EQ(fDisplay->mGetHotSpotAtScreenPoint(note), nullptr);
}

TEST_F(tPageDisplayHotSpotTest, ReleasingTheButtonOnAWebLinkLaunchesIt)
{
    tLaunchRecorder launcher;
    tUITestInput input;
    // The note is clicked first, then the link; each press and release land on the same screen
    // point.
    for (const auto& [x, y] : {std::pair<int32_t, int32_t>{240, 30}, {130, 170}})
    {
        input.mLeftDown(x, y);
        input.mLeftUp(x, y);
        tUIManager::mProcessEvents(&input.mGetEventManager());
        // The handled events are released so the next click starts on a queue without them.
        input.mGetEventManager().mReleaseHandledAndOldEvents(-1e300, 0);
    }
    // The note does nothing; the link opens.
    EXPECT_EQ(launcher.mHandedOver(), "1\nhttps://example.org/comics\n");
}

} // namespace
