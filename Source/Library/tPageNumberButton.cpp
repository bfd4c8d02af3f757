/*
 * A button that shows a page number and keeps a strip of number images; both are declared
 * properties that notify the owner and affect rendering. The getters read them through the class
 * meta data: the page is 1 when nothing is read, and the strip is null when the read fails.
 * Marking the current page forces image index 3 and redraws.
 */
#include "Source/Library/tPageNumberButton.h"

#include "MemoryAndData/tAutoPtr.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIProperty.h"

#include <cstdint>

namespace
{

// The property name is built once, on first use, and shared by every call.
const tString& PageNumberName()
{
    static const tString name(tPageNumberButton::kPageNumberProperty);
    return name;
}

const tString& NumbersBitmapName()
{
    static const tString name(tPageNumberButton::kNumbersBitmapProperty);
    return name;
}

} // namespace

tPageNumberButton::tPageNumberButton() = default;

tPageNumberButton::~tPageNumberButton() = default;

tUIMetaData* tPageNumberButton::mStaticGetMetaData()
{
    return tObjectMetaData<tPageNumberButton>::mGetInstance();
}

tUIMetaData* tPageNumberButton::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tPageNumberButton::mDeclareMetaData(tUIMetaData& table)
{
    constexpr uint32_t kFlags = kPropertyNotifyOwner | kPropertyAffectsRendering;
    table.mDeclareProperty<int32_t>(PageNumberName(), kFlags, 1);
    table.mDeclareProperty<tAutoPtr<tUIBitmapData>>(NumbersBitmapName(), kFlags,
                                                    tAutoPtr<tUIBitmapData>());
}

void tPageNumberButton::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tPageNumberButton::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultPageNumberButton");
}

long tPageNumberButton::mGetPageNumber() const
{
    int32_t page = 1;
    mGetMetaData()->mGetPropertyValue<int32_t>(this, PageNumberName(), page);
    return page;
}

void tPageNumberButton::mSetPageNumber(long page)
{
    // The page is stored as a 32-bit value, so a larger long is narrowed.
    mGetMetaData()->mSetPropertyValue<int32_t>(this, PageNumberName(), int32_t(page));
}

tUIBitmapData* tPageNumberButton::mGetNumbersBitmap() const
{
    tAutoPtr<tUIBitmapData> strip;
    if (!mGetMetaData()->mGetPropertyValue<tAutoPtr<tUIBitmapData>>(this, NumbersBitmapName(),
                                                                    strip))
        return nullptr;
    return strip.mGetPtr();
}

void tPageNumberButton::mSetIsCurrentPage(bool current)
{
    fIsCurrentPage = current;
    // Index -1 removes the override, so the button's own image state shows again.
    mSetImageIndexOverride(current ? 3 : -1, 0);
    mInvalidateRendering();
}
