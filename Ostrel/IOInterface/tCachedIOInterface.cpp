/*
 * Implements the cached stream: reads come from one buffer refilled from the device, writes
 * collect in the same buffer until mFlush sends them, and fPosition, fDevicePosition and
 * fCacheOrigin track where the caller, the device and the buffer stand. mSyncDevicePosition moves
 * the device only when it differs from the caller's position, so back-to-back refills need no
 * seek. Every move and every close while writing flushes first. mClose keeps a buffer whose size
 * matches the current fDefaultCacheSize for reuse and frees any other.
 */
#include "IOInterface/tCachedIOInterface.h"

#include <algorithm>
#include <cstring>
#include <new>

uint32_t tCachedIOInterface::fDefaultCacheSize = 65536;

tCachedIOInterface::~tCachedIOInterface()
{
    // The device class's destructor has closed the stream already.
    mReleaseCache();
}

bool tCachedIOInterface::mOpenForRead()
{
    // Opening a stream that is already readable only rewinds it. An open writer is closed first,
    // so its cached bytes are flushed before the device reopens.
    if (fOpenForRead)
        return mSetPosition(0);
    if (fOpenForWrite && !mClose())
        return false;
    fOpenForRead = mDoOpenForRead();
    if (fOpenForRead)
        fSize = mDoGetSize();
    return fOpenForRead;
}

bool tCachedIOInterface::mOpenForWrite()
{
    if (mIsOpen() && !mClose())
        return false;
    fOpenForWrite = mDoOpenForWrite();
    // The size counts only the bytes written from this opening on.
    fSize = 0;
    return fOpenForWrite;
}

bool tCachedIOInterface::mOpenForAppend()
{
    if (mIsOpen() && !mClose())
        return false;
    fOpenForWrite = mDoOpenForAppend();
    // The caller, the device and the size all start at the existing end, which keeps mWrite's
    // fSize = max(fSize, fPosition) right.
    if (fOpenForWrite)
        fSize = fPosition = fDevicePosition = mDoGetSize();
    return fOpenForWrite;
}

bool tCachedIOInterface::mExists() const
{
    if (!mIsOpen())
    {
        fOpenForRead = mDoOpenForRead();
        // The size is recorded too: a later mOpenForRead only rewinds this opening,
        // and a stream open for reading must report its content's size.
        if (fOpenForRead)
            fSize = mDoGetSize();
    }
    return mIsOpen();
}

bool tCachedIOInterface::mDelete()
{
    // A device that does not exist counts as deleted. mExists may leave the stream open for
    // reading, and the next step closes it before mDoDelete.
    if (!mIsOpen() && !mExists())
        return true;
    if (mIsOpen() && !mClose())
        return false;
    return mDoDelete();
}

bool tCachedIOInterface::mClose()
{
    if (!mIsOpen())
        return true;
    // Data the device refused is lost once the device closes: say so.
    const bool flushed = mFlush();
    // If the device refuses to close, the stream stays open with its positions unchanged, though
    // the flush above may have sent part of the cache.
    if (!mDoClose())
        return false;
    fOpenForRead = false;
    fOpenForWrite = false;
    fSize = 0;
    fPosition = 0;
    fDevicePosition = 0;
    // A buffer made before fDefaultCacheSize changed is freed, so the next cache takes the current
    // size. A buffer of the current size is only emptied.
    if (fCache != nullptr && fCacheSize != fDefaultCacheSize)
    {
        mReleaseCache();
    }
    else if (fCache != nullptr)
    {
        fCursor = fCache;
        fCacheFill = 0;
        fCacheOrigin = 0;
    }
    return flushed;
}

