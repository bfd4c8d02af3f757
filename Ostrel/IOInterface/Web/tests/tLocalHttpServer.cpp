/*
 * Runs a small HTTP/1.1 server on a loopback port for the web stream tests. An accept thread polls
 * the listening socket and an eventfd, and gives each connection its own thread, which reads one
 * request, logs it and answers from the reply registered for its path, then closes. Replies can
 * hold before the headers or at a byte offset until mRelease, pause between pieces, fail a set
 * number of times, echo the request body or cut the body off. One mutex guards the reply table,
 * release set, request log and client and thread lists, and one condition variable wakes waiters
 * on new requests, releases, ended connections and stop.
 */
#include "tLocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace
{

// Limits on a request's head and body, beyond which the connection is closed with no reply.
constexpr size_t kMaxRequestHead = 64 * 1024;
constexpr size_t kMaxRequestBody = 16 * 1024 * 1024;

// send may take fewer bytes than asked, so it loops; MSG_NOSIGNAL turns a send to a closed peer
// into an error return instead of SIGPIPE, and any result of 0 or less gives false.
bool SendAll(int socket, const char* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

bool SendAll(int socket, const std::string& text)
{
    return SendAll(socket, text.data(), text.size());
}

const char* ReasonOf(int status)
{
    switch (status)
    {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        // Statuses without a phrase of their own get "Status".
        return "Status";
    }
}

// Port 0 lets the system choose a free loopback port, which getsockname reads back into port; -1
// on any failure.
int BoundLoopbackSocket(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// The value of a header line of the request head, or an empty text.
std::string HeaderValue(const std::string& head, const char* name)
{
    // The search starts after the first CRLF, skipping the request line. The name must be followed
    // at once by a colon and matches without regard to case; spaces after the colon are skipped,
    // so "content-length: 42" gives "42" for Content-Length. The loop ends when the last CRLF
    // closes the head.
    const size_t nameLength = std::strlen(name);
    size_t line = head.find("\r\n");
    while (line != std::string::npos && line + 2 < head.size())
    {
        const size_t start = line + 2;
        const size_t end = head.find("\r\n", start);
        const std::string text = head.substr(start, end - start);
        if (text.size() > nameLength && text[nameLength] == ':' &&
            ::strncasecmp(text.c_str(), name, nameLength) == 0)
        {
            size_t from = nameLength + 1;
            while (from < text.size() && text[from] == ' ')
                ++from;
            return text.substr(from);
        }
        line = end;
    }
    return std::string();
}

} // namespace

tLocalHttpReply tLocalHttpReply::mBytes(std::string body, eFraming framing)
{
    tLocalHttpReply reply;
    // The body is shared and constant, so copies of a reply point to one text.
    reply.fBody = std::make_shared<const std::string>(std::move(body));
    reply.fFraming = framing;
    return reply;
}

tLocalHttpReply tLocalHttpReply::mStatus(int status)
{
    tLocalHttpReply reply = mBytes("status " + std::to_string(status) + "\n");
    reply.fStatus = status;
    reply.fContentType = "text/plain";
    return reply;
}

tLocalHttpReply tLocalHttpReply::mRedirect(int status, const std::string& location)
{
    tLocalHttpReply reply = mBytes("moved\n");
    reply.fStatus = status;
    reply.fContentType = "text/plain";
    reply.fLocation = location;
    return reply;
}

tLocalHttpServer::~tLocalHttpServer()
{
    mStop();
}

bool tLocalHttpServer::mStart()
{
    // A second call on a running server does nothing; on failure mStop closes what was opened.
    if (fListener >= 0)
        return true;
    fListener = BoundLoopbackSocket(fPort);
    fWake = ::eventfd(0, EFD_CLOEXEC);
    if (fListener < 0 || fWake < 0 || ::listen(fListener, 64) != 0)
    {
        mStop();
        return false;
    }
    fStopping = false;
    fAcceptor = std::thread([this] { mAcceptLoop(); });
    return true;
}

void tLocalHttpServer::mStop()
{
    {
        std::lock_guard<std::mutex> hold(fLock);
        // Shutting the clients down makes their threads' blocked recv and send return.
        fStopping = true;
        for (int client : fClients)
            ::shutdown(client, SHUT_RDWR);
    }
    fChanged.notify_all();
    // Writing the eventfd wakes the poll in mAcceptLoop.
    if (fWake >= 0)
    {
        const uint64_t one = 1;
        if (::write(fWake, &one, sizeof one) != sizeof one)
            std::perror("eventfd");
    }
    // The acceptor is joined before the connection list is taken, so no new connection thread is
    // added after the swap.
    if (fAcceptor.joinable())
        fAcceptor.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> hold(fLock);
        connections.swap(fConnections);
    }
    for (std::thread& connection : connections)
        connection.join();
    if (fListener >= 0)
        ::close(fListener);
    if (fWake >= 0)
        ::close(fWake);
    fListener = -1;
    fWake = -1;
}

std::string tLocalHttpServer::mURL(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(fPort) + path;
}

void tLocalHttpServer::mSetReply(const std::string& path, const tLocalHttpReply& reply)
{
    std::lock_guard<std::mutex> hold(fLock);
    fReplies[path] = reply;
    // Erasing the release makes a reply registered again hold once more.
    fReleased.erase(path);
}

void tLocalHttpServer::mRelease(const std::string& path)
{
    {
        std::lock_guard<std::mutex> hold(fLock);
        fReleased.insert(path);
    }
    fChanged.notify_all();
}

std::vector<tLocalHttpRequest> tLocalHttpServer::mRequests() const
{
    std::lock_guard<std::mutex> hold(fLock);
    return fLog;
}

size_t tLocalHttpServer::mRequestCount(const std::string& path) const
{
    std::lock_guard<std::mutex> hold(fLock);
    return static_cast<size_t>(std::count_if(fLog.begin(), fLog.end(),
                                             [&](const tLocalHttpRequest& request)
                                             { return request.fPath == path; }));
}

bool tLocalHttpServer::mWaitForRequests(const std::string& path, size_t n,
                                        std::chrono::milliseconds within)
{
    std::unique_lock<std::mutex> hold(fLock);
    // mServe notifies after each logged request; paths are counted with the query cut off.
    return fChanged.wait_for(hold, within,
                             [&]
                             {
                                 return static_cast<size_t>(
                                            std::count_if(fLog.begin(), fLog.end(),
                                                          [&](const tLocalHttpRequest& request)
                                                          { return request.fPath == path; })) >= n;
                             });
}

size_t tLocalHttpServer::mOpenConnections() const
{
    std::lock_guard<std::mutex> hold(fLock);
    return fClients.size();
}

// Nothing listens on the returned port, so a connect to it is refused; 0 when no socket could be
// bound.
int tLocalHttpServer::mUnusedPort()
{
    int port = 0;
    const int fd = BoundLoopbackSocket(port);
    if (fd < 0)
        return 0;
    ::close(fd);
    return port;
}

void tLocalHttpServer::mAcceptLoop()
{
    for (;;)
    {
        pollfd watched[2] = {{fListener, POLLIN, 0}, {fWake, POLLIN, 0}};
        // A failed poll, such as one cut short by a signal, is tried again.
        if (::poll(watched, 2, -1) < 0)
            continue;
        // A readable eventfd ends the loop, even with a connection waiting.
        if ((watched[1].revents & POLLIN) != 0)
            return;
        if ((watched[0].revents & POLLIN) == 0)
            continue;
        const int client = ::accept4(fListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        std::vector<std::thread> ended;
        {
            std::lock_guard<std::mutex> hold(fLock);
            // A stop seen after the accept closes the new client at once.
            if (fStopping)
            {
                ::close(client);
                return;
            }
            fClients.insert(client);
            // Threads of connections that have ended go, so that they do not pile up.
            for (auto it = fConnections.begin(); it != fConnections.end();)
            {
                if (std::find(fEnded.begin(), fEnded.end(), it->get_id()) != fEnded.end())
                {
                    ended.push_back(std::move(*it));
                    it = fConnections.erase(it);
                }
                else
                {
                    ++it;
                }
            }
            fEnded.clear();
            fConnections.emplace_back([this, client] { mServe(client); });
        }
        // Ended threads are joined after the lock is released, so the join holds up no thread that
        // needs it.
        for (std::thread& thread : ended)
            thread.join();
    }
}

bool tLocalHttpServer::mReadRequest(int client, tLocalHttpRequest& request)
{
    std::string data;
    char buffer[16384];
    size_t headEnd;
    // Reads until the blank line; bytes that arrive past it are the start of the body.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
    {
        if (data.size() > kMaxRequestHead)
            return false;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        data.append(buffer, static_cast<size_t>(n));
    }
    // The stored headers keep the request line and the CRLF of the last header line, which
    // HeaderValue relies on.
    request.fHeaders = data.substr(0, headEnd + 2);
    const size_t methodEnd = data.find(' ');
    const size_t targetEnd = data.find(' ', methodEnd + 1);
    // The request line needs two spaces, both inside the head.
    if (methodEnd == std::string::npos || targetEnd == std::string::npos || targetEnd > headEnd)
        return false;
    request.fMethod = data.substr(0, methodEnd);
    request.fTarget = data.substr(methodEnd + 1, targetEnd - methodEnd - 1);
    request.fPath = request.fTarget.substr(0, request.fTarget.find('?'));
    // A missing or unreadable Content-Length gives 0, so such a request has no body to wait for.
    const size_t bodyLength =
        std::strtoul(HeaderValue(request.fHeaders, "Content-Length").c_str(), nullptr, 10);
    if (bodyLength > kMaxRequestBody)
        return false;
    request.fBody = data.substr(headEnd + 4);
    while (request.fBody.size() < bodyLength)
    {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        request.fBody.append(buffer, static_cast<size_t>(n));
    }
    request.fArrival = std::chrono::steady_clock::now();
    return true;
}

bool tLocalHttpServer::mWait(const std::string& path, int milliseconds, bool hold)
{
    std::unique_lock<std::mutex> guard(fLock);
    // The delay can end early only on stop; the hold then lasts until the path is released or the
    // server stops.
    if (milliseconds > 0)
        fChanged.wait_for(guard, std::chrono::milliseconds(milliseconds),
                          [&] { return fStopping; });
    if (hold)
        fChanged.wait(guard, [&] { return fStopping || fReleased.count(path) > 0; });
    return !fStopping;
}

void tLocalHttpServer::mServe(int client)
{
    tLocalHttpRequest request;
    if (mReadRequest(client, request))
    {
        // A path with no registered reply gets a 404.
        tLocalHttpReply reply = tLocalHttpReply::mStatus(404);
        {
            std::lock_guard<std::mutex> hold(fLock);
            fLog.push_back(request);
            const auto found = fReplies.find(request.fPath);
            if (found != fReplies.end())
            {
                reply = found->second;
                // The stored reply's count is lowered, so only the first fFailFirst requests to
                // the path get a 500.
                if (found->second.fFailFirst > 0)
                {
                    --found->second.fFailFirst;
                    reply = tLocalHttpReply::mStatus(500);
                }
            }
        }
        // Notifying after the log entry lets mWaitForRequests see this request.
        fChanged.notify_all();
        std::shared_ptr<const std::string> body = reply.fBody;
        std::string contentType = reply.fContentType;
        if (reply.fEchoRequestBody)
        {
            body = std::make_shared<const std::string>(request.fBody);
            contentType = HeaderValue(request.fHeaders, "Content-Type");
        }
        std::string head = "HTTP/1.1 " + std::to_string(reply.fStatus) + " " +
                           ReasonOf(reply.fStatus) + "\r\nContent-Type: " + contentType + "\r\n";
        if (reply.fFraming == tLocalHttpReply::kContentLength)
            head += "Content-Length: " + std::to_string(body->size()) + "\r\n";
        else if (reply.fFraming == tLocalHttpReply::kChunked)
            head += "Transfer-Encoding: chunked\r\n";
        if (!reply.fLocation.empty())
            head += "Location: " + reply.fLocation + "\r\n";
        // Close-delimited framing adds neither length header, so its body ends when the connection
        // closes.
        head += reply.fExtraHeaders + "Connection: close\r\n\r\n";
        if (mWait(request.fPath, reply.fHeaderDelayMs, reply.fHoldHeaders) && SendAll(client, head))
            mSendBody(client, request.fPath, reply, *body);
    }
    {
        std::lock_guard<std::mutex> hold(fLock);
        fClients.erase(client);
        // The accept loop joins the threads listed in fEnded when the next connection comes.
        fEnded.push_back(std::this_thread::get_id());
    }
    ::shutdown(client, SHUT_WR);
    ::close(client);
    fChanged.notify_all();
}

// False when the body was cut off (dropped, or the server stopped).
bool tLocalHttpServer::mSendBody(int client, const std::string& path, const tLocalHttpReply& reply,
                                 const std::string& body)
{
    const bool chunked = reply.fFraming == tLocalHttpReply::kChunked;
    // A piece size of 0 sends the body in one go.
    const size_t piece = reply.fPieceBytes > 0 ? reply.fPieceBytes : body.size();
    // A drop point of 0 cuts the body off before its first byte.
    if (reply.fDropAfter == 0)
        return false;
    size_t sent = 0;
    while (sent < body.size())
    {
        size_t n = std::min(piece, body.size() - sent);
        // Pieces stop at the hold and drop points: with hold 200 and 65536-byte pieces, a
        // 1000-byte body goes as 200, a hold, then 800.
        if (sent < reply.fHoldAfter)
            n = std::min(n, reply.fHoldAfter - sent);
        if (sent < reply.fDropAfter)
            n = std::min(n, reply.fDropAfter - sent);
        if (chunked)
        {
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", n);
            if (!SendAll(client, size))
                return false;
        }
        const size_t dropAt = reply.fDropAfter;
        if (!SendAll(client, body.data() + sent, n))
            return false;
        sent += n;
        // Dropping before the chunk's closing CRLF leaves a chunked body unfinished.
        if (sent == dropAt)
            return false;
        if (chunked && !SendAll(client, "\r\n", 2))
            return false;
        if (sent == reply.fHoldAfter && !mWait(path, 0, true))
            return false;
        // Pauses fall only between pieces, never after the last.
        if (sent < body.size() && reply.fPieceDelayMs > 0 &&
            !mWait(path, reply.fPieceDelayMs, false))
            return false;
    }
    // A chunked body ends with the zero-size chunk.
    return !chunked || SendAll(client, "0\r\n\r\n", 5);
}
