#include "Files/FileSystem.h"
#include "Files/FileSystemUtils.h"
#include "Files/tFSFileObject.h"
#include "tFilesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace
{

TEST(FileSystemPathTest, ParentAndFileName)
{
    struct tCase
    {
        const char* fPath;
        int fParentResult;
        const char* fParent;
        const char* fName;
    };
    const tCase cases[] = {
        {"/a/b", 0, "/a", "b"},
        {"/a", 4, "", "a"},
        {"a/b/", 0, "a", "b"},
        {"abc", 4, "", "abc"},
        {"/a/b/", 0, "/a", "b"},
        {"/", 4, "", ""},
        {"x/y z/caf\xC3\xA9.cbz", 0, "x/y z", "caf\xC3\xA9.cbz"},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fPath);
        tString parent = T("unchanged");
        EXPECT_EQ(FS_GetParentPath(T(c.fPath), parent), c.fParentResult);
        EXPECT_EQ(U(parent), c.fParentResult == 0 ? c.fParent : "unchanged");
        tString name;
        EXPECT_EQ(FS_GetFileName(T(c.fPath), name), 0);
        EXPECT_EQ(U(name), c.fName);
    }
    // In place.
    tString path = T("/a/b/c");
    EXPECT_EQ(FS_GetParentPath(path, path), 0);
    EXPECT_EQ(U(path), "/a/b");
}

TEST(FileSystemPathTest, ExtensionAndBaseName)
{
    struct tCase
    {
        const char* fPath;
        int fResult;
        const char* fExtension;
        const char* fBase;
    };
    const tCase cases[] = {
        {"page.jpeg", 0, "jpeg", "page"},
        {"page.tiff2", 4, "", "page"},
        {"zip", 4, "", "zip"},
        {"README", 4, "", "README"},
        {"archive.tar.gz", 0, "gz", "archive.tar"},
        {"/x/a.tar.gz", 0, "gz", "a.tar"},
        {"/x/.profile", 4, "", ".profile"},
        {"a.b/cd", 0, "b/cd", "cd"},
        {"Book.CBZ", 0, "CBZ", "Book"},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fPath);
        tString extension = T("x");
        EXPECT_EQ(FS_GetExtension(T(c.fPath), extension), c.fResult);
        EXPECT_EQ(U(extension), c.fExtension);
        tString base;
        EXPECT_EQ(FS_GetBaseName(T(c.fPath), base), 0);
        EXPECT_EQ(U(base), c.fBase);
    }
}

TEST(FileSystemPathTest, Joining)
{
    struct tCase
    {
        const char* fBase;
        const char* fRelative;
        int fResult;
        const char* fJoined;
    };
    const tCase cases[] = {
        {"/a/b", "c", 0, "/a/b/c"},       {"/a/b/", "../c", 0, "/a/c"},
        {"/a", "../b", 5, "kept"},        {"", "x", 0, "x"},
        {"/a", "/b", 5, "kept"},          {"/a/b", "./c/d", 0, "/a/b/c/d"},
        {"/a/b/c", "../../d", 0, "/a/d"}, {"/a/b", "c/../d", 0, "/a/b/c/../d"},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.fBase) + " + " + c.fRelative);
        tString joined = T("kept");
        EXPECT_EQ(FS_JoinPaths(T(c.fBase), T(c.fRelative), joined), c.fResult);
        EXPECT_EQ(U(joined), c.fJoined);
    }
}

TEST(FileSystemPathTest, NeutralAndNativeForms)
{
    EXPECT_EQ(FS_GetNeutralPathSeparator(), '/');
    tString neutral;
    EXPECT_EQ(FS_GetNeutralPath(T("/tmp/x"), neutral), 0);
    EXPECT_EQ(neutral.mGetEncoding(), kStringEncodingWide);
    EXPECT_EQ(U(neutral), "/tmp/x");
    tString native;
    EXPECT_EQ(FS_GetNativePath(neutral, native), 0);
    EXPECT_EQ(U(native), "/tmp/x");
    EXPECT_EQ(FS_GetNativePath(native, native), 15);
    tString volume = T("v");
    tString path = T("/a");
    EXPECT_FALSE(FS_FindVolume(path, volume));
    EXPECT_TRUE(volume.mIsEmpty());
}

class FileSystemTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fFolder.mIsValid());
        fFolder.mWriteFile("a.txt", std::string("a"));
        fFolder.mWriteFile(".hidden", std::string("h"));
        fFolder.mWriteFile("sub/b.txt", std::string("b"));
    }
    tString mRoot() const { return T(fFolder.mPath()); }
    std::string mFull(const std::string& relative) const { return fFolder.mPathOf(relative); }

    std::vector<std::string> mList(const char* options, std::vector<tString> extensions = {},
                                   std::vector<unsigned long> types = {})
    {
        std::vector<tString> out;
        EXPECT_EQ(FS_GetFiles(mRoot(), extensions, types, options, out), 0);
        return Sorted(out);
    }

    tTestTempFolder fFolder;
};

