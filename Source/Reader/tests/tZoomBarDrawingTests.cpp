// The zoom bar's drawings on the recording texture device: the magnifier at
// full size around the mouse, a texture made only for a new visible part,
// software scaling and the fall-back to it, rows of bottom-up and top-down
// sources, the page-width view's scrolling, the panel view and its move, and
// the divisions that could meet a zero.

#include "tZoomBarTestFixture.h"

#include "Application/tMouseEvent.h"

using tStrings = std::vector<std::string>;

TEST_F(tZoomBarTest, TheMagnifierShowsTheSourceAroundTheMouseAtFullSize)
{
    // Each case runs once against a bottom-up source and once against a top-down one, since the
    // upload must copy rows in the source's own order either way.
    for (bool topDown : {false, true})
    {
        SCOPED_TRACE(topDown ? "top-down source" : "bottom-up source");
        tZoomBar* bar = mBar();
        bar->mSetImage(mImage(2000, 3000, topDown), nullptr);
        bar->mShowBar(kZoomModeMagnifier, nullptr);
        mFrame();
        mTextureLog();
        // With the page at 100,50-500,650 on screen over a 2000 x 3000 image (scale 5), the mouse
        // at 300,350 maps to source point 1000,1500. The 730 x 430 part centred there spans
        // 635..1365 and 1285..1715. At x 100 or 60 the point clamps to the left edge, and at
        // 500,650 the part clamps to 1270..2000 and 2570..3000.
        const struct
        {
            const char* fName;
            long fX, fY;
            const char* fVisible;
            const char* fCorner;
            bool fUpload;
        } steps[] = {
            {"inside", 300, 350, "635,1285-1365,1715", "0,125", true},
            {"at the page's left edge", 100, 350, "0,1285-730,1715", "0,125", true},
            {"past it: the same part, no upload", 60, 350, "0,1285-730,1715", "0,125", false},
            {"at the bottom-right corner", 500, 650, "1270,2570-2000,3000", "52,350", true},
        };
        for (const auto& step : steps)
        {
            SCOPED_TRACE(step.fName);
            // The upload count before the move lets the row check below read only this step's
            // upload.
            const std::size_t before = fDevice.fUploads.size();
            mMoveMouse(step.fX, step.fY);
            EXPECT_EQ(Text(bar->visibleRect), step.fVisible);
            EXPECT_EQ(Text(bar->textureRect), step.fVisible);
            // An upload happens only when the visible part changes; the move to x 60 lands on the
            // same clamped part and must reuse the texture.
            EXPECT_EQ(mUploads(), step.fUpload ? tStrings{"upload 730x430"} : tStrings{});
            EXPECT_FALSE(bar->softwareScaled);
            const tImageControl* content = bar->mGetContent();
            EXPECT_EQ(content->mGetImage(), bar->texture);
            EXPECT_EQ(Subregion(content), "0,0 730x430");
            EXPECT_EQ(content->mGetStretchMode(), kStretchModeSubregionFillNormal);
            EXPECT_EQ(content->mGetWidth(), 730u);
            EXPECT_EQ(content->mGetHeight(), 430u);
            // The bar's corner moves with the mouse but stays inside the area, as the last step's
            // 52,350 shows.
            EXPECT_EQ(std::to_string(bar->mGetBar()->mGetLeft()) + "," +
                          std::to_string(bar->mGetBar()->mGetTop()),
                      step.fCorner);
            if (!step.fUpload)
                continue;
            // The rows of the visible part, in the source's own order.
            ASSERT_EQ(fDevice.fUploads.size(), before + 1);
            const tZoomUpload& upload = fDevice.fUploads.back();
            const long left = bar->visibleRect.left, top = bar->visibleRect.top;
            const long bottom = bar->visibleRect.bottom - 1;
            // A bottom-up source stores its last row first, so the first uploaded pixel comes from
            // the part's bottom row; a top-down source starts at its top row.
            EXPECT_EQ(upload.fFirst, mPixelAt(left, topDown ? top : bottom));
            EXPECT_EQ(upload.fLast, mPixelAt(left, topDown ? bottom : top));
        }
        // Removing and deleting the bar must free every texture it made, so the device's live set
        // is empty before the next orientation.
        fArea->mRemoveControl(bar);
        delete bar;
        EXPECT_TRUE(fDevice.fLive.empty());
    }
}

