#pragma once

// tIOInterface: the one byte-stream abstraction of the engine. Files, memory
// blocks, archive members and downloads are all read and written through it.
//
// Shared contract of every stream:
// - A stream is open for reading or for writing, never both. Opening while open
//   closes first; mOpenForRead on a stream already open for reading rewinds to 0.
// - Counts, sizes and positions are unsigned 64-bit; the relative move is signed.
//   There is no move relative to the end: use mSetPosition(size - distance).
// - A short read is not an error by itself; callers needing a whole block compare
//   the count. Reads and writes on a stream not open for them return 0.
// - Failure is reported by results only; no stream throws.
// - Streams are handed around as tIOInterface* and deleted through the virtual
//   destructor, which closes the stream (sending pending data) first.
// - A stream is used by one thread at a time.

class tIOInterface
{
public:
    virtual ~tIOInterface() = default;

    // Opens the content for reading at position 0; rewinds when already open for reading.
    virtual bool mOpenForRead() = 0;
    // Opens for writing at position 0; earlier content is discarded.
    virtual bool mOpenForWrite() = 0;
    // The content is there to be opened.
    virtual bool mExists() const = 0;
    // Removes the content; true when it is gone afterwards.
    virtual bool mDelete() = 0;
    virtual bool mIsOpen() const = 0;
    virtual bool mIsOpenForRead() const = 0;
    virtual bool mIsOpenForWrite() const = 0;
    // Ends reading or writing, sending pending data; true when closed afterwards.
    virtual bool mClose() = 0;
    // Sends pending written data to the device.
    virtual bool mFlush() = 0;
    // Copies up to count bytes from the position and advances; the number copied.
    virtual unsigned long long mRead(void* dst, unsigned long long count) = 0;
    // Writes up to count bytes at the position and advances; the number written.
    virtual unsigned long long mWrite(const void* src, unsigned long long count) = 0;
    virtual unsigned long long mGetPosition() const = 0;
    virtual bool mSetPosition(unsigned long long position) = 0;
    virtual bool mSetPositionFromCurrent(long long distance) = 0;
    virtual unsigned long long mGetSize() const = 0;

protected:
    tIOInterface() = default;

    // The target of a relative move: false when it would leave the 64-bit range.
    static bool mRelativePosition(unsigned long long position, long long distance,
                                  unsigned long long& target)
    {
        if (distance < 0 && 0ULL - static_cast<unsigned long long>(distance) > position)
            return false;
        target = position + static_cast<unsigned long long>(distance);
        return distance < 0 || target >= position;
    }
    tIOInterface(const tIOInterface&) = delete;
    tIOInterface& operator=(const tIOInterface&) = delete;
};
