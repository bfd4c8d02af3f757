// Ogg Vorbis, Speex and MP3 files made by oggenc, speexenc and lame from the
// tests' own WAVE files, played on the loopback device and compared with what
// the tools' own decoders make of them.

#include "Sound/tMP3SoundData.h"
#include "Sound/tOggSoundData.h"
#include "Sound/tSpeexSoundData.h"

#include "tSoundTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SoundTest;

namespace
{

// The Speex header's fields, by their place in the first packet.
constexpr size_t kSpeexVersionId = 28;
// Byte offsets into the first Ogg packet of a Speex file. The tests below overwrite the 32-bit
// little-endian value at each offset with PutLE32.
constexpr size_t kSpeexMode = 40;
constexpr size_t kSpeexModeVersion = 44;
constexpr size_t kSpeexExtraHeaders = 68;

// The Speex file with one header field rewritten.
tBytes WithHeaderField(const tBytes& file, size_t at, uint32_t value)
{
    // Splits the file into its Ogg packets, changes only packet 0 and builds the file again, so
    // every later packet stays byte for byte as speexenc wrote it.
    std::vector<tOggPacket> packets = OggPackets(file);
    PutLE32(packets[0].fData, at, value);
    return OggFile(packets, 2);
}

// An empty result when mPlay refuses the sound makes the later size and difference checks fail,
// rather than compare against output that was never played.
std::vector<int16_t> PlayWhole(tRig& rig, tSoundData& sound, size_t frames, bool loop = false)
{
    if (!sound.mPlay(loop, nullptr, nullptr))
        return {};
    return Play(rig.fOut, rig.fManager, frames);
}

} // namespace

TEST(tOggSoundData, PlaysAsOggdecDecodesWholeAndInChunks)
{
    struct tCase
    {
        const char* fFile;
        size_t fFrames;
        uint32_t fChannels;
        bool fStreaming;
        std::vector<ALint> fChunks;
    };
    // Each streaming case's chunk sizes are its 16-bit bytes split at 65536. For mono, 44100
    // frames × 2 bytes = 88200 = 65536 + 22664; for stereo, 20000 × 2 × 2 = 80000 = 65536 + 14464;
    // each list then ends with 0. A case that does not stream records no chunks at all.
    const tCase cases[] = {
        {"mono.ogg", 44100, 1, true, {65536, 22664, 0}},
        {"mono.ogg", 44100, 1, false, {}},
        {"stereo.ogg", 20000, 2, true, {65536, 14464, 0}},
    };
    for (const tCase& c : cases)
    {
        const std::string file = OggSine(c.fFile, c.fFrames, c.fChannels);
        if (file.empty())
            GTEST_SKIP() << "oggenc is not installed";
        long channels = 0;
        // channels comes back as the channel count of the tool's output, which MonoMix then uses
        // to fold that output to the single stream compared with what the loopback device played.
        const std::vector<int16_t> decoded = ToolDecoded(file, "oggdec -Q -o %o %i", &channels);
        ASSERT_EQ(decoded.size(), c.fFrames * c.fChannels) << c.fFile;
        tRig rig(44100);
        ASSERT_TRUE(rig.fConnected);
        const tBytes bytes = tEncoded::mGet().mRead(file);
        tChunkRecorder<tOggSoundData> sound(&rig.fManager, tString(c.fFile), Memory(bytes),
                                            c.fStreaming, true);
        ASSERT_TRUE(sound.mIsValid()) << c.fFile;
        EXPECT_EQ(sound.mIsStreaming(), c.fStreaming);
        // Playing 4000 frames past the sound's length leaves a tail that the IsSilent check below
        // needs to be quiet, so the sound must stop at its end.
        const std::vector<int16_t> out = PlayWhole(rig, sound, c.fFrames + 4000);
        EXPECT_LE(MaxDifference(MonoMix(decoded, channels), out, c.fFrames), kTolerance)
            << c.fFile << " " << c.fStreaming;
        EXPECT_TRUE(IsSilent(out, c.fFrames, out.size()));
        EXPECT_EQ(sound.fChunks, c.fChunks) << c.fFile << " " << c.fStreaming;
    }
}

