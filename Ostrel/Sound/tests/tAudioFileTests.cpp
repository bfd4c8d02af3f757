/*
 * Tests the sound file readers built from WAVE, AIFF, AIFF-C and AU bytes made by the AudioTest
 * helpers. gOpenFormat is checked for the reader it picks and for what it does with a stream it
 * owns. ExpectFormats holds each reader to its channels, rate, frame count and compression mode.
 * Other tests check that the samples widen as expected, that reads in odd block sizes and after a
 * reset agree, and that readers work over a zip member and from a stream's current position.
 */
#include "Sound/tAiffAudioFile.h"
#include "Sound/tAuAudioFile.h"
#include "Sound/tAudioFile.h"
#include "Sound/tWaveAudioFile.h"

#include "Files/Archives/tIOUnzip.h"
#include "Files/Archives/tests/tZipWriter.h"
#include "IOInterface/tIOBuffer.h"
#include "IOInterface/tIOFS.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "tAudioTestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{

using namespace AudioTest;

// A memory stream that says when it is deleted.
class tWatchedBuffer : public tIOBuffer
{
public:
    // Opened for reading at once; the flag is a reference, so it must outlive the buffer.
    tWatchedBuffer(tBytes& bytes, bool& deleted)
        : tIOBuffer(bytes.data(), bytes.size()), fDeleted(deleted)
    {
        mOpenForRead();
    }
    ~tWatchedBuffer() override { fDeleted = true; }

private:
    bool& fDeleted;
};

// The widening the 8-bit readers must give: unsigned 0 becomes (0 - 127) × 255 = -32385, and
// signed 0x80 becomes -128 × 255 = -32640.
std::vector<int16_t> Pcm8Expanded(const tBytes& bytes, bool isSigned)
{
    std::vector<int16_t> out;
    for (unsigned char b : bytes)
        out.push_back(static_cast<int16_t>(isSigned ? static_cast<signed char>(b) * 255
                                                    : (int(b) - 127) * 255));
    return out;
}

// 200 mono frames, so most 16-bit files below hold 400 data bytes.
const std::vector<int16_t> kSine = Sine(200, 40);

TEST(tAudioFile, FormatIsRecognisedByItsFirstBytes)
{
    // A right container with the wrong form type, which no reader may take.
    tBytes riffAvi = Riff({RiffChunk("avih", tBytes(8, 0))}, "AVI ");
    tBytes form8svx = Form({IffChunk("VHDR", tBytes(20, 0))}, "8SVX");
    struct tCase
    {
        const char* fName;
        tBytes fBytes;
        const char* fReader; // the reader's type, or null
        bool fAiff, fWave, fAu;
    };
    const tCase cases[] = {
        {"AIFF", AiffPcm(1, 8000, 16, Samples16(kSine, true)), typeid(tAiffAudioFile).name(), true,
         false, false},
        {"AIFF-C", Aifc(1, 8000, 16, "NONE", Samples16(kSine, true)), typeid(tAiffAudioFile).name(),
         true, false, false},
        {"WAVE", WavePcm(1, 8000, 16, Samples16(kSine, false)), typeid(tWaveAudioFile).name(),
         false, true, false},
        {"AU", Au(3, 8000, 1, Samples16(kSine, true)), typeid(tAuAudioFile).name(), false, false,
         true},
        {"RIFF of another form", riffAvi, nullptr, false, false, false},
        {"FORM of another form", form8svx, nullptr, false, false, false},
        {"3 bytes", {'.', 's', 'n'}, nullptr, false, false, false},
        {"text",
         {'R', 'I', 'F', 'F', ' ', 'i', 's', ' ', 'n', 'o', 't', ' ', 'W', 'A', 'V', 'E'},
         nullptr,
         false,
         false,
         false},
    };
    for (const tCase& c : cases)
    {
        tBytes bytes = c.fBytes;
        tIOBuffer stream(bytes.data(), bytes.size());
        ASSERT_TRUE(stream.mOpenForRead());
        EXPECT_EQ(gIsAiffFile(stream), c.fAiff) << c.fName;
        EXPECT_EQ(gIsWaveFile(stream), c.fWave) << c.fName;
        EXPECT_EQ(gIsAuFile(stream), c.fAu) << c.fName;
        // The stream is not handed over, so only the reader goes with the unique_ptr.
        std::unique_ptr<tAudioFileBase> reader(gOpenFormat(&stream, false));
        const tAudioFileBase* read = reader.get();
        // Readers are compared by their type's name, and a null reader gives null.
        EXPECT_STREQ(read != nullptr ? typeid(*read).name() : nullptr, c.fReader) << c.fName;
    }

    // An empty file, a stream that is not open, no stream.
    tTestTempFolder folder;
    folder.mWriteFile("empty.wav", tBytes());
    tIOFS empty(tString(folder.mPathOf("empty.wav").c_str()));
    ASSERT_TRUE(empty.mOpenForRead());
    EXPECT_EQ(gOpenFormat(&empty, false), nullptr);
    tBytes wave = WavePcm(1, 8000, 16, Samples16(kSine, false));
    tIOBuffer closed(wave.data(), wave.size());
    EXPECT_EQ(gOpenFormat(&closed, false), nullptr);
    EXPECT_EQ(gOpenFormat(nullptr, true), nullptr);
}

