/*
 * Tests tPrimitiveGroup's list of owned primitives and its clip handling, using a primitive that
 * logs its create, release, submit and deletion and a group that logs each scissor it sets. The
 * group deletes the primitives it holds when it removes or clears them or is destroyed. It sets
 * the scissor only when its clip rectangle differs from the static fCurrentClipRect.
 */
#include "Graphics/tPrimitive.h"
#include "Graphics/tPrimitiveGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using tLog = std::vector<std::string>;

// Each event goes to the fixture's log; the "delete" lines show when a group frees the primitive.
class tNamedPrimitive : public tPrimitive
{
public:
    tNamedPrimitive(tLog& log, std::string name) : fLog(log), fName(std::move(name)) {}
    ~tNamedPrimitive() override { fLog.push_back("delete " + fName); }
    void mCreate() override { fLog.push_back("create " + fName); }
    void mRelease() override { fLog.push_back("release " + fName); }
    void mSubmitPrimitive() override
    {
        // The translation is written truncated to int, so a test sees what the group passed on.
        fLog.push_back("submit " + fName + " " + std::to_string(int(fTx)) + "," +
                       std::to_string(int(fTy)));
    }
    void mSetTranslation(float x, float y) override
    {
        fTx = x;
        fTy = y;
    }
    const std::string& mName() const { return fName; }

private:
    tLog& fLog;
    std::string fName;
    float fTx = 0, fTy = 0;
};

class tScissorGroup : public tPrimitiveGroup
{
public:
    tScissorGroup(tLog& log, long id) : tPrimitiveGroup(id), fLog(log) {}
    // Called by the group when it has to apply its clip; logs the rectangle instead of calling
    // OpenGL.
    void mPerformClipRect() override
    {
        fLog.push_back("scissor " + std::to_string(fClipRect.fLeft) + " " +
                       std::to_string(fClipRect.fTop) + " " + std::to_string(fClipRect.fWidth) +
                       " " + std::to_string(fClipRect.fHeight));
    }

private:
    tLog& fLog;
};

class PrimitiveGroup : public ::testing::Test
{
protected:
    // fCurrentClipRect is shared by all groups; emptying it makes the first clip of each test
    // differ.
    void SetUp() override { tPrimitiveGroup::fCurrentClipRect = tUIRect(); }

    tNamedPrimitive* New(const char* name) { return new tNamedPrimitive(fLog, name); }
    static std::string Order(const tPrimitiveGroup& group)
    {
        std::string out;
        for (tPrimitive* p = group.mGetFirstPrimitive(); p != nullptr;
             p = group.mGetNextPrimitive(p))
            out += static_cast<tNamedPrimitive*>(p)->mName();
        return out;
    }
    tLog fLog;
};

TEST_F(PrimitiveGroup, AddingTwiceKeepsOneEntryAndRemovingTheLastMakesThePreviousLast)
{
    tScissorGroup group(fLog, -7);
    EXPECT_EQ(group.mGetID(), -7);
    tNamedPrimitive* a = New("a");
    tNamedPrimitive* b = New("b");
    tNamedPrimitive* c = New("c");
    // Adding b a second time keeps one entry at its first place, giving the order abc.
    for (tPrimitive* p : {a, b, c, b})
        group.mAdd(p);
    EXPECT_EQ(Order(group), "abc");

    group.mRemove(c);
    // Removing deletes the primitive.
    EXPECT_EQ(fLog, tLog{"delete c"});
    // Appending after a removed last primitive follows the new last one.
    group.mAdd(New("d"));
    EXPECT_EQ(Order(group), "abd");

    group.mRemove(a);
    // Removing nullptr leaves the group as it was.
    group.mRemove(nullptr);
    EXPECT_EQ(Order(group), "bd");
    group.mRemove(b);
    EXPECT_EQ(Order(group), "d");
    group.mRemove(group.mGetFirstPrimitive());
    EXPECT_TRUE(group.mIsEmpty());
    group.mAdd(New("e"));
    EXPECT_EQ(Order(group), "e");
}

