/*
 * Reads members of RAR and RAR5 archives through libarchive, which walks an archive only forward.
 * One handle walks the headers in order and records every name in fNamesSeen. fEntry is the
 * current member, fProcessed tells whether its data was read, and fAllNamesSeen and fFailed mark
 * the walk's end or breakdown. mOpenForRead asks mWhereIsWanted whether the wanted member still
 * lies ahead; if not, the archive is reopened and walked from the first header. A member opened
 * for reading is read whole into fBlock, and a tIOBuffer over that block then serves the reads.
 */
#include "Files/Archives/tIOUnrar.h"

#include "Files/Archives/qMemberExtension.h"
#include "Files/FileSystem.h"
#include "IOInterface/qNativePath.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>
#include <new>
#include <string>

namespace
{

// The block size handed to archive_read_open_filename.
constexpr size_t kReadBlock = 64 * 1024;

// The library turns member names into the current locale's characters; under the
// C locale names beyond ASCII would be lost. The calls of this thread run under
// UTF-8 while a guard lives; the process's locale is left alone.
class tUTF8Names
{
public:
    tUTF8Names()
    {
        // Made once per process and reused by every guard; if it cannot be made, the guard changes
        // nothing.
        static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (utf8 != static_cast<locale_t>(0))
            fBefore = uselocale(utf8);
    }
    // Restores the thread's earlier locale only when the constructor switched it.
    ~tUTF8Names()
    {
        if (fBefore != static_cast<locale_t>(0))
            uselocale(fBefore);
    }
    // Not copyable, so the earlier locale is restored exactly once.
    tUTF8Names(const tUTF8Names&) = delete;
    tUTF8Names& operator=(const tUTF8Names&) = delete;

private:
    // Zero means no switch was made.
    locale_t fBefore = static_cast<locale_t>(0);
};

// A member's block reads to its end and no further; the refusing refill lets an
// empty member open like any other.
bool RefuseRefill(tIOBuffer*, unsigned char*, unsigned long, unsigned long)
{
    return false;
}

// Prefers the UTF-8 pathname and otherwise reads the raw name as plain chars; an entry with
// neither gives an empty name.
tString NameOf(struct archive_entry* entry)
{
    tString name;
    if (const char* utf8 = archive_entry_pathname_utf8(entry))
        name.mSetString(reinterpret_cast<const unsigned char*>(utf8),
                        static_cast<long>(std::strlen(utf8)), kStringEncodingAuto);
    else if (const char* raw = archive_entry_pathname(entry))
        name.mSetString(raw, static_cast<long>(std::strlen(raw)), kStringEncodingChar);
    return name;
}

// The exact comparison used for every name lookup, so names must match as stored.
bool SameName(const tString& a, const tString& b)
{
    return tString::mStrCmp(a, b) == 0;
}

} // namespace

// The open's result is dropped: a failed open leaves fArchive null, which later calls check.
tIOUnrar::tIOUnrar(const tString& path)
{
    FS_GetNativePath(path, fArchivePath);
    mOpenRarFile(fArchivePath, kOpenList);
}

tIOUnrar::tIOUnrar(const tString& name, const tString& path) : tIOUnrar(path)
{
    fFileName = name;
}

// The member buffer is released before fBlock, the block it was built over.
tIOUnrar::~tIOUnrar()
{
    mClose();
    mCloseHandle();
    delete[] fBlock;
}

// An out-of-memory errno overrides the given code.
int tIOUnrar::mResultOf(struct archive* handle, long code) const
{
    return archive_errno(handle) == ENOMEM ? kRarNoMemory : static_cast<int>(code);
}

// Builds a fresh handle without touching the walk, so mExists can scan beside it. On failure
// fArchive is null and fResult tells why.
tIOUnrar::tOpened tIOUnrar::mOpenHandle() const
{
    tUTF8Names names;
    tOpened opened;
    struct archive* handle = archive_read_new();
    if (handle == nullptr)
    {
        opened.fResult = kRarNoMemory;
        return opened;
    }
    archive_read_support_format_rar(handle);
    archive_read_support_format_rar5(handle);
    // A passphrase is added only when a password is set.
    if (!fPassword.mIsEmpty())
    {
        const tString password(fPassword);
        archive_read_add_passphrase(handle, reinterpret_cast<const char*>(password.mUTF8Str()));
    }
    const std::string path = qNativePathBytes(fArchivePath);
    if (archive_read_open_filename(handle, path.c_str(), kReadBlock) != ARCHIVE_OK)
    {
        const int error = archive_errno(handle);
        // A file that is there but no RAR archive, or one the system would not open.
        opened.fResult = error == ENOMEM                ? kRarNoMemory
                         : error == EILSEQ || error < 0 ? kRarUnknownFormat
                                                        : kRarOpenError;
        // The handle is freed on failure, so one is handed out only after a successful open.
        archive_read_free(handle);
        return opened;
    }
    opened.fArchive = handle;
    return opened;
}

