// Sound files that are cut short, that lie about themselves, or that are not
// sound at all, under every name the manager knows: each is not valid, or plays
// what it holds and ends, looping or not, without a crash or a hang.

#include "Sound/tSoundFileManager.h"

#include "Sound/tSoundData.h"
#include "tSoundTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SoundTest;
using namespace AudioTest;

namespace
{

struct tCase
{
    std::string fName;
    tBytes fFile;
};

tBytes Text()
{
    const std::string text = "Once upon a time this was not a sound file at all.\n";
    tBytes out;
    for (int i = 0; i < 40; ++i)
        out.insert(out.end(), text.begin(), text.end());
    return out;
}

// The file with the bytes from `from` on replaced by a pattern.
tBytes Damaged(tBytes file, size_t from, size_t count)
{
    for (size_t i = from; i < from + count && i < file.size(); ++i)
        file[i] = static_cast<unsigned char>(i * 37);
    return file;
}

tBytes Cut(tBytes file, size_t keep)
{
    file.resize(std::min(keep, file.size()));
    return file;
}

std::vector<tCase> Cases()
{
    std::vector<tCase> cases;
    const tBytes wave = Wave16(1, 22050, Tone(20000, 400, 22050));
    tBytes lyingWave = wave;
    PutLE32(lyingWave, 40, 0xFFFFFFFF); // the data chunk's size
    cases.push_back({"cut.wav", Cut(wave, wave.size() / 3)});
    cases.push_back({"lying.wav", lyingWave});
    cases.push_back({"header-only.wav", Cut(wave, 44)});
    cases.push_back({"three-channels.wav", WavePcm(3, 22050, 16, tBytes(6000, 1))});
    cases.push_back({"odd.wav", WavePcm(2, 22050, 16, tBytes(3, 1))});

    tEncoded& files = tEncoded::mGet();
    const std::string ogg = OggSine();
    if (!ogg.empty())
    {
        const tBytes bytes = files.mRead(ogg);
        std::vector<tOggPacket> packets = OggPackets(bytes);
        packets.back().fGranule = int64_t(1) << 40;
        cases.push_back({"lying.ogg", OggFile(packets, 3)});
        cases.push_back({"cut.ogg", Cut(bytes, bytes.size() / 2)});
        cases.push_back({"damaged.ogg", Damaged(bytes, bytes.size() / 3, 300)});
        cases.push_back({"headers-only.ogg", OggFile({packets[0], packets[1], packets[2]}, 3)});
    }
    const std::string spx = SpeexSine();
    if (!spx.empty())
    {
        const tBytes bytes = files.mRead(spx);
        std::vector<tOggPacket> packets = OggPackets(bytes);
        std::vector<tOggPacket> lying = packets;
        PutLE32(lying[0].fData, 64, 10); // ten frames a packet, where each holds one
        std::vector<tOggPacket> huge = packets;
        PutLE32(huge[0].fData, 64, 1000000);
        PutLE32(huge[0].fData, 68, 0x7FFFFFFF);
        cases.push_back({"lying.spx", OggFile(lying, 2)});
        cases.push_back({"huge.spx", OggFile(huge, 2)});
        cases.push_back({"cut.spx", Cut(bytes, bytes.size() / 2)});
        cases.push_back({"damaged.spx", Damaged(bytes, bytes.size() / 3, 300)});
        cases.push_back({"headers-only.spx", OggFile({packets[0], packets[1]}, 2)});
    }
    const std::string mp3 = MP3Sine();
    if (!mp3.empty())
    {
        const tBytes bytes = files.mRead(mp3);
        cases.push_back({"cut.mp3", Cut(bytes, bytes.size() / 2)});
        cases.push_back({"damaged.mp3", Damaged(bytes, bytes.size() / 3, 500)});
        cases.push_back({"tiny.mp3", Cut(bytes, 200)});
    }
    for (const char* name : {"text.wav", "text.aiff", "text.au", "text.ogg", "text.OGG",
                             "text.spx", "text.mp3", "text.MP3", "text"})
    {
        cases.push_back({name, Text()});
        cases.push_back({std::string("empty-") + name, {}});
    }
    return cases;
}

} // namespace

TEST(tHostileSoundFile, EachIsNotValidOrPlaysWhatItHoldsAndEnds)
{
    tTestTempFolder folder;
    for (const tCase& c : Cases())
    {
        folder.mWriteFile(c.fName, c.fFile);
        const tString path(folder.mPathOf(c.fName).c_str());
        for (bool streaming : {false, true})
        {
            tRig rig(22050);
            ASSERT_TRUE(rig.fConnected);
            tSoundData* sound = rig.fManager.mLoadSound(path, streaming);
            ASSERT_NE(sound, nullptr) << c.fName;
            if (!sound->mIsValid())
            {
                EXPECT_FALSE(sound->mPlay(false, nullptr, nullptr)) << c.fName;
                continue;
            }
            // Once through: it ends within what a second of sound can hold.
            int finished = 0;
            // (A stream with nothing in it does not start.)
            const bool started = sound->mPlay(
                false, [](tSoundData*, void* n) { ++*static_cast<int*>(n); }, &finished);
            Play(rig.fOut, rig.fManager, 3 * 44100, 8192);
            EXPECT_FALSE(sound->mIsPlaying()) << c.fName << " " << streaming;
            EXPECT_EQ(finished, started ? 1 : 0) << c.fName << " " << streaming;
            // Looping what is left of it goes on, or ends, and stops when asked.
            sound->mPlay(true, nullptr, nullptr);
            Play(rig.fOut, rig.fManager, 2 * 44100, 8192);
            sound->mStop();
            EXPECT_FALSE(sound->mIsPlaying()) << c.fName << " " << streaming;
        }
    }
}
