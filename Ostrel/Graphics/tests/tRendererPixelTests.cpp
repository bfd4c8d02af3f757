/*
 * Runs the real OpenGL renderer in a window and compares each frame, as tCapturingRenderer holds
 * it in fFrame, pixel for pixel with an image built by hand in a tPixelImage. Textures are made
 * from engine images written by MakeImage and, in one test, from an image library file. Their
 * contents are read back from OpenGL to check uploads, padding and in-place replacement. Frames go
 * through Draw, which runs one frame with group 1 and removes the group afterwards. gSamePixels is
 * given 1 instead of 0 in the tests whose expected colours are rounded.
 */
#include "Application/OstrelController.h"
#include "DrawText/tFontManagerBase.h"
#include "Files/tIOUtils.h"
#include "Graphics/OpenGL/FreeImageLoaders.h"
#include "Graphics/OpenGL/OstrelOpenGLView.h"
#include "Graphics/OpenGL/tOpenGLBitmapData.h"
#include "Graphics/OpenGL/tOpenGLGraphicsInterface.h"
#include "Graphics/OpenGL/tTextPrimitive.h"
#include "Graphics/OpenGL/tTextureDevice.h"
#include "Graphics/tPrimitiveGroup.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Image/tImage.h"
#include "Platform/tSDLPlatformBackend.h"
#include "support/tEngineStandIns.h"
#include "support/tOpenGLReadBack.h"
#include "support/tPixelImage.h"
#include "support/tRealDisplayTest.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

// The real renderer in a window of the virtual X server (the test script runs
// ctest under xvfb-run), its frames read back before they are presented.

namespace
{

// The window and each captured frame are 160 × 120.
constexpr int kWidth = 160;
constexpr int kHeight = 120;
const uint32_t kBlack = gRGBA(0, 0, 0);
const uint32_t kRed = gRGBA(255, 0, 0);
const uint32_t kBlue = gRGBA(0, 0, 255);

// The texture's whole level 0, top row of the texture first.
tPixelImage TextureContents(tOpenGLBitmapData& texture)
{
    // The texture can be larger than the image it holds (5 × 3 pixels sit in an 8 × 4 texture
    // below), so the whole texture is read.
    const int width = int(texture.mGetTextureWidth()), height = int(texture.mGetTextureHeight());
    std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4);
    glBindTexture(GL_TEXTURE_2D, texture.mGetTextureID());
    // Rows of four-byte pixels come back tightly packed, which the indexing below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    tPixelImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned char* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            image.Set(x, y, gRGBA(p[0], p[1], p[2], p[3]));
        }
    return image;
}

using tPattern = std::function<uint32_t(int, int)>;

// An engine image (blue, green, red bytes; alpha fourth at 32 bits) of the
// pattern, top-down.
std::unique_ptr<tImage> MakeImage(int width, int height, const tPattern& pattern,
                                  unsigned long depth = 24)
{
    auto image = std::make_unique<tImage>(width, height, depth);
    const size_t rowBytes = image->mGetRowWidthInBytes();
    // Zero-filled; rowBytes can exceed width × bytes per pixel, and any padding bytes stay 0.
    auto* pixels = new unsigned char[rowBytes * size_t(height)]();
    const size_t b = depth / 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint32_t c = pattern(x, y);
            unsigned char* p = pixels + size_t(y) * rowBytes + size_t(x) * b;
            // gRGBA keeps red in the top byte and alpha in the bottom one, so shifts of 8, 16 and
            // 24 give blue, green and red.
            p[0] = (unsigned char)(c >> 8);
            p[1] = (unsigned char)(c >> 16);
            p[2] = (unsigned char)(c >> 24);
            // Only 32-bit images carry alpha; 24-bit ones have none.
            if (b == 4)
                p[3] = (unsigned char)c;
        }
    image->mSetFullImage(pixels);
    image->mSetDeleteFullImageDataOnExit(true);
    image->m32BitImageContainsAlphaMask(depth == 32);
    // Row 0 of the buffer is the top row.
    image->mSetTopDown(true);
    return image;
}

// A different colour for every pixel of a 30 x 30 source.
uint32_t Coded(int x, int y)
{
    // 8x + 4 stays under 256 for x below 30 (at most 236), so every column and row has its own red
    // and green: Coded(1, 2) is red 12, green 20.
    return gRGBA(unsigned(8 * x + 4), unsigned(8 * y + 4), 200);
}

