/*
 * Writes frame timing traces to standard output, but only when an environment variable is set.
 * Marks build up in one shared string until mSwapped prints them on a swap line with a monotonic
 * timestamp and then clears them. Notes print at once. Observers stored per user run in mSwapping,
 * before the swap, so they can add marks to that same line.
 */
#include "Source/Spine/tFrameTrace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::string& PendingMarks()
{
    static std::string marks;
    return marks;
}

// Each observer with its user.
std::vector<std::pair<tFrameTrace::tSwapObserver, void*>>& Observers()
{
    static std::vector<std::pair<tFrameTrace::tSwapObserver, void*>> observers;
    return observers;
}
} // namespace

bool tFrameTrace::mIsOn()
{
    // Read once: a later change to the environment has no effect.
    static const bool on = std::getenv("COMICREADER_FRAME_TRACE") != nullptr;
    return on;
}

void tFrameTrace::mMark(const char* mark)
{
    if (!mIsOn() || mark == nullptr)
        return;
    // Each mark is prefixed with a space, giving lines such as "swap T a b".
    PendingMarks() += ' ';
    PendingMarks() += mark;
}

void tFrameTrace::mNote(const char* mark)
{
    if (!mIsOn() || mark == nullptr)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Nanoseconds are zero-padded to nine digits, so the value reads as a decimal fraction.
    std::printf("note %lld.%09ld %s\n", static_cast<long long>(now.tv_sec), now.tv_nsec, mark);
    std::fflush(stdout);
}

void tFrameTrace::mSetSwapObserver(tSwapObserver observer, void* user)
{
    // Removing the user's entry first keeps one observer per user; a null observer just removes
    // it.
    mClearSwapObserver(user);
    if (observer != nullptr)
        Observers().emplace_back(observer, user);
}

void tFrameTrace::mClearSwapObserver(void* user)
{
    std::erase_if(Observers(), [user](const auto& entry) { return entry.second == user; });
}

void tFrameTrace::mSwapping()
{
    if (!mIsOn())
        return;
    // A copy: an observer may clear itself.
    const auto observers = Observers();
    for (const auto& [observer, user] : observers)
        observer(user);
}

void tFrameTrace::mSwapped()
{
    if (!mIsOn())
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("swap %lld.%09ld%s\n", static_cast<long long>(now.tv_sec), now.tv_nsec,
                PendingMarks().c_str());
    std::fflush(stdout);
    // Cleared after printing, so each mark goes out with exactly one swap.
    PendingMarks().clear();
}