// 65536 mono 16-bit frames fill exactly two 65536-byte chunks. A loop that wraps on a chunk
// boundary must therefore start the next pass instead of ending or sending a short or empty chunk.
TEST(tOggSoundData, ALoopOfExactlyTwoChunksGoesOnWithoutStopping)
{
    const std::string file = OggSine("two-chunks.ogg", 65536);
    if (file.empty())
        GTEST_SKIP() << "oggenc is not installed";
    const std::vector<int16_t> decoded = ToolDecoded(file, "oggdec -Q -o %o %i");
    ASSERT_EQ(decoded.size(), 65536u);
    tRig rig(44100);
    ASSERT_TRUE(rig.fConnected);
    const tBytes bytes = tEncoded::mGet().mRead(file);
    tChunkRecorder<tOggSoundData> sound(&rig.fManager, tString("loop.ogg"), Memory(bytes), true,
                                        true);
    const std::vector<int16_t> out = PlayWhole(rig, sound, 3 * 65536 + 5000, true);
    for (size_t pass = 0; pass < 3; ++pass)
        EXPECT_LE(MaxDifference(decoded, out, 65536, pass * 65536), kTolerance) << pass;
    EXPECT_TRUE(sound.mIsPlaying());
    // Every chunk is a full 65536 bytes, and at least six of them means three passes of two chunks
    // each reached the output.
    EXPECT_EQ(sound.fChunks, std::vector<ALint>(sound.fChunks.size(), 65536));
    EXPECT_GE(sound.fChunks.size(), 6u);
}

TEST(tOggSoundData, ErrorCodesHaveTheirTexts)
{
    const std::pair<int, const char*> texts[] = {
        {-134, "Vorbis version mismatch."},
        {-133, "Invalid Vorbis header."},
        {-132, "Not Vorbis data."},
        {-129, "Internal logic fault (bug or heap/stack corruption."},
        {-128, "Read from media."},
        {-1, "Unknown Ogg error."},
        {0, "Unknown Ogg error."},
    };
    // -1 and 0 are not listed codes, so both fall back to the same text.
    for (const auto& [code, text] : texts)
        EXPECT_STREQ(tOggSoundData::mErrorString(code), text) << code;
}

TEST(tSpeexSoundData, PlaysAsSpeexdecDecodesMonoAndStereo)
{
    for (uint32_t channels : {1u, 2u})
    {
        const std::string file =
            SpeexSine(channels == 1 ? "mono.spx" : "stereo.spx", channels);
        if (file.empty())
            GTEST_SKIP() << "speexenc is not installed";
        long decodedChannels = 0;
        const std::vector<int16_t> decoded =
            MonoMix(ToolDecoded(file, "speexdec %i %o", &decodedChannels), channels);
        ASSERT_EQ(decodedChannels, long(channels));
        ASSERT_GT(decoded.size(), 7000u);
        tRig rig(8000);
        ASSERT_TRUE(rig.fConnected);
        const tBytes bytes = tEncoded::mGet().mRead(file);
        // The fourth argument is false here, yet mIsStreaming is expected to be true: a Speex
        // sound streams whatever that argument asks.
        tSpeexSoundData sound(&rig.fManager, tString("x.spx"), Memory(bytes), false, true);
        ASSERT_TRUE(sound.mIsValid());
        EXPECT_TRUE(sound.mIsStreaming());
        EXPECT_EQ(sound.mGetChannels(), long(channels));
        const std::vector<int16_t> out = PlayWhole(rig, sound, 10000);
        // speexdec leaves out the encoder's look-ahead at the start.
        const size_t offset = BestOffset(out, decoded, 1000);
        EXPECT_LE(MaxDifference(decoded, out, decoded.size() - 200, offset), kTolerance)
            << channels;
        // The sound must stop within 1000 frames of the 8000 that SpeexSine makes, and not sound
        // on to the end of the 10000 played.
        EXPECT_LE(SoundingLength(out), 8000u + 1000u);
        EXPECT_FALSE(sound.mIsPlaying());
    }
}

