/*
 * Walks the loaded shared modules, then reopens each by name with RTLD_NODELETE so that no later
 * dlclose can unmap it.
 */
#include "Platform/qKeepModulesLoaded.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

void qKeepModulesLoaded()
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
    // RTLD_NOLOAD only finds a module already mapped; it never loads one.
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
