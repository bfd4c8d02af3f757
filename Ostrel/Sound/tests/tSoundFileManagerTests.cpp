// The sound file manager on the loopback device (and on none): sounds by name,
// the class each name gets, handles and their counts, the playing list with
// its callbacks, stop-all, the playlist, the master volume, shut-down, and the
// update thread feeding a stream.

#include "Sound/tSoundFileManager.h"

#include "Sound/tMP3SoundData.h"
#include "Sound/tOggSoundData.h"
#include "Sound/tOpenALSoundData.h"
#include "Sound/tSpeexSoundData.h"
#include "tSoundTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

using namespace SoundTest;

namespace
{

// Turns a std::string into the engine's tString through its C string.
tString Path(const std::string& path)
{
    return tString(path.c_str());
}

// A WAVE file of a mono tone at 8000 Hz in the shared folder.
std::string ToneFile(const std::string& name, size_t frames, double frequency = 400)
{
    // Writes the WAVE file through the shared tEncoded helper and returns the path it was written
    // to.
    return tEncoded::mGet().mWave(name, 1, 8000, Tone(frames, frequency, 8000));
}

// Records each sound handed to the finished callback, in call order. Tests can then count calls
// per sound and check their order.
struct tCalls
{
    std::vector<tSoundData*> fSounds;
    // Matches the finished-callback signature. calls must point at a tCalls.
    static void mNote(tSoundData* sound, void* calls)
    {
        static_cast<tCalls*>(calls)->fSounds.push_back(sound);
    }
    size_t mCount(tSoundData* sound) const
    {
        return size_t(std::count(fSounds.begin(), fSounds.end(), sound));
    }
};

} // namespace

TEST(tSoundFileManager, PlaySoundLoadsAnUnknownNameAndPlaysTheSameSoundAgain)
{
    const tString name = Path(ToneFile("again.wav", 2000));
    tRig rig(8000);
    ASSERT_TRUE(rig.fConnected);
    // An unknown name is loaded and starts playing at once.
    tSoundData* first = rig.fManager.mPlaySound(name, false, false, nullptr, nullptr);
    ASSERT_TRUE(first != nullptr && first->mIsValid());
    EXPECT_TRUE(first->mIsPlaying());
    // 3000 rendered samples outlast the 2000-frame tone, so it has ended.
    Play(rig.fOut, rig.fManager, 3000);
    EXPECT_FALSE(first->mIsPlaying());
    // A known name gives back the same sound object and plays it again.
    EXPECT_EQ(rig.fManager.mPlaySound(name, false, false, nullptr, nullptr), first);
    EXPECT_TRUE(first->mIsPlaying());
    EXPECT_EQ(rig.fManager.mLoadSound(name, false), first);
}

TEST(tSoundFileManager, AKnownSoundThatDidNotLoadIsLoadedAgainAndNullReturnedOnce)
{
    tTestTempFolder folder;
    const tString name = Path(folder.mPathOf("late.wav"));
    tRig rig(8000);
    ASSERT_TRUE(rig.fConnected);
    // The file does not exist yet, but a sound object is still made and kept under the name,
    // marked not valid.
    tSoundData* sound = rig.fManager.mLoadSound(name, false);
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->mIsValid());
    EXPECT_FALSE(rig.fManager.mPlaySound(name, false, false, nullptr, nullptr)->mIsValid());
    folder.mWriteFile("late.wav", Wave16(1, 8000, Tone(500, 400, 8000)));
    // Once the file exists, loading the known name reloads that same object in place. This call
    // answers nullptr, and later calls return the now valid sound.
    EXPECT_EQ(rig.fManager.mLoadSound(name, false), nullptr);
    EXPECT_TRUE(sound->mIsValid());
    EXPECT_EQ(rig.fManager.mLoadSound(name, false), sound);
}

