// A 100 MB store book (the store-book writer's book with a chapter of
// incompressible noise) delivered by the local store servers: through the
// download manager, from its first delivery request until the archive is
// whole on disk, beside a bare libcurl easy transfer of the same delivery URL
// into a file, in the same run; best of three each. The manager must move at
// least 0.8 times the bare rate; its time until the book is unpacked (state 6)
// is printed beside.

#include "IOInterface/Web/tIOCurlWebFile.h"
#include "IOInterface/tests/tScopedEnvironment.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Store/tDownloadManager.h"
#include "Source/Store/tKVDAccount.h"
#include "Source/Store/tStoreRequest.h"
#include "Source/tests/support/tLocalServices.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "tBenchVerdict.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace
{

using tClock = std::chrono::steady_clock;
// 100 << 20 is 104,857,600 bytes, a multiple of 8, so the eight-byte noise loop in main fills
// every byte. The printed size comes from the manager's total in units of 1e6, so it reads a
// little above 100 once the rest of the archive is added.
constexpr size_t kNoiseBytes = size_t(100) << 20;
constexpr int kRounds = 3;

// Copies the std::string's bytes, taken as UTF-8, into a tString; the length is cast to long for
// mSetString.
tString Text(const std::string& utf8)
{
    tString out;
    out.mSetString(reinterpret_cast<const unsigned char*>(utf8.data()),
                   static_cast<long>(utf8.size()), kStringEncodingUTF8);
    return out;
}

double Seconds(tClock::duration span)
{
    return std::chrono::duration<double>(span).count();
}

// -1 in either time field means that point was never reached in the round; main keeps only times
// above zero.
struct tRound
{
    double fDeliverySeconds = -1;
    double fCompletedSeconds = -1;
    unsigned long long fBytes = 0;
};

// One download through the manager, framed as the main loop frames it.
tRound ManagerRound(tLocalServices& users, const std::string& id)
{
    tRound round;
    // Delivery requests already counted, from earlier rounds, so that only a request made during
    // this round sets asked.
    const size_t earlier = users.mRequestCount("/kvd/DownloadBook.cgi");
    tDownloadManager manager(nullptr);
    auto* item = new tDownloadItem;
    item->mSetDownloadID(Text(id));
    manager.mAddDownloadItem(item);
    // The item is queued only after the manager holds it, so the first mUpdate finds it waiting.
    item->mSetDownloadState(kDownloadQueued);
    const tClock::time_point start = tClock::now();
    // Five minutes at most; on timeout both times stay -1 and the round counts for nothing.
    const tClock::time_point give_up = start + std::chrono::minutes(5);
    tClock::time_point delivery{};
    bool asked = false;
    while (tClock::now() < give_up)
    {
        // One step of the manager per pass, as one frame of the main loop would give it.
        manager.mUpdate(0);
        if (!asked && users.mRequestCount("/kvd/DownloadBook.cgi") > earlier)
        {
            asked = true;
            delivery = tClock::now();
        }
        const unsigned long long total = item->mGetTotalSizeInBytes();
        // Taken once, on the first pass where a known total has been fully received. It is
        // measured from the delivery request if one was seen, else from the round's start.
        if (round.fDeliverySeconds < 0 && total > 0 && item->mGetBytesDownloaded() == total)
        {
            round.fDeliverySeconds = Seconds(tClock::now() - (asked ? delivery : start));
            round.fBytes = total;
        }
        const eDownloadState state = item->mGetDownloadState();
        // Unlike the delivery time, this is measured from the start of the round, so it includes
        // the request and the unpacking.
        if (state == kDownloadCompleted)
        {
            round.fCompletedSeconds = Seconds(tClock::now() - start);
            break;
        }
        // A failed or canceled item ends the round; fDeliverySeconds may still be set if every
        // byte had arrived.
        if (state == kDownloadFailed || state == kDownloadCanceled)
            break;
        // The pause lets each check of state or bytes come up to about a millisecond late.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return round;
}

// libcurl write callback: curl passes size 1, so fwrite's item count equals the bytes written. A
// short write makes curl_easy_perform fail with CURLE_WRITE_ERROR.
size_t WriteToFile(char* data, size_t size, size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file));
}

