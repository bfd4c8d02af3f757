/*
 * Decoders that turn a sound file's bytes into native 16-bit samples in the caller's buffer. Each
 * mGetSamples reads through mReadBytes and returns the number of samples written. The buffer must
 * hold 2 bytes for each requested sample, since the samples are widened in place. The PCM and
 * mu-law decoders keep no state between calls. The IMA ADPCM decoders keep a predictor and step
 * index for each channel and a block of decoded samples for each channel, which mGetSamples
 * interleaves into the buffer. mRestart clears that state.
 */
#include "Sound/tAudioDecompress.h"

#include "Sound/tAudioFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>

namespace
{

// memcpy writes the sample without needing an aligned address, in the host's byte order; the cast
// keeps the low 16 bits of value.
void putSample(unsigned char* buffer, long index, long value)
{
    const int16_t sample = static_cast<int16_t>(value);
    std::memcpy(buffer + 2 * index, &sample, 2);
}

} // namespace

void gByteSwapInt16us(unsigned short* values, unsigned long count)
{
    // Swaps the two bytes of each value in place.
    for (unsigned long i = 0; i < count; ++i)
        values[i] = static_cast<unsigned short>(values[i] << 8 | values[i] >> 8);
}

long tAudioDecompressBase::mReadBytes(unsigned char* buffer, long count)
{
    return fFile.mReadBytes(buffer, count);
}

// The bytes are read into the buffer's second half and widened from the front:
// sample i lands on bytes 2i and 2i + 1, never past byte i of the second half
// still to be read.
long tDecompressPcm8Signed::mGetSamples(unsigned char* buffer, long count)
{
    if (count <= 0)
        return 0;
    const long got = mReadBytes(buffer + count, count);
    for (long i = 0; i < got; ++i)
        putSample(buffer, i, static_cast<signed char>(buffer[count + i]) * 255);
    return got;
}

long tDecompressPcm8Unsigned::mGetSamples(unsigned char* buffer, long count)
{
    if (count <= 0)
        return 0;
    const long got = mReadBytes(buffer + count, count);
    for (long i = 0; i < got; ++i)
        putSample(buffer, i, (long(buffer[count + i]) - 127) * 255);
    return got;
}

long tDecompressPcm16BigEndianSigned::mGetSamples(unsigned char* buffer, long count)
{
    if (count <= 0)
        return 0;
    // An odd trailing byte is dropped by the division and is not counted.
    const long samples = mReadBytes(buffer, 2 * count) / 2;
    // The bytes of each pair are swapped so the low byte comes first.
    for (long i = 0; i < samples; ++i)
        std::swap(buffer[2 * i], buffer[2 * i + 1]);
    return samples;
}

long tDecompressPcm16LittleEndianSigned::mGetSamples(unsigned char* buffer, long count)
{
    if (count <= 0)
        return 0;
    const long samples = mReadBytes(buffer, 2 * count) / 2;
    // The host's order is little-endian; a big-endian host turns them round.
    if constexpr (std::endian::native == std::endian::big)
        for (long i = 0; i < samples; ++i)
            std::swap(buffer[2 * i], buffer[2 * i + 1]);
    return samples;
}

// ---- G.711 mu-law ----

short tDecompressG711MuLaw::gMuLawDecodeTable[256];

const unsigned char tDecompressG711MuLaw::gNumBitsNeeded[256] = {
    0, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};

namespace
{
std::once_flag gMuLawTableFilled;
} // namespace

