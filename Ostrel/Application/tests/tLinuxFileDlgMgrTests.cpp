#include "Application/tLinuxFileDlgMgr.h"

#include "Application/OstrelApplication.h"
#include "Files/tFSFileSystemObject.h"
#include "Platform/tHeadlessPlatformBackend.h"
#include "StringsAndText/gStrFunctions.h"
#include "support/tStandInDialogProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{

TEST(FileDialogFilter, CutsAtSemicolonsAndTrimsStarsAndDots)
{
    using tList = std::vector<std::string>;
    EXPECT_EQ(tLinuxFileDlgMgr::mExtensionsFromFilter("*.cbz;*.cbr;*.zip;*.rar;*.kvdi"),
              (tList{"cbz", "cbr", "zip", "rar", "kvdi"}));
    EXPECT_EQ(tLinuxFileDlgMgr::mExtensionsFromFilter("*.txt"), (tList{"txt"}));
    // Each piece between semicolons loses its leading and trailing '*' and '.', and pieces left
    // empty, such as "" and "*.*", are dropped, so this gives png and jpg.
    EXPECT_EQ(tLinuxFileDlgMgr::mExtensionsFromFilter("png;;*.*;.jpg."), (tList{"png", "jpg"}));
    EXPECT_TRUE(tLinuxFileDlgMgr::mExtensionsFromFilter("").empty());
}

// The stand-in dialog program first on the search path.
class FileDialogs : public ::testing::Test
{
protected:
    void SetUp() override { qSetPlatformBackend(&fBackend); }
    void TearDown() override { qSetPlatformBackend(nullptr); }

    // Scripts the nth run of the dialog program: what it prints and the exit status it returns.
    void mAnswer(int n, const std::string& output, int status = 0)
    {
        fProgram.mAnswer(n, output, status);
    }
    // The arguments of the nth run, each followed by a newline.
    std::string mArgs(int n) { return fProgram.mArgs(n); }

    tHeadlessPlatformBackend fBackend;
    tStandInDialogProgram fProgram;
    const std::string& fDir = fProgram.mFolder();
    tLinuxFileDlgMgr fDialogs;
};

TEST_F(FileDialogs, SeveralFilesComeBackAsNeutralPathsInOrder)
{
    // Three newline-separated paths, the second with the UTF-8 bytes of an accented letter, which
    // must come back unchanged.
    mAnswer(1, "/books/one.cbz\n/books/two \xC3\xA9.cbr\n/books/three.zip\n");
    std::vector<tString> paths;
    const tString message("Open a comic");
    const tString filter("*.cbz;*.cbr");
    const tString folder("/books");
    ASSERT_TRUE(fDialogs.mGetFilePathsForRead(paths, true, &message, &filter, &folder));
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(gStringUTF8(paths[1]), "/books/two \xC3\xA9.cbr");
    // The separator is a newline, which shows up here as an empty line. The folder gains a
    // trailing slash and the filter's semicolons become spaces.
    EXPECT_EQ(mArgs(1), "--file-selection\n--multiple\n--separator=\n\n--title=Open a comic\n"
                        "--filename=/books/\n--file-filter=*.cbz *.cbr\n");
    // Input conversion is back on once the dialog has returned.
    EXPECT_TRUE(OstrelApplication::mShared().mGetConvertEvents());
}

TEST_F(FileDialogs, OneFileAllowsOnlyOneAndANullFilterOffersAll)
{
    mAnswer(1, "/books/one.cbz\n");
    std::vector<tString> paths;
    ASSERT_TRUE(fDialogs.mGetFilePathsForRead(paths, false, nullptr, nullptr, nullptr));
    EXPECT_EQ(paths.size(), 1u);
    // With no message, filter or folder, only the selection option is passed, and --multiple is
    // left out.
    EXPECT_EQ(mArgs(1), "--file-selection\n");
}

TEST_F(FileDialogs, CancellingTheFolderDialogLeavesTheStringEmpty)
{
    // Exit status 1 with no output counts as a cancel.
    mAnswer(1, "", 1);
    tString folder;
    fDialogs.mGetFolderPathForRead(folder, nullptr, nullptr);
    EXPECT_TRUE(folder.mIsEmpty());
    EXPECT_EQ(mArgs(1), "--file-selection\n--directory\n");

    mAnswer(2, "/books/\n");
    fDialogs.mGetFolderPathForRead(folder, nullptr, nullptr);
    // The trailing newline of the output is dropped.
    EXPECT_EQ(gStringUTF8(folder), "/books/");
}

TEST_F(FileDialogs, AnUnwritableChoiceIsReportedAndAskedAgain)
{
    // A file in a folder that does not exist cannot be opened for writing. An alert is shown, the
    // dialog runs a second time, and there it is cancelled.
    mAnswer(1, "/nonexistent-folder/out.txt\n");
    mAnswer(2, "", 1);
    EXPECT_EQ(fDialogs.mGetFileForWrite(nullptr, nullptr, nullptr), nullptr);
    const auto alerts = fBackend.mGetMessageBoxes();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fMessage,
              "Unable to write file. Make sure you have selected a writable directory.");

    const std::string target = fDir + "/written.txt";
    mAnswer(3, target + "\n");
    std::unique_ptr<tFSFileSystemObject> file(fDialogs.mGetFileForWrite(nullptr, nullptr, nullptr));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->mIsOpen());
}

