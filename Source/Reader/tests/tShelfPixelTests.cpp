// The authored shelf, filled in code as the developer tool fills it, drawn by
// the real renderer in a window of the virtual X server with the skin's
// pictures: the shadow darkens the shelf beside an icon's foot, the selected
// icon is drawn at its full size, and the bookmarked icon wears its ribbon.

#include "tShelfPixelFixture.h"

#include "Application/tEventManager.h"
#include "Source/Reader/tIconBar.h"
#include "Source/Reader/tIconButton.h"
#include "Source/tools/tShelfPreview.h"

#include <string>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 600;

using namespace ShelfPixels;

// The thumbnails' paper.
bool IsPaper(uint32_t pixel)
{
    const tRGBValue c = Channels(pixel);
    return c.r > 200 && c.g > 195 && c.b > 175;
}

class tShelfPixels : public tShelfPixelFixture
{
protected:
    tShelfPixels() : tShelfPixelFixture(kWidth, kHeight, "shelf") {}
    const tPixelImage& mDraw(tShelfPreviewScene& scene)
    {
        EXPECT_TRUE(gBuildShelfPreview(scene, kWidth, kHeight, fEvents, 1.0));
        return mRoutedFrame(fEvents, 2.0,
                            std::string(OSTREL_TEST_OUTPUT_DIR) + "/tShelfPixels-shelf.png");
    }

    tEventManager fEvents;
};

} // namespace

TEST_F(tShelfPixels, ShadowSelectionAndRibbonAppear)
{
    tShelfPreviewScene scene;
    const tPixelImage& frame = mDraw(scene);
    ASSERT_NE(scene.fShelf, nullptr);
    ASSERT_EQ(scene.fIconButtons.size(), 40u);
    EXPECT_EQ(scene.fShelf->mGetTop(), kHeight - 176);

    // Selected: 80 by 120, paper to its four corners, the shelf around it.
    const tUIRect selected = Screen(scene.fIconButtons[std::size_t(scene.fSelected)]);
    ASSERT_EQ(selected.fWidth, 80);
    ASSERT_EQ(selected.fHeight, 120);
    const long right = selected.fLeft + selected.fWidth - 1;
    const long bottom = selected.fTop + selected.fHeight - 1;
    struct tProbe
    {
        long fX, fY;
        bool fPaper;
    };
    const tProbe probes[] = {
        {selected.fLeft + 1, selected.fTop + 1, true},   {right - 1, selected.fTop + 1, true},
        {selected.fLeft + 1, bottom - 1, true},          {right - 1, bottom - 1, true},
        {selected.fLeft + 40, selected.fTop - 3, false}, {selected.fLeft + 40, bottom + 3, false},
        {right + 3, selected.fTop + 10, false},
    };
    for (const tProbe& p : probes)
    {
        SCOPED_TRACE(std::to_string(p.fX) + "," + std::to_string(p.fY));
        EXPECT_EQ(IsPaper(frame.At(int(p.fX), int(p.fY))), p.fPaper)
            << Text(frame.At(int(p.fX), int(p.fY)));
    }

    // The shadow: beside an icon's foot the shelf is darker than above it.
    const tUIRect plain = Screen(scene.fIconButtons[std::size_t(scene.fSelected - 2)]);
    const uint32_t beside = frame.At(int(plain.fLeft - 4), int(plain.fTop + plain.fHeight - 8));
    const uint32_t above = frame.At(int(plain.fLeft - 4), int(plain.fTop - 10));
    EXPECT_LT(Brightness(beside) + 8, Brightness(above)) << Text(beside) << " vs " << Text(above);

    // The ribbon at the bookmarked icon's top-left corner, and no other.
    for (int index : {scene.fBookmarked, scene.fBookmarked + 1})
    {
        SCOPED_TRACE(index);
        const tUIRect icon = Screen(scene.fIconButtons[std::size_t(index)]);
        const tRGBValue c = Channels(frame.At(int(icon.fLeft + 10), int(icon.fTop + 8)));
        const bool red = c.r > 170 && c.g < 110 && c.b < 110;
        EXPECT_EQ(red, index == scene.fBookmarked) << c.r << "," << c.g << "," << c.b;
    }
}