// The same delivery URL, a fresh token, a bare easy transfer to a file.
double BareRound(const std::string& id, const std::string& folder, unsigned long long& bytes)
{
    // A purchase on the user web server; its body is the delivery token that the download request
    // below must carry.
    tStoreRequest purchase(tKvdGlobals::kUserWebServer, tString("/kvd/Purchase.cgi"),
                           {{tString("username"), tString("reader")},
                            {tString("password"), tString("Secret99")},
                            {tString("version"), tString("2")},
                            {tString("ecommerceID"), tString("1")},
                            {tString("kvdID"), Text(id)}});
    // Any failure here returns -1, which main drops because it keeps only positive times.
    if (!purchase.mOpen() || purchase.mHeaderError() || !purchase.mReadBody(1999))
        return -1;
    const std::string token(purchase.mGetBody().begin(), purchase.mGetBody().end());
    tString url;
    gKvdGlobals.mFormURL(
        tKvdGlobals::kAssetDeliveryServer, tString("/kvd/DownloadBook.cgi"), url);
    // The delivery server's DownloadBook URL plus the query. startByte 0 asks for the whole
    // archive from its first byte, as the manager's first request would.
    const std::string address =
        reinterpret_cast<const char*>(url.mUTF8Str()) + std::string("?") +
        reinterpret_cast<const char*>(
            tStoreRequest::mFormQuery({{tString("username"), tString("reader")},
                                       {tString("password"), tString("Secret99")},
                                       {tString("version"), tString("2")},
                                       {tString("token"), Text(token)},
                                       {tString("startByte"), tString("0")},
                                       {tString("kvdID"), Text(id)}})
                .mUTF8Str());
    const std::string path = folder + "/bare.zip";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return -1;
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, file);
    // Only curl_easy_perform is timed: the purchase, handle setup and file opening stay outside,
    // just as the manager's time starts at its delivery request.
    const tClock::time_point start = tClock::now();
    const CURLcode result = curl_easy_perform(handle);
    const double seconds = Seconds(tClock::now() - start);
    curl_off_t got = 0;
    // Bytes come from curl's own count of received body bytes, not from the file size.
    curl_easy_getinfo(handle, CURLINFO_SIZE_DOWNLOAD_T, &got);
    curl_easy_cleanup(handle);
    std::fclose(file);
    // The file is removed each round, so every round writes into a new file.
    std::filesystem::remove(path);
    bytes = static_cast<unsigned long long>(got);
    // bytes is set even on failure, but main takes it only together with a positive time.
    return result == CURLE_OK ? seconds : -1;
}

} // namespace

