/*
 * Takes the bytes an index reader has read and sets up one of the two forms, then finds top-level
 * blocks for the readers through the parser, which exists only in tagged form.
 */
#include "Source/ComicBook/tKVDIndexBase.h"

#include "Database/tIFFParser.h"
#include "Source/ComicBook/qBlockText.h"

namespace
{

constexpr unsigned char kTextListMark = 0x20;
constexpr unsigned char kNewestTaggedForm = 2;

} // namespace

tKVDIndexBase::tKVDIndexBase() = default;

tKVDIndexBase::~tKVDIndexBase() = default;

eChapterLoadStatus tKVDIndexBase::mAdoptBytes(std::unique_ptr<unsigned char[]> bytes,
                                              unsigned long count, bool refuseNewer)
{
    // Everything held goes first, so an empty or refused adoption leaves an index without bytes.
    fParser.reset();
    fData.reset();
    fDataSize = 0;
    if (bytes == nullptr || count == 0)
        return kChapterLoadSuccess;
    if (bytes[0] == kTextListMark)
    {
        // The buffer must hold count + 1 bytes for this terminating zero.
        bytes[count] = 0;
        fData = std::move(bytes);
        fDataSize = count + 1;
        return kChapterLoadSuccess;
    }
    // With refuseNewer false, a newer form byte falls through and is parsed as tagged.
    if (bytes[0] > kNewestTaggedForm && refuseNewer)
        return kIndexNewerFormat;
    fData = std::move(bytes);
    fDataSize = count;
    fParser = std::make_unique<tIFFParser>(kTagWidth, kLengthWidth, 256);
    // Read-only: the parser only views the bytes after the form byte.
    fParser->mSetBuffer(fData.get() + 1, count - 1, count - 1, false, true);
    return kChapterLoadSuccess;
}

bool tKVDIndexBase::mFindBlock(const char* tag, unsigned long& offset, unsigned long& length) const
{
    // Fails without a parser, so the text-list form finds no block.
    return fParser != nullptr && fParser->mFindBlock(tag, &length, &offset, 0) == 0;
}

bool tKVDIndexBase::mGetStringFromTag(const char* tag, tString& out) const
{
    unsigned long offset = 0, length = 0;
    if (!mFindBlock(tag, offset, length))
        return false;
    out = qBlockText(*fParser, tag, offset, length);
    return true;
}
