#pragma once

#include "UserInterface/Controls/tButton.h"

class tUIBitmapData;

// Draws a shelf icon: its drop shadow, the button itself (the thumbnail cell
// and content), then the bookmark ribbon at its top-left corner. The shadow
// and ribbon pictures are loaded once and owned; a missing one is not drawn.
class tIconButtonRenderer : public tButtonRenderer
{
public:
    static constexpr const char* kShadowImagePath = "res://Reader_ComicShadow.png";
    static constexpr const char* kBookmarkImagePath = "res://Reader_Bookmark_Page.png";

    tIconButtonRenderer();
    ~tIconButtonRenderer() override;
    tIconButtonRenderer(const tIconButtonRenderer&) = delete;
    tIconButtonRenderer& operator=(const tIconButtonRenderer&) = delete;

    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;

    tUIBitmapData* mGetShadowImage() const { return fShadowImage; }
    tUIBitmapData* mGetBookmarkImage() const { return fBookmarkImage; }

private:
    tUIBitmapData* fShadowImage = nullptr;
    tUIBitmapData* fBookmarkImage = nullptr;
};
