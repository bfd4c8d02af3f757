/*
 * Tests of tStringManager: how it parses UTF-16 string files, how it looks up ids and how its
 * table is loaded and cleared. Most tests use LoadText, which puts the little-endian mark before
 * the text, to fill a fresh table, and then ask Lookup for an id. Lookup turns a miss into
 * "(missing)" after checking that mGetString left its result untouched, and checks that a hit
 * comes back as wide text. Other tests read real files from a temporary folder and through the
 * global file index, look ids up from several threads, and call the tWideCharToken entry points
 * directly.
 */
#include "SystemInterface/Settings/tStringManager.h"

#include "IOInterface/tests/tTestTempFolder.h"
#include "StringsAndText/tWideCharToken.h"
#include "tSettingsTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace tSettingsTest;

void LoadBytes(tStringManager& table, const Bytes& bytes)
{
    ReadThroughMemory(bytes, [&](tIOInterface* stream) { table.mLoadStringsFromOpenFile(stream); });
}

void LoadText(tStringManager& table, const std::u16string& text)
{
    LoadBytes(table, UTF16File(text, eOrder::kLittle, kLittleMark));
}

const char16_t* const kMissing = u"(missing)";

std::u16string Lookup(tStringManager& table, const tString& id)
{
    // The result starts as "unchanged", so a miss that writes into it fails the check below.
    tString result("unchanged");
    if (!table.mGetString(result, id))
    {
        EXPECT_EQ(Units(result), u"unchanged");
        return kMissing;
    }
    // A hit must always come back as wide text, whatever encoding result had before.
    EXPECT_EQ(result.mGetEncoding(), kStringEncodingWide);
    return Units(result);
}

TEST(tStringManager, BothByteOrdersGiveTheSameEntries)
{
    const std::u16string text = u"Hello=Gr\u00fc\u00dfe \u65e5\u672c\r\nBye=Tsch\u00fc\u00df\r\n";
    // Every case expects the same two values. Only firstKey differs, for the files whose first
    // unit is not a real mark.
    const struct
    {
        const char* name;
        Bytes bytes;
        std::u16string firstKey;
    } cases[] = {
        {"big-endian mark", UTF16File(text, eOrder::kBig, kBigMark), u"Hello"},
        {"little-endian mark", UTF16File(text, eOrder::kLittle, kLittleMark), u"Hello"},
        // The first unit is the mark whatever it holds: without one, the first
        // character goes.
        {"little-endian without mark", UTF16File(text, eOrder::kLittle, {}), u"ello"},
        {"any other first unit", UTF16File(u"X" + text, eOrder::kLittle, {}), u"Hello"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        tStringManager table;
        LoadBytes(table, c.bytes);
        EXPECT_EQ(Lookup(table, Text(c.firstKey)), u"Gr\u00fc\u00dfe \u65e5\u672c");
        EXPECT_EQ(Lookup(table, "Bye"), u"Tsch\u00fc\u00df");
    }
}

TEST(tStringManager, ReadsTheFileFormat)
{
    // Each case is one file, the id asked for and the expected value. Several cases share a text
    // and ask for different ids, to show both what an entry took in and what it swallowed.
    const struct
    {
        const char* name;
        std::u16string text;
        const char* id;
        std::u16string value;
    } cases[] = {
        {"plain", u"A=one\r\n", "A", u"one"},
        {"set twice keeps the last", u"A=one\nA=two\n", "A", u"two"},
        {"added then set keeps the set", u"A|one\nA|two\nA=three\n", "A", u"three"},
        {"CR alone ends a line", u"A=1\rB=2\r", "B", u"2"},
        {"spaces after the separator go", u"A=   x y ", "A", u"x y "},
        {"a tab after the separator stays", u"A=\tx", "A", u"\tx"},
        {"value with a further separator", u"A=b=c|d", "A", u"b=c|d"},
        {"empty value", u"A=\r\nB=2", "A", u""},
        // Ids are trimmed, so such a key is never found.
        {"key with a space is not found without it", u"K =v", "K", kMissing},
        {"id with spaces around it", u"Id=v", " \tId \r\n", u"v"},
        {"id case matters", u"Id=v", "ID", kMissing},
        {"quoted value", u"Q=\"a \"\r\n", "Q", u"a "},
        {"quoted with {\"}", u"Q=\"say {\"}hi{\"}\"", "Q", u"say {\"}hi{\"}"},
        {"quoted value spans lines", u"Q=\"one\r\ntwo\"\r\nB=2", "Q", u"one\r\ntwo"},
        {"unclosed quote runs to the end", u"Q=\"open\r\nB=2\r\n", "Q", u"open\r\nB=2\r\n"},
        {"unclosed quote swallows later keys", u"Q=\"open\r\nB=2\r\n", "B", kMissing},
        {"solidus delimiters", u"S=/a b/ rest\nT=1", "S", u"a b"},
        {"text after a delimited value is skipped", u"S=/a/ rest\nT=1", "T", u"1"},
        {"tilde delimiters", u"S=~x~", "S", u"x"},
        {"vertical line delimiters", u"S=|x|", "S", u"x"},
        // A value that starts with a quote is always a delimited one.
        {"quoted value then a space", u"P=\"x\" \r\n", "P", u"x"},
        {"a lone quote runs to the end", u"P=\"\r\n", "P", u"\r\n"},
        {"a quote inside a plain value stays", u"P=a\"b\"\r\n", "P", u"a\"b\""},
        {"comment with //", u"//C=1\nD=2", "//C", kMissing},
        // Taken as an entry, the first line's quote would swallow D.
        {"comment with a space", u" C=\"x\nD=2\"", "D", u"2\""},
        {"comment with a tab", u"\tC=\"x\nD=2\"", "D", u"2\""},
        {"a single solidus is a key", u"/C=1", "/C", u"1"},
        {"lines without a separator are skipped", u"just text\r\nA=1", "A", u"1"},
        {"a separator first on a line stops loading", u"A=1\n=x\nB=2", "B", kMissing},
        {"entries before the stop stay", u"A=1\n=x\nB=2", "A", u"1"},
        {"a bar first on a line stops too", u"A=1\r\n|x\r\nB=2", "B", kMissing},
        {"surrogate pairs pass", u"E=\U0001F600", "E", u"\U0001F600"},
    };
    // Each case gets a fresh table, so an entry from one case cannot satisfy another.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        tStringManager table;
        LoadText(table, c.text);
        EXPECT_EQ(Lookup(table, c.id), c.value);
    }
}

