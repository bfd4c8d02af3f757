#pragma once

#include <cstddef>
#include <cstdint>

// Pixel codes of the engine image format: each pixel is a palette index of one,
// two or three bytes, the most frequent colours (the lowest indices) taking one.
// Two thresholds lo <= hi split the first byte b0: below lo it is the whole
// index; from lo to hi - 1 one more byte follows; from hi on two more follow.
// Indices 0 to lo - 1 take one byte, the next (hi - lo) x 256 two and the next
// (256 - hi) x 65536 three.
struct tOts1Thresholds
{
    uint32_t fLo = 256;
    uint32_t fHi = 256;
};

// With lo = 128 and hi = 129 the codes address this many colours, the format's limit.
inline constexpr uint64_t kOts1MaxColors = 8323456;

// The thresholds a file of the given version (1 or 2) uses for a palette of
// count colours; false when the codes cannot address that many.
bool gOts1Thresholds(uint64_t count, int version, tOts1Thresholds& thresholds);

// Writes the code of index into out; the number of bytes (1 to 3).
inline unsigned gOts1EncodeIndex(uint32_t index, tOts1Thresholds t, unsigned char* out)
{
    if (index < t.fLo)
    {
        out[0] = static_cast<unsigned char>(index);
        return 1;
    }
    const uint32_t twoByteEnd = t.fHi * 256 - t.fLo * 255;
    if (index < twoByteEnd)
    {
        const uint32_t o = index - t.fLo;
        out[0] = static_cast<unsigned char>((o >> 8) + t.fLo);
        out[1] = static_cast<unsigned char>(o);
        return 2;
    }
    const uint32_t o = index - twoByteEnd;
    out[0] = static_cast<unsigned char>((o >> 16) + t.fHi);
    out[1] = static_cast<unsigned char>(o >> 8);
    out[2] = static_cast<unsigned char>(o);
    return 3;
}

// Reads one code from the available bytes; the bytes it took, or 0 when the
// code is cut off.
inline unsigned gOts1DecodeIndex(const unsigned char* data, size_t available, tOts1Thresholds t,
                                 uint32_t& index)
{
    if (available == 0)
        return 0;
    const uint32_t b0 = data[0];
    if (b0 < t.fLo)
    {
        index = b0;
        return 1;
    }
    if (b0 < t.fHi)
    {
        if (available < 2)
            return 0;
        index = b0 * 256 + data[1] - t.fLo * 255;
        return 2;
    }
    if (available < 3)
        return 0;
    index = b0 * 65536 - t.fHi * 65280 + uint32_t(data[1]) * 256 - t.fLo * 255 + data[2];
    return 3;
}