class RendererPixels : public tRealDisplayTest
{
protected:
    void SetUp() override
    {
        tRealDisplayTest::SetUp();
        // Without a display the test is skipped and nothing else is set up.
        if (IsSkipped())
            return;
        fView.reset(OstrelOpenGLView::mCreate(kWidth, kHeight, "pixels"));
        ASSERT_NE(fView, nullptr);
        fBackend->mSetMainWindowVisible(true);
        gPinOpenGLDriver();
        fGraphics = std::make_unique<tCapturingRenderer>(kWidth, kHeight);
        // The static last clip rectangle is emptied so the first group of a test sets its scissor.
        tPrimitiveGroup::fCurrentClipRect = tUIRect();
    }
    void TearDown() override
    {
        // Textures go while their context is there.
        fBitmaps.clear();
        fGraphics.reset();
        fView.reset();
        tRealDisplayTest::TearDown();
    }

    // One frame on black: group 1, clipped to clip, drawn by draw.
    tPixelImage Draw(const std::function<void()>& draw,
                     const tUIRect& clip = tUIRect(0, 0, kWidth, kHeight))
    {
        fGraphics->mStartDraw();
        fGraphics->mStartGroup(1, nullptr);
        fGraphics->mSetClipRect(clip);
        draw();
        fGraphics->mEndGroup();
        fGraphics->mEndDraw();
        // Removing group 1 keeps its primitives from being submitted again by the next Draw.
        fGraphics->mRemoveGroup(1);
        // Any OpenGL error raised during the frame fails the test.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // The frame as captured before it is presented.
        return fGraphics->fFrame;
    }

    tOpenGLBitmapData* Texture(tImage& image, bool imageLibrary = false)
    {
        // fBitmaps owns the texture until TearDown clears it, before the renderer goes.
        fBitmaps.emplace_back(fGraphics->mCreateTexture(&image, imageLibrary));
        auto* texture = dynamic_cast<tOpenGLBitmapData*>(fBitmaps.back().get());
        EXPECT_NE(texture, nullptr);
        // A name of 0 would mean no OpenGL texture was made.
        EXPECT_NE(texture->mGetTextureID(), 0u);
        return texture;
    }

    // The coded 30 x 30 source with edges of 10, drawn at (20, 30) as wide as
    // asked and 30 high: column x shows source column sourceColumn(x).
    void ExpectNineSlice(uint32_t flags, int width, const std::function<int(int)>& sourceColumn,
                         const char* name)
    {
        auto image = MakeImage(30, 30, Coded);
        tOpenGLBitmapData* bitmap = Texture(*image);
        // Edges of 10 on every side; at 30 high the top, middle and bottom bands are 10 rows each,
        // so row y shows source row y.
        bitmap->fStretchyDesc = {10, 10, 10, 10, flags};
        const tUIRect size(0, 0, width, 30);
        const tPixelImage frame = Draw(
            [&]
            {
                fGraphics->mDrawStretchyBitmap(bitmap, 20, 30, 1, 1, 0, &size, nullptr,
                                               kFilterModeLinear, nullptr);
            });
        // Everything outside the drawn area stays black.
        tPixelImage expected(kWidth, kHeight, kBlack);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < width; ++x)
                expected.Set(20 + x, 30 + y, Coded(sourceColumn(x), y));
        EXPECT_TRUE(gSamePixels(frame, expected, 0, name));
    }

    std::unique_ptr<OstrelOpenGLView> fView;
    std::unique_ptr<tCapturingRenderer> fGraphics;
    std::vector<std::unique_ptr<tUIBitmapData>> fBitmaps;
};

TEST_F(RendererPixels, LinesFillTheRowsBelowAndAboveTheirPosition)
{
    const tColor white(255, 255, 255, 255);
    const tPixelImage frame = Draw(
        [&]
        {
            fGraphics->mDrawLine(10, 5, 20, 5, white, 1, nullptr);
            fGraphics->mDrawLine(10, 15, 20, 15, white, 2, nullptr);
            fGraphics->mDrawLine(10, 25, 20, 25, white, 3, nullptr);
            fGraphics->mDrawLine(40, 10, 40, 20, white, 1, nullptr);
            fGraphics->mDrawLine(50, 10, 50, 20, white, 2, nullptr);
        });
    tPixelImage expected(kWidth, kHeight, kBlack);
    const uint32_t w = gRGBA(255, 255, 255);
    // Width 1 at y 5 fills row 5; width 2 at y 15 fills rows 14-15; width 3 at y 25 fills rows
    // 24-26; width 2 at x 50 fills columns 49-50.
    expected.Fill(10, 5, 10, 1, w);
    expected.Fill(10, 14, 10, 2, w);
    expected.Fill(10, 24, 10, 3, w);
    expected.Fill(40, 10, 1, 10, w);
    expected.Fill(49, 10, 2, 10, w);
    EXPECT_TRUE(gSamePixels(frame, expected, 0, "lines"));
}