TEST(tStringManager, VariantsAreChosenAtRandom)
{
    tStringManager table;
    // Greeting has three values added with '|', while Other has a single value set with '='.
    LoadText(table, u"Greeting|hello\nGreeting|hi\nGreeting|hey\nOther=x");
    std::set<std::u16string> seen;
    // If each of the three values is picked with a chance of one third, the chance that 300
    // lookups miss one of them is below 3·(2/3)^300.
    for (int i = 0; i < 300; ++i)
        seen.insert(Lookup(table, "Greeting"));
    EXPECT_EQ(seen, (std::set<std::u16string>{u"hello", u"hi", u"hey"}));
    EXPECT_EQ(Lookup(table, "Other"), u"x");
}

TEST(tStringManager, LookupsFromSeveralThreads)
{
    tStringManager table;
    // The table is filled before the threads start, so the threads only read it.
    LoadText(table, u"Status|one\nStatus|two\nStatus|three\nFixed=same");
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&table, &wrong]
            {
                const tString status("Status");
                const tString fixed("Fixed");
                for (int i = 0; i < 500; ++i)
                {
                    // Each thread has its own result. Only the table and its random state are
                    // shared.
                    tString result;
                    const std::u16string value =
                        table.mGetString(result, status) ? Units(result) : u"";
                    if (value != u"one" && value != u"two" && value != u"three")
                        ++wrong;
                    // The entry with a single value must give the same text on every lookup,
                    // however the random draws interleave.
                    if (!table.mGetString(result, fixed) || Units(result) != u"same")
                        ++wrong;
                }
            });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(tStringManager, LoadingAddsAndClearingEmpties)
{
    tStringManager table;
    // A second load adds to the table. A is reset by '=', C is added, and B from the first load is
    // left alone.
    LoadText(table, u"A=1\nB|x\nB|y");
    LoadText(table, u"A=2\nC=3");
    EXPECT_EQ(Lookup(table, "A"), u"2");
    EXPECT_EQ(Lookup(table, "C"), u"3");

    const std::u16string key = u"Token";
    const std::u16string value = u"from code";
    // The tokens point at the units of key and value, which outlive both calls.
    tWideCharToken keyToken(reinterpret_cast<const unsigned short*>(key.data()), long(key.size()));
    tWideCharToken valueToken(reinterpret_cast<const unsigned short*>(value.data()),
                              long(value.size()));
    // Adding and then setting leaves a single value, because the set drops the value added before
    // it.
    table.mAddStringsString(keyToken, valueToken);
    table.mSetStringsString(keyToken, valueToken);
    EXPECT_EQ(Lookup(table, "Token"), u"from code");

    // Clearing removes entries from files and from code alike.
    table.mClearStrings();
    EXPECT_EQ(Lookup(table, "A"), kMissing);
    EXPECT_EQ(Lookup(table, "Token"), kMissing);
}

