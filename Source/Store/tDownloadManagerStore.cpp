// The store's data fetches: catalogue blocks, cover image blocks and preview
// pages, each on a worker of its own that hands its result to the store screen.
// Every reply is read whole into memory, bounded by a cap of its kind; the
// archives are opened from there.

#include "Files/Archives/tIOUnzip.h"
#include "Files/FileSystem.h"
#include "IOInterface/tIOBuffer.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tWorkerCount.h"
#include "Source/Store/tDownloadManager.h"
#include "Source/Store/tKVDAccount.h"
#include "Source/Store/tStoreRequest.h"
#include "Source/Store/tStoreScreen.h"
#include "Source/Store/tStoreTitleBlockInfo.h"
#include "SystemInterface/MicroClock.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/qThread.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace
{

constexpr unsigned long kTitlesPerBlock = tStoreTitleBlockInfo::kTitlesPerBlock;
constexpr unsigned long long kMiB = 1024ULL * 1024ULL;
// The previews' reply starts with a length that is not looked at.
constexpr size_t kPreviewLengthBytes = 12;

std::string UTF8(const tString& text)
{
    const unsigned char* bytes = text.mUTF8Str();
    return bytes != nullptr ? reinterpret_cast<const char*>(bytes) : std::string();
}

tString FromUTF8(const std::string& text)
{
    tString out;
    out.mSetString(reinterpret_cast<const unsigned char*>(text.data()),
                   static_cast<long>(text.size()), kStringEncodingUTF8);
    return out;
}

// A reply's size is the server's word: each kind has a cap, from the settings.
unsigned long long Cap(const char* key, unsigned long long defaultBytes)
{
    if (gSettings == nullptr)
        return defaultBytes;
    const double value =
        gSettings->mGetPrefsDouble(tString(key), static_cast<double>(defaultBytes));
    return value >= 1 ? static_cast<unsigned long long>(value) : defaultBytes;
}

unsigned long long CatalogueReplyCap() { return Cap("StoreCatalogueReplyLimit", 8 * kMiB); }
unsigned long long CoverReplyCap() { return Cap("StoreCoverReplyLimit", 16 * kMiB); }
unsigned long long PreviewReplyCap() { return Cap("StorePreviewReplyLimit", 64 * kMiB); }
unsigned long long CatalogueEntryCap() { return Cap("StoreCatalogueEntryLimit", 32 * kMiB); }

struct tCredentials
{
    tString fUser;
    tString fPassword;
};

tCredentials Credentials()
{
    tCredentials credentials;
    if (tKVDAccount* account = gKvdGlobals.mGetAccount())
    {
        credentials.fUser = account->mGetUserName();
        credentials.fPassword = account->mGetPassword();
    }
    return credentials;
}

tString Number(unsigned long long value)
{
    return FromUTF8(std::to_string(value));
}

// The query of one fetch, its values in the service's order.
tStoreRequest::tFields Query(const tCredentials& credentials, const char* kind,
                             const tString& first, const tString& count, const tString& sortKey)
{
    return {{tString("username"), credentials.fUser},
            {tString("password"), credentials.fPassword},
            {tString("version"), tString("2")},
            {tString("reqtype"), tString(kind)},
            {tString("first"), first},
            {tString("count"), count},
            {tString("sortkeys"), sortKey},
            {tString("fileformat"), tString("ZIP")}};
}

enum eReply
{
    kReplyNone,      // no connection, a bad status, a cut or oversized body
    kReplyErrorPage, // the service answered with an error page
    kReplyBody,      // the body is the reply
};

// Asks and reads the reply whole; skip bytes at its start are dropped before
// the content check.
eReply Fetch(const tStoreRequest::tFields& fields, unsigned long long cap, size_t skip,
             std::vector<unsigned char>& body)
{
    tStoreRequest request(tKvdGlobals::kUserWebServer, tString("/kvd/QueryTitles.cgi"), fields);
    if (!request.mOpen() || request.mHeaderError())
        return kReplyNone;
    if (!request.mReadBody(cap))
        return kReplyNone;
    body = request.mTakeBody();
    body.erase(body.begin(), body.begin() + static_cast<long>(std::min(skip, body.size())));
    if (request.mContentError(body.data(), body.size()))
        return kReplyErrorPage;
    return kReplyBody;
}

// The archive over the bytes, which must outlive it.
std::unique_ptr<tIOUnzip> Archive(std::vector<unsigned char>& bytes)
{
    return std::make_unique<tIOUnzip>(
        new tIOBuffer(bytes.data(), static_cast<unsigned long>(bytes.size())), true);
}

// The catalogue block of one reply body: null when the archive does not hold
// exactly one whole entry of at most the cap whose name carries a stamp.
tStoreTitleBlockInfo* CatalogueBlock(std::vector<unsigned char>& body,
                                     const tDownloadManager::tStoreBlockRequest& request,
                                     unsigned long index)
{
    if (body.empty() || body.size() > 0xFFFFFFFFULL)
        return nullptr;
    std::unique_ptr<tIOUnzip> archive = Archive(body);
    if (!archive->mIsValid())
        return nullptr;
    int entries = 0;
    tString name;
    for (int moved = archive->mGoToFirstFile(&name); moved == 0;
         moved = archive->mGoToNextFile(&name))
        ++entries;
    if (entries != 1 || archive->mGoToFirstFile(&name) != 0)
        return nullptr;
    const uint64_t stamp = tStoreTitleBlockInfo::mStampOfEntryName(name);
    if (stamp == 0 || archive->mOpenCurrentFile() != 0)
        return nullptr;
    // Refused on its word before anything is set aside for it, and while read
    // should it hold more than it said.
    const unsigned long long cap = CatalogueEntryCap();
    const unsigned long long stated = archive->mGetSize();
    if (stated > cap)
        return nullptr;
    // Grown as read, never sized by the entry's word.
    std::vector<char> xml;
    char chunk[16 * 1024];
    for (;;)
    {
        const unsigned long long got = archive->mRead(chunk, sizeof chunk);
        if (got == 0)
            break;
        if (xml.size() + got > cap)
            return nullptr;
        xml.insert(xml.end(), chunk, chunk + got);
    }
    // An entry cut short, or whose bytes fail its checksum, is no block.
    if (xml.size() != stated || !archive->mClose())
        return nullptr;
    auto* block = new tStoreTitleBlockInfo(static_cast<uint32_t>(request.fSerial),
                                           static_cast<uint32_t>(index), nullptr,
                                           request.fSortMode, request.fSearchTerm, stamp, name);
    block->mSetDataCopy(xml.data(), xml.size());
    return block;
}

// "<clock>.zip" in the private cache folder, written with the bytes; empty when
// it cannot be.
std::string WriteTemporaryArchive(const std::vector<unsigned char>& bytes)
{
    tString folder;
    FS_GetSystemDir(kFSTemporaryDir, folder);
    if (folder.mIsEmpty())
        return std::string();
    char name[64];
    std::snprintf(name, sizeof name, "%f.zip", MicroClockTime() / 1e6);
    const std::string path = UTF8(folder) + "/" + name;
    std::FILE* out = std::fopen(path.c_str(), "wbx");
    if (out == nullptr)
        return std::string();
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    ok = std::fclose(out) == 0 && ok;
    if (!ok)
    {
        std::error_code error;
        fs::remove(path, error);
        return std::string();
    }
    return path;
}

// Expands the archive beside itself (entries that escape are refused) and
// deletes it.
void ExpandAndDelete(const std::string& path)
{
    tIOUnzip::mExpandZipFile(FromUTF8(path), nullptr, nullptr);
    std::error_code error;
    fs::remove(path, error);
}

bool SortKey(eSortTitleMode mode, tString& key)
{
    const auto found = gSortModes.find(mode);
    if (found == gSortModes.end())
        return false;
    // The service knows no key for the unsorted catalogue.
    key = mode == kSortNoSort ? tString() : tString(found->second);
    return true;
}

// Counts the worker from before its thread starts; false (the argument
// deleted by the caller) when it did not start.
bool StartWorker(tThreadEntry entry, void* argument)
{
    tMainGameLoop::mGetWorkers().mStarted();
    if (qCreateThread(entry, argument, nullptr))
        return true;
    std::fprintf(stderr, "ComicReader: a store fetch could not start\n");
    tMainGameLoop::mGetWorkers().mEnded();
    return false;
}

} // namespace

