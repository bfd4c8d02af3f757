/*
 * Tests a FreeType-backed font manager. Each test gets a fresh manager loaded with the bundled
 * Liberation faces and checks family lookup, loading and unloading, measurement, and the 32-bit
 * bitmaps it draws. Fixture helpers build runs and documents, draw them, and copy the result into
 * a tDrawing whose alpha channel is read back as ink. Ink rows, counts and centres are then
 * compared with the metrics the manager reports. Lower-level tests call the glyph caches, the box
 * blur and the compositing routine directly and check them against hand-worked numbers or a
 * reference formula.
 */
#include "DrawText/tFreeTypeFontManager.h"
#include "Files/tFindFile.h"
#include "Image/Codecs/tBMPImage.h"
#include "Image/PixelUtilities.h"
#include "TextTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The eight faces SetUp loads, four styles in each of two families. Tests pick kFontFiles[0] and
// kFontFiles[4] by index, so reordering this list changes which file those tests load.
const char* const kFontFiles[] = {
    "LiberationSans-Regular.ttf",    "LiberationSans-Bold.ttf",        "LiberationSans-Italic.ttf",
    "LiberationSans-BoldItalic.ttf", "LiberationSerif-Regular.ttf",    "LiberationSerif-Bold.ttf",
    "LiberationSerif-Italic.ttf",    "LiberationSerif-BoldItalic.ttf",
};

// Joins the build-defined font directory and a file name with a slash. It does not check that the
// file exists.
std::string FontPath(const char* file)
{
    return std::string(OSTREL_TEST_FONTS_DIR) + "/" + file;
}

// A 32-bit drawing with the ink read back as alpha.
struct tDrawing
{
    // Width and height as reported by the manager. fPixels holds fWidth × fHeight pixels, row by
    // row, with alpha in the top byte.
    long fWidth = 0;
    long fHeight = 0;
    std::vector<uint32_t> fPixels;

    // No bounds check: x must be in [0, fWidth) and y in [0, fHeight).
    uint32_t At(long x, long y) const { return fPixels[size_t(y * fWidth + x)]; }
    long Alpha(long x, long y) const { return At(x, y) >> 24; }
    // Ink rows and columns, -1 without ink.
    long LowestInkRow(long x0 = 0, long x1 = -1) const
    {
        // A negative x1 means the full width, so the defaults scan every column.
        if (x1 < 0)
            x1 = fWidth;
        // Scans upward from the bottom row and returns the first row with any nonzero alpha in
        // [x0, x1). With ink in rows 5 and 19 it returns 19.
        for (long y = fHeight - 1; y >= 0; --y)
            for (long x = x0; x < x1; ++x)
                if (Alpha(x, y) > 0)
                    return y;
        return -1;
    }
    long InkCount() const
    {
        long n = 0;
        // A partly covered pixel counts the same as a solid one.
        for (uint32_t p : fPixels)
            n += (p >> 24) > 0;
        return n;
    }
    // Centre of the ink weighted by alpha.
    void InkCentre(double& cx, double& cy) const
    {
        double sum = 0, sx = 0, sy = 0;
        for (long y = 0; y < fHeight; ++y)
            for (long x = 0; x < fWidth; ++x)
            {
                const double a = double(Alpha(x, y));
                sum += a;
                sx += a * x;
                sy += a * y;
            }
        // With no ink at all both outputs are -1 instead of a division by zero.
        cx = sum > 0 ? sx / sum : -1;
        cy = sum > 0 ? sy / sum : -1;
    }
};

class tFreeTypeFontManagerTest : public ::testing::Test
{
protected:
    // A new manager per test at 96 by 96, so faces loaded by one test never leak into another. A
    // failed load aborts the test before its body runs.
    void SetUp() override
    {
        fManager = std::make_unique<tFreeTypeFontManager>(96, 96);
        for (const char* file : kFontFiles)
            ASSERT_TRUE(fManager->mLoadFont(tString(FontPath(file).c_str()), false)) << file;
    }

    // Line spacing is set to 1/1 because default attributes carry 0/1, which gives no line height.
    // The default family "Arial" resolves to the Liberation Sans faces loaded in SetUp.
    static tTextString Text(const char* utf8, double size = 20, const char* family = "Arial")
    {
        tTextString run{tString(reinterpret_cast<const unsigned char*>(utf8))};
        run.mFontName(family);
        run.mPointSize(size);
        run.mLineSpacing(tFraction(1, 1));
        run.mColor(0xFF000000);
        return run;
    }

    // A zero background leaves undrawn pixels at alpha 0, so alpha alone tells ink from
    // background.
    static tText Doc(const tTextString& run)
    {
        tText text(run);
        text.fBackgroundColor = 0;
        return text;
    }

    // The manager allocates the buffer and writes its size into the drawing's fields; the caller
    // owns the buffer. On a null result the expectation fails and an empty drawing comes back, so
    // later checks see zero sizes.
    tDrawing Draw(const tText& text, tTextRect* caret = nullptr)
    {
        tDrawing d;
        unsigned char* pixels = fManager->mCreateTextBitmap(text, d.fWidth, d.fHeight, 32, caret);
        EXPECT_NE(pixels, nullptr);
        if (!pixels)
            return d;
        // Rows are exactly 4 × width bytes at 32 bits.
        d.fPixels.assign(reinterpret_cast<uint32_t*>(pixels),
                         reinterpret_cast<uint32_t*>(pixels) + d.fWidth * d.fHeight);
        // The pixels have already been copied, so the manager's buffer is freed with the array
        // form of delete.
        delete[] pixels;
        return d;
    }

