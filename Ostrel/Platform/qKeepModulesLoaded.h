#pragma once

// Keeps every shared module loaded so far loaded until the process ends.
//
// The OpenGL driver (and the LLVM it compiles shaders with) holds memory from
// its own globals until the process ends. Unloaded when the display closes, it
// would leave that memory without roots, which the leak checker reports, and
// from a module no longer mapped, which no suppression can name. The driver
// pulls in more than its own file (shader compiler, window-system glue), so
// everything loaded at the time is kept.
void qKeepModulesLoaded();
