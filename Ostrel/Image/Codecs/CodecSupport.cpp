#include "Image/Codecs/CodecSupport.h"

#include "Image/ImageBuffers.h"

#include <algorithm>
#include <atomic>

namespace
{

std::atomic<uint64_t> gLimit{kMaxDecodedImageBytes};

} // namespace

uint64_t gDecodedImageLimit()
{
    return gLimit.load(std::memory_order_relaxed);
}

void gSetDecodedImageLimit(uint64_t bytes)
{
    gLimit.store(std::min(bytes, kImageBufferLimit), std::memory_order_relaxed);
}

uint32_t gDecodedRowBytes(uint64_t width, uint64_t height, uint32_t depth)
{
    if (width == 0 || height == 0)
        return 0;
    const uint32_t rowBytes = gImageRowBytes(width, depth);
    if (rowBytes == 0 || height > gDecodedImageLimit() / rowBytes)
        return 0;
    return rowBytes;
}
