#pragma once

#include "UserInterface/Core/tUIRenderer.h"

// The page display's six slots, side pages first so that the centre pages
// lie over them: each slot's texture at its place and scale, in the tint the
// display gave the texture, through the control's distortion when it has one
// and its filter mode. An empty slot draws nothing.
class tPageDisplayRenderer : public tUIRenderer
{
public:
    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;
};
