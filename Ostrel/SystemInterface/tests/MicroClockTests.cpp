/*
 * Checks the microsecond clock: after MicroClockInit it reads from a start near zero, grows by at
 * least the time slept, agrees with the millisecond reading and never decreases over repeated
 * reads.
 */
#include "SystemInterface/MicroClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{

TEST(MicroClock, CountsFromTheRecordedStart)
{
    ASSERT_TRUE(MicroClockInit());
    const double start = MicroClockTime();
    EXPECT_GE(start, 0);
    EXPECT_LT(start, 1e6) << "just started";

    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double micro = MicroClockTime();
    const double milli = MilliClockTime();
    // The millisecond reading is taken between two microsecond readings, so divided into
    // microseconds it must fall between them.
    const double microAfter = MicroClockTime();
    EXPECT_GE(micro - start, 5000);
    EXPECT_GE(milli, micro / 1000);
    EXPECT_LE(milli, microAfter / 1000);
}

TEST(MicroClock, NeverRunsBackwards)
{
    MicroClockInit();
    double previous = MicroClockTime();
    for (int i = 0; i < 10000; ++i)
    {
        const double now = MicroClockTime();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

} // namespace
