/*
 * Stores, looks up and removes one password per user name in the desktop's Secret Service through
 * libsecret, whose functions and GLib's are resolved late through tSecretCalls. Each store builds
 * one schema with the attributes "user" and "item" and owns one cancellable, and every call
 * matches on the UTF-8 user name together with kItemName. mLoad, mSave and mForget each first ask
 * mCanAsk, which fails when the library or one of its functions could not be resolved, and then
 * record through mNoteAnswer whether a Secret Service replied. mCancel cancels the shared
 * cancellable, which also keeps the resulting failures off standard error.
 */
#include "Source/Store/tSecretServiceCredentialStore.h"

#include "SystemInterface/tLateLibrary.h"

#include <libsecret/secret.h>

#include <cstdio>
#include <cstring>
#include <string.h>

namespace
{

// The text as UTF-8 bytes; empty for an empty text.
std::string UTF8(const tString& text)
{
    // mUTF8Str is asked only of a non-empty text, and a null result also gives an empty string, so
    // callers test empty() to mean there is no user.
    const unsigned char* bytes = text.mIsEmpty() ? nullptr : text.mUTF8Str();
    return bytes != nullptr ? reinterpret_cast<const char*>(bytes) : std::string();
}

// The label the desktop's keyring shows beside the item.
std::string Label(const std::string& user)
{
    return "PageVale store password (" + user + ")";
}

// Said once a process: a desktop without a Secret Service stays quiet after that.
std::atomic<bool> gUnavailableSaid{false};

// The library (with GLib, which it needs) is opened by the first store made,
// at a log-in, not at every start.
// clang-format off
#define OSTREL_SECRET_CALLS(call)                                                      \
    call(g_cancellable_new) call(g_cancellable_is_cancelled) call(g_cancellable_cancel) \
    call(g_object_unref) call(g_error_free)                                            \
    call(secret_password_lookup_nonpageable_sync) call(secret_password_free)           \
    call(secret_password_store_sync) call(secret_password_clear_sync)
// clang-format on

OSTREL_LATE_CALLS(tSecretCalls, "libsecret-1.so.0", OSTREL_SECRET_CALLS);

const tSecretCalls& Secret()
{
    return tSecretCalls::mGet();
}

} // namespace

struct tSecretServiceCredentialStore::tService
{
    std::string fName;
    // Value-initialised so unused attribute slots and reserved fields are zero; name will point
    // into fName of the same object.
    SecretSchema fSchema{};
    GCancellable* fCancellable = nullptr;
};

tSecretServiceCredentialStore::tSecretServiceCredentialStore(const char* schemaName)
    : fService(std::make_unique<tService>())
{
    // A null or empty schema name falls back to kSchemaName.
    fService->fName = schemaName != nullptr && *schemaName != '\0' ? schemaName : kSchemaName;
    fService->fSchema.name = fService->fName.c_str();
    fService->fSchema.flags = SECRET_SCHEMA_NONE;
    fService->fSchema.attributes[0] = {"user", SECRET_SCHEMA_ATTRIBUTE_STRING};
    fService->fSchema.attributes[1] = {"item", SECRET_SCHEMA_ATTRIBUTE_STRING};
    // The entry with a null name ends libsecret's attribute list.
    fService->fSchema.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
    // Without a usable library no cancellable is made, and a null fCancellable is what mCanAsk
    // reads as "cannot ask".
    if (Secret().fReady)
        fService->fCancellable = Secret().g_cancellable_new();
}

tSecretServiceCredentialStore::~tSecretServiceCredentialStore()
{
    if (fService->fCancellable != nullptr)
        Secret().g_object_unref(fService->fCancellable);
}

bool tSecretServiceCredentialStore::mCanAsk()
{
    if (fService->fCancellable != nullptr)
        return true;
    // An open library that is not ready means some function failed to resolve; otherwise the open
    // error itself is reported.
    const tLateLibrary& library = *Secret().fLibrary;
    const std::string why = std::string("libsecret cannot be used: ") +
                            (library.mIsOpen() ? "a function is missing" : library.mGetError());
    mNoteAnswer(false, why.c_str());
    return false;
}

