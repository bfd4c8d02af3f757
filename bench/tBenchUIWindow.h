#pragma once

// The UI benchmarks' window: the platform's SDL backend, an OpenGL view of
// the size given, the real renderer and a UI manager on it; all of it gone,
// the manager first, when this goes.

#include "Graphics/OpenGL/OstrelOpenGLView.h"
#include "Graphics/OpenGL/tOpenGLGraphicsInterface.h"
#include "Platform/tSDLPlatformBackend.h"
#include "UserInterface/Core/tUIManager.h"

#include <cstdlib>
#include <memory>

class tBenchUIWindow
{
public:
    // False (nothing made) without a display.
    bool mOpen(int width, int height, const char* title)
    {
        if (std::getenv("DISPLAY") == nullptr || !fBackend.mIsVideoReady())
            return false;
        qSetPlatformBackend(&fBackend);
        fView.reset(OstrelOpenGLView::mCreate(width, height, title));
        fBackend.mSetMainWindowVisible(true);
        fGraphics = std::make_unique<tOpenGLGraphicsInterface>();
        fManager = std::make_unique<tUIManager>(fGraphics.get(), nullptr, nullptr);
        tUIManager::mSetUIManager(fManager.get());
        return true;
    }
    ~tBenchUIWindow()
    {
        if (fManager == nullptr)
            return;
        fManager.reset();
        fGraphics.reset();
        fView.reset();
        qSetPlatformBackend(nullptr);
    }

private:
    tSDLPlatformBackend fBackend;
    std::unique_ptr<OstrelOpenGLView> fView;
    std::unique_ptr<tOpenGLGraphicsInterface> fGraphics;
    std::unique_ptr<tUIManager> fManager;
};
