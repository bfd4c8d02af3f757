#pragma once

#include "UserInterface/Core/tUIRenderer.h"

// The ticker's strip: background and border as every control, then the
// current text's bitmap at the ticker's position, top-aligned, unscaled.
class tTickerControlRenderer : public tUIRenderer
{
public:
    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;
};
