#pragma once

// Keeps the OpenGL driver loaded for the leak checker (tests that draw).

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

// The OpenGL driver (and the LLVM it compiles shaders with) holds on to memory
// from its own globals until the process ends; unloaded when the display
// closes, it would leave that memory without roots, for LeakSanitizer a leak.
// Keeps every module loaded so far loaded: the driver pulls in more than its own
// file (shader compiler, window-system glue), and a leak reported from a module
// already unloaded names no module the suppressions could match.
inline void gPinOpenGLDriver()
{
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data)
        {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (!name.empty())
                static_cast<std::vector<std::string>*>(data)->push_back(name);
            return 0;
        },
        &names);
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
