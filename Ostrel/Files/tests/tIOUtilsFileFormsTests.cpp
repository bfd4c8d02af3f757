/*
 * Checks tIOUtils' in-place file transforms: compression with its inverse, and Base64 encoding
 * with its inverse. Each round trip checks the stored layout, that permission bits are kept and
 * that only the file remains in the folder. Damaged, empty or missing input must fail and leave
 * the stored bytes unchanged.
 */
#include "Files/tIOUtils.h"
#include "IOInterface/tests/tStreamTestBytes.h"
#include "tFilesTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace
{

// Reads four bytes at the offset as a little-endian 32-bit value, lowest byte first.
uint32_t LE32(const tStreamBytes& bytes, size_t at)
{
    return uint32_t(bytes[at]) | (uint32_t(bytes[at + 1]) << 8) | (uint32_t(bytes[at + 2]) << 16) |
           (uint32_t(bytes[at + 3]) << 24);
}

class tFileFormsTest : public ::testing::Test
{
protected:
    tString mPath() const { return T(fFolder.mPathOf("book.dat")); }
    tStreamBytes mStored() const { return fFolder.mReadFile("book.dat"); }
    void mStore(const tStreamBytes& bytes) const { fFolder.mWriteFile("book.dat", bytes); }
    // The file's permission bits.
    unsigned mMode() const
    {
        struct stat info;
        // The 07777 mask keeps the permission and special bits; a failed stat gives 0.
        return ::stat(fFolder.mPathOf("book.dat").c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    void mSetMode(unsigned mode) const { ::chmod(fFolder.mPathOf("book.dat").c_str(), mode); }
    // Only the file itself is in the folder: no work file stays behind.
    void mExpectNoWorkFiles() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(fFolder.mPath()))
            EXPECT_EQ(entry.path().filename(), "book.dat");
    }
    tTestTempFolder fFolder;
};

TEST_F(tFileFormsTest, CompressedFormRoundTrip)
{
    // Compressible text and incompressible bytes in one file.
    tStreamBytes content(150000, 'a');
    const tStreamBytes noise = MakeStreamPattern(150000);
    content.insert(content.end(), noise.begin(), noise.end());
    mStore(content);
    mSetMode(0640);
    ASSERT_TRUE(tIOUtils::mCompressFile(mPath()));
    EXPECT_EQ(mMode(), 0640u);
    const tStreamBytes packed = mStored();
    // The layout is a four-byte tag, then for each chunk two little-endian words, the stored size
    // and the original size, followed by the stored bytes. It ends with a record whose stored size
    // is 0.
    ASSERT_GE(packed.size(), 4u + 3 * 8 + 8);
    EXPECT_EQ(std::string(packed.begin(), packed.begin() + 4), "JXQX");
    size_t at = 4;
    std::vector<uint32_t> lengths;
    // Walks the chunks by their stored sizes and collects their original sizes: the 300000 bytes
    // split as 144000 + 144000 + 12000.
    while (LE32(packed, at) != 0)
    {
        lengths.push_back(LE32(packed, at + 4));
        at += 8 + LE32(packed, at);
    }
    EXPECT_EQ(lengths, (std::vector<uint32_t>{144000, 144000, 12000}));
    // The end record's second word is also 0, and that record closes the file exactly.
    EXPECT_EQ(LE32(packed, at + 4), 0u);
    EXPECT_EQ(at + 8, packed.size());
    mExpectNoWorkFiles();

    ASSERT_TRUE(tIOUtils::mUncompressFile(mPath()));
    EXPECT_TRUE(mStored() == content);
    EXPECT_EQ(mMode(), 0640u);
    mExpectNoWorkFiles();
}

TEST_F(tFileFormsTest, DamagedCompressedFormsLeaveTheFileAsItWas)
{
    mStore(MakeStreamPattern(200000));
    ASSERT_TRUE(tIOUtils::mCompressFile(mPath()));
    const tStreamBytes good = mStored();

    // Cases: the first half only, the end record dropped, a data byte flipped, a first chunk whose
    // stated length is off by one, bytes with no tag, and a truncated tag.
    tStreamBytes cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    tStreamBytes noEnd(good.begin(), good.end() - 8);
    tStreamBytes changed = good;
    changed[20] ^= 0xFF;
    tStreamBytes lying = good;
    lying[8] = static_cast<unsigned char>(lying[8] + 1); // the first chunk's stated length
    const tStreamBytes cases[] = {
        cut, noEnd, changed, lying, MakeStreamPattern(1000), {'J', 'X', 'Q'}};
    for (const tStreamBytes& bytes : cases)
    {
        mStore(bytes);
        EXPECT_FALSE(tIOUtils::mUncompressFile(mPath()));
        EXPECT_TRUE(mStored() == bytes);
        mExpectNoWorkFiles();
    }
    // An empty file cannot be compressed and stays empty; a missing file fails too.
    mStore({});
    EXPECT_FALSE(tIOUtils::mCompressFile(mPath()));
    EXPECT_TRUE(mStored().empty());
    EXPECT_FALSE(tIOUtils::mCompressFile(T(fFolder.mPathOf("none"))));
}

TEST_F(tFileFormsTest, Base64FormRoundTrip)
{
    const tStreamBytes content = MakeStreamPattern(300001);
    mStore(content);
    mSetMode(0644);
    ASSERT_TRUE(tIOUtils::mBase64EncodeFile(mPath()));
    EXPECT_EQ(mMode(), 0644u);
    const tStreamBytes text = mStored();
    // Each piece starts with its character count as eight decimal digits: 144000 bytes give 192000
    // characters, and the file ends with a zero count.
    EXPECT_EQ(std::string(text.begin(), text.begin() + 8), "00192000");
    EXPECT_EQ(std::string(text.end() - 8, text.end()), "00000000");
    // Two full pieces and one of 12001 bytes (16002 characters).
    EXPECT_EQ(text.size(), 3 * 8 + 192000 * 2 + 16002 + 8);
    mExpectNoWorkFiles();
    ASSERT_TRUE(tIOUtils::mBase64DecodeFile(mPath()));
    EXPECT_TRUE(mStored() == content);
}

TEST_F(tFileFormsTest, DamagedBase64FormsLeaveTheFileAsItWas)
{
    const std::string cases[] = {
        "00000004YWJj",         // no end record
        "00000009YWJj00000000", // a length past the data
        "0000004xYWJj00000000", // not a number
        "00000004YW=j00000000", // not Base64
        "-0000004YWJj00000000", // negative
    };
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text);
        const tStreamBytes bytes(text.begin(), text.end());
        mStore(bytes);
        EXPECT_FALSE(tIOUtils::mBase64DecodeFile(mPath()));
        EXPECT_TRUE(mStored() == bytes);
        mExpectNoWorkFiles();
    }
    // A 3-character piece without padding decodes to two bytes, so a short unpadded piece is
    // accepted.
    mStore(tStreamBytes{'0', '0', '0', '0', '0', '0', '0', '3', 'Y', 'W', 'I', '0', '0', '0', '0',
                        '0', '0', '0', '0'});
    ASSERT_TRUE(tIOUtils::mBase64DecodeFile(mPath()));
    const tStreamBytes decoded = mStored();
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), "ab");
    mStore({});
    // Encoding, like compressing, refuses an empty or a missing file.
    EXPECT_FALSE(tIOUtils::mBase64EncodeFile(mPath()));
    EXPECT_TRUE(mStored().empty());
    EXPECT_FALSE(tIOUtils::mBase64EncodeFile(T(fFolder.mPathOf("none"))));
}

} // namespace
