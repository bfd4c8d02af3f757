#pragma once

// PNG files made for the tests straight through libpng, for colour types and
// chunks the engine does not write, and the reference decode of libpng's
// simplified interface.

#include "CodecTestSupport.h"

#include <array>
#include <cmath>
#include <csetjmp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <zlib.h>

#include <png.h>

namespace PNGTest
{

using CodecTest::tBytes;

struct tPNGFile
{
    uint32_t fWidth = 4, fHeight = 3;
    int fBitDepth = 8;
    int fColorType = PNG_COLOR_TYPE_RGB;
    // Rows as libpng takes them (big-endian samples for 16 bits).
    std::vector<tBytes> fRows;
    std::vector<png_color> fPalette;
    tBytes fPaletteAlpha;           // tRNS of a palette file
    bool fTransparentColor = false; // tRNS of a grey or colour file
    png_color_16 fTransparent{};
    bool fBackground = false;
    png_color_16 fBackgroundColor{};
    double fGamma = 0; // 0: no gAMA chunk
};

inline void appendData(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<tBytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline void noFlush(png_structp)
{
}

// Plain structures only: libpng may jump back here.
inline bool writeInto(const tPNGFile& file, tBytes& out, png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &out, appendData, noFlush);
    png_set_IHDR(png, info, file.fWidth, file.fHeight, file.fBitDepth, file.fColorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!file.fPalette.empty())
        png_set_PLTE(png, info, file.fPalette.data(), int(file.fPalette.size()));
    if (!file.fPaletteAlpha.empty())
        png_set_tRNS(png, info, file.fPaletteAlpha.data(), int(file.fPaletteAlpha.size()), nullptr);
    if (file.fTransparentColor)
        png_set_tRNS(png, info, nullptr, 0, &file.fTransparent);
    if (file.fBackground)
        png_set_bKGD(png, info, &file.fBackgroundColor);
    if (file.fGamma > 0)
        png_set_gAMA(png, info, file.fGamma);
    png_write_info(png, info);
    for (const tBytes& row : file.fRows)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    return true;
}

inline tBytes bytesOf(const tPNGFile& file)
{
    tBytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    EXPECT_TRUE(writeInto(file, out, png, info));
    png_destroy_write_struct(&png, &info);
    return out;
}

// The file without its gamma chunk, and the gamma it stated (0 for none).
inline tBytes withoutGamma(const tBytes& file, double& gamma)
{
    gamma = 0;
    tBytes out(file.begin(), file.begin() + 8);
    for (size_t i = 8; i + 12 <= file.size();)
    {
        const size_t length =
            size_t(file[i]) << 24 | file[i + 1] << 16 | file[i + 2] << 8 | file[i + 3];
        const size_t end = std::min(file.size(), i + 12 + length);
        if (std::memcmp(&file[i + 4], "gAMA", 4) == 0 && length == 4)
            gamma = (uint32_t(file[i + 8]) << 24 | file[i + 9] << 16 | file[i + 10] << 8 |
                     file[i + 11]) /
                    100000.0;
        else
            out.insert(out.end(), file.begin() + long(i), file.begin() + long(end));
        i = end;
    }
    return out;
}

// What libpng's simplified interface decodes from a file: 0xAARRGGBB per pixel
// from the top row, colours of pixels whose alpha is 0 read 0. The gamma chunk
// is taken out first, so that the interface reads the samples as they are (it
// takes 8-bit files without one as sRGB and 16-bit ones as linear light);
// where there was one, the colours are then corrected from the file's gamma
// to a display of gamma 2.2.
// Without correctGamma the samples are given as they are stored.
inline bool referenceColors(const tBytes& original, std::vector<uint32_t>& colors,
                            bool correctGamma = true)
{
    double gamma = 0;
    const tBytes file = withoutGamma(original, gamma);
    if (!correctGamma)
        gamma = 0;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return false;
    const bool sixteen = (image.format & PNG_FORMAT_FLAG_LINEAR) != 0;
    colors.assign(size_t(image.width) * image.height, 0);
    // Each sample as a fraction of full scale, and alpha.
    std::vector<std::array<double, 4>> samples(colors.size());
    if (!sixteen)
    {
        image.format = PNG_FORMAT_BGRA;
        std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
            return false;
        for (size_t i = 0; i < colors.size(); ++i)
            for (int c = 0; c < 4; ++c)
                samples[i][c] = pixels[4 * i + c] / 255.0;
    }
    else
    {
        image.format = PNG_FORMAT_LINEAR_RGB_ALPHA;
        std::vector<png_uint_16> linear(PNG_IMAGE_SIZE(image) / 2);
        if (!png_image_finish_read(&image, nullptr, linear.data(), 0, nullptr))
            return false;
        // Red, green, blue premultiplied by alpha: back to blue, green, red.
        for (size_t i = 0; i < colors.size(); ++i)
        {
            const png_uint_16* p = linear.data() + 4 * i;
            const double alpha = p[3] / 65535.0;
            samples[i][3] = alpha;
            for (int c = 0; c < 3; ++c)
                samples[i][c] = alpha > 0 ? std::min(1.0, p[2 - c] / 65535.0 / alpha) : 0;
        }
    }
    for (size_t i = 0; i < colors.size(); ++i)
    {
        const uint32_t alpha = uint32_t(std::lround(samples[i][3] * 255));
        if (alpha == 0)
            continue;
        uint32_t color = alpha << 24;
        for (int c = 0; c < 3; ++c)
        {
            const double level =
                gamma > 0 ? std::pow(samples[i][c], 1.0 / (gamma * 2.2)) : samples[i][c];
            color |= uint32_t(std::lround(255.0 * level)) << (8 * c);
        }
        colors[i] = color;
    }
    return true;
}

// A file of the signature and a header chunk that claims the size, and nothing else.
inline tBytes headerOnly(uint32_t width, uint32_t height)
{
    tBytes chunk{'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk.push_back(static_cast<unsigned char>(v >> shift));
    for (int b : {8, 2, 0, 0, 0})
        chunk.push_back(static_cast<unsigned char>(b));
    tBytes out;
    for (int b : {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13})
        out.push_back(static_cast<unsigned char>(b));
    for (unsigned char b : chunk)
        out.push_back(b);
    const uint32_t crc = uint32_t(crc32(0, chunk.data(), uInt(chunk.size())));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(crc >> shift));
    return out;
}

// Decoded colours against the reference: alpha exactly and colours where
// alpha is not 0, except that 16-bit samples are cut to their high byte where
// the reference rounds them, and gamma tables round on their own.
inline void expectColors(const std::vector<uint32_t>& colors, const std::vector<uint32_t>& expected,
                         const tBytes& file)
{
    ASSERT_EQ(colors.size(), expected.size());
    const bool sixteen = file.size() > 24 && file[24] == 16;
    int worstAlpha = 0, worstColor = 0;
    for (size_t i = 0; i < colors.size(); ++i)
    {
        const uint32_t alpha = colors[i] >> 24;
        worstAlpha = std::max(worstAlpha, std::abs(int(alpha) - int(expected[i] >> 24)));
        if (alpha != 0)
            worstColor =
                std::max(worstColor, CodecTest::largestDifference({colors[i]}, {expected[i]}));
    }
    EXPECT_LE(worstAlpha, sixteen ? 1 : 0);
    EXPECT_LE(worstColor, sixteen ? 2 : 0);
}

// Calls check with the name and bytes of every file of the shared PngSuite
// folder; the number of files, or -1 when the folder is absent.
inline int forEachPngSuiteFile(const std::function<void(const std::string&, const tBytes&)>& check)
{
    const std::filesystem::path folder = std::filesystem::path(OSTREL_SHARED_FIXTURES_DIR) / "png";
    if (!std::filesystem::is_directory(folder))
        return -1;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() != ".png")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const tBytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        check(entry.path().filename().string(), file);
        ++files;
    }
    return files;
}

} // namespace PNGTest
