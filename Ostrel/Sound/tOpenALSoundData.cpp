/*
 * Plays a sound on one OpenAL source, read through a format reader that gOpenFormat picks for the
 * stream. Loading checks the reader's channels and frames. It keeps the sound whole in one buffer
 * when it is short enough, and streams through two buffers otherwise. While streaming, mPlay fills
 * and queues both buffers; mUpdate then unqueues finished ones, refills them through mStreamData
 * and queues them again. mStop, mPause and the state queries work on the source itself.
 * mReleaseAll tears everything down and is safe to call again on an emptied sound.
 */
#include "Sound/tOpenALSoundData.h"

#include "Application/qApplicationShell.h"
#include "Files/tIOUtils.h"
#include "IOInterface/tIOInterface.h"
#include "Sound/tAudioFile.h"
#include "Sound/tSoundFileManager.h"

#include <algorithm>
#include <cstring>

// The query is an atomic function pointer, so mSetSystemVersionQuery can swap it while another
// thread asks mSoundNeedsToBeConvertedToStereo.
std::atomic<tOpenALSoundData::tSystemVersionQuery> tOpenALSoundData::fSystemVersionQuery{
    &GetSystemVersion};

tOpenALSoundData::tOpenALSoundData(tSoundFileManager* manager, bool streaming)
    : tSoundData(manager), fStreaming(streaming)
{
}

tOpenALSoundData::tOpenALSoundData(tSoundFileManager* manager, const tString& name,
                                   bool streaming)
    : tSoundData(manager), fStreaming(streaming)
{
    // The qualified call makes the base's own loader run, which is what dispatch inside a
    // constructor would pick anyway.
    tOpenALSoundData::mLoadFile(name);
}

tOpenALSoundData::tOpenALSoundData(tSoundFileManager* manager, const tString& name,
                                   tIOInterface* stream, bool streaming, bool ownsStream)
    : tSoundData(manager), fStreaming(streaming)
{
    mLoadAudio(name, stream, ownsStream);
}

tOpenALSoundData::~tOpenALSoundData()
{
    mReleaseAll();
}

void tOpenALSoundData::mSetSystemVersionQuery(tSystemVersionQuery query)
{
    fSystemVersionQuery = query != nullptr ? query : &GetSystemVersion;
}

tIOInterface* tOpenALSoundData::mOpenSoundFile(const tString& name)
{
    tString neutral;
    // A name that cannot be turned into neutral form is searched as given.
    if (!tIOUtils::mNativeToNeutralFileName(name, neutral))
        neutral = name;
    return tIOUtils::mFindAndOpenFileForRead(neutral);
}

bool tOpenALSoundData::mLoadFile(const tString& name)
{
    return mLoadAudio(name, mOpenSoundFile(name), true);
}

