// Toggle buttons, check boxes and radio buttons: the value cycles with their
// value-changed counts, the radio groups, and the repeating button's timing.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tRadioButton.h"
#include "UserInterface/Controls/tRepeatingButton.h"
#include "UserInterface/Core/tUIProperty.h"

namespace
{

// Calls the button's click handler directly with no modifier keys, skipping mouse routing, so each
// call counts as exactly one click for the value logic.
void Click(tButtonBase& button)
{
    tUINotifyEventArgs args(&button, eKeyModifiers(0));
    button.mOnClick(&args);
}

} // namespace

using tToggleTest = tButtonTest;

TEST_F(tToggleTest, ClicksCycleTheValueAndEachChangeIsReportedOnce)
{
    // Short aliases keep the rows of the case table readable.
    const auto U = kToggleStateUnchecked, C = kToggleStateChecked, I = kToggleStateIndeterminate;
    struct tCase
    {
        const char* fWhat;
        bool fCheckBox, fThreeState, fSticky;
        eToggleState fStart;
        std::vector<eToggleState> fAfterClicks;
        int fValueChanges;
    };
    // Each row lists the value after each click. For example, "three states" goes U→C→I→U→C.
    // "sticky" stays C after the first click, so three clicks give only one change. State 7 starts
    // as if checked, so its first click gives U.
    const tCase cases[] = {
        {"two states", false, false, false, U, {C, U, C}, 3},
        {"three states", true, true, false, U, {C, I, U, C}, 4},
        {"sticky stays checked", true, false, true, U, {C, C, C}, 1},
        {"indeterminate set by code goes to unchecked", false, false, false, I, {U, C}, 2},
        {"a value outside the names counts as checked",
         false,
         false,
         false,
         eToggleState(7),
         {U, C},
         2},
    };
    // Each case builds a new button, so both counters start at zero for every row.
    for (const tCase& c : cases)
    {
        // The unique_ptr owns the button for one case. fCheckBox picks a tCheckBox, so the
        // three-state row runs on that class.
        std::unique_ptr<tToggleButton> toggle(c.fCheckBox ? new tCheckBox() : new tToggleButton());
        toggle->mSetThreeState(c.fThreeState);
        toggle->mSetIsSticky(c.fSticky);
        // The start value is set before the handlers are attached, so this assignment is not
        // counted and fValueChanges counts only click-driven changes.
        toggle->mSetValue(c.fStart);
        tEventCounter changes, clicks;
        toggle->fValueChangedEvent.mAddHandler<tEventCounter>(&changes, &tEventCounter::mOnEvent);
        toggle->fClickEvent.mAddHandler<tEventCounter>(&clicks, &tEventCounter::mOnEvent);
        std::vector<eToggleState> seen;
        for (size_t i = 0; i < c.fAfterClicks.size(); ++i)
        {
            Click(*toggle);
            seen.push_back(toggle->mGetValue());
        }
        EXPECT_EQ(seen, c.fAfterClicks) << c.fWhat;
        EXPECT_EQ(changes.fCount, c.fValueChanges) << c.fWhat;
        // Every click fires the click event, even when the value stays the same; the sticky row
        // has three clicks and one change.
        EXPECT_EQ(clicks.fCount, int(c.fAfterClicks.size())) << c.fWhat;
        // Checked shows pressed, unchecked released.
        EXPECT_EQ(toggle->mIsPressed(), toggle->mIsChecked()) << c.fWhat;
    }
}

