#pragma once

// The reader on a book through the loop, for its navigation: books of given
// page counts and formats, the buttons clicked, keys and wheel events sent,
// the centre pages and the navigation buttons' states read back.

#include "tReaderScreenTestFixture.h"

#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/TestKit/tUITestInput.h"

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

using tPages = std::pair<long, long>;

constexpr const char* kNavigationButtons[] = {"Back2EndButton",    "BackButton", "ForwardButton",
                                              "Forward2EndButton", "LeftArrow",  "RightArrow"};

class tReaderNavigationTest : public tReaderScreenTest
{
protected:
    void SetUp() override
    {
        tReaderScreenTest::SetUp();
        tReaderScreen::fLastWheelFrameCount = 0;
        // Turns end at once here; tests of the animated turn ask for it.
        mWriteUserPrefs({"ReaderPageEffect=0"});
    }

    // The reader with the book open on its first page.
    void mOpen(const std::string& path)
    {
        mStartReader();
        mDrop({path});
        ASSERT_TRUE(mTickUntilSettled());
        mTick();
        ASSERT_NE(mReader().mGetBook(), nullptr) << path;
    }
    // A store book of chapters of the given page counts; formats (PGL) and
    // sides (PGO) for every chapter when given.
    std::string mWriteStoreBook(const std::vector<unsigned>& pages, const std::string& formats = "",
                                const std::string& sides = "")
    {
        StoreBook::tBookData book;
        for (size_t i = 0; i < pages.size(); ++i)
        {
            StoreBook::tChapterData chapter =
                StoreBook::PlainChapter("c" + std::to_string(i + 1) + ".kvd", pages[i], 12, 16);
            if (!formats.empty())
                chapter.fFormats = formats;
            if (!sides.empty())
                chapter.fSides = sides;
            book.fChapters.push_back(chapter);
        }
        const std::string path = StoreBook::WriteStoreBook(fFolder.mPathOf("store"), book);
        EXPECT_FALSE(path.empty());
        return path;
    }

    // The centre pages the display shows (second -1 when one).
    tPages mCentre()
    {
        tPages centre;
        mReader().mGetPagesInCenter(centre);
        return centre;
    }
    // A wheel event over the middle of the pages.
    void mWheel(int32_t deltaY, int32_t deltaX)
    {
        tUIRect area;
        mReader().mGetPageDisplay()->mGetControlScreenRect(area);
        tUITestInput input(*gEventManager);
        input.mSetTime(fNow * 1000);
        input.mWheel(area.fLeft + area.fWidth / 2, area.fTop + area.fHeight / 2, deltaY, deltaX);
        mTick(fNow);
    }
    // A named input: a button's name, "key:" and an engine key code, or
    // "wheel:" and the horizontal amount. Wheel events come 5 frames apart.
    void mInput(const std::string& input)
    {
        if (input.rfind("key:", 0) == 0)
            mKey(uint32_t(std::stoul(input.substr(4))));
        else if (input.rfind("wheel:", 0) == 0)
        {
            for (int i = 0; i < 5; ++i)
                mTick(fNow);
            mWheel(0, std::stoi(input.substr(6)));
        }
        else
            mClick(input.c_str());
    }
    void mUseTwoPages()
    {
        ASSERT_EQ(mReader().mGetPagesMode(), 1);
        mClick("NumOfPagesButton");
        ASSERT_EQ(mReader().mGetPagesMode(), 2);
    }
    void mReadRightToLeft()
    {
        ASSERT_EQ(mReader().mGetPageDirection(), 0);
        mClick("PageDirectionButton");
        ASSERT_EQ(mReader().mGetPageDirection(), 1);
    }
    // The six navigation buttons' enabled states, in kNavigationButtons'
    // order, as 1 and 0.
    std::string mEnabledStates()
    {
        std::string states;
        for (const char* name : kNavigationButtons)
        {
            tUIControl* control = tUIManager::mFindControlByName(tString(name));
            states += control == nullptr ? '?' : control->mIsEnabled() ? '1' : '0';
        }
        return states;
    }
    // Frames a hundredth of a second apart until the page display has all
    // it shows and the textures of the next turns: the caching thread works
    // in real time, beside the stepped clock.
    bool mUntilThePagesAreIn()
    {
        tPageDisplay* display = mReader().mGetPageDisplay();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (tUIManager::mIsControlRegisteredForUpdates(display))
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            mTick(fNow += 0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool mArrowsVisible()
    {
        return mReader().mGetLeftArrow()->mGetVisibility() == kVisibilityVisible &&
               mReader().mGetRightArrow()->mGetVisibility() == kVisibilityVisible;
    }
};

inline std::string Describe(const tPages& pages)
{
    return std::to_string(pages.first) + "," + std::to_string(pages.second);
}

const std::string kBackspace = "key:" + std::to_string(kEngineKeyBackSpace);
const std::string kSpace = "key:" + std::to_string(kEngineKeySpace);
const std::string kLeft = "key:" + std::to_string(kEngineKeyArrowLeft);
const std::string kRight = "key:" + std::to_string(kEngineKeyArrowRight);

} // namespace