// std::call_once fills the table only once, even when several threads build decoders or call
// gMuLawDecode at the same time. As an example, the byte 0xFF inverts to 0, giving magnitude 132
// and the sample 0; the byte 0x00 inverts to 0xFF, giving (120 + 132) << 7 = 32256 and, negative,
// -32124.
void tDecompressG711MuLaw::fFillDecodeTable()
{
    std::call_once(gMuLawTableFilled,
                   []
                   {
                       // The byte is stored inverted: sign, 3 bits of segment, 4 of
                       // step; each segment doubles the step and the bias is 132.
                       for (int byte = 0; byte < 256; ++byte)
                       {
                           const int u = ~byte & 0xFF;
                           const int magnitude = ((((u & 0x0F) << 3) + 0x84) << ((u & 0x70) >> 4));
                           gMuLawDecodeTable[byte] =
                               static_cast<short>((u & 0x80) ? 0x84 - magnitude : magnitude - 0x84);
                       }
                   });
}

tDecompressG711MuLaw::tDecompressG711MuLaw(tAudioFileBase& file) : tAudioDecompressBase(file)
{
    fFillDecodeTable();
}

short tDecompressG711MuLaw::gMuLawDecode(unsigned char byte)
{
    // The table is filled here as well, so the static decode works before any decoder exists.
    fFillDecodeTable();
    return gMuLawDecodeTable[byte];
}

unsigned char tDecompressG711MuLaw::gMuLawEncode(short sample)
{
    constexpr int kBias = 132;
    constexpr int kClip = 32635;
    int value = sample;
    const int sign = value < 0 ? 0x80 : 0;
    if (sign != 0)
        value = -value;
    // The clip keeps value at most 32767, so value >> 7 is at most 255 and stays inside the table.
    // It also bounds -32768, whose negation is 32768 as an int.
    value = std::min(value, kClip) + kBias;
    // value >> 7 is at least 1 here, so the segment is its bit count less one.
    const int segment = gNumBitsNeeded[(value >> 7) & 0xFF] - 1;
    const int step = (value >> (segment + 3)) & 0x0F;
    // For sample 0, value is 132, which makes segment 0 and step 16 & 15 = 0, so the byte is ~0,
    // that is 0xFF, and it decodes back to 0.
    return static_cast<unsigned char>(~(sign | segment << 4 | step));
}

// The bytes are read into the front and expanded from the last to the first, so
// sample i (bytes 2i, 2i + 1) never covers a byte still to be expanded.
long tDecompressG711MuLaw::mGetSamples(unsigned char* buffer, long count)
{
    if (count <= 0)
        return 0;
    const long got = mReadBytes(buffer, count);
    // Working from the last byte to the first means each sample's two bytes fall on bytes that
    // were already expanded.
    for (long i = got - 1; i >= 0; --i)
        putSample(buffer, i, gMuLawDecodeTable[buffer[i]]);
    return got;
}

// ---- IMA ADPCM ----

const int32_t tDecompressImaAdpcmBase::gStepSizeTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

const int32_t tDecompressImaAdpcmBase::gIndexAdjustTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8,
                                                                -1, -1, -1, -1, 2, 4, 6, 8};

// Decodes one nibble and updates the state. With predictor 0, index 0 (step 7) and nibble 7, the
// difference is 0 + 1 + 3 + 7 = 11, so the predictor becomes 11 and the index 0 + 8 = 8.
short tDecompressImaAdpcmBase::gImaAdpcmDecode(unsigned char nibble, tImaState& state)
{
    nibble &= 0x0F;
    // The index is clamped on the way in too, so a state set from elsewhere cannot read outside
    // the 89-entry table.
    const long index = std::clamp<long>(state.fStepIndex, 0, 88);
    const long step = gStepSizeTable[index];
    long difference = step >> 3;
    if (nibble & 1)
        difference += step >> 2;
    if (nibble & 2)
        difference += step >> 1;
    if (nibble & 4)
        difference += step;
    if (nibble & 8)
        difference = -difference;
    state.fPredictor = std::clamp<long>(state.fPredictor + difference, -32768, 32767);
    state.fStepIndex = std::clamp<long>(index + gIndexAdjustTable[nibble], 0, 88);
    return static_cast<short>(state.fPredictor);
}

