/*
 * Runs the store's Python test server as a child process and reads and writes the state folder it
 * serves from. mStart spawns the interpreter with one pipe as its standard input and another as
 * its standard output, waits for a "PORT n" line on the output, and keeps the write end of the
 * input pipe until mStop. The state helpers write whole files aside and rename them into place.
 * mRequests parses the request log line by line with a small JSON reader. The port and address are
 * valid only after a successful mStart, while the state helpers work on the folder regardless.
 */
#include "tLocalServices.h"

#include "StringsAndText/qUnicode.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Handed to posix_spawn so the server inherits this process's environment.
extern char** environ;

namespace
{

// JSON as far as the server and the state files use it: objects (in their order),
// arrays, strings, and numbers, booleans and null kept as their text.
struct tJson
{
    // kText holds numbers, booleans and null alike as their source text, so callers cannot tell
    // them apart.
    enum eKind
    {
        kNull,
        kText,
        kString,
        kArray,
        kObject
    };
    // fText serves kString and kText, fItems arrays and fMembers objects; members keep source
    // order and duplicates are kept.
    eKind fKind = kNull;
    std::string fText;
    std::vector<tJson> fItems;
    std::vector<std::pair<std::string, tJson>> fMembers;

    // Linear search returning the first member of that name; null when absent, and for anything
    // that is not an object, since its fMembers is empty.
    const tJson* mMember(const std::string& name) const
    {
        for (const auto& member : fMembers)
            if (member.first == name)
                return &member.second;
        return nullptr;
    }
};

// Code points above 0xFFFF go through the supplementary encoder, all others through the
// single-unit one; only the n bytes written are appended.
void AppendUTF8(std::string& out, uint32_t c)
{
    uint8_t bytes[4];
    const size_t n = c > 0xFFFF ? qUTF8EncodeSupplementary(c, bytes) : qUTF8EncodeUnit(c, bytes);
    out.append(reinterpret_cast<const char*>(bytes), n);
}

// Holds a reference to the text, which must outlive the reader; the temporaries passed in by the
// callers live until the end of their full expression.
class tJsonReader
{
public:
    explicit tJsonReader(const std::string& text) : fText(text) {}

    // True only when one value parsed and nothing but whitespace follows it; on failure out may
    // already hold what was read before the error.
    bool mRead(tJson& out)
    {
        const bool ok = mValue(out, 0);
        mSpace();
        return ok && fAt == fText.size();
    }

private:
    void mSpace()
    {
        while (fAt < fText.size() && std::strchr(" \t\r\n", fText[fAt]) != nullptr)
            ++fAt;
    }