    // Width of the run, taken as the right edge of its measured rectangle. previous is the
    // character before the run, which can kern against its first character. The left, right and
    // ascent outputs are thrown away.
    long Advance(const tTextString& run, unsigned short previous = 0)
    {
        long lo, ro, a;
        return fManager->mGetRenderedStringRect(lo, ro, a, run, -1, previous, nullptr, nullptr)
            .fRight;
    }

    std::unique_ptr<tFreeTypeFontManager> fManager;
};

// The Liberation faces must be filed under the names the UI asks for, each bold and italic pair
// must find the face with the matching FreeType style name, and an unloaded family must give no
// face.
TEST_F(tFreeTypeFontManagerTest, FontsAreFiledUnderTheFamiliesTheUIAsksFor)
{
    const std::set<tString>& names = fManager->mGetAvailableFonts();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(names.count(tString("Arial")));
    EXPECT_TRUE(names.count(tString("Times New Roman")));
    const struct
    {
        bool bold, italic;
        const char* style;
    } faces[] = {{false, false, "Regular"},
                 {true, false, "Bold"},
                 {false, true, "Italic"},
                 {true, true, "Bold Italic"}};
    for (const char* family : {"Arial", "Times New Roman"})
        for (const auto& f : faces)
        {
            tFaceInfo* face = fManager->mFindFont(tString(family), f.bold, f.italic);
            ASSERT_NE(face, nullptr) << family << " " << f.style;
            EXPECT_STREQ(face->fFace->style_name, f.style);
        }
    // No substitution: a family that was never loaded returns null.
    EXPECT_EQ(fManager->mFindFont(tString("Helvetica"), false, false), nullptr);
}

// Loading one file twice under one name succeeds both times, and a single unload by that name
// removes every face filed under it.
TEST_F(tFreeTypeFontManagerTest, LoadingTwiceKeepsBothFacesAndUnloadingRemovesBoth)
{
    const tString path(FontPath(kFontFiles[0]).c_str());
    EXPECT_TRUE(fManager->mLoadFontAs(path, tString("Twice"), false));
    EXPECT_TRUE(fManager->mLoadFontAs(path, tString("Twice"), false));
    tTextAttributes plain;
    plain.mFontName("Twice");
    tFaceInfo* first = fManager->mFindFont(plain);
    ASSERT_NE(first, nullptr);
    fManager->mUnloadFont(tString("Twice"), false);
    EXPECT_EQ(fManager->mFindFont(plain), nullptr);
    EXPECT_FALSE(fManager->mGetAvailableFonts().count(tString("Twice")));

    // Bytes that are not a font, a missing path and a directory must all fail and leave the two
    // families unchanged.
    const unsigned char junk[64] = {1, 2, 3};
    EXPECT_FALSE(fManager->mLoadFontAs(junk, sizeof(junk), tString("Junk")));
    EXPECT_FALSE(fManager->mLoadFont(tString("/no/such/font.ttf"), false));
    EXPECT_FALSE(fManager->mLoadFont(tString(OSTREL_TEST_FONTS_DIR), false));
    EXPECT_EQ(fManager->mGetAvailableFonts().size(), 2u);
}

TEST_F(tFreeTypeFontManagerTest, FontFilesAreFoundThroughTheResourceLookup)
{
    // The file finder is a global; it is deleted and nulled before the test ends so later tests do
    // not resolve names through it.
    gFindFile = new tFindFile;
    ASSERT_EQ(gFindFile->mAddFilePathsOnly(tString(OSTREL_TEST_FONTS_DIR), -1, true),
              kFindFileFound);
    // A bare file name, with no directory, resolves through the finder's index of the font folder.
    EXPECT_TRUE(fManager->mLoadFontAs(tString(kFontFiles[4]), tString("Indexed"), false));
    EXPECT_FALSE(fManager->mLoadFontAs(tString("NoSuchFont.ttf"), tString("Missing"), false));
    delete gFindFile;
    gFindFile = nullptr;
    // The loaded face outlives the finder that located its file.
    EXPECT_TRUE(fManager->mGetAvailableFonts().count(tString("Indexed")));
    EXPECT_FALSE(fManager->mGetAvailableFonts().count(tString("Missing")));
}