TEST_F(PrimitiveGroup, AddingAPrimitiveOfAnotherGroupMovesIt)
{
    {
        tScissorGroup from(fLog, 1), to(fLog, 2);
        tNamedPrimitive* b = New("b");
        for (tPrimitive* p : {New("a"), b, New("c")})
            from.mAdd(p);
        // Adding b to another group takes it out of the first.
        to.mAdd(b);
        EXPECT_EQ(Order(from), "ac");
        EXPECT_EQ(Order(to), "b");
        // No longer the first group's to delete.
        from.mRemove(b);
        // Removing b from its old group after the move finds nothing there to delete.
        EXPECT_TRUE(fLog.empty());
    }
    // Each group deletes what it holds at the end of the scope, so b is deleted once, by to.
    EXPECT_EQ(std::count(fLog.begin(), fLog.end(), "delete b"), 1);
}

TEST_F(PrimitiveGroup, ClearingAndDestroyingDeleteEveryPrimitive)
{
    {
        tScissorGroup group(fLog, 1);
        group.mAdd(New("a"));
        group.mAdd(New("b"));
        group.mClear();
        EXPECT_TRUE(group.mIsEmpty());
        // Cleared in list order, and the group stays usable afterwards.
        EXPECT_EQ(fLog, (tLog{"delete a", "delete b"}));
        group.mAdd(New("c"));
    }
    EXPECT_EQ(fLog.back(), "delete c");
}

TEST_F(PrimitiveGroup, AnEmptyClipRectangleDrawsNothingButKeepsThePrimitives)
{
    tScissorGroup group(fLog, 1);
    group.mAdd(New("a"));
    // The default clip rectangle and then a zero-width one draw nothing; only the 10 × 10 one sets
    // a scissor and submits.
    group.mSubmit();
    group.mSetClipRect(0, 0, 0, 10);
    group.mSubmit();
    EXPECT_TRUE(fLog.empty());
    group.mSetClipRect(0, 0, 10, 10);
    group.mSubmit();
    EXPECT_EQ(fLog, (tLog{"scissor 0 0 10 10", "submit a 0,0"}));
}

TEST_F(PrimitiveGroup, TheScissorIsSetOnlyWhenTheClipRectangleChanges)
{
    tScissorGroup first(fLog, 1), second(fLog, 2), third(fLog, 3);
    first.mAdd(New("a"));
    second.mAdd(New("b"));
    third.mAdd(New("c"));
    first.mSetClipRect(5, 6, 7, 8);
    second.mSetClipRect(5, 6, 7, 8);
    third.mSetClipRect(5, 6, 7, 9);
    second.mSetTranslation(3, 4);
    // first sets the scissor; second has the same rect, so none is set; third differs in height.
    // second passes its translation 3,4 to its primitive.
    first.mSubmit();
    second.mSubmit();
    third.mSubmit();
    EXPECT_EQ(fLog, (tLog{"scissor 5 6 7 8", "submit a 0,0", "submit b 3,4", "scissor 5 6 7 9",
                          "submit c 0,0"}));
    // The last applied rectangle stays in the static for the next group.
    EXPECT_EQ(tPrimitiveGroup::fCurrentClipRect.fHeight, 9);
}

TEST_F(PrimitiveGroup, APrimitiveSubmitsOnUpdateOnlyWhileDirty)
{
    tNamedPrimitive p(fLog, "a");
    // mReset releases and then creates, and leaves the primitive to be submitted at the next
    // mUpdate.
    p.mReset();
    p.mUpdate();
    // Nothing has changed since the last update, so there is no submit; moving it, and later
    // invalidating and resizing it, each bring one more submit.
    p.mUpdate();
    p.mSetLocation(1, 2);
    p.mUpdate();
    p.mInvalidate();
    p.mSetSize(3, 4);
    p.mUpdate();
    EXPECT_EQ(fLog,
              (tLog{"release a", "create a", "submit a 0,0", "submit a 0,0", "submit a 0,0"}));
    float x, y, w, h;
    p.mGetLocation(x, y);
    p.mGetSize(w, h);
    // Location 1,2 and size 3,4 sum to 10.
    EXPECT_EQ(x + y + w + h, 10);
    // Empties the log before p's destructor adds "delete a".
    fLog.clear();
}

} // namespace
