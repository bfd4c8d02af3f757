/*
 * Builds a ZIP archive in memory from the members added so far, so tests can set or later patch
 * any field. Each mBytes call writes a local header, name and data for every member in the order
 * added, then one central directory header per member pointing back at its local header, then the
 * end record carrying fDiskNumber and fComment. Deflated members are packed as raw deflate, and
 * the CRC and uncompressed size always describe the original bytes. No extra fields are ever
 * written, so each header has a fixed size plus its name length.
 */
#pragma once

// Writes resource archives (ZIP files) byte by byte, so tests control every field:
// stored or deflated members, names with backslashes, an archive comment, and the
// disk numbers of the end record.

#include "Files/tests/tLittleEndianBytes.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

class tQarWriter
{
public:
    // One archive member; fDeflate picks method 8 with packed data, otherwise method 0 with the
    // bytes as given.
    struct tMember
    {
        std::string fPath;
        std::vector<unsigned char> fData;
        bool fDeflate = false;
    };

    std::string fComment;
    // Written into both disk-number fields of the end record; any value other than 0 describes an
    // archive spread over several disks.
    uint16_t fDiskNumber = 0;

    void mAdd(const std::string& path, const std::string& text, bool deflate = false)
    {
        fMembers.push_back({path, std::vector<unsigned char>(text.begin(), text.end()), deflate});
    }
    // Members given as bytes are always stored, never deflated.
    void mAdd(const std::string& path, const std::vector<unsigned char>& data)
    {
        fMembers.push_back({path, data, false});
    }

    std::vector<unsigned char> mBytes() const
    {
        std::vector<unsigned char> out;
        std::vector<unsigned char> directory;
        for (const tMember& m : fMembers)
        {
            const std::vector<unsigned char> packed = m.fDeflate ? Deflated(m.fData) : m.fData;
            const uint32_t crc =
                static_cast<uint32_t>(crc32(0, m.fData.data(), static_cast<uInt>(m.fData.size())));
            // Offset of this local header, written into the member's central header so a reader
            // can find its data.
            const uint32_t offset = static_cast<uint32_t>(out.size());
            const uint16_t method = m.fDeflate ? 8 : 0;
            gAppendLE32(out, 0x04034B50);
            gAppendLE16(out, 20);
            gAppendLE16(out, 0);
            gAppendLE16(out, method);
            // Time and date are left at zero.
            gAppendLE32(out, 0);
            gAppendLE32(out, crc);
            gAppendLE32(out, static_cast<uint32_t>(packed.size()));
            gAppendLE32(out, static_cast<uint32_t>(m.fData.size()));
            gAppendLE16(out, static_cast<uint16_t>(m.fPath.size()));
            gAppendLE16(out, 0);
            out.insert(out.end(), m.fPath.begin(), m.fPath.end());
            out.insert(out.end(), packed.begin(), packed.end());

            gAppendLE32(directory, 0x02014B50);
            gAppendLE16(directory, 20);
            gAppendLE16(directory, 20);
            gAppendLE16(directory, 0);
            gAppendLE16(directory, method);
            gAppendLE32(directory, 0);
            gAppendLE32(directory, crc);
            gAppendLE32(directory, static_cast<uint32_t>(packed.size()));
            gAppendLE32(directory, static_cast<uint32_t>(m.fData.size()));
            gAppendLE16(directory, static_cast<uint16_t>(m.fPath.size()));
            gAppendLE16(directory, 0);
            gAppendLE16(directory, 0);
            gAppendLE16(directory, 0);
            gAppendLE16(directory, 0);
            gAppendLE32(directory, 0);
            gAppendLE32(directory, offset);
            directory.insert(directory.end(), m.fPath.begin(), m.fPath.end());
        }
        // The central directory begins right after the last member's data; the end record stores
        // this offset and the directory's size.
        const uint32_t directoryOffset = static_cast<uint32_t>(out.size());
        out.insert(out.end(), directory.begin(), directory.end());
        gAppendLE32(out, 0x06054B50);
        gAppendLE16(out, fDiskNumber);
        gAppendLE16(out, fDiskNumber);
        // Member counts are cast to 16 bits, the width of these fields.
        gAppendLE16(out, static_cast<uint16_t>(fMembers.size()));
        gAppendLE16(out, static_cast<uint16_t>(fMembers.size()));
        gAppendLE32(out, static_cast<uint32_t>(directory.size()));
        gAppendLE32(out, directoryOffset);
        gAppendLE16(out, static_cast<uint16_t>(fComment.size()));
        out.insert(out.end(), fComment.begin(), fComment.end());
        return out;
    }

private:
    static std::vector<unsigned char> Deflated(const std::vector<unsigned char>& data)
    {
        z_stream z = {};
        // Negative window bits give raw deflate with no zlib header or checksum, which is what a
        // ZIP member holds.
        deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // Sized from deflateBound plus a margin, so a single Z_FINISH call completes; total_out
        // then trims the buffer to the packed length.
        std::vector<unsigned char> out(deflateBound(&z, static_cast<uLong>(data.size())) + 16);
        z.next_in = const_cast<unsigned char*>(data.data());
        z.avail_in = static_cast<uInt>(data.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    }

    std::vector<tMember> fMembers;
};
