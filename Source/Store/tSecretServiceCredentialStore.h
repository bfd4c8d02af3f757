#pragma once

// The credential store on the desktop's Secret Service (GNOME Keyring, KWallet
// and others), through libsecret: each item is a password of the default
// collection with the attributes "user" (the user name) and "item"
// ("LastValidPassword") under the store's schema name. Where no Secret Service
// answers on the session bus, every call fails at once and nothing is
// remembered; that is said once on standard error, without any user name or
// password. Calls block; any thread, one call at a time.

#include "Source/Store/tCredentialStore.h"

#include <atomic>
#include <memory>
#include <string>

class tSecretServiceCredentialStore : public tCredentialStore
{
public:
    // The application's schema; tests give one of their own.
    static constexpr const char* kSchemaName = "com.pagevale.ComicReader.StoreLogin";

    explicit tSecretServiceCredentialStore(const char* schemaName = kSchemaName);
    ~tSecretServiceCredentialStore() override;

    bool mLoad(const tString& user, tString& password) override;
    bool mSave(const tString& user, const tString& password) override;
    bool mForget(const tString& user) override;
    void mCancel() override;

    // Whether the last call reached a Secret Service (a lookup that found
    // nothing did).
    bool mAnswered() const { return fAnswered.load(); }

private:
    struct tService;
    void mNoteAnswer(bool answered, const char* why);
    // False, and the answer noted as missing, when the library could not be used.
    bool mCanAsk();

    std::unique_ptr<tService> fService;
    std::atomic<bool> fAnswered{false};
};
