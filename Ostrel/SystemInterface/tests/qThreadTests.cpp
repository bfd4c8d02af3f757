/*
 * Tests starting and ending threads. Each entry function gets a heap-allocated shared_ptr to a
 * report, writes what it sees into the report and deletes that pointer itself. Threads are never
 * joined, so the report outlives the test's stack, and the test polls it with WaitUntil.
 */
#include "SystemInterface/qThread.h"
#include "tDetachedWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace
{

struct tThreadReport
{
    std::atomic<bool> ran{false};
    std::atomic<bool> unwound{false};
    std::atomic<bool> passedExit{false};
    void* argument = nullptr;
    pthread_t seenId{};
    std::atomic<bool> idStored{false};
    pthread_t storedId{};
};

void* RecordArgument(void* argument)
{
    // The argument is the heap shared_ptr itself. Its address is recorded before the delete, so
    // the test can compare it with the pointer it passed.
    auto* report = static_cast<std::shared_ptr<tThreadReport>*>(argument);
    (*report)->argument = argument;
    (*report)->seenId = qGetCurrentThread();
    // A copy is taken before the heap pointer is deleted, so the report stays alive for the final
    // store.
    std::shared_ptr<tThreadReport> keep = *report;
    delete report;
    keep->ran.store(true);
    return nullptr;
}

TEST(qCreateThread, StartsTheThreadWithoutAnIdPointer)
{
    auto report = std::make_shared<tThreadReport>();
    auto* argument = new std::shared_ptr<tThreadReport>(report);
    ASSERT_TRUE(qCreateThread(&RecordArgument, argument, nullptr));
    ASSERT_TRUE(WaitUntil([&] { return report->ran.load(); }));
    EXPECT_EQ(report->argument, argument);
}

TEST(qCreateThread, StoresTheIdOfTheNewThread)
{
    auto report = std::make_shared<tThreadReport>();
    pthread_t id{};
    ASSERT_TRUE(qCreateThread(&RecordArgument, new std::shared_ptr<tThreadReport>(report), &id));
    ASSERT_TRUE(WaitUntil([&] { return report->ran.load(); }));
    EXPECT_TRUE(qThreadsAreEqual(id, report->seenId));
    EXPECT_FALSE(qThreadsAreEqual(id, qGetCurrentThread()));
    EXPECT_TRUE(qThreadsAreEqual(qGetCurrentThread(), qGetCurrentThread()));
}

TEST(qCreateThread, RefusesAMissingEntryFunction)
{
    EXPECT_FALSE(qCreateThread(nullptr, nullptr, nullptr));
}

struct tSignalOnUnwind
{
    std::shared_ptr<tThreadReport> report;
    ~tSignalOnUnwind() { report->unwound.store(true); }
};

void* ExitEarly(void* argument)
{
    auto* shared = static_cast<std::shared_ptr<tThreadReport>*>(argument);
    // The guard's destructor runs only if qExitThread unwinds this stack, so unwound becomes true
    // only in that case and the wait below times out otherwise.
    tSignalOnUnwind signal{*shared};
    delete shared;
    qExitThread(nullptr);
}

TEST(qExitThread, EndsTheCallingThreadAndUnwindsIt)
{
    auto report = std::make_shared<tThreadReport>();
    ASSERT_TRUE(qCreateThread(&ExitEarly, new std::shared_ptr<tThreadReport>(report), nullptr));
    EXPECT_TRUE(WaitUntil([&] { return report->unwound.load(); }));
}

} // namespace
