#pragma once

// What the pixel tests of the real renderer share: the frame read back from
// the back buffer, a renderer that keeps each frame before presenting it, and
// the driver kept loaded for the leak checker.

#include "Graphics/OpenGL/tOpenGLGraphicsInterface.h"
#include "Platform/tests/support/qPinOpenGLDriver.h"
#include "tPixelImage.h"

#include <GL/gl.h>

#include <string>
#include <vector>

// The back buffer, top row first.
inline tPixelImage gReadBack(int width, int height)
{
    std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    tPixelImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // OpenGL's rows go bottom-up.
            const unsigned char* p =
                &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
            image.Set(x, y, gRGBA(p[0], p[1], p[2], p[3]));
        }
    return image;
}

// The real renderer, each frame read back (width x height) before it is
// presented.
class tCapturingRenderer : public tOpenGLGraphicsInterface
{
public:
    tCapturingRenderer(int width, int height) : fWidth(width), fHeight(height) {}
    tPixelImage fFrame;

protected:
    void mPresent() override
    {
        glFinish();
        fFrame = gReadBack(fWidth, fHeight);
        tOpenGLGraphicsInterface::mPresent();
    }

private:
    int fWidth;
    int fHeight;
};
