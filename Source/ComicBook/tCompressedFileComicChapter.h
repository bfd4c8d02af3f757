#pragma once

#include "Source/ComicBook/tComicBookChapter.h"

#include <memory>

class tIOUnarchive;

// The chapter of a ZIP or RAR archive (".cbz", ".zip", ".cbr", ".rar"), read
// through the archive reader registered for its extension. Its pages are the
// image members in file-name order (digit runs by value), leaving out names
// that begin with "." and formats the image library does not know.
class tCompressedFileComicChapter : public tComicBookChapter
{
public:
    tCompressedFileComicChapter(const tString& path, unsigned long chapterIndex);
    ~tCompressedFileComicChapter() override;

    // Opens the archive when the chapter holds none, then lists it.
    long mOpenForReading(tChapterLoadManager* manager) override;
    // Also lets the archive go: opening again reads the file as it is then.
    void mDoneReading() override;
    // The thumbnail set for the chapter, else that of page 0.
    tImage* mGetChapterThumbnail() override;
    // A RAR archive (".cbr", ".rar").
    bool mReadsForwardOnly() const override;
    // 7 without an archive, 9 when it cannot be listed, 13 without image members.
    long mGetFilenames(const tString& path, const std::vector<tString>& extensions,
                       std::vector<tString>& names) override;
    // 7 without an archive, 9 when the member cannot be opened or read whole.
    long mLoadPage(unsigned long page) override;

protected:
    std::unique_ptr<tIOUnarchive> fArchive;
};
