// Sounds of the engine's own readers played on the loopback device: loaded
// whole or streamed in chunks, looped, paused and stopped, every sample format,
// and the mono-to-stereo copy of the system that needs it.

#include "Sound/tOpenALSoundData.h"

#include "tSoundTestKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace SoundTest;
using namespace AudioTest;

namespace
{

// Also hands out the stereo copy.
class tOpenALRecorder : public tChunkRecorder<tOpenALSoundData>
{
public:
    using tChunkRecorder<tOpenALSoundData>::tChunkRecorder;
    // Hands out a raw pointer into fStereoBuffer, which the recorder keeps owning. It is filled by
    // mPerformMonoToStereoConversion and is only readable while the recorder lives.
    const unsigned char* mStereo() const { return fStereoBuffer.get(); }
};

// Asks OpenAL what kind of source the sound set up. AL_STATIC means one whole buffer is attached
// and AL_STREAMING means buffers are queued. The 0 start value is left in place if the query
// writes nothing.
ALint SourceType(const tOpenALSoundData& sound)
{
    ALint type = 0;
    alGetSourcei(sound.mGetSource(), AL_SOURCE_TYPE, &type);
    return type;
}

// Tiles the samples to count entries, for example {a, b, c} with count 7 gives a b c a b c a. This
// is the expected output of a sound looped without a gap. samples must not be empty, or the modulo
// divides by zero.
std::vector<int16_t> Repeated(const std::vector<int16_t>& samples, size_t count)
{
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = samples[i % samples.size()];
    return out;
}

// A system version query answering 10.3.9, installed through mSetSystemVersionQuery so the sound
// takes its mono-to-stereo path.
void Reports103(unsigned* major, unsigned* minor, unsigned* bugFix)
{
    *major = 10;
    *minor = 3;
    *bugFix = 9;
}

} // namespace

TEST(tOpenALSoundData, StreamingAskedOfASoundThatFitsOneChunkLoadsItWhole)
{
    // 10000 stereo 16-bit frames come to 10000 × 2 × 2 = 40000 bytes. That is below the 65536-byte
    // chunk a stream fills, so the streaming request is dropped and the sound is loaded whole.
    const std::vector<int16_t> tone = Tone(10000, 300, 22050, 2);
    const tBytes file = Wave16(2, 22050, tone);
    tRig rig(22050);
    ASSERT_TRUE(rig.fConnected) << "no loopback device";
    tSoundFileManager& manager = rig.fManager;
    tOpenALRecorder sound(&manager, tString("short.wav"), Memory(file), true, true);
    ASSERT_TRUE(sound.mIsValid());
    EXPECT_FALSE(sound.mIsStreaming());
    EXPECT_EQ(sound.mGetFormat(), AL_FORMAT_STEREO16);
    ASSERT_TRUE(sound.mPlay(false, nullptr, nullptr));
    EXPECT_EQ(SourceType(sound), AL_STATIC);
    const std::vector<int16_t> out = Play(rig.fOut, manager, 12000);
    // The played output is checked against the tone's two channels mixed to one, then for silence
    // after the last frame.
    EXPECT_LE(MaxDifference(MonoMix(tone, 2), out, 10000), kTolerance);
    EXPECT_TRUE(IsSilent(out, 10000, 12000));
    // No chunk was ever streamed.
    EXPECT_TRUE(sound.fChunks.empty());
    EXPECT_FALSE(sound.mIsPlaying());
}

TEST(tOpenALSoundData, AStreamedSoundPlaysInChunksTheLastHoldingWhatIsLeft)
{
    // 100000 mono 16-bit frames make 200000 bytes. That is three full 65536-byte chunks (196608
    // bytes) and 3392 = 1696 × 2 bytes left over. A final zero-length read marks the end, which
    // gives the expected chunk list.
    const std::vector<int16_t> tone = Tone(100000, 250, 8000);
    const tBytes file = Wave16(1, 8000, tone);
    tRig rig(8000);
    ASSERT_TRUE(rig.fConnected) << "no loopback device";
    tSoundFileManager& manager = rig.fManager;
    tOpenALRecorder sound(&manager, tString("long.wav"), Memory(file), true, true);
    ASSERT_TRUE(sound.mIsValid());
    ASSERT_TRUE(sound.mIsStreaming());
    ASSERT_TRUE(sound.mPlay(false, nullptr, nullptr));
    EXPECT_EQ(SourceType(sound), AL_STREAMING);
    const std::vector<int16_t> out = Play(rig.fOut, manager, 110000);
    EXPECT_EQ(sound.fChunks, (std::vector<ALint>{65536, 65536, 65536, 1696 * 2, 0}));
    EXPECT_LE(MaxDifference(tone, out, 100000), kTolerance);
    EXPECT_TRUE(IsSilent(out, 100000, 110000));
    // Once the stream has ended, an update has nothing left to queue and answers false.
    EXPECT_FALSE(sound.mUpdate());
}

