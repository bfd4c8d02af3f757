// The button base and the push button: the press machine with its sounds,
// the cells drawn from the background grid (also for toggles, check boxes and
// radio buttons), the flash, the greyed caption, captions from layout text and
// the bevelled face.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tRadioButton.h"
#include "UserInterface/Core/tUIProperty.h"

#include <cstdio>
#include <functional>

namespace
{

// Resolves a name the way the manager does, so the expected sounds compare equal to the paths
// mTakeSounds returns.
std::string Resolved(const char* path)
{
    tString resolved;
    tUIManager::mGetActualPath(tString(path), resolved);
    return resolved.mCharStr();
}

// Returns the first draw call of kind bitmap, or null when the render drew no bitmap.
const tDrawCall* BitmapCall(const std::vector<tDrawCall>& calls)
{
    for (const tDrawCall& call : calls)
        if (call.fKind == "bitmap")
            return &call;
    return nullptr;
}

} // namespace

// Its buttons play a down and an up sound and count their clicks, so each case can check clicks,
// sounds and modifiers together.
class tButtonBaseTest : public tButtonTest
{
protected:
    // An 80 x 30 button at (10, 10) with press and release sounds, counting
    // its clicks into fClicks.
    tButton* mMakeButton()
    {
        // At (10, 10) and 80 x 30 the button spans x 10 to 90 and y 10 to 40 with both edges
        // inside: a release at (90, 40) still clicks and one at (91, 40) does not.
        auto* button = mAdd(new tButton(), 10, 10, 80, 30);
        button->mGetMetaData()->mSetPropertyValue<tString>(button, tString("ClickSoundDown"),
                                                           tString("down.wav"));
        button->mGetMetaData()->mSetPropertyValue<tString>(button, tString("ClickSoundUp"),
                                                           tString("up.wav"));
        // Every click goes to fClicks, which keeps the count and the modifiers that came with the
        // click.
        button->fClickEvent.mAddHandler<tEventCounter>(&fClicks, &tEventCounter::mOnEvent);
        return button;
    }

    tEventCounter fClicks;
};

