#pragma once

// A credential store in memory for the tests. Its contents live apart from the
// store, so a test still sees them after the store is gone; while they are not
// answering, every call waits (a keyring nobody unlocks) until they answer again
// or the call is cancelled.

#include "Source/Store/tCredentialStore.h"

#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class tMemoryCredentialStore : public tCredentialStore
{
public:
    struct tContents
    {
        // The items by user name.
        std::map<std::string, std::string> mItems() const
        {
            std::lock_guard<std::mutex> lock(fLock);
            return fItems;
        }
        void mSetItem(const std::string& user, const std::string& password)
        {
            std::lock_guard<std::mutex> lock(fLock);
            fItems[user] = password;
        }
        void mSetAnswering(bool answering)
        {
            std::lock_guard<std::mutex> lock(fLock);
            fAnswering = answering;
            fChanged.notify_all();
        }
        size_t mCalls() const
        {
            std::lock_guard<std::mutex> lock(fLock);
            return fCalls;
        }

        mutable std::mutex fLock;
        std::condition_variable fChanged;
        std::map<std::string, std::string> fItems;
        bool fAnswering = true;
        bool fCancelled = false;
        size_t fCalls = 0;
    };

    explicit tMemoryCredentialStore(std::shared_ptr<tContents> contents)
        : fContents(std::move(contents))
    {
    }

    bool mLoad(const tString& user, tString& password) override
    {
        std::unique_lock<std::mutex> lock(mAnswer());
        password = tString();
        if (fContents->fCancelled)
            return false;
        const auto it = fContents->fItems.find(Key(user));
        if (it == fContents->fItems.end())
            return false;
        password.mSetString(reinterpret_cast<const unsigned char*>(it->second.data()),
                            static_cast<long>(it->second.size()), kStringEncodingUTF8);
        return true;
    }
    bool mSave(const tString& user, const tString& password) override
    {
        std::unique_lock<std::mutex> lock(mAnswer());
        if (fContents->fCancelled)
            return false;
        fContents->fItems[Key(user)] = Key(password);
        return true;
    }
    bool mForget(const tString& user) override
    {
        std::unique_lock<std::mutex> lock(mAnswer());
        if (fContents->fCancelled)
            return false;
        fContents->fItems.erase(Key(user));
        return true;
    }
    void mCancel() override
    {
        std::lock_guard<std::mutex> lock(fContents->fLock);
        fContents->fCancelled = true;
        fContents->fChanged.notify_all();
    }

    // A maker of stores over these contents, for tCredentialStore::mSetMaker.
    static tMaker mMakerOver(const std::shared_ptr<tContents>& contents)
    {
        return [contents] { return std::make_unique<tMemoryCredentialStore>(contents); };
    }

private:
    static std::string Key(const tString& text)
    {
        const unsigned char* bytes = text.mIsEmpty() ? nullptr : text.mUTF8Str();
        return bytes != nullptr ? reinterpret_cast<const char*>(bytes) : std::string();
    }
    // The contents' lock, once they answer or the call is cancelled.
    std::unique_lock<std::mutex> mAnswer()
    {
        std::unique_lock<std::mutex> lock(fContents->fLock);
        ++fContents->fCalls;
        fContents->fChanged.wait(lock,
                                 [this] { return fContents->fAnswering || fContents->fCancelled; });
        return lock;
    }

    std::shared_ptr<tContents> fContents;
};
