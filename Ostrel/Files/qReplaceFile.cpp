/*
 * Runs the write, flush and rename sequence. qMakeUniqueSibling makes the work file, the caller's
 * writer fills it, and qFlushFile forces it to the disk. Only then does place or rename give it
 * the target's name, and qFlushFolderOf records that rename.
 */
#include "Files/qReplaceFile.h"

#include "Files/qUniqueFile.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool qFlushFile(const std::string& path)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool ok = ::fsync(file) == 0;
    // A failed close also counts as a failure.
    return ::close(file) == 0 && ok;
}

void qFlushFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // The folder keeps its trailing '/', and a bare name means the current folder.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0)
    {
        ::fsync(directory);
        ::close(directory);
    }
}

bool qReplaceFile(const std::string& target, const char* tag, const tWorkFileWriter& write,
                  const std::string& modeFrom, tWorkFilePlacer place)
{
    if (target.empty())
        return false;
    const std::string work = qMakeUniqueSibling(target, tag, false);
    if (work.empty())
        return false;
    bool ok = write(work);
    struct stat original
    {
    };
    if (ok && !modeFrom.empty() && ::stat(modeFrom.c_str(), &original) == 0)
        ::chmod(work.c_str(), original.st_mode & 07777);
    ok = ok && qFlushFile(work);
    if (ok)
        ok = place != nullptr ? place(work, target) : ::rename(work.c_str(), target.c_str()) == 0;
    if (!ok)
    {
        ::unlink(work.c_str());
        return false;
    }
    qFlushFolderOf(target);
    return true;
}
