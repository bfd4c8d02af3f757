// Opens the input as a sound file the way a sound load does (WAVE, AIFF, AIFF-C
// or AU through gOpenFormat), reads every frame, rewinds and reads them again:
// both passes give the same samples, never more frames than the reader counts.

#include "FuzzRequire.h"
#include "IOInterface/tIOBuffer.h"
#include "Sound/tAudioFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace
{

constexpr unsigned long kFramesPerRead = 4096;

// Reads to the end into a block of just frames × 2 × channels bytes; the frames
// read, and a hash of their samples.
unsigned long qReadAll(tAudioFileBase& reader, long channels, uint64_t& hash)
{
    std::unique_ptr<unsigned char[]> block(new unsigned char[kFramesPerRead * 2 * channels]);
    unsigned long total = 0;
    hash = 14695981039346656037ull;
    for (;;)
    {
        const long frames = reader.mGetSamples(block.get(), kFramesPerRead);
        qRequire(frames >= 0 && static_cast<unsigned long>(frames) <= kFramesPerRead);
        if (frames == 0)
            return total;
        total += static_cast<unsigned long>(frames);
        for (long i = 0; i < frames * 2 * channels; ++i)
            hash = (hash ^ block[i]) * 1099511628211ull;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact copy, so that a read past the end hits the sanitizer's red zone.
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size > 0 ? size : 1]);
    if (size > 0)
        std::memcpy(bytes.get(), data, size);
    tIOBuffer stream(bytes.get(), size);
    stream.mOpenForRead();
    std::unique_ptr<tAudioFileBase> reader(gOpenFormat(&stream, false));
    if (reader == nullptr)
        return 0;

    const long channels = reader->mGetNumChannels();
    const long frames = reader->mGetNumSamples();
    qRequire(channels >= 1 && channels <= tStandardAudioFile::kMaxChannels);
    qRequire(frames >= 0 && static_cast<uint64_t>(frames * channels) <= 2 * uint64_t(size));
    qRequire(reader->mGetSampleSize() == 2);
    qRequire(reader->mGetFrequency() >= 1 &&
             reader->mGetFrequency() <= tStandardAudioFile::kMaxFrequency);

    uint64_t firstHash = 0, secondHash = 0;
    const unsigned long first = qReadAll(*reader, channels, firstHash);
    qRequire(first <= static_cast<unsigned long>(frames));
    qRequire(reader->mResetSamplePosition());
    const unsigned long second = qReadAll(*reader, channels, secondHash);
    qRequire(second == first && secondHash == firstHash);
    return 0;
}