TEST_F(tFreeTypeFontManagerTest, OnlyThirtyTwoBitBitmapsTakeText)
{
    // The 32-bit call only records the reference size; its bitmap is freed at once.
    tText doc = Doc(Text("Wide text", 30));
    doc.fBackgroundColor = 0xFF102030;
    long w32 = 0, h32 = 0;
    delete[] fManager->mCreateTextBitmap(doc, w32, h32, 32, nullptr);
    // Narrower pixels keep their background fill and nothing is written past it.
    const struct
    {
        long depth;
        long bytesPerPixel;
    } depths[] = {{15, 2}, {16, 2}, {24, 3}};
    for (const auto& d : depths)
    {
        long w = 0, h = 0;
        std::unique_ptr<unsigned char[]> pixels(
            fManager->mCreateTextBitmap(doc, w, h, d.depth, nullptr));
        ASSERT_NE(pixels, nullptr) << d.depth;
        EXPECT_EQ(w, w32);
        EXPECT_EQ(h, h32);
        // Rows are padded to a multiple of four bytes. For example, 24 bits at width 10 gives 30 +
        // 3 = 33, masked down to 32.
        const long rowBytes = (d.bytesPerPixel * w + 3) & ~3L;
        std::vector<unsigned char> background(size_t(rowBytes * h));
        gDrawRectangle(background.data(), w, h, d.depth, rowBytes, doc.fBackgroundColor);
        EXPECT_EQ(std::memcmp(pixels.get(), background.data(), background.size()), 0) << d.depth;
        // Drawing into these depths must report failure.
        EXPECT_FALSE(
            fManager->mDrawTexttoBitmap(doc, pixels.get(), w, h, d.depth, rowBytes, nullptr));
    }
}

// Bold plus the style "Regular" steps up to the Bold face. Bold plus "Bold" has nothing heavier to
// reach, and an unknown style name finds no face.
TEST_F(tFreeTypeFontManagerTest, StyleNamesPickFacesRelativeToTheReference)
{
    tTextString bolder = Text("H");
    bolder.mStyle("Regular");
    bolder.mBold(true);
    tFaceInfo* face = fManager->mFindFont(bolder);
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->fFace->style_name, "Bold");

    // Nothing is heavier than the heaviest face: no face, and an empty measure.
    tTextString none = Text("H");
    none.mStyle("Bold");
    none.mBold(true);
    EXPECT_EQ(fManager->mFindFont(none), nullptr);
    long lo, ro, a;
    // With no face the measured rectangle is empty.
    const tTextRect r = fManager->mGetRenderedStringRect(lo, ro, a, none, -1, 0, nullptr, nullptr);
    EXPECT_EQ(r.fRight, 0);
    EXPECT_EQ(r.fBottom, 0);

    tTextString unknown = Text("H");
    unknown.mStyle("Condensed");
    EXPECT_EQ(fManager->mFindFont(unknown), nullptr);
}

TEST_F(tFreeTypeFontManagerTest, GlyphsSitOnTheBaseline)
{
    const tTextString run = Text("HHH", 20);
    long lo, ro, ascent;
    const tTextRect r =
        fManager->mGetRenderedStringRect(lo, ro, ascent, run, -1, 0, nullptr, nullptr);
    // The ascent, in pixels, is the baseline's distance from the top of the bitmap. Bottom beyond
    // ascent leaves room for descenders.
    EXPECT_GT(ascent, 10);
    EXPECT_GT(r.fBottom, ascent);
    const tDrawing d = Draw(Doc(run));
    // The drawn bitmap is exactly as tall as the measured rectangle.
    EXPECT_EQ(d.fHeight, r.fBottom);
    // Hinted stems end exactly on the baseline row.
    EXPECT_EQ(d.LowestInkRow(), ascent - 1);
    // Three H's give six stems, each with at least one fully opaque pixel on the baseline row.
    long solid = 0;
    for (long x = 0; x < d.fWidth; ++x)
        solid += d.Alpha(x, ascent - 1) == 255;
    EXPECT_GE(solid, 6);

    // A larger size moves the baseline down with the ascent.
    const tTextString big = Text("HHH", 40);
    long bigAscent;
    fManager->mGetRenderedStringRect(lo, ro, bigAscent, big, -1, 0, nullptr, nullptr);
    // The same relation must hold at 40 pt, so the baseline is not a fixed row.
    EXPECT_EQ(Draw(Doc(big)).LowestInkRow(), bigAscent - 1);
}

// Kerning on must make the pair's advance shorter than with kerning disabled.
TEST_F(tFreeTypeFontManagerTest, KernedPairIsCloser)
{
    tTextString pair = Text("AV", 40);
    tTextString unkerned = pair;
    unkerned.mDisableKerning(true);
    EXPECT_LT(Advance(pair), Advance(unkerned));

    // The previous character of the run before kerns across runs too.
    tTextString v = Text("V", 40);
    tTextString vAlone = v;
    vAlone.mDisableKerning(true);
    // The same check for a one-letter run that gets only its preceding character.
    EXPECT_LT(Advance(v, 'A'), Advance(vAlone, 'A'));

    // Drawn: the V starts further left, so the pair is narrower.
    const tDrawing kerned = Draw(Doc(pair));
    const tDrawing plain = Draw(Doc(unkerned));
    EXPECT_LT(kerned.fWidth, plain.fWidth);
}

TEST_F(tFreeTypeFontManagerTest, TrackingAddsAFractionOfTheEm)
{
    tTextString run = Text("iiii", 20);
    // Both measures use the same run, so only the tracking differs. The tolerance of 2 px absorbs
    // per-glyph rounding.
    const long plain = Advance(run);
    run.mTracking(tFraction(1, 10));
    const long tracked = Advance(run);
    // 20 pt at 96 dpi is about 27 px per em: 2.7 px more per character.
    EXPECT_NEAR(double(tracked - plain), 4 * 2.67, 2.0);
}

