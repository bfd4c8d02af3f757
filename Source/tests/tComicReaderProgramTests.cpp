// The program itself, run from a copy of its application folder on an X
// server of the test's own: its window shows the splash picture, then the
// shell with the reader's button selected, and a termination signal ends it as
// closing the window does, with its preferences written; a book named on the
// command line is shown in the reader, or its error dialog; a store book is
// zoomed into; store books the library lists but the disk lacks are
// downloaded from a local store. The skin's layouts drawn by the layout renderer are kept as
// pictures to look at.

#include "Files/Archives/tests/tZipWriter.h"
#include "Files/tIOUtils.h"
#include "IOInterface/tIOInterface.h"
#include "IOInterface/tests/tScopedEnvironment.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Image/Codecs/tBMPImage.h"
#include "Image/Codecs/tPNGImage.h"
#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "Source/Database/tKVDDatabaseInterface.h"
#include "Source/Spine/tests/tSpineTestFiles.h"
#include "support/tLocalServices.h"
#include "support/tXTestInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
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
    // With -displayfd the server takes the first display that no other
    // holds and writes its number; the lines it prints for the ones it
    // passes over ("server already running") are no error.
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

// A copy of the application folder with the program, and a settings file
// that keeps the splash up for the given seconds.
std::string CopyApplicationFolder(tTestTempFolder& folder, const char* splashSeconds)
{
    const std::string app = folder.mPathOf("PageVale");
    std::filesystem::create_directories(app);
    for (const char* part : {"Assets", "Data", "Resources", "Skins", "Settings.ini"})
        std::filesystem::copy(std::string(COMIC_READER_APP_FOLDER) + "/" + part, app + "/" + part,
                              std::filesystem::copy_options::recursive);
    std::filesystem::copy(COMIC_READER_PROGRAM, app + "/ComicReader");
    std::ofstream settings(app + "/Settings2.ini", std::ios::binary);
    const std::string line = std::string("StartupSplashVisibleTime=") + splashSeconds + "\r\n";
    settings << '\xFF' << '\xFE';
    for (char c : line)
        settings << c << '\0';
    return app;
}

// The program of app on the server with the arguments, its user data in the
// folder's "config" (made when missing) and its documents folder in the
// folder's "documents"; its process id, or -1.
pid_t SpawnProgram(const tXvfb& server, tTestTempFolder& folder, const std::string& app,
                   const std::vector<std::string>& arguments = {},
                   const std::vector<std::string>& environment = {})
{
    const std::string config = folder.mPathOf("config");
    std::filesystem::create_directories(config);
    std::vector<std::string> argv{app + "/ComicReader"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> settings{"DISPLAY=" + server.mDisplay(), "XDG_CONFIG_HOME=" + config,
                                      "XDG_DOCUMENTS_DIR=" + folder.mPathOf("documents")};
    settings.insert(settings.end(), environment.begin(), environment.end());
    return Spawn(argv, settings);
}

const unsigned char* Pixel(tPNGImage& image, long x, long y)
{
    return image.mGetFullImage() + y * image.mGetRowWidthInBytes() + x * image.mGetBytesPerPixel();
}

// The selected tab's accent bar: blue well above red and green, bright.
bool IsAccent(const unsigned char* bgr)
{
    return bgr[0] > 200 && bgr[0] > bgr[2] + 20 && bgr[0] > bgr[1] + 40;
}

} // namespace

TEST(ComicReaderProgram, ShowsTheSplashInItsWindowAndATerminationSignalEndsItCleanly)
{
    tTestTempFolder folder;
    std::filesystem::create_directories(folder.mPathOf("screen"));
    tXvfb server(folder.mPathOf("screen"));
    if (server.mDisplay().empty())
        GTEST_SKIP() << "no X virtual frame buffer";

    // The splash kept up for the test.
    const std::string app = CopyApplicationFolder(folder, "600.000000");

    const pid_t program = SpawnProgram(server, folder, app);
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
    const std::string prefs = folder.mPathOf("config") + "/PageVale/UserPrefs.ini";
    ASSERT_TRUE(std::filesystem::exists(prefs));
    EXPECT_NE(ReadUTF16(prefs).find("RepositionWindow=0"), std::string::npos);
}

// With no splash time the shell comes at once on the start screen, whose
// button shows its focused cell: the accent bar under the first tab of the
// top bar, and under no other.
TEST(ComicReaderProgram, ShowsTheShellWithTheHomeButtonSelectedOnceTheSplashIsGone)
{
    tTestTempFolder folder;
    std::filesystem::create_directories(folder.mPathOf("screen"));
    tXvfb server(folder.mPathOf("screen"));
    if (server.mDisplay().empty())
        GTEST_SKIP() << "no X virtual frame buffer";
    const std::string app = CopyApplicationFolder(folder, "0.000000");
    const pid_t program = SpawnProgram(server, folder, app);
    ASSERT_GT(program, 0);

    const std::string shot = folder.mPathOf("screen.png");
    std::vector<long> accentColumns;
    const auto end = tClock::now() + std::chrono::seconds(90);
    std::unique_ptr<tPNGImage> screen;
    while (accentColumns.empty() && tClock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const pid_t tool = Spawn({XVFB_SCREEN_TO_PNG, server.mScreenFile(), shot}, {});
        if (tool <= 0 || WaitFor(tool, std::chrono::seconds(30)) != 0)
            continue;
        screen = LoadPNG(shot);
        if (screen == nullptr || screen->mGetHeight() < 60)
            continue;
        // The bar lies in the top bar's lower rows.
        for (long x = 0; x < long(screen->mGetWidth()); ++x)
            for (long y = 40; y < 56; ++y)
                if (IsAccent(Pixel(*screen, x, y)))
                {
                    accentColumns.push_back(x);
                    break;
                }
    }
    std::error_code ignored;
    std::filesystem::copy_file(shot, std::string(SCREENSHOT_FOLDER) + "/ComicReaderShell.png",
                               std::filesystem::copy_options::overwrite_existing, ignored);
    ASSERT_FALSE(accentColumns.empty());
    // One bar of about the tab's width, under the first 122-pixel tab, which
    // follows the mark and the name.
    const long first = accentColumns.front();
    const long last = accentColumns.back();
    EXPECT_GE(last - first, 80);
    EXPECT_LE(last - first, 110);
    EXPECT_EQ(long(accentColumns.size()), last - first + 1);
    EXPECT_GT(first, 500 - 3 * 122);
    EXPECT_LT(last, 680 - 3 * 122);
    // The centre area below is the start screen's dark panels.
    const unsigned char* centre = Pixel(*screen, 640, 500);
    EXPECT_LT(int(centre[0]) + centre[1] + centre[2], 3 * 40);

    ASSERT_EQ(kill(program, SIGTERM), 0);
    const int status = WaitFor(program, std::chrono::seconds(60));
    if (status < 0)
    {
        kill(program, SIGKILL);
        WaitFor(program, std::chrono::seconds(10));
    }
    EXPECT_EQ(status, 0);
}

namespace
{

// The screen of the server as the converter writes it; null while it cannot.
std::unique_ptr<tPNGImage> Screen(tXvfb& server, const std::string& shot)
{
    const pid_t tool = Spawn({XVFB_SCREEN_TO_PNG, server.mScreenFile(), shot}, {});
    if (tool <= 0 || WaitFor(tool, std::chrono::seconds(30)) != 0)
        return nullptr;
    return LoadPNG(shot);
}

// Whether the pixel is the dialog panel's colour.
bool IsDialogPanel(const unsigned char* bgr)
{
    return std::abs(int(bgr[2]) - 0x1C) <= 3 && std::abs(int(bgr[1]) - 0x22) <= 3 &&
           std::abs(int(bgr[0]) - 0x30) <= 3;
}

// Waits until the screen's point shows the dialog panel (or stops showing it).
bool WaitForPanel(tXvfb& server, const std::string& shot, long x, long y, bool shown)
{
    const auto end = tClock::now() + std::chrono::seconds(30);
    while (tClock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::unique_ptr<tPNGImage> screen = Screen(server, shot);
        if (screen != nullptr && x < long(screen->mGetWidth()) && y < long(screen->mGetHeight()) &&
            IsDialogPanel(Pixel(*screen, x, y)) == shown)
            return true;
    }
    return false;
}

// Waits until the shell is up: a tab shows its accent bar.
bool WaitForShell(tXvfb& server, const std::string& shot)
{
    const auto end = tClock::now() + std::chrono::seconds(90);
    while (tClock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        std::unique_ptr<tPNGImage> screen = Screen(server, shot);
        for (long x = 0;
             screen != nullptr && screen->mGetHeight() >= 60 && x < long(screen->mGetWidth()); ++x)
            if (IsAccent(Pixel(*screen, x, 48)))
                return true;
    }
    return false;
}

bool IsRunning(pid_t program)
{
    int status = 0;
    return waitpid(program, &status, WNOHANG) == 0;
}

// A person quitting, as the test below says, with the program's sound output
// chosen by the setting.
void QuitWithTheKeysAndYes(const std::string& sound)
{
    tTestTempFolder folder;
    std::filesystem::create_directories(folder.mPathOf("screen"));
    tXvfb server(folder.mPathOf("screen"));
    if (server.mDisplay().empty())
        GTEST_SKIP() << "no X virtual frame buffer";
    tXTestInput input(server.mDisplay());
    if (!input.mIsOpen())
        GTEST_SKIP() << "no XTest on the server";
    const std::string app = CopyApplicationFolder(folder, "0.000000");
    const pid_t program = SpawnProgram(server, folder, app, {}, {sound});
    ASSERT_GT(program, 0);
    const std::string shot = folder.mPathOf("screen.png");
    ASSERT_TRUE(WaitForShell(server, shot));
    ASSERT_TRUE(input.mFocusLargestWindow());
    const long centreX = input.mWindowX() + input.mWindowWidth() / 2;
    const long centreY = input.mWindowY() + input.mWindowHeight() / 2;

    ASSERT_TRUE(input.mKey("q", {"Control_L"}));
    ASSERT_TRUE(WaitForPanel(server, shot, centreX, centreY, true));
    std::error_code ignored;
    std::filesystem::copy_file(shot, std::string(SCREENSHOT_FOLDER) + "/ComicReaderQuitDialog.png",
                               std::filesystem::copy_options::overwrite_existing, ignored);
    ASSERT_TRUE(input.mKey("Escape"));
    EXPECT_TRUE(WaitForPanel(server, shot, centreX, centreY, false));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(IsRunning(program));

    ASSERT_TRUE(input.mKey("q", {"Super_L"}));
    ASSERT_TRUE(WaitForPanel(server, shot, centreX, centreY, true));
    // Yes: the dialog's rightmost button, 96 x 32 at (320, 120) in the panel
    // of 440 x 176 centred in the window.
    input.mClick(int(centreX - 220 + 368), int(centreY - 88 + 136));
    const int status = WaitFor(program, std::chrono::seconds(60));
    if (status < 0)
    {
        kill(program, SIGKILL);
        WaitFor(program, std::chrono::seconds(10));
    }
    EXPECT_EQ(status, 0);
    // The screen it ended on: the start screen it opened with.
    EXPECT_NE(ReadUTF16(folder.mPathOf("config") + "/PageVale/UserPrefs.ini")
                  .find("LastScreenAccessed=0"),
              std::string::npos);
}

} // namespace

// A person quitting: Ctrl+Q asks, Escape keeps the program running, Super+Q
// asks again and a click on Yes ends it with status 0 and the reader stored as
// the last screen. The close box asks the same question. The same with no sound
// output at all and with OpenAL Soft's null output.
TEST(ComicReaderProgram, CtrlQAsksEscapeKeepsItRunningAndYesEndsIt)
{
    for (const char* sound : {"ALSOFT_DRIVERS=none", "ALSOFT_DRIVERS=null"})
    {
        SCOPED_TRACE(sound);
        QuitWithTheKeysAndYes(sound);
        if (HasFatalFailure() || IsSkipped())
            return;
    }
}

// The store's log-in as a person meets it: Ctrl+3 asks for the store, and the
// log-in dialog comes over the shell; a user name and password typed, Tab
// between them, and Return sends them to a local store service that holds its
// answer, while the busy dialog shows over the shell. A termination signal then
// ends the program at once, the request still waiting, and the password is in
// no file the program wrote.
TEST(ComicReaderProgram, TheStoresLogInShowsItsDialogAndTheBusyDialogOverTheShell)
{
    tTestTempFolder folder;
    std::filesystem::create_directories(folder.mPathOf("screen"));
    tXvfb server(folder.mPathOf("screen"));
    if (server.mDisplay().empty())
        GTEST_SKIP() << "no X virtual frame buffer";
    tXTestInput input(server.mDisplay());
    if (!input.mIsOpen())
        GTEST_SKIP() << "no XTest on the server";
    tLocalServices users;
    ASSERT_TRUE(users.mStart(folder.mPathOf("store"), "KvdUsrWebSvr"));
    users.mAddAccount("reader", "Secret99");
    const std::string app = CopyApplicationFolder(folder, "0.000000");
    {
        std::ofstream settings(app + "/Settings3.ini", std::ios::binary);
        const std::string line = "KvdUsrWebSvr=" + users.mAddress("slow-600000") + "\r\n";
        settings << '\xFF' << '\xFE';
        for (char c : line)
            settings << c << '\0';
    }
    const pid_t program = SpawnProgram(server, folder, app);
    ASSERT_GT(program, 0);
    const std::string shot = folder.mPathOf("screen.png");
    ASSERT_TRUE(WaitForShell(server, shot));
    ASSERT_TRUE(input.mFocusLargestWindow());
    const long centreX = input.mWindowX() + input.mWindowWidth() / 2;
    const long centreY = input.mWindowY() + input.mWindowHeight() / 2;
    // The log-in panel is 440 wide, the busy one 320: this point is only the first's.
    const long loginOnlyX = centreX - 200;

    ASSERT_TRUE(input.mKey("3", {"Control_L"}));
    ASSERT_TRUE(WaitForPanel(server, shot, loginOnlyX, centreY, true));
    std::error_code ignored;
    std::filesystem::copy_file(shot, std::string(SCREENSHOT_FOLDER) + "/ComicReaderLoginDialog.png",
                               std::filesystem::copy_options::overwrite_existing, ignored);

    for (const char* key : {"r", "e", "a", "d", "e", "r", "Tab"})
        ASSERT_TRUE(input.mKey(key));
    for (const char* key : {"S", "e", "c", "r", "e", "t", "9", "9"})
        ASSERT_TRUE(input.mKey(key, key[0] == 'S' ? std::vector<std::string>{"Shift_L"}
                                                  : std::vector<std::string>{}));
    ASSERT_TRUE(input.mKey("Return"));
    ASSERT_TRUE(users.mWaitForRequests("/kvd/UserLogin.cgi", 1, std::chrono::seconds(30)));
    const std::vector<tLocalServiceRequest> sent = users.mRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].mField("username"), "reader");
    EXPECT_EQ(sent[0].mField("password"), "Secret99");
    ASSERT_TRUE(WaitForPanel(server, shot, loginOnlyX, centreY, false));
    EXPECT_TRUE(WaitForPanel(server, shot, centreX, centreY, true));
    std::filesystem::copy_file(shot, std::string(SCREENSHOT_FOLDER) + "/ComicReaderBusyDialog.png",
                               std::filesystem::copy_options::overwrite_existing, ignored);

    ASSERT_EQ(kill(program, SIGTERM), 0);
    const int status = WaitFor(program, std::chrono::seconds(60));
    if (status < 0)
    {
        kill(program, SIGKILL);
        WaitFor(program, std::chrono::seconds(10));
    }
    EXPECT_EQ(status, 0);
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(folder.mPathOf("config")))
        if (entry.is_regular_file())
        {
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
            EXPECT_EQ(bytes.find("Secret99"), std::string::npos) << entry.path();
            EXPECT_EQ(ReadUTF16(entry.path()).find("Secret99"), std::string::npos) << entry.path();
        }
}

// The help page the string table names ships in the application folder.
TEST(ComicReaderProgram, TheHelpPageNamedInTheStringTableShips)
{
    const std::string strings =
        ReadUTF16(std::string(COMIC_READER_APP_FOLDER) + "/Data/Strings.txt");
    const std::string key = "HelpFilePath=res://";
    const size_t at = strings.find(key);
    ASSERT_NE(at, std::string::npos);
    const size_t lineEnd = strings.find_first_of("\r\n", at);
    const std::string page = strings.substr(at + key.size(), lineEnd - at - key.size());
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::string(COMIC_READER_APP_FOLDER) + "/Assets/" + page))
        << page;
}

