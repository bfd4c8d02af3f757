/*
 * Reads the header of an AIFF or AIFF-C file with a big-endian chunk walk. It steps through the
 * chunks inside the bottom FORM until it has read "COMM" whole and reached "SSND", at which point
 * the stream sits at the first sample byte. From the common chunk it takes the channel count, the
 * sample bits, the rate and the compression, and starts the matching decoder on the bytes left in
 * "SSND".
 */
#include "Sound/tAiffAudioFile.h"

#include "IOInterface/tIOInterface.h"
#include "IOInterface/tIOStreamBytes.h"
#include "Sound/qAudioStream.h"

#include <cstring>

// Each call handles the chunk just read: a nested FORM becomes a container, FVER must hold the one
// known version, COMM is read whole, and SSND has its 8 leading bytes read. Any other chunk is
// left for the next step to skip, as long as its bytes lie within the stream.
bool tAiffAudioFile::mNextChunk()
{
    tAudioChunk* chunk = fWalk.mNext(*fStream);
    if (chunk == nullptr)
        return false;
    // On the first call the new chunk is the bottom itself, so a file that does not begin with
    // FORM ends the walk at once.
    if (!fWalk.mBottom()->mIs("FORM"))
    {
        fWalk.mEnd();
        return false;
    }
    if (chunk->mIs("FORM"))
        return fWalk.mMakeContainer(*fStream);
    if (chunk->mIs("FVER"))
    {
        unsigned char version[4];
        if (!fWalk.mReadPart(*fStream, version, 4))
            return false;
        if (gGetBE32(version) != kAifcVersion1)
        {
            fWalk.mEnd();
            return false;
        }
        return true;
    }
    if (chunk->mIs("COMM"))
    {
        // An empty COMM is refused, as is one larger than kMaxCommonChunk or larger than what is
        // left of the stream.
        if (chunk->fSize == 0 || !fWalk.mReadWhole(*fStream, fCommon, kMaxCommonChunk))
        {
            fWalk.mEnd();
            return false;
        }
        fCommonRead = true;
        return true;
    }
    // The offset and block size before the samples are not used.
    if (chunk->mIs("SSND"))
    {
        unsigned char ignored[8];
        return fWalk.mReadPart(*fStream, ignored, 8);
    }
    if (!fWalk.mFits(*fStream))
    {
        fWalk.mEnd();
        return false;
    }
    return true;
}

bool tAiffAudioFile::mInitialize()
{
    // An existing decoder means the header was already read; nothing is read again.
    if (fDecoder != nullptr)
        return true;
    if (fStream == nullptr || !qAudioSeek(*fStream, fStartOffset))
        return false;
    fWalk.mStart();
    fCommon.clear();
    fCommonRead = false;
    // The first chunk must be the bottom FORM, already made a container by mNextChunk, with form
    // type AIFF or AIFC.
    if (!mNextChunk() || fWalk.mDepth() != 0 ||
        !(fWalk.mTop()->mIsForm("AIFF") || fWalk.mTop()->mIsForm("AIFC")))
        return false;
    // Chunks before COMM are passed by, SSND included; the loop below then needs an SSND after
    // COMM.
    while (!fCommonRead)
        if (!mNextChunk())
            return false;
    // The fields used below end at byte 13: channels at 0, bits at 6, the exponent's low byte at 9
    // and the mantissa's top 32 bits at 10. At least 14 bytes are needed.
    if (fCommon.size() <= 13)
        return false;
    // A COMM chunk too short to hold a compression type, as in plain AIFF, counts as uncompressed.
    char compression[4] = {'N', 'O', 'N', 'E'};
    if (fCommon.size() >= 22)
        std::memcpy(compression, fCommon.data() + 18, 4);
    // The chunks after COMM are walked until SSND, whose 8 leading bytes mNextChunk has already
    // read.
    do
    {
        if (!mNextChunk())
            return false;
    } while (!fWalk.mTop()->mIs("SSND"));

    const unsigned char* common = fCommon.data();
    const uint32_t channels = gGetBE16(common);
    const uint32_t bits = gGetBE16(common + 6);
    // The rate is an 80-bit extended number; the top 32 bits of its mantissa,
    // shifted by its exponent, give every whole rate from 2 Hz to 2^31 Hz.
    const int shift = 30 - common[9];
    if (shift < 0)
        return false;
    // A shift of 32 or more would clear every bit, and shifting a 32-bit value that far is
    // undefined, so the rate is set to 0 directly.
    const uint32_t frequency = shift < 32 ? gGetBE32(common + 10) >> shift : 0;
    // What is left of SSND after its 8 leading bytes, that is, the sample data.
    const uint64_t dataSize = fWalk.mTop()->fUnconsumed;

    if (std::memcmp(compression, "NONE", 4) == 0)
    {
        // Uncompressed data of up to 8 bits is read as signed 8-bit, and data of 9 to 16 bits as
        // big-endian 16-bit; wider samples are refused.
        if (bits <= 8)
            return mStartSampleData(kCompressionPcm8Signed, channels, frequency, dataSize);
        if (bits <= 16)
            return mStartSampleData(kCompressionPcm16BigEndian, channels, frequency, dataSize);
        return false;
    }
    if (std::memcmp(compression, "ulaw", 4) == 0)
        return mStartSampleData(kCompressionMuLaw, channels, frequency, dataSize);
    if (std::memcmp(compression, "ima4", 4) == 0)
        return mStartSampleData(kCompressionImaAdpcmMacOS, channels, frequency, dataSize);
    return false;
}