// Sets the magnitude bits from the highest down, halving the step each time, with bit 8 for a
// negative difference. It then decodes its own nibble, so the state moves exactly as a decoder's
// would.
unsigned char tDecompressImaAdpcmBase::gImaAdpcmEncode(short sample, tImaState& state)
{
    long step = gStepSizeTable[std::clamp<long>(state.fStepIndex, 0, 88)];
    long difference = sample - state.fPredictor;
    unsigned char nibble = 0;
    if (difference < 0)
    {
        nibble = 8;
        difference = -difference;
    }
    for (unsigned char bit = 4; bit != 0; bit >>= 1)
    {
        if (difference >= step)
        {
            nibble |= bit;
            difference -= step;
        }
        step >>= 1;
    }
    gImaAdpcmDecode(nibble, state);
    return nibble;
}

tDecompressImaAdpcmBase::tDecompressImaAdpcmBase(tAudioFileBase& file, long channels)
    : tAudioDecompressBase(file), fChannels(channels)
{
}

void tDecompressImaAdpcmBase::mRestart()
{
    // Both channels' states are reset and any decoded samples still buffered are dropped.
    fState[0] = fState[1] = tImaState();
    fAvailable = fUsed = 0;
    fEnded = false;
}

long tDecompressImaAdpcmBase::mGetSamples(unsigned char* buffer, long count)
{
    if (fChannels != 1 && fChannels != 2)
        return 0;
    // count counts samples over all channels, so with 2 channels an odd count leaves out its last
    // sample.
    const long frames = count > 0 ? count / fChannels : 0;
    long done = 0;
    while (done < frames && !fEnded)
    {
        // When the buffered samples run out, the next block is decoded; a block of 0 ends the
        // decoding until mRestart.
        if (fUsed == fAvailable)
        {
            fUsed = 0;
            fAvailable = mDecodeNext();
            fEnded = fAvailable == 0;
            continue;
        }
        const long n = std::min(frames - done, fAvailable - fUsed);
        // fSamples holds each channel's block in turn, fStride apart, and the samples are written
        // interleaved, one frame after another.
        for (long i = 0; i < n; ++i)
            for (long channel = 0; channel < fChannels; ++channel)
                putSample(buffer, (done + i) * fChannels + channel,
                          fSamples[channel * fStride + fUsed + i]);
        done += n;
        fUsed += n;
    }
    return done * fChannels;
}

tDecompressImaAdpcmMacOS::tDecompressImaAdpcmMacOS(tAudioFileBase& file, long channels)
    : tDecompressImaAdpcmBase(file, channels)
{
    fStride = kPacketSamples;
}

long tDecompressImaAdpcmMacOS::mDecodeNext()
{
    // Room is made for two channels whatever the channel count; each channel's packet is read in
    // turn.
    fSamples.resize(kPacketSamples * 2);
    for (long channel = 0; channel < fChannels; ++channel)
        if (mNextPacket(fSamples.data() + channel * fStride, fState[channel]) == 0)
            return 0;
    return kPacketSamples;
}

long tDecompressImaAdpcmMacOS::mNextPacket(short* out, tImaState& state)
{
    unsigned char packet[kPacketBytes];
    if (mReadBytes(packet, kPacketBytes) != kPacketBytes)
        return 0;
    // The 2-byte header holds the predictor's top 9 bits and a 7-bit step index. An index above 88
    // refuses the packet, which ends the decoding.
    const long index = packet[1] & 0x7F;
    if (index > 88)
        return 0;
    // The header keeps the predictor's top 9 bits: a running predictor that still
    // has them goes on with its own low bits.
    const long predictor = static_cast<int16_t>((packet[0] << 8 | packet[1]) & 0xFF80);
    if ((state.fPredictor & ~0x7FL) != predictor)
        state.fPredictor = predictor;
    state.fStepIndex = index;
    // Each data byte holds two samples, the low nibble first.
    for (long i = 0; i < kPacketSamples / 2; ++i)
    {
        const unsigned char byte = packet[2 + i];
        out[2 * i] = gImaAdpcmDecode(byte & 0x0F, state);
        out[2 * i + 1] = gImaAdpcmDecode(byte >> 4, state);
    }
    return kPacketSamples;
}

