#pragma once

#include <cstdint>

// The blending state a control renderer sets on the graphics interface before it
// draws, and that each primitive carries; the OpenGL renderer decides blending
// per primitive and does not read it.
using tRenderState = uint8_t;
