/*
 * Brackets each buffer swap with frame-trace marks before and after.
 */
#include "Source/Spine/tKvdGraphicsInterface.h"

#include "Source/Spine/tFrameTrace.h"

void tKvdGraphicsInterface::mPresent()
{
    tFrameTrace::mSwapping();
    tOpenGLGraphicsInterface::mPresent();
    tFrameTrace::mSwapped();
}
