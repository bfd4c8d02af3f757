/*
 * Plays Ogg Vorbis through the OpenAL base by giving libvorbisfile callbacks that read, seek and
 * tell on the sound's engine stream. Loading opens the decoder and accepts only one or two
 * channels at a positive rate. It then either decodes everything into one block and closes the
 * decoder, or keeps the decoder open for streaming. While streaming, mStreamData fills each chunk
 * through mDecode, and mResetStream rewinds the decoder. Both run under the sound's lock when
 * mPlay and the manager's update call them.
 */
#include "Sound/tOggSoundData.h"

#include "IOInterface/tIOInterface.h"
#include "Sound/qAudioStream.h"
#include "Sound/tSoundFileManager.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <vector>

namespace
{

// libvorbisfile reads the engine's stream; a stream that cannot seek (an
// archive member) is read forwards or opened again, so it seeks all the same.
size_t ReadStream(void* buffer, size_t size, size_t count, void* stream)
{
    if (size == 0)
        return 0;
    // The result counts whole items: for size 4 and count 3, reading 10 bytes gives 2, so a short
    // read shows as a short count.
    return static_cast<size_t>(static_cast<tIOInterface*>(stream)->mRead(buffer, size * count)) /
           size;
}

int SeekStream(void* stream, ogg_int64_t offset, int whence)
{
    // The reached position is not needed here, since vorbisfile asks for it through TellStream.
    uint64_t position = 0;
    // vorbisfile expects 0 on success and -1 on failure.
    return qAudioSeekFrom(*static_cast<tIOInterface*>(stream), offset, whence, position) ? 0 : -1;
}

long TellStream(void* stream)
{
    return static_cast<long>(static_cast<tIOInterface*>(stream)->mGetPosition());
}

// The sound deletes a stream it owns.
int CloseStream(void*)
{
    return 0;
}

} // namespace

tOggSoundData::tOggSoundData(tSoundFileManager* manager, const tString& name, bool streaming)
    : tOpenALSoundData(manager, streaming), fDecoder(std::make_unique<OggVorbis_File>())
{
    tOggSoundData::mLoadFile(name);
}

tOggSoundData::tOggSoundData(tSoundFileManager* manager, const tString& name,
                             tIOInterface* stream, bool streaming, bool ownsStream)
    : tOpenALSoundData(manager, streaming), fDecoder(std::make_unique<OggVorbis_File>())
{
    mLoadAudio(name, stream, ownsStream);
}

tOggSoundData::~tOggSoundData()
{
    // The decoder is cleared under the lock, so no refill can reach it, and before mReleaseAll
    // deletes the stream it reads. The base destructor's mReleaseAll then finds nothing left to
    // free.
    tSoundLock lock(*this);
    mCloseDecoder();
    mReleaseAll();
}

const char* tOggSoundData::mErrorString(int code)
{
    switch (code)
    {
    case OV_EVERSION:
        return "Vorbis version mismatch.";
    case OV_EBADHEADER:
        return "Invalid Vorbis header.";
    case OV_ENOTVORBIS:
        return "Not Vorbis data.";
    case OV_EFAULT:
        return "Internal logic fault (bug or heap/stack corruption.";
    case OV_EREAD:
        return "Read from media.";
    default:
        return "Unknown Ogg error.";
    }
}

void tOggSoundData::mCloseDecoder()
{
    // The flag makes ov_clear run only for a decoder that was opened, and only once per open.
    if (fDecoderOpen)
        ov_clear(fDecoder.get());
    fDecoderOpen = false;
}

bool tOggSoundData::mLoadFile(const tString& name)
{
    return mLoadAudio(name, mOpenSoundFile(name), true);
}

