// The shared stream suite over the web stream: replies that state their length,
// sent at once and in timed pieces (reads and moves then run ahead of the bytes).

#include "IOInterface/tests/tStreamConformance.h"

#include "tWebTestEnvironment.h"

namespace
{

class tWebReplyUnderTest : public tStreamUnderTest
{
public:
    // Each reader gets its own path, so readers made by one kind never replace another reader's
    // reply on the shared server.
    tWebReplyUnderTest(const tStreamBytes& content, size_t pieceBytes)
    {
        const std::string path = UniqueWebPath("/conformance");
        tLocalHttpReply reply =
            tLocalHttpReply::mBytes(std::string(content.begin(), content.end()));
        reply.fPieceBytes = pieceBytes;
        // Pieces are spaced 1 ms apart, so reads and moves can run ahead of the bytes. A piece
        // size of 0 sends the whole body at once with no wait.
        reply.fPieceDelayMs = pieceBytes > 0 ? 1 : 0;
        WebTestServer().mSetReply(path, reply);
        fStream = new tIOCurlWebFile(tString(WebTestServer().mURL(path).c_str()));
    }
    ~tWebReplyUnderTest() override { mDeleteStream(); }
    tIOInterface* mStream() override { return fStream; }
    // Clearing fStream before deleting means a second call, such as the destructor's after the
    // suite's, deletes nothing, and mStream then returns null.
    void mDeleteStream() override
    {
        tIOInterface* stream = fStream;
        fStream = nullptr;
        delete stream;
    }

private:
    tIOCurlWebFile* fStream = nullptr;
};

tStreamKind MakeWebKind(const std::string& name, size_t pieceBytes)
{
    tStreamKind kind;
    kind.fName = name;
    kind.fCanSeek = true;
    kind.fStaysOpenForReadAfterClose = true;
    // The piece size is captured by value, so every reader this kind makes later uses it.
    kind.fMakeReader = [pieceBytes](const tStreamBytes& content)
    { return std::make_unique<tWebReplyUnderTest>(content, pieceBytes); };
    return kind;
}

// Two kinds run the suite: whole replies, and replies in 16384-byte pieces.
INSTANTIATE_TEST_SUITE_P(Web, tStreamConformanceTest,
                         ::testing::Values(MakeWebKind("WebAtOnce", 0),
                                           MakeWebKind("WebInPieces", 16384)),
                         tStreamConformanceTest::mKindName);

} // namespace
