/*
 * Reads the RIFF WAVE header and chooses how its samples are decoded. mInitialize seeks to the
 * start offset and calls mNextChunk until the format chunk is kept and the data chunk is reached,
 * then picks the decoder from the format's tag and bit depth. mNextChunk keeps the format bytes in
 * fFormat and stops at "data", so the stream is left at the first sample.
 */
#include "Sound/tWaveAudioFile.h"

#include "IOInterface/tIOInterface.h"
#include "IOInterface/tIOStreamBytes.h"
#include "Sound/qAudioStream.h"

namespace
{

constexpr uint32_t kTagPcm = 1;
constexpr uint32_t kTagMuLaw = 7;
constexpr uint32_t kTagImaAdpcm = 17;

} // namespace

bool tWaveAudioFile::mNextChunk()
{
    tAudioChunk* chunk = fWalk.mNext(*fStream);
    if (chunk == nullptr)
        return false;
    // The walk goes on only inside a RIFF container; any other top-level chunk ends it.
    if (!fWalk.mBottom()->mIs("RIFF"))
    {
        fWalk.mEnd();
        return false;
    }
    if (chunk->mIs("RIFF"))
        return fWalk.mMakeContainer(*fStream);
    if (chunk->mIs("fmt "))
    {
        // The format chunk is read whole, so one larger than kMaxFormatChunk fails the walk.
        if (!fWalk.mReadWhole(*fStream, fFormat, kMaxFormatChunk))
            return false;
        fFormatRead = true;
        return true;
    }
    // The samples start here; what of them the stream lacks is not read.
    if (chunk->mIs("data"))
        return true;
    // Any other chunk is only checked against the bytes left; one claiming more than remain ends
    // the walk.
    if (!fWalk.mFits(*fStream))
    {
        fWalk.mEnd();
        return false;
    }
    return true;
}

bool tWaveAudioFile::mInitialize()
{
    // A decoder already set means the header was taken before, so nothing is read again.
    if (fDecoder != nullptr)
        return true;
    if (fStream == nullptr || !qAudioSeek(*fStream, fStartOffset))
        return false;
    fWalk.mStart();
    fFormat.clear();
    fFormatRead = false;
    if (!mNextChunk() || fWalk.mDepth() != 0 || !fWalk.mTop()->mIsForm("WAVE"))
        return false;
    while (!fFormatRead)
        if (!mNextChunk())
            return false;
    // "data" is looked for only after the format, so a file whose data comes first runs out of
    // chunks and is refused.
    do
    {
        if (!mNextChunk())
            return false;
    } while (!fWalk.mTop()->mIs("data"));

    // Offsets 0, 2, 4 and 14 need 16 bytes; IMA ADPCM also reads samples per block at offset 18,
    // hence its 20-byte check.
    if (fFormat.size() < 16)
        return false;
    const unsigned char* format = fFormat.data();
    const uint32_t tag = gGetLE16(format);
    const uint32_t channels = gGetLE16(format + 2);
    const uint32_t frequency = gGetLE32(format + 4);
    const uint32_t bits = gGetLE16(format + 14);
    const uint64_t dataSize = fWalk.mTop()->fSize;
    switch (tag)
    {
    case kTagPcm:
        // PCM up to 8 bits is read as unsigned 8-bit and up to 16 bits as little-endian 16-bit;
        // wider samples are refused.
        if (bits <= 8)
            return mStartSampleData(kCompressionPcm8Unsigned, channels, frequency, dataSize);
        if (bits <= 16)
            return mStartSampleData(kCompressionPcm16LittleEndian, channels, frequency, dataSize);
        return false;
    case kTagMuLaw:
        return mStartSampleData(kCompressionMuLaw, channels, frequency, dataSize);
    case kTagImaAdpcm:
        if (bits != 4 || fFormat.size() < 20)
            return false;
        return mStartSampleData(kCompressionImaAdpcmWinOS, channels, frequency, dataSize,
                                gGetLE16(format + 18));
    default:
        return false;
    }
}