// Resets all walk state along with the handle, since fEntry and the recorded names belong to it.
void tIOUnrar::mCloseHandle()
{
    if (fArchive != nullptr)
        archive_read_free(fArchive);
    fArchive = nullptr;
    fEntry = nullptr;
    fHandleShown = false;
    fNamesSeen.clear();
    fAllNamesSeen = false;
    fFailed = false;
    fProcessed = false;
}

void tIOUnrar::mReleaseMemberBuffer()
{
    delete fMemberBuffer;
    fMemberBuffer = nullptr;
}

// With capacity 1000, size 300 reuses the block (300 ≥ 250), while 200 or 1200 replaces it. A zero
// size still gets one byte, so success can be told by a non-null block.
bool tIOUnrar::mMakeBlock(size_t size)
{
    // The block of the last member serves the next one when it is large enough and
    // not far too large: pages of a book are alike in size.
    if (fBlock != nullptr && size <= fBlockCapacity && size >= fBlockCapacity / 4)
        return true;
    delete[] fBlock;
    fBlockCapacity = size > 0 ? size : 1;
    // nothrow turns a failed allocation into false, which callers report as kRarNoMemory.
    fBlock = new (std::nothrow) unsigned char[fBlockCapacity];
    if (fBlock == nullptr)
        fBlockCapacity = 0;
    return fBlock != nullptr;
}

int tIOUnrar::mOpenRarFile(const tString& path, long mode)
{
    // The previous walk is dropped first; the mode is recorded only when the open succeeds.
    mCloseHandle();
    fArchivePath = path;
    const tOpened opened = mOpenHandle();
    if (opened.fArchive == nullptr)
        return opened.fResult;
    fArchive = opened.fArchive;
    fHandleShown = true;
    fMode = mode;
    return kRarSuccess;
}

int tIOUnrar::mGetFilenameFromHeaderData(tString* name)
{
    // fSize is cleared first, so a failed or final call leaves it 0.
    fSize = 0;
    if (fArchive == nullptr)
        return kRarUnknown;
    // Once EOF has been seen, the library is not asked again.
    if (fAllNamesSeen)
        return kRarEndArchive;
    tUTF8Names names;
    // Cleared before the read, so a failed read leaves no current entry.
    fEntry = nullptr;
    struct archive_entry* entry = nullptr;
    const int r = archive_read_next_header(fArchive, &entry);
    if (r == ARCHIVE_EOF)
    {
        fAllNamesSeen = true;
        return kRarEndArchive;
    }
    // Warnings count as success. Anything worse marks the walk failed, so the next open walks from
    // the start.
    if (r < ARCHIVE_WARN)
    {
        fFailed = true;
        return mResultOf(fArchive, kRarBadArchive);
    }
    fEntry = entry;
    fProcessed = false;
    const tString header = NameOf(entry);
    // Names are kept in archive order; the last one belongs to the current member.
    fNamesSeen.push_back(header);
    const la_int64_t size = archive_entry_size(entry);
    // An unknown or negative size is reported as 0.
    fSize = size > 0 ? static_cast<uint64_t>(size) : 0;
    if (name != nullptr)
        *name = header;
    return kRarSuccess;
}

int tIOUnrar::mGoToFirstFile(tString* name)
{
    mClose();
    // The walk cannot go back, so the archive is reopened in extract mode.
    int result = mOpenRarFile(fArchivePath, kOpenExtract);
    if (result != kRarSuccess)
        return result;
    tString first;
    result = mGetFilenameFromHeaderData(&first);
    if (result != kRarSuccess)
        return result;
    fFileName = first;
    if (name != nullptr)
        *name = first;
    return kRarSuccess;
}

