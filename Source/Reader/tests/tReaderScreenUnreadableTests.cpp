// A page whose bytes are no picture: the reader draws the unreadable-page
// picture in the place a page takes, keeps the arrows beside it and turns
// past it, first, middle or last, in either view and either direction.

#include "tReaderNavigationTestFixture.h"

#include "Graphics/tUIBitmapData.h"
#include "Source/Reader/tPageDisplay.h"

#include <algorithm>

namespace
{

constexpr unsigned kPages = 6;

class tReaderUnreadableTest : public tReaderNavigationTest
{
protected:
    // Six pages; the one at index bad holds bytes that are no picture.
    std::string mBookWithBadPage(unsigned bad)
    {
        ComicTest::tMembers members;
        for (unsigned i = 0; i < kPages; ++i)
            members.push_back({std::to_string(i + 1) + ".png",
                               i == bad
                                   ? ComicTest::tBytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}
                                   : ComicTest::PngPage(8, 12, i + 1)});
        const std::string path = fFolder.mPathOf("Bad" + std::to_string(bad) + ".cbz");
        EXPECT_TRUE(ComicTest::WriteComic(path, members));
        return path;
    }
    bool mCentreHolds(long page)
    {
        const tPages centre = mCentre();
        return centre.first == page || centre.second == page;
    }
    tUIRect mScreenRect(tUIControl* control)
    {
        tUIRect rect;
        if (control != nullptr)
            control->mGetControlScreenRect(rect);
        return rect;
    }
};

} // namespace

TEST_F(tReaderUnreadableTest, APageThatDoesNotDecodeShowsThePictureInItsPlace)
{
    struct tRow
    {
        unsigned bad;
        bool twoPages;
        bool rightToLeft;
    };
    std::vector<tRow> rows;
    for (unsigned bad : {0u, 3u, kPages - 1})
        for (bool twoPages : {false, true})
            for (bool rightToLeft : {false, true})
                rows.push_back({bad, twoPages, rightToLeft});
    for (const tRow& row : rows)
    {
        SCOPED_TRACE("page " + std::to_string(row.bad) + (row.twoPages ? ", two pages" : "") +
                     (row.rightToLeft ? ", right to left" : ""));
        mOpen(mBookWithBadPage(row.bad));
        ASSERT_TRUE(mReader().mSetCurrentPage(0, 0));
        if (row.twoPages)
            mUseTwoPages();
        if (row.rightToLeft)
            mReadRightToLeft();
        for (unsigned turn = 0; turn < kPages && !mCentreHolds(row.bad); ++turn)
            mInput("ForwardButton");
        ASSERT_TRUE(mCentreHolds(row.bad)) << Describe(mCentre());
        ASSERT_TRUE(mUntilThePagesAreIn());

        tPageDisplay& display = *mReader().mGetPageDisplay();
        const bool alone = mCentre().second < 0;
        const tPageDisplay::eDisplayPage badSlot =
            alone || display.mGetPageNumberGivenPosition(tPageDisplay::kCenterPage) == long(row.bad)
                ? tPageDisplay::kCenterPage
                : tPageDisplay::kCenterPartnerPage;
        ASSERT_EQ(display.mGetPageNumberGivenPosition(badSlot), long(row.bad));
        // Its place: the size of the pages beside it (8 by 12), fitted as they are.
        const tUIBitmapData* picture = display.displaySlots[badSlot].bitmap;
        ASSERT_NE(picture, nullptr);
        display.mutex.mLock();
        const bool decoded = display.pageImages[row.bad].mGetPtr() != nullptr;
        display.mutex.mUnlock();
        EXPECT_FALSE(decoded);
        EXPECT_NEAR(double(picture->mGetWidth()) * 12.0, double(picture->mGetHeight()) * 8.0, 12.0);
        EXPECT_NEAR(double(picture->mGetHeight()), double(display.mGetActualHeight(false)), 1.0);
        if (!alone)
        {
            const tUIBitmapData* other = display
                                             .displaySlots[badSlot == tPageDisplay::kCenterPage
                                                               ? tPageDisplay::kCenterPartnerPage
                                                               : tPageDisplay::kCenterPage]
                                             .bitmap;
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(picture->mGetWidth(), other->mGetWidth());
            EXPECT_EQ(picture->mGetHeight(), other->mGetHeight());
        }

        // The arrows beside the centre pages, the margin away.
        rect2D<long> first, second;
        ASSERT_TRUE(display.mGetOnScreenRect(tPageDisplay::kCenterPage, first));
        long right = first.right;
        if (display.mGetOnScreenRect(tPageDisplay::kCenterPartnerPage, second))
            right = std::max(right, second.right);
        const tUIRect area = mScreenRect(&display);
        const tUIRect leftArrow = mScreenRect(mReader().mGetLeftArrow());
        const tUIRect rightArrow = mScreenRect(mReader().mGetRightArrow());
        EXPECT_TRUE(mArrowsVisible());
        EXPECT_NEAR(double(leftArrow.fLeft + leftArrow.fWidth),
                    double(area.fLeft + first.left - tReaderScreen::kDefaultArrowButtonMargin),
                    1.0);
        EXPECT_NEAR(double(rightArrow.fLeft),
                    double(area.fLeft + right + tReaderScreen::kDefaultArrowButtonMargin), 1.0);

        // Turning past it: on to the next pages, or back from the last.
        const long before = mReader().mGetCurrentPage();
        const bool last = row.bad == kPages - 1;
        mInput(last ? "BackButton" : "ForwardButton");
        EXPECT_TRUE(mUntilThePagesAreIn());
        EXPECT_FALSE(mCentreHolds(row.bad)) << Describe(mCentre());
        const tPages now = mCentre();
        const long lowest = now.second < 0 ? now.first : std::min(now.first, now.second);
        if (last)
            EXPECT_LT(std::max(now.first, now.second), long(row.bad));
        else
            EXPECT_GT(lowest, long(row.bad));
        EXPECT_NE(mReader().mGetCurrentPage(), before);
        mEndRun();
    }
}
