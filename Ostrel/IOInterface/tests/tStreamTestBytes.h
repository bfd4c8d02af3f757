#pragma once

#include <cstddef>
#include <vector>

using tStreamBytes = std::vector<unsigned char>;

// Bytes that differ from their neighbours and do not repeat with any short period.
inline tStreamBytes MakeStreamPattern(size_t size, unsigned seed = 1)
{
    tStreamBytes bytes(size);
    unsigned state = seed * 2654435761u + 12345u;
    for (size_t i = 0; i < size; ++i)
    {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<unsigned char>(state >> 16);
    }
    return bytes;
}
