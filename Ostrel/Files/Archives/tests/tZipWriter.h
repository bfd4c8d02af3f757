#pragma once

// Writes ZIP files with minizip for tests and benchmarks: members stored or
// deflated, with a password, or with a CRC that does not match their bytes.

#include <minizip/zip.h>
#include <zlib.h>

#include <string>
#include <vector>

struct tZipMember
{
    std::string fName;
    std::vector<unsigned char> fData;
    // Z_DEFLATED or 0 (stored).
    int fMethod = Z_DEFLATED;
    int fLevel = Z_DEFAULT_COMPRESSION;
    std::string fPassword;
    bool fBadCrc = false;
};

inline tZipMember ZipMember(const std::string& name, const std::string& text,
                            int method = Z_DEFLATED)
{
    tZipMember member;
    member.fName = name;
    member.fData.assign(text.begin(), text.end());
    member.fMethod = method;
    return member;
}

inline tZipMember ZipMember(const std::string& name, const std::vector<unsigned char>& data,
                            int method = Z_DEFLATED)
{
    tZipMember member;
    member.fName = name;
    member.fData = data;
    member.fMethod = method;
    return member;
}

inline bool WriteZip(const std::string& path, const std::vector<tZipMember>& members)
{
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return false;
    bool ok = true;
    for (const tZipMember& m : members)
    {
        zip_fileinfo info = {};
        const uLong crc = crc32(0, m.fData.data(), static_cast<uInt>(m.fData.size()));
        // A wrong CRC can only be written with the bytes given raw (stored).
        const int raw = m.fBadCrc ? 1 : 0;
        const int method = m.fBadCrc ? 0 : m.fMethod;
        ok = ok && zipOpenNewFileInZip3(
                       zip, m.fName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                       Z_DEFAULT_COMPRESSION, raw, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                       m.fPassword.empty() ? nullptr : m.fPassword.c_str(), crc) == ZIP_OK;
        if (!m.fData.empty())
            ok = ok && zipWriteInFileInZip(zip, m.fData.data(),
                                           static_cast<unsigned>(m.fData.size())) == ZIP_OK;
        ok = ok && (raw ? zipCloseFileInZipRaw(zip, m.fData.size(), crc ^ 0xA5A5A5A5u)
                        : zipCloseFileInZip(zip)) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}
