#include "Platform/tSDLPlatformBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

// These need a display (the test script runs them under Xvfb).
class SDLPlatformBackend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display";
        fBackend = std::make_unique<tSDLPlatformBackend>();
        if (!fBackend->mIsVideoReady())
            GTEST_SKIP() << "no video";
    }

    std::unique_ptr<tSDLPlatformBackend> fBackend;
};

TEST_F(SDLPlatformBackend, ClipboardTextRoundTrips)
{
    const std::string text = "Pages \xC3\xA9t\xC3\xA9 \xE2\x82\xAC";
    ASSERT_TRUE(fBackend->mSetClipboardText(text));
    EXPECT_TRUE(fBackend->mHasClipboardText());
    std::string back = "unchanged";
    ASSERT_TRUE(fBackend->mGetClipboardText(back));
    EXPECT_EQ(back, text);
}

TEST_F(SDLPlatformBackend, WindowWithAnOpenGLContextAndDisplayModes)
{
    ASSERT_TRUE(fBackend->mCreateMainWindow(320, 240, "test"));
    EXPECT_TRUE(fBackend->mHasOpenGLContext());
    int w = 0, h = 0;
    fBackend->mGetDrawableSize(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);

    std::vector<tPlatformDisplayMode> modes;
    fBackend->mGetDisplayModes(modes);
    ASSERT_FALSE(modes.empty());
    tPlatformDisplayMode desktop;
    ASSERT_TRUE(fBackend->mGetDesktopDisplayMode(desktop));
    EXPECT_EQ(desktop.fBitsPerPixel, 32u);
    EXPECT_GT(desktop.fWidth, 0u);
}

TEST_F(SDLPlatformBackend, WakeUpEndsAWaitEarly)
{
    fBackend->mWakeUp();
    const double before = fBackend->mMilliseconds();
    std::vector<tPlatformEvent> events;
    fBackend->mWaitForEvents(2000, events);
    EXPECT_LT(fBackend->mMilliseconds() - before, 1000);
    EXPECT_TRUE(events.empty());
}

TEST_F(SDLPlatformBackend, SyntheticQuitArrivesThroughTheQueue)
{
    ASSERT_TRUE(fBackend->mPushQuitRequest());
    std::vector<tPlatformEvent> events;
    fBackend->mWaitForEvents(100, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].fKind, tPlatformEvent::kQuit);
}

TEST_F(SDLPlatformBackend, SplashRefusesBytesThatAreNoImage)
{
    const char junk[] = "not an image";
    EXPECT_FALSE(fBackend->mShowSplashImage(junk, sizeof(junk)));
    EXPECT_FALSE(fBackend->mIsSplashShown());
}

} // namespace
