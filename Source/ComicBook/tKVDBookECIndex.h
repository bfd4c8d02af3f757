#pragma once

#include "Source/ComicBook/tKVDIndex.h"

// A store book's enhanced-content index, named by the book index's BEP.
class tKVDBookECIndex : public tKVDIndex
{
public:
    explicit tKVDBookECIndex(tFSFileSystemObject* file);
    ~tKVDBookECIndex() override;

    // The index read from the file at the path, whatever its status; null
    // when no file is there. The status is not changed. The caller owns it.
    static tKVDBookECIndex* mGetIndexFile(const tString& path, eChapterLoadStatus& status);

    // No picture of its own: null.
    tImage* mGetThumbnailImage() override;
};