TEST_F(RendererPixels, ANineSliceTwelvePixelsWideShowsSixPixelsOfEachEdge)
{
    // Columns 0-5 take the left edge's first 6 source columns, and columns 6-11 the right edge's
    // last 6: source 24 + x - 6.
    ExpectNineSlice(
        0xFFFFFFFF, 12, [](int x) { return x < 6 ? x : 24 + x - 6; }, "nineslice");
}

TEST_F(RendererPixels, ATiledBodyOf25PixelsShowsColumnsOf10And10And5)
{
    // Left and right edges stretched (at their own size), the rest tiled.
    const uint32_t flags =
        tUIStretchyBitmapDesc::kStretchLeftEdge | tUIStretchyBitmapDesc::kStretchRightEdge;
    // At 45 wide: the left edge is 0-9; the body covers 10-34, tiled from source 10-19 as 10-19,
    // 20-29 and the partial 30-34; the right edge is 35-44, from source 20-29.
    ExpectNineSlice(
        flags, 45,
        [](int x)
        {
            if (x >= 35)
                return x - 15; // the right edge
            if (x >= 20)
                return x - (x >= 30 ? 20 : 10); // the second and the partial third tile
            return x;
        },
        "tiles");
}

TEST_F(RendererPixels, ARotationTurnsTheBitmapAboutItsCentreWhereverItIs)
{
    // 20 × 10, with a red left half and a blue right half.
    auto image = MakeImage(20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
    tOpenGLBitmapData* bitmap = Texture(*image);
    const tPixelImage frame = Draw(
        [&]
        {
            // The centre is 50 + 10, 40 + 5 = 60,45, so the turned 10 × 20 result covers x 55-64
            // and y 35-54.
            fGraphics->mDrawBitmap(bitmap, 50, 40, 1, 1, 90, nullptr, nullptr, nullptr,
                                   kFilterModeLinear, nullptr);
            // The centre is 110,75, so the same shape is moved by 50 and 30.
            fGraphics->mDrawBitmap(bitmap, 100, 70, 1, 1, 90, nullptr, nullptr, nullptr,
                                   kFilterModeLinear, nullptr);
        });
    tPixelImage expected(kWidth, kHeight, kBlack);
    // Turned clockwise on the screen: the left half on top.
    for (int dx : {0, 50})
    {
        const int dy = dx == 0 ? 0 : 30;
        expected.Fill(55 + dx, 35 + dy, 10, 10, kRed);
        expected.Fill(55 + dx, 45 + dy, 10, 10, kBlue);
    }
    EXPECT_TRUE(gSamePixels(frame, expected, 0, "rotation"));
}

TEST_F(RendererPixels, TheTintMultipliesTheBitmap)
{
    auto image = MakeImage(8, 8, [](int, int) { return gRGBA(200, 200, 200); });
    tOpenGLBitmapData* orange = Texture(*image);
    // A tint of 255,128,0 on grey 200 gives 200 × 255 / 255 = 200, 200 × 128 / 255 ≈ 100, and 0.
    orange->fTintColor = tColor(255, 128, 0, 255);
    auto half = MakeImage(8, 8, [](int, int) { return gRGBA(200, 200, 200); });
    tOpenGLBitmapData* faded = Texture(*half);
    // Half alpha over black: 200 × 128 / 255 ≈ 100 in each channel.
    faded->fTintColor.mSetAlpha(128);
    const tPixelImage frame = Draw(
        [&]
        {
            fGraphics->mDrawBitmap(orange, 10, 10, 1, 1, 0, nullptr, nullptr, nullptr,
                                   kFilterModeLinear, nullptr);
            fGraphics->mDrawBitmap(faded, 30, 10, 1, 1, 0, nullptr, nullptr, nullptr,
                                   kFilterModeLinear, nullptr);
        });
    tPixelImage expected(kWidth, kHeight, kBlack);
    expected.Fill(10, 10, 8, 8, gRGBA(200, 100, 0));
    expected.Fill(30, 10, 8, 8, gRGBA(100, 100, 100));
    EXPECT_TRUE(gSamePixels(frame, expected, 1, "tint"));
}

TEST_F(RendererPixels, TheClipRectangleLimitsTheGroup)
{
    // A full-screen red rect; only the clip rectangle 10,20 30 × 40 of the frame turns red,
    // counted from the top-left.
    const tPixelImage frame = Draw(
        [&] { fGraphics->mDrawRect(0, 0, kWidth, kHeight, tColor(255, 0, 0, 255), true, nullptr); },
        tUIRect(10, 20, 30, 40));
    tPixelImage expected(kWidth, kHeight, kBlack);
    expected.Fill(10, 20, 30, 40, kRed);
    EXPECT_TRUE(gSamePixels(frame, expected, 0, "clip"));
}

// A 32-bit text bitmap of the font manager laid over black at (left, top), as
// blending for straight alpha shows it.
tPixelImage TextOverBlack(const unsigned char* pixels, long w, long h, long left, long top)
{
    tPixelImage image(kWidth, kHeight, kBlack);
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x)
        {
            const unsigned char* p = pixels + (y * w + x) * 4;
            // Scales a colour byte by alpha, rounding to nearest: 255 at alpha 128 gives (32640 +
            // 127) / 255 = 128.
            auto over = [&](unsigned c) { return (c * p[3] + 127) / 255; };
            // The bitmap's bytes are blue, green, red, alpha, so p[2] is red.
            image.Set(int(left + x), int(top + y), gRGBA(over(p[2]), over(p[1]), over(p[0])));
        }
    return image;
}

