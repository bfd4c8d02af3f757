// Stretching a 2400 × 3600 24-bit page to 1200 × 1800 with the area-averaging
// sampler against FreeImage_Rescale with its box filter on the same pixels; a
// straight 32-bit copy of such a page against memcpy of the same bytes; alpha
// blends of it in megapixels per second. The stretch is checked to have averaged
// (each shown pixel the rounded mean of its 2 x 2 source block), so a fall-back to
// the nearest-pixel sampler fails it. A summary of the comparisons against their
// targets follows the table.

#include "Image/ImageBuffers.h"
#include "Image/tImage.h"

#include "tBenchTimeReporter.h"
#include "tBenchVerdict.h"

#include <FreeImage.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{

constexpr long kPageWidth = 2400, kPageHeight = 3600;
constexpr long kShownWidth = 1200, kShownHeight = 1800;

// A page-like picture: smooth gradients with ink-like noise on top.
std::unique_ptr<tImage> makePage(unsigned long depth)
{
    auto page = std::make_unique<tImage>(kPageWidth, kPageHeight, depth);
    const size_t rowWidth = page->mGetRowWidthInBytes();
    unsigned char* pixels = gNewImageBuffer(kPageHeight, rowWidth);
    std::mt19937 random(42);
    const int bytes = int(depth / 8);
    for (long y = 0; y < kPageHeight; ++y)
        for (long x = 0; x < kPageWidth; ++x)
        {
            unsigned char* p = pixels + size_t(y) * rowWidth + size_t(x) * bytes;
            const unsigned noise = random() % 64;
            p[0] = static_cast<unsigned char>((x * 255 / kPageWidth + noise) & 255);
            p[1] = static_cast<unsigned char>((y * 255 / kPageHeight + noise) & 255);
            p[2] = static_cast<unsigned char>(((x + y) / 23 + noise) & 255);
            if (bytes == 4)
                p[3] = static_cast<unsigned char>(random() & 255);
        }
    page->mSetFullImage(pixels);
    page->mSetDeleteFullImageDataOnExit(true);
    return page;
}

tImage& page24()
{
    static std::unique_ptr<tImage> page = makePage(24);
    return *page;
}

tImage& page32()
{
    static std::unique_ptr<tImage> page = makePage(32);
    return *page;
}

