#pragma once

#include "Source/ComicBook/ePageFormatType.h"
#include "Source/ComicBook/tKVDIndex.h"

#include <vector>

class tIFFParser;
class tIOUnarchive;

// The index member of a store chapter archive (the one member whose name ends
// in ".kvdi"). Its top-level blocks:
//
//   CST  UTF-8: the chapter's title
//   PGF  name list: the page image members, in page order
//   PGL  a byte per page: its format, the byte - '0'
//   PGO  a byte per page: its side, 'L' 0, 'R' 1, another byte b - '0'
//   CHI  the chapter's thumbnail, an image file's bytes
//   PDT  nested: a block per page, tagged 'P', '0' + ((n + 48) >> 8) and
//        (n + 48) & 0xFF for page n, with a space for a zero third byte; the
//        pages 208 + 256k and 240 + 256k so share a tag, and its blocks go in
//        file order to those pages in page order
//   AUR  UTF-8: the URL of the chapter's audio
//
// A page block holds PNM (UTF-8: the page's name) and its hot-spot blocks
// (see tHotSpot).
class tKVDChapterIndex : public tKVDIndex
{
public:
    // Reads the archive's current member whole (see tKVDIndex).
    explicit tKVDChapterIndex(tIOInterface* stream);
    ~tKVDChapterIndex() override;

    // The index of a chapter archive that holds exactly one member with the
    // extension "kvdi" (as stored), read through the archive; else null. The
    // status is not changed. The caller owns the index.
    static tKVDChapterIndex* mGetIndexFile(tIOUnarchive* archive, eChapterLoadStatus& status);

    // A new parser over the block of the 0-based page inside PDT, viewing this
    // index's bytes; null when PDT or the page's block is missing.
    tIFFParser* mGetPageBlock(long page) const;
    // Both lists emptied, then a format per PGL byte and a side per PGO byte;
    // false without PGL, or without PGO (the formats stay then).
    bool mBuildFormatData(std::vector<ePageFormatType>& formats,
                          std::vector<unsigned long>& sides) const;

    // The CHI picture, owned by the caller; null without one.
    tImage* mGetThumbnailImage() override;
};
