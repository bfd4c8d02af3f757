#pragma once

// What the playback tests share: OpenAL Soft's loopback device, which mixes
// into memory when asked (mono 16-bit at the sound's rate, so a mono source
// comes back as its samples and a stereo one as left plus right), sound files
// made by the encoders from WAVE files the tests write, and Ogg streams taken
// apart and put together again with libogg.

#include "IOInterface/tIOBuffer.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Sound/tAudioFile.h"
#include "Sound/tSoundFileManager.h"
#include "SystemInterface/tests/tDetachedWorkers.h"
#include "tAudioTestFiles.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <ogg/ogg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace SoundTest
{

using AudioTest::tBytes;

// A loopback device handed to a manager, which then owns it.
class tLoopback
{
public:
    explicit tLoopback(int rate)
    {
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        fRender = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        fDevice = open != nullptr && fRender != nullptr ? open(nullptr) : nullptr;
        // No limiter: what comes out is what went in (give or take the dither).
        fAttributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT,
                       ALC_SHORT_SOFT, ALC_FREQUENCY, rate, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                       0};
    }
    ~tLoopback()
    {
        if (!fHandedOver && fDevice != nullptr)
            alcCloseDevice(fDevice);
    }
    tLoopback(const tLoopback&) = delete;
    tLoopback& operator=(const tLoopback&) = delete;

    bool mConnect(tSoundFileManager& manager)
    {
        if (fDevice == nullptr)
            return false;
        fHandedOver = true;
        return manager.mInitialize(fDevice, fAttributes.data());
    }

    std::vector<int16_t> mRender(size_t frames)
    {
        std::vector<int16_t> out(frames);
        fRender(fDevice, out.data(), static_cast<ALCsizei>(frames));
        return out;
    }

private:
    ALCdevice* fDevice = nullptr;
    LPALCRENDERSAMPLESSOFT fRender = nullptr;
    std::vector<ALCint> fAttributes;
    bool fHandedOver = false;
};

// A loopback device at the rate and the manager that plays on it.
struct tRig
{
    explicit tRig(int rate, bool threaded = false) : fOut(rate), fManager(threaded)
    {
        fConnected = fOut.mConnect(fManager);
    }
    tLoopback fOut;
    tSoundFileManager fManager;
    bool fConnected = false;
};

inline void Append(std::vector<int16_t>& to, const std::vector<int16_t>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// Renders frames in steps, with the manager's per-frame update between them (in
// non-threaded mode that feeds the streams).
inline std::vector<int16_t> Play(tLoopback& out, tSoundFileManager& manager, size_t frames,
                                 size_t step = 4096)
{
    std::vector<int16_t> all;
    while (all.size() < frames)
    {
        Append(all, out.mRender(std::min(step, frames - all.size())));
        manager.mUpdateSounds();
    }
    return all;
}

// What a mono device plays of a decoded file: the samples, or left plus right.
inline std::vector<int16_t> MonoMix(const std::vector<int16_t>& samples, long channels)
{
    if (channels == 1)
        return samples;
    std::vector<int16_t> out(samples.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(
            std::clamp(int(samples[2 * i]) + int(samples[2 * i + 1]), -32768, 32767));
    return out;
}

// The largest difference of the two from position 0 over count samples (from is
// the first position of b compared); a missing sample counts as 65536.
inline int MaxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b,
                         size_t count, size_t from = 0)
{
    int worst = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (i >= a.size() || from + i >= b.size())
            return 65536;
        worst = std::max(worst, std::abs(int(a[i]) - int(b[from + i])));
    }
    return worst;
}

// The dither of 16-bit output.
constexpr int kTolerance = 2;

// Positions from first on whose samples are all quiet.
inline bool IsSilent(const std::vector<int16_t>& samples, size_t first, size_t last)
{
    for (size_t i = first; i < last && i < samples.size(); ++i)
        if (std::abs(samples[i]) > kTolerance)
            return false;
    return true;
}

// One past the last sample louder than the dither.
inline size_t SoundingLength(const std::vector<int16_t>& samples)
{
    size_t end = samples.size();
    while (end > 0 && std::abs(samples[end - 1]) <= kTolerance * 4)
        --end;
    return end;
}

// Every frame a reader gives of a file in memory.
inline std::vector<int16_t> Decoded(const tBytes& file, long* channels = nullptr)
{
    AudioTest::tOpened opened(file);
    if (!opened)
        return {};
    if (channels != nullptr)
        *channels = opened->mGetNumChannels();
    return AudioTest::ReadAll(*opened.mGet());
}

