#pragma once

// A UI manager with the default library on the real renderer, in a window of
// the virtual X server; each frame is read back before it is presented.

#include "Application/tEventManager.h"
#include "DrawText/tFontManagerBase.h"
#include "Graphics/OpenGL/OstrelOpenGLView.h"
#include "Graphics/tPrimitiveGroup.h"
#include "Graphics/tests/support/tOpenGLReadBack.h"
#include "Graphics/tests/support/tPixelImage.h"
#include "Graphics/tests/support/tRealDisplayTest.h"
#include "UserInterface/Core/tUIManager.h"

#include <memory>
#include <string>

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
        if (IsSkipped())
            return;
        fView.reset(OstrelOpenGLView::mCreate(fWidth, fHeight, fTitle));
        ASSERT_NE(fView, nullptr);
        fBackend->mSetMainWindowVisible(true);
        gPinOpenGLDriver();
        fGraphics = std::make_unique<tCapturingRenderer>(fWidth, fHeight);
        tPrimitiveGroup::fCurrentClipRect = tUIRect();
        fManager = std::make_unique<tUIManager>(fGraphics.get(), nullptr, nullptr);
        tUIManager::mSetUIManager(fManager.get());
        tUIManager::mCreateAndAddDefaultUIControlLibrary();
    }
    void TearDown() override
    {
        if (fManager)
        {
            tUIManager::mSetScreen(nullptr, 0, 0);
            tUIManager::mReleaseUIControlLibraries();
        }
        fManager.reset();
        fGraphics.reset();
        fView.reset();
        tRealDisplayTest::TearDown();
    }

    void mLoadFontFile(const std::string& path)
    {
        fGraphics->mGetFontManager()->mLoadFont(tString(path.c_str()), false);
    }

    // The queued input routed, two updates (so that layout settles) and one frame
    // drawn and read back; the frame is also written to savedAs.
    const tPixelImage& mRoutedFrame(tEventManager& events, double now, const std::string& savedAs)
    {
        tUIManager::mProcessEvents(&events);
        events.mReleaseHandledAndOldEvents(-1e300, 0);
        tUIManager::mUpdate(now);
        tUIManager::mUpdate(now + 0.01);
        tUIManager::mRender(false, false);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        fGraphics->fFrame.Save(savedAs);
        return fGraphics->fFrame;
    }

    int fWidth;
    int fHeight;
    const char* fTitle;
    std::unique_ptr<OstrelOpenGLView> fView;
    std::unique_ptr<tCapturingRenderer> fGraphics;
    std::unique_ptr<tUIManager> fManager;
};
