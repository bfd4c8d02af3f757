// Reads a ZIP file the ways the system does: as a comic through the archive reader
// over a memory block (listing, walking, opening every member by name and by the
// walk, reading a bounded amount), and as a resource archive (indexing the central
// directory and reading every stored member in place).

#include "Files/Archives/tIOUnzip.h"
#include "Files/tIOFileInZip.h"
#include "Files/tZipInfoMgr.h"
#include "FuzzRequire.h"
#include "IOInterface/tIOBuffer.h"
#include "tFuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// Enough to pass a few blocks of any member; a member may claim gigabytes.
constexpr unsigned long long kReadLimit = 1 << 20;

void ReadBounded(tIOInterface& stream)
{
    unsigned char buffer[4096];
    unsigned long long total = 0;
    for (unsigned long long n; total < kReadLimit && (n = stream.mRead(buffer, sizeof buffer)) > 0;)
    {
        qRequire(n <= sizeof buffer);
        total += n;
    }
}

void ExerciseReader(tIOUnzip& reader)
{
    std::vector<tString> names;
    reader.mGetFilesInArchive(names, {});
    std::vector<tString> jpg;
    reader.mGetFilesInArchive(jpg, {tString("jpg")});
    qRequire(jpg.size() <= names.size());
    int walked = 0;
    for (int r = reader.mGoToFirstFile(nullptr); r == 0 && walked < 64;
         r = reader.mGoToNextFile(nullptr))
    {
        if (reader.mOpenCurrentFile() == 0)
            ReadBounded(reader);
        reader.mClose();
        ++walked;
    }
    for (size_t i = 0; i < names.size() && i < 64; ++i)
    {
        reader.mSetFileName(names[i]);
        if (reader.mOpenForRead())
        {
            qRequire(reader.mExists());
            ReadBounded(reader);
        }
    }
    reader.mClose();
}

void ExerciseResourceArchive(const std::string& path)
{
    tZipInfoMgr manager;
    if (!manager.mInit(path.c_str()))
        return;
    std::vector<tString> members;
    tString folder;
    manager.mGetFiles(folder, nullptr, "rp", members);
    for (size_t i = 0; i < members.size() && i < 64; ++i)
    {
        tIOFileInZip member(members[i], &manager);
        if (!member.mOpenForRead())
            continue;
        ReadBounded(member);
        qRequire(member.mSetPosition(member.mGetSize()));
        unsigned char byte;
        qRequire(member.mRead(&byte, 1) == 0);
    }
}

tFuzzInputFile gFile(".qar");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact copy, so that a read past the end hits the sanitizer's red zone.
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size > 0 ? size : 1]);
    if (size > 0)
        std::memcpy(bytes.get(), data, size);
    tIOBuffer block(bytes.get(), size);
    {
        tIOUnzip reader(&block, false);
        ExerciseReader(reader);
    }
    if (gFile.mWrite(data, size))
        ExerciseResourceArchive(gFile.mPath());
    return 0;
}