bool tOpenALSoundData::mLoadAudio(const tString&, tIOInterface* stream, bool ownsStream)
{
    tSoundLock lock(*this);
    mReleaseAll();
    // mTakeStream has already let go of an unreadable stream, so nothing more is freed here.
    if (!mTakeStream(stream, ownsStream))
        return false;
    // The reader never owns the stream: the sound does, so that a stream no
    // reader recognises is let go the same way as one a reader refused.
    fAudioFile = gOpenFormat(fStream, false);
    const long channels = fAudioFile != nullptr ? fAudioFile->mGetNumChannels() : 0;
    const long frames = fAudioFile != nullptr ? fAudioFile->mGetNumSamples() : -1;
    // A missing reader counts as 0 channels, so it fails the same test as an unsupported channel
    // count or a negative frame count.
    if (channels < 1 || channels > 2 || frames < 0)
    {
        mReleaseAll();
        return false;
    }
    fValid = true;
    mSetFormat(channels);
    fFrequency = static_cast<ALsizei>(fAudioFile->mGetFrequency());

    // frameBytes is 2 for mono and 4 for stereo, so a 65536-byte chunk holds 32768 or 16384
    // frames.
    const unsigned long frameBytes = static_cast<unsigned long>(mFrameBytes());
    const unsigned long chunkFrames = kChunkBytes / frameBytes;
    const uint64_t wholeBytes = uint64_t(frames) * frameBytes;
    if (!fStreaming && wholeBytes > kMaxWholeBytes)
        fStreaming = true;

    std::unique_ptr<unsigned char[]> whole;
    const unsigned char* samples = nullptr;
    unsigned long bytes = 0;
    if (fStreaming)
    {
        // One chunk's worth tells whether the sound needs streaming at all.
        fChunkBuffer.reset(new unsigned char[kChunkBytes]);
        // A sound shorter than one chunk is played whole from the chunk buffer, and the reader is
        // rewound either way so streaming starts from frame 0.
        const unsigned long read = mReadFrames(fChunkBuffer.get(), chunkFrames);
        if (read < chunkFrames)
        {
            fStreaming = false;
            samples = fChunkBuffer.get();
            bytes = read * frameBytes;
        }
        fAudioFile->mResetSamplePosition();
    }
    else
    {
        // At least one byte is allocated, so a sound of zero frames still gets a real block.
        whole.reset(new unsigned char[std::max<uint64_t>(wholeBytes, 1)]);
        // The reader may deliver fewer frames than it announced; only what it gave is handed over.
        bytes = mReadFrames(whole.get(), static_cast<unsigned long>(frames)) * frameBytes;
        samples = whole.get();
    }

    if (fStreaming)
        mCreateStreamingObjects();
    else
    {
        mCreateWholeObjects(samples, bytes, true);
        // The chunk buffer is freed only after the samples it may hold are in the OpenAL buffer.
        fChunkBuffer.reset();
    }
    mMakeSourceRelative();
    return fValid;
}

