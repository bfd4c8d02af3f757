/*
 * Reads a store index's bytes whole, from a file object or from a stream, and hands them to
 * mAdoptBytes, which picks the form. The readers here then work on either form. Name lists come
 * from the text list's lines or from a tagged block's fixed-width entries. Images are decoded from
 * a block's payload through a read-only buffer. The version, the audio URL and the
 * enhanced-content type come from top-level blocks.
 */
#include "Source/ComicBook/tKVDIndex.h"

#include "Database/tIFFParser.h"
#include "Files/tFSFileSystemObject.h"
#include "IOInterface/tIOBuffer.h"
#include "Source/ComicBook/qReadStatedBytes.h"
#include "Source/ComicBook/tComicBookPage.h"
#include "StringsAndText/TextScanning.h"

#include <new>

namespace
{

// Version bytes above this are a format this reader does not know.
constexpr unsigned char kNewestVersion = 2;
// Shorter lines of a text list are no file names.
constexpr long kShortestListedName = 3;

eChapterLoadStatus ReadWholeFile(tFSFileSystemObject& file, std::unique_ptr<unsigned char[]>& bytes,
                                 unsigned long& count)
{
    // A size of 0 or less, or one above kMaxIndexBytes, is refused before anything is allocated.
    const long long size = file.mGetSize();
    if (size <= 0 || uint64_t(size) > tKVDIndexBase::kMaxIndexBytes)
        return kIndexEmpty;
    // One byte more: a text list is given a terminating zero.
    bytes.reset(new (std::nothrow) unsigned char[size_t(size) + 1]);
    if (bytes == nullptr)
        return kIndexEmpty;
    long got = 0;
    file.mRead(long(size), bytes.get(), got);
    // A short read is kept: count is what was got, so 7 bytes read of a stated 10 give a 7-byte
    // index.
    if (got < 1)
        return kIndexEmpty;
    count = static_cast<unsigned long>(got);
    return kChapterLoadSuccess;
}

// Entries of L bytes after the length byte L; a last entry cut short is no
// entry.
void AppendNameList(const unsigned char* payload, unsigned long length, std::vector<tString>& out)
{
    if (length == 0)
        return;
    // Byte 0 is the entry width; a width of 0 would never advance, so it gives nothing.
    const unsigned long entry = payload[0];
    if (entry == 0)
        return;
    // at + entry never passes length, so length - at cannot wrap. With length 10 and width 4,
    // entries start at 1 and 5, and the one byte left at 9 is dropped.
    for (unsigned long at = 1; entry <= length - at; at += entry)
    {
        tString name;
        name.mSetString(payload + at, long(entry), kStringEncodingUTF8);
        out.push_back(name);
    }
}

} // namespace

tKVDIndex::tKVDIndex(tFSFileSystemObject* file)
{
    // Missing until the file opens; a null file keeps status 2.
    fStatus = kIndexMissing;
    if (file == nullptr)
        return;
    const int opened = file->mOpen("rb");
    if (opened != kFSNoErr)
    {
        // Only a no-access failure maps to 3; any other open failure reads as missing.
        fStatus = opened == kFSNoAccess ? kIndexNoPermission : kIndexMissing;
        return;
    }
    std::unique_ptr<unsigned char[]> bytes;
    unsigned long count = 0;
    fStatus = ReadWholeFile(*file, bytes, count);
    file->mClose();
    if (fStatus == kChapterLoadSuccess)
        fStatus = mAdoptBytes(std::move(bytes), count, true);
}

tKVDIndex::tKVDIndex(tIOInterface* stream)
{
    // A stream that does not open leaves an index without bytes, with status 0.
    if (stream == nullptr || !stream->mOpenForRead())
        return;
    uint64_t size = 0;
    std::unique_ptr<unsigned char[]> bytes = qReadStatedBytes(stream, kMaxIndexBytes, size, 1);
    stream->mClose();
    if (bytes != nullptr)
        mAdoptBytes(std::move(bytes), static_cast<unsigned long>(size), false);
}

tKVDIndex::~tKVDIndex() = default;

