/*
 * Checks the OpenGL renderer's group, clip, translation and primitive logic without a display,
 * through tRecordingGraphicsInterface, which writes each scissor, clear, upload, present and
 * submitted primitive as a text line. Each test starts a frame with mStartDraw, opens groups with
 * mStartGroup and sets their clip before drawing. It then closes them with mEndGroup and mEndDraw
 * and compares the lines returned by mTakeLog. Groups stay in the renderer across frames until
 * mRemoveGroup, so tests remove the ids they opened, and the clip rectangle shared by all groups
 * is emptied before each test.
 */
#include "Graphics/OpenGL/tOpenGLBitmapData.h"
#include "Graphics/tDistortionPoints.h"
#include "Graphics/tPrimitiveGroup.h"
#include "Image/tImage.h"
#include "support/tRecordingGraphicsInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using tLog = std::vector<std::string>;

// Opaque red, written "ff0000ff" in the log.
const tColor kRed(255, 0, 0, 255);
// Red with zero alpha: a draw in this colour alone adds nothing, while a two-colour line that is
// visible at its other end is still drawn in it, as ff000000.
const tColor kClear(255, 0, 0, 0);

// The renderer's bookkeeping and geometry, through the recording renderer
// (640 x 480, no display).
class Renderer : public ::testing::Test
{
protected:
    // fCurrentClipRect is static and remembers the last scissor across groups and tests; emptying
    // it makes each test start with no remembered scissor.
    void SetUp() override { tPrimitiveGroup::fCurrentClipRect = tUIRect(); }

    // One frame with group 1 (clip: the whole screen) drawn by draw; the log
    // of the frame without its start and end.
    template <class tDraw>
    tLog Frame(tDraw draw)
    {
        fGraphics.mStartDraw();
        tPrimitiveGroup* group = nullptr;
        fGraphics.mStartGroup(1, &group);
        fGraphics.mSetClipRect(tUIRect(0, 0, 640, 480));
        draw();
        fGraphics.mEndGroup();
        fGraphics.mEndDraw();
        // Without this, the next Frame would find group 1 still holding this frame's primitives
        // and submit them again, as GroupsLiveAcrossFramesUntilRemoved shows.
        fGraphics.mRemoveGroup(1);
        tLog log = fGraphics.mTakeLog();
        // Every frame begins with a full-screen scissor and a clear in the default black; the
        // check also wants a closing present.
        const tLog frame{"scissor 0 0 640 480", "clear 0 0 0"};
        EXPECT_TRUE(log.size() >= 3 && log[0] == frame[0] && log[1] == frame[1] &&
                    log.back() == "present");
        // A log shorter than three lines has already failed the check above, and slicing it would
        // run past its ends.
        if (log.size() < 3)
            return log;
        // Drops the scissor and clear at the front and the present at the back, leaving only what
        // draw added.
        return tLog(log.begin() + 2, log.end() - 1);
    }

    // A 24-bit top-down texture of the size, owned by the test.
    tOpenGLBitmapData* Bitmap(unsigned long width, unsigned long height)
    {
        tImage image(width, height, 24);
        // The trailing () zero-fills the buffer; 24-bit rows can be padded, so the size comes from
        // the image's row width rather than width × 3.
        image.mSetFullImage(new unsigned char[image.mGetRowWidthInBytes() * height]());
        // The image frees this buffer when it goes out of scope at the end of this function.
        image.mSetDeleteFullImageDataOnExit(true);
        fBitmaps.emplace_back(fGraphics.mCreateTexture(&image, false));
        // Discards the upload line so the next frame's log holds only drawing.
        fGraphics.mTakeLog();
        // fBitmaps keeps the texture for the rest of the test; the first texture of a test appears
        // as name 1 in the expected logs.
        return dynamic_cast<tOpenGLBitmapData*>(fBitmaps.back().get());
    }

    tRecordingGraphicsInterface fGraphics;
    // Declared after fGraphics, so the textures are destroyed before the renderer that made them.
    std::vector<std::unique_ptr<tUIBitmapData>> fBitmaps;
};

