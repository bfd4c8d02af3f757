#pragma once

#include "StringsAndText/tString.h"
#include "UserInterface/Core/tSimplePanelRenderer.h"

class tUIBitmapData;

// Draws the shelf as a plain panel: shadow, border, background and focus.
// Its picture path is empty, so it loads no picture of its own.
class tIconBarRenderer : public tSimplePanelRenderer
{
public:
    tIconBarRenderer() = default;
    ~tIconBarRenderer() override;
    tIconBarRenderer(const tIconBarRenderer&) = delete;
    tIconBarRenderer& operator=(const tIconBarRenderer&) = delete;

    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;

    const tString& mGetImagePath() const { return fImagePath; }
    tUIBitmapData* mGetImage() const { return fImage; }

private:
    tUIBitmapData* fImage = nullptr; // owned
    tString fImagePath;
};
