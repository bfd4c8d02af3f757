// The reading history: "history.dat" as the reader reads it at start-up and
// writes it after each book shown, the drop-down of file names beside it, and
// a choice in the drop-down opening the newest book of that name.

#include "tReaderScreenTestFixture.h"

#include <sstream>

namespace
{

using ReaderTest::Str;

using tLines = std::vector<std::string>;

std::string Lines(const tLines& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace

// What a history file gives the reader when it starts: lines ended by a line
// feed, newest first, no more than "HistorySize" (10); lines that are not
// UTF-8 text are left out. Books of one file name share an item.
TEST_F(tReaderScreenTest, TheHistoryFileAsRead)
{
    std::string many;
    for (int i = 0; i < 100000; ++i)
        many += "/books/many/Book" + std::to_string(i) + ".cbz\n";
    tLines firstTen;
    tLines firstTenNames;
    for (int i = 0; i < 10; ++i)
    {
        firstTen.push_back("/books/many/Book" + std::to_string(i) + ".cbz");
        firstTenNames.push_back("Book" + std::to_string(i));
    }
    const struct
    {
        const char* fName;
        const char* fBytes; // null: no file
        std::string fLongBytes;
        tLines fPaths;
        tLines fItems;
    } cases[] = {
        {"no file", nullptr, "", {}, {}},
        {"empty", "", "", {}, {}},
        {"two books", "/a/One.cbz\n/b/Two.cbr\n", "", {"/a/One.cbz", "/b/Two.cbr"}, {"One", "Two"}},
        {"one name in two folders",
         "/a/One.cbz\n/b/One.cbz\n/c/Two.cbz\n",
         "",
         {"/a/One.cbz", "/b/One.cbz", "/c/Two.cbz"},
         {"One", "Two"}},
        {"last line without a line feed", "/a/One.cbz\n/b/Two.cbz", "", {"/a/One.cbz"}, {"One"}},
        {"an empty line",
         "/a/One.cbz\n\n/b/Two.cbz\n",
         "",
         {"/a/One.cbz", "", "/b/Two.cbz"},
         {"One", "", "Two"}},
        {"not UTF-8",
         "/a/\xFF\xFEOne.cbz\n/b/Caf\xC3\xA9.cbz\n",
         "",
         {"/b/Caf\xC3\xA9.cbz"},
         {"Caf\xC3\xA9"}},
        {"a NUL byte",
         nullptr,
         std::string("/a/O\0ne.cbz\n/b/Two.cbz\n", 23),
         {"/b/Two.cbz"},
         {"Two"}},
        {"a hundred thousand lines", nullptr, many, firstTen, firstTenNames},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fName);
        std::filesystem::remove(mHistoryFilePath());
        if (c.fBytes != nullptr)
            std::ofstream(mHistoryFilePath(), std::ios::binary) << c.fBytes;
        else if (!c.fLongBytes.empty())
            std::ofstream(mHistoryFilePath(), std::ios::binary) << c.fLongBytes;
        mStartReader();
        EXPECT_EQ(mHistory(), c.fPaths);
        EXPECT_EQ(mHistoryItems(), c.fItems);
        mEndRun();
    }
}

// Books shown one after another: newest first in the list, the file and the
// drop-down; a book shown again moves up without a second entry; the
// eleventh book pushes the oldest out of all three; a book of a name already
// listed shares its item, while the file keeps both paths.
TEST_F(tReaderScreenTest, BooksShownGoToTheTopOfTheHistory)
{
    mStartReader();
    std::vector<std::string> books;
    for (int i = 0; i < 11; ++i)
        books.push_back(mWriteBook("shelf/Book" + std::to_string(i) + ".cbz"));
    const std::string twin = mWriteBook("other/Book5.cbz");
    const std::string bad = mWriteFile("Bad.cbz", "no archive");
    const struct
    {
        std::string fOpen;
        tLines fPaths; // newest first, as indexes into books
        tLines fItems;
    } steps[] = {
        {books[0], {"0"}, {"Book0"}},
        {books[1], {"1", "0"}, {"Book1", "Book0"}},
        {books[0], {"0", "1"}, {"Book0", "Book1"}},
        {bad, {"0", "1"}, {"Book0", "Book1"}},
    };
    auto expand = [&](const tLines& names)
    {
        tLines paths;
        for (const std::string& name : names)
            paths.push_back(books[std::stoul(name)]);
        return paths;
    };
    auto open = [&](const std::string& path)
    {
        mDrop({path});
        EXPECT_TRUE(mTickUntilSettled());
        mCloseDialogs();
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.fOpen);
        open(step.fOpen);
        EXPECT_EQ(mHistory(), expand(step.fPaths));
        EXPECT_EQ(mHistoryItems(), step.fItems);
        EXPECT_EQ(mHistoryBytes(), Lines(expand(step.fPaths)));
    }

    for (int i = 1; i < 11; ++i)
        open(books[i]);
    tLines newest;
    tLines names;
    for (int i = 10; i >= 1; --i)
    {
        newest.push_back(books[i]);
        names.push_back("Book" + std::to_string(i));
    }
    EXPECT_EQ(mHistory(), newest);
    EXPECT_EQ(mHistoryItems(), names);
    EXPECT_EQ(mHistoryBytes(), Lines(newest));

