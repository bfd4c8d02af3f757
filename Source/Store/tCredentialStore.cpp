/*
 * Picks the credential store the application builds, and runs one store's blocking calls on a
 * single background thread. mMake copies the maker under its own lock and falls back to the Secret
 * Service store when the maker is empty. A tCredentialWorker and its thread share one tShared
 * through a shared_ptr: the owner queues jobs under fLock and signals fChanged, and the thread
 * pops them in order and runs each with the lock released. A lookup's answer is written back only
 * if no newer lookup has started since. The thread starts with the first queued job, and the
 * destructor drops lookups, waits up to kFinishSeconds, then cancels and waits for the thread to
 * end.
 */
#include "Source/Store/tCredentialStore.h"

#include "Source/Store/tSecretServiceCredentialStore.h"
#include "SystemInterface/qThread.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>

namespace
{

std::mutex& MakerLock()
{
    // A function-local static is built on its first call, so mSetMaker and mMake work even when
    // they run during other static initialisation.
    static std::mutex lock;
    return lock;
}

tCredentialStore::tMaker& Maker()
{
    static tCredentialStore::tMaker maker;
    return maker;
}

enum eJobKind : int
{
    kJobLoad = 0,
    kJobSave,
    kJobForget,
};

} // namespace

tCredentialStore::~tCredentialStore() = default;

void tCredentialStore::mSetMaker(tMaker maker)
{
    std::lock_guard<std::mutex> lock(MakerLock());
    Maker() = std::move(maker);
}

std::unique_ptr<tCredentialStore> tCredentialStore::mMake()
{
    tMaker maker;
    {
        std::lock_guard<std::mutex> lock(MakerLock());
        // The maker is copied under the lock and called outside it, so a maker that blocks, or
        // that calls mSetMaker itself, does not hold the lock while it runs.
        maker = Maker();
    }
    if (maker)
        return maker();
    // An empty maker, whether never set or reset by a test, gives the Secret Service store.
    return std::make_unique<tSecretServiceCredentialStore>();
}

// ---------------------------------------------------------------------------
// The worker

// What the thread and the owner share; the thread holds it too, so that nothing
// it touches goes away under it.
struct tCredentialWorker::tShared
{
    struct tJob
    {
        int fKind = kJobLoad;
        tString fUser;
        tString fPassword;
        // Only loads get a generation. mRun compares it with tShared::fGeneration so that only the
        // newest lookup's answer is kept.
        uint64_t fGeneration = 0;
    };

    std::unique_ptr<tCredentialStore> fStore;
    mutable std::mutex fLock;
    mutable std::condition_variable fChanged;
    std::deque<tJob> fJobs;
    // The job under way, when fBusy.
    bool fBusy = false;
    int fBusyKind = kJobLoad;
    bool fThreadStarted = false;
    bool fThreadRunning = false;
    bool fClosing = false;
    // Set when the owner gives up waiting: what is left is dropped.
    bool fDropAll = false;
    eLookup fLookup = kLookupNone;
    tString fLoaded;
    // The generation of the newest load queued; mQueue raises it by one for each load.
    uint64_t fGeneration = 0;

    // Idle means nothing is queued and no store call is running; mWaitForIdle and the destructor
    // wait on this through fChanged.
    bool mIdle() const { return fJobs.empty() && !fBusy; }
};

tCredentialWorker::tCredentialWorker(std::unique_ptr<tCredentialStore> store)
    : fShared(std::make_shared<tShared>())
{
    fShared->fStore = std::move(store);
}

tCredentialWorker::~tCredentialWorker()
{
    tShared& shared = *fShared;
    std::unique_lock<std::mutex> lock(shared.fLock);
    shared.fClosing = true;
    // Lookups still queued are not wanted any more.
    for (auto it = shared.fJobs.begin(); it != shared.fJobs.end();)
        it = it->fKind == kJobLoad ? shared.fJobs.erase(it) : it + 1;
    shared.fChanged.notify_all();
    // Without a thread nothing else needs waiting for.
    if (!shared.fThreadStarted)
        return;
    // Nor is one under way, unless saves wait behind it.
    bool cancelled = false;
    // A load is cancelled only when no save or forget waits behind it, because mCancel also makes
    // the store's later calls end at once.
    if (shared.fBusy && shared.fBusyKind == kJobLoad && shared.fJobs.empty() &&
        shared.fStore != nullptr)
    {
        shared.fStore->mCancel();
        cancelled = true;
    }
    // mRun clears fThreadRunning under fLock and notifies before it returns. wait_for gives false
    // when kFinishSeconds pass first.
    if (!shared.fChanged.wait_for(lock, std::chrono::duration<double>(kFinishSeconds),
                                  [&shared] { return !shared.fThreadRunning; }))
    {
        // With fDropAll set, the thread leaves its loop at the next job instead of running what
        // remains.
        shared.fDropAll = true;
        shared.fJobs.clear();
        if (!cancelled && shared.fStore != nullptr)
            shared.fStore->mCancel();
        // This second wait has no limit, so the destructor returns only after the thread has
        // stopped using the store.
        shared.fChanged.wait(lock, [&shared] { return !shared.fThreadRunning; });
    }
}

