// The ticker: its texts as bitmaps, their motion on a stepped clock, the
// pauses between texts, stopping and resuming, and the strip's drawing.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "Graphics/tUIBitmapData.h"
#include "Source/Spine/tTickerControl.h"
#include "Source/Spine/tTickerControlRenderer.h"

#include <string>
#include <vector>

namespace
{

constexpr long kWidth = 200;

} // namespace

class tTickerTest : public tButtonTest
{
protected:
    void SetUp() override
    {
        tButtonTest::SetUp();
        static const bool loaded = fGraphics.mLoadFonts(OSTREL_TEST_FONTS_DIR);
        ASSERT_TRUE(loaded);
    }
    // A ticker 200 pixels wide at the layout's left, holding texts, laid out
    // at the clock's time.
    tTickerControl* mTicker(const std::vector<const char*>& texts, long rate = 60, long delay = 0)
    {
        auto* ticker = new tTickerControl();
        ticker->mSetScrollRate(rate);
        ticker->mSetDelayTime(delay);
        for (const char* text : texts)
            ticker->mAddText(tString(text));
        return mAdd(ticker, 0, 0, kWidth, 16);
    }
    // Frames every step seconds up to until.
    void mRunTo(double until, double step = 0.1)
    {
        while (fNow + step <= until + 1e-9)
            mFrameAt(fNow + step);
    }
    // The bitmaps the renderer draws for the ticker.
    std::vector<tDrawCall> mBitmaps(tTickerControl* ticker)
    {
        fGraphics.fCalls.clear();
        fRenderer.mOnRender(ticker, &fGraphics);
        std::vector<tDrawCall> bitmaps;
        for (const tDrawCall& call : fGraphics.fCalls)
            if (call.fKind == "bitmap")
                bitmaps.push_back(call);
        return bitmaps;
    }

    tTickerControlRenderer fRenderer;
};

TEST_F(tTickerTest, TextsWaitAsOutOfDateUntilScrollingStartsAtTheRightEdge)
{
    tTickerControl* ticker = mTicker({"First", "Second"});
    mRunTo(1.0);
    EXPECT_EQ(ticker->mGetTextImageCount(), 0u);
    EXPECT_TRUE(ticker->mAreImagesOutOfDate());
    EXPECT_EQ(ticker->mGetTextImage(), nullptr);
    EXPECT_FLOAT_EQ(ticker->mGetPosition(), 0.0f);
    EXPECT_TRUE(mBitmaps(ticker).empty());

    ticker->mScrollText();
    EXPECT_EQ(ticker->mGetTextImageCount(), 2u);
    EXPECT_FALSE(ticker->mAreImagesOutOfDate());
    EXPECT_FLOAT_EQ(ticker->mGetPosition(), float(kWidth));
    ASSERT_NE(ticker->mGetTextImage(), nullptr);
    EXPECT_GT(ticker->mGetTextImage()->mGetWidth(), 0u);

    mRunTo(1.5);
    const std::vector<tDrawCall> bitmaps = mBitmaps(ticker);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0].fBitmap, ticker->mGetTextImage());
    EXPECT_EQ(bitmaps[0].fX, long(ticker->mGetPosition()));
    EXPECT_EQ(bitmaps[0].fY, 0);
    EXPECT_FLOAT_EQ(bitmaps[0].fScaleX, 1.0f);
    EXPECT_FLOAT_EQ(bitmaps[0].fScaleY, 1.0f);
    EXPECT_FALSE(bitmaps[0].fHasRect);
}

TEST_F(tTickerTest, PositionOnASteppedClock)
{
    struct tCase
    {
        const char* fWhat;
        long fRate, fDelay;
        double fStart; // when scrolling starts
        double fUntil;
        float fPosition;
    };
    const tCase cases[] = {
        {"60 a second over a second", 60, 0, 1.0, 2.0, kWidth - 60.0f},
        {"rate 0 stands at the right edge", 0, 0, 1.0, 3.0, float(kWidth)},
        {"delay 2: waits two seconds from the first update", 60, 2, 0.0, 1.9, float(kWidth)},
        // The first moving frame steps from the frame before it.
        {"delay 2: then moves", 60, 2, 0.0, 3.0, kWidth - 66.0f},
        {"negative rate moves right", -60, 0, 1.0, 2.0, kWidth + 60.0f},
        {"negative delay moves at once", 60, -5, 1.0, 2.0, kWidth - 60.0f},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        fNow = 0;
        tTickerControl* ticker = mTicker({"Headline"}, c.fRate, c.fDelay);
        mRunTo(c.fStart);
        ticker->mScrollText();
        mRunTo(c.fUntil);
        EXPECT_NEAR(ticker->mGetPosition(), c.fPosition, 0.01f);
        fLayout->mRemoveControl(ticker);
        delete ticker;
    }
}

