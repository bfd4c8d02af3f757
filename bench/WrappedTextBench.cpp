// A 100,000-character HTML paragraph without line feeds (prose with bold and
// italic words) and its first 10,000 characters, each parsed into a wrapped
// text and wrapped at no width limit and at 400 pixels, measured through the
// graphics interface's FreeType font manager in 12 pt "Arial" (Liberation
// Sans). Wrapping costs what the text's length does: the long text may take at
// most 15 times the short one at each width.

#include "DrawText/tFontManagerBase.h"
#include "Graphics/OpenGL/tOpenGLGraphicsInterface.h"
#include "HTML/tHTMLParser.h"
#include "UserInterface/Text/tUIWrapElement.h"
#include "UserInterface/Text/tUIWrappedText.h"
#include "UserInterface/Text/tUIWrappedTextHTMLHandler.h"

#include "tBenchTimeReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace
{

// Both lengths are in characters of HTML text, tags included. kGoal caps the ratio of long to
// short time at each width.
constexpr size_t kLongLength = 100000;
constexpr size_t kShortLength = 10000;
constexpr double kGoal = 15;

// The four sentences repeat in order until the text reaches at least the requested length. resize
// then trims it to exactly that many characters, wherever the cut falls.
std::string Paragraph(size_t length)
{
    static const char* const kSentences[] = {
        "When the last lighthouse keeper on the northern coast vanishes, his daughter follows "
        "a trail of <i>coded letters</i> into the city below the cliffs. ",
        "What she finds there <b>changes everything</b> she believed about her family. ",
        "Collects issues one to six of the acclaimed series, with a foreword by the artist. ",
        "Critics called it <i>a quiet masterpiece</i> and the <u>harbour scene</u> alone is "
        "worth the price. ",
    };
    std::string text;
    for (size_t i = 0; text.size() < length; ++i)
        text += kSentences[i % 4];
    text.resize(length);
    return text;
}

struct tSetup
{
    tSetup()
    {
        // Loading the bold, italic and bold-italic faces lets the text's b and i runs find their
        // own face.
        static const char* const kFiles[] = {"LiberationSans-Regular.ttf",
                                             "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
                                             "LiberationSans-BoldItalic.ttf"};
        // fLoaded is the AND of every load. Because && short-circuits, once one font fails to load
        // the remaining files are not tried.
        fLoaded = true;
        for (const char* file : kFiles)
        {
            const std::string path = std::string(OSTREL_BENCH_FONTS_DIR) + "/" + file;
            fLoaded = fLoaded &&
                      fGraphics.mGetFontManager()->mLoadFont(
                          tString(reinterpret_cast<const unsigned char*>(path.c_str())), false);
        }
        fFont.fFamilyName = tString("Arial");
        fFont.fSize = 12;
        const std::string longText = Paragraph(kLongLength);
        // fShort is the first 10,000 characters of the same long text, taken by passing a shorter
        // length. The short and long cases therefore differ only in length.
        fLong.mSetString(longText.data(), long(longText.size()));
        fShort.mSetString(longText.data(), long(kShortLength));
    }

    tOpenGLGraphicsInterface fGraphics;
    tFont fFont;
    tString fLong;
    tString fShort;
    bool fLoaded = false;
};

// A function-local static, built on the first call. That call comes before the timing loop in
// ParseAndWrap, so loading fonts and building the text is never measured.
tSetup& Setup()
{
    static tSetup setup;
    return setup;
}

// Arguments: 1 for the long text, and the width.
void ParseAndWrap(benchmark::State& state)
{
    tSetup& s = Setup();
    if (!s.fLoaded)
    {
        state.SkipWithError("fonts not loaded");
        return;
    }
    // A non-zero first argument selects the long text. A width of 0 is reported in main as "no
    // limit".
    const tString& html = state.range(0) ? s.fLong : s.fShort;
    const unsigned long width = static_cast<unsigned long>(state.range(1));
    long lines = 0;
    // Each iteration builds a fresh wrapped text, handler and parser, so every timed pass includes
    // both parsing and wrapping.
    for (auto _ : state)
    {
        tUIWrappedText wrapped;
        tUIWrappedTextHTMLHandler handler(&wrapped, tUIHTMLStyle(s.fFont), 36, 24);
        tHTMLParser parser;
        parser.mSetHandler(&handler).mParseHTML(html, 0);
        wrapped.mWrap(width, &s.fGraphics, 0, tUIWrapElement::kNoHeightLimit, false);
        // Only the last iteration's line count is kept. It is still 0 if no iteration ran.
        lines = wrapped.mGetWrappedLines();
        benchmark::DoNotOptimize(lines);
    }
    if (lines == 0)
        state.SkipWithError("nothing wrapped");
    state.counters["lines"] = double(lines);
}
// These four cases produce names such as "ParseAndWrap/long:1/width:400", which main looks up by
// exactly that form.
BENCHMARK(ParseAndWrap)
    ->ArgNames({"long", "width"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 400})
    ->Args({1, 400})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    tTimeReporter reporter(tTimeReporter::kProcessorTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nSummary: parse and wrap, %zu characters against %zu (processor time)\n",
                kLongLength, kShortLength);
    bool holds = true;
    for (long width : {0L, 400L})
    {
        const std::string suffix = "/width:" + std::to_string(width);
        const double shortTime = reporter.seconds("ParseAndWrap/long:0" + suffix);
        const double longTime = reporter.seconds("ParseAndWrap/long:1" + suffix);
        // A time of zero or less counts as a case that did not run, and it fails the target.
        if (shortTime <= 0 || longTime <= 0)
        {
            std::printf("  width %ld: did not run\n", width);
            holds = false;
            continue;
        }
        // For example, 1.2 ms short against 14 ms long gives 11.67x, which is within the goal of
        // 15.
        const double ratio = longTime / shortTime;
        std::printf("  width %ld%s: short %.2f ms, long %.2f ms, %.2fx (goal: at most %.0fx)\n",
                    width, width == 0 ? " (no limit)" : "", shortTime * 1e3, longTime * 1e3, ratio,
                    kGoal);
        holds = holds && ratio <= kGoal;
    }
    std::printf("%s\n", holds ? "Target holds." : "Target missed.");
    // The exit status is 0 only when both widths ran and both stayed within kGoal.
    return holds ? 0 : 1;
}
