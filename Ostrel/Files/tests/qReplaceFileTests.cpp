/*
 * Tests of qReplaceFile, in which a writer callback fills a fresh work file beside the target and
 * the work file then takes the target's place. The fixture reads the target's content and
 * permission bits and lists the folder. A work file left behind after success or failure therefore
 * shows up as an extra name.
 */
#include "Files/qReplaceFile.h"
#include "tFilesTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace
{

class qReplaceFileTest : public ::testing::Test
{
protected:
    std::string mTarget() const { return fFolder.mPathOf("prefs.txt"); }
    std::string mContent() const
    {
        const tStreamBytes bytes = fFolder.mReadFile("prefs.txt");
        return std::string(bytes.begin(), bytes.end());
    }
    unsigned mMode() const
    {
        struct stat info;
        // Keeps the low twelve mode bits (permissions, set-id and sticky), dropping the file-type
        // bits; gives 0 when stat fails.
        return ::stat(mTarget().c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    // The names in the folder: a work file left behind shows here.
    std::vector<std::string> mNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(fFolder.mPath()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Writes text as the file's whole content and reports whether the stream is still good
    // afterwards.
    static bool mWrite(const std::string& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        return static_cast<bool>(out);
    }
    tTestTempFolder fFolder;
};

TEST_F(qReplaceFileTest, ReplacesTheContentAndKeepsThePermissions)
{
    // Old content longer than the new shows that no old bytes remain past the new end. The 0640
    // mode checks that permissions carry over to the replacement.
    fFolder.mWriteFile("prefs.txt", std::string("old content, longer than the new"));
    ::chmod(mTarget().c_str(), 0640);
    std::string seen;
    EXPECT_TRUE(qReplaceFile(
        mTarget(), ".save",
        [&](const std::string& work)
        {
            // A fresh file beside the target, not the target itself.
            EXPECT_NE(work, mTarget());
            EXPECT_EQ(std::filesystem::path(work).parent_path(),
                      std::filesystem::path(mTarget()).parent_path());
            // The work file is empty when the writer receives it.
            EXPECT_EQ(std::filesystem::file_size(work), 0u);
            return mWrite(work, "new");
        },
        mTarget()));
    EXPECT_EQ(mContent(), "new");
    EXPECT_EQ(mMode(), 0640u);
    // Only the target remains, so the work file was moved into place rather than copied and left
    // behind.
    EXPECT_EQ(mNames(), std::vector<std::string>{"prefs.txt"});

    // A target that is not there yet is made.
    const std::string fresh = fFolder.mPathOf("fresh.txt");
    EXPECT_TRUE(qReplaceFile(
        fresh, ".save", [&](const std::string& work) { return mWrite(work, "made"); }, fresh));
    const tStreamBytes made = fFolder.mReadFile("fresh.txt");
    EXPECT_EQ(std::string(made.begin(), made.end()), "made");
}

TEST_F(qReplaceFileTest, AFailureLeavesTheOldContentAndNoWorkFile)
{
    fFolder.mWriteFile("prefs.txt", std::string("old"));
    // The writer gets halfway and fails.
    EXPECT_FALSE(qReplaceFile(
        mTarget(), ".save",
        [&](const std::string& work) { return mWrite(work, "half of the ne") && false; },
        mTarget()));
    // A writer that returns false leaves the old content and no half-written work file.
    EXPECT_EQ(mContent(), "old");
    EXPECT_EQ(mNames(), std::vector<std::string>{"prefs.txt"});

    // The rename fails: a folder with entries holds the name.
    std::filesystem::create_directories(fFolder.mPathOf("taken/inside"));
    const std::string taken = fFolder.mPathOf("taken");
    // A non-empty folder at the target path makes the final rename fail. The folder and its entry
    // survive, and no work file remains.
    EXPECT_FALSE(qReplaceFile(
        taken, ".save", [&](const std::string& work) { return mWrite(work, "new"); }, taken));
    EXPECT_TRUE(std::filesystem::is_directory(fFolder.mPathOf("taken/inside")));
    EXPECT_EQ(mNames(), (std::vector<std::string>{"prefs.txt", "taken"}));

    // No folder to put the work file in.
    EXPECT_FALSE(qReplaceFile(
        fFolder.mPathOf("none/prefs.txt"), ".save", [](const std::string&) { return true; },
        std::string()));
    EXPECT_FALSE(qReplaceFile(
        std::string(), ".save", [](const std::string&) { return true; }, std::string()));
}

} // namespace
