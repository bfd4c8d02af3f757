/*
 * Reads a stream into one heap buffer up to the size the stream states. It starts with a block of
 * at most 4 MiB and doubles the block each time it fills, so a stream that under-delivers never
 * forces one allocation of its full claimed size.
 */
#include "Source/ComicBook/qReadStatedBytes.h"

#include "IOInterface/tIOInterface.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{

// The first block the bytes go into before the stated size is trusted.
constexpr uint64_t kFirstReadBlock = 4ull << 20;

} // namespace

std::unique_ptr<unsigned char[]> qReadStatedBytes(tIOInterface* stream, uint64_t maxBytes,
                                                  uint64_t& size, uint64_t spare)
{
    size = 0;
    if (stream == nullptr || !stream->mIsOpenForRead())
        return nullptr;
    const uint64_t stated = stream->mGetSize();
    if (stated == 0 || stated > maxBytes)
        return nullptr;
    // Each allocation also reserves spare bytes for the zero tail. For example, a stated 10 MiB
    // stream gets 4 MiB, then 8 MiB, then 10 MiB, because the last step is capped at the stated
    // size.
    uint64_t capacity = std::min(stated, kFirstReadBlock);
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[capacity + spare]);
    uint64_t got = 0;
    while (bytes != nullptr && got < stated)
    {
        if (got == capacity)
        {
            const uint64_t larger = std::min(stated, 2 * capacity);
            std::unique_ptr<unsigned char[]> grown(
                new (std::nothrow) unsigned char[larger + spare]);
            // When the larger allocation fails, grown is null. The move frees the old block and
            // leaves bytes null, which ends the loop and returns null.
            if (grown != nullptr)
                std::memcpy(grown.get(), bytes.get(), got);
            bytes = std::move(grown);
            capacity = larger;
            continue;
        }
        const uint64_t n = stream->mRead(bytes.get() + got, capacity - got);
        // A read of zero before the stated size means the stream ended early. got then differs
        // from stated, so the result is null.
        if (n == 0)
            break;
        got += n;
    }
    if (bytes == nullptr || got != stated)
        return nullptr;
    std::memset(bytes.get() + got, 0, spare);
    size = got;
    return bytes;
}
