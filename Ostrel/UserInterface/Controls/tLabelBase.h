#pragma once

#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIValueTraits.h"
#include "UserInterface/Text/UITextAlignment.h"

template <>
struct tUIValueTraits<eHorzTextAlignment>
{
    static constexpr const char* kTypeName = "eHorzTextAlignment";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eHorzTextAlignment> kNames[] = {
        {kHorzTextAlignmentLeft, "Left"},
        {kHorzTextAlignmentCenter, "Center"},
        {kHorzTextAlignmentRight, "Right"},
        {kHorzTextAlignmentJustify, "Justify"},
    };
};

template <>
struct tUIValueTraits<eVertTextAlignment>
{
    static constexpr const char* kTypeName = "eVertTextAlignment";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eVertTextAlignment> kNames[] = {
        {kVertTextAlignmentTop, "Top"},
        {kVertTextAlignmentMiddle, "Middle"},
        {kVertTextAlignmentBottom, "Bottom"},
    };
};

// The base of every text-showing control: the "Text" property with a plain
// copy that measuring and drawing read, the two text alignments, "TrimText"
// and "TextColor". Text controls fit their content by default. Abstract:
// subclasses name their renderer.
class tLabelBase : public tUIControl
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tLabelBase";
    static constexpr eUIObjectType kObjectType = kObjectTypeLeaf;

    tLabelBase();
    ~tLabelBase() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;

    void mSetText(const tString& text) override;
    const tString& mGetText() const { return fText; }
    bool mGetTrimText() const;
    void mSetTrimText(bool on);
    eHorzTextAlignment mGetHorizontalTextAlignment() const;
    void mSetHorizontalTextAlignment(eHorzTextAlignment alignment);
    eVertTextAlignment mGetVerticalTextAlignment() const;
    void mSetVerticalTextAlignment(eVertTextAlignment alignment);
    eAutoSizeMode mGetDefaultAutoSizeMode() const override { return kAutoSizeModeFitContent; }
    bool mHasSomethingToDraw() const override;

    // The font text is measured and drawn in: "Font" while enabled (ancestors
    // included), else "DisabledFont", with a set "TextColor" in place of the
    // font's colour.
    void mGetTextFont(tFont& font) const;

protected:
    tString fText;
};
