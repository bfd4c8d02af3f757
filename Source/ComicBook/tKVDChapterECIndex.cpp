#include "Source/ComicBook/tKVDChapterECIndex.h"

#include "Files/tFSFileSystemObject.h"

tKVDChapterECIndex::tKVDChapterECIndex(tFSFileSystemObject* file) : tKVDIndex(file)
{
}

tKVDChapterECIndex::~tKVDChapterECIndex() = default;

tKVDChapterECIndex* tKVDChapterECIndex::mGetIndexFile(const tString& path, eChapterLoadStatus&)
{
    const std::unique_ptr<tFSFileSystemObject> file = mExistingFile(path);
    return file != nullptr ? new tKVDChapterECIndex(file.get()) : nullptr;
}

tImage* tKVDChapterECIndex::mGetThumbnailImage()
{
    return nullptr;
}
