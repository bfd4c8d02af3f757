#pragma once

#include "DrawText/tFaceInfo.h"
#include "DrawText/tFontManagerBase.h"

#include <map>

// The font manager over FreeType 2: TrueType and OpenType faces loaded from
// memory, several per family name, the face for a run chosen by its bold,
// italic, weight and style name; glyphs rendered once per point size; documents
// drawn into 32-bit ARGB bitmaps in four passes (selection, shadows, text with
// its bars, caret).
class tFreeTypeFontManager : public tFontManagerBase
{
public:
    static const tString kEmptyString;

    tFreeTypeFontManager(unsigned long dpiX, unsigned long dpiY);
    ~tFreeTypeFontManager() override;

    bool mLoadFont(const tString& path, bool unused) override;
    bool mLoadFont(const unsigned char* data, unsigned long size) override;
    bool mLoadFontAs(const tString& path, const tString& name, bool unused) override;
    // A face loaded without a name is filed under its family name; the free
    // metric-compatible families stand in for the ones they replace (Liberation
    // Sans is "Arial", Liberation Serif "Times New Roman").
    bool mLoadFontAs(const unsigned char* data, unsigned long size, const tString& name) override;
    void mUnloadFont(const tString& name, bool glyphsOnly) override;
    void mUnloadAllFonts(bool glyphsOnly) override;
    tTextRect mGetRenderedStringRect(long& leftOverhang, long& rightOverhang, long& ascent,
                                     const tTextString& run, long count,
                                     unsigned short previousChar, long* maxWidth,
                                     long* fitCount) override;
    // Into 32-bit ARGB bitmaps only: other depths are left as they are (false).
    bool mDrawTexttoBitmap(const tText& text, unsigned char* data, long width, long height,
                           long bitDepth, long rowBytes, tTextRect* caretRect) override;

    tFaceInfo* mFindFont(const tTextAttributes& attributes);
    tFaceInfo* mFindFont(const tString& name, bool bold, bool italic);

    void mDrawString(unsigned char* data, long width, long clipHeight, const tTextString& run,
                     const tTextRect& rect, long bitDepth, long rowBytes, uint32_t color,
                     bool unused, bool shadow);
    void mDrawGlyph(const unsigned char* glyph, long glyphPitch, bool isImage, uint32_t color,
                    unsigned char* data, long width, long clipHeight, long rowBytes,
                    long glyphWidth, long glyphRows, long x, long y);
    bool mDrawRectangle(unsigned char* data, long width, long clipHeight, const tTextRect& rect,
                        long bitDepth, long rowBytes, uint32_t color);
    bool mDrawCursor(unsigned char* data, long width, long clipHeight, const tTextRect& rect,
                     long bitDepth, long rowBytes, uint32_t color);
    void mDrawHatchRegion(unsigned char* data, long width, long clipHeight, const tTextRect& rect,
                          long bitDepth, long rowBytes, uint32_t color, long dash, long gap,
                          long spare, long phase);
    // Box blur of a width × rows coverage bitmap into a (width + 2rx) × (rows +
    // 2ry) target through a summed-area table; false for sizes below 1.
    static bool mBoxBlur(unsigned char* target, const unsigned char* source, long width, long rows,
                         long radiusX, long radiusY);
    const tGlyphInfo* mGetBitmapGlyphInfo(tFaceInfo::tGlyphMap& glyphs, tFaceInfo& face,
                                          FT_UInt index);
    const tGlyphInfo* mGetShadowGlyphInfo(tFaceInfo::tGlyphMap& glyphs,
                                          tFaceInfo::tGlyphMap& shadows, tFaceInfo& face,
                                          FT_UInt index, long offset);

    FT_Library mGetLibrary() const { return fLibrary; }

private:
    static void* mAlloc(FT_Memory memory, long size);
    static void mFree(FT_Memory memory, void* block);
    static void* mRealloc(FT_Memory memory, long oldSize, long newSize, void* block);
    static void mInitFaceInfo(tFaceInfo& face);
    const tGlyphMetrics* mGetGlyphMetrics(tFaceInfo& face, tFaceInfo::tMetricsMap& metrics,
                                          FT_UInt index);

    unsigned long fDpiX;
    unsigned long fDpiY;
    FT_Memory fMemory = nullptr;
    FT_Library fLibrary = nullptr;
    std::multimap<tString, tFaceInfo*> fFaces;
};
