// The shared stream suite over archive members: ZIP members stored and deflated,
// by path and over a memory block, and stored RAR members. Members read forwards
// only.

#include "IOInterface/tests/tStreamConformance.h"

#include "Files/Archives/tIOUnrar.h"
#include "Files/Archives/tIOUnzip.h"
#include "IOInterface/tIOBuffer.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "tRar4Writer.h"
#include "tZipWriter.h"

namespace
{

// A page between two other members; the holder owns the archive file or block.
class tMemberUnderTest : public tStreamUnderTest
{
public:
    // The destructor goes through mDeleteStream, which nulls fReader before deleting it, so a
    // second call deletes null and the reader is never freed twice.
    ~tMemberUnderTest() override { mDeleteStream(); }
    tIOInterface* mStream() override { return fReader; }
    void mDeleteStream() override
    {
        tIOUnarchive* reader = fReader;
        fReader = nullptr;
        delete reader;
    }

protected:
    // Takes ownership of the reader and names page.jpg, which each subclass writes between
    // cover.jpg and credits.txt, so reads must pass over or stop short of a neighbour.
    void mSetReader(tIOUnarchive* reader)
    {
        fReader = reader;
        fReader->mSetFileName(tString("page.jpg"));
    }

    tTestTempFolder fFolder;
    // Holds the archive bytes for the memory case; tIOBuffer gets only a pointer into it, so it
    // must outlive the reader, which it does as a member deleted after the destructor body runs.
    tStreamBytes fBlock;
    tIOBuffer* fSource = nullptr;

private:
    tIOUnarchive* fReader = nullptr;
};

class tZipMemberUnderTest : public tMemberUnderTest
{
public:
    // Method 0 stores the members and Z_DEFLATED compresses them; with overMemory the written file
    // is read back into fBlock and the reader is built over a tIOBuffer, passing true so the
    // reader takes that buffer.
    tZipMemberUnderTest(const tStreamBytes& content, int method, bool overMemory)
    {
        const std::string path = fFolder.mPathOf("book.cbz");
        WriteZip(path, {ZipMember("cover.jpg", MakeStreamPattern(77), method),
                        ZipMember("page.jpg", content, method),
                        ZipMember("credits.txt", MakeStreamPattern(5), method)});
        if (overMemory)
        {
            fBlock = tTestTempFolder::mReadPath(path);
            mSetReader(new tIOUnzip(new tIOBuffer(fBlock.data(), fBlock.size()), true));
        }
        else
        {
            mSetReader(new tIOUnzip(tString(path.c_str())));
        }
    }
};

class tRarMemberUnderTest : public tMemberUnderTest
{
public:
    explicit tRarMemberUnderTest(const tStreamBytes& content)
    {
        tRar4Writer writer;
        writer.mAdd("cover.jpg", MakeStreamPattern(77));
        writer.mAdd("page.jpg", content);
        writer.mAdd("credits.txt", MakeStreamPattern(5));
        const std::string path = fFolder.mPathOf("book.cbr");
        writer.mWrite(path);
        mSetReader(new tIOUnrar(tString(path.c_str())));
    }
};

// Pairs a display name with a factory that turns the suite's content into a tMemberUnderTest; the
// suite names each case through mKindName.
template <class Make>
tStreamKind MemberKind(const char* name, Make make)
{
    tStreamKind kind;
    kind.fName = name;
    kind.fMakeReader = make;
    return kind;
}

} // namespace

// Four kinds: stored and deflated ZIP by path, deflated ZIP over memory, and a RAR 4 member
// written by tRar4Writer, which takes no method.
INSTANTIATE_TEST_SUITE_P(
    Archives, tStreamConformanceTest,
    ::testing::Values(
        MemberKind("ZipStoredMember", [](const tStreamBytes& content)
                   { return std::make_unique<tZipMemberUnderTest>(content, 0, false); }),
        MemberKind("ZipDeflatedMember", [](const tStreamBytes& content)
                   { return std::make_unique<tZipMemberUnderTest>(content, Z_DEFLATED, false); }),
        MemberKind("ZipMemberOverMemory", [](const tStreamBytes& content)
                   { return std::make_unique<tZipMemberUnderTest>(content, Z_DEFLATED, true); }),
        MemberKind("RarStoredMember", [](const tStreamBytes& content)
                   { return std::make_unique<tRarMemberUnderTest>(content); })),
    tStreamConformanceTest::mKindName);
