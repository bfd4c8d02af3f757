/*
 * Tests of tPreferences, a key/value store read from and saved to a file, and of tPrefsManager,
 * which hands out stores by file name. File tests write bytes into a temporary folder through
 * tPreferencesFileTest, build a store on that path and read values back through Get. Tests without
 * a file build a store from a null path and feed it bytes through LoadBytes and a memory stream,
 * or use only the setters. Captured standard error checks that a refused or unreadable file leaves
 * exactly one line naming it, and that a good or empty file leaves none.
 */
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/Settings/tPrefsManager.h"

#include "IOInterface/tests/tTestTempFolder.h"
#include "tSettingsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace
{

using namespace tSettingsTest;

// A store read from the bytes through a memory stream (no file behind it).
void LoadBytes(tPreferences& prefs, const Bytes& bytes)
{
    // The stream is opened for reading over a copy of the bytes before mLoadFromOpenFile sees it,
    // so no file name is involved.
    ReadThroughMemory(bytes, [&](tIOInterface* stream) { prefs.mLoadFromOpenFile(stream); });
}

// Gives the value as UTF-16 units, or "(missing)" for an absent key. The string getter stores its
// default, so a miss also leaves "(missing)" under that key, as RefusesWhatTheFileCannotHold shows
// through the dump.
std::u16string Get(tPreferences& prefs, const tString& key)
{
    return Units(prefs.mGetPrefsString(key, tString("(missing)")));
}

class tPreferencesFileTest : public ::testing::Test
{
protected:
    // The full path of a name inside the temporary folder, as the tString that the store
    // constructors take.
    tString mPath(const std::string& name) const { return tString(fFolder.mPathOf(name).c_str()); }

    tTestTempFolder fFolder;
};

// UTF-8 bytes of the text.
Bytes UTF8File(const std::string& text, const Bytes& mark = {})
{
    // The mark bytes go first and the text's bytes follow unchanged, so the literal must already
    // hold UTF-8.
    Bytes bytes = mark;
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// The encodings a person's editor may save the file in: UTF-16 after either
// mark is the file's own form; UTF-8 with or without its mark is read too.
// What is neither keeps the defaults, and one line names the file.
TEST_F(tPreferencesFileTest, ReadsUTF16AfterItsMarkAndUTF8)
{
    // Name holds two characters beyond ASCII, so a reading in the wrong encoding gives a different
    // value. The utf8 string holds the same text as UTF-8 bytes.
    const std::u16string text = u"Name=Caf\u00e9 \u65e5\r\nSize=12\r\n";
    const std::string utf8 = "Name=Caf\xC3\xA9 \xE6\x97\xA5\r\nSize=12\r\n";
    // The generator has a fixed seed of 7, so the same 256 noise bytes are used on every run.
    const Bytes random = []
    {
        Bytes bytes(256);
        std::mt19937 generator(7);
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(generator());
        return bytes;
    }();
    const struct
    {
        const char* name;
        Bytes bytes;
        bool read;   // the values above, else the defaults
        bool logged; // one line naming the file
    } cases[] = {
        {"UTF-16 little-endian", UTF16File(text, eOrder::kLittle, kLittleMark), true, false},
        {"UTF-16 big-endian", UTF16File(text, eOrder::kBig, kBigMark), true, false},
        {"UTF-8", UTF8File(utf8), true, false},
        {"UTF-8 with its mark", UTF8File(utf8, {0xEF, 0xBB, 0xBF}), true, false},
        {"Latin-1", UTF8File("Name=Caf\xE9\r\nSize=12\r\n"), false, true},
        {"UTF-16 without a mark", UTF16File(text, eOrder::kBig, {}), false, true},
        {"random bytes", random, false, true},
        {"empty", {}, false, false},
    };
    // Each case writes a file of its own, so no case's entries can reach another case's store.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string name = std::string(c.name) + ".ini";
        fFolder.mWriteFile(name, c.bytes);
        // Standard error is captured only around the constructor, so the log holds only what
        // reading the file wrote.
        testing::internal::CaptureStderr();
        tPreferences prefs(mPath(name));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Get(prefs, "Name"), c.read ? u"Caf\u00e9 \u65e5" : u"(missing)");
        // The default 5 stands when the file is not read. Getting 12 shows that reading went past
        // the first CR LF to the second line.
        EXPECT_EQ(prefs.mGetPrefsInt32s("Size", 5), c.read ? 12 : 5);
        if (c.logged)
        {
            // An unreadable file is reported once, with its full path. The empty file counts as no
            // file at all and writes nothing.
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
            EXPECT_NE(log.find(fFolder.mPathOf(name)), std::string::npos) << log;
        }
        else
            EXPECT_EQ(log, "");
    }
}

