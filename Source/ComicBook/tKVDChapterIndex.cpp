#include "Source/ComicBook/tKVDChapterIndex.h"

#include "Database/tIFFParser.h"
#include "IOInterface/tIOUnarchive.h"

#include <memory>

namespace
{

constexpr long kPageTagBase = 48;

// The page block's tag: false where the middle character would pass 8 bits,
// far beyond any chapter.
bool PageTag(long page, char (&tag)[tKVDIndexBase::kTagWidth + 1])
{
    const long code = page + kPageTagBase;
    const long middle = '0' + (code >> 8);
    if (page < 0 || middle > 0xFF)
        return false;
    const unsigned char last = static_cast<unsigned char>(code & 0xFF);
    tag[0] = 'P';
    tag[1] = static_cast<char>(middle);
    // A zero would end the tag early: those pages are written under a space.
    tag[2] = static_cast<char>(last == 0 ? ' ' : last);
    tag[3] = 0;
    return true;
}

// The page whose tag ends in a space of its own shares it with the page 32
// before it, whose tag lost its zero; the earlier page takes the first block.
bool SharesItsTagWithAnEarlierPage(long page)
{
    const long code = page + kPageTagBase;
    return (code & 0xFF) == ' ' && (code >> 8) > 0;
}

} // namespace

tKVDChapterIndex::tKVDChapterIndex(tIOInterface* stream) : tKVDIndex(stream)
{
}

tKVDChapterIndex::~tKVDChapterIndex() = default;

tKVDChapterIndex* tKVDChapterIndex::mGetIndexFile(tIOUnarchive* archive, eChapterLoadStatus&)
{
    if (archive == nullptr)
        return nullptr;
    std::vector<tString> members;
    if (!archive->mGetFilesInArchive(members, {tString("kvdi")}) || members.size() != 1)
        return nullptr;
    archive->mSetFileName(members.front());
    return new tKVDChapterIndex(archive);
}

tIFFParser* tKVDChapterIndex::mGetPageBlock(long page) const
{
    char tag[kTagWidth + 1];
    unsigned long offset = 0, length = 0;
    if (!PageTag(page, tag) || !mFindBlock("PDT", offset, length))
        return nullptr;
    tIFFParser pages(kTagWidth, kLengthWidth, 256);
    if (fParser->mGetNestedBlock("PDT", offset, pages, true, false) != 0)
        return nullptr;
    unsigned long at = 0;
    if (pages.mFindBlock(tag, &length, &at, 0) != 0)
        return nullptr;
    if (SharesItsTagWithAnEarlierPage(page) &&
        pages.mFindBlock(tag, &length, &at, at + kTagWidth + kLengthWidth + length) != 0)
        return nullptr;
    // The block views the index's own bytes, which outlive it.
    auto block = std::make_unique<tIFFParser>(kTagWidth, kLengthWidth, 256);
    if (pages.mGetNestedBlock(tag, at, *block, true, false) != 0)
        return nullptr;
    return block.release();
}

bool tKVDChapterIndex::mBuildFormatData(std::vector<ePageFormatType>& formats,
                                        std::vector<unsigned long>& sides) const
{
    formats.clear();
    sides.clear();
    unsigned long offset = 0, length = 0;
    if (!mFindBlock("PGL", offset, length))
        return false;
    const unsigned char* bytes = mPayloadOf(*fParser, offset);
    formats.reserve(length);
    for (unsigned long i = 0; i < length; ++i)
        formats.push_back(static_cast<ePageFormatType>(int(bytes[i]) - '0'));
    if (!mFindBlock("PGO", offset, length))
        return false;
    bytes = mPayloadOf(*fParser, offset);
    sides.reserve(length);
    for (unsigned long i = 0; i < length; ++i)
        sides.push_back(bytes[i] == 'L'   ? 0ul
                        : bytes[i] == 'R' ? 1ul
                                          : static_cast<unsigned long>(long(bytes[i]) - '0'));
    return true;
}

tImage* tKVDChapterIndex::mGetThumbnailImage()
{
    return mGetImageFromTag("CHI");
}
