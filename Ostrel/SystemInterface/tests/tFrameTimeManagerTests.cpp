/*
 * Tests the frame-time manager by driving it from a fake clock that the test advances by hand.
 * mSetCurrentTime fixes the origin, each mAddNewFrame or mAddNewFrameBelowMax records a frame, and
 * the getters report frame time, differences, rates and the pause state. The expected numbers show
 * a frame count that starts at 10 and differences kept in a ring of ten entries. They also show
 * that pausing or capping a step shifts the origin instead of letting frame time jump.
 */
#include "SystemInterface/tFrameTimeManager.h"

#include <gtest/gtest.h>

namespace
{

// Returned when no rate or difference can be given.
constexpr double kNone = tFrameTimeManager::kNoTimeAvailable;

// Drives a frame manager from a fake clock that the test advances.
struct tFakeClock
{
    tFrameTimeManager frames;
    double now = 0;

    void mStart(double reading)
    {
        now = reading;
        // Later frame times count from this reading: a start at 1000 then a tick of 0.25 gives
        // frame time 0.25.
        frames.mSetCurrentTime(now);
    }
    void mTick(double step)
    {
        now += step;
        frames.mAddNewFrame(now);
    }
};

TEST(tFrameTimeManager, StartsWithNoFrames)
{
    tFrameTimeManager frames;
    // The count starts at 10, so after a start and two ticks it is 12.
    EXPECT_EQ(frames.mGetCurrentFrameCount(), 10);
    EXPECT_EQ(frames.mGetCurrentFrameTime(), 0);
    EXPECT_EQ(frames.mGetFramesPerSecond(), kNone);
    EXPECT_EQ(frames.mGetFramesPerSecondAveraged(), 0);
    EXPECT_FALSE(frames.mGetPauseFlag());
}

TEST(tFrameTimeManager, FrameTimeCountsFromTheSetMoment)
{
    tFakeClock clock;
    clock.mStart(1000.0);
    clock.mTick(0.25);
    EXPECT_DOUBLE_EQ(clock.frames.mGetCurrentFrameTime(), 0.25);
    clock.mTick(0.5);
    EXPECT_DOUBLE_EQ(clock.frames.mGetCurrentFrameTime(), 0.75);
    EXPECT_DOUBLE_EQ(clock.frames.mGetDiffToMostRecentFrame(), 0.5);
    EXPECT_EQ(clock.frames.mGetCurrentFrameCount(), 12);
}

TEST(tFrameTimeManager, DiffToCurrentFrameCoversTheRing)
{
    tFakeClock clock;
    clock.mStart(0);
    for (int i = 0; i < 12; ++i)
        clock.mTick(0.1);
    const long current = clock.frames.mGetCurrentFrameCount();

    struct
    {
        long frame;
        double diff;
    } const cases[] = {
        {current, 0},          {current - 1, 0.1},    {current - 9, 0.9},
        {current - 10, kNone}, {current - 50, kNone}, {current + 1, kNone},
    };
    // Nine frames back is the oldest difference the ring holds. Ten or more back, or any frame
    // after the current one, gives kNone.
    for (const auto& c : cases)
        EXPECT_NEAR(clock.frames.mGetDiffToCurrentFrame(c.frame), c.diff, 1e-9)
            << "frame " << c.frame - current;
}

TEST(tFrameTimeManager, FramesPerSecondUsesTheWholeRing)
{
    tFakeClock clock;
    clock.mStart(0);
    for (int i = 0; i < 9; ++i)
        clock.mTick(0.1);
    // The oldest element is still the 0 of construction: 10 over 0.9 s.
    EXPECT_NEAR(clock.frames.mGetFramesPerSecond(), 10 / 0.9, 1e-9);
    // The tenth tick replaces the 0 of construction. The ring now spans 0.1 to 1.0, still 10
    // frames over 0.9 s.
    clock.mTick(0.1);
    EXPECT_NEAR(clock.frames.mGetFramesPerSecond(), 10 / 0.9, 1e-9);
}

TEST(tFrameTimeManager, PauseHoldsFrameTimeAndResumesWithoutAJump)
{
    tFakeClock clock;
    clock.mStart(50);
    clock.mTick(1.0);
    clock.frames.mSetPauseFlag(true);
    for (int i = 0; i < 5; ++i)
    {
        clock.mTick(0.5);
        EXPECT_DOUBLE_EQ(clock.frames.mGetCurrentFrameTime(), 1.0);
    }
    EXPECT_EQ(clock.frames.mGetDiffToMostRecentFrame(), 0);

    // Frame time resumes from the held 1.0, so the 2.5 s of ticks while paused never reach it.
    clock.frames.mSetPauseFlag(false);
    clock.mTick(0.25);
    EXPECT_DOUBLE_EQ(clock.frames.mGetCurrentFrameTime(), 1.25);
    clock.mTick(0.25);
    EXPECT_DOUBLE_EQ(clock.frames.mGetCurrentFrameTime(), 1.5);
}

TEST(tFrameTimeManager, LargestStepAfterAStall)
{
    tFakeClock clock;
    clock.mStart(0);
    clock.mTick(0.05);

    // After a 2 s stall with a largest step of 0.1, frame time goes from 0.05 to 0.15, not 2.05.
    clock.now += 2.0;
    clock.frames.mAddNewFrameBelowMax(clock.now, 0.1);
    EXPECT_NEAR(clock.frames.mGetCurrentFrameTime(), 0.15, 1e-12);
    EXPECT_NEAR(clock.frames.mGetDiffToMostRecentFrame(), 0.1, 1e-12);

    // A short step stays as it is, measured from the shifted offset.
    clock.now += 0.02;
    clock.frames.mAddNewFrameBelowMax(clock.now, 0.1);
    EXPECT_NEAR(clock.frames.mGetDiffToMostRecentFrame(), 0.02, 1e-12);
}

TEST(tFrameTimeManager, LargestStepWhilePausedStandsStill)
{
    tFakeClock clock;
    clock.mStart(0);
    clock.mTick(1.0);
    clock.frames.mSetPauseFlag(true);
    clock.now += 3.0;
    clock.frames.mAddNewFrameBelowMax(clock.now, 0.1);
    EXPECT_DOUBLE_EQ(clock.frames.mGetCurrentFrameTime(), 1.0);
}

TEST(tFrameTimeManager, AveragedRateCountsEveryFrameAfterAClear)
{
    tFakeClock clock;
    clock.mStart(0);
    clock.mTick(0.5);
    clock.mTick(0.5);
    // After the clear, the rate is frames since the clear over the time since the last frame
    // before it, for example 3 frames over 0.2 + 0.25 + 0.25 = 0.7 s.
    clock.frames.mClearFramesPerSecondAveraged();
    EXPECT_EQ(clock.frames.mGetFramesPerSecondAveraged(), 0);

    clock.mTick(0.2);
    EXPECT_DOUBLE_EQ(clock.frames.mGetFramesPerSecondAveraged(), 1 / 0.2);
    clock.mTick(0.25);
    EXPECT_DOUBLE_EQ(clock.frames.mGetFramesPerSecondAveraged(), 2 / 0.45);
    clock.mTick(0.25);
    EXPECT_DOUBLE_EQ(clock.frames.mGetFramesPerSecondAveraged(), 3 / 0.7);
}

TEST(tFrameTimeManager, AveragedRateLeavesOutTheFirstFrameEver)
{
    tFrameTimeManager frames;
    frames.mAddNewFrame(1000.0); // no frame before it to measure from
    EXPECT_EQ(frames.mGetFramesPerSecondAveraged(), 0);
    frames.mAddNewFrame(1000.5);
    // The second frame is the first one measured: one frame over 0.5 s is 2.0.
    EXPECT_DOUBLE_EQ(frames.mGetFramesPerSecondAveraged(), 2.0);
}

} // namespace