TEST_F(RendererPixels, CentredTextSitsInTheMiddleOfItsRectangle)
{
    for (const char* file : {"LiberationSerif-Regular.ttf", "LiberationSans-Regular.ttf"})
        ASSERT_TRUE(fGraphics->mGetFontManager()->mLoadFont(
            tString((std::string(OSTREL_TEST_FONTS_DIR) + "/" + file).c_str()), false));
    tFont font;
    font.fSize = 20;
    font.fColor = tColor(255, 255, 255, 255);
    const tString text("Ok");
    const tUIRect rect(10, 10, 101, 50);
    const tPixelImage frame = Draw(
        [&]
        {
            fGraphics->mDrawText(text, font, rect, kTextJustifyCenter, kTextJustifyMiddle, true, 0,
                                 -1, nullptr);
        });

    // The same text drawn by the font manager, laid over black by hand.
    tText document;
    document.fLines.emplace_back(text, tTextAttributes(font));
    long w = 0, h = 0;
    std::unique_ptr<unsigned char[]> pixels(
        fGraphics->mGetFontManager()->mCreateTextBitmap(document, w, h, 32, nullptr));
    ASSERT_GT(w, 0);
    // Centring in integer division, as the renderer is expected to do it: 10 + (101 - w) / 2
    // across and 10 + (50 - h) / 2 down.
    const long left = rect.fLeft + (rect.fWidth - w) / 2, top = rect.fTop + (rect.fHeight - h) / 2;
    EXPECT_TRUE(gSamePixels(frame, TextOverBlack(pixels.get(), w, h, left, top), 1, "text"));
}

