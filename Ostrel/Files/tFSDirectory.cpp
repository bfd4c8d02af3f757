/*
 * Implements tFSDirectory over POSIX calls and std::filesystem. Failures come back through
 * std::error_code, so a walk stops rather than throwing. Listing walks a
 * recursive_directory_iterator and filters each entry, first by the tListOptions flags and then by
 * type or extension. Creation and removal failures leave their error value in fLastSystemError.
 * mFindFile only checks its options and never searches.
 */
#include "Files/tFSDirectory.h"

#include "IOInterface/qNativePath.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>

namespace
{

struct tListOptions
{
    bool fAppend = false;
    bool fRecursive = false;
    bool fRelative = false;
    bool fFullPath = false;
    bool fFilesOnly = false;
    bool fFoldersOnly = false;
    bool fHidden = false;
    bool fTemporary = false;
};

// False for 'n' with 'p'. Without either, full paths when descending.
bool ReadOptions(const char* letters, tListOptions& options)
{
    for (const char* c = letters != nullptr ? letters : ""; *c != 0; ++c)
    {
        switch (*c)
        {
        case 'a':
            options.fAppend = true;
            break;
        case 'r':
            options.fRecursive = true;
            break;
        case 'n':
            options.fRelative = true;
            break;
        case 'p':
            options.fFullPath = true;
            break;
        case 'f':
            options.fFilesOnly = true;
            break;
        case 'd':
            options.fFoldersOnly = true;
            break;
        case 'i':
            options.fHidden = true;
            break;
        case 't':
            options.fTemporary = true;
            break;
        default:
            break;
        }
    }
    if (options.fRelative && options.fFullPath)
        return false;
    // With neither 'n' nor 'p', full paths follow 'r': "r" lists full paths and "" lists relative
    // names.
    if (!options.fRelative && !options.fFullPath)
        options.fFullPath = options.fRecursive;
    return true;
}

bool IsTemporaryName(const std::string& relative)
{
    // The test uses the path relative to the listed folder, so only a top-level "CVS" matches. A
    // nested "sub/CVS" starts with 's' and passes.
    return relative.empty() || relative[0] == '-' || relative[0] == '.' || relative[0] == '~' ||
           relative == "CVS";
}

} // namespace

tFSDirectory::tFSDirectory(const tString& path) : tFSHierarchicalFileObject(path)
{
    if (!fNativePath.mIsEmpty())
        fExists = mLookExists();
}

long tFSDirectory::mGetFileCount()
{
    std::error_code error;
    long count = 0;
    // An error ends the count, so a folder that cannot be read counts as 0.
    for (std::filesystem::directory_iterator it(mPlatformPath(), error), end; !error && it != end;
         it.increment(error))
        ++count;
    return count;
}

int tFSDirectory::mCreate()
{
    // Anything at the path, a file included, blocks creation.
    if (mLookExists())
        return kFSAlreadyExists;
    // The process umask reduces the mode.
    if (::mkdir(mPlatformPath(), 0777) != 0)
    {
        fLastSystemError = errno;
        return kFSOtherError;
    }
    fExists = true;
    return kFSNoErr;
}

int tFSDirectory::mDeleteFromDisk(bool recursive)
{
    mDropAttributes();
    struct stat info;
    // lstat, so a link at the path counts as present even when its target is missing.
    if (::lstat(mPlatformPath(), &info) != 0)
        return kFSNotFound;
    if (!recursive && mGetFileCount() > 0)
        return kFSBusy;
    std::error_code error;
    // Links inside are removed, never followed.
    std::filesystem::remove_all(mPlatformPath(), error);
    if (error)
    {
        fLastSystemError = error.value();
        return kFSOtherError;
    }
    fExists = false;
    return kFSNoErr;
}

int tFSDirectory::mGetFiles(const std::vector<tString>& extensions,
                            const std::vector<unsigned long>& types, const char* letters,
                            std::vector<tString>& out)
{
    tListOptions options;
    if (!ReadOptions(letters, options))
        return kFSBadArgument;
    if (!options.fAppend)
        out.clear();
    // The platform gives entries no type: every entry counts as 0xFFFFFFFF.
    const bool typeMatches = std::find(types.begin(), types.end(), 0xFFFFFFFFul) != types.end();
    const std::filesystem::path root(mPlatformPath());
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(
        root, std::filesystem::directory_options::skip_permission_denied, error);
    for (const std::filesystem::recursive_directory_iterator end; !error && it != end;
         it.increment(error))
    {
        const std::string relative = it->path().lexically_relative(root).generic_string();
        const std::string name = it->path().filename().string();
        // Links count as what they are, not what they point to: no walking in circles.
        const bool isFolder = it->is_directory(error) && !it->is_symlink(error);
        // A failed type query is cleared, so one bad entry does not end the walk.
        error.clear();
        // Any entry whose relative path starts with '.' is skipped, and such a folder is not
        // entered.
        if (!options.fHidden && !relative.empty() && relative[0] == '.')
        {
            if (isFolder)
                it.disable_recursion_pending();
            continue;
        }
        // Dot folders deeper down are pruned as well. A nested dot file such as "sub/.x" passes
        // both tests.
        if (isFolder && !options.fHidden && !name.empty() && name[0] == '.')
        {
            it.disable_recursion_pending();
            continue;
        }
        // Without 'r', the folder itself can still be listed but is not entered.
        if (isFolder && !options.fRecursive)
            it.disable_recursion_pending();
        if (isFolder && options.fFilesOnly)
            continue;
        if (!options.fTemporary && IsTemporaryName(relative))
            continue;
        if (isFolder ? options.fFilesOnly : options.fFoldersOnly)
            continue;
        tString entry = qPathFromNativeBytes(relative.c_str(), static_cast<long>(relative.size()));
        if (options.fFullPath)
        {
            tString full;
            // Full paths are built from the neutral path of the folder.
            FS_JoinPaths(fNeutralPath, entry, full);
            entry = full;
        }
        // With no filters every entry is wanted. Otherwise it needs typeMatches, or an extension
        // with the same text and length as one asked for (case as stored).
        bool wanted = (extensions.empty() && types.empty()) || typeMatches;
        if (!wanted)
        {
            tString extension;
            FS_GetExtension(entry, extension);
            for (const tString& wantedExtension : extensions)
            {
                if (tString::mStrCmp(extension, wantedExtension) == 0 &&
                    extension.mStrLen() == wantedExtension.mStrLen())
                {
                    wanted = true;
                    break;
                }
            }
        }
        if (wanted)
            out.push_back(entry);
    }
    // An early end is only reported on stderr; the entries gathered so far are kept and the result
    // stays 0.
    if (error)
        std::fprintf(stderr, "folder listing of %s ended early: %s\n", mPlatformPath(),
                     error.message().c_str());
    return kFSNoErr;
}

int tFSDirectory::mFindFile(const tString&, const char* letters, tString& found)
{
    found = tString();
    tListOptions options;
    if (!ReadOptions(letters, options))
        return kFSBadArgument;
    // Always reports no match once the options are valid.
    return kFSNotFound;
}
