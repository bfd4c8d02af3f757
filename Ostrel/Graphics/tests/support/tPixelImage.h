/*
 * Holds the pixels that the rendering tests build by hand or read back, and compares them. Pixels
 * are 0xRRGGBBAA words in rows from the top. gSamePixels compares two pictures channel by channel.
 * On a mismatch it reports the count and the first differing pixel, and saves both pictures as
 * PNGs through FreeImage, which stores rows bottom-up.
 */
#pragma once

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A small top-down RGBA picture that tests build, read back from OpenGL and
// compare; a failed comparison leaves both pictures as PNG files beside the
// test log.
struct tPixelImage
{
    tPixelImage() = default;
    // By default every pixel is opaque black.
    tPixelImage(int width, int height, uint32_t rgba = 0x000000FF) : fWidth(width), fHeight(height)
    {
        fPixels.resize(size_t(width) * size_t(height));
        for (uint32_t& p : fPixels)
            p = rgba;
    }

    // Row-major from the top; x must lie in [0, fWidth) and y in [0, fHeight).
    uint32_t At(int x, int y) const { return fPixels[size_t(y) * size_t(fWidth) + size_t(x)]; }
    void Set(int x, int y, uint32_t rgba)
    {
        fPixels[size_t(y) * size_t(fWidth) + size_t(x)] = rgba;
    }
    // Covers columns x to x + width - 1 and rows y to y + height - 1, and the whole rectangle must
    // lie inside the picture.
    void Fill(int x, int y, int width, int height, uint32_t rgba)
    {
        for (int row = y; row < y + height; ++row)
            for (int column = x; column < x + width; ++column)
                Set(column, row, rgba);
    }

    // Writes the picture as a PNG through the image library.
    bool Save(const std::string& path) const
    {
        // A 32-bit bitmap of the same size; false is returned when it cannot be allocated.
        FIBITMAP* bitmap = FreeImage_Allocate(fWidth, fHeight, 32);
        if (bitmap == nullptr)
            return false;
        for (int y = 0; y < fHeight; ++y)
        {
            // The library's rows go bottom-up, blue first.
            BYTE* row = FreeImage_GetScanLine(bitmap, fHeight - 1 - y);
            for (int x = 0; x < fWidth; ++x)
            {
                const uint32_t p = At(x, y);
                // Red is the top byte of a pixel; for example 0xFF8000FF writes red 255, green
                // 128, blue 0 and alpha 255.
                row[x * 4 + FI_RGBA_RED] = BYTE(p >> 24);
                row[x * 4 + FI_RGBA_GREEN] = BYTE(p >> 16);
                row[x * 4 + FI_RGBA_BLUE] = BYTE(p >> 8);
                row[x * 4 + FI_RGBA_ALPHA] = BYTE(p);
            }
        }
        const bool saved = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0) != 0;
        // The bitmap is freed whether or not the save succeeded.
        FreeImage_Unload(bitmap);
        return saved;
    }

    int fWidth = 0;
    int fHeight = 0;
    std::vector<uint32_t> fPixels; // 0xRRGGBBAA
};

// Packs the channels as 0xRRGGBBAA; for example gRGBA(255, 0, 0) gives 0xFF0000FF.
inline uint32_t gRGBA(unsigned r, unsigned g, unsigned b, unsigned a = 255)
{
    return uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | a;
}

// Every channel of every pixel within tolerance; otherwise the first
// difference is reported and both pictures are written as
// <test>-<name>.actual.png and .expected.png.
inline ::testing::AssertionResult gSamePixels(const tPixelImage& actual,
                                              const tPixelImage& expected, int tolerance,
                                              const std::string& name)
{
    // Pictures of different sizes fail at once, and no files are written.
    if (actual.fWidth != expected.fWidth || actual.fHeight != expected.fHeight)
        return ::testing::AssertionFailure()
               << "size " << actual.fWidth << "x" << actual.fHeight << ", expected "
               << expected.fWidth << "x" << expected.fHeight;
    long differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < actual.fHeight; ++y)
        for (int x = 0; x < actual.fWidth; ++x)
        {
            const uint32_t a = actual.At(x, y), e = expected.At(x, y);
            // Checks the four bytes of a pixel; the break counts a pixel only once, however many
            // of its channels differ.
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(int((a >> shift) & 0xFF) - int((e >> shift) & 0xFF)) > tolerance)
                {
                    // Only the first differing pixel, in row order from the top, is kept for the
                    // message.
                    if (differing++ == 0)
                    {
                        firstX = x;
                        firstY = y;
                    }
                    break;
                }
        }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    // Files are named after the running test's suite and name, or "pixels" outside a test, giving
    // for example <dir>/Suite.Test-name.actual.png.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string base =
        std::string(OSTREL_TEST_OUTPUT_DIR) + "/" +
        (test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("pixels")) +
        "-" + name;
    std::error_code ignored;
    // Failures to create the directory or save the files are ignored, so the comparison result is
    // reported anyway.
    std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR, ignored);
    actual.Save(base + ".actual.png");
    expected.Save(base + ".expected.png");
    char first[64];
    std::snprintf(first, sizeof first, "%08x, expected %08x", actual.At(firstX, firstY),
                  expected.At(firstX, firstY));
    return ::testing::AssertionFailure()
           << differing << " pixels differ; first at " << firstX << "," << firstY << ": " << first
           << "; pictures in " << base << ".{actual,expected}.png";
}
