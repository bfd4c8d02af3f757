// The zoom bar's input: resizing by the mouse with the Command key, smooth
// or in steps, by the wheel and by the keys, each size stored under the
// mode's keys, and clicks passed on in the source image's coordinates.

#include "tZoomBarTestFixture.h"

#include "Application/tMouseEvent.h"

namespace
{

// Reads the size stored under the mode's keys ("02" gives ZoomBarWidth02 and ZoomBarHeight02) as
// "WxH", so it compares directly with SizeText; a missing key reads -1, so nothing stored gives
// "-1x-1".
std::string Stored(tPreferences& prefs, const char* mode)
{
    const long width =
        prefs.mGetPrefsInt32s(tString((std::string("ZoomBarWidth") + mode).c_str()), -1);
    const long height =
        prefs.mGetPrefsInt32s(tString((std::string("ZoomBarHeight") + mode).c_str()), -1);
    return std::to_string(width) + "x" + std::to_string(height);
}

// One step for mRun: a trace name, where the mouse goes, the modifiers held there, and the size
// expected both on the bar and in the stored preferences.
struct tMove
{
    const char* fName;
    long fX, fY;
    uint32_t fModifiers;
    const char* fSize;
};

} // namespace

class tZoomBarInputTest : public tZoomBarTest
{
protected:
    // A magnifier over a 2000 x 3000 page, the mouse first at (300, 350)
    // without a key.
    tZoomBar* mMagnifier(eResizeEffect effect, long mouseIncrement)
    {
        tZoomBar* bar = mBar();
        mSet<eResizeEffect>(bar, "ResizeEffect", effect);
        mSet<int32_t>(bar, "ResizeMouseIncrement", int32_t(mouseIncrement));
        // The step that increment mode adds or takes away, as the increment tests show in steps of
        // 20.
        mSet<int32_t>(bar, "ResizeBarIncrement", 20);
        bar->mSetImage(mImage(2000, 3000), nullptr);
        bar->mShowBar(kZoomModeMagnifier, nullptr);
        // The mouse is placed first without a key, so the first move with the key starts the
        // resize from (300, 350).
        mMoveMouse(300, 350);
        return bar;
    }
    // Each move is routed in its own frame, then the bar's size and the magnifier's stored size
    // ("02") must both match, so every change is also written back.
    void mRun(tZoomBar* bar, const std::vector<tMove>& moves)
    {
        for (const tMove& move : moves)
        {
            SCOPED_TRACE(move.fName);
            mMoveMouse(move.fX, move.fY, move.fModifiers);
            EXPECT_EQ(SizeText(bar->mGetCurrentBarSize()), move.fSize);
            EXPECT_EQ(Stored(fPrefs, "02"), move.fSize);
        }
    }
};

TEST_F(tZoomBarInputTest, SmoothResizeFollowsThePointerFromWhereTheKeyWentDown)
{
    // Control and Command each act as the resize key, so the same moves run once for each.
    for (uint32_t command : {uint32_t(kModifierLeftControl), uint32_t(kModifierLeftCommand)})
    {
        SCOPED_TRACE(command);
        // Set again on each pass because the first pass leaves 730x460 stored, and the bar reads
        // these keys when it is made.
        fPrefs.mSetPrefsInt32s(tString("ZoomBarWidth02"), 750);
        fPrefs.mSetPrefsInt32s(tString("ZoomBarHeight02"), 450);
        tZoomBar* bar = mMagnifier(kResizeEffectSmooth, 20);
        // The size follows the offset from the start, not from the last move: (340, 330) is +40,
        // -20 giving 790x430, and (280, 360) is -20, +10 giving 730x460. A move without the key
        // keeps the size, and (500, 500) becomes the new start.
        mRun(bar, {
                      {"the key down: the start", 300, 350, command, "750x450"},
                      {"right and up", 340, 330, command, "790x430"},
                      {"left and down", 280, 360, command, "730x460"},
                      {"a move without the key ends it", 400, 400, 0, "730x460"},
                      {"a new start", 500, 500, command, "730x460"},
                      {"from the new start", 510, 500, command, "740x460"},
                  });
        // Still resizing, because the last move held the key.
        EXPECT_TRUE(bar->resizing);
        // Removed and deleted so the second pass's bar is the only one in the area.
        fArea->mRemoveControl(bar);
        delete bar;
    }
}

