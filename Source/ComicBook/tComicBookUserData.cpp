// The per-book user-data file of tComicBook: naming, reading, writing (the
// layout is described in tComicBook.h).

#include "Source/ComicBook/tComicBook.h"

#include "Database/tIFFParser.h"
#include "Files/qReplaceFile.h"
#include "Files/tFSFileSystemObject.h"
#include "Files/tIOUtils.h"
#include "IOInterface/qNativePath.h"
#include "IOInterface/tIOFS.h"
#include "IOInterface/tIOStreamBytes.h"
#include "Source/ComicBook/qUserDataBlocks.h"
#include "Source/ComicBook/tComicBookChapter.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace
{

// Written as UDVR; mApplyUserData accepts only files whose version is below 2.
constexpr unsigned char kUserDataVersion = 1;
// Far beyond the marks of any book; a larger file is not read.
constexpr long long kMaxUserDataBytes = 64ll << 20;
// Chapter and page indices are written as 16-bit values, so none above this can be stored.
constexpr unsigned long kLargestIndex = 0xFFFF;

} // namespace

long tComicBook::mPreload()
{
    // The CRC-32 of the absolute path keeps books of one base name apart.
    std::error_code ignored;
    // The error-code overload of absolute does not throw; normalising makes "a/../b.cbz" and
    // "b.cbz" give the same key.
    const std::string path =
        std::filesystem::absolute(qNativePathBytes(fPath), ignored).lexically_normal().string();
    const unsigned long crc =
        tIOUtils::mCalculateCRC(reinterpret_cast<const unsigned char*>(path.data()),
                                static_cast<unsigned long>(path.size()));
    char key[16];
    // A dash and 8 lowercase hex digits, 9 characters plus the terminator, so 16 bytes is enough.
    // The mask keeps it to 8 digits where unsigned long is 64-bit: 0x1a2b gives "-00001a2b".
    std::snprintf(key, sizeof key, "-%08lx", crc & 0xFFFFFFFFul);
    fUserDataPath.mAppendString(key);
    return kChapterLoadSuccess;
}

void tComicBook::mLoadUserData()
{
    // The file object is kept; mSaveUserData writes nothing while it is null.
    fUserDataFile.reset(tFSFileSystemObject::mGetFileObject(fUserDataPath));
    if (fUserDataFile == nullptr || !fUserDataFile->mExists() ||
        fUserDataFile->mOpen("rb") != kFSNoErr)
        return;
    const long long size = fUserDataFile->mGetSize();
    // Empty or oversized files are skipped, but the file is still closed.
    if (size > 0 && size <= kMaxUserDataBytes)
    {
        std::vector<unsigned char> bytes(static_cast<size_t>(size));
        long got = 0;
        // got may fall short of size; only the bytes actually read are passed on.
        fUserDataFile->mRead(long(size), bytes.data(), got);
        if (got > 0)
            mApplyUserData(bytes.data(), static_cast<unsigned long>(got));
    }
    fUserDataFile->mClose();
}

