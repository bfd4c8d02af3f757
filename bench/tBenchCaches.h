#pragma once

// Timing a pass over a large structure right after building it favours the
// small sizes: a small structure is still in the processor's caches, a large
// one cannot be. Emptying the caches before each timed run lets every size
// start from memory.

#include <cstddef>
#include <vector>

// Writes a buffer larger than the processor's caches, pushing out what they hold.
inline void gEmptyCaches()
{
    static std::vector<char> buffer(std::size_t(128) << 20);
    for (std::size_t i = 0; i < buffer.size(); i += 64)
        buffer[i] = char(buffer[i] + 1);
}
