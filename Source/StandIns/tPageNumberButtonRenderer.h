#pragma once

#include "UserInterface/Controls/tButton.h"

// Draws a page button's face as every push button's; the digits come with
// the page number.
class tPageNumberButtonRenderer : public tButtonRenderer
{
public:
    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;
};