TEST(tSoundFileManager, LoadSoundFromAStreamTakesOwnedStreamsAndTheNamesPlace)
{
    const tBytes file = Wave16(1, 8000, Tone(500, 400, 8000));
    const std::string text = "not a sound";
    const tBytes notSound(text.begin(), text.end());
    tRig rig(8000);
    ASSERT_TRUE(rig.fConnected);
    tSoundFileManager& manager = rig.fManager;
    // A null stream gives no sound at all.
    EXPECT_EQ(manager.mLoadSound(tString("a.wav"), nullptr, false, true), nullptr);

    tSoundData* bad = manager.mLoadSound(tString("a.wav"), Memory(notSound), false, true);
    ASSERT_NE(bad, nullptr);
    EXPECT_FALSE(bad->mIsValid());
    // The name's first sound did not load, so a second stream loads in its place and playing by
    // name finds it.
    tSoundData* good = manager.mLoadSound(tString("a.wav"), Memory(file), false, true);
    ASSERT_TRUE(good != nullptr && good->mIsValid());
    EXPECT_EQ(manager.mPlaySound(tString("a.wav"), false, false, nullptr, nullptr), good);
    // A second stream for a loaded name is not used; owned, it is deleted (ASan).
    EXPECT_EQ(manager.mLoadSound(tString("a.wav"), Memory(file), false, true), good);
    // Left to the caller, the stream stays open for it.
    tIOInterface* kept = Memory(notSound);
    // The last argument false leaves the stream with the caller. Unloading the sound must not
    // close it, so the test deletes it itself.
    tSoundData* unowned = manager.mLoadSound(tString("b.wav"), kept, false, false);
    ASSERT_NE(unowned, nullptr);
    EXPECT_FALSE(unowned->mIsValid());
    manager.mUnloadSound(unowned);
    EXPECT_TRUE(kept->mIsOpenForRead());
    delete kept;
}

TEST(tSoundFileManager, EachNameGetsItsSoundClass)
{
    const std::string ogg = OggSine();
    const std::string spx = SpeexSine();
    if (ogg.empty() || spx.empty())
        GTEST_SKIP() << "oggenc or speexenc is not installed";
    tEncoded& files = tEncoded::mGet();
    const tBytes wave = Wave16(1, 44100, Tone(500, 400, 44100));
    const tBytes oggBytes = files.mRead(ogg);
    const tBytes spxBytes = files.mRead(spx);
    struct tCase
    {
        const char* fName;
        const tBytes* fContent; // a file a sound of the expected class can load
        const std::type_info& fLoad;
        const std::type_info& fHandle;
    };
    const tCase cases[] = {
        {"a.ogg", &oggBytes, typeid(tOggSoundData), typeid(tOggSoundData)},
        {"b.OGG", &wave, typeid(tOggSoundData), typeid(tOpenALSoundData)},
        {"c.spx", &spxBytes, typeid(tSpeexSoundData), typeid(tSpeexSoundData)},
        {"d.mp3", &wave, typeid(tMP3SoundData), typeid(tOpenALSoundData)},
        {"e.MP3", &wave, typeid(tMP3SoundData), typeid(tOpenALSoundData)},
        {"f.wav", &wave, typeid(tOpenALSoundData), typeid(tOpenALSoundData)},
        {"g", &wave, typeid(tOpenALSoundData), typeid(tOpenALSoundData)},
    };
    tRig rig(44100);
    ASSERT_TRUE(rig.fConnected);
    tTestTempFolder folder;
    for (const tCase& c : cases)
    {
        folder.mWriteFile(c.fName, *c.fContent);
        const tString path = Path(folder.mPathOf(c.fName));
        // Through mLoadSound the class follows the name's extension in either case. A name with no
        // extension gets tOpenALSoundData.
        tSoundData* loaded = rig.fManager.mLoadSound(path, false);
        ASSERT_NE(loaded, nullptr) << c.fName;
        EXPECT_EQ(typeid(*loaded), c.fLoad) << c.fName;
        // Unloading first makes the handle load the name anew instead of finding the sound already
        // loaded.
        rig.fManager.mUnloadSound(loaded);
        tSoundHandle handle = rig.fManager.mGetSoundHandle(path, false);
        ASSERT_TRUE(handle.mIsValid()) << c.fName;
        // Through a handle, the uppercase .OGG name and both MP3 names are expected to give
        // tOpenALSoundData.
        EXPECT_EQ(typeid(*handle.mGetSoundData()), c.fHandle) << c.fName;
        rig.fManager.mReleaseSoundHandle(handle);
    }
    // A stream is never an MP3 sound.
    tSoundData* fromStream = rig.fManager.mLoadSound(tString("h.mp3"), Memory(wave), false, true);
    ASSERT_NE(fromStream, nullptr);
    EXPECT_EQ(typeid(*fromStream), typeid(tOpenALSoundData));
}

