// The render pass over retained groups, and the renderers' drawing steps.

#include "tUIFrameFixture.h"

#include "Graphics/tPrimitiveGroup.h"
#include "UserInterface/Core/tUIMetaData.h"

#include <algorithm>
#include <cstdio>

namespace
{

// Index of the first line with the text, or -1.
long gIndexOf(const std::vector<std::string>& log, const std::string& text)
{
    // Substring search, first match only. The result is signed so -1 can mean "absent", and
    // ordering tests compare these indices directly.
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].find(text) != std::string::npos)
            return long(i);
    return -1;
}

std::vector<std::string> gPrimitives(const std::vector<std::string>& log)
{
    // rfind at position 0 is a prefix test. It keeps only the drawn primitives and drops lines
    // such as "present", so frames can be compared by what was drawn.
    std::vector<std::string> out;
    for (const std::string& line : log)
        if (line.rfind("rect", 0) == 0 || line.rfind("line", 0) == 0 ||
            line.rfind("bitmap", 0) == 0)
            out.push_back(line);
    return out;
}

using tRenderPassTest = tUIFrameTest;

TEST_F(tRenderPassTest, AnUnchangedFrameReplaysWhatWasRecorded)
{
    tTestPanel* a = mPanel("A", 10, 20, 100, 50);
    a->mSetColor(tColor(255, 0, 0, 255));
    mPanel("B", 5, 5, 10, 10, a)->mSetColor(tColor(0, 255, 0, 255));
    const std::vector<std::string> first = mFrame();
    EXPECT_EQ(fNoting->fRendered, (std::vector<std::string>{"A", "B"}));
    fNoting->fRendered.clear();
    const std::vector<std::string> second = mFrame();
    EXPECT_TRUE(fNoting->fRendered.empty());
    EXPECT_EQ(gPrimitives(second), gPrimitives(first));
    EXPECT_FALSE(gPrimitives(first).empty());
}

TEST_F(tRenderPassTest, AMovedControlIsTranslatedAndAnInvalidatedOneRecordedAgain)
{
    tTestPanel* a = mPanel("A", 10, 20, 100, 50);
    a->mSetColor(tColor(255, 0, 0, 255));
    tTestPanel* b = mPanel("B", 5, 5, 10, 10, a);
    b->mSetColor(tColor(0, 255, 0, 255));
    mFrame();
    fNoting->fRendered.clear();

    // Moving A calls no renderer. Both A and its child are translated: the child's offset of 5,5
    // plus A at 200,20 gives +205+25. Invalidating B afterwards re-records only B.
    a->mSetLeft(200);
    const std::vector<std::string> moved = mFrame();
    EXPECT_TRUE(fNoting->fRendered.empty());
    EXPECT_EQ(gLinesWith(moved, "ff0000ff +200+20").size(), 1u);
    EXPECT_EQ(gLinesWith(moved, "00ff00ff +205+25").size(), 1u);

    b->mInvalidateRendering();
    mFrame();
    EXPECT_EQ(fNoting->fRendered, (std::vector<std::string>{"B"}));
}

TEST_F(tRenderPassTest, HiddenAndCulledControlsLoseTheirGroupsUntilShown)
{
    tTestPanel* a = mPanel("A", 10, 20, 100, 50);
    tTestPanel* b = mPanel("B", 5, 5, 10, 10, a);
    mFrame();
    ASSERT_TRUE(mHasGroup(a));
    ASSERT_TRUE(mHasGroup(b));

    // Hiding A drops the groups of A and its child, and showing it again re-renders both. A left
    // of 1000 lies outside the 640-wide screen, so both are culled until A moves back.
    a->mSetVisibility(kVisibilityHidden);
    mFrame();
    EXPECT_FALSE(mHasGroup(a));
    EXPECT_FALSE(mHasGroup(b));
    a->mSetVisibility(kVisibilityVisible);
    fNoting->fRendered.clear();
    mFrame();
    EXPECT_TRUE(mHasGroup(a));
    EXPECT_TRUE(mHasGroup(b));
    EXPECT_EQ(fNoting->fRendered, (std::vector<std::string>{"A", "B"}));

    a->mSetLeft(1000);
    mFrame();
    EXPECT_FALSE(mHasGroup(a));
    EXPECT_FALSE(mHasGroup(b));
    a->mSetLeft(10);
    mFrame();
    EXPECT_TRUE(mHasGroup(b));
}

