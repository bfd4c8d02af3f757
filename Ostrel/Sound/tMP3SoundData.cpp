/*
 * Plays an MP3 as a streamed OpenAL sound, decoded by libmpg123 through read and seek callbacks
 * over the engine's tIOInterface. mLoadAudio takes the stream, limits the handle to 16-bit signed
 * output and keeps the first frame's rate and channel count. mStreamData fills one chunk per
 * buffer, and mResetStream or a loop seek back to sample 0, all under tSoundLock.
 */
#include "Sound/tMP3SoundData.h"

#include "IOInterface/tIOInterface.h"
#include "Sound/qAudioStream.h"
#include "Sound/tSoundFileManager.h"

#include <mpg123.h>

#include <cstdio>
#include <mutex>

namespace
{

mpg123_handle* Handle(void* decoder)
{
    return static_cast<mpg123_handle*>(decoder);
}

ssize_t ReadStream(void* stream, void* buffer, size_t bytes)
{
    return static_cast<ssize_t>(static_cast<tIOInterface*>(stream)->mRead(buffer, bytes));
}

// A stream that cannot seek (an archive member) is read forwards or opened
// again, so it seeks all the same.
off_t SeekStream(void* stream, off_t offset, int whence)
{
    uint64_t position = 0;
    // The new absolute position, or -1 on failure, as libmpg123's seek callback expects.
    if (!qAudioSeekFrom(*static_cast<tIOInterface*>(stream), offset, whence, position))
        return -1;
    return static_cast<off_t>(position);
}

} // namespace

tMP3SoundData::tMP3SoundData(tSoundFileManager* manager, const tString& name, bool)
    : tOpenALSoundData(manager, true)
{
    // The streaming flag is ignored; mLoadAudio always streams.
    tMP3SoundData::mLoadFile(name);
}

tMP3SoundData::tMP3SoundData(tSoundFileManager* manager, const tString& name,
                             tIOInterface* stream, bool, bool ownsStream)
    : tOpenALSoundData(manager, true)
{
    mLoadAudio(name, stream, ownsStream);
}

tMP3SoundData::~tMP3SoundData()
{
    tSoundLock lock(*this);
    // The handle goes first, while the stream it reads is still held.
    mCloseDecoder();
    mReleaseAll();
}

void tMP3SoundData::mCloseDecoder()
{
    if (fDecoder != nullptr)
        mpg123_delete(Handle(fDecoder));
    fDecoder = nullptr;
}

bool tMP3SoundData::mLoadFile(const tString& name)
{
    return mLoadAudio(name, mOpenSoundFile(name), true);
}

bool tMP3SoundData::mLoadAudio(const tString&, tIOInterface* stream, bool ownsStream)
{
    static std::once_flag initialised;
    // The library's global setup runs once per process, even across loading threads.
    std::call_once(initialised, [] { mpg123_init(); });

    tSoundLock lock(*this);
    mCloseDecoder();
    mReleaseAll();
    fStreaming = true;
    if (!mTakeStream(stream, ownsStream) || !qAudioSeek(*fStream, 0))
    {
        mReleaseAll();
        return false;
    }
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    fDecoder = handle;
    if (handle == nullptr)
    {
        mReleaseAll();
        return false;
    }
    // Every rate, mono or stereo, always as 16-bit signed samples.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clears every output format, so the loop leaves only 16-bit signed mono or stereo at each
    // supported rate.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_replace_reader_handle(handle, &ReadStream, &SeekStream, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle, fStream) != MPG123_OK ||
        mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK ||
        encoding != MPG123_ENC_SIGNED_16 || channels < 1 || channels > 2 || rate < 1)
    {
        mCloseDecoder();
        mReleaseAll();
        return false;
    }
    fValid = true;
    fChannels = channels;
    mSetFormat(channels);
    fFrequency = static_cast<ALsizei>(rate);
    mCreateStreamingObjects();
    mMakeSourceRelative();
    return fValid;
}

void tMP3SoundData::mResetStream()
{
    // Stopped and unqueued first, so no buffer from the old position plays after the seek.
    mStop();
    mUnqueueBuffers();
    tSoundLock lock(*this);
    if (fDecoder != nullptr)
        mpg123_seek(Handle(fDecoder), 0, SEEK_SET);
}

bool tMP3SoundData::mStreamData(ALuint buffer)
{
    tSoundLock lock(*this);
    if (fDecoder == nullptr || fChunkBuffer == nullptr)
        return false;
    mpg123_handle* handle = Handle(fDecoder);
    unsigned long filled = 0;
    bool rewound = false;
    while (filled < kChunkBytes)
    {
        size_t done = 0;
        int result = mpg123_read(handle, fChunkBuffer.get() + filled, kChunkBytes - filled, &done);
        filled += static_cast<unsigned long>(done);
        if (result == MPG123_NEW_FORMAT)
        {
            // Another rate or channel count cannot go on in this sound.
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle, &rate, &channels, &encoding);
            if (rate == fFrequency && channels == fChannels && encoding == MPG123_ENC_SIGNED_16)
                continue;
            result = MPG123_DONE;
        }
        if (done > 0)
            rewound = false;
        // An error or an empty read is handled as the end.
        if (result == MPG123_OK && done > 0)
            continue;
        // The end, or a stream that gives nothing more: a looping sound goes on
        // from its start in this same chunk.
        if (!fLoop || rewound || mpg123_seek(handle, 0, SEEK_SET) < 0)
            break;
        rewound = true;
    }
    if (filled == 0)
        return false;
    return mHandToBuffer(buffer, fChunkBuffer.get(), filled, false);
}