TEST(tSpeexSoundData, AnExtraHeaderMovesTheAudioToTheFourthPacket)
{
    const std::string file = SpeexSine();
    if (file.empty())
        GTEST_SKIP() << "speexenc is not installed";
    const tBytes plain = tEncoded::mGet().mRead(file);
    std::vector<tOggPacket> packets = OggPackets(plain);
    ASSERT_GT(packets.size(), 3u);
    // Sets the extra-header count in the first packet to 1 and inserts a 40-byte filler packet
    // after the two existing header packets. The 3 passed to OggFile goes with that third header
    // packet.
    PutLE32(packets[0].fData, kSpeexExtraHeaders, 1);
    packets.insert(packets.begin() + 2, tOggPacket{tBytes(40, 0x5A), 0, false});
    const tBytes extra = OggFile(packets, 3);

    std::vector<int16_t> outs[2];
    for (int i = 0; i < 2; ++i)
    {
        tRig rig(8000);
        ASSERT_TRUE(rig.fConnected);
        tSpeexSoundData sound(&rig.fManager, tString("x.spx"), Memory(i == 0 ? plain : extra),
                              true, true);
        ASSERT_TRUE(sound.mIsValid()) << i;
        // i is 0 for the plain file and 1 for the changed one, so the count the reader reports
        // must match what was written. Both files must then sound the same.
        EXPECT_EQ(sound.mGetExtraHeaders(), i);
        outs[i] = PlayWhole(rig, sound, 9000);
    }
    EXPECT_LE(MaxDifference(outs[0], outs[1], 9000), kTolerance);
    EXPECT_GT(SoundingLength(outs[1]), 7000u);
}

TEST(tSpeexSoundData, HeadersItCannotDecodeAreNotValid)
{
    const std::string file = SpeexSine();
    if (file.empty())
        GTEST_SKIP() << "speexenc is not installed";
    const tBytes plain = tEncoded::mGet().mRead(file);
    struct tCase
    {
        const char* fName;
        size_t fAt;
        uint32_t fValue;
    };
    const tCase cases[] = {
        {"mode 3", kSpeexMode, 3},
        {"mode -1", kSpeexMode, 0xFFFFFFFF},
        {"version id 2", kSpeexVersionId, 2},
        {"another mode version", kSpeexModeVersion, 99},
    };
    // One rig serves every case, since none of the broken headers may start playing.
    tRig rig(8000);
    ASSERT_TRUE(rig.fConnected);
    for (const tCase& c : cases)
    {
        const tBytes bytes = WithHeaderField(plain, c.fAt, c.fValue);
        tSpeexSoundData sound(&rig.fManager, tString("x.spx"), Memory(bytes), true, true);
        EXPECT_FALSE(sound.mIsValid()) << c.fName;
        EXPECT_FALSE(sound.mPlay(false, nullptr, nullptr)) << c.fName;
    }
}

TEST(tSpeexSoundData, ATruncatedFileEndsItsSoundAtItsEnd)
{
    const std::string file = SpeexSine();
    if (file.empty())
        GTEST_SKIP() << "speexenc is not installed";
    // Half its packets, the last of them not marked as the last.
    std::vector<tOggPacket> packets = OggPackets(tEncoded::mGet().mRead(file));
    // Keeps the two header packets and half of the audio packets. With 50 audio packets, for
    // example, that is 2 + 25 = 27 packets.
    packets.resize(2 + (packets.size() - 2) / 2);
    packets.back().fEndOfStream = false;
    const tBytes bytes = OggFile(packets, 2, false);
    tRig rig(8000);
    ASSERT_TRUE(rig.fConnected);
    int finished = 0;
    tSoundData* sound = rig.fManager.mLoadSound(tString("cut.spx"), Memory(bytes), true, true);
    ASSERT_TRUE(sound != nullptr && sound->mIsValid());
    ASSERT_TRUE(
        sound->mPlay(false, [](tSoundData*, void* n) { ++*static_cast<int*>(n); }, &finished));
    const std::vector<int16_t> out = Play(rig.fOut, rig.fManager, 10000);
    EXPECT_GT(SoundingLength(out), 2000u);
    // Half the audio of a sine of about 8000 samples should sound for between 2000 and 6000
    // frames.
    EXPECT_LT(SoundingLength(out), 6000u);
    EXPECT_FALSE(sound->mIsPlaying());
    EXPECT_EQ(finished, 1);
}

