#include "UserInterface/TestKit/tUIManagerFixture.h"

#include "Files/FileSystem.h"
#include "Files/tFindFile.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace
{

// Returns "?" when mCharStr yields null, so that EXPECT_EQ never builds a std::string from a null
// pointer. The copy exists because mCharStr is called on a non-const tString.
std::string Text(const tString& text)
{
    tString copy(text);
    const char* chars = copy.mCharStr();
    return chars != nullptr ? chars : "?";
}

using tUIManagerPathTest = tUIManagerTest;

TEST_F(tUIManagerPathTest, ActualPathRules)
{
    tUIManager::mSetAssetsPath(tString("/assets"));
    struct tRow
    {
        const char* fPath;
        const char* fBase;
        const char* fExpected;
    };
    const tRow rows[] = {
        {"/a/b", "/app/data", "/a/b"},
        {"res://UI/x.xml", "/app/data", "/assets/UI/x.xml"},
        {"res:///UI/x.xml", "/app/data", "/assets/UI/x.xml"},
        {"../x.png", "/app/data", "/app/x.png"},
        {"./x.png", "/app/data", "/app/data/x.png"},
        {"x.png", "/app/data/", "/app/data/x.png"},
        {"../../x.png", "/app/data", "/x.png"},
        {"../../../x.png", "/app/data", "/x.png"},
        {"./../x.png", "/app/data", "/app/x.png"},
        {"res://", "/app/data", "/app/data/res://"},
        {"RES://x.png", "/app/data", "/app/data/RES://x.png"},
        {"..", "/app/data", "/app/data/.."},
        {"../", "/app/data", "/app/data/../"},
        {"./", "/app/data", "/app/data/./"},
        {"x.png", "", "/x.png"},
    };
    for (const tRow& row : rows)
    {
        SCOPED_TRACE(row.fPath);
        // Starting from "stale" makes a row that silently left the result unchanged fail rather
        // than pass by chance.
        tString result("stale");
        tUIManager::mGetActualPath(tString(row.fPath), tString(row.fBase), result);
        EXPECT_EQ(Text(result), row.fExpected);
    }

    // An empty path leaves the result as it was.
    tString result("kept");
    tUIManager::mGetActualPath(tString(), tString("/app"), result);
    EXPECT_EQ(Text(result), "kept");
    // The result may be the path itself.
    tString same("./x.png");
    tUIManager::mGetActualPath(same, tString("/app"), same);
    EXPECT_EQ(Text(same), "/app/x.png");
    // The short form resolves against the application's folder.
    tString root;
    FS_GetAppRootDir(root);
    // The two-argument overload takes FS_GetAppRootDir as its base.
    tUIManager::mGetActualPath(tString("x.png"), result);
    EXPECT_EQ(Text(result), Text(root) + "/x.png");
}

// The pid in the folder name keeps concurrent test runs from sharing a directory.
TEST_F(tUIManagerPathTest, ResPathsAreLookedUpInTheFileIndex)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ui_paths_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "UI");
    std::ofstream(folder / "UI" / "x.xml") << "<UserInterface/>";
    tFindFile index;
    ASSERT_EQ(index.mAddFilePathsOnly(tString(folder.c_str()), -1, true), kFindFileFound);
    tUIManager::mSetAssetsPath(tString("/assets"));
    gFindFile = &index;
    tString found;
    tUIManager::mGetActualPath(tString("res://UI/x.xml"), tString("/app"), found);
    tString missing;
    tUIManager::mGetActualPath(tString("res://UI/y.xml"), tString("/app"), missing);
    tString relative;
    tUIManager::mGetActualPath(tString("UI/x.xml"), tString("/app"), relative);
    // The global is cleared and the folder removed before the checks, so gFindFile never outlives
    // the local index, even when a check fails.
    gFindFile = nullptr;
    std::filesystem::remove_all(folder);

    EXPECT_EQ(Text(found), (folder / "UI" / "x.xml").string());
    EXPECT_EQ(Text(missing), "/assets/UI/y.xml");
    EXPECT_EQ(Text(relative), (folder / "UI" / "x.xml").string());
}

