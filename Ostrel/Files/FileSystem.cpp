/*
 * Implements the neutral path rules and thin wrappers over file-system objects. The path helpers
 * split and join '/'-separated text, with LastSeparator choosing the cut point. The disk
 * operations build a tFSFileSystemObject or tFSDirectory for the path and forward the work to it.
 * FS_GetFiles and FS_FindFile first check with stat that a folder is there. FS_FileOpen gives the
 * caller ownership of the object it returns, even when the open fails.
 */
#include "Files/FileSystem.h"

#include "Files/tFSDirectory.h"
#include "Files/tFSFileSystemObject.h"
#include "IOInterface/qNativePath.h"
#include "StringsAndText/gStrFunctions.h"

#include <sys/stat.h>

namespace
{

constexpr unsigned short kSeparator = '/';

// The last '/', or the one before it when the last is the final character; -1
// when there is none.
long LastSeparator(const tString& path)
{
    const long length = path.mStrLen();
    long last = path.mFindPositionReversed(kSeparator);
    // A trailing '/' does not count, so the search runs again from before it. For example, "/a/b/"
    // gives 2 rather than 4, and "/" alone gives -1.
    if (last >= 0 && last == length - 1)
        last = last > 0 ? path.mFindPositionReversed(kSeparator, last) : -1;
    return last;
}

} // namespace

char FS_GetNeutralPathSeparator()
{
    return '/';
}

int FS_GetNeutralPath(const tString& native, tString& neutral)
{
    if (&native != &neutral)
        neutral = native;
    neutral.mMakeWideStr();
    return kFSNoErr;
}

int FS_GetNativePath(const tString& neutral, tString& native)
{
    if (&neutral == &native)
        return kFSBadArgument;
    native = neutral;
    return kFSNoErr;
}

int FS_GetParentPath(const tString& path, tString& parent)
{
    const long last = LastSeparator(path);
    // Both -1 (no separator) and 0 (only the leading '/') fail. So "/a" has no parent, while "a/b"
    // gives "a".
    if (last <= 0)
        return kFSBadName;
    // A copy first: path and parent may be the same string.
    tString result = path.mSubStr(0, static_cast<unsigned long>(last));
    parent = result;
    return kFSNoErr;
}

int FS_GetFileName(const tString& path, tString& name)
{
    const long last = LastSeparator(path);
    // With no separator, last is -1, so the whole path becomes the name. For "/a/b/", the text is
    // "b/", and its trailing '/' is trimmed to give "b".
    tString result = path.mSubStr(static_cast<unsigned long>(last + 1));
    const long length = result.mStrLen();
    if (length > 0 && result.mGetCharAt(static_cast<unsigned long>(length - 1)) == kSeparator)
        result.mEndStrAt(length - 1);
    name = result;
    return kFSNoErr;
}

int FS_GetFileName(const tFSFileSystemObject& object, tString& name)
{
    return FS_GetFileName(object.mGetNeutralPath(), name);
}

int FS_GetExtension(const tString& path, tString& extension)
{
    const long dot = path.mFindPositionReversed(static_cast<unsigned short>('.'));
    // The dot is searched over the whole path, and at most four characters may follow it. For
    // example, "a.jpeg" gives 6 - 1 = 5 and yields "jpeg", while "a.bzip2" gives 6 and fails.
    if (dot < 0 || path.mStrLen() - dot > 5)
    {
        extension = tString();
        return kFSBadName;
    }
    extension = path.mSubStr(static_cast<unsigned long>(dot + 1));
    return kFSNoErr;
}

int FS_GetExtension(const tFSFileSystemObject& object, tString& extension)
{
    return FS_GetExtension(object.mGetNeutralPath(), extension);
}

int FS_GetBaseName(const tString& path, tString& base)
{
    tString name;
    FS_GetFileName(path, name);
    const long dot = name.mFindPositionReversed(static_cast<unsigned short>('.'));
    // The dot must be past position 0, so ".profile" stays whole.
    if (dot > 0)
        name.mEndStrAt(dot);
    base = name;
    return kFSNoErr;
}

