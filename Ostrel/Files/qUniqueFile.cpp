/*
 * Wraps mkdtemp and mkostemps on a writable copy of the pattern, since both rewrite the 'X'
 * characters in place. The descriptor is closed at once, so only the name is returned.
 */
#include "Files/qUniqueFile.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

std::string qMakeUniqueFile(const std::string& pattern, int suffixLength, bool folder)
{
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (folder)
    {
        // A folder pattern cannot carry a suffix.
        if (suffixLength != 0 || ::mkdtemp(name.data()) == nullptr)
            return std::string();
        return std::string(name.data());
    }
    const int file = ::mkostemps(name.data(), suffixLength, O_CLOEXEC);
    if (file < 0)
        return std::string();
    ::close(file);
    return std::string(name.data());
}

std::string qMakeUniqueSibling(const std::string& target, const char* tag, bool folder)
{
    const size_t slash = target.rfind('/');
    const std::string dir =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // For example, "/d/f.txt" with tag ".new" becomes the pattern "/d/.f.txt.newXXXXXX".
    return qMakeUniqueFile(dir + "." + name + tag + "XXXXXX", 0, folder);
}
