#pragma once

#include "GraphicsUtil/tColor.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Text/UITextAlignment.h"

#include <vector>

class tEditText;
class tUIKeyEventArgs;

// Fully transparent: the parts of the drop-down list the typing field covers.
extern const tColor kTransparentColor;

// A drop-down list whose box can be typed into: the label is replaced by an
// edit text and the drop-down button is hidden. A new text empties the list
// for the owner to fill with suggestions, and typing opens the popup; the arrow
// keys move the highlight through them and Return or Space takes one. Items
// taken out of the list wait in a trash until the next click on the combo box
// (or its destruction), since the owner may still be handling their events.
class tComboBox : public tDropDownList
{
public:
    using tMetaDataParent = tDropDownList;
    static constexpr const char* kClassName = "tComboBox";
    static constexpr const char* kTagName = "ComboBox";

    tComboBox();
    ~tComboBox() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    // Into the trash, then nothing selected or highlighted.
    void mClearItems() override;
    // The base click, then the trash is emptied.
    void mOnClick(tUINotifyEventArgs* args) override;
    void mSelectItem(tDropDownListItem* item) override;
    using tDropDownList::mSelectItem;

    // No item's label text equals text.
    bool mIsTextUnique(const tString& text) const;
    void mHighlightItemAtIndex(unsigned long index);
    // Direction 1 the next item (after the last the first), any other the
    // previous one (before the first the last); false when item is not listed.
    bool mHighlightNextItem(tDropDownListItem* item, long direction);
    void mMoveAllItemsToTrash();
    void mDeleteAllItemsInTrash();

    void mOnEditTextChanged(void* sender, tUINotifyEventArgs* args);
    void mHandleKeyDownEvent(void* sender, tUIKeyEventArgs* args);

    void mSetVerticalTextAlignment(eVertTextAlignment alignment);
    void mSetHorizontalTextAlignment(eHorzTextAlignment alignment);
    void mSetVerticalTextOffset(long offset);
    void mSetHorizontalTextOffset(long offset);
    void mSetEditTextFont(const tFont& font);

    tEditText* mGetEditText() const { return fEditText; }
    const tString& mGetLastEditText() const { return fLastEditText; }
    const std::vector<tUIControl*>& mGetTrash() const { return fTrash; }

private:
    bool mIsInTrash(const tUIControl* control) const;

    tEditText* fEditText = nullptr; // a child of the text box
    tString fLastEditText;
    std::vector<tUIControl*> fTrash; // owned
};
