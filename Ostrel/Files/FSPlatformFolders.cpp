// The platform's folders on Linux, all in one place:
//   preferences  $XDG_CONFIG_HOME, else ~/.config
//   temporary    the user's private cache folder: "PageVale" in $XDG_CACHE_HOME,
//                else in ~/.cache, made 0700. Downloaded covers, previews and
//                catalogue blocks under names a server chooses lie there, so
//                no other user may reach it: an existing one that is not a
//                folder of this user is refused (empty), one open to others
//                is closed to them.
//   documents    the XDG documents folder ($XDG_DOCUMENTS_DIR, else the entry in
//                user-dirs.dirs of the preferences folder), else ~/Documents
//   application  the folder of the running executable
//   machine-wide (no caller) and "none": empty

#include "Files/FileSystem.h"

#include "IOInterface/qNativePath.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// An environment value that is an absolute path, else empty.
std::string AbsoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return std::string();
    return value;
}

std::string HomeFolder()
{
    std::string home = AbsoluteFromEnvironment("HOME");
    if (home.empty())
    {
        if (const struct passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir)
            home = user->pw_dir;
    }
    return home;
}

std::string WithoutTrailingSeparators(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string ConfigFolder()
{
    const std::string config = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
    if (!config.empty())
        return config;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.config";
}

// The XDG_DOCUMENTS_DIR line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string DocumentsFromUserDirs(const std::string& config, const std::string& home)
{
    if (config.empty())
        return std::string();
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line))
    {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0 && !home.empty())
            value = home + value.substr(5);
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return std::string();
}

std::string DocumentsFolder()
{
    std::string documents = AbsoluteFromEnvironment("XDG_DOCUMENTS_DIR");
    const std::string home = HomeFolder();
    if (documents.empty())
        documents = DocumentsFromUserDirs(ConfigFolder(), home);
    if (documents.empty() && !home.empty())
        documents = home + "/Documents";
    return documents;
}

constexpr const char* kCacheFolderName = "PageVale";

// Makes every missing folder of path, each private to the user.
bool MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1))
    {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

void RefuseCacheFolder(const std::string& folder, const char* why)
{
    std::fprintf(stderr, "private cache folder %s refused: %s\n", folder.c_str(), why);
}

std::string PrivateCacheFolder()
{
    std::string base = AbsoluteFromEnvironment("XDG_CACHE_HOME");
    if (base.empty())
    {
        const std::string home = HomeFolder();
        if (home.empty())
            return std::string();
        base = home + "/.cache";
    }
    const std::string folder = WithoutTrailingSeparators(base) + "/" + kCacheFolderName;
    if (!MakeFolders(folder))
    {
        RefuseCacheFolder(folder, std::strerror(errno));
        return std::string();
    }
    // Checked and mended through the opened folder itself, so that nothing
    // put in its place between the steps is followed.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
    {
        RefuseCacheFolder(folder, "not a folder");
        return std::string();
    }
    struct stat status
    {
    };
    const char* refusal = nullptr;
    if (::fstat(fd, &status) != 0 || !S_ISDIR(status.st_mode))
        refusal = "not a folder";
    else if (status.st_uid != ::geteuid())
        refusal = "owned by another user";
    else if ((status.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
        refusal = "open to other users and cannot be closed to them";
    ::close(fd);
    if (refusal != nullptr)
    {
        RefuseCacheFolder(folder, refusal);
        return std::string();
    }
    return folder;
}

tString Neutral(const std::string& native)
{
    tString neutral;
    FS_GetNeutralPath(qPathFromNativeBytes(native.c_str(), static_cast<long>(native.size())),
                      neutral);
    return neutral;
}

} // namespace

void FS_GetSystemDir(eFSsysDir which, tString& folder)
{
    folder = tString();
    std::string native;
    switch (which)
    {
    case kFSUserPreferencesDir:
        native = ConfigFolder();
        break;
    case kFSTemporaryDir:
        native = PrivateCacheFolder();
        break;
    case kFSUserDocumentsDir:
        native = DocumentsFolder();
        break;
    case kFSNoDir:
    case kFSApplicationSupportDir:
    default:
        break;
    }
    if (!native.empty())
        folder = Neutral(WithoutTrailingSeparators(native));
}

std::string FS_GetExecutablePath()
{
    char path[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", path, PATH_MAX);
    if (n <= 0)
        return std::string();
    return std::string(path, static_cast<size_t>(n));
}

void FS_GetAppRootDir(tString& folder)
{
    const std::string executable = FS_GetExecutablePath();
    const size_t slash = executable.rfind('/');
    folder = slash == std::string::npos ? tString()
                                        : Neutral(executable.substr(0, slash > 0 ? slash : 1));
}

void FS_GetAppName(tString& name)
{
    std::string executable = FS_GetExecutablePath();
    executable = executable.substr(executable.rfind('/') + 1);
    const size_t dot = executable.rfind('.');
    if (dot != std::string::npos && dot > 0)
        executable.resize(dot);
    name = Neutral(executable);
}
