#include "Source/StandIns/tComicBookLibrary.h"

#include "Files/FileSystem.h"

tComicBookLibrary::tComicBookLibrary(const tString& contentsFolder)
{
    FS_JoinPaths(contentsFolder, tString("Comics"), fRootFolder);
}

tComicBookLibrary::~tComicBookLibrary() = default;

bool tComicBookLibrary::mIsFileSupported(const tString& path)
{
    if (FS_IsAFile(path) == kFSIsAFolder)
        return false;
    tString extension;
    FS_GetExtension(path, extension);
    extension.mAllAsciiLower();
    for (const char* supported : {"kvdi", "cbr", "cbz", "zip"})
        if (tString::mStrCmp(extension, supported) == 0)
            return true;
    return false;
}
