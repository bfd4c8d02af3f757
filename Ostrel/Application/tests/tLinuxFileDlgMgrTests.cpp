#include "Application/tLinuxFileDlgMgr.h"

#include "Application/OstrelApplication.h"
#include "Files/tFSFileSystemObject.h"
#include "Platform/tHeadlessPlatformBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

std::string Utf8(const tString& text)
{
    const unsigned char* utf8 = text.mUTF8Str();
    return utf8 != nullptr ? reinterpret_cast<const char*>(utf8) : "";
}

TEST(FileDialogFilter, CutsAtSemicolonsAndTrimsStarsAndDots)
{
    using tList = std::vector<std::string>;
    EXPECT_EQ(tLinuxFileDlgMgr::mExtensionsFromFilter("*.cbz;*.cbr;*.zip;*.rar;*.kvdi"),
              (tList{"cbz", "cbr", "zip", "rar", "kvdi"}));
    EXPECT_EQ(tLinuxFileDlgMgr::mExtensionsFromFilter("*.txt"), (tList{"txt"}));
    EXPECT_EQ(tLinuxFileDlgMgr::mExtensionsFromFilter("png;;*.*;.jpg."), (tList{"png", "jpg"}));
    EXPECT_TRUE(tLinuxFileDlgMgr::mExtensionsFromFilter("").empty());
}

// A stand-in dialog program first on the search path: it records its
// arguments, prints the next scripted answer and exits with its status.
class FileDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ostrel-dialogs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        fDir = pattern;
        const char* path = getenv("PATH");
        fOldPath = path != nullptr ? path : "";
        std::ofstream script(fDir + "/zenity");
        script
            << "#!/bin/sh\n"
            << "d='" << fDir << "'\n"
            << "n=$(cat \"$d/count\" 2>/dev/null || echo 0); n=$((n+1)); echo $n > \"$d/count\"\n"
            << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/args$n\"\n"
            << "[ -f \"$d/answer$n\" ] && cat \"$d/answer$n\"\n"
            << "exit $(cat \"$d/status$n\" 2>/dev/null || echo 1)\n";
        script.close();
        chmod((fDir + "/zenity").c_str(), 0755);
        setenv("PATH", (fDir + ":" + fOldPath).c_str(), 1);
        qSetPlatformBackend(&fBackend);
    }
    void TearDown() override
    {
        setenv("PATH", fOldPath.c_str(), 1);
        qSetPlatformBackend(nullptr);
        std::string command = "rm -rf '" + fDir + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    void mAnswer(int n, const std::string& output, int status = 0)
    {
        std::ofstream(fDir + "/answer" + std::to_string(n)) << output;
        std::ofstream(fDir + "/status" + std::to_string(n)) << status;
    }
    std::string mArgs(int n)
    {
        std::ifstream in(fDir + "/args" + std::to_string(n));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    tHeadlessPlatformBackend fBackend;
    std::string fDir;
    std::string fOldPath;
    tLinuxFileDlgMgr fDialogs;
};

TEST_F(FileDialogs, SeveralFilesComeBackAsNeutralPathsInOrder)
{
    mAnswer(1, "/books/one.cbz\n/books/two \xC3\xA9.cbr\n/books/three.zip\n");
    std::vector<tString> paths;
    const tString message("Open a comic");
    const tString filter("*.cbz;*.cbr");
    const tString folder("/books");
    ASSERT_TRUE(fDialogs.mGetFilePathsForRead(paths, true, &message, &filter, &folder));
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(Utf8(paths[1]), "/books/two \xC3\xA9.cbr");
    EXPECT_EQ(mArgs(1), "--file-selection\n--multiple\n--separator=\n\n--title=Open a comic\n"
                        "--filename=/books/\n--file-filter=*.cbz *.cbr\n");
    EXPECT_TRUE(OstrelApplication::mShared().mGetConvertEvents());
}

TEST_F(FileDialogs, OneFileAllowsOnlyOneAndANullFilterOffersAll)
{
    mAnswer(1, "/books/one.cbz\n");
    std::vector<tString> paths;
    ASSERT_TRUE(fDialogs.mGetFilePathsForRead(paths, false, nullptr, nullptr, nullptr));
    EXPECT_EQ(paths.size(), 1u);
    EXPECT_EQ(mArgs(1), "--file-selection\n");
}

TEST_F(FileDialogs, CancellingTheFolderDialogLeavesTheStringEmpty)
{
    mAnswer(1, "", 1);
    tString folder;
    fDialogs.mGetFolderPathForRead(folder, nullptr, nullptr);
    EXPECT_TRUE(folder.mIsEmpty());
    EXPECT_EQ(mArgs(1), "--file-selection\n--directory\n");

    mAnswer(2, "/books/\n");
    fDialogs.mGetFolderPathForRead(folder, nullptr, nullptr);
    EXPECT_EQ(Utf8(folder), "/books/");
}

TEST_F(FileDialogs, AnUnwritableChoiceIsReportedAndAskedAgain)
{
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
    std::ofstream(chosen) << "page";
    mAnswer(1, chosen + "\n");
    std::unique_ptr<tFSFileSystemObject> file(fDialogs.mGetFileForRead(nullptr, nullptr, nullptr));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->mGetSize(), 4);
    EXPECT_EQ(fDialogs.mGetFileForRead(nullptr, nullptr, nullptr), nullptr); // cancelled
}

TEST_F(FileDialogs, WithoutADialogProgramTheUserIsToldAndNoFileIsChosen)
{
    setenv("PATH", "/nonexistent", 1);
    std::vector<tString> paths;
    EXPECT_FALSE(fDialogs.mGetFilePathsForRead(paths, false, nullptr, nullptr, nullptr));
    EXPECT_TRUE(paths.empty());
    ASSERT_EQ(fBackend.mGetMessageBoxes().size(), 1u);
    EXPECT_FALSE(fDialogs.mCreateFileDialog(7, nullptr, nullptr, nullptr, &paths));
}

} // namespace
