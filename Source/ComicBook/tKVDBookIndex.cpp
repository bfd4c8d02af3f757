/*
 * Finds and reads a store book's index and walks its CDT blocks to hand out chapter thumbnails.
 * mGetIndexFile tries up to three places in turn and keeps an index only when its status is
 * success. The thumbnail walk reads the parser held by the base index and decodes an image only
 * for a chapter the hand-over still wants.
 */
#include "Source/ComicBook/tKVDBookIndex.h"

#include "Database/tIFFParser.h"
#include "Files/FileSystem.h"
#include "Files/tFSFileSystemObject.h"
#include "Source/ComicBook/tChapterThumbnailHandOver.h"
#include "Source/ComicBook/tComicBookChapter.h"

#include <cstring>

namespace
{

// CH# must be exactly this long; a CDT block with another length is skipped.
constexpr unsigned long kChapterNumberBytes = 3;

} // namespace

tKVDBookIndex::tKVDBookIndex(tFSFileSystemObject* file) : tKVDIndex(file)
{
}

tKVDBookIndex::~tKVDBookIndex() = default;

tKVDBookIndex* tKVDBookIndex::mGetIndexFile(tString& path, eChapterLoadStatus& status)
{
    // Stays kIndexMissing unless a file is found.
    status = kIndexMissing;
    tString extension;
    FS_GetExtension(path, extension);
    // Lowercased so that ".KVDI" also counts.
    extension.mAllAsciiLower();
    std::unique_ptr<tFSFileSystemObject> file;
    if (tString::mStrCmp(extension, "kvdi") == 0)
        file = mExistingFile(path);
    if (file == nullptr)
    {
        // The path is cut to its parent in place, which the caller also sees: "/books/Foo/ch1.kvd"
        // becomes "/books/Foo", and "/books/Foo/Foo.kvdi" is tried next.
        if (!extension.mIsEmpty())
            FS_GetParentPath(path, path);
        tString folderName, candidate;
        FS_GetFileName(path, folderName);
        folderName.mAppendString(".kvdi");
        FS_JoinPaths(path, folderName, candidate);
        file = mExistingFile(candidate);
        if (file == nullptr)
        {
            std::vector<tString> found;
            // The last try: the first ".kvdi" file the folder listing gives.
            FS_GetFiles(path, {tString("kvdi")}, {}, "apf", found);
            if (!found.empty())
                file = mExistingFile(found.front());
        }
    }
    if (file == nullptr)
        return nullptr;
    auto index = std::make_unique<tKVDBookIndex>(file.get());
    // A found index that is not usable gives null with its own status.
    status = index->mGetStatus();
    return status == kChapterLoadSuccess ? index.release() : nullptr;
}

void tKVDBookIndex::mProcessChapterThumbnails(std::vector<tComicBookChapter*>& chapters) const
{
    // Wraps the chapter list in a hand-over so that both overloads share one walk.
    tChapterThumbnailHandOver handOver(&chapters);
    mProcessChapterThumbnails(handOver);
}

void tKVDBookIndex::mProcessChapterThumbnails(tChapterThumbnailHandOver& handOver) const
{
    if (fParser == nullptr)
        return;
    char tag[kTagWidth + 1] = {};
    unsigned long length = 0, offset = 0;
    // Walks the top-level blocks until the parser reports an error or the hand-over closes.
    for (int result = fParser->mStartParse(tag, &length); result == 0 && handOver.mIsOpen();
         result = fParser->mGetNextBlockInfo(tag, &length, &offset))
    {
        if (std::strcmp(tag, "CDT") != 0)
            continue;
        tIFFParser data(kTagWidth, kLengthWidth, 256);
        unsigned long numberLength = 0, numberOffset = 0, count = 0;
        uint32_t number = 0;
        // A CDT whose nested parse or CH# read fails is skipped, not fatal.
        if (fParser->mGetNestedBlock("CDT", offset, data, true, false) != 0 ||
            data.mFindBlock("CH#", &numberLength, &numberOffset, 0) != 0 ||
            numberLength != kChapterNumberBytes ||
            data.mGetDataBlockIntoIntArray("CH#", numberOffset, 1, kChapterNumberBytes, &count,
                                           &number) != 0)
            continue;
        unsigned long imageLength = 0, imageOffset = 0;
        // The image is decoded only when the chapter still wants it and the block has a CHI.
        if (!handOver.mWants(number) || data.mFindBlock("CHI", &imageLength, &imageOffset, 0) != 0)
            continue;
        // A hand-over that refuses the image ends the whole walk.
        if (!handOver.mGive(number, mDecodeImageBlock(data, "CHI")))
            return;
    }
}

tImage* tKVDBookIndex::mGetThumbnailImage()
{
    return nullptr;
}
