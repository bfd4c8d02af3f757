/*
 * Exercises tManagedList by setting fLocked directly and reading fElements through Live. Unlocked
 * changes apply at once, locked ones wait for an unlocked mResyncElementList, and a later opposite
 * call made while locked cancels the earlier one.
 */
#include "MemoryAndData/tManagedList.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

std::vector<int> Live(const tManagedList<int>& list)
{
    return {list.fElements.begin(), list.fElements.end()};
}

TEST(tManagedList, UnlockedChangesApplyAtOnce)
{
    tManagedList<int> list;
    list.mAddElement(1);
    list.mAddElement(2);
    // 1 is already live, so the second add changes nothing.
    list.mAddElement(1);
    EXPECT_EQ(Live(list), (std::vector<int>{1, 2}));
    list.mRemoveElement(1);
    EXPECT_FALSE(list.mIsInList(1));
    EXPECT_TRUE(list.mIsInList(2));
}

TEST(tManagedList, ChangesWhileLockedWaitForTheResync)
{
    tManagedList<int> list;
    list.mAddElement(1);
    list.fLocked = true;
    list.mAddElement(2);
    list.mRemoveElement(1);
    EXPECT_EQ(Live(list), (std::vector<int>{1}));
    list.mResyncElementList(); // still locked: nothing
    EXPECT_EQ(Live(list), (std::vector<int>{1}));
    list.fLocked = false;
    list.mResyncElementList();
    EXPECT_EQ(Live(list), (std::vector<int>{2}));
}

TEST(tManagedList, AddThenRemoveWhileLockedLeavesItOut)
{
    tManagedList<int> list;
    list.fLocked = true;
    list.mAddElement(5);
    // The remove drops 5 from the pending additions, and its own pending removal finds nothing to
    // remove at the resync.
    list.mRemoveElement(5);
    list.fLocked = false;
    list.mResyncElementList();
    EXPECT_FALSE(list.mIsInList(5));
}

TEST(tManagedList, RemoveThenAddWhileLockedLeavesItIn)
{
    tManagedList<int> list;
    list.mAddElement(5);
    list.fLocked = true;
    list.mRemoveElement(5);
    // 5 is still live, so the add queues nothing and only clears the pending removal.
    list.mAddElement(5);
    list.fLocked = false;
    list.mResyncElementList();
    EXPECT_EQ(Live(list), (std::vector<int>{5}));
}

TEST(tManagedList, AddedTwiceWhileLockedIsLiveOnce)
{
    tManagedList<int> list;
    list.fLocked = true;
    // The second add finds 3 already pending and does not queue it again.
    list.mAddElement(3);
    list.mAddElement(3);
    list.fLocked = false;
    list.mResyncElementList();
    EXPECT_EQ(Live(list), (std::vector<int>{3}));
}

} // namespace
