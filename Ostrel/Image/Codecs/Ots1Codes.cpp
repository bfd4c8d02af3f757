/*
 * Picks code thresholds for a palette size, lowering lo while two-byte codes fall short and,
 * beyond 32896 colours, lowering hi for three-byte codes.
 */
#include "Image/Codecs/Ots1Codes.h"

bool gOts1Thresholds(uint64_t count, int version, tOts1Thresholds& t)
{
    if (count > kOts1MaxColors)
        return false;
    if (count <= 511)
    {
        if (version == 1)
            t = {128, 256};
        else
            t = count <= 256 ? tOts1Thresholds{256, 256} : tOts1Thresholds{255, 256};
        return true;
    }
    if (count <= 32896)
    {
        // The most one-byte codes that still leave room for count colours.
        uint32_t lo = 255;
        // Example: 1000 colours give lo = 253, covering 1021 indices.
        while (lo > 128 && 65536 - 255 * uint64_t(lo) < count)
            --lo;
        t = {lo, 256};
        return true;
    }
    uint32_t hi = 255;
    while (hi > 129 && 128 + (hi - 128) * uint64_t(256) + (256 - hi) * uint64_t(65536) < count)
        --hi;
    t = {128, hi};
    return true;
}
