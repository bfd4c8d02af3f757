#include "Sound/tAuAudioFile.h"

#include "IOInterface/tIOInterface.h"
#include "IOInterface/tIOStreamBytes.h"
#include "Sound/qAudioStream.h"

#include <cstring>

namespace
{

constexpr uint32_t kEncodingMuLaw = 1;
constexpr uint32_t kEncodingLinear8 = 2;
constexpr uint32_t kEncodingLinear16 = 3;

} // namespace

bool tAuAudioFile::mInitialize()
{
    if (fDecoder != nullptr)
        return true;
    if (fStream == nullptr || !qAudioSeek(*fStream, fStartOffset))
        return false;
    unsigned char header[kHeaderSize];
    if (!gReadExactly(*fStream, header, kHeaderSize) || std::memcmp(header, ".snd", 4) != 0)
        return false;
    const uint32_t dataOffset = gGetBE32(header + 4);
    // A data size of all ones, written by a stream that could not go back, reads
    // to the end like any other size the file does not hold.
    const uint32_t dataSize = gGetBE32(header + 8);
    const uint32_t encoding = gGetBE32(header + 12);
    const uint32_t frequency = gGetBE32(header + 16);
    const uint32_t channels = gGetBE32(header + 20);
    if (dataOffset < kHeaderSize || !qAudioSkip(*fStream, dataOffset - kHeaderSize))
        return false;
    switch (encoding)
    {
    case kEncodingMuLaw:
        return mStartSampleData(kCompressionMuLaw, channels, frequency, dataSize);
    case kEncodingLinear8:
        return mStartSampleData(kCompressionPcm8Signed, channels, frequency, dataSize);
    case kEncodingLinear16:
        return mStartSampleData(kCompressionPcm16BigEndian, channels, frequency, dataSize);
    default:
        return false;
    }
}
