#pragma once

// Tiny files that state far more picture than they hold, each made byte by
// byte: for the tests and the benchmark of what reading them costs.

#include <cstdint>
#include <vector>

namespace HostileFiles
{

using tBytes = std::vector<unsigned char>;

// Little-endian fields for hand-made files (wider than 8 bytes: zero-extended).
inline void putLE(tBytes& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(i < 8 ? static_cast<unsigned char>(value >> (8 * i)) : 0);
}

inline void putBE(tBytes& out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// An 8-bit run-length BMP stating width × height whose runs are four bytes:
// one run of two pixels and the end of the picture.
inline tBytes runLengthBMP(uint32_t width, uint32_t height)
{
    const tBytes runs{2, 5, 0, 1};
    const uint32_t offset = 14 + 40 + 4;
    tBytes out{'B', 'M'};
    putLE(out, offset + runs.size(), 4);
    putLE(out, 0, 4);
    putLE(out, offset, 4);
    putLE(out, 40, 4);
    putLE(out, width, 4);
    putLE(out, height, 4);
    putLE(out, 1, 2);
    putLE(out, 8, 2);
    putLE(out, 1, 4); // run-length, 8 bits
    putLE(out, runs.size(), 4);
    putLE(out, 0, 8);
    putLE(out, 1, 4); // one palette entry
    putLE(out, 0, 4);
    putLE(out, 0x00FFFFFF, 4);
    out.insert(out.end(), runs.begin(), runs.end());
    return out;
}

// A grey progressive JPEG stating width × height with that many scans, each
// a header and no coded data.
inline tBytes progressiveJPEG(uint32_t width, uint32_t height, int scans)
{
    tBytes out{0xFF, 0xD8};
    // Start of a progressive frame: 8 bits, one component, no subsampling.
    const tBytes frame{0xFF, 0xC2, 0x00, 0x0B, 0x08};
    out.insert(out.end(), frame.begin(), frame.end());
    putBE(out, height, 2);
    putBE(out, width, 2);
    const tBytes component{0x01, 0x01, 0x11, 0x00};
    out.insert(out.end(), component.begin(), component.end());
    for (int i = 0; i < scans; ++i)
    {
        // The first scan of the DC coefficients, again and again.
        const tBytes scan{0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00};
        out.insert(out.end(), scan.begin(), scan.end());
    }
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

// A PNG of one grey pixel whose text chunk states 2 GiB and holds three
// bytes: the file ends there.
inline tBytes lyingChunkPNG()
{
    tBytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The header chunk and its check value.
    const tBytes header{0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0,
                        0x3A, 0x7E, 0x9B, 0x55};
    out.insert(out.end(), header.begin(), header.end());
    putBE(out, 0x7FFF0000, 4);
    const tBytes text{'t', 'E', 'X', 't', 'a', 0, 'b'};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// A GIF whose screen and only frame are width × height, with a few bytes of
// coded pixels.
inline tBytes largeFrameGIF(uint32_t width, uint32_t height)
{
    tBytes out{'G', 'I', 'F', '8', '9', 'a'};
    putLE(out, width, 2);
    putLE(out, height, 2);
    // A global palette of two colours.
    const tBytes screen{0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    out.insert(out.end(), screen.begin(), screen.end());
    out.push_back(0x2C);
    putLE(out, 0, 4);
    putLE(out, width, 2);
    putLE(out, height, 2);
    const tBytes pixels{0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// A 24-bit TGA header stating width × height, and three bytes of pixels.
inline tBytes largeTGA(uint32_t width, uint32_t height)
{
    tBytes out{0, 0, 2};
    putLE(out, 0, 5);
    putLE(out, 0, 4);
    putLE(out, width, 2);
    putLE(out, height, 2);
    out.push_back(24);
    out.push_back(0);
    putLE(out, 0x808080, 3);
    return out;
}

// An SGI header stating width × height, three channels of 8 bits, stored
// plainly, and a few bytes of pixels.
inline tBytes largeSGI(uint32_t width, uint32_t height)
{
    tBytes out;
    putBE(out, 474, 2);
    out.push_back(0); // not run-length
    out.push_back(1); // one byte a sample
    putBE(out, 3, 2);
    putBE(out, width, 2);
    putBE(out, height, 2);
    putBE(out, 3, 2);
    putBE(out, 0, 4);
    putBE(out, 255, 4);
    out.resize(512, 0);
    putLE(out, 0, 4);
    return out;
}

} // namespace HostileFiles
