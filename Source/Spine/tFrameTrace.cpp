#include "Source/Spine/tFrameTrace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace
{
std::string& PendingMarks()
{
    static std::string marks;
    return marks;
}

tFrameTrace::tSwapObserver gObserver = nullptr;
void* gObserverUser = nullptr;
} // namespace

bool tFrameTrace::mIsOn()
{
    static const bool on = std::getenv("COMICREADER_FRAME_TRACE") != nullptr;
    return on;
}

void tFrameTrace::mMark(const char* mark)
{
    if (!mIsOn() || mark == nullptr)
        return;
    PendingMarks() += ' ';
    PendingMarks() += mark;
}

void tFrameTrace::mSetSwapObserver(tSwapObserver observer, void* user)
{
    gObserver = observer;
    gObserverUser = user;
}

void tFrameTrace::mClearSwapObserver(void* user)
{
    if (gObserverUser != user)
        return;
    gObserver = nullptr;
    gObserverUser = nullptr;
}

void tFrameTrace::mSwapping()
{
    if (mIsOn() && gObserver != nullptr)
        gObserver(gObserverUser);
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
    PendingMarks().clear();
}