void tComicBook::mApplyUserData(const unsigned char* bytes, unsigned long length)
{
    if (bytes == nullptr || length == 0)
        return;
    tIFFParser file(kUserDataTagWidth, kUserDataLengthWidth, 256);
    // Read-only: the parser never writes into the bytes.
    file.mSetBuffer(const_cast<unsigned char*>(bytes), length, length, false, true);
    bool haveVersion = false, havePosition = false;
    unsigned char version = 0;
    uint16_t position[2] = {0, 0};
    std::vector<unsigned long> chapterBlocks;
    unsigned long end = 0;
    qForEachBlock(file,
                  [&](const char* tag, unsigned long offset, unsigned long size)
                  {
                      // end becomes the end of the last block seen: its offset plus both header
                      // widths plus its data length.
                      end = offset + kUserDataTagWidth + kUserDataLengthWidth + size;
                      // Only the first UDVR and the first CLOC count; chapter blocks are only
                      // noted here, to be parsed once the file has passed the checks below.
                      if (qIsTag(tag, "UDVR") && !haveVersion)
                          haveVersion = qReadByteBlock(file, tag, offset, size, version);
                      else if (qIsTag(tag, "CLOC") && !havePosition)
                          havePosition = qRead16BitBlock(file, tag, offset, size, 2, position);
                      else if (qIsTag(tag, "CHAP"))
                          chapterBlocks.push_back(offset);
                  });
    // Every save writes the whole file: one that ends inside a block is
    // damaged, and none of it is taken rather than some.
    if (!haveVersion || version >= 2 || end != length)
        return;
    // A position in a chapter the book does not have is not taken at all.
    if (havePosition && position[0] < fChapterCount)
    {
        // The page index is taken as stored; only the chapter index is checked.
        fCurrentChapterIndex = position[0];
        fCurrentPageIndex = position[1];
        fCurrentChapter = fChapters[position[0]];
    }
    // Marks each chapter once applied, so a second CHAP block with the same CIDX is ignored.
    std::vector<bool> applied(fChapterCount, false);
    for (unsigned long offset : chapterBlocks)
    {
        // Built on the heap because the chapter takes it over through release; a skipped block is
        // freed by the unique pointer.
        auto chapter = std::make_unique<tIFFParser>(kUserDataTagWidth, kUserDataLengthWidth, 256);
        if (file.mGetNestedBlock("CHAP", offset, *chapter, true, true) != 0)
            continue;
        uint16_t index = 0;
        bool haveIndex = false;
        qForEachBlock(*chapter,
                      [&](const char* tag, unsigned long at, unsigned long size)
                      {
                          if (qIsTag(tag, "CIDX") && !haveIndex)
                              haveIndex = qRead16BitBlock(*chapter, tag, at, size, 1, &index);
                      });
        // Blocks without a readable CIDX, or with an index past the book's chapters, are skipped.
        if (!haveIndex || index >= fChapterCount || applied[index])
            continue;
        applied[index] = true;
        fChapters[index]->mLoadUserData(chapter.release());
    }
}

std::vector<unsigned char> tComicBook::mMakeUserData()
{
    tIFFParser file(kUserDataTagWidth, kUserDataLengthWidth, 512);
    // The file holds UDVR first, then CLOC, then one CHAP block for each chapter.
    file.mAddBlock("UDVR", 1, &kUserDataVersion);
    // The position is written only when both indices fit 16 bits; without CLOC, reading leaves the
    // current position unchanged.
    if (fCurrentChapterIndex <= kLargestIndex && fCurrentPageIndex <= kLargestIndex)
    {
        const uint16_t position[2] = {uint16_t(fCurrentChapterIndex), uint16_t(fCurrentPageIndex)};
        file.mAdd16BitDataBlock("CLOC", 2, position);
    }
    // At most 65536 chapters are written: a book of 70000 stores only the first 65536.
    const unsigned long chapters = std::min<unsigned long>(fChapterCount, kLargestIndex + 1);
    for (unsigned long i = 0; i < chapters; ++i)
    {
        tIFFParser chapter(kUserDataTagWidth, kUserDataLengthWidth, 512);
        const uint16_t index = uint16_t(i);
        chapter.mAdd16BitDataBlock("CIDX", 1, &index);
        // A chapter with nothing to save still gets a CHAP block holding only its CIDX.
        if (const tIFFParser* blocks = fChapters[i]->mGetUserData())
            qAppendBlocks(chapter, *blocks);
        file.mAddNestedBlock("CHAP", chapter);
    }
    unsigned long used = 0;
    // The bytes are copied out so the result outlives the parser.
    const auto* bytes = static_cast<const unsigned char*>(file.mGetBuffer(&used));
    return bytes != nullptr ? std::vector<unsigned char>(bytes, bytes + used)
                            : std::vector<unsigned char>();
}

void tComicBook::mSaveUserData()
{
    // Nothing is written when no file object was made or the book has no chapters.
    if (fUserDataFile == nullptr || fChapters.empty())
        return;
    const std::vector<unsigned char> bytes = mMakeUserData();
    const std::string target = qNativePathBytes(fUserDataPath);
    // An empty encoding, a path that does not convert, or a directory that cannot be made all skip
    // the write.
    if (bytes.empty() || target.empty() || !tIOUtils::mMakeSureDirectoriesExist(fUserDataPath))
        return;
    // A save cut short leaves the last complete file in place.
    qReplaceFile(
        target, ".save",
        [&](const std::string& work)
        {
            tIOFS out(qPathFromNativeBytes(work.c_str(), static_cast<long>(work.size())));
            // The file is closed even when the open or the write failed, and success needs the
            // open, the whole write and the close.
            const bool ok = out.mOpenForWrite() && gWriteExactly(out, bytes.data(), bytes.size());
            return out.mClose() && ok;
        },
        target);
}