std::unique_ptr<tFSFileSystemObject> tKVDIndex::mExistingFile(const tString& path)
{
    if (path.mIsEmpty() || FS_IsAFile(path) != kFSNoErr)
        return nullptr;
    return std::unique_ptr<tFSFileSystemObject>(tFSFileSystemObject::mGetFileObject(path));
}

const unsigned char* tKVDIndex::mPayloadOf(const tIFFParser& level, unsigned long offset)
{
    // Offsets count from the start of the level's buffer; the payload follows the tag and the
    // length, 3 + 3 bytes at the widths used here.
    return static_cast<const unsigned char*>(level.mGetBuffer(nullptr)) + offset +
           level.mGetTagWidth() + level.mGetLengthWidth();
}

tImage* tKVDIndex::mDecodeImageBlock(const tIFFParser& level, const char* tag)
{
    unsigned long length = 0, offset = 0;
    // An empty payload gives no picture rather than an empty stream to decode.
    if (level.mFindBlock(tag, &length, &offset, 0) != 0 || length == 0)
        return nullptr;
    // A stream opened for reading never writes into its block.
    tIOBuffer stream(const_cast<unsigned char*>(mPayloadOf(level, offset)), length);
    if (!stream.mOpenForRead())
        return nullptr;
    // Only ever a thumbnail, drawn as a page's is: decoded reduced.
    return tComicBookPage::mDecodeThumbnail(&stream, false);
}

bool tKVDIndex::mBuildMemberFileList(const tString& tag, std::vector<tString>& out) const
{
    out.clear();
    if (mIsTextList())
    {
        tString text;
        // fDataSize - 1 leaves out the zero byte added after the text.
        text.mSetString(reinterpret_cast<const char*>(fData.get()), long(fDataSize - 1),
                        kStringEncodingChar);
        const long size = long(text.mStrLen());
        const unsigned char* bytes = fData.get();
        // Position 1 skips the space that marks the form.
        long position = 1;
        while (position < size)
        {
            // The search for a break ends at the nearest CR or LF: each line
            // ends at its own break, and a long list is read in one pass.
            long nearest = position;
            while (nearest < size && bytes[nearest] != '\r' && bytes[nearest] != '\n')
                ++nearest;
            long breakLength = 0;
            const long found =
                nearest < size ? FindPosOfNewline(text, position, nearest, breakLength) : -1;
            const long end = found >= 0 ? found : size;
            // A line "a.png" (5 characters) is kept, and a line "ab" is dropped.
            if (end - position >= kShortestListedName)
                out.push_back(text.mSubStr(static_cast<unsigned long>(position),
                                           static_cast<unsigned long>(end - position)));
            // Without a found break, the rest is one last line and the loop ends.
            position = found >= 0 ? found + breakLength : size;
        }
        return !out.empty();
    }
    const char* name = tag.mCharStr();
    unsigned long offset = 0, length = 0;
    // The tag is used only in tagged form; a null character string finds nothing.
    if (name != nullptr && mFindBlock(name, offset, length))
        AppendNameList(mPayloadOf(*fParser, offset), length, out);
    return !out.empty();
}

tImage* tKVDIndex::mGetImageFromTag(const char* tag) const
{
    return fParser != nullptr ? mDecodeImageBlock(*fParser, tag) : nullptr;
}

bool tKVDIndex::mIsValidVersion() const
{
    unsigned long offset = 0, length = 0;
    // No VR1, a payload under 2 bytes, or the text-list form (no parser) all count as usable.
    if (!mFindBlock("VR1", offset, length) || length < 2)
        return true;
    const unsigned char* version = mPayloadOf(*fParser, offset);
    // Both {1, 1} and {2, 0} are usable; {3, 0} is not.
    return version[0] <= kNewestVersion && version[1] <= kNewestVersion;
}

long tKVDIndex::mGetEnhancedContentTypes() const
{
    unsigned long offset = 0, length = 0;
    // Only the presence of AUR counts; its text is not read.
    return mFindBlock("AUR", offset, length) ? 1 : 0;
}

bool tKVDIndex::mGetAssociatedAudioURL(tString& url) const
{
    return mGetStringFromTag("AUR", url);
}
