#pragma once

#include <atomic>
#include <cstdint>

// The weights of the area-averaging stretch: entry [a][b][v] at index
// a × 4096 + b × 256 + v holds v × (a + 1) × (b + 1), the value v weighted by a
// vertical coverage of a + 1 and a horizontal coverage of b + 1 sixteenths.
// The sampler forms the same products in two separable passes; the table
// states its arithmetic for whoever needs it as a lookup.
extern int32_t gHighQualityStretchTable[16 * 16 * 256];
// Set once the table is complete; every filling writes the same values.
extern std::atomic<bool> gHighQualityStretchTableInitialized;

void gInitializeHighQualityStretchTable();
