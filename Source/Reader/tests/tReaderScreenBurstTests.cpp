// Bursts of page-turn keys through the loop while no page can decode: the
// page display's caching thread is held at a gate, so that a frame that
// waited for a page would never end. Each frame still ends, makes at most one
// page texture, and the burst ends on the page its keys count to, drawn by
// its stand-in until the gate opens and then by itself; the pages the burst
// passed are not decoded afterwards.

#include "tReaderNavigationTestFixture.h"

#include "Image/tImage.h"
#include "Source/ComicBook/tComicBookPage.h"
#include "UserInterface/Core/tUIControlLibrary.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>

namespace
{

// The page display of the reader's layout, its decodes held while the gate
// is shut and written down with the thread that made them.
class tGatedPageDisplay : public tPageDisplay
{
public:
    // The thread decodes through this class: it ends first.
    ~tGatedPageDisplay() override { mWaitForCacheThread(); }

    static void mShut()
    {
        const std::lock_guard<std::mutex> lock(fLock);
        fOpen = false;
    }
    static void mOpen()
    {
        const std::lock_guard<std::mutex> lock(fLock);
        fOpen = true;
        fChanged.notify_all();
    }
    struct tDecode
    {
        unsigned long fPage;
        std::thread::id fThread;
    };
    static std::vector<tDecode> mDecodes()
    {
        const std::lock_guard<std::mutex> lock(fLock);
        return fDecodes;
    }

protected:
    tAutoPtr<tImage> mDecodePage(tComicBookPage& page, tDecodeRequest& request) override
    {
        {
            std::unique_lock<std::mutex> lock(fLock);
            fDecodes.push_back({page.mGetIndex(), std::this_thread::get_id()});
            fChanged.wait(lock, [] { return fOpen; });
        }
        return tPageDisplay::mDecodePage(page, request);
    }

private:
    static inline std::mutex fLock;
    static inline std::condition_variable fChanged;
    static inline bool fOpen = true;
    static inline std::vector<tDecode> fDecodes;
};

// Asked before the application's library: its "PageDisplay" is the gated one.
void AddGatedLibrary()
{
    if (tUIManager::mGetUIManager() == nullptr)
        return;
    auto* library = new tUIControlLibrary();
    library->mRegisterObject<tGatedPageDisplay>();
    tUIManager::mAddControlLibrary(library);
    ReaderTest::AddLibrary();
}

// A page texture is fitted to the display's height; a stand-in is at most a
// thumbnail's.
long PageUploads(const std::vector<std::string>& log)
{
    long uploads = 0;
    for (const std::string& line : log)
    {
        unsigned name = 0, width = 0, height = 0;
        if (std::sscanf(line.c_str(), "upload %u %ux%u", &name, &width, &height) == 3 &&
            height > tComicBookPage::kThumbnailHeight)
            ++uploads;
    }
    return uploads;
}

// Page 300 is not among the last three, which stay decoded.
constexpr long kBookPages = 310;

class tReaderBurstTest : public tReaderNavigationTest
{
protected:
    void SetUp() override
    {
        tReaderNavigationTest::SetUp();
        tMainGameLoop::mSetControlLibraryHook(AddGatedLibrary);
    }
    void TearDown() override
    {
        tGatedPageDisplay::mOpen();
        tReaderNavigationTest::TearDown();
    }

    tUITestGraphicsInterface& mGraphics()
    {
        return *static_cast<tUITestGraphicsInterface*>(gGraphics);
    }
    tPageDisplay& mDisplay() { return *mReader().mGetPageDisplay(); }
    bool mCentreStandsIn()
    {
        return mDisplay().mShowsStandIn(tPageDisplay::kCenterPage) ||
               mDisplay().mShowsStandIn(tPageDisplay::kCenterPartnerPage);
    }
    // One frame a sixtieth of a second after the last, with count presses of
    // key before it; the page textures it made.
    long mFrame(uint32_t key = 0, long count = 0)
    {
        tUITestInput input(*gEventManager);
        fNow += 1.0 / 60;
        input.mSetTime(fNow * 1000);
        for (long i = 0; i < count; ++i)
            input.mPressKey(key);
        mTick(fNow);
        return PageUploads(mGraphics().mTakeLog());
    }
    // Frames until the page change has ended and the centre is drawn by its
    // pages; the most page textures a frame made.
    long mSettle()
    {
        long most = 0;
        EXPECT_TRUE(mTickUntil(
            [&]
            {
                most = std::max(most, mFrame());
                return mReader().mIsPageChangeDone() && !mCentreStandsIn() &&
                       mDisplay().transition == 0;
            }));
        return most;
    }
};

} // namespace

