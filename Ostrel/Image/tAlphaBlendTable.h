#pragma once

#include <cstdint>

// Blend tables with three indices, [alpha][destination][source], for channels
// of kValues values: 2 (1-bit pixels), 16 (4-bit pixels) and 32 (5-bit fields of
// 15- and 16-bit pixels). A table is built for one maximum alpha m and holds
// the levels 0 to m; entry [a][d][s] is d (1 − w) + s w rounded as the tables
// always have been, in single precision with w = (1 / m) × a and 0.49 added.
// Building is lazy and repeated only when the maximum changes.
template <int kValues>
class tAlphaBlendTable
{
public:
    static constexpr int kLevelSize = kValues * kValues;

    constexpr tAlphaBlendTable() = default;
    tAlphaBlendTable(const tAlphaBlendTable&) = delete;
    tAlphaBlendTable& operator=(const tAlphaBlendTable&) = delete;
    ~tAlphaBlendTable() { mCleanUp(); }

    // False for a maximum below 1 or when the table cannot be allocated.
    bool mInitAlphaTable(unsigned char maximum);
    // Builds the table for the maximum and chooses the level alpha (at most the
    // maximum) as the fixed level.
    bool mSetFixedAlphaValue(unsigned char alpha, unsigned char maximum);
    void mCleanUp();

    int32_t mGetMaximum() const { return fCurrentMaximum; }
    bool mIsBuilt() const { return fTable != nullptr; }
    // The kValues × kValues entries of one level, indexed destination × kValues + source.
    const int32_t* mGetLevel(uint32_t alpha) const { return fTable + alpha * kLevelSize; }
    const int32_t* mGetFixedLevel() const { return fFixedLevel; }
    int32_t mGetEntry(uint32_t alpha, uint32_t dst, uint32_t src) const
    {
        return mGetLevel(alpha)[dst * kValues + src];
    }

private:
    int32_t fCurrentMaximum = 255;
    int32_t* fTable = nullptr;
    const int32_t* fFixedLevel = nullptr;
};

extern template class tAlphaBlendTable<2>;
extern template class tAlphaBlendTable<16>;
extern template class tAlphaBlendTable<32>;

class tAlphaBlend1Table : public tAlphaBlendTable<2>
{
};

class tAlphaBlend4Table : public tAlphaBlendTable<16>
{
};

// 15-bit pixels: red bits 10-14, green 5-9, blue 0-4, blended in place.
class tAlphaBlend15Table : public tAlphaBlendTable<32>
{
public:
    static uint32_t sBlend(const int32_t* level, uint32_t dst, uint32_t src)
    {
        const uint32_t r = uint32_t(level[((dst >> 10) & 31) * 32 + ((src >> 10) & 31)]);
        const uint32_t g = uint32_t(level[((dst >> 5) & 31) * 32 + ((src >> 5) & 31)]);
        const uint32_t b = uint32_t(level[(dst & 31) * 32 + (src & 31)]);
        return (dst & 0x8000) | r << 10 | g << 5 | b;
    }

    // Alpha 0 keeps the destination and 255 stores the source whatever the
    // maximum; other levels above the maximum count as the maximum.
    void mBlend(unsigned short& dst, unsigned short src, long alpha) const;
    void mFixedBlend(unsigned short& dst, unsigned short src) const;
};

// 16-bit pixels: red and blue as 5-bit values, green through its upper five bits
// (6-10); the blended green has 0 in bit 5.
class tAlphaBlend16Table : public tAlphaBlendTable<32>
{
public:
    static uint32_t sBlend(const int32_t* level, uint32_t dst, uint32_t src)
    {
        const uint32_t r = uint32_t(level[((dst >> 11) & 31) * 32 + ((src >> 11) & 31)]);
        const uint32_t g = uint32_t(level[((dst >> 6) & 31) * 32 + ((src >> 6) & 31)]);
        const uint32_t b = uint32_t(level[(dst & 31) * 32 + (src & 31)]);
        return r << 11 | g << 6 | b;
    }

    void mBlend(unsigned short& dst, unsigned short src, long alpha) const;
    void mFixedBlend(unsigned short& dst, unsigned short src) const;
};

extern tAlphaBlend1Table gAlphaBlend1Table;
extern tAlphaBlend1Table gOverlayBlend1Table;
extern tAlphaBlend4Table gAlphaBlend4Table;
extern tAlphaBlend4Table gOverlayBlend4Table;
extern tAlphaBlend15Table gAlphaBlend15Table;
extern tAlphaBlend15Table gOverlayBlend15Table;
extern tAlphaBlend16Table gAlphaBlend16Table;
extern tAlphaBlend16Table gOverlayBlend16Table;
