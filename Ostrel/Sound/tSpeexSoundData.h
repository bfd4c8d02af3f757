#pragma once

#include "Sound/tOpenALSoundData.h"

#include <memory>

// A Speex sound in an Ogg stream, decoded by libspeex (perceptual enhancement
// on, in-band stereo), always streamed. The stream's first packet is the Speex
// header, the second its comment, then the extra headers the header announces;
// audio starts with the packet after them. A loop reads the headers again and
// goes on from the first audio packet while the source keeps playing.
class tSpeexSoundData : public tOpenALSoundData
{
public:
    tSpeexSoundData(tSoundFileManager* manager, const tString& name, bool streaming);
    tSpeexSoundData(tSoundFileManager* manager, const tString& name, tIOInterface* stream,
                    bool streaming, bool ownsStream);
    ~tSpeexSoundData() override;

    bool mLoadFile(const tString& name) override;
    bool mLoadAudio(const tString& name, tIOInterface* stream, bool ownsStream);
    // Stops, and reads the headers again up to the first audio packet.
    void mResetStream() override;
    bool mStreamData(ALuint buffer) override;

    // Takes the header packet at hand: the decoder for its mode; false when the
    // header is refused.
    bool mProcessHeader();
    void mReleaseDataStructures();

    // From the header.
    long mGetChannels() const { return fChannels; }
    long mGetFramesPerPacket() const { return fFramesPerPacket; }
    long mGetExtraHeaders() const { return fExtraHeaders; }

private:
    struct tState;

    // From the start of the stream up to the first audio packet, which is then
    // at hand; false when the stream holds none.
    bool mReadHeaders();
    // The next packet of the stream into the state, reading pages in pieces of
    // 200 bytes: 1 a packet, 0 the end of the data, -1 a page refused (or, with
    // strictSync, bytes that are not a page).
    int mPullPacket(bool strictSync);
    long mFrameBytes() const { return fFrameSize * fChannels * 2; }

    std::unique_ptr<tState> fState;
    long fFrameSize = 0;
    long fFramesPerPacket = 0;
    long fChannels = 0;
    long fExtraHeaders = 0;
    long fFramesLeft = 0;
};