TEST_F(tToggleTest, ValuesAreReadAndWrittenByTheirExactNames)
{
    tToggleButton toggle;
    // The "Value" property reads and writes the toggle state through its text name, found in the
    // class metadata table.
    tUIProperty* value = toggle.mGetMetaData()->mGetPropertyByName(tString("Value"));
    ASSERT_NE(value, nullptr);
    tEventCounter changes;
    toggle.fValueChangedEvent.mAddHandler<tEventCounter>(&changes, &tEventCounter::mOnEvent);
    EXPECT_TRUE(value->mSetFromString(&toggle, tString("Indeterminate")));
    // Case matters: "checked" in lower case is rejected and leaves the value at Indeterminate.
    EXPECT_FALSE(value->mSetFromString(&toggle, tString("checked")));
    EXPECT_EQ(toggle.mGetValue(), kToggleStateIndeterminate);
    // Setting the value it already has fires no change, so the count stays at the one from the
    // text write.
    toggle.mSetValue(kToggleStateIndeterminate);
    EXPECT_EQ(changes.fCount, 1);
    tString text;
    EXPECT_TRUE(value->mGetAsString(&toggle, text));
    EXPECT_STREQ(text.mCharStr(), "Indeterminate");
    toggle.mSetValue(eToggleState(5));
    // A state with no name has no text form, so the read fails.
    EXPECT_FALSE(value->mGetAsString(&toggle, text));
    long width = 0, height = 0;
    // The content size depends on the background. The test pins 2×2 with a 10×7 bitmap and 6×6
    // with no bitmap.
    toggle.mSetBackground(tButtonTestEnvironment::mBitmap(10, 7));
    toggle.mGetContentSize(width, height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    toggle.mSetBackground(static_cast<tUIBitmapData*>(nullptr));
    toggle.mGetContentSize(width, height);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 6);
}

TEST_F(tToggleTest, UnnamedRadioButtonsOfOneParentFormAGroup)
{
    auto* panel = mAdd(new tDirectLayout(), 0, 0, 200, 200);
    tRadioButton* radios[3];
    tEventCounter changes[3];
    for (int i = 0; i < 3; ++i)
    {
        radios[i] = new tRadioButton();
        panel->mAddControl(radios[i]);
        radios[i]->fValueChangedEvent.mAddHandler<tEventCounter>(&changes[i],
                                                                 &tEventCounter::mOnEvent);
    }
    // Checking by method fires radios[0]'s change (count 1).
    radios[0]->mCheck();
    // Setting by code fires radios[2]'s change (count 1) and leaves radios[0] alone, so two
    // buttons are checked for a moment.
    radios[2]->mSetValue(kToggleStateChecked); // by code: nobody else changes
    EXPECT_TRUE(radios[0]->mIsChecked());
    // The click checks radios[1] and unchecks both others. This takes radios[0] and radios[2] to 2
    // changes each and radios[1] to 1.
    Click(*radios[1]);
    EXPECT_FALSE(radios[0]->mIsChecked());
    EXPECT_TRUE(radios[1]->mIsChecked());
    EXPECT_FALSE(radios[2]->mIsChecked());
    EXPECT_EQ(changes[0].fCount, 2);
    EXPECT_EQ(changes[1].fCount, 1);
    EXPECT_EQ(changes[2].fCount, 2);
    Click(*radios[1]); // checked stays checked, nothing changes
    EXPECT_TRUE(radios[1]->mIsChecked());
    EXPECT_EQ(changes[1].fCount, 1);
    std::vector<tRadioButton*> members;
    radios[2]->mGetGroupMembers(members);
    // The asking button comes first, then the rest of its parent's unnamed radios in the order
    // they were added.
    EXPECT_EQ(members, (std::vector<tRadioButton*>{radios[2], radios[0], radios[1]}));
    tRadioButton alone;
    // A radio with no parent is the only member of its own group.
    alone.mGetGroupMembers(members);
    EXPECT_EQ(members, std::vector<tRadioButton*>{&alone});
}