int tIOUnrar::mGoToNextFile(tString* name)
{
    if (!mIsValid())
        return 0;
    // Unread data of the current member is skipped explicitly, so a skip error is reported as bad
    // data.
    if (fEntry != nullptr && !fProcessed)
    {
        tUTF8Names names;
        if (archive_read_data_skip(fArchive) < ARCHIVE_WARN)
        {
            fFailed = true;
            return mResultOf(fArchive, kRarBadData);
        }
    }
    fProcessed = false;
    tString next;
    const int result = mGetFilenameFromHeaderData(&next);
    // The end of the archive is reported as 1, not as a kRar code; mGetFilesInArchive relies on
    // that.
    if (result == kRarEndArchive)
        return 1;
    if (result != kRarSuccess)
        return result;
    fFileName = next;
    if (name != nullptr)
        *name = next;
    return kRarSuccess;
}

// Gives fFileName rather than the current header's name, and never fails.
int tIOUnrar::mGetCurrentFilename(tString* name)
{
    if (name != nullptr)
        *name = fFileName;
    return kRarSuccess;
}

tIOUnrar::eWalkFrom tIOUnrar::mWhereIsWanted(const tString& wanted) const
{
    if (fArchive == nullptr || fFailed)
        return kWalkFromStart;
    // The names before the walk's place: a member among them lies behind it.
    const size_t behind =
        fAllNamesSeen || fNamesSeen.empty() ? fNamesSeen.size() : fNamesSeen.size() - 1;
    // Example: with names {a, b, c}, c current and more to come, behind is 2. Then a or b needs a
    // restart, while an unread c or an unseen d is reached from here. After EOF all three are
    // behind, and a missing d is kNotInArchive.
    for (size_t i = 0; i < behind; ++i)
        if (SameName(fNamesSeen[i], wanted))
            return kWalkFromStart;
    if (fAllNamesSeen)
        return kNotInArchive;
    // On the member itself, its data can be read only once.
    if (fEntry != nullptr && SameName(fNamesSeen.back(), wanted) && fProcessed)
        return kWalkFromStart;
    // Names are recorded but there is no current entry, so the handle's place is unclear and the
    // walk starts over.
    if (fEntry == nullptr && !fNamesSeen.empty())
        return kWalkFromStart;
    return kWalkFromHere;
}

bool tIOUnrar::mOpenForRead()
{
    // Saved first, because mGoToFirstFile overwrites fFileName.
    const tString wanted = fFileName;
    // Decided before mClose, which keeps the walk state but clears fHandleShown.
    const eWalkFrom from = mWhereIsWanted(wanted);
    mClose();
    if (from == kWalkFromStart)
    {
        if (mGoToFirstFile(nullptr) != kRarSuccess)
            return false;
    }
    else
    {
        // Where the walk stood, open as after a walk from the start.
        fHandleShown = true;
        fMode = kOpenExtract;
        if (from == kNotInArchive)
        {
            // The name is set to the last one seen, and the open fails without walking.
            fFileName = fNamesSeen.back();
            return false;
        }
        // A handle that has read no header yet reads its first one.
        if (fNamesSeen.empty() && mGoToNextFile(nullptr) != kRarSuccess)
        {
            mClose();
            return false;
        }
    }
    // Walks on until the current member has the wanted name and unread data; any failed step
    // closes and fails. With two members of the same name, the first unread one from here is
    // taken.
    while (!SameName(fNamesSeen.back(), wanted) || fProcessed)
    {
        if (mGoToNextFile(nullptr) != kRarSuccess)
        {
            mClose();
            return false;
        }
    }
    fFileName = wanted;
    // The result code is dropped; fOpen tells the caller.
    mOpenCurrentFile();
    return fOpen;
}

