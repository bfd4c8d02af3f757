#pragma once

#include "Source/ComicBook/tKVDIndex.h"

#include <vector>

class tChapterThumbnailHandOver;
class tComicBookChapter;

// The index of a store book, in its folder beside the chapter archives. In
// text-list form it lists the chapter archives; in tagged form its top-level
// blocks are (texts in UTF-8):
//
//   LXI  the book's store id      BKN  title       BPU  publisher
//   BGE  genre                    BAR  artist      BAU  writer
//   BRT  rating                   BPD  release date
//   CHF  name list: the chapter archives, relative to the book folder, in
//        chapter order
//   BEP  the book's enhanced-content index file
//   CEP  name list: each chapter's enhanced-content index file
//   CDT  repeated, nested: one chapter's data, CH# (3 bytes, big-endian: the
//        chapter's index in the book; another length skips the block) and CHI
//        (its thumbnail, an image file's bytes)
class tKVDBookIndex : public tKVDIndex
{
public:
    explicit tKVDBookIndex(tFSFileSystemObject* file);
    ~tKVDBookIndex() override;

    // Finds and reads a book's index: the path itself when it names a
    // ".kvdi" file; else, in the path's folder (the path is replaced by its
    // parent when it has an extension), the index named after the folder, or
    // else the first ".kvdi" file there. Status 2 when none is found, the
    // index's own status when it is not usable (null then), else 0. The
    // caller owns the index.
    static tKVDBookIndex* mGetIndexFile(tString& path, eChapterLoadStatus& status);

    // Gives each chapter named by a CDT block (by its index in the book) the
    // block's thumbnail; a later block replaces an earlier one, and a
    // thumbnail that does not decode leaves the chapter none.
    void mProcessChapterThumbnails(std::vector<tComicBookChapter*>& chapters) const;
    // The same through a book's hand-over: only what a chapter takes is
    // decoded, and the walk ends once the book is gone.
    void mProcessChapterThumbnails(tChapterThumbnailHandOver& handOver) const;

    // A book index has no picture of its own: null.
    tImage* mGetThumbnailImage() override;
};