TEST_F(tReaderBurstTest, ABurstOfRightKeysEndsWhereItCountsWithoutWaitingForAPage)
{
    std::vector<std::string> names;
    for (long i = 0; i < kBookPages; ++i)
        names.push_back("p" + std::to_string(1000 + i) + ".png");
    mOpen(mWriteBook("Long.cbz", names));
    ASSERT_NE(dynamic_cast<tGatedPageDisplay*>(&mDisplay()), nullptr);
    ASSERT_TRUE(
        mTickUntil([&] { return tChapterLoadManager::mLoadStatus() != kPagesStillLoading; }));
    mGraphics().mTakeLog();

    const struct
    {
        long fKeys;
        long fPerFrame;
        bool fAnimated;
    } bursts[] = {
        {10, 1, false}, {10, 1, true},    {50, 2, false},
        {50, 2, true},  {300, 10, false}, {300, 10, true},
    };
    const std::thread::id interfaceThread = std::this_thread::get_id();
    for (const auto& burst : bursts)
    {
        SCOPED_TRACE(std::to_string(burst.fKeys) + " keys, " + std::to_string(burst.fPerFrame) +
                     " a frame" + (burst.fAnimated ? ", animated" : ""));
        gUserPrefs->mSetPrefsInt32s(tString("ReaderPageEffect"), burst.fAnimated ? 1 : 0);
        ASSERT_TRUE(mReader().mSetCurrentPage(0, 0));
        EXPECT_LE(mSettle(), 1);
        ASSERT_EQ(Describe(mCentre()), "0,-1");

        tGatedPageDisplay::mShut();
        const size_t before = tGatedPageDisplay::mDecodes().size();
        for (long sent = 0; sent < burst.fKeys; sent += burst.fPerFrame)
            EXPECT_LE(mFrame(kEngineKeyArrowRight, std::min(burst.fPerFrame, burst.fKeys - sent)),
                      1);
        // The turn under way ends on the page the keys count to.
        while (mDisplay().transition != 0)
            EXPECT_LE(mFrame(), 1);
        EXPECT_EQ(Describe(mCentre()), std::to_string(burst.fKeys) + ",-1");
        EXPECT_TRUE(mCentreStandsIn());
        // No more than the one decode the gate holds.
        const size_t held = tGatedPageDisplay::mDecodes().size();
        EXPECT_LE(held - before, 1u);

        tGatedPageDisplay::mOpen();
        EXPECT_LE(mSettle(), 1);
        EXPECT_EQ(Describe(mCentre()), std::to_string(burst.fKeys) + ",-1");
        const std::vector<tGatedPageDisplay::tDecode> decodes = tGatedPageDisplay::mDecodes();
        std::set<unsigned long> passed;
        for (size_t i = before; i < decodes.size(); ++i)
        {
            EXPECT_NE(decodes[i].fThread, interfaceThread);
            if (i >= held)
                passed.insert(decodes[i].fPage);
        }
        // What was decoded after the gate opened lies around the page reached
        // or at the book's ends.
        for (unsigned long page : passed)
            EXPECT_TRUE(page < 3 || page >= kBookPages - 3 ||
                        std::labs(long(page) - burst.fKeys) <= 5)
                << page;

        // One key back from there.
        EXPECT_LE(mFrame(kEngineKeyArrowLeft, 1), 1);
        mSettle();
        EXPECT_EQ(Describe(mCentre()), std::to_string(burst.fKeys - 1) + ",-1");
    }
}