// With ownership handed over, a stream no format recognises is left to the caller, one whose
// format is recognised but refused is deleted, and one that reads goes with its reader.
TEST(tAudioFile, AnOwnedStreamGoesWithItsReaderOrStaysWhenNoFormatAnswers)
{
    tBytes text(40, 'x');
    bool deleted = false;
    auto* stream = new tWatchedBuffer(text, deleted);
    EXPECT_EQ(gOpenFormat(stream, true), nullptr);
    EXPECT_FALSE(deleted);
    delete stream;

    // A format that answers but refuses its header (A-law) deletes the stream.
    tBytes alaw = Riff({WaveFmt(6, 1, 8000, 8, 1), RiffChunk("data", Ramp(10))});
    deleted = false;
    EXPECT_EQ(gOpenFormat(new tWatchedBuffer(alaw, deleted), true), nullptr);
    EXPECT_TRUE(deleted);

    tBytes wave = WavePcm(1, 8000, 16, Samples16(kSine, false));
    deleted = false;
    tAudioFileBase* reader = gOpenFormat(new tWatchedBuffer(wave, deleted), true);
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(deleted);
    delete reader;
    EXPECT_TRUE(deleted);
}

// The fields after fValid are checked only for a valid case; fFrames counts frames, not single
// samples.
struct tFormatCase
{
    const char* fName;
    tBytes fBytes;
    bool fValid;
    long fChannels = 0;
    long fFrequency = 0;
    long fFrames = 0;
    long fMode = 0;
};

void ExpectFormats(const std::vector<tFormatCase>& cases)
{
    for (const tFormatCase& c : cases)
    {
        tOpened file(c.fBytes);
        ASSERT_EQ(bool(file), c.fValid) << c.fName;
        if (!c.fValid)
            continue;
        // Cast to the standard reader because the compression mode is asked of it.
        auto* reader = static_cast<tStandardAudioFile*>(file.mGet());
        EXPECT_EQ(reader->mGetNumChannels(), c.fChannels) << c.fName;
        EXPECT_EQ(reader->mGetFrequency(), c.fFrequency) << c.fName;
        EXPECT_EQ(reader->mGetNumSamples(), c.fFrames) << c.fName;
        EXPECT_EQ(reader->mGetSoundCompressionMode(), c.fMode) << c.fName;
        // Everything read must come to exactly frames × channels samples.
        EXPECT_EQ(ReadAll(*reader).size(), size_t(c.fFrames * c.fChannels)) << c.fName;
    }
}

tBytes ImaWave(uint32_t channels, uint32_t samplesPerBlock, const tBytes& data,
               bool shortFormat = false)
{
    // Bytes per block: a 505-sample mono block is (505 + 7) / 2 = 256 bytes, a 4-byte header and
    // 252 bytes of 504 nibbles; stereo doubles it to 512.
    const uint32_t block = (samplesPerBlock + 7) / 2 * channels;
    // The short form gives 2 extra bytes, an 18-byte format chunk, below the 20 bytes IMA ADPCM
    // needs.
    const tBytes extra = shortFormat ? tBytes{2, 0} : ImaFmtExtra(samplesPerBlock);
    return Riff({WaveFmt(17, channels, 22050, 4, block, extra), RiffChunk("data", data)});
}

