// The slider: pointer to value, the thumb's place, its image's ownership.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "UserInterface/Controls/tSlider.h"
#include "UserInterface/Core/tUIProperty.h"

#include <climits>
#include <memory>

namespace
{

// Drives a slider through the button test fixture: pointer presses and drags set its value, and
// its thumb image is drawn at the matching place along the track. Each test builds sliders with
// mSlider, sends input through fInput, and runs mFrame so the manager hands the events on. Draws
// are read back with mRender, and the thumb is the first bitmap call, or none. The same
// fixture-owned 20 by 20 bitmap serves as the thumb in every test. A slider is removed from the
// layout before it is deleted, and the last test checks that deleting it leaves a caller's image
// alone.
const tDrawCall* ThumbCall(const std::vector<tDrawCall>& calls)
{
    // The first bitmap call is taken as the thumb; a null result is how the tests check that no
    // thumb was drawn.
    for (const tDrawCall& call : calls)
        if (call.fKind == "bitmap")
            return &call;
    return nullptr;
}

} // namespace

class tSliderTest : public tButtonTest
{
protected:
    // Every slider sits at 10,20 on screen, so the tests add those offsets to the along and across
    // positions they press.
    tSlider* mSlider(unsigned long width, unsigned long height, eOrientation orientation, long min,
                     long max, tUIBitmapData* thumb)
    {
        auto* slider = new tSlider();
        slider->mSetOrientation(orientation);
        slider->mSetMax(max);
        slider->mSetMin(min);
        slider->mSetImage(thumb);
        return mAdd(slider, 10, 20, width, height);
    }
    // The fixture owns this bitmap and the sliders only get its pointer; the ownership test reads
    // its width after a slider is deleted to show it was not freed.
    std::unique_ptr<tUIBitmapData> fThumb{tButtonTestEnvironment::mBitmap(20, 20)};
};

TEST_F(tSliderTest, PressesAndDragsSetTheValueAndTheThumbFollows)
{
    struct tCase
    {
        const char* fWhat;
        eOrientation fOrientation;
        unsigned long fWidth, fHeight;
        long fMin, fMax;
        // Positions along the track are relative to the slider's top-left corner; fDrawnAlong is
        // the thumb's expected draw offset on the same axis.
        int32_t fPressAlong; // along the track, from the slider's start
        long fValue;
        long fDrawnAlong;
    };
    // The track is the slider's length minus the 20-pixel thumb, 180 for 200: 90 of 180 over
    // 0..100 gives 50 and draws the thumb at 90. 190 and -5 fall outside the track and give 100 at
    // 180 and 0 at 0. Over 10..20, 90 gives 10 + 5 = 15. With a 300 track, 150 of 300 over 0..2
    // gives 1.
    const tCase cases[] = {
        {"90 of 180 is half", kOrientationHorizontal, 200, 20, 0, 100, 90, 50, 90},
        {"past the track's end", kOrientationHorizontal, 200, 20, 0, 100, 190, 100, 180},
        {"before the start", kOrientationHorizontal, 200, 20, 0, 100, -5, 0, 0},
        {"vertical bottom", kOrientationVertical, 20, 200, 0, 100, 180, 100, 180},
        {"a shifted range", kOrientationHorizontal, 200, 20, 10, 20, 90, 15, 90},
        {"a third rounds half up", kOrientationHorizontal, 320, 20, 0, 2, 150, 1, 150},
    };
    for (const tCase& c : cases)
    {
        tSlider* slider =
            mSlider(c.fWidth, c.fHeight, c.fOrientation, c.fMin, c.fMax, fThumb.get());
        const bool horizontal = c.fOrientation == kOrientationHorizontal;
        // The cross coordinate is 5 pixels in, well inside the 20-pixel thickness.
        const int32_t x = 10 + (horizontal ? c.fPressAlong : 5);
        const int32_t y = 20 + (horizontal ? 5 : c.fPressAlong);
        // Pressed inside, then dragged to the place: the capture carries it.
        fInput.mLeftDown(15, 25);
        mFrame();
        EXPECT_EQ(tUIManager::mGetControlWithMouseCapture(), slider) << c.fWhat;
        fInput.mMouseMove(x, y, kMouseButtonLeft);
        mFrame();
        EXPECT_EQ(slider->mGetValue(), c.fValue) << c.fWhat;
        fInput.mLeftUp(x, y);
        mFrame();
        EXPECT_EQ(tUIManager::mGetControlWithMouseCapture(), nullptr) << c.fWhat;
        const tDrawCall* thumb = ThumbCall(mRender(slider));
        ASSERT_NE(thumb, nullptr) << c.fWhat;
        EXPECT_EQ(horizontal ? thumb->fX : thumb->fY, c.fDrawnAlong) << c.fWhat;
        EXPECT_EQ(horizontal ? thumb->fY : thumb->fX, 0) << c.fWhat;
        EXPECT_EQ(thumb->fScaleX, 1.0f) << c.fWhat;
        EXPECT_FALSE(thumb->fHasRect) << c.fWhat;
        // Each case gets a fresh slider, so the old one leaves the layout before it is freed.
        fLayout->mRemoveControl(slider);
        delete slider;
    }
}