TEST_F(Renderer, AFrameClearsSubmitsItsGroupsInOrderAndPresents)
{
    // Colour bytes become fractions of 255 in the clear line: 255 → 1, 0 → 0, 51 → 0.2.
    fGraphics.mSetClearColorBufferColor(255, 0, 51);
    // This frame is never ended: its scissor and clear are logged, the next mStartDraw begins
    // another frame, and only one present follows.
    fGraphics.mStartDraw();
    // With colour clearing off, the second start logs a depth clear only.
    fGraphics.mSetClearColorBufferEnabled(false);
    fGraphics.mStartDraw();
    // Ids 7 then 3: the log shows groups submitted in the order they were opened, not by id.
    for (long id : {7, 3})
    {
        // True: the group did not exist and was created.
        EXPECT_TRUE(fGraphics.mStartGroup(id, nullptr));
        fGraphics.mSetClipRect(tUIRect(0, 0, 640, 480));
        // Each rect sits at x = id, so the log shows which group submitted it.
        fGraphics.mDrawRect(id, 0, 1, 1, kRed, true, nullptr);
        fGraphics.mEndGroup();
    }
    fGraphics.mEndDraw();
    EXPECT_EQ(fGraphics.mTakeLog(),
              (tLog{"scissor 0 0 640 480", "clear 1 0 0.2", "scissor 0 0 640 480", "clear depth",
                    "rect filled 7,0 1x1 ff0000ff +0+0", "rect filled 3,0 1x1 ff0000ff +0+0",
                    "present"}));
}

TEST_F(Renderer, GroupsLiveAcrossFramesUntilRemoved)
{
    // open: start group 5 in this frame; expectCreated: what mStartGroup must return; draw: add
    // one outline rect.
    auto frame = [&](bool open, bool expectCreated, bool draw)
    {
        fGraphics.mStartDraw();
        if (open)
        {
            tPrimitiveGroup* group = nullptr;
            // mStartGroup returns true only when it had to create the group; group receives the
            // group either way.
            EXPECT_EQ(fGraphics.mStartGroup(5, &group), expectCreated);
            EXPECT_EQ(group, fGraphics.mFindGroup(5));
            fGraphics.mSetClipRect(tUIRect(0, 0, 640, 480), group);
            if (draw)
                fGraphics.mDrawRect(1, 2, 3, 4, kRed, false, nullptr);
            fGraphics.mEndGroup();
        }
        fGraphics.mEndDraw();
        tLog log = fGraphics.mTakeLog();
        // Keeps the lines between the scissor and clear at the front and the present at the back.
        return tLog(log.begin() + 2, log.end() - 1);
    };
    const tLog drawn{"rect outline 1,2 3x4 ff0000ff +0+0"};
    // First frame: group 5 is created and its rect submitted.
    EXPECT_EQ(frame(true, true, true), drawn);
    // Known: false, and the primitives stay without being issued again.
    EXPECT_EQ(frame(true, false, false), drawn);
    // Not opened: not drawn, still kept.
    EXPECT_EQ(frame(false, false, false), tLog{});
    // After a frame in which it was not opened, the group is still known and still holds its rect.
    ASSERT_NE(fGraphics.mFindGroup(5), nullptr);
    EXPECT_FALSE(fGraphics.mFindGroup(5)->mIsEmpty());
    fGraphics.mRemoveGroup(5);
    // A second removal of an id no longer known must do nothing.
    fGraphics.mRemoveGroup(5);
    EXPECT_EQ(fGraphics.mFindGroup(5), nullptr);
    // Reopened after removal, the group is created anew and empty, so the old rect is gone.
    EXPECT_EQ(frame(true, true, false), tLog{});
}