TEST_F(tUIManagerPathTest, AssetsFolderDefaultsUnderTheApplicationFolder)
{
    // A fresh manager that has never had its assets path set shows the default, which is the
    // application root plus "/GameAssets".
    tUIManager manager(nullptr, nullptr, nullptr);
    tString root;
    FS_GetAppRootDir(root);
    tUIManager::mSetUIManager(&manager);
    tString assets("x");
    tUIManager::mGetAssetsPath(assets);
    EXPECT_EQ(Text(assets), Text(root) + "/GameAssets");
    tUIManager::mSetAssetsPath(tString("/elsewhere"));
    tUIManager::mGetAssetsPath(assets);
    EXPECT_EQ(Text(assets), "/elsewhere");

    // Without a manager the getter leaves its argument alone and the setter
    // does nothing.
    tUIManager::mSetUIManager(nullptr);
    tUIManager::mSetAssetsPath(tString("/ignored"));
    tString untouched("untouched");
    tUIManager::mGetAssetsPath(untouched);
    EXPECT_EQ(Text(untouched), "untouched");
    EXPECT_EQ(tUIManager::mGetGraphicsInterface(), nullptr);
    EXPECT_EQ(tUIManager::mGetSoundFileManager(), nullptr);
    // With no manager, queuing a clear has nowhere to go and there is no pending list to return.
    tUIManager::mClearProperties(5, false);
    EXPECT_EQ(tUIManager::mGetPendingPropertyClears(), nullptr);
}

using tUIManagerLifetimeTest = tUIManagerTest;

TEST_F(tUIManagerLifetimeTest, FirstManagerBecomesTheSingleton)
{
    EXPECT_EQ(tUIManager::mGetGraphicsInterface(), &mGraphics());
    // The singleton's construction sizes the static clip rect to the screen of its graphics
    // interface.
    EXPECT_EQ(tUIManager::fClipRect.fWidth, mGraphics().mScreenWidth());
    EXPECT_EQ(tUIManager::fClipRect.fHeight, mGraphics().mScreenHeight());
    {
        // Another manager while one exists stays out of the way, and its end
        // leaves the singleton alone.
        tRecordingGraphicsInterface other(320, 200);
        tUIManager second(&other, nullptr, nullptr);
        EXPECT_EQ(tUIManager::mGetUIManager(), mManager());
        EXPECT_EQ(tUIManager::mGetGraphicsInterface(), &mGraphics());
        // fClipRect is static, so the second manager's 320-wide screen overwrites it even though
        // that manager does not become the singleton. The next statement restores the rect.
        EXPECT_EQ(tUIManager::fClipRect.fWidth, 320);
    }
    tUIManager::fClipRect = tUIRect(0, 0, mGraphics().mScreenWidth(), mGraphics().mScreenHeight());
    EXPECT_EQ(tUIManager::mGetUIManager(), mManager());

    // Clearing the singleton lets the next manager claim it, and destroying that manager resets
    // the singleton to null.
    tUIManager::mSetUIManager(nullptr);
    {
        tUIManager first(nullptr, nullptr, nullptr);
        EXPECT_EQ(tUIManager::mGetUIManager(), &first);
        EXPECT_EQ(tUIManager::mGetGraphicsInterface(), nullptr);
    }
    EXPECT_EQ(tUIManager::mGetUIManager(), nullptr);
}

TEST_F(tUIManagerLifetimeTest, ClearsAreQueuedInOrder)
{
    // The reference stays valid for the whole test because it points into the fixture manager's
    // queue. Only the size growth is checked, since earlier activity may already have queued ids.
    const std::vector<uint32_t>& pending = *tUIManager::mGetPendingPropertyClears();
    const size_t before = pending.size();
    tUIManager::mClearProperties(41, false);
    tUIManager::mClearProperties(42, false);
    tUIManager::mClearProperties(43, true);
    // The call with true adds nothing, so the queue grows by two and ends with 42.
    ASSERT_EQ(pending.size(), before + 2);
    EXPECT_EQ(pending[before], 41u);
    EXPECT_EQ(pending.back(), 42u);
}

} // namespace