void tSecretServiceCredentialStore::mNoteAnswer(bool answered, const char* why)
{
    // Set before the early return, so mAnswered reflects every call, successful or not.
    fAnswered = answered;
    // Nothing is printed for a success, or for a failure that came after mCancel.
    if (answered || (fService->fCancellable != nullptr &&
                     Secret().g_cancellable_is_cancelled(fService->fCancellable)))
        return;
    // exchange lets only the first unanswered call in the process print, whichever store or thread
    // makes it.
    if (!gUnavailableSaid.exchange(true))
        std::fprintf(stderr,
                     "ComicReader: no credential store answered (%s); passwords are not "
                     "remembered\n",
                     why != nullptr ? why : "unknown error");
}

bool tSecretServiceCredentialStore::mLoad(const tString& user, tString& password)
{
    // Emptied first so a false return never leaves an earlier password behind.
    password = tString();
    const std::string name = UTF8(user);
    if (name.empty() || !mCanAsk())
        return false;
    const tSecretCalls& secret = Secret();
    GError* error = nullptr;
    gchar* found =
        secret.secret_password_lookup_nonpageable_sync(&fService->fSchema, fService->fCancellable, &error,
                                                "user", name.c_str(), "item", kItemName, nullptr);
    // A lookup that finds nothing returns null with no error, which still counts as answered.
    mNoteAnswer(error == nullptr, error != nullptr ? error->message : nullptr);
    if (error != nullptr)
        secret.g_error_free(error);
    if (found == nullptr)
        return false;
    // The bytes are copied as UTF-8 before the nonpageable buffer is handed back to
    // secret_password_free.
    password.mSetString(reinterpret_cast<const unsigned char*>(found),
                        static_cast<long>(std::strlen(found)), kStringEncodingUTF8);
    secret.secret_password_free(found);
    return true;
}

bool tSecretServiceCredentialStore::mSave(const tString& user, const tString& password)
{
    const std::string name = UTF8(user);
    if (name.empty() || !mCanAsk())
        return false;
    const tSecretCalls& calls = Secret();
    std::string secret = UTF8(password);
    GError* error = nullptr;
    const gboolean stored = calls.secret_password_store_sync(
        &fService->fSchema, SECRET_COLLECTION_DEFAULT, Label(name).c_str(), secret.c_str(),
        fService->fCancellable, &error, "user", name.c_str(), "item", kItemName, nullptr);
    // The UTF-8 copy of the password is wiped before the string releases its memory.
    explicit_bzero(secret.data(), secret.size());
    mNoteAnswer(error == nullptr, error != nullptr ? error->message : nullptr);
    if (error != nullptr)
        calls.g_error_free(error);
    // True only when libsecret reports the item stored.
    return stored != FALSE;
}

bool tSecretServiceCredentialStore::mForget(const tString& user)
{
    const std::string name = UTF8(user);
    if (name.empty() || !mCanAsk())
        return false;
    const tSecretCalls& secret = Secret();
    GError* error = nullptr;
    // False without an error only says there was nothing to remove.
    secret.secret_password_clear_sync(&fService->fSchema, fService->fCancellable, &error, "user",
                               name.c_str(), "item", kItemName, nullptr);
    const bool answered = error == nullptr;
    mNoteAnswer(answered, error != nullptr ? error->message : nullptr);
    if (error != nullptr)
        secret.g_error_free(error);
    // True means the service answered, whether or not there was an item to remove.
    return answered;
}

void tSecretServiceCredentialStore::mCancel()
{
    // The cancellable is never reset here, so any later call on this store passes one that is
    // already cancelled.
    if (fService->fCancellable != nullptr)
        Secret().g_cancellable_cancel(fService->fCancellable);
}
