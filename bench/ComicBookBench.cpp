// The book model's two costs that a reader feels. The thumbnail of a
// 2000 x 3000 JPEG page made from its bytes in memory (reduced in the decoder,
// then stretched to 256 high) against libjpeg-turbo's own decode of the page
// to an eighth, for a clean drawn page and a grainy one, with the bare full
// decode beside them. And opening a generated CBZ of 300 pages
// for reading (the book, its user data, the member list sorted into pages)
// against minizip listing the members' names. Medians of five runs, processor
// time, then the ratios, each target judged by the median of 21 pairs of runs
// made one after the other.

#include "Files/Archives/tests/tBookArchiveReaders.h"
#include "Files/Archives/tests/tZipWriter.h"
#include "IOInterface/tIOBuffer.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Image/Codecs/tJPEGImage.h"
#include "Source/ComicBook/tChapterLoadManager.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/ComicBook/tComicBookPage.h"
#include "tBenchBareJpeg.h"
#include "tBenchDrawnPage.h"
#include "tBenchPairedRatio.h"
#include "tBenchTimeReporter.h"
#include "tBenchVerdict.h"

#include <benchmark/benchmark.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr int kPages = 300;
using tBytes = std::vector<unsigned char>;

std::string gBook;

// The clean page (0) and a grainy scan of it (1).
constexpr unsigned kGrain[] = {0, 8};

const tBytes& Page(int64_t kind)
{
    static const tBytes pages[] = {gDrawnPageJpeg(kGrain[0]), gDrawnPageJpeg(kGrain[1])};
    return pages[kind];
}

// A page holding the bytes of the clean or the grainy page.
std::unique_ptr<tComicBookPage> LoadedPage(int64_t kind)
{
    tBytes bytes = Page(kind);
    tIOBuffer in(bytes.data(), bytes.size());
    in.mOpenForRead();
    auto page = std::make_unique<tComicBookPage>(0);
    if (!page->mLoadMainImage(&in, kImageSupported, kPageFormatNormal, 0))
        return nullptr;
    return page;
}

// The page's thumbnail made again from its bytes; false when it is not 170 x 256.
bool MakeThumbnail(tComicBookPage& page)
{
    const bool made = page.mLoadThumbnail(nullptr, kImageSupported) &&
                      page.mGetThumbnail()->mGetHeight() == 256 &&
                      page.mGetThumbnail()->mGetWidth() == 170;
    benchmark::DoNotOptimize(page.mGetThumbnail());
    return made;
}

void PageThumbnail(benchmark::State& state)
{
    const std::unique_ptr<tComicBookPage> page = LoadedPage(state.range(0));
    if (page == nullptr)
    {
        state.SkipWithError("the page did not take its bytes");
        return;
    }
    for (auto _ : state)
        if (!MakeThumbnail(*page))
            state.SkipWithError("no 170 x 256 thumbnail");
}

// libjpeg-turbo on the page in memory, to full size or to an eighth.
void BareDecode(benchmark::State& state, unsigned scale)
{
    const tBytes& file = Page(state.range(0));
    for (auto _ : state)
        gBareLibjpegDecode(file.data(), file.size(), scale);
}

void BareFullDecode(benchmark::State& state)
{
    BareDecode(state, 8);
}

void BareEighthDecode(benchmark::State& state)
{
    BareDecode(state, 1);
}

bool MakeBook(const tTestTempFolder& folder)
{
    if (!folder.mIsValid())
        return false;
    gBook = folder.mPathOf("Three Hundred Pages.cbz");
    std::vector<tZipMember> members;
    std::mt19937 random(7);
    for (int i = 0; i < kPages; ++i)
    {
        // Names as scanners write them, not zero-padded, in archive order of
        // their own; small members, since only the listing counts here.
        char name[64];
        std::snprintf(name, sizeof name, "Three Hundred Pages/page %d.jpg",
                      (i * 7919) % kPages + 1);
        tBytes data(2048);
        for (unsigned char& b : data)
            b = static_cast<unsigned char>(random());
        members.push_back(ZipMember(name, data, 0));
    }
    return WriteZip(gBook, members);
}

// The book opened for reading once; false when it did not open whole.
bool OpenBook()
{
    static tChapterLoadManager manager(nullptr, nullptr, nullptr, 0);
    const tString path(gBook.c_str());
    eChapterLoadStatus status = kNothingOpenedYet;
    std::unique_ptr<tComicBook> book(tComicBook::mOpenComicBook(path, status));
    const bool opened = book != nullptr && book->mOpenForReading(&manager) == kChapterLoadSuccess &&
                        book->mGetCurrentChapter()->mGetNumberOfPages() == unsigned(kPages);
    benchmark::DoNotOptimize(book.get());
    return opened;
}

