/*
 * The "Font" element's single shared value object. mCreateHelper makes it once and keeps it in
 * fDataWrapper. For a matching tag, mCreateObjectFromTag wipes the values the previous element
 * left on it and hands it out again. mGetValue copies each declared property into a tFont.
 * mCreateHelper must run first: before that, the other two return null or leave the font
 * untouched.
 */
#include "UserInterface/Core/tUIFontDataWrapper.h"

#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIPropertyReaderHelper.h"

tUIFontDataWrapper* tUIPropertyReaderHelper<tFont>::fDataWrapper = nullptr;

tUIFontDataWrapper::tUIFontDataWrapper()
{
    // Makes sure the class's shared metadata table exists as soon as any wrapper is built.
    mStaticGetMetaData();
}

void tUIFontDataWrapper::mGetTagNameImpl(tString& out) const
{
    out = tString("Font");
}

tUIMetaData* tUIFontDataWrapper::mGetMetaData() const
{
    return mStaticGetMetaData();
}

tUIMetaData* tUIFontDataWrapper::mStaticGetMetaData()
{
    return tObjectMetaData<tUIFontDataWrapper>::mGetInstance();
}

void tUIFontDataWrapper::mDeclareMetaData(tUIMetaData& table)
{
    // Copies of the defaults in force when the table is built.
    table.mOverridePropertyDefaultValue<tString>(tString("Name"), kDefaultFontName);
    table.mDeclareProperty<tColor>(tString("Color"), 0, kDefaultFontColor);
    table.mDeclareProperty<double>(tString("Size"), 0, kDefaultFontSize);
    table.mDeclareProperty<bool>(tString("Bold"), 0, false);
    table.mDeclareProperty<bool>(tString("Italic"), 0, false);
    table.mDeclareProperty<bool>(tString("Underlined"), 0, false);
    table.mDeclareProperty<bool>(tString("Shadow"), 0, false);
    table.mDeclareProperty<tColor>(tString("ShadowColor"), 0, kDefaultFontShadowColor);
    table.mDeclareProperty<tString>(tString("Style"), 0, kDefaultFontStyleName);
    table.mDeclareProperty<eCase>(tString("Case"), 0, kCaseNormal);
    table.mDeclareProperty<tFraction>(tString("Tracking"), 0, kDefaultFontTracking);
    table.mDeclareProperty<tFraction>(tString("LineSpacing"), 0, kDefaultFontLineSpacing);
}

tUIObject* tUIPropertyReaderHelper<tFont>::mCreateHelper()
{
    // Created on the first call only; later calls return the same object, and nothing here deletes
    // it.
    if (fDataWrapper == nullptr)
        fDataWrapper = new tUIFontDataWrapper();
    return fDataWrapper;
}

tUIObject* tUIPropertyReaderHelper<tFont>::mCreateObjectFromTag(const tString& tag)
{
    // Answers null for any other tag, and also before mCreateHelper has run.
    if (fDataWrapper == nullptr || !qUIValuesEqual(tag, tString(kTag)))
        return nullptr;
    // Without this, attributes omitted by this element would keep the values set by the last
    // "Font" element instead of reading as the declared defaults.
    fDataWrapper->mGetMetaData()->mClearProperties(fDataWrapper->mGetId(), false);
    return fDataWrapper;
}

void tUIPropertyReaderHelper<tFont>::mGetValue(tFont& font)
{
    if (fDataWrapper == nullptr)
        return;
    tUIMetaData* table = fDataWrapper->mGetMetaData();
    table->mGetPropertyValue(fDataWrapper, tString("Name"), font.fFamilyName);
    table->mGetPropertyValue(fDataWrapper, tString("Color"), font.fColor);
    table->mGetPropertyValue(fDataWrapper, tString("Size"), font.fSize);
    // These start false, so a flag whose value cannot be read stays off in fStyleBits.
    bool bold = false;
    bool italic = false;
    bool underlined = false;
    bool shadow = false;
    table->mGetPropertyValue(fDataWrapper, tString("Bold"), bold);
    table->mGetPropertyValue(fDataWrapper, tString("Italic"), italic);
    table->mGetPropertyValue(fDataWrapper, tString("Underlined"), underlined);
    table->mGetPropertyValue(fDataWrapper, tString("Shadow"), shadow);
    table->mGetPropertyValue(fDataWrapper, tString("ShadowColor"), font.fShadowColor);
    table->mGetPropertyValue(fDataWrapper, tString("Style"), font.fStyleName);
    table->mGetPropertyValue(fDataWrapper, tString("Case"), font.fCase);
    table->mGetPropertyValue(fDataWrapper, tString("Tracking"), font.fTracking);
    table->mGetPropertyValue(fDataWrapper, tString("LineSpacing"), font.fLineSpacing);
    // The four flags are packed into one mask: with Bold and Shadow true and the others false,
    // fStyleBits is kBold | kShadow.
    font.fStyleBits = (bold ? tFont::kBold : 0u) | (italic ? tFont::kItalic : 0u) |
                      (underlined ? tFont::kUnderlined : 0u) | (shadow ? tFont::kShadow : 0u);
}
