#include "tLoadingTestSupport.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <thread>

namespace
{

using namespace ComicTest;

using tOrder = std::vector<unsigned long>;

// A chapter of pages pages started at start, and the order they load in.
struct tOrderCase
{
    unsigned long pages;
    long start;
    tOrder order;
};

// The 40-page chapter started at page 20: 20 ± 0..14, then the first and last
// pages alternately as far as they are not loaded yet.
tOrder FortyFromTwenty()
{
    tOrder order;
    for (unsigned long i = 0; i < 15; ++i)
    {
        order.push_back(20 + i);
        if (i > 0)
            order.push_back(20 - i);
    }
    for (unsigned long page : {0, 39, 1, 38, 2, 37, 3, 36, 4, 35, 5})
        order.push_back(page);
    return order;
}

TEST(tChapterLoadOrder, CentresOnTheStartPageThenTheEndsThenTheRest)
{
    const tOrderCase cases[] = {
        {5, 2, {2, 3, 1, 4, 0}},
        {40, 20, FortyFromTwenty()},
        {1, 0, {0}},
        {4, 0, {0, 1, 2, 3}},
        {4, 3, {3, 2, 1, 0}},
        // Past the ends of step 1 the rest goes outwards from the start page.
        {40, 0,
         []
         {
             tOrder order;
             for (unsigned long i = 0; i < 15; ++i)
                 order.push_back(i);
             for (unsigned long i = 0; i < 15; ++i)
                 order.push_back(39 - i);
             for (unsigned long i = 15; i < 25; ++i)
                 order.push_back(i);
             return order;
         }()},
    };
    for (const tOrderCase& c : cases)
        EXPECT_EQ(tChapterLoadManager::mMakeLoadOrder(c.pages, c.start), c.order)
            << c.pages << " pages from " << c.start;
}

TEST(tChapterLoadOrder, TriesEveryPageExactlyOnce)
{
    for (unsigned long pages : {1ul, 2ul, 14ul, 15ul, 16ul, 29ul, 30ul, 31ul, 100ul, 301ul})
        for (long start : {0L, long(pages / 3), long(pages / 2), long(pages) - 1})
        {
            tOrder order = tChapterLoadManager::mMakeLoadOrder(pages, start);
            ASSERT_FALSE(order.empty());
            EXPECT_EQ(order.front(), static_cast<unsigned long>(start));
            std::sort(order.begin(), order.end());
            tOrder all(pages);
            std::iota(all.begin(), all.end(), 0ul);
            EXPECT_EQ(order, all) << pages << " pages from " << start;
        }
}

// A load of a gated chapter through a manager that hands pages to a
// recording receiver; the gate is opened when the test ends, before the
// manager waits for its thread.
class tChapterLoadTest : public ::testing::Test
{
protected:
    void mOpen(unsigned long pages, long start)
    {
        fChapter = std::make_unique<tGatedChapter>(pages);
        fManager = std::make_unique<tChapterLoadManager>(nullptr, &fReceiver, nullptr, start);
        ASSERT_EQ(fManager->mOpenForReading(fChapter.get(), 0, start), kChapterLoadSuccess);
    }
    void TearDown() override
    {
        if (fChapter != nullptr)
            fChapter->fGate.mOpen();
        fManager.reset();
    }

    tRecordingReceiver fReceiver;
    std::unique_ptr<tGatedChapter> fChapter;
    std::unique_ptr<tChapterLoadManager> fManager;
};

TEST_F(tChapterLoadTest, TheThreadLoadsFromTheStartPageItIsGiven)
{
    const tOrderCase cases[] = {
        {5, 2, {2, 3, 1, 4, 0}},
        // -1 goes back to the previous chapter's end: the last page.
        {5, -1, {4, 3, 2, 1, 0}},
        {5, 5, {4, 3, 2, 1, 0}},
        {5, 200, {4, 3, 2, 1, 0}},
        {1, -1, {0}},
    };
    for (const tOrderCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pages << " pages from " << c.start);
        mOpen(c.pages, c.start);
        LoadToTheEnd(*fManager);
        EXPECT_EQ(ReadyPages(), c.order);
        EXPECT_EQ(fChapter->mTried(), c.order);
        EXPECT_EQ(tChapterLoadManager::fMaxPages, long(c.pages));
        EXPECT_EQ(fChapter->mGetPageListSize(), c.pages);
        EXPECT_EQ(fReceiver.fCacheStops, 1);
        fReceiver.fCacheStops = 0;
        EXPECT_EQ(tChapterLoadManager::mLoadStatus(), kChapterLoadSuccess);
        // The start page as the loader settled it is what the reader shows.
        EXPECT_EQ(fManager->mGetStartPage(), long(c.order.front()));
    }
}

