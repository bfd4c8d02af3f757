/*
 * Reads a store chapter from its ZIP archive. mOpenForInfo opens the archive and keeps its chapter
 * index, and mOpenForReading checks both before the shared page-list reading. mGetFilenames takes
 * the page members, formats and sides from the index. mLoadPage then points the archive at a
 * page's member and hands it to mAddNewPage, which gives the page its hot spots from the index
 * before its bytes are read. The index and the archive are held apart, so the index can stay while
 * the archive is gone.
 */
#include "Source/ComicBook/tKVDFileComicChapter.h"

#include "Database/tIFFParser.h"
#include "Files/tIOUtils.h"
#include "IOInterface/tIOUnarchive.h"
#include "Source/ComicBook/tComicBookPage.h"
#include "Source/ComicBook/tKVDChapterIndex.h"

tKVDFileComicChapter::tKVDFileComicChapter(const tString& path, unsigned long chapterIndex)
    : tCompressedFileComicChapter(path, chapterIndex)
{
}

tKVDFileComicChapter::~tKVDFileComicChapter() = default;

long tKVDFileComicChapter::mOpenForInfo()
{
    // Stays 0 unless the archive fails to open; a held index still gives its title then.
    long status = kChapterLoadSuccess;
    if (fArchive == nullptr)
    {
        fArchive.reset(tIOUtils::mOpenArchiveForRead(fPath));
        if (fArchive == nullptr || !fArchive->mIsValid())
        {
            fArchive.reset();
            status = kArchiveUnreadable;
            // Without a held index there is nothing left to read, so 9 returns at once; with one,
            // the title below is still taken.
            if (fChapterIndexFile == nullptr)
                return status;
        }
    }
    if (fArchive != nullptr && fChapterIndexFile == nullptr)
    {
        // mGetIndexFile leaves the status alone, so it is not passed on; a missing index returns
        // the archive's status, which is 0 here.
        eChapterLoadStatus ignored = kChapterLoadSuccess;
        fChapterIndexFile.reset(tKVDChapterIndex::mGetIndexFile(fArchive.get(), ignored));
        if (fChapterIndexFile == nullptr)
            return status;
    }
    tString title;
    // An empty CST keeps the title the chapter already has.
    if (fChapterIndexFile->mGetStringFromTag("CST", title) && !title.mIsEmpty())
        fTitle = title;
    return status;
}

long tKVDFileComicChapter::mOpenForReading(tChapterLoadManager* manager)
{
    // The status mOpenForInfo returns is not used; the checks below read what it left held.
    if (fArchive == nullptr)
        mOpenForInfo();
    if (fChapterIndexFile == nullptr)
        return kNoChapterIndex;
    // The index outlives the archive: opened again after the file went, the
    // chapter could list its pages but read none of them.
    if (fArchive == nullptr)
        return kArchiveUnreadable;
    if (!fChapterIndexFile->mIsValidVersion())
        return kIndexNewerFormat;
    return tComicBookChapter::mOpenForReading(manager);
}

tImage* tKVDFileComicChapter::mGetChapterThumbnail()
{
    if (fThumbnail != nullptr)
        return fThumbnail;
    // Decoded once: a picture that does not decode is not tried again for
    // every icon drawn.
    if (fChapterIndexFile != nullptr && !fPictureTried)
    {
        fPictureTried = true;
        if (tImage* picture = fChapterIndexFile->mGetThumbnailImage())
        {
            mSetChapterThumbnail(picture);
            return fThumbnail;
        }
    }
    // Reached with no index, with the index picture already tried, or with a CHI that gave no
    // picture.
    return mGetPageThumbnail(0);
}

long tKVDFileComicChapter::mGetEnhancedContentTypes()
{
    return fChapterIndexFile != nullptr ? fChapterIndexFile->mGetEnhancedContentTypes() : 0;
}

bool tKVDFileComicChapter::mGetAssociatedAudioURL(tString& url)
{
    return fChapterIndexFile != nullptr && fChapterIndexFile->mGetAssociatedAudioURL(url);
}

long tKVDFileComicChapter::mGetFilenames(const tString&, const std::vector<tString>&,
                                         std::vector<tString>& names)
{
    // Emptied first, so each failure hands back an empty list.
    names.clear();
    if (fChapterIndexFile == nullptr)
        return kNoChapterIndex;
    if (!fChapterIndexFile->mBuildMemberFileList(tString("PGF"), names))
        return kNoPageList;
    // A failed build may leave PGL's formats behind, so both lists are rebuilt from the defaults,
    // one entry per listed name; three names give formats single, normal, normal and sides 1, 0,
    // 1.
    if (!fChapterIndexFile->mBuildFormatData(fPageFormats, fPageSides))
    {
        fPageFormats.clear();
        fPageSides.clear();
        for (unsigned long i = 0; i < names.size(); ++i)
        {
            fPageFormats.push_back(mDefaultFormat(i));
            fPageSides.push_back(mDefaultSide(i));
        }
    }
    return kChapterLoadSuccess;
}

eImageType tKVDFileComicChapter::mDetermineImageType(const tString&, long) const
{
    return kImageStorePage;
}

long tKVDFileComicChapter::mLoadPage(unsigned long page)
{
    if (fArchive == nullptr)
        return kChapterFileNotFound;
    // A page past the member list is reported as unreadable, not as missing.
    if (page >= fMemberNames.size())
        return kArchiveUnreadable;
    fArchive->mSetFileName(fMemberNames[page]);
    if (!fArchive->mOpenForRead())
        return kArchiveUnreadable;
    return mAddNewPage(page, fArchive.get(), kImageStorePage) ? kChapterLoadSuccess
                                                              : kArchiveUnreadable;
}

bool tKVDFileComicChapter::mAddNewPage(unsigned long page, tIOInterface* stream, eImageType type)
{
    // The page must exist before its hot spots are replaced.
    mMakePagesUpTo(page);
    if (fChapterIndexFile != nullptr)
        if (tIFFParser* block = fChapterIndexFile->mGetPageBlock(long(page)))
        {
            tComicBookPage* target = mPageAt(page);
            // The old hot spots go first, so a page loaded again does not hold them twice.
            target->mDeleteHotSpots();
            target->mProcessPageInfo(block);
        }
    // Lists shorter than the page list fall back to the defaults page by page.
    const ePageFormatType format =
        page < fPageFormats.size() ? fPageFormats[page] : mDefaultFormat(page);
    const unsigned long side = page < fPageSides.size() ? fPageSides[page] : mDefaultSide(page);
    return mReadPageBytes(page, stream, type, format, side);
}

ePageFormatType tKVDFileComicChapter::mDefaultFormat(unsigned long page)
{
    return page == 0 ? kPageFormatSingle : kPageFormatNormal;
}

unsigned long tKVDFileComicChapter::mDefaultSide(unsigned long page)
{
    // Page 0 gives 1, page 1 gives 0, page 2 gives 1: the sides alternate, starting on the right.
    return (page + 1) & 1;
}
