// The program itself, run from a copy of its application folder on an X
// server of the test's own: its window shows the splash picture, and a
// termination signal ends it as closing the window does, with its
// preferences written.

#include "Files/tIOUtils.h"
#include "IOInterface/tIOInterface.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Image/Codecs/tPNGImage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

using tClock = std::chrono::steady_clock;

// A child process started with an argument vector and an environment of the
// caller's plus the given settings.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& settings)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text = *entry;
        bool replaced = false;
        for (const std::string& setting : settings)
            replaced = replaced || text.compare(0, setting.find('=') + 1, setting, 0,
                                                setting.find('=') + 1) == 0;
        if (!replaced)
            environment.push_back(text);
    }
    environment.insert(environment.end(), settings.begin(), settings.end());
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, arguments[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return child;
}

// The exit status, or -1 when the process has not ended within the time.
int WaitFor(pid_t child, std::chrono::seconds within)
{
    const auto end = tClock::now() + within;
    for (;;)
    {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0 && errno != EINTR)
            return -1;
        if (tClock::now() > end)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// An X virtual frame buffer that keeps its screen in a file.
class tXvfb
{
public:
    explicit tXvfb(const std::string& folder) : fFolder(folder)
    {
        int pipeEnds[2];
        if (access("/usr/bin/Xvfb", X_OK) != 0 || pipe(pipeEnds) != 0)
            return;
        fPid = Spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
                      "1280x1024x24", "-fbdir", folder, "-nolisten", "tcp"},
                     {});
        close(pipeEnds[1]);
        std::string number;
        pollfd reader{pipeEnds[0], POLLIN, 0};
        char c = 0;
        while (fPid > 0 && poll(&reader, 1, 20000) > 0 && read(pipeEnds[0], &c, 1) == 1 &&
               c != '\n')
            number += c;
        close(pipeEnds[0]);
        if (!number.empty())
            fDisplay = ":" + number;
    }
    ~tXvfb()
    {
        if (fPid <= 0)
            return;
        kill(fPid, SIGTERM);
        if (WaitFor(fPid, std::chrono::seconds(10)) < 0)
        {
            kill(fPid, SIGKILL);
            WaitFor(fPid, std::chrono::seconds(10));
        }
    }
    const std::string& mDisplay() const { return fDisplay; }
    std::string mScreenFile() const { return fFolder + "/Xvfb_screen0"; }

private:
    std::string fFolder;
    pid_t fPid = -1;
    std::string fDisplay;
};

std::unique_ptr<tPNGImage> LoadPNG(const std::string& path)
{
    tIOInterface* stream = tIOUtils::mOpenFileForRead(tString(path.c_str()));
    if (stream == nullptr)
        return nullptr;
    auto image = std::make_unique<tPNGImage>();
    const bool loaded = image->mLoadImageFromOpenFile(stream);
    tIOUtils::mDeleteIOInterface(stream);
    return loaded ? std::move(image) : nullptr;
}

// The mean difference of the blue, green and red values of the picture's
// middle third and the part of the screen that shows it centred.
double CentreDifference(tPNGImage& screen, tPNGImage& picture)
{
    const long width = long(picture.mGetWidth());
    const long height = long(picture.mGetHeight());
    const long left = (long(screen.mGetWidth()) - width) / 2;
    const long top = (long(screen.mGetHeight()) - height) / 2;
    if (left < 0 || top < 0)
        return 255;
    double sum = 0;
    long count = 0;
    for (long y = height / 3; y < 2 * height / 3; ++y)
        for (long x = width / 3; x < 2 * width / 3; ++x)
        {
            const unsigned char* a = screen.mGetFullImage() +
                                     (top + y) * screen.mGetRowWidthInBytes() +
                                     (left + x) * screen.mGetBytesPerPixel();
            const unsigned char* b = picture.mGetFullImage() + y * picture.mGetRowWidthInBytes() +
                                     x * picture.mGetBytesPerPixel();
            for (int channel = 0; channel < 3; ++channel)
                sum += std::abs(int(a[channel]) - int(b[channel]));
            count += 3;
        }
    return sum / double(count);
}

std::string ReadUTF16(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += bytes[i + 1] == 0 ? bytes[i] : '?';
    return text;
}

} // namespace

TEST(ComicReaderProgram, ShowsTheSplashInItsWindowAndATerminationSignalEndsItCleanly)
{
    tTestTempFolder folder;
    std::filesystem::create_directories(folder.mPathOf("screen"));
    tXvfb server(folder.mPathOf("screen"));
    if (server.mDisplay().empty())
        GTEST_SKIP() << "no X virtual frame buffer";

    // A copy of the application folder, the splash kept up for the test.
    const std::string app = folder.mPathOf("PageVale");
    std::filesystem::create_directories(app);
    for (const char* part : {"Assets", "Data", "Resources", "Skins", "Settings.ini"})
        std::filesystem::copy(std::string(COMIC_READER_APP_FOLDER) + "/" + part, app + "/" + part,
                              std::filesystem::copy_options::recursive);
    std::filesystem::copy(COMIC_READER_PROGRAM, app + "/ComicReader");
    {
        std::ofstream settings(app + "/Settings2.ini", std::ios::binary);
        const std::string line = "StartupSplashVisibleTime=600.000000\r\n";
        settings << '\xFF' << '\xFE';
        for (char c : line)
            settings << c << '\0';
    }
    const std::string config = folder.mPathOf("config");
    std::filesystem::create_directories(config);

    const pid_t program =
        Spawn({app + "/ComicReader"}, {"DISPLAY=" + server.mDisplay(), "XDG_CONFIG_HOME=" + config,
                                       "XDG_DOCUMENTS_DIR=" + folder.mPathOf("documents")});
    ASSERT_GT(program, 0);

    std::unique_ptr<tPNGImage> splash =
        LoadPNG(std::string(COMIC_READER_APP_FOLDER) + "/Assets/StartupSplashImage.png");
    ASSERT_NE(splash, nullptr);
    const std::string shot = folder.mPathOf("screen.png");
    double difference = 255;
    const auto end = tClock::now() + std::chrono::seconds(90);
    while (difference > 2 && tClock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const pid_t tool = Spawn({XVFB_SCREEN_TO_PNG, server.mScreenFile(), shot}, {});
        if (tool <= 0 || WaitFor(tool, std::chrono::seconds(30)) != 0)
            continue;
        if (std::unique_ptr<tPNGImage> screen = LoadPNG(shot))
            difference = CentreDifference(*screen, *splash);
    }
    // Kept for a person to look at.
    std::error_code ignored;
    std::filesystem::copy_file(shot, std::string(SCREENSHOT_FOLDER) + "/ComicReaderSplash.png",
                               std::filesystem::copy_options::overwrite_existing, ignored);
    EXPECT_LE(difference, 2.0);

    ASSERT_EQ(kill(program, SIGTERM), 0);
    const int status = WaitFor(program, std::chrono::seconds(60));
    if (status < 0)
    {
        kill(program, SIGKILL);
        WaitFor(program, std::chrono::seconds(10));
    }
    EXPECT_EQ(status, 0);
    const std::string prefs = config + "/PageVale/UserPrefs.ini";
    ASSERT_TRUE(std::filesystem::exists(prefs));
    EXPECT_NE(ReadUTF16(prefs).find("RepositionWindow=0"), std::string::npos);
}
