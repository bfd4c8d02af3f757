// The image control's scale factors, placement, drop shadow and source
// rectangle through its renderer, and who owns which bitmap.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "Graphics/tUIStretchyBitmapData.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Core/tUIPropertyValueConverter.h"

#include <memory>

namespace
{

// A bitmap of a given size that counts the deletions of its kind.
class tCountingBitmap : public tUIStretchyBitmapData
{
public:
    tCountingBitmap(unsigned long width, unsigned long height,
                    const tUIStretchyBitmapDesc& desc = kEmptyStretchyDesc)
        : tUIStretchyBitmapData(desc), fWidth(width), fHeight(height)
    {
    }
    ~tCountingBitmap() override { ++fDeleted; }
    unsigned long mGetWidth() const override { return fWidth; }
    unsigned long mGetHeight() const override { return fHeight; }

    static int fDeleted;

private:
    unsigned long fWidth;
    unsigned long fHeight;
};

int tCountingBitmap::fDeleted = 0;

template <class V>
void Set(tUIControl* control, const char* name, const V& value)
{
    control->mGetMetaData()->mSetPropertyValue<V>(control, tString(name), value);
}

std::vector<const tDrawCall*> Calls(const std::vector<tDrawCall>& calls, const char* kind)
{
    std::vector<const tDrawCall*> found;
    for (const tDrawCall& call : calls)
        if (call.fKind == kind)
            found.push_back(&call);
    return found;
}

} // namespace

class tImageControlTest : public tButtonTest
{
protected:
    void SetUp() override
    {
        tButtonTest::SetUp();
        tCountingBitmap::fDeleted = 0;
    }
    // An image control showing a borrowed bitmap, placed and laid out.
    tImageControl* mImage(tUIBitmapData* bitmap, unsigned long width, unsigned long height)
    {
        auto* image = new tImageControl();
        image->mSetImage(bitmap, false);
        return mAdd(image, 0, 0, width, height);
    }
};

TEST_F(tImageControlTest, ScaleFactorsAndTheNineSliceSwitchOfEveryMode)
{
    struct tFactors
    {
        float fX, fY;
        bool fNineSlice;
    };
    // Boxes: a 200 x 100 bitmap into 100 x 100; a bitmap of width 0 into
    // 100 x 100; the 200 x 100 bitmap with "SubregionWidth" 0 (height 50); the
    // box of a control smaller than its border and padding (0 x 0). Subregion
    // mode otherwise uses a 50 x 25 subregion.
    struct tRow
    {
        eStretchMode fMode;
        tFactors fBoxes[4];
    };
    const tRow rows[] = {
        {kStretchModeNone, {{1, 1, true}, {1, 1, true}, {1, 1, true}, {1, 1, true}}},
        {kStretchModeFill, {{0.5f, 1, true}, {0, 1, true}, {0.5f, 1, true}, {0, 0, true}}},
        {kStretchModeUniform, {{0.5f, 0.5f, true}, {0, 0, true}, {0.5f, 0.5f, true}, {0, 0, true}}},
        {kStretchModeUniformFill, {{1, 1, true}, {1, 1, true}, {1, 1, true}, {0, 0, true}}},
        {kStretchModeFillNormal,
         {{0.5f, 1, false}, {0, 1, false}, {0.5f, 1, false}, {0, 0, false}}},
        {kStretchModeUniformFillNormal,
         {{0.5f, 0.5f, false}, {0, 0, false}, {0.5f, 0.5f, false}, {0, 0, false}}},
        {kStretchModeSubregionFillNormal,
         {{2, 4, false}, {2, 4, false}, {0, 2, false}, {0, 0, false}}},
        {static_cast<eStretchMode>(7), {{1, 1, true}, {1, 1, true}, {1, 1, true}, {1, 1, true}}},
    };
    tImageControl subregion;
    subregion.mSetSubregionWidth(50);
    subregion.mSetSubregionHeight(25);
    tImageControl noWidth;
    noWidth.mSetSubregionWidth(0);
    noWidth.mSetSubregionHeight(50);
    tCountingBitmap wide(200, 100);
    tCountingBitmap empty(0, 100);
    struct tBox
    {
        tCountingBitmap* fBitmap;
        unsigned long fWidth, fHeight;
        const tImageControl* fControl;
    };
    const tBox boxes[4] = {
        {&wide, 100, 100, &subregion},
        {&empty, 100, 100, &subregion},
        {&wide, 100, 100, &noWidth},
        {&wide, 0, 0, &subregion},
    };
    for (const tRow& row : rows)
        for (int b = 0; b < 4; ++b)
        {
            SCOPED_TRACE("mode " + std::to_string(row.fMode) + " box " + std::to_string(b));
            const tBox& box = boxes[b];
            box.fBitmap->fStretchyEnabled = !row.fBoxes[b].fNineSlice;
            float sx = -1, sy = -1;
            tImageControlRenderer::mCalculateScaleFactors(sx, sy, box.fWidth, box.fHeight,
                                                          box.fBitmap, row.fMode, box.fControl);
            EXPECT_FLOAT_EQ(sx, row.fBoxes[b].fX);
            EXPECT_FLOAT_EQ(sy, row.fBoxes[b].fY);
            EXPECT_EQ(box.fBitmap->fStretchyEnabled, row.fBoxes[b].fNineSlice);
        }
    // Subregion mode without a control, and no bitmap at all.
    float sx = -1, sy = -1;
    tImageControlRenderer::mCalculateScaleFactors(sx, sy, 100, 100, &wide,
                                                  kStretchModeSubregionFillNormal, nullptr);
    EXPECT_EQ(sx, 1.0f);
    EXPECT_EQ(sy, 1.0f);
    sx = sy = -1;
    tImageControlRenderer::mCalculateScaleFactors(sx, sy, 100, 100, nullptr, kStretchModeFill,
                                                  nullptr);
    EXPECT_EQ(sx, -1.0f);
    EXPECT_EQ(sy, -1.0f);
    EXPECT_EQ(tCountingBitmap::fDeleted, 0);
}

