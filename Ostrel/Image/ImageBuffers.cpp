/*
 * Keeps the pixel limit as a process-wide atomic plus a thread-local bound that scopes can lower.
 * The size helpers check every product against that limit by division, so no product can overflow,
 * and the allocators return null instead of a buffer smaller than asked.
 */
#include "Image/ImageBuffers.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace
{

std::atomic<uint64_t> gPixelLimit{kMaxImagePixels};
// The default is the largest value, so only the process limit counts until a scope lowers it.
thread_local uint64_t gThreadPixelLimit = std::numeric_limits<uint64_t>::max();

} // namespace

uint64_t gImagePixelLimit()
{
    return std::min(gPixelLimit.load(std::memory_order_relaxed), gThreadPixelLimit);
}

// Takes the minimum, so a nested scope can never raise the limit. The destructor restores the
// saved value, which relies on scopes ending in reverse order on their thread.
tImagePixelLimitScope::tImagePixelLimitScope(uint64_t pixels) : fBefore(gThreadPixelLimit)
{
    gThreadPixelLimit = std::min(fBefore, pixels);
}

tImagePixelLimitScope::~tImagePixelLimitScope()
{
    gThreadPixelLimit = fBefore;
}

void gSetImagePixelLimit(uint64_t pixels)
{
    // Requests above kMaxImagePixels are clamped to it.
    gPixelLimit.store(std::min(pixels, kMaxImagePixels), std::memory_order_relaxed);
}

bool gImagePixelsFit(uint64_t width, uint64_t height)
{
    // Height is checked for zero before the division. Dividing rather than multiplying avoids
    // overflow: with a limit of 2^28 and height 2^14, width may be at most 2^14.
    return width != 0 && height != 0 && width <= gImagePixelLimit() / height;
}

uint64_t gImageBufferLimit()
{
    return 8 * gImagePixelLimit();
}

uint32_t gImageRowBytes(uint64_t width, uint64_t depth)
{
    // Ensures width × depth + 31 cannot wrap. For example, width 3 at depth 24 gives (72 + 31) /
    // 32 × 4 = 12 bytes.
    if (depth != 0 && width > (std::numeric_limits<uint64_t>::max() - 31) / depth)
        return 0;
    const uint64_t bytes = (width * depth + 31) / 32 * 4;
    if (bytes > std::numeric_limits<uint32_t>::max())
        return 0;
    return static_cast<uint32_t>(bytes);
}

size_t gImageBufferBytes(uint64_t rows, uint64_t rowBytes)
{
    if (rows == 0 || rowBytes == 0)
        return 0;
    // Divides rather than multiplies, so an oversized pair gives 0 instead of a wrapped product.
    if (rows > gImageBufferLimit() / rowBytes)
        return 0;
    return static_cast<size_t>(rows * rowBytes);
}

unsigned char* gNewImageBuffer(uint64_t rows, uint64_t rowBytes)
{
    const size_t bytes = gImageBufferBytes(rows, rowBytes);
    if (bytes == 0)
        return nullptr;
    // The trailing () zeroes every byte.
    return new (std::nothrow) unsigned char[bytes]();
}

unsigned char* gNewUnclearedImageBuffer(uint64_t rows, uint64_t rowBytes, uint64_t pixelBytes)
{
    const size_t bytes = gImageBufferBytes(rows, rowBytes);
    if (bytes == 0)
        return nullptr;
    unsigned char* buffer = new (std::nothrow) unsigned char[bytes];
    // Only the padding after pixelBytes is cleared. When pixelBytes is at least rowBytes, nothing
    // is cleared.
    if (buffer != nullptr && pixelBytes < rowBytes)
        for (uint64_t y = 0; y < rows; ++y)
            std::memset(buffer + y * rowBytes + pixelBytes, 0, rowBytes - pixelBytes);
    return buffer;
}
