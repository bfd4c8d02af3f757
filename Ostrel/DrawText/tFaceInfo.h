#pragma once

#include "DrawText/tGlyphInfo.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// A cache by glyph index, looked up for every character each time text is
// measured or drawn: the index leads straight to the entry, with no hashing.
// Entries keep their addresses while others are added (find's iterator does not).
template <class tValue>
class tGlyphIndexMap
{
public:
    using value_type = std::pair<const FT_UInt, tValue>;
    using iterator = typename std::deque<value_type>::iterator;

    iterator begin() { return fEntries.begin(); }
    iterator end() { return fEntries.end(); }
    size_t size() const { return fEntries.size(); }
    iterator find(FT_UInt index)
    {
        if (index >= fPositions.size() || fPositions[index] < 0)
            return fEntries.end();
        return fEntries.begin() + fPositions[index];
    }
    std::pair<iterator, bool> emplace(FT_UInt index, const tValue& value)
    {
        const iterator found = find(index);
        if (found != fEntries.end())
            return {found, false};
        if (index >= fPositions.size())
            fPositions.resize(size_t(index) + 1, -1);
        fPositions[index] = long(fEntries.size());
        fEntries.emplace_back(index, value);
        return {fEntries.end() - 1, true};
    }
    void clear()
    {
        fEntries.clear();
        fPositions.clear();
    }

private:
    std::deque<value_type> fEntries;
    std::vector<long> fPositions;
};

// Kerning x (26.6) by (left index << 32 | right index), both indices above 0: an
// open-addressed table, since a pair is looked up for every character measured.
class tKerningTable
{
public:
    bool mFind(uint64_t key, FT_Pos& value) const
    {
        if (fKeys.empty())
            return false;
        for (size_t i = mSlot(key);; i = (i + 1) & (fKeys.size() - 1))
        {
            if (fKeys[i] == key)
            {
                value = fValues[i];
                return true;
            }
            if (fKeys[i] == 0)
                return false;
        }
    }
    void mAdd(uint64_t key, FT_Pos value)
    {
        if (2 * (fCount + 1) > fKeys.size())
            mGrow();
        size_t i = mSlot(key);
        while (fKeys[i] != 0 && fKeys[i] != key)
            i = (i + 1) & (fKeys.size() - 1);
        fCount += fKeys[i] == 0 ? 1 : 0;
        fKeys[i] = key;
        fValues[i] = value;
    }

private:
    size_t mSlot(uint64_t key) const
    {
        return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & (fKeys.size() - 1);
    }
    void mGrow()
    {
        std::vector<uint64_t> keys(std::max<size_t>(64, fKeys.size() * 2), 0);
        std::vector<FT_Pos> values(keys.size(), 0);
        keys.swap(fKeys);
        values.swap(fValues);
        fCount = 0;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != 0)
                mAdd(keys[i], values[i]);
    }

    std::vector<uint64_t> fKeys;
    std::vector<FT_Pos> fValues;
    size_t fCount = 0;
};

// One loaded face with its own copy of the font file and its glyph caches, per
// point size.
class tFaceInfo
{
public:
    typedef tGlyphIndexMap<tGlyphInfo> tGlyphMap;
    typedef tGlyphIndexMap<tGlyphMetrics> tMetricsMap;
    // 0 where FreeType has none.
    typedef tKerningTable tKerningMap;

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
    FT_UInt mGetCharIndex(unsigned short character)
    {
        const size_t page = character >> 8;
        if (page < fCharIndexPages.size() && fCharIndexPages[page])
        {
            const FT_UInt index = fCharIndexPages[page][character & 0xFF];
            if (index != kUnknownIndex)
                return index;
        }
        return mAskCharIndex(character);
    }
    // FT_Get_Kerning's x in the default mode at the current size, asked once per
    // pair; 0 where it fails.
    FT_Pos mGetKerning(tKerningMap& kerning, FT_UInt left, FT_UInt right)
    {
        FT_Pos x = 0;
        return kerning.mFind(uint64_t(left) << 32 | right, x) ? x
                                                              : mAskKerning(kerning, left, right);
    }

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
    FT_UInt mAskCharIndex(unsigned short character);
    FT_Pos mAskKerning(tKerningMap& kerning, FT_UInt left, FT_UInt right);

    static constexpr FT_UInt kUnknownIndex = ~FT_UInt(0);
    // Pages of 256 characters, made when a character of the page is first asked.
    std::vector<std::unique_ptr<FT_UInt[]>> fCharIndexPages;
};
