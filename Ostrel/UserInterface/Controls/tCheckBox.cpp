/*
 * Gives the check box its image, its property and its size, and draws it through a shared
 * state-image renderer. The box image is a 4 x 3 grid stored in the "CheckBoxImage" property. Its
 * default is loaded from kDefaultCheckBoxImagePath when the class table is declared. The control
 * reports one cell as its content size and drops that size whenever the image changes. At render
 * time the renderer applies the render state, draws the background, then copies a single unscaled
 * cell to the control's top-left corner. Enabled, hilite and focus choose the cell's column; the
 * toggle value chooses its row.
 */
#include "UserInterface/Controls/tCheckBox.h"

#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "UserInterface/Core/tCommonControlRenderer.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"

// Read by GetDefaultCheckBoxImage, so a change takes effect only for images loaded after it.
tString kDefaultCheckBoxImagePath("res://default_checkbox.png");

namespace
{

// A function-local static is built on first use, so the name exists even when mDeclareMetaData
// runs during static initialisation.
const tString& kCheckBoxImage()
{
    static const tString name("CheckBoxImage");
    return name;
}

} // namespace

// An empty path or a missing graphics interface gives null; any other path is resolved through
// mGetActualPath before it is loaded.
tUIBitmapData* GetCheckBoxImage(const tString& path)
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (graphics == nullptr || path.mIsEmpty())
        return nullptr;
    tString resolved;
    tUIManager::mGetActualPath(path, resolved);
    return graphics->mLoadBitmap(resolved, false);
}

tUIBitmapData* GetDefaultCheckBoxImage()
{
    return GetCheckBoxImage(kDefaultCheckBoxImagePath);
}

tCheckBox::tCheckBox() = default;

tCheckBox::~tCheckBox() = default;

tUIMetaData* tCheckBox::mStaticGetMetaData()
{
    return tObjectMetaData<tCheckBox>::mGetInstance();
}

tUIMetaData* tCheckBox::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tCheckBox::mDeclareMetaData(tUIMetaData& table)
{
    // Notify-owner routes changes to mOnPropertyChanged, which marks the content size stale. The
    // default bitmap is loaded once, here, and may be null.
    table.mDeclareProperty<tAutoPtr<tUIBitmapData>>(
        kCheckBoxImage(), kPropertyNotifyOwner | kPropertyAffectsLayout,
        tAutoPtr<tUIBitmapData>(GetDefaultCheckBoxImage()));
    // By default the box draws with no background bitmap and a fully transparent colour.
    table.mOverridePropertyDefaultValue<tAutoPtr<tUIBitmapData>>(tString("Background"),
                                                                 tAutoPtr<tUIBitmapData>());
    table.mOverridePropertyDefaultValue<tColor>(tString("Color"), tColor(0, 0, 0, 0));
    // Left alignment keeps the caption against the box.
    table.mOverridePropertyDefaultValue<eHorzAlignment>(tString("HorizontalContentAlignment"),
                                                        kHorzAlignmentLeft);
}

void tCheckBox::mGetTagNameImpl(tString& out) const
{
    out = tString("CheckBox");
}

void tCheckBox::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultCheckBox");
}

void tCheckBox::mOnPropertyChanged(const tUIProperty* property)
{
    tToggleButton::mOnPropertyChanged(property);
    // The base handles the change first. Any change to the box image then forces the content size
    // to be measured again.
    if (property != nullptr && tString::mStrCmp(property->mGetName(), kCheckBoxImage(), -1) == 0)
        fContentSizeValid = false;
}

void tCheckBox::mGetContentSize(long& width, long& height)
{
    // One cell of the 4 x 3 grid, by integer division: a 64 x 48 image gives 16 x 12.
    if (tUIBitmapData* image = mGetCheckBoxImage())
    {
        width = long(image->mGetWidth() / 4);
        height = long(image->mGetHeight() / 3);
        return;
    }
    width = 2;
    height = 2;
}

void tCheckBox::mFreeFromVRAM()
{
    tToggleButton::mFreeFromVRAM();
    // The box image lives in a property, so it is freed here as well as whatever the base frees.
    if (tUIBitmapData* image = mGetCheckBoxImage())
        image->mFreeFromVRAM();
}

void tCheckBox::mSetOpacity(unsigned long opacity, float seconds, tAnimationCallback callback,
                            void* data)
{
    tToggleButton::mSetOpacity(opacity, seconds, callback, data);
    // The tint alpha is set at once to the final opacity, clamped to 255 (300 becomes 255), while
    // the base gets the duration.
    if (tUIBitmapData* image = mGetCheckBoxImage())
        image->fTintColor.mSetAlpha(static_cast<unsigned char>(opacity > 255 ? 255 : opacity));
}