TEST_F(tButtonBaseTest, ThePressMachineClicksAndSoundsAsTheEventsSay)
{
    // For key and typed steps fX carries the key code and fY is unused.
    struct tStep
    {
        char fOp; // d down, u up, m move (held), K key down, k key up, t typed
        long fX, fY;
        uint32_t fModifiers = 0;
    };
    const std::string down = Resolved("down.wav"), up = Resolved("up.wav");
    struct tCase
    {
        const char* fWhat;
        bool fClickOnPress;
        std::vector<tStep> fSteps;
        int fClicks;
        bool fPressedAtEnd;
        std::vector<std::string> fSounds;
        uint32_t fModifiers = 0;
    };
    // Each case gives a label, click on press, the input steps, then the expected clicks, the
    // pressed state at the end, the sounds and the click's modifiers. Dragging out shows the
    // button released without a sound, keys never play sounds, Shift blocks a key only when held
    // at key down, and typed characters never press.
    const tCase cases[] = {
        {"press and release inside", false, {{'d', 20, 20}, {'u', 20, 20}}, 1, false, {down, up}},
        {"release on the right and bottom edges",
         false,
         {{'d', 20, 20}, {'u', 90, 40}},
         1,
         false,
         {down, up}},
        {"release one pixel outside", false, {{'d', 20, 20}, {'u', 91, 40}}, 0, false, {down, up}},
        {"dragged out shows released", false, {{'d', 20, 20}, {'m', 200, 200}}, 0, false, {down}},
        {"dragged out and back in, released inside",
         false,
         {{'d', 20, 20}, {'m', 200, 200}, {'m', 30, 30}, {'u', 30, 30}},
         1,
         false,
         {down, up}},
        {"dragged back in shows pressed",
         false,
         {{'d', 20, 20}, {'m', 200, 200}, {'m', 30, 30}},
         0,
         true,
         {down}},
        {"released outside after dragging out",
         false,
         {{'d', 20, 20}, {'m', 200, 200}, {'u', 200, 200}},
         0,
         false,
         {down, up}},
        {"click on press: with the press, not the release",
         true,
         {{'d', 20, 20}, {'u', 20, 20}},
         1,
         false,
         {down, up}},
        {"the mouse's modifiers come with the click",
         false,
         {{'d', 20, 20, kModifierLeftShift}, {'u', 20, 20, kModifierLeftShift}},
         1,
         false,
         {down, up},
         kModifierLeftShift},
        {"Return", false, {{'K', kEngineKeyReturn, 0}, {'k', kEngineKeyReturn, 0}}, 1, false, {}},
        {"Space, held", false, {{'K', kEngineKeySpace, 0}}, 0, true, {}},
        {"Space", false, {{'K', kEngineKeySpace, 0}, {'k', kEngineKeySpace, 0}}, 1, false, {}},
        {"Return with Shift presses nothing",
         false,
         {{'K', kEngineKeyReturn, 0, kModifierLeftShift},
          {'k', kEngineKeyReturn, 0, kModifierLeftShift}},
         0,
         false,
         {}},
        {"Shift only at the key-up still clicks",
         false,
         {{'K', kEngineKeyReturn, 0}, {'k', kEngineKeyReturn, 0, kModifierLeftShift}},
         1,
         false,
         {}},
        {"Caps Lock is allowed",
         false,
         {{'K', kEngineKeyReturn, 0, kModifierCapsLock}, {'k', kEngineKeyReturn, 0}},
         1,
         false,
         {}},
        {"keypad Enter presses like Return",
         false,
         {{'K', kEngineKeyReturn, 0, kModifierKeypad}, {'k', kEngineKeyReturn, 0, kModifierKeypad}},
         1,
         false,
         {}},
        {"a typed character 1003 presses nothing",
         false,
         {{'t', kEngineKeyReturn, 0}},
         0,
         false,
         {}},
        {"a typed character 1005 presses nothing",
         false,
         {{'t', kEngineKeySpace, 0}},
         0,
         false,
         {}},
        {"keys always click on release",
         true,
         {{'K', kEngineKeyReturn, 0}, {'k', kEngineKeyReturn, 0}},
         1,
         false,
         {}},
    };
    for (const tCase& c : cases)
    {
        // A fresh counter per case, so counts and modifiers never carry over from one case to the
        // next.
        fClicks = tEventCounter();
        tButton* button = mMakeButton();
        // Click on press is set on the new button before any input.
        button->mSetClickOnPress(c.fClickOnPress);
        // Focus makes the key steps reach this button.
        tUIManager::mSetFocus(button);
        // Drops the sounds left by setup, so only the steps' sounds are compared.
        mTakeSounds();
        // Stays -1 until the first step's frame, then holds the click count at that moment.
        int clicksAfterFirstStep = -1;
        for (const tStep& step : c.fSteps)
        {
            switch (step.fOp)
            {
            case 'd':
                fInput.mLeftDown(step.fX, step.fY, step.fModifiers);
                break;
            case 'u':
                fInput.mLeftUp(step.fX, step.fY, step.fModifiers);
                break;
            case 'm':
                fInput.mMouseMove(step.fX, step.fY, 1);
                break;
            case 'K':
                fInput.mKeyDown(uint32_t(step.fX), step.fModifiers);
                break;
            case 'k':
                fInput.mKeyUp(uint32_t(step.fX), step.fModifiers);
                break;
            case 't':
                fInput.mTypeCharacter(uint32_t(step.fX));
                break;
            }
            // One frame per step, so each input is handled before the next arrives.
            mFrame();
            if (clicksAfterFirstStep < 0)
                clicksAfterFirstStep = fClicks.fCount;
        }
        EXPECT_EQ(fClicks.fCount, c.fClicks) << c.fWhat;
        EXPECT_EQ(button->mIsPressed(), c.fPressedAtEnd) << c.fWhat;
        EXPECT_EQ(mTakeSounds(), c.fSounds) << c.fWhat;
        EXPECT_EQ(fClicks.fModifiers, c.fModifiers) << c.fWhat;
        // Only mouse cases with click on press check the click at the press, where the first step
        // alone gives one click; the key case with click on press starts with K and is skipped,
        // since keys click on release.
        if (c.fClickOnPress && c.fSteps.front().fOp == 'd')
        {
            EXPECT_EQ(clicksAfterFirstStep, 1) << c.fWhat;
        }
        // Focus is cleared and the button detached and deleted, then a frame runs, so the next
        // case starts with no trace of this button.
        tUIManager::mSetFocus(nullptr);
        fLayout->mRemoveControl(button);
        delete button;
        mFrame();
    }
}