// Nothing draws a text primitive; submitted by hand, it shows the font
// manager's bitmap of its text at its location.
TEST_F(RendererPixels, ATextPrimitiveShowsItsTextAtItsLocation)
{
    // The renderer's font manager must be the global theFontManager, so fonts loaded through one
    // are in the other.
    ASSERT_EQ(theFontManager, fGraphics->mGetFontManager());
    for (const char* file : {"LiberationSerif-Regular.ttf", "LiberationSans-Regular.ttf"})
        ASSERT_TRUE(fGraphics->mGetFontManager()->mLoadFont(
            tString((std::string(OSTREL_TEST_FONTS_DIR) + "/" + file).c_str()), false));
    tFont font;
    font.fSize = 20;
    font.fColor = tColor(255, 220, 40, 255);
    const tString text("xTextOkx");
    const long x = 37, y = 21;
    tTextPrimitive* primitive = nullptr;
    const tPixelImage frame = Draw(
        [&]
        {
            tPrimitiveGroup* group = nullptr;
            // Group 2, not 1: Draw removes group 1 after the frame, which would delete the
            // primitive, while group 2 keeps it for the checks below until it is removed at the
            // end.
            fGraphics->mStartGroup(2, &group);
            fGraphics->mSetClipRect(tUIRect(0, 0, kWidth, kHeight));
            // Index 1 and count 6 select "TextOk" out of "xTextOkx", as the comparison with the
            // "TextOk" bitmap below confirms.
            primitive = new tTextPrimitive(font, text, 1, 6);
            primitive->mSetLocation(float(x), float(y));
            // From here on the group owns the primitive.
            group->mAdd(primitive);
            // Creates its texture now, so the primitive is submitted with the group.
            primitive->mReset();
            fGraphics->mEndGroup();
        });
    ASSERT_NE(primitive, nullptr);
    const GLuint name = primitive->mGetTextureName();
    EXPECT_NE(name, 0u);
    EXPECT_TRUE(glIsTexture(name));

    // "TextOk" drawn by the font manager, laid over black by hand.
    tText document;
    document.fLines.emplace_back(tString("TextOk"), tTextAttributes(font));
    long w = 0, h = 0;
    std::unique_ptr<unsigned char[]> pixels(
        fGraphics->mGetFontManager()->mCreateTextBitmap(document, w, h, 32, nullptr));
    ASSERT_GT(w, 0);
    EXPECT_EQ(primitive->mGetTextureWidth(), w);
    EXPECT_EQ(primitive->mGetTextureHeight(), h);
    long ink = 0;
    for (long i = 0; i < w * h; ++i)
        ink += pixels[size_t(i) * 4 + 3] > 127;
    // The count of pixels more than half opaque must exceed 50, so a blank bitmap cannot pass by
    // matching a blank frame.
    EXPECT_GT(ink, 50);
    EXPECT_TRUE(gSamePixels(frame, TextOverBlack(pixels.get(), w, h, x, y), 1, "text primitive"));

    // Releasing deletes the OpenGL texture and zeroes the name.
    primitive->mRelease();
    EXPECT_EQ(primitive->mGetTextureName(), 0u);
    EXPECT_FALSE(glIsTexture(name));
    fGraphics->mRemoveGroup(2);
}

// A 2 x 2 picture written by the image library: red and blue on top, green and
// white below.
std::string WriteQuadrants(const tTestTempFolder& folder)
{
    FIBITMAP* bitmap = FreeImage_Allocate(2, 2, 24);
    // Indexed by library row, starting at the bottom: row 0 holds green and white and row 1 red
    // and blue, so the picture shows red and blue on top.
    const unsigned char colours[2][2][3] = {{{0, 255, 0}, {255, 255, 255}},
                                            {{255, 0, 0}, {0, 0, 255}}};
    for (int row = 0; row < 2; ++row)
    {
        BYTE* line = FreeImage_GetScanLine(bitmap, row); // row 0 is the bottom
        for (int x = 0; x < 2; ++x)
        {
            // FI_RGBA_* give each channel's byte position in the library's pixel order.
            line[x * 3 + FI_RGBA_RED] = colours[row][x][0];
            line[x * 3 + FI_RGBA_GREEN] = colours[row][x][1];
            line[x * 3 + FI_RGBA_BLUE] = colours[row][x][2];
        }
    }
    const std::string path = folder.mPathOf("quadrants.png");
    EXPECT_TRUE(FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0));
    FreeImage_Unload(bitmap);
    return path;
}

