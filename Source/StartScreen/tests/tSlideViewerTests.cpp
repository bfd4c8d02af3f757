/*
 * Drives a slide viewer without a real display. The fixture puts an 800 by 300 viewer on its own
 * screen, adds slides whose bitmaps count themselves alive, and moves time with mFrame, which
 * steps the test clock and then updates the UI manager. Clicks call the arrow buttons' mOnClick
 * directly, and mSettle keeps stepping frames until no change is in progress. The tests check
 * slide order, the auto-slide stamp, the banner's fade and texts, skin parts and layout
 * properties. TearDown drops the screen and then expects every counted bitmap to be gone.
 */
#include "Source/ControlLibrary/tApplicationControlLibrary.h"
#include "Source/StartScreen/tSlideViewer.h"

#include "Graphics/tUIBitmapData.h"
#include "StringsAndText/gStrFunctions.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Layout/tStackLayout.h"
#include "UserInterface/TestKit/tUIManagerFixture.h"
#include "UserInterface/TestKit/tUITestFrameClock.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Converts a tString to UTF-8 so gtest can compare and print it as a std::string.
std::string Str(const tString& text)
{
    return gStringUTF8(text);
}

// Counts the slide bitmaps alive, so a test sees the viewer free them.
class tCountedBitmap : public tUIBitmapData
{
public:
    // Construction raises the shared counter and destruction lowers it, so the counter shows how
    // many slide bitmaps are still held.
    explicit tCountedBitmap(int* alive) : fAlive(alive) { ++*fAlive; }
    ~tCountedBitmap() override { --*fAlive; }
    // Reports a fixed 16 by 9 size, whatever the bitmap.
    unsigned long mGetWidth() const override { return 16; }
    unsigned long mGetHeight() const override { return 9; }

private:
    // Points at the fixture's fAlive, which must outlive every counted bitmap.
    int* fAlive;
};

class tSlideViewerTest : public tUIManagerTest
{
protected:
    void SetUp() override
    {
        tUIManagerTest::SetUp();
        fScreen = new tUIScreen();
        fViewer = new tSlideViewer();
        fViewer->mSetSize(800, 300);
        fScreen->mAddControl(fViewer);
        tUIManager::mSetScreen(fScreen, 800, 300);
        // This first frame at 0.01 s is where the auto-slide test's stamp starts: 0.01 plus the 5
        // s interval.
        mFrame(0.01);
    }
    void TearDown() override
    {
        // The screen is dropped before the alive count is checked.
        tUIManager::mSetScreen(nullptr, 0, 0);
        EXPECT_EQ(fAlive, 0);
        tUIManagerTest::TearDown();
    }
    void mAddSlides(int count)
    {
        // Slides added with index -1 keep the order they were added in. Slide i shows banner texts
        // Li and Ri, so a test can tell slides apart by the left text.
        for (int i = 0; i < count; ++i)
            fViewer->mAddSlideData(new tCountedBitmap(&fAlive),
                                   tString(("L" + std::to_string(i)).c_str()),
                                   tString(("R" + std::to_string(i)).c_str()), -1);
    }
    void mFrame(double t)
    {
        // The clock is stepped before the update, so anything that reads it during mUpdate sees
        // the same time t.
        fClock.mStepTo(t);
        tUIManager::mUpdate(t);
    }
    // Frames a tenth of a second apart until the change ends.
    void mSettle()
    {
        // At most 100 frames, ten seconds of clock, so a change that never ends fails the
        // expectation below instead of looping forever.
        for (int i = 0; i < 100 && fViewer->mIsChangeInProgress(); ++i)
            mFrame(fClock.mGetReading() + 0.1);
        EXPECT_FALSE(fViewer->mIsChangeInProgress());
    }
    void mClick(tButton* button)
    {
        // Uses no key modifiers and calls the handler directly, bypassing input dispatch.
        tUINotifyEventArgs args(button, eKeyModifiers(0));
        button->mOnClick(&args);
    }
    // 255 is the fully shown banner and 0 is fully faded.
    unsigned long mBanner() const { return fViewer->mGetBanner()->mGetOpacity(); }
    std::string mLeftText() const { return Str(fViewer->mGetLeftBannerText()->mGetText()); }

