// The shelf's icons on their own: the drawing of the shadow, the button and
// the ribbon, the pictures that are missing, the shelf's own drawing, and an
// icon without a shelf acting as a plain button.

#include "tShelfTestFixture.h"

#include "Source/Reader/tIconBarRenderer.h"
#include "Source/Reader/tIconButtonRenderer.h"
#include "UserInterface/Core/tSimplePanelRenderer.h"

namespace
{

// Restores the class-wide ribbon scale a test changes.
struct tBookmarkScale
{
    // fSaved's initializer runs before this body, so the old scale is captured before it is
    // overwritten.
    explicit tBookmarkScale(float scale) { tIconButton::fBookmarkScaleSize = scale; }
    // The destructor puts the saved scale back even when an assertion ends the test early.
    ~tBookmarkScale() { tIconButton::fBookmarkScaleSize = fSaved; }
    float fSaved = tIconButton::fBookmarkScaleSize;
};

} // namespace

class tIconButtonTest : public tShelfTest
{
protected:
    void SetUp() override
    {
        tShelfTest::SetUp();
        // These picture sizes set the scales expected below: 270×98 for the shadow and 40×60 for
        // the ribbon.
        mSetImageSize(tIconButtonRenderer::kShadowImagePath, 270, 98);
        mSetImageSize(tIconButtonRenderer::kBookmarkImagePath, 40, 60);
    }
    // A single-cell icon added at 10,10 with no shelf, 100×150 by default.
    tIconButton* mLoneIcon(unsigned long width = 100, unsigned long height = 150)
    {
        auto* icon = new tIconButton();
        icon->mSetBackgroundCellCountX(1);
        icon->mSetBackgroundCellCountY(1);
        return mAdd(icon, 10, 10, width, height);
    }
};

TEST_F(tIconButtonTest, TheShadowReachesPastTheLeftEdgeAndCoversTheLowerThird)
{
    struct tCase
    {
        const char* fName;
        bool fDistorted;
        const char* fOffsets;
    };
    const tCase cases[] = {
        {"plain", false, "0,0 0,0 0,0 0,0"},
        // Top-left down 30 % of the shadow's height, top-right in by half its
        // width, bottom-left out to the icon's left edge, bottom-right the icon's.
        {"skewed icon", true, "0,14 -67,0 35,0 -10,-5"},
    };
    const tIconButtonRenderer renderer;
    ASSERT_NE(renderer.mGetShadowImage(), nullptr);
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fName);
        tIconButton* icon = mLoneIcon();
        icon->mSetShowShadow(true);
        if (c.fDistorted)
        {
            tDistortionPoints own;
            own.mSet(tDistortionPoints::kTopRight, -10, 5);
            own.mSet(tDistortionPoints::kBottomRight, -10, -5);
            icon->mSetDistortion(own);
            icon->mSetDistortionEnabled(true);
        }
        const std::vector<tDrawCall> calls = mRenderWith(renderer, icon);
        ASSERT_EQ(calls.size(), 2u);
        const tDrawCall& shadow = calls[0];
        EXPECT_EQ(shadow.fBitmap, renderer.mGetShadowImage());
        // 135 by 49 pixels for a 100 by 150 icon.
        EXPECT_EQ(shadow.fX, -35);
        EXPECT_EQ(shadow.fY, 101);
        EXPECT_FLOAT_EQ(shadow.fScaleX, 135.0f / 270.0f);
        EXPECT_FLOAT_EQ(shadow.fScaleY, 49.0f / 98.0f);
        EXPECT_FALSE(shadow.fHasRect);
        // Even the plain icon's shadow is drawn with a distortion, all zeros.
        EXPECT_TRUE(shadow.fHasDistortion);
        EXPECT_EQ(gCornersText(shadow.fDistortion), c.fOffsets);
        EXPECT_EQ(shadow.fFilter, kFilterModePoint);
        // The button itself is drawn second, at the icon's origin.
        EXPECT_EQ(calls[1].fX, 0);
        EXPECT_NE(calls[1].fBitmap, renderer.mGetShadowImage());
        fLayout->mRemoveControl(icon);
        delete icon;
    }
}

