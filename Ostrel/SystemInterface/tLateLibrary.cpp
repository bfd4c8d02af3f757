#include "SystemInterface/tLateLibrary.h"

#include <dlfcn.h>

tLateLibrary::tLateLibrary(const char* soname)
{
    if (soname == nullptr || *soname == '\0')
    {
        fError = "no library named";
        return;
    }
    // Local: its symbols stay out of the way of everything loaded after it.
    fHandle = dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (fHandle == nullptr)
    {
        const char* error = dlerror();
        fError = error != nullptr ? error : "cannot be opened";
    }
}

void* tLateLibrary::mFindSymbol(const char* name) const
{
    if (fHandle == nullptr || name == nullptr)
        return nullptr;
    return dlsym(fHandle, name);
}
