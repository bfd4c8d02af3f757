/*
 * tButton is the push button, and tButtonRenderer draws any tButtonBase. The button declares a 4 ×
 * 2 grid over its background image and sizes itself to one cell of it. When drawing, the renderer
 * picks a cell from the button's state or forced indexes and stretches it over the control rect.
 * Without an image it paints a bevelled rectangle whose light and shade edges swap while the
 * button is down, and it adds the common border. The renderer also shifts child controls one pixel
 * while the button is down.
 */
#include "UserInterface/Controls/tButton.h"

#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "UserInterface/Core/tCommonControlRenderer.h"
#include "UserInterface/Core/tObjectMetaData.h"

#include <algorithm>

namespace
{

// Keeps cell counts usable as divisors: a count of 0 acts as 1.
unsigned long AtLeastOne(unsigned long count)
{
    return count < 1 ? 1 : count;
}

} // namespace

// The cell-count fields mirror the BackgroundCellCount properties that tButtonBase copies in on
// change. They start at the 4 and 2 that mDeclareMetaData makes the defaults here.
tButton::tButton()
{
    fPadding = tUIThickness(4);
    fClippingEnabled = true;
    fWidthAutoSizeMode = kAutoSizeModeFitContent;
    fHeightAutoSizeMode = kAutoSizeModeFitContent;
    fCellCountX = 4;
    fCellCountY = 2;
}

tButton::~tButton() = default;

tUIMetaData* tButton::mStaticGetMetaData()
{
    return tObjectMetaData<tButton>::mGetInstance();
}

tUIMetaData* tButton::mGetMetaData() const
{
    return mStaticGetMetaData();
}

// Applies the shared look first, then replaces tButtonBase's 1 × 1 cell defaults with 4 × 2. The
// default background may be null when no graphics interface exists yet.
void tButton::mDeclareMetaData(tUIMetaData& table)
{
    tButtonBase::mOverrideButtonLookDefaults(table);
    table.mOverridePropertyDefaultValue<bool>(tString("ClippingEnabled"), true);
    table.mOverridePropertyDefaultValue<tAutoPtr<tUIBitmapData>>(
        tString("Background"), tAutoPtr<tUIBitmapData>(GetDefaultButtonImage()));
    table.mOverridePropertyDefaultValue<uint32_t>(tString("BackgroundCellCountX"), 4u);
    table.mOverridePropertyDefaultValue<uint32_t>(tString("BackgroundCellCountY"), 2u);
}

void tButton::mGetTagNameImpl(tString& out) const
{
    out = tString("Button");
}

void tButton::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultButton");
}

// Integer division per axis: a 64 × 32 image in a 4 × 2 grid gives a 16 × 16 content size.
void tButton::mGetContentSize(long& width, long& height)
{
    if (tUIBitmapData* image = mGetBackground())
    {
        width = long(image->mGetWidth() / AtLeastOne(mGetBackgroundCellCountX()));
        height = long(image->mGetHeight() / AtLeastOne(mGetBackgroundCellCountY()));
        return;
    }
    width = 6;
    height = 6;
}

// Controls that are not buttons, and a null graphics interface, draw nothing. The border is drawn
// only for the bevel face, since an image supplies its own edges.
void tButtonRenderer::mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const
{
    const auto* button = dynamic_cast<const tButtonBase*>(control);
    if (button == nullptr || graphics == nullptr)
        return;
    tCommonControlRenderer::mApplyRenderState(control, graphics);
    tUIRect rect;
    control->mGetControlRect(rect);
    mRenderFace(button, rect, graphics);
    if (control->mGetBackground() == nullptr)
        tCommonControlRenderer::mRenderBorder(control, rect, graphics);
}

