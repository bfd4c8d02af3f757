// The zoomable image control: zoom steps from clicks, wheel and "ZoomLevel",
// its table, and construction without a graphics interface or image.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tZoomableImageControl.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Layout/tDirectLayout.h"

#include <climits>

namespace
{

// Reads the image control's Width, Height and Left through its metadata and formats them as "WxH
// at L". A value that cannot be read stays 0.
std::string Size(tZoomableImageControl& zoom)
{
    tImageControl* image = zoom.mGetImageControl();
    uint32_t width = 0, height = 0;
    int32_t left = 0;
    image->mGetMetaData()->mGetPropertyValue<uint32_t>(image, tString("Width"), width);
    image->mGetMetaData()->mGetPropertyValue<uint32_t>(image, tString("Height"), height);
    image->mGetMetaData()->mGetPropertyValue<int32_t>(image, tString("Left"), left);
    return std::to_string(width) + "x" + std::to_string(height) + " at " + std::to_string(left);
}

} // namespace

using tZoomableImageTest = tButtonTest;

TEST_F(tZoomableImageTest, ClicksAndTheWheelZoomInWholeSteps)
{
    // The image size is set before construction, because the control loads its default image then.
    mSetImageSize("res://default_zoomable_image.png", 40, 30);
    auto* zoom = mAdd(new tZoomableImageControl(), 10, 10);
    ASSERT_NE(zoom->mGetImageControl()->mGetImage(), nullptr);
    EXPECT_EQ(zoom->mGetImageControl()->mGetImage()->mGetWidth(), 40u);
    EXPECT_EQ(zoom->mGetZoomLevel(), 0);
    zoom->mSetWidth(200);
    zoom->mSetHeight(150);
    // At level 0 the image takes the control's 200 by 150.
    EXPECT_EQ(Size(*zoom), "200x150 at -100");
    struct tStep
    {
        const char* fWhat;
        int fInput; // 1 left click, 2 right click, 3 wheel up, 4 wheel down, 5 wheel 0
        long long fLevel;
        const char* fSize;
    };
    // Levels 0 and 1 both give the control's own size, and each level above multiplies it: level 2
    // gives 400x300 and level 3 gives 600x450. A right click goes down one level but not below 1,
    // and a zero wheel changes nothing.
    const tStep steps[] = {
        {"first left click: level 1", 1, 1, "200x150 at -100"},
        {"second: level 2", 1, 2, "400x300 at -100"},
        {"wheel up", 3, 3, "600x450 at -100"},
        {"wheel down", 4, 2, "400x300 at -100"},
        {"wheel 0", 5, 2, "400x300 at -100"},
        {"right click", 2, 1, "200x150 at -100"},
        {"right click at 1 stays", 2, 1, "200x150 at -100"},
    };
    for (const tStep& step : steps)
    {
        SCOPED_TRACE(step.fWhat);
        tMouseEvent* event = nullptr;
        switch (step.fInput)
        {
        case 1:
            event = fInput.mLeftDown(20, 20);
            break;
        case 2:
            event = fInput.mMouse(kMouseRightButtonDown, 20, 20, kMouseButtonRight);
            break;
        default:
            // The sign of the wheel delta picks the direction: +10 zooms in, -10 zooms out and 0
            // does neither.
            event = fInput.mWheel(20, 20, step.fInput == 3 ? 10 : step.fInput == 4 ? -10 : 0);
            break;
        }
        mFrame();
        // Every input must be marked handled, even when the level stays the same.
        EXPECT_TRUE(event->fHandled);
        EXPECT_EQ(zoom->mGetZoomLevel(), step.fLevel);
        EXPECT_EQ(Size(*zoom), step.fSize);
        // The button is released after each step so the next left-down is a fresh press.
        fInput.mLeftUp(20, 20);
        mFrame();
    }
    // The control is taken out of the layout before it is deleted.
    fLayout->mRemoveControl(zoom);
    delete zoom;
}

TEST_F(tZoomableImageTest, ZoomLevelPropertyAndItsHugeValues)
{
    mSetImageSize("res://default_zoomable_image.png", 40, 30);
    tZoomableImageControl zoom;
    // Never sized: a step gives 0 x 0.
    zoom.mMapZoomLevel_Increase();
    EXPECT_EQ(Size(zoom), "0x0 at -100");
    zoom.mSetWidth(200);
    zoom.mSetHeight(150);
    tUIProperty* level = zoom.mGetMetaData()->mGetPropertyByName(tString("ZoomLevel"));
    ASSERT_NE(level, nullptr);
    // "3" sets level 3, giving 3 × 200 by 3 × 150.
    EXPECT_TRUE(level->mSetFromString(&zoom, tString("3")));
    EXPECT_EQ(Size(zoom), "600x450 at -100");
    // The level is stored as given, but each side stops at INT32_MAX, and a further increase stays
    // there.
    EXPECT_TRUE(level->mSetFromString(&zoom, tString("4294967295")));
    EXPECT_EQ(zoom.mGetZoomLevel(), 4294967295LL);
    EXPECT_EQ(Size(zoom), "2147483647x2147483647 at -100");
    zoom.mMapZoomLevel_Increase();
    EXPECT_EQ(Size(zoom), "2147483647x2147483647 at -100");
    // Stored, never shown.
    for (const char* name :
         {"FileName", "LowerLeftLongitude", "LowerLeftLatitude", "DeltaLongitude", "DeltaLatitude"})
    {
        // Each of these properties exists and accepts "7". The image width stays 40 and the size
        // is unchanged.
        tUIProperty* property = zoom.mGetMetaData()->mGetPropertyByName(tString(name));
        ASSERT_NE(property, nullptr) << name;
        EXPECT_TRUE(property->mSetFromString(&zoom, tString("7"))) << name;
    }
    EXPECT_EQ(zoom.mGetImageControl()->mGetImage()->mGetWidth(), 40u);
    EXPECT_EQ(Size(zoom), "2147483647x2147483647 at -100");
}

TEST_F(tZoomableImageTest, AMissingFileLeavesTheImageEmpty)
{
    // The default path is swapped before construction and restored afterwards, so the missing file
    // leaves the image null.
    const tString saved = kDefaultZoomableImagePath;
    kDefaultZoomableImagePath = tString("res://no_such_zoomable.png");
    tZoomableImageControl zoom;
    EXPECT_EQ(zoom.mGetImageControl()->mGetImage(), nullptr);
    kDefaultZoomableImagePath = saved;
    // The control holds a single layout, which in turn holds the image control.
    ASSERT_EQ(zoom.mGetControlCount(), 1u);
    EXPECT_EQ(zoom.mGetControlAt(0), static_cast<tUIControl*>(zoom.mGetLayout()));
    EXPECT_EQ(zoom.mGetLayout()->mGetControlAt(0),
              static_cast<tUIControl*>(zoom.mGetImageControl()));
    tString name;
    zoom.mGetTagNameImpl(name);
    EXPECT_STREQ(name.mCharStr(), "ZoomableImage");
    zoom.mGetDefaultRendererName(name);
    EXPECT_STREQ(name.mCharStr(), "DefaultSimplePanel");
    // The hit test matches the base control's result.
    EXPECT_EQ(zoom.mHitTest(5, 5, false), zoom.tUIControl::mHitTest(5, 5, false));
}
