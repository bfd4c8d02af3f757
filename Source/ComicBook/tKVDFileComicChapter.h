#pragma once

#include "Source/ComicBook/ePageFormatType.h"
#include "Source/ComicBook/tCompressedFileComicChapter.h"

#include <memory>
#include <vector>

class tKVDChapterIndex;

// The chapter of a store book: a ZIP archive (".kvd") whose one ".kvdi" member
// is the chapter index (see tKVDChapterIndex). The index lists the pages in
// their order, with their formats and sides, and gives their names and hot
// spots; the archive is opened, and its index read, on the first opening.
// The index stays with the chapter; the archive goes with mDoneReading and is
// opened again when the chapter is.
class tKVDFileComicChapter : public tCompressedFileComicChapter
{
public:
    tKVDFileComicChapter(const tString& path, unsigned long chapterIndex);
    ~tKVDFileComicChapter() override;

    // Opens the archive unless the chapter holds one, reads the chapter index
    // unless it holds one, and takes the index's title (CST) when it has one:
    // 9 when the archive does not open as a ZIP archive, else 0 (also without
    // a chapter index).
    virtual long mOpenForInfo();

    // After mOpenForInfo when the chapter holds no archive: 10 without a
    // chapter index, 9 when the archive is gone while the index is held, 5
    // when the index's version is not usable, else the page list is read.
    long mOpenForReading(tChapterLoadManager* manager) override;
    // The chapter thumbnail; else the index's picture (decoded the first time
    // only), which then becomes the chapter thumbnail; else the thumbnail of
    // page 0.
    tImage* mGetChapterThumbnail() override;
    long mGetEnhancedContentTypes() override;
    bool mGetAssociatedAudioURL(tString& url) override;
    // The index's page list (PGF) as it stands: 10 without an index, 11 when
    // it is empty. Formats and sides come from PGL and PGO; without both, every
    // page takes the default: format single for page 0 and normal for the
    // others, side (i + 1) & 1 for page i (page 0 on the right).
    long mGetFilenames(const tString& path, const std::vector<tString>& extensions,
                       std::vector<tString>& names) override;
    // Every page of a store chapter is a store page.
    eImageType mDetermineImageType(const tString& name, long page) const override;
    // 7 without an archive, 9 when the page's member cannot be opened or read
    // whole (the page then has no image).
    long mLoadPage(unsigned long page) override;

    // Appends empty pages up to page; gives the page its name and hot spots
    // from its block of the index anew (none past the end of PDT); then, with
    // a stream, reads its bytes with the page's format and side (the default
    // past the end of PGL or PGO) and, unless it has one, makes its thumbnail.
    // True when the page now holds bytes.
    bool mAddNewPage(unsigned long page, tIOInterface* stream, eImageType type);

    const tKVDChapterIndex* mGetChapterIndexFile() const { return fChapterIndexFile.get(); }
    const std::vector<ePageFormatType>& mGetPageFormats() const { return fPageFormats; }
    const std::vector<unsigned long>& mGetPageSides() const { return fPageSides; }

private:
    static ePageFormatType mDefaultFormat(unsigned long page);
    static unsigned long mDefaultSide(unsigned long page);

    std::unique_ptr<tKVDChapterIndex> fChapterIndexFile;
    // The index's CHI was decoded (or failed to).
    bool fPictureTried = false;
    std::vector<ePageFormatType> fPageFormats;
    std::vector<unsigned long> fPageSides;
};