TEST_F(tImageControlTest, PlacementByAlignmentInsideBorderAndPadding)
{
    struct tCase
    {
        eHorzAlignment fHorizontal;
        eVertAlignment fVertical;
        eStretchMode fMode;
        long fX, fY;
        float fScale;
    };
    // 40 x 30 control, border 1 and padding 2 on every side: a box of 34 x 24.
    // A 10 x 10 bitmap at its own size leaves 19 (odd) by 9 free.
    const tCase cases[] = {
        {kHorzAlignmentCenter, kVertAlignmentMiddle, kStretchModeNone, 3 + 12, 3 + 7, 1.0f},
        {kHorzAlignmentLeft, kVertAlignmentTop, kStretchModeNone, 3, 3, 1.0f},
        {kHorzAlignmentRight, kVertAlignmentBottom, kStretchModeNone, 40 - 3 - 10, 30 - 3 - 10,
         1.0f},
        // Uniform: 2.4, 24 x 24 drawn, 10 free across.
        {kHorzAlignmentCenter, kVertAlignmentMiddle, kStretchModeUniform, 3 + 5, 3, 2.4f},
    };
    tCountingBitmap bitmap(10, 10);
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fMode * 100 + c.fHorizontal * 10 + c.fVertical);
        tImageControl* image = mImage(&bitmap, 40, 30);
        image->mSetBorderThickness(tUIThickness(1));
        image->mSetPadding(tUIThickness(2));
        image->mSetHorizontalAlignment(c.fHorizontal);
        image->mSetVerticalAlignment(c.fVertical);
        image->mSetStretchMode(c.fMode);
        mFrame();
        const auto bitmaps = Calls(mRender(image), "bitmap");
        ASSERT_EQ(bitmaps.size(), 1u);
        EXPECT_EQ(bitmaps[0]->fX, c.fX);
        EXPECT_EQ(bitmaps[0]->fY, c.fY);
        EXPECT_FLOAT_EQ(bitmaps[0]->fScaleX, c.fScale);
        EXPECT_FALSE(bitmaps[0]->fHasRect);
        fLayout->mRemoveControl(image);
        delete image;
    }
    EXPECT_EQ(tCountingBitmap::fDeleted, 0);

    // A control narrower than its border and padding has a box of 0: under
    // Uniform nothing of the bitmap is drawn, under None it is drawn at its size.
    tImageControl* narrow = mImage(&bitmap, 4, 4);
    narrow->mSetPadding(tUIThickness(3));
    mFrame();
    EXPECT_TRUE(Calls(mRender(narrow), "bitmap").empty());
    narrow->mSetStretchMode(kStretchModeNone);
    const auto drawn = Calls(mRender(narrow), "bitmap");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->fScaleX, 1.0f);
}

