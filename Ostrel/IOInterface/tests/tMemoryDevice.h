/*
 * Implements the device hooks under tCachedIOInterface over bytes held in a shared
 * tMemoryDeviceStore, so tests can see how the cached layer calls down to its device. It counts
 * opens, reads, writes, moves and deletes, and records the size and position of the last read
 * asked for. The store is shared through shared_ptr, so content written through one device
 * outlives it and can be checked by the test or read by another device. fWriteBudget makes writes
 * come back short and fRefuseClose makes closing fail. Open state and position are mutable because
 * the open-for-read and position hooks are const.
 */
#pragma once

// A cached stream over bytes in memory that counts what the cached layer asks of
// its device and can be told to refuse writes or closing.

#include "IOInterface/tCachedIOInterface.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

// A fresh store counts as an existing empty file.
struct tMemoryDeviceStore
{
    bool fExists = true;
    std::vector<unsigned char> fBytes;
};

class tMemoryDevice : public virtual tCachedIOInterface
{
public:
    explicit tMemoryDevice(std::shared_ptr<tMemoryDeviceStore> store) : fStore(std::move(store)) {}
    ~tMemoryDevice() override { mClose(); }

    struct tCounts
    {
        int fOpens = 0;
        int fReads = 0;
        int fWrites = 0;
        int fMoves = 0;
        int fDeletes = 0;
        unsigned long long fLastReadAsked = 0;
        unsigned long long fLastReadAt = 0;
    };
    // Mutable so the const open-for-read hook can count its call.
    mutable tCounts fCounts;
    // Bytes the device still accepts before writes come back short; -1 for no limit.
    long long fWriteBudget = -1;
    bool fRefuseClose = false;

    bool mDoOpenForRead() const override
    {
        ++fCounts.fOpens;
        // A store marked missing fails to open for reading, though the attempt is still counted.
        if (!fStore->fExists)
            return false;
        fOpen = true;
        fAt = 0;
        return true;
    }
    bool mDoOpenForWrite() override
    {
        ++fCounts.fOpens;
        // Opening for writing marks the store as existing and empties it, like truncating a file.
        fStore->fExists = true;
        fStore->fBytes.clear();
        fOpen = true;
        fAt = 0;
        return true;
    }
    bool mDoOpenForAppend() override
    {
        ++fCounts.fOpens;
        fStore->fExists = true;
        fOpen = true;
        // Appending keeps the bytes and starts at their end.
        fAt = fStore->fBytes.size();
        return true;
    }
    bool mDoDelete() override
    {
        ++fCounts.fDeletes;
        fStore->fExists = false;
        fStore->fBytes.clear();
        return true;
    }
    bool mDoClose() override
    {
        if (fRefuseClose)
            return false;
        fOpen = false;
        return true;
    }
    bool mDoFlush() override { return true; }
    unsigned long long mDoRead(void* dst, unsigned long long count) override
    {
        ++fCounts.fReads;
        fCounts.fLastReadAsked = count;
        fCounts.fLastReadAt = fAt;
        // The asked count and position are recorded before the check, so they are kept even when a
        // closed device or one at the end returns 0.
        if (!fOpen || fAt >= fStore->fBytes.size())
            return 0;
        const unsigned long long n =
            std::min<unsigned long long>(count, fStore->fBytes.size() - fAt);
        std::memcpy(dst, fStore->fBytes.data() + fAt, n);
        fAt += n;
        return n;
    }
    unsigned long long mDoWrite(const void* src, unsigned long long count) override
    {
        ++fCounts.fWrites;
        if (!fOpen)
            return 0;
        unsigned long long n = count;
        // With a budget of 5, a write of 8 stores 5 and leaves 0, so each later write stores
        // nothing.
        if (fWriteBudget >= 0)
        {
            n = std::min<unsigned long long>(n, static_cast<unsigned long long>(fWriteBudget));
            fWriteBudget -= static_cast<long long>(n);
        }
        // Writing past the end grows the store; bytes skipped by a move beyond the end are
        // zero-filled by resize.
        if (fStore->fBytes.size() < fAt + n)
            fStore->fBytes.resize(fAt + n);
        // Skipped for zero bytes, so an empty store's data pointer, which may be null, never
        // reaches memcpy.
        if (n > 0)
            std::memcpy(fStore->fBytes.data() + fAt, src, n);
        fAt += n;
        return n;
    }
    unsigned long long mDoGetPosition() const override { return fAt; }
    bool mDoSetPosition(unsigned long long position) override
    {
        ++fCounts.fMoves;
        if (!fOpen)
            return false;
        // Any position is accepted, even past the end; reads there return 0.
        fAt = position;
        return true;
    }
    unsigned long long mDoGetSize() const override { return fStore->fBytes.size(); }

private:
    std::shared_ptr<tMemoryDeviceStore> fStore;
    mutable bool fOpen = false;
    mutable unsigned long long fAt = 0;
};