TEST_F(tZoomBarInputTest, IncrementResizeStepsWhenThePointerHasMovedOneLessThanTheIncrement)
{
    tZoomBar* bar = mMagnifier(kResizeEffectIncrement, 20);
    // With no stored size the bar starts at 750x450. A step of 20 comes once the pointer is 19
    // from the last step point (319 - 300). Moves of 39 and 59 still give only one step each, and
    // the distance is then counted from the new point.
    mRun(bar, {
                  {"the start", 300, 350, kModifierLeftControl, "750x450"},
                  {"10 along", 310, 350, kModifierLeftControl, "750x450"},
                  {"19 along: a step", 319, 350, kModifierLeftControl, "770x450"},
                  {"11 from the step", 330, 350, kModifierLeftControl, "770x450"},
                  {"39 from the step: one step", 358, 350, kModifierLeftControl, "790x450"},
                  {"19 back: a step down", 339, 350, kModifierLeftControl, "770x450"},
                  {"19 down", 339, 369, kModifierLeftControl, "770x470"},
                  {"59 up", 339, 310, kModifierLeftControl, "770x450"},
              });
}

TEST_F(tZoomBarInputTest, IncrementWithoutAMouseIncrementResizesSmoothly)
{
    // A mouse increment of 0 falls back to smooth resizing, one pixel of size per pixel moved: +7,
    // +3 gives 757x453.
    tZoomBar* bar = mMagnifier(kResizeEffectIncrement, 0);
    mRun(bar, {
                  {"the start", 300, 350, kModifierLeftControl, "750x450"},
                  {"7 along", 307, 353, kModifierLeftControl, "757x453"},
              });
}

TEST_F(tZoomBarInputTest, AnIncrementOfOneStepsOnlyWhenThePointerMoves)
{
    // The threshold is one less than 1, so any movement steps by 20 on each axis that moved, and
    // standing still does not.
    tZoomBar* bar = mMagnifier(kResizeEffectIncrement, 1);
    mRun(bar, {
                  {"the start", 300, 350, kModifierLeftControl, "750x450"},
                  {"standing still", 300, 350, kModifierLeftControl, "750x450"},
                  {"one along", 301, 350, kModifierLeftControl, "770x450"},
                  {"and again", 302, 349, kModifierLeftControl, "790x430"},
              });
}

TEST_F(tZoomBarInputTest, ThePanelBarIsNotResizedByTheMouse)
{
    tZoomBar* bar = mBar();
    // The 400 x 300 panel plus 10 of padding on each side gives the 420x320 bar checked below.
    rect2D<long> panel(400, 600, 800, 900);
    bar->mSetImage(mImage(2000, 3000), &panel);
    bar->mShowBar(kZoomModePanel, &panel);
    // Taken before the moves so the check shows that the panel mode's stored size ("04") is not
    // written.
    const std::string stored = Stored(fPrefs, "04");
    mMoveMouse(300, 350, kModifierLeftControl);
    mMoveMouse(350, 390, kModifierLeftControl);
    EXPECT_EQ(SizeText(bar->mGetCurrentBarSize()), "420x320");
    EXPECT_FALSE(bar->resizing);
    EXPECT_EQ(Stored(fPrefs, "04"), stored);
}

TEST_F(tZoomBarInputTest, TheWheelWithTheKeyResizesAndWithoutItLeavesTheMagnifier)
{
    tZoomBar* bar = mMagnifier(kResizeEffectSmooth, 20);
    const struct
    {
        const char* fName;
        int32_t fWheel;
        uint32_t fModifiers;
        const char* fSize;
    } steps[] = {
        {"up with the key: half of it wide, six tenths of that high", 120, kModifierLeftControl,
         "810x486"},
        {"down with the other key", -120, kModifierLeftCommand, "750x450"},
        {"an odd amount: halves cut toward zero", -35, kModifierLeftControl, "733x440"},
        {"without the key: nothing", 120, 0, "733x440"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.fName);
        // The wheel event is returned before routing, so its modifiers can be set before the frame
        // delivers it.
        fInput.mWheel(400, 300, step.fWheel)->fModifiers = step.fModifiers;
        mFrame();
        EXPECT_EQ(SizeText(bar->mGetCurrentBarSize()), step.fSize);
        EXPECT_EQ(Stored(fPrefs, "02"), step.fSize);
    }
    // The wheel leaves the bar centred on the wheel's x, 400.
    EXPECT_EQ(bar->centre.fX, 400);
}

