/*
 * Chapter read from one archive file. The archive is opened when reading starts, unless it is
 * still open, and dropped when reading ends. mGetFilenames lists its image members in file-name
 * sort order and keeps, in fMemberPlaces, each sorted name's position in the archive's own
 * listing. mLoadPage points the archive at one member and hands the open stream to mAddNewPage.
 */
#include "Source/ComicBook/tCompressedFileComicChapter.h"

#include "Files/FileSystem.h"
#include "Files/tIOUtils.h"
#include "IOInterface/tIOUnarchive.h"
#include "Source/ComicBook/tComicBookPage.h"
#include "StringsAndText/NaturalSort.h"

#include <algorithm>

tCompressedFileComicChapter::tCompressedFileComicChapter(const tString& path,
                                                         unsigned long chapterIndex)
    : tComicBookChapter(path, chapterIndex)
{
}

tCompressedFileComicChapter::~tCompressedFileComicChapter() = default;

long tCompressedFileComicChapter::mOpenForReading(tChapterLoadManager* manager)
{
    // Opened once and reused until mDoneReading resets it; a failed open leaves it null, which
    // mGetFilenames and mLoadPage report.
    if (fArchive == nullptr)
        fArchive.reset(tIOUtils::mOpenArchiveForRead(fPath));
    return tComicBookChapter::mOpenForReading(manager);
}

void tCompressedFileComicChapter::mDoneReading()
{
    tComicBookChapter::mDoneReading();
    // A ZIP reader keeps the central directory it read when it opened: a file
    // replaced since would be listed as it was.
    fArchive.reset();
}

tImage* tCompressedFileComicChapter::mGetChapterThumbnail()
{
    tImage* const own = fThumbnail;
    // The chapter's own thumbnail when it has one, otherwise the first page's.
    return own != nullptr ? own : mGetPageThumbnail(0);
}

bool tCompressedFileComicChapter::mReadsForwardOnly() const
{
    tString extension;
    FS_GetExtension(fPath, extension);
    extension.mAllAsciiLower();
    // Lowercased first, so ".CBR" counts too; only cbr and rar answer true.
    return tString::mStrCmp(extension, "cbr") == 0 || tString::mStrCmp(extension, "rar") == 0;
}

long tCompressedFileComicChapter::mGetFilenames(const tString&,
                                                const std::vector<tString>& extensions,
                                                std::vector<tString>& names)
{
    // Something there that opens as no archive is no comic book; nothing
    // there is a missing file.
    if (fArchive == nullptr)
        return FS_IsAFile(fPath) == kFSNotFound ? kChapterFileNotFound : kChapterNotAComic;
    names.clear();
    std::vector<tString> members;
    if (!fArchive->mGetFilesInArchive(members, extensions))
        return kArchiveUnreadable;
    std::vector<unsigned long> places;
    for (unsigned long i = 0; i < members.size(); ++i)
    {
        tString fileName;
        FS_GetFileName(members[i], fileName);
        const bool hidden = fileName.mGetCharAt(0) == '.';
        // Only when no extensions were asked are hidden names and non-images dropped here;
        // otherwise the archive's own filter alone decides.
        if (extensions.empty() &&
            (hidden || mDetermineImageType(members[i], long(i)) == kImageNotAnImage))
            continue;
        places.push_back(i);
    }
    if (places.empty())
        return kNoImageMembers;
    // A stable sort keeps the archive order among names the comparison treats as equal.
    std::stable_sort(places.begin(), places.end(),
                     [&](unsigned long a, unsigned long b)
                     { return FileNameSortCompare(members[a], members[b]); });
    names.reserve(places.size());
    for (unsigned long place : places)
        names.push_back(members[place]);
    // fMemberPlaces[k] is the archive listing position of the k-th sorted name.
    fMemberPlaces = std::move(places);
    return kChapterLoadSuccess;
}

long tCompressedFileComicChapter::mLoadPage(unsigned long page)
{
    if (fArchive == nullptr)
        return kChapterFileNotFound;
    // A page past the member list is reported as unreadable.
    if (page >= fMemberNames.size())
        return kArchiveUnreadable;
    const eImageType type = mDetermineImageType(fMemberNames[page], long(page));
    // A member that is not an image is a success that adds no page.
    if (type == kImageNotAnImage)
        return kChapterLoadSuccess;
    fArchive->mSetFileName(fMemberNames[page]);
    if (!fArchive->mOpenForRead())
        return kArchiveUnreadable;
    return mAddNewPage(page, fArchive.get(), type) ? kChapterLoadSuccess : kArchiveUnreadable;
}
