#pragma once

// The engine's readers of uncompressed-container sound files (RIFF WAVE, AIFF
// and AIFF-C, Sun/NeXT AU). gOpenFormat recognises the format from the first
// bytes of a stream and returns a reader; the reader finds the sample format,
// rate, channels and where the samples lie, and attaches a sample decoder that
// hands out 16-bit samples.
//
// Readers work over any stream: one that cannot seek (an archive member) is read
// forwards to skip and opened again from its start to go back.
//
// Sizes a file states are held to what the stream holds: sample data that claims
// more bytes than follow it reads to the stream's end, and a header chunk that
// claims more ends the walk. A reader is used by one thread at a time.

#include "Sound/tAudioDecompress.h"

#include <cstdint>

class tIOInterface;

struct tAudioFileHeaderInfo
{
    long fSampleCount = -1;
    long fFrequency = 22050;
    long fChannels = 1;
    long fCompressionMode = 2;
};

// How the samples are stored; each mode has its decoder.
enum eAudioCompressionMode : long
{
    kCompressionPcm8Unsigned = 0,      // WAVE
    kCompressionPcm8Signed = 1,        // AIFF, AU
    kCompressionPcm16LittleEndian = 2, // WAVE
    kCompressionPcm16BigEndian = 3,    // AIFF, AU
    kCompressionMuLaw = 4,             // WAVE, AIFF, AU
    kCompressionImaAdpcmMacOS = 8,     // AIFF-C "ima4"
    kCompressionImaAdpcmWinOS = 9,     // WAVE
};

class tAudioFileBase
{
public:
    // Reads up to count bytes of sample data; the bytes read. Decoders read here.
    virtual long mReadBytes(unsigned char* buffer, long count) = 0;
    // Drops the decoder and the stream (deleted when owned).
    virtual void mClear() = 0;
    virtual ~tAudioFileBase() = default;
    // Takes the stream (deleted with the reader when owned) and reads its header;
    // info, when given, presets the header fields. False when the stream is null or
    // closed (then not taken) or holds no sound this reader reads
    // (then an owned stream is deleted, and the reader holds none).
    virtual bool mLoadFile(tIOInterface* stream, tAudioFileHeaderInfo* info, bool ownsStream) = 0;
    virtual bool mGetAudioFileHeaderInfo(tAudioFileHeaderInfo& info) = 0;
    // Frames (samples per channel); -1 when not valid.
    virtual long mGetNumSamples() = 0;
    // Bytes of one decoded sample: always 2, every decoder writes 16-bit samples.
    virtual long mGetSampleSize() = 0;
    virtual long mGetNumChannels() = 0;
    virtual long mGetFrequency() = 0;
    // Back to the first frame; false without a stream or when the stream cannot
    // get there.
    virtual bool mResetSamplePosition() = 0;
    // Decodes up to frames frames into buffer, which holds frames × 2 × channels
    // bytes; the frames delivered, 0 at the end.
    virtual long mGetSamples(unsigned char* buffer, unsigned long frames) = 0;

protected:
    tAudioFileBase() = default;
    tAudioFileBase(const tAudioFileBase&) = delete;
    tAudioFileBase& operator=(const tAudioFileBase&) = delete;
};

// Everything but the reading of a format's header, which each format's
// mInitialize does, ending in mStartSampleData.
class tStandardAudioFile : public tAudioFileBase
{
public:
    // Header channels and rates outside these are refused.
    static constexpr long kMaxChannels = 8;
    static constexpr long kMaxFrequency = 384000;

    // The container begins at the stream's position now; the header is read on
    // the first query.
    explicit tStandardAudioFile(tIOInterface* stream = nullptr,
                                tAudioFileHeaderInfo* info = nullptr, bool ownsStream = true);
    ~tStandardAudioFile() override;

    long mReadBytes(unsigned char* buffer, long count) override;
    void mClear() override;
    bool mLoadFile(tIOInterface* stream, tAudioFileHeaderInfo* info, bool ownsStream) override;
    bool mGetAudioFileHeaderInfo(tAudioFileHeaderInfo& info) override;
    long mGetNumSamples() override;
    long mGetSampleSize() override;
    long mGetNumChannels() override;
    long mGetFrequency() override;
    bool mResetSamplePosition() override;
    long mGetSamples(unsigned char* buffer, unsigned long frames) override;

    // A decoder is attached, or the header reads now.
    virtual bool mValid();
    virtual bool mInitialize() = 0;
    virtual long mGetSoundCompressionMode();

protected:
    // Starts the sample data at the stream's position: checks the channels and the
    // rate, holds the stated data size to the stream, sets the sample count and
    // attaches the mode's decoder. samplesPerBlock is for Microsoft IMA ADPCM.
    bool mStartSampleData(long mode, uint32_t channels, uint32_t frequency, uint64_t dataSize,
                          long samplesPerBlock = 0);

    tIOInterface* fStream = nullptr;
    bool fOwnsStream = true;
    long fSampleCount = -1;
    long fFrequency = 22050;
    long fChannels = 1;
    long fCompressionMode = kCompressionPcm16LittleEndian;
    tAudioDecompressBase* fDecoder = nullptr;
    uint64_t fDataStart = 0;
    uint64_t fDataSize = 0;
    uint64_t fPosition = 0;
    uint64_t fStartOffset = 0;

private:
    void mApply(const tAudioFileHeaderInfo* info);
    void mDeleteDecoder();
};

// A reader for the stream's format, given the stream by mLoadFile; null for a null
// or closed stream, a format none reads, or a header its reader refuses. The stream
// is deleted (when owned) only in the last case: when no format answers, it is left
// to the caller.
tAudioFileBase* gOpenFormat(tIOInterface* stream, bool ownsStream);

// The first bytes of the stream, read from position 0.
bool gIsAiffFile(tIOInterface& stream); // "FORM", 4 bytes, "AIFF" or "AIFC"
bool gIsWaveFile(tIOInterface& stream); // "RIFF", 4 bytes, "WAVE"
bool gIsAuFile(tIOInterface& stream);   // ".snd"