TEST_F(tChapterLoadTest, StatusesGoFromOpenedThroughLoadingToDone)
{
    fChapter = std::make_unique<tGatedChapter>(3);
    fManager = std::make_unique<tChapterLoadManager>(nullptr, &fReceiver, nullptr, 0);
    EXPECT_EQ(tChapterLoadManager::mLoadStatus(), kNothingOpenedYet);
    ASSERT_EQ(fManager->mOpenForReading(fChapter.get(), 0, 0), kChapterLoadSuccess);
    EXPECT_EQ(tChapterLoadManager::mLoadStatus(), kChapterOpenedForLoading);
    fChapter->fGate.mAllow(1);
    fManager->mStartChapterLoad();
    fChapter->fGate.mWaitForArrivals(2);
    EXPECT_EQ(tChapterLoadManager::mLoadStatus(), kPagesStillLoading);
    fChapter->fGate.mOpen();
    WaitUntil([&] { return !fManager->mIsLoadThreadRunning(); });
    EXPECT_EQ(tChapterLoadManager::mLoadStatus(), kChapterLoadSuccess);
    EXPECT_TRUE(tChapterLoadManager::fIsDoneLoading);
}

TEST_F(tChapterLoadTest, AWaitedPageJumpsTheQueueOnce)
{
    constexpr unsigned long kPages = 60;
    const tOrder plain = tChapterLoadManager::mMakeLoadOrder(kPages, 0);
    struct Case
    {
        const char* what;
        long waiting;
        bool jumps;
        // fWaitingOnPage once the load ended.
        long left;
    };
    const Case cases[] = {
        {"a page 30 places ahead", long(plain[2 + 30]), true, -1},
        {"a page already loaded", long(plain[0]), false, long(plain[0])},
        {"a page past the end", long(kPages) + 5, false, long(kPages) + 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mOpen(kPages, 0);
        fChapter->fGate.mAllow(1);
        fManager->mStartChapterLoad();
        // The thread waits in its second page; the waiting page counts for the next.
        fChapter->fGate.mWaitForArrivals(2);
        tChapterLoadManager::fWaitingOnPage = c.waiting;
        fChapter->fGate.mOpen();
        WaitUntil([&] { return !fManager->mIsLoadThreadRunning(); });
        tOrder expected = plain;
        if (c.jumps)
            std::rotate(expected.begin() + 2, expected.begin() + 32, expected.begin() + 33);
        EXPECT_EQ(ReadyPages(), expected);
        EXPECT_EQ(tChapterLoadManager::fWaitingOnPage, c.left);
    }
}

TEST_F(tChapterLoadTest, AStopEndsTheThreadAfterThePageInProgress)
{
    mOpen(20, 0);
    fChapter->fGate.mAllow(4);
    fManager->mStartChapterLoad();
    fChapter->fGate.mWaitForArrivals(5);
    tChapterLoadManager::fStopLoadingComic = true;
    EXPECT_EQ(tChapterLoadManager::mLoadStatus(), kPagesStillLoading);
    fChapter->fGate.mOpen();
    WaitUntil([&] { return !fManager->mIsLoadThreadRunning(); });
    EXPECT_EQ(ReadyPages(), (tOrder{0, 1, 2, 3, 4}));
    EXPECT_EQ(fChapter->mTried().size(), 5u);
    EXPECT_TRUE(tChapterLoadManager::fIsDoneLoading);
    // Nothing more is handed over once a stop is asked.
    fManager->mRebuildPageDisplay();
    EXPECT_TRUE(fReceiver.mAddedIndexes().empty());
}

TEST_F(tChapterLoadTest, ANewLoadWaitsForTheOldThread)
{
    mOpen(10, 0);
    fChapter->fGate.mAllow(2);
    fManager->mStartChapterLoad();
    fChapter->fGate.mWaitForArrivals(3);
    std::atomic<bool> restarted = false;
    std::thread again(
        [&]
        {
            fManager->mStartChapterLoad();
            restarted = true;
        });
    // The old thread is stopped but still in its page: the new load waits.
    WaitUntil([] { return bool(tChapterLoadManager::fStopLoadingComic); });
    EXPECT_FALSE(restarted);
    fChapter->fGate.mOpen();
    again.join();
    EXPECT_TRUE(restarted);
    WaitUntil([&] { return !fManager->mIsLoadThreadRunning(); });
    // The first load read three pages; the second, every page from the start.
    const tOrder tried = fChapter->mTried();
    ASSERT_EQ(tried.size(), 13u);
    EXPECT_EQ(tOrder(tried.begin() + 3, tried.end()), tChapterLoadManager::mMakeLoadOrder(10, 0));
    EXPECT_EQ(ReadyPages(), tChapterLoadManager::mMakeLoadOrder(10, 0));
}

TEST_F(tChapterLoadTest, FailedPagesAreSkippedAndTheLoadStillEndsInZero)
{
    struct Case
    {
        std::set<unsigned long> failing;
        tOrder ready;
    };
    const Case cases[] = {
        {{1, 3}, {0, 2, 4}},
        {{0, 1, 2, 3, 4}, {}},
    };
    for (const Case& c : cases)
    {
        mOpen(5, 0);
        fChapter->fFailing = c.failing;
        LoadToTheEnd(*fManager);
        fManager->mRebuildPageDisplay();
        EXPECT_EQ(ReadyPages(), c.ready);
        EXPECT_EQ(fReceiver.mAddedIndexes(), c.ready);
        EXPECT_EQ(tChapterLoadManager::mLoadStatus(), kChapterLoadSuccess);
        for (unsigned long page : c.failing)
        {
            EXPECT_FALSE(tChapterLoadManager::mCurrentlyLoading(long(page)));
            EXPECT_FALSE(tChapterLoadManager::mMayStillDeliver(long(page)));
        }
        std::lock_guard<std::mutex> lock(fReceiver.fLock);
        fReceiver.fAdded.clear();
    }
}

TEST_F(tChapterLoadTest, ThePageStatesTellTheWaitWhatMayStillCome)
{
    mOpen(6, 0);
    fChapter->fFailing = {1};
    fChapter->fGate.mAllow(3);
    fManager->mStartChapterLoad();
    fChapter->fGate.mWaitForArrivals(4);
    struct Case
    {
        long page;
        bool loading;
        bool mayCome;
    };
    // Pages 0 and 2 are ready, 1 failed, 3 is being read, 4 and 5 wait.
    const Case whileLoading[] = {
        {0, false, true}, {1, false, false}, {2, false, true},
        {3, true, true},  {5, true, true},   {6, true, false},
    };
    for (const Case& c : whileLoading)
    {
        EXPECT_EQ(tChapterLoadManager::mCurrentlyLoading(c.page), c.loading) << c.page;
        EXPECT_EQ(tChapterLoadManager::mMayStillDeliver(c.page), c.mayCome) << c.page;
    }
    tChapterLoadManager::fStopLoadingComic = true;
    fChapter->fGate.mOpen();
    WaitUntil([&] { return !fManager->mIsLoadThreadRunning(); });
    // Stopped: nothing comes any more, not even what is ready.
    for (long page = 0; page < 6; ++page)
    {
        EXPECT_FALSE(tChapterLoadManager::mCurrentlyLoading(page)) << page;
        EXPECT_FALSE(tChapterLoadManager::mMayStillDeliver(page)) << page;
    }
}

TEST_F(tChapterLoadTest, ReadyPagesAreHandedOverOnceInLoadOrder)
{
    mOpen(5, 2);
    fChapter->fGate.mAllow(2);
    fManager->mStartChapterLoad();
    fChapter->fGate.mWaitForArrivals(3);
    // One at a time while the display waits, then the rest each frame.
    fManager->mTryToAddNextPage();
    EXPECT_EQ(fReceiver.mAddedIndexes(), (tOrder{2}));
    fManager->mRebuildPageDisplay();
    EXPECT_EQ(fReceiver.mAddedIndexes(), (tOrder{2, 3}));
    fManager->mTryToAddNextPage();
    EXPECT_EQ(fReceiver.mAddedIndexes(), (tOrder{2, 3}));
    EXPECT_EQ(tChapterLoadManager::mLoadStatus(), kPagesStillLoading);
    fChapter->fGate.mOpen();
    WaitUntil([] { return tChapterLoadManager::mGetReadyPages().size() == 5; });
    fManager->mRebuildPageDisplay();
    EXPECT_EQ(fReceiver.mAddedIndexes(), (tOrder{2, 3, 1, 4, 0}));
    // Every page on screen ends the load, whatever the thread still does.
    EXPECT_TRUE(tChapterLoadManager::fIsDoneLoading);
    for (const auto& [page, index] : fReceiver.fAdded)
        EXPECT_EQ(page, fChapter->mGetPage(index));
}

TEST(tChapterLoadManager, WithoutAChapterTheLoadEndsWith19)
{
    tRecordingReceiver receiver;
    tChapterLoadManager manager(nullptr, &receiver, nullptr, 0);
    EXPECT_EQ(tChapterLoadManager::mLoadStatus(), kNothingOpenedYet);
    manager.mRebuildPageDisplay();
    EXPECT_EQ(tChapterLoadManager::mLoadStatus(), kNoChapterToLoad);
    EXPECT_TRUE(tChapterLoadManager::fStopLoadingComic);
    // A load started without a chapter ends at once, touching nothing.
    LoadToTheEnd(manager);
    EXPECT_EQ(tChapterLoadManager::mLoadStatus(), kChapterLoadSuccess);
    EXPECT_EQ(receiver.fCacheStops, 0);
}

TEST(tChapterLoadManager, TheBytesStayNearTheFocusWhileTheChapterLoads)
{
    // Every page the same picture: the budget holds twelve of them.
    tGatedChapter chapter(30);
    tRecordingReceiver receiver;
    tChapterLoadManager manager(nullptr, &receiver, nullptr, 10);
    ASSERT_EQ(manager.mOpenForReading(&chapter, 0, 10), kChapterLoadSuccess);
    const uint64_t picture = PngPage(8, 12).size();
    tComicBookChapter::fImageByteBudget = picture * 12 + picture / 2;
    LoadToTheEnd(manager);
    EXPECT_LE(chapter.mGetHeldImageBytes(), tComicBookChapter::fImageByteBudget);
    // Page 10 and its neighbours out to 5, and the first one loaded of the two
    // at 6; the pages beyond are read for their thumbnails only.
    for (unsigned long i = 0; i < 30; ++i)
    {
        const bool kept = (i >= 5 && i <= 16);
        EXPECT_EQ(chapter.mGetPage(i)->mGetImageSize() > 0, kept) << i;
        EXPECT_EQ(chapter.mGetPage(i)->mHasGivenBackBytes(), !kept) << i;
        EXPECT_EQ(chapter.mGetPage(i)->mGetKnownImageSize(), picture) << i;
        EXPECT_NE(chapter.mGetPage(i)->mGetThumbnail(), nullptr) << i;
    }
    // Laid out elsewhere, the next load keeps the pages there and lets the
    // ones held before go.
    receiver.fFocus = 25;
    LoadToTheEnd(manager);
    EXPECT_LE(chapter.mGetHeldImageBytes(), tComicBookChapter::fImageByteBudget);
    for (unsigned long i = 0; i < 30; ++i)
    {
        const unsigned long away = i > 25 ? i - 25 : 25 - i;
        if (away <= tComicBookChapter::kBytesKeptAroundFocus)
        {
            EXPECT_GT(chapter.mGetPage(i)->mGetImageSize(), 0u) << i;
        }
        else if (away > 7)
        {
            EXPECT_EQ(chapter.mGetPage(i)->mGetImageSize(), 0u) << i;
        }
    }
}

} // namespace
