#pragma once

// Sample decoders: each turns the stored sample bytes of an audio file into 16-bit
// signed samples in the host's byte order. A decoder belongs to its reader and
// pulls the stored bytes through the reader's mReadBytes, so it never reads past
// the file's sample data.
//
// mGetSamples(buffer, count) writes up to count samples into buffer, which holds
// 2 × count bytes, and returns how many it wrote (0 at the end of the data).
// Samples of several channels come interleaved (left, right for stereo) and count
// counts the samples of all channels. The 8-bit and mu-law decoders work in place:
// they read their bytes into the same buffer and widen them there.

#include <cstdint>
#include <vector>

class tAudioFileBase;

// Swaps the two bytes of each of count 16-bit values in place.
void gByteSwapInt16us(unsigned short* values, unsigned long count);

class tAudioDecompressBase
{
public:
    explicit tAudioDecompressBase(tAudioFileBase& file) : fFile(file) {}
    virtual ~tAudioDecompressBase() = default;
    tAudioDecompressBase(const tAudioDecompressBase&) = delete;
    tAudioDecompressBase& operator=(const tAudioDecompressBase&) = delete;

    virtual long mGetSamples(unsigned char* buffer, long count) = 0;
    // Forgets what was decoded ahead, for a read from the data's start again.
    virtual void mRestart() {}

protected:
    long mReadBytes(unsigned char* buffer, long count);

    tAudioFileBase& fFile;
};

// 8-bit signed PCM: sample = byte × 255.
class tDecompressPcm8Signed : public tAudioDecompressBase
{
public:
    using tAudioDecompressBase::tAudioDecompressBase;
    long mGetSamples(unsigned char* buffer, long count) override;
};

// 8-bit unsigned PCM: sample = (byte - 127) × 255.
class tDecompressPcm8Unsigned : public tAudioDecompressBase
{
public:
    using tAudioDecompressBase::tAudioDecompressBase;
    long mGetSamples(unsigned char* buffer, long count) override;
};

// 16-bit big-endian signed PCM; a trailing odd byte is dropped.
class tDecompressPcm16BigEndianSigned : public tAudioDecompressBase
{
public:
    using tAudioDecompressBase::tAudioDecompressBase;
    long mGetSamples(unsigned char* buffer, long count) override;
};

// 16-bit little-endian signed PCM; a trailing odd byte is dropped.
class tDecompressPcm16LittleEndianSigned : public tAudioDecompressBase
{
public:
    using tAudioDecompressBase::tAudioDecompressBase;
    long mGetSamples(unsigned char* buffer, long count) override;
};

// ITU-T G.711 mu-law, one byte per sample, expanded through a 256-entry table
// that is filled once, whichever thread constructs the first decoder.
class tDecompressG711MuLaw : public tAudioDecompressBase
{
public:
    explicit tDecompressG711MuLaw(tAudioFileBase& file);
    long mGetSamples(unsigned char* buffer, long count) override;

    static short gMuLawDecode(unsigned char byte);
    // Bias 132, samples clipped to 32635; the readers do not use it.
    static unsigned char gMuLawEncode(short sample);

    // The number of bits needed to write each index (0 for 0, 8 for 128 to 255).
    static const unsigned char gNumBitsNeeded[256];

private:
    static void fFillDecodeTable();

    static short gMuLawDecodeTable[256];
};

// The state of one IMA ADPCM channel.
struct tImaState
{
    long fStepIndex = 0; // 0 to 88
    long fPredictor = 0; // the last sample
};

// What both IMA ADPCM layouts share: the IMA ADPCM step, and the delivery of
// decoded packets as interleaved frames. One or two channels; any other count
// delivers nothing.
class tDecompressImaAdpcmBase : public tAudioDecompressBase
{
public:
    tDecompressImaAdpcmBase(tAudioFileBase& file, long channels);

    // Whole frames only, so the channels never slip.
    long mGetSamples(unsigned char* buffer, long count) override;
    void mRestart() override;

    // One step of the IMA ADPCM standard: the nibble's sample, the state advanced.
    static short gImaAdpcmDecode(unsigned char nibble, tImaState& state);
    // The nibble that comes closest to sample; the state advances by decoding it.
    static unsigned char gImaAdpcmEncode(short sample, tImaState& state);

    static const int32_t gStepSizeTable[89];
    static const int32_t gIndexAdjustTable[16];

protected:
    // Decodes the next packet of every channel into fSamples, channel after
    // channel fStride apart; the samples per channel, 0 when the data ends.
    virtual long mDecodeNext() = 0;

    long fChannels;
    tImaState fState[2];
    std::vector<short> fSamples;
    long fStride = 0;

private:
    long fAvailable = 0; // decoded samples per channel
    long fUsed = 0;      // of them delivered
    bool fEnded = false;
};

// IMA ADPCM in Apple's layout: per channel packets of 34 bytes, a 2-byte header
// (predictor in the top 9 bits, step index in the low 7) and 64 samples. A packet
// that comes short or with a step index out of range ends the data.
class tDecompressImaAdpcmMacOS : public tDecompressImaAdpcmBase
{
public:
    static constexpr long kPacketBytes = 34;
    static constexpr long kPacketSamples = 64;

    tDecompressImaAdpcmMacOS(tAudioFileBase& file, long channels);

private:
    long mDecodeNext() override;
    // Decodes the next packet of one channel into out; 64, or 0 at the end.
    long mNextPacket(short* out, tImaState& state);
};

// IMA ADPCM in Microsoft's layout: blocks holding every channel, each channel
// opening with a 4-byte header (first sample, step index), then groups of 4 bytes
// (8 samples) per channel in turn.
class tDecompressImaAdpcmWinOS : public tDecompressImaAdpcmBase
{
public:
    tDecompressImaAdpcmWinOS(tAudioFileBase& file, long samplesPerBlock, long channels);

    // The bytes of one block.
    static long fBlockBytes(long samplesPerBlock, long channels);

private:
    long mDecodeNext() override { return mNextPacket(); }
    // Reads and decodes the next whole block; the samples per channel, 0 at the end.
    long mNextPacket();

    long fSamplesPerBlock;
    long fBlockSize;
    // Grown as bytes arrive, so a block size the data cannot fill costs nothing.
    std::vector<unsigned char> fBlock;
};