TEST_F(tFreeTypeFontManagerTest, BoldAndItalicFacesDraw)
{
    // The bold run must carry more than 1.25 times the regular ink, for example over 500 pixels
    // against 400.
    const tDrawing regular = Draw(Doc(Text("llll", 30)));
    tTextString boldRun = Text("llll", 30);
    boldRun.mBold(true);
    const tDrawing bold = Draw(Doc(boldRun));
    EXPECT_GT(bold.InkCount(), regular.InkCount() * 5 / 4);

    tTextString italicRun = Text("l", 40);
    italicRun.mItalic(true);
    const tDrawing italic = Draw(Doc(italicRun));
    // The stem leans: its top is further right than its foot.
    auto firstInk = [&](long y)
    {
        for (long x = 0; x < italic.fWidth; ++x)
            if (italic.Alpha(x, y) > 128)
                return x;
        return -1L;
    };
    long top = -1, bottom = -1;
    // top comes from the highest row with strong ink, bottom from the lowest inked row upward.
    // Both stop at the first row that has a strong pixel.
    for (long y = 0; y < italic.fHeight && top < 0; ++y)
        top = firstInk(y);
    for (long y = italic.LowestInkRow(); y >= 0 && bottom < 0; --y)
        bottom = firstInk(y);
    // The top must lie more than three pixels right of the foot.
    EXPECT_GT(top, bottom + 3);
}

// The text colour is fully transparent, so only the shadow leaves ink. At 40 pt the shadow offset
// is 3 px.
TEST_F(tFreeTypeFontManagerTest, ShadowLiesOffsetBelowAndRight)
{
    tTextString run = Text("H", 40);
    run.mShadow(true);
    run.mShadowColor(0xFFFF0000);
    run.mColor(0x00000000);
    const tText doc = Doc(run);
    const long offset = fManager->mCalculateShadowOffset(40);
    EXPECT_EQ(offset, 3);
    long w, h, a;
    fManager->mGetUncurvedLineSize(w, h, a, doc, 0);
    // For one shadowed glyph the boxes come shadow first, then text. The shadow box sits one
    // offset right of and below the text box.
    const auto boxes = fManager->mGetTextSelectionBoxes(0, 0, doc, 0, a, nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].fShadow);
    EXPECT_EQ(boxes[0].fLeft, boxes[1].fLeft + offset);
    EXPECT_EQ(boxes[0].fTop, boxes[1].fTop + offset);

    tTextString plain = Text("H", 40);
    double tx, ty, sx, sy;
    Draw(Doc(plain)).InkCentre(tx, ty);
    const tDrawing shadow = Draw(doc);
    shadow.InkCentre(sx, sy);
    // The ink centre moves right and down against the plain run by more than half a pixel on each
    // axis.
    EXPECT_GT(sx, tx + 0.5);
    EXPECT_GT(sy, ty + 0.5);
    // The shadow is blurred: soft edges, and red.
    long soft = 0;
    // Every inked pixel must carry the shadow's red in its colour bytes, and more than 20 pixels
    // must be partly transparent.
    for (uint32_t p : shadow.fPixels)
    {
        const uint32_t alpha = p >> 24;
        soft += alpha > 0 && alpha < 255;
        if (alpha > 0)
        {
            EXPECT_EQ(p & 0xFFFFFF, 0xFF0000u);
        }
    }
    EXPECT_GT(soft, 20);
}

