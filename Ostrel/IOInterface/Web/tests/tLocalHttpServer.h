#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the web tests and benchmarks. It listens
// on a free port from mStart until mStop (or its destruction), answers the one
// request of each connection from a table of replies by path (query strings are
// ignored for the lookup) and records every request it saw. Paths without a reply
// get a 404. A reply can be delayed, sent in timed pieces, held at a point until
// the test releases it, or cut off in the middle; mStop ends every wait at once.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct tLocalHttpReply
{
    enum eFraming
    {
        kContentLength, // the length stated in a Content-Length header
        kChunked,       // chunked transfer coding, a piece per chunk
        kCloseDelimited // no length: the server closes the connection at the end
    };
    static constexpr size_t kNever = static_cast<size_t>(-1);

    int fStatus = 200;
    std::string fContentType = "application/octet-stream";
    std::shared_ptr<const std::string> fBody = std::make_shared<const std::string>();
    eFraming fFraming = kContentLength;
    // A Location header (a redirect), when not empty.
    std::string fLocation;
    // Further header lines, each ending with CR LF.
    std::string fExtraHeaders;
    // The body is the request's body (and its content type).
    bool fEchoRequestBody = false;
    // Waits before the status line: a time, and a hold until mRelease of the path.
    int fHeaderDelayMs = 0;
    bool fHoldHeaders = false;
    // The body goes out in pieces of this size (0: at once), with a wait between.
    size_t fPieceBytes = 0;
    int fPieceDelayMs = 0;
    // After this many body bytes: hold until mRelease, or close the connection.
    size_t fHoldAfter = kNever;
    size_t fDropAfter = kNever;
    // The first this many requests of the path get a 500 instead.
    size_t fFailFirst = 0;

    static tLocalHttpReply mBytes(std::string body, eFraming framing = kContentLength);
    static tLocalHttpReply mStatus(int status);
    static tLocalHttpReply mRedirect(int status, const std::string& location);
};

struct tLocalHttpRequest
{
    std::string fMethod;
    std::string fTarget; // path and query, as sent
    std::string fPath;   // without the query
    std::string fHeaders;
    std::string fBody;
    std::chrono::steady_clock::time_point fArrival;
};

class tLocalHttpServer
{
public:
    tLocalHttpServer() = default;
    ~tLocalHttpServer();
    tLocalHttpServer(const tLocalHttpServer&) = delete;
    tLocalHttpServer& operator=(const tLocalHttpServer&) = delete;

    bool mStart();
    void mStop();

    int mPort() const { return fPort; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string mURL(const std::string& path) const;

    void mSetReply(const std::string& path, const tLocalHttpReply& reply);
    // Lets replies of the path held now and later go on (until mSetReply again).
    void mRelease(const std::string& path);

    std::vector<tLocalHttpRequest> mRequests() const;
    size_t mRequestCount(const std::string& path) const;
    // Waits up to the time for the count of requests of the path to reach n.
    bool mWaitForRequests(const std::string& path, size_t n, std::chrono::milliseconds within);
    // Connections being answered now.
    size_t mOpenConnections() const;

    // A loopback port where nothing listens: connections to it are refused.
    static int mUnusedPort();

private:
    void mAcceptLoop();
    void mServe(int client);
    bool mReadRequest(int client, tLocalHttpRequest& request);
    // Waits the time (or until the path is released, when hold is set); false
    // when the server stops first.
    bool mWait(const std::string& path, int milliseconds, bool hold);
    bool mSendBody(int client, const std::string& path, const tLocalHttpReply& reply,
                   const std::string& body);

    int fListener = -1;
    int fWake = -1;
    int fPort = 0;
    std::thread fAcceptor;

    mutable std::mutex fLock;
    std::condition_variable fChanged;
    bool fStopping = false;
    std::map<std::string, tLocalHttpReply> fReplies;
    std::set<std::string> fReleased;
    std::vector<tLocalHttpRequest> fLog;
    std::set<int> fClients;
    std::vector<std::thread> fConnections;
    // Ids of connection threads that have ended, joined by the next accept.
    std::vector<std::thread::id> fEnded;
};
