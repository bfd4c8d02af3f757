// Opening books in the reader: named at launch, dropped, chosen in the file
// dialog (Control+O), one open replacing another; what each kind of book
// gives (its first page, or one error dialog with the status's text), the
// reading position kept per book, and the texts every status names.

#include "tReaderScreenTestFixture.h"

#include "Source/ComicBook/tComicBook.h"

#include <map>

namespace
{

using ReaderTest::ShowsPage;
using ReaderTest::Str;

bool Visible(tUIControl* control)
{
    return control != nullptr && control->mGetVisibility() == kVisibilityVisible;
}

std::string Fixture(const char* name)
{
    return std::string(OSTREL_SHARED_FIXTURES_DIR) + "/rar/" + name;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

} // namespace

// A book named at launch opens in the reader, and the loading screen goes as
// soon as its first page shows or its load has failed, before the splash time
// (1.5 s) is over; the rest of the book may still be loading then.
TEST_F(tReaderScreenTest, TheBookNamedAtLaunch)
{
    const struct
    {
        const char* fName;
        bool fWrite;
        const char* fMessageId; // none: the book shows
    } cases[] = {
        {"Launch.cbz", true, nullptr},
        {"Missing.cbz", false, "Error_FNF"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fName);
        const std::string book = c.fWrite ? mWriteBook(c.fName) : fFolder.mPathOf(c.fName);
        std::filesystem::remove(mHistoryFilePath());
        mStartReader({book});
        EXPECT_EQ(mLoop().mGetCurrentScreenId(), tMainGameLoop::kReaderScreen);
        ASSERT_TRUE(mTickUntil([&] { return mLoop().mGetLoadingScreen() == nullptr; }, 0.2));
        EXPECT_FALSE(fBackend.mIsSplashShown());
        ASSERT_TRUE(mTickUntil([&] { return mReader().mGetLoadManager() == nullptr; }, 0.2));
        mTick(0.3);
        if (c.fMessageId == nullptr)
        {
            EXPECT_TRUE(ShowsPage(mReader(), 0));
            EXPECT_TRUE(mReader().mIsBookShown());
            EXPECT_EQ(Str(mReader().mGetBookPath()), book);
            EXPECT_EQ(mDialogMessage(), "");
            EXPECT_EQ(mHistory(), std::vector<std::string>{book});
            EXPECT_TRUE(Visible(mReader().mGetLeftArrow()));
            EXPECT_TRUE(Visible(mReader().mGetRightArrow()));
        }
        else
        {
            EXPECT_FALSE(mReader().mIsBookShown());
            EXPECT_EQ(mDialogMessage(), mText(c.fMessageId));
            EXPECT_EQ(mDialogCount(), 1u);
            EXPECT_TRUE(mHistory().empty());
            EXPECT_FALSE(Visible(mReader().mGetLeftArrow()));
        }
        mEndRun();
    }
}

// Books dropped on the reader one after another: each good one is shown from
// its first page and goes to the top of the history; each bad one shows one
// dialog with its status's text and leaves the book before open.
TEST_F(tReaderScreenTest, WhatEachKindOfBookGivesTheReader)
{
    mStartReader();
    const std::string noImages = fFolder.mPathOf("NoImages.cbz");
    ASSERT_TRUE(
        ComicTest::WriteComic(noImages, {{"notes.txt", {'a', 'b'}}, {"credits.txt", {'c'}}}));
    const std::string jpeg = fFolder.mPathOf("Jpeg.cbz");
    ASSERT_TRUE(ComicTest::WriteComic(jpeg, {{"p1.jpg", ComicTest::JpegPage(60, 90, 1)},
                                             {"p2.jpg", ComicTest::JpegPage(60, 90, 2)}}));
    // The solid RAR 5 book is one of the shared fixtures, which may be absent.
    const std::string solidFixture = Fixture("test_read_format_rar5_multiple_files_solid.rar");
    const bool fixtures = std::filesystem::exists(solidFixture);
    const std::string solid = mWriteFile("Solid.cbr", ReadAll(solidFixture));
    std::string random(4096, '\0');
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = char((i * 2654435761u) >> 13);
    const char* const notAComic = "ChapterLoadError_NotAComic";
    const struct
    {
        std::string fPath;
        const char* fMessageId; // none: the book shows
        bool fRuns = true;      // false: its fixture is absent
    } cases[] = {
        {mWriteBook("Pages.cbz"), nullptr},
        {mWriteBook("Pages.cbr"), nullptr},
        {jpeg, nullptr},
        {mWriteBook("Upper.CBZ"), nullptr},
        {noImages, "Error_NoFiles"},
        {solid, "Error_NoFiles", fixtures},
        // What is there but opens as no archive is no comic book.
        {mWriteFile("Broken.cbz", "PK\x03\x04 this is no archive"), notAComic},
        {mWriteFile("Empty.cbr", ""), notAComic},
        {mWriteFile("Random.cbz", random), notAComic},
        {mWriteFile("Text.cbz", "Chapter one: a text, not a comic.\n"), notAComic},
        {fFolder.mPathOf("Missing.cbz"), "Error_FNF"},
    };
    std::string open;
    std::vector<std::string> history;
    for (const auto& c : cases)
    {
        if (!c.fRuns)
            continue;
        SCOPED_TRACE(c.fPath);
        mDrop({c.fPath});
        ASSERT_NE(mReader().mGetLoadManager(), nullptr);
        ASSERT_TRUE(mTickUntilSettled());
        mTick();
        if (c.fMessageId == nullptr)
        {
            open = c.fPath;
            history.insert(history.begin(), c.fPath);
            EXPECT_EQ(mDialogCount(), 0u);
            EXPECT_TRUE(mReader().mIsBookShown());
            EXPECT_TRUE(ShowsPage(mReader(), 0));
        }
        else
        {
            EXPECT_EQ(mDialogCount(), 1u);
            EXPECT_EQ(mDialogMessage(), mText(c.fMessageId));
            EXPECT_FALSE(mReader().mIsBookShown());
            mCloseDialogs();
        }
        EXPECT_EQ(Str(mReader().mGetBookPath()), open);
        EXPECT_EQ(mHistory(), history);
    }
}

// Drops that open nothing: files the library does not support (".rar" among
// them, which the dialog offers, and folders), the open book again, and
// anything after the first file of a drop.
TEST_F(tReaderScreenTest, DropsTheReaderIgnores)
{
    mStartReader();
    const std::string first = mWriteBook("First.cbz");
    mDrop({first});
    ASSERT_TRUE(mTickUntilSettled());
    const std::string second = mWriteBook("Second.cbz");
    const std::string folder = fFolder.mPathOf("Folder.cbz");
    mWriteBook("Folder.cbz/01.cbz");
    const struct
    {
        std::vector<std::string> fPaths;
        const char* fOpens; // null: nothing
    } drops[] = {
        {{mWriteFile("notes.txt", "text")}, nullptr},
        {{mWriteBook("Plain.rar")}, nullptr},
        {{mWriteFile("picture.png", "x")}, nullptr},
        {{folder}, nullptr},
        {{first}, nullptr},
        {{mWriteFile("readme.txt", "text"), second}, nullptr},
        {{}, nullptr},
        {{second, mWriteBook("Third.cbz")}, "Second.cbz"},
    };
    for (const auto& drop : drops)
    {
        const std::string before = Str(mReader().mGetBookPath());
        mDrop(drop.fPaths);
        if (drop.fOpens == nullptr)
        {
            EXPECT_EQ(mReader().mGetLoadManager(), nullptr) << drop.fPaths.size();
            continue;
        }
        ASSERT_TRUE(mTickUntilSettled());
        EXPECT_EQ(Str(mReader().mGetBookPath()), fFolder.mPathOf(drop.fOpens));
        EXPECT_NE(Str(mReader().mGetBookPath()), before);
    }
    EXPECT_EQ(mDialogCount(), 0u);
}

// Control+O runs the file dialog from the folder last chosen (first the
// application folder); a choice opens and becomes that folder, a cancel
// changes nothing, one dialog runs at a time, and other modifiers are no
// command.
TEST_F(tReaderScreenTest, TheFileDialog)
{
    mStartReader();
    const std::string a = mWriteBook("one/A.cbz");
    const std::string b = mWriteBook("two/B.cbz");
    const std::string text = mWriteFile("two/notes.txt", "not a book");
    const struct
    {
        std::string fAnswer; // empty: cancelled
        uint32_t fKey;
        uint32_t fModifiers;
        bool fRuns;
        std::string fStartFolder;
        std::string fOpen;
        const char* fMessageId;
    } steps[] = {
        {a, 'o', kModifierLeftControl, true, COMIC_READER_APP_FOLDER, a, nullptr},
        {"", 'O', kModifierRightControl, true, fFolder.mPathOf("one"), a, nullptr},
        {b, 'O', kModifierLeftControl | kModifierLeftShift, false, "", a, nullptr},
        {b, 'o', kModifierAlt | kModifierLeftCommand, false, "", a, nullptr},
        {b, 'o', 0, false, "", a, nullptr},
        {b, 'p', kModifierLeftControl, false, "", a, nullptr},
        {b, 'o', kModifierLeftCommand, true, fFolder.mPathOf("one"), b, nullptr},
        {text, 'o', kModifierLeftControl, true, fFolder.mPathOf("two"), b, "Error_Unknown"},
    };
    int runs = 0;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.fAnswer + " " + char(step.fKey) + " " + std::to_string(step.fModifiers));
        mAnswerFileDialog(step.fAnswer);
        mPressHotKey(step.fKey, step.fModifiers);
        ASSERT_TRUE(mTickUntilSettled());
        mTick();
        runs += step.fRuns ? 1 : 0;
        EXPECT_EQ(mFileDialogsRun(), runs);
        if (step.fRuns)
        {
            EXPECT_EQ(mFileDialogArguments(),
                      "--file-selection\n--title=Comic Book Archives (*.cbz, *.cbr, *.kvdi)\n"
                      "--filename=" +
                          step.fStartFolder + "/\n--file-filter=*.cbz *.cbr *.zip *.rar *.kvdi\n");
        }
        EXPECT_EQ(Str(mReader().mGetBookPath()), step.fOpen);
        EXPECT_EQ(mDialogMessage(), step.fMessageId != nullptr ? mText(step.fMessageId) : "");
        mCloseDialogs();
    }
    EXPECT_EQ(Str(gUserPrefs->mGetPrefsString(tString("LastDirectoryPathOpened"), tString())),
              fFolder.mPathOf("two"));

    // While a dialog is up, the command runs no second one.
    mHoldFileDialog(true);
    mAnswerFileDialog(a);
    mPressHotKey('o');
    ASSERT_TRUE(mTickUntil([&] { return mFileDialogsRun() == runs + 1; }));
    mPressHotKey('o');
    EXPECT_TRUE(mReader().mIsFileDialogRunning());
    mHoldFileDialog(false);
    ASSERT_TRUE(mTickUntilSettled());
    EXPECT_EQ(mFileDialogsRun(), runs + 1);
    EXPECT_EQ(Str(mReader().mGetBookPath()), a);
}