TEST_F(tTickerTest, FirstStepsNeverJump)
{
    // A text far wider than the strip, so that a jump would show instead of
    // wrapping round to the right edge.
    const tString wide(std::string(120, 'M').c_str());

    // Started before its first update on a clock that is already at 5 s.
    fNow = 5.0;
    auto* ticker = new tTickerControl();
    ticker->mSetScrollRate(60);
    ticker->mSetWidth(kWidth);
    ticker->mAddText(wide);
    fLayout->mAddControl(ticker);
    ticker->mScrollText();
    ASSERT_GT(long(ticker->mGetTextImage()->mGetWidth()), 60 * 14);
    EXPECT_FLOAT_EQ(ticker->mGetPosition(), float(kWidth));
    mFrameAt(5.0);
    EXPECT_FLOAT_EQ(ticker->mGetPosition(), float(kWidth));
    mFrameAt(5.5);
    EXPECT_NEAR(ticker->mGetPosition(), kWidth - 30.0f, 0.01f);

    // Fourteen seconds away from the UI do not count: put back, it starts
    // again at the right edge (adding a control renews its bitmaps).
    fLayout->mRemoveControl(ticker);
    EXPECT_FALSE(ticker->mIsAttachedToUI());
    mRunTo(20.0);
    fLayout->mAddControl(ticker);
    EXPECT_FLOAT_EQ(ticker->mGetPosition(), float(kWidth));
    mFrameAt(20.5);
    EXPECT_FLOAT_EQ(ticker->mGetPosition(), float(kWidth));
    mFrameAt(21.0);
    EXPECT_NEAR(ticker->mGetPosition(), kWidth - 30.0f, 0.01f);
}

TEST_F(tTickerTest, TextsCycleWithTheDelayAtTheRightEdge)
{
    struct tCase
    {
        const char* fWhat;
        std::vector<const char*> fTexts;
        std::vector<unsigned long> fIndexes; // after each text has left
    };
    const tCase cases[] = {
        {"one text comes back", {"Hi"}, {0, 0, 0}},
        {"two texts take turns", {"Hi", "There"}, {1, 0, 1}},
        {"an empty text makes no bitmap and is skipped", {"Hi", "", "There"}, {1, 0, 1}},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        fNow = 0;
        tTickerControl* ticker = mTicker(c.fTexts, 1000, 1);
        ticker->mScrollText();
        for (unsigned long expected : c.fIndexes)
        {
            // Waiting at the right edge, then moving until the text has left
            // on the left.
            int frames = 0;
            while (ticker->mGetPosition() == float(kWidth) && frames++ < 300)
                mFrameAt(fNow + 0.01);
            while (ticker->mGetPosition() < float(kWidth) && frames++ < 300)
                mFrameAt(fNow + 0.01);
            ASSERT_EQ(ticker->mGetCurrentIndex(), expected);
            EXPECT_FLOAT_EQ(ticker->mGetPosition(), float(kWidth));
            // The next text waits a second at the right edge, then moves.
            const double left = fNow;
            mRunTo(left + 0.95, 0.05);
            EXPECT_FLOAT_EQ(ticker->mGetPosition(), float(kWidth));
            mRunTo(left + 1.1, 0.05);
            EXPECT_LT(ticker->mGetPosition(), float(kWidth));
        }
        fLayout->mRemoveControl(ticker);
        delete ticker;
    }
}

TEST_F(tTickerTest, StopFreezesAndResumeContinuesUnlessTheTextsChanged)
{
    tTickerControl* ticker = mTicker({"Headline"});
    ticker->mScrollText();
    mRunTo(1.0);
    const float moved = ticker->mGetPosition();
    EXPECT_NEAR(moved, kWidth - 60.0f, 0.01f);
    const tUIBitmapData* image = ticker->mGetTextImage();

    ticker->mStopScrolling();
    EXPECT_FALSE(ticker->mIsScrolling());
    mRunTo(2.0);
    EXPECT_FLOAT_EQ(ticker->mGetPosition(), moved);

    ticker->mScrollText();
    EXPECT_EQ(ticker->mGetTextImage(), image);
    mRunTo(2.5);
    EXPECT_NEAR(ticker->mGetPosition(), moved - 30.0f, 0.01f);

    // A text added while stopped is made into a bitmap on the next start,
    // which begins again at the right edge.
    ticker->mStopScrolling();
    ticker->mAddText(tString("Another"));
    EXPECT_TRUE(ticker->mAreImagesOutOfDate());
    EXPECT_EQ(ticker->mGetTextImageCount(), 0u);
    ticker->mScrollText();
    EXPECT_EQ(ticker->mGetTextImageCount(), 2u);
    EXPECT_FLOAT_EQ(ticker->mGetPosition(), float(kWidth));
}

