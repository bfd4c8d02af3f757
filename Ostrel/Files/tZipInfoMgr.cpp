/*
 * Reads a zip archive's central directory into a table of entries sorted without regard to ASCII
 * case, plus an index of member paths keyed by their last path component. mInit finds the end
 * record with GetDirectoryEndHdr, reads the directory it points to, and parses each header. It
 * then sorts the entries and caches the name of every member that is not a folder. mFindEntry
 * searches the sorted table; mGetPathWithFilename and mGetFiles use the name index. Lookups need a
 * successful mInit, and calling it again drops the earlier entries and names.
 */
#include "Files/tZipInfoMgr.h"

#include "Files/tIOUtils.h"
#include "IOInterface/tIOStreamBytes.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{

// Sizes from the zip format: the end record is 22 bytes, and the search window reaches back up to
// 260 bytes more to allow for a trailing archive comment.
constexpr unsigned long long kEndRecordSize = 22;
constexpr unsigned long long kMaxComment = 260;
constexpr size_t kCentralHeaderSize = 46;
constexpr unsigned char kCentralSignature[] = {0x50, 0x4B, 0x01, 0x02};

std::string Slashed(const char* path, size_t length)
{
    std::string out(path, length);
    // Backslash separators become slashes, so such archives compare and search like the others.
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// StrICmp: bytes compared after lower-casing ASCII letters.
int CompareIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// 8-bit text of a string, false when it holds characters beyond 8 bits (no member
// path can hold those).
bool Bytes(const tString& text, std::string& out)
{
    const tString copy(text);
    if (!copy.mCanBeCharStr())
        return false;
    out.assign(copy.mCharStr(), static_cast<size_t>(copy.mStrLen()));
    return true;
}

tString Text(const std::string& bytes)
{
    tString text;
    text.mSetString(bytes.c_str(), static_cast<long>(bytes.size()), kStringEncodingChar);
    return text;
}

std::string FileNameOf(const std::string& path)
{
    // With no slash the whole path is the name; a path ending in a slash gives an empty name.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// Reads at most the last 282 bytes of the file and takes the first end-record signature in them.
// The record is accepted only for a single-disk archive whose directory size and offset lie within
// the file and whose comment fits. Example: in a 1000-byte file the window starts at 718; a
// signature at window index 260 puts the record at 978, and with no comment 978 + 22 = 1000 fits.
bool GetDirectoryEndHdr(tIOInterface* stream, tZipEndHdr* record)
{
    if (stream == nullptr || record == nullptr)
        return false;
    const unsigned long long length = stream->mGetSize();
    if (length < kEndRecordSize)
        return false;
    const unsigned long long window = std::min(length, kEndRecordSize + kMaxComment);
    unsigned char bytes[kEndRecordSize + kMaxComment];
    if (!gReadExactlyAt(*stream, length - window, bytes, window))
        return false;
    const unsigned char signature[] = {0x50, 0x4B, 0x05, 0x06};
    const unsigned char* begin = bytes;
    const unsigned char* end = bytes + window;
    const unsigned char* found = std::search(begin, end, signature, signature + 4);
    // This covers both a missing signature, where found equals end, and one too close to the end
    // to hold a record.
    if (end - found < static_cast<long>(kEndRecordSize))
        return false;
    tZipEndHdr r;
    r.fSignature = gGetLE32(found);
    r.fDiskNumber = gGetLE16(found + 4);
    r.fDirectoryDisk = gGetLE16(found + 6);
    r.fEntriesOnDisk = gGetLE16(found + 8);
    r.fTotalEntries = gGetLE16(found + 10);
    r.fDirectorySize = gGetLE32(found + 12);
    r.fDirectoryOffset = gGetLE32(found + 16);
    r.fCommentLength = gGetLE16(found + 20);
    const unsigned long long at = length - window + static_cast<unsigned long long>(found - bytes);
    if (r.fDiskNumber != 0 || r.fDirectoryDisk != 0 || r.fEntriesOnDisk != r.fTotalEntries ||
        r.fDirectorySize > length - kEndRecordSize ||
        r.fDirectoryOffset > length - kEndRecordSize ||
        at + kEndRecordSize + r.fCommentLength > length)
        return false;
    *record = r;
    return true;
}

tZipInfoMgr::~tZipInfoMgr()
{
    mDone();
}

void tZipInfoMgr::mDone()
{
    // Clears only the entries; mInit clears the name index itself.
    fEntries.clear();
    fEntries.shrink_to_fit();
}

bool tZipInfoMgr::mInit(const char* path)
{
    mDone();
    fNames.clear();
    fCachedNames = 0;
    if (path == nullptr || std::strlen(path) >= kMaxPath)
        return false;
    tString name;
    name.mSetString(reinterpret_cast<const unsigned char*>(path), -1, kStringEncodingUTF8);
    std::unique_ptr<tIOInterface> stream(tIOUtils::mOpenFileForRead(name));
    if (stream == nullptr)
        return false;
    // The archive path is kept from this point on, even if the parse below fails.
    fArchivePath = path;

    tZipEndHdr end;
    if (!GetDirectoryEndHdr(stream.get(), &end))
        return false;
    std::vector<unsigned char> directory(end.fDirectorySize);
    if (!gReadExactlyAt(*stream, end.fDirectoryOffset, directory.data(), directory.size()))
        return false;
    // Every header must be whole and start with the central-directory signature. Any bad one fails
    // the init, leaving the entries and names empty.
    std::vector<tEntry> entries(end.fTotalEntries);
    std::vector<std::string> cached;
    size_t at = 0;
    for (tEntry& entry : entries)
    {
        const unsigned char* h = directory.data() + at;
        if (directory.size() - at < kCentralHeaderSize || std::memcmp(h, kCentralSignature, 4) != 0)
            return false;
        // Fixed offsets of the zip central header: lengths at 28, 30 and 32, sizes at 20 and 24,
        // the method at 10, and the local header offset at 42.
        const size_t nameLength = gGetLE16(h + 28);
        const size_t extraLength = gGetLE16(h + 30);
        const size_t commentLength = gGetLE16(h + 32);
        const size_t total = kCentralHeaderSize + nameLength + extraLength + commentLength;
        if (directory.size() - at < total)
            return false;
        entry.fPath = Slashed(reinterpret_cast<const char*>(h + kCentralHeaderSize), nameLength);
        // Where the data starts when the local header repeats these lengths; past
        // 4 GiB it cannot be read, and the open refuses it.
        const unsigned long long data =
            static_cast<unsigned long long>(gGetLE32(h + 42)) + 30 + nameLength + extraLength;
        // Example: a local header at 100 with an 8-byte name and no extra field puts the data at
        // 138.
        entry.fDataOffset = data > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(data);
        entry.fCompressedSize = gGetLE32(h + 20);
        entry.fUncompressedSize = gGetLE32(h + 24);
        entry.fMethod = gGetLE16(h + 10);
        // Paths are collected in directory order, before the sort, and indexed only after fEntries
        // is in place.
        cached.push_back(entry.fPath);
        at += total;
    }
    // Stable: paths that differ only in case keep the directory order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const tEntry& a, const tEntry& b)
                     { return CompareIgnoringAsciiCase(a.fPath, b.fPath) < 0; });
    fEntries = std::move(entries);
    for (const std::string& member : cached)
        mCacheFileName(member.c_str());
    return true;
}

// Finds the member without regard to ASCII case and returns null when there is none. Example: with
// members "A.txt" and "a.txt", asking "a.txt" returns the second; asking "a.TXT" returns whichever
// comes first in the directory.
const tZipInfoMgr::tEntry* tZipInfoMgr::mFindEntry(const char* path) const
{
    if (path == nullptr || fEntries.empty())
        return nullptr;
    const size_t length = std::strlen(path);
    if (length >= kMaxPath)
        return nullptr;
    const std::string key = Slashed(path, length);
    // lower_bound needs fEntries sorted by the same comparison mInit used.
    const auto found = std::lower_bound(fEntries.begin(), fEntries.end(), key,
                                        [](const tEntry& e, const std::string& k)
                                        { return CompareIgnoringAsciiCase(e.fPath, k) < 0; });
    if (found == fEntries.end() || CompareIgnoringAsciiCase(found->fPath, key) != 0)
        return nullptr;
    // Of members whose paths differ only in case, the one spelt as asked: a name
    // resolves to an exact path, and its neighbour's bytes would be the wrong file.
    for (auto it = found; it != fEntries.end() && CompareIgnoringAsciiCase(it->fPath, key) == 0;
         ++it)
        if (it->fPath == key)
            return &*it;
    return &*found;
}

bool tZipInfoMgr::mGetPathWithFilename(tString& out, const tString& name) const
{
    std::string bytes;
    return Bytes(name, bytes) && mGetPathWithFilename(out, bytes.c_str());
}

// Looks up candidates by the name's last component, then takes the first member where the shorter
// of the two paths ends with the other. Example: "data/x.png" matches member "art/data/x.png", and
// "a/b/x.png" matches member "b/x.png". The match is case-sensitive, and backslashes in the name
// are not converted.
bool tZipInfoMgr::mGetPathWithFilename(tString& out, const char* name) const
{
    if (name == nullptr)
        return false;
    const std::string wanted(name);
    const auto range = fNames.equal_range(FileNameOf(wanted));
    for (auto it = range.first; it != range.second; ++it)
    {
        const std::string& path = it->second;
        const bool match =
            path.size() < wanted.size() ? wanted.ends_with(path) : path.ends_with(wanted);
        if (match)
        {
            out = Text(path);
            return true;
        }
    }
    return false;
}

int tZipInfoMgr::mGetFiles(tString& folder, std::vector<tString>* extensions, const char* flags,
                           std::vector<tString>& out) const
{
    const std::string f = flags != nullptr ? flags : "";
    auto has = [&](char c) { return f.find(c) != std::string::npos; };
    // 'n' with 'p' is refused with 15, and out is left alone. Otherwise 'p' lists paths and 'n'
    // lists names, and recursion without either lists paths.
    if (has('n') && has('p'))
        return 15;
    const bool recursive = has('r');
    const bool paths = has('p') || (!has('n') && recursive);
    if (!has('a'))
        out.clear();
    std::string base;
    // A folder with wide characters returns 0 with out already cleared unless 'a' was given.
    if (!Bytes(folder, base))
        return 0;
    if (!base.empty() && base.back() != '/')
    {
        base += '/';
        // The caller's folder string gets the trailing slash too.
        folder.mAppendString("/");
    }
    std::vector<std::string> endings;
    if (extensions != nullptr)
        for (const tString& e : *extensions)
        {
            std::string bytes;
            if (Bytes(e, bytes))
                endings.push_back(bytes);
        }
    const bool filtered = extensions != nullptr && !extensions->empty();
    for (const auto& named : fNames)
    {
        const std::string& name = named.first;
        const std::string& path = named.second;
        // Endings are matched case-sensitively against the file name. Wide-character endings are
        // dropped, so a list made only of those matches nothing.
        if (filtered && std::none_of(endings.begin(), endings.end(),
                                     [&](const std::string& e) { return name.ends_with(e); }))
            continue;
        if (!base.empty())
        {
            const size_t slash = path.rfind('/');
            const std::string memberFolder =
                slash == std::string::npos ? path : path.substr(0, slash + 1);
            bool inside = false;
            if (!recursive)
            {
                // Example: base "img/" admits "ui/img/a.png", because "ui/img/" ends with "img/".
                inside = memberFolder.ends_with(base);
            }
            else
            {
                for (size_t p = memberFolder.find(base); p != std::string::npos && !inside;
                     p = memberFolder.find(base, p + 1))
                    inside = p == 0 || memberFolder[p - 1] == '/' || base[0] == '/';
            }
            if (!inside)
                continue;
        }
        const tString item = Text(paths ? path : name);
        // Each duplicate check scans all of out.
        if (has('c') &&
            std::any_of(out.begin(), out.end(),
                        [&](const tString& s) { return tString::mStrCmp(s, item) == 0; }))
            continue;
        out.push_back(item);
    }
    return 0;
}

bool tZipInfoMgr::mHasExtension(const tString& name, const tString& ending) const
{
    const long n = name.mStrLen();
    const long e = ending.mStrLen();
    // Example: "a.PNG" with ending ".png" gives false.
    return n >= e && tString::mStrCmp(name.mSubStr(static_cast<unsigned long>(n - e)), ending) == 0;
}

bool tZipInfoMgr::mCacheFileName(const char* path)
{
    if (path == nullptr)
        return false;
    const std::string member(path);
    // Folder entries, which end in a slash, are not indexed; fCachedNames counts only the names
    // added.
    if (!member.empty() && member.back() == '/')
        return false;
    fNames.emplace(FileNameOf(member), member);
    ++fCachedNames;
    return true;
}