inline tBytes Wave16(uint32_t channels, uint32_t rate, const std::vector<int16_t>& samples)
{
    return AudioTest::WavePcm(channels, rate, 16, AudioTest::Samples16(samples, false));
}

// A sine of the frequency at the rate, count frames, the same on every channel
// but at half the height on the second.
inline std::vector<int16_t> Tone(size_t frames, double frequency, uint32_t rate,
                                 uint32_t channels = 1, double amplitude = 12000)
{
    std::vector<int16_t> out;
    out.reserve(frames * channels);
    for (size_t i = 0; i < frames; ++i)
    {
        const double v = amplitude * std::sin(2 * M_PI * frequency * double(i) / rate);
        out.push_back(static_cast<int16_t>(std::lround(v)));
        if (channels == 2)
            out.push_back(static_cast<int16_t>(std::lround(v / 2)));
    }
    return out;
}

inline bool HaveTool(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool Run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Files the encoders make, each once per program.
class tEncoded
{
public:
    static tEncoded& mGet()
    {
        static tEncoded files;
        return files;
    }

    const std::string& mFolder() const { return fFolder.mPath(); }

    // path of a WAVE file written from the samples.
    std::string mWave(const std::string& name, uint32_t channels, uint32_t rate,
                      const std::vector<int16_t>& samples)
    {
        const std::string path = fFolder.mPathOf(name);
        fFolder.mWriteFile(name, Wave16(channels, rate, samples));
        return path;
    }

    // The WAVE file encoded by the tool's command ("oggenc -Q -o %o %i"); empty
    // when the tool is missing or fails.
    std::string mEncode(const std::string& name, const std::string& command, uint32_t channels,
                        uint32_t rate, const std::vector<int16_t>& samples)
    {
        auto known = fMade.find(name);
        if (known != fMade.end())
            return known->second;
        const std::string wave = mWave(name + ".wav", channels, rate, samples);
        const std::string out = fFolder.mPathOf(name);
        std::string line = command;
        line.replace(line.find("%i"), 2, "'" + wave + "'");
        line.replace(line.find("%o"), 2, "'" + out + "'");
        const std::string made = Run(line) ? out : std::string();
        fMade[name] = made;
        return made;
    }

    tBytes mRead(const std::string& path) const { return tTestTempFolder::mReadPath(path); }
    std::string mWrite(const std::string& name, const tBytes& bytes)
    {
        fFolder.mWriteFile(name, bytes);
        return fFolder.mPathOf(name);
    }

private:
    tTestTempFolder fFolder;
    std::map<std::string, std::string> fMade;
};

// A 1 s mono sine at 44100 Hz, made by oggenc; empty without oggenc.
inline std::string OggSine(const std::string& name = "sine.ogg", size_t frames = 44100,
                           uint32_t channels = 1)
{
    if (!HaveTool("oggenc"))
        return {};
    return tEncoded::mGet().mEncode(name, "oggenc -Q -o %o %i", channels, 44100,
                                    Tone(frames, 440, 44100, channels));
}

// A 1 s mono sine at 8000 Hz (narrow band), made by speexenc; empty without it.
inline std::string SpeexSine(const std::string& name = "sine.spx", uint32_t channels = 1,
                             const char* options = "")
{
    if (!HaveTool("speexenc"))
        return {};
    return tEncoded::mGet().mEncode(name, std::string("speexenc ") + options + " %i %o", channels,
                                    8000, Tone(8000, 440, 8000, channels));
}

// A 1 s mono sine of 440 Hz at 44100 Hz, made by lame; empty without it.
inline std::string MP3Sine(const std::string& name = "sine.mp3")
{
    if (!HaveTool("lame"))
        return {};
    return tEncoded::mGet().mEncode(name, "lame --quiet %i %o", 1, 44100,
                                    Tone(44100, 440, 44100));
}

// The samples a decoding tool writes as a WAVE file ("oggdec -Q -o %o %i").
inline std::vector<int16_t> ToolDecoded(const std::string& file, const std::string& command,
                                        long* channels = nullptr)
{
    const std::string out = file + ".decoded.wav";
    std::string line = command;
    line.replace(line.find("%i"), 2, "'" + file + "'");
    line.replace(line.find("%o"), 2, "'" + out + "'");
    if (!Run(line))
        return {};
    return Decoded(tTestTempFolder::mReadPath(out), channels);
}

// One packet of an Ogg stream with what its page said of it.
struct tOggPacket
{
    tBytes fData;
    int64_t fGranule = 0;
    bool fEndOfStream = false;
};

inline std::vector<tOggPacket> OggPackets(const tBytes& file)
{
    std::vector<tOggPacket> out;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* into = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    std::copy(file.begin(), file.end(), into);
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    ogg_stream_state stream;
    bool started = false;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1)
    {
        if (!started)
            ogg_stream_init(&stream, ogg_page_serialno(&page));
        started = true;
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&stream, &packet) == 1)
            out.push_back({tBytes(packet.packet, packet.packet + packet.bytes), packet.granulepos,
                           packet.e_o_s != 0});
    }
    if (started)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return out;
}

