#pragma once

#include <cstdint>

// Blend table with two indices, [alpha][value], for 8-bit channels: entry
// [a][v] is v × w rounded as the tables always have been (single precision,
// w = (1 / m) × a added once per value step, starting at 0.49). A channel
// blends as entry [a][source] + entry [m − a][destination]; the two roundings
// never carry a sum above 255. Building is lazy and repeated only when the
// maximum changes.
class tAlphaBlend8Table
{
public:
    constexpr tAlphaBlend8Table() = default;
    tAlphaBlend8Table(const tAlphaBlend8Table&) = delete;
    tAlphaBlend8Table& operator=(const tAlphaBlend8Table&) = delete;
    ~tAlphaBlend8Table() { mCleanUp(); }

    bool mInitAlphaTable(unsigned char maximum);
    // Fixed source row: level alpha (at most the maximum); fixed destination
    // row: level maximum − alpha.
    bool mSetFixedAlphaValue(unsigned char alpha, unsigned char maximum);
    void mCleanUp();

    int32_t mGetMaximum() const { return fCurrentMaximum; }
    bool mIsBuilt() const { return fTable != nullptr; }
    const int32_t* mGetLevel(uint32_t alpha) const { return fTable + alpha * 256; }
    const int32_t* mGetFixedSourceRow() const { return fFixedSourceRow; }
    const int32_t* mGetFixedDestinationRow() const { return fFixedDestinationRow; }

    // Red, green and blue (bits 16-23, 8-15, 0-7) blended; the fourth byte is 0.
    static uint32_t sBlend32(const int32_t* srcLevel, const int32_t* dstLevel, uint32_t dst,
                             uint32_t src)
    {
        const uint32_t b = uint32_t(srcLevel[src & 255] + dstLevel[dst & 255]);
        const uint32_t g = uint32_t(srcLevel[(src >> 8) & 255] + dstLevel[(dst >> 8) & 255]);
        const uint32_t r = uint32_t(srcLevel[(src >> 16) & 255] + dstLevel[(dst >> 16) & 255]);
        return r << 16 | g << 8 | b;
    }

    // Levels above the maximum count as the maximum.
    void mBlend32(unsigned long& dst, unsigned long src, long alpha) const;
    void mBlend32UseSrcAlpha(unsigned long& dst, unsigned long src) const;
    void mFixedBlend32(unsigned long& dst, unsigned long src) const;

private:
    int32_t fCurrentMaximum = 255;
    int32_t fCurrentMaximumTimes256 = 255 * 256;
    int32_t* fTable = nullptr;
    const int32_t* fFixedSourceRow = nullptr;
    const int32_t* fFixedDestinationRow = nullptr;
};

extern tAlphaBlend8Table gAlphaBlend8Table;
extern tAlphaBlend8Table gOverlayBlend8Table;
extern tAlphaBlend8Table gAlphaBlend32Table;
extern tAlphaBlend8Table gOverlayBlend32Table;
