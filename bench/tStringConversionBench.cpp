// 1 MiB of mostly-ASCII UTF-8 to UTF-16 and back: through tString, and through a
// plain decoding loop into std::u16string. Prints both throughputs and their ratio.

#include "StringsAndText/tString.h"

#include "tBenchRatioReporter.h"
#include "tBenchVerdict.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{

// Words of ASCII with an accented letter, a euro sign and now and then a character
// above U+FFFF, as titles and web replies have them.
std::string MakeText(size_t bytes)
{
    // The euro entry is split into two adjacent literals, because a hex escape would also swallow
    // the following digit 4; they join into one entry, leaving 16 words.
    static const char* const kWords[] = {
        "issue",
        "chapter",
        "page",
        "caf\xC3\xA9",
        "the",
        "hero",
        "volume",
        "story",
        "\xE2\x82\xAC"
        "4.99",
        "of",
        "comic",
        "night",
        "city",
        "r\xC3\xA9sum\xC3\xA9",
        "and",
        "\xF0\x9F\x98\x80",
    };
    std::string text;
    // The loop can overshoot by one word plus its separator, so the extra room avoids a final
    // reallocation.
    text.reserve(bytes + 32);
    size_t i = 0;
    while (text.size() < bytes)
    {
        // Index (i*7 + i/5) % 16: i=1 gives 7, i=2 gives 14, i=5 gives (35+1) % 16 = 4, so
        // neighbouring words vary in length and byte mix.
        text += kWords[(i * 7 + i / 5) % (sizeof(kWords) / sizeof(kWords[0]))];
        // Every thirteenth separator (i = 12, 25, …) is a newline.
        text += (i % 13 == 12) ? '\n' : ' ';
        ++i;
    }
    // Cut at a sequence boundary.
    size_t end = bytes;
    // When the text is exactly bytes long, text[end] is the terminating null, which stops the
    // loop; otherwise it steps back over continuation bytes (10xxxxxx) so the cut falls before a
    // lead byte.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

const std::string& Text()
{
    // Built on first use and shared by both benchmarks: 1,048,576 bytes before the cut.
    static const std::string text = MakeText(1 << 20);
    return text;
}

void TStringRoundTrip(benchmark::State& state)
{
    const std::string& text = Text();
    const auto* utf8 = reinterpret_cast<const unsigned char*>(text.data());
    for (auto _ : state)
    {
        tString s;
        s.mSetString(utf8, long(text.size()), kStringEncodingWide);
        // Both results go through DoNotOptimize so neither conversion can be dropped.
        benchmark::DoNotOptimize(s.mWideStr());
        const unsigned char* back = s.mUTF8Str();
        benchmark::DoNotOptimize(back);
        if (s.mGetByteLength() != text.size())
            state.SkipWithError("round trip changed the length");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// What one would write without tString: decode into a u16string, encode back.
void PlainLoopRoundTrip(benchmark::State& state)
{
    const std::string& text = Text();
    for (auto _ : state)
    {
        std::u16string wide;
        // Each UTF-8 sequence of n bytes yields at most n UTF-16 units (4 bytes give 2), so this
        // reserve is never exceeded.
        wide.reserve(text.size());
        const auto* s = reinterpret_cast<const unsigned char*>(text.data());
        const size_t n = text.size();
        // The lead byte alone picks the length; the input ends on a sequence boundary, so s[i+1]
        // to s[i+3] stay inside it.
        for (size_t i = 0; i < n;)
        {
            const unsigned char b = s[i];
            if (b < 0x80)
            {
                wide.push_back(b);
                i += 1;
            }
            else if (b < 0xE0)
            {
                wide.push_back(char16_t(((b & 0x1F) << 6) | (s[i + 1] & 0x3F)));
                i += 2;
            }
            else if (b < 0xF0)
            {
                wide.push_back(
                    char16_t(((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F)));
                i += 3;
            }
            else
            {
                const char32_t v = ((b & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) |
                                   ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
                // The value minus 0x10000 is split into ten high and ten low bits: 0x10000 gives
                // the pair D800, DC00; masking v directly is the same, since 0x10000 has zero low
                // bits.
                wide.push_back(char16_t(0xD800 + ((v - 0x10000) >> 10)));
                wide.push_back(char16_t(0xDC00 + (v & 0x3FF)));
                i += 4;
            }
        }
        benchmark::DoNotOptimize(wide.data());
        std::string back;
        // At most three bytes per unit; a surrogate pair gives four bytes for two units.
        back.reserve(wide.size() * 3);
        for (size_t i = 0; i < wide.size(); ++i)
        {
            char32_t c = wide[i];
            if (c < 0x80)
            {
                back.push_back(char(c));
            }
            else if (c < 0x800)
            {
                back.push_back(char(0xC0 | (c >> 6)));
                back.push_back(char(0x80 | (c & 0x3F)));
            }
            else if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size())
            {
                // D800 followed by DC00 gives 0x10000, written as F0 90 80 80.
                c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
                back.push_back(char(0xF0 | (c >> 18)));
                back.push_back(char(0x80 | ((c >> 12) & 0x3F)));
                back.push_back(char(0x80 | ((c >> 6) & 0x3F)));
                back.push_back(char(0x80 | (c & 0x3F)));
            }
            else
            {
                back.push_back(char(0xE0 | (c >> 12)));
                back.push_back(char(0x80 | ((c >> 6) & 0x3F)));
                back.push_back(char(0x80 | (c & 0x3F)));
            }
        }
        benchmark::DoNotOptimize(back.data());
        // An equal byte count is the check that the round trip kept every sequence's length.
        if (back.size() != text.size())
            state.SkipWithError("round trip changed the length");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

BENCHMARK(TStringRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLoopRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    tRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    tBenchVerdict verdict;
    std::printf("\n1 MiB UTF-8 -> UTF-16 -> UTF-8\n");
    const double ours = reporter.mShowMiBPerSecond(verdict, "tString", "TStringRoundTrip");
    const double plain = reporter.mShowMiBPerSecond(verdict, "plain loop", "PlainLoopRoundTrip");
    // A floor of 0.50: with the plain loop at 800 MiB/s, tString needs at least 400.
    verdict.mAtLeast("tString / plain loop", tBenchVerdict::mRatio(ours, plain), 0.50);
    return verdict.mFinish();
}
