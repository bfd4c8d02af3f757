// The page-number button and its renderer on the recording renderer: the
// digits' source cells and places, the row of the look, the fixed face of the
// current page and a button without a strip.

#include "tButtonTestFixture.h"

#include "Graphics/tUIBitmapData.h"
#include "Source/ControlLibrary/tApplicationControlLibrary.h"
#include "Source/Library/tPageNumberButton.h"
#include "Source/Library/tPageNumberButtonRenderer.h"
#include "UserInterface/Core/tUIManager.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

class tPageNumberButtonTest : public tButtonTest
{
protected:
    void SetUp() override
    {
        tButtonTest::SetUp();
        static tUIControlLibrary* const library = gAddApplicationControlLibrary();
        ASSERT_NE(library, nullptr);
    }

    // A button of that size at (left, top) with a strip of that size.
    tPageNumberButton* mButton(long left, long top, unsigned long size, unsigned long stripWidth,
                               unsigned long stripHeight)
    {
        auto* button = new tPageNumberButton();
        if (stripWidth != 0)
        {
            fStrip = tButtonTestEnvironment::mBitmap(stripWidth, stripHeight);
            tAutoPtr<tUIBitmapData> strip(fStrip);
            mSetStrip(button, strip);
        }
        return mAdd(button, left, top, size, size);
    }

    static void mSetStrip(tPageNumberButton* button, const tAutoPtr<tUIBitmapData>& strip)
    {
        button->mGetMetaData()->mSetPropertyValue<tAutoPtr<tUIBitmapData>>(
            button, tString(tPageNumberButton::kNumbersBitmapProperty), strip);
    }

    // "x,y L,T WxH" of each digit drawn from the strip, left to right.
    std::vector<std::string> mDigits(tPageNumberButton* button)
    {
        std::vector<std::string> digits;
        for (const tDrawCall& call : mRender(button))
            if (call.fKind == "bitmap" && call.fBitmap == fStrip)
            {
                EXPECT_TRUE(call.fHasRect);
                EXPECT_EQ(call.fScaleX, 1.0f);
                EXPECT_EQ(call.fScaleY, 1.0f);
                EXPECT_FALSE(call.fHasDistortion);
                EXPECT_EQ(call.fFilter, kFilterModePoint);
                digits.push_back(std::to_string(call.fX) + "," + std::to_string(call.fY) + " " +
                                 gRectText(call.fRect));
            }
        return digits;
    }

    tUIBitmapData* fStrip = nullptr;
};

} // namespace

TEST_F(tPageNumberButtonTest, TheDigitsComeFromTheStripCentredOnTheButton)
{
    // A 130 x 60 strip: cells of 10 x 20. On a button of 30 x 30, in its own
    // coordinates, k digits start at x = (30 - 10k) / 2 rounded down, y = 5.
    const struct
    {
        long fPage;
        std::vector<std::string> fDigits;
    } cases[] = {
        {1, {"10,5 0,0 10x20"}},
        // 1 and 0: columns 0 and 9.
        {10, {"5,5 0,0 10x20", "15,5 90,0 10x20"}},
        {305, {"0,5 20,0 10x20", "10,5 90,0 10x20", "20,5 40,0 10x20"}},
        // Only the five low digits, 23456, from x = (30 - 50) / 2.
        {123456,
         {"-10,5 10,0 10x20", "0,5 20,0 10x20", "10,5 30,0 10x20", "20,5 40,0 10x20",
          "30,5 50,0 10x20"}},
        {0, {}},
        {-3, {}},
    };
    tPageNumberButton* button = mButton(100, 50, 30, 130, 60);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fPage);
        button->mSetPageNumber(c.fPage);
        EXPECT_EQ(button->mGetPageNumber(), c.fPage);
        EXPECT_EQ(mDigits(button), c.fDigits);
    }
}

TEST_F(tPageNumberButtonTest, TheRowIsUnderTheMouseThenCurrentThenNormal)
{
    tPageNumberButton* button = mButton(0, 0, 30, 130, 60);
    EXPECT_EQ(button->mGetPageNumber(), 1);
    EXPECT_EQ(mDigits(button), std::vector<std::string>{"10,5 0,0 10x20"});
    button->mSetIsCurrentPage(true);
    EXPECT_EQ(mDigits(button), std::vector<std::string>{"10,5 0,40 10x20"});
    // Under the mouse and current: row 1.
    fInput.mMouseMove(15, 15);
    mFrame();
    ASSERT_TRUE(button->mIsHilited());
    EXPECT_EQ(mDigits(button), std::vector<std::string>{"10,5 0,20 10x20"});
    button->mSetIsCurrentPage(false);
    EXPECT_EQ(mDigits(button), std::vector<std::string>{"10,5 0,20 10x20"});
}

TEST_F(tPageNumberButtonTest, TheCurrentPageFixesTheFaceToColumnThreeOfRowZero)
{
    tPageNumberButton* button = mButton(0, 0, 30, 130, 60);
    EXPECT_FALSE(button->mIsCurrentPage());
    EXPECT_EQ(button->mGetForcedCellColumn(), -1);
    button->mSetIsCurrentPage(true);
    EXPECT_TRUE(button->mIsCurrentPage());
    EXPECT_EQ(button->mGetForcedCellColumn(), 3);
    EXPECT_EQ(button->mGetForcedCellRow(), 0);
    fInput.mMouseMove(15, 15);
    mFrame();
    EXPECT_EQ(button->mGetForcedCellColumn(), 3);
    button->mSetIsCurrentPage(false);
    EXPECT_EQ(button->mGetForcedCellColumn(), -1);
    EXPECT_EQ(button->mGetForcedCellRow(), 0);
}

TEST_F(tPageNumberButtonTest, WithoutAStripOnlyTheFaceIsDrawn)
{
    tPageNumberButton* button = mButton(0, 0, 30, 0, 0);
    EXPECT_EQ(button->mGetNumbersBitmap(), nullptr);
    button->mSetPageNumber(42);
    // The same calls as a plain push button of that size.
    const size_t faceCalls = mRender(button).size();
    EXPECT_GT(faceCalls, 0u);
    auto* plain = mAdd(new tButton(), 0, 40, 30, 30);
    EXPECT_EQ(mRender(plain).size(), faceCalls);
}
