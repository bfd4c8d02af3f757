// The console control: lines typed into its input, run on Return, results
// appended below each other; and the default library's rows of this family.

#include "tEditTextTestFixture.h"

#include "Platform/qEngineKeys.h"
#include "UserInterface/Controls/tConsoleControl.h"
#include "UserInterface/Controls/tFPSLabel.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Controls/tScrollableContainerControl.h"
#include "UserInterface/TestKit/tUITestConsole.h"

#include <memory>

namespace
{

// Runs console controls inside the edit-text fixture's layout and drives them with the same frame,
// typing and key-press helpers the edit-text tests use.
class tConsoleControlTest : public tEditTextTest
{
protected:
    // Adds the control to fLayout and runs one frame before returning it, so it is laid out before
    // the test presses keys; the console may be null, and then Return echoes the line.
    tConsoleControl* mAddConsole(tConsole* console)
    {
        auto* control = new tConsoleControl(console);
        fLayout->mAddControl(control);
        mFrame();
        return control;
    }
    void mTypeLine(const std::string& text)
    {
        // Casting through unsigned char keeps bytes above 127 positive, so a byte stored as char
        // -61 is sent as code 195 rather than a sign-extended 4294967235.
        for (char c : text)
            mType(uint32_t(static_cast<unsigned char>(c)));
    }
    // Reads the output list's children in order and keeps the text of each tRichText; a child of
    // any other type is skipped rather than failing the cast.
    std::vector<std::string> mOutput(const tConsoleControl& control)
    {
        std::vector<std::string> lines;
        const tStackLayout* list = control.mGetOutputList();
        for (unsigned long i = 0; i < list->mGetControlCount(); ++i)
            if (auto* rich = dynamic_cast<tRichText*>(list->mGetControlAt(i)))
                lines.push_back(gUTF8(rich->mGetText()));
        return lines;
    }
};

// A fresh console is collapsed and has exactly two children, the output panel before the input,
// with the output list as the panel's content.
TEST_F(tConsoleControlTest, StartsCollapsedWithThePanelAboveTheInput)
{
    tConsoleControl* control = mAddConsole(nullptr);
    EXPECT_EQ(control->mGetVisibility(), kVisibilityCollapsed);
    ASSERT_EQ(control->mGetControlCount(), 2u);
    EXPECT_EQ(control->mGetControlAt(0), control->mGetOutputPanel());
    EXPECT_EQ(control->mGetControlAt(1), control->mGetInput());
    EXPECT_EQ(control->mGetOutputPanel()->mGetContent(), control->mGetOutputList());
    tString tag;
    control->mGetTagNameImpl(tag);
    EXPECT_EQ(gUTF8(tag), "ConsoleControl");
}

// Without a console, Return appends the typed line after a '+' and empties the input, while other
// keys append nothing.
TEST_F(tConsoleControlTest, WithoutAConsoleReturnShowsTheLineItself)
{
    tConsoleControl* control = mAddConsole(nullptr);
    control->mOpen();
    EXPECT_EQ(control->mGetVisibility(), kVisibilityVisible);
    EXPECT_TRUE(control->mGetInput()->mHasFocus());
    mTypeLine("hello");
    mPress(kEngineKeyArrowLeft);
    mPress(kEngineKeyEscape);
    EXPECT_TRUE(mOutput(*control).empty()) << "other keys run nothing";
    mPress(kEngineKeyReturn);
    EXPECT_EQ(mOutput(*control), (std::vector<std::string>{"+hello"}));
    EXPECT_TRUE(control->mGetInput()->mIsEmpty());
    // An empty line, by the keypad's Enter with a modifier held.
    mPress(kEngineKeyReturn, kModifierKeypad | kModifierLeftShift);
    EXPECT_EQ(mOutput(*control), (std::vector<std::string>{"+hello", "+"}));
    EXPECT_TRUE(control->mGetInput()->mIsEmpty());
    // A character whose value is Return's key code is text, not Return.
    mType(kEngineKeyReturn);
    EXPECT_EQ(mOutput(*control).size(), 2u);
    EXPECT_FALSE(control->mGetInput()->mIsEmpty());
}

// The words after the command name reach the test console's record command as its arguments, and
// the output then shows '+recorded'.
TEST_F(tConsoleControlTest, WithAConsoleReturnShowsTheResult)
{
    tUITestConsole console;
    tConsoleControl* control = mAddConsole(&console);
    control->mOpen();
    mTypeLine("record a b");
    mPress(kEngineKeyReturn);
    // Asserting the count first stops the test before fRuns is indexed when no run was recorded.
    ASSERT_EQ(console.fRecord->fRuns.size(), 1u);
    EXPECT_EQ(console.fRecord->fRuns[0], (std::vector<std::string>{"a", "b"}));
    mPress(kEngineKeyReturn);
    EXPECT_EQ(mOutput(*control), (std::vector<std::string>{"+recorded", "+"}));
    EXPECT_TRUE(control->mGetInput()->mIsEmpty());
}

// Each mOpen empties the input even while the control is already open and keeps the focus there;
// mClose collapses the control and hands focus back to the screen.
TEST_F(tConsoleControlTest, OpenClearsTheInputEachTimeAndCloseGivesTheFocusBack)
{
    tConsoleControl* control = mAddConsole(nullptr);
    control->mOpen();
    mTypeLine("ab");
    control->mOpen();
    EXPECT_TRUE(control->mGetInput()->mIsEmpty());
    mTypeLine("cd");
    control->mOpen();
    EXPECT_TRUE(control->mGetInput()->mIsEmpty());
    EXPECT_TRUE(control->mGetInput()->mHasFocus());
    control->mClose();
    EXPECT_EQ(control->mGetVisibility(), kVisibilityCollapsed);
    EXPECT_TRUE(fScreen->mHasFocus());
}

TEST_F(tConsoleControlTest, TheDefaultLibraryMakesThisFamily)
{
    for (const char* tag : {"EditText", "FPSLabel", "ConsoleControl"})
    {
        SCOPED_TRACE(tag);
        // The object is never added to a layout, so the unique_ptr deletes it at the end of each
        // iteration.
        std::unique_ptr<tUIObject> object(tUIManager::mCreateObject(tString(tag)));
        ASSERT_NE(object, nullptr);
        tString name;
        object->mGetTagNameImpl(name);
        EXPECT_EQ(gUTF8(name), tag);
    }
    EXPECT_NE(dynamic_cast<tEditTextRenderer*>(
                  tUIManager::mGetRendererByName(tString("DefaultEditText"))),
              nullptr);
    tEditText edit;
    tString renderer;
    edit.mGetDefaultRendererName(renderer);
    EXPECT_EQ(gUTF8(renderer), "DefaultEditText");
}

} // namespace