TEST_F(Renderer, AGroupRemovedDuringItsFrameIsNotSubmitted)
{
    // Removed once closed, and removed while still open; group 4 stays.
    fGraphics.mStartDraw();
    // Group 3 is opened twice and group 5 is removed while open; group 3 is removed after its
    // openings closed but before mEndDraw.
    for (long id : {3, 4, 3, 5})
    {
        fGraphics.mStartGroup(id, nullptr);
        fGraphics.mSetClipRect(tUIRect(0, 0, 640, 480));
        fGraphics.mDrawRect(id, 0, 1, 1, kRed, true, nullptr);
        // mEndGroup still follows the removal, so the open and close calls stay paired.
        if (id == 5)
            fGraphics.mRemoveGroup(5);
        fGraphics.mEndGroup();
    }
    fGraphics.mRemoveGroup(3);
    fGraphics.mEndDraw();
    // Only group 4's rect is logged: a group removed before mEndDraw is not submitted at all.
    EXPECT_EQ(fGraphics.mTakeLog(), (tLog{"scissor 0 0 640 480", "clear 0 0 0",
                                          "rect filled 4,0 1x1 ff0000ff +0+0", "present"}));
    // Group 4 is still held by the renderer and is removed at the end of the test.
    fGraphics.mRemoveGroup(4);
}

TEST_F(Renderer, AGroupOpenedTwiceInAFrameIsDrawnTwiceAndInnerGroupsNest)
{
    // Group 1 is open from Frame when draw runs, and group 2 is opened inside it.
    const tLog log = Frame(
        [&]
        {
            fGraphics.mDrawRect(0, 0, 1, 1, kRed, true, nullptr);
            fGraphics.mStartGroup(2, nullptr);
            fGraphics.mSetClipRect(tUIRect(0, 0, 640, 480));
            // The translation goes to the open group 2, not to group 1, as the +5+6 suffix shows.
            fGraphics.mSetTranslation(5, 6);
            fGraphics.mDrawRect(2, 2, 1, 1, kRed, true, nullptr);
            fGraphics.mEndGroup();
            // Back in group 1.
            fGraphics.mDrawRect(1, 1, 1, 1, kRed, true, nullptr);
            // Reopening group 2 in the same frame adds no primitive, but the group is submitted a
            // second time.
            fGraphics.mStartGroup(2, nullptr);
            fGraphics.mEndGroup();
        });
    // Group 1's two rects come first, in one run, although group 2 was opened between them; then
    // group 2's rect follows once per opening in the frame.
    EXPECT_EQ(log,
              (tLog{"rect filled 0,0 1x1 ff0000ff +0+0", "rect filled 1,1 1x1 ff0000ff +0+0",
                    "rect filled 2,2 1x1 ff0000ff +5+6", "rect filled 2,2 1x1 ff0000ff +5+6"}));
    fGraphics.mRemoveGroup(2);
}

TEST_F(Renderer, ClipRectanglesCountFromTheBottomAndTheScissorChangesOnlyBetweenDifferentOnes)
{
    fGraphics.mStartDraw();
    fGraphics.mApplyGlobalClipRect(tUIRect(0, 0, 640, 480));
    // Left, top, width, height with the top counted from the top of the screen; the last rect has
    // zero width.
    const tUIRect rects[] = {{0, 0, 640, 480}, {10, 20, 30, 40}, {10, 20, 30, 40}, {0, 0, 0, 40}};
    long id = 1;
    for (const tUIRect& rect : rects)
    {
        tPrimitiveGroup* group = nullptr;
        fGraphics.mStartGroup(id++, &group);
        // Set once on the given group and once on the open group (nullptr), which is the same
        // group here.
        fGraphics.mSetClipRect(rect, group);
        fGraphics.mSetClipRect(rect, nullptr);
        fGraphics.mDrawRect(0, 0, 1, 1, kRed, true, nullptr);
        fGraphics.mEndGroup();
    }
    fGraphics.mEndDraw();
    // Scissor Y counts from the bottom of the 480-pixel screen: 480 - 20 - 40 = 420. Group 3 has
    // the same rect as group 2, so no scissor is issued for it. Group 4, with zero width, gets no
    // scissor and no rect.
    EXPECT_EQ(fGraphics.mTakeLog(),
              (tLog{"scissor 0 0 640 480", "clear 0 0 0", "scissor 0 0 640 480",
                    "rect filled 0,0 1x1 ff0000ff +0+0", "scissor 10 420 30 40",
                    "rect filled 0,0 1x1 ff0000ff +0+0", "rect filled 0,0 1x1 ff0000ff +0+0",
                    "present"}));
    // The empty one still holds its primitive.
    EXPECT_FALSE(fGraphics.mFindGroup(4)->mIsEmpty());
    for (long i = 1; i <= 4; ++i)
        fGraphics.mRemoveGroup(i);
}

