#pragma once

#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIPropertyHandler.h"

#include <unordered_set>
#include <vector>

// A control that owns an ordered list of item controls and shows them in an
// items container that a subclass places in its own tree. Every change of the
// list is mirrored into the container; subclasses override the container
// operations to wrap items or keep selection state in step.
class tUIItemsControl : public tUIControl
{
public:
    using tItemList = std::vector<tUIControl*>;
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tUIItemsControl";
    static constexpr eUIObjectType kObjectType = kObjectTypeItems;
    // mGetItemIndex's answer for a control that is no item.
    static constexpr unsigned long kNoItem = 4294967295u;

    tUIItemsControl();
    // The items die with the control.
    ~tUIItemsControl() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);

    void mInvalidateRendering() override;
    eAutoSizeMode mGetDefaultAutoSizeMode() const override { return kAutoSizeModeFitChildren; }

    virtual void mAddItemToContainer(tUIControl* container, tUIControl* item);
    virtual void mInsertItemInContainerAt(tUIControl* container, tUIControl* item,
                                          unsigned long index);
    virtual void mRemoveItemFromContainer(tUIControl* container, tUIControl* item);
    virtual void mAttachItemsContainer() = 0;
    virtual void mDetachItemsContainer() = 0;
    // Deletes every item.
    virtual void mClearItems();

    // Adding an item twice, or relative to a control that is no item, is ignored.
    void mAddItem(tUIControl* item);
    void mInsertItemAt(tUIControl* item, unsigned long index);
    void mInsertItemBefore(tUIControl* item, tUIControl* before);
    void mInsertItemAfter(tUIControl* item, tUIControl* after);
    // Hands the item back to the caller, alive.
    void mRemoveItem(tUIControl* item);
    void mRemoveItemAt(unsigned long index);

    unsigned long mGetItemCount() const { return fItems.size(); }
    tUIControl* mGetItemAt(long index) const;
    unsigned long mGetItemIndex(tUIControl* item) const;
    // Exact, case-sensitive.
    tUIControl* mGetItemWithName(const tString& name) const;
    tItemList::const_iterator mGetItemsIterator() const { return fItems.begin(); }
    tItemList::const_iterator mEndOfItemsIterator() const { return fItems.end(); }

    tUIControl* mGetItemsContainer() const { return fItemsContainer; }
    // The items move to the new container; the old one is deleted.
    void mSetItemsContainer(tUIControl* container);
    // Takes an item out of the container: directly, or with the wrapper that
    // holds it, which is deleted while the item lives on without a parent.
    void mInternalRemoveControl(tUIControl* item);

protected:
    tItemList fItems; // owned
    // The items as a set, so that adding does not search the list.
    std::unordered_set<const tUIControl*> fItemSet;
    tUIControl* fItemsContainer = nullptr; // owned

private:
    // The container's child that holds item (the item or its wrapper), or null.
    tUIControl* mHolderInContainer(tUIControl* item) const;
};

// "ItemsContainer": the items container, read and written as a control value;
// it has no text form.
class tItemsContainerPropertyHandler : public tUIPropertyHandler<tUIControl*>
{
public:
    void mGetValue(const tUIObject* object, const tString& name, tUIControl*& out) override;
    bool mReadFromString(tUIObject* object, const tString& name, const tString& text) override;
    void mSetValue(tUIObject* object, const tString& name, tUIControl* value) override;
    bool mWriteToString(const tUIObject* object, const tString& name, tString& out) override;
};
