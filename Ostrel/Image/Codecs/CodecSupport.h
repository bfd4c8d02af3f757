#pragma once

#include "IOInterface/tIOStreamBytes.h"

#include <cstdint>

// What every decoder of the engine checks before it trusts a file. The whole-block
// reads and the little-endian fields come from tIOStreamBytes.

// The most pixel bytes a decoder allocates for one picture: by default 1 GiB,
// several times the largest comic page, far below what a forged header can ask
// for. A program that reads only small pictures may lower it.
inline constexpr uint64_t kMaxDecodedImageBytes = uint64_t(1) << 30;
uint64_t gDecodedImageLimit();
void gSetDecodedImageLimit(uint64_t bytes);

// Row width of a decoded picture of that size and storage depth, or 0 when a
// side is 0 or the pixels would pass the limit.
uint32_t gDecodedRowBytes(uint64_t width, uint64_t height, uint32_t depth);