TEST_F(tSliderTest, MovesWithoutTheButtonOnlyRaiseTheMoveEvent)
{
    tSlider* slider = mSlider(200, 20, kOrientationHorizontal, 0, 100, fThumb.get());
    slider->mSetValue(30);
    // The handler is a lambda with no capture, so the counter is static. It is reset here because
    // a static keeps its value from earlier runs.
    static int moves = 0;
    moves = 0;
    slider->fMouseMoveEvent.mAddHandler([](void*, tUIMouseEventArgs*) { ++moves; });
    // There is no button flag on this move, so it must not act as a drag; the value stays at 30.
    fInput.mMouseMove(100, 25);
    mFrame();
    EXPECT_EQ(slider->mGetValue(), 30);
    EXPECT_GE(moves, 1);
}

TEST_F(tSliderTest, TracksOfZeroOrLessAndTheWidestRange)
{
    struct tCase
    {
        const char* fWhat;
        unsigned long fWidth;
    };
    // Thumb 20 wide: tracks 0 and -10.
    for (const tCase& c : {tCase{"track 0", 20}, tCase{"track -10", 10}})
    {
        tSlider* slider = mSlider(c.fWidth, 20, kOrientationHorizontal, 0, 100, fThumb.get());
        slider->mSetValue(40);
        fInput.mLeftDown(15, 25);
        mFrame();
        fInput.mLeftUp(15, 25);
        mFrame();
        EXPECT_EQ(slider->mGetValue(), 40) << c.fWhat;
        const tDrawCall* thumb = ThumbCall(mRender(slider));
        ASSERT_NE(thumb, nullptr) << c.fWhat;
        EXPECT_EQ(thumb->fX, 0) << c.fWhat;
        fLayout->mRemoveControl(slider);
        delete slider;
    }
    // The full 32-bit range, dragged a million pixels either way.
    tSlider* wide = mSlider(200, 20, kOrientationHorizontal, INT32_MIN, INT32_MAX, fThumb.get());
    fInput.mLeftDown(15, 25);
    mFrame();
    fInput.mMouseMove(-1000000, 25, kMouseButtonLeft);
    mFrame();
    EXPECT_EQ(wide->mGetValue(), INT32_MIN);
    fInput.mMouseMove(1000000, 25, kMouseButtonLeft);
    mFrame();
    EXPECT_EQ(wide->mGetValue(), INT32_MAX);
    fInput.mMouseMove(100, 25, kMouseButtonLeft); // 90 of 180
    mFrame();
    EXPECT_EQ(wide->mGetValue(), 0);
    fInput.mLeftUp(100, 25);
    mFrame();
    // No image: no thumb, the value still follows.
    wide->mSetImage(nullptr);
    EXPECT_EQ(ThumbCall(mRender(wide)), nullptr);
    EXPECT_FLOAT_EQ(wide->mGetValueAsPercentage(), 0.5f);
}