TEST_F(tImageControlTest, DropShadowAsRectangleOrBitmapUnderTheBackground)
{
    tCountingBitmap bitmap(20, 10);
    tImageControl* image = mImage(&bitmap, 100, 100);
    image->mSetColor(tColor(10, 20, 30, 255));
    Set<bool>(image, "HasShadow", true);
    Set<int32_t>(image, "ShadowDepth", 4);
    mFrame();
    // Uniform 5: 100 x 50 at (0, 25).
    std::vector<tDrawCall> calls = mRender(image);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].fKind, "rect");
    EXPECT_EQ(gRectText(calls[0].fRect), "4,29 100x50");
    EXPECT_EQ(calls[0].fColor, tColor(0, 0, 0, 127));
    EXPECT_EQ(calls[1].fKind, "rect"); // the background
    EXPECT_EQ(calls[1].fColor, tColor(10, 20, 30, 255));
    EXPECT_EQ(calls.back().fKind, "bitmap");
    EXPECT_EQ(calls.back().fX, 0);
    EXPECT_EQ(calls.back().fY, 25);

    // A shadow bitmap of 50 x 25 under Fill is scaled to the drawn 100 x 50.
    auto* shadow = new tCountingBitmap(50, 25);
    image->mSetDropShadowImage(shadow);
    image->mSetDropShadowStretchMode(kStretchModeFill);
    calls = mRender(image);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].fKind, "bitmap");
    EXPECT_EQ(calls[0].fBitmap, shadow);
    EXPECT_EQ(calls[0].fX, 4);
    EXPECT_EQ(calls[0].fY, 29);
    EXPECT_FLOAT_EQ(calls[0].fScaleX, 2.0f);
    EXPECT_FLOAT_EQ(calls[0].fScaleY, 2.0f);
    EXPECT_EQ(calls.back().fBitmap, &bitmap);
    EXPECT_TRUE(Calls(calls, "rect").size() == 1u); // the background only

    // No shadow for a depth of 0.
    Set<int32_t>(image, "ShadowDepth", 0);
    EXPECT_EQ(Calls(mRender(image), "bitmap").size(), 1u);
    fLayout->mRemoveControl(image);
    delete image;
    EXPECT_EQ(tCountingBitmap::fDeleted, 1); // the shadow, always owned
}

TEST_F(tImageControlTest, UniformFillIsCutToAClippingParentAndAFactorOfZeroDrawsNothing)
{
    auto* parent = mAdd(new tDirectLayout(), 0, 0, 60, 40);
    parent->mSetClippingEnabled(true);
    tCountingBitmap bitmap(50, 100);
    auto* image = new tImageControl();
    image->mSetImage(&bitmap, false);
    image->mSetWidth(100);
    image->mSetHeight(100);
    image->mSetStretchMode(kStretchModeUniformFill);
    parent->mAddControl(image);
    mFrame();
    tUIRect clip;
    parent->mGetClipRect(clip);
    ASSERT_GT(clip.fWidth, 0);
    auto bitmaps = Calls(mRender(image), "bitmap");
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_FLOAT_EQ(bitmaps[0]->fScaleX, 2.0f);
    ASSERT_TRUE(bitmaps[0]->fHasRect);
    EXPECT_EQ(gRectText(bitmaps[0]->fRect),
              gRectText(tUIRect(0, 0, clip.fWidth / 2, clip.fHeight / 2)));

    // Subregion mode draws its subregion; a parent without clipping gives no cut.
    image->mSetStretchMode(kStretchModeSubregionFillNormal);
    image->mSetSubregionLeft(5);
    image->mSetSubregionTop(6);
    image->mSetSubregionWidth(25);
    image->mSetSubregionHeight(50);
    bitmaps = Calls(mRender(image), "bitmap");
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(gRectText(bitmaps[0]->fRect), "5,6 25x50");
    EXPECT_FLOAT_EQ(bitmaps[0]->fScaleX, 4.0f);
    image->mSetStretchMode(kStretchModeUniformFill);
    parent->mSetClippingEnabled(false);
    bitmaps = Calls(mRender(image), "bitmap");
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_FALSE(bitmaps[0]->fHasRect);

    // A bitmap of 0 x 0: factor 0, neither the bitmap nor its shadow.
    parent->mSetClippingEnabled(true);
    tCountingBitmap none(0, 0);
    image->mSetImage(&none, false);
    Set<bool>(image, "HasShadow", true);
    image->mSetColor(tColor(1, 2, 3, 255));
    mFrame();
    const std::vector<tDrawCall> calls = mRender(image);
    EXPECT_TRUE(Calls(calls, "bitmap").empty());
    ASSERT_EQ(Calls(calls, "rect").size(), 1u);
    EXPECT_EQ(Calls(calls, "rect")[0]->fColor, tColor(1, 2, 3, 255));
}

