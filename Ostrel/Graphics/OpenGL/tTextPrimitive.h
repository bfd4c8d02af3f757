#pragma once

#include "Graphics/OpenGL/tOpenGLPrimitive.h"
#include "StringsAndText/tString.h"
#include "UserInterface/Core/tFont.h"

#include <cstdint>

// A text with its own rectangle texture, drawn at its location at the texture's
// size. No drawing operation makes one: drawn text goes through mDrawText and
// the graphics interface's text bitmaps.
class tTextPrimitive : public tOpenGLPrimitive
{
public:
    // start and length choose the characters drawn (length -1: to the end);
    // lines break at "\n".
    tTextPrimitive(const tFont& font, const tString& text, long start = 0, long length = -1);
    ~tTextPrimitive() override;

    // Renders the text through the engine's font manager into the texture, its
    // colours premultiplied by their alpha; no texture when nothing renders.
    void mCreate() override;
    void mRelease() override;
    void mSubmitPrimitive() override;

    uint32_t mGetTextureName() const { return fTexture; }
    long mGetTextureWidth() const { return fTextureWidth; }
    long mGetTextureHeight() const { return fTextureHeight; }

private:
    tFont fFont;
    tString fText;
    long fStart;
    long fLength;
    long fTextureWidth = 0;
    long fTextureHeight = 0;
    uint32_t fTexture = 0;
};
