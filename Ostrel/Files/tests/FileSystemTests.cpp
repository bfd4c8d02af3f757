/*
 * Unit tests for the FS_ path and folder functions and for FileSystemUtils, run against real
 * temporary folders. The path tests run tables of inputs through the parent, name, extension,
 * base-name and join functions. They check the result code and the output string, including what
 * happens to the output when a call fails. The tree tests build a small fixed tree in SetUp and
 * compare sorted listings for each option string. The folder tests change HOME and the XDG
 * variables through tScopedEnvironment, and the lookups pick up each change at the next call.
 */
#include "Files/FileSystem.h"
#include "Files/FileSystemUtils.h"
#include "Files/tFSFileObject.h"
#include "IOInterface/tests/tScopedEnvironment.h"
#include "tFilesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace
{

TEST(FileSystemPathTest, ParentAndFileName)
{
    // One row per path: fParentResult is the code expected from FS_GetParentPath, and fParent is
    // compared only when that code is 0, because on failure the output must keep its earlier text.
    struct tCase
    {
        const char* fPath;
        int fParentResult;
        const char* fParent;
        const char* fName;
    };
    // Trailing slashes are dropped before splitting, so "a/b/" gives parent "a" and name "b". A
    // single component, with or without a leading slash, and "/" itself all give code 4. The last
    // row checks that multibyte UTF-8 survives the round trip through T and U.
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
        // Preset so that a failing call can be seen to leave the output untouched.
        tString parent = T("unchanged");
        EXPECT_EQ(FS_GetParentPath(T(c.fPath), parent), c.fParentResult);
        EXPECT_EQ(U(parent), c.fParentResult == 0 ? c.fParent : "unchanged");
        tString name;
        // FS_GetFileName returns 0 for every row, even "/", whose name is empty.
        EXPECT_EQ(FS_GetFileName(T(c.fPath), name), 0);
        EXPECT_EQ(U(name), c.fName);
    }
    // In place.
    tString path = T("/a/b/c");
    // Input and output may be the same object; the parent is still taken from the original text.
    EXPECT_EQ(FS_GetParentPath(path, path), 0);
    EXPECT_EQ(U(path), "/a/b");
}

TEST(FileSystemPathTest, ExtensionAndBaseName)
{
    // fResult is the FS_GetExtension code; fBase is what FS_GetBaseName should give, whatever that
    // code is.
    struct tCase
    {
        const char* fPath;
        int fResult;
        const char* fExtension;
        const char* fBase;
    };
    // In these rows an extension is what follows the last '.', up to four characters. "tiff2" has
    // five and is refused with code 4, while "b/cd" counts even though it crosses a slash. A
    // leading '.', as in ".profile", marks no extension, and letter case is kept.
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
        // On failure the output is emptied, not kept: the "x" preset becomes "" in each row with
        // code 4.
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
    // fJoined is "kept" where the join should fail, because the output is preset to that text.
    struct tCase
    {
        const char* fBase;
        const char* fRelative;
        int fResult;
        const char* fJoined;
    };
    // Leading "./" and "../" segments are resolved against the base, but a "../" inside the
    // relative path, as in "c/../d", is left as written. A "../" that would climb above a
    // single-component base fails with 5, and so does an absolute relative path. An empty base
    // gives the relative path unchanged.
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
    // The neutral form is built in wide encoding; on this platform the neutral and native forms
    // read the same.
    EXPECT_EQ(neutral.mGetEncoding(), kStringEncodingWide);
    EXPECT_EQ(U(neutral), "/tmp/x");
    tString native;
    EXPECT_EQ(FS_GetNativePath(neutral, native), 0);
    EXPECT_EQ(U(native), "/tmp/x");
    // Converting a path into itself returns 15 here, unlike FS_GetParentPath, which accepts the
    // same object as input and output.
    EXPECT_EQ(FS_GetNativePath(native, native), 15);
    tString volume = T("v");
    tString path = T("/a");
    // No volume is found for a plain absolute path, and the output is cleared rather than left as
    // "v".
    EXPECT_FALSE(FS_FindVolume(path, volume));
    EXPECT_TRUE(volume.mIsEmpty());
}

