/*
 * Converts test text between std::string in UTF-8 and tString in both directions, and turns a list
 * of tString into sorted std::string values so tests can compare file lists without depending on
 * their order.
 */
#pragma once

#include "IOInterface/tests/tStreamTestBytes.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "StringsAndText/tString.h"

#include <algorithm>
#include <string>
#include <vector>

// Test strings from UTF-8 and back.
inline tString T(const std::string& utf8)
{
    tString s;
    s.mSetString(reinterpret_cast<const unsigned char*>(utf8.c_str()),
                 static_cast<long>(utf8.size()));
    return s;
}

inline std::string U(const tString& s)
{
    tString copy(s);
    const unsigned char* text = copy.mUTF8Str();
    // A null UTF-8 pointer from the copy gives an empty std::string; otherwise exactly
    // mGetByteLength bytes are taken.
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), copy.mGetByteLength())
                           : std::string();
}

inline std::vector<std::string> Sorted(const std::vector<tString>& list)
{
    std::vector<std::string> out;
    for (const tString& s : list)
        out.push_back(U(s));
    std::sort(out.begin(), out.end());
    return out;
}
