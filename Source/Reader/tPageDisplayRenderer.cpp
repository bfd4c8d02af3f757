/*
 * Draws each filled slot of a page display in array order at its truncated position and scale,
 * after the control's common render state, with its distortion and filter mode.
 */
#include "Source/Reader/tPageDisplayRenderer.h"

#include "Graphics/tUIGraphicsInterface.h"
#include "Source/Reader/tPageDisplay.h"
#include "UserInterface/Core/tCommonControlRenderer.h"

void tPageDisplayRenderer::mOnRender(const tUIControl* control,
                                     tUIGraphicsInterface* graphics) const
{
    const auto* display = dynamic_cast<const tPageDisplay*>(control);
    // Any other control, or no graphics interface, draws nothing.
    if (display == nullptr || graphics == nullptr)
        return;
    tCommonControlRenderer::mApplyRenderState(control, graphics);
    const tDistortionPoints* distortion = control->mGetDistortionPoints();
    for (const tPageDisplay::tDisplayInfo& slot : display->displaySlots)
        if (slot.bitmap != nullptr)
            graphics->mDrawBitmap(slot.bitmap, long(int(slot.x)), long(int(slot.y)), slot.scale,
                                  slot.scale, 0.0f, nullptr, nullptr, distortion,
                                  control->mGetFilterMode(), nullptr);
}
