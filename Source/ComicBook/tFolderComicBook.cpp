/*
 * Builds a store book from its folder: the constructor finds the book index and fixes the folder
 * that index names are resolved against, and mPreload then keys the user data, makes one chapter
 * per distinct CHF entry and reads the enhanced content named by BEP and CEP. Every name taken
 * from the index goes through mPathInBookFolder before it is joined to the folder. The book index
 * is held through a shared pointer, so the thumbnail work from mMakeChapterThumbnailWork keeps it
 * alive while it runs apart from the book. The enhanced-content queries find empty lists until
 * mPreload has run.
 */
#include "Source/ComicBook/tFolderComicBook.h"

#include "Files/FileSystem.h"
#include "Files/tIOUtils.h"
#include "Source/ComicBook/tChapterEnhancedContent.h"
#include "Source/ComicBook/tChapterThumbnailHandOver.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/ComicBook/tKVDBookECIndex.h"
#include "Source/ComicBook/tKVDBookIndex.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>

namespace
{

// An id longer than this many bytes is hashed even when every character is plain.
constexpr unsigned long kLongestPlainId = 64;

// Only these ASCII characters may appear in an id used directly in a file name; any byte of a
// multi-byte UTF-8 character falls outside them, so such ids are hashed.
bool IsPlainIdCharacter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// The same archive however its name is spelled ("a.kvd", "./a.kvd", "x//a.kvd").
std::string ChapterKey(const tString& path)
{
    // Null UTF-8 text counts as an empty path; lexically_normal drops "." parts and doubled
    // separators without looking at the disk, so "/b/x/./a.kvd" and "/b/x//a.kvd" give the same
    // key "/b/x/a.kvd".
    const unsigned char* text = path.mUTF8Str();
    return std::filesystem::path(text != nullptr ? reinterpret_cast<const char*>(text) : "")
        .lexically_normal()
        .string();
}

} // namespace

tFolderComicBook::tFolderComicBook(const tString& path) : tComicBook(path)
{
    // The status is filled in by mGetIndexFile but not kept; only a null index makes the book
    // invalid.
    eChapterLoadStatus status = kChapterLoadSuccess;
    // mGetIndexFile may replace fPath by its parent folder, which is why the file test below is
    // needed.
    fBookIndex.reset(tKVDBookIndex::mGetIndexFile(fPath, status));
    if (fBookIndex == nullptr)
    {
        fValid = false;
        return;
    }
    // The path still names the index file, or it became the folder searched.
    if (FS_IsAFile(fPath) == kFSNoErr)
        FS_GetParentPath(fPath, fBookFolder);
    else
        fBookFolder = fPath;
}

tFolderComicBook::~tFolderComicBook() = default;

bool tFolderComicBook::mPathInBookFolder(const tString& entry, tString& path) const
{
    tString name(entry);
    const char* text = reinterpret_cast<const char*>(name.mUTF8Str());
    // Null text and absolute names are refused before any component is looked at.
    if (text == nullptr || text[0] == '/')
        return false;
    // Walks each '/'-separated component and refuses only one that is exactly "..": "ch/../x.kvd"
    // fails at its second part, while "..x/a.kvd" passes.
    for (const char* part = text; part != nullptr;)
    {
        const char* slash = std::strchr(part, '/');
        const size_t length = slash != nullptr ? size_t(slash - part) : std::strlen(part);
        if (length == 2 && part[0] == '.' && part[1] == '.')
            return false;
        part = slash != nullptr ? slash + 1 : nullptr;
    }
    // Even a name that stays inside the folder gives false when the join fails.
    return FS_JoinPaths(fBookFolder, entry, path) == kFSNoErr;
}

long tFolderComicBook::mPreload()
{
    if (fBookIndex == nullptr)
        return kIndexMissing;
    if (!fBookIndex->mIsValidVersion())
        return kIndexNewerFormat;
    // The user-data path is keyed before the chapters are made, on every call.
    mAppendUserDataKey();
    long result = kChapterLoadSuccess;
    // Chapters are made only while the book has none; a later call goes straight to the enhanced
    // content.
    if (fChapters.empty())
    {
        std::vector<tString> entries;
        // A failed CHF list returns kIndexEmpty before anything is made.
        if (!fBookIndex->mBuildMemberFileList(tString("CHF"), entries))
            return kIndexEmpty;
        // A chapter archive named again is the chapter already made: its
        // later places are left out, as gaps in the indexes.
        std::unordered_set<std::string> made;
        // The entry's position becomes the chapter's index in the book, so a skipped entry leaves
        // a gap instead of shifting the rest: entries a, refused, b give chapters with indexes 0
        // and 2.
        for (unsigned long i = 0; i < entries.size(); ++i)
        {
            tString path;
            eChapterLoadStatus status = kChapterLoadSuccess;
            const bool inFolder = mPathInBookFolder(entries[i], path);
            // Only names that passed the folder check are recorded; a refused name makes no
            // chapter and counts as a failure below.
            if (inFolder && !made.insert(ChapterKey(path)).second)
                continue;
            tComicBookChapter* chapter =
                inFolder ? tComicBookChapter::mChapterFactory(path, i, status) : nullptr;
            // One failure leaves kStoreChapterNotMade as the result even when later chapters are
            // made.
            if (chapter != nullptr)
                mAppendChapter(chapter);
            else
                result = kStoreChapterNotMade;
        }
        // With no chapter made at all, kChapterFileNotFound replaces any earlier result.
        if (fChapters.empty())
        {
            fCurrentChapter = nullptr;
            result = kChapterFileNotFound;
        }
        fCurrentChapterIndex = 0;
        fCurrentPageIndex = 0;
    }
    // Runs on every call; the check on fBookECIndex inside keeps it to one read.
    mReadEnhancedContent();
    return result;
}

