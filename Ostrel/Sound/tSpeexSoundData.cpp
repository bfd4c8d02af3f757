/*
 * Decodes an Ogg Speex stream into 16-bit samples for a streaming OpenAL sound. Loading takes the
 * stream, reads Ogg pages until the header, comment and any extra header packets are passed, and
 * leaves the first audio packet at hand. mStreamData then decodes whole packets frame by frame
 * into the chunk buffer and hands each chunk to an OpenAL buffer. The Ogg, bit and decoder states
 * live in one tState whose liveness flags let mReleaseDataStructures undo a partial load, and a
 * looping sound rewinds by reading the headers again.
 */
#include "Sound/tSpeexSoundData.h"

#include "IOInterface/tIOInterface.h"
#include "Sound/qAudioStream.h"
#include "Sound/tSoundFileManager.h"

#include <ogg/ogg.h>
#include <speex/speex.h>
#include <speex/speex_callbacks.h>
#include <speex/speex_header.h>
#include <speex/speex_stereo.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Each Live flag records that the matching init call ran, so each clear runs only on an
// initialised state and at most once.
struct tSpeexSoundData::tState
{
    ogg_sync_state fSync{};
    ogg_page fPage{};
    ogg_stream_state fStream{};
    // Serial of the logical stream fStream was set up for; a page with another serial resets the
    // stream to it.
    long fSerial = 0;
    ogg_packet fPacket{};
    SpeexBits fBits{};
    void* fDecoder = nullptr;
    SpeexStereoState* fStereo = nullptr;
    // Holds two frames' samples because stereo decoding expands a mono frame in place into
    // interleaved pairs.
    std::vector<spx_int16_t> fFrame;
    bool fSyncLive = false;
    bool fStreamLive = false;
    bool fBitsLive = false;
    // The packet in fPacket is still to be decoded.
    bool fPacketAtHand = false;
    // The last packet taken was the stream's last.
    bool fEnded = false;
};

namespace
{

// Bytes asked of the stream each time the Ogg sync layer needs more data.
constexpr long kReadPiece = 200;
// Highest sample rate a header may announce; higher ones are refused.
constexpr long kMaxRate = 384000;
// The header packet: 80 bytes, the mode a little-endian 32-bit number at 40.
constexpr long kHeaderBytes = 80;
constexpr size_t kModeAt = 40;

} // namespace

// The bool argument is unused; mLoadAudio always sets fStreaming.
tSpeexSoundData::tSpeexSoundData(tSoundFileManager* manager, const tString& name, bool)
    : tOpenALSoundData(manager, true), fState(std::make_unique<tState>())
{
    tSpeexSoundData::mLoadFile(name);
}

tSpeexSoundData::tSpeexSoundData(tSoundFileManager* manager, const tString& name,
                                 tIOInterface* stream, bool, bool ownsStream)
    : tOpenALSoundData(manager, true), fState(std::make_unique<tState>())
{
    mLoadAudio(name, stream, ownsStream);
}

tSpeexSoundData::~tSpeexSoundData()
{
    // Under the sound's lock the Speex and Ogg states are freed first, then whatever mReleaseAll
    // frees.
    tSoundLock lock(*this);
    mReleaseDataStructures();
    mReleaseAll();
}

bool tSpeexSoundData::mLoadFile(const tString& name)
{
    // The stream opened here is always owned by the sound.
    return mLoadAudio(name, mOpenSoundFile(name), true);
}

bool tSpeexSoundData::mLoadAudio(const tString&, tIOInterface* stream, bool ownsStream)
{
    tSoundLock lock(*this);
    // Any earlier load is torn down first, so the same sound can be loaded again in place.
    mReleaseDataStructures();
    mReleaseAll();
    fStreaming = true;
    if (!mTakeStream(stream, ownsStream))
        return false;
    mResetStream();
    // When the headers fail, the half-built decoder state is freed now rather than at destruction.
    if (!fValid)
    {
        mReleaseDataStructures();
        return false;
    }
    // These run only after the headers have set format, rate and frame sizes.
    mCreateStreamingObjects();
    mMakeSourceRelative();
    return fValid;
}

void tSpeexSoundData::mReleaseDataStructures()
{
    tState& s = *fState;
    if (s.fBitsLive)
        speex_bits_destroy(&s.fBits);
    if (s.fStreamLive)
        ogg_stream_clear(&s.fStream);
    if (s.fSyncLive)
        ogg_sync_clear(&s.fSync);
    if (s.fDecoder != nullptr)
        speex_decoder_destroy(s.fDecoder);
    if (s.fStereo != nullptr)
        speex_stereo_state_destroy(s.fStereo);
    s.fDecoder = nullptr;
    s.fStereo = nullptr;
    s.fBitsLive = s.fStreamLive = s.fSyncLive = false;
    s.fPacketAtHand = false;
    s.fEnded = false;
    // fFramesLeft counts frames of the current packet, so it goes with the decoder state.
    fFramesLeft = 0;
}

void tSpeexSoundData::mResetStream()
{
    // Without a stream fValid is left as it was.
    if (fStream == nullptr)
        return;
    tSoundLock lock(*this);
    // A valid sound is stopped before its decoder state is rebuilt beneath it.
    if (fValid)
        mStop();
    fValid = mReadHeaders();
}

