#pragma once

#include "UserInterface/Core/tCommonControlRenderer.h"
#include "UserInterface/Core/tSimplePanelRenderer.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/TestKit/tUITestFrameClock.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A fixed-size panel drawn by the panel renderer unless told otherwise, with
// a hook into its per-frame update.
class tTestPanel : public tUIControl
{
public:
    explicit tTestPanel(const char* name = "", const char* renderer = "DefaultSimplePanel")
        : fRendererName(renderer)
    {
        mSetName(tString(name));
        mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
    }
    void mGetDefaultRendererName(tString& name) const override { name = tString(fRendererName); }
    void mGetTagNameImpl(tString& out) const override { out = tString(fTag); }
    void mOnUpdate(double now) override
    {
        ++fUpdates;
        if (fOnUpdate)
            fOnUpdate(now);
        tUIControl::mOnUpdate(now);
    }
    void mPlace(long left, long top, unsigned long width, unsigned long height)
    {
        mSetLeft(left);
        mSetTop(top);
        mSetSize(width, height);
    }

    const char* fRendererName;
    const char* fTag = "TestPanel";
    int fUpdates = 0;
    std::function<void(double)> fOnUpdate;
};

// The panel renderer that also notes which control it recorded.
class tNotingRenderer : public tSimplePanelRenderer
{
public:
    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override
    {
        fRendered.push_back(reinterpret_cast<const char*>(control->mGetName().mUTF8Str()));
        tSimplePanelRenderer::mOnRender(control, graphics);
    }
    mutable std::vector<std::string> fRendered;
};

// One manager per test on the recording renderer (640 x 480), with the default
// library, a noting renderer as "Noting" and a screen installed at that size.
class tUIFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tUIManager::mSetUIManager(&fManager);
        tUIManager::mCreateAndAddDefaultUIControlLibrary();
        tUIManager::mTrackResource(fNoting);
        tUIManager::mRegisterRenderer(tString("Noting"), fNoting);
        fScreen = new tUIScreen();
        tUIManager::mSetScreen(fScreen, 640, 480);
    }
    void TearDown() override { tUIManager::mReleaseUIControlLibraries(); }

    // One frame: update at the next reading, then draw; the log it left.
    std::vector<std::string> mFrame(double seconds = 1.0 / 60.0)
    {
        fClock.mStepBy(seconds);
        tUIManager::mUpdate(fClock.mGetReading());
        tUIManager::mRender(false, false);
        return fGraphics.mTakeLog();
    }

    tTestPanel* mPanel(const char* name, long left, long top, unsigned long width,
                       unsigned long height, tUIControl* parent = nullptr,
                       const char* renderer = "Noting")
    {
        auto* panel = new tTestPanel(name, renderer);
        panel->mPlace(left, top, width, height);
        (parent ? parent : fScreen)->mAddControl(panel);
        return panel;
    }

    static long mId(const tUIControl* control) { return long(gGetUIObjectId(control)); }
    bool mHasGroup(const tUIControl* control) const
    {
        return fGraphics.mFindGroup(mId(control)) != nullptr;
    }

    tUITestFrameClock fClock;
    tUITestGraphicsInterface fGraphics;
    tUIManager fManager{&fGraphics, nullptr, nullptr};
    tNotingRenderer* fNoting = new tNotingRenderer();
    tUIScreen* fScreen = nullptr;
};

// Lines of a log that contain the text.
inline std::vector<std::string> gLinesWith(const std::vector<std::string>& log,
                                           const std::string& text)
{
    std::vector<std::string> out;
    for (const std::string& line : log)
        if (line.find(text) != std::string::npos)
            out.push_back(line);
    return out;
}
