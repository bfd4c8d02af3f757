#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Loads, stores and channel layouts of the direct-colour depths, shared by the
// pixel utilities and the image workers. Pixels are read as one word: a 16-bit
// word for 15 and 16 bits, blue | green << 8 | red << 16 for 24 bits and the
// whole 32-bit word for 32 bits. Channel 0 is blue, 1 green, 2 red, 3 alpha.
// Loads and stores go through memcpy: buffers handed in need not be aligned.

inline uint32_t gLoadPixel16(const unsigned char* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

inline void gStorePixel16(unsigned char* p, uint32_t v)
{
    const uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(p, &w, 2);
}

inline uint32_t gLoadPixel24(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}

inline void gStorePixel24(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
}

inline uint32_t gLoadPixel32(const unsigned char* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void gStorePixel32(unsigned char* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

// 5- and 6-bit fields widened to 8 bits by repeating their top bits.
inline uint32_t gExpand5To8(uint32_t v)
{
    return (v << 3) | (v >> 2);
}
inline uint32_t gExpand6To8(uint32_t v)
{
    return (v << 2) | (v >> 4);
}

template <int kDepth>
struct tPixelLayout;

template <>
struct tPixelLayout<15>
{
    static constexpr int kDepth = 15;
    static constexpr int kBytes = 2;
    static constexpr int kChannels = 3; // every channel the filters touch
    static constexpr int kShift[4] = {0, 5, 10, 0};
    static constexpr int kMax[4] = {31, 31, 31, 0};
    static constexpr int kScale[3] = {1, 1, 1}; // amount multiplier of each colour channel
    static uint32_t load(const unsigned char* p) { return gLoadPixel16(p); }
    static void store(unsigned char* p, uint32_t v) { gStorePixel16(p, v); }
};

template <>
struct tPixelLayout<16>
{
    static constexpr int kDepth = 16;
    static constexpr int kBytes = 2;
    static constexpr int kChannels = 3;
    static constexpr int kShift[4] = {0, 5, 11, 0};
    static constexpr int kMax[4] = {31, 63, 31, 0};
    static constexpr int kScale[3] = {1, 2, 1};
    static uint32_t load(const unsigned char* p) { return gLoadPixel16(p); }
    static void store(unsigned char* p, uint32_t v) { gStorePixel16(p, v); }
};

template <>
struct tPixelLayout<24>
{
    static constexpr int kDepth = 24;
    static constexpr int kBytes = 3;
    static constexpr int kChannels = 3;
    static constexpr int kShift[4] = {0, 8, 16, 0};
    static constexpr int kMax[4] = {255, 255, 255, 0};
    static constexpr int kScale[3] = {1, 1, 1};
    static uint32_t load(const unsigned char* p) { return gLoadPixel24(p); }
    static void store(unsigned char* p, uint32_t v) { gStorePixel24(p, v); }
};

template <>
struct tPixelLayout<32>
{
    static constexpr int kDepth = 32;
    static constexpr int kBytes = 4;
    static constexpr int kChannels = 4; // alpha included
    static constexpr int kShift[4] = {0, 8, 16, 24};
    static constexpr int kMax[4] = {255, 255, 255, 255};
    static constexpr int kScale[3] = {1, 1, 1};
    static uint32_t load(const unsigned char* p) { return gLoadPixel32(p); }
    static void store(unsigned char* p, uint32_t v) { gStorePixel32(p, v); }
};

template <class L>
inline int gGetChannel(uint32_t pixel, int channel)
{
    return static_cast<int>((pixel >> L::kShift[channel]) & uint32_t(L::kMax[channel]));
}

template <class L>
inline uint32_t gWithChannel(uint32_t pixel, int channel, int value)
{
    const uint32_t mask = uint32_t(L::kMax[channel]) << L::kShift[channel];
    return (pixel & ~mask) | (uint32_t(value) << L::kShift[channel]);
}

inline int gClampChannel(long value, int maximum)
{
    return value < 0 ? 0 : value > maximum ? maximum : static_cast<int>(value);
}

// Calls f with a tPixelLayout of the depth; false for depths without one.
template <class F>
inline bool gWithPixelLayout(long depth, F&& f)
{
    switch (depth)
    {
    case 15:
        f(tPixelLayout<15>{});
        return true;
    case 16:
        f(tPixelLayout<16>{});
        return true;
    case 24:
        f(tPixelLayout<24>{});
        return true;
    case 32:
        f(tPixelLayout<32>{});
        return true;
    default:
        return false;
    }
}

inline unsigned char* gRowAt(unsigned char* base, long row, long rowBytes)
{
    return base + static_cast<ptrdiff_t>(row) * static_cast<ptrdiff_t>(rowBytes);
}

inline const unsigned char* gRowAt(const unsigned char* base, long row, long rowBytes)
{
    return base + static_cast<ptrdiff_t>(row) * static_cast<ptrdiff_t>(rowBytes);
}
