#pragma once

// Sound files written by hand for the reader tests: chunks, headers and samples
// put together byte by byte, so a test can make any field say anything.

#include "IOInterface/tIOBuffer.h"
#include "Sound/tAiffAudioFile.h"
#include "Sound/tAudioFile.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace AudioTest
{

using tBytes = std::vector<unsigned char>;

inline void putLE16(tBytes& out, uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

inline void putLE32(tBytes& out, uint32_t v)
{
    putLE16(out, v & 0xFFFF);
    putLE16(out, v >> 16);
}

inline void putBE16(tBytes& out, uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

inline void putBE32(tBytes& out, uint32_t v)
{
    putBE16(out, v >> 16);
    putBE16(out, v & 0xFFFF);
}

inline void putId(tBytes& out, const char* id)
{
    out.insert(out.end(), id, id + 4);
}

inline void append(tBytes& out, const tBytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// A chunk with its header, and its pad byte when the size is odd.
inline tBytes Chunk(const char* id, const tBytes& body, bool bigEndian)
{
    tBytes out;
    putId(out, id);
    if (bigEndian)
        putBE32(out, static_cast<uint32_t>(body.size()));
    else
        putLE32(out, static_cast<uint32_t>(body.size()));
    append(out, body);
    if (body.size() % 2 == 1)
        out.push_back(0);
    return out;
}

inline tBytes RiffChunk(const char* id, const tBytes& body)
{
    return Chunk(id, body, false);
}

inline tBytes IffChunk(const char* id, const tBytes& body)
{
    return Chunk(id, body, true);
}

// A container: its id, size, form type and chunks.
inline tBytes Container(const char* id, const char* form, const std::vector<tBytes>& chunks,
                        bool bigEndian)
{
    tBytes body;
    putId(body, form);
    for (const tBytes& chunk : chunks)
        append(body, chunk);
    return Chunk(id, body, bigEndian);
}

inline tBytes Riff(const std::vector<tBytes>& chunks, const char* form = "WAVE")
{
    return Container("RIFF", form, chunks, false);
}

inline tBytes Form(const std::vector<tBytes>& chunks, const char* form = "AIFF")
{
    return Container("FORM", form, chunks, true);
}

// The "fmt " chunk's 16 bytes, then extra (for IMA: the extra size and the
// samples per block).
inline tBytes WaveFmt(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits,
                      uint32_t blockAlign, const tBytes& extra = {})
{
    tBytes body;
    putLE16(body, tag);
    putLE16(body, channels);
    putLE32(body, rate);
    putLE32(body, rate * blockAlign);
    putLE16(body, blockAlign);
    putLE16(body, bits);
    append(body, extra);
    return RiffChunk("fmt ", body);
}

inline tBytes ImaFmtExtra(uint32_t samplesPerBlock)
{
    tBytes extra;
    putLE16(extra, 2);
    putLE16(extra, samplesPerBlock);
    return extra;
}

inline tBytes WavePcm(uint32_t channels, uint32_t rate, uint32_t bits, const tBytes& data)
{
    return Riff(
        {WaveFmt(1, channels, rate, bits, channels * ((bits + 7) / 8)), RiffChunk("data", data)});
}

// A rate as the 80-bit extended number of AIFF: sign and exponent, then the
// mantissa with its leading bit set.
inline tBytes Extended80(uint32_t rate)
{
    tBytes out;
    int top = 31;
    while (top > 0 && (rate >> top) == 0)
        --top;
    putBE16(out, rate == 0 ? 0 : 16383 + top);
    const uint64_t mantissa = rate == 0 ? 0 : uint64_t(rate) << (63 - top);
    putBE32(out, static_cast<uint32_t>(mantissa >> 32));
    putBE32(out, static_cast<uint32_t>(mantissa));
    return out;
}

// The common chunk: 18 bytes, or with a compression type 22 and its name.
inline tBytes Comm(uint32_t channels, uint32_t frames, uint32_t bits, uint32_t rate,
                   const char* compression = nullptr)
{
    tBytes body;
    putBE16(body, channels);
    putBE32(body, frames);
    putBE16(body, bits);
    append(body, Extended80(rate));
    if (compression != nullptr)
    {
        putId(body, compression);
        body.push_back(0); // an empty name, padded to an even length
        body.push_back(0);
    }
    return IffChunk("COMM", body);
}

inline tBytes Ssnd(const tBytes& data)
{
    tBytes body(8, 0);
    append(body, data);
    return IffChunk("SSND", body);
}

inline tBytes Fver(uint32_t version = tAiffAudioFile::kAifcVersion1)
{
    tBytes body;
    putBE32(body, version);
    return IffChunk("FVER", body);
}

inline tBytes AiffPcm(uint32_t channels, uint32_t rate, uint32_t bits, const tBytes& data)
{
    const uint32_t frameBytes = channels * ((bits + 7) / 8);
    return Form(
        {Comm(channels, static_cast<uint32_t>(data.size()) / frameBytes, bits, rate), Ssnd(data)});
}

inline tBytes Aifc(uint32_t channels, uint32_t rate, uint32_t bits, const char* compression,
                   const tBytes& data, uint32_t frames = 0)
{
    return Form({Fver(), Comm(channels, frames, bits, rate, compression), Ssnd(data)}, "AIFC");
}

constexpr uint32_t kAuAllOnes = 0xFFFFFFFF;

inline tBytes Au(uint32_t encoding, uint32_t rate, uint32_t channels, const tBytes& data,
                 uint32_t dataOffset = 24, uint32_t dataSize = 0xFFFFFFFE)
{
    tBytes out;
    putId(out, ".snd");
    putBE32(out, dataOffset);
    putBE32(out, dataSize == 0xFFFFFFFE ? static_cast<uint32_t>(data.size()) : dataSize);
    putBE32(out, encoding);
    putBE32(out, rate);
    putBE32(out, channels);
    while (out.size() < dataOffset)
        out.push_back('a'); // the annotation
    append(out, data);
    return out;
}

// Little-endian or big-endian 16-bit samples as bytes.
inline tBytes Samples16(const std::vector<int16_t>& samples, bool bigEndian)
{
    tBytes out;
    for (int16_t s : samples)
        bigEndian ? putBE16(out, static_cast<uint16_t>(s)) : putLE16(out, static_cast<uint16_t>(s));
    return out;
}

// count samples of a sine of the given period, at most amplitude.
inline std::vector<int16_t> Sine(size_t count, double period, double amplitude = 20000)
{
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] =
            static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * double(i) / period)));
    return out;
}

