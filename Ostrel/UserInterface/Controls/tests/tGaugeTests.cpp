// The ranged control's clamping and events, and the gauge's fill, loading and
// ownership of its image.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "Graphics/tUIStretchyBitmapData.h"
#include "UserInterface/Controls/tGauge.h"
#include "UserInterface/Core/tUIProperty.h"

namespace
{

// Holds the values reported by change events, in order; it is cleared before each step.
std::vector<long> gValues;

// The first argument is unused. The handler records the value carried by the event.
void RecordValue(void*, tUIRangeEventArgs* args)
{
    gValues.push_back(args->mGetValue());
}

// Returns the first plain or stretchy bitmap draw, or null when neither was drawn.
const tDrawCall* ImageCall(const std::vector<tDrawCall>& calls)
{
    for (const tDrawCall& call : calls)
        if (call.fKind == "bitmap" || call.fKind == "stretchy")
            return &call;
    return nullptr;
}

} // namespace

using tGaugeTest = tButtonTest;

// The steps run in order on one gauge, each starting from the state the last one left. An event is
// raised only when the value actually changes: setting min to 30 under a value of 40 raises
// nothing.
TEST_F(tGaugeTest, SettersClampAndEachChangeRaisesOneEvent)
{
    struct tStep
    {
        const char* fWhat;
        void (*fDo)(tRangedControl&);
        long fMin, fMax, fValue;
        std::vector<long> fEvents;
    };
    const tStep steps[] = {
        {"max 100", [](tRangedControl& r) { r.mSetMax(100); }, 0, 100, 0, {}},
        {"150 clamps to max", [](tRangedControl& r) { r.mSetValue(150); }, 0, 100, 100, {100}},
        {"the same again: nothing", [](tRangedControl& r) { r.mSetValue(100); }, 0, 100, 100, {}},
        {"-5 clamps to min", [](tRangedControl& r) { r.mSetValue(-5); }, 0, 100, 0, {0}},
        {"50", [](tRangedControl& r) { r.mSetValue(50); }, 0, 100, 50, {50}},
        {"max below the value pulls it", [](tRangedControl& r) { r.mSetMax(40); }, 0, 40, 40, {40}},
        {"min above the value pushes it", [](tRangedControl& r) { r.mSetMin(30); }, 30, 40, 40, {}},
        {"min 200 stops at max", [](tRangedControl& r) { r.mSetMin(200); }, 40, 40, 40, {}},
        {"max below min stops at min", [](tRangedControl& r) { r.mSetMax(-10); }, 40, 40, 40, {}},
    };
    tGauge gauge;
    // The handler is attached before the steps, so every change made by them is recorded.
    gauge.fValueChangedEvent.mAddHandler(&RecordValue);
    for (const tStep& step : steps)
    {
        gValues.clear();
        step.fDo(gauge);
        EXPECT_EQ(gauge.mGetMin(), step.fMin) << step.fWhat;
        EXPECT_EQ(gauge.mGetMax(), step.fMax) << step.fWhat;
        EXPECT_EQ(gauge.mGetValue(), step.fValue) << step.fWhat;
        EXPECT_EQ(gValues, step.fEvents) << step.fWhat;
    }
    // Raising min above the value moves it up.
    tGauge other;
    other.mSetMax(100);
    other.mSetValue(10);
    other.fValueChangedEvent.mAddHandler(&RecordValue);
    gValues.clear();
    // Min 20 is above the value of 10, so the value moves to 20 and reports it.
    other.mSetMin(20);
    EXPECT_EQ(gValues, std::vector<long>{20});
    // Through the property system the value is taken as given.
    other.mGetMetaData()
        ->mGetPropertyByName(tString("Value"))
        ->mSetFromString(&other, tString("500"));
    // The range is max − min: 100 − 20 = 80.
    EXPECT_EQ(other.mGetValue(), 500);
    EXPECT_EQ(other.mGetRange(), 80);
    other.mSetMin(100);
    other.mGetMetaData()->mSetPropertyValue<int32_t>(&other, tString("Min"), 300);
    // With min 300 above max 100, the range reads 0, not −200.
    EXPECT_EQ(other.mGetRange(), 0);
}