bool tDownloadManager::mDownloadStoreTitleXMLBlocks(const std::vector<unsigned long>& blocks,
                                                    eSortTitleMode sortMode,
                                                    const tString& searchTerm,
                                                    unsigned long serial)
{
    auto* request = new tStoreBlockRequest(blocks, sortMode, searchTerm, serial);
    if (StartWorker(&tDownloadManager::mAsyncDownloadStoreTitleBlocks, request))
        return true;
    delete request;
    return false;
}

bool tDownloadManager::mDownloadStoreCoverImageBlock(const std::vector<unsigned long>& imageBlocks,
                                                     eSortTitleMode sortMode,
                                                     const tString& searchTerm)
{
    auto* request = new tStoreBlockRequest(imageBlocks, sortMode, searchTerm, kNoSerial);
    if (StartWorker(&tDownloadManager::mAsyncDownloadStoreCoverImageBlocks, request))
        return true;
    delete request;
    return false;
}

bool tDownloadManager::mDownloadStoreTitlePreviewImages(const tString& bookID)
{
    auto* id = new tString(bookID);
    if (StartWorker(&tDownloadManager::mAsyncDownloadStoreTitlePreviewImages, id))
        return true;
    delete id;
    return false;
}

void* tDownloadManager::mAsyncDownloadStoreTitleBlocks(void* argument)
{
    std::unique_ptr<tStoreBlockRequest> request(static_cast<tStoreBlockRequest*>(argument));
    tString sortKey;
    if (request != nullptr && SortKey(request->fSortMode, sortKey))
    {
        const tCredentials credentials = Credentials();
        std::vector<tStoreTitleBlockInfo*> results;
        for (unsigned long index : request->fBlocks)
        {
            std::vector<unsigned char> body;
            const eReply reply = Fetch(Query(credentials, "STORE",
                                             Number(uint64_t(index) * kTitlesPerBlock),
                                             Number(kTitlesPerBlock), sortKey),
                                       CatalogueReplyCap(), 0, body);
            if (reply == kReplyErrorPage)
                results.push_back(new tStoreTitleBlockInfo(
                    static_cast<uint32_t>(request->fSerial), static_cast<uint32_t>(index),
                    nullptr, request->fSortMode, request->fSearchTerm, 0, tString()));
            else if (reply == kReplyBody)
                if (tStoreTitleBlockInfo* block = CatalogueBlock(body, *request, index))
                    results.push_back(block);
        }
        tStoreScreen::mSetDonwloadedTitleXMLs(results);
    }
    request.reset();
    tMainGameLoop::mGetWorkers().mEnded();
    return nullptr;
}

