// Writes the screen of an X virtual frame buffer started with -fbdir (the
// screen file is an XWD image the server keeps current) as a PNG.
//
//   XvfbScreenToPNG FOLDER/Xvfb_screen0 OUT.png

#include "Files/tIOUtils.h"
#include "Image/Codecs/tBMPImage.h"
#include "Image/Codecs/tPNGImage.h"
#include "StringsAndText/tString.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{

// The header's 32-bit fields, in file order.
enum eXwdField
{
    // Indices into the header read as 32-bit big-endian words, so field k starts at byte 4 × k;
    // the fields between the listed ones are read but not used.
    kHeaderSize = 0,
    kFileVersion = 1,
    kPixmapFormat = 2,
    kPixmapWidth = 4,
    kPixmapHeight = 5,
    kByteOrder = 7,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kRedMask = 14,
    kGreenMask = 15,
    kBlueMask = 16,
    kColorCount = 19,
    // Twenty-five words, 100 bytes: the shortest header Decode accepts.
    kFieldCount = 25
};

constexpr uint32_t kZPixmap = 2;
constexpr uint32_t kXwdVersion = 7;
constexpr uint32_t kColorEntryBytes = 12;
// Upper bound on width and height; a 16384 × 16384 screen already needs 1 GiB of BGRA.
constexpr uint32_t kMaxSide = 16384;

uint32_t BigEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The 8-bit value of a channel under its mask.
unsigned char Channel(uint32_t pixel, uint32_t mask)
{
    // A zero mask would never end the shift loop below, so such a channel reads as 0.
    if (mask == 0)
        return 0;
    // Shifts the mask down to its lowest set bit and scales the field so its top value becomes
    // 255; for the 5-bit mask 0xF800 the shift is 11 and top is 31, so a field of 16 gives 16 ×
    // 255 / 31 = 131.
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const uint32_t top = mask >> shift;
    return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / top);
}

// Converts a command-line path to the form tIOUtils and the codecs take.
tString Neutral(const char* path)
{
    tString neutral;
    tIOUtils::mNativeToNeutralFileName(tString(reinterpret_cast<const unsigned char*>(path)),
                                       neutral);
    return neutral;
}

// Top-down BGRA pixels of the screen; false when the file is no screen image
// this program reads.
bool Decode(const unsigned char* file, unsigned long long size, std::vector<unsigned char>& bgra,
            uint32_t& width, uint32_t& height)
{
    // Too short to hold the fixed header words.
    if (size < kFieldCount * 4)
        return false;
    uint32_t field[kFieldCount];
    for (int i = 0; i < kFieldCount; ++i)
        field[i] = BigEndian32(file + 4 * i);
    width = field[kPixmapWidth];
    height = field[kPixmapHeight];
    const uint32_t bitsPerPixel = field[kBitsPerPixel];
    const uint64_t bytesPerLine = field[kBytesPerLine];
    // Only version 7 ZPixmap files with 24 or 32 bits per pixel, sides from 1 to 16384 and rows
    // long enough for width pixels pass; 1024 pixels at 32 bits need at least 4096 bytes per line.
    if (field[kHeaderSize] < kFieldCount * 4 || field[kFileVersion] != kXwdVersion ||
        field[kPixmapFormat] != kZPixmap || width == 0 || height == 0 || width > kMaxSide ||
        height > kMaxSide || (bitsPerPixel != 24 && bitsPerPixel != 32) ||
        bytesPerLine < uint64_t(width) * (bitsPerPixel / 8))
        return false;
    // Pixel rows start after the header, whose size may run past the fixed words, and after the
    // colour map of 12 bytes per entry; the sum is taken in 64 bits so it cannot wrap.
    const uint64_t pixels =
        uint64_t(field[kHeaderSize]) + uint64_t(field[kColorCount]) * kColorEntryBytes;
    // With this check every read below lies in the file: row y starts at pixels + bytesPerLine × y
    // and reads at most bytesPerLine bytes.
    if (pixels + bytesPerLine * height > size)
        return false;
    // A byte order of 1 puts the most significant pixel byte first; any other value is read least
    // significant first.
    const bool mostSignificantFirst = field[kByteOrder] == 1;
    const uint32_t bytes = bitsPerPixel / 8;
    // Filled with 255 so the alpha byte of each pixel, never written below, stays opaque.
    bgra.assign(size_t(width) * height * 4, 255);
    for (uint32_t y = 0; y < height; ++y)
    {
        const unsigned char* row = file + pixels + bytesPerLine * y;
        for (uint32_t x = 0; x < width; ++x)
        {
            const unsigned char* p = row + size_t(x) * bytes;
            uint32_t pixel = 0;
            // Assembles the pixel from its bytes in the file's order: read least significant
            // first, the 24-bit bytes 0x11 0x22 0x33 give 0x332211.
            for (uint32_t b = 0; b < bytes; ++b)
                pixel |= uint32_t(p[mostSignificantFirst ? b : bytes - 1 - b])
                         << (8 * (bytes - 1 - b));
            unsigned char* out = &bgra[(size_t(y) * width + x) * 4];
            // BGRA order, blue first, with alpha left as filled.
            out[0] = Channel(pixel, field[kBlueMask]);
            out[1] = Channel(pixel, field[kGreenMask]);
            out[2] = Channel(pixel, field[kRedMask]);
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: XvfbScreenToPNG FOLDER/Xvfb_screen0 OUT.png\n");
        // Exit code 2 for wrong usage, 1 for a failed read, decode or write.
        return 2;
    }
    unsigned char* file = nullptr;
    unsigned long long size = 0;
    if (!tIOUtils::mReadInEntireFile(Neutral(argv[1]), file, size))
    {
        std::fprintf(stderr, "XvfbScreenToPNG: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> bgra;
    uint32_t width = 0;
    uint32_t height = 0;
    const bool decoded = Decode(file, size, bgra, width, height);
    // Freed before the result is checked, since bgra already holds the converted pixels.
    delete[] file;
    if (!decoded)
    {
        std::fprintf(stderr, "XvfbScreenToPNG: %s is no screen image\n", argv[1]);
        return 1;
    }
    // 32 bits of BGRA with rows top first as Decode wrote them, hence the top-down flag.
    tBMPImage image(bgra.data(), width, height, 32);
    image.mSetTopDown(true);
    if (!tPNGImage::mWriteFile(&image, Neutral(argv[2])))
    {
        std::fprintf(stderr, "XvfbScreenToPNG: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