// Saving keeps the file's own form, whatever it was read from.
TEST_F(tPreferencesFileTest, AFileReadAsUTF8IsSavedAsUTF16)
{
    // Plain ASCII with LF line ends and no mark, which is read as UTF-8.
    fFolder.mWriteFile("UserPrefs.ini", UTF8File("ReaderPageEffect=0\n"));
    tPreferences prefs(mPath("UserPrefs.ini"));
    EXPECT_EQ(prefs.mGetPrefsInt32s("ReaderPageEffect", 1), 0);
    // mSave writes the store as UTF-16 little-endian after FF FE with CR LF line ends, so the file
    // no longer matches the bytes that were read.
    ASSERT_TRUE(prefs.mSave());
    EXPECT_EQ(fFolder.mReadFile("UserPrefs.ini"),
              UTF16File(u"ReaderPageEffect=0\r\n", eOrder::kLittle, kLittleMark));
}

TEST(tPreferences, LinesAreReadAsWritten)
{
    // A null path gives a store with no file behind it, filled here only through LoadBytes.
    tPreferences prefs(static_cast<const char*>(nullptr));
    LoadBytes(prefs, UTF16File(u"Url=http://a/?x=1&y=2\r\n"
                               u"Spaced =kept \r\n"
                               u"no separator here\n"
                               u"Twice=first\rTwice=second\n"
                               u"Empty=\r\n"
                               u"=ends reading\r\n"
                               u"After=never\r\n",
                               eOrder::kLittle, kLittleMark));
    // The key ends at the first '=', so any later '=' or '&' stays in the value.
    EXPECT_EQ(Get(prefs, "Url"), u"http://a/?x=1&y=2");
    // Neither side is trimmed: "Spaced " with its trailing space is the key, and "Spaced" is a
    // different key.
    EXPECT_EQ(Get(prefs, "Spaced "), u"kept ");
    EXPECT_EQ(Get(prefs, "Spaced"), u"(missing)");
    // A lone CR ended the first Twice line, and the later line replaced its value.
    EXPECT_EQ(Get(prefs, "Twice"), u"second");
    EXPECT_EQ(Get(prefs, "Empty"), u"");
    // The line with an empty key stopped reading, so "After" was never stored.
    EXPECT_EQ(Get(prefs, "After"), u"(missing)");
}