TEST_F(tZoomBarTest, WithoutHardwareZoomEveryMoveScalesInSoftware)
{
    // Turning hardware zoom off makes the bar scale in software and replace its texture on every
    // move, even a one-pixel move from 300 to 301.
    fPrefs.mSetPrefsITruth(tString("HardwareZoom"), false);
    tZoomBar* bar = mBar();
    bar->mSetImage(mImage(2000, 3000), nullptr);
    bar->mShowBar(kZoomModeMagnifier, nullptr);
    mTextureLog();
    for (long x : {300L, 301L, 340L})
    {
        SCOPED_TRACE(x);
        mMoveMouse(x, 350);
        EXPECT_EQ(mTextureLog(), (tStrings{"delete", "upload 730x430"}));
        EXPECT_TRUE(bar->softwareScaled);
        EXPECT_EQ(Text(bar->textureRect), Text(bar->visibleRect));
        EXPECT_EQ(Subregion(bar->mGetContent()), "0,0 730x430");
    }
    // The page width: the texture is the content's size, not the source's.
    bar->mShowBar(kZoomModePageWidth, nullptr);
    // In page width the 2000-wide source is scaled to the 730-wide content, a scale of 0.365, so
    // 430 rows show 430 / 0.365 = 1178 source rows. The software texture is 730 x 430, while the
    // hardware texture would be the source's 2000 x 1178.
    EXPECT_EQ(mUploads(), tStrings{"upload 730x430"});
    EXPECT_EQ(Text(bar->visibleRect), "0,0-2000,1178");
    // The preference is read when the next part is drawn, so the arrow key's scroll brings back
    // the hardware upload.
    fPrefs.mSetPrefsITruth(tString("HardwareZoom"), true);
    mKey(kEngineKeyArrowDown);
    EXPECT_EQ(mUploads(), tStrings{"upload 2000x1178"});
    EXPECT_FALSE(bar->softwareScaled);
    EXPECT_EQ(Subregion(bar->mGetContent()), "0,0 2000x1178");
}

TEST_F(tZoomBarTest, RefusedUploadsFallBackToSoftware)
{
    tZoomBar* bar = mBar();
    bar->mSetImage(mImage(2000, 3000), nullptr);
    bar->mShowBar(kZoomModePageWidth, nullptr);
    EXPECT_EQ(mUploads(), tStrings{"upload 2000x1178"});

    // One refusal makes the hardware upload fail, so the bar falls back to a software-scaled
    // texture of the content's size.
    fDevice.fRefuseNext = 1;
    mKey(kEngineKeyArrowDown);
    EXPECT_EQ(mUploads(), (tStrings{"refuse 2000x1178", "upload 730x430"}));
    EXPECT_TRUE(bar->softwareScaled);
    EXPECT_NE(bar->texture, nullptr);
    EXPECT_EQ(Subregion(bar->mGetContent()), "0,0 730x430");

    // The fallback lasts for one part only; the next scroll tries hardware again.
    mKey(kEngineKeyArrowDown);
    EXPECT_EQ(mUploads(), tStrings{"upload 2000x1178"});
    EXPECT_FALSE(bar->softwareScaled);

    // Both refused: nothing to show, and the next part tries again.
    fDevice.fRefuseNext = 2;
    mKey(kEngineKeyArrowDown);
    EXPECT_EQ(mUploads(), (tStrings{"refuse 2000x1178", "refuse 730x430"}));
    EXPECT_EQ(bar->texture, nullptr);
    EXPECT_EQ(bar->mGetContent()->mGetImage(), nullptr);
    // A redraw with no texture starts over with the hardware upload.
    bar->mRedraw();
    EXPECT_EQ(mUploads(), tStrings{"upload 2000x1178"});
}

TEST_F(tZoomBarTest, PageWidthScrollsByAFifthOfHalfAView)
{
    tZoomBar* bar = mBar();
    bar->mSetImage(mImage(300, 900), nullptr);
    bar->mShowBar(kZoomModePageWidth, nullptr);
    // Narrower than the bar: at scale 1, the bar narrowed to it, centred.
    EXPECT_EQ(SizeText(bar->mGetCurrentBarSize()), "320x450");
    EXPECT_FALSE(bar->scaledToFit);
    EXPECT_EQ(bar->fitScale, 1.0f);
    EXPECT_EQ(Text(bar->visibleRect), "0,0-300,430");
    EXPECT_EQ(bar->mGetBar()->mGetLeft(), 340);
    EXPECT_EQ(bar->mGetBar()->mGetTop(), 175);

    const struct
    {
        const char* fName;
        uint32_t fKey;
        int32_t fWheel;
        int fTimes;
        long fTop;
    } steps[] = {
        {"Down", kEngineKeyArrowDown, 0, 1, 43},
        {"Down again", kEngineKeyArrowDown, 0, 1, 86},
        {"Up", kEngineKeyArrowUp, 0, 1, 43},
        {"Up to the top and past it", kEngineKeyArrowUp, 0, 5, 0},
        {"the wheel down a step", 0, -60, 1, 43},
        {"the wheel up two", 0, 120, 1, 0},
        {"Down to the bottom and past it", kEngineKeyArrowDown, 0, 30, 470},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.fName);
        for (int i = 0; i < step.fTimes; ++i)
        {
            if (step.fKey != 0)
                mKey(step.fKey);
            else
            {
                fInput.mWheel(300, 300, step.fWheel);
                mFrame();
            }
        }
        EXPECT_EQ(bar->visibleRect.top, step.fTop);
        // Scrolling moves the view and never resizes it.
        EXPECT_EQ(bar->visibleRect.bottom - bar->visibleRect.top, 430);
    }
    // A new image starts at the top.
    bar->mSetImage(mImage(300, 900), nullptr);
    EXPECT_EQ(Text(bar->visibleRect), "0,0-300,430");
    // A sideways wheel is not the bar's.
    fInput.mWheel(300, 300, 0, -60);
    mFrame();
    EXPECT_EQ(bar->visibleRect.top, 0);
}

