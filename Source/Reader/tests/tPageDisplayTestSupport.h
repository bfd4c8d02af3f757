#pragma once

// The page display on the UI kit's manager and recording graphics interface:
// a display whose decodes make blank pictures of sizes the test gives and
// write down their order (waiting at a gate when asked), pages made without a
// chapter, and the loader's published state set as a load would leave it.

#include "Image/Codecs/tests/CodecTestSupport.h"
#include "Source/ComicBook/tests/tLoadingTestSupport.h"
#include "Source/Reader/tPageDisplay.h"
#include "Source/Reader/tests/tPageTurnValues.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/TestKit/tUIManagerFixture.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ReaderTest
{

using namespace ComicTest;

class tRecordingDisplay : public tPageDisplay
{
public:
    // The thread decodes through this class and its gate: it ends first.
    ~tRecordingDisplay() override { mWaitForCacheThread(); }

    // The pages decoded, in order, with the page objects they came from.
    std::vector<unsigned long> mDecoded()
    {
        const std::lock_guard<std::mutex> lock(fLock);
        std::vector<unsigned long> indexes;
        for (const auto& [page, index] : fDecodes)
            indexes.push_back(index);
        return indexes;
    }
    std::vector<std::pair<tComicBookPage*, unsigned long>> mDecodes()
    {
        const std::lock_guard<std::mutex> lock(fLock);
        return fDecodes;
    }
    bool mIsCached(unsigned long page)
    {
        mutex.mLock();
        const bool cached = page < pageCached.size() && pageCached[page];
        mutex.mUnlock();
        return cached;
    }
    std::vector<unsigned long> mCachedPages()
    {
        std::vector<unsigned long> cached;
        mutex.mLock();
        for (unsigned long i = 0; i < pageCached.size(); ++i)
            if (pageCached[i])
                cached.push_back(i);
        mutex.mUnlock();
        return cached;
    }

    // The corner offsets drawn with, or none.
    void mSetDistortion(const tDistortionPoints* points)
    {
        fHasDistortionPoints = points != nullptr;
        if (points != nullptr)
            fDistortionPoints = *points;
    }
    // Whether each of the pages has a texture.
    std::vector<bool> mTextured()
    {
        std::vector<bool> textured;
        mutex.mLock();
        for (tUIBitmapData* texture : pageTextures)
            textured.push_back(texture != nullptr);
        mutex.mUnlock();
        return textured;
    }
    tUIBitmapData* mTextureOf(unsigned long page)
    {
        mutex.mLock();
        tUIBitmapData* texture = page < pageTextures.size() ? pageTextures[page] : nullptr;
        mutex.mUnlock();
        return texture;
    }

    // With fRealDecodes the pages' own bytes are decoded, as the display
    // does, and each decode's page, the rows it asked for at least and the
    // rows it gave are kept.
    struct tRequest
    {
        unsigned long fPage;
        uint32_t fMinimumHeight;
        uint32_t fHeight;
    };
    std::vector<tRequest> mRequests()
    {
        const std::lock_guard<std::mutex> lock(fLock);
        return fRequests;
    }
    bool fRealDecodes = false;
    // Width and height of each page's picture; 0 by 0 decodes to nothing.
    std::map<unsigned long, std::pair<uint32_t, uint32_t>> fSizes;
    std::pair<uint32_t, uint32_t> fSize = {10, 10};
    tGate fGate;
    // Resampling a reduced decode passes this one.
    tGate fResampleGate;

protected:
    tAutoPtr<tImage> mDecodePage(tComicBookPage& page, tDecodeRequest& request) override
    {
        const unsigned long index = page.mGetIndex();
        {
            const std::lock_guard<std::mutex> lock(fLock);
            fDecodes.push_back({&page, index});
        }
        fGate.mPass();
        if (fRealDecodes)
        {
            tAutoPtr<tImage> image = tPageDisplay::mDecodePage(page, request);
            const std::lock_guard<std::mutex> lock(fLock);
            fRequests.push_back({index, request.fMinimumHeight,
                                 image ? uint32_t(image->mGetHeight()) : 0u});
            return image;
        }
        const auto found = fSizes.find(index);
        const auto [width, height] = found != fSizes.end() ? found->second : fSize;
        tAutoPtr<tImage> image;
        if (width > 0 && height > 0)
        {
            tImage* picture = new tImage();
            CodecTest::fill(*picture, width, height, 24, unsigned(index) + 1, true);
            image.mSet(picture);
        }
        return image;
    }

    tAutoPtr<tImage> mResamplePage(tImage* image, unsigned long width,
                                   unsigned long height) override
    {
        fResampleGate.mPass();
        return tPageDisplay::mResamplePage(image, width, height);
    }

private:
    std::mutex fLock;
    std::vector<std::pair<tComicBookPage*, unsigned long>> fDecodes;
    std::vector<tRequest> fRequests;
};

// A test on the kit's manager that leaves the loader's statics and the
// budgets as it found them.
class tPageDisplayTest : public tUIManagerTest
{
protected:
    void TearDown() override
    {
        tChapterLoadManager::fIsDoneLoading = true;
        tChapterLoadManager::fChapterLoadStatus = kChapterLoadSuccess;
        tChapterLoadManager::fStopLoadingComic = false;
        tChapterLoadManager::fMaxPages = 0;
        tChapterLoadManager::fWaitingOnPage = -1;
        tChapterLoadManager::fReadyListMutex.mLock();
        tChapterLoadManager::fImagesReadyForUI.clear();
        tChapterLoadManager::fReadyListMutex.mUnlock();
        tPageDisplay::fDecodedByteBudget = 96ull << 20;
        tComicBookChapter::fImageByteBudget = 48ull << 20;
        tUIManagerTest::TearDown();
    }

    // Pages made without a chapter.
    void mMakePages(unsigned long count)
    {
        for (unsigned long i = 0; i < count; ++i)
            fPages.push_back(std::make_unique<tComicBookPage>(i));
    }
    // As a load that runs: pages not on the ready list are still to come.
    static void mPublishLoading(unsigned long pages)
    {
        tChapterLoadManager::fIsDoneLoading = false;
        tChapterLoadManager::fChapterLoadStatus = kChapterLoadSuccess;
        tChapterLoadManager::fMaxPages = long(pages);
    }
    // Hands the pages in, none cached before the last is in.
    static void mDeliver(tPageDisplay& display, std::vector<tComicBookPage*> pages, long current)
    {
        display.mutex.mLock();
        for (tComicBookPage* page : pages)
            display.mAddPage(page, page->mGetIndex());
        display.currentPage = current;
        display.mutex.mUnlock();
    }
    std::vector<tComicBookPage*> mAll() const
    {
        std::vector<tComicBookPage*> all;
        for (const auto& page : fPages)
            all.push_back(page.get());
        return all;
    }

    // Destroyed after the display, whose thread decodes them.
    std::vector<std::unique_ptr<tComicBookPage>> fPages;
};

// The reader's not-cached callback: the loader hands its next ready page over.
inline void HandOverNextPage(void* manager)
{
    static_cast<tChapterLoadManager*>(manager)->mTryToAddNextPage();
}

// As the reader does each frame, until the load has ended.
inline void HandOverUntilDone(tChapterLoadManager& manager)
{
    while (tChapterLoadManager::mLoadStatus() == kPagesStillLoading)
    {
        manager.mRebuildPageDisplay();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    manager.mRebuildPageDisplay();
}

// A book opened for reading into a display, its load started. The display is
// cleared before the book goes, and the manager whose thread hands the pages
// in goes first.
struct tBookLoadedInto
{
    tBookLoadedInto(const std::string& path, tPageDisplay& into)
        : display(into), manager(nullptr, &into, nullptr)
    {
        display.pageNotCachedCallback = HandOverNextPage;
        display.pageNotCachedUserData = &manager;
        eChapterLoadStatus status = kNothingOpenedYet;
        book.reset(manager.mOpenBookForReading(T(path), status));
        if (book != nullptr)
            manager.mStartChapterLoad();
    }
    ~tBookLoadedInto() { display.mClearAllImages(); }

    tPageDisplay& display;
    std::unique_ptr<tComicBook> book;
    tBookLoadManager manager;
};

// Pages pair as the reader pairs them by default: page 0 alone, then 1 and 2,
// 3 and 4, and so on. Past the chapter's end the display finds none.
inline long PairAfterTheFirstPage(void*, long page)
{
    if (page <= 0)
        return -1;
    return page % 2 == 1 ? page + 1 : page - 1;
}

// Pages pair two by two from the start: 0 and 1, 2 and 3, and so on.
inline long PairEvenWithOdd(void*, long page)
{
    return page >= 0 ? page ^ 1 : -1;
}

// A finished callback that counts its calls in an int.
inline void CountFinished(tUIControl*, void* user)
{
    ++*static_cast<int*>(user);
}

// Displays laid out on a screen of the kit's manager: each in a direct layout
// at (30, 20), the screen owning it.
class tLaidOutDisplayTest : public tPageDisplayTest
{
protected:
    void SetUp() override
    {
        tPageDisplayTest::SetUp();
        fScreen = new tUIScreen();
        tUIManager::mSetScreen(fScreen, 800, 600);
        fLayout = new tDirectLayout();
        fScreen->mAddControl(fLayout);
    }
    void TearDown() override
    {
        tUIManager::mSetScreen(nullptr, 800, 600);
        // The registrations of the deleted controls.
        tUIManager::mUpdate(fNow);
        tPageDisplayTest::TearDown();
    }

    tRecordingDisplay& mPlace(unsigned long width = 400, unsigned long height = 300)
    {
        auto* display = new tRecordingDisplay();
        display->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeNone);
        display->mSetLeft(30);
        display->mSetTop(20);
        display->mSetSize(width, height);
        fLayout->mAddControl(display);
        tUIManager::mUpdateLayout(display);
        return *display;
    }
    // One frame's updates, a hundredth of a second after the last.
    void mFrame()
    {
        fNow += 0.01;
        tUIManager::mUpdate(fNow);
    }

    tUIScreen* fScreen = nullptr;
    tDirectLayout* fLayout = nullptr;
    double fNow = 1.0;
};

} // namespace ReaderTest
