/*
 * Implements the reader shared by the AIFF, WAVE and AU formats, and the choice among them.
 * gOpenFormat matches the stream's leading bytes, builds that format's reader and hands it the
 * stream through mLoadFile. mValid reads the header, at once from mLoadFile or on the first query
 * for a reader built on a stream, and the format's mInitialize ends in mStartSampleData, which
 * attaches a decoder. mGetSamples then drives the decoder, which pulls bytes back through
 * mReadBytes, while fPosition counts data bytes up to fDataSize.
 */
#include "Sound/tAudioFile.h"

#include "IOInterface/tIOInterface.h"
#include "IOInterface/tIOStreamBytes.h"
#include "Sound/qAudioStream.h"
#include "Sound/tAiffAudioFile.h"
#include "Sound/tAuAudioFile.h"
#include "Sound/tWaveAudioFile.h"

#include <algorithm>
#include <climits>
#include <cstring>

tStandardAudioFile::tStandardAudioFile(tIOInterface* stream, tAudioFileHeaderInfo* info,
                                       bool ownsStream)
    : fStream(stream), fOwnsStream(ownsStream),
      fStartOffset(stream != nullptr ? stream->mGetPosition() : 0)
{
    mApply(info);
}

tStandardAudioFile::~tStandardAudioFile()
{
    mDeleteDecoder();
    if (fOwnsStream)
        delete fStream;
}

void tStandardAudioFile::mApply(const tAudioFileHeaderInfo* info)
{
    if (info == nullptr)
        return;
    fSampleCount = info->fSampleCount;
    fFrequency = info->fFrequency;
    fChannels = info->fChannels;
    fCompressionMode = info->fCompressionMode;
}

void tStandardAudioFile::mDeleteDecoder()
{
    delete fDecoder;
    fDecoder = nullptr;
}

void tStandardAudioFile::mClear()
{
    mDeleteDecoder();
    if (fOwnsStream)
        delete fStream;
    fStream = nullptr;
    fOwnsStream = true;
}

bool tStandardAudioFile::mLoadFile(tIOInterface* stream, tAudioFileHeaderInfo* info,
                                   bool ownsStream)
{
    // Passing the same stream again keeps it rather than deleting it under the caller; a different
    // one held before is released.
    mDeleteDecoder();
    if (fStream != nullptr && fStream != stream)
        mClear();
    mApply(info);
    // Offsets restart at 0 here, unlike the constructor, which takes the stream's position then as
    // the container's start.
    fDataSize = fPosition = fStartOffset = 0;
    if (stream == nullptr || !stream->mIsOpenForRead())
    {
        // Not taken; the same stream held before goes as it would with the reader.
        if (fStream != nullptr)
            mClear();
        return false;
    }
    fStream = stream;
    fOwnsStream = ownsStream;
    if (mValid())
        return true;
    mClear();
    return false;
}

bool tStandardAudioFile::mValid()
{
    // A failed header leaves no decoder, so each later query runs mInitialize again.
    return fDecoder != nullptr || mInitialize();
}

long tStandardAudioFile::mGetSoundCompressionMode()
{
    // Called only to read the header; on failure the preset or default mode is still returned.
    mValid();
    return fCompressionMode;
}

bool tStandardAudioFile::mGetAudioFileHeaderInfo(tAudioFileHeaderInfo& info)
{
    if (!mValid())
        return false;
    info.fSampleCount = fSampleCount;
    info.fFrequency = fFrequency;
    info.fChannels = fChannels;
    info.fCompressionMode = fCompressionMode;
    return true;
}

long tStandardAudioFile::mGetNumSamples()
{
    if (!mValid())
        return -1;
    // The count covers all channels: stereo 16-bit data of 1000 bytes holds 500 samples, so 250
    // frames. The max guards a zero channel count preset through info.
    return fSampleCount / std::max(fChannels, 1L);
}

long tStandardAudioFile::mGetSampleSize()
{
    // Every decoder writes 16-bit samples, the 8-bit ones included.
    return 2;
}

long tStandardAudioFile::mGetNumChannels()
{
    return mValid() ? fChannels : 0;
}

long tStandardAudioFile::mGetFrequency()
{
    return mValid() ? fFrequency : 0;
}

bool tStandardAudioFile::mResetSamplePosition()
{
    if (fStream == nullptr)
        return false;
    fPosition = 0;
    // Drops packets decoded ahead, which would otherwise be delivered after the seek.
    if (fDecoder != nullptr)
        fDecoder->mRestart();
    return qAudioSeek(*fStream, fDataStart);
}

long tStandardAudioFile::mGetSamples(unsigned char* buffer, unsigned long frames)
{
    if (fDecoder == nullptr || fChannels < 1 || buffer == nullptr)
        return 0;
    // The decoder counts samples of all channels in a long, two bytes each.
    const unsigned long most = static_cast<unsigned long>(LONG_MAX / 2 / fChannels);
    const long count = static_cast<long>(std::min(frames, most)) * fChannels;
    // A partial frame at the data's end is written but not counted.
    return fDecoder->mGetSamples(buffer, count) / fChannels;
}