TEST_F(tZoomBarTest, APanelLargerThanTheBarIsScaledByTheSmallerScale)
{
    tZoomBar* bar = mBar();
    rect2D<long> panel(0, 0, 1960, 1000);
    bar->mSetImage(mImage(4000, 3000), &panel);
    bar->mShowBar(kZoomModePanel, &panel);
    EXPECT_TRUE(bar->scaledToFit);
    // The 1960 x 1000 panel needs 0.5 to fit its width and more to fit its height, and the smaller
    // scale wins, giving content of 980 x 500 and a 1000 x 520 bar with the padding. The texture
    // still holds the panel at full size and is scaled when drawn.
    EXPECT_FLOAT_EQ(bar->fitScale, 0.5f);
    EXPECT_EQ(SizeText(bar->mGetCurrentBarSize()), "1000x520");
    EXPECT_EQ(bar->contentWidth, 980);
    EXPECT_EQ(bar->contentHeight, 500);
    EXPECT_EQ(mUploads(), tStrings{"upload 1960x1000"});
    EXPECT_EQ(Subregion(bar->mGetContent()), "0,0 1960x1000");
    // Mouse moves leave the panel where it is.
    mMoveMouse(900, 700);
    EXPECT_EQ(Text(bar->visibleRect), "0,0-1960,1000");
    EXPECT_TRUE(mUploads().empty());
}

TEST_F(tZoomBarTest, ThePanelMoveTakesItsTimeAndAModeChangeStopsIt)
{
    tZoomBar* bar = mBar();
    rect2D<long> panel(0, 0, 1960, 1000);
    bar->mSetImage(mImage(4000, 3000), &panel);
    bar->mShowBar(kZoomModePanel, &panel);
    // The move's clock starts at the first frame after mAnimateToPanelRect, so this frame fixes
    // time zero at 10.0.
    mFrameAtTime(10.0);
    bar->mAnimateToPanelRect(rect2D<long>(2000, 1500, 2400, 1800));
    EXPECT_TRUE(bar->animating);
    EXPECT_TRUE(tUIManager::mIsControlRegisteredForUpdates(bar));
    const struct
    {
        double fTime;
        const char* fRect;
        bool fAnimating;
    } frames[] = {
        {10.0, "0,0-1960,1000", true},        {10.125, "1414,1060-2271,1565", true},
        {10.25, "1681,1261-2329,1672", true}, {10.5, "2000,1500-2400,1800", true},
        {10.6, "2000,1500-2400,1800", false},
    };
    for (const auto& frame : frames)
    {
        SCOPED_TRACE(frame.fTime);
        mFrameAtTime(frame.fTime);
        EXPECT_EQ(Text(bar->visibleRect), frame.fRect);
        EXPECT_EQ(bar->animating, frame.fAnimating);
    }
    mFrameAtTime(10.7);
    // The bar stays registered for updates only while it animates; it drops out one frame after
    // the move ends.
    EXPECT_FALSE(tUIManager::mIsControlRegisteredForUpdates(bar));
    // The bar follows the panel: 400 by 300 at scale 1.
    EXPECT_EQ(SizeText(bar->mGetCurrentBarSize()), "420x320");

    bar->mAnimateToPanelRect(rect2D<long>(0, 0, 1960, 1000));
    mFrameAtTime(10.825);
    const std::string midway = Text(bar->visibleRect);
    // A mode change stops the move where it is, and later frames leave the view at the midway
    // rect.
    bar->mSetZoomMode(kZoomModeMagnifier);
    EXPECT_FALSE(bar->animating);
    mFrameAtTime(11.0);
    EXPECT_FALSE(tUIManager::mIsControlRegisteredForUpdates(bar));
    EXPECT_EQ(Text(bar->visibleRect), midway);
    // Outside the panel mode there is no move to start.
    bar->mAnimateToPanelRect(rect2D<long>(0, 0, 10, 10));
    EXPECT_FALSE(bar->animating);
}