bool tSpeexSoundData::mReadHeaders()
{
    mReleaseDataStructures();
    // Every read starts from byte 0, which is also how a looping sound rewinds.
    if (!qAudioSeek(*fStream, 0))
        return false;
    tState& s = *fState;
    ogg_sync_init(&s.fSync);
    s.fSyncLive = true;
    speex_bits_init(&s.fBits);
    s.fBitsLive = true;
    // Packet 0 is the Speex header and packet 1 the comment, then fExtraHeaders more; with no
    // extra headers packet 2 is the first audio packet, kept in fPacket for mStreamData.
    for (long packet = 0;; ++packet)
    {
        if (mPullPacket(true) != 1)
            return false;
        if (packet == 0 && !mProcessHeader())
            return false;
        if (packet >= 2 + fExtraHeaders)
        {
            s.fPacketAtHand = true;
            fFramesLeft = 0;
            return true;
        }
        // An end-of-stream flag on any header packet means no audio follows.
        if (s.fPacket.e_o_s)
            return false; // the stream ends before any audio
    }
}

// Returns 1 with a packet in fPacket, 0 when the stream gives no more bytes, and -1 on an Ogg
// error or, with strictSync, on lost sync.
int tSpeexSoundData::mPullPacket(bool strictSync)
{
    tState& s = *fState;
    for (;;)
    {
        if (s.fStreamLive)
        {
            const int got = ogg_stream_packetout(&s.fStream, &s.fPacket);
            if (got == 1)
                return 1;
            if (got < 0)
                continue; // a gap: go on with the packets after it
        }
        const int page = ogg_sync_pageout(&s.fSync, &s.fPage);
        if (page == 1)
        {
            const long serial = ogg_page_serialno(&s.fPage);
            if (!s.fStreamLive)
            {
                ogg_stream_init(&s.fStream, static_cast<int>(serial));
                s.fStreamLive = true;
                s.fSerial = serial;
            }
            else if (serial != s.fSerial)
            {
                ogg_stream_reset_serialno(&s.fStream, static_cast<int>(serial));
                s.fSerial = serial;
            }
            if (ogg_stream_pagein(&s.fStream, &s.fPage) != 0)
                return -1;
            continue;
        }
        if (page < 0)
        {
            if (strictSync)
                return -1;
            // Without strict sync the skipped bytes are dropped and the search goes on.
            continue;
        }
        char* into = ogg_sync_buffer(&s.fSync, kReadPiece);
        if (into == nullptr)
            return -1;
        const unsigned long long read = fStream->mRead(into, kReadPiece);
        // A read of 0 counts as the end, even while part of a page is still buffered.
        if (read == 0)
            return 0;
        if (ogg_sync_wrote(&s.fSync, static_cast<long>(read)) != 0)
            return -1;
    }
}

bool tSpeexSoundData::mProcessHeader()
{
    tState& s = *fState;
    // What the library would refuse with a note on the console is refused here.
    if (s.fPacket.bytes < kHeaderBytes || std::memcmp(s.fPacket.packet, "Speex   ", 8) != 0)
        return false;
    // The mode is assembled byte by byte: bytes 01 00 00 00 at offset 40 give mode 1.
    const int32_t announcedMode = int32_t(uint32_t(s.fPacket.packet[kModeAt]) |
                                          uint32_t(s.fPacket.packet[kModeAt + 1]) << 8 |
                                          uint32_t(s.fPacket.packet[kModeAt + 2]) << 16 |
                                          uint32_t(s.fPacket.packet[kModeAt + 3]) << 24);
    if (announcedMode < 0 || announcedMode >= SPEEX_NB_MODES)
        return false;
    SpeexHeader* header = speex_packet_to_header(reinterpret_cast<char*>(s.fPacket.packet),
                                                 static_cast<int>(s.fPacket.bytes));
    if (header == nullptr)
        return false;
    // The parsed mode is checked again before the library is asked for it.
    const SpeexMode* mode = header->mode >= 0 && header->mode < SPEEX_NB_MODES
                                ? speex_lib_get_mode(header->mode)
                                : nullptr;
    const bool accepted = mode != nullptr && header->speex_version_id <= 1 &&
                          header->mode_bitstream_version == mode->bitstream_version &&
                          (header->nb_channels == 1 || header->nb_channels == 2) &&
                          header->rate > 0 && header->rate <= kMaxRate;
    // The fields are copied before the header is freed, since the code after the free still needs
    // them.
    const long rate = header->rate;
    const long channels = header->nb_channels;
    // Some writers leave the frames per packet at 0, meaning one.
    const long framesPerPacket = header->frames_per_packet > 0 ? header->frames_per_packet : 1;
    // A negative extra-header count counts as none.
    const long extraHeaders = header->extra_headers > 0 ? header->extra_headers : 0;
    speex_header_free(header);
    if (!accepted)
        return false;

    s.fDecoder = speex_decoder_init(mode);
    if (s.fDecoder == nullptr)
        return false;
    int on = 1;
    speex_decoder_ctl(s.fDecoder, SPEEX_SET_ENH, &on);
    int frameSize = 0;
    speex_decoder_ctl(s.fDecoder, SPEEX_GET_FRAME_SIZE, &frameSize);
    s.fStereo = speex_stereo_state_init();
    // Stereo side information arriving in the packets updates fStereo through the library's
    // standard handler, which speex_decode_stereo_int later reads.
    SpeexCallback callback{};
    callback.callback_id = SPEEX_INBAND_STEREO;
    callback.func = speex_std_stereo_request_handler;
    callback.data = s.fStereo;
    speex_decoder_ctl(s.fDecoder, SPEEX_SET_HANDLER, &callback);
    // The decoder's output rate is set to the header's rate.
    int decoderRate = static_cast<int>(rate);
    speex_decoder_ctl(s.fDecoder, SPEEX_SET_SAMPLING_RATE, &decoderRate);

    fFrameSize = frameSize;
    fChannels = channels;
    fFramesPerPacket = framesPerPacket;
    fExtraHeaders = extraHeaders;
    fFrequency = static_cast<ALsizei>(rate);
    // The fields are set before the check below, which relies on mFrameBytes.
    mSetFormat(channels);
    // A packet's frames must fit in one chunk.
    if (frameSize <= 0 || s.fStereo == nullptr ||
        framesPerPacket * mFrameBytes() > long(kChunkBytes))
        return false;
    s.fFrame.assign(static_cast<size_t>(frameSize) * 2, 0);
    return true;
}

