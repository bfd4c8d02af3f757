#pragma once

// Reading archive members whole in tests.

#include "Files/tests/tFilesTestSupport.h"
#include "IOInterface/tIOUnarchive.h"

#include <string>
#include <vector>

// The open member to its end, in reads of the given size.
inline std::string ReadMember(tIOUnarchive& reader, size_t piece = 1000)
{
    std::string all;
    std::vector<char> buffer(piece);
    for (;;)
    {
        const unsigned long long n = reader.mRead(buffer.data(), piece);
        if (n == 0)
            break;
        all.append(buffer.data(), n);
    }
    return all;
}

inline std::vector<std::string> Names(const std::vector<tString>& list)
{
    std::vector<std::string> out;
    for (const tString& s : list)
        out.push_back(U(s));
    return out;
}