    // The twin's path is new: the oldest path goes. Its name is listed: the
    // item moves up and no item goes.
    open(twin);
    newest.insert(newest.begin(), twin);
    newest.pop_back();
    names.erase(std::find(names.begin(), names.end(), "Book5"));
    names.insert(names.begin(), "Book5");
    EXPECT_EQ(mHistory(), newest);
    EXPECT_EQ(mHistoryItems(), names);
    EXPECT_EQ(mHistoryBytes(), Lines(newest));
}

// A history file that cannot be written: the list and the drop-down still
// follow the books shown.
TEST_F(tReaderScreenTest, AnUnwritableHistoryFileStillUpdatesTheList)
{
    std::filesystem::create_directories(mHistoryFilePath());
    mStartReader();
    const std::string book = mWriteBook("Book.cbz");
    mDrop({book});
    ASSERT_TRUE(mTickUntilSettled());
    EXPECT_EQ(mHistory(), tLines{book});
    EXPECT_EQ(mHistoryItems(), tLines{"Book"});
    EXPECT_EQ(mDialogCount(), 0u);
}

// A choice in the drop-down opens the newest book of that file name; the
// item of the open book opens nothing; the drop-down's own reordering while
// the history moves opens nothing either.
TEST_F(tReaderScreenTest, ChoosingAHistoryItemOpensTheNewestBookOfThatName)
{
    const std::string older = mWriteBook("a/Same.cbz");
    const std::string newer = mWriteBook("b/Same.cbz");
    const std::string other = mWriteBook("Other.cbz");
    std::ofstream(mHistoryFilePath(), std::ios::binary) << Lines({newer, other, older});
    mStartReader();
    tDropDownList* list = mReader().mGetHistoryDropDown();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(mHistoryItems(), (tLines{"Same", "Other"}));
    const struct
    {
        const char* fChoose;
        std::string fOpen;
        tLines fPaths;
    } choices[] = {
        {"Other", other, {other, newer, older}},
        {"Same", newer, {newer, other, older}},
        {"Same", newer, {newer, other, older}},
        {"Other", other, {other, newer, older}},
    };
    for (const auto& choice : choices)
    {
        SCOPED_TRACE(choice.fChoose);
        list->mSelectItem(tString(choice.fChoose));
        ASSERT_TRUE(mTickUntilSettled());
        EXPECT_EQ(Str(mReader().mGetBookPath()), choice.fOpen);
        EXPECT_EQ(mHistory(), choice.fPaths);
        ASSERT_NE(list->mGetLabel(), nullptr);
        EXPECT_EQ(Str(list->mGetLabel()->mGetText()), choice.fChoose);
    }
}

// Each kind of book as a history item opens it: a good one shows and moves up;
// a failing one shows its status's text and leaves the open book and the
// history as they were.
TEST_F(tReaderScreenTest, BooksOpenedFromTheHistory)
{
    // The solid RAR 5 book is one of the shared fixtures, which may be absent.
    std::ifstream solid(std::string(OSTREL_SHARED_FIXTURES_DIR) +
                            "/rar/test_read_format_rar5_multiple_files_solid.rar",
                        std::ios::binary);
    const bool fixtures = solid.is_open();
    const std::string folder = fFolder.mPathOf("Folder.cbz");
    mWriteBook("Folder.cbz/Inner.cbz");
    const struct
    {
        const char* fItem;
        std::string fPath;
        const char* fMessageId; // none: the book shows
        bool fShown = true;     // false: its fixture is absent
    } items[] = {
        {"Good", mWriteBook("Good.cbz"), nullptr},
        {"Stored", mWriteBook("Stored.cbr"), nullptr},
        {"Solid", mWriteFile("Solid.cbr", std::string(std::istreambuf_iterator<char>(solid), {})),
         "Error_NoFiles", fixtures},
        {"Broken", mWriteFile("Broken.cbz", "PK\x03\x04 no archive"), "ChapterLoadError_NotAComic"},
        {"Gone", fFolder.mPathOf("Gone.cbz"), "Error_FNF"},
        {"Notes", mWriteFile("Notes.txt", "a text file"), "Error_Unknown"},
        {"Folder", folder, "ChapterLoadError_NotAComic"},
        {"Stored", "", nullptr},
    };
    tLines lines;
    for (const auto& item : items)
        if (!item.fPath.empty() && item.fShown)
            lines.push_back(item.fPath);
    std::ofstream(mHistoryFilePath(), std::ios::binary) << Lines(lines);
    mStartReader();
    tDropDownList* list = mReader().mGetHistoryDropDown();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(mHistory(), lines);
    std::string open;
    for (const auto& item : items)
    {
        if (!item.fShown)
            continue;
        SCOPED_TRACE(item.fItem);
        const tLines before = mHistory();
        list->mSelectItem(tString(item.fItem));
        ASSERT_TRUE(mTickUntilSettled());
        mTick();
        if (item.fPath.empty())
        {
            // The open book's own item.
            EXPECT_EQ(mReader().mGetLoadManager(), nullptr);
            EXPECT_EQ(mHistory(), before);
        }
        else if (item.fMessageId == nullptr)
        {
            open = item.fPath;
            EXPECT_TRUE(mReader().mIsBookShown());
            EXPECT_EQ(mHistory().front(), item.fPath);
        }
        else
        {
            EXPECT_EQ(mDialogMessage(), mText(item.fMessageId));
            EXPECT_FALSE(mReader().mIsBookShown());
            EXPECT_EQ(mHistory(), before);
            mCloseDialogs();
        }
        EXPECT_EQ(Str(mReader().mGetBookPath()), open);
    }
}