TEST_F(tRenderPassTest, TouchingTheClipEdgeCountsAsInside)
{
    const struct
    {
        long fLeft, fTop;
        bool fDrawn;
    } cases[] = {
        {640, 0, true},  {0, 480, true},  {-10, -10, true},
        {641, 0, false}, {-11, 0, false}, {0, 481, false},
    };
    std::vector<tTestPanel*> panels;
    for (const auto& c : cases)
        panels.push_back(mPanel("P", c.fLeft, c.fTop, 10, 10));
    mFrame();
    for (std::size_t i = 0; i < panels.size(); ++i)
        EXPECT_EQ(mHasGroup(panels[i]), cases[i].fDrawn) << cases[i].fLeft << "," << cases[i].fTop;
}

TEST_F(tRenderPassTest, TopMostLayersFollowTheScreenInListOrderAndNeverWhileDetached)
{
    tTestPanel* holder = mPanel("H", 0, 0, 300, 300);
    holder->mSetColor(tColor(1, 1, 1, 255));
    auto layer = [&](const char* name, unsigned char red, tUIControl* parent)
    {
        auto* panel = new tTestPanel(name, "Noting");
        panel->mPlace(10, 10, 20, 20);
        panel->mSetTopMost(true);
        panel->mSetColor(tColor(red, 0, 0, 255));
        parent->mAddControl(panel);
        return panel;
    };
    layer("T1", 10, holder);
    tTestPanel* t2 = layer("T2", 20, fScreen);
    // Added after both, so drawn after the screen's later child.
    mPanel("Late", 0, 0, 5, 5)->mSetColor(tColor(3, 3, 3, 255));
    const std::vector<std::string> log = mFrame();
    // Colour red 10 logs as 0a and red 20 as 14. Top-most layers come after all ordinary content,
    // in the order they were added.
    const long holderAt = gIndexOf(log, "010101ff");
    const long lateAt = gIndexOf(log, "030303ff");
    const long t1At = gIndexOf(log, "0a0000ff");
    const long t2At = gIndexOf(log, "140000ff");
    ASSERT_GE(holderAt, 0);
    EXPECT_LT(holderAt, lateAt);
    EXPECT_LT(lateAt, t1At);
    EXPECT_LT(t1At, t2At);
    // A layer sits at its parent's screen position.
    EXPECT_EQ(gLinesWith(log, "0a0000ff +10+10").size(), 1u);
    (void)t2;

    // The holder leaves the screen; its top-most child stays listed but is
    // detached, and is not drawn.
    fScreen->mRemoveControl(holder);
    const std::vector<std::string> detached = mFrame();
    EXPECT_EQ(gIndexOf(detached, "0a0000ff"), -1);
    EXPECT_GE(gIndexOf(detached, "140000ff"), 0);
    // Removing the holder does not delete it, so the test still owns it and frees it after the
    // frame.
    delete holder;
}

