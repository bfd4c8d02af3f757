/*
 * Caches FreeType data for a single face: glyphs and shadow glyphs per point size, glyph metrics,
 * kerning values and a lazily filled character-to-index table. Per-size glyph overrides can
 * replace rendered glyphs, and the override line height is computed once per size. mSetPointSize
 * sets fCurrentSize, which both the override lookup and the height cache key on. The destructor
 * releases all cached glyphs before the face.
 */
#include "DrawText/tFaceInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// Only non-image entries own an FT_Glyph, so image entries are skipped when releasing. The map is
// then emptied.
void ReleaseGlyphs(std::map<double, tFaceInfo::tGlyphMap>& cache)
{
    for (auto& size : cache)
        for (auto& entry : size.second)
            if (!entry.second.fIsImage && entry.second.fGlyph)
                FT_Done_Glyph(entry.second.fGlyph);
    cache.clear();
}

} // namespace

tFaceInfo::~tFaceInfo()
{
    mClearGlyphs();
    mClearGlyphShadows();
    mClearGlyphOverrides();
    if (fFace)
        FT_Done_Face(fFace);
}

bool tFaceInfo::mSetPointSize(double size, unsigned long dpiX, unsigned long dpiY)
{
    if (size == fCurrentSize)
        return true;
    // Sizes go to FreeType in 26.6 fixed point; for example, 12.0 becomes 768. If FreeType fails,
    // fCurrentSize is left unchanged, so the next call retries.
    if (FT_Set_Char_Size(fFace, 0, FT_F26Dot6(size * 64), FT_UInt(dpiX), FT_UInt(dpiY)) != 0)
        return false;
    fCurrentSize = size;
    return true;
}

void tFaceInfo::mClearGlyphs()
{
    ReleaseGlyphs(fGlyphs);
    // Metrics and kerning are emptied together with the glyph cache.
    fMetrics.clear();
    fKerning.clear();
}

void tFaceInfo::mClearGlyphShadows()
{
    ReleaseGlyphs(fShadowGlyphs);
}

void tFaceInfo::mClearGlyphOverrides()
{
    fGlyphOverrides.clear();
    fHasOverrides = false;
    // NaN never compares equal to any size, which forces mGetOverrideTextHeight to recompute.
    fOverrideHeightSize = std::numeric_limits<double>::quiet_NaN();
}

void tFaceInfo::mAddGlyphOverride(unsigned long character, const tGlyphInfo& info, long fromSize,
                                  long toSize)
{
    // A toSize below 1 means only fromSize is used. For example, (10, 0) covers size 10 only,
    // while (10, 12) covers 10, 11 and 12.
    if (toSize < 1)
        toSize = fromSize;
    for (long size = fromSize; size <= toSize; ++size)
        fGlyphOverrides[size][character] = info;
    // Only an image override sets fHasOverrides. While it is false, mFindOverride and
    // mGetOverrideTextHeight ignore all overrides.
    if (info.fIsImage)
        fHasOverrides = true;
    fOverrideHeightSize = std::numeric_limits<double>::quiet_NaN();
}

const tGlyphInfo* tFaceInfo::mFindOverride(unsigned long character) const
{
    if (!fHasOverrides)
        return nullptr;
    // The current size is truncated to a whole number for lookup, so 12.7 finds the overrides
    // stored for 12.
    const auto size = fGlyphOverrides.find(long(fCurrentSize));
    if (size == fGlyphOverrides.end())
        return nullptr;
    const auto glyph = size->second.find(character);
    return glyph == size->second.end() ? nullptr : &glyph->second;
}

long tFaceInfo::mGetOverrideTextHeight()
{
    if (!fHasOverrides)
        return 0;
    if (fOverrideHeightSize == fCurrentSize)
        return fOverrideHeight;
    fOverrideHeight = 0;
    const auto size = fGlyphOverrides.find(long(fCurrentSize));
    if (size != fGlyphOverrides.end())
        for (const auto& entry : size->second)
            fOverrideHeight = std::max(fOverrideHeight, long(entry.second.fAdvanceY >> 6));
    fOverrideHeightSize = fCurrentSize;
    return fOverrideHeight;
}

FT_UInt tFaceInfo::mAskCharIndex(unsigned short character)
{
    if (fCharIndexPages.empty())
        fCharIndexPages.resize(256);
    // The high byte picks one of 256 pages and the low byte an entry in it; for example, 0x0141
    // goes to page 1, entry 0x41. Pages are allocated only when first used.
    std::unique_ptr<FT_UInt[]>& page = fCharIndexPages[character >> 8];
    if (!page)
    {
        page = std::make_unique<FT_UInt[]>(256);
        std::fill_n(page.get(), 256, kUnknownIndex);
    }
    FT_UInt& index = page[character & 0xFF];
    // kUnknownIndex marks entries not yet asked. The answer FreeType gives is cached whatever it
    // is, so each character is looked up at most once.
    if (index == kUnknownIndex)
        index = FT_Get_Char_Index(fFace, character);
    return index;
}

FT_Pos tFaceInfo::mAskKerning(tKerningMap& kerning, FT_UInt left, FT_UInt right)
{
    FT_Vector delta{0, 0};
    const FT_Pos x =
        FT_Get_Kerning(fFace, left, right, FT_KERNING_DEFAULT, &delta) == 0 ? delta.x : 0;
    // Both glyph indices are packed into one key, left in the high 32 bits and right in the low. A
    // failed kerning lookup stores and returns 0.
    kerning.mAdd(uint64_t(left) << 32 | right, x);
    return x;
}
