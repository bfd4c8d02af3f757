#pragma once

// Writes RAR 4 archives whose members are stored (not compressed), for fixtures and
// benchmarks: a marker block, the main header, one file header and the raw bytes
// per member, and the end block. Optional forms: a first volume whose last member
// goes on in a next volume that is not there, and a member flagged as encrypted.

#include "Files/tests/tLittleEndianBytes.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class tRar4Writer
{
public:
    struct tMember
    {
        std::string fName;
        std::vector<unsigned char> fData;
        // The size the header states; -1: the data's own size.
        long long fStatedSize = -1;
        bool fDirectory = false;
        bool fEncrypted = false;
        // A CRC that does not match the data.
        bool fBadCrc = false;
    };

    // The last member is cut at half and flagged to go on in the next volume.
    bool fFirstVolumeOnly = false;
    bool fWriteEndBlock = true;

    void mAdd(const std::string& name, const std::vector<unsigned char>& data)
    {
        tMember member;
        member.fName = name;
        member.fData = data;
        fMembers.push_back(member);
    }
    void mAdd(const tMember& member) { fMembers.push_back(member); }

    std::vector<unsigned char> mBytes() const
    {
        std::vector<unsigned char> out = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
        // Main header: volume and first-volume flags for a split archive.
        std::vector<unsigned char> main;
        gAppendLE16(main, fFirstVolumeOnly ? 0x0101 : 0x0000);
        gAppendLE16(main, 13);
        gAppendLE16(main, 0);
        gAppendLE32(main, 0);
        AppendBlock(out, 0x73, main);
        for (size_t i = 0; i < fMembers.size(); ++i)
        {
            const tMember& m = fMembers[i];
            const bool split = fFirstVolumeOnly && i + 1 == fMembers.size();
            const size_t packed = split ? m.fData.size() / 2 : m.fData.size();
            uint32_t crc =
                static_cast<uint32_t>(crc32(0, m.fData.data(), static_cast<uInt>(packed)));
            if (m.fBadCrc)
                crc ^= 0x5A5A5A5A;
            uint16_t flags = 0x8000;
            if (split)
                flags |= 0x0002;
            if (m.fEncrypted)
                flags |= 0x0004;
            if (m.fDirectory)
                flags |= 0x00E0;
            const uint64_t unpacked =
                m.fStatedSize >= 0 ? static_cast<uint64_t>(m.fStatedSize) : m.fData.size();
            // Sizes past 32 bits carry their high words after the attributes.
            const bool large = unpacked > 0xFFFFFFFFull;
            if (large)
                flags |= 0x0100;
            std::vector<unsigned char> header;
            gAppendLE16(header, flags);
            gAppendLE16(header, static_cast<uint16_t>(32 + (large ? 8 : 0) + m.fName.size()));
            gAppendLE32(header, static_cast<uint32_t>(packed));
            gAppendLE32(header, static_cast<uint32_t>(unpacked));
            header.push_back(3); // Unix
            gAppendLE32(header, crc);
            gAppendLE32(header, 0x4A21A000); // 2017-01-01 20:00
            header.push_back(29);
            header.push_back(0x30); // stored
            gAppendLE16(header, static_cast<uint16_t>(m.fName.size()));
            gAppendLE32(header, m.fDirectory ? 040755u : 0100644u);
            if (large)
            {
                gAppendLE32(header, 0);
                gAppendLE32(header, static_cast<uint32_t>(unpacked >> 32));
            }
            header.insert(header.end(), m.fName.begin(), m.fName.end());
            AppendBlock(out, 0x74, header);
            out.insert(out.end(), m.fData.begin(), m.fData.begin() + static_cast<long>(packed));
        }
        if (fWriteEndBlock)
        {
            std::vector<unsigned char> end;
            gAppendLE16(end, fFirstVolumeOnly ? 0x4001 : 0x4000);
            gAppendLE16(end, 7);
            AppendBlock(out, 0x7B, end);
        }
        return out;
    }

    bool mWrite(const std::string& path) const
    {
        const std::vector<unsigned char> bytes = mBytes();
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return std::fclose(file) == 0 && ok;
    }

private:
    // A block: its CRC (low 16 bits of the CRC-32 from the type on), the type, then
    // the rest (flags, size, fields) as given.
    static void AppendBlock(std::vector<unsigned char>& out, unsigned char type,
                            const std::vector<unsigned char>& rest)
    {
        std::vector<unsigned char> body;
        body.push_back(type);
        body.insert(body.end(), rest.begin(), rest.end());
        const uint32_t crc =
            static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
        gAppendLE16(out, static_cast<uint16_t>(crc));
        out.insert(out.end(), body.begin(), body.end());
    }

    std::vector<tMember> fMembers;
};
