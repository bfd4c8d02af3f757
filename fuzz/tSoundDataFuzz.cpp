// Plays the input as a sound on OpenAL Soft's loopback device, the way the
// sound file manager plays a file: its first byte chooses the class (the
// engine's readers, Ogg Vorbis, Speex or MP3), whether it streams and loops;
// the rest is the file. A valid sound is played, mixed and fed for a while,
// paused, resumed and stopped: nothing may crash or hang, and no chunk handed
// to OpenAL may exceed its 64 KB.

#include "FuzzRequire.h"
#include "IOInterface/tIOBuffer.h"
#include "Sound/tMP3SoundData.h"
#include "Sound/tOggSoundData.h"
#include "Sound/tOpenALSoundData.h"
#include "Sound/tSoundFileManager.h"
#include "Sound/tSpeexSoundData.h"

#include <AL/alext.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// The loopback device and the manager every input plays through.
struct tOutput
{
    tOutput()
    {
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        fRender = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        ALCdevice* device = open != nullptr && fRender != nullptr ? open(nullptr) : nullptr;
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,     ALC_SHORT_SOFT,
                                     ALC_FREQUENCY,            22050,
                                     0};
        fConnected = fManager.mInitialize(device, attributes);
        fDevice = device;
    }
    void mRender(size_t frames)
    {
        fBuffer.resize(frames);
        fRender(fDevice, fBuffer.data(), static_cast<ALCsizei>(frames));
    }
    tSoundFileManager fManager;
    ALCdevice* fDevice = nullptr;
    LPALCRENDERSAMPLESSOFT fRender = nullptr;
    std::vector<int16_t> fBuffer;
    bool fConnected = false;
};

tOutput& Output()
{
    static tOutput output;
    return output;
}

template <class tSound>
class tChecked : public tSound
{
public:
    using tSound::tSound;
    bool mStreamData(ALuint buffer) override
    {
        const bool filled = tSound::mStreamData(buffer);
        ALint bytes = 0;
        alGetBufferi(buffer, AL_SIZE, &bytes);
        checkForNoOpenALErrors();
        const long most = (this->mSoundNeedsToBeConvertedToStereo() ? 2 : 1) *
                          long(tOpenALSoundData::kChunkBytes);
        qRequire(bytes >= 0 && bytes <= most);
        return filled;
    }
};

tSoundData* MakeSound(tSoundFileManager& manager, unsigned kind, tIOInterface* stream,
                      bool streaming)
{
    const tString name("fuzz");
    switch (kind)
    {
    case 1:
        return new tChecked<tOggSoundData>(&manager, name, stream, streaming, false);
    case 2:
        return new tChecked<tSpeexSoundData>(&manager, name, stream, streaming, false);
    case 3:
        return new tChecked<tMP3SoundData>(&manager, name, stream, streaming, false);
    default:
        return new tChecked<tOpenALSoundData>(&manager, name, stream, streaming, false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tOutput& output = Output();
    if (!output.fConnected || size < 1)
        return 0;
    const unsigned choice = data[0];
    // An exact copy, so that a read past the end hits the sanitizer's red zone.
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size]);
    std::memcpy(bytes.get(), data + 1, size - 1);
    tIOBuffer stream(bytes.get(), size - 1);
    stream.mOpenForRead();

    tSoundFileManager& manager = output.fManager;
    tSoundData* sound = MakeSound(manager, choice & 3, &stream, (choice & 4) != 0);
    if (sound->mIsValid() && sound->mPlay((choice & 8) != 0, nullptr, nullptr))
    {
        for (int round = 0; round < 24; ++round)
        {
            output.mRender(8192);
            sound->mUpdate();
            if (round == 8)
                sound->mPause();
            if (round == 10)
                sound->mPlay(false, nullptr, nullptr);
        }
        sound->mStop();
    }
    // Not one of the manager's: unloading drops its playing entry and deletes it.
    manager.mUnloadSound(sound);
    return 0;
}