TEST_F(FileSystemTreeTest, ListingOptions)
{
    using tList = std::vector<std::string>;
    EXPECT_EQ(mList("n"), (tList{"a.txt", "sub"}));
    EXPECT_EQ(mList(""), (tList{"a.txt", "sub"}));
    EXPECT_EQ(mList("d"), (tList{"sub"}));
    EXPECT_EQ(mList("frp"), (tList{mFull("a.txt"), mFull("sub/b.txt")}));
    EXPECT_EQ(mList("fr"), (tList{mFull("a.txt"), mFull("sub/b.txt")}));
    EXPECT_EQ(mList("frn"), (tList{"a.txt", "sub/b.txt"}));
    // Without 't' a name beginning with '.' goes even with 'i'.
    EXPECT_EQ(mList("ni"), (tList{"a.txt", "sub"}));
    EXPECT_EQ(mList("nit"), (tList{".hidden", "a.txt", "sub"}));
    EXPECT_EQ(mList("p"), (tList{mFull("a.txt"), mFull("sub")}));
    EXPECT_EQ(mList("frn", {T("txt")}), (tList{"a.txt", "sub/b.txt"}));
    EXPECT_EQ(mList("frn", {T("TXT")}), tList{});
    EXPECT_EQ(mList("n", {}, {0x12345678ul}), tList{});
    EXPECT_EQ(mList("n", {}, {0xFFFFFFFFul}), (tList{"a.txt", "sub"}));

    std::vector<tString> out = {T("kept")};
    EXPECT_EQ(FS_GetFiles(mRoot(), {}, {}, "an", out), 0);
    EXPECT_EQ(out.size(), 3u);
    EXPECT_EQ(FS_GetFiles(mRoot(), {}, {}, "np", out), 15);
    EXPECT_EQ(FS_GetFiles(T(mFull("missing")), {}, {}, "n", out), 4);
    EXPECT_EQ(out.size(), 3u);
}

TEST_F(FileSystemTreeTest, TemporaryAndHiddenFolders)
{
    fFolder.mWriteFile("-draft.txt", std::string("x"));
    fFolder.mWriteFile("~backup.txt", std::string("x"));
    fFolder.mWriteFile("CVS/Entries", std::string("x"));
    fFolder.mWriteFile(".git/config", std::string("x"));
    fFolder.mWriteFile("sub/.dot/inside.txt", std::string("x"));
    using tList = std::vector<std::string>;
    EXPECT_EQ(mList("frn"), (tList{"CVS/Entries", "a.txt", "sub/b.txt"}));
    EXPECT_EQ(mList("n"), (tList{"a.txt", "sub"}));
    EXPECT_EQ(mList("nt"), (tList{"-draft.txt", "CVS", "a.txt", "sub", "~backup.txt"}));
    // 'i' walks into '.' folders, but without 't' names beginning with '.' still go.
    EXPECT_EQ(mList("frni"), (tList{"CVS/Entries", "a.txt", "sub/.dot/inside.txt", "sub/b.txt"}));
    EXPECT_EQ(mList("frnit"), (tList{"-draft.txt", ".git/config", ".hidden", "CVS/Entries", "a.txt",
                                     "sub/.dot/inside.txt", "sub/b.txt", "~backup.txt"}));
}

TEST_F(FileSystemTreeTest, DeletingMakingAndTesting)
{
    EXPECT_EQ(FS_IsAFile(T(mFull("a.txt"))), 0);
    EXPECT_EQ(FS_IsAFile(T(mFull("sub"))), 7);
    EXPECT_EQ(FS_IsAFile(T(mFull("none"))), 1);
    EXPECT_EQ(FS_DeleteFile(T(mFull("missing.txt"))), 16);
    EXPECT_EQ(FS_DeleteFile(T(mFull("sub"))), 6);
    EXPECT_EQ(FS_DeleteFile(T(mFull("a.txt"))), 0);
    EXPECT_FALSE(std::filesystem::exists(mFull("a.txt")));
    EXPECT_EQ(FS_MkDir(T(mFull("new"))), 0);
    EXPECT_EQ(FS_MkDir(T(mFull("new"))), 2);
    EXPECT_EQ(FS_MkDir(T(mFull("no/such/parent"))), 16);
    EXPECT_EQ(FS_DeleteFile(T(mFull("new"))), 0);

    eFSerr result = kFSNoErr;
    tFSFileSystemObject* missing = FS_FileOpen(T(mFull("none.txt")), "rb", &result);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(result, kFSNotFound);
    EXPECT_FALSE(missing->mIsOpen());
    delete missing;
    tFSFileSystemObject* folder = FS_FileOpen(T(mFull("sub")), "rb", &result);
    EXPECT_EQ(result, kFSIsAFolder);
    delete folder;
    EXPECT_EQ(FS_FileOpen(T(""), "rb", &result), nullptr);
    EXPECT_EQ(result, kFSBadName);
    tString found = T("x");
    EXPECT_EQ(FS_FindFile(mRoot(), "r", T("b.txt"), found), 1);
    EXPECT_TRUE(found.mIsEmpty());
    EXPECT_EQ(FS_FindFile(mRoot(), "np", T("b.txt"), found), 15);
    EXPECT_EQ(FS_FindFile(T(mFull("none")), "", T("b.txt"), found), 4);
}

