#pragma once

// tLocalServices: the store's web service for the tests, one LocalServices.py
// server started on 127.0.0.1 on a free port and stopped by its process id (also
// when the test program ends without stopping it: the server ends when the pipe
// it was given as standard input closes). Its state is a folder, read afresh for
// every request; the helpers below write it. Servers started on one folder share
// its accounts, catalogue, books, tokens, reply files and request log.
//
// Scenarios are the leading path segments of the address ("status-404",
// "slow-200", …; LocalServices.py lists them), so a test points the service
// setting at mAddress("status-404/reasonless") to have every request of that
// address answered so.

#include <chrono>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// One logged request.
struct tLocalServiceRequest
{
    std::string fServer;
    std::string fPath;
    std::vector<std::string> fScenarios;
    // The query's decoded name and value pairs, in order.
    std::vector<std::pair<std::string, std::string>> fFields;

    // The first value of the name; empty when it is absent.
    std::string mField(const std::string& name) const;
    bool mHasField(const std::string& name) const;
};

class tLocalServices
{
public:
    tLocalServices() = default;
    ~tLocalServices();
    tLocalServices(const tLocalServices&) = delete;
    tLocalServices& operator=(const tLocalServices&) = delete;

    // Starts the server on the folder (made when missing), logging as name. False
    // when it did not come up within a few seconds.
    bool mStart(const std::string& stateFolder, const std::string& name);
    void mStop();
    bool mIsRunning() const { return fPid > 0; }

    int mPort() const { return fPort; }
    const std::string& mName() const { return fName; }
    const std::string& mStateFolder() const { return fState; }
    // "http://127.0.0.1:<port>", then "/" and the scenario segments when given.
    std::string mAddress(const std::string& scenarios = std::string()) const;

    // The state folder. mClearState empties it (accounts, catalogue, files, reply
    // files and the log) for the next test.
    void mClearState() const;
    void mAddAccount(const std::string& user, const std::string& password,
                     const std::string& exactReply = std::string()) const;
    void mSetCatalogue(size_t titles, unsigned long long stamp = 1234567890ULL) const;
    // The reply of every request of an endpoint ("UserLogin.cgi") until removed: a
    // status line ("HTTP/1.1 404 Not Found", or "404 Not Found") and the body.
    void mWriteReply(const std::string& endpoint, const std::string& statusLine,
                     const std::string& body) const;
    void mRemoveReply(const std::string& endpoint) const;
    // A file under the folder: "images/…", "previews/…", "books/…", the content
    // server's "KVD_Content/…" and the news feed's "feed.xml".
    void mWriteFile(const std::string& relative, const std::string& bytes) const;

    std::vector<tLocalServiceRequest> mRequests() const;
    // Requests of the path ("/kvd/UserLogin.cgi"), by any server of the folder.
    size_t mRequestCount(const std::string& path) const;
    bool mWaitForRequests(const std::string& path, size_t n,
                          std::chrono::milliseconds within) const;

    // The catalogue's book id of a title, 22 characters.
    static std::string mBookID(size_t index);
    // A loopback port where nothing listens: connections to it are refused.
    static int mUnusedPort();

private:
    std::string fState;
    std::string fName;
    pid_t fPid = -1;
    int fPort = 0;
    // The write end of the server's standard input.
    int fLifeline = -1;
};

// The store's two servers on one state folder, named as their settings are:
// "KvdUsrWebSvr" (log-in, accounts, catalogue, purchases) and "KvdAsmDelSvr"
// (book deliveries).
struct tLocalStoreServices
{
    bool mStart(const std::string& stateFolder)
    {
        return fUsers.mStart(stateFolder, "KvdUsrWebSvr") &&
               fAssets.mStart(stateFolder, "KvdAsmDelSvr");
    }

    tLocalServices fUsers;
    tLocalServices fAssets;
};