int main()
{
    tIOCurlWebFile::mInitializeLibrary();
    tBenchVerdict verdict;
    tTestTempFolder folder;
    // HOME and the XDG folders point into the temporary folder, so the user data folder and the
    // library created next land there.
    tScopedEnvironment environment;
    environment.mSet("HOME", folder.mPathOf("home"));
    environment.mSet("XDG_DOCUMENTS_DIR", folder.mPathOf("Documents"));
    environment.mSet("XDG_CONFIG_HOME", folder.mPathOf("config"));
    environment.mSet("XDG_CACHE_HOME", folder.mPathOf("cache"));
    gKvdGlobals.mMakeUserDataFolder();
    gKvdGlobals.mCreateLibrary();

    tLocalStoreServices services;
    if (!folder.mIsValid() || !services.mStart(folder.mPathOf("state")))
    {
        verdict.mFailed("the local store servers");
        return verdict.mFinish();
    }
    // The preferences name the two local servers' addresses; gSettings must point to them before
    // mLoadIPAddresses reads them. It is reset at the end, before settings goes out of scope.
    tPreferences settings(static_cast<const char*>(nullptr));
    settings.mSetPrefsString(tString("KvdUsrWebSvr"), Text(services.fUsers.mAddress()));
    settings.mSetPrefsString(tString("KvdAsmDelSvr"), Text(services.fAssets.mAddress()));
    gSettings = &settings;
    gKvdGlobals.mLoadIPAddresses();
    gKvdGlobals.mGetAccount()->mSetUserName(tString("reader"));
    gKvdGlobals.mGetAccount()->mSetPassword(tString("Secret99"));
    // The loop is marked logged in so the manager can work on the account set just above.
    tMainGameLoop loop;
    loop.mMarkLoggedIn();

    const std::string id = tLocalServices::mBookID(1);
    StoreBook::tBookData book;
    book.fTexts = {{"LXI", id}, {"BKN", "The Heavy Book"}};
    book.fChapters = {StoreBook::PlainChapter("chapter1.kvd", 2)};
    StoreBook::tBytes noise(kNoiseBytes);
    // A fixed seed and three xorshift steps per word give the same incompressible bytes on every
    // run.
    uint64_t seed = 0x9E3779B97F4A7C15ULL;
    for (size_t i = 0; i + 8 <= noise.size(); i += 8)
    {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        std::memcpy(noise.data() + i, &seed, 8);
    }
    book.fChapters[0].fExtraMembers.emplace_back("pages.bin", std::move(noise));
    // The book is written into the users server's state folder under its ID; an empty result means
    // the write failed.
    if (StoreBook::WriteStoreBook(services.fUsers.mStateFolder() + "/books/" + id, book).empty())
    {
        verdict.mFailed("writing the book");
        return verdict.mFinish();
    }

    double bestManager = -1, bestCompleted = -1, bestBare = -1;
    unsigned long long managerBytes = 0, bareBytes = 0;
    // Manager and bare rounds alternate, so both meet the same servers and disk state in each
    // round.
    for (int i = 0; i < kRounds; ++i)
    {
        const tRound round = ManagerRound(services.fUsers, id);
        // The best round is the fastest positive one; its byte count is kept with it so the rate
        // pairs bytes and time from the same round.
        if (round.fDeliverySeconds > 0 &&
            (bestManager < 0 || round.fDeliverySeconds < bestManager))
        {
            bestManager = round.fDeliverySeconds;
            managerBytes = round.fBytes;
        }
        if (round.fCompletedSeconds > 0 &&
            (bestCompleted < 0 || round.fCompletedSeconds < bestCompleted))
            bestCompleted = round.fCompletedSeconds;
        unsigned long long bytes = 0;
        const double bare = BareRound(id, folder.mPathOf(""), bytes);
        if (bare > 0 && (bestBare < 0 || bare < bestBare))
        {
            bestBare = bare;
            bareBytes = bytes;
        }
    }
    gSettings = nullptr;

    // Rate in MB/s: for example, 105,000,000 bytes in 2.0 s gives 52.5.
    const double managerRate = bestManager > 0 ? managerBytes / bestManager / 1e6 : -1;
    const double bareRate = bestBare > 0 ? bareBytes / bestBare / 1e6 : -1;
    std::printf("A %.0f MB book from the local store servers, best of %d:\n",
                managerBytes / 1e6, kRounds);
    verdict.mShow("bare libcurl transfer to a file", bareRate, "MB/s");
    verdict.mShow("manager: delivery request to whole archive", managerRate, "MB/s");
    verdict.mShow("manager: until the book is unpacked (6)", bestCompleted, "s");
    // The manager must reach at least 0.8 of the bare rate; against a bare 100 MB/s it needs 80
    // MB/s.
    verdict.mAtLeast("manager rate / bare rate", tBenchVerdict::mRatio(managerRate, bareRate),
                     0.8);
    return verdict.mFinish();
}