TEST(tSoundFileManager, HandlesCountTheirSoundAndTheLastReleaseDeletesIt)
{
    const tString name = Path(ToneFile("handles.wav", 4000));
    tRig rig(8000);
    ASSERT_TRUE(rig.fConnected);
    tSoundFileManager& manager = rig.fManager;
    // A handle for a file that is not there is not valid.
    EXPECT_FALSE(manager.mGetSoundHandle(tString("/no/such/sound.wav"), false).mHandleIsValid());

    tSoundHandle first = manager.mGetSoundHandle(name, false);
    tSoundHandle second = manager.mGetSoundHandle(name, false);
    ASSERT_TRUE(first.mIsValid());
    tSoundData* sound = first.mGetSoundData();
    EXPECT_EQ(second.mGetSoundData(), sound);
    // Each handle from mGetSoundHandle adds one to the count. Copying a handle does not, as the
    // next check shows.
    EXPECT_EQ(sound->mGetHandleCount(), 2);
    const tSoundHandle copy = first;
    EXPECT_EQ(sound->mGetHandleCount(), 2);
    EXPECT_EQ(copy.mGetManager(), &manager);

    // Releasing the handle that started the sound drops its entry, with its callback.
    int calls = 0;
    ASSERT_TRUE(first.mPlay(false, [](tSoundHandle*, void* n) { ++*static_cast<int*>(n); },
                            &calls));
    // Releasing a playing handle stops the sound and runs its callback once. The sound itself
    // stays, since the second handle still holds it.
    manager.mReleaseSoundHandle(first);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(first.mHandleIsValid());
    EXPECT_EQ(first.mGetSoundData(), nullptr);
    EXPECT_TRUE(manager.mSoundDataIsValid(sound));
    EXPECT_FALSE(second.mIsPlaying());
    Play(rig.fOut, manager, 4096);
    // Rendering afterwards does not run the callback a second time.
    EXPECT_EQ(calls, 1);

    manager.mReleaseSoundHandle(second);
    // The last release deletes the sound, so the manager no longer knows the pointer.
    EXPECT_FALSE(manager.mSoundDataIsValid(sound));
    // The copy names a sound that is gone: it answers false, and no manager.
    EXPECT_FALSE(copy.mHandleIsValid());
    tSoundHandle stale = copy;
    EXPECT_FALSE(stale.mPlay(false, nullptr, nullptr));
    EXPECT_FALSE(stale.mStop());
    EXPECT_FALSE(stale.mPause());
    EXPECT_FALSE(stale.mIsPlaying());
    EXPECT_FALSE(stale.mIsPaused());
    EXPECT_FALSE(stale.mSetVolume(0.5f));
    // A stale handle reports volume 0 and no manager.
    EXPECT_EQ(stale.mGetVolume(), 0.0f);
    EXPECT_FALSE(stale.mGetIgnoreStopAll());
    EXPECT_EQ(stale.mGetManager(), nullptr);
}

