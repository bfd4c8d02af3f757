// Exporting bookmarks through a stand-in save dialog: the bytes written, the
// folder the next dialog starts in, and the exports that write nothing.

#include "tShelfContentsTestSupport.h"

#include "Files/FileSystem.h"
#include "Platform/tHeadlessPlatformBackend.h"
#include "Source/Reader/tBookmarkExport.h"
#include "Source/Spine/tMainGameLoop.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "support/tStandInDialogProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace
{

using namespace ShelfTest;

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The arguments the dialog program was started with that name its start.
std::string StartArgument(const std::string& args)
{
    // Arguments are separated by newlines, so the result runs from the first --filename= to the
    // next newline. When none follows, find returns npos, the length runs past the end and substr
    // clamps it. An empty result means the dialog was started with no start folder.
    const size_t at = args.find("--filename=");
    if (at == std::string::npos)
        return "";
    return args.substr(at, args.find('\n', at) - at);
}

class BookmarkExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every path below lives in this folder, so the test stops here if it could not be made.
        ASSERT_TRUE(fFolder.mIsValid());
        qSetPlatformBackend(&fBackend);
        // The global pointer is kept so TearDown can put it back; the code under test reads and
        // writes fPrefs while a test runs.
        fSavedPrefs = gUserPrefs;
        gUserPrefs = &fPrefs;
        // Chapter titles and notes beyond 8 bits, and pages from 0.
        fBook.mGetChapter(0)->mSetTitle(T("Caf\xC3\xA9 \xE6\xBC\xAB"));
        // Gives three bookmarks, ordered by chapter then page: chapter 0 page 2 with a note,
        // chapter 1 page 0 without text, and chapter 1 page 3 with text.
        fBook.mGetChapter(0)->mSetBookmark(2, true);
        fBook.mGetChapter(0)->mSetBookmarkText(2, T("costs 5 \xE2\x82\xAC"));
        fBook.mGetChapter(1)->mSetBookmark(0, true);
        fBook.mGetChapter(1)->mSetBookmark(3, true);
        fBook.mGetChapter(1)->mSetBookmarkText(3, T("last"));
    }
    void TearDown() override
    {
        // Waiting comes first so that no export is still running while the preferences and backend
        // are swapped back; allowing exports again covers a test that called mStopExports.
        tBookmarkExport::mWaitForExports();
        tBookmarkExport::mAllowExports();
        gUserPrefs = fSavedPrefs;
        qSetPlatformBackend(nullptr);
    }
    void mExport()
    {
        // mStart returns false without a book, so the assertion ends a test whose export never
        // began; waiting lets the dialog run and the file write finish before any check.
        ASSERT_TRUE(tBookmarkExport::mStart(&fBook));
        tBookmarkExport::mWaitForExports();
    }
    // The folder preference, "unset" without one.
    std::string mPref()
    {
        const tString key(tBookmarkExport::kDirectoryKey);
        const std::string value = U(fPrefs.mGetPrefsString(key, T("unset")));
        // Clearing after an "unset" read keeps the key absent for any later read in the same test.
        if (value == "unset")
            fPrefs.mClearPref(key);
        return value;
    }

    tTestTempFolder fFolder;
    tHeadlessPlatformBackend fBackend;
    // The cast picks the const char* constructor for the null argument.
    tPreferences fPrefs{static_cast<const char*>(nullptr)};
    tPreferences* fSavedPrefs = nullptr;
    // Declared after fFolder, so the folder exists when this path is formed; members are built in
    // declaration order.
    tPictureBook fBook{fFolder.mPathOf("parts.cbz"), 2, 4};
    tStandInDialogProgram fProgram;
};