TEST_F(tFreeTypeFontManagerTest, ShadowGlyphsAreBlurredCopies)
{
    tFaceInfo* face = fManager->mFindFont(tString("Arial"), false, false);
    ASSERT_NE(face, nullptr);
    // The glyph maps are keyed by point size, so the face is set to 16 pt before the maps for 16
    // are taken.
    face->mSetPointSize(16, 96, 96);
    auto& glyphs = face->fGlyphs[16];
    auto& shadows = face->fShadowGlyphs[16];
    const FT_UInt h = FT_Get_Char_Index(face->fFace, 'H');
    const tGlyphInfo* source = fManager->mGetBitmapGlyphInfo(glyphs, *face, h);
    const tGlyphInfo* blurred = fManager->mGetShadowGlyphInfo(glyphs, shadows, *face, h, 2);
    ASSERT_TRUE(source && blurred);
    const auto* s = reinterpret_cast<const FT_BitmapGlyphRec*>(source->fGlyph);
    const auto* b = reinterpret_cast<const FT_BitmapGlyphRec*>(blurred->fGlyph);
    // The blurred H gains one pixel on each side, so it is two wider and two taller, one further
    // left and one higher.
    EXPECT_EQ(b->bitmap.width, s->bitmap.width + 2);
    EXPECT_EQ(b->bitmap.rows, s->bitmap.rows + 2);
    EXPECT_EQ(b->left, s->left - 1);
    EXPECT_EQ(b->top, s->top + 1);
    // A second request returns the same pointer, so the shadow glyph comes from the cache.
    EXPECT_EQ(fManager->mGetShadowGlyphInfo(glyphs, shadows, *face, h, 2), blurred);

    // A space has an advance but no bitmap: its shadow is an unblurred copy.
    const FT_UInt space = FT_Get_Char_Index(face->fFace, ' ');
    const tGlyphInfo* spaceShadow = fManager->mGetShadowGlyphInfo(glyphs, shadows, *face, space, 2);
    ASSERT_NE(spaceShadow, nullptr);
    EXPECT_EQ(reinterpret_cast<const FT_BitmapGlyphRec*>(spaceShadow->fGlyph)->bitmap.width, 0u);
    EXPECT_GT(spaceShadow->fAdvanceX, 0);

    const unsigned char one[1] = {255};
    unsigned char out[12] = {};
    // A zero in the fifth argument makes the blur refuse and return false.
    EXPECT_FALSE(tFreeTypeFontManager::mBoxBlur(out, one, 1, 1, 0, 1));
    // Target pixel (k, j) averages the source box of columns k - 2r .. k - 1
    // and rows j - 2r .. j - 1: a dot spreads right and down of its place.
    EXPECT_TRUE(tFreeTypeFontManager::mBoxBlur(out, one, 1, 1, 1, 1));
    // The single 255 spreads over a 2 × 2 block in the 3 × 3 target: 255 / 4 = 63.75, truncated to
    // 63.
    EXPECT_EQ(std::vector<int>(out, out + 9), (std::vector<int>{0, 0, 0, 0, 63, 63, 0, 63, 63}));
    // A dot in the second of two columns, blurred 1 by 1 into 4 x 3.
    const unsigned char right[2] = {0, 200};
    // The output is not cleared between calls, but this 4 × 3 result writes all twelve bytes: 200
    // / 4 = 50 in the lower right 2 × 2, and the empty first column adds nothing.
    EXPECT_TRUE(tFreeTypeFontManager::mBoxBlur(out, right, 2, 1, 1, 1));
    EXPECT_EQ(std::vector<int>(out, out + 12),
              (std::vector<int>{0, 0, 0, 0, 0, 0, 50, 50, 0, 0, 50, 50}));
}

// A row of capitals drawn on a curved line: the middle letters stand where
// they stood on the flat line, those at the ends lower, down the outer arc.
TEST_F(tFreeTypeFontManagerTest, ACurvedLineDrawsItsTextAlongAnArch)
{
    // The line is drawn flat, then curved, so both drawings share the same text and size.
    tText text = Doc(Text("HHHHHHHHHHHHHHHHHHHHHHHH", 30));
    const tDrawing flat = Draw(text);
    text.mCurveLine(0, true);
    const tDrawing curved = Draw(text);
    long w = flat.fWidth, h = flat.fHeight;
    // The curved bitmap must have exactly the size mCurvedSize derives from the flat one. grow is
    // the extra width added on each side.
    tFontManagerBase::mCurvedSize(w, h);
    ASSERT_EQ(curved.fWidth, w);
    ASSERT_EQ(curved.fHeight, h);
    const long grow = (w - flat.fWidth) / 2;

    // Topmost row with alpha above half within columns [x0, x1), or -1 if there is none.
    auto firstInk = [](const tDrawing& d, long x0, long x1)
    {
        for (long y = 0; y < d.fHeight; ++y)
            for (long x = x0; x < x1; ++x)
                if (d.Alpha(x, y) > 127)
                    return y;
        return -1L;
    };
    const long top = firstInk(flat, 0, flat.fWidth);
    ASSERT_GE(top, 0);
    const long middle = curved.fWidth / 2;
    // The centre of the arch stays within one row of the flat text's top.
    EXPECT_NEAR(firstInk(curved, middle - 10, middle + 10), top, 1);
    // The outer arc D - sqrt(D² - dx²) over the first and last letters.
    const double D = double(kCurveTextConst) + double(flat.fHeight) - 1;
    const double half = double(flat.fWidth - 1) / 2;
    const long leftInk = firstInk(curved, 0, grow + 20);
    const long rightInk = firstInk(curved, curved.fWidth - grow - 20, curved.fWidth);
    for (long ink : {leftInk, rightInk})
    {
        // dx measures from the centre to 20 px inside each end of the flat line. Each end must
        // drop at least about the arc's drop and at most 1.3 times it plus two rows.
        const double dx = half - 20;
        const double drop = D - std::sqrt(D * D - dx * dx);
        EXPECT_GE(ink, top + long(drop) - 1);
        EXPECT_LE(ink, top + long(drop * 1.3) + 2);
    }
    // The left end must sit at least four rows below the flat top, so a flat drawing cannot pass.
    EXPECT_GT(leftInk, top + 4);
}