// A second book while the first still loads its pages, dropped at once or
// after the stop a new open starts with: the first load is stopped (status
// 18) without a message and never reaches the history, the first book is
// closed with its user data saved once the second has opened, and the second
// shows.
TEST_F(tReaderScreenTest, ASecondBookStopsTheLoadOfTheFirst)
{
    mStartReader();
    std::vector<std::string> names;
    for (int i = 0; i < 4000; ++i)
        names.push_back("page" + std::to_string(10000 + i) + ".png");
    for (const bool stopFirst : {false, true})
    {
        SCOPED_TRACE(stopFirst);
        const std::string tag = stopFirst ? "Stopped" : "Dropped";
        const std::string big = mWriteBook("Big" + tag + ".cbz", names);
        const std::string small = mWriteBook("Small" + tag + ".cbz");
        // The big book's user data: its name, a mark of its path, ".dat".
        auto saved = [&]
        {
            for (const auto& entry :
                 std::filesystem::directory_iterator(Str(gKvdGlobals.mGetUserDataFolder())))
            {
                const std::string name = entry.path().filename().string();
                if (name.rfind("Big" + tag, 0) == 0 && entry.path().extension() == ".dat")
                    return true;
            }
            return false;
        };
        mDrop({big});
        ASSERT_TRUE(
            mTickUntil([] { return tChapterLoadManager::mLoadStatus() == kPagesStillLoading; }));
        EXPECT_TRUE(mReader().mIsBookShown());
        EXPECT_FALSE(Visible(mReader().mGetLeftArrow()));
        if (stopFirst)
        {
            mReader().mWaitForNextPageToFinishLoading();
            EXPECT_EQ(tChapterLoadManager::mLoadStatus(), kStoreBookUnusable);
            EXPECT_EQ(mReader().mGetLoadManager(), nullptr);
            EXPECT_EQ(Str(mReader().mGetBookPath()), big);
        }
        EXPECT_FALSE(saved());
        mDrop({small});
        ASSERT_TRUE(mTickUntilSettled());
        mTick();
        EXPECT_TRUE(saved());
        EXPECT_EQ(mDialogCount(), 0u);
        EXPECT_EQ(Str(mReader().mGetBookPath()), small);
        EXPECT_TRUE(ShowsPage(mReader(), 0));
        EXPECT_EQ(mHistory().front(), small);
        const std::vector<std::string> history = mHistory();
        EXPECT_EQ(std::find(history.begin(), history.end(), big), history.end());
    }
}

