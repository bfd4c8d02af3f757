// Reads a RAR file as a comic: listing, walking, opening every member in archive
// order, then backwards, and asking for members by name.

#include "Files/Archives/tIOUnrar.h"
#include "FuzzRequire.h"
#include "tFuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

void ReadWhole(tIOUnrar& reader)
{
    const unsigned long long size = reader.mGetSize();
    unsigned char buffer[4096];
    unsigned long long total = 0;
    for (unsigned long long n; (n = reader.mRead(buffer, sizeof buffer)) > 0;)
        total += n;
    // A member never gives more than its stated size.
    qRequire(total <= size);
}

tFuzzInputFile gFile(".cbr");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!gFile.mWrite(data, size))
        return 0;
    tIOUnrar reader{tString(gFile.mPath().c_str())};
    std::vector<tString> names;
    reader.mGetFilesInArchive(names, {});
    if (names.size() > 64)
        names.resize(64);
    for (const tString& name : names)
    {
        reader.mSetFileName(name);
        if (reader.mOpenForRead())
            ReadWhole(reader);
    }
    for (auto it = names.rbegin(); it != names.rend(); ++it)
    {
        reader.mSetFileName(*it);
        if (reader.mOpenForRead())
            ReadWhole(reader);
        reader.mExists();
    }
    int walked = 0;
    for (int r = reader.mGoToFirstFile(nullptr); r == 0 && walked < 64;
         r = reader.mGoToNextFile(nullptr))
    {
        if (reader.mOpenCurrentFile() == 0)
            ReadWhole(reader);
        ++walked;
    }
    reader.mClose();
    return 0;
}