TEST_F(tImageControlTest, StretchModeTextsAndDefaults)
{
    tImageControl image;
    tUIProperty* mode = image.mGetMetaData()->mGetPropertyByName(tString("StretchMode"));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(image.mGetStretchMode(), kStretchModeUniform);
    EXPECT_TRUE(mode->mSetFromString(&image, tString("UniformNormal")));
    EXPECT_EQ(image.mGetStretchMode(), kStretchModeUniformFillNormal);
    tString text;
    EXPECT_TRUE(mode->mGetAsString(&image, text));
    EXPECT_STREQ(text.mCharStr(), "UniformFillNormal");
    EXPECT_FALSE(mode->mSetFromString(&image, tString("uniform")));
    EXPECT_EQ(image.mGetStretchMode(), kStretchModeUniformFillNormal);
    image.mSetStretchMode(static_cast<eStretchMode>(9));
    EXPECT_FALSE(mode->mGetAsString(&image, text));

    // The overridden defaults of the class, and no bitmap: 100 x 100.
    EXPECT_EQ(image.mGetColor(), tColor(0, 0, 0, 0));
    EXPECT_EQ(image.mGetHorizontalAlignment(), kHorzAlignmentCenter);
    EXPECT_EQ(image.mGetVerticalAlignment(), kVertAlignmentMiddle);
    EXPECT_EQ(image.mGetWidthAutoSizeMode(), kAutoSizeModeFitContent);
    long width = 0, height = 0;
    image.mGetContentSize(width, height);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 100);
    EXPECT_EQ(image.mGetMetaData()->mGetObjectType(), kObjectTypeLeaf);
}

// Under the address sanitizer a leaked or twice-deleted bitmap fails the run.
TEST_F(tImageControlTest, OwnershipOfLoadedHandedAndStolenBitmaps)
{
    mSetImageSize("one.png", 10, 10);
    mSetImageSize("two.png", 20, 30);
    auto image = std::make_unique<tImageControl>();
    image->mSetSource(tString("one.png"));
    ASSERT_NE(image->mGetImage(), nullptr);
    EXPECT_TRUE(image->mOwnsImage());
    image->mSetSource(tString("two.png"));
    ASSERT_NE(image->mGetImage(), nullptr);
    long width = 0, height = 0;
    image->mGetContentSize(width, height);
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 30);
    image->mSetSource(tString(""));
    EXPECT_EQ(image->mGetImage(), nullptr);
    image->mSetSource(tString("missing.png"));
    EXPECT_EQ(image->mGetImage(), nullptr);
    EXPECT_FALSE(image->mOwnsImage());

    // Owned, then replaced by a borrowed one: the owned one goes.
    auto* owned = new tCountingBitmap(5, 5);
    image->mSetImage(owned, true);
    EXPECT_TRUE(image->mOwnsImage());
    tCountingBitmap borrowed(6, 6);
    image->mSetImage(&borrowed, false);
    EXPECT_EQ(tCountingBitmap::fDeleted, 1);
    // An empty "Source" leaves a borrowed bitmap alone; stealing it gives null.
    image->mSetSource(tString("two.png"));
    image->mSetSource(tString(""));
    image->mSetImage(&borrowed, false);
    EXPECT_EQ(image->mStealImage(), nullptr);
    EXPECT_EQ(image->mGetImage(), nullptr);
    EXPECT_EQ(tCountingBitmap::fDeleted, 1);

    // A stolen owned bitmap is the caller's.
    auto* stolen = new tCountingBitmap(7, 7);
    image->mSetImage(stolen, true);
    EXPECT_EQ(image->mStealImage(), stolen);
    EXPECT_EQ(image->mGetImage(), nullptr);
    image.reset();
    EXPECT_EQ(tCountingBitmap::fDeleted, 1);
    delete stolen;

    // The destructor deletes an owned bitmap and the shadow.
    image = std::make_unique<tImageControl>();
    image->mSetImage(new tCountingBitmap(1, 1), true);
    image->mSetDropShadowImage(new tCountingBitmap(1, 1));
    image->mSetDropShadowImage(new tCountingBitmap(1, 1));
    EXPECT_EQ(tCountingBitmap::fDeleted, 3);
    image.reset();
    EXPECT_EQ(tCountingBitmap::fDeleted, 5);
}