// With UI sounds off the click still counts but plays nothing.
TEST_F(tButtonBaseTest, SoundsNeedUISoundsAndTheMouseOverSoundPlaysOnEntering)
{
    tButton* button = mMakeButton();
    tUIManager::mSetPlayUISounds(false);
    fInput.mClick(20, 20);
    mFrame();
    EXPECT_EQ(fClicks.fCount, 1);
    EXPECT_TRUE(mTakeSounds().empty());
    tUIManager::mSetPlayUISounds(true);

    button->mSetMouseOverSound(tString("over.wav"));
    // Starts outside and discards the sounds, so only the entering move can sound.
    fInput.mMouseMove(200, 200);
    mFrame();
    mTakeSounds();
    fInput.mMouseMove(20, 20);
    mFrame();
    // A move within the button does not play the sound again: one entry, one sound.
    fInput.mMouseMove(25, 25);
    mFrame();
    EXPECT_EQ(mTakeSounds(), std::vector<std::string>{Resolved("over.wav")});
    EXPECT_TRUE(button->mIsHilited());
    fInput.mMouseMove(200, 200);
    mFrame();
    EXPECT_FALSE(button->mIsHilited());
}

TEST_F(tButtonBaseTest, DisablingHidingOrDetachingReleasesTheHeldButton)
{
    // Four ways to end a held press: disable, hide, collapse and detach; each must clear the
    // pressed state and the mouse capture at once.
    const std::function<void(tButton*)> ends[] = {
        [](tButton* b) { b->mSetEnabled(false); },
        [](tButton* b) { b->mSetVisibility(kVisibilityHidden); },
        [](tButton* b) { b->mSetVisibility(kVisibilityCollapsed); },
        [this](tButton* b) { fLayout->mRemoveControl(b); },
    };
    for (const auto& end : ends)
    {
        tButton* button = mMakeButton();
        fInput.mLeftDown(20, 20);
        mFrame();
        ASSERT_TRUE(button->mIsPressed());
        ASSERT_EQ(tUIManager::mGetControlWithMouseCapture(), button);
        end(button);
        EXPECT_FALSE(button->mIsPressed());
        EXPECT_EQ(tUIManager::mGetControlWithMouseCapture(), nullptr);
        // A later release over the same spot then makes no click, so the total stays 0.
        fInput.mLeftUp(20, 20);
        mFrame();
        // The detach case has already removed it from the layout.
        if (button->mGetParent() == fLayout)
            fLayout->mRemoveControl(button);
        delete button;
    }
    EXPECT_EQ(fClicks.fCount, 0);
}

// Cells

