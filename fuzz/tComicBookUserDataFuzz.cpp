// Reads a per-book user-data file into a book of three chapters that were never
// opened (the file alone makes their pages), as a book opened for reading does,
// and checks what a save then writes: a file that reads back to itself, whose
// position lies inside the book.

#include "FuzzRequire.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tCompressedFileComicChapter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

constexpr unsigned long kChapters = 3;

class tFuzzBook : public tComicBook
{
public:
    tFuzzBook() : tComicBook(tString("fuzz.cbz"))
    {
        for (unsigned long i = 0; i < kChapters; ++i)
            mAppendChapter(new tCompressedFileComicChapter(tString("fuzz.cbz"), i));
    }
};

std::vector<unsigned char> ReadAndSave(const unsigned char* bytes, size_t size)
{
    tFuzzBook book;
    book.mApplyUserData(bytes, static_cast<unsigned long>(size));
    qRequire(book.mGetChapterCount() == kChapters);
    qRequire(book.mGetCurrentChapterIndex() < kChapters);
    qRequire(book.mGetCurrentChapter() == book.mGetChapter(book.mGetCurrentChapterIndex()));
    std::vector<tBookMarkData> bookmarks;
    book.mGetBookMarkList(bookmarks);
    for (const tBookMarkData& bookmark : bookmarks)
        qRequire(bookmark.fChapterIndex < kChapters && bookmark.fPageIndex < 0x10000);
    return book.mMakeUserData();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact copy, so that a read past the end hits the sanitizer's red zone.
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size > 0 ? size : 1]);
    if (size > 0)
        std::memcpy(bytes.get(), data, size);
    const std::vector<unsigned char> first = ReadAndSave(bytes.get(), size);
    // What was written reads back to the same marks: one more round changes
    // nothing (the first may drop pages that had no marks).
    const std::vector<unsigned char> second = ReadAndSave(first.data(), first.size());
    const std::vector<unsigned char> third = ReadAndSave(second.data(), second.size());
    qRequire(second == third);
    return 0;
}
