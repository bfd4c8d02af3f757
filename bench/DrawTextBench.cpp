// A 2,000-character paragraph at 14 pt in "Arial" (Liberation Sans), wrapped to a
// 480-pixel column, measured and drawn into a 32-bit bitmap by the FreeType font
// manager: once on empty glyph caches (the first run) and once on the caches the
// earlier runs filled (the second run). The reference is a bare FreeType loop over
// the same text, face and size that does the same work the plain way: its own
// glyph map, filled afresh each run (every distinct character rendered once with
// FT_Load_Glyph), words kerned (FT_Get_Kerning for every pair, as the text system
// kerns) and wrapped greedily to the column, and each glyph's coverage blended
// into a white 32-bit bitmap. Each runs five times; the medians and their ratios
// against targets follow the table.

#include "DrawText/tFreeTypeFontManager.h"

#include "tBenchTimeReporter.h"
#include "tBenchVerdict.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

namespace
{

constexpr double kPointSize = 14;
constexpr long kColumnWidth = 480;
constexpr size_t kParagraphLength = 2000;

// Store-description prose with Latin-1 letters, an ellipsis and bullets.
std::u16string Paragraph()
{
    static const char16_t* const kSentences[] = {
        u"When the last lighthouse keeper on the northern coast vanishes, his daughter "
        u"Ren\u00e9e follows a trail of coded letters into the city below the cliffs. ",
        u"What she finds there \u2026 changes everything she believed about her family. ",
        u"\u2022 Collects issues one to six of the acclaimed series. ",
        u"\u2022 Includes a foreword by the artist and thirty pages of sketches. ",
        u"Critics called it \u00aba quiet masterpiece\u00bb and \u00abthe caf\u00e9 scene alone "
        u"is worth the price\u00bb. ",
        u"Fa\u00e7ades, na\u00efve hopes and a se\u00f1or\u2019s stolen map: nothing is what it "
        u"seems. ",
    };
    std::u16string text;
    for (size_t i = 0; text.size() < kParagraphLength; ++i)
        text += kSentences[i % std::size(kSentences)];
    text.resize(kParagraphLength);
    return text;
}

std::vector<unsigned char> FontFile()
{
    std::ifstream in(OSTREL_BENCH_FONT, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

struct tSetup
{
    tSetup()
        : fFont(FontFile()), fText(Paragraph()),
          fManager(std::make_unique<tFreeTypeFontManager>(96, 96))
    {
        fLoaded = !fFont.empty() && fManager->mLoadFont(fFont.data(), fFont.size());
        tString text(reinterpret_cast<const unsigned short*>(fText.c_str()));
        tTextString run{text};
        run.mFontName("Arial");
        run.mPointSize(kPointSize);
        run.mLineSpacing(tFraction(1, 1));
        run.mColor(0xFF000000u);
        fDocument = tText(run);
        fDocument.fBackgroundColor = 0xFFFFFFFFu;
        fDocument.fLines[0].fJustification = kTextJustifyLeft;
    }

    std::vector<unsigned char> fFont;
    std::u16string fText;
    std::unique_ptr<tFreeTypeFontManager> fManager;
    tText fDocument;
    bool fLoaded = false;
};

tSetup& Setup()
{
    static tSetup setup;
    return setup;
}

// Wraps, measures and draws the paragraph as a text panel does; false when nothing
// was drawn.
bool MeasureAndDraw(tSetup& s)
{
    std::vector<long> forcedBreaks;
    tText wrapped;
    s.fManager->mWrapText(kColumnWidth, forcedBreaks, s.fDocument, wrapped);
    // The bitmap is made at the size the text needs, which it measures itself.
    long width = 0, height = 0;
    std::unique_ptr<unsigned char[]> pixels(
        s.fManager->mCreateTextBitmap(wrapped, width, height, 32, nullptr));
    benchmark::DoNotOptimize(pixels.get());
    return pixels && width > 0 && height > 0;
}

void ManagerFirstRun(benchmark::State& state)
{
    tSetup& s = Setup();
    if (!s.fLoaded)
    {
        state.SkipWithError("font not loaded");
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        s.fManager->mUnloadFont(tString("Arial"), true);
        state.ResumeTiming();
        if (!MeasureAndDraw(s))
            state.SkipWithError("nothing drawn");
    }
}
BENCHMARK(ManagerFirstRun)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void ManagerSecondRun(benchmark::State& state)
{
    tSetup& s = Setup();
    if (!s.fLoaded)
    {
        state.SkipWithError("font not loaded");
        return;
    }
    MeasureAndDraw(s);
    for (auto _ : state)
        if (!MeasureAndDraw(s))
            state.SkipWithError("nothing drawn");
}
BENCHMARK(ManagerSecondRun)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// One rendered glyph of the bare loop's map.
struct tBareGlyph
{
    int fLeft = 0;
    int fTop = 0;
    int fWidth = 0;
    int fRows = 0;
    FT_UInt fIndex = 0;
    FT_Pos fAdvance = 0; // 26.6
    std::vector<unsigned char> fCoverage;
};

// Renders c once into the map; the glyph from the map afterwards.
const tBareGlyph& BareGlyph(FT_Face face, std::unordered_map<char16_t, tBareGlyph>& glyphs,
                            char16_t c)
{
    const auto found = glyphs.find(c);
    if (found != glyphs.end())
        return found->second;
    tBareGlyph& glyph = glyphs[c];
    glyph.fIndex = FT_Get_Char_Index(face, c);
    if (FT_Load_Glyph(face, glyph.fIndex, FT_LOAD_RENDER) == 0)
    {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.fLeft = slot->bitmap_left;
        glyph.fTop = slot->bitmap_top;
        glyph.fWidth = static_cast<int>(bitmap.width);
        glyph.fRows = static_cast<int>(bitmap.rows);
        glyph.fAdvance = slot->advance.x;
        glyph.fCoverage.resize(size_t(glyph.fWidth) * size_t(glyph.fRows));
        for (int y = 0; y < glyph.fRows; ++y)
            std::copy_n(bitmap.buffer + y * bitmap.pitch, glyph.fWidth,
                        glyph.fCoverage.begin() + y * glyph.fWidth);
    }
    return glyph;
}

// Lays out, renders and draws the paragraph the plain way; the bitmap's ink (a
// count of covered pixels), 0 when nothing was drawn.
unsigned long BareMeasureAndDraw(FT_Face face, const std::u16string& text)
{
    std::unordered_map<char16_t, tBareGlyph> glyphs;
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    // Kerning as the text system applies it, asked of FreeType for every pair.
    const bool kerning = FT_HAS_KERNING(face);
    const auto kern = [&](FT_UInt left, FT_UInt right)
    {
        FT_Vector delta{0, 0};
        if (kerning && left != 0 && right != 0)
            FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &delta);
        return delta.x;
    };
    // Greedy word wrap: a word that does not fit starts the next line. Pen
    // positions are 26.6.
    struct tPlaced
    {
        const tBareGlyph* fGlyph;
        FT_Pos fX;
        int fLine;
    };
    std::vector<tPlaced> placed;
    placed.reserve(text.size());
    const tBareGlyph& space = BareGlyph(face, glyphs, u' ');
    FT_Pos x = 0;
    int line = 0;
    FT_UInt previous = 0;
    std::vector<tPlaced> word;
    for (size_t start = 0; start < text.size();)
    {
        // The word's glyphs at their kerned offsets from its start, each pair kerned
        // once; then placed on this line or the next.
        word.clear();
        size_t end = start;
        FT_Pos wordWidth = 0;
        for (; end < text.size() && text[end] != u' '; ++end)
        {
            const tBareGlyph& glyph = BareGlyph(face, glyphs, text[end]);
            wordWidth += kern(previous, glyph.fIndex);
            word.push_back({&glyph, wordWidth, 0});
            wordWidth += glyph.fAdvance;
            previous = glyph.fIndex;
        }
        if (x > 0 && (x + wordWidth) >> 6 > kColumnWidth)
        {
            x = 0;
            ++line;
        }
        for (const tPlaced& g : word)
            placed.push_back({g.fGlyph, x + g.fX, line});
        x += wordWidth;
        if (end < text.size())
        {
            x += kern(previous, space.fIndex) + space.fAdvance;
            previous = space.fIndex;
        }
        start = end + 1;
    }
    const int width = kColumnWidth;
    const int height = (line + 1) * lineHeight;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xFFFFFFFFu);
    unsigned long ink = 0;
    for (const tPlaced& p : placed)
    {
        const tBareGlyph& glyph = *p.fGlyph;
        const int left = static_cast<int>(p.fX >> 6) + glyph.fLeft;
        const int top = p.fLine * lineHeight + ascender - glyph.fTop;
        for (int y = 0; y < glyph.fRows; ++y)
        {
            if (top + y < 0 || top + y >= height)
                continue;
            uint32_t* row = pixels.data() + size_t(top + y) * size_t(width);
            const unsigned char* coverage = glyph.fCoverage.data() + y * glyph.fWidth;
            for (int gx = 0; gx < glyph.fWidth; ++gx)
            {
                const unsigned a = coverage[gx];
                if (a == 0 || left + gx < 0 || left + gx >= width)
                    continue;
                // Black text over the pixel: each channel falls by the coverage.
                const uint32_t d = row[left + gx];
                const uint32_t r = ((d >> 16) & 0xFF) * (255 - a) / 255;
                const uint32_t g = ((d >> 8) & 0xFF) * (255 - a) / 255;
                const uint32_t b = (d & 0xFF) * (255 - a) / 255;
                row[left + gx] = 0xFF000000u | (r << 16) | (g << 8) | b;
                ++ink;
            }
        }
    }
    benchmark::DoNotOptimize(pixels.data());
    return ink;
}

void BareGlyphMapLoop(benchmark::State& state)
{
    tSetup& s = Setup();
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Memory_Face(library, s.fFont.data(), FT_Long(s.fFont.size()), 0, &face) != 0 ||
        FT_Set_Char_Size(face, 0, FT_F26Dot6(kPointSize * 64), 96, 96) != 0)
    {
        state.SkipWithError("FreeType face not opened");
        if (library)
            FT_Done_FreeType(library);
        return;
    }
    for (auto _ : state)
        if (BareMeasureAndDraw(face, s.fText) == 0)
            state.SkipWithError("nothing drawn");
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BareGlyphMapLoop)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    tTimeReporter reporter(tTimeReporter::kProcessorTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double first = reporter.seconds("ManagerFirstRun");
    const double second = reporter.seconds("ManagerSecondRun");
    const double bare = reporter.seconds("BareGlyphMapLoop");
    tBenchVerdict verdict;
    std::printf("\nSummary (%zu characters at %.0f pt, wrapped to %ld pixels), processor time "
                "per run\n",
                kParagraphLength, kPointSize, kColumnWidth);
    verdict.mShow("bare loop with its own glyph map", bare * 1e6, "us");
    verdict.mShow("font manager, first run (empty caches)", first * 1e6, "us");
    verdict.mShow("font manager, second run (cached glyphs)", second * 1e6, "us");
    verdict.mAtMost("first run / bare loop", tBenchVerdict::mRatio(first, bare), 1.5);
    verdict.mBelow("second run / bare loop", tBenchVerdict::mRatio(second, bare), 1.0);
    return verdict.mFinish();
}