TEST_F(tRenderPassTest, AControlWithoutARendererLeavesItsNextSiblingDrawnRight)
{
    tTestPanel* missing = mPanel("M", 0, 0, 50, 50, nullptr, "NoSuchRenderer");
    missing->mSetClippingEnabled(true);
    tTestPanel* inside = mPanel("I", 1, 1, 5, 5, missing);
    tTestPanel* next = mPanel("N", 100, 100, 20, 20);
    next->mSetColor(tColor(0, 0, 255, 255));
    const std::vector<std::string> log = mFrame();

    // A control whose renderer name has no renderer is not left with invalid rendering, and its
    // child gets no group. The sibling after it is drawn at its own position, with a group clipped
    // to the full 640x480 screen. The manager's clip is back to screen size after the frame.
    EXPECT_FALSE(missing->mIsRenderingInvalid());
    EXPECT_FALSE(mHasGroup(inside));
    EXPECT_EQ(gLinesWith(log, "0000ffff +100+100").size(), 1u);
    // The sibling's group is a group of its own with the screen's clip, not
    // one nested in the missing renderer's clip.
    tPrimitiveGroup* group = fGraphics.mFindGroup(mId(next));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->mGetClipRect().fWidth, 640);
    EXPECT_EQ(group->mGetClipRect().fHeight, 480);
    EXPECT_EQ(tUIManager::fClipRect.fWidth, 640);
    EXPECT_EQ(fNoting->fRendered, (std::vector<std::string>{"N"}));
}

TEST_F(tRenderPassTest, APendingLayoutSkipsTheFrameWithoutPresenting)
{
    tTestPanel* a = mPanel("A", 0, 0, 10, 10);
    mFrame();
    a->mSetWidth(20);
    // The width change leaves layout pending, so this render logs nothing, not even a present.
    tUIManager::mRender(false, false);
    EXPECT_TRUE(fGraphics.mTakeLog().empty());
    // The render flag, and forcing past it.
    const std::vector<std::string> drawn = mFrame();
    EXPECT_GE(gIndexOf(drawn, "present"), 0);
    // With the render flag off, a plain render logs nothing, while mRender(true, true) still
    // presents. The flag is static manager state, so the test restores it at the end.
    tUIManager::mSetRenderFlag(false);
    tUIManager::mRender(false, false);
    EXPECT_TRUE(fGraphics.mTakeLog().empty());
    tUIManager::mRender(true, true);
    EXPECT_GE(gIndexOf(fGraphics.mTakeLog(), "present"), 0);
    tUIManager::mSetRenderFlag(true);
}

TEST_F(tRenderPassTest, AnExclusiveControlIsDrawnAlone)
{
    mPanel("A", 0, 0, 10, 10)->mSetColor(tColor(1, 2, 3, 255));
    tTestPanel* b = mPanel("B", 20, 0, 10, 10);
    b->mSetColor(tColor(4, 5, 6, 255));
    mFrame();
    // While B is exclusive only its colour appears. The exclusive control is static, so it is
    // cleared before the test ends.
    tUIManager::mSetExclusiveControl(b);
    const std::vector<std::string> log = mFrame();
    EXPECT_EQ(gIndexOf(log, "010203ff"), -1);
    EXPECT_GE(gIndexOf(log, "040506ff"), 0);
    tUIManager::mSetExclusiveControl(nullptr);
}

// The renderers' steps, recorded as the calls they make.

class tCallRecorder : public tUITestGraphicsInterface
{
public:
    // Each draw call becomes one text line holding its coordinates, width or size, and colour, so
    // tests compare exact output. The trailing context pointer is ignored.
    void mDrawLine(long x1, long y1, long x2, long y2, const tColor& color, long width,
                   void*) override
    {
        mNote("line " + std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) +
              "," + std::to_string(y2) + " w" + std::to_string(width) + " " + gColorText(color));
    }
    void mDrawRect(long x, long y, long width, long height, const tColor& color, bool filled,
                   void*) override
    {
        mNote(std::string(filled ? "fill " : "outline ") + std::to_string(x) + "," +
              std::to_string(y) + " " + std::to_string(width) + "x" + std::to_string(height) + " " +
              gColorText(color));
    }
    void mDrawBitmap(tUIBitmapData* bitmap, long x, long y, float scaleX, float scaleY, float,
                     const tUIRect*, tColor*, const tDistortionPoints*, eFilterMode, void*) override
    {
        // snprintf truncates rather than overflows if a line ever exceeds the 96 bytes.
        char text[96];
        std::snprintf(text, sizeof text, "bitmap %lux%lu at %ld,%ld scale %.2f %.2f",
                      bitmap->mGetWidth(), bitmap->mGetHeight(), x, y, scaleX, scaleY);
        mNote(text);
    }
    void mNote(const std::string& line) { fCalls.push_back(line); }
    std::vector<std::string> fCalls;
};

