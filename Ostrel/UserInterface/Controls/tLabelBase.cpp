/*
 * Base for text-showing controls. It declares the text properties and keeps fText as a plain copy
 * of "Text" for measuring and drawing. fText is refreshed in mOnPropertyChanged whenever "Text"
 * changes, whether set through mSetText or through the property system. Changes to "Text" or
 * "Font" mark the content size invalid for the next layout. The other settings are read from and
 * written to the metadata on each call, with no field of their own. mGetTextFont picks the enabled
 * or disabled font and lets a set "TextColor" override its colour.
 */
#include "UserInterface/Controls/tLabelBase.h"

#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIProperty.h"

namespace
{

// Function-local statics, built on first use, avoid depending on the order in which static objects
// in different files are initialised.
const tString& kText()
{
    static const tString name("Text");
    return name;
}

const tString& kHorizontalTextAlignment()
{
    static const tString name("HorizontalTextAlignment");
    return name;
}

const tString& kVerticalTextAlignment()
{
    static const tString name("VerticalTextAlignment");
    return name;
}

const tString& kTrimText()
{
    static const tString name("TrimText");
    return name;
}

const tString& kFont()
{
    static const tString name("Font");
    return name;
}

const tString& kColor()
{
    static const tString name("Color");
    return name;
}

} // namespace

tLabelBase::tLabelBase()
{
    // Matches the defaults overridden in mDeclareMetaData, so instances agree with the metadata
    // before any property is read.
    fWidthAutoSizeMode = kAutoSizeModeFitContent;
    fHeightAutoSizeMode = kAutoSizeModeFitContent;
}

tLabelBase::~tLabelBase() = default;

tUIMetaData* tLabelBase::mStaticGetMetaData()
{
    return tObjectMetaData<tLabelBase>::mGetInstance();
}

tUIMetaData* tLabelBase::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tLabelBase::mDeclareMetaData(tUIMetaData& table)
{
    // Only "Text" also affects layout, since its measured size feeds the content size; alignments,
    // trimming and colour only redraw.
    constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering;
    table.mSetDefaultProperty(kText());
    table.mDeclareProperty<tString>(kText(), kRendering | kPropertyAffectsLayout, tString());
    table.mDeclareProperty<eHorzTextAlignment>(kHorizontalTextAlignment(), kRendering,
                                               kHorzTextAlignmentLeft);
    table.mDeclareProperty<eVertTextAlignment>(kVerticalTextAlignment(), kRendering,
                                               kVertTextAlignmentMiddle);
    table.mDeclareProperty<bool>(kTrimText(), kRendering, false);
    // Unset: the font's own colour is drawn.
    table.mDeclareProperty<tColor>(tString("TextColor"), kRendering, tColor());
    // A transparent default "Color" means a label has no fill unless one is set, and
    // mHasSomethingToDraw treats a zero alpha as nothing.
    table.mOverridePropertyDefaultValue<tColor>(kColor(), tColor(0, 0, 0, 0));
    table.mOverridePropertyDefaultValue<eAutoSizeMode>(tString("WidthAutoSizeMode"),
                                                       kAutoSizeModeFitContent);
    table.mOverridePropertyDefaultValue<eAutoSizeMode>(tString("HeightAutoSizeMode"),
                                                       kAutoSizeModeFitContent);
}

void tLabelBase::mGetTagNameImpl(tString& out) const
{
    out = tString("LabelBase");
}

void tLabelBase::mOnPropertyChanged(const tUIProperty* property)
{
    // The base handles the change first; null is passed on before being rejected here.
    tUIControl::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    const tString& name = property->mGetName();
    if (tString::mStrCmp(name, kText(), -1) == 0)
    {
        // Text and font both change the measured size, so the cached content size is dropped.
        fContentSizeValid = false;
        // This keeps fText as the mirror of "Text" however the property was set.
        mGetMetaData()->mGetPropertyValue<tString>(this, kText(), fText);
    }
    else if (tString::mStrCmp(name, kFont(), -1) == 0)
        fContentSizeValid = false;
}

void tLabelBase::mSetText(const tString& text)
{
    const tString copy(text); // text may be this label's own cache
    mGetMetaData()->mSetPropertyValue<tString>(this, kText(), copy);
    // Assigned here as well, so fText holds the text even if no notification reaches
    // mOnPropertyChanged.
    fText = copy;
}

bool tLabelBase::mGetTrimText() const
{
    // If the property cannot be read, the declared default stands; the alignment getters below do
    // the same.
    bool on = false;
    mGetMetaData()->mGetPropertyValue<bool>(this, kTrimText(), on);
    return on;
}

void tLabelBase::mSetTrimText(bool on)
{
    mGetMetaData()->mSetPropertyValue<bool>(this, kTrimText(), on);
}

eHorzTextAlignment tLabelBase::mGetHorizontalTextAlignment() const
{
    eHorzTextAlignment alignment = kHorzTextAlignmentLeft;
    mGetMetaData()->mGetPropertyValue<eHorzTextAlignment>(this, kHorizontalTextAlignment(),
                                                          alignment);
    return alignment;
}

void tLabelBase::mSetHorizontalTextAlignment(eHorzTextAlignment alignment)
{
    mGetMetaData()->mSetPropertyValue<eHorzTextAlignment>(this, kHorizontalTextAlignment(),
                                                          alignment);
}

eVertTextAlignment tLabelBase::mGetVerticalTextAlignment() const
{
    eVertTextAlignment alignment = kVertTextAlignmentMiddle;
    mGetMetaData()->mGetPropertyValue<eVertTextAlignment>(this, kVerticalTextAlignment(),
                                                          alignment);
    return alignment;
}

void tLabelBase::mSetVerticalTextAlignment(eVertTextAlignment alignment)
{
    mGetMetaData()->mSetPropertyValue<eVertTextAlignment>(this, kVerticalTextAlignment(),
                                                          alignment);
}

bool tLabelBase::mHasSomethingToDraw() const
{
    // Text, a non-transparent "Color" or a background each count as something to draw.
    return !fText.mIsEmpty() || mGetColor().mGetAlpha() != 0 || mGetBackground() != nullptr;
}

void tLabelBase::mGetTextFont(tFont& font) const
{
    if (mIsEnabled())
        mGetFont(font);
    else
        mGetDisabledFont(font);
    const tColor color = mGetTextColor();
    // An unset "TextColor" (the default tColor()) leaves the font's own colour.
    if (color.mIsSet())
        font.fColor = color;
}
