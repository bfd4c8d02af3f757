#include "Files/Archives/tIOUnzip.h"

#include "Files/Archives/qMemberExtension.h"
#include "Files/FileSystem.h"
#include "Files/qUniqueFile.h"
#include "Files/tIOUtils.h"
#include "IOInterface/qNativePath.h"
#include "IOInterface/tIOFS.h"
#include "IOInterface/tIOStreamBytes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// One read asks minizip for at most this much: its result is an int.
constexpr unsigned long long kMaxReadPiece = 1ull << 30;
// Extraction copies members through a buffer of this size, whatever they claim.
constexpr size_t kExpandBlock = 64 * 1024;
// General-purpose flag bit 0: the member's data is encrypted.
constexpr uLong kEncryptedFlag = 1;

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
std::string LowerAsciiKey(std::string key)
{
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// Well-formed UTF-8 in the strict sense: shortest forms, no surrogates, at most
// U+10FFFF. Text in an 8-bit code page seldom passes.
bool IsWellFormedUTF8(const std::string& text)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;)
    {
        const unsigned char lead = s[i];
        size_t length = 1;
        uint32_t value = lead;
        uint32_t least = 0;
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            length = 2;
            value = lead & 0x1Fu;
            least = 0x80;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            value = lead & 0x0Fu;
            least = 0x800;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            value = lead & 0x07u;
            least = 0x10000;
        }
        else if (lead >= 0x80)
        {
            return false;
        }
        if (n - i < length)
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (s[i + k] & 0x3Fu);
        }
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Code page 437, the format's default for names, from 0x80 on.
// clang-format off
constexpr uint16_t kCodePage437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// A member name's bytes as UTF-8. Names flagged UTF-8 (bit 11) and unflagged
// names that are well-formed UTF-8 stand as they are; the others are code page
// 437. A flagged name that is not well-formed is read as code page 437 too, so
// that no two names decode alike and every listed name finds its member again.
std::string NameAsUTF8(const std::string& raw)
{
    if (IsWellFormedUTF8(raw))
        return raw;
    std::string utf8;
    utf8.reserve(raw.size() * 3);
    for (const char c : raw)
    {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x80)
        {
            utf8.push_back(c);
            continue;
        }
        unsigned char sequence[4];
        const long n =
            tString::mCharToUTF8(static_cast<wchar_t>(kCodePage437High[b - 0x80]), sequence);
        utf8.append(reinterpret_cast<const char*>(sequence), static_cast<size_t>(n));
    }
    return utf8;
}

// The current member's information and its name's bytes, whole (the format allows
// 65535), up to a zero byte.
int ReadCurrentMember(unzFile zip, unz_file_info64& info, std::string& raw)
{
    // Most names fit the first read; a longer one is read again whole.
    char first[256];
    int result = unzGetCurrentFileInfo64(zip, &info, first, sizeof first, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK)
        return result;
    if (info.size_filename <= sizeof first)
        raw.assign(first, info.size_filename);
    else
    {
        raw.assign(info.size_filename, '\0');
        result = unzGetCurrentFileInfo64(zip, &info, raw.data(), static_cast<uLong>(raw.size()),
                                         nullptr, 0, nullptr, 0);
        if (result != UNZ_OK)
            return result;
    }
    raw.resize(strnlen(raw.data(), raw.size()));
    return UNZ_OK;
}

void SetName(const std::string& utf8, tString& name)
{
    const long n = static_cast<long>(utf8.size());
    if (tString::mCharSameAsUTF8(reinterpret_cast<const unsigned char*>(utf8.data()), n))
        name.mSetString(utf8.data(), n, kStringEncodingChar);
    else
        name.mSetString(reinterpret_cast<const unsigned char*>(utf8.data()), n,
                        kStringEncodingUTF8);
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

// The process's file-creation mask, read without umask(2), which would change it for
// every thread in between.
mode_t ProcessUmask()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    unsigned int mask = 022;
    if (status != nullptr)
    {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr)
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        std::fclose(status);
    }
    return static_cast<mode_t>(mask & 0777);
}