TEST(tSpeexSoundData, ALoopGoesOnFromTheFirstAudioPacketWithoutAGap)
{
    const std::string file = SpeexSine();
    if (file.empty())
        GTEST_SKIP() << "speexenc is not installed";
    const tBytes bytes = tEncoded::mGet().mRead(file);
    // Every audio packet holds one frame of 160 samples.
    const size_t length = (OggPackets(bytes).size() - 2) * 160;
    tRig rig(8000);
    ASSERT_TRUE(rig.fConnected);
    tSpeexSoundData sound(&rig.fManager, tString("x.spx"), Memory(bytes), true, true);
    const std::vector<int16_t> out = PlayWhole(rig, sound, 3 * length + 1000, true);
    // Each pass starts the decoder afresh, so each sounds like the first.
    EXPECT_LE(MaxDifference(out, out, length, length), kTolerance);
    EXPECT_LE(MaxDifference(out, out, length, 2 * length), kTolerance);
    // Quiet only where the sound itself is: the encoder's padding and look-ahead.
    EXPECT_LT(LongestQuiet(out, 200, 3 * length), 320u);
    EXPECT_TRUE(sound.mIsPlaying());
}

// A second of sine made by lame, loaded by name through the manager.
class tMP3Sound : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string file = MP3Sine();
        if (file.empty())
            GTEST_SKIP() << "lame is not installed";
        ASSERT_TRUE(fRig.fConnected);
        // Loaded by file name only, so the manager picks the reader. The dynamic_cast below checks
        // that it picked the MP3 one.
        fSound = fRig.fManager.mLoadSound(tString(file.c_str()), false);
        ASSERT_NE(dynamic_cast<tMP3SoundData*>(fSound), nullptr);
        ASSERT_TRUE(fSound->mIsValid());
    }
    tRig fRig{44100};
    tSoundData* fSound = nullptr;
};

TEST_F(tMP3Sound, ASecondOfSinePlaysItsLengthAtItsPitch)
{
    const std::vector<int16_t> out = PlayWhole(fRig, *fSound, 2 * 44100);
    const size_t length = SoundingLength(out);
    // The sounding length must lie within one 1152-sample MP3 frame of 44100, on either side.
    EXPECT_GE(length + 1152, 44100u);
    EXPECT_LE(length, 44100u + 1152);
    const size_t rises = Rises(out, 0, 44100);
    // 437 to 441 rises in the first 44100 frames bracket a sine of about 440 cycles a second. A
    // sound played at the wrong rate would fall outside this range.
    EXPECT_GE(rises, 437u);
    EXPECT_LE(rises, 441u);
    EXPECT_FALSE(fSound->mIsPlaying());
}

TEST_F(tMP3Sound, PlayWithLoopGoesOnUntilStop)
{
    const std::vector<int16_t> out = PlayWhole(fRig, *fSound, 3 * 44100 + 10000, true);
    EXPECT_TRUE(fSound->mIsPlaying());
    // Gaps of 20 or more quiet frames would show where a pass ends and the next begins.
    EXPECT_LT(LongestQuiet(out, 100, out.size()), 20u);
    const size_t rises = Rises(out, 0, 3 * 44100);
    EXPECT_GE(rises, 3 * 440u - 6);
    EXPECT_LE(rises, 3 * 440u + 3);
    ASSERT_TRUE(fSound->mStop());
    EXPECT_FALSE(fSound->mIsPlaying());
    // After mStop, the next 8192 frames pulled from the output must be silent.
    EXPECT_TRUE(IsSilent(Play(fRig.fOut, fRig.fManager, 8192), 0, 8192));
}

TEST_F(tMP3Sound, VolumeReadsBackAsSetAndScalesTheSound)
{
    EXPECT_FLOAT_EQ(fSound->mGetVolume(), 1.0f);
    ASSERT_TRUE(fSound->mSetVolume(0.5f));
    EXPECT_FLOAT_EQ(fSound->mGetVolume(), 0.5f);
    const std::vector<int16_t> out = PlayWhole(fRig, *fSound, 20000);
    int loudest = 0;
    // Starts at frame 5000, past the start of the decoded sound, and finds the largest absolute
    // sample.
    for (size_t i = 5000; i < 20000; ++i)
        loudest = std::max(loudest, std::abs(int(out[i])));
    EXPECT_NEAR(loudest, 6000, 400);
}