int FS_GetBaseName(const tFSFileSystemObject& object, tString& base)
{
    tString neutral;
    // Starts from the native path and converts it, unlike the other object overloads, which take
    // the neutral path directly.
    FS_GetNeutralPath(object.mGetNativePath(), neutral);
    return FS_GetBaseName(neutral, base);
}

int FS_JoinPaths(const tString& base, const tString& relative, tString& joined)
{
    tString dir = base;
    const long baseLength = dir.mStrLen();
    // An empty base gets no '/', so relative is then taken as it stands.
    if (baseLength > 0 && dir.mGetCharAt(static_cast<unsigned long>(baseLength - 1)) != kSeparator)
        dir.mAppendString("/");
    // Checked before joined is touched, so joined keeps its old value.
    if (relative.mGetCharAt(0) == kSeparator)
        return kFSBadRelativePath;
    tString rest = relative;
    if (gStringBeginsWith(rest, tString("./")))
        rest.mBeginStrAt(2);
    while (gStringBeginsWith(rest, tString("../")))
    {
        // Each "../" first takes the parent of the '/'-ended dir; base and result may be the same
        // string. For example, "/a/b" with "../c" gives "/a/b/", then "/a", then "/a/c". With "/a"
        // and "../x", the dir "/a/" has no parent by FS_GetParentPath's rule, so the join fails.
        if (FS_GetParentPath(dir, dir) != kFSNoErr)
            return kFSBadRelativePath;
        dir.mAppendString("/");
        rest.mBeginStrAt(3);
    }
    dir.mAppendString(rest);
    joined = dir;
    return kFSNoErr;
}

bool FS_FindVolume(tString& /*path*/, tString& volume)
{
    volume = tString();
    return false;
}

int FS_DeleteFile(const tString& path)
{
    tFSFileSystemObject* object = tFSFileSystemObject::mGetFileObject(path);
    if (object == nullptr)
        return kFSOtherError;
    // False, so a folder that still has entries is not removed. The object came from
    // mGetFileObject and is deleted here.
    const int result = object->mDeleteFromDisk(false);
    delete object;
    return result;
}

int FS_MkDir(const tString& path)
{
    tFSDirectory folder(path);
    return folder.mCreate();
}

tFSFileSystemObject* FS_FileOpen(const tString& path, const char* mode, eFSerr* result)
{
    tFSFileSystemObject* object = tFSFileSystemObject::mGetFileObject(path);
    if (object == nullptr)
    {
        if (result != nullptr)
            *result = kFSBadName;
        return nullptr;
    }
    const int code = object->mOpen(mode);
    // The object is closed but still returned, with the code in result, so the caller must delete
    // it.
    if (code != kFSNoErr)
        object->mClose();
    if (result != nullptr)
        *result = static_cast<eFSerr>(code);
    return object;
}

int FS_IsAFile(const tString& path)
{
    struct stat info;
    // stat follows links, so a link to a folder reports kFSIsAFolder.
    if (::stat(qNativePathBytes(path).c_str(), &info) != 0)
        return kFSNotFound;
    return S_ISDIR(info.st_mode) ? kFSIsAFolder : kFSNoErr;
}

int FS_GetFiles(const tString& folder, const std::vector<tString>& extensions,
                const std::vector<unsigned long>& types, const char* options,
                std::vector<tString>& out)
{
    if (FS_IsAFile(folder) != kFSIsAFolder)
        return kFSBadName;
    tFSDirectory directory(folder);
    return directory.mGetFiles(extensions, types, options, out);
}

int FS_FindFile(const tString& folder, const char* options, const tString& name, tString& found)
{
    if (FS_IsAFile(folder) != kFSIsAFolder)
    {
        found = tString();
        return kFSBadName;
    }
    tFSDirectory directory(folder);
    return directory.mFindFile(name, options, found);
}
