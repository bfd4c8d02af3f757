#pragma once

#include "Sound/tSoundData.h"

#include <AL/al.h>

#include <atomic>
#include <cstdint>
#include <memory>

class tAudioFileBase;
class tIOInterface;

// A sound played through one OpenAL source: the samples of a WAVE, AIFF or AU
// file, loaded whole into one buffer, or streamed through two buffers of one
// chunk each that the manager's update refills while the source plays. The Ogg
// Vorbis, Speex and MP3 sounds replace the loading and the refill and keep the
// rest.
//
// Every decoder hands out 16-bit samples, so a sound is 16-bit mono or stereo;
// a file of more channels is not valid.
class tOpenALSoundData : public tSoundData
{
public:
    static constexpr unsigned long kChunkBytes = 65536;
    // A sound loaded whole holds at most this many bytes of samples; a longer
    // one streams.
    static constexpr uint64_t kMaxWholeBytes = 32u << 20;

    using tSystemVersionQuery = void (*)(unsigned* major, unsigned* minor, unsigned* bugFix);

    // Loads nothing.
    tOpenALSoundData(tSoundFileManager* manager, bool streaming);
    // Loads the named file through the asset search.
    tOpenALSoundData(tSoundFileManager* manager, const tString& name, bool streaming);
    // Loads the stream; with ownsStream the sound deletes it.
    tOpenALSoundData(tSoundFileManager* manager, const tString& name, tIOInterface* stream,
                     bool streaming, bool ownsStream);
    ~tOpenALSoundData() override;

    bool mPlay(bool loop, tFinishedCallback finished, void* userData) override;
    bool mStop() override;
    bool mPause() override;
    bool mIsPlaying() const override;
    bool mIsPaused() const override;
    // Called with the manager's lock held: refills the buffers the source has
    // finished and restarts a source that ran dry. False once the stream has
    // ended (or, loaded whole, once the sound no longer plays).
    bool mUpdate() override;
    bool mSetVolume(float gain) override;
    float mGetVolume() const override;
    bool mLoadFile(const tString& name) override;

    // Reads the stream's sound; what the sound held before is let go first.
    // A stream that is not taken (ownsStream false) must outlive the sound.
    bool mLoadAudio(const tString& name, tIOInterface* stream, bool ownsStream);

    // Back to the first frame, stopped, with no buffer queued.
    virtual void mResetStream();
    // Fills the buffer with the next chunk; false when nothing more comes.
    virtual bool mStreamData(ALuint buffer);
    // Takes every buffer off a streaming source (which must be stopped).
    virtual bool mUnqueueBuffers();

    // A mono sound on a system whose OpenAL plays mono badly (version 10.3) is
    // handed over as stereo.
    bool mSoundNeedsToBeConvertedToStereo() const;
    // Writes each sample twice into the stereo buffer, made for bufferBytes of
    // mono input.
    void mPerformMonoToStereoConversion(const unsigned char* samples, unsigned long bytes,
                                        unsigned long bufferBytes);

    bool mIsStreaming() const { return fStreaming; }
    ALuint mGetSource() const { return fSource; }
    ALenum mGetFormat() const { return fFormat; }
    ALsizei mGetFrequency() const { return fFrequency; }

    // The query behind mSoundNeedsToBeConvertedToStereo; null gives back the
    // system's own (GetSystemVersion).
    static void mSetSystemVersionQuery(tSystemVersionQuery query);

protected:
    // The named file through the asset search (neutral path form), for the sound
    // to own; null when it is not found.
    static tIOInterface* mOpenSoundFile(const tString& name);
    // Frames of 16-bit samples: 2 bytes per channel.
    long mFrameBytes() const { return fFormat == AL_FORMAT_STEREO16 ? 4 : 2; }
    void mSetFormat(long channels);
    // Takes the stream, opening it for reading when it is not; false (the stream
    // let go) when it cannot be read.
    bool mTakeStream(tIOInterface* stream, bool ownsStream);
    void mReleaseStream();
    // Everything the sound holds: OpenAL objects, reader, stream, blocks.
    void mReleaseAll();
    // Two buffers, a source and the chunk buffer; valid stays set only without
    // an OpenAL error.
    void mCreateStreamingObjects();
    // One buffer holding the samples, attached to a new source.
    void mCreateWholeObjects(const unsigned char* samples, unsigned long bytes,
                             bool allowStereoCopy);
    void mMakeSourceRelative();
    // Hands samples to a buffer at the sound's rate, as stereo when the system
    // needs that and allowStereoCopy is set; true without an OpenAL error.
    bool mHandToBuffer(ALuint buffer, const unsigned char* samples, unsigned long bytes,
                       bool allowStereoCopy);
    // The source's state, AL_INITIAL when it cannot be read.
    ALint mSourceState() const;

    tAudioFileBase* fAudioFile = nullptr;
    tIOInterface* fStream = nullptr;
    bool fOwnsStream = true;
    bool fStreaming;
    bool fStreamRunning = false;
    ALuint fBuffers[2] = {0, 0};
    ALuint fSource = 0;
    ALenum fFormat = AL_FORMAT_MONO16;
    ALsizei fFrequency = 0;
    std::unique_ptr<unsigned char[]> fStereoBuffer;
    unsigned long fStereoBufferBytes = 0;
    ALenum fStereoFormat = AL_FORMAT_STEREO16;
    bool fPlaying = false;
    bool fPaused = false;
    std::unique_ptr<unsigned char[]> fChunkBuffer;

private:
    // Up to frames frames from the reader, as many as it has.
    unsigned long mReadFrames(unsigned char* buffer, unsigned long frames);

    static std::atomic<tSystemVersionQuery> fSystemVersionQuery;
};
