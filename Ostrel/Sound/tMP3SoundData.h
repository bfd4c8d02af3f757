#pragma once

#include "Sound/tOpenALSoundData.h"

// An MP3 sound, decoded by libmpg123 (16-bit signed output, the encoder's delay
// and padding left out) through the engine's stream, always streamed. A loop
// seeks back to the first sample.
class tMP3SoundData : public tOpenALSoundData
{
public:
    tMP3SoundData(tSoundFileManager* manager, const tString& name, bool streaming);
    tMP3SoundData(tSoundFileManager* manager, const tString& name, tIOInterface* stream,
                  bool streaming, bool ownsStream);
    ~tMP3SoundData() override;

    bool mLoadFile(const tString& name) override;
    bool mLoadAudio(const tString& name, tIOInterface* stream, bool ownsStream);
    void mResetStream() override;
    bool mStreamData(ALuint buffer) override;

private:
    void mCloseDecoder();

    // The libmpg123 handle.
    void* fDecoder = nullptr;
    long fChannels = 0;
};
