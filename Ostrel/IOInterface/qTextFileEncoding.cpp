#include "IOInterface/qTextFileEncoding.h"

#include <cstring>

namespace
{

struct tMark
{
    eTextEncoding fEncoding;
    unsigned char fBytes[4];
    unsigned long long fLength;
};

// Longest marks first: FF FE 00 00 also begins with the UTF-16 mark FF FE.
const tMark kMarks[] = {
    {kTextEncodingUTF32LE, {0xFF, 0xFE, 0x00, 0x00}, 4},
    {kTextEncodingUTF32BE, {0x00, 0x00, 0xFE, 0xFF}, 4},
    {kTextEncodingUTF8, {0xEF, 0xBB, 0xBF, 0}, 3},
    {kTextEncodingUTF16BE, {0xFE, 0xFF, 0, 0}, 2},
    {kTextEncodingUTF16LE, {0xFF, 0xFE, 0, 0}, 2},
};

} // namespace

eTextEncoding gTextEncodingOfMark(const unsigned char* bytes, unsigned long long count,
                                  unsigned long long* markLength)
{
    if (markLength != nullptr)
        *markLength = 0;
    if (bytes == nullptr)
        return kTextEncodingNone;
    for (const tMark& mark : kMarks)
    {
        if (count >= mark.fLength && std::memcmp(bytes, mark.fBytes, mark.fLength) == 0)
        {
            if (markLength != nullptr)
                *markLength = mark.fLength;
            return mark.fEncoding;
        }
    }
    return kTextEncodingNone;
}

bool gReadTextFileEncoding(tIOInterface* stream, eTextEncoding& encoding)
{
    if (stream == nullptr || !stream->mIsOpenForRead())
        return false;
    encoding = kTextEncodingNone;
    // A stream that cannot move is fine as long as it stands at its start.
    if (!stream->mSetPosition(0) && stream->mGetPosition() != 0)
        return false;
    unsigned char head[4] = {};
    const unsigned long long got = stream->mRead(head, sizeof head);
    unsigned long long markLength = 0;
    if (got >= 2)
        encoding = gTextEncodingOfMark(head, got, &markLength);
    if (markLength == got)
        return true;
    // Bytes after the mark, or no mark at all, are given back by moving over them.
    return stream->mSetPosition(markLength);
}

bool gWriteTextFileEncoding(tIOInterface* stream, eTextEncoding encoding)
{
    if (stream == nullptr || !stream->mIsOpenForWrite())
        return false;
    if (encoding == kTextEncodingNone)
        return true;
    for (const tMark& mark : kMarks)
    {
        if (mark.fEncoding == encoding)
            return stream->mWrite(mark.fBytes, mark.fLength) == mark.fLength;
    }
    return false;
}