TEST_F(tFreeTypeFontManagerTest, UnderlineAndStrikeOutBars)
{
    // Spaces have no ink: whatever is drawn is the bar.
    tTextString under = Text("      ", 30);
    under.mUnderline(true);
    long lo, ro, ascent;
    fManager->mGetRenderedStringRect(lo, ro, ascent, under, -1, 0, nullptr, nullptr);
    const tDrawing u = Draw(Doc(under));
    ASSERT_GT(u.InkCount(), 0);
    // Collects the first and last fully opaque rows in the middle column, which is where the bar
    // lies.
    long firstRow = -1, lastRow = -1;
    for (long y = 0; y < u.fHeight; ++y)
        if (u.Alpha(u.fWidth / 2, y) == 255)
        {
            if (firstRow < 0)
                firstRow = y;
            lastRow = y;
        }
    // The underline starts at or below the baseline row and is at most three rows thick.
    EXPECT_GE(firstRow, ascent);
    EXPECT_LE(lastRow - firstRow, 2);
    // The bar runs solid across every column but the outer two.
    for (long x = 1; x < u.fWidth - 1; ++x)
        EXPECT_EQ(u.Alpha(x, firstRow), 255) << x;

    tTextString struck = Text("      ", 30);
    struck.mStruckOut(true);
    const tDrawing s = Draw(Doc(struck));
    long barRow = -1;
    for (long y = 0; y < s.fHeight && barRow < 0; ++y)
        if (s.Alpha(s.fWidth / 2, y) == 255)
            barRow = y;
    // The strike-out bar reuses the ascent measured for the underline run, which has the same text
    // and size. It must lie between a third of the ascent and the baseline.
    EXPECT_GT(barRow, ascent / 3);
    EXPECT_LT(barRow, ascent);
}

TEST_F(tFreeTypeFontManagerTest, CaretIsDrawnWhereItIsReported)
{
    tText doc = Doc(Text("Hello", 20));
    doc.mShowCursor(true);
    doc.fCursorColor = 0xFF0000FF;
    doc.fSelection = tTextSelectionRange(2, 2);
    tTextRect caret;
    const tDrawing d = Draw(doc, &caret);
    // The caret after the second character is two pixels wide and sits right of the left edge.
    EXPECT_EQ(caret.fRight - caret.fLeft, 2);
    EXPECT_GT(caret.fLeft, 0);
    // The caret's bottom can pass the bitmap, so rows are clamped to its height.
    for (long y = caret.fTop; y < std::min(caret.fBottom, d.fHeight); ++y)
        for (long x = caret.fLeft; x < caret.fRight; ++x)
            EXPECT_EQ(d.At(x, y), 0xFF0000FFu) << x << "," << y;

    // At the end of the text the bitmap has room for it.
    doc.fSelection = tTextSelectionRange(5, 5);
    const tDrawing end = Draw(doc, &caret);
    // At the end of the text the caret's right edge is the bitmap's right edge, and its column is
    // painted.
    EXPECT_EQ(caret.fRight, end.fWidth);
    EXPECT_EQ(end.At(end.fWidth - 1, end.fHeight / 2), 0xFF0000FFu);

    // An invisible cursor is still reported at the same place but is not painted.
    doc.mCursorIsInvisible(true);
    const tDrawing hidden = Draw(doc, &caret);
    EXPECT_EQ(caret.fRight, hidden.fWidth);
    EXPECT_NE(hidden.At(hidden.fWidth - 1, hidden.fHeight / 2), 0xFF0000FFu);

    // The text image the renderer takes holds the same drawing and caret.
    doc.mCursorIsInvisible(false);
    tTextRect imageCaret;
    // The image comes back owned by the caller. Its size, caret and bytes must match the
    // visible-caret drawing at the end of the text.
    std::unique_ptr<tBMPImage> image(fManager->mCreateBMPImage(doc, &imageCaret));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(long(image->mGetWidth()), end.fWidth);
    ASSERT_EQ(long(image->mGetHeight()), end.fHeight);
    EXPECT_EQ(imageCaret.fLeft, caret.fLeft);
    EXPECT_EQ(imageCaret.fRight, caret.fRight);
    EXPECT_EQ(imageCaret.fBottom, caret.fBottom);
    EXPECT_EQ(std::memcmp(image->mGetFullImage(), end.fPixels.data(), end.fPixels.size() * 4), 0);
}

TEST_F(tFreeTypeFontManagerTest, SelectionIsDrawnInvertedByDefault)
{
    // Characters 2 to 4 of six identical letters are selected. x2 and x4, the widths of two and
    // four letters, bound the selected columns.
    tText doc = Doc(Text("MMMMMM", 20));
    doc.fSelection = tTextSelectionRange(2, 4);
    const tDrawing d = Draw(doc);
    long lo, ro, a;
    const long x2 =
        fManager->mGetRenderedStringRect(lo, ro, a, Text("MM", 20), -1, 0, nullptr, nullptr).fRight;
    const long x4 =
        fManager->mGetRenderedStringRect(lo, ro, a, Text("MMMM", 20), -1, 0, nullptr, nullptr)
            .fRight;
    // One pixel is skipped at each side of the span, then pixels are counted by exact colour:
    // black for the default selected background, white for the default selected text.
    long black = 0, white = 0;
    for (long y = 0; y < d.fHeight; ++y)
        for (long x = x2 + 1; x < x4 - 1; ++x)
        {
            black += d.At(x, y) == 0xFF000000u;
            white += d.At(x, y) == 0xFFFFFFFFu;
        }
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 20);
    // Outside the selection the background stays clear.
    EXPECT_EQ(d.At(0, 0), 0u);
}

