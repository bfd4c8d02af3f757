/*
 * Tests tImage's bounding rectangle of visible pixels, and its single-pixel and line drawing,
 * using the ImageTest helpers makeImage, setPixel and getPixel. Each bounds test builds an image
 * and makes pixels visible or invisible through a key colour, an alpha byte or a separate mask. It
 * then compares the rectangle from mGetNonTransparentBoundingRect, gathered into a tRect, with the
 * span of the pixels it made visible. An image with no visible pixel is expected to report {0, 0,
 * 0, 0}, while an image given only its size, or one keyed at an unsupported depth, makes the call
 * return false.
 */
#include "Image/tImage.h"
#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{

using namespace ImageTest;

struct tRect
{
    // All fields start at -1, so a rectangle the call never wrote cannot be mistaken for any real
    // result, including the empty {0, 0, 0, 0}.
    long x = -1, y = -1, width = -1, height = -1;
    bool operator==(const tRect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const tRect& r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

// Also records a test failure when the call returns false, so every bounds comparison checks
// success too.
tRect boundsOf(tImage& image)
{
    tRect r;
    EXPECT_TRUE(image.mGetNonTransparentBoundingRect(r.x, r.y, r.width, r.height));
    return r;
}

TEST(tImageBounds, NeitherKeyNorAlphaIsTheWholeImage)
{
    auto image = makeImage(7, 3, 24);
    // With no key and no alpha, every pixel counts as visible.
    EXPECT_EQ(boundsOf(*image), (tRect{0, 0, 7, 3}));
    // Built from size and depth alone, with no pixels attached; the call is expected to fail.
    tImage empty(7, 3, 24);
    long x, y, w, h;
    EXPECT_FALSE(empty.mGetNonTransparentBoundingRect(x, y, w, h));
}

TEST(tImageBounds, OneVisiblePixelOfEachDepth)
{
    struct
    {
        uint32_t depth, key, visible;
    } const cases[] = {
        {1, 1, 0},
        {4, 7, 3},
        {8, 0x1C8, 0x12},
        {15, 0x1234, 0x1235},
        {16, 0xF81F, 0xF81E},
        {24, 0xFF00FF, 0xFF00FE},
        {32, 0x00FF00FF, 0x00FF00FE},
    };
    for (const auto& c : cases)
    {
        auto image = makeImage(9, 11, c.depth);
        // The filled pixels differ from the key outside the colour bits: bit 15 at depth 15, the
        // top byte at depth 32. The empty result below holds only if the key comparison ignores
        // those bits.
        const uint32_t keyPixel = c.depth == 15   ? (c.key | 0x8000)
                                  : c.depth == 32 ? 0x77FF00FF
                                                  : c.key;
        for (uint32_t y = 0; y < 11; ++y)
            for (uint32_t x = 0; x < 9; ++x)
                setPixel(*image, x, y, keyPixel);
        image->mSetTransparentColor(c.key);
        EXPECT_EQ(boundsOf(*image), (tRect{0, 0, 0, 0})) << c.depth;
        setPixel(*image, 3, 7, c.visible);
        EXPECT_EQ(boundsOf(*image), (tRect{3, 7, 1, 1})) << c.depth;
        setPixel(*image, 8, 2, c.visible);
        // Visible pixels at (3,7) and (8,2) give left 3, top 2, width 8 - 3 + 1 = 6 and height 7 -
        // 2 + 1 = 6.
        EXPECT_EQ(boundsOf(*image), (tRect{3, 2, 6, 6})) << c.depth;
    }
}

TEST(tImageBounds, RandomShapesMatchTheirVisiblePixels)
{
    // The fixed seed makes all 60 rounds repeatable.
    std::mt19937 random(11);
    for (int round = 0; round < 60; ++round)
    {
        const uint32_t width = 1 + random() % 9, height = 1 + random() % 9;
        auto image = makeImage(width, height, 24);
        // Left and top start past the far edge and right and bottom at -1, so the first visible
        // pixel sets all four; right stays -1 when no pixel is visible.
        long left = width, top = height, right = -1, bottom = -1;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                // About one pixel in seven gets 0x010101; the rest equal the key 0 set below.
                const bool visible = random() % 7 == 0;
                setPixel(*image, x, y, visible ? 0x010101 : 0);
                if (visible)
                {
                    left = std::min<long>(left, x);
                    right = std::max<long>(right, x);
                    top = std::min<long>(top, y);
                    bottom = std::max<long>(bottom, y);
                }
            }
        image->mSetTransparentColor(0ul);
        const tRect want =
            right < 0 ? tRect{0, 0, 0, 0} : tRect{left, top, right - left + 1, bottom - top + 1};
        EXPECT_EQ(boundsOf(*image), want) << width << "x" << height << " round " << round;
    }
}

TEST(tImageBounds, AlphaDecides)
{
    // Pixels that carry alpha: everything transparent but one pixel, also when
    // the key matches other pixels.
    auto image = makeImage(6, 5, 32);
    for (uint32_t y = 0; y < 5; ++y)
        for (uint32_t x = 0; x < 6; ++x)
            setPixel(*image, x, y, 0x00123456);
    setPixel(*image, 4, 1, 0xFF654321);
    setPixel(*image, 0, 0, 0xFF123456);
    // Without a key, only the two pixels with alpha FF count: (0,0) and (4,1) span {0, 0, 5, 2}.
    image->m32BitImageContainsAlphaMask(true);
    EXPECT_EQ(boundsOf(*image), (tRect{0, 0, 5, 2}));
    // The key matches the colour of (0,0) apart from its alpha, so that pixel drops out and only
    // (4,1) remains.
    image->mSetTransparentColor(0x123456ul);
    EXPECT_EQ(boundsOf(*image), (tRect{4, 1, 1, 1}));

    // A separate mask without key: the mask alone, whatever the colours.
    auto masked = makeImage(5, 4, 24, 0x77);
    // Mask rows are 8 bytes apart for 5 pixels. The only nonzero entries sit at (1,2) and (3,3),
    // spanning {1, 2, 3, 2}.
    std::vector<unsigned char> mask(8 * 4, 0);
    mask[2 * 8 + 1] = 9;
    mask[3 * 8 + 3] = 1;
    masked->mSetAlphaMask(mask.data(), 8);
    EXPECT_EQ(boundsOf(*masked), (tRect{1, 2, 3, 2}));
    // With a key as well, key pixels under the mask are invisible too.
    setPixel(*masked, 3, 3, 0x010203);
    // (3,3) now holds the key colour, so only (1,2) stays visible.
    masked->mSetTransparentColor(1, 2, 3);
    EXPECT_EQ(boundsOf(*masked), (tRect{1, 2, 1, 1}));
}

TEST(tImageBounds, UnsupportedDepthWithKeyFails)
{
    tImage image(4, 4, 12);
    unsigned char pixels[64] = {};
    // The row width is set before the pixels are attached.
    image.mSetRowWidthInBytes(8);
    image.mSetFullImage(pixels);
    image.mSetTransparentColor(0ul);
    long x, y, w, h;
    EXPECT_FALSE(image.mGetNonTransparentBoundingRect(x, y, w, h));
}

TEST(tImageDrawing, SetPixel)
{
    auto image = makeImage(4, 2, 24);
    // The three channel values land as 0x010203 in a 24-bit pixel.
    EXPECT_TRUE(image->mSetPixel(3, 1, 1, 2, 3));
    EXPECT_EQ(getPixel(*image, 3, 1), 0x010203u);
    // Coordinates past either edge are rejected.
    EXPECT_FALSE(image->mSetPixel(4, 0, 1, 2, 3));
    EXPECT_FALSE(image->mSetPixel(0, -1, 1, 2, 3));
    auto other = makeImage(4, 2, 32);
    // A 32-bit image rejects the call and its pixel stays 0.
    EXPECT_FALSE(other->mSetPixel(0, 0, 1, 2, 3));
    EXPECT_EQ(getPixel(*other, 0, 0), 0u);
}

TEST(tImageDrawing, Lines)
{
    struct
    {
        long x0, y0, x1, y1;
        std::vector<std::pair<uint32_t, uint32_t>> points;
    } const cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {2, 2, 2, 2, {{2, 2}}},
        {5, 0, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {1, 3, 1, 0, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {3, 3, 0, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {-2, 0, 2, 0, {{0, 0}, {1, 0}, {2, 0}}}, // outside the image: not drawn
    };
    for (const auto& c : cases)
    {
        auto image = makeImage(6, 4, 24);
        // The call returns true even when part of the line lies outside the image.
        EXPECT_TRUE(image->mDrawLine(c.x0, c.y0, c.x1, c.y1, 0xAA, 0xBB, 0xCC));
        std::vector<std::pair<uint32_t, uint32_t>> drawn;
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 6; ++x)
                if (getPixel(*image, x, y) == 0xAABBCC)
                    drawn.emplace_back(x, y);
        // The scan collects pixels row by row. Sorting by x, then y, matches the order of the case
        // lists.
        std::sort(drawn.begin(), drawn.end(),
                  [](auto a, auto b)
                  { return a.first != b.first ? a.first < b.first : a.second < b.second; });
        EXPECT_EQ(drawn, c.points) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    }
}

} // namespace