TEST(tOpenALSoundData, ALoopingStreamGoesOnFromItsFirstFrameWithoutAGap)
{
    const std::vector<int16_t> tone = Tone(100000, 250, 8000);
    const tBytes file = Wave16(1, 8000, tone);
    tRig rig(8000);
    ASSERT_TRUE(rig.fConnected) << "no loopback device";
    tSoundFileManager& manager = rig.fManager;
    tOpenALRecorder sound(&manager, tString("long.wav"), Memory(file), true, true);
    ASSERT_TRUE(sound.mPlay(true, nullptr, nullptr));
    // 230000 samples runs past the end of the 100000-frame tone into its second pass.
    const std::vector<int16_t> out = Play(rig.fOut, manager, 230000);
    // The fourth chunk would have held only 3392 bytes. With looping it is filled up to 65536 from
    // frame 0 on, so every chunk stays full across the loop point.
    ASSERT_GE(sound.fChunks.size(), 6u);
    // The chunk at the loop point goes on from the first frame.
    EXPECT_EQ(std::vector<ALint>(sound.fChunks.begin(), sound.fChunks.begin() + 6),
              std::vector<ALint>(6, 65536));
    EXPECT_LE(MaxDifference(Repeated(tone, 230000), out, 230000), kTolerance);
    EXPECT_TRUE(sound.mIsPlaying());
}

TEST(tOpenALSoundData, PlayResumesAPausedSoundAndRestartsAStoppedOne)
{
    const std::vector<int16_t> tone = Tone(80000, 200, 8000);
    const tBytes file = Wave16(1, 8000, tone);
    for (bool streaming : {false, true})
    {
        tRig rig(8000);
    ASSERT_TRUE(rig.fConnected) << "no loopback device";
    tSoundFileManager& manager = rig.fManager;
        tSoundData* sound =
            manager.mLoadSound(tString("pause.wav"), Memory(file), streaming, true);
        ASSERT_TRUE(sound != nullptr && sound->mIsValid());
        ASSERT_TRUE(sound->mPlay(false, nullptr, nullptr));
        // Half the tone plays, then the pause must hold the output silent for 20000 samples.
        std::vector<int16_t> out = Play(rig.fOut, manager, 40000);
        EXPECT_LE(MaxDifference(tone, out, 40000), kTolerance) << streaming;

        ASSERT_TRUE(sound->mPause());
        EXPECT_TRUE(sound->mIsPaused());
        EXPECT_FALSE(sound->mIsPlaying());
        EXPECT_TRUE(IsSilent(Play(rig.fOut, manager, 20000), 0, 20000)) << streaming;

        ASSERT_TRUE(sound->mPlay(false, nullptr, nullptr));
        EXPECT_TRUE(sound->mIsPlaying());
        out = Play(rig.fOut, manager, 20000);
        // After the resume, the output must go on from frame 40000, where the pause left it, not
        // from the start.
        EXPECT_LE(MaxDifference(out, tone, 20000, 40000), kTolerance) << streaming;

        ASSERT_TRUE(sound->mStop());
        EXPECT_FALSE(sound->mIsPlaying());
        EXPECT_FALSE(sound->mIsPaused());
        ASSERT_TRUE(sound->mPlay(false, nullptr, nullptr));
        // After a stop, play starts again from frame 0.
        out = Play(rig.fOut, manager, 10000);
        EXPECT_LE(MaxDifference(tone, out, 10000), kTolerance) << streaming;
    }
}