TEST_F(RendererPixels, FilesAndPagesFromTheImageLibraryKeepRedAndBlue)
{
    tTestTempFolder folder;
    const std::string path = WriteQuadrants(folder);
    // Loaded from the file by the renderer itself.
    fBitmaps.emplace_back(fGraphics->mLoadBitmap(tString(path.c_str()), false));
    tUIBitmapData* file = fBitmaps.back().get();
    ASSERT_NE(file, nullptr);

    // A page as the image adapter hands it over: the library's own rows.
    unsigned char* bytes = nullptr;
    unsigned long long size = 0;
    ASSERT_TRUE(tIOUtils::mReadInEntireFile(tString(path.c_str()), bytes, size));
    FIBITMAP* decoded = GenericLoaderFromBuffer(bytes, size, 0);
    // Freed as soon as it is decoded, before any ASSERT can return early.
    delete[] bytes;
    ASSERT_NE(decoded, nullptr);
    // The page points at the library's pixels and is not set to delete them.
    tImage page(FreeImage_GetBits(decoded), FreeImage_GetWidth(decoded),
                FreeImage_GetHeight(decoded), FreeImage_GetBPP(decoded));
    // Library rows run bottom-up.
    page.mSetTopDown(false);
    tOpenGLBitmapData* pageTexture = Texture(page, true);
    // Unloaded only after the texture has been made from these bits.
    FreeImage_Unload(decoded);

    // An engine image of the same picture.
    auto engine = MakeImage(2, 2,
                            [](int x, int y)
                            {
                                // Engine image rows run top-down, so red and blue come first.
                                static const uint32_t c[2][2] = {
                                    {kRed, kBlue}, {gRGBA(0, 255, 0), gRGBA(255, 255, 255)}};
                                return c[y][x];
                            });
    tOpenGLBitmapData* engineTexture = Texture(*engine);

    const tPixelImage frame = Draw(
        [&]
        {
            // Scale 4 turns each source pixel into a 4 × 4 block of an 8 × 8 picture.
            fGraphics->mDrawBitmap(file, 10, 10, 4, 4, 0, nullptr, nullptr, nullptr,
                                   kFilterModeLinear, nullptr);
            fGraphics->mDrawBitmap(pageTexture, 30, 10, 4, 4, 0, nullptr, nullptr, nullptr,
                                   kFilterModeLinear, nullptr);
            fGraphics->mDrawBitmap(engineTexture, 50, 10, 4, 4, 0, nullptr, nullptr, nullptr,
                                   kFilterModeLinear, nullptr);
        });
    // Pixel centres well inside each quadrant (linear filtering blends the middle).
    for (int left : {10, 30, 50})
    {
        // Offsets 1 and 6 lie two pixels or more from the middle line, where filtering blends the
        // quadrants.
        EXPECT_EQ(frame.At(left + 1, 11), kRed) << left;
        EXPECT_EQ(frame.At(left + 6, 11), kBlue) << left;
        EXPECT_EQ(frame.At(left + 1, 16), gRGBA(0, 255, 0)) << left;
        EXPECT_EQ(frame.At(left + 6, 16), gRGBA(255, 255, 255)) << left;
    }
}

// What linear filtering reads past the image: the column right of it and the
// row below it, each repeating the edge; no further padding is written.
TEST_F(RendererPixels, ThePaddingRepeatsTheLastColumnAndRow)
{
    struct tCase
    {
        int fWidth, fHeight;
        unsigned long fDepth;
        long fRowBytes; // 0: the image's own
    };
    // Width, height, depth and row step. 17 bytes for a 5-pixel 24-bit row leaves 2 bytes past its
    // 15, not a whole pixel. The clamping below keeps the compared area inside the texture
    // whatever its size.
    const tCase cases[] = {
        {3, 3, 24, 0}, {5, 3, 32, 0}, {5, 3, 24, 17}, {4, 4, 24, 0}, {1, 1, 32, 0},
    };
    for (const tCase& c : cases)
    {
        auto pattern = [](int x, int y)
        { return gRGBA(unsigned(40 * x + 10), unsigned(60 * y + 5), 77); };
        auto image = MakeImage(c.fWidth, c.fHeight, pattern, c.fDepth);
        std::vector<unsigned char> spaced;
        if (c.fRowBytes != 0)
        {
            // Rows further apart than OpenGL can step.
            const size_t own = image->mGetRowWidthInBytes();
            // Gap bytes of 0xEE, so a read that strays into them shows up as wrong colours.
            spaced.assign(size_t(c.fRowBytes) * size_t(c.fHeight), 0xEE);
            for (int y = 0; y < c.fHeight; ++y)
                std::memcpy(&spaced[size_t(y) * size_t(c.fRowBytes)],
                            image->mGetFullImage() + size_t(y) * own, own);
        }
        // Built straight from the pixel pointer, size, row step and format, without a tImage.
        tOpenGLBitmapData texture(
            c.fRowBytes != 0 ? spaced.data() : image->mGetFullImage(), c.fWidth, c.fHeight,
            c.fRowBytes != 0 ? c.fRowBytes : image->mGetRowWidthInBytes(),
            c.fDepth == 24 ? kTextureFormatBGR : kTextureFormatBGRA, false, kEmptyStretchyDesc);
        const tPixelImage whole = TextureContents(texture);
        // The image plus one column and one row, where the texture has room for them.
        const int width = std::min(c.fWidth + 1, int(texture.mGetTextureWidth()));
        const int height = std::min(c.fHeight + 1, int(texture.mGetTextureHeight()));
        tPixelImage contents(width, height), expected(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                contents.Set(x, y, whole.At(x, y));
                // Past the image, the expected pixel repeats the last column or row.
                expected.Set(x, y, pattern(std::min(x, c.fWidth - 1), std::min(y, c.fHeight - 1)));
            }
        EXPECT_TRUE(gSamePixels(contents, expected, 0,
                                "padding" + std::to_string(c.fWidth) + "x" +
                                    std::to_string(c.fHeight) + "-" + std::to_string(c.fDepth)));
    }
}