    tUITestFrameClock fClock;
    tUIScreen* fScreen = nullptr;
    tSlideViewer* fViewer = nullptr;
    int fAlive = 0;
};

TEST_F(tSlideViewerTest, TheArrowsWrapAroundThreeSlides)
{
    mAddSlides(3);
    fViewer->mSetAutoSliding(false);
    // Left from slide 0 of 3 wraps to the last index, 2, and the change starts at once.
    mClick(fViewer->mGetLeftButton());
    EXPECT_EQ(fViewer->mGetCurrentSlide(), 2u);
    EXPECT_TRUE(fViewer->mIsChangeInProgress());
    // A click during the change does nothing.
    mClick(fViewer->mGetLeftButton());
    EXPECT_EQ(fViewer->mGetCurrentSlide(), 2u);
    mSettle();
    // Once the change settles, the outgoing image sits at 0 and the incoming one waits a full
    // width, 800, to the right.
    EXPECT_EQ(fViewer->mGetOutgoingSlide()->mGetLeft(), 0);
    EXPECT_EQ(fViewer->mGetIncomingSlide()->mGetLeft(), 800);
    mClick(fViewer->mGetRightButton());
    // Right from index 2 wraps back to 0.
    EXPECT_EQ(fViewer->mGetCurrentSlide(), 0u);
    mSettle();
    fViewer->mClearAllSlideData();
}

TEST_F(tSlideViewerTest, AutomaticSlidesFollowTheIntervalOnlyWhenOn)
{
    mAddSlides(3);
    fViewer->mSetAnimation(false);
    mFrame(1.0);
    // Frame 1.0 leaves the stamp where setup put it: 0.01 + 5.0 = 5.01.
    EXPECT_DOUBLE_EQ(fViewer->mGetNextSlideTime(), 0.01 + 5.0);
    // 5.02 is past 5.01, so the viewer moves to slide 1 and restamps from this frame: 5.02 + 5 =
    // 10.02.
    mFrame(5.02);
    EXPECT_EQ(fViewer->mGetCurrentSlide(), 1u);
    EXPECT_DOUBLE_EQ(fViewer->mGetNextSlideTime(), 10.02);
    mSettle();
    fViewer->mSetAutoSliding(false);
    // The stamp still moves on, the slide does not.
    mFrame(10.03);
    EXPECT_DOUBLE_EQ(fViewer->mGetNextSlideTime(), 15.03);
    EXPECT_EQ(fViewer->mGetCurrentSlide(), 1u);
    EXPECT_FALSE(fViewer->mIsChangeInProgress());
    fViewer->mClearAllSlideData();
}

TEST_F(tSlideViewerTest, WithoutAnimationAChangeEndsNextFrameAndTheBannerFadesOutAndIn)
{
    mAddSlides(2);
    fViewer->mSetAutoSliding(false);
    fViewer->mSetAnimation(false);
    // Without animation, the first frame after the click ends the change, and the incoming image
    // is back in its waiting place at 800.
    mClick(fViewer->mGetRightButton());
    mFrame(0.02);
    EXPECT_FALSE(fViewer->mIsChangeInProgress());
    EXPECT_EQ(fViewer->mGetIncomingSlide()->mGetLeft(), 800);
    EXPECT_EQ(mLeftText(), "LeftText"); // the banner is still fading out
    // By just under 0.75 s the banner is coming back with slide 1's text, and by 1.5 s it is fully
    // opaque.
    for (double t = 0.1; t < 0.75; t += 0.05)
        mFrame(t);
    EXPECT_LT(mBanner(), 255u);
    EXPECT_EQ(mLeftText(), "L1");
    for (double t = 0.75; t < 1.5; t += 0.1)
        mFrame(t);
    EXPECT_EQ(mBanner(), 255u);
    fViewer->mClearAllSlideData();
}

