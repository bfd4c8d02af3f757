// A vertical stack of fixed-size children is built (each child sized, then
// added) and laid out through the UI manager, once with 2,000 children and once
// with 20,000, each the best of several runs. Building and arranging are both
// meant to be linear: the larger stack may cost at most 12 times the smaller.

#include "UserInterface/tDirectLayout.h"
#include "UserInterface/tStackLayout.h"
#include "UserInterface/tUIManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

class tGameLoopBase;
class tGameLoopParams;

namespace
{

using tClock = std::chrono::steady_clock;

double Seconds(tClock::time_point since)
{
    return std::chrono::duration<double>(tClock::now() - since).count();
}

// Returns the last child's top, so that nothing is optimised away.
long RunOnce(std::size_t count, double& best)
{
    tClock::time_point start = tClock::now();
    auto* stack = new tStackLayout();
    for (std::size_t i = 0; i < count; ++i)
    {
        auto* child = new tDirectLayout(); // sized: fixed, not filling
        child->mSetSize(100, 20);
        stack->mAddControl(child);
    }
    stack->mSetSize(200, 400);
    tUIManager::mUpdateLayout(stack);
    best = std::min(best, Seconds(start));

    const long last = stack->mGetControlAt(count - 1)->mGetActualTop(false);
    delete stack;
    return last;
}

} // namespace

int main()
{
    tUIManager manager(nullptr, nullptr, nullptr);
    constexpr std::size_t kSmall = 2000;
    constexpr std::size_t kLarge = 20000;
    constexpr double kTarget = 12.0;
    double small = 1e30;
    double large = 1e30;
    long check = 0;
    for (int run = 0; run < 5; ++run)
    {
        check += RunOnce(kSmall, small);
        check += RunOnce(kLarge, large);
    }
    // Each child is 20 high, directly below the one before.
    const bool placed = check == 5 * long((kSmall - 1) * 20 + (kLarge - 1) * 20);

    const double ratio = large / small;
    std::printf("build and lay out a stack of %zu children: %.3f ms\n", kSmall, small * 1e3);
    std::printf("build and lay out a stack of %zu children: %.3f ms\n", kLarge, large * 1e3);
    std::printf("%zu against %zu: %.2f times (target: at most %.0f)\n", kLarge, kSmall, ratio,
                kTarget);
    if (!placed)
        std::printf("the children were not placed one below the other\n");
    const bool holds = placed && ratio <= kTarget;
    std::printf("%s\n", holds ? "target holds" : "target misses");
    return holds ? 0 : 1;
}

tGameLoopBase* DefineToStartProgram(tGameLoopBase*&, tGameLoopParams*&)
{
    return nullptr;
}

void DefineToEndProgram()
{
}

void qUIManagerSetScreenSize(unsigned long, unsigned long)
{
}

bool qUIManagerReshapeScreen(unsigned long, unsigned long)
{
    return false;
}
