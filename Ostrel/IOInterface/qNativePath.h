#pragma once

// Paths as the C library takes them: the UTF-8 bytes of the neutral path (the two
// forms are the same text on this platform).
//
// A name on disk may hold bytes that are not UTF-8 (written under another
// locale, or unpacked from an old archive). Each such byte b comes into a
// string as the private-use character U+F700 + b and goes out as the byte
// again, so that every name the C library gives can be opened: the bytes of
// a real U+F780 to U+F7FF in a name are carried the same way, one by one, and
// the two directions are exact inverses.

#include "StringsAndText/tString.h"

#include <string>

// The bytes of path, without changing the caller's storage.
std::string qNativePathBytes(const tString& path);
// A path the C library gave back, as a string (UTF-8 decoded).
tString qPathFromNativeBytes(const char* bytes, long count = -1);
