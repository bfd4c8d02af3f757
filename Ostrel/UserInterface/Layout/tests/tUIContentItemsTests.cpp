/*
 * Checks an items control that keeps its ordered item list mirrored into a replaceable container
 * child, and a content control that treats its first child as its content. tItem and
 * tCountingContainer raise a counter through a pointer when destroyed, so a test can tell a
 * deleted control from one handed back alive. tList logs each container hook an item goes through,
 * and tWrappingList puts every item in a wrapper of its own. The two Names helpers read the order
 * back, one from the container and one from the list.
 */
#include "UserInterface/Core/tContainerControl.h"
#include "UserInterface/Core/tUIItemsControl.h"
#include "UserInterface/Core/tUIScreen.h"
#include "tUILayoutTestKit.h"

#include <string>
#include <vector>

namespace
{

// A leaf that counts its destruction.
class tItem : public tBox
{
public:
    // The counter lives in the fixture, so it must outlive the item; each destruction raises it by
    // one.
    tItem(const char* name, int* destroyed) : tBox(name), fDestroyed(destroyed) {}
    ~tItem() override { ++*fDestroyed; }

private:
    int* fDestroyed;
};

// An items control that holds its container as its only child and writes
// down which container operation each item went through.
class tList : public tUIItemsControl
{
public:
    void mGetDefaultRendererName(tString& name) const override { name = tString("List"); }
    // The container becomes the list's own child; the first test checks that its parent is the
    // list.
    void mAttachItemsContainer() override { mAddControl(fItemsContainer); }
    void mDetachItemsContainer() override { mRemoveControl(fItemsContainer); }
    // The log is written before the base call does the placing, so log order matches the order in
    // which items reached the container.
    void mAddItemToContainer(tUIControl* container, tUIControl* item) override
    {
        fCalls.push_back("add " + std::string(item->mGetName().mCharStr()));
        tUIItemsControl::mAddItemToContainer(container, item);
    }
    // Called for positioned inserts; the logged index is the item's new place, e.g. c inserted
    // before a in [a, b] logs 0.
    void mInsertItemInContainerAt(tUIControl* container, tUIControl* item,
                                  unsigned long index) override
    {
        fCalls.push_back("insert " + std::string(item->mGetName().mCharStr()) + " at " +
                         std::to_string(index));
        tUIItemsControl::mInsertItemInContainerAt(container, item, index);
    }

    std::vector<std::string> fCalls;
};

// One that shows each item inside a wrapper of its own.
class tWrappingList : public tList
{
public:
    // Neither the base call nor the log runs here: the item's parent becomes the wrapper, not the
    // container, and the wrapper tests rely on that.
    void mAddItemToContainer(tUIControl* container, tUIControl* item) override
    {
        auto* wrapper = new tContainerControl();
        wrapper->mSetContent(item);
        container->mAddControl(wrapper);
    }
};

// Counts its own destruction, so a test can see an old container deleted when it is replaced.
class tCountingContainer : public tContainerControl
{
public:
    explicit tCountingContainer(int* destroyed) : fDestroyed(destroyed) {}
    ~tCountingContainer() override { ++*fDestroyed; }

private:
    int* fDestroyed;
};

class tItemsTest : public tUILayoutTest
{
protected:
    int fDestroyed = 0;

    tItem* mItem(const char* name) { return new tItem(name, &fDestroyed); }