TEST_F(Renderer, TranslationsGoToTheOpenOrTheGivenGroup)
{
    fGraphics.mSetTranslation(3, 4);
    tPrimitiveGroup* one = nullptr;
    tPrimitiveGroup* two = nullptr;
    fGraphics.mStartGroup(1, &one);
    // Goes to group 1, the open one.
    fGraphics.mSetTranslation(7, 8);
    fGraphics.mEndGroup();
    fGraphics.mStartGroup(2, &two);
    fGraphics.mEndGroup();
    // Both groups are closed, so the third argument names the group directly.
    fGraphics.mSetTranslation(-1, -2, two);
    EXPECT_EQ(one->mGetTranslationX(), 7);
    EXPECT_EQ(one->mGetTranslationY(), 8);
    EXPECT_EQ(two->mGetTranslationX(), -1);
    EXPECT_EQ(two->mGetTranslationY(), -2);
    fGraphics.mRemoveGroup(1);
    fGraphics.mRemoveGroup(2);
}

TEST_F(Renderer, LinesAreQuadsRightwardsAndDownwardsAndSegmentsOtherwise)
{
    const tLog log = Frame(
        [&]
        {
            // A horizontal line drawn rightwards becomes a quad of width rows starting at y -
            // width / 2 in integer division: width 1 → rows 5 to 6 (end exclusive), width 2 → 4 to
            // 6, width 3 → 5 - 1 = 4 to 7.
            fGraphics.mDrawLine(10, 5, 20, 5, kRed, 1, nullptr);
            fGraphics.mDrawLine(10, 5, 20, 5, kRed, 2, nullptr);
            fGraphics.mDrawLine(10, 5, 20, 5, kRed, 3, nullptr);
            // A vertical line drawn downwards widens along x in the same way: 5 - 1 = 4 to 6.
            fGraphics.mDrawLine(5, 10, 5, 20, kRed, 2, nullptr);
            // Lines drawn leftwards, like this one, and diagonal ones are passed on as segments
            // with their width.
            fGraphics.mDrawLine(20, 5, 10, 5, kRed, 1, nullptr);
            fGraphics.mDrawLine(0, 0, 10, 10, kRed, 4, nullptr);
            // Nothing for these.
            fGraphics.mDrawLine(0, 0, 10, 0, kClear, 1, nullptr);
            fGraphics.mDrawLine(0, 0, 10, 0, kRed, 0, nullptr);
            fGraphics.mDrawLine(0, 0, 10, 0, kRed, -1, nullptr);
            fGraphics.mDrawLine(0, 0, 10, 0, kClear, kClear, 1, nullptr);
            // Drawn in the from colour when only the other is visible.
            fGraphics.mDrawLine(0, 0, 10, 0, kClear, kRed, 1, nullptr);
        });
    // The four calls after the diagonal add nothing: transparent alone, width 0, width -1, and
    // transparent at both ends. The last line is the transparent-to-red one, drawn as a quad in
    // its from colour ff000000.
    EXPECT_EQ(log, (tLog{
                       "line quad (10,5)-(20,6) ff0000ff +0+0",
                       "line quad (10,4)-(20,6) ff0000ff +0+0",
                       "line quad (10,4)-(20,7) ff0000ff +0+0",
                       "line quad (4,10)-(6,20) ff0000ff +0+0",
                       "line segment (20,5)-(10,5) width 1 ff0000ff +0+0",
                       "line segment (0,0)-(10,10) width 4 ff0000ff +0+0",
                       "line quad (0,0)-(10,1) ff000000 +0+0",
                   }));
}

TEST_F(Renderer, RectanglesAndTransparentOnes)
{
    const tLog log = Frame(
        [&]
        {
            // Alpha 128 is written as 80 in hex.
            fGraphics.mDrawRect(1, 2, 30, 40, tColor(0, 0, 255, 128), true, nullptr);
            fGraphics.mDrawRect(1, 2, 30, 40, kRed, false, nullptr);
            // A transparent fill is dropped, so only two lines result.
            fGraphics.mDrawRect(1, 2, 30, 40, kClear, true, nullptr);
        });
    EXPECT_EQ(
        log, (tLog{"rect filled 1,2 30x40 0000ff80 +0+0", "rect outline 1,2 30x40 ff0000ff +0+0"}));
}