TEST(tPreferences, TypedGettersInsertTheirDefaults)
{
    tPreferences prefs(static_cast<const char*>(nullptr));
    // A typed getter on a missing key stores its default as text: truth as "1" or "0", a double
    // with six decimals and an integer in decimal.
    EXPECT_TRUE(prefs.mGetPrefsITruth("Missing", true));
    EXPECT_EQ(Get(prefs, "Missing"), u"1");
    EXPECT_FALSE(prefs.mGetPrefsITruth("Off", false));
    EXPECT_EQ(Get(prefs, "Off"), u"0");
    EXPECT_DOUBLE_EQ(prefs.mGetPrefsDouble("Half", 0.5), 0.5);
    EXPECT_EQ(Get(prefs, "Half"), u"0.500000");
    EXPECT_EQ(prefs.mGetPrefsInt32s("Count", -42), -42);
    EXPECT_EQ(Get(prefs, "Count"), u"-42");
    EXPECT_EQ(prefs.mGetPrefsInt64s("Big", 1LL << 40), 1LL << 40);
    EXPECT_EQ(Get(prefs, "Big"), u"1099511627776");

    // In each case a stored value overrides the defaults true and 7. "yes" reads as false and 0,
    // and a number too large for 32 bits gives false and 0 rather than the defaults.
    const struct
    {
        const char* stored;
        bool truth;
        long int32;
    } cases[] = {
        {"2", true, 2},
        {"yes", false, 0},
        {"0", false, 0},
        {"99999999999", false, 0}, // does not fit 32 bits
    };
    for (const auto& c : cases)
    {
        // Each round overwrites the previous round's value under the same key.
        prefs.mSetPrefsString("Value", c.stored);
        EXPECT_EQ(prefs.mGetPrefsITruth("Value", true), c.truth) << c.stored;
        EXPECT_EQ(prefs.mGetPrefsInt32s("Value", 7), c.int32) << c.stored;
    }
    prefs.mSetPrefsString("Value", "99999999999");
    // The 64-bit getter reads in full the same text that the 32-bit getter turned into 0.
    EXPECT_EQ(prefs.mGetPrefsInt64s("Value", 0), 99999999999LL);
    prefs.mSetPrefsDouble("Value", -2.25);
    EXPECT_EQ(Get(prefs, "Value"), u"-2.250000");
    prefs.mSetPrefsITruth("Value", true);
    EXPECT_EQ(Get(prefs, "Value"), u"1");
    prefs.mSetPrefsInt32s("Value", -3);
    // A value set through the 32-bit setter reads back through the 64-bit getter with its sign.
    EXPECT_EQ(prefs.mGetPrefsInt64s("Value", 0), -3);

    prefs.mClearPref("Value");
    EXPECT_EQ(Get(prefs, "Value"), u"(missing)");
    // After mDiscardAllPrefs the "-42" stored earlier for Count is gone, so the given default 5
    // comes back.
    prefs.mDiscardAllPrefs();
    EXPECT_EQ(prefs.mGetPrefsInt32s("Count", 5), 5);
}

TEST(tPreferences, RefusesWhatTheFileCannotHold)
{
    tPreferences prefs(static_cast<const char*>(nullptr));
    // Each of these would break the line format when saved: a key with '=', an empty key, and a
    // key or value with a line break that could start another entry. None of them is stored.
    prefs.mSetPrefsString("a=b", "x");
    prefs.mSetPrefsString("", "x");
    prefs.mSetPrefsString("Line", "one\r\nInjected=1");
    prefs.mSetPrefsString("Key\n", "x");
    // An empty key is refused on reading too. Its default comes back and is not stored, as the
    // dump below shows.
    EXPECT_EQ(prefs.mGetPrefsString("", "default").mCharStr(), std::string("default"));
    EXPECT_EQ(Get(prefs, "Line"), u"(missing)");
    testing::internal::CaptureStderr();
    // Between them, the two dump calls write a single line.
    prefs.mDumpPreferences(false);
    prefs.mDumpPreferences(true);
    // Only the default the getter above inserted for "Line" is there.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Line = (missing)\n");
}