long tDecompressImaAdpcmWinOS::fBlockBytes(long samplesPerBlock, long channels)
{
    // For 505 samples a block holds 4 header bytes and 252 data bytes for each channel, and (505 +
    // 7) / 2 gives 256 bytes for each channel.
    return (samplesPerBlock + 7) / 2 * channels;
}

tDecompressImaAdpcmWinOS::tDecompressImaAdpcmWinOS(tAudioFileBase& file, long samplesPerBlock,
                                                   long channels)
    : tDecompressImaAdpcmBase(file, channels), fSamplesPerBlock(std::max(samplesPerBlock, 0L)),
      fBlockSize(fBlockBytes(fSamplesPerBlock, channels))
{
    fStride = fSamplesPerBlock;
}

long tDecompressImaAdpcmWinOS::mNextPacket()
{
    // A block must hold at least each channel's 4-byte header.
    if (fSamplesPerBlock == 0 || fBlockSize < 4 * fChannels)
        return 0;
    // The block is read in growing steps: its size comes from the header, and
    // data that ends first allocates no more than it held.
    fBlock.clear();
    while (static_cast<long>(fBlock.size()) < fBlockSize)
    {
        const long have = static_cast<long>(fBlock.size());
        // The first read is at most 4096 bytes, and each later read is as large as what is already
        // held. A block of 20000 bytes is read as 4096, 4096, 8192 and 3616.
        const long want = std::min(fBlockSize - have, std::max(have, 4096L));
        fBlock.resize(have + want);
        const long got = mReadBytes(fBlock.data() + have, want);
        // The vector shrinks back to what arrived. A short read gives 0 for the whole block, and
        // the partial block is not decoded.
        fBlock.resize(have + std::max(got, 0L));
        if (got < want)
            return 0;
    }

    fSamples.resize(static_cast<size_t>(fSamplesPerBlock * fChannels));
    const unsigned char* bytes = fBlock.data();
    for (long channel = 0; channel < fChannels; ++channel)
    {
        // Each channel's 4-byte header holds a little-endian 16-bit predictor, then the step
        // index; byte 3 is not read.
        const unsigned char* header = bytes + 4 * channel;
        fState[channel].fPredictor = static_cast<int16_t>(header[0] | header[1] << 8);
        // An index out of range keeps the channel's previous one.
        if (header[2] <= 88)
            fState[channel].fStepIndex = header[2];
        // The header's predictor is the block's first sample.
        fSamples[channel * fStride] = static_cast<short>(fState[channel].fPredictor);
    }
    long at = 4 * fChannels;
    long decoded = 1;
    // After the headers come groups of 4 bytes for each channel in turn, each holding 8 samples.
    // The last group can hold fewer when the block's count of samples is not a multiple of 8. For
    // mono with 505 samples, 1 + 63 x 8 = 505, which ends exactly at byte 4 + 63 x 4 = 256.
    while (decoded < fSamplesPerBlock && at + 4 * fChannels <= fBlockSize)
    {
        const long n = std::min(8L, fSamplesPerBlock - decoded);
        for (long channel = 0; channel < fChannels; ++channel)
        {
            short* out = fSamples.data() + channel * fStride + decoded;
            for (long i = 0; i < n; ++i)
            {
                // Sample i is in byte i / 2: the low nibble for even i and the high one for odd i.
                const unsigned char byte = bytes[at + i / 2];
                out[i] = gImaAdpcmDecode(i % 2 == 0 ? byte & 0x0F : byte >> 4, fState[channel]);
            }
            at += 4;
        }
        decoded += n;
    }
    // Fewer than fSamplesPerBlock samples come out when the block's bytes run out first.
    return decoded;
}
