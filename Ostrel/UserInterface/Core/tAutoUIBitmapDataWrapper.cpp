/*
 * Reads "Image" values from layouts through one shared wrapper object. mCreateHelper makes it
 * once; mCreateObjectFromTag clears its properties and hands it to the reader, which fills Source
 * and StretchyOptions from the element; mGetValue then turns those into a loaded bitmap. The
 * helper has to be created before either call, since both do nothing while the wrapper is null.
 */
#include "UserInterface/Core/tAutoUIBitmapDataWrapper.h"

#include "Graphics/tUIGraphicsInterface.h"
#include "Graphics/tUIStretchyBitmapDesc.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIPropertyReaderHelper.h"
#include "UserInterface/Core/tUIPropertyValueConverter.h"

tAutoUIBitmapDataWrapper* tUIPropertyReaderHelper<tAutoPtr<tUIBitmapData>>::fDataWrapper = nullptr;

tAutoUIBitmapDataWrapper::tAutoUIBitmapDataWrapper()
{
    // Builds the class table at construction, so the declared properties exist before the first
    // read.
    mStaticGetMetaData();
}

void tAutoUIBitmapDataWrapper::mGetTagNameImpl(tString& out) const
{
    out = tString("Image");
}

tUIMetaData* tAutoUIBitmapDataWrapper::mGetMetaData() const
{
    return mStaticGetMetaData();
}

tUIMetaData* tAutoUIBitmapDataWrapper::mStaticGetMetaData()
{
    return tObjectMetaData<tAutoUIBitmapDataWrapper>::mGetInstance();
}

void tAutoUIBitmapDataWrapper::mDeclareMetaData(tUIMetaData& table)
{
    table.mDeclareProperty<tString>(tString("Source"), 0, tString());
    table.mDeclareProperty<tUIStretchyBitmapDesc>(tString("StretchyOptions"), 0,
                                                  kUIEmptyStretchyDesc);
}

void tUIPropertyReaderHelper<tAutoPtr<tUIBitmapData>>::mCreateHelper()
{
    if (fDataWrapper == nullptr)
        fDataWrapper = new tAutoUIBitmapDataWrapper();
}

tUIObject*
tUIPropertyReaderHelper<tAutoPtr<tUIBitmapData>>::mCreateObjectFromTag(const tString& tag)
{
    if (fDataWrapper == nullptr || !qUIValuesEqual(tag, tString(kTag)))
        return nullptr;
    // The one wrapper serves every Image element, so the previous element's values are cleared
    // before it is handed out again.
    fDataWrapper->mGetMetaData()->mClearProperties(fDataWrapper->mGetId(), false);
    return fDataWrapper;
}

void tUIPropertyReaderHelper<tAutoPtr<tUIBitmapData>>::mGetValue(tAutoPtr<tUIBitmapData>& out)
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    // Without the manager, the graphics interface or the wrapper, out is left as it was.
    if (tUIManager::mGetUIManager() == nullptr || graphics == nullptr || fDataWrapper == nullptr)
        return;
    tUIMetaData* table = fDataWrapper->mGetMetaData();
    tString source;
    table->mGetPropertyValue(fDataWrapper, tString("Source"), source);
    tString path;
    tUIManager::mGetActualPath(source, path);

    const tString stretchyName("StretchyOptions");
    tUIBitmapData* bitmap = nullptr;
    // Only an explicitly set StretchyOptions selects the nine-slice load; the declared default
    // alone gives a plain bitmap.
    if (table->mIsPropertySet(fDataWrapper, stretchyName))
    {
        tUIStretchyBitmapDesc desc = kUIEmptyStretchyDesc;
        table->mGetPropertyValue(fDataWrapper, stretchyName, desc);
        bitmap = graphics->mLoadStretchyBitmap(path, gUIStretchyDescToGraphics(desc), false);
    }
    else
    {
        bitmap = graphics->mLoadBitmap(path, false);
    }
    out.mSet(bitmap);
}
