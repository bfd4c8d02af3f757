// The slide viewer drawn by the real renderer under the virtual X server:
// two covers halfway through a move, the banner fading, written as a PNG.

#include "UserInterface/TestKit/tUIRealDisplayFixture.h"

#include "Source/StartScreen/tSlideViewer.h"
#include "Source/Spine/tMainGameLoop.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <string>

namespace
{

class tSlideViewerPixels : public tUIRealDisplayFixture
{
protected:
    tSlideViewerPixels() : tUIRealDisplayFixture(480, 300, "slide viewer") {}
};

TEST_F(tSlideViewerPixels, TwoCoversMidMoveUnderAFadingBanner)
{
    if (IsSkipped())
        return;
    const std::string app = COMIC_READER_APP_FOLDER;
    mLoadFontFile(app + "/Assets/Fonts/Roboto-Medium.ttf");
    auto* screen = new tUIScreen();
    screen->mSetColor(tColor(13, 17, 23, 255));
    auto* viewer = new tSlideViewer();
    viewer->mSetSize(480, 300);
    screen->mAddControl(viewer);
    tUIManager::mSetScreen(screen, 480, 300);
    for (const char* cover : {"SkywardCouriers1", "NinthHarborNights1"})
    {
        tUIBitmapData* bitmap = fGraphics->mLoadBitmap(
            tString((app + "/Assets/Storefront/" + cover + ".png").c_str()), false);
        ASSERT_NE(bitmap, nullptr) << cover;
        viewer->mAddSlideData(bitmap, tString(cover), tString("No. 1"), -1);
    }
    viewer->mSetAutoSliding(false);
    viewer->mSetSlideScrollRate(960);
    // What a banner skin gives it: a height (its texts fill it) and a shade.
    viewer->mGetBanner()->mSetHeightAutoSizeMode(kAutoSizeModeNone);
    viewer->mGetBanner()->mSetHeight(44);
    viewer->mGetBanner()->mSetColor(tColor(0, 0, 0, 160));
    tFont font;
    font.fFamilyName = tString(tMainGameLoop::kUIFontFamily);
    font.fSize = 18;
    font.fColor = tColor(240, 243, 246, 255);
    viewer->mSetFont(font);
    tUIManager::mUpdate(1.0);
    tUIManager::mUpdate(1.01);
    tUIManager::mRender(false, false);

    tUINotifyEventArgs args(viewer->mGetRightButton(), eKeyModifiers(0));
    viewer->mGetRightButton()->mOnClick(&args);
    // 960 pixels a second: a quarter of a second is half the width.
    tUIManager::mUpdate(1.02);
    tUIManager::mUpdate(1.27);
    tUIManager::mRender(false, false);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    fGraphics->fFrame.Save(std::string(OSTREL_TEST_OUTPUT_DIR) + "/tSlideViewerMidMove.png");
    const long outgoing = viewer->mGetOutgoingSlide()->mGetLeft();
    const long incoming = viewer->mGetIncomingSlide()->mGetLeft();
    EXPECT_LT(outgoing, -100);
    EXPECT_GT(outgoing, -380);
    EXPECT_EQ(incoming - outgoing, 480);
    EXPECT_GT(viewer->mGetBanner()->mGetOpacity(), 0u);
    EXPECT_LT(viewer->mGetBanner()->mGetOpacity(), 255u);
    viewer->mClearAllSlideData();
}

} // namespace
