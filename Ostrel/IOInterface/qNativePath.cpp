#include "IOInterface/qNativePath.h"

#include <cstring>

std::string qNativePathBytes(const tString& path)
{
    // A copy converts, so the caller's storage stays as it is.
    tString copy(path);
    const unsigned char* text = copy.mUTF8Str();
    if (text == nullptr)
        return std::string();
    return std::string(reinterpret_cast<const char*>(text), copy.mGetByteLength());
}

tString qPathFromNativeBytes(const char* bytes, long count)
{
    tString path;
    if (bytes == nullptr)
        return path;
    // Counted: a native path is not bound to the zero-terminated source limit.
    const long n = count < 0 ? static_cast<long>(std::strlen(bytes)) : count;
    path.mSetString(reinterpret_cast<const unsigned char*>(bytes), n, kStringEncodingAuto);
    return path;
}
