// Replays the kept inputs of one fuzz target as ordinary tests: the corpus in
// fuzz/corpus/<target>/, every crash found included, runs under the sanitizers of
// the test build.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Supplied by the fuzz target this file is linked with; each test feeds it one corpus file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{

// Only regular files are listed; the error_code overload gives an empty list instead of throwing
// when the folder is missing, and sorting keeps test order and names stable.
std::vector<std::string> CorpusFiles()
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(OSTREL_FUZZ_CORPUS, error))
        if (entry.is_regular_file())
            files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

class tFuzzReplay : public ::testing::TestWithParam<std::string>
{
};

TEST_P(tFuzzReplay, RunsClean)
{
    std::ifstream in(std::string(OSTREL_FUZZ_CORPUS) + "/" + GetParam(), std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // A non-zero return fails the test; a trap or sanitizer report ends the whole process.
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(Corpus, tFuzzReplay, ::testing::ValuesIn(CorpusFiles()),
                         [](const ::testing::TestParamInfo<std::string>& param)
                         {
                             // gtest names allow only letters, digits and underscores, so
                             // "crash-ab.bin" becomes "crash_ab_bin".
                             std::string name = param.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(tFuzzReplayCorpus, IsNotEmpty)
{
    // An empty folder instantiates no replay tests, so this is what fails then, printing the
    // folder.
    EXPECT_FALSE(CorpusFiles().empty()) << OSTREL_FUZZ_CORPUS;
}

} // namespace
