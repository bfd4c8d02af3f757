#pragma once

#include "Graphics/tPrimitiveGroup.h"

// A group whose clip rectangle becomes the OpenGL scissor box.
class tOpenGLPrimitiveGroup : public tPrimitiveGroup
{
public:
    using tPrimitiveGroup::tPrimitiveGroup;
    void mPerformClipRect() override;
};