// Copies the open member into a work file beside target, block by block, and puts
// it in target's place only when it held every byte it states: a member whose data
// runs out leaves no partial file and keeps a file already there.
bool CopyMemberToFile(tIOUnarchive& member, unsigned long long stated, const tString& target,
                      std::vector<unsigned char>& block)
{
    tIOUtils::mMakeSureDirectoriesExist(target);
    const std::string native = qNativePathBytes(target);
    // A short name of its own, so that a page whose name just fits fits too.
    const std::string work =
        qMakeUniqueFile(native.substr(0, native.rfind('/') + 1) + ".expand-XXXXXX");
    if (work.empty())
        return false;
    tIOFS out(qPathFromNativeBytes(work.c_str(), static_cast<long>(work.size())));
    bool ok = out.mOpenForWrite();
    unsigned long long copied = 0;
    while (ok && copied < stated)
    {
        const unsigned long long n = member.mRead(block.data(), block.size());
        if (n == 0)
            break;
        ok = gWriteExactly(out, block.data(), n);
        copied += n;
    }
    ok = out.mClose() && ok && copied == stated;
    // The work file is private to the user; a file it replaces keeps its permissions,
    // a new one gets those of any file the user makes.
    struct stat old;
    if (ok)
        ::chmod(work.c_str(),
                ::stat(native.c_str(), &old) == 0 ? old.st_mode & 07777 : 0666 & ~ProcessUmask());
    ok = ok && ::rename(work.c_str(), native.c_str()) == 0;
    if (!ok)
        ::unlink(work.c_str());
    return ok;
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
    if (fZip == nullptr)
        return false;
    unz64_file_pos before;
    const bool hadCurrent = unzGetFilePos64(fZip, &before) == UNZ_OK;
    if (!fNameIndexMade)
    {
        fNameIndexMade = true;
        std::string raw;
        for (int r = unzGoToFirstFile(fZip); r == UNZ_OK; r = unzGoToNextFile(fZip))
        {
            unz_file_info64 info;
            unz64_file_pos position;
            if (ReadCurrentMember(fZip, info, raw) != UNZ_OK ||
                unzGetFilePos64(fZip, &position) != UNZ_OK)
                break;
            fNameIndex.emplace(LowerAsciiKey(NameAsUTF8(raw)), position);
        }
    }
    // Keyed by the names as listed: the UTF-8 form of the name asked for.
    const auto found = fNameIndex.find(LowerAsciiKey(qNativePathBytes(fFileName)));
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
    unz_file_info64 info;
    const bool known =
        unzGetCurrentFileInfo64(fZip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK;
    fSize = known ? info.uncompressed_size : 0;
    // The system's minizip cannot decrypt: it refuses any password, and opened
    // without one an encrypted member hands out its cipher text as its bytes. So an
    // encrypted member is refused (closing the open one, as minizip's failures do),
    // and the others open without the password, which they do not use.
    if (known && (info.flag & kEncryptedFlag) != 0)
    {
        mClose();
        return kEncryptedMember;
    }
    const int result = unzOpenCurrentFile(fZip);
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
    unz_file_info64 info;
    std::string raw;
    const int result = ReadCurrentMember(fZip, info, raw);
    if (result != UNZ_OK)
        return result;
    if (name != nullptr)
        SetName(NameAsUTF8(raw), *name);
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
    std::vector<unsigned char> block;
    tString name;
    int walk = zip.mGoToFirstFile(&name);
    for (; walk == 0; walk = zip.mGoToNextFile(&name))
    {
        if (EndsWithSlash(name))
            continue;
        unz_file_info64 info;
        tString neutral;
        tString target;
        FS_GetNeutralPath(name, neutral);
        if (!StaysInside(name) ||
            unzGetCurrentFileInfo64(zip.fZip, &info, nullptr, 0, nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            FS_JoinPaths(folder, neutral, target) != kFSNoErr || zip.mOpenCurrentFile() != 0)
        {
            ok = false;
            continue;
        }
        if (block.empty())
            block.resize(kExpandBlock);
        if (!CopyMemberToFile(zip, info.uncompressed_size, target, block))
            ok = false;
        // Bytes that fail their CRC are still written, but the result says so.
        if (!zip.mClose())
            ok = false;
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