class tPanelRendererTest : public tUIFrameTest
{
protected:
    // Runs a fresh tSimplePanelRenderer directly on the control, with the recorder as context,
    // bypassing the render pass. Earlier calls are cleared first, so each result holds only this
    // render.
    std::vector<std::string> mRender(tUIControl* control)
    {
        fCalls.fCalls.clear();
        tSimplePanelRenderer renderer;
        renderer.mOnRender(control, &fCalls);
        return fCalls.fCalls;
    }
    template <class V>
    static void mSet(tUIControl* control, const char* name, V value)
    {
        // Sets a property by its metadata name, for shadow and centring properties that the panel
        // has no direct setter for here.
        control->mGetMetaData()->mSetPropertyValue<V>(control, tString(name), value);
    }
    tCallRecorder fCalls;
};

TEST_F(tPanelRendererTest, BorderSidesCoverTheirOwnPixels)
{
    const struct
    {
        tUIThickness fThickness;
        std::vector<std::string> fLines;
    } cases[] = {
        {tUIThickness(1),
         {"line 0,1 0,9 w1 102030ff", "line 0,0 10,0 w1 102030ff", "line 9,1 9,9 w1 102030ff",
          "line 0,9 10,9 w1 102030ff"}},
        {tUIThickness(3),
         {"line 1,3 1,7 w3 102030ff", "line 0,1 10,1 w3 102030ff", "line 8,3 8,7 w3 102030ff",
          "line 0,8 10,8 w3 102030ff"}},
        {tUIThickness(2, 0, 0, 0), {"line 1,0 1,10 w2 102030ff"}},
        {tUIThickness(0, 0, 0, 4), {"line 0,8 10,8 w4 102030ff"}},
    };
    tTestPanel* panel = mPanel("P", 0, 0, 10, 10);
    panel->mSetBorderColor(tColor(0x10, 0x20, 0x30, 0xff));
    for (const auto& c : cases)
    {
        panel->mSetBorderThickness(c.fThickness);
        EXPECT_EQ(gLinesWith(mRender(panel), "line"), c.fLines);
    }
}

