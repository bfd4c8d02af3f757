/*
 * Fills the shared stretch weight table once and then marks it ready.
 */
#include "Image/HighQualityStretchTable.h"

int32_t gHighQualityStretchTable[16 * 16 * 256];
std::atomic<bool> gHighQualityStretchTableInitialized{false};

void gInitializeHighQualityStretchTable()
{
    // The acquire load pairs with the release store below, so a caller that sees true also sees
    // the filled table. Racing callers may both fill it, but they write equal values.
    if (gHighQualityStretchTableInitialized.load(std::memory_order_acquire))
        return;
    // The weight is symmetric in a and b, so each pass writes both entries. For a = 3, b = 1, v =
    // 10, it writes 80 at index 12554 and at index 4874.
    for (int32_t a = 0; a < 16; ++a)
        for (int32_t b = 0; b <= a; ++b)
            for (int32_t v = 0; v < 256; ++v)
            {
                const int32_t weighted = v * (a + 1) * (b + 1);
                gHighQualityStretchTable[a * 4096 + b * 256 + v] = weighted;
                gHighQualityStretchTable[b * 4096 + a * 256 + v] = weighted;
            }
    gHighQualityStretchTableInitialized.store(true, std::memory_order_release);
}
