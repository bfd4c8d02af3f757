// Folders, path endings, copy and move.
//
// Copy and move never delete the target before the new data is complete: the data
// goes to a unique name beside the target and is then renamed over it (exchanged
// with it when a folder is involved), so a failure leaves the target as it was.

#include "Files/tIOUtils.h"

#include "Files/FileSystem.h"
#include "Files/qReplaceFile.h"
#include "Files/qUniqueFile.h"
#include "Files/tFSDirectory.h"
#include "IOInterface/qNativePath.h"
#include "StringsAndText/gStrFunctions.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

bool Exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void RemoveAll(const std::string& path)
{
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

bool CopyFileData(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out < 0)
    {
        ::close(in);
        return false;
    }
    std::vector<char> buffer(1 << 18);
    bool ok = true;
    for (;;)
    {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;)
        {
            const ssize_t w = ::write(out, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
        if (!ok)
            break;
    }
    ok = ::close(out) == 0 && ok;
    ::close(in);
    return ok;
}

// A complete copy of the folder from under a unique name beside target; empty on
// failure.
std::string CopyFolderBeside(const std::string& from, const std::string& target)
{
    const std::string temporary = qMakeUniqueSibling(target, ".", true);
    if (temporary.empty())
        return temporary;
    std::error_code error;
    fs::copy(from, temporary, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error)
    {
        RemoveAll(temporary);
        return std::string();
    }
    return temporary;
}

// Gives source the target's name. An existing target is replaced in one step: a
// file by rename, a folder (or a file against a folder) by exchanging the two and
// removing the old one afterwards. errno tells why on failure.
bool PutInPlace(const std::string& source, const std::string& target)
{
    if (!Exists(target) || (!IsFolder(target) && !IsFolder(source)))
        return ::rename(source.c_str(), target.c_str()) == 0;
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
        return false;
    RemoveAll(source);
    return true;
}

tString Native(const tString& path)
{
    tString native;
    FS_GetNativePath(path, native);
    return native;
}

} // namespace

bool tIOUtils::mMakeSureDirectoriesExist(const tString& path)
{
    const unsigned short slash = '/';
    const auto next = [&](long after)
    { return path.mFindPosition(slash, static_cast<unsigned long>(after + 1)); };
    long start = path.mFindPosition(slash);
    if (start == 0)
    {
        start = next(0);
        if (start == 1)
        {
            // A network volume: the host is no folder to create.
            const long host = next(2);
            start = host < 0 ? -1 : next(host);
        }
        else if (start == 3 && path.mGetCharAt(2) == ':')
            start = next(3);
    }
    const auto folderExists = [&](long end)
    { return tIOUtils::mFileExists(path.mSubStr(0, static_cast<unsigned long>(end))); };
    // Walk back to the deepest folder that exists, then create the rest forwards.
    long end = path.mFindPositionReversed(slash);
    while (end > start && start > 0)
    {
        if (folderExists(end))
        {
            start = next(end);
            break;
        }
        end = path.mFindPositionReversed(slash, end);
    }
    for (; start > 0; start = next(start))
    {
        const tString folder = path.mSubStr(0, static_cast<unsigned long>(start));
        if (!mFileExists(folder) && tFSDirectory(folder).mCreate() != kFSNoErr)
            return false;
    }
    return true;
}

bool tIOUtils::mChangeFilePathEnding(tString& path, const tString& ending)
{
    const long dot = path.mFindPositionReversed(static_cast<unsigned short>('.'));
    long component = path.mFindPositionReversed(static_cast<unsigned short>('/'));
    component = std::max(component, path.mFindPositionReversed(static_cast<unsigned short>('\\')));
    component = std::max(component, path.mFindPositionReversed(static_cast<unsigned short>(':')));
    if (dot < 0 || dot < component)
        return false;
    path.mEndStrAt(ending.mGetCharAt(0) == '.' ? dot : dot + 1);
    path.mAppendString(ending);
    return true;
}

