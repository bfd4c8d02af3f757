// Reading comic archives member by member: a CBZ of 300 deflated members of 1 MiB
// and a stored RAR 4 archive of 300 members of 1 MiB, both made in a fresh
// temporary folder at start. Each is read in archive order through tIOUtils'
// archive opening (list the pages, then open and read each whole, as the book
// loader does) and by a bare loop over the library (minizip, libarchive). The ZIP
// members are also read in reverse order, over growing counts of members, to show
// that a member costs the same wherever it lies. Each in-order read runs five times;
// the medians and their ratios against targets follow the table.

#include "Files/Archives/tests/tBookArchiveReaders.h"
#include "Files/Archives/tests/tRar4Writer.h"
#include "Files/Archives/tests/tZipWriter.h"
#include "Files/tIOUtils.h"
#include "IOInterface/tests/tTestTempFolder.h"

#include "tBenchRatioReporter.h"
#include "tBenchVerdict.h"

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kMembers = 300;
constexpr size_t kMemberSize = size_t(1) << 20;
constexpr int64_t kArchiveBytes = int64_t(kMembers) * int64_t(kMemberSize);

std::string gZip;
std::string gRar;

// Bytes of six bits each: deflate halves them or so, like a mix of page data.
std::vector<unsigned char> PageBytes(unsigned seed)
{
    std::vector<unsigned char> page(kMemberSize);
    unsigned state = seed * 2654435761u + 1;
    for (unsigned char& b : page)
        b = static_cast<unsigned char>((state = state * 1103515245u + 12345u) >> 26);
    return page;
}

std::string PageName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "page%03d.jpg", i);
    return name;
}

bool MakeArchives(const tTestTempFolder& folder)
{
    if (!folder.mIsValid())
        return false;
    gZip = folder.mPathOf("book.cbz");
    gRar = folder.mPathOf("book.cbr");
    std::vector<tZipMember> zipMembers;
    tRar4Writer rar;
    for (int i = 0; i < kMembers; ++i)
    {
        tZipMember member = ZipMember(PageName(i), PageBytes(static_cast<unsigned>(i)));
        member.fLevel = 1;
        rar.mAdd(member.fName, member.fData);
        zipMembers.push_back(std::move(member));
    }
    return WriteZip(gZip, zipMembers) && rar.mWrite(gRar);
}

void BareMinizip(benchmark::State& state)
{
    std::vector<unsigned char> buffer(kMemberSize);
    for (auto _ : state)
    {
        unzFile zip = unzOpen(gZip.c_str());
        int64_t total = 0;
        for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip))
        {
            unzOpenCurrentFile(zip);
            int n;
            while ((n = unzReadCurrentFile(zip, buffer.data(),
                                           static_cast<unsigned>(buffer.size()))) > 0)
                total += n;
            unzCloseCurrentFile(zip);
        }
        unzClose(zip);
        benchmark::DoNotOptimize(buffer.data());
        if (total != kArchiveBytes)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kArchiveBytes);
}

void BareLibarchive(benchmark::State& state)
{
    std::vector<unsigned char> buffer(kMemberSize);
    for (auto _ : state)
    {
        struct archive* rar = archive_read_new();
        archive_read_support_format_rar(rar);
        archive_read_support_format_rar5(rar);
        archive_read_open_filename(rar, gRar.c_str(), 64 * 1024);
        int64_t total = 0;
        struct archive_entry* entry;
        while (archive_read_next_header(rar, &entry) == ARCHIVE_OK)
        {
            la_ssize_t n;
            while ((n = archive_read_data(rar, buffer.data(), buffer.size())) > 0)
                total += n;
        }
        archive_read_free(rar);
        benchmark::DoNotOptimize(buffer.data());
        if (total != kArchiveBytes)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kArchiveBytes);
}

// The book loader's way: open once, list the pages, open and read each whole in
// the order given, close at the end. The count of bytes read.
int64_t ReadPages(const std::string& path, bool reverse, int count,
                  std::vector<unsigned char>& buffer)
{
    std::unique_ptr<tIOUnarchive> reader(tIOUtils::mOpenArchiveForRead(tString(path.c_str())));
    if (reader == nullptr)
        return -1;
    std::vector<tString> pages;
    if (!reader->mGetFilesInArchive(pages, {tString("jpg")}))
        return -1;
    pages.resize(static_cast<size_t>(count));
    if (reverse)
        std::reverse(pages.begin(), pages.end());
    int64_t total = 0;
    for (const tString& page : pages)
    {
        reader->mSetFileName(page);
        if (!reader->mOpenForRead())
            return -1;
        const unsigned long long size = reader->mGetSize();
        unsigned long long got = 0;
        for (unsigned long long n;
             got < size && (n = reader->mRead(buffer.data() + got, size - got)) > 0;)
            got += n;
        total += static_cast<int64_t>(got);
    }
    reader->mClose();
    return total;
}

void ReadThroughReader(benchmark::State& state, const std::string& path, bool reverse, int count)
{
    std::vector<unsigned char> buffer(kMemberSize);
    for (auto _ : state)
    {
        const int64_t total = ReadPages(path, reverse, count, buffer);
        benchmark::DoNotOptimize(buffer.data());
        if (total != int64_t(count) * int64_t(kMemberSize))
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(count) * int64_t(kMemberSize));
}

void ZipReaderInOrder(benchmark::State& state)
{
    ReadThroughReader(state, gZip, false, kMembers);
}

void RarReaderInOrder(benchmark::State& state)
{
    ReadThroughReader(state, gRar, false, kMembers);
}

// The first N members, last first.
void ZipReaderReverse(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    ReadThroughReader(state, gZip, true, count);
    state.SetComplexityN(count);
}

BENCHMARK(BareMinizip)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(ZipReaderInOrder)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(ZipReaderReverse)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Arg(75)
    ->Arg(150)
    ->Arg(kMembers)
    ->Complexity(benchmark::oN);
BENCHMARK(BareLibarchive)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(RarReaderInOrder)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RegisterBookArchiveReaders();
    // Removed with the archives at the end of main.
    const tTestTempFolder folder;
    if (!MakeArchives(folder))
    {
        std::fprintf(stderr, "could not make the test archives\n");
        return 1;
    }
    tRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    tBenchVerdict verdict;
    std::printf("\n300 members of 1 MiB read in archive order, medians of 5 runs\n");
    const double bareZip = reporter.mShowMiBPerSecond(verdict, "CBZ, bare minizip", "BareMinizip");
    const double zip =
        reporter.mShowMiBPerSecond(verdict, "CBZ, archive reader", "ZipReaderInOrder");
    const double bareRar =
        reporter.mShowMiBPerSecond(verdict, "RAR, bare libarchive", "BareLibarchive");
    const double rar =
        reporter.mShowMiBPerSecond(verdict, "RAR, archive reader", "RarReaderInOrder");
    const double reverse = reporter.rate("ZipReaderReverse");
    verdict.mAtMost("CBZ: time of the reader / bare minizip", tBenchVerdict::mRatio(bareZip, zip),
                    1.10);
    verdict.mAtMost("RAR: time of the reader / bare libarchive",
                    tBenchVerdict::mRatio(bareRar, rar), 1.20);
    // The complexity fit in the table shows the time per member.
    verdict.mShow("CBZ in reverse order (300) / in order", tBenchVerdict::mRatio(reverse, zip),
                  "x");
    return verdict.mFinish();
}
