/*
 * Tests qdelete. A null pointer destroys nothing in either mode, an array is destroyed last
 * element first, and a single object goes through its virtual destructor while the caller's
 * pointer keeps its value. Destructors append to the shared gDestroyed log, which tests clear
 * before they use it.
 */
#include "BasicEngine/qdelete.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

std::vector<int> gDestroyed;

struct tTracked
{
    int fId = 0;
    ~tTracked() { gDestroyed.push_back(fId); }
};

struct tBase
{
    virtual ~tBase() = default;
};

struct tDerived : tBase
{
    // -1 marks the derived destructor in the shared log.
    ~tDerived() override { gDestroyed.push_back(-1); }
};

TEST(qdelete, NullPointerOnlyCallsTheHook)
{
    tTracked* none = nullptr;
    qdelete(none);
    qdelete(none, true);
    EXPECT_TRUE(gDestroyed.empty());
}

TEST(qdelete, ArrayElementsAreDestroyedLastFirst)
{
    gDestroyed.clear();
    tTracked* items = new tTracked[3];
    for (int i = 0; i < 3; ++i)
        items[i].fId = i;
    qdelete(items, true);
    EXPECT_EQ(gDestroyed, (std::vector<int>{2, 1, 0}));
}

TEST(qdelete, SingleObjectGoesThroughTheVirtualDestructorAndKeepsThePointer)
{
    gDestroyed.clear();
    tBase* object = new tDerived;
    tBase* const kept = object;
    qdelete(object);
    EXPECT_EQ(gDestroyed, (std::vector<int>{-1}));
    EXPECT_EQ(object, kept);
}

} // namespace