// Each test starts from a fresh temporary folder holding a.txt, .hidden and sub/b.txt.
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

    // Lists the root with the given option string, expects code 0, and returns the names sorted so
    // that comparisons do not depend on the order the folder gives them. An empty extensions or
    // types vector means no filter.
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
    // Without 'f' or 'd' the top level gives both files and folders; 'd' keeps only folders.
    EXPECT_EQ(mList("n"), (tList{"a.txt", "sub"}));
    EXPECT_EQ(mList(""), (tList{"a.txt", "sub"}));
    EXPECT_EQ(mList("d"), (tList{"sub"}));
    // With 'r' and neither 'n' nor 'p', full paths come back. With 'n' the names are relative to
    // the listed folder, such as "sub/b.txt". With 'f' the folder sub itself is left out.
    EXPECT_EQ(mList("frp"), (tList{mFull("a.txt"), mFull("sub/b.txt")}));
    EXPECT_EQ(mList("fr"), (tList{mFull("a.txt"), mFull("sub/b.txt")}));
    EXPECT_EQ(mList("frn"), (tList{"a.txt", "sub/b.txt"}));
    // Without 't' a name beginning with '.' goes even with 'i'.
    EXPECT_EQ(mList("ni"), (tList{"a.txt", "sub"}));
    EXPECT_EQ(mList("nit"), (tList{".hidden", "a.txt", "sub"}));
    EXPECT_EQ(mList("p"), (tList{mFull("a.txt"), mFull("sub")}));
    // Extension filters compare case-sensitively, so "TXT" matches neither .txt file.
    EXPECT_EQ(mList("frn", {T("txt")}), (tList{"a.txt", "sub/b.txt"}));
    EXPECT_EQ(mList("frn", {T("TXT")}), tList{});
    // A type filter that matches nothing empties the list, while 0xFFFFFFFF lets every entry
    // through.
    EXPECT_EQ(mList("n", {}, {0x12345678ul}), tList{});
    EXPECT_EQ(mList("n", {}, {0xFFFFFFFFul}), (tList{"a.txt", "sub"}));

    // With 'a' the results are added after the existing "kept" entry: 1 plus a.txt and sub gives
    // 3.
    std::vector<tString> out = {T("kept")};
    EXPECT_EQ(FS_GetFiles(mRoot(), {}, {}, "an", out), 0);
    EXPECT_EQ(out.size(), 3u);
    // 'n' with 'p' is refused with 15, and a missing folder with 4. Neither call clears out, which
    // still holds 3 entries.
    EXPECT_EQ(FS_GetFiles(mRoot(), {}, {}, "np", out), 15);
    EXPECT_EQ(FS_GetFiles(T(mFull("missing")), {}, {}, "n", out), 4);
    EXPECT_EQ(out.size(), 3u);
}

TEST_F(FileSystemTreeTest, TemporaryAndHiddenFolders)
{
    // Names starting with '-' or '~', and the folders CVS and .git, are added to see which ones
    // each option lets through.
    fFolder.mWriteFile("-draft.txt", std::string("x"));
    fFolder.mWriteFile("~backup.txt", std::string("x"));
    fFolder.mWriteFile("CVS/Entries", std::string("x"));
    fFolder.mWriteFile(".git/config", std::string("x"));
    fFolder.mWriteFile("sub/.dot/inside.txt", std::string("x"));
    using tList = std::vector<std::string>;
    // A recursive file listing still walks into CVS and lists CVS/Entries. A plain listing without
    // 't' leaves the CVS folder itself out, as it does names starting with '-', '~' or '.'.
    EXPECT_EQ(mList("frn"), (tList{"CVS/Entries", "a.txt", "sub/b.txt"}));
    EXPECT_EQ(mList("n"), (tList{"a.txt", "sub"}));
    EXPECT_EQ(mList("nt"), (tList{"-draft.txt", "CVS", "a.txt", "sub", "~backup.txt"}));
    // 'i' walks into '.' folders, but without 't' names beginning with '.' still go.
    EXPECT_EQ(mList("frni"), (tList{"CVS/Entries", "a.txt", "sub/.dot/inside.txt", "sub/b.txt"}));
    // 't' together with 'i' lets everything through, including files inside '.' folders.
    EXPECT_EQ(mList("frnit"), (tList{"-draft.txt", ".git/config", ".hidden", "CVS/Entries", "a.txt",
                                     "sub/.dot/inside.txt", "sub/b.txt", "~backup.txt"}));
}

