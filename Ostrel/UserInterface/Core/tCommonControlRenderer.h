#pragma once

class tUIControl;
class tUIGraphicsInterface;
class tUIRect;

// The drawing steps almost every control renderer shares. Rectangles are in the
// control's coordinates; everything goes into the group the render pass opened.
class tCommonControlRenderer
{
public:
    // The interface's blending state from the control's AlphaBlendingEnabled.
    static void mApplyRenderState(const tUIControl* control, tUIGraphicsInterface* graphics);
    // Half-transparent black, ShadowDepth to the right and down; nothing for a
    // depth of 0 or less.
    static void mRenderShadow(const tUIControl* control, tUIRect& rect,
                              tUIGraphicsInterface* graphics);
    // The Color fill (unless fully transparent), then the Background bitmap,
    // stretched over rect or centred at its own size. rotation in radians.
    static void mRenderBackground(const tUIControl* control, tUIRect& rect, float rotation,
                                  tUIGraphicsInterface* graphics);
    // Each side of BorderThickness as a line of its width, inside the rect.
    static void mRenderBorder(const tUIControl* control, tUIRect& rect,
                              tUIGraphicsInterface* graphics);
    // An outline of FocusColor unless it is transparent.
    static void mRenderFocus(const tUIControl* control, tUIRect& rect,
                             tUIGraphicsInterface* graphics);
};
