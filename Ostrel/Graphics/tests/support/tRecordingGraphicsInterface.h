#pragma once

#include "Graphics/OpenGL/tOpenGLGraphicsInterface.h"
#include "Graphics/OpenGL/tTextureDevice.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class tBitmapPrimitive;
class tColor;
class tLinePrimitive;
class tRectanglePrimitive;

// Textures as numbers, for tests without a display: every upload and delete is
// a line of the log. Installed while it lives.
class tRecordingTextureDevice : public tTextureDevice
{
public:
    explicit tRecordingTextureDevice(std::vector<std::string>& log);
    ~tRecordingTextureDevice() override;

    bool mCreateTexture(uint32_t& name, const unsigned char* pixels, uint32_t width,
                        uint32_t height, size_t rowBytes, uint32_t format) override;
    void mDeleteTexture(uint32_t name) override;

    std::set<uint32_t> fLive;
    bool fRefuseUploads = false;

private:
    std::vector<std::string>& fLog;
    tTextureDevice* fPrevious;
    uint32_t fLastName = 0;
};

// The OpenGL renderer with its bookkeeping intact and every OpenGL call
// written down as text instead: scissor boxes, clears, presents, uploads and
// each submitted primitive with its geometry. The screen is a fixed size.
//
//   scissor X Y W H               clear R G B | clear depth        present
//   upload N WxH in W2xH2 FORMAT  delete N
//   line quad (X0,Y0)-(X1,Y1) RRGGBBAA +TX+TY
//   line segment (X0,Y0)-(X1,Y1) width W RRGGBBAA +TX+TY
//   rect filled|outline X,Y WxH RRGGBBAA +TX+TY
//   bitmap N at X,Y WxH rotate R about X,Y tint RRGGBBAA +TX+TY   (image ... for mDrawTexture
//     quad X,Y WxH <- X,Y WxH                                      and text; a quad line per
//     quad [X,Y X,Y X,Y X,Y] <- X,Y WxH   (distorted)               quad, source in image pixels)
class tRecordingGraphicsInterface : public tOpenGLGraphicsInterface
{
public:
    explicit tRecordingGraphicsInterface(long width = 640, long height = 480);
    ~tRecordingGraphicsInterface() override;

    long mScreenWidth() override { return fWidth; }
    long mScreenHeight() override { return fHeight; }

    // The lines written since the last call.
    std::vector<std::string> mTakeLog();
    // Loads the Liberation fonts of a folder into the font manager.
    bool mLoadFonts(const std::string& folder);

    void mRecord(const std::string& line)
    {
        if (fLogging)
            fLog.push_back(line);
    }
    void mRecord(tLinePrimitive& line, float tx, float ty);
    void mRecord(tRectanglePrimitive& rectangle, float tx, float ty);
    void mRecord(tBitmapPrimitive& bitmap, float tx, float ty);

    std::vector<std::string> fLog;
    // Off: submitted primitives are neither described nor written (timings).
    bool fLogging = true;
    tRecordingTextureDevice fTextures{fLog};

protected:
    tPrimitiveGroup* mNewGroup(long id) override;
    tLinePrimitive* mNewLinePrimitive(const tColor& from, const tColor& to, long width) override;
    tRectanglePrimitive* mNewRectanglePrimitive(const tColor& color, bool filled) override;
    tBitmapPrimitive* mNewBitmapPrimitive(tOpenGLBitmapData* bitmap,
                                          const tUIRect* source) override;
    tImageBitmapPrimitive* mNewImageBitmapPrimitive(tOpenGLBitmapData* bitmap,
                                                    bool ownsBitmap) override;
    void mSetScissor(const tUIRect& rect) override;
    void mClearBuffers(bool color, float red, float green, float blue) override;
    long mGetViewportHeight() override { return fHeight; }
    void mPresent() override { mRecord("present"); }

private:
    long fWidth;
    long fHeight;
};

// "RRGGBBAA".
std::string gColorText(const tColor& color);