TEST_F(BookmarkExport, TheFileHoldsTheBooksLinesAndItsFolderStartsTheNextDialog)
{
    const std::string target = fFolder.mPathOf("made/for/marks.txt");
    // Run 1 answers with the target path. Run 2 answers with nothing and status 1, which is the
    // cancel used for the second export.
    fProgram.mAnswer(1, target + "\n");
    fProgram.mAnswer(2, "", 1);
    mExport();
    // One line per bookmark: chapter index, chapter title, zero-based page and note, separated by
    // tabs. Multi-byte text passes through unchanged, and a bookmark without text still ends its
    // page with a tab.
    EXPECT_EQ(Contents(target), "0\tCaf\xC3\xA9 \xE6\xBC\xAB\t2\tcosts 5 \xE2\x82\xAC\n"
                                "1\tPart 2\t0\t\n"
                                "1\tPart 2\t3\tlast\n");
    EXPECT_NE(fProgram.mArgs(1).find("--save\n"), std::string::npos) << fProgram.mArgs(1);
    EXPECT_NE(fProgram.mArgs(1).find("--file-filter=*.txt\n"), std::string::npos);
    std::string userData;
    {
        tString native;
        FS_GetNativePath(gKvdGlobals.mGetUserDataFolder(), native);
        userData = U(native);
    }
    // The first dialog starts in the user-data folder, with a slash added when it lacks one; an
    // empty user-data path gives no --filename argument at all.
    EXPECT_EQ(StartArgument(fProgram.mArgs(1)),
              userData.empty() ? ""
                               : "--filename=" + userData + (userData.back() == '/' ? "" : "/"));
    // The stored folder is the chosen file's folder without a trailing slash; the next dialog's
    // argument adds one.
    EXPECT_EQ(mPref(), fFolder.mPathOf("made/for"));

    // The next export starts there; cancelled, it writes nothing.
    std::filesystem::remove(target);
    mExport();
    EXPECT_EQ(StartArgument(fProgram.mArgs(2)), "--filename=" + fFolder.mPathOf("made/for") + "/");
    // The file was removed before the cancelled export, so finding it now would mean the cancel
    // wrote it again.
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(mPref(), fFolder.mPathOf("made/for"));
    EXPECT_TRUE(fBackend.mGetMessageBoxes().empty());
}

TEST_F(BookmarkExport, ACancelAFileThatCannotBeMadeOrNoDialogWriteNothing)
{
    // A file where the folder should be.
    std::ofstream(fFolder.mPathOf("plain")) << "x";
    struct tCase
    {
        const char* fName;
        std::string fAnswer;
        int fStatus;
        bool fProgramOnPath;
    };
    // The dialog cancels with status 1; the dialog answers a path under a plain file, so its
    // folder cannot be created; or no dialog program can be found on PATH at all.
    const tCase cases[] = {
        {"cancel", "", 1, true},
        {"cannot be made", fFolder.mPathOf("plain/marks.txt") + "\n", 0, true},
        {"no dialog program", "", 0, false},
    };
    // Counts dialog starts. The last case starts none, so mRuns stays at 2.
    int run = 0;
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fName);
        if (c.fProgramOnPath)
            fProgram.mAnswer(++run, c.fAnswer, c.fStatus);
        else
            setenv("PATH", "/nonexistent", 1);
        mExport();
        EXPECT_EQ(fProgram.mRuns(), run);
        // Read with its default, and left so.
        EXPECT_EQ(mPref(), U(gKvdGlobals.mGetUserDataFolder()));
        EXPECT_FALSE(std::filesystem::exists(fFolder.mPathOf("plain/marks.txt")));
        // The plain file standing where the folder would go keeps its single byte.
        EXPECT_EQ(Contents(fFolder.mPathOf("plain")), "x");
    }
}

TEST_F(BookmarkExport, ADialogThatReturnsAfterShutDownBeganWritesNothing)
{
    const std::string target = fFolder.mPathOf("late.txt");
    fProgram.mAnswer(1, target + "\n");
    // hold1 exists before the start and is removed only after mStopExports, so the dialog's answer
    // arrives after shutdown has begun.
    std::ofstream(fProgram.mFolder() + "/hold1").close();
    ASSERT_TRUE(tBookmarkExport::mStart(&fBook));
    // Polls up to 2000 times at 5 ms, about ten seconds, until the program has recorded its
    // arguments, which shows the dialog is running.
    for (int i = 0; i < 2000 && fProgram.mArgs(1).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(fProgram.mArgs(1).empty());
    // One export is in flight while the dialog is held.
    EXPECT_EQ(tBookmarkExport::mRunningExports(), 1);
    tBookmarkExport::mStopExports();
    std::filesystem::remove(fProgram.mFolder() + "/hold1");
    tBookmarkExport::mWaitForExports();
    EXPECT_EQ(tBookmarkExport::mRunningExports(), 0);
    EXPECT_FALSE(std::filesystem::exists(target));
    // The late answer stored no folder either.
    EXPECT_EQ(mPref(), U(gKvdGlobals.mGetUserDataFolder()));
}

TEST_F(BookmarkExport, WithoutABookNothingStarts)
{
    EXPECT_FALSE(tBookmarkExport::mStart(nullptr));
    EXPECT_EQ(tBookmarkExport::mRunningExports(), 0);
    // Without a book no dialog program is started.
    EXPECT_EQ(fProgram.mRuns(), 0);
}

} // namespace
