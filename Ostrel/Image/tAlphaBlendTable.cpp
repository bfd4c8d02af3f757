/*
 * Builds the three-index lookup of tAlphaBlendTable, [alpha][destination][source], for fields of
 * kValues levels, and blends 15- and 16-bit words with one level of it through sBlend. Each entry
 * is the already-mixed field, so a blend needs no arithmetic beyond lookups. Blend calls do
 * nothing until mInitAlphaTable or mSetFixedAlphaValue has succeeded. A rebuild for a new maximum
 * clears the fixed level.
 */
#include "Image/tAlphaBlendTable.h"

#include <algorithm>
#include <new>

template <int kValues>
bool tAlphaBlendTable<kValues>::mInitAlphaTable(unsigned char maximum)
{
    if (maximum < 1)
        return false;
    if (fTable != nullptr && fCurrentMaximum == maximum)
        return true;
    mCleanUp();
    int32_t* table = new (std::nothrow) int32_t[size_t(maximum + 1) * kLevelSize];
    if (table == nullptr)
        return false;
    // Single precision and one addition of w per source step, so that the
    // entries round exactly as they always have.
    const float step = 1.0f / float(maximum);
    int32_t* entry = table;
    for (int a = 0; a <= maximum; ++a)
    {
        const float w = step * float(a);
        for (int d = 0; d < kValues; ++d)
        {
            // Example: kValues 32, maximum 31, a 16 gives w ≈ 0.516; d 10, s 20 gives about 4.84 +
            // 10.32 + 0.49 = 15.65, stored as 15.
            float value = float(d) * (1.0f - w) + 0.49f;
            for (int s = 0; s < kValues; ++s, value += w)
                *entry++ = int32_t(value);
        }
    }
    fTable = table;
    fCurrentMaximum = maximum;
    return true;
}

template <int kValues>
bool tAlphaBlendTable<kValues>::mSetFixedAlphaValue(unsigned char alpha, unsigned char maximum)
{
    if (!mInitAlphaTable(maximum))
        return false;
    // Alphas above the maximum take the maximum's level.
    fFixedLevel = mGetLevel(std::min(alpha, maximum));
    return true;
}

template <int kValues>
void tAlphaBlendTable<kValues>::mCleanUp()
{
    delete[] fTable;
    fTable = nullptr;
    fFixedLevel = nullptr;
}

// The members are defined only in this file, so each table size in use is instantiated here.
template class tAlphaBlendTable<2>;
template class tAlphaBlendTable<16>;
template class tAlphaBlendTable<32>;

namespace
{

template <class Table>
void blendWord(const Table& table, unsigned short& dst, unsigned short src, long alpha)
{
    // alpha 255 copies src before any clamping, whatever the maximum. Other values are clamped, so
    // with maximum 31, alpha 100 blends at level 31.
    if (alpha == 0 || !table.mIsBuilt())
        return;
    if (alpha == 255)
    {
        dst = src;
        return;
    }
    const uint32_t level = uint32_t(std::clamp<long>(alpha, 0, table.mGetMaximum()));
    dst = static_cast<unsigned short>(Table::sBlend(table.mGetLevel(level), dst, src));
}

template <class Table>
void fixedBlendWord(const Table& table, unsigned short& dst, unsigned short src)
{
    // This stays a no-op until mSetFixedAlphaValue succeeds, and again after mCleanUp or a
    // rebuild.
    if (table.mGetFixedLevel() != nullptr)
        dst = static_cast<unsigned short>(Table::sBlend(table.mGetFixedLevel(), dst, src));
}

} // namespace

void tAlphaBlend15Table::mBlend(unsigned short& dst, unsigned short src, long alpha) const
{
    blendWord(*this, dst, src, alpha);
}

void tAlphaBlend15Table::mFixedBlend(unsigned short& dst, unsigned short src) const
{
    fixedBlendWord(*this, dst, src);
}

void tAlphaBlend16Table::mBlend(unsigned short& dst, unsigned short src, long alpha) const
{
    blendWord(*this, dst, src, alpha);
}

void tAlphaBlend16Table::mFixedBlend(unsigned short& dst, unsigned short src) const
{
    fixedBlendWord(*this, dst, src);
}

tAlphaBlend1Table gAlphaBlend1Table;
tAlphaBlend1Table gOverlayBlend1Table;
tAlphaBlend4Table gAlphaBlend4Table;
tAlphaBlend4Table gOverlayBlend4Table;
tAlphaBlend15Table gAlphaBlend15Table;
tAlphaBlend15Table gOverlayBlend15Table;
tAlphaBlend16Table gAlphaBlend16Table;
tAlphaBlend16Table gOverlayBlend16Table;
