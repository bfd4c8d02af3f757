/*
 * One chapter's enhanced-content index, read from its CEP file, with no thumbnail of its own.
 */
#include "Source/ComicBook/tKVDChapterECIndex.h"

tKVDChapterECIndex::tKVDChapterECIndex(tFSFileSystemObject* file) : tKVDIndex(file)
{
}

tKVDChapterECIndex::~tKVDChapterECIndex() = default;

tKVDChapterECIndex* tKVDChapterECIndex::mGetIndexFile(const tString& path, eChapterLoadStatus&)
{
    // The status argument is left as the caller set it.
    return mReadFileAt<tKVDChapterECIndex>(path);
}

tImage* tKVDChapterECIndex::mGetThumbnailImage()
{
    return nullptr;
}
