// The update thread refilling streamed sounds while the main thread plays,
// pauses, stops and unloads them, and a third thread mixes the output: run
// under ThreadSanitizer, any unguarded sharing shows.

#include "Sound/tSoundFileManager.h"

#include "Sound/tSoundData.h"
#include "tSoundTestKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace SoundTest;

TEST(tSoundThreads, TheMainThreadPlaysPausesStopsAndUnloadsWhileTheThreadRefills)
{
    std::vector<std::string> names = {
        tEncoded::mGet().mWave("busy.wav", 1, 8000, Tone(150000, 300, 8000))};
    const std::string ogg = OggSine("busy.ogg", 100000);
    if (!ogg.empty())
        names.push_back(ogg);
    const std::string spx = SpeexSine();
    if (!spx.empty())
        names.push_back(spx);
    const std::string mp3 = MP3Sine();
    if (!mp3.empty())
        names.push_back(mp3);

    tRig rig(8000, true);
    ASSERT_TRUE(rig.fConnected);
    tSoundFileManager& manager = rig.fManager;
    // Mixes the output on a thread of its own until the test ends.
    struct tMixer
    {
        explicit tMixer(tLoopback& out)
            : fThread([this, &out] {
                  while (fMixing)
                  {
                      out.mRender(8192);
                      ++fMixed;
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  }
              })
        {
        }
        ~tMixer()
        {
            fMixing = false;
            fThread.join();
        }
        std::atomic<bool> fMixing{true};
        std::atomic<long> fMixed{0};
        std::thread fThread;
    } mixer(rig.fOut);
    // Each step waits for some mixing, so the thread has buffers to refill.
    auto mix = [&](long rounds) {
        const long until = mixer.fMixed + rounds;
        WaitUntil([&] { return mixer.fMixed >= until; });
    };

    int finished = 0;
    for (int round = 0; round < 3; ++round)
        for (const std::string& name : names)
        {
            const tString path(name.c_str());
            tSoundData* sound = manager.mPlaySound(
                path, round % 2 == 1, true, [](tSoundData*, void* n) { ++*static_cast<int*>(n); },
                &finished);
            ASSERT_TRUE(sound != nullptr && sound->mIsValid()) << name;
            mix(6);
            sound->mPause();
            mix(2);
            sound->mPlay(true, nullptr, nullptr);
            mix(6);
            manager.mUpdateSounds();
            sound->mStop();
            sound->mPlay(false, nullptr, nullptr);
            mix(4);
            manager.mUpdateSounds();
            if (round == 2)
                manager.mUnloadSound(sound);
        }
    tSoundHandle handle = manager.mGetSoundHandle(tString(names[0].c_str()), true);
    ASSERT_TRUE(handle.mPlay(true, nullptr, nullptr));
    mix(6);
    manager.mReleaseSoundHandle(handle);
    EXPECT_GT(finished, 0);
}
