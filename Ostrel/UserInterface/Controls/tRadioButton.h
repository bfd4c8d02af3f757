#pragma once

#include "UserInterface/Controls/tCheckBox.h"

#include <map>
#include <vector>

extern tString kDefaultRadioButtonImagePath;
tUIBitmapData* GetDefaultRadioButtonImage();

// A toggle button of a group: checking it unchecks the rest of the group. A
// named group spans the program; an unnamed one is the radio buttons without
// a name among its parent's children.
class tRadioButton : public tToggleButton
{
public:
    using tMetaDataParent = tToggleButton;
    static constexpr const char* kClassName = "tRadioButton";
    static constexpr const char* kTagName = "RadioButton";
    using tGroupMap = std::map<tString, std::vector<tRadioButton*>>;

    tRadioButton();
    ~tRadioButton() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    void mOnPropertyChanging(const tUIProperty* property) override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    // One cell of the image (3 x 2); 2 x 2 without one.
    void mGetContentSize(long& width, long& height) override;
    void mFreeFromVRAM() override;
    // The click event, then mCheck: a checked radio button stays checked.
    void mOnClick(tUINotifyEventArgs* args) override;

    tUIBitmapData* mGetRadioButtonImage() const;
    void mSetRadioButtonImage(const tAutoPtr<tUIBitmapData>& image);
    void mSetRadioButtonImage(tUIBitmapData* image);
    tString mGetGroupName() const;
    void mSetGroupName(const tString& name);
    void mGetGroupMembers(std::vector<tRadioButton*>& members);
    // Checks this button after unchecking the others of its group.
    void mCheck();

    static void mAddToGroup(tRadioButton* button, const tString& name);
    static void mRemoveFromGroup(tRadioButton* button, const tString& name);
    // False, members untouched, when there is no such group.
    static bool mGetGroupMembers(const tString& name, std::vector<tRadioButton*>& members);

    // Never destroyed, like the class tables: buttons may outlive static
    // destruction.
    static tGroupMap& fRadioButtonGroups;
};

class tRadioButtonRenderer : public tStateImageRenderer
{
public:
    virtual void mRenderRadioButton(const tUIControl* control, tUIRect& rect,
                                    tUIGraphicsInterface* graphics) const;

protected:
    tUIBitmapData* mGetImage(const tUIControl* control) const override;
    const char* mGetPartName() const override { return "RadioButtonWidth"; }
    void mRenderState(const tUIControl* control, tUIRect& rect,
                      tUIGraphicsInterface* graphics) const override
    {
        mRenderRadioButton(control, rect, graphics);
    }
};
