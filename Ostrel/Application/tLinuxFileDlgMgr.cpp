/*
 * Lets the user choose files by running zenity, or kdialog where only that is on PATH, as a child
 * process. mCreateFileDialog turns the filter into extensions and builds the program's arguments.
 * Run spawns the program with its stdout piped back, and the output is split into lines and made
 * into neutral paths. The Running map and its lock are shared between Run and mEndRunningDialogs,
 * so another thread can signal dialogs that are still open. Every public open or save call goes
 * through mCreateFileDialog with one of the four kinds.
 */
#include "Application/tLinuxFileDlgMgr.h"

#include "Application/OstrelApplication.h"
#include "Application/tOSDialog.h"
#include "BasicEngine/qdelete.h"
#include "Files/FileSystem.h"
#include "IOInterface/qNativePath.h"
#include "Files/tFSFileSystemObject.h"
#include "StringsAndText/gStrFunctions.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The current environment, handed to posix_spawnp so the dialog sees the same DISPLAY, PATH and
// locale as the application.
extern char** environ;

namespace
{

// A null text gives an empty string, which the argument builders read as no title.
std::string Utf8(const tString* text)
{
    return text != nullptr ? gStringUTF8(*text) : std::string();
}

// Checks each colon-separated PATH entry for an executable file named program, skipping empty
// entries. For example, "/usr/bin::/bin" tries /usr/bin/zenity and then /bin/zenity. The condition
// start <= size lets a trailing ':' reach one last, empty field, which is skipped.
bool OnPath(const char* program)
{
    const char* path = getenv("PATH");
    if (path == nullptr)
        return false;
    std::string folders = path;
    size_t start = 0;
    while (start <= folders.size())
    {
        const size_t end = folders.find(':', start);
        const std::string folder =
            folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

void Alert(const char* text)
{
    // The alert is shown and then deleted by unique_ptr when the function returns.
    std::unique_ptr<tOSDialog> alert(tOSDialog::mGetNewDialog());
    alert->mAddMessageBodyText(tString(text));
    alert->mShowDialog();
}

using tClock = std::chrono::steady_clock;

// The dialog programs running, by process id, with the time they were first
// asked to end (none yet: the epoch). An entry leaves only while its process
// is still a zombie, so its id (and group id) cannot have been reused when it
// is signalled under the lock.
std::mutex& RunningLock()
{
    static std::mutex lock;
    return lock;
}

std::map<pid_t, tClock::time_point>& Running()
{
    static std::map<pid_t, tClock::time_point> running;
    return running;
}

// Runs the program with the arguments, no shell, in a process group of its
// own (so that ending it ends what it started); its output, and whether it
// ended with status 0.
bool Run(const std::vector<std::string>& args, std::string& output)
{
    // O_CLOEXEC keeps both pipe ends out of this and any other spawned program. The child still
    // gets the write end as stdout, because dup2 clears that flag on the new descriptor.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    // stdin comes from /dev/null, so the dialog never reads the application's input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // With process group 0 the child leads a new group whose id is its own pid, which is why
    // kill(-child, ...) reaches it and anything it started.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    // The c_str pointers stay valid for the spawn because args outlives argv.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int spawned = 0;
    {
        // Spawning and registering under one lock means mEndRunningDialogs either runs before the
        // child exists or sees its entry.
        std::lock_guard<std::mutex> lock(RunningLock());
        spawned = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
        if (spawned == 0)
            Running()[child] = tClock::time_point();
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end, so read returns 0 once every holder of the child's stdout
    // has exited.
    close(pipeFds[1]);
    if (spawned != 0)
    {
        close(pipeFds[0]);
        return false;
    }
    char buffer[4096];
    for (;;)
    {
        // Reads until end of file. EINTR is retried, and any other error stops the reading with
        // what was read so far.
        const ssize_t n = read(pipeFds[0], buffer, sizeof(buffer));
        if (n > 0)
            output.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(pipeFds[0]);
    // Ended but not reaped: off the list first, then reaped.
    siginfo_t info{};
    // WNOWAIT blocks until the child has exited but leaves it a zombie, so its pid and group id
    // stay taken while it is still in Running.
    while (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR)
    {
    }
    {
        std::lock_guard<std::mutex> lock(RunningLock());
        Running().erase(child);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    // A child ended by a signal, such as one from mEndRunningDialogs, is not WIFEXITED and so
    // counts as not confirmed, and so does a nonzero exit.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// kOpenSeveral adds a newline separator so that multiple paths split like one. For example,
// extensions cbz and cbr give "--file-filter=*.cbz *.cbr", and the folder /books gives
// --filename=/books/, whose trailing slash starts the dialog inside that folder.
std::vector<std::string> ZenityArguments(int kind, const std::string& message,
                                         const std::vector<std::string>* extensions,
                                         const std::string& folder)
{
    std::vector<std::string> args = {"zenity", "--file-selection"};
    if (kind == tLinuxFileDlgMgr::kOpenSeveral)
        args.insert(args.end(), {"--multiple", "--separator=\n"});
    if (kind == tLinuxFileDlgMgr::kChooseFolder)
        args.push_back("--directory");
    if (kind == tLinuxFileDlgMgr::kSave)
        args.push_back("--save");
    if (!message.empty())
        args.push_back("--title=" + message);
    if (!folder.empty())
        args.push_back("--filename=" + folder + (folder.back() == '/' ? "" : "/"));
    if (extensions != nullptr && !extensions->empty())
    {
        std::string patterns;
        for (const std::string& extension : *extensions)
            patterns += (patterns.empty() ? "*." : " *.") + extension;
        args.push_back("--file-filter=" + patterns);
    }
    return args;
}

// Without a folder the start is ".". A folder choice returns before any filter or multiple flags
// are added. Otherwise the pattern string follows the start path as its own argument, and
// kOpenSeveral asks for one path per output line.
std::vector<std::string> KDialogArguments(int kind, const std::string& message,
                                          const std::vector<std::string>* extensions,
                                          const std::string& folder)
{
    std::string patterns;
    if (extensions != nullptr)
        for (const std::string& extension : *extensions)
            patterns += (patterns.empty() ? "*." : " *.") + extension;
    const std::string start = folder.empty() ? "." : folder;
    std::vector<std::string> args = {"kdialog"};
    if (!message.empty())
        args.insert(args.end(), {"--title", message});
    switch (kind)
    {
    case tLinuxFileDlgMgr::kChooseFolder:
        args.insert(args.end(), {"--getexistingdirectory", start});
        return args;
    case tLinuxFileDlgMgr::kSave:
        args.insert(args.end(), {"--getsavefilename", start});
        break;
    default:
        args.insert(args.end(), {"--getopenfilename", start});
        break;
    }
    if (!patterns.empty())
        args.push_back(patterns);
    if (kind == tLinuxFileDlgMgr::kOpenSeveral)
        args.insert(args.end(), {"--multiple", "--separate-output"});
    return args;
}

tString Neutral(const std::string& native)
{
    // The program's output bytes become a tString by the native path conversion, and then the
    // engine's neutral path form.
    const tString text = qPathFromNativeBytes(native.data(), static_cast<long>(native.size()));
    tString neutral;
    FS_GetNeutralPath(text, neutral);
    return neutral;
}

} // namespace

tFileDlgMgr* tFileDlgMgr::mGetNewFileDlgMgr(void*)
{
    return new tLinuxFileDlgMgr;
}

// Splits at ';' and strips '*' and '.' from both ends of each piece. For example, "*.cbz;*.cbr"
// has the pieces "*.cbz" (first 2, last 4, giving cbz) and "*.cbr". A piece made only of those
// characters, such as "*.*" or an empty one, adds nothing.
std::vector<std::string> tLinuxFileDlgMgr::mExtensionsFromFilter(const std::string& filter)
{
    std::vector<std::string> extensions;
    size_t start = 0;
    while (start <= filter.size())
    {
        size_t end = filter.find(';', start);
        if (end == std::string::npos)
            end = filter.size();
        std::string piece = filter.substr(start, end - start);
        const size_t first = piece.find_first_not_of("*.");
        const size_t last = piece.find_last_not_of("*.");
        if (first != std::string::npos)
            extensions.push_back(piece.substr(first, last - first + 1));
        start = end + 1;
    }
    return extensions;
}

// The first call sets each entry's time and sends SIGTERM to its process group, and calls made
// more than 2 s after that send SIGKILL. The count is taken under the lock, so it includes dialogs
// just signalled that have not yet exited.
int tLinuxFileDlgMgr::mEndRunningDialogs()
{
    const tClock::time_point now = tClock::now();
    std::lock_guard<std::mutex> lock(RunningLock());
    for (auto& [child, asked] : Running())
    {
        if (asked == tClock::time_point())
        {
            asked = now;
            kill(-child, SIGTERM);
        }
        else if (now - asked > std::chrono::seconds(2))
            kill(-child, SIGKILL);
    }
    return static_cast<int>(Running().size());
}

bool tLinuxFileDlgMgr::mCreateFileDialog(int kind, const tString* message, const tString* filter,
                                         const tString* folder, void* result)
{
    // An unknown kind or a null result fails at once, before any program is looked for or any
    // state is changed.
    if (kind < kOpenOne || kind > kSave || result == nullptr)
        return false;
    // zenity is preferred when both programs are installed.
    const bool zenity = OnPath("zenity");
    if (!zenity && !OnPath("kdialog"))
    {
        Alert("No file dialog is available: install zenity or kdialog.");
        return false;
    }
    // Conversion stays off while the call blocks; no return comes between here and the line that
    // turns it back on.
    OstrelApplication::mShared().mSetConvertEvents(false);

    const std::vector<std::string> extensions =
        filter != nullptr ? mExtensionsFromFilter(Utf8(filter)) : std::vector<std::string>();
    const std::string text = Utf8(message);
    const std::string start = folder != nullptr ? qNativePathBytes(*folder) : std::string();
    // Folder choices get no filter. A filter that yields no extensions leaves an empty list, which
    // neither builder turns into a filter option.
    const std::vector<std::string>* allowed =
        filter != nullptr && kind != kChooseFolder ? &extensions : nullptr;
    const std::vector<std::string> args = zenity ? ZenityArguments(kind, text, allowed, start)
                                                 : KDialogArguments(kind, text, allowed, start);
    std::string output;
    // The output is split even on failure, but confirmed then stays false, so nothing is written
    // to result.
    bool confirmed = Run(args, output);

    std::vector<std::string> chosen;
    size_t at = 0;
    // Lines are split at '\n' and empty ones are skipped. For example, "/a\n/b\n" gives /a and /b.
    // Kinds other than kOpenSeveral keep the first line only.
    while (at < output.size())
    {
        size_t end = output.find('\n', at);
        if (end == std::string::npos)
            end = output.size();
        if (end > at)
            chosen.push_back(output.substr(at, end - at));
        at = end + 1;
    }
    if (kind != kOpenSeveral && chosen.size() > 1)
        chosen.resize(1);
    // A program that exits 0 but prints no path counts as cancelled.
    confirmed = confirmed && !chosen.empty();
    if (confirmed)
    {
        // The type of result follows the kind: a tString for kSave, a vector of paths appended to
        // for the others.
        if (kind == kSave)
            *static_cast<tString*>(result) = Neutral(chosen.front());
        else
            for (const std::string& path : chosen)
                static_cast<std::vector<tString>*>(result)->push_back(Neutral(path));
    }

    OstrelApplication::mShared().mSetConvertEvents(true);
    return confirmed;
}

tFSFileSystemObject* tLinuxFileDlgMgr::mGetFileForRead(const tString* message,
                                                       const tString* filter, const tString* folder)
{
    std::vector<tString> paths;
    // Opens the first chosen path for binary reading. It returns null on cancel, and also when
    // FS_FileOpen gives null.
    if (!mCreateFileDialog(kOpenOne, message, filter, folder, &paths) || paths.empty())
        return nullptr;
    return FS_FileOpen(paths.front(), "rb", nullptr);
}

tFSFileSystemObject* tLinuxFileDlgMgr::mGetFileForWrite(const tString* message,
                                                        const tString* filter,
                                                        const tString* folder)
{
    // Asks again after each file that fails to open, with an alert, until one opens or the user
    // cancels. An object that came back with an error is deleted before the retry.
    for (;;)
    {
        tString path;
        if (!mCreateFileDialog(kSave, message, filter, folder, &path))
            return nullptr;
        eFSerr result = kFSOtherError;
        tFSFileSystemObject* file = FS_FileOpen(path, "wb", &result);
        if (result == kFSNoErr && file != nullptr)
            return file;
        qdelete(file);
        Alert("Unable to write file. Make sure you have selected a writable directory.");
    }
}

bool tLinuxFileDlgMgr::mGetFilePathsForRead(std::vector<tString>& paths, bool several,
                                            const tString* message, const tString* filter,
                                            const tString* folder)
{
    // Paths are appended to those already in the vector.
    return mCreateFileDialog(several ? kOpenSeveral : kOpenOne, message, filter, folder, &paths);
}

void tLinuxFileDlgMgr::mGetFolderPathForRead(tString& path, const tString* message,
                                             const tString* folder)
{
    std::vector<tString> chosen;
    // path is left unchanged when the choice is cancelled.
    if (mCreateFileDialog(kChooseFolder, message, nullptr, folder, &chosen) && !chosen.empty())
        path = chosen.front();
}

bool tLinuxFileDlgMgr::mGetFilePathForWrite(tString& path, const tString* message,
                                            const tString* filter, const tString* folder)
{
    return mCreateFileDialog(kSave, message, filter, folder, &path);
}