TEST_F(tToggleTest, NamedGroupsSpanParentsFollowRenamingAndForgetTheDestroyed)
{
    auto* left = mAdd(new tDirectLayout(), 0, 0, 100, 100);
    auto* right = mAdd(new tDirectLayout(), 100, 0, 100, 100);
    auto* a = new tRadioButton();
    auto* b = new tRadioButton();
    auto* unnamed = new tRadioButton();
    left->mAddControl(a);
    right->mAddControl(b);
    right->mAddControl(unnamed);
    const tString group("Sizes");
    a->mSetGroupName(group);
    a->mCheck();
    b->mSetValue(kToggleStateChecked);
    // b was checked by code before joining. It is unchecked on joining because "Sizes" already has
    // a checked member.
    b->mSetGroupName(group); // joins a group with a checked member: unchecked
    EXPECT_FALSE(b->mIsChecked());
    tRadioButton::mAddToGroup(b, group); // already in: not twice
    std::vector<tRadioButton*> members;
    // The static lookup lists a named group's members in the order they joined, across both
    // parents.
    ASSERT_TRUE(tRadioButton::mGetGroupMembers(group, members));
    EXPECT_EQ(members, (std::vector<tRadioButton*>{a, b}));

    unnamed->mCheck();
    // Checking b unchecks a in the named group. unnamed stays checked because b, once named, is
    // not in its parent's unnamed group.
    b->mCheck();
    EXPECT_FALSE(a->mIsChecked());
    EXPECT_TRUE(unnamed->mIsChecked());

    // Renamed: out of the old list into the new one; the last leaving erases.
    const tString other("Colours");
    // Renaming moves a out of "Sizes" into "Colours". b stays, so "Sizes" still exists.
    a->mSetGroupName(other);
    ASSERT_TRUE(tRadioButton::mGetGroupMembers(group, members));
    EXPECT_EQ(members, std::vector<tRadioButton*>{b});
    ASSERT_TRUE(tRadioButton::mGetGroupMembers(other, members));
    EXPECT_EQ(members, std::vector<tRadioButton*>{a});

    // Destroyed while in a named group.
    right->mRemoveControl(b);
    delete b;
    members = {a};
    // Destroying b, the last member, erases "Sizes". The failed lookup returns false and leaves
    // the vector as it was.
    EXPECT_FALSE(tRadioButton::mGetGroupMembers(group, members));
    EXPECT_EQ(members, std::vector<tRadioButton*>{a});
    tRadioButton::mRemoveFromGroup(a, group); // no such group: nothing
    // a is alone in "Colours", so checking it touches nothing in the right panel.
    a->mCheck();
    EXPECT_TRUE(unnamed->mIsChecked());
}

// Repeating

class tRepeatTest : public tButtonTest
{
protected:
    tRepeatingButton* mMake()
    {
        // The button covers (10,10)–(50,30), so the input point (20,20) lies inside it.
        auto* button = mAdd(new tRepeatingButton(), 10, 10, 40, 20);
        button->fClickEvent.mAddHandler<tEventCounter>(&fCounter, &tEventCounter::mOnEvent);
        return button;
    }
    // Frames every 1/16 s (exact in binary) from..to, inclusive: the times
    // at which clicks came.
    std::vector<std::pair<double, int>> mRun(double from, double to)
    {
        std::vector<std::pair<double, int>> changes;
        int last = fClicks;
        // Times are multiples of 1/16 added to from, so the comparison with to is exact. For
        // example, mRun(kStep, 2.0625) visits 33 frames.
        for (long step = 0; from + kStep * double(step) <= to; ++step)
        {
            mFrameAt(from + kStep * double(step));
            // Records the frame time and how many clicks that frame added.
            if (fClicks != last)
                changes.emplace_back(fNow, fClicks - last);
            last = fClicks;
        }
        return changes;
    }
    static constexpr double kStep = 0.0625;
    tEventCounter fCounter;
    // A reference to the counter's count, so fClicks always reads the live total.
    int& fClicks = fCounter.fCount;
};