// The shell and the dialog layouts of the skin through the layout renderer,
// the dialogs with what the application puts in them: a two-line message with
// its buttons, the busy dots, and the log-in with its message.
TEST(ComicReaderSkin, TheShellAndTheDialogLayoutsRenderWithTheirTheme)
{
    if (getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    tTestTempFolder folder;
    const std::string skin = std::string(COMIC_READER_APP_FOLDER) + "/Skins/Midnight";
    const std::string fonts = std::string(COMIC_READER_APP_FOLDER) + "/Assets/Fonts";
    auto read = [](const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    };
    auto replace = [](std::string text, const std::string& from, const std::string& to)
    {
        for (size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    const std::string message =
        "<RichText Name=\"Message\" Left=\"52\" Top=\"6\" Width=\"340\">A download is still "
        "running. "
        "If you quit now, it will continue the next time you start PageVale.</RichText>";
    const struct
    {
        const char* fName;
        std::string fLayout;
    } layouts[] = {
        {"Shell", read(skin + "/UIShellScreen.xml")},
        {"ModalDialog",
         replace(replace(replace(read(skin + "/UIXML/ModalDialog.xml"),
                                 "<RichText Name=\"Message\" Left=\"52\" Top=\"6\"/>", message),
                         " Visibility=\"Hidden\"", ""),
                 "</Button.Font>", "</Button.Font>Quit")},
        {"ErrorDialog",
         replace(replace(replace(read(skin + "/UIXML/ErrorDialog.xml"),
                                 "<RichText Name=\"Message\" Left=\"52\" Top=\"6\"/>", message),
                         "Name=\"Button0\" Left=\"296\" Top=\"96\" Visibility=\"Hidden\"",
                         "Name=\"Button0\" Left=\"296\" Top=\"96\""),
                 "Color=\"#FFFFFF\"/></Button.Font>", "Color=\"#FFFFFF\"/></Button.Font>OK")},
        {"BusyModal", replace(read(skin + "/UIXML/BusyModal.xml"), "Skin=\"BusyDots\"/>",
                              "Skin=\"BusyDots\">..</RichText>")},
        // The downloads tab with its panel, the header's captions in their
        // skin.
        {"LibraryDownloadsTab", read(skin + "/UIXML/LibraryScreen_DownloadsTab.xml")},
        // The log-in after a refused attempt: its fields filled, the message shown
        // and the buttons labelled as the dialog labels them.
        {"LoginDialog",
         replace(replace(replace(replace(replace(read(skin + "/UIXML/LoginDialog.xml"),
                                                 "Visibility=\"Hidden\" Skin=\"DialogAttention\"/>",
                                                 "Width=\"392\" Skin=\"DialogAttention\">The user "
                                                 "name or password is not correct. Check them and "
                                                 "try again.</RichText>"),
                                         " Visibility=\"Hidden\"", ""),
                                 "Color=\"#E6EDF3\"/></Button.Font>\n      </Button>",
                                 "Color=\"#E6EDF3\"/></Button.Font>Cancel</Button>"),
                         "Color=\"#FFFFFF\"/></Button.Font>\n      </Button>",
                         "Color=\"#FFFFFF\"/></Button.Font>Log In</Button>"),
                 "NextControlWithFocus=\"Password\">",
                 "NextControlWithFocus=\"Password\" Text=\"reader\">")},
    };
    for (const auto& layout : layouts)
    {
        // Beside the skin's own files, so that its pictures and theme are found.
        const std::string copy = skin + "/UIXML/Rendered" + layout.fName + ".xml";
        {
            std::ofstream file(copy, std::ios::binary);
            file << layout.fLayout;
        }
        const std::string png = std::string(SCREENSHOT_FOLDER) + "/Skin" + layout.fName + ".png";
        std::filesystem::remove(png);
        const pid_t tool = Spawn({RENDER_LAYOUT_TO_PNG, "--size", "1024x640", "--assets", skin,
                                  "--fonts", fonts, png, copy},
                                 {"ASAN_OPTIONS=detect_leaks=0"});
        ASSERT_GT(tool, 0);
        EXPECT_EQ(WaitFor(tool, std::chrono::seconds(60)), 0) << layout.fName;
        std::filesystem::remove(copy);
        std::unique_ptr<tPNGImage> picture = LoadPNG(png);
        ASSERT_NE(picture, nullptr) << layout.fName;
        // Dark all round: the midnight window, or the veil over it.
        const unsigned char* corner = Pixel(*picture, 2, 630);
        EXPECT_LT(int(corner[0]) + corner[1] + corner[2], 3 * 40) << layout.fName;
    }
}

// The store's layouts through the layout renderer in both skins, with what the
// store puts in them: three tiles, the roll-over over the second one's cover,
// the big title box, the preview window on page 2 of 3, the information box's
// foot with a row's cart toggles and the owned mark, and the featured-titles
// window and the store's top-bar links in the shell.
namespace
{

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Every occurrence of from replaced; a text without one is a broken fixture.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    EXPECT_NE(text.find(from), std::string::npos) << from;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// What a layout file holds between its root's tags.
std::string Inner(const std::string& layout)
{
    const std::string open = "<UserInterface Theme=\"res://UIXML/Theme.xml\">";
    const size_t from = layout.find(open);
    const size_t to = layout.rfind("</UserInterface>");
    EXPECT_NE(from, std::string::npos);
    EXPECT_NE(to, std::string::npos);
    if (from == std::string::npos || to == std::string::npos)
        return std::string();
    return layout.substr(from + open.size(), to - from - open.size());
}

std::string OnTheRoot(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<UserInterface Theme=\"res://UIXML/Theme.xml\">\n"
           "<DirectLayout Width=\"FillParent\" Height=\"FillParent\" Skin=\"ShellRoot\">\n" +
           body + "\n</DirectLayout>\n</UserInterface>\n";
}

struct tStoreTile
{
    const char* fName;
    const char* fCode;
    const char* fIssue;
    const char* fRating;
    const char* fPrice;
};

std::string Tile(const std::string& layout, const tStoreTile& tile, long left, bool rolledOver,
                 const std::string& rollOver)
{
    std::string t = Inner(layout);
    t = Replaced(t, "Name=\"Name\" Skin=\"Store_TileName\"",
                 "Name=\"Name\" Skin=\"Store_TileName\" Text=\"" + std::string(tile.fName) + "\"");
    t = Replaced(t, ">PUB<", ">" + std::string(tile.fCode) + "<");
    t = Replaced(t, "Name=\"IssueNumber\" Skin=\"Store_TileIssue\"",
                 "Name=\"IssueNumber\" Skin=\"Store_TileIssue\" Text=\"" +
                     std::string(tile.fIssue) + "\"");
    t = Replaced(t, "Name=\"TitleRating\" Skin=\"Store_Rating\"",
                 "Name=\"TitleRating\" Skin=\"Store_Rating" + std::string(tile.fRating) + "\"");
    t = Replaced(t, "Name=\"Price\" Skin=\"Store_TilePrice\"",
                 "Name=\"Price\" Skin=\"Store_TilePrice\" Text=\"" + std::string(tile.fPrice) +
                     "\"");
    t = Replaced(t, "Name=\"Store_SmallTitleBox\" Width=\"196\"",
                 "Name=\"Store_SmallTitleBox\" Left=\"" + std::to_string(left) +
                     "\" Top=\"20\" Width=\"196\"");
    if (rolledOver)
    {
        // Where the screen puts it: on the cover (28, 10 in the tile), over
        // its foot.
        const size_t end = t.rfind("</DirectLayout>");
        t.insert(end, Replaced(rollOver, "Left=\"0\" Top=\"166\"", "Left=\"28\" Top=\"176\""));
    }
    return t;
}

} // namespace

TEST(ComicReaderSkin, TheStoreLayoutsRenderWithWhatTheStorePutsInThem)
{
    if (getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    const std::string fonts = std::string(COMIC_READER_APP_FOLDER) + "/Assets/Fonts";
    for (const char* skinName : {"Midnight", "Daylight"})
    {
        SCOPED_TRACE(skinName);
        const bool dark = std::string(skinName) == "Midnight";
        const std::string skin = std::string(COMIC_READER_APP_FOLDER) + "/Skins/" + skinName;
        const std::string ui = skin + "/UIXML/";
        const std::string rollOver = Inner(ReadText(ui + "StoreScreen_RollOverLayout.xml"));
        const std::string tileLayout = ReadText(ui + "StoreScreen_SmallTitleBox_v2.xml");
        const tStoreTile tiles[] = {{"The Lantern Keepers", "NLC", "#3", "C-13", "2CB"},
                                    {"Harbour of Glass and Other Long Names", "PUB", "#12", "E",
                                     "1CB"},
                                    {"Iron Orchard", "RSP", "--", "MA", "3CB"}};
        std::string tileRow;
        for (int i = 0; i < 3; ++i)
            tileRow += Tile(tileLayout, tiles[i], 20 + i * 204, i == 1, rollOver);

        std::string big = Inner(ReadText(ui + "StoreScreen_BigTitleBox_v2.xml"));
        big = Replaced(big, " Visibility=\"Collapsed\"", "");
        big = Replaced(big, "Name=\"BigTitleBox\" Left=\"0\" Top=\"0\"",
                       "Name=\"BigTitleBox\" Left=\"40\" Top=\"30\"");
        const std::pair<const char*, const char*> texts[] = {
            {"Name=\"Name\" Skin=\"Store_BigName\"", "The Lantern Keepers"},
            {"Name=\"Publisher\" Skin=\"Store_BigPublisher\"", "Northlight Comics"},
            {"Name=\"WriterList\" Skin=\"Store_BigDetail\"",
             "Writer(s): A. Vale, R. Moss, T. Lind, K. Obi et al"},
            {"Name=\"ArtistList\" Skin=\"Store_BigDetail\"", "Artist(s): J. Okafor"},
            {"Name=\"Genres\" Skin=\"Store_BigDetail\"", "Fantasy, Adventure"},
            {"Name=\"IssueNumber\" Skin=\"Store_BigDetail\"", "#3"},
            {"Name=\"Price\" Skin=\"Store_BigPrice\"", "2CB"}};
        for (const auto& [at, text] : texts)
            big = Replaced(big, at, std::string(at) + " Text=\"" + text + "\"");
        big = Replaced(big, "Name=\"TitleRating\" Skin=\"Store_Rating\"",
                       "Name=\"TitleRating\" Skin=\"Store_RatingC-13\"");
        big = Replaced(big, ">PUB<", ">NLC<");
        big = Replaced(big, "ClippingEnabled=\"True\"/>\n      </StackLayout>",
                       "ClippingEnabled=\"True\" Height=\"96\">When the last lighthouse on the "
                       "northern coast goes dark, three keepers set out across the frozen sound "
                       "to find out who has been stealing the light.</RichText>\n"
                       "      </StackLayout>");

        std::string preview = Inner(ReadText(ui + "StoreScreen_PreviewWindow_v2.xml"));
        preview = Replaced(preview, " Visibility=\"Collapsed\"", "");
        preview = Replaced(preview, ">1 / 0<", ">2 / 3<");
        preview = Replaced(preview, "Name=\"PreviewImage\" Skin=\"Store_PreviewImage\"",
                           "Name=\"PreviewImage\" Skin=\"Store_PreviewImage\" "
                           "Source=\"res://UIXML/Common/ComicDefaultCover.png\"");

        std::string info = Inner(ReadText(ui + "StoreScreen_ListViewInfoBoxButtons.xml"));
        info = Replaced(info, "Name=\"Price\" Skin=\"Store_InfoPrice\"",
                        "Name=\"Price\" Skin=\"Store_InfoPrice\" Text=\"2CB\"");
        info = Replaced(info, "Name=\"TitleRating\" Skin=\"Store_Rating\"",
                        "Name=\"TitleRating\" Skin=\"Store_RatingC-13\"");
        info = Replaced(info, "Name=\"WriterList\" Skin=\"Store_InfoCredit\"",
                        "Name=\"WriterList\" Skin=\"Store_InfoCredit\" Text=\"Writer(s): A. "
                        "Vale, R. Moss\"");
        info = Replaced(info, "Name=\"ArtistList\" Skin=\"Store_InfoCredit\"",
                        "Name=\"ArtistList\" Skin=\"Store_InfoCredit\" Text=\"Artist(s): J. "
                        "Okafor\"");
        std::string cells;
        for (const auto& [value, caption] :
             {std::pair<const char*, const char*>{"Unchecked", "Buy"}, {"Checked", "In Cart"}})
            cells += std::string("<ToggleButton Skin=\"BlankSquareToggleButton\" Width=\"80\" "
                                 "Height=\"18\" Margin=\"0,0,0,6\" Value=\"") +
                     value + "\"><Label Name=\"BuyButtonLabel\" Skin=\"BlankSquareLabel\">" +
                     caption + "</Label></ToggleButton>";
        const std::string infoAndCells =
            "<DirectLayout Left=\"400\" Top=\"40\" Width=\"288\" Height=\"260\" "
            "Skin=\"DisplayBase_InfoPanel\">" +
            info +
            "</DirectLayout><StackLayout Left=\"40\" Top=\"40\" Orientation=\"Vertical\" "
            "Width=\"FitChildren\" Height=\"FitChildren\">" +
            cells + "<ImageControl Skin=\"Store_StatusIcon\" HorizontalAlignment=\"Left\"/></StackLayout>";

        const std::string shell = ReadText(skin + "/UIShellScreen.xml");
        std::string inShell = Replaced(
            shell,
            "<DirectLayout Name=\"Shell_Center\" Width=\"FillParent\" Height=\"FillParent\" "
            "ClippingEnabled=\"True\"/>",
            "<DirectLayout Name=\"Shell_Center\" Width=\"FillParent\" Height=\"FillParent\" "
            "ClippingEnabled=\"True\"><DirectLayout Width=\"FillParent\" Height=\"FillParent\">" +
                tileRow + "</DirectLayout></DirectLayout>");
        inShell = Replaced(inShell,
                           "<DirectLayout Name=\"Shell_TopRight\" Width=\"FitChildren\" "
                           "Height=\"FillParent\" Margin=\"0,0,8,0\"/>",
                           "<DirectLayout Name=\"Shell_TopRight\" Width=\"FitChildren\" "
                           "Height=\"FillParent\" Margin=\"0,0,8,0\">" +
                               Inner(ReadText(ui + "StoreScreen_TopRight.xml")) +
                               "</DirectLayout>");
        // The window goes last into the frame's root, as the shell adds it.
        const size_t rootEnd = inShell.rfind("</DirectLayout>");
        const std::string featured = inShell.substr(0, rootEnd) +
                                     Inner(ReadText(ui + "StoreScreen_FeaturedTitles.xml")) +
                                     inShell.substr(rootEnd);

        const std::pair<const char*, std::string> layouts[] = {
            {"Tiles", OnTheRoot(tileRow)},
            {"BigTitleBox", OnTheRoot(big)},
            {"PreviewWindow", OnTheRoot(preview)},
            {"InfoBoxAndRow", OnTheRoot(infoAndCells)},
            {"FeaturedTitles", featured},
        };
        for (const auto& [name, layout] : layouts)
        {
            SCOPED_TRACE(name);
            const std::string copy = ui + "RenderedStore" + name + ".xml";
            {
                std::ofstream file(copy, std::ios::binary);
                file << layout;
            }
            const std::string png = std::string(SCREENSHOT_FOLDER) + "/SkinStore" + name +
                                    (dark ? "" : "_Daylight") + ".png";
            std::filesystem::remove(png);
            const pid_t tool =
                Spawn({RENDER_LAYOUT_TO_PNG, "--size", "1024x640", "--assets", skin, "--fonts",
                       fonts, png, copy},
                      {"ASAN_OPTIONS=detect_leaks=0"});
            ASSERT_GT(tool, 0);
            EXPECT_EQ(WaitFor(tool, std::chrono::seconds(60)), 0);
            std::filesystem::remove(copy);
            std::unique_ptr<tPNGImage> picture = LoadPNG(png);
            ASSERT_NE(picture, nullptr);
            // The skin's ground all round, dark in Midnight and light in
            // Daylight; the preview's veil darkens either.
            const unsigned char* corner = Pixel(*picture, 2, 630);
            const int sum = int(corner[0]) + corner[1] + corner[2];
            if (std::string(name) == "PreviewWindow")
                EXPECT_LT(sum, 3 * 100);
            else if (dark)
                EXPECT_LT(sum, 3 * 60);
            else
                EXPECT_GT(sum, 3 * 180);
        }
    }
}

// The reader as a person sees it: the program started with a book of three
// pages of one colour each (600 by 900), on an X server of its own, with the
// splash kept up for ten minutes unless the book's first page ends it.
namespace
{

struct tColour
{
    int fRed, fGreen, fBlue;
};

constexpr tColour kPageColours[] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}};

bool Near(const unsigned char* bgr, const tColour& colour, int within)
{
    return std::abs(int(bgr[2]) - colour.fRed) <= within &&
           std::abs(int(bgr[1]) - colour.fGreen) <= within &&
           std::abs(int(bgr[0]) - colour.fBlue) <= within;
}

// A side page: the colour times the skin's tint, 100 of 255.
tColour Tinted(const tColour& colour)
{
    return {colour.fRed * 100 / 255, colour.fGreen * 100 / 255, colour.fBlue * 100 / 255};
}

struct tBox
{
    long fLeft = 0, fTop = 0, fRight = -1, fBottom = -1; // inclusive
    long mWidth() const { return fRight - fLeft + 1; }
    long mHeight() const { return fBottom - fTop + 1; }
    bool operator==(const tBox& other) const
    {
        return fLeft == other.fLeft && fTop == other.fTop && fRight == other.fRight &&
               fBottom == other.fBottom;
    }
};

// The smallest box round the pixels of the colour; empty without one.
tBox BoxOf(tPNGImage& screen, const tColour& colour, int within = 4)
{
    tBox box{long(screen.mGetWidth()), long(screen.mGetHeight()), -1, -1};
    for (long y = 0; y < long(screen.mGetHeight()); ++y)
        for (long x = 0; x < long(screen.mGetWidth()); ++x)
            if (Near(Pixel(screen, x, y), colour, within))
            {
                box.fLeft = std::min(box.fLeft, x);
                box.fRight = std::max(box.fRight, x);
                box.fTop = std::min(box.fTop, y);
                box.fBottom = std::max(box.fBottom, y);
            }
    return box.fRight < 0 ? tBox() : box;
}

// The first x from start in steps of step whose pixel differs from the
// colour at start by more than a little; -1 when none.
long FirstChange(tPNGImage& screen, long start, long y, long step)
{
    const unsigned char* from = Pixel(screen, start, y);
    const tColour background{from[2], from[1], from[0]};
    for (long x = start; x >= 0 && x < long(screen.mGetWidth()); x += step)
        if (!Near(Pixel(screen, x, y), background, 6))
            return x;
    return -1;
}

// A page of the colour, flat or with drawn detail: 30-pixel squares of the
// colour and a darker shade, and a lighter band every 150 rows.
bool WritePage(const std::string& path, const tColour& c, bool detail)
{
    if (!detail)
        return gWritePNG(path, 600, 900, c.fRed, c.fGreen, c.fBlue);
    const unsigned width = 600, height = 900;
    std::vector<unsigned char> bgra(size_t(width) * height * 4);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
        {
            const bool dark = ((x / 30) + (y / 30)) % 2 == 1;
            const bool band = y % 150 < 6;
            const double k = band ? 1.15 : dark ? 0.8 : 1.0;
            unsigned char* p = &bgra[(size_t(y) * width + x) * 4];
            p[0] = static_cast<unsigned char>(std::min(255.0, c.fBlue * k));
            p[1] = static_cast<unsigned char>(std::min(255.0, c.fGreen * k));
            p[2] = static_cast<unsigned char>(std::min(255.0, c.fRed * k));
            p[3] = 255;
        }
    tBMPImage image(bgra.data(), width, height, 32);
    image.mSetTopDown(true);
    return tPNGImage::mWriteFile(&image, tString(path.c_str()));
}

// Three pages of kPageColours; the one at index unreadable, when given, holds
// bytes that are no picture.
std::string WriteBook(tTestTempFolder& folder, bool detail = false, int unreadable = -1)
{
    std::vector<tZipMember> members;
    for (int i = 0; i < 3; ++i)
    {
        const std::string page = folder.mPathOf("page" + std::to_string(i) + ".png");
        if (!WritePage(page, kPageColours[i], detail))
            return "";
        std::ifstream file(page, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
        if (i == unreadable)
            bytes.assign({'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
        members.push_back(ZipMember("0" + std::to_string(i + 1) + ".png", bytes));
    }
    const std::string book = folder.mPathOf(detail ? "Detail.cbz" : "Colours.cbz");
    return WriteZip(book, members) ? book : "";
}

// The program on a server of its own with the arguments and the user
// preference lines, until done holds for two screens in a row or 90 s pass;
// the last screen, kept in the screenshot folder under name.
std::unique_ptr<tPNGImage> RunReader(const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& preferences,
                                     const std::function<bool(tPNGImage&)>& done,
                                     const std::string& name)
{
    tTestTempFolder folder;
    std::filesystem::create_directories(folder.mPathOf("screen"));
    tXvfb server(folder.mPathOf("screen"));
    if (server.mDisplay().empty())
        return nullptr;
    const std::string app = CopyApplicationFolder(folder, "600.000000");
    const std::string config = folder.mPathOf("config");
    std::filesystem::create_directories(config + "/PageVale");
    if (!preferences.empty())
    {
        std::ofstream prefs(config + "/PageVale/UserPrefs.ini", std::ios::binary);
        prefs << '\xFF' << '\xFE';
        for (const std::string& line : preferences)
            for (char c : line + "\r\n")
                prefs << c << '\0';
    }
    const pid_t program = SpawnProgram(server, folder, app, arguments);
    if (program <= 0)
        return nullptr;
    const std::string shot = folder.mPathOf("screen.png");
    std::unique_ptr<tPNGImage> screen;
    int doneInARow = 0;
    const auto end = tClock::now() + std::chrono::seconds(90);
    while (doneInARow < 2 && tClock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const pid_t tool = Spawn({XVFB_SCREEN_TO_PNG, server.mScreenFile(), shot}, {});
        if (tool <= 0 || WaitFor(tool, std::chrono::seconds(30)) != 0)
            continue;
        screen = LoadPNG(shot);
        doneInARow = screen != nullptr && done(*screen) ? doneInARow + 1 : 0;
    }
    std::error_code ignored;
    std::filesystem::copy_file(shot, std::string(SCREENSHOT_FOLDER) + "/" + name,
                               std::filesystem::copy_options::overwrite_existing, ignored);
    kill(program, SIGTERM);
    if (WaitFor(program, std::chrono::seconds(60)) < 0)
    {
        kill(program, SIGKILL);
        WaitFor(program, std::chrono::seconds(10));
    }
    return doneInARow >= 2 ? std::move(screen) : nullptr;
}

// The first page in full: a box of its colour about as tall as the screen
// less the bars, or taller.
std::function<bool(tPNGImage&)> ShowsFirstPage(long minimumHeight)
{
    return [minimumHeight](tPNGImage& screen)
    { return BoxOf(screen, kPageColours[0]).mHeight() >= minimumHeight; };
}

} // namespace

// Page 1 fitted to the height and centred, page 2 peeking in at the right
// edge, smaller and tinted, nothing at the left, and an arrow 10 pixels from
// each side of the page; long before the splash's ten minutes are over.
TEST(ComicReaderProgram, ABookNamedAtLaunchShowsItsFirstPageBetweenItsArrows)
{
    tTestTempFolder books;
    const std::string book = WriteBook(books);
    ASSERT_FALSE(book.empty());
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no X virtual frame buffer";
    std::unique_ptr<tPNGImage> screen =
        RunReader({book}, {}, ShowsFirstPage(800), "ReaderPage.png");
    ASSERT_NE(screen, nullptr) << "the first page never showed";
    const long width = long(screen->mGetWidth());
    const tBox page = BoxOf(*screen, kPageColours[0]);
    EXPECT_NEAR(double(page.mHeight()) / double(page.mWidth()), 1.5, 0.01);
    EXPECT_LE(std::abs(page.fLeft + page.fRight + 1 - width), 2);
    EXPECT_GT(page.fTop, 56);

    const tBox side = BoxOf(*screen, Tinted(kPageColours[1]), 3);
    EXPECT_EQ(side.fRight, width - 1);
    EXPECT_NEAR(side.mWidth(), 60, 1);
    EXPECT_NEAR(side.mHeight(), page.mHeight() * 0.9, 2);
    EXPECT_LE(std::abs(side.fTop + side.fBottom - page.fTop - page.fBottom), 2);
    EXPECT_EQ(BoxOf(*screen, kPageColours[1]).mWidth(), 0);
    EXPECT_EQ(BoxOf(*screen, Tinted(kPageColours[2]), 3).mWidth(), 0);

    // From the page's edges outwards along its middle row: 10 pixels of the
    // area's colour, then the arrow.
    const long middle = (page.fTop + page.fBottom) / 2;
    const long left = FirstChange(*screen, page.fLeft - 1, middle, -1);
    const long right = FirstChange(*screen, page.fRight + 1, middle, 1);
    EXPECT_EQ(page.fLeft - 1 - left, 10);
    EXPECT_EQ(right - page.fRight - 1, 10);
    EXPECT_GT(left, 20);
    EXPECT_LT(right, side.fLeft);
}

// A book with drawn detail in UI modes 0 and 2 (from the preferences): with
// the bars, and without them, so the page is taller; both kept as pictures.
TEST(ComicReaderProgram, ABookWithDrawnDetailInReaderModesZeroAndTwo)
{
    tTestTempFolder books;
    const std::string book = WriteBook(books, true);
    ASSERT_FALSE(book.empty());
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no X virtual frame buffer";
    // The first page: red well above green and blue, both its shades and its bands.
    auto pageBox = [](tPNGImage& screen)
    {
        tBox box{long(screen.mGetWidth()), long(screen.mGetHeight()), -1, -1};
        for (long y = 0; y < long(screen.mGetHeight()); ++y)
            for (long x = 0; x < long(screen.mGetWidth()); ++x)
            {
                const unsigned char* p = Pixel(screen, x, y);
                if (p[2] > 140 && p[1] < 70 && p[0] < 70)
                {
                    box.fLeft = std::min(box.fLeft, x);
                    box.fRight = std::max(box.fRight, x);
                    box.fTop = std::min(box.fTop, y);
                    box.fBottom = std::max(box.fBottom, y);
                }
            }
        return box.fRight < 0 ? tBox() : box;
    };
    const struct
    {
        const char* fMode;
        const char* fPicture;
        long fMinimumHeight;
        bool fBars;
    } modes[] = {
        {"0", "ReaderDetailModeZero.png", 850, true},
        {"2", "ReaderDetailModeTwo.png", 950, false},
    };
    long heights[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
    {
        const auto& mode = modes[i];
        SCOPED_TRACE(mode.fMode);
        std::unique_ptr<tPNGImage> screen = RunReader(
            {book}, {std::string("ReaderUIModeOnStart=") + mode.fMode},
            [&](tPNGImage& shown) { return pageBox(shown).mHeight() >= mode.fMinimumHeight; },
            mode.fPicture);
        ASSERT_NE(screen, nullptr) << "the first page never showed in full";
        const tBox page = pageBox(*screen);
        heights[i] = page.mHeight();
        EXPECT_NEAR(double(page.mHeight()) / double(page.mWidth()), 1.5, 0.01);
        EXPECT_LE(std::abs(page.fLeft + page.fRight + 1 - long(screen->mGetWidth())), 2);
        bool accent = false;
        for (long x = 0; x < long(screen->mGetWidth()) && !accent; ++x)
            for (long y = 40; y < 56 && !accent; ++y)
                accent = IsAccent(Pixel(*screen, x, y));
        EXPECT_EQ(accent, mode.fBars);
        EXPECT_EQ(page.fTop > 56, mode.fBars);
    }
    EXPECT_GT(heights[1], heights[0] + 50);
}

// A book that is not there: the shell comes at once with the error dialog
// over the empty reader.
TEST(ComicReaderProgram, AMissingBookNamedAtLaunchShowsItsErrorDialog)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no X virtual frame buffer";
    tTestTempFolder books;
    // The dialog: something drawn in the middle of the screen, over the
    // area's dark colour.
    auto dialog = [](tPNGImage& screen)
    {
        long lit = 0;
        const long cx = long(screen.mGetWidth()) / 2;
        const long cy = long(screen.mGetHeight()) / 2;
        for (long y = cy - 60; y < cy + 60; ++y)
            for (long x = cx - 150; x < cx + 150; ++x)
            {
                const unsigned char* p = Pixel(screen, x, y);
                lit += int(p[0]) + p[1] + p[2] > 3 * 60 ? 1 : 0;
            }
        return lit > 200;
    };
    std::unique_ptr<tPNGImage> screen =
        RunReader({books.mPathOf("Missing.cbz")}, {}, dialog, "ReaderError.png");
    ASSERT_NE(screen, nullptr) << "no dialog";
    EXPECT_EQ(BoxOf(*screen, kPageColours[0]).mWidth(), 0);
}

namespace
{

// The screen once done holds for it, within 30 s; null when it never did.
std::unique_ptr<tPNGImage> ScreenWhen(tXvfb& server, const std::string& shot,
                                      const std::function<bool(tPNGImage&)>& done,
                                      std::chrono::seconds within = std::chrono::seconds(30))
{
    const auto end = tClock::now() + within;
    while (tClock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        std::unique_ptr<tPNGImage> screen = Screen(server, shot);
        if (screen != nullptr && done(*screen))
            return screen;
    }
    return nullptr;
}

// The horizontal runs of row y, from x = from to the right edge, whose pixels
// differ from the row's colour at from: the bar's buttons in that stretch.
std::vector<std::pair<long, long>> Runs(tPNGImage& screen, long from, long y)
{
    const unsigned char* at = Pixel(screen, from, y);
    const tColour bar{at[2], at[1], at[0]};
    std::vector<std::pair<long, long>> runs;
    for (long x = from; x < long(screen.mGetWidth()); ++x)
    {
        if (Near(Pixel(screen, x, y), bar, 6))
            continue;
        if (!runs.empty() && x - runs.back().second <= 3)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

// The screen once done holds after the action, within 30 s; null when it
// never did.
std::unique_ptr<tPNGImage> ScreenAfter(tXvfb& server, const std::string& shot,
                                       const std::function<void()>& action,
                                       const std::function<bool(tPNGImage&)>& done)
{
    action();
    return ScreenWhen(server, shot, done);
}

// Ends the program when the test leaves, however it leaves; its exit status,
// or -1 when it had to be killed.
class tProgramEnder
{
public:
    explicit tProgramEnder(pid_t program) : fProgram(program) {}
    ~tProgramEnder() { mEnd(); }
    int mEnd()
    {
        if (fProgram <= 0)
            return fStatus;
        kill(fProgram, SIGTERM);
        fStatus = WaitFor(fProgram, std::chrono::seconds(60));
        if (fStatus < 0)
        {
            kill(fProgram, SIGKILL);
            WaitFor(fProgram, std::chrono::seconds(10));
        }
        fProgram = -1;
        return fStatus;
    }

private:
    pid_t fProgram;
    int fStatus = -1;
};

// The program on a book under a virtual X server of its own, with XTest to
// give it input, and the preferences given (lines of "UserPrefs.ini"); ended
// when the run goes.
class tProgramRun
{
public:
    // userFiles: files of the user-data folder, by name, written first;
    // environment: lines added to the program's environment.
    // documents: run on the documents folder before the program starts.
    explicit tProgramRun(const std::string& book, const std::vector<std::string>& preferences = {},
                         const std::vector<std::pair<std::string, std::string>>& userFiles = {},
                         const std::vector<std::string>& environment = {},
                         const std::function<void(const std::string&)>& documents = {})
        : fServer(mScreenFolder())
    {
        if (fServer.mDisplay().empty())
            return;
        fInput = std::make_unique<tXTestInput>(fServer.mDisplay());
        if (!fInput->mIsOpen())
            return;
        const std::string app = CopyApplicationFolder(fFolder, "0.000000");
        for (const auto& [name, text] : userFiles)
        {
            const std::string folder = fFolder.mPathOf("config") + "/PageVale";
            std::filesystem::create_directories(folder);
            std::ofstream(folder + "/" + name, std::ios::binary) << text;
        }
        if (!preferences.empty())
        {
            const std::string config = fFolder.mPathOf("config") + "/PageVale";
            std::filesystem::create_directories(config);
            std::ofstream prefs(config + "/UserPrefs.ini", std::ios::binary);
            prefs << '\xFF' << '\xFE';
            for (const std::string& line : preferences)
                for (char c : line + "\r\n")
                    prefs << c << '\0';
        }
        if (documents)
            documents(fFolder.mPathOf("documents"));
        std::vector<std::string> arguments;
        if (!book.empty())
            arguments.push_back(book);
        fProgram = SpawnProgram(fServer, fFolder, app, arguments, environment);
        fEnder = std::make_unique<tProgramEnder>(fProgram);
    }
    bool mCanRun() const { return fInput != nullptr && fInput->mIsOpen(); }
    std::string mShot() { return fFolder.mPathOf("screen.png"); }

    tTestTempFolder fFolder;
    tXvfb fServer;
    std::unique_ptr<tXTestInput> fInput;
    pid_t fProgram = -1;
    std::unique_ptr<tProgramEnder> fEnder;

private:
    std::string mScreenFolder()
    {
        std::filesystem::create_directories(fFolder.mPathOf("screen"));
        return fFolder.mPathOf("screen");
    }
};

// A WriteBook page of the colour settled in the middle: tall, of its picture's
// shape to the pixel, centred, and 10 pixels from each arrow. The arrows hide
// while pages move, and until the picture resampled to the page's size comes
// the page is drawn at the size known so far, a pixel or two off.
std::function<bool(tPNGImage&)> SettledPage(const tColour& colour)
{
    return [colour](tPNGImage& shown)
    {
        const tBox page = BoxOf(shown, colour);
        const long middle = (page.fTop + page.fBottom) / 2;
        return page.mHeight() >= 800 && std::abs(3 * page.mWidth() - 2 * page.mHeight()) <= 2 &&
               std::abs(page.fLeft + page.fRight + 1 - long(shown.mGetWidth())) <= 2 &&
               page.fLeft - 1 - FirstChange(shown, page.fLeft - 1, middle, -1) == 10 &&
               FirstChange(shown, page.fRight + 1, middle, 1) - page.fRight - 1 == 10;
    };
}

// The screen once the cover of a WriteBook book has settled; null when it
// never does.
std::unique_ptr<tPNGImage> CoverScreen(tProgramRun& run)
{
    return ScreenWhen(run.fServer, run.mShot(), SettledPage(kPageColours[0]));
}

void KeepScreen(const std::string& shot, const std::string& name)
{
    std::error_code ignored;
    std::filesystem::copy_file(shot, std::string(SCREENSHOT_FOLDER) + "/" + name,
                               std::filesystem::copy_options::overwrite_existing, ignored);
}

} // namespace

// A person reading two pages at a time: the Right key from the cover, a click
// on the pages button, and pages 1 and 2 stand side by side, fitted together;
// the direction button swaps them; back from the pair the cover shows alone.
TEST(ComicReaderProgram, TwoPageViewShowsThePairAfterTheCoverAndSwapsItRightToLeft)
{
    tTestTempFolder books;
    const std::string book = WriteBook(books);
    ASSERT_FALSE(book.empty());
    tProgramRun run(book);
    if (!run.mCanRun())
        GTEST_SKIP() << "no X virtual frame buffer with XTest";
    ASSERT_GT(run.fProgram, 0);
    tXvfb& server = run.fServer;
    tXTestInput& input = *run.fInput;
    tProgramEnder& ender = *run.fEnder;
    const std::string shot = run.mShot();
    const tColour cover = kPageColours[0], first = kPageColours[1], second = kPageColours[2];
    auto tall = [](const tBox& box) { return box.mHeight() >= 800; };

    std::unique_ptr<tPNGImage> screen = CoverScreen(run);
    ASSERT_NE(screen, nullptr) << "the cover never showed";
    ASSERT_TRUE(input.mFocusLargestWindow());
    auto rightKey = [&] { input.mKey("Right"); };
    screen = ScreenAfter(server, shot, rightKey, SettledPage(first));
    ASSERT_NE(screen, nullptr) << "page 1 never showed";

    // Right of the page buttons in the bar's middle: the pages button, then the
    // direction button (the zoom's buttons follow them).
    const long barY = long(screen->mGetHeight()) - 24;
    const std::vector<std::pair<long, long>> buttons =
        Runs(*screen, long(screen->mGetWidth()) * 3 / 5, barY);
    ASSERT_GE(buttons.size(), 2u);
    const auto pages = buttons[0];
    const auto direction = buttons[1];
    auto click = [&](std::pair<long, long> button)
    { return [&, button] { input.mClick(int((button.first + button.second) / 2), int(barY)); }; };

    // Side by side, the same height, touching, and centred together.
    auto pair = [&](const tColour& left, const tColour& right)
    {
        return [&, left, right](tPNGImage& shown)
        {
            const tBox a = BoxOf(shown, left), b = BoxOf(shown, right);
            return tall(a) && tall(b) && std::abs(a.fRight + 1 - b.fLeft) <= 1 &&
                   a.fTop == b.fTop && a.fBottom == b.fBottom &&
                   std::abs(a.fLeft + b.fRight + 1 - long(shown.mGetWidth())) <= 2;
        };
    };
    screen = ScreenAfter(server, shot, click(pages), pair(first, second));
    KeepScreen(shot, "ReaderTwoPages.png");
    ASSERT_NE(screen, nullptr) << "pages 1 and 2 never showed side by side";
    EXPECT_EQ(BoxOf(*screen, cover).mWidth(), 0);

    screen = ScreenAfter(server, shot, click(direction), pair(second, first));
    KeepScreen(shot, "ReaderTwoPagesRightToLeft.png");
    ASSERT_NE(screen, nullptr) << "the pair never swapped";

    // Right to left, the Right key goes back: the cover alone, centred.
    screen = ScreenAfter(server, shot, rightKey, SettledPage(cover));
    KeepScreen(shot, "ReaderCoverRightToLeft.png");
    ASSERT_NE(screen, nullptr) << "the cover never showed again";
    EXPECT_EQ(BoxOf(*screen, first).mWidth(), 0);
    EXPECT_EQ(BoxOf(*screen, second).mWidth(), 0);

    EXPECT_EQ(ender.mEnd(), 0);
}

namespace
{

// How far the screen at (left, top) is from the cell (column, row) of a
// button's picture of 4 x 2 cells laid over the colour behind: the mean
// difference of blue, green and red.
double CellDistance(tPNGImage& screen, long left, long top, tPNGImage& picture, long column,
                    long row, const tColour& behind)
{
    const long width = long(picture.mGetWidth()) / 4, height = long(picture.mGetHeight()) / 2;
    if (left < 0 || top < 0 || left + width > long(screen.mGetWidth()) ||
        top + height > long(screen.mGetHeight()) || picture.mGetBytesPerPixel() != 4)
        return 255;
    const int under[3] = {behind.fBlue, behind.fGreen, behind.fRed};
    double sum = 0;
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x)
        {
            const unsigned char* cell = Pixel(picture, column * width + x, row * height + y);
            const unsigned char* shown = Pixel(screen, left + x, top + y);
            for (int c = 0; c < 3; ++c)
                sum += std::abs(int(shown[c]) -
                                (cell[c] * cell[3] + under[c] * (255 - cell[3])) / 255);
        }
    return sum / double(width * height * 3);
}

// The row of the button's picture shown about at (left, top): of the two
// rows, the one nearest the screen in any column, a few pixels either way.
long ShownRow(tPNGImage& screen, long left, long top, tPNGImage& picture, const tColour& behind)
{
    double nearest[2] = {255, 255};
    for (long dy = -12; dy <= 12; ++dy)
        for (long dx = -6; dx <= 6; ++dx)
            for (long row = 0; row < 2; ++row)
                for (long column = 0; column < 4; ++column)
                    nearest[row] =
                        std::min(nearest[row], CellDistance(screen, left + dx, top + dy, picture,
                                                            column, row, behind));
    return nearest[1] < nearest[0] ? 1 : 0;
}

} // namespace

// The pages and direction buttons show what they hold: one page or two, left
// to right or right to left, as rows of their pictures, each way and back.
TEST(ComicReaderProgram, ThePagesAndDirectionButtonsShowTheirState)
{
    tTestTempFolder books;
    const std::string book = WriteBook(books);
    ASSERT_FALSE(book.empty());
    const std::string pictures =
        std::string(COMIC_READER_APP_FOLDER) + "/Skins/Midnight/UI/Reader/";
    std::unique_ptr<tPNGImage> pagesPicture = LoadPNG(pictures + "pages_button.png");
    std::unique_ptr<tPNGImage> directionPicture = LoadPNG(pictures + "direction_button.png");
    ASSERT_NE(pagesPicture, nullptr);
    ASSERT_NE(directionPicture, nullptr);
    tProgramRun run(book);
    if (!run.mCanRun())
        GTEST_SKIP() << "no X virtual frame buffer with XTest";
    std::unique_ptr<tPNGImage> screen = CoverScreen(run);
    ASSERT_NE(screen, nullptr) << "the cover never showed";
    ASSERT_TRUE(run.fInput->mFocusLargestWindow());
    // Past the cover, which shows alone with the pages button disabled.
    screen = ScreenAfter(
        run.fServer, run.mShot(), [&] { run.fInput->mKey("Right"); },
        [](tPNGImage& shown) { return BoxOf(shown, kPageColours[1]).mHeight() >= 800; });
    ASSERT_NE(screen, nullptr) << "page 1 never showed";
    const long barY = long(screen->mGetHeight()) - 24;
    const long from = long(screen->mGetWidth()) * 3 / 5;
    const unsigned char* bar = Pixel(*screen, from, barY);
    const tColour behind{bar[2], bar[1], bar[0]};
    const std::vector<std::pair<long, long>> buttons = Runs(*screen, from, barY);
    ASSERT_GE(buttons.size(), 2u);
    const long cellHeight = long(pagesPicture->mGetHeight()) / 2;
    auto rows = [&](tPNGImage& shown)
    {
        return std::pair{
            ShownRow(shown, buttons[0].first, barY - cellHeight / 2, *pagesPicture, behind),
            ShownRow(shown, buttons[1].first, barY - cellHeight / 2, *directionPicture, behind)};
    };
    EXPECT_EQ(rows(*screen), (std::pair<long, long>{0, 0}));
    const struct
    {
        int fButton;
        std::pair<long, long> fRows;
        const char* fPicture;
    } steps[] = {
        {0, {1, 0}, "ReaderButtonTwoPages.png"},
        {1, {1, 1}, "ReaderButtonRightToLeft.png"},
        {0, {0, 1}, nullptr},
        {1, {0, 0}, nullptr},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(std::to_string(step.fRows.first) + "," + std::to_string(step.fRows.second));
        const auto button = buttons[size_t(step.fButton)];
        screen = ScreenAfter(
            run.fServer, run.mShot(),
            [&] { run.fInput->mClick(int((button.first + button.second) / 2), int(barY)); },
            [&](tPNGImage& shown) { return rows(shown) == step.fRows; });
        if (step.fPicture != nullptr)
            KeepScreen(run.mShot(), step.fPicture);
        EXPECT_NE(screen, nullptr) << "the buttons never showed it";
    }
    EXPECT_EQ(run.fEnder->mEnd(), 0);
}

namespace
{

// The unreadable-page picture's colours: its place, the symbol's outline and
// the words.
constexpr tColour kPlaceColour{22, 27, 36};
constexpr tColour kSymbolColour{139, 148, 158};
constexpr tColour kWordsColour{201, 209, 217};

// The place of the colour round (x, y): along the row, then along a column
// just inside its left edge; empty when (x, y) is not of the colour.
tBox PlaceAround(tPNGImage& screen, long x, long y, const tColour& colour)
{
    const auto of = [&](long px, long py)
    {
        return px >= 0 && py >= 0 && px < long(screen.mGetWidth()) &&
               py < long(screen.mGetHeight()) && Near(Pixel(screen, px, py), colour, 2);
    };
    if (!of(x, y))
        return tBox();
    tBox box{x, y, x, y};
    while (of(box.fLeft - 1, y))
        --box.fLeft;
    while (of(box.fRight + 1, y))
        ++box.fRight;
    const long column = box.fLeft + 4;
    while (of(column, box.fTop - 1))
        --box.fTop;
    while (of(column, box.fBottom + 1))
        ++box.fBottom;
    return box;
}

long CountIn(tPNGImage& screen, const tBox& box, const tColour& colour, int within)
{
    long count = 0;
    for (long y = box.fTop; y <= box.fBottom; ++y)
        for (long x = box.fLeft; x <= box.fRight; ++x)
            count += Near(Pixel(screen, x, y), colour, within) ? 1 : 0;
    return count;
}

} // namespace

// A page whose bytes are no picture: in its place, as large as the pages
// beside it, the skin's torn page with the words under it, the arrows 10
// pixels from its sides; the next key turns past it.
TEST(ComicReaderProgram, APageThatDoesNotDecodeShowsThePictureInItsPlace)
{
    tTestTempFolder books;
    const std::string book = WriteBook(books, false, 1);
    ASSERT_FALSE(book.empty());
    tProgramRun run(book);
    if (!run.mCanRun())
        GTEST_SKIP() << "no X virtual frame buffer with XTest";
    std::unique_ptr<tPNGImage> screen = CoverScreen(run);
    ASSERT_NE(screen, nullptr) << "the cover never showed";
    const tBox cover = BoxOf(*screen, kPageColours[0]);
    ASSERT_TRUE(run.fInput->mFocusLargestWindow());
    const long middleX = (cover.fLeft + cover.fRight) / 2;
    const long upperY = cover.fTop + cover.mHeight() / 10;
    const long middle = (cover.fTop + cover.fBottom) / 2;
    // Once the turn has ended the arrows show again, 10 pixels from the sides.
    const auto arrowsBeside = [&](tPNGImage& shown)
    {
        return cover.fLeft - 1 - FirstChange(shown, cover.fLeft - 1, middle, -1) == 10 &&
               FirstChange(shown, cover.fRight + 1, middle, 1) - cover.fRight - 1 == 10;
    };
    screen = ScreenAfter(
        run.fServer, run.mShot(), [&] { run.fInput->mKey("Right"); },
        [&](tPNGImage& shown) {
            return PlaceAround(shown, middleX, upperY, kPlaceColour) == cover &&
                   arrowsBeside(shown);
        });
    KeepScreen(run.mShot(), "ReaderUnreadablePage.png");
    ASSERT_NE(screen, nullptr) << "no picture in the cover's size between the arrows";
    // The torn page in the upper middle, the words under it, nothing above.
    const tBox above{cover.fLeft, cover.fTop, cover.fRight, cover.fTop + cover.mHeight() / 5};
    const tBox upper{cover.fLeft, above.fBottom, cover.fRight,
                     cover.fTop + cover.mHeight() * 2 / 3};
    const tBox lower{cover.fLeft, upper.fBottom, cover.fRight, cover.fBottom};
    EXPECT_EQ(CountIn(*screen, above, kPlaceColour, 2), above.mWidth() * above.mHeight());
    EXPECT_GT(CountIn(*screen, upper, kSymbolColour, 12), 2000);
    EXPECT_EQ(CountIn(*screen, upper, kWordsColour, 12), 0);
    EXPECT_GT(CountIn(*screen, lower, kWordsColour, 12), 300);

    screen = ScreenAfter(
        run.fServer, run.mShot(), [&] { run.fInput->mKey("Right"); },
        [](tPNGImage& shown) { return BoxOf(shown, kPageColours[2]).mHeight() >= 800; });
    EXPECT_NE(screen, nullptr) << "the page after it never showed";
    EXPECT_EQ(run.fEnder->mEnd(), 0);
}

namespace
{

// The smallest box round the pixels that differ between two screens of the
// same size, left of right and below top when given; empty when none does.
tBox ChangedBox(tPNGImage& before, tPNGImage& after, long right = -1, long top = 0,
               long bottom = -1)
{
    tBox box{long(after.mGetWidth()), long(after.mGetHeight()), -1, -1};
    if (before.mGetWidth() != after.mGetWidth() || before.mGetHeight() != after.mGetHeight())
        return tBox();
    const long width = right < 0 ? long(after.mGetWidth()) : right;
    const long height = bottom < 0 ? long(after.mGetHeight()) : std::min(bottom, long(after.mGetHeight()));
    for (long y = top; y < height; ++y)
        for (long x = 0; x < width; ++x)
        {
            const unsigned char* a = Pixel(before, x, y);
            if (!Near(Pixel(after, x, y), tColour{a[2], a[1], a[0]}, 12))
            {
                box.fLeft = std::min(box.fLeft, x);
                box.fRight = std::max(box.fRight, x);
                box.fTop = std::min(box.fTop, y);
                box.fBottom = std::max(box.fBottom, y);
            }
        }
    return box.fRight < 0 ? tBox() : box;
}

// The screen once it holds still, two in a row alike (a window at rest draws
// nothing), within 30 s; null when it never did.
std::unique_ptr<tPNGImage> StillScreen(tXvfb& server, const std::string& shot)
{
    std::unique_ptr<tPNGImage> last = Screen(server, shot);
    const auto end = tClock::now() + std::chrono::seconds(30);
    while (tClock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        std::unique_ptr<tPNGImage> screen = Screen(server, shot);
        if (screen != nullptr && last != nullptr && ChangedBox(*last, *screen).mWidth() <= 0)
            return screen;
        last = std::move(screen);
    }
    return nullptr;
}

} // namespace

// A person using the shelf and the bookmarks: the pointer at the bottom of
// the pages brings the shelf up with the book's pages, the Down key steps it
// to the library and the chapters and back to the pages; Control+B shows the
// list of bookmarks (the shelf goes down for it), a click opens it, and its
// "Add bookmark" entry opens the bookmark's panel.
TEST(ComicReaderProgram, TheShelfInItsModesAndTheBookmarksListAndPanel)
{
    tTestTempFolder books;
    const std::string book = WriteBook(books);
    ASSERT_FALSE(book.empty());
    tProgramRun run(book);
    if (!run.mCanRun())
        GTEST_SKIP() << "no X virtual frame buffer with XTest";
    ASSERT_GT(run.fProgram, 0);
    tXvfb& server = run.fServer;
    tXTestInput& input = *run.fInput;
    tProgramEnder& ender = *run.fEnder;
    const std::string shot = run.mShot();

    std::unique_ptr<tPNGImage> screen = ScreenWhen(
        server, shot,
        [&](tPNGImage& shown) { return BoxOf(shown, kPageColours[0]).mHeight() >= 800; });
    ASSERT_NE(screen, nullptr) << "the cover never showed";
    ASSERT_TRUE(input.mFocusLargestWindow());
    const long width = long(screen->mGetWidth()), height = long(screen->mGetHeight());
    // A change of at least the size given, below the top bar.
    auto changed = [](std::shared_ptr<tPNGImage> before, long wide, long tall)
    {
        return [before, wide, tall](tPNGImage& shown)
        {
            const tBox box = ChangedBox(*before, shown);
            return box.mWidth() >= wide && box.mHeight() >= tall;
        };
    };
    std::shared_ptr<tPNGImage> before = std::move(screen);

    // The pointer on the bottom bar, away from its buttons.
    auto pointAtShelf = [&] { input.mClick(300, int(height - 24)); };
    screen = ScreenAfter(server, shot, pointAtShelf, changed(before, width / 2, 60));
    ASSERT_NE(screen, nullptr) << "the shelf never came up";
    // Settled: the shelf's slide and swell end.
    screen = StillScreen(server, shot);
    ASSERT_NE(screen, nullptr) << "the shelf never settled";
    KeepScreen(shot, "ReaderShelfPages.png");

    for (const char* mode : {"Library", "Chapters", "PagesAgain"})
    {
        std::shared_ptr<tPNGImage> last = std::move(screen);
        screen = ScreenAfter(
            server, shot, [&] { input.mKey("Down"); }, changed(last, 40, 40));
        ASSERT_NE(screen, nullptr) << mode;
        screen = StillScreen(server, shot);
        ASSERT_NE(screen, nullptr) << mode << " never settled";
        KeepScreen(shot, std::string("ReaderShelf") + mode + ".png");
    }

    // The list of bookmarks by the hot key (the shelf goes down for it),
    // opened by a click on its arrow; its last entry, a new bookmark, opens
    // the bookmark's panel.
    std::shared_ptr<tPNGImage> withoutList = std::move(screen);
    screen = ScreenAfter(
        server, shot, [&] { input.mKey("b", {"Control_L"}); }, changed(withoutList, 60, 10));
    ASSERT_NE(screen, nullptr) << "the bookmarks list never showed";
    screen = StillScreen(server, shot);
    ASSERT_NE(screen, nullptr) << "the shelf never went down";
    KeepScreen(shot, "ReaderBookmarksList.png");
    // Against the screen before the shelf came up, left of the page and
    // below the arrows: the list alone.
    const tBox list = ChangedBox(*before, *screen, width / 4, height * 2 / 3);
    ASSERT_GT(list.mWidth(), 100);
    ASSERT_LT(list.mHeight(), 60);
    std::shared_ptr<tPNGImage> closed = std::move(screen);
    screen = ScreenAfter(
        server, shot,
        [&] { input.mClick(int(list.fRight - 8), int((list.fTop + list.fBottom) / 2)); },
        changed(closed, 60, 30));
    ASSERT_NE(screen, nullptr) << "the bookmarks list never opened";
    KeepScreen(shot, "ReaderBookmarksListOpen.png");
    std::shared_ptr<tPNGImage> open = std::move(screen);
    screen = ScreenAfter(
        server, shot,
        // The entries open upwards from the field, the last one next to it.
        [&] { input.mClick(int(list.fLeft + 60), int(list.fTop - 12)); }, changed(open, 150, 100));
    ASSERT_NE(screen, nullptr) << "the bookmark's panel never showed";
    EXPECT_NE(StillScreen(server, shot), nullptr) << "the bookmark's panel never settled";
    KeepScreen(shot, "ReaderBookmarkPanel.png");

    EXPECT_EQ(ender.mEnd(), 0);
}

namespace
{

// A store page of 1200 x 1800 whose pixels say where they are: red is x and
// green y, each counted in bands of 256; blue marks a grid line every 100
// pixels. Its three panels are outlined in dark ink.
constexpr long kGridWidth = 1200, kGridHeight = 1800;
const std::vector<std::array<long, 4>> kGridPanels = {
    {40, 40, 580, 860}, {620, 40, 1160, 860}, {40, 940, 1160, 1760}};

bool InPanelInk(long x, long y)
{
    for (const auto& [left, top, right, bottom] : kGridPanels)
        if (x >= left && x <= right && y >= top && y <= bottom &&
            (x < left + 6 || x > right - 6 || y < top + 6 || y > bottom - 6))
            return true;
    return false;
}

tColour GridAt(long x, long y)
{
    if (InPanelInk(x, y))
        return {30, 30, 30};
    const bool line = x % 100 < 2 || y % 100 < 2;
    return {int(x & 255), int(y & 255), line ? 255 : 64};
}

// The book's folder holds its index and one chapter of three such pages;
// the index's path, empty on failure.
std::string WriteGridStoreBook(tTestTempFolder& folder)
{
    std::vector<unsigned char> bgra(size_t(kGridWidth) * kGridHeight * 4);
    for (long y = 0; y < kGridHeight; ++y)
        for (long x = 0; x < kGridWidth; ++x)
        {
            const tColour c = GridAt(x, y);
            unsigned char* p = &bgra[(size_t(y) * kGridWidth + x) * 4];
            p[0] = static_cast<unsigned char>(c.fBlue);
            p[1] = static_cast<unsigned char>(c.fGreen);
            p[2] = static_cast<unsigned char>(c.fRed);
            p[3] = 255;
        }
    tBMPImage image(bgra.data(), kGridWidth, kGridHeight, 32);
    image.mSetTopDown(true);
    const std::string picture = folder.mPathOf("grid.png");
    if (!tPNGImage::mWriteFile(&image, tString(picture.c_str())))
        return "";
    std::ifstream file(picture, std::ios::binary);
    const StoreBook::tBytes bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    StoreBook::tBookData book;
    StoreBook::tChapterData chapter;
    chapter.fFile = "chapter1.kvd";
    chapter.fIndexMember = "chapter1.kvdi";
    for (int i = 0; i < 3; ++i)
    {
        StoreBook::tPageData page;
        page.fMember = "p" + std::to_string(i + 1) + ".png";
        page.fImage = bytes;
        for (size_t p = 0; p < kGridPanels.size(); ++p)
        {
            const auto& [left, top, right, bottom] = kGridPanels[p];
            page.fHotSpots.push_back(
                {"PN" + std::to_string(p + 1),
                 {uint32_t(left), uint32_t(top), uint32_t(right), uint32_t(bottom)},
                 {},
                 {}});
        }
        chapter.fPages.push_back(page);
    }
    book.fChapters.push_back(chapter);
    return StoreBook::WriteStoreBook(folder.mPathOf("store"), book);
}

// The distance of two counts of a band of 256.
int BandDistance(int a, int b)
{
    const int d = std::abs(a - b) % 256;
    return std::min(d, 256 - d);
}

// The page's box on the screen: the first pixel of the middle row whose blue
// is the grid's (64 between the lines) and the last of its run give its
// sides, and from
// the first row below the top bar that shows the grid in the box's middle it
// is as tall as the page's proportions make it.
tBox GridPageBox(tPNGImage& screen)
{
    auto grid = [&](long x, long y) { return std::abs(int(Pixel(screen, x, y)[0]) - 64) <= 6; };
    const long w = long(screen.mGetWidth()), h = long(screen.mGetHeight());
    tBox box;
    for (long x = 0; x < w; ++x)
        if (grid(x, h / 2))
        {
            box.fLeft = x;
            break;
        }
    // The page's right side: where the grid stops for more than the width
    // of its drawn lines and panel ink.
    box.fRight = box.fLeft;
    for (long x = box.fLeft; x < w && x - box.fRight <= 6; ++x)
        if (grid(x, h / 2))
            box.fRight = x;
    if (box.mWidth() <= 0)
        return tBox();
    constexpr long kTopBar = 64;
    for (long y = kTopBar; y < h; ++y)
        if (grid((box.fLeft + box.fRight) / 2, y))
        {
            box.fTop = y;
            break;
        }
    box.fBottom = box.fTop + box.mWidth() * kGridHeight / kGridWidth - 1;
    return box;
}

// The program on the store book of grid pages, the page shown, the pointer at
// a point a third of the way in and two fifths down, and Ctrl+Z pressed
// until done holds for the screen.
class tZoomRun : public tProgramRun
{
public:
    using tProgramRun::tProgramRun;

    // The page fitted to the height between the bars; false when it never
    // showed.
    bool mWaitForPage()
    {
        fPage = ScreenWhen(fServer, mShot(),
                           [](tPNGImage& shown) { return GridPageBox(shown).mHeight() >= 600; });
        if (fPage == nullptr || !fInput->mFocusLargestWindow())
            return false;
        fBox = GridPageBox(*fPage);
        fScale = double(fBox.mWidth()) / double(kGridWidth);
        fMouseX = int(fBox.fLeft + fBox.mWidth() / 3);
        fMouseY = int(fBox.fTop + fBox.mHeight() * 2 / 5);
        const unsigned char* corner = Pixel(*fPage, fBox.fLeft + 4, fBox.fTop + 4);
        fCornerBlue = corner[0];
        fInput->mMove(fMouseX, fMouseY);
        return true;
    }
    std::unique_ptr<tPNGImage> mOpenBar(const std::function<bool(tPNGImage&)>& done)
    {
        return ScreenAfter(
            fServer, mShot(), [&] { EXPECT_TRUE(fInput->mKey("z", {"Control_L"})); }, done);
    }
    // The page's top-left corner is dimmed: the bar is open and not over it.
    bool mCornerDimmed(tPNGImage& shown) const
    {
        return Pixel(shown, fBox.fLeft + 4, fBox.fTop + 4)[0] < fCornerBlue * 3 / 4;
    }

    std::unique_ptr<tPNGImage> fPage;
    tBox fBox;
    double fScale = 1;
    int fMouseX = 0, fMouseY = 0;
    int fCornerBlue = 0;
};

} // namespace

// A person zooming into a store book of grid pages: Ctrl+Z opens the
// magnifier at the pointer over a dimmed page, the source at full size with
// the pixel under the pointer the page's own.
TEST(ComicReaderProgram, TheMagnifierShowsThePageAtFullSizeUnderThePointer)
{
    tTestTempFolder books;
    const std::string book = WriteGridStoreBook(books);
    ASSERT_FALSE(book.empty());
    tZoomRun run(book);
    if (!run.mCanRun())
        GTEST_SKIP() << "no X virtual frame buffer with XTest";
    ASSERT_TRUE(run.mWaitForPage()) << "the page never showed";
    KeepScreen(run.mShot(), "ReaderZoomPage.png");
    SCOPED_TRACE("page at " + std::to_string(run.fBox.fLeft) + "," + std::to_string(run.fBox.fTop) +
                 " scale " + std::to_string(run.fScale));
    const long sourceX = long((run.fMouseX - run.fBox.fLeft) / run.fScale);
    const long sourceY = long((run.fMouseY - run.fBox.fTop) / run.fScale);
    // The page shows that pixel there too: the bar is open once the page's
    // corner is dimmed.
    std::unique_ptr<tPNGImage> screen = run.mOpenBar(
        [&](tPNGImage& shown)
        {
            const unsigned char* at = Pixel(shown, run.fMouseX, run.fMouseY);
            return BandDistance(at[2], int(sourceX & 255)) <= 4 &&
                   BandDistance(at[1], int(sourceY & 255)) <= 4 && at[0] != 30 &&
                   run.mCornerDimmed(shown);
        });
    KeepScreen(run.mShot(), "ReaderZoomMagnifier.png");
    ASSERT_NE(screen, nullptr) << "the magnifier never showed the pixel under the pointer";
    // Full size: a step of the screen is a step of the source.
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{37, 0},
                                 std::pair{0, 23}, std::pair{-50, -40}})
    {
        const unsigned char* at = Pixel(*screen, run.fMouseX, run.fMouseY);
        const unsigned char* there = Pixel(*screen, run.fMouseX + dx, run.fMouseY + dy);
        EXPECT_EQ(BandDistance(there[2], at[2]), std::abs(dx) % 256) << dx << "," << dy;
        EXPECT_EQ(BandDistance(there[1], at[1]), std::abs(dy) % 256) << dx << "," << dy;
    }
    // What lies outside the bar is dimmed: the page's corner is darker in
    // every colour.
    const unsigned char* before = Pixel(*run.fPage, run.fBox.fLeft + 4, run.fBox.fTop + 4);
    const unsigned char* after = Pixel(*screen, run.fBox.fLeft + 4, run.fBox.fTop + 4);
    for (int c = 0; c < 3; ++c)
        EXPECT_LE(after[c], before[c] * 3 / 4) << "channel " << c;
    EXPECT_EQ(run.fEnder->mEnd(), 0);
}

// Stored from an earlier run, the page-width and panel modes open on Ctrl+Z
// as the magnifier does: the zoom button lights up, and beside a page-width
// bar the page is dimmed (the panel view's first panel, the whole page, lies
// over the page's corner).
TEST(ComicReaderProgram, AStoredZoomModeOpensOnCtrlZ)
{
    tTestTempFolder books;
    const std::string book = WriteGridStoreBook(books);
    ASSERT_FALSE(book.empty());
    for (const char* mode : {"3", "4"})
    {
        SCOPED_TRACE(mode);
        tZoomRun run(book, {std::string("ZoomMode=") + mode});
        if (!run.mCanRun())
            GTEST_SKIP() << "no X virtual frame buffer with XTest";
        ASSERT_TRUE(run.mWaitForPage()) << "the page never showed";
        const long barY = long(run.fPage->mGetHeight()) - 24;
        const std::vector<std::pair<long, long>> buttons =
            Runs(*run.fPage, long(run.fPage->mGetWidth()) * 3 / 5, barY);
        ASSERT_FALSE(buttons.empty());
        // Inside the zoom button's edge, its fill.
        const long fillX = buttons.back().first + 4;
        const int unlitBlue = Pixel(*run.fPage, fillX, barY)[0];
        const bool pageWidth = std::string(mode) == "3";
        std::unique_ptr<tPNGImage> screen = run.mOpenBar(
            [&](tPNGImage& shown)
            {
                return Pixel(shown, fillX, barY)[0] >= unlitBlue + 20 &&
                       (!pageWidth || run.mCornerDimmed(shown));
            });
        KeepScreen(run.mShot(), std::string("ReaderZoomStoredMode") + mode + ".png");
        EXPECT_NE(screen, nullptr) << "the bar never opened";
        EXPECT_EQ(run.fEnder->mEnd(), 0);
    }
}

// The arrow beside the zoom button at the window's right edge: its menu opens
// above the bar, whole, inside the window.
TEST(ComicReaderProgram, TheZoomMenuOpensWholeInsideTheWindow)
{
    tTestTempFolder books;
    const std::string book = WriteGridStoreBook(books);
    ASSERT_FALSE(book.empty());
    tZoomRun run(book);
    if (!run.mCanRun())
        GTEST_SKIP() << "no X virtual frame buffer with XTest";
    ASSERT_TRUE(run.mWaitForPage()) << "the page never showed";
    const long width = long(run.fPage->mGetWidth());
    const long barY = long(run.fPage->mGetHeight()) - 24;
    // The zoom button and its arrow are the bar's last buttons.
    const std::vector<std::pair<long, long>> buttons = Runs(*run.fPage, width * 3 / 5, barY);
    ASSERT_FALSE(buttons.empty());
    const int arrowX = int(buttons.back().second - 8);
    // The menu's colour, blue well above red, dark: the widest run of it in a
    // row above the bar.
    const tColour menuColour{0x1B, 0x22, 0x30};
    auto widestMenuRun = [&](tPNGImage& shown)
    {
        long widest = 0, right = 0;
        for (long y = barY - 160; y < barY - 20; y += 4)
        {
            long length = 0;
            for (long x = 0; x < width; ++x)
            {
                length = Near(Pixel(shown, x, y), menuColour, 8) ? length + 1 : 0;
                if (length > widest)
                {
                    widest = length;
                    right = x;
                }
            }
        }
        return std::pair{widest, right};
    };
    std::unique_ptr<tPNGImage> screen = ScreenAfter(
        run.fServer, run.mShot(), [&] { run.fInput->mClick(arrowX, int(barY)); },
        [&](tPNGImage& shown) { return widestMenuRun(shown).first >= 150; });
    KeepScreen(run.mShot(), "ReaderZoomMenu.png");
    ASSERT_NE(screen, nullptr) << "the menu never showed";
    // Its whole width, 186 pixels with its border, ends inside the window.
    const auto [menuWidth, menuRight] = widestMenuRun(*screen);
    EXPECT_NEAR(menuWidth, 184, 4);
    EXPECT_LT(menuRight, width);
    EXPECT_EQ(run.fEnder->mEnd(), 0);
}

namespace
{

// The contrast of two colours given as blue, green, red, as the web's
// accessibility guidelines reckon it: 1 to 21.
double Contrast(const unsigned char* a, const unsigned char* b)
{
    auto luminance = [](const unsigned char* bgr)
    {
        auto channel = [](int value)
        {
            const double c = value / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(bgr[2]) + 0.7152 * channel(bgr[1]) + 0.0722 * channel(bgr[0]);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A line of text in a list: its rows, its background and the contrast of its
// strongest pixel against that background.
struct tTextLine
{
    long fTop = 0, fBottom = 0;
    std::array<unsigned char, 3> fBackground{};
    double fContrast = 1;
};

// The lines of text in the columns [left, right) from top to bottom: each
// row's background is its most common colour; rows with other pixels on it
// are text, and each run of them on one background is a line.
std::vector<tTextLine> TextLines(tPNGImage& screen, long left, long right, long top, long bottom)
{
    std::vector<tTextLine> lines;
    bool open = false;
    for (long y = top; y < bottom; ++y)
    {
        std::map<uint32_t, int> counts;
        for (long x = left; x < right; ++x)
        {
            const unsigned char* p = Pixel(screen, x, y);
            ++counts[uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16];
        }
        const uint32_t most =
            std::max_element(counts.begin(), counts.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; })
                ->first;
        const std::array<unsigned char, 3> background{static_cast<unsigned char>(most),
                                                      static_cast<unsigned char>(most >> 8),
                                                      static_cast<unsigned char>(most >> 16)};
        double strongest = 1;
        for (long x = left; x < right; ++x)
            strongest = std::max(strongest, Contrast(Pixel(screen, x, y), background.data()));
        if (strongest < 1.5)
        {
            open = false;
            continue;
        }
        if (!open || lines.back().fBackground != background)
            lines.push_back({y, y, background, strongest});
        open = true;
        lines.back().fBottom = y;
        lines.back().fContrast = std::max(lines.back().fContrast, strongest);
    }
    return lines;
}

// The rows, from y on by step, at which column x shows the border colour:
// the first two, -1 for each one missing.
std::pair<long, long> BorderRows(tPNGImage& screen, long x, long y, long step,
                                 const tColour& border)
{
    std::pair<long, long> rows{-1, -1};
    for (; y >= 0 && y < long(screen.mGetHeight()) && rows.second < 0; y += step)
        if (Near(Pixel(screen, x, y), border, 3))
        {
            if (rows.first < 0)
                rows.first = y;
            else if (std::abs(y - rows.first) > 1)
                rows.second = y;
        }
    return rows;
}

} // namespace

// The history list and the zoom menu on a book without panels, each entry
// read back from the screen: enabled text stands out from its background by
// 4.5 to 1 at least, the entry under the mouse is marked, so is the zoom
// bar's mode, and the disabled panel entry is plainly dimmer.
TEST(ComicReaderProgram, TheListsReadClearlyAndMarkTheirEntries)
{
    tTestTempFolder books;
    const std::string book = WriteBook(books);
    ASSERT_FALSE(book.empty());
    tProgramRun run(book, {},
                    {{"history.dat", "/books/First Story.cbz\n/books/Second Story.cbz\n"}});
    if (!run.mCanRun())
        GTEST_SKIP() << "no X virtual frame buffer with XTest";
    std::unique_ptr<tPNGImage> screen =
        ScreenWhen(run.fServer, run.mShot(),
                   [](tPNGImage& shown) { return BoxOf(shown, kPageColours[0]).mHeight() >= 800; });
    ASSERT_NE(screen, nullptr) << "the cover never showed";
    ASSERT_TRUE(run.fInput->mFocusLargestWindow());
    const long width = long(screen->mGetWidth());

    // The history list's box in the top bar, its colour the skin's.
    const tColour box{0x0D, 0x11, 0x17};
    long boxLeft = -1, boxRight = -1;
    for (long x = width / 2, start = -1; x < width; ++x)
    {
        const bool in = Near(Pixel(*screen, x, 27), box, 3);
        if (in && start < 0)
            start = x;
        if (!in && start >= 0)
        {
            if (x - start > boxRight - boxLeft)
                boxLeft = start, boxRight = x;
            start = -1;
        }
    }
    ASSERT_GT(boxRight - boxLeft, 100) << "no history list";
    // The text of the open book breaks the run: the box begins at its border.
    const tColour border{0x2C, 0x34, 0x42};
    while (boxLeft > 0 && !Near(Pixel(*screen, boxLeft - 1, 27), border, 3))
        --boxLeft;
    long boxBottom = 27;
    while (Near(Pixel(*screen, boxLeft + 2, boxBottom), box, 3))
        ++boxBottom;
    // Inside the popup under the box, down to its bottom border.
    const tColour popupBorder{0x2E, 0x38, 0x48};
    auto historyLines = [&](tPNGImage& shown)
    {
        const long bottom = BorderRows(shown, boxLeft + 240, boxBottom + 2, 1, popupBorder).first;
        return bottom < 0 ? std::vector<tTextLine>()
                          : TextLines(shown, boxLeft + 2, boxLeft + 180, boxBottom + 2, bottom);
    };
    screen = ScreenAfter(
        run.fServer, run.mShot(), [&] { run.fInput->mClick(int(boxLeft + 40), 27); },
        [&](tPNGImage& shown) { return historyLines(shown).size() == 3; });
    ASSERT_NE(screen, nullptr) << "the history list never opened";
    std::vector<tTextLine> lines = historyLines(*screen);
    const long hoverY = (lines[1].fTop + lines[1].fBottom) / 2;
    screen = ScreenAfter(
        run.fServer, run.mShot(), [&] { run.fInput->mMove(int(boxLeft + 60), int(hoverY)); },
        [&](tPNGImage& shown)
        {
            const std::vector<tTextLine> now = historyLines(shown);
            return now.size() == 3 && now[1].fBackground != now[0].fBackground;
        });
    KeepScreen(run.mShot(), "ReaderHistoryList.png");
    ASSERT_NE(screen, nullptr) << "the entry under the mouse was never marked";
    lines = historyLines(*screen);
    EXPECT_EQ(lines[0].fBackground, lines[2].fBackground);
    for (const tTextLine& line : lines)
        EXPECT_GE(line.fContrast, 4.5) << line.fTop;
    run.fInput->mKey("Escape");
    run.fInput->mClick(int(width / 2), int(screen->mGetHeight() / 2));

    // The zoom menu from the arrow at the bar's end: the magnifier is the
    // bar's mode; the book has no panels.
    const long barY = long(screen->mGetHeight()) - 24;
    const std::vector<std::pair<long, long>> buttons = Runs(*screen, width * 3 / 5, barY);
    ASSERT_FALSE(buttons.empty());
    const long arrowX = buttons.back().second - 8;
    // Inside the menu over the bar, between its top and bottom borders.
    const tColour menuBorder{0x2C, 0x34, 0x42};
    auto menuLines = [&](tPNGImage& shown)
    {
        const auto [bottom, top] = BorderRows(shown, width - 40, barY - 12, -1, menuBorder);
        return top < 0 ? std::vector<tTextLine>()
                       : TextLines(shown, width - 182, width - 40, top + 2, bottom - 1);
    };
    // Shown whole once two screens in a row draw the same three lines.
    std::vector<tTextLine> before;
    const auto same = [](const std::vector<tTextLine>& a, const std::vector<tTextLine>& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                                  [](const tTextLine& x, const tTextLine& y) {
                                                      return x.fTop == y.fTop &&
                                                             x.fBackground == y.fBackground &&
                                                             x.fContrast == y.fContrast;
                                                  });
    };
    screen = ScreenAfter(
        run.fServer, run.mShot(), [&] { run.fInput->mClick(int(arrowX), int(barY)); },
        [&](tPNGImage& shown)
        {
            std::vector<tTextLine> now = menuLines(shown);
            const bool settled = now.size() == 3 && same(now, before);
            before = std::move(now);
            return settled;
        });
    KeepScreen(run.mShot(), "ReaderZoomMenuMarks.png");
    ASSERT_NE(screen, nullptr) << "the zoom menu never showed three entries";
    lines = menuLines(*screen);
    EXPECT_NE(lines[0].fBackground, lines[1].fBackground) << "the mode is not marked";
    EXPECT_EQ(lines[1].fBackground, lines[2].fBackground);
    EXPECT_GE(lines[0].fContrast, 4.5);
    EXPECT_GE(lines[1].fContrast, 4.5);
    EXPECT_LT(lines[2].fContrast, lines[1].fContrast / 2) << "the disabled entry is as bright";
    EXPECT_EQ(run.fEnder->mEnd(), 0);
}

namespace
{

// Store books in the library file before the program starts: "Atlas" and
// "Beacon" alone, "Saga" 1 to 3 a stack (its issues here), publishers in the
// other order from the titles'.
void WriteStoreBookRows(const std::string& documents)
{
    tScopedEnvironment environment;
    environment.mSet("XDG_DOCUMENTS_DIR", documents);
    std::filesystem::create_directories(documents + "/PageVale/Comics");
    tKVDDatabaseInterface library(tKVDDatabaseInterface::kDatabaseLibrary);
    struct tRow
    {
        const char *fTitle, *fIssue, *fPublisher, *fWriters;
    };
    const tRow rows[] = {{"Atlas", "1", "Zenith Press", "Ada Quill"},
                         {"Beacon", "1", "Meridian", "Bo Strand||Cy Vale"},
                         {"Saga", "1", "Aurora", "Di Marr"},
                         {"Saga", "2", "Aurora", "Di Marr"},
                         {"Saga", "3", "Aurora", "Di Marr"}};
    int n = 0;
    for (const tRow& row : rows)
    {
        const std::string id = "B" + std::to_string(++n);
        const std::string local = std::string(row.fTitle) + row.fIssue;
        // Present: the library's contents folder holds its index.
        std::ofstream(documents + "/PageVale/Comics/" + local + ".kvdi") << "index";
        const std::vector<std::pair<const char*, std::string>> cells = {
            {"Comic_Title", row.fTitle},  {"ISSUE_Num", row.fIssue},
            {"Rating", "E"},              {"PUBLISHER", row.fPublisher},
            {"WRITER", row.fWriters},     {"GENRE", "Adventure"},
            {"RELEASE_DATE", "2020-0" + std::to_string(n) + "-01"},
            {"NON_KVD_FILE", "0"},        {"BOOK_PAGEVALE_ID", id},
            {"LOCAL_PATH", local},        {"Cover_Name", local + ".jpg"}};
        std::vector<tString> columns, values;
        for (const auto& [column, value] : cells)
        {
            columns.push_back(tString(column));
            values.push_back(tString(value.c_str()));
        }
        EXPECT_TRUE(library.mAddNewTableEntry(columns, values)) << local;
    }
}

// Points of the library screen in its 1280 x 1024 window, from its top left.
constexpr int kTabStore[] = {70, 83}, kTabImported[] = {190, 83};
constexpr int kViewDropDown[] = {1211, 83}, kViewTiles[] = {1190, 112}, kViewList[] = {1190, 138};
constexpr int kSearchBox[] = {139, 132};
constexpr int kSortNone[] = {833, 132}, kSortPublisher[] = {913, 132};
constexpr int kTrailRoot[] = {50, 175};
// The middle of tile n's cover in the first row.
int TileX(int n)
{
    return 14 + 164 * n + 64;
}
constexpr int kTileY = 245;

} // namespace

// A person importing a folder of comics into the library: Control+I asks for
// the folder (a stand-in dialog answers it), the imported files show in tiles
// with their covers once the report is put away, the pointer on a tile brings
// up its roll-over, a search narrows the tiles; the store books of the
// library file show a stack, a click on it its issues under the breadcrumb
// trail, a sort-by button reorders the tiles, the list view shows the
// information box of the row clicked; a double click on a tile reads the
// book, and the reader's shelf in library mode shows the library's titles.
TEST(ComicReaderProgram, TheLibraryImportsAFolderShowsItsTilesAndReadsOne)
{
    tTestTempFolder books;
    const std::string comics = books.mPathOf("comics");
    std::filesystem::create_directories(comics);
    std::vector<tColour> covers;
    for (int i = 0; i < 12; ++i)
    {
        const tColour colour{uint8_t(40 + i * 17), uint8_t(200 - i * 13),
                             uint8_t(60 + (i % 3) * 60)};
        covers.push_back(colour);
        const std::string page = books.mPathOf("page" + std::to_string(i) + ".png");
        ASSERT_TRUE(WritePage(page, colour, false));
        std::ifstream file(page, std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                               std::istreambuf_iterator<char>());
        char name[64];
        std::snprintf(name, sizeof name, "/%s %02d.cbz", i < 6 ? "Hero" : "Voyage", i + 1);
        ASSERT_TRUE(
            WriteZip(comics + name, {ZipMember("01.png", bytes), ZipMember("02.png", bytes)}));
    }
    const std::string dialogs = books.mPathOf("dialogs");
    std::filesystem::create_directories(dialogs);
    std::ofstream(dialogs + "/zenity") << "#!/bin/sh\necho '" << comics << "'\n";
    chmod((dialogs + "/zenity").c_str(), 0755);
    const char* path = getenv("PATH");
    tProgramRun run("", {}, {}, {"PATH=" + dialogs + ":" + (path != nullptr ? path : "")},
                    WriteStoreBookRows);
    if (!run.mCanRun())
        GTEST_SKIP() << "no X virtual frame buffer with XTest";
    ASSERT_GT(run.fProgram, 0);
    tXvfb& server = run.fServer;
    tXTestInput& input = *run.fInput;
    tProgramEnder& ender = *run.fEnder;
    const std::string shot = run.mShot();
    ASSERT_TRUE(WaitForShell(server, shot));
    ASSERT_TRUE(input.mFocusLargestWindow());
    const int left = input.mWindowX(), top = input.mWindowY();
    auto click = [&](const int* at) { input.mClick(left + at[0], top + at[1]); };
    // The covers of the imported comics shown, by index.
    auto shownCovers = [&](tPNGImage& shown)
    {
        std::vector<int> found;
        for (int i = 0; i < int(covers.size()); ++i)
            if (BoxOf(shown, covers[i], 6).mWidth() >= 40)
                found.push_back(i);
        return found;
    };
    auto showsCovers = [&](const std::vector<int>& wanted)
    { return [&, wanted](tPNGImage& shown) { return shownCovers(shown) == wanted; }; };
    std::vector<int> all(covers.size()), voyages;
    for (int i = 0; i < int(covers.size()); ++i)
        all[i] = i;
    voyages.assign(all.begin() + 6, all.end());
    // The screen once it changed from before by at least the size given and
    // then held still; null when it did not.
    auto changedAndStill = [&](const std::function<void()>& action, long wide, long tall)
    {
        std::shared_ptr<tPNGImage> before = Screen(server, shot);
        std::unique_ptr<tPNGImage> screen;
        if (before == nullptr)
            return screen;
        screen = ScreenAfter(server, shot, action,
                             [&](tPNGImage& shown)
                             {
                                 const tBox box = ChangedBox(*before, shown);
                                 return box.mWidth() >= wide && box.mHeight() >= tall;
                             });
        return screen != nullptr ? StillScreen(server, shot) : nullptr;
    };

    input.mKey("i", {"Control_L"});
    // The report, on the imported files' tab.
    ASSERT_TRUE(WaitForPanel(server, shot, left + input.mWindowWidth() / 2,
                             top + input.mWindowHeight() / 2, true))
        << "no import report";
    ASSERT_NE(StillScreen(server, shot), nullptr) << "the report never settled";
    KeepScreen(shot, "LibraryImportReport.png");
    input.mKey("Escape");
    ASSERT_TRUE(WaitForPanel(server, shot, left + input.mWindowWidth() / 2,
                             top + input.mWindowHeight() / 2, false));
    // The covers come from the cover thread.
    ASSERT_NE(ScreenWhen(server, shot, showsCovers(all)), nullptr) << "the covers never showed";
    ASSERT_NE(StillScreen(server, shot), nullptr);
    KeepScreen(shot, "LibraryTiles.png");

    // The pointer on the second tile: its roll-over fades in.
    ASSERT_NE(changedAndStill([&] { input.mMove(left + TileX(1), top + kTileY + 60); }, 40, 40),
              nullptr)
        << "no roll-over";
    KeepScreen(shot, "LibraryRollOver.png");

    // A search narrows the tiles to the titles found.
    click(kSearchBox);
    for (const char* key : {"v", "o", "y", "a", "g", "e"})
        input.mKey(key);
    input.mKey("Return");
    ASSERT_NE(ScreenWhen(server, shot, showsCovers(voyages)), nullptr) << "the search never narrowed";
    ASSERT_NE(StillScreen(server, shot), nullptr);
    KeepScreen(shot, "LibrarySearch.png");
    // A sort-by button ends the search.
    click(kSortNone);
    ASSERT_NE(ScreenWhen(server, shot, showsCovers(all)), nullptr) << "the search never ended";

    // The store books: Atlas, Beacon and the stack of Saga.
    std::unique_ptr<tPNGImage> screen = changedAndStill([&] { click(kTabStore); }, 300, 100);
    ASSERT_NE(screen, nullptr) << "the store books never showed";
    EXPECT_TRUE(shownCovers(*screen).empty());
    KeepScreen(shot, "LibraryStack.png");
    // A click on the stack shows its issues under a breadcrumb of its name.
    const int stack[] = {TileX(2), kTileY};
    ASSERT_NE(changedAndStill([&] { click(stack); }, 300, 100), nullptr) << "the stack never opened";
    KeepScreen(shot, "LibraryBreadcrumbs.png");
    ASSERT_NE(changedAndStill([&] { click(kTrailRoot); }, 300, 100), nullptr)
        << "the trail's root never went back";
    // By publisher: Saga (Aurora), Beacon (Meridian), Atlas (Zenith Press).
    ASSERT_NE(changedAndStill([&] { click(kSortPublisher); }, 300, 100), nullptr)
        << "the sort never reordered the tiles";
    KeepScreen(shot, "LibrarySortedByPublisher.png");

    // The list view, a row clicked: its information box.
    click(kViewDropDown);
    ASSERT_NE(StillScreen(server, shot), nullptr);
    ASSERT_NE(changedAndStill([&] { click(kViewList); }, 300, 300), nullptr) << "no list view";
    const int row[] = {120, 232};
    ASSERT_NE(changedAndStill([&] { click(row); }, 100, 100), nullptr) << "no information box";
    KeepScreen(shot, "LibraryListView.png");
    click(kViewDropDown);
    ASSERT_NE(StillScreen(server, shot), nullptr);
    ASSERT_NE(changedAndStill([&] { click(kViewTiles); }, 300, 300), nullptr) << "no tiles again";

    // A double click on an imported comic's tile reads its book.
    click(kTabImported);
    ASSERT_NE(ScreenWhen(server, shot, showsCovers(all)), nullptr) << "the imported files again";
    const int tile[] = {TileX(1), kTileY};
    click(tile);
    click(tile);
    screen = ScreenWhen(server, shot,
                        [&](tPNGImage& shown) { return BoxOf(shown, covers[1]).mHeight() >= 800; });
    ASSERT_NE(screen, nullptr) << "the book never showed";
    KeepScreen(shot, "LibraryReadsTheBook.png");

    // The shelf at the bottom, stepped from the book's pages to the library:
    // a cover picture for each of its titles (the shelf draws no library
    // title's own cover).
    const long height = long(screen->mGetHeight());
    std::shared_ptr<tPNGImage> reading = std::move(screen);
    screen = ScreenAfter(
        server, shot, [&] { input.mClick(left + 300, top + int(height - 24)); },
        [&](tPNGImage& shown) { return ChangedBox(*reading, shown).mHeight() >= 60; });
    ASSERT_NE(screen, nullptr) << "the shelf never came up";
    ASSERT_NE(StillScreen(server, shot), nullptr);
    screen = changedAndStill([&] { input.mKey("Down"); }, 40, 40);
    ASSERT_NE(screen, nullptr) << "the shelf never showed the library";
    KeepScreen(shot, "ReaderLibraryShelf.png");

    EXPECT_EQ(ender.mEnd(), 0);
}

namespace
{

constexpr tColour kMidnightBar{0x16, 0x1B, 0x22};
constexpr tColour kDaylightBar{0xE9, 0xE4, 0xD8};
constexpr tColour kDaylightPreview{0xF4, 0xF1, 0xEA};
constexpr tColour kOtherLayoutPreview{250, 0, 250};

// A person in the options window of a running program: the window's panel
// is 780 by 560 in the middle of the program's window, its tab buttons down
// the panel's left side, the options button at the top bar's right end.
class tOptionsHand
{
public:
    tOptionsHand(tXvfb& server, tXTestInput& input, const std::string& shot)
        : fServer(server), fInput(input), fShot(shot)
    {
    }
    bool mBegin()
    {
        if (!fInput.mFocusLargestWindow())
            return false;
        fLeft = fInput.mWindowX() + (fInput.mWindowWidth() - 780) / 2;
        fTop = fInput.mWindowY() + (fInput.mWindowHeight() - 560) / 2;
        return true;
    }
    // The top bar's colour near its left end, below the mark.
    static bool mBarIs(tPNGImage& screen, const tColour& colour)
    {
        return screen.mGetHeight() > 60 && Near(Pixel(screen, 4, 50), colour, 6);
    }
    std::unique_ptr<tPNGImage> mWhen(const std::function<bool(tPNGImage&)>& done)
    {
        return ScreenWhen(fServer, fShot, done);
    }
    std::unique_ptr<tPNGImage> mOpen()
    {
        fInput.mClick(fInput.mWindowX() + fInput.mWindowWidth() - 32, fInput.mWindowY() + 28);
        return mWhen([&](tPNGImage& shown) { return mShown(shown); });
    }
    std::unique_ptr<tPNGImage> mClose()
    {
        fInput.mClick(int(fLeft + 780 - 20 - 25), int(fTop + 20 + 16));
        return mWhen([&](tPNGImage& shown) { return !mShown(shown); });
    }
    // The panel in either skin's colour at its top left.
    bool mShown(tPNGImage& shown) const
    {
        const unsigned char* at = Pixel(shown, fLeft + 6, fTop + 6);
        return Near(at, {0x1C, 0x22, 0x30}, 3) || Near(at, {0xFF, 0xFF, 0xFF}, 3);
    }
    void mTab(int tab) { fInput.mClick(int(fLeft + 95), int(fTop + 60 + tab * 40 + 18)); }
    // On the skins tab: the skins list's top left, its border's colour in
    // either skin being the uppermost and leftmost of the tab's area.
    bool mFindList(tPNGImage& shown)
    {
        for (long y = fTop + 60; y < fTop + 300; ++y)
            for (long x = fLeft + 194; x < fLeft + 500; ++x)
            {
                const unsigned char* at = Pixel(shown, x, y);
                if (Near(at, {0x34, 0x3D, 0x4D}, 2) || Near(at, {0xB8, 0xBE, 0xC8}, 2))
                {
                    fListLeft = x;
                    fListTop = y;
                    return true;
                }
            }
        return false;
    }
    // Selects the skin whose preview shows the colour: the first item
    // clicked, then the next ones by the Down key.
    bool mSelect(const tColour& preview)
    {
        auto previewed = [&](tPNGImage& shown)
        {
            for (long y = fListTop + 30; y < fListTop + 100; y += 4)
                for (long x = fListLeft + 240; x < fListLeft + 430; x += 4)
                    if (Near(Pixel(shown, x, y), preview, 3))
                        return true;
            return false;
        };
        // The list and its preview once they changed from what the last step
        // showed and hold still (the screen under the window may move: the
        // start screen's ticker), so that a slow program is never sent the
        // next key before it showed the last; a step that changes nothing
        // in 5 s (the list's end) is taken as it stands.
        auto region = [&](tPNGImage& shown)
        {
            std::vector<uint32_t> pixels;
            for (long y = fListTop; y < fListTop + 100; y += 2)
                for (long x = fListLeft; x < fListLeft + 430; x += 2)
                {
                    const unsigned char* p = Pixel(shown, x, y);
                    pixels.push_back(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16);
                }
            return pixels;
        };
        std::vector<uint32_t> before;
        if (std::unique_ptr<tPNGImage> shown = Screen(fServer, fShot))
            before = region(*shown);
        auto settled = [&]() -> std::unique_ptr<tPNGImage>
        {
            std::vector<uint32_t> last;
            std::unique_ptr<tPNGImage> latest;
            const auto changeBy = tClock::now() + std::chrono::seconds(5);
            const auto end = tClock::now() + std::chrono::seconds(20);
            while (tClock::now() < end)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                std::unique_ptr<tPNGImage> shown = Screen(fServer, fShot);
                if (shown == nullptr)
                    continue;
                std::vector<uint32_t> now = region(*shown);
                const bool changed = now != before || tClock::now() > changeBy;
                if (changed && now == last)
                {
                    before = now;
                    return shown;
                }
                last = std::move(now);
                latest = std::move(shown);
            }
            return latest;
        };
        fInput.mClick(int(fListLeft + 60), int(fListTop + 10));
        for (int i = 0; i < 6; ++i)
        {
            std::unique_ptr<tPNGImage> shown = settled();
            if (shown != nullptr && previewed(*shown))
                return true;
            fInput.mKey("Down");
        }
        return false;
    }
    void mUseSelected()
    {
        mPointAtUse();
        mClickUse();
    }
    // "Use this skin" clicked, then the screen until done holds. The mouse is
    // on the button and the panel drawn at rest (its hover look shown) before
    // the click; a click the program never took (the panel exactly as it was
    // eight seconds on, no message over it) is made once more, so a click
    // lost under load fails nothing, and one that was taken is never repeated.
    // A live skin switch remakes every screen and window; under a loaded
    // sanitizer build that alone can take most of half a minute.
    std::unique_ptr<tPNGImage> mWhenSwitched(const std::function<bool(tPNGImage&)>& done)
    {
        return ScreenWhen(fServer, fShot, done, std::chrono::seconds(90));
    }
    std::unique_ptr<tPNGImage> mUseSelectedUntil(const std::function<bool(tPNGImage&)>& done)
    {
        mPointAtUse();
        std::unique_ptr<tPNGImage> pointed = mPanelAtRest(std::chrono::seconds(3));
        mClickUse();
        for (int click = 0; click < 2; ++click)
        {
            const auto end = tClock::now() + std::chrono::seconds(8);
            while (tClock::now() < end)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                std::unique_ptr<tPNGImage> shown = Screen(fServer, fShot);
                if (shown == nullptr)
                    continue;
                if (done(*shown))
                    return shown;
                if (pointed == nullptr || mPanelChanged(*pointed, *shown))
                    return mWhenSwitched(done);
            }
            std::unique_ptr<tPNGImage> now = Screen(fServer, fShot);
            if (now == nullptr || pointed == nullptr || done(*now) || mPanelChanged(*pointed, *now))
                return mWhenSwitched(done);
            mClickUse();
        }
        return mWhenSwitched(done);
    }

    long fLeft = 0, fTop = 0, fListLeft = 0, fListTop = 0;

private:
    void mPointAtUse()
    {
        fInput.mMove(int(fListLeft + 66), int(fListTop + 128 + 10 + 16));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    void mClickUse() { fInput.mClick(int(fListLeft + 66), int(fListTop + 128 + 10 + 16)); }
    bool mPanelChanged(tPNGImage& before, tPNGImage& after) const
    {
        if (before.mGetWidth() != after.mGetWidth() || before.mGetHeight() != after.mGetHeight())
            return true;
        const long right = std::min(fLeft + 780, long(after.mGetWidth()));
        const long bottom = std::min(fTop + 560, long(after.mGetHeight()));
        for (long y = std::max(fTop, 0L); y < bottom; ++y)
            for (long x = std::max(fLeft, 0L); x < right; ++x)
            {
                const unsigned char* a = Pixel(before, x, y);
                if (!Near(Pixel(after, x, y), tColour{a[2], a[1], a[0]}, 12))
                    return true;
            }
        return false;
    }
    // The screen once the options panel is drawn alike twice in a row;
    // the last screen taken when it keeps changing for the time given.
    std::unique_ptr<tPNGImage> mPanelAtRest(std::chrono::milliseconds within)
    {
        const auto end = tClock::now() + within;
        std::unique_ptr<tPNGImage> last = Screen(fServer, fShot);
        while (tClock::now() < end)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            std::unique_ptr<tPNGImage> now = Screen(fServer, fShot);
            if (now == nullptr)
                continue;
            if (last != nullptr && !mPanelChanged(*last, *now))
                return now;
            last = std::move(now);
        }
        return last;
    }

    tXvfb& fServer;
    tXTestInput& fInput;
    std::string fShot;
};

} // namespace

// The options window's eight tabs over the start screen, and Midnight changed
// for Daylight there: the shell turns light at once.
TEST(ComicReaderProgram, TheOptionsTabsOverTheStartScreenAndALiveSwitchToDaylight)
{
    tProgramRun run("");
    if (!run.mCanRun())
        GTEST_SKIP() << "no X virtual frame buffer with XTest";
    tXvfb& server = run.fServer;
    tXTestInput& input = *run.fInput;
    tProgramEnder& ender = *run.fEnder;
    const std::string shot = run.mShot();
    ASSERT_TRUE(WaitForShell(server, shot));
    tOptionsHand hand(server, input, shot);
    ASSERT_TRUE(hand.mBegin());
    ASSERT_NE(hand.mWhen([](tPNGImage& s) { return tOptionsHand::mBarIs(s, kMidnightBar); }),
              nullptr);
    KeepScreen(shot, "ComicReaderStartScreenMidnight.png");

    ASSERT_NE(hand.mOpen(), nullptr) << "the options window never showed";
    KeepScreen(shot, "ComicReaderOptionsTab0.png");
    for (int tab = 1; tab < 8; ++tab)
    {
        SCOPED_TRACE(tab);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        hand.mTab(tab);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        ASSERT_NE(Screen(server, shot), nullptr);
        KeepScreen(shot, "ComicReaderOptionsTab" + std::to_string(tab) + ".png");
    }
    hand.mTab(1);
    std::unique_ptr<tPNGImage> tab = hand.mWhen([&](tPNGImage& s) { return hand.mFindList(s); });
    ASSERT_NE(tab, nullptr) << "no skins list";
    ASSERT_TRUE(hand.mSelect(kDaylightPreview)) << "Daylight never previewed";
    KeepScreen(shot, "ComicReaderOptionsDaylightPreview.png");
    hand.mUseSelected();
    const bool light =
        hand.mWhen([](tPNGImage& s) { return tOptionsHand::mBarIs(s, kDaylightBar); }) != nullptr;
    KeepScreen(shot, "ComicReaderOptionsDaylight.png");
    ASSERT_TRUE(light) << "the top bar stayed dark";
    ASSERT_NE(hand.mClose(), nullptr);
    KeepScreen(shot, "ComicReaderStartScreenDaylight.png");
    EXPECT_EQ(ender.mEnd(), 0);
}

// A book read on its second page: Daylight chosen live, the book is opened
// again on that page and the bar turns light; after a restart the shell comes
// up light; a skin of the other layout kind only asks for a restart.
TEST(ComicReaderProgram, ALiveSwitchKeepsTheBooksPageAndTheSkinStaysAfterARestart)
{
    tTestTempFolder books;
    const std::string book = WriteBook(books);
    ASSERT_FALSE(book.empty());
    tProgramRun run(book);
    if (!run.mCanRun())
        GTEST_SKIP() << "no X virtual frame buffer with XTest";
    const std::string shot = run.mShot();
    const std::string app = run.fFolder.mPathOf("PageVale");
    const tColour second = kPageColours[1];
    auto tall = [](const tBox& box) { return box.mHeight() >= 700; };
    ASSERT_NE(CoverScreen(run), nullptr);
    tOptionsHand hand(run.fServer, *run.fInput, shot);
    ASSERT_TRUE(hand.mBegin());
    run.fInput->mKey("Right");
    std::unique_ptr<tPNGImage> before = hand.mWhen(
        [&](tPNGImage& s) { return tall(BoxOf(s, second)) && tOptionsHand::mBarIs(s, kMidnightBar); });
    ASSERT_NE(before, nullptr) << "page 2 never showed";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    before = Screen(run.fServer, shot);
    ASSERT_NE(before, nullptr);
    const tBox page = BoxOf(*before, second);
    KeepScreen(shot, "ComicReaderReaderMidnight.png");

    ASSERT_NE(hand.mOpen(), nullptr);
    hand.mTab(1);
    ASSERT_NE(hand.mWhen([&](tPNGImage& s) { return hand.mFindList(s); }), nullptr);
    ASSERT_TRUE(hand.mSelect(kDaylightPreview));
    ASSERT_NE(hand.mUseSelectedUntil([](tPNGImage& s)
                                     { return tOptionsHand::mBarIs(s, kDaylightBar); }),
              nullptr);
    ASSERT_NE(hand.mClose(), nullptr);
    std::unique_ptr<tPNGImage> after =
        hand.mWhen([&](tPNGImage& s) { return BoxOf(s, second) == page; });
    KeepScreen(shot, "ComicReaderReaderDaylight.png");
    ASSERT_NE(after, nullptr) << "the book did not come back on its page";
    EXPECT_TRUE(tOptionsHand::mBarIs(*after, kDaylightBar));
    EXPECT_EQ(run.fEnder->mEnd(), 0);

    // A start after the switch: light at once. A skin of the other layout
    // kind, put in while it runs, asks for a restart and changes nothing.
    const std::string other = app + "/Skins/Boxed";
    std::filesystem::copy(app + "/Skins/Daylight", other, std::filesystem::copy_options::recursive);
    std::ofstream(other + "/Manifest.xml", std::ios::binary)
        << "<Manifest><Skin><Name>Boxed</Name><Layout>pc</Layout></Skin></Manifest>";
    ASSERT_TRUE(gWritePNG(other + "/Preview.png", 200, 128, kOtherLayoutPreview.fRed,
                          kOtherLayoutPreview.fGreen, kOtherLayoutPreview.fBlue));
    tProgramEnder again(SpawnProgram(run.fServer, run.fFolder, app, {book}));
    ASSERT_NE(hand.mWhen([&](tPNGImage& s)
                         { return tall(BoxOf(s, kPageColours[0])) || tall(BoxOf(s, second)); }),
              nullptr);
    std::unique_ptr<tPNGImage> restarted = Screen(run.fServer, shot);
    ASSERT_NE(restarted, nullptr);
    KeepScreen(shot, "ComicReaderReaderDaylightRestarted.png");
    EXPECT_TRUE(tOptionsHand::mBarIs(*restarted, kDaylightBar));
    ASSERT_TRUE(hand.mBegin());
    ASSERT_NE(hand.mOpen(), nullptr);
    hand.mTab(1);
    ASSERT_NE(hand.mWhen([&](tPNGImage& s) { return hand.mFindList(s); }), nullptr);
    ASSERT_TRUE(hand.mSelect(kOtherLayoutPreview));
    // The message: its white panel in the middle, the options panel dimmed
    // under its backdrop.
    const long centreX = run.fInput->mWindowX() + run.fInput->mWindowWidth() / 2;
    const long centreY = run.fInput->mWindowY() + run.fInput->mWindowHeight() / 2;
    std::unique_ptr<tPNGImage> message = hand.mUseSelectedUntil(
        [&](tPNGImage& s)
        { return !hand.mShown(s) && Near(Pixel(s, centreX - 160, centreY + 42), {0xFF, 0xFF, 0xFF}, 3); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_NE(Screen(run.fServer, shot), nullptr);
    KeepScreen(shot, "ComicReaderOptionsRestartMessage.png");
    EXPECT_NE(message, nullptr);
    EXPECT_EQ(again.mEnd(), 0);
}

namespace
{

// Lines of a UTF-16 settings file in the application folder.
void WriteAppSettings(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream settings(path, std::ios::binary);
    settings << '\xFF' << '\xFE';
    for (const std::string& line : lines)
        for (char c : line + "\r\n")
            settings << c << '\0';
}

// A store book of the id in the servers' folder: three flat pages of
// kPageColours and, beside them, noise that does not compress, so that the
// delivery takes many pieces.
bool WriteServedBook(const tLocalServices& store, const std::string& id, const std::string& name,
                     size_t noiseBytes)
{
    StoreBook::tBookData book;
    book.fTexts = {{"LXI", id}, {"BKN", name}, {"BPU", "Ostrel Comics"}, {"BGE", "Action"}};
    StoreBook::tChapterData chapter;
    chapter.fFile = "chapter1.kvd";
    chapter.fIndexMember = "chapter1.kvdi";
    tTestTempFolder pages;
    for (int i = 0; i < 3; ++i)
    {
        const std::string page = pages.mPathOf("page.png");
        if (!WritePage(page, kPageColours[i], false))
            return false;
        std::ifstream file(page, std::ios::binary);
        StoreBook::tPageData data;
        data.fMember = "p" + std::to_string(i + 1) + ".png";
        data.fImage.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        chapter.fPages.push_back(data);
    }
    StoreBook::tBytes noise(noiseBytes);
    uint32_t seed = 4711;
    for (unsigned char& byte : noise)
    {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(seed >> 24);
    }
    chapter.fExtraMembers.emplace_back("noise.bin", noise);
    book.fChapters.push_back(chapter);
    return !StoreBook::WriteStoreBook(store.mStateFolder() + "/books/" + id, book).empty();
}

// Store books of the ids as library rows, none of them on disk, written into
// the library file the program made on its first run.
bool InsertStoreRows(const std::string& documents,
                     const std::vector<std::pair<std::string, std::string>>& books)
{
    sqlite3* db = nullptr;
    const std::string file = documents + "/PageVale/LibraryInfo.0001001";
    if (!std::filesystem::exists(file) || sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        return false;
    sqlite3_stmt* insert = nullptr;
    bool ok = sqlite3_prepare_v2(db,
                                 "INSERT INTO LibraryTable (Comic_Title,ISSUE_Num,Rating,PUBLISHER,"
                                 "GENRE,NON_KVD_FILE,BOOK_PAGEVALE_ID,LOCAL_PATH) "
                                 "VALUES (?,'1','E','Ostrel Comics','Action',0,?,?);",
                                 -1, &insert, nullptr) == SQLITE_OK;
    for (const auto& [id, name] : books)
    {
        if (!ok)
            break;
        const std::string local = id + "/Book";
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, local.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ok;
}

// The downloads tab's first row: its gauge, from the left of its track.
constexpr long kGaugeLeft = 995, kGaugeWidth = 140, kGaugeRow = 152;

// The gauge's filled part, in pixels: its accent, blue well above red and green.
long GaugeFill(tPNGImage& screen, long y = kGaugeRow)
{
    long fill = 0;
    for (long x = kGaugeLeft; x < kGaugeLeft + kGaugeWidth; ++x)
    {
        const unsigned char* p = Pixel(screen, x, y);
        fill += p[0] > 120 && p[0] > p[2] + 30 && p[0] > p[1] + 30 ? 1 : 0;
    }
    return fill;
}

// Light text pixels (all three values above level) between the columns,
// about the row y: a row's button or its text.
long RowButtonText(tPNGImage& screen, long from, long to, long y, int level = 170)
{
    long lit = 0;
    for (long row = y - 5; row <= y + 5; ++row)
        for (long x = from; x < to; ++x)
        {
            const unsigned char* p = Pixel(screen, x, row);
            lit += int(p[0]) + p[1] + p[2] > 3 * level ? 1 : 0;
        }
    return lit;
}

// The columns of the rightmost label on row y of the titles list, its
// button's; {-1, -1} when the row has none there.
std::pair<long, long> RowButtonSpan(tPNGImage& screen, long y)
{
    long right = -1, leftMost = -1;
    for (long x = 1240; x > 900; --x)
    {
        bool lit = false;
        for (long row = y - 4; row <= y + 4 && !lit; ++row)
        {
            const unsigned char* p = Pixel(screen, x, row);
            lit = int(p[0]) + p[1] + p[2] > 3 * 170;
        }
        if (lit && right < 0)
            right = x;
        if (lit)
            leftMost = x;
        else if (right >= 0 && leftMost - x > 8)
            break;
    }
    return {leftMost, right};
}

long RowButtonX(tPNGImage& screen, long y)
{
    const auto [from, to] = RowButtonSpan(screen, y);
    return to < 0 ? -1 : (from + to) / 2;
}

} // namespace

// A store book the library lists but the disk lacks, bought through the program
// against the local store: its row in the list view says "Missing", its
// Download button brings the log-in, the downloads tab shows its gauge moving
// while the delivery comes in pieces, the book unpacks into the comics folder,
// the row shows Read, and Read shows its first page. A second book is
// canceled, retried, canceled and resumed; the program ended during its
// download brings it back at the next start, pending, with the log-in.
TEST(ComicReaderProgram, AMissingStoreBookIsDownloadedOnTheDownloadsTabAndRead)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no X virtual frame buffer";
    tTestTempFolder state;
    tLocalStoreServices store;
    ASSERT_TRUE(store.mStart(state.mPathOf("store")));
    store.fUsers.mAddAccount("reader", "Secret99");
    const std::string first = tLocalServices::mBookID(1);
    ASSERT_TRUE(WriteServedBook(store.fUsers, first, "Crimson Tide", 3 << 20));
    const std::string second = tLocalServices::mBookID(2);
    ASSERT_TRUE(WriteServedBook(store.fUsers, second, "Dusk Runner", 8 << 20));

    // The first run makes the library file; the row is written into it.
    tProgramRun run("");
    if (!run.mCanRun())
        GTEST_SKIP() << "no X virtual frame buffer with XTest";
    ASSERT_GT(run.fProgram, 0);
    const std::string shot = run.mShot();
    ASSERT_TRUE(WaitForShell(run.fServer, shot));
    ASSERT_EQ(run.fEnder->mEnd(), 0);
    const std::string documents = run.fFolder.mPathOf("documents");
    ASSERT_TRUE(InsertStoreRows(documents, {{first, "Crimson Tide"}, {second, "Dusk Runner"}}));

    // The second run, on the store's servers.
    const std::string app = run.fFolder.mPathOf("PageVale");
    WriteAppSettings(app + "/Settings3.ini",
                     {"KvdUsrWebSvr=" + store.fUsers.mAddress(),
                      "KvdAsmDelSvr=" + store.fAssets.mAddress("trickle-60"),
                      "DownloadRetryWait=0.01"});
    tProgramEnder ender(SpawnProgram(run.fServer, run.fFolder, app));
    tXTestInput& input = *run.fInput;
    ASSERT_TRUE(WaitForShell(run.fServer, shot));
    ASSERT_TRUE(input.mFocusLargestWindow());
    const int left = input.mWindowX(), top = input.mWindowY();
    // The library's button, then its bar under that button.
    ASSERT_NE(ScreenAfter(
                  run.fServer, shot, [&] { input.mClick(left + 345, top + 28); },
                  [](tPNGImage& screen) { return IsAccent(Pixel(screen, 340, 46)); }),
              nullptr)
        << "no library";
    // The view drop-down opened, its first entry marked; then "List".
    auto marked = [](tPNGImage& screen)
    {
        const unsigned char* p = Pixel(screen, 1175, 108);
        return p[0] > 200 && p[1] < 60 && p[2] < 60;
    };
    ASSERT_NE(ScreenAfter(
                  run.fServer, shot, [&] { input.mClick(left + 1196, top + 82); }, marked),
              nullptr)
        << "the view list did not open";
    // The first row's status: light text in the status column.
    auto statusShown = [&](tPNGImage& screen)
    {
        long lit = 0;
        for (long y = 224; y < 240; ++y)
            for (long x = 768; x < 860; ++x)
            {
                const unsigned char* p = Pixel(screen, x, y);
                lit += int(p[0]) + p[1] + p[2] > 3 * 150 ? 1 : 0;
            }
        return !marked(screen) && lit > 40;
    };
    std::unique_ptr<tPNGImage> list = ScreenAfter(
        run.fServer, shot, [&] { input.mClick(left + 1175, top + 127); }, statusShown);
    KeepScreen(shot, "LibraryMissingStoreBook.png");
    ASSERT_NE(list, nullptr) << "no row with a status";
    const std::string book = documents + "/PageVale/Comics/" + first + "/Book.kvdi";
    ASSERT_FALSE(std::filesystem::exists(book));
    // The row's Download button shows in its column, beside the status and
    // left of the information box.
    ASSERT_NE(ScreenWhen(run.fServer, shot,
                         [](tPNGImage& screen)
                         { return RowButtonText(screen, 880, 962, 229) > 20; }),
              nullptr)
        << "no Download button";
    // Download: the downloads tab, and the log-in over it, since nobody has
    // logged in yet.
    const long centreX = left + input.mWindowWidth() / 2;
    const long centreY = top + input.mWindowHeight() / 2;
    input.mClick(left + 920, top + 229);
    ASSERT_TRUE(WaitForPanel(run.fServer, shot, centreX - 200, centreY, true)) << "no log-in";
    KeepScreen(shot, "LibraryDownloadLogIn.png");
    for (const char* key : {"r", "e", "a", "d", "e", "r", "Tab"})
        ASSERT_TRUE(input.mKey(key));
    for (const char* key : {"S", "e", "c", "r", "e", "t", "9", "9"})
        ASSERT_TRUE(input.mKey(key, key[0] == 'S' ? std::vector<std::string>{"Shift_L"}
                                                  : std::vector<std::string>{}));
    ASSERT_TRUE(input.mKey("Return"));
    ASSERT_TRUE(
        store.fUsers.mWaitForRequests("/kvd/DownloadBook.cgi", 1, std::chrono::seconds(30)));

    // The gauge of the row fills in steps while the pieces come.
    std::set<long> fills;
    const auto end = tClock::now() + std::chrono::seconds(60);
    while (tClock::now() < end && !std::filesystem::exists(book))
    {
        std::unique_ptr<tPNGImage> screen = Screen(run.fServer, shot);
        const long fill = screen != nullptr ? GaugeFill(*screen) : 0;
        if (fill > 0 && fill < kGaugeWidth - 4 && fills.insert(fill).second && fills.size() == 2)
            KeepScreen(shot, "LibraryDownloadsTabMidDownload.png");
    }
    EXPECT_GE(fills.size(), 2u) << "the gauge did not move";
    ASSERT_TRUE(std::filesystem::exists(book)) << "the book never arrived";
    EXPECT_TRUE(std::filesystem::exists(documents + "/PageVale/Comics/" + first + "/chapter1.kvd"));
    EXPECT_FALSE(std::filesystem::exists(documents + "/PageVale/Comics/" + first + ".part"));

    // Completed: the gauge gone, the row's Read button in its place.
    ASSERT_NE(ScreenWhen(run.fServer, shot,
                         [](tPNGImage& screen) {
                             return GaugeFill(screen) == 0 &&
                                    RowButtonText(screen, 1170, 1255, 151) > 10;
                         }),
              nullptr)
        << "the row never showed its Read button";
    KeepScreen(shot, "LibraryDownloadsTabCompleted.png");
    EXPECT_EQ(store.fUsers.mRequestCount("/kvd/Complete.cgi"), 1u);

    // Read: the reader, on page 1 of the book.
    std::unique_ptr<tPNGImage> page = ScreenAfter(
        run.fServer, shot, [&] { input.mClick(left + 1212, top + 151); },
        [](tPNGImage& screen) { return BoxOf(screen, kPageColours[0]).mHeight() >= 700; });
    KeepScreen(shot, "LibraryDownloadReadsPage1.png");
    ASSERT_NE(page, nullptr) << "page 1 never showed";
    EXPECT_EQ(BoxOf(*page, kPageColours[1]).mWidth(), 0);

    // The second book from its Download button, back in the library's list.
    ASSERT_NE(ScreenAfter(
                  run.fServer, shot, [&] { input.mClick(left + 345, top + 28); },
                  [](tPNGImage& screen) { return IsAccent(Pixel(screen, 340, 46)); }),
              nullptr);
    std::unique_ptr<tPNGImage> rows = ScreenAfter(
        run.fServer, shot, [&] { input.mClick(left + 69, top + 83); },
        [](tPNGImage& screen) { return RowButtonX(screen, 247) > 0; });
    ASSERT_NE(rows, nullptr) << "no second row";
    // The first book is here now: its button says Read, shorter than Download.
    const auto [readFrom, readTo] = RowButtonSpan(*rows, 229);
    const auto [downloadFrom, downloadTo] = RowButtonSpan(*rows, 247);
    EXPECT_GT(readTo, 0);
    EXPECT_LT(readTo - readFrom + 15, downloadTo - downloadFrom);
    input.mClick(left + int(RowButtonX(*rows, 247)), top + 247);
    ASSERT_TRUE(
        store.fUsers.mWaitForRequests("/kvd/DownloadBook.cgi", 2, std::chrono::seconds(30)));
    const std::string secondBook = documents + "/PageVale/Comics/" + second + "/Book.kvdi";
    // The downloads tab's second row: its gauge while it moves, and while it
    // stands still; the first row, completed, keeps its Read button.
    constexpr long kSecondRow = kGaugeRow + 18;
    auto moving = [&]
    {
        std::set<long> seen;
        const auto until = tClock::now() + std::chrono::seconds(20);
        while (seen.size() < 2 && tClock::now() < until)
            if (std::unique_ptr<tPNGImage> screen = Screen(run.fServer, shot))
                if (GaugeFill(*screen, kSecondRow) > 0)
                    seen.insert(GaugeFill(*screen, kSecondRow));
        return seen.size() >= 2;
    };
    auto still = [&]
    {
        long last = -1;
        int same = 0;
        const auto until = tClock::now() + std::chrono::seconds(20);
        while (same < 4 && tClock::now() < until)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            if (std::unique_ptr<tPNGImage> screen = Screen(run.fServer, shot))
            {
                const long fill = GaugeFill(*screen, kSecondRow);
                same = fill == last ? same + 1 : 0;
                last = fill;
            }
        }
        return same >= 4;
    };
    // The buttons under the list, the row's check box.
    const int buttonsY = top + 950;
    const int cancelX = left + 202, retryX = left + 329, resumeX = left + 457;
    ASSERT_TRUE(moving()) << "the second gauge did not move";
    input.mClick(left + 20, top + int(kSecondRow));
    input.mClick(cancelX, buttonsY);
    EXPECT_TRUE(still()) << "canceled, the gauge went on";
    KeepScreen(shot, "LibraryDownloadsTabCanceled.png");
    const size_t deliveries = store.fUsers.mRequestCount("/kvd/DownloadBook.cgi");
    EXPECT_FALSE(std::filesystem::exists(secondBook));

    // Retry buys and delivers it again; canceled again, resumed, it starts once more.
    input.mClick(retryX, buttonsY);
    EXPECT_TRUE(store.fUsers.mWaitForRequests("/kvd/DownloadBook.cgi", deliveries + 1,
                                              std::chrono::seconds(30)));
    EXPECT_TRUE(moving()) << "retried, the gauge stood still";
    input.mClick(cancelX, buttonsY);
    EXPECT_TRUE(still());
    input.mClick(resumeX, buttonsY);
    EXPECT_TRUE(store.fUsers.mWaitForRequests("/kvd/DownloadBook.cgi", deliveries + 2,
                                              std::chrono::seconds(30)));
    EXPECT_TRUE(moving()) << "resumed, the gauge stood still";
    KeepScreen(shot, "LibraryDownloadsTabResumed.png");

    // Ended during the download and started again: the download is back,
    // pending, alone on the tab, and waits for a log-in before anything is
    // fetched.
    ASSERT_EQ(ender.mEnd(), 0);
    EXPECT_FALSE(std::filesystem::exists(secondBook));
    const size_t before = store.fUsers.mRequestCount("/kvd/DownloadBook.cgi");
    tProgramEnder third(SpawnProgram(run.fServer, run.fFolder, app));
    ASSERT_TRUE(WaitForShell(run.fServer, shot));
    ASSERT_TRUE(input.mFocusLargestWindow());
    ASSERT_NE(ScreenAfter(
                  run.fServer, shot, [&] { input.mClick(left + 345, top + 28); },
                  [](tPNGImage& screen) { return IsAccent(Pixel(screen, 340, 46)); }),
              nullptr);
    input.mClick(left + 372, top + 83);
    EXPECT_TRUE(WaitForPanel(run.fServer, shot, centreX - 200, centreY, true))
        << "no log-in for the download left pending";
    std::unique_ptr<tPNGImage> restored = Screen(run.fServer, shot);
    KeepScreen(shot, "LibraryDownloadsTabRestoredPending.png");
    ASSERT_NE(restored, nullptr);
    // Dimmed under the dialog.
    EXPECT_GT(RowButtonText(*restored, 140, 260, kGaugeRow, 40), 20) << "no restored row";
    EXPECT_EQ(GaugeFill(*restored), 0);
    EXPECT_EQ(RowButtonText(*restored, 140, 260, kSecondRow, 40), 0) << "a second row";
    EXPECT_EQ(store.fUsers.mRequestCount("/kvd/DownloadBook.cgi"), before);
    EXPECT_EQ(third.mEnd(), 0);
}

// The account dialog: its layout through the layout renderer, and the dialog
// as a person meets it over the shell.
namespace AccountDialog
{

// The account panel, 720 x 616, centred in a window of that size or more; the
// points below are the panel's.
constexpr long kPanelWidth = 720;
constexpr long kPanelHeight = 616;
constexpr long kPadding = 24;
// The middle of the empty part of the first and last name wells.
constexpr long kWellX = kPadding + 250;
constexpr long kFirstNameY = kPadding + 56 + 15;
constexpr long kLastNameY = kPadding + 114 + 15;
// A point of the user-name mark's ring, above its tick.
constexpr long kMarkX = kPadding + 180 + 12;
constexpr long kMarkY = kPadding + 233 + 4;

bool IsWhite(const unsigned char* bgr)
{
    return bgr[0] >= 245 && bgr[1] >= 245 && bgr[2] >= 245;
}

// White with the dark red over it: red clearly above green and blue.
bool IsTinted(const unsigned char* bgr)
{
    return bgr[2] >= 180 && int(bgr[2]) - int(bgr[1]) >= 25 && int(bgr[2]) - int(bgr[0]) >= 25;
}

bool IsVerifiedMark(const unsigned char* bgr)
{
    return int(bgr[1]) > int(bgr[2]) + 40 && int(bgr[1]) > int(bgr[0]) + 20;
}

} // namespace AccountDialog

// The layout with what the dialog puts in it: a valid first name in its white
// well, a short last name tinted, the mark of a name confirmed free.
TEST(ComicReaderSkin, TheAccountDialogLayoutRendersWithItsTheme)
{
    using namespace AccountDialog;
    if (getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    const std::string skin = std::string(COMIC_READER_APP_FOLDER) + "/Skins/Midnight";
    std::string layout = ReadText(skin + "/UIXML/CreateAccountModal.xml");
    layout = Replaced(layout, "Name=\"CreateAccount_FirstNameEditText\" ",
                      "Name=\"CreateAccount_FirstNameEditText\" Text=\"Ada\" Color=\"#FFFFFFFF\" ");
    layout = Replaced(layout, "Name=\"CreateAccount_LastNameEditText\" ",
                      "Name=\"CreateAccount_LastNameEditText\" Text=\"L\" Color=\"#A0000040\" ");
    layout = Replaced(layout, "Skin=\"CreateAccount_UnverifiedImage\"",
                      "Skin=\"CreateAccount_VerifiedImage\"");
    const std::string copy = skin + "/UIXML/RenderedCreateAccountModal.xml";
    {
        std::ofstream file(copy, std::ios::binary);
        file << layout;
    }
    const std::string png = std::string(SCREENSHOT_FOLDER) + "/SkinCreateAccountModal.png";
    std::filesystem::remove(png);
    const pid_t tool =
        Spawn({RENDER_LAYOUT_TO_PNG, "--size", "1024x700", "--assets", skin, "--fonts",
               std::string(COMIC_READER_APP_FOLDER) + "/Assets/Fonts", png, copy},
              {"ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_GT(tool, 0);
    EXPECT_EQ(WaitFor(tool, std::chrono::seconds(60)), 0);
    std::filesystem::remove(copy);
    std::unique_ptr<tPNGImage> picture = LoadPNG(png);
    ASSERT_NE(picture, nullptr);
    const long left = (1024 - kPanelWidth) / 2;
    const long top = (700 - kPanelHeight) / 2;
    EXPECT_TRUE(IsWhite(Pixel(*picture, left + kWellX, top + kFirstNameY)));
    EXPECT_TRUE(IsTinted(Pixel(*picture, left + kWellX, top + kLastNameY)));
    EXPECT_TRUE(IsVerifiedMark(Pixel(*picture, left + kMarkX, top + kMarkY)));
    const unsigned char* corner = Pixel(*picture, 2, 690);
    EXPECT_LT(int(corner[0]) + corner[1] + corner[2], 3 * 40);
}

// The log-in's "Create an account" button over the shell: the account dialog
// comes with every field tinted; a first name typed turns its well white; a
// user name the local store holds shows its message box, and one it confirms
// free the verified mark. Escape then brings the log-in back.
TEST(ComicReaderProgram, TheAccountDialogOverTheShellTintsWhatIsNotYetValid)
{
    using namespace AccountDialog;
    tTestTempFolder folder;
    std::filesystem::create_directories(folder.mPathOf("screen"));
    tXvfb server(folder.mPathOf("screen"));
    if (server.mDisplay().empty())
        GTEST_SKIP() << "no X virtual frame buffer";
    tXTestInput input(server.mDisplay());
    if (!input.mIsOpen())
        GTEST_SKIP() << "no XTest on the server";
    tLocalServices users;
    ASSERT_TRUE(users.mStart(folder.mPathOf("store"), "KvdUsrWebSvr"));
    users.mAddAccount("reader", "Secret99");
    const std::string app = CopyApplicationFolder(folder, "0.000000");
    {
        std::ofstream settings(app + "/Settings3.ini", std::ios::binary);
        const std::string line = "KvdUsrWebSvr=" + users.mAddress() + "\r\n";
        settings << '\xFF' << '\xFE';
        for (char c : line)
            settings << c << '\0';
    }
    const pid_t program = SpawnProgram(server, folder, app);
    ASSERT_GT(program, 0);
    tProgramEnder ender(program);
    const std::string shot = folder.mPathOf("screen.png");
    ASSERT_TRUE(WaitForShell(server, shot));
    ASSERT_TRUE(input.mFocusLargestWindow());
    const long centreX = input.mWindowX() + input.mWindowWidth() / 2;
    const long centreY = input.mWindowY() + input.mWindowHeight() / 2;
    ASSERT_GE(input.mWindowHeight(), kPanelHeight);

    // The log-in, then its button: the log-in panel (440 x 348) gives way to
    // the account panel, wider than it.
    ASSERT_TRUE(input.mKey("3", {"Control_L"}));
    ASSERT_TRUE(WaitForPanel(server, shot, centreX - 200, centreY, true));
    input.mClick(int(centreX - 220 + 24 + 84), int(centreY - 174 + 24 + 268 + 16));
    const long left = centreX - kPanelWidth / 2;
    const long top = centreY - kPanelHeight / 2;
    ASSERT_TRUE(WaitForPanel(server, shot, left + 12, centreY, true));
    std::unique_ptr<tPNGImage> opened = Screen(server, shot);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(IsTinted(Pixel(*opened, left + kWellX, top + kFirstNameY)));
    EXPECT_TRUE(IsTinted(Pixel(*opened, left + kWellX, top + kLastNameY)));

    // The first name has the focus; then the user name, and its check.
    for (const char* key : {"A", "d", "a"})
        ASSERT_TRUE(input.mKey(key, key[0] == 'A' ? std::vector<std::string>{"Shift_L"}
                                                  : std::vector<std::string>{}));
    // A name taken: its message box over the account panel, closed with Return.
    input.mClick(int(left + kPadding + 80), int(top + kPadding + 230 + 15));
    for (const char* key : {"r", "e", "a", "d", "e", "r"})
        ASSERT_TRUE(input.mKey(key));
    const int checkX = int(left + kPadding + 212 + 54);
    const int checkY = int(top + kPadding + 229 + 16);
    input.mClick(checkX, checkY);
    ASSERT_TRUE(users.mWaitForRequests("/kvd/Account.cgi", 1, std::chrono::seconds(30)));
    // Within the message panel (440 x 176, centred), over the password well.
    ASSERT_TRUE(WaitForPanel(server, shot, centreX - 100, centreY + 75, true));
    KeepScreen(shot, "ComicReaderCreateAccountNameTaken.png");
    ASSERT_TRUE(input.mKey("Return"));
    ASSERT_TRUE(WaitForPanel(server, shot, centreX - 100, centreY + 75, false));

    // A free one: "newreader" in place of "reader".
    input.mClick(int(left + kPadding + 80), int(top + kPadding + 230 + 15));
    ASSERT_TRUE(input.mKey("Home"));
    for (const char* key : {"n", "e", "w"})
        ASSERT_TRUE(input.mKey(key));
    input.mClick(checkX, checkY);
    ASSERT_TRUE(users.mWaitForRequests("/kvd/Account.cgi", 2, std::chrono::seconds(30)));
    std::unique_ptr<tPNGImage> checked = ScreenWhen(
        server, shot, [&](tPNGImage& screen)
        { return IsVerifiedMark(Pixel(screen, left + kMarkX, top + kMarkY)); });
    KeepScreen(shot, "ComicReaderCreateAccountDialog.png");
    ASSERT_NE(checked, nullptr) << "the verified mark never showed";
    EXPECT_TRUE(IsWhite(Pixel(*checked, left + kWellX, top + kFirstNameY)));
    EXPECT_TRUE(IsTinted(Pixel(*checked, left + kWellX, top + kLastNameY)));
    const std::vector<tLocalServiceRequest> sent = users.mRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].mField("username"), "reader");
    EXPECT_EQ(sent[1].mField("reqtype"), "CHECK");
    EXPECT_EQ(sent[1].mField("username"), "newreader");

    // Escape closes it: the log-in is back.
    ASSERT_TRUE(input.mKey("Escape"));
    EXPECT_TRUE(WaitForPanel(server, shot, left + 12, centreY, false));
    EXPECT_TRUE(WaitForPanel(server, shot, centreX - 200, centreY, true));
    KeepScreen(shot, "ComicReaderCreateAccountClosed.png");
    EXPECT_EQ(ender.mEnd(), 0);
}

// The checkout window's layouts in the skin's look: the window itself with
// its panel, tabs, totals and buttons, and its list's header buttons above two
// of its rows, filled as the window fills them.
namespace CheckoutSkin
{

std::string ReadLayout(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// What a layout file holds inside its UserInterface element.
std::string LayoutBody(const std::string& layout)
{
    const size_t open = layout.find('>', layout.find("<UserInterface"));
    const size_t close = layout.rfind("</UserInterface>");
    return open == std::string::npos || close == std::string::npos
               ? std::string()
               : layout.substr(open + 1, close - open - 1);
}

// The first self-closed element after the name given content.
std::string FillNamed(std::string text, const std::string& name, const std::string& tag,
                      const std::string& content)
{
    const size_t at = text.find("Name=\"" + name + "\"");
    const size_t end = at == std::string::npos ? at : text.find("/>", at);
    if (end != std::string::npos)
        text.replace(end, 2, ">" + content + "</" + tag + ">");
    return text;
}

std::string CheckoutRow(const std::string& row, const char* title, const char* rating,
                        const char* publisher, const char* type, const char* price, bool ticked)
{
    std::string text = FillNamed(row, "Checkout_ListBoxItemTitleLabel", "Label", title);
    text = FillNamed(text, "Checkout_ListBoxItemPublisherLabel", "Label", publisher);
    text = FillNamed(text, "Checkout_ListBoxItemPriceLabel", "Label", price);
    text = FillNamed(text, "Checkout_ListBoxItemTypeDropDown", "DropDownList",
                     std::string("<DropDownListItem>") + type + "</DropDownListItem>");
    const std::string list = "Name=\"Checkout_ListBoxItemTypeDropDown\"";
    text.replace(text.find(list), 0, "InitialSelection=\"0\" ");
    const std::string base = "Skin=\"Checkout_Rating\"";
    text.replace(text.find(base), base.size(),
                 "Skin=\"Checkout_Rating" + std::string(rating) + "\"");
    if (ticked)
        text.replace(text.find("Skin=\"Checkout_ListBoxItemCheckBox\""), 0, "Value=\"Checked\" ");
    return text;
}

} // namespace CheckoutSkin

TEST(ComicReaderSkin, TheCheckoutLayoutsRenderWithTheirTheme)
{
    using namespace CheckoutSkin;
    if (getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    const std::string fonts = std::string(COMIC_READER_APP_FOLDER) + "/Assets/Fonts";
    for (const char* skinName : {"Midnight", "Daylight"})
    {
        SCOPED_TRACE(skinName);
        const bool dark = std::string(skinName) == "Midnight";
        const std::string skin = std::string(COMIC_READER_APP_FOLDER) + "/Skins/" + skinName;
        // The ground under the composed rows: the skin's list colour.
        const std::string ground = dark ? "#0D1117" : "#FFFFFF";
        const std::string window = ReadLayout(skin + "/UIXML/CheckoutWindow.xml");
        const std::string row =
            LayoutBody(ReadLayout(skin + "/UIXML/CheckoutWindow_ListBoxItem.xml"));
        const std::string header =
            LayoutBody(ReadLayout(skin + "/UIXML/CheckoutWindow_HeaderButton.xml"));
        ASSERT_FALSE(window.empty());
        ASSERT_FALSE(row.empty());
        ASSERT_FALSE(header.empty());
        for (const char* name :
             {"Checkout_CartColumnListBox",      "Checkout_CheckoutTabRadioButton",
              "Checkout_WishlistTabRadioButton", "Checkout_CloseButton",
              "Checkout_MoveToButton",           "Checkout_RemoveFromButton",
              "Checkout_ConfirmOrderButton",     "Checkout_RedeemCodeButton",
              "Checkout_AddComicBlocksButton",   "Checkout_MoveToLabel",
              "Checkout_RemoveFromLabel",        "Checkout_CartTotalLabel",
              "Checkout_PromotionTotalLabel",    "Checkout_CodeTotalLabel",
              "Checkout_ChargeTotalLabel",       "Checkout_CheckoutDataLayout",
              "Checkout_WishlistDataLayout",     "Checkout_WishlistTitleLabel",
              "Checkout_WishlistIssueLabel",     "Checkout_WishlistPublisherLabel",
              "Checkout_WishlistWriterLabel",    "Checkout_WishlistArtistLabel",
              "Checkout_WishlistPreviewImage",   "Checkout_WishlistTacIconLayout"})
            EXPECT_NE(window.find(std::string("Name=\"") + name + "\""), std::string::npos) << name;
        // The headers at the widths the window gives a list 700 wide.
        std::string headers;
        const struct
        {
            const char* fCaption;
            int fWidth;
        } columns[] = {{"Title", 161},
                       {"Rating", 100},
                       {"Publisher", 161},
                       {"Purchase Type", 162},
                       {"Price", 100}};
        for (const auto& column : columns)
        {
            std::string button = header;
            button.replace(button.find("/>"), 2,
                           " Width=\"" + std::to_string(column.fWidth) +
                               "\"><Label Skin=\"BlankSquareLabel\" Width=\"FillParent\" "
                               "HorizontalTextAlignment=\"Center\">" +
                               column.fCaption + "</Label></Button>");
            headers += button;
        }
        std::string rows =
            CheckoutRow(row, "Skyward Couriers", "E", "Dark Ink", "Special", "5", true) +
            CheckoutRow(row, "Ninth Harbor Nights", "C-13", "Lantern Press", "Subscription", "3",
                        false);
        const struct
        {
            const char* fName;
            std::string fLayout;
        } layouts[] = {
            {"CheckoutWindow", window},
            {"CheckoutRows", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserInterface "
                             "Theme=\"res://UIXML/Theme.xml\">\n<DockLayout Width=\"FillParent\" "
                             "Height=\"FillParent\" "
                             "Color=\"" +
                                 ground +
                                 "\"><StackLayout Orientation=\"Vertical\" Width=\"700\" "
                                 "Height=\"FitChildren\" HorizontalAlignment=\"Center\" "
                                 "VerticalAlignment=\"Middle\" "
                                 "Color=\"" +
                                 ground +
                                 "\"><StackLayout Orientation=\"Horizontal\" Width=\"FillParent\" "
                                 "Height=\"FitChildren\">" +
                                 headers + "</StackLayout>" + rows +
                                 "</StackLayout></DockLayout>\n</UserInterface>\n"},
        };
        for (const auto& layout : layouts)
        {
            const std::string copy = skin + "/UIXML/Rendered" + std::string(layout.fName) + ".xml";
            {
                std::ofstream file(copy, std::ios::binary);
                file << layout.fLayout;
            }
            const std::string png = std::string(SCREENSHOT_FOLDER) + "/Skin" + layout.fName +
                                    (dark ? "" : "_Daylight") + ".png";
            std::filesystem::remove(png);
            const pid_t tool = Spawn({RENDER_LAYOUT_TO_PNG, "--size", "1024x640", "--assets", skin,
                                      "--fonts", fonts, png, copy},
                                     {"ASAN_OPTIONS=detect_leaks=0"});
            ASSERT_GT(tool, 0);
            EXPECT_EQ(WaitFor(tool, std::chrono::seconds(60)), 0) << layout.fName;
            std::filesystem::remove(copy);
            std::unique_ptr<tPNGImage> picture = LoadPNG(png);
            ASSERT_NE(picture, nullptr) << layout.fName;
            // The window's panel, or the rows' ground: dark in Midnight, light in
            // Daylight.
            const unsigned char* inside = Pixel(*picture, 30, 600);
            const int sum = int(inside[0]) + inside[1] + inside[2];
            if (dark)
                EXPECT_LT(sum, 3 * 60) << layout.fName;
            else
                EXPECT_GT(sum, 3 * 180) << layout.fName;
        }
    }
}

// A person buying two titles: logged in from Ctrl+3, the store's titles come;
// two of them put into the cart, the shell's cart button shows the checkout
// window, and its Confirm Order button buys them and starts their downloads;
// the dialog's Downloads button opens the library's downloads tab, which shows
// both completed, the books unpacked.
TEST(ComicReaderProgram, TwoStoreTitlesBoughtAtTheCheckoutDownloadToTheLibrary)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no X virtual frame buffer";
    tTestTempFolder state;
    tLocalStoreServices store;
    ASSERT_TRUE(store.mStart(state.mPathOf("store")));
    store.fUsers.mAddAccount("reader", "Secret99");
    store.fUsers.mSetCatalogue(6);
    ASSERT_TRUE(
        WriteServedBook(store.fUsers, tLocalServices::mBookID(0), "Store Title 0000", 1 << 16));
    ASSERT_TRUE(
        WriteServedBook(store.fUsers, tLocalServices::mBookID(1), "Store Title 0001", 1 << 16));
    tTestTempFolder folder;
    std::filesystem::create_directories(folder.mPathOf("screen"));
    tXvfb server(folder.mPathOf("screen"));
    if (server.mDisplay().empty())
        GTEST_SKIP() << "no X virtual frame buffer";
    tXTestInput input(server.mDisplay());
    if (!input.mIsOpen())
        GTEST_SKIP() << "no XTest on the server";
    const std::string app = CopyApplicationFolder(folder, "0.000000");
    WriteAppSettings(app + "/Settings3.ini",
                     {"KvdUsrWebSvr=" + store.fUsers.mAddress(),
                      "KvdAsmDelSvr=" + store.fAssets.mAddress(), "DownloadRetryWait=0.01"});
    tProgramEnder ender(SpawnProgram(server, folder, app));
    const std::string shot = folder.mPathOf("screen.png");
    ASSERT_TRUE(WaitForShell(server, shot));
    ASSERT_TRUE(input.mFocusLargestWindow());
    const long centreX = input.mWindowX() + input.mWindowWidth() / 2;
    const long centreY = input.mWindowY() + input.mWindowHeight() / 2;
    ASSERT_TRUE(input.mKey("3", {"Control_L"}));
    ASSERT_TRUE(WaitForPanel(server, shot, centreX - 200, centreY, true)) << "no log-in";
    for (const char* key : {"r", "e", "a", "d", "e", "r", "Tab"})
        ASSERT_TRUE(input.mKey(key));
    for (const char* key : {"S", "e", "c", "r", "e", "t", "9", "9"})
        ASSERT_TRUE(input.mKey(key, key[0] == 'S' ? std::vector<std::string>{"Shift_L"}
                                                  : std::vector<std::string>{}));
    ASSERT_TRUE(input.mKey("Return"));
    ASSERT_TRUE(WaitForPanel(server, shot, centreX - 200, centreY, false)) << "the log-in stayed";
    const int left = input.mWindowX(), top = input.mWindowY();

    // The store's first titles: their names under their covers.
    ASSERT_NE(ScreenWhen(server, shot,
                         [](tPNGImage& screen) {
                             return RowButtonText(screen, 15, 145, 392) > 40 &&
                                    RowButtonText(screen, 219, 349, 392) > 40;
                         }),
              nullptr)
        << "no store titles";
    KeepScreen(shot, "StoreCheckoutTitles.png");
    // Each title's roll-over, its Cart toggle clicked.
    for (const int tile : {0, 1})
    {
        const int x = tile * 204;
        ASSERT_NE(ScreenAfter(
                      server, shot, [&] { input.mMove(left + 98 + x, top + 270); },
                      [&](tPNGImage& screen)
                      { return RowButtonText(screen, 125 + x, 160 + x, 354) > 10; }),
                  nullptr)
            << "no roll-over on title " << tile;
        input.mClick(left + 140 + x, top + 354);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    // The shell's cart button: the checkout window, two titles in its rows,
    // the third row empty, the order button lit.
    constexpr long kRowY[] = {334, 375, 415};
    std::unique_ptr<tPNGImage> cart = ScreenAfter(
        server, shot, [&] { input.mClick(left + 1163, top + 28); },
        [&](tPNGImage& screen)
        {
            return RowButtonText(screen, 196, 319, kRowY[0]) > 20 &&
                   RowButtonText(screen, 196, 319, kRowY[1]) > 20 &&
                   RowButtonText(screen, 196, 319, kRowY[2]) == 0 &&
                   IsAccent(Pixel(screen, 1080, 743));
        });
    KeepScreen(shot, "StoreCheckoutCart.png");
    ASSERT_NE(cart, nullptr) << "no checkout window with the two titles";

    // Confirm Order: both bought and started, the dialog says so.
    std::unique_ptr<tPNGImage> started = ScreenAfter(
        server, shot, [&] { input.mClick(left + 998, top + 743); },
        [](tPNGImage& screen) { return RowButtonText(screen, 497, 807, 467) > 50; });
    KeepScreen(shot, "StoreCheckoutDownloadStarted.png");
    ASSERT_NE(started, nullptr) << "no download-start dialog";
    EXPECT_TRUE(store.fUsers.mWaitForRequests("/kvd/Purchase.cgi", 2, std::chrono::seconds(30)));

    // Its Downloads button: the library's downloads tab, both rows completed
    // with their Read buttons, the books unpacked into the comics folder.
    constexpr long kGaugeRows[] = {kGaugeRow, kGaugeRow + 18};
    std::unique_ptr<tPNGImage> done = ScreenAfter(
        server, shot, [&] { input.mClick(left + 684, top + 561); },
        [&](tPNGImage& screen)
        {
            return IsAccent(Pixel(screen, 340, 46)) && GaugeFill(screen, kGaugeRows[0]) == 0 &&
                   GaugeFill(screen, kGaugeRows[1]) == 0 &&
                   RowButtonText(screen, 1170, 1255, kGaugeRows[0] - 1) > 10 &&
                   RowButtonText(screen, 1170, 1255, kGaugeRows[1] - 1) > 10;
        });
    KeepScreen(shot, "StoreCheckoutDownloadsCompleted.png");
    ASSERT_NE(done, nullptr) << "the downloads tab never showed both completed";
    const std::string comics = folder.mPathOf("documents") + "/PageVale/Comics/";
    for (size_t index : {0u, 1u})
        EXPECT_TRUE(std::filesystem::exists(comics + tLocalServices::mBookID(index) + "/Book.kvdi"))
            << index;
    EXPECT_EQ(store.fUsers.mRequestCount("/kvd/Complete.cgi"), 2u);
    EXPECT_EQ(ender.mEnd(), 0);
}

namespace StoreProgram
{

constexpr tColour kCoverColour{90, 180, 170};
constexpr tColour kLastCoverColour{170, 90, 180};

// A picture of one colour, as the bytes of a PNG file.
std::string PictureBytes(tTestTempFolder& folder, const tColour& colour, unsigned width,
                         unsigned height)
{
    const std::string path = folder.mPathOf("picture.png");
    if (!gWritePNG(path, width, height, colour.fRed, colour.fGreen, colour.fBlue))
        return std::string();
    return ReadText(path);
}

// The store's key on a program not yet logged in, then its log-in panel
// typed into and sent.
::testing::AssertionResult LogInByTheStoreKey(tXvfb& server, tXTestInput& input,
                                              const std::string& shot, long centreX, long centreY)
{
    if (!input.mKey("3", {"Control_L"}))
        return ::testing::AssertionFailure() << "the store's key was not sent";
    if (!WaitForPanel(server, shot, centreX - 200, centreY, true))
        return ::testing::AssertionFailure() << "no log-in";
    for (const char* key : {"r", "e", "a", "d", "e", "r", "Tab"})
        if (!input.mKey(key))
            return ::testing::AssertionFailure() << "a key was not sent";
    for (const char* key : {"S", "e", "c", "r", "e", "t", "9", "9"})
        if (!input.mKey(key, key[0] == 'S' ? std::vector<std::string>{"Shift_L"}
                                           : std::vector<std::string>{}))
            return ::testing::AssertionFailure() << "a key was not sent";
    if (!input.mKey("Return"))
        return ::testing::AssertionFailure() << "the Return key was not sent";
    return ::testing::AssertionSuccess();
}

// The number of tile covers of the colour on the screen: runs of the colour
// along the row through their middle.
long CoversInRow(tPNGImage& screen, const tColour& colour, long y)
{
    long count = 0;
    bool inside = false;
    for (long x = 0; x < long(screen.mGetWidth()); ++x)
    {
        const bool near = Near(Pixel(screen, x, y), colour, 6);
        count += near && !inside ? 1 : 0;
        inside = near;
    }
    return count;
}

// The store of a catalogue of 1,000 titles: the store button asks for the
// log-in, then shows the first page with its covers; the roll-over comes over
// the cover under the mouse, a double click grows the big title box inside
// the window, Escape shrinks it, and the page numbers reach the last page.
TEST(ComicReaderProgram, TheStoreLogsInShowsItsCataloguePagesAndItsBigTitleBox)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no X virtual frame buffer";
    tTestTempFolder folder;
    std::filesystem::create_directories(folder.mPathOf("screen"));
    tXvfb server(folder.mPathOf("screen"));
    if (server.mDisplay().empty())
        GTEST_SKIP() << "no X virtual frame buffer";
    tXTestInput input(server.mDisplay());
    if (!input.mIsOpen())
        GTEST_SKIP() << "no XTest on the server";
    tLocalStoreServices store;
    ASSERT_TRUE(store.mStart(folder.mPathOf("store")));
    store.fUsers.mAddAccount("reader", "Secret99");
    store.fUsers.mSetCatalogue(1000);
    const std::string cover = PictureBytes(folder, kCoverColour, 120, 180);
    const std::string last = PictureBytes(folder, kLastCoverColour, 120, 180);
    ASSERT_FALSE(cover.empty());
    for (size_t i = 0; i < 1000; ++i)
    {
        const std::string id = tLocalServices::mBookID(i);
        store.fUsers.mWriteFile("images/" + id.substr(0, 3) + "/" + id + "/000/Cover.jpg",
                                i < 980 ? cover : last);
    }
    // Three preview pages of the sixth title, the last of the first row.
    const std::string previewed = tLocalServices::mBookID(5);
    for (int page = 0; page < 3; ++page)
        store.fUsers.mWriteFile("previews/" + previewed + "/" + previewed + "_0" +
                                    std::to_string(page + 1) + ".jpg",
                                PictureBytes(folder, kPageColours[page], 300, 450));
    const std::string app = CopyApplicationFolder(folder, "0.000000");
    WriteAppSettings(app + "/Settings3.ini", {"KvdUsrWebSvr=" + store.fUsers.mAddress(),
                                              "KvdAsmDelSvr=" + store.fAssets.mAddress()});
    tProgramEnder ender(
        SpawnProgram(server, folder, app, {}, {"XDG_CACHE_HOME=" + folder.mPathOf("cache")}));
    const std::string shot = folder.mPathOf("screen.png");
    ASSERT_TRUE(WaitForShell(server, shot));
    // The third title of the last catalogue page is in the library: its row
    // shows the owned icon.
    ASSERT_TRUE(InsertStoreRows(folder.mPathOf("documents"),
                                {{tLocalServices::mBookID(802), "Store Title 0802"}}));
    ASSERT_TRUE(input.mFocusLargestWindow());
    const int left = input.mWindowX(), top = input.mWindowY();
    const long centreX = left + input.mWindowWidth() / 2;
    const long centreY = top + input.mWindowHeight() / 2;

    // The store's key: the log-in first.
    ASSERT_TRUE(LogInByTheStoreKey(server, input, shot, centreX, centreY));

    // The new titles first; then the full catalogue's first page, its
    // covers come: two full rows of them.
    ASSERT_NE(ScreenWhen(server, shot,
                         [](tPNGImage& screen)
                         { return BoxOf(screen, kCoverColour, 6).mHeight() > 100; }),
              nullptr)
        << "no new titles";
    input.mClick(left + 240, top + 85);
    std::unique_ptr<tPNGImage> tiles = ScreenWhen(
        server, shot,
        [](tPNGImage& screen)
        {
            const tBox covers = BoxOf(screen, kCoverColour, 6);
            return covers.mHeight() > 300 &&
                   CoversInRow(screen, kCoverColour, covers.fTop + 40) >= 3 &&
                   CoversInRow(screen, kCoverColour, covers.fBottom - 40) >= 3;
        });
    KeepScreen(shot, "StoreTiles.png");
    ASSERT_NE(tiles, nullptr) << "the first page never showed its covers";
    const tBox covers = BoxOf(*tiles, kCoverColour, 6);
    const long perRow = CoversInRow(*tiles, kCoverColour, covers.fTop + 40);
    EXPECT_EQ(BoxOf(*tiles, kLastCoverColour, 6).mWidth(), 0);

    // The mouse on the first cover: the roll-over fades in over its foot.
    long firstRight = covers.fLeft;
    while (Near(Pixel(*tiles, firstRight + 1, covers.fTop + 40), kCoverColour, 6))
        ++firstRight;
    const tBox firstCover{covers.fLeft, covers.fTop, firstRight, covers.fTop + 150};
    // Judged within the first tile, left of the second column and above the
    // second row: the tab bar and the page buttons may still be settling on a
    // slow run. A move the program missed under load is made again, a few
    // pixels on, while nothing at all changed.
    const long rollOverRight = firstRight + 30, rollOverTop = covers.fTop - 4,
               rollOverBottom = covers.fTop + 260;
    const auto rollOver = [&](tPNGImage& screen)
    {
        const tBox changed = ChangedBox(*tiles, screen, rollOverRight, rollOverTop, rollOverBottom);
        return changed.mHeight() > 20 && changed.mHeight() < 80;
    };
    std::unique_ptr<tPNGImage> rolled;
    for (int move = 0; move < 3 && rolled == nullptr; ++move)
    {
        input.mMove(left + int(covers.fLeft + 30 + 4 * move), top + int(covers.fTop + 60));
        const auto until = tClock::now() + std::chrono::seconds(8);
        bool changed = false;
        while (rolled == nullptr && !changed && tClock::now() < until)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            std::unique_ptr<tPNGImage> shown = Screen(server, shot);
            if (shown == nullptr)
                continue;
            if (rollOver(*shown))
                rolled = std::move(shown);
            else
                changed = ChangedBox(*tiles, *shown, rollOverRight, rollOverTop, rollOverBottom).mWidth() > 0;
        }
        if (rolled == nullptr && changed)
            rolled = ScreenWhen(server, shot, rollOver);
        if (changed)
            break;
    }
    KeepScreen(shot, "StoreRollOver.png");
    ASSERT_NE(rolled, nullptr) << "no roll-over";
    const tBox overlay = ChangedBox(*tiles, *rolled, rollOverRight, rollOverTop, rollOverBottom);
    EXPECT_GE(overlay.fLeft, firstCover.fLeft - 2);
    EXPECT_LE(overlay.fRight, firstCover.fRight + 2);
    EXPECT_GT(overlay.fTop, covers.fTop);

    // A double click on the last cover of the row: the big title box grows
    // out of it and stays inside the window's right and bottom edges.
    const long lastX = covers.fRight - 30, lastY = covers.fTop + 60;
    input.mMove(left + int(lastX), top + int(lastY));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    std::unique_ptr<tPNGImage> before = Screen(server, shot);
    ASSERT_NE(before, nullptr);
    input.mClick(left + int(lastX), top + int(lastY));
    input.mClick(left + int(lastX), top + int(lastY));
    std::unique_ptr<tPNGImage> enlarged = ScreenWhen(
        server, shot,
        [&](tPNGImage& screen)
        {
            const tBox changed = ChangedBox(*before, screen);
            return changed.mWidth() > 400 && changed.mHeight() > 300;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    enlarged = Screen(server, shot);
    KeepScreen(shot, "StoreBigTitleBox.png");
    ASSERT_NE(enlarged, nullptr);
    const tBox box = ChangedBox(*before, *enlarged);
    EXPECT_GT(box.mWidth(), 400) << "no big title box";
    EXPECT_LT(box.fRight, long(enlarged->mGetWidth()));
    EXPECT_LT(box.fBottom, long(enlarged->mGetHeight()));

    // Its preview button: the window over everything with page 1, then the
    // next page.
    input.mClick(left + int(box.fRight - 60), top + int(box.fTop + 343));
    ASSERT_NE(ScreenWhen(server, shot,
                         [](tPNGImage& screen)
                         { return BoxOf(screen, kPageColours[0], 6).mHeight() > 300; }),
              nullptr)
        << "no preview page 1";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    KeepScreen(shot, "StorePreviewPage1.png");
    // The next-page button, right of the counter under the page.
    const long buttonsY = top + input.mWindowHeight() - 36;
    std::unique_ptr<tPNGImage> second = ScreenAfter(
        server, shot, [&] { input.mClick(int(centreX + 8), int(buttonsY)); },
        [](tPNGImage& screen) { return BoxOf(screen, kPageColours[1], 6).mHeight() > 300; });
    KeepScreen(shot, "StorePreviewPage2.png");
    EXPECT_NE(second, nullptr) << "no preview page 2";
    ASSERT_TRUE(input.mKey("Escape"));
    EXPECT_NE(ScreenWhen(server, shot,
                         [](tPNGImage& screen)
                         { return BoxOf(screen, kPageColours[1], 6).mWidth() == 0; }),
              nullptr)
        << "Escape left the preview window";
    ASSERT_TRUE(input.mKey("Escape"));
    EXPECT_NE(ScreenWhen(server, shot,
                         [&](tPNGImage& screen)
                         { return ChangedBox(*before, screen).mWidth() < 300; }),
              nullptr)
        << "Escape left the big title box";

    // The page numbers: the right-most one, again and again, until the
    // last titles' covers show.
    input.mMove(left + 5, top + 200);
    std::unique_ptr<tPNGImage> lastPage;
    for (int click = 0; click < 60 && lastPage == nullptr; ++click)
    {
        std::unique_ptr<tPNGImage> screen = Screen(server, shot);
        ASSERT_NE(screen, nullptr);
        // The page buttons' row, under the tiles: the right-most run.
        const long y = long(screen->mGetHeight()) - 70;
        const std::vector<std::pair<long, long>> runs = Runs(*screen, 4, y);
        ASSERT_FALSE(runs.empty()) << "no page buttons";
        long x = -1;
        for (const auto& run : runs)
            if (run.first < 600 && run.second - run.first >= 8)
                x = (run.first + run.second) / 2;
        ASSERT_GE(x, 0);
        input.mClick(left + int(x), top + int(y));
        // Until the buttons' row changes, or the last covers come.
        const auto until = tClock::now() + std::chrono::seconds(4);
        while (lastPage == nullptr && tClock::now() < until)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            std::unique_ptr<tPNGImage> shown = Screen(server, shot);
            if (shown == nullptr)
                continue;
            if (BoxOf(*shown, kLastCoverColour, 6).mWidth() > 0)
                lastPage = std::move(shown);
            else if (ChangedBox(*screen, *shown, -1, long(shown->mGetHeight()) - 100).mWidth() > 0)
                break;
        }
    }
    KeepScreen(shot, "StoreLastPage.png");
    ASSERT_NE(lastPage, nullptr) << "the last page never showed";

    // The list view: rows with their cart toggles.
    input.mClick(left + 1196, top + 82);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    std::unique_ptr<tPNGImage> rows = ScreenAfter(
        server, shot, [&] { input.mClick(left + 1175, top + 127); },
        [](tPNGImage& screen) { return BoxOf(screen, kLastCoverColour, 6).mWidth() == 0; });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    KeepScreen(shot, "StoreListView.png");
    ASSERT_NE(rows, nullptr) << "no list view";
    rows = Screen(server, shot);
    ASSERT_NE(rows, nullptr);

    // Every column beside the information box: the first row's cart toggle
    // (its column's middle) checked by a click; the owned icon in the third
    // row's last column, which a row of the same shading without it lacks.
    constexpr long kCartX = 868, kOwnedLeft = 904, kOwnedRight = 970;
    constexpr long kFirstRowTop = 221, kRowStep = 18;
    const auto differs = [](tPNGImage& a, long aTop, tPNGImage& b, long bTop, long from, long to)
    {
        long count = 0;
        for (long y = 2; y < kRowStep - 2; ++y)
            for (long x = from; x <= to; ++x)
            {
                const unsigned char* p = Pixel(a, x, aTop + y);
                if (!Near(Pixel(b, x, bTop + y), tColour{p[2], p[1], p[0]}, 24))
                    ++count;
            }
        return count;
    };
    EXPECT_GT(differs(*rows, kFirstRowTop + 2 * kRowStep, *rows, kFirstRowTop + 4 * kRowStep,
                      kOwnedLeft, kOwnedRight),
              20)
        << "no owned icon on the owned title's row";
    EXPECT_EQ(
        differs(*rows, kFirstRowTop, *rows, kFirstRowTop + 4 * kRowStep, kOwnedLeft, kOwnedRight),
        0)
        << "an owned icon on a title the library lacks";
    input.mMove(left + int(kCartX), top + int(kFirstRowTop + kRowStep / 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::unique_ptr<tPNGImage> hovered = Screen(server, shot);
    ASSERT_NE(hovered, nullptr);
    std::unique_ptr<tPNGImage> carted = ScreenAfter(
        server, shot,
        [&] { input.mClick(left + int(kCartX), top + int(kFirstRowTop + kRowStep / 2)); },
        [&](tPNGImage& screen) {
            return differs(*hovered, kFirstRowTop, screen, kFirstRowTop, kCartX - 30, kCartX + 30) >
                   40;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    KeepScreen(shot, "StoreListViewCart.png");
    EXPECT_NE(carted, nullptr) << "the cart toggle never showed checked";
    EXPECT_GE(perRow, 3);
    EXPECT_EQ(ender.mEnd(), 0);
}

} // namespace StoreProgram


namespace SkinListRows
{

// The skins list's selected row on the skins tab: the rows of its highlight
// band (the pixel near the row's right end in the highlight colour) and the
// lowest row of text in it; bottom < 0 when no band shows.
struct tBand
{
    long fTop = -1, fBottom = -1, fLowestText = -1;
};

tBand SelectedRow(tPNGImage& screen, long left, long top)
{
    const tColour highlight{0x3D, 0x5A, 0x9E};
    tBand band;
    for (long y = top + 1; y < top + 128; ++y)
    {
        if (!Near(Pixel(screen, left + 200, y), highlight, 8))
            continue;
        if (band.fTop < 0)
            band.fTop = y;
        band.fBottom = y;
        for (long x = left + 2; x < left + 150; ++x)
            if (!Near(Pixel(screen, x, y), highlight, 24))
                band.fLowestText = y;
    }
    return band;
}

} // namespace SkinListRows

// The skins list's rows hold their text whole: under the selected row's
// text (the descender of the "g" of "Midnight" the lowest of it) at least
// one row of the band is left clear.
TEST(ComicReaderProgram, TheSkinsListsRowsKeepTheDescendersOfTheirNames)
{
    tProgramRun run("");
    if (!run.mCanRun())
        GTEST_SKIP() << "no X virtual frame buffer with XTest";
    tXvfb& server = run.fServer;
    tXTestInput& input = *run.fInput;
    const std::string shot = run.mShot();
    ASSERT_TRUE(WaitForShell(server, shot));
    tOptionsHand hand(server, input, shot);
    ASSERT_TRUE(hand.mBegin());
    ASSERT_NE(hand.mWhen([](tPNGImage& s) { return tOptionsHand::mBarIs(s, kMidnightBar); }),
              nullptr);
    ASSERT_NE(hand.mOpen(), nullptr) << "the options window never showed";
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    hand.mTab(1);
    std::unique_ptr<tPNGImage> tab = hand.mWhen(
        [&](tPNGImage& s)
        {
            return hand.mFindList(s) &&
                   SkinListRows::SelectedRow(s, hand.fListLeft, hand.fListTop).fLowestText >= 0;
        });
    ASSERT_NE(tab, nullptr) << "no skins list with its skin selected";
    KeepScreen(shot, "ComicReaderOptionsSkinRows.png");
    const SkinListRows::tBand band = SkinListRows::SelectedRow(*tab, hand.fListLeft, hand.fListTop);
    EXPECT_LT(band.fLowestText, band.fBottom) << "the text runs to the row's bottom edge";
    EXPECT_EQ(run.fEnder->mEnd(), 0);
}

namespace StoreFeaturedProgram
{

using StoreProgram::kCoverColour;
using StoreProgram::LogInByTheStoreKey;
using StoreProgram::PictureBytes;

// With a skin of the other layout kind the store brings its own top-right
// buttons: the featured titles' button shows the featured-titles window over
// the store, the view's options and page buttons hidden under it, and a second
// click takes it away.
TEST(ComicReaderProgram, TheStoresFeaturedTitlesButtonShowsItsWindowOverTheStore)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no X virtual frame buffer";
    tTestTempFolder folder;
    std::filesystem::create_directories(folder.mPathOf("screen"));
    tXvfb server(folder.mPathOf("screen"));
    if (server.mDisplay().empty())
        GTEST_SKIP() << "no X virtual frame buffer";
    tXTestInput input(server.mDisplay());
    if (!input.mIsOpen())
        GTEST_SKIP() << "no XTest on the server";
    tLocalStoreServices store;
    ASSERT_TRUE(store.mStart(folder.mPathOf("store")));
    store.fUsers.mAddAccount("reader", "Secret99");
    store.fUsers.mSetCatalogue(40);
    const std::string cover = PictureBytes(folder, kCoverColour, 120, 180);
    ASSERT_FALSE(cover.empty());
    for (size_t i = 0; i < 40; ++i)
    {
        const std::string id = tLocalServices::mBookID(i);
        store.fUsers.mWriteFile("images/" + id.substr(0, 3) + "/" + id + "/000/Cover.jpg", cover);
    }
    const std::string app = CopyApplicationFolder(folder, "0.000000");
    const std::string boxed = app + "/Skins/Boxed";
    std::filesystem::copy(app + "/Skins/Midnight", boxed, std::filesystem::copy_options::recursive);
    std::ofstream(boxed + "/Manifest.xml", std::ios::binary)
        << "<Manifest><Skin><Name>Boxed</Name><Layout>pc</Layout></Skin></Manifest>";
    WriteAppSettings(app + "/Settings3.ini", {"KvdUsrWebSvr=" + store.fUsers.mAddress(),
                                              "KvdAsmDelSvr=" + store.fAssets.mAddress(),
                                              "UITheme=Boxed"});
    tProgramEnder ender(SpawnProgram(server, folder, app, {},
                                     {"XDG_CACHE_HOME=" + folder.mPathOf("cache")}));
    const std::string shot = folder.mPathOf("screen.png");
    ASSERT_TRUE(WaitForShell(server, shot));
    ASSERT_TRUE(input.mFocusLargestWindow());
    const int left = input.mWindowX(), top = input.mWindowY();
    const long centreX = left + input.mWindowWidth() / 2;
    const long centreY = top + input.mWindowHeight() / 2;

    ASSERT_TRUE(LogInByTheStoreKey(server, input, shot, centreX, centreY));
    std::unique_ptr<tPNGImage> tiles =
        ScreenWhen(server, shot,
                   [](tPNGImage& screen)
                   { return BoxOf(screen, kCoverColour, 6).mHeight() > 100; });
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    tiles = Screen(server, shot);
    ASSERT_NE(tiles, nullptr) << "the store never showed its titles";

    // Pixels unlike those of the first tiles' screen in a rectangle.
    const auto changed = [&](tPNGImage& screen, long x0, long y0, long x1, long y1)
    {
        long count = 0;
        for (long y = y0; y <= y1; ++y)
            for (long x = x0; x <= x1; ++x)
            {
                const unsigned char* p = Pixel(*tiles, x, y);
                if (!Near(Pixel(screen, x, y), tColour{p[2], p[1], p[0]}, 24))
                    ++count;
            }
        return count;
    };
    // The view's drop-down list at the right of the tabs' row; the middle of
    // the window; the star of the store's featured titles' button.
    const auto dropDown = [&](tPNGImage& s) { return changed(s, 1150, 68, 1250, 96); };
    const auto middle = [&](tPNGImage& s) { return changed(s, 420, 300, 860, 700); };
    constexpr int kFeaturedButton[] = {945, 28};
    input.mMove(left + kFeaturedButton[0], top + kFeaturedButton[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::unique_ptr<tPNGImage> featured = ScreenAfter(
        server, shot, [&] { input.mClick(left + kFeaturedButton[0], top + kFeaturedButton[1]); },
        [&](tPNGImage& s) { return middle(s) > 20000; });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    featured = Screen(server, shot);
    KeepScreen(shot, "StoreFeaturedTitles.png");
    ASSERT_NE(featured, nullptr);
    EXPECT_GT(middle(*featured), 20000) << "no featured-titles window";
    EXPECT_GT(dropDown(*featured), 300) << "the view's drop-down list stayed";

    std::unique_ptr<tPNGImage> back = ScreenAfter(
        server, shot, [&] { input.mClick(left + kFeaturedButton[0], top + kFeaturedButton[1]); },
        [&](tPNGImage& s) { return middle(s) < 200; });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    back = Screen(server, shot);
    KeepScreen(shot, "StoreFeaturedTitlesHidden.png");
    ASSERT_NE(back, nullptr);
    EXPECT_LT(middle(*back), 200) << "the featured-titles window stayed";
    EXPECT_LT(dropDown(*back), 30) << "the view's drop-down list did not come back";
    EXPECT_EQ(ender.mEnd(), 0);
}

} // namespace StoreFeaturedProgram
