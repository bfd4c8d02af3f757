// The frame-rate label against the frame clock the tests step.

#include "tEditTextTestFixture.h"

#include "UserInterface/Controls/tFPSLabel.h"

namespace
{

class tFPSLabelTest : public tEditTextTest
{
protected:
    // Adding the label registers it for per-frame updates, which the first test checks.
    tFPSLabel* mAddLabel()
    {
        auto* label = new tFPSLabel();
        fLayout->mAddControl(label);
        return label;
    }
    std::string mText(const tFPSLabel& label) { return gUTF8(label.mGetText()); }
};

TEST_F(tFPSLabelTest, SteadySixtyFramesASecond)
{
    tFPSLabel* label = mAddLabel();
    EXPECT_TRUE(tUIManager::mIsControlRegisteredForUpdates(label));
    // 120 frames at 1/60 s apart give 60.0 both as the rate and in the parentheses.
    for (int frame = 1; frame <= 120; ++frame)
        mFrameAt(frame / 60.0);
    EXPECT_EQ(mText(*label), " 60.0 (60.0) ");
}

TEST_F(tFPSLabelTest, OneSlowFrameShowsUntilTheNextRewrite)
{
    tFPSLabel* label = mAddLabel();
    double now = 0;
    // Each step moves the test's time forward by the given seconds and runs one frame there.
    auto step = [&](double seconds)
    {
        now += seconds;
        mFrameAt(now);
    };
    // Forty steady frames take about 0.67 s, past the rewrites at the first frame and half a
    // second later.
    for (int i = 0; i < 40; ++i)
        step(1 / 60.0);
    // The rewrites so far were at the first frame and half a second later;
    // a slow frame now is seen at the next one.
    step(0.1);
    // Bounded at 2 s, so the loop ends even if the value never shows.
    while (mText(*label).find("(10.0)") == std::string::npos && now < 2)
        step(1 / 60.0);
    EXPECT_NE(mText(*label).find("(10.0)"), std::string::npos) << mText(*label);
    const double rewrite = now;
    // For 0.45 s after that rewrite the slow frame's 10.0 stays; by 0.55 s the next rewrite has
    // replaced it with 60.0.
    while (now < rewrite + 0.45)
    {
        step(1 / 60.0);
        EXPECT_NE(mText(*label).find("(10.0)"), std::string::npos) << "until the next rewrite";
    }
    while (now < rewrite + 0.55)
        step(1 / 60.0);
    EXPECT_EQ(mText(*label).find("(10.0)"), std::string::npos) << mText(*label);
    EXPECT_NE(mText(*label).find("(60.0)"), std::string::npos) << mText(*label);
}

TEST_F(tFPSLabelTest, WithoutAFrameClockTheTextStays)
{
    tFPSLabel* label = mAddLabel();
    label->mSetText(tString("kept"));
    tFrameTimeManager* clock = gMainTime;
    // With no frame clock the updates leave the text alone; the clock is restored before the
    // checks so a failure still leaves it in place.
    gMainTime = nullptr;
    tUIManager::mUpdate(5.0);
    tUIManager::mUpdate(6.0);
    gMainTime = clock;
    EXPECT_EQ(mText(*label), "kept");
    tString tag;
    label->mGetTagNameImpl(tag);
    EXPECT_EQ(gUTF8(tag), "FPSLabel");
    fLayout->mRemoveControl(label);
    // Once removed from the layout the label is no longer registered for updates.
    EXPECT_FALSE(tUIManager::mIsControlRegisteredForUpdates(label));
    delete label;
}

} // namespace