// minizip listing the book's members once; false when some are missing.
bool ListBook()
{
    char name[512];
    unzFile zip = unzOpen64(gBook.c_str());
    int count = 0;
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip))
    {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) ==
            UNZ_OK)
            ++count;
    }
    unzClose(zip);
    benchmark::DoNotOptimize(name);
    return count == kPages;
}

void OpenForReading(benchmark::State& state)
{
    for (auto _ : state)
        if (!OpenBook())
            state.SkipWithError("the book did not open");
}

void BareMinizipListing(benchmark::State& state)
{
    for (auto _ : state)
        if (!ListBook())
            state.SkipWithError("short listing");
}

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Processor seconds of calls of work in a row; -1 when one failed.
double Batch(const std::function<bool()>& work, int calls)
{
    const double start = ThreadSeconds();
    for (int i = 0; i < calls; ++i)
        if (!work())
            return -1;
    return ThreadSeconds() - start;
}

constexpr int kPairs = 21;

// Ours against the bare side, each a batch of calls, in pairs of runs.
double PairedRatio(const std::function<bool()>& ours, const std::function<bool()>& bare,
                   int calls)
{
    return gBenchPairedRatio([&] { return Batch(ours, calls); },
                             [&] { return Batch(bare, calls); }, kPairs);
}
BENCHMARK(PageThumbnail)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Repetitions(5);
BENCHMARK(BareFullDecode)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Repetitions(5);
BENCHMARK(BareEighthDecode)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Repetitions(5);
BENCHMARK(OpenForReading)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BareMinizipListing)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RegisterBookArchiveReaders();
    // Removed with the book at the end of main.
    const tTestTempFolder folder;
    if (!MakeBook(folder) || Page(0).empty() || Page(1).empty())
    {
        std::fprintf(stderr, "could not make the test book\n");
        return 1;
    }
    tTimeReporter reporter(tTimeReporter::kProcessorTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto ratio = [&](const char* ours, const char* bare)
    { return tBenchVerdict::mRatio(reporter.seconds(ours), reporter.seconds(bare)); };
    tBenchVerdict verdict;
    std::printf("\nMedians of 5 runs, processor time\n");
    for (int kind = 0; kind < 2; ++kind)
    {
        const std::string arg = "/" + std::to_string(kind);
        const std::string page = kind == 0 ? "the clean page" : "the grainy page";
        std::printf("%s: %zu bytes of JPEG, grain %u\n", kind == 0 ? "Clean page" : "Grainy page",
                    Page(kind).size(), kGrain[kind]);
        verdict.mShow(("Thumbnail of " + page).c_str(),
                      reporter.seconds("PageThumbnail" + arg) * 1e3, "ms");
        verdict.mShow("Bare libjpeg-turbo full decode",
                      reporter.seconds("BareFullDecode" + arg) * 1e3, "ms");
        verdict.mShow("Bare libjpeg-turbo decode to an eighth",
                      reporter.seconds("BareEighthDecode" + arg) * 1e3, "ms");
    }
    verdict.mShow("Opening a 300-page CBZ for reading", reporter.seconds("OpenForReading") * 1e6,
                  "us");
    verdict.mShow("Bare minizip listing of it", reporter.seconds("BareMinizipListing") * 1e6, "us");
    // The target is judged on the clean page, the grainy page is shown. The
    // bare eighth is the floor of any decode through libjpeg-turbo (a reduced
    // decode still reads every coefficient of the entropy-coded data), so the
    // thumbnail is held to it: what it adds is the stretch to 256 high.
    const std::unique_ptr<tComicBookPage> clean = LoadedPage(0);
    const tBytes& cleanFile = Page(0);
    const double thumbnail =
        clean == nullptr
            ? -1
            : PairedRatio([&] { return MakeThumbnail(*clean); },
                          [&]
                          {
                              gBareLibjpegDecode(cleanFile.data(), cleanFile.size(), 1);
                              return true;
                          },
                          4);
    std::printf("Targets judged by the median of %d pairs of runs made one after the other; the "
                "other ratios from the medians above\n",
                kPairs);
    verdict.mAtMost("Thumbnail / bare eighth decode, clean page", thumbnail, 1.15);
    verdict.mShow("Thumbnail / bare eighth decode, grainy page",
                  ratio("PageThumbnail/1", "BareEighthDecode/1"), "");
    verdict.mShow("Thumbnail / full decode, clean page",
                  ratio("PageThumbnail/0", "BareFullDecode/0"), "");
    verdict.mShow("Bare eighth / full decode, clean page",
                  ratio("BareEighthDecode/0", "BareFullDecode/0"), "");
    verdict.mShow("the first from the medians above",
                  ratio("PageThumbnail/0", "BareEighthDecode/0"), "");
    verdict.mAtMost("Opening for reading / bare listing", PairedRatio(OpenBook, ListBook, 20),
                    1.5);
    verdict.mShow("that from the medians above", ratio("OpenForReading", "BareMinizipListing"), "");
    return verdict.mFinish();
}
