// The tool tip's text is a rich text that keeps its white space: a text wider
// than the maximum width wraps, and the panel is as wide as the wrapped text
// plus the paddings; a narrower one keeps the panel fitted to it.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Controls/tToolTipControl.h"
#include "UserInterface/Text/tUIWrappedText.h"

#include <string>
#include <vector>

class tToolTipTextTest : public tButtonTest
{
protected:
    // A panel with the tip, the mouse resting on it until the tip shows.
    tToolTipControl* mShowTipOf(const std::string& text)
    {
        auto* target = new tDirectLayout();
        target->mSetColor(tColor(0, 0, 0, 255));
        mAdd(target, 20, 20, 100, 40);
        target->mSetToolTipText(tString(text.c_str()));
        tToolTipControl* tip = tToolTipControl::mGetToolTipChild(target);
        if (tip == nullptr)
            return nullptr;
        fInput.mMouseMove(40, 30);
        mFrameAt(1.0);
        fInput.mMouseMove(41, 30);
        mFrameAt(1.1);
        for (double now = 1.2; now < 2.6; now += 0.1)
            mFrameAt(now);
        return tip;
    }
};

TEST_F(tToolTipTextTest, AWideTextWrapsAndThePanelTakesTheWrappedWidthAndPaddings)
{
    // 13 words of 4 letters: 64 characters, 512 pixels on one line.
    std::string text;
    for (int i = 0; i < 13; ++i)
        text += (i == 0 ? "" : " ") + std::string("word");
    tToolTipControl* tip = mShowTipOf(text);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->mGetVisibility(), kVisibilityVisible);
    tRichText* child = tip->mGetTextChild();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->mGetPreserveWhitespace());

    const tUIWrappedText* wrapped = child->mGetWrappedText();
    EXPECT_EQ(wrapped->mGetWrappedLines(), 2); // 7 words fit in 300 pixels: 7, 6
    EXPECT_EQ(wrapped->mGetWrappedWidth(), 7 * 40 - 8);
    // Border 1 and padding 2 on each side around the wrapped lines.
    const long panel = 1 + 2 + wrapped->mGetWrappedWidth() + 2 + 1;
    EXPECT_EQ(long(tip->mGetWidth()), panel);
    EXPECT_EQ(tip->mGetActualWidth(false), panel);
    EXPECT_EQ(tip->mGetActualHeight(false), 1 + 2 + 16 * 2 + 2 + 1);
    // Drawn inside the panel's client area, each line in its band.
    const std::vector<tDrawCall>& calls = mRender(child);
    std::vector<std::string> lines;
    for (const tDrawCall& call : calls)
        if (call.fKind == "text")
            lines.push_back(gRectText(call.fRect));
    EXPECT_EQ(lines, (std::vector<std::string>{"0,0 272x16", "0,16 232x16"}));
}

TEST_F(tToolTipTextTest, ANarrowTextKeepsThePanelFittedToIt)
{
    tToolTipControl* tip = mShowTipOf("  two  spaces");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->mGetVisibility(), kVisibilityVisible);
    EXPECT_EQ(tip->mGetWidthAutoSizeMode(), kAutoSizeModeFitChildren);
    tRichText* child = tip->mGetTextChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->mGetWrappedText()->mGetWrappedLines(), 1);
    EXPECT_EQ(child->mGetWrappedText()->mGetWrappedWidth(), 13 * 8); // spaces kept
    EXPECT_EQ(tip->mGetActualWidth(false), 1 + 2 + 13 * 8 + 2 + 1);
}