// Draws the selected cell through a source rectangle, scaled by the control size over the cell
// size.
void tButtonRenderer::mRenderFace(const tButtonBase* button, const tUIRect& rect,
                                  tUIGraphicsInterface* graphics) const
{
    if (tUIBitmapData* image = button->mGetBackground())
    {
        unsigned long cellWidth = 0;
        unsigned long cellHeight = 0;
        mGetButtonImageSize(button, image, cellWidth, cellHeight);
        // An image narrower or shorter than its grid has zero-sized cells. Nothing is drawn, which
        // also avoids dividing by zero below.
        if (cellWidth == 0 || cellHeight == 0)
            return;
        const unsigned long countX = AtLeastOne(button->mGetBackgroundCellCountX());
        const unsigned long countY = AtLeastOne(button->mGetBackgroundCellCountY());
        // Negative indexes compare as large unsigned numbers: the last cell.
        const unsigned long column =
            std::min(static_cast<unsigned long>(mGetImageXIndex(button)), countX - 1);
        const unsigned long row =
            std::min(static_cast<unsigned long>(mGetImageYIndex(button)), countY - 1);
        // Column 2, row 1 with 16 × 16 cells reads the source rectangle (32, 16, 16, 16).
        const tUIRect source(long(column * cellWidth), long(row * cellHeight), long(cellWidth),
                             long(cellHeight));
        graphics->mDrawBitmap(image, rect.fLeft, rect.fTop, float(rect.fWidth) / float(cellWidth),
                              float(rect.fHeight) / float(cellHeight), button->mGetRotation(),
                              &source, nullptr, button->mGetDistortionPoints(),
                              button->mGetFilterMode(), nullptr);
        return;
    }
    // Both edge colours take the face colour's alpha, so a translucent face keeps translucent
    // edges.
    const tColor color = button->mGetColor();
    const unsigned char alpha = color.mGetAlpha();
    const tColor light(255, 255, 255, alpha);
    const tColor shade(128, 128, 128, alpha);
    const bool down = mIsButtonDown(button);
    // Down swaps the colours: the shade moves to the top and left, so the face looks sunken.
    const tColor& topLeft = down ? shade : light;
    const tColor& bottomRight = down ? light : shade;
    const long left = rect.fLeft;
    const long top = rect.fTop;
    // Right and bottom are the last pixel inside the rect, not one past it.
    const long right = left + rect.fWidth - 1;
    const long bottom = top + rect.fHeight - 1;
    // Fills the face, then draws four one-pixel lines inset by one on the top and left.
    graphics->mDrawRect(left, top, rect.fWidth, rect.fHeight, color, true, nullptr);
    graphics->mDrawLine(left + 1, top + 1, right, top + 1, topLeft, 1, nullptr);
    graphics->mDrawLine(left + 1, top + 1, left + 1, bottom, topLeft, 1, nullptr);
    graphics->mDrawLine(left + 1, bottom, right, bottom, bottomRight, 1, nullptr);
    graphics->mDrawLine(right, top + 1, right, bottom, bottomRight, 1, nullptr);
}

// The child argument is unused: every child shifts by the same amount.
void tButtonRenderer::mGetChildControlTranslation(const tUIControl* control, const tUIControl*,
                                                  long& dx, long& dy) const
{
    dx = dy = mIsButtonDown(control) ? 1 : 0;
}

bool tButtonRenderer::mIsButtonDown(const tUIControl* control) const
{
    const auto* button = dynamic_cast<const tButtonBase*>(control);
    return button != nullptr && button->mIsPressed();
}

// A forced column from 0 to 3 wins. After it come disabled (2), then highlighted (1), then focused
// (3), then normal (0). A disabled button therefore never shows the highlight cell.
long tButtonRenderer::mGetImageXIndex(const tButtonBase* button) const
{
    const long forced = button->mGetForcedCellColumn();
    if (forced >= 0 && forced <= 3)
        return forced;
    if (!button->mIsEnabled())
        return 2;
    if (button->mIsHilited())
        return 1;
    if (button->mHasFocus())
        return 3;
    return 0;
}

// A forced row of 0 given without a column is ignored, so it cannot hold row 0 while the button is
// down.
long tButtonRenderer::mGetImageYIndex(const tButtonBase* button) const
{
    const long forced = button->mGetForcedCellColumn();
    if (forced >= 0 && forced <= 3)
    {
        // Clamped like the column: a row past the grid would leave the image.
        const long row = button->mGetForcedCellRow();
        return row < 0 ? 0 : row;
    }
    // A row forced alone picks that row of the state's column: a button whose
    // rows are its pictures (one page or two) shows the one asked for.
    if (const long row = button->mGetForcedCellRow(); row > 0)
        return row;
    return mIsButtonDown(button) ? 1 : 0;
}

// The integer division drops leftover pixels at the right and bottom of the image.
void tButtonRenderer::mGetButtonImageSize(const tButtonBase* button, tUIBitmapData* image,
                                          unsigned long& cellWidth, unsigned long& cellHeight) const
{
    cellWidth = image->mGetWidth() / AtLeastOne(button->mGetBackgroundCellCountX());
    cellHeight = image->mGetHeight() / AtLeastOne(button->mGetBackgroundCellCountY());
}
