/*
 * Opens disk streams by path, reads whole files into new[] buffers, decodes text by its byte-order
 * mark into tString, and keeps the table of archive readers keyed by file extension.
 * mReadAllTextFromFile reads the rest of a stream, finds the mark in memory and hands the body to
 * one of the mDataTo functions. The extension table is filled by
 * mRegisterFileExtensionsForIOUnarchive and consulted by mOpenArchiveForRead.
 */
#include "Files/tIOUtils.h"

#include "Files/FileSystem.h"
#include "Files/tFSFileObject.h"
#include "IOInterface/qNativePath.h"
#include "IOInterface/qTextFileEncoding.h"
#include "IOInterface/tIOFS.h"
#include "IOInterface/tIOStreamBytes.h"

#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>

std::map<tString, tIOUtils::tArchiveFunctionInfo> tIOUtils::fIOUnarchiveExtensions;

// 1. Streams on disk

tIOInterface* tIOUtils::mNewIOInterface(const tString& path)
{
    return new tIOFS(path);
}

tIOInterface* tIOUtils::mOpenFileForRead(const tString& path)
{
    tIOInterface* stream = mNewIOInterface(path);
    // A failed open deletes the stream and nulls the pointer, so null is returned.
    if (!stream->mOpenForRead())
        mDeleteIOInterface(stream);
    return stream;
}

