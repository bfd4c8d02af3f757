#include "Source/Spine/tKvdGraphicsInterface.h"

#include "Source/Spine/tFrameTrace.h"

void tKvdGraphicsInterface::mPresent()
{
    tOpenGLGraphicsInterface::mPresent();
    tFrameTrace::mSwapped();
}
