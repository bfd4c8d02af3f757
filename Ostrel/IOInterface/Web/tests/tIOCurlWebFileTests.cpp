// The web stream against the local server: reply shapes, waiting reads, headers,
// retries, the connect lock, cancels at every stage, speeds and request bodies.

#include "IOInterface/Web/tIOCurlWebFile.h"

#include "IOInterface/tests/tStreamTestBytes.h"
#include "tWebTestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace
{

using namespace std::chrono_literals;
using tClock = std::chrono::steady_clock;

// Copies the stream test pattern for size and seed into a string, so it compares directly with
// what the reads return.
std::string Pattern(size_t size, unsigned seed = 1)
{
    const tStreamBytes bytes = MakeStreamPattern(size, seed);
    return std::string(bytes.begin(), bytes.end());
}

// Reads in steps of piece bytes until mRead returns 0, which these tests take as the end of the
// body or a failed transfer. Only the n bytes each call returns are appended, so a short read
// leaves none of the chunk's older bytes behind.
std::string ReadAll(tIOInterface& stream, size_t piece)
{
    std::string all;
    std::string chunk(piece, '\0');
    for (;;)
    {
        const unsigned long long n = stream.mRead(chunk.data(), piece);
        if (n == 0)
            return all;
        all.append(chunk, 0, static_cast<size_t>(n));
    }
}

// Checks condition once a millisecond and returns true as soon as it holds, or false once within
// has passed, so a stalled transfer fails an assertion instead of hanging the test.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds within = 5000ms)
{
    const auto end = tClock::now() + within;
    while (!condition())
    {
        if (tClock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

long long MillisecondsSince(tClock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(tClock::now() - start).count();
}

// A null result, as from a stream whose transfer failed, becomes an empty string, so the prefix
// checks on it simply fail.
std::string HeadersOf(tIOCurlWebFile& stream)
{
    unsigned long long length = 0;
    const char* text = stream.mGetHeaders(length);
    return text != nullptr ? std::string(text, static_cast<size_t>(length)) : std::string();
}

class tIOCurlWebFileTest : public ::testing::Test
{
protected:
    // The path is made unique by UniqueWebPath, so tests sharing the one server never see each
    // other's replies or request counts.
    std::string mServe(const std::string& prefix, const tLocalHttpReply& reply)
    {
        const std::string path = UniqueWebPath(prefix);
        fServer.mSetReply(path, reply);
        return path;
    }
    std::unique_ptr<tIOCurlWebFile> mStreamFor(const std::string& path)
    {
        return std::make_unique<tIOCurlWebFile>(tString(fServer.mURL(path).c_str()));
    }

    // One server reached through WebTestServer serves every test of this fixture.
    tLocalHttpServer& fServer = WebTestServer();
};

// Replies without a length (chunked, or ended by the server closing) are successes
// like those with one; an empty body opens and reads nothing.
TEST_F(tIOCurlWebFileTest, RepliesOfEveryFramingAndSizeReadWhole)
{
    // Three framings times four sizes: 0 checks that an empty body opens and reads nothing, and
    // 300000 is sent as five 65536-byte pieces (the last 37856 bytes) with 1 ms between them.
    for (const auto framing : {tLocalHttpReply::kContentLength, tLocalHttpReply::kChunked,
                               tLocalHttpReply::kCloseDelimited})
    {
        for (const size_t size : {size_t(0), size_t(1), size_t(1000), size_t(300000)})
        {
            SCOPED_TRACE("framing " + std::to_string(framing) + ", size " + std::to_string(size));
            // Size plus framing as the seed gives each case its own seed.
            const std::string content = Pattern(size, static_cast<unsigned>(size + framing));
            tLocalHttpReply reply = tLocalHttpReply::mBytes(content, framing);
            reply.fPieceBytes = 65536;
            reply.fPieceDelayMs = 1;
            auto stream = mStreamFor(mServe("/shape", reply));
            ASSERT_TRUE(stream->mOpenForRead());
            EXPECT_TRUE(stream->mIsOpenForRead());
            EXPECT_TRUE(ReadAll(*stream, 4096) == content);
            // Checked after the whole body was read, so the framings without a stated length must
            // report their size by now too.
            EXPECT_EQ(stream->mGetSize(), size);
            EXPECT_EQ(stream->mGetNumBytesGotten(), size);
            unsigned char byte;
            // Past the end a further read returns 0 at once instead of waiting.
            EXPECT_EQ(stream->mRead(&byte, 1), 0u);
            // rfind at position 0 tests that the headers begin with this status line.
            EXPECT_EQ(HeadersOf(*stream).rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
        }
    }
}

TEST_F(tIOCurlWebFileTest, ReadWaitsForTheBytesItAsksFor)
{
    const std::string content = Pattern(1000);
    tLocalHttpReply reply = tLocalHttpReply::mBytes(content);
    // The server sends 200 bytes and then waits for mRelease before the other 800.
    reply.fHoldAfter = 200;
    const std::string path = mServe("/wait", reply);
    auto stream = mStreamFor(path);
    ASSERT_TRUE(stream->mOpenForRead());
    EXPECT_EQ(stream->mGetSize(), 1000u);
    // Waiting until all 200 bytes have come makes the later timeout show that mRead waits for
    // bytes 200 to 499 instead of returning the 200 on hand.
    ASSERT_TRUE(WaitUntil([&] { return stream->mGetNumBytesGotten() == 200; }));

    std::future<std::string> reader =
        std::async(std::launch::async,
                   [&]
                   {
                       std::string got(500, '\0');
                       got.resize(static_cast<size_t>(stream->mRead(got.data(), 500)));
                       return got;
                   });
    EXPECT_EQ(reader.wait_for(50ms), std::future_status::timeout);
    fServer.mRelease(path);
    EXPECT_TRUE(reader.get() == content.substr(0, 500));
    // From 500 the other 500 bytes follow; a step of 2000 reads them in one call.
    EXPECT_TRUE(ReadAll(*stream, 2000) == content.substr(500));
}

// Without a stated length the size stays 0 and moves stay inside what has come,
// until the reply is done.
TEST_F(tIOCurlWebFileTest, UnstatedLengthIsKnownWhenDone)
{
    const std::string content = Pattern(3000, 9);
    tLocalHttpReply reply = tLocalHttpReply::mBytes(content, tLocalHttpReply::kChunked);
    // Chunked framing states no length; the server stops after 1000 of the 3000 bytes.
    reply.fHoldAfter = 1000;
    const std::string path = mServe("/unstated", reply);
    auto stream = mStreamFor(path);
    ASSERT_TRUE(stream->mOpenForRead());
    ASSERT_TRUE(WaitUntil([&] { return stream->mGetNumBytesGotten() == 1000; }));
    EXPECT_EQ(stream->mGetSize(), 0u);
    // 2000 lies past the 1000 bytes that have come, so the move is refused, while 900 lies inside
    // them.
    EXPECT_FALSE(stream->mSetPosition(2000));
    ASSERT_TRUE(stream->mSetPosition(900));
    std::string head(200, '\0');
    // A 200-byte read from 900 needs bytes up to 1100, 100 more than have come, so it must wait
    // for the release.
    std::future<unsigned long long> reader =
        std::async(std::launch::async, [&] { return stream->mRead(head.data(), head.size()); });
    EXPECT_EQ(reader.wait_for(50ms), std::future_status::timeout);
    fServer.mRelease(path);
    EXPECT_EQ(reader.get(), 200u);
    EXPECT_TRUE(head == content.substr(900, 200));
    EXPECT_TRUE(ReadAll(*stream, 700) == content.substr(1100));
    EXPECT_EQ(stream->mGetSize(), 3000u);
    // With the size now 3000, the end itself is a position the stream accepts.
    EXPECT_TRUE(stream->mSetPosition(3000));
}

// Every failed transfer is retried five times; the open then fails and nothing of
// the reply is left.
TEST_F(tIOCurlWebFileTest, FailedTransfersAreRetriedFiveTimesThenTheOpenFails)
{
    // No reply is registered for this path, so the server answers 404.
    const std::string missing = UniqueWebPath("/missing");
    const std::string broken = mServe("/broken", tLocalHttpReply::mStatus(500));
    const std::string loop = UniqueWebPath("/loop");
    // The path redirects to itself, so the redirects never reach a body.
    fServer.mSetReply(loop, tLocalHttpReply::mRedirect(302, loop));
    struct tCase
    {
        const char* fName;
        std::string fURL;
        std::string fPath;
        // Requests the case should cause at the server: six attempts, one first try and five
        // retries; the loop case expects 31 requests to its path in each attempt.
        size_t fRequests;
    } cases[] = {
        {"404", fServer.mURL(missing), missing, 6},
        {"500", fServer.mURL(broken), broken, 6},
        {"redirect loop", fServer.mURL(loop), loop, 6 * 31},
        {"refused", "http://127.0.0.1:" + std::to_string(tLocalHttpServer::mUnusedPort()) + "/", "",
         0},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fName);
        tIOCurlWebFile stream{tString(c.fURL.c_str())};
        EXPECT_FALSE(stream.mOpenForRead());
        EXPECT_FALSE(stream.mAreWeTryingToOpen());
        EXPECT_FALSE(stream.mIsOpenForRead());
        EXPECT_FALSE(stream.mIsOpen());
        // The value 12345 shows that a failed stream leaves the length untouched.
        unsigned long long length = 12345;
        EXPECT_EQ(stream.mGetHeaders(length), nullptr);
        EXPECT_EQ(length, 12345u);
        unsigned char byte;
        EXPECT_EQ(stream.mRead(&byte, 1), 0u);
        EXPECT_EQ(stream.mGetSize(), 0u);
        EXPECT_EQ(stream.mGetNumBytesGotten(), 0u);
        EXPECT_EQ(stream.mGetAverageDownloadSpeedInBytesPerSecond(), 0u);
        if (!c.fPath.empty())
        {
            EXPECT_EQ(fServer.mRequestCount(c.fPath), c.fRequests);
        }
        // The retries are used up: a new open asks nothing more.
        EXPECT_FALSE(stream.mOpenForRead());
        if (!c.fPath.empty())
        {
            EXPECT_EQ(fServer.mRequestCount(c.fPath), c.fRequests);
        }
    }
}

TEST_F(tIOCurlWebFileTest, ARetryThatSucceedsKeepsOnlyTheLastRepliesHeaders)
{
    tLocalHttpReply reply = tLocalHttpReply::mBytes("third time\n");
    // The first two requests get a 500 and the third gets the body, so the open succeeds on its
    // third request.
    reply.fFailFirst = 2;
    const std::string path = mServe("/flaky", reply);
    auto stream = mStreamFor(path);
    ASSERT_TRUE(stream->mOpenForRead());
    EXPECT_EQ(fServer.mRequestCount(path), 3u);
    EXPECT_EQ(ReadAll(*stream, 100), "third time\n");
    const std::string headers = HeadersOf(*stream);
    EXPECT_EQ(headers.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    // No 500 in the headers shows those of the failed attempts were dropped.
    EXPECT_EQ(headers.find("500"), std::string::npos);
}

TEST_F(tIOCurlWebFileTest, RedirectsAreFollowedAndEveryReplysHeadersKept)
{
    tLocalHttpReply target = tLocalHttpReply::mBytes("the page\n");
    target.fContentType = "text/plain; charset=utf-8";
    const std::string to = mServe("/to", target);
    const std::string from = mServe("/from", tLocalHttpReply::mRedirect(302, to));
    // The query is cut off the path the server logs, so the counts for from still match.
    auto stream = mStreamFor(from + "?user=someone&key=abc");
    ASSERT_TRUE(stream->mOpenForRead());
    EXPECT_EQ(ReadAll(*stream, 3), "the page\n");

    unsigned long long length = 0;
    const char* text = stream->mGetHeaders(length);
    ASSERT_NE(text, nullptr);
    // Length equal to strlen means the header text has no NUL inside and one right after it.
    EXPECT_EQ(length, std::strlen(text));
    const std::string headers(text, static_cast<size_t>(length));
    EXPECT_EQ(headers.rfind("HTTP/1.1 302 Found\r\n", 0), 0u);
    EXPECT_NE(headers.find("\r\nLocation: " + to + "\r\n"), std::string::npos);
    // The final reply's headers follow the redirect's in the same text.
    const size_t second = headers.find("HTTP/1.1 200 OK\r\n");
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(headers.find("\r\nContent-Type: text/plain; charset=utf-8\r\n", second),
              std::string::npos);
    // Every line feed must end a CRLF pair.
    for (size_t at = headers.find('\n'); at != std::string::npos; at = headers.find('\n', at + 1))
        EXPECT_TRUE(at > 0 && headers[at - 1] == '\r') << "bare line feed at " << at;
    EXPECT_EQ(headers.substr(headers.size() - 4), "\r\n\r\n");

    // The log also holds other tests' requests, so only those of the two paths are checked.
    const std::vector<tLocalHttpRequest> requests = fServer.mRequests();
    for (const tLocalHttpRequest& request : requests)
    {
        if (request.fPath != from && request.fPath != to)
            continue;
        EXPECT_EQ(request.fMethod, "GET");
        EXPECT_NE(request.fHeaders.find("\r\nUser-Agent: libcurl-agent/1.0\r\n"),
                  std::string::npos);
    }
    EXPECT_EQ(fServer.mRequestCount(to), 1u);
}

TEST_F(tIOCurlWebFileTest, AsynchronousOpenReturnsAtOnceAndReadsWaitForIt)
{
    const std::string content = Pattern(5000, 4);
    tLocalHttpReply reply = tLocalHttpReply::mBytes(content);
    // The server reads the request but sends no headers until mRelease.
    reply.fHoldHeaders = true;
    const std::string path = mServe("/async", reply);
    auto stream = mStreamFor(path);
    // With true the open returns at once while the connect goes on.
    ASSERT_TRUE(stream->mOpenForRead(true));
    EXPECT_TRUE(stream->mAreWeTryingToOpen());
    // Making sure the request reached the server leaves the held headers as the only thing the
    // read can wait on.
    ASSERT_TRUE(fServer.mWaitForRequests(path, 1, 5000ms));

    std::string got(100, '\0');
    std::future<unsigned long long> reader =
        std::async(std::launch::async, [&] { return stream->mRead(got.data(), got.size()); });
    EXPECT_EQ(reader.wait_for(50ms), std::future_status::timeout);
    EXPECT_TRUE(stream->mAreWeTryingToOpen());
    EXPECT_FALSE(stream->mIsOpenForRead());
    fServer.mRelease(path);
    EXPECT_EQ(reader.get(), 100u);
    EXPECT_TRUE(got == content.substr(0, 100));
    EXPECT_FALSE(stream->mAreWeTryingToOpen());
    EXPECT_TRUE(stream->mIsOpenForRead());
}

TEST_F(tIOCurlWebFileTest, OpeningADoneStreamAgainAsksNothingNew)
{
    const std::string content = Pattern(20000, 2);
    const std::string path = mServe("/again", tLocalHttpReply::mBytes(content));
    auto stream = mStreamFor(path);
    ASSERT_TRUE(stream->mOpenForRead());
    EXPECT_TRUE(ReadAll(*stream, 5000) == content);
    // A second open of a stream that read its whole reply succeeds from the bytes kept: position
    // 0, same content, and the count of 1 shows no new request.
    ASSERT_TRUE(stream->mOpenForRead());
    EXPECT_EQ(stream->mGetPosition(), 0u);
    EXPECT_TRUE(stream->mExists());
    EXPECT_TRUE(ReadAll(*stream, 3000) == content);
    EXPECT_EQ(fServer.mRequestCount(path), 1u);
}

// The second stream asks the server nothing until the first has left connecting.
TEST_F(tIOCurlWebFileTest, OnlyOneStreamConnectsAtATime)
{
    tLocalHttpReply slowReply = tLocalHttpReply::mBytes("first\n");
    slowReply.fHoldHeaders = true;
    const std::string slow = mServe("/first", slowReply);
    const std::string fast = mServe("/second", tLocalHttpReply::mBytes("second\n"));
    auto first = mStreamFor(slow);
    auto second = mStreamFor(fast);
    // This open cannot finish while the server holds the first reply's headers.
    std::future<bool> firstOpen =
        std::async(std::launch::async, [&] { return first->mOpenForRead(); });
    // Waiting for the first request makes sure the second open starts while the first is
    // connecting.
    ASSERT_TRUE(fServer.mWaitForRequests(slow, 1, 5000ms));
    std::future<bool> secondOpen =
        std::async(std::launch::async, [&] { return second->mOpenForRead(); });
    // 100 ms with no request for the second path shows its open waits for the first.
    EXPECT_FALSE(fServer.mWaitForRequests(fast, 1, 100ms));
    fServer.mRelease(slow);
    EXPECT_TRUE(firstOpen.get());
    EXPECT_TRUE(secondOpen.get());
    EXPECT_EQ(ReadAll(*first, 10), "first\n");
    EXPECT_EQ(ReadAll(*second, 10), "second\n");
}

// A server that accepts but never answers holds the connect lock only until the
// low-speed limit ends its transfer.
TEST_F(tIOCurlWebFileTest, AStalledServerHoldsOthersBackOnlyUntilItTimesOut)
{
    tIOCurlWebFileSettings settings = WebTestSettings();
    // A one-second low-speed limit ends the stalled transfer soon, so the other open must finish
    // within 8000 ms.
    settings.fLowSpeedSeconds = 1;
    tScopedWebSettings scoped(settings);
    tLocalHttpReply stallReply = tLocalHttpReply::mBytes("never\n");
    stallReply.fHoldHeaders = true;
    const std::string stall = mServe("/stall", stallReply);
    const std::string fast = mServe("/after-stall", tLocalHttpReply::mBytes("through\n"));
    auto stalled = mStreamFor(stall);
    auto other = mStreamFor(fast);
    ASSERT_TRUE(stalled->mOpenForRead(true));
    ASSERT_TRUE(fServer.mWaitForRequests(stall, 1, 5000ms));

    const auto start = tClock::now();
    EXPECT_TRUE(other->mOpenForRead());
    EXPECT_LT(MillisecondsSince(start), 8000);
    EXPECT_EQ(ReadAll(*other, 10), "through\n");
    EXPECT_GE(fServer.mRequestCount(stall), 1u);

    // Deleting the stalled stream must take under a second.
    const auto cancel = tClock::now();
    stalled.reset();
    EXPECT_LT(MillisecondsSince(cancel), 1000);
}

// Deleting the stream at every stage ends its transfer and threads promptly; the
// thread sanitizer build checks that nothing races.
TEST_F(tIOCurlWebFileTest, DeletingAtEveryStageEndsTheTransferPromptly)
{
    // Bodies of 1 << 20 bytes; each deletion below must finish within 500 ms.
    tLocalHttpReply held = tLocalHttpReply::mBytes(Pattern(1 << 20, 5));
    held.fHoldHeaders = true;
    tLocalHttpReply midBody = tLocalHttpReply::mBytes(Pattern(1 << 20, 6));
    midBody.fHoldAfter = 1000;

    {
        SCOPED_TRACE("while connecting");
        const std::string path = mServe("/cancel-connect", held);
        auto stream = mStreamFor(path);
        ASSERT_TRUE(stream->mOpenForRead(true));
        ASSERT_TRUE(fServer.mWaitForRequests(path, 1, 5000ms));
        const auto start = tClock::now();
        stream.reset();
        EXPECT_LT(MillisecondsSince(start), 500);
    }
    {
        // The blocker holds the connect while the second stream, opened asynchronously, is kept
        // waiting behind it.
        SCOPED_TRACE("waiting for another stream's connect");
        const std::string path = mServe("/cancel-blocker", held);
        auto blocker = mStreamFor(path);
        auto waiting = mStreamFor(mServe("/cancel-waiting", tLocalHttpReply::mBytes("x")));
        ASSERT_TRUE(blocker->mOpenForRead(true));
        ASSERT_TRUE(fServer.mWaitForRequests(path, 1, 5000ms));
        ASSERT_TRUE(waiting->mOpenForRead(true));
        // The 10 ms give the waiting stream's open time to start waiting.
        std::this_thread::sleep_for(10ms);
        const auto start = tClock::now();
        waiting.reset();
        EXPECT_LT(MillisecondsSince(start), 500);
        blocker.reset();
    }
    {
        SCOPED_TRACE("during a retry pause");
        // Pauses of the shipped length: a second, then two.
        tScopedWebSettings scoped(tIOCurlWebFileSettings{});
        // No reply is registered, so the first attempt gets a 404 and the stream goes into its
        // one-second pause.
        const std::string path = UniqueWebPath("/cancel-retry");
        auto stream = mStreamFor(path);
        ASSERT_TRUE(stream->mOpenForRead(true));
        ASSERT_TRUE(fServer.mWaitForRequests(path, 1, 5000ms));
        std::this_thread::sleep_for(50ms);
        const auto start = tClock::now();
        stream.reset();
        EXPECT_LT(MillisecondsSince(start), 500);
        // One request shows the deletion came during the pause and no retry followed.
        EXPECT_EQ(fServer.mRequestCount(path), 1u);
    }
    {
        SCOPED_TRACE("while the body arrives");
        // The body stops after 1000 bytes, so the deletion comes mid-body.
        const std::string path = mServe("/cancel-body", midBody);
        auto stream = mStreamFor(path);
        ASSERT_TRUE(stream->mOpenForRead());
        std::string got(500, '\0');
        EXPECT_EQ(stream->mRead(got.data(), got.size()), 500u);
        const auto start = tClock::now();
        stream.reset();
        EXPECT_LT(MillisecondsSince(start), 500);
    }
}

// The way a book download is cancelled; the stream then starts over on its next open.
TEST_F(tIOCurlWebFileTest, ResetInTheMiddleOfTheBodyAllowsAFreshOpen)
{
    const std::string content = Pattern(200000, 8);
    tLocalHttpReply reply = tLocalHttpReply::mBytes(content);
    // The server holds after 50000 of the 200000 bytes, so the transfer is still running at the
    // close.
    reply.fHoldAfter = 50000;
    const std::string path = mServe("/restart", reply);
    auto stream = mStreamFor(path);
    ASSERT_TRUE(stream->mOpenForRead());
    std::string got(1000, '\0');
    EXPECT_EQ(stream->mRead(got.data(), got.size()), 1000u);
    EXPECT_TRUE(stream->mClose());
    // Close then mPerformDelete(false, false) resets the stream: nothing gotten, no size, not
    // open.
    EXPECT_TRUE(stream->mPerformDelete(false, false));
    EXPECT_FALSE(stream->mIsOpenForRead());
    EXPECT_EQ(stream->mGetNumBytesGotten(), 0u);
    EXPECT_EQ(stream->mGetSize(), 0u);

    // The first connection is released only after the reset; the next open must send a second
    // request and get the whole body.
    fServer.mRelease(path);
    ASSERT_TRUE(stream->mOpenForRead());
    EXPECT_TRUE(ReadAll(*stream, 65536) == content);
    EXPECT_EQ(fServer.mRequestCount(path), 2u);
}

TEST_F(tIOCurlWebFileTest, AConnectionDroppedInTheBodyEndsTheReads)
{
    // Both framings let a cut body be told apart from its end.
    for (const auto framing : {tLocalHttpReply::kContentLength, tLocalHttpReply::kChunked})
    {
        SCOPED_TRACE("framing " + std::to_string(framing));
        const std::string content = Pattern(100000, 3);
        tLocalHttpReply reply = tLocalHttpReply::mBytes(content, framing);
        reply.fHoldAfter = 10000;
        // The server sends 10000 bytes, holds, then sends up to 30000 and drops the connection.
        reply.fDropAfter = 30000;
        const std::string path = mServe("/drop", reply);
        auto stream = mStreamFor(path);
        ASSERT_TRUE(stream->mOpenForRead());
        std::string first(5000, '\0');
        ASSERT_EQ(stream->mRead(first.data(), first.size()), 5000u);
        EXPECT_TRUE(first == content.substr(0, 5000));
        fServer.mRelease(path);
        const std::string rest = ReadAll(*stream, 4096);
        // At most 30000 bytes arrived and 5000 were already read, so the rest is 25000 bytes or
        // fewer.
        EXPECT_LE(rest.size(), 25000u);
        EXPECT_TRUE(rest == content.substr(5000, rest.size()));
        // The failed transfer leaves the stream closed, with no headers and nothing gotten.
        EXPECT_FALSE(stream->mIsOpenForRead());
        unsigned long long length = 0;
        EXPECT_EQ(stream->mGetHeaders(length), nullptr);
        EXPECT_EQ(stream->mGetNumBytesGotten(), 0u);
        // A transfer that failed after the open is not repeated by reads.
        EXPECT_EQ(fServer.mRequestCount(path), 1u);
    }
}

TEST_F(tIOCurlWebFileTest, SpeedsOfAThrottledReply)
{
    const size_t size = 200000;
    tLocalHttpReply reply = tLocalHttpReply::mBytes(Pattern(size, 11));
    // Ten pieces of 20000 bytes with 10 ms pauses between them.
    reply.fPieceBytes = 20000;
    reply.fPieceDelayMs = 10;
    auto stream = mStreamFor(mServe("/throttled", reply));
    // Before any open the average speed is 0.
    EXPECT_EQ(stream->mGetAverageDownloadSpeedInBytesPerSecond(), 0u);
    const auto start = tClock::now();
    ASSERT_TRUE(stream->mOpenForRead());
    std::string piece(20000, '\0');
    ASSERT_EQ(stream->mRead(piece.data(), piece.size()), 20000u);
    EXPECT_GT(stream->mGetAverageDownloadSpeedInBytesPerSecond(), 0u);
    EXPECT_GT(stream->mGetCurrentDownloadSpeedEstimateInBytesPerSecond(), 0u);
    EXPECT_EQ(ReadAll(*stream, 20000).size(), size - 20000);
    // The download thread marks the transfer done a moment after the last byte can
    // be read; until then both figures run to the moment they are asked. Once done
    // they are the same fixed figure.
    for (int i = 0; i < 500 && stream->mGetCurrentDownloadSpeedEstimateInBytesPerSecond() !=
                                   stream->mGetAverageDownloadSpeedInBytesPerSecond();
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const unsigned long long average = stream->mGetAverageDownloadSpeedInBytesPerSecond();
    // The extra millisecond keeps the divisor above zero; as the time is taken after the transfer,
    // size divided by it is at most the average.
    const double elapsedSeconds = static_cast<double>(MillisecondsSince(start) + 1) / 1000.0;

    // Nine pauses of 10 ms lie between the first byte and the last.
    EXPECT_LE(average, static_cast<unsigned long long>(size / 0.09));
    EXPECT_GE(average, static_cast<unsigned long long>(size / elapsedSeconds));
    EXPECT_EQ(stream->mGetCurrentDownloadSpeedEstimateInBytesPerSecond(), average);
    EXPECT_EQ(stream->mGetNumBytesGotten(), size);
}

TEST_F(tIOCurlWebFileTest, PostSendsTheBodyAndAFailedOneIsNotRepeated)
{
    tLocalHttpReply echo;
    // The server answers with the request body and its Content-Type.
    echo.fEchoRequestBody = true;
    const std::string path = mServe("/echo", echo);
    // Each body is declared before its stream, so in the borrowed case it outlives the stream.
    for (const bool copy : {true, false})
    {
        SCOPED_TRACE(copy ? "copied" : "borrowed");
        std::string body = "name=value&other=" + Pattern(3000, copy ? 1 : 2);
        auto stream = mStreamFor(path);
        EXPECT_TRUE(
            stream->mSetPostData(reinterpret_cast<unsigned char*>(body.data()), body.size(), copy));
        ASSERT_TRUE(stream->mOpenForRead());
        EXPECT_TRUE(ReadAll(*stream, 1000) == body);
        const tLocalHttpRequest request = fServer.mRequests().back();
        EXPECT_EQ(request.fMethod, "POST");
        EXPECT_TRUE(request.fBody == body);
    }

    const std::string broken = mServe("/post-broken", tLocalHttpReply::mStatus(500));
    auto stream = mStreamFor(broken);
    unsigned char form[] = "a=1";
    // A POST whose reply is a 500 gets only one request, checked below.
    stream->mSetPostData(form, 3, true);
    EXPECT_FALSE(stream->mOpenForRead());
    EXPECT_EQ(fServer.mRequestCount(broken), 1u);
}

// Bytes past the stated length are kept and stay readable: the body grows and the
// reads follow it (the address sanitizer build catches a read of a freed block).
TEST_F(tIOCurlWebFileTest, MoreBytesThanStatedStayReadable)
{
    const std::string content = Pattern(1000, 12);
    tLocalHttpReply reply = tLocalHttpReply::mBytes(content);
    // The server holds after 500 of the stated 1000 bytes.
    reply.fHoldAfter = 500;
    const std::string path = mServe("/excess", reply);
    auto stream = mStreamFor(path);
    ASSERT_TRUE(stream->mOpenForRead());
    ASSERT_TRUE(WaitUntil([&] { return stream->mGetNumBytesGotten() == 500; }));
    std::string head(300, '\0');
    ASSERT_EQ(stream->mRead(head.data(), head.size()), 300u);

    std::string extra = Pattern(50000, 13);
    // Calls the write callback directly, as if 50000 more bytes had come after the first 500.
    ASSERT_EQ(tIOCurlWebFile::tIOCurlWebFileWrite(extra.data(), 1, extra.size(), stream.get()),
              extra.size());
    fServer.mRelease(path);
    // Past the stated length a read has nothing to wait for: let the rest come first.
    ASSERT_TRUE(WaitUntil([&] { return stream->mGetNumBytesGotten() == 51000; }));
    const std::string rest = ReadAll(*stream, 4096);
    // The extra bytes sit between the two halves, in the order they were written.
    EXPECT_TRUE(head + rest == content.substr(0, 500) + extra + content.substr(500));
    // The size follows the body past the stated 1000.
    EXPECT_EQ(stream->mGetSize(), 51000u);
}

} // namespace