// A move faster than the banner's fade-out: the banner comes back once the
// fade-out ends, with the new slide's texts.
TEST_F(tSlideViewerTest, AfterAFastMoveTheBannerComesBackWhenItsFadeOutEnds)
{
    mAddSlides(2);
    fViewer->mSetAutoSliding(false);
    // At 100000 pixels a second the 800-pixel move takes under a hundredth of a second, so it ends
    // well inside either fade time set here.
    fViewer->mSetSlideScrollRate(100000);
    fViewer->mSetBannerFadeTime(0.5f, 2.0f);
    mClick(fViewer->mGetRightButton());
    mSettle();
    EXPECT_LT(fClock.mGetReading(), 0.5);
    EXPECT_GT(mBanner(), 0u);
    // The banner takes on L1 by about 2.4 s and is fully shown by 3.2 s.
    for (double t = 0.3; t < 2.4; t += 0.1)
        mFrame(t);
    EXPECT_EQ(mLeftText(), "L1");
    for (double t = 2.4; t < 3.2; t += 0.1)
        mFrame(t);
    EXPECT_EQ(mBanner(), 255u);
    // A slow move the other way: the banner is out before the slides arrive.
    fViewer->mSetSlideScrollRate(100);
    fViewer->mSetBannerFadeTime(0.2f, 0.2f);
    mClick(fViewer->mGetLeftButton());
    for (double t = 3.3; t < 4.0; t += 0.1)
        mFrame(t);
    EXPECT_TRUE(fViewer->mIsChangeInProgress());
    EXPECT_EQ(mBanner(), 0u);
    // mSettle's ten-second budget covers the rest of the 8 s move. Left from slide 1 returns to
    // slide 0, so the text is L0.
    mSettle();
    EXPECT_EQ(mLeftText(), "L0");
    // Five tenths of a second cover the 0.2 s fade back to 255.
    for (int i = 0; i < 5; ++i)
        mFrame(fClock.mGetReading() + 0.1);
    EXPECT_EQ(mBanner(), 255u);
    fViewer->mClearAllSlideData();
}

TEST_F(tSlideViewerTest, WithoutSlidesAChangeSwapsTheTwoGreys)
{
    fViewer->mSetAutoSliding(false);
    fViewer->mSetAnimation(false);
    // Reads the red channel as the grey level.
    const auto grey = [](tImageControl* image)
    {
        unsigned char r = 0, g = 0, b = 0;
        image->mGetColor().mGetRGBInt8us(r, g, b);
        return int(r);
    };
    // With no slides, the two images show plain greys, 128 and 64. A change swaps them and the
    // current index stays at 0.
    EXPECT_EQ(grey(fViewer->mGetOutgoingSlide()), 128);
    EXPECT_EQ(grey(fViewer->mGetIncomingSlide()), 64);
    mClick(fViewer->mGetRightButton());
    mFrame(0.02);
    EXPECT_EQ(grey(fViewer->mGetOutgoingSlide()), 64);
    EXPECT_EQ(grey(fViewer->mGetIncomingSlide()), 128);
    EXPECT_EQ(fViewer->mGetCurrentSlide(), 0u);
}

TEST_F(tSlideViewerTest, TheBannerTextsShareItsWidthAtTheNextSizeChange)
{
    // The scales take effect at the next size change, so the width goes to 801 and back to 800
    // with a frame after each. The left text then gets 0.25 × 800 = 200 and the right gets 0.75 ×
    // 800 = 600.
    fViewer->mSetBannerTextScale(0.25f, 0.75f);
    fViewer->mSetSize(801, 300);
    mFrame(0.02);
    fViewer->mSetSize(800, 300);
    mFrame(0.03);
    EXPECT_EQ(fViewer->mGetBanner()->mGetActualWidth(true), 800);
    EXPECT_EQ(fViewer->mGetLeftBannerText()->mGetWidth(), 200u);
    EXPECT_EQ(fViewer->mGetRightBannerText()->mGetWidth(), 600u);
}