TEST_F(FileDialogs, ReadingOpensTheChosenFile)
{
    const std::string chosen = fDir + "/page.txt";
    // Four bytes, hence the size of 4 checked below.
    std::ofstream(chosen) << "page";
    mAnswer(1, chosen + "\n");
    std::unique_ptr<tFSFileSystemObject> file(fDialogs.mGetFileForRead(nullptr, nullptr, nullptr));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->mGetSize(), 4);
    EXPECT_EQ(fDialogs.mGetFileForRead(nullptr, nullptr, nullptr), nullptr); // cancelled
}

TEST_F(FileDialogs, NoInputReachesTheEngineWhileTheDialogIsUp)
{
    mAnswer(1, "/books/one.cbz\n");
    // Keeps the first run open until it is released, so the test can look at the state while the
    // dialog is up.
    fProgram.mHold(1);
    std::vector<tString> paths;
    std::thread worker([&]
                       { fDialogs.mGetFilePathsForRead(paths, false, nullptr, nullptr, nullptr); });
    // Bounded, so that a dialog program that never starts fails the test.
    EXPECT_TRUE(fProgram.mWaitUntilStarted(1));
    // Input conversion is off while the dialog is running.
    EXPECT_FALSE(OstrelApplication::mShared().mGetConvertEvents());
    fProgram.mRelease(1);
    worker.join();
    EXPECT_EQ(paths.size(), 1u);
    EXPECT_TRUE(OstrelApplication::mShared().mGetConvertEvents());
}

TEST_F(FileDialogs, DialogsStillOpenAreEndedAndReturnAsCancelled)
{
    // The second one shrugs off SIGTERM, and is killed by a call made later.
    for (int n : {1, 2})
    {
        mAnswer(n, "/books/\n");
        fProgram.mHold(n);
        if (n == 2)
            fProgram.mMakeStubborn(n);
        tString folder;
        std::thread worker([&] { fDialogs.mGetFolderPathForRead(folder, nullptr, nullptr); });
        ASSERT_TRUE(fProgram.mWaitUntilStarted(n)) << n;
        // The first call ends the one open dialog and counts it.
        EXPECT_EQ(tLinuxFileDlgMgr::mEndRunningDialogs(), 1) << n;
        // Polls at most 200 times at 50 ms, 10 seconds in all, until no dialog is left running.
        for (int i = 0; i < 200 && tLinuxFileDlgMgr::mEndRunningDialogs() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        worker.join();
        // An ended dialog returns as a cancel.
        EXPECT_TRUE(folder.mIsEmpty()) << n;
        EXPECT_EQ(tLinuxFileDlgMgr::mEndRunningDialogs(), 0) << n;
        EXPECT_TRUE(OstrelApplication::mShared().mGetConvertEvents());
    }
    // Nothing open: nothing to end.
    EXPECT_EQ(tLinuxFileDlgMgr::mEndRunningDialogs(), 0);
}

TEST_F(FileDialogs, KDialogServesWhereZenityIsMissing)
{
    fProgram.mRemove("zenity");
    fProgram.mInstall("kdialog");
    setenv("PATH", fDir.c_str(), 1);
    struct tCase
    {
        int fKind;
        const char* fFilter;
        const char* fArgs;
    };
    // The folder kind passes no filter even when one is given, and the several-files kind adds
    // --multiple and --separate-output.
    const tCase cases[] = {
        {tLinuxFileDlgMgr::kOpenOne, "*.cbz;*.cbr",
         "--title\nPick\n--getopenfilename\n/books\n*.cbz *.cbr\n"},
        {tLinuxFileDlgMgr::kOpenSeveral, nullptr,
         "--title\nPick\n--getopenfilename\n/books\n--multiple\n--separate-output\n"},
        {tLinuxFileDlgMgr::kChooseFolder, "*.cbz",
         "--title\nPick\n--getexistingdirectory\n/books\n"},
        {tLinuxFileDlgMgr::kSave, "*.txt", "--title\nPick\n--getsavefilename\n/books\n*.txt\n"},
    };
    const tString message("Pick");
    const tString folder("/books");
    int n = 0;
    for (const tCase& c : cases)
    {
        ++n;
        // Every run prints two paths; only the several-files kind keeps both.
        mAnswer(n, "/books/a.cbz\n/books/b.cbz\n");
        const tString filter(c.fFilter != nullptr ? c.fFilter : "");
        std::vector<tString> paths;
        tString saved;
        // The save kind writes into a tString, the other kinds into the path vector.
        void* result = c.fKind == tLinuxFileDlgMgr::kSave ? static_cast<void*>(&saved) : &paths;
        EXPECT_TRUE(fDialogs.mCreateFileDialog(
            c.fKind, &message, c.fFilter != nullptr ? &filter : nullptr, &folder, result));
        EXPECT_EQ(mArgs(n), c.fArgs) << c.fKind;
        if (c.fKind == tLinuxFileDlgMgr::kSave)
            EXPECT_EQ(gStringUTF8(saved), "/books/a.cbz");
        else
            EXPECT_EQ(paths.size(), c.fKind == tLinuxFileDlgMgr::kOpenSeveral ? 2u : 1u);
    }
}

TEST_F(FileDialogs, WithoutADialogProgramTheUserIsToldAndNoFileIsChosen)
{
    // No dialog program can be found on this search path.
    setenv("PATH", "/nonexistent", 1);
    std::vector<tString> paths;
    EXPECT_FALSE(fDialogs.mGetFilePathsForRead(paths, false, nullptr, nullptr, nullptr));
    EXPECT_TRUE(paths.empty());
    ASSERT_EQ(fBackend.mGetMessageBoxes().size(), 1u);
    // A direct request with no message, filter or folder fails as well.
    EXPECT_FALSE(fDialogs.mCreateFileDialog(7, nullptr, nullptr, nullptr, &paths));
}

} // namespace
