#pragma once

// Little-endian fields appended to the byte vectors of the tests' archive writers.

#include "IOInterface/tIOStreamBytes.h"

#include <cstdint>
#include <vector>

inline void gAppendLE16(std::vector<unsigned char>& out, uint16_t v)
{
    unsigned char bytes[2];
    gPutLE16(bytes, v);
    for (unsigned char byte : bytes)
        out.push_back(byte);
}

inline void gAppendLE32(std::vector<unsigned char>& out, uint32_t v)
{
    unsigned char bytes[4];
    gPutLE32(bytes, v);
    for (unsigned char byte : bytes)
        out.push_back(byte);
}