// Every listed code point must map to a real glyph index in the face, and a drawn run of such
// characters must leave more than 50 inked pixels.
TEST_F(tFreeTypeFontManagerTest, SystemGlyphsAndMissingOnesDraw)
{
    tFaceInfo* face = fManager->mFindFont(tString("Arial"), false, false);
    ASSERT_NE(face, nullptr);
    // The ellipsis, bullets and Latin-1 letters the UI draws exist in the face.
    for (unsigned short c :
         {0x2026, 0x2022, 0x00B7, 0x00E9, 0x00F1, 0x00FC, 0x00C5, 0x00DF, 0x00A9, 0x20AC})
        EXPECT_NE(FT_Get_Char_Index(face->fFace, c), 0u) << std::hex << c;
    const tDrawing latin = Draw(Doc(Text("\xC3\xA9\xC3\xB1\xC3\xBC\xE2\x80\xA6\xE2\x80\xA2")));
    EXPECT_GT(latin.InkCount(), 50);

    // A character the face lacks draws as its missing glyph.
    const unsigned short missing = 0x4E00;
    // The face has no glyph for 0x4E00, yet a run the face lacks still draws with width and ink.
    EXPECT_EQ(FT_Get_Char_Index(face->fFace, missing), 0u);
    const tDrawing box = Draw(Doc(Text("\xE4\xB8\x80")));
    EXPECT_GT(box.fWidth, 0);
    EXPECT_GT(box.InkCount(), 10);
}

// The compositing rule in its plain integer form, for every coverage over every
// target alpha.
uint32_t ReferenceComposite(uint32_t color, uint32_t coverage, uint32_t target)
{
    // The source alpha is scaled by coverage. A fully transparent target takes the colour
    // outright. Otherwise alpha is combined as one over the other, and each channel is the
    // alpha-weighted sum divided by the result alpha A. Target alpha is at least 1 here, so A is
    // at least 1. Example: colour 0x80FF0000 at coverage 255 over an empty target gives a = 128
    // and returns 0x80FF0000.
    const uint32_t a = (color >> 24) * coverage / 255;
    const uint32_t ta = target >> 24;
    if (ta == 0)
        return a << 24 | (color & 0xFFFFFFu);
    const uint32_t A = 255 - ((255 - ta) * (255 - a)) / 255;
    uint32_t out = A << 24;
    for (int shift : {16, 8, 0})
    {
        const uint32_t s = (color >> shift) & 0xFF, t = (target >> shift) & 0xFF;
        out |= ((a * s + ((255 - a) * ta * t) / 255) / A) << shift;
    }
    return out;
}

// Covers every pair of coverage 0–255 and target alpha 0–255, with colour channels varied by
// position, for four source colours.
TEST_F(tFreeTypeFontManagerTest, GlyphsCompositeByTheIntegerRule)
{
    // Column x has coverage x, row y a target of alpha y under varying colours.
    std::vector<unsigned char> glyph(256 * 256);
    std::vector<uint32_t> before(256 * 256);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x)
        {
            glyph[y * 256 + x] = static_cast<unsigned char>(x);
            before[y * 256 + x] = y << 24 | ((x * 7 + y) & 0xFF) << 16 |
                                  ((x * 13 + 5 * y) & 0xFF) << 8 | ((255 - x + y) & 0xFF);
        }
    for (uint32_t color : {0xFF2040C0u, 0x80FF0000u, 0xFE00FF7Fu, 0x01123456u})
    {
        std::vector<uint32_t> pixels = before;
        // The glyph fills the whole 256 × 256 target from its origin, so pixel (x, y) meets
        // coverage x.
        fManager->mDrawGlyph(glyph.data(), 256, false, color,
                             reinterpret_cast<unsigned char*>(pixels.data()), 256, 256, 256 * 4,
                             256, 256, 0, 0);
        // Column 0, where coverage is zero, is left out of the comparison and checked against the
        // original pixels instead.
        long wrong = 0;
        for (uint32_t y = 0; y < 256; ++y)
            for (uint32_t x = 1; x < 256; ++x)
                wrong += pixels[y * 256 + x] != ReferenceComposite(color, x, before[y * 256 + x]);
        EXPECT_EQ(wrong, 0) << std::hex << color;
        // No coverage leaves the target alone.
        for (uint32_t y = 0; y < 256; ++y)
            EXPECT_EQ(pixels[y * 256], before[y * 256]);
    }
}

// With maxWidth above the full advance all 10 characters fit, at half width a middle count fits
// within the limit, and at zero none fit.
TEST_F(tFreeTypeFontManagerTest, FitCountFollowsTheMeasuredExtent)
{
    const tTextString run = Text("abcdefghij", 20);
    const long whole = Advance(run);
    long lo, ro, a, fit = -1;
    long maxWidth = whole + 5;
    fManager->mGetRenderedStringRect(lo, ro, a, run, -1, 0, &maxWidth, &fit);
    EXPECT_EQ(fit, 10);
    maxWidth = whole / 2;
    const tTextRect half = fManager->mGetRenderedStringRect(lo, ro, a, run, -1, 0, &maxWidth, &fit);
    EXPECT_GT(fit, 2);
    EXPECT_LT(fit, 8);
    EXPECT_LE(half.fRight, maxWidth);
    maxWidth = 0;
    fManager->mGetRenderedStringRect(lo, ro, a, run, -1, 0, &maxWidth, &fit);
    EXPECT_EQ(fit, 0);
}