int tIOUnrar::mOpenCurrentFile()
{
    mReleaseMemberBuffer();
    // Data is read once per member: a processed entry cannot be opened again from this handle.
    if (fArchive == nullptr || fEntry == nullptr || fProcessed)
        return kRarUnknown;
    // The library cannot decrypt: encrypted data would come out as noise.
    if (archive_entry_is_data_encrypted(fEntry))
        return fPassword.mIsEmpty() ? kRarMissingPassword : kRarBadPassword;
    // The stated size, bounded by kMaxMemberSize, sizes the block; a negative (unknown) size is
    // refused.
    const long long stated = archive_entry_size(fEntry);
    if (stated < 0 || static_cast<unsigned long long>(stated) > kMaxMemberSize)
        return kRarNoMemory;
    const size_t size = static_cast<size_t>(stated);
    if (!mMakeBlock(size))
        return kRarNoMemory;

    tUTF8Names names;
    // Marked before reading, so a failed read is not retried on the same handle.
    fProcessed = true;
    size_t got = 0;
    la_ssize_t n = 0;
    // Stops at the stated size, at the member's end (0) or on an error (negative). got may fall
    // short, and only got bytes are served.
    while (got < size && (n = archive_read_data(fArchive, fBlock + got, size - got)) > 0)
        got += static_cast<size_t>(n);
    // Bytes past the stated size are dropped; reading on to the member's end lets
    // the library check them, up to a bound that keeps a hostile member from
    // running long.
    unsigned long long dropped = 0;
    unsigned char spill[4096];
    // Skipped when the first loop ended in an error, since n is then negative.
    while (n >= 0 && dropped <= kMaxMemberSize &&
           (n = archive_read_data(fArchive, spill, sizeof spill)) > 0)
        dropped += static_cast<unsigned long long>(n);
    // Only a fatal error or an overlong member marks the walk failed; lesser errors leave it
    // usable for the next member.
    if (n < 0 || dropped > kMaxMemberSize)
    {
        if (n == ARCHIVE_FATAL || dropped > kMaxMemberSize)
            fFailed = true;
        mReleaseMemberBuffer();
        return n < 0 ? mResultOf(fArchive, kRarBadData) : kRarBadData;
    }
    // Refills are refused, so reads stop after got bytes.
    fMemberBuffer = new tIOBuffer(fBlock, got, RefuseRefill);
    fOpen = fMemberBuffer->mOpenForRead();
    return kRarSuccess;
}

unsigned long long tIOUnrar::mRead(void* dst, unsigned long long count)
{
    // Nothing is read when no member is open.
    return fOpen ? fMemberBuffer->mRead(dst, count) : 0;
}

unsigned long long tIOUnrar::mGetPosition() const
{
    return fOpen ? fMemberBuffer->mGetPosition() : 0;
}

bool tIOUnrar::mClose()
{
    // The walk state stays, so the next mOpenForRead may go on from here; fHandleShown is cleared
    // only when a member was open.
    if (fOpen)
    {
        fOpen = false;
        fHandleShown = false;
    }
    mReleaseMemberBuffer();
    return true;
}

bool tIOUnrar::mExists() const
{
    if (fOpen)
        return true;
    // After a complete walk without failure, the recorded names give the answer. Otherwise a
    // second handle scans the headers, leaving the current walk undisturbed, and stops on a match,
    // at EOF or on an error.
    if (fArchive != nullptr && fAllNamesSeen && !fFailed)
        return std::any_of(fNamesSeen.begin(), fNamesSeen.end(),
                           [&](const tString& n) { return SameName(n, fFileName); });
    const tOpened opened = mOpenHandle();
    if (opened.fArchive == nullptr)
        return false;
    tUTF8Names names;
    bool found = false;
    struct archive_entry* entry = nullptr;
    int r = ARCHIVE_OK;
    while (!found && (r = archive_read_next_header(opened.fArchive, &entry)) >= ARCHIVE_WARN &&
           r != ARCHIVE_EOF)
        found = SameName(NameOf(entry), fFileName);
    archive_read_free(opened.fArchive);
    return found;
}

bool tIOUnrar::mGetFilesInArchive(std::vector<tString>& out, const std::vector<tString>& extensions)
{
    mClose();
    // An archive that cannot be opened, or that holds no members, gives true with nothing added.
    if (mOpenRarFile(fArchivePath, kOpenList) != kRarSuccess)
        return true;
    tString name;
    int result = mGetFilenameFromHeaderData(&name);
    if (result == kRarEndArchive)
        return true;
    while (result == kRarSuccess)
    {
        // Names are appended; out is not cleared.
        if (qHasListedExtension(name, extensions))
            out.push_back(name);
        result = mGoToNextFile(&name);
    }
    // True only when the walk reached the end; on an error, the names gathered so far stay in out.
    return result == 1;
}

tIOUnarchive* gCreateIOUnrar(const tString& path)
{
    // The caller owns the returned object.
    return new tIOUnrar(path);
}
