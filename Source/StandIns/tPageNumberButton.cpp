/*
 * Gives the page button a metadata table of its own class, plus its own tag name and default
 * renderer name. The table adds no entries of its own.
 */
#include "Source/StandIns/tPageNumberButton.h"

#include "UserInterface/Core/tObjectMetaData.h"

tPageNumberButton::tPageNumberButton() = default;

tPageNumberButton::~tPageNumberButton() = default;

// One table per class comes from the tObjectMetaData singleton; mGetMetaData returns that same
// table for every instance.
tUIMetaData* tPageNumberButton::mStaticGetMetaData()
{
    return tObjectMetaData<tPageNumberButton>::mGetInstance();
}

tUIMetaData* tPageNumberButton::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tPageNumberButton::mDeclareMetaData(tUIMetaData&)
{
}

// The tag comes from kTagName, "PageNumberButton".
void tPageNumberButton::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tPageNumberButton::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultPageNumberButton");
}
