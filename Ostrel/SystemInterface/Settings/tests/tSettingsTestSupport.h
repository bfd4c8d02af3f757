#pragma once

#include "Files/tFindFile.h"
#include "IOInterface/tIOBuffer.h"
#include "StringsAndText/tString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <linux/capability.h>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tSettingsTest
{

using Bytes = std::vector<unsigned char>;

const Bytes kLittleMark = {0xFF, 0xFE};
const Bytes kBigMark = {0xFE, 0xFF};

// Hands read a memory stream open for reading over a copy of the bytes.
inline void ReadThroughMemory(Bytes bytes, const std::function<void(tIOInterface*)>& read)
{
    tIOBuffer stream(bytes.data(), bytes.size());
    ASSERT_TRUE(stream.mOpenForRead());
    read(&stream);
}

enum class eOrder
{
    kLittle,
    kBig
};

// The units of text in the byte order, after the given mark bytes.
inline Bytes UTF16File(const std::u16string& text, eOrder order, const Bytes& mark)
{
    Bytes bytes = mark;
    for (char16_t unit : text)
    {
        const auto low = static_cast<unsigned char>(unit & 0xFF);
        const auto high = static_cast<unsigned char>(unit >> 8);
        if (order == eOrder::kLittle)
        {
            bytes.push_back(low);
            bytes.push_back(high);
        }
        else
        {
            bytes.push_back(high);
            bytes.push_back(low);
        }
    }
    return bytes;
}

// A little-endian file of the text, then line breaks up to exactly size
// bytes (an odd size ends in half a unit).
inline Bytes PaddedUTF16File(const std::u16string& text, std::size_t size)
{
    Bytes bytes = UTF16File(text, eOrder::kLittle, kLittleMark);
    const unsigned char breaks[] = {0x0D, 0x00, 0x0A, 0x00};
    for (std::size_t i = 0; bytes.size() < size; ++i)
        bytes.push_back(breaks[i % 4]);
    bytes.resize(size);
    return bytes;
}

// The line a refused file leaves on the standard error stream.
inline std::string RefusedLine(const char* kind, const std::string& path, unsigned long long size)
{
    return "[Ostrel] " + std::string(kind) + " '" + path + "' is " + std::to_string(size) +
           " bytes, more than the " + std::to_string(16ull << 20) + " allowed; not read.\n";
}

inline std::u16string Units(const tString& s)
{
    const tString copy(s);
    const auto* units = reinterpret_cast<const char16_t*>(copy.mWideStr());
    return std::u16string(units, static_cast<size_t>(copy.mStrLen()));
}

inline tString Text(const std::u16string& units)
{
    tString s;
    s.mSetString(reinterpret_cast<const unsigned short*>(units.data()), long(units.size()),
                 kStringEncodingWide);
    return s;
}

// The files of a folder in the file index for one scope, as the application
// indexes its "Data" folder.
class tScopedFileIndex
{
public:
    explicit tScopedFileIndex(const std::string& folder)
    {
        gFindFile = new tFindFile;
        fIndexed =
            gFindFile->mAddFilePathsOnly(tString(folder.c_str()), -1, true) == kFindFileFound;
    }
    ~tScopedFileIndex()
    {
        delete gFindFile;
        gFindFile = nullptr;
    }
    tScopedFileIndex(const tScopedFileIndex&) = delete;
    tScopedFileIndex& operator=(const tScopedFileIndex&) = delete;

    bool fIndexed = false;
};

// Runs body on a thread of its own that has given up the capabilities that let
// the superuser write into any folder, so that folder permissions bind it too.
inline void RunWithoutOverridingPermissions(const std::function<void()>& body)
{
    std::thread worker(
        [&body]
        {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct data[2] = {};
            if (::syscall(SYS_capget, &header, data) == 0)
            {
                for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
                    data[capability / 32].effective &= ~(1u << (capability % 32));
                ::syscall(SYS_capset, &header, data);
            }
            body();
        });
    worker.join();
}

} // namespace tSettingsTest
