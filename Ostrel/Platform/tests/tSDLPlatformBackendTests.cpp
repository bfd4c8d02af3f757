/*
 * Tests of the SDL backend against a real display. The fixture skips each test when there is no
 * DISPLAY or when video does not start. The tests cover the clipboard, a main window with an
 * OpenGL context, wake-ups and synthetic quits through the event queue, how typed text is kept or
 * dropped by the modifiers held when it was typed, and showing and dismissing a splash image.
 */
#include "Platform/tSDLPlatformBackend.h"
#include "Platform/tests/support/qPinOpenGLDriver.h"
#include "Platform/tests/support/qTinyBMP.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>

namespace
{

// These need a display (the test script runs them under Xvfb).
class SDLPlatformBackend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The check comes before the backend is built, so with no display nothing is started.
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display";
        fBackend = std::make_unique<tSDLPlatformBackend>();
        // The backend can be built even when video fails to start; such tests are skipped, not
        // failed.
        if (!fBackend->mIsVideoReady())
            GTEST_SKIP() << "no video";
    }

    std::unique_ptr<tSDLPlatformBackend> fBackend;
};

TEST_F(SDLPlatformBackend, ClipboardTextRoundTrips)
{
    // The escapes are bytes above 0x7F, so the round trip covers text that is not plain ASCII.
    const std::string text = "Pages \xC3\xA9t\xC3\xA9 \xE2\x82\xAC";
    ASSERT_TRUE(fBackend->mSetClipboardText(text));
    EXPECT_TRUE(fBackend->mHasClipboardText());
    // The seed differs from the text, so a get that returned true without writing would fail the
    // comparison.
    std::string back = "unchanged";
    ASSERT_TRUE(fBackend->mGetClipboardText(back));
    EXPECT_EQ(back, text);
}

TEST_F(SDLPlatformBackend, WindowWithAnOpenGLContextAndDisplayModes)
{
    ASSERT_TRUE(fBackend->mCreateMainWindow(320, 240, "test"));
    EXPECT_TRUE(fBackend->mHasOpenGLContext());
    int w = 0, h = 0;
    // The drawable is expected to match the window's 320 x 240, so there is no pixel scaling under
    // the test display.
    fBackend->mGetDrawableSize(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);

    std::vector<tPlatformDisplayMode> modes;
    fBackend->mGetDisplayModes(modes);
    ASSERT_FALSE(modes.empty());
    tPlatformDisplayMode desktop;
    ASSERT_TRUE(fBackend->mGetDesktopDisplayMode(desktop));
    // Only the desktop mode's depth and a positive width are checked, since the other values
    // depend on the display.
    EXPECT_EQ(desktop.fBitsPerPixel, 32u);
    EXPECT_GT(desktop.fWidth, 0u);
}

TEST_F(SDLPlatformBackend, WakeUpEndsAWaitEarly)
{
    // The wake-up is posted before the wait starts. The wait must then return far sooner than its
    // 2000 ms timeout, and the wake-up itself must deliver no event.
    fBackend->mWakeUp();
    const double before = fBackend->mMilliseconds();
    std::vector<tPlatformEvent> events;
    fBackend->mWaitForEvents(2000, events);
    EXPECT_LT(fBackend->mMilliseconds() - before, 1000);
    EXPECT_TRUE(events.empty());
}

TEST_F(SDLPlatformBackend, SyntheticQuitArrivesThroughTheQueue)
{
    // The quit request goes through SDL's queue and comes back as exactly one kQuit event.
    ASSERT_TRUE(fBackend->mPushQuitRequest());
    std::vector<tPlatformEvent> events;
    fBackend->mWaitForEvents(100, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].fKind, tPlatformEvent::kQuit);
}

// A busy tick lets input pile up; each typed character is judged by the
// modifiers of its own moment, not by those at the end of the pile.
TEST_F(SDLPlatformBackend, TypedTextFollowsTheModifiersOfItsOwnMoment)
{
    // Builds a zeroed key event with only its type, key and modifier state set.
    auto key = [](Uint32 type, SDL_Keycode sym, Uint16 mod)
    {
        SDL_Event event;
        SDL_zero(event);
        event.type = type;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        return event;
    };
    // Builds a zeroed text event; the copy is bounded by the event's own text field.
    auto text = [](const char* typed)
    {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, typed, sizeof(event.text.text));
        return event;
    };
    // "f" is typed while Alt is held and "h" while Ctrl is held, so both are dropped. Only "g",
    // typed with no modifier, comes out as text, even though no modifier is held once the whole
    // pile is read.
    SDL_Event pile[] = {
        key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT),
        key(SDL_KEYDOWN, SDLK_f, KMOD_LALT),
        text("f"),
        key(SDL_KEYUP, SDLK_LALT, KMOD_NONE),
        key(SDL_KEYDOWN, SDLK_g, KMOD_NONE),
        text("g"),
        key(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL),
        text("h"),
        key(SDL_KEYUP, SDLK_LCTRL, KMOD_NONE),
    };
    // Every event is queued before the wait, so a single wait reads them all, as one busy tick
    // would.
    for (SDL_Event& event : pile)
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    std::vector<tPlatformEvent> events;
    fBackend->mWaitForEvents(100, events);
    std::string typed;
    // Each text here is one ASCII byte, so fValue taken as a char rebuilds the typed string.
    for (const tPlatformEvent& event : events)
        if (event.fKind == tPlatformEvent::kText)
            typed += char(event.fValue);
    EXPECT_EQ(typed, "g");
}

TEST_F(SDLPlatformBackend, SplashRefusesBytesThatAreNoImage)
{
    // sizeof includes the closing zero, so all 13 bytes are handed over.
    const char junk[] = "not an image";
    EXPECT_FALSE(fBackend->mShowSplashImage(junk, sizeof(junk)));
    EXPECT_FALSE(fBackend->mIsSplashShown());
    int width = 0, height = 0;
    // mMeasureImage is static and needs no window; it refuses the same bytes.
    EXPECT_FALSE(tSDLPlatformBackend::mMeasureImage(junk, sizeof(junk), width, height));
}

TEST_F(SDLPlatformBackend, TheSplashShowsInTheMainWindowOverEveryFrameUntilDismissed)
{
    std::vector<unsigned char> bmp = gTwoPixelBMP();
    int width = 0, height = 0;
    // The header gives the size without any window, as 2 pixels wide and 1 high.
    ASSERT_TRUE(tSDLPlatformBackend::mMeasureImage(bmp.data(), bmp.size(), width, height));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);

    ASSERT_TRUE(fBackend->mCreateMainWindow(320, 240, "test"));
    // Called after the window exists, once the OpenGL driver is loaded, so that it stays loaded
    // for the leak checker.
    gPinOpenGLDriver();
    fBackend->mSetMainWindowVisible(true);
    ASSERT_TRUE(fBackend->mShowSplashImage(bmp.data(), bmp.size()));
    EXPECT_TRUE(fBackend->mIsSplashShown());
    // With the splash shown, each swap draws it over the frame. The short wait lets the window's
    // events run before the splash is dismissed and one more frame is swapped without it.
    fBackend->mSwapBuffers();
    std::vector<tPlatformEvent> events;
    fBackend->mWaitForEvents(20, events);
    fBackend->mDismissSplash();
    EXPECT_FALSE(fBackend->mIsSplashShown());
    fBackend->mSwapBuffers();
    fBackend->mDestroyMainWindow();
}

} // namespace
