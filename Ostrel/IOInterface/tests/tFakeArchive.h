/*
 * A tIOUnarchive over (name, bytes) pairs held in memory. Opening looks up the inherited fFileName
 * among the members, makes that member current and opens it. Reads then copy from that member at
 * the offset fAt. mGoToFirstFile and mGoToNextFile move the current index and set fFileName to the
 * member they land on. mGetFilesInArchive walks members this way and filters them by extension.
 * Passing valid = false makes the archive answer as an unreadable one.
 */
#pragma once

// An archive stream over named members held in memory, to drive the archive
// interface's shared behaviour and the conformance suite's forward-only branch.

#include "IOInterface/tIOUnarchive.h"
#include "tStreamTestBytes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

class tFakeArchive : public tIOUnarchive
{
public:
    using tMember = std::pair<std::string, tStreamBytes>;

    explicit tFakeArchive(std::vector<tMember> members, bool valid = true)
        : fMembers(std::move(members)), fValid(valid)
    {
    }
    ~tFakeArchive() override { mClose(); }

    // Counts every mClose call, including the one each mOpenForRead makes first and the one in the
    // destructor.
    int fCloses = 0;

    bool mOpenForRead() override
    {
        // Closing first makes a reopen start at offset 0. An unknown name leaves the archive
        // closed and returns false.
        mClose();
        const int index = mFind(fFileName);
        if (index < 0)
            return false;
        fCurrent = index;
        return mOpenCurrentFile() == 0;
    }
    // While a member is open, it exists whatever fFileName names.
    bool mExists() const override { return fOpen || mFind(fFileName) >= 0; }
    bool mClose() override
    {
        ++fCloses;
        fOpen = false;
        fAt = 0;
        return true;
    }
    unsigned long long mRead(void* dst, unsigned long long count) override
    {
        if (!fOpen)
            return 0;
        const tStreamBytes& bytes = fMembers[static_cast<size_t>(fCurrent)].second;
        // fAt never passes the member's size, so the subtraction cannot wrap. For example, a
        // 10-byte member with fAt 8 and count 5 copies 2 bytes.
        const unsigned long long n = std::min<unsigned long long>(count, bytes.size() - fAt);
        if (n > 0)
            std::memcpy(dst, bytes.data() + fAt, n);
        fAt += n;
        return n;
    }
    unsigned long long mGetPosition() const override { return fOpen ? fAt : 0; }

    bool mGetFilesInArchive(std::vector<tString>& out,
                            const std::vector<tString>& extensions) override
    {
        if (!fValid)
            return true;
        tString name;
        // The walk sets fFileName to each member in turn, so afterwards it names the last member.
        for (int r = mGoToFirstFile(&name); r == 0; r = mGoToNextFile(&name))
        {
            const std::string text(reinterpret_cast<const char*>(tString(name).mUTF8Str()));
            const size_t dot = text.rfind('.');
            // The extension is the text after the last dot, so "a.b.png" gives "png" and a name
            // with no dot gives "". An empty extension list takes every member.
            const std::string extension = dot == std::string::npos ? "" : text.substr(dot + 1);
            bool wanted = extensions.empty();
            for (const tString& e : extensions)
                wanted = wanted || tString::mStrCmp(e, extension.c_str()) == 0;
            if (wanted)
                out.push_back(name);
        }
        return true;
    }
    bool mIsValid() override { return fValid; }
    int mGoToFirstFile(tString* name) override
    {
        // Returns 1 when the archive is invalid or has no members; otherwise it makes member 0
        // current.
        if (!fValid || fMembers.empty())
            return 1;
        fCurrent = 0;
        return mGetCurrentFilename(name);
    }
    int mGoToNextFile(tString* name) override
    {
        // Returns 1 at the last member or before any first-file call, leaving fCurrent unchanged.
        if (fCurrent < 0 || static_cast<size_t>(fCurrent) + 1 >= fMembers.size())
            return 1;
        ++fCurrent;
        return mGetCurrentFilename(name);
    }
    int mGetCurrentFilename(tString* name) override
    {
        if (fCurrent < 0)
            return -1;
        fFileName = tString(fMembers[static_cast<size_t>(fCurrent)].first.c_str());
        if (name != nullptr)
            *name = fFileName;
        return 0;
    }
    // Opens the member at fCurrent without checking fFileName, and sets the inherited fSize to its
    // length.
    int mOpenCurrentFile() override
    {
        if (fCurrent < 0)
            return -1;
        fOpen = true;
        fAt = 0;
        fSize = static_cast<uint64_t>(fMembers[static_cast<size_t>(fCurrent)].second.size());
        return 0;
    }

private:
    int mFind(const tString& name) const
    {
        for (size_t i = 0; i < fMembers.size(); ++i)
        {
            // Exact match through mStrCmp; with duplicate names the first one wins, and -1 means
            // no match.
            if (tString::mStrCmp(name, fMembers[i].first.c_str()) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }

    std::vector<tMember> fMembers;
    bool fValid;
    // Stays -1 until first-file, next-file or a successful open chooses a member.
    int fCurrent = -1;
    unsigned long long fAt = 0;
};
