#pragma once

// The archive readers the application's start-up registers for the book
// extensions, for tests and benchmarks that open books by their paths.

#include "Files/Archives/tIOUnrar.h"
#include "Files/Archives/tIOUnzip.h"
#include "Files/tIOUtils.h"

inline void RegisterBookArchiveReaders()
{
    for (const char* extension : {"kvd", "zip", "cbz"})
        tIOUtils::mRegisterFileExtensionsForIOUnarchive(tString(extension), gCreateIOUnzip, false,
                                                        gCreateIOUnzipInt);
    for (const char* extension : {"cbr", "rar"})
        tIOUtils::mRegisterFileExtensionsForIOUnarchive(tString(extension), gCreateIOUnrar, true,
                                                        nullptr);
}
