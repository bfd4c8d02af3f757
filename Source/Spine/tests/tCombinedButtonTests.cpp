// The combined button: pressed and lit through its partner, the partner
// looked up by name until it exists, two buttons naming each other, and a
// partner destroyed first.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "Source/Spine/tCombinedButton.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tPopupControl.h"

#include <string>

namespace
{

// Sets a property through its metadata name; used here for PartnerButtonName, OnPartnerDown and
// HighlightPartner.
template <class T>
void Set(tUIControl* control, const char* name, const T& value)
{
    control->mGetMetaData()->mSetPropertyValue<T>(control, tString(name), value);
}

// The centre of the control on screen, at left + width / 2 and top + height / 2 with integer
// division; the simulated mouse acts there.
tUIPoint Middle(const tUIControl* control)
{
    tUIRect rect;
    control->mGetControlScreenRect(rect);
    return tUIPoint(rect.fLeft + rect.fWidth / 2, rect.fTop + rect.fHeight / 2);
}

} // namespace

class tCombinedButtonTest : public tButtonTest
{
protected:
    // A named plain button, 64 x 32 at (left, 20), added to the fixture's layout.
    tButton* mButton(const char* name, long left)
    {
        auto* button = new tButton();
        button->mSetName(tString(name));
        return mAdd(button, left, 20, 64, 32);
    }
    // A combined button whose partner is given only by name through PartnerButtonName; the partner
    // control is found from that name.
    tCombinedButton* mCombined(const char* name, const char* partner, long left)
    {
        auto* button = new tCombinedButton();
        button->mSetName(tString(name));
        Set<tString>(button, "PartnerButtonName", tString(partner));
        return mAdd(button, left, 20, 64, 32);
    }
    // Presses the left button at the control's centre and runs one frame, so the press is
    // processed before anything is checked; mRelease does the same for the release.
    void mHold(const tUIControl* control)
    {
        const tUIPoint at = Middle(control);
        fInput.mLeftDown(int32_t(at.fX), int32_t(at.fY));
        mFrame();
    }
    void mRelease(const tUIControl* control)
    {
        const tUIPoint at = Middle(control);
        fInput.mLeftUp(int32_t(at.fX), int32_t(at.fY));
        mFrame();
    }
    // Moves the mouse to the control's centre and runs two frames before the hover state is read.
    void mHover(const tUIControl* control)
    {
        const tUIPoint at = Middle(control);
        fInput.mMouseMove(int32_t(at.fX), int32_t(at.fY));
        mFrame();
        mFrame();
    }
    // Turns each render call into one string of kind, position, rect and colour, so two renders
    // compare equal only when everything drawn is the same.
    std::vector<std::string> mDrawn(tUIControl* control)
    {
        std::vector<std::string> kinds;
        for (const tDrawCall& call : mRender(control))
            kinds.push_back(call.fKind + " " + std::to_string(call.fX) + "," +
                            std::to_string(call.fY) + " " + gRectText(call.fRect) + " " +
                            gColorText(call.fColor));
        return kinds;
    }
};

TEST_F(tCombinedButtonTest, LooksPressedWhileThePartnerIsHeld)
{
    struct tCase
    {
        const char* fWhat;
        bool fOnPartnerDown;
        bool fPressed;
    };
    const tCase cases[] = {
        {"on partner down", true, true},
        {"off", false, false},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        tButton* partner = mButton("Caption", 200);
        tCombinedButton* combined = mCombined("Icon", "Caption", 20);
        Set<bool>(combined, "OnPartnerDown", c.fOnPartnerDown);
        // Not lit by the mouse over the partner: only the press shows.
        Set<bool>(combined, "HighlightPartner", false);
        EXPECT_EQ(combined->mGetPartner(), partner);
        EXPECT_EQ(combined->mGetOnPartnerDown(), c.fOnPartnerDown);
        // The drawing while nothing is held, used to tell whether holding the partner changes the
        // look.
        const std::vector<std::string> up = mDrawn(combined);

        mHold(partner);
        ASSERT_TRUE(partner->mIsPressed());
        EXPECT_EQ(combined->mIsPressed(), c.fPressed);
        // mIsPressed includes the partner's press, while mIsPressedAsButton reports only a press
        // on the combined button itself.
        EXPECT_FALSE(combined->mIsPressedAsButton());
        if (c.fPressed)
            EXPECT_NE(mDrawn(combined), up);
        else
            EXPECT_EQ(mDrawn(combined), up);
        mRelease(partner);
        EXPECT_FALSE(combined->mIsPressed());

        // Held itself, it is pressed whatever the partner does.
        mHold(combined);
        EXPECT_TRUE(combined->mIsPressed());
        EXPECT_TRUE(combined->mIsPressedAsButton());
        mRelease(combined);
        // All controls are deleted and a frame is run, so the next case's lookup of "Caption"
        // meets only its own new button.
        fLayout->mDeleteControls();
        mFrame();
    }
}

