#pragma once

#include "UserInterface/Core/tUIRenderer.h"

// Panels, screens and containers: shadow, border, the fill and background
// inside the border, and the focus outline.
class tSimplePanelRenderer : public tUIRenderer
{
public:
    tSimplePanelRenderer() = default;
    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;
};
