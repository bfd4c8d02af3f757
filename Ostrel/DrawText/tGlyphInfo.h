#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

// A 32-bit ARGB image drawn in place of a character (a glyph override).
struct tGlyphImage
{
    long fWidth = 0;
    long fHeight = 0;
    long fRowBytes = 0;
    const unsigned char* fPixels = nullptr;
};

// One cached glyph: a FreeType glyph (a bitmap glyph once rendered) or, for an
// override, an image. Advances are 26.6, offsets whole pixels.
struct tGlyphInfo
{
    bool fIsImage = false;
    FT_Glyph fGlyph = nullptr;
    tGlyphImage fImage;
    FT_Pos fAdvanceX = 0;
    FT_Pos fAdvanceY = 0;
    long fOffsetX = 0;
    long fOffsetY = 0;
    // Grid-fitted box of a rendered glyph, which measuring reads.
    FT_BBox fBox{0, 0, 0, 0};
};

// What measuring needs of a glyph that is not rendered yet, 26.6.
struct tGlyphMetrics
{
    FT_Pos fLeft = 0;
    FT_Pos fRight = 0;
    FT_Pos fTop = 0;
    FT_Pos fAdvance = 0;
    bool fLoaded = false;
};
