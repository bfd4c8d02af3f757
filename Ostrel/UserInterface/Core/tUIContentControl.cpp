/*
 * Treats a control's first child as its content, getting and replacing it through the base tree
 * operations. It adds four content layout properties, held in the class's metadata table and not
 * in fields: horizontal alignment, vertical alignment, width auto-size mode and height auto-size
 * mode. mDeclareMetaData registers them with their defaults. Each getter reads through the
 * metadata with the same default as its fallback, and each setter writes through it. Each property
 * name is a function-local static, so every caller shares one string built on first use.
 */
#include "UserInterface/Core/tUIContentControl.h"

#include "UserInterface/Core/tObjectMetaData.h"

namespace
{

const tString& kHorizontalContentAlignment()
{
    static const tString name("HorizontalContentAlignment");
    return name;
}

const tString& kVerticalContentAlignment()
{
    static const tString name("VerticalContentAlignment");
    return name;
}

const tString& kContentWidthAutoSizeMode()
{
    static const tString name("ContentWidthAutoSizeMode");
    return name;
}

const tString& kContentHeightAutoSizeMode()
{
    static const tString name("ContentHeightAutoSizeMode");
    return name;
}

// value goes in as the fallback and is handed to mGetPropertyValue, which may write into it;
// whatever it holds afterwards is returned.
template <class T>
T Read(const tUIControl* control, const tString& name, T value)
{
    control->mGetMetaData()->mGetPropertyValue<T>(control, name, value);
    return value;
}

} // namespace

tUIContentControl::tUIContentControl() = default;

tUIContentControl::~tUIContentControl() = default;

tUIMetaData* tUIContentControl::mStaticGetMetaData()
{
    return tObjectMetaData<tUIContentControl>::mGetInstance();
}

tUIMetaData* tUIContentControl::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tUIContentControl::mDeclareMetaData(tUIMetaData& table)
{
    // All four properties share one flag set, so they behave alike for inheritance, owner
    // notification and layout invalidation.
    constexpr uint32_t kFlags = kPropertyInherited | kPropertyNotifyOwner | kPropertyAffectsLayout;
    table.mDeclareProperty<eHorzAlignment>(kHorizontalContentAlignment(), kFlags,
                                           kHorzAlignmentCenter);
    table.mDeclareProperty<eVertAlignment>(kVerticalContentAlignment(), kFlags,
                                           kVertAlignmentMiddle);
    table.mDeclareProperty<eAutoSizeMode>(kContentWidthAutoSizeMode(), kFlags,
                                          kAutoSizeModeFillParent);
    table.mDeclareProperty<eAutoSizeMode>(kContentHeightAutoSizeMode(), kFlags,
                                          kAutoSizeModeFillParent);
}

// mGetControlAt returns null for an index out of range, so a control with no children needs no
// count check here.
tUIControl* tUIContentControl::mGetContent() const
{
    return mGetControlAt(0);
}

// Example: with children [A], mSetContent(B) leaves [B]. With [A, C] nothing is removed, giving
// [A, C, B], and mGetContent still returns A.
void tUIContentControl::mSetContent(tUIControl* content)
{
    if (mGetControlCount() == 1)
        mRemoveControlAt(0);
    if (content)
        mAddControl(content, nullptr);
}

// Returns false for every text, so nothing is consumed at this level.
bool tUIContentControl::mLoadUnhandledSerializeContent(const tString&)
{
    return false;
}

eHorzAlignment tUIContentControl::mGetHorizontalContentAlignment() const
{
    // The fallback repeats the default declared in mDeclareMetaData, so a control without a stored
    // value reads center either way; the other getters keep the same pairing.
    return Read<eHorzAlignment>(this, kHorizontalContentAlignment(), kHorzAlignmentCenter);
}

void tUIContentControl::mSetHorizontalContentAlignment(eHorzAlignment alignment)
{
    mGetMetaData()->mSetPropertyValue<eHorzAlignment>(this, kHorizontalContentAlignment(),
                                                      alignment);
}

eVertAlignment tUIContentControl::mGetVerticalContentAlignment() const
{
    return Read<eVertAlignment>(this, kVerticalContentAlignment(), kVertAlignmentMiddle);
}

void tUIContentControl::mSetVerticalContentAlignment(eVertAlignment alignment)
{
    mGetMetaData()->mSetPropertyValue<eVertAlignment>(this, kVerticalContentAlignment(), alignment);
}

eAutoSizeMode tUIContentControl::mGetContentWidthAutoSizeMode() const
{
    return Read<eAutoSizeMode>(this, kContentWidthAutoSizeMode(), kAutoSizeModeFillParent);
}

void tUIContentControl::mSetContentWidthAutoSizeMode(eAutoSizeMode mode)
{
    mGetMetaData()->mSetPropertyValue<eAutoSizeMode>(this, kContentWidthAutoSizeMode(), mode);
}

eAutoSizeMode tUIContentControl::mGetContentHeightAutoSizeMode() const
{
    return Read<eAutoSizeMode>(this, kContentHeightAutoSizeMode(), kAutoSizeModeFillParent);
}

void tUIContentControl::mSetContentHeightAutoSizeMode(eAutoSizeMode mode)
{
    mGetMetaData()->mSetPropertyValue<eAutoSizeMode>(this, kContentHeightAutoSizeMode(), mode);
}
