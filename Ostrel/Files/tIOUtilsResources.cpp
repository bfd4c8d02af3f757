// 7. Resources by name: the file index, the resource archives newest first, then
// the disk path.

#include "Files/tIOUtils.h"

#include "Files/FileSystem.h"
#include "Files/tFindFile.h"
#include "Files/tIOFileInZip.h"
#include "Files/tZipInfoMgr.h"

#include <string>

std::vector<tZipInfoMgr*> tIOUtils::fZipFilesToSearch;

tIOInterface* tIOUtils::mFindAndOpenFileForRead(const tString& name)
{
    tString path;
    if (gFindFile != nullptr && gFindFile->mGetFilePath(name, path) == kFindFileFound)
    {
        if (tIOInterface* stream = mOpenFileForRead(path))
            return stream;
    }
    for (auto it = fZipFilesToSearch.rbegin(); it != fZipFilesToSearch.rend(); ++it)
    {
        tString member;
        if (!(*it)->mGetPathWithFilename(member, name))
            continue;
        tIOInterface* stream = new tIOFileInZip(member, *it);
        if (stream->mOpenForRead())
            return stream;
        mDeleteIOInterface(stream);
    }
    return mOpenFileForRead(name);
}

bool tIOUtils::mFindAndReadInEntireFile(const tString& name, unsigned char*& data,
                                        unsigned long long& size, bool addZero)
{
    data = nullptr;
    size = 0;
    long cached = 0;
    if (gFindFile != nullptr && gFindFile->mGetFileCacheCopy(name, data, cached) == kFindFileFound)
    {
        size = static_cast<unsigned long long>(cached);
        return true;
    }
    tIOInterface* stream = mFindAndOpenFileForRead(name);
    if (stream == nullptr)
        return false;
    const bool ok = mReadInEntireFile(stream, data, size, addZero);
    stream->mClose();
    mDeleteIOInterface(stream);
    return ok;
}

bool tIOUtils::mGetFilePath(const tString& name, tString& path)
{
    if (gFindFile != nullptr && gFindFile->mGetFilePath(name, path) == kFindFileFound)
        return true;
    for (auto it = fZipFilesToSearch.rbegin(); it != fZipFilesToSearch.rend(); ++it)
        if ((*it)->mGetPathWithFilename(path, name))
            return true;
    return false;
}

bool tIOUtils::mAddZipToSearch(const tString& path)
{
    const tString copy(path);
    tZipInfoMgr* archive = new tZipInfoMgr;
    if (!archive->mInit(reinterpret_cast<const char*>(copy.mUTF8Str())))
    {
        delete archive;
        return false;
    }
    fZipFilesToSearch.push_back(archive);
    return true;
}

void tIOUtils::mClearAllZipsToSearch()
{
    for (tZipInfoMgr* archive : fZipFilesToSearch)
        delete archive;
    fZipFilesToSearch.clear();
}

void tIOUtils::mFindAllFiles(tString& folder, std::vector<tString>& extensions, const char* options,
                             std::vector<tString>& out)
{
    FS_GetFiles(folder, extensions, {}, options, out);
    // Appended after the disk listing, leaving out names already there.
    const std::string archiveOptions = std::string(options != nullptr ? options : "") + "ac";
    for (auto it = fZipFilesToSearch.rbegin(); it != fZipFilesToSearch.rend(); ++it)
        (*it)->mGetFiles(folder, &extensions, archiveOptions.c_str(), out);
}