TEST_F(tImageControlTest, StretchyOptionsCrossBetweenPropertyAndBitmap)
{
    mSetImageSize("frame.png", 40, 40);
    tImageControl image;
    tUIProperty* options = image.mGetMetaData()->mGetPropertyByName(tString("StretchyOptions"));
    ASSERT_NE(options, nullptr);
    // Set before "Source": the bitmap loads as nine-slice with the description.
    ASSERT_TRUE(options->mSetFromString(&image, tString("ls10 tt4 rs10 bt4 cs")));
    image.mSetSource(tString("frame.png"));
    ASSERT_FALSE(fGraphics.fBitmapLoads.empty());
    EXPECT_EQ(fGraphics.fBitmapLoads.back().rfind("stretchy ", 0), 0u);
    EXPECT_NE(fGraphics.fBitmapLoads.back().find(" 10 4 10 4 flags B"), std::string::npos);
    auto* stretchy = dynamic_cast<tUIStretchyBitmapData*>(image.mGetImage());
    ASSERT_NE(stretchy, nullptr);
    EXPECT_EQ(stretchy->fStretchyDesc, (tUIStretchyBitmapDesc{10, 4, 10, 4, 0x0B}));
    EXPECT_TRUE(stretchy->mDrawsAsNineSlice());
    // After loading, a new description rewrites the bitmap in place.
    ASSERT_TRUE(options->mSetFromString(&image, tString("ls2 ts3")));
    EXPECT_EQ(stretchy->fStretchyDesc, (tUIStretchyBitmapDesc{2, 3, 0, 0, 0x06}));
    // The empty description crosses to the graphics interface's empty one.
    ASSERT_TRUE(options->mSetFromString(&image, tString("")));
    EXPECT_EQ(stretchy->fStretchyDesc, kEmptyStretchyDesc);
    EXPECT_FALSE(stretchy->mDrawsAsNineSlice());

    // A handed-over bitmap's description becomes the property, both ways.
    tCountingBitmap nine(30, 30, tUIStretchyBitmapDesc{1, 2, 3, 4, 0x10});
    image.mSetImage(&nine, false);
    EXPECT_EQ(image.mGetStretchyOptions(), (tUIStretchyBitmapDesc{1, 2, 3, 4, 0x10}));
    EXPECT_EQ(nine.fStretchyDesc, (tUIStretchyBitmapDesc{1, 2, 3, 4, 0x10}));
    tCountingBitmap plain(30, 30);
    image.mSetImage(&plain, false);
    EXPECT_EQ(image.mGetStretchyOptions(), kUIEmptyStretchyDesc);
    EXPECT_EQ(plain.fStretchyDesc, kEmptyStretchyDesc);
    image.mSetImage(nullptr, false);

    // Normal modes load a plain bitmap.
    image.mSetSource(tString(""));
    image.mSetStretchMode(kStretchModeFillNormal);
    image.mSetSource(tString("frame.png"));
    EXPECT_EQ(fGraphics.fBitmapLoads.back().rfind("bitmap ", 0), 0u);
}

TEST_F(tImageControlTest, OpacityReachesTheShownTintOnly)
{
    tImageControl image;
    auto* shown = new tCountingBitmap(4, 4);
    auto* shadow = new tCountingBitmap(4, 4);
    image.mSetImage(shown, true);
    image.mSetDropShadowImage(shadow);
    image.mSetOpacity(100, 0.0f);
    EXPECT_EQ(shown->fTintColor.mGetAlpha(), 100);
    EXPECT_EQ(shadow->fTintColor.mGetAlpha(), 255);
    // A bitmap handed over later takes the control's opacity.
    auto* next = new tCountingBitmap(4, 4);
    image.mSetImage(next, true);
    EXPECT_EQ(next->fTintColor.mGetAlpha(), image.mGetOpacity() > 255 ? 255 : image.mGetOpacity());
}

TEST_F(tImageControlTest, ResizedToTheBitmapScaledToTheScreen)
{
    tCountingBitmap bitmap(40, 30);
    auto* image = mImage(&bitmap, 10, 10);
    image->mResizeControlToImageDimensions();
    EXPECT_EQ(image->mGetWidth(), 40u);
    EXPECT_EQ(image->mGetHeight(), 30u);

    // A screen of 600 x 450 designed for 400 x 300: 3/2 on both axes.
    fScreen->mSetDesignSize(400, 300);
    tUIManager::mSetScreenSize(600, 450);
    ASSERT_EQ(tUIManager::mGetScreenWidthScaleFactor().mGetNumerator(), 3);
    image->mSetAutoSizeModes(kAutoSizeModeScale, kAutoSizeModeScale);
    image->mResizeControlToImageDimensions();
    EXPECT_EQ(image->mGetWidth(), 60u);
    EXPECT_EQ(image->mGetHeight(), 45u);
    EXPECT_EQ(image->mGetWidthAutoSizeMode(), kAutoSizeModeScale);
    EXPECT_EQ(image->mGetHeightAutoSizeMode(), kAutoSizeModeScale);
    fScreen->mSetDesignSize(0, 0);
    tUIManager::mSetScreenSize(400, 300);
    fLayout->mRemoveControl(image);
    delete image;
}