bool tCachedIOInterface::mFlush()
{
    if (fOpenForWrite && fCache != nullptr)
    {
        const unsigned long long pending = static_cast<unsigned long long>(fCursor - fCache);
        if (pending > 0)
        {
            unsigned long long written = mDoWrite(fCache, pending);
            if (written > pending)
                written = pending;
            // Example: with 100 pending and 40 written, the 60 unsent bytes move to the front, the
            // cursor drops by 40 and the device position gains 40.
            if (written < pending && written > 0)
                std::memmove(fCache, fCache + written, pending - written);
            fCacheOrigin += written;
            fCacheFill -= static_cast<uint32_t>(written);
            fCursor -= written;
            fDevicePosition += written;
            if (written < pending)
                return false;
        }
    }
    // Also reached when the stream is not open for writing. A short device write returns false
    // above without calling mDoFlush.
    mDoFlush();
    return true;
}

bool tCachedIOInterface::mSyncDevicePosition()
{
    if (fDevicePosition == fPosition)
        return true;
    if (!mDoSetPosition(fPosition))
        return false;
    fDevicePosition = fPosition;
    return true;
}

bool tCachedIOInterface::mRefillCache()
{
    if (fCache == nullptr && !mCreateCache())
        return false;
    if (!mSyncDevicePosition())
        return false;
    // A refill starts at the caller's position, so fCacheOrigin takes fPosition and the device
    // advances by what came in. A refill that yields nothing returns false.
    unsigned long long got = mDoRead(fCache, fCacheSize);
    if (got > fCacheSize)
        got = fCacheSize;
    fDevicePosition += got;
    fCacheFill = static_cast<uint32_t>(got);
    fCacheOrigin = fPosition;
    fCursor = fCache;
    return got > 0;
}

unsigned long long tCachedIOInterface::mRead(void* dst, unsigned long long count)
{
    if (!fOpenForRead || dst == nullptr)
        return 0;
    unsigned char* out = static_cast<unsigned char*>(dst);
    unsigned long long got = mReadFromCache(out, count);
    fPosition += got;
    // The device is read only once the cache is drained, so no cached byte is skipped.
    if (got < count && mAmountOfUnreadDataInCache() == 0)
    {
        unsigned long long rest = count - got;
        // With 64 KiB caches, a 100-byte remainder refills and copies from the cache, while a
        // 70000-byte remainder goes straight to the caller. If a refill yields less than the
        // remainder, the direct read below tries for the rest.
        if (rest < mEffectiveCacheSize() && mRefillCache())
        {
            const unsigned long long k = mReadFromCache(out + got, rest);
            fPosition += k;
            got += k;
            rest -= k;
        }
        if (rest > 0)
        {
            // If the seek fails, the bytes already copied are still reported.
            if (!mSyncDevicePosition())
                return got;
            unsigned long long k = mDoRead(out + got, rest);
            if (k > rest)
                k = rest;
            fDevicePosition += k;
            fPosition += k;
            got += k;
        }
    }
    return got;
}

unsigned long long tCachedIOInterface::mReadFromCache(void* dst, unsigned long long count)
{
    if (fCache == nullptr)
        return 0;
    const unsigned long long n = std::min(count, mAmountOfUnreadDataInCache());
    if (n > 0)
        std::memcpy(dst, fCursor, n);
    fCursor += n;
    return n;
}

unsigned long long tCachedIOInterface::mWriteToCache(const void* src, unsigned long long count)
{
    // A request of at least the default size makes no cache. It returns 0, so mWrite sends it to
    // the device directly.
    if (fCache == nullptr && count < fDefaultCacheSize)
        mCreateCache();
    if (fCache == nullptr)
        return 0;
    const unsigned long long room = mAmountOfCacheAvailableToWrite();
    // An empty buffer restarts at the current position. A count that would fill it whole returns 0
    // and goes to the device through mWrite.
    if (room == fCacheSize)
    {
        if (count >= fCacheSize)
            return 0;
        if (count > 0)
            std::memcpy(fCache, src, count);
        fCacheFill = static_cast<uint32_t>(count);
        fCacheOrigin = fPosition;
        fCursor = fCache + count;
        return count;
    }
    const unsigned long long n = std::min(count, room);
    std::memcpy(fCursor, src, n);
    fCacheFill += static_cast<uint32_t>(n);
    fCursor += n;
    return n;
}