TEST_F(tTickerTest, TextAndFontChangesWhileScrollingRebuildAtTheRightEdge)
{
    tTickerControl* ticker = mTicker({"One", "Two"}, 1000);
    ticker->mScrollText();
    while (ticker->mGetCurrentIndex() == 0 && fNow < 5)
        mFrameAt(fNow + 0.01);
    mRunTo(fNow + 0.05, 0.01);
    ASSERT_EQ(ticker->mGetCurrentIndex(), 1u);
    ASSERT_LT(ticker->mGetPosition(), float(kWidth));
    const unsigned long narrow = ticker->mGetTextImage()->mGetWidth();

    tFont font;
    ticker->mGetFont(font);
    font.fSize *= 2;
    ticker->mSetFont(font);
    EXPECT_EQ(ticker->mGetTextImageCount(), 2u);
    EXPECT_FLOAT_EQ(ticker->mGetPosition(), float(kWidth));
    // The current text stays current.
    EXPECT_EQ(ticker->mGetCurrentIndex(), 1u);
    EXPECT_GT(ticker->mGetTextImage()->mGetWidth(), narrow);

    mRunTo(fNow + 0.05, 0.01);
    ticker->mSetText(tString("Only"));
    EXPECT_EQ(ticker->mGetTextCount(), 1u);
    EXPECT_EQ(ticker->mGetTextImageCount(), 1u);
    EXPECT_FLOAT_EQ(ticker->mGetPosition(), float(kWidth));
    // The index is kept; the bitmap asked for is the only one.
    EXPECT_NE(ticker->mGetTextImage(), nullptr);
    mRunTo(fNow + 0.5, 0.01);

    ticker->mClearText();
    EXPECT_EQ(ticker->mGetTextImage(), nullptr);
    const float stands = ticker->mGetPosition();
    mRunTo(fNow + 0.5, 0.01);
    EXPECT_FLOAT_EQ(ticker->mGetPosition(), stands);
}

TEST_F(tTickerTest, ContentIsOneLineHighAndTakesItsWidthFromTheLayout)
{
    auto* ticker = new tTickerControl();
    long width = -1, height = -1;
    ticker->mGetContentSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, tUITestGraphicsInterface::kLineHeight);
    mAdd(ticker, 0, 0, 150);
    EXPECT_EQ(ticker->mGetActualWidth(true), 150);
    EXPECT_EQ(ticker->mGetActualHeight(true), tUITestGraphicsInterface::kLineHeight);
}

TEST_F(tTickerTest, PropertiesAndTags)
{
    auto* ticker = new tTickerControl();
    ticker->mSetScrollRate(42);
    ticker->mSetDelayTime(3);
    ticker->mSetLoopFlag(false);
    EXPECT_EQ(ticker->mGetScrollRate(), 42);
    EXPECT_EQ(ticker->mGetDelayTime(), 3);
    EXPECT_FALSE(ticker->mGetLoopFlag());
    // The strip clips its text, as the control and as the property a layout reads.
    EXPECT_TRUE(ticker->mIsClippingEnabled());
    bool clipping = false;
    EXPECT_TRUE(ticker->mGetMetaData()->mGetPropertyValue<bool>(ticker, tString("ClippingEnabled"),
                                                               clipping));
    EXPECT_TRUE(clipping);
    tString tag, renderer;
    ticker->mGetTagNameImpl(tag);
    ticker->mGetDefaultRendererName(renderer);
    EXPECT_STREQ(tag.mCharStr(), "Ticker");
    EXPECT_STREQ(renderer.mCharStr(), "DefaultTickerControl");
    delete ticker;
}

TEST_F(tTickerTest, HugeTextsAndADeviceChangeAreSafe)
{
    tTickerControl* ticker = mTicker({}, 100000);
    ticker->mAddText(tString(std::string(100000, 'W').c_str()));
    ticker->mScrollText();
    mRunTo(0.5);
    EXPECT_LE(ticker->mGetTextImageCount(), 1u);
    ticker->mDeviceChanged();
    EXPECT_LE(ticker->mGetTextImageCount(), 1u);
    EXPECT_FLOAT_EQ(ticker->mGetPosition(), float(kWidth));
    mRunTo(1.0);
    EXPECT_LE(mBitmaps(ticker).size(), 1u);
}