namespace
{

// The native paths of a copy or move; false when there is nothing to take or the
// target is there and may not be replaced.
bool PreparePaths(const tString& from, const tString& to, bool replace, std::string& source,
                  std::string& target)
{
    source = qNativePathBytes(Native(from));
    target = qNativePathBytes(Native(to));
    return !source.empty() && !target.empty() && Exists(source) && (replace || !Exists(target));
}

// A complete copy beside the target that then takes its place.
bool CopyIntoPlace(const std::string& source, const std::string& target)
{
    if (!IsFolder(source))
        return qReplaceFile(
            target, ".", [&](const std::string& work) { return CopyFileData(source, work); },
            source, PutInPlace);
    const std::string temporary = CopyFolderBeside(source, target);
    if (temporary.empty())
        return false;
    if (!PutInPlace(temporary, target))
    {
        RemoveAll(temporary);
        return false;
    }
    qFlushFolderOf(target);
    // A copied folder takes the source's permissions, not the private ones of the
    // unique folder it was made in; only once in place, so that a failed copy of a
    // read-only folder can still be cleaned up.
    struct stat info;
    if (IsFolder(target) && ::stat(source.c_str(), &info) == 0)
        ::chmod(target.c_str(), info.st_mode & 07777);
    return true;
}

} // namespace

bool tIOUtils::mCopyFile(const tString& from, const tString& to, bool replace)
{
    std::string source;
    std::string target;
    return PreparePaths(from, to, replace, source, target) && CopyIntoPlace(source, target);
}

bool tIOUtils::mMoveFile(const tString& from, const tString& to, bool replace)
{
    std::string source;
    std::string target;
    if (!PreparePaths(from, to, replace, source, target))
        return false;
    if (PutInPlace(source, target))
        return true;
    // Another file system: a complete copy first, then the source goes.
    if (errno != EXDEV || !CopyIntoPlace(source, target))
        return false;
    RemoveAll(source);
    return true;
}

void tIOUtils::mFindAndCopyChangedFiles(tString source, tString reference, tString destination,
                                        std::vector<tString>* skipEndings,
                                        std::vector<tString>* skipPrefixes, bool skipTemporaryNames,
                                        bool recursive)
{
    std::string options = "fp";
    if (recursive)
        options += 'r';
    if (!skipTemporaryNames)
        options += 't';
    std::vector<tString> sources;
    std::vector<tString> references;
    if (FS_GetFiles(source, {}, {}, options.c_str(), sources) != kFSNoErr ||
        FS_GetFiles(reference, {}, {}, options.c_str(), references) != kFSNoErr)
        return;
    const std::set<tString> known(references.begin(), references.end());
    for (const tString& file : sources)
    {
        bool skip = false;
        for (size_t i = 0; !skip && skipEndings != nullptr && i < skipEndings->size(); ++i)
            skip = gStringEndsWith(file, (*skipEndings)[i]);
        for (size_t i = 0; !skip && skipPrefixes != nullptr && i < skipPrefixes->size(); ++i)
            skip = gStringBeginsWith(file, (*skipPrefixes)[i]);
        if (skip)
            continue;
        const tString relative = file.mSubStr(static_cast<unsigned long>(source.mStrLen()));
        const tString counterpart = reference + relative;
        if (known.count(counterpart) > 0)
        {
            unsigned char* ours = nullptr;
            unsigned char* theirs = nullptr;
            unsigned long long ourSize = 0;
            unsigned long long theirSize = 0;
            const bool same = mReadInEntireFile(file, ours, ourSize) &&
                              mReadInEntireFile(counterpart, theirs, theirSize) &&
                              ourSize == theirSize && std::memcmp(ours, theirs, ourSize) == 0;
            delete[] ours;
            delete[] theirs;
            if (same)
                continue;
        }
        const tString target = destination + relative;
        mMakeSureDirectoriesExist(target);
        mCopyFile(file, target, true);
    }
}
