// The reading history: "history.dat" as the reader reads it at start-up and
// writes it after each book shown, the drop-down of file names beside it, and
// a choice in the drop-down opening the newest book of that name.

#include "tReaderScreenTestFixture.h"

#include <sstream>
#include <sys/stat.h>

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
// feed, newest first, no more than "HistorySize" (10, kept to 1 to 1,000);
// lines that are not UTF-8 text or longer than 4,096 bytes are left out. Books
// of one file name share an item. Only a regular file is read.
TEST_F(tReaderScreenTest, TheHistoryFileAsRead)
{
    std::string many;
    for (int i = 0; i < 100000; ++i)
        many += "/books/many/Book" + std::to_string(i) + ".cbz\n";
    auto first = [](int count, bool names)
    {
        tLines lines;
        for (int i = 0; i < count; ++i)
            lines.push_back(names ? "Book" + std::to_string(i)
                                  : "/books/many/Book" + std::to_string(i) + ".cbz");
        return lines;
    };
    const std::string longest = "/" + std::string(4091, 'y') + ".cbz";
    const std::string tooLong = "/" + std::string(4092, 'z') + ".cbz";
    enum eFile
    {
        kNone,
        kBytes,
        kPipe,
        kZeroes
    };
    const struct
    {
        const char* fName;
        eFile fFile;
        std::string fBytes;
        tLines fPaths;
        tLines fItems;
        long fHistorySize = 0; // 0: as the settings give it
    } cases[] = {
        {"no file", kNone, "", {}, {}},
        {"empty", kBytes, "", {}, {}},
        {"two books", kBytes, "/a/One.cbz\n/b/Two.cbr\n", {"/a/One.cbz", "/b/Two.cbr"}, {"One", "Two"}},
        {"one name in two folders",
         kBytes,
         "/a/One.cbz\n/b/One.cbz\n/c/Two.cbz\n",
         {"/a/One.cbz", "/b/One.cbz", "/c/Two.cbz"},
         {"One", "Two"}},
        {"last line without a line feed", kBytes, "/a/One.cbz\n/b/Two.cbz", {"/a/One.cbz"}, {"One"}},
        {"an empty line",
         kBytes,
         "/a/One.cbz\n\n/b/Two.cbz\n",
         {"/a/One.cbz", "", "/b/Two.cbz"},
         {"One", "", "Two"}},
        {"not UTF-8",
         kBytes,
         "/a/\xFF\xFEOne.cbz\n/b/Caf\xC3\xA9.cbz\n",
         {"/b/Caf\xC3\xA9.cbz"},
         {"Caf\xC3\xA9"}},
        {"a NUL byte",
         kBytes,
         std::string("/a/O\0ne.cbz\n/b/Two.cbz\n", 23),
         {"/b/Two.cbz"},
         {"Two"}},
        {"lines of 4,096 bytes and longer",
         kBytes,
         tooLong + "\n" + longest + "\n" + std::string(200000, 'x') + "\n/b/Two.cbz\n",
         {longest, "/b/Two.cbz"},
         {std::string(4091, 'y'), "Two"}},
        {"a hundred thousand lines", kBytes, many, first(10, false), first(10, true)},
        {"HistorySize 0", kBytes, many, first(1, false), first(1, true), -5},
        {"HistorySize past 1,000", kBytes, many, first(1000, false), first(1000, true), 2147483647},
        {"a named pipe", kPipe, "", {}, {}},
        {"a link to /dev/zero", kZeroes, "", {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fName);
        std::filesystem::remove(mHistoryFilePath());
        if (c.fFile == kBytes)
            std::ofstream(mHistoryFilePath(), std::ios::binary) << c.fBytes;
        else if (c.fFile == kPipe)
            ASSERT_EQ(mkfifo(mHistoryFilePath().c_str(), 0600), 0);
        else if (c.fFile == kZeroes)
            std::filesystem::create_symlink("/dev/zero", mHistoryFilePath());
        // The store the start-up reads the settings into, made first.
        if (c.fHistorySize != 0)
            gPreferencesManager.mGetPrefs(tString(mPath("Settings.ini").c_str()))
                ->mSetPrefsInt32s(tString("HistorySize"), c.fHistorySize);
        mStartReader();
        EXPECT_EQ(mHistory(), c.fPaths);
        EXPECT_EQ(mHistoryItems(), c.fItems);
        mEndRun();
    }
    std::filesystem::remove(mHistoryFilePath());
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
