#pragma once

// The member filter of mGetFilesInArchive, shared by the archive readers.

#include "Files/FileSystem.h"
#include "StringsAndText/tString.h"

#include <algorithm>
#include <vector>

// The name's extension (case as stored) is one of extensions, or the list is empty.
inline bool qHasListedExtension(const tString& name, const std::vector<tString>& extensions)
{
    if (extensions.empty())
        return true;
    tString extension;
    FS_GetExtension(name, extension);
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const tString& e) { return tString::mStrCmp(e, extension) == 0; });
}
