#pragma once

#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Core/tUIRect.h"

#include <vector>

// Draws a page button's face as every push button's, then its page number
// from the button's digit strip, centred: at most the five lowest digits, in
// the strip's row for the mouse over it, else for the current page, else the
// normal row. No strip or a negative number: only the face; 0 has no digits.
// One instance serves every page button.
class tPageNumberButtonRenderer : public tButtonRenderer
{
public:
    static constexpr unsigned long kMaxDigits = 5;

    tPageNumberButtonRenderer();

    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;

private:
    // The source cells of the digits, least significant first; kept across
    // draws, so that drawing allocates nothing.
    mutable std::vector<tUIRect> fDigitCells;
};
