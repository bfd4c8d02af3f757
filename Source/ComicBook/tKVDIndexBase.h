#pragma once

#include "Source/ComicBook/eChapterLoadStatus.h"
#include "StringsAndText/tString.h"

#include <cstdint>
#include <memory>

class tIFFParser;

// The bytes of one of the store's index files (a book index, a chapter index
// or an enhanced-content index), read whole, in one of two forms by byte 0:
//
//   0x20     text list: the rest is 8-bit text, one file name a line
//   0, 1, 2  tagged: from byte 1 to the end, blocks of a 3-character tag
//            (padded with spaces), a 3-byte big-endian payload length and the
//            payload; nested blocks hold blocks of the same layout
//   other    a newer format, refused where the index comes from a file
//
// Blocks are found by a scan from the start of their level; of repeated tags
// the first counts. Nothing in the bytes is trusted: a block that does not lie
// wholly inside its level is not there, and a missing block only means that
// the caller's default applies.
class tKVDIndexBase
{
public:
    static constexpr unsigned long kTagWidth = 3;
    static constexpr unsigned long kLengthWidth = 3;
    // Far beyond any store index: a larger one is not read, and nothing is
    // allocated for it.
    static constexpr uint64_t kMaxIndexBytes = 64ull << 20;

    virtual ~tKVDIndexBase();

    tKVDIndexBase(const tKVDIndexBase&) = delete;
    tKVDIndexBase& operator=(const tKVDIndexBase&) = delete;

    // The UTF-8 text of the top-level block (ending at its first zero byte);
    // false, and out unchanged, without one.
    bool mGetStringFromTag(const char* tag, tString& out) const;

    bool mIsTextList() const { return fData != nullptr && fParser == nullptr; }
    // The top-level blocks; null in text-list form or without bytes.
    const tIFFParser* mGetParser() const { return fParser.get(); }

protected:
    tKVDIndexBase();

    // Takes over the bytes read (a zero byte after them) and sets the form up:
    // 5 for a byte 0 above 2 that is not a space when newer formats are
    // refused (the bytes are dropped then), else 0.
    eChapterLoadStatus mAdoptBytes(std::unique_ptr<unsigned char[]> bytes, unsigned long count,
                                   bool refuseNewer);
    // The first top-level block of the tag: its offset and payload length.
    bool mFindBlock(const char* tag, unsigned long& offset, unsigned long& length) const;

    // The whole file and a zero byte.
    std::unique_ptr<unsigned char[]> fData;
    // The bytes read, plus 1 in text-list form (the zero byte).
    unsigned long fDataSize = 0;
    std::unique_ptr<tIFFParser> fParser;
};
