#include "UserInterface/Core/tUIItemsControl.h"

#include "UserInterface/Core/tObjectMetaData.h"

#include <algorithm>
#include <unordered_set>

namespace
{

const tString& kItemsContainer()
{
    static const tString name("ItemsContainer");
    return name;
}

} // namespace

tUIItemsControl::tUIItemsControl()
{
    fWidthAutoSizeMode = kAutoSizeModeFitChildren;
    fHeightAutoSizeMode = kAutoSizeModeFitChildren;
}

tUIItemsControl::~tUIItemsControl()
{
    mClearItems();
    // A container placed in this control's tree goes with it; one that is not
    // there is still owned.
    if (tUIControl* container = fItemsContainer; container && !container->mIsDescendantOf(this))
    {
        fItemsContainer = nullptr;
        if (tUIControl* parent = container->mGetParent())
            parent->mRemoveControl(container);
        delete container;
    }
}

tUIMetaData* tUIItemsControl::mStaticGetMetaData()
{
    return tObjectMetaData<tUIItemsControl>::mGetInstance();
}

tUIMetaData* tUIItemsControl::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tUIItemsControl::mDeclareMetaData(tUIMetaData& table)
{
    table.mDeclareHandlerProperty<tUIControl*, tItemsContainerPropertyHandler>(kItemsContainer(),
                                                                               0);
    table.mOverridePropertyDefaultValue<eAutoSizeMode>(tString("WidthAutoSizeMode"),
                                                       kAutoSizeModeFitChildren);
    table.mOverridePropertyDefaultValue<eAutoSizeMode>(tString("HeightAutoSizeMode"),
                                                       kAutoSizeModeFitChildren);
}

void tUIItemsControl::mInvalidateRendering()
{
    tUIControl::mInvalidateRendering();
    if (fItemsContainer && !fItemsContainer->mIsRenderingInvalid())
        fItemsContainer->mInvalidateRendering();
}

// The container operations

void tUIItemsControl::mAddItemToContainer(tUIControl* container, tUIControl* item)
{
    container->mAddControl(item, nullptr);
}

void tUIItemsControl::mInsertItemInContainerAt(tUIControl* container, tUIControl* item,
                                               unsigned long index)
{
    container->mInsertControlAt(item, index);
}

void tUIItemsControl::mRemoveItemFromContainer(tUIControl* container, tUIControl* item)
{
    container->mRemoveControl(item);
}

// The list

void tUIItemsControl::mAddItem(tUIControl* item)
{
    if (!item || !fItemSet.insert(item).second)
        return;
    fItems.push_back(item);
    if (fItemsContainer)
        mAddItemToContainer(fItemsContainer, item);
}

void tUIItemsControl::mInsertItemAt(tUIControl* item, unsigned long index)
{
    if (!item || fItemSet.count(item) != 0)
        return;
    if (index >= fItems.size())
    {
        mAddItem(item);
        return;
    }
    fItemSet.insert(item);
    fItems.insert(fItems.begin() + std::ptrdiff_t(index), item);
    if (fItemsContainer)
        mInsertItemInContainerAt(fItemsContainer, item, index);
}

void tUIItemsControl::mInsertItemBefore(tUIControl* item, tUIControl* before)
{
    const unsigned long index = mGetItemIndex(before);
    if (!item || index == kNoItem || fItemSet.count(item) != 0)
        return;
    fItemSet.insert(item);
    fItems.insert(fItems.begin() + std::ptrdiff_t(index), item);
    if (fItemsContainer)
        mInsertItemInContainerAt(fItemsContainer, item, index);
}

void tUIItemsControl::mInsertItemAfter(tUIControl* item, tUIControl* after)
{
    const unsigned long index = mGetItemIndex(after);
    if (!item || index == kNoItem || mGetItemIndex(item) != kNoItem)
        return;
    // Behind the last item is an append, through the container's add.
    mInsertItemAt(item, index + 1);
}

void tUIItemsControl::mRemoveItemAt(unsigned long index)
{
    if (index >= fItems.size())
        return;
    tUIControl* item = fItems[index];
    mRemoveControl(item);
    fItems.erase(fItems.begin() + std::ptrdiff_t(index));
    fItemSet.erase(item);
    if (fItemsContainer)
        mRemoveItemFromContainer(fItemsContainer, item);
}

void tUIItemsControl::mRemoveItem(tUIControl* item)
{
    const unsigned long index = mGetItemIndex(item);
    if (index != kNoItem)
        mRemoveItemAt(index);
}

tUIControl* tUIItemsControl::mGetItemAt(long index) const
{
    return index >= 0 && std::size_t(index) < fItems.size() ? fItems[std::size_t(index)] : nullptr;
}