    // Needs four characters left and takes either letter case, e.g. "00e9" gives 0xE9; fAt moves
    // past the digits it read even when it fails.
    bool mHex4(uint32_t& out)
    {
        if (fAt + 4 > fText.size())
            return false;
        out = 0;
        for (int i = 0; i < 4; ++i)
        {
            const char c = fText[fAt++];
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // Appends to out without clearing it; raw bytes are copied as they are, and an unterminated
    // string fails.
    bool mString(std::string& out)
    {
        if (fAt >= fText.size() || fText[fAt] != '"')
            return false;
        ++fAt;
        while (fAt < fText.size())
        {
            const char c = fText[fAt++];
            if (c == '"')
                return true;
            if (c != '\\')
            {
                out += c;
                continue;
            }
            if (fAt >= fText.size())
                return false;
            const char e = fText[fAt++];
            switch (e)
            {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u':
            {
                uint32_t c1 = 0;
                if (!mHex4(c1))
                    return false;
                if (c1 >= 0xD800 && c1 < 0xDC00 && fAt + 1 < fText.size() && fText[fAt] == '\\' &&
                    fText[fAt + 1] == 'u')
                {
                    // When the second escape is not a low surrogate, the position returns here so
                    // that escape is read again on its own, and the high surrogate is encoded
                    // alone.
                    const size_t back = fAt;
                    fAt += 2;
                    uint32_t c2 = 0;
                    if (mHex4(c2) && c2 >= 0xDC00 && c2 < 0xE000)
                        c1 = 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00);
                    else
                        fAt = back;
                }
                AppendUTF8(out, c1);
                break;
            }
            default:
                out += e;
                break;
            }
        }
        return false;
    }

    // Dispatches on the first non-space character; nesting deeper than 64 levels fails, which
    // bounds the recursion.
    bool mValue(tJson& out, int depth)
    {
        if (depth > 64)
            return false;
        mSpace();
        if (fAt >= fText.size())
            return false;
        const char c = fText[fAt];
        if (c == '"')
        {
            out.fKind = tJson::kString;
            return mString(out.fText);
        }
        if (c == '[')
        {
            out.fKind = tJson::kArray;
            ++fAt;
            mSpace();
            if (fAt < fText.size() && fText[fAt] == ']')
                return ++fAt, true;
            for (;;)
            {
                tJson item;
                if (!mValue(item, depth + 1))
                    return false;
                out.fItems.push_back(std::move(item));
                mSpace();
                if (fAt < fText.size() && fText[fAt] == ',')
                {
                    ++fAt;
                    continue;
                }
                // After an item, anything but a comma must be the closing bracket; "[1,]" fails
                // because the empty scalar run before "]" is rejected.
                return fAt < fText.size() && fText[fAt++] == ']';
            }
        }
        if (c == '{')
        {
            out.fKind = tJson::kObject;
            ++fAt;
            mSpace();
            if (fAt < fText.size() && fText[fAt] == '}')
                return ++fAt, true;
            for (;;)
            {
                mSpace();
                std::string name;
                // A member name must be a string, so a trailing comma before "}" fails here.
                if (!mString(name))
                    return false;
                mSpace();
                if (fAt >= fText.size() || fText[fAt++] != ':')
                    return false;
                tJson value;
                if (!mValue(value, depth + 1))
                    return false;
                out.fMembers.emplace_back(std::move(name), std::move(value));
                mSpace();
                if (fAt < fText.size() && fText[fAt] == ',')
                {
                    ++fAt;
                    continue;
                }
                return fAt < fText.size() && fText[fAt++] == '}';
            }
        }
        // Anything else is the run of characters up to a delimiter, taken unchecked as text
        // ("true", "-1.5e3"); an empty run fails.
        const size_t from = fAt;
        while (fAt < fText.size() && std::strchr(",]} \t\r\n", fText[fAt]) == nullptr)
            ++fAt;
        out.fKind = tJson::kText;
        out.fText = fText.substr(from, fAt - from);
        return fAt > from;
    }

    const std::string& fText;
    size_t fAt = 0;
};

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (const unsigned char c : text)
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (c < 0x20)
        {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\u%04x", c);
            out += escape;
        }
        else
        {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Empty when the file cannot be opened, since the unopened buffer yields no characters.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parent folders are created first; every error is ignored, so a failed write leaves the old file
// or none.
void WriteWhole(const std::string& path, const std::string& bytes)
{
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // Written aside and moved in, so that the server never reads half a file.
    const std::string aside = path + ".writing";
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The rename replaces any existing file in one step.
    std::filesystem::rename(aside, path, ignored);
}

// Reads one line from the descriptor within the time; empty when none came.
std::string ReadLine(int descriptor, std::chrono::milliseconds within)
{
    std::string line;
    const auto end = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < end)
    {
        pollfd ready{descriptor, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        // The timeout is at least 1 ms so the last fraction before the deadline still waits
        // instead of spinning; timeouts and poll errors just retry until the deadline.
        if (::poll(&ready, 1, static_cast<int>(std::max<long long>(1, left.count()))) <= 0)
            continue;
        char c = 0;
        // One byte at a time, so nothing after the newline is consumed.
        const ssize_t got = ::read(descriptor, &c, 1);
        // End of file or a read error ends the wait; a line without its newline counts as none.
        if (got <= 0)
            break;
        if (c == '\n')
            return line;
        line += c;
    }
    return std::string();
}

} // namespace

// Empty both when the name is absent and when its value is empty; mHasField tells the two apart.
std::string tLocalServiceRequest::mField(const std::string& name) const
{
    for (const auto& field : fFields)
        if (field.first == name)
            return field.second;
    return std::string();
}

bool tLocalServiceRequest::mHasField(const std::string& name) const
{
    for (const auto& field : fFields)
        if (field.first == name)
            return true;
    return false;
}

tLocalServices::~tLocalServices()
{
    mStop();
}

bool tLocalServices::mStart(const std::string& stateFolder, const std::string& name)
{
    // Stopping first lets one object be restarted on another folder or name.
    mStop();
    fState = stateFolder;
    fName = name;
    std::error_code ignored;
    std::filesystem::create_directories(fState, ignored);

    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    // Close-on-exec keeps the parent's ends out of the child; only the dup2 copies on standard
    // input and output survive the exec, so fLifeline is the input pipe's only writer.
    if (::pipe2(input, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(output, O_CLOEXEC) != 0)
    {
        ::close(input[0]);
        ::close(input[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);

    const std::string python = OSTREL_PYTHON3;
    const std::string script = OSTREL_LOCAL_SERVICES_SCRIPT;
    // Isolated and without site packages: the server needs only the standard
    // library, and starts faster so.
    std::vector<std::string> words = {python,    "-I",   "-S",     script,
                                      "--state", fState, "--name", fName};
    // argv points into words, which must stay alive until posix_spawn has run.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so the interpreter must be given as a path.
    const int spawned =
        ::posix_spawn(&pid, python.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    if (spawned != 0)
    {
        ::close(input[1]);
        ::close(output[0]);
        return false;
    }
    fPid = pid;
    fLifeline = input[1];

    const std::string line = ReadLine(output[0], std::chrono::seconds(20));
    ::close(output[0]);
    // A prefix test: "PORT 40123" gives port 40123.
    if (line.rfind("PORT ", 0) == 0)
        fPort = std::atoi(line.c_str() + 5);
    // fPort was reset to 0 by the first mStop, so no line, a wrong prefix or an unparsable number
    // all stop the child and fail.
    if (fPort <= 0)
    {
        mStop();
        return false;
    }
    return true;
}

// Sends SIGTERM, then polls waitpid every millisecond for up to 5 s before sending SIGKILL and
// waiting; the child is reaped either way. With no child it only resets the fields, so repeated
// calls do nothing further.
void tLocalServices::mStop()
{
    if (fPid > 0)
    {
        ::kill(fPid, SIGTERM);
        int status = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (::waitpid(fPid, &status, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() > end)
            {
                ::kill(fPid, SIGKILL);
                ::waitpid(fPid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    fPid = -1;
    fPort = 0;
    if (fLifeline >= 0)
        ::close(fLifeline);
    fLifeline = -1;
}

std::string tLocalServices::mAddress(const std::string& scenarios) const
{
    std::string address = "http://127.0.0.1:" + std::to_string(fPort);
    if (!scenarios.empty())
        address += (scenarios[0] == '/' ? "" : "/") + scenarios;
    return address;
}

// Removes every entry but keeps the folder itself; a missing folder gives an empty iteration.
void tLocalServices::mClearState() const
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(fState, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

// Rewrites accounts.json as an object mapping user to password and optional reply. Other users
// keep their order, but only those two members survive; the same user is dropped and re-added
// last, and an empty exactReply writes no reply.
void tLocalServices::mAddAccount(const std::string& user, const std::string& password,
                                 const std::string& exactReply) const
{
    tJson accounts;
    // The parse result is ignored: a missing file adds only this user, and a damaged one keeps the
    // members read before the error.
    tJsonReader(ReadWhole(fState + "/accounts.json")).mRead(accounts);
    std::ostringstream out;
    out << "{";
    bool first = true;
    for (const auto& member : accounts.fMembers)
    {
        if (member.first == user)
            continue;
        const tJson* kept = member.second.mMember("password");
        const tJson* reply = member.second.mMember("reply");
        out << (first ? "" : ",") << Quoted(member.first)
            << ":{\"password\":" << Quoted(kept != nullptr ? kept->fText : "");
        if (reply != nullptr)
            out << ",\"reply\":" << Quoted(reply->fText);
        out << "}";
        first = false;
    }
    out << (first ? "" : ",") << Quoted(user) << ":{\"password\":" << Quoted(password);
    if (!exactReply.empty())
        out << ",\"reply\":" << Quoted(exactReply);
    out << "}}";
    WriteWhole(fState + "/accounts.json", out.str());
}

// Replaces the whole catalogue file with the two numbers.
void tLocalServices::mSetCatalogue(size_t titles, unsigned long long stamp) const
{
    WriteWhole(fState + "/catalogue.json", "{\"titles\":" + std::to_string(titles) +
                                               ",\"stamp\":" + std::to_string(stamp) + "}");
}

// The file holds the status line, a newline, then the body.
void tLocalServices::mWriteReply(const std::string& endpoint, const std::string& statusLine,
                                 const std::string& body) const
{
    WriteWhole(fState + "/replies/" + endpoint, statusLine + "\n" + body);
}

void tLocalServices::mRemoveReply(const std::string& endpoint) const
{
    std::error_code ignored;
    std::filesystem::remove(fState + "/replies/" + endpoint, ignored);
}

void tLocalServices::mWriteFile(const std::string& relative, const std::string& bytes) const
{
    WriteWhole(fState + "/" + relative, bytes);
}

// Each log line is one JSON object; lines that do not parse as objects, such as a half-written
// last one, are skipped. Only two-element field pairs are kept, and absent members leave their
// fields empty.
std::vector<tLocalServiceRequest> tLocalServices::mRequests() const
{
    std::vector<tLocalServiceRequest> requests;
    std::istringstream lines(ReadWhole(fState + "/requests.jsonl"));
    std::string line;
    while (std::getline(lines, line))
    {
        tJson json;
        if (!tJsonReader(line).mRead(json) || json.fKind != tJson::kObject)
            continue;
        tLocalServiceRequest request;
        if (const tJson* server = json.mMember("server"))
            request.fServer = server->fText;
        if (const tJson* path = json.mMember("path"))
            request.fPath = path->fText;
        if (const tJson* scenarios = json.mMember("scenarios"))
            for (const tJson& scenario : scenarios->fItems)
                request.fScenarios.push_back(scenario.fText);
        if (const tJson* fields = json.mMember("fields"))
            for (const tJson& field : fields->fItems)
                if (field.fItems.size() == 2)
                    request.fFields.emplace_back(field.fItems[0].fText, field.fItems[1].fText);
        requests.push_back(std::move(request));
    }
    return requests;
}

// Exact path match; the whole log is read and parsed again on each call.
size_t tLocalServices::mRequestCount(const std::string& path) const
{
    size_t count = 0;
    for (const tLocalServiceRequest& request : mRequests())
        if (request.fPath == path)
            ++count;
    return count;
}

// The count is checked before the deadline, so a condition already met returns true even with a
// zero wait; otherwise it polls every millisecond.
bool tLocalServices::mWaitForRequests(const std::string& path, size_t n,
                                      std::chrono::milliseconds within) const
{
    const auto end = std::chrono::steady_clock::now() + within;
    for (;;)
    {
        if (mRequestCount(path) >= n)
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The index is zero-padded to six digits before the fixed suffix: 42 gives
// "000042_KvdStoreTitle00"; indices from 1000000 up give longer ids.
std::string tLocalServices::mBookID(size_t index)
{
    char id[32];
    std::snprintf(id, sizeof(id), "%06zu_KvdStoreTitle00", index);
    return id;
}

// Binding loopback port 0 lets the system choose a free port, read back through getsockname;
// closing the socket leaves nothing listening there. Falls back to 9 when any step fails.
int tLocalServices::mUnusedPort()
{
    // A port the system hands out and that is closed again at once.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0)
        return 9;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof(address);
    int port = 9;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}
