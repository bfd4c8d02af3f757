#pragma once

#include "IOInterface/tIOStreamBytes.h"

#include <cstdint>

// What every decoder of the engine checks before it trusts a file. The whole-block
// reads and the little-endian fields come from tIOStreamBytes.

// Row width of a decoded picture of that size and storage depth, or 0 when a
// side is 0 or the picture has more pixels than the image pixel limit
// (ImageBuffers.h) allows.
uint32_t gDecodedRowBytes(uint64_t width, uint64_t height, uint32_t depth);
