// Files whose header fields lie or end early: each reads as not valid or as the
// frames it holds, without a crash, a hang or an allocation its size does not
// account for.

#include "Sound/tAudioFile.h"

#include "IOInterface/tIOBuffer.h"
#include "tAudioTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The hook API is declared only for ASan and TSan builds. Elsewhere WatchAllocations reports false
// and gLargest stays 0.
#define OSTREL_ALLOCATION_HOOKS 1
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

namespace
{

using namespace AudioTest;

// The largest single allocation while watched, seen through the sanitizer's
// allocator.
std::atomic<bool> gWatching{false};
// The largest allocation size seen while gWatching is true. It is reset at the start of each
// ReadHostile call.
std::atomic<size_t> gLargest{0};

void OnAllocate(const volatile void*, size_t size)
{
    if (!gWatching.load(std::memory_order_relaxed))
        return;
    size_t seen = gLargest.load(std::memory_order_relaxed);
    // On failure, compare_exchange_weak reloads seen. The loop therefore ends once the stored
    // value is at least size, or once this thread has stored size.
    while (size > seen && !gLargest.compare_exchange_weak(seen, size))
    {
    }
}

// The sanitizer installs the malloc and free hooks as a pair, so it needs a free hook even though
// this one does nothing.
void OnFree(const volatile void*)
{
}

bool WatchAllocations()
{
#ifdef OSTREL_ALLOCATION_HOOKS
    // The static local installs the hooks once per process, however many tests call this. A
    // nonzero return means the install succeeded.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree);
    return installed;
#else
    return false;
#endif
}

// A header field given by its byte offset and width. The test overwrites the whole field with one
// fill byte.
struct tField
{
    const char* fName;
    size_t fOffset;
    size_t fWidth;
};

struct tHostileBase
{
    const char* fName;
    tBytes fBytes;
    // Where the header (every field below) ends.
    size_t fHeaderEnd;
    std::vector<tField> fFields;
    // The size field of the sample data, which may say anything and still read.
    size_t fDataSizeAt;
};

// The offsets follow from the layouts built here. For WAVE PCM, the 12-byte RIFF header plus the
// 24-byte fmt chunk put the data chunk id at 36 and its size at 40. For AIFF, COMM's 18-byte body
// starts at 20, so SSND's size is at 42 and its samples start at 54.
std::vector<tHostileBase> HostileBases()
{
    const tBytes pcm = Samples16(Sine(100, 20), false);
    const tBytes pcmBig = Samples16(Sine(100, 20), true);
    const tBytes pcmWave = WavePcm(2, 8000, 16, pcm);
    // Block align 256 with 505 samples per block; the 512 ramp bytes make two whole blocks.
    const tBytes imaWave =
        Riff({WaveFmt(17, 1, 22050, 4, 256, ImaFmtExtra(505)), RiffChunk("data", Ramp(512))});
    tBytes ima4;
    // Four 34-byte packets, each made of two fixed bytes and then 32 ramp bytes starting at packet
    // × 7.
    for (int packet = 0; packet < 4; ++packet)
    {
        ima4.push_back(0x01);
        ima4.push_back(0x05);
        append(ima4, Ramp(32, unsigned(packet) * 7));
    }
    const std::vector<tField> waveFields = {
        {"RIFF size", 4, 4}, {"fmt size", 16, 4},  {"tag", 20, 2},   {"channels", 22, 2},
        {"rate", 24, 4},     {"byte rate", 28, 4}, {"block", 32, 2}, {"bits", 34, 2},
    };
    std::vector<tField> imaFields = waveFields;
    imaFields.push_back({"extra size", 36, 2});
    imaFields.push_back({"samples per block", 38, 2});
    imaFields.push_back({"data size", 44, 4});
    std::vector<tField> pcmFields = waveFields;
    pcmFields.push_back({"data size", 40, 4});
    return {
        {"WAVE PCM", pcmWave, 44, pcmFields, 40},
        {"WAVE IMA ADPCM", imaWave, 48, imaFields, 44},
        {"AIFF",
         AiffPcm(1, 44100, 16, pcmBig),
         54,
         {{"FORM size", 4, 4},
          {"COMM size", 16, 4},
          {"channels", 20, 2},
          {"frames", 22, 4},
          {"bits", 26, 2},
          {"rate exponent", 28, 2},
          {"rate mantissa", 30, 4},
          {"rate mantissa low", 34, 4},
          {"SSND size", 42, 4},
          {"SSND offset", 46, 4},
          {"SSND block", 50, 4}},
         42},
        {"AIFF-C ima4",
         Aifc(2, 8000, 16, "ima4", ima4),
         72,
         {{"FORM size", 4, 4},
          {"FVER size", 16, 4},
          {"FVER version", 20, 4},
          {"COMM size", 28, 4},
          {"channels", 32, 2},
          {"bits", 38, 2},
          {"rate exponent", 40, 2},
          {"rate mantissa", 42, 4},
          {"compression", 50, 4},
          {"SSND size", 60, 4},
          {"SSND offset", 64, 4}},
         60},
        {"AU",
         Au(3, 8000, 1, pcmBig, 28),
         28,
         {{"data offset", 4, 4},
          {"data size", 8, 4},
          {"encoding", 12, 4},
          {"rate", 16, 4},
          {"channels", 20, 4}},
         8},
    };
}

struct tOutcome
{
    bool fValid = false;
    long fChannels = 0;
    long fFrames = 0;
    size_t fDelivered = 0;
    size_t fLargestAllocation = 0;
};

// Opens and reads the file whole, twice, watching what it allocates.
tOutcome ReadHostile(tBytes bytes)
{
    if (bytes.empty())
        bytes.reserve(1);
    tIOBuffer stream(bytes.data(), bytes.size());
    stream.mOpenForRead();
    // Room for 512 frames of 16-bit samples at the most channels any reader may report.
    std::vector<unsigned char> block(512 * 2 * tStandardAudioFile::kMaxChannels);
    tOutcome out;
    gLargest = 0;
    gWatching = true;
    // Watching runs from opening the file to destroying the reader, so allocations made in the
    // constructor, in every read, on reset and on destruction all count.
    std::unique_ptr<tAudioFileBase> reader(gOpenFormat(&stream, false));
    if (reader != nullptr)
    {
        out.fValid = true;
        out.fChannels = reader->mGetNumChannels();
        out.fFrames = reader->mGetNumSamples();
        // fDelivered keeps only the second pass's count. A reset that failed to rewind would leave
        // it short of fFrames or at 0.
        for (int pass = 0; pass < 2; ++pass)
        {
            size_t delivered = 0;
            long frames = 0;
            while ((frames = reader->mGetSamples(block.data(), 512)) > 0)
                delivered += size_t(frames);
            out.fDelivered = delivered;
            reader->mResetSamplePosition();
        }
    }
    reader.reset();
    gWatching = false;
    out.fLargestAllocation = gLargest;
    return out;
}

void ExpectSound(const tOutcome& outcome, size_t fileSize, const std::string& what)
{
    if (outcome.fValid)
    {
        EXPECT_GE(outcome.fChannels, 1) << what;
        EXPECT_LE(outcome.fChannels, tStandardAudioFile::kMaxChannels) << what;
        // IMA ADPCM gives the most: two samples a byte.
        EXPECT_LE(size_t(outcome.fFrames * outcome.fChannels), 2 * fileSize) << what;
        EXPECT_LE(outcome.fDelivered, size_t(outcome.fFrames)) << what;
    }
    // Decoded blocks may be four times the bytes they come from; nothing else
    // grows with what a field says.
    EXPECT_LE(outcome.fLargestAllocation, 4 * fileSize + 8192) << what;
}

TEST(tHostileAudioFile, LyingAndCutHeadersReadAsNotValidOrWhatTheFileHolds)
{
    const bool watching = WatchAllocations();
    for (const tHostileBase& base : HostileBases())
    {
        const tOutcome original = ReadHostile(base.fBytes);
        ASSERT_TRUE(original.fValid) << base.fName;
        ASSERT_EQ(original.fDelivered, size_t(original.fFrames)) << base.fName;
        ASSERT_GT(original.fFrames, 0) << base.fName;

        for (const tField& field : base.fFields)
        {
            // Checks that the field table is consistent with fHeaderEnd, so the cut loop below
            // expects a file to be invalid only where one of these fields is missing.
            ASSERT_LE(field.fOffset + field.fWidth, base.fHeaderEnd) << base.fName;
            for (unsigned char fill : {0x00, 0xFF})
            {
                tBytes bytes = base.fBytes;
                std::memset(bytes.data() + field.fOffset, fill, field.fWidth);
                const tOutcome outcome = ReadHostile(bytes);
                const std::string what = std::string(base.fName) + ", " + field.fName +
                                         (fill == 0 ? " set to 0" : " set to its largest value");
                ExpectSound(outcome, bytes.size(), what);
                // A data size that claims too much reads what is there.
                if (field.fOffset == base.fDataSizeAt && fill == 0xFF)
                {
                    EXPECT_TRUE(outcome.fValid) << what;
                    EXPECT_EQ(outcome.fFrames, original.fFrames) << what;
                    EXPECT_EQ(outcome.fDelivered, original.fDelivered) << what;
                }
            }
        }
        for (size_t length = 0; length < base.fBytes.size(); ++length)
        {
            // Every proper prefix is tried, from an empty file up to one byte short of the whole
            // file.
            const tBytes cut(base.fBytes.begin(), base.fBytes.begin() + long(length));
            const tOutcome outcome = ReadHostile(cut);
            const std::string what = std::string(base.fName) + " cut to " + std::to_string(length);
            ExpectSound(outcome, length, what);
            if (length < base.fHeaderEnd)
            {
                EXPECT_FALSE(outcome.fValid) << what;
            }
        }
    }
    if (!watching)
        GTEST_SKIP() << "allocations are watched only in the sanitizer builds";
}

TEST(tHostileAudioFile, ChunksThatClaimMoreThanTheFileHoldsEndTheWalk)
{
    const tBytes data = RiffChunk("data", Samples16(Sine(100, 20), false));
    tBytes lyingList = RiffChunk("LIST", tBytes(10, 'l'));
    // A size in the top byte of the little-endian size field, at offset 7, makes the LIST claim
    // 0x7F00000A bytes while only 10 follow.
    lyingList[7] = 0x7F; // 2 GiB
    // The 16-byte format body plus 65522 extra bytes is 65538 bytes, two past 64 KiB. justFormat
    // is exactly 65536 bytes.
    tBytes bigFormat = WaveFmt(1, 1, 8000, 16, 2, tBytes(64 * 1024 - 16 + 2, 0));
    tBytes justFormat = WaveFmt(1, 1, 8000, 16, 2, tBytes(64 * 1024 - 16, 0));
    const bool watching = WatchAllocations();
    struct tCase
    {
        const char* fName;
        tBytes fBytes;
        bool fValid;
    };
    const tCase cases[] = {
        {"a LIST of 2 GiB", Riff({WaveFmt(1, 1, 8000, 16, 2), lyingList, data}), false},
        {"a format chunk above 64 KiB", Riff({bigFormat, data}), false},
        {"a format chunk of 64 KiB", Riff({justFormat, data}), true},
        {"a sixth level of containers",
         Riff({Riff({Riff({Riff({Riff({WaveFmt(1, 1, 8000, 16, 2), data})})})})}), false},
        {"fmt and data inside a fifth level",
         Riff({Riff({Riff({Riff({WaveFmt(1, 1, 8000, 16, 2), data})})})}), true},
    };
    for (const tCase& c : cases)
    {
        const tOutcome outcome = ReadHostile(c.fBytes);
        EXPECT_EQ(outcome.fValid, c.fValid) << c.fName;
        ExpectSound(outcome, c.fBytes.size(), c.fName);
    }
    if (!watching)
        GTEST_SKIP() << "allocations are watched only in the sanitizer builds";
}

} // namespace
