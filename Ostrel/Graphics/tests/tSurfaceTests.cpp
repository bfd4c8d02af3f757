#include "Graphics/tLinuxSurfaceImplementation.h"
#include "Graphics/tSurfaceManager.h"

#include "Application/OstrelController.h"
#include "Graphics/OpenGL/OstrelOpenGLView.h"
#include "Platform/tHeadlessPlatformBackend.h"
#include "support/tEngineStandIns.h"

#include <gtest/gtest.h>

namespace
{

using tList = std::vector<tScreenResolution>;

// Filters with a minimum of 1024x768 at 15 Hz, a maximum of 2048x2048 at 1000 Hz, and the given
// depth, which is 32 unless a case asks for another.
tList Filter(const tList& modes, unsigned long bpp = 32)
{
    // The seed entry must never appear in a result, which shows that the filter replaces its
    // output rather than appending to it.
    tList list{{1, 1, 1, 1}}; // emptied first
    tLinuxSurfaceImplementation::mFilterResolutions(modes, list, 1024, 768, 15, 2048, 2048, 1000,
                                                    bpp);
    return list;
}

TEST(DisplayModeFilter, MergesSizesKeepingTheHighestRefreshRate)
{
    // Three 1280x1024 entries at 60, 75 and 70 Hz collapse into one entry that keeps the 75 Hz
    // rate.
    EXPECT_EQ(Filter({{1280, 1024, 60, 32}, {1280, 1024, 75, 32}, {1280, 1024, 70, 32}}),
              (tList{{1280, 1024, 75, 32}}));
}

TEST(DisplayModeFilter, SortsByPixelCount)
{
    // Pixel counts are 786432 for 1024x768, 1002240 for 1152x870 and 1024000 for 1280x800, so
    // 1280x800 comes last even though it is listed first.
    EXPECT_EQ(Filter({{1280, 800, 60, 32}, {1024, 768, 60, 32}, {1152, 870, 75, 32}}),
              (tList{{1024, 768, 60, 32}, {1152, 870, 75, 32}, {1280, 800, 60, 32}}));
}

TEST(DisplayModeFilter, DropsModesOutsideTheBoundsOrOfAnotherDepth)
{
    const tList modes = {
        {1024, 768, 60, 16},                         // depth
        {800, 600, 60, 32},                          // too narrow
        {1024, 700, 60, 32},                         // too low
        {2560, 1440, 60, 32},                        // too wide
        {1024, 768, 10, 32},                         // refresh too low
        {1024, 768, 1001, 32},  {1600, 1200, 0, 32}, // no refresh rate reported: passes
        {2048, 2048, 1000, 32},
    };
    // The bounds are inclusive: 2048x2048 at 1000 Hz is kept while 1001 Hz is dropped, and a rate
    // of 0 passes the refresh check.
    EXPECT_EQ(Filter(modes), (tList{{1600, 1200, 0, 32}, {2048, 2048, 1000, 32}}));
    // At depth 16 only the 16-bit mode survives, because its size and rate are within the bounds.
    EXPECT_EQ(Filter(modes, 16), (tList{{1024, 768, 60, 16}}));
    EXPECT_TRUE(Filter({}).empty());
}

class SurfaceOnHeadless : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tEngineStandIns::mGet().mReset();
        OstrelController::mShared().mReset();
        qSetPlatformBackend(&fBackend);
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp, so the backend is detached before the
        // singletons are reset.
        qSetPlatformBackend(nullptr);
        OstrelController::mShared().mReset();
        tEngineStandIns::mGet().mReset();
    }
    tHeadlessPlatformBackend fBackend;
};