TEST_F(tCombinedButtonTest, LightsUpWhileTheMouseIsOverThePartner)
{
    struct tCase
    {
        const char* fWhat;
        bool fHighlightPartner;
        bool fLit;
    };
    const tCase cases[] = {
        {"highlight partner", true, true},
        {"off", false, false},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        tButton* partner = mButton("Caption", 200);
        tCombinedButton* combined = mCombined("Icon", "Caption", 20);
        Set<bool>(combined, "HighlightPartner", c.fHighlightPartner);
        mHover(partner);
        ASSERT_TRUE(partner->mIsHilited());
        EXPECT_EQ(combined->mIsHilited(), c.fLit);
        // Moving onto the layout leaves the partner, so the light goes out again.
        mHover(fLayout);
        EXPECT_FALSE(combined->mIsHilited());
        fLayout->mDeleteControls();
        mFrame();
    }
}

TEST_F(tCombinedButtonTest, ThePartnerIsLookedUpUntilAButtonOfThatNameExists)
{
    struct tCase
    {
        const char* fWhat;
        const char* fName;
        bool fLabelFirst;
    };
    // Three ways to have no partner: nothing of that name yet, a label of that name that is no
    // button, and an empty name.
    const tCase cases[] = {
        {"no such control yet", "Later", false},
        {"a control of that name that is no button", "Later", true},
        {"no name", "", false},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        tLabel* label = nullptr;
        if (c.fLabelFirst)
        {
            label = new tLabel();
            label->mSetName(tString(c.fName));
            mAdd(label, 300, 200);
        }
        tCombinedButton* combined = mCombined("Icon", c.fName, 20);
        // There is no partner on creation, and still none after a frame has retried the lookup.
        EXPECT_EQ(combined->mGetPartner(), nullptr);
        mFrame();
        EXPECT_EQ(combined->mGetPartner(), nullptr);
        EXPECT_FALSE(combined->mIsPressed());
        if (label != nullptr)
        {
            fLayout->mRemoveControl(label);
            delete label;
        }
        tButton* partner = mButton(c.fName, 200);
        mFrame();
        // Once a button of the name exists it is found on the next frame, except for the empty
        // name, which never yields a partner.
        EXPECT_EQ(combined->mGetPartner(), *c.fName != '\0' ? partner : nullptr);
        fLayout->mDeleteControls();
        mFrame();
    }
}

TEST_F(tCombinedButtonTest, PartnersNamingEachOtherNeverPassAPressOn)
{
    struct tCase
    {
        const char* fWhat;
        char fHeld;
        bool fA, fB, fC;
    };
    // A and B name each other; C names A.
    const tCase cases[] = {
        {"A held", 'A', true, true, true},
        {"B held", 'B', true, true, false},
        {"C held", 'C', false, false, true},
    };
    // A press reaches only the buttons that name the held one. Holding A presses B and C, which
    // both name A. Holding B presses A but not C: C names A, and A is pressed only through B.
    // Holding C, which nobody names, presses C alone.
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        tCombinedButton* a = mCombined("A", "B", 20);
        tCombinedButton* b = mCombined("B", "A", 100);
        tCombinedButton* third = mCombined("C", "A", 180);
        mFrame();
        ASSERT_EQ(a->mGetPartner(), b);
        ASSERT_EQ(b->mGetPartner(), a);
        tCombinedButton* held = c.fHeld == 'A' ? a : c.fHeld == 'B' ? b : third;
        mHold(held);
        EXPECT_EQ(a->mIsPressed(), c.fA);
        EXPECT_EQ(b->mIsPressed(), c.fB);
        EXPECT_EQ(third->mIsPressed(), c.fC);
        mRelease(held);
        fLayout->mDeleteControls();
        mFrame();
    }
}

TEST_F(tCombinedButtonTest, APartnerDestroyedFirstIsForgottenAndLookedUpAgain)
{
    tButton* partner = mButton("Caption", 200);
    // A popup placed against the same button is told as well.
    auto* popup = new tPopupControl();
    popup->mSetTarget(partner);
    mAdd(popup, 0, 200, 50, 20);
    tCombinedButton* first = mCombined("Icon", "Caption", 20);
    tCombinedButton* second = mCombined("Other", "Caption", 100);
    ASSERT_EQ(first->mGetPartner(), partner);
    ASSERT_EQ(popup->mGetTarget(), partner);
    mHold(partner);
    EXPECT_TRUE(first->mIsPressed());

    // Deleting the partner clears it at once, before any frame, in both combined buttons and in
    // the popup that targets it; the first button stops looking pressed even though the mouse is
    // still down.
    fLayout->mRemoveControl(partner);
    delete partner;
    EXPECT_EQ(first->mGetPartner(), nullptr);
    EXPECT_EQ(second->mGetPartner(), nullptr);
    EXPECT_EQ(popup->mGetTarget(), nullptr);
    EXPECT_FALSE(first->mIsPressed());
    mFrame();
    // The release happens over the layout and ends the press that began on the deleted button.
    mRelease(fLayout);
    EXPECT_EQ(first->mGetPartner(), nullptr);

    // A new button of the same name is picked up by both combined buttons on the next frame.
    tButton* again = mButton("Caption", 200);
    mFrame();
    EXPECT_EQ(first->mGetPartner(), again);
    EXPECT_EQ(second->mGetPartner(), again);

    // The other way round: the combined button goes first.
    fLayout->mRemoveControl(first);
    delete first;
    // The remaining combined button still follows the partner's press after the other one was
    // deleted.
    mHold(again);
    EXPECT_TRUE(second->mIsPressed());
    mRelease(again);
    tString tag;
    second->mGetTagNameImpl(tag);
    EXPECT_STREQ(tag.mCharStr(), "CombinedButton");
}