TEST_F(Renderer, BitmapsScaleFromTheSourceAndTurnAboutTheirCentre)
{
    // The first texture of this test, logged as name 1.
    tOpenGLBitmapData* bitmap = Bitmap(40, 30);
    // The log shows this tint of the bitmap's own; the ignoredTint argument below does not change
    // it.
    bitmap->fTintColor = tColor(255, 255, 255, 128);
    const tUIRect source(2, 3, 10, 20);
    tDistortionPoints points;
    // Corner offsets: the top-left moves by (1, 2) and the bottom-right by (-3, -4).
    points.mSet(tDistortionPoints::kTopLeft, 1, 2);
    points.mSet(tDistortionPoints::kBottomRight, -3, -4);
    tColor ignoredTint(0, 0, 0, 255);
    const tLog log = Frame(
        [&]
        {
            // The 10 × 20 source scaled by 2 and 1 gives 20 × 20, and the centre is 100 + 10, 50 +
            // 10 = 110,60.
            fGraphics.mDrawBitmap(bitmap, 100, 50, 2, 1, 90, &source, &ignoredTint, nullptr,
                                  kFilterModePoint, nullptr);
            // The whole 40 × 30 bitmap at -7 has its centre at -7 + 20, 0 + 15 = 13,15. Its quad
            // corners run top-left, top-right, bottom-right, bottom-left, relative to the
            // location: 0+1,0+2; 40,0; 40-3,30-4; 0,30.
            fGraphics.mDrawBitmap(bitmap, -7, 0, 1, 1, 0, nullptr, nullptr, &points,
                                  kFilterModeLinear, nullptr);
            // A null bitmap adds nothing, here and for mDrawTexture.
            fGraphics.mDrawBitmap(nullptr, 0, 0, 1, 1, 0, nullptr, nullptr, nullptr,
                                  kFilterModeLinear, nullptr);
            // mDrawTexture keeps the fractional x and maps the whole texture onto 8 × 6.
            fGraphics.mDrawTexture(bitmap, 1.5f, 2, 8, 6);
            fGraphics.mDrawTexture(nullptr, 1.5f, 2, 8, 6);
        });
    EXPECT_EQ(log, (tLog{
                       "bitmap 1 at 100,50 20x20 rotate 90 about 110,60 tint ffffff80 +0+0",
                       "  quad 0,0 20x20 <- 2,3 10x20",
                       "bitmap 1 at -7,0 40x30 rotate 0 about 13,15 tint ffffff80 +0+0",
                       "  quad [1,2 40,0 37,26 0,30] <- 0,0 40x30",
                       "image 1 at 1.5,2 8x6 rotate 0 about 0,0 tint ffffff80 +0+0",
                       "  quad 0,0 8x6 <- 0,0 40x30",
                   }));
}

// A 30 x 30 bitmap with edges of 10 (each edge and the body stretched or
// tiled by the flags) drawn at the given size.
tLog NineSlice(tRecordingGraphicsInterface& graphics, tOpenGLBitmapData* bitmap, uint32_t flags,
               long width, long height)
{
    // Edges of 10 on all four sides, plus the flags.
    bitmap->fStretchyDesc = {10, 10, 10, 10, flags};
    const tUIRect size(0, 0, width, height);
    tLog log;
    graphics.mStartDraw();
    graphics.mStartGroup(1, nullptr);
    graphics.mSetClipRect(tUIRect(0, 0, 640, 480));
    graphics.mDrawStretchyBitmap(bitmap, 0, 0, 1, 1, 0, &size, nullptr, kFilterModeLinear, nullptr);
    graphics.mEndGroup();
    graphics.mEndDraw();
    graphics.mRemoveGroup(1);
    log = graphics.mTakeLog();
    // Skips the scissor, the clear and the "bitmap" header at the front and the present at the
    // back, leaving only the quad lines.
    return tLog(log.begin() + 3, log.end() - 1);
}

