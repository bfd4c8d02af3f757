/*
 * Draws a page button in two layers: first the ordinary push-button face, then the page number cut
 * from the button's strip bitmap. The number's cells are gathered least significant first into the
 * renderer's reused list, then drawn from the last one gathered, so the digits come out left to
 * right.
 */
#include "Source/Library/tPageNumberButtonRenderer.h"

#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Source/Library/tPageNumberButton.h"

namespace
{

// a / b rounded toward minus infinity and toward plus infinity, b > 0.
long FloorDiv(long a, long b)
{
    // Negative a is rounded away from zero by hand, because C++ division truncates toward zero:
    // FloorDiv(-3, 2) is -((3 + 1) / 2) = -2, where -3 / 2 would give -1.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

long CeilDiv(long a, long b)
{
    // CeilDiv(-3, 2) = -FloorDiv(3, 2) = -1.
    return -FloorDiv(-a, b);
}

} // namespace

tPageNumberButtonRenderer::tPageNumberButtonRenderer() : fDigitCells(kMaxDigits)
{
}

void tPageNumberButtonRenderer::mOnRender(const tUIControl* control,
                                          tUIGraphicsInterface* graphics) const
{
    tButtonRenderer::mOnRender(control, graphics);
    const auto* button = dynamic_cast<const tPageNumberButton*>(control);
    if (button == nullptr || graphics == nullptr)
        return;
    tUIBitmapData* strip = button->mGetNumbersBitmap();
    if (strip == nullptr)
        return;
    const long cellWidth = long(strip->mGetWidth()) / tPageNumberButton::kStripColumns;
    const long cellHeight = long(strip->mGetHeight()) / tPageNumberButton::kStripRows;
    if (cellWidth <= 0 || cellHeight <= 0)
        return;
    // The mouse row wins: a hilited current page uses row 1, not row 2.
    const long row = button->mIsHilited() ? 1 : button->mIsCurrentPage() ? 2 : 0;
    long number = button->mGetPageNumber();
    if (number < 0)
        return;

    unsigned long count = 0;
    // 0 gathers no cells and draws nothing. 123456 stops after five digits, so only 23456 is
    // drawn.
    while (number != 0 && count < kMaxDigits)
    {
        const long digit = number % 10;
        // The digit 0 sits in cell 9, after the cells for 1 to 9.
        const long column = digit == 0 ? 9 : digit - 1;
        fDigitCells[count++] = tUIRect(column * cellWidth, row * cellHeight, cellWidth, cellHeight);
        number /= 10;
    }

    tUIRect rect;
    control->mGetControlRect(rect);
    // A number wider than the rect overhangs on both sides, rounded to the left: width 40, three
    // 16-pixel cells gives FloorDiv(-8, 2) = -4.
    long x = rect.fLeft + FloorDiv(rect.fWidth - long(count) * cellWidth, 2);
    const long y = rect.fTop + CeilDiv(rect.fHeight - cellHeight, 2);
    // Runs from count - 1 down to 0, so the most significant digit is drawn first, at the left.
    for (unsigned long i = count; i-- > 0;)
    {
        graphics->mDrawBitmap(strip, x, y, 1.0f, 1.0f, 0.0f, &fDigitCells[i], nullptr, nullptr,
                              kFilterModePoint, nullptr);
        x += cellWidth;
    }
}
