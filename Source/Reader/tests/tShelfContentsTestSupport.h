#pragma once

// What the tests of the shelf's contents and of the bookmarks panel share:
// the shelf tests' manager, screen and shelf, the built skin's layouts and
// strings, covers that load as blank pictures, books written by the tests, and
// a reading screen that keeps its position in fields and writes down what a
// click or a panel button asks of it.

#include "tFakeReader.h"
#include "tShelfTestFixture.h"

#include "IOInterface/tests/tTestTempFolder.h"
#include "Image/tImage.h"
#include "Source/ComicBook/tests/tComicBookTestSupport.h"
#include "Source/Library/tComicBookLibrary.h"
#include "Source/Library/tTitleData.h"
#include "Source/Reader/tBookmark.h"
#include "Source/Reader/tReaderShelf.h"
#include "Source/Spine/tKvdGlobals.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "UserInterface/Controls/tDropDownList.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ShelfTest
{

// The application folder the build makes beside the program.
inline std::string AppFolder()
{
    return COMIC_READER_APP_FOLDER;
}

inline std::string Resolved(const char* path)
{
    tString resolved;
    tUIManager::mGetActualPath(tString(path), resolved);
    return U(resolved);
}

// A chapter of a few pages and no file whose own thumbnail is what the test
// gives it.
class tPictureChapter : public ComicTest::tTestChapter
{
public:
    using tTestChapter::tTestChapter;
    tImage* mGetChapterThumbnail() override { return fThumbnail; }
};

// A book of chapters "Part 1", "Part 2", ... of pages pages each, every
// chapter with a thumbnail 256 pixels high of its own colour.
class tPictureBook : public tComicBook
{
public:
    tPictureBook(const std::string& path, unsigned long chapters, unsigned long pages = 3)
        : tComicBook(T(path))
    {
        for (unsigned long i = 0; i < chapters; ++i)
        {
            auto* chapter = new tPictureChapter(i, pages);
            chapter->mMakeAllPages();
            chapter->mCountPagesMade();
            chapter->mSetTitle(T("Part " + std::to_string(i + 1)));
            auto* thumbnail = new tImage();
            CodecTest::fill(*thumbnail, 170, 256, 24, unsigned(i) + 1, true);
            chapter->mSetChapterThumbnail(thumbnail);
            mAppendChapter(chapter);
        }
    }
};

// The shelf tests' manager with the built skin as the assets folder, its
// strings and theme loaded, the covers loading as blank 160 x 240 pictures,
// and an empty shelf.
class tShelfContentsTest : public tShelfTest
{
protected:
    void SetUp() override
    {
        tShelfTest::SetUp();
        RegisterBookArchiveReaders();
        ASSERT_TRUE(fFolder.mIsValid());
        tUIManager::mSetAssetsPath(T(AppFolder() + "/Skins/Midnight"));
        gStringManager.mLoadStrings(T(AppFolder() + "/Data/Strings.txt"));
        gKvdGlobals.mCreateUITheme();
        gKvdGlobals.mLoadUITheme(tString("res://UIXML/Theme.xml"));
        gKvdGlobals.mSetMacLayout(false);
        for (const char* cover :
             {tReaderShelf::kDefaultThumbnailImage, tReaderShelf::kBrokenThumbnailImage})
            mSetImageSize(cover, 160, 240);
        tShelfSetup setup;
        setup.fIcons = 0;
        setup.fWidth = 400;
        setup.fHeight = 200;
        fReader.fShelf = mShelf(setup);
    }
    void TearDown() override
    {
        gKvdGlobals.mClearUITheme();
        gKvdGlobals.mSetMacLayout(false);
        tShelfTest::TearDown();
    }

    // A CBZ of pages PNG pages, each its own size, opened for reading with
    // every page loaded (so each has its thumbnail).
    std::unique_ptr<tComicBook> mBook(int pages, const std::string& name = "book.cbz")
    {
        ComicTest::tMembers members;
        for (int i = 0; i < pages; ++i)
            members.push_back({"page" + std::to_string(100 + i) + ".png",
                               ComicTest::PngPage(8 + i, 12, unsigned(i) + 1)});
        const std::string path = fFolder.mPathOf(name);
        EXPECT_TRUE(ComicTest::WriteComic(path, members));
        std::unique_ptr<tComicBook> book(ComicTest::OpenBook(path));
        if (book != nullptr)
            ComicTest::LoadAllPages(*book);
        return book;
    }

    tTestTempFolder fFolder;
    tFakeReader fReader;
};

} // namespace ShelfTest