// The packets as an Ogg stream: the first `headers` packets each end a page;
// without markEnd the last packet does not say it is the last.
inline tBytes OggFile(const std::vector<tOggPacket>& packets, size_t headers,
                      bool markEnd = true)
{
    tBytes out;
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);
    ogg_page page;
    auto take = [&](int (*next)(ogg_stream_state*, ogg_page*)) {
        while (next(&stream, &page) != 0)
        {
            out.insert(out.end(), page.header, page.header + page.header_len);
            out.insert(out.end(), page.body, page.body + page.body_len);
        }
    };
    for (size_t i = 0; i < packets.size(); ++i)
    {
        ogg_packet packet{};
        packet.packet = const_cast<unsigned char*>(packets[i].fData.data());
        packet.bytes = static_cast<long>(packets[i].fData.size());
        packet.b_o_s = i == 0;
        packet.e_o_s = markEnd && (packets[i].fEndOfStream || i + 1 == packets.size());
        packet.granulepos = packets[i].fGranule;
        packet.packetno = static_cast<ogg_int64_t>(i);
        ogg_stream_packetin(&stream, &packet);
        take(i < headers ? &ogg_stream_flush : &ogg_stream_pageout);
    }
    take(&ogg_stream_flush);
    ogg_stream_clear(&stream);
    return out;
}

inline void PutLE32(tBytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// A sound of the class that notes the bytes of every chunk it hands to OpenAL
// (0 for a refill that gave nothing).
template <class tSound>
class tChunkRecorder : public tSound
{
public:
    using tSound::tSound;
    bool mStreamData(ALuint buffer) override
    {
        const bool filled = tSound::mStreamData(buffer);
        ALint bytes = 0;
        if (filled)
            alGetBufferi(buffer, AL_SIZE, &bytes);
        fChunks.push_back(bytes);
        return filled;
    }
    std::vector<ALint> fChunks;
};

// The offset of b within a (0 to most) at which the two agree best over a window.
inline size_t BestOffset(const std::vector<int16_t>& a, const std::vector<int16_t>& b,
                         size_t most, size_t window = 2000)
{
    size_t best = 0;
    long long bestError = -1;
    for (size_t offset = 0; offset <= most && offset + window <= a.size(); ++offset)
    {
        long long error = 0;
        for (size_t i = 0; i < window && i < b.size(); ++i)
            error += std::abs(int(a[offset + i]) - int(b[i]));
        if (bestError < 0 || error < bestError)
        {
            bestError = error;
            best = offset;
        }
    }
    return best;
}

// Rises through zero within [first, last): a sine's cycles.
inline size_t Rises(const std::vector<int16_t>& samples, size_t first, size_t last)
{
    size_t rises = 0;
    for (size_t i = first + 1; i < last && i < samples.size(); ++i)
        rises += samples[i - 1] < 0 && samples[i] >= 0;
    return rises;
}

// The longest run of quiet samples within [first, last).
inline size_t LongestQuiet(const std::vector<int16_t>& samples, size_t first, size_t last)
{
    size_t longest = 0, run = 0;
    for (size_t i = first; i < last && i < samples.size(); ++i)
    {
        run = std::abs(samples[i]) <= kTolerance * 4 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// A memory stream over the bytes, which must outlive it.
inline tIOInterface* Memory(const tBytes& bytes)
{
    auto* stream = new tIOBuffer(const_cast<unsigned char*>(bytes.data()), bytes.size());
    stream->mOpenForRead();
    return stream;
}

} // namespace SoundTest