TEST_F(tPreferencesFileTest, ShortAndCutFilesKeepWhatIsWhole)
{
    const struct
    {
        const char* name;
        Bytes bytes;
        std::u16string value;
    } cases[] = {
        {"empty", {}, u"(missing)"},
        {"missing", {}, u"(missing)"},
        {"one byte", {0xFF}, u"(missing)"},
        {"only the mark", kLittleMark, u"(missing)"},
        {"cut in the middle of a character",
         []
         {
             Bytes b = UTF16File(u"K=ab", eOrder::kLittle, kLittleMark);
             // One stray byte after the last whole unit is dropped, and K keeps "ab".
             b.push_back(0x63);
             return b;
         }(),
         u"ab"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string name = std::string(c.name) + ".ini";
        if (name != "missing.ini")
            fFolder.mWriteFile(name, c.bytes);
        tPreferences prefs(mPath(name));
        EXPECT_EQ(Get(prefs, "K"), c.value);
    }
}

TEST_F(tPreferencesFileTest, FilesOverSixteenMebibytesAreRefusedWithALine)
{
    // 16 << 20 is 16,777,216 bytes. The two files are one byte under and one byte over that size.
    const std::size_t limit = std::size_t(16) << 20;
    const std::string path = fFolder.mPathOf("UserPrefs.ini");
    for (const bool over : {false, true})
    {
        SCOPED_TRACE(over ? "one byte over" : "one byte under");
        // The file is K=v padded with line breaks to exactly that size. Both sizes are odd, so
        // each ends in half a unit.
        fFolder.mWriteFile("UserPrefs.ini",
                           PaddedUTF16File(u"K=v\r\n", over ? limit + 1 : limit - 1));
        testing::internal::CaptureStderr();
        tPreferences prefs(mPath("UserPrefs.ini"));
        // The refusal line gives the kind of file, its full path, its actual size (limit + 1) and
        // the limit.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  over ? RefusedLine("Preference file", path, limit + 1) : "");
        // Refused, the store is empty as for a missing file.
        EXPECT_EQ(Get(prefs, "K"), over ? u"(missing)" : u"v");
    }
}

TEST_F(tPreferencesFileTest, SavingWritesTheFileItRead)
{
    // A mark, one entry and CR LF is exactly the form mSave writes, so the same bytes must come
    // back.
    const Bytes original = UTF16File(u"key=value\r\n", eOrder::kLittle, kLittleMark);
    fFolder.mWriteFile("UserPrefs.ini", original);
    tPreferences prefs(mPath("UserPrefs.ini"));
    EXPECT_EQ(Get(prefs, "key"), u"value");
    ASSERT_TRUE(prefs.mSave());
    EXPECT_EQ(fFolder.mReadFile("UserPrefs.ini"), original);
}

TEST_F(tPreferencesFileTest, SaveThenLoadGivesTheSameEntries)
{
    {
        // Round.ini does not exist yet, so the store starts empty and mSave creates the file. The
        // block ends this store's life before the file is read back.
        tPreferences prefs(mPath("Round.ini"));
        prefs.mSetPrefsString("Zeta", "last");
        // The key is beyond ASCII, and the value holds '=' and a character outside the 16-bit
        // range, which takes a surrogate pair.
        prefs.mSetPrefsString(Text(u"\u00c5ngstr\u00f6m"), Text(u"\u65e5\u672c=\U0001F600"));
        prefs.mSetPrefsString("Alpha", "");
        prefs.mSetPrefsDouble("Zoom", 1.75);
        ASSERT_TRUE(prefs.mSave());
    }
    // Key order, CR LF after every entry, little-endian after FF FE.
    const Bytes saved = fFolder.mReadFile("Round.ini");
    // The key that starts beyond ASCII sorts after the ASCII keys. The value's second '=' is
    // written as it is.
    EXPECT_EQ(saved, UTF16File(u"Alpha=\r\nZeta=last\r\nZoom=1.750000\r\n"
                               u"\u00c5ngstr\u00f6m=\u65e5\u672c=\U0001F600\r\n",
                               eOrder::kLittle, kLittleMark));

    tPreferences again(mPath("Round.ini"));
    EXPECT_EQ(Get(again, Text(u"\u00c5ngstr\u00f6m")), u"\u65e5\u672c=\U0001F600");
    EXPECT_EQ(Get(again, "Zeta"), u"last");
    EXPECT_DOUBLE_EQ(again.mGetPrefsDouble("Zoom", 0), 1.75);
    // Saving what was read gives the same bytes again, so the round trip is stable.
    ASSERT_TRUE(again.mSave());
    EXPECT_EQ(fFolder.mReadFile("Round.ini"), saved);
}

TEST_F(tPreferencesFileTest, LoadingAnotherFileReadsOverTheEntries)
{
    fFolder.mWriteFile("Settings.ini", UTF16File(u"A=1\r\nB=1\r\n", eOrder::kLittle, kLittleMark));
    fFolder.mWriteFile("Settings2.ini", UTF16File(u"B=2\r\nC=2\r\n", eOrder::kLittle, kLittleMark));
    tPreferences prefs(mPath("Settings.ini"));
    // mLoad adds to the store. A stays, B is replaced by the later file, C is added, and the
    // missing file changes nothing.
    prefs.mLoad(mPath("Settings2.ini"));
    prefs.mLoad(mPath("Missing.ini"));
    EXPECT_EQ(Get(prefs, "A"), u"1");
    EXPECT_EQ(Get(prefs, "B"), u"2");
    EXPECT_EQ(Get(prefs, "C"), u"2");
    // mLoad leaves the store's file name as the constructor set it.
    EXPECT_EQ(tString::mStrCmp(prefs.mGetFileName(), mPath("Settings.ini")), 0);
}

// A name that is no file on disk is looked up like any resource.
TEST_F(tPreferencesFileTest, NamesNotOnDiskAreFoundThroughTheResourceLookup)
{
    // The files sit under Data, while the store is given bare names.
    fFolder.mWriteFile("Data/Settings.ini",
                       UTF16File(u"A=1\r\nB=1\r\n", eOrder::kLittle, kLittleMark));
    fFolder.mWriteFile("Data/Version.ini", UTF16File(u"B=2\r\n", eOrder::kLittle, kLittleMark));
    // The Data folder's files are in the global file index only while index exists, and the bare
    // names resolve through it.
    tScopedFileIndex index(fFolder.mPathOf("Data"));
    ASSERT_TRUE(index.fIndexed);
    tPreferences prefs(tString("Settings.ini"));
    prefs.mLoad(tString("Version.ini"));
    EXPECT_EQ(Get(prefs, "A"), u"1");
    EXPECT_EQ(Get(prefs, "B"), u"2");
}

TEST_F(tPreferencesFileTest, FailedSaveLeavesTheOldFile)
{
    const Bytes original = UTF16File(u"Keep=me\r\n", eOrder::kLittle, kLittleMark);
    // The file is in a subfolder, so that only that folder's write permission needs to be taken
    // away.
    fFolder.mWriteFile("locked/UserPrefs.ini", original);
    tPreferences prefs(mPath("locked/UserPrefs.ini"));
    prefs.mSetPrefsString("Keep", "changed");
    ::chmod(fFolder.mPathOf("locked").c_str(), 0555);

    // The flag starts true, so the test passes only if mSave itself returns false.
    bool saved = true;
    // mSave runs on a thread without the capabilities that let the superuser ignore folder
    // permissions, so the save also fails when the tests run as root.
    RunWithoutOverridingPermissions([&] { saved = prefs.mSave(); });
    ::chmod(fFolder.mPathOf("locked").c_str(), 0755);
    EXPECT_FALSE(saved);
    EXPECT_EQ(fFolder.mReadFile("locked/UserPrefs.ini"), original);
    // Counting regular files checks that the failed save left no other file in the folder.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fFolder.mPathOf("locked")))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);

    // A folder that is not there cannot be saved into either.
    tPreferences nowhere(mPath("missing/UserPrefs.ini"));
    // The folder was never created, so saving into it must fail.
    EXPECT_FALSE(nowhere.mSave());
}

TEST_F(tPreferencesFileTest, SaveKeepsTheFilePermissions)
{
    fFolder.mWriteFile("Shared.ini", UTF16File(u"A=1\r\n", eOrder::kLittle, kLittleMark));
    ::chmod(fFolder.mPathOf("Shared.ini").c_str(), 0640);
    tPreferences prefs(mPath("Shared.ini"));
    // The file still has mode 0640 after saving.
    ASSERT_TRUE(prefs.mSave());
    struct stat info
    {
    };
    ASSERT_EQ(::stat(fFolder.mPathOf("Shared.ini").c_str(), &info), 0);
    // Only the permission bits are compared.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(tPreferences, ThreadsShareOneStore)
{
    tPreferences prefs(static_cast<const char*>(nullptr));
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // Each thread writes its own key, so reading back anything but the number just written shows a
    // lost or torn update. All threads write the same three-character value to Shared, so every
    // read must have that length whatever the interleaving. Reading Zoom stores its default, and
    // clearing it now and then mixes inserts and removals into the other threads' traffic.
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&prefs, &wrong, t]
            {
                tString own;
                // The keys are "0-key" to "3-key".
                own.mSetInt32s(t);
                own.mAppendString("-key");
                for (int i = 0; i < kRounds; ++i)
                {
                    prefs.mSetPrefsInt32s(own, i);
                    if (prefs.mGetPrefsInt32s(own, -1) != i)
                        ++wrong;
                    prefs.mSetPrefsString("Shared", tString(L"\u00e9t\u00e9"));
                    const tString shared = prefs.mGetPrefsString("Shared", "x");
                    if (shared.mStrLen() != 3)
                        ++wrong;
                    prefs.mGetPrefsDouble("Zoom", 1.5);
                    if (i % 50 == 0)
                        prefs.mClearPref("Zoom");
                }
            });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    // Thread 3's last round wrote i = kRounds - 1 = 299.
    EXPECT_EQ(prefs.mGetPrefsInt32s("3-key", -1), kRounds - 1);
}