unsigned long tUIItemsControl::mGetItemIndex(tUIControl* item) const
{
    if (!item || fItemSet.count(item) == 0)
        return kNoItem;
    auto it = std::find(fItems.begin(), fItems.end(), item);
    return it == fItems.end() ? kNoItem : static_cast<unsigned long>(it - fItems.begin());
}

tUIControl* tUIItemsControl::mGetItemWithName(const tString& name) const
{
    for (tUIControl* item : fItems)
        if (tString::mStrCmp(item->mGetName(), name, -1) == 0)
            return item;
    return nullptr;
}

tUIControl* tUIItemsControl::mHolderInContainer(tUIControl* item) const
{
    if (!fItemsContainer || !item)
        return nullptr;
    for (tUIControl* holder = item; holder; holder = holder->mGetParent())
        if (holder->mGetParent() == fItemsContainer)
            return holder;
    return nullptr;
}

// Whatever the container holds dies (each item with its wrapper, and a
// wrapper whose item code took away); an item that code moved elsewhere is
// taken from its parent and dies alone, so that the tree it went to survives.
// Every target is known and out of its tree before the first one is deleted,
// so no deletion reaches another.
void tUIItemsControl::mClearItems()
{
    tItemList targets;
    std::unordered_set<tUIControl*> chosen;
    // Whatever holds this control or its container is left alone rather than
    // deleted from under them.
    auto mayDelete = [this](tUIControl* target)
    {
        return target != this && !target->mIsAncestorOf(this) && target != fItemsContainer &&
               !target->mIsAncestorOf(fItemsContainer);
    };
    if (fItemsContainer)
        for (auto it = fItemsContainer->mGetControlIterator();
             it != fItemsContainer->mEndOfControlsIterator(); ++it)
            if (mayDelete(*it) && chosen.insert(*it).second)
                targets.push_back(*it);
    for (tUIControl* item : fItems)
        if (!mHolderInContainer(item) && mayDelete(item) && chosen.insert(item).second)
            targets.push_back(item);
    fItems.clear();
    fItemSet.clear();
    if (fItemsContainer)
        fItemsContainer->mClearControls();
    for (tUIControl* target : targets)
        if (tUIControl* parent = target->mGetParent())
            parent->mRemoveControl(target);
    for (tUIControl* target : targets)
        delete target;
}

// The container

void tUIItemsControl::mInternalRemoveControl(tUIControl* item)
{
    tUIControl* holder = mHolderInContainer(item);
    if (!holder)
        return;
    fItemsContainer->mRemoveControl(holder);
    if (holder == item)
        return;
    // Out of the wrapper's list as well, so that deleting the wrapper spares it.
    if (tUIControl* wrapper = item->mGetParent())
        wrapper->mRemoveControl(item);
    delete holder;
}

void tUIItemsControl::mSetItemsContainer(tUIControl* container)
{
    if (container == fItemsContainer)
        return;
    if (tUIControl* old = fItemsContainer)
    {
        // Wrapped items come out first, or the old container would take them along.
        for (tUIControl* item : fItems)
            if (item->mGetParent() != old)
                mInternalRemoveControl(item);
        mDetachItemsContainer();
        // A new container taken from inside the old one must not go with it.
        if (container && container->mIsDescendantOf(old))
            container->mGetParent()->mRemoveControl(container);
        // The items are let go; anything else the old container held goes with it.
        const tItemList held(old->mGetControlIterator(), old->mEndOfControlsIterator());
        old->mClearControls();
        const std::unordered_set<tUIControl*> items(fItems.begin(), fItems.end());
        fItemsContainer = nullptr;
        for (tUIControl* child : held)
            if (items.count(child) == 0 && child != this && !child->mIsAncestorOf(this))
                delete child;
        delete old;
    }
    fItemsContainer = container;
    if (container)
    {
        mAttachItemsContainer();
        for (tUIControl* item : fItems)
            if (!item->mGetParent())
                mAddItemToContainer(container, item);
    }
    mInvalidateLayout(false);
}

// The property handler

void tItemsContainerPropertyHandler::mGetValue(const tUIObject* object, const tString& name,
                                               tUIControl*& out)
{
    if (tString::mStrCmp(name, kItemsContainer(), -1) != 0)
        return;
    if (const auto* items = dynamic_cast<const tUIItemsControl*>(object))
        out = items->mGetItemsContainer();
}

bool tItemsContainerPropertyHandler::mReadFromString(tUIObject*, const tString&, const tString&)
{
    return false;
}

void tItemsContainerPropertyHandler::mSetValue(tUIObject* object, const tString& name,
                                               tUIControl* value)
{
    if (tString::mStrCmp(name, kItemsContainer(), -1) != 0)
        return;
    if (auto* items = dynamic_cast<tUIItemsControl*>(object))
        items->mSetItemsContainer(value);
}

bool tItemsContainerPropertyHandler::mWriteToString(const tUIObject*, const tString&, tString&)
{
    return false;
}
