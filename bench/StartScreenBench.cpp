// Starting the program on its start screen: from just before it is started to
// the first frame that shows all three of the start screen's panels with their
// content ("startscreen"), the feeds cached (documents, pictures and stamps in
// place, the local content server answering the same stamps and the news
// feed), the splash set to go at once and a fresh settings folder each run.
// Beside it in the same run, the program opening on the reader without a book
// ("StartScreen=3"), timed to its first frame showing the shell. Medians of
// five starts each; the start screen must take at most 1.5 times the bare
// shell. Needs a display: xvfb-run build/release/bench/StartScreenBench

#include "tBenchProgramRun.h"
#include "tBenchVerdict.h"

#include "Source/tests/support/tLocalServices.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

constexpr int kRuns = 5;
constexpr double kGiveUpSeconds = 60;
const char kStamp[] = "2026-12-01-00:00:00";

std::string Bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A settings file of the application folder holding the lines, UTF-16.
void WriteSettings(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream file(path, std::ios::binary);
    file << '\xFF' << '\xFE';
    for (const std::string& line : lines)
        for (char c : line + "\r\n")
            file << c << '\0';
}

} // namespace

int main()
{
    tBenchVerdict verdict;
    const std::string root = gBenchFolderWithDisplay("start-screen", verdict);
    if (root.empty())
        return verdict.mFinish();
    const std::string app = gBenchCopyApplicationFolder(root, "0.000000");

    // The documents and pictures, served and cached alike.
    const char* const covers[] = {"SkywardCouriers1.png", "NinthHarborNights1.png",
                                  "ClockworkOrchard1.png"};
    std::string titles;
    for (const char* cover : covers)
        titles += std::string("<Title><TITLE>") + cover + "</TITLE><IMAGE>" + cover +
                  "</IMAGE><TEXT>Text</TEXT><PUBLISHER>Northwind</PUBLISHER></Title>";
    const std::string featured = std::string("<?xml version=\"1.0\"?><Titles><LastUpdate>") +
                                 kStamp + "</LastUpdate>" + titles + "</Titles>";
    const std::string news =
        std::string("<?xml version=\"1.0\"?><NewsFeed><LastUpdate>") + kStamp +
        "</LastUpdate><News><TITLE_-_LEAD>One</TITLE_-_LEAD><IMAGE>news.png</IMAGE>"
        "<TEXT>Text</TEXT></News><News><TITLE_-_LEAD>Two</TITLE_-_LEAD><TEXT>Text</TEXT></News>"
        "</NewsFeed>";
    const std::string newsPicture = Bytes(app + "/Skins/Midnight/UI/StartScreen/blackbox.png");

    tLocalServices server;
    if (!server.mStart(root + "/state", "Content"))
    {
        verdict.mFailed("the local content server to start");
        return verdict.mFinish();
    }
    server.mWriteFile("KVD_Content/FeaturedBooks.xml", featured);
    server.mWriteFile("KVD_Content/ComicNews.xml", news);
    server.mWriteFile("KVD_Content/news.png", newsPicture);
    for (const char* cover : covers)
        server.mWriteFile(std::string("KVD_Content/") + cover,
                          Bytes(app + "/Assets/Storefront/" + cover));
    const std::string base = server.mAddress() + "/KVD_Content/";
    WriteSettings(app + "/Settings3.ini", {"FeaturedBooksSource=" + base, "ComicNewsSource=" + base,
                                           "SiteNewsFeedURL=" + server.mAddress() +
                                               "/feed.php?items=8"});

    std::vector<double> start;
    std::vector<double> shell;
    for (int run = 0; run < kRuns; ++run)
    {
        const std::string tag = std::to_string(run);
        const std::string config = root + "/config" + tag;
        const std::string cache = root + "/cache" + tag;
        gBenchWriteUserPrefs(config, {std::string("LastUpdate_FeaturedBooks=") + kStamp,
                                      std::string("LastUpdate_ComicNews=") + kStamp});
        Write(cache + "/PageVale/FeaturedBooks/FeaturedBooks.xml", featured);
        for (const char* cover : covers)
            Write(cache + "/PageVale/FeaturedBooks/" + cover,
                  Bytes(app + "/Assets/Storefront/" + cover));
        Write(cache + "/PageVale/ComicNews/ComicNews.xml", news);
        Write(cache + "/PageVale/ComicNews/news.png", newsPicture);
        start.push_back(gBenchTimeToMark({app + "/ComicReader"},
                                         {"XDG_CONFIG_HOME=" + config, "XDG_CACHE_HOME=" + cache,
                                          "XDG_DOCUMENTS_DIR=" + root + "/documents",
                                          "COMICREADER_FRAME_TRACE=1"},
                                         "startscreen", kGiveUpSeconds));

        const std::string bareConfig = root + "/bare" + tag;
        gBenchWriteUserPrefs(bareConfig, {"StartScreen=3"});
        shell.push_back(gBenchTimeToMark({app + "/ComicReader"},
                                         {"XDG_CONFIG_HOME=" + bareConfig,
                                          "XDG_CACHE_HOME=" + root + "/barecache" + tag,
                                          "XDG_DOCUMENTS_DIR=" + root + "/documents",
                                          "COMICREADER_FRAME_TRACE=1"},
                                         "shell", kGiveUpSeconds));
    }
    server.mStop();
    std::filesystem::remove_all(root);

    const double startMs = gBenchMedian(start) * 1000;
    const double shellMs = gBenchMedian(shell) * 1000;
    std::printf("Start to the first frame, median of %d:\n", kRuns);
    verdict.mShow("the start screen with its three panels' content (feeds cached)", startMs, "ms");
    verdict.mShow("the bare shell (the reader without a book)", shellMs, "ms");
    verdict.mAtMost("start screen / bare shell", tBenchVerdict::mRatio(startMs, shellMs), 1.5);
    return verdict.mFinish();
}
