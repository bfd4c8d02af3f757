// Starting the program on a book: from just before the start to the first
// frame whose centre shows the book's first page (the frame trace's "pages"
// mark), for a CBZ of 20 and one of 300 drawn 2000 x 3000 JPEG pages (about
// 430 MB), each start with a fresh user-data folder. The floor, timed the same
// way in the same run: a bare program in which minizip opens the book and
// inflates page 1, libjpeg-turbo decodes it, and one texture is uploaded to
// an SDL window and swapped. A warm-up start of each, then medians of five,
// the two books taking turns.
// Targets (each the median of the runs' ratios): each first page at most 1.3
// times its floor, the big book's at most 1.05 times the small one's.
// Needs a display: xvfb-run -s "-screen 0 1280x1024x24" build/release/bench/ReaderStartBench
// READER_START_BENCH_TRACE=<folder> keeps each start's frame trace there, for
// looking into a figure.

#include "tBenchBareJpeg.h"
#include "tBenchBareWindow.h"
#include "tBenchDrawnPage.h"
#include "tBenchProgramRun.h"
#include "tBenchVerdict.h"

#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using tBytes = std::vector<unsigned char>;

constexpr int kRuns = 5;
constexpr int kWidth = 1400;
constexpr int kHeight = 870;
constexpr double kGiveUpSeconds = 120;

// The bare program: the book's first page inflated, decoded, uploaded as one
// texture drawn in the window, swapped; then the trace line.
int RunBare(const char* book)
{
    tBenchBareWindow window;
    if (!window.mOpen(kWidth, kHeight))
        return 1;

    tBytes bytes;
    if (!gInflateMember(book, gDrawnPageMemberName(0), bytes))
        return 1;
    unsigned width = 0, height = 0;
    const std::unique_ptr<unsigned char[]> pixels =
        gBareLibjpegPixels(bytes.data(), bytes.size(), width, height);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, GLsizei(width), GLsizei(height), 0, GL_RGB,
                 GL_UNSIGNED_BYTE, pixels.get());
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.04f, 0.05f, 0.07f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    // The page fitted to the window's height, centred.
    const float w = float(kHeight) * float(width) / float(height) / float(kWidth);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(-w, -1);
    glTexCoord2f(1, 1);
    glVertex2f(w, -1);
    glTexCoord2f(1, 0);
    glVertex2f(w, 1);
    glTexCoord2f(0, 0);
    glVertex2f(-w, 1);
    glEnd();
    window.mSwap();
    std::printf("swap %.9f pages\n", gBenchNow());
    std::fflush(stdout);
    glDeleteTextures(1, &texture);
    return 0;
}

struct tSide
{
    std::string fBook;
    const char* fLabel;
    std::vector<double> fProgram; // seconds, one per run
    std::vector<double> fFloor;
    double mProgramMs() const { return gBenchMedian(fProgram) * 1000; }
    double mFloorMs() const { return gBenchMedian(fFloor) * 1000; }
};

// The median of the runs' ratios: each pairs two starts made one after the
// other, which a machine busier for a while slowed alike; -1 when a start
// failed.
double MedianRatio(const std::vector<double>& over, const std::vector<double>& under)
{
    if (over.size() != under.size())
        return -1;
    std::vector<double> ratios;
    for (size_t i = 0; i < over.size(); ++i)
    {
        if (!(over[i] > 0) || !(under[i] > 0))
            return -1;
        ratios.push_back(over[i] / under[i]);
    }
    return gBenchMedian(ratios);
}

// The books take turns, run after run, so that a machine busier for a while
// slows both alike.
void Measure(const std::string& root, const std::string& app, const std::string& self,
             std::vector<tSide>& sides)
{
    const char* traces = std::getenv("READER_START_BENCH_TRACE");
    for (int run = 0; run <= kRuns; ++run)
        for (tSide& side : sides)
        {
            const std::string name = side.fLabel + std::to_string(run);
            const std::string config = root + "/config-" + name;
            std::filesystem::create_directories(config);
            const std::string trace =
                traces != nullptr ? std::string(traces) + "/" + name + ".trace" : std::string();
            const double started = gBenchTimeToMark({app + "/ComicReader", side.fBook},
                                                    {"XDG_CONFIG_HOME=" + config,
                                                     "XDG_DOCUMENTS_DIR=" + root + "/documents",
                                                     "COMICREADER_FRAME_TRACE=1"},
                                                    "pages", kGiveUpSeconds, trace);
            const double bare =
                gBenchTimeToMark({self, "--bare", side.fBook}, {}, "pages", kGiveUpSeconds);
            std::filesystem::remove_all(config);
            // The first of each is the warm-up.
            if (run == 0)
                continue;
            side.fProgram.push_back(started);
            side.fFloor.push_back(bare);
        }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--bare") == 0)
        return RunBare(argv[2]);

    tBenchVerdict verdict;
    const std::string root = gBenchFolderWithDisplay("reader-start", verdict);
    if (root.empty())
        return verdict.mFinish();
    const std::string app = gBenchCopyApplicationFolder(root, nullptr);
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();

    std::string small, big;
    if (!gWriteSmallAndBigDrawnBooks(root, small, big))
    {
        verdict.mFailed("the books");
        std::filesystem::remove_all(root);
        return verdict.mFinish();
    }

    std::vector<tSide> sides = {{small, "small"}, {big, "big"}};
    Measure(root, app, self, sides);
    std::filesystem::remove_all(root);
    const tSide& smallSide = sides[0];
    const tSide& bigSide = sides[1];

    std::printf("Start to the first frame showing page 1, median of %d (ratios: the median of "
                "each run's):\n",
                kRuns);
    verdict.mShow("20 pages: the program", smallSide.mProgramMs(), "ms");
    verdict.mShow("20 pages: the floor", smallSide.mFloorMs(), "ms");
    verdict.mShow("300 pages: the program", bigSide.mProgramMs(), "ms");
    verdict.mShow("300 pages: the floor", bigSide.mFloorMs(), "ms");
    verdict.mAtMost("20 pages: program / floor",
                    MedianRatio(smallSide.fProgram, smallSide.fFloor), 1.3);
    verdict.mAtMost("300 pages: program / floor", MedianRatio(bigSide.fProgram, bigSide.fFloor),
                    1.3);
    verdict.mAtMost("300 pages / 20 pages (the program)",
                    MedianRatio(bigSide.fProgram, smallSide.fProgram), 1.05);
    return verdict.mFinish();
}