TEST_F(tSliderTest, SourceLoadsOnFinishingAndItsImagesAreReleased)
{
    // The kit reports these sizes for the two names, so the loaded image's width shows which file
    // was loaded.
    mSetImageSize("thumb-a.png", 10, 10);
    mSetImageSize("thumb-b.png", 30, 30);
    auto* slider = mAdd(new tSlider(), 0, 0, 200, 30);
    tUIProperty* source = slider->mGetMetaData()->mGetPropertyByName(tString("Source"));
    ASSERT_NE(source, nullptr);
    // Writing Source through the property table only records the name; the image appears on
    // mFinishedLoading.
    source->mSetFromString(slider, tString("thumb-a.png"));
    EXPECT_EQ(slider->mGetImage(), nullptr);
    slider->mFinishedLoading();
    ASSERT_NE(slider->mGetImage(), nullptr);
    EXPECT_EQ(slider->mGetImage()->mGetWidth(), 10u);
    EXPECT_TRUE(slider->mOwnsImage());
    // A change after loading drops the thumb until the next load.
    slider->mSetSource(tString("thumb-b.png"));
    EXPECT_EQ(slider->mGetImage(), nullptr);
    EXPECT_EQ(ThumbCall(mRender(slider)), nullptr);
    slider->mFinishedLoading();
    ASSERT_NE(slider->mGetImage(), nullptr);
    EXPECT_EQ(slider->mGetImage()->mGetWidth(), 30u);
    // Loading again replaces (and frees) the owned image; a caller's image
    // over an owned one frees the owned one and is never freed itself.
    slider->mLoadImage();
    // A caller's image replaces the owned one while the source name is kept.
    slider->mSetImage(fThumb.get());
    EXPECT_FALSE(slider->mOwnsImage());
    EXPECT_STREQ(slider->mGetSource().mCharStr(), "thumb-b.png");
    slider->mSetOpacity(77, 0.0f);
    // Opacity is written into the thumb's tint alpha; 1000 is clamped to 255.
    EXPECT_EQ(fThumb->fTintColor.mGetAlpha(), 77);
    slider->mSetOpacity(1000, 0.0f);
    EXPECT_EQ(fThumb->fTintColor.mGetAlpha(), 255);
    slider->mFreeFromVRAM();
    slider->mSetSource(tString("missing.png"));
    // A name the kit cannot load leaves the slider with no image.
    slider->mFinishedLoading();
    EXPECT_EQ(slider->mGetImage(), nullptr);
    fLayout->mRemoveControl(slider);
    delete slider;
    EXPECT_EQ(fThumb->mGetWidth(), 20u);
}

TEST_F(tSliderTest, TableTagAndRenderer)
{
    tSlider slider;
    tUIMetaData* table = slider.mGetMetaData();
    tUIProperty* source = table->mGetPropertyByName(tString("Source"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(table->mGetOwnerOfProperty(tString("Source")), table);
    // The test expects this exact flags value from the table.
    EXPECT_EQ(source->fFlags, 20u);
    EXPECT_STREQ(source->mGetTypeName().mCharStr(), "tString");
    tString text("x");
    source->mGetAsString(&slider, text);
    EXPECT_TRUE(text.mIsEmpty());
    // Value is registered in the ranged control's table and only inherited here, while Source
    // belongs to the slider's own table.
    EXPECT_EQ(table->mGetParentMetaData(), tRangedControl::mStaticGetMetaData());
    EXPECT_EQ(table->mGetOwnerOfProperty(tString("Value")), tRangedControl::mStaticGetMetaData());
    tString name;
    slider.mGetTagNameImpl(name);
    EXPECT_STREQ(name.mCharStr(), "Slider");
    slider.mGetDefaultRendererName(name);
    EXPECT_STREQ(name.mCharStr(), "DefaultSlider");
    EXPECT_EQ(slider.mGetDefaultAutoSizeMode(), kAutoSizeModeFitContent);
    EXPECT_EQ(slider.mGetValueAsPercentage(), 0.0f);
}
