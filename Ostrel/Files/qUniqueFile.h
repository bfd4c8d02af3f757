#pragma once

// Files and folders of unique names, made by the C library so no other process can
// take the name in between (never a guessed name).

#include <string>

// Creates an empty file (private to the user) or folder from a native pattern
// whose six characters before the last suffixLength are "XXXXXX"; the name made,
// or empty.
std::string qMakeUniqueFile(const std::string& pattern, int suffixLength = 0, bool folder = false);
// A unique name beside target, "folder/.name<tag>XXXXXX", made as an empty file or
// folder; empty when the folder cannot be written.
std::string qMakeUniqueSibling(const std::string& target, const char* tag, bool folder);
