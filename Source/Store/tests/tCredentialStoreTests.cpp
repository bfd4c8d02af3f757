/*
 * Checks the credential worker, which queues load, save and forget calls and runs them on a thread
 * over the store it owns. An in-memory store shares its contents with the test, so the test can
 * read what the worker left and make the store stop answering. The worker cases cover the order
 * the calls run in, what mGetLookup reports, what happens when the worker is destroyed with work
 * queued or a lookup unanswered, and a worker that was never asked anything. The last test runs
 * the Secret Service store against the session bus and skips when no service answers.
 */
#include "Source/Store/tCredentialStore.h"

#include "Source/Store/tSecretServiceCredentialStore.h"
#include "support/tMemoryCredentialStore.h"
#include "support/tStoreWebFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <unistd.h>

using StoreWeb::Str;
using StoreWeb::Text;

namespace
{

using tContents = tMemoryCredentialStore::tContents;

// Builds a worker over a fresh memory store that shares `contents`, so the test keeps access to
// the data while the worker owns the store.
std::unique_ptr<tCredentialWorker> WorkerOver(const std::shared_ptr<tContents>& contents)
{
    return std::make_unique<tCredentialWorker>(std::make_unique<tMemoryCredentialStore>(contents));
}

} // namespace

TEST(CredentialWorker, CallsRunInTheOrderAsked)
{
    auto contents = std::make_shared<tContents>();
    contents->mSetItem("keeper", "Kept1234");
    auto worker = WorkerOver(contents);
    tString password("stale");
    // Before any load has been started the lookup is kLookupNone, and the out-parameter is emptied
    // instead of keeping "stale".
    EXPECT_EQ(worker->mGetLookup(password), tCredentialWorker::kLookupNone);
    EXPECT_EQ(Str(password), "");

    worker->mStartLoad(Text("keeper"));
    worker->mSave(Text("reader"), Text("p\xc3\xa4ss"));
    worker->mForget(Text("keeper"));
    worker->mStartLoad(Text("reader"));
    // The checks below rely on the four calls having run in the order queued: keeper is loaded
    // before it is forgotten, and reader is saved before it is loaded.
    ASSERT_TRUE(worker->mWaitForIdle(20));
    // The last lookup's answer.
    EXPECT_EQ(worker->mGetLookup(password), tCredentialWorker::kLookupFound);
    EXPECT_EQ(Str(password), "p\xc3\xa4ss");
    EXPECT_EQ(contents->mItems(), (std::map<std::string, std::string>{{"reader", "p\xc3\xa4ss"}}));

    worker->mStartLoad(Text("keeper"));
    ASSERT_TRUE(worker->mWaitForIdle(20));
    // kLookupMissing differs from kLookupNone: a lookup ran and found no item, and the password is
    // still cleared.
    EXPECT_EQ(worker->mGetLookup(password), tCredentialWorker::kLookupMissing);
    EXPECT_EQ(Str(password), "");
}

TEST(CredentialWorker, TheEndCarriesOutSavesAndCancelsALookupNobodyWaitsFor)
{
    auto contents = std::make_shared<tContents>();
    // Saves queued are done before the worker goes.
    auto worker = WorkerOver(contents);
    worker->mSave(Text("a"), Text("1"));
    worker->mSave(Text("b"), Text("2"));
    worker->mForget(Text("a"));
    // Destroying the worker, with no wait for idle before it, is what carries out the two saves
    // and the forget.
    worker.reset();
    EXPECT_EQ(contents->mItems(), (std::map<std::string, std::string>{{"b", "2"}}));

    // A store that never answers: the lookup waits, frames would go on, and the
    // end does not wait for it.
    contents->mSetAnswering(false);
    worker = WorkerOver(contents);
    worker->mStartLoad(Text("b"));
    // Three calls came from the first worker; the fourth is this load, which the silent store
    // holds, so the loop ends once the lookup is stuck.
    while (contents->mCalls() < 4)
        usleep(1000);
    tString password;
    EXPECT_EQ(worker->mGetLookup(password), tCredentialWorker::kLookupWaiting);
    worker.reset();
    // The count is still 4 after reset: the end did not wait for the held load or start any other
    // call.
    EXPECT_EQ(contents->mCalls(), 4u);
}

TEST(CredentialWorker, AWorkerNeverAskedStartsNoThread)
{
    auto contents = std::make_shared<tContents>();
    {
        tCredentialWorker worker(std::make_unique<tMemoryCredentialStore>(contents));
        EXPECT_TRUE(worker.mWaitForIdle(0));
    }
    EXPECT_EQ(contents->mCalls(), 0u);
}

// Against the desktop's Secret Service on the session bus, under a schema of the
// tests' own; skipped where none answers.
TEST(SecretServiceCredentialStore, SavesLoadsAndForgetsAnItem)
{
    tSecretServiceCredentialStore store("com.pagevale.ComicReader.Tests");
    // The process id in the name keeps test runs on one desktop from sharing an item.
    const tString user = Text("tests-" + std::to_string(getpid()));
    tString password("stale");
    // The first forget clears any item a crashed run with the same id left, and it also shows
    // whether the service answered at all.
    store.mForget(user);
    if (!store.mAnswered())
        GTEST_SKIP() << "no Secret Service answers on D-Bus";
    EXPECT_FALSE(store.mLoad(user, password));
    EXPECT_EQ(Str(password), "");
    ASSERT_TRUE(store.mSave(user, Text("S3cret \xc3\xa9&=")));
    ASSERT_TRUE(store.mLoad(user, password));
    EXPECT_EQ(Str(password), "S3cret \xc3\xa9&=");
    // A second save under the same user replaces the value rather than adding an item.
    ASSERT_TRUE(store.mSave(user, Text("Another1")));
    ASSERT_TRUE(store.mLoad(user, password));
    EXPECT_EQ(Str(password), "Another1");
    EXPECT_TRUE(store.mForget(user));
    EXPECT_FALSE(store.mLoad(user, password));
    EXPECT_TRUE(store.mAnswered());
    // Another schema's item of the same user is another item.
    tSecretServiceCredentialStore other("com.pagevale.ComicReader.OtherTests");
    ASSERT_TRUE(store.mSave(user, Text("Mine1234")));
    EXPECT_FALSE(other.mLoad(user, password));
    EXPECT_TRUE(store.mForget(user));
}
