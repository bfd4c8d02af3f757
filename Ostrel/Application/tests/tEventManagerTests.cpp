/*
 * Tests the event manager's queue and helpers: the defaults of the four event kinds, ordered
 * queuing that refuses null, and pruning of handled and stale events. It also covers merging of
 * events posted from other threads, deletion on destruction, the translation of key events to
 * typed characters on a US layout, and debug description strings. Key builds heap key-down events
 * that the manager deletes once they are queued, and Scan walks the queue through the begin/next
 * cursor. Tests that never queue an event hold it in a unique_ptr, because conversion and
 * description leave it with the caller.
 */
#include "Application/tEventManager.h"

#include "Application/tKeyEvent.h"
#include "Application/tMouseEvent.h"
#include "Application/tOtherEvent.h"
#include "Application/tScreenResizedEvent.h"
#include "SystemInterface/qThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace
{

// The default is engine translation with no modifiers; the caller owns the event until it is added
// to a manager.
tKeyEvent* Key(uint32_t value, uint32_t modifiers = 0, int translation = kKeyTranslationEngine)
{
    tKeyEvent* key = new tKeyEvent;
    key->fType = kKeyEventDown;
    key->fTranslation = translation;
    key->fValue = value;
    key->fModifiers = modifiers;
    return key;
}

std::vector<tEventBase*> Scan(tEventManager& manager)
{
    std::vector<tEventBase*> events;
    // Begin restarts the cursor at the first event and next returns null past the end, so Scan can
    // be called repeatedly on the same manager.
    for (tEventBase* e = manager.mScanEventsBegin(); e != nullptr; e = manager.mScanEventsNext())
        events.push_back(e);
    return events;
}

TEST(EventManager, ConstructorsSetTheKindAndZeroTheRest)
{
    tKeyEvent key;
    tMouseEvent mouse;
    tOtherEvent other;
    tScreenResizedEvent resized;
    EXPECT_EQ(key.fEventType, kEventTypeKey);
    EXPECT_EQ(mouse.fEventType, kEventTypeMouse);
    EXPECT_EQ(other.fEventType, kEventTypeOther);
    EXPECT_EQ(resized.fEventType, kEventTypeScreenResized);
    EXPECT_EQ(key.fTime, 0);
    EXPECT_FALSE(key.fHandled);
    EXPECT_EQ(key.fValue, 0u);
    EXPECT_EQ(mouse.fWheelX, 0);
    EXPECT_EQ(resized.fWidth, 0u);
}

TEST(EventManager, QueuesInOrderAndRefusesNull)
{
    tEventManager manager;
    // Null is refused on both the normal and the interrupt path, and the queue stays empty.
    EXPECT_FALSE(manager.mAddMessage(nullptr));
    EXPECT_FALSE(manager.mAddMessageDuringInterrupt(nullptr));
    EXPECT_EQ(manager.mScanEventsBegin(), nullptr);
    tKeyEvent* a = Key('A');
    tKeyEvent* b = Key('B');
    ASSERT_TRUE(manager.mAddMessage(a));
    ASSERT_TRUE(manager.mAddMessage(b));
    EXPECT_EQ(Scan(manager), (std::vector<tEventBase*>{a, b}));
    EXPECT_EQ(manager.mScanEventsNext(), nullptr);
}

TEST(EventManager, ReleasesHandledAndStaleEvents)
{
    tEventManager manager;
    tKeyEvent* neverStamped = Key('A');
    tKeyEvent* handled = Key('B');
    handled->fTime = 5000;
    handled->fHandled = true;
    tKeyEvent* fresh = Key('C');
    fresh->fTime = 4500;
    tKeyEvent* stale = Key('D');
    stale->fTime = 3999;
    tKeyEvent* edge = Key('E');
    edge->fTime = 4000; // exactly 1000 ms old: kept
    for (tKeyEvent* e : {neverStamped, handled, fresh, stale, edge})
        manager.mAddMessage(e);
    // Starting a scan first leaves the cursor on the never-stamped event, which is about to be
    // released.
    manager.mScanEventsBegin();
    // With now 5000 and a maximum age of 1000, anything older than 4000 goes. The handled event
    // goes whatever its time, stale at 3999 goes, and the never-stamped event at time 0 is 5000
    // old and goes too. That leaves fresh and edge.
    manager.mReleaseHandledAndOldEvents(5000, 1000);
    EXPECT_EQ(manager.mScanEventsNext(), nullptr); // the cursor is at the end
    EXPECT_EQ(Scan(manager), (std::vector<tEventBase*>{fresh, edge}));
}

TEST(EventManager, InterruptEventsFromOtherThreadsJoinInOrderWhenMerged)
{
    tEventManager manager;
    manager.mAddMessage(Key('A'));
    // Each thread posts 200 events from its own value base, 10000 or 20000, so every event's
    // thread can be told from its value.
    constexpr int kPerThread = 200;
    std::atomic<int> done{0};
    auto post = [&](uint32_t base)
    {
        for (int i = 0; i < kPerThread; ++i)
            manager.mAddMessageDuringInterrupt(Key(base + uint32_t(i)));
        ++done;
    };
    std::thread first(post, 10000);
    std::thread second(post, 20000);
    first.join();
    second.join();
    // Interrupt events stay apart until they are merged, so only the 'A' queued on this thread is
    // visible.
    EXPECT_EQ(Scan(manager).size(), 1u);
    manager.mMergeInterruptMessages();
    const auto events = Scan(manager);
    ASSERT_EQ(events.size(), 1u + 2 * kPerThread);
    uint32_t lastFirst = 0, lastSecond = 0;
    // Starting at 1 skips the 'A'. The two threads may interleave, but each thread's values must
    // keep rising, e.g. 10000 before 10001.
    for (size_t i = 1; i < events.size(); ++i)
    {
        const uint32_t v = static_cast<tKeyEvent*>(events[i])->fValue;
        uint32_t& last = v < 20000 ? lastFirst : lastSecond;
        EXPECT_GT(v, last);
        last = v;
    }
}

TEST(EventManager, DestructorDeletesQueuedAndInterruptEvents)
{
    // Events that count their own deletion.
    struct tCountedKey : tKeyEvent
    {
        explicit tCountedKey(int& deleted) : fDeleted(deleted) {}
        ~tCountedKey() override { ++fDeleted; }
        int& fDeleted;
    };
    struct tCountedMouse : tMouseEvent
    {
        explicit tCountedMouse(int& deleted) : fDeleted(deleted) {}
        ~tCountedMouse() override { ++fDeleted; }
        int& fDeleted;
    };
    int queued = 0, interrupt = 0;
    {
        tEventManager manager;
        manager.mAddMessage(new tCountedKey(queued));
        manager.mAddMessageDuringInterrupt(new tCountedMouse(interrupt));
        // Nothing is deleted while the manager lives; leaving the block destroys it, and both the
        // queued and the interrupt event must be deleted exactly once.
        EXPECT_EQ(queued + interrupt, 0);
    }
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(interrupt, 1);
}

struct tCharCase
{
    uint32_t fValue;
    uint32_t fModifiers;
    int fExpected;
};

TEST(EventManager, KeyEventsTypeTheCharactersOfAUSKeyboard)
{
    // Read from the cases: 0x10 and 0x20 each give the shifted US character, and 0x02 upper-cases
    // letters only, so {'A', 0x12} cancels back to 'a'. 0x01, 0x04, 0x08, 0x40 and 0x80 each make
    // the key type nothing, while 0x100 has no effect. Engine codes from 1005 map to punctuation
    // and keypad characters, and some, such as 1063, give '+' shifted or not.
    const tCharCase cases[] = {
        {'A', 0, 'a'},     {'A', 0x10, 'A'},  {'A', 0x02, 'A'},
        {'A', 0x12, 'a'}, // Shift and Caps Lock
        {'a', 0x30, 'a'}, // lower-case letters stay
        {'5', 0, '5'},     {'1', 0x10, '!'},  {'2', 0x20, '@'},
        {'0', 0x30, ')'},  {'9', 0x10, '('},  {1005, 0, ' '},
        {1005, 0x10, ' '}, {1029, 0, '`'},    {1029, 0x10, '~'},
        {1030, 0, '-'},    {1030, 0x10, '_'}, {1031, 0, '='},
        {1031, 0x10, '+'}, {1063, 0, '+'},    {1063, 0x10, '+'},
        {1032, 0x10, '{'}, {1033, 0, ']'},    {1034, 0x10, ':'},
        {1035, 0x10, '"'}, {1035, 0, '\''},   {1036, 0x10, '<'},
        {1037, 0, '.'},    {1038, 0x10, '?'}, {1039, 0, '\\'},
        {1039, 0x10, '|'}, {1051, 0, '0'},    {1060, 0x10, '9'},
        {1062, 0, '*'},    {1064, 0x10, '-'}, {1065, 0, '.'},
        {1066, 0x10, '/'}, {'*', 0, '*'},     {1003, 0, 0}, // return types nothing
        {1010, 0, 0},                                       // nor do the arrows
        {200, 0, 0},                                        // not printable
        {1067, 0, 1067},                                    // above the key codes: unchanged
        {'A', 0x01, 0},    {'A', 0x04, 0},    {'A', 0x08, 0},
        {'A', 0x40, 0},    {'A', 0x80, 0},    {'A', 0x100, 'a'},
    };
    tEventManager manager;
    for (const tCharCase& c : cases)
    {
        std::unique_ptr<tKeyEvent> key(Key(c.fValue, c.fModifiers));
        EXPECT_EQ(manager.mConvertKeyEventToCharacter(key.get()), c.fExpected)
            << c.fValue << " " << c.fModifiers;
    }
    // A null event types nothing rather than failing.
    EXPECT_EQ(manager.mConvertKeyEventToCharacter(nullptr), 0);
}

TEST(EventManager, CharacterEventsTypeThemselvesAndTheirKeysTypeNothing)
{
    tEventManager manager;
    // An OS-translated event carries its character directly, even one above 0xFF, and a
    // suppressing modifier such as 0x04 still makes it type nothing.
    std::unique_ptr<tKeyEvent> typed(Key(0x20AC, 0, kKeyTranslationOS));
    EXPECT_EQ(manager.mConvertKeyEventToCharacter(typed.get()), 0x20AC);
    typed->fModifiers = 0x04;
    EXPECT_EQ(manager.mConvertKeyEventToCharacter(typed.get()), 0);

    std::unique_ptr<tKeyEvent> key(Key('Q'));
    // When the character comes separately as text, the key event itself must type nothing.
    key->fCharacterComesAsText = true;
    EXPECT_EQ(manager.mConvertKeyEventToCharacter(key.get()), 0);
}

std::string Describe(tEventBase* event)
{
    // The description is allocated for the caller, released here with delete[] through
    // unique_ptr<char[]>.
    std::unique_ptr<char[]> text(tEventManager::mCreateEventDebugDescriptionString(event));
    return text.get();
}

TEST(EventManager, DebugDescriptions)
{
    std::unique_ptr<tKeyEvent> key(Key('A', 0x12));
    key->fTime = 2.5;
    // Modifiers 0x12 are shown as LShift plus Caps and type 'a'. Only this event has a time field;
    // the events left at time 0 show none.
    EXPECT_EQ(Describe(key.get()), "tKeyEvent:  Engine: 65 (A) Down:  modifiers = <LShift "
                                   "Caps  > character = 'a' (97)  time = 2.500000");
    std::unique_ptr<tKeyEvent> up(Key(1003, 0x0C | 0x01));
    up->fType = kKeyEventUp;
    EXPECT_EQ(
        Describe(up.get()),
        "tKeyEvent:  Engine: 1003 (return) Up:  modifiers = <  LCtrl Alt> character = '' (0)");
    std::unique_ptr<tKeyEvent> typed(Key('x', 0, kKeyTranslationOS));
    EXPECT_EQ(Describe(typed.get()), "tKeyEvent:  OS Translation: x (120)");

    tMouseEvent mouse;
    mouse.fType = 13;
    mouse.fX = 3;
    mouse.fY = 4;
    mouse.fWheelX = 5;
    mouse.fWheelY = 3;
    mouse.fModifiers = 0x30;
    EXPECT_EQ(Describe(&mouse), "tMouseEvent: Horiz Wheel x,y = (3,4) wd = (5,3) Shift  ");

    tOtherEvent other;
    other.fType = 3;
    other.fLParam = 1;
    other.fWParam = 2;
    EXPECT_EQ(Describe(&other), "tOtherEvent: Quit  fLParam = 1  fWParam = 2");
    other.fType = 4;
    // A type with no name falls back to printing its number.
    EXPECT_EQ(Describe(&other), "tOtherEvent: No Str Set for 4  fLParam = 1  fWParam = 2");

    tScreenResizedEvent resized;
    resized.fWidth = 1024;
    resized.fHeight = 768;
    EXPECT_EQ(Describe(&resized), "tScreenResizedEvent: 1024, 768");
    // A null event still returns an allocated empty string, which Describe can turn into a
    // std::string.
    EXPECT_EQ(Describe(nullptr), "");

    // Codes with no name, such as 98 or 1045, and codes past the named range, such as 1067, read
    // "Unknown"; the names are compared exactly as spelled.
    for (const auto& [code, name] :
         std::vector<std::pair<unsigned long, std::string>>{{65, "A"},
                                                            {97, "a"},
                                                            {98, "Unknown"},
                                                            {1001, "back space"},
                                                            {1027, "F12"},
                                                            {1045, "Unknown"},
                                                            {1064, "numpad minnus"},
                                                            {1066, "numpad devide"},
                                                            {1067, "Unknown"}})
    {
        std::unique_ptr<char[]> text(tEventManager::mCreateEngineKeyDescriptionDebugStr(code));
        EXPECT_EQ(std::string(text.get()), name);
    }
}

} // namespace
