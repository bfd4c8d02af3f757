/*
 * Renders HTML-derived wrapped text with real fonts onto a pixel canvas and checks the picture.
 * The graphics interface measures through its font manager, rasterises each drawn text and blends
 * it over a white canvas, which is saved as an image. The test then requires ink in every line's
 * band and none right of the column or below the wrapped height.
 */
#include "DrawText/tFontManagerBase.h"
#include "DrawText/tText.h"
#include "DrawText/tTextAttributes.h"
#include "Graphics/tests/support/tPixelImage.h"
#include "Graphics/tests/support/tRecordingGraphicsInterface.h"
#include "HTML/tHTMLParser.h"
#include "UserInterface/Text/tUIWrapLine.h"
#include "UserInterface/Text/tUIWrappedText.h"
#include "UserInterface/Text/tUIWrappedTextHTMLHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

constexpr int kCanvasWidth = 320;
constexpr int kCanvasHeight = 240;

// Measures through the FreeType font manager as the renderer does, and draws
// each text as the font manager rasterises it, laid over a white canvas.
class tCanvasGraphicsInterface : public tRecordingGraphicsInterface
{
public:
    void mDrawText(const tString& text, const tFont& font, const tUIRect& rect,
                   eTextHorizontalJustify, eTextVerticalJustify, bool, long start, long length,
                   void*) override
    {
        tText document;
        // Only the drawn range is rasterised; a negative length runs to the end of the text.
        document.fLines.emplace_back(
            text.mSubStr(static_cast<unsigned long>(start),
                         static_cast<unsigned long>(length < 0 ? text.mStrLen() - start : length)),
            tTextAttributes(font));
        long w = 0, h = 0;
        std::unique_ptr<unsigned char[]> pixels(
            mGetFontManager()->mCreateTextBitmap(document, w, h, 32, nullptr));
        // A text that yields no bitmap draws nothing.
        if (!pixels)
            return;
        for (long y = 0; y < h; ++y)
            for (long x = 0; x < w; ++x)
            {
                const int cx = int(rect.fLeft + x), cy = int(rect.fTop + y);
                // Pixels that fall off the canvas are dropped, so text outside it is clipped, not
                // wrapped around.
                if (cx < 0 || cy < 0 || cx >= fCanvas.fWidth || cy >= fCanvas.fHeight)
                    continue;
                // Four bytes a pixel: byte 3 is the coverage, and bytes 2, 1 and 0 go to the
                // canvas's red, green and blue.
                const unsigned char* p = pixels.get() + (y * w + x) * 4;
                const uint32_t under = fCanvas.At(cx, cy);
                auto over = [&](unsigned c, unsigned shift)
                { return (c * p[3] + ((under >> shift) & 0xFF) * (255u - p[3]) + 127) / 255; };
                fCanvas.Set(cx, cy, gRGBA(over(p[2], 24), over(p[1], 16), over(p[0], 8)));
            }
    }

    tPixelImage fCanvas{kCanvasWidth, kCanvasHeight, gRGBA(255, 255, 255)};
};

// Ink is a pixel whose top byte, red in gRGBA's order, is below 160, so dark text on white counts
// and faint edges do not.
bool IsInk(uint32_t rgba)
{
    return (rgba >> 24) < 160;
}

// A rich-text description wrapped to a column, drawn by the real font
// rasteriser and kept as a picture beside the test log.
TEST(WrappedTextRendering, HTMLTextShowsAsWrappedLinesInsideItsColumn)
{
    tCanvasGraphicsInterface gi;
    ASSERT_TRUE(gi.mLoadFonts(OSTREL_TEST_FONTS_DIR));
    tFont font;
    font.fFamilyName = tString("Arial");
    font.fSize = 12;
    font.fColor = tColor(0, 0, 0, 255);

    tUIWrappedText wrapped;
    const tString html(
        "When the last <b>lighthouse keeper</b> vanishes, his daughter follows a trail of "
        "<i>coded letters</i> into the city.<br><u>Includes</u>:<ol><li>issues one to six</li>"
        "<li>a foreword by the artist<ul><li>and sketches</li></ul></li></ol>"
        "<font size=2>unknown tags show as text</font>");
    tUIWrappedTextHTMLHandler handler(&wrapped, tUIHTMLStyle(font), 36, 24);
    tHTMLParser parser;
    parser.mSetHandler(&handler).mParseHTML(html, 0);

    constexpr long kLeft = 10, kTop = 10, kColumn = 240;
    const long height = wrapped.mWrap(kColumn, &gi, 0, tUIWrapElement::kNoHeightLimit, false);
    // The description must take more than six lines in 240 pixels and fit both the column and the
    // canvas; otherwise the checks below would prove little.
    ASSERT_GT(wrapped.mGetWrappedLines(), 6);
    ASSERT_LE(wrapped.mGetWrappedWidth(), kColumn);
    ASSERT_LT(kTop + height, kCanvasHeight);
    wrapped.mDraw(&gi, kLeft, kTop, kHorzTextAlignmentLeft, kVertTextAlignmentTop, kColumn, height);
    const std::string path = std::string(OSTREL_TEST_OUTPUT_DIR) + "/wrapped-html-text.png";
    EXPECT_TRUE(gi.fCanvas.Save(path)) << path;

    // Every line shows ink within its own band, and nothing stands right of the
    // column.
    long top = kTop;
    for (long i = 0; i < wrapped.mGetWrappedLines(); ++i)
    {
        const long lineHeight = wrapped.mGetWrappedLine(i)->mGetHeight();
        bool inked = false;
        // Bands follow one another from the top, as top alignment stacks the lines in the same
        // order and heights.
        for (long y = top; y < top + lineHeight && !inked; ++y)
            for (int x = 0; x < kCanvasWidth && !inked; ++x)
                inked = IsInk(gi.fCanvas.At(x, int(y)));
        EXPECT_TRUE(inked) << "line " << i;
        top += lineHeight;
    }
    // Nothing may be inked from the column's right edge, x 250, to the canvas's right side.
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = int(kLeft + kColumn); x < kCanvasWidth; ++x)
            ASSERT_FALSE(IsInk(gi.fCanvas.At(x, y))) << x << "," << y;
    // Below the wrapped height the canvas must stay clear.
    for (int y = int(kTop + height); y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x)
            ASSERT_FALSE(IsInk(gi.fCanvas.At(x, y))) << x << "," << y;
}

} // namespace
