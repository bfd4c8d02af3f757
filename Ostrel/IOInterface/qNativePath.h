#pragma once

// Paths as the C library takes them: the UTF-8 bytes of the neutral path (the two
// forms are the same text on this platform).

#include "StringsAndText/tString.h"

#include <string>

// The UTF-8 bytes of path, without changing the caller's storage.
std::string qNativePathBytes(const tString& path);
// A path the C library gave back, as a string (UTF-8 decoded).
tString qPathFromNativeBytes(const char* bytes, long count = -1);
