/*
 * Exercises the recording graphics interface: clear-colour state, SVG file detection, string
 * measurement, text bitmaps, texture replacement, nine-slice descriptions, distortion points, SVG
 * rasterising and SVG loading. Most tests use the fixture, whose interface loads the test fonts
 * first and measures with a default tFont. Upload and delete calls land in fLog as text lines,
 * which tests read directly or drain with mTakeLog. A subclass whose font manager reports negative
 * regions checks that such sizes come back as zero. The rasterising and loading tests share one
 * small two-square SVG document.
 */
#include "DrawText/tFontManagerBase.h"
#include "Graphics/OpenGL/tOpenGLBitmapData.h"
#include "Graphics/qSVGRasterizer.h"
#include "Graphics/tDistortionPoints.h"
#include "Graphics/tUIStretchyBitmapData.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Image/tImage.h"
#include "support/tRecordingGraphicsInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using tLog = std::vector<std::string>;

// Builds a tString from UTF-8 bytes through the unsigned char constructor, so test literals can go
// straight into the interface calls.
tString Text(const char* utf8)
{
    return tString(reinterpret_cast<const unsigned char*>(utf8));
}

class GraphicsInterface : public ::testing::Test
{
protected:
    // ASSERT_TRUE inside SetUp stops the test before its body when the fonts fail to load, so no
    // size check runs without fonts.
    void SetUp() override { ASSERT_TRUE(fGraphics.mLoadFonts(OSTREL_TEST_FONTS_DIR)); }

    tRecordingGraphicsInterface fGraphics;
    tFont fFont;
};

// The defaults are enabled and opaque black. Setting the colour from three bytes fills in an alpha
// of 0xFF, and turning the switch off keeps the stored colour.
TEST_F(GraphicsInterface, ClearColourAndItsSwitch)
{
    EXPECT_TRUE(fGraphics.mGetClearColorBufferEnabled());
    EXPECT_EQ(fGraphics.mGetClearColorBufferColor(), 0xFF000000u);
    fGraphics.mSetClearColorBufferColor(0x12, 0x34, 0x56);
    fGraphics.mSetClearColorBufferEnabled(false);
    EXPECT_EQ(fGraphics.mGetClearColorBufferColor(), 0xFF123456u);
    EXPECT_FALSE(fGraphics.mGetClearColorBufferEnabled());
    EXPECT_EQ(fGraphics.fRenderState, 1);
}

// Only a final extension of exactly "svg" or "SVG" counts. Mixed case, "svgz", a bare name with no
// dot and ".svg" inside a folder name all fail, while "a.b.svg" passes on its last extension.
TEST_F(GraphicsInterface, SVGFilesAreTheExactExtensionsSvgAndSVG)
{
    const struct
    {
        const char* fPath;
        bool fSVG;
    } cases[] = {
        {"Skins/Default/logo.svg", true},
        {"logo.SVG", true},
        {"logo.Svg", false},
        {"logo.svgz", false},
        {"svg", false},
        {"logo.png", false},
        {"folder.svg/logo", false},
        {"a.b.svg", true},
    };
    // The streamed path names the failing case in the message.
    for (const auto& c : cases)
        EXPECT_EQ(fGraphics.mIsSVGFile(Text(c.fPath)), c.fSVG) << c.fPath;
}

// The last two arguments are a start index and a length, with -1 meaning to the end. A length past
// the end (99 here) measures the same as -1.
TEST_F(GraphicsInterface, StringSizesSplitAtLineBreaksAndCountFromStart)
{
    const tUISize one = fGraphics.mGetStringSize(Text("Page"), fFont, 0, -1);
    // No characters: one empty line, the height wrapped text takes for a line.
    EXPECT_EQ(fGraphics.mGetStringWidth(Text(""), fFont, 0, -1), 0);
    EXPECT_EQ(fGraphics.mGetStringHeight(Text(""), fFont, 0, -1), one.fHeight);
    // Starting at index 4 of "Page" leaves nothing, which measures as one empty line, like "".
    EXPECT_EQ(fGraphics.mGetStringHeight(Text("Page"), fFont, 4, -1), one.fHeight);
    // A trailing line break opens a second, empty line, which doubles the height.
    EXPECT_EQ(fGraphics.mGetStringHeight(Text("Page\n"), fFont, 0, -1), 2 * one.fHeight);

    const tUISize wide = fGraphics.mGetStringSize(Text("Pages 12"), fFont, 0, -1);
    ASSERT_GT(one.fWidth, 0);
    ASSERT_GT(one.fHeight, 0);
    // Lines stack in height, and the widest line sets the width: "Pages 12" is wider than "Page".
    const tUISize two = fGraphics.mGetStringSize(Text("Page\nPages 12"), fFont, 0, -1);
    EXPECT_EQ(two.fHeight, 2 * one.fHeight);
    EXPECT_EQ(two.fWidth, wide.fWidth);

    // Start 2 with length 4 picks "Page" out of "12Page34".
    const tUISize part = fGraphics.mGetStringSize(Text("12Page34"), fFont, 2, 4);
    EXPECT_EQ(part.fWidth, one.fWidth);
    EXPECT_EQ(fGraphics.mGetStringWidth(Text("12Page"), fFont, 2, -1), one.fWidth);
    EXPECT_EQ(fGraphics.mGetStringWidth(Text("12Page"), fFont, 2, 99), one.fWidth);
}