TEST_F(tRepeatTest, HeldItClicksAtThePressThenAfterOneSecondAndEveryHalf)
{
    tRepeatingButton* button = mMake();
    fInput.mLeftDown(20, 20);
    mFrameAt(0.0);
    EXPECT_EQ(fClicks, 1); // at the press
    const auto repeats = mRun(kStep, 2.0625);
    // With delay 0.5 and interval 0.5, the first repeat comes at delay plus interval (1.0) and
    // then every 0.5.
    const std::vector<std::pair<double, int>> expected = {{1.0, 1}, {1.5, 1}, {2.0, 1}};
    EXPECT_EQ(repeats, expected);

    // Released and pressed again: from minus the delay again, the frames
    // before the press not counted.
    fInput.mLeftUp(20, 20);
    mFrameAt(2.125);
    // Release resets the repeat clock to minus the delay, ready for the next press.
    EXPECT_DOUBLE_EQ(button->mGetRepeatClock(), -0.5);
    mRun(2.1875, 2.9375);
    fInput.mLeftDown(20, 20);
    mFrameAt(3.0);
    // The total of 5 is the first press, its three repeats and the new press. The released frames
    // added no clicks.
    EXPECT_EQ(fClicks, 1 + 3 + 1);
    const auto again = mRun(3.0625, 4.0);
    // The new press at 3.0 repeats first at 4.0, the same one-second lead as the first press.
    EXPECT_EQ(again, (std::vector<std::pair<double, int>>{{4.0, 1}}));
}

TEST_F(tRepeatTest, DraggingOutPausesTheRepeats)
{
    mMake();
    fInput.mLeftDown(20, 20);
    mFrameAt(0.0);
    mRun(kStep, 0.5);
    fInput.mMouseMove(200, 200, 1);
    // Held outside the button, no repeat comes for two and a half seconds.
    const auto outside = mRun(0.5625, 3.0);
    EXPECT_TRUE(outside.empty());
    // Back in: the half second left before the first repeat runs on.
    fInput.mMouseMove(20, 20, 1);
    const auto back = mRun(3.0625, 3.5);
    EXPECT_EQ(back, (std::vector<std::pair<double, int>>{{3.5, 1}}));
}

TEST_F(tRepeatTest, DelayAndIntervalReachTheTimingOnlyWhenSet)
{
    tRepeatingButton* button = mMake();
    // The table's defaults (500 and 0) are not the timing: 0.5 and 0.5.
    EXPECT_DOUBLE_EQ(button->mGetInterval(), 0.5);
    // The getters report 0.5 and 0.5 even though the property table holds other numbers.
    EXPECT_DOUBLE_EQ(button->mGetDelay(), 0.5);
    uint32_t delay = 1;
    button->mGetMetaData()->mGetPropertyValue<uint32_t>(button, tString("Delay"), delay);
    // The "Delay" property reads 0 while the timing delay is 0.5, so the two values are separate.
    EXPECT_EQ(delay, 0u);
    button->mSetInterval(0.25);
    button->mGetMetaData()->mGetPropertyValue<uint32_t>(button, tString("Interval"), delay);
    // mSetInterval changes the timing but not the "Interval" property, which still reads 500.
    EXPECT_EQ(delay, 500u);

    // "Delay" 0 from a layout: the first repeat one interval after the press.
    tUIProperty* property = button->mGetMetaData()->mGetPropertyByName(tString("Delay"));
    ASSERT_TRUE(property->mSetFromString(button, tString("0")));
    property->mChangeValueSource(button, tUIProperty::kValueSourceLayout);
    button->mGetMetaData()
        ->mGetPropertyByName(tString("Interval"))
        ->mSetFromString(button, tString("500"));
    EXPECT_DOUBLE_EQ(button->mGetDelay(), 0.0);
    // After the text writes, delay 0 becomes 0.0 and "500" becomes an interval of 0.5.
    EXPECT_DOUBLE_EQ(button->mGetInterval(), 0.5);
    fInput.mLeftDown(20, 20);
    mFrameAt(0.0);
    const auto repeats = mRun(kStep, 1.0);
    // With no delay, the repeats come one interval after the press and then every 0.5.
    EXPECT_EQ(repeats, (std::vector<std::pair<double, int>>{{0.5, 1}, {1.0, 1}}));
}

