#pragma once

// Books for the tests: CBZ archives written with minizip and CBR archives with
// the stored RAR 4 writer, in a fresh folder of their own; pages made by the
// engine's PNG and JPEG codecs; books of many chapters and pages that need no
// file; and a chapter manager without reader or page display.

#include "Files/Archives/tests/tBookArchiveReaders.h"
#include "Files/Archives/tests/tRar4Writer.h"
#include "Files/Archives/tests/tZipWriter.h"
#include "Files/tIOUtils.h"
#include "Files/tests/tFilesTestSupport.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Image/Codecs/tJPEGImage.h"
#include "Image/Codecs/tPNGImage.h"
#include "Image/Codecs/tests/CodecTestSupport.h"
#include "Source/ComicBook/tChapterLoadManager.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/ComicBook/tComicBookPage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ComicTest
{

using CodecTest::tBytes;

// A smooth colour picture, as a PNG or a JPEG file.
inline tBytes PngPage(uint32_t width, uint32_t height, unsigned seed = 1)
{
    tPNGImage picture;
    CodecTest::fill(picture, width, height, 24, seed, true);
    return CodecTest::encode(picture);
}

inline tBytes JpegPage(uint32_t width, uint32_t height, unsigned seed = 1)
{
    tJPEGImage picture;
    CodecTest::fill(picture, width, height, 24, seed, true);
    return CodecTest::encode(picture);
}

using tMembers = std::vector<std::pair<std::string, tBytes>>;

// A CBZ (ZIP) or a CBR (RAR) by the path's extension, case ignored.
inline bool WriteComic(const std::string& path, const tMembers& members)
{
    std::string extension = path.substr(path.rfind('.') + 1);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "cbr" || extension == "rar")
    {
        tRar4Writer rar;
        for (const auto& [name, bytes] : members)
            rar.mAdd(name, bytes);
        return rar.mWrite(path);
    }
    std::vector<tZipMember> zip;
    for (const auto& [name, bytes] : members)
        zip.push_back(ZipMember(name, bytes));
    return WriteZip(path, zip);
}

// Members of the given names, each a small PNG page of its own colours.
inline tMembers PngMembers(const std::vector<std::string>& names)
{
    tMembers members;
    unsigned seed = 1;
    for (const std::string& name : names)
        members.push_back({name, PngPage(8, 12, seed++)});
    return members;
}

// A manager without reader, page display or shelf.
class tTestManager : public tChapterLoadManager
{
public:
    tTestManager() : tChapterLoadManager(nullptr, nullptr, nullptr, 0) {}
};

// A chapter of a given number of pages and no file: its pages are page
// objects without bytes, which is all the marks need.
class tTestChapter : public tComicBookChapter
{
public:
    tTestChapter(unsigned long chapterIndex, unsigned long pages)
        : tComicBookChapter(tString("no-file"), chapterIndex), fPagesToList(pages)
    {
    }

    long mGetFilenames(const tString&, const std::vector<tString>&,
                       std::vector<tString>& names) override
    {
        names.clear();
        for (unsigned long i = 0; i < fPagesToList; ++i)
            names.push_back(tString("page.png"));
        return fFailOpening ? kChapterFileNotFound : kChapterLoadSuccess;
    }
    long mLoadPage(unsigned long page) override
    {
        mAddNewPage(page, nullptr, kImageSupported);
        return kChapterLoadSuccess;
    }
    tImage* mGetChapterThumbnail() override { return nullptr; }
    void mDoneReading() override
    {
        ++fDoneReadingCalls;
        tComicBookChapter::mDoneReading();
    }
    bool mGetAssociatedAudioURL(tString& url) override
    {
        url = fAudioURL;
        return !fAudioURL.mIsEmpty();
    }

    // Every page object, as the chapter loader makes them.
    void mMakeAllPages()
    {
        if (fPagesToList > 0)
            mAddNewPage(fPagesToList - 1, nullptr, kImageSupported);
    }

    unsigned long fPagesToList;
    bool fFailOpening = false;
    int fDoneReadingCalls = 0;
    tString fAudioURL;
};

// A book of test chapters on a path of its own (which names its user data).
class tTestBook : public tComicBook
{
public:
    tTestBook(const std::string& path, unsigned long chapters, unsigned long pagesEach)
        : tComicBook(T(path))
    {
        for (unsigned long i = 0; i < chapters; ++i)
            mAppendChapter(new tTestChapter(i, pagesEach));
    }

    tTestChapter* mTestChapter(unsigned long index) const
    {
        return static_cast<tTestChapter*>(mGetChapter(index));
    }
};

// The book at path opened for reading through a test manager; null (with a
// failure) when it does not open.
inline tComicBook* OpenBook(const std::string& path, long expectedStatus = kChapterLoadSuccess)
{
    eChapterLoadStatus status = kNothingOpenedYet;
    tComicBook* book = tComicBook::mOpenComicBook(T(path), status);
    EXPECT_EQ(status, kChapterLoadSuccess);
    if (book == nullptr)
    {
        ADD_FAILURE() << "no book for " << path;
        return nullptr;
    }
    tTestManager manager;
    EXPECT_EQ(book->mOpenForReading(&manager), expectedStatus) << path;
    return book;
}

// Loads every page of the current chapter, as the chapter loader does.
inline void LoadAllPages(tComicBook& book)
{
    tComicBookChapter* chapter = book.mGetCurrentChapter();
    ASSERT_NE(chapter, nullptr);
    for (unsigned long i = 0; i < chapter->mGetNumberOfPages(); ++i)
        EXPECT_EQ(chapter->mLoadPage(i), kChapterLoadSuccess) << "page " << i;
}

// Page names of a chapter in page order.
inline std::vector<std::string> PageNames(const tComicBookChapter& chapter)
{
    std::vector<std::string> names;
    for (const tString& name : chapter.mGetMemberNames())
        names.push_back(U(name));
    return names;
}

// A test in a temporary folder of its own, with the archive readers registered.
class tBookFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterBookArchiveReaders();
        ASSERT_TRUE(fFolder.mIsValid());
    }

    std::string mPath(const std::string& name) const { return fFolder.mPathOf(name); }

    tTestTempFolder fFolder;
};

} // namespace ComicTest
