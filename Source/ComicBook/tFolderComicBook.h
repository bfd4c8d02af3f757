#pragma once

#include "Source/ComicBook/tComicBook.h"

#include <memory>
#include <vector>

class tChapterEnhancedContent;
class tKVDBookECIndex;
class tKVDBookIndex;

// A book bought from the store: a folder holding the book index (".kvdi", see
// tKVDBookIndex) and a chapter archive (".kvd") per chapter. The index is
// found and read on construction; the chapters and the enhanced content are
// made by mPreload, once per book object.
//
// Names from the index are joined to the book folder only when they stay
// inside it: an absolute name, or one with a ".." component, counts as
// missing. The store id names the user-data file only when it is plain text
// of [A-Za-z0-9_-], at most 64 characters; any other id is replaced by the
// 8 hex digits of its CRC-32, and a book without one is keyed as an archive
// book is.
class tFolderComicBook : public tComicBook
{
public:
    // Without an index found (the path, the folder's own name or any ".kvdi"
    // in the folder) the book is not valid. The path may become the folder
    // searched.
    explicit tFolderComicBook(const tString& path);
    ~tFolderComicBook() override;

    // Chapter < 0: the current chapter's bits with those of the first
    // enhanced content; past the end 0; else the chapter's bits with those of
    // the enhanced content of its index in the book.
    long mGetEnhancedContentTypes(long chapter) override;
    // The eight texts LXI, BKN, BPU, BGE, BAR, BAU, BRT, BPD in this order (a
    // missing one empty); nothing without an index.
    void mGetBookData(std::vector<tString>& data) override;
    // The LXI text as stored (empty without one); unchanged without an index.
    void mGetBookID(tString& id) const override;
    // 2 without an index, 5 when its version is not usable; keys the user
    // data; then, when the book has no chapters: 4 for an empty chapter list,
    // 15 when a chapter could not be made (the others are, keeping their
    // indexes in the book), 7 when none could. Then the enhanced content.
    long mPreload() override;
    // Gives the chapters their thumbnails from the index's CDT blocks.
    virtual void mLoadChapterInfoFromIndex();
    // The chapter-icon thread's work: the same, over the index it shares.
    std::function<void()> mMakeChapterThumbnailWork() override;

    const tString& mGetBookFolder() const { return fBookFolder; }
    const tKVDBookIndex* mGetBookIndex() const { return fBookIndex.get(); }

private:
    // The folder's path of an index entry; false when it would leave it.
    bool mPathInBookFolder(const tString& entry, tString& path) const;
    // The store id's part of the user-data file name.
    void mAppendUserDataKey();
    void mReadEnhancedContent();

    tString fBookFolder;
    // Shared with the chapter-icon thread's work.
    std::shared_ptr<tKVDBookIndex> fBookIndex;
    std::unique_ptr<tKVDBookECIndex> fBookECIndex;
    // The first entry of the list, owned there.
    tChapterEnhancedContent* fFirstEnhancedContent = nullptr;
    std::vector<std::unique_ptr<tChapterEnhancedContent>> fEnhancedContents;
};
