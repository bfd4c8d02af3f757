/*
 * Holds a comics root folder under the contents folder, an owned list of the titles handed to it,
 * and a record of import and export requests; it reads and imports no files itself. The destructor
 * deletes every added title. The import records are guarded by fLock, so threads can write and
 * read them.
 */
#include "Source/StandIns/tComicBookLibrary.h"

#include "Files/FileSystem.h"
#include "Source/StandIns/tTitleData.h"

tComicBookLibrary::tComicBookLibrary(const tString& contentsFolder)
{
    FS_JoinPaths(contentsFolder, tString("Comics"), fRootFolder);
}

tComicBookLibrary::~tComicBookLibrary()
{
    for (tTitleData* title : fTitles)
        delete title;
}

void tComicBookLibrary::mAddTitle(tTitleData* title)
{
    // Null titles are dropped, so the list never holds null.
    if (title != nullptr)
        fTitles.push_back(title);
}

void tComicBookLibrary::mGetPathToLocalComicBook(const tTitleData* title, tString& out) const
{
    out = tString();
    if (tTitleData::mGetTitleState(title) == tTitleData::kTitlePresent)
        out = title->mGetData(tTitleData::LOCAL_PATH);
}

void tComicBookLibrary::mImportFolder(const tString& path)
{
    std::lock_guard<std::mutex> lock(fLock);
    fImportedFolders.push_back(path);
}

void tComicBookLibrary::mExportSupportedFilesData()
{
    std::lock_guard<std::mutex> lock(fLock);
    ++fExportCount;
}

std::vector<tString> tComicBookLibrary::mGetImportedFolders() const
{
    std::lock_guard<std::mutex> lock(fLock);
    return fImportedFolders;
}

int tComicBookLibrary::mGetExportCount() const
{
    std::lock_guard<std::mutex> lock(fLock);
    return fExportCount;
}

bool tComicBookLibrary::mIsFileSupported(const tString& path)
{
    // Folders are rejected first. The extension is lowered, so a name such as BOOK.CBZ matches
    // "cbz".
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