TEST_F(tButtonBaseTest, TheCellFollowsStateForcingAndTheGrid)
{
    // As the cases show, the column follows the state: 0 plain, 1 hilited, 2 disabled, 3 focused,
    // with disabled winning over hilite; a push button's row is 1 while pressed.
    enum eKind
    {
        kPush,
        kToggle,
        kCheck,
        kRadio
    };
    struct tCase
    {
        const char* fWhat;
        eKind fKind;
        unsigned long fImageWidth, fImageHeight; // 0: the class's default image
        long fCountX, fCountY;                   // -1: as constructed
        bool fDisabled, fHilited, fFocused, fPressed;
        long fForcedColumn, fForcedRow;
        eToggleState fValue;
        bool fDrawn;
        tUIRect fSource;
    };
    // Toggle cases use a 64 x 48 image, which in the toggle's fixed 4 x 3 grid also gives 16 x 16
    // cells; the value picks the row: 0 unchecked, 1 checked, 2 indeterminate.
    const auto U = kToggleStateUnchecked, C = kToggleStateChecked, I = kToggleStateIndeterminate;
    // The 64 x 32 image in the default 4 x 2 grid gives 16 x 16 cells, so column 2 of row 0 is
    // (32, 0, 16, 16). A 2 x 2 grid gives 32 x 16 cells, and focus's column 3 falls back to the
    // last column, 1, at x 32. A 3-wide image in 4 columns gives cells 3 / 4 = 0 wide, and nothing
    // is drawn.
    const tCase cases[] = {
        {"disabled beats the mouse", kPush, 64, 32, -1, -1, true, true, false, false, -1, 0, U,
         true, tUIRect(32, 0, 16, 16)},
        {"focused, not hilited", kPush, 64, 32, -1, -1, false, false, true, false, -1, 0, U, true,
         tUIRect(48, 0, 16, 16)},
        {"pressed and hilited", kPush, 64, 32, -1, -1, false, true, false, true, -1, 0, U, true,
         tUIRect(16, 16, 16, 16)},
        {"forced 3/0 while pressed", kPush, 64, 32, -1, -1, false, true, false, true, 3, 0, U, true,
         tUIRect(48, 0, 16, 16)},
        {"forced column 4 gives the choice back", kPush, 64, 32, -1, -1, false, false, false, true,
         4, 0, U, true, tUIRect(0, 16, 16, 16)},
        {"a forced row past the grid: the last row", kPush, 64, 32, -1, -1, false, false, false,
         false, 1, 7, U, true, tUIRect(16, 16, 16, 16)},
        {"a row forced alone: that row of the state's column", kPush, 64, 32, -1, -1, true, false,
         false, false, -1, 1, U, true, tUIRect(32, 16, 16, 16)},
        {"too few columns: the last one", kPush, 64, 32, 2, 2, false, false, true, false, -1, 0, U,
         true, tUIRect(32, 0, 32, 16)},
        {"1 x 1: the whole image", kPush, 64, 32, 1, 1, false, true, false, true, -1, 0, U, true,
         tUIRect(0, 0, 64, 32)},
        {"counts of 0 count as 1", kPush, 64, 32, 0, 0, true, false, false, false, -1, 0, U, true,
         tUIRect(0, 0, 64, 32)},
        {"cells of width 0 draw nothing", kPush, 3, 32, -1, -1, false, false, false, false, -1, 0,
         U, false, tUIRect()},
        {"toggle: checked is row 1", kToggle, 64, 48, -1, -1, false, false, false, false, -1, 0, C,
         true, tUIRect(0, 16, 16, 16)},
        {"toggle: indeterminate is row 2", kToggle, 64, 48, -1, -1, false, false, false, false, -1,
         0, I, true, tUIRect(0, 32, 16, 16)},
        {"toggle: the forced column is ignored", kToggle, 64, 48, -1, -1, false, true, false, false,
         3, 0, C, true, tUIRect(16, 16, 16, 16)},
        {"toggle: the counts stay 4 x 3", kToggle, 64, 48, 1, 1, true, false, false, false, -1, 0,
         U, true, tUIRect(32, 0, 16, 16)},
        {"check box: disabled and checked", kCheck, 0, 0, -1, -1, true, true, false, false, -1, 0,
         C, true, tUIRect(32, 16, 16, 16)},
        {"check box: focused, unchecked", kCheck, 0, 0, -1, -1, false, false, true, false, -1, 0, U,
         true, tUIRect(48, 0, 16, 16)},
        {"check box: indeterminate, hilited", kCheck, 0, 0, -1, -1, false, true, false, false, -1,
         0, I, true, tUIRect(16, 32, 16, 16)},
        {"radio: checked is row 1, column 0 even hilited", kRadio, 0, 0, -1, -1, false, true, false,
         false, -1, 0, C, true, tUIRect(0, 16, 16, 16)},
        {"radio: unchecked and hilited", kRadio, 0, 0, -1, -1, false, true, true, false, -1, 0, U,
         true, tUIRect(16, 0, 16, 16)},
        {"radio: disabled and focus are not shown", kRadio, 0, 0, -1, -1, true, false, true, false,
         -1, 0, U, true, tUIRect(0, 0, 16, 16)},
    };
    for (const tCase& c : cases)
    {
        tButtonBase* button = nullptr;
        switch (c.fKind)
        {
        case kPush:
            button = new tButton();
            break;
        case kToggle:
            button = new tToggleButton();
            break;
        case kCheck:
            button = new tCheckBox();
            break;
        case kRadio:
            button = new tRadioButton();
            break;
        }
        // At 80 x 40 a stretched 16 x 16 cell scales by 5 across and 2.5 down.
        mAdd(button, 10, 10, 80, 40);
        // An image width of 0 keeps the class's own default image.
        if (c.fImageWidth != 0)
            button->mSetBackground(tButtonTestEnvironment::mBitmap(c.fImageWidth, c.fImageHeight));
        // Counts of -1 leave the grid as constructed.
        if (c.fCountX >= 0)
        {
            button->mSetBackgroundCellCountX(static_cast<unsigned long>(c.fCountX));
            button->mSetBackgroundCellCountY(static_cast<unsigned long>(c.fCountY));
        }
        // The value is set only on the kinds that are toggle buttons.
        if (auto* toggle = dynamic_cast<tToggleButton*>(button))
            toggle->mSetValue(c.fValue);
        if (c.fFocused)
            tUIManager::mSetFocus(button);
        if (c.fDisabled)
            button->mSetEnabled(false);
        button->mHilite(c.fHilited);
        if (c.fPressed)
            button->mSetButtonState(tButtonBase::kButtonStatePressed);
        // Always called: -1 means no column is forced, a column past the grid such as 4 hands the
        // choice back to the state, and a row past it such as 7 becomes the last row.
        button->mSetImageIndexOverride(c.fForcedColumn, c.fForcedRow);

        const std::vector<tDrawCall> calls = mRender(button);
        const tDrawCall* bitmap = BitmapCall(calls);
        if (!c.fDrawn)
            EXPECT_EQ(bitmap, nullptr) << c.fWhat;
        else if (bitmap == nullptr)
            ADD_FAILURE() << c.fWhat << ": nothing drawn";
        else
        {
            EXPECT_EQ(gRectText(bitmap->fRect), gRectText(c.fSource)) << c.fWhat;
            // Push and toggle buttons stretch the cell over the button; check boxes and radio
            // buttons draw it at its own size.
            const bool stretched = c.fKind == kPush || c.fKind == kToggle;
            EXPECT_FLOAT_EQ(bitmap->fScaleX, stretched ? 80.0f / float(c.fSource.fWidth) : 1.0f)
                << c.fWhat;
            EXPECT_FLOAT_EQ(bitmap->fScaleY, stretched ? 40.0f / float(c.fSource.fHeight) : 1.0f)
                << c.fWhat;
        }
        tUIManager::mSetFocus(nullptr);
        fLayout->mRemoveControl(button);
        delete button;
    }
}