TEST_F(Renderer, ANineSliceNarrowerThanItsEdgesHalvesThem)
{
    tOpenGLBitmapData* bitmap = Bitmap(30, 30);
    // Width 12 is less than the 20 of the two side edges, so each side gets 6 columns: the left
    // from source columns 0-5, the right from 30 - 6 = 24. Height 30 leaves the top, bottom and
    // middle bands 10 each.
    EXPECT_EQ(NineSlice(fGraphics, bitmap, 0xFFFFFFFF, 12, 30),
              (tLog{
                  "  quad 0,0 6x10 <- 0,0 6x10",    // top-left
                  "  quad 6,0 6x10 <- 24,0 6x10",   // top-right
                  "  quad 0,20 6x10 <- 0,20 6x10",  // bottom-left
                  "  quad 6,20 6x10 <- 24,20 6x10", // bottom-right
                  "  quad 0,10 6x10 <- 0,10 6x10",  // left edge
                  "  quad 6,10 6x10 <- 24,10 6x10", // right edge; top, bottom, body empty
              }));
    // Stretched at a larger size: nine quads.
    EXPECT_EQ(NineSlice(fGraphics, bitmap, 0xFFFFFFFF, 50, 40).back(),
              "  quad 10,10 30x20 <- 10,10 10x10");
    // With stretching off, the whole source is drawn as one quad of the requested size.
    bitmap->fStretchyEnabled = false;
    EXPECT_EQ(NineSlice(fGraphics, bitmap, 0xFFFFFFFF, 50, 40),
              (tLog{"  quad 0,0 50x40 <- 0,0 30x30"}));
}

TEST_F(Renderer, TiledPartsRepeatWholeTilesAndShowTheStartOfTheLast)
{
    tOpenGLBitmapData* bitmap = Bitmap(30, 30);
    // With these flags the body repeats in tiles instead of stretching, as the expected lines
    // show.
    const uint32_t bodyTiled = 0x1E;
    // The body is 45 - 20 = 25 wide over a 10-pixel source: whole tiles at x 10 and 20, then 5
    // pixels at x 30 taking the start of the source, 10,10 5x10.
    const tLog log = NineSlice(fGraphics, bitmap, bodyTiled, 45, 30);
    EXPECT_EQ(tLog(log.end() - 3, log.end()), (tLog{
                                                  "  quad 10,10 10x10 <- 10,10 10x10",
                                                  "  quad 20,10 10x10 <- 10,10 10x10",
                                                  "  quad 30,10 5x10 <- 10,10 5x10",
                                              }));
    // Two rows and a partial one of tiled left edge: 10 + 10 + 3 over a tile of 10.
    const uint32_t leftTiled = 0x1D;
    const tLog left = NineSlice(fGraphics, bitmap, leftTiled, 30, 43);
    // The four corner quads come first, then the left edge's pieces.
    EXPECT_EQ(tLog(left.begin() + 4, left.begin() + 7), (tLog{
                                                            "  quad 0,10 10x10 <- 0,10 10x10",
                                                            "  quad 0,20 10x10 <- 0,10 10x10",
                                                            "  quad 0,30 10x3 <- 0,10 10x3",
                                                        }));

    // A 5-pixel body over 25 pixels: five whole tiles, the empty sixth stops.
    tOpenGLBitmapData* narrow = Bitmap(25, 30);
    // The source body is 25 - 20 = 5 wide here.
    narrow->fStretchyDesc = {10, 10, 10, 10, bodyTiled};
    const tUIRect size(0, 0, 45, 30);
    fGraphics.mStartDraw();
    fGraphics.mStartGroup(1, nullptr);
    fGraphics.mSetClipRect(tUIRect(0, 0, 640, 480));
    fGraphics.mDrawStretchyBitmap(narrow, 0, 0, 1, 1, 0, &size, nullptr, kFilterModeLinear,
                                  nullptr);
    fGraphics.mEndGroup();
    fGraphics.mEndDraw();
    fGraphics.mRemoveGroup(1);
    const tLog body = fGraphics.mTakeLog();
    tLog tiles;
    // Only the body tiles have the source 10,10 5x10, so the whole log, headers included, can be
    // searched.
    for (const std::string& line : body)
        if (line.find("<- 10,10 5x10") != std::string::npos)
            tiles.push_back(line);
    // 25 / 5 = 5 whole tiles, with no zero-width sixth quad after them.
    EXPECT_EQ(tiles, (tLog{
                         "  quad 10,10 5x10 <- 10,10 5x10",
                         "  quad 15,10 5x10 <- 10,10 5x10",
                         "  quad 20,10 5x10 <- 10,10 5x10",
                         "  quad 25,10 5x10 <- 10,10 5x10",
                         "  quad 30,10 5x10 <- 10,10 5x10",
                     }));
}

