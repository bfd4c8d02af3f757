/*
 * Tests of the headless backend. Its clock moves only through waits: an event is posted for a set
 * time, and a wait hands over the events due at the earliest such time and stops the clock there,
 * or runs to its timeout when nothing is due. Across full screen, the window keeps its windowed
 * size and position.
 */
#include "Platform/tHeadlessPlatformBackend.h"

#include <gtest/gtest.h>

namespace
{

// A quit event with every field at its default except the kind.
tPlatformEvent Quit()
{
    tPlatformEvent event;
    event.fKind = tPlatformEvent::kQuit;
    return event;
}

TEST(HeadlessPlatformBackend, WaitsMoveTheClockToTheNextScriptedEvent)
{
    tHeadlessPlatformBackend backend;
    backend.mPostEvent(Quit(), 25);
    std::vector<tPlatformEvent> events;

    // Nothing is due before 25, so the wait runs its whole 10 ms and the clock ends at 10.
    backend.mWaitForEvents(10, events);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(backend.mMilliseconds(), 10);

    // The wait would end at 40, but the event at 25 is due first, so the clock stops at 25, not
    // 40.
    backend.mWaitForEvents(30, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(backend.mMilliseconds(), 25);

    events.clear();
    // A zero wait with nothing queued neither delivers events nor moves the clock.
    backend.mWaitForEvents(0, events);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(backend.mMilliseconds(), 25);
}

TEST(HeadlessPlatformBackend, EventsOfOneTimeKeepTheirOrder)
{
    tHeadlessPlatformBackend backend;
    for (int i = 0; i < 3; ++i)
    {
        tPlatformEvent event;
        event.fKind = tPlatformEvent::kKey;
        event.fValue = static_cast<uint32_t>('A' + i);
        backend.mPostEvent(event, 5);
    }
    // The quit is posted last but is due at 1, so the first wait delivers it alone, before the
    // keys due at 5.
    backend.mPostEvent(Quit(), 1);
    std::vector<tPlatformEvent> events;
    backend.mWaitForEvents(100, events);
    ASSERT_EQ(events.size(), 1u);
    // Waits append to the vector, so the keys follow the quit at indexes 1 to 3, in the order they
    // were posted.
    backend.mWaitForEvents(100, events);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].fValue, 'A');
    EXPECT_EQ(events[3].fValue, 'C');
}

TEST(HeadlessPlatformBackend, FullScreenRestoresTheWindowedFrame)
{
    tHeadlessPlatformBackend backend;
    ASSERT_TRUE(backend.mCreateMainWindow(800, 600, "test"));
    backend.mSetWindowPosition(30, 40);
    ASSERT_TRUE(backend.mEnterFullScreen({1024, 768, 60, 32}));
    int w, h, x, y;
    backend.mGetWindowSize(w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(backend.mGetCurrentDisplayMode(), (tPlatformDisplayMode{1024, 768, 60, 32}));
    ASSERT_TRUE(backend.mLeaveFullScreen());
    backend.mGetWindowSize(w, h);
    backend.mGetWindowPosition(x, y);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    // Leaving full screen also brings back the mode {1280, 1024, 60, 32}, which the test takes as
    // the headless display's own mode.
    EXPECT_EQ(backend.mGetCurrentDisplayMode(), (tPlatformDisplayMode{1280, 1024, 60, 32}));
}

} // namespace
