#pragma once

// A file object whose bytes live in memory, for feeding index readers without
// a disk: it opens with the code it is given (0 or a failure such as 3, which
// a test running as root could not get from a real file), states its size or
// the one it is told to, and reads its bytes.

#include "Files/tFSFileObject.h"

#include <algorithm>
#include <cstring>
#include <vector>

class tMemoryFileObject : public tFSFileObject
{
public:
    explicit tMemoryFileObject(std::vector<unsigned char> bytes, int openResult = kFSNoErr)
        : tFSFileObject(tString("memory-file")), fBytes(std::move(bytes)), fOpenResult(openResult)
    {
    }

    int mOpen(const char*) override
    {
        if (fOpenResult != kFSNoErr)
            return fOpenResult;
        fIsOpen = true;
        fPosition = 0;
        return kFSNoErr;
    }
    int mClose() override
    {
        fIsOpen = false;
        return kFSNoErr;
    }
    long long mGetSize() override
    {
        return fStatedSize >= 0 ? fStatedSize : static_cast<long long>(fBytes.size());
    }
    int mRead(long count, void* buffer, long* got) override
    {
        *got = 0;
        if (!fIsOpen || count < 1)
            return kFSNotOpen;
        const size_t n = std::min(size_t(count), fBytes.size() - fPosition);
        if (n > 0)
            std::memcpy(buffer, fBytes.data() + fPosition, n);
        fPosition += n;
        *got = long(n);
        return n == size_t(count) ? kFSNoErr : kFSEndOfFile;
    }
    using tFSFileObject::mRead;

    bool mIsOpenNow() const { return fIsOpen; }

    long long fStatedSize = -1;

private:
    std::vector<unsigned char> fBytes;
    int fOpenResult;
    bool fIsOpen = false;
    size_t fPosition = 0;
};
