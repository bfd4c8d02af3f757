#pragma once

#include "DrawText/tGlyphInfo.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

// One loaded face with its own copy of the font file and its glyph caches, per
// point size.
class tFaceInfo
{
public:
    typedef std::unordered_map<FT_UInt, tGlyphInfo> tGlyphMap;
    typedef std::unordered_map<FT_UInt, tGlyphMetrics> tMetricsMap;
    // Kerning x (26.6) by (left index << 32 | right index); 0 where FreeType has none.
    typedef std::unordered_map<uint64_t, FT_Pos> tKerningMap;

    tFaceInfo() = default;
    tFaceInfo(const tFaceInfo&) = delete;
    tFaceInfo& operator=(const tFaceInfo&) = delete;
    virtual ~tFaceInfo();

    // Sets the character size when it differs from the current one; a failure
    // keeps the old size so the next request tries again.
    bool mSetPointSize(double size, unsigned long dpiX, unsigned long dpiY);
    void mClearGlyphs();
    void mClearGlyphShadows();
    void mClearGlyphOverrides();
    // Stores info for the character at every whole size from fromSize to toSize
    // (toSize < 1: fromSize only).
    void mAddGlyphOverride(unsigned long character, const tGlyphInfo& info, long fromSize,
                           long toSize);
    // The override of a character at the current size, or null.
    const tGlyphInfo* mFindOverride(unsigned long character) const;
    long mGetOverrideTextHeight();
    // FT_Get_Char_Index, asked once per character.
    FT_UInt mGetCharIndex(unsigned short character);
    // FT_Get_Kerning's x in the default mode at the current size, asked once per
    // pair; 0 where it fails.
    FT_Pos mGetKerning(tKerningMap& kerning, FT_UInt left, FT_UInt right);

    FT_Face fFace = nullptr;
    double fCurrentSize = std::numeric_limits<double>::quiet_NaN();
    uint16_t fWeight = 0;
    bool fBold = false;
    bool fItalic = false;
    int16_t fStrikeoutSize = 0;
    int16_t fStrikeoutPosition = 0;
    std::vector<unsigned char> fFontData;
    std::map<double, tGlyphMap> fGlyphs;
    std::map<double, tGlyphMap> fShadowGlyphs;
    std::map<double, tMetricsMap> fMetrics;
    std::map<double, tKerningMap> fKerning;
    std::map<long, std::map<unsigned long, tGlyphInfo>> fGlyphOverrides;
    bool fHasOverrides = false;
    long fOverrideHeight = 0;
    double fOverrideHeightSize = std::numeric_limits<double>::quiet_NaN();

private:
    static constexpr FT_UInt kUnknownIndex = ~FT_UInt(0);
    // Pages of 256 characters, made when a character of the page is first asked.
    std::vector<std::unique_ptr<FT_UInt[]>> fCharIndexPages;
};
