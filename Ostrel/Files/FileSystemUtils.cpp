/*
 * Joins paths in neutral form with the FS_ functions and converts them to native bytes for the C
 * library. Names are created through qMakeUniqueFile and converted back to tString.
 */
#include "Files/FileSystemUtils.h"

#include "Files/FileSystem.h"
#include "Files/qUniqueFile.h"
#include "IOInterface/qNativePath.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <unistd.h>
#include <vector>

namespace
{

// Characters of a unique part: mkstemp fills only the last six.
std::string RandomLetters(size_t count)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::vector<unsigned char> bytes(count);
    if (::getrandom(bytes.data(), count, 0) != static_cast<ssize_t>(count))
        return std::string(count, 'X');
    std::string letters;
    for (unsigned char b : bytes)
        letters += kLetters[b % 62];
    return letters;
}

} // namespace

void FileSystemUtils::mGetNativePath(const tString& relative, tString& native)
{
    tString root;
    FS_GetAppRootDir(root);
    tString joined;
    // For an absolute relative path the join fails and leaves joined empty, so native comes out
    // empty.
    FS_JoinPaths(root, relative, joined);
    FS_GetNativePath(joined, native);
}

bool FileSystemUtils::mCreateAndDeleteTemporaryFile(const tString& folder)
{
    // A unique name: an existing file of the user's is never emptied or removed.
    const std::string made = qMakeUniqueFile(qNativePathBytes(folder) + "/delete_me-XXXXXX", 0);
    if (made.empty())
        return false;
    ::unlink(made.c_str());
    return true;
}

void FileSystemUtils::mGenerateTempUniqueFilename(const tString& prefix, tString& path,
                                                  const tString& suffix)
{
    path = tString();
    tString folder;
    FS_GetSystemDir(kFSTemporaryDir, folder);
    tString name = prefix;
    // 16 characters: ten random ones, then the six mkstemp makes unique.
    name.mAppendString(RandomLetters(10).c_str());
    name.mAppendString("XXXXXX");
    name.mAppendString(suffix);
    tString joined;
    if (FS_JoinPaths(folder, name, joined) != kFSNoErr)
        return;
    const std::string suffixBytes = qNativePathBytes(suffix);
    // The suffix length is given in bytes, so mkostemps finds the six 'X's just before the suffix.
    const std::string made =
        qMakeUniqueFile(qNativePathBytes(joined), static_cast<int>(suffixBytes.size()));
    if (!made.empty())
        path = qPathFromNativeBytes(made.c_str(), static_cast<long>(made.size()));
}
