#pragma once

// Reply archives made by the store's tests, as the service would send them.

#include "Files/Archives/tests/tZipWriter.h"
#include "IOInterface/tests/tTestTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace StoreWeb
{

// The bytes of an archive of these members.
inline std::string ZipBytes(const std::vector<tZipMember>& members)
{
    tTestTempFolder folder;
    const std::string path = folder.mPathOf("reply.zip");
    EXPECT_TRUE(WriteZip(path, members));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An archive of these entries, each name with its text, deflated.
inline std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::vector<tZipMember> members;
    for (const auto& [name, text] : entries)
        members.push_back(ZipMember(name, text));
    return ZipBytes(members);
}

} // namespace StoreWeb