TEST(tSoundFileManager, EachFinishedCallbackIsCalledOnce)
{
    const tString shortName = Path(ToneFile("short.wav", 1000));
    const tString longName = Path(ToneFile("long.wav", 100000));
    // Each check runs once with the update thread and once without.
    for (bool threaded : {false, true})
    {
        tRig rig(8000, threaded);
        ASSERT_TRUE(rig.fConnected);
        tSoundFileManager& manager = rig.fManager;
        tCalls calls;
        tSoundData* a = manager.mPlaySound(shortName, false, false, &tCalls::mNote, &calls);
        tSoundData* b = manager.mPlaySound(longName, false, true, &tCalls::mNote, &calls);
        ASSERT_TRUE(a->mIsPlaying() && b->mIsPlaying());
        // Playing a playing sound again: its earlier entry ends at once.
        manager.mPlaySound(shortName, false, false, &tCalls::mNote, &calls);
        EXPECT_EQ(calls.mCount(a), 1u) << threaded;
        // 4096 rendered frames outlast the 1000-frame sound, so a's second entry ends and its
        // callback runs. The 100000-frame b is still playing.
        Play(rig.fOut, manager, 4096);
        EXPECT_EQ(calls.mCount(a), 2u) << threaded;
        EXPECT_EQ(calls.mCount(b), 0u) << threaded;
        // Deactivated: stopped, no callback; unloaded while playing: one callback.
        ASSERT_EQ(manager.mPlaySound(shortName, false, false, &tCalls::mNote, &calls), a);
        // Deactivating stops a without any callback.
        manager.mDeactivateSound(a);
        EXPECT_FALSE(a->mIsPlaying());
        manager.mUnloadSound(b);
        // Unloading b while it plays runs its callback once, straight away.
        EXPECT_EQ(calls.mCount(b), 1u) << threaded;
        Play(rig.fOut, manager, 8192);
        // In total: a twice and b once.
        EXPECT_EQ(calls.fSounds.size(), 3u) << threaded;
    }
}

TEST(tSoundFileManager, StopAllLeavesSoundsThatIgnoreItAndPauseAllPausesEvery)
{
    const tString aName = Path(ToneFile("stop-a.wav", 20000));
    const tString bName = Path(ToneFile("stop-b.wav", 20000, 600));
    tRig rig(8000);
    ASSERT_TRUE(rig.fConnected);
    tSoundFileManager& manager = rig.fManager;
    tCalls calls;
    tSoundData* a = manager.mPlaySound(aName, false, false, &tCalls::mNote, &calls);
    tSoundData* b = manager.mLoadSound(bName, true);
    // b ignores stop-all. It is loaded for streaming and started directly, with a callback.
    b->mSetIgnoreStopAll(true);
    EXPECT_TRUE(b->mGetIgnoreStopAll());
    ASSERT_TRUE(b->mPlay(false, &tCalls::mNote, &calls));
    manager.mStopAllSounds();
    EXPECT_FALSE(a->mIsPlaying());
    EXPECT_TRUE(b->mIsPlaying());
    // Stopping does not run callbacks itself. They wait for the next mUpdateSounds, which reports
    // only a.
    EXPECT_TRUE(calls.fSounds.empty());
    manager.mUpdateSounds();
    EXPECT_EQ(calls.fSounds, std::vector<tSoundData*>{a});
    // Pause-all reaches b even though b ignores stop-all.
    manager.mPauseAllSounds();
    EXPECT_TRUE(b->mIsPaused());
    manager.mUpdateSounds();
    // Pausing finishes nothing, so no callback is added.
    EXPECT_EQ(calls.fSounds.size(), 1u);
}

