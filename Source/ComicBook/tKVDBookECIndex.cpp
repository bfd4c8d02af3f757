/*
 * A store book's enhanced-content index, read from the file named by BEP, with no thumbnail of its
 * own.
 */
#include "Source/ComicBook/tKVDBookECIndex.h"

tKVDBookECIndex::tKVDBookECIndex(tFSFileSystemObject* file) : tKVDIndex(file)
{
}

tKVDBookECIndex::~tKVDBookECIndex() = default;

tKVDBookECIndex* tKVDBookECIndex::mGetIndexFile(const tString& path, eChapterLoadStatus&)
{
    // The status argument is left as the caller set it.
    return mReadFileAt<tKVDBookECIndex>(path);
}

tImage* tKVDBookECIndex::mGetThumbnailImage()
{
    return nullptr;
}