unsigned long tOpenALSoundData::mReadFrames(unsigned char* buffer, unsigned long frames)
{
    const unsigned long frameBytes = static_cast<unsigned long>(mFrameBytes());
    unsigned long done = 0;
    // A reader may return fewer frames than asked, so reading repeats until the request is met or
    // it gives 0 or less.
    while (done < frames)
    {
        const long got = fAudioFile->mGetSamples(buffer + done * frameBytes, frames - done);
        if (got <= 0)
            break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

void tOpenALSoundData::mSetFormat(long channels)
{
    fFormat = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

bool tOpenALSoundData::mTakeStream(tIOInterface* stream, bool ownsStream)
{
    fStream = stream;
    fOwnsStream = ownsStream;
    // The stream is kept if it is already open or can be opened; otherwise mReleaseStream deletes
    // it when owned.
    if (fStream != nullptr && (fStream->mIsOpenForRead() || fStream->mOpenForRead()))
        return true;
    mReleaseStream();
    return false;
}

void tOpenALSoundData::mReleaseStream()
{
    if (fOwnsStream)
        delete fStream;
    fStream = nullptr;
}

void tOpenALSoundData::mReleaseAll()
{
    tSoundLock lock(*this);
    if (fSource != 0)
    {
        // The source is stopped and its buffer detached before anything is deleted, since OpenAL
        // refuses to delete a buffer still attached to a source. Each error check also clears the
        // pending error.
        alSourceStop(fSource);
        alSourcei(fSource, AL_BUFFER, 0);
        alDeleteSources(1, &fSource);
        checkForNoOpenALErrors();
        fSource = 0;
    }
    for (ALuint& buffer : fBuffers)
        if (buffer != 0)
        {
            alDeleteBuffers(1, &buffer);
            checkForNoOpenALErrors();
            buffer = 0;
        }
    delete fAudioFile;
    fAudioFile = nullptr;
    mReleaseStream();
    fChunkBuffer.reset();
    fStereoBuffer.reset();
    fStereoBufferBytes = 0;
    fValid = false;
    fPlaying = false;
    fPaused = false;
    fStreamRunning = false;
}

void tOpenALSoundData::mCreateStreamingObjects()
{
    // A failure only clears fValid; the chunk buffer is allocated here only when loading did not
    // already make one.
    alGenBuffers(2, fBuffers);
    if (!checkForNoOpenALErrors())
        fValid = false;
    alGenSources(1, &fSource);
    if (!checkForNoOpenALErrors())
        fValid = false;
    if (fChunkBuffer == nullptr)
        fChunkBuffer.reset(new unsigned char[kChunkBytes]);
}

void tOpenALSoundData::mCreateWholeObjects(const unsigned char* samples, unsigned long bytes,
                                           bool allowStereoCopy)
{
    alGenBuffers(1, &fBuffers[0]);
    // Each step combines with fValid, so a single OpenAL error leaves the sound invalid but still
    // lets later objects be created and released normally.
    fValid = checkForNoOpenALErrors() && fValid;
    // A sound of no frames still gets its (empty) buffer: it plays and ends at once.
    static const unsigned char kNothing[4] = {};
    if (fValid && !mHandToBuffer(fBuffers[0], bytes > 0 ? samples : kNothing, bytes,
                                 allowStereoCopy))
        fValid = false;
    alGenSources(1, &fSource);
    fValid = checkForNoOpenALErrors() && fValid;
    if (fValid)
    {
        alSourcei(fSource, AL_BUFFER, static_cast<ALint>(fBuffers[0]));
        fValid = checkForNoOpenALErrors();
    }
    // Once the buffer holds the samples, the stereo copy is no longer needed.
    fStereoBuffer.reset();
    fStereoBufferBytes = 0;
}

void tOpenALSoundData::mMakeSourceRelative()
{
    if (fSource == 0)
        return;
    // Paired with the manager's AL_NONE distance model, a relative source at OpenAL's default
    // position plays at the listener at full gain.
    alSourcei(fSource, AL_SOURCE_RELATIVE, AL_TRUE);
    checkForNoOpenALErrors();
}

bool tOpenALSoundData::mHandToBuffer(ALuint buffer, const unsigned char* samples,
                                     unsigned long bytes, bool allowStereoCopy)
{
    if (allowStereoCopy && mSoundNeedsToBeConvertedToStereo())
    {
        // The stereo block is sized for at least one chunk, so streaming reuses it. A 65536-byte
        // mono chunk becomes 131072 bytes of stereo.
        mPerformMonoToStereoConversion(samples, bytes, std::max(bytes, kChunkBytes));
        alBufferData(buffer, fStereoFormat, fStereoBuffer.get(), static_cast<ALsizei>(2 * bytes),
                     fFrequency);
    }
    else
        alBufferData(buffer, fFormat, samples, static_cast<ALsizei>(bytes), fFrequency);
    return checkForNoOpenALErrors();
}

ALint tOpenALSoundData::mSourceState() const
{
    // With no source, or when the query fails, the state reads AL_INITIAL, which counts as neither
    // playing nor paused.
    ALint state = AL_INITIAL;
    if (fSource != 0)
    {
        alGetSourcei(fSource, AL_SOURCE_STATE, &state);
        if (!checkForNoOpenALErrors())
            state = AL_INITIAL;
    }
    return state;
}

bool tOpenALSoundData::mPlay(bool loop, tFinishedCallback finished, void* userData)
{
    tSoundLock lock(*this);
    if (!fValid)
        return false;
    // Resuming a paused source keeps its loop setting and its entry in the manager; the callback
    // arguments go unused on this path.
    if (mSourceState() == AL_PAUSED)
    {
        alSourcePlay(fSource);
        fPlaying = checkForNoOpenALErrors();
        if (fPlaying)
            fPaused = false;
        return fPlaying;
    }
    fLoop = loop;
    if (fStreaming)
    {
        mResetStream();
        // The first chunk must fill. A second chunk may be missing when a non-looping sound ends
        // within one chunk, and then only one buffer is queued.
        if (!mStreamData(fBuffers[0]))
            return false;
        const ALsizei filled = mStreamData(fBuffers[1]) ? 2 : 1;
        alSourceQueueBuffers(fSource, filled, fBuffers);
        if (!checkForNoOpenALErrors())
            return false;
        fStreamRunning = true;
    }
    else
    {
        alSourcei(fSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        checkForNoOpenALErrors();
    }
    alSourcePlay(fSource);
    fPlaying = checkForNoOpenALErrors();
    if (fPlaying)
    {
        fPaused = false;
        // Registering replaces any earlier entry for this sound, and the replaced entry's finished
        // callback runs.
        if (fManager != nullptr)
            fManager->mAddToActiveSounds(this, finished, userData);
    }
    return fPlaying;
}

bool tOpenALSoundData::mStop()
{
    tSoundLock lock(*this);
    if (!fValid)
        return false;
    // The flags are cleared first so an update running after this stop neither refills nor
    // restarts the source. Unqueueing works only after the stop has marked every buffer processed.
    fPlaying = false;
    fPaused = false;
    fStreamRunning = false;
    alSourceStop(fSource);
    const bool stopped = checkForNoOpenALErrors();
    const bool unqueued = mUnqueueBuffers();
    return stopped && unqueued;
}

bool tOpenALSoundData::mPause()
{
    tSoundLock lock(*this);
    if (!fValid)
        return false;
    fPlaying = false;
    fPaused = true;
    alSourcePause(fSource);
    return checkForNoOpenALErrors();
}

bool tOpenALSoundData::mIsPlaying() const
{
    tSoundLock lock(*this);
    return fValid && mSourceState() == AL_PLAYING;
}

bool tOpenALSoundData::mIsPaused() const
{
    tSoundLock lock(*this);
    return fValid && mSourceState() == AL_PAUSED;
}

bool tOpenALSoundData::mUpdate()
{
    if (!fValid)
        return false;
    // After a stream has ended, its queued buffers play out, and the sound stays active until the
    // source stops.
    if (!fStreamRunning)
        return mIsPlaying() || mIsPaused();
    ALint processed = 0;
    alGetSourcei(fSource, AL_BUFFERS_PROCESSED, &processed);
    if (!checkForNoOpenALErrors())
        processed = 0;
    bool result = true;
    // Each processed buffer is unqueued even after a refill fails; only the refill and requeue are
    // skipped from then on.
    for (ALint i = 0; i < processed; ++i)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(fSource, 1, &buffer);
        if (!checkForNoOpenALErrors() || !fStreamRunning)
            continue;
        result = mStreamData(buffer);
        if (result)
        {
            alSourceQueueBuffers(fSource, 1, &buffer);
            result = checkForNoOpenALErrors();
        }
        fStreamRunning = result;
    }
    // A source that ran dry before its refill stops; it goes on from the refill.
    if (fStreamRunning && fPlaying && mSourceState() != AL_PLAYING)
    {
        alSourcePlay(fSource);
        checkForNoOpenALErrors();
    }
    return result;
}

bool tOpenALSoundData::mSetVolume(float gain)
{
    tSoundLock lock(*this);
    if (!fValid)
        return false;
    alSourcef(fSource, AL_GAIN, gain);
    return checkForNoOpenALErrors();
}

float tOpenALSoundData::mGetVolume() const
{
    tSoundLock lock(*this);
    // Without a valid source, the base's full volume of 1.0 is returned.
    if (!fValid)
        return tSoundData::mGetVolume();
    ALfloat gain = 1.0f;
    alGetSourcef(fSource, AL_GAIN, &gain);
    return checkForNoOpenALErrors() ? gain : tSoundData::mGetVolume();
}

void tOpenALSoundData::mResetStream()
{
    {
        tSoundLock lock(*this);
        // Rewinding the reader first means the next mStreamData reads from frame 0. mStop already
        // unqueues, so the second unqueue finds an empty queue.
        if (fAudioFile != nullptr)
            fAudioFile->mResetSamplePosition();
    }
    mStop();
    mUnqueueBuffers();
}

bool tOpenALSoundData::mStreamData(ALuint buffer)
{
    tSoundLock lock(*this);
    if (fAudioFile == nullptr || fChunkBuffer == nullptr)
        return false;
    const unsigned long frameBytes = static_cast<unsigned long>(mFrameBytes());
    const unsigned long chunkFrames = kChunkBytes / frameBytes;
    unsigned long frames = 0;
    bool rewound = false;
    for (;;)
    {
        const unsigned long got =
            mReadFrames(fChunkBuffer.get() + frames * frameBytes, chunkFrames - frames);
        frames += got;
        if (got > 0)
            rewound = false;
        // A looping sound goes on from its first frame in this same chunk, so no
        // short chunk at the loop point can let the source run dry.
        if (frames == chunkFrames || !fLoop || rewound || !fAudioFile->mResetSamplePosition())
            break;
        rewound = true;
    }
    if (frames == 0)
        return false;
    return mHandToBuffer(buffer, fChunkBuffer.get(), frames * frameBytes, true);
}

bool tOpenALSoundData::mUnqueueBuffers()
{
    tSoundLock lock(*this);
    // A sound loaded whole has no queue, so there is nothing to take off.
    if (!fStreaming || fSource == 0)
        return true;
    ALint queued = 0;
    alGetSourcei(fSource, AL_BUFFERS_QUEUED, &queued);
    bool ok = checkForNoOpenALErrors();
    for (ALint i = 0; ok && i < queued; ++i)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(fSource, 1, &buffer);
        ok = checkForNoOpenALErrors();
    }
    if (!ok)
    {
        // A source that never started keeps its queue pending: detaching clears it.
        alSourcei(fSource, AL_BUFFER, 0);
        ok = checkForNoOpenALErrors();
    }
    return ok;
}

bool tOpenALSoundData::mSoundNeedsToBeConvertedToStereo() const
{
    if (fFormat != AL_FORMAT_MONO16 && fFormat != AL_FORMAT_MONO8)
        return false;
    unsigned major = 0, minor = 0, bugFix = 0;
    // Only a query answering major 10 and minor 3 turns on the copy; any other version hands mono
    // samples over as they are.
    fSystemVersionQuery.load()(&major, &minor, &bugFix);
    return major == 10 && minor == 3;
}

void tOpenALSoundData::mPerformMonoToStereoConversion(const unsigned char* samples,
                                                      unsigned long bytes,
                                                      unsigned long bufferBytes)
{
    tSoundLock lock(*this);
    // The input is clamped to what the stereo block was sized for, and the block is reallocated
    // only when it is too small.
    bytes = std::min(bytes, bufferBytes);
    if (fStereoBuffer == nullptr || fStereoBufferBytes < 2 * bufferBytes)
    {
        fStereoBuffer.reset(new unsigned char[2 * bufferBytes]);
        fStereoBufferBytes = 2 * bufferBytes;
    }
    unsigned char* out = fStereoBuffer.get();
    if (fFormat == AL_FORMAT_MONO8)
    {
        for (unsigned long i = 0; i < bytes; ++i)
        {
            out[2 * i] = samples[i];
            out[2 * i + 1] = samples[i];
        }
        fStereoFormat = AL_FORMAT_STEREO8;
    }
    else if (fFormat == AL_FORMAT_MONO16)
    {
        // Each 2-byte sample is written twice: input bytes 2..3 become output bytes 4..5 and 6..7.
        // An odd trailing byte is dropped.
        for (unsigned long i = 0; i + 1 < bytes; i += 2)
        {
            std::memcpy(out + 2 * i, samples + i, 2);
            std::memcpy(out + 2 * i + 2, samples + i, 2);
        }
        fStereoFormat = AL_FORMAT_STEREO16;
    }
}