bool tOggSoundData::mLoadAudio(const tString&, tIOInterface* stream, bool ownsStream)
{
    tSoundLock lock(*this);
    // A reload starts from nothing: the old decoder is cleared before mReleaseAll lets go of the
    // stream it reads.
    mCloseDecoder();
    mReleaseAll();
    if (!mTakeStream(stream, ownsStream))
        return false;
    const ov_callbacks callbacks = {&ReadStream, &SeekStream, &CloseStream, &TellStream};
    // The stream may already have been read, so it goes back to byte 0 before the headers are
    // parsed. When opening fails, the decoder was never marked open, so only the stream and
    // objects are released.
    if (!qAudioSeek(*fStream, 0) ||
        ov_open_callbacks(fStream, fDecoder.get(), nullptr, 0, callbacks) != 0)
    {
        mReleaseAll();
        return false;
    }
    fDecoderOpen = true;
    const vorbis_info* info = ov_info(fDecoder.get(), -1);
    // Only mono or stereo at a positive rate is accepted, matching the two 16-bit formats
    // mSetFormat can choose.
    if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate < 1)
    {
        mCloseDecoder();
        mReleaseAll();
        return false;
    }
    fValid = true;
    fChannels = info->channels;
    mSetFormat(fChannels);
    fFrequency = static_cast<ALsizei>(info->rate);

    const ogg_int64_t total = ov_pcm_total(fDecoder.get(), -1);
    // A known length past the whole-load limit streams. For example, 10 minutes at 44100 Hz stereo
    // is 26,460,000 frames × 4 bytes = 105,840,000 bytes, which is over 33,554,432. A length of 0
    // or less skips this test and leaves it to the decode loop.
    if (!fStreaming && total > 0 &&
        uint64_t(total) * uint64_t(mFrameBytes()) > tOpenALSoundData::kMaxWholeBytes)
        fStreaming = true;
    if (!fStreaming)
    {
        std::vector<unsigned char> block;
        block.reserve(kChunkBytes);
        constexpr unsigned long kPiece = 32768;
        // The block grows by one piece, takes what was decoded and shrinks back to that size. A
        // result of 0 or less (end, error or change of format) stops the loop and keeps what was
        // gathered.
        for (;;)
        {
            const size_t at = block.size();
            block.resize(at + kPiece);
            const long got = mDecode(block.data() + at, kPiece);
            block.resize(at + static_cast<size_t>(got > 0 ? got : 0));
            if (got <= 0)
                break;
            if (block.size() > tOpenALSoundData::kMaxWholeBytes)
            {
                // Longer than its length said: it streams after all.
                fStreaming = ov_raw_seek(fDecoder.get(), 0) == 0;
                if (!fStreaming)
                    fValid = false;
                break;
            }
        }
        if (!fStreaming && fValid)
        {
            mCloseDecoder();
            mCreateWholeObjects(block.data(), static_cast<unsigned long>(block.size()), false);
        }
    }
    if (fStreaming && fValid)
        mCreateStreamingObjects();
    mMakeSourceRelative();
    return fValid;
}

long tOggSoundData::mDecode(unsigned char* buffer, unsigned long bytes)
{
    for (;;)
    {
        int link = 0;
        // The arguments ask for little-endian, 16-bit, signed samples, the layout of the 16-bit
        // OpenAL formats.
        const long got = ov_read(fDecoder.get(), reinterpret_cast<char*>(buffer),
                                 static_cast<int>(bytes), 0, 2, 1, &link);
        if (got == OV_HOLE)
            continue; // a gap in the pages: decoding goes on after it
        if (got > 0)
        {
            // A chained stream of another format cannot go on in this sound.
            const vorbis_info* info = ov_info(fDecoder.get(), link);
            if (info == nullptr || info->channels != fChannels || info->rate != fFrequency)
                return 0;
        }
        return got;
    }
}

void tOggSoundData::mResetStream()
{
    // Stopping and unqueueing come first, each under its own lock, so no queued buffer still holds
    // samples from before the rewind.
    mStop();
    mUnqueueBuffers();
    tSoundLock lock(*this);
    if (fDecoderOpen)
        ov_raw_seek(fDecoder.get(), 0);
}

bool tOggSoundData::mStreamData(ALuint buffer)
{
    tSoundLock lock(*this);
    if (!fDecoderOpen || fChunkBuffer == nullptr)
        return false;
    unsigned long filled = 0;
    bool rewound = false;
    // The loop fills a whole chunk while samples last. With 40000 bytes left, a looping sound
    // rewinds and the last 25536 bytes come from its start. The rewound flag blocks a second
    // rewind in a row, so a sound that decodes nothing from its start cannot spin forever.
    while (filled < kChunkBytes)
    {
        const long got = mDecode(fChunkBuffer.get() + filled, kChunkBytes - filled);
        if (got > 0)
        {
            filled += static_cast<unsigned long>(got);
            rewound = false;
            continue;
        }
        // The end: a looping sound goes on from the start in this same chunk.
        if (!fLoop || rewound || ov_raw_seek(fDecoder.get(), 0) != 0)
            break;
        rewound = true;
    }
    // Nothing decoded means the stream has ended; otherwise the chunk, which may be short, is
    // handed over as decoded.
    if (filled == 0)
        return false;
    return mHandToBuffer(buffer, fChunkBuffer.get(), filled, false);
}
