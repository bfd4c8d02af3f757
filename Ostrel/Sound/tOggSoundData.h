#pragma once

#include "Sound/tOpenALSoundData.h"

#include <memory>

struct OggVorbis_File;

// An Ogg Vorbis sound, decoded by libvorbisfile through the engine's stream.
// Loaded whole (up to the whole-load limit) or streamed; a loop goes on from the
// first sample right after the last, with no gap chunk.
class tOggSoundData : public tOpenALSoundData
{
public:
    tOggSoundData(tSoundFileManager* manager, const tString& name, bool streaming);
    tOggSoundData(tSoundFileManager* manager, const tString& name, tIOInterface* stream,
                  bool streaming, bool ownsStream);
    ~tOggSoundData() override;

    bool mLoadFile(const tString& name) override;
    bool mLoadAudio(const tString& name, tIOInterface* stream, bool ownsStream);
    void mResetStream() override;
    bool mStreamData(ALuint buffer) override;

    // The text of a libvorbisfile error code.
    static const char* mErrorString(int code);

private:
    void mCloseDecoder();
    // Decodes up to bytes into the buffer; the bytes, 0 at the end (or at a change
    // to a stream of another format), negative on an error.
    long mDecode(unsigned char* buffer, unsigned long bytes);

    std::unique_ptr<OggVorbis_File> fDecoder;
    bool fDecoderOpen = false;
    long fChannels = 0;
};
