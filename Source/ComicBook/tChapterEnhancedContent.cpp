/*
 * Holds a chapter's enhanced-content index when one loads from path, and reports that index's
 * content types, or 0 when there is no index.
 */
#include "Source/ComicBook/tChapterEnhancedContent.h"

#include "Source/ComicBook/tKVDChapterECIndex.h"

tChapterEnhancedContent::tChapterEnhancedContent(const tString& path, unsigned long)
{
    // The load status is discarded; a failed load just leaves fIndex null.
    eChapterLoadStatus ignored = kChapterLoadSuccess;
    fIndex.reset(tKVDChapterECIndex::mGetIndexFile(path, ignored));
}

tChapterEnhancedContent::~tChapterEnhancedContent() = default;

long tChapterEnhancedContent::mGetEnhancedContentTypes()
{
    return fIndex != nullptr ? fIndex->mGetEnhancedContentTypes() : 0;
}