TEST_F(Renderer, TextIsJustifiedInItsRectangleAndItsBitmapGoesWithTheGroup)
{
    ASSERT_TRUE(fGraphics.mLoadFonts(OSTREL_TEST_FONTS_DIR));
    const tString text("Ok");
    const tFont font;
    const tUISize size = fGraphics.mGetStringSize(text, font, 0, -1);
    ASSERT_GT(size.fWidth, 0);
    // An odd width, so the centring case below has to round.
    const tUIRect rect(10, 20, 101, 50);
    auto at = [&](const std::string& name, long x, long y)
    {
        return "image " + name + " at " + std::to_string(x) + "," + std::to_string(y) + " " +
               std::to_string(size.fWidth) + "x" + std::to_string(size.fHeight) + " ";
    };
    const struct
    {
        eTextHorizontalJustify fHorizontal;
        eTextVerticalJustify fVertical;
        long fX, fY;
    } cases[] = {
        {kTextJustifyLeft, kTextJustifyTop, 10, 20},
        {kTextJustifyCenter, kTextJustifyMiddle, 10 + (101 - size.fWidth) / 2,
         20 + (50 - size.fHeight) / 2},
        {kTextJustifyRight, kTextJustifyBottom, 10 + 101 - size.fWidth, 20 + 50 - size.fHeight},
    };
    // Centring halves the spare space in integer division: x = 10 + (101 - width) / 2, and y in
    // the same way over 50.
    for (const auto& c : cases)
    {
        fGraphics.mStartDraw();
        fGraphics.mStartGroup(1, nullptr);
        fGraphics.mSetClipRect(tUIRect(0, 0, 640, 480));
        fGraphics.mDrawText(text, font, rect, c.fHorizontal, c.fVertical, true, 0, -1, nullptr);
        fGraphics.mEndGroup();
        fGraphics.mEndDraw();
        // Removing the group deletes the text's texture.
        fGraphics.mRemoveGroup(1);
        const tLog log = fGraphics.mTakeLog();
        // Seven lines: scissor, clear, upload, the image line, its quad, present, and the delete
        // from mRemoveGroup after the frame.
        ASSERT_EQ(log.size(), 7u);
        ASSERT_EQ(log[2].rfind("upload ", 0), 0u) << log[2];
        // The texture name sits between "upload " (7 characters) and the next space.
        const std::string name = log[2].substr(7, log[2].find(' ', 7) - 7);
        // rfind(prefix, 0) == 0 tests that the line starts with the prefix; the rotation, tint and
        // translation follow it.
        EXPECT_EQ(log[3].rfind(at(name, c.fX, c.fY), 0), 0u) << log[3];
        EXPECT_EQ(log[6], "delete " + name);
    }
    // Text that does not rasterise adds nothing.
    EXPECT_EQ(Frame(
                  [&]
                  {
                      // Empty text makes no bitmap, so there is no upload and no image line.
                      fGraphics.mDrawText(tString(""), font, rect, kTextJustifyCenter,
                                          kTextJustifyMiddle, true, 0, -1, nullptr);
                  }),
              tLog{});
}

TEST_F(Renderer, DrawingOutsideAGroupIsDropped)
{
    // Issued before mStartDraw with no group open, so the rect goes nowhere.
    fGraphics.mDrawRect(0, 0, 1, 1, kRed, true, nullptr);
    fGraphics.mStartDraw();
    fGraphics.mEndDraw();
    EXPECT_EQ(fGraphics.mTakeLog(), (tLog{"scissor 0 0 640 480", "clear 0 0 0", "present"}));
}

} // namespace