TEST_F(tPreferencesFileTest, ManagerSharesStoresByExactName)
{
    tPrefsManager manager;
    tPreferences* a = manager.mGetPrefs(mPath("Prefs.ini"));
    EXPECT_EQ(manager.mGetPrefs(mPath("Prefs.ini")), a);
    // Names are compared exactly, so a difference in letter case gives a separate store.
    EXPECT_NE(manager.mGetPrefs(mPath("prefs.ini")), a);

    tPreferences foreign(mPath("Foreign.ini"));
    // A store the manager did not hand out is not saved, and neither is a null pointer. Closing
    // such a store writes no file, as the check below shows.
    EXPECT_FALSE(manager.mSavePrefs(&foreign));
    EXPECT_FALSE(manager.mSavePrefs(nullptr));
    manager.mClosePrefs(&foreign);
    manager.mCloseWithoutSavingPrefs(&foreign);
    EXPECT_FALSE(std::filesystem::exists(fFolder.mPathOf("Foreign.ini")));

    a->mSetPrefsString("K", "v");
    EXPECT_TRUE(manager.mSavePrefs(a));
    EXPECT_TRUE(std::filesystem::exists(fFolder.mPathOf("Prefs.ini")));
    // Through the manager, the store is emptied, not dropped, so the pointer a can still be read.
    manager.mDiscardAllPrefs(a);
    EXPECT_EQ(Get(*a, "K"), u"(missing)");
}