void pixelRate(benchmark::State& state, long pixels)
{
    state.counters["Mpixel/s"] =
        benchmark::Counter(double(pixels) * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

// Whether shown holds the area average of the page halved: every sampled channel
// within 1 of the rounded mean of its 2 x 2 source block. The nearest-pixel
// sampler picks one pixel of the block, which the page's noise sets apart.
bool AreaAveraged(tImage& page, const unsigned char* shown, uint32_t shownRowWidth)
{
    const unsigned char* source = page.mGetFullImage();
    const size_t sourceRowWidth = page.mGetRowWidthInBytes();
    long sampled = 0;
    for (long y = 0; y < kShownHeight; y += 7)
        for (long x = 0; x < kShownWidth; x += 5)
            for (int c = 0; c < 3; ++c)
            {
                const unsigned char* block = source + size_t(2 * y) * sourceRowWidth + 6 * x + c;
                const int sum =
                    block[0] + block[3] + block[sourceRowWidth] + block[sourceRowWidth + 3];
                const int value = shown[size_t(y) * shownRowWidth + 3 * x + c];
                if (value < (sum + 2) / 4 - 1 || value > (sum + 2) / 4 + 1)
                    return false;
                ++sampled;
            }
    return sampled > 0;
}

void StretchHighQuality24(benchmark::State& state)
{
    tImage& page = page24();
    const uint32_t rowWidth = gImageRowBytes(kShownWidth, 24);
    {
        std::unique_ptr<unsigned char[]> shown(gNewImageBuffer(kShownHeight, rowWidth));
        if (!page.mStretchCopy(shown.get(), 0, 0, kShownWidth, kShownHeight, rowWidth, nullptr, 0,
                               0, -1, -1) ||
            !AreaAveraged(page, shown.get(), rowWidth))
        {
            state.SkipWithError("the high-quality stretch did not run");
            return;
        }
    }
    for (auto _ : state)
    {
        // As the page display does: a new buffer for every page shown.
        std::unique_ptr<unsigned char[]> shown(gNewImageBuffer(kShownHeight, rowWidth));
        const bool ok = page.mStretchCopy(shown.get(), 0, 0, kShownWidth, kShownHeight, rowWidth,
                                          nullptr, 0, 0, -1, -1);
        if (!ok)
            state.SkipWithError("stretch failed");
        benchmark::DoNotOptimize(shown.get());
    }
    pixelRate(state, kShownWidth * kShownHeight);
}
BENCHMARK(StretchHighQuality24)->Unit(benchmark::kMillisecond);

void FreeImageRescaleBox24(benchmark::State& state)
{
    tImage& page = page24();
    FIBITMAP* source = FreeImage_ConvertFromRawBits(
        page.mGetFullImage(), kPageWidth, kPageHeight, int(page.mGetRowWidthInBytes()), 24,
        FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    for (auto _ : state)
    {
        FIBITMAP* shown = FreeImage_Rescale(source, kShownWidth, kShownHeight, FILTER_BOX);
        if (shown == nullptr)
            state.SkipWithError("FreeImage_Rescale failed");
        benchmark::DoNotOptimize(shown);
        FreeImage_Unload(shown);
    }
    FreeImage_Unload(source);
    pixelRate(state, kShownWidth * kShownHeight);
}
BENCHMARK(FreeImageRescaleBox24)->Unit(benchmark::kMillisecond);

size_t page32Bytes()
{
    return size_t(page32().mGetRowWidthInBytes()) * kPageHeight;
}

void Memcpy32(benchmark::State& state)
{
    tImage& page = page32();
    std::vector<unsigned char> dst(page32Bytes(), 1);
    for (auto _ : state)
    {
        std::memcpy(dst.data(), page.mGetFullImage(), dst.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dst.size()));
}
BENCHMARK(Memcpy32)->Unit(benchmark::kMillisecond);

void Copy32(benchmark::State& state)
{
    tImage& page = page32();
    std::vector<unsigned char> dst(page32Bytes(), 1);
    for (auto _ : state)
    {
        page.mCopyImage(dst.data(), 0, 0, nullptr, 0, 0, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dst.size()));
}
BENCHMARK(Copy32)->Unit(benchmark::kMillisecond);

// Into rows of another width: one copy per row.
void Copy32RowByRow(benchmark::State& state)
{
    tImage& page = page32();
    const size_t rowWidth = page.mGetRowWidthInBytes() + 64;
    std::vector<unsigned char> dst(rowWidth * kPageHeight, 1);
    for (auto _ : state)
    {
        page.mCopyImage(dst.data(), 0, rowWidth, nullptr, 0, 0, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page32Bytes()));
}
BENCHMARK(Copy32RowByRow)->Unit(benchmark::kMillisecond);

// Pixels that carry their own alpha, blended over a page.
void AlphaBlend32(benchmark::State& state)
{
    tImage& page = page32();
    page.m32BitImageContainsAlphaMask(true);
    std::vector<unsigned char> dst(page32Bytes(), 0x80);
    for (auto _ : state)
    {
        page.mCopyImage(dst.data(), 0, 0, nullptr, 0, 0, 0, 0);
        benchmark::ClobberMemory();
    }
    page.m32BitImageContainsAlphaMask(false);
    pixelRate(state, kPageWidth * kPageHeight);
}
BENCHMARK(AlphaBlend32)->Unit(benchmark::kMillisecond);

// The whole page faded by its overlay percentage.
void OverlayBlend32(benchmark::State& state)
{
    tImage& page = page32();
    page.mSetOverlayPercent(50);
    std::vector<unsigned char> dst(page32Bytes(), 0x80);
    for (auto _ : state)
    {
        page.mCopyImage(dst.data(), 0, 0, nullptr, 0, 0, 0, 0);
        benchmark::ClobberMemory();
    }
    page.mSetOverlayPercent(100);
    pixelRate(state, kPageWidth * kPageHeight);
}
BENCHMARK(OverlayBlend32)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    FreeImage_Initialise(FALSE);
    benchmark::Initialize(&argc, argv);
    tTimeReporter reporter(tTimeReporter::kRealTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    FreeImage_DeInitialise();

    const double ours = reporter.seconds("StretchHighQuality24");
    const double freeImage = reporter.seconds("FreeImageRescaleBox24");
    const double copy = reporter.seconds("Copy32");
    const double rows = reporter.seconds("Copy32RowByRow");
    const double memcpyTime = reporter.seconds("Memcpy32");
    const double blend = reporter.seconds("AlphaBlend32");
    const double megapixels = double(kPageWidth * kPageHeight) * 1e-6;
    tBenchVerdict verdict;
    std::printf("\nSummary (2400 x 3600 page)\n");
    verdict.mShow("24-bit high-quality stretch to 1200 x 1800", ours * 1e3, "ms");
    verdict.mShow("FreeImage box rescale to 1200 x 1800", freeImage * 1e3, "ms");
    verdict.mAtLeast("stretch: speed against FreeImage's", tBenchVerdict::mRatio(freeImage, ours),
                     1.0);
    verdict.mAtLeast("32-bit copy: throughput against memcpy's",
                     tBenchVerdict::mRatio(memcpyTime, copy), 0.5);
    verdict.mShow("32-bit copy row by row: against memcpy's",
                  tBenchVerdict::mRatio(memcpyTime, rows), "x");
    if (blend > 0)
        verdict.mShow("32-bit alpha blend", megapixels / blend, "Mpixel/s");
    else
        verdict.mFailed("32-bit alpha blend");
    return verdict.mFinish();
}