TEST_F(FileSystemTreeTest, DeletingMakingAndTesting)
{
    // FS_IsAFile gives 0 for a file, 7 for a folder and 1 for a missing path.
    EXPECT_EQ(FS_IsAFile(T(mFull("a.txt"))), 0);
    EXPECT_EQ(FS_IsAFile(T(mFull("sub"))), 7);
    EXPECT_EQ(FS_IsAFile(T(mFull("none"))), 1);
    EXPECT_EQ(FS_DeleteFile(T(mFull("missing.txt"))), 16);
    // Deleting sub, which holds b.txt, fails with 6, while the empty folder made below deletes
    // with 0.
    EXPECT_EQ(FS_DeleteFile(T(mFull("sub"))), 6);
    EXPECT_EQ(FS_DeleteFile(T(mFull("a.txt"))), 0);
    EXPECT_FALSE(std::filesystem::exists(mFull("a.txt")));
    EXPECT_EQ(FS_MkDir(T(mFull("new"))), 0);
    // Making a folder a second time gives 2. A missing parent gives 16, the same code a missing
    // file gives on delete, so FS_MkDir makes one level only.
    EXPECT_EQ(FS_MkDir(T(mFull("new"))), 2);
    EXPECT_EQ(FS_MkDir(T(mFull("no/such/parent"))), 16);
    EXPECT_EQ(FS_DeleteFile(T(mFull("new"))), 0);

    eFSerr result = kFSNoErr;
    // A missing file still yields an object, closed, with kFSNotFound in result; among these calls
    // only the empty name yields null, with kFSBadName.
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
    // With these flags the search returns 1 and clears the output. The conflicting "np" gives 15,
    // and a missing root gives 4.
    EXPECT_EQ(FS_FindFile(mRoot(), "r", T("b.txt"), found), 1);
    EXPECT_TRUE(found.mIsEmpty());
    EXPECT_EQ(FS_FindFile(mRoot(), "np", T("b.txt"), found), 15);
    EXPECT_EQ(FS_FindFile(T(mFull("none")), "", T("b.txt"), found), 4);
}

