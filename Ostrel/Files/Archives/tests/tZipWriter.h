#pragma once

// Writes ZIP files with minizip for tests and benchmarks: members stored or
// deflated, with a password, with general-purpose flags of their own, with a CRC
// that does not match their bytes, or stating a size their data does not hold.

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
    // Set into the member's general-purpose flags (bit 0 encrypted, bit 11 UTF-8).
    uLong fFlags = 0;
    // The uncompressed size the member states, its data given raw (stored bytes, or
    // a raw deflate stream); zip64 from 0xFFFFFFFF on. kRealSize: the data's size.
    static constexpr unsigned long long kRealSize = ~0ull;
    unsigned long long fStatedSize = kRealSize;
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

// A raw deflate stream of text, for members written raw.
inline std::vector<unsigned char> RawDeflate(const std::string& text)
{
    z_stream z = {};
    std::vector<unsigned char> out(text.size() + 64);
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return result == Z_STREAM_END ? out : std::vector<unsigned char>();
}

inline bool WriteZip(const std::string& path, const std::vector<tZipMember>& members)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return false;
    bool ok = true;
    for (const tZipMember& m : members)
    {
        zip_fileinfo info = {};
        const uLong crc = crc32(0, m.fData.data(), static_cast<uInt>(m.fData.size()));
        const bool stated = m.fStatedSize != tZipMember::kRealSize;
        const unsigned long long size = stated ? m.fStatedSize : m.fData.size();
        // A wrong CRC or size can only be written with the bytes given raw.
        const int raw = m.fBadCrc || stated ? 1 : 0;
        const int method = m.fBadCrc ? 0 : m.fMethod;
        const int zip64 = size >= 0xFFFFFFFFull ? 1 : 0;
        ok = ok && zipOpenNewFileInZip4_64(zip, m.fName.c_str(), &info, nullptr, 0, nullptr, 0,
                                           nullptr, method, Z_DEFAULT_COMPRESSION, raw, -MAX_WBITS,
                                           DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                           m.fPassword.empty() ? nullptr : m.fPassword.c_str(), crc,
                                           0, m.fFlags, zip64) == ZIP_OK;
        if (!m.fData.empty())
            ok = ok && zipWriteInFileInZip(zip, m.fData.data(),
                                           static_cast<unsigned>(m.fData.size())) == ZIP_OK;
        ok = ok && (raw ? zipCloseFileInZipRaw64(zip, size, m.fBadCrc ? crc ^ 0xA5A5A5A5u : crc)
                        : zipCloseFileInZip(zip)) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}