void tFolderComicBook::mAppendUserDataKey()
{
    tString id;
    // mGetBookID leaves the id unchanged without an index, so it stays empty here.
    mGetBookID(id);
    if (id.mIsEmpty())
    {
        // A book without a store id is keyed the base class's way.
        tComicBook::mPreload();
        return;
    }
    const unsigned long size = id.mGetUTF8Size();
    const auto* bytes = reinterpret_cast<const unsigned char*>(id.mUTF8Str());
    // Null text or more than 64 bytes counts as not plain before any character is checked.
    bool plain = bytes != nullptr && size <= kLongestPlainId;
    for (unsigned long i = 0; plain && i < size; ++i)
        plain = IsPlainIdCharacter(bytes[i]);
    if (plain)
    {
        fUserDataPath.mAppendString(id);
        return;
    }
    // Any other text could climb out of the user-data folder or name a file
    // the system cannot make.
    char key[16];
    // The CRC is masked to 32 bits and printed as exactly eight lowercase hex digits, which with
    // the terminator fits the buffer: a CRC of 0x1A2B gives "00001a2b".
    std::snprintf(key, sizeof key, "%08lx",
                  bytes != nullptr ? tIOUtils::mCalculateCRC(bytes, size) & 0xFFFFFFFFul : 0ul);
    fUserDataPath.mAppendString(key);
}

void tFolderComicBook::mReadEnhancedContent()
{
    tString entry, path;
    // Stops when the EC index is already read, the book has no BEP, or the BEP name leaves the
    // folder.
    if (fBookECIndex != nullptr || !fBookIndex->mGetStringFromTag("BEP", entry) ||
        !mPathInBookFolder(entry, path))
        return;
    eChapterLoadStatus ignored = kChapterLoadSuccess;
    // The status is not looked at; only a null index stops the reading.
    fBookECIndex.reset(tKVDBookECIndex::mGetIndexFile(path, ignored));
    // Without chapters no per-chapter content is listed, though the book's EC index is kept.
    if (fBookECIndex == nullptr || fChapters.empty())
        return;
    std::vector<tString> entries;
    // The result is not checked: a missing CEP leaves the list empty and the book without
    // per-chapter content.
    fBookIndex->mBuildMemberFileList(tString("CEP"), entries);
    for (unsigned long i = 0; i < entries.size(); ++i)
    {
        // An entry that would leave the folder gives a chapter no content,
        // keeping the later ones in their places.
        tString chapterPath;
        if (!mPathInBookFolder(entries[i], chapterPath))
            chapterPath = tString();
        fEnhancedContents.push_back(std::make_unique<tChapterEnhancedContent>(chapterPath, i));
    }
    // The first CEP entry, which belongs to the chapter with index 0 in the book.
    fFirstEnhancedContent = fEnhancedContents.empty() ? nullptr : fEnhancedContents.front().get();
}

long tFolderComicBook::mGetEnhancedContentTypes(long chapter)
{
    // A negative chapter stands for the current one.
    if (chapter < 0)
    {
        long bits = fCurrentChapter != nullptr ? fCurrentChapter->mGetEnhancedContentTypes() : 0;
        if (fFirstEnhancedContent != nullptr)
            bits |= fFirstEnhancedContent->mGetEnhancedContentTypes();
        return bits;
    }
    // Bounded by fChapterCount rather than by the list's size.
    if (static_cast<unsigned long>(chapter) >= fChapterCount)
        return 0;
    tComicBookChapter* target = fChapters[static_cast<size_t>(chapter)];
    long bits = target->mGetEnhancedContentTypes();
    // By the chapter's index in the book, as the CEP list is laid out: a book
    // missing a chapter has a gap in its list.
    const unsigned long index = target->mGetChapterIndex();
    if (index < fEnhancedContents.size())
        bits |= fEnhancedContents[index]->mGetEnhancedContentTypes();
    return bits;
}

void tFolderComicBook::mGetBookData(std::vector<tString>& data)
{
    static const char* const kBookDataTags[] = {"LXI", "BKN", "BPU", "BGE",
                                                "BAR", "BAU", "BRT", "BPD"};
    data.clear();
    if (fBookIndex == nullptr)
        return;
    for (const char* tag : kBookDataTags)
    {
        tString text;
        // The result is not checked, so a missing tag still pushes an empty text and keeps all
        // eight places.
        fBookIndex->mGetStringFromTag(tag, text);
        data.push_back(text);
    }
}

void tFolderComicBook::mGetBookID(tString& id) const
{
    if (fBookIndex == nullptr)
        return;
    // Cleared first so that a missing LXI leaves the id empty rather than unchanged.
    id = tString();
    fBookIndex->mGetStringFromTag("LXI", id);
}

void tFolderComicBook::mLoadChapterInfoFromIndex()
{
    // Runs the thumbnail walk on the calling thread through the book's hand-over.
    if (fBookIndex != nullptr && !fChapters.empty())
        fBookIndex->mProcessChapterThumbnails(*fThumbnailHandOver);
}

std::function<void()> tFolderComicBook::mMakeChapterThumbnailWork()
{
    if (fBookIndex == nullptr || fChapters.empty())
        return {};
    // The captured shared pointers keep the index and the hand-over alive after the book returns
    // the work; with no index or no chapters an empty function is returned.
    return [index = std::shared_ptr<const tKVDBookIndex>(fBookIndex),
            handOver = fThumbnailHandOver] { index->mProcessChapterThumbnails(*handOver); };
}
