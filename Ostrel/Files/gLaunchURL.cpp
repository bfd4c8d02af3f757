// Handing a URL or a file to the platform's opener. Links reach here from outside
// (feeds, hot spots in store books), so only web addresses and existing files are
// handed over, and always as one argument of the opener, never through a shell.

#include "Files/tIOUtils.h"

#include "IOInterface/qNativePath.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

const char* gLaunchURLProgram = "xdg-open";

namespace
{

bool HasWebScheme(const char* text)
{
    for (const char* scheme : {"http://", "https://"})
    {
        if (strncasecmp(text, scheme, std::strlen(scheme)) == 0)
            return text[std::strlen(scheme)] != 0;
    }
    return false;
}

bool IsExistingFile(const char* path)
{
    struct stat info;
    return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool MayBeHandedOver(const char* text)
{
    // A leading '-' would read as an option of the opener.
    if (text == nullptr || text[0] == 0 || text[0] == '-')
        return false;
    for (const char* c = text; *c != 0; ++c)
    {
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F)
            return false;
    }
    return HasWebScheme(text) || IsExistingFile(text);
}

} // namespace

bool gLaunchURL(const char* url, bool)
{
    if (!MayBeHandedOver(url))
        return false;
    std::string program = gLaunchURLProgram != nullptr ? gLaunchURLProgram : "";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (program.empty() ||
        ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    // The opener may stay until the document is closed: reap it without waiting here.
    std::thread(
        [child]
        {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
            {
            }
        })
        .detach();
    return true;
}

bool gLaunchURL(const tString& url, bool unused)
{
    // UTF-8: the form file names and URLs take on this platform.
    const std::string text = qNativePathBytes(url);
    return gLaunchURL(text.c_str(), unused);
}
