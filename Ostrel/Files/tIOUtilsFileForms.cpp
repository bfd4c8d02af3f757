// The two whole-file forms that replace a file's content:
//
//   "JXQX" form: the magic, then per chunk of at most 144000 bytes its compressed
//   length and uncompressed length (unsigned 32-bit little-endian) and the bytes
//   from zlib's compress; a record of two zero lengths ends it.
//   Base64 form: per piece of at most 144000 bytes, eight zero-padded decimal
//   digits giving the length of the Base64 text that follows, then the text; the
//   record "00000000" ends it.
//
// The converted content is written to a unique work file beside the file, flushed
// to the disk and renamed over it once complete; anything that cannot be converted whole (a chunk
// that does not compress or inflate, stated lengths that do not match the data, a
// missing end) leaves the file as it was and gives false.

#include "Files/tIOUtils.h"

#include "Files/qReplaceFile.h"
#include "IOInterface/qNativePath.h"
#include "IOInterface/tIOFS.h"
#include "IOInterface/tIOStreamBytes.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <zlib.h>

namespace
{

const unsigned char kMagic[4] = {'J', 'X', 'Q', 'X'};

using tConverter = bool (*)(tIOInterface& in, unsigned long long size, tIOInterface& out);

// Converts path into a work file beside it and puts the result in its place.
bool ConvertInPlace(const tString& path, const char* workTag, tConverter convert)
{
    const std::string native = qNativePathBytes(path);
    if (native.empty())
        return false;
    tIOFS in(path);
    if (!in.mOpenForRead() || in.mGetSize() == 0)
        return false;
    // The converted file keeps the permissions of the original, not the private
    // ones a work file is made with.
    return qReplaceFile(
        native, workTag,
        [&](const std::string& work)
        {
            tIOFS out(qPathFromNativeBytes(work.c_str(), static_cast<long>(work.size())));
            const bool ok = out.mOpenForWrite() && convert(in, in.mGetSize(), out);
            return out.mClose() && ok;
        },
        native);
}

bool Compress(tIOInterface& in, unsigned long long size, tIOInterface& out)
{
    if (!gWriteExactly(out, kMagic, 4))
        return false;
    const unsigned long chunkSize = tIOUtils::kCompressChunkSize;
    const uLong bound = static_cast<uLong>(chunkSize * 1.001 + 16);
    std::unique_ptr<unsigned char[]> chunk(new (std::nothrow) unsigned char[chunkSize]);
    std::unique_ptr<unsigned char[]> packed(new (std::nothrow) unsigned char[bound]);
    if (!chunk || !packed)
        return false;
    for (unsigned long long remaining = size; remaining > 0;)
    {
        const unsigned long n =
            static_cast<unsigned long>(remaining < chunkSize ? remaining : chunkSize);
        if (!gReadExactly(in, chunk.get(), n))
            return false;
        remaining -= n;
        uLongf packedLength = bound;
        if (compress(packed.get(), &packedLength, chunk.get(), n) != Z_OK ||
            !gWriteLE32(out, static_cast<uint32_t>(packedLength)) ||
            !gWriteLE32(out, static_cast<uint32_t>(n)) ||
            !gWriteExactly(out, packed.get(), packedLength))
            return false;
    }
    return gWriteLE32(out, 0) && gWriteLE32(out, 0);
}

bool Uncompress(tIOInterface& in, unsigned long long size, tIOInterface& out)
{
    unsigned char magic[4];
    if (size < 4 || !gReadExactly(in, magic, 4) || std::memcmp(magic, kMagic, 4) != 0)
        return false;
    for (unsigned long long remaining = size - 4; remaining >= 8;)
    {
        unsigned char lengths[8];
        if (!gReadExactly(in, lengths, 8))
            return false;
        remaining -= 8;
        const uint32_t packedLength = gGetLE32(lengths);
        const uint32_t length = gGetLE32(lengths + 4);
        if (packedLength == 0)
            return length == 0;
        // Lengths that the data cannot hold are a damaged file, not a shorter one.
        if (packedLength > remaining ||
            static_cast<unsigned long long>(length) >
                static_cast<unsigned long long>(packedLength) * 1032 + 64)
            return false;
        std::unique_ptr<unsigned char[]> packed(new (std::nothrow) unsigned char[packedLength]);
        std::unique_ptr<unsigned char[]> chunk(
            new (std::nothrow) unsigned char[length > 0 ? length : 1]);
        if (!packed || !chunk || !gReadExactly(in, packed.get(), packedLength))
            return false;
        remaining -= packedLength;
        uLongf inflated = length;
        if (uncompress(chunk.get(), &inflated, packed.get(), packedLength) != Z_OK ||
            inflated != length || !gWriteExactly(out, chunk.get(), inflated))
            return false;
    }
    // No end record.
    return false;
}

bool Base64Encode(tIOInterface& in, unsigned long long size, tIOInterface& out)
{
    const unsigned long pieceSize = tIOUtils::kBase64ChunkSize;
    std::unique_ptr<unsigned char[]> piece(new (std::nothrow) unsigned char[pieceSize]);
    if (!piece)
        return false;
    for (unsigned long long remaining = size; remaining > 0;)
    {
        const unsigned long n =
            static_cast<unsigned long>(remaining < pieceSize ? remaining : pieceSize);
        if (!gReadExactly(in, piece.get(), n))
            return false;
        remaining -= n;
        char* text = nullptr;
        unsigned long textLength = 0;
        if (!tIOUtils::mBase64EncodeData(text, textLength, piece.get(), n))
            return false;
        char record[16];
        std::snprintf(record, sizeof record, "%08lu", textLength);
        const bool ok = gWriteExactly(out, record, 8) && gWriteExactly(out, text, textLength);
        delete[] text;
        if (!ok)
            return false;
    }
    return gWriteExactly(out, "00000000", 8);
}

bool Base64Decode(tIOInterface& in, unsigned long long size, tIOInterface& out)
{
    for (unsigned long long remaining = size; remaining >= 8;)
    {
        char digits[9] = {};
        if (!gReadExactly(in, digits, 8))
            return false;
        remaining -= 8;
        for (int i = 0; i < 8; ++i)
        {
            if (digits[i] < '0' || digits[i] > '9')
                return false;
        }
        const int32_t length = tString(digits).mGetInt32s();
        if (length == 0)
            return true;
        if (length < 0 || static_cast<unsigned long long>(length) > remaining)
            return false;
        std::unique_ptr<char[]> text(new (std::nothrow) char[static_cast<size_t>(length)]);
        if (!text || !gReadExactly(in, text.get(), static_cast<unsigned long long>(length)))
            return false;
        remaining -= static_cast<unsigned long long>(length);
        unsigned char* bytes = nullptr;
        unsigned long byteLength = 0;
        if (!tIOUtils::mBase64DecodeData(bytes, byteLength, text.get(),
                                         static_cast<unsigned long>(length)))
            return false;
        const bool ok = gWriteExactly(out, bytes, byteLength);
        delete[] bytes;
        if (!ok)
            return false;
    }
    // No end record.
    return false;
}

} // namespace

bool tIOUtils::mCompressFile(const tString& path)
{
    return ConvertInPlace(path, ".73mpZ-", Compress);
}

bool tIOUtils::mUncompressFile(const tString& path)
{
    return ConvertInPlace(path, ".73mpZ-", Uncompress);
}

bool tIOUtils::mBase64EncodeFile(const tString& path)
{
    return ConvertInPlace(path, ".73mp64-", Base64Encode);
}

bool tIOUtils::mBase64DecodeFile(const tString& path)
{
    return ConvertInPlace(path, ".73mp64-", Base64Decode);
}
