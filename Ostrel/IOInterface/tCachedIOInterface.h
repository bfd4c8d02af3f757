#pragma once

// tCachedIOInterface: a stream that puts one cache buffer between its callers and a
// device reached through eleven primitives (mDoOpenForRead ... mDoGetSize).
//
// Small reads refill the cache and copy from it; the part of a request that is at
// least the cache size goes straight between the device and the caller's memory.
// Small writes collect in the cache; every move while writing first sends them.
// While reading, position = cache origin + (cursor - buffer) whenever the cache
// holds unread data; while writing, the bytes from the buffer's start to the cursor
// are the only data not yet sent, and they belong at the device position.
//
// A default-size buffer survives closing, so one stream object reused for many
// files allocates once. Device failures surface only as false and short counts.

#include "IOInterface/tIOInterface.h"

#include <cstdint>

class tCachedIOInterface : public virtual tIOInterface
{
public:
    // The cache size of every cache made (64 KiB). Writable; changes apply to caches
    // made later. Refills of this size keep reads of a few hundred bytes at well over
    // half the speed of page-sized reads; with 8 KiB refills the system calls alone
    // cost three quarters of it.
    static uint32_t fDefaultCacheSize;

    ~tCachedIOInterface() override;

    bool mOpenForRead() override;
    bool mOpenForWrite() override;
    // A closed stream whose device exists is left open for reading.
    bool mExists() const override;
    bool mDelete() override;
    bool mIsOpen() const override { return fOpenForRead || fOpenForWrite; }
    bool mIsOpenForRead() const override { return fOpenForRead; }
    bool mIsOpenForWrite() const override { return fOpenForWrite; }
    bool mClose() override;
    bool mFlush() override;
    unsigned long long mRead(void* dst, unsigned long long count) override;
    unsigned long long mWrite(const void* src, unsigned long long count) override;
    unsigned long long mGetPosition() const override { return fPosition; }
    bool mSetPosition(unsigned long long position) override;
    bool mSetPositionFromCurrent(long long distance) override;
    unsigned long long mGetSize() const override { return fSize; }

    // Device primitives of the concrete stream.
    virtual bool mDoOpenForRead() const = 0;
    virtual bool mDoOpenForWrite() = 0;
    virtual bool mDoOpenForAppend() = 0;
    virtual bool mDoDelete() = 0;
    virtual bool mDoClose() = 0;
    virtual bool mDoFlush() = 0;
    virtual unsigned long long mDoRead(void* dst, unsigned long long count) = 0;
    // Fewer bytes than asked means failure.
    virtual unsigned long long mDoWrite(const void* src, unsigned long long count) = 0;
    virtual unsigned long long mDoGetPosition() const = 0;
    virtual bool mDoSetPosition(unsigned long long position) = 0;
    virtual unsigned long long mDoGetSize() const = 0;

    // Opens for writing at the end of the existing content (created when missing).
    virtual bool mOpenForAppend();
    // Copies unread cache bytes; does not move the position.
    virtual unsigned long long mReadFromCache(void* dst, unsigned long long count);
    virtual unsigned long long mWriteToCache(const void* src, unsigned long long count);
    virtual unsigned long long mAmountOfUnreadDataInCache();
    virtual unsigned long long mAmountOfCacheAvailableToWrite();
    virtual unsigned long long mGetCacheAllocatedSize();
    virtual unsigned long long mGetAmountWrittenToCache();
    virtual bool mRefillCache();
    virtual unsigned char* mGetCache();
    // Allocates a cache of fDefaultCacheSize; called only when there is none.
    virtual bool mCreateCache();
    virtual void mReleaseCache();

protected:
    tCachedIOInterface() = default;

private:
    // The size the next cache will have while none exists.
    uint32_t mEffectiveCacheSize() const
    {
        return fCache != nullptr ? fCacheSize : fDefaultCacheSize;
    }
    // Moves the device to the logical position when they differ.
    bool mSyncDevicePosition();

    unsigned char* fCache = nullptr;
    uint32_t fCacheSize = 0;
    unsigned char* fCursor = nullptr;
    uint32_t fCacheFill = 0;
    unsigned long long fCacheOrigin = 0;
    unsigned long long fPosition = 0;
    unsigned long long fDevicePosition = 0;
    // mExists opens a closed stream for reading through const access.
    mutable bool fOpenForRead = false;
    bool fOpenForWrite = false;
    mutable unsigned long long fSize = 0;
};