TEST(FileSystemFoldersTest, PlatformFoldersFollowTheEnvironment)
{
    tTestTempFolder folder;
    tScopedEnvironment environment;
    const std::string home = folder.mPathOf("home");
    environment.mSet("HOME", home);
    // HOME points into the temporary folder and the XDG variables are removed, so every lookup
    // falls back to HOME.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "XDG_CACHE_HOME"})
        environment.mUnset(name);
    tString dir;
    // Preferences map to HOME/.config, documents to HOME/Documents, and the temporary folder to
    // the application's subfolder of HOME/.cache. kFSNoDir and kFSApplicationSupportDir give an
    // empty path.
    FS_GetSystemDir(kFSUserPreferencesDir, dir);
    EXPECT_EQ(U(dir), home + "/.config");
    FS_GetSystemDir(kFSUserDocumentsDir, dir);
    EXPECT_EQ(U(dir), home + "/Documents");
    FS_GetSystemDir(kFSTemporaryDir, dir);
    EXPECT_EQ(U(dir), home + "/.cache/PageVale");
    FS_GetSystemDir(kFSNoDir, dir);
    EXPECT_TRUE(dir.mIsEmpty());
    FS_GetSystemDir(kFSApplicationSupportDir, dir);
    EXPECT_TRUE(dir.mIsEmpty());

    // A user-dirs.dirs file under the config folder overrides the documents folder, with $HOME
    // expanded. The next lookup already sees it.
    folder.mWriteFile("home/.config/user-dirs.dirs",
                      std::string("# written by xdg-user-dirs-update\n"
                                  "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"));
    FS_GetSystemDir(kFSUserDocumentsDir, dir);
    EXPECT_EQ(U(dir), home + "/Dokumente");
    // Set variables win over both, and a trailing slash is dropped, so "conf/" gives ".../conf".
    environment.mSet("XDG_CONFIG_HOME", folder.mPathOf("conf/"));
    environment.mSet("XDG_CACHE_HOME", folder.mPathOf("cache/"));
    environment.mSet("XDG_DOCUMENTS_DIR", folder.mPathOf("docs"));
    FS_GetSystemDir(kFSUserPreferencesDir, dir);
    EXPECT_EQ(U(dir), folder.mPathOf("conf"));
    FS_GetSystemDir(kFSTemporaryDir, dir);
    EXPECT_EQ(U(dir), folder.mPathOf("cache/PageVale"));
    FS_GetSystemDir(kFSUserDocumentsDir, dir);
    EXPECT_EQ(U(dir), folder.mPathOf("docs"));
    // A relative cache home is no cache home.
    environment.mSet("XDG_CACHE_HOME", "cache");
    FS_GetSystemDir(kFSTemporaryDir, dir);
    EXPECT_EQ(U(dir), home + "/.cache/PageVale");
}

// Permission bits of the path itself rather than a link target, masked to the 0777 bits so that
// set-id and sticky bits do not affect comparisons.
std::filesystem::perms PermissionsOf(const std::string& path)
{
    return std::filesystem::symlink_status(path).permissions() & std::filesystem::perms::all;
}

