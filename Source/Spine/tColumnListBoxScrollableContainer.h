#pragma once

#include "UserInterface/Controls/tScrollableContainerControl.h"
#include "UserInterface/Core/tUIRect.h"
#include "UserInterface/Core/tUIThickness.h"

class tColumnListBox;

// Wraps a column list box and takes over its scrolling: sideways the whole
// list (header and rows) moves inside the container, up and down only the rows
// move under the fixed header. With "AutoSizeScrollBox" it sizes itself to the
// list, within its parent less "PaddingInsideParent". Any other content makes
// it a plain scrollable container.
class tColumnListBoxScrollableContainer : public tScrollableContainerControl
{
public:
    using tMetaDataParent = tScrollableContainerControl;
    static constexpr const char* kClassName = "tColumnListBoxScrollableContainer";
    static constexpr const char* kTagName = "ColumnListBoxScrollableContainer";

    tColumnListBoxScrollableContainer();
    ~tColumnListBoxScrollableContainer() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    void mGetContentSize(long& width, long& height) override;
    void mOnAddedToParent(tUIControl* parent) override;
    void mOnUpdate(double now) override;
    // Takes over a column list box the layout placed inside.
    void mFinishedLoading() override;
    tUIControl* mGetContent() const override;
    void mSetContent(tUIControl* content) override;
    void mScrollContent() override;
    void mGetScrollMax(long& horizontal, long& vertical) override;

    // The parent's size less the padding inside it; untouched without a
    // parent.
    void mGetAvailableSizeInParent(long& width, long& height) const;
    void mAutoSizeScrollBox();

    tColumnListBox* mGetColumnListBox() const { return fColumnListBox; }
    tUIControl* mGetList() const { return fList; }
    tUIControl* mGetRows() const { return fRows; }
    bool mGetAutoSize() const { return fAutoSize; }
    const tUIThickness& mGetPaddingInsideParent() const { return fPaddingInsideParent; }
    const tUIRect& mGetAutoSizeRect() const { return fSize; }

private:
    bool mIsWrapping() const
    {
        return fColumnListBox != nullptr && fList != nullptr && fRows != nullptr;
    }

    tUIControl* fList = nullptr;              // not owned: moved sideways
    tUIControl* fRows = nullptr;              // not owned: moved up and down
    tColumnListBox* fColumnListBox = nullptr; // not owned
    tUIThickness fPaddingInsideParent;
    bool fAutoSize = false;
    tUIRect fSize;
};