// The page a book was left on is where it opens again: after another book,
// and in the next run of the program.
TEST_F(tReaderScreenTest, ABookOpensAgainOnThePageItWasLeftOn)
{
    mStartReader();
    const std::string a = mWriteBook("A.cbz", {"1.png", "2.png", "3.png", "4.png", "5.png"});
    const std::string b = mWriteBook("B.cbz");
    mDrop({a});
    ASSERT_TRUE(mTickUntilSettled());
    ASSERT_TRUE(mReader().mSetCurrentPage(3, 0));
    mTick();
    EXPECT_TRUE(ShowsPage(mReader(), 3));
    mDrop({b});
    ASSERT_TRUE(mTickUntilSettled());
    EXPECT_EQ(mReader().mGetCurrentPage(), 0);
    mDrop({a});
    ASSERT_TRUE(mTickUntilSettled());
    mTick();
    EXPECT_EQ(mReader().mGetCurrentPage(), 3);
    EXPECT_TRUE(ShowsPage(mReader(), 3));
    ASSERT_TRUE(mReader().mSetCurrentPage(2, 0));
    mEndRun();

    mStartReader({a});
    ASSERT_TRUE(mTickUntilSettled());
    mTick();
    EXPECT_EQ(mReader().mGetCurrentPage(), 2);
    EXPECT_TRUE(ShowsPage(mReader(), 2));
}

