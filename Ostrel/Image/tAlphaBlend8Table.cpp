/*
 * Builds the [alpha][value] lookup of tAlphaBlend8Table and blends packed red-green-blue words
 * through it. mInitAlphaTable allocates maximum + 1 rows of 256 entries, and the blend calls do
 * nothing until it has succeeded. mSetFixedAlphaValue builds the table when needed and points the
 * two fixed rows at levels that sum to the maximum.
 */
#include "Image/tAlphaBlend8Table.h"

#include <algorithm>
#include <new>

bool tAlphaBlend8Table::mInitAlphaTable(unsigned char maximum)
{
    // A maximum of 0 is refused, since step divides by it.
    if (maximum < 1)
        return false;
    if (fTable != nullptr && fCurrentMaximum == maximum)
        return true;
    // A rebuild also clears the fixed rows, which pointed into the old table. After an allocation
    // failure the object stays unbuilt.
    mCleanUp();
    int32_t* table = new (std::nothrow) int32_t[size_t(maximum + 1) * 256];
    if (table == nullptr)
        return false;
    const float step = 1.0f / float(maximum);
    int32_t* entry = table;
    for (int a = 0; a <= maximum; ++a)
    {
        const float w = step * float(a);
        float value = 0.49f;
        for (int v = 0; v < 256; ++v, value += w)
            *entry++ = int32_t(value);
    }
    fTable = table;
    fCurrentMaximum = maximum;
    fCurrentMaximumTimes256 = maximum * 256;
    return true;
}

bool tAlphaBlend8Table::mSetFixedAlphaValue(unsigned char alpha, unsigned char maximum)
{
    if (!mInitAlphaTable(maximum))
        return false;
    // Example: maximum 255, alpha 64 gives source level 64 and destination level 191.
    const unsigned char level = std::min(alpha, maximum);
    fFixedSourceRow = mGetLevel(level);
    fFixedDestinationRow = mGetLevel(uint32_t(maximum - level));
    return true;
}

void tAlphaBlend8Table::mCleanUp()
{
    delete[] fTable;
    fTable = nullptr;
    fFixedSourceRow = nullptr;
    fFixedDestinationRow = nullptr;
}

void tAlphaBlend8Table::mBlend32(unsigned long& dst, unsigned long src, long alpha) const
{
    if (fTable == nullptr)
        return;
    // The result's top byte is 0, so any alpha in dst is lost.
    const uint32_t level = uint32_t(std::clamp<long>(alpha, 0, fCurrentMaximum));
    dst = sBlend32(mGetLevel(level), mGetLevel(uint32_t(fCurrentMaximum) - level), uint32_t(dst),
                   uint32_t(src));
}

void tAlphaBlend8Table::mBlend32UseSrcAlpha(unsigned long& dst, unsigned long src) const
{
    // With a maximum under 255, larger source alphas blend at the maximum.
    mBlend32(dst, src, long((src >> 24) & 255));
}

void tAlphaBlend8Table::mFixedBlend32(unsigned long& dst, unsigned long src) const
{
    if (fFixedSourceRow != nullptr)
        dst = sBlend32(fFixedSourceRow, fFixedDestinationRow, uint32_t(dst), uint32_t(src));
}

tAlphaBlend8Table gAlphaBlend8Table;
tAlphaBlend8Table gOverlayBlend8Table;
tAlphaBlend8Table gAlphaBlend32Table;
tAlphaBlend8Table gOverlayBlend32Table;