// Reports a negative region for everything.
class tNegativeFontManager : public tFontManagerBase
{
public:
    // Writes negative sizes through the out-parameters so the interface's clamping to zero can be
    // observed.
    long mGetRegionThatWillFitText(long& width, long& height, const tText&) override
    {
        width = -5;
        height = -3;
        return 0;
    }
    tTextRect mGetRenderedStringRect(long&, long&, long&, const tTextString&, long, unsigned short,
                                     long*, long*) override
    {
        return {};
    }
    bool mDrawTexttoBitmap(const tText&, unsigned char*, long, long, long, long,
                           tTextRect*) override
    {
        return true;
    }
};

// Swaps in the negative font manager. The manager already in fFontManager is deleted first, so the
// interface holds only one.
class tNegativeSizes : public tRecordingGraphicsInterface
{
public:
    tNegativeSizes()
    {
        delete fFontManager;
        fFontManager = new tNegativeFontManager;
    }
};

// A negative region must measure as 0 by 0, and a bitmap made from it must be nullptr.
TEST(GraphicsInterfaceSizes, NegativeRegionsAreZeroAndDrawNoBitmap)
{
    tNegativeSizes graphics;
    const tUISize size = graphics.mGetStringSize(Text("x"), tFont(), 0, -1);
    EXPECT_EQ(size.fWidth, 0);
    EXPECT_EQ(size.fHeight, 0);
    EXPECT_EQ(graphics.mCreateBitmapFromText(Text("x"), tFont(), 0, -1, true), nullptr);
}

// The last argument of mCreateBitmapFromText chooses whether line breaks split the text into
// lines.
TEST_F(GraphicsInterface, TextBitmapsAreTopDownTexturesSplitOnlyWhenAsked)
{
    const tUISize line = fGraphics.mGetStringSize(Text("Page"), fFont, 0, -1);
    std::unique_ptr<tUIBitmapData> split(
        fGraphics.mCreateBitmapFromText(Text("Page\nPage"), fFont, 0, -1, true));
    std::unique_ptr<tUIBitmapData> whole(
        fGraphics.mCreateBitmapFromText(Text("Page\nPage"), fFont, 0, -1, false));
    ASSERT_NE(split, nullptr);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(long(split->mGetHeight()), 2 * line.fHeight);
    // One line that holds the line-break character.
    EXPECT_EQ(long(whole->mGetHeight()), line.fHeight);
    // It is wider than "Page" because the line-break character is drawn as part of the single
    // line.
    EXPECT_GT(long(whole->mGetWidth()), line.fWidth);
    EXPECT_TRUE(split->fTopDown);
    // The first log line must start with "upload 1 WxH", using the split bitmap's own size, and
    // must name BGRA. An rfind at position 0 is a starts-with test.
    const std::string upload = "upload 1 " + std::to_string(split->mGetWidth()) + "x" +
                               std::to_string(split->mGetHeight());
    ASSERT_FALSE(fGraphics.fLog.empty());
    EXPECT_EQ(fGraphics.fLog[0].rfind(upload, 0), 0u) << fGraphics.fLog[0];
    EXPECT_NE(fGraphics.fLog[0].find("BGRA"), std::string::npos);

    // Empty text and a start index past the end of the text both give nullptr.
    EXPECT_EQ(fGraphics.mCreateBitmapFromText(Text(""), fFont, 0, -1, true), nullptr);
    EXPECT_EQ(fGraphics.mCreateBitmapFromText(Text("Page"), fFont, 9, -1, true), nullptr);
}

