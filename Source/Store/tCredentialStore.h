#pragma once

// tCredentialStore: the desktop's store of secrets, which keeps the password of
// the last successful log-in as the item "LastValidPassword" of a user name. Its
// calls block: a store may talk to a service over D-Bus, and a locked keyring may
// ask the user to unlock it. They run on a tCredentialWorker, never in a frame.
//
// tCredentialWorker: runs one store's calls on a thread of its own, in the order
// they were asked. The main thread starts a lookup and looks at its answer in
// later frames; saves and forgets are queued and not waited for. Its destructor
// ends the thread: a lookup still queued or under way is cancelled, since nobody
// waits for it any more; saves and forgets are carried out first, for a few
// seconds at most, after which what is under way is cancelled too.

#include "StringsAndText/tString.h"

#include <functional>
#include <memory>

class tCredentialStore
{
public:
    // The item's name, the same for every user.
    static constexpr const char* kItemName = "LastValidPassword";

    tCredentialStore() = default;
    virtual ~tCredentialStore();
    tCredentialStore(const tCredentialStore&) = delete;
    tCredentialStore& operator=(const tCredentialStore&) = delete;

    // The user's item: true and its password when there is one.
    virtual bool mLoad(const tString& user, tString& password) = 0;
    // Replaces the user's item; false when it could not be stored.
    virtual bool mSave(const tString& user, const tString& password) = 0;
    // Removes the user's item; false when the store could not be asked.
    virtual bool mForget(const tString& user) = 0;
    // From any thread: a call under way ends as soon as it can, later ones at once.
    virtual void mCancel() {}

    // The store the application uses: the desktop's Secret Service, unless a
    // maker is set (tests set one; an empty one restores the default).
    using tMaker = std::function<std::unique_ptr<tCredentialStore>()>;
    static void mSetMaker(tMaker maker);
    static std::unique_ptr<tCredentialStore> mMake();
};

class tCredentialWorker
{
public:
    // What a lookup has answered so far.
    enum eLookup : int
    {
        kLookupNone = 0, // none was started
        kLookupWaiting,  // queued or under way
        kLookupFound,    // the item is there
        kLookupMissing,  // no item, or the store did not answer
    };

    explicit tCredentialWorker(std::unique_ptr<tCredentialStore> store);
    ~tCredentialWorker();
    tCredentialWorker(const tCredentialWorker&) = delete;
    tCredentialWorker& operator=(const tCredentialWorker&) = delete;

    // Starts a lookup of the user's item; its answer replaces the last one.
    void mStartLoad(const tString& user);
    // The lookup's state; password is the item's when it was found, else empty.
    eLookup mGetLookup(tString& password) const;
    void mSave(const tString& user, const tString& password);
    void mForget(const tString& user);
    // Waits until nothing is queued or under way, or the seconds have passed;
    // whether nothing is.
    bool mWaitForIdle(double seconds) const;

    // How long the destructor lets queued saves and forgets run.
    static constexpr double kFinishSeconds = 5.0;

private:
    struct tShared;
    void mQueue(int kind, const tString& user, const tString& password);
    static void* mRun(void* shared);

    std::shared_ptr<tShared> fShared;
};