TEST_F(tPanelRendererTest, FillShadowBackgroundAndFocus)
{
    fGraphics.mSetBitmapSize(tString("/big.png"), 20, 20);
    fGraphics.mSetBitmapSize(tString("/wide.png"), 20, 10);
    tTestPanel* panel = mPanel("P", 0, 0, 10, 10);

    // A border thicker than the control leaves an empty inner rect.
    panel->mSetColor(tColor(9, 9, 9, 255));
    panel->mSetBorderThickness(tUIThickness(6));
    // Two borders of 6 exceed the 10-pixel size, so the inner fill starts at 6,6 with a size of
    // 0x0.
    EXPECT_EQ(gLinesWith(mRender(panel), "fill"),
              (std::vector<std::string>{"fill 6,6 0x0 090909ff"}));
    panel->mSetBorderThickness(tUIThickness(0));

    // Shadow: half-transparent black moved by the depth; none at depth 0.
    mSet(panel, "HasShadow", true);
    mSet(panel, "ShadowDepth", int32_t(4));
    // The shadow is drawn first, as black with alpha 0x7f offset by the depth. At depth 0 only the
    // body fill is left.
    EXPECT_EQ(mRender(panel).front(), "fill 4,4 10x10 0000007f");
    mSet(panel, "ShadowDepth", int32_t(0));
    EXPECT_EQ(mRender(panel), (std::vector<std::string>{"fill 0,0 10x10 090909ff"}));

    // Stretched, then centred at its own size (a negative offset when larger).
    panel->mSetColor(tColor(0, 0, 0, 0));
    panel->mSetBackground(tString("/wide.png"), nullptr);
    // The 20x10 bitmap is stretched onto 10x10 at scale 0.5 by 1.0. Centred at its own size, the
    // 20x20 one starts at (10-20)/2 = -5.
    EXPECT_EQ(mRender(panel), (std::vector<std::string>{"bitmap 20x10 at 0,0 scale 0.50 1.00"}));
    panel->mSetBackground(tString("/big.png"), nullptr);
    mSet(panel, "CenterBackground", true);
    EXPECT_EQ(mRender(panel), (std::vector<std::string>{"bitmap 20x20 at -5,-5 scale 1.00 1.00"}));
    panel->mSetBackground(static_cast<tUIBitmapData*>(nullptr));

    // Focus outline over the whole control, unless its colour is transparent.
    tUIManager::mSetFocus(panel);
    panel->mSetFocusColor(tColor(1, 2, 3, 255));
    // With the fill colour now transparent, only the focus outline is drawn. A transparent focus
    // colour draws nothing at all.
    EXPECT_EQ(mRender(panel), (std::vector<std::string>{"outline 0,0 10x10 010203ff"}));
    panel->mSetFocusColor(tColor(1, 2, 3, 0));
    EXPECT_TRUE(mRender(panel).empty());
    tUIManager::mSetFocus(nullptr);

    // The blending state follows the control.
    panel->mSetAlphaBlendingEnabled(false);
    // fRenderState shows the blending state the renderer set: 0 with blending off, 1 with it on.
    mRender(panel);
    EXPECT_EQ(fCalls.fRenderState, 0);
    panel->mSetAlphaBlendingEnabled(true);
    mRender(panel);
    EXPECT_EQ(fCalls.fRenderState, 1);
}

TEST_F(tPanelRendererTest, TheRegistryKeepsTheFirstRendererOfAName)
{
    tSimplePanelRenderer other;
    tUIRenderer* first = tUIManager::mGetRendererByName(tString("DefaultSimplePanel"));
    ASSERT_NE(first, nullptr);
    // Registering a second renderer under a taken name fails and keeps the first. Lookups are
    // case-sensitive.
    EXPECT_FALSE(tUIManager::mRegisterRenderer(tString("DefaultSimplePanel"), &other));
    EXPECT_EQ(tUIManager::mGetRendererByName(tString("DefaultSimplePanel")), first);
    EXPECT_EQ(tUIManager::mGetRendererByName(tString("defaultsimplepanel")), nullptr);

    // A control keeps the renderer it found after the name is forgotten.
    tTestPanel* panel = mPanel("P", 0, 0, 10, 10, nullptr, "DefaultSimplePanel");
    EXPECT_EQ(panel->mGetRenderer(), first);
    tUIManager::mUnregisterRenderer(tString("DefaultSimplePanel"));
    EXPECT_EQ(tUIManager::mGetRendererByName(tString("DefaultSimplePanel")), nullptr);
    // The control keeps the renderer it already resolved even after the name is unregistered.
    // Re-registering restores the name for later tests.
    EXPECT_EQ(panel->mGetRenderer(), first);
    EXPECT_TRUE(tUIManager::mRegisterRenderer(tString("DefaultSimplePanel"), first));

    // A RendererName no renderer has falls back to the default name.
    panel->mSetRendererName(tString("Noting"));
    EXPECT_EQ(panel->mGetRenderer(), fNoting);
    panel->mSetRendererName(tString("Nobody"));
    EXPECT_EQ(panel->mGetRenderer(), first);
}

} // namespace