TEST(tOpenALSoundData, EverySampleFormatOfTheReadersPlaysAsItDecodes)
{
    const std::vector<int16_t> tone = Tone(3000, 441, 22050, 2);
    const std::vector<int16_t> mono = Tone(3000, 441, 22050);
    tBytes bytes8(3000);
    for (size_t i = 0; i < bytes8.size(); ++i)
        bytes8[i] = static_cast<unsigned char>(128 + mono[i] / 256);
    // IMA data decodes whatever its nibbles; headers keep index 0.
    tBytes imaWave;
    // Each 256-byte block has a 4-byte header of zeros, so predictor 0 and index 0, followed by
    // 252 bytes of nibbles. That is 1 + 252 × 2 = 505 samples, the count given to ImaFmtExtra.
    for (int block = 0; block < 4; ++block)
    {
        const tBytes body = Ramp(256 - 4, unsigned(block * 7));
        imaWave.insert(imaWave.end(), {0, 0, 0, 0});
        imaWave.insert(imaWave.end(), body.begin(), body.end());
    }
    tBytes ima4;
    // Each packet is a 2-byte header followed by 32 bytes of nibbles, 34 bytes in all. The 40
    // passed to Aifc matches the packet count.
    for (int packet = 0; packet < 40; ++packet)
    {
        ima4.insert(ima4.end(), {0, 0});
        const tBytes body = Ramp(32, unsigned(packet));
        ima4.insert(ima4.end(), body.begin(), body.end());
    }
    tBytes mulaw(3000);
    for (size_t i = 0; i < mulaw.size(); ++i)
        mulaw[i] = tDecompressG711MuLaw::gMuLawEncode(mono[i]);
    struct tCase
    {
        const char* fName;
        tBytes fFile;
    };
    const tCase cases[] = {
        {"WAVE 8-bit unsigned", WavePcm(1, 22050, 8, bytes8)},
        {"WAVE 16-bit stereo", Wave16(2, 22050, tone)},
        {"WAVE mu-law",
         Riff({WaveFmt(7, 1, 22050, 8, 1), RiffChunk("data", mulaw)})},
        {"WAVE IMA ADPCM",
         Riff({WaveFmt(17, 1, 22050, 4, 256, ImaFmtExtra(505)), RiffChunk("data", imaWave)})},
        {"AIFF 8-bit signed", AiffPcm(1, 22050, 8, Ramp(3000, 5))},
        {"AIFF 16-bit stereo", AiffPcm(2, 22050, 16, Samples16(tone, true))},
        {"AIFF-C mu-law", Aifc(1, 22050, 8, "ulaw", mulaw, 3000)},
        {"AIFF-C ima4", Aifc(1, 22050, 16, "ima4", ima4, 40)},
        {"AU 8-bit", Au(2, 22050, 1, Ramp(3000, 9))},
        {"AU 16-bit stereo", Au(3, 22050, 2, Samples16(tone, true))},
        {"AU mu-law", Au(1, 22050, 1, mulaw)},
    };
    for (const tCase& c : cases)
    {
        long channels = 0;
        // The expected samples come from decoding the same bytes independently, mixed down to one
        // channel. Each format is then played both whole and streamed.
        const std::vector<int16_t> decoded = Decoded(c.fFile, &channels);
        ASSERT_FALSE(decoded.empty()) << c.fName;
        const std::vector<int16_t> expected = MonoMix(decoded, channels);
        for (bool streaming : {false, true})
        {
            tRig rig(22050);
    ASSERT_TRUE(rig.fConnected) << "no loopback device";
    tSoundFileManager& manager = rig.fManager;
            tSoundData* sound =
                manager.mLoadSound(tString("format"), Memory(c.fFile), streaming, true);
            ASSERT_TRUE(sound != nullptr && sound->mIsValid()) << c.fName;
            ASSERT_TRUE(sound->mPlay(false, nullptr, nullptr)) << c.fName;
            // 500 extra samples are rendered so the silence after the sound's end can be checked.
            const std::vector<int16_t> out = Play(rig.fOut, manager, expected.size() + 500);
            EXPECT_LE(MaxDifference(expected, out, expected.size()), kTolerance) << c.fName;
            EXPECT_TRUE(IsSilent(out, expected.size(), out.size())) << c.fName;
        }
    }
}