TEST_F(tGaugeTest, TheFillCoversTheValuesShareFromTheLeftOrFromTheBottom)
{
    struct tCase
    {
        const char* fWhat;
        eOrientation fOrientation;
        bool fFit;
        unsigned long fWidth, fHeight;
        long fMin, fMax, fValue;
        const char* fKind; // "" for nothing drawn
        tUIRect fFill;     // position and size (stretchy) or source (bitmap)
    };
    const tCase cases[] = {
        {"horizontal a quarter", kOrientationHorizontal, false, 200, 20, 0, 100, 25, "stretchy",
         tUIRect(0, 0, 50, 20)},
        {"vertical a half", kOrientationVertical, false, 30, 80, 0, 100, 50, "stretchy",
         tUIRect(0, 40, 30, 40)},
        {"fraction of a shifted range", kOrientationHorizontal, false, 100, 20, 50, 150, 100,
         "stretchy", tUIRect(0, 0, 50, 20)},
        {"fitted: revealed, not stretched", kOrientationHorizontal, true, 100, 20, 0, 100, 30,
         "bitmap", tUIRect(0, 0, 30, 20)},
        {"fitted vertical from the bottom", kOrientationVertical, true, 30, 80, 0, 100, 25,
         "bitmap", tUIRect(0, 60, 30, 20)},
        {"max equal to min: nothing", kOrientationHorizontal, false, 100, 20, 10, 10, 10, "",
         tUIRect()},
    };
    // Registers gauge.png as 100 × 80. Fitted cases cut their source rectangle from this size.
    mSetImageSize("gauge.png", 100, 80);
    for (const tCase& c : cases)
    {
        auto* gauge = mAdd(new tGauge(), 0, 0, c.fWidth, c.fHeight);
        gauge->mSetOrientation(c.fOrientation);
        gauge->mGetMetaData()->mSetPropertyValue<bool>(gauge, tString("FitToBitmap"), c.fFit);
        gauge->mSetSource(tString("gauge.png"));
        // Max is set before min. Otherwise a min above the current max, such as 50 when max is
        // still below it, would be clamped.
        gauge->mSetMax(c.fMax);
        gauge->mSetMin(c.fMin);
        gauge->mSetValue(c.fValue);
        mFrame();
        // Worked cases: 25 of 0–100 across 200 pixels gives 50 wide. Vertical 50% of 80 gives 40
        // tall at y 40, filled from the bottom. Fitted vertical 25% of the image's 80 gives a
        // source of 20 rows starting at row 60.
        const tDrawCall* call = ImageCall(mRender(gauge));
        if (*c.fKind == '\0')
        {
            EXPECT_EQ(gauge->mGetValueAsPercentage(), 0.0f) << c.fWhat;
            EXPECT_EQ(call, nullptr) << c.fWhat;
        }
        else
        {
            ASSERT_NE(call, nullptr) << c.fWhat;
            EXPECT_EQ(call->fKind, c.fKind) << c.fWhat;
            EXPECT_EQ(call->fX, c.fFill.fLeft) << c.fWhat;
            EXPECT_EQ(call->fY, c.fFill.fTop) << c.fWhat;
            EXPECT_EQ(call->fScaleX, 1.0f) << c.fWhat;
            EXPECT_EQ(call->fRect.fWidth, c.fFill.fWidth) << c.fWhat;
            EXPECT_EQ(call->fRect.fHeight, c.fFill.fHeight) << c.fWhat;
            // A fitted gauge also has to match the source rectangle's origin, not only its size.
            if (c.fFit)
            {
                EXPECT_EQ(gRectText(call->fRect), gRectText(c.fFill)) << c.fWhat;
            }
        }
        // The gauge is removed from the layout before it is deleted.
        fLayout->mRemoveControl(gauge);
        delete gauge;
    }
}

