/*
 * Builds a real OpenGL window, a capturing renderer and a manager with the default library for
 * each test, and tears them down in reverse. SetUp must finish before tests draw: the view's
 * context is needed by the renderer and by the library's textures.
 */
#pragma once

// A UI manager with the default library on the real renderer, in a window of
// the virtual X server; each frame is read back before it is presented.

#include "Graphics/OpenGL/OstrelOpenGLView.h"
#include "Graphics/tPrimitiveGroup.h"
#include "Graphics/tests/support/tOpenGLReadBack.h"
#include "Graphics/tests/support/tPixelImage.h"
#include "Graphics/tests/support/tRealDisplayTest.h"
#include "UserInterface/tUIManager.h"

#include <memory>

class tUIRealDisplayFixture : public tRealDisplayTest
{
protected:
    tUIRealDisplayFixture(int width, int height, const char* title)
        : fWidth(width), fHeight(height), fTitle(title)
    {
    }
    void SetUp() override
    {
        tRealDisplayTest::SetUp();
        // A skipped test leaves fManager null, so TearDown releases no libraries.
        if (IsSkipped())
            return;
        fView.reset(OstrelOpenGLView::mCreate(fWidth, fHeight, fTitle));
        ASSERT_NE(fView, nullptr);
        fBackend->mSetMainWindowVisible(true);
        gPinOpenGLDriver();
        fGraphics = std::make_unique<tCapturingRenderer>(fWidth, fHeight);
        // The clip rectangle is process-wide and can be left over from an earlier test.
        tPrimitiveGroup::fCurrentClipRect = tUIRect();
        fManager = std::make_unique<tUIManager>(fGraphics.get(), nullptr, nullptr);
        tUIManager::mSetUIManager(fManager.get());
        tUIManager::mCreateAndAddDefaultUIControlLibrary();
    }
    void TearDown() override
    {
        if (fManager)
        {
            // The screen goes before the libraries, so no control outlives the classes it was made
            // from.
            tUIManager::mSetScreen(nullptr, 0, 0);
            tUIManager::mReleaseUIControlLibraries();
        }
        // Reset in reverse of creation: the manager before its renderer, the renderer before the
        // view that holds the context.
        fManager.reset();
        fGraphics.reset();
        fView.reset();
        tRealDisplayTest::TearDown();
    }

    int fWidth;
    int fHeight;
    const char* fTitle;
    std::unique_ptr<OstrelOpenGLView> fView;
    std::unique_ptr<tCapturingRenderer> fGraphics;
    std::unique_ptr<tUIManager> fManager;
};