TEST_F(tFreeTypeFontManagerTest, LongTextMeasuresAndWraps)
{
    std::string words;
    while (words.size() < 100000)
        words += "comic page ";
    // Truncated to exactly 100000 characters, so the text may end in the middle of a word.
    words.resize(100000);
    tTextString run = Text("", 14);
    tString all;
    all.mSetString(words.c_str(), long(words.size()), kStringEncodingChar);
    run.mStr(all);
    const tText doc = Doc(run);
    long w, h;
    fManager->mGetRegionThatWillFitText(w, h, doc);
    // Measured unwrapped, the text spans more than one pixel per character on a single line.
    EXPECT_GT(w, 100000);
    tText wrapped;
    std::vector<long> forced;
    // Wrapping at 400 px must need no forced breaks. A forced break would show up in forced.
    fManager->mWrapText(400, forced, doc, wrapped);
    EXPECT_TRUE(forced.empty());
    EXPECT_GT(wrapped.fLines.size(), 1000u);
    // Every 97th line is sampled to keep the check short across more than a thousand lines.
    for (long i = 0; i < long(wrapped.fLines.size()); i += 97)
    {
        long lw, lh, la;
        fManager->mGetUncurvedLineSize(lw, lh, la, wrapped, i);
        EXPECT_LE(lw, 400) << i;
    }
    // The wrapped text must keep the same last cursor position, so no characters are lost or
    // added.
    EXPECT_EQ(wrapped.mGetLastCursorPos(), doc.mGetLastCursorPos());
}

} // namespace

// A family of five weights loaded lightest first, as the application loads its
// UI font: plain text takes the weight nearest 400 and bold the one nearest
// 700, in CSS's order; a style name still picks its face.
TEST_F(tFreeTypeFontManagerTest, AFamilyOfManyWeightsGivesTheNearestToPlainOrBold)
{
    // These Roboto files come from a second, UI font directory. They are filed under "Roboto"
    // beside the two families from SetUp.
    const std::string folder = OSTREL_TEST_UI_FONTS_DIR;
    for (const char* file :
         {"Roboto-Thin.ttf", "Roboto-ThinItalic.ttf", "Roboto-Light.ttf", "Roboto-LightItalic.ttf",
          "Roboto-Medium.ttf", "Roboto-MediumItalic.ttf", "Roboto-Bold.ttf",
          "Roboto-BoldItalic.ttf", "Roboto-Black.ttf", "Roboto-BlackItalic.ttf"})
        ASSERT_TRUE(fManager->mLoadFont(tString((folder + "/" + file).c_str()), false)) << file;
    ASSERT_TRUE(fManager->mGetAvailableFonts().count(tString("Roboto")));

    const struct
    {
        bool bold, italic;
        const char* style;
        const char* face;
    } cases[] = {
        {false, false, "", "Medium"},       {true, false, "", "Bold"},
        {false, true, "", "Medium Italic"}, {true, true, "", "Bold Italic"},
        {false, false, "Light", "Light"},   {false, false, "Thin", "Thin"},
        {true, false, "Light", "Medium"},
    };
    for (const auto& c : cases)
    {
        tTextString run = Text("Hamburg", 20, "Roboto");
        run.mBold(c.bold);
        run.mItalic(c.italic);
        // An empty style in the table means the run's style is left unset.
        if (*c.style != 0)
            run.mStyle(c.style);
        tFaceInfo* face = fManager->mFindFont(run);
        ASSERT_NE(face, nullptr) << c.style << c.bold << c.italic;
        EXPECT_STREQ(face->fFace->style_name, c.face) << c.style << c.bold << c.italic;
    }

    // What plain, bold and "Light" text draws is that face's ink alone.
    const struct
    {
        const char* file;
        bool bold;
        const char* style;
    } drawn[] = {{"Roboto-Medium.ttf", false, ""},
                 {"Roboto-Bold.ttf", true, ""},
                 {"Roboto-Light.ttf", false, "Light"}};
    for (const auto& d : drawn)
    {
        // The same file is loaded alone under "One", so the family pick and the single face must
        // draw identical pixels.
        ASSERT_TRUE(
            fManager->mLoadFontAs(tString((folder + "/" + d.file).c_str()), tString("One"), false));
        tTextString family = Text("Hamburgefonstiv", 24, "Roboto");
        family.mBold(d.bold);
        if (*d.style != 0)
            family.mStyle(d.style);
        const tDrawing asked = Draw(Doc(family));
        const tDrawing alone = Draw(Doc(Text("Hamburgefonstiv", 24, "One")));
        EXPECT_GT(alone.InkCount(), 0) << d.file;
        EXPECT_EQ(asked.fPixels, alone.fPixels) << d.file;
        // Loading twice keeps both faces, so "One" is unloaded before the next file is loaded
        // under that name.
        fManager->mUnloadFont(tString("One"), false);
    }

    // A family with one upright face gives it to bold text too.
    ASSERT_TRUE(
        fManager->mLoadFontAs(tString(FontPath(kFontFiles[0]).c_str()), tString("Plain"), false));
    // With only a Regular face, bold text falls back to it instead of finding nothing.
    tTextString bold = Text("H", 20, "Plain");
    bold.mBold(true);
    tFaceInfo* face = fManager->mFindFont(bold);
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->fFace->style_name, "Regular");
}