TEST_F(tGaugeTest, ContentSizeAndAnImageThatFailsToLoad)
{
    mSetImageSize("gauge.png", 100, 10);
    tGauge gauge;
    long width = -1, height = -1;
    // With no image the content size is 0 × 0.
    gauge.mGetContentSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    gauge.mSetSource(tString("gauge.png"));
    // Horizontal takes only the image's height (10); vertical takes only its width (100);
    // FitToBitmap takes both.
    gauge.mGetContentSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 10);
    gauge.mSetOrientation(kOrientationVertical);
    gauge.mGetContentSize(width, height);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 0);
    gauge.mGetMetaData()->mSetPropertyValue<bool>(&gauge, tString("FitToBitmap"), true);
    gauge.mGetContentSize(width, height);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 10);

    // A failed load also drops the previous image, so nothing is measured or drawn.
    gauge.mSetSource(tString("missing.png"));
    EXPECT_EQ(gauge.mGetImage(), nullptr);
    gauge.mGetContentSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(ImageCall(mRender(&gauge)), nullptr);
}

// Under the address sanitizer a leaked image fails the run.
TEST_F(tGaugeTest, ReplacedImagesAreReleasedAndACallersImageIsNot)
{
    mSetImageSize("one.png", 10, 10);
    mSetImageSize("two.png", 20, 20);
    {
        tGauge gauge;
        gauge.mSetSource(tString("one.png"));
        // The second source replaces the first; the width of 20 shows two.png is the image now
        // shown.
        gauge.mSetSource(tString("two.png"));
        ASSERT_NE(gauge.mGetImage(), nullptr);
        EXPECT_EQ(gauge.mGetImage()->mGetWidth(), 20u);
        EXPECT_TRUE(gauge.mOwnsImage());
        // As a layout sets "Source" and then finishes loading: a second load.
        tUIProperty* source = gauge.mGetMetaData()->mGetPropertyByName(tString("Source"));
        // The source is set with the layout as its value source, then mFinishedLoading loads it
        // again, and one.png's width of 10 results.
        source->mSetFromString(&gauge, tString("one.png"));
        source->mChangeValueSource(&gauge, tUIProperty::kValueSourceLayout);
        gauge.mFinishedLoading();
        EXPECT_EQ(gauge.mGetImage()->mGetWidth(), 10u);

        // Stretch options rewrite a stretchy image in place.
        tUIStretchyBitmapDesc desc;
        desc.fLeftEdgeWidth = 3;
        desc.fStretchFlags = 1;
        // The current image is updated in place, so the cast shows it is stretchy and carries the
        // new description.
        gauge.mSetStretchyOptions(desc);
        auto* stretchy = dynamic_cast<tUIStretchyBitmapData*>(gauge.mGetImage());
        ASSERT_NE(stretchy, nullptr);
        EXPECT_EQ(stretchy->fStretchyDesc, desc);

        gauge.mSetOpacity(100, 0.0f);
        // An opacity of 100 reaches the image's tint alpha.
        EXPECT_EQ(gauge.mGetImage()->fTintColor.mGetAlpha(), 100);
    }
    // The unique_ptr owns this bitmap; the gauge only borrows it.
    std::unique_ptr<tUIBitmapData> mine(tButtonTestEnvironment::mBitmap(5, 5));
    {
        tGauge gauge;
        gauge.mSetSource(tString("one.png"));
        gauge.mSetImage(mine.get());
        EXPECT_EQ(gauge.mGetImage(), mine.get());
        EXPECT_FALSE(gauge.mOwnsImage());
        gauge.mLoadImage(); // "Source" is empty: nothing loads, mine is let go
        EXPECT_EQ(gauge.mGetImage(), nullptr);
        // It is handed over again before the gauge is destroyed. Reading its width afterwards
        // shows the destructor left the borrowed bitmap alive.
        gauge.mSetImage(mine.get());
    }
    EXPECT_EQ(mine->mGetWidth(), 5u);
}
