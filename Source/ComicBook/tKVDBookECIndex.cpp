#include "Source/ComicBook/tKVDBookECIndex.h"

#include "Files/tFSFileSystemObject.h"

tKVDBookECIndex::tKVDBookECIndex(tFSFileSystemObject* file) : tKVDIndex(file)
{
}

tKVDBookECIndex::~tKVDBookECIndex() = default;

tKVDBookECIndex* tKVDBookECIndex::mGetIndexFile(const tString& path, eChapterLoadStatus&)
{
    const std::unique_ptr<tFSFileSystemObject> file = mExistingFile(path);
    return file != nullptr ? new tKVDBookECIndex(file.get()) : nullptr;
}

tImage* tKVDBookECIndex::mGetThumbnailImage()
{
    return nullptr;
}
