#pragma once

class tString;
class tUIControl;
class tUIGraphicsInterface;

// A stateless draw object: it records a control's primitives into the drawing
// group the render pass has opened, in the control's own coordinates. One
// renderer serves every control that names it; the UI manager's resources own
// it.
class tUIRenderer
{
public:
    virtual ~tUIRenderer() = default;
    virtual void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const = 0;
    // The size of a named part of the control's look; 0 here.
    virtual long mMeasurePart(const tUIControl* control, const tString& part) const;
    // The extra translation a child is drawn under (scrolled content); 0 here.
    virtual void mGetChildControlTranslation(const tUIControl* control, const tUIControl* child,
                                             long& dx, long& dy) const;
};