tString tDownloadManager::mBookIDOfImageEntry(const tString& name)
{
    const std::string text = UTF8(name);
    constexpr size_t kIDLength = 22;
    if (text.size() < 4 + kIDLength + 1 || text[3] != '/' || text[4 + kIDLength] != '/')
        return tString();
    const std::string id = text.substr(4, kIDLength);
    for (char c : id)
    {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain)
            return tString();
    }
    if (text.compare(0, 3, id, 0, 3) != 0)
        return tString();
    return FromUTF8(id);
}

void* tDownloadManager::mAsyncDownloadStoreCoverImageBlocks(void* argument)
{
    std::unique_ptr<tStoreBlockRequest> request(static_cast<tStoreBlockRequest*>(argument));
    tString sortKey;
    if (request != nullptr && SortKey(request->fSortMode, sortKey))
    {
        const tCredentials credentials = Credentials();
        for (unsigned long index : request->fBlocks)
        {
            std::vector<unsigned char> body;
            if (Fetch(Query(credentials, "IMAGES", Number(uint64_t(index) * kTitlesPerImageBlock),
                            Number(kTitlesPerImageBlock), tString()),
                      CoverReplyCap(), 0, body) != kReplyBody ||
                body.empty())
                continue;
            std::vector<tString> ids;
            std::set<std::string> seen;
            {
                std::unique_ptr<tIOUnzip> archive = Archive(body);
                if (!archive->mIsValid())
                    continue;
                tString name;
                for (int moved = archive->mGoToFirstFile(&name); moved == 0;
                     moved = archive->mGoToNextFile(&name))
                {
                    const tString id = mBookIDOfImageEntry(name);
                    if (id.mIsEmpty())
                        continue;
                    if (seen.insert(UTF8(id)).second)
                        ids.push_back(id);
                }
            }
            const std::string path = WriteTemporaryArchive(body);
            if (path.empty())
                continue;
            ExpandAndDelete(path);
            tStoreScreen::mSetDonwloadedTitleImages(ids);
        }
    }
    request.reset();
    tMainGameLoop::mGetWorkers().mEnded();
    return nullptr;
}

void* tDownloadManager::mAsyncDownloadStoreTitlePreviewImages(void* argument)
{
    std::unique_ptr<tString> bookID(static_cast<tString*>(argument));
    if (bookID != nullptr)
    {
        tStoreRequest::tFields fields = Query(Credentials(), "PREVIEWS", tString(), tString(),
                                              tString());
        fields.push_back({tString("titles"), *bookID});
        std::vector<unsigned char> body;
        if (Fetch(fields, PreviewReplyCap(), kPreviewLengthBytes, body) == kReplyBody)
        {
            bool opens = false;
            if (!body.empty())
            {
                std::unique_ptr<tIOUnzip> archive = Archive(body);
                opens = archive->mIsValid() && archive->mGoToFirstFile(nullptr) == 0 &&
                        archive->mOpenCurrentFile() == 0;
            }
            if (opens)
            {
                const std::string path = WriteTemporaryArchive(body);
                if (!path.empty())
                    ExpandAndDelete(path);
            }
            tStoreScreen::mSetDownloadedPreviewImages();
        }
    }
    bookID.reset();
    tMainGameLoop::mGetWorkers().mEnded();
    return nullptr;
}
