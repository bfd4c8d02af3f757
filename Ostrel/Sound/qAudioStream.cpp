/*
 * Moves an audio reader's stream to a byte position. Each function first tries the stream's own
 * seek and checks the position it actually reaches. When that fails, it moves forwards by reading
 * and throwing bytes away, and goes backwards by opening the stream again from its start.
 * qAudioSeekFrom turns a decoder's offset and whence into an absolute position and then hands it
 * to qAudioSeek.
 */
#include "Sound/qAudioStream.h"

#include "IOInterface/tIOInterface.h"
#include "IOInterface/tIOStreamBytes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

bool qAudioSkip(tIOInterface& stream, uint64_t count)
{
    // A zero count returns true without touching the stream.
    if (count == 0)
        return true;
    const uint64_t here = stream.mGetPosition();
    // A seek only within the stream: a disk file would go past its end.
    if (count <= gBytesLeft(stream) && count <= uint64_t(INT64_MAX) &&
        stream.mSetPositionFromCurrent(static_cast<long long>(count)) &&
        stream.mGetPosition() == here + count)
        return true;
    // The fallback reads in pieces of up to 4096 bytes; a read that gives nothing means the stream
    // ended before count was reached.
    unsigned char scratch[4096];
    while (count > 0)
    {
        const uint64_t n = stream.mRead(scratch, std::min<uint64_t>(count, sizeof scratch));
        if (n == 0)
            return false;
        count -= n;
    }
    return true;
}

bool qAudioSeek(tIOInterface& stream, uint64_t position)
{
    uint64_t here = stream.mGetPosition();
    if (position == here)
        return true;
    // A seek counts only if it lands exactly on position; one that claims success but stops
    // elsewhere falls through to the other ways.
    if (stream.mSetPosition(position) && stream.mGetPosition() == position)
        return true;
    // To go backwards, the stream is reopened. If the reopened stream starts past position, the
    // target cannot be reached; otherwise the code reads forwards from the new start.
    if (position < here)
    {
        if (!stream.mOpenForRead())
            return false;
        here = stream.mGetPosition();
        if (here > position)
            return false;
    }
    return qAudioSkip(stream, position - here);
}

bool qAudioSeekFrom(tIOInterface& stream, int64_t offset, int whence, uint64_t& position)
{
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<int64_t>(stream.mGetPosition());
    else if (whence == SEEK_END)
        base = static_cast<int64_t>(stream.mGetSize());
    else if (whence != SEEK_SET)
        return false;
    // Refuses results below zero or past INT64_MAX. For example, base 10 with offset -11 gives -1,
    // so the call returns false.
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset))
        return false;
    // position is written before the seek, so even when qAudioSeek fails the caller holds the
    // position asked for.
    position = static_cast<uint64_t>(base + offset);
    return qAudioSeek(stream, position);
}