TEST(tAudioFile, WaveFilesReadOrAreRefused)
{
    const tBytes pcm16 = Samples16(kSine, false);
    const tBytes fmt16 = WaveFmt(1, 1, 8000, 16, 2);
    const tBytes data16 = RiffChunk("data", pcm16);
    // Frames follow from the data size: 100 stereo 8-bit bytes are 50 frames, 4000 stereo 16-bit
    // bytes are 1000, 512 mono IMA bytes are two 505-sample blocks or 1010 frames, and in stereo
    // the 100 bytes after two 512-byte blocks are no full block and are not decoded.
    ExpectFormats({
        {"PCM 8-bit mono", WavePcm(1, 8000, 8, Ramp(101)), true, 1, 8000, 101, 0},
        {"PCM 8-bit stereo", WavePcm(2, 11025, 8, Ramp(100)), true, 2, 11025, 50, 0},
        {"PCM 16-bit mono", WavePcm(1, 44100, 16, pcm16), true, 1, 44100, 200, 2},
        {"PCM 16-bit stereo of 4000 bytes", WavePcm(2, 48000, 16, tBytes(4000, 1)), true, 2, 48000,
         1000, 2},
        {"mu-law", Riff({WaveFmt(7, 1, 8000, 8, 1), RiffChunk("data", Ramp(300))}), true, 1, 8000,
         300, 4},
        {"IMA ADPCM, 505 samples per block", ImaWave(1, 505, tBytes(512, 0x31)), true, 1, 22050,
         1010, 9},
        {"IMA ADPCM stereo", ImaWave(2, 505, tBytes(1024 + 100, 0x31)), true, 2, 22050, 1010, 9},
        {"PCM 24-bit", WavePcm(1, 8000, 24, tBytes(300, 0)), false},
        {"A-law", Riff({WaveFmt(6, 1, 8000, 8, 1), RiffChunk("data", Ramp(300))}), false},
        {"IMA ADPCM with an 18-byte format chunk", ImaWave(1, 505, tBytes(512), true), false},
        {"IMA ADPCM of 3 channels", ImaWave(3, 505, tBytes(768)), false},
        {"IMA ADPCM of 0 samples per block", ImaWave(1, 0, tBytes(512)), false},
        {"LIST between fmt and data",
         Riff(
             {fmt16,
              RiffChunk("LIST", tBytes{'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 2, 0, 0, 0, 'x', 0}),
              data16}),
         true, 1, 8000, 200, 2},
        {"data before fmt", Riff({data16, fmt16}), false},
        {"odd chunk and its pad byte", Riff({fmt16, RiffChunk("junk", tBytes(3, 'j')), data16}),
         true, 1, 8000, 200, 2},
        {"format chunk of 14 bytes",
         Riff({RiffChunk("fmt ", tBytes{1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0}),
               data16}),
         false},
        {"0 channels", Riff({WaveFmt(1, 0, 8000, 16, 2), data16}), false},
        {"9 channels", Riff({WaveFmt(1, 9, 8000, 16, 18), data16}), false},
        {"8 channels", Riff({WaveFmt(1, 8, 8000, 16, 16), data16}), true, 8, 8000, 25, 2},
        {"rate 0", Riff({WaveFmt(1, 1, 0, 16, 2), data16}), false},
        {"rate 384001", Riff({WaveFmt(1, 1, 384001, 16, 2), data16}), false},
        {"rate 384000", Riff({WaveFmt(1, 1, 384000, 16, 2), data16}), true, 1, 384000, 200, 2},
    });

    // The samples themselves, 8-bit ones unsigned.
    tOpened pcm8(WavePcm(2, 8000, 8, Ramp(100, 100)));
    ASSERT_TRUE(pcm8);
    // Read in blocks of 7, so block ends fall between a frame's channels.
    EXPECT_EQ(ReadAll(*pcm8.mGet(), 7), Pcm8Expanded(Ramp(100, 100), false));
    tOpened wave16(WavePcm(1, 8000, 16, pcm16));
    ASSERT_TRUE(wave16);
    EXPECT_EQ(ReadAll(*wave16.mGet(), 33), kSine);
}

tBytes AiffRate(uint32_t rate)
{
    // A mono 16-bit AIFF of kSine at the given rate.
    return AiffPcm(1, rate, 16, Samples16(kSine, true));
}

// Two mono packets of Apple's IMA ADPCM.
tBytes Ima4Packets(size_t count)
{
    tBytes out;
    for (size_t i = 0; i < count; ++i)
    {
        // Two zero header bytes start each packet at predictor 0 and step index 0; the 32 data
        // bytes hold 64 nibbles, so 3 mono packets give 192 frames and 4 packets in stereo give
        // 128.
        out.push_back(0x00);
        out.push_back(0x00);
        const tBytes data = Ramp(32, unsigned(i));
        append(out, data);
    }
    return out;
}

TEST(tAudioFile, AiffFilesReadOrAreRefused)
{
    const tBytes pcm16 = Samples16(kSine, true);
    const tBytes comm = Comm(1, 200, 16, 8000);
    // A common chunk cut to its first n bytes.
    auto shortComm = [&](size_t n)
    {
        // The full chunk carries its 8-byte chunk header, which is skipped before cutting the body
        // to n bytes.
        const tBytes full = Comm(1, 200, 16, 8000, "NONE");
        return IffChunk("COMM", tBytes(full.begin() + 8, full.begin() + 8 + long(n)));
    };
    // Plain AIFF refuses a 13-byte COMM, while AIFF-C takes 18 or 22 bytes; an AIFF-C of another
    // FVER version, sowt samples, 24-bit samples and a rate of 2^31 are refused.
    ExpectFormats({
        {"rate 8000", AiffRate(8000), true, 1, 8000, 200, 3},
        {"rate 22050", AiffRate(22050), true, 1, 22050, 200, 3},
        {"rate 44100", AiffRate(44100), true, 1, 44100, 200, 3},
        {"rate 48000", AiffRate(48000), true, 1, 48000, 200, 3},
        {"rate 96000", AiffRate(96000), true, 1, 96000, 200, 3},
        {"NONE 8-bit stereo", AiffPcm(2, 8000, 8, Ramp(100)), true, 2, 8000, 50, 1},
        {"NONE 16-bit", Aifc(1, 8000, 16, "NONE", pcm16), true, 1, 8000, 200, 3},
        {"ulaw", Aifc(1, 8000, 16, "ulaw", Ramp(300)), true, 1, 8000, 300, 4},
        {"ima4", Aifc(1, 44100, 16, "ima4", Ima4Packets(3)), true, 1, 44100, 192, 8},
        {"ima4 stereo", Aifc(2, 44100, 16, "ima4", Ima4Packets(4)), true, 2, 44100, 128, 8},
        {"sowt", Aifc(1, 8000, 16, "sowt", pcm16), false},
        {"NONE 24-bit", AiffPcm(1, 8000, 24, tBytes(300, 0)), false},
        {"COMM of 13 bytes", Form({shortComm(13), Ssnd(pcm16)}), false},
        {"COMM of 18 bytes in AIFF-C", Form({Fver(), shortComm(18), Ssnd(pcm16)}, "AIFC"), true, 1,
         8000, 200, 3},
        {"COMM of 22 bytes", Form({Fver(), shortComm(22), Ssnd(pcm16)}, "AIFC"), true, 1, 8000, 200,
         3},
        {"COMM of 0 bytes", Form({IffChunk("COMM", {}), Ssnd(pcm16)}), false},
        {"FVER of another version", Form({Fver(0x12345678), comm, Ssnd(pcm16)}, "AIFC"), false},
        {"SSND before COMM", Form({Ssnd(pcm16), comm}), false},
        {"text chunks and an odd one between",
         Form({IffChunk("NAME", tBytes(5, 'n')), comm, IffChunk("ANNO", tBytes(3, 'a')),
               Ssnd(pcm16)}),
         true, 1, 8000, 200, 3},
        {"rate 2^31 and above 384000 Hz", AiffRate(0x80000000u), false},
    });

    tOpened pcm8(AiffPcm(1, 8000, 8, Ramp(256)));
    ASSERT_TRUE(pcm8);
    // AIFF 8-bit samples widen as signed bytes, unlike WAVE's unsigned ones.
    EXPECT_EQ(ReadAll(*pcm8.mGet(), 100), Pcm8Expanded(Ramp(256), true));
    tOpened aiff16(AiffPcm(1, 8000, 16, pcm16));
    ASSERT_TRUE(aiff16);
    EXPECT_EQ(ReadAll(*aiff16.mGet(), 64), kSine);
}

TEST(tAudioFile, AuFilesReadOrAreRefused)
{
    const tBytes pcm16 = Samples16(kSine, true);
    // The first Au argument is the AU encoding as the case names give it; an all-ones data size is
    // taken as running to the end, here 200 frames, and an offset of 23 is refused.
    ExpectFormats({
        {"mu-law", Au(1, 8000, 1, Ramp(100)), true, 1, 8000, 100, 4},
        {"8-bit linear", Au(2, 11025, 2, Ramp(100)), true, 2, 11025, 50, 1},
        {"16-bit linear", Au(3, 44100, 1, pcm16), true, 1, 44100, 200, 3},
        {"A-law (27)", Au(27, 8000, 1, Ramp(100)), false},
        {"data size of all ones", Au(3, 44100, 1, pcm16, 24, kAuAllOnes), true, 1, 44100, 200, 3},
        {"data offset 23", Au(3, 44100, 1, pcm16, 23), false},
        {"no data", Au(3, 44100, 1, {}, 24, 0), true, 1, 44100, 0, 3},
    });

    // With a data offset of 32 the samples start 8 bytes after the header, past
    // the annotation.
    tOpened au(Au(3, 8000, 1, pcm16, 32));
    ASSERT_TRUE(au);
    EXPECT_EQ(ReadAll(*au.mGet()), kSine);
    tBytes farOffset = Au(3, 8000, 1, pcm16);
    // Byte 4 is the high byte of AU's big-endian data offset, so the offset jumps past 0x10000000,
    // far beyond the file, and opening fails.
    farOffset[4] = 0x10;
    EXPECT_FALSE(tOpened(farOffset));
}

// One file of every compression mode, with the frames it holds.
struct tModeFile
{
    long fMode;
    tBytes fBytes;
};

// Each entry pairs the compression mode the reader must report with a file that yields it.
std::vector<tModeFile> FilesOfEveryMode()
{
    return {
        {0, WavePcm(2, 8000, 8, Ramp(300))},
        {1, AiffPcm(1, 8000, 8, Ramp(301))},
        {2, WavePcm(2, 8000, 16, Samples16(Sine(600, 30), false))},
        {3, Au(3, 8000, 1, Samples16(Sine(301, 30), true))},
        {4, Au(1, 8000, 2, Ramp(300))},
        {8, Aifc(2, 8000, 16, "ima4", Ima4Packets(6))},
        {9, ImaWave(2, 505, Ramp(512 * 3))},
    };
}

TEST(tAudioFile, EveryModeReadsInBlocksOfItsFramesAndAgainAfterAReset)
{
    for (const tModeFile& f : FilesOfEveryMode())
    {
        tOpened file(f.fBytes);
        ASSERT_TRUE(file) << f.fMode;
        auto* reader = static_cast<tStandardAudioFile*>(file.mGet());
        EXPECT_EQ(reader->mGetSoundCompressionMode(), f.fMode);
        EXPECT_EQ(reader->mGetSampleSize(), 2) << f.fMode;
        const long frames = reader->mGetNumSamples();
        const long channels = reader->mGetNumChannels();
        // Odd block sizes, so reads end inside packets and blocks.
        const std::vector<int16_t> first = ReadAll(*reader, 7);
        EXPECT_EQ(first.size(), size_t(frames * channels)) << f.fMode;
        // Past the end: nothing more.
        unsigned char block[64];
        // At the end a further read gives 0, not an error or stale samples.
        EXPECT_EQ(reader->mGetSamples(block, 16), 0) << f.fMode;
        ASSERT_TRUE(reader->mResetSamplePosition()) << f.fMode;
        EXPECT_EQ(ReadAll(*reader, 1000), first) << f.fMode;
    }
}

TEST(tAudioFile, AskingPastTheEndGivesTheFramesThatAreLeft)
{
    tOpened file(WavePcm(1, 8000, 16, Samples16(kSine, false)));
    ASSERT_TRUE(file);
    std::vector<unsigned char> block(2 * 150);
    // 200 frames asked 150 at a time give 150, then the 50 left, then 0.
    EXPECT_EQ(file->mGetSamples(block.data(), 150), 150);
    EXPECT_EQ(file->mGetSamples(block.data(), 150), 50);
    EXPECT_EQ(file->mGetSamples(block.data(), 150), 0);
}

TEST(tAudioFile, AZipMemberReadsAndRewinds)
{
    tTestTempFolder folder;
    const tBytes wave = WavePcm(2, 22050, 16, Samples16(Sine(4000, 37), false));
    ASSERT_TRUE(WriteZip(folder.mPathOf("sounds.zip"),
                         {ZipMember("readme.txt", "sounds"), ZipMember("Sounds/click.wav", wave)}));
    tIOUnzip zip(tString(folder.mPathOf("sounds.zip").c_str()));
    zip.mSetFileName(tString("Sounds/click.wav"));
    ASSERT_TRUE(zip.mOpenForRead());
    std::unique_ptr<tAudioFileBase> reader(gOpenFormat(&zip, false));
    ASSERT_NE(reader, nullptr);
    // 4000 interleaved samples in two channels make 2000 frames; the reset must rewind within the
    // zip member.
    EXPECT_EQ(reader->mGetNumSamples(), 2000);
    const std::vector<int16_t> first = ReadAll(*reader, 999);
    EXPECT_EQ(first, Sine(4000, 37));
    ASSERT_TRUE(reader->mResetSamplePosition());
    EXPECT_EQ(ReadAll(*reader, 500), first);
}

TEST(tAudioFile, AReaderOverAStreamStartsWhereTheStreamStands)
{
    tBytes bytes = {'p', 'r', 'e', 'f', 'i', 'x'};
    append(bytes, AiffPcm(1, 22050, 16, Samples16(kSine, true)));
    tIOBuffer stream(bytes.data(), bytes.size());
    ASSERT_TRUE(stream.mOpenForRead());
    ASSERT_TRUE(stream.mSetPosition(6));
    // Preset values unlike the file's, which the header read from the stream must replace.
    tAudioFileHeaderInfo preset{5, 11025, 2, 0};
    // The file starts 6 bytes in, where the stream stands, not at offset 0.
    tAiffAudioFile reader(&stream, &preset, false);
    tAudioFileHeaderInfo info;
    ASSERT_TRUE(reader.mGetAudioFileHeaderInfo(info));
    EXPECT_EQ(info.fSampleCount, 200);
    EXPECT_EQ(info.fFrequency, 22050);
    EXPECT_EQ(info.fChannels, 1);
    EXPECT_EQ(info.fCompressionMode, 3);
    EXPECT_EQ(ReadAll(reader), kSine);

    // A reader given a stream that holds no sound answers as not valid.
    tBytes text(100, 't');
    tIOBuffer other(text.data(), text.size());
    ASSERT_TRUE(other.mOpenForRead());
    // After a failed load the reader answers as empty: -1 samples, 0 channels and rate, no header
    // info, no reset and no samples.
    EXPECT_FALSE(reader.mLoadFile(&other, nullptr, false));
    EXPECT_EQ(reader.mGetNumSamples(), -1);
    EXPECT_EQ(reader.mGetNumChannels(), 0);
    EXPECT_EQ(reader.mGetFrequency(), 0);
    EXPECT_FALSE(reader.mGetAudioFileHeaderInfo(info));
    EXPECT_FALSE(reader.mResetSamplePosition());
    unsigned char block[16];
    EXPECT_EQ(reader.mGetSamples(block, 4), 0);
}

} // namespace