TEST(FileSystemFoldersTest, PlatformFoldersFollowTheEnvironment)
{
    tTestTempFolder folder;
    const char* saved[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "TMPDIR"};
    std::vector<std::pair<std::string, bool>> old;
    for (const char* name : saved)
    {
        const char* value = std::getenv(name);
        old.emplace_back(value != nullptr ? value : "", value != nullptr);
    }
    const std::string home = folder.mPathOf("home");
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_DOCUMENTS_DIR");
    ::unsetenv("TMPDIR");
    tString dir;
    FS_GetSystemDir(kFSUserPreferencesDir, dir);
    EXPECT_EQ(U(dir), home + "/.config");
    FS_GetSystemDir(kFSUserDocumentsDir, dir);
    EXPECT_EQ(U(dir), home + "/Documents");
    FS_GetSystemDir(kFSTemporaryDir, dir);
    EXPECT_EQ(U(dir), "/tmp");
    FS_GetSystemDir(kFSNoDir, dir);
    EXPECT_TRUE(dir.mIsEmpty());
    FS_GetSystemDir(kFSApplicationSupportDir, dir);
    EXPECT_TRUE(dir.mIsEmpty());

    folder.mWriteFile("home/.config/user-dirs.dirs",
                      std::string("# written by xdg-user-dirs-update\n"
                                  "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"));
    FS_GetSystemDir(kFSUserDocumentsDir, dir);
    EXPECT_EQ(U(dir), home + "/Dokumente");
    ::setenv("XDG_CONFIG_HOME", folder.mPathOf("conf/").c_str(), 1);
    ::setenv("TMPDIR", folder.mPathOf("tmp").c_str(), 1);
    ::setenv("XDG_DOCUMENTS_DIR", folder.mPathOf("docs").c_str(), 1);
    FS_GetSystemDir(kFSUserPreferencesDir, dir);
    EXPECT_EQ(U(dir), folder.mPathOf("conf"));
    FS_GetSystemDir(kFSTemporaryDir, dir);
    EXPECT_EQ(U(dir), folder.mPathOf("tmp"));
    FS_GetSystemDir(kFSUserDocumentsDir, dir);
    EXPECT_EQ(U(dir), folder.mPathOf("docs"));

    for (size_t i = 0; i < old.size(); ++i)
    {
        if (old[i].second)
            ::setenv(saved[i], old[i].first.c_str(), 1);
        else
            ::unsetenv(saved[i]);
    }
}

TEST(FileSystemFoldersTest, ApplicationFolderHoldsTheExecutable)
{
    tString root;
    FS_GetAppRootDir(root);
    tString name;
    FS_GetAppName(name);
    EXPECT_EQ(U(name), "OstrelFilesTests");
    EXPECT_TRUE(std::filesystem::exists(U(root) + "/OstrelFilesTests"));
    tString native;
    FileSystemUtils::mGetNativePath(T("data/x.txt"), native);
    EXPECT_EQ(U(native), U(root) + "/data/x.txt");
}

TEST(FileSystemUtilsTest, TemporaryNamesAreUniqueAndMade)
{
    tTestTempFolder folder;
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("TMPDIR", folder.mPath().c_str(), 1);
    tString first;
    tString second;
    FileSystemUtils::mGenerateTempUniqueFilename(T("page-"), first, T(".jpg"));
    FileSystemUtils::mGenerateTempUniqueFilename(T("page-"), second, T(".jpg"));
    const std::string a = U(first);
    ASSERT_EQ(a.size(), folder.mPath().size() + 1 + 5 + 16 + 4);
    EXPECT_EQ(a.substr(0, folder.mPath().size() + 6), folder.mPath() + "/page-");
    EXPECT_EQ(a.substr(a.size() - 4), ".jpg");
    EXPECT_NE(a, U(second));
    EXPECT_TRUE(std::filesystem::exists(a));
    if (old != nullptr)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");

    // The write test never touches a file of that name that is already there.
    folder.mWriteFile("delete_me.txt", std::string("keep"));
    EXPECT_TRUE(FileSystemUtils::mCreateAndDeleteTemporaryFile(T(folder.mPath())));
    EXPECT_EQ(folder.mReadFile("delete_me.txt").size(), 4u);
    EXPECT_FALSE(FileSystemUtils::mCreateAndDeleteTemporaryFile(T(folder.mPathOf("none"))));
    EXPECT_FALSE(FileSystemUtils::mCreateAndDeleteTemporaryFile(T("/proc")));
}

} // namespace