// A 4 by 4, 24-bit image over 48 zero bytes. The delete-on-exit flag makes the image free that
// buffer itself.
TEST_F(GraphicsInterface, SetTextureReplacesTheOldHandle)
{
    tImage image(4, 4, 24);
    image.mSetFullImage(new unsigned char[48]());
    image.mSetDeleteFullImageDataOnExit(true);
    tUIBitmapData* first = fGraphics.mCreateTexture(&image, false);
    // The log order shows that the new texture is uploaded before the old one is deleted: upload 2
    // comes before delete 1.
    tUIBitmapData* second = fGraphics.mSetTexture(&image, first, false);
    ASSERT_NE(second, nullptr);
    // A null image deletes the handle passed in and returns nullptr.
    EXPECT_EQ(fGraphics.mSetTexture(nullptr, second, false), nullptr);
    EXPECT_EQ(fGraphics.mTakeLog(),
              (tLog{"upload 1 4x4 in 4x4 BGR", "upload 2 4x4 in 4x4 BGR", "delete 1", "delete 2"}));
}

// Tile sizes are the image size minus both edges. The width is 30 - 10 - 12 = 8, and the height is
// 40 - 4 - 40 = -4, which reads as 0. Each stretch flag makes its part stretch instead of tile, so
// only the body and the top edge are untiled.
TEST(BitmapHandles, NineSliceDescriptionAndCornerOffsets)
{
    EXPECT_EQ(kEmptyStretchyDesc.fStretchFlags, 0xFFFFFFFFu);
    tUIStretchyBitmapDesc desc;
    desc.fLeftEdgeWidth = 10;
    desc.fTopEdgeHeight = 4;
    desc.fRightEdgeWidth = 12;
    desc.fBottomEdgeHeight = 40;
    desc.fStretchFlags =
        tUIStretchyBitmapDesc::kStretchBody | tUIStretchyBitmapDesc::kStretchTopEdge;
    tRecordingGraphicsInterface graphics;
    tImage image(30, 40, 24);
    image.mSetFullImage(new unsigned char[30 * 3 * 40]());
    image.mSetDeleteFullImageDataOnExit(true);
    std::unique_ptr<tUIBitmapData> bitmap(graphics.mCreateTexture(&image, false));
    auto* texture = dynamic_cast<tOpenGLBitmapData*>(bitmap.get());
    ASSERT_NE(texture, nullptr);
    // A fresh texture has no description, so it is neither stretchy nor nine-slice. Assigning
    // fStretchyDesc turns nine slices on, and clearing fStretchyEnabled turns them off again.
    EXPECT_FALSE(texture->mIsStretchy());
    EXPECT_FALSE(texture->mDrawsAsNineSlice());
    texture->fStretchyDesc = desc;
    EXPECT_TRUE(texture->mDrawsAsNineSlice());
    EXPECT_EQ(texture->mGetTileWidth(), 8u);
    EXPECT_EQ(texture->mGetTileHeight(), 0u);
    EXPECT_FALSE(texture->mIsBodyTiled());
    EXPECT_FALSE(texture->mIsTopEdgeTiled());
    EXPECT_TRUE(texture->mIsLeftEdgeTiled());
    EXPECT_TRUE(texture->mIsRightEdgeTiled());
    EXPECT_TRUE(texture->mIsBottomEdgeTiled());
    texture->fStretchyEnabled = false;
    EXPECT_FALSE(texture->mDrawsAsNineSlice());

    tDistortionPoints points;
    // Each corner packs x into the low 16 bits and y into the high 16 bits of one word. So (-3, 5)
    // is 0x0005FFFD in slot 2, and the signed 16-bit extremes read back unchanged.
    points.mSet(tDistortionPoints::kBottomLeft, -3, 5);
    points.mSet(tDistortionPoints::kTopRight, 32767, -32768);
    EXPECT_EQ(points.fPoints[2], 0x0005FFFDu);
    EXPECT_EQ(points.mGetX(tDistortionPoints::kBottomLeft), -3);
    EXPECT_EQ(points.mGetY(tDistortionPoints::kBottomLeft), 5);
    EXPECT_EQ(points.mGetX(tDistortionPoints::kTopRight), 32767);
    EXPECT_EQ(points.mGetY(tDistortionPoints::kTopRight), -32768);
    // A corner that was never set reads as 0.
    EXPECT_EQ(points.mGetX(tDistortionPoints::kTopLeft), 0);
}

// Blue, green, red, alpha of pixel (x, y).
std::string Pixel(tImage& image, long x, long y)
{
    // The stride comes from the row width in bytes and each pixel takes 4, so this only fits
    // 32-bit images.
    const unsigned char* p = image.mGetFullImage() + y * long(image.mGetRowWidthInBytes()) + x * 4;
    char text[32];
    std::snprintf(text, sizeof text, "%d %d %d %d", p[0], p[1], p[2], p[3]);
    return text;
}