TEST(tOpenALSoundData, OnlyASystemReporting103GetsMonoAsStereo)
{
    const std::vector<int16_t> tone = Tone(4000, 300, 8000);
    const tBytes file = Wave16(1, 8000, tone);
    const tBytes three = Wave16(1, 8000, {1, 2, 3});
    tRig rig(8000);
    ASSERT_TRUE(rig.fConnected) << "no loopback device";
    tSoundFileManager& manager = rig.fManager;
    {
        // Without a version query installed, a sound does not ask for the stereo copy.
        tOpenALRecorder plain(&manager, tString("x.wav"), Memory(file), false, true);
        EXPECT_FALSE(plain.mSoundNeedsToBeConvertedToStereo());
    }

    tOpenALSoundData::mSetSystemVersionQuery(&Reports103);
    tOpenALRecorder samples(&manager, tString("three.wav"), Memory(three), false, true);
    ASSERT_TRUE(samples.mIsValid());
    EXPECT_TRUE(samples.mSoundNeedsToBeConvertedToStereo());
    const tBytes mono = Samples16({1, 2, 3}, false);
    // Each 16-bit mono sample is written twice. {1, 2, 3} therefore becomes {1, 1, 2, 2, 3, 3}, 12
    // bytes.
    samples.mPerformMonoToStereoConversion(mono.data(), mono.size(), mono.size());
    EXPECT_EQ(tBytes(samples.mStereo(), samples.mStereo() + 12),
              Samples16({1, 1, 2, 2, 3, 3}, false));

    // Handed to OpenAL as two equal channels, which a mono device adds up.
    for (bool streaming : {false, true})
    {
        tOpenALRecorder sound(&manager, tString("tone.wav"), Memory(file), streaming, true);
        ASSERT_TRUE(sound.mPlay(false, nullptr, nullptr));
        ALint buffer = 0, channels = 0;
        alGetSourcei(sound.mGetSource(), AL_BUFFER, &buffer);
        if (!streaming)
        {
            // Only a sound loaded whole has its one buffer attached at this point, so its channel
            // count is checked only when not streaming.
            alGetBufferi(ALuint(buffer), AL_CHANNELS, &channels);
            EXPECT_EQ(channels, 2);
        }
        const std::vector<int16_t> out = Play(rig.fOut, manager, 5000);
        std::vector<int16_t> doubled(tone.size());
        for (size_t i = 0; i < tone.size(); ++i)
            doubled[i] = static_cast<int16_t>(2 * tone[i]);
        EXPECT_LE(MaxDifference(doubled, out, tone.size()), kTolerance) << streaming;
        sound.mStop();
    }
    // Clears the query so later sounds in this process are not converted.
    tOpenALSoundData::mSetSystemVersionQuery(nullptr);
}

TEST(tOpenALSoundData, AFileOfNoFramesPlaysNothingAndEndsAtOnce)
{
    const tBytes empty = WavePcm(1, 8000, 16, {});
    tRig rig(8000);
    ASSERT_TRUE(rig.fConnected) << "no loopback device";
    tSoundFileManager& manager = rig.fManager;
    int finished = 0;
    // A file with no frames, asked to stream, still loads as a valid sound.
    tSoundData* sound = manager.mLoadSound(tString("empty.wav"), Memory(empty), true, true);
    ASSERT_TRUE(sound != nullptr && sound->mIsValid());
    // Playing it succeeds and runs the finished callback exactly once, with nothing rendered.
    EXPECT_TRUE(sound->mPlay(false, [](tSoundData*, void* n) { ++*static_cast<int*>(n); },
                             &finished));
    EXPECT_TRUE(IsSilent(Play(rig.fOut, manager, 8192), 0, 8192));
    EXPECT_FALSE(sound->mIsPlaying());
    EXPECT_EQ(finished, 1);
}

TEST(tOpenALSoundData, AFileThatIsNotASoundIsNotValidAndAnswersFalse)
{
    const std::string text = "This is not a sound at all, only a line of text.\n";
    const tBytes bytes(text.begin(), text.end());
    tRig rig(8000);
    ASSERT_TRUE(rig.fConnected) << "no loopback device";
    tSoundFileManager& manager = rig.fManager;
    for (bool streaming : {false, true})
    {
        tOpenALSoundData sound(&manager, tString("text.wav"), Memory(bytes), streaming, true);
        EXPECT_FALSE(sound.mIsValid());
        EXPECT_FALSE(sound.mPlay(false, nullptr, nullptr));
        EXPECT_FALSE(sound.mStop());
        EXPECT_FALSE(sound.mPause());
        EXPECT_FALSE(sound.mIsPlaying());
        EXPECT_FALSE(sound.mIsPaused());
        EXPECT_FALSE(sound.mUpdate());
    }
    // A path that names no file also gives a sound that is not valid.
    tOpenALSoundData missing(&manager, tString("/no/such/file.wav"), false);
    EXPECT_FALSE(missing.mIsValid());
}