TEST_F(tButtonBaseTest, CheckBoxCaptionShiftsAThirdOfTheImage)
{
    // With a 64 x 48 image the cell is 16 wide, yet the caption moves right by a third of the
    // whole image width: 64 / 3 = 21 in whole pixels.
    auto* box = mAdd(new tCheckBox(), 0, 0);
    box->mSetCheckBoxImage(tButtonTestEnvironment::mBitmap(64, 48));
    box->mSetText(tString("Check"));
    mFrame();
    tUIRenderer* renderer = box->mGetRenderer();
    ASSERT_NE(renderer, nullptr);
    long dx = -1, dy = -1;
    renderer->mGetChildControlTranslation(box, box->mGetContent(), dx, dy);
    EXPECT_EQ(dx, 21);
    EXPECT_EQ(dy, 0);
    // The renderer reports that shift as the CheckBoxWidth part and 0 for an unknown part name.
    EXPECT_EQ(renderer->mMeasurePart(box, tString("CheckBoxWidth")), 21);
    EXPECT_EQ(renderer->mMeasurePart(box, tString("Other")), 0);
    const tDrawCall* cell = BitmapCall(mRender(box));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->fRect.fWidth, 16);

    // Without an image: nothing drawn, no shift, 2 x 2.
    box->mSetCheckBoxImage(static_cast<tUIBitmapData*>(nullptr));
    renderer->mGetChildControlTranslation(box, box->mGetContent(), dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(BitmapCall(mRender(box)), nullptr);
    long width = 0, height = 0;
    box->mGetContentSize(width, height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    // A radio button without an image measures the same 2 x 2.
    auto* radio = mAdd(new tRadioButton(), 0, 50);
    radio->mSetRadioButtonImage(static_cast<tUIBitmapData*>(nullptr));
    radio->mGetContentSize(width, height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
}

// A new push button, before it is added anywhere: a 4 x 2 grid, read the same through the property
// table, padding 4, clipping on and a light grey face.
TEST_F(tButtonBaseTest, ThePushButtonsDefaultsAndContentSize)
{
    auto* button = new tButton();
    EXPECT_EQ(button->mGetBackgroundCellCountX(), 4u);
    EXPECT_EQ(button->mGetBackgroundCellCountY(), 2u);
    uint32_t count = 0;
    button->mGetMetaData()->mGetPropertyValue<uint32_t>(button, tString("BackgroundCellCountX"),
                                                        count);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(button->mGetPadding(), tUIThickness(4));
    EXPECT_TRUE(button->mIsClippingEnabled());
    EXPECT_EQ(button->mGetColor(), tColor(224, 224, 224, 255));
    long width = 0, height = 0;
    button->mGetContentSize(width, height);
    EXPECT_EQ(width, 16); // the default 64 x 32 image in 4 x 2 cells
    EXPECT_EQ(height, 16);
    button->mSetBackground(static_cast<tUIBitmapData*>(nullptr));
    button->mGetContentSize(width, height);
    // Without an image the content measures 6 x 6, as for the bevelled face.
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 6);
    delete button;
}

// The flash

TEST_F(tButtonBaseTest, AFlashShowsThePressedRowForAFifthOfASecond)
{
    // A flash shows the pressed row, 1, for 0.2 seconds, plays down and then up, and never clicks.
    tButton* button = mMakeButton();
    auto row = [&]()
    {
        const tDrawCall* bitmap = BitmapCall(mRender(button));
        // Cells are 16 high, so the row is the source top divided by 16; -1 means no bitmap was
        // drawn.
        return bitmap != nullptr ? bitmap->fRect.fTop / 16 : -1;
    };
    // The clock stands at 1.0 before the flash, so its fifth of a second ends at 1.2: still
    // pressed at 1.2, released at 1.21.
    mFrameAt(1.0);
    mTakeSounds();
    button->mFlash();
    struct tFrame
    {
        double fTime;
        long fRow;
        std::vector<std::string> fSounds;
    };
    const tFrame frames[] = {
        {1.0, 1, {Resolved("down.wav")}}, {1.1, 1, {}}, {1.2, 1, {}},
        {1.21, 0, {Resolved("up.wav")}},  {1.5, 0, {}},
    };
    for (const tFrame& frame : frames)
    {
        mFrameAt(frame.fTime);
        EXPECT_EQ(row(), frame.fRow) << frame.fTime;
        EXPECT_EQ(mTakeSounds(), frame.fSounds) << frame.fTime;
    }
    EXPECT_FALSE(button->mIsFlashRequested());
    EXPECT_EQ(fClicks.fCount, 0);

    // Asked while held (or pressed before its first update): dropped, the
    // press and its click stay.
    fInput.mLeftDown(20, 20);
    mFrameAt(2.0);
    button->mFlash();
    EXPECT_FALSE(button->mIsFlashRequested());
    fInput.mLeftUp(20, 20);
    mFrameAt(2.1);
    // A flash asked after the release, then a press before the next frame: the press wins and the
    // request is dropped.
    button->mFlash();
    fInput.mLeftDown(20, 20);
    mFrameAt(2.2);
    EXPECT_FALSE(button->mIsFlashRequested());
    EXPECT_TRUE(button->mIsPressed());
    fInput.mLeftUp(20, 20);
    mFrameAt(2.3);
    // Two real presses, two clicks; the flashes added none.
    EXPECT_EQ(fClicks.fCount, 2);
    EXPECT_FALSE(button->mIsPressed());
}

// The caption

TEST_F(tButtonBaseTest, TheCaptionGreysWhileDisabledAndComesBackEachTime)
{
    // The grey that a disabled button gives its caption.
    const tColor grey(128, 128, 128, 255);
    tButton* button = mMakeButton();
    button->mSetText(tString("OK"));
    tLabel* label = button->mGetCaptionLabel();
    ASSERT_NE(label, nullptr);
    tUIMetaData* table = label->mGetMetaData();
    // Two cycles show the grey is removed each time: after enabling, TextColor is neither set nor
    // reported as set.
    for (int cycle = 0; cycle < 2; ++cycle)
    {
        button->mSetEnabled(false);
        EXPECT_EQ(label->mGetTextColor(), grey) << cycle;
        button->mSetEnabled(true);
        EXPECT_FALSE(label->mGetTextColor().mIsSet()) << cycle;
        EXPECT_FALSE(table->mIsPropertySet(label, tString("TextColor"))) << cycle;
    }
    // A disabled parent does not grey it: the button's own flag counts.
    fLayout->mSetEnabled(false);
    EXPECT_FALSE(label->mGetTextColor().mIsSet());
    fLayout->mSetEnabled(true);

    // A colour given while disabled stays.
    button->mSetEnabled(false);
    // A colour set by hand while disabled survives enabling.
    label->mSetTextColor(tColor(1, 2, 3, 255));
    button->mSetEnabled(true);
    EXPECT_EQ(label->mGetTextColor(), tColor(1, 2, 3, 255));

    // A skin's colour is never greyed.
    tUIProperty* property = table->mGetPropertyByName(tString("TextColor"));
    // Marking the value as coming from a skin makes the button leave it alone.
    property->mSetFromString(label, tString("#FF0000FF"));
    property->mChangeValueSource(label, tUIProperty::kValueSourceSkin);
    const tColor skin = label->mGetTextColor();
    for (int cycle = 0; cycle < 2; ++cycle)
    {
        button->mSetEnabled(false);
        EXPECT_EQ(label->mGetTextColor(), skin) << cycle;
        button->mSetEnabled(true);
        EXPECT_EQ(label->mGetTextColor(), skin) << cycle;
    }

    // A caption made while the button is disabled starts grey.
    auto* other = mAdd(new tButton(), 100, 100, 50, 20);
    other->mSetEnabled(false);
    other->mSetText(tString("Later"));
    ASSERT_NE(other->mGetCaptionLabel(), nullptr);
    EXPECT_EQ(other->mGetCaptionLabel()->mGetTextColor(), grey);
    other->mSetEnabled(true);
    EXPECT_FALSE(other->mGetCaptionLabel()->mGetTextColor().mIsSet());
}

// Layout text becomes a caption label. With trimming off the button fits its children both ways
// and the label fits its content; with trimming the button's width fits content and the label
// fills it.
TEST_F(tButtonBaseTest, CaptionsFromLayoutTextFitTheButtonUnlessItTrims)
{
    struct tCase
    {
        bool fTrim;
        eAutoSizeMode fWidthMode, fHeightMode, fLabelWidthMode;
    };
    const tCase cases[] = {
        {false, kAutoSizeModeFitChildren, kAutoSizeModeFitChildren, kAutoSizeModeFitContent},
        {true, kAutoSizeModeFitContent, kAutoSizeModeFitChildren, kAutoSizeModeFillParent},
    };
    for (const tCase& c : cases)
    {
        auto* button = new tButton();
        fLayout->mAddControl(button);
        button->mGetMetaData()->mSetPropertyValue<bool>(button, tString("TrimText"), c.fTrim);
        // True means the button took the text as its caption.
        EXPECT_TRUE(button->mLoadUnhandledSerializeContent(tString("Caption text")));
        EXPECT_EQ(button->mGetWidthAutoSizeMode(), c.fWidthMode) << c.fTrim;
        EXPECT_EQ(button->mGetHeightAutoSizeMode(), c.fHeightMode) << c.fTrim;
        tUIMetaData* table = button->mGetMetaData();
        for (const char* name : {"WidthAutoSizeMode", "HeightAutoSizeMode"})
            EXPECT_EQ(table->mGetPropertyByName(tString(name))->mGetValueSource(button),
                      tUIProperty::kValueSourceUnset)
                << name;
        tLabel* label = button->mGetCaptionLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(button->mGetContent(), label);
        EXPECT_STREQ(button->mGetLabel().mCharStr(), "Caption text");
        EXPECT_EQ(label->mGetWidthAutoSizeMode(), c.fLabelWidthMode);
        EXPECT_EQ(label->mGetHorizontalTextAlignment(), kHorzTextAlignmentCenter);
        EXPECT_EQ(label->mGetVerticalTextAlignment(), kVertTextAlignmentMiddle);
        EXPECT_EQ(label->mGetPadding(), tUIThickness(9, 0, 9, 0));
        EXPECT_EQ(label->mGetTrimText(), c.fTrim);
        // The label's name is Label followed by the button's address in lowercase hex.
        char name[64];
        std::snprintf(name, sizeof name, "Label%llx",
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(button)));
        EXPECT_STREQ(label->mGetName().mCharStr(), name);
        // Laid out: the caption's 12 characters and its padding, one line.
        mFrame();
        if (!c.fTrim)
        {
            // Width: 12 characters at 8 pixels give 96, plus the label's 9 on each side and the
            // button's padding of 4 on each side, 122; height: one 16-pixel line plus 4 above and
            // below, 24.
            EXPECT_EQ(button->mGetActualWidth(true), 4 + 9 + 96 + 9 + 4);
            EXPECT_EQ(button->mGetActualHeight(true), 4 + 16 + 4);
        }
        // A new text reaches the same label.
        button->mSetText(tString("Other"));
        // Setting text again reuses the same label rather than making a new one.
        EXPECT_EQ(button->mGetCaptionLabel(), label);
        EXPECT_STREQ(label->mGetText().mCharStr(), "Other");
        fLayout->mRemoveControl(button);
        delete button;
    }
    // A button never given text has an empty label that is not trimmed.
    tButton plain;
    EXPECT_STREQ(plain.mGetLabel().mCharStr(), "");
    EXPECT_FALSE(plain.mLabelWillBeTrimmed());
}

