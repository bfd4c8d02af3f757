/*
 * Renders a range of text through the font manager into a 32-bit bitmap, multiplies its colours by
 * alpha and uploads it as a rectangle texture the size of the bitmap. Drawing then maps that
 * texture one texel per unit at the primitive's location. mCreate starts by releasing any earlier
 * texture, so it can be called again, and the destructor releases as well. mSubmitPrimitive draws
 * nothing until mCreate has made a texture.
 */
#include "Graphics/OpenGL/tTextPrimitive.h"

#include "DrawText/tFontManagerBase.h"
#include "Graphics/tUIGraphicsInterface.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <memory>

tTextPrimitive::tTextPrimitive(const tFont& font, const tString& text, long start, long length)
    : fFont(font), fText(text), fStart(start), fLength(length)
{
}

tTextPrimitive::~tTextPrimitive()
{
    mRelease();
}

void tTextPrimitive::mCreate()
{
    // Drops any earlier texture, so a second mCreate does not leave one behind and a failure below
    // leaves the primitive with no texture.
    mRelease();
    if (theFontManager == nullptr)
        return;
    tText document;
    tUIGraphicsInterface::mMakeTextDocument(fText, fFont, fStart, fLength, true, document);
    long width = 0, height = 0;
    std::unique_ptr<unsigned char[]> pixels(
        theFontManager->mCreateTextBitmap(document, width, height, 32, nullptr));
    if (!pixels || width <= 0 || height <= 0)
        return;
    // Blue, green, red, alpha; the quad is blended as premultiplied colour.
    unsigned char* p = pixels.get();
    // Each colour channel becomes round(c * a / 255). For example c 200 with a 128 gives (25600 +
    // 127) / 255 = 100; alpha 255 keeps c as it is and alpha 0 makes it 0.
    for (long i = 0; i < width * height; ++i, p += 4)
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<unsigned char>((p[c] * p[3] + 127) / 255);

    GLuint name = 0;
    glGenTextures(1, &name);
    // With no name generated, fTexture stays 0 and mSubmitPrimitive draws nothing.
    if (name == 0)
        return;
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, name);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The pixel-store state is saved and reset so the bitmap's rows are read tightly packed,
    // whatever the caller had set; the pop restores the caller's state.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glTexImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, GL_RGBA8, GLsizei(width), GLsizei(height), 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, pixels.get());
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
    fTexture = name;
    fTextureWidth = width;
    fTextureHeight = height;
}

void tTextPrimitive::mRelease()
{
    if (fTexture != 0)
    {
        // glDeleteTextures takes an array of GLuint, so the name is copied into one.
        const GLuint name = fTexture;
        glDeleteTextures(1, &name);
    }
    fTexture = 0;
    fTextureWidth = 0;
    fTextureHeight = 0;
}

void tTextPrimitive::mSubmitPrimitive()
{
    if (fTexture == 0)
        return;
    const float w = float(fTextureWidth), h = float(fTextureHeight);
    glEnable(GL_BLEND);
    // The source colours already carry their alpha, so they are added unscaled over the
    // destination's remaining share.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_RECTANGLE_ARB);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, fTexture);
    // White, so that a current colour that modulates the texture leaves its texels unchanged.
    glColor4f(1, 1, 1, 1);
    // Rectangle textures are addressed in texels; the first row is the top.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(fX, fY);
    glTexCoord2f(w, 0);
    glVertex2f(fX + w, fY);
    glTexCoord2f(w, h);
    glVertex2f(fX + w, fY + h);
    glTexCoord2f(0, h);
    glVertex2f(fX, fY + h);
    glEnd();
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    // The view's blending for everything else.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
}
