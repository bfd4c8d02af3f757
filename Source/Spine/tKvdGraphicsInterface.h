#pragma once

#include "Graphics/OpenGL/tOpenGLGraphicsInterface.h"

// The application's renderer: the engine's OpenGL one, whose swaps the frame
// trace hears of.
class tKvdGraphicsInterface : public tOpenGLGraphicsInterface
{
protected:
    void mPresent() override;
};
