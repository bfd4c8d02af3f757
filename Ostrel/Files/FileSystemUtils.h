#pragma once

// Small file-system helpers of the application.

#include "StringsAndText/tString.h"

class FileSystemUtils
{
public:
    FileSystemUtils() = delete;

    // The native form of a path relative to the application's folder.
    static void mGetNativePath(const tString& relative, tString& native);
    // Whether files can be written in folder: creates a file of a unique name there
    // and removes it again.
    static bool mCreateAndDeleteTemporaryFile(const tString& folder);
    // path = the temporary folder joined with prefix + a unique 16-character part +
    // suffix. The file is created (empty, private to the user) so the name cannot
    // be taken in between; empty when that fails.
    static void mGenerateTempUniqueFilename(const tString& prefix, tString& path,
                                            const tString& suffix);
};
