// A 256 MiB download from a server on the loopback interface, which runs in this
// program: a bare libcurl easy transfer into a memory block (allocated once at the
// stated length, with the stream's receive buffer, as the stream does), and
// tIOCurlWebFile read in the book download's 64 KiB blocks. Prints each throughput
// and the ratio of the stream to the bare transfer.

#include "IOInterface/Web/tIOCurlWebFile.h"

#include "tBenchRatioReporter.h"
#include "tBenchVerdict.h"
#include "tLocalHttpServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr size_t kBodySize = size_t(256) << 20;
constexpr size_t kReadSize = 64 << 10;

tLocalHttpServer gServer;
std::string gURL;

struct tMemorySink
{
    CURL* fHandle = nullptr;
    std::unique_ptr<unsigned char[]> fBlock;
    size_t fAllocated = 0;
    size_t fReceived = 0;
};

size_t WriteToMemory(char* data, size_t size, size_t count, void* user)
{
    tMemorySink& sink = *static_cast<tMemorySink*>(user);
    const size_t n = size * count;
    if (sink.fBlock == nullptr)
    {
        curl_off_t length = -1;
        curl_easy_getinfo(sink.fHandle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        sink.fAllocated = length > 0 ? static_cast<size_t>(length) : n;
        sink.fBlock.reset(new unsigned char[sink.fAllocated]);
    }
    if (sink.fReceived + n > sink.fAllocated)
        return 0;
    std::memcpy(sink.fBlock.get() + sink.fReceived, data, n);
    sink.fReceived += n;
    return n;
}

void BareCurlToMemory(benchmark::State& state)
{
    for (auto _ : state)
    {
        tMemorySink sink;
        sink.fHandle = curl_easy_init();
        curl_easy_setopt(sink.fHandle, CURLOPT_URL, gURL.c_str());
        curl_easy_setopt(sink.fHandle, CURLOPT_WRITEFUNCTION, WriteToMemory);
        curl_easy_setopt(sink.fHandle, CURLOPT_WRITEDATA, &sink);
        // The stream's receive buffer, so that both read the socket alike.
        curl_easy_setopt(sink.fHandle, CURLOPT_BUFFERSIZE,
                         tIOCurlWebFileSettings::kReceiveBufferBytes);
        const CURLcode result = curl_easy_perform(sink.fHandle);
        curl_easy_cleanup(sink.fHandle);
        benchmark::DoNotOptimize(sink.fBlock.get());
        if (result != CURLE_OK || sink.fReceived != kBodySize)
            state.SkipWithError("transfer failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBodySize));
}

void StreamRead64K(benchmark::State& state)
{
    std::vector<unsigned char> buffer(kReadSize);
    for (auto _ : state)
    {
        tIOCurlWebFile stream{tString(gURL.c_str())};
        if (!stream.mOpenForRead())
        {
            state.SkipWithError("open failed");
            break;
        }
        unsigned long long total = 0;
        unsigned long long n;
        while ((n = stream.mRead(buffer.data(), buffer.size())) > 0)
            total += n;
        benchmark::DoNotOptimize(buffer.data());
        if (total != kBodySize)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBodySize));
}

BENCHMARK(BareCurlToMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(StreamRead64K)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Freed blocks stay with the program, in one heap for all threads, so that every
    // run of both sides reuses the memory touched before: on a virtual machine first
    // touching fresh pages can cost more than the transfer itself, and would hide
    // what is measured (the stream allocates on its download thread, the bare
    // transfer on this one).
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);
    if (!tIOCurlWebFile::mInitializeLibrary() || !gServer.mStart())
    {
        std::fprintf(stderr, "could not start libcurl or the local server\n");
        return 1;
    }
    std::string body(kBodySize, '\0');
    unsigned state = 1;
    for (char& c : body)
        c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    gServer.mSetReply("/book", tLocalHttpReply::mBytes(std::move(body)));
    {
        // Touched once here, then reused by every run of both sides.
        std::unique_ptr<unsigned char[]> warm(new unsigned char[kBodySize + 65536]);
        std::memset(warm.get(), 1, kBodySize + 65536);
        benchmark::DoNotOptimize(warm.get());
    }
    gURL = gServer.mURL("/book");

    tRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    gServer.mStop();
    tBenchVerdict verdict;
    std::printf("\n256 MiB over the loopback interface\n");
    const double bare =
        reporter.mShowMiBPerSecond(verdict, "bare libcurl to memory", "BareCurlToMemory");
    const double stream =
        reporter.mShowMiBPerSecond(verdict, "tIOCurlWebFile, 64 KiB", "StreamRead64K");
    verdict.mAtLeast("tIOCurlWebFile / bare libcurl", tBenchVerdict::mRatio(stream, bare), 0.80);
    return verdict.mFinish();
}
