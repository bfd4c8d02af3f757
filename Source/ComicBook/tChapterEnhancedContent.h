#pragma once

#include "StringsAndText/tString.h"

#include <memory>

class tKVDChapterECIndex;

// One chapter's enhanced content: its enhanced-content index, when a file was
// there to read.
class tChapterEnhancedContent
{
public:
    // Reads the index at the path; an empty path or no file there gives none.
    tChapterEnhancedContent(const tString& path, unsigned long chapterIndex);
    virtual ~tChapterEnhancedContent();

    tChapterEnhancedContent(const tChapterEnhancedContent&) = delete;
    tChapterEnhancedContent& operator=(const tChapterEnhancedContent&) = delete;

    // 1 when the index names an audio, else 0 (also without an index).
    virtual long mGetEnhancedContentTypes();

    const tKVDChapterECIndex* mGetIndex() const { return fIndex.get(); }

private:
    std::unique_ptr<tKVDChapterECIndex> fIndex;
};
