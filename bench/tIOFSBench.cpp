// Sequential reading of a 256 MiB file: a plain read() loop at 64 KiB, tIOFS at the
// book loader's 64 KiB, and tIOFS in 512-byte pieces through its cache. The file is
// made in a fresh temporary folder at start and removed at the end. Each runs five
// times; prints the median throughputs and their ratios to the plain loop.

#include "IOInterface/tIOFS.h"

#include "tBenchRatioReporter.h"
#include "tBenchVerdict.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// 256 << 20 is 268,435,456 bytes; MakeFile reaches it with 256 writes of its 1 MiB block, and
// every side checks each pass against it.
constexpr size_t kFileSize = size_t(256) << 20;
// 65,536 bytes, the request size of both the plain loop and the tIOFS 64 KiB side, so those two
// differ only in the path the bytes take.
constexpr size_t kLoaderRead = 64 << 10;
// One pass at this size makes 268,435,456 / 512 = 524,288 mRead calls, so per-call cost weighs far
// more than at 64 KiB.
constexpr size_t kSmallRead = 512;

// Empty until MakeFile sets it; RemoveFile skips whichever name is still empty.
std::string gFolder;
std::string gFile;

// Returns false when the folder, the open, any write or the close fails; gFolder may already be
// set then, which is why main calls RemoveFile on failure too.
bool MakeFile()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/ostrel-bench-XXXXXX";
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, null-terminated copy
    // rather than the std::string's buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (::mkdtemp(name.data()) == nullptr)
        return false;
    gFolder = name.data();
    gFile = gFolder + "/pages.bin";
    const int file = ::open(gFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0)
        return false;
    std::vector<unsigned char> block(1 << 20);
    unsigned state = 1;
    for (unsigned char& b : block)
        b = static_cast<unsigned char>((state = state * 1103515245u + 12345u) >> 16);
    bool ok = true;
    for (size_t done = 0; ok && done < kFileSize; done += block.size())
        ok = ::write(file, block.data(), block.size()) == static_cast<ssize_t>(block.size());
    // close runs even after a short write, so the descriptor is released either way.
    return ::close(file) == 0 && ok;
}

void RemoveFile()
{
    // The file goes first, because rmdir only removes an empty folder.
    if (!gFile.empty())
        ::unlink(gFile.c_str());
    if (!gFolder.empty())
        ::rmdir(gFolder.c_str());
}

void PlainRead64K(benchmark::State& state)
{
    std::vector<unsigned char> buffer(kLoaderRead);
    for (auto _ : state)
    {
        // Reopening each iteration starts every pass at offset 0, with open and close timed too; a
        // failed open makes read return -1, total stays 0 and the pass is skipped.
        const int file = ::open(gFile.c_str(), O_RDONLY);
        size_t total = 0;
        ssize_t n;
        while ((n = ::read(file, buffer.data(), buffer.size())) > 0)
            total += static_cast<size_t>(n);
        ::close(file);
        benchmark::DoNotOptimize(buffer.data());
        if (total != kFileSize)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}

void ReadThroughIOFS(benchmark::State& state, size_t piece)
{
    std::vector<unsigned char> buffer(piece);
    // One stream object for all iterations, opened and closed once per pass so each pass reads
    // from the start.
    tIOFS stream(tString(gFile.c_str()));
    for (auto _ : state)
    {
        if (!stream.mOpenForRead())
        {
            state.SkipWithError("open failed");
            break;
        }
        unsigned long long total = 0;
        unsigned long long n;
        while ((n = stream.mRead(buffer.data(), piece)) > 0)
            total += n;
        stream.mClose();
        benchmark::DoNotOptimize(buffer.data());
        if (total != kFileSize)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}

void IOFSRead64K(benchmark::State& state)
{
    ReadThroughIOFS(state, kLoaderRead);
}

void IOFSCachedRead512(benchmark::State& state)
{
    ReadThroughIOFS(state, kSmallRead);
}

// Each repetition runs at least one second; the five repetitions give the medians that the
// reporter prints.
BENCHMARK(PlainRead64K)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(IOFSRead64K)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(IOFSCachedRead512)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The file is made after Initialize has taken its own flags and before any benchmark runs.
    if (!MakeFile())
    {
        std::fprintf(stderr, "could not make the 256 MiB test file\n");
        RemoveFile();
        return 1;
    }
    tRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    RemoveFile();
    tBenchVerdict verdict;
    std::printf("\n256 MiB read sequentially, medians of 5 runs\n");
    const double plain =
        reporter.mShowMiBPerSecond(verdict, "plain read(), 64 KiB", "PlainRead64K");
    const double stream = reporter.mShowMiBPerSecond(verdict, "tIOFS, 64 KiB", "IOFSRead64K");
    const double cached =
        reporter.mShowMiBPerSecond(verdict, "tIOFS cached, 512 B", "IOFSCachedRead512");
    // A floor of 0.90: with plain at 2000 MiB/s, the tIOFS 64 KiB side needs at least 1800; the
    // 512-byte side below needs at least 1000.
    verdict.mAtLeast("tIOFS, 64 KiB / plain", tBenchVerdict::mRatio(stream, plain), 0.90);
    verdict.mAtLeast("tIOFS cached, 512 B / plain", tBenchVerdict::mRatio(cached, plain), 0.50);
    // The exit status comes from the verdict, so a missed floor fails the run.
    return verdict.mFinish();
}