void tCredentialWorker::mStartLoad(const tString& user)
{
    {
        std::lock_guard<std::mutex> lock(fShared->fLock);
        // The state is reset before queueing, so mGetLookup never hands out an older answer as the
        // current one.
        fShared->fLookup = kLookupWaiting;
        fShared->fLoaded = tString();
    }
    mQueue(kJobLoad, user, tString());
}

tCredentialWorker::eLookup tCredentialWorker::mGetLookup(tString& password) const
{
    std::lock_guard<std::mutex> lock(fShared->fLock);
    password = fShared->fLookup == kLookupFound ? fShared->fLoaded : tString();
    return fShared->fLookup;
}

void tCredentialWorker::mSave(const tString& user, const tString& password)
{
    mQueue(kJobSave, user, password);
}

void tCredentialWorker::mForget(const tString& user)
{
    mQueue(kJobForget, user, tString());
}

bool tCredentialWorker::mWaitForIdle(double seconds) const
{
    std::unique_lock<std::mutex> lock(fShared->fLock);
    return fShared->fChanged.wait_for(lock, std::chrono::duration<double>(seconds),
                                      [this] { return fShared->mIdle(); });
}

void tCredentialWorker::mQueue(int kind, const tString& user, const tString& password)
{
    std::unique_lock<std::mutex> lock(fShared->fLock);
    // After the destructor has begun, or without a store, the call is dropped. A load dropped here
    // leaves fLookup at kLookupWaiting.
    if (fShared->fClosing || fShared->fStore == nullptr)
        return;
    tShared::tJob job;
    job.fKind = kind;
    job.fUser = user;
    job.fPassword = password;
    if (kind == kJobLoad)
        job.fGeneration = ++fShared->fGeneration;
    fShared->fJobs.push_back(std::move(job));
    fShared->fChanged.notify_all();
    if (fShared->fThreadStarted)
        return;
    // The thread comes with the first call: most runs never need one.
    fShared->fThreadStarted = true;
    fShared->fThreadRunning = true;
    // A heap copy of the shared_ptr travels through the thread's void* argument. mRun moves it out
    // and deletes the copy, so tShared lives as long as the thread does.
    auto* held = new std::shared_ptr<tShared>(fShared);
    // The lock is released before the thread starts, so that mRun can take fLock straight away.
    lock.unlock();
    if (qCreateThread(&tCredentialWorker::mRun, held, nullptr))
        return;
    // When the thread cannot start, the queue is emptied and a waiting lookup reports
    // kLookupMissing. fThreadStarted stays set, so no later call tries again.
    delete held;
    std::fprintf(stderr, "ComicReader: the credential thread could not start\n");
    lock.lock();
    fShared->fJobs.clear();
    if (fShared->fLookup == kLookupWaiting)
        fShared->fLookup = kLookupMissing;
    fShared->fThreadRunning = false;
    fShared->fChanged.notify_all();
}

void* tCredentialWorker::mRun(void* held)
{
    std::shared_ptr<tShared> shared = std::move(*static_cast<std::shared_ptr<tShared>*>(held));
    delete static_cast<std::shared_ptr<tShared>*>(held);
    std::unique_lock<std::mutex> lock(shared->fLock);
    for (;;)
    {
        shared->fChanged.wait(lock,
                              [&shared] { return !shared->fJobs.empty() || shared->fClosing; });
        // The thread is woken with an empty queue only when closing. fDropAll, set by a timed-out
        // destructor, ends the loop even if jobs remain.
        if (shared->fJobs.empty() || shared->fDropAll)
            break;
        tShared::tJob job = std::move(shared->fJobs.front());
        shared->fJobs.pop_front();
        shared->fBusy = true;
        shared->fBusyKind = job.fKind;
        // The lock is not held during the store call, so the owner can queue, poll and cancel
        // while it runs.
        lock.unlock();

        tString password;
        bool found = false;
        switch (job.fKind)
        {
        case kJobLoad:
            found = shared->fStore->mLoad(job.fUser, password);
            break;
        case kJobSave:
            shared->fStore->mSave(job.fUser, job.fPassword);
            break;
        default:
            shared->fStore->mForget(job.fUser);
            break;
        }

        lock.lock();
        shared->fBusy = false;
        // The answer of an older load is dropped when a newer lookup started while it ran.
        if (job.fKind == kJobLoad && job.fGeneration == shared->fGeneration)
        {
            shared->fLookup = found ? kLookupFound : kLookupMissing;
            shared->fLoaded = found ? password : tString();
        }
        shared->fChanged.notify_all();
    }
    shared->fThreadRunning = false;
    shared->fChanged.notify_all();
    return nullptr;
}
