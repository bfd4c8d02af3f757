// The developer tools of the command line: each runs on the first tick, keeps
// the window hidden and ends the program; "-ver" writes the checksums of the
// resource archives, "-qar" gathers the changed assets and runs the packaging
// script with an argument vector.

#include "tStartUpFixture.h"

#include "Files/tests/tQarWriter.h"

#include <zlib.h>

#include <fstream>
#include <set>
#include <sstream>

namespace
{

// Checks the command-line tool modes of the start-up sequence through the tStartUpTest fixture.
// Each test writes an application folder, starts the loop with one mode argument, and then
// inspects the stores and files that mode left behind. The checksum test compares the manifest's
// entries against zlib's adler32 and crc32 of the bytes it wrote. The packaging test compares the
// copied tree against a table of expected outcomes. The two helpers serve that comparison: one
// lists every regular file below a folder as relative paths, and the other reads a whole file as
// text.
std::set<std::string> FilesUnder(const std::string& folder)
{
    std::set<std::string> files;
    // A root that does not exist gives an empty set, so a tree that was never created compares
    // equal to an empty expectation.
    if (!std::filesystem::exists(folder))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.insert(std::filesystem::relative(entry.path(), folder).string());
    return files;
}

std::string ReadText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST_F(tStartUpTest, ToolModesRunOnTheFirstTickAndEndWithoutAWindow)
{
    // Each mode gets its own temporary folder and its own application folder, so one run's output
    // cannot satisfy the other run's checks.
    for (const char* mode : {"-ver", "-qar"})
    {
        tTestTempFolder folder;
        mUseApplicationFolder(folder.mPath());
        mWriteApplicationFolder();
        mStart({mode});
        // These checks run right after start because the tool has already run on the first tick,
        // before any window, splash or surface manager came up.
        EXPECT_EQ(mState(), kGameLoopShutDown) << mode;
        EXPECT_FALSE(fBackend.mIsMainWindowVisible()) << mode;
        EXPECT_FALSE(fBackend.mIsSplashShown()) << mode;
        EXPECT_EQ(gSurfaceManager, nullptr) << mode;
        mTickToTheEnd();
        EXPECT_TRUE(OstrelController::mShared().mIsTerminated()) << mode;
        // The controller is shared, so its terminated flag is cleared before the next mode starts.
        OstrelController::mShared().mReset();
        // The manifest store is fetched by its path and closed without saving, so no store for
        // this temporary folder is left open when the next iteration begins.
        tPreferences* manifest =
            gPreferencesManager.mGetPrefs(tString(mPath("Resources/ver.kvd").c_str()));
        gPreferencesManager.mCloseWithoutSavingPrefs(manifest);
    }
}

TEST_F(tStartUpTest, TheChecksumManifestHoldsAdlerAndCrcOfEachArchiveInTheSeries)
{
    mWriteApplicationFolder();
    std::map<std::string, std::vector<unsigned char>> files;
    // A0 and A1 form an unbroken series, and D1 and D2 form another; A3 follows a gap at A2, and
    // the test expects it to get no entries.
    for (const char* name : {"A0", "A1", "A3", "D1", "D2"})
    {
        tQarWriter archive;
        // Each archive holds one text entry of 1000 copies of the name's second character, so
        // every archive's bytes differ.
        archive.mAdd(std::string("inside-") + name + ".txt", std::string(1000, name[1]), true);
        files[std::string("Resources/") + name + ".qar"] = archive.mBytes();
    }
    // This file lies outside Resources, and the test still expects it in the manifest.
    files["kvd.exe"] = std::vector<unsigned char>(3000, 0x7F);
    for (const auto& [path, bytes] : files)
        mWrite(path, bytes);
    mStart({"-ver"});

    const std::string manifestPath = mPath("Resources/ver.kvd");
    tPreferences* manifest = gPreferencesManager.mGetPrefs(tString(manifestPath.c_str()));
    // The tool leaves the store marked to save on exit rather than writing it at once.
    EXPECT_TRUE(manifest->mGetSaveOnExit());
    for (const auto& [path, bytes] : files)
    {
        const bool listed = path != "Resources/A3.qar";
        const auto adler = static_cast<long long>(
            adler32(adler32(0, nullptr, 0), bytes.data(), static_cast<uInt>(bytes.size())));
        const auto crc = static_cast<long long>(
            crc32(crc32(0, nullptr, 0), bytes.data(), static_cast<uInt>(bytes.size())));
        // A file's Adler-32 is stored under its relative path and its CRC-32 under the same key
        // with 1 appended; the default of -1 marks a missing key.
        EXPECT_EQ(manifest->mGetPrefsInt64s(tString(path.c_str()), -1), listed ? adler : -1)
            << path;
        EXPECT_EQ(manifest->mGetPrefsInt64s(tString((path + "1").c_str()), -1), listed ? crc : -1)
            << path;
    }
    mFinish();
    // Written at the end, readable as the same store.
    ASSERT_TRUE(gPreferencesManager.mSavePrefs(manifest));
    gPreferencesManager.mCloseWithoutSavingPrefs(manifest);
    tPreferences reread(tString(manifestPath.c_str()));
    // The re-read store finds the CRC key of kvd.exe, so the saved file keeps the keys as they
    // were written.
    EXPECT_NE(reread.mGetPrefsInt64s(tString("kvd.exe1"), -1), -1);
}

TEST_F(tStartUpTest, AssetPackagingCopiesChangedFilesAndRunsTheScriptWithItsPathAsArgument)
{
    // A folder name a shell would act on: the script's path must reach it as
    // one argument, untouched.
    mUseApplicationFolder(fFolder.mPathOf("app $(touch injected) 'quoted'; folder"));
    mWriteApplicationFolder();
    // What the folder already holds was shipped as it is.
    std::filesystem::create_directories(mPath("ShippedAssets"));
    // The shipped copy mirrors Assets and Data as written, so any file not overwritten below
    // counts as unchanged.
    for (const char* root : {"Assets", "Data"})
        std::filesystem::copy(mPath(root), mPath(std::string("ShippedAssets/") + root),
                              std::filesystem::copy_options::recursive);
    // fCopied holds the expected outcome. Changed or new files are copied and identical ones are
    // not. table.xls and files under Old, Movies, UI and Temp are left out even when new, while
    // Older is not left out.
    const struct
    {
        const char* fPath;
        const char* fShipped; // null: not shipped
        bool fCopied;
    } files[] = {
        {"Assets/changed.png", "old bytes", true}, {"Assets/same.png", "same bytes", false},
        {"Assets/sub/new.png", nullptr, true},     {"Assets/table.xls", nullptr, false},
        {"Assets/Old/old.png", nullptr, false},    {"Assets/Movies/intro.qmv", nullptr, false},
        {"Assets/UI/screen.xml", nullptr, false},  {"Assets/Temp/scratch.png", nullptr, false},
        {"Assets/Older/kept.png", nullptr, true},  {"Data/strings-extra.txt", "old text", true},
        {"Data/same.txt", "same text", false},
    };
    for (const auto& f : files)
    {
        // A file with a shipped copy that should stay uncopied gets exactly the shipped bytes;
        // every other file gets text that differs from anything shipped.
        const std::string content =
            f.fShipped != nullptr && !f.fCopied ? f.fShipped : std::string("new ") + f.fPath;
        mWrite(f.fPath, content);
        if (f.fShipped != nullptr)
            mWrite(std::string("ShippedAssets/") + f.fPath, std::string(f.fShipped));
    }
    // The script writes its $0 and its argument count $# to a file beside itself, which shows how
    // it was invoked.
    mWrite("ArchiveAssetsHelper.sh", std::string("printf '%s\\n' \"$0\" \"$#\" > \"$(dirname "
                                                 "\"$0\")/script-arguments.txt\"\n"));
    mStart({"-qar"});
    EXPECT_EQ(mState(), kGameLoopShutDown);

    std::set<std::string> expected;
    for (const auto& f : files)
        if (f.fCopied)
            expected.insert(std::string(f.fPath));
    std::set<std::string> copied;
    for (const char* root : {"Assets", "Data"})
        for (const std::string& file : FilesUnder(mPath(std::string("Temp/") + root)))
            copied.insert(std::string(root) + "/" + file);
    EXPECT_EQ(copied, expected);
    EXPECT_EQ(ReadText(mPath("Temp/Assets/changed.png")), "new Assets/changed.png");

    // The expected output is the script's own path as $0 and a count of 0, so the path reached the
    // script whole and no extra arguments were added.
    EXPECT_EQ(ReadText(mPath("script-arguments.txt")), mPath("ArchiveAssetsHelper.sh") + "\n0\n");
    // Neither the temporary root nor the application folder holds a file named injected, so the
    // command substitution inside the folder name never ran.
    EXPECT_FALSE(std::filesystem::exists(fFolder.mPathOf("injected")));
    EXPECT_FALSE(std::filesystem::exists(mPath("injected")));
}
