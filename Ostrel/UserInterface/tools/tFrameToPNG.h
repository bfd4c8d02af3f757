#pragma once

// What the programs that draw the UI into PNG files share: the window size
// from "WxH", the fonts of a folder, the window, the real renderer keeping each frame
// before it is presented, and the frame written by the engine's PNG codec.

#include "Graphics/OpenGL/OstrelOpenGLView.h"
#include "Graphics/OpenGL/tOpenGLGraphicsInterface.h"
#include "Platform/tSDLPlatformBackend.h"
#include "StringsAndText/tString.h"

#include <memory>
#include <string>
#include <vector>

class tFontManagerBase;

// "WxH", each side 1 to 8192.
bool gParseWindowSize(const char* text, int& width, int& height);

tString gStringFromUTF8(const std::string& text);

// The .ttf and .otf files of the folder loaded; how many loaded.
long gLoadFontFolder(tFontManagerBase* manager, const std::string& folder);

// The SDL backend made the platform's, with a shown window to draw in; both
// are given up when it goes.
class tFrameWindow
{
public:
    tFrameWindow() = default;
    tFrameWindow(const tFrameWindow&) = delete;
    tFrameWindow& operator=(const tFrameWindow&) = delete;
    ~tFrameWindow();

    // False, with failure "no video" or "no window", when it cannot open.
    bool mOpen(int width, int height, const char* title, const char*& failure);

private:
    tSDLPlatformBackend fBackend;
    std::unique_ptr<OstrelOpenGLView> fView;
    bool fInstalled = false;
};

// The real renderer; each frame is kept as top-down BGRA rows before it is
// shown.
class tFrameCapturingGraphics : public tOpenGLGraphicsInterface
{
public:
    tFrameCapturingGraphics(int width, int height) : fWidth(width), fHeight(height) {}
    int mGetWidth() const { return fWidth; }
    int mGetHeight() const { return fHeight; }
    std::vector<unsigned char> fBGRA;

protected:
    void mPresent() override;

private:
    int fWidth;
    int fHeight;
};

// The kept frame written to a file named in the shell's terms.
bool gWriteFramePNG(const char* path, std::vector<unsigned char>& bgra, int width, int height);

// The UI manager's screen drawn once and its frame written to output; 0, or 1
// with the reason on standard error after the tool's name.
int gDrawScreenToPNG(tFrameCapturingGraphics& graphics, const char* tool, const char* output);