// A first page whose picture does not decode: the book still opens without a
// message, its slot empty; the next page shows.
TEST_F(tReaderScreenTest, AnUndecodableFirstPageOpensWithoutAMessage)
{
    mStartReader();
    const std::string book = fFolder.mPathOf("Damaged.cbz");
    ComicTest::tMembers members = ComicTest::PngMembers({"1.png", "2.png"});
    members.front().second = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    ASSERT_TRUE(ComicTest::WriteComic(book, members));
    mDrop({book});
    ASSERT_TRUE(mTickUntilSettled());
    mTick();
    EXPECT_EQ(mDialogCount(), 0u);
    EXPECT_EQ(Str(mReader().mGetBookPath()), book);
    EXPECT_EQ(mReader().mGetCurrentPage(), 0);
    tPageDisplay* display = mReader().mGetPageDisplay();
    ASSERT_NE(display, nullptr);
    // Once the display has tried to decode it (its stand-in shows until
    // then), the unreadable-page picture.
    EXPECT_TRUE(mTickUntil(
        [&]
        {
            return display->displaySlots[tPageDisplay::kCenterPage].bitmap != nullptr &&
                   !display->mShowsStandIn(tPageDisplay::kCenterPage);
        }));
    ASSERT_TRUE(mReader().mSetCurrentPage(1, 0));
    mTick();
    EXPECT_TRUE(ShowsPage(mReader(), 1));
}

// The dialog of each status a load may end with: the table's text, or the
// fall-back text where the table gives none (21 to 30 among them) and for a
// status outside it; one button, "OK".
TEST_F(tReaderScreenTest, TheTextOfEachStatus)
{
    mStartReader();
    std::map<long, const char*> ids = {
        {3, "Error_Permission"},  {4, "Error_BadIndex"},
        {5, "Error_BigVers"},     {7, "Error_FNF"},
        {8, "Error_Permission"},  {9, "Error_BadFile"},
        {10, "Error_BadFile"},    {11, "Error_BadFile"},
        {12, "Error_FNF"},        {13, "Error_NoFiles"},
        {14, "Error_Permission"}, {15, "Error_FNF"},
        {19, "Error_FNF"},        {20, "ChapterLoadError_NotAComic"},
    };
    ASSERT_EQ(tReaderScreen::kChapterLoadErrorCount, 31);
    for (long status = -1; status <= 40; ++status)
    {
        SCOPED_TRACE(status);
        const auto found = ids.find(status);
        const char* id = found != ids.end() ? found->second : "Error_Unknown";
        if (status >= 0 && status < tReaderScreen::kChapterLoadErrorCount)
        {
            EXPECT_STREQ(tReaderScreen::kChapterLoadErrors[status],
                         found != ids.end() ? found->second : "");
        }
        mReader().mShowLoadError(status);
        mTick();
        EXPECT_EQ(mDialogCount(), 1u);
        EXPECT_EQ(mDialogMessage(), mText(id));
        EXPECT_NE(mDialogMessage(), "");
        mCloseDialogs();
    }
    EXPECT_EQ(mText("Dialog_OKButton"), "OK");
}