// count bytes counting up from first.
inline tBytes Ramp(size_t count, unsigned first = 0)
{
    tBytes out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<unsigned char>(first + i);
    return out;
}

// A file in memory, opened by gOpenFormat; the stream stays the test's.
class tOpened
{
public:
    explicit tOpened(tBytes bytes) : fBytes(std::move(bytes))
    {
        if (fBytes.empty())
            fBytes.reserve(1);
        fStream = std::make_unique<tIOBuffer>(fBytes.data(), fBytes.size());
        fStream->mOpenForRead();
        fReader.reset(gOpenFormat(fStream.get(), false));
    }
    tAudioFileBase* operator->() const { return fReader.get(); }
    tAudioFileBase* mGet() const { return fReader.get(); }
    explicit operator bool() const { return fReader != nullptr; }

private:
    tBytes fBytes;
    std::unique_ptr<tIOBuffer> fStream;
    std::unique_ptr<tAudioFileBase> fReader;
};

// Every frame the reader gives, read framesPerRead at a time into a block of just
// frames × 2 × channels bytes (so a decoder writing past it shows under ASan).
inline std::vector<int16_t> ReadAll(tAudioFileBase& reader, unsigned long framesPerRead = 1000)
{
    std::vector<int16_t> out;
    const long channels = reader.mGetNumChannels();
    if (channels <= 0)
        return out;
    for (;;)
    {
        const size_t bytes = framesPerRead * 2 * static_cast<size_t>(channels);
        std::unique_ptr<unsigned char[]> block(new unsigned char[bytes]);
        const long frames = reader.mGetSamples(block.get(), framesPerRead);
        if (frames <= 0)
            break;
        const size_t samples = static_cast<size_t>(frames * channels);
        const size_t at = out.size();
        out.resize(at + samples);
        std::memcpy(out.data() + at, block.get(), samples * 2);
    }
    return out;
}

} // namespace AudioTest