// A 4 by 2 document: a left square of orange at half opacity and a right square of opaque green.
const char kTwoSquares[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='2'>"
    "<rect x='0' y='0' width='2' height='2' fill='#ff8000' fill-opacity='0.5'/>"
    "<rect x='2' y='0' width='2' height='2' fill='#00ff00'/></svg>";

// Pixel strings read blue, green, red, alpha.
TEST(SVGRasterizer, RendersAtTheDocumentSizeWithStraightAlpha)
{
    std::unique_ptr<tImage> image(qRasterizeSVG(kTwoSquares, sizeof kTwoSquares - 1, tString()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mGetWidth(), 4u);
    EXPECT_EQ(image->mGetHeight(), 2u);
    EXPECT_EQ(image->mGetBitDepth(), 32u);
    EXPECT_TRUE(image->m32BitImageContainsAlphaMask());
    EXPECT_TRUE(image->mGetTopDown());
    // Half-covered orange keeps its colour: no darkening by the alpha.
    const std::string half = Pixel(*image, 1, 1);
    // With straight alpha, red stays at 255 and green near 128, while only alpha halves. Rounding
    // may put either green or alpha at 127.
    EXPECT_TRUE(half == "0 128 255 128" || half == "0 127 255 128" || half == "0 128 255 127")
        << half;
    EXPECT_EQ(Pixel(*image, 3, 0), "0 255 0 255");

    const char viewBoxOnly[] =
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 6'><circle r='1'/></svg>";
    // With no width or height, the size comes from the viewBox, 8 by 6. A radius-1 circle at the
    // origin leaves the far corner (7, 5) fully transparent.
    std::unique_ptr<tImage> boxed(qRasterizeSVG(viewBoxOnly, sizeof viewBoxOnly - 1, tString()));
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->mGetWidth(), 8u);
    EXPECT_EQ(boxed->mGetHeight(), 6u);
    EXPECT_EQ(Pixel(*boxed, 7, 5), "0 0 0 0");
}

// Each case gives nullptr: empty input, non-SVG text, a truncated document, one without width,
// height or viewBox, a width of 100000, a width of 0, and a null data pointer.
TEST(SVGRasterizer, BadDocumentsGiveNull)
{
    const std::string cases[] = {
        "",
        "not an svg at all",
        "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='2'><rect",
        "<svg xmlns='http://www.w3.org/2000/svg'><rect width='1' height='1'/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='100000' height='2'/>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='0' height='2'/>",
    };
    for (const std::string& svg : cases)
        EXPECT_EQ(qRasterizeSVG(svg.data(), svg.size(), tString()), nullptr) << svg;
    EXPECT_EQ(qRasterizeSVG(nullptr, 10, tString()), nullptr);
}

// Both the file path and the data path upload a 4 by 2 BGRA texture.
TEST(SVGLoading, FilesAndDataBecomeTopDownTexturesAndFailuresNull)
{
    tRecordingGraphicsInterface graphics;
    tTestTempFolder folder;
    ASSERT_TRUE(folder.mIsValid());
    folder.mWriteFile("logo.svg", std::string(kTwoSquares));
    folder.mWriteFile("broken.svg", std::string("<svg"));

    std::unique_ptr<tUIBitmapData> fromFile(
        graphics.mLoadBitmap(tString(folder.mPathOf("logo.svg").c_str()), false));
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->mGetWidth(), 4u);
    EXPECT_TRUE(fromFile->fTopDown);
    std::vector<char> bytes(kTwoSquares, kTwoSquares + sizeof kTwoSquares - 1);
    std::unique_ptr<tUIBitmapData> fromData(graphics.mLoadSVGData(bytes.data(), bytes.size()));
    ASSERT_NE(fromData, nullptr);
    // mTakeLog hands back the log and empties it, so the final check sees only what the failing
    // loads did.
    EXPECT_EQ(graphics.mTakeLog(), (tLog{"upload 1 4x2 in 4x2 BGRA", "upload 2 4x2 in 4x2 BGRA"}));

    EXPECT_EQ(graphics.mLoadBitmap(tString(folder.mPathOf("broken.svg").c_str()), false), nullptr);
    EXPECT_EQ(graphics.mLoadSVGFile(tString(folder.mPathOf("missing.svg").c_str())), nullptr);
    // The first five bytes of the document make a truncated SVG.
    EXPECT_EQ(graphics.mLoadSVGData(bytes.data(), 5), nullptr);
    // The failed loads uploaded nothing.
    EXPECT_TRUE(graphics.mTakeLog().empty());
}

} // namespace
