#pragma once

// PNG files made for the tests straight through libpng, for colour types and
// chunks the engine does not write, and the reference decode of libpng's
// simplified interface.

#include "CodecTestSupport.h"

#include <cmath>
#include <csetjmp>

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

// What libpng's simplified interface decodes from a file: 0xAARRGGBB per pixel
// from the top row. Files with a gamma chunk are read as linear light and put
// through the power 1 / 2.2 of a display of gamma 2.2, as tPNGImage corrects
// them; colours of pixels whose alpha is 0 read 0.
inline bool referenceColors(const tBytes& file, std::vector<uint32_t>& colors, bool gammaChunk)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return false;
    colors.assign(size_t(image.width) * image.height, 0);
    if (!gammaChunk)
    {
        image.format = PNG_FORMAT_BGRA;
        std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
            return false;
        for (size_t i = 0; i < colors.size(); ++i)
        {
            std::memcpy(&colors[i], pixels.data() + 4 * i, 4);
            if ((colors[i] >> 24) == 0)
                colors[i] = 0;
        }
        return true;
    }
    image.format = PNG_FORMAT_LINEAR_RGB_ALPHA;
    std::vector<png_uint_16> linear(PNG_IMAGE_SIZE(image) / 2);
    if (!png_image_finish_read(&image, nullptr, linear.data(), 0, nullptr))
        return false;
    for (size_t i = 0; i < colors.size(); ++i)
    {
        const png_uint_16* p = linear.data() + 4 * i;
        const uint32_t alpha = (p[3] * 255u + 32767) / 65535;
        if (alpha == 0)
            continue;
        // The linear form is premultiplied by alpha.
        auto encode = [&](png_uint_16 v)
        {
            const double light = std::min(1.0, double(v) / double(p[3]));
            return uint32_t(std::lround(255.0 * std::pow(light, 1.0 / 2.2)));
        };
        colors[i] = alpha << 24 | encode(p[0]) << 16 | encode(p[1]) << 8 | encode(p[2]);
    }
    return true;
}

} // namespace PNGTest