TEST_F(SurfaceOnHeadless, ManagerWithoutImplementationAnswersAsIfNoSurface)
{
    // With no platform implementation, the manager answers with fallback values: sizes of -1, full
    // screen and borderless both reported as true, null pointers, a failed update and a ratio of
    // 1.
    tSurfaceManager manager;
    EXPECT_EQ(manager.mGetSurfaceWidth(), -1);
    EXPECT_EQ(manager.mGetSurfaceHeight(), -1);
    EXPECT_TRUE(manager.mGetFullScreenState());
    EXPECT_TRUE(manager.mGetBorderlessTopmostState());
    EXPECT_EQ(manager.mGetWindowPtr(), nullptr);
    EXPECT_EQ(manager.mLock2DSurfacePointerForDrawing(), nullptr);
    EXPECT_FALSE(manager.mUpdateSurface(nullptr));
    EXPECT_FALSE(manager.mGetDisplayIdleState());
    // Both values start at 5 so the check proves the call overwrites them.
    float x = 5, y = 5;
    manager.mGetSurfaceToClientSizeRatio(x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
}

TEST_F(SurfaceOnHeadless, TheBufferLocksOnceAndTheSizeSurvivesResizes)
{
    std::unique_ptr<OstrelOpenGLView> view(OstrelOpenGLView::mCreate(800, 600, "test"));
    ASSERT_NE(view, nullptr);
    auto* surface = new tLinuxSurfaceImplementation;
    surface->mInitializeSurface(800, 600, 32);
    // 800 pixels at 4 bytes each give 3200 bytes per row.
    EXPECT_EQ(surface->mGetBytesPerRow(), 3200u);
    EXPECT_EQ(surface->mGetBitsPerPixel(), 32u);
    // The current resolution reports the display's 1280x1024 at 60 Hz, not the 800x600 surface.
    EXPECT_EQ(*surface->mGetCurrentResolution(), (tScreenResolution{1280, 1024, 60, 32}));

    tSurfaceManager manager;
    // The test never deletes surface after handing it to the manager.
    manager.mSetSurfacePlatformImplementation(surface);
    auto* pixels = static_cast<unsigned char*>(manager.mLock2DSurfacePointerForDrawing());
    ASSERT_NE(pixels, nullptr);
    // The last byte of the 800*600*4 buffer is readable and starts at zero.
    EXPECT_EQ(pixels[800 * 600 * 4 - 1], 0);
    // A second lock while the buffer is still locked returns null.
    EXPECT_EQ(manager.mLock2DSurfacePointerForDrawing(), nullptr);
    // The presented flag stays false while the buffer is locked and turns true only after the
    // unlock.
    EXPECT_FALSE(manager.mPresentedLastUpdate());
    manager.mUnlock2DSurface();
    EXPECT_TRUE(manager.mPresentedLastUpdate());
    EXPECT_NE(manager.mLock2DSurfacePointerForDrawing(), nullptr);

    // A resize changes the GL viewport to 1024 while the width the manager reports stays at 800.
    manager.mResizeSurface(1024, 768);
    EXPECT_EQ(manager.mGetSurfaceWidth(), 800);
    EXPECT_EQ(GetViewportWidth(), 1024u);
    EXPECT_TRUE(manager.mUpdateSurface(nullptr));
    // 1024x768 is in the backend's mode list and 1000x768 is not; a refresh of 0 is passed in both
    // calls.
    EXPECT_TRUE(surface->mResolutionIsAvailable(1024, 768, 0));
    EXPECT_FALSE(surface->mResolutionIsAvailable(1000, 768, 0));
}

TEST_F(SurfaceOnHeadless, StatesGoThroughTheViewAndTheShell)
{
    std::unique_ptr<OstrelOpenGLView> view(OstrelOpenGLView::mCreate(1024, 768, "test"));
    ASSERT_NE(view, nullptr);
    auto* surface = new tLinuxSurfaceImplementation;
    surface->mInitializeSurface(1024, 768, 32);
    tSurfaceManager manager;
    manager.mSetSurfacePlatformImplementation(surface);

    EXPECT_FALSE(manager.mGetFullScreenState());
    manager.mSetFullScreenState(true);
    EXPECT_TRUE(manager.mGetFullScreenState());
    // Going full screen switches the backend's display mode to the surface's 1024x768 at 60 Hz and
    // 32 bits.
    EXPECT_EQ(fBackend.mGetCurrentDisplayMode(), (tPlatformDisplayMode{1024, 768, 60, 32}));
    manager.mSetFullScreenState(false);
    EXPECT_FALSE(fBackend.mIsFullScreen());

    EXPECT_FALSE(manager.mGetBorderlessTopmostState());
    manager.mSetBorderlessTopmostState(true);
    EXPECT_TRUE(manager.mGetBorderlessTopmostState());
    // Borderless topmost uses the backend's desktop full screen, so the viewport grows to the
    // 1280-wide desktop and returns to 1024 afterwards.
    EXPECT_TRUE(fBackend.mIsDesktopFullScreen());
    EXPECT_EQ(GetViewportWidth(), 1280u);
    manager.mSetBorderlessTopmostState(false);
    EXPECT_FALSE(fBackend.mIsDesktopFullScreen());
    EXPECT_EQ(GetViewportWidth(), 1024u);

    std::vector<tScreenResolution> list;
    // With the same bounds as Filter, only two of the backend's modes survive.
    surface->mGetValidResolutions(list, 1024, 768, 15, 2048, 2048, 1000, 32);
    EXPECT_EQ(list, (tList{{1024, 768, 60, 32}, {1280, 1024, 60, 32}}));
}

TEST_F(SurfaceOnHeadless, DeletingASurfaceInFullScreenRestoresTheDesktop)
{
    std::unique_ptr<OstrelOpenGLView> view(OstrelOpenGLView::mCreate(800, 600, "test"));
    auto* surface = new tLinuxSurfaceImplementation;
    surface->mInitializeSurface(800, 600, 32);
    // Deleting a surface that is still full screen takes the backend out of full screen.
    surface->mSetFullScreenState(true);
    EXPECT_TRUE(fBackend.mIsFullScreen());
    delete surface;
    EXPECT_FALSE(fBackend.mIsFullScreen());
}

TEST_F(SurfaceOnHeadless, UsableAreaOfADisplayThatDoesNotExistIsZero)
{
    // The usable bounds start 30 pixels down and are 994 high; the window border has a 22-pixel
    // top edge.
    fBackend.mSetUsableBounds(0, 30, 1280, 994);
    fBackend.mSetWindowBorders(22, 0, 0, 0);
    long x = -1, y = -1;
    unsigned long w = 1, h = 1;
    // Display 3 does not exist, so the outputs are zeroed, overwriting their starting values of -1
    // and 1.
    tSurfaceManager::mGetUsableAreaOfDisplay(x, y, w, h, 3);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(w, 0u);
    tSurfaceManager::mGetUsableAreaOfDisplay(x, y, w, h, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0); // bottom-up: the panel is at the top
    EXPECT_EQ(w, 1280u);
    // The height loses the 22-pixel top border: 994 - 22 = 972.
    EXPECT_EQ(h, 994u - 22u);
}

} // namespace
