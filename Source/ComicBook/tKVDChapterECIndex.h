#pragma once

#include "Source/ComicBook/tKVDIndex.h"

// One chapter's enhanced-content index, named by its entry of the book index's CEP: its AUR gives
// the chapter's audio.
class tKVDChapterECIndex : public tKVDIndex
{
public:
    explicit tKVDChapterECIndex(tFSFileSystemObject* file);
    ~tKVDChapterECIndex() override;

    // The index read from the file at the path, whatever its status; null
    // when no file is there. The status is not changed. The caller owns it.
    static tKVDChapterECIndex* mGetIndexFile(const tString& path, eChapterLoadStatus& status);

    // No picture of its own: null.
    tImage* mGetThumbnailImage() override;
};
