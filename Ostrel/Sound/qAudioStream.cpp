#include "Sound/qAudioStream.h"

#include "IOInterface/tIOInterface.h"
#include "IOInterface/tIOStreamBytes.h"

#include <algorithm>
#include <cstdint>

bool qAudioSkip(tIOInterface& stream, uint64_t count)
{
    if (count == 0)
        return true;
    const uint64_t here = stream.mGetPosition();
    // A seek only within the stream: a disk file would go past its end.
    if (count <= gBytesLeft(stream) && count <= uint64_t(INT64_MAX) &&
        stream.mSetPositionFromCurrent(static_cast<long long>(count)) &&
        stream.mGetPosition() == here + count)
        return true;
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
    if (stream.mSetPosition(position) && stream.mGetPosition() == position)
        return true;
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
