/*
 * Tests tTokenProcessor's two uses. The first splits a buffer in place into tokens at separator
 * characters, returning pointers into the buffer with a length, and a null token with length -1 at
 * the end. The second copies a source into a destination while replacing search strings, returning
 * the number of replacements or -1 when the destination is missing or too small. Every source sits
 * in a buffer of exactly its size, so AddressSanitizer catches a write past the end.
 */
#include "SystemInterface/tTokenProcessor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A buffer of exactly the text's size, so that AddressSanitizer sees any write
// past its end.
struct tExactBuffer
{
    explicit tExactBuffer(const std::string& text)
        : size(static_cast<long>(text.size())), bytes(new char[text.size()])
    {
        // No byte is allocated for a terminating zero.
        std::memcpy(bytes.get(), text.data(), text.size());
    }
    long size;
    std::unique_ptr<char[]> bytes;
};

// Collects tokens up to the null end marker, then checks that the length is -1 and that asking
// again still gives the end.
std::vector<std::string> Tokens(tTokenProcessor& processor, char separator)
{
    std::vector<std::string> tokens;
    long length = 0;
    while (const char* token = processor.mGetNextToken(separator, length))
        tokens.emplace_back(token, static_cast<size_t>(length));
    EXPECT_EQ(length, -1);
    EXPECT_EQ(processor.mGetNextToken(separator, length), nullptr) << "stays at the end";
    return tokens;
}

TEST(tTokenProcessor, SplitsInPlaceAndTerminatesEachToken)
{
    tExactBuffer buffer("a\nbc\n");
    tTokenProcessor processor;
    processor.mSetSrcAndDestBuffer(buffer.bytes.get(), buffer.size);

    long length = 0;
    const char* token = processor.mGetNextToken('\n', length);
    // STREQ works on a pointer into the buffer because the separator after each token is
    // overwritten with a terminator.
    EXPECT_STREQ(token, "a");
    EXPECT_EQ(length, 1);
    token = processor.mGetNextToken('\n', length);
    EXPECT_STREQ(token, "bc");
    EXPECT_EQ(length, 2);
    EXPECT_EQ(token, buffer.bytes.get() + 2) << "tokens point into the buffer";
    EXPECT_EQ(processor.mGetNextToken('\n', length), nullptr);
    EXPECT_EQ(length, -1);
}

TEST(tTokenProcessor, Tokens)
{
    struct
    {
        const char* name;
        std::string text;
        std::vector<std::string> tokens;
    } const cases[] = {
        {"separator at the end", "a\nbc\n", {"a", "bc"}},
        {"no separator at the end", "a\nbc", {"a", "bc"}},
        {"no separator at all", "abc", {"abc"}},
        {"two in a row", "a\n\nb\n", {"a", "", "b"}},
        {"only a separator", "\n", {""}},
        {"empty", "", {}},
    };
    // A separator at the end adds no empty token, but two in a row do: "a\n\nb\n" gives a, an
    // empty token and b. An empty buffer gives no tokens.
    for (const auto& c : cases)
    {
        tExactBuffer buffer(c.text);
        tTokenProcessor processor;
        processor.mSetSrcAndDestBuffer(buffer.bytes.get(), buffer.size);
        EXPECT_EQ(Tokens(processor, '\n'), c.tokens) << c.name;
    }
}

TEST(tTokenProcessor, SeveralSeparators)
{
    tExactBuffer buffer("one two\tthree\n\nfour");
    tTokenProcessor processor;
    processor.mSetSrcAndDestBuffer(buffer.bytes.get(), buffer.size);
    const std::vector<char> separators = {' ', '\t', '\n'};
    std::vector<std::string> tokens;
    long length = 0;
    while (const char* token = processor.mGetNextToken(separators, length))
        tokens.emplace_back(token, static_cast<size_t>(length));
    // Separators are not merged: the two line ends give an empty token between three and four.
    EXPECT_EQ(tokens, (std::vector<std::string>{"one", "two", "three", "", "four"}));
}