TEST_F(tZoomBarTest, DivisionsThatCouldMeetZeroDrawNothingAndKeepWhatWasThere)
{
    tZoomBar* bar = mBar();
    bar->mSetImage(mImage(2000, 3000), nullptr);
    bar->mShowBar(kZoomModeMagnifier, nullptr);
    mMoveMouse(300, 350);
    const std::string shown = Text(bar->visibleRect);
    tUIBitmapData* const texture = bar->texture;
    ASSERT_NE(texture, nullptr);
    mTextureLog();

    // Unzoomed pages without width or height: the pointer maps to nothing.
    for (const rect2D<long>& page :
         {rect2D<long>(100, 50, 100, 650), rect2D<long>(100, 50, 500, 50),
          rect2D<long>(500, 650, 100, 50)})
    {
        fPage = page;
        mMoveMouse(200, 200);
        EXPECT_EQ(Text(bar->visibleRect), shown);
        EXPECT_EQ(bar->texture, texture);
    }
    fPage = rect2D<long>(100, 50, 500, 650);

    // The drawing steps below must neither upload nor delete, keep the old texture, and hide the
    // content instead of drawing an empty part.
    const auto expectNothingDrawn = [&](const char* name)
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(mTextureLog().empty());
        EXPECT_EQ(bar->texture, texture);
        EXPECT_EQ(bar->mGetContent()->mGetVisibility(), kVisibilityHidden);
    };
    // A bar no larger than its frame.
    mSet<tUIThickness>(bar, "BarPadding", tUIThickness(400));
    bar->mRedraw();
    EXPECT_LE(bar->contentWidth, 0);
    expectNothingDrawn("no content area");
    mSet<tUIThickness>(bar, "BarPadding", tUIThickness(10));

    // A panel without width, or outside the image.
    for (const rect2D<long>& empty :
         {rect2D<long>(10, 10, 10, 200), rect2D<long>(10, 200, 300, 100),
          rect2D<long>(2500, 10, 2600, 200), rect2D<long>(-300, -300, -10, -10)})
    {
        rect2D<long> panel = empty;
        bar->mShowBar(kZoomModePanel, &panel);
        expectNothingDrawn("an empty panel");
        bar->mHideBar();
    }

    // Page width in a bar that leaves no scale.
    mSet<int32_t>(bar, "MaxBarWidth", 20);
    bar->mShowBar(kZoomModePageWidth, nullptr);
    EXPECT_LE(bar->fitScale, 0.0f);
    expectNothingDrawn("a fit scale of 0");

    // Back to a bar with room: drawn again.
    mSet<int32_t>(bar, "MaxBarWidth", -1);
    bar->mHideBar();
    bar->mShowBar(kZoomModeMagnifier, nullptr);
    mMoveMouse(300, 350);
    EXPECT_EQ(bar->mGetContent()->mGetVisibility(), kVisibilityVisible);
    EXPECT_EQ(Text(bar->visibleRect), shown);
}

TEST_F(tZoomBarTest, ADeviceChangeMakesTheTextureAgainAndAReleaseLetsGo)
{
    tZoomBar* bar = mBar();
    tAutoPtr<tImage> image = mImage(2000, 3000);
    bar->mSetImage(image, nullptr);
    bar->mShowBar(kZoomModeMagnifier, nullptr);
    mMoveMouse(300, 350);
    mTextureLog();
    // A device change drops the texture and rebuilds the same visible part on the new device.
    bar->mDeviceChanged();
    EXPECT_EQ(mTextureLog(), (tStrings{"delete", "upload 730x430"}));
    EXPECT_EQ(Text(bar->textureRect), "635,1285-1365,1715");
    EXPECT_EQ(bar->mGetContent()->mGetImage(), bar->texture);

    bar->mHideBar();
    bar->mReleaseImage();
    EXPECT_EQ(mTextureLog(), tStrings{"delete"});
    EXPECT_EQ(bar->texture, nullptr);
    EXPECT_EQ(bar->sourceImage.mGetPtr(), nullptr);
    EXPECT_EQ(bar->mGetContent()->mGetImage(), nullptr);
    // After the release only the test's own pointer holds the image, so the bar has given up its
    // reference.
    EXPECT_EQ(image.mGetReferenceBlock()->mGetReferenceCount(), 1);
    EXPECT_TRUE(fDevice.fLive.empty());
    // Hidden, a new image is drawn when the bar shows.
    bar->mSetImage(image, nullptr);
    EXPECT_TRUE(mTextureLog().empty());
    bar->mShowBar(kZoomModeKeep, nullptr);
    EXPECT_EQ(mUploads().size(), 1u);
}