unsigned long long tCachedIOInterface::mWrite(const void* src, unsigned long long count)
{
    if (!fOpenForWrite || src == nullptr)
        return 0;
    const unsigned char* in = static_cast<const unsigned char*>(src);
    unsigned long long written = mWriteToCache(in, count);
    fPosition += written;
    // Nothing may reach the device ahead of the bytes still waiting in the cache.
    if (written < count && mFlush())
    {
        const unsigned long long rest = count - written;
        unsigned long long k;
        // With 64 KiB caches, a remainder of 100 bytes goes into the just-flushed cache, and one
        // of 65536 or more is written directly.
        if (rest >= mEffectiveCacheSize())
        {
            k = mDoWrite(in + written, rest);
            if (k > rest)
                k = rest;
            fDevicePosition += k;
        }
        else
        {
            k = mWriteToCache(in + written, rest);
        }
        fPosition += k;
        written += k;
    }
    // The size grows only when writing passes the old end. A short write still counts the bytes
    // that went out.
    fSize = std::max(fSize, fPosition);
    return written;
}

bool tCachedIOInterface::mSetPosition(unsigned long long position)
{
    if (!mIsOpen())
        return false;
    // A target inside the cached bytes, their end included, only moves the cursor. Example: with
    // origin 1000 and fill 500, any target from 1000 to 1500 makes no device call.
    if (fOpenForRead && fCache != nullptr && position >= fCacheOrigin &&
        position - fCacheOrigin <= fCacheFill)
    {
        fPosition = position;
        fCursor = fCache + (position - fCacheOrigin);
        return true;
    }
    // The pending bytes must land at the old device position before the device moves.
    if (fOpenForWrite && !mFlush())
        return false;
    if (!mDoSetPosition(position))
        return false;
    fPosition = fDevicePosition = position;
    if (fCache != nullptr)
    {
        fCursor = fCache;
        fCacheFill = 0;
        fCacheOrigin = position;
    }
    return true;
}

bool tCachedIOInterface::mSetPositionFromCurrent(long long distance)
{
    unsigned long long target;
    // The move happens only when mRelativePosition gives a target from the caller's position.
    return mRelativePosition(fPosition, distance, target) && mSetPosition(target);
}

unsigned long long tCachedIOInterface::mAmountOfUnreadDataInCache()
{
    if (fCache == nullptr)
        return 0;
    // Unread bytes are those between the cursor and the fill mark.
    return fCacheFill - static_cast<unsigned long long>(fCursor - fCache);
}

unsigned long long tCachedIOInterface::mAmountOfCacheAvailableToWrite()
{
    if (fCache == nullptr)
        return 0;
    return fCacheSize - static_cast<unsigned long long>(fCursor - fCache);
}

unsigned long long tCachedIOInterface::mGetCacheAllocatedSize()
{
    return fCacheSize;
}

unsigned long long tCachedIOInterface::mGetAmountWrittenToCache()
{
    if (fCache == nullptr)
        return 0;
    return static_cast<unsigned long long>(fCursor - fCache);
}

unsigned char* tCachedIOInterface::mGetCache()
{
    return fCache;
}

bool tCachedIOInterface::mCreateCache()
{
    fCacheSize = fDefaultCacheSize;
    // With fDefaultCacheSize 0, one byte is allocated, so the pointer is set while fCacheSize
    // stays 0 and no write fits.
    fCache = new (std::nothrow) unsigned char[fCacheSize > 0 ? fCacheSize : 1];
    fCursor = fCache;
    fCacheFill = 0;
    fCacheOrigin = 0;
    // On allocation failure the size goes to 0, matching the missing buffer.
    if (fCache == nullptr)
        fCacheSize = 0;
    return fCache != nullptr;
}

void tCachedIOInterface::mReleaseCache()
{
    delete[] fCache;
    fCache = nullptr;
    fCacheSize = 0;
    fCursor = nullptr;
    fCacheFill = 0;
    fCacheOrigin = 0;
}
