/*
 * Checks the event-argument records. Notify, range and drag-drop records keep the source,
 * modifiers, value and dragged list they were built with, and each carries its own handled flag
 * that starts false. Key and mouse records instead point at the engine event and read and write
 * its fHandled field. The key record also keeps a handled-by id that starts at 0.
 */
#include "UserInterface/Core/tUIDragDropEventArgs.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIRangeEventArgs.h"

#include <gtest/gtest.h>

namespace
{

// The records only hold their source; these addresses are never followed.
char gObjects[3];
// Turns 0, 1 or 2 into a distinct pointer that can only be compared; any other index falls outside
// gObjects.
tUIObject* Object(int i)
{
    return reinterpret_cast<tUIObject*>(&gObjects[i]);
}

// Two modifier bits together, so the records must keep a whole mask and not just one flag.
const auto kShiftAlt = eKeyModifiers(kModifierLeftShift | kModifierAlt);

TEST(tUIEventArgs, RecordsWithTheirOwnFlagStartUnhandledAndKeepWhatTheyWereGiven)
{
    tUINotifyEventArgs notify(Object(0), kShiftAlt);
    tUIRangeEventArgs range(Object(1), -7, kModifierCapsLock);
    tUIDragDropEventArgs drop(Object(2));

    EXPECT_EQ(notify.mGetSource(), Object(0));
    EXPECT_EQ(notify.mGetModifiers(), kShiftAlt);
    EXPECT_EQ(range.mGetSource(), Object(1));
    EXPECT_EQ(range.mGetValue(), -7);
    EXPECT_EQ(range.mGetModifiers(), kModifierCapsLock);
    EXPECT_EQ(drop.mGetSource(), Object(2));
    EXPECT_TRUE(drop.mGetDraggedObjects().empty());

    // Each record is reached through a tUIEventArgs pointer, so the flag is tested through the
    // shared interface. Setting it back to false shows the flag can be cleared again after it is
    // set.
    for (tUIEventArgs* args :
         {static_cast<tUIEventArgs*>(&notify), static_cast<tUIEventArgs*>(&range),
          static_cast<tUIEventArgs*>(&drop)})
    {
        EXPECT_FALSE(args->mIsHandled());
        args->mSetHandled(true);
        EXPECT_TRUE(args->mIsHandled());
        args->mSetHandled(false);
        EXPECT_FALSE(args->mIsHandled());
    }
}

// A null source is enough here; the value must come back unchanged at both ends of the int32
// range.
TEST(tUIEventArgs, RangeValueKeepsTheFull32BitRange)
{
    EXPECT_EQ(tUIRangeEventArgs(nullptr, INT32_MIN, eKeyModifiers(0)).mGetValue(), INT32_MIN);
    EXPECT_EQ(tUIRangeEventArgs(nullptr, INT32_MAX, eKeyModifiers(0)).mGetValue(), INT32_MAX);
}

TEST(tUIEventArgs, DraggedObjectsKeepTheRaisersOrder)
{
    tUIDragDropEventArgs drop(Object(0));
    // The non-const getter hands out the list itself, so pushing 2 and then 1 here must show up,
    // in that order, through a const reference.
    drop.mGetDraggedObjects().push_back(Object(2));
    drop.mGetDraggedObjects().push_back(Object(1));
    const tUIDragDropEventArgs& view = drop;
    ASSERT_EQ(view.mGetDraggedObjects().size(), 2u);
    EXPECT_EQ(view.mGetDraggedObjects()[0], Object(2));
    EXPECT_EQ(view.mGetDraggedObjects()[1], Object(1));
}

TEST(tUIEventArgs, KeyAndMouseRecordsShareTheEngineEventsHandledFlag)
{
    tKeyEvent key;
    key.fValue = 'A';
    tUIKeyEventArgs keyArgs(Object(0), key);
    tMouseEvent mouse;
    mouse.fX = 12;
    tUIMouseEventArgs mouseArgs(Object(1), mouse);

    EXPECT_EQ(keyArgs.mGetEventData(), &key);
    EXPECT_EQ(keyArgs.mGetHandledById(), 0u);
    EXPECT_EQ(mouseArgs.mGetEventData(), &mouse);
    EXPECT_EQ(mouseArgs.mGetEventData()->fX, 12);

    // Setting the flag on a record writes into the engine event it wraps, as the two checks after
    // it show.
    keyArgs.mSetHandled(true);
    mouseArgs.mSetHandled(true);
    EXPECT_TRUE(key.fHandled);
    EXPECT_TRUE(mouse.fHandled);

    // The engine may mark its event itself; the record reads it back.
    key.fHandled = false;
    mouse.fHandled = false;
    EXPECT_FALSE(keyArgs.mIsHandled());
    EXPECT_FALSE(mouseArgs.mIsHandled());

    tMouseEvent consumed;
    consumed.fHandled = true;
    EXPECT_TRUE(tUIMouseEventArgs(nullptr, consumed).mIsHandled());

    // The handled-by id is a separate field from the flag; it moves from 0 to 42 without touching
    // fHandled.
    keyArgs.mSetHandledById(42);
    EXPECT_EQ(keyArgs.mGetHandledById(), 42u);
}

} // namespace