TEST(tSoundFileManager, ThePlaylistPlaysItsEntriesInTurn)
{
    const tString aName = Path(ToneFile("list-a.wav", 1000, 400));
    const tString bName = Path(ToneFile("list-b.wav", 1000, 800));
    const tString cName = Path(ToneFile("list-c.wav", 1000, 1200));
    for (bool loop : {false, true})
    {
        tRig rig(8000);
        ASSERT_TRUE(rig.fConnected);
        tSoundFileManager& manager = rig.fManager;
        tSoundHandle a = manager.mGetSoundHandle(aName, false);
        tSoundHandle b = manager.mGetSoundHandle(bName, false);
        manager.mAddSoundToPlaylist(a);
        tSoundHandle none;
        // An invalid handle takes no place in the list: b, added later, gets index 1.
        manager.mAddSoundToPlaylist(none);
        manager.mPlayPlaylist(loop);
        EXPECT_EQ(manager.mGetPlaylistIndex(), 0);
        EXPECT_TRUE(manager.mIsPlaylistPlaying());
        // Added while the first plays: the playing entry stays where it is.
        manager.mAddSoundToPlaylist(b);
        std::vector<long> order;
        for (int step = 0; step < 8; ++step)
        {
            // Each step renders 1024 frames, more than each 1000-frame entry. So the index moves
            // one entry per step: 1, 0, 1 … when looping, or to -1 once b ends.
            Play(rig.fOut, manager, 1024, 1024);
            order.push_back(manager.mGetPlaylistIndex());
        }
        const std::vector<long> expected =
            loop ? std::vector<long>{1, 0, 1, 0, 1, 0, 1, 0}
                 : std::vector<long>{1, -1, -1, -1, -1, -1, -1, -1};
        EXPECT_EQ(order, expected) << loop;
        if (loop)
        {
            tSoundHandle c = manager.mGetSoundHandle(cName, false);
            manager.mAddSoundToPlaylist(c);
            manager.mPausePlaylist();
            EXPECT_FALSE(manager.mIsPlaylistPlaying());
            // While paused, an update does not move the index.
            manager.mUpdateSounds();
            EXPECT_EQ(manager.mGetPlaylistIndex(), 0);
            manager.mStopPlaylist();
            // Stopping resets the index to -1 and stops the playing entry.
            EXPECT_EQ(manager.mGetPlaylistIndex(), -1);
            EXPECT_FALSE(a.mIsPlaying());
        }
        EXPECT_FALSE(manager.mIsPlaylistPlaying());
    }
}

TEST(tSoundFileManager, TheMasterVolumeIsKeptAndAppliedOnceThereIsAContext)
{
    const tString name = Path(ToneFile("volume.wav", 4000));
    tLoopback out(8000);
    tSoundFileManager manager;
    // The volume is set before any context exists and must be kept.
    manager.mSetMasterVolume(0.25f);
    EXPECT_FLOAT_EQ(manager.mGetMasterVolume(), 0.25f);
    // Connecting creates the context, where the kept volume is applied. The loudest sample then
    // lands within 20 of 3000.
    ASSERT_TRUE(out.mConnect(manager));
    manager.mPlaySound(name, false, false, nullptr, nullptr);
    const std::vector<int16_t> played = Play(out, manager, 4000);
    const int loudest = std::abs(*std::max_element(
        played.begin(), played.end(), [](int16_t x, int16_t y) { return std::abs(x) < std::abs(y); }));
    EXPECT_NEAR(loudest, 3000, 20);
    std::vector<tString> devices;
    EXPECT_TRUE(manager.mGetAvailableSoundDevices(devices));
    EXPECT_FALSE(devices.empty());
}

TEST(tSoundFileManager, WithoutADeviceEveryCallAnswersAndNothingPlays)
{
    const tString name = Path(ToneFile("nodevice.wav", 1000));
    for (bool threaded : {false, true})
    {
        tSoundFileManager manager(threaded);
        // The stderr output of the failed initialize is captured and thrown away.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(manager.mInitialize("No Such Output Device"));
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(manager.mIsInitialized());
        EXPECT_FALSE(gSoundFileManagerActive);
        manager.mSetMasterVolume(0.3f);
        EXPECT_FLOAT_EQ(manager.mGetMasterVolume(), 0.3f);

        // With no device, playing a file, or a missing file, and updating must write nothing to
        // stderr.
        testing::internal::CaptureStderr();
        tSoundData* sound = manager.mPlaySound(name, false, false, nullptr, nullptr);
        tSoundData* missing =
            manager.mPlaySound(tString("/no/such/click.wav"), false, false, nullptr, nullptr);
        manager.mUpdateSounds();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // Each name still gets a sound object, not valid and not playing.
        ASSERT_NE(sound, nullptr);
        EXPECT_FALSE(sound->mIsValid());
        EXPECT_FALSE(sound->mIsPlaying());
        EXPECT_FALSE(missing->mIsValid());
        EXPECT_FALSE(manager.mGetSoundHandle(name, false).mIsValid());
        // Shutting down a manager that never started answers true, and does so again.
        EXPECT_TRUE(manager.mShutDown());
        EXPECT_TRUE(manager.mShutDown());
    }
}