TEST(tStringManager, ShortFilesAndFilesOnDisk)
{
    tTestTempFolder folder;
    const struct
    {
        const char* name;
        Bytes bytes;
        std::u16string value;
    } cases[] = {
        {"empty", {}, kMissing},
        {"two bytes", {0xFF, 0xFE}, kMissing},
        {"three bytes", {0xFF, 0xFE, 0x41}, kMissing},
        {"cut in the middle of a character",
         []
         {
             Bytes b = UTF16File(u"K=ab", eOrder::kBig, kBigMark);
             b.push_back(0x00);
             return b;
         }(),
         u"ab"},
        {"big-endian file", UTF16File(u"K=big", eOrder::kBig, kBigMark), u"big"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder.mPathOf(std::string(c.name) + ".txt");
        folder.mWriteFile(std::string(c.name) + ".txt", c.bytes);
        tStringManager table;
        // mLoadStrings returns true for any file it opens, even one that is empty or holds only a
        // mark.
        EXPECT_TRUE(table.mLoadStrings(tString(path.c_str())));
        EXPECT_EQ(Lookup(table, "K"), c.value);
    }
    tStringManager table;
    // Nothing was written at this path, so loading fails and the table stays empty.
    EXPECT_FALSE(table.mLoadStrings(tString(folder.mPathOf("Data/Strings.txt").c_str())));
    EXPECT_EQ(Lookup(table, "K"), kMissing);
}

TEST(tStringManager, TablesOverSixteenMebibytesAreRefusedWithALine)
{
    tTestTempFolder folder;
    // 16 << 20 is the limit. The files are one byte under and one byte over it.
    const std::size_t limit = std::size_t(16) << 20;
    const std::string path = folder.mPathOf("Strings.txt");
    for (const bool over : {false, true})
    {
        SCOPED_TRACE(over ? "one byte over" : "one byte under");
        folder.mWriteFile("Strings.txt", PaddedUTF16File(u"K=v\r\n", over ? limit + 1 : limit - 1));
        tStringManager table;
        testing::internal::CaptureStderr();
        // An oversized table is refused with false and a single line naming its kind, path and
        // size. The file one byte under the limit loads silently.
        EXPECT_EQ(table.mLoadStrings(tString(path.c_str())), !over);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  over ? RefusedLine("String table", path, limit + 1) : "");
        EXPECT_EQ(Lookup(table, "K"), over ? kMissing : u"v");
    }
}

TEST(tStringManager, TheApplicationsNameIsFoundThroughTheResourceLookup)
{
    tTestTempFolder folder;
    folder.mWriteFile("Data/Strings.txt", UTF16File(u"K=indexed", eOrder::kLittle, kLittleMark));
    tScopedFileIndex index(folder.mPathOf("Data"));
    ASSERT_TRUE(index.fIndexed);
    tStringManager table;
    // The name is not the file's full path; it resolves through the file index set up above.
    EXPECT_TRUE(table.mLoadStrings("Data/Strings.txt"));
    EXPECT_EQ(Lookup(table, "K"), u"indexed");
}

} // namespace