TEST_F(tZoomBarInputTest, PlusAndMinusResizeByTenBySixUnderTheModesKeys)
{
    const struct
    {
        eZoomMode fMode;
        const char* fKey;
        uint32_t fCode;
        const char* fSize;
    } cases[] = {
        {kZoomModeMagnifier, "02", kEngineKeyNumpadPlus, "760x456"},
        {kZoomModeMagnifier, "02", kEngineKeyPlus, "760x456"},
        {kZoomModeMagnifier, "02", kEngineKeyMinus, "740x444"},
        {kZoomModePageWidth, "03", kEngineKeyNumpadMinus, "740x444"},
        {kZoomModePageWidth, "03", kEngineKeyNumpadPlus, "760x456"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.fKey) + " " + std::to_string(c.fCode));
        // Fresh preferences for each case, so every case starts from 750x450 and Stored sees only
        // that case's writes.
        tPreferences prefs(static_cast<const char*>(nullptr));
        gUserPrefs = &prefs;
        tZoomBar* bar = mBar();
        bar->mSetImage(mImage(1200, 900), nullptr);
        bar->mShowBar(c.fMode, nullptr);
        mKey(c.fCode);
        EXPECT_EQ(SizeText(bar->mGetCurrentBarSize()), c.fSize);
        EXPECT_EQ(Stored(prefs, c.fKey), c.fSize);
        fArea->mRemoveControl(bar);
        delete bar;
        // Restored before prefs goes out of scope at the end of the pass, so gUserPrefs never
        // points at a destroyed store.
        gUserPrefs = &fPrefs;
    }
}

TEST_F(tZoomBarInputTest, TheKeyComingUpEndsTheResize)
{
    tZoomBar* bar = mMagnifier(kResizeEffectSmooth, 20);
    mMoveMouse(300, 350, kModifierLeftControl);
    mMoveMouse(320, 350, kModifierLeftControl);
    ASSERT_TRUE(bar->resizing);
    // Another key up while the key is still held changes nothing.
    fInput.mKeyUp(kEngineKeyMinus, kModifierLeftControl);
    mFrame();
    EXPECT_TRUE(bar->resizing);
    // Releasing the key with no modifier left ends the resize.
    fInput.mKeyUp(kEngineKeyCommand, 0);
    mFrame();
    EXPECT_FALSE(bar->resizing);
    // The next resize starts again from where the key goes down.
    mMoveMouse(600, 500, kModifierLeftControl);
    // The size from the +20 move stays, because (600, 500) is only the new start.
    EXPECT_EQ(SizeText(bar->mGetCurrentBarSize()), "770x450");
}

TEST_F(tZoomBarInputTest, ClicksInTheContentReachTheCallbackInSourcePixels)
{
    struct tClicks
    {
        std::vector<std::string> fSeen;
        // A plain function taking the user pointer, as the bar's callback expects; it records each
        // click as "x,y".
        static void mOn(void* user, long x, long y)
        {
            static_cast<tClicks*>(user)->fSeen.push_back(std::to_string(x) + "," +
                                                         std::to_string(y));
        }
    } clicks;
    tZoomBar* bar = mBar();
    rect2D<long> panel(400, 600, 800, 900);
    bar->mSetImage(mImage(2000, 3000), &panel);
    bar->mShowBar(kZoomModePanel, &panel);
    mFrame();
    // The panel at full size, the bar centred on where it lies on the page.
    ASSERT_EQ(SizeText(bar->mGetCurrentBarSize()), "420x320");
    // The panel's place on fPage at a fifth is (180, 170)-(260, 230), centred at (220, 200), so a
    // 420x320 bar sits at left 10, top 40.
    ASSERT_EQ(bar->mGetBar()->mGetLeft(), 10);
    ASSERT_EQ(bar->mGetBar()->mGetTop(), 40);
    // With no callback set, a click in the content has nowhere to go.
    fInput.mClick(30, 60);
    mFrame();
    EXPECT_TRUE(clicks.fSeen.empty()) << "no callback, nothing";
    bar->clickCallback = &tClicks::mOn;
    bar->clickUserData = &clicks;
    // The content starts inside the padding at (20, 50), which is source (400, 600). So (419, 349)
    // is the last pixel (799, 899), and (120, 100) is (500, 650). Clicks on the padding or outside
    // the bar give no callback.
    const struct
    {
        const char* fName;
        int32_t fX, fY;
        const char* fSeen;
    } cases[] = {
        {"the content's first pixel", 20, 50, "400,600"},
        {"its last", 419, 349, "799,899"},
        {"inside", 120, 100, "500,650"},
        {"the frame", 15, 45, nullptr},
        {"the backdrop", 900, 700, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fName);
        clicks.fSeen.clear();
        fInput.mClick(c.fX, c.fY);
        mFrame();
        EXPECT_EQ(clicks.fSeen, c.fSeen != nullptr ? std::vector<std::string>{c.fSeen}
                                                   : std::vector<std::string>{});
    }
}