TEST_F(tIconButtonTest, TheRibbonComesLastAtTheTopLeftCornerScaledByTheShelf)
{
    // The ribbon's scale is class-wide, so the guard puts it back when the test ends.
    const tBookmarkScale scale(0.5f);
    const tIconButtonRenderer renderer;
    tIconButton* icon = mLoneIcon();
    icon->mSetShowShadow(true);
    icon->mSetBookmarked(true);
    const std::vector<tDrawCall> calls = mRenderWith(renderer, icon);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].fBitmap, renderer.mGetShadowImage());
    EXPECT_EQ(calls[1].fKind, "bitmap");
    // The ribbon is drawn last, at the top-left corner, undistorted and halved by the 0.5 scale.
    const tDrawCall& ribbon = calls[2];
    EXPECT_EQ(ribbon.fBitmap, renderer.mGetBookmarkImage());
    EXPECT_EQ(ribbon.fX, 0);
    EXPECT_EQ(ribbon.fY, 0);
    EXPECT_FLOAT_EQ(ribbon.fScaleX, 0.5f);
    EXPECT_FLOAT_EQ(ribbon.fScaleY, 0.5f);
    EXPECT_FALSE(ribbon.fHasDistortion);
    EXPECT_FALSE(ribbon.fHasRect);
    EXPECT_EQ(ribbon.fFilter, kFilterModePoint);
}

TEST_F(tIconButtonTest, MissingPicturesLeaveTheirPartsUndrawn)
{
    tString assets;
    tUIManager::mGetAssetsPath(assets);
    // The renderer looks up its pictures when constructed, so a bad path is set only around
    // construction and restored at once.
    tUIManager::mSetAssetsPath(tString("/nonexistent/assets/"));
    const tIconButtonRenderer renderer;
    tUIManager::mSetAssetsPath(assets);
    EXPECT_EQ(renderer.mGetShadowImage(), nullptr);
    EXPECT_EQ(renderer.mGetBookmarkImage(), nullptr);
    tIconButton* icon = mLoneIcon();
    icon->mSetShowShadow(true);
    icon->mSetBookmarked(true);
    const std::vector<tDrawCall> calls = mRenderWith(renderer, icon);
    // With both pictures missing, only the button is drawn, at the origin.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fX, 0);
    EXPECT_EQ(calls[0].fY, 0);
}

TEST_F(tIconButtonTest, TheShelfDrawsAsAPlainPanel)
{
    const tIconBarRenderer renderer;
    // The bar renderer has no picture, and its drawing is compared call by call with a plain
    // panel's on the same bar.
    EXPECT_EQ(renderer.mGetImage(), nullptr);
    EXPECT_TRUE(renderer.mGetImagePath().mIsEmpty());
    tIconBar* bar = mShelf();
    bar->mSetColor(tColor(10, 20, 30, 255));
    bar->mSetBorderThickness(tUIThickness(2));
    bar->mSetBorderColor(tColor(200, 100, 50, 255));
    const std::vector<tDrawCall> drawn = mRenderWith(renderer, bar);
    const tSimplePanelRenderer panel;
    const std::vector<tDrawCall> expected = mRenderWith(panel, bar);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[i].fKind, expected[i].fKind);
        EXPECT_EQ(gRectText(drawn[i].fRect), gRectText(expected[i].fRect));
        EXPECT_EQ(drawn[i].fColor, expected[i].fColor);
    }
}

TEST_F(tIconButtonTest, WithoutAShelfAnIconIsAPlainButton)
{
    struct tCase
    {
        long fMove; // with the left button held, before the release
        int fClicks;
    };
    // Moves of 0 and 40 still click, and a move of 200 cancels the click.
    const tCase cases[] = {{0, 1}, {40, 1}, {200, 0}};
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fMove);
        tIconButton* icon = mLoneIcon();
        tEventCounter clicks;
        icon->fClickEvent.mAddHandler<tEventCounter>(&clicks, &tEventCounter::mOnEvent);
        const tUIPoint press = At(icon, 20, 20);
        mPress(press);
        // The press x is recorded relative to the icon: 20 for a press 20 pixels in.
        EXPECT_EQ(icon->mGetPressX(), 20);
        const tUIPoint to(press.fX + c.fMove, press.fY);
        mMove(to, kMouseButtonLeft);
        // An icon outside a shelf never counts as dragged.
        EXPECT_FALSE(icon->mWasDragged());
        mRelease(to);
        EXPECT_EQ(clicks.fCount, c.fClicks);
        // Releasing resets the recorded press x to −1.
        EXPECT_EQ(icon->mGetPressX(), -1);
        fLayout->mRemoveControl(icon);
        delete icon;
    }
}