tIOInterface* tIOUtils::mOpenRegularFileForRead(const tString& path)
{
    struct stat info;
    // stat follows links, so a link to a regular file passes; only a regular file goes on to the
    // open.
    if (::stat(qNativePathBytes(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    return mOpenFileForRead(path);
}

tIOInterface* tIOUtils::mOpenFileForWrite(const tString& path)
{
    mMakeSureDirectoriesExist(path);
    tIOInterface* stream = mNewIOInterface(path);
    if (!stream->mOpenForWrite())
        mDeleteIOInterface(stream);
    return stream;
}

tIOInterface* tIOUtils::mOpenFileForAppend(const tString& path)
{
    mMakeSureDirectoriesExist(path);
    // A tIOFS is made directly, because mOpenForAppend is called on the tIOFS type and not through
    // the interface.
    tIOFS* stream = new tIOFS(path);
    if (!stream->mOpenForAppend())
    {
        delete stream;
        return nullptr;
    }
    return stream;
}

void tIOUtils::mDeleteIOInterface(tIOInterface*& stream)
{
    delete stream;
    stream = nullptr;
}

bool tIOUtils::mFileExists(const tString& path)
{
    return FS_IsAFile(path) != kFSNotFound;
}

bool tIOUtils::mDeleteFileFromDisk(const tString& path)
{
    const int result = FS_DeleteFile(path);
    return result == kFSNoErr || result == kFSNotFound;
}

bool tIOUtils::mNativeToNeutralFileName(const tString& native, tString& neutral)
{
    FS_GetNeutralPath(native, neutral);
    return true;
}

// 2. Whole-file and text reads

bool tIOUtils::mReadInEntireFile(const tString& path, unsigned char*& data,
                                 unsigned long long& size)
{
    data = nullptr;
    size = 0;
    tFSFileObject file(path);
    if (file.mOpen("rb") != kFSNoErr)
        return false;
    const long long length = file.mGetSize();
    // An empty file gives false before anything is allocated.
    if (length <= 0)
        return false;
    unsigned char* buffer = new (std::nothrow) unsigned char[static_cast<size_t>(length)];
    if (buffer == nullptr)
        return false;
    long got = 0;
    const int result = file.mRead(static_cast<long>(length), buffer, &got);
    // An end-of-file code is accepted as long as every byte came; got == length still catches a
    // short read.
    if ((result != kFSNoErr && result != kFSEndOfFile) || got != length)
    {
        delete[] buffer;
        return false;
    }
    data = buffer;
    size = static_cast<unsigned long long>(length);
    return true;
}

bool tIOUtils::mReadInEntireFile(tIOInterface* stream, unsigned char*& data,
                                 unsigned long long& size, bool addZero)
{
    data = nullptr;
    size = 0;
    if (stream == nullptr || !stream->mIsOpenForRead())
        return false;
    const unsigned long long content = stream->mGetSize();
    // In 64 bits, and within what one allocation can hold.
    if (content >= (1ull << 62))
        return false;
    const unsigned long long total = content + (addZero ? 1 : 0);
    // At least one byte is allocated, so an empty stream without addZero still gives true with
    // size 0. With addZero, content 0 gives total 1 and a lone zero byte.
    unsigned char* buffer = new (std::nothrow) unsigned char[total > 0 ? total : 1];
    if (buffer == nullptr)
        return false;
    if (!gReadExactly(*stream, buffer, content))
    {
        delete[] buffer;
        return false;
    }
    if (addZero)
        buffer[total - 1] = 0;
    data = buffer;
    size = total;
    return true;
}

bool tIOUtils::mDataToUTF8OrASCII(const unsigned char* bytes, unsigned long, tString& text)
{
    // count is not consulted: the length ends at the first zero byte or at kMaxTextFileLength, so
    // a 200000-byte body with no zero is cut to 102400 bytes.
    const size_t length =
        bytes != nullptr ? strnlen(reinterpret_cast<const char*>(bytes), kMaxTextFileLength) : 0;
    text.mSetString(bytes, static_cast<long>(length), kStringEncodingUTF8);
    return true;
}

bool tIOUtils::mDataToUTF16(const unsigned char* bytes, unsigned long count, tString& text,
                            bool bigEndian)
{
    // A trailing odd byte is dropped (count 7 gives 3 units). The extra slot keeps a zero after
    // the units for gWideLen.
    const unsigned long units = count / 2;
    std::vector<unsigned short> wide(units + 1, 0);
    gDecodeUTF16Units(bytes, units, bigEndian, wide.data());
    // The text ends at its first 0.
    text.mSetString(wide.data(), gWideLen(wide.data()), kStringEncodingWide);
    return true;
}

bool tIOUtils::mDataToUTF32(const unsigned char* bytes, unsigned long count, tString& text,
                            bool bigEndian)
{
    const unsigned long values = count / 4;
    std::vector<unsigned short> wide;
    wide.reserve(values + 1);
    for (unsigned long i = 0; i < values; ++i)
    {
        const unsigned char* b = bytes + 4 * i;
        const uint32_t value =
            bigEndian
                ? (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3]
                : (uint32_t(b[3]) << 24) | (uint32_t(b[2]) << 16) | (uint32_t(b[1]) << 8) | b[0];
        if (value == 0)
            break;
        if (value > 0x10FFFF)
        {
            wide.push_back(0xFFFD);
        }
        else if (value > 0xFFFF)
        {
            // Example: U+1F600 less 0x10000 is 0xF600; shifted right by 10 it gives 0x3D, so D83D.
            // Its low 10 bits are 0x200, so DE00.
            wide.push_back(static_cast<unsigned short>(0xD800 + ((value - 0x10000) >> 10)));
            wide.push_back(static_cast<unsigned short>(0xDC00 + (value & 0x3FF)));
        }
        else
        {
            wide.push_back(static_cast<unsigned short>(value));
        }
    }
    wide.push_back(0);
    // The appended zero is not counted in the length.
    text.mSetString(wide.data(), static_cast<long>(wide.size() - 1), kStringEncodingWide);
    return true;
}

bool tIOUtils::mReadMarkedUTF16(tIOInterface* stream, bool bigEndian, std::u16string& units)
{
    units.clear();
    unsigned char* data = nullptr;
    unsigned long long size = 0;
    if (!mReadInEntireFile(stream, data, size, false))
        return false;
    const std::unique_ptr<unsigned char[]> owner(data);
    // Fewer than two bytes cannot hold a mark: true with no units.
    if (size < 2)
        return true;
    if (data[0] == (bigEndian ? 0xFF : 0xFE) && data[1] == (bigEndian ? 0xFE : 0xFF))
        bigEndian = !bigEndian;
    // Units after the mark: 9 bytes give 4 units, less the mark, so 3.
    const size_t n = static_cast<size_t>(size / 2 - 1);
    units.assign(n, u'\0');
    gDecodeUTF16Units(data + 2, n, bigEndian, units.data());
    return true;
}

bool tIOUtils::mReadAllTextFromFile(tIOInterface* stream, tString& text)
{
    if (stream == nullptr || !stream->mIsOpenForRead())
        return false;
    text = tString();
    // The whole content, from its start where the stream can move there; the mark is
    // then found in memory, so streams that only read forwards work too.
    stream->mSetPosition(0);
    const unsigned long long size = stream->mGetSize();
    // The start position is read after the attempted move, so the code knows whether reading
    // really begins at 0.
    const unsigned long long position = stream->mGetPosition();
    const unsigned long long n = size > position ? size - position : 0;
    // At most 4 GiB less one byte, so the length fits unsigned long and n + 1 cannot overflow.
    if (n > 0xFFFFFFFFull)
        return false;
    unsigned char* buffer = new (std::nothrow) unsigned char[n + 1];
    if (buffer == nullptr)
        return false;
    const unsigned long long got = gReadUpTo(*stream, buffer, n);
    // got never exceeds n, so this zero is within the buffer; it is the zero the UTF-8 path's
    // strnlen stops at.
    buffer[got] = 0;
    unsigned long long markLength = 0;
    const eTextEncoding encoding =
        position == 0 ? gTextEncodingOfMark(buffer, got, &markLength) : kTextEncodingNone;
    const unsigned char* body = buffer + markLength;
    const unsigned long count = static_cast<unsigned long>(got - markLength);
    bool ok = false;
    switch (encoding)
    {
    case kTextEncodingNone:
    case kTextEncodingUTF8:
        ok = mDataToUTF8OrASCII(body, count, text);
        break;
    case kTextEncodingUTF16LE:
    case kTextEncodingUTF16BE:
        ok = mDataToUTF16(body, count, text, encoding == kTextEncodingUTF16BE);
        break;
    case kTextEncodingUTF32LE:
    case kTextEncodingUTF32BE:
        ok = mDataToUTF32(body, count, text, encoding == kTextEncodingUTF32BE);
        break;
    }
    delete[] buffer;
    return ok;
}

// 3. Archives by file extension

void tIOUtils::mRegisterFileExtensionsForIOUnarchive(const tString& extension,
                                                     tArchivePathConstructor pathConstructor,
                                                     bool alwaysByPath,
                                                     tArchiveStreamConstructor streamConstructor)
{
    tString key = extension;
    // Lowered here and again at lookup, so extensions match without regard to ASCII case.
    key.mAllAsciiLower();
    tArchiveFunctionInfo info;
    info.fPathConstructor = pathConstructor;
    info.fAlwaysByPath = alwaysByPath;
    info.fStreamConstructor = streamConstructor;
    fIOUnarchiveExtensions[key] = info;
}

void tIOUtils::mRegisterDefaultFileExtensionsForIOUnarchive()
{
}

tIOUnarchive* tIOUtils::mOpenArchiveForRead(const tString& path)
{
    tString extension;
    FS_GetExtension(path, extension);
    extension.mAllAsciiLower();
    const auto entry = fIOUnarchiveExtensions.find(extension);
    if (entry == fIOUnarchiveExtensions.end())
        return nullptr;
    const tArchiveFunctionInfo& info = entry->second;
    tIOUnarchive* reader = nullptr;
    // Example: a path with characters that do not fit 8 bits, fAlwaysByPath false and no stream
    // constructor gives null.
    if ((info.fAlwaysByPath || path.mCanBeCharStr()) && info.fPathConstructor != nullptr)
        reader = info.fPathConstructor(path);
    else if (info.fStreamConstructor != nullptr)
        reader = info.fStreamConstructor(new tIOFS(path));
    if (reader == nullptr)
        return nullptr;
    // A reader that fails its own validity check is deleted rather than returned.
    if (reader->mIsValid())
        return reader;
    delete reader;
    return nullptr;
}

long gWideLen(const unsigned short* text)
{
    // A null text gives 0.
    long n = 0;
    if (text != nullptr)
    {
        while (text[n] != 0)
            ++n;
    }
    return n;
}