TEST_F(tPreferencesFileTest, ClosingAndExitSaveOnlyWhatAsksForIt)
{
    {
        tPrefsManager manager;
        manager.mGetPrefs(mPath("Closed.ini"))->mSetPrefsString("A", "1");
        // mClosePrefs saves the store, so Closed.ini exists afterwards. mCloseWithoutSavingPrefs
        // writes nothing.
        manager.mClosePrefs(manager.mGetPrefs(mPath("Closed.ini")));
        manager.mGetPrefs(mPath("Dropped.ini"))->mSetPrefsString("A", "1");
        manager.mCloseWithoutSavingPrefs(manager.mGetPrefs(mPath("Dropped.ini")));

        manager.mGetPrefs(mPath("UserPrefs.ini"))->mSetPrefsString("A", "1");
        tPreferences* settings = manager.mGetPrefs(mPath("Settings.ini"));
        settings->mSetPrefsString("A", "1");
        // Settings opts out of the save on exit. UserPrefs, still open, is saved when the manager
        // goes.
        settings->mSetSaveOnExit(false);
    }
    EXPECT_TRUE(std::filesystem::exists(fFolder.mPathOf("Closed.ini")));
    EXPECT_FALSE(std::filesystem::exists(fFolder.mPathOf("Dropped.ini")));
    EXPECT_TRUE(std::filesystem::exists(fFolder.mPathOf("UserPrefs.ini")));
    EXPECT_FALSE(std::filesystem::exists(fFolder.mPathOf("Settings.ini")));
}

} // namespace