TEST_F(tRepeatTest, ItsTableGivesTheButtonBaseValuesNotThePushButtons)
{
    tRepeatingButton button;
    tUIMetaData* table = button.mGetMetaData();
    // The metadata parent is tButtonBase, so the defaults below come from the base class: padding
    // 4, grey colour, click on press, no clipping.
    EXPECT_STREQ(table->mGetParentMetaData()->mGetClassName().mCharStr(), "tButtonBase");
    EXPECT_EQ(button.mGetPadding(), tUIThickness(4));
    EXPECT_EQ(button.mGetColor(), tColor(224, 224, 224, 255));
    EXPECT_TRUE(button.mIsClickOnPress());
    EXPECT_FALSE(button.mIsClippingEnabled());
    EXPECT_EQ(button.mGetBackgroundCellCountX(), 1u);
    EXPECT_EQ(button.mGetBackgroundCellCountY(), 1u);
    uint32_t count = 0;
    // The property table gives the same values as the getters.
    table->mGetPropertyValue<uint32_t>(&button, tString("BackgroundCellCountX"), count);
    EXPECT_EQ(count, 1u);
    eHorzAlignment horizontal = kHorzAlignmentLeft;
    table->mGetPropertyValue<eHorzAlignment>(&button, tString("HorizontalContentAlignment"),
                                             horizontal);
    EXPECT_EQ(horizontal, kHorzAlignmentCenter);
    bool clipping = true;
    table->mGetPropertyValue<bool>(&button, tString("ClippingEnabled"), clipping);
    EXPECT_FALSE(clipping);
}

TEST_F(tRepeatTest, TheDefaultLibraryRegistersTheTagsAndRenderers)
{
    struct tCase
    {
        const char* fTag;
        const char* fClass;
        const char* fParent;
        eUIObjectType fKind;
        const char* fRenderer;
    };
    // Each tag maps to a class, a parent class, an object kind and a renderer name.
    // RepeatingButton reuses DefaultButton.
    const tCase cases[] = {
        {"Button", "tButton", "tButtonBase", kObjectTypeContent, "DefaultButton"},
        {"ToggleButton", "tToggleButton", "tButtonBase", kObjectTypeContent, "DefaultToggleButton"},
        {"CheckBox", "tCheckBox", "tToggleButton", kObjectTypeContent, "DefaultCheckBox"},
        {"Label", "tLabel", "tLabelBase", kObjectTypeLeaf, "DefaultLabel"},
        {"RadioButton", "tRadioButton", "tToggleButton", kObjectTypeContent, "DefaultRadioButton"},
        {"RepeatingButton", "tRepeatingButton", "tButtonBase", kObjectTypeContent, "DefaultButton"},
        {"Gauge", "tGauge", "tRangedControl", kObjectTypeLeaf, "DefaultGauge"},
    };
    for (const tCase& c : cases)
    {
        tUIMetaData* table = tUIManager::mGetMetaData(tString(c.fTag));
        ASSERT_NE(table, nullptr) << c.fTag;
        EXPECT_STREQ(table->mGetClassName().mCharStr(), c.fClass);
        EXPECT_STREQ(table->mGetParentMetaData()->mGetClassName().mCharStr(), c.fParent);
        EXPECT_EQ(table->mGetObjectType(), c.fKind) << c.fTag;
        // The object made from the tag is owned here. The cast checks that it is a control before
        // its names are read.
        std::unique_ptr<tUIObject> object(tUIManager::mCreateObject(tString(c.fTag)));
        auto* control = dynamic_cast<tUIControl*>(object.get());
        ASSERT_NE(control, nullptr) << c.fTag;
        tString tag, renderer;
        control->mGetTagNameImpl(tag);
        control->mGetDefaultRendererName(renderer);
        EXPECT_STREQ(tag.mCharStr(), c.fTag);
        EXPECT_STREQ(renderer.mCharStr(), c.fRenderer);
        // The default renderer name must resolve to a registered renderer.
        EXPECT_NE(tUIManager::mGetRendererByName(renderer), nullptr) << c.fRenderer;
    }
}
