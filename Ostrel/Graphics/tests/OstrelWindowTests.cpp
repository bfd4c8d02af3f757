/*
 * Runs the whole program on the real SDL backend under a virtual display, with a scripted game
 * loop whose frames are written as lambdas. The first test draws, reads pixels back, resizes,
 * switches to full screen and back, then asks to quit. It checks that the program reaches its
 * shut-down phase and ends once. The second test registers a drop handler and pushes a file drop
 * through the backend. It checks that each path arrives as UTF-8.
 */
#include "Application/OstrelController.h"
#include "Application/tDropTarget.h"
#include "Graphics/OpenGL/OstrelMain.h"
#include "Graphics/OpenGL/OstrelOpenGLView.h"
#include "Platform/tSDLPlatformBackend.h"
#include "support/tEngineStandIns.h"
#include "support/tRealDisplayTest.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <array>

namespace
{

// The real window under the test script's virtual X server.
class RealWindow : public tRealDisplayTest
{
protected:
    // Runs the program with a loop whose frames are given by `frame` (called
    // with the frame number from 0); a frame that returns false ends the loop.
    int mRunProgram(std::function<bool(int)> frame)
    {
        // The loop's fCalls count, less one, gives the frame number passed to `frame`.
        auto* loop = new tScriptedLoop({1});
        loop->fOnCall = [this, frame, loop](tGameLoopParams* params)
        {
            if (params->fCurrentState == kGameLoopShutDown)
                fSawShutDownPhase = true;
            // Once the shut-down phase has been seen, every later call finishes the loop, so the
            // quit request ends the run without consulting `frame`.
            if (fSawShutDownPhase || !frame(int(loop->fCalls) - 1))
                params->fNextState = kGameLoopFinished;
        };
        tEngineStandIns::mGet().fStartLoop = loop;
        char program[] = "/opt/ostrel/ComicReader";
        char* argv[] = {program, nullptr};
        return OstrelApplicationMain(1, argv);
    }

    // Reads one pixel of the back buffer before it is presented, in OpenGL coordinates with the
    // origin at the bottom left.
    static std::array<unsigned char, 4> Pixel(int x, int y)
    {
        std::array<unsigned char, 4> rgba{};
        glReadBuffer(GL_BACK);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    bool fSawShutDownPhase = false;
};

// Frame 0 clears to red and frame 1 to blue after a resize to 640x480, each checked by reading
// back before the refresh. Frame 2 enters full screen at the display's own size. Frame 3 returns
// to windowed mode and pushes a quit.
TEST_F(RealWindow, DrawsResizesTogglesFullScreenAndQuits)
{
    const int result = mRunProgram(
        [&](int frame)
        {
            switch (frame)
            {
            case 0:
                glClearColor(1, 0, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT);
                EXPECT_EQ(Pixel(10, 10), (std::array<unsigned char, 4>{255, 0, 0, 255}));
                RefreshOpenGLView();
                EXPECT_EQ(glReportError(), 0u);
                return true;
            case 1:
            {
                ResizeOpenGLView(640, 480);
                int w = 0, h = 0;
                fBackend->mGetWindowSize(w, h);
                EXPECT_EQ(w, 640);
                EXPECT_EQ(h, 480);
                EXPECT_EQ(GetViewportWidth(), 640u);
                EXPECT_EQ(GetViewportHeight(), 480u);
                glClearColor(0, 0, 1, 1);
                glClear(GL_COLOR_BUFFER_BIT);
                EXPECT_EQ(Pixel(320, 240), (std::array<unsigned char, 4>{0, 0, 255, 255}));
                RefreshOpenGLView();
                return true;
            }
            case 2:
                SetFullScreenMode(0, 0);
                EXPECT_TRUE(IsFullScreen());
                EXPECT_GT(GetViewportWidth(), 0u);
                return true;
            case 3:
                SetWindowedMode();
                EXPECT_FALSE(IsFullScreen());
                EXPECT_TRUE(fBackend->mPushQuitRequest());
                return true;
            default:
                // Until the quit request arrives as the shut-down phase.
                return frame < 500;
            }
        });
    EXPECT_EQ(result, 0);
    // A normal quit terminates the controller, goes through the shut-down phase and calls the
    // engine's end exactly once.
    EXPECT_TRUE(OstrelController::mShared().mIsTerminated());
    EXPECT_TRUE(fSawShutDownPhase);
    EXPECT_EQ(tEngineStandIns::mGet().fEndCalls, 1);
}

std::vector<std::string> gDropped;

// Ignores every other drag type and phase; for dropped file names, the data is a vector of tString
// paths.
void RecordDrop(long type, long phase, void* data)
{
    if (type != kDraggedFilenames || phase != kDragDropped)
        return;
    for (const tString& path : *static_cast<std::vector<tString>*>(data))
        gDropped.push_back(reinterpret_cast<const char*>(path.mUTF8Str()));
}

// The drop target is reset before and after the run, so the handler registered here does not
// outlive the test.
TEST_F(RealWindow, AFileDroppedOnTheWindowArrivesAsItsPath)
{
    gDropped.clear();
    tDropTarget::mReset();
    const int result = mRunProgram(
        [&](int frame)
        {
            if (frame == 0)
            {
                tDropTarget::mRegisterDraggedType(kDraggedFilenames, RecordDrop, nullptr);
                EXPECT_TRUE(
                    fBackend->mPushFileDrop({"/tmp/Dropped Page \xC3\xA9.cbz", "/tmp/two.cbr"}));
            }
            // Frames continue until the drop has been delivered, up to 500 frames.
            return gDropped.empty() && frame < 500;
        });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(gDropped,
              (std::vector<std::string>{"/tmp/Dropped Page \xC3\xA9.cbz", "/tmp/two.cbr"}));
    tDropTarget::mReset();
}

} // namespace
