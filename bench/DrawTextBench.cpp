// A 2,000-character paragraph at 14 pt in "Arial" (Liberation Sans), wrapped to a
// 480-pixel column, measured and drawn into a 32-bit bitmap by the FreeType font
// manager: once on empty glyph caches (the first run) and once on the caches the
// earlier runs filled (the second run). The reference is a bare FreeType loop over
// the same text, face and size: FT_Load_Char with rendering for every character.
// A summary of the ratios follows the table.

#include "DrawText/tFreeTypeFontManager.h"

#include "tBenchTimeReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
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
    long width = 0, height = 0;
    s.fManager->mGetRegionThatWillFitText(width, height, wrapped);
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
BENCHMARK(ManagerFirstRun)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(ManagerSecondRun)->Unit(benchmark::kMicrosecond);

void BareFreeTypeLoop(benchmark::State& state)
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
    {
        unsigned long ink = 0;
        for (char16_t c : s.fText)
            if (FT_Load_Char(face, c, FT_LOAD_RENDER) == 0)
                ink += face->glyph->bitmap.rows;
        benchmark::DoNotOptimize(ink);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BareFreeTypeLoop)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    tTimeReporter reporter(tTimeReporter::kProcessorTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double first = reporter.seconds("ManagerFirstRun");
    const double second = reporter.seconds("ManagerSecondRun");
    const double bare = reporter.seconds("BareFreeTypeLoop");
    if (first > 0 && second > 0 && bare > 0)
    {
        std::printf("\nSummary (%zu characters at %.0f pt, wrapped to %ld pixels)\n",
                    kParagraphLength, kPointSize, kColumnWidth);
        std::printf("  processor time per run\n");
        std::printf("  bare FreeType loop (FT_Load_Char with render): %.0f us\n", bare * 1e6);
        std::printf("  font manager, first run (empty glyph caches): %.0f us, %.2fx the bare loop "
                    "(goal: at most 2)\n",
                    first * 1e6, first / bare);
        std::printf("  font manager, second run (cached glyphs): %.0f us, %.2fx the bare loop "
                    "(goal: below 1)\n",
                    second * 1e6, second / bare);
    }
    return 0;
}