// The history file: one path per line, read whole into memory and split in
// place. Its last line is kept whether or not the file ends with a line end.
TEST(tTokenProcessor, HistoryFileWithAndWithoutFinalLineEnd)
{
    // mkdtemp overwrites the XXXXXX in place, so the string is passed as writable data and then
    // used as the folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "tTokenProcessorTests-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;

    const std::vector<std::string> paths = {"/comics/One.cbz", "/comics/Two Words.cbr",
                                            "/comics/Three.zip"};
    for (const bool finalLineEnd : {true, false})
    {
        std::string text;
        for (size_t i = 0; i < paths.size(); ++i)
            text += paths[i] + (i + 1 < paths.size() || finalLineEnd ? "\n" : "");
        const std::filesystem::path file = folder / "History.txt";
        {
            std::FILE* out = std::fopen(file.c_str(), "wb");
            ASSERT_NE(out, nullptr);
            std::fwrite(text.data(), 1, text.size(), out);
            std::fclose(out);
        }

        std::FILE* in = std::fopen(file.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        const long size = static_cast<long>(std::filesystem::file_size(file));
        std::unique_ptr<char[]> bytes(new char[size]);
        ASSERT_EQ(std::fread(bytes.get(), 1, size, in), static_cast<size_t>(size));
        std::fclose(in);

        tTokenProcessor processor;
        processor.mSetSrcAndDestBuffer(bytes.get(), size);
        EXPECT_EQ(Tokens(processor, '\n'), paths) << "final line end: " << finalLineEnd;
    }
    std::filesystem::remove_all(folder);
}

// Replaces from a source buffer of exact size into a vector and stores the count through
// replacements.
std::string Replace(tTokenProcessor& processor, const std::string& source, long* replacements)
{
    tExactBuffer src(source);
    processor.mSetSrcBuffer(src.bytes.get(), src.size);
    std::vector<char> out;
    *replacements = processor.mDoGlobalSearchAndReplace(out);
    return std::string(out.begin(), out.end());
}

TEST(tTokenProcessor, SearchAndReplace)
{
    struct tPair
    {
        const char* search;
        const char* replacement;
    };
    struct
    {
        std::vector<tPair> pairs;
        std::string source;
        std::string result;
        long replacements;
    } const cases[] = {
        {{{"ab", "X"}, {"a", "Y"}}, "abac", "XYc", 2},
        {{{"a", "Y"}, {"ab", "X"}}, "abac", "YbYc", 2},
        {{{"a", "1"}, {"", "."}}, "abc", "1..", 3},
        {{{"a", "1"}, {"", "."}, {"b", "never"}}, "abc", "1..", 3},
        {{{"", ""}}, "abc", "", 3},
        {{{"xyz", "-"}}, "axyxyzxy", "axy-xy", 1},
        {{{"&", "&amp;"}, {"<", "&lt;"}}, "a<b&c", "a&lt;b&amp;c", 2},
        {{{"remove", ""}}, "do remove this", "do  this", 1},
        {{}, "unchanged", "unchanged", 0},
        {{{"a", "b"}}, "", "", 0},
    };
    // At each position the first added string that matches wins: "ab" before "a" gives XYc, the
    // reverse gives YbYc. An empty search string replaces one byte that no earlier string matched,
    // so later strings never apply. Replacement text is not scanned again, so "&lt;" keeps its
    // "&", and after a failed partial match of "xyz" the scan moves on.
    for (const auto& c : cases)
    {
        tTokenProcessor processor;
        for (const tPair& pair : c.pairs)
            ASSERT_TRUE(
                processor.mAddSearchAndReplaceString(pair.search, pair.replacement, -1, -1));
        // Starts at -2, which no case expects, so a missing store shows.
        long replacements = -2;
        EXPECT_EQ(Replace(processor, c.source, &replacements), c.result) << c.source;
        EXPECT_EQ(replacements, c.replacements) << c.source;
    }
}

TEST(tTokenProcessor, SearchAndReplaceNeverWritesPastTheDestination)
{
    tTokenProcessor processor;
    ASSERT_TRUE(processor.mAddSearchAndReplaceString("a", "long", -1, -1));
    tExactBuffer src("xaxa");
    tExactBuffer dest("12345678901");

    processor.mSetSrcBuffer(src.bytes.get(), src.size);
    // The result xlongxlong needs 10 bytes. With room for 9 the copy stops after xlongx (6 used),
    // and the "long" that does not fit writes none of its bytes, so 78901 stays as it was.
    processor.mSetDestBuffer(dest.bytes.get(), 9);
    EXPECT_EQ(processor.mDoGlobalSearchAndReplace(), -1) << "one byte short";
    EXPECT_EQ(processor.mGetDestUsed(), 6);
    EXPECT_EQ(std::string(dest.bytes.get(), 11), "xlongx78901")
        << "the replacement that did not fit wrote nothing";

    processor.mSetSrcBuffer(src.bytes.get(), src.size);
    processor.mSetDestBuffer(dest.bytes.get(), 10);
    EXPECT_EQ(processor.mDoGlobalSearchAndReplace(), 2) << "exactly the result's size";
    EXPECT_EQ(processor.mGetDestUsed(), 10);
    EXPECT_EQ(std::string(dest.bytes.get(), 11), "xlongxlong1");

    processor.mSetSrcBuffer(src.bytes.get(), src.size);
    processor.mSetDestBuffer(nullptr, 0);
    EXPECT_EQ(processor.mDoGlobalSearchAndReplace(), -1) << "no destination";
}

TEST(tTokenProcessor, AddingSearchStrings)
{
    tTokenProcessor processor;
    EXPECT_FALSE(processor.mAddSearchAndReplaceString(nullptr, "x", 3, -1));
    EXPECT_FALSE(processor.mAddSearchAndReplaceString("a", nullptr, -1, 2));
    // The search is cut to its first 2 bytes, "ab", and the null replacement counts as empty, so
    // abcab becomes c.
    EXPECT_TRUE(processor.mAddSearchAndReplaceString("abc", nullptr, 2, -1)) << "null is empty";
    long replacements = 0;
    EXPECT_EQ(Replace(processor, "abcab", &replacements), "c");
    EXPECT_EQ(replacements, 2);

    processor.mClearSearchAndReplaceStrings();
    EXPECT_EQ(Replace(processor, "abcab", &replacements), "abcab");
    EXPECT_EQ(replacements, 0);
}

TEST(tTokenProcessor, SearchStringWithoutNulInReachIsCut)
{
    // There are 9000 bytes of "a" with no terminator. The search string is taken as exactly
    // kMaxStringLength of them, so one byte fewer does not match.
    std::unique_ptr<char[]> unterminated(new char[9000]);
    std::memset(unterminated.get(), 'a', 9000);
    tTokenProcessor processor;
    ASSERT_TRUE(processor.mAddSearchAndReplaceString(unterminated.get(), "X", -1, -1));

    long replacements = 0;
    const std::string limit(tTokenProcessor::kMaxStringLength, 'a');
    EXPECT_EQ(Replace(processor, limit + "b", &replacements), "Xb");
    EXPECT_EQ(replacements, 1);
    EXPECT_EQ(Replace(processor, limit.substr(1), &replacements), limit.substr(1));
    EXPECT_EQ(replacements, 0);
}

} // namespace
