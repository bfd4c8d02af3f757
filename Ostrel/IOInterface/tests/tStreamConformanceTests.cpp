// The shared stream suite over the streams of this library: the disk stream, the
// memory stream over a fixed block and growing, and the cached stream alone over a
// memory device.

#include "tStreamConformance.h"

#include "IOInterface/tIOBuffer.h"
#include "IOInterface/tIOFS.h"
#include "tFakeArchive.h"
#include "tMemoryDevice.h"
#include "tTestTempFolder.h"

namespace
{

// Owns the stream through a raw pointer; subclasses create it in their constructors and the
// destructor deletes it.
template <class Stream>
class tOwnedStream : public tStreamUnderTest
{
public:
    ~tOwnedStream() override { mDeleteStream(); }
    tIOInterface* mStream() override { return fStream; }
    void mDeleteStream() override
    {
        // The field is cleared before delete, so a later call, such as the destructor after the
        // suite already deleted the stream, deletes nothing twice.
        tIOInterface* stream = fStream;
        fStream = nullptr;
        delete stream;
    }

protected:
    Stream* fStream = nullptr;
};

class tFileUnderTest : public tOwnedStream<tIOFS>
{
public:
    // With content, the bytes are written to content.bin before the stream opens it; without, the
    // stream gets a path where no file exists yet.
    explicit tFileUnderTest(const tStreamBytes* content)
    {
        if (content != nullptr)
            fFolder.mWriteFile("content.bin", *content);
        fStream = new tIOFS(tString(fFolder.mPathOf("content.bin").c_str()));
    }
    bool mReadStoredContent(tStreamBytes& out) override
    {
        // Read back from disk, so it shows what the stream wrote.
        out = fFolder.mReadFile("content.bin");
        return true;
    }

private:
    tTestTempFolder fFolder;
};

class tBlockUnderTest : public tOwnedStream<tIOBuffer>
{
public:
    // Without content: a block large enough for every write of the suite.
    explicit tBlockUnderTest(const tStreamBytes* content)
        : fBlock(content != nullptr ? *content : tStreamBytes(1 << 19))
    {
        // The stream works over fBlock's storage, which is not resized while the stream exists; 1
        // << 19 is 524288 bytes.
        fStream = new tIOBuffer(fBlock.data(), fBlock.size());
    }

private:
    tStreamBytes fBlock;
};

class tGrowingUnderTest : public tOwnedStream<tIOBuffer>
{
public:
    explicit tGrowingUnderTest(const tStreamBytes* content)
    {
        // Starts with no buffer and a refill callback for writing; content goes in through the
        // stream's own write, then close.
        fStream = new tIOBuffer(nullptr, 0, DefaultRefillIOBufferForWritingCallback);
        if (content != nullptr)
        {
            fStream->mOpenForWrite();
            fStream->mWrite(content->data(), content->size());
            fStream->mClose();
        }
    }
    ~tGrowingUnderTest() override
    {
        // Called here because the base destructor's call would not reach this override, so the
        // buffer would not be taken before the stream is deleted.
        if (fStream != nullptr)
            mDeleteStream();
        delete[] fBlock;
    }
    void mDeleteStream() override
    {
        if (fStream != nullptr)
            fBlock = fStream->mGetBuffer(nullptr);
        tOwnedStream<tIOBuffer>::mDeleteStream();
    }

private:
    unsigned char* fBlock = nullptr;
};

class tDeviceUnderTest : public tOwnedStream<tMemoryDevice>
{
public:
    explicit tDeviceUnderTest(const tStreamBytes* content)
        : fStore(std::make_shared<tMemoryDeviceStore>())
    {
        if (content != nullptr)
            fStore->fBytes = *content;
        fStream = new tMemoryDevice(fStore);
    }
    bool mReadStoredContent(tStreamBytes& out) override
    {
        out = fStore->fBytes;
        return true;
    }

private:
    // Shared with the device, so bytes the device wrote stay readable after the device is deleted.
    std::shared_ptr<tMemoryDeviceStore> fStore;
};

// A page among other members, read forwards only.
class tMemberUnderTest : public tOwnedStream<tFakeArchive>
{
public:
    explicit tMemberUnderTest(const tStreamBytes& content)
    {
        // The page sits between a 77-byte and a 5-byte member and is selected by name.
        fStream = new tFakeArchive({{"cover.jpg", MakeStreamPattern(77)},
                                    {"page.jpg", content},
                                    {"credits.txt", MakeStreamPattern(5)}});
        fStream->mSetFileName(tString("page.jpg"));
    }
};

// Reader only: no writer factory, and seeking and writing keep tStreamKind's defaults.
tStreamKind MemberKind()
{
    tStreamKind kind;
    kind.fName = "ArchiveMember";
    kind.fMakeReader = [](const tStreamBytes& content)
    { return std::make_unique<tMemberUnderTest>(content); };
    return kind;
}

// Every kind here seeks and writes; a holder made without content is a writer.
template <class Holder>
tStreamKind KindOf(const char* name)
{
    tStreamKind kind;
    kind.fName = name;
    kind.fCanSeek = true;
    kind.fCanWrite = true;
    // Passes the content's address; each holder built here copies it or writes it out during
    // construction.
    kind.fMakeReader = [](const tStreamBytes& content)
    { return std::make_unique<Holder>(&content); };
    kind.fMakeWriter = [] { return std::make_unique<Holder>(nullptr); };
    return kind;
}

} // namespace

// One run of the whole suite per kind, named by mKindName.
INSTANTIATE_TEST_SUITE_P(Streams, tStreamConformanceTest,
                         ::testing::Values(KindOf<tFileUnderTest>("File"),
                                           KindOf<tBlockUnderTest>("MemoryBlock"),
                                           KindOf<tGrowingUnderTest>("GrowingMemory"),
                                           KindOf<tDeviceUnderTest>("CachedDevice"), MemberKind()),
                         tStreamConformanceTest::mKindName);
