// The readers as the application registers them, opened through tIOUtils by file
// extension.

#include "Files/Archives/tIOUnrar.h"
#include "Files/Archives/tIOUnzip.h"
#include "Files/tIOUtils.h"
#include "Files/tests/tFilesTestSupport.h"
#include "tBookArchiveReaders.h"
#include "tRar4Writer.h"
#include "tZipWriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The extension map is global, so SetUp saves it before registering the book readers and TearDown
// puts it back, keeping these registrations out of other tests.
class tArchiveRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fSaved = tIOUtils::fIOUnarchiveExtensions;
        RegisterBookArchiveReaders();
    }
    void TearDown() override { tIOUtils::fIOUnarchiveExtensions = fSaved; }

    std::map<tString, tIOUtils::tArchiveFunctionInfo> fSaved;
    tTestTempFolder fFolder;
};

// Lists every member, opens the first, reads it whole and returns "name=content", or an empty
// string for an empty listing; the buffer mReadInEntireFile fills is freed here with delete[].
std::string FirstMember(tIOUnarchive& reader)
{
    std::vector<tString> list;
    EXPECT_TRUE(reader.mGetFilesInArchive(list, {}));
    if (list.empty())
        return "";
    reader.mSetFileName(list[0]);
    EXPECT_TRUE(reader.mOpenForRead());
    unsigned char* data = nullptr;
    unsigned long long size = 0;
    EXPECT_TRUE(tIOUtils::mReadInEntireFile(&reader, data, size, false));
    const std::string text(reinterpret_cast<char*>(data), size);
    delete[] data;
    return U(list[0]) + "=" + text;
}

TEST_F(tArchiveRegistryTest, OpensEachKindByExtension)
{
    // The upper-case extension must still find the "cbz" reader that RegisterBookArchiveReaders
    // adds in lower case.
    const std::string zip = fFolder.mPathOf("Book.CBZ");
    ASSERT_TRUE(WriteZip(zip, {ZipMember("p1.jpg", "zip page")}));
    // Beyond 8-bit characters the ZIP reader goes through a disk stream.
    const std::string wide = fFolder.mPathOf("ページ.cbz");
    ASSERT_TRUE(WriteZip(wide, {ZipMember("p1.jpg", "wide page")}));
    tRar4Writer writer;
    writer.mAdd("p1.jpg", {'r', 'a', 'r'});
    const std::string rar = fFolder.mPathOf("ページ.cbr");
    ASSERT_TRUE(writer.mWrite(rar));

    // One ZIP with a plain name, one with a name beyond 8-bit characters, and one RAR, each
    // expected to give its first member as "p1.jpg=content".
    const struct
    {
        std::string path;
        std::string first;
    } cases[] = {{zip, "p1.jpg=zip page"}, {wide, "p1.jpg=wide page"}, {rar, "p1.jpg=rar"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        std::unique_ptr<tIOUnarchive> reader(tIOUtils::mOpenArchiveForRead(T(c.path)));
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(FirstMember(*reader), c.first);
        EXPECT_TRUE(reader->mClose());
    }
}

// Damaged ZIP and RAR files, a PDF, and paths that do not exist, including one with the registered
// "kvd" extension, must each give null rather than a reader.
TEST_F(tArchiveRegistryTest, UnreadableArchivesAndOtherKindsGiveNull)
{
    fFolder.mWriteFile("broken.cbz", std::string("PK\3\4 not really"));
    fFolder.mWriteFile("broken.cbr", std::string("Rar 4 or 5? neither"));
    fFolder.mWriteFile("book.pdf", std::string("%PDF"));
    for (const char* name : {"broken.cbz", "broken.cbr", "book.pdf", "missing.rar", "missing.kvd"})
        EXPECT_EQ(tIOUtils::mOpenArchiveForRead(T(fFolder.mPathOf(name))), nullptr) << name;
    // The RAR library reads headers on demand: a signature with nothing sound after
    // it opens, and its listing reports the archive unreadable.
    fFolder.mWriteFile("cut.cbr", std::string("Rar!\x1a\7\0 cut", 12));
    std::unique_ptr<tIOUnarchive> cut(tIOUtils::mOpenArchiveForRead(T(fFolder.mPathOf("cut.cbr"))));
    // Whether the cut archive opens is left to the library; only if it does must its listing fail
    // and stay empty.
    if (cut != nullptr)
    {
        std::vector<tString> list;
        EXPECT_FALSE(cut->mGetFilesInArchive(list, {}));
        EXPECT_TRUE(list.empty());
    }
}

} // namespace