long tStandardAudioFile::mReadBytes(unsigned char* buffer, long count)
{
    if (fDecoder == nullptr || fStream == nullptr || count <= 0 || fPosition >= fDataSize)
        return 0;
    const uint64_t want = std::min<uint64_t>(static_cast<uint64_t>(count), fDataSize - fPosition);
    const uint64_t got = gReadUpTo(*fStream, buffer, want);
    fPosition += got;
    return static_cast<long>(got);
}

bool tStandardAudioFile::mStartSampleData(long mode, uint32_t channels, uint32_t frequency,
                                          uint64_t dataSize, long samplesPerBlock)
{
    if (channels == 0 || channels > kMaxChannels || frequency == 0 || frequency > kMaxFrequency)
        return false;
    // The data begins wherever the format's header walk left the stream, which must be set.
    fDataStart = fStream->mGetPosition();
    fDataSize = std::min(dataSize, gBytesLeft(*fStream));
    fPosition = 0;
    fChannels = channels;
    fFrequency = frequency;
    fCompressionMode = mode;

    const long size = static_cast<long>(fDataSize);
    const long stereo = static_cast<long>(channels);
    switch (mode)
    {
    case kCompressionPcm8Unsigned:
        fSampleCount = size;
        fDecoder = new tDecompressPcm8Unsigned(*this);
        return true;
    case kCompressionPcm8Signed:
        fSampleCount = size;
        fDecoder = new tDecompressPcm8Signed(*this);
        return true;
    case kCompressionPcm16LittleEndian:
        fSampleCount = size / 2;
        fDecoder = new tDecompressPcm16LittleEndianSigned(*this);
        return true;
    case kCompressionPcm16BigEndian:
        fSampleCount = size / 2;
        fDecoder = new tDecompressPcm16BigEndianSigned(*this);
        return true;
    case kCompressionMuLaw:
        fSampleCount = size;
        fDecoder = new tDecompressG711MuLaw(*this);
        return true;
    case kCompressionImaAdpcmMacOS:
    {
        if (stereo > 2)
            return false;
        // Whole packets of every channel decode, 64 samples each.
        const long packets = size / (tDecompressImaAdpcmMacOS::kPacketBytes * stereo);
        fSampleCount = packets * tDecompressImaAdpcmMacOS::kPacketSamples * stereo;
        fDecoder = new tDecompressImaAdpcmMacOS(*this, stereo);
        return true;
    }
    case kCompressionImaAdpcmWinOS:
    {
        if (stereo > 2 || samplesPerBlock <= 0)
            return false;
        // Whole blocks decode, each to samplesPerBlock frames or what its bytes
        // hold when the block size cannot carry them all.
        const long blockBytes = tDecompressImaAdpcmWinOS::fBlockBytes(samplesPerBlock, stereo);
        // A channel's 4-byte header holds one sample, each 4-byte group 8 more. A mono 256-byte
        // block gives (256 - 4) / 4 = 63 groups, at most 505 frames.
        const long groups = (blockBytes / stereo - 4) / 4;
        const long perBlock = std::min(samplesPerBlock, 1 + 8 * groups);
        fSampleCount = size / blockBytes * perBlock * stereo;
        fDecoder = new tDecompressImaAdpcmWinOS(*this, samplesPerBlock, stereo);
        return true;
    }
    default:
        return false;
    }
}

namespace
{

// The first 4 bytes are first and, when a form is asked for, bytes 8 to 11 one of
// the forms.
bool startsWith(tIOInterface& stream, const char* first, const char* form1 = nullptr,
                const char* form2 = nullptr)
{
    unsigned char bytes[12];
    // Only 4 bytes are read when no form is asked for. Seeking to 0 lets each check start over.
    if (!qAudioSeek(stream, 0) || !gReadExactly(stream, bytes, form1 != nullptr ? 12 : 4) ||
        std::memcmp(bytes, first, 4) != 0)
        return false;
    return form1 == nullptr || std::memcmp(bytes + 8, form1, 4) == 0 ||
           (form2 != nullptr && std::memcmp(bytes + 8, form2, 4) == 0);
}

} // namespace

bool gIsAiffFile(tIOInterface& stream)
{
    return startsWith(stream, "FORM", "AIFF", "AIFC");
}

bool gIsWaveFile(tIOInterface& stream)
{
    return startsWith(stream, "RIFF", "WAVE");
}

bool gIsAuFile(tIOInterface& stream)
{
    return startsWith(stream, ".snd");
}

tAudioFileBase* gOpenFormat(tIOInterface* stream, bool ownsStream)
{
    if (stream == nullptr || !stream->mIsOpenForRead() || !qAudioSeek(*stream, 0))
        return nullptr;
    tStandardAudioFile* reader = nullptr;
    // Tried in this order, first match wins; no match returns null, leaving the stream the
    // caller's.
    if (gIsAiffFile(*stream))
        reader = new tAiffAudioFile();
    else if (gIsWaveFile(*stream))
        reader = new tWaveAudioFile();
    else if (gIsAuFile(*stream))
        reader = new tAuAudioFile();
    if (reader == nullptr)
        return nullptr;
    if (reader->mLoadFile(stream, nullptr, ownsStream))
        return reader;
    // The failed mLoadFile already deleted an owned stream and left the reader none, so it is not
    // deleted twice.
    delete reader;
    return nullptr;
}
