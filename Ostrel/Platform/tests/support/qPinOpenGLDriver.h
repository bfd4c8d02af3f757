#pragma once

// Keeps the OpenGL driver loaded for the leak checker (tests that draw).

#include "Platform/qKeepModulesLoaded.h"

// Called once the driver is loaded; see qKeepModulesLoaded.
inline void gPinOpenGLDriver()
{
    qKeepModulesLoaded();
}
