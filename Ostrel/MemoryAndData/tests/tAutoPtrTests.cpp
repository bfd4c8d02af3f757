/*
 * Tests tAutoPtr's reference counting by counting live test objects in gLive. The fixture zeroes
 * it before each test and expects it back at zero afterwards, so a leak or a second delete fails
 * the test.
 */
#include "MemoryAndData/tAutoPtr.h"

#include <gtest/gtest.h>

namespace
{

int gLive = 0;

struct tCounted
{
    tCounted() { ++gLive; }
    // Virtual so that a tDerivedCounted held through a tCounted pointer runs both destructors when
    // its block deletes it.
    virtual ~tCounted() { --gLive; }
};

struct tDerivedCounted : tCounted
{
    int fValue = 7;
};

class tAutoPtrTest : public ::testing::Test
{
protected:
    void SetUp() override { gLive = 0; }
    void TearDown() override { EXPECT_EQ(gLive, 0); }
};

TEST_F(tAutoPtrTest, EmptyPointers)
{
    tAutoPtr<tCounted> a;
    tAutoPtr<tCounted> b;
    EXPECT_EQ(a.mGetPtr(), nullptr);
    EXPECT_TRUE(a == b);
    a.mSet(nullptr);
    a.mSet(static_cast<tCounted*>(nullptr));
    EXPECT_EQ(a.mGetReferenceBlock(), nullptr);
}

TEST_F(tAutoPtrTest, LastCopyDeletesObjectAndBlock)
{
    // Allocated on the heap so the first owner can be destroyed while the copy still lives.
    auto* first = new tAutoPtr<tCounted>;
    first->mSet(new tDerivedCounted);
    EXPECT_EQ(first->mGetReferenceBlock()->mGetReferenceCount(), 1);
    {
        tAutoPtr<tCounted> second(*first);
        EXPECT_EQ(second.mGetReferenceBlock()->mGetReferenceCount(), 2);
        EXPECT_TRUE(second == *first);
        delete first;
        EXPECT_EQ(gLive, 1);
        EXPECT_EQ(second.mGetReferenceBlock()->mGetReferenceCount(), 1);
    }
    EXPECT_EQ(gLive, 0);
}

TEST_F(tAutoPtrTest, SettingItsOwnBlockKeepsTheObject)
{
    tAutoPtr<tCounted> a;
    a.mSet(new tCounted);
    // The count goes from 1 to 2 and back to 1 here, because mSet takes the new reference before
    // dropping the old one.
    a.mSet(a.mGetReferenceBlock());
    EXPECT_EQ(gLive, 1);
    EXPECT_EQ(a.mGetReferenceBlock()->mGetReferenceCount(), 1);
    a = a;
    EXPECT_EQ(gLive, 1);
}

TEST_F(tAutoPtrTest, AssignmentReleasesTheOldObject)
{
    tAutoPtr<tCounted> a;
    tAutoPtr<tCounted> b;
    a.mSet(new tCounted);
    b.mSet(new tCounted);
    EXPECT_EQ(gLive, 2);
    a = b;
    EXPECT_EQ(gLive, 1);
    EXPECT_TRUE(a == b);
    b.mSet(nullptr);
    EXPECT_EQ(gLive, 1);
    a.mSet(nullptr);
    EXPECT_EQ(gLive, 0);
}

struct tSelfCounted : tReferenceCountBase<tSelfCounted>
{
    tSelfCounted() { ++gLive; }
    virtual ~tSelfCounted() { --gLive; }
};

TEST_F(tAutoPtrTest, ObjectThatIsItsOwnBlock)
{
    tAutoPtr<tSelfCounted> a;
    auto* object = new tSelfCounted;
    // The cast selects the block overload, so the object serves as its own block and no
    // tReferenceCountPtr is made; dropping the last reference deletes it through mDestroy.
    a.mSet(static_cast<tReferenceCountBase<tSelfCounted>*>(object));
    EXPECT_EQ(a.mGetPtr(), object);
    a.mSet(nullptr);
    EXPECT_EQ(gLive, 0);
}

} // namespace
