#include "Files/Archives/tIOUnzip.h"

#include "Files/Archives/qMemberExtension.h"
#include "Files/FileSystem.h"
#include "Files/tIOUtils.h"
#include "IOInterface/qNativePath.h"
#include "IOInterface/tIOFS.h"
#include "IOInterface/tIOStreamBytes.h"

#include <algorithm>
#include <cstring>

namespace
{

// minizip copies at most this many bytes of a name; the last is cut to make room
// for the terminator, so names are at most 254 bytes.
constexpr uLong kNameBuffer = 255;
// One read asks minizip for at most this much: its result is an int.
constexpr unsigned long long kMaxReadPiece = 1ull << 30;

// The stream is minizip's file handle; its own position is the file position.
voidpf ZCALLBACK StreamOpen(voidpf opaque, const char* /*filename*/, int mode)
{
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    tIOInterface* stream = static_cast<tIOInterface*>(opaque);
    return stream->mOpenForRead() ? stream : nullptr;
}

uLong ZCALLBACK StreamRead(voidpf /*opaque*/, voidpf handle, void* buffer, uLong size)
{
    // minizip takes a short count for an error: gather pieces of streams that
    // deliver in parts.
    return gReadUpTo(*static_cast<tIOInterface*>(handle), buffer, size);
}

uLong ZCALLBACK StreamWrite(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

long ZCALLBACK StreamTell(voidpf /*opaque*/, voidpf handle)
{
    return static_cast<long>(static_cast<tIOInterface*>(handle)->mGetPosition());
}

long ZCALLBACK StreamSeek(voidpf /*opaque*/, voidpf handle, uLong offset, int origin)
{
    tIOInterface* stream = static_cast<tIOInterface*>(handle);
    unsigned long long target = 0;
    switch (origin)
    {
    case ZLIB_FILEFUNC_SEEK_SET:
        target = offset;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        target = stream->mGetPosition() + offset;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
    {
        const unsigned long long size = stream->mGetSize();
        if (offset > size)
            return -1;
        target = size - offset;
        break;
    }
    default:
        break;
    }
    return stream->mSetPosition(target) ? 0 : -1;
}

// The stream stays open: it belongs to the reader, or to whoever lent it.
int ZCALLBACK StreamClose(voidpf, voidpf)
{
    return 1;
}

int ZCALLBACK StreamError(voidpf, voidpf)
{
    return 0;
}

// Member names as minizip compares them without regard to case: ASCII letters only.
std::string LowerAsciiKey(const char* name)
{
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

bool EndsWithSlash(const tString& name)
{
    const long n = name.mStrLen();
    return n > 0 && name.mGetCharAt(static_cast<unsigned long>(n - 1)) == '/';
}

// A name that stays inside the folder it is extracted to: relative, and no ".."
// component.
bool StaysInside(const tString& name)
{
    const long n = name.mStrLen();
    if (n == 0 || name.mGetCharAt(0) == '/')
        return false;
    long start = 0;
    for (long i = 0; i <= n; ++i)
    {
        if (i == n || name.mGetCharAt(static_cast<unsigned long>(i)) == '/')
        {
            if (i - start == 2 && name.mGetCharAt(static_cast<unsigned long>(start)) == '.' &&
                name.mGetCharAt(static_cast<unsigned long>(start + 1)) == '.')
                return false;
            start = i + 1;
        }
    }
    return true;
}

// An archive without members is its end record alone, which minizip cannot open
// (it takes a record at offset 0 for none found).
bool IsEmptyArchive(tIOInterface& stream)
{
    constexpr unsigned long long kRecord = 22;
    unsigned char record[kRecord];
    if (!stream.mOpenForRead() || stream.mGetSize() < kRecord ||
        !gReadExactly(stream, record, kRecord))
        return false;
    const unsigned char signature[] = {0x50, 0x4B, 0x05, 0x06};
    const unsigned long long comment = gGetLE16(record + 20);
    const bool zeros = std::all_of(record + 4, record + 20, [](unsigned char b) { return b == 0; });
    return std::memcmp(record, signature, 4) == 0 && zeros &&
           stream.mGetSize() == kRecord + comment;
}

} // namespace

tIOUnzip::tIOUnzip(tIOInterface* source, bool takeOwnership)
{
    if (takeOwnership)
        fOwnedSource = source;
    if (source == nullptr)
        return;
    fFileFunctions = new zlib_filefunc_def;
    fFileFunctions->zopen_file = StreamOpen;
    fFileFunctions->zread_file = StreamRead;
    fFileFunctions->zwrite_file = StreamWrite;
    fFileFunctions->ztell_file = StreamTell;
    fFileFunctions->zseek_file = StreamSeek;
    fFileFunctions->zclose_file = StreamClose;
    fFileFunctions->zerror_file = StreamError;
    fFileFunctions->opaque = source;
    fZip = unzOpen2(nullptr, fFileFunctions);
    if (fZip == nullptr)
        fEmptyArchive = IsEmptyArchive(*source);
}

tIOUnzip::tIOUnzip(const tString& path)
{
    mOpenPath(path);
}

tIOUnzip::tIOUnzip(const tString& name, const tString& path)
{
    fFileName = name;
    mOpenPath(path);
}

tIOUnzip::~tIOUnzip()
{
    mClose();
    if (fZip != nullptr)
        unzClose(fZip);
    delete fOwnedSource;
    delete fFileFunctions;
}

void tIOUnzip::mOpenPath(const tString& path)
{
    fZip = unzOpen(qNativePathBytes(path).c_str());
    if (fZip == nullptr)
    {
        tIOFS file(path);
        fEmptyArchive = IsEmptyArchive(file);
    }
}

bool tIOUnzip::mLocateFileName() const
{
    if (fZip == nullptr || !fFileName.mCanBeCharStr())
        return false;
    unz64_file_pos before;
    const bool hadCurrent = unzGetFilePos64(fZip, &before) == UNZ_OK;
    if (!fNameIndexMade)
    {
        fNameIndexMade = true;
        char name[kNameBuffer + 1] = {};
        for (int r = unzGoToFirstFile(fZip); r == UNZ_OK; r = unzGoToNextFile(fZip))
        {
            unz_file_info info;
            unz64_file_pos position;
            if (unzGetCurrentFileInfo(fZip, &info, name, kNameBuffer, nullptr, 0, nullptr, 0) !=
                    UNZ_OK ||
                unzGetFilePos64(fZip, &position) != UNZ_OK)
                break;
            name[kNameBuffer - 1] = 0;
            fNameIndex.emplace(LowerAsciiKey(name), position);
        }
    }
    const tString copy(fFileName);
    const auto found = fNameIndex.find(LowerAsciiKey(copy.mCharStr()));
    if (found != fNameIndex.end() && unzGoToFilePos64(fZip, &found->second) == UNZ_OK)
        return true;
    // Not found: the current member stays what it was.
    if (hadCurrent)
        unzGoToFilePos64(fZip, &before);
    return false;
}

bool tIOUnzip::mOpenForRead()
{
    mClose();
    if (fZip == nullptr || !mLocateFileName())
        return false;
    return mOpenCurrentFile() == UNZ_OK;
}

int tIOUnzip::mOpenCurrentFile()
{
    if (fZip == nullptr)
        return UNZ_PARAMERROR;
    unz_file_info info;
    fSize = unzGetCurrentFileInfo(fZip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK
                ? static_cast<uint32_t>(info.uncompressed_size)
                : 0;
    int result = UNZ_OK;
    if (fPassword.mIsEmpty())
    {
        result = unzOpenCurrentFile(fZip);
    }
    else
    {
        const tString password(fPassword);
        const char* text = password.mCanBeCharStr()
                               ? password.mCharStr()
                               : reinterpret_cast<const char*>(password.mUTF8Str());
        result = unzOpenCurrentFilePassword(fZip, text);
    }
    // minizip closes a member that was open before it tries the next one.
    fOpen = result == UNZ_OK;
    return result;
}

unsigned long long tIOUnzip::mRead(void* dst, unsigned long long count)
{
    if (!fOpen || count == 0)
        return 0;
    const unsigned piece = static_cast<unsigned>(std::min(count, kMaxReadPiece));
    const int got = unzReadCurrentFile(fZip, dst, piece);
    return got < 0 ? 0 : static_cast<unsigned long long>(got);
}

unsigned long long tIOUnzip::mGetPosition() const
{
    return fOpen ? unztell64(fZip) : 0;
}

bool tIOUnzip::mClose()
{
    if (!fOpen)
        return true;
    fOpen = false;
    // A member read to its end whose bytes do not match its CRC closes with an error.
    return unzCloseCurrentFile(fZip) == UNZ_OK;
}

bool tIOUnzip::mExists() const
{
    if (fOpen)
        return true;
    return mLocateFileName();
}

int tIOUnzip::mTakeCurrentName(int moved, tString* name)
{
    if (moved == UNZ_END_OF_LIST_OF_FILE)
        return 1;
    if (moved != UNZ_OK)
        return moved;
    tString current;
    const int result = mGetCurrentFilename(&current);
    if (result != UNZ_OK)
        return result;
    fFileName = current;
    if (name != nullptr)
        *name = current;
    return 0;
}

int tIOUnzip::mGoToFirstFile(tString* name)
{
    if (fEmptyArchive)
        return 1;
    if (fZip == nullptr)
        return 0;
    unz_global_info64 global;
    // minizip reads the end record as a first member when there is none.
    if (unzGetGlobalInfo64(fZip, &global) == UNZ_OK && global.number_entry == 0)
        return 1;
    return mTakeCurrentName(unzGoToFirstFile(fZip), name);
}

int tIOUnzip::mGoToNextFile(tString* name)
{
    if (fEmptyArchive)
        return 1;
    if (fZip == nullptr)
        return 0;
    return mTakeCurrentName(unzGoToNextFile(fZip), name);
}

int tIOUnzip::mGetCurrentFilename(tString* name)
{
    if (fZip == nullptr)
        return UNZ_PARAMERROR;
    char buffer[kNameBuffer + 1] = {};
    unz_file_info info;
    const int result =
        unzGetCurrentFileInfo(fZip, &info, buffer, kNameBuffer, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK)
        return result;
    buffer[kNameBuffer - 1] = 0;
    if (name != nullptr)
        name->mSetString(buffer, static_cast<long>(std::strlen(buffer)), kStringEncodingChar);
    return UNZ_OK;
}

bool tIOUnzip::mGetFilesInArchive(std::vector<tString>& out, const std::vector<tString>& extensions)
{
    if (fZip == nullptr)
        return true;
    unz_global_info64 global;
    if (unzGetGlobalInfo64(fZip, &global) == UNZ_OK && global.number_entry == 0)
        return true;
    int result = unzGoToFirstFile(fZip);
    while (result == UNZ_OK)
    {
        tString name;
        result = mGetCurrentFilename(&name);
        if (result != UNZ_OK)
            break;
        if (qHasListedExtension(name, extensions))
            out.push_back(name);
        result = unzGoToNextFile(fZip);
    }
    return result == UNZ_END_OF_LIST_OF_FILE;
}

bool tIOUnzip::mExpandZipFile(const tString& zipPath, const tString* destination,
                              const tString* password)
{
    tIOUnzip zip(zipPath);
    if (!zip.mIsValid())
        return false;
    if (password != nullptr)
        zip.mSetPassword(*password);
    tString folder;
    if (destination != nullptr)
        folder = *destination;
    else
        FS_GetParentPath(zipPath, folder);

    bool ok = true;
    tString name;
    int walk = zip.mGoToFirstFile(&name);
    for (; walk == 0; walk = zip.mGoToNextFile(&name))
    {
        if (EndsWithSlash(name))
            continue;
        if (!StaysInside(name) || zip.mOpenCurrentFile() != 0)
        {
            ok = false;
            continue;
        }
        unsigned char* data = nullptr;
        unsigned long long size = 0;
        const bool read = tIOUtils::mReadInEntireFile(&zip, data, size, false);
        // Bytes that fail their CRC are still written, but the result says so.
        if (!zip.mClose() || !read)
            ok = false;
        if (!read)
            continue;
        tString neutral;
        tString target;
        FS_GetNeutralPath(name, neutral);
        tIOInterface* file = FS_JoinPaths(folder, neutral, target) == kFSNoErr
                                 ? tIOUtils::mOpenFileForWrite(target)
                                 : nullptr;
        if (file == nullptr || file->mWrite(data, size) != size || !file->mClose())
            ok = false;
        tIOUtils::mDeleteIOInterface(file);
        delete[] data;
    }
    // A directory that breaks off leaves the members after the break unread.
    return ok && walk == 1;
}

tIOUnarchive* gCreateIOUnzip(const tString& path)
{
    return new tIOUnzip(path);
}

tIOUnarchive* gCreateIOUnzipInt(tIOInterface* source)
{
    return new tIOUnzip(source, true);
}