TEST(tSoundFileManager, ShutDownStopsTheThreadAndDeletesPlayingSoundsOnce)
{
    const tString name = Path(ToneFile("shutdown.wav", 100000));
    for (bool threaded : {false, true})
    {
        tRig rig(8000, threaded);
        ASSERT_TRUE(rig.fConnected);
        tSoundFileManager& manager = rig.fManager;
        EXPECT_TRUE(gSoundFileManagerActive);
        // Without the update thread, the killed flag is already set.
        EXPECT_EQ(bool(gSoundUpdateThreadKilled), !threaded);
        tCalls calls;
        tSoundHandle handle = manager.mGetSoundHandle(name, true);
        ASSERT_TRUE(handle.mPlay(true, nullptr, nullptr));
        manager.mPlaySound(name, true, true, &tCalls::mNote, &calls);
        // 40000 samples are rendered so both looping streams are well under way at shut-down.
        rig.fOut.mRender(40000);
        EXPECT_TRUE(manager.mShutDown());
        EXPECT_FALSE(gSoundFileManagerActive);
        EXPECT_TRUE(gSoundUpdateThreadKilled);
        // Shut-down invalidates the handle and deletes the playing sound without running its
        // finished callback.
        EXPECT_FALSE(handle.mHandleIsValid());
        EXPECT_TRUE(calls.fSounds.empty());
        // A second shut-down, and an update after it, must still return.
        EXPECT_TRUE(manager.mShutDown());
        manager.mUpdateSounds();
    }
}

TEST(tSoundFileManager, TheUpdateThreadFeedsAStreamWhileTheMainLoopDropsItWhenDone)
{
    const std::vector<int16_t> tone = Tone(100000, 250, 8000);
    const tString name = Path(tEncoded::mGet().mWave("threaded.wav", 1, 8000, tone));
    tRig rig(8000, true);
    ASSERT_TRUE(rig.fConnected);
    tSoundFileManager& manager = rig.fManager;
    tCalls calls;
    // The sound is started as a stream with a callback. It is cast to tOpenALSoundData so the test
    // can query its OpenAL source.
    auto* sound = dynamic_cast<tOpenALSoundData*>(
        manager.mPlaySound(name, false, true, &tCalls::mNote, &calls));
    ASSERT_TRUE(sound != nullptr && sound->mIsStreaming() && sound->mIsPlaying());
    std::vector<int16_t> out;
    while (out.size() < 110000)
    {
        // Each step waits for the thread to refill what the last one played.
        if (out.size() < 100000 - 32768)
        {
            EXPECT_TRUE(WaitUntil([&] {
                // The manager lock is held while reading the source, which the update thread also
                // works on.
                manager.mLock();
                ALint processed = 0;
                alGetSourcei(sound->mGetSource(), AL_BUFFERS_PROCESSED, &processed);
                checkForNoOpenALErrors();
                manager.mUnlock();
                // Zero processed buffers means the thread has already requeued what was played.
                return processed == 0;
            }));
        }
        Append(out, rig.fOut.mRender(4096));
        // The main loop's update drops the finished stream and runs its callback exactly once.
        manager.mUpdateSounds();
    }
    EXPECT_LE(MaxDifference(tone, out, 100000), kTolerance);
    EXPECT_TRUE(IsSilent(out, 100000, out.size()));
    EXPECT_EQ(calls.fSounds, std::vector<tSoundData*>{sound});
}