tUIBitmapData* tCheckBox::mGetCheckBoxImage() const
{
    tAutoPtr<tUIBitmapData> image;
    // A failed lookup gives null, which callers treat as "no image".
    if (!mGetMetaData()->mGetPropertyValue<tAutoPtr<tUIBitmapData>>(this, kCheckBoxImage(), image))
        return nullptr;
    // The table's default or this control's entry keeps the bitmap alive.
    return image.mGetPtr();
}

void tCheckBox::mSetCheckBoxImage(const tAutoPtr<tUIBitmapData>& image)
{
    mGetMetaData()->mSetPropertyValue<tAutoPtr<tUIBitmapData>>(this, kCheckBoxImage(), image);
    // The size is marked stale here as well, so it is measured again even if no property
    // notification follows.
    fContentSizeValid = false;
}

void tCheckBox::mSetCheckBoxImage(tUIBitmapData* image)
{
    mSetCheckBoxImage(tAutoPtr<tUIBitmapData>(image));
}

void tCheckBox::mSetCheckBoxImage(const tString& name)
{
    tString path("res://");
    path.mAppendString(name);
    mSetCheckBoxImage(GetCheckBoxImage(path));
}

void tStateImageRenderer::mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const
{
    // The order matters: render state first, then the background, then the state cell drawn over
    // it.
    if (control == nullptr || graphics == nullptr)
        return;
    tCommonControlRenderer::mApplyRenderState(control, graphics);
    tUIRect rect;
    control->mGetControlRect(rect);
    mRenderBackground(control, rect, graphics);
    mRenderState(control, rect, graphics);
}

void tStateImageRenderer::mRenderBackground(const tUIControl* control, tUIRect& rect,
                                            tUIGraphicsInterface* graphics) const
{
    tCommonControlRenderer::mRenderBackground(control, rect, 0.0f, graphics);
}

void tStateImageRenderer::mGetChildControlTranslation(const tUIControl* control, const tUIControl*,
                                                      long& dx, long& dy) const
{
    tUIBitmapData* image = mGetImage(control);
    // With a 48-pixel-wide image the caption moves 16 pixels right; without an image it stays put.
    dx = image != nullptr ? long(image->mGetWidth() / 3) : 0;
    dy = 0;
}

long tStateImageRenderer::mMeasurePart(const tUIControl* control, const tString& part) const
{
    tUIBitmapData* image = mGetImage(control);
    // Only the subclass's own part name is measured; any other part, or a missing image, gives 0.
    if (image == nullptr || tString::mStrCmp(part, mGetPartName(), -1) != 0)
        return 0;
    return long(image->mGetWidth() / 3);
}

void tStateImageRenderer::mDrawCell(const tUIControl* control, tUIBitmapData* image,
                                    unsigned long columns, unsigned long rows, unsigned long column,
                                    unsigned long row, const tUIRect& rect,
                                    tUIGraphicsInterface* graphics) const
{
    // Cell size comes from integer division. An image smaller than the grid gives a zero-sized
    // cell, and nothing is drawn.
    const unsigned long width = image->mGetWidth() / columns;
    const unsigned long height = image->mGetHeight() / rows;
    if (width == 0 || height == 0)
        return;
    // The source is cell (column, row). It is drawn at the rect's top-left at scale 1, so it is
    // never stretched.
    const tUIRect source(long(column * width), long(row * height), long(width), long(height));
    graphics->mDrawBitmap(image, rect.fLeft, rect.fTop, 1.0f, 1.0f, 0.0f, &source, nullptr, nullptr,
                          control->mGetFilterMode(), nullptr);
}

tUIBitmapData* tCheckBoxRenderer::mGetImage(const tUIControl* control) const
{
    // The dynamic_cast lets this renderer sit on any control; on anything that is not a check box
    // it draws nothing.
    const auto* box = dynamic_cast<const tCheckBox*>(control);
    return box != nullptr ? box->mGetCheckBoxImage() : nullptr;
}

void tCheckBoxRenderer::mRenderCheckBox(const tUIControl* control, tUIRect& rect,
                                        tUIGraphicsInterface* graphics) const
{
    const auto* box = dynamic_cast<const tCheckBox*>(control);
    tUIBitmapData* image = mGetImage(control);
    if (box == nullptr || image == nullptr)
        return;
    // Column priority: disabled (2) beats hilited (1), which beats focused (3); otherwise 0. A
    // hilited but disabled box uses column 2.
    unsigned long column = 0;
    if (!box->mIsEnabled())
        column = 2;
    else if (box->mIsHilited())
        column = 1;
    else if (box->mHasFocus())
        column = 3;
    // Row 1 is checked and row 2 is indeterminate; any other value uses row 0.
    unsigned long row = 0;
    if (box->mGetValue() == kToggleStateChecked)
        row = 1;
    else if (box->mGetValue() == kToggleStateIndeterminate)
        row = 2;
    mDrawCell(control, image, 4, 3, column, row, rect, graphics);
}