TEST_F(tSlideViewerTest, SkinPartsNameTheirChild)
{
    struct tRow
    {
        long fPart;
        tUIControl* fChild;
    };
    // Parts 2 to 7 each set the skin of exactly one child.
    for (const tRow& row : {tRow{2, fViewer->mGetFrame()}, tRow{3, fViewer->mGetBanner()},
                            tRow{4, fViewer->mGetLeftButton()}, tRow{5, fViewer->mGetRightButton()},
                            tRow{6, fViewer->mGetLeftBannerText()},
                            tRow{7, fViewer->mGetRightBannerText()}})
    {
        const std::string name = "Part" + std::to_string(row.fPart);
        fViewer->mSetSkin(tString(name.c_str()), row.fPart);
        EXPECT_EQ(Str(row.fChild->mGetSkin()), name);
    }
    fViewer->mSetSkin(tString("Nothing"), 1);
    for (tUIControl* child : {static_cast<tUIControl*>(fViewer->mGetOutgoingSlide()),
                              static_cast<tUIControl*>(fViewer->mGetIncomingSlide())})
        EXPECT_TRUE(child->mGetSkin().mIsEmpty());
    // Hiding the banner collapses it rather than only making it invisible.
    fViewer->mSetShowBanner(false);
    EXPECT_EQ(fViewer->mGetBanner()->mGetVisibility(), kVisibilityCollapsed);
}

TEST_F(tSlideViewerTest, InsertsSlidesWhereAskedAndFreesThemWhenDeleted)
{
    mAddSlides(2);
    // Index 0 inserts in front, and 99, past the end, appends, giving four slides.
    fViewer->mAddSlideData(new tCountedBitmap(&fAlive), tString("First"), tString("x"), 0);
    fViewer->mAddSlideData(new tCountedBitmap(&fAlive), tString("Last"), tString("y"), 99);
    EXPECT_EQ(fViewer->mGetSlideCount(), 4u);
    fViewer->mUpdateBannerText(0);
    EXPECT_EQ(mLeftText(), "First");
    fViewer->mUpdateBannerText(3);
    EXPECT_EQ(mLeftText(), "Last");
    // Index 4 is out of range and leaves the texts of slide 3 in place.
    fViewer->mUpdateBannerText(4);
    EXPECT_EQ(mLeftText(), "Last");
    EXPECT_EQ(fAlive, 4);
    // Deleted with its slides (the screen's tree goes in TearDown).
    fScreen->mRemoveControl(fViewer);
    delete fViewer;
    EXPECT_EQ(fAlive, 0);
}

TEST_F(tSlideViewerTest, ALayoutSetsItsProperties)
{
    // The static registers the application library only once, even when this test runs repeatedly
    // in one process.
    static tUIControlLibrary* const library = gAddApplicationControlLibrary();
    ASSERT_NE(library, nullptr);
    std::string xml = R"(<UserInterface><SlideViewer Name="Viewer" ShowBanner="False"
        EnableAnimation="False" EnableAutoSliding="False" SlideScrollRate="250"
        MaxBannerOpacity="200" AutoSlideInterval="2.5" BannerFadeInTime="0.25"
        BannerFadeOutTime="0.75" BannerVerticalAlignment="Bottom" FrameSkin="Frame"/></UserInterface>)";
    tUIXmlSerializer serializer;
    tUIControl* root = serializer.mLoadControlFromBuffer(
        reinterpret_cast<unsigned char*>(xml.data()), xml.size());
    ASSERT_NE(root, nullptr);
    // The loader may return the viewer itself or a tree containing it, so both are tried.
    auto* viewer = dynamic_cast<tSlideViewer*>(root->mFindControlByName("Viewer"));
    if (viewer == nullptr)
        viewer = dynamic_cast<tSlideViewer*>(root);
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(viewer->mIsShowingBanner());
    EXPECT_FALSE(viewer->mIsAnimated());
    EXPECT_FALSE(viewer->mIsAutoSliding());
    EXPECT_EQ(viewer->mGetSlideScrollRate(), 250);
    EXPECT_EQ(viewer->mGetMaxBannerOpacity(), 200);
    EXPECT_FLOAT_EQ(viewer->mGetAutoSlideInterval(), 2.5f);
    EXPECT_FLOAT_EQ(viewer->mGetBannerFadeInTime(), 0.25f);
    EXPECT_FLOAT_EQ(viewer->mGetBannerFadeOutTime(), 0.75f);
    EXPECT_EQ(viewer->mGetBanner()->mGetVerticalAlignment(), kVertAlignmentBottom);
    EXPECT_EQ(Str(viewer->mGetFrame()->mGetSkin()), "Frame");
    // The loaded tree belongs to the caller.
    delete root;
}

} // namespace