bool tSpeexSoundData::mStreamData(ALuint buffer)
{
    tSoundLock lock(*this);
    tState& s = *fState;
    // Without a decoder or chunk buffer nothing is decoded and false says no data was handed over.
    if (!fValid || s.fDecoder == nullptr || fChunkBuffer == nullptr)
        return false;
    const unsigned long frameBytes = static_cast<unsigned long>(mFrameBytes());
    unsigned long filled = 0;
    // rewound stops a second rewind with no frame decoded in between, which would loop forever on
    // a file whose audio yields nothing.
    bool rewound = false;
    for (;;)
    {
        // The frames of the packet at work.
        while (fFramesLeft > 0 && filled + frameBytes <= kChunkBytes)
        {
            const int result = speex_decode_int(s.fDecoder, &s.fBits, s.fFrame.data());
            if (result == -1)
            {
                // The packet holds fewer frames than the header says.
                fFramesLeft = 0;
                break;
            }
            if (result < 0 || speex_bits_remaining(&s.fBits) < 0)
            {
                // A damaged packet: the sound ends with what came before it.
                fFramesLeft = 0;
                s.fPacketAtHand = false;
                s.fEnded = true;
                break;
            }
            // Stereo expands in place into fFrame, which has room for two frames' samples.
            if (fChannels == 2)
                speex_decode_stereo_int(s.fFrame.data(), static_cast<int>(fFrameSize), s.fStereo);
            std::memcpy(fChunkBuffer.get() + filled, s.fFrame.data(), frameBytes);
            filled += frameBytes;
            --fFramesLeft;
            rewound = false;
        }
        // The chunk is full with frames still owed: it goes out now, and the next call goes on
        // from the same bits.
        if (fFramesLeft > 0)
            return mHandToBuffer(buffer, fChunkBuffer.get(), filled, true);

        // The next packet; a file that stops without its last packet ends here.
        if (!s.fPacketAtHand && !s.fEnded)
        {
            // No packet at the end of the data marks the sound ended.
            s.fPacketAtHand = mPullPacket(false) == 1;
            s.fEnded = !s.fPacketAtHand;
        }
        if (s.fPacketAtHand)
        {
            speex_bits_read_from(&s.fBits, reinterpret_cast<char*>(s.fPacket.packet),
                                 static_cast<int>(s.fPacket.bytes));
            fFramesLeft += fFramesPerPacket;
            // A packet flagged end-of-stream is still decoded; only the pull after it is skipped.
            s.fEnded = s.fPacket.e_o_s != 0;
            s.fPacketAtHand = false;
            // A packet's frames must all fit after what is filled: with 3000 bytes filled and two
            // 640-byte frames owed, the chunk goes out now unless it holds at least 4280 bytes.
            if (filled > 0 && filled + static_cast<unsigned long>(fFramesLeft) * frameBytes >
                                  kChunkBytes)
                return mHandToBuffer(buffer, fChunkBuffer.get(), filled, true);
            continue;
        }

        // Everything decoded: a looping sound goes on from its first audio packet
        // in this same chunk.
        if (fLoop && !rewound)
        {
            // Rewinding re-reads the headers and leaves the first audio packet at hand, so the
            // loop restarts within this chunk without a gap.
            if (mReadHeaders())
            {
                rewound = true;
                continue;
            }
            // A failed rewind ends the sound as if it were not looping.
            s.fEnded = true;
        }
        // The last partial chunk is handed over; an empty one returns false, marking the end.
        if (filled > 0)
            return mHandToBuffer(buffer, fChunkBuffer.get(), filled, true);
        return false;
    }
}
