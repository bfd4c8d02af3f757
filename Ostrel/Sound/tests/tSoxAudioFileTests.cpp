// Files written by sox, read by the engine's readers and by sox itself: both
// must give the same samples (8-bit ones within the difference of their
// widening: sox shifts, the engine scales by 255).

#include "Sound/tAudioFile.h"

#include "IOInterface/tIOFS.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "tAudioTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// True when the shell can find sox; without it the test is skipped rather than failed.
bool HaveSox()
{
    return std::system("command -v sox >/dev/null 2>&1") == 0;
}

// Reads the raw file that sox wrote as signed 16-bit little-endian samples; an odd trailing byte
// is dropped by the halving.
std::vector<int16_t> ReadRaw(const std::string& path)
{
    const AudioTest::tBytes bytes = tTestTempFolder::mReadPath(path);
    std::vector<int16_t> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return out;
}

TEST(tSoxAudioFile, ReadersDecodeAsSoxDoes)
{
    if (!HaveSox())
        GTEST_SKIP() << "sox is not installed";
    struct tCase
    {
        const char* fFile;
        const char* fOptions;
        long fRate;
        long fChannels;
        long fMode;
        int fTolerance;
    };
    // Only the 8-bit cases get a tolerance; every other encoding must give exactly the samples sox
    // gives.
    const tCase cases[] = {
        {"pcm16.wav", "-e signed -b 16", 44100, 2, 2, 0},
        {"pcm8.wav", "-e unsigned -b 8", 11025, 1, 0, 383},
        {"mulaw.wav", "-e u-law", 8000, 1, 4, 0},
        {"ima.wav", "-e ima-adpcm", 8000, 1, 9, 0},
        {"ima-stereo.wav", "-e ima-adpcm", 22050, 2, 9, 0},
        {"pcm16.aiff", "-e signed -b 16", 96000, 1, 3, 0},
        {"pcm8.aiff", "-e signed -b 8", 22050, 2, 1, 128},
        {"none.aifc", "-e signed -b 16", 48000, 1, 3, 0},
        {"mulaw.au", "-e u-law", 8000, 1, 4, 0},
        {"pcm16.au", "-e signed -b 16", 16000, 2, 3, 0},
        {"pcm8.au", "-e signed -b 8", 8000, 1, 1, 128},
    };
    tTestTempFolder folder;
    for (const tCase& c : cases)
    {
        const std::string file = folder.mPathOf(c.fFile);
        const std::string raw = file + ".raw";
        // Stereo files get a different tone on each channel, so swapped or mixed channels would
        // not match.
        const std::string sines = c.fChannels == 2 ? "sine 440 sine 660" : "sine 440";
        // -D turns off sox's dither, so the file holds the synthesized values as they are; 0.05 s
        // at 8000 Hz is 400 frames.
        const std::string make = "sox -D -n -r " + std::to_string(c.fRate) + " -c " +
                                 std::to_string(c.fChannels) + " " + c.fOptions + " '" + file +
                                 "' synth 0.05 " + sines + " 2>/dev/null";
        // Sox decodes its own file to raw 16-bit little-endian, which becomes the reference for
        // the engine's reader.
        const std::string decode =
            "sox '" + file + "' -t raw -e signed -b 16 -L '" + raw + "' 2>/dev/null";
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
        ASSERT_EQ(std::system(decode.c_str()), 0) << decode;
        const std::vector<int16_t> expected = ReadRaw(raw);

        tIOFS stream(tString(file.c_str()));
        ASSERT_TRUE(stream.mOpenForRead()) << c.fFile;
        // Declared after the stream, the reader is destroyed before the stream it reads from.
        std::unique_ptr<tAudioFileBase> reader(gOpenFormat(&stream, false));
        ASSERT_NE(reader, nullptr) << c.fFile;
        EXPECT_EQ(reader->mGetFrequency(), c.fRate) << c.fFile;
        EXPECT_EQ(reader->mGetNumChannels(), c.fChannels) << c.fFile;
        EXPECT_EQ(static_cast<tStandardAudioFile*>(reader.get())->mGetSoundCompressionMode(),
                  c.fMode)
            << c.fFile;
        // The sample count is per channel, so 400 stereo frames must match 800 interleaved raw
        // samples.
        EXPECT_EQ(reader->mGetNumSamples() * c.fChannels, long(expected.size())) << c.fFile;
        const std::vector<int16_t> got = AudioTest::ReadAll(*reader, 1024);
        ASSERT_EQ(got.size(), expected.size()) << c.fFile;
        int worst = 0;
        // The largest absolute difference over all samples is what is held to the case's
        // tolerance.
        for (size_t i = 0; i < got.size(); ++i)
            worst = std::max(worst, std::abs(int(got[i]) - int(expected[i])));
        EXPECT_LE(worst, c.fTolerance) << c.fFile;
    }
}

} // namespace