TEST_F(RendererPixels, AWindowOfAnImageUploadsOnlyItsPixels)
{
    auto pattern = [](int x, int y)
    { return gRGBA(unsigned(20 * x + 3), unsigned(30 * y + 9), 150); };
    for (unsigned long depth : {24ul, 32ul})
    {
        auto parent = MakeImage(10, 6, pattern, depth);
        const size_t b = depth / 8;
        // Columns 3 to 6 of rows 1 to 4, sharing the parent's rows.
        tImage window(parent->mGetFullImage() + parent->mGetRowWidthInBytes() + 3 * b, 4, 4, depth);
        // The window begins at row 1, column 3 (one parent row plus 3 pixels in) and steps by the
        // parent's row width, so each of its 4 rows skips the parent's other columns.
        window.mSetRowWidthInBytes(parent->mGetRowWidthInBytes());
        window.m32BitImageContainsAlphaMask(depth == 32);
        window.mSetTopDown(true);
        tOpenGLBitmapData* texture = Texture(window);
        const tPixelImage contents = TextureContents(*texture);
        tPixelImage expected(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                expected.Set(x, y, pattern(x + 3, y + 1));
        EXPECT_TRUE(gSamePixels(contents, expected, 0, "window" + std::to_string(depth)));
    }
}

TEST_F(RendererPixels, NewPixelsOfTheSameSizeReplaceATexturesInPlace)
{
    auto first = [](int x, int y) { return gRGBA(unsigned(20 * x + 3), unsigned(30 * y + 9), 150); };
    auto second = [](int x, int y) { return gRGBA(200, unsigned(25 * x + 1), unsigned(35 * y + 7)); };
    struct tCase
    {
        int fWidth, fHeight; // of the new pixels
        bool fInPlace;
    };
    // The texture is 5 x 3, in an 8 x 4 texture.
    const tCase cases[] = {{5, 3, true}, {4, 3, false}, {5, 4, false}};
    // Only same-size pixels are written into the existing texture; a change in width or height
    // gives back a different one.
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.fWidth) + "x" + std::to_string(c.fHeight));
        auto image = MakeImage(5, 3, first, 24);
        tUIBitmapData* held = fGraphics->mCreateTexture(image.get(), false);
        ASSERT_NE(held, nullptr);
        auto next = MakeImage(c.fWidth, c.fHeight, second, 24);
        tUIBitmapData* made = fGraphics->mSetTexture(next.get(), held, false);
        // fBitmaps owns the result until TearDown.
        fBitmaps.emplace_back(made);
        EXPECT_EQ(made == held, c.fInPlace);
        auto* texture = dynamic_cast<tOpenGLBitmapData*>(made);
        ASSERT_NE(texture, nullptr);
        // The new pixels, and the column and row after them repeating the
        // last, which linear filtering at the edge reads.
        const tPixelImage contents = TextureContents(*texture);
        // Checks up to one column and one row past the new pixels, where the texture has them.
        for (int y = 0; y <= c.fHeight && y < int(texture->mGetTextureHeight()); ++y)
            for (int x = 0; x <= c.fWidth && x < int(texture->mGetTextureWidth()); ++x)
                EXPECT_EQ(contents.At(x, y),
                          second(std::min(x, c.fWidth - 1), std::min(y, c.fHeight - 1)))
                    << x << "," << y;
    }
}

} // namespace