    // Any container control with exactly one child is taken as a wrapper and that child's name is
    // used, so plain and wrapped lists give the same string.
    static std::string Names(const tUIControl* container)
    {
        std::string names;
        for (auto it = container->mGetControlIterator(); it != container->mEndOfControlsIterator();
             ++it)
        {
            const tUIControl* shown = *it;
            if (dynamic_cast<const tContainerControl*>(shown) && shown->mGetControlCount() == 1)
                shown = shown->mGetControlAt(0); // a wrapper: the item inside
            names += std::string(shown->mGetName().mCharStr());
        }
        return names;
    }
    // Reads the list's own order, whatever the container holds.
    static std::string Names(const tUIItemsControl* items)
    {
        std::string names;
        for (auto it = items->mGetItemsIterator(); it != items->mEndOfItemsIterator(); ++it)
            names += std::string((*it)->mGetName().mCharStr());
        return names;
    }
};

// Order traced: a alone; b at index 1 equals the count and appends (ab); c before a goes to 0
// (cab); d after c goes to 1 (cdab); e after the last item b appends (cdabe). Re-adding a and
// placing relative to a non-item change nothing.
TEST_F(tItemsTest, TheListIsMirroredIntoTheContainer)
{
    tList* list = mRoot<tList>();
    EXPECT_EQ(list->mGetWidthAutoSizeMode(), kAutoSizeModeFitChildren);
    EXPECT_EQ(list->mGetMetaData()->mGetObjectType(), kObjectTypeItems);
    tItem* a = mItem("a");
    list->mInsertItemAt(a, 0); // empty: an append
    auto* container = new tContainerControl();
    list->mSetItemsContainer(container);
    EXPECT_EQ(list->mGetItemsContainer(), container);
    EXPECT_EQ(container->mGetParent(), list);
    tItem* b = mItem("b");
    tItem* c = mItem("c");
    tItem* d = mItem("d");
    tItem* e = mItem("e");
    list->mInsertItemAt(b, 1); // at the count: an append
    list->mInsertItemBefore(c, a);
    list->mInsertItemAfter(d, c);
    list->mInsertItemAfter(e, b); // behind the last: an append
    list->mAddItem(a);            // twice: ignored
    tItem* stranger = mItem("x");
    list->mInsertItemBefore(stranger, stranger); // relative to no item: ignored
    EXPECT_EQ(Names(list), "cdabe");
    EXPECT_EQ(Names(container), "cdabe");
    EXPECT_EQ(list->fCalls, (std::vector<std::string>{"add a", "add b", "insert c at 0",
                                                      "insert d at 1", "add e"}));

    EXPECT_EQ(list->mGetItemAt(-1), nullptr);
    EXPECT_EQ(list->mGetItemAt(5), nullptr);
    EXPECT_EQ(list->mGetItemAt(4), e);
    // An item not in the list reports the largest 32-bit unsigned index.
    EXPECT_EQ(list->mGetItemIndex(stranger), 4294967295u);
    EXPECT_EQ(list->mGetItemIndex(d), 1u);
    EXPECT_EQ(list->mGetItemWithName(tString("b")), b);
    // Name lookup is case-sensitive.
    EXPECT_EQ(list->mGetItemWithName(tString("B")), nullptr);

    // Removing hands the item back alive; clearing deletes.
    list->mRemoveItem(a);
    // An index past the end and an item never added are both ignored.
    list->mRemoveItemAt(17);
    list->mRemoveItem(stranger);
    EXPECT_EQ(a->mGetParent(), nullptr);
    EXPECT_EQ(Names(container), "cdbe");
    // Clearing deletes the four items still held (c, d, b, e); a, removed earlier, and stranger,
    // never added, are left for the test to delete.
    list->mClearItems();
    EXPECT_EQ(fDestroyed, 4);
    EXPECT_EQ(list->mGetItemCount(), 0u);
    EXPECT_EQ(container->mGetControlCount(), 0u);
    delete a;
    delete stranger;
}

// Runs once with plain and once with wrapped items on a fresh list each time; containers counts
// tCountingContainer deaths across both passes.
TEST_F(tItemsTest, ReplacingTheContainerKeepsTheItemsInOrder)
{
    int containers = 0;
    for (const bool wrapping : {false, true})
    {
        SCOPED_TRACE(wrapping ? "wrapped items" : "plain items");
        tList* list = wrapping ? mRoot<tWrappingList>() : mRoot<tList>();
        auto* first = new tCountingContainer(&containers);
        list->mSetItemsContainer(first);
        for (const char* name : {"a", "b", "c"})
            list->mAddItem(mItem(name));
        EXPECT_EQ(Names(first), "abc");

        // The same container again changes nothing.
        list->mSetItemsContainer(first);
        EXPECT_EQ(list->mGetItemsContainer(), first);
        EXPECT_EQ(Names(first), "abc");
        EXPECT_EQ(fDestroyed, 0);

        const int before = containers;
        auto* second = new tContainerControl();
        list->mSetItemsContainer(second);
        // Replacing deletes the old container, moves the items into the new one in their order and
        // marks the list's layout invalid.
        EXPECT_EQ(containers, before + 1); // the old one went
        EXPECT_EQ(fDestroyed, 0);          // and no item with it
        EXPECT_EQ(Names(second), "abc");
        EXPECT_EQ(second->mGetParent(), list);
        EXPECT_TRUE(list->mIsLayoutInvalid());
    }

    // A new container taken from inside the old one outlives it; what else
    // the old one held goes with it (LSan would see a leak).
    tList* list = mRoot<tList>();
    auto* outer = new tContainerControl();
    list->mSetItemsContainer(outer);
    auto* holder = new tCountingContainer(&containers);
    auto* inner = new tContainerControl();
    outer->mAddControl(holder);
    holder->mAddControl(inner);
    list->mAddItem(mItem("a"));
    const int before = containers;
    // holder sits between outer and inner: it is destroyed along with outer, while inner is kept,
    // reparented to the list and filled with the item.
    list->mSetItemsContainer(inner);
    EXPECT_EQ(containers, before + 1);
    EXPECT_EQ(Names(inner), "a");
    EXPECT_EQ(inner->mGetParent(), list);
    EXPECT_EQ(fDestroyed, 0);
}

// Before clearing, the items sit in three places: one in its wrapper, one in another root's tree
// and one directly under the list. Clearing must delete all three and leave every other control in
// place.
TEST_F(tItemsTest, ClearingDeletesEachItemAloneOutsideTheContainer)
{
    tWrappingList* list = mRoot<tWrappingList>();
    list->mSetItemsContainer(new tContainerControl());
    tItem* wrapped = mItem("w");
    tItem* moved = mItem("m");
    tItem* own = mItem("o");
    list->mAddItem(wrapped);
    list->mAddItem(moved);
    list->mAddItem(own);
    // Code moves one item into another tree, and one under the list itself.
    tBox* otherTree = mRoot<tBox>("other");
    tBox* keeper = mBox("keeper", 5, 5);
    otherTree->mAddControl(keeper);
    keeper->mAddControl(moved);
    list->mAddControl(own);

    list->mClearItems();
    EXPECT_EQ(fDestroyed, 3);
    EXPECT_EQ(list->mGetItemsContainer()->mGetControlCount(), 0u);
    // The other tree and the list itself survive (ASan would see otherwise).
    EXPECT_EQ(otherTree->mGetControlAt(0), keeper);
    EXPECT_EQ(keeper->mGetControlCount(), 0u);
    EXPECT_EQ(list->mGetControlCount(), 1u); // the container alone
    // Laying out the other tree walks keeper after the deletion, so a dangling child pointer there
    // would be touched.
    mLayOut(otherTree, tUIRect(0, 0, 100, 100));

    // The destructor clears as well.
    list->mAddItem(mItem("z"));
    fRoots.clear();
    EXPECT_EQ(fDestroyed, 4);
}

TEST_F(tItemsTest, AWrappedItemLeavesItsWrapperOnRequest)
{
    tWrappingList* list = mRoot<tWrappingList>();
    list->mSetItemsContainer(new tContainerControl());
    tItem* item = mItem("i");
    list->mAddItem(item);
    tUIControl* wrapper = item->mGetParent();
    ASSERT_NE(wrapper, list->mGetItemsContainer());
    // Removing the wrapped item also takes its wrapper out of the container, yet leaves the item
    // alive and without a parent; the null call afterwards only has to return.
    list->mInternalRemoveControl(item);
    EXPECT_EQ(item->mGetParent(), nullptr);
    EXPECT_EQ(list->mGetItemsContainer()->mGetControlCount(), 0u);
    EXPECT_EQ(fDestroyed, 0);
    list->mInternalRemoveControl(nullptr);
}

// The container property has a pointer type and no flags and can be set and read by value. It has
// no text form: both string conversions fail and the container stays unchanged.
TEST_F(tItemsTest, TheContainerIsAPropertyWithoutText)
{
    tList* list = mRoot<tList>();
    tUIMetaData* table = list->mGetMetaData();
    tUIProperty* property = table->mGetPropertyByName(tString("ItemsContainer"));
    ASSERT_NE(property, nullptr);
    EXPECT_STREQ(property->mGetTypeName().mCharStr(), "tUIControl*");
    EXPECT_EQ(property->fFlags, 0u);
    auto* container = new tContainerControl();
    table->mSetPropertyValue<tUIControl*>(list, tString("ItemsContainer"), container);
    EXPECT_EQ(list->mGetItemsContainer(), container);
    tUIControl* read = nullptr;
    EXPECT_TRUE(table->mGetPropertyValue<tUIControl*>(list, tString("ItemsContainer"), read));
    EXPECT_EQ(read, container);
    tString text;
    EXPECT_FALSE(property->mGetAsString(list, text));
    EXPECT_FALSE(property->mSetFromString(list, tString("x")));
    EXPECT_EQ(list->mGetItemsContainer(), container);

    // Rendering reaches the container.
    list->mClearRenderingInvalid();
    container->mClearRenderingInvalid();
    list->mInvalidateRendering();
    EXPECT_TRUE(container->mIsRenderingInvalid());
}

TEST_F(tItemsTest, ContentControlsHoldTheirFirstChild)
{
    tContainerControl* holder = mRoot<tContainerControl>();
    tString text;
    holder->mGetTagNameImpl(text);
    EXPECT_STREQ(text.mCharStr(), "Container");
    holder->mGetDefaultRendererName(text);
    EXPECT_STREQ(text.mCharStr(), "DefaultSimplePanel");
    EXPECT_EQ(holder->mGetColor().mGetAlpha(), 0);
    EXPECT_EQ(holder->mGetMetaData()->mGetObjectType(), kObjectTypeContent);
    EXPECT_EQ(holder->mGetHorizontalContentAlignment(), kHorzAlignmentCenter);
    EXPECT_EQ(holder->mGetVerticalContentAlignment(), kVertAlignmentMiddle);
    EXPECT_EQ(holder->mGetContentWidthAutoSizeMode(), kAutoSizeModeFillParent);
    EXPECT_EQ(holder->mGetContentHeightAutoSizeMode(), kAutoSizeModeFillParent);
    holder->mSetHorizontalContentAlignment(kHorzAlignmentRight);
    holder->mSetVerticalContentAlignment(kVertAlignmentTop);
    holder->mSetContentWidthAutoSizeMode(kAutoSizeModeNone);
    holder->mSetContentHeightAutoSizeMode(kAutoSizeModeUniform);
    EXPECT_EQ(holder->mGetHorizontalContentAlignment(), kHorzAlignmentRight);
    EXPECT_EQ(holder->mGetVerticalContentAlignment(), kVertAlignmentTop);
    EXPECT_EQ(holder->mGetContentWidthAutoSizeMode(), kAutoSizeModeNone);
    EXPECT_EQ(holder->mGetContentHeightAutoSizeMode(), kAutoSizeModeUniform);
    // Unhandled serialized text is refused and creates no content.
    EXPECT_FALSE(holder->mLoadUnhandledSerializeContent(tString("text")));
    EXPECT_EQ(holder->mGetContent(), nullptr);

    tBox* first = mRoot<tBox>("first");
    tBox* second = mRoot<tBox>("second");
    holder->mSetContent(first);
    EXPECT_EQ(holder->mGetContent(), first);
    // first is detached, not deleted: its parent becomes null.
    holder->mSetContent(second); // replaces: the first goes back to its owner
    EXPECT_EQ(holder->mGetContent(), second);
    EXPECT_EQ(first->mGetParent(), nullptr);
    holder->mSetContent(nullptr);
    EXPECT_EQ(holder->mGetControlCount(), 0u);

    // With several children the new one is appended; the content stays first.
    holder->mAddControl(first);
    holder->mAddControl(second);
    tBox* third = new tBox("third");
    holder->mSetContent(third);
    EXPECT_EQ(holder->mGetControlCount(), 3u);
    // The content is the first child, not the one most recently set.
    EXPECT_EQ(holder->mGetContent(), first);
    // first and second were made by mRoot, so they are taken out again, leaving only third in
    // holder.
    holder->mRemoveControl(first);
    holder->mRemoveControl(second);

    // A screen is a content control as well.
    tUIScreen screen;
    // A screen's metadata parent is the content control's, and setting its content works the same
    // way.
    EXPECT_EQ(screen.mGetMetaData()->mGetParentMetaData(), tUIContentControl::mStaticGetMetaData());
    screen.mSetContent(new tBox("content"));
    EXPECT_STREQ(screen.mGetContent()->mGetName().mCharStr(), "content");
}

} // namespace
