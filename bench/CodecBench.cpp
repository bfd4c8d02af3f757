// Decoding a 2000 x 3000 comic page from memory through tFreeImageLibImage
// against a bare decode with the library underneath in the same program: a JPEG
// made here with libjpeg at quality 90 against libjpeg-turbo straight into a
// buffer, and a PNG made here with libpng against libpng straight into rows. A
// summary of the ratios follows the table.

#include "IOInterface/tIOBuffer.h"
#include "Source/tFreeImageLibImage.h"
#include "tBenchBareJpeg.h"
#include "tBenchTimeReporter.h"
#include "tBenchVerdict.h"

#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace
{

// Page size shared by both encoders and by the adapter's width check.
constexpr unsigned kWidth = 2000, kHeight = 3000;
using tBytes = std::vector<unsigned char>;

// A page-like picture, red, green, blue: smooth gradients with ink-like noise.
const tBytes& pagePixels()
{
    // Built once on first use and shared by both encoders, so the JPEG and the PNG hold the same
    // picture; the fixed seed 42 makes it the same on every run.
    static const tBytes pixels = []
    {
        tBytes rgb(size_t(kWidth) * kHeight * 3);
        std::mt19937 random(42);
        for (unsigned y = 0; y < kHeight; ++y)
            for (unsigned x = 0; x < kWidth; ++x)
            {
                unsigned char* p = &rgb[(size_t(y) * kWidth + x) * 3];
                // Pixels on diagonal bands where (x/7 + y/11) % 17 is 0 get 200 added; the sums
                // wrap modulo 256 through the & 255 below.
                const unsigned ink = (x / 7 + y / 11) % 17 == 0 ? 200 : 0;
                const unsigned noise = random() % 24;
                p[0] = static_cast<unsigned char>((x * 255 / kWidth + noise + ink) & 255);
                p[1] = static_cast<unsigned char>((y * 255 / kHeight + noise + ink) & 255);
                p[2] = static_cast<unsigned char>(((x + y) / 23 + noise + ink) & 255);
            }
        return rgb;
    }();
    return pixels;
}

const tBytes& jpegPage()
{
    // libjpeg encodes into a buffer it allocates through jpeg_mem_dest; the bytes are copied out
    // and that buffer released with free.
    static const tBytes file = []
    {
        jpeg_compress_struct cinfo;
        jpeg_error_mgr error;
        cinfo.err = jpeg_std_error(&error);
        jpeg_create_compress(&cinfo);
        unsigned char* out = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&cinfo, &out, &size);
        cinfo.image_width = kWidth;
        cinfo.image_height = kHeight;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        const tBytes& rgb = pagePixels();
        while (cinfo.next_scanline < kHeight)
        {
            // libjpeg's row pointer type is not const; the encoder only reads the row.
            JSAMPROW row =
                const_cast<unsigned char*>(&rgb[size_t(cinfo.next_scanline) * kWidth * 3]);
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        tBytes bytes(out, out + size);
        std::free(out);
        return bytes;
    }();
    return file;
}

void appendPng(png_structp png, png_bytep data, size_t length)
{
    // Write callback: the io pointer is the tBytes given to png_set_write_fn, and each chunk is
    // appended to it.
    auto* out = static_cast<tBytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

const tBytes& pngPage()
{
    static const tBytes file = []
    {
        tBytes out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // No flush callback is given; output goes only to out.
        png_set_write_fn(png, &out, appendPng, nullptr);
        png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        const tBytes& rgb = pagePixels();
        for (unsigned y = 0; y < kHeight; ++y)
            png_write_row(png, &rgb[size_t(y) * kWidth * 3]);
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return out;
    }();
    return file;
}

void decodeThroughAdapter(benchmark::State& state, const tBytes& file)
{
    // One copy made outside the timed loop; each iteration wraps it in a fresh tIOBuffer and a
    // fresh image, so every decode starts from the first byte.
    tBytes copy = file;
    for (auto _ : state)
    {
        tIOBuffer in(copy.data(), copy.size());
        in.mOpenForRead();
        tFreeImageLibImage page;
        // A wrong width counts as a failure just like a failed load.
        if (!page.mLoadImageFromOpenFile(&in) || page.mGetWidth() != kWidth)
            state.SkipWithError("the adapter did not decode the page");
        benchmark::DoNotOptimize(page.mGetFullImage());
    }
    // Throughput is counted in compressed file bytes, as in the bare runs, so the two rates
    // compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

void FreeImageJPEG(benchmark::State& state)
{
    decodeThroughAdapter(state, jpegPage());
}

void BareLibjpeg(benchmark::State& state)
{
    const tBytes& file = jpegPage();
    for (auto _ : state)
        gBareLibjpegDecode(file.data(), file.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

void FreeImagePNG(benchmark::State& state)
{
    decodeThroughAdapter(state, pngPage());
}

// Read cursor for the bare PNG decode: the next byte and the count of bytes left.
struct tMemoryRead
{
    const unsigned char* fData;
    size_t fLeft;
};

void readMemory(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<tMemoryRead*>(png_get_io_ptr(png));
    // A request past the end raises libpng's error instead of reading beyond the file.
    if (length > source->fLeft)
        png_error(png, "Read Error");
    std::memcpy(out, source->fData, length);
    source->fData += length;
    source->fLeft -= length;
}

void BareLibpng(benchmark::State& state)
{
    const tBytes& file = pngPage();
    for (auto _ : state)
    {
        // The cursor is set afresh each iteration, since reading advances it.
        tMemoryRead source{file.data(), file.size()};
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_read_fn(png, &source, readMemory);
        png_read_info(png, info);
        const size_t rowBytes = png_get_rowbytes(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        // One block for all rows; a row of 2000 RGB pixels is 6000 bytes, so the block holds
        // 18,000,000 bytes, with each row pointer set into it.
        std::unique_ptr<unsigned char[]> pixels(new unsigned char[rowBytes * height]);
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = pixels.get() + rowBytes * y;
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

// These registered names are the ones main looks up in the reporter.
BENCHMARK(FreeImageJPEG)->Unit(benchmark::kMillisecond);
BENCHMARK(BareLibjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(FreeImagePNG)->Unit(benchmark::kMillisecond);
BENCHMARK(BareLibpng)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Times are processor time, not wall time.
    tTimeReporter reporter(tTimeReporter::kProcessorTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Adapter seconds against bare seconds as the labels below read: 115 ms against 100 ms gives
    // 1.15, the limit both checks allow.
    const auto ratio = [&](const char* adapter, const char* bare)
    { return tBenchVerdict::mRatio(reporter.seconds(adapter), reporter.seconds(bare)); };
    tBenchVerdict verdict;
    std::printf("\nSummary (2000 x 3000 page decoded from memory), time against the bare decode\n");
    verdict.mAtMost("JPEG: tFreeImageLibImage / bare libjpeg-turbo",
                    ratio("FreeImageJPEG", "BareLibjpeg"), 1.15);
    verdict.mAtMost("PNG: tFreeImageLibImage / bare libpng", ratio("FreeImagePNG", "BareLibpng"),
                    1.15);
    // The exit status comes from the verdict.
    return verdict.mFinish();
}
