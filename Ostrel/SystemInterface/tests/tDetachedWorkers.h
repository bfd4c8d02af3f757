#pragma once

#include "SystemInterface/qThread.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// Threads are never joined, so a test waits for its workers through a shared
// count of finished ones. The state is shared, not owned by the test, because a
// worker may still be returning when the test has already seen it finish.
class tDetachedWorkers
{
public:
    // Starts body on a new thread; false when the thread could not be started.
    bool mStart(std::function<void()> body)
    {
        auto* job = new tJob{fShared, std::move(body)};
        if (!qCreateThread(&tDetachedWorkers::mRun, job, nullptr))
        {
            delete job;
            return false;
        }
        ++fStarted;
        return true;
    }

    // True when every started worker finished before the deadline.
    bool mWaitForAll(std::chrono::seconds deadline = std::chrono::seconds(60)) const
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (fShared->finished.load() < fStarted)
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    struct tShared
    {
        std::atomic<int> finished{0};
    };
    struct tJob
    {
        std::shared_ptr<tShared> shared;
        std::function<void()> body;
    };

    static void* mRun(void* argument)
    {
        std::unique_ptr<tJob> job(static_cast<tJob*>(argument));
        job->body();
        job->body = nullptr;
        job->shared->finished.fetch_add(1);
        return nullptr;
    }

    std::shared_ptr<tShared> fShared = std::make_shared<tShared>();
    int fStarted = 0;
};

// Polls until the condition holds or the deadline passes.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::seconds deadline = std::chrono::seconds(60))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