TEST(FileSystemFoldersTest, TheCacheFolderIsTheUsersAlone)
{
    tTestTempFolder folder;
    tScopedEnvironment environment;
    // Neither folder exists yet. The lookup creates made/cache and the application folder inside
    // it, and both come out owner-only.
    environment.mSet("XDG_CACHE_HOME", folder.mPathOf("made/cache"));
    const std::string cache = folder.mPathOf("made/cache/PageVale");
    tString dir;
    FS_GetSystemDir(kFSTemporaryDir, dir);
    EXPECT_EQ(U(dir), cache);
    EXPECT_EQ(PermissionsOf(cache), std::filesystem::perms::owner_all);
    EXPECT_EQ(PermissionsOf(folder.mPathOf("made/cache")), std::filesystem::perms::owner_all);

    // One open to others is closed to them and kept with its files.
    folder.mWriteFile("made/cache/PageVale/Cover.jpg", std::string("jpeg"));
    // The folder is opened to everyone with a file inside. The lookup narrows it back to
    // owner-only and leaves the 4-byte file in place.
    std::filesystem::permissions(cache, std::filesystem::perms::all);
    FS_GetSystemDir(kFSTemporaryDir, dir);
    EXPECT_EQ(U(dir), cache);
    EXPECT_EQ(PermissionsOf(cache), std::filesystem::perms::owner_all);
    EXPECT_EQ(folder.mReadFile("made/cache/PageVale/Cover.jpg").size(), 4u);

    // Each made in a cache home of its own, named relative to the test folder.
    struct tCase
    {
        const char* fWhat;
        std::function<void(const std::string&)> fMake;
    };
    // Each case puts something other than a real owned folder where the application folder or the
    // cache home should be. The lookup must give an empty path and log exactly one line naming the
    // refused path.
    const tCase refused[] = {
        {"a file", [&](const std::string& home) { folder.mWriteFile(home + "/PageVale", "x"); }},
        {"a link to a folder of the user's",
         [&](const std::string& home)
         {
             std::filesystem::create_directories(folder.mPathOf("elsewhere"));
             std::filesystem::create_directories(folder.mPathOf(home));
             std::filesystem::create_symlink(folder.mPathOf("elsewhere"),
                                             folder.mPathOf(home + "/PageVale"));
         }},
        {"a file in place of the cache home",
         [&](const std::string& home) { folder.mWriteFile(home, "x"); }},
    };
    for (const tCase& c : refused)
    {
        SCOPED_TRACE(c.fWhat);
        // The row's index gives each case its own cache home, "home-0" to "home-2", so leftovers
        // from one case cannot meet another.
        const std::string home = "home-" + std::to_string(&c - refused);
        c.fMake(home);
        const std::string at = folder.mPathOf(home);
        environment.mSet("XDG_CACHE_HOME", at);
        testing::internal::CaptureStderr();
        dir = T("unchanged");
        FS_GetSystemDir(kFSTemporaryDir, dir);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(dir.mIsEmpty());
        EXPECT_NE(log.find(at + "/PageVale"), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
}

TEST(FileSystemFoldersTest, AnotherUsersCacheFolderIsRefused)
{
    // Only the superuser can give the folder to another uid, so other users skip this test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs the superuser";
    tTestTempFolder folder;
    tScopedEnvironment environment;
    environment.mSet("XDG_CACHE_HOME", folder.mPath());
    const std::string cache = folder.mPathOf("PageVale");
    std::filesystem::create_directories(cache);
    std::filesystem::permissions(cache, std::filesystem::perms::owner_all);
    // Once the folder belongs to uid 65534, the lookup refuses it, and the log names both the path
    // and the phrase "another user".
    ASSERT_EQ(::chown(cache.c_str(), 65534, 65534), 0);
    testing::internal::CaptureStderr();
    tString dir;
    FS_GetSystemDir(kFSTemporaryDir, dir);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(dir.mIsEmpty());
    EXPECT_NE(log.find(cache), std::string::npos) << log;
    EXPECT_NE(log.find("another user"), std::string::npos) << log;
}

TEST(FileSystemFoldersTest, ApplicationFolderHoldsTheExecutable)
{
    tString root;
    // The root folder is the one holding the test executable, and relative paths given to
    // mGetNativePath resolve under it.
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
    {
        tScopedEnvironment environment;
        // The cache home is set so that temporary names land in the application folder under the
        // test folder.
        environment.mSet("XDG_CACHE_HOME", folder.mPath());
        tString first;
        tString second;
        FileSystemUtils::mGenerateTempUniqueFilename(T("page-"), first, T(".jpg"));
        FileSystemUtils::mGenerateTempUniqueFilename(T("page-"), second, T(".jpg"));
        const std::string cache = folder.mPathOf("PageVale");
        const std::string a = U(first);
        // Traced from the parts: the cache path, one '/', the 5-character "page-" prefix, 16
        // characters between prefix and suffix, and the 4-character ".jpg".
        ASSERT_EQ(a.size(), cache.size() + 1 + 5 + 16 + 4);
        EXPECT_EQ(a.substr(0, cache.size() + 6), cache + "/page-");
        EXPECT_EQ(a.substr(a.size() - 4), ".jpg");
        EXPECT_NE(a, U(second));
        // The returned name is also created on disk, not only named.
        EXPECT_TRUE(std::filesystem::exists(a));
    }

    // The write test never touches a file of that name that is already there.
    folder.mWriteFile("delete_me.txt", std::string("keep"));
    // The write test returns true for a writable folder and keeps the existing delete_me.txt at 4
    // bytes. A missing folder or /proc gives false.
    EXPECT_TRUE(FileSystemUtils::mCreateAndDeleteTemporaryFile(T(folder.mPath())));
    EXPECT_EQ(folder.mReadFile("delete_me.txt").size(), 4u);
    EXPECT_FALSE(FileSystemUtils::mCreateAndDeleteTemporaryFile(T(folder.mPathOf("none"))));
    EXPECT_FALSE(FileSystemUtils::mCreateAndDeleteTemporaryFile(T("/proc")));
}

} // namespace
