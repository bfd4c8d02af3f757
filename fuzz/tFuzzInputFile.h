#pragma once

// The fuzz input as a file, for readers that open archives by path: one private
// temporary file per process, rewritten for each input and removed at exit.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

class tFuzzInputFile
{
public:
    explicit tFuzzInputFile(const char* suffix)
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != 0 ? base : "/tmp") +
                              "/ostrel-fuzz-XXXXXX" + suffix;
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back(0);
        fFile = ::mkstemps(name.data(), static_cast<int>(std::string(suffix).size()));
        if (fFile >= 0)
            fPath = name.data();
    }
    ~tFuzzInputFile()
    {
        if (fFile >= 0)
        {
            ::close(fFile);
            ::unlink(fPath.c_str());
        }
    }
    tFuzzInputFile(const tFuzzInputFile&) = delete;
    tFuzzInputFile& operator=(const tFuzzInputFile&) = delete;

    // Replaces the file's content; false when it could not be written.
    bool mWrite(const uint8_t* data, size_t size)
    {
        if (fFile < 0 || ::ftruncate(fFile, 0) != 0)
            return false;
        size_t done = 0;
        while (done < size)
        {
            const ssize_t n = ::pwrite(fFile, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    const std::string& mPath() const { return fPath; }

private:
    int fFile = -1;
    std::string fPath;
};