// Without an image the face is a filled rectangle and then four one-pixel lines; pressing swaps
// light and shade and shifts the content by one pixel.
TEST_F(tButtonBaseTest, WithoutAnImageTheFaceIsABevelThatSwapsWhenDown)
{
    tButton* button = mMakeButton();
    button->mSetBackground(static_cast<tUIBitmapData*>(nullptr));
    const tColor light(255, 255, 255, 255), shade(128, 128, 128, 255);
    for (bool down : {false, true})
    {
        button->mSetButtonState(down ? tButtonBase::kButtonStatePressed
                                     : tButtonBase::kButtonStateReleased);
        const std::vector<tDrawCall> calls = mRender(button);
        // At least the face and its four lines; the first five calls are checked in order.
        ASSERT_GE(calls.size(), 5u);
        EXPECT_EQ(calls[0].fKind, "rect");
        EXPECT_EQ(gRectText(calls[0].fRect), "0,0 80x30");
        EXPECT_EQ(calls[0].fColor, tColor(224, 224, 224, 255));
        struct tLine
        {
            long fX, fY, fX2, fY2;
            bool fTopLeft;
        };
        const tLine lines[] = {
            {1, 1, 79, 1, true},
            {1, 1, 1, 29, true},
            {1, 29, 79, 29, false},
            {79, 1, 79, 29, false},
        };
        for (int i = 0; i < 4; ++i)
        {
            const tDrawCall& call = calls[size_t(i) + 1];
            EXPECT_EQ(call.fKind, "line");
            EXPECT_EQ(call.fX, lines[i].fX);
            EXPECT_EQ(call.fY, lines[i].fY);
            EXPECT_EQ(call.fX2, lines[i].fX2);
            EXPECT_EQ(call.fY2, lines[i].fY2);
            // Light goes to the top and left lines when up and to the bottom and right when down:
            // for the top line while down, true != true is false, so shade.
            EXPECT_EQ(call.fColor, lines[i].fTopLeft != down ? light : shade) << i << down;
        }
        long dx = -1, dy = -1;
        button->mGetRenderer()->mGetChildControlTranslation(button, nullptr, dx, dy);
        // The content moves 1 right and 1 down only while pressed.
        EXPECT_EQ(dx, down ? 1 : 0);
        EXPECT_EQ(dy, down ? 1 : 0);
    }
}

// The hilite font replaces the caption's font while the mouse is over the button, and the normal
// one comes back when it leaves.
TEST_F(tButtonBaseTest, TheHiliteFontFollowsTheMouseAndOpacityReachesTheBoxImage)
{
    tButton* button = mMakeButton();
    button->mSetText(tString("Hover"));
    tFont normal, hilite;
    normal.fFamilyName = tString("Normal");
    hilite.fFamilyName = tString("Hilite");
    button->mSetFont(normal);
    tUIMetaData* table = button->mGetMetaData();
    table->mSetPropertyValue<tFont>(button, tString("HiliteFont"), hilite);
    table->mSetPropertyValue<bool>(button, tString("UseHiliteFont"), true);
    tLabel* label = button->mGetCaptionLabel();
    ASSERT_NE(label, nullptr);
    auto family = [&]()
    {
        tFont font;
        label->mGetFont(font);
        return std::string(font.fFamilyName.mCharStr());
    };
    fInput.mMouseMove(20, 20);
    mFrame();
    EXPECT_TRUE(button->mIsHilited());
    EXPECT_EQ(family(), "Hilite");
    fInput.mMouseMove(200, 200);
    mFrame();
    EXPECT_FALSE(button->mIsHilited());
    EXPECT_EQ(family(), "Normal");

    // The check box image is shared: its own colour's alpha follows.
    auto* box = mAdd(new tCheckBox(), 0, 100);
    box->mSetCheckBoxImage(tButtonTestEnvironment::mBitmap(12, 9));
    box->mSetOpacity(100, 0.0f);
    ASSERT_NE(box->mGetCheckBoxImage(), nullptr);
    // Opacity 100 shows up as alpha 100 in the tint colour of the check box image.
    EXPECT_EQ(box->mGetCheckBoxImage()->fTintColor.mGetAlpha(), 100);
}
